// The icon a value element shows of its block's type: captions, their fonts
// and places, and the pictograms.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "messagetext/core/WidgetIcon.h"
#include "support/table/Rows.h"

namespace {

// Checks the icon that WidgetIconOf builds for a block type number: its caption texts, its strokes
// as lists of points, and its clock faces as rectangles. One helper joins the captions in their
// stored order, the other finds one by its text, so the tables can state captions without their
// positions. The later tests compare coordinates with the icon's box and with each other.
// Reordering the captions of an icon therefore breaks the first table and the tests that take the
// first or last caption.
std::u16string Captions(const WidgetIcon& icon) {
  std::u16string s;
  for (const IconText& t : icon.texts) {
    if (!s.empty()) s += u"|";
    s += t.text.GetString();
  }
  return s;
}

// Compares the whole text, so "A" does not find "Ax", and gives the first match. The result is
// null when no caption matches, which a caller has to rule out before reading the font.
const IconText* FindText(const WidgetIcon& icon, const char16_t* psz) {
  for (const IconText& t : icon.texts)
    if (t.text == CString(psz)) return &t;
  return nullptr;
}

TEST(WidgetIcon, EachTypeHasItsCaptions) {
  const struct {
    int nType;
    const char16_t* captions;
  } cases[] = {
      {400, u"ON-D"}, {401, u"OFF-D"}, {402, u"ON/OFF"}, {403, u"R-ON-D"}, {404, u"W-R"}, {405, u"E-F-W-R"},
      {406, u"A-P-G"}, {407, u"R-G"}, {408, u"S-L-S"}, {409, u"M-F-S"}, {410, u"W-T"}, {411, u"Y-T"},
      {412, u"*|AC"}, {413, u"SW"},
      {800, u"U/D"}, {801, u"H-C"}, {802, u""}, {803, u"A"}, {804, u""}, {805, u"A"}, {806, u""}, {807, u""},
      {810, u"Text"}, {815, u"+=|A"}, {816, u"A"}, {817, u"A"}, {818, u"A"}, {819, u"~"}, {820, u"Ax"},
      {821, u"Ax"}, {822, u"Ax"}, {823, u"+=|E"},
      {832, u"BCD"}, {838, u"&|MASK"}, {839, u">1|MASK"}, {840, u"1|MASK"}, {843, u"=1|MASK"}, {846, u"Rand"},
      {848, u"ENC"}, {850, u"SMCE"}, {856, u"CRC"}, {860, u"ODD"}, {872, u"round"}, {879, u"QUAD"},
      {608, u"AI"}, {610, u"AM"},
      // No icon: plain I/O, gaps in the numbering, unknown types.
      {600, u""}, {605, u"" }, {808, u""}, {847, u""}, {857, u""}, {880, u""}, {0, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(Captions(WidgetIconOf(c.nType)), c.captions) << c.nType;
  // Having no captions is not enough to be empty: 802 has none either, yet it has a pictogram.
  for (int nType : {600, 605, 808, 847, 857, 0}) EXPECT_TRUE(WidgetIconOf(nType).IsEmpty()) << nType;
}

// Type 412 takes two rows because its two captions differ in font; the row's text picks the
// caption.
TEST(WidgetIcon, CaptionFontsAndPlaces) {
  const struct {
    int nType;
    const char16_t* text;
    int nHeight, nWidth;
    bool bFixed;
    const char16_t* face;
  } cases[] = {
      {400, u"ON-D", 12, 5, true, u""},     {401, u"OFF-D", 10, 4, true, u""},
      {405, u"E-F-W-R", 10, 3, true, u""},  {409, u"M-F-S", 10, 4, true, u""},
      {412, u"*", 20, 12, false, u"Arial"}, {412, u"AC", 12, 7, false, u"Arial"},
      {800, u"U/D", 12, 5, true, u"Arial"}, {815, u"+=", 8, 4, true, u"Arial"},
      {816, u"A", 6, 3, true, u"Arial"},    {823, u"E", 7, 3, true, u"Arial"},
      {832, u"BCD", 12, 5, false, u"Arial"}, {850, u"SMCE", 10, 3, false, u"Arial"},
      {865, u"SQRT", 12, 5, false, u"Arial"}, {608, u"AI", 14, 8, true, u""},
  };
  ForEachRow(cases, [&](const auto& c) {
    const IconText* t = FindText(WidgetIconOf(c.nType), c.text);
    ASSERT_NE(t, nullptr) << c.nType;
    EXPECT_EQ(t->font.nHeight, c.nHeight) << c.nType;
    EXPECT_EQ(t->font.nWidth, c.nWidth) << c.nType;
    EXPECT_EQ(t->font.bFixed, c.bFixed) << c.nType;
    // Wrapped in CString so that the characters are compared; two bare pointers would be compared
    // by address.
    EXPECT_EQ(CString(t->font.pszFace), CString(c.face)) << c.nType;
  });
  // Word and arithmetic captions stand centred, 12 pixels down, in normal weight.
  for (int nType : {832, 846, 856, 860, 879}) {
    const IconText& t = WidgetIconOf(nType).texts.at(0);
    EXPECT_TRUE(t.bCentred && t.x == WidgetIcon::kWidth / 2 && t.y == 12) << nType;
    EXPECT_EQ(t.font.nWeight, 400) << nType;
  }
  // Timer captions stand in the lower half under their pictogram.
  for (int nType = 400; nType <= 407; ++nType)
    EXPECT_GE(WidgetIconOf(nType).texts.at(0).y, WidgetIcon::kHeight / 2) << nType;
  const IconText& ai = WidgetIconOf(610).texts.at(0);
  // In whole numbers (25 - 8) / 2 is 8, less 2 gives x = 6, and (36 - 14) / 3 gives y = 7.
  EXPECT_EQ(ai.x, (25 - 8) / 2 - 2);
  EXPECT_EQ(ai.y, (36 - 14) / 3);
}

TEST(WidgetIcon, PictogramsTellTheFunctionsApartAndStayInTheBox) {
  std::set<std::string> timers;
  for (int nType = 400; nType <= 407; ++nType) {
    const WidgetIcon icon = WidgetIconOf(nType);
    EXPECT_FALSE(icon.lines.empty()) << nType;
    // Writes the strokes out as text so that a set can tell them apart: a stroke from (1,2) to
    // (3,4) becomes "1,2 3,4 |". The bar ends a stroke, so the same points divided into other
    // strokes count as another picture.
    std::string picture;
    for (const auto& line : icon.lines) {
      for (const CPoint& p : line) picture += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
      picture += "|";
    }
    timers.insert(picture);
  }
  // Two timer types with the same strokes would fall together in the set and leave fewer than
  // eight.
  EXPECT_EQ(timers.size(), 8u);
  for (int nType : {408, 409, 801, 810}) EXPECT_TRUE(WidgetIconOf(nType).lines.empty()) << nType;
  for (int nType : {800, 802, 803, 806, 816, 817, 818, 819, 820, 821, 822}) EXPECT_FALSE(WidgetIconOf(nType).lines.empty()) << nType;

  // Runs over numbers without an icon too; they have no strokes or faces, so the inner loops pass
  // them by.
  for (int nType = 0; nType < 1000; ++nType) {
    const WidgetIcon icon = WidgetIconOf(nType);
    for (const auto& line : icon.lines) {
      EXPECT_GE(line.size(), 2u) << nType;
      for (const CPoint& p : line) {
        // Points are pixels inside the box, so x may reach kWidth - 1 at most.
        EXPECT_TRUE(p.x >= 0 && p.x < WidgetIcon::kWidth && p.y >= 0 && p.y < WidgetIcon::kHeight)
            << nType << " (" << p.x << ", " << p.y << ")";
      }
    }
    // A rectangle's right edge lies just outside it, so here kWidth itself is allowed.
    for (const CRect& rc : icon.faces) EXPECT_TRUE(rc.left >= 0 && rc.right <= WidgetIcon::kWidth && rc.top >= 0) << nType;
  }
}

TEST(WidgetIcon, ClockFaces) {
  const struct {
    int nType;
    int nSize, nTop;
  } cases[] = {{410, 14, 4}, {411, 14, 4}, {412, 13, 3}, {413, 13, 3}};
  ForEachRow(cases, [&](const auto& c) {
    const WidgetIcon icon = WidgetIconOf(c.nType);
    // Stops this row before faces[0] is read from an empty list.
    ASSERT_EQ(icon.faces.size(), 1u) << c.nType;
    EXPECT_EQ(icon.faces[0].Width(), c.nSize) << c.nType;
    EXPECT_EQ(icon.faces[0].Height(), c.nSize) << c.nType;
    EXPECT_EQ(icon.faces[0].top, c.nTop) << c.nType;
    EXPECT_EQ(icon.lines.size(), c.nType == 413 ? 3u : 2u) << c.nType;  // two hands (and the stopwatch's pulse)
    // The caption stands below the face.
    EXPECT_GE(icon.texts.back().y, icon.faces[0].bottom) << c.nType;
  });
}

TEST(WidgetIcon, MaskFunctionsMarkNegationAndAtLeast) {
  // Bar over the operator: NOT, NAND, NOR; line under ">": OR and NOR.
  const struct {
    int nType;
    bool bBar, bUnder;
  } cases[] = {{838, false, false}, {839, false, true}, {840, true, false},
               {841, true, false}, {842, true, true},   {843, false, false}};
  ForEachRow(cases, [&](const auto& c) {
    const WidgetIcon icon = WidgetIconOf(c.nType);
    // The operator comes first and "MASK" second; the strokes below are judged by the operator's
    // place.
    ASSERT_EQ(icon.texts.size(), 2u) << c.nType;
    const IconText& op = icon.texts[0];
    EXPECT_EQ(op.y, 9) << c.nType;
    EXPECT_EQ(icon.texts[1].y, 24) << c.nType;
    bool bBar = false, bUnder = false;
    for (const auto& line : icon.lines) {
      // Both ends are read below, so a stroke must have exactly two points.
      ASSERT_EQ(line.size(), 2u);
      EXPECT_EQ(line[0].y, line[1].y) << c.nType;  // level strokes only
      // Sorts a stroke by its height against the operator, whose top is at 9: a y of 8 or less is
      // the bar, and a y from the operator's bottom edge down is the underline. A stroke level
      // with the text itself sets neither flag.
      if (line[0].y < op.y) bBar = true;
      if (line[0].y >= op.y + op.font.nHeight) {
        bUnder = true;
        EXPECT_LE(line[1].x, WidgetIcon::kWidth / 2) << "under the '>' only";
      }
    }
    EXPECT_EQ(bBar, c.bBar) << c.nType;
    EXPECT_EQ(bUnder, c.bUnder) << c.nType;
  });
}

}  // namespace
