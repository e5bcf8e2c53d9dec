// A simulation step drawn: the colour in which each block of the timer,
// calendar, counter, analog, motion, segment/CRC, word and arithmetic
// families draws its frame, and the pale-yellow value strip under the blocks that show a
// value, with its width and number of lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "blocks/BlockAnalog.h"
#include "draw_fixture.h"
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
