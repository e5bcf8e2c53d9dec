// The threshold trigger's page (802): thresholds and gate time, the gate
// time taken from another block in milliseconds, OK and Undo, the older
// series, the live Apply, and the geometry in both languages.
#include "sheet_fixture.h"

#include "page_probe.h"
#include "pages/ThresholdPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using namespace sheettest;

namespace {

// Page returns the concrete page class because the tests call its UpdateData and read its m_ref
// directly. A dialog that is not the property sheet throws in the reference cast, while a
// different family page gives null.
class ThresholdPage : public SheetTest {
 protected:
  static CThresholdTrigger* Page(CDialog& d) {
    return dynamic_cast<CThresholdTrigger*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
  }
};

TEST_F(ThresholdPage, NewBlockOpensWithOneSecondAndStoresTheTypedValues) {
  CBlockObj* t = Add(802, 100, 100);
  ASSERT_NE(t, nullptr);
  pView->SaveUndoSnapshot();
  const int nId = t->m_nId;
  QString atOpen;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CThresholdTrigger* page = Page(d);
    atOpen = Text(page, IDC_TRIGGER_ON) + "/" + Text(page, IDC_TRIGGER_OFF) + "/" + Text(page, IDC_GATE_SECONDS) + ":" +
             Text(page, IDC_GATE_HUNDREDTHS);
    TypeInto(Edit(page, IDC_TRIGGER_ON), "10000");
    EXPECT_EQ(Text(page, IDC_TRIGGER_ON), "1000") << "the edit takes four digits";
    // Setting the text from code gets round the four-digit limit, which holds for typing, so the
    // page's own range check is reached. The message box answer must be queued before UpdateData,
    // since the refusal asks for one.
    page->SetDlgItemText(IDC_TRIGGER_ON, u"10000");
    CTestAnswers::PushMessageBox(IDOK);
    EXPECT_FALSE(page->UpdateData(TRUE)) << "a threshold of 10000 is refused";
    // A valid value has to replace the refused 10000 before OK. 9999 is the largest number that
    // four digits can hold.
    TypeInto(Edit(page, IDC_TRIGGER_ON), "9999");
    TypeInto(Edit(page, IDC_TRIGGER_OFF), "12");
    TypeInto(Edit(page, IDC_GATE_SECONDS), "99");
    TypeInto(Edit(page, IDC_GATE_HUNDREDTHS), "99");
    Box(page, IDC_PROTECTION)->click();
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_EQ(atOpen, "0/0/1:0");
  t = doc.FindBlockByNumber(nId);
  // The parts are stored apart: Param5 and Param4 take the on and off thresholds, ParamArr 1 the
  // seconds and ParamArr 0 the hundredths.
  EXPECT_EQ(Param5(*t), 9999);
  EXPECT_EQ(Param4(*t), 12);
  EXPECT_EQ(ParamArr(*t, 1), 99);
  EXPECT_EQ(ParamArr(*t, 0), 99);
  EXPECT_EQ(Param3(*t), 1);
  pView->OnEditUndo();
  t = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param5(*t), 0);
  EXPECT_EQ(ParamArr(*t, 1), 1);
}

TEST_F(ThresholdPage, ReferencedGateTimeIsInMillisecondsAndSwitchingBackForgetsTheBlock) {
  CBlockObj* pSource = Add(800, 300, 100);
  CBlockObj* t = Add(802, 100, 100);
  QString referenced, back;
  // Starts as the source block, so the null expected later must come from the page after the
  // second click.
  CBlockObj* pAfterBack = pSource;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CThresholdTrigger* page = Page(d);
    Button(page, IDC_GATE_REFERENCE)->click();
    referenced = Text(page, IDC_GATE_UNIT);
    Button(page, IDC_GATE_REFERENCE)->click();
    back = Text(page, IDC_GATE_UNIT);
    pAfterBack = page->m_ref.m_pRefBlock;
    // The third click turns the reference on again, so OK stores the source block although
    // switching back had cleared it. The counter is the only other block, and the test relies on
    // the page picking it without a choice from the list.
    Button(page, IDC_GATE_REFERENCE)->click();
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_EQ(referenced, "Milliseconds");
  EXPECT_EQ(back, "Seconds (s:1/100s)");
  EXPECT_EQ(pAfterBack, nullptr);
  EXPECT_EQ(t->m_pRefBlock[0], pSource);
  EXPECT_EQ(Param8(*t), 1);
  // The new block held 1 second, as the page showed on opening, so 0 here means that OK overwrote
  // the constant.
  EXPECT_EQ(ParamArr(*t, 1), 0) << "a referenced gate time keeps 0";
}

