// The description and LCD value texts of value elements, by block type and
// parameter number, from the examples of the catalogue's families.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockTime.h"
#include "blocks/Evaluation.h"
#include "document/DocFile.h"
#include "messagetext/WidgetText.h"
#include "messagetext/core/ParamCatalogue.h"
#include "messagetext/core/Widget.h"
#include "platform/ui/Afx.h"
#include "shell/core/AppGlobals.h"
#include "support/simulation/SimTestDoc.h"
#include "support/table/Rows.h"

namespace {

struct Case {
  const char* name;
  int nType;
  int nParam;
  std::function<void(CBlockObj&, CBlockObj& ref)> setup;
  const char16_t* desc;
  const char16_t* value;
  int nKind = 0;
};

CBlockAnalog& A(CBlockObj& b) { return static_cast<CBlockAnalog&>(b); }

// Makes parameter nRef + 1 of b take its value from ref.
void Refer(CBlockObj& b, int nRef, CBlockObj& ref) {
  int* flags[4] = {&b.m_nOptH, &b.m_nOptI, &b.m_nOptJ, &b.m_nOptK};
  *flags[nRef] = 1;
  b.m_pRefBlock[nRef] = &ref;
  b.m_nRefId[nRef] = ref.m_nId;
}

class WidgetText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    RegisterBlockClasses();
  }
  static void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CBlockObj> b(CreateBlockByType(c.nType));
    std::unique_ptr<CBlockObj> ref(CreateBlockByType(800));
    ASSERT_TRUE(b && ref);
    b->m_nId = 9001;
    ref->m_nId = 9012;
    c.setup(*b, *ref);
    CString desc, value;
    FormatWidgetText(b.get(), nullptr, desc, c.nParam, c.nKind);
    FormatWidgetValue(b.get(), nullptr, value, c.nParam, c.nKind);
    EXPECT_EQ(desc, CString(c.desc));
    EXPECT_EQ(value, CString(c.value));
  }
};

auto none = [](CBlockObj&, CBlockObj&) {};

}  // namespace

