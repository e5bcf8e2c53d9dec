/*
 * Carries command states to dialog buttons, cuts image lists from bitmaps and builds a tab control
 * from a framed pane holding a QTabBar. CreateWidget makes the pane and stores its bar in m_pBar;
 * item, selection and image calls work on that bar, and fail or return an empty result while it is
 * null. m_imageOf runs parallel to the tabs, one image index each, so that icons can be set again
 * when the image list changes. m_bSetting marks changes made by code, which must not reach the
 * parent as a user's selection.
 */
#include "platform/ui/CommonControls.h"

#include <QtCore/QPointer>
#include <QtGui/QBitmap>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QTabBar>

#include "platform/ui/QtBridge.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {
// Passes a handler's verdict on to a real widget. The widget must be set before DoUpdate, since
// Enable uses it unchecked.
class CControlCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    // The cast makes every nonzero BOOL compare as true; a widget already in the wanted state is
    // left alone.
    if (widget->isEnabled() != static_cast<bool>(on)) widget->setEnabled(on);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    if (auto* b = qobject_cast<QAbstractButton*>(widget); b && b->isCheckable()) b->setChecked(check != 0);
  }
  QWidget* widget = nullptr;
};
}  // namespace

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  QWidget* container = GetChildContainer();
  if (!container || !pTarget) return;
  for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    bool ok = false;
    int id = w->property("fenraCtrlId").toInt(&ok);
    // A child without the property leaves ok false, so only direct child buttons with a usable id
    // are updated.
    if (!ok || id <= 0 || id == 0xFFFF || !qobject_cast<QAbstractButton*>(w)) continue;
    CControlCmdUI ui;
    ui.m_nID = static_cast<UINT>(id);
    ui.widget = w;
    ui.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

BOOL CImageList::Create(UINT nBitmapID, int cx, int, COLORREF crMask) {
  m_images.clear();
  // Add steps by m_cx, so it must stay positive or its loop would not end.
  m_cx = cx > 0 ? cx : 16;
  m_bCreated = TRUE;
  CBitmap bmp;
  // A failed load still returns TRUE; the image count tells whether anything was cut.
  if (bmp.LoadBitmap(nBitmapID)) Add(&bmp, crMask);
  return TRUE;
}

BOOL CImageList::Create(int cx, int, UINT, int, int) {
  m_images.clear();
  m_cx = cx > 0 ? cx : 16;
  m_bCreated = TRUE;
  return TRUE;
}

int CImageList::Add(CBitmap* pbm, COLORREF crMask) {
  if (!pbm || !pbm->GetImage()) return -1;
  const QImage& img = *pbm->GetImage();
  int first = static_cast<int>(m_images.size());
  // Only whole images are cut: a bitmap 50 wide with m_cx 16 gives those at 0, 16 and 32, and the
  // last 2 columns are dropped.
  for (int x = 0; x + m_cx <= img.width(); x += m_cx) {
    QPixmap pm = QPixmap::fromImage(img.copy(x, 0, m_cx, img.height()));
    pm.setMask(pm.createMaskFromColor(ToQColor(crMask), Qt::MaskInColor));
    // Held by pointer, so a pixmap handed out by GetPixmap stays put while the list grows, until
    // Create clears it.
    m_images.push_back(std::make_unique<QPixmap>(pm));
  }
  return first;
}

int CImageList::GetImageCount() const { return static_cast<int>(m_images.size()); }

// Null for any index out of range, including the -1 that stands for a tab without an image.
const QPixmap* CImageList::GetPixmap(int n) const {
  return n >= 0 && n < GetImageCount() ? m_images[static_cast<size_t>(n)].get() : nullptr;
}

// --- tab control ---------------------------------------------------------------------

namespace {
// A tab pads its image and label by 6 pixels at either side, as the common
// control does, where the toolkit's tabs take twice that: a row of tabs sized
// for the common control fits.
class TabPadding : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 2 * 6;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QStyle* TabPaddingStyle() {
  // One for every tab control, gone with the application.
  static QPointer<QStyle> style;
  // A widget does not own the style set on it, so the application is made its parent; the QPointer
  // turns null when that goes.
  if (!style) {
    style = new TabPadding;
    style->setParent(QApplication::instance());
  }
  return style;
}

// The control is a framed pane with the row of tabs along its top or bottom edge.
class TabPane : public QFrame {
 public:
  TabPane(QWidget* parent, bool bottom) : QFrame(parent), m_bottom(bottom) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    tabs = new QTabBar(this);
    tabs->setStyle(TabPaddingStyle());
  }
  // Keeps the bar within the pane: at the bottom of a pane 200 high, a bar of 24 goes to y 176.
  void PlaceTabs() {
    int h = std::min(tabs->sizeHint().height(), height());
    tabs->setGeometry(0, m_bottom ? height() - h : 0, width(), h);
  }
  QTabBar* tabs;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QFrame::resizeEvent(e);
    PlaceTabs();
  }

 private:
  bool m_bottom;
};
}  // namespace

