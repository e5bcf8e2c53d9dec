/*
 * Holds a constant table with one row per block type and answers lookups in its three parameter
 * lists: message text, values and graphics. A lookup by position finds the row through
 * FindCatalogueRow and then reads the list through At, which turns a position outside the list
 * into -1. FindMessageTextEntry goes the other way, from a parameter to its position, by walking
 * GetMessageTextEntry, so the two agree on what each series lists. Nothing here changes at run
 * time, so the calls need no order. Parameter number 0 is a real entry, so callers must test for a
 * negative result, not for zero.
 */
#include "messagetext/core/ParameterCatalogue.h"

namespace {

// Fills the unused tail of each list. The tail has to be written out, because an omitted
// initializer would become 0, which is a real parameter number (row 400 starts with it).
#define N -1
// Both series share one entry list and differ in how far they read it: type 400 shows 0 and 4 in
// the older series, and 0, 4 and 50 in the newer. An older count of 0, as for type 832, leaves
// that series with an empty list even though entries are written. Each type may have one row only,
// since the search stops at the first match.
constexpr ParameterCatalogueRow kRows[] = {
    {400, 2, 3, {0, 4, 50, N, N, N, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {401, 2, 3, {0, 5, 50, N, N, N, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {402, 3, 4, {0, 6, 7, 50, N, N, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {403, 2, 3, {0, 4, 50, N, N, N, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {404, 2, 3, {0, 7, 50, N, N, N, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {405, 3, 4, {0, 40, 39, 50, N, N, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {406, 3, 4, {0, 40, 39, 50, N, N, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {407, 2, 3, {10, 11, 50, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {408, 4, 5, {0, 5, 12, 13, 50, N, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {409, 5, 6, {0, 41, 14, 12, 13, 50, N, N, N, N, N, N}, 1, {0, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {410, 9, 9, {15, 42, 43, 44, 45, 46, 47, 48, 49, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {411, 2, 2, {35, 36, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {412, 5, 5, {75, 76, 77, 78, 79, N, N, N, N, N, N, N}, 2, {78, 79, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {413, 4, 4, {80, 81, 82, 83, N, N, N, N, N, N, N, N}, 3, {81, 82, 83, N, N, N, N, N}, 3, {81, 82, 83, N, N}},
    {800, 3, 4, {16, 17, 18, 64, N, N, N, N, N, N, N, N}, 1, {16, N, N, N, N, N, N, N}, 1, {16, N, N, N, N}},
    {801, 3, 6, {19, 20, 21, 65, 66, 67, N, N, N, N, N, N}, 4, {20, 21, 66, 67, N, N, N, N}, 2, {20, 21, N, N, N}},
    {802, 4, 4, {22, 37, 38, 23, N, N, N, N, N, N, N, N}, 1, {22, N, N, N, N, N, N, N}, 1, {22, N, N, N, N}},
    {803, 7, 7, {24, 25, 26, 27, 28, 29, 30, N, N, N, N, N}, 3, {28, 29, 30, N, N, N, N, N}, 3, {28, 29, 30, N, N}},
    {804, 5, 5, {24, 25, 26, 27, 28, N, N, N, N, N, N, N}, 1, {28, N, N, N, N, N, N, N}, 1, {28, N, N, N, N}},
    {805, 3, 3, {26, 27, 28, N, N, N, N, N, N, N, N, N}, 1, {28, N, N, N, N, N, N, N}, 1, {28, N, N, N, N}},
    {806, 5, 6, {31, 26, 27, 32, 28, 68, 69, N, N, N, N, N}, 2, {32, 28, N, N, N, N, N, N}, 2, {32, 28, N, N, N}},
    {807, 6, 6, {24, 31, 26, 27, 28, 25, N, N, N, N, N, N}, 2, {28, 25, N, N, N, N, N, N}, 2, {28, 25, N, N, N}},
    {810, 4, 4, {34, 1, 2, 3, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {815, 5, 5, {70, 71, 72, 73, 74, N, N, N, N, N, N, N}, 1, {70, N, N, N, N, N, N, N}, 1, {70, N, N, N, N}},
    {816, 5, 5, {70, 84, 85, 86, 87, N, N, N, N, N, N, N}, 1, {70, N, N, N, N, N, N, N}, 1, {70, N, N, N, N}},
    {820, 3, 3, {88, 89, 98, N, N, N, N, N, N, N, N, N}, 2, {89, 98, N, N, N, N, N, N}, 2, {89, 98, N, N, N}},
    {822, 4, 4, {91, 92, 93, 94, N, N, N, N, N, N, N, N}, 2, {93, 94, N, N, N, N, N, N}, 2, {93, 94, N, N, N}},
    {821, 5, 5, {95, 89, 96, 97, 98, N, N, N, N, N, N, N}, 4, {89, 96, 97, 98, N, N, N, N}, 3, {89, 96, 97, N, N}},
    {823, 3, 3, {99, 100, 101, N, N, N, N, N, N, N, N, N}, 2, {100, 101, N, N, N, N, N, N}, 2, {100, 101, N, N, N}},
    {817, 8, 8, {26, 27, 102, 103, 104, 105, 106, 107, N, N, N, N}, 1, {102, N, N, N, N, N, N, N}, 1, {102, N, N, N, N}},
    {818, 10, 10, {26, 27, 108, 109, 110, 111, 112, 113, 114, 115, N, N}, 2, {114, 115, N, N, N, N, N, N}, 2, {114, 115, N, N, N}},
    {819, 4, 4, {116, 26, 27, 117, N, N, N, N, N, N, N, N}, 1, {117, N, N, N, N, N, N, N}, 1, {117, N, N, N, N}},
    {832, 0, 2, {89, 114, N, N, N, N, N, N, N, N, N, N}, 1, {114, N, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {833, 0, 2, {89, 114, N, N, N, N, N, N, N, N, N, N}, 1, {114, N, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {834, 0, 3, {89, 118, 114, N, N, N, N, N, N, N, N, N}, 2, {118, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {835, 0, 3, {89, 118, 114, N, N, N, N, N, N, N, N, N}, 2, {118, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {836, 0, 3, {89, 119, 114, N, N, N, N, N, N, N, N, N}, 2, {119, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {837, 0, 3, {89, 119, 114, N, N, N, N, N, N, N, N, N}, 2, {119, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {838, 0, 3, {89, 120, 114, N, N, N, N, N, N, N, N, N}, 2, {120, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {839, 0, 3, {89, 120, 114, N, N, N, N, N, N, N, N, N}, 2, {120, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {840, 0, 2, {89, 114, N, N, N, N, N, N, N, N, N, N}, 1, {114, N, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {841, 0, 3, {89, 120, 114, N, N, N, N, N, N, N, N, N}, 2, {120, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {842, 0, 3, {89, 120, 114, N, N, N, N, N, N, N, N, N}, 2, {120, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {843, 0, 3, {89, 120, 114, N, N, N, N, N, N, N, N, N}, 2, {120, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {844, 0, 3, {95, 121, 114, N, N, N, N, N, N, N, N, N}, 3, {95, 121, 114, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {845, 0, 4, {89, 90, 95, 114, N, N, N, N, N, N, N, N}, 2, {95, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {846, 0, 2, {122, 114, N, N, N, N, N, N, N, N, N, N}, 2, {122, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {848, 0, 5, {144, 140, 130, 141, 142, N, N, N, N, N, N, N}, 5, {144, 140, 141, 142, 125, N, N, N}, 0, {N, N, N, N, N}},
    {849, 0, 1, {126, N, N, N, N, N, N, N, N, N, N, N}, 1, {126, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {850, 0, 2, {126, 127, N, N, N, N, N, N, N, N, N, N}, 2, {126, 127, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {851, 0, 1, {138, N, N, N, N, N, N, N, N, N, N, N}, 1, {138, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {852, 0, 2, {138, 143, N, N, N, N, N, N, N, N, N, N}, 2, {138, 143, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {853, 0, 1, {114, N, N, N, N, N, N, N, N, N, N, N}, 1, {114, N, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {854, 0, 1, {124, N, N, N, N, N, N, N, N, N, N, N}, 1, {124, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {855, 0, 1, {128, N, N, N, N, N, N, N, N, N, N, N}, 1, {128, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {856, 0, 1, {129, N, N, N, N, N, N, N, N, N, N, N}, 1, {129, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {860, 0, 1, {89, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {861, 0, 1, {89, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {862, 0, 3, {89, 122, 114, N, N, N, N, N, N, N, N, N}, 2, {122, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {863, 0, 3, {89, 122, 114, N, N, N, N, N, N, N, N, N}, 2, {122, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {864, 0, 4, {89, 122, 123, 114, N, N, N, N, N, N, N, N}, 3, {122, 123, 114, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {865, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {866, 0, 2, {89, 114, N, N, N, N, N, N, N, N, N, N}, 1, {114, N, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {867, 0, 3, {89, 90, 114, N, N, N, N, N, N, N, N, N}, 1, {114, N, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {868, 0, 3, {89, 90, 114, N, N, N, N, N, N, N, N, N}, 1, {114, N, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {869, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {870, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {871, 0, 3, {89, 122, 114, N, N, N, N, N, N, N, N, N}, 2, {122, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {872, 0, 3, {89, 122, 114, N, N, N, N, N, N, N, N, N}, 2, {122, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {873, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {874, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {875, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {876, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {877, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {878, 0, 3, {89, 123, 114, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {879, 0, 2, {123, 114, N, N, N, N, N, N, N, N, N, N}, 2, {123, 114, N, N, N, N, N, N}, 1, {114, N, N, N, N}},
    {608, 0, 1, {131, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {600, 0, 1, {132, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {605, 0, 1, {133, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {607, 0, 1, {134, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {611, 0, 1, {135, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {602, 0, 1, {136, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
    {610, 0, 1, {137, N, N, N, N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N, N, N, N}, 0, {N, N, N, N, N}},
};
#undef N

// These three sizes repeat the array lengths written as plain numbers in ParameterCatalogueRow. At
// takes its bounds from them, so a change to an array there has to be made here too.
constexpr int kEntries = 12;
constexpr int kValues = 8;
constexpr int kGraphics = 5;

// Reads position nPos of a list that begins at p, with nCount numbers in use and room for nSize.
// The bare pointer carries no length, so the caller passes the room left from p on: 12 for a whole
// entry list, 11 when it starts one entry in.
int At(const int* p, int nCount, int nSize, int nPos) {
  // The count hides padding and entries meant for the other series; the size keeps the read inside
  // the array even if a row's count were set too high. With a count of 0, every position ends
  // here.
  if (nPos < 0 || nPos >= nCount || nPos >= nSize) return -1;
  return p[nPos];
}

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const ParameterCatalogueRow* FindCatalogueRow(int nType) {
  // A plain scan, as the rows are not in order of type: 822 stands before 821, and the 600 numbers
  // follow 879. The loop variable must stay a reference, because the address returned has to be
  // that of the table's row and not of a loop copy.
  for (const ParameterCatalogueRow& r : kRows)
    if (r.nType == nType) return &r;
  // A type without a row, such as 847, ends here; the lookups below turn the null into -1.
  return nullptr;
}

// Position 2 of type 400 gives 50 in the newer series but -1 in the older one, whose count is 2.
int GetMessageTextEntry(int nType, BOOL bNewer, int nPos) {
  const ParameterCatalogueRow* r = FindCatalogueRow(nType);
  if (!r) return -1;
  // Type 806 keeps both series in one list of seven: 31, 26, 27, 32, 28, 68, 69. The older series
  // reads the first five; the newer one skips 31 and reads the six from 26 to 69. Position 0 is
  // therefore 31 or 26, depending on the series.
  const int nFirst = bNewer && nType == 806 ? 1 : 0;
  // The room shrinks along with the shifted start, so position 11 of a list that begins one entry
  // in is refused instead of being read past the array.
  return At(r->anEntries + nFirst, bNewer ? r->nNewerCount : r->nOlderCount, kEntries - nFirst, nPos);
}

// Positions depend on the series: parameter 27 of type 806 is at position 2 in the older list and
// at 1 in the newer, where 31 is not found at all.
int FindMessageTextEntry(int nType, BOOL bNewer, int nParamId) {
  for (int p = 0; p < kEntries; ++p) {
    const int e = GetMessageTextEntry(nType, bNewer, p);
    // A negative entry means the end of the list or an unknown type. Testing it before the
    // comparison keeps a search for -1 from matching the end marker.
    if (e < 0) return -1;
    if (e == nParamId) return p;
  }
  // Reached only if all twelve positions hold numbers and none matches; the longest list in the
  // table has ten.
  return -1;
}

// Reads the first entry without looking at a count or a series: type 832 gives 89 although its
// older list is empty, and type 806 gives 31 although its newer list starts at 26.
int GetFirstMessageTextEntry(int nType) {
  const ParameterCatalogueRow* r = FindCatalogueRow(nType);
  return r ? r->anEntries[0] : -1;
}

// The value list is the same for both series and need not be part of the message-text list: type
// 848 has 125 at position 4 here, but not among its entries.
int GetValueEntry(int nType, int nPos) {
  const ParameterCatalogueRow* r = FindCatalogueRow(nType);
  return r ? At(r->anValues, r->nValueCount, kValues, nPos) : -1;
}

// Positions are not interchangeable with those of the value list, which can be longer: at position
// 2, type 801 has value 66 but no graphic, so this gives -1.
int GetGraphicEntry(int nType, int nPos) {
  const ParameterCatalogueRow* r = FindCatalogueRow(nType);
  return r ? At(r->anGraphics, r->nGraphicCount, kGraphics, nPos) : -1;
}
