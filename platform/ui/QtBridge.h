// Internal to platform_ui: the Qt side of windows. Not for block or document code.
#pragma once

#include <utility>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtCore/QRect>
#include <vector>

#include "platform/ui/Wnd.h"

class QPaintEvent;
class QLineEdit;

inline QString ToQ(const CString& s) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(s.GetString()), s.GetLength());
}
inline QString ToQ(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }
inline CString FromQ(const QString& s) {
  return CString(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())));
}
inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// The opaque pixel of a colour.
inline QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
// The record behind an HICON: its image.
struct CIconRec {
  QImage image;
  bool owned = false;   // made for one owner, who destroys it (DestroyIcon)
  UINT pendingId = 0;   // an icon resource whose image is made at first use
};
// The image of an icon resource (the information icon for an id without one).
QImage AfxIconResourceImage(UINT nID);
// An image file read as the format its name's suffix says, not guessed from
// its content: guessing asks every image format plug-in, which loads them
// all. A null image where the file is no such image.
QImage AfxReadImageAsNamed(const QString& path);
inline CIconRec* IconRecOf(HICON h) {
  auto* rec = reinterpret_cast<CIconRec*>(h);
  if (rec && rec->pendingId) rec->image = AfxIconResourceImage(std::exchange(rec->pendingId, 0u));
  return rec;
}

inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline CRect FromQRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

// Event filter that turns Qt events of a window's widgets into messages.
class CWndBridge : public QObject {
 public:
  explicit CWndBridge(CWnd* wnd) : m_pWnd(wnd) {}
  bool eventFilter(QObject* obj, QEvent* ev) override;
  bool event(QEvent* ev) override;  // posted messages
  CWnd* m_pWnd;
};

struct CWndState {
  CWndBridge* bridge = nullptr;
  std::map<int, UINT_PTR> qtTimerToId;   // Qt timer id -> nIDEvent
  std::map<UINT_PTR, int> idToQtTimer;
  std::vector<MSG> msgStack;              // messages being handled (Default, GetCurrentMessage)
  bool callDefault = false;   // the handler asked for the widget's own processing
  bool lastDefault = false;   // that answer for the message WindowProc just finished
  const QPaintEvent* paintEvent = nullptr;  // set while WM_PAINT runs
  QWidget* paintWidget = nullptr;
};

// Windows virtual key of a Qt key (0 when none).
UINT VirtualKeyFromQt(int qtKey);
// The Qt key of a Windows virtual key (0 when none).
int QtKeyFromVirtualKey(UINT vk);
// Records the modifier and button state of the last input event for GetKeyState.
void NoteInputState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// The MK_ flags of buttons and modifiers.
WPARAM MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m);
// Translates a key event into the message Windows would queue, for PreTranslateMessage.
bool KeyEventToMsg(QObject* target, QEvent* ev, MSG& msg, MSG* charMsg);
// Whether the event is the key DispatchMessage is delivering.
bool AfxIsDispatchedKey(const QEvent* ev);
// The live window objects (posted messages to dead ones are dropped).
bool IsLiveWnd(const CWnd* wnd);
// Marks that the user interface changed: idle processing will run.
void AfxMarkIdleDirty();
// Makes the application's own event filter (pre-translation) the first one
// again: a toolkit window that filters the application's events itself (the
// document area takes Ctrl+Tab) installs its filter later, in front of ours.
void AfxPutAppFilterFirst();
// Makes a line edit of a dialog take text only through the edit messages
// (no dropping; its context menu sends WM_CUT, WM_PASTE, ...).
void AfxPrepareLineEdit(QLineEdit* e);
// Makes the widget of a dialog control from its template line (the same
// widgets a dialog template gives); run-time Create of controls uses it.
struct CDlgItemTemplate;
QWidget* AfxMakeDialogControl(const CDlgItemTemplate& t, QWidget* parent);
// A window the user cannot resize (a dialog without a size grip, a property
// sheet) is fixed at its size; the program's own resize fixes it at the new one.
void AfxFixWindowSize(QWidget* w, int cx, int cy);
// Whether w is such a window.
bool AfxIsFixedSizeWindow(const QWidget* w);
// Resizes a window as the program asks, a fixed one staying fixed.
void AfxResizeWindow(QWidget* w, int cx, int cy);
// The common controls of dialog templates (up-down, static bitmaps, etched
// lines): their widget, or NULL for another class.
QWidget* AfxMakeCommonControl(const CDlgItemTemplate& t, QWidget* parent);
// Places a common control once its dialog has all controls (an up-down beside its buddy).
void AfxLayOutCommonControl(QWidget* w);
// The wrapper object of a common control's widget, or NULL.
CWnd* AfxNewCommonControlWrapper(QWidget* w);
// The placeholder widget of control nID of a dialog, given a margin-less
// layout when it has none, for a control that Attach puts into it; or NULL.
QWidget* AfxControlPlaceholder(CWnd* pDialog, int nID);
