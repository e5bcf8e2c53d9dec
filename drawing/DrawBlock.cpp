// How a block draws itself: pin stubs, hover markers and inversion dots, the
// parameter text, the body, the symbol, the number label and the comment
// lines; the selection handles; the labels of I/O-like and ladder elements.
#include <algorithm>

#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "drawing/DrawTools.h"
#include "blocks/BlockDocument.h"
#include "blocks/SimContext.h"

using namespace drawtools;

namespace {

int ClampedInputs(const CBlockObj* b) { return std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS); }
int ClampedOutputs(const CBlockObj* b) { return std::clamp(b->m_nOutputs, 0, BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT); }

bool IsSimulating(const CSimContext* pView) { return pView && pView->IsSimulating(); }
bool ShowsPinMarkers(const CSimContext* pView) { return pView && pView->ShowsPinMarkers(); }

// Inputs that already have a source show no marker: every such input in a
// function block diagram, only those of the analog comparators, triggers,
// the amplifier and the analog output element (and the watchdog's input 1)
// in a ladder diagram.
bool MarkerExempt(const CBlockObj* b, int nPin) {
  if (nPin >= BLOCK_FIRST_OUTPUT || b->m_nSrcId[nPin] == SRC_UNCONNECTED) return false;
  const CBlockDocument* pDoc = b->GetDocument();
  if (!pDoc || !pDoc->IsLadder()) return true;
  const int t = b->m_nType;
  if (t == BLOCK_TYPE_ACOMP || t == BLOCK_TYPE_ATHTRG || t == BLOCK_TYPE_AAMP || t == BLOCK_TYPE_ADTRG) return true;
  if (b->IsKindOf(RUNTIME_CLASS(CBlockAOutLAD))) return true;
  return t == BLOCK_TYPE_AWDOG && nPin == 1;
}

void DrawPinMarker(CBlockObj* b, CSimContext* pView, CDC* pDC, int nPin, CPen* pFramePen) {
  CRect rc;
  if (!b->GetPinRect(&rc, nPin, PIN_MARKER_SIZE)) return;
  if (!b->IsMouseOverPin(pView, nPin, pDC)) return;
  pDC->SelectObject(pFramePen);
  pDC->MoveTo(rc.left, rc.top);
  pDC->LineTo(rc.right, rc.top);
  pDC->LineTo(rc.right, rc.bottom);
  pDC->LineTo(rc.left, rc.bottom);
  pDC->LineTo(rc.left, rc.top);
}

struct IoPrefix {
  const char16_t* pszPrefix;
  int nBase;
  int nDivisor;  // 0: none
  const char16_t* pszFormat;
};

const IoPrefix kIoPrefixes[] = {
    {u"I", 100, 32, u"%s%d%02d"},  {u"C", 1280, 0, u"%s%d"},       {u"S", 1000, 16, u"%s%d.%d"},
    {u"lo", 1870, 0, u"%s%d"},     {u"hi", 2900, 0, u"%s%d"},      {u"Q", 600, 16, u"%s%d%02d"},
    {u"X", 4800, 0, u"%s%d"},      {u"M", 1316, 0, u"%s%d"},       {u"AI", 4000, 8, u"%s%d%02d"},
    {u"AQ", 4230, 4, u"%s%d%02d"}, {u"AM", 4288, 0, u"%s%d"},      {u"F", 1300, 0, u"%s%d"},
};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The entry of the LAD name map for nKey; empty when there is none.
CString LadName(const CBlockDocument* pDoc, int nKey) { return pDoc ? pDoc->GetLadderName(nKey) : CString(); }

}  // namespace

