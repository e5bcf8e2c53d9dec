// The yearly timer's page (411) and the date selection it opens: the dates
// checked against their months, Monthly and Pulse Output greying what they
// take out of use, the older series, the date selection's marks and its
// refusal of impossible dates, OK and Undo, the live Apply, and the
// geometry in both languages.
#include "sheet_fixture.h"

#include "page_probe.h"
#include "pages/YearlyPage.h"
#include "shell/ChineseText.h"
#include "shell/DeviceDialogs.h"
#include "shell/core/AppGlobals.h"
#include "support/table/Rows.h"

using namespace blockfields;
using namespace sheettest;

namespace {

// Fills in the timer's page and its date selection, then checks the block's parameters, the
// messages shown and which controls are enabled. The date selection opens from a button on the
// page while the sheet is still running, so its handler is queued inside the sheet's handler, just
// before that button is clicked. A date picked there first goes back to the page and reaches the
// block when the sheet itself takes OK. The simulation test works on an open sheet without a
// handler.
class YearlyPage : public SheetTest {
 protected:
  static CYearlyTimer* Page(CDialog& d) {
    return dynamic_cast<CYearlyTimer*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
  }
  // Sends the dialog the command a button click would give it, by control number and without going
  // through the button's widget.
  static void Click(CDialog& d, int nID) { d.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
};

TEST_F(YearlyPage, DatesYearsAndOptionsAreStoredAndUndone) {
  CBlockObj* y = Add(411, 100, 100);
  ASSERT_NE(y, nullptr);
  pView->SaveUndoSnapshot();
  const int nId = y->m_nId;
  QString years;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CYearlyTimer* page = Page(d);
    // The years are read before anything is typed, so they show what the page offers for a new
    // block.
    years = Text(page, IDC_YT_ON_YEAR) + "-" + Text(page, IDC_YT_OFF_YEAR);
    TypeInto(Edit(page, IDC_YT_ON_MONTH), "2");
    TypeInto(Edit(page, IDC_YT_ON_DAY), "29");
    TypeInto(Edit(page, IDC_YT_OFF_MONTH), "12");
    TypeInto(Edit(page, IDC_YT_OFF_DAY), "24");
    // Only the on year is typed; the off year must be stored as the 2099 the page already showed.
    TypeInto(Edit(page, IDC_YT_ON_YEAR), "2024");
    Box(page, IDC_PROTECTION)->click();
    return IDOK;
  });
  DoubleClick(y);
  EXPECT_EQ(years, "2000-2099") << "a new block shows the default years";
  y = doc.FindBlockByNumber(nId);
  // Param5 and Param4 hold the on month and day, ParamArr 1 and 0 the off month and day, and
  // Param17 and Param18 the two years.
  EXPECT_EQ(Param5(*y), 2);
  EXPECT_EQ(Param4(*y), 29);
  EXPECT_EQ(ParamArr(*y, 1), 12);
  EXPECT_EQ(ParamArr(*y, 0), 24);
  EXPECT_EQ(Param17(*y), 2024);
  EXPECT_EQ(Param18(*y), 2099);
  EXPECT_EQ(Param3(*y), 1);
  pView->OnEditUndo();
  y = doc.FindBlockByNumber(nId);
  // The undo brings back a new block's dates, with month and day both 1.
  EXPECT_EQ(Param5(*y), 1);
  EXPECT_EQ(Param4(*y), 1);
  EXPECT_EQ(ParamArr(*y, 1), 1);
}

// A day outside its month is refused with the month's range; February
// always takes 29.
TEST_F(YearlyPage, DaysAreCheckedAgainstTheirMonth) {
  CBlockObj* y = Add(411, 100, 100);
  // One date typed into the on fields, with the message expected if it is refused. The upper limit
  // follows the month, 29 for month 2 and 30 for month 4, and day 0 shows that the lower limit of
  // 1 is checked too.
  struct Case {
    const char *month, *day;
    bool accepted;
    const char* message;
  } cases[] = {{"2", "29", true, ""},
               {"2", "30", false, "Enter an Integer between 1 and 29."},
               {"4", "31", false, "Enter an Integer between 1 and 30."},
               {"4", "0", false, "Enter an Integer between 1 and 30."},
               {"12", "31", true, ""}};
  ForEachRow(cases, [&](const Case& c) {
    // Starts at the opposite of the expected result, so a row whose handler never ran fails.
    bool bAccepted = !c.accepted;
    // Clears what the previous row left behind, so the count of message boxes below belongs to
    // this row alone.
    CTestAnswers::Reset();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CYearlyTimer* page = Page(d);
      TypeInto(Edit(page, IDC_YT_ON_MONTH), c.month);
      TypeInto(Edit(page, IDC_YT_ON_DAY), c.day);
      // The answer is queued before the check that raises the message box, and only for rows that
      // expect one, so that none is left over.
      if (!c.accepted) CTestAnswers::PushMessageBox(IDOK);
      // UpdateData(TRUE) moves the fields into the page and runs its checks, returning FALSE on a
      // refusal, so a date can be tested without closing the sheet by OK.
      bAccepted = page->UpdateData(TRUE);
      // Cancel keeps the typed date out of the block, so every row starts from the same values.
      return IDCANCEL;
    });
    DoubleClick(y);
    EXPECT_EQ(bAccepted, c.accepted) << c.month << "." << c.day;
    const auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
    if (!c.accepted) {
      ASSERT_EQ(shown.size(), 1u) << c.month << "." << c.day;
      EXPECT_EQ(shown[0].text, CString::FromUtf8(c.message));
    }
  });
}

