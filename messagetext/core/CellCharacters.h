// What a cell of a message text carries to the device: one rule that the
// page's grid (typing and pasting), the on/off text dialog, opening a file, a
// paste and the download ask, so that no character is drawn that the device
// would show otherwise.
#pragma once

#include "platform/core/Types.h"

// Whether ch is a plain character, from the blank up to 0x7F: every set
// carries it as itself, and it is none of the special characters. Most cells
// hold one; they are told apart here without a call.
inline bool IsPlainCellCharacter(char16_t ch) { return ch >= 0x20 && ch < 0x80; }

// The LCD code of one of the ten special characters; 0 for another character.
int SpecialCharCode(WCHAR ch);
// The character of an LCD code 14-23; 0 for another code.
WCHAR SpecialCharOfCode(int nCode);

// Whether a cell of a newer series' message text in character set nCharSet
// (0 Simplified, 1 Traditional Chinese, 2 others) carries ch as drawn: a
// character from the blank up to 0x7F, one of the special characters, in a
// Chinese set a character its code page writes in two bytes and reads back
// as itself, in the set of others any character from the blank on (a cell
// word each).
bool MessageSetCarries(int nCharSet, char16_t ch);

// Whether a cell of an on/off text carries ch: its record holds one byte a
// cell, and a 0 ends the text.
bool OnOffTextCarries(char16_t ch);
