// The application shell driven offscreen: start-up, menus, tool bar, status
// bar, File commands, the language command and the Chinese interface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>

#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "shell/FenraApp.h"
#include "shell/MainFrm.h"
#include "shell_fixture.h"

namespace {
using shelltest::Shell;

// Start is called with no arguments, so the frame comes up with no program window and shows its
// own five menus. A document's menu, with its Window popup, replaces them once a program opens.
TEST_F(Shell, StartsMaximisedWithMenusToolBarAndZoomPaneAndNoDocument) {
  Start();
  EXPECT_TRUE(Window()->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(MenuTitles(), QStringList({"&File", "&View", "&Tools", "&Options", "&Help"}));
  EXPECT_EQ(Window()->windowTitle(), QString("BrevantEditor"));
  CStatusBar& sb = Frame()->GetStatusBar();
  // The pane is looked up by its command id, so the check does not depend on where the pane stands
  // in the status bar.
  EXPECT_EQ(sb.GetPaneText(sb.CommandToIndex(ID_INDICATOR_ZOOM)), CString(u"Zoom:100%"));
  auto* newButton = qobject_cast<QToolButton*>(Frame()->GetToolBar().GetButtonWidget(0));
  ASSERT_TRUE(newButton);
  // MenuButtonPopup gives the button a separate arrow part: a click on the button itself runs the
  // command, and the arrow opens the list of diagram kinds.
  EXPECT_EQ(newButton->popupMode(), QToolButton::MenuButtonPopup);
  EXPECT_EQ(Children(), 0);
  EXPECT_EQ(GetActiveDocument(), nullptr);
}

TEST_F(Shell, FileNewOpensAMaximisedProgramWindowThatBecomesTheActiveDocument) {
  Start();
  Command(ID_FILE_NEW);
  ASSERT_EQ(Children(), 1);
  auto* sub = Frame()->GetMdiArea()->subWindowList().front();
  EXPECT_TRUE(sub->isMaximized());
  CFenraDoc* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_nLanguage, LANGUAGE_FBD);
  EXPECT_TRUE(Window()->windowTitle().contains("Diagram1")) << Window()->windowTitle().toStdString();
  // The document menu: seven popups after the window's system menu.
  CMenu* menu = Frame()->GetMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->GetMenuItemCount(), 8);
  CString caption;
  // Positions count the system popup as 0, so position 4 is the fourth of the menu's own seven
  // popups.
  menu->GetMenuString(4, caption, MF_BYPOSITION);
  EXPECT_EQ(caption, CString(u"&Tools"));
  EXPECT_FALSE(menu->FindCommand(32819, nullptr, nullptr));   // "Select hardware" is removed
  EXPECT_TRUE(MenuTitles().contains("&Window"));
}

// The arrow's click is imitated by building the tool bar's drop-down notification by hand. The
// menu choice has to be queued before the message is sent, because the popup is answered while
// SendMessage runs.
TEST_F(Shell, NewDropDownOffersBothDiagramKindsAndLadderCreatesALadderDocument) {
  Start();
  CTestAnswers::PushMenuChoice(ID_FILE_NEW_LADDER);
  NMTOOLBAR nm{};
  nm.hdr.hwndFrom = Frame()->GetToolBar().m_hWnd;
  nm.hdr.idFrom = AFX_IDW_TOOLBAR;
  nm.hdr.code = TBN_DROPDOWN;
  nm.iItem = ID_FILE_NEW;
  Frame()->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&nm));
  QApplication::processEvents();
  auto menus = CTestAnswers::Shown(CModalRecord::PopupMenu);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].text, CString(u"Function block diagram(FBD)\nLadder diagram(LAD)"));
  ASSERT_NE(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveDocument()->m_nLanguage, LANGUAGE_LAD);
  // The ladder choice holds for one document. A value left at LAD here would mean that the choice
  // had stuck.
  EXPECT_EQ(Frame()->m_nNextDiagramKind, LANGUAGE_FBD);
}

TEST_F(Shell, OpenRefusesOtherExtensionsWithTheMessageOfTheProgram) {
  Start();
  // A.TXT is never written to the test's folder, which SetUp has emptied, so the refusal must come
  // from the name's extension and not from reading the file.
  CTestAnswers::PushFileDialog({CString::FromUtf8((m_dir / "A.TXT").string())});
  CTestAnswers::PushMessageBox(IDOK);
  Command(ID_FILE_OPEN);
  auto files = CTestAnswers::Shown(CModalRecord::FileDialog);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].type & OFN_ALLOWMULTISELECT, 0u);
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  // The message quotes the extension as it stands in the name, with its dot and in capitals.
  EXPECT_EQ(boxes[0].text, CString(u"BrevantEditor Can't load this type of file .TXT"));
  EXPECT_EQ(Children(), 0);
}

