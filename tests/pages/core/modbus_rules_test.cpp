// The Modbus read and write page's rules: commands and function codes, the
// areas and their addresses, the count per command, the data words a
// request carries and the coils of the coil state dialog.
#include <gtest/gtest.h>

#include "pages/core/ModbusRules.h"
#include "support/table/Rows.h"

using namespace pagerules;

// A command is an index from 0 to 3 whose meaning depends on the type: command 0 is function 1 for
// 813 and function 5 for 814.
TEST(ModbusRules, CommandsFunctionCodesKindsAndCounts) {
  struct Case {
    int type, command;
    BYTE function;
    bool bit;
    int countMax;
  } cases[] = {{813, 0, 1, true, 128},  {813, 1, 2, true, 128},  {813, 2, 3, false, 32}, {813, 3, 4, false, 32},
               {814, 0, 5, true, 1},    {814, 1, 6, false, 1},   {814, 2, 15, true, 32}, {814, 3, 16, false, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(ModbusFunctionOf(c.type, c.command), c.function) << c.type << " " << c.command;
    // The way back needs no type, since the eight function codes differ from one another; 1 and 5
    // both lead to command 0.
    EXPECT_EQ(ModbusCommandOf(c.function), c.command) << c.type << " " << c.command;
    EXPECT_EQ(!!IsModbusBitCommand(c.type, c.command), c.bit) << c.type << " " << c.command;
    EXPECT_EQ(ModbusCountMax(c.type, c.command), c.countMax) << c.type << " " << c.command;
    // A typed count is held to 1..max; the single writes always carry one value.
    EXPECT_EQ(ClampModbusCount(c.type, c.command, 200), c.countMax);
    // Zero and negative counts rise to 1, so a request carries at least one value.
    EXPECT_EQ(ClampModbusCount(c.type, c.command, 0), 1);
    EXPECT_EQ(ClampModbusCount(c.type, c.command, -5), 1);
  }
  EXPECT_EQ(ModbusCommandOf(0), -1);
  EXPECT_EQ(ModbusCommandOf(7), -1);
  EXPECT_EQ(CString(ModbusCommandText(814, 2)), CString(u"15 Write Multiple Coils"));
  EXPECT_EQ(CString(ModbusCommandText(813, 3)), CString(u"04 Read Input Registers(3x)"));
}

TEST(ModbusRules, AreasOfEachKindWithTheirBasesAndBounds) {
  struct Case {
    int type, command, count;
    const char16_t* names[3];
    int bases[3];
    int bounds[3];
  } cases[] = {{813, 0, 2, {u"M", u"Q"}, {384, 256}, {511, 127}},
               {814, 2, 3, {u"M", u"Q", u"I"}, {384, 256, 0}, {511, 127, 255}},
               {813, 2, 2, {u"AM", u"AQ"}, {596, 564}, {511, 31}},
               {814, 1, 3, {u"AM", u"AQ", u"AI"}, {596, 564, 500}, {511, 31, 63}}};
  ForEachRow(cases, [&](const Case& c) {
    int n = 0;
    const ModbusArea* a = ModbusAreas(c.type, c.command, &n);
    // Checked first because the loop indexes the three-element arrays by n, and rows with two
    // areas have a null third name.
    ASSERT_EQ(n, c.count) << c.type << " " << c.command;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(CString(a[i].pszName), CString(c.names[i]));
      EXPECT_EQ(a[i].nBase, c.bases[i]);
      EXPECT_EQ(ModbusDataAddressBound(c.type, c.command, i), c.bounds[i]);
    }
    EXPECT_EQ(ModbusDataAddressBound(c.type, c.command, -1), 1) << "no area chosen";
    EXPECT_EQ(ModbusDataAddressBound(c.type, c.command, n), 1);
  });
}

