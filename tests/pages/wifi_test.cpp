// The WiFi blocks' page (824-827): the combos of each mode and type, the
// positions reset by a new mode, the numbers that follow the block type,
// OK and Undo, the live Apply and the geometry in both languages.
#include "sheet_fixture.h"

#include <QtWidgets/QRadioButton>

#include "blocks/BlockComm.h"
#include "page_geometry.h"
#include "pages/WifiPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"
#include "support/table/Rows.h"

using sheettest::SheetTest;

namespace {

// Works the page's radio buttons and combos and compares what they show, written as short strings,
// with the positions stored in m_nWifi. A handler queued with PushDialog runs while the double
// click holds the sheet open, and its return value decides whether the page is stored. The live
// test queues none and presses Apply on the open sheet instead. The order of choices matters: a
// click on another mode resets the combos, and a new block type refills the numbers, so mode comes
// first, then type, then number.
class WifiPage : public SheetTest {
 protected:
  // A sheet of another class makes the reference cast throw, while a family page of another class
  // gives null.
  static CWIFI* Page(CDialog& d) { return dynamic_cast<CWIFI*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage); }
  static QRadioButton* Radio(CWnd* page, UINT nID) {
    return qobject_cast<QRadioButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
  static bool Shown(CWnd* page, UINT nID) {
    // Visibility is asked relative to the page, so a control counts as shown by its own state even
    // when the page itself is not on screen.
    return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->isVisibleTo(page->GetWidget());
  }
  // What a combo shows: hidden, or its entries' ends and the selected one.
  static QString Show(CWnd* page, UINT nID) {
    // Hidden is tested before the contents, since a hidden combo may still hold entries; the empty
    // test then keeps count() - 1 from becoming -1. Seven IDs with the first selected read "1..7
    // @1".
    if (!Shown(page, nID)) return "-";
    QComboBox* c = Combo(page, static_cast<int>(nID));
    if (c->count() == 0) return "empty";
    return c->itemText(0) + ".." + c->itemText(c->count() - 1) + " @" + c->currentText();
  }
  static QString Text(CWnd* page, UINT nID) {
    return QString::fromStdU16String(page->GetDlgItem(static_cast<int>(nID))->GetWindowText().GetString());
  }
  static CBlockWIFI& Wifi(CBlockObj* b) { return *dynamic_cast<CBlockWIFI*>(b); }
};

// A digital read block: Station with WiFi ID 1, "Input" and I0 at first;
// "Output" refills the numbers; VM forgets the positions; back to Station
// shows the first entries; OK stores the positions and Undo takes them back.
TEST_F(WifiPage, ModesAndBlockTypeDriveTheCombosAndOkStoresThePositions) {
  CBlockObj* b = Add(824, 100, 100);
  ASSERT_NE(b, nullptr);
  pView->SaveUndoSnapshot();
  QString station, output, vm, back, diagnostic, diagnosticLabel;
  bool bDiagnosticRadio = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWIFI* p = Page(d);
    bDiagnosticRadio = Shown(p, IDC_WIFI_DIAGNOSTIC);
    station = Show(p, IDC_WIFI_ID) + " | " + Show(p, IDC_WIFI_KIND) + " | " + Show(p, IDC_WIFI_NUMBER);
    // Choose takes a position, not a value: position 3 of the list 1..7 is WiFi ID 4.
    Choose(Combo(p, IDC_WIFI_ID), 3);
    Choose(Combo(p, IDC_WIFI_KIND), 1);
    output = Show(p, IDC_WIFI_NUMBER);
    Choose(Combo(p, IDC_WIFI_NUMBER), 5);
    // The positions 3, 1 and 5 chosen so far must be gone after this click: VM shows its first
    // entries, with IDs that start at 0 and no type combo.
    Radio(p, IDC_WIFI_VM)->click();
    vm = Show(p, IDC_WIFI_ID) + " | " + Show(p, IDC_WIFI_KIND) + " | " + Show(p, IDC_WIFI_NUMBER);
    Radio(p, IDC_WIFI_DIAGNOSTIC)->click();
    // In the diagnostic mode the type combo carries the status list and the other two combos are
    // hidden, which is why its label is read as well.
    diagnostic = Show(p, IDC_WIFI_ID) + " | " + Show(p, IDC_WIFI_KIND) + " | " + Show(p, IDC_WIFI_NUMBER);
    diagnosticLabel = Text(p, IDC_WIFI_KIND_LABEL);
    Radio(p, IDC_WIFI_STATION)->click();
    back = Show(p, IDC_WIFI_ID) + " | " + Show(p, IDC_WIFI_KIND) + " | " + Show(p, IDC_WIFI_NUMBER);
    Choose(Combo(p, IDC_WIFI_ID), 6);
    // The type is chosen before the number because it refills the number list; position 15 then
    // means Q15, not I15.
    Choose(Combo(p, IDC_WIFI_KIND), 1);
    Choose(Combo(p, IDC_WIFI_NUMBER), 15);
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_TRUE(bDiagnosticRadio);
  EXPECT_EQ(station, "1..7 @1 | Input..Output @Input | I0..I31 @I0");
  EXPECT_EQ(output, "Q0..Q15 @Q0");
  EXPECT_EQ(vm, "0..7 @0 | - | VM0..VM31 @VM0");
  EXPECT_EQ(diagnostic, "- | WiFi ID1 communication status..WiFi ID7 communication status @WiFi ID1 communication status | -");
  EXPECT_EQ(diagnosticLabel, "Diagnostic Type");
  EXPECT_EQ(back, "1..7 @1 | Input..Output @Input | I0..I31 @I0");
  // The four fields are the mode and the positions in the ID, type and number combos. Station is
  // mode 0, ID 7 is position 6, Output is 1 and Q15 is 15.
  const int expected[4] = {0, 6, 1, 15};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Wifi(b).m_nWifi[i], expected[i]) << i;

