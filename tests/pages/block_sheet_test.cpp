// The block properties command end to end: double clicks open the block's
// sheet (modal in edit mode, modeless with Apply during simulation), the
// pages edit the block, OK and Apply write it with one undo step each,
// Cancel and Esc change nothing, and leaving simulation closes the sheets.
#include "sheet_fixture.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <set>

#include "pages/CommentSheet.h"
#include "pages/FamilyTable.h"
#include "pages/core/SheetRules.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ShellOpen.h"
#include "shell/BlockHelp.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

#include "blocks/BlockTime.h"
#include "pages/BasicFunPage.h"
#include "pages/BooleanPage.h"
#include "pages/SimulationPage.h"
#include "pages/TimerPage.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

// Opens the property sheets the way the program does and checks what they show and what they write
// back. In edit mode a sheet is modal: a lambda queued with PushDialog runs inside it, and the
// opening call returns only after the sheet has closed. In simulation the sheets are modeless,
// stay listed in the view's m_blockSheets, and are found there with OpenSheet and clicked
// directly. Comments have a sheet of their own, opened through OnBlockProperties for the view's
// current comment. Some tests change globals such as the interface language or the shell hook and
// put them back before they end.
class BlockSheet : public SheetTest {};

TEST_F(BlockSheet, AndGateNameTakesEightAsciiCharactersAndTheCommentIsStored) {
  CBlockObj* g = Add(300, 100, 100);
  QString typed, pastedLong;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& sheet = dynamic_cast<CAllPropertySheet&>(d);
    EXPECT_NE(dynamic_cast<CBasicFunPar*>(sheet.m_pFamilyPage), nullptr);
    QLineEdit* name = Edit(sheet.m_pFamilyPage, IDC_BLOCK_NAME);
    d.GetWidget()->show();
    d.GetWidget()->activateWindow();
    name->setFocus();
    // Window activation and focus can arrive through the event loop, so the test gives them up to
    // a second before it edits the name.
    input::WaitFor([&] { return QApplication::focusWidget() == name; }, 1000);
    name->setText(QString::fromUtf16(u"Pümpé1"));
    typed = name->text();
    name->clear();
    QApplication::clipboard()->setText("ABCDEFGHIJ");
    // Pasting takes another way into the edit than setText; the ten letters must be cut to eight
    // there as well.
    static_cast<CEdit*>(sheet.m_pFamilyPage->GetDlgItem(IDC_BLOCK_NAME))->Paste();
    pastedLong = name->text();
    name->setText("Pump1");
    // The name and the comment are edited on two pages before a single OK, which has to store
    // both.
    sheet.SetActivePage(&sheet.m_pageComment);
    auto* text = qobject_cast<QPlainTextEdit*>(sheet.m_pageComment.GetDlgItem(IDC_COMMENT_TEXT)->GetWidget());
    text->setPlainText("feeds\nthe tank");
    return IDOK;
  });
  DoubleClick(g);
  EXPECT_EQ(typed, "Pmp1") << "accented letters dropped";
  EXPECT_EQ(pastedLong, "ABCDEFGH");
  EXPECT_EQ(g->m_strName, u"Pump1");
  EXPECT_EQ(g->m_strComment, u"feeds\r\nthe tank") << "lines end in CR LF";
}

// The pointer resting on the block behind a running sheet arms no hover
// hint: the hint would show over the sheet and stay after it.
TEST_F(BlockSheet, NoHoverHintIsArmedWhileTheSheetRuns) {
  CBlockObj* q = Add(605, 100, 100);
  CRect rc;
  q->GetRect(&rc);
  const CPoint onBlock = rc.CenterPoint();
  // Starts at a value other than 0, so the check for 0 below also proves that the lambda wrote it.
  UINT_PTR nTimerWhileOpen = 1;
  CTestAnswers::PushDialog([&](CDialog&) {
    pView->OnMouseMove(0, onBlock);
    nTimerWhileOpen = pView->m_tip.GetTimerId();
    return IDCANCEL;
  });
  DoubleClick(q);
  EXPECT_EQ(CTestAnswers::Pending(), 0u) << "the sheet ran";
  EXPECT_EQ(nTimerWhileOpen, 0u);

  pView->OnMouseMove(0, onBlock);
  EXPECT_NE(pView->m_tip.GetTimerId(), 0u) << "with no sheet the same rest arms the hint";
}

