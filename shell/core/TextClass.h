// Character classes of message texts: which characters are double-width
// CJK characters and which are the other letters a message text may hold.
#pragma once

#include "platform/core/Core.h"

constexpr int TEXT_CLASS_OTHER = 0;   // ASCII, symbols, anything not listed
constexpr int TEXT_CLASS_CJK = 1;     // double-width CJK character
constexpr int TEXT_CLASS_LETTER = 2;  // other (Latin, Greek, Cyrillic, Hebrew, Thai, ...) letters

int ClassifyTextChar(char16_t ch);
