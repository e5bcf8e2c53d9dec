// The stairway lighting switch's page (408): the off-delay T, the
// pre-warning time T! and period T!L, the standard pre-warning values that
// follow T's time index, the unit labels, OK and Undo, the live Apply and the
// geometry in both languages.
#include "sheet_fixture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

#include "blocks/BlockTime.h"
#include "drawing/DrawTools.h"
#include "page_geometry.h"
#include "pages/StairwayPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"
#include "support/table/Rows.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

// Drives the page the way a user does and then checks the block's stored parameters. Most tests
// queue a lambda with PushDialog first and call DoubleClick afterwards; the lambda works on the
// open sheet, and its return value stands for OK or Cancel. What it reads goes into locals
// captured by reference, which are checked once the dialog has closed. The simulation test queues
// nothing and fetches the open sheet with OpenSheet instead.
class StairwayPage : public SheetTest {
 protected:
  static QString Text(CWnd* page, UINT nID) {
    return QString::fromStdU16String(page->GetDlgItem(static_cast<int>(nID))->GetWindowText().GetString());
  }
  static bool Enabled(CWnd* page, UINT nID) { return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->isEnabled(); }
  static bool Shown(CWnd* page, UINT nID) {
    // isVisibleTo asks whether the control would show if the page did, so the answer does not
    // depend on the page itself being on screen.
    return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->isVisibleTo(page->GetWidget());
  }
  static QCheckBox* Box(CWnd* page, UINT nID) {
    // Gives null if the control is not a check box, so callers may pass only check box IDs.
    return qobject_cast<QCheckBox*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
};

// What the page stores is what the diagram shows beside the block: T in its
// time base, the pre-warning time and period in T's, under each base.
TEST_F(StairwayPage, TheDiagramShowsTheTimesTheOkStored) {
  // The typed T and the three lines expected for it. Only T is typed: the pre-warning lines come
  // from the standard values of the chosen base, so base 1 gives 15 and 1 in minutes, while base 2
  // gives 75 and 5 in seconds.
  struct Case {
    int nBase;
    const char* major;
    const char* minor;
    const char16_t* lines[3];
  } cases[] = {{0, "5", "0", {u"05:00h+", u"00:15h", u"00:01h"}},
               {1, "2", "30", {u"02:30m+", u"00:15m", u"00:01m"}},
               {2, "12", "50", {u"12:50s+", u"00:75s", u"00:05s"}}};
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.nBase);
    CBlockObj* t = Add(408, 100, 100);
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
      Choose(Combo(page, IDC_SLS_T_BASE), c.nBase);
      TypeInto(Edit(page, IDC_SLS_T_MAJOR), c.major);
      TypeInto(Edit(page, IDC_SLS_T_MINOR), c.minor);
      return IDOK;
    });
    DoubleClick(t);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(drawtools::LabelFont());
    CStringArray lines;
    int nLeft = 0;
    FormatParamText(t, &dc, t->m_nInputs - 1, 6, lines, &nLeft);
    // The three times start at index 2, so five lines are needed before lines[k + 2] may be read
    // for k up to 2. A failed assertion leaves just this row's lambda.
    ASSERT_GE(lines.GetSize(), 5);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(lines[k + 2].ToUtf8(), CString(c.lines[k]).ToUtf8()) << k;
    // Each row adds its own block at the same place, so the block is taken out of the document
    // before it is deleted and the next row starts from new defaults.
    doc.RemoveBlock(t);
    delete t;
  });
}

