// The list view in report style ("SysListView32"): rows of cells under a
// column header, mapped onto a QTreeWidget without branches. A control that
// draws its cells itself installs a cell painter (the custom-draw stage of
// each cell) that gets a CDC over the painter and the cell's rectangle.
#pragma once

#include <functional>

#include "platform/ui/Dialog.h"

constexpr DWORD LVS_REPORT = 0x1, LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_CHECKBOXES = 0x4, LVS_EX_TRACKSELECT = 0x8,
                LVS_EX_FULLROWSELECT = 0x20;
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2;
constexpr UINT LVNI_ALL = 0, LVNI_FOCUSED = 1, LVNI_SELECTED = 2;
constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2, LVCFMT_IMAGE = 0x800;
constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2;
constexpr int HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_IMAGE = 0x800, HDF_BITMAP = 0x2000,
              HDF_STRING = 0x4000;

class CDC;
class CImageList;

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  int GetItemCount() const;
  BOOL GetItemRect(int nIndex, RECT* rc) const;
  int GetItemFormat(int nIndex) const;
  void SetItemFormat(int nIndex, int fmt);
  CString GetItemText(int nIndex) const;
  CImageList* SetImageList(CImageList* pList);
  CImageList* GetImageList() const { return m_pImages; }
  // Flat sections (no raised edges, a line between them) whose captions are
  // drawn in clrText and centred whatever their column's alignment, which
  // still aligns the column's cells.
  void SetFlatCaptions(COLORREF clrText);

 protected:
  CImageList* m_pImages = nullptr;
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  int InsertColumn(int nCol, const char16_t* heading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);
  int InsertItem(int nItem, const char16_t* text);
  BOOL SetItemText(int nItem, int nSubItem, const char16_t* text);
  CString GetItemText(int nItem, int nSubItem) const;
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL SetItemData(int nItem, DWORD_PTR data);
  DWORD_PTR GetItemData(int nItem) const;
  UINT GetItemState(int nItem, UINT mask) const;
  BOOL SetItemState(int nItem, UINT state, UINT mask);
  int GetNextItem(int nItem, int nFlags) const;
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  DWORD GetExtendedStyle() const { return m_dwExStyle; }
  CHeaderCtrl* GetHeaderCtrl() const;
  BOOL GetItemRect(int nItem, RECT* rc, UINT nCode) const;
  BOOL GetSubItemRect(int nItem, int nSubItem, int nArea, CRect& rc) const;
  int GetColumnCount() const;
  int GetColumnFormat(int nCol) const;
  void SetRedraw(BOOL bRedraw = TRUE);
  BOOL EnableToolTips(BOOL = TRUE) { return TRUE; }
  // Paints every cell through fn (row, column, dc, cell rectangle in the
  // painter's coordinates); used by controls that draw their cells themselves.
  void SetCellPainter(std::function<void(int, int, CDC&, const CRect&)> fn);
  // The text the list shows below its header while it has no row (none by default).
  void SetEmptyText(const char16_t* text);
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;

 protected:
  DWORD m_dwExStyle = 0;
};

// The widget of a list view of a dialog template, and whether a widget is one.
QWidget* AfxMakeListView(QWidget* parent, DWORD style);
bool AfxIsListView(QWidget* w);
