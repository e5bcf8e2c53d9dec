/*
 * Decides whether an element or special character may go into the displayed character set, and
 * puts it there. A caller checks the placement first, which also yields the pixel rectangle, and
 * then hands that rectangle to CreateElementAt, which does not repeat the check. The limit per
 * kind is a separate question answered by WidgetLimitText. All state lives in the grid passed in:
 * its cells, their double-width marks and the element lists of its lines.
 */
#include "messagetext/MessageInsert.h"

#include "platform/core/Core.h"
#include "document/FenraDoc.h"
#include "messagetext/core/ParamCatalogue.h"
#include "platform/ui/Resource.h"

namespace {

constexpr int kOlderLastColumn = 12;

// A left half in the last covered column has its right half outside, and a right half in the first
// column has its left half outside; either way the pair would be split.
BOOL CutsWideCharacter(const CGridModel& grid, int row, int col, int nLast) {
  return (grid.GetItemState(row, nLast) & GCS_WIDE_LEFT) || (grid.GetItemState(row, col) & GCS_WIDE_RIGHT);
}

}  // namespace

InsertRefusal CheckElementPlacement(const CGridModel& grid, const CWidget& element, int row, int col, CRect* pRect) {
  const int nKind = element.m_nKind, nWidth = element.m_nWidth;
  const int nLines = GetWidgetLineCount(nKind);
  if (row < 1 || row > GRID_LCD_LINES || col < 1 || nWidth < 1) return INSERT_OFF_LCD;
  const int nKept = grid.KeptColumns(element, nWidth);
  // Column 0 is counted too, so with 13 columns an element at column 10 may keep 3 columns (10 + 3
  // = 13) but not 4.
  if (col + nKept > grid.GetColumnCount()) return INSERT_PAST_LINE;
  if ((nLines == 3 && row > 2) || (nLines == 4 && row > 1)) return INSERT_TOO_LOW;
  const int nLast = col + nWidth - 1;
  RECT rc{0, 0, 0, 0};
  grid.GetCellRangeRect(CGridCellRange(row, col, row + nLines - 1, nLast), &rc);
  if (grid.KeepsCells(nullptr, row, nLines, col, nKept)) return INSERT_OVERLAP;
  // A bar, scope or pointer is tested on each of its lines, the others on
  // their first line only.
  const bool bEveryLine = nKind == WIDGET_BAR || nKind == WIDGET_SCOPE || nKind == WIDGET_POINTER;
  for (int r = row; r < row + (bEveryLine ? nLines : 1); ++r)
    if (CutsWideCharacter(grid, r, col, nLast)) return INSERT_CUTS_WIDE;
  // The rectangle is handed out on success only; a refusal leaves the caller's value untouched.
  if (pRect) *pRect = rc;
  return INSERT_OK;
}

InsertRefusal CheckOlderElementPlacement(const CGridModel& grid, int row, int col, int nWidth, CRect* pRect) {
  if (row < 1 || row > GRID_LCD_LINES || col < 1 || nWidth < 1) return INSERT_OFF_LCD;
  for (CObject* p : grid.m_arLineWidgets[row - 1])
    if (p) return INSERT_LINE_TAKEN;
  // Column 5 with width 8 covers columns 5 to 12 and just passes, since 5 + 8 = 13.
  if (col + nWidth > kOlderLastColumn + 1) return INSERT_PAST_LINE;
  RECT rc{0, 0, 0, 0};
  grid.GetCellRangeRect(CGridCellRange(row, col, row, col + nWidth - 1), &rc);
  if (pRect) *pRect = rc;
  return INSERT_OK;
}

CString PlacementRefusedText(int nMessageBlockId) {
  return CString::Formatted(AfxLoadUiString(IDS_CANNOT_INSERT_AT_BLOCK).GetString(), nMessageBlockId - 9000);
}

int CountDisplayedWidgets(const CGridModel& grid, int nKind) {
  int n = 0;
  for (const CObArray& list : grid.m_arLineWidgets)
    for (CObject* p : list)
      if (p && static_cast<const CWidget*>(p)->m_nKind == nKind) ++n;
  return n;
}

