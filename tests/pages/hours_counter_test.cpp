// The hours counter's page (801): the maintenance interval as a constant or
// another block's hours, the operating time's start, the older series'
// whole hours, OK and Undo, the live Apply that restarts the counted
// minutes, and the geometry in both languages.
#include "sheet_fixture.h"

#include "blocks/BlockCounter.h"
#include "page_probe.h"
#include "pages/HoursCounterPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using namespace sheettest;

namespace {

class HoursCounterPage : public SheetTest {
 protected:
  static CHoursCounter* Page(CDialog& d) {
    return dynamic_cast<CHoursCounter*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
  }
};

TEST_F(HoursCounterPage, IntervalStartAndHoldAreStoredAndUndone) {
  CBlockObj* h = Add(801, 100, 100);
  ASSERT_NE(h, nullptr);
  pView->SaveUndoSnapshot();
  const int nId = h->m_nId;
  bool bRetentivityLocked = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CHoursCounter* page = Page(d);
    bRetentivityLocked = Box(page, IDC_RETENTIVITY)->isChecked() && !Enabled(page, IDC_RETENTIVITY);
    TypeInto(Edit(page, IDC_MI_HOURS), "9999");
    TypeInto(Edit(page, IDC_MI_MINUTES), "59");
    TypeInto(Edit(page, IDC_OT_HOURS), "99999");
    TypeInto(Edit(page, IDC_OT_MINUTES), "7");
    Box(page, IDC_HOLD_OUTPUT)->click();
    // An interval of 10000 hours cannot be typed; set as text, it is refused.
    TypeInto(Edit(page, IDC_MI_HOURS), "10000");
    EXPECT_EQ(Text(page, IDC_MI_HOURS), "1000");
    page->SetDlgItemText(IDC_MI_HOURS, u"10000");
    CTestAnswers::PushMessageBox(IDOK);
    EXPECT_FALSE(page->UpdateData(TRUE));
    TypeInto(Edit(page, IDC_MI_HOURS), "9999");
    return IDOK;
  });
  DoubleClick(h);
  EXPECT_TRUE(bRetentivityLocked);
  EXPECT_EQ(CTestAnswers::Pending(), 0u);
  h = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param5(*h), 9999);
  EXPECT_EQ(Param4(*h), 59);
  EXPECT_EQ(ParamArr(*h, 1), 99999);
  EXPECT_EQ(ParamArr(*h, 0), 7);
  EXPECT_EQ(ParamArr(*h, 4), 1);
  pView->OnEditUndo();
  h = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param5(*h), 0);
  EXPECT_EQ(ParamArr(*h, 1), 0);
  EXPECT_EQ(ParamArr(*h, 4), 0);
}

// A referenced interval reads "Hours" and stores 0 as its constants;
// switching back reads "Hours(h:m)" and forgets the block.
TEST_F(HoursCounterPage, ReferencedIntervalIsInHoursAndKeepsNoConstant) {
  CBlockObj* pSource = Add(800, 300, 100);
  CBlockObj* h = Add(801, 100, 100);
  Param5(*h) = 12;
  Param4(*h) = 30;
  QString referenced, constant;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CHoursCounter* page = Page(d);
    Button(page, IDC_MI_REFERENCE)->click();
    referenced = Text(page, IDC_MI_UNIT);
    return IDOK;
  });
  DoubleClick(h);
  EXPECT_EQ(referenced, "Hours");
  EXPECT_EQ(h->m_pRefBlock[0], pSource);
  EXPECT_EQ(Param8(*h), 1);
  EXPECT_EQ(Param5(*h), 0);
  EXPECT_EQ(Param4(*h), 0);
  CTestAnswers::PushDialog([&](CDialog& d) {
    CHoursCounter* page = Page(d);
    Button(page, IDC_MI_REFERENCE)->click();
    constant = Text(page, IDC_MI_UNIT);
    return IDOK;
  });
  DoubleClick(h);
  EXPECT_EQ(constant, "Hours(h:m)");
  EXPECT_EQ(h->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*h), 0);
}

TEST_F(HoursCounterPage, OlderSeriesShowsWholeHoursAndKeepsTheMinutes) {
  doc.m_hardware.SetModel(0x5088);
  Add(800, 300, 100);
  CBlockObj* h = Add(801, 100, 100);
  Param4(*h) = 25;
  ParamArr(*h, 0) = 40;
  bool bMinutes = true, bReference = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CHoursCounter* page = Page(d);
    bMinutes = Shown(page, IDC_MI_MINUTES) || Shown(page, IDC_OT_MINUTES) || Shown(page, IDC_MI_UNIT);
    bReference = Shown(page, IDC_MI_REFERENCE);
    TypeInto(Edit(page, IDC_MI_HOURS), "8");
    return IDOK;
  });
  DoubleClick(h);
  EXPECT_FALSE(bMinutes);
  EXPECT_FALSE(bReference);
  EXPECT_EQ(Param5(*h), 8);
  EXPECT_EQ(Param4(*h), 25);
  EXPECT_EQ(ParamArr(*h, 0), 40);
}

