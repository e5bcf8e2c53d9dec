// Simulation passes painted over a picture of the last one: the pass notes
// what each block's step draws, compares it with the last pass and repaints
// only the blocks and wires that changed, with whatever lies over or under
// them, exactly as a full repaint would paint those pixels.
#include <algorithm>
#include <cmath>

#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "drawing/DrawTools.h"
#include "editor/FenraView.h"
#include "editor/PaintAreas.h"
#include "editor/PassLooks.h"

using drawtools::CPassClip;
using drawtools::OutsidePassClip;

namespace {

// A DC drawing in device pixels (client pixels of the view's bitmaps) for
// its lifetime, its mapping put back at the end.
class CDevicePixelsScope {
 public:
  explicit CDevicePixelsScope(CDC* pDC) : m_pDC(pDC), m_nSaved(pDC->SaveDC()) {
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
  }
  ~CDevicePixelsScope() { m_pDC->RestoreDC(m_nSaved); }
  CDevicePixelsScope(const CDevicePixelsScope&) = delete;
  CDevicePixelsScope& operator=(const CDevicePixelsScope&) = delete;

 private:
  CDC* m_pDC;
  int m_nSaved;
};

}  // namespace

// ---- pass looks --------------------------------------------------------------------

bool CPassOp::operator==(const CPassOp& o) const {
  if (pBlock != o.pBlock) return false;
  if (pBlock)
    return bScreen == o.bScreen && color == o.color && nContactState == o.nContactState &&
           std::equal(std::begin(pinValue), std::end(pinValue), std::begin(o.pinValue));
  return box.left == o.box.left && box.top == o.box.top && box.right == o.box.right && box.bottom == o.box.bottom &&
         nLines == o.nLines && (!(nLines & 1) || line1 == o.line1) && (!(nLines & 2) || line2 == o.line2);
}

bool CPassLook::operator==(const CPassLook& o) const {
  if (nUsed != o.nUsed) return false;
  for (size_t i = 0; i < nUsed; ++i)
    if (!(ops[i] == o.ops[i])) return false;
  return true;
}

CRect StripReach(const CPassOp& op) {
  // Two lines of up to 24 units a character (twice the value font's).
  CRect rc(op.box);
  rc.NormalizeRect();
  const int nLongest = std::max((op.nLines & 1) ? op.line1.GetLength() : 0, (op.nLines & 2) ? op.line2.GetLength() : 0);
  rc.UnionRect(rc, CRect(op.box.left - 4, op.box.top - 4, op.box.left + 24 * nLongest + 8, op.box.top + 48));
  return rc;
}

CRect StripPaintExtent(const CPassOp& op, CDC* pMeasure) {
  // The box and the texts from its corner, one line apart, in the value font;
  // below full size the font shrinks less than the zoom and its glyphs reach
  // past their measured extent: as far as StripReach allows there.
  CRect rc(op.box);
  rc.NormalizeRect();
  CSize unit(100, 100);
  pMeasure->LPtoDP(&unit);
  if (unit.cx < 100) rc = StripReach(op);
  drawtools::CSelectionGuard guard(pMeasure);
  pMeasure->SelectObject(drawtools::FixedFont(12, 6));
  const CString* lines[2] = {(op.nLines & 1) ? &op.line1 : nullptr, (op.nLines & 2) ? &op.line2 : nullptr};
  for (int k = 0; k < 2; ++k)
    if (lines[k] && !lines[k]->IsEmpty())
      rc.UnionRect(rc, drawtools::TextPaintExtent(pMeasure, op.box.left, op.box.top + 12 * k, *lines[k]));
  rc.InflateRect(2, 2);
  return rc;
}

CPassOp* CPassRecorder::Next() {
  if (m_nCurrent >= m_looks.size()) return nullptr;
  CPassLook& look = m_looks[m_nCurrent];
  if (look.nUsed == look.ops.size()) look.ops.emplace_back();
  return &look.ops[look.nUsed++];
}

void CPassRecorder::DrawBlock(CBlockObj* pBlock, CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) {
  if (CPassOp* op = Next()) {
    op->pBlock = pBlock;
    op->bScreen = bScreen;
    op->color = color;
    op->nContactState = pBlock->m_nContactState;
    std::copy(std::begin(pBlock->m_nPinValue), std::end(pBlock->m_nPinValue), op->pinValue);
  }
  if (m_pForward) m_pForward->DrawBlock(pBlock, pView, pDC, bScreen, color);
}

