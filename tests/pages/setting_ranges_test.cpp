// The pages make only what the doors take: each setting a page edits within
// a range, typed at either end of it, is stored as typed and taken by the
// download's check; typed one past, it is refused with a box or held to the
// range while typed, never stored outside. A list offers exactly the range,
// and either end chosen is stored. The ranges are the ones the doors ask
// (SettingFieldsOf), so a page and a door that part ways fail here.
#include "sheet_fixture.h"

#include <string>
#include <vector>

#include "document/ProgramRules.h"
#include "pages/AnalogComparatorPage.h"
#include "pages/AnalogMathPage.h"
#include "pages/ArrayPage.h"
#include "pages/AstroPage.h"
#include "pages/AverageValuePage.h"
#include "pages/BlockPage.h"
#include "pages/CounterPage.h"
#include "pages/HoursCounterPage.h"
#include "pages/MaxMinPage.h"
#include "pages/MiscRelayPage.h"
#include "pages/PiPage.h"
#include "pages/QuadPage.h"
#include "pages/PwmPage.h"
#include "pages/RampPage.h"
#include "pages/StopWatchPage.h"
#include "pages/ThresholdPage.h"
#include "pages/Timer2Page.h"
#include "pages/UdcPage.h"
#include "pages/WeeklyPage.h"
#include "pages/YearlyPage.h"
#include "blocks/BlockTime.h"

using namespace sheettest;

