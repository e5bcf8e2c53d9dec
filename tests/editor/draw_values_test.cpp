// A simulation step drawn: the colour in which each block of the timer,
// calendar, counter, analog, motion, segment/CRC, word and arithmetic
// families draws its frame, and the pale-yellow value strip under the blocks that show a
// value, with its width and number of lines; at the top of their ranges,
// the parameter texts apart from the block and its strip.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "comm/time/TimeUtils.h"
#include "draw_fixture.h"
#include "drawing/DiagramPainter.h"
#include "drawing/DrawTools.h"
#include "editor/PassLooks.h"
#include "support/table/Rows.h"

using namespace drawtest;

namespace {

constexpr COLORREF kStrip = RGB(255, 255, 204);

// How a block shows itself after a step: its frame colour and its strip
// (width in halves of the block's width, 0 for none; lines of 12 units).
struct ShownCase {
  int nType;
  COLORREF crFrame;
  int nHalfWidths;
  int nLines;
  std::function<void(CBlockObj*)> setUp = nullptr;
};

void Thresholds(CBlockObj* b, int nOn, int nOff) {
  auto* a = static_cast<CBlockAnalog*>(b);
  a->m_nThreshold1 = nOn;
  a->m_nThreshold2 = nOff;
}

const ShownCase kCases[] = {
    // Calendar blocks: the yearly timer's date on a strip three widths long,
    // empty strips under the astronomical clock and the stopwatch (drawn in
    // black), none under the weekly timer.
    {BLOCK_TYPE_DPR, kBlue, 3, 1},  // as every timer
    {BLOCK_TYPE_WT, kBlue, 0, 0},
    {BLOCK_TYPE_YT, kBlue, 6, 1},
    {BLOCK_TYPE_AC, kBlue, 3, 1},
    {BLOCK_TYPE_SW, kBlack, 3, 1},
    // Counters: on/off colours; the counter's count on one line, the hours
    // counter's MI, MN and OT on three, the trigger's frequency and gate time on two.
    {BLOCK_TYPE_COUNTER, kBlue, 3, 1, [](CBlockObj* b) { b->m_nTime1High = 5; }},
    {BLOCK_TYPE_COUNTER, kRed, 3, 1},  // On 0, Off 0: the count 0 is on
    {BLOCK_TYPE_HCOUNTER, kBlue, 6, 3},
    {BLOCK_TYPE_THTRG, kBlue, 3, 2},
    // Analog family: the switching blocks in their on/off colours, the others black.
    {BLOCK_TYPE_ACOMP, kRed, 3, 1, [](CBlockObj* b) { Thresholds(b, -5, 5); }},
    {BLOCK_TYPE_ACOMP, kBlue, 3, 1, [](CBlockObj* b) { Thresholds(b, 5, 5); }},
    {BLOCK_TYPE_ATHTRG, kBlue, 3, 1, [](CBlockObj* b) { Thresholds(b, 5, 5); }},
    {BLOCK_TYPE_AWDOG, kBlue, 3, 2},
    {BLOCK_TYPE_ADTRG, kRed, 3, 2, [](CBlockObj* b) { Thresholds(b, 0, 10); }},
    {BLOCK_TYPE_AAMP, kBlack, 3, 1},
    {BLOCK_TYPE_AMATH, kBlack, 3, 1},
    {BLOCK_TYPE_AMUX, kBlack, 3, 1},
    {BLOCK_TYPE_ARAMP, kBlack, 3, 1},
    {BLOCK_TYPE_PI, kBlack, 3, 1},
    {BLOCK_TYPE_PWM, kBlack, 3, 1},
    {BLOCK_TYPE_AFILTER, kBlack, 3, 1},
    {BLOCK_TYPE_MAXMIN, kBlack, 3, 1},
    {BLOCK_TYPE_AVGVAL, kBlack, 3, 2},
    // Encoder with its count; the pulse blocks show no value.
    {BLOCK_TYPE_ENCODER, kRed, 4, 1},  // count 0 at On 0, Off 0
    {BLOCK_TYPE_SMC, kBlue, 0, 0},
    {BLOCK_TYPE_SMCE, kBlue, 0, 0},
    {BLOCK_TYPE_PTO, kBlue, 0, 0},
    {BLOCK_TYPE_PTOE, kBlue, 0, 0},
    // Segment display (never switched on), word to bit, UDC and CRC.
    {BLOCK_TYPE_SEG, kBlue, 5, 1},
    {BLOCK_TYPE_WORD2BIT, kBlue, 0, 0},
    {BLOCK_TYPE_UDC, kBlue, 0, 0},
    {BLOCK_TYPE_CRC16, kBlack, 3, 1},
    // Word and arithmetic blocks: black with their value box; the memory and
    // parity blocks in on/off colours without one.
    {BLOCK_TYPE_BCD, kBlack, 3, 1},
    {BLOCK_TYPE_SHR, kBlack, 3, 1},
    {BLOCK_TYPE_XORM, kBlack, 3, 1},
    {BLOCK_TYPE_ARRMXIV, kBlack, 3, 1},
    {BLOCK_TYPE_RAND, kBlack, 5, 1},
    {BLOCK_TYPE_MEM, kBlue, 0, 0},
    {BLOCK_TYPE_REM, kBlack, 3, 1},
    {BLOCK_TYPE_ROUND, kBlack, 3, 1},
    {BLOCK_TYPE_EXP, kBlack, 5, 1},
    {BLOCK_TYPE_QUAD, kBlack, 5, 1},
    {BLOCK_TYPE_EVEN, kRed, 0, 0},  // 0 is even
    {BLOCK_TYPE_ODD, kBlue, 0, 0},
    // Modbus and WiFi blocks compute nothing to show.
    {BLOCK_TYPE_MR, kBlue, 0, 0},
    {BLOCK_TYPE_WIFIAI, kBlue, 0, 0},
};

}  // namespace