TEST_F(YearlyPage, MonthlyAndPulseOutputGreyWhatTheyTakeOutOfUse) {
  CBlockObj* y = Add(411, 100, 100);
  struct State {
    bool onMonth, offMonth, offDay, onDay, yearly;
  } monthly{}, pulse{}, both{}, older{};
  CTestAnswers::PushDialog([&](CDialog& d) {
    CYearlyTimer* page = Page(d);
    auto read = [&] {
      // The values fill State by position, so this order must match the order of its members.
      return State{Enabled(page, IDC_YT_ON_MONTH), Enabled(page, IDC_YT_OFF_MONTH), Enabled(page, IDC_YT_OFF_DAY),
                   Enabled(page, IDC_YT_ON_DAY), Enabled(page, IDC_YT_YEARLY)};
    };
    Box(page, IDC_YT_MONTHLY)->click();
    monthly = read();
    // Monthly is still on here, so this reading has both options in force; the next click removes
    // Monthly and leaves Pulse Output alone.
    Box(page, IDC_YT_PULSE)->click();
    both = read();
    Box(page, IDC_YT_MONTHLY)->click();
    pulse = read();
    return IDCANCEL;
  });
  DoubleClick(y);
  EXPECT_FALSE(monthly.onMonth);
  EXPECT_FALSE(monthly.offMonth);
  EXPECT_FALSE(monthly.yearly);
  EXPECT_TRUE(monthly.onDay && monthly.offDay);
  // Monthly alone leaves the off day usable, so its greying here is due to Pulse Output.
  EXPECT_FALSE(both.offDay);
  EXPECT_FALSE(both.offMonth);
  EXPECT_TRUE(pulse.onMonth);
  EXPECT_FALSE(pulse.offMonth) << "Pulse Output greys the off month";
  EXPECT_FALSE(pulse.offDay);
  EXPECT_TRUE(pulse.yearly);

  // The older series: no years, no Yearly, no Pulse Output; their values
  // are kept.
  doc.m_hardware.SetModel(0x5088);
  // Values the hidden fields cannot show are put on the block, to see whether the page hands them
  // back untouched.
  Param17(*y) = 2030;
  Param19(*y) = 1;
  bool bAnyShown = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CYearlyTimer* page = Page(d);
    bAnyShown = Shown(page, IDC_YT_ON_YEAR) || Shown(page, IDC_YT_OFF_YEAR_GROUP) || Shown(page, IDC_YT_YEARLY) ||
                Shown(page, IDC_YT_PULSE);
    // OK rather than Cancel, because only OK writes the page back and could overwrite the hidden
    // values.
    return IDOK;
  });
  DoubleClick(y);
  (void)older;
  EXPECT_FALSE(bAnyShown);
  EXPECT_EQ(Param17(*y), 2030);
  EXPECT_EQ(Param19(*y), 1);
}

