/*
 * Keeps one heap block of cell records per inserted row, its address held in the row's item data,
 * and paints the cells from those records. InsertItem allocates the block for the columns present
 * at that moment; FreeRecords releases it when rows are deleted or the list goes away. HookHeader
 * installs DrawCell as the cell painter, which reads the record and hands over to the check-box or
 * the text drawing. OnLButtonDown finds the clicked cell, flips its check state and tells the
 * parent. Add columns before rows, since a later column has no record in existing rows.
 */
#include "controls/ExtListCtrl.h"

IMPLEMENT_DYNAMIC(CXHeaderCtrl, CHeaderCtrl)
IMPLEMENT_DYNAMIC(CExtListCtrl, CListCtrl)

UINT WM_XLISTCTRL_CHECKBOX_CLICKED = RegisterWindowMessageW(u"WM_XLISTCTRL_CHECKBOX_CLICKED");

CXHeaderCtrl::CXHeaderCtrl()
    : m_clrLight(GetSysColor(COLOR_BTNHIGHLIGHT)), m_clrDark(GetSysColor(COLOR_BTNSHADOW)),
      m_clrFace(GetSysColor(COLOR_BTNFACE)), m_clrText(GetSysColor(COLOR_BTNTEXT)) {}

CExtListCtrl::CExtListCtrl()
    : m_clrFace(GetSysColor(COLOR_BTNFACE)), m_clrSelBack(GetSysColor(COLOR_HIGHLIGHT)),
      m_clrSelText(GetSysColor(COLOR_HIGHLIGHTTEXT)), m_clrBack(GetSysColor(COLOR_WINDOW)),
      m_clrText(GetSysColor(COLOR_WINDOWTEXT)) {}

CExtListCtrl::~CExtListCtrl() {
  if (m_hWnd)
    for (int i = 0; i < GetItemCount(); ++i) FreeRecords(i);
}

void CExtListCtrl::HookHeader() {
  // A call that comes before the window or its header exists leaves the flag unset, so a later
  // call from InsertItem or OnLButtonDown tries again.
  if (m_bHeaderHooked || !m_hWnd) return;
  CHeaderCtrl* header = GetHeaderCtrl();
  if (!header) return;
  m_bHeaderHooked = TRUE;
  // The flat header with blue, centred captions.
  header->SetFlatCaptions(RGB(0, 0, 255));
  SetCellPainter([this](int row, int col, CDC& dc, const CRect& rc) { DrawCell(row, col, dc, rc); });
  SetEmptyText(u"There are no items to show in this view.");
}

void CExtListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  HookHeader();
}

// The block starts with two ints, the record count and a zero, and the records follow. A row whose
// item data is 0 gives nullptr, so callers test the result or check CellCount first.
ListCellData* CExtListCtrl::Cells(int nItem) const {
  auto* block = reinterpret_cast<int*>(GetItemData(nItem));
  return block ? reinterpret_cast<ListCellData*>(block + 2) : nullptr;
}

// The number of columns when the row was inserted, which can differ from GetColumnCount now. It is
// 0 without a block, so an index check against it also keeps callers off a null Cells result.
int CExtListCtrl::CellCount(int nItem) const {
  auto* block = reinterpret_cast<int*>(GetItemData(nItem));
  return block ? block[0] : 0;
}

void CExtListCtrl::FreeRecords(int nItem) {
  auto* block = reinterpret_cast<int*>(GetItemData(nItem));
  if (!block) return;
  ::operator delete(block);
  // Zeroing the item data turns a repeated call for the row into a no-op, so DeleteAllItems,
  // OnDestroy and the destructor can follow one another without a double release.
  CListCtrl::SetItemData(nItem, 0);
}

int CExtListCtrl::InsertItem(int nItem, const char16_t* text) {
  if (nItem < 0) return -1;
  HookHeader();
  int row = CListCtrl::InsertItem(nItem, text);
  if (row < 0) return row;
  // One record per column that exists now; the count stands in front of them.
  int n = GetColumnCount();
  void* mem = ::operator new(2 * sizeof(int) + sizeof(ListCellData) * static_cast<size_t>(std::max(n, 0)));
  auto* block = static_cast<int*>(mem);
  block[0] = n;
  block[1] = 0;
  auto* cells = reinterpret_cast<ListCellData*>(block + 2);
  for (int i = 0; i < n; ++i) cells[i] = ListCellData{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW), -1};
  if (n > 0) {
    cells[0].clrText = m_clrText;
    cells[0].clrBack = m_clrBack;
  }
  CListCtrl::SetItemData(row, reinterpret_cast<DWORD_PTR>(block));
  return row;
}