TEST_F(BlockSheet, InputBlockSheetHasTheSimulationPage) {
  CBlockObj* in = Add(600, 40, 100);
  ASSERT_NE(in, nullptr);
  QStringList titles;
  // Each flag starts as the opposite of what is expected; if the lambda did not run, the checks
  // would fail.
  bool bRangeEnabledSwitch = true, bRangeEnabledFreq = false, bValueEnabledSwitch = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& sheet = dynamic_cast<CAllPropertySheet&>(d);
    titles = TabTitles(d);
    EXPECT_NE(sheet.m_pSimulationPage, nullptr);
    // EXPECT does not stop the lambda, so a missing page has to leave here before the pointer is
    // used.
    if (!sheet.m_pSimulationPage) return IDCANCEL;
    sheet.SetActivePage(sheet.m_pSimulationPage);
    CSimulation& sim = *sheet.m_pSimulationPage;
    // As a switch the input has neither a value nor a range to edit, so both fields must be
    // disabled.
    qobject_cast<QAbstractButton*>(sim.GetDlgItem(IDC_SIM_SWITCH)->GetWidget())->click();
    bValueEnabledSwitch = sim.GetDlgItem(IDC_SIM_CURRENT)->GetWidget()->isEnabled();
    bRangeEnabledSwitch = sim.GetDlgItem(IDC_SIM_MIN)->GetWidget()->isEnabled();
    // A frequency has a range, but its fields open only once the automatic range is switched off.
    // The maximum can be typed after that.
    qobject_cast<QAbstractButton*>(sim.GetDlgItem(IDC_SIM_FREQUENCY)->GetWidget())->click();
    qobject_cast<QAbstractButton*>(sim.GetDlgItem(IDC_SIM_AUTORANGE)->GetWidget())->click();  // off
    bRangeEnabledFreq = sim.GetDlgItem(IDC_SIM_MIN)->GetWidget()->isEnabled();
    TypeInto(Edit(&sim, IDC_SIM_MAX), "500");
    return IDOK;
  });
  DoubleClick(in);
  EXPECT_TRUE(titles.contains("Simulation"));
  EXPECT_TRUE(titles.contains("Comment"));
  EXPECT_FALSE(bValueEnabledSwitch);
  EXPECT_FALSE(bRangeEnabledSwitch);
  EXPECT_TRUE(bRangeEnabledFreq);
  // 3 is what choosing the frequency stores, and 0 in Param13 is the automatic range switched off.
  EXPECT_EQ(Param10(*in), 3);
  EXPECT_EQ(Param13(*in), 0);
  EXPECT_EQ(MaxValue(*in), 500);
}

TEST_F(BlockSheet, AnalogInputSimulationValueIsHeldToItsRange) {
  CBlockObj* ai = Add(608, 40, 100);
  ASSERT_NE(ai, nullptr);
  QString shown;
  bool bKindsHidden = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& sheet = dynamic_cast<CAllPropertySheet&>(d);
    sheet.SetActivePage(sheet.m_pSimulationPage);
    CSimulation& sim = *sheet.m_pSimulationPage;
    // isVisibleTo tells whether the button would show along with its page, so the answer does not
    // depend on the sheet being on screen.
    bKindsHidden = !sim.GetDlgItem(IDC_SIM_SWITCH)->GetWidget()->isVisibleTo(sim.GetWidget());
    qobject_cast<QAbstractButton*>(sim.GetDlgItem(IDC_SIM_AUTORANGE)->GetWidget())->click();
    // The text is read back straight after it is set: 40000 is held at 32767 while editing and not
    // first at OK.
    Edit(&sim, IDC_SIM_CURRENT)->setText("40000");
    shown = Edit(&sim, IDC_SIM_CURRENT)->text();
    return IDOK;
  });
  DoubleClick(ai);
  EXPECT_TRUE(bKindsHidden);
  EXPECT_EQ(shown, "32767");
}