  // Reopened, the page shows the stored positions.
  QString reopened;
  // This handler only reads and cancels, so the stored positions are still in place for the undo
  // below.
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWIFI* p = Page(d);
    reopened = Show(p, IDC_WIFI_ID) + " | " + Show(p, IDC_WIFI_KIND) + " | " + Show(p, IDC_WIFI_NUMBER);
    return IDCANCEL;
  });
  DoubleClick(b);
  EXPECT_EQ(reopened, "1..7 @7 | Input..Output @Output | Q0..Q15 @Q15");
  pView->OnEditUndo();
  b = doc.FindBlockByNumber(b->m_nId);
  // The snapshot was taken before the first opening, when the block still held position 0 in these
  // fields.
  EXPECT_EQ(Wifi(b).m_nWifi[1], 0);
  EXPECT_EQ(Wifi(b).m_nWifi[3], 0);
}

// The other types' texts and combos, and the positions a VM write block
// keeps with its hidden combos.
TEST_F(WifiPage, WriteAndAnalogBlocksShowTheirOwnTexts) {
  // The expected texts of one block type. The station and vm strings join ID, type and number as
  // Show gives them, so a combo with a single entry names it twice, as in "Output..Output". In VM
  // mode the write types 825 and 827 hide the ID combo, while 826 keeps it.
  struct Case {
    int nType;
    const char* group;
    const char* vmRadio;
    bool bDiagnostic;
    const char* station;
    const char* vm;
  } cases[] = {
      {825, "Write value to", "VM", false, "1..7 @1 | Output..Output @Output | Q0..Q15 @Q0", "- | - | VM0..VM31 @VM0"},
      {826, "Read value from", "VAM", false, "1..7 @1 | Analon Input..Analog Output @Analon Input | AI0..AI7 @AI0",
       "0..7 @0 | - | VAM0..VAM31 @VAM0"},
      {827, "Write value to", "VAM", false, "1..7 @1 | Analog Output..Analog Output @Analog Output | AQ0..AQ3 @AQ0",
       "- | - | VAM0..VAM31 @VAM0"},
  };
  int y = 100;
  ForEachRow(cases, [&](const Case& c) {
    // y grows before it is used, so the blocks are added at 180, 260 and 340.
    CBlockObj* b = Add(c.nType, 100, y += 80);
    ASSERT_NE(b, nullptr);
    QString group, radio, station, vm;
    // Starts at true although no row expects the radio button, so a handler that never ran would
    // fail the check.
    bool bDiagnostic = true;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWIFI* p = Page(d);
      group = Text(p, IDC_WIFI_GROUP);
      radio = Text(p, IDC_WIFI_VM);
      bDiagnostic = Shown(p, IDC_WIFI_DIAGNOSTIC);
      station = Show(p, IDC_WIFI_ID) + " | " + Show(p, IDC_WIFI_KIND) + " | " + Show(p, IDC_WIFI_NUMBER);
      Radio(p, IDC_WIFI_VM)->click();
      vm = Show(p, IDC_WIFI_ID) + " | " + Show(p, IDC_WIFI_KIND) + " | " + Show(p, IDC_WIFI_NUMBER);
      Choose(Combo(p, IDC_WIFI_NUMBER), 9);
      return IDOK;
    });
    DoubleClick(b);
    EXPECT_EQ(group, c.group) << c.nType;
    EXPECT_EQ(radio, c.vmRadio) << c.nType;
    EXPECT_EQ(bDiagnostic, c.bDiagnostic) << c.nType;
    EXPECT_EQ(station, c.station) << c.nType;
    EXPECT_EQ(vm, c.vm) << c.nType;
    // VM is mode 1 and the chosen number is position 9. ID and type must come out as 0, whether
    // their combos were hidden or merely left at the first entry.
    const int expected[4] = {1, 0, 0, 9};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Wifi(b).m_nWifi[i], expected[i]) << c.nType << " field " << i;
  });
}

