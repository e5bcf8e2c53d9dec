/*
 * Puts frame windows, tool bars, status bars and multiple document windows on Qt widgets, behind a
 * message and command interface in the Windows style. A button click is posted to the frame as a
 * command, and OnCmdMsg offers it to the active document window, its view, the frame and, from a
 * frame without a parent frame, the application. At idle the frame runs the same route the other
 * way, asking handlers how each bar's buttons and panes should look. The main frame tracks the
 * document windows and the active one itself; Qt's own idea of the active subwindow is followed or
 * overruled to match, with m_bTakingOutChild muting it while a window is taken out. Menus are
 * filled late and again whenever the menu revision differs from the one last shown.
 */
#include "platform/ui/Frame.h"

#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <set>

#include "platform/ui/CommandPictures.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {
// A command's string holds the status bar message, then a newline, then the button tip: "Opens a
// file\nOpen" gives "Opens a file" here. Without a newline the whole string is the message.
CString FirstLine(const CString& s) {
  int nl = s.Find(u'\n');
  return nl >= 0 ? s.Left(nl) : s;
}
// Everything after the first newline, later newlines included. A string without one gives an empty
// tip, not the message again.
CString SecondLine(const CString& s) {
  int nl = s.Find(u'\n');
  return nl >= 0 ? s.Mid(nl + 1) : CString();
}

// A tool button whose arrow part sends TBN_DROPDOWN to the frame instead of opening a menu.
class CDropToolButton : public QToolButton {
 public:
  // The id is kept because the notification must name the command, and the bar because it is the
  // sender.
  CDropToolButton(QWidget* parent, CToolBar* bar, UINT id) : QToolButton(parent), m_bar(bar), m_id(id) {
    setPopupMode(QToolButton::MenuButtonPopup);
    setMenu(new QMenu(this));   // an empty placeholder: it makes the style draw the arrow
  }

 protected:
  // A left press on the arrow is used up here: the base class does not see it, so neither the
  // pressed message nor the clicked command follows. Any other press takes the normal button path.
  void mousePressEvent(QMouseEvent* e) override {
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this);
    if (e->button() == Qt::LeftButton && arrow.contains(e->position().toPoint())) {
      // The structure lives on the stack, which works because it is sent and not posted; a handler
      // must not keep the pointer.
      NMTOOLBAR nm{};
      nm.hdr.hwndFrom = m_bar->m_hWnd;
      nm.hdr.idFrom = static_cast<UINT_PTR>(m_bar->GetDlgCtrlID());
      nm.hdr.code = TBN_DROPDOWN;
      nm.iItem = static_cast<int>(m_id);
      // QRect::right() and bottom() name the last pixel inside, while a RECT ends one past it. A
      // button at x 10 of width 24 has right() 33, so rcButton.right is 34. The coordinates are
      // those of the button's parent widget.
      QRect g = geometry();
      nm.rcButton = RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
      if (CWnd* owner = m_bar->GetParentFrame() ? static_cast<CWnd*>(m_bar->GetParentFrame()) : m_bar->GetParent())
        owner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
      e->accept();
      return;
    }
    QToolButton::mousePressEvent(e);
  }

 private:
  CToolBar* m_bar;
  UINT m_id;
};

// Asks the tool bar for a button's tip each time Qt is about to show it.
class CToolTipAsker : public QObject {
 public:
  // The button is the parent, so the filter goes when its button does. The index is fixed here, so
  // it has to match the button's place in the bar for as long as the button lives.
  CToolTipAsker(QObject* parent, const CToolBar* bar, int index) : QObject(parent), m_bar(bar), m_index(index) {}
  // The tip is set before the button handles the event, so what Qt then shows is the text just
  // fetched. An empty tip hides one still on screen and uses up the event, so no empty box
  // appears.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return false;
    auto* w = qobject_cast<QWidget*>(o);
    CString tip = m_bar->GetButtonToolTip(m_index);
    if (w) w->setToolTip(ToQ(tip));
    if (tip.IsEmpty()) {
      QToolTip::hideText();
      e->ignore();
      return true;
    }
    return false;   // the button shows its (new) tip
  }

 private:
  const CToolBar* m_bar;
  int m_index;
};

// Carries an update handler's answers over to the Qt button. The widget must be set before
// DoUpdate for them to show.
class CBarCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    if (widget) widget->setEnabled(on);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    if (auto* b = qobject_cast<QToolButton*>(widget)) {
      // Qt ignores setChecked(true) on a button that is not checkable, so this comes first. A
      // button becomes checkable at its first nonzero check and stays so; SetCheck(0) on a plain
      // command button leaves it plain.
      b->setCheckable(check != 0 || b->isCheckable());
      b->setChecked(check != 0);
    }
  }
  QWidget* widget = nullptr;
};
}  // namespace

// --- tool bar ---------------------------------------------------------------------

QWidget* CToolBar::CreateWidget(QWidget* parent, const CREATESTRUCT&) {
  auto* tb = new QToolBar(parent);
  tb->setMovable(false);
  tb->setFloatable(false);
  tb->setIconSize(QSize(kCommandPictureSize, kCommandPictureSize));
  tb->setObjectName("ToolBar");
  return tb;
}

// Bits 8 to 11 of the style are cleared before it is stored: 0x50002800 becomes 0x50002000. Of the
// caller's style only WS_VISIBLE reaches the window; the rest is kept in m_dwBarStyle.
BOOL CToolBar::CreateEx(CWnd* pParent, DWORD, DWORD dwStyle, const RECT&, UINT nID) {
  m_dwBarStyle = dwStyle & 0xFFFFF0FF;
  return CWnd::CreateEx(0, nullptr, nullptr, WS_CHILD | (dwStyle & WS_VISIBLE), RECT{0, 0, 0, 0}, pParent, nID);
}

// An unknown id returns before anything is touched, so the bar keeps its present buttons.
BOOL CToolBar::LoadToolBar(UINT nID) {
  const CToolBarTemplate* t = AfxGetResources().FindToolBar(nID);
  if (!t) return FALSE;
  m_buttons.clear();
  for (UINT id : t->buttons) m_buttons.push_back(Button{id, id == ID_SEPARATOR ? TBSTYLE_SEP : TBSTYLE_BUTTON, nullptr});
  Rebuild();
  return TRUE;
}

// Makes widgets for the whole of m_buttons. Separators keep a null widget, which the update loop
// and SetButtonStyle test for. Without a Qt tool bar nothing happens, and the buttons stay without
// widgets.
void CToolBar::Rebuild() {
  auto* tb = qobject_cast<QToolBar*>(GetWidget());
  if (!tb) return;
  tb->clear();
  for (Button& b : m_buttons) {
    if (b.id == ID_SEPARATOR) {
      tb->addSeparator();
      b.widget = nullptr;
      continue;
    }
    b.widget = MakeButton(b);
    tb->addWidget(b.widget);
  }
}

