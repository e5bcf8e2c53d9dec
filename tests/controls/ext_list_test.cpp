// The extended list keeps one record per cell (colours, check box) beside each
// row: emptying the list frees them, and rows inserted afterwards start afresh.
#include <gtest/gtest.h>

#include "controls/ExtListCtrl.h"

namespace {

TEST(ExtList, EmptiedListFreesItsRecordsAndNewRowsStartAfresh) {
  AfxEnsureToolkit();
  CExtListCtrl list;
  ASSERT_TRUE(list.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 200, 100}, nullptr, 1));
  list.InsertColumn(0, u"Save", LVCFMT_LEFT, 40);
  list.InsertColumn(1, u"Name", LVCFMT_LEFT, 100);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(list.InsertItem(i, u""), i);
    ASSERT_TRUE(list.SetCheckbox(i, 0, 1));
  }
  ASSERT_NE(list.GetItemData(0), 0u);
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
  ASSERT_EQ(list.InsertItem(0, u""), 0);
  EXPECT_EQ(list.GetCheckbox(0, 0), -1);
  EXPECT_TRUE(list.DeleteAllItems());
  list.DestroyWindow();
}

}  // namespace
