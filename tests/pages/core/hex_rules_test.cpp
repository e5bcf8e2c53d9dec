// The hexadecimal texts of the word pages: value of a text, text of a value.
#include <gtest/gtest.h>

#include "pages/core/HexRules.h"

TEST(HexRules, TextsReadRightToLeftIntoSixteenBitsAndValuesFormatInUpperCase) {
  struct Case {
    const char16_t* text;
    unsigned value;
  } cases[] = {{u"", 0},         {u"0", 0},          {u"a5", 0xA5},   {u"00A5", 0xA5}, {u"8001", 0x8001},
               {u"FFFF", 0xFFFF}, {u"1FFFF", 0xFFFF}, {u"0D", 13},     {u"fF", 0xFF}};
  for (const Case& c : cases) EXPECT_EQ(pagerules::HexValue(c.text), c.value) << CString(c.text).ToUtf8();
  EXPECT_EQ(pagerules::HexText(0xA5, 4), CString(u"00A5"));
  EXPECT_EQ(pagerules::HexText(0, 0), CString(u"0"));
  EXPECT_EQ(pagerules::HexText(13, 0), CString(u"D"));
  EXPECT_EQ(pagerules::HexText(0xBEEF, 0), CString(u"BEEF"));
}
