// The operands of the ladder contacts and coils: the lists each element type
// offers, the text an element's operand is found by, the reading of a chosen
// entry back into an operand, the find-as-you-type and Apply's corrections
// of the simulation settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pages/core/LadderOperandRules.h"

using namespace pagerules;

namespace {

class BracketNames : public LadTypeNames {
 public:
  CString Name(int nType) const override { return CString::Formatted(u"[%d]", nType); }
};

std::vector<CString> Texts(const std::vector<LadOperandEntry>& list) {
  std::vector<CString> texts;
  for (const LadOperandEntry& e : list) texts.push_back(e.strText);
  return texts;
}

bool Has(const std::vector<LadOperandEntry>& list, const char16_t* psz) {
  return std::any_of(list.begin(), list.end(), [&](const LadOperandEntry& e) { return e.strText == CString(psz); });
}

// A program: coil 21000 on flag M12, inverted coil 21001 on Q1.03, an AND
// (9000), an analog amplifier (9001, analog output), analog output element
// 22000 on AQ0.02 and one on AM7, make contact 12000 reading the coil.
std::vector<LadBlockInfo> Program() {
  return {
      {LAD_COIL, 21000, LAD_FLAG_BASE + 12, FALSE, FALSE},
      {LAD_INVCOIL, 21001, LAD_OUTPUT_BASE + 16 + 3, FALSE, FALSE},
      {300, 9000, 0, TRUE, FALSE},
      {805, 9001, 0, TRUE, TRUE},
      {LAD_AOUT, 22000, LAD_AQ_BASE + 2, FALSE, TRUE},
      {LAD_AOUT, 22001, LAD_AFLAG_BASE + 7, FALSE, TRUE},
      {LAD_MAKE, 12000, 21000, FALSE, FALSE},
  };
}

}  // namespace

TEST(LadderOperandRules, ContactListsInputsKeysLevelsBitsThenWrittenOperandsInKeyOrder) {
  const BracketNames names;
  const auto older = BuildLadOperandList(LAD_MAKE, 12001, FALSE, Program(), names);
  const auto newer = BuildLadOperandList(LAD_BREAK, 12001, TRUE, Program(), names);
  const std::vector<CString> olderTexts = Texts(older);
  ASSERT_EQ(older.size(), 128u + 2 + 16 + 3);
  EXPECT_EQ(olderTexts[0], u"I000[600]");
  EXPECT_EQ(olderTexts[15], u"I015[600]");
  EXPECT_EQ(olderTexts[16], u"I100[600]");
  EXPECT_EQ(older[16].nKey, 132);
  EXPECT_EQ(olderTexts[127], u"I715[600]");
  EXPECT_EQ(olderTexts[128], u"High[604]") << "the older generation has no function keys";
  EXPECT_EQ(olderTexts[129], u"Low[603]");
  EXPECT_EQ(olderTexts[130], u"S0.0[602]");
  EXPECT_EQ(olderTexts[145], u"S0.15[602]");
  // What coils write, then the digital function blocks, by key: Q1.03
  // (619), M12 (1328), B0 (9000); the analog amplifier is not offered.
  EXPECT_EQ(olderTexts[146], u"Q103[605]");
  EXPECT_EQ(olderTexts[147], u"M12[607]");
  EXPECT_EQ(olderTexts[148], u"B0[300]");
  ASSERT_EQ(newer.size(), 128u + 5 + 2 + 64 + 3);
  EXPECT_EQ(newer[128].strText, u"F0[611]");
  EXPECT_EQ(newer[132].strText, u"F4[611]");
  EXPECT_EQ(newer[135 + 63].strText, u"S3.15[602]");
  // Without coils the list ends with the function blocks.
  const auto bare = BuildLadOperandList(LAD_MAKE, 12001, FALSE, {{300, 9004, 0, TRUE, FALSE}}, names);
  EXPECT_EQ(bare.back().strText, u"B4[300]");
  EXPECT_FALSE(Has(bare, u"M0[607]"));
}

TEST(LadderOperandRules, AnalogContactListsInputsAnalogOutputElementsAndAnalogBlocks) {
  const auto list = BuildLadOperandList(LAD_ACONTACT, 12001, TRUE, Program(), BracketNames());
  ASSERT_EQ(list.size(), 64u + 3);
  EXPECT_EQ(list[0].strText, u"AI000[608]");
  EXPECT_EQ(list[63].strText, u"AI707[608]");
  EXPECT_EQ(list[64].strText, u"AQ002[609]");
  EXPECT_EQ(list[65].strText, u"AM7[610]");
  EXPECT_EQ(list[66].strText, u"B1[805]");
}

