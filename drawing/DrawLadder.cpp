// Drawing of the ladder contacts, the ladder element symbols and the
// connector pair.
#include <algorithm>

#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "drawing/DrawTools.h"
#include "blocks/BlockDocument.h"
#include "blocks/SimContext.h"

using namespace drawtools;

namespace {

// Offset below the block's top at which rungs and coil leads run. It is fixed, while the contact
// bars scale with the block height, so a height other than 36 puts the rung off the middle of the
// bars.
constexpr int kRungY = 18;

CBlockDocument* DocOf(const CBlockObj* b) { return b->GetDocument(); }

// The far end of the wire at the connector's partner (the block the pair
// stands for there, with its pin); no block when there is no such partner,
// wire or block.
WireEnd BehindPartner(CSimContext* pView, const CBlockObj* pConnector) {
  CBlockDocument* pDoc = DocOf(pConnector);
  // Without a document nothing can be looked up, and the empty WireEnd covers that too. A non-null
  // pBlock in the result therefore proves that the connector has a document.
  CBlockObj* pPartner = pDoc ? pDoc->FindConnectorPartner(pConnector) : nullptr;
  if (!pPartner) return {};
  // Inside a drawing pass the view answers from a table made once for the pass.
  const CConnectLineObj* pLine = pView ? pView->FindConnectorLine(pPartner) : pDoc->FindConnectorLine(pPartner);
  return pLine ? FarEndFromConnector(*pLine, pPartner) : WireEnd{};
}

void DrawConnectorLabel(CBlockObj* b, CDC* pDC, const CString& strLabel) {
  if (strLabel.IsEmpty()) return;
  // The centring in the next line counts 6 units per character, so it holds only with this 6-unit
  // fixed font. Five characters over a 24-unit block give (24 - 30) / 2 = -3, a start 3 units left
  // of the block.
  CFont* pOld = pDC->SelectObject(FixedFont(12, 6));
  pDC->TextOut(b->m_ptPos.x + (b->m_nWidth - 6 * strLabel.GetLength()) / 2, b->m_ptPos.y - 12, strLabel);
  pDC->SelectObject(pOld);
}

bool PinMarkersShown(const CSimContext* pView) { return pView && pView->ShowsPinMarkers(); }

}  // namespace

void CBlockMake::Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) {
  if (!pDC || BlockOutsidePassClip(this, pDC)) return;
  CSelectionGuard guard(pDC);
  CPen* pFramePen = SolidPen(1, color);
  pDC->SelectObject(pFramePen);
  pDC->SelectObject(LabelFont());
  const int x = m_ptPos.x;
  const int y = m_ptPos.y;
  const int w = m_nWidth;
  const int h = m_nHeight;
  // Both counts are clamped because they bound loops that index m_nPinKind and m_nPinValue; the
  // output loop then stops at BLOCK_PIN_COUNT at the latest.
  const int nIn = std::clamp(m_nInputs, 0, BLOCK_MAX_INPUTS);
  const int nOut = std::clamp(m_nOutputs, 0, BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT);
  const bool bMarkers = PinMarkersShown(pView);
  // The outline of a pin's marker rectangle while the cursor is over it.
  auto DrawMarker = [&](int nPin) {
    CRect rc;
    if (!GetPinRect(&rc, nPin, PIN_MARKER_SIZE) || !IsMouseOverPin(pView, nPin, pDC)) return;
    // The stub's pen is saved and put back below, because the output stubs draw with whatever pen
    // the input loop left selected.
    CPen* pPen = pDC->SelectObject(pFramePen);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.left, rc.top);
    pDC->SelectObject(pPen);
  };

  for (int i = 0; i < nIn; ++i) {
    if (m_nPinKind[i] == PIN_NONE) continue;
    // Pins divide the height evenly: with h = 36 and two inputs they lie at 12 and 24. A PIN_NONE
    // pin is skipped but keeps its slot, so the others do not move.
    const int py = y + (i + 1) * h / (nIn + 1);
    // Colour 0 means plain black without pin states. Any other colour is replaced by red for a
    // nonzero pin value and blue for zero.
    pDC->SelectObject(SolidPen(1, color == 0 ? kBlack : (m_nPinValue[i] ? kRed : kBlue)));
    pDC->MoveTo(x, py);
    pDC->LineTo(x - 5, py);
    if (bMarkers) DrawMarker(i);
  }
  // Output stubs in the pen last selected.
  for (int n = BLOCK_FIRST_OUTPUT; n < BLOCK_FIRST_OUTPUT + nOut; ++n) {
    if (m_nPinKind[n] == PIN_NONE) continue;
    // The factor is 1 for n = 10, so that pin as the sole output of a block 36 high lies at 18.
    const int py = y + (n - 9) * h / (nOut + 1);
    pDC->MoveTo(x + w, py);
    pDC->LineTo(x + w + 5, py);
    if (bMarkers) DrawMarker(n);
  }
  // The stubs may have left a red or blue pen selected; the body needs the frame pen back.
  pDC->SelectObject(pFramePen);

  const bool bSim = pView && pView->IsSimulating();
  // In simulation the contact state picks the colour and the caller's colour is not used for the
  // body.
  if (bSim) DrawBody(pDC, m_nContactState ? kRed : kBlue, TRUE);
  else DrawBody(pDC, color, FALSE);
  DrawSymbol(pDC);

  pDC->SelectObject(LabelFont());
  const CString strLabel = GetLadderLabel();
  if (!strLabel.IsEmpty()) pDC->TextOut(x + (w - 6 * strLabel.GetLength()) / 2, y - 12, strLabel);
  int nLineHeight = 12;
  DrawName(pDC, &nLineHeight);
}

