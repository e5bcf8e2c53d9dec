// An X server of a test's own, for the parts of a test that need the window
// system itself (the X platform, a window manager's messages).
#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>

#ifdef FENRA_TEST_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace xserver {
// An X server of the test's own (Xvfb) on the first free display from :17,
// stopped at the end. Display() is empty when none could be started.
class XServer {
 public:
  XServer() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return;
    m_server.setStandardErrorFile(QProcess::nullDevice());
    for (int n = 17; n < 100 && m_display.isEmpty(); ++n) {
      if (QFile::exists(QString("/tmp/.X%1-lock").arg(n))) continue;
      m_server.start(xvfb, {QString(":%1").arg(n), "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                            "1024x768x24"});
      // It writes its display number once it takes connections, or ends
      // (another server took the display meanwhile).
      const QDeadlineTimer deadline(10000);
      while (m_server.state() != QProcess::NotRunning && !m_server.canReadLine() && !deadline.hasExpired())
        m_server.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
      if (m_server.canReadLine() && m_server.readLine().trimmed() == QByteArray::number(n))
        m_display = QString(":%1").arg(n);
      else
        Stop();
    }
  }
  ~XServer() { Stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const QString& Display() const { return m_display; }

 private:
  void Stop() {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
      m_server.kill();
      m_server.waitForFinished(5000);
    }
  }
  QProcess m_server;
  QString m_display;
};

#ifdef FENRA_TEST_XCB
// The window manager's close (the title bar's X) given to the window; false
// when the X server refused it.
inline bool CloseWindow(xcb_connection_t* c, xcb_window_t w) {
  auto atom = [c](const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
  };
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = w;
  ev.type = atom("WM_PROTOCOLS");
  ev.data.data32[0] = atom("WM_DELETE_WINDOW");
  ev.data.data32[1] = XCB_CURRENT_TIME;
  xcb_generic_error_t* error =
      xcb_request_check(c, xcb_send_event_checked(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev)));
  const bool sent = error == nullptr;
  std::free(error);
  return sent;
}
#endif

}  // namespace xserver
