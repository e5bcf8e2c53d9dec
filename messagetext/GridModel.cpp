#include "messagetext/GridModel.h"

#include <algorithm>

#include "blocks/BlockObj.h"
#include "messagetext/core/CellCharacters.h"
#include "shell/core/TextClass.h"

namespace {

// Characters from 0x80 up that still fill one cell. Outside the newer message pages TakesTwoCells
// exempts them from the pair rule, and TakesPastedChar accepts them without asking for their text
// class.
constexpr char16_t kSingleWidthSymbols[] = {0x20AC, 0x2109, 0x00B0, 0x25BA, 0x25C4, 0x25BC, 0x25B2, 0x00B1};

// One such character anywhere in a pasted field makes PlacePastedField refuse the field.
bool IsControlChar(char16_t ch) { return ch < 0x20 || ch == 0x7F; }

bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == 0x0B || ch == 0x0C; }

// The end index stops at the start index, so a string of blanks gives length 0 and an empty
// result.
CString Trimmed(const CString& s) {
  int b = 0, e = s.GetLength();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.Mid(b, e - b);
}

}  // namespace

BOOL IsSingleWidthSymbol(char16_t ch) {
  return std::find(std::begin(kSingleWidthSymbols), std::end(kSingleWidthSymbols), ch) != std::end(kSingleWidthSymbols);
}

// Judges by the block's type and the widget's parameter. A parameter tied to a reference slot
// counts only while m_pRefBlock of that slot is null: type 402 with parameter 7 needs slot 1
// empty, whatever slot 0 holds.
BOOL WidgetOpensValuePopup(const CWidget* pWidget, BYTE bySeries) {
  if (!pWidget || !pWidget->m_pBlock) return FALSE;
  const CBlockObj* b = pWidget->m_pBlock;
  const int t = b->m_nType, p = pWidget->m_nParamId;
  auto own = [b](int k) { return b->m_pRefBlock[k] == nullptr; };
  // Parameter p opens the popup when it is one of the pairs (parameter, reference).
  auto pairs = [&](std::initializer_list<std::pair<int, int>> list) {
    // A negative reference means that no slot is looked at, so {31, -1} accepts parameter 31
    // unconditionally.
    for (const auto& [nParam, nRef] : list)
      if (p == nParam && (nRef < 0 || own(nRef))) return TRUE;
    return FALSE;
  };
  switch (t) {
    case 400: case 403: return pairs({{4, 0}});
    case 401: return pairs({{5, 0}});
    case 402: return pairs({{6, 0}, {7, 1}});
    case 404: return pairs({{7, 0}});
    case 405: case 406: return pairs({{40, 0}, {39, 1}});
    case 407: return pairs({{10, 0}, {11, 1}});
    case 408: return pairs({{5, 1}});
    case 409: return pairs({{41, 1}, {14, 0}});
    case 410: case 411: return TRUE;
    // The rule is turned round here: a parameter passes unless it is 17 with slot 0 taken or 18
    // with slot 1 taken. Type 848 does the same with 141 and 142.
    case 800: return !(p == 17 && !own(0)) && !(p == 18 && !own(1));
    case 801:
      // Without a series nothing opens. Below 0x51 only parameter 19 counts, with no look at the
      // slots; from 0x51 on it is parameter 65 with slot 0 empty.
      if (!bySeries) return FALSE;
      return bySeries < 0x51 ? p == 19 : pairs({{65, 0}});
    case 802: return p == 37 || p == 38;
    case 803: case 804: case 806: return pairs({{24, 0}, {68, 0}, {25, 1}, {69, 1}, {31, -1}});
    case 807: return p == 24 || p == 31;
    case 811: return p == 33;
    case 815: case 816: return pairs({{71, 0}, {84, 0}, {72, 1}, {85, 1}, {73, 2}, {86, 2}, {74, 3}, {87, 3}});
    case 822: return p == 91 || p == 92;
    case 844: case 845: return pairs({{95, 0}, {121, 1}});
    case 848: return !(p == 141 && !own(0)) && !(p == 142 && !own(1));
    case 849: case 850: return pairs({{127, 0}, {126, 1}});
    case 851: case 852: return pairs({{143, 0}, {138, 1}});
    case 864: return pairs({{123, -1}, {122, 0}});
    default: break;
  }
  // The types of this group share one rule: parameters 118 to 124, and only while slot 0 is empty.
  // Types with a case of their own have returned before this point.
  const bool bWordRow = (t >= 834 && t <= 839) || (t >= 841 && t <= 843) || t == 846 || t == 854 || t == 862 ||
                        t == 863 || t == 865 || (t >= 869 && t <= 879);
  return bWordRow && p >= 118 && p <= 124 && own(0);
}

// Sets up the four default cells before the counts, because creating rows and columns reads their
// heights, widths and formats. Virtual calls made from here reach CGridModel's own versions, as
// the derived window does not exist yet.
CGridModel::CGridModel(int nRows, int nCols, int nFixedRows, int nFixedCols) : m_pCellClass(RUNTIME_CLASS(CGridCell)) {
  for (CGridDefaultCell* p : {&m_DefaultCell, &m_DefaultFixedColCell, &m_DefaultFixedRowCell, &m_DefaultCornerCell})
    p->SetGrid(this);
  m_DefaultCell.SetTextColour(GetSysColor(COLOR_WINDOWTEXT));
  m_DefaultCell.SetBackColour(GetSysColor(COLOR_WINDOW));
  for (CGridDefaultCell* p : {&m_DefaultFixedColCell, &m_DefaultFixedRowCell, &m_DefaultCornerCell}) {
    p->SetTextColour(GetSysColor(COLOR_WINDOWTEXT));
    p->SetBackColour(GetSysColor(COLOR_BTNFACE));
  }
  // The totals come before the fixed counts, since a fixed count larger than its total would
  // enlarge the grid.
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  // The count setters above have marked the grid as modified; a new grid starts unmodified.
  m_bModified = FALSE;
}

CGridModel::~CGridModel() {
  DeleteAllWidgets();
  // The cells belong to the grid. They are deleted directly, without DestroyCell, because the
  // selection map needs no upkeep any more.
  for (auto& row : m_RowCells)
    for (CGridCellBase*& p : row) {
      delete p;
      p = nullptr;
    }
}

// ---- counts and cells ------------------------------------------------------------

CGridDefaultCell* CGridModel::GetDefaultCellFor(UINT state) {
  // The corner test comes first, as a corner cell carries both bits and would otherwise pass for a
  // plain header row cell.
  const bool bRow = state & GCS_FIXEDROW, bCol = state & GCS_FIXEDCOL;
  if (bRow && bCol) return &m_DefaultCornerCell;
  if (bRow) return &m_DefaultFixedRowCell;
  if (bCol) return &m_DefaultFixedColCell;
  return &m_DefaultCell;
}

