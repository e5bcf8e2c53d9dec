/*
 * Puts the list and header control classes on top of a QTreeWidget whose top-level items are the
 * rows. Methods that work on the widget first find it by a checked cast and, where there is none
 * of the right kind, do nothing or return FALSE, 0, -1, null or an empty text. The header class
 * reads and changes captions and alignments through the tree that is the header's parent, so both
 * classes share the tree's header item. Cells are drawn by Qt until a cell painter is set; from
 * then on a delegate hands each cell to that callback.
 */
#include "platform/ui/ListCtrl.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyleOptionHeader>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/QtBridge.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace {
// One role serves two uses that do not meet: on a row's column 0 it holds the item data, on the
// header item the image and bitmap bits of a column's format.
constexpr int kDataRole = Qt::UserRole + 1;

// The column header of a list; its captions may be centred whatever their
// column's alignment (SetFlatCaptions).
class ListHeader : public QHeaderView {
 public:
  explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
  bool m_bCentred = false;

 protected:
  // The base call fills in the column's own alignment, so the centring has to follow it. Only the
  // drawing option changes: GetItemFormat still reports the alignment stored for the column.
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (m_bCentred) option->textAlignment = Qt::AlignCenter;
  }
};

class ListWidget : public QTreeWidget {
 public:
  // The style bits are read once, here. The header is replaced before anything is set on it, as
  // the settings would be lost with the old one.
  ListWidget(QWidget* parent, DWORD style) : QTreeWidget(parent) {
    setProperty("fenraClass", QStringLiteral("SYSLISTVIEW32"));
    // The header's columns are not dragged into another order.
    setHeader(new ListHeader(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view measures one row and takes its height for all, so a delegate must not give rows
    // different heights.
    setUniformRowHeights(true);
    // A new tree widget has one column; starting from none lets the first InsertColumn become
    // column 0.
    setColumnCount(0);
    setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A stretched last column would not keep the width given to SetColumnWidth.
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (!(style & WS_BORDER)) setFrameShape(QFrame::NoFrame);
  }
  // Called with row, column, device context and cell rectangle; while it is empty, Qt draws the
  // cells.
  std::function<void(int, int, CDC&, const CRect&)> m_painter;
  QString m_strEmpty;   // what an empty list says

 protected:
  void paintEvent(QPaintEvent* e) override {
    QTreeWidget::paintEvent(e);
    // An empty list may say so, 10 pixels below its header.
    if (topLevelItemCount() || m_strEmpty.isEmpty()) return;
    QPainter p(viewport());
    // Only the top edge moves: a viewport 200 high leaves 190 for the text, which wraps within the
    // full width.
    QRect r = viewport()->rect().adjusted(0, 10, 0, 0);
    p.fillRect(r, palette().base());
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_strEmpty);
  }
};

// Passes the drawing of each cell to the list's callback. The list is the delegate's parent and
// deletes it, so the plain pointer back to the list holds for as long as the delegate is used.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(ListWidget* list) : QStyledItemDelegate(list), m_list(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    if (!m_list->m_painter) return QStyledItemDelegate::paint(p, opt, index);
    // The view uses the same painter for the cells that follow, so what the callback changes on it
    // must be undone.
    p->save();
    CDC dc;
    dc.AttachPainter(p);
    // The cells are drawn in the list's own font, as its texts are measured.
    if (m_font.IsNull() || m_fontOf != m_list->font()) {
      // Remembering the font it was made from means that the CFont is built again only when the
      // list's font changes, not for each cell.
      m_fontOf = m_list->font();
      m_font.CreateFromQFont(m_fontOf);
    }
    dc.SelectObject(&m_font);
    CRect rc = FromQRect(opt.rect);
    // The selected and focused state in opt is not passed on: a callback that shows it has to ask
    // the list.
    m_list->m_painter(index.row(), index.column(), dc, rc);
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    // A row is as tall as a line of the list's font, with room for a check box.
    QSize s = QStyledItemDelegate::sizeHint(opt, index);
    // With a line height of 15 a row is at least 19 high; a taller height from the base class
    // stays.
    s.setHeight(std::max(s.height(), m_list->fontMetrics().height() + 4));
    return s;
  }
  ListWidget* m_list;
  mutable QFont m_fontOf;
  mutable CFont m_font;
};

