// Shows a hosted message-text grid (a timer's parameter and time widgets in
// it) for a person to try by hand, e.g. under Xvfb with xdotool:
//
//   fenra-gridshow [seconds]      (default 60)
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdlib>
#include <memory>

#include "blocks/BlockFactory.h"
#include "grid_host.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  AfxEnsureToolkit();
  RegisterBlockClasses();
  std::unique_ptr<CBlockObj> timer(CreateBlockByType(400));
  timer->m_nId = 9001;
  timer->m_nTime1Base = 1;
  timer->m_nTime1High = 2;
  timer->m_nTime1Low = 30;
  gridtest::Host h;
  h.parent.MoveWindow(0, 0, 640, 260);
  h.AddWidget(2, 3, 7, WIDGET_PARAM, timer.get(), 4)->m_strText = u"On-Delay";
  h.AddWidget(3, 12, 8, WIDGET_TIME, timer.get(), 0);
  h.grid->SetFocus();
  h.grid->SetFocusCell(1, 1);
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < seconds * 1000LL) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return 0;
}
