// Wires with their routes, widths, junction dots and selection squares;
// comment boxes; the ladder power bus; wire colours in simulation.
#include "draw_fixture.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <cstring>
#include <tuple>

#include "drawing/DrawTools.h"
#include "paint_window.h"

using namespace drawtest;
using drawtest::FirstDifference;

namespace {

// Black (or nColor) pixels in the column x between y0 and y1.
int ColumnCount(const Image& img, int x, int y0, int y1, COLORREF c) { return img.Count(x, y0, x + 1, y1, c); }

struct TwoGates {
  Scene s;
  CBlockObj* a = s.Add(BLOCK_TYPE_OR, 100, 100);   // output 10 at y 120
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 250, 150);  // input 0 at y 158
  CConnectLineObj* w = s.Wire(a, 10, b, 0, {{130, 120}, {190, 120}, {190, 158}, {245, 158}});
};

TEST(DrawLines, WireFollowsItsRouteWithJunctionDots) {
  TwoGates g;
  g.w->m_junctions[1] = POINT{190, 120};
  Image img(g.s.view, 400, 300, "wire");
  EXPECT_EQ(img.At(160, 120), kBlack);
  EXPECT_EQ(img.At(190, 140), kBlack);
  EXPECT_EQ(img.At(220, 158), kBlack);
  EXPECT_EQ(img.At(160, 124), kSheet);
  EXPECT_EQ(ColumnCount(img, 160, 110, 130, kBlack), 1);  // digital: 1 wide
  // An 8-wide dot on route point 1 only.
  for (const POINT& p : {POINT{188, 118}, POINT{192, 122}, POINT{188, 122}, POINT{192, 117}})
    EXPECT_TRUE(IsDark(img.At(p.x, p.y))) << p.x << "," << p.y;
  EXPECT_EQ(img.At(193, 155), kSheet);
  // A marker beyond the last route point is not drawn.
  g.w->m_junctions[5] = POINT{0, 0};
  Image again(g.s.view, 400, 300);
  EXPECT_EQ(again.At(2, 2), kSheet);
}

TEST(DrawLines, WireWidthFollowsThePinKinds) {
  Scene s;
  CBlockObj* pAI = s.Add(BLOCK_TYPE_ANALOGIN, 100, 100);
  CBlockObj* pAmp = s.Add(BLOCK_TYPE_AAMP, 250, 100);
  CBlockObj* pCmp = s.Add(BLOCK_TYPE_ACOMP, 250, 200);
  const int yAx = pAmp->GetPinY(0);
  const int yPar = pCmp->GetPinY(pCmp->m_nInputs - 1);
  ASSERT_EQ(pCmp->m_nPinKind[pCmp->m_nInputs - 1], PIN_PARAMETER);
  s.Wire(pAI, 10, pAmp, 0, {{130, yAx}, {245, yAx}});
  s.Wire(pAI, 10, pCmp, pCmp->m_nInputs - 1, {{130, yPar}, {245, yPar}});
  s.view.m_crWire = kRed;  // an analog wire stays black whatever the colour
  Image img(s.view, 400, 300, "wire_widths");
  EXPECT_EQ(ColumnCount(img, 180, yAx - 5, yAx + 5, kBlack), 2);
  EXPECT_EQ(ColumnCount(img, 180, yPar - 5, yPar + 5, kRed), 3);
}

TEST(DrawLines, SelectedWireShowsSquaresOnItsRoutePoints) {
  TwoGates g;
  g.w->m_bSelected = 1;
  Image img(g.s.view, 400, 300, "wire_selected");
  EXPECT_EQ(img.At(132, 122), kBlue);   // first point
  EXPECT_EQ(img.At(247, 160), kBlue);   // last point
  EXPECT_EQ(img.At(192, 122), kRed);    // inner points
  EXPECT_EQ(img.At(192, 160), kRed);
  EXPECT_EQ(img.At(126, 116), kBlack);  // outline from (x - 4, y - 4)
}

