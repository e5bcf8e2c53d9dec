// The mathematic instruction error detection page (823): the list of the
// program's mathematical instruction blocks, the watched block preselected,
// OK with the program image and Undo, the hyphen entry that clears the
// block, the live Apply and the geometry.
#include "sheet_fixture.h"

#include "image/ImageRoundTrip.h"
#include "page_geometry.h"
#include "page_probe.h"
#include "pages/MathErrPage.h"

using namespace blockfields;
using sheettest::Box;

namespace {

using MathErrPage = sheettest::TitledSheetTest;

QStringList Entries(QComboBox* c) {
  QStringList list;
  for (int i = 0; i < c->count(); ++i) list << c->itemText(i);
  return list;
}

// Only the mathematical instruction blocks are listed, in the program's
// order, after the hyphen entry; a program without one offers only that.
TEST_F(MathErrPage, ListsTheProgramsMathematicalInstructionBlocks) {
  CBlockObj* err = Add(823, 100, 100);
  QStringList empty;
  CTestAnswers::PushDialog([&](CDialog& d) {
    empty = Entries(Combo(FamilyPage(d), IDC_ME_BLOCK));
    return IDOK;
  });
  DoubleClick(err);
  EXPECT_EQ(empty, QStringList{QString::fromStdU16String(kNoWatchedBlock)});
  EXPECT_EQ(empty[0].size(), 35);
  EXPECT_EQ(err->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*err), 0);

  CBlockObj* m1 = Add(815, 300, 100);
  Add(816, 300, 200);  // a multiplexer is no mathematical instruction
  Add(800, 300, 300);
  CBlockObj* m2 = Add(815, 300, 400);
  QStringList listed;
  CTestAnswers::PushDialog([&](CDialog& d) {
    listed = Entries(Combo(FamilyPage(d), IDC_ME_BLOCK));
    return IDCANCEL;
  });
  DoubleClick(err);
  EXPECT_EQ(listed, (QStringList{QString::fromStdU16String(kNoWatchedBlock),
                                 QString("B%1[Mathematic instruction]").arg(m1->m_nId - 9000),
                                 QString("B%1[Mathematic instruction]").arg(m2->m_nId - 9000)}));
}

// Choosing a block, the error kind and the options: OK stores them with the
// flag and list index 0, the program image keeps the watched block, the
// block is preselected on reopening, Undo restores; the hyphen entry clears
// the block again.
TEST_F(MathErrPage, ChosenBlockAndErrorKindAreStored) {
  CBlockObj* m1 = Add(815, 300, 100);
  CBlockObj* m2 = Add(815, 300, 200);
  CBlockObj* err = Add(823, 100, 100);
  pView->SaveUndoSnapshot();
  const int nId = err->m_nId, nM1 = m1->m_nId, nM2 = m2->m_nId;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    Choose(Combo(page, IDC_ME_BLOCK), 2);
    Box(page, IDC_ME_EITHER)->click();
    Box(page, IDC_ME_AUTO_RESET)->click();
    Box(page, IDC_ME_RETENTIVITY)->click();
    return IDOK;
  });
  DoubleClick(err);
  err = doc.FindBlockByNumber(nId);
  EXPECT_EQ(err->m_pRefBlock[0], m2);
  EXPECT_EQ(Param8(*err), 1);
  EXPECT_EQ(Param5(*err), 0);
  EXPECT_EQ(Param4(*err), 2);
  EXPECT_EQ(ParamArr(*err, 4), 1);
  EXPECT_EQ(Param2(*err), 1);
  EXPECT_EQ(Param3(*err), 0);

  CFenraDoc rebuilt;
  imagetest::ExpectRoundTrip(&doc, &rebuilt);
  CBlockObj* decoded = rebuilt.FindBlockByNumber(nId);
  ASSERT_NE(decoded, nullptr);
  ASSERT_NE(decoded->m_pRefBlock[0], nullptr);
  EXPECT_EQ(decoded->m_pRefBlock[0]->m_nId, nM2);
  EXPECT_EQ(Param4(*decoded), 2);
  EXPECT_EQ(ParamArr(*decoded, 4), 1);

  QString preselected;
  bool bEitherChecked = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    preselected = Combo(page, IDC_ME_BLOCK)->currentText();
    bEitherChecked = Box(page, IDC_ME_EITHER)->isChecked();
    return IDCANCEL;
  });
  DoubleClick(err);
  EXPECT_EQ(preselected, QString("B%1[Mathematic instruction]").arg(nM2 - 9000));
  EXPECT_TRUE(bEitherChecked);

  pView->OnEditUndo();
  err = doc.FindBlockByNumber(nId);
  EXPECT_EQ(err->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param4(*err), 0);
  EXPECT_EQ(ParamArr(*err, 4), 0);

  err->m_pRefBlock[0] = doc.FindBlockByNumber(nM1);
  Param8(*err) = 1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    Choose(Combo(FamilyPage(d), IDC_ME_BLOCK), 0);
    return IDOK;
  });
  DoubleClick(err);
  EXPECT_EQ(err->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*err), 0);
}

// Apply during simulation: the running block watches the chosen block at
// once, its flag following the choice; one undo step.
TEST_F(MathErrPage, LiveApplyChangesTheRunningBlock) {
  CBlockObj* m = Add(815, 300, 100);
  CBlockObj* err = Add(823, 100, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(err);
  CAllPropertySheet* sheet = OpenSheet(err->m_nId);
  ASSERT_NE(sheet, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  CWnd* page = sheet->m_pFamilyPage;
  Choose(Combo(page, IDC_ME_BLOCK), 1);
  Box(page, IDC_ME_OVERFLOW)->click();
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(err->m_pRefBlock[0], m);
  EXPECT_EQ(Param8(*err), 1);
  EXPECT_EQ(Param4(*err), 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(MathErrPage, PageKeepsItsGeometryInBothLanguages) {
  Add(815, 300, 100);
  ExpectTypesGeometry({823}, {}, [](CWnd* page, const char* what) { sheettest::ExpectPageGeometry(page, what); });
}

}  // namespace
