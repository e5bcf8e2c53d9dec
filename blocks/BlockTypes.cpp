/*
 * Maps block type codes to the kinds of their 20 pins. The readable list of digit strings is
 * expanded at compile time into PinKindTable, and RowOf alone decides which row a code uses, both
 * when the table is built and when it is read. A lookup therefore runs from type code to row to
 * pin kind, and a code without a row ends at an array of PIN_NONE. Two static assertions tie the
 * list, the row formula and the table size together, so a new type has to change all three.
 */
#include "blocks/BlockTypes.h"

#include <array>

namespace {

// Pin kinds per type: the kinds of inputs 0, 1, 2, ... and of outputs 10,
// 11, ... as digit strings; kinds not listed are PIN_NONE.
struct PinKindEntry {
  int nType;
  const char* pszInputs;
  const char* pszOutputs;
};

// Reading example: {413, "1113", "2"} gives digital inputs 0 to 2, a parameter pin 3 and one
// analog output at pin 10. A string longer than ten digits would run out of its half of the row.
constexpr PinKindEntry kPinKinds[] = {
    {300, "1111", "1"},
    {301, "1111", "1"},
    {302, "1111", "1"},
    {303, "1111", "1"},
    {304, "1111", "1"},
    {305, "1111", "1"},
    {306, "11", "1"},
    {307, "1", "1"},
    {400, "13", "1"},
    {401, "113", "1"},
    {402, "13", "1"},
    {403, "113", "1"},
    {404, "13", "1"},
    {405, "113", "1"},
    {406, "113", "1"},
    {407, "13", "1"},
    {408, "13", "1"},
    {409, "113", "1"},
    {410, "333", "1"},
    {411, "3", "1"},
    {412, "3", "1"},
    {413, "1113", "2"},
    {600, "", "1"},
    {601, "", "1"},
    {602, "", "1"},
    {603, "", "1"},
    {604, "", "1"},
    {605, "1", "1"},
    {606, "1", ""},
    {607, "1", "1"},
    {608, "", "2"},
    {609, "2", "2"},
    {610, "2", "2"},
    {611, "", "1"},
    {700, "1", "1"},
    {701, "1", "1"},
    {702, "1", "2"},
    {703, "1", ""},
    {704, "1", ""},
    {705, "2", ""},
    {800, "1113", "1"},
    {801, "1113", "1"},
    {802, "13", "1"},
    {803, "223", "1"},
    {804, "23", "1"},
    {805, "23", "2"},
    {806, "123", "1"},
    {807, "23", "1"},
    {808, "113", "1"},
    {809, "1113", "1"},
    {810, "133", "1"},
    {811, "11", "1"},
    {812, "1113", "1"},
    {813, "113", "1"},
    {814, "113", "1"},
    {815, "13", "2"},
    {816, "1113", "2"},
    {817, "1113", "2"},
    {818, "1123", "2"},
    {819, "123", "1"},
    {820, "23", "2"},
    {821, "1123", "2"},
    {822, "1123", "2"},
    {823, "113", "1"},
    {824, "13", "1"},
    {825, "113", ""},
    {826, "13", "2"},
    {827, "123", ""},
    {830, "1111", "1"},
    {831, "11", "1"},
    {832, "2", "2"},
    {833, "2", "2"},
    {834, "23", "2"},
    {835, "23", "2"},
    {836, "23", "2"},
    {837, "23", "2"},
    {838, "23", "2"},
    {839, "23", "2"},
    {840, "2", "2"},
    {841, "23", "2"},
    {842, "23", "2"},
    {843, "23", "2"},
    {844, "3", "2"},
    {845, "223", "2"},
    {846, "3", "2"},
    {847, "13", "2"},
    {848, "13", "1"},
    {849, "113", "1"},
    {850, "1113", "1"},
    {851, "13", "1"},
    {852, "113", "1"},
    {853, "12", "2"},
    {854, "23", "1"},
    {855, "13", "1"},
    {856, "13", "2"},
    {860, "2", "1"},
    {861, "2", "1"},
    {862, "23", "2"},
    {863, "23", "2"},
    {864, "23", "2"},
    {865, "23", "2"},
    {866, "2", "2"},
    {867, "22", "2"},
    {868, "22", "2"},
    {869, "23", "2"},
    {870, "23", "2"},
    {871, "23", "2"},
    {872, "23", "2"},
    {873, "23", "2"},
    {874, "23", "2"},
    {875, "23", "2"},
    {876, "23", "2"},
    {877, "23", "2"},
    {878, "23", "2"},
    {879, "123", "2"},
    {900, "1", ""},
    {901, "", "1"},
    {911, "13", ""},
};

// Packs the used code ranges into consecutive rows. Each offset is the first code of a group minus
// the rows before it: 300 to 307 take rows 0 to 7, so 400 - 392 = 8 follows on, and 830 - 762 = 68
// follows 827 in row 67. Adding a code inside a group shifts the offset of each later group.
constexpr int RowOf(int nType) {
  if (nType < 300 || nType >= 1000) return 0;
  int row;
  if (nType < 400) row = nType - 300;
  else if (nType < 600) row = nType - 392;
  else if (nType < 700) row = nType - 578;
  else if (nType < 800) row = nType - 666;
  else if (nType < 830) row = nType - 760;
  else if (nType < 860) row = nType - 762;
  else if (nType < 900) row = nType - 765;
  else if (nType < 911) row = nType - 785;
  else row = nType - 794;
  // The upper bound is what yields -1 here: BLOCK_TYPE_POWERBUS gives 951 - 794 = 157, past the
  // last row 117.
  return (row >= 0 && row < PIN_KIND_TABLE_ROWS) ? row : -1;
}

using Table = std::array<std::array<int, BLOCK_PIN_COUNT>, PIN_KIND_TABLE_ROWS>;

constexpr Table BuildTable() {
  // Zero-filling matters, because pins without a digit must read as PIN_NONE.
  Table t{};
  for (const PinKindEntry& e : kPinKinds) {
    auto& row = t[RowOf(e.nType)];
    for (int i = 0; e.pszInputs[i]; ++i) row[i] = e.pszInputs[i] - '0';
    for (int i = 0; e.pszOutputs[i]; ++i) row[BLOCK_FIRST_OUTPUT + i] = e.pszOutputs[i] - '0';
  }
  return t;
}

// Every entry must own its own row.
constexpr bool RowsAreDistinct() {
  for (const PinKindEntry& a : kPinKinds) {
    if (RowOf(a.nType) < 0) return false;
    // Compares entries by address, so listing the same type twice also fails the check.
    for (const PinKindEntry& b : kPinKinds)
      if (&a != &b && RowOf(a.nType) == RowOf(b.nType)) return false;
  }
  return true;
}
// With 118 entries, 118 rows and no row shared, every row is filled exactly once.
static_assert(sizeof(kPinKinds) / sizeof(kPinKinds[0]) == PIN_KIND_TABLE_ROWS);
static_assert(RowsAreDistinct());

}  // namespace

// The initializer is a constant expression, so the table is ready before constructors of static
// objects in other source files run.
const std::array<std::array<int, BLOCK_PIN_COUNT>, PIN_KIND_TABLE_ROWS> PinKindTable = BuildTable();

int PinKindRow(int nType) { return RowOf(nType); }

const std::array<int, BLOCK_PIN_COUNT>& GetTablePinKinds(int nType) {
  // Static, because the function returns a reference to it.
  static constexpr std::array<int, BLOCK_PIN_COUNT> kNone{};
  static_assert(PIN_NONE == 0);
  const int row = RowOf(nType);
  return row < 0 ? kNone : PinKindTable[static_cast<size_t>(row)];
}

int GetTablePinKind(int nType, int nPin) {
  // The check comes before the lookup since the array index itself is unchecked.
  if (nPin < 0 || nPin >= BLOCK_PIN_COUNT) return PIN_NONE;
  return GetTablePinKinds(nType)[static_cast<size_t>(nPin)];
}

BOOL KeepsOutputKindInLadder(int nType) {
  return nType == BLOCK_TYPE_MAKE || nType == BLOCK_TYPE_BREAK || nType == BLOCK_TYPE_ACONTACT ||
         nType == BLOCK_TYPE_FEMALE;
}
