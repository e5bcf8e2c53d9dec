// Drags for offscreen tests: the windowing system's drag needs a display, so
// a script plays what it would do, with the same Qt drag events sent to the
// target windows: entering a window (followed at once by a move, as Qt
// does), moves, leaving, and the drop where the last move was accepted (a
// leave otherwise, or when the drag is cancelled).
#pragma once

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <functional>
#include <vector>

#include "platform/ui/DragDrop.h"

namespace dragtest {

struct DragStep {
  QWidget* target;
  QPoint pos;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  // Runs after the move of this step (the drag is still on).
  std::function<void()> check = nullptr;
};

inline Qt::DropActions ToActions(DROPEFFECT e) {
  Qt::DropActions a;
  if (e & DROPEFFECT_COPY) a |= Qt::CopyAction;
  if (e & DROPEFFECT_MOVE) a |= Qt::MoveAction;
  return a;
}

inline DROPEFFECT FromAction(Qt::DropAction a) {
  return a == Qt::CopyAction ? DROPEFFECT_COPY : a == Qt::MoveAction ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

// Plays the steps with the data; returns what the drop did.
inline DROPEFFECT PlayDrag(const QMimeData& mime, DROPEFFECT allowed, const std::vector<DragStep>& steps,
                           bool bCancel = false) {
  const Qt::DropActions actions = ToActions(allowed);
  QWidget* current = nullptr;
  Qt::DropAction accepted = Qt::IgnoreAction;
  const DragStep* last = nullptr;
  for (const DragStep& step : steps) {
    if (step.target != current) {
      if (current) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(current, &leave);
      }
      QDragEnterEvent enter(step.pos, actions, &mime, Qt::LeftButton, step.mods);
      QApplication::sendEvent(step.target, &enter);
      current = step.target;
    }
    QDragMoveEvent move(step.pos, actions, &mime, Qt::LeftButton, step.mods);
    QApplication::sendEvent(step.target, &move);
    accepted = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    last = &step;
    if (step.check) step.check();
  }
  if (!current) return DROPEFFECT_NONE;
  if (bCancel || accepted == Qt::IgnoreAction) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(current, &leave);
    return DROPEFFECT_NONE;
  }
  QDropEvent drop(QPointF(last->pos), actions, &mime, Qt::NoButton, last->mods);
  QApplication::sendEvent(current, &drop);
  return drop.isAccepted() ? FromAction(drop.dropAction()) & allowed : DROPEFFECT_NONE;
}

// While it lives, every drag started (COleDataSource::DoDragDrop) plays the
// steps; it records the data and the result of each drag.
class DragScript {
 public:
  explicit DragScript(std::vector<DragStep> steps, bool bCancel = false) : m_steps(std::move(steps)) {
    m_old = SetDragDropDriver([this, bCancel](const QMimeData& mime, DROPEFFECT allowed) {
      ++nDrags;
      formats = mime.formats();
      text = mime.text();
      result = PlayDrag(mime, allowed, m_steps, bCancel);
      return result;
    });
  }
  ~DragScript() { SetDragDropDriver(std::move(m_old)); }
  int nDrags = 0;
  QStringList formats;
  QString text;
  DROPEFFECT result = DROPEFFECT_NONE;

 private:
  std::vector<DragStep> m_steps;
  DragDropDriver m_old;
};

}  // namespace dragtest
