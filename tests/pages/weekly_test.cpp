// The weekly timer's sheet (410): the General page and the three cam pages
// with their titles, the Monday-first weekdays on a Sunday-first block,
// the held hours and minutes, Pulse Output greying the off time on every cam
// page, OK and Undo, the live Apply, and the geometry in both languages.
#include "sheet_fixture.h"

#include "blocks/BlockTime.h"
#include "page_probe.h"
#include "pages/WeeklyPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using namespace sheettest;

namespace {

// Drives the timer's property sheet through its real controls, then reads the block's arrays to
// see what was stored. Outside simulation a test queues a handler with PushDialog; the double
// click on the block opens the sheet, the handler works on it, and the value it returns closes it
// as OK or Cancel. In simulation no handler is queued: the sheet stays open and is fetched with
// OpenSheet. Results leave the handlers in captured locals. Tests that switch the language
// themselves change globals and must put them back before they end.
class WeeklyPage : public SheetTest {
 protected:
  // The cast is unchecked, so it holds only while type 410 creates a CBlockTime; a null from Add
  // comes through as null.
  CBlockTime* AddWeekly() { return static_cast<CBlockTime*>(Add(410, 100, 100)); }
  static CAllPropertySheet& Sheet(CDialog& d) { return dynamic_cast<CAllPropertySheet&>(d); }
  // Brings cam page i (0..2) to the front.
  static CWeeklyCams1* Cam(CDialog& d, int i) {
    CAllPropertySheet& s = Sheet(d);
    // General is tab 0, so cam i sits at tab i + 1 while m_pCamPage counts from 0: Cam(d, 2)
    // activates tab 3 and returns m_pCamPage[2]. Activating comes first because a page's window is
    // made when the page is first shown, and its controls are looked up there.
    s.SetActivePage(i + 1);
    return s.m_pCamPage[i];
  }
};

TEST_F(WeeklyPage, SheetHoldsGeneralThreeCamsAndComment) {
  CBlockTime* w = AddWeekly();
  const int nLanguage = g_nUILanguage;
  QStringList english, chinese;
  CTestAnswers::PushDialog([&](CDialog& d) {
    english = TabTitles(d);
    return IDCANCEL;
  });
  DoubleClick(w);
  // The language is switched between two openings, as the second double click builds a new sheet
  // that takes its titles from the new setting.
  g_nUILanguage = UI_LANGUAGE_CHINESE;
  InitChineseStringTables();
  CTestAnswers::PushDialog([&](CDialog& d) {
    chinese = TabTitles(d);
    return IDCANCEL;
  });
  DoubleClick(w);
  g_nUILanguage = nLanguage;
  // The map filled for Chinese is global like the language number, so both are put back; otherwise
  // later tests in the process would inherit them.
  g_mapChineseText.RemoveAll();
  EXPECT_EQ(english, (QStringList{"General", "Cams", "Cams", "Cams", "Comment"}));
  EXPECT_EQ(chinese, (QStringList{QString::fromUtf8("常规"), QString::fromUtf8("时段1"), QString::fromUtf8("时段2"),
                                  QString::fromUtf8("时段3"), QString::fromUtf8("注释")}));
}

// Cam 1 Monday to Friday 07:30-16:45, cam 2 Saturday with its on time only;
// a cam page never opened (cam 3) keeps its block values.
TEST_F(WeeklyPage, CamsAreStoredSundayFirstAndUndone) {
  CBlockTime* w = AddWeekly();
  ASSERT_NE(w, nullptr);
  // Cam 3 gets values that differ from a new block's, so a page that wrote back without having
  // been opened would show up below.
  w->m_nCamDays[2][0] = 1;  // cam 3: Sunday
  w->m_nCamOn[2][0] = 5;
  w->m_bCamOnDisabled[2] = 0;
  pView->SaveUndoSnapshot();
  // The block is looked up by number after OK and again after Undo, so the test does not depend on
  // the old pointer still being the document's block.
  const int nId = w->m_nId;
  bool bNewGreyed = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWeeklyCams1* c1 = Cam(d, 0);
    bNewGreyed = Box(c1, IDC_DISABLE_ON)->isChecked() && !Enabled(c1, IDC_ON_HOUR) && !Enabled(c1, IDC_OFF_MINUTE);
    // The boxes run from Monday, the stored days from Sunday: box i belongs to day (i + 1) % 7.
    // Boxes 0 to 4 therefore set days 1 to 5.
    for (UINT nID = IDC_MONDAY; nID < IDC_MONDAY + 5; ++nID) Box(c1, nID)->click();
    // Both Disable boxes are cleared before anything is typed, because on a new block the time
    // edits are greyed until then.
    Box(c1, IDC_DISABLE_ON)->click();
    Box(c1, IDC_DISABLE_OFF)->click();
    TypeInto(Edit(c1, IDC_ON_HOUR), "7");
    TypeInto(Edit(c1, IDC_ON_MINUTE), "30");
    TypeInto(Edit(c1, IDC_OFF_HOUR), "16");
    TypeInto(Edit(c1, IDC_OFF_MINUTE), "45");
    CWeeklyCams1* c2 = Cam(d, 1);
    // Box 5 goes to day 6, the last element of the stored week.
    Box(c2, IDC_MONDAY + 5)->click();  // Saturday
    Box(c2, IDC_DISABLE_ON)->click();
    TypeInto(Edit(c2, IDC_ON_HOUR), "8");
    return IDOK;
  });
  DoubleClick(w);
  EXPECT_TRUE(bNewGreyed) << "a new block's cams are disabled";
  w = static_cast<CBlockTime*>(doc.FindBlockByNumber(nId));
  // Both arrays are in stored order, Sunday at index 0, so Monday to Friday fill the middle five
  // places.
  const int kCam1Days[7] = {0, 1, 1, 1, 1, 1, 0};
  const int kCam2Days[7] = {0, 0, 0, 0, 0, 0, 1};
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(w->m_nCamDays[0][d] != 0, kCam1Days[d] != 0) << "cam 1 day " << d;
    EXPECT_EQ(w->m_nCamDays[1][d] != 0, kCam2Days[d] != 0) << "cam 2 day " << d;
  }
  EXPECT_EQ(w->m_nCamOn[0][0], 7);
  EXPECT_EQ(w->m_nCamOn[0][1], 30);
  EXPECT_EQ(w->m_nCamOff[0][0], 16);
  EXPECT_EQ(w->m_nCamOff[0][1], 45);
  EXPECT_EQ(w->m_bCamOnDisabled[0], 0);
  EXPECT_EQ(w->m_bCamOffDisabled[0], 0);
  EXPECT_EQ(w->m_nCamOn[1][0], 8);
  // Cam 2's Disable box for the off time was left ticked, so its flag must still be 1 although the
  // on time was stored.
  EXPECT_EQ(w->m_bCamOffDisabled[1], 1);
  EXPECT_EQ(w->m_nCamDays[2][0], 1);
  EXPECT_EQ(w->m_nCamOn[2][0], 5);
  EXPECT_EQ(w->m_bCamOnDisabled[2], 0);
  pView->OnEditUndo();
  w = static_cast<CBlockTime*>(doc.FindBlockByNumber(nId));
  // Undo returns to the snapshot taken before the sheet opened: Monday is clear again, the on hour
  // is 0 and the on time is disabled as on a new block.
  EXPECT_EQ(w->m_nCamDays[0][1], 0);
  EXPECT_EQ(w->m_nCamOn[0][0], 0);
  EXPECT_EQ(w->m_bCamOnDisabled[0], 1);
}