BOOL CExtListCtrl::SetItemText(int nItem, int nSubItem, const char16_t* text) {
  if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0 || nSubItem >= GetColumnCount()) return FALSE;
  BOOL r = CListCtrl::SetItemText(nItem, nSubItem, text);
  RedrawCell(nItem, nSubItem);
  return r;
}

BOOL CExtListCtrl::DeleteItem(int nItem) {
  if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
  // The block must go first: once the row is deleted, its item data and with it the address are
  // lost.
  FreeRecords(nItem);
  return CListCtrl::DeleteItem(nItem);
}

BOOL CExtListCtrl::DeleteAllItems() {
  for (int i = 0; i < GetItemCount(); ++i) FreeRecords(i);
  return CListCtrl::DeleteAllItems();
}

BOOL CExtListCtrl::SetCheckbox(int nItem, int nSubItem, int nCheck) {
  if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0 || nSubItem >= GetColumnCount()) return FALSE;
  ListCellData* cells = Cells(nItem);
  if (!cells || nSubItem >= CellCount(nItem)) return FALSE;
  cells[nSubItem].nCheck = nCheck;
  RedrawCell(nItem, nSubItem);
  return TRUE;
}

int CExtListCtrl::GetCheckbox(int nItem, int nSubItem) const {
  if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0 || nSubItem >= CellCount(nItem)) return -1;
  return Cells(nItem)[nSubItem].nCheck;
}

BOOL CExtListCtrl::SetCurSel(int nItem) {
  return SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CExtListCtrl::GetCurSel() const { return GetNextItem(-1, LVNI_SELECTED); }

BOOL CExtListCtrl::GetCellRect(int nItem, int nSubItem, int nArea, CRect& rect) const {
  if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0 || nSubItem >= GetColumnCount()) return FALSE;
  return GetSubItemRect(nItem, nSubItem, nArea, rect);
}

void CExtListCtrl::RedrawCell(int nItem, int nSubItem) {
  CRect rc;
  if (!GetCellRect(nItem, nSubItem, LVIR_BOUNDS, rc)) return;
  InvalidateRect(&rc);
  UpdateWindow();
}

// Changes the passed colours just for a selected row, so the caller must fill them in beforehand.
// With full-row select, a focused list highlights the cell whatever its column. Without it the
// first column alone changes: highlighted with focus, or on the face colour without focus if
// LVS_SHOWSELALWAYS is set.
void CExtListCtrl::GetCellColors(int nItem, int nSubItem, COLORREF& clrText, COLORREF& clrBack) const {
  if (!(GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED)) return;
  bool focused = GetFocus() == this;
  if (GetExtendedStyle() & LVS_EX_FULLROWSELECT) {
    if (focused) {
      clrText = m_clrSelText;
      clrBack = m_clrSelBack;
    }
  } else if (nSubItem == 0) {
    if (focused) {
      clrText = m_clrSelText;
      clrBack = m_clrSelBack;
    } else if (GetStyle() & LVS_SHOWSELALWAYS) {
      clrText = m_clrText;
      clrBack = m_clrFace;
    }
  }
}

void CExtListCtrl::DrawCell(int nItem, int nSubItem, CDC& dc, const CRect& rc) {
  ListCellData* cells = Cells(nItem);
  bool has = cells && nSubItem < CellCount(nItem);
  COLORREF text = has ? cells[nSubItem].clrText : m_clrText;
  COLORREF back = has ? cells[nSubItem].clrBack : m_clrBack;
  CString s = GetItemText(nItem, nSubItem);
  if (has && cells[nSubItem].nCheck != -1) {
    GetCellColors(nItem, nSubItem, text, back);
    DrawCheckCell(dc, rc, s, cells[nSubItem].nCheck, text, back);
    return;
  }
  // A text cell of a selected row gets the highlight colours even without focus, and GetCellColors
  // may then replace them. A check-box cell skips this step and keeps its record's colours unless
  // GetCellColors changes them.
  if (GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED) {
    text = m_clrSelText;
    back = m_clrSelBack;
  }
  GetCellColors(nItem, nSubItem, text, back);
  DrawCellText(dc, rc, s, GetColumnFormat(nSubItem), text, back);
}

