#include "blocks/BlockTime.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "family_table.h"

namespace {

using B = CBlockObj;

template <class T>
CBlockObj* Make(int nType) { return new T(nType); }

#define ROW(type, cls) type, [] { return Make<cls>(type); }, RUNTIME_CLASS(cls)

// Every timer and calendar block: the type table row and the class defaults.
// Parameter fields a class does not name keep the base defaults (base 2, zero).
TEST(TimeFamily, TypedConstructionFollowsTheTypeTable) {
  const std::vector<FamilyRow> rows = {
      {ROW(400, CBlockDPR), "13", "1", {{1, 55}, {2, 53}}, 0, 8, 15, 0, 99, {{&B::m_nTime1Base, 2}}},
      {ROW(401, CBlockDDR), "113", "1", {{2, 55}, {3, 53}, {4, 53}}, 0, 12, 15, 0, 99, {}},
      {ROW(402, CBlockMPLR), "13", "1", {{1, 55}, {2, 55}, {3, 53}, {4, 53}}, 0, 12, 15, 0, 99,
       {{&B::m_nTime1Base, 2}, {&B::m_nTime2Base, 2}}},
      {ROW(403, CBlockPLR), "113", "1", {{2, 55}, {3, 53}, {4, 53}}, 0, 12, 15, 0, 99, {}},
      {ROW(404, CBlockCPG), "13", "1", {{1, 55}, {2, 53}}, 0, 8, 15, 0, 99, {}},
      {ROW(405, CBlockRPR), "113", "1", {{2, 55}, {3, 55}, {4, 58}, {5, 53}, {6, 53}}, 0, 16, 15, 0, 99,
       {{&B::m_nPulseCount, 0}}},
      {ROW(406, CBlockAPG), "113", "1", {{2, 55}, {3, 55}, {4, 53}}, 0, 12, 15, 0, 99, {}},
      {ROW(407, CBlockRG), "13", "1", {{1, 55}, {2, 55}, {3, 53}, {4, 53}}, 0, 12, 0x06, 0, 99, {}},
      {ROW(408, CBlockSLS), "13", "1", {{1, 55}, {2, 55}, {3, 55}, {4, 53}}, 0, 12, 15, 0, 99,
       {{&B::m_nTime1Base, 1}, {&B::m_nTime2Base, 2}, {&B::m_nTime3Low, 15}, {&B::m_nTime3High, 0},
        {&B::m_nTime4Low, 1}, {&B::m_nTime4High, 0}}},
      {ROW(409, CBlockMFS), "113", "1", {{2, 55}, {3, 55}, {4, 55}, {5, 55}, {6, 53}}, 0, 16, 15, 0, 99, {}},
      // The weekly timer's three cam pins are parameter pins: their sources are slot codes too.
      {ROW(410, CBlockWT), "333", "1",
       {{0, 55}, {1, 55}, {2, 55}, {3, 55}, {4, 55}, {5, 55}, {6, 54}, {7, 54}, {8, 54}, {9, 56}}, 0, 20, 0x06, 0,
       99, {{&B::m_nOptD, 0}}},
      {ROW(411, CBlockYT), "3", "1", {{0, 55}, {1, 55}, {2, 55}, {3, 55}, {4, 53}, {5, 53}}, 0, 8, 0x06, 0, 99,
       {{&B::m_nTime1High, 1}, {&B::m_nTime1Low, 1}, {&B::m_nTime2High, 1}, {&B::m_nTime2Low, 1},
        {&B::m_nOptC, 0}, {&B::m_nOptE, 1}, {&B::m_nOptF, 2099}, {&B::m_nOptG, 2000}}},
      // The astronomical clock's last slot lies past its output pin, whose source stays 0.
      {ROW(412, CBlockAC), "3", "1",
       {{0, 55}, {1, 89}, {2, 90}, {3, 91}, {4, 88}, {5, 89}, {6, 90}, {7, 91}, {8, 92}, {9, 93}, {11, 53}}, 0, 16,
       0x0E, 0, 99, {{&B::m_nTime1Base, 0}, {&B::m_nTime2Base, 0}}},
      {ROW(413, CBlockSW), "1113", "2", {{3, 55}, {4, 53}}, 5, 16, 0x3F, 0, 99, {{&B::m_nTime1Base, 1}}},
  };
  for (const FamilyRow& row : rows) CheckFamilyRow(row);
}

// The family constructor: no cam has a day or a time, every on and off time
// is disabled, the value is clear and the value text is due for formatting.
TEST(TimeFamily, FamilyDefaultsOfEveryClass) {
  const std::vector<std::function<CBlockTime*()>> makers = {
      [] { return new CBlockDPR(400); }, [] { return new CBlockDDR(401); }, [] { return new CBlockMPLR(402); },
      [] { return new CBlockPLR(403); }, [] { return new CBlockCPG(404); }, [] { return new CBlockRPR(405); },
      [] { return new CBlockAPG(406); }, [] { return new CBlockRG(407); },  [] { return new CBlockSLS(408); },
      [] { return new CBlockMFS(409); }, [] { return new CBlockWT(410); },  [] { return new CBlockYT(411); },
      [] { return new CBlockAC(412); },  [] { return new CBlockSW(413); }};
  for (const auto& make : makers) {
    CBlockTime* p = make();
    SCOPED_TRACE(p->GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CBlockTime)));
    for (int nCam = 0; nCam < WT_CAM_COUNT; ++nCam) {
      for (int nDay = 0; nDay < WT_DAYS_PER_WEEK; ++nDay) EXPECT_EQ(p->m_nCamDays[nCam][nDay], 0);
      EXPECT_EQ(p->m_nCamOn[nCam][0] | p->m_nCamOn[nCam][1], 0);
      EXPECT_EQ(p->m_nCamOff[nCam][0] | p->m_nCamOff[nCam][1], 0);
      EXPECT_EQ(p->m_bCamOnDisabled[nCam], 1);
      EXPECT_EQ(p->m_bCamOffDisabled[nCam], 1);
    }
    EXPECT_EQ(p->m_nValueTextState, -1);
    EXPECT_DOUBLE_EQ(p->m_dValue, 0.0);
    EXPECT_DOUBLE_EQ(p->m_dRemaining, 0.0);
    EXPECT_EQ(p->m_bTiming, 0);
    EXPECT_EQ(p->m_nPhase, 0);
    EXPECT_EQ(p->m_bDone, 0);
    EXPECT_EQ(p->m_nCacheBase, 0);
    delete p;
  }
}