// Two documents of different kinds are open and the one to save is not the active one. A filter
// taken from the active document would therefore offer the wrong extension.
TEST_F(Shell, SaveAsOffersTheExtensionOfTheDocumentBeingSaved) {
  Start();
  Command(ID_FILE_NEW_LADDER);
  CDocument* lad = GetActiveDocument();
  Command(ID_FILE_NEW);   // the active document is a function block diagram now
  ASSERT_NE(GetActiveDocument(), lad);
  CString name = u"x";
  // An empty list answers the file dialog as a cancel, hence the FALSE expected from the prompt.
  // The dialog's record still holds the filter it offered.
  CTestAnswers::PushFileDialog({});
  EXPECT_FALSE(m_app->DoPromptFileName(name, AFX_IDS_SAVEFILE, 0, FALSE, lad->GetDocTemplate(), lad));
  auto files = CTestAnswers::Shown(CModalRecord::FileDialog);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].text.Find(u"*.qld"), -1) << files[0].text.ToUtf8();
  EXPECT_EQ(files[0].text.Find(u"*.qfb"), -1) << files[0].text.ToUtf8();
}

// The same close command is given twice: Cancel must leave the window and its modified flag alone,
// so that the second close asks again and No can discard the changes.
TEST_F(Shell, ClosingAModifiedProgramAsksAndCancelKeepsIt) {
  Start();
  Command(ID_FILE_NEW);
  GetActiveDocument()->SetModifiedFlag(TRUE);
  CTestAnswers::PushMessageBox(IDCANCEL);
  Command(ID_FILE_CLOSE);
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"Save changes to Diagram1?"));
  EXPECT_EQ(Children(), 1);
  CTestAnswers::PushMessageBox(IDNO);
  Command(ID_FILE_CLOSE);
  QApplication::processEvents();
  EXPECT_EQ(Frame()->GetChildFrames().size(), 0u);
  EXPECT_EQ(GetActiveDocument(), nullptr);
  EXPECT_EQ(MenuTitles().first(), QString("&File"));
  // Five titles again, as at start-up: the frame's own menu is back in place of the document's.
  EXPECT_EQ(MenuTitles().size(), 5);
}

// The menu bar hides the document window's system popup at the front of a
// document menu. Should that popup ever be missing there, the frame must not
// hide or remove the menu's own first popup (File) in its place.
TEST_F(Shell, FileMenuStaysWhenTheDocumentSystemPopupIsNotAtTheFront) {
  Start();
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW_LADDER);
  ASSERT_EQ(Children(), 2);
  CMenu* ladderMenu = Frame()->GetMenu();
  ASSERT_TRUE(HasMdiSystemMenu(ladderMenu));
  // This count includes the system popup, while the titles below leave it out, as their first
  // entry is File.
  const int nItems = ladderMenu->GetMenuItemCount();
  const QStringList titles = MenuTitles();
  ASSERT_EQ(titles.first(), QString("&File"));

  ladderMenu->RemoveMenu(0, MF_BYPOSITION);   // the popup is lost from outside
  Frame()->DrawMenuBar();
  EXPECT_EQ(MenuTitles(), titles);

  // The ladder was opened last and is in front, so it is the one that closes.
  Command(ID_FILE_CLOSE);   // the function block program comes forward
  ASSERT_EQ(Children(), 1);
  EXPECT_EQ(MenuTitles().first(), QString("&File"));
  EXPECT_TRUE(HasMdiSystemMenu(Frame()->GetMenu()));
  // When both kinds have separate menus, the ladder's must lack just the popup removed above. One
  // item fewer still would mean that a popup of its own was taken too.
  if (Frame()->GetMenu() != ladderMenu) {
    EXPECT_EQ(ladderMenu->GetMenuItemCount(), nItems - 1) << "the ladder menu kept all its own popups";
  }

  Command(ID_FILE_NEW_LADDER);
  // The new ladder window gets the same menu object, and the count back at nItems shows that its
  // system popup was put in again.
  EXPECT_EQ(Frame()->GetMenu(), ladderMenu);
  EXPECT_EQ(ladderMenu->GetMenuItemCount(), nItems);
  EXPECT_EQ(MenuTitles(), titles);
}