// Handles on one point paint the same pixels whatever their colour: leaving
// out those that a later handle stands on changes no pixel, at any zoom,
// where a handle only near another (or a wire between them) is kept.
TEST(DrawLines, HandlesUnderLaterHandlesAreLeftOutWithoutChangingAPixel) {
  Scene s;
  CBlockObj* a = s.Add(BLOCK_TYPE_OR, 100, 100);   // output 10 at y 120
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 250, 90);
  CBlockObj* c = s.Add(BLOCK_TYPE_AND, 250, 150);
  CBlockObj* d = s.Add(BLOCK_TYPE_AND, 250, 210);
  // Three wires from one output along one trunk; drawn between them, one
  // that crosses the trunk's corner with handles three units beside it.
  s.Wire(a, 10, b, 0, {{130, 120}, {190, 120}, {190, 98}, {245, 98}});
  s.Wire(b, 10, d, 1, {{280, 98}, {193, 98}, {193, 123}, {160, 123}, {160, 226}, {245, 226}});
  s.Wire(a, 10, c, 0, {{130, 120}, {190, 120}, {190, 158}, {245, 158}});
  s.Wire(a, 10, d, 0, {{130, 120}, {190, 120}, {190, 218}, {245, 218}});
  for (CObject* p : s.doc.m_lineList) static_cast<CConnectLineObj*>(p)->m_bSelected = 1;
  const std::vector<char> hidden = FindHiddenRouteHandles(s.doc.m_lineList);
  ASSERT_EQ(hidden.size(), 18u);
  // The start and the trunk corner of the first and the third wire.
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), 1), 4);
  EXPECT_TRUE(hidden[0] && hidden[1] && hidden[10] && hidden[11]);
  for (float fZoom : {1.0f, 0.25f, 1.5f}) {
    s.doc.m_fZoom = fZoom;
    auto paint = [&](bool bLeaveOut) {
      auto img = std::make_unique<Image>(s.view, 500, 400);
      img->dc.FillSolidRect(-10, -10, 2000, 2000, kSheet);
      size_t k = 0;
      for (CObject* p : s.doc.m_lineList) {
        auto* w = static_cast<CConnectLineObj*>(p);
        w->DrawSelected(&img->dc, kBlack, bLeaveOut ? hidden.data() + k : nullptr);
        k += static_cast<size_t>(w->m_route.GetSize());
      }
      return img->bitmap.GetImage()->copy();
    };
    const QImage all = paint(false), lessened = paint(true);
    EXPECT_EQ(FirstDifference(all, lessened), "") << "zoom " << fZoom;
  }
}

// A selected wire paints its junction dots as before, or leaves out those
// that its handles paint over whole (without zoom and at half size): at
// every zoom step of the view and every place of a point within a pixel,
// the wire with a dot on its point paints what the dot and then the wire
// without it paint (over many colours, where a blended edge would show).
TEST(DrawLines, SelectedWirePaintsItsDotsOrHandlesOverThem) {
  Scene s;
  CConnectLineObj* w = s.Wire(nullptr, 10, nullptr, 0, {{40, 40}});
  w->m_bSelected = 1;
  const POINT kNone{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};
  for (int nQuarters = 1; nQuarters <= 16; ++nQuarters) {
    s.doc.m_fZoom = nQuarters / 4.0f;
    for (int nPlace = 0; nPlace < 16; ++nPlace) {
      const POINT pt{40 + nPlace % 4, 40 + nPlace / 4};
      w->m_route[0] = pt;
      auto paint = [&](bool bDotOfTheWire) {
        Image img(s.view, 240, 240);
        img.dc.FillSolidRect(0, 0, 100, 100, kSheet);
        for (int k = 0; k < 12; ++k) img.dc.FillSolidRect(30 + 2 * k, 30, 1, 30, RGB(20 * k, 255 - 20 * k, 90));
        if (!bDotOfTheWire) drawtools::DrawDot(&img.dc, pt.x, pt.y, 8, kBlack);
        w->m_junctions[0] = bDotOfTheWire ? pt : kNone;
        w->DrawSelected(&img.dc, kBlack);
        return img.bitmap.GetImage()->copy();
      };
      EXPECT_EQ(FirstDifference(paint(true), paint(false)), "") << "zoom " << nQuarters << "/4, point " << pt.x << ","
                                                               << pt.y;
    }
  }
}