// ListWidget has no meta-object of its own, so qobject_cast could not tell it from another
// QTreeWidget; dynamic_cast can.
ListWidget* ListOf(const CWnd* w) { return w ? dynamic_cast<ListWidget*>(w->GetWidget()) : nullptr; }
QHeaderView* HeaderOf(const CWnd* w) { return w ? qobject_cast<QHeaderView*>(w->GetWidget()) : nullptr; }
}  // namespace

QWidget* AfxMakeListView(QWidget* parent, DWORD style) { return new ListWidget(parent, style); }
bool AfxIsListView(QWidget* w) { return dynamic_cast<ListWidget*>(w) != nullptr; }

// --- CHeaderCtrl --------------------------------------------------------------------

int CHeaderCtrl::GetItemCount() const {
  QHeaderView* h = HeaderOf(this);
  return h ? h->count() : 0;
}

// The position is relative to the viewport, so it shifts as the list scrolls sideways and may be
// negative. Right is exclusive: a section at 100 that is 80 wide gives 100 to 180.
BOOL CHeaderCtrl::GetItemRect(int i, RECT* rc) const {
  QHeaderView* h = HeaderOf(this);
  if (!h || i < 0 || i >= h->count()) return FALSE;
  int x = h->sectionViewportPosition(i);
  *rc = RECT{x, 0, x + h->sectionSize(i), h->height()};
  return TRUE;
}

// Puts the format together from the alignment in the header item and the bits SetItemFormat stored
// there. Left alignment adds no flag.
int CHeaderCtrl::GetItemFormat(int i) const {
  QHeaderView* h = HeaderOf(this);
  auto* tree = h ? qobject_cast<QTreeWidget*>(h->parentWidget()) : nullptr;
  if (!tree || !tree->headerItem() || i < 0 || i >= h->count()) return 0;
  int a = tree->headerItem()->textAlignment(i);
  int fmt = HDF_STRING;
  if (a & Qt::AlignHCenter) fmt |= HDF_CENTER;
  else if (a & Qt::AlignRight) fmt |= HDF_RIGHT;
  return fmt | tree->headerItem()->data(i, kDataRole).toInt();
}

void CHeaderCtrl::SetItemFormat(int i, int fmt) {
  QHeaderView* h = HeaderOf(this);
  auto* tree = h ? qobject_cast<QTreeWidget*>(h->parentWidget()) : nullptr;
  if (!tree || i < 0 || i >= h->count()) return;
  // The low two bits hold the alignment; whatever is neither centre nor right becomes left.
  int align = (fmt & 3) == HDF_CENTER ? Qt::AlignHCenter : (fmt & 3) == HDF_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  tree->headerItem()->setTextAlignment(i, align | Qt::AlignVCenter);
  // Only these two bits are kept beside the alignment: HDF_CENTER | HDF_IMAGE reads back as
  // HDF_STRING | HDF_CENTER | HDF_IMAGE, other bits are dropped.
  tree->headerItem()->setData(i, kDataRole, fmt & (HDF_IMAGE | HDF_BITMAP));
}

CString CHeaderCtrl::GetItemText(int i) const {
  QHeaderView* h = HeaderOf(this);
  auto* tree = h ? qobject_cast<QTreeWidget*>(h->parentWidget()) : nullptr;
  return tree && i >= 0 && i < h->count() ? FromQ(tree->headerItem()->text(i)) : CString();
}

