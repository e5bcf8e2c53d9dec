// The view's commands in the running application, through the mouse, the
// keys and the system clipboard: Copy, Cut and Paste between two open
// programs, Cut/Join Connection.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>

#include "blocks/BlockObj.h"
#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

constexpr UINT ID_FILE_NEW_LADDER = 32824;

class ClipboardUi : public Shell {
 protected:
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CFenraDoc* Doc() { return View()->GetDocument(); }
  QWidget* Viewport() { return qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport(); }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), Viewport()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &e);
  }
  void Click(QPoint p) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Pump();
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(View()->GetWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(View()->GetWidget(), &release);
    Pump();
    m_app->RunIdle();
  }
  void Place(int nType, QPoint p) {
    Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, nType);
    Click(p);
    Key(Qt::Key_Escape);
  }
  POINT Pin(CBlockObj* b, int nPin) {
    RECT rc{};
    EXPECT_TRUE(Doc()->GetPinPoint(&rc, b, nPin));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  // I1 -> AND -> Q1 in a new program.
  void DrawProgram() {
    Command(ID_FILE_NEW);
    ASSERT_NE(View(), nullptr);
    Place(BLOCK_TYPE_IN, {80, 100});
    Place(BLOCK_TYPE_AND, {220, 100});
    Place(BLOCK_TYPE_OUT, {360, 100});
    ASSERT_EQ(Doc()->m_blockList.GetCount(), 3);
    auto b = [&](int i) { return static_cast<CBlockObj*>(Doc()->m_blockList.GetAt(Doc()->m_blockList.FindIndex(i))); };
    for (auto [x, y] : {std::pair{b(0), b(1)}, std::pair{b(1), b(2)}}) {
      const POINT p = Pin(x, 10), q = Pin(y, 0);
      View()->ConnectPins(p.x, p.y, nullptr, -1, FALSE);
      View()->ConnectPins(q.x, q.y, nullptr, -1, FALSE);
    }
    ASSERT_EQ(Doc()->m_lineList.GetCount(), 2);
  }
};

TEST_F(ClipboardUi, CopyIntoASecondProgramCutRemovesTheOriginalsLadderRefuses) {
  Start();
  DrawProgram();
  CFenraDoc* pFirst = Doc();
  Key(Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(View()->m_selBlocks.GetCount(), 3);
  Key(Qt::Key_C, Qt::ControlModifier);

  Command(ID_FILE_NEW);
  ASSERT_NE(Doc(), pFirst);
  Click({150, 250});
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Doc()->m_blockList.GetCount(), 3);
  EXPECT_EQ(Doc()->m_lineList.GetCount(), 2);
  LONG left = 100000, top = 100000;
  for (CObject* o : Doc()->m_blockList) {
    left = std::min(left, static_cast<CBlockObj*>(o)->m_ptPos.x);
    top = std::min(top, static_cast<CBlockObj*>(o)->m_ptPos.y);
  }
  EXPECT_EQ(left, 150);  // the copy's top-left corner at the click
  EXPECT_LE(top, 250);   // a wire may lie above the blocks
  for (CObject* o : Doc()->m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(o);
    EXPECT_EQ(w->m_pDstBlock->m_nSrcId[w->m_nDstPin], w->m_pSrcBlock->m_nId);
  }
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());

  // A ladder program refuses the function blocks.
  Command(ID_FILE_NEW_LADDER);
  ASSERT_TRUE(Doc()->IsLadder());
  Click({150, 250});
  CTestAnswers::Reset();
  CTestAnswers::PushMessageBox(IDYES);  // paste without connections?
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 0);
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text.Find(u"Insertion is not allowed."), 0) << boxes[1].text.ToUtf8();

  // Ctrl+X in the first program removes the originals.
  for (CView* v : AfxGetDocumentViews(pFirst)) Frame()->MDIActivate(v->GetParentFrame());
  Pump();
  m_app->RunIdle();
  ASSERT_EQ(Doc(), pFirst);
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(pFirst->m_blockList.GetCount(), 0);
  EXPECT_EQ(pFirst->m_lineList.GetCount(), 0);
  Click({100, 400});
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pFirst->m_blockList.GetCount(), 3);
}

TEST_F(ClipboardUi, CutJoinModeCutsAWireAndJoinsItAgain) {
  Start();
  DrawProgram();
  auto* w = static_cast<CConnectLineObj*>(Doc()->m_lineList.GetTail());
  const POINT a = w->m_route[1], b = w->m_route[2];
  const QPoint onWire((a.x + b.x) / 2, (a.y + b.y) / 2);
  Key(Qt::Key_F11);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_CUT_JOIN);
  Click(onWire);
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 5);  // the pair
  EXPECT_EQ(Doc()->m_lineList.GetCount(), 3);
  // A click on the male joins the pair again.
  CBlockObj* m = Doc()->FindBlockByNumber(5000);
  ASSERT_NE(m, nullptr);
  Click({m->m_ptPos.x + 7, m->m_ptPos.y + 5});
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 3);
  EXPECT_EQ(Doc()->m_lineList.GetCount(), 2);
  Key(Qt::Key_F11);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_SELECT);
  // Undo gives the pair back, one step per cut or join.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 5);
}

}  // namespace