// Makes a cell of the class in m_pCellClass and derives its header bits from the current fixed
// counts: with one fixed row and one fixed column, cell (0,0) gets both GCS_FIXEDROW and
// GCS_FIXEDCOL. Returns null when the class is unset or of the wrong kind, so a slot may hold null
// and callers must check.
CGridCellBase* CGridModel::CreateCell(int row, int col) {
  if (!m_pCellClass || !m_pCellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return nullptr;
  auto* pCell = static_cast<CGridCellBase*>(m_pCellClass->CreateObject());
  if (!pCell) return nullptr;
  pCell->SetGrid(this);
  pCell->SetPosition(row, col);
  UINT state = pCell->GetState();
  if (col < m_nFixedCols) state |= GCS_FIXED | GCS_FIXEDCOL;
  if (row < m_nFixedRows) state |= GCS_FIXED | GCS_FIXEDROW;
  pCell->SetState(state);
  pCell->SetFormat(pCell->GetDefaultCell()->GetFormat());
  return pCell;
}

// Clearing the state first takes the cell out of m_SelectedCells. SetItemState finds the cell
// through GetCell, so this has to run while row and column are still within the counts.
void CGridModel::DestroyCell(int row, int col) {
  SetItemState(row, col, 0);
  delete m_RowCells[row][col];
  m_RowCells[row][col] = nullptr;
}

// Shrinks or grows the grid to nRows. A negative count is refused, and the present count returns
// TRUE without marking the grid modified or repainting.
BOOL CGridModel::SetRowCount(int nRows) {
  if (nRows < 0) return FALSE;
  if (nRows == m_nRows) return TRUE;
  // The cached first scrolled cell may lie in a row that is about to go.
  m_TopLeftCache = CGridCellPos();
  if (nRows < m_nFixedRows) m_nFixedRows = nRows;
  // The focus leaves while its cell still exists, so that SetFocusCell can clear the focus bit and
  // redraw it.
  if (m_FocusCell.row >= nRows) SetFocusCell(-1, -1);
  if (nRows < m_nRows) {
    // m_nRows is lowered only after this loop, otherwise DestroyCell could not look the cells up
    // and their selection keys would stay behind.
    for (int r = nRows; r < m_nRows; ++r)
      for (int c = 0; c < m_nCols; ++c) DestroyCell(r, c);
    m_nRows = nRows;
  }
  m_RowHeights.resize(nRows);
  m_RowCells.resize(nRows);
  // m_nRows rises one row at a time, after the row's height and cells are in place, so that
  // GetCell and GetRowHeight do not reach a half-built row.
  while (m_nRows < nRows) {
    const int r = m_nRows;
    m_RowHeights[r] = m_DefaultCell.GetHeight();
    m_RowCells[r].assign(m_nCols, nullptr);
    for (int c = 0; c < m_nCols; ++c) m_RowCells[r][c] = CreateCell(r, c);
    ++m_nRows;
  }
  MarkModified(TRUE);
  UpdateScrollBars();
  Refresh();
  return TRUE;
}

// The column counterpart of SetRowCount, with the same order: cache and focus first, then the
// cells that go, then the new ones.
BOOL CGridModel::SetColumnCount(int nCols) {
  if (nCols < 0) return FALSE;
  if (nCols == m_nCols) return TRUE;
  m_TopLeftCache = CGridCellPos();
  if (nCols < m_nFixedCols) m_nFixedCols = nCols;
  if (m_FocusCell.col >= nCols) SetFocusCell(-1, -1);
  // The cells are deleted before the rows are cut to the new length; the resize would only drop
  // the pointers.
  if (nCols < m_nCols)
    for (int r = 0; r < m_nRows; ++r)
      for (int c = nCols; c < m_nCols; ++c) DestroyCell(r, c);
  const int nOld = m_nCols;
  m_ColWidths.resize(nCols);
  // New slots start as null, so a lookup made before CreateCell has filled them finds no cell
  // instead of a stray pointer.
  for (auto& row : m_RowCells) row.resize(nCols, nullptr);
  // A new column takes its width from the header column's default cell, also when it is not a
  // header column itself.
  for (int c = nOld; c < nCols; ++c) m_ColWidths[c] = m_DefaultFixedColCell.GetWidth();
  m_nCols = nCols;
  for (int r = 0; r < m_nRows; ++r)
    for (int c = nOld; c < nCols; ++c) m_RowCells[r][c] = CreateCell(r, c);
  MarkModified(TRUE);
  UpdateScrollBars();
  Refresh();
  return TRUE;
}

// Turns rows into header rows or back. Selection and focus are dropped first, since they may lie
// in rows that become headers. A count above the number of rows enlarges the grid.
BOOL CGridModel::SetFixedRowCount(int n) {
  if (n < 0) return FALSE;
  if (n == m_nFixedRows) return TRUE;
  ResetSelectedRange();
  m_TopLeftCache = CGridCellPos();
  // Rows added here are created under the old fixed count; the loop below gives them their header
  // bits.
  if (n > m_nRows && !SetRowCount(n)) return FALSE;
  if (m_FocusCell.row < n) SetFocusCell(-1, -1);
  if (n > m_nFixedRows) {
    for (int r = m_nFixedRows; r < n; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if (CGridCellBase* p = GetCell(r, c)) {
          p->SetState(p->GetState() | GCS_FIXED | GCS_FIXEDROW);
          // A cell that changes between header and body gives up the colours it had been given.
          p->SetBackColour(CLR_DEFAULT);
          p->SetTextColour(CLR_DEFAULT);
        }
  } else {
    for (int r = n; r < m_nFixedRows; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if (CGridCellBase* p = GetCell(r, c)) {
          // A cell in a header column stays fixed and loses only its row bit. Going from 2 fixed
          // rows to 1 with one fixed column, cell (1,0) keeps GCS_FIXED while cell (1,1) loses
          // both bits and its colours.
          if (c < m_nFixedCols) {
            p->SetState(p->GetState() & ~GCS_FIXEDROW);
          } else {
            p->SetState(p->GetState() & ~(GCS_FIXED | GCS_FIXEDROW));
            p->SetBackColour(CLR_DEFAULT);
            p->SetTextColour(CLR_DEFAULT);
          }
        }
  }
  m_nFixedRows = n;
  Refresh();
  return TRUE;
}

// The column counterpart of SetFixedRowCount, with one loop for both directions.
BOOL CGridModel::SetFixedColumnCount(int n) {
  if (n < 0) return FALSE;
  if (n == m_nFixedCols) return TRUE;
  ResetSelectedRange();
  m_TopLeftCache = CGridCellPos();
  if (n > m_nCols && !SetColumnCount(n)) return FALSE;
  if (m_FocusCell.col < n) SetFocusCell(-1, -1);
  for (int r = 0; r < m_nRows; ++r) {
    // Only the columns between the old and the new count change: from 1 to 3, columns 1 and 2
    // become headers, and from 3 to 1 the same two go back to the body.
    for (int c = std::min(n, m_nFixedCols); c < std::max(n, m_nFixedCols); ++c) {
      CGridCellBase* p = GetCell(r, c);
      if (!p) continue;
      if (n > m_nFixedCols) {
        p->SetState(p->GetState() | GCS_FIXED | GCS_FIXEDCOL);
        p->SetBackColour(CLR_DEFAULT);
        p->SetTextColour(CLR_DEFAULT);
      } else if (r < m_nFixedRows) {
        p->SetState(p->GetState() & ~GCS_FIXEDCOL);
      } else {
        p->SetState(p->GetState() & ~(GCS_FIXED | GCS_FIXEDCOL));
        p->SetBackColour(CLR_DEFAULT);
        p->SetTextColour(CLR_DEFAULT);
      }
    }
  }
  m_nFixedCols = n;
  Refresh();
  return TRUE;
}

// Empties the grid down to no rows and columns; the widgets stay in their lists.
BOOL CGridModel::ClearGrid() {
  ResetSelectedRange();
  m_ColWidths.clear();
  m_RowHeights.clear();
  // The counts stay up until the cells are gone, because DestroyCell needs them. The size arrays
  // are already empty here, so nothing in between may ask for a row height or column width.
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) DestroyCell(r, c);
  m_RowCells.clear();
  m_FocusCell = CGridCellPos();
  m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
  m_TopLeftCache = CGridCellPos();
  UpdateScrollBars();
  MarkModified(TRUE);
  return TRUE;
}

// Replaces a cell by one of another class and carries the old contents over by assignment. The old
// cell is deleted only after that, and it stays in place when the new one cannot be made.
BOOL CGridModel::SetCellType(int row, int col, const CRuntimeClass* pRuntimeClass) {
  if (!IsValid(row, col) || !pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  auto* pNew = static_cast<CGridCellBase*>(pRuntimeClass->CreateObject());
  if (!pNew) return FALSE;
  CGridCellBase*& slot = m_RowCells[row][col];
  if (slot) *pNew = *slot;
  else pNew->SetGrid(this);
  pNew->SetPosition(row, col);
  delete slot;
  slot = pNew;
  return TRUE;
}

// Null means either a position outside the grid or a slot whose cell could not be created.
CGridCellBase* CGridModel::GetCell(int row, int col) const {
  return IsValid(row, col) ? m_RowCells[row][col] : nullptr;
}

BOOL CGridModel::IsValid(const CGridCellRange& r) const {
  return IsValid(r.minRow, r.minCol) && IsValid(r.maxRow, r.maxCol) && r.minRow <= r.maxRow && r.minCol <= r.maxCol;
}

// Changes only the fields named in the mask. It asks neither the parent nor the read-only state,
// unlike ValidateAndSetCellText.
BOOL CGridModel::SetItem(const CGridItem* pItem) {
  if (!pItem) return FALSE;
  CGridCellBase* p = GetCell(pItem->row, pItem->col);
  if (!p) return FALSE;
  MarkModified(TRUE, pItem->row, pItem->col);
  if (pItem->mask & GIM_TEXT) p->SetText(pItem->strText);
  if (pItem->mask & GIM_DATA) p->SetData(pItem->lParam);
  if (pItem->mask & GIM_IMAGE) p->SetImage(pItem->image);
  // The state goes through SetItemState and not straight to the cell, so that m_SelectedCells
  // follows the selection bit.
  if (pItem->mask & GIM_STATE) SetItemState(pItem->row, pItem->col, pItem->state);
  if (pItem->mask & GIM_FORMAT) p->SetFormat(pItem->format);
  if (pItem->mask & GIM_BKCLR) p->SetBackColour(pItem->crBkClr);
  if (pItem->mask & GIM_FGCLR) p->SetTextColour(pItem->crFgClr);
  if (pItem->mask & GIM_FONT) p->SetFont(&pItem->lfFont);
  if (pItem->mask & GIM_MARGIN) p->SetMargin(pItem->nMargin);
  return TRUE;
}

// Writes the text without asking the parent and without regard to the read-only bit;
// ValidateAndSetCellText is the way that does both.
BOOL CGridModel::SetItemText(int row, int col, const char16_t* text) {
  CGridCellBase* p = GetCell(row, col);
  if (!p) return FALSE;
  p->SetText(text);
  MarkModified(TRUE, row, col);
  return TRUE;
}

CString CGridModel::GetItemText(int row, int col) const {
  const CGridCellBase* p = GetCell(row, col);
  return p ? p->GetText() : CString();
}

// Replaces the whole state, so callers combine their bit with GetItemState. The selection bit must
// be changed here and not on the cell directly, or m_SelectedCells would no longer match and
// copying, clearing and the selection bounds would work on the wrong cells.
BOOL CGridModel::SetItemState(int row, int col, UINT state) {
  CGridCellBase* p = GetCell(row, col);
  if (!p) return FALSE;
  const BOOL bSelected = IsCellSelected(row, col);
  // The old selection is compared with the new before the cell changes, so the map is touched only
  // when the bit really flips.
  if (bSelected && !(state & GCS_SELECTED)) m_SelectedCells.RemoveKey(CellKey(row, col));
  else if (!bSelected && (state & GCS_SELECTED)) m_SelectedCells.SetAt(CellKey(row, col), CGridCellPos(row, col));
  p->SetState(state);
  return TRUE;
}

UINT CGridModel::GetItemState(int row, int col) const {
  const CGridCellBase* p = GetCell(row, col);
  return p ? p->GetState() : 0;
}

BOOL CGridModel::SetItemBkColour(int row, int col, COLORREF cr) {
  CGridCellBase* p = GetCell(row, col);
  if (p) p->SetBackColour(cr);
  return p != nullptr;
}

BOOL CGridModel::SetItemFgColour(int row, int col, COLORREF cr) {
  CGridCellBase* p = GetCell(row, col);
  if (p) p->SetTextColour(cr);
  return p != nullptr;
}

BOOL CGridModel::SetItemFont(int row, int col, const LOGFONT* plf) {
  CGridCellBase* p = GetCell(row, col);
  if (p) p->SetFont(plf);
  return p != nullptr;
}

BOOL CGridModel::IsCellEditing(int row, int col) const {
  const CGridCellBase* p = GetCell(row, col);
  return p && p->IsEditing();
}

// With a cell given, TRUE marks the cell and the grid, while FALSE clears only that cell's mark
// and leaves the grid's flag alone. Without a cell the grid's flag is set as given.
void CGridModel::MarkModified(BOOL bModified, int row, int col) {
  if (row >= 0 && col >= 0) {
    if (CGridCellBase* p = GetCell(row, col)) {
      if (bModified) {
        p->SetState(p->GetState() | GCS_MODIFIED);
        m_bModified = TRUE;
      } else {
        p->SetState(p->GetState() & ~GCS_MODIFIED);
      }
    }
  } else {
    m_bModified = bModified;
  }
  // An unmodified grid has no modified cells, so their marks go as well.
  if (!m_bModified)
    for (auto& cells : m_RowCells)
      for (CGridCellBase* p : cells)
        if (p) p->SetState(p->GetState() & ~GCS_MODIFIED);
}

BOOL CGridModel::IsCellEditable(int row, int col) const {
  const CGridCellBase* p = GetCell(row, col);
  return m_bEditable && p && !(p->GetState() & GCS_READONLY);
}

BOOL CGridModel::IsCellSelected(int row, int col) const {
  const CGridCellBase* p = GetCell(row, col);
  return p && (p->GetState() & GCS_SELECTED);
}

// The smallest rectangle around the selected cells: (1,2) and (3,5) give rows 1 to 3 and columns 2
// to 5, including cells that are not selected. With no selection the maxima stay -1, which IsValid
// refuses.
CGridCellRange CGridModel::GetSelectionBounds() const {
  CGridCellRange r(m_nRows, m_nCols, -1, -1);
  POSITION pos = m_SelectedCells.GetStartPosition();
  while (pos) {
    DWORD key;
    CGridCellPos cell;
    m_SelectedCells.GetNextAssoc(pos, key, cell);
    r.minRow = std::min(r.minRow, cell.row);
    r.minCol = std::min(r.minCol, cell.col);
    r.maxRow = std::max(r.maxRow, cell.row);
    r.maxCol = std::max(r.maxCol, cell.col);
  }
  return r;
}

// The range of -1 holds no cell, so the present selection is dropped, though cells remembered in
// m_PrevSelectedCells are marked again. While selection is disabled only the focus goes.
void CGridModel::ResetSelectedRange() {
  SetSelectedRange(-1, -1, -1, -1, FALSE);
  SetFocusCell(-1, -1);
}

// ---- geometry ----------------------------------------------------------------------

int CGridModel::GetRowHeight(int row) const { return row >= 0 && row < m_nRows ? static_cast<int>(m_RowHeights[row]) : -1; }
// Outside the grid the answer is -1, as for GetRowHeight, so code that adds up widths must stay
// within the count.
int CGridModel::GetColumnWidth(int col) const { return col >= 0 && col < m_nCols ? static_cast<int>(m_ColWidths[col]) : -1; }

// A height of 0 is allowed and hides the row: focus movement, copying and pasting pass over it.
// Column widths work the same way.
BOOL CGridModel::SetRowHeight(int row, int height) {
  if (row < 0 || row >= m_nRows || height < 0) return FALSE;
  m_RowHeights[row] = height;
  UpdateScrollBars();
  return TRUE;
}

BOOL CGridModel::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_nCols || width < 0) return FALSE;
  m_ColWidths[col] = width;
  UpdateScrollBars();
  return TRUE;
}

int CGridModel::GetHeaderRowsHeight() const {
  int n = 0;
  for (int r = 0; r < m_nFixedRows; ++r) n += GetRowHeight(r);
  return n;
}

int CGridModel::GetHeaderColumnsWidth() const {
  int n = 0;
  for (int c = 0; c < m_nFixedCols; ++c) n += GetColumnWidth(c);
  return n;
}

int CGridModel::GetTotalHeight() const {
  int n = 0;
  for (UINT h : m_RowHeights) n += static_cast<int>(h);
  return n;
}

int CGridModel::GetTotalWidth() const {
  int n = 0;
  for (UINT w : m_ColWidths) n += static_cast<int>(w);
  return n;
}

// Turns the scroll positions into the first body cell shown after the headers and keeps it in
// m_TopLeftCache, which is used again until it is reset or bForce is set.
CGridCellPos CGridModel::GetFirstScrolledCell(BOOL bForce) const {
  if (!bForce && m_TopLeftCache.row >= 0 && m_TopLeftCache.col >= 0) return m_TopLeftCache;
  const int nH = GetScrollPos32(SB_HORZ_BAR), nV = GetScrollPos32(SB_VERT_BAR);
  CGridCellPos cell(m_nFixedRows, m_nFixedCols);
  // Whole columns are counted until they reach the scroll position, so a partly scrolled column
  // counts as gone. With one header column, widths of 20 and position 30 the sum goes 20, 40 and
  // the column ends at 3. The last column is the limit; rows work alike.
  for (int sum = 0; sum < nH && cell.col < m_nCols - 1;) sum += GetColumnWidth(cell.col++);
  for (int sum = 0; sum < nV && cell.row < m_nRows - 1;) sum += GetRowHeight(cell.row++);
  m_TopLeftCache = cell;
  return cell;
}

// Runs from the first scrolled cell to the last one that at least begins in the window. The
// rectangle starts at 0,0, so it includes the headers.
CGridCellRange CGridModel::GetVisibleScrolledRange(CRect* pRect, BOOL bForce) const {
  const CGridCellPos tl = GetFirstScrolledCell(bForce);
  const CRect rc = GetGridClientRect();
  int bottom = GetHeaderRowsHeight(), row = tl.row;
  for (int i = tl.row; i < m_nRows; ++i) {
    row = i;
    bottom += GetRowHeight(i);
    // With 100 pixels of window, a header of 20 and rows of 30, the bottoms are 50, 80 and 110:
    // the third row is the last, and the rectangle is cut to 100.
    if (bottom >= rc.bottom) {
      bottom = rc.bottom;
      break;
    }
  }
  int right = GetHeaderColumnsWidth(), col = tl.col;
  for (int i = tl.col; i < m_nCols; ++i) {
    col = i;
    right += GetColumnWidth(i);
    if (right >= rc.right) {
      right = rc.right;
      break;
    }
  }
  if (pRect) *pRect = CRect(0, 0, right, bottom);
  return CGridCellRange(tl.row, tl.col, std::min(row, m_nRows - 1), std::min(col, m_nCols - 1));
}

// Row and column are searched separately, so one can be -1 while the other is found; check both
// before using the cell.
CGridCellPos CGridModel::GetCellFromPt(int x, int y, BOOL bAllowFixed) const {
  const CGridCellPos tl = GetFirstScrolledCell();
  if (!bAllowFixed && !IsValid(tl)) return CGridCellPos();
  // Finds the index on one axis. Past the headers it starts at the first scrolled index: with a
  // header of 20, first column 3 and widths of 10, x = 35 passes the sum 30 and stops at 40, which
  // is column 4. A position on an edge belongs to the cell that begins there, and cells of size 0
  // are not hit.
  auto find = [&](int v, int nFixed, int nHeader, int nFirst, int nCount, auto size) {
    if (v < 0) return -1;
    if (v < nHeader) {
      if (!bAllowFixed) return -1;
      for (int i = 0, sum = 0; i < nFixed; ++i) {
        sum += size(i);
        if (v < sum) return i;
      }
      return -1;
    }
    for (int i = std::max(nFirst, nFixed), sum = nHeader; i < nCount; ++i) {
      sum += size(i);
      if (sum > v) return i;
    }
    return -1;
  };
  const int col = find(x, m_nFixedCols, GetHeaderColumnsWidth(), tl.col, m_nCols, [this](int i) { return GetColumnWidth(i); });
  const int row = find(y, m_nFixedRows, GetHeaderRowsHeight(), tl.row, m_nRows, [this](int i) { return GetRowHeight(i); });
  return CGridCellPos(row, col);
}

// Gives the cell's window position. A body cell scrolled off to the left or top has none and
// returns FALSE, but a cell beyond the right or bottom edge still gets its coordinates.
BOOL CGridModel::GetCellTopLeft(int row, int col, POINT* pPoint) const {
  if (!IsValid(row, col)) return FALSE;
  const CGridCellPos tl = GetFirstScrolledCell();
  if ((row >= m_nFixedRows && row < tl.row) || (col >= m_nFixedCols && col < tl.col)) return FALSE;
  int x = 0, y = 0;
  // Columns between the headers and the first scrolled one take no room in the window and are left
  // out of the sum.
  for (int c = 0; c < col; ++c)
    if (c < m_nFixedCols || c >= tl.col) x += GetColumnWidth(c);
  for (int r = 0; r < row; ++r)
    if (r < m_nFixedRows || r >= tl.row) y += GetRowHeight(r);
  pPoint->x = x;
  pPoint->y = y;
  return TRUE;
}

// Right and bottom name the last pixel and not the one after it: a cell at x 40 with width 20
// gives 40 and 59. On failure the rectangle is left untouched.
BOOL CGridModel::GetCellRect(int row, int col, RECT* pRect) const {
  POINT pt;
  if (!GetCellTopLeft(row, col, &pt)) return FALSE;
  *pRect = RECT{pt.x, pt.y, pt.x + GetColumnWidth(col) - 1, pt.y + GetRowHeight(row) - 1};
  return TRUE;
}

// Both corner cells need a window position, so a range whose first body column is scrolled away
// has no rectangle, even if its end is in view.
BOOL CGridModel::GetCellRangeRect(const CGridCellRange& range, RECT* pRect) const {
  POINT a, b;
  if (!GetCellTopLeft(range.minRow, range.minCol, &a) || !GetCellTopLeft(range.maxRow, range.maxCol, &b)) return FALSE;
  *pRect = RECT{a.x, a.y, b.x + GetColumnWidth(range.maxCol) - 1, b.y + GetRowHeight(range.maxRow) - 1};
  return TRUE;
}

// A cell counts as visible as soon as its left and top edges begin inside the window, even if the
// rest is cut off.
BOOL CGridModel::IsCellVisible(int row, int col) const {
  if (!IsValid(row, col)) return FALSE;
  const CGridCellPos tl = GetFirstScrolledCell();
  if ((row >= m_nFixedRows && row < tl.row) || (col >= m_nFixedCols && col < tl.col)) return FALSE;
  const CRect rc = GetGridClientRect();
  for (int c = 0, x = 0; c <= col; ++c) {
    if (c >= m_nFixedCols && c < tl.col) continue;
    if (x >= rc.right) return FALSE;
    x += GetColumnWidth(c);
  }
  for (int r = 0, y = 0; r <= row; ++r) {
    if (r >= m_nFixedRows && r < tl.row) continue;
    if (y >= rc.bottom) return FALSE;
    y += GetRowHeight(r);
  }
  return TRUE;
}

// Spreads the difference between window and total width over the columns, hidden ones excepted. A
// column that shrinks to 0 counts as hidden from then on, and a later call does not widen it
// again.
void CGridModel::StretchColumnsToWindow(BOOL bExpandFixed) {
  const int nFirst = bExpandFixed ? 0 : m_nFixedCols;
  if (nFirst >= m_nCols) return;
  int n = 0;
  for (int c = nFirst; c < m_nCols; ++c) n += GetColumnWidth(c) > 0;
  if (!n) return;
  // Positive when there is room to fill, negative when the columns are too wide. The total
  // includes the header columns even when they are not to be stretched.
  const int d = GetGridClientRect().Width() - GetTotalWidth();
  for (int c = nFirst; c < m_nCols; ++c)
    if (m_ColWidths[c] > 0) m_ColWidths[c] = std::max(0, static_cast<int>(m_ColWidths[c]) + d / n);
  // The division leaves a remainder, which goes to the first columns one pixel each: 17 pixels
  // over 5 columns give 3 each, and the first two get one more. For -17 it is 3 less each and one
  // less again for the first two.
  const int nRest = (d < 0 ? -d : d) % n;
  for (int c = nFirst; c < nFirst + nRest && c < m_nCols; ++c)
    if (m_ColWidths[c] > 0) m_ColWidths[c] = std::max(0, static_cast<int>(m_ColWidths[c]) + (d > 0 ? 1 : -1));
  Refresh();
  UpdateScrollBars();
}

// The row counterpart of StretchColumnsToWindow, with the same sharing of the remainder.
void CGridModel::StretchRowsToWindow(BOOL bExpandFixed) {
  const int nFirst = bExpandFixed ? 0 : m_nFixedRows;
  if (nFirst >= m_nRows) return;
  int n = 0;
  for (int r = nFirst; r < m_nRows; ++r) n += GetRowHeight(r) > 0;
  if (!n) return;
  const int d = GetGridClientRect().Height() - GetTotalHeight();
  for (int r = nFirst; r < m_nRows; ++r)
    if (m_RowHeights[r] > 0) m_RowHeights[r] = std::max(0, static_cast<int>(m_RowHeights[r]) + d / n);
  const int nRest = (d < 0 ? -d : d) % n;
  for (int r = nFirst; r < nFirst + nRest && r < m_nRows; ++r)
    if (m_RowHeights[r] > 0) m_RowHeights[r] = std::max(0, static_cast<int>(m_RowHeights[r]) + (d > 0 ? 1 : -1));
  Refresh();
  UpdateScrollBars();
}

void CGridModel::ExpandToFit(BOOL bExpandFixed) {
  StretchColumnsToWindow(bExpandFixed);
  StretchRowsToWindow(bExpandFixed);
  // The columns are fitted a second time because the row pass updates the scroll bars, which may
  // change the width that is left.
  StretchColumnsToWindow(bExpandFixed);
  Refresh();
}

// ---- focus and selection ---------------------------------------------------------------

CGridCellPos CGridModel::SetFocusCell(int row, int col) {
  // The previous focus cell is the return value; asking for the cell that already has the focus
  // changes and repaints nothing.
  const CGridCellPos prev = m_FocusCell;
  if (prev == CGridCellPos(row, col)) return prev;
  // A header position moves to the first body row or column, so with one fixed row, row 0 becomes
  // 1. Negative values pass through and mean no focus.
  if (row >= 0 && row < m_nFixedRows) row = m_nFixedRows;
  if (col >= 0 && col < m_nFixedCols) col = m_nFixedCols;
  if (IsValid(prev)) {
    SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~GCS_FOCUSED);
    RedrawCell(prev.row, prev.col);
  }
  m_FocusCell = CGridCellPos(row, col);
  if (IsValid(m_FocusCell)) {
    SetItemState(row, col, GetItemState(row, col) | GCS_FOCUSED);
    RedrawCell(row, col);
  }
  // The headers of the old and the new focus cell are repainted, but only along the axis on which
  // the focus moved.
  if (m_bSinkFocusHeaders) {
    if (prev.col != col) {
      for (int r = 0; r < m_nFixedRows; ++r) {
        RedrawCell(r, prev.col);
        RedrawCell(r, col);
      }
    }
    if (prev.row != row) {
      for (int c = 0; c < m_nFixedCols; ++c) {
        RedrawCell(prev.row, c);
        RedrawCell(row, c);
      }
    }
  }
  return prev;
}

