// The code maps of the program image: the 16-bit code of every element and
// function block type, the element index codes, the operand kinds and the
// device character map of the older series.
#pragma once

#include "platform/core/Types.h"

// Operand words: bits 12-15 kind, bit 10 inversion, bits 0-9 index.
constexpr WORD OPERAND_OPEN = 0xFFFF;           // open input
constexpr WORD OPERAND_OPEN_INVERTED = 0xF400;  // open input with inversion
constexpr WORD OPERAND_INVERT = 0x0400;
constexpr int OPERAND_INDEX_MAX = 0x3FF;

// Operand kinds (bits 12-15).
enum OperandKind {
  OPERAND_KIND_INPUT = 0,
  OPERAND_KIND_CURSOR_KEY = 1,
  OPERAND_KIND_SHIFT_BIT = 2,
  OPERAND_KIND_LOW = 3,
  OPERAND_KIND_HIGH = 4,
  OPERAND_KIND_OUTPUT = 5,
  OPERAND_KIND_FLAG = 6,
  OPERAND_KIND_FUNCTION_BLOCK = 7,
  OPERAND_KIND_ANALOG_INPUT = 8,
  OPERAND_KIND_ANALOG_OUTPUT = 9,
  OPERAND_KIND_ANALOG_FLAG = 10,
  OPERAND_KIND_FUNCTION_KEY = 11,
};

// Kind and number base of a source type; FALSE for a type that names no
// operand kind (its operand is its plain block number).
BOOL GetOperandKind(int nType, int* pKind, int* pBase);

// TRUE for the function block types that the image encodes: 300-307,
// 400-413, 800-827, 830-856 and 860-879.
BOOL IsEncodableFunctionType(int nType);

// Fills the code maps; harmless to call again (entries are replaced).
void BuildOperandCodeMaps();

// ElementCodeMap: the code word of a type (function code byte and default
// flag byte, or an element kind byte). FALSE when the map has no entry.
BOOL LookupElementCode(int nType, WORD* pCode);
// FunctionCodeTypeMap: function block code word (with its default flag
// byte) -> type code. FALSE when unknown.
BOOL LookupFunctionCodeType(WORD wCode, int* pType);
// ElementIndexCodeMaps: the code word of element nIndex of an element type
// (600-611). FALSE when the map of that type has no such index.
BOOL LookupElementIndexCode(int nType, int nIndex, WORD* pCode);

// Device character codes of the older series (block names, message texts):
// the low byte of a character -> its code, 0 when it has none.
BYTE DeviceCharCode(WCHAR ch);
// The reverse map: device code -> ASCII, 0 when unknown.
BYTE DeviceCharFromCode(BYTE code);
