/*
 * Turns window messages into changes of the grid model's scroll position, focus, selection and
 * text, and paints the result. Handlers change state and invalidate; cells, grid lines and widgets
 * are drawn in the paint pass, from OnPaint through OnDraw to DrawWidgets. A mouse gesture lives
 * in m_nMouseMode, which the button press sets, mouse moves follow and the release resets to
 * GRID_MOUSE_NONE. Line steps from the keyboard focus, the wheel and the selection timer are sent
 * as scroll messages, so they end in ScrollBy like clicks on the bars. Code that changes row or
 * column sizes must call UpdateScrollBars afterwards, because the ranges and the cached top left
 * cell depend on them.
 */
#include "messagetext/GridCtrl.h"

#include <algorithm>
#include <cstring>

#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "messagetext/MsgTextDisplay.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CommonCtrls.h"
#include "platform/ui/ScrollBar.h"

IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

namespace {

bool g_bClassRegistered = false;

// GetKeyState is negative while the key is held, and it reports the state as of the message being
// handled, not of this instant.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

BOOL RegisterGridCtrlClass() {
  // Dialog templates create a custom control of any registered class name as
  // a plain window; the owner subclasses it with its CGridCtrl.
  g_bClassRegistered = true;
  return TRUE;
}

BOOL IsGridCtrlClassRegistered() { return g_bClassRegistered; }

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_SETFONT, &CGridCtrl::OnSetFontMsg)
  ON_MESSAGE(WM_GETFONT, &CGridCtrl::OnGetFontMsg)
  ON_MESSAGE(WM_IME_CHAR, &CGridCtrl::OnImeChar)
  ON_MESSAGE(WM_CAPTURECHANGED, &CGridCtrl::OnCaptureChanged)
  ON_COMMAND(ID_EDIT_COPY, &CGridCtrl::OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT, &CGridCtrl::OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE, &CGridCtrl::OnEditPaste)
  ON_COMMAND(ID_EDIT_SELECT_ALL, &CGridCtrl::OnEditSelectAll)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridModel(nRows, nCols, nFixedRows, nFixedCols), m_crGridBk(GetSysColor(COLOR_BTNSHADOW)) {
  RegisterGridCtrlClass();
}

// The control owns the drag outline, the dropped widget and the line widgets, so all are freed
// here. The window goes last, so the popup is closed and the drop target revoked while it still
// exists.
CGridCtrl::~CGridCtrl() {
  CloseValuePopup(FALSE);
  m_DropTarget.Revoke();
  delete m_pDragOutline;
  DeleteWidget(m_pDroppedWidget);
  DeleteAllWidgets();
  if (m_hWnd) DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle) {
  return CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, pParent, nID);
}

BOOL CGridCtrl::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (!CWnd::SubclassDlgItem(nID, pParent)) return FALSE;
  // Setup needs a window handle for the drop target, the style and the scroll bars, so it runs
  // only after the attach has succeeded.
  OnWidgetCreated();
  return TRUE;
}

void CGridCtrl::OnWidgetCreated() {
  EnableKeyboardInput(TRUE);
  m_DropTarget.Register(this);
  LOGFONT lf = *m_DefaultCell.GetFont();
  ApplyDefaultFont(lf);
  ModifyStyle(0, WS_EX_CLIENTEDGE);
  UpdateScrollBars();
}

// Takes over only the remaining attributes of the given font, such as weight and italics; height,
// width and face are fixed here. All four default cells get the same font, so headers and data
// cells match.
void CGridCtrl::ApplyDefaultFont(const LOGFONT& src) {
  LOGFONT lf = src;
  lf.lfHeight = 24;
  lf.lfWidth = 8;
  std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
  // The size of the literal includes its terminating zero, so the name ends properly.
  std::memcpy(lf.lfFaceName, u"Arial", sizeof(u"Arial"));
  for (CGridDefaultCell* p : {&m_DefaultCell, &m_DefaultFixedRowCell, &m_DefaultFixedColCell, &m_DefaultCornerCell})
    p->SetFont(&lf);
  Refresh();
}

LRESULT CGridCtrl::OnSetFontMsg(WPARAM wParam, LPARAM) {
  // The parameter is read as a CFont pointer, so a sender must pass that and not an HFONT. A null
  // pointer or a font that can't be described leaves the current font in place.
  auto* pFont = reinterpret_cast<CFont*>(wParam);
  LOGFONT lf;
  if (!pFont || !pFont->GetLogFont(&lf)) return 0;
  ApplyDefaultFont(lf);
  return 0;
}

LRESULT CGridCtrl::OnGetFontMsg(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(m_DefaultCell.GetFontObject());
}

// ---- owner and context -------------------------------------------------------------

LRESULT CGridCtrl::SendMessageToParent(int row, int col, UINT nCode) {
  CWnd* pOwner = GetParent();
  if (!m_hWnd || !pOwner) return 0;
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = GetDlgCtrlID();
  nm.hdr.code = nCode;
  nm.iRow = row;
  nm.iColumn = col;
  LRESULT result = 0;
  // Calls the owner's handler directly, so the notification is finished when this returns and nm
  // can live on the stack. The result is 0 unless the handler writes another value.
  pOwner->OnNotify(static_cast<WPARAM>(nm.hdr.idFrom), reinterpret_cast<LPARAM>(&nm), &result);
  return result;
}