// A new block opens with the standard values of its time base; ticked, the
// values follow T's time base and the rows are locked.
TEST_F(StairwayPage, StandardValuesFollowTheTimeBaseAndAreStored) {
  CBlockObj* t = Add(408, 100, 100);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(ParamArr(*t, 2), 2) << "a new block's T is in seconds";
  EXPECT_EQ(ParamArr(*t, 4), 1) << "a new block uses the standard pre-warning";
  pView->SaveUndoSnapshot();
  // The block is found again by this number after OK and after Undo, so the checks do not rely on
  // the old pointer still being the document's block.
  const int nId = t->m_nId;
  QString atOpen, underMinutes[2], underSeconds[2], label;
  bool bRowsLocked = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    // Read before anything is chosen, this shows what the page itself fills in for a block in
    // seconds: 75 and 5.
    atOpen = Text(page, IDC_WARN_MINOR) + "/" + Text(page, IDC_PERIOD_MINOR);
    Choose(Combo(page, IDC_SLS_T_BASE), 1);  // minutes
    underMinutes[0] = Text(page, IDC_WARN_MINOR);
    underMinutes[1] = Text(page, IDC_PERIOD_MINOR);
    label = Text(page, IDC_WARN_UNIT_LABEL);
    bRowsLocked = !Enabled(page, IDC_WARN_MINOR) && !Enabled(page, IDC_PERIOD_MAJOR) && !Enabled(page, IDC_WARN_REFERENCE);
    Choose(Combo(page, IDC_SLS_T_BASE), 2);  // seconds
    underSeconds[0] = Text(page, IDC_WARN_MINOR);
    underSeconds[1] = Text(page, IDC_PERIOD_MINOR);
    TypeInto(Edit(page, IDC_SLS_T_MAJOR), "30");
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_EQ(atOpen, "75/5");
  EXPECT_EQ(underMinutes[0], "15");
  EXPECT_EQ(underMinutes[1], "1");
  EXPECT_EQ(label, "Minutes(m:s)");
  EXPECT_TRUE(bRowsLocked);
  EXPECT_EQ(underSeconds[0], "75");
  EXPECT_EQ(underSeconds[1], "5");
  t = doc.FindBlockByNumber(nId);
  EXPECT_EQ(ParamArr(*t, 1), 30);
  EXPECT_EQ(ParamArr(*t, 2), 2);
  EXPECT_EQ(ParamArr(*t, 4), 1);
  EXPECT_EQ(ParamArr(*t, 5), 75);
  EXPECT_EQ(ParamArr(*t, 7), 5);
  pView->OnEditUndo();
  t = doc.FindBlockByNumber(nId);
  // Undo returns to the snapshot taken before the dialog. The new block held 15 there although the
  // page opened with 75, so with the box ticked the page shows the values of the time base and not
  // the stored ones; only OK writes them to the block.
  EXPECT_EQ(ParamArr(*t, 1), 0);
  EXPECT_EQ(ParamArr(*t, 5), 15);
}

// Unticked, the rows open; typing the standard values again ticks the box
// at OK. Ticking while T! is referenced switches its reference off.
TEST_F(StairwayPage, TypedStandardValuesTickTheBoxAndTickingDropsAReference) {
  CBlockObj* pCounter = Add(800, 300, 100);
  CBlockObj* t = Add(408, 100, 100);
  ParamArr(*t, 4) = 0;
  ParamArr(*t, 2) = 0;  // hours
  // 3 and 2 differ from the standard 15 and 1 for hours, so the box can only become ticked through
  // the values typed below.
  ParamArr(*t, 5) = 3;
  ParamArr(*t, 7) = 2;
  bool bOpen = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    bOpen = Enabled(page, IDC_WARN_MINOR) && Enabled(page, IDC_WARN_REFERENCE);
    TypeInto(Edit(page, IDC_WARN_MINOR), "15");
    TypeInto(Edit(page, IDC_PERIOD_MINOR), "1");
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_TRUE(bOpen);
  EXPECT_EQ(ParamArr(*t, 4), 1) << "the standard values typed tick the box";

  // The first OK set the flag, so it is cleared again by hand. The reference needs both the block
  // pointer and Param21, and the page must drop both.
  ParamArr(*t, 4) = 0;
  t->m_pRefBlock[2] = pCounter;
  Param21(*t) = 1;
  // Both start as the opposite of what is expected, so the test fails if the lambda never runs.
  bool bComboShownBefore = false, bComboShownAfter = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    bComboShownBefore = Shown(page, IDC_WARN_BLOCK);
    Box(page, IDC_STD_WARNING)->click();
    bComboShownAfter = Shown(page, IDC_WARN_BLOCK);
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_TRUE(bComboShownBefore);
  EXPECT_FALSE(bComboShownAfter);
  EXPECT_EQ(t->m_pRefBlock[2], nullptr);
  EXPECT_EQ(Param21(*t), 0);
  EXPECT_EQ(ParamArr(*t, 4), 1);
}