// Must be given an element of m_buttons itself, not a copy: the tip filter's index is worked out
// from the element's address. The drop-down arrow is decided here from the style, so a later
// change of that bit needs a new button.
QWidget* CToolBar::MakeButton(const Button& b) {
  auto* tb = qobject_cast<QToolBar*>(GetWidget());
  CString str = AfxLoadString(b.id);
  CString tip = SecondLine(str);
  QToolButton* btn = (b.style & TBSTYLE_DROPDOWN) ? new CDropToolButton(tb, this, b.id) : new QToolButton(tb);
  btn->setAutoRaise(true);
  btn->setIcon(GetCommandPicture(b.id));
  btn->setToolTip(ToQ(tip));
  btn->setProperty("fenraCtrlId", static_cast<int>(b.id));
  btn->installEventFilter(new CToolTipAsker(btn, this, static_cast<int>(&b - m_buttons.data())));
  UINT id = b.id;
  // The command is posted, not sent, so the click is finished before a handler runs that may
  // replace this very button. The owner is looked up at each click, and the button as context ends
  // the connection with it.
  QObject::connect(btn, &QToolButton::clicked, btn, [this, id] {
    CWnd* owner = GetParentFrame() ? static_cast<CWnd*>(GetParentFrame()) : GetParent();
    if (owner) owner->PostMessage(WM_COMMAND, id, 0);
  });
  // While the button is held down the status bar explains the command; the release below puts the
  // idle message back, whether or not the release counted as a click.
  QObject::connect(btn, &QToolButton::pressed, btn, [this, id, str] {
    if (CFrameWnd* f = GetParentFrame()) f->SetMessageText(FirstLine(str));
  });
  QObject::connect(btn, &QToolButton::released, btn, [this] {
    if (CFrameWnd* f = GetParentFrame()) f->SetMessageText(AFX_IDS_IDLEMESSAGE);
  });
  return btn;
}

// A bad index answers ID_SEPARATOR, so GetButtonToolTip needs no range check of its own.
UINT CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : ID_SEPARATOR;
}

// The first match wins, so asking for ID_SEPARATOR finds the first separator. -1 means the command
// is not on the bar.
int CToolBar::CommandToIndex(UINT nID) const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].id == nID) return static_cast<int>(i);
  return -1;
}

UINT CToolBar::GetButtonStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  Button& b = m_buttons[static_cast<size_t>(index)];
  // The exclusive or leaves the bits that differ, so this is true only when the drop-down bit is
  // switched on or off, not when it is set in both styles.
  const bool bDropDownChanged = ((b.style ^ style) & TBSTYLE_DROPDOWN) != 0;
  b.style = style;
  // Only a button that gains or loses its drop-down arrow is made anew, in
  // its place: the others keep their widgets.
  auto* tb = qobject_cast<QToolBar*>(GetWidget());
  if (!bDropDownChanged || !tb || !b.widget) return;
  // A QToolBar holds its widgets through actions, so the button's place is found by looking for
  // the action that shows it.
  QAction* old = nullptr;
  for (QAction* a : tb->actions())
    if (tb->widgetForAction(a) == b.widget) old = a;
  if (!old) return Rebuild();
  // MakeButton reads b.style, which is why the new style was stored above.
  QWidget* btn = MakeButton(b);
  // The new button goes in before the old one while that is still there to mark the place. Removed
  // first, the position would be lost.
  tb->insertWidget(old, btn);
  tb->removeAction(old);
  delete old;   // with the button it showed
  b.widget = btn;
}

QWidget* CToolBar::GetButtonWidget(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].widget : nullptr;
}

// Asks the owner through its message map first, so that a handler can give a tip that depends on
// the program's state, and falls back on the second line of the command's string. Separators and
// bad indexes have no tip.
CString CToolBar::GetButtonToolTip(int index) const {
  UINT id = GetItemID(index);
  if (id == ID_SEPARATOR) return CString();
  TOOLTIPTEXT ttt{};
  ttt.hdr.hwndFrom = m_hWnd;
  ttt.hdr.idFrom = id;
  ttt.hdr.code = TTN_NEEDTEXTW;
  CWnd* owner = GetParentFrame() ? static_cast<CWnd*>(GetParentFrame()) : GetParent();
  LRESULT result = 0;
  // A handler may fill szText or point lpszText at its own text. The structure starts zeroed, so a
  // null lpszText means the buffer was used.
  if (owner && owner->OnWndMsg(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&ttt), &result)) {
    // A handler that fills the buffer to its end leaves no room for a terminator; this guarantees
    // one.
    ttt.szText[std::size(ttt.szText) - 1] = 0;
    return CString(ttt.lpszText ? ttt.lpszText : ttt.szText);
  }
  return SecondLine(AfxLoadString(id));
}

// Right and bottom lie one past the widget, as a RECT has them. A separator or a bad index gives
// an empty rectangle.
void CToolBar::GetItemRect(int index, RECT* rc) const {
  QWidget* w = GetButtonWidget(index);
  *rc = w ? RECT{w->x(), w->y(), w->x() + w->width(), w->y() + w->height()} : RECT{0, 0, 0, 0};
}

// Each button asks pTarget's handlers about its command. With bDisableIfNoHndler set, a command
// nothing handles is greyed.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    const Button& b = m_buttons[i];
    if (b.id == ID_SEPARATOR || !b.widget) continue;
    CBarCmdUI ui;
    ui.m_nID = b.id;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.widget = b.widget;
    // A command that no update handler answers is not pressed either: a
    // button a closed window's handler had checked does not stay down.
    if (!ui.DoUpdate(pTarget, bDisableIfNoHndler)) ui.SetCheck(0);
  }
}

// --- status bar -------------------------------------------------------------------

QWidget* CStatusBar::CreateWidget(QWidget* parent, const CREATESTRUCT&) {
  auto* sb = new QStatusBar(parent);
  sb->setSizeGripEnabled(true);
  return sb;
}

// The style is split as in CToolBar::CreateEx: bits 8 to 11 dropped, the rest stored, and only
// WS_VISIBLE passed on.
BOOL CStatusBar::Create(CWnd* pParent, DWORD dwStyle, UINT nID) {
  m_dwBarStyle = dwStyle & 0xFFFFF0FF;
  return CWnd::CreateEx(0, nullptr, nullptr, WS_CHILD | (dwStyle & WS_VISIBLE), RECT{0, 0, 0, 0}, pParent, nID);
}

// Replaces all panes. The old ones are kept aside until the end so that a pane whose id comes back
// can hand over its state, but their labels are deleted at once and must not be used below.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  auto* sb = qobject_cast<QStatusBar*>(GetWidget());
  if (!sb || !ids) return FALSE;
  std::vector<Pane> old = std::move(m_panes);
  m_panes.clear();
  for (Pane& p : old) {
    sb->removeWidget(p.label);
    delete p.label;
  }
  // Pane 0 is the message line, without a border and stretching; the others are framed and of
  // fixed width.
  for (int i = 0; i < count; ++i) {
    Pane p{ids[i], i == 0 ? SBPS_NOBORDERS | SBPS_STRETCH : SBPS_NORMAL, 0, CString(), new QLabel(sb)};
    p.label->setProperty("fenraCtrlId", static_cast<int>(ids[i]));
    if (ids[i] != ID_SEPARATOR) {
      p.text = AfxLoadString(ids[i]);
      // The pane is made as wide as its resource string, so that string should be the widest text
      // the pane is to show. A separator pane has no string and starts at width 0.
      QFontMetrics fm(p.label->font());
      p.width = fm.horizontalAdvance(ToQ(p.text));
    }
    // Separators are left out because several panes can share that id, and one would take over
    // another's text.
    for (const Pane& o : old)   // a pane that stays keeps its text
      if (o.id == p.id && o.id != ID_SEPARATOR) { p.text = o.text; p.style = o.style; p.width = o.width; }
    // Qt lines up ordinary widgets from the left and permanent ones at the right, so the message
    // takes the space the indicators leave.
    if (i == 0) sb->addWidget(p.label, 1);
    else sb->addPermanentWidget(p.label);
    m_panes.push_back(p);
    ApplyPane(m_panes.back());
  }
  return TRUE;
}

