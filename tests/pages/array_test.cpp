// The page of the data statistics, stepping motor, pulse train and CRC16
// blocks: the rows each type shows, the held values, the rpm and frequency
// texts, the two references and the constants they leave at OK and Apply,
// and the geometry.
#include "sheet_fixture.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <string>

#include "page_controls.h"

#include "page_geometry.h"
#include "pages/ArrayPage.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

// Checks one property page as a user meets it, for several block types, through the whole sheet. A
// test adds a block and queues a lambda with PushDialog; DoubleClick then opens the modal sheet,
// which runs the lambda and closes with the button it returns. That order matters, because the
// lambda has to be waiting before the sheet opens. Stored results are read from the block's
// parameters once DoubleClick is back. The Apply test works differently: in simulation the sheet
// stays open, so the test finds it with OpenSheet and clicks its controls directly.
class ArrayPage : public SheetTest {
 protected:
  static CWnd* Page(CDialog& d) { return FamilyPage(d); }
};

TEST_F(ArrayPage, DataArraySetsItsRowsHoldsItsValuesAndOkStoresThemOneUndoStep) {
  CBlockObj* b = Add(844, 100, 100);
  pView->SaveUndoSnapshot();
  QString addressInAm, addressInAq, count;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    EXPECT_FALSE(Shown(page, IDC_ARR_STEPS));
    Choose(Combo(page, IDC_ARR_MODE), 2);
    // The first area holds 600 at 511. Switching the area below then lowers the same text to 31
    // without any new typing, so the limit is applied again on an area change.
    TypeInto(Edit(page, IDC_ARR_ADDRESS), "600");
    addressInAm = Edit(page, IDC_ARR_ADDRESS)->text();
    Choose(Combo(page, IDC_ARR_AREA), 1);
    addressInAq = Edit(page, IDC_ARR_ADDRESS)->text();
    TypeInto(Edit(page, IDC_ARR_COUNT), "40");
    count = Edit(page, IDC_ARR_COUNT)->text();
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(addressInAm, "511");
  EXPECT_EQ(addressInAq, "31");
  EXPECT_EQ(count, "32");
  EXPECT_EQ(Param5(*b), 2);
  EXPECT_EQ(Param4(*b), 1);
  EXPECT_EQ(ParamArr(*b, 0), 31);
  EXPECT_EQ(ParamArr(*b, 1), 32);
  // The count goes from 32 back to the 1 of a newly added block with a single undo, so OK made one
  // step of all the changed fields.
  pView->OnEditUndo();
  b = doc.FindBlockByNumber(b->m_nId);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ParamArr(*b, 1), 1);
}