void CPassRecorder::DrawValueStrip(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2) {
  if (CPassOp* op = Next()) {
    op->pBlock = nullptr;
    op->box = box;
    op->nLines = (pLine1 ? 1 : 0) | (pLine2 ? 2 : 0);
    if (pLine1 && op->line1 != *pLine1) op->line1 = *pLine1;
    if (pLine2 && op->line2 != *pLine2) op->line2 = *pLine2;
  }
  if (m_pForward) m_pForward->DrawValueStrip(pDC, box, pLine1, pLine2);
}

CLookState::CLookState(const CPassOp& op) : m_pBlock(op.pBlock), m_nContactState(op.pBlock->m_nContactState) {
  std::copy(std::begin(m_pBlock->m_nPinValue), std::end(m_pBlock->m_nPinValue), m_pinValue);
  m_pBlock->m_nContactState = op.nContactState;
  std::copy(std::begin(op.pinValue), std::end(op.pinValue), m_pBlock->m_nPinValue);
}

CLookState::~CLookState() {
  m_pBlock->m_nContactState = m_nContactState;
  std::copy(std::begin(m_pinValue), std::end(m_pinValue), m_pBlock->m_nPinValue);
}

// ---- the view -----------------------------------------------------------------------

CFenraView::CPassPicture CFenraView::PassPictureKey(CDC* pMem, const CRect& rcClient) const {
  CPassPicture key;
  const CFenraDoc* pDoc = GetDocument();
  key.bValid = TRUE;
  key.fZoom = pDoc ? pDoc->m_fZoom : 0.0f;
  key.ptOrigin = pMem->GetViewportOrg();
  // A window moved is painted anew where it now lies.
  if (GetSafeHwnd()) ClientToScreen(&key.ptScreen);
  key.rcClient = rcClient;
  key.crBackground = m_crBackground;
  key.crWire = m_crWire;
  if (pDoc) {
    key.rcDiagram = pDoc->m_rcDiagram;
    key.sizePage = pDoc->m_sizePage;
    key.nPagesAcross = pDoc->m_nPageLayout[0];
    key.nPagesDown = pDoc->m_nPageLayout[1];
    key.nBlocks = pDoc->m_blockList.GetCount();
    key.nLines = pDoc->m_lineList.GetCount();
    key.nComments = pDoc->m_commentList.GetCount();
    key.wHardware = pDoc->m_hardware.m_wModel;
  }
  key.pCurBlock = m_pCurBlock;
  return key;
}

bool CFenraView::CPassPicture::operator==(const CPassPicture& o) const {
  return bValid == o.bValid && fZoom == o.fZoom && ptOrigin == o.ptOrigin && ptScreen == o.ptScreen &&
         rcClient == o.rcClient && crBackground == o.crBackground && crWire == o.crWire && rcDiagram == o.rcDiagram &&
         sizePage == o.sizePage && nPagesAcross == o.nPagesAcross && nPagesDown == o.nPagesDown &&
         nBlocks == o.nBlocks && nLines == o.nLines && nComments == o.nComments && pCurBlock == o.pCurBlock &&
         wHardware == o.wHardware;
}

void CFenraView::NotePassPicture(CDC* pMem, const CRect& rcClient) {
  if (!m_bPassNoted || !IsSimulating()) {
    m_passPicture = CPassPicture();
    return;
  }
  m_passPicture = PassPictureKey(pMem, rcClient);
  // The blocks' areas hold while zoom, mapping and diagram stay.
  if (!(m_passPicture == m_extentsKey)) {
    m_passExtents.clear();
    ForgetShownLooks();
    m_extentsKey = m_passPicture;
  }
}

BOOL CFenraView::HasPassPicture() const { return m_passPicture.bValid; }

void CFenraView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (bActivate) m_passPicture = CPassPicture();
}

