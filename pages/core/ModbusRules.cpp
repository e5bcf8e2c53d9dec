/*
 * Gives the Modbus page its command texts, keeps the typed count in range and turns the coil
 * dialog's 32 states into two hexadecimal words. Type 814 selects the write variants, and the
 * other types are treated as reads.
 */
#include "pages/core/ModbusRules.h"

#include <algorithm>

#include "pages/core/HexRules.h"

namespace pagerules {

namespace {

using modbusrequest::IsCommand;
const char16_t* const kReadCommands[kModbusCommands] = {u"01 Read Coils(0x)", u"02 Read Discrete Input(1x)",
                                                        u"03 Read Holding Registers(4x)",
                                                        u"04 Read Input Registers(3x)"};
const char16_t* const kWriteCommands[kModbusCommands] = {u"05 Write Single Coil", u"06 Write Single Register",
                                                         u"15 Write Multiple Coils", u"16 Write Multiple Registers"};

}  // namespace

const char16_t* ModbusCommandText(int nType, int nCommand) {
  // Keeps an invalid command from indexing past the text tables.
  if (!IsCommand(nCommand)) return u"";
  return nType == 814 ? kWriteCommands[nCommand] : kReadCommands[nCommand];
}

BOOL IsModbusFixedCount(int nType, int nCommand) { return nType == 814 && (nCommand == 0 || nCommand == 1); }

int ClampModbusCount(int nType, int nCommand, int nCount) {
  // The upper bound must be at least 1, as std::clamp requires ordered bounds.
  return std::clamp(nCount, 1, ModbusCountMax(nType, nCommand));
}

BOOL IsCoilSettable(int nCommand, int nCount, int nCoil) {
  // Command 0 addresses a single coil, so the count is ignored.
  if (nCommand == 0) return nCoil == 0;
  return nCoil < nCount;
}

void CoilTexts(const BOOL abCoil[32], int nCount, CString* pData1, CString* pData2) {
  unsigned nFirst = 0, nSecond = 0;
  // Coils at or beyond nCount stay 0 in the words, even when their state is on.
  for (int n = 0; n < nCount && n < 32; ++n) {
    const unsigned nBit = abCoil[n] ? 1u : 0u;
    // Coil 0 is the lowest bit of the first word and coil 16 that of the second: with a count of
    // 18 and only coils 1 and 17 on, both words are 2.
    if (n < 16) nFirst |= nBit << n;
    else nSecond |= nBit << (n - 16);
  }
  *pData1 = HexText(nFirst);
  *pData2 = HexText(nSecond);
}

}  // namespace pagerules
