// The up/down counter's and the encoder's page (800, 848): the thresholds
// with their references and their no-match rules, the bounds by type, the
// rows by series, OK and Undo, the live Apply with the encoder's seeding,
// the tab order and the geometry in both languages.
#include "sheet_fixture.h"

#include "page_probe.h"
#include "pages/CounterPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using namespace sheettest;

namespace {

class CounterPage : public SheetTest {
 protected:
  static CUpDownCounter* Page(CDialog& d) {
    return dynamic_cast<CUpDownCounter*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
  }
};

TEST_F(CounterPage, ThresholdsStartValueAndReferenceAreStoredAndUndone) {
  CBlockObj* pSource = Add(800, 300, 100);
  CBlockObj* c = Add(800, 100, 100);
  ASSERT_NE(c, nullptr);
  pView->SaveUndoSnapshot();
  const int nId = c->m_nId;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    TypeInto(Edit(page, IDC_ON_THRESHOLD), "120");
    Button(page, IDC_OFF_REFERENCE)->click();
    Choose(Combo(page, IDC_OFF_BLOCK), 0);
    TypeInto(Edit(page, IDC_START_VALUE), "7");
    Box(page, IDC_RETENTIVITY)->click();
    return IDOK;
  });
  DoubleClick(c);
  c = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param5(*c), 120);
  EXPECT_EQ(Param20(*c), 7);
  EXPECT_EQ(Param2(*c), 1);
  EXPECT_EQ(Param12(*c), 1);
  EXPECT_EQ(c->m_pRefBlock[1], pSource);
  EXPECT_EQ(ParamArr(*c, 1), 0) << "a referenced threshold keeps 0";
  EXPECT_EQ(Param8(*c), 0);
  EXPECT_EQ(c->m_pRefBlock[0], nullptr);

  // Back to a constant: OK forgets the block.
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    Button(page, IDC_OFF_REFERENCE)->click();
    TypeInto(Edit(page, IDC_OFF_THRESHOLD), "40");
    return IDOK;
  });
  DoubleClick(c);
  c = doc.FindBlockByNumber(nId);
  EXPECT_EQ(ParamArr(*c, 1), 40);
  EXPECT_EQ(Param12(*c), 0);
  EXPECT_EQ(c->m_pRefBlock[1], nullptr);

  pView->OnEditUndo();
  pView->OnEditUndo();
  c = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param5(*c), 0);
  EXPECT_EQ(Param20(*c), 0);
  EXPECT_EQ(Param2(*c), 0);
}

// The up/down counter refuses a negative value; the encoder takes one of
// seven characters, also after its threshold went to a reference and back.
TEST_F(CounterPage, BoundsFollowTheType) {
  Add(800, 300, 100);
  struct Case {
    int type;
    const char* typed;
    bool accepted;
  } cases[] = {{800, "-5", false}, {800, "999999", true}, {848, "-999999", true}, {848, "1000000", false}};
  int y = 150;
  for (const Case& k : cases) {
    CBlockObj* c = Add(k.type, 100, y += 80);
    bool bAccepted = !k.accepted;
    QString shown;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CUpDownCounter* page = Page(d);
      Button(page, IDC_ON_REFERENCE)->click();
      Button(page, IDC_ON_REFERENCE)->click();
      TypeInto(Edit(page, IDC_ON_THRESHOLD), k.typed);
      shown = Text(page, IDC_ON_THRESHOLD);
      if (!k.accepted) CTestAnswers::PushMessageBox(IDOK);
      bAccepted = page->UpdateData(TRUE);
      TypeInto(Edit(page, IDC_ON_THRESHOLD), "1");
      return IDOK;
    });
    DoubleClick(c);
    EXPECT_EQ(CTestAnswers::Pending(), 0u) << k.type << " " << k.typed << ": a refusal is told, an accepted value not";
    EXPECT_EQ(shown, QString(k.typed)) << k.type << " " << k.typed << ": the edit takes the whole value";
    EXPECT_EQ(bAccepted, k.accepted) << k.type << " " << k.typed;
  }
}

TEST_F(CounterPage, RowsFollowTypeAndSeries) {
  struct Case {
    WORD model;
    int type;
    bool start, source;
  } cases[] = {{0x5188, 800, true, false}, {0x5188, 848, true, true}, {0x5088, 800, false, false},
               {0x5088, 848, false, false}};
  for (const Case& k : cases) {
    doc.m_hardware.SetModel(k.model);
    CBlockObj* c = Add(k.type, 100, 100);
    bool bStart = !k.start, bSource = !k.source;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = Page(d);
      bStart = Shown(page, IDC_START_VALUE) && Shown(page, IDC_START_VALUE_LABEL);
      bSource = Shown(page, IDC_SOURCE) && Shown(page, IDC_SOURCE_LABEL);
      return IDCANCEL;
    });
    DoubleClick(c);
    EXPECT_EQ(bStart, k.start) << k.model << " " << k.type;
    EXPECT_EQ(bSource, k.source) << k.model << " " << k.type;
    doc.RemoveBlock(c);
    delete c;
  }
}

