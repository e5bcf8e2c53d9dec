// The analog math and multiplexer page (815, 816): values, operators and
// priorities set as a user does, stored, kept by the program image and
// undone; the multiplexer's captions and untouched operator fields; values
// that take another block; the live Apply; the geometry.
#include "sheet_fixture.h"

#include <QtWidgets/QAbstractButton>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "image/ImageRoundTrip.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "page_probe.h"
#include "pages/AnalogMathPage.h"

using namespace blockfields;
using sheettest::Enabled;
using sheettest::FamilyPage;
using sheettest::Shown;
using sheettest::SheetTest;
using sheettest::Text;

namespace {

// Each dialog test queues a lambda with PushDialog before DoubleClick opens the block's sheet. The
// lambda works the page while the sheet is open, and its return value answers the dialog. What it
// reads goes into locals captured by reference, which are checked once DoubleClick has returned.
class AMathPage : public SheetTest {
 protected:
  CBlockAnalog* AddMath(int nType, int x = 200, int y = 100) { return static_cast<CBlockAnalog*>(Add(nType, x, y)); }
  // Joins the three priority lists' current letters in table order, so "HML" means the first
  // operator has H, the second M and the third L.
  static QString Priorities(CWnd* page) {
    QString s;
    for (const MathOperatorIds& ids : kMathOperatorIds) s += Combo(page, static_cast<int>(ids.nPriority))->currentText();
    return s;
  }
  // The control must be a button: the cast result is used without a null check.
  static void Click(CWnd* page, UINT nID) {
    qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget())->click();
  }
};

// Follows one formula through the page, the stored parameters, an encode and decode of the program
// image, and Undo, so a value lost on the way shows at the stage that lost it.
TEST_F(AMathPage, FormulaIsSetStoredKeptByTheImageAndUndone) {
  CBlockAnalog* a = AddMath(815);
  pView->SaveUndoSnapshot();
  // The number outlives the pointer: the block is looked up again by it after OK, in the rebuilt
  // document and after Undo.
  const int nId = a->m_nId;
  QString shownAtStart, afterPriority1, afterPriority3, operators;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    shownAtStart = Priorities(page) + " " + Text(page, kMathValueIds[0].nGroup);
    for (const MathOperatorIds& ids : kMathOperatorIds) operators += Combo(page, ids.nOperator)->currentText();
    const char* values[] = {"12", "-300", "7", "32767"};
    // Entry i goes into value i + 1. The set covers a negative number and 32767, the largest
    // signed 16-bit value.
    for (int i = 0; i < 4; ++i) sheettest::TypeFocused(Edit(page, kMathValueIds[i].nEdit), values[i]);
    Choose(Combo(page, kMathOperatorIds[1].nOperator), 2);  // "x"
    Choose(Combo(page, kMathOperatorIds[2].nOperator), 3);  // "/"
    // Starting from "HML", the first operator gives up H for M. The second held M and receives H,
    // which gives "MHL".
    Choose(Combo(page, kMathOperatorIds[0].nPriority), pagerules::PRIORITY_M);
    afterPriority1 = Priorities(page);
    // From "MHL" the third operator gives up L for M. The first held M and receives L, which gives
    // "LHM"; the second is not involved.
    Choose(Combo(page, kMathOperatorIds[2].nPriority), pagerules::PRIORITY_M);
    afterPriority3 = Priorities(page);
    // A new math block starts with Param9 at 1, so this click is what makes the 0 checked below.
    Click(page, IDC_AMATH_EN_ZERO);
    sheettest::TypeFocused(Edit(page, IDC_AMATH_DECIMALS), "2");
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(shownAtStart, "HML V1") << "a new block's priorities are a permutation";
  EXPECT_EQ(operators, "+++");
  EXPECT_EQ(afterPriority1, "MHL") << "priority 2 takes priority 1's previous value";
  EXPECT_EQ(afterPriority3, "LHM");
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  EXPECT_EQ(Param5(*a), 12);
  EXPECT_EQ(ParamArr(*a, 1), -300);
  EXPECT_EQ(ParamArr(*a, 6), 7);
  EXPECT_EQ(ParamArr(*a, 8), 32767);
  // The first operator was not touched and stays at 0, the "+" entry. The other two store the list
  // index that was chosen, 2 and 3.
  EXPECT_EQ(Param4(*a), 0);
  EXPECT_EQ(ParamArr(*a, 0), 2);
  EXPECT_EQ(ParamArr(*a, 5), 3);
  // The three fields spell the "LHM" last seen on the page, so OK stores the priorities after both
  // exchanges.
  EXPECT_EQ(Param6(*a), pagerules::PRIORITY_L);
  EXPECT_EQ(ParamArr(*a, 2), pagerules::PRIORITY_H);
  EXPECT_EQ(ParamArr(*a, 7), pagerules::PRIORITY_M);
  EXPECT_EQ(Param9(*a), 0);
  EXPECT_EQ(a->m_nDecimals, 2);

  const imagetest::ImageBytes image = imagetest::EncodeImage(&doc);
  CFenraDoc rebuilt;
  {
    // The inner block ends the scope object right after decoding, so it is gone before the Undo on
    // doc further down.
    CActiveDocumentScope rebuiltScope(&rebuilt);
    ASSERT_TRUE(imagetest::DecodeInto(image, &rebuilt).IsOk());
  }
  auto* decoded = rebuilt.FindBlockByNumber(nId);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(ParamArr(*decoded, 1), -300);
  EXPECT_EQ(ParamArr(*decoded, 5), 3);
  EXPECT_EQ(ParamArr(*decoded, 2), pagerules::PRIORITY_H);
  EXPECT_EQ(ParamArr(*decoded, 7), pagerules::PRIORITY_M);

  // Returns to the snapshot taken before the dialog, where the first value and the second operator
  // still had a new block's zeros.
  pView->OnEditUndo();
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  EXPECT_EQ(Param5(*a), 0);
  EXPECT_EQ(ParamArr(*a, 0), 0);
}