// A contact reads a block's output: a block without one (a WiFi write) is
// not offered, digital or analog, though the blocks around it are.
TEST(LadderOperandRules, ContactsOfferNoBlockWithoutAnOutput) {
  std::vector<LadBlockInfo> program = Program();
  program.push_back({825, 9002, 0, TRUE, FALSE, FALSE});
  program.push_back({827, 9003, 0, TRUE, TRUE, FALSE});
  const BracketNames names;
  const auto digital = BuildLadOperandList(LAD_MAKE, 12001, TRUE, program, names);
  EXPECT_TRUE(Has(digital, u"B0[300]"));
  EXPECT_FALSE(Has(digital, u"B2[825]"));
  const auto analog = BuildLadOperandList(LAD_ACONTACT, 12001, TRUE, program, names);
  EXPECT_TRUE(Has(analog, u"B1[805]"));
  EXPECT_FALSE(Has(analog, u"B3[827]"));
}

TEST(LadderOperandRules, CoilsOfferOnlyWhatNoOtherElementWrites) {
  const BracketNames names;
  // The coil 21000 on M12 keeps its own flag; another coil does not get it,
  // nor Q1.03 of the inverted coil.
  const auto own = BuildLadOperandList(LAD_COIL, 21000, FALSE, Program(), names);
  const auto other = BuildLadOperandList(LAD_COIL, 21002, FALSE, Program(), names);
  EXPECT_TRUE(Has(own, u"M12[607]"));
  EXPECT_FALSE(Has(other, u"M12[607]"));
  EXPECT_FALSE(Has(other, u"Q103[605]"));
  EXPECT_TRUE(Has(other, u"Q107[605]"));
  EXPECT_FALSE(Has(other, u"Q108[605]")) << "outputs 0..7 of each module only";
  EXPECT_EQ(other.front().strText, u"M0[607]");
  EXPECT_EQ(other.back().strText, u"X127[606]");
  // A coil that a contact reads writes no open connector.
  EXPECT_FALSE(Has(own, u"X0[606]"));
  EXPECT_EQ(own.size(), 512u + 64 - 1);
  const auto aout = BuildLadOperandList(LAD_AOUT, 22002, FALSE, Program(), names);
  EXPECT_EQ(aout.size(), 512u + 32 - 2);
  EXPECT_FALSE(Has(aout, u"AM7[610]"));
  EXPECT_FALSE(Has(aout, u"AQ002[609]"));
  EXPECT_EQ(aout.back().strText, u"AQ703[609]");
}