TEST_F(ArrayPage, MotorAndPulseTrainShowTheirSpeedTextsWhileTheCountIsAConstant) {
  CBlockObj* motor = Add(849, 100, 100);
  CBlockObj* pulse = Add(852, 200, 100);
  // Gives the reference buttons a further block to point at.
  Add(800, 300, 300);
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    EXPECT_EQ(Text(page, IDC_ARR_COUNT_LABEL), "Speed");
    EXPECT_EQ(Text(page, IDC_ARR_ADDRESS_LABEL), "Pin");
    EXPECT_FALSE(Shown(page, IDC_ARR_ADDRESS));
    EXPECT_FALSE(Shown(page, IDC_ARR_REFERENCE1));
    EXPECT_EQ(Text(page, IDC_ARR_STEP_TIME), "(0.005ms/step)");
    Choose(Combo(page, IDC_ARR_MODE), 1);
    EXPECT_EQ(Text(page, IDC_ARR_STEP_TIME), "(0.01ms/step)");
    TypeInto(Edit(page, IDC_ARR_COUNT), "300");
    // 300 units of 0.01 ms are 3 ms a step; 100 rpm is 600 ms a turn, which matches 200 steps a
    // turn.
    EXPECT_EQ(Text(page, IDC_ARR_SPEED_TEXT), "(100.000000 rpm)");
    // Zero has a text of its own, as a speed worked out from a step time of 0 would divide by
    // zero.
    TypeInto(Edit(page, IDC_ARR_COUNT), "0");
    EXPECT_EQ(Text(page, IDC_ARR_SPEED_TEXT), "(0 rpm)");
    Button(page, IDC_ARR_REFERENCE2)->click();
    EXPECT_FALSE(Shown(page, IDC_ARR_SPEED_TEXT));
    EXPECT_FALSE(Shown(page, IDC_ARR_STEP_TIME));
    EXPECT_TRUE(Shown(page, IDC_ARR_BLOCK2));
    return IDOK;
  });
  DoubleClick(motor);
  EXPECT_EQ(Param12(*motor), 1);
  // The edit last held 0, so the 100 comes from OK and is not a left-over of the typing.
  EXPECT_EQ(ParamArr(*motor, 1), 100) << "a referenced speed stores 100 at OK";

  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    EXPECT_FALSE(Shown(page, IDC_ARR_MODE));
    EXPECT_EQ(Text(page, IDC_ARR_STEPS_LABEL), "Number");
    TypeInto(Edit(page, IDC_ARR_COUNT), "50");
    EXPECT_EQ(Text(page, IDC_ARR_SPEED_TEXT), "(2000.000000 Hz) [0.02ms/pulse]");
    TypeInto(Edit(page, IDC_ARR_STEPS), "7");
    // Reference 1 replaces the number field only. The count stays a constant, which is why the 50
    // typed above is still stored at OK.
    Button(page, IDC_ARR_REFERENCE1)->click();
    EXPECT_FALSE(Shown(page, IDC_ARR_STEPS));
    EXPECT_TRUE(Shown(page, IDC_ARR_BLOCK1));
    return IDOK;
  });
  DoubleClick(pulse);
  EXPECT_EQ(ParamArr(*pulse, 1), 50);
  EXPECT_EQ(Param8(*pulse), 1);
  EXPECT_NE(pulse->m_pRefBlock[0], nullptr);
}