// Brings the label in line with the pane's fields. Whoever changes a field calls this afterwards;
// the label is never read back.
void CStatusBar::ApplyPane(Pane& p) {
  if (!p.label) return;
  // A disabled pane shows nothing but keeps its text, so enabling it brings the text back without
  // a new SetPaneText.
  p.label->setText((p.style & SBPS_DISABLED) ? QString() : ToQ(p.text));
  p.label->setFrameStyle((p.style & SBPS_NOBORDERS) ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
  if (!(p.style & SBPS_STRETCH)) {
    // Has to follow setFrameStyle, since the frame's width depends on the style. With a 1 pixel
    // frame the margin is 2 + 8 = 10, so a text 30 wide gets a label 40 wide.
    int margin = 2 * p.label->frameWidth() + 8;
    p.label->setFixedWidth(p.width + margin);
  }
  p.label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
}

int CStatusBar::CommandToIndex(UINT nID) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == nID) return static_cast<int>(i);
  return -1;
}

// A bad index gives 0 here, where the tool bar gives ID_SEPARATOR.
UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

// cxWidth is the width of the contents; ApplyPane adds the margin. The pane's text stays as it
// was.
void CStatusBar::SetPaneInfo(int index, UINT nID, UINT nStyle, int cxWidth) {
  if (index < 0 || index >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(index)];
  p.id = nID;
  p.style = nStyle;
  p.width = cxWidth;
  p.label->setProperty("fenraCtrlId", static_cast<int>(nID));
  ApplyPane(p);
}

// A bad index sets all three results to 0, so the caller never reads them unset.
void CStatusBar::GetPaneInfo(int index, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (index < 0 || index >= GetCount()) { nID = 0; nStyle = 0; cxWidth = 0; return; }
  const Pane& p = m_panes[static_cast<size_t>(index)];
  nID = p.id;
  nStyle = p.style;
  cxWidth = p.width;
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT nStyle) {
  if (index < 0 || index >= GetCount()) return;
  m_panes[static_cast<size_t>(index)].style = nStyle;
  ApplyPane(m_panes[static_cast<size_t>(index)]);
}

// A null text empties the pane. For a disabled pane the text is stored and appears once the pane
// is enabled.
BOOL CStatusBar::SetPaneText(int index, const char16_t* text, BOOL) {
  if (index < 0 || index >= GetCount()) return FALSE;
  Pane& p = m_panes[static_cast<size_t>(index)];
  p.text = text ? CString(text) : CString();
  ApplyPane(p);
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : CString();
}

void CStatusBar::GetItemRect(int index, RECT* rc) const {
  QWidget* w = GetPaneWidget(index);
  *rc = w ? RECT{w->x(), w->y(), w->x() + w->width(), w->y() + w->height()} : RECT{0, 0, 0, 0};
}

QWidget* CStatusBar::GetPaneWidget(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].label : nullptr;
}

namespace {
// Turns an update handler's answers into pane styles and texts; for a pane, disabled means blank.
// The bar and m_nIndex must be set before DoUpdate.
class CPaneCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    // Only the disabled bit changes, so borders and stretch survive. The comparison below spares
    // the label a rewrite at each idle pass when nothing has changed.
    UINT want = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
    if (want != style) bar->SetPaneStyle(static_cast<int>(m_nIndex), want);
  }
  void SetText(const char16_t* text) override { bar->SetPaneText(static_cast<int>(m_nIndex), text); }
  CStatusBar* bar = nullptr;
};
}  // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  // Starts at 1 because pane 0 belongs to SetMessageText. DoUpdate gets FALSE whatever the caller
  // asked, so a pane without a handler keeps its text and is not blanked.
  for (size_t i = 1; i < m_panes.size(); ++i) {
    if (m_panes[i].id == ID_SEPARATOR) continue;
    CPaneCmdUI ui;
    ui.bar = this;
    ui.m_nID = m_panes[i].id;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.DoUpdate(pTarget, FALSE);
  }
}

// --- frame ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
  ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
  ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
END_MESSAGE_MAP()

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised frame has no useful size to lay bars out in.
  if (nType == SIZE_MINIMIZED) return;
  for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
    if (!GetDockedBars(id).empty()) {
      // One layout serves all four sides, so the first side that holds a docked bar settles it.
      DelayRecalcLayout();
      return;
    }
}

// The command id doubles as the id of the bar it shows or hides. The top-level frame is asked, so
// the command also works when it reaches a document window's frame.
void CFrameWnd::OnBarCheck(UINT nID) {
  CFrameWnd* frame = GetTopLevelFrame();
  if (CControlBar* bar = frame ? frame->GetControlBar(nID) : nullptr) frame->ShowControlBar(bar, !bar->IsBarVisible(), FALSE);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CFrameWnd* frame = GetTopLevelFrame();
  CControlBar* bar = frame ? frame->GetControlBar(pCmdUI->m_nID) : nullptr;
  pCmdUI->Enable(bar != nullptr);
  pCmdUI->SetCheck(bar && bar->IsBarVisible());
}

CFrameWnd::CFrameWnd() = default;
// Covers a frame deleted without passing through PostNcDestroy, so that the application is not
// left with a pointer to it.
CFrameWnd::~CFrameWnd() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

QWidget* CFrameWnd::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  auto* mw = new QMainWindow(parent);
  // A QMainWindow makes itself a window of its own even when given a parent; the plain widget flag
  // keeps it inside.
  if (parent) mw->setWindowFlags(Qt::Widget);
  return mw;
}

QMainWindow* CFrameWnd::GetMainWindow() const { return qobject_cast<QMainWindow*>(GetContainerWidget()); }
QWidget* CFrameWnd::GetContainerWidget() const { return GetWidget(); }

// Puts a new child in its Qt place by the kind of its widget. A widget that is neither kind of bar
// becomes the centre only under the id AFX_IDW_PANE_FIRST; others are left where they were made.
void CFrameWnd::AdoptChild(CWnd* pChild) {
  QMainWindow* mw = GetMainWindow();
  if (!mw || !pChild->GetWidget()) return;
  if (auto* tb = qobject_cast<QToolBar*>(pChild->GetWidget())) {
    mw->addToolBar(Qt::TopToolBarArea, tb);
  } else if (auto* sb = qobject_cast<QStatusBar*>(pChild->GetWidget())) {
    mw->setStatusBar(sb);
  } else if (static_cast<UINT>(pChild->GetDlgCtrlID()) == AFX_IDW_PANE_FIRST) {
    mw->setCentralWidget(pChild->GetWidget());
  }
}

// Title, menu and accelerators are loaded before the window exists; the menu is attached after
// CreateEx because the menu bar needs the widget. Only a frame without a parent gets a menu bar
// and sets the program icon.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_strTitle = FirstLine(AfxLoadString(nIDResource));
  if (AfxGetResources().FindMenu(nIDResource)) m_menuDefault.LoadMenu(nIDResource);
  LoadAccelTable(nIDResource);
  if (!CreateEx(0, nullptr, m_strTitle, dwDefaultStyle, RECT{0, 0, 0, 0}, pParentWnd, 0, pContext)) return FALSE;
  if (!pParentWnd && m_menuDefault.IsCreated()) SetMenu(&m_menuDefault);
  // The main frame's ICON resource is the program's icon: every window of the
  // program (the document windows too) shows it.
  if (const CString icon = AfxGetResources().IconFile(nIDResource); !pParentWnd && !icon.IsEmpty())
    QApplication::setWindowIcon(EmbeddedPicture(ToQ(icon)));
  OnUpdateFrameTitle(TRUE);
  return TRUE;
}