TEST_F(ThresholdPage, OlderSeriesHasNoReference) {
  doc.m_hardware.SetModel(0x5088);
  Add(800, 300, 100);
  CBlockObj* t = Add(802, 100, 100);
  // Each flag starts as the opposite of its expected value, so a lambda that never ran would fail
  // both checks.
  bool bReference = true, bTime = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CThresholdTrigger* page = Page(d);
    bReference = Shown(page, IDC_GATE_REFERENCE);
    bTime = Shown(page, IDC_GATE_SECONDS) && Shown(page, IDC_GATE_HUNDREDTHS);
    return IDCANCEL;
  });
  DoubleClick(t);
  EXPECT_FALSE(bReference);
  EXPECT_TRUE(bTime);
}

// Apply takes the values at once; unlike OK it passes the gate time
// constants unchanged while a reference is used.
TEST_F(ThresholdPage, ApplyInSimulationChangesTheRunningTrigger) {
  CBlockObj* pSource = Add(800, 300, 100);
  CBlockObj* t = Add(802, 100, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(t);
  CAllPropertySheet* sheet = OpenSheet(t->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  const int nSteps = doc.m_undo.GetCurrentIndex();
  TypeInto(Edit(page, IDC_TRIGGER_ON), "50");
  // Typed before the reference is switched on, while the constant's edits are still in use. The 3
  // must then reach ParamArr 1 together with the reference, where OK would have left 0.
  TypeInto(Edit(page, IDC_GATE_SECONDS), "3");
  Button(page, IDC_GATE_REFERENCE)->click();
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param5(*t), 50);
  EXPECT_EQ(ParamArr(*t, 1), 3);
  EXPECT_EQ(t->m_pRefBlock[0], pSource);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(ThresholdPage, PageKeepsItsGeometryAndTabOrderInBothLanguages) {
  Add(800, 300, 100);
  CBlockObj* t = Add(802, 100, 100);
  const int nLanguage = g_nUILanguage;
  std::vector<int> constant, referenced;
  QString zhUnit;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CThresholdTrigger* page = Page(d);
      const std::string what = nUi == UI_LANGUAGE_CHINESE ? "802 zh" : "802 en";
      ExpectPageGeometry(page, what.c_str());
      constant = TabWalk(page, IDC_BLOCK_NAME, 7);
      // The constant layout is measured and walked first, because this click swaps the gate time's
      // edits for the block list. Cancel leaves the block without a reference, so the second
      // language begins with the constant again.
      Button(page, IDC_GATE_REFERENCE)->click();
      ExpectPageGeometry(page, (what + " referenced").c_str());
      referenced = TabWalk(page, IDC_BLOCK_NAME, 6);
      if (nUi == UI_LANGUAGE_CHINESE) zhUnit = Text(page, IDC_GATE_UNIT);
      return IDCANCEL;
    });
    DoubleClick(t);
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
  EXPECT_EQ(constant, (std::vector<int>{1266, 1076, 1243, 1131, 1550, 1546, 1025}));
  // The block list, 125, takes the place of the two gate time edits, 1131 and 1550, so the walk is
  // one stop shorter: six instead of seven.
  EXPECT_EQ(referenced, (std::vector<int>{1266, 1076, 1243, 125, 1546, 1025}));
  EXPECT_EQ(zhUnit, QString::fromUtf8("毫秒")) << "a referenced gate time reads milliseconds in Chinese too";
}

}  // namespace