void CFenraView::InvalidatePass() {
  m_bPassPending = TRUE;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

const CFenraView::CPassExtent& CFenraView::PassBlockExtent(size_t nIndex, const CBlockObj* pBlock) {
  if (m_passExtents.size() <= nIndex) m_passExtents.resize(nIndex + 1);
  CPassExtent& entry = m_passExtents[nIndex];
  if (entry.pBlock != pBlock) {
    std::vector<CRect> areas;
    AddBlockPaintArea(areas, pBlock);
    entry = {pBlock, areas.front(), BlockLookExtent(pBlock)};
  }
  return entry;
}

bool CFenraView::ParamTextAsShown(size_t nIndex, const CBlockObj* pBlock) {
  CString text = BlockParamText(pBlock, MeasureDC());
  if (text.IsEmpty()) return true;
  if (m_shownTexts.size() <= nIndex) m_shownTexts.resize(nIndex + 1);
  CShownText& shown = m_shownTexts[nIndex];
  if (shown.pBlock == pBlock && shown.text == text) return true;
  shown.pBlock = pBlock;
  shown.text = std::move(text);
  return false;
}

void CFenraView::AddLookChangeAreas(std::vector<CRect>& areas, std::vector<CRect>& lookAreas, size_t nIndex,
                                    const CPassLook& before, const CPassLook& now) {
  // The same calls for the same blocks and strips: only those that changed
  // paint (a block's area is the same before and after), a block drawn as
  // before but in other colours only where its colours show.
  bool bSameCalls = before.nUsed == now.nUsed;
  for (size_t k = 0; bSameCalls && k < now.nUsed; ++k) bSameCalls = before.ops[k].pBlock == now.ops[k].pBlock;
  for (const CPassLook* pLook : {&before, &now})
    for (size_t k = 0; k < pLook->nUsed; ++k) {
      const CPassOp& op = pLook->ops[k];
      if (bSameCalls && before.ops[k] == now.ops[k]) continue;
      if (!op.pBlock) {
        areas.push_back(StripPaintExtent(op, MeasureDC()));
      } else if (!bSameCalls) {
        areas.push_back(PassBlockExtent(nIndex, op.pBlock).rcPaint);
      } else if (pLook == &now) {
        const CPassExtent& extent = PassBlockExtent(nIndex, op.pBlock);
        // (Pin markers, while they show, take the block's colour.)
        const bool bSameScreen = before.ops[k].bScreen == op.bScreen && !ShowsPinMarkers();
        if (bSameScreen && !extent.rcLook.IsRectEmpty() && ParamTextAsShown(nIndex, op.pBlock)) {
          lookAreas.push_back(extent.rcLook);
          m_passLists.lookBlocks.push_back(nIndex);
        } else {
          areas.push_back(extent.rcPaint);
        }
      }
    }
}

BOOL CFenraView::PaintSimulationPass(CDC* pTarget, CDC* pMem, const CRect& rcClient,
                                     const std::vector<CRect>& extraRects) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !IsSimulating() || !m_passPicture.bValid || !IsActiveDiagramView()) return FALSE;
  if (!(PassPictureKey(pMem, rcClient) == m_passPicture)) return FALSE;
  // The pass itself: every step runs and notes what it draws.
  std::swap(m_prevLooks, m_passLooks);
  std::swap(m_prevWireLooks, m_passWireLooks);
  m_bRecordOnly = TRUE;
  DrawDiagram(pMem, TRUE);
  m_bRecordOnly = FALSE;

  // (The lists are kept from pass to pass.)
  std::vector<CRect>& areas = m_passLists.areas;
  std::vector<CRect>& lookAreas = m_passLists.lookAreas;
  std::vector<CRect>& wireAreas = m_passLists.wireAreas;
  std::vector<RECT>& wirePixels = m_passLists.wirePixels;
  wirePixels.clear();
  areas.clear();
  lookAreas.clear();
  m_passLists.lookBlocks.clear();
  wireAreas.clear();
  std::vector<RECT>& recoloured = m_passLists.recoloured;
  recoloured.clear();
  m_nPassChangedBlocks = m_nPassChangedWires = m_nPassLookSprites = 0;
  const bool bSameShape = m_prevLooks.size() == m_passLooks.size() && m_prevWireLooks.size() == m_passWireLooks.size();
  if (bSameShape) {
    for (size_t i = 0; i < m_passLooks.size(); ++i) {
      if (m_passLooks[i] == m_prevLooks[i]) continue;
      ++m_nPassChangedBlocks;
      AddLookChangeAreas(areas, lookAreas, i, m_prevLooks[i], m_passLooks[i]);
    }
    size_t i = 0;
    const bool bIds = m_passIds.bValid && !ShowsEditFeedback();
    std::vector<size_t>& recolouredWires = m_passLists.recolouredWires;
    recolouredWires.clear();
    for (CObject* p : pDoc->m_lineList) {
      const DWORD nChange = m_passWireLooks[i] ^ m_prevWireLooks[i];
      if (nChange) {
        ++m_nPassChangedWires;
        // A wire that only changed colour repaints where its pen paints, or
        // takes its colour in its own pixels.
        auto* pLine = static_cast<CConnectLineObj*>(p);
        if (nChange & kWireSelected) {
          AddPaintAreas(wireAreas, pLine);
          m_passIds.bValid = FALSE;
        } else if (bIds && i < m_passWirePixels.size() && WirePenWidth(*pLine) == 1) {
          recolouredWires.push_back(i);
          const CWirePixels& own = m_passWirePixels[i];
          recoloured.insert(recoloured.end(), own.own.begin(), own.own.end());
          wirePixels.insert(wirePixels.end(), own.covered.begin(), own.covered.end());
        } else if (!AddPenPixels(wirePixels, pLine, pMem, rcClient)) {
          AddPenAreas(wireAreas, pLine);
        }
      }
      ++i;
    }
    // Those that take their new colour in their own pixels.
    if (!recolouredWires.empty()) {
      CDevicePixelsScope devicePixels(pMem);
      for (size_t k : recolouredWires)
        for (const RECT& rc : m_passWirePixels[k].own) pMem->FillSolidRect(&rc, m_passWireLooks[k] & ~kWireSelected);
    }
  } else {
    areas.push_back(pDoc->m_rcDiagram);
  }
  // The client pixels of those areas, with what else waits to be painted:
  // two pixels more all round, five around blocks drawn anew, as the glyphs
  // of the small zooms reach a few pixels past their measured extent (a
  // change of colours alone draws no text of its own). The blocks' pixels
  // change under the wires, the wires' over everything.
  std::vector<RECT>& underRects = m_passLists.underRects;
  std::vector<RECT>& wireRects = m_passLists.wireRects;
  underRects.assign(extraRects.begin(), extraRects.end());
  wireRects.clear();
  auto addPixels = [&](std::vector<RECT>& rects, CRect rc, int nMore) {
    pMem->LPtoDP(&rc);
    rc.NormalizeRect();
    rc.InflateRect(nMore, nMore, nMore + 1, nMore + 1);
    CRect seen;
    if (seen.IntersectRect(rc, rcClient)) rects.push_back(seen);
  };
  for (const CRect& rc : areas) addPixels(underRects, rc, 5);
  TakeLookAreas(pMem, rcClient, underRects);
  for (const CRect& rc : wireAreas) addPixels(wireRects, rc, 2);
  wireRects.insert(wireRects.end(), wirePixels.begin(), wirePixels.end());
  // Each pixel once: the blocks' rectangles overlap where neighbours
  // changed; the wires' rectangles count where the blocks' do not.
  SplitPassRects(underRects, wireRects);
  if (!underRects.empty() || !wireRects.empty() || !m_passLists.spriteHits.empty())
    RepaintPassLayers(pTarget, pMem, rcClient, underRects, wireRects);
  if (!recoloured.empty()) CopyRects(pTarget, pMem, recoloured);
  if (!m_passIds.bValid) BuildPassIds(pMem, rcClient);
  NotePassPicture(pMem, rcClient);
  return TRUE;
}