namespace {

// Calls fn(nTop, strLine) for each line of a block's name text at the top
// DrawName gives it: the last line two line heights above the block, each
// earlier one a line higher. Empty lines are passed too; they keep their place.
template <class Fn>
void ForEachNameLine(const CBlockObj* b, const CString& strText, int nLineHeight, Fn fn) {
  int nBreaks = 0;
  for (int i = 0; (i = strText.Find(u"\r\n", i)) >= 0; i += 2) ++nBreaks;
  int nStart = 0;
  for (int k = 0; k <= nBreaks; ++k) {
    int nEnd = strText.Find(u"\r\n", nStart);
    if (nEnd < 0) nEnd = strText.GetLength();
    fn(b->m_ptPos.y - 2 * nLineHeight - nLineHeight * (nBreaks - k), strText.Mid(nStart, nEnd - nStart));
    nStart = nEnd + 2;
  }
}

// What a block draws around its body reaches this far at most (pin markers,
// labels and the parameter text column, up to ten lines below its pin) and
// the comment lines above.
CRect BlockReach(const CBlockObj* b, bool bWithName) {
  CRect bounds(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight);
  bounds.InflateRect(160, 40, 160, 140);
  if (!bWithName) return bounds;
  const CString strName = b->GetNameText();
  if (strName.IsEmpty()) return bounds;
  int nLines = 0, nLongest = 0;
  ForEachNameLine(b, strName, kLabelHeight, [&](int, const CString& strLine) {
    ++nLines;
    nLongest = std::max(nLongest, strLine.GetLength());
  });
  bounds.top -= kLabelHeight * nLines;
  bounds.right = std::max<LONG>(bounds.right, b->m_ptPos.x + 2 * kLabelHeight * nLongest);
  return bounds;
}

// A text drawn from (x, y) in the font selected in pDC.
void AddText(CRect& extent, CDC* pDC, int x, int y, const CString& s) {
  if (!s.IsEmpty()) extent.UnionRect(extent, TextPaintExtent(pDC, x, y, s));
}

}  // namespace

// Whether nothing the block draws (pins and markers, labels above, the
// comment lines) can reach the clip of the pass.
bool BlockOutsidePassClip(const CBlockObj* b, CDC* pDC) {
  if (PassReaches(pDC, b)) return false;
  if (OutsidePassClip(pDC, BlockReach(b, false)) && OutsidePassClip(pDC, BlockReach(b, true))) return true;
  // A partial repaint looks closer: the texts as measured.
  return PassHasAreas(pDC) && OutsidePassClip(pDC, BlockPaintExtent(b, pDC));
}

// Ladder elements and connectors, which paint their own way.
static bool PaintsItsOwnWay(const CBlockObj* b) {
  return b->IsKindOf(RUNTIME_CLASS(CBlockMake)) || b->IsKindOf(RUNTIME_CLASS(CBlockMale)) ||
         b->IsKindOf(RUNTIME_CLASS(CBlockFemale));
}

// Body, symbol, pin stubs, dots and markers, and the selection handles.
static CRect BlockCoreExtent(const CBlockObj* b) {
  CRect extent(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight);
  extent.InflateRect(kStubLength + PIN_MARKER_SIZE + 4, PIN_MARKER_SIZE + 4);
  return extent;
}

CRect BlockLookExtent(const CBlockObj* b) {
  if (PaintsItsOwnWay(b)) return CRect();
  // The body with the symbol inside it, the pin stubs and their inversion
  // dots: the texts around it keep their colours; pin markers, in the
  // frame's colour, show only while a block is placed or a wire drawn.
  CRect extent(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight);
  extent.InflateRect(kStubLength + 2, 2);
  return extent;
}

CString BlockParamText(const CBlockObj* b, CDC* pMeasure) {
  const int nIn = ClampedInputs(b);
  if (nIn == 0 || b->m_nPinKind[nIn - 1] != PIN_PARAMETER || !pMeasure) return CString();
  CSelectionGuard guard(pMeasure);
  pMeasure->SelectObject(LabelFont());
  CStringArray lines;
  int nLeft = 0;
  FormatParamText(b, pMeasure, nIn - 1, kLabelCharWidth, lines, &nLeft);
  CString text = CString::Formatted(u"%d", nLeft);
  for (int k = 0; k < lines.GetSize(); ++k) text += u"\n" + lines[k];
  return text;
}