// Touches and redraws only cells whose selection differs. bSelect has to be exactly TRUE or FALSE,
// since it is compared with the 0 or 1 that IsCellSelected returns.
void CGridModel::MarkRange(const CGridCellRange& range, BOOL bSelect) {
  for (int r = range.minRow; r <= range.maxRow; ++r)
    for (int c = range.minCol; c <= range.maxCol; ++c) {
      if (!IsValid(r, c) || IsCellSelected(r, c) == bSelect) continue;
      const UINT s = GetItemState(r, c);
      SetItemState(r, c, bSelect ? (s | GCS_SELECTED) : (s & ~GCS_SELECTED));
      RedrawCell(r, c);
    }
}

// With bSelectCells the range replaces the selection, apart from the cells in m_PrevSelectedCells,
// which are kept. Without it the range is only taken out of the selection. A negative minimum row
// or column marks nothing, which is how ResetSelectedRange clears.
void CGridModel::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL, BOOL bSelectCells) {
  if (!m_bEnableSelection) return;
  // Limits that fall into the headers move to the first body row or column, so header cells are
  // not selected.
  auto raise = [](int v, int nFixed) { return v >= 0 && v < nFixed ? nFixed : v; };
  const CGridCellRange range(raise(nMinRow, m_nFixedRows), raise(nMinCol, m_nFixedCols), raise(nMaxRow, m_nFixedRows),
                             raise(nMaxCol, m_nFixedCols));
  if (bSelectCells) {
    // The cells to drop are collected first, because SetItemState removes keys from the map that
    // is being walked.
    std::vector<CGridCellPos> drop;
    POSITION pos = m_SelectedCells.GetStartPosition();
    while (pos) {
      DWORD key;
      CGridCellPos cell;
      m_SelectedCells.GetNextAssoc(pos, key, cell);
      if (!IsValid(cell) || !range.InRange(cell.row, cell.col)) drop.push_back(cell);
    }
    for (const CGridCellPos& cell : drop) {
      if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GCS_SELECTED);
        RedrawCell(cell.row, cell.col);
      }
      // A cell that is no longer in the grid cannot be dropped through SetItemState, so its key is
      // removed here as well.
      m_SelectedCells.RemoveKey(CellKey(cell.row, cell.col));
    }
    pos = m_PrevSelectedCells.GetStartPosition();
    while (pos) {
      DWORD key;
      CGridCellPos cell;
      m_PrevSelectedCells.GetNextAssoc(pos, key, cell);
      MarkRange(CGridCellRange(cell.row, cell.col, cell.row, cell.col), TRUE);
    }
  }
  if (range.minRow >= 0 && range.minCol >= 0) MarkRange(range, bSelectCells);
}