// A narrow page (the basic functions') still gives a sheet whose buttons lie
// whole inside it, side by side.
TEST_F(BlockSheet, NarrowPageSheetShowsItsWholeButtonRow) {
  CBlockObj* pAnd = Add(300, 100, 100);
  ASSERT_NE(pAnd, nullptr);
  // Geometry is copied out as plain rectangles, because the buttons belong to the sheet and are
  // checked after it has closed.
  std::vector<QRect> rects;
  QRect client;
  CTestAnswers::PushDialog([&](CDialog& d) {
    client = d.GetWidget()->rect();
    for (int nID : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), static_cast<int>(IDHELP)}) rects.push_back(Button(&d, nID)->geometry());
    return IDCANCEL;
  });
  DoubleClick(pAnd);
  ASSERT_EQ(rects.size(), 3u);
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_TRUE(client.contains(rects[i])) << i;
    // The rectangles are in the order OK, Cancel, Help, so each must end before the next begins;
    // the first has no left neighbour to compare with.
    if (i) EXPECT_LT(rects[i - 1].right(), rects[i].left()) << i;
  }
}

// Help on a block's sheet shows the page of the block's family in the
// desktop's browser (here the hook stands in for the browser).
TEST_F(BlockSheet, HelpOpensThePageOfTheBlockFamily) {
  // Fills the topic map before any help page is looked up.
  InitHelpTopicMap();
  std::vector<CString> opened;
  // The hook holds a reference to the local list, so it has to be taken off again before the list
  // goes out of scope.
  SetShellOpenHook([&](const CString& path) {
    opened.push_back(path);
    return TRUE;
  });
  CBlockObj* t = Add(400, 100, 100);
  ASSERT_NE(t, nullptr);
  CTestAnswers::PushDialog([&](CDialog& d) {
    Button(&d, IDHELP)->click();
    return IDCANCEL;
  });
  DoubleClick(t);
  SetShellOpenHook(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], GetHelpPagePath(HelpKeyOfBlockType(400)));
  // 13 is the length of "/On_Delay.htm". Only the end is compared, which leaves the folder in
  // front of it open.
  EXPECT_TRUE(opened[0].Right(13) == u"/On_Delay.htm") << opened[0].ToUtf8();

  // Each family opens its own page; a type without one opens the inputs page.
  for (auto [nType, page] : {std::pair{300, u"/AND.htm"}, {830, u"/Boolean function.htm"}, {600, u"/Inputs.htm"},
                             {604, u"/Permanent logical levels.htm"}}) {
    // Emptied for each type, so that the size of 1 checked below counts this page alone.
    opened.clear();
    SetShellOpenHook([&](const CString& path) {
      opened.push_back(path);
      return TRUE;
    });
    // The sheet is never run: the type passed here is enough for OnHelp to find the page.
    CAllPropertySheet sheet(nType, u"x", pView, 0);
    sheet.OnHelp();
    SetShellOpenHook(nullptr);
    ASSERT_EQ(opened.size(), 1u) << nType;
    const CString want(page);
    EXPECT_TRUE(opened[0].Right(want.GetLength()) == want) << opened[0].ToUtf8();
  }
}

// ---- simulation ----------------------------------------------------------------

class ModelessSheet : public SheetTest {};

TEST_F(ModelessSheet, DoubleClickOpensOneModelessSheetWithApplyAndALiveValue) {
  CBlockObj* t = Add(400, 100, 100);
  Param5(*t) = 5;
  pView->EnterSimulation();
  DoubleClick(t);
  ASSERT_EQ(pView->m_blockSheets.GetCount(), 1);
  CAllPropertySheet* sheet = OpenSheet(t->m_nId);
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(sheet->IsModeless());
  // A modeless sheet must offer Apply next to the three buttons of the modal one.
  for (int nID : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW), static_cast<int>(IDHELP)})
    EXPECT_TRUE(Button(sheet, nID)->isVisibleTo(sheet->GetWidget())) << nID;
  EXPECT_EQ(Button(sheet, ID_APPLY_NOW)->text(), "Apply");

  // A second double click opens no second sheet.
  DoubleClick(t);
  EXPECT_EQ(pView->m_blockSheets.GetCount(), 1);

  // The live value reaches the family page's box.
  auto* page = dynamic_cast<CBlockPage*>(sheet->m_pFamilyPage);
  ASSERT_TRUE(page->HasCurrentValueBox());
  // The text is set by hand and not by a running clock, so the test follows only the way from
  // ShowCurrentValue to the box on the open sheet.
  t->m_strValueText = u"00:03s";
  pView->ShowCurrentValue(t);
  EXPECT_EQ(page->GetShownValue(), u"00:03s");
}

