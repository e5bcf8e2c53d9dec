// The tree view ("SysTreeView32") as a dialog uses it: a template control
// whose place a QTreeWidget takes (Attach), items with text and item data,
// the selection, and two notifications to the dialog: TVN_SELCHANGED and
// NM_DBLCLK (WM_NOTIFY with the control's id), as the familiar control sends.
#pragma once

#include "platform/ui/Wnd.h"

class QTreeWidget;
class QTreeWidgetItem;

using HTREEITEM = QTreeWidgetItem*;
#define TVI_ROOT (static_cast<HTREEITEM>(nullptr))
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402), NM_DBLCLK = static_cast<UINT>(-3);

struct NMTREEVIEW {
  NMHDR hdr;
  HTREEITEM itemOld;
  HTREEITEM itemNew;
};

class CTreeCtrl {
 public:
  // Puts the tree into the place of control nID of the dialog.
  BOOL Attach(CWnd* pDialog, int nID);
  BOOL IsAttached() const { return m_pTree != nullptr; }
  // Appends an item under hParent (TVI_ROOT: at the top level), expanded.
  HTREEITEM InsertItem(const CString& text, DWORD_PTR data, HTREEITEM hParent = TVI_ROOT);
  // Selects an item (NULL: none); the dialog gets TVN_SELCHANGED when it changed.
  BOOL SelectItem(HTREEITEM hItem);
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  CString GetItemText(HTREEITEM hItem) const;
  QTreeWidget* GetTree() const { return m_pTree; }

 private:
  QTreeWidget* m_pTree = nullptr;
  CWnd* m_pDialog = nullptr;
  int m_nID = 0;
  HTREEITEM m_hSelected = nullptr;
  void Notify(UINT code, HTREEITEM oldItem, HTREEITEM newItem);
};