TEST(TimeFamily, RunStateOfTheClassesStartsIdle) {
  CBlockRPR rpr(BLOCK_TYPE_RPR);
  EXPECT_EQ(rpr.m_nPulseIndex, -1);
  EXPECT_EQ(rpr.m_nPulseTotal, 0);
  CBlockAPG apg(BLOCK_TYPE_APG), apgArchive;
  EXPECT_EQ(apg.m_bStoppedInPulse, 0);
  EXPECT_EQ(apgArchive.m_bStoppedInPulse, 0);
  CBlockRG rg(BLOCK_TYPE_RG);
  EXPECT_EQ(rg.m_nOnSeconds | rg.m_nOnHundredths | rg.m_nOffSeconds | rg.m_nOffHundredths, 0);
  CBlockMFS mfs(BLOCK_TYPE_MFS);
  EXPECT_EQ(mfs.m_nState, 0);
  EXPECT_EQ(mfs.m_byWarn, 0);
  CBlockSLS sls(BLOCK_TYPE_SLS);
  EXPECT_EQ(sls.m_byWarn, 0);
}

TEST(TimeFamily, FamilyBaseIsSchemaZeroAndConcreteClassesDeriveFromIt) {
  EXPECT_EQ(RUNTIME_CLASS(CBlockTime)->GetSchema(), 0u);
  EXPECT_FALSE(RUNTIME_CLASS(CBlockTime)->IsVersionable());
  EXPECT_TRUE(RUNTIME_CLASS(CBlockTime)->IsDerivedFrom(RUNTIME_CLASS(CBlockObj)));
  for (const CRuntimeClass* pClass :
       {RUNTIME_CLASS(CBlockDPR), RUNTIME_CLASS(CBlockDDR), RUNTIME_CLASS(CBlockMPLR), RUNTIME_CLASS(CBlockPLR),
        RUNTIME_CLASS(CBlockCPG), RUNTIME_CLASS(CBlockRPR), RUNTIME_CLASS(CBlockAPG), RUNTIME_CLASS(CBlockRG),
        RUNTIME_CLASS(CBlockSLS), RUNTIME_CLASS(CBlockMFS), RUNTIME_CLASS(CBlockWT), RUNTIME_CLASS(CBlockYT),
        RUNTIME_CLASS(CBlockAC), RUNTIME_CLASS(CBlockSW)}) {
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CBlockTime)) << pClass->m_lpszClassName;
  }
}

