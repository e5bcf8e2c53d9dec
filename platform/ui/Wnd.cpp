/*
 * Puts a Windows-style window object, CWnd, on top of a Qt widget. A bridge object filters the
 * widget's Qt events, turns them into numbered messages and hands them to WindowProc, which looks
 * for a handler in the message map and otherwise falls to DefWindowProc; whether default
 * processing was reached decides if Qt still handles the event. A property on the widget leads
 * back to its window object, and a set of live objects is consulted before that pointer is used,
 * because a handler may delete its own window. Posted messages and calls travel through Qt's event
 * queue, where an application-wide filter can hold them back during a blocking operation.
 */
#include "platform/ui/Wnd.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QRegion>
#include <QtGui/QScreen>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractButton>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QWidget>
#include <unordered_set>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Answering.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)

namespace {
// A function-local static, so the set exists before the first CWnd is built, even one with static
// storage in another source file.
std::unordered_set<const CWnd*>& LiveWnds() {
  static std::unordered_set<const CWnd*> s;
  return s;
}
// Holds the CWnd pointer on the widget. Attach sets it, and Detach and the destructor clear it.
const char* kWndProp = "fenraWnd";
// Holds the control id. A widget without the property reads as 0, so 0 stands for no id in the
// lookups below.
const char* kIdProp = "fenraCtrlId";
CWnd* g_capture = nullptr;
// Modifiers and buttons as of the last NoteInputState, not the live keyboard: GetKeyState answers
// from these two.
Qt::KeyboardModifiers g_mods;
Qt::MouseButtons g_buttons;
// Becomes null by itself when the widget dies, so SetCursor can test it before use.
QPointer<QWidget> g_lastMouseWidget;

// Carries a message through Qt's queue to the bridge. The parameters are copied as plain numbers,
// so whatever an lParam points to must live until delivery.
struct PostedMessage : QEvent {
  static QEvent::Type Kind() {
    // Registered once, on first use. Qt gives each registration a number of its own, which is what
    // makes the cast after a type check valid.
    static int t = QEvent::registerEventType();
    return static_cast<QEvent::Type>(t);
  }
  PostedMessage(CWnd* w, UINT m, WPARAM wp, LPARAM lp) : QEvent(Kind()), wnd(w), msg(m), wParam(wp), lParam(lp) {}
  CWnd* wnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// A plain function and argument to be run from the event loop. The event does not own arg: the
// function must release it if it needs releasing.
class CallEvent : public QEvent {
 public:
  static QEvent::Type Kind() {
    static int t = QEvent::registerEventType();
    return static_cast<QEvent::Type>(t);
  }
  CallEvent(void (*f)(void*), void* a) : QEvent(Kind()), fn(f), arg(a) {}
  void (*fn)(void*);
  void* arg;
};

// The object that CallEvents are posted to. It runs the function when the event is delivered.
class CallReceiver : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == CallEvent::Kind()) {
      auto* c = static_cast<CallEvent*>(e);
      c->fn(c->arg);
      return true;
    }
    return QObject::event(e);
  }
};

}  // namespace

// Packs buttons and modifiers into one word, for example the left button with Shift gives 0x01 |
// 0x04 = 0x05.
WPARAM MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  WPARAM f = 0;
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (b & Qt::MiddleButton) f |= MK_MBUTTON;
  if (m & Qt::ShiftModifier) f |= MK_SHIFT;
  if (m & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// Compares the address only and never looks inside the object, so it may be asked about a pointer
// whose object has already been deleted.
bool IsLiveWnd(const CWnd* wnd) { return wnd && LiveWnds().count(wnd); }

void NoteInputState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  g_mods = mods;
  g_buttons = buttons;
}

// The down state is the sign bit: 0x8000 as a SHORT is negative, so callers may test either for
// less than zero or for the high bit. A key not listed here reads as up.
SHORT GetKeyState(int vk) {
  bool down = false;
  switch (vk) {
    case VK_SHIFT: down = g_mods & Qt::ShiftModifier; break;
    case VK_CONTROL: down = g_mods & Qt::ControlModifier; break;
    case VK_MENU: down = g_mods & Qt::AltModifier; break;
    case VK_LBUTTON: down = g_buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = g_buttons & Qt::RightButton; break;
    default: break;
  }
  return down ? static_cast<SHORT>(0x8000) : 0;
}


// Returns 0 for a key without a virtual code, which the callers take as none. Letters, digits and
// function keys are contiguous in both sets, so an offset is enough: Key_F5 lies 4 past Key_F1 and
// gives 0x70 + 4 = 0x74.
UINT VirtualKeyFromQt(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<UINT>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<UINT>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    // Qt reports Shift+Tab as Backtab. Both arrive as VK_TAB, and the Shift state tells them
    // apart.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    default: return 0;
  }
}

// The reverse of VirtualKeyFromQt, built once by running that function over the key ranges, so the
// two cannot drift apart. Returns 0 for an unknown code.
int QtKeyFromVirtualKey(UINT vk) {
  // The keys VirtualKeyFromQt knows, the first Qt key of each.
  static const std::map<UINT, int> keys = [] {
    std::map<UINT, int> m;
    auto add = [&](int k) {
      // emplace keeps the first entry: Key_Return comes before Key_Enter, so VK_RETURN maps back
      // to Key_Return, and likewise VK_TAB to Key_Tab.
      if (const UINT v = VirtualKeyFromQt(k)) m.emplace(v, k);
    };
    // The printable range gives the space, digits, letters, plus and minus. The second range
    // starts at Key_Escape and takes in the editing, arrow, modifier and function keys.
    for (int k = 0x20; k < 0x7F; ++k) add(k);
    for (int k = Qt::Key_Escape; k < Qt::Key_Escape + 0x100; ++k) add(k);
    return m;
  }();
  const auto it = keys.find(vk);
  return it != keys.end() ? it->second : 0;
}

// Translates one Qt key event into a key message and, when charMsg is given, the character message
// that goes with it. Returns false when neither came out, and the event then stays with Qt.
bool KeyEventToMsg(QObject* target, QEvent* ev, MSG& msg, MSG* charMsg) {
  if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease) return false;
  auto* ke = static_cast<QKeyEvent*>(ev);
  UINT vk = VirtualKeyFromQt(ke->key());
  bool alt = ke->modifiers() & Qt::AltModifier;
  bool press = ev->type() == QEvent::KeyPress;
  msg = MSG{};
  msg.hwnd = reinterpret_cast<HWND>(qobject_cast<QWidget*>(target));
  msg.message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  msg.wParam = vk;
  // The low word is the repeat count; the high word stays 0.
  msg.lParam = MAKELPARAM(ke->count(), 0);
  msg.time = GetTickCount();
  if (charMsg) {
    *charMsg = MSG{};
    UINT ch = 0;
    if (press) {
      // Ctrl with a letter gives the control character: Ctrl+C is 0x43 - 0x41 + 1 = 3. This is
      // tested before the event's text, so the result does not depend on what text the platform
      // supplies.
      if ((ke->modifiers() & Qt::ControlModifier) && vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
      else if (!ke->text().isEmpty() && !alt) ch = ke->text().at(0).unicode();
      else if (vk == VK_ESCAPE) ch = 0x1B;
      else if (vk == VK_BACK && !alt) ch = VK_BACK;
      if (ch == 0x7F && vk == VK_DELETE) ch = 0;   // Delete is a key, not a character
      // A line feed brought by the Return key is turned into 0x0D, so handlers of WM_CHAR see one
      // code for it.
      if (vk == VK_RETURN && ch == 0x0A) ch = VK_RETURN;
    }
    // Without a character charMsg stays zeroed, and callers test its message field for that.
    if (ch) *charMsg = MSG{msg.hwnd, WM_CHAR, ch, msg.lParam, msg.time, {0, 0}};
  }
  // An accented letter may have no virtual key and still bring a character, so either of the two
  // is enough.
  return vk != 0 || (charMsg && charMsg->message);
}