// Calls fn(x, y, text) for each text the standard drawing puts around a
// block, from where it draws it: the parameter lines, the number label and
// the comment lines; pMeasure has the label font selected meanwhile.
template <class Fn>
static void ForEachBlockText(const CBlockObj* b, CDC* pMeasure, Fn fn) {
  CSelectionGuard guard(pMeasure);
  pMeasure->SelectObject(LabelFont());
  const int nIn = ClampedInputs(b);
  if (nIn > 0 && b->m_nPinKind[nIn - 1] == PIN_PARAMETER) {
    CStringArray lines;
    int nLeft = 0;
    FormatParamText(b, pMeasure, nIn - 1, kLabelCharWidth, lines, &nLeft);
    const int yPin = b->m_ptPos.y + nIn * (b->m_nHeight / (nIn + 1)) - 3;
    for (int k = 0; k < lines.GetSize(); ++k) fn(b->m_ptPos.x - nLeft, yPin + k * kLabelHeight, lines[k]);
  }
  const CString strLabel = b->GetNumberLabel();
  fn(b->m_ptPos.x + (b->m_nWidth - kLabelCharWidth * strLabel.GetLength()) / 2, b->m_ptPos.y - 4 * kLabelHeight / 3,
     strLabel);
  if (b->m_bShowComment)
    ForEachNameLine(b, b->GetNameText(), kLabelHeight,
                    [&](int nTop, const CString& strLine) { fn(b->m_ptPos.x, nTop, strLine); });
}

CRect BlockPaintExtent(const CBlockObj* b, CDC* pMeasure) {
  // Ladder elements and connectors paint their own way: the pass test's reach.
  if (PaintsItsOwnWay(b) || !pMeasure) return BlockReach(b, true);
  CRect extent = BlockCoreExtent(b);
  ForEachBlockText(b, pMeasure, [&](int x, int y, const CString& s) { AddText(extent, pMeasure, x, y, s); });
  return extent;
}

CRect BlockDrawnExtent(const CBlockObj* b, CDC* pMeasure) {
  CRect extent(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight);
  if (PaintsItsOwnWay(b) || !pMeasure) return extent;
  extent.InflateRect(kStubLength, 0);
  ForEachBlockText(b, pMeasure, [&](int x, int y, const CString& s) {
    if (s.IsEmpty()) return;
    const CSize size = pMeasure->GetTextExtent(s);
    extent.UnionRect(extent, CRect(x, y, x + size.cx, y + size.cy));
  });
  return extent;
}

int CBlockObj::GetPinY(int nPin) const {
  if (nPin < BLOCK_FIRST_OUTPUT) return m_ptPos.y + (nPin + 1) * (m_nHeight / (ClampedInputs(this) + 1));
  return m_ptPos.y + (nPin - BLOCK_FIRST_OUTPUT + 1) * (m_nHeight / (ClampedOutputs(this) + 1));
}

CString CBlockObj::GetNumberLabel() const {
  CString strLabel;
  const int t = m_nType;
  const CString strNamePart = m_strName.IsEmpty() ? CString() : CString(u" ") + m_strName;
  if (InRange(t, 300, 599) || InRange(t, 800, 910)) {
    strLabel.Format(u"B%d%s", NumberAfter(m_nId, 9000), strNamePart);
  } else if (InRange(t, 911, 999)) {
    strLabel.Format(u"L%d%s", NumberAfter(m_nId, 8950), strNamePart);
  } else if (InRange(t, 600, 611)) {
    const IoPrefix& e = kIoPrefixes[t - 600];
    const int n = NumberAfter(m_nId, e.nBase);
    if (e.nDivisor) strLabel.Format(e.pszFormat, e.pszPrefix, n / e.nDivisor, n % e.nDivisor);
    else strLabel.Format(e.pszFormat, e.pszPrefix, n);
  } else if (InRange(t, 700, 705)) {
    strLabel = GetLadderLabel();
  }
  return strLabel;
}

