// The word mask blocks' page (838-843) and the bit mask dialog: the mask as
// hexadecimal text and as 16 bits agreeing both ways, the refused keys and
// pastes, the reference, the NOT mask's bare page, the live Apply and the
// geometry.
#include "sheet_fixture.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>

#include "page_geometry.h"
#include "pages/MaskPage.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

// Works the mask page as a user would and checks both what it shows and what lands in the block.
// The modal tests queue a callback with PushDialog before DoubleClick; it runs while the dialog is
// open, and its return value closes the dialog as OK or Cancel. Texts and states needed later are
// copied into locals there, and the block's parameters are read once DoubleClick has returned. The
// simulation test queues nothing: it fetches the open sheet with OpenSheet and stores through
// Apply.
class MaskPage : public SheetTest {
 protected:
  static QCheckBox* Box(CWnd* dlg, UINT nID) {
    return qobject_cast<QCheckBox*>(dlg->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
  static CWnd* Page(CDialog& d) { return FamilyPage(d); }
  static QString Text(QLineEdit* e) { return e->text(); }
};

TEST_F(MaskPage, TypedHexIsUpperCaseRefusesOtherKeysAndOkStoresTheMaskOneUndoStep) {
  CBlockObj* b = Add(838, 100, 100);
  Param5(*b) = 0x12;
  // The 0x12 was written straight into the block, so it is recorded here as the state the single
  // undo below must bring back.
  pView->SaveUndoSnapshot();
  QString shownAtOpen, shownTyped;
  CTestAnswers::PushDialog([&](CDialog& d) {
    QLineEdit* e = Edit(Page(d), IDC_MASK_EDIT);
    shownAtOpen = e->text();
    e->setFocus();
    e->selectAll();
    // With the whole text selected, typing replaces 0012: a becomes A, G is dropped and 5 still
    // goes in, leaving A5.
    input::Type(e, "aG5");
    shownTyped = e->text();
    return IDOK;
  });
  DoubleClick(b);
  // A stored value is padded to four digits, while typed text stays as short as it was typed.
  EXPECT_EQ(shownAtOpen, "0012");
  EXPECT_EQ(shownTyped, "A5");
  EXPECT_EQ(Param5(*b), 0xA5);
  pView->OnEditUndo();
  b = doc.FindBlockByNumber(b->m_nId);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Param5(*b), 0x12);
}

TEST_F(MaskPage, APasteWithAnythingButHexDigitsIsRefusedWhole) {
  CBlockObj* b = Add(843, 100, 100);
  QString afterBad, afterGood;
  CTestAnswers::PushDialog([&](CDialog& d) {
    QLineEdit* e = Edit(Page(d), IDC_MASK_EDIT);
    e->setFocus();
    e->selectAll();
    // One of the two characters is valid, so dropping only the bad one would leave 1; the
    // unchanged 0000 proves the whole paste was refused.
    QGuiApplication::clipboard()->setText("1G");
    input::Key(e, Qt::Key_V, Qt::ControlModifier);
    afterBad = e->text();
    e->selectAll();
    QGuiApplication::clipboard()->setText("beef");
    input::Key(e, Qt::Key_V, Qt::ControlModifier);
    afterGood = e->text();
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(afterBad, "0000");
  EXPECT_EQ(afterGood, "BEEF");
  EXPECT_EQ(Param5(*b), 0xBEEF);
}

TEST_F(MaskPage, BitMaskDialogAndTheHexFieldAgreeBothWays) {
  CBlockObj* b = Add(839, 100, 100);
  std::vector<int> ticked;
  CTestAnswers::PushDialog([&](CDialog& d) {
    // 8001 sets the lowest and the highest bit, so a reversed or shifted bit order in the dialog
    // would show in the ticked list or in the result.
    TypeInto(Edit(Page(d), IDC_MASK_EDIT), "8001");
    // The inner answer has to be queued before the Setting click, because that click returns only
    // after the bit dialog has closed.
    CTestAnswers::PushDialog([&](CDialog& bits) {
      for (int n = 0; n < 16; ++n)
        if (Box(&bits, IDC_BIT_FIRST + n)->isChecked()) ticked.push_back(n);
      // Unticking 0 and 15 and ticking 4 turns 0x8001 into 0x0010.
      for (int n : {0, 15}) Box(&bits, IDC_BIT_FIRST + n)->click();
      Box(&bits, IDC_BIT_FIRST + 4)->click();
      return IDOK;
    });
    Button(Page(d), IDC_MASK_SETTING)->click();
    EXPECT_EQ(Edit(Page(d), IDC_MASK_EDIT)->text(), "0010");
    // Cancel keeps the field.
    CTestAnswers::PushDialog([&](CDialog& bits) {
      // Had Cancel been taken as OK, bit 9 would have made the field 0210.
      Box(&bits, IDC_BIT_FIRST + 9)->click();
      return IDCANCEL;
    });
    Button(Page(d), IDC_MASK_SETTING)->click();
    EXPECT_EQ(Edit(Page(d), IDC_MASK_EDIT)->text(), "0010");
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(ticked, (std::vector<int>{0, 15}));
  EXPECT_EQ(Param5(*b), 0x0010);
}

TEST_F(MaskPage, ReferencedMaskStoresZeroAndTheBlockSwitchingBackForgetsIt) {
  CBlockObj* counter = Add(800, 300, 300);
  CBlockObj* b = Add(841, 100, 100);
  Param5(*b) = 0xFF;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    // No block is picked from the list: the counter is the only other block in the program, so the
    // reference falls on it.
    Button(page, IDC_MASK_REFERENCE)->click();
    for (UINT nID : {IDC_MASK_EDIT, IDC_MASK_SETTING, IDC_MASK_HEX_LABEL}) EXPECT_FALSE(Shown(page, nID)) << nID;
    EXPECT_TRUE(Shown(page, IDC_MASK_BLOCK));
    return IDOK;
  });
  DoubleClick(b);
  // The constant 0xFF is not kept beside the reference; Param8 is the flag that tells the two
  // apart.
  EXPECT_EQ(Param5(*b), 0);
  EXPECT_EQ(Param8(*b), 1);
  EXPECT_EQ(b->m_pRefBlock[0], counter);
  CTestAnswers::PushDialog([&](CDialog& d) {
    // The page reopens in its referenced state, so the same click now leads back to the constant.
    Button(Page(d), IDC_MASK_REFERENCE)->click();
    EXPECT_TRUE(Shown(Page(d), IDC_MASK_EDIT));
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(Param8(*b), 0);
  EXPECT_EQ(b->m_pRefBlock[0], nullptr);
}

TEST_F(MaskPage, ReferenceIsOffWithoutAnotherBlockAndTheNotMaskShowsNameAndProtectionOnly) {
  CBlockObj* b = Add(838, 100, 100);
  // Starts as true so that the test fails if the callback never runs.
  bool bReferenceEnabled = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bReferenceEnabled = Button(Page(d), IDC_MASK_REFERENCE)->isEnabled();
    return IDCANCEL;
  });
  DoubleClick(b);
  EXPECT_FALSE(bReferenceEnabled);

  CBlockObj* n = Add(840, 200, 100);
  // The NOT mask has no control for this value, so OK must leave it alone; the protection click
  // below proves that OK did store something.
  Param5(*n) = 0x1234;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    for (UINT nID : {IDC_MASK_GROUP, IDC_MASK_EDIT, IDC_MASK_SETTING, IDC_MASK_HEX_LABEL, IDC_MASK_REFERENCE})
      EXPECT_FALSE(Shown(page, nID)) << nID;
    EXPECT_TRUE(Shown(page, IDC_BLOCK_NAME));
    EXPECT_TRUE(Shown(page, IDC_MASK_PROTECTION));
    Box(page, IDC_MASK_PROTECTION)->click();
    return IDOK;
  });
  DoubleClick(n);
  EXPECT_EQ(Param3(*n), 1);
  EXPECT_EQ(Param5(*n), 0x1234) << "the NOT mask keeps its stored value";
}

TEST_F(MaskPage, LiveApplyChangesTheRunningMaskOneUndoStep) {
  CBlockObj* b = Add(838, 100, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(b);
  CAllPropertySheet* sheet = OpenSheet(b->m_nId);
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(dynamic_cast<CBlockPage*>(sheet->m_pFamilyPage)->HasCurrentValueBox());
  // Counted after the sheet is open, so that only the step made by Apply is measured.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  TypeInto(Edit(sheet->m_pFamilyPage, IDC_MASK_EDIT), "F0F0");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param5(*b), 0xF0F0);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(MaskPage, PageAndBitMaskDialogKeepTheirGeometryInBothLanguages) {
  // Gives the mask a block to refer to; without one the Reference button is disabled and the
  // referenced layout could not be reached.
  Add(800, 300, 300);
  CBlockObj* b = Add(838, 100, 100);
  CBlockObj* n = Add(840, 200, 100);
  InBothLanguages([&](const std::string& lang) {
    CTestAnswers::PushDialog([&](CDialog& d) {
      sheettest::ExpectPageGeometry(Page(d), ("838" + lang).c_str());
      CTestAnswers::PushDialog([&](CDialog& bits) {
        sheettest::ExpectPageGeometry(&bits, ("334" + lang).c_str());
        return IDCANCEL;
      });
      Button(Page(d), IDC_MASK_SETTING)->click();
      // Has to follow the bit dialog's check, since switching to the reference hides the Setting
      // button.
      Button(Page(d), IDC_MASK_REFERENCE)->click();
      sheettest::ExpectPageGeometry(Page(d), ("838 referenced" + lang).c_str());
      // Cancel leaves the block unreferenced, so the second language starts from the same layout.
      return IDCANCEL;
    });
    DoubleClick(b);
    CTestAnswers::PushDialog([&](CDialog& d) {
      sheettest::ExpectPageGeometry(Page(d), ("840" + lang).c_str());
      return IDCANCEL;
    });
    DoubleClick(n);
  });
}

}  // namespace