void CGridCtrl::UpdateTextContext() {
  CFenraDoc* pDoc = GetActiveDocument();
  // Without an active document the series and character sets read last stay in force.
  if (!pDoc) return;
  m_bySeries = pDoc->m_hardware.GetSeries();
  m_anCharSetCode[0] = pDoc->m_nCharSet1;
  m_anCharSetCode[1] = pDoc->m_nCharSet2;
}

void CGridCtrl::OnCopyRefused() {
  AfxMessageBox(AfxLoadUiString(7122), MB_ICONEXCLAMATION);  // "Copy/paste of parameters ..."
}

void CGridCtrl::OnCharRefused(int row, int col, char16_t ch) {
  const CString note = ChineseOr(IDS_GRID_CHAR_REFUSED, AfxLoadString(IDS_GRID_CHAR_REFUSED));
  // If the cell has no rectangle this stays zero, and the note appears at the window's top left
  // corner instead of under the cell.
  RECT rc{0, 0, 0, 0};
  GetCellRect(row, col, &rc);
  const char16_t typed[2] = {ch, 0};
  AfxNoteRefused(this, CPoint(rc.left, rc.bottom), CString::Formatted(note.GetString(), typed));
}

// ---- geometry against the window -------------------------------------------------------

CRect CGridCtrl::GetGridClientRect() const {
  // Before the window exists the model's own rectangle serves, so layout code can run early.
  if (!m_hWnd) return CGridModel::GetGridClientRect();
  RECT rc;
  GetClientRect(&rc);
  auto* self = const_cast<CGridCtrl*>(this);
  // The bars lie inside the client area, so their thickness is taken off: a client 400 wide with a
  // shown vertical bar of 16 leaves 384 for cells.
  if (IsWndScrollBarShown(self, SB_VERT)) rc.right -= GetScrollBarSize();
  if (IsWndScrollBarShown(self, SB_HORZ)) rc.bottom -= GetScrollBarSize();
  return CRect(rc);
}

int CGridCtrl::GetScrollPos32(int nBar) const {
  SCROLLINFO si;
  if (!m_hWnd || !GetWndScrollInfo(const_cast<CGridCtrl*>(this), nBar, &si)) return 0;
  return si.nPos;
}

// Only stores the position; the caller must invalidate. The cached top left cell is dropped
// because it was worked out for the old position.
BOOL CGridCtrl::SetScrollPosition(int nBar, int nPos) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = nPos;
  m_TopLeftCache = CGridCellPos();
  return m_hWnd && SetWndScrollInfo(this, nBar, &si);
}