TEST_F(ModelessSheet, ApplyChangesTheRunningTimerAtOnceWithOneUndoStep) {
  CBlockObj* t = Add(400, 100, 100);
  Param5(*t) = 5;
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(t);
  CAllPropertySheet* sheet = OpenSheet(t->m_nId);
  ASSERT_NE(sheet, nullptr);
  // Counted after the sheet has opened, so opening it cannot be mistaken for a step of Apply.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  TypeInto(Edit(sheet->m_pFamilyPage, IDC_TIME_MAJOR), "9");
  EXPECT_TRUE(Button(sheet, ID_APPLY_NOW)->isEnabled());
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param5(*t), 9);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
  EXPECT_FALSE(Button(sheet, ID_APPLY_NOW)->isEnabled()) << "the pages are unchanged after Apply";
  // Called directly because the button is now disabled and click() on a disabled button does
  // nothing.
  sheet->OnApplyNow();
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1) << "an Apply that changes nothing is no undo step";
  // A new value makes the pages differ from the block again, so this Apply adds a second step
  // where the one before added none.
  TypeInto(Edit(sheet->m_pFamilyPage, IDC_TIME_MAJOR), "8");
  sheet->OnApplyNow();
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 2) << "every Apply that changes the program is one";

  // An invalid value stops the Apply: nothing changes.
  Edit(sheet->m_pFamilyPage, IDC_TIME_MAJOR)->setText("");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param5(*t), 8);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 2);
}

TEST_F(ModelessSheet, OkAppliesAndClosesCancelAndEscCloseWithoutApplying) {
  CBlockObj* a = Add(400, 100, 100);
  CBlockObj* b = Add(401, 300, 100);
  CBlockObj* c = Add(300, 500, 100);
  // All three sheets are open together, so closing one must leave the others in the list: the
  // count goes 3, 2, 1 and finally 0.
  pView->EnterSimulation();
  DoubleClick(a);
  DoubleClick(b);
  DoubleClick(c);
  ASSERT_EQ(pView->m_blockSheets.GetCount(), 3);

  CAllPropertySheet* sa = OpenSheet(a->m_nId);
  TypeInto(Edit(sa->m_pFamilyPage, IDC_TIME_MAJOR), "12");
  Button(sa, IDOK)->click();
  EXPECT_EQ(Param5(*a), 12);
  EXPECT_EQ(pView->m_blockSheets.GetCount(), 2);
  // Looked up by the block's number, since sa must not be used once OK has closed the sheet.
  EXPECT_EQ(OpenSheet(a->m_nId), nullptr);

  CAllPropertySheet* sb = OpenSheet(b->m_nId);
  TypeInto(Edit(sb->m_pFamilyPage, IDC_TIME_MAJOR), "33");
  Button(sb, IDCANCEL)->click();
  EXPECT_NE(Param5(*b), 33);
  EXPECT_EQ(pView->m_blockSheets.GetCount(), 1);

  CAllPropertySheet* sc = OpenSheet(c->m_nId);
  // The name is changed but never applied; Esc has to drop it.
  Edit(sc->m_pFamilyPage, IDC_BLOCK_NAME)->setText("X");
  input::Key(sc->GetWidget(), Qt::Key_Escape);
  // The closing may be finished only by later events, so the empty list is waited for and not
  // checked at once.
  EXPECT_TRUE(input::WaitFor([&] { return pView->m_blockSheets.IsEmpty(); }, 1000));
  EXPECT_TRUE(c->m_strName.IsEmpty());
}