BOOL CFenraView::ShowsEditFeedback() const {
  return m_nEditMode == EDIT_MODE_RUBBER_BAND || m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag;
}

namespace {

// Where a comment paints: its lines' texts and its handles.
CRect CommentPaintExtent(const CBlockComment* pComment, CDC* pMeasure) {
  const POINT pos = pComment->m_ptPos;
  CRect rc(pos.x - 6, pos.y - 6, pos.x + pComment->m_size.cx + 7, pos.y + pComment->m_size.cy + 7);
  drawtools::CSelectionGuard guard(pMeasure);
  pMeasure->SelectObject(drawtools::FontIndirect(drawtools::ToLogFont(pComment->m_lf)));
  const CString& text = pComment->m_strText;
  const int nLines = std::max(1, pComment->m_nLines);
  int nStart = 0, k = 0;
  for (int nEnd; nStart < text.GetLength(); nStart = nEnd + 2, ++k) {
    nEnd = text.Find(u"\r\n", nStart);
    if (nEnd < 0) nEnd = text.GetLength();
    rc.UnionRect(rc, drawtools::TextPaintExtent(pMeasure, pos.x, pos.y + pComment->m_size.cy * k / nLines,
                                                text.Mid(nStart, nEnd - nStart)));
  }
  return rc;
}

}  // namespace

