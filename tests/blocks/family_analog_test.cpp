/*
 * Checks the construction, the default settings and the copying of the analog blocks, on blocks
 * that stand alone without a document. Construction is compared row by row with a table through
 * CheckFamilyRow. For copying, SetDistinctSettings fills a source, CopyTo transfers it, and
 * ExpectSettingsCopied checks the part that all the tested types carry over; the test itself then
 * checks the controller settings, which depend on the type. The two helpers hold the same literals
 * and must be changed together.
 */
#include "blocks/BlockAnalog.h"
#include "family_table.h"

namespace {


using B = CBlockObj;

TEST(AnalogFamily, TypedConstructionFollowsTheTypeTable) {
  // Each row holds a factory instead of a block, so a block is built only when the factory is
  // called, and the caller receives the raw pointer from new. The member pointers at the end of a
  // row name CBlockObj fields together with their values, for fields that only some types set,
  // such as m_nTime1High 10 and m_nTime2High 1000 for ARAMP.
  const std::vector<FamilyRow> rows = {
      {803, [] { return new CBlockACOMP(BLOCK_TYPE_ACOMP); }, RUNTIME_CLASS(CBlockACOMP), "223", "1",
       {{2, 55}, {3, 71}, {4, 72}, {5, 73}, {6, 74}, {7, 53}}, 8, 24, 0x1F, -20000, 20000, {}},
      {804, [] { return new CBlockATHTRG(BLOCK_TYPE_ATHTRG); }, RUNTIME_CLASS(CBlockATHTRG), "23", "1",
       {{1, 55}, {2, 71}, {3, 72}, {4, 73}, {5, 74}, {6, 53}}, 7, 16, 0x1F, -20000, 20000, {}},
      {805, [] { return new CBlockAAMP(BLOCK_TYPE_AAMP); }, RUNTIME_CLASS(CBlockAAMP), "23", "2",
       {{1, 72}, {2, 73}, {3, 74}, {4, 53}}, 5, 12, 0x3F, -20000, 20000, {}},
      {806, [] { return new CBlockAWDOG(BLOCK_TYPE_AWDOG); }, RUNTIME_CLASS(CBlockAWDOG), "123", "1",
       {{2, 55}, {3, 72}, {4, 73}, {5, 74}, {6, 53}}, 7, 20, 0x1E, -20000, 20000, {{&B::m_nOptA, 0}}},
      {807, [] { return new CBlockADTRG(BLOCK_TYPE_ADTRG); }, RUNTIME_CLASS(CBlockADTRG), "23", "1",
       {{1, 55}, {2, 75}, {3, 72}, {4, 73}, {5, 74}, {6, 53}}, 7, 16, 0x1E, -20000, 20000, {}},
      {815, [] { return new CBlockAMATH(BLOCK_TYPE_AMATH); }, RUNTIME_CLASS(CBlockAMATH), "13", "2",
       {{1, 55}, {2, 70}, {3, 71}, {4, 73}, {5, 61}, {6, 62}, {7, 63}, {8, 64}, {9, 74}, {11, 53}}, 11, 20, 0x3F,
       -32768, 32767, {{&B::m_nTime2Base, 1}, {&B::m_nTime1Base, 2}}},
      {816, [] { return new CBlockAMUX(BLOCK_TYPE_AMUX); }, RUNTIME_CLASS(CBlockAMUX), "1113", "2",
       {{3, 55}, {4, 70}, {5, 71}, {6, 73}, {7, 74}, {8, 53}}, 9, 20, 0x3F, -32768, 32767, {}},
      {817, [] { return new CBlockARAMP(BLOCK_TYPE_ARAMP); }, RUNTIME_CLASS(CBlockARAMP), "1113", "2",
       {{3, 55}, {4, 71}, {5, 76}, {6, 77}, {7, 78}, {8, 72}, {9, 73}, {11, 74}, {12, 53}}, 12, 28, 0x3F, -20000,
       20000, {{&B::m_nTime1High, 10}, {&B::m_nTime2High, 1000}}},
      {818, [] { return new CBlockPI(BLOCK_TYPE_PI); }, RUNTIME_CLASS(CBlockPI), "1123", "2",
       {{3, 55}, {4, 71}, {5, 76}, {6, 77}, {7, 89}, {8, 79}, {9, 72}, {11, 73}, {12, 78}, {13, 74}, {14, 53}}, 14,
       28, 0x3F, -20000, 20000, {{&B::m_nOptA, 1}}},
      {819, [] { return new CBlockPWM(BLOCK_TYPE_PWM); }, RUNTIME_CLASS(CBlockPWM), "123", "1",
       {{2, 55}, {3, 72}, {4, 73}, {5, 89}, {6, 79}, {7, 95}, {8, 96}, {9, 74}, {11, 53}}, 11, 24, 0x1E, -20000,
       20000, {}},
      {820, [] { return new CBlockAFILTER(BLOCK_TYPE_AFILTER); }, RUNTIME_CLASS(CBlockAFILTER), "23", "2",
       {{1, 55}, {2, 94}, {3, 53}}, 4, 8, 0x3F, -20000, 20000, {{&B::m_nTime1Base, 3}}},
      {821, [] { return new CBlockMAXMIN(BLOCK_TYPE_MAXMIN); }, RUNTIME_CLASS(CBlockMAXMIN), "1123", "2",
       {{3, 55}, {4, 72}, {5, 53}}, 6, 16, 0x3F, -20000, 20000, {{&B::m_nOptL, 0}}},
      {822, [] { return new CBlockAVGVAL(BLOCK_TYPE_AVGVAL); }, RUNTIME_CLASS(CBlockAVGVAL), "1123", "2",
       {{3, 55}, {4, 72}, {5, 53}}, 6, 16, 0x3F, -20000, 32767,
       {{&B::m_nTime1Low, 1}, {&B::m_nTime1High, 1}, {&B::m_nTime1Base, 0}}},
  };
  for (const FamilyRow& row : rows) CheckFamilyRow(row);
}

// A comparator and a PWM block stand for the family because they differ in one default: m_nOption2
// starts at 0 in the first and at 4 in the second.
TEST(AnalogFamily, FamilyDefaultsOfANewBlock) {
  CBlockACOMP acomp(BLOCK_TYPE_ACOMP);
  CBlockPWM pwm(BLOCK_TYPE_PWM);
  // The casts give the braced list one element type; without them the two pointer types differ and
  // the loop would not compile.
  for (CBlockAnalog* p : {static_cast<CBlockAnalog*>(&acomp), static_cast<CBlockAnalog*>(&pwm)}) {
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CBlockAnalog)));
    EXPECT_EQ(p->m_nSensor, 0);
    EXPECT_EQ(p->m_nRangeMin, 0);
    EXPECT_EQ(p->m_nRangeMax, 1000);
    EXPECT_DOUBLE_EQ(p->m_dGain, 1.0);
    EXPECT_EQ(p->m_nOffset, 0);
    EXPECT_EQ(p->m_nResolution, 1);
    // The controller settings have these defaults even in a comparator, which does not copy them,
    // so a destination's untouched defaults can be told from copied values later on.
    EXPECT_EQ(p->m_nPiSet, 0);
    EXPECT_DOUBLE_EQ(p->m_dKC, 0.5);
    EXPECT_EQ(p->m_nTiCheck, 1);
    EXPECT_EQ(p->m_nTiMinutes, 0);
    EXPECT_EQ(p->m_nTiSeconds, 30);
    EXPECT_EQ(p->m_nAQ, 0);
  }
  EXPECT_EQ(acomp.m_nOption2, 0);
  EXPECT_EQ(pwm.m_nOption2, 4);
  EXPECT_EQ(RUNTIME_CLASS(CBlockAnalog)->GetSchema(), 0u);
  EXPECT_FALSE(RUNTIME_CLASS(CBlockAnalog)->IsVersionable());
}

