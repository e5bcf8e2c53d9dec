// The parameter text beside a block's parameter pin: lines by type, time
// values and references, the weekly and yearly timers, the astronomical
// clock, Modbus settings; its colour and place on the diagram.
#include "draw_fixture.h"

#include "blocks/BlockComm.h"
#include "blocks/BlockTime.h"
#include "drawing/DrawTools.h"

using namespace drawtest;

namespace {

struct Lines {
  CStringArray lines;
  int nLeft = 0;
  CString operator[](int k) const { return k < lines.GetSize() ? lines[k] : CString(); }
};

Lines Format(Scene& s, CBlockObj* b) {
  Lines l;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(drawtools::LabelFont());
  FormatParamText(b, &dc, b->m_nInputs - 1, 6, l.lines, &l.nLeft);
  return l;
}

TEST(DrawParams, OnDelayTimeValueReferenceAndSign) {
  Scene s;
  CBlockObj* pRef = s.Add(BLOCK_TYPE_AND, 300, 100);
  CBlockObj* b = s.Add(BLOCK_TYPE_DPR, 100, 100);
  b->m_nTime1High = 1, b->m_nTime1Low = 30, b->m_nTime1Base = 1;
  Lines l = Format(s, b);
  EXPECT_EQ(l[1], CString(u"Rem=off\n"));
  EXPECT_EQ(l[2], CString(u"01:30m+"));
  EXPECT_EQ(l.nLeft, 48);
  b->m_nOptA = 1, b->m_nOptB = 1;
  EXPECT_EQ(Format(s, b)[1], CString(u"Rem=on\n"));
  EXPECT_EQ(Format(s, b)[2], CString(u"01:30m-"));
  // A referenced block by its number with the reference unit; none: the sign alone.
  b->m_nOptB = 0, b->m_nOptH = 1, b->m_nRef1Base = 2;
  pRef->m_nId = 9007;
  b->m_pRefBlock[0] = pRef;
  EXPECT_EQ(Format(s, b)[2], CString(u"B7ms+"));
  b->m_pRefBlock[0] = nullptr;
  EXPECT_EQ(Format(s, b)[2], CString(u"+"));
}

TEST(DrawParams, WeeklyTimerCams) {
  Scene s;
  auto* b = static_cast<CBlockTime*>(s.Add(BLOCK_TYPE_WT, 100, 100));
  ASSERT_GE(b->m_nInputs - 1, 2);
  b->m_nCamDays[0][1] = 1;  // Monday
  b->m_nCamOn[0][0] = 6, b->m_nCamOn[0][1] = 5;
  b->m_bCamOnDisabled[0] = 0;
  b->m_bCamOffDisabled[0] = 1;
  Lines l = Format(s, b);
  EXPECT_EQ(l[0], CString(u"+"));
  EXPECT_EQ(l[1], CString(u"-M-----"));
  EXPECT_EQ(l[2], CString(u"06:05h"));
  EXPECT_EQ(l[3], CString(u"--:--"));
  EXPECT_EQ(l[4], CString(u"-------"));
  EXPECT_EQ(l[5], CString(u"--:--"));
  EXPECT_EQ(l[6], CString(u"--:--"));
}

TEST(DrawParams, YearlyTimerAndAstronomicalClock) {
  Scene s;
  CBlockObj* y = s.Add(BLOCK_TYPE_YT, 100, 100);
  y->m_nOptG = 2019, y->m_nTime1High = 3, y->m_nTime1Low = 7;
  y->m_nOptF = 2020, y->m_nTime2High = 12, y->m_nTime2Low = 31;
  Lines l = Format(s, y);
  EXPECT_EQ(l.nLeft, 54 + 5);  // "19:03.07+" fills the type's 54: the column ends 5 short of the block
  EXPECT_EQ(l[1], CString(u"YY:MM.DD\n"));
  EXPECT_EQ(l[2], CString(u"19:03.07+"));
  EXPECT_EQ(l[3], CString(u"20:12.31"));
  y->m_nOptC = 1;
  EXPECT_EQ(Format(s, y)[2], CString(u"19:**.07+"));

  CBlockObj* a = s.Add(BLOCK_TYPE_AC, 200, 100);
  a->m_nTime2Base = 20;
  a->m_nTime1High = 1, a->m_nTime2High = 11, a->m_nTime3High = 22, a->m_nTime4High = 33;
  Lines c = Format(s, a);
  EXPECT_EQ(c[1], CString(u"Lot:W11.22'33\"+"));
  EXPECT_EQ(c[3], CString(u"TZ:-8"));
}

TEST(DrawParams, ModbusWithoutPortShowsNoSetting) {
  Scene s;
  auto* m = dynamic_cast<CBlockMR*>(s.Add(BLOCK_TYPE_MR, 100, 100));
  ASSERT_NE(m, nullptr);
  m->m_byReq[CBlockMR::REQ_SLAVE] = 7;
  m->m_nReq[CBlockMR::REQ_PORT] = -1;
  Lines l = Format(s, m);
  EXPECT_EQ(l[0], CString(u"Slave Addr=  7"));
  EXPECT_EQ(l[1], CString(u"No Setting"));
  EXPECT_EQ(l[2], CString(u"No Setting"));
  m->m_nReq[CBlockMR::REQ_PORT] = 1;
  m->m_byReq[CBlockMR::REQ_COMMAND] = 2;
  EXPECT_EQ(Format(s, m)[1], CString(u"COM1(RS485)"));
  EXPECT_EQ(Format(s, m)[2], CString(u"03 Read Holding Registers(4x)"));
}

TEST(DrawParams, DrawnInTheParameterColourBesideThePinWithoutLeaking) {
  Scene s;
  CBlockObj* b = s.Add(BLOCK_TYPE_DPR, 200, 100);
  CBlockObj* pGate = s.Add(BLOCK_TYPE_AND, 40, 300);
  pGate->m_nInputs = 4;
  Image img(s.view, 400, 400, "param_text");
  // Line 1 (state) tops at y + 2 x spacing - 3 + 12, 48 units left of the block.
  const int top = 100 + 2 * (b->m_nHeight / 3) - 3;
  const auto param = [](COLORREF c) { return GetGValue(c) > GetRValue(c) + 20 && GetGValue(c) > GetBValue(c) + 20; };
  EXPECT_TRUE(img.Any(152, top + 12, 200, top + 24, param));
  EXPECT_TRUE(img.Any(152, top + 24, 200, top + 36, param));
  EXPECT_FALSE(img.Any(100, top + 12, 150, top + 36, param));
  // The labels drawn after the text stay black.
  EXPECT_TRUE(img.Any(200, 84, 225, 96, IsDark));
  EXPECT_FALSE(img.Any(200, 84, 225, 96, param));
  EXPECT_EQ(img.dc.GetTextColor(), kBlack);
  // A gate has no parameter pin: no text.
  CStringArray lines;
  int nLeft = 0;
  FormatParamText(pGate, &img.dc, 3, 6, lines, &nLeft);
  for (int i = 0; i < lines.GetSize(); ++i) EXPECT_TRUE(lines[i].IsEmpty());
  EXPECT_FALSE(img.Any(0, 300, 35, 340, param));
}

}  // namespace

namespace {

// State lines end in a line feed, which is drawn with the text and shows
// nothing: at every zoom the line looks as it does without it.
TEST(DrawParams, ClosingLineFeedShowsNothingAtAnyZoom) {
  Scene s;
  for (float z : {0.25f, 0.75f, 1.0f, 1.5f}) {
    s.doc.m_fZoom = z;
    auto render = [&](const CString& text) {
      auto img = std::make_unique<Image>(s.view, 200, 60);
      img->dc.SetBkMode(TRANSPARENT);
      img->dc.SelectObject(drawtools::LabelFont());
      img->dc.SetTextColor(kParam);
      img->dc.TextOut(10, 10, text);
      return img;
    };
    const auto with = render(u"Rem=off\n");
    const auto without = render(u"Rem=off");
    const QImage& a = *with->bitmap.GetImage();
    const QImage& b = *without->bitmap.GetImage();
    EXPECT_EQ(a, b) << z;
    EXPECT_NE(a, *render(CString())->bitmap.GetImage()) << z;  // the text itself shows
  }
}

}  // namespace