void CFenraView::BuildPassIds(CDC* pMem, const CRect& rcClient) {
  CFenraDoc* pDoc = GetDocument();
  m_passIds.bValid = FALSE;
  if (!pDoc || ShowsEditFeedback() || m_passWireLooks.size() != static_cast<size_t>(pDoc->m_lineList.GetCount()) ||
      m_passWireLooks.size() + 1 >= kPassNoWire)
    return;
  CDC* pIds = PassSurface(m_passIds, pMem, rcClient);
  {
    CDevicePixelsScope devicePixels(pIds);
    pIds->FillSolidRect(0, 0, rcClient.right, rcClient.bottom, kPassNoWire);
  }
  DrawWireIds(pIds, FALSE);
  // In a ladder diagram the wires that carry power are drawn over those that
  // do not: which of several wires shows where they lie on one another
  // depends on their colours. Those pixels are mixed: where the picture of
  // the wires drawn the other way round differs.
  if (pDoc->IsLadder()) {
    CDC* pOther = PassSurface(m_passIdsReversed, pMem, rcClient);
    {
      CDevicePixelsScope devicePixels(pOther);
      pOther->FillSolidRect(0, 0, rcClient.right, rcClient.bottom, kPassNoWire);
    }
    DrawWireIds(pOther, TRUE);
    MarkDifferingPixels(pIds, pOther, rcClient);
  }
  // Each wire's own pixels as rectangles: its runs across, and down where
  // one-pixel runs lie one under the other.
  const size_t nLines = m_passWireLooks.size();
  size_t nIndex = 0;
  m_passWirePixels.assign(nLines, {});
  std::vector<CDC::CPixelRun>& runs = m_passLists.runs;
  runs.clear();
  pIds->GetPixelRuns(rcClient, kPassNoWire, runs);
  for (const CDC::CPixelRun& run : runs) {
    if (run.color == kPassMixed || run.color > nLines) continue;
    std::vector<RECT>& own = m_passWirePixels[run.color - 1].own;
    bool bJoined = false;
    for (size_t k = own.size(); run.right - run.left == 1 && k-- > 0 && k + 4 >= own.size();)
      if (own[k].left == run.left && own[k].right == run.right && own[k].bottom == run.y) {
        ++own[k].bottom;
        bJoined = true;
        break;
      }
    if (!bJoined) own.push_back({run.left, run.y, run.right, run.y + 1});
  }
  // Where anything else lies over a wire's pen, a change of its colour
  // repaints.
  std::vector<RECT> pen;
  nIndex = 0;
  for (CObject* p : pDoc->m_lineList) {
    pen.clear();
    AddPenPixels(pen, static_cast<CConnectLineObj*>(p), pIds, rcClient);
    for (const RECT& rc : pen)
      if (pIds->CountPixels(rc, kPassMixed) != 0) m_passWirePixels[nIndex].covered.push_back(rc);
    ++nIndex;
  }
  m_passIds.bValid = TRUE;
}

