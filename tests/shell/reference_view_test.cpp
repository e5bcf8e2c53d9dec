// The reference program (1024 wired function blocks) opened from its file in
// the application's window at zoom 1.0: the screenshot of the view shows the
// block bodies, the wires and the page grid where they belong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "blocks/ConnectLine.h"
#include "document/ActiveDocument.h"
#include "editor/FenraView.h"
#include "shell/FenraApp.h"
#include "shell/MainFrm.h"
#include "shell_fixture.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {
namespace fs = std::filesystem;

// The application started offscreen with its own settings folder.
class ReferenceWindow : public shelltest::Shell {
 protected:
  CFenraView* OpenReference();
};

bool InsideAnyBlock(const CFenraDoc* doc, int x, int y) {
  for (CObject* p : doc->m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(p);
    // The body with its pin stubs and the labels above it.
    if (x >= b->m_ptPos.x - 8 && x <= b->m_ptPos.x + b->m_nWidth + 8 && y >= b->m_ptPos.y - 20 &&
        y <= b->m_ptPos.y + b->m_nHeight + 2)
      return true;
  }
  return false;
}

bool OnAnyWire(const CFenraDoc* doc, int x, int y) {
  for (CObject* p : doc->m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(p);
    for (int i = 1; i < w->m_route.GetSize(); ++i) {
      const POINT a = w->m_route[i - 1], b = w->m_route[i];
      if (x >= std::min(a.x, b.x) - 2 && x <= std::max(a.x, b.x) + 2 && y >= std::min(a.y, b.y) - 2 &&
          y <= std::max(a.y, b.y) + 2)
        return true;
    }
  }
  return false;
}

// Saves the reference program, starts the application and opens the file;
// the view of the new window, NULL on failure (with the failures reported).
CFenraView* ReferenceWindow::OpenReference() {
  const fs::path file = m_dir / "reference.qfb";
  {
    // The fixture is destroyed while the framework's document host is in
    // place: its document stays its own.
    AfxEnsureToolkit();
    simtest::SimDoc sim;
    const simtest::ReferenceCounts counts = simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
    EXPECT_EQ(counts.nFunctionBlocks, MAX_FUNCTION_BLOCKS);
    simtest::RouteWires(sim.doc);
    if (!sim.doc.OnSaveDocument(CString::FromUtf8(file.c_str()))) {
      ADD_FAILURE() << "reference program not saved";
      return nullptr;
    }
  }
  m_app = std::make_unique<CFenraApp>();
  if (!m_app->InitInstance()) return nullptr;
  m_app->RunIdle();
  if (!m_app->OpenDocumentFile(CString::FromUtf8(file.c_str()))) return nullptr;
  QApplication::processEvents();
  m_app->RunIdle();
  auto* frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
  CFrameWnd* child = frame ? frame->GetActiveFrame() : nullptr;
  return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
}

TEST_F(ReferenceWindow, ProgramOpenedFromItsFileIsShownAtZoomOne) {
  CFenraView* view = OpenReference();
  ASSERT_NE(view, nullptr);
  CFenraDoc* doc = GetActiveDocument();
  ASSERT_EQ(doc, view->GetDocument());
  ASSERT_GT(doc->m_blockList.GetCount(), MAX_FUNCTION_BLOCKS);
  ASSERT_FLOAT_EQ(doc->m_fZoom > 0 ? doc->m_fZoom : 1.0f, 1.0f);
  ASSERT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  // The whole window for the diagram: the toolbox and the information window hidden.
  auto* frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
  frame->ShowControlBar(&frame->m_wndWorkBox, FALSE, FALSE);
  frame->ShowControlBar(&frame->m_wndInfoBar, FALSE, FALSE);
  QApplication::processEvents();
  view->InvalidateView();
  QApplication::processEvents();
  const QImage img = view->GetClientWidget()->grab().toImage();
  if (const char* dir = std::getenv("FENRA_DRAW_PNG_DIR")) img.save(QString::fromUtf8(dir) + "/reference.png");
  CRect rc;
  view->GetClientRect(&rc);
  ASSERT_GT(rc.Width(), 300);
  ASSERT_GT(rc.Height(), 200);

  // The body of the first function block along its top, away from its
  // symbol and the wires crossing it.
  const CBlockObj* first = nullptr;
  for (CObject* p : doc->m_blockList)
    if (static_cast<CBlockObj*>(p)->m_nType != BLOCK_TYPE_IN) {
      first = static_cast<CBlockObj*>(p);
      break;
    }
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->m_ptPos, CPoint(100, 20));
  int nFill = 0;
  for (int y = first->m_ptPos.y + 2; y < first->m_ptPos.y + 5; ++y)
    for (int x = first->m_ptPos.x + 2; x < first->m_ptPos.x + first->m_nWidth - 2; ++x)
      if (!OnAnyWire(doc, x, y)) {
        EXPECT_EQ(QColor(img.pixel(x, y)), QColor(255, 222, 140)) << x << "," << y;
        ++nFill;
      }
  EXPECT_GT(nFill, 10);

  // Wires: the middle of each vertical run that lies in the client area clear of the blocks.
  int nWires = 0;
  for (CObject* p : doc->m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(p);
    if (w->m_route.GetSize() != 4) continue;
    const POINT a = w->m_route[1], b = w->m_route[2];
    const int x = a.x, y = (a.y + b.y) / 2;
    if (x < 0 || y < 0 || x >= rc.right || y >= rc.bottom || InsideAnyBlock(doc, x, y)) continue;
    EXPECT_EQ(QColor(img.pixel(x, y)), QColor(0, 0, 0)) << x << "," << y;
    ++nWires;
  }
  EXPECT_GT(nWires, 5);

  // The page: its background and the frame along its top and left edges
  // (the program's diagram is one 1024 x 768 page, so its dividers and its
  // right and bottom edges lie outside the window).
  ASSERT_EQ(doc->m_rcDiagram.left, 0);
  ASSERT_EQ(doc->m_rcDiagram.top, 0);
  ASSERT_FALSE(InsideAnyBlock(doc, 70, 10) || OnAnyWire(doc, 70, 10));
  EXPECT_EQ(QColor(img.pixel(70, 10)), QColor(GetRValue(view->m_crBackground), GetGValue(view->m_crBackground),
                                            GetBValue(view->m_crBackground)));
  int nFrame = 0;
  for (int x = 2; x < rc.right; ++x) {
    if (InsideAnyBlock(doc, x, 0) || OnAnyWire(doc, x, 0)) continue;
    EXPECT_EQ(QColor(img.pixel(x, 0)), QColor(0, 0, 0)) << x;
    ++nFrame;
  }
  for (int y = 2; y < rc.bottom; ++y) {
    if (InsideAnyBlock(doc, 0, y) || OnAnyWire(doc, 0, y)) continue;
    EXPECT_EQ(QColor(img.pixel(0, y)), QColor(0, 0, 0)) << y;
    ++nFrame;
  }
  EXPECT_GT(nFrame, 100);
}

}  // namespace