// Auto requests send the area's base plus the data address in the first word: AQ at 564 plus 7
// gives 571. Manual coil writes fill the first word with 16 coils and the second with the rest, so
// a count of 20 keeps 4 bits there and FFFF becomes 000F.
TEST(ModbusRules, DataWordsOfAutoAndManualRequests) {
  struct Case {
    int type, command, writeMode, area, dataAddr, count;
    const char16_t *hex1, *hex2;
    WORD data1, data2;
  } cases[] = {
      // Auto: the local device address.
      {813, 2, 0, 1, 7, 1, u"0", u"0", 571, 0},
      {813, 0, 0, 0, 10, 8, u"FFFF", u"FFFF", 394, 0},
      {814, 2, 0, 2, 255, 8, u"0", u"0", 255, 0},
      {814, 3, 0, 2, 63, 2, u"0", u"0", 563, 0},
      // Manual coil writes keep the count's bits.
      {814, 2, 1, 0, 0, 20, u"FFFF", u"FFFF", 0xFFFF, 0x000F},
      {814, 2, 1, 0, 0, 5, u"FF", u"FFFF", 0x001F, 0},
      {814, 2, 1, 0, 0, 16, u"ABCD", u"FFFF", 0xABCD, 0},
      {814, 2, 1, 0, 0, 32, u"1", u"8000", 0x0001, 0x8000},
      {814, 0, 1, 0, 0, 1, u"3", u"0", 0x0001, 0},
      // Registers: the first value; the second only for two registers.
      {814, 1, 1, 0, 0, 1, u"beef", u"1234", 0xBEEF, 0},
      {814, 3, 1, 0, 0, 1, u"12", u"34", 0x12, 0},
      {814, 3, 1, 0, 0, 2, u"12", u"34", 0x12, 0x34},
  };
  for (const Case& c : cases) {
    ModbusRequestData r;
    r.nType = c.type;
    r.nCommand = c.command;
    r.nFunction = ModbusFunctionOf(c.type, c.command);
    r.nWriteMode = c.writeMode;
    r.nArea = c.area;
    r.nDataAddr = c.dataAddr;
    r.nCount = c.count;
    r.strData1 = c.hex1;
    r.strData2 = c.hex2;
    // Starting from 1 shows that an expected zero was really written by the call and not left
    // over.
    WORD w1 = 1, w2 = 1;
    ComputeModbusDataWords(r, &w1, &w2);
    EXPECT_EQ(w1, c.data1) << c.type << " " << c.command << " count " << c.count;
    EXPECT_EQ(w2, c.data2) << c.type << " " << c.command << " count " << c.count;
  }
}

TEST(ModbusRules, CoilsSettableByCommandAndCountAndTheirWords) {
  // Single coil: coil 0 only; otherwise the coils below the count.
  EXPECT_TRUE(IsCoilSettable(0, 1, 0));
  EXPECT_FALSE(IsCoilSettable(0, 1, 1));
  // The single-coil command ignores the count: even with 32, coil 5 stays closed.
  EXPECT_FALSE(IsCoilSettable(0, 32, 5));
  EXPECT_TRUE(IsCoilSettable(2, 20, 19));
  EXPECT_FALSE(IsCoilSettable(2, 20, 20));
  EXPECT_FALSE(IsCoilSettable(2, 20, 31));

  BOOL coils[32] = {};
  for (int n : {0, 3, 15, 16, 19, 25}) coils[n] = TRUE;
  CString s1, s2;
  // Coils 0, 3 and 15 give 0x0001 + 0x0008 + 0x8000 = 8009. Coils 16 and 19 become bits 0 and 3 of
  // the second word, hence 9, with no leading zeros.
  CoilTexts(coils, 20, &s1, &s2);
  EXPECT_EQ(s1, CString(u"8009"));
  EXPECT_EQ(s2, CString(u"9")) << "coil 25 lies beyond the count";
  // A count of 1 leaves coil 0 alone, and the unused second word reads 0 rather than an empty
  // text.
  CoilTexts(coils, 1, &s1, &s2);
  EXPECT_EQ(s1, CString(u"1"));
  EXPECT_EQ(s2, CString(u"0"));
}