// --- the bridge ---------------------------------------------------------------

bool CWndBridge::event(QEvent* ev) {
  if (ev->type() == PostedMessage::Kind()) {
    auto* pm = static_cast<PostedMessage*>(ev);
    // The window may have been destroyed between posting and delivery. Its message is then dropped
    // without a word.
    if (IsLiveWnd(pm->wnd) && pm->wnd->m_hWnd) pm->wnd->SendMessage(pm->msg, pm->wParam, pm->lParam);
    return true;
  }
  return QObject::event(ev);
}

// Returning true stops Qt from processing the event; false lets it go on to the widget.
bool CWndBridge::eventFilter(QObject* obj, QEvent* ev) {
  CWnd* w = m_pWnd;
  if (!w || !w->m_hWnd) return false;
  CWndState* st = w->State();
  // WindowProc leaves in lastDefault whether default processing was reached. If it was, the event
  // goes on to Qt, otherwise the handler has consumed it. When the handler deleted the window, st
  // is gone too, so it is not read and the event counts as consumed.
  auto dispatch = [&](UINT msg, WPARAM wp, LPARAM lp) -> bool {
    w->WindowProc(msg, wp, lp);
    return IsLiveWnd(w) ? !st->lastDefault : true;
  };
  QWidget* client = w->GetClientWidget();
  bool isClient = obj == client;
  switch (ev->type()) {
    case QEvent::Paint: {
      if (!isClient) return false;
      // Lent to the handler for this dispatch only, since the event belongs to Qt. GetUpdateRgn
      // takes its region from here.
      st->paintEvent = static_cast<QPaintEvent*>(ev);
      st->paintWidget = client;
      bool r = dispatch(WM_PAINT, 0, 0);
      st->paintEvent = nullptr;
      st->paintWidget = nullptr;
      return r;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      if (!isClient) return false;
      auto* me = static_cast<QMouseEvent*>(ev);
      // Recorded before the dispatch, so that GetKeyState inside the handler answers for this very
      // event.
      NoteInputState(me->modifiers(), me->buttons());
      g_lastMouseWidget = client;
      QPoint p = me->position().toPoint();
      LPARAM lp = MAKELPARAM(p.x(), p.y());
      WPARAM flags = MouseFlags(me->buttons(), me->modifiers());
      UINT msg = WM_MOUSEMOVE;
      bool left = me->button() == Qt::LeftButton, right = me->button() == Qt::RightButton;
      // A button that is neither left nor right is reported as the middle one. A double click of
      // it arrives as another WM_MBUTTONDOWN.
      if (ev->type() == QEvent::MouseButtonPress) msg = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
      else if (ev->type() == QEvent::MouseButtonRelease) msg = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : WM_MBUTTONUP;
      else if (ev->type() == QEvent::MouseButtonDblClick) msg = left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : WM_MBUTTONDOWN;
      AfxMarkIdleDirty();
      if (msg == WM_MOUSEMOVE) {
        // The window may choose its cursor before it sees the move. The low word 1 is HTCLIENT and
        // the high word is the message that caused the question; the result is not used.
        w->WindowProc(WM_SETCURSOR, reinterpret_cast<WPARAM>(w->m_hWnd), MAKELPARAM(1, WM_MOUSEMOVE));
      }
      return dispatch(msg, flags, lp);
    }
    case QEvent::Wheel: {
      if (!isClient) return false;
      auto* we = static_cast<QWheelEvent*>(ev);
      QPoint g = we->globalPosition().toPoint();
      // The position is in screen coordinates, unlike that of the button messages. The delta is
      // cut to 16 bits: -120 becomes 0xFF88 in the high word and reads back as -120 when taken as
      // a signed short.
      return dispatch(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseFlags(we->buttons(), we->modifiers())), we->angleDelta().y()),
                      MAKELPARAM(g.x(), g.y()));
    }
    case QEvent::Leave:
      if (isClient) dispatch(WM_MOUSELEAVE, 0, 0);
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // Keys may reach the widget itself or, in a scroll area, its viewport. Those of other
      // objects are left alone.
      if (obj != reinterpret_cast<QObject*>(w->GetWidget()) && !isClient) return false;
      MSG m, c;
      if (!KeyEventToMsg(obj, ev, m, &c)) return false;
      // The key message goes first and the character second. The event counts as consumed if
      // either was handled, and a character without a virtual key skips the first step.
      bool r = m.wParam ? dispatch(m.message, m.wParam, m.lParam) : false;
      if (c.message) r = dispatch(WM_CHAR, c.wParam, c.lParam) || r;
      return r;
    }
    case QEvent::InputMethod: {
      if (obj != reinterpret_cast<QObject*>(w->GetWidget()) && !isClient) return false;
      // Each UTF-16 unit is sent by itself, so a character outside the basic plane arrives as two
      // messages. While the user is still composing, the commit string is empty and Qt keeps the
      // event.
      const QString text = static_cast<QInputMethodEvent*>(ev)->commitString();
      for (QChar ch : text) dispatch(WM_IME_CHAR, ch.unicode(), 1);
      return !text.isEmpty();
    }
    case QEvent::Resize: {
      // A window learns its client's size once the client has it: the client
      // of a non-client frame once the frame placed it, a scroll area's
      // viewport once the area laid it out beside its scroll bars.
      if (!isClient) return false;
      // Only the maximised and restored kinds are sent from here. The size is that of the client
      // widget, not of the frame around it.
      UINT kind = w->GetWidget()->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
      dispatch(WM_SIZE, kind, MAKELPARAM(client->width(), client->height()));
      return false;
    }
    case QEvent::Move: {
      // Also when the window manager moved the window: the new place of the
      // client area, on the screen for a top-level window, in the parent for
      // a child.
      QWidget* self = w->GetWidget();
      if (static_cast<QObject*>(self) != obj) return false;
      const QPoint at = self->isWindow() ? (client ? client : self)->mapToGlobal(QPoint(0, 0)) : self->pos();
      dispatch(WM_MOVE, 0, MAKELPARAM(at.x(), at.y()));
      return false;
    }
    case QEvent::FocusIn:
      if (static_cast<QObject*>(w->GetWidget()) == obj || isClient) dispatch(WM_SETFOCUS, 0, 0);
      return false;
    case QEvent::FocusOut:
      if (static_cast<QObject*>(w->GetWidget()) == obj || isClient) dispatch(WM_KILLFOCUS, 0, 0);
      return false;
    case QEvent::Timer: {
      auto* te = static_cast<QTimerEvent*>(ev);
      // Translates Qt's timer number back into the id given to SetTimer. A number not in the map
      // is a timer of the widget's own and goes on to Qt.
      auto it = st->qtTimerToId.find(te->timerId());
      if (it == st->qtTimerToId.end()) return false;
      dispatch(WM_TIMER, it->second, 0);
      return true;
    }
    case QEvent::Close: {
      if (static_cast<QObject*>(w->GetWidget()) != obj) return false;
      // Refused towards Qt first, so that Qt does not close the window itself. The WM_CLOSE
      // handler decides, and CWnd's own OnClose destroys the window.
      ev->ignore();
      AfxMarkIdleDirty();
      w->SendMessage(WM_CLOSE, 0, 0);
      return true;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      if (static_cast<QObject*>(w->GetWidget()) == obj) {
        AfxMarkIdleDirty();
        // lParam: the other window, the one losing (or taking) the activation.
        // The toolkit may tell the old window before or after the new one, and
        // tells child windows too (they get no other window).
        static QPointer<QWidget> s_active, s_left;
        QWidget* self = w->GetWidget();
        QWidget* other = nullptr;
        if (!self->isWindow()) {
        } else if (ev->type() == QEvent::WindowActivate) {
          // Going from window A to B: if B is told first, s_active still holds A; if A is told
          // first, s_active has been cleared and s_left holds A. Either way B learns of A.
          other = s_active && s_active != self ? s_active.data() : s_left != self ? s_left.data() : nullptr;
          s_active = self;
          s_left = nullptr;
        } else {
          // The window now active, if the toolkit already knows it. It is null when the activation
          // left the program or the new window is not yet set.
          other = QApplication::activeWindow() != self ? QApplication::activeWindow() : nullptr;
          if (s_active == self) s_active = nullptr;
          s_left = self;
        }
        dispatch(WM_ACTIVATE, ev->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE,
                 reinterpret_cast<LPARAM>(other));
      }
      return false;
    case QEvent::DragEnter: {
      auto* de = static_cast<QDragEnterEvent*>(ev);
      // Only a drag that carries URLs is accepted. Without acceptance here Qt would send no Drop.
      if (de->mimeData()->hasUrls()) { de->acceptProposedAction(); return true; }
      return false;
    }
    case QEvent::Drop: {
      auto* de = static_cast<QDropEvent*>(ev);
      // The list lives on this stack frame, so the message must be sent and not posted, and a
      // handler has to copy what it wants to keep. URLs that are not local files are left out, and
      // with none left no message is sent.
      CStringArray files;
      for (const QUrl& u : de->mimeData()->urls())
        if (u.isLocalFile()) files.Add(FromQ(u.toLocalFile()));
      if (files.GetSize()) w->SendMessage(WM_DROPFILES, 0, reinterpret_cast<LPARAM>(&files));
      de->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

// --- CWnd -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SHOWWINDOW()
  ON_WM_ACTIVATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SETCURSOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_NCLBUTTONUP()
  ON_WM_MOUSELEAVE()
  ON_WM_DROPFILES()
  ON_WM_ENABLE()
END_MESSAGE_MAP()

CWnd::CWnd() : m_pState(std::make_unique<CWndState>()) { LiveWnds().insert(this); }

// Lets go of the widget without sending WM_DESTROY, which only DestroyWindow does. Leaving the
// live set comes first, so that from then on FromWidget no longer hands out this half-destroyed
// object.
CWnd::~CWnd() {
  LiveWnds().erase(this);
  if (g_capture == this) g_capture = nullptr;
  if (m_hWnd) {
    QWidget* w = GetWidget();
    // The widget lives on until the event loop deletes it, so its way back to this object and the
    // event filters must be taken off now.
    w->setProperty(kWndProp, QVariant());
    if (m_pState->bridge) {
      w->removeEventFilter(m_pState->bridge);
      if (QWidget* c = GetClientWidget(); c && c != w) c->removeEventFilter(m_pState->bridge);
    }
    m_hWnd = nullptr;
    // Deferred, because the object may be deleted from inside one of this widget's own events.
    w->deleteLater();
  }
  // Each wrapper that goes here runs this same destructor for its control.
  m_tempChildren.clear();
  // Deleting the bridge also removes the posted messages still waiting for it in Qt's queue.
  delete m_pState->bridge;
}

// The nearest CWnd is not searched for: only the widget's own object counts, and null is returned
// when it has none or the object is no longer alive.
CWnd* CWnd::FromWidget(QWidget* w) {
  if (!w) return nullptr;
  CWnd* p = static_cast<CWnd*>(w->property(kWndProp).value<void*>());
  return IsLiveWnd(p) ? p : nullptr;
}

namespace {

// A temporary wrapper is of the control's own class, so that a caller may
// treat the window of a combo box as a CComboBox, and so on.
std::unique_ptr<CWnd> NewWrapperFor(QWidget* w) {
  // The raw pointer is taken into ownership at once. Null means the widget is none of the common
  // controls, and the ordinary Qt classes are tried.
  if (CWnd* c = AfxNewCommonControlWrapper(w)) return std::unique_ptr<CWnd>(c);
  if (qobject_cast<QComboBox*>(w)) return std::make_unique<CComboBox>();
  if (qobject_cast<QListWidget*>(w)) return std::make_unique<CListBox>();
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return std::make_unique<CEdit>();
  if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)) return std::make_unique<CButton>();
  if (qobject_cast<QLabel*>(w)) return std::make_unique<CStatic>();
  return std::make_unique<CWnd>();
}

}  // namespace

