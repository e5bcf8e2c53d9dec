// How a cell paints and measures itself.
#include "messagetext/GridCell.h"
#include "messagetext/GridModel.h"

#include <algorithm>

namespace {

void FillCell(CDC* pDC, const CRect& rc, COLORREF cr) { pDC->FillSolidRect(&rc, cr); }

}  // namespace

// Paints in layers: background and colours chosen by state, then the raised or sunk edge of a
// header, then the text. Returns FALSE without touching the DC when there is no grid, DC or
// default cell, or the rectangle is empty; these checks come before SaveDC, so the save is always
// matched by the restore at the end.
BOOL CGridCellBase::Draw(CDC* pDC, int row, int col, CRect rect, BOOL bEraseBkgnd) {
  CGridModel* pGrid = GetGrid();
  if (!pGrid || !pDC || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  CGridCellBase* pDefault = GetDefaultCell();
  if (!pDefault) return FALSE;
  const int nSaved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  const UINT state = GetState();
  const bool bWideLeft = state & GCS_WIDE_LEFT;
  const int nNextWidth = bWideLeft ? std::max(0, pGrid->GetColumnWidth(col + 1)) : 0;

  COLORREF crText = GetTextColour() == CLR_DEFAULT ? pDefault->GetTextColour() : GetTextColour();
  COLORREF crBack = GetBackColour() == CLR_DEFAULT ? pDefault->GetBackColour() : GetBackColour();
  // A colour of the cell's own is filled even when the caller asked for no erasing; CLR_DEFAULT
  // borrows the default cell's colour and does not force a fill.
  if (GetBackColour() != CLR_DEFAULT) bEraseBkgnd = TRUE;

  if ((state & GCS_FOCUSED) || (state & GCS_DROPHILITED)) {
    if (state & GCS_SELECTED) {
      crBack = GetSysColor(COLOR_HIGHLIGHT);
      crText = GetSysColor(COLOR_HIGHLIGHTTEXT);
      bEraseBkgnd = TRUE;
    }
    rect.right++;
    rect.bottom++;
    if (bEraseBkgnd) FillCell(pDC, rect, crBack);
    // With grid lines the extra pixel is given back before the focus frame is drawn, which keeps
    // the frame off the lines; without them it is given back afterwards, so the frame takes in
    // that pixel.
    if (pGrid->m_nGridLines) {
      rect.right--;
      rect.bottom--;
    }
    if (pGrid->m_bOutlineFocusCell) {
      CRect frame = rect;
      if (bWideLeft) frame.right += nNextWidth;
      CBrush red(RGB(255, 0, 0));
      pDC->FrameRect(&frame, &red);
    }
    pDC->SetTextColor(crText);
    if (!pGrid->m_nGridLines) {
      rect.right--;
      rect.bottom--;
    }
  } else if (state & GCS_SELECTED) {
    CRect fill = rect;
    fill.right++;
    fill.bottom++;
    FillCell(pDC, fill, GetSysColor(COLOR_HIGHLIGHT));
    crText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    pDC->SetTextColor(crText);
  } else {
    if (bEraseBkgnd) {
      CRect fill = rect;
      fill.right++;
      fill.bottom++;
      if (bWideLeft) fill.right += nNextWidth;
      FillCell(pDC, fill, crBack);
    }
    pDC->SetTextColor(crText);
  }

  if ((state & GCS_FIXED) && pGrid->m_nGridLines) {
    const CGridCellPos focus = pGrid->GetFocusCell();
    if (pGrid->m_bSinkFocusHeaders && pGrid->IsValid(focus) && (focus.row == row || focus.col == col)) {
      CRect edge = rect;
      edge.right++;
      edge.bottom++;
      pDC->Draw3dRect(&edge, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
      CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
      CPen dark(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
      CPen* pOld = pDC->SelectObject(&light);
      pDC->MoveTo(rect.right, rect.top);
      pDC->LineTo(rect.left, rect.top);
      pDC->LineTo(rect.left, rect.bottom);
      pDC->SelectObject(&dark);
      pDC->MoveTo(rect.right, rect.top);
      pDC->LineTo(rect.right, rect.bottom);
      pDC->LineTo(rect.left, rect.bottom);
      pDC->SelectObject(pOld);
    }
    rect.DeflateRect(1, 1);
  }

  CFont* pOldFont = nullptr;
  if (!pDC->IsPrinting())
    if (CFont* pFont = GetFontObject()) pOldFont = pDC->SelectObject(pFont);
  if (bWideLeft) {
    // Doubles the width to reach over the character's right half: left 10 and right 18 give 2 * 18
    // - 10 = 26.
    rect.right = 2 * rect.right - rect.left;
    LOGFONT lf;
    MakeDoubleWidthFont(&lf);
    CFont* pWide = GetCachedFont(lf);
    CFont* pPrev = pDC->SelectObject(pWide);
    // Keeps the first font that was displaced, so the end of the method puts back the DC's own
    // font and not the cell's normal one.
    if (!pOldFont) pOldFont = pPrev;
  }
  const int nMargin = static_cast<int>(GetMargin());
  rect.DeflateRect(nMargin, nMargin);
  rect.right++;
  rect.bottom++;
  GetTextArea(&rect);
  rect.right++;
  rect.bottom++;
  if (!GetText().IsEmpty()) pDC->DrawText(GetText(), &rect, GetFormat() | DT_NOPREFIX);
  if (pOldFont) pDC->SelectObject(pOldFont);
  pDC->RestoreDC(nSaved);
  return TRUE;
}

CSize CGridCellBase::GetTextExtent(const char16_t* str, CDC* pDC) {
  const CGridDefaultCell* pDefault = static_cast<const CGridDefaultCell*>(GetDefaultCell());
  // A null string asks for the default cell's size instead of a measurement.
  if (!str) return pDefault ? CSize(pDefault->GetWidth(), pDefault->GetHeight()) : CSize(0, 0);
  CClientDC scratch(nullptr);
  if (!pDC) pDC = &scratch;
  CFont* pOld = nullptr;
  if (CFont* pFont = GetFontObject()) pOld = pDC->SelectObject(pFont);
  CSize size = pDC->GetTextExtent(CString(str));
  if (pOld) pDC->SelectObject(pOld);
  const int nMargin = static_cast<int>(GetMargin());
  return CSize(size.cx + 2 * nMargin, size.cy + 2 * nMargin);
}

CSize CGridCellBase::GetNeededSize(CDC* pDC) {
  CSize size = GetTextExtent(GetText(), pDC);
  // A header needs two pixels more because Draw takes one off each side for its edge; other cells
  // need one.
  const int nExtra = IsFixed() ? 2 : 1;
  return CSize(size.cx + nExtra, size.cy + nExtra);
}
