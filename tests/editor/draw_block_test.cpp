// Blocks on the diagram: frames and fill, pin stubs, parameter pins,
// inversion dots, number labels and names, comment lines, selection handles,
// simulation colours, and the labels of I/O-like and ladder elements.
#include "draw_fixture.h"

#include "drawing/DrawTools.h"

using namespace drawtest;

namespace {

TEST(DrawBlock, FrameFillPinsAndLabelOfAGate) {
  Scene s;
  CBlockObj* pAnd = s.Add(BLOCK_TYPE_AND, 100, 100);  // 4 inputs: 25 x 40, pins every 8
  ASSERT_NE(pAnd, nullptr);
  ASSERT_EQ(pAnd->m_nHeight, 40);
  pAnd->m_strName = u"PUMP";
  Image img(s.view, 300, 250, "gate");
  // Fill inside, black frame on the edges (the symbol sits in the middle).
  EXPECT_EQ(img.At(103, 103), kBody);
  EXPECT_EQ(img.At(121, 136), kBody);
  EXPECT_EQ(img.At(100, 120), kBlack);
  EXPECT_EQ(img.At(112, 100), kBlack);
  // Input stubs 5 long at y = 108, 116, 124, 132; the output stub at y = 120.
  for (int y : {108, 116, 124, 132}) {
    EXPECT_EQ(img.At(96, y), kBlack) << y;
    EXPECT_EQ(img.At(96, y + 3), kSheet) << y;
  }
  EXPECT_EQ(img.At(128, 120), kBlack);
  EXPECT_EQ(img.At(128, 112), kSheet);
  // "B0 PUMP" above the block: 7 characters centred on 6-unit cells, top at y - 16.
  EXPECT_EQ(pAnd->GetNumberLabel(), CString::Formatted(u"B%d PUMP", pAnd->m_nId - 9000));
  const int nLeft = 100 + (25 - 6 * 7) / 2;
  EXPECT_TRUE(img.Any(nLeft, 84, nLeft + 42, 96, IsDark));
  EXPECT_FALSE(img.Any(nLeft - 8, 84, nLeft - 1, 96, IsDark));
  EXPECT_FALSE(img.Any(100, 70, 125, 83, IsDark));  // nothing above the label
  // The gate sign inside.
  EXPECT_TRUE(img.Any(105, 110, 120, 130, IsDark));
}
}  // namespace