// A cam with Sunday and Saturday shows them ticked; OK without a change
// writes back the same seven days.
TEST_F(WeeklyPage, SundayAndSaturdayShowWhereTheyBelong) {
  CBlockTime* w = AddWeekly();
  // Index 0 is Sunday and index 6 Saturday, the two ends of the stored week, which stand side by
  // side on the page.
  w->m_nCamDays[1][0] = 1;
  w->m_nCamDays[1][6] = 1;
  std::vector<bool> ticked;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWeeklyCams1* c2 = Cam(d, 1);
    // The boxes are read Monday first, so Saturday arrives at position 5 and Sunday at position 6
    // of the vector.
    for (UINT nID = IDC_MONDAY; nID < IDC_MONDAY + 7; ++nID) ticked.push_back(Box(c2, nID)->isChecked());
    return IDOK;
  });
  DoubleClick(w);
  EXPECT_EQ(ticked, (std::vector<bool>{false, false, false, false, false, true, true}));
  const int kDays[7] = {1, 0, 0, 0, 0, 0, 1};
  for (int d = 0; d < 7; ++d) EXPECT_EQ(w->m_nCamDays[1][d] != 0, kDays[d] != 0) << d;
}

TEST_F(WeeklyPage, HoursAndMinutesAreHeldWhileTyping) {
  CBlockTime* w = AddWeekly();
  // The on time is enabled on the block beforehand, so the edits accept typing as soon as the page
  // opens.
  w->m_bCamOnDisabled[0] = 0;
  QString hour, minute;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWeeklyCams1* c1 = Cam(d, 0);
    // Values over the limit are pulled down to it while typing, not refused at OK: 75 becomes 23
    // for the hour and 60 becomes 59 for the minute.
    TypeInto(Edit(c1, IDC_ON_HOUR), "75");
    TypeInto(Edit(c1, IDC_ON_MINUTE), "60");
    hour = Text(c1, IDC_ON_HOUR);
    minute = Text(c1, IDC_ON_MINUTE);
    // The third character is dropped before the range matters: "123" leaves "12", which is within
    // 0 to 59 and is stored as it is.
    TypeInto(Edit(c1, IDC_ON_MINUTE), "123");
    return IDOK;
  });
  DoubleClick(w);
  EXPECT_EQ(hour, "23");
  EXPECT_EQ(minute, "59");
  EXPECT_EQ(w->m_nCamOn[0][1], 12) << "two characters at most";
}