void CGridCtrl::UpdateScrollBars() {
  m_TopLeftCache = CGridCellPos();
  if (!m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  if (rc.right <= 0 || rc.bottom <= 0) return;
  const int w0 = rc.right - GetHeaderColumnsWidth(), h0 = rc.bottom - GetHeaderRowsHeight();
  // The headers fill the window, so there is nothing to scroll and both bars are hidden.
  if (w0 <= 0 || h0 <= 0) {
    ShowWndScrollBar(this, SB_BOTH, FALSE);
    return;
  }
  const int vh = GetTotalHeight() - GetHeaderRowsHeight(), vw = GetTotalWidth() - GetHeaderColumnsWidth();
  int h = h0, w = w0;
  // Each bar takes room from the other direction. With 200 by 100 free, content of 190 by 150 and
  // bars of 16, the height is short, so the width shrinks to 184; that is now below 190, so the
  // horizontal bar is needed as well.
  if (h < vh) w -= GetScrollBarSize();
  if (w < vw) h -= GetScrollBarSize();
  const bool bV = h < vh, bH = w < vw;
  ShowWndScrollBar(this, SB_VERT, bV);
  ShowWndScrollBar(this, SB_HORZ, bH);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  // The range runs to the last pixel, and the page size limits how far the bar goes: content 190
  // and page 184 give a maximum of 189 and a last position of 6, as ScrollBy computes it.
  si.nMax = bH ? vw - 1 : 0;
  si.nPage = bH ? w : 0;
  SetWndScrollInfo(this, SB_HORZ, &si);
  si.nMax = bV ? vh - 1 : 0;
  si.nPage = bV ? h : 0;
  SetWndScrollInfo(this, SB_VERT, &si);
  // A direction without a bar goes back to 0, or cells scrolled off earlier could no longer be
  // reached.
  if (!bH) SetScrollPosition(SB_HORZ, 0);
  if (!bV) SetScrollPosition(SB_VERT, 0);
}

void CGridCtrl::EnsureVisible(int row, int col) { ScrollCellIntoView(row, col); }

// Works by sending line scrolls, each handled before SendMessage returns. The first four loops
// bring the cell into the visible range, with one step for each column or row that is not hidden,
// because ScrollBy steps over hidden ones by itself.
void CGridCtrl::ScrollCellIntoView(int row, int col) {
  if (!m_hWnd || !IsValid(row, col)) return;
  const CGridCellRange vis = GetVisibleScrolledRange();
  for (int c = vis.maxCol; c < col; ++c)
    if (GetColumnWidth(c) > 0) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  for (int c = col; c < vis.minCol; ++c)
    if (GetColumnWidth(c) > 0) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
  for (int r = vis.maxRow; r < row; ++r)
    if (GetRowHeight(r) > 0) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  for (int r = row; r < vis.minRow; ++r)
    if (GetRowHeight(r) > 0) SendMessage(WM_VSCROLL, SB_LINEUP, 0);
  RECT rc;
  const CRect client = GetGridClientRect();
  // The cell may still be cut at the right edge. Scrolls on until it fits or reaches the headers,
  // which happens first when it is wider than the view. The guard ends the loop even if the
  // position can't move any further.
  for (int guard = 0; guard < m_nCols && GetCellRect(row, col, &rc) && rc.right > client.right &&
                      rc.left > GetHeaderColumnsWidth() && IsWndScrollBarShown(this, SB_HORZ);
       ++guard)
    SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  for (int guard = 0; guard < m_nRows && GetCellRect(row, col, &rc) && rc.bottom > client.bottom &&
                      rc.top > GetHeaderRowsHeight() && IsWndScrollBarShown(this, SB_VERT);
       ++guard)
    SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
}

// Style bit 1 takes in the header rows and bit 2 the scrolled rows, so 3 measures all of them; 0
// means the stored style. Rows outside the choice keep their height and do not count towards
// column widths.
void CGridCtrl::AutoSize(int nStyle) {
  if (!nStyle) nStyle = m_nAutoSizeStyle;
  const int r0 = (nStyle & 1) ? 0 : m_nFixedRows, r1 = (nStyle & 2) ? m_nRows - 1 : m_nFixedRows - 1;
  CClientDC dc(m_hWnd ? this : nullptr);
  // Starts from 1 and not 0, because 0 marks a hidden row and the loop below would then skip it.
  for (int r = r0; r <= r1; ++r)
    if (m_RowHeights[r] > 0) m_RowHeights[r] = 1;
  for (int c = 0; c < m_nCols; ++c) {
    // A column closed to 0 stays hidden; fitting does not open it again.
    if (m_ColWidths[c] == 0) continue;
    m_ColWidths[c] = 0;
    for (int r = r0; r <= r1; ++r) {
      if (m_RowHeights[r] == 0) continue;
      const CSize size = GetCell(r, c)->GetNeededSize(&dc);
      m_ColWidths[c] = std::max<UINT>(m_ColWidths[c], size.cx);
      m_RowHeights[r] = std::max<UINT>(m_RowHeights[r], size.cy);
    }
  }
  UpdateScrollBars();
  Refresh();
}

// ---- painting ------------------------------------------------------------------------------

void CGridCtrl::Refresh() {
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CGridCtrl::RedrawCell(int row, int col) {
  // Painting happens in the paint pass only: the cell's area is invalidated,
  // a double-width character's with its right half.
  if (!m_hWnd || !m_bAllowDraw || !IsCellVisible(row, col)) return FALSE;
  RECT rc;
  if (!GetCellRect(row, col, &rc)) return FALSE;
  if (GetItemState(row, col) & GCS_WIDE_LEFT) {
    // A left half in the last column has no right half beside it, so nothing is invalidated.
    if (col + 1 >= m_nCols) return FALSE;
    rc.right += GetColumnWidth(col + 1);
  }
  // Draw fills one pixel past the cell's rectangle to the right and below, so the invalid area
  // includes that pixel.
  rc.right += 1;
  rc.bottom += 1;
  InvalidateRect(&rc, TRUE);
  return TRUE;
}

void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

void CGridCtrl::EraseBackground(CDC* pDC) {
  RECT clip;
  pDC->GetClipBox(&clip);
  CRect vis;
  GetVisibleScrolledRange(&vis);
  const int fw = GetHeaderColumnsWidth(), fh = GetHeaderRowsHeight();
  // The grid's background goes down first and the areas of headers and cells over it, so it
  // remains visible only where no cells lie, past the last column or row.
  pDC->FillSolidRect(&clip, m_crGridBk);
  const CRect corner(0, 0, fw, fh), fixedCols(0, fh, fw, vis.bottom), fixedRows(fw - 1, 0, vis.right, fh);
  pDC->FillSolidRect(&corner, m_DefaultCornerCell.GetBackColour());
  pDC->FillSolidRect(&fixedCols, m_DefaultFixedColCell.GetBackColour());
  pDC->FillSolidRect(&fixedRows, m_DefaultFixedRowCell.GetBackColour());
  const CRect cells(fw, fh, vis.right, vis.bottom);
  pDC->FillSolidRect(&cells, m_DefaultCell.GetBackColour());
}

// Layers go from back to front: background, cells, grid lines, widgets. The background must come
// first because cells are drawn without erasing, so one with no colour of its own shows what lies
// beneath.
void CGridCtrl::OnDraw(CDC* pDC) {
  if (!m_bAllowDraw) return;
  RECT clip;
  if (!pDC->GetClipBox(&clip)) return;
  EraseBackground(pDC);
  const int fh = GetHeaderRowsHeight(), fw = GetHeaderColumnsWidth();
  CRect visRect;
  const CGridCellRange vis = GetVisibleScrolledRange(&visRect);
  auto drawCell = [&](int r, int c, const CRect& rc) {
    if (CGridCellBase* p = GetCell(r, c)) p->Draw(pDC, r, c, rc, FALSE);
  };
  // Draws one block of cells. Hidden rows and columns take no space, those wholly before the clip
  // area only move the position on, and the first one past it ends the loop.
  auto drawRows = [&](int rFirst, int rLast, int y0, int cFirst, int cLast, int x0) {
    int y = y0;
    for (int r = rFirst; r <= rLast; ++r) {
      const int h = GetRowHeight(r);
      if (h <= 0) continue;
      const int top = y;
      y += h;
      if (y <= clip.top) continue;
      if (top > clip.bottom) break;
      int x = x0;
      for (int c = cFirst; c <= cLast; ++c) {
        const int w = GetColumnWidth(c);
        if (w <= 0) continue;
        const int left = x;
        x += w;
        if (x <= clip.left) continue;
        if (left > clip.right) break;
        // The last pixel of each cell is left out for the grid line: a column 8 wide starting at
        // 40 gives a rectangle from 40 to 47, and its vertical line is drawn at 47.
        drawCell(r, c, CRect(left, top, x - 1, y - 1));
      }
    }
  };
  // The corner where fixed rows and columns meet does not scroll, so it is drawn even when no
  // scrolled cell is visible. The header columns, header rows and data cells follow.
  drawRows(0, m_nFixedRows - 1, 0, 0, m_nFixedCols - 1, 0);
  if (IsValid(vis.GetTopLeft()) || (vis.minRow >= 0 && vis.minCol >= 0)) {
    drawRows(vis.minRow, vis.maxRow, fh, 0, m_nFixedCols - 1, 0);
    drawRows(0, m_nFixedRows - 1, 0, vis.minCol, vis.maxCol, fw);
    drawRows(vis.minRow, vis.maxRow, fh, vis.minCol, vis.maxCol, fw);
    // Double-width characters again, whole over their right halves.
    for (int r = vis.minRow; r <= vis.maxRow; ++r)
      for (int c = vis.minCol; c <= vis.maxCol; ++c)
        if (GetItemState(r, c) & GCS_WIDE_LEFT) {
          RECT rc;
          if (GetCellRect(r, c, &rc)) drawCell(r, c, CRect(rc));
        }
    CPen pen(PS_SOLID, 0, m_crGridLines);
    CPen* pOld = pDC->SelectObject(&pen);
    // The value 1 stands for horizontal lines, 2 for vertical and 3 for both.
    if (m_nGridLines == 2 || m_nGridLines == 3) {
      // The line starts at y - 1, so without header rows y begins at 1 to keep the start at 0.
      int y = fh ? fh : 1;
      for (int r = vis.minRow; r <= vis.maxRow; ++r) {
        const int h = GetRowHeight(r);
        if (h <= 0) continue;
        int x = fw;
        for (int c = vis.minCol; c <= vis.maxCol; ++c) {
          x += GetColumnWidth(c);
          // A line here would cut through the middle of a double-width character.
          if (GetItemState(r, c) & GCS_WIDE_LEFT) continue;
          pDC->MoveTo(x - 1, y - 1);
          pDC->LineTo(x - 1, y + h - 1);
        }
        y += h;
      }
    }
    if (m_nGridLines == 1 || m_nGridLines == 3) {
      int y = fh;
      for (int r = vis.minRow; r <= vis.maxRow; ++r) {
        const int h = GetRowHeight(r);
        if (h <= 0) continue;
        y += h;
        pDC->MoveTo(fw, y - 1);
        pDC->LineTo(visRect.right, y - 1);
      }
    }
    pDC->SelectObject(pOld);
  }
  // Widgets lie over cells and grid lines, so they come last.
  DrawWidgets(pDC);
}

void CGridCtrl::DrawWidgets(CDC* pDC) {
  if (m_nOwnerKind != GRID_OWNER_MESSAGE_PAGE && m_nOwnerKind != GRID_OWNER_MESSAGE_PAGE_OLD &&
      m_nOwnerKind != GRID_OWNER_DISPLAY)
    return;
  // The simulation's display pages share one choice ("Details").
  const BOOL bDesign = m_nOwnerKind == GRID_OWNER_DISPLAY ? g_bDisplayDesign : m_bWidgetDesign;
  // The display shows the first characters of its lines only, as many as it
  // has columns: an element is cut at its last column, and one that lies
  // past it is not drawn.
  RECT rcCells = {0, 0, 0, 0};
  const bool bCut = m_nOwnerKind == GRID_OWNER_DISPLAY &&
                    GetCellRangeRect(CGridCellRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1), &rcCells);
  // One is added because the right and bottom edges of a CRect are exclusive, and the last pixels
  // of the cells must still count.
  const CRect lcd(rcCells.left, rcCells.top, rcCells.right + 1, rcCells.bottom + 1);
  const int nSaved = bCut ? pDC->SaveDC() : 0;
  if (bCut) pDC->IntersectClipRect(&lcd);
  for (CObArray& list : m_arLineWidgets)
    for (CObject* p : list) {
      auto* w = static_cast<CWidget*>(p);
      if (!w) continue;
      CRect shown;
      // IntersectRect returns FALSE when the two share no area, which is how an element wholly
      // past the last column is skipped; one that overlaps is cut by the clip region.
      if (bCut && !shown.IntersectRect(lcd, CRect(w->m_rect.left, w->m_rect.top, w->m_rect.right + 1, w->m_rect.bottom + 1)))
        continue;
      if (w->m_bSelected) w->DrawSelected(m_pWidgetView, pDC, bDesign);
      else w->Draw(m_pWidgetView, pDC, bDesign);
    }
  if (bCut) pDC->RestoreDC(nSaved);
  if (m_nMouseMode == GRID_MOUSE_SIZING_COL || m_nMouseMode == GRID_MOUSE_SIZING_ROW) {
    // The boundary being dragged: a 2-pixel line across the grid.
    CRect line = m_nMouseMode == GRID_MOUSE_SIZING_COL ? CRect(m_ptTrack.x - 1, 0, m_ptTrack.x + 1, GetGridClientRect().bottom)
                                                       : CRect(0, m_ptTrack.y - 1, GetGridClientRect().right, m_ptTrack.y + 1);
    pDC->InvertRect(&line);
  }
  // An x of -32000 marks an outline that has no position yet, so it is not drawn.
  if (m_pDragOutline && m_ptOutline.x != -32000) {
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* pOld = pDC->SelectObject(&pen);
    m_pDragOutline->DrawOutline(pDC, &m_ptOutline);
    pDC->SelectObject(pOld);
  }
}

// ---- size and scrolling ---------------------------------------------------------------------

void CGridCtrl::OnSize(UINT nType, int cx, int cy) {
  // The edit ends before the layout changes, since the cells can move under it.
  StopEditing();
  Default();
  LayoutWndScrollBars(this);
  UpdateScrollBars();
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { ScrollBy(SB_HORZ, nSBCode, nPos); }
void CGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { ScrollBy(SB_VERT, nSBCode, nPos); }

// One scroll step of a bar: a line is the next (or previous) row or column of
// non-zero size, a page the client area less the headers.
void CGridCtrl::ScrollBy(int nBar, UINT nSBCode, UINT nPos) {
  StopEditing();
  const bool bHorz = nBar == SB_HORZ;
  const int old = GetScrollPos32(nBar);
  SCROLLINFO si;
  // The highest position is the range less the page: 189 - 184 + 1 = 6. Without scroll information
  // it is 0, so line and page steps have nowhere to go.
  const int max = GetWndScrollInfo(this, nBar, &si) ? std::max(0, si.nMax - static_cast<int>(si.nPage) + 1) : 0;
  const CGridCellPos tl = GetFirstScrolledCell();
  const int nFirst = bHorz ? tl.col : tl.row, nFixed = bHorz ? m_nFixedCols : m_nFixedRows;
  const int nCount = bHorz ? m_nCols : m_nRows;
  auto size = [&](int i) { return bHorz ? GetColumnWidth(i) : GetRowHeight(i); };
  const int nPage = bHorz ? GetGridClientRect().Width() - GetHeaderColumnsWidth()
                          : GetGridClientRect().Height() - GetHeaderRowsHeight();
  int pos = old;
  // The line, page and end codes have the same values for both directions, SB_LINERIGHT being
  // equal to SB_LINEDOWN, so one switch serves both bars.
  switch (nSBCode) {
    case SB_LINEDOWN:
      // Steps by the size of the first scrolled row or column that is not hidden, which brings the
      // next one to the top or left edge. A hidden one would give a step of 0 and the bar would
      // stick.
      if (pos < max) {
        int i = nFirst;
        while (i < nCount - 1 && size(i) == 0) ++i;
        pos = std::min(max, pos + size(i));
      }
      break;
    case SB_LINEUP:
      if (pos > 0 && nFirst > nFixed) {
        int i = nFirst - 1;
        while (i > nFixed && size(i) == 0) --i;
        pos = std::max(0, pos - size(i));
      }
      break;
    case SB_PAGEDOWN: pos = std::min(max, pos + nPage); break;
    case SB_PAGEUP: pos = std::max(0, pos - nPage); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = max; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<int>(nPos); break;
    default: return;
  }
  if (pos != old) {
    SetScrollPosition(nBar, pos);
    // No erase is needed, since OnDraw paints the background itself.
    Invalidate(FALSE);
  }
}

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
  // One wheel notch is 120, so with 3 lines a delta of 120 moves 3 up and -240 moves 6 down. The
  // division is by whole numbers: a delta of 30 gives 0 and does not scroll.
  const int nLines = GetMouseScrollLines() * zDelta / 120;
  for (int i = 0; i < std::abs(nLines); ++i) SendMessage(WM_VSCROLL, nLines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return TRUE;
}

// Keeps scrolling while the pointer is held outside the cells during a selection, when no mouse
// moves arrive. After each step the selection is extended to the cell now at that edge.
void CGridCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != GRID_SELECTION_TIMER) return;
  POINT pt;
  if (!GetCursorPos(&pt)) return;
  ScreenToClient(&pt);
  const CRect rc = GetGridClientRect();
  // The other coordinate is kept inside the client area so that a cell is found there. The inner
  // max keeps the upper bound from falling below 0, since clamp needs ordered bounds.
  const int x = std::clamp(static_cast<int>(pt.x), 0, std::max(0, rc.right - 1));
  const int y = std::clamp(static_cast<int>(pt.y), 0, std::max(0, rc.bottom - 1));
  if (pt.y >= rc.bottom) {
    SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    ExtendSelection(GetCellFromPt(x, rc.bottom - 1));
  } else if (pt.y < GetHeaderRowsHeight()) {
    SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    ExtendSelection(GetCellFromPt(x, GetHeaderRowsHeight() + 1));
  }
  if (pt.x >= rc.right) {
    SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    ExtendSelection(GetCellFromPt(rc.right - 1, y));
  } else if (pt.x < GetHeaderColumnsWidth()) {
    SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    ExtendSelection(GetCellFromPt(GetHeaderColumnsWidth() + 1, y));
  }
}

