/*
 * Keeps a Modbus block's command and function code consistent and builds the data words it sends.
 * The code takes precedence: SentFunction settles it first, and SentCommand then derives the
 * command from it. The command and type in turn select the local areas, which translate between an
 * area's data address and a device address.
 */
#include "blocks/ModbusRequest.h"

#include <algorithm>

#include "blocks/HexWords.h"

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
  // The round trip through FunctionOf rejects codes of the other block type: for 813, code 5 maps
  // to command 0, whose code is 1, so the result is -1.
  return nCommand >= 0 && FunctionOf(nType, nCommand) == nFunction ? nCommand : -1;
}

BYTE SentFunction(int nType, int nCommand, BYTE byFunction) {
  const int nHeld = IsCommand(nCommand) ? nCommand : 0;
  if (CommandOfType(nType, byFunction) >= 0 || (byFunction == 0 && nHeld == 0)) return byFunction;
  return FunctionOf(nType, nHeld);
}

int SentCommand(int nType, int nCommand, BYTE byFunction) {
  const int nSent = CommandOfType(nType, SentFunction(nType, nCommand, byFunction));
  // Only code 0 of a block never set has no command here, so the held command stays.
  return nSent >= 0 ? nSent : nCommand;
}

void FitRequest(int nType, BYTE* pCommand, BYTE* pFunction) {
  // The order matters: the command is brought into the list before it can supply a code, and is
  // then replaced by the code's own. An 814 block with command 0 and code 16 keeps 16 and gets
  // command 3.
  if (!IsCommand(*pCommand)) *pCommand = 0;
  *pFunction = SentFunction(nType, *pCommand, *pFunction);
  *pCommand = static_cast<BYTE>(SentCommand(nType, *pCommand, *pFunction));
}

BOOL IsBitCommand(int nType, int nCommand) {
  return nType == 814 ? nCommand == 0 || nCommand == 2 : nCommand == 0 || nCommand == 1;
}

int CountMax(int nType, int nCommand) {
  if (nType == 814) {
    switch (nCommand) {
      case 2: return 32;
      case 3: return 2;
      default: return 1;
    }
  }
  return nCommand == 0 || nCommand == 1 ? 128 : 32;
}

const Area* AreasOf(int nType, int nCommand, int* pCount) {
  // The inputs come last so that a count of 2 leaves them out for the read block. The address
  // spans do not overlap (I 0 to 255, Q 256 to 383, M 384 to 895), so AreaOfLocal finds at most
  // one match.
  static const Area kBitAreas[] = {{u"M", 384, 511}, {u"Q", 256, 127}, {u"I", 0, 255}};
  static const Area kWordAreas[] = {{u"AM", 596, 511}, {u"AQ", 564, 31}, {u"AI", 500, 63}};
  *pCount = nType == 814 ? 3 : 2;
  return IsBitCommand(nType, nCommand) ? kBitAreas : kWordAreas;
}

int DataAddressBound(int nType, int nCommand, int nArea) {
  int nCount = 0;
  const Area* pAreas = AreasOf(nType, nCommand, &nCount);
  return nArea >= 0 && nArea < nCount ? pAreas[nArea].nHighest : 1;
}

BOOL AreaOfLocal(int nType, int nCommand, int nLocal, int* pArea, int* pDataAddr) {
  int nCount = 0;
  const Area* pAreas = AreasOf(nType, nCommand, &nCount);
  for (int i = 0; i < nCount; ++i) {
    const int nDataAddr = nLocal - pAreas[i].nBase;
    if (nDataAddr < 0 || nDataAddr > pAreas[i].nHighest) continue;
    *pArea = i;
    *pDataAddr = nDataAddr;
    return TRUE;
  }
  return FALSE;
}

int WriteModeHigh(int nType) { return nType == 814 ? 1 : 0; }

void DataWords(const RequestData& r, WORD* pData1, WORD* pData2) {
  *pData1 = 0;
  *pData2 = 0;
  if (r.nWriteMode == 0) {
    // The area and address as the page shows them.
    int nCount = 0;
    const Area* pAreas = AreasOf(r.nType, r.nCommand, &nCount);
    const Area& area = pAreas[r.nArea >= 0 && r.nArea < nCount ? r.nArea : 0];
    *pData1 = static_cast<WORD>(std::clamp(r.nDataAddr, 0, area.nHighest) + area.nBase);
    return;
  }
  const WORD wFirst = hexwords::HexValue(r.strData1);
  const WORD wSecond = hexwords::HexValue(r.strData2);
  // Keeps the lowest n bits. A count of 20 leaves n = 4 for the second word, so ABCD becomes 000D.
  // From 16 bits on the word passes whole, and a negative n gives 0.
  const auto lowBits = [](WORD w, int n) { return static_cast<WORD>(n >= 16 ? w : w & ((1u << std::max(n, 0)) - 1)); };
  switch (r.nFunction) {
    case 5:
    case 15:
      if (r.nCount > 16) {
        *pData1 = wFirst;
        *pData2 = lowBits(wSecond, r.nCount - 16);
      } else {
        *pData1 = lowBits(wFirst, r.nCount);
      }
      break;
    case 6: *pData1 = wFirst; break;
    case 16:
      *pData1 = wFirst;
      if (r.nCount >= 2) *pData2 = wSecond;
      break;
    default: break;
  }
}

}  // namespace modbusrequest
