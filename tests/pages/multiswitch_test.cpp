// The multiple function switch's page (409): T, the permanent light TL, the
// pre-warning time and period with no pre-warning as their standard values,
// the time bases that govern each minor part, OK and Undo, the live Apply
// and the live reset of TL, the tab order and the geometry in both
// languages.
#include "sheet_fixture.h"

#include "controls/NumberEdit.h"
#include "page_probe.h"
#include "pages/MultiSwitchPage.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using namespace sheettest;

namespace {

class MultiSwitchPage : public SheetTest {
 protected:
  static CSpecialPar4* Page(CDialog& d) {
    return dynamic_cast<CSpecialPar4*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
  }
};

// Ticking the standard values sets T! and T!L to 0:0 and locks them under
// any time base; OK with zero pre-warning ticks the flag; TL is the block's
// first time, T its second.
TEST_F(MultiSwitchPage, TimesAndStandardValuesAreStoredAndUndone) {
  CBlockObj* m = Add(409, 100, 100);
  ASSERT_NE(m, nullptr);
  ParamArr(*m, 4) = 0;
  ParamArr(*m, 5) = 4;
  pView->SaveUndoSnapshot();
  const int nId = m->m_nId;
  QString ticked;
  bool bLocked = false, bOpenAgain = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CSpecialPar4* page = Page(d);
    Choose(Combo(page, IDC_SLS_T_BASE), 0);  // hours
    Box(page, IDC_STD_WARNING)->click();
    ticked = Text(page, IDC_WARN_MAJOR) + ":" + Text(page, IDC_WARN_MINOR) + "/" + Text(page, IDC_PERIOD_MAJOR) + ":" +
             Text(page, IDC_PERIOD_MINOR);
    bLocked = !Enabled(page, IDC_WARN_MINOR) && !Enabled(page, IDC_PERIOD_MAJOR);
    Box(page, IDC_STD_WARNING)->click();
    bOpenAgain = Enabled(page, IDC_WARN_MINOR) && Text(page, IDC_WARN_MINOR) == "0";
    TypeInto(Edit(page, IDC_SLS_T_MAJOR), "5");
    TypeInto(Edit(page, IDC_SLS_T_MINOR), "30");
    TypeInto(Edit(page, IDC_MFS_TL_MAJOR), "2");
    TypeInto(Edit(page, IDC_MFS_TL_MINOR), "15");
    Choose(Combo(page, IDC_MFS_TL_BASE), 1);  // minutes
    return IDOK;
  });
  DoubleClick(m);
  EXPECT_EQ(ticked, "0:0/0:0");
  EXPECT_TRUE(bLocked);
  EXPECT_TRUE(bOpenAgain);
  m = doc.FindBlockByNumber(nId);
  EXPECT_EQ(ParamArr(*m, 1), 5);
  EXPECT_EQ(ParamArr(*m, 0), 30);
  EXPECT_EQ(ParamArr(*m, 2), 0);
  EXPECT_EQ(Param5(*m), 2);
  EXPECT_EQ(Param4(*m), 15);
  EXPECT_EQ(Param6(*m), 1);
  EXPECT_EQ(ParamArr(*m, 4), 1) << "zero pre-warning is the standard";
  EXPECT_EQ(ParamArr(*m, 5), 0);
  pView->OnEditUndo();
  m = doc.FindBlockByNumber(nId);
  EXPECT_EQ(ParamArr(*m, 1), 0);
  EXPECT_EQ(Param5(*m), 0);
  EXPECT_EQ(ParamArr(*m, 5), 4);
}