void CGridModel::SelectAllCells() {
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// Spans the rectangle between m_SelectionStartCell and the given cell. The minima and maxima make
// it work in any direction; without a valid start cell nothing happens.
void CGridModel::SelectCellRange(const CGridCellPos& cell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!IsValid(cell) || !IsValid(m_SelectionStartCell)) return;
  SetSelectedRange(std::min(m_SelectionStartCell.row, cell.row), std::min(m_SelectionStartCell.col, cell.col),
                   std::max(m_SelectionStartCell.row, cell.row), std::max(m_SelectionStartCell.col, cell.col),
                   bForceRedraw, bSelectCells);
}

void CGridModel::SelectRowRange(const CGridCellPos& cell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!IsValid(cell) || !IsValid(m_SelectionStartCell)) return;
  SetSelectedRange(std::min(m_SelectionStartCell.row, cell.row), m_nFixedCols,
                   std::max(m_SelectionStartCell.row, cell.row), m_nCols - 1, bForceRedraw, bSelectCells);
}

void CGridModel::SelectColumnRange(const CGridCellPos& cell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!IsValid(cell) || !IsValid(m_SelectionStartCell)) return;
  SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, cell.col), m_nRows - 1,
                   std::max(m_SelectionStartCell.col, cell.col), bForceRedraw, bSelectCells);
}

// The mouse mode chooses the shape. MoveFocus comes through here too, and with no mouse mode set
// it gets the plain rectangle.
void CGridModel::ExtendSelection(const CGridCellPos& cell) {
  switch (m_nMouseMode) {
    case GRID_MOUSE_SELECT_ALL: SelectAllCells(); break;
    case GRID_MOUSE_SELECT_COLS: SelectColumnRange(cell, FALSE, TRUE); break;
    case GRID_MOUSE_SELECT_ROWS: SelectRowRange(cell, FALSE, TRUE); break;
    default: SelectCellRange(cell, FALSE, TRUE); break;
  }
}

void CGridModel::WidenSelection(CGridCellPos& start, CGridCellPos& moving) const {
  // Both cells are changed in place so that neither edge of the selection cuts a double-width
  // character. With a pair in columns 3 and 4, a selection from column 6 back to 4 is widened to
  // 3.
  const int r1 = std::min(start.row, moving.row), r2 = std::max(start.row, moving.row);
  // The whole height of the selection is tested, as pairs may be staggered. With a pair at 3 and 4
  // in one row and at 2 and 3 in the next, an edge at 4 goes to 3 for the first and then to 2 for
  // the second, hence the loops.
  auto anyRow = [&](int col, UINT bit) {
    for (int r = r1; r <= r2; ++r)
      if (GetItemState(r, col) & bit) return true;
    return false;
  };
  if (moving.col < start.col) {
    if (GetItemState(start.row, start.col) & GCS_WIDE_LEFT) ++start.col;
    while (moving.col > 0 && anyRow(moving.col, GCS_WIDE_RIGHT)) --moving.col;
  } else {
    while (moving.col < m_nCols - 1 && anyRow(moving.col, GCS_WIDE_LEFT)) ++moving.col;
  }
  if (start.col < moving.col) {
    if (GetItemState(moving.row, moving.col) & GCS_WIDE_LEFT && moving.col < m_nCols - 1) ++moving.col;
    while (start.col > 0 && anyRow(start.col, GCS_WIDE_RIGHT)) --start.col;
  } else {
    while (start.col < m_nCols - 1 && anyRow(start.col, GCS_WIDE_LEFT)) ++start.col;
  }
}