// Fills the family's settings with values no constructor uses.
void SetDistinctSettings(CBlockAnalog& b) {
  // From here to m_nResolution are the settings that each tested analog type copies. m_nResolution
  // becomes 0 because a new block already has 1.
  b.m_nSensor = 3;
  b.m_nRangeMin = -50;
  b.m_nRangeMax = 450;
  b.m_dGain = 2.5;
  b.m_nOffset = -7;
  b.m_nThreshold1 = 120;
  b.m_nThreshold2 = 80;
  b.m_nDecimals = 2;
  b.m_nUnit = 1;
  b.m_nResolution = 0;
  // The controller settings, which are copied or not depending on the type. Each differs from its
  // default, and m_nOption2 is 1 because 0 and 4 are both defaults of some type; a value equal to
  // the default would hide a missing copy.
  b.m_nPiSet = 5;
  b.m_dKC = 3.25;
  b.m_nTiCheck = 0;
  b.m_nTiMinutes = 12;
  b.m_nTiSeconds = 7;
  b.m_nOption2 = 1;
}

// Leaves out the controller settings on purpose, since a PI, a PWM and a comparator destination
// each end up with different ones.
void ExpectSettingsCopied(const CBlockAnalog& d) {
  EXPECT_EQ(d.m_nSensor, 3);
  EXPECT_EQ(d.m_nRangeMin, -50);
  EXPECT_EQ(d.m_nRangeMax, 450);
  EXPECT_DOUBLE_EQ(d.m_dGain, 2.5);
  EXPECT_EQ(d.m_nOffset, -7);
  EXPECT_EQ(d.m_nThreshold1, 120);
  EXPECT_EQ(d.m_nThreshold2, 80);
  EXPECT_EQ(d.m_nDecimals, 2);
  EXPECT_EQ(d.m_nUnit, 1);
  EXPECT_EQ(d.m_nResolution, 0);
}