CString CBlockObj::GetLadderLabel() const {
  const int t = m_nType;
  const bool bContact = t == BLOCK_TYPE_MAKE || t == BLOCK_TYPE_BREAK;
  const bool bCoil = t == BLOCK_TYPE_RELAYCOIL || t == BLOCK_TYPE_INVOUT;
  const bool bAContact = t == BLOCK_TYPE_ACONTACT;
  const bool bAOut = t == BLOCK_TYPE_AOUTLAD;
  const char16_t* pszPrefix = u"I";
  int nBase = 100;
  if (bAContact) pszPrefix = u"AI", nBase = 4000;
  else if (bCoil) pszPrefix = u"Q", nBase = 600;
  else if (bAOut) pszPrefix = u"AQ", nBase = 4230;
  else if (!bContact) return CString();
  int nDivisor = 0;
  auto set = [&](const char16_t* p, int base, int div) {
    pszPrefix = p;
    nBase = base;
    nDivisor = div;
  };

  int v = m_nLinkId;
  if (v >= 21000) {
    // A coil or analog output element stands between: its own operand decides.
    // A number that names no block keeps the default prefix and reads as the
    // number itself, as the element's reference text names it (the refusals
    // of such a contact name it so).
    const CBlockDocument* pDoc = GetDocument();
    const CBlockObj* pLinked = pDoc ? pDoc->FindBlockByNumber(v) : nullptr;
    if (!pLinked) return CString::Formatted(u"%s%d", pszPrefix, NumberAfter(v, nBase));
    const bool bAnalogLink = v >= 22000;
    v = pLinked->m_nLinkId;
    if (bAnalogLink) {
      if (bAContact && InRange(v, 4288, 4799)) set(u"AM", 4288, 0);
      else if (bAContact && InRange(v, 4230, 4261)) set(u"AQ", 4230, 4);
    } else {
      if (bContact && InRange(v, 1316, 1827)) set(u"M", 1316, 0);
      else if (bContact && InRange(v, 600, 727)) set(u"Q", 600, 16);
    }
  } else if (v >= 9000) {
    if (bContact || bAContact) set(u"B", 9000, 0);
  } else if (v >= 4800) {
    if (bCoil) set(u"X", 4800, 0);
  } else if (v >= 4288) {
    if (bAContact || bAOut) set(u"AM", 4288, 0);
  } else if (v >= 4230) {
    if (bAContact || bAOut) set(u"AQ", 4230, 4);
  } else if (v >= 4000) {
    if (bAContact) set(u"AI", 4000, 8);
  } else if (v >= 2900) {
    if (bContact) pszPrefix = u"High";
  } else if (v >= 1870) {
    if (bContact) pszPrefix = u"Low";
  } else if (v >= 1316) {
    if (bContact || bCoil) set(u"M", 1316, 0);
  } else if (v >= 1300) {
    if (bContact) set(u"F", 1300, 0);
  } else if (v >= 1000) {
    if (bContact) set(u"S", 1000, 16);
  } else if (v >= 600) {
    if (bContact || bCoil) set(u"Q", 600, 16);
  } else if (v >= 100) {
    if (bContact) set(u"I", 100, 32);
  }

  CString strLabel;
  const int n = NumberAfter(v, nBase);
  if (nDivisor) {
    strLabel.Format(InRange(v, 1000, 1063) ? u"%s%d.%d" : u"%s%d%02d", pszPrefix, n / nDivisor, n % nDivisor);
  } else if (InRange(v, 1870, 3899)) {
    strLabel = pszPrefix;
  } else {
    strLabel.Format(u"%s%d", pszPrefix, n);
  }
  return strLabel;
}

CString CBlockObj::GetNameText() const {
  if (!m_bShowComment) return CString();
  const CBlockDocument* pDoc = GetDocument();
  const int v = m_nLinkId;
  // A link to a coil or analog output element (lo..hi) shows that element's
  // operand name, a link to a function block its comment. A number that
  // names no block shows nothing.
  auto ThroughLinked = [&](int lo, int hi) -> CString {
    const bool bElement = InRange(v, lo, hi);
    if (!bElement && !InRange(v, 9000, 10999)) return CString();
    const CBlockObj* p = pDoc ? pDoc->FindBlockByNumber(v) : nullptr;
    if (!p) return CString();
    return bElement ? LadName(pDoc, p->m_nLinkId) : p->m_strComment;
  };
  if (IsKindOf(RUNTIME_CLASS(CBlockMake))) {
    if (InRange(v, 100, 355) || InRange(v, 1300, 1304) || InRange(v, 1000, 1063) || InRange(v, 1870, 2869) ||
        InRange(v, 2900, 3899))
      return LadName(pDoc, v);
    return ThroughLinked(21000, 21767);
  }
  if (IsKindOf(RUNTIME_CLASS(CBlockAContact))) {
    if (InRange(v, 4000, 4127)) return LadName(pDoc, v);
    return ThroughLinked(22000, 22543);
  }
  if (IsKindOf(RUNTIME_CLASS(CBlockRelayCoil)) || IsKindOf(RUNTIME_CLASS(CBlockAOutLAD))) return LadName(pDoc, v);
  return m_strComment;
}