// A new math block keeps its last value while En is 0: its page shows "Last
// Value" chosen and OK keeps it; a block stored with "0" (a file written
// before) reads and shows "0" as it did.
TEST_F(AMathPage, NewBlockShowsLastValueAndStoredChoicesReadAsBefore) {
  auto checked = [](CWnd* page, UINT nID) {
    return qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget())->isChecked();
  };
  CBlockAnalog* a = AddMath(815);
  EXPECT_EQ(Param9(*a), 1);
  // Both flags start at the opposite of what is expected, so a lambda that never ran would fail
  // the test.
  bool bZero = true, bLast = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bZero = checked(FamilyPage(d), IDC_AMATH_EN_ZERO);
    // The "Last Value" button has the ID right after the "0" button, so the two IDs must stay
    // adjacent.
    bLast = checked(FamilyPage(d), IDC_AMATH_EN_ZERO + 1);
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_FALSE(bZero);
  EXPECT_TRUE(bLast);
  EXPECT_EQ(Param9(*a), 1);

  CBlockAnalog* stored = AddMath(815, 400, 100);
  // Written straight into the field to stand for a block from an older file. Loading must not
  // replace this 0 with the 1 that new blocks get.
  Param9(*stored) = 0;
  const int nId = stored->m_nId;
  const std::vector<BYTE> bytes = sheettest::Saved(doc);
  CFenraDoc reread;
  {
    CActiveDocumentScope rereadScope(&reread);
    sheettest::Load(reread, bytes);
  }
  CBlockObj* r = reread.FindBlockByNumber(nId);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Param9(*r), 0);
  EXPECT_EQ(Param9(*reread.FindBlockByNumber(a->m_nId)), 1);
  CTestAnswers::PushDialog([&](CDialog& d) {
    bZero = checked(FamilyPage(d), IDC_AMATH_EN_ZERO);
    bLast = checked(FamilyPage(d), IDC_AMATH_EN_ZERO + 1);
    return IDOK;
  });
  DoubleClick(stored);
  // The first dialog left these flags at false and true, so the reversed values can only come from
  // the second dialog.
  EXPECT_TRUE(bZero);
  EXPECT_FALSE(bLast);
  EXPECT_EQ(Param9(*stored), 0);
}

