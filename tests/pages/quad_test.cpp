// The quadratic function's page (879): the coefficients, A = 0 refused, Dir,
// the amplification held to its range with its 0.01 spin, OK and Undo, the
// live Apply and the geometry.
#include "sheet_fixture.h"

#include "blocks/BlockArith.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "pages/QuadPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using sheettest::FamilyPage;
using sheettest::SheetTest;
using sheettest::Text;

namespace {

using QuadPage = SheetTest;

// Sets each value of the page once, with two amplifications out of range on the way. The texts are
// read right after typing, which shows that the field itself holds the range before OK.
TEST_F(QuadPage, CoefficientsDirAndAmplificationAreStored) {
  CBlockObj* q = Add(879, 200, 100);
  ASSERT_NE(q, nullptr);
  // The state before the sheet opens, to which the undo at the end returns.
  pView->SaveUndoSnapshot();
  QString held[2], stepped;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    sheettest::TypeFocused(Edit(page, IDC_QUAD_A), "-3");
    sheettest::TypeFocused(Edit(page, IDC_QUAD_B), "12");
    sheettest::TypeFocused(Edit(page, IDC_QUAD_C), "-700");
    Choose(Combo(page, IDC_QUAD_DIR), 1);
    // 12000 lies above the range of -10000 to 10000, so the field must show 10000; -20000 below it
    // must show -10000.
    sheettest::TypeFocused(Edit(page, IDC_QUAD_AMPLIFICATION), "12000");
    held[0] = Text(page, IDC_QUAD_AMPLIFICATION);
    // Empties the field, so the next number is typed afresh and not over the held one.
    Edit(page, IDC_QUAD_AMPLIFICATION)->clear();
    sheettest::TypeFocused(Edit(page, IDC_QUAD_AMPLIFICATION), "-20000");
    held[1] = Text(page, IDC_QUAD_AMPLIFICATION);
    Edit(page, IDC_QUAD_AMPLIFICATION)->clear();
    sheettest::TypeFocused(Edit(page, IDC_QUAD_AMPLIFICATION), "2.5");
    // One step up from 2.5 is 0.01 more, and this 2.51 is the amplification OK stores.
    sheettest::Spin(page, IDC_QUAD_AMPLIFICATION_SPIN, TRUE);
    stepped = Text(page, IDC_QUAD_AMPLIFICATION);
    return IDOK;
  });
  DoubleClick(q);
  EXPECT_EQ(held[0], "10000");
  EXPECT_EQ(held[1], "-10000");
  EXPECT_EQ(stepped, "2.51");
  // A is kept in Param5, B and C in entries 1 and 6 of the parameter array, and Dir in Param6.
  EXPECT_EQ(Param5(*q), -3);
  EXPECT_EQ(ParamArr(*q, 1), 12);
  EXPECT_EQ(ParamArr(*q, 6), -700);
  EXPECT_EQ(Param6(*q), 1);
  EXPECT_DOUBLE_EQ(q->m_dAmp, 2.51);

  QString dir;
  // Opens the sheet again to see that the stored Dir is also loaded. It is cancelled, so the undo
  // below still has the change made by OK as its last step.
  CTestAnswers::PushDialog([&](CDialog& d) {
    dir = Combo(FamilyPage(d), IDC_QUAD_DIR)->currentText();
    return IDCANCEL;
  });
  DoubleClick(q);
  EXPECT_EQ(dir, "1");
  pView->OnEditUndo();
  q = doc.FindBlockByNumber(q->m_nId);
  // A new block has A = 1, not 0, which the page would refuse.
  EXPECT_EQ(Param5(*q), 1);
  EXPECT_EQ(Param6(*q), 0);
}

// A = 0 is refused with the message, and the sheet stays open.
TEST_F(QuadPage, ZeroForARefusesOk) {
  CBlockObj* q = Add(879, 200, 100);
  bool bOpenAfterOk = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    // Queued from inside the handler, before OK is clicked, because the message box comes up
    // during that click and needs its answer waiting.
    CTestAnswers::PushMessageBox(IDOK);
    sheettest::TypeFocused(Edit(FamilyPage(d), IDC_QUAD_A), "0");
    // A valid value beside the refused one: B must still be 0 in the block at the end, so a
    // refused OK stores nothing at all.
    sheettest::TypeFocused(Edit(FamilyPage(d), IDC_QUAD_B), "5");
    // Clicks the real button instead of returning IDOK, so the handler is still running afterwards
    // and can see whether the sheet stayed open.
    Button(&d, IDOK)->click();
    // The window handle is tested first, so the widget is not asked for when the sheet has closed.
    bOpenAfterOk = d.GetSafeHwnd() && d.GetWidget()->isVisible();
    return IDCANCEL;
  });
  DoubleClick(q);
  EXPECT_TRUE(bOpenAfterOk);
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  // Stops the test unless exactly one box was shown, as the next line reads the first entry.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"Please enter a integer except 0"));
  EXPECT_EQ(Param5(*q), 1);
  EXPECT_EQ(ParamArr(*q, 1), 0);
}

// The sheet stays open in simulation and is driven directly. Apply must write C into the block and
// add one undo step.
TEST_F(QuadPage, LiveApplyChangesTheRunningBlock) {
  CBlockObj* q = Add(879, 200, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(q);
  CAllPropertySheet* sheet = OpenSheet(q->m_nId);
  ASSERT_NE(sheet, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  sheettest::TypeFocused(Edit(sheet->m_pFamilyPage, IDC_QUAD_C), "44");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(ParamArr(*q, 6), 44);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

// One block serves both languages: each pass opens the sheet anew after the language is set, and
// Cancel leaves the block as it was.
TEST_F(QuadPage, PageKeepsItsGeometryInBothLanguages) {
  CBlockObj* q = Add(879, 200, 100);
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CTestAnswers::PushDialog([&](CDialog& d) {
      sheettest::ExpectPageGeometry(FamilyPage(d), nUi == UI_LANGUAGE_CHINESE ? "879 zh" : "879 en");
      return IDCANCEL;
    });
    DoubleClick(q);
  }
  // Other tests read the same global language and table, so both are put back.
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
