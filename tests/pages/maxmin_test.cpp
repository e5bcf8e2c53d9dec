// The page of the one-parameter word blocks (821, 834-837, 846, 854, 862,
// 863): the typed value held to the type's range, the modulo's zero, the
// reference and the constant it leaves, the controls each type shows, the
// live Apply and the geometry.
#include "sheet_fixture.h"

#include <QtWidgets/QCheckBox>

#include "page_geometry.h"
#include "pages/MaxMinPage.h"
#include "support/table/Rows.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

// Checks the page shared by several block types that hold one word parameter in Param5: the range
// it is kept to, the constant a reference leaves there, and the controls shown for a type. In the
// modal tests a queued callback works the controls while the sheet is open, and the block is read
// after DoubleClick returns. Tests that loop over types remove their block at the end of a pass,
// so the next one meets the same program. In simulation the sheet is fetched with OpenSheet and
// stores through Apply.
class MaxMinPage : public SheetTest {
 protected:
  static QCheckBox* Box(CWnd* page, UINT nID) {
    return qobject_cast<QCheckBox*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
  static CWnd* Page(CDialog& d) { return FamilyPage(d); }
  // Types as a user does, into the focused field of the shown sheet (the
  // parameter is held to its range only while the user types).
  static void TypeFocused(CDialog& d, UINT nID, const QString& text) { SheetTest::TypeFocused(d, Page(d), nID, text); }
};

TEST_F(MaxMinPage, TypedValueIsHeldToTheTypesRangeAndOkStoresItOneUndoStep) {
  // Each row pairs the keys typed with the Param5 expected after OK. Type 834 is tried at both
  // ends, 20 becoming 15 and 0 becoming 1; 821 stops at 3 and 846 at 32767, while 854 and 863
  // accept 0 and 862 accepts -5.
  struct Case {
    int type;
    const char* typed;
    int stored;
  } cases[] = {{834, "20", 15}, {834, "0", 1}, {854, "0", 0}, {821, "7", 3}, {862, "-5", -5}, {863, "0", 0},
               {846, "40000", 32767}};
  ForEachRow(cases, [&](const Case& c) {
    CBlockObj* b = Add(c.type, 100, 100);
    pView->SaveUndoSnapshot();
    // The starting value is read from the new block, since it differs by type and decides whether
    // the row expects an undo step.
    const int nBefore = Param5(*b);
    const int nSteps = doc.m_undo.GetCurrentIndex();
    CTestAnswers::PushDialog([&](CDialog& d) {
      TypeFocused(d, IDC_MM_PARAM, c.typed);
      return IDOK;
    });
    DoubleClick(b);
    EXPECT_EQ(Param5(*b), c.stored) << c.type << " " << c.typed;
    EXPECT_EQ(Param8(*b), 0);
    // An OK that changes nothing is no undo step.
    EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + (c.stored != nBefore ? 1 : 0)) << c.type;
    // Undo runs only when OK made a step; otherwise it would reach past this row's edit.
    if (c.stored != nBefore) pView->OnEditUndo();
    b = doc.FindBlockByNumber(b->m_nId);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Param5(*b), nBefore) << c.type;
    // Taking the block out of the program does not free it, hence the delete; the next row then
    // places its own block on the same spot for the double click.
    doc.RemoveBlock(b);
    delete b;
  });
}

TEST_F(MaxMinPage, ModuloRefusesZeroWithItsMessageAndKeepsTheBlock) {
  CBlockObj* b = Add(862, 100, 100);
  bool bStillOpen = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    TypeInto(Edit(Page(d), IDC_MM_PARAM), "0");
    // The message box opens inside the OK handling, so its answer must be waiting before the
    // command is sent.
    CTestAnswers::PushMessageBox(IDOK);
    // OK is sent as a command instead of being returned, so the callback can still look at the
    // sheet after the refusal.
    d.SendMessage(WM_COMMAND, IDOK, 0);
    bStillOpen = d.GetSafeHwnd() != nullptr;
    return IDCANCEL;
  });
  DoubleClick(b);
  EXPECT_TRUE(bStillOpen);
  const std::vector<CModalRecord> boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"Base number cannot be zero!"));
  // The test never sets this 10; it is what a new block of type 862 holds.
  EXPECT_EQ(Param5(*b), 10);
}

TEST_F(MaxMinPage, ReferencedParameterStoresTheTypesConstantAndSwitchingBackForgetsTheBlock) {
  CBlockObj* counter = Add(800, 300, 300);
  for (auto [type, constant] : {std::pair{836, 1}, std::pair{862, 10}, std::pair{821, 0}}) {
    CBlockObj* b = Add(type, 100, 100);
    // The start value differs from the expected constant (2 against 0, 7 against 1 or 10), so a
    // match proves that OK wrote it. Type 821 gets 2 because its range ends at 3.
    Param5(*b) = type == 821 ? 2 : 7;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = Page(d);
      EXPECT_TRUE(Shown(page, IDC_MM_PARAM));
      Button(page, IDC_MM_REFERENCE)->click();
      EXPECT_FALSE(Shown(page, IDC_MM_PARAM));
      EXPECT_FALSE(Shown(page, IDC_MM_SPIN));
      EXPECT_TRUE(Shown(page, IDC_MM_BLOCK));
      return IDOK;
    });
    DoubleClick(b);
    EXPECT_EQ(Param5(*b), constant) << type;
    EXPECT_EQ(Param8(*b), 1) << type;
    EXPECT_EQ(b->m_pRefBlock[0], counter) << type;

    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = Page(d);
      EXPECT_TRUE(Shown(page, IDC_MM_BLOCK));
      // The sheet reopens with the reference on, so this click switches it off.
      Button(page, IDC_MM_REFERENCE)->click();
      EXPECT_TRUE(Shown(page, IDC_MM_PARAM));
      return IDOK;
    });
    DoubleClick(b);
    EXPECT_EQ(Param8(*b), 0) << type;
    EXPECT_EQ(b->m_pRefBlock[0], nullptr) << type;
    // Removing the block keeps the counter the only one that the next type can refer to.
    doc.RemoveBlock(b);
    delete b;
  }
}