TEST_F(ModelessSheet, LeavingSimulationClosesEverySheet) {
  // Real sheets take themselves out of the list as they close: every one of
  // them must still be closed.
  std::vector<CBlockObj*> blocks;
  // Types 400 and 300 alternate, so sheets with different family pages are closed in one go. The
  // blocks stand 120 apart, the last at x = 420.
  for (int i = 0; i < 4; ++i) blocks.push_back(Add(i % 2 ? 300 : 400, 60 + 120 * i, 100));
  pView->EnterSimulation();
  for (CBlockObj* b : blocks) DoubleClick(b);
  ASSERT_EQ(pView->m_blockSheets.GetCount(), 4);
  std::vector<QPointer<QWidget>> windows;
  // A QPointer turns null when its widget is deleted, so the windows can still be asked about
  // after the sheets are gone.
  for (CBlockObj* b : blocks) windows.emplace_back(OpenSheet(b->m_nId)->GetWidget());
  pView->OnSimulation();  // leaves
  EXPECT_FALSE(pView->IsSimulating());
  EXPECT_TRUE(pView->m_blockSheets.IsEmpty());
  QApplication::processEvents();
  // A window that was deleted and one that is only hidden both count as closed.
  for (auto& w : windows) EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(ModelessSheet, InputBlocksOpenNoSheetInSimulation) {
  CBlockObj* in = Add(600, 40, 100);
  pView->EnterSimulation();
  DoubleClick(in);
  EXPECT_TRUE(pView->m_blockSheets.IsEmpty());
  // The double click must not leave the input block as the current one either.
  EXPECT_EQ(pView->m_pCurBlock, nullptr);
}

}  // namespace

namespace {

// Every block type that has a sheet opens one with the pages of its type:
// the family page where it is built, then the comment page, then the
// simulation page of the inputs. The families whose pages come later show
// the comment page only.
TEST_F(SheetTest, EveryBlockTypeOpensItsSheet) {
  std::set<int> commentOnly;
  CPagesSheetFactory factory;
  int nOpened = 0;
  for (int nType = 300; nType <= 951; ++nType) {
    std::unique_ptr<CBlockObj> b(CreateBlockByType(nType));
    // Numbers without a block type give null and are passed over, as are types for which the
    // factory has no sheet.
    if (!b || !factory.HasBlockSheet(b.get())) continue;
    // These types do have a sheet, but not the CAllPropertySheet built below, so the expected tabs
    // would not apply.
    if (nType >= 700 && nType <= 705) continue;  // the ladder element sheet (ladder_test.cpp)
    // Built from the type alone with no block in the document; the tabs must follow from the type.
    CAllPropertySheet sheet(nType, u"sheet", pView, 0);
    QStringList titles;
    CTestAnswers::PushDialog([&](CDialog& d) {
      titles = TabTitles(d);
      return IDCANCEL;
    });
    sheet.DoModal();
    ++nOpened;
    // The family table says which families have their page.
    std::unique_ptr<CBlockPage> pPage(NewFamilyPage(nType, &doc));
    QStringList expected;
    // Type 410 is the exception with four family tabs; the other types with a family page have the
    // single tab "Parameter".
    if (pPage && nType == 410) expected << "General" << "Cams" << "Cams" << "Cams";
    else if (pPage) expected << "Parameter";
    else commentOnly.insert(nType);
    expected << "Comment";
    if (sheetrules::HasSimulationPage(nType)) expected << "Simulation";
    EXPECT_EQ(titles, expected) << nType;
  }
  // Keeps the test from passing with nearly everything skipped by the conditions at the top of the
  // loop.
  EXPECT_GT(nOpened, 90);
  // These types must have a real family page; without this check a missing page would simply be
  // accepted as comment only.
  for (int nType : {300, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 800, 801, 802, 810, 830, 848}) EXPECT_FALSE(commentOnly.count(nType)) << nType;
}

TEST_F(SheetTest, PlainBlocksAndConnectorsOpenNoSheetLadderElementsTheirOwn) {
  CPagesSheetFactory factory;
  for (int nType : {601, 811, 900, 901, 700, 701, 702, 703, 704, 705}) {
    std::unique_ptr<CBlockObj> b(CreateBlockByType(nType));
    if (!b) continue;
    // One expression covers both groups: true for 700 to 705, false for the other types in the
    // list.
    EXPECT_EQ(factory.HasBlockSheet(b.get()), nType >= 700 && nType <= 705) << nType;
  }
}

}  // namespace