void CFenraView::DrawWireIds(CDC* pIds, BOOL bReversed) {
  CFenraDoc* pDoc = GetDocument();
  // Each wire of a one-pixel pen in its own colour, in the order the
  // picture draws them; its dots (black, blended), its handles when
  // selected and everything drawn over the wires mixed, a few pixels wider
  // all round.
  const float fZoom = pDoc->m_fZoom > 0 ? pDoc->m_fZoom : 1.0f;
  const int nMargin = 6 + static_cast<int>(std::ceil(3 / fZoom));
  const size_t nLines = static_cast<size_t>(pDoc->m_lineList.GetCount());
  size_t nIndex = 0;
  auto drawLine = [&](CConnectLineObj* pLine, size_t nLine) {
    // (A selected wire is mixed, with its handles; so is a wider pen, which
    // below full size blends into what lies under it.)
    const int nPoints = pLine->m_route.GetSize();
    if (const int nWidth = WirePenWidth(*pLine); nWidth > 1) {
      for (int j = 1; j < nPoints; ++j) {
        const POINT a = pLine->m_route[j - 1], b = pLine->m_route[j];
        CRect rc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
        rc.InflateRect(nWidth + nMargin, nWidth + nMargin);
        pIds->FillSolidRect(&rc, kPassMixed);
      }
    } else {
      pLine->Draw(pIds, pLine->m_bSelected ? kPassMixed : PassWireId(nLine));
    }
    for (int j = 0; j < nPoints; ++j) {
      if (!pLine->m_bSelected && !pLine->IsJunctionSet(j)) continue;
      const POINT pt = pLine->m_route[j];
      const CRect rc(pt.x - nMargin, pt.y - nMargin, pt.x + nMargin + 1, pt.y + nMargin + 1);
      pIds->FillSolidRect(&rc, kPassMixed);
    }
  };
  if (bReversed) {
    nIndex = nLines;
    for (POSITION pos = pDoc->m_lineList.GetTailPosition(); pos;) {
      auto* pLine = static_cast<CConnectLineObj*>(pDoc->m_lineList.GetPrev(pos));
      drawLine(pLine, --nIndex);
    }
  } else {
    for (CObject* p : pDoc->m_lineList) drawLine(static_cast<CConnectLineObj*>(p), nIndex++);
  }
  std::vector<CRect> over;
  if (pDoc->IsLadder())
    if (CBlockObj* pBus = pDoc->GetPowerBus())
      over.emplace_back(pBus->m_ptPos.x - 4, pBus->m_ptPos.y - 4, pBus->m_ptPos.x + 5, pBus->m_nHeight + 5);
  for (CObject* p : pDoc->m_commentList) over.push_back(CommentPaintExtent(static_cast<CBlockComment*>(p), pIds));
  for (CRect rc : over) {
    rc.InflateRect(nMargin, nMargin);
    pIds->FillSolidRect(&rc, kPassMixed);
  }
}

void CFenraView::MarkDifferingPixels(CDC* pIds, const CDC* pOther, const CRect& rcClient) {
  std::vector<DWORD>& a = m_passLists.pixelsA;
  std::vector<DWORD>& b = m_passLists.pixelsB;
  const RECT rc{0, 0, rcClient.right, rcClient.bottom};
  if (!pIds->GetPixels(rc, a) || !pOther->GetPixels(rc, b) || a.size() != b.size()) {
    // (Not expected: both have the client's size.) Every wire is mixed.
    CDevicePixelsScope devicePixels(pIds);
    pIds->FillSolidRect(&rc, kPassMixed);
    return;
  }
  CDevicePixelsScope devicePixels(pIds);
  const LONG nWidth = rc.right;
  for (LONG y = 0; y < rc.bottom; ++y) {
    const DWORD* pa = a.data() + static_cast<size_t>(y) * nWidth;
    const DWORD* pb = b.data() + static_cast<size_t>(y) * nWidth;
    for (LONG x = 0; x < nWidth;) {
      if (pa[x] == pb[x]) {
        ++x;
        continue;
      }
      const LONG nStart = x;
      while (x < nWidth && pa[x] != pb[x]) ++x;
      pIds->FillSolidRect(nStart, y, x - nStart, 1, kPassMixed);
    }
  }
}

const std::vector<COLORREF>& CFenraView::PassWirePalette() {
  std::vector<COLORREF>& palette = m_passLists.palette;
  palette.resize(m_passWireLooks.size() + 1);
  palette[0] = kPassMixed;
  for (size_t i = 0; i < m_passWireLooks.size(); ++i) palette[i + 1] = m_passWireLooks[i] & ~kWireSelected;
  return palette;
}

CDC* CFenraView::PassSurface(CPassSurface& surface, CDC* pMem, const CRect& rcClient) {
  const CSize size(std::max<LONG>(1, rcClient.right), std::max<LONG>(1, rcClient.bottom));
  if (!surface.pDC) {
    surface.pDC = std::make_unique<CDC>();
    surface.pDC->CreateCompatibleDC(pMem);
  }
  if (!surface.pBitmap || surface.pBitmap->GetSize() != size) {
    auto pBitmap = std::make_unique<CBitmap>();
    pBitmap->CreateCompatibleBitmap(pMem, size.cx, size.cy);
    surface.pDC->SelectObject(pBitmap.get());
    surface.pBitmap = std::move(pBitmap);
    surface.bValid = FALSE;
  }
  // The clip a full repaint has (the whole client area: wide pens and
  // clipped lines come out exactly as there).
  CDC* pDC = surface.pDC.get();
  ApplyZoomMapping(pDC);
  pDC->SetViewportOrg(pMem->GetViewportOrg());
  pDC->SelectClipRgn(nullptr);
  CRect box;
  pDC->GetClipBox(&box);
  pDC->IntersectClipRect(&box);
  return pDC;
}

