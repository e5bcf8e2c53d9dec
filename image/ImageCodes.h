// The code maps of the program image: the 16-bit code of every element and
// function block type, the element index codes, the operand kinds and the
// device character map of the older series.
#pragma once

#include <array>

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

// TRUE for the function block types that the image encodes: 300-307,
// 400-413, 800-827, 830-856 and 860-879.
constexpr BOOL IsEncodableFunctionType(int nType) {
  return (nType >= 300 && nType <= 307) || (nType >= 400 && nType <= 413) || (nType >= 800 && nType <= 827) ||
         (nType >= 830 && nType <= 856) || (nType >= 860 && nType <= 879);
}

namespace imagecodes {
// Operand kind (-1: none) and number base of each type code below 1000.
struct OperandKindEntry {
  int nKind;
  int nBase;
};
constexpr int kOperandKindTypes = 1000;
inline constexpr std::array<OperandKindEntry, kOperandKindTypes> kOperandKindByType = [] {
  constexpr struct { int nType, nKind, nBase; } kElementKinds[] = {
      {600, 0, 100},  {601, 1, 1280}, {602, 2, 1000}, {603, 3, 1870}, {604, 4, 2900},  {605, 5, 600},
      {607, 6, 1316}, {608, 8, 4000}, {609, 9, 4230}, {610, 10, 4288}, {611, 11, 1300},
  };
  std::array<OperandKindEntry, kOperandKindTypes> a{};
  for (int t = 0; t < kOperandKindTypes; ++t)
    a[t] = IsEncodableFunctionType(t) ? OperandKindEntry{OPERAND_KIND_FUNCTION_BLOCK, 9000} : OperandKindEntry{-1, 0};
  for (const auto& k : kElementKinds) a[k.nType] = {k.nKind, k.nBase};
  return a;
}();
}  // namespace imagecodes

// Kind and number base of a source type; FALSE for a type that names no
// operand kind (its operand is its plain block number).
inline BOOL GetOperandKind(int nType, int* pKind, int* pBase) {
  if (nType < 0 || nType >= imagecodes::kOperandKindTypes) return FALSE;
  const imagecodes::OperandKindEntry& e = imagecodes::kOperandKindByType[static_cast<size_t>(nType)];
  if (e.nKind < 0) return FALSE;
  *pKind = e.nKind;
  *pBase = e.nBase;
  return TRUE;
}

// The operand word naming a source of type nType numbered nId: kind, index
// from the kind's base, inversion. FALSE when the type names no operand kind
// or the index does not fit the word (such a word is never OPERAND_OPEN).
inline BOOL KindOperandWord(int nType, int nId, BOOL bInvert, WORD* pOut) {
  int nKind = 0;
  int nBase = 0;
  if (!GetOperandKind(nType, &nKind, &nBase)) return FALSE;
  const int nIndex = nId - nBase;
  if (nIndex < 0 || nIndex > OPERAND_INDEX_MAX) return FALSE;
  *pOut = static_cast<WORD>((nKind << 12) | nIndex | (bInvert ? OPERAND_INVERT : 0));
  return TRUE;
}

// Makes the code maps now; they are made at their first use in any case,
// so a lookup never sees them empty.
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
// The code the older series shows ch by: 0 for a character it has none for,
// any past 0xFF too (its low byte's code would show another character).
BYTE DeviceShownCharCode(WCHAR ch);
// The reverse map: device code -> ASCII, 0 when unknown.
BYTE DeviceCharFromCode(BYTE code);
// Whether a block name's character goes to the device as itself: the newer
// series takes one byte per character (no control character), the older
// its device codes.
BOOL DeviceShowsNameChar(WCHAR ch, BOOL bNewer);