// Meant to be asked before inserting: with 7 bars the result is empty and an eighth may follow,
// with 8 the text comes back.
CString WidgetLimitText(const CGridModel& grid, int nKind) {
  const int n = CountDisplayedWidgets(grid, nKind);
  // The most of a kind, and the text saying so ("Maximun %d bar graphs can be used ...").
  UINT nText = 0;
  int nLimit = 0;
  switch (nKind) {
    case WIDGET_BAR: nLimit = 8, nText = 7141; break;
    case WIDGET_SCOPE: nLimit = 2, nText = 7142; break;
    case WIDGET_POINTER: nLimit = 2, nText = 7143; break;
    case WIDGET_TIME: nLimit = 8, nText = 7126; break;
    case WIDGET_GRAPH: nLimit = 2, nText = 7127; break;
    default: return CString();
  }
  if (n < nLimit) return CString();
  return CString::Formatted(AfxLoadUiString(nText).GetString(), nLimit);
}

// A COLORREF holds blue in the high byte and red in the low one, so 0xFF8080 is a light blue, not
// a light red.
COLORREF NewElementFill(int nKind) {
  switch (nKind) {
    case WIDGET_ONOFF: return 0xC0C0C0;
    case WIDGET_TIME: return 0xC0C080;
    case WIDGET_BAR:
    case WIDGET_SCOPE:
    case WIDGET_POINTER:
    case WIDGET_GRAPH: return 0xFF8080;
    default: return 0x808080;
  }
}

// The catalogue is filled on first need, and an ID outside it gives an empty text.
CString ParameterElementText(int nParamId) {
  if (const char16_t* pszShort = ShortParameterText(nParamId)) return pszShort;
  if (g_parameterNames.GetSize() == 0) InitParameterNames();
  return nParamId >= 0 && nParamId < g_parameterNames.GetSize() ? g_parameterNames[nParamId] : CString();
}

CWidget* CreateElementAt(CGridModel& grid, int nKind, int row, int col, int nWidth, const CRect& rc) {
  auto* w = new CWidget(rc.left, rc.top, rc.Width(), rc.Height(), NewElementFill(nKind));
  w->m_nLine = row;
  w->m_nColumn = col;
  w->m_nWidth = nWidth;
  w->m_nKind = nKind;
  w->m_bSelected = TRUE;
  // Until the grid accepts the element it still belongs to this function, so a refusal must delete
  // it.
  if (!grid.AddWidget(w)) {
    delete w;
    return nullptr;
  }
  grid.m_pFocusWidget = w;
  for (int c = col; c < col + nWidth; ++c) {
    grid.SetItemText(row, c, u"");
    const UINT state = grid.GetItemState(row, c);
    if (state & GCS_WIDE_LEFT) grid.SetItemState(row, c, state & ~GCS_WIDE_LEFT);
    else if (state & GCS_WIDE_RIGHT) grid.SetItemState(row, c, state & ~GCS_WIDE_RIGHT);
  }
  grid.Refresh();
  return w;
}

BOOL InsertSpecialCharAt(CGridModel& grid, int row, int col, char16_t ch) {
  if (row < 1 || row > GRID_LCD_LINES || !grid.IsValid(row, col)) return FALSE;
  for (CObject* p : grid.m_arLineWidgets[row - 1]) {
    const auto* w = static_cast<const CWidget*>(p);
    // The covered range is half open: width 3 at column 4 blocks columns 4, 5 and 6.
    if (w && w->m_nColumn <= col && col < w->m_nColumn + w->m_nWidth) return FALSE;
  }
  if (grid.GetItemState(row, col) & (GCS_WIDE_LEFT | GCS_WIDE_RIGHT)) return FALSE;
  const char16_t text[2] = {ch, 0};
  grid.SetItemText(row, col, text);
  grid.RedrawCell(row, col);
  return TRUE;
}

CGridCellPos InsertTargetCell(const CGridModel& grid, const CGridCellPos& cellClickDown) {
  const CGridCellPos focus = grid.GetFocusCell();
  return grid.IsValid(focus) ? focus : cellClickDown;
}
