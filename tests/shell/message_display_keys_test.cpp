// The frame's keys in the message text display of a simulation, in the real
// program window: with the "Message texts" window in front and its grid
// holding the focus, F3 ends the simulation (and closes the window) as it
// does in the diagram, once; the keys the grid copies with stay with it. Its
// time and date elements show the simulation's clock.
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include "blocks/BlockComm.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "messagetext/MsgTextDisplay.h"
#include "messagetext/ValuePopup.h"
#include "shell/core/AppGlobals.h"
#include "shell_fixture.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimIODlg.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"
#include "tests/messagetext/ElementTexts.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

// What the message shows besides "HELLO".
enum class Extra { None, Timer, Clock };

// I0 enables a message "HELLO". With a timer, its second line shows the
// timer's time from column 9 on, past the display's twelfth column. With the
// clock, a weekly timer switches on every day at 22:00 and the message shows
// the time it came on (line 2), Current Time (line 3) and Current Date (line 4).
void WriteMessageProgram(const fs::path& file, Extra extra = Extra::None) {
  simtest::SimDoc doc;
  CBlockObj* in = doc.Add(BLOCK_TYPE_IN);
  auto* msg = static_cast<CBlockMSGTEXT*>(doc.Add(BLOCK_TYPE_MSGTEXT));
  in->m_ptPos = {60, 60};
  msg->m_ptPos = {220, 60};
  msg->m_nPulseCount = 1;
  const char16_t* text = u"HELLO";
  for (int c = 0; text[c]; ++c) msg->m_strCell[1][c + 1] = CString(std::u16string(1, text[c]).c_str());
  doc.Wire(in, BLOCK_FIRST_OUTPUT, msg, 0);
  auto element = [&](CBlockObj* b, int nLine, int nColumn, int nWidth, int nParam) {
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = nLine, w->m_nColumn = nColumn, w->m_nWidth = nWidth, w->m_nKind = 1;
    w->m_pBlock = b, w->m_nBlockId = b->m_nId, w->m_nParamId = nParam;
    msg->m_aWidgets[nLine - 1].Add(w);
  };
  if (extra == Extra::Clock) {
    auto* weekly = static_cast<CBlockTime*>(doc.Add(BLOCK_TYPE_WT));
    weekly->m_ptPos = {60, 160};
    for (int d = 0; d < WT_DAYS_PER_WEEK; ++d) weekly->m_nCamDays[0][d] = 1;
    weekly->m_bCamOnDisabled[0] = weekly->m_bCamOffDisabled[0] = 0;
    weekly->m_nCamOn[0][0] = 22, weekly->m_nCamOn[0][1] = 0;
    weekly->m_nCamOff[0][0] = 23, weekly->m_nCamOff[0][1] = 0;
    element(msg, 2, 1, 10, 2);
    element(msg, 3, 1, 10, 34);
    element(msg, 4, 1, 10, 1);
  }
  if (extra == Extra::Timer) {
    CBlockObj* timer = doc.Add(BLOCK_TYPE_DPR);
    timer->m_ptPos = {60, 160};
    timer->m_nTime1High = 5, timer->m_nTime1Low = 0, timer->m_nTime1Base = 2;
    element(timer, 2, 9, 7, 4);
  }
  simtest::RouteWires(doc.doc);
  ASSERT_TRUE(doc.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
}

class MessageDisplayKeys : public Shell {
 protected:
  CFenraView* View() {
    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CAllDisplayMsgTxts* Sheet() { return dynamic_cast<CAllDisplayMsgTxts*>(View()->m_pMsgTextSheet); }
  // F3 in the value popup of a timer's element, in its first field or in its
  // unit list dropped open.
  void F3InTheValuePopup(bool bListOpen);
  // The program in simulation with its message on: the display in front,
  // the focus in its grid.
  // With pClock, the simulation's clock is set to it before I0 comes on.
  CGridCtrl* OpenDisplay(Extra extra = Extra::None, const SYSTEMTIME* pClock = nullptr) {
    const fs::path file = m_dir / "message.qfb";
    WriteMessageProgram(file, extra);
    // (The program's main installs the display.)
    InstallMessageTextDisplay();
    Start({CString::FromUtf8(file.c_str())});
    if (!View()) return nullptr;
    Command(ID_SIMULATION);
    if (!View()->IsSimulating()) return nullptr;
    if (pClock) dynamic_cast<CChildFrame*>(Frame()->MDIGetActive())->SetSimTime(pClock);
    // I0 switched on from the Inputs panel.
    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    for (CObject* p : View()->GetDocument()->m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      CWnd* button = b->m_nType == BLOCK_TYPE_IN ? child->GetInputPanel()->FindControl(b) : nullptr;
      if (!button) continue;
      m_app->RunIdle();
      input::Click(button->GetWidget(), button->GetWidget()->rect().center());
    }
    if (!input::WaitFor([&] {
          View()->RunPassNow();
          Pump();
          return Sheet() && Sheet()->GetSafeHwnd() && Sheet()->GetActivePage();
        }))
      return nullptr;
    auto* page = static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage());
    QWidget* window = Sheet()->GetWidget();
    window->show();
    window->activateWindow();
    page->m_Grid.SetFocus();
    Pump();
    return &page->m_Grid;
  }
};

TEST_F(MessageDisplayKeys, F3InTheDisplayEndsTheSimulationOnce) {
  CGridCtrl* grid = OpenDisplay();
  ASSERT_NE(grid, nullptr);
  QPointer<QWidget> window = Sheet()->GetWidget();
  // Copying from the LCD stays with the grid.
  QGuiApplication::clipboard()->setText("before");
  grid->SetSelectedRange(1, 1, 1, 5);
  input::Key(grid->GetWidget(), Qt::Key_C, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("H\tE\tL\tL\tO"));
  EXPECT_TRUE(View()->IsSimulating());
  input::Key(grid->GetWidget(), Qt::Key_F3);
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    return !View()->IsSimulating();
  }));
  Pump();
  EXPECT_FALSE(View()->IsSimulating()) << "F3 reached the frame twice";
  EXPECT_EQ(View()->m_pMsgTextSheet, nullptr);
  EXPECT_TRUE(window.isNull() || !window->isVisible());
}

