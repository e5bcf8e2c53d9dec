// The one-time timers' page (on-delay, off-delay, retentive on-delay, wiping
// relay): the time field with its time base and its reference, the tab
// order, and the page's geometry in both languages.
#include "sheet_fixture.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>

#include "blocks/BlockTime.h"
#include "page_geometry.h"
#include "pages/TimerPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

// Works the parameter sheet of the one-time timers as a user would and checks what reaches the
// block. A test queues a callback with PushDialog, then double-clicks a block; that opens the
// sheet, and the callback runs on it before the double click returns, so the queue has to be
// filled first. The callback works the controls and ends with IDOK, which writes the page to the
// block, or IDCANCEL, which drops it. What it sees on the page goes into locals captured by
// reference, compared afterwards with the block's fields and the undo index.
class Timer1Page : public SheetTest {};

TEST_F(Timer1Page, OnDelayTimerSheetEditsTheTimeAndUndoRestoresIt) {
  CBlockObj* t = Add(400, 100, 100);
  ASSERT_NE(t, nullptr);
  Param2(*t) = 1;  // retentive
  Param3(*t) = 1;  // protected
  Param4(*t) = 30;
  Param5(*t) = 2;
  Param6(*t) = 2;
  // The fields were written straight into the block, so this snapshot is what the undo at the end
  // returns to: major part 2, minor part 30, time base 2.
  pView->SaveUndoSnapshot();
  const int nId = t->m_nId;

  QString caption, groupText;
  QStringList titles;
  QString minorAfterTyping;
  CTestAnswers::PushDialog([&](CDialog& d) {
    caption = QString::fromStdU16String(d.GetWindowText().GetString());
    titles = TabTitles(d);
    auto& sheet = dynamic_cast<CAllPropertySheet&>(d);
    auto* page = dynamic_cast<CSpecialFunPar*>(sheet.m_pFamilyPage);
    EXPECT_NE(page, nullptr);
    // ASSERT_ macros return void and cannot be used in a callback that returns a value, so a wrong
    // page is reported with EXPECT and left by cancelling.
    if (!page) return IDCANCEL;
    groupText = QString::fromStdU16String(page->GetDlgItem(IDC_TIME_GROUP)->GetWindowText().GetString());
    EXPECT_EQ(Combo(page, IDC_TIME_BASE)->count(), 3);
    // The base is chosen before the minor part is typed because it sets that part's limit: under
    // minutes and seconds 75 is held to 59.
    Choose(Combo(page, IDC_TIME_BASE), 1);  // "Minutes(m:s)"
    TypeInto(Edit(page, IDC_TIME_MINOR), "75");
    minorAfterTyping = Edit(page, IDC_TIME_MINOR)->text();
    TypeInto(Edit(page, IDC_TIME_MAJOR), "10");
    // The held value is replaced once it has been noted, so the block must end with 10 and 0
    // rather than 10 and 59.
    TypeInto(Edit(page, IDC_TIME_MINOR), "0");
    return IDOK;
  });
  DoubleClick(t);
  // Block ids start above 9000 and the caption shows the rest, so an id of 9001 reads B1.
  EXPECT_EQ(caption, QString("B%1 [On-Delay]").arg(nId - 9000));
  EXPECT_EQ(titles, QStringList({"Parameter", "Comment"}));
  EXPECT_EQ(groupText, "On-Delay");
  EXPECT_EQ(minorAfterTyping, "59");

  // The block is fetched again by its number after the sheet and after the undo, so the checks do
  // not depend on the same object staying in the document.
  t = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param5(*t), 10);
  EXPECT_EQ(Param4(*t), 0);
  EXPECT_EQ(Param6(*t), 1);
  EXPECT_EQ(Param2(*t), 1) << "retentivity kept";
  EXPECT_EQ(Param3(*t), 1) << "protection kept";

  pView->OnEditUndo();
  t = doc.FindBlockByNumber(nId);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Param5(*t), 2);
  EXPECT_EQ(Param4(*t), 30);
  EXPECT_EQ(Param6(*t), 2);
}

