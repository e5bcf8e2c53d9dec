// The main frame's tool tips, the About box and the Window menu's entries for
// the open program windows.
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <cstring>

#include "editor/FenraView.h"
#include "shell/core/AppGlobals.h"
#include "shell_fixture.h"

namespace {
using shelltest::Shell;

struct TipCase {
  UINT id;
  const char16_t* tip;
};

// In both languages the tips come from the string table: the part after the line
// feed, or the whole string (the menu text with its key) for the two transfers.
const TipCase kTips[] = {
    {57601, u"Open"},
    {57635, u"Cut"},
    {32780, u"Cut/Join Connection"},
    {6022, u"Page Layout"},
    {3015, u"LAD Convert to FBD"},
    {32802, u"Simulation   F3"},
    {32855, u"Align Horizontally"},
    {32807, u"PC->Device   Ctrl+D\nPC->Device"},
    {32806, u"Device->PC   Ctrl+U\nDevice->PC"},
};

struct AboutTexts {
  CString caption, name, line, product, ok;
};

class FrameExtras : public Shell {
 protected:
  CString Tip(UINT id) {
    CToolBar& bar = Frame()->GetToolBar();
    int index = bar.CommandToIndex(id);
    EXPECT_GE(index, 0) << id;
    return bar.GetButtonToolTip(index);
  }
  // Sends TTN_NEEDTEXTW for an id; FALSE when the frame gives no tip.
  BOOL AskTip(UINT_PTR id, CString& tip) {
    TOOLTIPTEXT ttt{};
    ttt.hdr.idFrom = id;
    ttt.hdr.code = TTN_NEEDTEXTW;
    LRESULT result = 1;
    BOOL handled = Frame()->OnWndMsg(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&ttt), &result);
    tip = ttt.szText;
    return handled;
  }
  CString MessagePane() { return Frame()->GetStatusBar().GetPaneText(0); }
  QStringList WindowMenuEntries() {
    QStringList entries;
    CMenu* popup = Frame()->GetWindowMenuPopup();
    if (!popup) return entries;
    for (const CMenu::Item& it : popup->Items())
      if (it.id >= AFX_IDM_FIRST_MDICHILD && !it.popup) entries << QString::fromStdU16String(it.text.GetString());
    return entries;
  }
  void ExpectTips() {
    for (const TipCase& c : kTips) {
      m_app->RunIdle();
      EXPECT_EQ(Tip(c.id), CString(c.tip)) << c.id;
      if (c.id == 32807 || c.id == 32806) { EXPECT_EQ(MessagePane(), CString(c.tip)) << c.id; }
    }
  }
  AboutTexts ShowAbout() {
    AboutTexts texts;
    CTestAnswers::PushDialog([&texts](CDialog& dlg) {
      texts.caption = dlg.GetWindowText();
      texts.name = dlg.GetDlgItemText(1172);
      texts.line = dlg.GetDlgItemText(1228);
      texts.product = dlg.GetDlgItemText(1173);
      texts.ok = dlg.GetDlgItemText(IDOK);
      return IDOK;
    });
    Command(57664);
    EXPECT_EQ(CTestAnswers::Pending(), 0u);
    return texts;
  }
  QMenu* WindowQMenu() {
    for (QAction* a : Window()->menuBar()->actions())
      if (a->text() == "&Window") return a->menu();
    return nullptr;
  }
};

TEST_F(FrameExtras, ToolBarTipsInEnglishAreTheCommandStringsAndShowOnTheButtons) {
  Start();
  ExpectTips();
  // The Qt tip of a button is asked from the frame when it is about to show.
  CToolBar& bar = Frame()->GetToolBar();
  QWidget* save = bar.GetButtonWidget(bar.CommandToIndex(ID_FILE_SAVE));
  ASSERT_TRUE(save);
  save->setToolTip("stale");
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), save->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(save, &help);
  EXPECT_EQ(save->toolTip(), QString("Save"));
}

TEST_F(FrameExtras, ToolBarTipsInChineseModeStillComeFromTheStringTable) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  ASSERT_EQ(g_nUILanguage, UI_LANGUAGE_CHINESE);
  ExpectTips();
}