// With the value popup in front holding the focus, F3 ends the simulation
// too: the popup closes without applying its entry. So it does with the
// popup's unit list dropped open, another unit chosen there: list and popup
// close, nothing applied.
TEST_F(MessageDisplayKeys, F3InTheValuePopupEndsTheSimulation) {
  F3InTheValuePopup(false);
}

TEST_F(MessageDisplayKeys, F3InTheValuePopupsOpenListEndsTheSimulation) {
  F3InTheValuePopup(true);
}

void MessageDisplayKeys::F3InTheValuePopup(bool bListOpen) {
  CGridCtrl* grid = OpenDisplay(Extra::Timer);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->m_arLineWidgets[1].GetSize(), 1);
  const auto* element = static_cast<CWidget*>(grid->m_arLineWidgets[1][0]);
  const QPoint at(element->m_rect.left + 3, element->m_rect.top + 3);
  input::Click(grid->GetWidget(), at);
  input::Mouse(grid->GetWidget(), QEvent::MouseButtonDblClick, at);
  input::Mouse(grid->GetWidget(), QEvent::MouseButtonRelease, at);
  Pump();
  CMsgTxtDetail* popup = grid->m_pValuePopup;
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->m_pEditValue, nullptr);
  popup->GetWidget()->activateWindow();
  popup->m_pEditValue->SetFocus();
  popup->m_pEditValue->SetWindowText(u"7");
  Pump();
  QWidget* target = popup->m_pEditValue->GetWidget();
  QPointer<QWidget> list;
  if (bListOpen) {
    ASSERT_NE(popup->m_pCombo, nullptr);
    auto* combo = qobject_cast<QComboBox*>(popup->m_pCombo->GetWidget());
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    combo->showPopup();
    list = combo->view()->window();
    ASSERT_TRUE(input::WaitFor([&] { return list->isVisible(); }));
    combo->view()->setCurrentIndex(combo->model()->index(0, 0));  // "h" picked, not yet chosen
    target = combo->view();
  }
  input::Key(target, Qt::Key_F3);
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    return !View()->IsSimulating();
  })) << "F3 in the popup did nothing";
  EXPECT_EQ(View()->m_pMsgTextSheet, nullptr);
  for (CObject* p : View()->GetDocument()->m_blockList)
    if (auto* b = static_cast<CBlockObj*>(p); b->m_nType == BLOCK_TYPE_DPR) {
      EXPECT_EQ(b->m_nTime1High, 5);
      EXPECT_EQ(b->m_nTime1Base, 2);
    }
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  if (bListOpen) EXPECT_TRUE(list.isNull() || !list->isVisible()) << "the list stays open";
}