TEST_F(WifiPage, LiveApplyChangesTheRunningBlock) {
  CBlockObj* b = Add(826, 100, 100);
  pView->EnterSimulation();
  // No handler is queued here: in simulation the sheet stays open beside the running program and
  // the test goes on while it is up.
  DoubleClick(b);
  CAllPropertySheet* sheet = OpenSheet(b->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  const int nSteps = doc.m_undo.GetCurrentIndex();
  Choose(Combo(page, IDC_WIFI_ID), 2);
  // The type goes before the number again, so position 3 is picked from the refilled list.
  Choose(Combo(page, IDC_WIFI_KIND), 1);
  Choose(Combo(page, IDC_WIFI_NUMBER), 3);
  Button(sheet, ID_APPLY_NOW)->click();
  // Station is still mode 0, and the rest are the three positions just chosen.
  const int expected[4] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Wifi(b).m_nWifi[i], expected[i]) << i;
  // Three changed combos applied together make one undo step.
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(WifiPage, PageKeepsItsGeometryInBothLanguages) {
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    for (int nType : {824, 825, 826, 827}) {
      CBlockObj* b = Add(nType, 100, 100 + 80 * (nType - 824));
      CTestAnswers::PushDialog([&](CDialog& d) {
        CWIFI* p = Page(d);
        const std::string what = std::to_string(nType) + (nUi == UI_LANGUAGE_CHINESE ? " zh" : " en");
        sheettest::ExpectPageGeometry(p, (what + " station").c_str());
        Radio(p, IDC_WIFI_VM)->click();
        sheettest::ExpectPageGeometry(p, (what + " vm").c_str());
        // Of the four types only 824 shows the diagnostic radio button, so only there is a third
        // layout to measure.
        if (nType == 824) {
          Radio(p, IDC_WIFI_DIAGNOSTIC)->click();
          sheettest::ExpectPageGeometry(p, (what + " diagnostic").c_str());
        }
        return IDCANCEL;
      });
      DoubleClick(b);
    }
  }
  g_nUILanguage = nLanguage;
  // The translations are dropped along with the language setting, so the tests that follow see the
  // English texts again.
  g_mapChineseText.RemoveAll();
}

}  // namespace
