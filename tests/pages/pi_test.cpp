// The PI controller's page (818): the preset parameter sets, the user's KC
// with its 0.01 spin and TI with its switch, SP and Mq with their clamps and
// references, OK and Undo, the live Apply and the geometry.
#include "sheet_fixture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

#include "blocks/BlockAnalog.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "pages/PiPage.h"
#include "platform/ui/CommCtrl.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using sheettest::SheetTest;
using sheettest::Enabled;
using sheettest::FamilyPage;
using sheettest::Shown;
using sheettest::Spin;
using sheettest::Text;

namespace {

// Fixture for the PI page. Each test edits the block through its sheet and then reads the block's
// fields, so the page and what it stores are checked together.
class PiPage : public SheetTest {
 protected:
  // The cast is unchecked, so the number passed to Add has to be one that yields a CBlockAnalog.
  CBlockAnalog* AddPi(int x = 200, int y = 100) { return static_cast<CBlockAnalog*>(Add(818, x, y)); }
  // Gives null when the control is no button. The id itself must exist on the page, as the result
  // of GetDlgItem is used without a test.
  static QAbstractButton* Check(CWnd* page, UINT nID) {
    return qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
};

// A preset shows its own KC, TI and upward direction whatever the block
// held, locked; OK stores the preset. Undo restores the block.
TEST_F(PiPage, PresetOverwritesWhatTheBlockHeld) {
  CBlockAnalog* a = AddPi();
  // The values below differ from those of preset 1 (KC 1, TI 2:00, upward), so a page that kept
  // the block's own values would fail each check.
  a->m_nPiSet = 1;  // "Temperature slow"
  a->m_dKC = 5.0;
  a->m_nTiMinutes = 3;
  a->m_nTiSeconds = 0;
  a->m_nOption2 = 1;
  // Taken after the fields are set, so that undo leads back to KC 5.0 and direction 1 and not to a
  // new block's values.
  pView->SaveUndoSnapshot();
  QString shown;
  bool bLocked = false;
  // The answer is queued before the double click, because the sheet opens and closes within
  // DoubleClick. The handler copies what it sees into locals, which are compared once the sheet is
  // gone.
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    // The numbers are joined as shown, without leading zeros: two minutes read "2:0".
    shown = Text(page, IDC_PI_KC) + " " + Text(page, IDC_PI_TI_MINUTES) + ":" + Text(page, IDC_PI_TI_SECONDS);
    bLocked = !Enabled(page, IDC_PI_KC) && !Enabled(page, IDC_PI_TI_CHECK) && !Enabled(page, IDC_PI_DOWN) &&
              Check(page, IDC_PI_UP)->isChecked();
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(shown, "1 2:0");
  EXPECT_TRUE(bLocked);
  EXPECT_DOUBLE_EQ(a->m_dKC, 1.0);
  EXPECT_EQ(a->m_nTiMinutes, 2);
  EXPECT_EQ(a->m_nTiSeconds, 0);
  EXPECT_EQ(a->m_nOption2, 0);
  pView->OnEditUndo();
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(a->m_nId));
  EXPECT_DOUBLE_EQ(a->m_dKC, 5.0);
  EXPECT_EQ(a->m_nOption2, 1);
}

// User defined: KC steps by 0.01 and stays within 0..99.99; TI switched off
// stores 99:59, and 99:59 typed is stored as switched off.
TEST_F(PiPage, UserDefinedKcSpinAndIntegrationTime) {
  CBlockAnalog* a = AddPi();
  QString steps[4];
  QString offTime;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    // Entry 6 is the user defined set, which unlocks KC and TI. KC starts from 0.5 here, so the
    // first step up gives 0.51.
    Choose(Combo(page, IDC_PI_PARAM_SET), 6);
    Spin(page, IDC_PI_KC_SPIN, TRUE);
    steps[0] = Text(page, IDC_PI_KC);
    // At the upper end a step up would give 100.00; the field has to stay at 99.99.
    sheettest::TypeFocused(Edit(page, IDC_PI_KC), "99.99");
    Spin(page, IDC_PI_KC_SPIN, TRUE);
    steps[1] = Text(page, IDC_PI_KC);
    // At the lower end a step down would give -0.01; the field has to stay at 0.
    sheettest::TypeFocused(Edit(page, IDC_PI_KC), "0");
    Spin(page, IDC_PI_KC_SPIN, FALSE);
    steps[2] = Text(page, IDC_PI_KC);
    // Away from both ends the step shows in full: 2.5 - 0.01 = 2.49, which is also the KC that OK
    // stores.
    sheettest::TypeFocused(Edit(page, IDC_PI_KC), "2.5");
    Spin(page, IDC_PI_KC_SPIN, FALSE);
    steps[3] = Text(page, IDC_PI_KC);
    Check(page, IDC_PI_DOWN)->click();
    Check(page, IDC_PI_TI_CHECK)->click();  // off
    offTime = Text(page, IDC_PI_TI_MINUTES) + ":" + Text(page, IDC_PI_TI_SECONDS);
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(steps[0], "0.51");
  EXPECT_EQ(steps[1], "99.99");
  EXPECT_EQ(steps[2], "0");
  EXPECT_EQ(steps[3], "2.49");
  EXPECT_EQ(offTime, "99:59");
  EXPECT_EQ(a->m_nPiSet, 6);
  EXPECT_DOUBLE_EQ(a->m_dKC, 2.49);
  EXPECT_EQ(a->m_nOption2, 1);
  EXPECT_EQ(a->m_nTiCheck, 0);
  // The off time is stored along with the cleared switch, so the next sheet opens with 99 minutes
  // in the block.
  EXPECT_EQ(a->m_nTiMinutes, 99);

  // Reopened, the integration can be switched on again: it gets a working
  // time instead of the "off" time that would switch it off at OK.
  QString onTime;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    // The switch was stored as off, so this one click turns it on and the fields change from 99:59
    // to 0:30.
    Check(page, IDC_PI_TI_CHECK)->click();
    onTime = Text(page, IDC_PI_TI_MINUTES) + ":" + Text(page, IDC_PI_TI_SECONDS);
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(onTime, "0:30");
  EXPECT_EQ(a->m_nTiCheck, 1);
  EXPECT_EQ(a->m_nTiSeconds, 30);

  // 99:59 typed with the integration on is stored as switched off.
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    // The sheet before stored the switch as on, so no click is needed. The switch is not touched
    // here: the typed time alone has to clear it.
    sheettest::TypeFocused(Edit(page, IDC_PI_TI_MINUTES), "99");
    sheettest::TypeFocused(Edit(page, IDC_PI_TI_SECONDS), "59");
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(a->m_nTiCheck, 0);
}

// Values above the upper bounds are typed and the stored results compared: SP 25000 becomes 20000
// and Mq 1500 becomes 1000.
TEST_F(PiPage, SetValueAndManualOutputAreHeldToTheirRanges) {
  CBlockAnalog* a = AddPi();
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    sheettest::TypeFocused(Edit(page, IDC_PI_SP), "25000");
    sheettest::TypeFocused(Edit(page, IDC_PI_MQ), "1500");
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(a->m_nThreshold1, 20000);
  EXPECT_EQ(a->m_nThreshold2, 1000);
}

// The first sheet stores a reference for SP; the second opens the same block under another
// hardware model, where neither reference button may show.
TEST_F(PiPage, SetValueTakesAReferencedBlockOnTheNewerGeneration) {
  // Gives the reference a block to point to. The test picks nothing from a list, so the page
  // itself has to select this counter.
  CBlockObj* pCounter = Add(800, 400, 100);
  CBlockAnalog* a = AddPi();
  a->m_nThreshold1 = 40;
  CTestAnswers::PushDialog([&](CDialog& d) {
    Button(FamilyPage(d), IDC_PI_SP_REFERENCE)->click();
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(a->m_pRefBlock[0], pCounter);
  EXPECT_EQ(Param8(*a), 1);

  doc.m_hardware.SetModel(0x5088);
  // Starts as true, so the test fails if the handler did not run.
  bool bShown = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bShown = Shown(FamilyPage(d), IDC_PI_SP_REFERENCE) || Shown(FamilyPage(d), IDC_PI_MQ_REFERENCE);
    return IDCANCEL;
  });
  DoubleClick(a);
  EXPECT_FALSE(bShown);
}

// In simulation the sheet stays open after the double click, so no answer is queued: the test
// finds the sheet, drives its page and presses Apply.
TEST_F(PiPage, LiveApplyChangesTheRunningController) {
  CBlockAnalog* a = AddPi();
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(a);
  CAllPropertySheet* sheet = OpenSheet(a->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  // Read after the sheet has opened and before Apply, so the difference at the end counts Apply
  // alone. SP and the preset change together but make one step.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  sheettest::TypeFocused(Edit(page, IDC_PI_SP), "640");
  // The preset brings its own KC of 3.0 and 5 seconds, which Apply has to store with the typed SP.
  Choose(Combo(page, IDC_PI_PARAM_SET), 2);  // "Pressure 1"
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(a->m_nThreshold1, 640);
  EXPECT_EQ(a->m_nPiSet, 2);
  EXPECT_DOUBLE_EQ(a->m_dKC, 3.0);
  EXPECT_EQ(a->m_nTiSeconds, 5);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

// Measures the page in each language twice: as it opens, and with a PT100 sensor, the user defined
// set and both references, which change the controls shown.
TEST_F(PiPage, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 400, 300);
  // The language is a global that outlives this test, so it is put back at the end and the Chinese
  // table is emptied.
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    // The comparison counts as 0 or 1, giving x = 100 for English and 200 for Chinese, so the
    // second block does not land on the first.
    CBlockAnalog* a = AddPi(100 + 100 * (nUi == UI_LANGUAGE_CHINESE), 100);
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      const std::string what = nUi == UI_LANGUAGE_CHINESE ? "818 zh" : "818 en";
      sheettest::ExpectPageGeometry(page, what.c_str());
      Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_PT100);
      Choose(Combo(page, IDC_PI_PARAM_SET), 6);
      Button(page, IDC_PI_SP_REFERENCE)->click();
      Button(page, IDC_PI_MQ_REFERENCE)->click();
      sheettest::ExpectPageGeometry(page, (what + " PT100 referenced").c_str());
      return IDCANCEL;
    });
    DoubleClick(a);
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