// Returns the permanent object of the widget if there is one, otherwise creates a wrapper for it.
// Callers do not own the result, and a wrapper held by a parent must not be kept past that parent.
CWnd* CWnd::FromHandle(HWND h) {
  QWidget* w = reinterpret_cast<QWidget*>(h);
  if (!w) return nullptr;
  if (CWnd* p = FromWidget(w)) return p;
  // A temporary wrapper, owned by the parent window's object when there is one.
  CWnd* parent = FromWidget(w->parentWidget());
  int id = w->property(kIdProp).toInt();
  std::unique_ptr<CWnd> wrapper = NewWrapperFor(w);
  wrapper->Attach(w);
  CWnd* raw = wrapper.get();
  // The id is the key, so that SubclassDlgItem can find the wrapper again. A control without an id
  // gets a negative key from the map's size: -1000 in an empty map, -1001 with one entry. Without
  // a parent object nobody holds the wrapper, so it is released and marked m_bAutoDeleteWnd.
  if (parent) parent->m_tempChildren[id ? id : -static_cast<int>(parent->m_tempChildren.size()) - 1000] = std::move(wrapper);
  else wrapper.release()->m_bAutoDeleteWnd = TRUE;
  return raw;
}

// Fails when this object already has a widget. The widget itself must not belong to another CWnd:
// its property would be overwritten, so callers check or detach first.
BOOL CWnd::Attach(QWidget* w) {
  if (!w || m_hWnd) return FALSE;
  m_hWnd = reinterpret_cast<HWND>(w);
  w->setProperty(kWndProp, QVariant::fromValue<void*>(this));
  // Read from the widget, so the id has to be set on it before this call, as CreateEx does.
  m_nID = static_cast<UINT>(w->property(kIdProp).toInt());
  // A control of a dialog template keeps its template style.
  if (QVariant style = w->property("fenraStyle"); style.isValid()) m_dwStyle = style.toUInt();
  // The bridge outlives Detach, so an object attached a second time uses the one it has.
  if (!m_pState->bridge) m_pState->bridge = new CWndBridge(this);
  w->installEventFilter(m_pState->bridge);
  // In a scroll area the viewport gets the painting and the mouse, while the outer widget gets
  // moves and closing, so both are filtered.
  if (QWidget* c = GetClientWidget(); c && c != w) c->installEventFilter(m_pState->bridge);
  // A window hears the mouse move over it with no button held (WM_MOUSEMOVE
  // and WM_SETCURSOR), not only while dragging.
  if (QWidget* c = GetClientWidget()) c->setMouseTracking(true);
  // Qt may delete the widget without asking, for instance along with its parent; m_hWnd then
  // becomes null. The comparison covers an object that has meanwhile been attached to another
  // widget.
  QObject::connect(w, &QObject::destroyed, m_pState->bridge, [this, w] {
    if (reinterpret_cast<QWidget*>(m_hWnd) == w) m_hWnd = nullptr;
  });
  return TRUE;
}

// Undoes Attach and returns the widget, which stays alive and now belongs to the caller. The CWnd
// can be attached again.
QWidget* CWnd::Detach() {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  w->setProperty(kWndProp, QVariant());
  if (m_pState->bridge) {
    w->removeEventFilter(m_pState->bridge);
    if (QWidget* c = GetClientWidget(); c && c != w) c->removeEventFilter(m_pState->bridge);
    QObject::disconnect(w, &QObject::destroyed, m_pState->bridge, nullptr);
  }
  m_hWnd = nullptr;
  return w;
}

