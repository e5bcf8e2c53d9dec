/*
 * Builds the up-down control, list views and some static kinds for dialogs, and shows tool tips
 * through Qt. AfxMakeCommonControl makes the widget, AfxLayOutCommonControl places an up-down
 * beside its buddy and fills in the number, and AfxNewCommonControlWrapper picks the window class.
 * UpDownWidget holds range, position and buddy; the UDM_ messages in
 * CSpinButtonCtrl::DefWindowProc read and change them. Arrow clicks and buddy keys both go through
 * Press to Step, which asks the parent, moves the position, rewrites the buddy and then sends the
 * scroll messages. CToolTipCtrl keeps a list of tools and copies their texts onto the widgets.
 */
#include "platform/ui/CommCtrl.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/ui/Gdi.h"
#include "platform/ui/ListCtrl.h"
#include <QtWidgets/QHeaderView>
#include "platform/ui/QtBridge.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {
// The automatic buddy searches accept just those children that carry this property.
const char* kIdProp = "fenraCtrlId";

// The up-down control: two arrow buttons, a range, a position and a buddy.
class UpDownWidget : public QWidget {
 public:
  UpDownWidget(QWidget* parent, DWORD style) : QWidget(parent), m_style(style) {
    setProperty("fenraClass", QStringLiteral("MSCTLS_UPDOWN32"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    for (bool up : {true, false}) {
      auto* b = new QToolButton(this);
      b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
      b->setAutoRepeat(true);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      b->setFocusPolicy(Qt::NoFocus);
      box->addWidget(b);
      QObject::connect(b, &QToolButton::clicked, this, [this, up] { Press(up); });
    }
  }
  DWORD m_style;
  // A lower end above the upper one is a valid, reversed range: until another is set, the up arrow
  // counts down towards 0.
  int m_lower = 100, m_upper = 0, m_pos = 0;   // the control's own default range is 100..0
  QPointer<QWidget> m_buddy;

  // With UDS_ARROWKEYS the Up and Down keys typed in the buddy step the control.
  void SetBuddy(QWidget* buddy) {
    // The filter comes off before the pointer changes, since the old buddy can't be reached
    // afterwards; a null buddy just detaches.
    if (m_buddy) m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy && (m_style & UDS_ARROWKEYS)) m_buddy->installEventFilter(this);
  }
  // True swallows the key, so that the buddy doesn't act on it as well; whatever is refused here
  // goes on to the buddy.
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (obj != m_buddy || ev->type() != QEvent::KeyPress || !isEnabled()) return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (ke->key() != Qt::Key_Up && ke->key() != Qt::Key_Down) return false;
    Press(ke->key() == Qt::Key_Up);
    return true;
  }

  // std::clamp needs its bounds in order, and the range may be reversed: with 100..0, 150 becomes
  // 100.
  int Clamp(int v) const { return std::clamp(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper)); }
  void SetBuddyText() {
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy) return;
    if (CWnd* b = CWnd::FromHandle(reinterpret_cast<HWND>(m_buddy.data())))
      b->SetWindowText(CString::Formatted(u"%d", m_pos));
  }
  // The position, read back from an integer buddy (its text may have been edited).
  int Pos(bool* error = nullptr) {
    if (error) *error = false;
    if ((m_style & UDS_SETBUDDYINT) && m_buddy) {
      if (CWnd* b = CWnd::FromHandle(reinterpret_cast<HWND>(m_buddy.data()))) {
        bool ok = false;
        // Spaces around the number and commas within it are dropped, so " 1,250 " reads as 1250.
        // Text that is no number leaves m_pos alone and sets error; a number out of range is
        // clamped and is no error.
        int v = ToQ(b->GetWindowText()).trimmed().remove(',').toInt(&ok);
        if (ok) m_pos = Clamp(v);
        else if (error) *error = true;
      }
    }
    return m_pos;
  }
  void Press(bool up) {
    CWnd* self = CWnd::FromHandle(reinterpret_cast<HWND>(this));
    // The cast needs the wrapper to be a CSpinButtonCtrl, the class AfxNewCommonControlWrapper
    // creates for this widget.
    static_cast<CSpinButtonCtrl*>(self)->Step(up);
  }
  // Takes the room for the arrows out of the buddy, with a small overlap of the two. With a
  // right-aligned control 16 wide and a buddy at x 10, 60 wide, the buddy becomes 46 wide (10..55)
  // and the control starts at 55. The buddy shrinks by another w - 2 at each call, so it is
  // expected at its full width.
  void PlaceBesideBuddy() {
    if (!m_buddy || !(m_style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    QRect r = m_buddy->geometry();
    int w = width() > 0 ? width() : 16;
    if (m_style & UDS_ALIGNRIGHT) {
      m_buddy->setGeometry(r.x(), r.y(), std::max(r.width() - w + 2, 1), r.height());
      setGeometry(r.right() - w + 2, r.y(), w, r.height());
    } else {
      m_buddy->setGeometry(r.x() + w - 2, r.y(), std::max(r.width() - w + 2, 1), r.height());
      setGeometry(r.x(), r.y(), w, r.height());
    }
  }
};

UpDownWidget* UpDownOf(const CWnd* w) { return w ? dynamic_cast<UpDownWidget*>(w->GetWidget()) : nullptr; }
}  // namespace