TEST(DrawLines, WireColoursInSimulationFollowTheOutputEnd) {
  Scene s;
  CBlockObj* pHigh = s.Add(BLOCK_TYPE_HIGH, 50, 100);
  CBlockObj* pLow = s.Add(BLOCK_TYPE_LOW, 50, 200);
  CBlockObj* pOr = s.Add(BLOCK_TYPE_OR, 250, 100);
  s.Wire(pHigh, 10, pOr, 0, {{80, pHigh->GetPinY(10)}, {160, pHigh->GetPinY(10)}, {160, 108}, {245, 108}});
  // Drawn from the input end: the output side is the end block.
  s.Wire(pOr, 1, pLow, 10, {{245, 116}, {180, 116}, {180, pLow->GetPinY(10)}, {80, pLow->GetPinY(10)}});
  s.view.m_nEditMode = EDIT_MODE_SIMULATION;
  pHigh->m_nOutput = 1;
  Image img(s.view, 400, 300, "wire_sim");
  EXPECT_EQ(img.At(120, pHigh->GetPinY(10)), kRed);
  EXPECT_EQ(img.At(120, pLow->GetPinY(10)), kBlue);
  EXPECT_EQ(img.At(50, pHigh->m_ptPos.y + 10), kRed);  // the high block's frame
}

TEST(DrawLines, CommentBoxLinesFontsAndColours) {
  Scene s;
  CBlockComment* c = s.Comment(100, 50, 120, 40, u"ab\r\ncd");
  c->m_nLines = 2;
  CBlockComment* red = s.Comment(100, 150, 120, 20, u"XYZ");
  red->m_clrText = kRed;
  red->m_lf.lfHeight = 24;
  CBlockComment* none = s.Comment(100, 220, 120, 20, u"hidden");
  none->m_nLines = 0;
  Image img(s.view, 300, 300, "comments");
  EXPECT_TRUE(img.Any(100, 50, 116, 62, IsDark));   // "ab" at y
  EXPECT_TRUE(img.Any(100, 70, 116, 82, IsDark));   // "cd" at y + 40 * 1 / 2
  EXPECT_FALSE(img.Any(100, 63, 130, 69, IsDark));
  EXPECT_TRUE(img.Any(100, 150, 150, 175, IsReddish));
  EXPECT_TRUE(img.Any(100, 165, 150, 175, IsReddish));  // the 24-high font reaches below 12
  EXPECT_FALSE(img.Any(100, 220, 200, 240, IsDark));
  // The text colour goes back to black for what follows.
  EXPECT_EQ(img.dc.GetTextColor(), kBlack);
  red->m_bSelected = 1;
  Image sel(s.view, 300, 300);
  EXPECT_EQ(sel.At(102, 152), kRed);   // handle on (x, y)
  EXPECT_EQ(sel.At(218, 168), kRed);   // handle on (x + w, y + h)
}

// The comment's stored font and the drawing layer's carry the same fields
// both ways; a face name that fills the record is cut to end within it.
TEST(DrawLines, CommentFontConvertsBothWaysAndCutsAFullFaceName) {
  LOGFONTW w{};
  w.lfHeight = -17, w.lfWidth = 9, w.lfEscapement = 30, w.lfOrientation = 45, w.lfWeight = 700;
  w.lfItalic = 1, w.lfUnderline = 2, w.lfStrikeOut = 3, w.lfCharSet = 134, w.lfOutPrecision = 4;
  w.lfClipPrecision = 5, w.lfQuality = 6, w.lfPitchAndFamily = 0x31;
  for (WCHAR& ch : w.lfFaceName) ch = u'F';
  const LOGFONT lf = drawtools::ToLogFont(w);
  EXPECT_EQ(std::tie(lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight),
            std::tie(w.lfHeight, w.lfWidth, w.lfEscapement, w.lfOrientation, w.lfWeight));
  EXPECT_EQ(std::tie(lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                     lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily),
            std::tie(w.lfItalic, w.lfUnderline, w.lfStrikeOut, w.lfCharSet, w.lfOutPrecision, w.lfClipPrecision,
                     w.lfQuality, w.lfPitchAndFamily));
  EXPECT_EQ(CString(lf.lfFaceName), CString(std::u16string(LF_FACESIZE - 1, u'F')));
  const LOGFONTW back = drawtools::FromLogFont(lf);
  EXPECT_EQ(std::memcmp(&back, &w, offsetof(LOGFONTW, lfFaceName)), 0);
  EXPECT_EQ(CString(back.lfFaceName), CString(lf.lfFaceName));
}