TEST_F(ArrayPage, ReferencedCountOfADataArrayStoresOneAtOk) {
  CBlockObj* counter = Add(800, 300, 300);
  CBlockObj* b = Add(844, 100, 100);
  // A new block already holds 1 here, so 9 is set first to prove that OK writes the 1.
  ParamArr(*b, 1) = 9;
  CTestAnswers::PushDialog([&](CDialog& d) {
    // The references are taken in reverse order to show that they are independent: the second sets
    // Param12 and slot 1, the first Param8 and slot 0.
    Button(Page(d), IDC_ARR_REFERENCE2)->click();
    Button(Page(d), IDC_ARR_REFERENCE1)->click();
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(ParamArr(*b, 1), 1);
  EXPECT_EQ(Param12(*b), 1);
  EXPECT_EQ(b->m_pRefBlock[1], counter);
  EXPECT_EQ(Param8(*b), 1);
  EXPECT_EQ(b->m_pRefBlock[0], counter);
  EXPECT_EQ(Param5(*b), 0);
}

TEST_F(ArrayPage, CrcShowsItsSingleTypeAreaAndCountWithoutReferences) {
  // With this block present, the hidden reference buttons below are due to the type and not to a
  // lack of blocks to refer to.
  Add(800, 300, 300);
  CBlockObj* b = Add(856, 100, 100);
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    EXPECT_EQ(Text(page, IDC_ARR_MODE_LABEL), "Type");
    EXPECT_EQ(Combo(page, IDC_ARR_MODE)->count(), 1);
    EXPECT_EQ(Combo(page, IDC_ARR_MODE)->itemText(0), "CRC16");
    EXPECT_EQ(Combo(page, IDC_ARR_AREA)->count(), 1);
    EXPECT_FALSE(Shown(page, IDC_ARR_REFERENCE1));
    EXPECT_FALSE(Shown(page, IDC_ARR_REFERENCE2));
    // This type holds the count at 128, where type 844 stops at 32.
    TypeInto(Edit(page, IDC_ARR_COUNT), "200");
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(ParamArr(*b, 1), 128);
}

TEST_F(ArrayPage, LiveApplyOfAReferencedMotorSpeedStores250OneUndoStep) {
  Add(800, 300, 300);
  CBlockObj* b = Add(850, 100, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(b);
  CAllPropertySheet* sheet = OpenSheet(b->m_nId);
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(dynamic_cast<CBlockPage*>(sheet->m_pFamilyPage)->HasCurrentValueBox());
  // Read after the sheet is open, so that the difference checked at the end is the step of the
  // Apply alone.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  Button(sheet->m_pFamilyPage, IDC_ARR_REFERENCE2)->click();
  TypeInto(Edit(sheet->m_pFamilyPage, IDC_ARR_STEPS), "1234");
  Button(sheet, ID_APPLY_NOW)->click();
  // The constant left for a referenced speed depends on the type: 250 for this 850, 100 for the
  // 849 above.
  EXPECT_EQ(ParamArr(*b, 1), 250);
  EXPECT_EQ(ParamArr(*b, 6), 1234);
  EXPECT_EQ(Param12(*b), 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

// A text pasted over the whole of a digits-only edit: a number too long for
// an int is held at the edit's maximum (not wrapped to its minimum); a sign
// or a letter is refused and the edit keeps what it had.
TEST_F(ArrayPage, PastedLongNegativeAndNonNumericTextsAreHeldOrRefused) {
  // 2147483648 is one more than the largest int and 4294967296 is 2 to the power 32, which would
  // wrap to 0. An expected 7 marks a refused paste.
  struct Case {
    int type;
    UINT edit;
    const char* paste;
    const char* shown;
    int stored;  // count (ParamArr 1) or steps (ParamArr 6)
  } cases[] = {
      {844, IDC_ARR_COUNT, "2147483648", "32", 32},
      {844, IDC_ARR_COUNT, "99999999999999999999", "32", 32},
      {844, IDC_ARR_COUNT, "-5", "7", 7},
      {844, IDC_ARR_COUNT, "12ab", "7", 7},
      {856, IDC_ARR_COUNT, "4294967296", "128", 128},
      {850, IDC_ARR_STEPS, "2147483648", "99999999", 99999999},
      {850, IDC_ARR_STEPS, "99999999999999999999", "99999999", 99999999},
      {850, IDC_ARR_STEPS, "-1", "7", 7},
      {850, IDC_ARR_STEPS, "x", "7", 7},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.type) + " " + c.paste;
    // The index comes from the element's address, so c must stay a reference into cases. It
    // spreads the blocks over a grid of four columns: n = 5 lands at (220, 220).
    const int n = static_cast<int>(&c - cases);
    CBlockObj* b = Add(c.type, 100 + 120 * (n % 4), 100 + 120 * (n / 4));
    QString shown;
    CTestAnswers::PushDialog([&](CDialog& d) {
      QLineEdit* e = Edit(Page(d), c.edit);
      // The 7 is what a refused paste must leave. It is selected whole, so an accepted paste
      // replaces it and is not appended to it.
      sheettest::TypeFocused(e, "7");
      e->selectAll();
      QGuiApplication::clipboard()->setText(c.paste);
      input::Key(e, Qt::Key_V, Qt::ControlModifier);
      shown = e->text();
      return IDOK;
    });
    DoubleClick(b);
    EXPECT_EQ(shown, c.shown) << what;
    EXPECT_EQ(ParamArr(*b, c.edit == IDC_ARR_COUNT ? 1 : 6), c.stored) << what;
  }
}

TEST_F(ArrayPage, PageKeepsItsGeometryForEveryTypeInBothLanguages) {
  Add(800, 300, 300);
  ExpectTypesGeometry({844, 845, 849, 850, 851, 852, 856}, {IDC_ARR_REFERENCE1, IDC_ARR_REFERENCE2},
                      [](CWnd* page, const char* what) { sheettest::ExpectPageGeometry(page, what); });
}

}  // namespace