// Ties this object to an existing control, found by id at any depth below the parent. A control
// that already has a permanent object is passed over and the search goes on.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (!pParent || !pParent->m_hWnd) return FALSE;
  for (QWidget* c : pParent->GetWidget()->findChildren<QWidget*>()) {
    if (c->property(kIdProp).toInt() != static_cast<int>(nID)) continue;
    // A temporary wrapper handed out before gives way to the permanent object.
    auto it = pParent->m_tempChildren.find(static_cast<int>(nID));
    // Detached before it is erased: a wrapper deleted while still attached would queue the
    // control's widget for deletion in its destructor.
    if (CWnd* pHeld = FromWidget(c); pHeld && it != pParent->m_tempChildren.end() && it->second.get() == pHeld)
      pHeld->Detach();
    if (!FromWidget(c)) {
      pParent->m_tempChildren.erase(static_cast<int>(nID));
      if (!Attach(c)) return FALSE;
      // Called after Attach, so an override can already use the widget.
      PreSubclassWindow();
      return TRUE;
    }
  }
  return FALSE;
}

QWidget* CWnd::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  if (cs.style & WS_POPUP) {
    // An owned pop-up: a frameless top-level window above its owner, shown
    // without taking the focus.
    auto* w = new QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Closing must not delete the widget behind the object's back; DestroyWindow and the
    // destructor see to that.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
  }
  auto* w = new QWidget(parent);
  if (!parent) w->setAttribute(Qt::WA_DeleteOnClose, false);
  return w;
}

// Client coordinates, painting, focus and capture all refer to this widget. For a scroll area it
// is the viewport, which leaves out the scroll bars.
QWidget* CWnd::GetClientWidget() const {
  QWidget* w = GetWidget();
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) return sa->viewport();
  return w;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char16_t* cls, const char16_t* name, DWORD style, const RECT& rect,
                    CWnd* pParent, UINT nID, void* lpParam) {
  if (m_hWnd) return FALSE;
  // The structure's fields run cy, cx, y, x, hence the order. A rectangle from (10, 20) to (110,
  // 70) gives cx 100 and cy 50 at x 10, y 20.
  CREATESTRUCT cs{lpParam, nullptr, pParent ? pParent->m_hWnd : nullptr, rect.bottom - rect.top,
                  rect.right - rect.left, rect.top, rect.left, static_cast<LONG>(style), name, dwExStyle};
  // An override may change the structure or refuse the window. For that reason style, name, place
  // and size are read from cs below and not from the arguments.
  if (!PreCreateWindow(cs)) return FALSE;
  m_dwStyle = static_cast<DWORD>(cs.style);
  m_nID = nID;
  QWidget* parentWidget = pParent ? pParent->GetChildContainer() : nullptr;
  QWidget* w = CreateWidget(parentWidget, cs);
  if (!w) return FALSE;
  // The id and style go onto the widget before Attach, which copies both back into the object.
  w->setProperty(kIdProp, static_cast<int>(nID));
  w->setProperty("fenraStyle", static_cast<uint>(m_dwStyle));
  Attach(w);
  PreSubclassWindow();
  if (cs.lpszName) w->setWindowTitle(ToQ(cs.lpszName));
  // With an empty size the whole geometry, position included, is left to Qt.
  if (cs.cx > 0 && cs.cy > 0) w->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
  if (pParent)
    if (auto* f = dynamic_cast<CFrameWnd*>(pParent)) f->AdoptChild(this);
  OnWidgetCreated();
  // The handler of WM_CREATE refuses the window with -1. DestroyWindow ends in PostNcDestroy,
  // which may delete this object, so no member is touched afterwards.
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  // Shown only after WM_CREATE, so the first paint finds what the handler set up. m_hWnd is tested
  // again because the handler may have destroyed the window.
  if (m_hWnd && (m_dwStyle & WS_VISIBLE)) GetWidget()->show();
  AfxMarkIdleDirty();
  return m_hWnd != nullptr;
}

BOOL CWnd::Create(const char16_t* cls, const char16_t* name, DWORD style, const RECT& rect, CWnd* pParent, UINT nID,
                  void* pContext) {
  return CreateEx(0, cls, name, style, rect, pParent, nID, pContext);
}

// The order matters: the parent is told, then WM_DESTROY arrives while the widget and its children
// still exist, then children, timers and capture go, then the widget is detached and hidden.
// PostNcDestroy comes last, and after this call the object may no longer exist.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  QWidget* w = GetWidget();
  // A window that goes takes the focus with it. Its controls are hidden one
  // by one below, and the toolkit would hand the focus on to the next one each
  // time: every dying control would take the focus (and a list box a new
  // current row), and its notifications would reach pages that are half gone.
  if (w->isWindow())
    if (QWidget* pFocus = QApplication::focusWidget(); pFocus && (pFocus == w || w->isAncestorOf(pFocus)))
      pFocus->clearFocus();
  if (CWnd* parent = GetParent(); parent && IsLiveWnd(parent))
    parent->SendMessage(WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
  // Either handler may have destroyed this window already, in which case nothing is left to do.
  if (!m_hWnd) return TRUE;
  SendMessage(WM_DESTROY);
  if (!m_hWnd) return TRUE;
  // Child window objects go first, innermost last to first.
  QList<QWidget*> children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  if (QWidget* inner = GetChildContainer(); inner && inner != w && w->property("fenraNcFrame").toBool())
    children += inner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* c : children) {
    // Widgets without an object of their own are skipped and go with their Qt parent.
    // DestroyWindow deletes widgets only later, so its calls do not invalidate the list being
    // walked.
    if (CWnd* cw = FromWidget(c)) cw->DestroyWindow();
  }
  // Wrappers still attached let go first, otherwise their destructors would queue the widgets for
  // deletion.
  for (const auto& kv : m_tempChildren) kv.second->Detach();
  m_tempChildren.clear();
  for (const auto& kv : m_pState->idToQtTimer) w->killTimer(kv.second);
  m_pState->idToQtTimer.clear();
  m_pState->qtTimerToId.clear();
  // Before Detach, since ReleaseCapture needs the widget to release the mouse and to send
  // WM_CAPTURECHANGED.
  if (g_capture == this) ReleaseCapture();
  // From here on the events caused by hiding the widget no longer reach this object.
  Detach();
  // A combo box takes its dropped list with it (a window of its own).
  if (auto* combo = qobject_cast<QComboBox*>(w)) combo->hidePopup();
  w->hide();
  w->deleteLater();
  AfxMarkIdleDirty();
  PostNcDestroy();  // may delete this
  return TRUE;
}

// Runs the handler before it returns, without going through the queue. The handler may delete this
// window.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowProc(message, wParam, lParam);
}

// Queues the message on the bridge and returns at once. Qt owns the event from then on, and
// delivery checks again that the window still stands.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return FALSE;
  if (!m_pState->bridge) m_pState->bridge = new CWndBridge(this);
  QCoreApplication::postEvent(m_pState->bridge, new PostedMessage(this, message, wParam, lParam));
  AfxMarkIdleDirty();
  return TRUE;
}

