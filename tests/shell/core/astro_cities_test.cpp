// The astronomical clock's city list: the fixed entries and the file lines.
#include "shell/core/AstroCities.h"

#include <gtest/gtest.h>

namespace {
// Lays each unit out low byte first, as ParseAstroCityFile expects its input: u'A' becomes 41 00,
// and a line of 44 units becomes 88 bytes.
std::string Bytes(const std::u16string& units) {
  std::string b;
  for (char16_t u : units) b.append({static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)});
  return b;
}

// The sample city behind most expected values here. Its nine numbers, in the order assigned, are
// written as two hex digits each: 0, 8, 30, 0, 0, 47, 22, 10, 1 give 00 08 1E 00 00 2F 16 0A 01.
AstroCity Zurich() {
  AstroCity c;
  c.m_strName = u"Zrch";
  c.m_nEastWest = 0;
  c.m_nLonDeg = 8, c.m_nLonMin = 30, c.m_nLonSec = 0;
  c.m_nNorthSouth = 0;
  c.m_nLatDeg = 47, c.m_nLatMin = 22, c.m_nLatSec = 10;
  c.m_nTimeZone = 1;
  return c;
}
}  // namespace

TEST(AstroCities, FixedEntriesStartWithUserDefinedAndHoldTheTable) {
  CAstroCityArray list(20);   // longer lists are cut back to the twelve
  ResetAstroCities(list);
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0].m_strName, CString(u"User-defined"));
  EXPECT_EQ(list[0].m_nLonDeg, 0);
  const AstroCity& tokyo = list[8];
  EXPECT_EQ(tokyo.m_strName, CString(u"Japan - Tokyo"));
  EXPECT_EQ(tokyo.m_nLonDeg, 139);
  EXPECT_EQ(tokyo.m_nLatSec, 22);
  EXPECT_EQ(tokyo.m_nTimeZone, 9);
  EXPECT_EQ(list[2].m_nEastWest, 1);    // Washington lies west
  EXPECT_EQ(list[2].m_nTimeZone, 17);
  EXPECT_EQ(list[11].m_strName, CString(u"Spain - Madrid"));
}

TEST(AstroCities, LineIsNamePaddedThenEighteenHexDigitsAndALineFeed) {
  std::u16string line = FormatAstroCityLine(Zurich());
  // The four letters and 21 spaces fill a name field of 25 units; with 18 digits and the line feed
  // that makes 44.
  EXPECT_EQ(line, u"Zrch" + std::u16string(21, u' ') + u"00081E00002F160A01\n");
  EXPECT_EQ(line.size(), 44u);
  // 139 (Tokyo's longitude) needs both digits.
  AstroCity tokyo;
  tokyo.m_nLonDeg = 139;
  // The name takes units 0 to 24 even when empty and the east/west value 25 and 26, so the degrees
  // start at 27; 139 is 8 * 16 + 11, hence 8B.
  EXPECT_EQ(FormatAstroCityLine(tokyo).substr(27, 2), u"8B");
  // A name longer than the field is cut so the line keeps its layout.
  tokyo.m_strName = CString(std::u16string(30, u'x').c_str());
  EXPECT_EQ(FormatAstroCityLine(tokyo).size(), 44u);
}

TEST(AstroCities, FileRoundTripKeepsEveryValue) {
  CAstroCityArray list;
  ResetAstroCities(list);
  EXPECT_TRUE(FormatAstroCityFile(list).empty());   // no user city, no file content
  AstroCity a = Zurich(), b = Zurich();
  b.m_strName = u"Sydney";
  // 151 degrees is above 127, so a longitude byte read back as signed would show up as a
  // difference.
  b.m_nEastWest = 0, b.m_nLonDeg = 151, b.m_nNorthSouth = 1, b.m_nLatDeg = 33, b.m_nTimeZone = 10;
  list.push_back(a);
  list.push_back(b);
  std::string bytes = FormatAstroCityFile(list);
  EXPECT_EQ(bytes.size(), 176u);   // two lines of 44 units
  CAstroCityArray back;
  ResetAstroCities(back);
  // Parsing appends to the list it is given, so the twelve fixed entries must be in place first
  // for the user cities to land at 12 and 13.
  EXPECT_EQ(ParseAstroCityFile(bytes, back), 0);
  ASSERT_EQ(back.size(), 14u);
  EXPECT_EQ(back[12], a);
  EXPECT_EQ(back[13], b);
}

TEST(AstroCities, DamagedFilesAreReadWithoutCrashAndReportTheirBadLines) {
  struct Case {
    const char* what;
    std::u16string text;
    int cities, malformed;
  };
  const std::u16string good = FormatAstroCityLine(Zurich());
  // A line counts once its line feed is reached, so unterminated text yields no city. A malformed
  // line still adds an entry as well as being counted, which is why three bare line feeds give
  // three of each.
  const Case cases[] = {
      {"empty", u"", 0, 0},
      {"no line feed", u"just text", 0, 0},
      {"lower-case digits read", u"Zrch" + std::u16string(21, u' ') + u"00081e00002f160a01\n", 1, 0},
      {"short line", u"Short 0102\n", 1, 1},
      {"bad digits", u"Zrch" + std::u16string(21, u' ') + u"0008XX00002F160A01\n", 1, 1},
      {"good then long", good + u"a much longer line than forty-four units of text here\n", 2, 1},
      {"line feeds only", u"\n\n\n", 3, 3},
  };
  for (const Case& c : cases) {
    CAstroCityArray list;
    EXPECT_EQ(ParseAstroCityFile(Bytes(c.text), list), c.malformed) << c.what;
    EXPECT_EQ(static_cast<int>(list.size()), c.cities) << c.what;
  }
  // Odd byte counts and stray NULs are no trouble either.
  CAstroCityArray list;
  // The length is passed explicitly because the text holds NULs and would otherwise end after its
  // first byte. The fifth byte is half a unit and adds no city.
  ParseAstroCityFile(std::string("\x41\x00\x0A\x00\x00", 5), list);
  EXPECT_EQ(list.size(), 1u);
}