TEST(LadderOperandRules, OperandTextsByNumber) {
  const std::vector<LadBlockInfo> program = Program();
  struct Case {
    int nLink;
    const char16_t* text;
  } cases[] = {
      {100, u"I000"},  {103, u"I003"},   {137, u"I105"},  {339, u"I715"},    {600, u"Q000"},  {619, u"Q103"},
      {1000, u"S0.0"}, {1028, u"S1.12"}, {1302, u"F2"},   {1316, u"M0"},     {1827, u"M511"}, {1870, u"Low"},
      {2900, u"High"}, {4000, u"AI000"}, {4013, u"AI105"}, {4230, u"AQ000"}, {4288, u"AM0"},  {4800, u"X0"},
      {9003, u"B3"},   {21000, u"M12"},  {21001, u"Q103"}, {22000, u"AQ002"}, {1305, u""},     {21005, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(LadOperandText(c.nLink, program), CString(c.text)) << c.nLink;
}

TEST(LadderOperandRules, ChosenEntriesReadBackIntoOperands) {
  const std::vector<LadBlockInfo> program = Program();
  struct Case {
    int nType;
    const char16_t* text;
    int nLink;
  } cases[] = {
      {LAD_MAKE, u"I003[600]", 103},
      {LAD_MAKE, u"I105 [数字量输入]", 137},
      {LAD_MAKE, u"F2[611]", 1302},
      {LAD_BREAK, u"High[604]", 2900},
      {LAD_BREAK, u"Low[603]", 1870},
      {LAD_MAKE, u"S1.12[602]", 1028},
      {LAD_MAKE, u"M12[607]", 21000},   // the coil that writes M12
      {LAD_MAKE, u"Q103[605]", 21001},  // the inverted coil that writes Q1.03
      {LAD_MAKE, u"Q104[605]", 620},    // no coil writes it: the output itself
      {LAD_MAKE, u"B12[300]", 9012},
      {LAD_ACONTACT, u"AI105[608]", 4013},
      {LAD_ACONTACT, u"AQ002[609]", 22000},
      {LAD_ACONTACT, u"AM7[610]", 22001},
      {LAD_MAKE, u"?", 555},            // no operand: unchanged
      {LAD_COIL, u"Q103[605]", 619},
      {LAD_INVCOIL, u"M511[607]", 1827},
      {LAD_COIL, u"X5[606]", 4805},
      {LAD_AOUT, u"AQ703[609]", 4261},
      {LAD_AOUT, u"AM12[610]", 4300},
      {LAD_COIL, u"I003[600]", 555},    // a coil writes no input: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseLadOperand(c.nType, c.text, 555, program), c.nLink) << c.nType << " " << CString(c.text).ToUtf8();
}

TEST(LadderOperandRules, EveryListedEntryReadsBackAsItsKeyAndIsFoundByItsOperandText) {
  const std::vector<LadBlockInfo> program = Program();
  for (int nType : {LAD_MAKE, LAD_ACONTACT, LAD_COIL, LAD_AOUT}) {
    const auto list = BuildLadOperandList(nType, 21002, TRUE, program, BracketNames());
    for (const LadOperandEntry& e : list) {
      int nExpected = e.nKey;
      // A contact's entry of a written output or flag stands for its writer.
      if (nType == LAD_MAKE && (e.nKey == 619 || e.nKey == 1328)) nExpected = e.nKey == 619 ? 21001 : 21000;
      if (nType == LAD_ACONTACT && (e.nKey == 4232 || e.nKey == 4295)) nExpected = e.nKey == 4232 ? 22000 : 22001;
      ASSERT_EQ(ParseLadOperand(nType, e.strText, -1, program), nExpected) << CString(e.strText).ToUtf8();
      EXPECT_TRUE(e.strText.Left(LadOperandText(e.nKey, program).GetLength()) == LadOperandText(e.nKey, program))
          << CString(e.strText).ToUtf8();
    }
  }
}

TEST(LadderOperandRules, TypedTextFindsTheFirstEntryBeginningWithIt) {
  const auto list = BuildLadOperandList(LAD_MAKE, 12001, TRUE, Program(), BracketNames());
  EXPECT_EQ(FindLadOperandEntry(list, u"i1"), 16) << "I100";
  EXPECT_EQ(list[static_cast<size_t>(FindLadOperandEntry(list, u"q1"))].strText, u"Q103[605]");
  EXPECT_EQ(list[static_cast<size_t>(FindLadOperandEntry(list, u"hi"))].strText, u"High[604]");
  EXPECT_EQ(FindLadOperandEntry(list, u"Z"), -1);
  EXPECT_EQ(FindLadOperandEntry(list, u""), -1);
}

TEST(LadderOperandRules, ApplyCorrectsTheSimulationSettings) {
  struct Case {
    LadSimSettings in;
    LadSimSettings out;
  } digital[] = {
      {{1, 50, 3, 7, 3}, {1, 50, 0, 9999, 3}},     // a frequency input with automatic range
      {{0, 50, 500, 100, 3}, {0, 50, 100, 500, 3}},  // reversed limits are swapped
      {{0, 50, 100, 500, 3}, {0, 100, 100, 500, 3}}, // the value held within them
      {{1, 9, 0, 5, 0}, {1, 5, 0, 5, 0}},           // a switch keeps its typed range
  };
  for (const Case& c : digital) {
    LadSimSettings s = c.in;
    CorrectDigitalLadSim(s);
    EXPECT_EQ(s.nMin, c.out.nMin);
    EXPECT_EQ(s.nMax, c.out.nMax);
    EXPECT_EQ(s.nValue, c.out.nValue);
  }
  struct AnalogCase {
    LadSimSettings in;
    int nFedMin, nFedMax;
    int nMin, nMax, nValue;
  } analog[] = {
      {{1, 0, 5, 6, 0}, -32767, 32767, 0, 1000, 5},      // no fed limits: 0..1000
      {{1, 0, 5, 6, 0}, -100, 200, -100, 200, 5},         // the fed blocks' range
      {{1, 50, 0, 100, 0}, 200, 300, 200, 300, 200},      // the value follows the fed range
      {{0, 0, -500, 500, 0}, -100, 200, -100, 200, 0},    // a typed range narrowed
      {{0, 0, 500, -50, 0}, -100, 200, -50, 200, 0},      // swapped, then narrowed
      {{0, 400, -500, 500, 0}, -100, 200, -100, 200, 200}, // the value held in the narrowed range
      {{0, 50, 0, 100, 0}, 200, 300, 200, 300, 200},      // wholly below the fed range
      {{0, 50, 100, 0, 0}, 200, 300, 200, 300, 200},      // swapped, still wholly below
      {{0, 500, 400, 600, 0}, 200, 300, 200, 300, 300},   // wholly above it
      {{0, 300, 300, 900, 0}, 200, 300, 300, 300, 300},   // meeting at one value
  };
  for (const AnalogCase& c : analog) {
    LadSimSettings s = c.in;
    CorrectAnalogLadSim(s, c.nFedMin, c.nFedMax);
    const std::string what = std::to_string(c.in.nMin) + ".." + std::to_string(c.in.nMax) + " fed " +
                             std::to_string(c.nFedMin) + ".." + std::to_string(c.nFedMax);
    EXPECT_EQ(s.nMin, c.nMin) << what;
    EXPECT_EQ(s.nMax, c.nMax) << what;
    EXPECT_EQ(s.nValue, c.nValue) << what;
    EXPECT_LE(s.nMin, s.nMax) << what;
  }
}