TEST_F(Timer1Page, CancelChangesNothingAndTakesNoUndoStep) {
  CBlockObj* t = Add(401, 100, 100);
  Param5(*t) = 7;
  pView->SaveUndoSnapshot();
  // Taken after the snapshot above, so a later difference can only come from the sheet.
  const int nSnapshots = doc.m_undo.GetCurrentIndex();
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    // The 42 reaches the edit alone; with Cancel the block must still hold 7.
    TypeInto(Edit(page, IDC_TIME_MAJOR), "42");
    EXPECT_EQ(QString::fromStdU16String(page->GetDlgItem(IDC_TIME_GROUP)->GetWindowText().GetString()), "Off-Delay");
    return IDCANCEL;
  });
  DoubleClick(t);
  EXPECT_EQ(Param5(*doc.FindBlockByNumber(t->m_nId)), 7);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSnapshots);
}

TEST_F(Timer1Page, MinorPartFollowsTheTimeBase) {
  CBlockObj* t = Add(400, 100, 100);
  // 80 fits the minor part only while it counts hundredths of a second, which is base 2.
  Param4(*t) = 80;
  Param6(*t) = 2;
  QString afterHours, afterSeconds;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    Choose(Combo(page, IDC_TIME_BASE), 0);
    afterHours = Edit(page, IDC_TIME_MINOR)->text();
    // Going back to base 2 does not bring the 80 back: the change to base 0 cut the edit's text to
    // 59, and 59 is also valid here, so it stays.
    Choose(Combo(page, IDC_TIME_BASE), 2);
    afterSeconds = Edit(page, IDC_TIME_MINOR)->text();
    return IDCANCEL;
  });
  DoubleClick(t);
  EXPECT_EQ(afterHours, "59");
  EXPECT_EQ(afterSeconds, "59");
}

// The time base box shows its longest entry "Seconds(s:1/100s)" whole in its
// closed field, and keeps clear of the minor part's arrows, the Reference
// button and the frame of its group.
TEST_F(Timer1Page, TimeBaseFieldShowsEveryEntryWholeWithinItsRow) {
  CBlockObj* t = Add(400, 100, 100);
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    QComboBox* c = Combo(page, IDC_TIME_BASE);
    EXPECT_EQ(c->count(), 3);
    for (int i = 0; i < c->count(); ++i) {
      // The entry is made current first, so the box is measured in the state in which it shows
      // that text.
      c->setCurrentIndex(i);
      QStyleOptionComboBox opt;
      opt.initFrom(c);
      // The style tells how much of the closed box is left for text beside the arrow and the
      // frame. The text must stay 2 pixels below that: a field 100 wide takes text up to 98.
      const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
      EXPECT_LE(QFontMetrics(c->font()).horizontalAdvance(c->itemText(i)), field.width() - 2)
          << c->itemText(i).toStdString();
    }
    const QRect box = c->geometry();
    // QWidget::geometry is relative to the parent, so these rectangles can be compared directly
    // because the controls are siblings on the page.
    auto geometry = [&](UINT nID) { return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->geometry(); };
    EXPECT_TRUE(geometry(IDC_TIME_GROUP).contains(box));
    EXPECT_FALSE(box.intersects(geometry(IDC_SPIN_MINOR)));
    EXPECT_FALSE(box.intersects(geometry(IDC_TIME_REFERENCE)));
    return IDCANCEL;
  });
  DoubleClick(t);
}