namespace {

// Fixture for the sheet of a free comment. Its tests make a comment the view's current one and
// call OnBlockProperties, which opens the sheet without a double click.
class CommentSheet : public SheetTest {
 protected:
  // Places a comment and makes it current, which OnBlockProperties needs to find it. The document
  // is handed the raw pointer and nothing here deletes it.
  CBlockComment* AddComment(const CString& text) {
    auto* c = new CBlockComment;
    c->m_ptPos = {100, 100};
    c->m_size = {60, 14};
    c->m_strText = text;
    doc.AddComment(c);
    pView->m_pCurComment = c;
    return c;
  }
  static QPlainTextEdit* Text(CDialog& d) {
    // A cast to a reference throws when another dialog turns up, so a wrong sheet cannot pass
    // unnoticed.
    auto& sheet = dynamic_cast<CInsCommentsPropSh&>(d);
    return qobject_cast<QPlainTextEdit*>(sheet.m_page.GetDlgItem(IDC_COMMENT_TEXT)->GetWidget());
  }
};

TEST_F(CommentSheet, TextFontAndColourAreStoredAndTheBoxIsMeasured) {
  CBlockComment* c = AddComment(u"Comment");
  pView->SaveUndoSnapshot();
  const int nSteps = doc.m_undo.GetCurrentIndex();
  QString caption;
  CTestAnswers::PushDialog([&](CDialog& d) {
    caption = QString::fromStdU16String(d.GetWindowText().GetString());
    Text(d)->setPlainText("a\nbb\nccc");
    // The click opens the font dialog while this lambda is still running. That dialog takes the
    // second queued answer, so the two must be pushed in this order.
    Button(&dynamic_cast<CInsCommentsPropSh&>(d).m_page, IDC_COMMENT_FONT)->click();
    return IDOK;
  });
  CTestAnswers::PushDialog([&](CDialog& d) {
    dynamic_cast<CFontDialog&>(d).SetCurrentColor(RGB(255, 0, 0));
    return IDOK;
  });
  pView->OnBlockProperties();
  EXPECT_EQ(caption, "Property");
  EXPECT_EQ(c->m_nLines, 3);
  EXPECT_EQ(c->m_clrText, RGB(255, 0, 0));
  EXPECT_GT(c->m_size.cx, 0);
  // The height must be a whole multiple of the three lines typed, whatever the font measures.
  EXPECT_EQ(c->m_size.cy % 3, 0) << "three line heights";
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

// The text is edited in the page's large box (164 x 122 dialog units, 40
// pixels wider), whose lines do not wrap: a long line scrolls sideways.
TEST_F(CommentSheet, TextIsEditedInALargeBoxWhoseLinesDoNotWrap) {
  AddComment(u"Comment");
  QSize size, expected;
  QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::WidgetWidth;
  CTestAnswers::PushDialog([&](CDialog& d) {
    QPlainTextEdit* e = Text(d);
    // Dialog units depend on the font, so the expected size is converted by the page itself and
    // not written as fixed pixels.
    const CRect rc = dynamic_cast<CInsCommentsPropSh&>(d).m_page.MapDialogRect(RECT{0, 0, 164, 122});
    expected = QSize(rc.Width() + 40, rc.Height());
    size = e->size();
    wrap = e->lineWrapMode();
    return IDCANCEL;
  });
  pView->OnBlockProperties();
  EXPECT_EQ(size, expected);
  EXPECT_GT(expected.height(), 150);
  EXPECT_EQ(wrap, QPlainTextEdit::NoWrap);
}

TEST_F(CommentSheet, ShortTextIsAsWideAsTheWordCommentAndCancelKeepsTheFont) {
  CBlockComment* c = AddComment(u"Comment");
  int nWordWidth = 0;
  // OK with the text unchanged measures the box for the word "Comment"; this width is the minimum
  // used below.
  CTestAnswers::PushDialog([&](CDialog&) { return IDOK; });
  pView->OnBlockProperties();
  nWordWidth = c->m_size.cx;
  CTestAnswers::PushDialog([&](CDialog& d) {
    Text(d)->setPlainText("x");
    return IDOK;
  });
  pView->OnBlockProperties();
  // "x" alone is narrower, so an equal width shows that the box does not shrink below the word.
  EXPECT_EQ(c->m_size.cx, nWordWidth);

  const LOGFONTW lfBefore = c->m_lf;
  CTestAnswers::PushDialog([&](CDialog& d) {
    Button(&dynamic_cast<CInsCommentsPropSh&>(d).m_page, IDC_COMMENT_FONT)->click();
    // The font dialog is accepted but the sheet around it is cancelled, so the italic font must
    // never reach the comment.
    return IDCANCEL;
  });
  CTestAnswers::PushDialog([&](CDialog& d) {
    LOGFONT lf;
    dynamic_cast<CFontDialog&>(d).GetCurrentFont(&lf);
    lf.lfItalic = 1;
    dynamic_cast<CFontDialog&>(d).SetCurrentFont(lf);
    return IDOK;
  });
  pView->OnBlockProperties();
  EXPECT_EQ(c->m_lf.lfItalic, lfBefore.lfItalic);
  // The "x" comes from the earlier OK; the cancelled sheet leaves it alone.
  EXPECT_EQ(c->m_strText, u"x");
}

TEST_F(CommentSheet, EmptiedCommentIsDeletedWithoutAnUndoStep) {
  AddComment(u"Comment");
  pView->SaveUndoSnapshot();
  const int nSteps = doc.m_undo.GetCurrentIndex();
  CTestAnswers::PushDialog([&](CDialog& d) {
    Text(d)->setPlainText("");
    return IDOK;
  });
  pView->OnBlockProperties();
  EXPECT_TRUE(doc.m_commentList.IsEmpty());
  // The view must let go of the deleted comment, or its pointer would refer to an object no longer
  // in the list.
  EXPECT_EQ(pView->m_pCurComment, nullptr);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps);
}

TEST_F(CommentSheet, ACommentReachingBeyondThePageAddsPages) {
  CBlockComment* c = AddComment(u"Comment");
  const SIZE page = doc.m_sizePage;
  ASSERT_GT(page.cx, 0);
  doc.m_rcDiagram = {0, 0, page.cx, page.cy};
  // The comment starts 10 units before the end of the second page and its text runs over into the
  // third, so the diagram grows from one page width to three. Its height still fits one page.
  c->m_ptPos = {2 * page.cx - 10, 10};
  CTestAnswers::PushDialog([&](CDialog& d) {
    Text(d)->setPlainText("a long line of text");
    return IDOK;
  });
  pView->OnBlockProperties();
  EXPECT_EQ(doc.m_rcDiagram.right, 3 * page.cx);
  EXPECT_EQ(doc.m_rcDiagram.bottom, page.cy);
}

TEST_F(CommentSheet, CommentAndBlockBothCurrentOpenOneAfterTheOther) {
  CBlockObj* g = Add(300, 300, 100);
  AddComment(u"Comment");
  // Both are current at once. The comment's sheet comes first, and its OK must not keep the
  // block's sheet from following.
  pView->m_pCurBlock = g;
  std::vector<UINT> shown;
  CTestAnswers::PushDialog([&](CDialog& d) {
    shown.push_back(1);
    return IDOK;
  });
  CTestAnswers::PushDialog([&](CDialog& d) {
    shown.push_back(2);
    EXPECT_NE(dynamic_cast<CAllPropertySheet*>(&d), nullptr);
    return IDCANCEL;
  });
  pView->OnBlockProperties();
  EXPECT_EQ(shown, (std::vector<UINT>{1, 2}));
}

}  // namespace

