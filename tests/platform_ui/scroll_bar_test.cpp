// A window's own scroll bars: the range, the page and the position set apart
// or together read back as they were set.
#include <gtest/gtest.h>

#include "platform/ui/Afx.h"
#include "platform/ui/ScrollBar.h"

namespace {

TEST(WindowScrollBar, RangePageAndPositionSetApartKeepTheOthers) {
  AfxEnsureToolkit();
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr, 0));
  auto set = [&](UINT mask, int nMin, int nMax, UINT nPage, int nPos) {
    SCROLLINFO si{};
    si.fMask = mask;
    si.nMin = nMin;
    si.nMax = nMax;
    si.nPage = nPage;
    si.nPos = nPos;
    ASSERT_TRUE(SetWndScrollInfo(&wnd, SB_VERT, &si));
  };
  auto get = [&] {
    SCROLLINFO si{};
    si.fMask = SIF_ALL;
    EXPECT_TRUE(GetWndScrollInfo(&wnd, SB_VERT, &si));
    return si;
  };
  // A new bar has no page: its range runs to the last position.
  set(SIF_RANGE, 0, 99, 0, 0);
  EXPECT_EQ(get().nPage, 0u);
  set(SIF_POS, 0, 0, 0, 1000);
  EXPECT_EQ(get().nPos, 99);
  set(SIF_RANGE | SIF_PAGE, 0, 99, 10, 0);
  EXPECT_EQ(get().nMax, 99);
  // A new page alone keeps the range: the last position follows the page.
  set(SIF_PAGE, 0, 0, 20, 0);
  SCROLLINFO si = get();
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 99);
  EXPECT_EQ(si.nPage, 20u);
  set(SIF_POS, 0, 0, 0, 1000);
  EXPECT_EQ(get().nPos, 80);
  // A new range alone keeps the page.
  set(SIF_RANGE, 10, 49, 0, 0);
  si = get();
  EXPECT_EQ(si.nMin, 10);
  EXPECT_EQ(si.nMax, 49);
  EXPECT_EQ(si.nPage, 20u);
  set(SIF_POS, 0, 0, 0, 1000);
  EXPECT_EQ(get().nPos, 30);
  wnd.DestroyWindow();
}

}  // namespace