namespace {
// Above zero while a HoldBack stands; AfxAnswerWindowSystem does nothing then, so handlers that
// call it do not nest.
int g_nHoldDepth = 0;

// Holds back what must not run inside a blocking operation while the window
// system is given its turn: posted messages, calls and close requests go
// back into the queue afterwards, in their order; timer ticks, input and
// drops are refused. Input is taken from the window system's queue here and
// dropped: left in the queue, it would be delivered once the operation is
// over, and a key pressed during a transfer would act on what the transfer
// left in front.
class HoldBack : public QObject {
 public:
  HoldBack() {
    ++g_nHoldDepth;
    // A filter on the application object sees the events for every object of its thread before
    // their own filters do.
    qApp->installEventFilter(this);
  }
  ~HoldBack() override {
    qApp->removeEventFilter(this);
    --g_nHoldDepth;
    // The toolkit counted a dropped press as the first half of a double
    // click: the next press, after the operation, would complete it.
    if (bDroppedPress) QGuiApplicationPrivate::mousePressButton = Qt::NoButton;
    // An event whose receiver has died meanwhile is deleted here; otherwise postEvent takes it
    // over. The filter is already off, so these events are not caught again by this object.
    for (auto& [obj, ev] : later) {
      if (obj) QCoreApplication::postEvent(obj, ev);
      else delete ev;
    }
  }
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() == PostedMessage::Kind()) {
      auto* p = static_cast<PostedMessage*>(ev);
      // A copy is kept because Qt deletes the original once this returns, and returning true makes
      // it count as delivered.
      later.emplace_back(obj, new PostedMessage(p->wnd, p->msg, p->wParam, p->lParam));
      return true;
    }
    if (ev->type() == CallEvent::Kind()) {
      auto* c = static_cast<CallEvent*>(ev);
      later.emplace_back(obj, new CallEvent(c->fn, c->arg));
      return true;
    }
    switch (ev->type()) {
      case QEvent::Close:
        // The window system asks again once the operation is over.
        later.emplace_back(obj, new QCloseEvent);
        // Tells Qt that the close was refused, so the window stays up for now.
        ev->ignore();
        return true;
      case QEvent::Timer: case QEvent::Shortcut: case QEvent::InputMethod:
      case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop:
        return true;
      default:
        // Keys, mouse, wheel, touch, tablet, context menus, at the window
        // they reach first: a click let through to a widget would have
        // moved the keyboard focus to it before any filter saw it.
        if (ev->type() == QEvent::MouseButtonPress) bDroppedPress = true;
        // Whatever is not input passes, painting, exposing and resizing among it, which is what
        // keeps the windows drawn during the operation.
        return ev->isInputEvent();
    }
  }
  // Owns the events until the destructor posts or deletes them.
  std::vector<std::pair<QPointer<QObject>, QEvent*>> later;
  bool bDroppedPress = false;
};

// The window system's events, its input included (dropped by the hold);
// sockets wait where the event dispatcher honours it (the glib one serves
// them all the same: the hand-over's server waits by itself, see
// AfxInBlockingOperation).
constexpr QEventLoop::ProcessEventsFlags kWindowSystemOnly = QEventLoop::ExcludeSocketNotifiers;

// Number of CBlockingOperation objects standing; they may nest.
int g_nBlockingOps = 0;
// Calls that came due during a blocking operation, in the order they came due.
std::vector<std::function<void()>>& CallsWhenFree() {
  static std::vector<std::function<void()>> calls;
  return calls;
}
}  // namespace

// Shows a window and paints it before returning, for use when the event loop will not run soon.
// The wait gives up after 300 ms, so a window that never appears cannot block the caller for good.
void AfxShowWindowNow(CWnd* pWnd) {
  QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
  if (!w) return;
  w->show();
  HoldBack hold;
  QElapsedTimer waited;
  waited.start();
  // Until the window is on the screen (the offscreen platform has it at once).
  do {
    // Takes at most about 10 ms for a round, after which the conditions are tested again. The hold
    // is in place, so no handler of a posted message runs in between.
    QCoreApplication::processEvents(kWindowSystemOnly, 10);
  } while (w->windowHandle() && !w->windowHandle()->isExposed() && waited.elapsed() < 300);
  // Paints at once, where update would only queue a paint for the event loop.
  w->repaint();
}

void AfxAnswerWindowSystem() {
  // Does nothing without an application object, or when called from an event that is itself being
  // handled under a hold.
  if (!qApp || g_nHoldDepth > 0) return;
  HoldBack hold;
  QCoreApplication::processEvents(kWindowSystemOnly);
}

bool AfxIsHoldingBack() { return g_nHoldDepth > 0; }

void AfxPostCall(void (*fn)(void*), void* arg) {
  // Created on first use and never deleted, so a queued call always finds its receiver.
  static CallReceiver* receiver = new CallReceiver;
  QCoreApplication::postEvent(receiver, new CallEvent(fn, arg));
}

CBlockingOperation::CBlockingOperation() { ++g_nBlockingOps; }

// An inner operation only lowers the count. The outermost one clears the pending input while it
// still counts as blocking, then releases the calls that were kept.
CBlockingOperation::~CBlockingOperation() {
  // What the user gave while the last step ran is dropped too.
  if (g_nBlockingOps == 1) AfxAnswerWindowSystem();
  if (--g_nBlockingOps > 0) return;
  std::vector<std::function<void()>> calls;
  calls.swap(CallsWhenFree());
  // Posted again and not run here, so the calls run from the event loop, outside this destructor.
  // One that finds a new operation under way is simply kept again.
  for (auto& fn : calls) AfxPostCallWhenFree(std::move(fn));
}

bool AfxInBlockingOperation() { return g_nBlockingOps > 0; }

// Runs fn from the event loop, outside blocking operations. The function is moved to the heap
// because a CallEvent carries just a plain pointer.
void AfxPostCallWhenFree(std::function<void()> fn) {
  // A call held back by AfxAnswerWindowSystem is posted again as the same
  // pointer: it is run or kept exactly once.
  AfxPostCall(
      [](void* arg) {
        // Takes ownership first, so the heap copy is freed whether the call is run, kept, or
        // throws.
        std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(arg));
        // Tested at delivery and not at posting: an operation may have begun or ended in between.
        if (g_nBlockingOps > 0) {
          CallsWhenFree().push_back(std::move(*call));
          return;
        }
        (*call)();
      },
      new std::function<void()>(std::move(fn)));
}

// The one gate for sent, posted and Qt-born messages. Messages nest, as when a WM_SIZE handler
// sets a text: each level pushes its own message and starts with callDefault false, then gives the
// outer level its flag back, so an inner default does not count for the outer message.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWndState* st = m_pState.get();
  st->msgStack.push_back(MSG{m_hWnd, message, wParam, lParam, GetTickCount(), {0, 0}});
  bool outer = st->callDefault;
  st->callDefault = false;
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  // The handler may have deleted this object and st with it; in that case only the local result is
  // touched.
  if (IsLiveWnd(this)) {
    // Left for the event filter, which reads it directly after this returns.
    st->lastDefault = st->callDefault;
    st->callDefault = outer;
    st->msgStack.pop_back();
  }
  return result;
}

// FALSE sends the message on to DefWindowProc. WM_COMMAND never gets there: it is always answered
// here, and the result says whether a handler took it.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    *pResult = OnCommand(wParam, lParam);
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    *pResult = 0;
    return OnNotify(wParam, lParam, pResult);
  }
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
  if (!e) return FALSE;
  // The handler's wrapper unpacks its typed arguments from this record.
  AFX_MSGARGS args{message, wParam, lParam, 0, nullptr, pResult};
  *pResult = e->pfn(this, args);
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM lParam) {
  // Setting the text is done at once, so that a handler of WM_SETTEXT can
  // look at the stored text right after its default processing.
  if (message == WM_SETTEXT) {
    SetWidgetText(reinterpret_cast<const char16_t*>(lParam));
    return TRUE;
  }
  // Only notes that the default was wanted. For a message born of a Qt event, the filter then lets
  // Qt do the real default work; for one sent from code, nothing more happens.
  m_pState->callDefault = true;
  return 0;
}

