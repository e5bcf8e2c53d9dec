// The data log page's rules: the candidates in their order, the operand
// each entry is logged as, when Add may take an entry and the parameters a
// logged block still offers.
#include <gtest/gtest.h>

#include "pages/core/DataLogRules.h"

using namespace pagerules;

// Checks how the data log's entries are listed, turned into operand numbers and offered for
// adding. The entry text is what ties these steps together: the list produces it, the operand is
// read back from it, and the rows already logged are compared by it. A change to the text format
// therefore touches all three tests.
TEST(DataLogRules, CandidatesInTheirOrder) {
  const std::vector<CString> c = DataLogIoCandidates(u"[AI]", u"[AM]", u"[AQ]");
  ASSERT_EQ(c.size(), 64u + 512u + 32u + 32u + 64u + 16u);
  struct Case {
    size_t index;
    const char16_t* text;
  } cases[] = {{0, u"AI000[AI]"},       {5, u"AI005[AI]"},      {63, u"AI707[AI]"},    {64, u"AM0[AM]"},
               {64 + 17, u"AM17[AM]"},  {575, u"AM511[AM]"},    {576, u"AQ000[AQ]"},   {576 + 6, u"AQ102[AQ]"},
               {608, u"I000-I007"},     {609, u"I008-I015"},    {612, u"I100-I107"},   {639, u"I724-I731"},
               {640, u"M0-M7"},         {703, u"M504-M511"},    {704, u"Q000-Q007"},   {707, u"Q108-Q115"},
               {719, u"Q708-Q715"}};
  for (const Case& k : cases) EXPECT_EQ(c[k.index], CString(k.text)) << k.index;
}

TEST(DataLogRules, EachEntryIsLoggedAsItsOperand) {
  // The operand comes from the first address. A hundred of inputs counts 32, so I108 gives 100 +
  // 32 + 8 = 140; a hundred of outputs counts 16, so Q700 gives 600 + 7 x 16 = 712. The text in
  // brackets has no effect, as AI700[x] shows.
  struct Case {
    const char16_t* text;
    int operand;
  } cases[] = {{u"Q008-Q015", 608},        {u"I108-I115", 140},     {u"AQ102[Analog output]", 4236},
               {u"AM17[Analog flag]", 4305}, {u"AI005[Analog input]", 4005}, {u"AI700[x]", 4056},
               {u"M504-M511", 1820},       {u"M0-M7", 1316},        {u"I000-I007", 100},
               {u"Q700-Q707", 712},        {u"B12[PI controller]", 9012}};
  for (const Case& c : cases) EXPECT_EQ(DataLogOperand(c.text), c.operand) << CString(c.text).ToUtf8();
}

TEST(DataLogRules, AddTakesNewIoEntriesAndBlocksOfferTheirRemainingParameters) {
  const std::vector<CString> rows = {u"I008-I015", u"B3[PI controller]"};
  EXPECT_TRUE(CanAddDataLogEntry(u"I000-I007", rows));
  EXPECT_FALSE(CanAddDataLogEntry(u"I008-I015", rows)) << "already logged";
  EXPECT_FALSE(CanAddDataLogEntry(u"B4[Counter]", rows)) << "a block's parameter is chosen first";
  EXPECT_FALSE(CanAddDataLogEntry(u"", rows));

  const std::vector<CString> names = {u"SP", u"PV", u"AQ"};
  // PV is taken for B3 only; the SP logged for B4 must not remove SP from B3's choices.
  const std::vector<std::pair<CString, CString>> logged = {
      {u"B3[PI controller]", u"PV"}, {u"B4[PI controller]", u"SP"}, {u"I008-I015", u""}};
  EXPECT_EQ(RemainingDataLogParams(u"B3[PI controller]", names, logged), (std::vector<CString>{u"SP", u"AQ"}));
  EXPECT_EQ(RemainingDataLogParams(u"B5[PI controller]", names, logged), names);
  EXPECT_EQ(DataLogParamIndex(u"AQ", names), 2);
  // An unknown name gives 0, the same index as SP, so the result cannot tell the two apart.
  EXPECT_EQ(DataLogParamIndex(u"XX", names), 0);
}