// With reset all (pin 2) on, Apply clears the operating time and its start
// hours and takes the start minutes; the remaining time restarts from the
// new interval; one undo step.
TEST_F(HoursCounterPage, ApplyInSimulationRestartsTheCountedMinutes) {
  auto* h = static_cast<CBlockHCOUNTER*>(Add(801, 100, 100));
  ParamArr(*h, 1) = 3;
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(h);
  CAllPropertySheet* sheet = OpenSheet(h->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  const int nSteps = doc.m_undo.GetCurrentIndex();
  h->m_nPinValue[2] = 1;
  h->m_nOt = 500;
  h->m_nOtMark = 400;
  TypeInto(Edit(page, IDC_MI_HOURS), "2");
  TypeInto(Edit(page, IDC_MI_MINUTES), "15");
  TypeInto(Edit(page, IDC_OT_HOURS), "6");
  TypeInto(Edit(page, IDC_OT_MINUTES), "20");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param5(*h), 2);
  EXPECT_EQ(Param4(*h), 15);
  EXPECT_EQ(h->m_nMn, 135);
  EXPECT_EQ(h->m_nOt, 0);
  EXPECT_EQ(ParamArr(*h, 1), 0);
  EXPECT_EQ(ParamArr(*h, 0), 20);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

// Set at the sheet's maxima (MI 9999:59, OT start 99999:59), a run shows
// MN = MI - OT start mod MI and OT as set, in the strip under the block and
// in the sheet's value box; only counting caps OT at 99999 h.
TEST_F(HoursCounterPage, AtTheTopOfItsRangeTheRunShowsTheSetTimes) {
  auto* h = static_cast<CBlockHCOUNTER*>(Add(801, 100, 100));
  Param5(*h) = 9999;
  Param4(*h) = 59;
  ParamArr(*h, 1) = 99999;
  ParamArr(*h, 0) = 59;
  pView->EnterSimulation();
  pView->RunSimulationPass();
  CString lines[3];
  h->FormatValueLines(lines);
  EXPECT_EQ(lines[0].ToUtf8(), "MI= 9999h59m");
  EXPECT_EQ(lines[1].ToUtf8(), "MN= 9999h50m");
  EXPECT_EQ(lines[2].ToUtf8(), "OT=99999h59m");
  DoubleClick(h);
  CAllPropertySheet* sheet = OpenSheet(h->m_nId);
  ASSERT_NE(sheet, nullptr);
  pView->RunSimulationPass();
  EXPECT_EQ(sheet->m_pFamilyPage->GetShownValue().ToUtf8(), "MI=9999h59m/MN= 9999h50m/OT=99999h59m");
}

TEST_F(HoursCounterPage, TabWalksTheIntervalInItsForm) {
  Add(800, 300, 100);
  CBlockObj* h = Add(801, 100, 100);
  std::vector<int> constant, referenced;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CHoursCounter* page = Page(d);
    constant = TabWalk(page, IDC_BLOCK_NAME, 8);
    Button(page, IDC_MI_REFERENCE)->click();
    referenced = TabWalk(page, IDC_BLOCK_NAME, 4);
    return IDCANCEL;
  });
  DoubleClick(h);
  EXPECT_EQ(constant, (std::vector<int>{1266, 1076, 1243, 1546, 1131, 1550, 1026, 1025}));
  EXPECT_EQ(referenced, (std::vector<int>{1266, 104, 1546, 1131}));
}

// In simulation the value box lies below the greyed "Retentivity" and
// "Protection Active", its caption over neither.
TEST_F(HoursCounterPage, ValueBoxShowsWholeBelowTheChecksInSimulation) {
  CBlockObj* h = Add(801, 100, 100);
  pView->EnterSimulation();
  InBothLanguages([&](const std::string& lang) {
    DoubleClick(h);
    CAllPropertySheet* sheet = OpenSheet(h->m_nId);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->m_pFamilyPage->HasCurrentValueBox());
    ExpectValueBoxWhole(sheet->m_pFamilyPage, ("801" + lang).c_str());
    ExpectPageGeometry(sheet->m_pFamilyPage, ("801" + lang).c_str());
    sheet->DestroyWindow();
    QApplication::processEvents();
  });
}

TEST_F(HoursCounterPage, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 300, 100);
  CBlockObj* h = Add(801, 100, 100);
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CHoursCounter* page = Page(d);
      const std::string what = nUi == UI_LANGUAGE_CHINESE ? "801 zh" : "801 en";
      ExpectPageGeometry(page, what.c_str());
      Button(page, IDC_MI_REFERENCE)->click();
      ExpectPageGeometry(page, (what + " referenced").c_str());
      return IDCANCEL;
    });
    DoubleClick(h);
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
