// The program window while a program is simulated and while it is edited:
// Save and Save As are refused during simulation, from the File menu, the
// tool bar and Ctrl+S alike; the mouse closes the analog value window with a
// right press and with a press the view's capture brings from outside it;
// a double click on a function block's pin drops the wire being drawn.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <fstream>
#include <functional>
#include <iterator>

#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "shell_fixture.h"
#include "simulation/ChildFrm.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"
#include "support/table/Rows.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

// I0 -> AND -> Q0, with AI0 unwired.
void WriteProgram(const fs::path& file) {
  simtest::SimDoc doc;
  CBlockObj* in0 = doc.Add(BLOCK_TYPE_IN);
  CBlockObj* ai = doc.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* gate = doc.Add(BLOCK_TYPE_AND);
  CBlockObj* q0 = doc.Add(BLOCK_TYPE_OUT);
  in0->m_ptPos = {60, 60};
  ai->m_ptPos = {60, 200};
  gate->m_ptPos = {220, 60};
  q0->m_ptPos = {400, 60};
  doc.Wire(in0, BLOCK_FIRST_OUTPUT, gate, 0);
  doc.Wire(gate, BLOCK_FIRST_OUTPUT, q0, 0);
  simtest::RouteWires(doc.doc);
  ASSERT_TRUE(doc.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SimViewRules : public Shell {
 protected:
  void Open() {
    m_file = m_dir / "rules.qfb";
    WriteProgram(m_file);
    Start({CString::FromUtf8(m_file.c_str())});
    ASSERT_NE(View(), nullptr);
    for (CObject* p : Doc()->m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (b->m_nType == BLOCK_TYPE_AND) m_gate = b;
      if (b->m_nType == BLOCK_TYPE_ANALOGIN) m_ai = b;
    }
    ASSERT_TRUE(m_gate && m_ai);
  }
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CFenraDoc* Doc() { return View()->GetDocument(); }
  QWidget* Viewport() { return qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport(); }
  // The client point of a diagram point (the view starts unscrolled at 100 %).
  QPoint ClientOf(POINT pt) {
    const CPoint scroll = View()->GetScrollPosition();
    return QPoint(pt.x - scroll.x, pt.y - scroll.y);
  }
  QPoint PinPoint(CBlockObj* b, int nPin) {
    RECT rc{};
    EXPECT_TRUE(Doc()->GetPinPoint(&rc, b, nPin));
    return ClientOf({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(p), Viewport()->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &e);
    Pump();
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    press.setTimestamp(++m_stamp);
    QApplication::sendEvent(View()->GetWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    release.setTimestamp(++m_stamp);
    QApplication::sendEvent(View()->GetWidget(), &release);
    Pump();
    m_app->RunIdle();
  }
  // The File menu's Save and Save As as the menu shows them when it opens.
  std::pair<bool, bool> SaveItemsEnabled() {
    QMenu* file = Window()->menuBar()->actions().value(0)->menu();
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    emit file->aboutToShow();
    std::pair<bool, bool> enabled{false, false};
    int nFound = 0;
    for (QAction* a : file->actions()) {
      if (a->data().toUInt() == ID_FILE_SAVE) enabled.first = a->isEnabled(), ++nFound;
      if (a->data().toUInt() == ID_FILE_SAVE_AS) enabled.second = a->isEnabled(), ++nFound;
    }
    emit file->aboutToHide();
    EXPECT_EQ(nFound, 2);
    return enabled;
  }
  bool SaveButtonEnabled() {
    m_app->RunIdle();
    CToolBar& bar = Frame()->GetToolBar();
    auto* button = qobject_cast<QToolButton*>(bar.GetButtonWidget(bar.CommandToIndex(ID_FILE_SAVE)));
    EXPECT_NE(button, nullptr);
    return button && button->isEnabled();
  }
  // Opens the analog input's value window with a click on the block.
  bool OpenValueWindow() {
    const QPoint at = ClientOf({m_ai->m_ptPos.x + 5, m_ai->m_ptPos.y + 5});
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    return View()->m_pValueWnd != nullptr;
  }

  fs::path m_file;
  CBlockObj *m_gate = nullptr, *m_ai = nullptr;
  unsigned long m_stamp = 0;
};

// Editing, Save and Save As are enabled and Ctrl+S saves; simulating, the
// menu items and the tool button are disabled, Ctrl+S and the commands save
// nothing and ask for no name; after simulation they save again.
TEST_F(SimViewRules, SaveAndSaveAsAreRefusedWhileSimulating) {
  Open();
  const std::string saved = FileBytes(m_file);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(SaveItemsEnabled(), std::make_pair(true, true));
  EXPECT_TRUE(SaveButtonEnabled());

  Key(Qt::Key_F3);
  ASSERT_TRUE(View()->IsSimulating());
  // The run changes what the file would keep.
  m_gate->m_ptPos.x += 20;
  Doc()->SetModifiedFlag(TRUE);
  EXPECT_EQ(SaveItemsEnabled(), std::make_pair(false, false));
  EXPECT_FALSE(SaveButtonEnabled());
  Key(Qt::Key_S, Qt::ControlModifier);
  Command(ID_FILE_SAVE);
  Command(ID_FILE_SAVE_AS);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::FileDialog).empty());
  EXPECT_TRUE(FileBytes(m_file) == saved) << "the file is as it was";
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_TRUE(View()->IsSimulating());

  Key(Qt::Key_F3);
  ASSERT_FALSE(View()->IsSimulating());
  EXPECT_EQ(SaveItemsEnabled(), std::make_pair(true, true));
  EXPECT_TRUE(SaveButtonEnabled());
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_FALSE(FileBytes(m_file) == saved) << "the moved block is saved";
}

// In simulation the analog value window closes at a right press on the view,
// wherever it falls, and at a left press outside the view that the view's
// capture brings to it; a left press inside the view on empty space closes it
// as before.
TEST_F(SimViewRules, RightPressAndAPressOutsideTheViewCloseTheValueWindow) {
  Open();
  Command(ID_SIMULATION);
  ASSERT_TRUE(View()->IsSimulating());
  const QPoint empty(Viewport()->width() - 10, Viewport()->height() - 10);
  ASSERT_EQ(Doc()->BlockAtPoint(View()->ClientToDiagram(CPoint(empty.x(), empty.y()))), nullptr);

  ASSERT_TRUE(OpenValueWindow());
  Mouse(QEvent::MouseButtonPress, empty, Qt::RightButton);
  EXPECT_EQ(View()->m_pValueWnd, nullptr) << "right press on empty space";
  Mouse(QEvent::MouseButtonRelease, empty, Qt::RightButton);

  ASSERT_TRUE(OpenValueWindow());
  const QPoint onGate = ClientOf({m_gate->m_ptPos.x + 5, m_gate->m_ptPos.y + 5});
  Mouse(QEvent::MouseButtonPress, onGate, Qt::RightButton);
  EXPECT_EQ(View()->m_pValueWnd, nullptr) << "right press on a block";
  Mouse(QEvent::MouseButtonRelease, onGate, Qt::RightButton);

  // A press above the view, on the frame's own window, that the view's
  // capture takes.
  ASSERT_TRUE(OpenValueWindow());
  View()->SetCapture();
  QWidget* top = Viewport()->window();
  ASSERT_NE(top->windowHandle(), nullptr);
  const QPoint outside(5, -3);
  const QPoint inTop = Viewport()->mapTo(top, outside);
  ASSERT_GE(inTop.y(), 0);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(inTop), QPointF(top->mapToGlobal(inTop)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(top->windowHandle(), &press);
  Pump();
  EXPECT_EQ(View()->m_pValueWnd, nullptr) << "left press outside the view";
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inTop), QPointF(top->mapToGlobal(inTop)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(top->windowHandle(), &release);
  Pump();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_TRUE(View()->IsSimulating());
}

// A double click on a function block's output pin while a wire is drawn from
// it drops the wire, in connect mode and while a block type is chosen; in
// select mode the same double click on its digital input negates it.
TEST_F(SimViewRules, DoubleClickOnAFunctionBlockPinDropsTheWireBeingDrawn) {
  Open();
  const QPoint out = PinPoint(m_gate, BLOCK_FIRST_OUTPUT);
  auto doubleClick = [&](QPoint p) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    const bool bDrawing = View()->m_nWireClicks != 0;
    Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    return bDrawing;
  };
  const int nLines = Doc()->m_lineList.GetCount();
  struct {
    const char* what;
    std::function<void()> enter;
    int nMode;
  } cases[] = {
      {"connect mode", [&] { Command(ID_CONNECT_MODE); }, EDIT_MODE_CONNECT},
      {"a block type chosen", [&] { Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, BLOCK_TYPE_OR); Pump(); },
       EDIT_MODE_PLACE},
  };
  ForEachRow(cases, [&](const auto& c) {
    c.enter();
    ASSERT_EQ(View()->m_nEditMode, c.nMode) << c.what;
    EXPECT_TRUE(doubleClick(out)) << c.what << ": the first click starts a wire";
    EXPECT_EQ(View()->m_nWireClicks, 0) << c.what;
    EXPECT_FALSE(View()->m_bWireDrag) << c.what;
    EXPECT_EQ(View()->m_nEditMode, c.nMode) << c.what;
    EXPECT_EQ(Doc()->m_lineList.GetCount(), nLines) << c.what;
    Key(Qt::Key_Escape);
  });
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::Dialog).empty()) << "no sheet opened";

  ASSERT_EQ(View()->m_nEditMode, EDIT_MODE_SELECT);
  ASSERT_FALSE(m_gate->m_bPinInvert[1]);
  doubleClick(PinPoint(m_gate, 1));
  EXPECT_TRUE(m_gate->m_bPinInvert[1]);
}

}  // namespace