// ---- keyboard ---------------------------------------------------------------------------------

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool bCtrl = KeyDown(VK_CONTROL), bShift = KeyDown(VK_SHIFT);
  // Delete first removes the selected widgets and then, further down, clears the selected cells,
  // provided there is a focus cell. For a display owner it does neither.
  if (nChar == VK_DELETE) {
    if (m_nOwnerKind == GRID_OWNER_DISPLAY) return;
    if (DeleteSelectedWidgets()) Refresh();
  }
  if (!IsValid(m_FocusCell)) {
    Default();
    return;
  }
  if (bCtrl && nChar == 'A') OnEditSelectAll();
  else if (bCtrl && (nChar == 'C' || nChar == VK_INSERT)) OnEditCopy();
  else if (bCtrl && nChar == 'X') OnEditCut();
  else if ((bCtrl && nChar == 'V') || (bShift && nChar == VK_INSERT)) OnEditPaste();
  else if (bCtrl && nChar == VK_ADD) {
    for (int c = 0; c < m_nCols; ++c)
      if (GetColumnWidth(c) > 0) {
        CClientDC dc(this);
        int w = 0;
        for (int r = 0; r < m_nRows; ++r) w = std::max(w, static_cast<int>(GetCell(r, c)->GetNeededSize(&dc).cx));
        m_ColWidths[c] = w;
      }
    UpdateScrollBars();
    Refresh();
  } else if (nChar == VK_DELETE) ClearSelectedCells();
  else if (nChar == VK_TAB && !m_bHandleTabKey) Default();
  else if (!MoveFocus(nChar, bShift, bCtrl)) Default();
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Ctrl with a letter also arrives here as a control character. OnKeyDown has already dealt with
  // it, so it must not be typed into a cell.
  if (!KeyDown(VK_CONTROL)) TypeChar(nChar);
}

