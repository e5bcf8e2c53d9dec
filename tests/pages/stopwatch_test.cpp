// The stopwatch and single-value math page (413, 820, 864, 865, 869-878):
// what each type shows, the amplification held to its range with its 0.01
// spin, OK with the program image and Undo, the reference that replaces the
// selection, the live Apply and the geometry.
#include "sheet_fixture.h"

#include "image/ImageRoundTrip.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "page_probe.h"
#include "pages/StopWatchPage.h"

using namespace blockfields;
using sheettest::FamilyPage;
using sheettest::Shown;
using sheettest::Text;

namespace {

using StopWatchPage = sheettest::TitledSheetTest;

QPoint Place(CWnd* page, UINT nID) { return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->geometry().topLeft(); }

TEST_F(StopWatchPage, EachTypeShowsItsOwnControls) {
  struct Case {
    int type, stored;
    const char* label;  // "" for no selection
    const char* selected;
    bool amp, ref, retentivity;
  } cases[] = {
      {413, 2, "Time Base", "Seconds", false, false, true},
      {820, 3, "Number of samples", "64", false, false, false},
      {864, 1, "Base", "2", true, true, false},
      {865, 0, "", "", true, false, false},
      {873, 0, "", "", true, false, false},
      {872, 4, "Base", "4", false, true, false},
  };
  for (const Case& c : cases) {
    CBlockObj* b = Add(c.type, 100, 100);
    Param6(*b) = c.stored;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      EXPECT_EQ(Shown(page, IDC_SW_SELECTION), *c.label != 0) << c.type;
      EXPECT_EQ(Shown(page, IDC_SW_SELECTION_LABEL), *c.label != 0) << c.type;
      if (*c.label) {
        EXPECT_EQ(Text(page, IDC_SW_SELECTION_LABEL), c.label) << c.type;
        EXPECT_EQ(Combo(page, IDC_SW_SELECTION)->currentText(), c.selected) << c.type;
      }
      for (UINT nID : {IDC_SW_AMPLIFICATION, IDC_SW_AMPLIFICATION_SPIN, IDC_SW_AMPLIFICATION_LABEL})
        EXPECT_EQ(Shown(page, nID), c.amp) << c.type;
      EXPECT_EQ(Shown(page, IDC_SW_REFERENCE), c.ref) << c.type;
      EXPECT_EQ(Shown(page, IDC_SW_RETENTIVITY), c.retentivity) << c.type;
      EXPECT_TRUE(Shown(page, IDC_SW_PROTECTION)) << c.type;
      if (!c.retentivity) {
        EXPECT_EQ(Place(page, IDC_SW_PROTECTION), Place(page, IDC_SW_RETENTIVITY)) << c.type;
      }
      return IDCANCEL;
    });
    DoubleClick(b);
    EXPECT_EQ(Param6(*b), c.stored) << c.type;
    doc.RemoveBlock(b);
    delete b;
  }
}

// The logarithm's base and amplification: a value beyond the range is held
// at its bound while typed, a spin click adds 0.01, and a large value puts
// the spin at its range's end instead of wrapping. OK stores them, the
// program image keeps them, Undo restores.
TEST_F(StopWatchPage, BaseAndAmplificationAreStoredInTheBlockAndTheImage) {
  CBlockObj* log = Add(864, 200, 100);
  ASSERT_NE(log, nullptr);
  log->m_dAmp = 500.0;
  Param6(*log) = 0;
  pView->SaveUndoSnapshot();
  const int nId = log->m_nId;
  QString held, stepped;
  int nSpinAtOpen = 0;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    nSpinAtOpen = static_cast<CSpinButtonCtrl*>(page->GetDlgItem(IDC_SW_AMPLIFICATION_SPIN))->GetPos32();
    Choose(Combo(page, IDC_SW_SELECTION), 1);
    sheettest::TypeFocused(Edit(page, IDC_SW_AMPLIFICATION), "12345");
    held = Text(page, IDC_SW_AMPLIFICATION);
    sheettest::TypeFocused(Edit(page, IDC_SW_AMPLIFICATION), "-3.5");
    sheettest::Spin(page, IDC_SW_AMPLIFICATION_SPIN, TRUE);
    stepped = Text(page, IDC_SW_AMPLIFICATION);
    return IDOK;
  });
  DoubleClick(log);
  EXPECT_EQ(nSpinAtOpen, 10000);
  EXPECT_EQ(held, "10000");
  EXPECT_EQ(stepped, "-3.49");
  log = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param6(*log), 1);
  EXPECT_DOUBLE_EQ(log->m_dAmp, -3.49);
  EXPECT_EQ(Param8(*log), 0);

  CFenraDoc rebuilt;
  imagetest::ExpectRoundTrip(&doc, &rebuilt);
  CBlockObj* decoded = rebuilt.FindBlockByNumber(nId);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(Param6(*decoded), 1);
  EXPECT_DOUBLE_EQ(decoded->m_dAmp, -3.49);

  pView->OnEditUndo();
  log = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param6(*log), 0);
  EXPECT_DOUBLE_EQ(log->m_dAmp, 500.0);
}

