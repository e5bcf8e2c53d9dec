// The pulse width modulator's page (819): the period time with its time
// bases that follow the high-speed output, the second field's bound and
// hint, the threshold range, stored, kept by the program image and undone;
// the period from another block with its unit at OK and at Apply; the
// geometry.
#include "sheet_fixture.h"

#include "blocks/BlockAnalog.h"
#include "image/ImageRoundTrip.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "page_probe.h"
#include "pages/PwmPage.h"
#include "pages/core/PageRules.h"
#include "pages/core/PwmRules.h"
#include "support/table/Rows.h"

using namespace blockfields;
using sheettest::Enabled;
using sheettest::FamilyPage;
using sheettest::Shown;
using sheettest::SheetTest;
using sheettest::Text;

namespace {

// Fixture for the pulse width modulator's page. The tests set fields on the page or straight in
// the block, run the sheet, and compare the block's parameters afterwards.
class PwmPage : public SheetTest {
 protected:
  // The cast is unchecked, so 819 has to be a number for which Add yields a CBlockAnalog.
  CBlockAnalog* AddPwm(int x = 200, int y = 100) { return static_cast<CBlockAnalog*>(Add(819, x, y)); }
};

// Follows one set of values through the page, the block, the program image and undo. Out of range
// input is mixed in, so the later stages are checked with the held values.
TEST_F(PwmPage, PeriodAndRangeAreSetStoredKeptByTheImageAndUndone) {
  CBlockAnalog* a = AddPwm();
  pView->SaveUndoSnapshot();
  // The number is kept apart from the pointer, because the block is looked up again after OK and
  // after undo.
  const int nId = a->m_nId;
  QString third[2], minorUnderMinutes, minorAfterHours, hint[2];
  int nIndexAfterOutput = -1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = static_cast<CPWM*>(FamilyPage(d));
    // Entry 2 is the seconds base. Its text is read before and after the output is chosen, as the
    // output changes the text but not the entry's place.
    third[0] = Combo(page, IDC_PWM_TIME_BASE)->itemText(2);
    hint[0] = QString::fromStdU16String(page->GetTipText(IDC_PWM_PERIOD_MINOR).GetString());
    Choose(Combo(page, IDC_PWM_HIGH_SPEED_OUT), 2);
    third[1] = Combo(page, IDC_PWM_TIME_BASE)->itemText(2);
    // The list's texts change with the output, so the selection is checked too: it must still be
    // on seconds.
    nIndexAfterOutput = Combo(page, IDC_PWM_TIME_BASE)->currentIndex();
    // 80 is allowed under the seconds base, where the bound is 99. Changing to hours lowers the
    // bound to 59, and the value already in the field has to follow without being typed again.
    sheettest::TypeFocused(Edit(page, IDC_PWM_PERIOD_MINOR), "80");
    Choose(Combo(page, IDC_PWM_TIME_BASE), pagerules::TIMEBASE_HOURS);
    minorAfterHours = Text(page, IDC_PWM_PERIOD_MINOR);
    Choose(Combo(page, IDC_PWM_TIME_BASE), pagerules::TIMEBASE_MINUTES);
    hint[1] = QString::fromStdU16String(page->GetTipText(IDC_PWM_PERIOD_MINOR).GetString());
    // The other way to the same bound: here minutes are already chosen, and 75 is cut to 59 as it
    // is typed.
    sheettest::TypeFocused(Edit(page, IDC_PWM_PERIOD_MINOR), "75");
    minorUnderMinutes = Text(page, IDC_PWM_PERIOD_MINOR);
    sheettest::TypeFocused(Edit(page, IDC_PWM_PERIOD_MAJOR), "3");
    // Below the lower bound, so -20000 is stored; the 800 for the upper threshold is in range and
    // stays as typed.
    sheettest::TypeFocused(Edit(page, IDC_PWM_RANGE_LOW), "-25000");
    sheettest::TypeFocused(Edit(page, IDC_PWM_RANGE_HIGH), "800");
    // The gain follows from the range: with a minimum of 0, (2000 - 0) / 1000 = 2.0.
    sheettest::TypeFocused(Edit(page, IDC_RANGE_MAX), "2000");
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(third[0], "Seconds(s:1/100s)");
  EXPECT_EQ(third[1], "100ms:ms");
  EXPECT_EQ(nIndexAfterOutput, pagerules::TIMEBASE_SECONDS) << "the chosen base stays";
  EXPECT_EQ(minorAfterHours, "59");
  EXPECT_EQ(minorUnderMinutes, "59");
  EXPECT_EQ(hint[0], "Number between 0 and 99");
  EXPECT_EQ(hint[1], "Number between 0 and 59");
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  EXPECT_EQ(AnalogPar14(*a), 2);
  EXPECT_EQ(Param5(*a), 3);
  EXPECT_EQ(Param4(*a), 59);
  EXPECT_EQ(Param6(*a), pagerules::TIMEBASE_MINUTES);
  EXPECT_EQ(Param8(*a), 0);
  EXPECT_EQ(a->m_nThreshold1, -20000);
  EXPECT_EQ(a->m_nThreshold2, 800);
  EXPECT_DOUBLE_EQ(a->m_dGain, 2.0);
  EXPECT_EQ(a->m_nRangeMax, 2000);

  const imagetest::ImageBytes image = imagetest::EncodeImage(&doc);
  CFenraDoc rebuilt;
  {
    // The rebuilt document is the active one just for the decoding; the braces end this before the
    // test goes on to undo in the first document.
    CActiveDocumentScope rebuiltScope(&rebuilt);
    ASSERT_TRUE(imagetest::DecodeInto(image, &rebuilt).IsOk());
  }
  // A missing block or one of another class gives null here, and the assertion stops the test
  // before the fields are read.
  auto* decoded = dynamic_cast<CBlockAnalog*>(rebuilt.FindBlockByNumber(nId));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(Param5(*decoded), 3);
  EXPECT_EQ(Param4(*decoded), 59);
  EXPECT_EQ(Param6(*decoded), pagerules::TIMEBASE_MINUTES);
  EXPECT_EQ(AnalogPar14(*decoded), 2);
  EXPECT_EQ(decoded->m_nThreshold1, -20000);
  EXPECT_DOUBLE_EQ(decoded->m_dGain, 2.0);

  // One undo leads back to the snapshot taken before the sheet opened, so the period and the
  // output are those of a newly added block.
  pView->OnEditUndo();
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  EXPECT_EQ(Param5(*a), 0);
  EXPECT_EQ(AnalogPar14(*a), pagerules::kPwmOutputDisabled);
}

// Opening the sheet shows the stored period under its own time base, and OK
// with nothing touched stores it again: 99 hundredths stay 99, while a
// stored second field beyond 59 under hours or minutes is held to 59.
TEST_F(PwmPage, OpeningTheSheetKeepsThePeriodUnderItsTimeBase) {
  // A row holds what is put into the block, the text the page must show on opening, and the second
  // field that OK must store. The rows cover both texts of the seconds base and values on either
  // side of 59.
  struct Case {
    int nTimeBase, nHighSpeedOut, nMinorStored;
    const char* pszShown;
    int nMinorAfterOk;
  } cases[] = {
      {pagerules::TIMEBASE_SECONDS, pagerules::kPwmOutputDisabled, 99, "99", 99},  // "Seconds(s:1/100s)"
      {pagerules::TIMEBASE_SECONDS, 1, 99, "99", 99},                                // "100ms:ms"
      {pagerules::TIMEBASE_SECONDS, pagerules::kPwmOutputDisabled, 60, "60", 60},
      {pagerules::TIMEBASE_MINUTES, pagerules::kPwmOutputDisabled, 59, "59", 59},
      {pagerules::TIMEBASE_HOURS, pagerules::kPwmOutputDisabled, 75, "59", 59},
  };
  int y = 60;
  ForEachRow(cases, [&](const Case& c) {
    // The blocks of earlier rows stay in the document, so each row moves 80 down: y is 140 for the
    // first row and 460 for the fifth.
    CBlockAnalog* a = AddPwm(200, y += 80);
    const int nId = a->m_nId;
    // Written straight into the block, past the page's own bounds; this is how 75 under hours can
    // be there when the sheet opens. The first field is 99 in each row and must come through
    // unchanged.
    Param5(*a) = 99;
    Param4(*a) = c.nMinorStored;
    Param6(*a) = c.nTimeBase;
    AnalogPar14(*a) = c.nHighSpeedOut;
    QString shown, major;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      shown = Text(page, IDC_PWM_PERIOD_MINOR);
      major = Text(page, IDC_PWM_PERIOD_MAJOR);
      return IDOK;
    });
    DoubleClick(a);
    a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
    // An assertion in a lambda leaves the lambda and not the whole test, so it ends the checks of
    // this row.
    ASSERT_NE(a, nullptr);
    // Names the row in a failure message, since the rows share the same checks.
    const std::string what = "base " + std::to_string(c.nTimeBase) + " output " + std::to_string(c.nHighSpeedOut);
    EXPECT_EQ(shown, c.pszShown) << what;
    EXPECT_EQ(major, "99") << what;
    EXPECT_EQ(Param4(*a), c.nMinorAfterOk) << what;
    EXPECT_EQ(Param5(*a), 99) << what;
    EXPECT_EQ(Param6(*a), c.nTimeBase) << what;
  });
}

