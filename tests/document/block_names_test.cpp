/*
 * Checks the texts that name blocks and parameters: references such as B12, type titles, parameter
 * names and the lines of the block lists. The reference cases format loose blocks against a
 * document, which supplies the programming language, the series and, in a ladder, the coils that
 * contacts refer to. Titles and parameter names live in global tables that outlast a test, so the
 * title test empties its table before each language and refills it at the end. The list tests fill
 * the section titles first, then collect what the document would add to a control.
 */
#include <gtest/gtest.h>

#include "DocTestUtil.h"

using doctest::TestDoc;

namespace {

struct RefCase {
  int type;
  int id;
  // In the function diagram cases this is mostly the offset within the type's number range; in the
  // ladder cases it is the full number of the operand.
  int link;
  const char16_t* want;
};

// The block is never added to the document, so its number may repeat one already there. A failure
// prints type, number and link, because all cases share one expectation line.
void ExpectReferences(TestDoc& t, std::initializer_list<RefCase> cases) {
  for (const RefCase& c : cases) {
    std::unique_ptr<CBlockObj> b(doctest::NewBlock(c.type));
    b->m_nId = c.id;
    b->m_nLinkId = c.link;
    EXPECT_EQ(t.doc.FormatBlockReference(b.get()), c.want) << c.type << " " << c.id << " " << c.link;
  }
}

}  // namespace

TEST(FormatBlockReference, FunctionDiagramBlocks) {
  TestDoc t;
  // Link 33 is 32 + 1 and gives I101, 18 is 16 + 2 and gives Q102, and 35 is 2 * 16 + 3 and gives
  // S2.3. High and Low ignore both number and link.
  ExpectReferences(t, {
                          {BLOCK_TYPE_AND, 9000, 0, u"B0"},
                          {BLOCK_TYPE_DPR, 9012, 0, u"B12"},
                          {BLOCK_TYPE_DATALOG, 8950, 0, u"L0"},
                          {BLOCK_TYPE_IN, 100, 0, u"I000"},
                          {BLOCK_TYPE_IN, 133, 33, u"I101"},
                          {BLOCK_TYPE_OUT, 618, 18, u"Q102"},
                          {BLOCK_TYPE_ANALOGIN, 4009, 9, u"AI101"},
                          {BLOCK_TYPE_ANALOGOUT, 4235, 5, u"AQ101"},
                          {BLOCK_TYPE_SHIFT, 1035, 35, u"S2.3"},
                          {BLOCK_TYPE_HIGH, 2905, 5, u"High"},
                          {BLOCK_TYPE_HIGH, 9003, 5, u"High"},
                          {BLOCK_TYPE_LOW, 1870, 0, u"Low"},
                          {BLOCK_TYPE_OPENX, 4807, 7, u"X7"},
                          {BLOCK_TYPE_FLAG, 1320, 4, u"M4"},
                          {BLOCK_TYPE_ANALOGFLAG, 4300, 12, u"AM12"},
                          {BLOCK_TYPE_FKEY, 1302, 2, u"F2"},
                          {BLOCK_TYPE_CURSOR_KEY, 9004, 0, u"C4"},
                          {BLOCK_TYPE_IN, 9001, 3, u"I1"},  // in the function block range
                          {BLOCK_TYPE_AND, 50, 7, u"B7"},   // outside it: the link
                      });
  // The same shift register bit keeps its flat offset in this series: 35 stays S35 instead of
  // splitting into S2.3.
  TestDoc older(LANGUAGE_FBD, 0x1188);
  ExpectReferences(older, {{BLOCK_TYPE_SHIFT, 1035, 35, u"S35"}});
}