// B1 and B12 both exist (the first block is B0): each threshold selects its own block exactly. A
// referenced block that is no longer offered leaves the on threshold's list
// without a selection and puts the off threshold's on its first entry.
TEST_F(CounterPage, ReferencedBlocksAreSelectedByTheirExactNumber) {
  std::vector<CBlockObj*> counters;
  for (int i = 0; i < 13; ++i) counters.push_back(Add(800, 300, 30 * i));
  CBlockObj* c = Add(800, 100, 100);
  CBlockObj* pB1 = doc.FindBlockByNumber(9001);
  CBlockObj* pB12 = doc.FindBlockByNumber(9012);
  ASSERT_TRUE(pB1 && pB12);
  c->m_pRefBlock[0] = pB12;
  Param8(*c) = 1;
  c->m_pRefBlock[1] = pB1;
  Param12(*c) = 1;
  QString on, off;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    on = Combo(page, IDC_ON_BLOCK)->currentText();
    off = Combo(page, IDC_OFF_BLOCK)->currentText();
    return IDCANCEL;
  });
  DoubleClick(c);
  EXPECT_TRUE(on.startsWith("B12")) << on.toStdString();
  EXPECT_TRUE(off.startsWith("B1") && !off.startsWith("B12")) << off.toStdString();

  // A block that the lists do not offer: the counter itself.
  c->m_pRefBlock[0] = c;
  c->m_pRefBlock[1] = c;
  int nOn = 0, nOff = -1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    nOn = Combo(page, IDC_ON_BLOCK)->currentIndex();
    nOff = Combo(page, IDC_OFF_BLOCK)->currentIndex();
    return IDCANCEL;
  });
  DoubleClick(c);
  EXPECT_EQ(nOn, -1);
  EXPECT_EQ(nOff, 0);
}

TEST_F(CounterPage, TabWalksTheThresholdsInTheirForm) {
  Add(800, 300, 100);
  CBlockObj* c = Add(848, 100, 100);
  std::vector<int> constant, referenced;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = Page(d);
    constant = TabWalk(page, IDC_BLOCK_NAME, 6);
    Button(page, IDC_ON_REFERENCE)->click();
    referenced = TabWalk(page, IDC_BLOCK_NAME, 3);
    return IDCANCEL;
  });
  DoubleClick(c);
  EXPECT_EQ(constant, (std::vector<int>{1266, 1076, 1080, 1131, 1014, 1133}));
  EXPECT_EQ(referenced, (std::vector<int>{1266, 105, 1080}));
}

// Changing the encoder's pair during simulation seeds the pair's pin from
// the two inputs; the thresholds change at once; one undo step.
TEST_F(CounterPage, ApplyInSimulationSeedsTheEncodersNewPair) {
  CBlockObj* pI0 = Add(600, 20, 100);
  CBlockObj* pI1 = Add(600, 20, 160);
  CBlockObj* pI2 = Add(600, 20, 220);
  CBlockObj* pI3 = Add(600, 20, 280);
  CBlockObj* e = Add(848, 200, 100);
  ASSERT_TRUE(pI0 && pI1 && pI2 && pI3 && e);
  ASSERT_EQ(pI0->m_nId, 100);
  ASSERT_EQ(pI3->m_nId, 103);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  pI2->m_nOutput = 1;
  pI3->m_nOutput = 1;
  e->m_nPinValue[3] = 0;
  DoubleClick(e);
  CAllPropertySheet* sheet = OpenSheet(e->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  const int nSteps = doc.m_undo.GetCurrentIndex();
  Choose(Combo(page, IDC_SOURCE), 1);
  TypeInto(Edit(page, IDC_ON_THRESHOLD), "-30");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(ParamArr(*e, 6), 1);
  EXPECT_EQ(e->m_nPinValue[3], 1);
  EXPECT_EQ(Param5(*e), -30);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);

  // Back to I0 & I1 with I1 off: pin 2 is seeded off.
  pI0->m_nOutput = 1;
  pI1->m_nOutput = 0;
  e->m_nPinValue[2] = 1;
  Choose(Combo(page, IDC_SOURCE), 0);
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(e->m_nPinValue[2], 0);
}

TEST_F(CounterPage, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 300, 100);
  const int nLanguage = g_nUILanguage;
  for (int nType : {800, 848}) {
    CBlockObj* c = Add(nType, 100, 100);
    for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
      g_nUILanguage = nUi;
      if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
      CTestAnswers::PushDialog([&](CDialog& d) {
        CWnd* page = Page(d);
        const std::string what = std::to_string(nType) + (nUi == UI_LANGUAGE_CHINESE ? " zh" : " en");
        ExpectPageGeometry(page, what.c_str());
        Button(page, IDC_ON_REFERENCE)->click();
        Button(page, IDC_OFF_REFERENCE)->click();
        ExpectPageGeometry(page, (what + " referenced").c_str());
        return IDCANCEL;
      });
      DoubleClick(c);
    }
    g_nUILanguage = nLanguage;
    doc.RemoveBlock(c);
    delete c;
  }
  g_mapChineseText.RemoveAll();
}

}  // namespace