const std::vector<CRect>& CFenraView::PassAreas(CDC* pDC, const std::vector<RECT>& rects, int nPixels) {
  // In diagram units each rectangle is wider all round by two units and
  // nPixels, so that whatever reaches one of its pixels is drawn (glyphs
  // that reach past their measured extent included, with six pixels).
  const CFenraDoc* pDoc = GetDocument();
  const float fZoom = pDoc && pDoc->m_fZoom > 0 ? pDoc->m_fZoom : 1.0f;
  const int nMargin = 2 + static_cast<int>(std::ceil(nPixels / fZoom));
  std::vector<CRect>& areas = m_passLists.passAreas;
  areas.clear();
  for (const RECT& r : rects) {
    CRect rc(r);
    pDC->DPtoLP(&rc);
    rc.NormalizeRect();
    rc.InflateRect(nMargin, nMargin);
    areas.push_back(rc);
  }
  return areas;
}

void CFenraView::ReplayPass(CDC* pDC, const std::vector<CRect>* pAreas, BOOL bUnderWires) {
  m_pPaintAreas = pAreas;
  m_bReplayPass = TRUE;
  m_bReplayUnderWires = bUnderWires;
  OnDraw(pDC);
  m_bReplayUnderWires = FALSE;
  m_bReplayPass = FALSE;
  m_pPaintAreas = nullptr;
}

void CFenraView::RepaintPassRects(CDC* pTarget, CDC* pMem, const CRect& rcClient, const std::vector<RECT>& rects) {
  // The pass is drawn into a scratch bitmap, each object that reaches a
  // rectangle drawn whole; then only the rectangles go into the picture and
  // to the window.
  CDC* pScratch = PassSurface(m_passScratch, pMem, rcClient);
  const std::vector<CRect>& areas = PassAreas(pScratch, rects);
  ReplayPass(pScratch, &areas, FALSE);
  CopyRects(pMem, pScratch, rects);
  CopyRects(pTarget, pMem, rects);
}

void CFenraView::RepaintPassLayers(CDC* pTarget, CDC* pMem, const CRect& rcClient,
                                   const std::vector<RECT>& underRects, const std::vector<RECT>& wireRects) {
  // The picture under the wires in the scratch bitmap, drawn where blocks
  // changed and where wires lie under anything else; look areas kept from
  // earlier passes put in as they are.
  CDC* pScratch = PassSurface(m_passScratch, pMem, rcClient);
  std::vector<RECT>& rects = m_passLists.rects;
  rects.assign(underRects.begin(), underRects.end());
  rects.insert(rects.end(), wireRects.begin(), wireRects.end());
  if (!rects.empty()) {
    const std::vector<CRect>& areas = PassAreas(pScratch, rects);
    ReplayPass(pScratch, &areas, TRUE);
  }
  KeepLookSprites(pScratch);
  // The wires over it: where the picture of which wire shows where holds
  // only wires, their colours over it; elsewhere drawn.
  std::vector<RECT>& drawn = m_passLists.drawn;
  drawn.clear();
  const bool bIds = m_passIds.bValid && !ShowsEditFeedback();
  CDC* pIds = m_passIds.pDC.get();
  static const std::vector<COLORREF> kNoPalette;
  const std::vector<COLORREF>& palette = bIds ? PassWirePalette() : kNoPalette;
  const int nPalette = static_cast<int>(palette.size());
  for (const RECT& rc : rects)
    if (!bIds || pMem->CopyKeyed(rc, pScratch, pIds, palette.data(), nPalette, kPassMixed) < 0) drawn.push_back(rc);
  std::vector<RECT> lost;
  for (const CLookSprite* pSprite : m_passLists.spriteHits) {
    rects.push_back(pSprite->rc);
    if (bIds && pMem->CopyKeyed(pSprite->rc, pSprite->pixels, pIds, palette.data(), nPalette, kPassMixed) >= 0)
      continue;
    drawn.push_back(pSprite->rc);
    if (!pScratch->SetPixels(pSprite->rc, pSprite->pixels)) lost.push_back(pSprite->rc);
  }
  if (!lost.empty()) {
    // (Not expected: the scratch bitmap has the client's size. Those areas
    // are drawn.)
    const std::vector<CRect>& areas = PassAreas(pScratch, lost);
    ReplayPass(pScratch, &areas, TRUE);
  }
  if (!drawn.empty()) {
    // (Wires, dots and handles reach no further than their own bounds.)
    const std::vector<CRect>& areas = PassAreas(pScratch, drawn, 1);
    {
      CRect clip;
      pScratch->GetClipBox(&clip);
      CPassClip passClip(pScratch, clip, areas);
      pScratch->SetBkMode(TRANSPARENT);
      m_bReplayPass = TRUE;
      DrawPassLines(pScratch, IsSimulating(), m_nPassRunState, m_crPassStopped);
      m_bReplayPass = FALSE;
      DrawEditFeedback(pScratch);
    }
    CopyRects(pMem, pScratch, drawn);
  }
  // The picture is whole: its copy to the window may take more.
  CopyRects(pTarget, pMem, JoinedForCopy(rects, m_passLists.joined));
  StoreLookSprites();
}

