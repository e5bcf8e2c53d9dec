// No parameter line is drawn over its block, its pin stubs or its body:
// every type that shows parameter text, at the widest values its page
// allows, with its options on and off and its parameters taken from blocks
// or not, measured in the label font as drawn, in the English and the
// Chinese interface.
#include <set>
#include <string>
#include <vector>

#include "draw_fixture.h"

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockTime.h"
#include "blocks/PageRanges.h"
#include "drawing/DrawTools.h"
#include "shell/core/AppGlobals.h"

using namespace drawtest;

namespace {

namespace pr = pageranges;

constexpr int kStub = 5;  // a pin stub's length

// The widest values a page gives each field the type's text shows: the
// largest (bNegative false) or the most negative ones.
void Widen(CBlockObj* b, bool bNegative, bool bOptions) {
  const int t = b->m_nType;
  auto pick = [&](int nHigh, int nLow) { return bNegative ? nLow : nHigh; };
  for (int* p : {&b->m_nOptA, &b->m_nOptB, &b->m_nOptC, &b->m_nOptD, &b->m_nOptE, &b->m_nOptH, &b->m_nOptI,
                 &b->m_nOptJ, &b->m_nOptK, &b->m_nOptL, &b->m_nOptO, &b->m_nOptP, &b->m_nOptQ})
    *p = bOptions ? 1 : 0;
  b->m_nOptN = 3, b->m_nOptM = 15;
  // Times of the timer family: 99:99 in any base.
  for (int* p : {&b->m_nTime1High, &b->m_nTime1Low, &b->m_nTime2High, &b->m_nTime2Low, &b->m_nTime3High,
                 &b->m_nTime3Low, &b->m_nTime4High, &b->m_nTime4Low})
    *p = pr::kMaxTimePart;
  b->m_nTime1Base = b->m_nTime2Base = bNegative ? 3 : 2;
  b->m_nRef1Base = b->m_nRef2Base = 2;
  b->m_nPulseCount = 98;
  b->m_dAmp = bNegative ? -99.99 : 99.99;
  switch (t) {
    case BLOCK_TYPE_YT:
      b->m_nOptG = b->m_nOptF = pr::kLastYear;
      b->m_nTime1High = b->m_nTime2High = pr::kLastMonth, b->m_nTime1Low = b->m_nTime2Low = pr::kLastDay;
      break;
    case BLOCK_TYPE_AC:
      b->m_nTime1High = b->m_nTime1Low = 1;
      b->m_nTime2High = pr::kMaxLongitude - 1, b->m_nTime2Low = pr::kMaxLatitude - 1;
      b->m_nTime3High = b->m_nTime3Low = b->m_nTime4High = b->m_nTime4Low = 59;
      b->m_nTime2Base = pr::kLastTimeZone;
      break;
    case BLOCK_TYPE_COUNTER: case BLOCK_TYPE_ENCODER:
      b->m_nTime1High = b->m_nTime2High = b->m_nStartValue = pick(pr::kMaxCounterValue, pr::CounterLowerBound(t));
      b->m_nTime3High = 1;
      break;
    case BLOCK_TYPE_HCOUNTER:
      b->m_nTime1High = pr::kMaxMIHours, b->m_nTime2High = pr::kMaxOTHours;
      b->m_nTime1Low = b->m_nTime2Low = pr::kMaxMinutePart;
      break;
    case BLOCK_TYPE_THTRG:
      b->m_nTime1High = b->m_nTime1Low = pr::kMaxTriggerThreshold;
      b->m_nTime2High = b->m_nTime2Low = pr::kMaxGatePart;
      break;
    case BLOCK_TYPE_AMATH: case BLOCK_TYPE_AMUX:
      b->m_nTime1High = b->m_nTime2High = b->m_nTime3High = b->m_nTime4High =
          pick(pr::kMathValueHigh, pr::kMathValueLow);
      break;
    case BLOCK_TYPE_ARAMP:
      b->m_nTime1High = pr::kRampRateHigh, b->m_nTime2High = b->m_nTime3High = pr::kRampOffsetHigh;
      break;
    case BLOCK_TYPE_AFILTER: b->m_nTime1Base = pr::kFilterSamplesHigh; break;
    case BLOCK_TYPE_MAXMIN: b->m_nTime1High = pr::WordParamRangeOf(t).nHigh; break;
    case BLOCK_TYPE_AVGVAL:
      b->m_nTime1Base = pr::AVG_DAYS, b->m_nTime1High = pr::AverageSamplingTop(pr::AVG_DAYS);
      b->m_nTime1Low = pr::kMaxAverageSamples;
      break;
    case BLOCK_TYPE_MSGTEXT: b->m_nPulseCount = MESSAGE_PRIORITY_LAST; break;
    case BLOCK_TYPE_SW: b->m_nTime1Base = pr::kStopWatchBaseHigh; break;
    case BLOCK_TYPE_ROL: case BLOCK_TYPE_ROR: case BLOCK_TYPE_SHL: case BLOCK_TYPE_SHR: case BLOCK_TYPE_WORD2BIT:
    case BLOCK_TYPE_RAND: case BLOCK_TYPE_MOD: case BLOCK_TYPE_REM:
      b->m_nTime1High = pick(pr::WordParamRangeOf(t).nHigh, pr::WordParamRangeOf(t).nLow);
      break;
    case BLOCK_TYPE_ANDM: case BLOCK_TYPE_ORM: case BLOCK_TYPE_NOTM: case BLOCK_TYPE_NANDM: case BLOCK_TYPE_NORM:
    case BLOCK_TYPE_XORM:
      b->m_nTime1High = 0xBBBB;  // B: the widest hexadecimal digit
      break;
    case BLOCK_TYPE_ARRMXIV: case BLOCK_TYPE_ACMXIV: case BLOCK_TYPE_SMC: case BLOCK_TYPE_SMCE: case BLOCK_TYPE_PTO:
    case BLOCK_TYPE_PTOE: case BLOCK_TYPE_CRC16:
      b->m_nTime1High = bNegative ? 0 : 2;
      b->m_nTime1Low = bNegative ? 0 : pr::ArrayAreaCount(t) - 1;
      b->m_nTime2Low = pr::ArrayAddressTop(0);
      b->m_nTime2High = b->m_nTime3High = pr::ArrayCountHigh(t);
      break;
    case BLOCK_TYPE_FIX: case BLOCK_TYPE_ROUND: b->m_nTime1Base = pr::kDigitsHigh; break;
    case BLOCK_TYPE_LOG: b->m_nTime1Base = pr::kLogBaseHigh; break;
    case BLOCK_TYPE_QUAD:
      b->m_nTime1High = b->m_nTime2High = b->m_nTime3High = pick(pr::kQuadCoefficientHigh, -pr::kQuadCoefficientHigh);
      b->m_nTime1Base = 1;
      break;
    default: break;
  }
  if (auto* a = dynamic_cast<CBlockAnalog*>(b)) {
    a->m_dGain = bNegative ? pr::kScaleGainLow : pr::kScaleGainHigh;
    a->m_nOffset = pick(pr::kScaleOffsetHigh, pr::kScaleOffsetLow);
    a->m_nDecimals = pr::kAnalogDecimalsHigh;
    a->m_nThreshold1 = a->m_nThreshold2 = pick(pr::kComparatorHigh, pr::kComparatorLow);
    if (t == BLOCK_TYPE_ARAMP) a->m_nThreshold1 = a->m_nThreshold2 = pick(pr::kRampLevelHigh, pr::kRampLevelLow);
    if (t == BLOCK_TYPE_PI) {
      a->m_nThreshold1 = pick(pr::kPiSetValueHigh, pr::kPiSetValueLow), a->m_nThreshold2 = pr::kPiManualHigh;
      a->m_dKC = pr::kPiKcHigh, a->m_nTiMinutes = pr::kPiTiMinutesHigh, a->m_nTiSeconds = pr::kPiTiSecondsHigh;
    }
    if (t == BLOCK_TYPE_PWM) {
      a->m_nThreshold1 = a->m_nThreshold2 = pick(pr::kPwmThresholdHigh, pr::kPwmThresholdLow);
      a->m_nOption2 = bOptions ? pr::kPwmOutputHigh : pr::kPwmOutputHigh - 1;
    }
  }
  if (auto* m = dynamic_cast<CBlockMR*>(b)) {
    m->m_byReq[CBlockMR::REQ_SLAVE] = 255;
    m->m_byReq[CBlockMR::REQ_COMMAND] = bOptions ? 2 : 3;
    m->m_nReq[CBlockMR::REQ_PORT] = bNegative ? -1 : 2;
  }
  if (auto* w = dynamic_cast<CBlockWIFI*>(b)) {
    w->m_nWifi[CBlockWIFI::WIFI_MODE] = bNegative ? 1 : bOptions ? 2 : 0;
    w->m_nWifi[CBlockWIFI::WIFI_ID] = 15, w->m_nWifi[CBlockWIFI::WIFI_KIND] = 1;
    w->m_nWifi[CBlockWIFI::WIFI_BLOCK] = 255;
  }
  if (auto* p = dynamic_cast<CBlockTime*>(b)) {
    for (int cam = 0; cam < WT_CAM_COUNT; ++cam) {
      for (int d = 0; d < WT_DAYS_PER_WEEK; ++d) p->m_nCamDays[cam][d] = 1;
      p->m_nCamOn[cam][0] = p->m_nCamOff[cam][0] = pr::kMaxHour;
      p->m_nCamOn[cam][1] = p->m_nCamOff[cam][1] = pr::kMaxMinute;
    }
  }
}

// Runs fn in the English and then in the Chinese interface (the name " en"
// or " zh" passed to tell them apart), the language put back afterwards.
template <class Fn>
void InBothInterfaces(Fn fn) {
  struct Restore {
    int n = g_nUILanguage;
    ~Restore() { g_nUILanguage = n; }
  } restore;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    fn(std::string(nUi == UI_LANGUAGE_CHINESE ? " zh" : " en"));
  }
}