// The multiplexer names each value by its selector inputs, shows no
// operators, and its OK leaves the operator fields as they were.
TEST_F(AMathPage, MultiplexerHasNoOperators) {
  CBlockAnalog* a = AddMath(816);
  // Nonzero values are put in operator fields the page does not show. If OK wrote them from the
  // hidden controls' defaults, the checks at the end would notice.
  ParamArr(*a, 0) = 3;
  Param6(*a) = 1;
  Param9(*a) = 1;
  QStringList captions;
  bool bOperatorsShown = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    for (const MathValueIds& ids : kMathValueIds) captions << Text(page, ids.nGroup);
    bOperatorsShown = Shown(page, kMathOperatorIds[0].nOperator) || Shown(page, kMathOperatorIds[2].nPriority) ||
                      Shown(page, IDC_AMATH_EN_ZERO);
    // One visible value is changed as well, so the 44 found afterwards proves that OK did store
    // the page.
    sheettest::TypeFocused(Edit(page, kMathValueIds[3].nEdit), "44");
    return IDOK;
  });
  DoubleClick(a);
  // S1 is the high bit of the selection: S1=1 with S2=0 picks V3, and both at 1 pick V4.
  EXPECT_EQ(captions.join(" "), "V1(S1=0;S2=0) V2(S1=0;S2=1) V3(S1=1;S2=0) V4(S1=1;S2=1)");
  EXPECT_FALSE(bOperatorsShown);
  EXPECT_EQ(ParamArr(*a, 8), 44);
  EXPECT_EQ(ParamArr(*a, 0), 3);
  EXPECT_EQ(Param6(*a), 1);
  EXPECT_EQ(Param9(*a), 1);
}

// A referenced value is stored as 0 beside its block; switching the
// reference off forgets the block at once. Without another block the
// "Reference" buttons are disabled and the lists empty.
TEST_F(AMathPage, ValuesTakeOtherBlocks) {
  CBlockAnalog* alone = AddMath(815, 200, 300);
  bool bAnyEnabled = true;
  // The start value of -1 tells an empty list, which counts 0, from a list that was never read.
  int nEntries = -1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    bAnyEnabled = false;
    for (const MathValueIds& ids : kMathValueIds) bAnyEnabled = bAnyEnabled || Enabled(page, ids.nButton);
    nEntries = static_cast<CAMathMux*>(page)->m_ref[1].m_cbBlock.GetCount();
    return IDCANCEL;
  });
  DoubleClick(alone);
  EXPECT_FALSE(bAnyEnabled);
  EXPECT_EQ(nEntries, 0);
  // The block is taken out and deleted here, so that in the second half the counter is the only
  // other block on offer.
  doc.RemoveBlock(alone);
  delete alone;

  CBlockObj* pCounter = Add(800, 400, 100);
  CBlockAnalog* a = AddMath(815);
  // 55 belongs to the value that becomes a reference and must turn into 0. 66 belongs to the value
  // switched on and off again and must survive.
  ParamArr(*a, 1) = 55;
  ParamArr(*a, 6) = 66;
  bool bComboShown = false, bEditHidden = false;
  // Starts as a real block, so the null expected later has to come from the page.
  CBlockObj* pForgotten = pCounter;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = static_cast<CAMathMux*>(FamilyPage(d));
    Button(page, kMathValueIds[1].nButton)->click();
    bComboShown = page->m_ref[1].m_cbBlock.GetWidget()->isVisibleTo(page->GetWidget());
    bEditHidden = !Shown(page, kMathValueIds[1].nEdit);
    // The first click switches the reference on and the second switches it off. The page's pointer
    // is read before OK, because the block must be forgotten at the click and not only when
    // storing.
    Button(page, kMathValueIds[2].nButton)->click();
    Button(page, kMathValueIds[2].nButton)->click();
    pForgotten = page->m_ref[2].m_pRefBlock;
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_TRUE(bComboShown);
  EXPECT_TRUE(bEditHidden);
  EXPECT_EQ(pForgotten, nullptr);
  EXPECT_EQ(a->m_pRefBlock[1], pCounter);
  // Param12 marks the second value as referenced and Param21 the third. Each must agree with the
  // block pointer of the same index.
  EXPECT_EQ(Param12(*a), 1);
  EXPECT_EQ(ParamArr(*a, 1), 0);
  EXPECT_EQ(a->m_pRefBlock[2], nullptr);
  EXPECT_EQ(Param21(*a), 0);
  EXPECT_EQ(ParamArr(*a, 6), 66);
}