// Lets a handler ask for default processing of the message it is in, with the parameters that
// message arrived with. Outside a message it returns 0.
LRESULT CWnd::Default() {
  if (m_pState->msgStack.empty()) return 0;
  const MSG& m = m_pState->msgStack.back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Points into the message stack, so it must not be kept once the current message has returned;
// null outside a message.
const MSG* CWnd::GetCurrentMessage() const {
  return m_pState->msgStack.empty() ? nullptr : &m_pState->msgStack.back();
}

// The low word of wParam is the id and the high word the notification code. An lParam of 0 marks a
// menu item or accelerator, anything else a control.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(static_cast<DWORD>(wParam));
  int code = HIWORD(static_cast<DWORD>(wParam));
  AfxMarkIdleDirty();
  if (lParam == 0) {
    // A menu item or accelerator: a disabled command does nothing.
    CCmdUI ui;
    ui.m_nID = id;
    // Asks the update handlers now, since the state shown in a menu may be out of date and an
    // accelerator shows none.
    ui.DoUpdate(this, FALSE);
    // Blocks only when a handler did speak about enabling. TRUE counts the command as taken, so it
    // is not offered elsewhere.
    if (ui.m_bEnableChanged && !ui.m_bEnabled) return TRUE;
    code = CN_COMMAND;
  }
  return OnCmdMsg(id, code, nullptr);
}

// The map is searched by the header's code and id, not by wParam. The cast turns the unsigned code
// back into its negative value, so TTN_NEEDTEXTW is looked up as -530.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr) return FALSE;
  const AFX_MSGMAP_ENTRY* e =
      AfxFindMessageEntry(GetMessageMap(), WM_NOTIFY, static_cast<int>(hdr->code), static_cast<UINT>(hdr->idFrom));
  if (!e) return FALSE;
  AFX_MSGARGS args{WM_NOTIFY, wParam, lParam, static_cast<UINT>(hdr->idFrom), hdr, pResult};
  return e->pfn(this, args) != 0;
}

// Commands and their updates take the general command routing. Control notifications are looked up
// in this window's map alone.
BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  if (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI) return CCmdTarget::OnCmdMsg(nID, nCode, pExtra);
  // Control notifications.
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, nCode, nID);
  if (!e) return FALSE;
  // Rebuilds the wParam: id 5 with EN_CHANGE gives 0x03000005. No place for a result is passed.
  AFX_MSGARGS args{WM_COMMAND, MAKEWPARAM(static_cast<int>(nID), nCode), 0, nID, pExtra, nullptr};
  e->pfn(this, args);
  return TRUE;
}

void CWnd::OnClose() { DestroyWindow(); }

// Qt's answer covers the ancestors: a shown child of a hidden window is not visible.
BOOL CWnd::IsWindowVisible() const { return m_hWnd && GetWidget()->isVisible(); }

// Gives the window a shape; a null region makes it rectangular again. Returns 0 only when there is
// no widget.
int CWnd::SetWindowRgn(const CRgn* pRgn, BOOL bRedraw) {
  if (!m_hWnd) return 0;
  QWidget* w = GetWidget();
  if (pRgn && !pRgn->IsNull()) w->setMask(pRgn->GetQRegion());
  else w->clearMask();
  if (bRedraw) w->update();
  return 1;
}

namespace {
// A window hidden or disabled while it (or a child) has the keyboard focus
// takes the focus with it; the toolkit would hand it to the next widget of
// the window, which may belong to another document and activate that one.
void DropFocusFrom(QWidget* w) {
  QWidget* f = QApplication::focusWidget();
  if (f && (f == w || w->isAncestorOf(f))) f->clearFocus();
}
}  // namespace

// Returns whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int nCmdShow) {
  if (!m_hWnd) return FALSE;
  QWidget* w = GetWidget();
  BOOL was = w->isVisible();
  // Only on the way from hidden to shown, and before Qt lays out or paints anything for it.
  if (!was && nCmdShow != SW_HIDE) OnBeforeShow();
  switch (nCmdShow) {
    case SW_HIDE:
      DropFocusFrom(w);
      w->hide();
      break;
    case SW_SHOWMAXIMIZED:
      // A top-level window shown maximised for the first time also takes the
      // screen's work area itself: without a window manager (a bare X server)
      // nobody would act on the maximised state.
      if (w->isWindow() && !was && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
        if (QScreen* screen = w->screen()) w->setGeometry(screen->availableGeometry());
      w->showMaximized();
      break;
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: w->showMinimized(); break;
    // showNormal clears the maximised and minimised states, while the default branch shows the
    // window in the state it has.
    case SW_RESTORE: w->showNormal(); break;
    default: w->show(); break;
  }
  AfxMarkIdleDirty();
  return was;
}

// Returns TRUE when the window was disabled before, following the Windows convention.
BOOL CWnd::EnableWindow(BOOL bEnable) {
  if (!m_hWnd) return FALSE;
  BOOL was = !GetWidget()->isEnabled();
  if (!bEnable) DropFocusFrom(GetWidget());
  GetWidget()->setEnabled(bEnable);
  // was means disabled before, so equal values mean a change: disabled (TRUE) and now enabled
  // (TRUE) sends WM_ENABLE, while enabling an enabled window sends nothing.
  if ((was != FALSE) == (bEnable != FALSE)) SendMessage(WM_ENABLE, bEnable != FALSE);   // the state changed
  return was;
}
BOOL CWnd::IsWindowEnabled() const { return m_hWnd && GetWidget()->isEnabled(); }

// Goes through WM_SETTEXT so that a window class can handle it; DefWindowProc then stores the text
// by SetWidgetText. Null is sent as an empty text.
void CWnd::SetWindowText(const char16_t* text) {
  static const char16_t empty[1] = {0};
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : empty));
}

// Writes to the widget directly and sends no WM_SETTEXT itself. Each kind of control keeps its
// text in a property of its own; the window title serves the rest.
void CWnd::SetWidgetText(const char16_t* text) {
  QWidget* w = GetWidget();
  if (!w) return;
  QString t = ToQ(text);
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->setPlainText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) c->setEditText(t);
  else w->setWindowTitle(t);
}

void CWnd::GetWindowText(CString& text) const {
  QWidget* w = GetWidget();
  if (!w) { text.Empty(); return; }
  QString t;
  if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) t = b->text();
  else if (auto* e = qobject_cast<QLineEdit*>(w)) t = e->text();
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) t = pe->toPlainText();
  else if (auto* g = qobject_cast<QGroupBox*>(w)) t = g->title();
  else if (auto* c = qobject_cast<QComboBox*>(w)) t = c->currentText();
  else t = w->windowTitle();
  text = FromQ(t);
}

CString CWnd::GetWindowText() const {
  CString s;
  GetWindowText(s);
  return s;
}
int CWnd::GetWindowTextLength() const { return GetWindowText().GetLength(); }

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL) {
  if (!m_hWnd) return;
  QWidget* w = GetWidget();
  // Qt keeps setGeometry within a widget's size limits, so a fixed size has to be changed before
  // the move.
  if (AfxIsFixedSizeWindow(w)) AfxFixWindowSize(w, cx, cy);  // it stays fixed, at the new size
  w->setGeometry(x, y, cx, cy);
}

void CWnd::EnableKeyboardInput(BOOL bInputMethod) {
  QWidget* w = GetWidget();
  if (!w) return;
  // Focus by Tab and by click. The input method attribute is what lets composed text arrive, to be
  // sent on as WM_IME_CHAR.
  w->setFocusPolicy(Qt::StrongFocus);
  w->setAttribute(Qt::WA_InputMethodEnabled, bInputMethod != FALSE);
}

