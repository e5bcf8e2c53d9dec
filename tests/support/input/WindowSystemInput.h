// Keyboard and mouse input as the window system gives it: queued for the
// toolkit, which takes it from the queue when its event loop (or a
// processEvents call) gets to it. Unlike SyntheticInput.h, which hands events
// to a widget at once, input queued here is subject to what the program does
// with the queue meanwhile (leaves it there, or takes it out and drops it).
// May be called from any thread, as the toolkit's own input readers do.
#pragma once

#include <qpa/qwindowsysteminterface.h>

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QWindow>

namespace input {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

// A key pressed and let go in the window (it reaches the window's focus widget).
inline void QueueKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
  QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, mods, text);
  QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, mods, text);
}

// A left click at a point of the window (window coordinates); twice in a row
// is a double click. With a time stamp (milliseconds, as the window system
// stamps its input) the click counts as given then, whenever it is queued:
// two clicks 100 ms apart by their stamps are a double click.
inline void QueueClick(QWindow* window, QPointF at, ulong timestamp = 0) {
  const QPointF global = at + QPointF(window->geometry().topLeft());
  if (timestamp == 0) {
    QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
    return;
  }
  QWindowSystemInterface::handleMouseEvent<Queued>(window, timestamp, at, global, Qt::LeftButton, Qt::LeftButton,
                                                   QEvent::MouseButtonPress);
  QWindowSystemInterface::handleMouseEvent<Queued>(window, timestamp + 1, at, global, Qt::NoButton, Qt::LeftButton,
                                                   QEvent::MouseButtonRelease);
}

}  // namespace input
