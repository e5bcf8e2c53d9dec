// Section table, J size rule, code maps, checksums and wire order.
#include <gtest/gtest.h>

#include <vector>

#include "image/ImageChecksum.h"
#include "image/ImageCodes.h"
#include "image/ImageCursor.h"
#include "image/ImageLayout.h"
#include "support/table/Rows.h"

// Pins the fixed facts the device image is built from: where each section lies, how large program
// memory is sent, which words stand for elements and characters, and how checksums and byte order
// are computed. Expected values are written out by hand, so a changed table fails here instead of
// moving both sides of an encode and decode together. Tests that look up element or character
// codes call BuildOperandCodeMaps first, so each can run alone. Output arguments start with odd
// values, which shows whether a failed lookup left them untouched.
TEST(ImageLayout, SectionTableRowsAndPlaces) {
  struct Row { const char* name; int buffer, offset, size; };
  const Row rows[] = {
      {"LC", 0, 0x0000, 1024}, {"A", 0, 0x0400, 512},  {"B", 0, 0x0600, 2048}, {"C", 0, 0x0E00, 2048},
      {"E", 0, 0x1600, 256},   {"F", 0, 0x1700, 1024}, {"G1", 0, 0x1B00, 64},  {"G2", 0, 0x1B40, 1024},
      {"H", 0, 0x1F40, 256},   {"PW", 0, 0x2040, 256}, {"PS", 0, 0x2140, 2},   {"K", 0, 0x2142, 16},
      {"M1", 0, 0x2152, 2},    {"M2", 0, 0x2154, 2},   {"V1", 0, 0x2156, 2},   {"V2", 0, 0x2158, 2},
      {"PR", 0, 0x215A, 2},    {"L", 0, 0x215C, 16},   {"RD", 0, 0x216C, 6},   {"CM", 0, 0x2172, 176},
      {"ID", 0, 0x2222, 16},   {"HT", 0, 0x2232, 2},   {"LT", 0, 0x2234, 2},   {"KV", 0, 0x2236, 2},
      {"QT", 0, 0x2238, 32},   {"FV", 0, 0x2258, 64},  {"RV", 0, 0x2298, 616}, {"DL", 0, 0x2500, 768},
      {"J", 1, 0x0000, 24576},
  };
  // Stops the test before the loop indexes ImageSectionTable with a count that no longer matches
  // the rows.
  ASSERT_EQ(IMAGE_SECTION_COUNT, 29);
  for (int i = 0; i < 29; ++i) {
    SCOPED_TRACE(rows[i].name);
    const ImageSection* s = FindImageSection(rows[i].name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, &ImageSectionTable[i]);  // table order
    EXPECT_EQ(s->nBuffer, rows[i].buffer);
    EXPECT_EQ(s->wOffset, rows[i].offset);
    EXPECT_EQ(s->wSize, rows[i].size);
  }
  // DL is the last section of buffer 0: 0x2500 + 768 = 0x2800, or 10240 bytes. Section J starts
  // again at 0 in buffer 1.
  EXPECT_EQ(FindImageSection("DL")->wOffset + FindImageSection("DL")->wSize, IMAGE_SECTIONS_SIZE);
  EXPECT_EQ(FindImageSection("X"), nullptr);
  // The whole name must match; a known name with more after it finds nothing.
  EXPECT_EQ(FindImageSection("LCX"), nullptr);
  EXPECT_EQ(FindImageSection(nullptr), nullptr);
}

// The size is the next multiple of 128 strictly above the bytes used, so 127 gives 128 but 128
// already gives 256. It is capped at 24576: 24500 rounds up to exactly that, and larger counts
// stay there.
TEST(ImageLayout, ProgramSizeRule) {
  const int cases[][2] = {{0, 128}, {1, 128}, {100, 128}, {127, 128}, {128, 256}, {129, 256},
                          {24500, 24576}, {24575, 24576}, {24576, 24576}, {30000, 24576}};
  for (const auto& c : cases) EXPECT_EQ(ProgramSizeForMemory(c[0]), c[1]) << c[0];
}

TEST(ImageCodes, ElementIndexCodes) {
  BuildOperandCodeMaps();
  struct Case { int type, index; WORD code; };
  // The low byte tells the kind and the high byte the index. For types 607 and 610 an index past
  // 255 adds 1 to the low byte and starts the high byte again: 300 - 256 = 44 = 0x2C, hence
  // 0x2C61. Type 606 gives 0xFFFF in place of such a pair.
  const Case cases[] = {
      {600, 0, 0x0000},   {600, 255, 0xFF00}, {601, 3, 0x0310},   {602, 63, 0x3F20}, {605, 2, 0x0250},
      {607, 9, 0x0960},   {607, 255, 0xFF60}, {607, 256, 0x0061}, {607, 300, 0x2C61}, {606, 5, 0xFFFF},
      {608, 63, 0x3F80},  {609, 31, 0x1F90},  {610, 300, 0x2CA1}, {611, 4, 0x04B0},
  };
  for (const Case& c : cases) {
    WORD w = 0x1234;
    EXPECT_TRUE(LookupElementIndexCode(c.type, c.index, &w)) << c.type << " " << c.index;
    EXPECT_EQ(w, c.code) << c.type << " " << c.index;
  }
  // Indexes beyond a kind's map have no entry.
  for (const Case& c : std::vector<Case>{{600, 256, 0}, {605, 128, 0}, {609, 32, 0}, {611, 5, 0}, {607, -1, 0}}) {
    WORD w = 0x1234;
    EXPECT_FALSE(LookupElementIndexCode(c.type, c.index, &w)) << c.type << " " << c.index;
    EXPECT_EQ(w, 0x1234);
  }
}