// A weekly timer with a distinct cam table: Monday 08:00-17:00 on cam 0,
// Saturday on at 22:00 only on cam 2.
void SetCams(CBlockWT& wt) {
  wt.m_nCamDays[0][1] = 1;
  wt.m_nCamOn[0][0] = 8;
  wt.m_nCamOff[0][0] = 17;
  wt.m_bCamOnDisabled[0] = 0;
  wt.m_bCamOffDisabled[0] = 0;
  wt.m_nCamDays[2][6] = 1;
  wt.m_nCamOn[2][0] = 22;
  wt.m_nCamOn[2][1] = 30;
  wt.m_bCamOnDisabled[2] = 0;
  wt.m_nOptD = 1;
}

void ExpectCams(const CBlockTime& t) {
  EXPECT_EQ(t.m_nCamDays[0][1], 1);
  EXPECT_EQ(t.m_nCamOn[0][0], 8);
  EXPECT_EQ(t.m_nCamOff[0][0], 17);
  EXPECT_EQ(t.m_bCamOnDisabled[0], 0);
  EXPECT_EQ(t.m_bCamOffDisabled[0], 0);
  EXPECT_EQ(t.m_bCamOnDisabled[1], 1);
  EXPECT_EQ(t.m_nCamDays[2][6], 1);
  EXPECT_EQ(t.m_nCamOn[2][1], 30);
  EXPECT_EQ(t.m_bCamOnDisabled[2], 0);
  EXPECT_EQ(t.m_bCamOffDisabled[2], 1);
}

// The cams travel with the copy on either series; the pulse option only on
// the newer series, with the other class extras.
TEST(TimeFamily, WeeklyTimerCopiesItsCamsWhateverTheSeries) {
  struct Case {
    WORD wModel;
    int nOptD;
  };
  for (const Case& c : {Case{0x5101, 1}, Case{0x5001, 0}}) {
    SCOPED_TRACE(c.wModel);
    CFenraDoc doc;
    doc.m_hardware.m_wModel = c.wModel;
    CActiveDocumentScope scope(&doc);
    CBlockWT src(BLOCK_TYPE_WT), dst(BLOCK_TYPE_WT);
    SetCams(src);
    src.m_strName = _T("WT1");
    src.CopyTo(&dst, FALSE);
    ExpectCams(dst);
    EXPECT_EQ(dst.m_strName, CString(_T("WT1")));
    EXPECT_EQ(dst.m_nOptD, c.nOptD);
  }
}

// Other timers keep the destination's cam table; a NULL destination is ignored;
// a destination outside the family takes only the base part.
TEST(TimeFamily, CopyOfOtherTimersAndOddDestinations) {
  CBlockYT yt(BLOCK_TYPE_YT), ytDst(BLOCK_TYPE_YT);
  yt.m_nCamDays[0][3] = 1;
  yt.m_bCamOnDisabled[0] = 0;
  yt.CopyTo(&ytDst, FALSE);
  EXPECT_EQ(ytDst.m_nCamDays[0][3], 0);
  EXPECT_EQ(ytDst.m_bCamOnDisabled[0], 1);

  CBlockWT wt(BLOCK_TYPE_WT);
  SetCams(wt);
  wt.CopyTo(nullptr, TRUE);
  wt.CopyTo(&wt, TRUE);  // onto itself: unchanged
  ExpectCams(wt);
  CBlockObj plain(BLOCK_TYPE_SOFTKEY, 4);
  wt.m_strName = _T("WT2");
  wt.CopyTo(&plain, FALSE);
  EXPECT_EQ(plain.m_strName, CString(_T("WT2")));
}

}  // namespace