// OK with a referenced period stores 0:0, the unit shown and the flag;
// switched back to a constant the unit is 0 again. Without another block
// "Reference" is disabled.
TEST_F(PwmPage, PeriodFromAnotherBlock) {
  // The only block in the document at this point, so there is nothing its period could refer to.
  CBlockAnalog* alone = AddPwm(200, 300);
  bool bReferenceEnabled = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bReferenceEnabled = Enabled(FamilyPage(d), IDC_PWM_PERIOD_REFERENCE);
    return IDCANCEL;
  });
  DoubleClick(alone);
  EXPECT_FALSE(bReferenceEnabled);

  CBlockObj* pCounter = Add(800, 400, 100);
  CBlockAnalog* a = AddPwm();
  // A period other than zero, so that the 0:0 expected after OK shows that the constant was
  // cleared.
  Param5(*a) = 12;
  Param4(*a) = 34;
  bool bFieldsHidden = false, bListsShown = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = static_cast<CPWM*>(FamilyPage(d));
    Button(page, IDC_PWM_PERIOD_REFERENCE)->click();
    // The two forms of the period replace each other: the constant's fields must be gone and the
    // block and unit lists visible in the same state of the page.
    bFieldsHidden = !Shown(page, IDC_PWM_PERIOD_MAJOR) && !Shown(page, IDC_PWM_TIME_BASE);
    bListsShown = page->m_cbUnit.GetWidget()->isVisibleTo(page->GetWidget()) &&
                  page->m_period.m_cbBlock.GetWidget()->isVisibleTo(page->GetWidget());
    Choose(Combo(page, IDC_PWM_REF_UNIT), pagerules::REFUNIT_MILLISECONDS);
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_TRUE(bFieldsHidden);
  EXPECT_TRUE(bListsShown);
  // No entry was chosen in the block list, yet the counter is stored as the reference, although
  // the first modulator is in the document as well.
  EXPECT_EQ(a->m_pRefBlock[0], pCounter);
  EXPECT_EQ(Param8(*a), 1);
  EXPECT_EQ(Param7(*a), pagerules::REFUNIT_MILLISECONDS);
  EXPECT_EQ(Param5(*a), 0);
  EXPECT_EQ(Param4(*a), 0);

  QString unitShown;
  // The second sheet has to open in the referenced form with the stored unit. One click on the
  // same button then leads back to a constant.
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = static_cast<CPWM*>(FamilyPage(d));
    unitShown = Combo(page, IDC_PWM_REF_UNIT)->currentText();
    Button(page, IDC_PWM_PERIOD_REFERENCE)->click();
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(unitShown, "MilliSeconds");
  // Going back to a constant has to clear the block pointer as well as the flag and the unit; a
  // pointer left behind would still tie the two blocks together.
  EXPECT_EQ(a->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*a), 0);
  EXPECT_EQ(Param7(*a), pagerules::REFUNIT_MINUTES);
}

