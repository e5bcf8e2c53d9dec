/*
 * Translates block and element types, code words and device characters into one another. The
 * constant tables are expanded on first use into one shared CodeMaps, which is only read
 * afterwards. Element index codes are instead computed straight from their own table. A BOOL
 * lookup that finds nothing returns FALSE and leaves its output untouched, while the character
 * maps answer 0.
 */
#include "image/ImageCodes.h"

#include <array>
#include <utility>

namespace {

constexpr int kTypeCount = 1000;
constexpr int kNoEntry = -1;

// One row covers a run of types whose codes rise by one: {830, 846, 11, 0x40} gives type 830 code
// 11 and type 832 code 13.
struct FunctionCode {
  int nFirstType;
  int nLastType;
  int nFirstCode;  // consecutive codes over the type range
  BYTE byFlags;    // default flag byte
};

// Function code byte (decimal) and default flag byte of the function blocks.
constexpr FunctionCode kFunctionCodes[] = {
    {300, 300, 1, 0x00},    {301, 301, 7, 0x00},    {302, 302, 4, 0x00},    {303, 303, 8, 0x00},
    {304, 304, 2, 0x00},    {305, 305, 5, 0x00},    {306, 306, 6, 0x00},    {307, 307, 3, 0x00},
    {400, 400, 33, 0x40},   {401, 401, 34, 0x40},   {402, 402, 47, 0x40},   {403, 403, 39, 0x40},
    {404, 404, 42, 0x40},   {405, 405, 51, 0x40},   {406, 406, 45, 0x40},   {407, 407, 48, 0x40},
    {408, 408, 49, 0x40},   {409, 409, 50, 0x40},   {410, 410, 36, 0x40},   {411, 411, 46, 0x40},
    {412, 412, 40, 0x40},   {413, 413, 72, 0x40},   {800, 800, 43, 0x40},   {801, 801, 41, 0xC0},
    {802, 802, 44, 0x40},   {803, 803, 54, 0x40},   {804, 804, 53, 0x40},   {805, 805, 66, 0x40},
    {806, 806, 57, 0x40},   {807, 807, 58, 0x40},   {808, 808, 37, 0x00},   {809, 809, 35, 0x00},
    {810, 810, 52, 0x40},   {811, 811, 55, 0x40},   {812, 812, 56, 0x00},   {813, 813, 59, 0x00},
    {814, 814, 60, 0x00},   {815, 815, 68, 0x40},   {816, 816, 64, 0x40},   {817, 817, 65, 0x40},
    {818, 818, 67, 0xC0},   {819, 819, 62, 0x40},   {820, 820, 71, 0x00},   {821, 821, 70, 0x40},
    {822, 822, 69, 0x40},   {823, 823, 61, 0x40},   {824, 827, 100, 0x40},  {830, 846, 11, 0x40},
    {847, 847, 90, 0x40},   {848, 852, 92, 0x40},   {853, 854, 82, 0x40},   {855, 856, 97, 0x40},
    {860, 863, 29, 0x40},   {864, 872, 73, 0x40},   {873, 878, 84, 0x40},   {879, 879, 91, 0x40},
};

// The index sits in the high byte, which holds 256 values, so a larger map moves to the next kind
// byte at nSplit. For type 607, index 255 gives 0xFF60 and index 256 gives 0x0061.
struct ElementKind {
  int nType;
  BYTE byKind;     // kind byte of the code word
  int nCount;      // indexes the map holds
  int nSplit;      // from this index on: (index - nSplit) x 256 + kind + 1; 0 = none
  BOOL bOpen;      // the open connectors: every index gives 0xFFFF
};

constexpr ElementKind kElementKinds[] = {
    {600, 0x00, 256, 0, FALSE}, {601, 0x10, 4, 0, FALSE},   {602, 0x20, 64, 0, FALSE},
    {605, 0x50, 128, 0, FALSE}, {606, 0xFF, 128, 0, TRUE},  {607, 0x60, 512, 256, FALSE},
    {608, 0x80, 64, 0, FALSE},  {609, 0x90, 32, 0, FALSE},  {610, 0xA0, 512, 256, FALSE},
    {611, 0xB0, 5, 0, FALSE},
};

// Kind byte of the I/O element types in ElementCodeMap.
constexpr std::pair<int, WORD> kElementTypeCodes[] = {
    {600, 0x0000}, {601, 0x0010}, {602, 0x0020}, {603, 0x0030}, {604, 0x0040}, {605, 0x0050},
    {607, 0x0060}, {606, 0xFFFF}, {608, 0x0080}, {609, 0x0090}, {610, 0x00A0}, {611, 0x00B0},
};

// The entries are int rather than WORD because 0x0000 (type 600) and 0xFFFF (type 606) are real
// codes, so kNoEntry needs a value outside 16 bits.
struct CodeMaps {
  std::array<int, kTypeCount> elementCode;   // type -> code word, kNoEntry
  std::array<int, 0x10000> functionType;     // code word -> type, kNoEntry
  std::array<BYTE, 256> deviceChar;
  std::array<BYTE, 256> deviceCharReverse;
};

// Both character arrays must be zeroed beforehand, since 0 marks a character or code without a
// partner.
void BuildDeviceCharMaps(CodeMaps& m) {
  static constexpr std::pair<char, BYTE> kSpecial[] = {
      {' ', 91},  {'.', 92},  {'(', 95},  {')', 96},  {'+', 123}, {'-', 124}, {'/', 126}, {'*', 127},
      {',', 157}, {'!', 130}, {'_', 131}, {'~', 143}, {'#', 144}, {'$', 145}, {'%', 146}, {'^', 147},
      {'&', 148}, {'`', 158}, {'|', 149}, {'\\', 150}, {'{', 151}, {'}', 152}, {'[', 153}, {']', 154},
      {'"', 155}, {'\'', 156},
  };
  // This range also takes in the characters between '9' and 'A', such as ':' and '?', which keep
  // their ASCII values as digits and letters do.
  for (int c = '0'; c <= 'Z'; ++c) m.deviceChar[c] = static_cast<BYTE>(c);
  for (int c = 'a'; c <= 'z'; ++c) m.deviceChar[c] = static_cast<BYTE>(c);
  for (const auto& [ch, code] : kSpecial) m.deviceChar[static_cast<BYTE>(ch)] = code;
  // No two characters share a code, so the reverse map loses nothing: '+' gives 123, and 123 gives
  // '+' again.
  for (int c = 0; c < 256; ++c)
    if (m.deviceChar[c]) m.deviceCharReverse[m.deviceChar[c]] = static_cast<BYTE>(c);
}

// The code tables, made at their first use (whoever reads them first).
CodeMaps& Maps() {
  // The initialiser of a function-local static runs once, even when several threads arrive
  // together.
  static CodeMaps maps = [] {
    CodeMaps m;
    // The arrays start out indeterminate, so each is filled before single entries are set.
    m.elementCode.fill(kNoEntry);
    m.functionType.fill(kNoEntry);
    m.deviceChar.fill(0);
    m.deviceCharReverse.fill(0);
    for (const auto& [nType, wCode] : kElementTypeCodes) m.elementCode[nType] = wCode;
    for (const FunctionCode& f : kFunctionCodes) {
      for (int t = f.nFirstType; t <= f.nLastType; ++t) {
        // Type 801 has code 41 and flags 0xC0, which makes the word 0x29C0.
        int word = ((f.nFirstCode + (t - f.nFirstType)) << 8) | f.byFlags;
        m.elementCode[t] = word;
        m.functionType[word] = t;
      }
    }
    BuildDeviceCharMaps(m);
    return m;
  }();
  return maps;
}

}  // namespace