namespace {

// A block of the type with a number, in the scene's document but outside the
// numbering (labels of every range).
CBlockObj* PutBlock(Scene& s, int nType, int nId, int nLink = 0) {
  CBlockObj* b = CreateBlockByType(nType);
  b->m_nId = nId;
  b->m_nLinkId = nLink;
  b->m_pDoc = &s.doc;
  s.doc.m_blockList.AddTail(b);
  return b;
}

TEST(DrawBlock, NumberLabelsByTypeRange) {
  Scene s;
  const struct {
    int nType, nId;
    const char16_t* pszName;
    const char16_t* pszLabel;
  } cases[] = {
      {BLOCK_TYPE_AND, 9012, u"", u"B12"},        {BLOCK_TYPE_AND, 9012, u"MIXER", u"B12 MIXER"},
      {BLOCK_TYPE_DATALOG, 8951, u"", u"L1"},     {BLOCK_TYPE_IN, 133, u"", u"I101"},
      {BLOCK_TYPE_SHIFT, 1017, u"", u"S1.1"},     {BLOCK_TYPE_OUT, 617, u"", u"Q101"},
      {BLOCK_TYPE_ANALOGOUT, 4235, u"", u"AQ101"}, {BLOCK_TYPE_FLAG, 1320, u"", u"M4"},
      {BLOCK_TYPE_HIGH, 2900, u"", u"hi0"},       {BLOCK_TYPE_ANALOGIN, 4009, u"", u"AI101"},
  };
  for (const auto& c : cases) {
    CBlockObj* b = PutBlock(s, c.nType, c.nId);
    b->m_strName = c.pszName;
    EXPECT_EQ(b->GetNumberLabel(), CString(c.pszLabel)) << c.nType << " " << c.nId;
  }
}

TEST(DrawBlock, LadderLabelsFollowTheLinkedOperand) {
  Scene s(LANGUAGE_LAD);
  CBlockObj* pCoil = PutBlock(s, BLOCK_TYPE_RELAYCOIL, 21000, 617);
  CBlockObj* pAOut = PutBlock(s, BLOCK_TYPE_AOUTLAD, 22000, 4290);
  const struct {
    int nType, nLink;
    const char16_t* pszLabel;
  } cases[] = {
      {BLOCK_TYPE_MAKE, 101, u"I001"},   {BLOCK_TYPE_BREAK, 21000, u"Q101"}, {BLOCK_TYPE_MAKE, 2900, u"High"},
      {BLOCK_TYPE_MAKE, 1870, u"Low"},   {BLOCK_TYPE_MAKE, 1316, u"M0"},     {BLOCK_TYPE_MAKE, 1017, u"S1.1"},
      {BLOCK_TYPE_MAKE, 9003, u"B3"},    {BLOCK_TYPE_ACONTACT, 22000, u"AM2"}, {BLOCK_TYPE_ACONTACT, 4009, u"AI101"},
      {BLOCK_TYPE_RELAYCOIL, 4801, u"X1"}, {BLOCK_TYPE_INVOUT, 601, u"Q001"},  {BLOCK_TYPE_AOUTLAD, 4231, u"AQ001"},
  };
  for (const auto& c : cases) {
    CBlockObj* b = PutBlock(s, c.nType, 12000, c.nLink);
    EXPECT_EQ(b->GetLadderLabel(), CString(c.pszLabel)) << c.nType << " " << c.nLink;
    EXPECT_EQ(b->GetNumberLabel(), CString(c.pszLabel));
    // Named in words (refusals, lists) as it is drawn.
    EXPECT_EQ(s.doc.FormatBlockReference(b), CString(c.pszLabel)) << c.nType << " " << c.nLink;
  }
  (void)pCoil;
  (void)pAOut;
}

// A link to a coil, an analog output element or a function block that is not
// in the document: the default prefix with the number, as the element's
// reference text names it, no name, and drawing goes on.
TEST(DrawBlock, LadderLinkToAMissingBlockDrawsItsReferenceAndNoName) {
  Scene s(LANGUAGE_LAD);
  s.doc.m_ladNames.SetAt(617, u"LAMP");
  CBlockObj* pToCoil = s.Add(BLOCK_TYPE_MAKE, 100, 100);
  pToCoil->m_nLinkId = 21005;
  CBlockObj* pToAOut = s.Add(BLOCK_TYPE_ACONTACT, 200, 100);
  pToAOut->m_nLinkId = 22007;
  CBlockObj* pToBlock = s.Add(BLOCK_TYPE_BREAK, 300, 100);
  pToBlock->m_nLinkId = 9004;
  EXPECT_EQ(pToCoil->GetLadderLabel(), CString(u"I20905"));
  EXPECT_EQ(pToAOut->GetLadderLabel(), CString(u"AI18007"));
  EXPECT_EQ(pToBlock->GetLadderLabel(), CString(u"B4"));
  for (CBlockObj* b : {pToCoil, pToAOut, pToBlock}) {
    EXPECT_EQ(b->GetLadderLabel(), s.doc.FormatBlockReference(b));
    EXPECT_TRUE(b->GetNameText().IsEmpty());
  }
  Image img(s.view, 400, 200, "ladder_missing");
  // The label sits 12 above the contact, centred on it.
  EXPECT_TRUE(img.Any(109, 88, 116, 100, IsDark));
  EXPECT_FALSE(img.Any(100, 60, 125, 87, IsDark));  // no name lines
}

TEST(DrawBlock, CommentLinesStackUpwardsFromTheLabel) {
  Scene s;
  CBlockObj* b = s.Add(BLOCK_TYPE_OR, 100, 200);
  b->m_strComment = u"one\r\ntwo\r\nthree";
  Image img(s.view, 300, 300, "comment_lines");
  // Three lines: tops at 200 - 48, - 36, - 24, left-aligned at x = 100.
  EXPECT_TRUE(img.Any(100, 152, 118, 163, IsDark));
  EXPECT_TRUE(img.Any(100, 164, 118, 175, IsDark));
  EXPECT_FALSE(img.Any(95, 130, 160, 151, IsDark));
  EXPECT_FALSE(img.Any(95, 152, 99, 175, IsDark));
  b->m_bShowComment = 0;
  Image hidden(s.view, 300, 300);
  EXPECT_FALSE(hidden.Any(95, 140, 160, 175, IsDark));
  EXPECT_TRUE(hidden.Any(100, 184, 125, 196, IsDark));  // the number label stays
}

TEST(DrawBlock, ParameterAnalogAndInvertedPins) {
  Scene s;
  CBlockObj* pTimer = s.Add(BLOCK_TYPE_DPR, 100, 100);  // Trg, T (parameter)
  ASSERT_EQ(pTimer->m_nInputs, 2);
  ASSERT_EQ(pTimer->m_nPinKind[1], PIN_PARAMETER);
  CBlockObj* pAmp = s.Add(BLOCK_TYPE_AAMP, 200, 100);   // Ax analog, Par
  ASSERT_EQ(pAmp->m_nPinKind[0], PIN_ANALOG);
  CBlockObj* pNot = s.Add(BLOCK_TYPE_AND, 300, 100);
  pNot->m_bPinInvert[0] = 1;
  Image img(s.view, 400, 200, "pins");
  const int yParam = 100 + 2 * (pTimer->m_nHeight / 3);
  EXPECT_EQ(img.At(97, yParam), kParam);
  EXPECT_EQ(img.At(97, 100 + pTimer->m_nHeight / 3), kBlack);
  // An analog stub is 2 wide, a digital one 1.
  const int yAx = 100 + pAmp->m_nHeight / (pAmp->m_nInputs + 1);
  int nAnalog = 0;
  for (int y = yAx - 3; y <= yAx + 3; ++y) nAnalog += img.At(197, y) == kBlack;
  EXPECT_EQ(nAnalog, 2);
  // The inversion dot: 5 across at x - 2 on the first input.
  EXPECT_TRUE(IsDark(img.At(298, 106)));
  EXPECT_TRUE(IsDark(img.At(298, 110)));
  EXPECT_TRUE(IsDark(img.At(296, 108)));
  EXPECT_EQ(img.At(298, 113), kSheet);
}

TEST(DrawBlock, SelectedBlockHasRedHandlesOnItsCorners) {
  Scene s;
  CBlockObj* b = s.Add(BLOCK_TYPE_XOR, 100, 100);
  b->m_bSelected = 1;
  Image img(s.view, 300, 200, "selected");
  const int r = 100 + b->m_nWidth, bot = 100 + b->m_nHeight;
  for (const POINT& c : {POINT{100, 100}, POINT{100, bot}, POINT{r, bot}, POINT{r, 100}}) {
    EXPECT_EQ(img.At(c.x - 2, c.y - 2), kRed) << c.x << "," << c.y;
    EXPECT_EQ(img.At(c.x + 2, c.y + 2), kRed);
    EXPECT_EQ(img.At(c.x + (c.x == 100 ? -6 : 6), c.y + (c.y == 100 ? -6 : 6)), kSheet);
  }
}

TEST(DrawBlock, SimulationColoursByOutputState) {
  Scene s;
  CBlockObj* pOn = s.Add(BLOCK_TYPE_OR, 100, 100);
  CBlockObj* pOff = s.Add(BLOCK_TYPE_OR, 200, 100);
  s.view.m_nEditMode = EDIT_MODE_SIMULATION;
  // A pass steps the ORs (open inputs give 0); the selected drawing then
  // shows the state colour of outputs set by hand, without a step.
  Image img(s.view, 300, 200);
  pOn->m_nOutput = 1;
  pOff->m_nOutput = 0;
  img.dc.SetBkMode(TRANSPARENT);
  pOn->DrawSelected(&s.view, &img.dc);
  pOff->DrawSelected(&s.view, &img.dc);
  img.Save("sim_colours");
  EXPECT_EQ(img.At(100, 118), kRed);
  EXPECT_EQ(img.At(200, 118), kBlue);
  EXPECT_EQ(img.At(96, 116), kBlue);   // a digital input at 0 is blue
  // The analog family keeps a black frame; ladder elements draw no frame outside simulation.
  s.view.m_nEditMode = EDIT_MODE_SELECT;
  CBlockObj* pAI = s.Add(BLOCK_TYPE_ANALOGIN, 100, 10);
  pAI->Draw(&s.view, &img.dc, TRUE, kRed);
  EXPECT_EQ(img.At(100, 20), kBlack);
}

TEST(DrawBlock, LadderElementsHaveNoOutlineOutsideSimulation) {
  Scene s(LANGUAGE_LAD);
  CBlockObj* pCoil = s.Add(BLOCK_TYPE_RELAYCOIL, 100, 100);
  pCoil->m_nLinkId = 600;
  Image img(s.view, 300, 200, "ladder_coil");
  EXPECT_EQ(img.At(100 + 24, 100 + 30), kBody);   // right edge: filled, not framed
  EXPECT_EQ(img.At(112, 100), kBody);
  s.view.m_nEditMode = EDIT_MODE_SIMULATION;
  pCoil->Draw(&s.view, &img.dc, TRUE, kRed);
  EXPECT_EQ(img.At(112, 100), kRed);
}

TEST(DrawBlock, FontsAndPensAreMadeOnceNotPerRepaint) {
  Scene s;
  for (int i = 0; i < 20; ++i) s.Add(BLOCK_TYPE_AND + i % 8, 40 + 40 * (i % 10), 60 + 80 * (i / 10));
  Image img(s.view, 500, 300);
  const int nObjects = drawtools::CachedObjectCount();
  CFont* pLabel = drawtools::LabelFont();
  img.Redraw(s.view);
  img.Redraw(s.view);
  EXPECT_EQ(drawtools::CachedObjectCount(), nObjects);
  EXPECT_EQ(drawtools::LabelFont(), pLabel);
  EXPECT_EQ(drawtools::SolidPen(1, RGB(1, 2, 3)), drawtools::SolidPen(1, RGB(1, 2, 3)));
  EXPECT_NE(drawtools::SolidPen(1, RGB(1, 2, 3)), drawtools::SolidPen(2, RGB(1, 2, 3)));
  LOGFONT lf;
  ASSERT_TRUE(pLabel->GetLogFont(&lf));
  EXPECT_EQ(lf.lfHeight, 12);
  EXPECT_EQ(lf.lfWidth, 6);
  EXPECT_EQ(lf.lfPitchAndFamily, FIXED_PITCH);
}

}  // namespace

