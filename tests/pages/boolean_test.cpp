// The Boolean function block's page: the truth table set on the page, in
// the modal sheet and live in simulation.
#include "sheet_fixture.h"

#include "page_geometry.h"
#include "pages/BooleanPage.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

class BooleanPage : public SheetTest {};

TEST_F(BooleanPage, BooleanTruthTableIsSetOnThePageAndTheSimulationFollowsIt) {
  CBlockObj* b = Add(830, 100, 100);
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    for (int n = 0; n < 16; ++n) EXPECT_EQ(Combo(page, IDC_TRUTH_FIRST + n)->currentIndex(), 0) << n;
    Choose(Combo(page, IDC_TRUTH_FIRST + 9), 1);  // Input1 = 1, Input4 = 1
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(Param23(*b), 0x0200);

  // The block's output follows row 9 of the table: inputs wired from four
  // input blocks set to 1, 0, 0, 1.
  CBlockObj* in[4];
  for (int i = 0; i < 4; ++i) {
    in[i] = Add(600, 20, 40 + 40 * i);
    b->m_nSrcId[i] = in[i]->m_nId;
  }
  auto run = [&](int a, int bb, int c, int d) {
    const int v[4] = {a, bb, c, d};
    for (int i = 0; i < 4; ++i) in[i]->m_nOutput = v[i];
    b->Simulate(pView);
    return b->m_nOutput;
  };
  EXPECT_EQ(run(1, 0, 0, 1), 1);
  EXPECT_EQ(run(1, 0, 0, 0), 0);
  EXPECT_EQ(run(0, 0, 0, 0), 0);
}


TEST_F(BooleanPage, BooleanApplyDrivesTheRunningBlock) {
  CBlockObj* b = Add(830, 100, 100);
  pView->EnterSimulation();
  DoubleClick(b);
  CAllPropertySheet* sheet = OpenSheet(b->m_nId);
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(dynamic_cast<CBlockPage*>(sheet->m_pFamilyPage)->HasCurrentValueBox());
  Choose(Combo(sheet->m_pFamilyPage, IDC_TRUTH_FIRST + 0), 1);
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param23(*b), 1);
}


TEST_F(BooleanPage, PageKeepsItsGeometry) {
  CBlockObj* b = Add(830, 100, 100);
  CTestAnswers::PushDialog([&](CDialog& d) {
    sheettest::ExpectPageGeometry(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage, "830");
    return IDCANCEL;
  });
  DoubleClick(b);
}

}  // namespace