void CWnd::GetClientRect(RECT* rc) const {
  QWidget* c = GetClientWidget();
  *rc = c ? RECT{0, 0, c->width(), c->height()} : RECT{0, 0, 0, 0};
}
// In screen coordinates and for the widget itself: a title bar or border drawn by the window
// manager is not included.
void CWnd::GetWindowRect(RECT* rc) const {
  QWidget* w = GetWidget();
  if (!w) { *rc = RECT{0, 0, 0, 0}; return; }
  QPoint p = w->mapToGlobal(QPoint(0, 0));
  *rc = RECT{p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
}
void CWnd::ClientToScreen(POINT* pt) const {
  if (QWidget* c = GetClientWidget()) {
    QPoint p = c->mapToGlobal(QPoint(pt->x, pt->y));
    *pt = POINT{p.x(), p.y()};
  }
}
void CWnd::ClientToScreen(RECT* rc) const {
  POINT a{rc->left, rc->top}, b{rc->right, rc->bottom};
  ClientToScreen(&a);
  ClientToScreen(&b);
  *rc = RECT{a.x, a.y, b.x, b.y};
}
void CWnd::ScreenToClient(POINT* pt) const {
  if (QWidget* c = GetClientWidget()) {
    QPoint p = c->mapFromGlobal(QPoint(pt->x, pt->y));
    *pt = POINT{p.x(), p.y()};
  }
}
void CWnd::ScreenToClient(RECT* rc) const {
  POINT a{rc->left, rc->top}, b{rc->right, rc->bottom};
  ScreenToClient(&a);
  ScreenToClient(&b);
  *rc = RECT{a.x, a.y, b.x, b.y};
}
// Only queues a paint, and Qt merges several of them into one WM_PAINT. UpdateWindow paints at
// once.
void CWnd::Invalidate(BOOL) {
  if (QWidget* c = GetClientWidget()) c->update();
}
void CWnd::InvalidateRect(const RECT* rc, BOOL) {
  QWidget* c = GetClientWidget();
  if (!c) return;
  if (rc) c->update(ToQRect(*rc));
  else c->update();
}
void CWnd::InvalidateRgn(const CRgn* pRgn, BOOL) {
  QWidget* c = GetClientWidget();
  if (!c) return;
  if (pRgn) c->update(pRgn->GetQRegion());
  else c->update();
}
// Gives a region only while WM_PAINT is being handled, because the paint event is lent for that
// time; otherwise pRgn becomes empty and the answer is NULLREGION.
int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL) const {
  CWndState* st = const_cast<CWnd*>(this)->State();
  const QRegion region = st && st->paintEvent ? st->paintEvent->region() : QRegion();
  if (!pRgn) return RGN_ERROR;
  pRgn->CreateFromQRegion(region);
  return region.isEmpty() ? NULLREGION : region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
void CWnd::UpdateWindow() {
  if (QWidget* c = GetClientWidget()) c->repaint();
}
void CWnd::RedrawWindow() {
  if (QWidget* w = GetWidget()) {
    w->update();
    for (QWidget* c : w->findChildren<QWidget*>()) c->update();
    w->repaint();
  }
}

// Skips widgets that have no CWnd. The search stops at the enclosing top-level window, after
// trying it, and a top-level window has no parent here even if it has an owner.
CWnd* CWnd::GetParent() const {
  QWidget* w = GetWidget();
  if (!w || w->isWindow()) return nullptr;
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (CWnd* cw = FromWidget(p)) return cw;
    if (p->isWindow()) break;
  }
  return nullptr;
}

// Searches at any depth, not only direct children. A control without an object gets a temporary
// wrapper from FromHandle; null means no such id.
CWnd* CWnd::GetDlgItem(int nID) const {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (c->property(kIdProp).toInt() != nID) continue;
    if (CWnd* cw = FromWidget(c)) return cw;
    auto it = m_tempChildren.find(nID);
    if (it != m_tempChildren.end() && it->second->GetWidget() == c) return it->second.get();
    return FromHandle(reinterpret_cast<HWND>(c));
  }
  return nullptr;
}

int CWnd::GetDlgCtrlID() const {
  // The widget's property leads while there is a widget; m_nID answers before creation and after
  // destruction.
  return m_hWnd ? GetWidget()->property(kIdProp).toInt() : static_cast<int>(m_nID);
}
void CWnd::SetDlgCtrlID(int nID) {
  m_nID = static_cast<UINT>(nID);
  if (m_hWnd) GetWidget()->setProperty(kIdProp, nID);
}

void CWnd::SetDlgItemText(int nID, const char16_t* text) {
  if (CWnd* c = GetDlgItem(nID)) c->SetWindowText(text);
}
CString CWnd::GetDlgItemText(int nID) const {
  CWnd* c = GetDlgItem(nID);
  return c ? c->GetWindowText() : CString();
}

CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (auto* f = dynamic_cast<CFrameWnd*>(p)) return f;
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  // Starts with this window itself if it is a frame, then climbs until a frame has no frame above
  // it.
  CFrameWnd* f = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
  if (!f) f = GetParentFrame();
  while (f && f->GetParentFrame()) f = f->GetParentFrame();
  return f;
}

void CWnd::SetFont(CFont* pFont, BOOL) {
  // Only the pointer is kept, for GetFont, so the font object must outlive its use there. The
  // widget gets a Qt font of its own.
  m_pFont = pFont;
  if (m_hWnd && pFont) GetWidget()->setFont(pFont->GetQFont());
}
CFont* CWnd::GetFont() const { return m_pFont; }

void CWnd::DragAcceptFiles(BOOL bAccept) {
  // Without this Qt sends the widget no DragEnter or Drop, and so no WM_DROPFILES arises.
  if (m_hWnd) GetWidget()->setAcceptDrops(bAccept);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
  if (!m_hWnd) return 0;
  // An id that is already running is restarted with the new interval, so the id never stands for
  // two Qt timers.
  KillTimer(nIDEvent);
  int qt = GetWidget()->startTimer(static_cast<int>(nElapse), Qt::PreciseTimer);
  if (!qt) return 0;
  // The two maps mirror each other: this one serves KillTimer, the other turns a tick back into
  // the id. Both must change together.
  m_pState->idToQtTimer[nIDEvent] = qt;
  m_pState->qtTimerToId[qt] = nIDEvent;
  return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
  auto it = m_pState->idToQtTimer.find(nIDEvent);
  if (it == m_pState->idToQtTimer.end()) return FALSE;
  if (m_hWnd) GetWidget()->killTimer(it->second);
  m_pState->qtTimerToId.erase(it->second);
  m_pState->idToQtTimer.erase(it);
  return TRUE;
}

CWnd* CWnd::SetCapture() {
  CWnd* old = GetCapture();
  // Set before the old window is told, so that GetCapture inside its handler already names the new
  // one.
  g_capture = this;
  if (old && old != this && old->m_hWnd) old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
  // Qt can grab the mouse only for a visible widget. A hidden window is still recorded as having
  // the capture.
  if (QWidget* c = GetClientWidget(); c && c->isVisible()) c->grabMouse();
  return old;
}
CWnd* CWnd::GetCapture() { return IsLiveWnd(g_capture) ? g_capture : nullptr; }
BOOL CWnd::ReleaseCapture() {
  CWnd* old = GetCapture();
  if (old && old->m_hWnd)
    if (QWidget* c = old->GetClientWidget()) c->releaseMouse();
  // Cleared before the message goes out, so a handler that calls ReleaseCapture again finds
  // nothing to release and does not loop.
  g_capture = nullptr;
  if (old && old->m_hWnd) old->SendMessage(WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

CWnd* CWnd::SetFocus() {
  CWnd* old = GetFocus();
  if (QWidget* c = GetClientWidget()) c->setFocus(Qt::OtherFocusReason);
  return old;
}
// The widget with the focus may be an inner part, such as the line edit of a combo box, so the
// nearest ancestor with an object is returned.
CWnd* CWnd::GetFocus() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (CWnd* c = FromWidget(w)) return c;
  return nullptr;
}
CWnd* CWnd::GetActiveWindow() { return FromWidget(QApplication::activeWindow()); }

// May create a temporary wrapper, through FromHandle, for a widget that has no object yet.
CWnd* CWnd::WindowFromPoint(POINT pt) {
  QWidget* w = QApplication::widgetAt(QPoint(pt.x, pt.y));
  // The part of a control under the point stands for the control.
  for (QWidget* c = w; c; c = c->isWindow() ? nullptr : c->parentWidget())
    if (FromWidget(c) || c->property(kIdProp).toInt()) return FromHandle(reinterpret_cast<HWND>(c));
  return w ? FromHandle(reinterpret_cast<HWND>(w)) : nullptr;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pCtl, BOOL bPrevious) const {
  QWidget* dlg = GetWidget();
  if (!dlg) return nullptr;
  QList<QWidget*> order;
  // The focus chain is a ring through the whole top-level window, so it is walked once round and
  // only widgets inside this one are kept.
  for (QWidget* c = dlg->nextInFocusChain(); c && c != dlg; c = c->nextInFocusChain())
    if (dlg->isAncestorOf(c)) order.push_back(c);
  if (order.isEmpty()) return nullptr;
  int start = pCtl ? static_cast<int>(order.indexOf(pCtl->GetWidget())) : -1;
  const int n = static_cast<int>(order.size());
  for (int k = 1; k <= n; ++k) {
    // Adding 2n keeps the sum from going negative. With n = 3, forward from 2 gives (2 + 1 + 6) %
    // 3 = 0, a wrap to the first; with no start, backward gives (0 - 1 + 6) % 3 = 2, the last.
    int i = ((start < 0 ? (bPrevious ? 0 : -1) : start) + (bPrevious ? -k : k) + 2 * n) % n;
    QWidget* c = order[i];
    // Back where it began: no other control can take the focus by Tab.
    if (pCtl && c == pCtl->GetWidget()) break;
    if (c->isEnabled() && c->isVisible() && (c->focusPolicy() & Qt::TabFocus))
      return FromHandle(reinterpret_cast<HWND>(c));
  }
  return nullptr;
}
void CWnd::BringWindowToTop() {
  if (m_hWnd) GetWidget()->raise();
}

int CWnd::MessageBox(const char16_t* text, const char16_t* caption, UINT type) {
  return AfxShowMessageBox(text, caption, type, this);
}

QWidget* AfxGetMainWidget() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pMainWnd ? app->m_pMainWnd->GetWidget() : nullptr;
}