// The off date's selection with 30 February preset: OK refused, 31 greyed,
// 30 reachable; the 15th takes OK and shows its mark; 31 April refused.
TEST_F(YearlyPage, DateSelectionRefusesImpossibleDates) {
  CBlockObj* y = Add(411, 100, 100);
  // Element 1 is the off month and element 0 the off day, so the selection opens on 30 February.
  ParamArr(*y, 1) = 2;
  ParamArr(*y, 0) = 30;
  bool bOkAtOpen = true, b31 = true, b30 = false, bOkAfter = false, bOkApril31 = true;
  QString mark;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CYearlyTimer* page = Page(d);
    CTestAnswers::PushDialog([&](CDialog& dates) {
      bOkAtOpen = dates.GetDlgItem(IDOK)->IsWindowEnabled();
      // The day buttons run from 1334 for the 1st, so day n is 1334 + n - 1: 1364 is the 31st and
      // 1363 the 30th.
      b31 = dates.GetDlgItem(1364)->IsWindowEnabled();
      b30 = dates.GetDlgItem(1363)->IsWindowEnabled();
      // 1334 + 14 = 1348, the same button whose text is read for the mark below.
      Click(dates, 1334 + 14);  // the 15th
      bOkAfter = dates.GetDlgItem(IDOK)->IsWindowEnabled();
      mark = QString::fromStdU16String(dates.GetDlgItem(1348)->GetWindowText().GetString());
      // The month buttons run from 1322 for January, so April is 1322 + 3. The month is changed
      // first, and the 31st is then tried against it.
      Click(dates, 1322 + 3);   // April
      Click(dates, 1334 + 30);  // the 31st
      bOkApril31 = dates.GetDlgItem(IDOK)->IsWindowEnabled();
      // A possible day is chosen again, so that the selection can be left with OK and the result
      // followed to the block.
      Click(dates, 1334 + 19);  // the 20th
      return IDOK;
    });
    Button(page, IDC_YT_OFF_DATE)->click();
    return IDOK;
  });
  DoubleClick(y);
  EXPECT_FALSE(bOkAtOpen);
  EXPECT_FALSE(b31);
  EXPECT_TRUE(b30);
  EXPECT_TRUE(bOkAfter);
  EXPECT_EQ(mark, "15*");
  EXPECT_FALSE(bOkApril31) << "31 April is refused";
  // 20 April passed from the selection to the page and, with the sheet's own OK, into the block.
  EXPECT_EQ(ParamArr(*y, 1), 4);
  EXPECT_EQ(ParamArr(*y, 0), 20);
}

// The date selection opens 150 pixels below where a dialog of the sheet
// opens by default, centred over the sheet, not at the screen's edge.
TEST_F(YearlyPage, DateSelectionOpensBelowTheCentreOfItsSheet) {
  CBlockObj* y = Add(411, 100, 100);
  CRect rcSheet, rcDates;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CYearlyTimer* page = Page(d);
    // The sheet is moved before its rectangle is read, so the dates dialog has to follow the
    // sheet's actual place.
    d.GetWidget()->move(300, 200);
    d.GetWindowRect(&rcSheet);
    CTestAnswers::PushDialog([&](CDialog& dates) {
      dates.GetWindowRect(&rcDates);
      return IDCANCEL;
    });
    Button(page, IDC_YT_ON_DATE)->click();
    return IDCANCEL;
  });
  DoubleClick(y);
  // Both rectangles stay empty if a handler did not run, and the comparisons below would then mean
  // nothing.
  ASSERT_FALSE(rcSheet.IsRectEmpty());
  ASSERT_FALSE(rcDates.IsRectEmpty());
  EXPECT_NEAR(rcDates.CenterPoint().x, rcSheet.CenterPoint().x, 1);
  // For example, a sheet centred at y = 400 and a dates dialog 300 high give a top of 400 - 150 +
  // 150 = 400. The tolerance of 1 allows for rounding when heights are halved.
  EXPECT_NEAR(rcDates.top, rcSheet.CenterPoint().y - rcDates.Height() / 2 + 150, 1);
}

TEST_F(YearlyPage, ApplyInSimulationChangesTheRunningTimer) {
  CBlockObj* y = Add(411, 100, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(y);
  CAllPropertySheet* sheet = OpenSheet(y->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  const int nSteps = doc.m_undo.GetCurrentIndex();
  TypeInto(Edit(page, IDC_YT_ON_MONTH), "6");
  Box(page, IDC_YT_PULSE)->click();
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param5(*y), 6);
  EXPECT_EQ(Param16(*y), 1);
  // The on year was not touched, so Apply must leave the 2000 that the page shows for a new block.
  EXPECT_EQ(Param17(*y), 2000);
  // The new month and Pulse Output go in with one Apply and count as one undo step.
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(YearlyPage, PageAndDateSelectionKeepTheirGeometryInBothLanguages) {
  CBlockObj* y = Add(411, 100, 100);
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CYearlyTimer* page = Page(d);
      const std::string what = nUi == UI_LANGUAGE_CHINESE ? "411 zh" : "411 en";
      ExpectPageGeometry(page, what.c_str());
      CTestAnswers::PushDialog([&](CDialog& dates) {
        // The range covers the 12 month buttons, 1322 to 1333, and the 31 day buttons, 1334 to
        // 1364. A mark lengthens a button's text, so the geometry is checked after all have been
        // clicked.
        for (int id = 1322; id <= 1364; ++id) Click(dates, id);  // every button marked once
        Click(dates, 1364);
        ExpectPageGeometry(&dates, (what + " dates").c_str());
        return IDCANCEL;
      });
      Button(page, IDC_YT_ON_DATE)->click();
      // Both dialogs are cancelled, so the dates clicked here never reach the block and the second
      // language opens on the same values.
      return IDCANCEL;
    });
    DoubleClick(y);
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