void CBlockObj::DrawName(CDC* pDC, int* pLineHeight) {
  if (!m_bShowComment || !pDC) return;
  const CString strText = GetNameText();
  if (strText.IsEmpty()) return;
  ForEachNameLine(this, strText, pLineHeight ? *pLineHeight : kLabelHeight, [&](int nTop, const CString& strLine) {
    if (!strLine.IsEmpty() && !TextOutsidePassClip(pDC, m_ptPos.x, nTop, strLine)) pDC->TextOut(m_ptPos.x, nTop, strLine);
  });
}

void CBlockObj::DrawStandard(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) {
  if (!pDC || BlockOutsidePassClip(this, pDC)) return;
  CSelectionGuard guard(pDC);
  CPen* pFramePen = SolidPen(1, color);
  pDC->SelectObject(pFramePen);
  pDC->SelectObject(LabelFont());

  const BOOL bSim = IsSimulating(pView);
  const bool bMarkers = ShowsPinMarkers(pView);
  const int nIn = ClampedInputs(this);
  const int nOut = ClampedOutputs(this);
  const int nRight = m_ptPos.x + m_nWidth;
  // A partial repaint draws the parts that reach it: each within its part
  // of the block's paint extent (the texts measured as there).
  const bool bPartial = PassHasAreas(pDC);
  const CRect core = BlockCoreExtent(this);

  // Pins.
  for (int i = 0; i < BLOCK_FIRST_OUTPUT + nOut; ++i) {
    if (i == nIn && i < BLOCK_FIRST_OUTPUT) i = BLOCK_FIRST_OUTPUT;
    if (i >= BLOCK_FIRST_OUTPUT + nOut) break;
    const int nKind = m_nPinKind[i];
    if (nKind == PIN_NONE) continue;
    const bool bInput = i < BLOCK_FIRST_OUTPUT;
    const int y = GetPinY(i);
    // The stub, its dot and its marker.
    if (bPartial && !bMarkers &&
        OutsidePassClip(pDC, bInput ? CRect(core.left, y - 8, m_ptPos.x + 5, y + 8)
                                    : CRect(nRight - 5, y - 8, core.right, y + 8)))
      continue;
    if (nKind == PIN_PARAMETER) pDC->SelectObject(SolidPen(0, kParamColor));
    else if (nKind == PIN_ANALOG) pDC->SelectObject(SolidPen(2, kBlack));
    else if (bSim) pDC->SelectObject(SolidPen(nKind % 3, m_nPinValue[i] ? kRed : kBlue));
    else pDC->SelectObject(SolidPen(nKind % 3, color));
    if (bInput) {
      pDC->MoveTo(m_ptPos.x - kStubLength, y);
      pDC->LineTo(m_ptPos.x, y);
    } else {
      pDC->MoveTo(nRight + kStubLength, y);
      pDC->LineTo(nRight, y);
    }
    if (bMarkers && !MarkerExempt(this, i)) DrawPinMarker(this, pView, pDC, i, pFramePen);
    if (m_bPinInvert[i]) {
      const COLORREF crDot = color == 0 ? kBlack : (m_nPinValue[i] ? kRed : kBlue);
      DrawDot(pDC, bInput ? m_ptPos.x - 2 : nRight + 2, y, 5, crDot);
    }
  }
  pDC->SelectObject(pFramePen);

  // Parameter text beside the last input.
  if (nIn > 0 && m_nPinKind[nIn - 1] == PIN_PARAMETER)
    DrawParamText(pDC, nIn - 1, m_nHeight / (nIn + 1), kLabelCharWidth, kLabelHeight);

  // Body and symbol.
  const int t = m_nType;
  const bool bBlackFrame = t == BLOCK_TYPE_OPENX || t == BLOCK_TYPE_ANALOGIN || t == BLOCK_TYPE_ANALOGOUT ||
                           t == BLOCK_TYPE_ANALOGFLAG;
  const bool bLadder = InRange(t, 700, 705);
  if (!bPartial || !OutsidePassClip(pDC, core)) {
    DrawBody(pDC, bBlackFrame ? kBlack : color, bLadder && !bSim ? FALSE : TRUE);
    DrawSymbol(pDC);
  }

  // Number label, centred on 6-unit character cells, and the comment lines.
  pDC->SelectObject(LabelFont());
  const CString strLabel = GetNumberLabel();
  const int xLabel = m_ptPos.x + (m_nWidth - kLabelCharWidth * strLabel.GetLength()) / 2;
  const int yLabel = m_ptPos.y - 4 * kLabelHeight / 3;
  if (!strLabel.IsEmpty() && !TextOutsidePassClip(pDC, xLabel, yLabel, strLabel)) pDC->TextOut(xLabel, yLabel, strLabel);
  int nLineHeight = kLabelHeight;
  DrawName(pDC, &nLineHeight);
}

