#include "platform/ui/ShellOpen.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include "platform/core/Folders.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WinApp.h"

namespace {
std::function<BOOL(const CString&)>& Hook() {
  static std::function<BOOL(const CString&)> hook;
  return hook;
}
}  // namespace

void SetShellOpenHook(std::function<BOOL(const CString&)> hook) { Hook() = std::move(hook); }

BOOL ShellOpenFile(const CString& path, std::function<void()> failed) {
  if (Hook()) return Hook()(path);
  if (AfxTestModeActive()) return TRUE;   // tests never start a browser
  return ShellRunOpener(path, std::move(failed));
}

BOOL ShellRunOpener(const CString& path, std::function<void()> failed) {
  QString opener;
  for (const char* name : {"xdg-open", "sensible-browser"})
    if (opener = QStandardPaths::findExecutable(QString::fromLatin1(name)); !opener.isEmpty()) break;
  if (opener.isEmpty()) return FALSE;
  // The opener may run the viewer in the foreground until the user closes
  // it; it ends at once with an error when there is no viewer. It belongs
  // to no object that would end it with the program: the viewer outlives us.
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setArguments({ToQ(path)});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
    if ((status != QProcess::NormalExit || code != 0) && failed) failed();
    process->deleteLater();
  });
  process->start();
  if (!process->waitForStarted(5000)) {
    delete process;
    return FALSE;
  }
  return TRUE;
}

// --- one running program ------------------------------------------------------------

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include <QtCore/QDir>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

namespace {
QLocalServer*& Server() {
  static QLocalServer* server = nullptr;
  return server;
}
}  // namespace

CString ShellInstanceName() {
  if (const char* name = std::getenv("FENRA_INSTANCE"); name && *name) return CString::FromUtf8(name);
  // A socket in the user's private temporary folder, one for each display:
  // a file opened on one desktop never lands in a window on another. The
  // screen number after the display's '.' is the same desktop.
  std::string display;
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) display = w;
  else if (const char* x = std::getenv("DISPLAY"); x && *x) display = x;
  const size_t colon = display.rfind(':');
  if (const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon); colon != std::string::npos && dot != std::string::npos)
    display.erase(dot);
  for (char& c : display)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return GetUserTempFolder() + (display.empty() ? CString(u"instance.sock") : CString::FromUtf8("instance-" + display + ".sock"));
}

BOOL HandOverToRunningInstance(const std::vector<CString>& paths, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(ToQ(ShellInstanceName()));
  if (!socket.waitForConnected(timeoutMs)) return FALSE;
  // One path a line (UTF-8), then an empty line; the program answers "ok".
  QByteArray request;
  for (const CString& p : paths) request += QByteArray::fromStdString(AfxFullPath(p).ToUtf8()) + '\n';
  request += '\n';
  socket.write(request);
  if (!socket.waitForBytesWritten(timeoutMs)) return FALSE;
  QByteArray answer;
  while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs)) answer += socket.readAll();
  return answer.startsWith("ok") ? TRUE : FALSE;
}

BOOL ListenForHandOver(std::function<void(const std::vector<CString>&)> open) {
  StopListeningForHandOver();
  const QString name = ToQ(ShellInstanceName());
  // A program that still answers there keeps its endpoint: listening would
  // put a new socket in its place, and later starts would hand their files
  // to this program instead.
  {
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
      probe.abort();
      return FALSE;
    }
  }
  // A socket left by a program that ended without closing it (killed) is
  // taken over.
  QLocalServer::removeServer(name);
  auto* server = new QLocalServer(qApp);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(name)) {
    delete server;
    return FALSE;
  }
  Server() = server;
  QObject::connect(server, &QLocalServer::newConnection, server, [server, open] {
    while (QLocalSocket* s = server->nextPendingConnection()) {
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(s, &QLocalSocket::readyRead, s, [s, open, buffer] {
        *buffer += s->readAll();
        if (!buffer->contains("\n\n") && *buffer != "\n") return;
        std::vector<CString> paths;
        for (const QByteArray& line : buffer->split('\n'))
          if (!line.isEmpty()) paths.push_back(FromQ(QString::fromUtf8(line)));
        buffer->clear();
        s->write("ok\n");
        s->flush();
        // Opened once this handler has returned: opening may show a message
        // box, whose event loop would delete the socket (its caller hangs up)
        // under the handler that is still running.
        QMetaObject::invokeMethod(qApp, [open, paths] { open(paths); }, Qt::QueuedConnection);
      });
    }
  });
  return TRUE;
}

void StopListeningForHandOver() {
  delete Server();
  Server() = nullptr;
}
