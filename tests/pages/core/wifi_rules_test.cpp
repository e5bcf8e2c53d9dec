// The WiFi blocks' combos by mode and type.
#include <gtest/gtest.h>

#include "pages/core/WifiRules.h"

using namespace pagerules;

namespace {

// Shortens a list to its first entry, last entry and size, as in I0..I31(32), and writes an empty
// list as a dash. The size in the text catches a wrong count between two right ends, but the
// entries between them are not compared.
CString Ends(const std::vector<CString>& v) {
  return v.empty() ? CString(u"-") : v.front() + u".." + v.back() + CString::Formatted(u"(%d)", static_cast<int>(v.size()));
}

}  // namespace

// The mode decides first which combos are filled, then the type decides their content. In station
// mode the kind picks the numbers of the read types: 824 gives I0..I31 for kind 0 and Q0..Q15 for
// kind 1.
TEST(WifiRules, CombosByModeAndType) {
  struct Case {
    int nType, nMode, nKind;
    const char16_t *ids, *kinds, *numbers;
    BOOL bDiagnostic;
  } cases[] = {
      {824, WIFI_STATION, 0, u"1..7(7)", u"Input..Output(2)", u"I0..I31(32)", FALSE},
      {824, WIFI_STATION, 1, u"1..7(7)", u"Input..Output(2)", u"Q0..Q15(16)", FALSE},
      {826, WIFI_STATION, 0, u"1..7(7)", u"Analon Input..Analog Output(2)", u"AI0..AI7(8)", FALSE},
      {826, WIFI_STATION, 1, u"1..7(7)", u"Analon Input..Analog Output(2)", u"AQ0..AQ3(4)", FALSE},
      {825, WIFI_STATION, 0, u"1..7(7)", u"Output..Output(1)", u"Q0..Q15(16)", FALSE},
      {827, WIFI_STATION, 0, u"1..7(7)", u"Analog Output..Analog Output(1)", u"AQ0..AQ3(4)", FALSE},
      {824, WIFI_VM, 0, u"0..7(8)", u"-", u"VM0..VM31(32)", FALSE},
      {826, WIFI_VM, 0, u"0..7(8)", u"-", u"VAM0..VAM31(32)", FALSE},
      {825, WIFI_VM, 0, u"-", u"-", u"VM0..VM31(32)", FALSE},
      {827, WIFI_VM, 0, u"-", u"-", u"VAM0..VAM31(32)", FALSE},
      {824, WIFI_DIAGNOSTIC, 0, u"-", u"WiFi ID1 communication status..WiFi ID7 communication status(7)", u"-", TRUE},
      {825, WIFI_DIAGNOSTIC, 0, u"-", u"-", u"-", FALSE},  // only the digital read block has it
  };
  for (const Case& c : cases) {
    const WifiCombos w = WifiCombosOf(c.nType, c.nMode, c.nKind);
    const std::string what = std::to_string(c.nType) + " mode " + std::to_string(c.nMode) + " kind " + std::to_string(c.nKind);
    EXPECT_EQ(Ends(w.ids), CString(c.ids)) << what;
    EXPECT_EQ(Ends(w.kinds), CString(c.kinds)) << what;
    EXPECT_EQ(Ends(w.numbers), CString(c.numbers)) << what;
    EXPECT_EQ(w.bDiagnosticLabel, c.bDiagnostic) << what;
  }
}

// Types 824 and 826 get prefixed names here, while 825 and 827 get bare numbers. Kind 2 is past
// the last kind and leaves the list empty.
TEST(WifiRules, NumbersAfterTheBlockTypeChanged) {
  EXPECT_EQ(Ends(WifiNumbersAfterKindChange(824, 1)), CString(u"Q0..Q15(16)"));
  EXPECT_EQ(Ends(WifiNumbersAfterKindChange(826, 0)), CString(u"AI0..AI7(8)"));
  EXPECT_EQ(Ends(WifiNumbersAfterKindChange(825, 0)), CString(u"0..31(32)"));
  EXPECT_EQ(Ends(WifiNumbersAfterKindChange(827, 1)), CString(u"0..15(16)"));
  EXPECT_TRUE(WifiNumbersAfterKindChange(825, 2).empty());
  EXPECT_TRUE(WifiNumbersAfterKindChange(824, 2).empty());
}