QWidget* AfxMakeCommonControl(const CDlgItemTemplate& t, QWidget* parent) {
  if (t.cls == u"SYSLISTVIEW32") return AfxMakeListView(parent, t.style);
  if (t.cls == u"MSCTLS_UPDOWN32") {
    auto* w = new UpDownWidget(parent, t.style);
    if (t.style & UDS_AUTOBUDDY) {
      // The buddy is the control made just before it.
      QWidget* prev = nullptr;
      // Qt lists children in the order they were added, so the last match is the nearest earlier
      // control; w itself is already among them.
      for (QObject* o : parent->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && c != w && c->property(kIdProp).isValid()) prev = c;
      w->SetBuddy(prev);
    }
    return w;
  }
  if (t.cls == u"STATIC") {
    DWORD kind = t.style & SS_TYPEMASK;
    if (kind == SS_ETCHEDVERT || kind == SS_ETCHEDFRAME) {
      auto* f = new QFrame(parent);
      f->setFrameShape(kind == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box);
      f->setFrameShadow(QFrame::Sunken);
      f->setAttribute(Qt::WA_TransparentForMouseEvents);
      return f;
    }
    if (kind == SS_BITMAP) {
      // The text names the bitmap resource by number.
      auto* l = new QLabel(parent);
      CBitmap bmp;
      bool ok = false;
      UINT id = ToQ(t.text).toUInt(&ok);
      if (ok && bmp.LoadBitmap(id) && bmp.GetImage()) l->setPixmap(QPixmap::fromImage(*bmp.GetImage()));
      if (t.style & SS_CENTERIMAGE) l->setAlignment(Qt::AlignCenter);
      return l;
    }
  }
  return nullptr;
}

void AfxLayOutCommonControl(QWidget* w) {
  if (auto* ud = dynamic_cast<UpDownWidget*>(w)) {
    ud->PlaceBesideBuddy();
    ud->SetBuddyText();
  }
}

CWnd* AfxNewCommonControlWrapper(QWidget* w) {
  if (dynamic_cast<UpDownWidget*>(w)) return new CSpinButtonCtrl;
  if (AfxIsListView(w)) return new CListCtrl;
  if (qobject_cast<QHeaderView*>(w)) return new CHeaderCtrl;
  return nullptr;
}

// --- CSpinButtonCtrl ----------------------------------------------------------------

QWidget* CSpinButtonCtrl::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  return new UpDownWidget(parent, static_cast<DWORD>(cs.style));
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  if (auto* ud = UpDownOf(this); ud && (dwStyle & UDS_AUTOBUDDY)) {
    QWidget* prev = nullptr;
    for (QObject* o : ud->parentWidget()->children())
      if (auto* c = qobject_cast<QWidget*>(o); c && c != ud && c->property(kIdProp).isValid()) prev = c;
    ud->SetBuddy(prev);
    ud->PlaceBesideBuddy();
  }
  return TRUE;
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const {
  const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower),
                                                  reinterpret_cast<LPARAM>(&nUpper));
}

int CSpinButtonCtrl::GetPos32(BOOL* pError) const {
  return static_cast<int>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(pError)));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETBUDDY)));
}