TEST(FormatBlockReference, LadderElementsNameTheirOperand) {
  TestDoc t(LANGUAGE_LAD);
  // Contacts linked to 21000 or above are resolved through these blocks: a contact on 21000 finds
  // this coil and takes its operand 1320, hence M4.
  t.Put(BLOCK_TYPE_RELAYCOIL, 21000, 1320);  // drives flag M4
  t.Put(BLOCK_TYPE_RELAYCOIL, 21001, 618);   // drives output Q102
  t.Put(BLOCK_TYPE_AOUTLAD, 22000, 4300);    // drives analog flag AM12
  t.Put(BLOCK_TYPE_AOUTLAD, 22001, 4235);    // drives analog output AQ101
  // A coil is named from its own link, even where its number matches a stored one: 21000 with link
  // 600 gives Q000, not M4. For the missing coil 21005, a make contact falls back to input
  // numbering, 21005 - 100 = 20905.
  ExpectReferences(t, {
                          {BLOCK_TYPE_MAKE, 12000, 132, u"I100"},
                          {BLOCK_TYPE_MAKE, 12000, 100, u"I000"},
                          {BLOCK_TYPE_MAKE, 12000, 1320, u"M4"},
                          {BLOCK_TYPE_BREAK, 15000, 9005, u"B5"},
                          {BLOCK_TYPE_MAKE, 12000, 1302, u"F2"},
                          {BLOCK_TYPE_MAKE, 12000, 2950, u"High"},
                          {BLOCK_TYPE_BREAK, 15000, 1900, u"Low"},
                          {BLOCK_TYPE_MAKE, 12000, 1003, u"S0.3"},
                          {BLOCK_TYPE_MAKE, 12000, 620, u"Q104"},
                          {BLOCK_TYPE_MAKE, 12000, 21000, u"M4"},
                          {BLOCK_TYPE_BREAK, 15000, 21001, u"Q102"},
                          {BLOCK_TYPE_ACONTACT, 18000, 22000, u"AM12"},
                          {BLOCK_TYPE_ACONTACT, 18000, 22001, u"AQ101"},
                          {BLOCK_TYPE_ACONTACT, 18000, 4009, u"AI101"},
                          {BLOCK_TYPE_ACONTACT, 18000, 9002, u"B2"},
                          {BLOCK_TYPE_RELAYCOIL, 21000, 600, u"Q000"},
                          {BLOCK_TYPE_INVOUT, 21000, 1330, u"M14"},
                          {BLOCK_TYPE_RELAYCOIL, 21000, 4805, u"X5"},
                          {BLOCK_TYPE_AOUTLAD, 22000, 4290, u"AM2"},
                          {BLOCK_TYPE_AOUTLAD, 22000, 4231, u"AQ001"},
                          // A coil that no longer exists: the type's own operand.
                          {BLOCK_TYPE_MAKE, 12000, 21005, u"I20905"},
                      });
}

TEST(BlockTypeTitles, EnglishAndChinese) {
  const int saved = g_nUILanguage;
  g_blockTypeTitles.RemoveAll();
  g_nUILanguage = UI_LANGUAGE_ENGLISH;
  CFenraDoc::InitBlockTypeNames();
  EXPECT_EQ(g_blockTypeTitles.GetCount(), 116);
  struct Case {
    int type;
    const char16_t* english;
    const char16_t* chinese;
  };
  // Most Chinese titles begin with a space, which belongs to the expected text. Types 815 and 911
  // keep their English title in both languages.
  const Case cases[] = {
      {300, u"[AND]", u" [AND (与)]"},
      {303, u"[NAND(Edge)]", u" [(沿触发与非)]"},
      {400, u"[On-Delay]", u" [接通延时定时器]"},
      {413, u"[Stopwatch]", u" [秒表]"},
      {600, u"[Input]", u" [数字量输入]"},
      {611, u"[TD Function key]", u" [功能键]"},
      {604, u"[Status 1 (high)]", u" [状态 1 (高电平)]"},
      {610, u"[Analog flag]", u" [模拟量标志(寄存器)]"},
      {802, u"[Threshold Trigger]", u" [频率阈值触发器]"},
      {810, u"[Message texts]", u" [信息文本显示器]"},
      {814, u"[Modbus Write]", u" [Modbus 写]"},
      {700, u"[Make contact]", u" [常开触点]"},
      {701, u"[Break contact]", u" [常闭触点]"},
      {702, u"[Analog contact]", u" [模拟量触点]"},
      {703, u"[Relay coil]", u" [继电器线圈]"},
      {704, u"[Inverted output]", u" [取反输出]"},
      {705, u"[Analog output]", u" [模拟量输出]"},
      {815, u"[Mathematic instruction]", u"[Mathematic instruction]"},
      {911, u"[Data Log]", u"[Data Log]"},
  };
  for (const Case& c : cases) EXPECT_EQ(g_blockTypeTitles[c.type], c.english) << c.type;

  g_blockTypeTitles.RemoveAll();
  g_nUILanguage = UI_LANGUAGE_CHINESE;
  CFenraDoc doc;  // every document fills the titles
  // The language matters only while the table is filled, so it can be restored before the Chinese
  // titles are compared. Restoring it here also keeps it from leaking into later tests.
  g_nUILanguage = saved;
  for (const Case& c : cases) EXPECT_EQ(g_blockTypeTitles[c.type], c.chinese) << c.type;
  // Types 601 and 811 have no Chinese entry at all, which a null pointer shows and an empty title
  // would not.
  EXPECT_EQ(g_blockTypeTitles.PLookup(601), nullptr);
  EXPECT_EQ(g_blockTypeTitles.PLookup(811), nullptr);
  EXPECT_EQ(g_blockTypeTitles.GetCount(), 114);
  CFenraDoc::InitBlockTypeNames();  // back to English for the other tests
}