namespace {

// In the Chinese interface the tabs, the buttons and the family page's
// labels take the texts of the Chinese map.
TEST_F(SheetTest, ChineseInterfaceTitlesAndTexts) {
  // Language and text map are shared by the whole test program, so the old language is kept here.
  // It is restored and the map emptied before the checks, so later tests see English texts again.
  const int nLanguage = g_nUILanguage;
  g_nUILanguage = UI_LANGUAGE_CHINESE;
  InitChineseStringTables();
  QStringList timerTitles, inputTitles;
  QString okText, nameLabel;
  CTestAnswers::PushDialog([&](CDialog& d) {
    timerTitles = TabTitles(d);
    okText = Button(&d, IDOK)->text();
    nameLabel = QString::fromStdU16String(
        dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage->GetDlgItem(1371)->GetWindowText().GetString());
    return IDCANCEL;
  });
  // Created after the language was switched and the map filled, so the sheet builds its texts from
  // the Chinese map.
  CAllPropertySheet timer(400, u"B1", pView, 0);
  timer.DoModal();
  CTestAnswers::PushDialog([&](CDialog& d) {
    inputTitles = TabTitles(d);
    return IDCANCEL;
  });
  CAllPropertySheet input(600, u"I1", pView, 0);
  input.DoModal();
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
  EXPECT_EQ(timerTitles, QStringList({QString::fromUtf8("参数"), QString::fromUtf8("注释")}));
  EXPECT_EQ(inputTitles, QStringList({QString::fromUtf8("参数"), QString::fromUtf8("注释"), QString::fromUtf8("仿真")}));
  EXPECT_EQ(okText, QString::fromUtf8("确定"));
  EXPECT_EQ(nameLabel, QString::fromUtf8("功能块名称"));
}

}  // namespace