TEST(DrawLines, LadderDiagramGetsItsPowerBusAtTheNextRepaint) {
  Scene s(LANGUAGE_LAD);
  ASSERT_TRUE(s.doc.m_powerBusList.IsEmpty());
  Image img(s.view, 200, 300, "power_bus");
  ASSERT_EQ(s.doc.m_powerBusList.GetCount(), 1);
  EXPECT_EQ(img.At(24, 100), kBlack);
  EXPECT_EQ(img.At(23, 100), kBlack);
  EXPECT_EQ(img.At(30, 100), kSheet);
  EXPECT_EQ(img.At(24, 10), kSheet);  // the rail starts at y 20
  s.view.m_nEditMode = EDIT_MODE_SIMULATION;
  Image sim(s.view, 200, 300);
  EXPECT_EQ(s.doc.m_powerBusList.GetCount(), 1);
  EXPECT_EQ(sim.At(24, 100), kRed);
}

TEST(DrawLines, ConnectorPairShowsArrowsAndTheSourceReference) {
  Scene s;
  CBlockObj* pOr = s.Add(BLOCK_TYPE_OR, 50, 100);
  CBlockObj* pMale = s.Add(BLOCK_TYPE_MALE, 150, 115);
  CBlockObj* pFemale = s.Add(BLOCK_TYPE_FEMALE, 250, 115);
  ASSERT_TRUE(pMale && pFemale);
  pFemale->m_nId = pMale->m_nId + CONNECTOR_PARTNER_OFFSET;
  for (CBlockObj* b : {pMale, pFemale}) b->m_nWidth = 15, b->m_nHeight = 10;
  s.Wire(pOr, 10, pMale, 0, {{80, 120}, {145, 120}});
  Image img(s.view, 400, 200, "connectors");
  EXPECT_EQ(img.At(152, 117), RGB(64, 192, 64));
  EXPECT_EQ(img.At(258, 122), RGB(64, 192, 64));
  EXPECT_TRUE(img.Any(240, 100, 280, 114, IsDark));  // the female's label: the OR's reference
}

}  // namespace

namespace {

// With the run stopped blocks and wires are black, or blue while the Power
// button is held on a controller that is switched off.
TEST(DrawLines, StoppedRunDrawsBlackOrBlueWithPowerHeld) {
  Scene s;
  CBlockObj* pHigh = s.Add(BLOCK_TYPE_HIGH, 50, 100);
  CBlockObj* pOr = s.Add(BLOCK_TYPE_OR, 250, 100);
  const int y = pHigh->GetPinY(10);
  s.Wire(pHigh, 10, pOr, 0, {{80, y}, {160, y}, {160, 108}, {245, 108}});
  s.view.m_nEditMode = EDIT_MODE_SIMULATION;
  CSimControlState* pControl = s.view.GetSimControl();
  pControl->m_nRunState = RUN_STOPPED;
  const struct {
    BOOL bPowerOn, bPower;
    COLORREF color;
  } cases[] = {
      {FALSE, TRUE, kBlue},
      {FALSE, FALSE, kBlack},
      {TRUE, TRUE, kBlack},
  };
  for (const auto& c : cases) {
    pControl->m_bPowerOn = c.bPowerOn;
    pControl->m_bPowerPressed = c.bPower;
    Image img(s.view, 400, 200);
    EXPECT_EQ(img.At(120, y), c.color) << c.bPowerOn << c.bPower;                    // the wire
    EXPECT_EQ(img.At(250, pOr->m_ptPos.y + 30), c.color) << c.bPowerOn << c.bPower;  // the OR's frame
  }
}

}  // namespace