// Pulse Output greys the whole off time on every cam page, opened before or
// after; switched off, the off-time edits follow their Disable box again.
TEST_F(WeeklyPage, PulseOutputGreysTheOffTimeOfEveryCam) {
  CBlockTime* w = AddWeekly();
  // Cams 1 and 3 have their off time in use while cam 2 keeps a new block's disabled one, so both
  // outcomes can be seen when Pulse Output is switched off again.
  w->m_bCamOffDisabled[0] = 0;
  w->m_bCamOffDisabled[2] = 0;
  // Each flag starts at the opposite of what is expected, so the test fails if the handler never
  // runs.
  bool bGreyedOpenFirst = false, bGreyedOpenAfter = false, bBackBox = false, bBackEdits = false, bBackDisabled = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    // Cam 1 is opened before the click on General and cam 3 after it: the first must be updated in
    // place, the second must come up greyed.
    CWeeklyCams1* c1 = Cam(d, 0);
    Sheet(d).SetActivePage(0);
    Box(Sheet(d).m_pFamilyPage, IDC_PULSE_OUTPUT)->click();
    bGreyedOpenFirst = !Enabled(c1, IDC_DISABLE_OFF) && !Enabled(c1, IDC_OFF_HOUR) && !Enabled(c1, IDC_OFF_MINUTE_SPIN);
    CWeeklyCams1* c3 = Cam(d, 2);
    bGreyedOpenAfter = !Enabled(c3, IDC_DISABLE_OFF) && !Enabled(c3, IDC_OFF_HOUR);
    Sheet(d).SetActivePage(0);
    Box(Sheet(d).m_pFamilyPage, IDC_PULSE_OUTPUT)->click();
    CWeeklyCams1* c2 = Cam(d, 1);  // its off time is disabled
    bBackBox = Enabled(c2, IDC_DISABLE_OFF);
    // Only the Disable box comes back on cam 2; its hour stays grey because that box is still
    // ticked.
    bBackDisabled = Enabled(c2, IDC_OFF_HOUR);
    bBackEdits = Enabled(c3, IDC_OFF_HOUR) && Enabled(c1, IDC_OFF_MINUTE);
    return IDOK;
  });
  DoubleClick(w);
  EXPECT_TRUE(bGreyedOpenFirst);
  EXPECT_TRUE(bGreyedOpenAfter);
  EXPECT_TRUE(bBackBox);
  EXPECT_FALSE(bBackDisabled);
  EXPECT_TRUE(bBackEdits);
  // Two clicks on Pulse Output cancel out, so OK stores 0.
  EXPECT_EQ(Param16(*w), 0);
}

TEST_F(WeeklyPage, OpenedWithPulseOutputTheOffTimeIsWhollyGreyed) {
  CBlockTime* w = AddWeekly();
  Param16(*w) = 1;
  // The cam's own flag leaves the off time enabled, so any greying seen here comes from the stored
  // Pulse Output alone.
  w->m_bCamOffDisabled[0] = 0;
  bool bAnyEnabled = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWeeklyCams1* c1 = Cam(d, 0);
    bAnyEnabled = Enabled(c1, IDC_DISABLE_OFF) || Enabled(c1, IDC_OFF_HOUR) || Enabled(c1, IDC_OFF_MINUTE);
    return IDCANCEL;
  });
  DoubleClick(w);
  EXPECT_FALSE(bAnyEnabled);
}