// T's time base governs T's, T!'s and T!L's minor parts, TL's combo TL's
// alone: while typing, in the hint and when a base changes, over both bases.
TEST_F(MultiSwitchPage, EachTimeBaseHoldsTheMinorPartsItGoverns) {
  struct Case {
    int nTBase, nTLBase;
    const char* typed;  // T, TL, T!, T!L after typing 80, 75, 80, 80 with both bases set
    int nTLHintMax;  // the hint of TL's minor edit names 0 to this
  } cases[] = {
      {2, 2, "80/75/80/80", 99},
      {0, 2, "59/75/59/59", 99},  // T in hours, TL in seconds
      {2, 0, "80/59/80/80", 59},  // T in seconds, TL in hours
      {1, 1, "59/59/59/59", 59},
      {2, 1, "80/59/80/80", 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nTBase) + "/" + std::to_string(c.nTLBase));
    CBlockObj* m = Add(409, 100, 100);
    ParamArr(*m, 4) = 0;
    QString typed;
    CString hint;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CSpecialPar4* page = Page(d);
      Choose(Combo(page, IDC_SLS_T_BASE), c.nTBase);
      Choose(Combo(page, IDC_MFS_TL_BASE), c.nTLBase);
      QStringList values;
      for (UINT nID : {IDC_SLS_T_MINOR, IDC_MFS_TL_MINOR, IDC_WARN_MINOR, IDC_PERIOD_MINOR}) {
        TypeInto(Edit(page, nID), nID == IDC_MFS_TL_MINOR ? "75" : "80");
        values << Text(page, nID);
      }
      typed = values.join("/");
      hint = page->GetTipText(IDC_MFS_TL_MINOR);
      return IDCANCEL;
    });
    DoubleClick(m);
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(hint, RangeHint(0, c.nTLHintMax)) << hint.ToUtf8();
    doc.RemoveBlock(m);
    delete m;
  }

  // A change of one base holds only the minor parts it governs.
  CBlockObj* m = Add(409, 100, 100);
  ParamArr(*m, 4) = 0;
  QString afterTL, afterT;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CSpecialPar4* page = Page(d);
    for (UINT nID : {IDC_SLS_T_MINOR, IDC_MFS_TL_MINOR, IDC_WARN_MINOR, IDC_PERIOD_MINOR}) TypeInto(Edit(page, nID), "80");
    Choose(Combo(page, IDC_MFS_TL_BASE), 1);
    afterTL = Text(page, IDC_SLS_T_MINOR) + "/" + Text(page, IDC_MFS_TL_MINOR) + "/" + Text(page, IDC_WARN_MINOR) + "/" +
              Text(page, IDC_PERIOD_MINOR);
    TypeInto(Edit(page, IDC_MFS_TL_MINOR), "45");
    Choose(Combo(page, IDC_SLS_T_BASE), 0);
    afterT = Text(page, IDC_SLS_T_MINOR) + "/" + Text(page, IDC_MFS_TL_MINOR) + "/" + Text(page, IDC_WARN_MINOR) + "/" +
             Text(page, IDC_PERIOD_MINOR);
    return IDCANCEL;
  });
  DoubleClick(m);
  EXPECT_EQ(afterTL, "80/59/80/80");
  EXPECT_EQ(afterT, "59/45/59/59");
}

// TL's reference switched off during simulation reaches the running block
// at Apply, with TL's own time base; Apply writes TL and T; one undo step.
TEST_F(MultiSwitchPage, ApplyInSimulationResetsTLSwitchedOff) {
  CBlockObj* pSource = Add(800, 300, 100);
  CBlockObj* m = Add(409, 100, 100);
  m->m_pRefBlock[0] = pSource;
  Param8(*m) = 1;
  Param6(*m) = 2;
  pView->SaveUndoSnapshot();
  doc.SetModifiedFlag(FALSE);  // as saved
  pView->EnterSimulation();
  DoubleClick(m);
  CAllPropertySheet* sheet = OpenSheet(m->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  Choose(Combo(page, IDC_SLS_T_BASE), 0);
  Button(page, IDC_MFS_TL_REFERENCE)->click();
  EXPECT_EQ(m->m_pRefBlock[0], pSource) << "the running block keeps its reference until Apply";
  EXPECT_EQ(Param8(*m), 1);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  TypeInto(Edit(page, IDC_MFS_TL_MAJOR), "7");
  TypeInto(Edit(page, IDC_SLS_T_MAJOR), "3");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(m->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*m), 0);
  EXPECT_EQ(Param6(*m), 2) << "TL's own time base, not T's";
  EXPECT_EQ(Param5(*m), 7);
  EXPECT_EQ(ParamArr(*m, 1), 3);
  EXPECT_EQ(ParamArr(*m, 2), 0);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(MultiSwitchPage, TabWalksTheFourTimes) {
  Add(800, 300, 100);
  CBlockObj* m = Add(409, 100, 100);
  ParamArr(*m, 4) = 0;
  std::vector<int> ids;
  CTestAnswers::PushDialog([&](CDialog& d) {
    ids = TabWalk(Page(d), IDC_BLOCK_NAME, 18);
    return IDCANCEL;
  });
  DoubleClick(m);
  EXPECT_EQ(ids, (std::vector<int>{1266, 1017, 1019, 1016, 1547, 1550, 1549, 1548, 1546, 1026, 1023, 1028, 1553, 1033,
                                   1035, 1554, 1024, 1025}));
}

TEST_F(MultiSwitchPage, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 300, 100);
  CBlockObj* m = Add(409, 100, 100);
  ParamArr(*m, 4) = 0;
  const int nLanguage = g_nUILanguage;
  QString zhTL;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CSpecialPar4* page = Page(d);
      const std::string what = nUi == UI_LANGUAGE_CHINESE ? "409 zh" : "409 en";
      ExpectPageGeometry(page, what.c_str());
      for (UINT nID : {IDC_SLS_T_REFERENCE, IDC_MFS_TL_REFERENCE, IDC_WARN_REFERENCE, IDC_PERIOD_REFERENCE})
        Button(page, nID)->click();
      ExpectPageGeometry(page, (what + " referenced").c_str());
      if (nUi == UI_LANGUAGE_CHINESE) zhTL = Text(page, IDC_MFS_TL_GROUP);
      return IDCANCEL;
    });
    DoubleClick(m);
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
  EXPECT_EQ(zhTL, QString::fromUtf8("常亮时间(TL)"));
}

}  // namespace
