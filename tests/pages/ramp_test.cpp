// The analog ramp's page (817): the ramp's own values and their clamps, the
// gain held at 0 with a range that agrees at OK, levels that keep their
// values beside a reference, Cancel, the live Apply and the geometry.
#include "sheet_fixture.h"

#include "blocks/BlockAnalog.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "pages/RampPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using sheettest::FamilyPage;
using sheettest::SheetTest;
using sheettest::Text;

namespace {

// Fixture for the ramp's page; the tests compare the block's fields with what was typed, held or
// cancelled on the sheet.
class RampPage : public SheetTest {
 protected:
  // The cast is unchecked, so 817 has to be a number for which Add yields a CBlockAnalog.
  CBlockAnalog* AddRamp(int x = 200, int y = 100) { return static_cast<CBlockAnalog*>(Add(817, x, y)); }
};

// Types values in and out of range and follows them into the block. The bounds differ by field:
// the maximum output is held to 20000, while a level stops at -10000.
TEST_F(RampPage, RampValuesAreHeldAndStored) {
  CBlockAnalog* a = AddRamp();
  pView->SaveUndoSnapshot();
  QString rate, sensor;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    // Reads the entry at the sensor's constant, so a list whose order no longer matches the
    // constants is noticed.
    sensor = Combo(page, IDC_SENSOR)->itemText(pagerules::SENSOR_PT100);
    // The speed is read back before the next value is typed, since the change from 0 to 1 happens
    // in the field and not at OK.
    sheettest::TypeFocused(Edit(page, IDC_RAMP_RATE), "0");
    rate = Text(page, IDC_RAMP_RATE);
    sheettest::TypeFocused(Edit(page, IDC_RAMP_RATE), "25");
    sheettest::TypeFocused(Edit(page, IDC_RAMP_MAX_OUTPUT), "30000");
    // The minus sign is dropped and the digits stay, so 7 is stored.
    sheettest::TypeFocused(Edit(page, IDC_RAMP_OFFSET), "-7");
    sheettest::TypeFocused(Edit(page, IDC_RAMP_LEVEL1), "300");
    sheettest::TypeFocused(Edit(page, IDC_RAMP_LEVEL2), "-20000");
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(sensor, "PT100");
  EXPECT_EQ(rate, "1") << "a speed of 0 becomes 1";
  EXPECT_EQ(Param5(*a), 25);
  EXPECT_EQ(ParamArr(*a, 1), 20000);
  EXPECT_EQ(ParamArr(*a, 6), 7) << "the offset takes no sign";
  EXPECT_EQ(a->m_nThreshold1, 300);
  EXPECT_EQ(a->m_nThreshold2, -10000);
  // Leads back to the snapshot taken before the sheet opened, when the first level was still 0.
  pView->OnEditUndo();
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(a->m_nId));
  EXPECT_EQ(a->m_nThreshold1, 0);
}

// A Maximum below the Minimum would need a negative gain: the gain is held
// at 0, and OK stores the range of that gain, not the typed one.
TEST_F(RampPage, GainHeldAtZeroStoresARangeThatAgrees) {
  CBlockAnalog* a = AddRamp();
  // A range that agrees with itself to start from: the offset equals the minimum, and the gain is
  // (1000 - 500) / 1000 = 0.5.
  a->m_nRangeMin = 500;
  a->m_nOffset = 500;
  a->m_nRangeMax = 1000;
  a->m_dGain = 0.5;
  QString gain;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    // The new range would give (200 - 500) / 1000 = -0.3, so the gain is held at 0.
    sheettest::TypeFocused(Edit(page, IDC_RANGE_MAX), "200");
    gain = Text(page, IDC_GAIN);
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(gain, "0");
  EXPECT_DOUBLE_EQ(a->m_dGain, 0.0);
  EXPECT_EQ(a->m_nRangeMin, 500);
  // With a gain of 0 the maximum falls on the minimum: 500 + 1000 * 0 = 500, not the typed 200.
  EXPECT_EQ(a->m_nRangeMax, 500);
  EXPECT_EQ(a->m_nOffset, 500);
}

// A referenced level keeps its value beside the block; a reference switched
// off and cancelled stays.
TEST_F(RampPage, ReferencedLevelKeepsItsValue) {
  CBlockObj* pCounter = Add(800, 400, 100);
  CBlockAnalog* a = AddRamp();
  // A value other than 0, so a level cleared by the reference would be noticed.
  a->m_nThreshold1 = 250;
  CTestAnswers::PushDialog([&](CDialog& d) {
    // Switches the reference on; the page selects the counter without a choice from the test.
    Button(FamilyPage(d), IDC_RAMP_LEVEL1_REFERENCE)->click();
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(a->m_pRefBlock[0], pCounter);
  EXPECT_EQ(Param8(*a), 1);
  EXPECT_EQ(a->m_nThreshold1, 250);
  CTestAnswers::PushDialog([&](CDialog& d) {
    // The same button now switches the reference off, but Cancel has to drop that change, so the
    // block pointer stays.
    Button(FamilyPage(d), IDC_RAMP_LEVEL1_REFERENCE)->click();
    return IDCANCEL;
  });
  DoubleClick(a);
  EXPECT_EQ(a->m_pRefBlock[0], pCounter);
}

// Drives the sheet that stays open in simulation. A level and the range change together, and Apply
// has to store both as one undo step.
TEST_F(RampPage, LiveApplyChangesTheRunningRamp) {
  CBlockAnalog* a = AddRamp();
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(a);
  CAllPropertySheet* sheet = OpenSheet(a->m_nId);
  ASSERT_NE(sheet, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  sheettest::TypeFocused(Edit(sheet->m_pFamilyPage, IDC_RAMP_LEVEL2), "800");
  // With a minimum of 0 the gain becomes 3000 / 1000 = 3.0; the range is typed but the gain is
  // what is compared.
  sheettest::TypeFocused(Edit(sheet->m_pFamilyPage, IDC_RANGE_MAX), "3000");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(a->m_nThreshold2, 800);
  EXPECT_DOUBLE_EQ(a->m_dGain, 3.0);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

// Measures the page as it opens and again with a PT100 sensor and both levels referenced, in each
// language.
TEST_F(RampPage, PageKeepsItsGeometryInBothLanguages) {
  // Gives the two level references a block to point to.
  Add(800, 400, 300);
  CBlockAnalog* a = AddRamp();
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      const std::string what = nUi == UI_LANGUAGE_CHINESE ? "817 zh" : "817 en";
      sheettest::ExpectPageGeometry(page, what.c_str());
      Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_PT100);
      Button(page, IDC_RAMP_LEVEL1_REFERENCE)->click();
      Button(page, IDC_RAMP_LEVEL2_REFERENCE)->click();
      sheettest::ExpectPageGeometry(page, (what + " PT100 referenced").c_str());
      return IDCANCEL;
    });
    DoubleClick(a);
  }
  // Puts back the global language and empties the Chinese table, so later tests are not affected.
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