// The creation context arrives as lpCreateParams, passed on from LoadFrame. Returning -1 makes the
// creation of the window fail.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
  return OnCreateClient(lpcs, ctx) ? 0 : -1;
}

// No view class is no error: a frame that only holds document windows has no view of its own.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext && pContext->m_pNewViewClass) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* obj = pContext->m_pNewViewClass->CreateObject();
  // A class that makes something other than a window is of no use here, and the object is still
  // owned by this function, so it is deleted.
  auto* view = dynamic_cast<CWnd*>(obj);
  if (!view) {
    delete obj;
    return nullptr;
  }
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, nID, pContext)) {
    return nullptr;  // the view deleted itself in PostNcDestroy
  }
  return view;
}

// The new view is stored before the notifications, so a handler that asks for the active view gets
// the new one. The old view is told first, and only if it still exists. Setting the same view
// again does nothing.
void CFrameWnd::SetActiveView(CView* pView, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (old == pView) return;
  m_pViewActive = pView;
  if (bNotify) {
    if (old && IsLiveWnd(old)) old->OnActivateView(FALSE, pView, old);
    if (pView) pView->OnActivateView(TRUE, pView, old);
  }
}

// Goes through GetActiveFrame, so a frame with document windows answers with the active one's
// document.
CDocument* CFrameWnd::GetActiveDocument() {
  CView* v = GetActiveFrame() ? GetActiveFrame()->GetActiveView() : nullptr;
  return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (!m_hWnd) return;
  // -1 means no wish of the caller's: the frame's own style decides between maximised and normal.
  if (nCmdShow == -1) nCmdShow = (m_dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW;
  ShowWindow(nCmdShow);
}

// The views are initialised before the frame is shown, so the first picture already has their
// contents. A document can have views in other frames too; those are passed over.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* first = nullptr;
  for (CView* v : AfxGetDocumentViews(pDoc)) {
    if (v->GetParentFrame() != this) continue;
    if (!first) first = v;
    v->SendMessage(WM_INITIALUPDATE, 0, 0);
  }
  // A view that made itself active while being initialised keeps that place.
  if (first && !GetActiveView()) SetActiveView(first);
  if (bMakeVisible) {
    ActivateFrame();
    if (first) first->SetFocus();
  }
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!m_hWnd) return;
  CString title = m_strTitle;
  CDocument* doc = GetActiveDocument();
  // The document comes first here, as in "notes.txt - Editor"; CMDIFrameWnd::OnUpdateFrameTitle
  // puts the program first.
  if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && doc) title = doc->GetTitle() + u" - " + m_strTitle;
  GetWidget()->setWindowTitle(ToQ(title));
}

// Only the pointer is kept, and it is used again at idle, so the menu must outlive its time as the
// shown one.
void CFrameWnd::SetMenu(CMenu* pMenu) {
  m_pMenuShown = pMenu;
  DrawMenuBar();
}

// Before the frame is first shown the menu bar is only marked as pending, so several SetMenu calls
// during start-up cost one filling, done in OnBeforeShow. A frame that has been shown and then
// hidden is filled at once, as Qt has set the explicit show or hide mark by then. A frame inside
// another has no menu bar.
void CFrameWnd::DrawMenuBar() {
  QMainWindow* mw = GetMainWindow();
  if (!mw || GetParentFrame()) return;
  if (!mw->isVisible() && !mw->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
    m_bMenuBarPending = true;
    m_nMenuRevisionShown = 0;   // none shown
    return;
  }
  FillMenuBar();
}

void CFrameWnd::FillMenuBar() {
  m_bMenuBarPending = false;
  QMenuBar* bar = GetMainWindow()->menuBar();
  int first = 0;
  // The system menu popup at position 0 stays in the CMenu but is not put in the Qt menu bar, so
  // filling starts at 1.
  if (dynamic_cast<CMDIFrameWnd*>(this) && HasMdiSystemMenu(m_pMenuShown)) first = 1;
  if (m_pMenuShown) m_pMenuShown->FillMenuBar(bar, this, first);
  else bar->clear();
  // Remembered so that OnUpdateCmdUIs can tell when some menu has changed since.
  m_nMenuRevisionShown = CMenu::Revision();
}

void CFrameWnd::OnBeforeShow() {
  if (m_bMenuBarPending && GetMainWindow()) FillMenuBar();
}

// A missing table leaves the one loaded before in use.
BOOL CFrameWnd::LoadAccelTable(UINT nID) {
  if (!AfxGetResources().FindAccelerators(nID)) return FALSE;
  m_nIDAccel = nID;
  return TRUE;
}

// Compares the key with each entry and sends the command of the first that fits. TRUE means the
// key is used up and must not reach the focused window.
BOOL CFrameWnd::TranslateAccelerator(MSG* pMsg) {
  const std::vector<ACCEL>* table = m_nIDAccel ? AfxGetResources().FindAccelerators(m_nIDAccel) : nullptr;
  if (!table || !pMsg) return FALSE;
  bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
  for (const ACCEL& a : *table) {
    bool match = false;
    if (a.fVirt & FVIRTKEY) {
      // All three modifiers must agree, the ones not asked for included: Ctrl+Shift+S does not set
      // off an entry for Ctrl+S.
      match = (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == a.key &&
              ctrl == static_cast<bool>(a.fVirt & FCONTROL) && shift == static_cast<bool>(a.fVirt & FSHIFT) &&
              alt == static_cast<bool>(a.fVirt & FALT);
    } else {
      // A character entry names the character typed, so Shift has already had its effect and is
      // not compared.
      match = pMsg->message == WM_CHAR && pMsg->wParam == a.key && !alt;
    }
    if (match) {
      // The 1 in the high word marks the command as coming from an accelerator; a menu gives 0.
      SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // The range runs from WM_KEYDOWN to WM_SYSKEYUP and takes in WM_CHAR, which character entries
  // need.
  if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSKEYUP) return TranslateAccelerator(pMsg);
  return FALSE;
}


// Searches all widgets below the container, hidden ones too, which lets OnBarCheck find a hidden
// bar and show it again.
CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
  QWidget* c = GetContainerWidget();
  if (!c) return nullptr;
  for (QWidget* w : c->findChildren<QWidget*>())
    if (auto* bar = dynamic_cast<CControlBar*>(FromWidget(w)); bar && static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
  return nullptr;
}

// Writes to pane 0, the one the idle update leaves alone. Without a status bar the text is
// dropped.
void CFrameWnd::SetMessageText(const char16_t* text) {
  if (auto* sb = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR))) sb->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT nID) {
  if (nID == 0) nID = AFX_IDS_IDLEMESSAGE;
  SetMessageText(FirstLine(AfxLoadString(nID)));
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // A text in lParam goes before a string id in wParam; if both are 0, the idle message is shown.
  if (lParam) SetMessageText(reinterpret_cast<const char16_t*>(lParam));
  else SetMessageText(static_cast<UINT>(wParam));
  return 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  OnUpdateCmdUIs();
  return 0;
}

void CFrameWnd::OnUpdateCmdUIs() {
  if (!m_hWnd) return;
  // The revision counts changes to menus in general, so a change to another menu also causes a
  // refill, which is harmless but not free.
  if (m_pMenuShown && m_nMenuRevisionShown != CMenu::Revision()) DrawMenuBar();
  UpdateControlBars();
}

