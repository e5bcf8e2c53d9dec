// What a cell of a message text carries to the device: one rule that the
// page's grid (typing and pasting), the on/off text dialog, opening a file, a
// paste and the download ask, so that no character is drawn that the device
// would show otherwise.
#pragma once

#include "platform/core/Types.h"

// Whether ch is a plain character, from the blank up to 0x7E: every set
// carries it as itself, and it is none of the special characters. Most cells
// hold one; they are told apart here without a call.
inline bool IsPlainCellCharacter(char16_t ch) { return ch >= 0x20 && ch < 0x7F; }

// The LCD code of one of the ten special characters; 0 for another character.
int SpecialCharCode(WCHAR ch);
// The character of an LCD code 14-23; 0 for another code.
WCHAR SpecialCharOfCode(int nCode);

// Whether a cell of a newer series' message text in character set nCharSet
// (0 Simplified, 1 Traditional Chinese, 2 others) takes ch, typed, pasted,
// opened, uploaded or sent alike: a character from the blank up to 0x7E, one
// of the special characters, in a Chinese set a Chinese character
// (ClassifyTextChar) that its code page writes in two bytes and reads back as
// itself, in the set of others one of the other letters (a cell word each).
bool MessageSetCarries(int nCharSet, char16_t ch);

// Whether ch, taken by a cell of character set nCharSet, is a character of
// two cells (a Chinese character in a Chinese set); one cell for any other.
// At a line's last cell it keeps one cell.
bool MessageSetTakesTwoCells(int nCharSet, char16_t ch);

// Whether a cell of an on/off text carries ch: its record holds one byte a
// cell (a 0 ends the text), which the device shows as a plain character in
// every set; the status-name dialog takes no other, typed or pasted.
inline bool OnOffTextCarries(char16_t ch) { return IsPlainCellCharacter(ch); }

// Whether a cell of an older series' message text carries ch: its device
// shows the plain characters only (a one-byte code each), none of the
// special characters or other letters.
inline bool OlderMessageCellCarries(char16_t ch) { return IsPlainCellCharacter(ch); }