struct Drawn {
  std::string what;
  CRect rect;
};

// The rectangles of the block's parameter lines where the drawing puts
// them, each as wide and high as the font measures it.
std::vector<Drawn> ParamLines(CBlockObj* b, CDC& dc) {
  const int nPin = b->m_nInputs - 1;
  CStringArray lines;
  int nLeft = 0;
  FormatParamText(b, &dc, nPin, 6, lines, &nLeft);
  const int yPin = b->m_ptPos.y + (nPin + 1) * (b->m_nHeight / (b->m_nInputs + 1)) - 3;
  std::vector<Drawn> out;
  for (int k = 0; k < lines.GetSize(); ++k) {
    CString text = lines[k];
    text.TrimRight(u'\n');  // drawn, and shows nothing
    if (text.IsEmpty()) continue;
    const CSize size = dc.GetTextExtent(text);
    const int x = b->m_ptPos.x - nLeft, y = yPin + k * drawtools::kLabelHeight;
    std::string s = "line " + std::to_string(k) + " \"";
    for (int i = 0; i < text.GetLength(); ++i) s += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    out.push_back({s + "\"", CRect(x, y, x + size.cx, y + size.cy)});
  }
  return out;
}

// What the block draws around its texts: its body, and each pin stub with
// its inversion dot (a dot five across, centred two units off the body), as
// wide as its pen.
std::vector<Drawn> BodyAndPinStubs(const CBlockObj* b) {
  const int xl = b->m_ptPos.x, xr = b->m_ptPos.x + b->m_nWidth;
  std::vector<Drawn> out{{"the body", CRect(xl, b->m_ptPos.y, xr, b->m_ptPos.y + b->m_nHeight)}};
  for (int i = 0; i < BLOCK_PIN_COUNT; ++i) {
    const bool bInput = i < BLOCK_FIRST_OUTPUT;
    if (bInput ? i >= b->m_nInputs : i >= BLOCK_FIRST_OUTPUT + b->m_nOutputs) continue;
    if (b->m_nPinKind[i] == PIN_NONE) continue;
    const int y = b->GetPinY(i);
    out.push_back({"pin " + std::to_string(i),
                   bInput ? CRect(xl - kStub, y - 2, xl + 1, y + 3) : CRect(xr - 1, y - 2, xr + kStub, y + 3)});
  }
  return out;
}