void CFrameWnd::UpdateControlBars() {
  QWidget* c = GetContainerWidget();
  if (!c) return;
  // Direct children only: the bars inside document windows are updated by their own frames,
  // against their own handlers.
  for (QWidget* w : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* bar = dynamic_cast<CControlBar*>(FromWidget(w)); bar && bar->IsWindowVisible())
      bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
  }
  for (CControlBar* bar : GetHostedBars())
    if (IsLiveWnd(bar) && bar->IsWindowVisible()) bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
}

// The order decides who wins when several handle a command: the view, then this frame, then the
// application. The view is checked for being alive since it may have been destroyed while still
// recorded as active.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  CView* v = GetActiveView();
  if (v && IsLiveWnd(v) && v->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  // A frame inside another leaves the application to the outer frame, which would otherwise ask it
  // twice.
  if (!GetParentFrame()) {
    CWinApp* app = AfxGetApp();
    if (app && app->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  }
  return FALSE;
}

namespace {
int CountFramesOf(CDocument* doc) {
  // A set, because a frame with several views of one document, as when split, must count once.
  std::set<CFrameWnd*> frames;
  for (CView* v : AfxGetDocumentViews(doc))
    if (CFrameWnd* f = v->GetParentFrame()) frames.insert(f);
  return static_cast<int>(frames.size());
}
}  // namespace

// The main window asks about all documents and closes them before it goes. Another frame asks only
// if it is the last to show its document, and then closes the document instead of just itself. If
// the user cancels, nothing has been closed.
void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    DestroyWindow();
    return;
  }
  CDocument* doc = GetActiveDocument();
  if (doc && CountFramesOf(doc) <= 1) {
    if (!doc->SaveModified()) return;
    doc->OnCloseDocument();
    return;
  }
  DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    QCoreApplication::quit();
  }
  // The frame owns itself, so it must be made with new, and nothing may touch its members after
  // this.
  delete this;
}

// --- MDI frame --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_UPDATE_COMMAND_UI_RANGE(AFX_IDM_FIRST_MDICHILD, 0xFFFF, &CMDIFrameWnd::OnUpdateWindowEntry)
  ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
  ON_COMMAND_RANGE(SC_SIZE, SC_RESTORE, &CMDIFrameWnd::OnChildSysCommand)
  ON_UPDATE_COMMAND_UI_RANGE(SC_SIZE, SC_RESTORE, &CMDIFrameWnd::OnUpdateChildSysCommand)
END_MESSAGE_MAP()

namespace {
// Nine entries, so that each has a single digit as its access key.
constexpr UINT kMaxWindowEntries = 9;
bool IsWindowArrangeCommand(UINT id) { return id >= 57648 && id <= 57653; }   // New Window .. Split
}  // namespace

// The popup is known by the commands it holds, not by its title, so a translated or renamed menu
// is still found. Only items directly in a top-level popup count.
CMenu* CMDIFrameWnd::GetWindowMenuPopup() const {
  if (!m_pMenuShown) return nullptr;
  for (const CMenu::Item& it : m_pMenuShown->Items()) {
    if (!it.popup) continue;
    for (const CMenu::Item& sub : it.popup->Items())
      if (!sub.popup && IsWindowArrangeCommand(sub.id)) return it.popup.get();
  }
  return nullptr;
}

// Lists the document windows at the end of the window menu. It runs at every idle update, so it
// first builds the texts it wants and changes the menu only if they differ from those there.
void CMDIFrameWnd::RefreshWindowMenu() {
  CMenu* popup = GetWindowMenuPopup();
  if (!popup) return;
  std::vector<CString> wanted;
  for (CMDIChildWnd* c : m_children) {
    if (wanted.size() == kMaxWindowEntries) break;
    CDocument* doc = IsLiveWnd(c) ? c->GetActiveDocument() : nullptr;
    CString title = doc ? doc->GetTitle() : (c->m_hWnd ? FromQ(c->GetWidget()->windowTitle()) : CString());
    // A single & would be taken as an access key mark. The second window, titled "R&D", becomes
    // "&2 R&&D".
    title.Replace(u"&", u"&&");
    wanted.push_back(CString::Formatted(u"&%d %s", static_cast<int>(wanted.size()) + 1, title.GetString()));
  }
  // The entries there now: the items from AFX_IDM_FIRST_MDICHILD at the end.
  const auto& items = popup->Items();
  // Walks back from the end to where the entries begin: with 10 items of which the last 2 are
  // windows, it stops at 8. Popups are not taken for entries, whatever their id.
  int first = static_cast<int>(items.size());
  while (first > 0 && items[static_cast<size_t>(first) - 1].id >= AFX_IDM_FIRST_MDICHILD &&
         !items[static_cast<size_t>(first) - 1].popup)
    --first;
  // Same number and same texts in the same order means nothing to do.
  bool same = items.size() - static_cast<size_t>(first) == wanted.size();
  for (size_t i = 0; same && i < wanted.size(); ++i) same = items[static_cast<size_t>(first) + i].text == wanted[i];
  if (same) return;
  while (popup->GetMenuItemCount() > first) popup->RemoveMenu(static_cast<UINT>(first), MF_BYPOSITION);
  // The separator before the entries goes with them.
  if (first > 0 && (items[static_cast<size_t>(first) - 1].flags & MF_SEPARATOR) && first == popup->GetMenuItemCount())
    popup->RemoveMenu(static_cast<UINT>(first - 1), MF_BYPOSITION);
  // With no windows left, the separator stays out as well.
  if (wanted.empty()) return;
  popup->AppendMenu(MF_SEPARATOR);
  for (size_t i = 0; i < wanted.size(); ++i)
    popup->AppendMenu(MF_STRING, AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i), wanted[i]);
}

void CMDIFrameWnd::OnUpdateWindowEntry(CCmdUI* pCmdUI) {
  // An id below the first would wrap round to a huge index; the message map's range lets none
  // through.
  size_t i = pCmdUI->m_nID - AFX_IDM_FIRST_MDICHILD;
  pCmdUI->Enable(i < m_children.size());
  pCmdUI->SetCheck(i < m_children.size() && m_children[i] == MDIGetActive());
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(static_cast<DWORD>(wParam));
  // Window entries are handled before the normal command route. An index beyond the windows listed
  // falls through to the base class.
  if (id >= AFX_IDM_FIRST_MDICHILD) {
    size_t i = id - AFX_IDM_FIRST_MDICHILD;
    if (i < m_children.size() && i < kMaxWindowEntries) {
      AfxMarkIdleDirty();
      m_children[i]->MDIActivate();
      return TRUE;
    }
  }
  return CFrameWnd::OnCommand(wParam, lParam);
}

QWidget* CMDIFrameWnd::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  auto* mw = new QMainWindow(parent);
  m_pArea = new QMdiArea(mw);
  m_pArea->setViewMode(QMdiArea::SubWindowView);
  m_pArea->setObjectName("MdiArea");
  mw->setCentralWidget(m_pArea);
  // Ctrl+Tab is the frame's (the next document window), not the area's.
  AfxPutAppFilterFirst();
  // Brings a click on a subwindow into the frame's own record. MDIActivate stores the child before
  // it tells Qt, so the signal its own call raises comes back to a child already active and stops
  // there.
  QObject::connect(m_pArea, &QMdiArea::subWindowActivated, mw, [this](QMdiSubWindow* sub) {
    if (!sub || m_bTakingOutChild) return;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(FromWidget(sub))) MDIActivate(child);
  });
  return mw;
}