namespace {

BOOL MenuEnabled(CWnd* pFrame, UINT nID) {
  CCmdUI ui;
  ui.m_nID = nID;
  ui.DoUpdate(pFrame, TRUE);
  return ui.m_bEnabled;
}

// The View menu's Zoom Out and Zoom In step the program's window through
// 0.75, 0.5 and 0.25 and back; each step is shown at once, and a command is
// disabled at its end of the range.
TEST_F(ReferenceWindow, ZoomCommandsOfTheViewMenuStepTheWindow) {
  CFenraView* view = OpenReference();
  ASSERT_NE(view, nullptr);
  CFenraDoc* doc = view->GetDocument();
  CWnd* frame = m_app->m_pMainWnd;
  EXPECT_TRUE(MenuEnabled(frame, ID_VIEW_ZOOM_OUT));
  EXPECT_TRUE(MenuEnabled(frame, ID_VIEW_ZOOM_IN));
  for (float z : {0.75f, 0.5f, 0.25f}) {
    frame->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_OUT, 0);
    EXPECT_FLOAT_EQ(doc->m_fZoom, z);
  }
  EXPECT_FALSE(MenuEnabled(frame, ID_VIEW_ZOOM_OUT));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  EXPECT_EQ(view->m_sizeScroll.cx, CFenraView::NearestInt((doc->m_rcDiagram.right - doc->m_rcDiagram.left) * 0.25f));
  QApplication::processEvents();
  const QImage img = view->GetClientWidget()->grab().toImage();
  if (const char* dir = std::getenv("FENRA_DRAW_PNG_DIR")) img.save(QString::fromUtf8(dir) + "/reference_zoom25.png");
  // The first function block (100, 20) at a quarter of its size: its fill
  // one pixel inside its top left corner.
  EXPECT_EQ(QColor(img.pixel(26, 6)), QColor(255, 222, 140));
  // Without scroll bars the client is larger: its right and bottom edges
  // show the grey outside the sheet too, not a stale or empty bitmap.
  CRect rc;
  view->GetClientRect(&rc);
  EXPECT_EQ(img.width(), rc.Width());
  for (const QPoint& pt : {QPoint(rc.right - 1, rc.bottom - 1), QPoint(rc.right - 1, 400), QPoint(rc.Width() / 2, rc.bottom - 1)})
    EXPECT_EQ(QColor(img.pixel(pt)), QColor(128, 128, 128)) << pt.x() << "," << pt.y();
  frame->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
  EXPECT_FLOAT_EQ(doc->m_fZoom, 0.5f);
  for (int i = 0; i < 10; ++i) frame->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
  EXPECT_FLOAT_EQ(doc->m_fZoom, 4.0f);
  EXPECT_FALSE(MenuEnabled(frame, ID_VIEW_ZOOM_IN));
  EXPECT_TRUE(MenuEnabled(frame, ID_VIEW_ZOOM_OUT));
}

}  // namespace
