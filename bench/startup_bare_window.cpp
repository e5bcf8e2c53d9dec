// The yardstick of the start-up benchmark: a bare toolkit window with a menu
// bar and a status bar, shown maximised as the program's main window is, and
// marked as the program marks its first show (FENRA_STARTUP_MARK).
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

#include "platform/ui/StartupMark.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* title : {"&File", "&Edit", "&View", "&Tools", "&Options", "&Window", "&Help"})
    window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("&Open..."));
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.showMaximized();
  AfxMarkFirstShow(&window);
  return QApplication::exec();
}
