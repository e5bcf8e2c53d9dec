// The rules of the Modbus read and write blocks' page (813, 814): the
// commands and their function codes, the local data areas of each command
// kind, the count's range per command, the data words a request carries,
// and the coils of the coil state dialog.
#pragma once

#include "blocks/ModbusRequest.h"
#include "platform/core/Core.h"

namespace pagerules {

constexpr int kModbusCommands = modbusrequest::kCommands;

// The four command texts of a type (index = command).
const char16_t* ModbusCommandText(int nType, int nCommand);
// The request's command and function code (the model's rule).
inline BYTE ModbusFunctionOf(int nType, int nCommand) { return modbusrequest::FunctionOf(nType, nCommand); }
inline int ModbusCommandOf(int nFunction) { return modbusrequest::CommandOf(nFunction); }
// Bit commands (coils, discrete inputs): 813 indexes 0 and 1, 814 indexes 0
// and 2; the others are register commands.
inline BOOL IsModbusBitCommand(int nType, int nCommand) { return modbusrequest::IsBitCommand(nType, nCommand); }
// 814's single-coil and single-register writes carry exactly one value.
BOOL IsModbusFixedCount(int nType, int nCommand);
// Coil writes (function 5 or 15) may be set bit by bit in the coil dialog.
inline BOOL IsModbusCoilWrite(int nType, int nCommand) { return nType == 814 && (nCommand == 0 || nCommand == 2); }

// One local data area: its name, the device address of its element 0 and
// the highest data address it has; the areas a command offers, in list
// order, their number in *pCount; the highest data address of the area at
// nArea of the command's list (1 when there is no such area); the count's
// upper bound for a command (the lower bound is 1). The model's rules.
using ModbusArea = modbusrequest::Area;
inline const ModbusArea* ModbusAreas(int nType, int nCommand, int* pCount) {
  return modbusrequest::AreasOf(nType, nCommand, pCount);
}
inline int ModbusDataAddressBound(int nType, int nCommand, int nArea) {
  return modbusrequest::DataAddressBound(nType, nCommand, nArea);
}
inline int ModbusCountMax(int nType, int nCommand) { return modbusrequest::CountMax(nType, nCommand); }
// A typed count held to 1..ModbusCountMax.
int ClampModbusCount(int nType, int nCommand, int nCount);

// The two data words of a request (the model's rule): Auto, the local
// device address; Manual, the hexadecimal texts by function code.
using ModbusRequestData = modbusrequest::RequestData;
inline void ComputeModbusDataWords(const ModbusRequestData& r, WORD* pData1, WORD* pData2) {
  modbusrequest::DataWords(r, pData1, pData2);
}

// The coil state dialog: whether coil n (0..31) may be set for the command
// and count; the two words as "%X" texts from the coils' states.
BOOL IsCoilSettable(int nCommand, int nCount, int nCoil);
void CoilTexts(const BOOL abCoil[32], int nCount, CString* pData1, CString* pData2);

}  // namespace pagerules