QWidget* CMDIFrameWnd::GetContainerWidget() const { return GetWidget(); }

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const { return m_children; }

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  // The stored pointer is checked for life before use, so callers get a usable window or null.
  CMDIChildWnd* c = IsLiveWnd(m_pActiveChild) ? m_pActiveChild : nullptr;
  if (pbMaximized) *pbMaximized = c && c->IsMaximized();
  return c;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* c = MDIGetActive();
  return c ? static_cast<CFrameWnd*>(c) : this;
}

// The one place where the active document window changes. A null or a window of another kind
// leaves none active. The views are told, old one first, before Qt, menu, title and idle state are
// brought in line.
void CMDIFrameWnd::MDIActivate(CWnd* pWnd) {
  auto* child = dynamic_cast<CMDIChildWnd*>(pWnd);
  if (child == m_pActiveChild) return;
  CMDIChildWnd* old = m_pActiveChild;
  m_pActiveChild = child;
  CView* oldView = old && IsLiveWnd(old) ? old->GetActiveView() : nullptr;
  CView* newView = child ? child->GetActiveView() : nullptr;
  if (oldView && IsLiveWnd(oldView)) oldView->OnActivateView(FALSE, newView, oldView);
  if (newView) newView->OnActivateView(TRUE, newView, oldView);
  if (child && child->m_hWnd && m_pArea) {
    auto* sub = qobject_cast<QMdiSubWindow*>(child->GetWidget());
    if (sub && m_pArea->activeSubWindow() != sub) m_pArea->setActiveSubWindow(sub);
  }
  UpdateMenuForChild();
  OnActiveViewChanged(newView);
  OnUpdateFrameTitle(TRUE);
  AfxMarkIdleDirty();
}

void CMDIFrameWnd::MDINext() { MDIStep(+1); }
void CMDIFrameWnd::MDIPrev() { MDIStep(-1); }

void CMDIFrameWnd::MDIStep(int nStep) {
  const int n = static_cast<int>(m_children.size());
  if (n < 2) return;
  auto it = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
  int i = it == m_children.end() ? 0 : static_cast<int>(it - m_children.begin());
  // The added n keeps the index positive, since % of a negative number is negative in C++: of
  // three windows, one step back from 0 gives (-1 + 3) % 3 = 2, the last.
  MDIActivate(m_children[static_cast<size_t>(((i + nStep) % n + n) % n)]);
}

namespace {
// The space a document window takes below the one before it when windows
// are cascaded: its title bar.
int CascadeStep(QMdiArea* area) {
  return area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, area) + 4;
}
}  // namespace

CRect CMDIFrameWnd::GetDefaultChildRect(int nIndex) const {
  const QSize area = m_pArea ? m_pArea->viewport()->size() : QSize();
  const int step = m_pArea ? CascadeStep(m_pArea) : 24;
  // Each new window one title bar lower and further right, the places
  // repeating after a third of the area's height; every window the same size.
  const int places = std::max(1, area.height() / (3 * step));
  // For an area of 900 by 600 and a step of 30, places is 600 / 90 = 6: windows 0 to 6 start at 0
  // to 180, and window 7 at 0 again. Each is 720 by 420, so the one at 180 just reaches the area's
  // far corner.
  const int offset = step * (nIndex % (places + 1));
  const int cx = std::max(area.width() - step * places, 200), cy = std::max(area.height() - step * places, 150);
  return CRect(offset, offset, offset + cx, offset + cy);
}

void CMDIFrameWnd::MDICascade() {
  if (!m_pArea || m_children.empty()) return;
  // The active window ends in front.
  std::vector<CMDIChildWnd*> order;
  // MDIPlace raises each window as it is placed, so the order of this list is the stacking order
  // from back to front.
  for (CMDIChildWnd* c : m_children)
    if (c != m_pActiveChild) order.push_back(c);
  if (m_pActiveChild && IsLiveWnd(m_pActiveChild)) order.push_back(m_pActiveChild);
  const QSize area = m_pArea->viewport()->size();
  const int step = CascadeStep(m_pArea);
  const int n = static_cast<int>(order.size());
  // With few windows there are fewer steps, and the windows are larger: three of them need only 2
  // steps. At least one step is kept, so a lone window does not fill the whole area.
  const int places = std::max(1, std::min(n - 1, area.height() / (3 * step)));
  const int cx = std::max(area.width() - step * places, 200), cy = std::max(area.height() - step * places, 150);
  for (int i = 0; i < n; ++i) {
    const int offset = step * (i % (places + 1));
    order[static_cast<size_t>(i)]->MDIPlace(CRect(offset, offset, offset + cx, offset + cy));
  }
  if (m_pActiveChild) m_pActiveChild->MDIActivate();
}

void CMDIFrameWnd::MDITile(BOOL bVertical) {
  if (!m_pArea || m_children.empty()) return;
  // Rows of windows (columns for a vertical tiling), as many as the square
  // root of their number, the last ones taking the space left over.
  const QSize area = m_pArea->viewport()->size();
  const int n = static_cast<int>(m_children.size());
  int lines = 1;
  while ((lines + 1) * (lines + 1) <= n) ++lines;
  if (n <= 3) lines = n;   // up to three windows each get a whole line
  int placed = 0;
  for (int line = 0; line < lines; ++line) {
    // Shares out what is left among the lines left, so the later lines take the extra ones: five
    // windows on two lines give 5 / 2 = 2, then 3 / 1 = 3.
    const int inLine = (n - placed) / (lines - line);
    for (int k = 0; k < inLine; ++k, ++placed) {
      CRect rc;
      if (!bVertical) {   // one above the other
        // Multiplying before dividing makes each line end where the next begins, with no gap from
        // rounding: 500 pixels on three lines give 0 to 166, 166 to 333 and 333 to 500.
        const int top = area.height() * line / lines, bottom = area.height() * (line + 1) / lines;
        rc = CRect(area.width() * k / inLine, top, area.width() * (k + 1) / inLine, bottom);
      } else {            // side by side
        const int left = area.width() * line / lines, right = area.width() * (line + 1) / lines;
        rc = CRect(left, area.height() * k / inLine, right, area.height() * (k + 1) / inLine);
      }
      m_children[static_cast<size_t>(placed)]->MDIPlace(rc);
    }
  }
  if (m_pActiveChild) m_pActiveChild->MDIActivate();
}

void CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  AfxMarkIdleDirty();
  switch (nID) {
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(FALSE); break;
    case ID_WINDOW_TILE_VERT: MDITile(TRUE); break;
    case ID_WINDOW_ARRANGE:
      if (m_pArea) {
        // Minimised windows line up along the bottom of the area.
        const QSize area = m_pArea->viewport()->size();
        // The icons are set side by side in the order of m_children, each starting where the last
        // one ended; other windows are not moved.
        int x = 0;
        for (CMDIChildWnd* c : m_children) {
          auto* sub = qobject_cast<QMdiSubWindow*>(c->GetWidget());
          if (!sub || !sub->isMinimized()) continue;
          sub->move(x, area.height() - sub->height());
          x += sub->width();
        }
      }
      break;
    default: break;
  }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// These commands act on the active document window, not on the main frame.