void BuildOperandCodeMaps() { Maps(); }

// The range check must come before the array access; type 606 succeeds with 0xFFFF, which is not a
// miss.
BOOL LookupElementCode(int nType, WORD* pCode) {
  if (nType < 0 || nType >= kTypeCount) return FALSE;
  int code = Maps().elementCode[nType];
  if (code == kNoEntry) return FALSE;
  *pCode = static_cast<WORD>(code);
  return TRUE;
}

// The whole word has to match, flag byte included: 0x29C0 finds type 801, but 0x2940 finds
// nothing. No range check is needed, as the map has a slot for each 16-bit value.
BOOL LookupFunctionCodeType(WORD wCode, int* pType) {
  int t = Maps().functionType[wCode];
  if (t == kNoEntry) return FALSE;
  *pType = t;
  return TRUE;
}

// Types 603 and 604 have a code word in LookupElementCode but no row here, so they return FALSE.
BOOL LookupElementIndexCode(int nType, int nIndex, WORD* pCode) {
  for (const ElementKind& k : kElementKinds) {
    if (k.nType != nType) continue;
    // This check also holds for the open connectors: index 128 of type 606 fails although the code
    // would not depend on it.
    if (nIndex < 0 || nIndex >= k.nCount) return FALSE;
    if (k.bOpen) {
      *pCode = 0xFFFF;
    } else if (k.nSplit && nIndex >= k.nSplit) {
      *pCode = static_cast<WORD>(((nIndex - k.nSplit) << 8) + k.byKind + 1);
    } else {
      *pCode = static_cast<WORD>((nIndex << 8) + k.byKind);
    }
    return TRUE;
  }
  return FALSE;
}

// The high byte is dropped, so U+0141 gets the code of 'A' (0x41).
BYTE DeviceCharCode(WCHAR ch) { return Maps().deviceChar[static_cast<BYTE>(ch & 0xFF)]; }

BYTE DeviceShownCharCode(WCHAR ch) { return ch > 0xFF ? 0 : DeviceCharCode(ch); }

BYTE DeviceCharFromCode(BYTE code) { return Maps().deviceCharReverse[code]; }

BOOL DeviceShowsNameChar(WCHAR ch, BOOL bNewer) {
  if (!bNewer) return DeviceShownCharCode(ch) != 0;
  if (ch > 0xFF) return FALSE;
  // Leaves out the control ranges 0x00-0x1F and 0x7F-0x9F.
  return (ch >= 0x20 && ch < 0x7F) || ch >= 0xA0;
}