// Opens the same timer twice: the first visit switches the reference on, the second finds it on
// and switches it off, so a single click of the same button does opposite things. No block is
// picked from the list, so the counter must be what the list offers by itself.
TEST_F(Timer1Page, TimerTimeTakenFromAnotherBlock) {
  CBlockObj* pCounter = Add(800, 300, 100);
  CBlockObj* t = Add(400, 100, 100);
  ASSERT_NE(pCounter, nullptr);
  bool bCombosShown = false, bTimeHidden = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CSpecialFunPar*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
    EXPECT_TRUE(page->GetDlgItem(IDC_TIME_REFERENCE)->GetWidget()->isEnabled());
    Button(page, IDC_TIME_REFERENCE)->click();
    // isVisibleTo asks whether the control would show if the page did, so the answer does not
    // depend on the window being on screen.
    bCombosShown = page->m_time[0].m_ref.m_cbBlock.GetWidget()->isVisibleTo(page->GetWidget());
    bTimeHidden = !page->GetDlgItem(IDC_TIME_MAJOR)->GetWidget()->isVisibleTo(page->GetWidget());
    Choose(Combo(page, IDC_REF_UNIT), 1);  // seconds
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_TRUE(bCombosShown);
  EXPECT_TRUE(bTimeHidden);
  EXPECT_EQ(t->m_pRefBlock[0], pCounter);
  EXPECT_EQ(Param8(*t), 1);
  // The unit is stored as its index in the list: entry 1, seconds, gives 1.
  EXPECT_EQ(Param7(*t), 1);
  EXPECT_EQ(Param4(*t), 0);
  EXPECT_EQ(Param5(*t), 0);

  // Switched back to a constant: the time base list returns with its choice.
  int nBases = 0;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CSpecialFunPar*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
    // The reference was stored by the first OK, so this click turns it off; OK must then clear
    // both the block pointer and the flag.
    Button(page, IDC_TIME_REFERENCE)->click();
    nBases = Combo(page, IDC_TIME_BASE)->count();
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_EQ(nBases, 3);
  EXPECT_EQ(t->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*t), 0);
}

// Tab from the name walks the time field, its "Reference" button and the check
// boxes; with the time taken from a block, the block and unit lists stand in
// for the time's own controls.
TEST_F(Timer1Page, TabWalksTheTimerFieldsInOrder) {
  // The second walk switches the reference on, which needs a block whose value can be taken.
  Add(800, 300, 100);
  CBlockObj* t = Add(400, 100, 100);
  ASSERT_NE(t, nullptr);
  std::vector<int> constant, referenced;
  // Starts on the name edit, notes the control's id, sends Tab and goes on from wherever the focus
  // went, for at most seven stops.
  auto walk = [](CWnd* page) {
    std::vector<int> ids;
    QWidget* w = page->GetDlgItem(IDC_BLOCK_NAME)->GetWidget();
    w->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 7 && w; ++i) {
      ids.push_back(CWnd::FromHandle(reinterpret_cast<HWND>(w))->GetDlgCtrlID());
      input::Key(w, Qt::Key_Tab);
      // The window's own focus widget is asked for, not the application's, since it is known even
      // when the window is not the active one.
      QWidget* next = w->window()->focusWidget();
      // A Tab that does not move the focus ends the walk, so a stuck page gives a short list
      // instead of the same id repeated.
      w = next == w ? nullptr : next;
    }
    return ids;
  };
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CSpecialFunPar*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
    constant = walk(page);
    Button(page, IDC_TIME_REFERENCE)->click();
    referenced = walk(page);
    return IDCANCEL;
  });
  DoubleClick(t);
  const std::vector<int> kConstant = {1266, 1550, 1549, 1548, 1546, 1024, 1025};
  // One stop shorter than the constant order: the two lists 104 and 102 replace the three time
  // controls 1550, 1549 and 1548.
  const std::vector<int> kReferenced = {1266, 104, 102, 1546, 1024, 1025};
  // The sizes are asserted first because begin() + 7 on a shorter vector would run past its end.
  ASSERT_GE(constant.size(), kConstant.size());
  EXPECT_EQ(std::vector<int>(constant.begin(), constant.begin() + 7), kConstant);
  ASSERT_GE(referenced.size(), kReferenced.size());
  EXPECT_EQ(std::vector<int>(referenced.begin(), referenced.begin() + 6), kReferenced);
}