QWidget* CTabCtrl::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  auto* pane = new TabPane(parent, cs.style & TCS_BOTTOM);
  QTabBar* tabs = pane->tabs;
  m_pBar = tabs;
  tabs->setShape((cs.style & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
  tabs->setDrawBase(true);
  tabs->setExpanding(false);
  tabs->setUsesScrollButtons(true);
  QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this](int) {
    // The bar also signals changes made by code, such as the first tab inserted becoming current;
    // m_bSetting holds those back.
    if (m_bSetting || !m_hWnd) return;
    CWnd* parent = GetParent();
    if (!parent) return;
    // Lives on the stack, so the parent may use it only while handling the message.
    NMHDR nm{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), TCN_SELCHANGE};
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
  });
  return pane;
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CTabCtrl::InsertItem(int nItem, const TCITEM* pItem) {
  QTabBar* tabs = m_pBar;
  if (!tabs || !pItem) return -1;
  // An index past the end appends, a negative one inserts at the front.
  nItem = std::clamp(nItem, 0, tabs->count());
  m_bSetting = TRUE;
  int at = tabs->insertTab(nItem, (pItem->mask & TCIF_TEXT) ? ToQ(pItem->pszText) : QString());
  m_bSetting = FALSE;
  int image = (pItem->mask & TCIF_IMAGE) ? pItem->iImage : -1;
  // Kept even with no image list attached, so that a later SetImageList can find it.
  m_imageOf.insert(m_imageOf.begin() + at, image);
  // A new tab can change the bar's size hint without any resize of the pane, so the bar is placed
  // again here.
  static_cast<TabPane*>(GetWidget())->PlaceTabs();
  if (m_pImages && m_pImages->GetPixmap(image)) tabs->setTabIcon(at, QIcon(*m_pImages->GetPixmap(image)));
  return at;
}

int CTabCtrl::GetItemCount() const {
  QTabBar* tabs = m_pBar;
  return tabs ? tabs->count() : 0;
}

int CTabCtrl::GetCurSel() const {
  QTabBar* tabs = m_pBar;
  return tabs ? tabs->currentIndex() : -1;
}

// Returns the tab selected before, or -1 with nothing changed for a bad index. The parent is not
// notified.
int CTabCtrl::SetCurSel(int nItem) {
  QTabBar* tabs = m_pBar;
  if (!tabs || nItem < 0 || nItem >= tabs->count()) return -1;
  int old = tabs->currentIndex();
  m_bSetting = TRUE;
  tabs->setCurrentIndex(nItem);
  m_bSetting = FALSE;
  return old;
}

CString CTabCtrl::GetItemText(int nItem) const {
  QTabBar* tabs = m_pBar;
  return tabs ? FromQ(tabs->tabText(nItem)) : CString();
}

// The bar gives rectangles in its own coordinates; adding its position makes them the pane's, so a
// tab at y 0 in a bar at y 176 is reported at 176. On failure rc is left untouched.
BOOL CTabCtrl::GetItemRect(int nItem, RECT* rc) const {
  QTabBar* tabs = m_pBar;
  if (!tabs || nItem < 0 || nItem >= tabs->count()) return FALSE;
  *rc = FromQRect(tabs->tabRect(nItem).translated(tabs->pos()));
  return TRUE;
}

// The list is kept by pointer and not owned: it must outlive its use here, as InsertItem reads it
// later. Null removes the icons from the tabs.
CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
  CImageList* old = m_pImages;
  m_pImages = pImageList;
  if (QTabBar* tabs = m_pBar) {
    for (int i = 0; i < tabs->count() && i < static_cast<int>(m_imageOf.size()); ++i) {
      const QPixmap* pm = m_pImages ? m_pImages->GetPixmap(m_imageOf[static_cast<size_t>(i)]) : nullptr;
      tabs->setTabIcon(i, pm ? QIcon(*pm) : QIcon());
    }
  }
  return old;
}