TEST(ImageCodes, FunctionCodeWordsAndTheirInverse) {
  BuildOperandCodeMaps();
  struct Case { int type; WORD word; };
  // For function blocks the high byte is the code and the low byte holds flags, here 0x00, 0x40 or
  // 0xC0.
  const Case cases[] = {
      {300, 0x0100}, {301, 0x0700}, {307, 0x0300}, {400, 0x2140}, {409, 0x3240}, {413, 0x4840},
      {801, 0x29C0}, {808, 0x2500}, {809, 0x2300}, {811, 0x3740}, {812, 0x3800}, {813, 0x3B00},
      {814, 0x3C00}, {818, 0x43C0}, {820, 0x4700}, {823, 0x3D40}, {824, 0x6440}, {827, 0x6740},
      {830, 0x0B40}, {846, 0x1B40}, {847, 0x5A40}, {848, 0x5C40}, {852, 0x6040}, {853, 0x5240},
      {854, 0x5340}, {855, 0x6140}, {856, 0x6240}, {860, 0x1D40}, {863, 0x2040}, {864, 0x4940},
      {872, 0x5140}, {873, 0x5440}, {878, 0x5940}, {879, 0x5B40},
      {600, 0x0000}, {603, 0x0030}, {604, 0x0040}, {606, 0xFFFF}, {610, 0x00A0}, {611, 0x00B0},
  };
  ForEachRow(cases, [&](const Case& c) {
    WORD w = 0;
    ASSERT_TRUE(LookupElementCode(c.type, &w)) << c.type;
    EXPECT_EQ(w, c.word) << c.type;
    // Types from 600 to 799 are operands, whose words carry a kind and not a function code, so
    // only the others are looked up in reverse.
    if (c.type < 600 || c.type >= 800) {
      int t = 0;
      EXPECT_TRUE(LookupFunctionCodeType(c.word, &t));
      EXPECT_EQ(t, c.type);
    }
  });
  // 857 lies in the gap between 856 and 860, and 612 is just past the last operand type.
  WORD w = 0x5555;
  EXPECT_FALSE(LookupElementCode(857, &w));
  EXPECT_FALSE(LookupElementCode(612, &w));
  EXPECT_EQ(w, 0x5555);
  // Codes 9, 10, 28, 38, 63 and 99 belong to no type.
  for (int code : {9, 10, 28, 38, 63, 99}) {
    // An unused code must be refused whatever flags come with it: code 9 is tried as 0x0900,
    // 0x0940 and 0x09C0.
    for (int flags : {0x00, 0x40, 0xC0}) {
      int t = 0;
      EXPECT_FALSE(LookupFunctionCodeType(static_cast<WORD>(code << 8 | flags), &t)) << code;
    }
  }
}

TEST(ImageCodes, OperandKindAndBaseByType) {
  struct Row { int nType; BOOL bFound; int nKind, nBase; };
  // The base is the block number of index 0: B3 is 9000 + 3 = 9003. All function blocks share kind
  // 7 and base 9000. Type 606 has no kind here although it has an element code.
  const Row rows[] = {
      {600, TRUE, 0, 100},    {601, TRUE, 1, 1280},   {605, TRUE, 5, 600},   {607, TRUE, 6, 1316},
      {610, TRUE, 10, 4288},  {611, TRUE, 11, 1300},  {300, TRUE, 7, 9000},  {413, TRUE, 7, 9000},
      {879, TRUE, 7, 9000},   {606, FALSE, 0, 0},     {612, FALSE, 0, 0},    {828, FALSE, 0, 0},
      {0, FALSE, 0, 0},       {-1, FALSE, 0, 0},      {999, FALSE, 0, 0},    {1000, FALSE, 0, 0},
      {70000, FALSE, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nType);
    int nKind = -7;
    int nBase = -7;
    EXPECT_EQ(GetOperandKind(r.nType, &nKind, &nBase), r.bFound);
    if (r.bFound) {
      EXPECT_EQ(nKind, r.nKind);
      EXPECT_EQ(nBase, r.nBase);
    } else {
      EXPECT_EQ(nKind, -7);  // untouched
      EXPECT_EQ(nBase, -7);
    }
  }
}