// Finds the row or column that a drag of the boundary under the mouse would size.
BOOL CGridModel::IsOnBoundary(CPoint pt, bool bRows, int* pIndex) const {
  // Only inside the headers: the header column for rows, the header row for columns.
  if ((bRows ? pt.x : pt.y) >= (bRows ? GetHeaderColumnsWidth() : GetHeaderRowsHeight())) return FALSE;
  const CGridCellPos cell = GetCellFromPt(pt, TRUE);
  POINT origin;
  if (!GetCellTopLeft(cell.row, cell.col, &origin)) return FALSE;
  const int i = bRows ? cell.row : cell.col, v = bRows ? pt.y : pt.x;
  const int start = bRows ? origin.y : origin.x, end = start + (bRows ? GetRowHeight(i) : GetColumnWidth(i));
  int nIndex = -1;
  // Near its start a cell answers with the one before it, near its end with itself. With a
  // tolerance of 2, a column 4 from x 80 to 100 gives 3 at x 82 and 4 at x 98. The start of index
  // 0 has nothing before it and does not count.
  if (v - start <= m_nBoundaryTolerance && i != 0) nIndex = i - 1;
  else if (end - v <= m_nBoundaryTolerance) nIndex = i;
  if (nIndex < 0) return FALSE;
  if (pIndex) *pIndex = nIndex;
  return TRUE;
}

// ---- keyboard movement ----------------------------------------------------------------

CGridCellPos CGridModel::GetMoveTarget(UINT nChar, BOOL bCtrl, BOOL bTabBack) const {
  // Only works out the target; MoveFocus applies it. A result equal to the focus means that the
  // key leads nowhere.
  const CGridCellPos focus = m_FocusCell;
  CGridCellPos next = focus;
  auto wideRight = [this](int r, int c) { return (GetItemState(r, c) & GCS_WIDE_RIGHT) != 0; };
  // Steps one column left, onto the left half when the neighbour is the right half of a pair: from
  // 6 past a pair at 4 and 5 to 4. Hidden columns are skipped, and -1 means that no body column is
  // left.
  auto stepLeft = [&](int r, int c) {
    int n = c - 1;
    if (n >= m_nFixedCols && wideRight(r, n)) --n;
    while (n >= m_nFixedCols && GetColumnWidth(n) == 0) --n;
    return n >= m_nFixedCols ? n : -1;
  };
  // From the left half of a pair the right half is passed over, so from 4 the step goes to 6.
  auto stepRight = [&](int r, int c) {
    int n = c + 1;
    if (n < m_nCols && wideRight(r, n)) ++n;
    while (n < m_nCols && GetColumnWidth(n) == 0) ++n;
    return n < m_nCols ? n : -1;
  };
  auto rowStep = [&](int r, int d) {
    for (int n = r + d; n >= m_nFixedRows && n < m_nRows; n += d)
      if (GetRowHeight(n) > 0) return n;
    return -1;
  };
  switch (nChar) {
    case VK_LEFT:
    case VK_BACK:
      if (int c = stepLeft(focus.row, focus.col); c >= 0) next.col = c;
      break;
    case VK_RIGHT:
      if (int c = stepRight(focus.row, focus.col); c >= 0) next.col = c;
      break;
    case VK_TAB:
      if (bTabBack) {
        if (int c = stepLeft(focus.row, focus.col); c >= 0) {
          // Shift+Tab in the first column continues at the end of the row above, on the left half
          // if that row ends in a pair. Without such a row the focus stays.
          next.col = c;
        } else if (int r = rowStep(focus.row, -1); r >= 0) {
          next = CGridCellPos(r, m_nCols - 1);
          if (wideRight(r, next.col)) --next.col;
        }
      } else {
        if (int c = stepRight(focus.row, focus.col); c >= 0) {
          next.col = c;
        } else if (int r = rowStep(focus.row, 1); r >= 0) {
          int c0 = m_nFixedCols;
          while (c0 < m_nCols && GetColumnWidth(c0) == 0) ++c0;
          if (c0 < m_nCols) next = CGridCellPos(r, c0);
        }
      }
      break;
    case VK_UP:
    case VK_DOWN:
      // The column is kept, but where the new row has the right half of a pair there, the focus
      // goes to its left half.
      if (int r = rowStep(focus.row, nChar == VK_UP ? -1 : 1); r >= 0) {
        next.row = r;
        if (wideRight(r, next.col) && next.col > m_nFixedCols) --next.col;
      }
      break;
    case VK_HOME: {
      int c = m_nFixedCols;
      while (c < m_nCols - 1 && GetColumnWidth(c) == 0) ++c;
      next.col = c;
      if (bCtrl) {
        int r = m_nFixedRows;
        while (r < m_nRows - 1 && GetRowHeight(r) == 0) ++r;
        next.row = r;
      }
      break;
    }
    case VK_END: {
      int c = m_nCols - 1;
      while (c > m_nFixedCols && GetColumnWidth(c) == 0) --c;
      next.col = c;
      if (bCtrl) {
        int r = m_nRows - 1;
        while (r > m_nFixedRows && GetRowHeight(r) == 0) --r;
        next.row = r;
      }
      // Tested only after the row is settled, because with Ctrl the row changes and the last
      // column may be half of a pair in one row and not in another.
      if (wideRight(next.row, next.col) && next.col > m_nFixedCols) --next.col;
      break;
    }
    default: break;
  }
  return next;
}

// TRUE means the key was dealt with, even if the focus could not move. FALSE is for other keys and
// for a grid without a focus cell.
BOOL CGridModel::MoveFocus(UINT nChar, BOOL bShift, BOOL bCtrl) {
  switch (nChar) {
    case VK_LEFT: case VK_BACK: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: case VK_TAB: break;
    default: return FALSE;
  }
  if (!IsValid(m_FocusCell)) return FALSE;
  const BOOL bTabBack = nChar == VK_TAB && bShift;
  CGridCellPos next = GetMoveTarget(nChar, bCtrl, bTabBack);
  if (next == m_FocusCell) {
    // A pair in the last two columns gives the focus nowhere to go, yet the work continues, so
    // that the selection below still covers both halves.
    const bool bPairAtEnd = (GetItemState(next.row, next.col) & GCS_WIDE_LEFT) && next.col >= m_nCols - 2;
    if (!bPairAtEnd) return TRUE;
  }
  // Shift extends the selection except with Tab, where it gives the direction, and after a typed
  // character, where TypeChar has set m_bCharTyped.
  const BOOL bShiftHeld = bShift && nChar != VK_TAB && !m_bCharTyped;
  CGridCellPos moving = next;
  if (m_nMouseMode == GRID_MOUSE_NONE) {
    m_PrevSelectedCells.RemoveAll();
    if (!bShiftHeld) {
      // Without Shift the selection starts anew at the target. Landing on the left half of a pair
      // at 4 and 5 selects 4 to 5 while the focus itself goes to 4.
      m_SelectionStartCell = next;
      if ((GetItemState(next.row, next.col) & GCS_WIDE_LEFT) && next.col + 1 < m_nCols) ++moving.col;
      else m_bCharTyped = FALSE;
    }
  }
  // WidenSelection may shift the start cell for this one selection. The original is put back
  // below, so that the next Shift+arrow measures from where the selection began.
  const CGridCellPos savedStart = m_SelectionStartCell;
  const bool bArrow = nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN;
  if (bShiftHeld && bArrow) WidenSelection(m_SelectionStartCell, moving);
  SendMessageToParent(next.row, next.col, LVN_ITEMCHANGING);
  ExtendSelection(moving);
  SendMessageToParent(next.row, next.col, LVN_ITEMCHANGED);
  m_SelectionStartCell = savedStart;
  SetFocusCell(next);
  EnsureVisible(next.row, next.col);
  return TRUE;
}

// ---- editing --------------------------------------------------------------------------

BOOL CGridModel::IsCellUnderWidget(int row, int col, BOOL bTwoCells) const {
  for (int line = 0; line < GRID_LCD_LINES && line < row; ++line) {
    for (CObject* pObj : m_arLineWidgets[line]) {
      const auto* w = static_cast<const CWidget*>(pObj);
      if (!w) continue;
      const int nLines = GetWidgetLineCount(w->m_nKind);
      if (row < w->m_nLine || row > w->m_nLine + nLines - 1) continue;
      const int first = w->m_nColumn, last = w->m_nColumn + w->m_nWidth - 1;
      // With bTwoCells the cell to the right counts too, for a character that may need both.
      if ((col >= first && col <= last) || (bTwoCells && col + 1 >= first && col + 1 <= last)) return TRUE;
    }
  }
  return FALSE;
}

// The order matters: the cell is scrolled into view before its visibility and rectangle are
// checked, and the parent is asked last, so it hears only of edits that can start. A negative
// answer stops the edit.
void CGridModel::BeginCellEdit(int row, int col, CPoint point, UINT nChar) {
  if (!IsCellEditable(row, col)) return;
  EnsureVisible(row, col);
  if (!IsCellVisible(row, col)) return;
  // A character from 0x80 up is treated as possibly two cells wide, so a widget in the next cell
  // blocks it too.
  if (IsCellUnderWidget(row, col, nChar >= 0x80)) return;
  RECT rc;
  if (!GetCellRect(row, col, &rc)) return;
  if (static_cast<int>(SendMessageToParent(row, col, LVN_BEGINLABELEDITW)) < 0) return;
  UpdateTextContext();
  GetCell(row, col)->Edit(row, col, CRect(rc), point, 8, nChar);
}