// The page re-chains its fields behind the name edit, which leaves the time
// group's frame stacked above them; a click must still reach each field
// rather than the frame around it.
TEST_F(Timer1Page, ClickInsideTheTimeGroupReachesTheFieldUnderIt) {
  CBlockObj* t = Add(400, 100, 100);
  ASSERT_NE(t, nullptr);
  std::vector<std::pair<int, int>> hits;  // control id, id of the control the click reaches
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CSpecialFunPar*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
    if (!page) return IDCANCEL;
    QWidget* pageWidget = page->GetWidget();
    for (UINT nID : {IDC_TIME_MAJOR, IDC_SPIN_MAJOR, IDC_TIME_MINOR, IDC_SPIN_MINOR, IDC_TIME_BASE}) {
      QWidget* w = page->GetDlgItem(static_cast<int>(nID))->GetWidget();
      // The field's centre is turned into page coordinates, and childAt gives the topmost widget
      // there. That may be an inner part of a control, so the loop below climbs to the page's
      // direct child, the one that carries the control id.
      QWidget* hit = pageWidget->childAt(w->mapTo(pageWidget, w->rect().center()));
      while (hit && hit->parentWidget() != pageWidget) hit = hit->parentWidget();
      CWnd* pHit = hit ? CWnd::FromHandle(reinterpret_cast<HWND>(hit)) : nullptr;
      // -1 stands for no control under the point, so it cannot match an expected id.
      hits.emplace_back(static_cast<int>(nID), pHit ? pHit->GetDlgCtrlID() : -1);
    }
    return IDCANCEL;
  });
  DoubleClick(t);
  // Without this, a callback that left early would give an empty list and the loop below would
  // check nothing.
  ASSERT_EQ(hits.size(), 5u);
  for (auto [nID, nHit] : hits) EXPECT_EQ(nHit, nID) << "a click on control " << nID;
}


// On the older generation the wiping relay takes no time from another block;
// an on-delay may, from a counter or an analog comparator.
TEST_F(Timer1Page, OlderGenerationReferenceRules) {
  // The model is set before the blocks are added, and the next line makes sure that it really
  // counts as the older generation.
  doc.m_hardware.SetModel(0x5088);
  ASSERT_FALSE(doc.IsNewerSeries());
  Add(800, 300, 100);
  CBlockObj* pWiping = Add(404, 100, 100);
  CBlockObj* pOnDelay = Add(400, 100, 200);
  // Both flags start at the opposite of the expected result, so a callback that never ran fails
  // the test.
  bool bWipingRef = true, bOnDelayRef = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    bWipingRef = page->GetDlgItem(IDC_TIME_REFERENCE)->GetWidget()->isVisibleTo(page->GetWidget());
    return IDCANCEL;
  });
  DoubleClick(pWiping);
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    bOnDelayRef = page->GetDlgItem(IDC_TIME_REFERENCE)->GetWidget()->isVisibleTo(page->GetWidget()) &&
                  page->GetDlgItem(IDC_TIME_REFERENCE)->GetWidget()->isEnabled();
    return IDCANCEL;
  });
  DoubleClick(pOnDelay);
  EXPECT_FALSE(bWipingRef);
  EXPECT_TRUE(bOnDelayRef);
}


// Every timer kind's page, constant and referenced, English and Chinese.
TEST_F(Timer1Page, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 300, 300);
  std::vector<CBlockObj*> timers;
  // The x position grows with the number of timers already added: 100, 160, 220 and 280.
  for (int nType : {400, 401, 403, 404}) timers.push_back(Add(nType, 100 + 60 * static_cast<int>(timers.size()), 100));
  // The language is a global shared with other tests, so it is kept here and put back at the end,
  // where the Chinese table is emptied too.
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    for (CBlockObj* t : timers) {
      ASSERT_NE(t, nullptr);
      CTestAnswers::PushDialog([&](CDialog& d) {
        CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
        const std::string what = std::to_string(t->m_nType) + (nUi == UI_LANGUAGE_CHINESE ? " zh" : " en");
        sheettest::ExpectPageGeometry(page, what.c_str());
        // The sheet is cancelled afterwards, so the timer is still on a constant when the second
        // language opens it and this click again switches the reference on.
        Button(page, IDC_TIME_REFERENCE)->click();
        sheettest::ExpectPageGeometry(page, (what + " referenced").c_str());
        return IDCANCEL;
      });
      DoubleClick(t);
    }
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