// A record cursor never writes past its area: a word with one byte of room
// writes its low byte only and marks the cursor.
TEST(ImageCursor, WritesStopAtTheEndOfTheArea) {
  std::vector<BYTE> area(8, 0xFF);
  // The cursor may use five of the eight bytes; the last three keep their fill and would show a
  // write past the limit.
  CRecordCursor c(area.data(), 5);
  c.Word(0x1234);
  c.Word(0xABCD);
  EXPECT_FALSE(c.Overflowed());
  // The fifth byte takes 0x78, and 0x56 is dropped.
  c.Word(0x5678);
  EXPECT_TRUE(c.Overflowed());
  EXPECT_EQ(area, (std::vector<BYTE>{0x34, 0x12, 0xCD, 0xAB, 0x78, 0xFF, 0xFF, 0xFF}));
  // Once the area is full, later writes change nothing.
  c.Word(0x9999);
  c.DWord(0x11223344);
  EXPECT_EQ(area, (std::vector<BYTE>{0x34, 0x12, 0xCD, 0xAB, 0x78, 0xFF, 0xFF, 0xFF}));

  // Skipped bytes count against the limit: three skipped of four leave room for one byte. The 0x78
  // after it, left by the first cursor, must survive.
  CRecordCursor s(area.data(), 4);
  s.Skip(3);
  s.Word(0x4242);
  EXPECT_TRUE(s.Overflowed());
  EXPECT_EQ(area[3], 0x42);
  EXPECT_EQ(area[4], 0x78);
}

TEST(ImageCodes, DeviceCharacterMap) {
  BuildOperandCodeMaps();
  // Digits and letters keep their ASCII codes, while the space and punctuation have codes of their
  // own, so both directions are checked.
  const std::pair<char16_t, int> cases[] = {{u'0', 48}, {u'Z', 90}, {u'a', 97}, {u'z', 122}, {u' ', 91},
                                            {u'.', 92}, {u'(', 95}, {u'"', 155}, {u'\'', 156}, {u'`', 158},
                                            {u',', 157}, {u'~', 143}, {u'[', 153}, {u'}', 152}};
  for (const auto& [ch, code] : cases) {
    EXPECT_EQ(DeviceCharCode(ch), code) << static_cast<int>(ch);
    EXPECT_EQ(DeviceCharFromCode(static_cast<BYTE>(code)), static_cast<BYTE>(ch));
  }
  // 0 means that a character has no code, so no printable ASCII character may give it.
  for (char16_t ch = 32; ch <= 126; ++ch) EXPECT_NE(DeviceCharCode(ch), 0) << static_cast<int>(ch);
  EXPECT_EQ(DeviceCharCode(u'\t'), 0);
  EXPECT_EQ(DeviceCharCode(0x0141), DeviceCharCode(u'A'));  // keyed on the low byte
}

// The bytes a shorter J leaves out count as 0xFF up to 24576. The sum is then always 2304 + 6144 =
// 8448 words of 0xFFFFFFFF, each worth -1, and -8448 is 0xFFFFDF00.
TEST(ImageChecksum, AllFillImageSumsTheSameWhateverJ) {
  std::vector<BYTE> part1(IMAGE_SECTIONS_SIZE, 0xFF);
  for (int j : {128, 4096, 24576}) {
    std::vector<BYTE> part2(j, 0xFF);
    EXPECT_EQ(ComputeProgramChecksum(part1.data(), part2.data(), j), 0xFFFFDF00u) << j;
  }
}

TEST(ImageChecksum, SumsLittleEndianWordsFromByte1024) {
  std::vector<BYTE> part1(IMAGE_SECTIONS_SIZE, 0x00);
  std::vector<BYTE> part2(128, 0x00);
  part1[0] = 0x77;                // LC header: not summed
  part1[1016] = 0x55;             // the checksum field itself: not summed
  part1[1024] = 0x01;             // word 0x00000001
  part1[10236 + 3] = 0x80;        // last word 0x80000000
  part2[4] = 0x02;
  part2[5] = 0x01;                // 0x00000102
  // (24576 - 128) / 4 = 6112 words of 0xFFFFFFFF
  const DWORD expected = 1u + 0x80000000u + 0x102u - 6112u;
  EXPECT_EQ(ComputeProgramChecksum(part1.data(), part2.data(), 128), expected);

  // A message is summed from its first byte, with no header left out.
  const BYTE msg[8] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(ComputeMessageChecksum(msg, 8), 0x04030201u + 0xFFFFFFFFu);
}

TEST(ImageChecksum, WireOrderExchangesEveryPair) {
  const BYTE image[6] = {0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0};
  BYTE wire[6] = {};
  CopyToWireOrder(image, wire, 6);
  const BYTE expected[6] = {0x02, 0x01, 0x04, 0x03, 0xB0, 0xA0};
  EXPECT_EQ(0, memcmp(wire, expected, 6));
  // Source and destination may be the same buffer, so both bytes of a pair must be read before
  // either is written; otherwise 11 22 would become 22 22.
  BYTE inPlace[4] = {0x11, 0x22, 0x33, 0x44};
  CopyToWireOrder(inPlace, inPlace, 4);
  const BYTE swapped[4] = {0x22, 0x11, 0x44, 0x33};
  EXPECT_EQ(0, memcmp(inPlace, swapped, 4));
}