// Ends an edit with the text entered. The cell is told of the end whether the text was kept,
// refused or unchanged.
void CGridModel::FinishCellEdit(int row, int col, const CString& text) {
  CGridCellBase* pCell = GetCell(row, col);
  if (!pCell) return;
  const CString old = pCell->GetText();
  if (text != old) {
    // The new text goes in before the checks, so that the parent can read it from the cell when it
    // is asked; a refusal puts the old text back.
    pCell->SetText(text);
    if (CheckCellEdit(row, col, text) && static_cast<int>(SendMessageToParent(row, col, LVN_ENDLABELEDITW)) >= 0) {
      MarkModified(TRUE, row, col);
      RedrawCell(row, col);
    } else {
      pCell->SetText(old);
    }
  }
  pCell->OnEndEdit();
}

BOOL CGridModel::CheckCellEdit(int row, int col, const char16_t* text) {
  CGridCellBase* pCell = GetCell(row, col);
  return pCell ? pCell->ValidateEdit(text) : TRUE;
}

// Works on the focus cell only, so call it before the focus moves away.
void CGridModel::StopEditing() {
  if (CGridCellBase* pCell = GetCell(m_FocusCell.row, m_FocusCell.col)) pCell->EndEdit();
}

// Changes a cell's text by the same steps as an edit, for pasting and clearing. A refusal is
// silent and restores the old text, so a caller that must know reads the text back, as
// PlacePastedField and ClearCells do.
void CGridModel::ValidateAndSetCellText(int row, int col, const char16_t* text) {
  if (!IsCellEditable(row, col)) return;
  if (static_cast<int>(SendMessageToParent(row, col, LVN_BEGINLABELEDITW)) < 0) return;
  CGridCellBase* pCell = GetCell(row, col);
  const CString old = pCell->GetText();
  const CString now(text);
  if (now == old) return;
  pCell->SetText(now);
  if (CheckCellEdit(row, col, now) && static_cast<int>(SendMessageToParent(row, col, LVN_ENDLABELEDITW)) >= 0) {
    MarkModified(TRUE, row, col);
    RedrawCell(row, col);
  } else {
    pCell->SetText(old);
  }
}

// Starts an edit of the focus cell with the typed character, unless a mouse operation is under way
// or the character is no text.
void CGridModel::TypeChar(UINT nChar, BOOL bFromInputMethod) {
  // Hovering over a header boundary is no mouse operation yet.
  const bool bMouseBusy = m_nMouseMode != GRID_MOUSE_NONE && m_nMouseMode != GRID_MOUSE_OVER_ROW_BOUNDARY &&
                          m_nMouseMode != GRID_MOUSE_OVER_COL_BOUNDARY;
  if (bMouseBusy || nChar == VK_ESCAPE) return;
  if (!bFromInputMethod && nChar == VK_TAB && m_bHandleTabKey) return;
  // Enter, Delete and the other control characters are no characters of a
  // text (Backspace empties the cell it lands on).
  if ((nChar < 0x20 && nChar != VK_BACK && nChar != 1) || nChar == 0x7F) return;
  if (!IsValid(m_FocusCell)) return;
  // MoveFocus reads this flag, so that a Shift still held from typing does not extend the
  // selection.
  m_bCharTyped = TRUE;
  BeginCellEdit(m_FocusCell.row, m_FocusCell.col, CPoint(-1, -1), nChar);
}

// Only message pages from series 0x51 on tell the classes apart: set code 2 means letters, any
// other code CJK.
int CGridModel::GetTypedTextClass() const {
  if (m_bySeries < 0x51 || m_nOwnerKind != GRID_OWNER_MESSAGE_PAGE) return TEXT_CLASS_OTHER;
  return ShownCharSetCode() == 2 ? TEXT_CLASS_LETTER : TEXT_CLASS_CJK;
}

// The second code is used only on a message page that shows set 1; otherwise the first one counts.
// A code of 0 is taken as 1, so codes 0 and 2 give 2 on that page and 1 elsewhere.
int CGridModel::GetPasteCharSetCode() const {
  const int nCode = m_anCharSetCode[m_nOwnerKind == GRID_OWNER_MESSAGE_PAGE && m_nShownCharSet == 1 ? 1 : 0];
  return nCode == 0 ? 1 : nCode;
}

// The owner's kind picks the rule. The newer pages are asked before IsMessagePage, so that their
// shown character set decides and not the older rule. Owners of other kinds take any character.
BOOL CGridModel::CarriesChar(char16_t ch) const {
  if (m_nOwnerKind == GRID_OWNER_STATUS_NAMES) return OnOffTextCarries(ch);
  if (IsNewerMessagePage()) return MessageSetCarries(ShownCharSetCode(), ch);
  if (IsMessagePage()) return OlderMessageCellCarries(ch);
  return TRUE;
}

bool CGridModel::IsNewerMessagePage() const {
  return m_nOwnerKind == GRID_OWNER_MESSAGE_PAGE && m_bySeries >= 0x51;
}

BOOL CGridModel::TakesPastedChar(char16_t ch, int nCode) const {
  if (IsMessagePage()) return CarriesChar(ch);
  if (!CarriesChar(ch)) return FALSE;
  // Outside the message pages, series below 0x51 take just the single-width symbols; later ones
  // also take characters whose class equals the paste's code.
  return IsSingleWidthSymbol(ch) || (m_bySeries >= 0x51 && ClassifyTextChar(ch) == nCode);
}

BOOL CGridModel::TakesTwoCells(char16_t ch, int nCode) const {
  if (IsNewerMessagePage()) return MessageSetTakesTwoCells(ShownCharSetCode(), ch);
  // Outside the newer pages both the character and the paste's code must be CJK for a pair.
  return ch >= 0x80 && !IsSingleWidthSymbol(ch) && ClassifyTextChar(ch) == TEXT_CLASS_CJK && nCode == TEXT_CLASS_CJK;
}

// ---- clipboard text ---------------------------------------------------------------------

std::vector<CGridCellPos> CGridModel::GetSelectedCells() const {
  // Copies the map into a list, so that callers can change the selection while they go through it.
  // The order is the map's, not row by row.
  std::vector<CGridCellPos> cells;
  POSITION pos = m_SelectedCells.GetStartPosition();
  while (pos) {
    DWORD key;
    CGridCellPos cell;
    m_SelectedCells.GetNextAssoc(pos, key, cell);
    cells.push_back(cell);
  }
  return cells;
}

void CGridModel::ClearSelectedCells() { ClearCells(GetSelectedCells()); }

void CGridModel::ClearCells(const std::vector<CGridCellPos>& cells) {
  if (!m_bEditable) return;
  for (const CGridCellPos& cell : cells) {
    // The pair bits are read before anything is cleared, since they tell where the other half is.
    const UINT state = GetItemState(cell.row, cell.col);
    // A double-width character goes as a whole, whichever half was selected.
    CGridCellPos left = cell;
    // For a pair at 4 and 5, a selected 5 gives 4 and a selected 4 stays 4; -1 stands for an
    // ordinary cell.
    if (state & GCS_WIDE_RIGHT) --left.col;
    else if (!(state & GCS_WIDE_LEFT)) left.col = -1;
    ValidateAndSetCellText(cell.row, cell.col, u"");
    if (left.col >= 0 && IsCellEditable(left.row, left.col) && IsCellEditable(left.row, left.col + 1)) {
      ValidateAndSetCellText(left.row, left.col, u"");
      // The parent can refuse the clearing, so the pair is dissolved only once its text is really
      // gone.
      if (GetItemText(left.row, left.col).IsEmpty()) {
        SetItemState(left.row, left.col, GetItemState(left.row, left.col) & ~GCS_WIDE_LEFT);
        SetItemState(left.row, left.col + 1, GetItemState(left.row, left.col + 1) & ~GCS_WIDE_RIGHT);
        RedrawCell(left.row, left.col);
      }
    }
  }
}

// Builds tab-separated columns and CRLF-separated rows from the rectangle around the selection.
// Returns FALSE with empty text when nothing is selected or a widget is in the way.
BOOL CGridModel::CopySelectionText(CString& text) {
  text.Empty();
  const CGridCellRange range = GetSelectionBounds();
  if (!IsValid(range)) return FALSE;
  if (m_pFocusWidget) {
    for (int r = range.minRow; r <= range.maxRow; ++r) {
      if (r < 1 || r > GRID_LCD_LINES) continue;
      for (CObject* pObj : m_arLineWidgets[r - 1]) {
        const auto* w = static_cast<const CWidget*>(pObj);
        if (!w) continue;
        const int first = w->m_nColumn, last = w->m_nColumn + w->m_nWidth - 1;
        if ((first >= range.minCol && first <= range.maxCol) || (last >= range.minCol && last <= range.maxCol)) {
          OnCopyRefused();
          return FALSE;
        }
      }
    }
  }
  for (int r = range.minRow; r <= range.maxRow; ++r) {
    if (GetRowHeight(r) <= 0) continue;
    for (int c = range.minCol; c <= range.maxCol; ++c) {
      if (GetColumnWidth(c) <= 0) continue;
      // A cell in the rectangle that is not selected adds no text but keeps its tab, so columns
      // stay aligned: with A at the top left and B at the bottom right of a 2 by 2 block, the rows
      // are A with a tab, then a tab with B. Hidden rows and columns add nothing.
      if (IsCellSelected(r, c)) text += GetItemText(r, c);
      if (c != range.maxCol) text += u'\t';
    }
    if (r != range.maxRow) text += u"\r\n";
  }
  return TRUE;
}

// The selection's top-left corner goes before the focus cell, and the first scrolled cell is the
// last resort.
CGridCellPos CGridModel::GetPasteTarget() const {
  const CGridCellRange sel = GetSelectionBounds();
  if (IsValid(sel)) return sel.GetTopLeft();
  if (IsValid(m_FocusCell)) return m_FocusCell;
  return GetFirstScrolledCell();
}