void CHeaderCtrl::SetFlatCaptions(COLORREF clrText) {
  auto* h = dynamic_cast<ListHeader*>(GetWidget());
  if (!h) return;
  // The default alignment alone would not do: InsertColumn gives each column an alignment of its
  // own, which goes before the default.
  h->m_bCentred = true;
  h->setDefaultAlignment(Qt::AlignCenter);
  h->setStyleSheet(QStringLiteral("QHeaderView::section { color: rgb(%1,%2,%3); background: palette(button); border: none;"
                                  " border-right: 1px solid palette(mid); padding: 0 6px; }")
                       .arg(GetRValue(clrText))
                       .arg(GetGValue(clrText))
                       .arg(GetBValue(clrText)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pList) {
  CImageList* old = m_pImages;
  m_pImages = pList;
  return old;
}

// --- CListCtrl ----------------------------------------------------------------------

QWidget* CListCtrl::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  return new ListWidget(parent, static_cast<DWORD>(cs.style));
}

int CListCtrl::GetColumnCount() const {
  ListWidget* l = ListOf(this);
  return l ? l->columnCount() : 0;
}

int CListCtrl::InsertColumn(int nCol, const char16_t* heading, int nFormat, int nWidth) {
  ListWidget* l = ListOf(this);
  if (!l || nCol < 0) return -1;
  int n = l->columnCount();
  // A position past the end appends: with 3 columns, 10 becomes 3, and 3 is returned.
  nCol = std::min(nCol, n);
  QStringList labels;
  // setHeaderLabels writes the captions from column 0 on, so the present ones are collected first
  // and the new one put among them.
  for (int i = 0; i < n; ++i) labels << l->headerItem()->text(i);
  labels.insert(nCol, ToQ(heading));
  l->setColumnCount(n + 1);
  l->setHeaderLabels(labels);
  int align = (nFormat & 3) == LVCFMT_CENTER ? Qt::AlignHCenter : (nFormat & 3) == LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  l->headerItem()->setTextAlignment(nCol, align | Qt::AlignVCenter);
  // A negative width leaves the column at the header's default width.
  if (nWidth >= 0) l->setColumnWidth(nCol, nWidth);
  return nCol;
}

int CListCtrl::GetColumnWidth(int nCol) const {
  ListWidget* l = ListOf(this);
  return l ? l->columnWidth(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  ListWidget* l = ListOf(this);
  if (!l || nCol < 0 || nCol >= l->columnCount()) return FALSE;
  l->setColumnWidth(nCol, cx);
  return TRUE;
}

int CListCtrl::GetColumnFormat(int nCol) const {
  CHeaderCtrl* h = GetHeaderCtrl();
  return h ? h->GetItemFormat(nCol) : 0;
}

int CListCtrl::InsertItem(int nItem, const char16_t* text) {
  ListWidget* l = ListOf(this);
  if (!l || nItem < 0) return -1;
  // Any large index appends; the caller gets the index really used. The tree owns the item once it
  // is inserted.
  nItem = std::min(nItem, l->topLevelItemCount());
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQ(text));
  l->insertTopLevelItem(nItem, item);
  return nItem;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const char16_t* text) {
  ListWidget* l = ListOf(this);
  QTreeWidgetItem* item = l ? l->topLevelItem(nItem) : nullptr;
  // The row needs no check, as topLevelItem gives null outside the range. The column does: setText
  // would store a text for a column the list does not have.
  if (!item || nSubItem < 0 || nSubItem >= l->columnCount()) return FALSE;
  item->setText(nSubItem, ToQ(text));
  return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  ListWidget* l = ListOf(this);
  QTreeWidgetItem* item = l ? l->topLevelItem(nItem) : nullptr;
  return item ? FromQ(item->text(nSubItem)) : CString();
}

BOOL CListCtrl::DeleteItem(int nItem) {
  ListWidget* l = ListOf(this);
  if (!l || nItem < 0 || nItem >= l->topLevelItemCount()) return FALSE;
  // Taking the item out hands its ownership over, so it is deleted here; the rows after it move up
  // by one.
  delete l->takeTopLevelItem(nItem);
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  ListWidget* l = ListOf(this);
  if (!l) return FALSE;
  // The header item stays, and with it the columns and their captions.
  l->clear();
  return TRUE;
}

int CListCtrl::GetItemCount() const {
  ListWidget* l = ListOf(this);
  return l ? l->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR data) {
  ListWidget* l = ListOf(this);
  QTreeWidgetItem* item = l ? l->topLevelItem(nItem) : nullptr;
  if (!item) return FALSE;
  item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  ListWidget* l = ListOf(this);
  QTreeWidgetItem* item = l ? l->topLevelItem(nItem) : nullptr;
  // A row without data gives 0 just as a missing row does, so 0 does not tell them apart.
  return item ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toULongLong()) : 0;
}