TEST_F(FrameExtras, ToolTipTextAnswersUnknownIdsZeroAndTheSimulationWarning) {
  Start();
  CString tip = u"x";
  EXPECT_FALSE(AskTip(4321, tip));   // no string: no tip
  EXPECT_TRUE(AskTip(0, tip));
  EXPECT_EQ(tip, CString());
  EXPECT_TRUE(AskTip(32802, tip));
  EXPECT_EQ(tip, CString(u"Simulation   F3"));

  // While some window simulates, the Simulation button warns instead.
  Command(ID_FILE_NEW);
  CMDIChildWnd* child = Frame()->MDIGetActive();
  ASSERT_TRUE(child);
  CFenraView* saved = g_pSimulatingView;
  g_pSimulatingView = dynamic_cast<CFenraView*>(child->GetActiveView());
  ASSERT_TRUE(g_pSimulatingView);
  EXPECT_TRUE(AskTip(32802, tip));
  g_pSimulatingView = saved;
  EXPECT_EQ(tip, CString(u"You can't run tow simulations at a time! Please close the other then go on."));

  // The 8-bit request gets the same text in the 8-bit buffer.
  TOOLTIPTEXTA ttta{};
  ttta.hdr.idFrom = 57601;
  ttta.hdr.code = TTN_NEEDTEXTA;
  LRESULT result = 1;
  EXPECT_TRUE(Frame()->OnWndMsg(WM_NOTIFY, 57601, reinterpret_cast<LPARAM>(&ttta), &result));
  EXPECT_STREQ(ttta.szText, "Open");
  EXPECT_EQ(result, 0);
}



TEST_F(FrameExtras, AboutBoxShowsNameVersionProductAndADatedLine) {
  Start();
  AboutTexts texts = ShowAbout();
  EXPECT_EQ(texts.caption, CString(u"About BrevantEditor"));
  EXPECT_EQ(texts.name, CString(u"BrevantEditor   V3.6.42"));
  EXPECT_EQ(texts.product, CString(u"Brevant"));
  EXPECT_TRUE(QString::fromStdU16String(texts.line.GetString()).contains(QRegularExpression("20\\d\\d")))
      << texts.line.ToUtf8();
  EXPECT_EQ(texts.ok, CString(u"OK"));
}

TEST_F(FrameExtras, AboutBoxInChineseModeKeepsItsTextsAndTranslatesTheButton) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  AboutTexts texts = ShowAbout();
  EXPECT_EQ(texts.caption, CString(u"About BrevantEditor"));
  EXPECT_EQ(texts.name, CString(u"BrevantEditor   V3.6.42"));
  EXPECT_EQ(texts.ok, CString(u"确定"));
}

TEST_F(FrameExtras, WindowMenuListsTheOpenProgramsAndChoosingOneActivatesIt) {
  Start();
  Command(ID_FILE_NEW);
  CMDIChildWnd* first = Frame()->MDIGetActive();
  Command(ID_FILE_NEW);
  CMDIChildWnd* second = Frame()->MDIGetActive();
  ASSERT_TRUE(first && second && first != second);
  EXPECT_EQ(WindowMenuEntries(), QStringList({"&1 Diagram1", "&2 Diagram2"}));

  // The menu bar shows them, the active window checked.
  QMenu* menu = WindowQMenu();
  ASSERT_TRUE(menu);
  emit menu->aboutToShow();
  QList<QAction*> actions = menu->actions();
  ASSERT_GE(actions.size(), 2);
  QAction* a1 = actions[actions.size() - 2];
  QAction* a2 = actions.back();
  EXPECT_EQ(a1->text(), QString("&1 Diagram1"));
  EXPECT_TRUE(a1->isEnabled());
  EXPECT_FALSE(a1->isChecked());
  EXPECT_TRUE(a2->isChecked());

  Command(AFX_IDM_FIRST_MDICHILD);
  EXPECT_EQ(Frame()->MDIGetActive(), first);
  EXPECT_EQ(GetActiveDocument(), first->GetActiveDocument());
  Command(AFX_IDM_FIRST_MDICHILD + 1);
  EXPECT_EQ(Frame()->MDIGetActive(), second);
  EXPECT_EQ(GetActiveDocument(), second->GetActiveDocument());
  Command(AFX_IDM_FIRST_MDICHILD + 5);   // no such window: nothing changes
  EXPECT_EQ(Frame()->MDIGetActive(), second);

  // Closing a window takes its entry away.
  GetActiveDocument()->SetModifiedFlag(FALSE);
  Command(ID_FILE_CLOSE);
  EXPECT_EQ(WindowMenuEntries(), QStringList({"&1 Diagram1"}));
}

}  // namespace