namespace {

TEST_F(SheetTest, DoubleClickOnAFunctionBlockInputNegatesIt) {
  CBlockObj* g = Add(300, 200, 200);
  CRect rcPin;
  ASSERT_TRUE(g->GetPinRect(&rcPin, 0, PIN_MARKER_SIZE));
  // Were the pin inside the body, the double click would hit the block and open its sheet instead
  // of negating the input.
  ASSERT_EQ(doc.BlockAtPoint(rcPin.CenterPoint()), nullptr) << "the pin lies outside the body";
  pView->OnLButtonDblClk(0, rcPin.CenterPoint());
  EXPECT_EQ(g->m_bPinInvert[0], 1);
  // The same double click again takes the negation back, so it toggles and does not merely set.
  pView->OnLButtonDblClk(0, rcPin.CenterPoint());
  EXPECT_EQ(g->m_bPinInvert[0], 0);
  EXPECT_EQ(CTestAnswers::Log().size(), 0u) << "no sheet opened";
}

}  // namespace


namespace {

TEST_F(SheetTest, NameEditClosedToAnUnnamedBlockOnceThereAre256Names) {
  // 256 blocks in a grid of 16 by 16, 40 apart: i = 17 stands at (60, 340). All share the name
  // "N", so the limit counts named blocks and not different names.
  for (int i = 0; i < 256; ++i) Add(300, 20 + (i % 16) * 40, 300 + (i / 16) * 40)->m_strName = u"N";
  // Placed at y = 100, above the grid that starts at y = 300, so the double click meets this block
  // and none of the others.
  CBlockObj* pUnnamed = Add(300, 100, 100);
  CBlockObj* pNamed = Add(300, 200, 100);
  pNamed->m_strName = u"Named";
  ASSERT_GE(doc.CountNamedBlocks(), 256);
  bool bUnnamedOpen = true, bNamedOpen = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bUnnamedOpen = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage->GetDlgItem(IDC_BLOCK_NAME)->GetWidget()->isEnabled();
    return IDCANCEL;
  });
  DoubleClick(pUnnamed);
  CTestAnswers::PushDialog([&](CDialog& d) {
    // The limit only stops new names: a block that already has one can still be renamed, as this
    // does not raise the count.
    bNamedOpen = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage->GetDlgItem(IDC_BLOCK_NAME)->GetWidget()->isEnabled();
    return IDCANCEL;
  });
  DoubleClick(pNamed);
  EXPECT_FALSE(bUnnamedOpen);
  EXPECT_TRUE(bNamedOpen);
}

}  // namespace
