// The page of the relays, the shift register and the word conversions: the
// rows each type shows, the shift register's index list, OK and Undo, the
// live Apply that sets a shift register's output, and the geometry.
#include "sheet_fixture.h"

#include <QtWidgets/QRadioButton>

#include "blocks/BlockIO.h"
#include "page_geometry.h"
#include "pages/MiscRelayPage.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

// Dialog tests queue a handler with PushDialog and then call DoubleClick, which opens the sheet
// and runs the handler inside it. The handler's return value is the button that closes the sheet.
// The simulation tests queue nothing: the sheet stays open and is found by block id.
class MiscPage : public SheetTest {
 protected:
  static CWnd* Page(CDialog& d) { return FamilyPage(d); }
  static QAbstractButton* Check(CWnd* page, UINT nID) {
    return qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
};

TEST_F(MiscPage, EachTypeShowsItsRows) {
  struct Case {
    int type;
    bool priority, bit, retentivity;
  } cases[] = {{808, false, false, true}, {809, true, false, true},   {812, false, true, true},
               {831, false, false, true}, {832, false, false, false}, {867, false, false, false}};
  for (const Case& c : cases) {
    // Each row puts its block at the same spot, so the block is taken out of the document and
    // deleted before the next row.
    CBlockObj* b = Add(c.type, 100, 100);
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = Page(d);
      EXPECT_EQ(Shown(page, IDC_PRIORITY_R), c.priority) << c.type;
      EXPECT_EQ(Shown(page, IDC_PRIORITY_S), c.priority) << c.type;
      EXPECT_EQ(Shown(page, IDC_SHIFT_BIT), c.bit) << c.type;
      EXPECT_EQ(Shown(page, IDC_SHIFT_BIT_LABEL), c.bit) << c.type;
      EXPECT_EQ(Shown(page, IDC_RETENTIVITY), c.retentivity) << c.type;
      EXPECT_TRUE(Shown(page, IDC_BLOCK_NAME)) << c.type;
      return IDCANCEL;
    });
    DoubleClick(b);
    doc.RemoveBlock(b);
    delete b;
  }
}

TEST_F(MiscPage, PulseRelayPriorityAndRetentivityAreStoredOneUndoStep) {
  CBlockObj* b = Add(809, 100, 100);
  // The snapshot comes before the dialog, so that one Undo has the untouched block to return to.
  // Both values must then be 0 again, which shows that OK stored them as a single step.
  pView->SaveUndoSnapshot();
  CTestAnswers::PushDialog([&](CDialog& d) {
    EXPECT_TRUE(Check(Page(d), IDC_PRIORITY_R)->isChecked());
    Check(Page(d), IDC_PRIORITY_S)->click();
    Check(Page(d), IDC_RETENTIVITY)->click();
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(Param9(*b), 1);
  EXPECT_EQ(Param2(*b), 1);
  pView->OnEditUndo();
  b = doc.FindBlockByNumber(b->m_nId);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Param9(*b), 0);
  EXPECT_EQ(Param2(*b), 0);
}

TEST_F(MiscPage, ShiftRegisterListsTheFreeIndexesAndItsOwnAndStoresTheChosenNumber) {
  CBlockObj* first = Add(812, 100, 100);
  CBlockObj* second = Add(812, 200, 100);
  // The first block holds 0, so the second's list leaves 0 out but still has its own 1.
  Param23(*first) = 0;
  Param23(*second) = 1;
  QStringList offered;
  QString selected;
  CTestAnswers::PushDialog([&](CDialog& d) {
    QComboBox* list = Combo(Page(d), IDC_SHIFT_INDEX);
    for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
    selected = list->currentText();
    // Row and number differ here: with 0 missing, row 2 reads "3", and 3 is what must be stored.
    // The bit list has no such gap, so row 7 stores 7.
    Choose(list, 2);
    Choose(Combo(Page(d), IDC_SHIFT_BIT), 7);
    return IDOK;
  });
  DoubleClick(second);
  EXPECT_EQ(offered, (QStringList{"1", "2", "3"}));
  EXPECT_EQ(selected, "1");
  EXPECT_EQ(Param23(*second), 3);
  EXPECT_EQ(ParamArr(*second, 9), 7);
}

TEST_F(MiscPage, OlderSeriesShiftRegisterHasNoIndexListAndKeepsItsIndex) {
  doc.m_hardware.SetModel(0x5088);
  CBlockObj* b = Add(812, 100, 100);
  Param23(*b) = 2;
  CTestAnswers::PushDialog([&](CDialog& d) {
    EXPECT_FALSE(Shown(Page(d), IDC_SHIFT_INDEX));
    EXPECT_FALSE(Shown(Page(d), IDC_SHIFT_INDEX_LABEL));
    EXPECT_TRUE(Shown(Page(d), IDC_SHIFT_BIT));
    // OK rather than Cancel, so that the page stores its values: with no list shown, the index
    // must still be 2 afterwards.
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(Param23(*b), 2);
}

TEST_F(MiscPage, LiveApplyOfANewBitSetsTheShiftRegistersOutputAtOnce) {
  CBlockObj* b = Add(812, 100, 100);
  Param23(*b) = 0;
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  // 0x0004 has only bit 2 set. With the output cleared first, choosing bit 2 must turn it to 1.
  g_awShiftRegister[0] = 0x0004;
  b->m_nOutput = 0;
  DoubleClick(b);
  CAllPropertySheet* sheet = OpenSheet(b->m_nId);
  ASSERT_NE(sheet, nullptr);
  // Counted once the sheet is open, so the one added step belongs to Apply.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  Choose(Combo(sheet->m_pFamilyPage, IDC_SHIFT_BIT), 2);
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(ParamArr(*b, 9), 2);
  EXPECT_EQ(b->m_nOutput, 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
  // The register is global and would carry its bit into later tests.
  g_awShiftRegister[0] = 0;
}

TEST_F(MiscPage, ValueBoxOfAWordConversionLiesInsideItsPage) {
  CBlockObj* b = Add(832, 100, 100);
  pView->EnterSimulation();
  DoubleClick(b);
  CAllPropertySheet* sheet = OpenSheet(b->m_nId);
  ASSERT_NE(sheet, nullptr);
  auto* page = dynamic_cast<CBlockPage*>(sheet->m_pFamilyPage);
  // Checked first, as the geometry check would prove nothing about a missing box.
  ASSERT_TRUE(page->HasCurrentValueBox());
  sheettest::ExpectPageGeometry(page, "832 simulating");
}

TEST_F(MiscPage, PageKeepsItsGeometryForEveryFormInBothLanguages) {
  ExpectTypesGeometry({808, 809, 812, 831, 866}, {}, [](CWnd* page, const char* what) {
    sheettest::ExpectPageGeometry(page, what);
  });
  // This model hides the index list and its label, so 812 has a second layout to measure.
  doc.m_hardware.SetModel(0x5088);
  ExpectTypesGeometry({812}, {}, [](CWnd* page, const char* what) { sheettest::ExpectPageGeometry(page, what); });
}

}  // namespace