// Puts one field into one cell, an empty field clearing it. FALSE ends the whole paste, while
// cells already written stay. *pAbort tells PasteText to leave selection and display alone in that
// case.
BOOL CGridModel::PlacePastedField(int row, int col, const CString& field, int nCode, int* pMaxRow, int* pMaxCol,
                                  BOOL* pAbort) {
  // The first character decides on character set and width for the whole field, while control
  // characters are looked for throughout.
  const char16_t ch = field.IsEmpty() ? 0 : field[0];
  if (row >= 1 && row <= GRID_LCD_LINES)
    for (CObject* pObj : m_arLineWidgets[row - 1]) {
      const auto* w = static_cast<const CWidget*>(pObj);
      if (!w) continue;
      const int first = w->m_nColumn, last = w->m_nColumn + w->m_nWidth - 1;
      if ((col >= first && col <= last) || (ch >= 0x80 && col + 1 >= first && col + 1 <= last)) return FALSE;
    }
  for (int i = 0; i < field.GetLength(); ++i)
    if (IsControlChar(field[i])) return FALSE;
  // These refusals are reported to the window, which can tell the user; the others here are
  // silent.
  const auto refused = [&]() {
    OnCharRefused(row, col, ch);
    return FALSE;
  };
  if (ch && !CarriesChar(ch)) return refused();
  if (ch >= 0x80 && !TakesPastedChar(ch, nCode)) return refused();
  const UINT state = GetItemState(row, col);
  // A character never goes into the right half of a double-width one.
  if (!field.IsEmpty() && (state & GCS_WIDE_RIGHT)) return FALSE;
  bool bPair = false;
  if (ch >= 0x80 && TakesTwoCells(ch, nCode)) {
    // In the last column there is no neighbour, so the character goes in without forming a pair.
    if (IsValid(row, col + 1)) {
      // Taking the left half of another pair would leave that character's right half alone.
      if (GetItemState(row, col + 1) & GCS_WIDE_LEFT) return FALSE;
      if (!IsCellEditable(row, col + 1)) return FALSE;
      bPair = true;
    }
  }
  // A narrow field may not overwrite the left half of a pair, as the right half would remain.
  if (!bPair && (state & GCS_WIDE_LEFT)) {
    *pAbort = TRUE;
    return FALSE;
  }
  ValidateAndSetCellText(row, col, field);
  if (GetItemText(row, col) != field) return FALSE;  // the owner refused it
  if (bPair) {
    // The right half holds no text of its own. Both bits are set together, because movement,
    // clearing and widget checks expect a left half to be followed by its right one.
    ValidateAndSetCellText(row, col + 1, u"");
    SetItemState(row, col, GetItemState(row, col) | GCS_WIDE_LEFT);
    SetItemState(row, col + 1, GetItemState(row, col + 1) | GCS_WIDE_RIGHT);
  }
  SetItemState(row, col, GetItemState(row, col) & ~GCS_SELECTED);
  *pMaxRow = std::max(*pMaxRow, row);
  *pMaxCol = std::max(*pMaxCol, bPair ? col + 1 : col);
  return TRUE;
}

// Pastes from the given cell on. A table puts each field into a cell, plain text each character:
// 12, tab, 3 fills two cells, while 123 fills three.
BOOL CGridModel::PasteText(int row, int col, const CString& text, BOOL bSelectPastedCells) {
  if (!IsCellEditable(row, col)) return FALSE;
  UpdateTextContext();
  const int nCode = GetPasteCharSetCode();
  // A single character is treated as a table, so it is trimmed, and a lone space clears the cell.
  const bool bTable = text.Find(u'\t') >= 0 || text.GetLength() == 1;
  int nMaxRow = -1, nMaxCol = -1, nRowShift = 0, nLine = 0;
  BOOL bAbort = FALSE;
  auto stop = [&]() {
    if (bAbort) return FALSE;
    ResetSelectedRange();
    Refresh();
    return FALSE;
  };
  // The hidden rows met so far are remembered, so that later lines keep their order. Starting at
  // row 2 with row 3 hidden, the lines go to rows 2, 4 and 5.
  auto nextVisibleRow = [&](int r) {
    while (r < m_nRows && GetRowHeight(r) == 0) {
      ++r;
      ++nRowShift;
    }
    return r;
  };
  auto nextVisibleCol = [&](int c) {
    while (c < m_nCols && GetColumnWidth(c) == 0) ++c;
    return c;
  };
  int pos = 0;
  const int n = text.GetLength();
  while (pos < n) {
    int end = pos;
    if (bTable) {
      while (end < n && text[end] != u'\n') ++end;
    } else {
      while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    }
    const CString line = text.Mid(pos, end - pos);
    // A table line ends at the line feed only. A carriage return before it stays in the last field
    // and is trimmed off there.
    if (bTable) {
      pos = end + 1;
    } else {
      int lf = end;
      while (lf < n && text[lf] != u'\n') ++lf;
      pos = lf + 1;
    }
    // An empty line leaves a grid row untouched in a table but takes up no row in plain text.
    if (line.IsEmpty()) {
      if (bTable) ++nLine;
      continue;
    }
    const int r = nextVisibleRow(row + nLine + nRowShift);
    ++nLine;
    if (r >= m_nRows) break;  // nothing more fits
    if (bTable) {
      std::vector<CString> fields;
      // The first field ends only at a tab, the later ones at a tab or a comma: a,b then a tab
      // then c,d gives the fields a,b and c and d.
      int f = line.Find(u'\t');
      fields.push_back(f < 0 ? line : line.Left(f));
      for (int p = f < 0 ? line.GetLength() : f + 1; f >= 0 && p <= line.GetLength();) {
        int q = p;
        while (q < line.GetLength() && line[q] != u'\t' && line[q] != u',') ++q;
        fields.push_back(line.Mid(p, q - p));
        if (q >= line.GetLength()) break;
        p = q + 1;
      }
      // A tab at the end of the line leaves a blank last field, which is dropped so that it does
      // not clear one more cell.
      if (fields.size() > 1 && Trimmed(fields.back()).IsEmpty()) fields.pop_back();
      int c = col;
      for (size_t i = 0; i < fields.size(); ++i, ++c) {
        c = nextVisibleCol(c);
        // Fields beyond the last column are left out without ending the paste, so the next lines
        // still go in.
        if (!IsValid(r, c)) continue;
        if (!PlacePastedField(r, c, Trimmed(fields[i]), nCode, &nMaxRow, &nMaxCol, &bAbort)) return stop();
      }
    } else {
      int c = col;
      for (int i = 0; i < line.GetLength(); ++i) {
        c = nextVisibleCol(c);
        if (c >= m_nCols) break;
        // In plain text a space stands for an empty cell.
        const CString field = line[i] == u' ' ? CString() : CString(line[i]);
        if (!PlacePastedField(r, c, field, nCode, &nMaxRow, &nMaxCol, &bAbort)) return stop();
        // A character that formed a pair takes two columns, so two of them pasted at column 4 fill
        // 4 and 5, then 6 and 7.
        c += (GetItemState(r, c) & GCS_WIDE_LEFT) && !field.IsEmpty() ? 2 : 1;
      }
    }
  }
  // The selection runs from the start cell to the furthest row and column written. OnDrop relies
  // on it to see which source cells the paste has covered.
  if (bSelectPastedCells && nMaxRow >= 0) SetSelectedRange(row, col, nMaxRow, nMaxCol, TRUE);
  else ResetSelectedRange();
  Refresh();
  return TRUE;
}

// ---- widgets ------------------------------------------------------------------------------

BOOL CGridModel::AddWidget(CWidget* pWidget) {
  // The list only takes the widget in. Overlaps are not looked for here; CheckWidgetDrop and
  // CheckWidgetPlacement do that.
  if (!pWidget || pWidget->m_nLine < 1 || pWidget->m_nLine > GRID_LCD_LINES) return FALSE;
  m_arLineWidgets[pWidget->m_nLine - 1].Add(pWidget);
  return TRUE;
}

// Goes through each list from the end, so that removing an entry does not shift those still to
// come. The parent is told once, after the last removal.
BOOL CGridModel::DeleteSelectedWidgets() {
  BOOL bDeleted = FALSE;
  for (CObArray& list : m_arLineWidgets)
    for (int i = list.GetSize() - 1; i >= 0; --i) {
      auto* w = static_cast<CWidget*>(list[i]);
      if (!w || !w->m_bSelected) continue;
      // Cleared before the widget goes, so that the focus pointer does not outlive it.
      if (w == m_pFocusWidget) m_pFocusWidget = nullptr;
      DeleteWidget(w);
      list.RemoveAt(i);
      bDeleted = TRUE;
    }
  if (bDeleted) SendMessageToParent(m_FocusCell.row, m_FocusCell.col, GVN_WIDGETSCHANGED);
  return bDeleted;
}

// Covers the shown lists and those of both character sets. A widget must therefore stand in only
// one of them, or it would be passed to DeleteWidget twice.
void CGridModel::DeleteAllWidgets() {
  for (CObArray* lists : {m_arLineWidgets, m_arLineWidgetsCS1, m_arLineWidgetsCS2})
    for (int i = 0; i < GRID_LCD_LINES; ++i) {
      for (CObject* p : lists[i]) DeleteWidget(static_cast<CWidget*>(p));
      lists[i].RemoveAll();
    }
  m_pFocusWidget = nullptr;
}

// Selects what lies under the point and deselects the rest, so the loop does not stop at the first
// hit. Where widgets overlap, the last one found gets the focus; a miss leaves none.
CWidget* CGridModel::PickWidget(CPoint pt) {
  m_pFocusWidget = nullptr;
  for (CObArray& list : m_arLineWidgets)
    for (CObject* p : list) {
      auto* w = static_cast<CWidget*>(p);
      if (!w) continue;
      w->m_bSelected = w->HitTest(&pt);
      if (w->m_bSelected) m_pFocusWidget = w;
    }
  return m_pFocusWidget;
}