// View/Toolbar and View/Status Bar hide and show their bars, with and without
// a program open, and their menu entries are ticked while the bar shows.
TEST_F(Shell, ViewMenuHidesAndShowsTheToolbarAndTheStatusBar) {
  Start();
  // Asks the frame for an item's state as a menu update would, giving whether it is enabled and
  // whether it is ticked.
  auto state = [this](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return std::pair<BOOL, int>(ui.m_bEnabled, ui.m_nCheck);
  };
  // The pass without a program must come first, since the program opened for the second pass stays
  // open.
  for (const bool bProgram : {false, true}) {
    if (bProgram) Command(ID_FILE_NEW);
    for (const auto& [id, bar] : {std::pair<UINT, CControlBar*>{ID_VIEW_TOOLBAR, &Frame()->GetToolBar()},
                                  std::pair<UINT, CControlBar*>{ID_VIEW_STATUS_BAR, &Frame()->GetStatusBar()}}) {
      SCOPED_TRACE(testing::Message() << "command " << id << (bProgram ? " with a program" : " without"));
      // Each round runs the command twice and so leaves the bar visible again, which the next pass
      // relies on.
      ASSERT_TRUE(bar->IsBarVisible());
      EXPECT_EQ(state(id), std::make_pair(TRUE, 1));
      Command(id);
      EXPECT_FALSE(bar->IsBarVisible());
      EXPECT_EQ(state(id), std::make_pair(TRUE, 0));
      Command(id);
      EXPECT_TRUE(bar->IsBarVisible());
      EXPECT_EQ(state(id), std::make_pair(TRUE, 1));
    }
  }
}

// The program's windows show its own icon, the document windows too (the
// toolkit's logo otherwise sits at the front of a maximised program's menu bar).
TEST_F(Shell, EveryWindowShowsTheProgramsIcon) {
  Start();
  Command(ID_FILE_NEW);
  const QImage expected = QIcon(":/pictures/fenra.svg").pixmap(32, 32).toImage();
  // Two null images compare equal, so without this check a missing picture would let the
  // comparisons below pass.
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ(Window()->windowIcon().pixmap(32, 32).toImage(), expected);
  auto* sub = Frame()->GetMdiArea()->subWindowList().front();
  EXPECT_EQ(sub->windowIcon().pixmap(32, 32).toImage(), expected);
}

TEST_F(Shell, ClosingWithNothingModifiedAsksNothing) {
  Start();
  Command(ID_FILE_NEW);
  EXPECT_TRUE(m_app->SaveAllModified());
  // No answer was queued, and the empty log shows that no prompt of any kind came up.
  EXPECT_TRUE(CTestAnswers::Log().empty());
  // Answering is all it does: no close request is left behind.
  Pump();
  ASSERT_NE(m_app->m_pMainWnd, nullptr);
  EXPECT_NE(Frame()->m_hWnd, nullptr);
  EXPECT_EQ(Children(), 1);
}

TEST_F(Shell, LanguageCommandRewritesTheSettingsFileWholeAndAppliesAtNextStart) {
  // The old text is 65 characters, 130 bytes in UTF-16. Writing the new 30 bytes over it without
  // cutting the file would leave a tail, which the size check below would catch.
  WriteSettings(u"some older content without the key and much longer than one line\n");
  Start();
  // The function runs while the dialog is up: it checks the list, picks the second entry and
  // closes the dialog with OK.
  CTestAnswers::PushDialog([](CDialog& d) {
    auto* list = static_cast<CComboBox*>(d.GetDlgItem(1395));
    CString first, second;
    list->GetLBText(0, first);
    list->GetLBText(1, second);
    EXPECT_EQ(first, CString(u"English"));
    EXPECT_EQ(second, CString(u"Simple Chinese"));
    EXPECT_EQ(d.GetWindowText(), CString(u"Language"));
    list->SetCurSel(1);
    return IDOK;
  });
  CTestAnswers::PushMessageBox(IDOK);
  Command(ID_LANGUAGE);
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"Chages are not applied until restart of the progam."));
  std::string bytes = ReadSettingsBytes();
  // The line has 9 + 5 + 1 = 15 characters of two bytes each, which leaves no room for a byte
  // order mark.
  ASSERT_EQ(bytes.size(), 30u);   // "language=zh_CN\n" in UTF-16LE
  // The length is given because the literal holds zero bytes, at which a plain C string would end.
  EXPECT_EQ(bytes.substr(0, 4), std::string("l\0a\0", 4));
  EXPECT_EQ(Frame()->m_nLanguage, 1);
  EXPECT_EQ(MenuTitles().first(), QString("&File"));   // nothing changes until the next start
  EXPECT_EQ(ReadLanguageSetting(), 1);
}

TEST_F(Shell, ChineseSettingGivesChineseMenusWithEnglishWhereNoTextExists) {
  // The text has no "language=" key: zh_CN anywhere in the file is enough to select Chinese.
  WriteSettings(u"xx zh_CN yy");
  Start();
  EXPECT_EQ(MenuTitles(), QStringList({"文件(&F)", "查看(&V)", "工具(&T)", "选项(&O)", "帮助(&H)"}));
  Command(ID_FILE_NEW);
  CMenu* menu = Frame()->GetMenu();
  CString text;
  // Found by command id, so the check holds wherever the item stands in the document's menu.
  menu->GetMenuString(57603, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString(u"保存(&S)\tCtrl+S"));
  menu->GetMenuString(32812, text, MF_BYCOMMAND);   // no Chinese text: stays English
  EXPECT_EQ(text, CString(u"Outputs Bar"));
  EXPECT_EQ(MenuTitles().first(), QString("文件(&F)"));
}

}  // namespace