namespace {

TEST(DrawBlock, ValueBoxesShowNumericResultsInSimulation) {
  Scene s;
  CBlockObj* pAbs = s.Add(BLOCK_TYPE_ABS, 100, 100);
  CBlockObj* pAI = s.Add(BLOCK_TYPE_ANALOGIN, 200, 100);
  pAI->m_nSimValue = 321;
  s.view.m_nEditMode = EDIT_MODE_SIMULATION;
  Image img(s.view, 300, 200, "value_boxes");
  const COLORREF kBox = RGB(255, 255, 204);
  for (const CBlockObj* b : {pAbs, pAI}) {
    const int top = b->m_ptPos.y + b->m_nHeight + 2;
    EXPECT_EQ(img.At(b->m_ptPos.x + 20, top + 1), kBox) << b->m_nType;
    EXPECT_TRUE(img.Any(b->m_ptPos.x, top, b->m_ptPos.x + 20, top + 12, IsDark)) << b->m_nType;
  }
  // Not simulating: no boxes.
  s.view.m_nEditMode = EDIT_MODE_SELECT;
  Image edit(s.view, 300, 200);
  EXPECT_EQ(edit.At(120, 100 + pAbs->m_nHeight + 3), kSheet);
}

}  // namespace

namespace {

// While wiring, the pin under the cursor gets its marker outline; an input
// that already has a source does not in a function block diagram.
TEST(DrawBlock, PinMarkerFollowsTheCursorWhileWiring) {
  Scene s;
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 100, 100);  // inputs at 108, 116, 124, 132
  CRect rc;
  ASSERT_TRUE(b->GetPinRect(&rc, 0, PIN_MARKER_SIZE));
  EXPECT_EQ(rc, CRect(91, 104, 102, 112));
  const auto marker = [&](const Image& img) { return img.At(91, 106) == kBlack && img.At(93, 104) == kBlack; };
  s.view.m_ptCursorNoWindow = {95, 108};
  EXPECT_FALSE(marker(Image(s.view, 300, 200)));  // select mode: none
  s.view.m_nEditMode = EDIT_MODE_CONNECT;
  Image shown(s.view, 300, 200, "pin_marker");
  EXPECT_TRUE(marker(shown));
  EXPECT_EQ(shown.At(91, 114), kSheet);  // only the pin under the cursor
  b->m_nSrcId[0] = 9999;
  EXPECT_FALSE(marker(Image(s.view, 300, 200)));
  s.view.m_ptCursorNoWindow = {95, 130};
  EXPECT_TRUE(Image(s.view, 300, 200).At(91, 130) == kBlack);
}

TEST(DrawBlock, RubberBandAndWireInProgress) {
  Scene s;
  s.view.m_nEditMode = EDIT_MODE_RUBBER_BAND;
  s.view.m_rcRubberBand = {200, 150, 50, 40};  // drawn up and to the left
  Image band(s.view, 300, 200, "rubber_band");
  EXPECT_EQ(band.At(50, 100), RGB(128, 0, 0));
  EXPECT_EQ(band.At(120, 40), RGB(128, 0, 0));
  EXPECT_EQ(band.At(120, 100), kSheet);
  s.view.m_nEditMode = EDIT_MODE_CONNECT;
  s.view.m_nWireClicks = 1;
  s.view.m_crWireDraft = kBlue;
  s.view.m_wireDraft.m_ptStart = {20, 30};
  s.view.m_wireDraft.m_ptEnd = {220, 30};
  Image wire(s.view, 300, 200);
  EXPECT_EQ(wire.At(120, 30), kBlue);
  s.view.m_nWireClicks = 0;
  EXPECT_EQ(Image(s.view, 300, 200).At(120, 30), kSheet);
}

}  // namespace