// Checks a new place without changing anything: lines and columns in range, no other widget there
// and no double-width character cut. pNewRect is set only on success.
BOOL CGridModel::CheckWidgetDrop(const CWidget* pWidget, int row, int col, CRect* pNewRect, BOOL bCopy) const {
  if (!pWidget) return FALSE;
  const int nLines = GetWidgetLineCount(pWidget->m_nKind);
  if ((nLines == 3 && row > 2) || (nLines == 4 && row > 1)) return FALSE;
  // Inside the LCD lines: never onto a header row or column.
  if (row < std::max(1, m_nFixedRows) || row + nLines - 1 > std::min(GRID_LCD_LINES, m_nRows - 1)) return FALSE;
  if (col < std::max(1, m_nFixedCols) || pWidget->m_nWidth < 1) return FALSE;
  // The columns a widget keeps for itself can differ from its width, so overlap is judged by nKept
  // and the rectangle by the full width.
  const int nLast = col + pWidget->m_nWidth - 1, nKept = KeptColumns(*pWidget, pWidget->m_nWidth);
  if (col + nKept - 1 > m_nCols - 1) return FALSE;
  RECT rc;
  if (!GetCellRangeRect(CGridCellRange(row, col, row + nLines - 1, nLast), &rc)) return FALSE;
  // In a move the widget may overlap its own old place. For a copy the original stays and blocks,
  // except at exactly its own position, where JoinDroppedWidget just selects it.
  const bool bItselfInTheWay = bCopy && (row != pWidget->m_nLine || col != pWidget->m_nColumn);
  if (KeepsCells(bItselfInTheWay ? nullptr : pWidget, row, nLines, col, nKept)) return FALSE;
  // Only the two edges can cut a pair. With a pair at 7 and 8, a widget of width 4 is refused at
  // column 4, where it ends on 7, but fits at 5, where it covers both halves.
  for (int r = row; r < row + nLines; ++r) {
    if (GetItemState(r, nLast) & GCS_WIDE_LEFT) return FALSE;
    if (GetItemState(r, col) & GCS_WIDE_RIGHT) return FALSE;
  }
  if (pNewRect) *pNewRect = CRect(rc);
  return TRUE;
}

int CGridModel::KeptColumns(const CWidget& w, int nWidth) const {
  return ElementKeptColumns(w, nWidth, m_bySeries >= 0x51, m_nMessageBlockId);
}

// Tests for overlap with the listed widgets other than pSkip. Lines are compared inclusively,
// while column ends lie one past the last: a widget at 3 keeping 4 columns ends at 7, so another
// may begin at 7.
BOOL CGridModel::KeepsCells(const CWidget* pSkip, int row, int nLines, int col, int nCols) const {
  for (const CObArray& list : m_arLineWidgets)
    for (CObject* p : list) {
      const auto* w = static_cast<const CWidget*>(p);
      if (!w || w == pSkip) continue;
      const int nFirstLine = w->m_nLine, nLastLine = w->m_nLine + GetWidgetLineCount(w->m_nKind) - 1;
      const int nFirst = w->m_nColumn, nEnd = w->m_nColumn + KeptColumns(*w, w->m_nWidth);
      if (nFirstLine <= row + nLines - 1 && row <= nLastLine && nFirst < col + nCols && col < nEnd) return TRUE;
    }
  return FALSE;
}

// The check comes before any change, so a refused move leaves the widget as it was.
BOOL CGridModel::MoveWidget(CWidget* pWidget, int row, int col) {
  CRect rc;
  if (!CheckWidgetDrop(pWidget, row, col, &rc)) return FALSE;
  const int nOldLine = pWidget->m_nLine;
  if (nOldLine != row) {
    if (nOldLine >= 1 && nOldLine <= GRID_LCD_LINES) {
      // A widget's list has to match its m_nLine, so a change of line also means a change of list.
      CObArray& from = m_arLineWidgets[nOldLine - 1];
      for (int i = 0; i < from.GetSize(); ++i)
        if (from[i] == pWidget) {
          from.RemoveAt(i);
          break;
        }
    }
    m_arLineWidgets[row - 1].Add(pWidget);
  }
  pWidget->m_nLine = row;
  pWidget->m_nColumn = col;
  pWidget->m_rect = rc;
  ClearCellsUnderWidget(pWidget);
  Refresh();
  return TRUE;
}

CPoint CGridModel::GetDragOutlineCorner(const CWidget* pWidget, CPoint pt, CGridCellPos* pCell) const {
  // Past the last column or row (or before the first) the outline stays at
  // the nearest cell.
  CGridCellPos cell = GetCellFromPt(pt, TRUE);
  // With the mouse to the right of the header columns the last column is meant, otherwise the
  // first; rows are treated alike.
  if (cell.col < 0) cell.col = pt.x >= GetHeaderColumnsWidth() ? m_nCols - 1 : 0;
  if (cell.row < 0) cell.row = pt.y >= GetHeaderRowsHeight() ? m_nRows - 1 : 0;
  RECT rc{0, 0, 0, 0};
  GetCellRect(cell.row, cell.col, &rc);
  CPoint corner(rc.left, rc.top);
  const int nWidth = pWidget ? pWidget->m_nWidth : 1;
  // Near the right edge the outline moves left until it fits: with 20 columns and a width of 5,
  // column 17 goes back 17 + 5 - 20 = 2 columns and starts at 15. Column 1 supplies the width for
  // the shift, and pCell still gets the unshifted cell.
  if (cell.col >= m_nCols - nWidth) corner.x -= (cell.col + nWidth - m_nCols) * GetColumnWidth(1);
  if (pCell) *pCell = cell;
  return corner;
}

// Makes the dropped widget as a separate copy that is in no list yet and belongs to the caller.
// The dragged one stays untouched, because StartDrag still needs it until the drag ends and
// TakeOverDroppedWidget finishes the move.
CWidget* CGridModel::PrepareDroppedWidget(const CWidget* pWidget, int row, int col, BOOL bCopy) {
  CRect rc;
  if (!CheckWidgetDrop(pWidget, row, col, &rc, bCopy)) return nullptr;
  auto* pDropped = new CWidget;
  pWidget->CopyTo(pDropped);
  pDropped->m_nLine = row;
  pDropped->m_nColumn = col;
  pDropped->m_rect = rc;
  ClearCellsUnderWidget(pDropped);
  Refresh();
  return pDropped;
}

void CGridModel::TakeOverDroppedWidget(CWidget* pDragged, CWidget* pDropped, BOOL bMove) {
  if (!pDropped) return;
  // Noted beforehand, since JoinDroppedWidget may delete the dropped widget.
  const CGridCellPos place(pDropped->m_nLine, pDropped->m_nColumn);
  const BOOL bDraggedGone = bMove && pDragged;
  if (bDraggedGone) {
    // The dragged widget leaves before the new one joins. Otherwise a move back to the same place
    // would find the old widget there and discard the new one.
    for (CObArray& list : m_arLineWidgets)
      for (int i = list.GetSize() - 1; i >= 0; --i)
        if (list[i] == pDragged) list.RemoveAt(i);
    if (m_pFocusWidget == pDragged) m_pFocusWidget = nullptr;
    DeleteWidget(pDragged);
  }
  // The join stands first in the condition because it has to run in either case; the second test
  // would otherwise skip it after a move.
  if (JoinDroppedWidget(pDropped) || bDraggedGone) SendMessageToParent(place.row, place.col, GVN_WIDGETSCHANGED);
}

// Takes ownership: the widget ends up either in its line's list or deleted. TRUE only when it was
// added.
BOOL CGridModel::JoinDroppedWidget(CWidget* pDropped) {
  if (pDropped->m_nLine < 1 || pDropped->m_nLine > GRID_LCD_LINES) {
    DeleteWidget(pDropped);
    return FALSE;
  }
  for (CObject* p : m_arLineWidgets[pDropped->m_nLine - 1]) {
    auto* w = static_cast<CWidget*>(p);
    // A widget already stands at this place, as when a copy is dropped on its original: that one
    // is selected and the copy goes.
    if (w && w->m_nLine == pDropped->m_nLine && w->m_nColumn == pDropped->m_nColumn) {
      w->m_bSelected = TRUE;
      m_pFocusWidget = w;
      DeleteWidget(pDropped);
      return FALSE;
    }
  }
  if (m_pFocusWidget) m_pFocusWidget->m_bSelected = FALSE;
  pDropped->m_bSelected = TRUE;
  m_arLineWidgets[pDropped->m_nLine - 1].Add(pDropped);
  m_pFocusWidget = pDropped;
  return TRUE;
}

BOOL CGridModel::IsTextDropTarget(int row, int col, BOOL bHasText) const {
  if (!m_bAllowDragAndDrop || !IsValid(row, col) || row < m_nFixedRows || col < m_nFixedCols) return FALSE;
  // Row-drag mode accepts any body cell, even without text; otherwise the cell must be editable
  // and text must be on offer.
  return m_bDragRowMode || (m_bEditable && bHasText && IsCellEditable(row, col));
}

// Tests a widget at its present line and column, with its width following from the tested column.
BOOL CGridModel::CheckWidgetPlacement(const CWidget* pWidget, int nTestCol) const {
  if (!pWidget || pWidget->m_nLine < 1 || pWidget->m_nLine > GRID_LCD_LINES) return FALSE;
  if (nTestCol > m_nCols - 1 || nTestCol < pWidget->m_nColumn) return FALSE;
  // A bar's or on/off text's tested column is its last, a time's its first.
  const int nWidth = pWidget->m_nKind == WIDGET_TIME ? pWidget->m_nWidth : nTestCol - pWidget->m_nColumn + 1;
  // A widget at column 4 with tested column 9 is measured as 9 - 4 + 1 = 6 columns wide, unless it
  // is a time widget, which uses its own width.
  const int nKept = KeptColumns(*pWidget, nWidth);
  if (pWidget->m_nColumn + nKept - 1 > m_nCols - 1) return FALSE;
  if (KeepsCells(pWidget, pWidget->m_nLine, GetWidgetLineCount(pWidget->m_nKind), pWidget->m_nColumn, nKept))
    return FALSE;
  // A double-width character that begins in the tested column would be cut in half.
  return !(GetItemState(pWidget->m_nLine, nTestCol) & GCS_WIDE_LEFT);
}

// Empties the cells directly, without asking the parent. A widget placed through CheckWidgetDrop
// cuts no pair at its edges, so taking the pair bits off cell by cell leaves no single half
// behind.
void CGridModel::ClearCellsUnderWidget(const CWidget* pWidget) {
  for (int c = pWidget->m_nColumn; c < pWidget->m_nColumn + pWidget->m_nWidth; ++c) {
    if (!IsValid(pWidget->m_nLine, c)) continue;
    SetItemText(pWidget->m_nLine, c, u"");
    const UINT s = GetItemState(pWidget->m_nLine, c);
    SetItemState(pWidget->m_nLine, c, (s & GCS_WIDE_LEFT) ? (s & ~GCS_WIDE_LEFT) : (s & ~GCS_WIDE_RIGHT));
  }
}
