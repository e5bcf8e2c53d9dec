// What the stopwatch and single-value math page shows per type, and the
// selection a referenced block leaves.
#include <gtest/gtest.h>

#include <string>

#include "pages/core/StopWatchRules.h"

namespace {

// Joins the English texts with commas, so one comparison covers the number, the order and the
// wording of the entries. An empty list gives an empty string, which is what the rows without a
// selection expect.
std::string Joined(const std::vector<pagerules::PageString>& entries) {
  std::string s;
  for (const pagerules::PageString& e : entries) s += (s.empty() ? "" : ",") + CString(e.pszEnglish).ToUtf8();
  return s;
}

}  // namespace

TEST(StopWatchRules, EachTypeShowsItsSelectionAmplificationReferenceAndRetentivity) {
  struct Case {
    int type;
    const char* label;  // "" for no selection
    const char* entries;
    BOOL amp, ref, retentivity;
  } cases[] = {
      {413, "Time Base", "Hours,Minutes,Seconds,10 milliseconds", FALSE, FALSE, TRUE},
      {820, "Number of samples", "8,16,32,64,128,256", FALSE, FALSE, FALSE},
      {864, "Base", "e,2,10", TRUE, TRUE, FALSE},
      {865, "", "", TRUE, FALSE, FALSE},
      {869, "", "", TRUE, FALSE, FALSE},
      {870, "", "", TRUE, FALSE, FALSE},
      {871, "Base", "0,1,2,3,4,5", FALSE, TRUE, FALSE},
      {872, "Base", "0,1,2,3,4,5", FALSE, TRUE, FALSE},
      {873, "", "", TRUE, FALSE, FALSE},
      {878, "", "", TRUE, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    const pagerules::StopWatchLayout l = pagerules::StopWatchLayoutOf(c.type);
    EXPECT_EQ(l.bSelection, *c.label != 0) << c.type;
    // The label is read only where the layout has a selection; the other types promise nothing
    // about it.
    if (l.bSelection) {
      EXPECT_EQ(CString(l.label.pszEnglish).ToUtf8(), c.label) << c.type;
    }
    EXPECT_EQ(Joined(l.entries), c.entries) << c.type;
    EXPECT_EQ(l.bAmplification, c.amp) << c.type;
    EXPECT_EQ(l.bReference, c.ref) << c.type;
    EXPECT_EQ(l.bRetentivity, c.retentivity) << c.type;
  }
  // The analog filter's counts are 8 shifted left by the index.
  const auto filter = pagerules::StopWatchLayoutOf(820).entries;
  // Index 0 gives 8 and index 5 gives 8 << 5 = 256, so an entry inserted or moved would break the
  // link between index and count.
  for (size_t i = 0; i < filter.size(); ++i) EXPECT_EQ(CString(filter[i].pszEnglish).ToUtf8(), std::to_string(8 << i));
}

// With a reference, 864 stores 2 and 871 and 872 store 0 whatever was selected. The other types
// keep the selection as it is: 413 with 3 stays 3.
TEST(StopWatchRules, ReferencedBlockLeavesTheTypesSelection) {
  struct Case {
    int type, selection, stored;
  } cases[] = {{864, 0, 2}, {864, 1, 2}, {871, 4, 0}, {872, 5, 0}, {413, 3, 3}, {820, 1, 1}, {870, 2, 2}};
  for (const Case& c : cases) EXPECT_EQ(pagerules::SelectionAtReference(c.type, c.selection), c.stored) << c.type;
}
