// The toolbox palette page: which entries a page lists for each diagram kind
// and series, the hit test of the boxes, and what a page draws.
#include "draw_fixture.h"
#include "editor/FenraView.h"
#include "editor/WorkspaceView.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "shell/core/Catalogue.h"
#include "support/gdi/MemorySurface.h"
#include "support/table/Rows.h"

using namespace drawtest;

namespace {

struct Palette : ::testing::Test {
  void SetUp() override {
    AfxEnsureToolkit();
    InitToolboxCategories();
    // The names come from the program's string tables.
    if (AfxLoadString(450).IsEmpty())
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  }
};

TEST_F(Palette, EntryListsFollowKindAndSeries) {
  struct Case {
    int nCategory, nLanguage;
    BYTE bySeries;
    size_t nCount;
    int nFirst, nLast;
  } cases[] = {
      {0, LANGUAGE_FBD, 0x51, 8, 300, 307},  {0, LANGUAGE_LAD, 0x51, 2, 301, 303},
      {1, LANGUAGE_FBD, 0x51, 14, 400, 413}, {1, LANGUAGE_FBD, 0x21, 12, 400, 411},
      {2, LANGUAGE_FBD, 0x51, 11, 600, 610}, {2, LANGUAGE_FBD, 0x11, 10, 600, 610},
      {2, LANGUAGE_LAD, 0x51, 6, 700, 705},  {2, LANGUAGE_FBD, 0x10, 0, 0, 0},
      {3, LANGUAGE_FBD, 0x52, 27, 800, 827}, {3, LANGUAGE_FBD, 0x51, 23, 800, 814},
      {3, LANGUAGE_FBD, 0x21, 14, 800, 814}, {3, LANGUAGE_FBD, 0x10, 0, 0, 0},
      {4, LANGUAGE_FBD, 0x51, 27, 830, 856}, {4, LANGUAGE_FBD, 0x50, 0, 0, 0},
      {5, LANGUAGE_FBD, 0x53, 20, 860, 879}, {6, LANGUAGE_FBD, 0x51, 1, 911, 911},
  };
  ForEachRow(cases, [&](const Case& c) {
    const std::vector<int> t = CWorkspaceView::GetEntryTypes(c.nCategory, c.nLanguage, c.bySeries);
    ASSERT_EQ(t.size(), c.nCount) << c.nCategory << " " << int(c.bySeries);
    if (!t.empty()) {
      EXPECT_EQ(t.front(), c.nFirst);
      EXPECT_EQ(t.back(), c.nLast);
    }
  });
  // The longest list ends inside the scroll extent.
  EXPECT_EQ(CWorkspaceView::GetEntryRect(26).bottom, 1247);
}

// A page frames the type a click on the program's sheet places: only while
// the view is placing it, and only on the page that lists it for the program.
TEST_F(Palette, FramedTypeIsWhatTheSheetPlaces) {
  struct Case {
    int nCategory, nLanguage, nEditMode, nPlaceType, nFramed;
  } cases[] = {
      {0, LANGUAGE_FBD, EDIT_MODE_PLACE, 300, 300},       {0, LANGUAGE_FBD, EDIT_MODE_SELECT, 300, 0},
      {0, LANGUAGE_FBD, EDIT_MODE_CONNECT, 300, 0},       {0, LANGUAGE_FBD, EDIT_MODE_SIMULATION, 300, 0},
      {1, LANGUAGE_FBD, EDIT_MODE_PLACE, 300, 0},         {0, LANGUAGE_LAD, EDIT_MODE_PLACE, 301, 301},
      {0, LANGUAGE_LAD, EDIT_MODE_PLACE, 300, 0},         {2, LANGUAGE_LAD, EDIT_MODE_PLACE, 700, 700},
      {2, LANGUAGE_FBD, EDIT_MODE_PLACE, 700, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CWorkspaceView::FramedType(c.nCategory, c.nLanguage, 0x51, c.nEditMode, c.nPlaceType), c.nFramed)
        << c.nCategory << " " << c.nLanguage << " " << c.nEditMode << " " << c.nPlaceType;
}

TEST_F(Palette, HitTestTakesOnlyTheBoxes) {
  CWorkspaceView page;
  page.m_nCategory = 0;
  int nMode = 0, nType = -7;
  EXPECT_TRUE(page.HitTest({10, 15}, &nMode, &nType));
  EXPECT_EQ(nMode, 1);
  EXPECT_EQ(nType, 300);
  EXPECT_TRUE(page.HitTest({34, 15 + 46 + 35}, &nMode, &nType));
  EXPECT_EQ(nType, 301);
  nType = -7;
  EXPECT_FALSE(page.HitTest({35, 20}, &nMode, &nType));   // right edge: outside
  EXPECT_FALSE(page.HitTest({50, 20}, &nMode, &nType));   // the name
  EXPECT_FALSE(page.HitTest({20, 55}, &nMode, &nType));   // between boxes
  EXPECT_EQ(nType, -7);
}

TEST_F(Palette, PageDrawsFilledBoxesTheRedFrameOfThePickAndNames) {
  CWorkspaceView page;
  page.m_nCategory = 0;
  page.m_nSelectedType = 301;
  gditest::MemorySurface surface(160, 420, RGB(255, 255, 255));
  CDC& dc = surface.dc;
  CBitmap& bitmap = surface.bitmap;
  page.DrawCategory(&dc, LANGUAGE_FBD);
  if (const char* dir = std::getenv("FENRA_DRAW_PNG_DIR"))
    bitmap.GetImage()->save(QString::fromUtf8((std::string(dir) + "/palette_bsc.png").c_str()));
  const COLORREF kFill = RGB(245, 217, 129);
  for (int i = 0; i < 8; ++i) {
    const CRect rc = CWorkspaceView::GetEntryRect(i);
    EXPECT_EQ(dc.GetPixel(rc.left, rc.top + 10), RGB(0, 0, 0)) << i;  // outline
    EXPECT_EQ(dc.GetPixel(rc.left + 2, rc.bottom - 2), kFill) << i;
  }
  // The pick's frame lies four pixels outside its box, the others have none.
  const CRect picked = CWorkspaceView::GetEntryRect(1);
  EXPECT_EQ(dc.GetPixel(picked.left - 4, picked.top + 10), RGB(200, 0, 0));
  EXPECT_EQ(dc.GetPixel(picked.right + 4, picked.top + 10), RGB(200, 0, 0));
  const CRect other = CWorkspaceView::GetEntryRect(0);
  EXPECT_EQ(dc.GetPixel(other.left - 4, other.top + 10), RGB(255, 255, 255));
  // Each box carries a name beside it (dark pixels).
  int dark = 0;
  for (int y = other.top; y < other.bottom; ++y)
    for (int x = other.right + 5; x < 150; ++x) dark += IsDark(dc.GetPixel(x, y));
  EXPECT_GT(dark, 0);
  CString name = page.GetEntryName(1, LANGUAGE_FBD, 0x51);
  EXPECT_TRUE(name == u"AND(Edge)");
  // A LAD page: AND(Edge) and NAND(Edge) with their own names.
  EXPECT_TRUE(page.GetEntryName(1, LANGUAGE_LAD, 0x51) == u"NAND(Edge)");
  // An older FBD "I/O" page skips the Function Key's name.
  page.m_nCategory = 2;
  EXPECT_TRUE(page.GetEntryName(1, LANGUAGE_FBD, 0x21) == u"Shift Register Bit");
  page.m_nCategory = 0;
  // Aux, Math and Profile draw nothing at all for an older series.
  g_wHardwareCode = 0x2101;
  dc.FillSolidRect(0, 0, 160, 420, RGB(255, 255, 255));
  page.m_nCategory = 4;
  page.DrawCategory(&dc, LANGUAGE_FBD);
  EXPECT_EQ(dc.GetPixel(12, 20), RGB(255, 255, 255));
  g_wHardwareCode = DEFAULT_HARDWARE_CODE;
}

}  // namespace
