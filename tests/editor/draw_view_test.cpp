// The diagram view: the zoom mapping and steps, pointer positions, the page
// grid, painting through the off-screen bitmap in a window, and the inactive
// view that keeps its last image.
#include "draw_fixture.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <vector>

#include "platform/ui/Frame.h"
#include "platform/ui/WinApp.h"

using namespace drawtest;

namespace {

TEST(DrawView, NearestIntRoundsHalfAwayFromZero) {
  const struct {
    float x;
    int r;
  } cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {2.5f, 3}, {-0.5f, -1}, {-1.49f, -1}, {-2.5f, -3}, {74.9f, 75}};
  for (const auto& c : cases) EXPECT_EQ(CFenraView::NearestInt(c.x), c.r) << c.x;
}

TEST(DrawView, ZoomStepsAndLimits) {
  Scene s;
  // In: 0.25 -> 0.5 -> 0.75 -> 1.0 -> 1.5 -> ... -> 4.0, clamped there.
  const float up[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f};
  for (size_t i = 0; i + 1 < std::size(up); ++i) EXPECT_FLOAT_EQ(CFenraView::NextZoomStep(up[i], TRUE), up[i + 1]);
  for (size_t i = std::size(up) - 1; i > 0; --i) EXPECT_FLOAT_EQ(CFenraView::NextZoomStep(up[i], FALSE), up[i - 1]);
  EXPECT_FLOAT_EQ(s.view.ClampZoom(4.5f), 4.0f);
  EXPECT_FLOAT_EQ(s.doc.m_fZoom, 4.0f);
  EXPECT_FLOAT_EQ(s.view.ClampZoom(0.1f), 0.25f);
  EXPECT_FLOAT_EQ(s.view.ClampZoom(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(s.view.ClampZoom(1.5f), 1.5f);
}

TEST(DrawView, ZoomMappingScalesDiagramUnitsToPixels) {
  Scene s;
  s.Add(BLOCK_TYPE_AND, 100, 100);
  for (float z : {0.25f, 0.5f, 1.0f, 1.5f, 2.0f}) {
    s.doc.m_fZoom = z;
    Image img(s.view, 400, 400);
    EXPECT_EQ(img.dc.GetMapMode(), MM_ISOTROPIC);
    EXPECT_EQ(img.dc.GetWindowExt(), CSize(100, 100));
    EXPECT_EQ(img.dc.GetViewportExt(), CSize(CFenraView::NearestInt(z * 100), CFenraView::NearestInt(z * 100)));
    // The body's top-left fill pixel lands at (103, 103) x zoom on the bitmap.
    const QImage& q = *img.bitmap.GetImage();
    const int d = static_cast<int>(104 * z);
    EXPECT_EQ(QColor(q.pixel(d, d)), QColor(255, 222, 140)) << z;
  }
}

TEST(DrawView, PointerPositionsBecomeDiagramUnitsTruncated) {
  Scene s;
  const struct {
    float z;
    POINT client, diagram;
  } cases[] = {{1.0f, {37, 81}, {37, 81}}, {1.5f, {101, 75}, {67, 50}}, {0.75f, {10, 11}, {13, 14}},
               {0.25f, {3, 1}, {12, 4}},   {4.0f, {7, 15}, {1, 3}}};
  for (const auto& c : cases) {
    s.doc.m_fZoom = c.z;
    EXPECT_EQ(s.view.ClientToDiagram(c.client), CPoint(c.diagram)) << c.z;
  }
}

TEST(DrawView, PageGridFrameDividersAndOutsideArea) {
  Scene s;
  s.doc.m_rcDiagram = {0, 0, 600, 400};
  s.doc.m_sizePage = {300, 200};
  s.doc.m_nPageLayout[0] = 2;
  s.doc.m_nPageLayout[1] = 2;
  Image img(s.view, 700, 500, "page_grid");
  EXPECT_EQ(img.At(150, 100), kSheet);
  EXPECT_EQ(img.At(650, 100), RGB(128, 128, 128));  // outside the diagram area
  EXPECT_EQ(img.At(150, 450), RGB(128, 128, 128));
  EXPECT_EQ(img.At(150, 0), kBlack);                 // the frame, 2 wide
  EXPECT_EQ(img.At(150, 397), kBlack);               // bottom at y - 2
  EXPECT_EQ(img.At(0, 100), kBlack);
  // Dashed green dividers at x = 300 and y = 200: some dashes, some gaps.
  const COLORREF green = RGB(0, 196, 98);
  const int nV = img.Count(299, 5, 301, 395, green);
  const int nH = img.Count(5, 199, 595, 201, green);
  EXPECT_GT(nV, 100);
  EXPECT_LT(nV, 390);
  EXPECT_GT(nH, 150);
  EXPECT_LT(nH, 590);
}

// A view in a window: painting blits the off-screen image, zooming keeps the
// centre, and a view that is not the active one keeps its last image.
class DrawViewWindow : public ::testing::Test {
 protected:
  // The window's view deletes itself when its window goes.
  void SetUp() override {
    pView = new CFenraView;
    pView->SetDocument(&s.doc);
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    s.doc.m_rcDiagram = {0, 0, 1200, 900};
    pView->OnInitialUpdate();
    pView->GetWidget()->show();
    QApplication::processEvents();
  }
  void TearDown() override { pView->DestroyWindow(); }
  QImage Grab() {
    pView->InvalidateView();
    QApplication::processEvents();
    return pView->GetClientWidget()->grab().toImage();
  }
  Scene s;
  CFenraView* pView = nullptr;
};

TEST_F(DrawViewWindow, PaintShowsTheDiagramScrolled) {
  s.Add(BLOCK_TYPE_AND, 300, 250);
  pView->ScrollToPosition(CPoint(250, 200));
  QApplication::processEvents();
  const QImage img = Grab();
  EXPECT_EQ(QColor(img.pixel(53 + 1, 53 + 1)), QColor(255, 222, 140));
  EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(180, 180, 180));
}

TEST_F(DrawViewWindow, ZoomKeepsTheCentreAndGoesToTheCornerFromBelowOne) {
  CRect rc;
  pView->GetClientRect(&rc);
  pView->ScrollToPosition(CPoint(300, 200));
  const CPoint centre = pView->GetViewCentre();
  EXPECT_EQ(centre, CPoint(300 + rc.Width() / 2, 200 + rc.Height() / 2));
  pView->SetZoom(0.75f);
  EXPECT_FLOAT_EQ(s.doc.m_fZoom, 0.75f);
  EXPECT_EQ(pView->m_sizeScroll.cx, 900);
  EXPECT_EQ(pView->m_sizeScroll.cy, 675);
  const CPoint expect(CFenraView::NearestInt(centre.x * 0.75f) - rc.Width() / 2,
                      CFenraView::NearestInt(centre.y * 0.75f) - rc.Height() / 2);
  EXPECT_EQ(pView->GetScrollPosition(), expect);
  pView->SetZoom(1.0f);
  EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));
}