// Apply takes the unit chosen now, not the one stored when the sheet
// opened; one undo step.
TEST_F(PwmPage, LiveApplyTakesTheUnitChosenNow) {
  Add(800, 400, 100);
  CBlockAnalog* a = AddPwm();
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  // During simulation DoubleClick returns with the sheet still open, so the sheet is fetched by
  // the block's number and no answer is queued.
  DoubleClick(a);
  CAllPropertySheet* sheet = OpenSheet(a->m_nId);
  ASSERT_NE(sheet, nullptr);
  // The threshold, the reference and the unit change together below; against this index they must
  // add up to one step.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  CWnd* page = sheet->m_pFamilyPage;
  sheettest::TypeFocused(Edit(page, IDC_PWM_RANGE_HIGH), "1500");
  Button(page, IDC_PWM_PERIOD_REFERENCE)->click();
  Choose(Combo(page, IDC_PWM_REF_UNIT), pagerules::REFUNIT_SECONDS);
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(a->m_nThreshold2, 1500);
  EXPECT_NE(a->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*a), 1);
  EXPECT_EQ(Param7(*a), pagerules::REFUNIT_SECONDS);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

// After the high-speed output Tab goes through the period's fields and
// time base, or its block and unit lists, then "Reference".
TEST_F(PwmPage, TabOrderFollowsThePeriodsForm) {
  Add(800, 400, 100);
  CBlockAnalog* a = AddPwm();
  // TabWalk records the starting control first, so both lists begin with the high-speed output,
  // and the number of steps counts it too.
  std::vector<int> constant, referenced;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    constant = sheettest::TabWalk(page, IDC_PWM_HIGH_SPEED_OUT, 5);
    // Switches the form within the same sheet, so the second walk shows that the tab order follows
    // the change and not just the opening.
    Button(page, IDC_PWM_PERIOD_REFERENCE)->click();
    referenced = sheettest::TabWalk(page, IDC_PWM_HIGH_SPEED_OUT, 4);
    return IDCANCEL;
  });
  DoubleClick(a);
  // Both walks end on 1546, the "Reference" button. Between it and the output lie three controls
  // for a constant and two for a reference.
  EXPECT_EQ(constant, (std::vector<int>{1325, 1550, 1549, 1548, 1546}));
  EXPECT_EQ(referenced, (std::vector<int>{1325, 104, 102, 1546}));
}

// Adds to the shared geometry check a state of its own: a PT100 sensor together with the first
// entry of the output list, measured in each language.
TEST_F(PwmPage, PageKeepsItsGeometryInBothLanguages) {
  // Gives the period a block to refer to; without one the "Reference" button would be disabled.
  Add(800, 400, 300);
  ExpectTypesGeometry({819}, {IDC_PWM_PERIOD_REFERENCE},
                      [](CWnd* page, const char* what) { sheettest::ExpectPageGeometry(page, what); });
  // The language text goes into the name of the measurement, so a failure tells which pass it came
  // from.
  InBothLanguages([&](const std::string& lang) {
    CBlockAnalog* a = AddPwm();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_PT100);
      Choose(Combo(page, IDC_PWM_HIGH_SPEED_OUT), 0);
      sheettest::ExpectPageGeometry(page, ("819 PT100 Q0" + lang).c_str());
      return IDCANCEL;
    });
    DoubleClick(a);
  });
}

}  // namespace