const std::vector<RECT>& CFenraView::JoinedForCopy(const std::vector<RECT>& rects, std::vector<RECT>& joined) {
  // Rectangles of one band a few pixels apart are one copy: a copy costs
  // about as much to start as to take 32 more pixels of each row.
  constexpr LONG kGap = 32;
  joined.clear();
  for (const RECT& r : rects) {
    RECT* pLast = joined.empty() ? nullptr : &joined.back();
    if (pLast && pLast->top == r.top && pLast->bottom == r.bottom && r.left >= pLast->right && r.left - pLast->right <= kGap)
      pLast->right = r.right;
    else
      joined.push_back(r);
  }
  return joined;
}

void CFenraView::CopyRects(CDC* pTarget, CDC* pSource, const std::vector<RECT>& rects) {
  CDevicePixelsScope target(pTarget), source(pSource);
  for (const RECT& r : rects)
    pTarget->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, pSource, r.left, r.top, SRCCOPY);
}

void CFenraView::ReplayPassBlocks(CDC* pDC) {
  CFenraDoc* pDoc = GetDocument();
  CBlockPainter* pPainter = GetBlockPainter();
  if (!pDoc || !pPainter) return;
  size_t i = 0;
  for (CObject* p : pDoc->m_blockList) {
    (void)p;
    if (i >= m_passLooks.size()) break;
    const CPassLook& look = m_passLooks[i];
    for (size_t k = 0; k < look.nUsed; ++k) {
      const CPassOp& op = look.ops[k];
      if (op.pBlock) {
        if (OutsidePassClip(pDC, PassBlockExtent(i, op.pBlock).rcPaint)) continue;
        CLookState state(op);
        drawtools::CPassReached reached(pDC, op.pBlock);
        pPainter->DrawBlock(op.pBlock, this, pDC, op.bScreen, op.color);
      } else if (!OutsidePassClip(pDC, StripReach(op))) {
        pPainter->DrawValueStrip(pDC, op.box, (op.nLines & 1) ? &op.line1 : nullptr,
                                 (op.nLines & 2) ? &op.line2 : nullptr);
      }
    }
    ++i;
  }
}

void CFenraView::PaintPending(CDC* pTarget, CDC* pMem, const CRect& rcClient) {
  const BOOL bPass = m_bPassPending;
  m_bPassPending = FALSE;
  if (bPass && !m_bPendingAll) {
    std::vector<CRect> extra;
    for (const CRect& rc : m_pendingAreas) {
      CRect seen;
      if (seen.IntersectRect(rc, rcClient)) extra.push_back(seen);
    }
    if (PaintSimulationPass(pTarget, pMem, rcClient, extra)) {
      m_pendingAreas.clear();
      return;
    }
  }
  if (bPass || m_bPendingAll) {
    m_bPendingAll = FALSE;
    m_pendingAreas.clear();
    pMem->SelectClipRgn(nullptr);
    CRect box;
    pMem->GetClipBox(&box);
    pMem->IntersectClipRect(&box);
    OnDraw(pMem);
    CopyRects(pTarget, pMem, {RECT(rcClient)});
    NotePassPicture(pMem, rcClient);
    return;
  }
  CRgn rgn;
  TakePendingPaint(&rgn, rcClient);
  PaintRegion(pTarget, pMem, rgn);
}
