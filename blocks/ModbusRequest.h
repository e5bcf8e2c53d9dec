// The request of the Modbus read and write blocks (813, 814): the command a
// block holds (what its parameter text and page show) and the function code
// it sends, one request. The page, the door a program comes in by and the
// upload reader take it from here.
#pragma once

#include "platform/core/Core.h"

namespace modbusrequest {

constexpr int kCommands = 4;

inline BOOL IsCommand(int nCommand) { return nCommand >= 0 && nCommand < kCommands; }
// The function code of a command: 814 sends 5, 6, 15, 16; 813 index + 1.
BYTE FunctionOf(int nType, int nCommand);
// The command index a stored function code stands for (1 or 5 give 0, 2 or
// 6 give 1, 3 or 15 give 2, 4 or 16 give 3); -1 for any other code.
int CommandOf(int nFunction);
// The command of a block of the type that sends the function code: the
// code's command where the type sends that code, else -1 (a read block that
// holds 5, a code of no command).
int CommandOfType(int nType, int nFunction);
// Makes the command a block holds and the function code it sends one
// request, as the page makes them: a code the type sends names the command
// (the page opens on it); otherwise the code becomes the command's (a block
// never set keeps its command 0 and its code 0: it is read back so). A
// command outside the list is the first.
void FitRequest(int nType, BYTE* pCommand, BYTE* pFunction);
// The code a block's request is sent with: the code it holds where its type
// sends that code, else the code of the command it holds (a command outside
// the list: the first); a block never set (command 0, code 0) sends 0.
BYTE SentFunction(int nType, int nCommand, BYTE byFunction);
// The command the request runs as and is read back as: the one of the code
// it is sent with (a block never set: the command it holds).
int SentCommand(int nType, int nCommand, BYTE byFunction);

// What the page takes besides the command: the polling cycle (0 successive,
// up to 9999), the count (from 1 to 128 coils or inputs and 32 registers
// read; 32 coils, 2 registers or one value written), the local data area of
// the command's kind and its address.
constexpr int kCycleHigh = 9999;
// The last master port of the page's list (COM0..COM2); a block may hold -1,
// none chosen.
constexpr int kLastPort = 2;
// Bit commands (coils, discrete inputs): 813 indexes 0 and 1, 814 indexes 0
// and 2; the others are register commands.
BOOL IsBitCommand(int nType, int nCommand);
int CountMax(int nType, int nCommand);
// One local data area: its name, the device address of its element 0 and
// the highest data address it has.
struct Area {
  const char16_t* pszName;
  int nBase;
  int nHighest;
};
// The areas a command offers, in list order (the write block may also send
// the inputs, I and AI; the read block only fills flags and outputs); their
// number in *pCount.
const Area* AreasOf(int nType, int nCommand, int* pCount);
// The highest data address of the area at nArea of the command's list; 1
// when there is no such area.
int DataAddressBound(int nType, int nCommand, int nArea);
// The area of the command's list whose device addresses hold nLocal, and
// the data address nLocal is within it; FALSE (and nothing set) where no
// area of the list holds it.
BOOL AreaOfLocal(int nType, int nCommand, int nLocal, int* pArea, int* pDataAddr);

// The writing modes a type takes: 0 "Auto" (the data of a local area), 1
// "Manual" (values typed in hexadecimal), which the read block does not
// offer.
int WriteModeHigh(int nType);
// The texts of the values typed: at most 4 hexadecimal digits each.
constexpr int kDataTextDigits = 4;

// What the page holds of a request's data, from which the two data words
// it sends are made.
struct RequestData {
  int nType = 813;
  int nCommand = 0;
  int nFunction = 0;  // the function code of the command
  int nWriteMode = 0;
  int nArea = 0;
  int nDataAddr = 0;
  int nCount = 1;
  CString strData1 = u"0";
  CString strData2 = u"0";
};
// The two data words of a request. Auto (nWriteMode 0): word 1 is the
// local device address (data address + area base) of the area and address
// the page shows (an area outside the command's list is the first, an
// address past its area's top that top), word 2 is 0. Manual: the values of the two texts by function
// code: a coil write (5, 15) keeps the count's bits only (word 1 the first
// 16 coils, word 2 those past them), a single register (6) the first value,
// two registers (16) both when the count is 2; every other word is 0.
void DataWords(const RequestData& r, WORD* pData1, WORD* pData2);

}  // namespace modbusrequest