TEST(DrawValues, FrameColourAndValueStripOfAStep) {
  ForEachRow(kCases, [&](const ShownCase& c) {
    SCOPED_TRACE("type " + std::to_string(c.nType));
    Scene s;
    CBlockObj* b = s.Add(c.nType, 100, 60);
    ASSERT_NE(b, nullptr);
    if (c.setUp) c.setUp(b);
    Image img(s.view, 300, 200);
    img.dc.SetBkMode(TRANSPARENT);
    b->SimulateAndDraw(&s.view, &img.dc);
    img.Save(("step_" + std::to_string(c.nType)).c_str());

    const int x = 100, w = b->m_nWidth;
    const int yTop = 60 + b->m_nHeight + 2;
    EXPECT_EQ(img.At(x + w / 2, 60), c.crFrame) << "frame";
    if (c.nHalfWidths == 0) {
      EXPECT_EQ(img.Count(x, yTop, x + 3 * w, yTop + 40, kStrip), 0) << "no value strip";
      return;
    }
    const int xEnd = x + w * c.nHalfWidths / 2;  // the strip's right edge, excluded
    const int yEnd = yTop + 12 * c.nLines;       // its bottom edge, excluded
    EXPECT_EQ(img.At(x, yTop), kStrip) << "top left";
    EXPECT_EQ(img.At(xEnd - 1, yEnd - 1), kStrip) << "bottom right";
    EXPECT_NE(img.At(xEnd, yEnd - 1), kStrip) << "right of the strip";
    EXPECT_NE(img.At(xEnd - 1, yEnd), kStrip) << "below the strip";
  });
}

namespace {

// Notes every value strip a step paints (its box and lines) and paints it.
class StripNotes : public CBlockPainter {
 public:
  struct Strip {
    CRect box;
    std::vector<CString> lines;
  };
  void DrawBlock(CBlockObj* pBlock, CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) override {
    DiagramPainter()->DrawBlock(pBlock, pView, pDC, bScreen, color);
  }
  void DrawValueStrip(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2) override {
    Strip s{CRect(box), {}};
    for (const CString* p : {pLine1, pLine2})
      if (p) s.lines.push_back(*p);
    strips.push_back(s);
    DiagramPainter()->DrawValueStrip(pDC, box, pLine1, pLine2);
  }
  std::vector<Strip> strips;
};

struct TopCase {
  const char* pszName;
  int nType;
  std::function<void(CBlockObj*)> setUp;
};

const TopCase kTopCases[] = {
    {"hours counter at MI 9999:59, OT start 99999:59", BLOCK_TYPE_HCOUNTER,
     [](CBlockObj* b) { b->m_nTime1High = 9999, b->m_nTime1Low = 59, b->m_nTime2High = 99999, b->m_nTime2Low = 59; }},
    {"counter at 999999", BLOCK_TYPE_COUNTER,
     [](CBlockObj* b) { b->m_nTime1High = b->m_nTime2High = b->m_nStartValue = 999999; }},
    {"encoder at 999999 from I2 & I3", BLOCK_TYPE_ENCODER,
     [](CBlockObj* b) { b->m_nTime1High = b->m_nTime2High = b->m_nStartValue = 999999, b->m_nTime3High = 1; }},
    {"threshold trigger at 9999, gate 99.99 s", BLOCK_TYPE_THTRG,
     [](CBlockObj* b) { b->m_nTime1High = b->m_nTime1Low = 9999, b->m_nTime2High = b->m_nTime2Low = 99; }},
    {"threshold trigger with a referenced gate of no block", BLOCK_TYPE_THTRG,
     [](CBlockObj* b) { b->m_nTime1High = b->m_nTime1Low = 9999, b->m_nOptH = 1; }},
    {"on-/off-delay at 99:99", BLOCK_TYPE_DDR,
     [](CBlockObj* b) { b->m_nTime1High = b->m_nTime1Low = b->m_nTime2High = b->m_nTime2Low = 99; }},
    {"stopwatch in ms", BLOCK_TYPE_SW, [](CBlockObj* b) { b->m_nTime1Base = 3; }},
    {"yearly timer in 2099", BLOCK_TYPE_YT,
     [](CBlockObj* b) { b->m_nOptG = b->m_nOptF = 2099, b->m_nTime1High = b->m_nTime2High = 12, b->m_nTime1Low = 31; }},
};

}  // namespace

