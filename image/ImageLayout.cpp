/*
 * Fixed tables for the program image's sections and the data log's item kinds, with lookups by
 * name, number or kind byte, plus the rounding of used memory to a program size.
 */
#include "image/ImageLayout.h"

#include <cstring>

// Within each leading number, every offset is the previous offset plus size (0x0400 + 512 =
// 0x0600), so resizing a section shifts all those after it.
const ImageSection ImageSectionTable[IMAGE_SECTION_COUNT] = {
    {0, "LC", 0x0000, 1024}, {0, "A", 0x0400, 512},   {0, "B", 0x0600, 2048}, {0, "C", 0x0E00, 2048},
    {0, "E", 0x1600, 256},   {0, "F", 0x1700, 1024},  {0, "G1", 0x1B00, 64},  {0, "G2", 0x1B40, 1024},
    {0, "H", 0x1F40, 256},   {0, "PW", 0x2040, 256},  {0, "PS", 0x2140, 2},   {0, "K", 0x2142, 16},
    {0, "M1", 0x2152, 2},    {0, "M2", 0x2154, 2},    {0, "V1", 0x2156, 2},   {0, "V2", 0x2158, 2},
    {0, "PR", 0x215A, 2},    {0, "L", 0x215C, 16},    {0, "RD", 0x216C, 6},   {0, "CM", 0x2172, 176},
    {0, "ID", 0x2222, 16},   {0, "HT", 0x2232, 2},    {0, "LT", 0x2234, 2},   {0, "KV", 0x2236, 2},
    {0, "QT", 0x2238, 32},   {0, "FV", 0x2258, 64},   {0, "RV", 0x2298, 616}, {0, "DL", 0x2500, 768},
    {1, "J", 0x0000, 24576},
};

const ImageSection* FindImageSection(const char* name) {
  if (!name) return nullptr;
  for (const ImageSection& s : ImageSectionTable)
    if (s.szName[0] == name[0] && std::strcmp(s.szName, name) == 0) return &s;
  return nullptr;
}

int ProgramSizeForMemory(int nUsedMemory) {
  if (nUsedMemory <= 0) return IMAGE_PROGRAM_UNIT;
  // An exact multiple still gains a whole unit: two units used give three, before the cap.
  int n = nUsedMemory - nUsedMemory % IMAGE_PROGRAM_UNIT + IMAGE_PROGRAM_UNIT;
  return n > IMAGE_PROGRAM_MAX ? IMAGE_PROGRAM_MAX : n;
}

namespace {
// The inputs first.
constexpr DataLogItemKind kDataLogKinds[] = {
    {0, 100, 256}, {5, 600, 128}, {6, 1316, 512}, {8, 4000, 128}, {9, 4230, 32}, {10, 4288, 512}};
}  // namespace

// Picks the highest base not above nNumber, checking no upper end: 1000 gives base 600, and
// numbers below 100 fall back to the first entry.
const DataLogItemKind& DataLogKindOfNumber(int nNumber) {
  const DataLogItemKind* pKind = &kDataLogKinds[0];
  for (const DataLogItemKind& k : kDataLogKinds)
    if (nNumber >= k.nBase && k.nBase > pKind->nBase) pKind = &k;
  return *pKind;
}

// Null for an unlisted kind, such as 7.
const DataLogItemKind* DataLogKindOfByte(int nKind) {
  for (const DataLogItemKind& k : kDataLogKinds)
    if (k.nKind == nKind) return &k;
  return nullptr;
}