LRESULT CGridCtrl::OnImeChar(WPARAM wParam, LPARAM) {
  if (!KeyDown(VK_CONTROL)) TypeChar(static_cast<UINT>(wParam), TRUE);
  return 0;
}

// ---- mouse ---------------------------------------------------------------------------------------

void CGridCtrl::HandleSelectionStart(UINT nFlags, const CGridCellPos& cell) {
  auto state = [this](const CGridCellPos& c) { return GetItemState(c.row, c.col); };
  // With Shift the anchor stays but may hop to the other half of a double-width character so that
  // both halves are covered. An anchor on the right half at column 5 with a click at column 8
  // moves to 4; one on the left half at 4 with a click at 2 moves to 5.
  if ((nFlags & MK_SHIFT) && IsValid(m_SelectionStartCell)) {
    CGridCellPos& s = m_SelectionStartCell;
    if ((state(s) & GCS_WIDE_RIGHT) && cell.col >= s.col) --s.col;
    else if ((state(s) & GCS_WIDE_LEFT) && cell.col <= s.col) ++s.col;
  } else if (nFlags & MK_SHIFT) {
    m_SelectionStartCell = m_FocusCell;
  } else {
    m_SelectionStartCell = cell;
    // The anchor goes on the right half while OnLButtonDown puts the end on the left half, so a
    // click on either half selects the pair.
    if (state(cell) & GCS_WIDE_LEFT) ++m_SelectionStartCell.col;
  }
}

