// Drag and drop of the grid: a widget moved along the LCD lines of its own
// grid (the "Widget" format), and cell text dragged between grids and to and
// from other programs (plain Unicode text).
#include <cstring>
#include <utility>
#include <vector>

#include "messagetext/GridCtrl.h"
#include "messagetext/MessageInsert.h"

namespace {

// The "Widget" block: 8 bytes nobody reads, the press point's offset from
// the widget's top-left corner (two int32, not read either: the outline
// snaps to the cell under the mouse) and the widget's fill colour.
constexpr size_t WIDGET_BLOCK_SIZE = 20;

void PutInt32(std::vector<BYTE>& block, size_t offset, std::uint32_t value) {
  for (size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

std::uint32_t GetInt32(const std::vector<BYTE>& block, size_t offset) {
  std::uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(block[offset + i]) << (8 * i);
  return value;
}

DROPEFFECT EffectForKeys(DWORD dwKeyState) {
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

}  // namespace

// ---- the drop target -------------------------------------------------------------------

CGridCtrl* CGridDropTarget::Grid(CWnd* pWnd) const {
  return pWnd && pWnd == GetRegisteredWindow() ? dynamic_cast<CGridCtrl*>(pWnd) : nullptr;
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CGridCtrl* pGrid = Grid(pWnd);
  return pGrid ? pGrid->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CGridCtrl* pGrid = Grid(pWnd);
  return pGrid ? pGrid->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CGridDropTarget::OnDragLeave(CWnd* pWnd) {
  if (CGridCtrl* pGrid = Grid(pWnd)) pGrid->OnDragLeave();
}

BOOL CGridDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  CGridCtrl* pGrid = Grid(pWnd);
  return pGrid && pGrid->OnDrop(pDataObject, dropEffect, point);
}

// The grid scrolls by its selection timer, never here.
DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint) {
  return Grid(pWnd) ? EffectForKeys(dwKeyState) : DROPEFFECT_NONE;
}

// ---- the drag source ---------------------------------------------------------------------

UINT CGridCtrl::GetWidgetFormat() { return RegisterClipboardFormat(u"Widget"); }

void CGridCtrl::StartDrag(CPoint point) {
  if (!m_bAllowDragAndDrop) return;
  // What is dragged is decided where the button went down: a first move
  // that already left the widget still drags the widget.
  const CPoint ptPress = m_ptClickDown;
  if (m_pFocusWidget && m_pFocusWidget->HitTest(&ptPress)) {
    m_bWidgetDrag = TRUE;
    std::vector<BYTE> block(WIDGET_BLOCK_SIZE, 0);
    PutInt32(block, 8, static_cast<std::uint32_t>(ptPress.x - m_pFocusWidget->m_rect.left));
    PutInt32(block, 12, static_cast<std::uint32_t>(ptPress.y - m_pFocusWidget->m_rect.top));
    PutInt32(block, 16, m_pFocusWidget->m_crFill);
    COleDataSource source;
    source.CacheData(GetWidgetFormat(), std::move(block));
    m_nMouseMode = GRID_MOUSE_DRAGGING;
    m_bLMouseButtonDown = FALSE;
    const DROPEFFECT result = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    CWidget* pDropped = std::exchange(m_pDroppedWidget, nullptr);
    // Only a drop on this grid prepares a widget; without one (a drop that
    // another program claimed) the dragged widget stays.
    if (result & (DROPEFFECT_MOVE | DROPEFFECT_COPY))
      TakeOverDroppedWidget(m_pFocusWidget, pDropped, (result & DROPEFFECT_MOVE) != 0);
    else
      DeleteWidget(pDropped);
    RemoveDragOutline();
    m_bWidgetDrag = FALSE;
    m_nMouseMode = GRID_MOUSE_NONE;
    Refresh();
    return;
  }
  // Cell text: a copy that is refused (a widget in the way) starts no drag.
  COleDataSource* pSource = CopySelectionToData();
  if (!pSource) {
    m_nMouseMode = GRID_MOUSE_NONE;
    return;
  }
  const CGridCellRange range = GetSelectionBounds();
  SendMessageToParent(range.minRow, range.minCol, LVN_BEGINDRAG);
  m_nMouseMode = GRID_MOUSE_DRAGGING;
  m_bLMouseButtonDown = FALSE;
  m_bTextDrag = TRUE;
  const DROPEFFECT result = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  if ((result & DROPEFFECT_MOVE) && m_bTextDrag) ClearSelectedCells();
  m_bTextDrag = FALSE;
  m_nMouseMode = GRID_MOUSE_NONE;
  delete pSource;
}

// ---- the drop side -----------------------------------------------------------------------

BOOL CGridCtrl::IsWidgetDragData(COleDataObject* pDataObject) const {
  return pDataObject && pDataObject->IsDataAvailable(GetWidgetFormat());
}

void CGridCtrl::RemoveDragOutline() {
  if (!m_pDragOutline) return;
  delete m_pDragOutline;
  m_pDragOutline = nullptr;
  m_ptOutline = CPoint(-32000, -32000);
  Invalidate(FALSE);
}

void CGridCtrl::SetDropHighlight(const CGridCellPos& cell) {
  if (cell == m_LastDragOverCell) return;
  if (IsValid(m_LastDragOverCell)) {
    SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                 GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~GCS_DROPHILITED);
    RedrawCell(m_LastDragOverCell.row, m_LastDragOverCell.col);
  }
  m_LastDragOverCell = cell;
  if (IsValid(cell)) {
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GCS_DROPHILITED);
    RedrawCell(cell.row, cell.col);
  }
}