bool Cross(const CRect& a, const CRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Rect(const CRect& r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Every type that shows parameter text, on both series, in both interfaces.
TEST(DrawParamClear, NoLineOfAnyTypeCrossesItsBlockAtTheWidestValues) {
  std::set<int> withText;
  InBothInterfaces([&](const std::string& lang) {
    for (WORD wModel : {WORD{0x5188}, WORD{0x5088}}) {
      Scene s(LANGUAGE_FBD, wModel);
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      dc.SelectObject(drawtools::LabelFont());
      // Blocks the parameters can name, with the widest numbers.
      CBlockObj* refs[4] = {};
      for (int i = 0; i < 4; ++i) {
        refs[i] = CreateBlockByType(BLOCK_TYPE_AAMP);
        refs[i]->m_nId = 10999 - i * 111;  // B1999, B1888, ...
        refs[i]->m_pDoc = &s.doc;
        s.doc.m_blockList.AddTail(refs[i]);
      }
      for (int t = 0; t < 1000; ++t) {
        if (!GetBlockClassOfType(t)) continue;
        CBlockObj* b = s.Add(t, 400, 200);
        if (!b) continue;
        if (b->m_nInputs < 1 || b->m_nPinKind[b->m_nInputs - 1] != PIN_PARAMETER) continue;
        bool bAny = false;
        for (int v = 0; v < 8; ++v) {
          Widen(b, v & 1, v & 2);
          for (int i = 0; i < 4; ++i) b->m_pRefBlock[i] = v & 4 ? refs[i] : nullptr;
          const auto lines = ParamLines(b, dc);
          bAny = bAny || !lines.empty();
          for (const Drawn& l : lines)
            for (const Drawn& p : BodyAndPinStubs(b))
              EXPECT_FALSE(Cross(l.rect, p.rect))
                  << "type " << t << " model " << std::hex << wModel << std::dec << lang << " " << l.what
                  << " " << Rect(l.rect) << " over " << p.what << " " << Rect(p.rect);
        }
        if (bAny) withText.insert(t);
      }
    }
  });
  for (int t : {BLOCK_TYPE_DPR, BLOCK_TYPE_COUNTER, BLOCK_TYPE_ACOMP, BLOCK_TYPE_PWM, BLOCK_TYPE_MR, BLOCK_TYPE_MW,
                BLOCK_TYPE_WIFIIN, BLOCK_TYPE_WIFIAI, BLOCK_TYPE_QUAD})
    EXPECT_TRUE(withText.count(t)) << t;
}

// On the diagram: a Modbus read and write block with the widest slave
// address show the whole line, and nothing of it on the stub of the
// parameter pin it stands level with or in a gap before it.
TEST(DrawParamClear, ModbusSlaveAddressStopsShortOfItsPinOnTheDiagram) {
  const auto param = [](COLORREF c) { return GetGValue(c) > GetRValue(c) + 20 && GetGValue(c) > GetBValue(c) + 20; };
  InBothInterfaces([&](const std::string& lang) {
    Scene s;
    std::vector<CBlockObj*> blocks;
    for (int t : {BLOCK_TYPE_MR, BLOCK_TYPE_MW}) {
      auto* m = dynamic_cast<CBlockMR*>(s.Add(t, 200, 100 + 100 * static_cast<int>(blocks.size())));
      ASSERT_NE(m, nullptr);
      m->m_byReq[CBlockMR::REQ_SLAVE] = 255;
      blocks.push_back(m);
    }
    Image img(s.view, 320, 300, ("modbus_slave_" + lang.substr(1)).c_str());
    for (CBlockObj* b : blocks) {
      SCOPED_TRACE(std::to_string(b->m_nType) + lang);
      const int x = b->m_ptPos.x, y = b->GetPinY(b->m_nInputs - 1);
      EXPECT_TRUE(img.Any(x - 100, y - 3, x - 85, y + 10, param));  // "Slave" at the line's start
      EXPECT_TRUE(img.Any(x - 30, y - 3, x - kStub - 3, y + 10, param));  // "255" at its end
      // Between the text and the body only the stub shows the colour, a gap before it.
      constexpr int kGap = 3;
      EXPECT_FALSE(img.Any(x - kStub - kGap, y - 3, x, y, param));
      EXPECT_FALSE(img.Any(x - kStub - kGap, y + 1, x, y + 10, param));
      EXPECT_FALSE(img.Any(x - kStub - kGap, y, x - kStub, y + 1, param));
      EXPECT_EQ(img.Count(x - kStub, y, x, y + 1, kParam), kStub);
    }
  });
}

}  // namespace