// Printing with the block parameters ticked starts a one-shot timer: when
// it fires the view stops it, or it would fire for the life of the view.
TEST_F(DrawViewWindow, ThePrintTimerIsStoppedWhenItFires) {
  pView->m_bAskPrintSetup = TRUE;
  pView->m_bPrintParams = TRUE;
  pView->OnEndPrinting(nullptr, nullptr);
  pView->SendMessage(WM_TIMER, 8, 0);
  EXPECT_FALSE(pView->KillTimer(8)) << "the timer still runs";
}

TEST_F(DrawViewWindow, InactiveViewKeepsItsLastImage) {
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 100, 100);
  QImage before = Grab();
  ASSERT_EQ(QColor(before.pixel(104, 104)), QColor(255, 222, 140));
  // Another view of another frame is active: repaints blit the old image.
  CWinApp app(u"draw test");
  CFrameWnd frame;
  CFenraView other;
  app.m_pMainWnd = &frame;
  frame.SetActiveView(&other, FALSE);
  b->m_ptPos = {200, 200};
  QImage stale = Grab();
  EXPECT_EQ(QColor(stale.pixel(104, 104)), QColor(255, 222, 140));
  frame.SetActiveView(pView, FALSE);
  QImage fresh = Grab();
  EXPECT_EQ(QColor(fresh.pixel(104, 104)), QColor(180, 180, 180));
  EXPECT_EQ(QColor(fresh.pixel(204, 204)), QColor(255, 222, 140));
  frame.SetActiveView(nullptr, FALSE);
  app.m_pMainWnd = nullptr;
}

}  // namespace