// With T taken from a block in milliseconds, a constant T! is measured in
// seconds and the standard values are those of seconds.
TEST_F(StairwayPage, ReferencedTimeInMillisecondsMeasuresThePrewarningInSeconds) {
  CBlockObj* pCounter = Add(800, 300, 100);
  CBlockObj* t = Add(408, 100, 100);
  // Base 0 alone would give the standard value 15. Reading 75 below shows that the unit of the
  // referenced time decides, not the base stored for the constant.
  ParamArr(*t, 2) = 0;
  t->m_pRefBlock[1] = pCounter;
  Param12(*t) = 1;
  Param15(*t) = 2;  // milliseconds
  QString label, warn;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    label = Text(page, IDC_WARN_UNIT_LABEL);
    warn = Text(page, IDC_WARN_MINOR);
    return IDCANCEL;
  });
  DoubleClick(t);
  EXPECT_EQ(label, "Seconds(s:1/100s)");
  EXPECT_EQ(warn, "75");
}

TEST_F(StairwayPage, OlderGenerationOffersNoReferences) {
  doc.m_hardware.SetModel(0x5088);
  // Puts a block in the document that could be referenced, so hidden reference buttons cannot be
  // put down to a lack of candidates.
  Add(800, 300, 100);
  CBlockObj* t = Add(408, 100, 100);
  bool bAny = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    bAny = Shown(page, IDC_SLS_T_REFERENCE) || Shown(page, IDC_WARN_REFERENCE) || Shown(page, IDC_PERIOD_REFERENCE);
    return IDCANCEL;
  });
  DoubleClick(t);
  EXPECT_FALSE(bAny);
}

TEST_F(StairwayPage, ApplyInSimulationSetsTheStandardFlagOfTypedStandardValues) {
  CBlockObj* t = Add(408, 100, 100);
  ParamArr(*t, 4) = 0;
  // With the flag off and 10 stored, the rows open unlocked and can be typed into. The new block's
  // T is in seconds, so 75 and 5 are the values that must set the flag on Apply.
  ParamArr(*t, 5) = 10;
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(t);
  CAllPropertySheet* sheet = OpenSheet(t->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  // Taken after the sheet is open, so the difference checked at the end counts just what Apply
  // adds: one undo step for all three typed times.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  TypeInto(Edit(page, IDC_WARN_MINOR), "75");
  TypeInto(Edit(page, IDC_PERIOD_MINOR), "5");
  TypeInto(Edit(page, IDC_SLS_T_MAJOR), "9");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(ParamArr(*t, 1), 9);
  EXPECT_EQ(ParamArr(*t, 5), 75);
  EXPECT_EQ(ParamArr(*t, 4), 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(StairwayPage, TabWalksTheThreeTimes) {
  Add(800, 300, 100);
  CBlockObj* t = Add(408, 100, 100);
  // Tab passes over disabled controls, so the pre-warning rows must be unlocked to appear in the
  // walk.
  ParamArr(*t, 4) = 0;
  std::vector<int> ids;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    QWidget* w = page->GetDlgItem(IDC_BLOCK_NAME)->GetWidget();
    w->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 14 && w; ++i) {
      ids.push_back(sheettest::ControlId(w));
      input::Key(w, Qt::Key_Tab);
      QWidget* next = w->window()->focusWidget();
      // If Tab leaves the focus where it was, the walk ends early and the size check below reports
      // it. The loop's 14 steps match the 14 entries of kOrder and must grow with them.
      w = next == w ? nullptr : next;
    }
    return IDCANCEL;
  });
  DoubleClick(t);
  const std::vector<int> kOrder = {1266, 1017, 1019, 1016, 1547, 1026, 1023, 1028, 1553, 1033, 1035, 1554, 1024, 1025};
  ASSERT_GE(ids.size(), kOrder.size());
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + kOrder.size()), kOrder);
}

TEST_F(StairwayPage, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 300, 100);
  CBlockObj* t = Add(408, 100, 100);
  // The language is global to the test program. It is put back at the end and the Chinese texts
  // are emptied, so that later tests do not inherit them.
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
      const std::string what = nUi == UI_LANGUAGE_CHINESE ? "408 zh" : "408 en";
      sheettest::ExpectPageGeometry(page, what.c_str());
      // A new block has the box ticked, which locks the reference buttons; this click has to come
      // before the three below. Cancel then discards it all, so the second language starts from
      // the same block.
      Box(page, IDC_STD_WARNING)->click();  // unlocked
      for (UINT nID : {IDC_SLS_T_REFERENCE, IDC_WARN_REFERENCE, IDC_PERIOD_REFERENCE}) Button(page, nID)->click();
      sheettest::ExpectPageGeometry(page, (what + " referenced").c_str());
      return IDCANCEL;
    });
    DoubleClick(t);
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
