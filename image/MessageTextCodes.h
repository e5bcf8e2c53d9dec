// Tables of the message-text layouts of the program image: the LCD codes of
// ten special characters, the value code and flag of every block type whose
// value a bar graph, scope, pointer or time element shows, the cell type
// bytes and the offsets of one newer-series message.
#pragma once

#include "messagetext/core/CellCharacters.h"
#include "platform/core/Types.h"

constexpr BYTE MSG_CELL_SINGLE = 1;
constexpr BYTE MSG_CELL_GBK = 0x61;
constexpr BYTE MSG_CELL_BIG5 = 0x51;

// Offsets within one 1280-byte message of the newer series.
constexpr int MSG_LINE_RECORD = 32;      // 8 line records: set 1 lines 1-4, set 2 lines 1-4
constexpr int MSG_LINE_CELLS = 24;
constexpr int MSG_CELL_WORDS = 256;      // cell words of set 1, then set 2 at +192
constexpr int MSG_SET_WORDS = 192;
constexpr int MSG_ONOFF_TEXTS = 640;     // set 2 at 832; 12 texts of 16 bytes per set
constexpr int MSG_ONOFF_SET = 192;
constexpr int MSG_ONOFF_TEXT = 16;
constexpr int MSG_BARS = 1024;           // set 2 at 1152; 8 records of 16 bytes per set
constexpr int MSG_BAR_SET = 128;
constexpr int MSG_BAR_RECORD = 16;
constexpr int MSG_LINES = 4;
constexpr int MSG_OLD_COLUMNS = 12;      // older series: 4 lines x 12 characters, 16 bytes a line

// The cell type byte of a document character set code (0 SC, 1 TC, else Others).
inline BYTE MessageSetCode(int nCharSet) {
  return nCharSet == 0 ? MSG_CELL_GBK : nCharSet == 1 ? MSG_CELL_BIG5 : MSG_CELL_SINGLE;
}
// The code page of a character set code; 0 for none.
inline UINT MessageSetCodePage(int nCharSet) { return nCharSet == 0 ? 936 : nCharSet == 1 ? 950 : 0; }


// The value code and flag of a type's value index 0-2; FALSE when the type
// has no such pair.
BOOL GetWidgetValueCode(int nType, int nValueIndex, BYTE* pCode, BYTE* pFlag);
// The value index of a value code for a type: the first pair with that code;
// the number of pairs when none has it; 0 when the type has no row.
int FindWidgetValueIndex(int nType, int nCode);