namespace {

// A program of many wired function blocks, saved to a file and opened into a
// fresh document: its window at zoom 1.0 shows every block and wire that
// falls in the client area where the blocks and routes put them.
TEST_F(DrawViewWindow, ProgramOpenedFromAFileIsShown) {
  Scene src;
  std::vector<CBlockObj*> blocks;
  for (int i = 0; i < 120; ++i) {
    CBlockObj* b = src.Add(i % 2 ? BLOCK_TYPE_OR : BLOCK_TYPE_AND, 40 + 60 * (i % 12), 40 + 70 * (i / 12));
    ASSERT_NE(b, nullptr);
    blocks.push_back(b);
  }
  for (int i = 1; i < 120; ++i) {
    CBlockObj* a = blocks[i - 1];
    CBlockObj* b = blocks[i];
    if (i % 12 == 0) continue;
    const int ya = a->GetPinY(10), yb = b->GetPinY(0);
    src.Wire(a, 10, b, 0, {{a->m_ptPos.x + 30, ya}, {a->m_ptPos.x + 32, ya}, {a->m_ptPos.x + 32, yb}, {b->m_ptPos.x - 5, yb}});
  }
  const std::string path = ::testing::TempDir() + "draw_open_test.qfb";
  ASSERT_TRUE(src.doc.OnSaveDocument(CString::FromUtf8(path.c_str())));
  ASSERT_TRUE(s.doc.OnOpenDocument(CString::FromUtf8(path.c_str())));
  ASSERT_EQ(s.doc.m_blockList.GetCount(), 120);
  s.doc.m_fZoom = 1.0f;
  pView->OnInitialUpdate();
  const QImage img = Grab();
  if (const char* dir = std::getenv("FENRA_DRAW_PNG_DIR")) img.save(QString::fromUtf8(dir) + "/opened.png");
  CRect rc;
  pView->GetClientRect(&rc);
  int nChecked = 0;
  for (CObject* p : s.doc.m_blockList) {
    const auto* b = static_cast<CBlockObj*>(p);
    if (b->m_ptPos.x + 20 >= rc.right || b->m_ptPos.y + 20 >= rc.bottom) continue;
    EXPECT_EQ(QColor(img.pixel(b->m_ptPos.x + 2, b->m_ptPos.y + 2)), QColor(255, 222, 140)) << b->m_nId;
    EXPECT_EQ(QColor(img.pixel(b->m_ptPos.x, b->m_ptPos.y + 15)), QColor(0, 0, 0)) << b->m_nId;
    ++nChecked;
  }
  EXPECT_GT(nChecked, 20);
  for (CObject* p : s.doc.m_lineList) {
    const auto* w = static_cast<CConnectLineObj*>(p);
    const POINT a = w->m_route[2], b = w->m_route[3];
    const int x = (a.x + b.x) / 2;
    if (x >= rc.right || a.y >= rc.bottom) continue;
    EXPECT_EQ(QColor(img.pixel(x, b.y)), QColor(0, 0, 0));
  }
  std::remove(path.c_str());
}

}  // namespace
