// The user-defined serial communication page (855): the frame characters
// typed in hexadecimal with their check boxes, the areas' address clamps,
// the counts and cycle refused outside their ranges, the block, the program
// image, Undo, the live Apply and the geometry.
#include "sheet_fixture.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>

#include "page_controls.h"
#include "page_geometry.h"
#include "page_image.h"
#include "pages/UdcPage.h"

using namespace blockfields;
using sheettest::Enabled;
using sheettest::SheetTest;
using sheettest::Text;

namespace {

// Types into the serial communication page and checks how its text becomes block fields:
// hexadecimal characters, addresses held to their area, counts and a cycle that OK may refuse.
// Modal tests queue a callback, double-click the block and compare once the sheet has closed; the
// live test works the open sheet of a running block and presses Apply. Both counts are set to 1
// before most openings, because OK refuses a count of 0.
class UdcPage : public SheetTest {
 protected:
  // The cast gives null when the control with that id is not a check box, so the helper suits
  // check box ids alone.
  static QCheckBox* Box(CWnd* page, UINT nID) {
    return qobject_cast<QCheckBox*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
};

TEST_F(UdcPage, CharactersInHexAndTheFramesAreStoredInBlockAndImageOneUndoStep) {
  CBlockObj* b = Add(855, 100, 100);
  // Both counts start inside their range; the 1 set here is also what the undo must bring back.
  ParamArr(*b, 8) = 1;
  ParamArr(*b, 7) = 1;
  pView->SaveUndoSnapshot();
  const int nId = b->m_nId;
  bool bEditBefore = true, bEditAfter = false;
  QString typed, afterBadPaste, threeTyped;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    bEditBefore = Enabled(page, IDC_UDC_TX_START_CHAR);
    Box(page, IDC_UDC_TX_START)->click();
    bEditAfter = Enabled(page, IDC_UDC_TX_START_CHAR);
    // The G is not taken and the small d is shown as a capital, which leaves "0D".
    TypeInto(Edit(page, IDC_UDC_TX_START_CHAR), "0dG");
    typed = Text(page, IDC_UDC_TX_START_CHAR);
    QLineEdit* e = Edit(page, IDC_UDC_TX_START_CHAR);
    // With the whole text selected, an accepted paste would replace it, so an unchanged "0D" shows
    // that "1G" was refused as a whole and not cut down to "1".
    e->selectAll();
    QGuiApplication::clipboard()->setText("1G");
    input::Key(e, Qt::Key_V, Qt::ControlModifier);
    afterBadPaste = Text(page, IDC_UDC_TX_START_CHAR);
    Box(page, IDC_UDC_RX_END)->click();
    TypeInto(Edit(page, IDC_UDC_RX_END_CHAR), "fea");
    threeTyped = Text(page, IDC_UDC_RX_END_CHAR);
    // A single digit is enough: "a" is stored as 10.
    TypeInto(Edit(page, IDC_UDC_RX_END_CHAR), "a");
    Choose(Combo(page, IDC_UDC_PORT), 1);
    TypeInto(Edit(page, IDC_UDC_CYCLE), "20");
    Choose(Combo(page, IDC_UDC_TX_AREA), 2);
    TypeInto(Edit(page, IDC_UDC_TX_ADDRESS), "12");
    TypeInto(Edit(page, IDC_UDC_TX_COUNT), "4");
    TypeInto(Edit(page, IDC_UDC_RX_ADDRESS), "300");
    TypeInto(Edit(page, IDC_UDC_RX_COUNT), "127");
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_FALSE(bEditBefore);
  EXPECT_TRUE(bEditAfter);
  EXPECT_EQ(typed, "0D");
  EXPECT_EQ(afterBadPaste, "0D") << "a paste with a character outside 0-9/A-F is refused";
  EXPECT_EQ(threeTyped, "FE") << "two hexadecimal digits at most, a small letter as any other";
  EXPECT_EQ(Param19(*b), 1);
  // The hexadecimal text is stored as a number: 0D is 13.
  EXPECT_EQ(Param5(*b), 13);
  EXPECT_EQ(Param16(*b), 1);
  EXPECT_EQ(ParamArr(*b, 0), 10);
  EXPECT_EQ(Param1(*b), 0);
  EXPECT_EQ(ParamArr(*b, 2), 1);
  EXPECT_EQ(Param6(*b), 20);
  EXPECT_EQ(ParamArr(*b, 6), 2);
  EXPECT_EQ(Param18(*b), 12);
  EXPECT_EQ(ParamArr(*b, 8), 4);
  // 300 is below the receive area's last address, 511, so it is stored as typed.
  EXPECT_EQ(Param17(*b), 300);
  // 127 is the largest count accepted; the range test has 128 refused.
  EXPECT_EQ(ParamArr(*b, 7), 127);

  // The checks above see the block alone; the trip through the program image shows that the fields
  // survive being written out and read back.
  CFenraDoc rebuilt;
  CBlockObj* decoded = sheettest::ThroughImage(doc, rebuilt, nId);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(Param5(*decoded), 13);
  EXPECT_EQ(ParamArr(*decoded, 0), 10);
  EXPECT_EQ(ParamArr(*decoded, 6), 2);
  EXPECT_EQ(Param18(*decoded), 12);
  EXPECT_EQ(ParamArr(*decoded, 8), 4);
  EXPECT_EQ(ParamArr(*decoded, 7), 127);

  pView->OnEditUndo();
  b = doc.FindBlockByNumber(nId);
  ASSERT_NE(b, nullptr);
  // One undo takes back the whole visit to the sheet, the characters, their check boxes and the
  // counts alike.
  EXPECT_EQ(Param5(*b), 0);
  EXPECT_EQ(Param19(*b), 0);
  EXPECT_EQ(ParamArr(*b, 8), 1);
}

// The transmit address follows its area; clearing a character disables its
// edit and keeps the character.
TEST_F(UdcPage, AddressesHeldToTheirAreasAndAClearedCharacterStays) {
  CBlockObj* b = Add(855, 100, 100);
  // The character's check box starts ticked, so the single click further down clears it.
  Param19(*b) = 1;
  Param5(*b) = 0x3A;
  ParamArr(*b, 8) = 1;
  ParamArr(*b, 7) = 1;
  QString shownChar, afterAq, afterAm, rxHeld;
  bool bEditAfterClear = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    shownChar = Text(page, IDC_UDC_TX_START_CHAR);
    Choose(Combo(page, IDC_UDC_TX_AREA), 1);
    // Area 1 ends at 31, so 40 is held to 31.
    TypeInto(Edit(page, IDC_UDC_TX_ADDRESS), "40");
    afterAq = Text(page, IDC_UDC_TX_ADDRESS);
    // The address was already cut to 31, and going back to area 0 does not bring back the 40.
    Choose(Combo(page, IDC_UDC_TX_AREA), 0);
    afterAm = Text(page, IDC_UDC_TX_ADDRESS);
    TypeInto(Edit(page, IDC_UDC_RX_ADDRESS), "600");
    rxHeld = Text(page, IDC_UDC_RX_ADDRESS);
    Box(page, IDC_UDC_TX_START)->click();
    bEditAfterClear = Enabled(page, IDC_UDC_TX_START_CHAR);
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(shownChar, "3A");
  EXPECT_EQ(afterAq, "31");
  EXPECT_EQ(afterAm, "31");
  EXPECT_EQ(rxHeld, "511");
  EXPECT_FALSE(bEditAfterClear);
  EXPECT_EQ(Param19(*b), 0);
  // Clearing the box turns off its flag alone; 0x3A stays in the block for when it is ticked
  // again.
  EXPECT_EQ(Param5(*b), 0x3A);
  EXPECT_EQ(Param18(*b), 31);
}

// A cycle of 10000 or a count of 0 or 128 keeps the page open with the
// framework's message, and the block unchanged.
TEST_F(UdcPage, CycleAndCountsOutsideTheirRangesAreRefused) {
  struct Case {
    UINT nID;
    const char* text;
  } cases[] = {{IDC_UDC_CYCLE, "10000"}, {IDC_UDC_TX_COUNT, "0"}, {IDC_UDC_RX_COUNT, "128"}};
  for (const Case& c : cases) {
    CBlockObj* b = Add(855, 100, 100);
    ParamArr(*b, 8) = 1;
    ParamArr(*b, 7) = 1;
    // Empties the record of shown dialogs, so the count of message boxes below belongs to this
    // case.
    CTestAnswers::Reset();
    bool bStillOpen = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      TypeInto(Edit(FamilyPage(d), c.nID), c.text);
      // The answer must be waiting before OK is sent, because the message box comes up while OK is
      // being handled.
      CTestAnswers::PushMessageBox(IDOK);
      // OK is sent from inside the callback instead of being returned, so the test can look at the
      // sheet after the refusal.
      d.SendMessage(WM_COMMAND, IDOK, 0);
      bStillOpen = d.GetSafeHwnd() != nullptr;
      // Closes the sheet that the refused OK left open; the block must then hold its old values, 1
      // in each field.
      return IDCANCEL;
    });
    DoubleClick(b);
    EXPECT_TRUE(bStillOpen) << c.text;
    EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u) << c.text;
    EXPECT_EQ(Param6(*b), 1) << c.text;
    EXPECT_EQ(ParamArr(*b, 8), 1) << c.text;
    EXPECT_EQ(ParamArr(*b, 7), 1) << c.text;
    // Once out of the document the block is deleted by the test, and the next case starts with a
    // new one at the same place.
    doc.RemoveBlock(b);
    delete b;
  }
}