// During simulation DoubleClick leaves the sheet open, so no answer is queued and the test drives
// the sheet found by OpenSheet. Two edited fields applied together must make a single undo step.
TEST_F(AMathPage, LiveApplyChangesTheRunningBlock) {
  CBlockAnalog* a = AddMath(815);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(a);
  CAllPropertySheet* sheet = OpenSheet(a->m_nId);
  ASSERT_NE(sheet, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  sheettest::TypeFocused(Edit(sheet->m_pFamilyPage, kMathValueIds[2].nEdit), "-9");
  // The second operator goes from M to L, so the third, which held L, gets M. Both fields change
  // although only one list was used.
  Choose(Combo(sheet->m_pFamilyPage, kMathOperatorIds[1].nPriority), pagerules::PRIORITY_L);
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(ParamArr(*a, 6), -9);
  EXPECT_EQ(ParamArr(*a, 2), pagerules::PRIORITY_L);
  EXPECT_EQ(ParamArr(*a, 7), pagerules::PRIORITY_M);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

// Tab goes through each value (its edit or its block list) and its
// "Reference", then the operator and priority under it; the multiplexer has
// no operators.
TEST_F(AMathPage, TabOrderFollowsTheValuesAndTheirForms) {
  // Without another block the "Reference" buttons are disabled, and the click below would do
  // nothing.
  Add(800, 400, 100);
  CBlockAnalog* math = AddMath(815);
  CBlockAnalog* mux = AddMath(816, 200, 300);
  std::vector<int> constant, referenced, multiplexer;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    constant = sheettest::TabWalk(page, IDC_BLOCK_NAME, 6);
    Button(page, kMathValueIds[0].nButton)->click();
    // The same walk with the first value referenced: only the second stop differs, 104 in place of
    // 1252, because the block list takes over the edit's position.
    referenced = sheettest::TabWalk(page, IDC_BLOCK_NAME, 3);
    return IDCANCEL;
  });
  DoubleClick(math);
  CTestAnswers::PushDialog([&](CDialog& d) {
    // The walk starts at the last value's edit, so it runs past the values to where operators
    // would follow if the page had any.
    multiplexer = sheettest::TabWalk(FamilyPage(d), kMathValueIds[3].nEdit, 4);
    return IDCANCEL;
  });
  DoubleClick(mux);
  EXPECT_EQ(constant, (std::vector<int>{1266, 1252, 1254, 1257, 1083, 1262}));
  EXPECT_EQ(referenced, (std::vector<int>{1266, 104, 1254}));
  EXPECT_EQ(multiplexer, (std::vector<int>{1276, 1278, 1096, 1025}));
}

// Checks both types with the four "Reference" buttons handed to the helper. The extra counter
// block is there because those buttons are disabled when there is nothing to refer to.
TEST_F(AMathPage, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 400, 300);
  ExpectTypesGeometry({815, 816}, {kMathValueIds[0].nButton, kMathValueIds[1].nButton, kMathValueIds[2].nButton,
                                   kMathValueIds[3].nButton},
                      [](CWnd* page, const char* what) { sheettest::ExpectPageGeometry(page, what); });
}

}  // namespace
