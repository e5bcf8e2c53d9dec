// The user-defined serial communication page's rules: the frame characters
// in hexadecimal and the data addresses held to their areas.
#include <gtest/gtest.h>

#include "pages/core/UdcRules.h"

using namespace pagerules;

// Either case and a missing leading zero are read, and empty text is 0. A value above one byte is
// held at the top, 1FF becoming 255, while showing 0x1AB drops the upper digits.
TEST(UdcRules, CharactersReadAndShownInHex) {
  struct Case {
    const char16_t* text;
    int value;
  } cases[] = {{u"0D", 13}, {u"0d", 13}, {u"D", 13}, {u"FF", 255}, {u"2", 2}, {u"", 0}, {u"1FF", 255}};
  for (const Case& c : cases) EXPECT_EQ(UdcCharValue(c.text), c.value) << CString(c.text).ToUtf8();
  EXPECT_EQ(UdcCharText(13), CString(u"D"));
  EXPECT_EQ(UdcCharText(2), CString(u"2"));
  EXPECT_EQ(UdcCharText(0), CString(u"0"));
  EXPECT_EQ(UdcCharText(0x1AB), CString(u"AB")) << "a stored character keeps its byte";
}

// The top address depends on the area: 511, 31 or 63 for areas 0, 1 and 2.
TEST(UdcRules, AddressesHeldToTheirAreas) {
  struct Case {
    int area, typed, held;
  } cases[] = {{0, 600, 511}, {0, 511, 511}, {1, 40, 31}, {1, 31, 31}, {2, 64, 63}, {2, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(HoldUdcTxAddress(c.area, c.typed), c.held) << c.area << " " << c.typed;
  EXPECT_EQ(HoldUdcRxAddress(512), 511);
  EXPECT_EQ(HoldUdcRxAddress(17), 17);
}
