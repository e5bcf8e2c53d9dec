// Synthetic keyboard and mouse input for window tests: the events go through
// the toolkit to the widget, as the user's would.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <functional>

#include "platform/ui/Afx.h"

namespace input {

inline Qt::Key KeyOf(QChar c) {
  if (c.isDigit()) return static_cast<Qt::Key>(Qt::Key_0 + c.digitValue());
  if (c.isLetter() && c.unicode() < 128) return static_cast<Qt::Key>(Qt::Key_A + (c.toUpper().unicode() - 'A'));
  switch (c.unicode()) {
    case '.': return Qt::Key_Period;
    case ',': return Qt::Key_Comma;
    case '-': return Qt::Key_Minus;
    case ':': return Qt::Key_Colon;
    case ' ': return Qt::Key_Space;
    default: return Qt::Key_unknown;
  }
}

inline QWidget* W(CWnd* wnd) { return wnd->GetWidget(); }

// Presses and releases a key (with its text) on the widget.
inline void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}
inline void Key(CWnd* wnd, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QString text;
  if (key == Qt::Key_Backspace) text = QString(QChar(8));
  Key(W(wnd), key, mods, text);
}

// Presses and releases a key on a window as the window system delivers it:
// to the window's focus widget, or to the window itself when no widget of
// it has the focus.
inline void KeyToWindow(QWidget* window, Qt::Key key, const QString& text = QString()) {
  QWidget* focus = window->window()->focusWidget();
  Key(focus ? focus : window->window(), key, Qt::NoModifier, text);
}

// Types each character of a text.
inline void Type(QWidget* w, const QString& text) {
  for (QChar c : text) Key(w, KeyOf(c), Qt::NoModifier, QString(c));
}
inline void Type(CWnd* wnd, const QString& text) { Type(W(wnd), text); }
// Types each character of a text into whichever widget has the focus as
// the key arrives, as the window system delivers keys: a field that moves
// the focus on takes none of the keys after.
inline void TypeAtFocus(const QString& text) {
  for (QChar c : text)
    if (QWidget* w = QApplication::focusWidget()) Key(w, KeyOf(c), Qt::NoModifier, QString(c));
}

inline void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Click(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonPress, pos, button);
  Mouse(w, QEvent::MouseButtonRelease, pos, button);
}
// A click of the user's on a control: the press gives it the focus first
// (where its focus policy takes clicks), as the window system's press does.
inline void ClickControl(QWidget* w) {
  if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
  Click(w, w->rect().center());
}

// Processes events until the condition holds or the time (ms) is up.
inline bool WaitFor(const std::function<bool()>& cond, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// What the window shows of a widget (its backing store, nothing painted
// anew), and what a fresh paint of it gives, to tell stale pixels.
inline QImage ShownImage(QWidget* w) {
  QWidget* top = w->window();
  const QPoint origin = w->mapTo(top, QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(top->winId(), origin.x(), origin.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}
inline QImage FreshImage(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace input