TEST_F(WidgetText, Timers) {
  const Case cases[] = {
      {"on-delay 2:30 in base 1, not timing", 400, 4,
       [](CBlockObj& b, CBlockObj&) { b.m_nTime1Base = 1; b.m_nTime1High = 2; b.m_nTime1Low = 30; },
       u"02:30 Minutes(..", u"02:30m"},
      {"the same referring to block 9012", 400, 4,
       [](CBlockObj& b, CBlockObj& r) { b.m_nTime1Base = 1; b.m_nRef1Base = 1; Refer(b, 0, r); }, u"00:00 Minutes(..",
       u"B12s"},
      {"a timer left timing by a run that has ended counts nothing down", 400, 50,
       [](CBlockObj& b, CBlockObj&) {
         b.m_nTime1Base = 2;
         b.m_nValueTextState = 4;
         b.m_dRemaining = 1505;
         static_cast<CBlockTime&>(b).m_bTiming = 1;
       },
       u"00:00 Seconds..", u"00:00s"},
      {"off-delay in hours", 401, 5, [](CBlockObj& b, CBlockObj&) { b.m_nTime1Base = 0; b.m_nTime1High = 1; b.m_nTime1Low = 5; },
       u"01:05 Hours(h:m)", u"01:05h"},
      {"on/off delay's off time is slot 2", 402, 7,
       [](CBlockObj& b, CBlockObj&) { b.m_nValueTextState = -1; b.m_nTime2Base = 2; b.m_nTime2High = 3; b.m_nTime2Low = 4; },
       u"03:04 Seconds..", u"03:04s"},
      {"stairwell pre-warning period is slot 4", 408, 13,
       [](CBlockObj& b, CBlockObj&) { b.m_nTime2Base = 1; b.m_nTime4High = 0; b.m_nTime4Low = 15; }, u"00:15 Minutes(..",
       u"00:15m"},
      {"random generator's max off delay", 407, 11,
       [](CBlockObj& b, CBlockObj&) { b.m_nTime2Base = 0; b.m_nTime2High = 12; }, u"12:00 Hours(h:m)", u"12:00h"},
      {"a timer parameter of another type", 400, 6, none, u"", u""},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(WidgetText, Clocks) {
  const Case cases[] = {
      {"weekly timer cam 2 on time", 410, 45,
       [](CBlockObj& b, CBlockObj&) { static_cast<CBlockTime&>(b).m_nCamOn[1][0] = 7; static_cast<CBlockTime&>(b).m_nCamOn[1][1] = 30; },
       u"07:30 Hours", u"07:30", 3},
      {"yearly timer dates", 411, 35, [](CBlockObj& b, CBlockObj&) { b.m_nTime1High = 12; b.m_nTime1Low = 24; },
       u"12.24 Day.Month", u"12.24 "},
      {"yearly timer every month", 411, 36, [](CBlockObj& b, CBlockObj&) { b.m_nOptC = 1; b.m_nTime2Low = 5; },
       u"**.05 Day.Month", u"**.05 "},
      {"time zone 13 is -1", 412, 77, [](CBlockObj& b, CBlockObj&) { b.m_nTime2Base = 13; }, u"-1", u"-1"},
      {"longitude", 412, 75,
       [](CBlockObj& b, CBlockObj&) { b.m_nTime1High = 1; b.m_nTime2High = 8; b.m_nTime3High = 41; b.m_nTime4High = 5; },
       u"", u"W8.41'5\""},
      {"sunrise", 412, 78, none, u"00:00 Hours(h:m)", u"00:00h"},
      {"stopwatch time base", 413, 80, [](CBlockObj& b, CBlockObj&) { b.m_nTime1Base = 5; }, u"ms", u"ms"},
      {"stopwatch lap time has no text", 413, 82, none, u"", u""},
  };
  for (const Case& c : cases) Check(c);
  // The weekly timer lists Monday to Sunday.
  std::unique_ptr<CBlockObj> wt(CreateBlockByType(410));
  for (int d = 1; d <= 5; ++d) static_cast<CBlockTime&>(*wt).m_nCamDays[0][d] = 1;
  CString days, value;
  FormatWidgetText(wt.get(), nullptr, days, 15, 0);
  FormatWidgetValue(wt.get(), nullptr, value, 15, 0);
  EXPECT_EQ(days, CString(u"MTWTF--"));
  EXPECT_EQ(value, CString(u"MTWTF--"));
}

TEST_F(WidgetText, CountersAndTriggers) {
  const Case cases[] = {
      {"counter value while editing", 800, 16, [](CBlockObj& b, CBlockObj&) { b.m_dValue = 77.9; b.m_strValueText = u"x"; },
       u"77", u"x"},
      {"counter on threshold", 800, 17, [](CBlockObj& b, CBlockObj&) { b.m_nTime1High = 7; }, u"7", u"7"},
      {"counter off threshold from a block", 800, 18,
       [](CBlockObj& b, CBlockObj& r) { r.m_dValue = 3; Refer(b, 1, r); }, nullptr, u"B12"},
      {"counter start value", 800, 64, [](CBlockObj& b, CBlockObj&) { b.m_nStartValue = 42; }, u"42", u"42"},
      {"hours counter interval above 9999", 801, 19, [](CBlockObj& b, CBlockObj&) { b.m_nTime1High = 12000; }, u"9999",
       u"12000"},
      {"hours counter time to go", 801, 20, [](CBlockObj& b, CBlockObj&) { static_cast<CBlockHCOUNTER&>(b).m_nMn = 61; },
       u"2", u"2"},
      {"hours counter MN h:m", 801, 66, [](CBlockObj& b, CBlockObj&) { static_cast<CBlockHCOUNTER&>(b).m_nMn = 61; },
       u"1:1 Hours(h:m)", u"1h:1m"},
      {"frequency trigger gate time", 802, 23, [](CBlockObj& b, CBlockObj&) { b.m_nTime2High = 1; b.m_nTime2Low = 50; },
       u"01:50 Seconds..", u"01:50s"},
      {"frequency trigger thresholds", 802, 38, [](CBlockObj& b, CBlockObj&) { b.m_nTime1Low = 9; }, u"9", u"9"},
  };
  for (const Case& c : cases) {
    if (!c.desc) {
      // Only the value is fixed: the description shows the referenced value.
      std::unique_ptr<CBlockObj> b(CreateBlockByType(c.nType)), ref(CreateBlockByType(800));
      ref->m_nId = 9012;
      c.setup(*b, *ref);
      CString value;
      FormatWidgetValue(b.get(), nullptr, value, c.nParam, 0);
      EXPECT_EQ(value, CString(c.value)) << c.name;
      continue;
    }
    Check(c);
  }
}

TEST_F(WidgetText, AnalogFunctions) {
  const Case cases[] = {
      {"comparator On, 2 decimals", 803, 24,
       [](CBlockObj& b, CBlockObj&) { A(b).m_nThreshold1 = 1234; A(b).m_nDecimals = 2; }, u"  12.34", u"  12.34"},
      {"comparator On, 0 decimals", 803, 24,
       [](CBlockObj& b, CBlockObj&) { A(b).m_nThreshold1 = 1234; A(b).m_nDecimals = 0; }, u"  1234 ", u"  1234 "},
      {"decimals outside 0-3 leave it empty", 803, 24, [](CBlockObj& b, CBlockObj&) { A(b).m_nDecimals = 7; }, u"", u""},
      {"deviation trigger adds On to Off", 807, 25,
       [](CBlockObj& b, CBlockObj&) { A(b).m_nThreshold1 = 100; A(b).m_nThreshold2 = 20; A(b).m_nDecimals = 0; },
       u"   120 ", u"   120 "},
      {"deviation trigger's differential does not add", 807, 31,
       [](CBlockObj& b, CBlockObj&) { A(b).m_nThreshold1 = 100; A(b).m_nThreshold2 = 20; A(b).m_nDecimals = 0; },
       u"    20 ", u"    20 "},
      {"gain", 805, 26, [](CBlockObj& b, CBlockObj&) { A(b).m_dGain = 1.5; }, u" 1.50", u" 1.50"},
      {"offset", 805, 27, [](CBlockObj& b, CBlockObj&) { A(b).m_nOffset = -12; }, u"   -12", u"   -12"},
      {"amplifier output", 805, 28, [](CBlockObj& b, CBlockObj&) { A(b).m_nAx = 555; A(b).m_nDecimals = 1; }, u"   55.5",
       u"   55.5"},
      {"PI integration time", 818, 112,
       [](CBlockObj& b, CBlockObj&) { A(b).m_nTiMinutes = 1; A(b).m_nTiSeconds = 5; }, u"01:05m", u"01:05m"},
      {"PI Aq", 818, 114, none, u" 0.000", u"0"},
      {"filter samples", 820, 88, [](CBlockObj& b, CBlockObj&) { b.m_nTime1Base = 2; }, u"32", u"32"},
      {"average sampling time", 822, 91, [](CBlockObj& b, CBlockObj&) { b.m_nTime1High = 5; b.m_nTime1Base = 1; }, u"5h",
       u"5h"},
      {"math error without a block", 823, 99, none, u"", u"----"},
      {"ramp speed in the short form", 817, 107,
       [](CBlockObj& b, CBlockObj&) { b.m_nTime1High = 25; A(b).m_nDecimals = 1; }, u"   2.5", u"   2.5"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(WidgetText, WordBitAndArithmetic) {
  const Case cases[] = {
      {"BCD output in hex", 832, 114, [](CBlockObj& b, CBlockObj&) { b.m_dValue = 0x12AB; }, u"0x12AB", u"0x12AB"},
      {"BIN input, not running, unsigned hex", 833, 90,
       [](CBlockObj& b, CBlockObj&) { b.m_nValueTextState = 0; b.m_nCacheLow = -1; }, u"0xFFFF", u"0xFFFF"},
      {"shift count kept from the last step", 836, 119,
       [](CBlockObj& b, CBlockObj&) { b.m_nValueTextState = 0; b.m_nCacheHigh = 3; b.m_nTime1High = 9; }, u"3", u"9"},
      {"mask in hex", 838, 120, [](CBlockObj& b, CBlockObj&) { b.m_nValueTextState = 1; b.m_nTime1High = 0x1F0; },
       u"0x01F0", u"0x01F0"},
      {"array mode", 844, 95, [](CBlockObj& b, CBlockObj&) { b.m_nValueTextState = 1; b.m_nTime1High = 1; }, u"Minimum",
       u"Minimum"},
      {"segment output", 853, 114, [](CBlockObj& b, CBlockObj&) { b.m_dValue = 0x17F; }, u"0x7F", u"0x7F"},
      {"encoder source", 848, 130, [](CBlockObj& b, CBlockObj&) { b.m_nTime3High = 1; }, u"I2&I3", u"I2&I3"},
      {"encoder on threshold limited", 848, 141, [](CBlockObj& b, CBlockObj&) { b.m_nTime1High = 5000000; }, u"999999",
       u"5000000"},
      {"CRC", 856, 129, [](CBlockObj& b, CBlockObj&) { b.m_dValue = 0x1ABCD; }, u"0xABCD", u"0xABCD"},
      {"log base word", 864, 122, [](CBlockObj& b, CBlockObj&) { b.m_nValueTextState = 1; b.m_nTime1Base = 0; }, u"e",
       u"e"},
      {"amplified", 865, 123, [](CBlockObj& b, CBlockObj&) { b.m_dAmp = 2.5; }, u"2.50", u"2.50"},
      {"logic gate has no text", 301, 0, none, u"", u""},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(WidgetText, KindsAndIo) {
  const Case cases[] = {
      {"bar", 803, 28, none, u"Bar", u"     0 ", WIDGET_BAR},
      {"scope", 803, 28, none, u"Scope 12 X 3", u"     0 ", WIDGET_SCOPE},
      {"pointer", 803, 28, none, u"Pointer 12 X 3", u"     0 ", WIDGET_POINTER},
      {"graph", 803, 28, none, u"Graph 12 X 4", u"     0 ", WIDGET_GRAPH},
      {"time widget has no description", 803, 28, none, u"", u"     0 ", WIDGET_TIME},
      {"analog input", 608, 131, [](CBlockObj& b, CBlockObj&) { b.m_nAnalogValue = 250; }, u" 250.0", u""},
      {"digital input", 600, 132, none, u"", u""},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(WidgetText, MessageEnableTimeIsTakenOnce) {
  std::unique_ptr<CBlockObj> b(CreateBlockByType(810));
  auto& m = static_cast<CBlockMSGTEXT&>(*b);
  CString value, desc;
  FormatWidgetValue(b.get(), nullptr, value, 2, 0);
  EXPECT_EQ(value, CString());  // never enabled
  m.m_bEnableTimePending = m.m_bEnableDatePending = 1;
  FormatWidgetValue(b.get(), nullptr, value, 2, 0);
  EXPECT_EQ(value.GetLength(), 8);  // "Mo 12:34"
  EXPECT_FALSE(m.m_bEnableTimePending);
  FormatWidgetText(b.get(), nullptr, desc, 2, 0);
  EXPECT_EQ(desc.GetLength(), 11);  // "PM 12:34:56", stored by the value's call
  EXPECT_EQ(desc.Left(1) == u"A" || desc.Left(1) == u"P", true);
  m.m_strEnableTime = u"kept";
  CString again;
  FormatWidgetValue(b.get(), nullptr, again, 2, 0);
  EXPECT_EQ(again, CString(u"kept"));  // not taken again until the next enable
  CString date;
  FormatWidgetText(b.get(), nullptr, date, 3, 0);
  EXPECT_EQ(date.GetLength(), 10);
  EXPECT_FALSE(m.m_bEnableDatePending);
}

namespace {

// A timer's set time shows in its element's description once the program
// is opened again, as it did before the save: outside simulation nothing is
// being timed, whatever state a block comes out of the file (or a
// simulation) with. While simulated, a time being timed shows its running
// time.
TEST(WidgetTextReopened, TimersShowTheirSetTimes) {
  AfxEnsureToolkit();
  struct Case {
    int nType, nParam, nSlot;
    const char16_t* desc;
  };
  const Case cases[] = {
      {400, 4, 1, u"12:00 Seconds.."},  {401, 5, 1, u"12:00 Seconds.."},  {402, 6, 1, u"12:00 Seconds.."},
      {402, 7, 2, u"03:04 Minutes(.."}, {405, 40, 1, u"12:00 Seconds.."}, {405, 39, 2, u"03:04 Minutes(.."},
      {408, 5, 2, u"03:04 Minutes(.."}, {409, 14, 1, u"12:00 Seconds.."}, {409, 41, 2, u"03:04 Minutes(.."},
  };
  simtest::SimDoc sim;
  auto* pMsg = static_cast<CBlockMSGTEXT*>(sim.Add(BLOCK_TYPE_MSGTEXT));
  ASSERT_NE(pMsg, nullptr);
  int nLine = 0;
  ForEachRow(cases, [&](const Case& c) {
    CBlockObj* b = sim.Add(c.nType);
    ASSERT_NE(b, nullptr) << c.nType;
    b->m_nTime1High = 12, b->m_nTime1Low = 0, b->m_nTime1Base = 2;
    b->m_nTime2High = 3, b->m_nTime2Low = 4, b->m_nTime2Base = 1;
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = nLine % 4 + 1;
    w->m_nColumn = 1 + 8 * (nLine / 4);
    w->m_nWidth = 7;
    const CArray<int, int> params = GetMessageTextParams(c.nType, sim.doc.IsNewerSeries());
    w->m_nKind = -1;  // the parameter's position in its type's list
    for (int k = 0; k < params.GetSize(); ++k)
      if (params[k] == c.nParam) w->m_nKind = k;
    ASSERT_GE(w->m_nKind, 0) << c.nParam;
    w->m_pBlock = b;
    w->m_nBlockId = b->m_nId;
    w->m_nParamId = c.nParam;
    pMsg->m_aWidgets[nLine++ % 4].Add(w);
  });
  CMemFile file;
  WriteDocument(sim.doc, file);
  simtest::SimDoc reopened;
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(reopened.doc, file.GetData().data(), file.GetData().size(), &error)) << error.ToUtf8();
  CBlockMSGTEXT* pLoaded = nullptr;
  for (CObject* p : reopened.doc.m_blockList)
    if (auto* m = dynamic_cast<CBlockMSGTEXT*>(p)) pLoaded = m;
  ASSERT_NE(pLoaded, nullptr);
  int nChecked = 0;
  for (const auto& line : pLoaded->m_aWidgets)
    for (const CWidget* w : line) {
      ASSERT_TRUE(w && w->m_pBlock);
      for (const Case& c : cases) {
        if (c.nType != w->m_pBlock->m_nType || c.nParam != w->m_nParamId) continue;
        SCOPED_TRACE(c.nType * 1000 + c.nParam);
        ++nChecked;
        for (CView* pView : {static_cast<CView*>(nullptr), static_cast<CView*>(&reopened.view)}) {
          CString desc;
          FormatWidgetText(w->m_pBlock, pView, desc, c.nParam, w->m_nKind);
          EXPECT_EQ(desc, CString(c.desc));
        }
      }
    }
  EXPECT_EQ(nChecked, static_cast<int>(std::size(cases)));
  // While simulated, an on-delay being timed shows the time run so far.
  CBlockObj* pDelay = nullptr;
  for (CObject* p : reopened.doc.m_blockList)
    if (static_cast<CBlockObj*>(p)->m_nType == 400) pDelay = static_cast<CBlockObj*>(p);
  ASSERT_NE(pDelay, nullptr);
  reopened.Enter();
  static_cast<CBlockTime*>(pDelay)->m_bTiming = 1;
  pDelay->m_strValueText = u"03:50s";
  CString running;
  FormatWidgetText(pDelay, &reopened.view, running, 4, 1);
  EXPECT_EQ(running, CString(u"03:50 Seconds.."));
}

// A graph picture names no block: opened again, in a ladder too (whose
// power rail holds the number a graph picture carries), its element is
// labelled as a graph picture.
TEST(WidgetTextReopened, AGraphPictureNamesNoBlockInEitherLanguage) {
  AfxEnsureToolkit();
  for (const int nLanguage : {LANGUAGE_FBD, LANGUAGE_LAD}) {
    SCOPED_TRACE(nLanguage);
    simtest::SimDoc sim(nLanguage);
    sim.doc.m_hardware.SetModel(0x5188);
    if (nLanguage == LANGUAGE_LAD) sim.PowerBus();
    auto* pMsg = static_cast<CBlockMSGTEXT*>(sim.Add(BLOCK_TYPE_MSGTEXT));
    ASSERT_NE(pMsg, nullptr);
    auto* w = new CWidget(40, 0, 240, 148, RGB(255, 128, 128));
    w->m_nLine = 1, w->m_nColumn = 3, w->m_nWidth = 12;
    w->m_nKind = WIDGET_GRAPH, w->m_nBlockId = -1, w->m_nParamId = -1;
    pMsg->m_aWidgets[0].Add(w);
    CMemFile file;
    WriteDocument(sim.doc, file);
    simtest::SimDoc reopened(nLanguage);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(reopened.doc, file.GetData().data(), file.GetData().size(), &error))
        << error.ToUtf8();
    ASSERT_EQ(reopened.doc.IsLadder(), nLanguage == LANGUAGE_LAD);
    CBlockMSGTEXT* pLoaded = nullptr;
    for (CObject* p : reopened.doc.m_blockList)
      if (auto* m = dynamic_cast<CBlockMSGTEXT*>(p)) pLoaded = m;
    ASSERT_NE(pLoaded, nullptr);
    ASSERT_EQ(pLoaded->m_aWidgets[0].GetSize(), 1);
    EXPECT_EQ(GetWidgetReferenceLabel(*pLoaded->m_aWidgets[0][0]), CString(u"[Graph]"));
  }
}

}  // namespace

namespace {

// ---- the remaining time of a running timer, through the simulation ----------

// An input change of the timer before a pass (pin -1: none).
struct Change {
  int nPin;
  int nValue;
};

// A timer kind with the input changes that start one of its timed phases,
// all times in base s.
struct RemainingCase {
  const char* name;
  int nType;
  int nSlot;                    // the parameter the phase times: 1 or 2
  int nOther;                   // the other parameter, hundredths of a second
  std::vector<Change> lead;     // changes, one a pass, that come before the phase
  Change start;                 // the change that starts it
  Change stop;                  // a change that stops it early (pin -1: none)
  bool bExpires;                // the phase ends by itself
  std::function<void(CBlockTime&, int nHundredths)> drawn;  // sets a drawn delay
  int nSetParam;                // the set-time parameter of the phase (0: none shows it)
};

// Pins: 0 trigger or enable, 1 reset or invert.
const std::vector<RemainingCase>& RemainingCases() {
  auto drawOn = [](CBlockTime& b, int n) {
    auto& rg = static_cast<CBlockRG&>(b);
    rg.m_nOnSeconds = n / 100, rg.m_nOnHundredths = n % 100;
  };
  static const std::vector<RemainingCase> cases = {
      {"on-delay", 400, 1, 0, {}, {0, 1}, {0, 0}, true, {}, 4},
      {"off-delay", 401, 1, 0, {{0, 1}}, {0, 0}, {0, 1}, true, {}, 5},
      {"on-/off-delay, on-delay", 402, 1, 100, {}, {0, 1}, {0, 0}, true, {}, 6},
      {"on-/off-delay, off-delay", 402, 2, 0, {{0, 1}, {-1, 0}}, {0, 0}, {-1, 0}, true, {}, 7},
      {"retentive on-delay", 403, 1, 0, {}, {0, 1}, {1, 1}, true, {}, 4},
      {"wiping relay", 404, 1, 0, {}, {0, 1}, {0, 0}, true, {}, 7},
      {"edge-triggered wiping relay, interpulse", 405, 2, 10, {}, {0, 1}, {1, 1}, true, {}, 39},
      {"pulse generator, pulse", 406, 1, 100, {}, {0, 1}, {0, 0}, false, {}, 40},
      {"random generator, drawn on-delay", 407, 1, 9999, {}, {0, 1}, {0, 0}, true, drawOn, 0},
      {"stairway lighting switch", 408, 2, 0, {{0, 1}}, {0, 0}, {-1, 0}, true, {}, 5},
      {"multiple function switch, held", 409, 1, 100, {}, {0, 1}, {1, 1}, true, {}, 14},
      {"multiple function switch, off-delay", 409, 2, 100, {{0, 1}}, {0, 0}, {1, 1}, true, {}, 41},
  };
  return cases;
}

struct Shown {
  CString desc, value;
};

// The "Remaining Time" of the timer: its phase set to nHundredths; nTicks
// 25 ms periods after the phase began (-1: the phase never begins), then the
// stop change when bStop.
Shown RemainingAfter(const RemainingCase& c, int nHundredths, int nTicks, bool bStop = false, int nParam = 50) {
  simtest::SimDoc sim;
  auto* pTimer = static_cast<CBlockTime*>(sim.Add(c.nType));
  EXPECT_NE(pTimer, nullptr);
  if (!pTimer) return {};
  CBlockObj* pInputs[2] = {sim.Add(BLOCK_TYPE_IN), sim.Add(BLOCK_TYPE_IN)};
  for (int i = 0; i < 2; ++i)
    if (pTimer->m_nSrcId[i] == SRC_UNCONNECTED) simtest::SimDoc::Feed(pInputs[i], pTimer, i);
  const int nTimed = c.nSlot == 1 ? nHundredths : c.nOther, nUntimed = c.nSlot == 1 ? c.nOther : nHundredths;
  pTimer->m_nTime1High = 0, pTimer->m_nTime1Low = nTimed, pTimer->m_nTime1Base = TIME_BASE_S;
  pTimer->m_nTime2High = 0, pTimer->m_nTime2Low = nUntimed, pTimer->m_nTime2Base = TIME_BASE_S;
  auto apply = [&](const Change& ch) {
    if (ch.nPin >= 0) pInputs[ch.nPin]->m_nOutput = ch.nValue;
    sim.Tick();
  };
  sim.Enter();
  sim.Pass();
  if (nTicks >= 0) {
    for (const Change& ch : c.lead) apply(ch);
    apply(c.start);
    if (c.drawn) c.drawn(*pTimer, nHundredths);
    sim.Tick(nTicks);
    if (bStop) apply(c.stop);
  }
  Shown shown;
  FormatWidgetText(pTimer, &sim.view, shown.desc, nParam, 0);
  FormatWidgetValue(pTimer, &sim.view, shown.value, nParam, 0);
  return shown;
}

// A timer's "Remaining Time" counts down while the timer is timing, a
// started hundredth counting whole, and is 00:00 while it is idle, once its
// phase has expired and once the phase was stopped early. The description's
// time-base label and the LCD's unit letter are the message text's own, the
// same in the Chinese interface.
TEST(WidgetTextRemaining, CountsDownWhileTheTimerIsTiming) {
  AfxEnsureToolkit();
  RegisterBlockClasses();
  const int nLanguage = g_nUILanguage;
  for (const RemainingCase& c : RemainingCases()) {
    SCOPED_TRACE(c.name);
    struct State {
      const char* name;
      int nHundredths, nTicks;
      bool bStop;
      const char16_t *desc, *value;
      int nUi = UI_LANGUAGE_ENGLISH;
    };
    std::vector<State> states = {
        {"idle", 153, -1, false, u"00:00 Seconds..", u"00:00s"},
        {"1505 ms left", 153, 1, false, u"01:51 Seconds..", u"01:51s"},
        {"1500 ms left", 155, 2, false, u"01:50 Seconds..", u"01:50s"},
        {"idle, zh", 153, -1, false, u"00:00 Seconds..", u"00:00s", UI_LANGUAGE_CHINESE},
        {"1505 ms left, zh", 153, 1, false, u"01:51 Seconds..", u"01:51s", UI_LANGUAGE_CHINESE},
        {"1500 ms left, zh", 155, 2, false, u"01:50 Seconds..", u"01:50s", UI_LANGUAGE_CHINESE},
    };
    if (c.bExpires) states.push_back({"expired", 153, 120, false, u"00:00 Seconds..", u"00:00s"});
    if (c.stop.nPin >= 0) states.push_back({"stopped", 153, 1, true, u"00:00 Seconds..", u"00:00s"});
    if (c.stop.nPin >= 0)
      states.push_back({"stopped, zh", 153, 1, true, u"00:00 Seconds..", u"00:00s", UI_LANGUAGE_CHINESE});
    for (const State& st : states) {
      SCOPED_TRACE(st.name);
      g_nUILanguage = st.nUi;
      const Shown shown = RemainingAfter(c, st.nHundredths, st.nTicks, st.bStop);
      g_nUILanguage = nLanguage;
      EXPECT_EQ(shown.desc.ToUtf8(), CString(st.desc).ToUtf8());
      EXPECT_EQ(shown.value.ToUtf8(), CString(st.value).ToUtf8());
    }
  }
}

// The description of the set time being timed gives way to the running time
// (the "Current Time" of the timer) while it is timed, and shows the set time
// again once the phase is over; the LCD value always shows the set time.
TEST(WidgetTextRemaining, ASetTimeBeingTimedShowsTheRunningTime) {
  AfxEnsureToolkit();
  RegisterBlockClasses();
  for (const RemainingCase& c : RemainingCases()) {
    if (!c.nSetParam) continue;
    SCOPED_TRACE(c.name);
    const Shown idle = RemainingAfter(c, 153, -1, false, c.nSetParam);
    EXPECT_EQ(idle.desc.ToUtf8(), "00:153 Seconds..");  // the set fields as they stand
    const Shown running = RemainingAfter(c, 153, 1, false, c.nSetParam);
    const Shown current = RemainingAfter(c, 153, 1, false, 0);
    EXPECT_EQ(running.desc.ToUtf8(), current.desc.ToUtf8());
    EXPECT_NE(running.desc.ToUtf8(), idle.desc.ToUtf8());
    EXPECT_EQ(running.value.ToUtf8(), idle.value.ToUtf8());
    if (c.bExpires) {
      EXPECT_EQ(RemainingAfter(c, 153, 120, false, c.nSetParam).desc.ToUtf8(), idle.desc.ToUtf8());
    }
  }
}

}  // namespace