// A PI block copies all six controller settings, a PWM block m_nOption2 alone, and a comparator
// none of them. What is not copied keeps the destination's own default.
TEST(AnalogFamily, CopyCarriesControllerSettingsOnlyForPIAndPWM) {
  {
    CBlockPI src(BLOCK_TYPE_PI), dst(BLOCK_TYPE_PI);
    SetDistinctSettings(src);
    src.m_nTime1High = 77;
    src.CopyTo(&dst, FALSE);
    ExpectSettingsCopied(dst);
    EXPECT_EQ(dst.m_nTime1High, 77);  // the base part is copied too
    EXPECT_EQ(dst.m_nPiSet, 5);
    EXPECT_DOUBLE_EQ(dst.m_dKC, 3.25);
    EXPECT_EQ(dst.m_nTiCheck, 0);
    EXPECT_EQ(dst.m_nTiMinutes, 12);
    EXPECT_EQ(dst.m_nTiSeconds, 7);
    EXPECT_EQ(dst.m_nOption2, 1);
  }
  {
    CBlockPWM src(BLOCK_TYPE_PWM), dst(BLOCK_TYPE_PWM);
    SetDistinctSettings(src);
    src.CopyTo(&dst, FALSE);
    ExpectSettingsCopied(dst);
    EXPECT_EQ(dst.m_nOption2, 1);
    // The source holds 5, 3.25 and 7 in these fields, so the defaults here show that they stayed
    // behind.
    EXPECT_EQ(dst.m_nPiSet, 0);
    EXPECT_DOUBLE_EQ(dst.m_dKC, 0.5);
    EXPECT_EQ(dst.m_nTiSeconds, 30);
  }
  {
    CBlockACOMP src(BLOCK_TYPE_ACOMP), dst(BLOCK_TYPE_ACOMP);
    SetDistinctSettings(src);
    src.m_nAQ = 99;  // run-time values stay the destination's
    src.CopyTo(&dst, FALSE);
    ExpectSettingsCopied(dst);
    // The source holds 1, so 0 is the comparator's own default.
    EXPECT_EQ(dst.m_nOption2, 0);
    EXPECT_DOUBLE_EQ(dst.m_dKC, 0.5);
    EXPECT_EQ(dst.m_nAQ, 0);
  }
}

TEST(AnalogFamily, CopyToNullOrOtherClassTouchesOnlyWhatExists) {
  CBlockACOMP src(BLOCK_TYPE_ACOMP);
  SetDistinctSettings(src);
  // There is no value to check; returning from the call is the whole test.
  src.CopyTo(nullptr, TRUE);  // nothing happens
  // A plain CBlockObj has none of the analog fields, so CopyTo must look at the destination's
  // class before it writes them; otherwise it would write beyond the object. The name belongs to
  // the base part and has to arrive.
  CBlockObj plain(BLOCK_TYPE_SOFTKEY, 4);
  src.m_strName = _T("CMP1");
  src.CopyTo(&plain, FALSE);  // a non-analog destination takes the base part only
  EXPECT_EQ(plain.m_strName, CString(_T("CMP1")));
}

}  // namespace