namespace {

// The control of a setting: an edit typed into, a list chosen from, or
// none the test drives (the PI controller's direction, a pair of radio
// buttons a preset switches off).
enum class Kind { Edit, List, None };
struct Control {
  UINT nID;
  Kind kind = Kind::Edit;
};
Control List(UINT nID) { return {nID, Kind::List}; }

// The control of each setting of a type, in the order SettingFieldsOf gives them.
struct PageEdits {
  int nType;
  std::vector<Control> edits;
};

std::vector<PageEdits> AllPageEdits() {
  const std::vector<Control> counter = {{IDC_ON_THRESHOLD}, {IDC_OFF_THRESHOLD}, {IDC_START_VALUE}};
  const std::vector<Control> comparator = {{IDC_OFFSET}, {IDC_THRESHOLD1}, {IDC_THRESHOLD2}, {IDC_DECIMALS}};
  std::vector<Control> math;
  for (const MathValueIds& ids : kMathValueIds) math.push_back({ids.nEdit});
  math.push_back({IDC_AMATH_DECIMALS});
  std::vector<Control> operators = math;
  for (const MathOperatorIds& ids : kMathOperatorIds) operators.push_back(List(ids.nOperator));
  operators.push_back({IDC_AMATH_EN_ZERO, Kind::None});
  const std::vector<Control> yearly = {{IDC_YT_ON_MONTH}, {IDC_YT_ON_DAY}, {IDC_YT_OFF_MONTH},
                                       {IDC_YT_OFF_DAY},  {IDC_YT_ON_YEAR}, {IDC_YT_OFF_YEAR}};
  const Control mode = List(IDC_ARR_MODE), area = List(IDC_ARR_AREA), count = {IDC_ARR_COUNT}, steps = {IDC_ARR_STEPS};
  return {
      {800, counter},
      {848, counter},
      {801, {{IDC_MI_HOURS}, {IDC_MI_MINUTES}, {IDC_OT_HOURS}, {IDC_OT_MINUTES}}},
      {802, {{IDC_TRIGGER_ON}, {IDC_TRIGGER_OFF}, {IDC_GATE_SECONDS}, {IDC_GATE_HUNDREDTHS}}},
      {803, comparator},
      {804, comparator},
      {805, {{IDC_OFFSET}, {IDC_DECIMALS}}},
      {806, comparator},
      {807, comparator},
      {815, operators},
      {816, math},
      {817, {{IDC_OFFSET}, {IDC_RAMP_LEVEL1}, {IDC_RAMP_LEVEL2}, {IDC_RAMP_RATE}, {IDC_RAMP_MAX_OUTPUT},
             {IDC_RAMP_OFFSET}, {IDC_DECIMALS}}},
      {818, {{IDC_OFFSET}, {IDC_PI_SP}, {IDC_PI_MQ}, {IDC_PI_TI_MINUTES}, {IDC_PI_TI_SECONDS}, {IDC_DECIMALS},
             List(IDC_PI_PARAM_SET), {IDC_PI_UP, Kind::None}}},
      {819, {{IDC_OFFSET}, {IDC_PWM_RANGE_LOW}, {IDC_PWM_RANGE_HIGH}, {IDC_PWM_PERIOD_MAJOR}, {IDC_DECIMALS},
             List(IDC_PWM_HIGH_SPEED_OUT), List(IDC_PWM_TIME_BASE)}},
      {411, yearly},
      {412, {{IDC_AC_LON_DEG}, {IDC_AC_LON_MIN}, {IDC_AC_LON_SEC}, {IDC_AC_LAT_DEG}, {IDC_AC_LAT_MIN}, {IDC_AC_LAT_SEC},
             List(IDC_AC_EAST_WEST), List(IDC_AC_NORTH_SOUTH), List(IDC_AC_TIME_ZONE)}},
      {821, {{IDC_MM_PARAM}}}, {834, {{IDC_MM_PARAM}}}, {835, {{IDC_MM_PARAM}}}, {836, {{IDC_MM_PARAM}}},
      {837, {{IDC_MM_PARAM}}}, {846, {{IDC_MM_PARAM}}}, {854, {{IDC_MM_PARAM}}}, {862, {{IDC_MM_PARAM}}},
      {863, {{IDC_MM_PARAM}}}, {879, {{IDC_QUAD_A}, {IDC_QUAD_B}, {IDC_QUAD_C}, List(IDC_QUAD_DIR)}},
      {822, {List(IDC_AVG_TIME_BASE), {IDC_AVG_SAMPLING}, {IDC_AVG_SAMPLES}}},
      {405, {List(IDC_PULSE_CYCLES)}},
      {809, {{IDC_PRIORITY_R, Kind::None}}},
      {413, {List(IDC_SW_SELECTION)}}, {820, {List(IDC_SW_SELECTION)}}, {864, {List(IDC_SW_SELECTION)}},
      {871, {List(IDC_SW_SELECTION)}}, {872, {List(IDC_SW_SELECTION)}},
      {844, {mode, area, {IDC_ARR_ADDRESS}, count}},
      {845, {mode}},
      {849, {mode, area, count}},
      {850, {mode, area, count, steps}},
      {851, {area, count}},
      {852, {area, count, steps}},
      {856, {mode, area, {IDC_ARR_ADDRESS}, count}},
      {855, {List(IDC_UDC_PORT), {IDC_UDC_CYCLE}, List(IDC_UDC_TX_AREA), {IDC_UDC_TX_ADDRESS}, {IDC_UDC_TX_COUNT},
             List(IDC_UDC_RX_AREA), {IDC_UDC_RX_ADDRESS}, {IDC_UDC_RX_COUNT}}},
  };
}

class SettingRanges : public SheetTest {};

}  // namespace