void CSpinButtonCtrl::Step(BOOL bUp) {
  UpDownWidget* ud = UpDownOf(this);
  if (!ud || !IsWindowEnabled()) return;
  // Starts from what the user typed into an integer buddy, not from the last stored position.
  int pos = ud->Pos();
  // Up means towards the upper end, whichever number is larger: with the range 100..0, an up step
  // from 50 goes to 49.
  int toward = ud->m_upper >= ud->m_lower ? 1 : -1;
  int delta = bUp ? toward : -toward;
  CWnd* parent = GetParent();
  // The owner may refuse the step (UDN_DELTAPOS answered non-zero).
  NMUPDOWN nm{{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), UDN_DELTAPOS}, pos, delta};
  if (parent && parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm))) return;
  // iDelta is read back from the struct, so the parent can change the step while allowing it: from
  // 10, a delta changed to 5 gives 15.
  int next = pos + nm.iDelta;
  if (ud->m_style & UDS_WRAP) {
    int lo = std::min(ud->m_lower, ud->m_upper), hi = std::max(ud->m_lower, ud->m_upper);
    // Passing one end jumps to the other without carrying the rest: in 0..10, 10 up gives 0, 0
    // down gives 10, and 8 plus 5 gives 0.
    if (next > hi) next = lo;
    if (next < lo) next = hi;
  }
  ud->m_pos = ud->Clamp(next);
  // The buddy is updated before the scroll messages, so a parent that reads its text there finds
  // the new number. The messages go out even when clamping left the position unchanged.
  ud->SetBuddyText();
  UINT msg = (ud->m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  if (parent) {
    parent->SendMessage(msg, MAKEWPARAM(SB_THUMBPOSITION, ud->m_pos), reinterpret_cast<LPARAM>(m_hWnd));
    parent->SendMessage(msg, MAKEWPARAM(SB_ENDSCROLL, ud->m_pos), reinterpret_cast<LPARAM>(m_hWnd));
  }
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  UpDownWidget* ud = UpDownOf(this);
  if (!ud) return CWnd::DefWindowProc(message, wParam, lParam);
  switch (message) {
    case UDM_SETRANGE:
      // The low word is the upper end and the high word the lower one, both read as signed:
      // 0xFFFB000A sets the range -5 to 10.
      ud->m_upper = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
      ud->m_lower = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
      ud->m_pos = ud->Clamp(ud->m_pos);
      return 0;
    case UDM_SETRANGE32:
      ud->m_lower = static_cast<int>(wParam);
      ud->m_upper = static_cast<int>(lParam);
      ud->m_pos = ud->Clamp(ud->m_pos);
      return 0;
    case UDM_GETRANGE: return MAKELPARAM(ud->m_upper, ud->m_lower);
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = ud->m_lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = ud->m_upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = ud->m_pos;
      ud->m_pos = ud->Clamp(message == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<DWORD>(lParam))) : static_cast<int>(lParam));
      ud->SetBuddyText();
      return old;
    }
    case UDM_GETPOS: {
      bool error = false;
      int pos = ud->Pos(&error);
      // The low word carries the position and the high word the error flag, so the position is cut
      // to 16 bits: -1 without an error returns 0x0000FFFF.
      return static_cast<LRESULT>(static_cast<DWORD>(MAKELPARAM(pos, error ? 1 : 0)));
    }
    case UDM_GETPOS32: {
      bool error = false;
      int pos = ud->Pos(&error);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = error;
      return pos;
    }
    case UDM_SETBUDDY: {
      QWidget* old = ud->m_buddy;
      ud->SetBuddy(reinterpret_cast<QWidget*>(wParam));
      ud->PlaceBesideBuddy();
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(ud->m_buddy.data());
    // The base is fixed, as the buddy's text is read and written in decimal.
    case UDM_SETBASE: return 10;
    case UDM_GETBASE: return 10;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// --- CToolTipCtrl ---------------------------------------------------------------------

struct CToolTipCtrl::Tools {
  struct Tool {
    // Becomes null when the widget is destroyed, so that Apply can skip the entry.
    QPointer<QWidget> wnd;
    UINT_PTR id;
    CString text;
  };
  std::vector<Tool> list;
  Tool* Find(CWnd* pWnd, UINT_PTR id) {
    for (Tool& t : list)
      if (pWnd && t.wnd == pWnd->GetWidget() && t.id == id) return &t;
    return nullptr;
  }
};

CToolTipCtrl::CToolTipCtrl() : m_tools(std::make_unique<Tools>()) {}
CToolTipCtrl::~CToolTipCtrl() {
  // The tips are stored in the widgets, which may outlast this object; Apply with the flag off
  // clears them.
  m_bActive = FALSE;
  Apply();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD) {
  // No window of its own: Qt shows the tips.
  return pParentWnd != nullptr;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, const char16_t* lpszText, const RECT*, UINT_PTR nIDTool) {
  if (!pWnd || !pWnd->GetWidget()) return FALSE;
  // Window and id together identify a tool: adding the same pair again replaces its text instead
  // of adding an entry.
  if (Tools::Tool* t = m_tools->Find(pWnd, nIDTool)) t->text = lpszText ? lpszText : u"";
  else m_tools->list.push_back({pWnd->GetWidget(), nIDTool, lpszText ? lpszText : u""});
  Apply();
  return TRUE;
}

void CToolTipCtrl::UpdateTipText(const char16_t* lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  if (Tools::Tool* t = m_tools->Find(pWnd, nIDTool)) {
    t->text = lpszText ? lpszText : u"";
    Apply();
  }
}

CString CToolTipCtrl::GetToolText(CWnd* pWnd, UINT_PTR nIDTool) const {
  Tools::Tool* t = m_tools->Find(pWnd, nIDTool);
  return t ? t->text : CString();
}

void CToolTipCtrl::Activate(BOOL bActivate) {
  m_bActive = bActivate;
  Apply();
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(m_tools->list.size()); }

int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
  int old = m_nMaxWidth;
  m_nMaxWidth = iWidth;
  Apply();
  return old;
}

void CToolTipCtrl::Apply() {
  // Tools on the same widget share its single Qt tip, so the last of them in the list is the one
  // that shows.
  for (const Tools::Tool& t : m_tools->list) {
    if (!t.wnd) continue;
    // Plain text: Qt breaks a tip only at its line feeds (the width limit is kept, not used).
    t.wnd->setToolTip(m_bActive ? ToQ(t.text) : QString());
  }
}
