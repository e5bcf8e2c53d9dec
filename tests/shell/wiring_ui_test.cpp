// Wiring by hand in the running program, offscreen: the Connect command,
// clicks on pins (output first and input first), the hover hints and
// refusals, dragging a wire's end to another pin, undo of each step, the
// simulation clicks on inputs, and the wires of a saved and reopened file.
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "blocks/ConnectLine.h"
#include "document/DocFile.h"
#include "editor/FenraView.h"
#include "shell_fixture.h"
#include "simulation/ChildFrm.h"

namespace {
using shelltest::Shell;

// Builds a four-block program, feeds synthetic mouse events straight to the diagram's viewport,
// then reads the result from the public fields of the document and the view. NewProgram has to run
// first, because the pin and drawing helpers use the pointers it sets. DrawProgram goes through
// the same clicks and leaves connect mode on.
class WiringUi : public Shell {
 protected:
  // A new program with I1, I2, an AND gate and Q1 placed apart.
  void NewProgram() {
    Start();
    Command(ID_FILE_NEW);
    m_doc = GetActiveDocument();
    ASSERT_NE(m_doc, nullptr);
    m_i1 = Place(BLOCK_TYPE_IN, 60, 60);
    m_i2 = Place(BLOCK_TYPE_IN, 60, 160);
    m_and = Place(BLOCK_TYPE_AND, 220, 100);
    m_q1 = Place(BLOCK_TYPE_OUT, 380, 100);
    ASSERT_NE(View(), nullptr);
    View()->InvalidateView();
    Pump();
  }
  // The position is written straight to the block after AddBlock. EXPECT_TRUE only records a
  // refused block, so the pointer is returned either way.
  CBlockObj* Place(int nType, int x, int y) {
    CBlockObj* b = CreateBlockByType(nType);
    EXPECT_TRUE(m_doc->AddBlock(b));
    b->m_ptPos = {x, y};
    return b;
  }
  // Looked up on each call rather than stored, so it follows the active child window; null when
  // there is none or it shows another kind of view.
  CFenraView* View() {
    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  QWidget* Viewport() { return qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport(); }
  // The pin's rectangle is reduced to its centre: left 216 and right 224 give x = 220. Inputs
  // count from 0, and these tests use 10 for the output.
  POINT Pin(CBlockObj* b, int nPin) {
    RECT rc{};
    EXPECT_TRUE(m_doc->GetPinPoint(&rc, b, nPin));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  // Mouse events at a diagram point (zoom 1, not scrolled: client = diagram).
  void Send(QEvent::Type type, POINT p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local(p.x, p.y);
    QMouseEvent e(type, local, Viewport()->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // sendEvent delivers before it returns, so a check right after a mouse helper already sees the
    // handler's effect, and the event can live on the stack.
    QApplication::sendEvent(Viewport(), &e);
  }
  void Move(POINT p, bool bLeftDown = false) {
    Send(QEvent::MouseMove, p, Qt::NoButton, bLeftDown ? Qt::LeftButton : Qt::NoButton);
  }
  void Press(POINT p) { Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
  // Qt's last argument is the button state after the event, so a release names the left button as
  // the cause but reports none held.
  void Release(POINT p) { Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
  // The pointer is moved there first, so the press arrives after the hover handling for the same
  // point.
  void Click(POINT p) {
    Move(p);
    Press(p);
    Release(p);
  }
  CConnectLineObj* LastLine() {
    return m_doc->m_lineList.IsEmpty() ? nullptr : static_cast<CConnectLineObj*>(m_doc->m_lineList.GetTail());
  }
  // I1 -> AND <- I2, AND -> Q1, drawn with the mouse; the middle one from the input.
  void DrawProgram() {
    // The command is a toggle, so call this only while the view is not in connect mode.
    Command(ID_CONNECT_MODE);
    ASSERT_EQ(View()->m_nEditMode, EDIT_MODE_CONNECT);
    Click(Pin(m_i1, 10));
    Click(Pin(m_and, 0));
    // Starting at the input makes AND pin 1 the stored source and I2 pin 10 the stored
    // destination; the saved-file test relies on that order.
    Click(Pin(m_and, 1));
    Click(Pin(m_i2, 10));
    Click(Pin(m_and, 10));
    Click(Pin(m_q1, 0));
    ASSERT_EQ(m_doc->m_lineList.GetCount(), 3);
  }

  CFenraDoc* m_doc = nullptr;
  CBlockObj *m_i1 = nullptr, *m_i2 = nullptr, *m_and = nullptr, *m_q1 = nullptr;
};

TEST_F(WiringUi, ClicksOnTwoPinsDrawAWireEitherWayAndUndoTakesItBack) {
  NewProgram();
  Command(ID_CONNECT_MODE);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_CONNECT);
  Move(Pin(m_and, 1));
  EXPECT_EQ(View()->m_strTipText, CString(u"In2"));
  // Taken before the first wire, so the later nUndo + 2 shows that each wire costs exactly one
  // undo step.
  const int nUndo = m_doc->m_undo.GetCurrentIndex();

  Click(Pin(m_i1, 10));
  EXPECT_EQ(View()->m_nWireClicks, 1) << "releasing on the start pin keeps the wire in progress";
  Move(Pin(m_and, 0));
  EXPECT_EQ(View()->m_wireDraft.m_ptEnd.x, Pin(m_and, 0).x) << "the wire in progress follows the pointer";
  Click(Pin(m_and, 0));
  ASSERT_EQ(m_doc->m_lineList.GetCount(), 1);
  EXPECT_EQ(m_and->m_nSrcId[0], m_i1->m_nId);
  EXPECT_EQ(LastLine()->m_route.GetSize() >= 2, true);

  // From the input first, and by dragging from pin to pin.
  Move(Pin(m_and, 1));
  // Here the wire is completed by releasing on a different pin, with no second click.
  Press(Pin(m_and, 1));
  Move(Pin(m_i2, 10), true);
  Release(Pin(m_i2, 10));
  ASSERT_EQ(m_doc->m_lineList.GetCount(), 2);
  EXPECT_EQ(m_and->m_nSrcId[1], m_i2->m_nId);
  EXPECT_EQ(m_doc->m_undo.GetCurrentIndex(), nUndo + 2);

  ASSERT_TRUE(m_doc->m_undo.Undo());
  EXPECT_EQ(m_doc->m_lineList.GetCount(), 1);
  ASSERT_TRUE(m_doc->m_undo.Redo());
  EXPECT_EQ(m_doc->m_lineList.GetCount(), 2);

  // Connect again returns to selecting.
  Command(ID_CONNECT_MODE);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_SELECT);
}

TEST_F(WiringUi, HoverShowsWhyATargetIsRefusedAndTheClickMakesNothing) {
  NewProgram();
  CBlockObj* and2 = Place(BLOCK_TYPE_AND, 220, 220);
  Command(ID_CONNECT_MODE);
  Click(Pin(m_i1, 10));
  // Output to output is refused with state 1; the loop further down gives state 2.
  Move(Pin(m_i2, 10));
  EXPECT_EQ(View()->m_strTipText, CString(u"Incompatible connectors!"));
  EXPECT_EQ(View()->m_nWireTargetState, 1);
  Click(Pin(m_i2, 10));
  EXPECT_EQ(m_doc->m_lineList.GetCount(), 0);
  // The refused click also drops the wire in progress, so the next click starts a new one.
  EXPECT_EQ(View()->m_nWireClicks, 0);

  Click(Pin(m_and, 10));
  Click(Pin(and2, 0));
  ASSERT_EQ(m_doc->m_lineList.GetCount(), 1);
  // AND already feeds and2, so a wire from and2 back into AND would close a loop with no output or
  // flag in it.
  Click(Pin(and2, 10));
  Move(Pin(m_and, 1));
  EXPECT_EQ(View()->m_strTipText, CString(u"Recursions only allowed via outputs and flags!"));
  EXPECT_EQ(View()->m_nWireTargetState, 2);
  Click(Pin(m_and, 1));
  EXPECT_EQ(m_doc->m_lineList.GetCount(), 1);

  // The hint window shows the text at the pointer once the pointer rests.
  Move(Pin(m_and, 2));
  EXPECT_EQ(View()->m_tip.GetText(), CString(u"In3"));
  EXPECT_TRUE(PumpUntil([&] { return View()->m_tip.IsWindowVisible(); }, 3000));
}

TEST_F(WiringUi, AWireEndDraggedToAnotherPinIsReattached) {
  NewProgram();
  DrawProgram();
  CConnectLineObj* w = static_cast<CConnectLineObj*>(m_doc->m_lineList.GetHead());  // I1 -> AND 0
  CBlockObj* or2 = Place(BLOCK_TYPE_OR, 220, 220);
  // What the select click does on the end of a selected wire.
  CFenraView* v = View();
  v->m_nEditMode = EDIT_MODE_DRAG_WIRE;
  v->m_pCurLine = w;
  w->m_bSelected = 1;
  v->m_selLines.AddTail(w);
  w->m_bEndDrag = 1;
  // 1 picks the destination end: the last route point and m_pDstBlock change, while I1 stays the
  // source.
  w->m_nDragEnd = 1;
  Move(Pin(or2, 0), true);
  EXPECT_EQ(w->m_route[w->m_route.GetSize() - 1].x, Pin(or2, 0).x);
  Release(Pin(or2, 0));
  EXPECT_EQ(v->m_nEditMode, EDIT_MODE_SELECT);
  EXPECT_EQ(w->m_pDstBlock, or2);
  // Reattaching must also free the old input; otherwise AND would still read I1 without a wire.
  EXPECT_EQ(m_and->m_nSrcId[0], SRC_UNCONNECTED);
  EXPECT_EQ(or2->m_nSrcId[0], m_i1->m_nId);
  EXPECT_EQ(w->m_bEndDrag, 0);

  // Released over no pin, the end snaps back.
  v->m_nEditMode = EDIT_MODE_DRAG_WIRE;
  // The first drop cleared the drag state, so it is set again for the second.
  w->m_bEndDrag = 1;
  w->m_nDragEnd = 1;
  Move(POINT{600, 400}, true);
  Release(POINT{600, 400});
  EXPECT_EQ(w->m_pDstBlock, or2);
  EXPECT_EQ(w->m_route[w->m_route.GetSize() - 1].x, w->m_ptEnd.x);
}

TEST_F(WiringUi, InSimulationInputsAreSwitchedAndPressedOnTheDiagram) {
  NewProgram();
  DrawProgram();
  // I1 keeps its default and flips on each press, while I2 is 1 only as long as the button is
  // held.
  m_i2->m_nOptP = 1;  // a push button
  Command(ID_SIMULATION);
  ASSERT_TRUE(View()->IsSimulating());
  const POINT i1 = {m_i1->m_ptPos.x + 10, m_i1->m_ptPos.y + 10};
  const POINT i2 = {m_i2->m_ptPos.x + 10, m_i2->m_ptPos.y + 10};
  Press(i1);
  Release(i1);
  EXPECT_EQ(m_i1->m_nOutput, 1);
  Press(i2);
  EXPECT_EQ(m_i2->m_nOutput, 1);
  // Q1 changes only when simulation passes run, hence the pumping. AND reaches 1 with just pins 0
  // and 1 wired.
  EXPECT_TRUE(PumpUntil([&] { return m_q1->m_nOutput == 1 && m_and->m_nOutput == 1; }, 3000));
  Release(i2);
  EXPECT_EQ(m_i2->m_nOutput, 0);
  EXPECT_TRUE(PumpUntil([&] { return m_q1->m_nOutput == 0; }, 3000));
  Press(i1);
  Release(i1);
  EXPECT_EQ(m_i1->m_nOutput, 0);
  Command(ID_SIMULATION);
}

TEST_F(WiringUi, TheSavedFileHoldsExactlyTheWiresDrawn) {
  NewProgram();
  DrawProgram();
  const CString path = CString::FromUtf8((m_dir / "drawn.qfb").string());
  ASSERT_TRUE(m_doc->DoSave(path));
  const auto first = [&] {
    std::ifstream in(m_dir / "drawn.qfb", std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  }();
  // The first save's bytes are already in memory, so overwriting the same path is fine; saving an
  // unchanged document must give identical bytes.
  ASSERT_TRUE(m_doc->DoSave(path));
  std::ifstream in(m_dir / "drawn.qfb", std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}), first);

  CFenraDoc back;
  // The document is a local variable, so the framework must not delete it.
  back.m_bAutoDelete = FALSE;
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(back, reinterpret_cast<const BYTE*>(first.data()), first.size(), &error));
  ASSERT_EQ(back.m_lineList.GetCount(), 3);
  const struct {
    int nSrc, nSrcPin, nDst, nDstPin;
  } want[] = {{m_i1->m_nId, 10, m_and->m_nId, 0},
              {m_and->m_nId, 1, m_i2->m_nId, 10},
              {m_and->m_nId, 10, m_q1->m_nId, 0}};
  // The count asserted above keeps i inside the three rows of want, which are in drawing order.
  int i = 0;
  for (CObject* p : back.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    EXPECT_EQ(w->m_nSrcId, want[i].nSrc);
    EXPECT_EQ(w->m_nSrcPin, want[i].nSrcPin);
    EXPECT_EQ(w->m_nDstId, want[i].nDst);
    EXPECT_EQ(w->m_nDstPin, want[i].nDstPin);
    // The file's block ids must have been resolved to blocks of the reopened document.
    EXPECT_NE(w->m_pSrcBlock, nullptr);
    EXPECT_NE(w->m_pDstBlock, nullptr);
    ++i;
  }
}

}  // namespace