TEST(ParameterNames, AllEntries) {
  InitParameterNames();
  // The second call must not append: the size stays 145 instead of doubling.
  InitParameterNames();
  // Stops the test on a wrong size, since the checks below index up to 144, the last entry.
  ASSERT_EQ(g_parameterNames.GetSize(), 145);
  EXPECT_EQ(g_parameterNames[0], u"Current Time");
  EXPECT_EQ(g_parameterNames[65], u"MI-hour:miniute");
  EXPECT_EQ(g_parameterNames[130], u"Source");
  // Seven empty entries hold their places, so that Pulse Width stays at index 138.
  for (int i = 131; i <= 137; ++i) EXPECT_EQ(g_parameterNames[i], u"") << i;
  EXPECT_EQ(g_parameterNames[138], u"Pulse Width");
  EXPECT_EQ(g_parameterNames[144], u"Counter");
}

namespace {
// Collects the lines a page's combo or list box would receive.
struct FakeCombo {
  // The one member the fill functions need from a control, which lets this stand in for a window.
  void AddString(const CString& s) { lines.push_back(s); }
  std::vector<CString> lines;
};
}  // namespace

TEST(BlockComboLines, OlderSeriesOffersCountersAndAnalogBlocks) {
  InitBlockSectionTitles();
  TestDoc t(LANGUAGE_FBD, 0x1188);
  for (int type : {BLOCK_TYPE_AND, BLOCK_TYPE_COUNTER, BLOCK_TYPE_ACOMP, BLOCK_TYPE_ATHTRG, BLOCK_TYPE_AAMP,
                   BLOCK_TYPE_AWDOG, BLOCK_TYPE_ABS})
    t.Add(type);
  FakeCombo combo;
  // The first argument is the number of the block to leave out, here B3. Of the others only B1, B2
  // and B4 qualify by type; the gate, B5 and B6 do not.
  t.doc.FillBlockComboBox(9003, &combo);
  ASSERT_EQ(combo.lines.size(), 3u);
  EXPECT_EQ(combo.lines[0], u"B1[Up/Down Counter]");
  EXPECT_EQ(combo.lines[1], u"B2[Analog Comparator]");
  EXPECT_EQ(combo.lines[2], u"B4[Analog Amplifier]");
  // A null control must be tolerated. The cast is needed because a bare nullptr carries no control
  // type.
  t.doc.FillBlockComboBox(-1, static_cast<FakeCombo*>(nullptr));
}

TEST(BlockComboLines, NewerSeriesGoesByCapabilities) {
  InitBlockSectionTitles();
  TestDoc t;
  t.Add(BLOCK_TYPE_AND);
  t.Add(BLOCK_TYPE_ABS);
  // Bit 0x01 puts a block in the value list and 0x08 in the reference list. Neither implies the
  // other: B2 shows up only among the values, B3 only among the references.
  t.Add(BLOCK_TYPE_COUNTER)->m_byCaps = 0x01;
  t.Add(BLOCK_TYPE_LR)->m_byCaps = 0x08;  // no section title
  t.Add(BLOCK_TYPE_IN);
  FakeCombo values, sources;
  t.doc.FillBlockComboBox(-1, &values);
  // Leaving out 9001 drops B1, which the reference combo below does list when given -1, a number
  // no block has.
  t.doc.FillRefBlockListBox(9001, &sources);
  EXPECT_EQ(values.lines, (std::vector<CString>{u"B1[Absolute Value]", u"B2[Up/Down Counter]"}));
  EXPECT_EQ(sources.lines, (std::vector<CString>{u"B3"}));
  FakeCombo combo;
  t.doc.FillRefBlockComboBox(-1, &combo);
  EXPECT_EQ(combo.lines, (std::vector<CString>{u"B1[Absolute Value]", u"B3"}));
}
