#include "platform/ui/StartupMark.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <cstdlib>

namespace {
// Waits for the first expose of a top-level window; the paint that the
// expose brings runs before the next turn of the event loop.
class FirstShow : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (auto* w = qobject_cast<QWindow*>(watched); event->type() == QEvent::Expose && w && w->isExposed()) Mark();
    return false;
  }
  void Mark() {
    if (m_bDone) return;
    m_bDone = true;
    QTimer::singleShot(0, qApp, [] {
      std::fputs("fenra-shown\n", stdout);
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  }

 private:
  bool m_bDone = false;
};
}  // namespace

void AfxMarkFirstShow(QWidget* window) {
  const char* mark = std::getenv("FENRA_STARTUP_MARK");
  if (!mark || !*mark || !window) return;
  QWindow* handle = window->window()->windowHandle();
  if (!handle) return;
  auto* filter = new FirstShow(handle);
  handle->installEventFilter(filter);
  // Shown before the loop runs: the expose may already have come.
  if (handle->isExposed()) filter->Mark();
}