TEST_F(MaxMinPage, MaxMinShowsItsModesAndOptionsOthersOnlyProtectionInRetentivitysPlace) {
  CBlockObj* mm = Add(821, 100, 100);
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    for (UINT nID : {1303u, 1304u, 1305u, 1306u, IDC_MM_RESET, IDC_MM_RETENTIVITY, IDC_MM_PROTECTION})
      EXPECT_TRUE(Shown(page, nID)) << nID;
    Box(page, IDC_MM_RESET)->click();
    Box(page, IDC_MM_RETENTIVITY)->click();
    return IDOK;
  });
  DoubleClick(mm);
  EXPECT_EQ(ParamArr(*mm, 4), 1);
  EXPECT_EQ(Param2(*mm), 1);

  CBlockObj* rnd = Add(846, 200, 100);
  // Both options are set directly because this type's page has no controls for them; they must
  // survive the OK below.
  ParamArr(*rnd, 4) = 1;
  Param2(*rnd) = 1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    for (UINT nID : {1303u, 1304u, 1305u, 1306u, IDC_MM_RESET, IDC_MM_RETENTIVITY})
      EXPECT_FALSE(Shown(page, nID)) << nID;
    EXPECT_TRUE(Shown(page, IDC_MM_PROTECTION));
    // The hidden retentivity box still has its geometry, which serves as the measure for where the
    // protection box was moved.
    EXPECT_EQ(page->GetDlgItem(IDC_MM_PROTECTION)->GetWidget()->geometry().topLeft(),
              page->GetDlgItem(IDC_MM_RETENTIVITY)->GetWidget()->geometry().topLeft());
    EXPECT_EQ(QString::fromStdU16String(page->GetDlgItem(IDC_MM_GROUP)->GetWindowText().GetString()), "Base");
    Box(page, IDC_MM_PROTECTION)->click();
    return IDOK;
  });
  DoubleClick(rnd);
  EXPECT_EQ(Param3(*rnd), 1);
  EXPECT_EQ(ParamArr(*rnd, 4), 1) << "the random number keeps what it has no control for";
  EXPECT_EQ(Param2(*rnd), 1);
}

TEST_F(MaxMinPage, LiveApplyChangesTheRunningBlockAndKeepsTheRandomNumbersHiddenOptions) {
  CBlockObj* rnd = Add(846, 100, 100);
  ParamArr(*rnd, 4) = 1;
  Param2(*rnd) = 1;
  CBlockObj* w2b = Add(854, 200, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(rnd);
  CAllPropertySheet* sheet = OpenSheet(rnd->m_nId);
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(dynamic_cast<CBlockPage*>(sheet->m_pFamilyPage)->HasCurrentValueBox());
  // Taken with the sheet already open, so the difference below is Apply's step alone.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  TypeInto(Edit(sheet->m_pFamilyPage, IDC_MM_PARAM), "99");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param5(*rnd), 99);
  EXPECT_EQ(ParamArr(*rnd, 4), 1);
  EXPECT_EQ(Param2(*rnd), 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);

  DoubleClick(w2b);
  CAllPropertySheet* sheet2 = OpenSheet(w2b->m_nId);
  ASSERT_NE(sheet2, nullptr);
  // Whether there is a current value box depends on the type: 846 has one, 854 does not.
  EXPECT_FALSE(dynamic_cast<CBlockPage*>(sheet2->m_pFamilyPage)->HasCurrentValueBox());
}

TEST_F(MaxMinPage, TabGoesFromTheNameToTheParameterOrItsBlockThenReference) {
  Add(800, 300, 300);
  CBlockObj* b = Add(821, 100, 100);
  std::vector<int> plain, referenced;
  // Follows the real focus: it starts on the name, notes the control's id, presses Tab and goes on
  // from whichever widget the window then reports as focused, for at most n stops.
  auto walk = [](CWnd* page, int n) {
    std::vector<int> ids;
    QWidget* w = page->GetDlgItem(IDC_BLOCK_NAME)->GetWidget();
    w->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < n && w; ++i) {
      ids.push_back(sheettest::ControlId(w));
      input::Key(w, Qt::Key_Tab);
      QWidget* next = w->window()->focusWidget();
      // A Tab that leaves the focus where it was ends the walk early, and the shorter list then
      // fails the comparison.
      w = next == w ? nullptr : next;
    }
    return ids;
  };
  CTestAnswers::PushDialog([&](CDialog& d) {
    plain = walk(Page(d), 6);
    Button(Page(d), IDC_MM_REFERENCE)->click();
    referenced = walk(Page(d), 3);
    return IDCANCEL;
  });
  DoubleClick(b);
  EXPECT_EQ(plain, (std::vector<int>{1266, 1289, 1546, 1008, 1276, 1269}));
  // With the reference on, 104 takes the place of 1289 between the name and 1546.
  EXPECT_EQ(referenced, (std::vector<int>{1266, 104, 1546}));
}

TEST_F(MaxMinPage, PageKeepsItsGeometryForEveryTypeInBothLanguages) {
  // Provides the block that the referenced layouts need.
  Add(800, 300, 300);
  ExpectTypesGeometry({821, 834, 836, 846, 854, 862}, {IDC_MM_REFERENCE},
                      [](CWnd* page, const char* what) { sheettest::ExpectPageGeometry(page, what); });
}

}  // namespace