// A referenced block replaces the base: OK stores the block, the flag and
// base 10 (the fixed-point block: 0 digits); the amplification stays as
// typed, since the block multiplies by it either way. The block is
// preselected on reopening, Tab walks name, block list, "Reference", and
// switching back forgets the block.
TEST_F(StopWatchPage, ReferencedBlockReplacesTheSelection) {
  CBlockObj* counter = Add(800, 300, 300);
  for (auto [type, atRef] : {std::pair{864, 2}, std::pair{871, 0}}) {
    CBlockObj* b = Add(type, 100, 100);
    Param6(*b) = 1;
    b->m_dAmp = 1.0;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      EXPECT_FALSE(Shown(page, IDC_SW_BLOCK));
      if (type == 864) sheettest::TypeFocused(Edit(page, IDC_SW_AMPLIFICATION), "3");
      Button(page, IDC_SW_REFERENCE)->click();
      EXPECT_FALSE(Shown(page, IDC_SW_SELECTION)) << type;
      EXPECT_TRUE(Shown(page, IDC_SW_BLOCK)) << type;
      return IDOK;
    });
    DoubleClick(b);
    EXPECT_EQ(b->m_pRefBlock[0], counter) << type;
    EXPECT_EQ(Param8(*b), 1) << type;
    EXPECT_EQ(Param6(*b), atRef) << type;
    EXPECT_DOUBLE_EQ(b->m_dAmp, type == 864 ? 3.0 : 1.0) << type;

    QString entry;
    std::vector<int> walk;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      entry = Combo(page, IDC_SW_BLOCK)->currentText();
      EXPECT_TRUE(Shown(page, IDC_SW_BLOCK));
      walk = sheettest::TabWalk(page, IDC_BLOCK_NAME, 3);
      Button(page, IDC_SW_REFERENCE)->click();
      EXPECT_TRUE(Shown(page, IDC_SW_SELECTION));
      return IDOK;
    });
    DoubleClick(b);
    EXPECT_EQ(entry, QString("B%1[Up/Down Counter]").arg(counter->m_nId - 9000)) << type;
    EXPECT_EQ(walk, (std::vector<int>{1266, 104, 1546})) << type;
    EXPECT_EQ(b->m_pRefBlock[0], nullptr) << type;
    EXPECT_EQ(Param8(*b), 0) << type;
    doc.RemoveBlock(b);
    delete b;
  }
}

// Apply during simulation: the running block takes the typed amplification
// at once (also with a referenced base, which leaves base 10); one undo step.
TEST_F(StopWatchPage, LiveApplyChangesTheRunningBlock) {
  CBlockObj* counter = Add(800, 300, 300);
  CBlockObj* log = Add(864, 100, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(log);
  CAllPropertySheet* sheet = OpenSheet(log->m_nId);
  ASSERT_NE(sheet, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  CWnd* page = sheet->m_pFamilyPage;
  sheettest::TypeFocused(Edit(page, IDC_SW_AMPLIFICATION), "7.25");
  Button(page, IDC_SW_REFERENCE)->click();
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_DOUBLE_EQ(log->m_dAmp, 7.25);
  EXPECT_EQ(Param6(*log), 2);
  EXPECT_EQ(log->m_pRefBlock[0], counter);
  EXPECT_EQ(Param8(*log), 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(StopWatchPage, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 300, 300);  // something to reference
  ExpectTypesGeometry({413, 820, 864, 865, 871}, {IDC_SW_REFERENCE},
                      [](CWnd* page, const char* what) { sheettest::ExpectPageGeometry(page, what); });
}

}  // namespace
