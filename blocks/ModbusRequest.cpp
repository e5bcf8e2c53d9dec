#include "blocks/ModbusRequest.h"

namespace modbusrequest {

namespace {
const BYTE kWriteFunctions[kCommands] = {5, 6, 15, 16};
}  // namespace

BYTE FunctionOf(int nType, int nCommand) {
  if (!IsCommand(nCommand)) return 0;
  return nType == 814 ? kWriteFunctions[nCommand] : static_cast<BYTE>(nCommand + 1);
}

int CommandOf(int nFunction) {
  switch (nFunction) {
    case 1: case 5: return 0;
    case 2: case 6: return 1;
    case 3: case 15: return 2;
    case 4: case 16: return 3;
    default: return -1;
  }
}

int CommandOfType(int nType, int nFunction) {
  const int nCommand = CommandOf(nFunction);
  return nCommand >= 0 && FunctionOf(nType, nCommand) == nFunction ? nCommand : -1;
}

BYTE SentFunction(int nType, int nCommand, BYTE byFunction) {
  const int nHeld = IsCommand(nCommand) ? nCommand : 0;
  if (CommandOfType(nType, byFunction) >= 0 || (byFunction == 0 && nHeld == 0)) return byFunction;
  return FunctionOf(nType, nHeld);
}

int SentCommand(int nType, int nCommand, BYTE byFunction) {
  const int nSent = CommandOfType(nType, SentFunction(nType, nCommand, byFunction));
  return nSent >= 0 ? nSent : nCommand;
}

void FitRequest(int nType, BYTE* pCommand, BYTE* pFunction) {
  if (!IsCommand(*pCommand)) *pCommand = 0;
  *pFunction = SentFunction(nType, *pCommand, *pFunction);
  *pCommand = static_cast<BYTE>(SentCommand(nType, *pCommand, *pFunction));
}

}  // namespace modbusrequest
