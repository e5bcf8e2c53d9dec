/*
 * Puts a QTreeWidget into the placeholder of a dialog control and turns its signals into WM_NOTIFY
 * messages to the dialog. Until Attach succeeds, InsertItem gives null and SelectItem FALSE.
 * m_hSelected follows the widget's current item through the signal handler, so a selection by the
 * user and one by SelectItem take the same path.
 */
#include "platform/ui/TreeCtrl.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QTreeWidget>

#include "platform/ui/QtBridge.h"

BOOL CTreeCtrl::Attach(CWnd* pDialog, int nID) {
  QWidget* place = AfxControlPlaceholder(pDialog, nID);
  if (!place) return FALSE;
  m_pTree = new QTreeWidget(place);
  m_pTree->setHeaderHidden(true);
  m_pTree->setColumnCount(1);
  m_pTree->setObjectName(QStringLiteral("tree%1").arg(nID));
  place->layout()->addWidget(m_pTree);
  m_pDialog = pDialog;
  m_nID = nID;
  // The handlers capture this but end only with the tree widget, so this object has to live as
  // long as the widget can emit.
  QObject::connect(m_pTree, &QTreeWidget::currentItemChanged, m_pTree,
                   [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
                     if (now == m_hSelected) return;
                     // Stored before the notification, so that GetSelectedItem already gives the
                     // new item inside the dialog's handler.
                     HTREEITEM old = m_hSelected;
                     m_hSelected = now;
                     Notify(TVN_SELCHANGED, old, now);
                   });
  QObject::connect(m_pTree, &QTreeWidget::itemDoubleClicked, m_pTree,
                   [this](QTreeWidgetItem*, int) { Notify(NM_DBLCLK, m_hSelected, m_hSelected); });
  return TRUE;
}

void CTreeCtrl::Notify(UINT code, HTREEITEM oldItem, HTREEITEM newItem) {
  if (!m_pDialog) return;
  // Lives only for the duration of SendMessage; the dialog must copy what it wants to keep.
  NMTREEVIEW nm{};
  nm.hdr.hwndFrom = reinterpret_cast<HWND>(m_pTree);
  nm.hdr.idFrom = static_cast<UINT_PTR>(m_nID);
  nm.hdr.code = code;
  nm.itemOld = oldItem;
  nm.itemNew = newItem;
  m_pDialog->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_nID), reinterpret_cast<LPARAM>(&nm));
}

HTREEITEM CTreeCtrl::InsertItem(const CString& text, DWORD_PTR data, HTREEITEM hParent) {
  if (!m_pTree) return nullptr;
  auto* item = hParent ? new QTreeWidgetItem(hParent) : new QTreeWidgetItem(m_pTree);
  item->setText(0, ToQ(text));
  item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  if (hParent) hParent->setExpanded(true);
  return item;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
  if (!m_pTree) return FALSE;
  if (hItem) m_pTree->setCurrentItem(hItem);
  else m_pTree->setCurrentItem(nullptr);
  return TRUE;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const { return m_hSelected; }
// A top-level item has a null parent, which equals TVI_ROOT.
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return hItem ? hItem->parent() : nullptr; }
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  return hItem ? static_cast<DWORD_PTR>(hItem->data(0, Qt::UserRole).toULongLong()) : 0;
}
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const { return hItem ? FromQ(hItem->text(0)) : CString(); }