TEST_F(SettingRanges, WhatAPageStoresTheDoorsTake) {
  int y = 60;
  for (const PageEdits& p : AllPageEdits()) {
    const std::span<const BlockSettingField> fields = SettingFieldsOf(p.nType);
    ASSERT_EQ(fields.size(), p.edits.size()) << p.nType;
    for (size_t i = 0; i < fields.size(); ++i) {
      CBlockObj* b = Add(p.nType, 100, y += 60);
      ASSERT_NE(b, nullptr) << p.nType;
      const int nId = b->m_nId;
      const int nLow = fields[i].nLow;
      const int nHigh = fields[i].high ? std::min(fields[i].high(*b), fields[i].nHigh) : fields[i].nHigh;
      const Control control = p.edits[i];
      if (control.kind == Kind::None) continue;
      const bool bList = control.kind == Kind::List;
      for (const int nTyped : {nLow, nHigh, nLow - 1, nHigh + 1}) {
        SCOPED_TRACE(testing::Message() << p.nType << " setting " << i + 1 << (bList ? " chosen " : " typed ") << nTyped);
        // A list has no entry past its ends: it offers exactly the range.
        if (bList && (nTyped < nLow || nTyped > nHigh)) continue;
        CTestAnswers::Reset();
        bool bAccepted = false;
        CTestAnswers::PushDialog([&](CDialog& d) {
          auto* page = dynamic_cast<CBlockPage*>(FamilyPage(d));
          if (bList) {
            QComboBox* c = Combo(page, static_cast<int>(control.nID));
            EXPECT_EQ(c->count(), nHigh - nLow + 1);
            Choose(c, nTyped - nLow);
          } else {
            TypeFocused(d, page, control.nID, QString::number(nTyped));
          }
          CTestAnswers::PushMessageBox(IDOK);
          bAccepted = page->UpdateData(TRUE);
          return bAccepted ? IDOK : IDCANCEL;
        });
        DoubleClick(b);
        b = doc.FindBlockByNumber(nId);
        ASSERT_NE(b, nullptr);
        const int nStored = *fields[i].value(*b);
        if (nTyped >= nLow && nTyped <= nHigh) {
          EXPECT_TRUE(bAccepted);
          EXPECT_EQ(nStored, nTyped);
        }
        if (bAccepted) {
          EXPECT_GE(nStored, nLow);
          EXPECT_LE(nStored, nHigh);
        } else {
          EXPECT_EQ(CTestAnswers::Pending(), 0u) << "a refusal is told";
        }
        CString error;
        EXPECT_TRUE(CheckProgramRules(doc, doc.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
      }
    }
  }
  CTestAnswers::Reset();
}

// A weekly cam's hour or minute past the top, as a file held it before the
// doors put it back: each cam page shows it as the top, and OK stores that,
// as the doors put it back.
TEST_F(SettingRanges, AWeeklyCamPastTheTopIsShownAndStoredAsTheTop) {
  auto* w = static_cast<CBlockTime*>(Add(410, 100, 100));
  ASSERT_NE(w, nullptr);
  for (int c = 0; c < WT_CAM_COUNT; ++c) {
    w->m_bCamOnDisabled[c] = w->m_bCamOffDisabled[c] = FALSE;
    w->m_nCamOn[c][0] = w->m_nCamOff[c][0] = 30;
    w->m_nCamOn[c][1] = w->m_nCamOff[c][1] = 75;
  }
  std::vector<QString> shown;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& s = dynamic_cast<CAllPropertySheet&>(d);
    for (int c = 0; c < WT_CAM_COUNT; ++c) {
      s.SetActivePage(c + 1);
      for (const UINT nID : {IDC_ON_HOUR, IDC_ON_MINUTE, IDC_OFF_HOUR, IDC_OFF_MINUTE})
        shown.push_back(Text(s.m_pCamPage[c], nID));
    }
    return IDOK;
  });
  DoubleClick(w);
  std::vector<QString> tops;
  for (int c = 0; c < WT_CAM_COUNT; ++c) tops.insert(tops.end(), {"23", "59", "23", "59"});
  EXPECT_EQ(shown, tops);
  for (int c = 0; c < WT_CAM_COUNT; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(w->m_nCamOn[c][0], 23);
    EXPECT_EQ(w->m_nCamOn[c][1], 59);
    EXPECT_EQ(w->m_nCamOff[c][0], 23);
    EXPECT_EQ(w->m_nCamOff[c][1], 59);
  }
  CString error;
  EXPECT_TRUE(CheckProgramRules(doc, doc.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
}