void CBlockMale::DrawConnectorSymbol(CDC* pDC, int) {
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  pDC->SelectObject(Brush(kConnectorFill));
  const int x = m_ptPos.x, y = m_ptPos.y, w = m_nWidth, h = m_nHeight;
  // A pentagon pointing right: at w = 30 the shoulders lie at x + 20 and the tip at x + 30, half
  // way down.
  const POINT pts[6] = {{x, y}, {x, y + h}, {x + w - w / 3, y + h}, {x + w, y + h / 2}, {x + w - w / 3, y}, {x, y}};
  pDC->Polygon(pts, 6);
}

void CBlockFemale::DrawConnectorSymbol(CDC* pDC, int) {
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  pDC->SelectObject(Brush(kConnectorFill));
  const int x = m_ptPos.x, y = m_ptPos.y, w = m_nWidth, h = m_nHeight;
  // The second point cuts a notch a third of the width deep into the left side, matching the depth
  // of CBlockMale's tip.
  const POINT pts[6] = {{x, y}, {x + w / 3, y + h / 2}, {x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
  pDC->Polygon(pts, 6);
}

void CBlockMale::Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) {
  if (!pDC) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  DrawConnectorSymbol(pDC, 0);
  const int x = m_ptPos.x, y = m_ptPos.y + m_nHeight / 2;
  // Only the stub takes the caller's colour; the body stays black.
  pDC->SelectObject(SolidPen(1, color));
  pDC->MoveTo(x, y);
  pDC->LineTo(x - 5, y);
  CString strLabel;
  // A far block implies a document (see BehindPartner), so DocOf(this) can be dereferenced in the
  // call below.
  if (const WireEnd far = BehindPartner(pView, this); far.pBlock)
    strLabel.Format(u"%s/%d", DocOf(this)->FormatBlockReference(far.pBlock), far.nPin);
  DrawConnectorLabel(this, pDC, strLabel);
}

void CBlockFemale::Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) {
  if (!pDC) return;
  CSelectionGuard guard(pDC);
  // This pen serves the stub as well, so color has no effect on this connector.
  pDC->SelectObject(SolidPen(1, kBlack));
  DrawConnectorSymbol(pDC, 0);
  const int x = m_ptPos.x + m_nWidth, y = m_ptPos.y + m_nHeight / 2;
  pDC->MoveTo(x, y);
  pDC->LineTo(x + 5, y);
  CString strLabel;
  // The label names the block alone, without the pin number that CBlockMale appends.
  if (const WireEnd far = BehindPartner(pView, this); far.pBlock)
    strLabel = DocOf(this)->FormatBlockReference(far.pBlock);
  DrawConnectorLabel(this, pDC, strLabel);
}

void CBlockObj::DrawLadderSymbol(CDC* pDC) {
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  const int x = m_ptPos.x, y = m_ptPos.y, W = m_nWidth, H = m_nHeight;
  auto line = [&](int a1, int b1, int a2, int b2) {
    pDC->MoveTo(x + a1, y + b1);
    pDC->LineTo(x + a2, y + b2);
  };
  auto ellipse = [&]() {
    CSelectionGuard inner(pDC);
    pDC->SelectObject(SolidPen(1, kBlack));
    pDC->SelectObject(Brush(kBodyFill));
    pDC->Ellipse(x + 18, y + 2, x + W, y + 8);
  };
  switch (m_nType) {
    case BLOCK_TYPE_MAKE:
    case BLOCK_TYPE_BREAK:
    case BLOCK_TYPE_ACONTACT:
      line(0, kRungY, 8, kRungY);
      // Only the lead right of the bars is thick for this type. The thin pen must return before
      // the bars are drawn.
      if (m_nType == BLOCK_TYPE_ACONTACT) pDC->SelectObject(SolidPen(2, kBlack));
      line(16, kRungY, 26, kRungY);
      pDC->SelectObject(SolidPen(1, kBlack));
      line(8, 0, 8, H);
      line(16, 0, 16, H);
      // The slash stays between the bars at 8 and 16, leaning from 14 at the top to 10 at the
      // bottom.
      if (m_nType == BLOCK_TYPE_BREAK) line(14, 0, 10, H);
      if (m_nType == BLOCK_TYPE_ACONTACT) ellipse();
      break;
    case BLOCK_TYPE_RELAYCOIL:
    case BLOCK_TYPE_INVOUT:
      line(0, kRungY, 5, kRungY);
      pDC->SelectObject(ArialSwiss(32, 8));
      pDC->TextOut(x + 3, y, u"(");
      pDC->TextOut(x + W - 7, y, u")");
      // With W = 30 and H = 36 the slash runs from (20, 7) to (10, 29), between the brackets.
      if (m_nType == BLOCK_TYPE_INVOUT) line(W - 10, H / 5, 10, H - H / 5);
      break;
    case BLOCK_TYPE_AOUTLAD:
      pDC->SelectObject(SolidPen(2, kBlack));
      line(-1, kRungY, 8, kRungY);
      ellipse();
      pDC->SelectObject(ArialSwiss(24, 8));
      pDC->TextOut(x + 6, y + H / 6, u"(");
      pDC->TextOut(x + W - 6, y + H / 6, u")");
      break;
    default:
      break;
  }
}