void CBlockObj::DrawSelected(CSimContext* pView, CDC* pDC) {
  COLORREF color = kBlack;
  if (IsSimulating(pView)) color = m_nOutput == 1 ? kRed : kBlue;
  Draw(pView, pDC, TRUE, color);
  DrawSelectionHandles(pDC);
}

void CBlockObj::DrawOutputState(CSimContext* pView, CDC* pDC) { Draw(pView, pDC, TRUE, kBlack); }

void CBlockObj::DrawBody(CDC* pDC, COLORREF color, BOOL bFrame) {
  if (!pDC) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(bFrame ? SolidPen(1, color) : NullPen());
  pDC->SelectObject(Brush(kBodyFill));
  const POINT corners[4] = {{m_ptPos.x, m_ptPos.y},
                            {m_ptPos.x, m_ptPos.y + m_nHeight},
                            {m_ptPos.x + m_nWidth, m_ptPos.y + m_nHeight},
                            {m_ptPos.x + m_nWidth, m_ptPos.y}};
  pDC->Polygon(corners, 4);
}

void CBlockObj::DrawSymbol(CDC* pDC) {
  const int t = m_nType;
  if (InRange(t, 600, 611)) DrawIoSymbol(pDC);
  else if (IsKindOf(RUNTIME_CLASS(CBlockMake)) || IsKindOf(RUNTIME_CLASS(CBlockAContact)) ||
           IsKindOf(RUNTIME_CLASS(CBlockRelayCoil)) || IsKindOf(RUNTIME_CLASS(CBlockAOutLAD)))
    DrawLadderSymbol(pDC);
  else if (InRange(t, 300, 307)) DrawLogicSymbol(pDC);
  else if (InRange(t, 400, 413)) DrawTimerSymbol(pDC);
  else if (InRange(t, 800, 827) && t != BLOCK_TYPE_SOFTKEY) DrawSpecialSymbol(pDC);
  else if (InRange(t, 830, 856)) DrawWordSymbol(pDC);
  else if (InRange(t, 860, 879)) DrawMathSymbol(pDC);
  else if (t == BLOCK_TYPE_DATALOG) DrawDataLogSymbol(pDC);
}

BOOL CBlockObj::IsMouseOverPin(CSimContext* pView, int nPin, CDC* pDC) {
  if (!pView || !pDC) return FALSE;
  CRect rc;
  if (!GetPinRect(&rc, nPin, PIN_MARKER_SIZE)) return FALSE;
  const CPoint pt = pView->GetCursorClientPos();
  pDC->LPtoDP(&rc);
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

void CBlockObj::GetHandleRects(CRect rects[4]) const {
  const POINT corners[4] = {{m_ptPos.x, m_ptPos.y},
                            {m_ptPos.x, m_ptPos.y + m_nHeight},
                            {m_ptPos.x + m_nWidth, m_ptPos.y + m_nHeight},
                            {m_ptPos.x + m_nWidth, m_ptPos.y}};
  for (int i = 0; i < 4; ++i) rects[i].SetRect(corners[i].x - 4, corners[i].y - 4, corners[i].x + 4, corners[i].y + 4);
}

void CBlockObj::DrawSelectionHandles(CDC* pDC) {
  if (!pDC) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  pDC->SelectObject(Brush(kRed));
  CRect rects[4];
  GetHandleRects(rects);
  for (const CRect& rc : rects) {
    if (OutsidePassClip(pDC, CRect(rc.left - 2, rc.top - 2, rc.right + 2, rc.bottom + 2))) continue;
    const POINT pts[4] = {{rc.left, rc.top}, {rc.left, rc.bottom}, {rc.right, rc.bottom}, {rc.right, rc.top}};
    pDC->Polygon(pts, 4);
  }
}