TEST_F(UdcPage, LiveApplyChangesTheRunningBlockOneUndoStep) {
  CBlockObj* b = Add(855, 100, 100);
  ParamArr(*b, 8) = 1;
  ParamArr(*b, 7) = 1;
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(b);
  CAllPropertySheet* sheet = OpenSheet(b->m_nId);
  ASSERT_NE(sheet, nullptr);
  // Counted with the sheet already open, so the difference at the end is Apply's own.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  CWnd* page = sheet->m_pFamilyPage;
  // Ticking the box comes first, as it enables the character's edit.
  Box(page, IDC_UDC_RX_START)->click();
  TypeInto(Edit(page, IDC_UDC_RX_START_CHAR), "7E");
  TypeInto(Edit(page, IDC_UDC_RX_COUNT), "8");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(ParamArr(*b, 4), 1);
  EXPECT_EQ(Param4(*b), 0x7E);
  EXPECT_EQ(ParamArr(*b, 7), 8);
  // The flag, the character and the count go in with one Apply and make one undo step.
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(UdcPage, PageKeepsItsGeometryInBothLanguages) {
  CBlockObj* b = Add(855, 100, 100);
  InBothLanguages([&](const std::string& lang) {
    CTestAnswers::PushDialog([&](CDialog& d) {
      sheettest::ExpectPageGeometry(FamilyPage(d), ("855" + lang).c_str());
      // Ticking the four boxes enables their character edits, and the page is measured again in
      // that state. Cancel drops the ticks, so in the second language the same clicks tick them
      // again instead of clearing them.
      for (UINT nID : {IDC_UDC_TX_START, IDC_UDC_TX_END, IDC_UDC_RX_START, IDC_UDC_RX_END})
        Box(FamilyPage(d), nID)->click();
      sheettest::ExpectPageGeometry(FamilyPage(d), ("855 characters" + lang).c_str());
      return IDCANCEL;
    });
    DoubleClick(b);
  });
}

}  // namespace