void CExtListCtrl::DrawCheckCell(CDC& dc, const CRect& c, const CString& text, int nCheck, COLORREF clrText,
                                 COLORREF clrBack) {
  dc.FillSolidRect(&c, clrBack);
  // The box is a square one pixel smaller than the cell's height, 9 pixels in. For a cell from
  // (0,0) to (100,20) side is 19 and the box spans 9 to 28; without text it is centred at 40 to
  // 59.
  CRect b(c.left + 9, c.top, 0, c.bottom - 1);
  int side = b.bottom - b.top;
  b.right = b.left + side;
  if (text.IsEmpty()) {
    b.left = c.left + c.Width() / 2 - side / 2 - 1;
    b.right = b.left + side;
  }
  dc.FillSolidRect(&b, m_clrBack);
  b.left += 1;
  // A sunken edge: dark outside top-left, light outside bottom-right.
  dc.Draw3dRect(&b, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  CRect inner(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
  dc.Draw3dRect(&inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  if (nCheck == 1) {
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    int l = b.left, t = b.top;
    // LineTo leaves out its end point, so each stroke is 3 pixels high. These four run down-left
    // from x = l + 9 to l + 6, and the next three go up-left from l + 5 to l + 3, which makes the
    // tick.
    for (int k = 0; k <= 3; ++k) {
      dc.MoveTo(l + 9 - k, t + 3 + k);
      dc.LineTo(l + 9 - k, t + 6 + k);
    }
    for (int k = 0; k <= 2; ++k) {
      dc.MoveTo(l + 5 - k, t + 7 - k);
      dc.LineTo(l + 5 - k, t + 10 - k);
    }
    dc.SelectObject(old);
  }
  if (!text.IsEmpty()) {
    CRect tr(b.right + 4, c.top, c.right, c.bottom);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    dc.DrawText(text, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
}

void CExtListCtrl::DrawCellText(CDC& dc, const CRect& rc, const CString& text, int nFormat, COLORREF clrText,
                                COLORREF clrBack) {
  dc.FillSolidRect(&rc, clrBack);
  if (text.IsEmpty()) return;
  UINT align = (nFormat & 3) == HDF_CENTER ? DT_CENTER : (nFormat & 3) == HDF_RIGHT ? DT_RIGHT : DT_LEFT;
  CRect r = rc;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(clrText);
  dc.DrawText(text, &r, align | DT_VCENTER | DT_SINGLELINE);
}

void CExtListCtrl::OnLButtonDown(UINT nFlags, CPoint pt) {
  HookHeader();
  int row = -1;
  for (int i = 0; i < GetItemCount() && row < 0; ++i) {
    CRect rc;
    if (GetItemRect(i, &rc, LVIR_BOUNDS) && rc.PtInRect(pt)) row = i;
  }
  if (row < 0) {
    Default();
    return;
  }
  ListCellData* cells = Cells(row);
  if (!cells) return;   // a row without records ignores the click
  int col = -1;
  for (int c = 0; c < GetColumnCount() && col < 0; ++c) {
    CRect rc;
    if (GetCellRect(row, c, LVIR_BOUNDS, rc) && rc.PtInRect(pt)) col = c;
  }
  if (col >= 0 && col < CellCount(row) && cells[col].nCheck >= 0) {
    // The new state is stored and drawn before the parent hears of it, so a handler that calls
    // GetCheckbox gets the new value. A state above 1 also turns to 0. The cells pointer is not
    // used after SendMessage, as a handler may delete the row.
    cells[col].nCheck = cells[col].nCheck == 0 ? 1 : 0;
    RedrawCell(row, col);
    CWnd* target = GetParent();
    if (target) target->SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, static_cast<WPARAM>(row), col);
  }
  Default();
}

void CExtListCtrl::OnDestroy() {
  for (int i = 0; i < GetItemCount(); ++i) FreeRecords(i);
  Default();
}