void CMDIFrameWnd::OnChildSysCommand(UINT nID) {
  CMDIChildWnd* child = MDIGetActive();
  if (!child) return;
  AfxMarkIdleDirty();
  auto* sub = qobject_cast<QMdiSubWindow*>(child->GetWidget());
  switch (nID) {
    case SC_RESTORE: child->MDIRestore(); break;
    case SC_MAXIMIZE: child->MDIMaximize(); break;
    case SC_MINIMIZE: if (sub) sub->showMinimized(); break;
    case SC_NEXTWINDOW: MDINext(); break;
    case SC_PREVWINDOW: MDIPrev(); break;
    // Sent as WM_CLOSE so that it goes through OnClose, with its question about unsaved changes.
    case SC_CLOSE: child->SendMessage(WM_CLOSE); break;
    default: break;
  }
}

void CMDIFrameWnd::OnUpdateChildSysCommand(CCmdUI* pCmdUI) {
  CMDIChildWnd* child = MDIGetActive();
  auto* sub = child ? qobject_cast<QMdiSubWindow*>(child->GetWidget()) : nullptr;
  // Stays FALSE without an active window, and for moving and sizing.
  BOOL enable = FALSE;
  if (sub) switch (pCmdUI->m_nID) {
      case SC_RESTORE: enable = sub->isMaximized() || sub->isMinimized(); break;
      case SC_MAXIMIZE: enable = !sub->isMaximized(); break;
      case SC_MINIMIZE: enable = !sub->isMinimized(); break;
      case SC_NEXTWINDOW:
      case SC_PREVWINDOW: enable = m_children.size() > 1; break;
      case SC_CLOSE: enable = TRUE; break;
      default: break;   // moving and sizing by keys: the mouse does both
    }
  pCmdUI->Enable(enable);
}

namespace {
constexpr UINT kSysMenuFirstCommand = 0xF120;   // "&Restore"

// The maximised document window's system menu, at position 0 of the menu bar.
CMenu MakeSystemMenu() {
  CMenu m;
  m.CreatePopupMenu();
  // Must stay the first item: HasMdiSystemMenu knows this popup by the id at position 0.
  m.AppendMenu(MF_STRING, kSysMenuFirstCommand, u"&Restore");
  m.AppendMenu(MF_STRING, 0xF010, u"&Move");
  m.AppendMenu(MF_STRING, 0xF000, u"&Size");
  m.AppendMenu(MF_STRING, 0xF020, u"Mi&nimize");
  m.AppendMenu(MF_STRING, 0xF030, u"Ma&ximize");
  m.AppendMenu(MF_SEPARATOR);
  m.AppendMenu(MF_STRING, SC_CLOSE, u"&Close\tCtrl+F4");
  m.AppendMenu(MF_SEPARATOR);
  m.AppendMenu(MF_STRING, 0xF040, u"Nex&t\tCtrl+F6");
  return m;
}
}  // namespace

// True only if the first entry is a popup whose first item is the restore command. A null or empty
// menu, or a first entry without a popup, gives false.
BOOL HasMdiSystemMenu(CMenu* pMenu) {
  CMenu* first = pMenu && pMenu->GetMenuItemCount() > 0 ? pMenu->GetSubMenu(0) : nullptr;
  return first && first->GetMenuItemCount() > 0 && first->GetMenuItemID(0) == kSysMenuFirstCommand;
}

// Shows the active document window's shared menu, or the frame's default one. m_pSysMenuHost
// records which menu carries the system popup, so it can be taken out when another menu takes
// over.
void CMDIFrameWnd::UpdateMenuForChild() {
  CMDIChildWnd* child = MDIGetActive();
  CMenu* menu = child && child->GetSharedMenu() ? child->GetSharedMenu() : &m_menuDefault;
  // The default menu never gets the popup, even when a document window is active that has no menu
  // of its own.
  bool wantSys = child && menu != &m_menuDefault;
  // The popup is taken out of the menu that carries it only where it really is
  // at the front: the menu's own first popup (File) is never taken instead.
  if (m_pSysMenuHost && (!wantSys || m_pSysMenuHost != menu)) {
    if (HasMdiSystemMenu(m_pSysMenuHost)) m_pSysMenuHost->RemoveMenu(0, MF_BYPOSITION);
    m_pSysMenuHost = nullptr;
  }
  if (wantSys) {
    // Several windows can share one menu; without this check, each activation would insert another
    // popup.
    if (!HasMdiSystemMenu(menu)) {
      CMenu sys = MakeSystemMenu();
      menu->InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(&sys), u"");
    }
    m_pSysMenuHost = menu;
  }
  m_pMenuShown = menu;
  // Needs m_pMenuShown, set just above, to find the window popup, and comes before SetMenu so that
  // the bar is filled with the current entries.
  RefreshWindowMenu();
  SetMenu(menu);
}

// Creation order, which the window menu, stepping, tiling and default places all go by.
void CMDIFrameWnd::OnChildCreated(CMDIChildWnd* pChild) { m_children.push_back(pChild); }

// The child leaves the list first, so it cannot be picked as its own successor. The most recently
// created of the rest comes forward. If another window was active, it stays so.
void CMDIFrameWnd::OnChildDestroyed(CMDIChildWnd* pChild) {
  m_children.erase(std::remove(m_children.begin(), m_children.end(), pChild), m_children.end());
  if (m_pActiveChild == pChild) {
    // Cleared before MDIActivate, so the view that is going away gets no deactivation call, and
    // the next child is not compared with it.
    m_pActiveChild = nullptr;
    CMDIChildWnd* next = m_children.empty() ? nullptr : m_children.back();
    if (next) {
      MDIActivate(next);
    } else {
      UpdateMenuForChild();
      OnActiveViewChanged(nullptr);
      OnUpdateFrameTitle(TRUE);
    }
  }
}

// The active document window, with its view, goes before the frame, and so overrides it for the
// same command.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  CMDIChildWnd* child = MDIGetActive();
  if (child && child->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // Ctrl+F6 and Ctrl+Tab go to the next document window, with Shift to the one before.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_F6 || pMsg->wParam == VK_TAB) &&
      (GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000) && MDIGetActive()) {
    // TRUE is returned even with a single window, where the step does nothing, so the key does not
    // reach the view.
    if (GetKeyState(VK_SHIFT) & 0x8000) MDIPrev();
    else MDINext();
    return TRUE;
  }
  if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSKEYUP) {
    CMDIChildWnd* child = MDIGetActive();
    // The document window's accelerators go first, so a key in both tables runs its command. Both
    // tables send to their own frame.
    if (child && child->TranslateAccelerator(pMsg)) return TRUE;
    return TranslateAccelerator(pMsg);
  }
  return FALSE;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!m_hWnd) return;
  CString title = m_strTitle;
  CMDIChildWnd* child = MDIGetActive();
  CDocument* doc = child && child->GetActiveView() ? child->GetActiveView()->GetDocument() : nullptr;
  if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && doc) {
    CString docTitle = doc->GetTitle();
    // Brackets mark a maximised window: "Editor - [notes.txt]", else "Editor - notes.txt".
    title = child->IsMaximized() ? m_strTitle + u" - [" + docTitle + u"]" : m_strTitle + u" - " + docTitle;
  }
  GetWidget()->setWindowTitle(ToQ(title));
}

void CMDIFrameWnd::OnUpdateCmdUIs() {
  // Comes before the base class, which then sees the menu's new revision and fills the bar again
  // in the same pass.
  RefreshWindowMenu();
  CFrameWnd::OnUpdateCmdUIs();
  // The document windows' own bars follow their frames' handlers.
  for (CMDIChildWnd* child : std::vector<CMDIChildWnd*>(m_children))
    if (IsLiveWnd(child) && child->m_hWnd) child->UpdateControlBars();
  // Done at each pass, so a changed document title or a maximised window shows without a call of
  // its own.
  OnUpdateFrameTitle(TRUE);
}