// Tries the uses of a press in a fixed order: picking a widget, sizing at a header boundary, Ctrl
// deselecting a cell, preparing a drag, and last a new selection. Each of the middle ones returns
// early, so the order decides what a press means.
void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint pt) {
  CWidget* pPrevWidget = m_pFocusWidget;
  PickWidget(pt);
  // Another widget picked: the open value popup takes its entry and goes.
  if (m_pValuePopup && m_pFocusWidget != pPrevWidget) CloseValuePopup(TRUE);
  Invalidate(TRUE);
  SetFocus();
  m_ptClickDown = pt;
  m_bLMouseButtonDown = TRUE;
  m_cellClickDown = GetCellFromPt(pt, TRUE);
  m_ptLastMouse = pt;
  if (!IsValid(m_cellClickDown)) return;
  // On a boundary inside the headers: size that column or row.
  int nIndex = -1;
  if (IsOnColumnBoundary(pt, &nIndex) || IsOnRowBoundary(pt, &nIndex)) {
    m_nMouseMode = IsOnColumnBoundary(pt) ? GRID_MOUSE_SIZING_COL : GRID_MOUSE_SIZING_ROW;
    m_nSizingIndex = nIndex;
    m_ptTrack = pt;
    // Capture keeps moves and the release coming when the pointer leaves the window.
    SetCapture();
    Invalidate(FALSE);
    return;
  }
  CGridCellPos click = m_cellClickDown;
  HandleSelectionStart(nFlags, click);
  if (GetItemState(click.row, click.col) & GCS_WIDE_RIGHT) --click.col;
  // A press on a selected cell (a widget's cell after a first click on the
  // widget) prepares a drag; with Ctrl it deselects the cell; with Shift it
  // sets the selection's end as anywhere else.
  if (IsCellSelected(click.row, click.col)) {
    SetFocusCell(click);
    if (nFlags & MK_CONTROL) {
      SetItemState(click.row, click.col, GetItemState(click.row, click.col) & ~GCS_SELECTED);
      RedrawCell(click.row, click.col);
      return;
    }
    if (m_bAllowDragAndDrop && !(nFlags & MK_SHIFT)) m_nMouseMode = GRID_MOUSE_PREPARE_DRAG;
  } else if (click.row >= m_nFixedRows && click.col >= m_nFixedCols) {
    SetFocusCell(click);
  }
  SetCapture();
  // The selection is left untouched because it is what a drag would carry; OnLButtonUp replaces it
  // if no drag follows.
  if (m_nMouseMode == GRID_MOUSE_PREPARE_DRAG) return;
  SendMessageToParent(click.row, click.col, LVN_ITEMCHANGING);
  // With Ctrl the current selection is remembered here so that the new range can be added to it;
  // otherwise the memory is emptied.
  m_PrevSelectedCells.RemoveAll();
  if (nFlags & MK_CONTROL) {
    POSITION pos = m_SelectedCells.GetStartPosition();
    while (pos) {
      DWORD key;
      CGridCellPos c;
      m_SelectedCells.GetNextAssoc(pos, key, c);
      m_PrevSelectedCells.SetAt(key, c);
    }
  }
  if (click.row < m_nFixedRows && m_bFixedRowSelection) {
    m_nMouseMode = click.col < m_nFixedCols ? GRID_MOUSE_SELECT_ALL : GRID_MOUSE_SELECT_COLS;
    ExtendSelection(click);
  } else if (click.col < m_nFixedCols && m_bFixedColumnSelection) {
    m_nMouseMode = GRID_MOUSE_SELECT_ROWS;
    ExtendSelection(click);
  } else {
    m_nMouseMode = GRID_MOUSE_SELECT_CELLS;
    CGridCellPos end = click, start = m_SelectionStartCell;
    // WidenSelection may move the anchor to take in whole double-width characters. The original is
    // put back afterwards, so that later moves widen from the pressed cell and not from an already
    // widened one.
    WidenSelection(m_SelectionStartCell, end);
    ExtendSelection(end);
    m_SelectionStartCell = start;
    SetTimer(GRID_SELECTION_TIMER, 25);
  }
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint pt) {
  if (m_nMouseMode == GRID_MOUSE_SIZING_COL || m_nMouseMode == GRID_MOUSE_SIZING_ROW) {
    // Only the dragged line moves; DrawWidgets paints it at m_ptTrack, and the new size is set on
    // release.
    m_ptTrack = pt;
    Invalidate(FALSE);
    m_ptLastMouse = pt;
    return;
  }
  if (!m_bLMouseButtonDown) {
    // With no button down the mode just records what the pointer is over, and OnSetCursor chooses
    // the cursor from it.
    m_nMouseMode = IsOnColumnBoundary(pt)   ? GRID_MOUSE_OVER_COL_BOUNDARY
                   : IsOnRowBoundary(pt)    ? GRID_MOUSE_OVER_ROW_BOUNDARY
                                            : GRID_MOUSE_NONE;
    m_ptLastMouse = pt;
    return;
  }
  if (m_nMouseMode == GRID_MOUSE_PREPARE_DRAG && IsValid(m_cellClickDown)) {
    if (pt != m_ptClickDown) StartDrag(pt);
  } else if (m_bLMouseButtonDown && IsValid(m_cellClickDown) &&
             (m_nMouseMode == GRID_MOUSE_SELECT_CELLS || m_nMouseMode == GRID_MOUSE_SELECT_ROWS ||
              m_nMouseMode == GRID_MOUSE_SELECT_COLS)) {
    CGridCellPos cell = GetCellFromPt(pt, TRUE);
    // Moves within the focus cell change nothing, so the selection is extended only when the
    // pointer enters another cell.
    if (IsValid(cell) && !(cell == m_FocusCell)) {
      const CGridCellPos start = m_SelectionStartCell;
      CGridCellPos moving = cell;
      WidenSelection(m_SelectionStartCell, moving);
      ExtendSelection(moving);
      m_SelectionStartCell = start;
      if (GetItemState(cell.row, cell.col) & GCS_WIDE_RIGHT) --cell.col;
      // Header cells can extend a selection but don't take the focus.
      if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) SetFocusCell(cell);
    }
  }
  m_ptLastMouse = pt;
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint pt) {
  m_bLMouseButtonDown = FALSE;
  if (GetCapture() == this) {
    ReleaseCapture();
    KillTimer(GRID_SELECTION_TIMER);
  }
  if (m_nMouseMode == GRID_MOUSE_SIZING_COL || m_nMouseMode == GRID_MOUSE_SIZING_ROW) {
    const bool bCol = m_nMouseMode == GRID_MOUSE_SIZING_COL;
    POINT origin;
    // The new size is the distance from the column's or row's start: a start at 40 and a release
    // at 72 give 32, and a release before 40 gives 0, which hides it. A release where the press
    // was leaves the size alone.
    if (pt != m_ptClickDown && !(pt.x == 0 && pt.y == 0) &&
        GetCellTopLeft(bCol ? 0 : m_nSizingIndex, bCol ? m_nSizingIndex : 0, &origin)) {
      // A column or row may be closed to 0 and opened again.
      if (bCol) SetColumnWidth(m_nSizingIndex, std::max(0, static_cast<int>(pt.x - origin.x)));
      else SetRowHeight(m_nSizingIndex, std::max(0, static_cast<int>(pt.y - origin.y)));
    }
    m_nSizingIndex = -1;
    Refresh();
  } else if (m_nMouseMode == GRID_MOUSE_PREPARE_DRAG) {
    // A press on a selected cell without a drag: the selection goes, and
    // the pressed cell becomes the focus cell and the selection, as after
    // any click (a reset alone would leave no cell to type into).
    SendMessageToParent(m_cellClickDown.row, m_cellClickDown.col, NM_CLICK);
    SendMessageToParent(m_cellClickDown.row, m_cellClickDown.col, LVN_ITEMCHANGING);
    ResetSelectedRange();
    CGridCellPos click = m_cellClickDown;
    if (GetItemState(click.row, click.col) & GCS_WIDE_RIGHT) --click.col;
    if (IsValid(click) && click.row >= m_nFixedRows && click.col >= m_nFixedCols) {
      SetFocusCell(click);
      m_SelectionStartCell = click;
      // A double-width character is selected with both halves, unless its left half is in the last
      // column.
      const bool bPair = (GetItemState(click.row, click.col) & GCS_WIDE_LEFT) && click.col + 1 < m_nCols;
      SetSelectedRange(click.row, click.col, click.row, bPair ? click.col + 1 : click.col);
    }
    SendMessageToParent(m_FocusCell.row, m_FocusCell.col, LVN_ITEMCHANGED);
  } else {
    SendMessageToParent(m_FocusCell.row, m_FocusCell.col, LVN_ITEMCHANGED);
    SendMessageToParent(m_cellClickDown.row, m_cellClickDown.col, NM_CLICK);
  }
  m_nMouseMode = GRID_MOUSE_NONE;
  // Posted and not sent, so the parent sees the click only after this handler has finished. A
  // press outside the cells posts nothing.
  if (IsValid(m_cellClickDown) && GetParent())
    GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(GetDlgCtrlID()), BN_CLICKED),
                             reinterpret_cast<LPARAM>(m_hWnd));
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  if (!m_pFocusWidget) return;
  // In display mode a double click opens the value popup, if the widget has a block and its kind
  // allows one for this series; otherwise it opens the widget's settings.
  if (m_bDisplayMode) {
    CFenraDoc* pDoc = GetActiveDocument();
    if (m_pFocusWidget->m_pBlock && WidgetOpensValuePopup(m_pFocusWidget, pDoc ? pDoc->m_hardware.GetSeries() : 0))
      ShowValuePopup();
  } else {
    EditWidgetSettings(m_pFocusWidget);
  }
  Default();
}