DROPEFFECT CGridCtrl::WidgetDragOver(CPoint point, DWORD dwKeyState) {
  if (point != m_ptLastDrag) {
    const CPoint corner = GetDragOutlineCorner(m_pFocusWidget, point, nullptr);
    if (corner != m_ptOutline) {
      m_ptOutline = corner;
      Invalidate(FALSE);
    }
    m_ptLastDrag = point;
  }
  return EffectForKeys(dwKeyState);
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (IsWidgetDragData(pDataObject)) {
    // Only the grid that started the widget drag takes it.
    if (!m_bWidgetDrag || !m_pFocusWidget) return DROPEFFECT_NONE;
    std::vector<BYTE> block;
    if (!pDataObject->GetData(GetWidgetFormat(), block) || block.size() < WIDGET_BLOCK_SIZE) return DROPEFFECT_NONE;
    const COLORREF crFill = GetInt32(block, 16);
    const CGridCellPos cell = GetCellFromPt(point, TRUE);
    const int nLines = GetWidgetLineCount(m_pFocusWidget->m_nKind);
    RECT rc{0, 0, 0, 0};
    GetCellRangeRect(CGridCellRange(cell.row, cell.col, cell.row + nLines - 1, cell.col + m_pFocusWidget->m_nWidth - 1), &rc);
    if (rc.right <= rc.left) rc = m_pFocusWidget->m_rect;
    delete m_pDragOutline;
    m_pDragOutline = new CWidget(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, crFill);
    m_ptOutline = CPoint(-32000, -32000);
    m_ptLastDrag = point;
    return EffectForKeys(dwKeyState);
  }
  return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (IsWidgetDragData(pDataObject)) {
    if (!m_bWidgetDrag || !m_pDragOutline) return DROPEFFECT_NONE;
    return WidgetDragOver(point, dwKeyState);
  }
  const CGridCellPos cell = GetCellFromPt(point);
  if (!IsTextDropTarget(cell.row, cell.col, pDataObject && pDataObject->IsDataAvailable(CF_UNICODETEXT))) {
    SetDropHighlight(CGridCellPos());
    return DROPEFFECT_NONE;
  }
  SetDropHighlight(cell);
  return EffectForKeys(dwKeyState);
}

void CGridCtrl::OnDragLeave() {
  if (m_bWidgetDrag) RemoveDragOutline();
  SetDropHighlight(CGridCellPos());
}

BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  if (IsWidgetDragData(pDataObject)) {
    if (!m_bWidgetDrag || !m_pFocusWidget) return FALSE;
    RemoveDragOutline();
    CGridCellPos cell;
    GetDragOutlineCorner(m_pFocusWidget, point, &cell);
    CWidget* pDropped = PrepareDroppedWidget(m_pFocusWidget, cell.row, cell.col, (dropEffect & DROPEFFECT_COPY) != 0);
    if (!pDropped) {
      AfxMessageBox(AfxLoadUiString(IDS_CANNOT_INSERT_HERE), MB_ICONEXCLAMATION);
      return FALSE;
    }
    DeleteWidget(m_pDroppedWidget);
    m_pDroppedWidget = pDropped;
    Refresh();
    return TRUE;
  }
  m_nMouseMode = GRID_MOUSE_NONE;
  SetDropHighlight(CGridCellPos());
  const CGridCellPos cell = GetCellFromPt(point);
  if (!IsTextDropTarget(cell.row, cell.col, pDataObject && pDataObject->IsDataAvailable(CF_UNICODETEXT))) return FALSE;
  // Row-drag mode reorders rows in a virtual mode this program never uses:
  // the drop takes nothing, so the source keeps its text.
  if (m_bDragRowMode) return FALSE;
  if (!m_bTextDrag || !(dropEffect & DROPEFFECT_MOVE)) return PasteData(cell.row, cell.col, pDataObject, FALSE);
  // The grid's own text moved within it: the paste (which may overwrite some
  // of the source cells, and replaces the selection) goes first, then the
  // source cells it did not write are emptied.
  std::vector<CGridCellPos> source = GetSelectedCells();
  if (!PasteData(cell.row, cell.col, pDataObject, TRUE)) return FALSE;
  const CGridCellRange pasted = GetSelectionBounds();
  std::erase_if(source, [&](const CGridCellPos& p) { return pasted.InRange(p.row, p.col); });
  ClearCells(source);
  m_bTextDrag = FALSE;
  return TRUE;
}

LRESULT CGridCtrl::OnCaptureChanged(WPARAM, LPARAM lParam) {
  if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
    KillTimer(GRID_SELECTION_TIMER);
    if (m_nMouseMode == GRID_MOUSE_DRAGGING) m_nMouseMode = GRID_MOUSE_NONE;
  }
  return 0;
}