// --- MDI child frame ----------------------------------------------------------------

QWidget* CMDIChildWnd::CreateWidget(QWidget*, const CREATESTRUCT& cs) {
  // LoadFrame sets m_pMDIFrame before it creates the window; without it there is no area to put
  // the window in.
  if (!m_pMDIFrame || !m_pMDIFrame->GetMdiArea()) return nullptr;
  auto* sub = new QMdiSubWindow;
  // Closing must not let Qt delete the subwindow, as this object still points to it.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  m_pInner = new QMainWindow;
  m_pInner->setWindowFlags(Qt::Widget);
  // Two layers: the subwindow is this object's widget and carries title and geometry, while the
  // inner main window is the container that takes the view and the bars.
  sub->setWidget(m_pInner);
  m_pMDIFrame->GetMdiArea()->addSubWindow(sub);
  // A window restored for the first time (by its Restore, or by the area
  // when another window comes forward) takes its default place, not the
  // size it had before it was first shown maximised.
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub, [this, sub](Qt::WindowStates, Qt::WindowStates now) {
    // Acts only on a visible window that has just become neither maximised nor minimised and has
    // not been placed before. MDIPlace sets m_bPlaced, so this happens once and later places
    // chosen by the user are kept.
    if (!IsLiveWnd(this) || !m_hWnd || m_bPlaced || !IsLiveWnd(m_pMDIFrame) || !sub->isVisible() ||
        (now & (Qt::WindowMaximized | Qt::WindowMinimized)))
      return;
    const auto& children = m_pMDIFrame->m_children;
    const auto it = std::find(children.begin(), children.end(), this);
    MDIPlace(m_pMDIFrame->GetDefaultChildRect(static_cast<int>(it - children.begin())));
  });
  return sub;
}

QWidget* CMDIChildWnd::GetContainerWidget() const { return m_pInner; }
QWidget* CMDIChildWnd::GetClientWidget() const { return GetWidget(); }

// Does not call the base LoadFrame: a document window has no menu bar and takes its title from its
// document. Without a given parent the program's main window is used, and it must be an MDI frame.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd ? pParentWnd : AfxGetMainWnd());
  if (!m_pMDIFrame) return FALSE;
  LoadAccelTable(nIDResource);
  if (pContext && pContext->m_pNewDocTemplate) m_pSharedMenu = pContext->m_pNewDocTemplate->GetSharedMenu();
  CREATESTRUCT cs{};
  if (!CreateEx(0, nullptr, nullptr, dwDefaultStyle | WS_CHILD, RECT{0, 0, 0, 0}, m_pMDIFrame, 0, pContext))
    return FALSE;
  // Only after creation has succeeded, so a window that failed never enters the frame's list.
  m_pMDIFrame->OnChildCreated(this);
  (void)cs;
  return TRUE;
}

BOOL CMDIChildWnd::IsMaximized() const {
  auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget());
  return sub && (sub->isMaximized() || (sub->windowState() & Qt::WindowMaximized));
}

void CMDIChildWnd::MDIActivate() {
  if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget())) sub->showMaximized();
}

void CMDIChildWnd::MDIRestore() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget())) sub->showNormal();
}

void CMDIChildWnd::MDIPlace(const CRect& rc) {
  auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget());
  if (!sub) return;
  // Set before showNormal, whose change of state would otherwise make the handler in CreateWidget
  // place the window a second time.
  m_bPlaced = TRUE;
  // Back to normal first, so the geometry is applied to a normal window and not to one maximised
  // or minimised.
  if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
  sub->setGeometry(rc.left, rc.top, rc.Width(), rc.Height());
  sub->raise();
}

// Shows the window in a fitting state and then makes it the active one. SW_HIDE only hides it and
// leaves the frame's record of the active window alone.
void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget());
  if (!sub) return;
  if (nCmdShow == SW_HIDE) {
    sub->hide();
    return;
  }
  if (nCmdShow == -1 && sub->isVisible()) {
    // A window shown already keeps its state; a minimised one comes back.
    if (sub->isMinimized()) sub->showNormal();
  } else {
    // A new document window is maximised, as the others are, unless the
    // user has arranged them.
    CMDIChildWnd* active = m_pMDIFrame ? m_pMDIFrame->MDIGetActive() : nullptr;
    // MDIActivate has not run yet, so this is still the window that was active before. If it is
    // not maximised, the new one is shown at normal size beside it.
    if (active && active != this && !active->IsMaximized()) sub->show();
    else sub->showMaximized();
  }
  MDIActivate();
}

void CMDIChildWnd::SetActiveView(CView* pView, BOOL bNotify) {
  CFrameWnd::SetActiveView(pView, bNotify);
  // A view change in a window in the background is no change of the frame's active view;
  // MDIActivate reports it when the window comes forward.
  if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnActiveViewChanged(pView);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!m_hWnd) return;
  CDocument* doc = GetActiveDocument();
  GetWidget()->setWindowTitle(doc ? ToQ(doc->GetTitle()) : QString());
  // The main frame's title may include this document's name, so it is refreshed too.
  if (m_pMDIFrame) m_pMDIFrame->OnUpdateFrameTitle(bAddToTitle);
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  CMDIFrameWnd* frame = m_pMDIFrame;
  // Read now, since the window is hidden and then destroyed below. The same goes for the frame
  // pointer: after the base DestroyWindow only local copies are used.
  const BOOL bWasMaximized = IsMaximized();
  const bool bLiveFrame = frame && IsLiveWnd(frame);
  // The area's own choice of the window to bring forward, when this one is
  // hidden and taken out, is not followed: the frame chooses. A window that
  // never came forward (that of a file that could not be opened) leaves the
  // active window as it was.
  QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(GetWidget());
  // While this is set, the frame ignores Qt's activation signals, which hiding the window would
  // raise.
  if (bLiveFrame) frame->m_bTakingOutChild = TRUE;
  if (sub) sub->hide();
  if (bLiveFrame) {
    frame->m_bTakingOutChild = FALSE;
    // Called while this window still exists, so the frame can choose the successor and update menu
    // and title before anything is deleted.
    frame->OnChildDestroyed(this);
    // The window that comes forward in place of a maximised one is maximised too.
    CMDIChildWnd* next = frame->MDIGetActive();
    if (bWasMaximized && next && next != this) next->MDIMaximize();
  }
  const BOOL bDone = CFrameWnd::DestroyWindow();   // may delete this
  // Out of the area at once: left there until it is deleted, the window
  // would make the area bring its first window forward then.
  if (bLiveFrame && IsLiveWnd(frame) && sub && sub->mdiArea()) {
    QMdiArea* area = sub->mdiArea();
    frame->m_bTakingOutChild = TRUE;
    area->removeSubWindow(sub);
    frame->m_bTakingOutChild = FALSE;
    // Removing the subwindow may have made Qt choose another active one unnoticed, so Qt is set
    // back to the frame's choice.
    CMDIChildWnd* active = frame->MDIGetActive();
    auto* activeSub = active ? qobject_cast<QMdiSubWindow*>(active->GetWidget()) : nullptr;
    if (activeSub && area->activeSubWindow() != activeSub) area->setActiveSubWindow(activeSub);
  }
  return bDone;
}