// --- cursors ------------------------------------------------------------------

namespace {
// The address of such a record serves as the HCURSOR. The caches below never drop one, so a handle
// stays valid as long as the program runs.
struct CursorRec {
  QCursor cursor;
};
HCURSOR g_current = nullptr;
}  // namespace

HCURSOR LoadStandardCursor(UINT_PTR id) {
  static std::map<UINT_PTR, CursorRec*> cache;
  // A new id starts as a null entry, and the reference lets it be filled in place. An id not
  // listed below gets the arrow.
  auto& rec = cache[id];
  if (!rec) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (id) {
      case IDC_IBEAM: shape = Qt::IBeamCursor; break;
      case IDC_WAIT: shape = Qt::WaitCursor; break;
      case IDC_CROSS: shape = Qt::CrossCursor; break;
      case IDC_SIZEALL: shape = Qt::SizeAllCursor; break;
      case IDC_SIZEWE: shape = Qt::SizeHorCursor; break;
      case IDC_SIZENS: shape = Qt::SizeVerCursor; break;
      case IDC_NO: shape = Qt::ForbiddenCursor; break;
      case IDC_HAND: shape = Qt::PointingHandCursor; break;
      default: break;
    }
    rec = new CursorRec{QCursor(shape)};
  }
  return reinterpret_cast<HCURSOR>(rec);
}

namespace {
// The program's own cursors, drawn black on white at 32 x 32 pixels.
void DrawCross(QPainter& p, int cx, int cy, int arm) {
  // A wide white cross first and a thin black one over it: the white edge keeps the cursor visible
  // on dark ground, so the order matters.
  p.setPen(QPen(Qt::white, 3));
  p.drawLine(cx - arm, cy, cx + arm, cy);
  p.drawLine(cx, cy - arm, cx, cy + arm);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(cx - arm, cy, cx + arm, cy);
  p.drawLine(cx, cy - arm, cx, cy + arm);
}

// Sets the hot spot only for an id it knows; for others it returns false and the caller falls
// back.
bool DrawResourceCursor(UINT id, QPainter& p, QPoint* hot) {
  p.setRenderHint(QPainter::Antialiasing, false);
  switch (id) {
    case IDC_BLOCK_ARROW: {   // an arrow with a small square block at its lower right
      const QPointF arrow[] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::white);
      p.drawPolygon(arrow, 7);
      p.setBrush(QColor(245, 217, 129));
      p.drawRect(12, 14, 9, 12);
      *hot = {0, 0};
      return true;
    }
    case IDC_CUR_CONNECT: {   // a cross with a short wire leaving it
      // Centre (8, 8) with arms of 7 spans pixels 1 to 15, and the hot spot below is that centre.
      DrawCross(p, 8, 8, 7);
      p.setPen(QPen(QColor(0, 0, 160), 2));
      p.drawLine(11, 11, 20, 11);
      p.drawLine(20, 11, 20, 20);
      p.setBrush(QColor(0, 0, 160));
      p.drawEllipse(QPoint(20, 20), 2, 2);
      *hot = {8, 8};
      return true;
    }
    case IDC_CUR_CONNECT_PIN: {   // the cross inside a ring: the pointer is on a pin
      DrawCross(p, 8, 8, 7);
      p.setPen(QPen(QColor(200, 0, 0), 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPoint(8, 8), 5, 5);
      *hot = {8, 8};
      return true;
    }
    case IDC_CUR_COMMENT: {   // a text bar with a small note
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(2, 0, 6, 0);
      p.drawLine(4, 0, 4, 15);
      p.drawLine(2, 15, 6, 15);
      p.setBrush(QColor(255, 255, 200));
      p.drawRect(9, 9, 12, 9);
      p.drawLine(11, 12, 19, 12);
      p.drawLine(11, 15, 17, 15);
      *hot = {4, 8};
      return true;
    }
    case IDC_CUR_CUT_JOIN: {   // scissors
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(Qt::black, 1.5));
      // The two blades cross at (7, 8), which is the hot spot.
      p.drawLine(QPointF(1, 1), QPointF(13, 15));
      p.drawLine(QPointF(13, 1), QPointF(1, 15));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(14, 18), 3, 3);
      p.drawEllipse(QPointF(2, 18), 3, 3);
      *hot = {7, 8};
      return true;
    }
    default: return false;
  }
}
}  // namespace

HCURSOR LoadResourceCursor(UINT id) {
  static std::map<UINT, CursorRec*> cache;
  auto& rec = cache[id];
  if (rec) return reinterpret_cast<HCURSOR>(rec);
  QPixmap pixmap(32, 32);
  // A new pixmap has undefined contents, so it is cleared before drawing.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QPoint hot;
  bool drawn = DrawResourceCursor(id, painter, &hot);
  // The painter must let go of the pixmap before a cursor is made from it.
  painter.end();
  // An id the program draws no cursor for is the cross, kept like the others.
  rec = drawn ? new CursorRec{QCursor(pixmap, hot.x(), hot.y())}
              : reinterpret_cast<CursorRec*>(LoadStandardCursor(IDC_CROSS));
  return reinterpret_cast<HCURSOR>(rec);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_current;
  g_current = cursor;
  // A null cursor is remembered but leaves the widget's cursor as it is. The handle must come from
  // one of the two loaders above, since it is read as a CursorRec.
  if (cursor && g_lastMouseWidget) g_lastMouseWidget->setCursor(reinterpret_cast<CursorRec*>(cursor)->cursor);
  return old;
}
HCURSOR GetCursor() { return g_current; }

BOOL GetCursorPos(POINT* pt) {
  QPoint p = QCursor::pos();
  *pt = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL MessageBeep(UINT) {
  QApplication::beep();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  QCursor::setPos(x, y);
  return TRUE;
}

void CWnd::SetForegroundWindow() {
  if (QWidget* w = GetWidget()) {
    // Acts on the top-level window that contains this one, so a child window may be asked too.
    QWidget* top = w->window();
    top->raise();
    top->activateWindow();
  }
}