BOOL CGridCtrl::OnSetCursor(CWnd*, UINT, UINT) {
  switch (m_nMouseMode) {
    // Returning TRUE without setting a cursor leaves the current one alone during a drag.
    case GRID_MOUSE_DRAGGING: return TRUE;
    case GRID_MOUSE_OVER_ROW_BOUNDARY:
    case GRID_MOUSE_SIZING_ROW: ::SetCursor(LoadStandardCursor(IDC_SIZENS)); return TRUE;
    case GRID_MOUSE_OVER_COL_BOUNDARY:
    case GRID_MOUSE_SIZING_COL: ::SetCursor(LoadStandardCursor(IDC_SIZEWE)); return TRUE;
    default: break;
  }
  if (CGridCellBase* pCell = GetCell(GetCellFromPt(m_ptLastMouse, TRUE).row, GetCellFromPt(m_ptLastMouse, TRUE).col))
    return pCell->OnSetCursor();
  ::SetCursor(LoadStandardCursor(IDC_ARROW));
  return TRUE;
}

// ---- clipboard --------------------------------------------------------------------------------------

COleDataSource* CGridCtrl::CopySelectionToData() {
  // The caller owns the returned object and must delete it; null means there was no selection text
  // to copy.
  CString text;
  if (!CopySelectionText(text)) return nullptr;
  auto* pSource = new COleDataSource;
  pSource->CacheText(text);
  return pSource;
}