// A timer or counter set at the top of its ranges and stepped: every
// parameter line stands apart from the block and from the value strip under
// it (measured, and no parameter pixel touches them), and every strip's text
// lies inside its strip.
TEST(DrawValues, AtTheTopOfTheirRangesTheTextsStandApart) {
  ForEachRow(kTopCases, [&](const TopCase& c) {
    SCOPED_TRACE(c.pszName);
    Scene s;
    CBlockObj* b = s.Add(c.nType, 200, 60);
    ASSERT_NE(b, nullptr);
    c.setUp(b);
    StripNotes notes;
    Image img(s.view, 400, 220);
    img.dc.SetBkMode(TRANSPARENT);
    {
      CPainterScope painter(&notes);
      s.view.EnterSimulation();
      b->SimulateAndDraw(&s.view, &img.dc);
      s.view.LeaveSimulation();
    }
    img.Save((std::string("top_") + std::to_string(c.nType)).c_str());
    ASSERT_FALSE(notes.strips.empty());

    const CRect body(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight);
    CRect shown = body;  // the body and every strip under it
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(drawtools::FixedFont(12, 6));
    for (const auto& strip : notes.strips) {
      shown.UnionRect(shown, strip.box);
      for (size_t k = 0; k < strip.lines.size(); ++k) {
        const CSize size = measure.GetTextExtent(strip.lines[k]);
        EXPECT_LE(strip.box.left + size.cx, strip.box.right) << "strip line \"" << strip.lines[k].ToUtf8() << "\" runs out";
      }
    }
    measure.SelectObject(drawtools::LabelFont());
    CStringArray lines;
    int nLeft = 0;
    FormatParamText(b, &measure, b->m_nInputs - 1, 6, lines, &nLeft);
    for (int k = 0; k < lines.GetSize(); ++k) {
      CString text = lines[k];
      text.TrimRight(u'\n');
      const int nRight = b->m_ptPos.x - nLeft + measure.GetTextExtent(text).cx;
      EXPECT_LT(nRight, shown.left) << "parameter line \"" << text.ToUtf8() << "\" reaches the block";
    }
    // Below the parameter pin's stub, nothing of the parameter colour in the
    // two pixels before the block and its strips, nor in them.
    const int yStub = b->m_ptPos.y + b->m_nInputs * (b->m_nHeight / (b->m_nInputs + 1));
    const auto param = [](COLORREF cr) { return GetGValue(cr) > GetRValue(cr) + 20 && GetGValue(cr) > GetBValue(cr) + 20; };
    EXPECT_FALSE(img.Any(shown.left - 2, yStub + 2, shown.right, shown.bottom, param)) << "a parameter text touches";
  });
}

// A value longer than the strip laid out for it (a threshold trigger's gate
// of 999999 ms from a counter, run out) is read whole on the strip's fill:
// the strip stretches to its text, nothing of it stands on the sheet.
TEST(DrawValues, AValueLongerThanItsStripIsReadOnTheStrip) {
  Scene s;
  CBlockObj* pGate = s.Add(BLOCK_TYPE_COUNTER, 60, 150);
  CBlockObj* b = s.Add(BLOCK_TYPE_THTRG, 200, 60);
  ASSERT_TRUE(pGate && b);
  pGate->m_nStartValue = 999999;
  b->m_nOptH = 1;
  b->m_pRefBlock[0] = pGate;
  StripNotes notes;
  Image img(s.view, 400, 220);
  img.dc.SetBkMode(TRANSPARENT);
  {
    CPainterScope painter(&notes);
    s.view.EnterSimulation();
    b->SimulateAndDraw(&s.view, &img.dc);        // the gate starts
    AddMsToSystemTime(&b->m_stStart, -2000000, &b->m_stStart);
    notes.strips.clear();
    b->SimulateAndDraw(&s.view, &img.dc);        // and is over
    s.view.LeaveSimulation();
  }
  img.Save("long_strip");
  ASSERT_EQ(notes.strips.size(), 1u);
  const auto& strip = notes.strips[0];
  ASSERT_EQ(strip.lines.size(), 2u);
  EXPECT_EQ(strip.lines[1].ToUtf8(), "999:99s");
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  measure.SelectObject(drawtools::FixedFont(12, 6));
  const int nRight = strip.box.left + measure.GetTextExtent(strip.lines[1]).cx;
  ASSERT_GT(nRight, strip.box.right) << "the case no longer outgrows its strip";
  // The strip's last row, below the glyphs, is its fill as far as the text goes.
  int nOff = 0;
  for (int x = strip.box.left; x < nRight; ++x) nOff += img.At(x, strip.box.bottom - 1) != kStrip;
  EXPECT_EQ(nOff, 0) << "the text runs off its strip";
}
