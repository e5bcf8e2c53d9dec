// CExtListCtrl: a report list that draws its cells itself, keeps a record
// per cell (colours, check box) and tells its parent when a click toggles a
// check-box cell (WM_XLISTCTRL_CHECKBOX_CLICKED, wParam row, lParam column).
// Its header (CXHeaderCtrl) shows blue, centred captions.
#pragma once

#include "platform/ui/Afx.h"
#include "platform/ui/ListCtrl.h"

extern UINT WM_XLISTCTRL_CHECKBOX_CLICKED;

struct ListCellData {
  COLORREF clrText;
  COLORREF clrBack;
  int nCheck;   // -1 no check box, 0 clear, 1 ticked
};

class CXHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(CXHeaderCtrl)

 public:
  CXHeaderCtrl();
  BOOL m_bOffscreen = TRUE;
  int m_nItemMargin = 6;
  COLORREF m_clrLight, m_clrDark, m_clrFace, m_clrText;
};

class CExtListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CExtListCtrl)

 public:
  CExtListCtrl();
  ~CExtListCtrl() override;

  int InsertItem(int nItem, const char16_t* text);
  BOOL SetItemText(int nItem, int nSubItem, const char16_t* text);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL SetCheckbox(int nItem, int nSubItem, int nCheck);
  int GetCheckbox(int nItem, int nSubItem) const;   // -1 when the cell has none
  BOOL SetCurSel(int nItem);
  int GetCurSel() const;
  virtual CString GetCellTipText(int nItem, int nSubItem) { return CString(); }

  BOOL GetCellRect(int nItem, int nSubItem, int nArea, CRect& rect) const;
  void RedrawCell(int nItem, int nSubItem);
  void GetCellColors(int nItem, int nSubItem, COLORREF& clrText, COLORREF& clrBack) const;
  // Takes over the header and the painting of the cells (once).
  void HookHeader();

  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnDestroy() override;
  void PreSubclassWindow() override;

  CXHeaderCtrl m_header;
  BOOL m_bHeaderHooked = FALSE;
  COLORREF m_clrFace, m_clrSelBack, m_clrSelText, m_clrBack, m_clrText;

 protected:
  ListCellData* Cells(int nItem) const;
  int CellCount(int nItem) const;
  void DrawCell(int nItem, int nSubItem, CDC& dc, const CRect& rc);
  void DrawCheckCell(CDC& dc, const CRect& rc, const CString& text, int nCheck, COLORREF clrText, COLORREF clrBack);
  void DrawCellText(CDC& dc, const CRect& rc, const CString& text, int nFormat, COLORREF clrText, COLORREF clrBack);
  void FreeRecords(int nItem);
};