void CGridCtrl::OnEditCopy() {
  COleDataSource* pSource = CopySelectionToData();
  if (!pSource) return;
  pSource->SetClipboard();
  delete pSource;
}

void CGridCtrl::OnEditCut() {
  // A grid that can't be edited refuses before copying, so the clipboard keeps its contents.
  if (!m_bEditable) return;
  COleDataSource* pSource = CopySelectionToData();
  if (!pSource) return;
  pSource->SetClipboard();
  delete pSource;
  ClearSelectedCells();
}

void CGridCtrl::OnEditPaste() {
  if (!m_bEditable) return;
  const CGridCellPos cell = GetPasteTarget();
  if (!IsValid(cell)) return;
  COleDataObject data;
  data.AttachClipboard();
  PasteData(cell.row, cell.col, &data, TRUE);
}

BOOL CGridCtrl::PasteData(int row, int col, COleDataObject* pData, BOOL bSelectPastedCells) {
  // The starting cell must be editable and the data must hold Unicode text, or nothing is pasted.
  if (!IsCellEditable(row, col) || !pData || !pData->IsDataAvailable(CF_UNICODETEXT)) return FALSE;
  CString text;
  if (!pData->GetText(text)) return FALSE;
  return PasteText(row, col, text, bSelectPastedCells);
}

void CGridCtrl::OnEditSelectAll() {
  // Sends the same pair of notifications as a mouse selection, one before and one after the
  // change, so the owner can treat both alike.
  SendMessageToParent(m_cellClickDown.row, m_cellClickDown.col, LVN_ITEMCHANGING);
  SelectAllCells();
  SendMessageToParent(m_FocusCell.row, m_FocusCell.col, LVN_ITEMCHANGED);
}