UINT CListCtrl::GetItemState(int nItem, UINT mask) const {
  ListWidget* l = ListOf(this);
  QTreeWidgetItem* item = l ? l->topLevelItem(nItem) : nullptr;
  if (!item) return 0;
  UINT s = 0;
  if (item->isSelected()) s |= LVIS_SELECTED;
  if (l->currentItem() == item) s |= LVIS_FOCUSED;
  return s & mask;
}

BOOL CListCtrl::SetItemState(int nItem, UINT state, UINT mask) {
  ListWidget* l = ListOf(this);
  QTreeWidgetItem* item = l ? l->topLevelItem(nItem) : nullptr;
  if (!item) return FALSE;
  // The selection command is given explicitly because a plain setCurrentItem would also change the
  // selection; NoUpdate moves the focus alone. Focus is only given here: a mask with LVIS_FOCUSED
  // but no such state leaves it where it is.
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
    l->setCurrentItem(item, 0, (mask & LVIS_SELECTED) && (state & LVIS_SELECTED) ? QItemSelectionModel::Select | QItemSelectionModel::Rows
                                                                               : QItemSelectionModel::NoUpdate);
  if (mask & LVIS_SELECTED) item->setSelected(state & LVIS_SELECTED);
  return TRUE;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  ListWidget* l = ListOf(this);
  if (!l) return -1;
  // The search begins after nItem, so -1 starts at the first row and passing each result back in
  // walks through all matches.
  for (int i = nItem + 1; i < l->topLevelItemCount(); ++i) {
    // LVNI_ALL is 0 and cannot be tested as a bit, hence the comparison.
    if (nFlags == LVNI_ALL) return i;
    if ((nFlags & LVNI_SELECTED) && l->topLevelItem(i)->isSelected()) return i;
    if ((nFlags & LVNI_FOCUSED) && l->currentItem() == l->topLevelItem(i)) return i;
  }
  return -1;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  DWORD old = m_dwExStyle;
  m_dwExStyle = dwNewStyle;
  if (ListWidget* l = ListOf(this)) l->setMouseTracking(true);
  return old;
}

void CListCtrl::SetEmptyText(const char16_t* text) {
  if (ListWidget* l = ListOf(this)) {
    l->m_strEmpty = ToQ(text);
    l->viewport()->update();
  }
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  ListWidget* l = ListOf(this);
  return l ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(l->header()))) : nullptr;
}

BOOL CListCtrl::GetItemRect(int nItem, RECT* rc, UINT) const {
  ListWidget* l = ListOf(this);
  QTreeWidgetItem* item = l ? l->topLevelItem(nItem) : nullptr;
  if (!item) return FALSE;
  QRect r = l->visualItemRect(item);
  r.setLeft(0);
  // QRect's right edge is inclusive: columns 300 wide in total end at 299. The row thus spans all
  // columns.
  r.setRight(std::max(r.right(), l->header()->length() - 1));
  *rc = FromQRect(r);
  return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int nItem, int nSubItem, int, CRect& rc) const {
  ListWidget* l = ListOf(this);
  QTreeWidgetItem* item = l ? l->topLevelItem(nItem) : nullptr;
  if (!item || nSubItem < 0 || nSubItem >= l->columnCount()) return FALSE;
  rc = FromQRect(l->visualRect(l->indexFromItem(item, nSubItem)));
  return TRUE;
}

void CListCtrl::SetRedraw(BOOL bRedraw) {
  if (ListWidget* l = ListOf(this)) {
    // This is a switch, not a count: one TRUE ends any number of FALSE calls.
    l->setUpdatesEnabled(bRedraw);
    if (bRedraw) l->viewport()->update();
  }
}

void CListCtrl::SetCellPainter(std::function<void(int, int, CDC&, const CRect&)> fn) {
  ListWidget* l = ListOf(this);
  if (!l) return;
  l->m_painter = std::move(fn);
  // The delegate is installed once; it looks up the callback for each cell, so a later call only
  // swaps the function, and an empty one gives the drawing back to Qt.
  if (!dynamic_cast<CellDelegate*>(l->itemDelegate())) l->setItemDelegate(new CellDelegate(l));
  l->viewport()->update();
}