TEST_F(WeeklyPage, OlderSeriesHasNoPulseOutput) {
  doc.m_hardware.SetModel(0x5088);
  CBlockTime* w = AddWeekly();
  // The stored 1 would grey the off time on a model that offers Pulse Output; here the option is
  // hidden and must have no effect.
  Param16(*w) = 1;
  w->m_bCamOffDisabled[0] = 0;
  bool bPulseShown = true, bOffEnabled = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bPulseShown = Shown(Sheet(d).m_pFamilyPage, IDC_PULSE_OUTPUT);
    bOffEnabled = Enabled(Cam(d, 0), IDC_OFF_HOUR);
    return IDCANCEL;
  });
  DoubleClick(w);
  EXPECT_FALSE(bPulseShown);
  EXPECT_TRUE(bOffEnabled);
}

// Apply changes the running timer's cams and its Pulse Output at once; the
// cam page shows the simulated clock; one undo step.
TEST_F(WeeklyPage, ApplyInSimulationChangesTheCams) {
  CBlockTime* w = AddWeekly();
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(w);
  CAllPropertySheet* sheet = OpenSheet(w->m_nId);
  ASSERT_NE(sheet, nullptr);
  // The undo position is read just before the changes, so the check after Apply counts only what
  // Apply adds.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  sheet->SetActivePage(0);
  Box(sheet->m_pFamilyPage, IDC_PULSE_OUTPUT)->click();
  sheet->SetActivePage(1);
  CWeeklyCams1* c1 = sheet->m_pCamPage[0];
  // Box 6 wraps round to day 0: (6 + 1) % 7 = 0.
  Box(c1, IDC_MONDAY + 6)->click();  // Sunday
  Box(c1, IDC_DISABLE_ON)->click();
  TypeInto(Edit(c1, IDC_ON_HOUR), "6");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(w->m_nCamDays[0][0], 1);
  EXPECT_EQ(w->m_nCamOn[0][0], 6);
  EXPECT_EQ(w->m_bCamOnDisabled[0], 0);
  EXPECT_EQ(Param16(*w), 1);
  // Changes on two pages, General and cam 1, are applied together and must make a single step.
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
  pView->Invalidate();
  // UpdateWindow paints at once instead of waiting for the event loop, so the view is up to date
  // before the value is asked for.
  pView->UpdateWindow();
  EXPECT_TRUE(sheet->ShowCurrentValue(w));
  EXPECT_FALSE(c1->GetShownValue().IsEmpty()) << "the cam page shows the simulated clock";
}

// In simulation each cam page shows its value box whole, though its window
// is made only after the sheet grew for the box.
TEST_F(WeeklyPage, ValueBoxShowsWholeOnEveryPageInSimulation) {
  CBlockTime* w = AddWeekly();
  pView->EnterSimulation();
  InBothLanguages([&](const std::string& lang) {
    DoubleClick(w);
    CAllPropertySheet* sheet = OpenSheet(w->m_nId);
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < 3; ++i) {
      // Each page is activated before it is measured, since its value box can be checked only once
      // its window exists.
      sheet->SetActivePage(i + 1);
      CBlockPage* page = sheet->m_pCamPage[i];
      ASSERT_TRUE(page->HasCurrentValueBox()) << i << lang;
      ExpectValueBoxWhole(page, ("cams " + std::to_string(i + 1) + lang).c_str());
    }
    // The sheet is closed before the next language, so that the next double click opens a fresh
    // one with the new texts.
    sheet->DestroyWindow();
    QApplication::processEvents();
  });
}

TEST_F(WeeklyPage, PagesKeepTheirGeometryInBothLanguages) {
  CBlockTime* w = AddWeekly();
  const int nLanguage = g_nUILanguage;
  QString zhSunday;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CTestAnswers::PushDialog([&](CDialog& d) {
      const std::string what = nUi == UI_LANGUAGE_CHINESE ? "410 zh" : "410 en";
      ExpectPageGeometry(Sheet(d).m_pFamilyPage, (what + " general").c_str());
      CWeeklyCams1* c = Cam(d, 0);
      ExpectPageGeometry(c, (what + " cams").c_str());
      // A new block's time edits start greyed; clearing both Disable boxes gives the second state
      // whose geometry is checked.
      Box(c, IDC_DISABLE_ON)->click();
      Box(c, IDC_DISABLE_OFF)->click();
      ExpectPageGeometry(c, (what + " cams enabled").c_str());
      if (nUi == UI_LANGUAGE_CHINESE) zhSunday = Text(c, IDC_MONDAY + 6);
      // Cancel leaves the block as it was, so the second language starts from the same disabled
      // cams and the two clicks enable them again.
      return IDCANCEL;
    });
    DoubleClick(w);
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
  EXPECT_EQ(zhSunday, QString::fromUtf8("星期日"));
}

}  // namespace
