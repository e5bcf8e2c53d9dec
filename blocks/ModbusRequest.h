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

}  // namespace modbusrequest