// The second of the day of a text "AM 01:02:03" / "PM 01:02:03"; -1 for
// any other text.
int SecondOfDay12(const QString& text) {
  static const QRegularExpression form("^(AM|PM) (\\d\\d):(\\d\\d):(\\d\\d)$");
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return -1;
  const int nHour = m.captured(2).toInt() % 12 + (m.captured(1) == "PM" ? 12 : 0);
  return nHour * 3600 + m.captured(3).toInt() * 60 + m.captured(4).toInt();
}

int SecondOfDay(const SYSTEMTIME& t) { return t.wHour * 3600 + t.wMinute * 60 + t.wSecond; }

// The Simulation panel's clock set in a running simulation: the "Message
// texts" window shows the message's time and date elements by it, the clock
// the weekly timer switches by, in English and in Chinese. Block code
// without a window (a new block's start stamps) reads the clock of the
// program window in front, and the computer's once no program window is left.
TEST_F(MessageDisplayKeys, TheDisplayShowsTheSimulatedClock) {
  for (const char16_t* settings : {u"language=en_US\n", u"language=zh_CN\n"}) {
    SCOPED_TRACE(CString(settings).ToUtf8());
    WriteSettings(settings);
    // A Friday far from today.
    const SYSTEMTIME set = simtest::MakeTime(2019, 3, 8, 21, 59, 50);
    CGridCtrl* grid = OpenDisplay(Extra::Clock, &set);
    ASSERT_NE(grid, nullptr);
    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    const QStringList shown = msgtexttest::ElementTexts(*grid, false).split('|');
    SYSTEMTIME now;
    child->GetSimTime(&now);
    ASSERT_EQ(now.wDay, 8) << "the clock went past midnight";
    // The time it came on, Current Time, Current Date.
    ASSERT_EQ(shown.size(), 3) << shown.join('|').toStdString();
    for (int i : {0, 1}) {
      const int n = SecondOfDay12(shown[i]);
      EXPECT_GE(n, SecondOfDay(set)) << shown[i].toStdString();
      EXPECT_LE(n, SecondOfDay(now)) << shown[i].toStdString();
    }
    EXPECT_EQ(shown[2], QString("2019-03-08"));
    // Details: the values.
    static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage())->OnDetails();
    const QString values = msgtexttest::ElementTexts(*grid, true);
    EXPECT_TRUE(QRegularExpression("^PM (09:59:5\\d|10:00:\\d\\d)\\|Fr (21:59|22:\\d\\d)\\|2019-03-08$").match(values).hasMatch())
        << values.toStdString();
    static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage())->OnDetails();

    SYSTEMTIME active;
    GetActiveSimTime(&active);
    EXPECT_EQ(active.wYear, 2019);
    EXPECT_EQ(active.wDay, 8);
    // Another program in front, then the first again.
    Command(ID_SIMULATION);
    Command(ID_FILE_NEW);
    ASSERT_EQ(Children(), 2);
    GetActiveSimTime(&active);
    SYSTEMTIME computer;
    GetLocalTime(&computer);
    EXPECT_EQ(active.wYear, computer.wYear) << "the new window's clock";
    Frame()->MDIActivate(child);
    Pump();
    GetActiveSimTime(&active);
    EXPECT_EQ(active.wYear, 2019) << "the first window's clock";
    // No program window left: the computer's clock.
    Command(ID_FILE_CLOSE);
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Children(), 0);
    GetActiveSimTime(&active);
    EXPECT_EQ(active.wYear, computer.wYear);
    TearDownApp();
  }
}

}  // namespace
