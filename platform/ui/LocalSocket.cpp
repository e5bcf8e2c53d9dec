/*
 * Moves bytes over non-blocking AF_UNIX stream sockets in two ways. The listener and the
 * connections it accepts run on the Qt event loop: socket notifiers trigger Receive and Send,
 * which move bytes between the descriptor and two buffers, and End closes the descriptor and
 * reports it. The client has no event loop; it tries each system call first and sleeps in poll()
 * only when the socket isn't ready, against one deadline per call. In the connection and the
 * client, a descriptor of -1 marks the ended state, which the methods test before touching the
 * socket.
 */
#include "platform/ui/LocalSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

namespace {
using Clock = std::chrono::steady_clock;

// The end of a wait of `ms` milliseconds begun now; none for a wait without
// limit (ms < 0).
std::optional<Clock::time_point> DeadlineIn(int ms) {
  if (ms < 0) return std::nullopt;
  return Clock::now() + std::chrono::milliseconds(ms);
}

// What is left of the wait, for poll(): -1 without limit, 0 once it is over.
// Rounded up: a wait never ends before its deadline.
int Remaining(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  // With 0.3 ms left this gives 1, where truncation would give 0 and end the wait early.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Whether `fd` became ready for `events` before the deadline.
bool WaitFor(int fd, short events, const std::optional<Clock::time_point>& deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // The time left is worked out again on each pass, so signals that interrupt poll() don't
    // lengthen the wait.
    const int n = ::poll(&p, 1, Remaining(deadline));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

// The socket address of a path; false when the path does not fit in it.
bool AddressOf(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too: the last byte stays zero from the clearing above
  // and terminates the name.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }
}  // namespace

CString LocalSocketPath(const CString& name) {
  if (!name.IsEmpty() && name[0] == u'/') return name;
  return CString::FromUtf8(QDir::tempPath().toStdString()) + u"/" + name;
}

// ---- a connection served on the event loop ------------------------------------------

CLocalConnection::CLocalConnection(int fd, QObject* parent) : QObject(parent), m_fd(fd) {
  m_pReadable = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
  connect(m_pReadable, &QSocketNotifier::activated, this, &CLocalConnection::Receive);
  m_pWritable = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Write, this);
  // Off until Send meets a full socket. A socket with room counts as writable, so the notifier
  // would otherwise keep firing with nothing to send.
  m_pWritable->setEnabled(false);
  connect(m_pWritable, &QSocketNotifier::activated, this, &CLocalConnection::Send);
}

CLocalConnection::~CLocalConnection() {
  if (m_fd < 0) return;
  // The notifiers are children and outlive this body, so they stop watching before the descriptor
  // is closed and its number can be reused. No Disconnected is emitted here.
  m_pReadable->setEnabled(false);
  m_pWritable->setEnabled(false);
  ::close(m_fd);
}

QByteArray CLocalConnection::ReadAll() { return std::exchange(m_in, QByteArray()); }

void CLocalConnection::Receive() {
  if (m_fd < 0) return;
  bool bArrived = false, bHungUp = false;
  for (;;) {
    char buffer[4096];
    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      m_in.append(buffer, static_cast<qsizetype>(n));
      bArrived = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes means the other end hung up; EAGAIN only means that everything so far has been
    // read.
    bHungUp = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    break;
  }
  // A ReadyRead handler may delete this connection, so the guard is checked before End touches a
  // member.
  const QPointer<CLocalConnection> self(this);
  if (bArrived) emit ReadyRead();
  if (self && bHungUp) End();
}

void CLocalConnection::Write(const QByteArray& bytes) {
  if (!IsConnected()) return;
  // New bytes queue behind unsent ones, which keeps their order when the socket took only part of
  // an earlier write.
  m_out += bytes;
  Send();
}

void CLocalConnection::Send() {
  if (m_fd < 0) return;
  while (!m_out.isEmpty()) {
    const ssize_t n = ::send(m_fd, m_out.constData(), static_cast<size_t>(m_out.size()), MSG_NOSIGNAL);
    if (n >= 0) {
      m_out.remove(0, static_cast<qsizetype>(n));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // The rest stays in m_out, and the notifier calls Send again once there is room.
      m_pWritable->setEnabled(true);
      return;
    }
    // The other end is gone: ended once the writer's handler has returned.
    m_out.clear();
    m_pWritable->setEnabled(false);
    // IsConnected turns false at once, though the descriptor stays open until End runs. The timer
    // is bound to this object, so it is dropped if the object is deleted first.
    m_bClosing = true;
    QTimer::singleShot(0, this, &CLocalConnection::End);
    return;
  }
  m_pWritable->setEnabled(false);
  // Completes a Close that had to wait for the buffer to drain. With nothing queued, Close gets
  // here directly and Disconnected is emitted before it returns.
  if (m_bClosing) End();
}

void CLocalConnection::Close() {
  if (m_fd < 0) return;
  m_bClosing = true;
  Send();
}

void CLocalConnection::Abort() {
  m_out.clear();
  End();
}

void CLocalConnection::End() {
  if (m_fd < 0) return;
  m_pReadable->setEnabled(false);
  m_pWritable->setEnabled(false);
  ::close(m_fd);
  // Cleared before the signal, so a handler that calls Close or Abort returns early and
  // Disconnected isn't repeated. The emit stays last because a handler may delete the object.
  m_fd = -1;
  m_bClosing = false;
  emit Disconnected();
}

// ---- the listening end --------------------------------------------------------------

CLocalListener* CLocalListener::Listen(const CString& name, QObject* parent) {
  const std::string path = LocalSocketPath(name).ToUtf8();
  sockaddr_un final{};
  if (!AddressOf(path, final)) return nullptr;
  // The socket is made in a folder of the user's alone and given its rights
  // there: no other user can reach it before it stands at its place.
  const size_t slash = path.rfind('/');
  // A sibling of the final path, so rename stays within one folder tree. For "/tmp/name" the
  // socket is first made at "/tmp/.XXXXXX/s", with the X's filled in by mkdtemp; this longer path
  // must fit in sun_path as well.
  std::string folder = path.substr(0, slash) + "/.XXXXXX";
  if (!::mkdtemp(folder.data())) return nullptr;
  const std::string made = folder + "/s";
  sockaddr_un address{};
  const int fd = NewSocket();
  // The order matters: the socket already listens and has its rights when rename makes it visible
  // under its final name.
  const bool bListening = fd >= 0 && AddressOf(made, address) &&
                          ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                          ::listen(fd, 50) == 0 && ::chmod(made.c_str(), S_IRWXU) == 0 &&
                          ::rename(made.c_str(), path.c_str()) == 0;
  // The socket file has to go before rmdir, which removes only an empty folder; on success rename
  // has already emptied it.
  if (!bListening) {
    if (fd >= 0) ::close(fd);
    ::unlink(made.c_str());
  }
  ::rmdir(folder.c_str());
  return bListening ? new CLocalListener(fd, path, parent) : nullptr;
}

CLocalListener::CLocalListener(int fd, const std::string& path, QObject* parent)
    : QObject(parent), m_fd(fd), m_path(path) {
  // Device and inode identify this very file, so the destructor can tell it from a later one at
  // the same path.
  if (struct stat st {}; ::stat(path.c_str(), &st) == 0) {
    m_dev = st.st_dev;
    m_ino = st.st_ino;
  }
  m_pWaiting = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
  connect(m_pWaiting, &QSocketNotifier::activated, this, &CLocalListener::NewConnection);
}

CLocalListener::~CLocalListener() {
  m_pWaiting->setEnabled(false);
  ::close(m_fd);
  if (struct stat st {}; ::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
    ::unlink(m_path.c_str());
}

CLocalConnection* CLocalListener::NextConnection(QObject* parent) {
  for (;;) {
    // The flags are given again because accepted sockets don't inherit them from the listener.
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) return new CLocalConnection(fd, parent);
    if (errno != EINTR) return nullptr;
  }
}

// ---- a client's end -----------------------------------------------------------------

bool CLocalClient::Connect(const CString& name, int ms) {
  Close();
  const auto deadline = DeadlineIn(ms);
  sockaddr_un address{};
  if (!AddressOf(LocalSocketPath(name).ToUtf8(), address)) return false;
  m_fd = NewSocket();
  if (m_fd < 0) return false;
  for (;;) {
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EINPROGRESS) {
      int error = 0;
      socklen_t size = sizeof error;
      // Writable only means the attempt is over; SO_ERROR tells whether it succeeded.
      if (WaitFor(m_fd, POLLOUT, deadline) && ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
          error == 0)
        return true;
      break;
    }
    // A listener whose queue of callers is full: tried again until the time
    // runs out.
    if (errno != EAGAIN || Remaining(deadline) == 0) break;
    // Waits 10 ms between tries, or less near the end: with 4 ms left it waits 4.
    const int pause = Remaining(deadline) < 0 ? 10 : std::min(10, Remaining(deadline));
    ::poll(nullptr, 0, pause);
  }
  Close();
  return false;
}

// A false result can follow a partial send, and the connection stays open. The deadline covers the
// whole buffer, not each send.
bool CLocalClient::Write(const QByteArray& bytes, int ms) {
  const auto deadline = DeadlineIn(ms);
  qsizetype at = 0;
  while (m_fd >= 0 && at < bytes.size()) {
    const ssize_t n = ::send(m_fd, bytes.constData() + at, static_cast<size_t>(bytes.size() - at), MSG_NOSIGNAL);
    if (n >= 0) at += static_cast<qsizetype>(n);
    else if (errno == EINTR) continue;
    else if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    else if (!WaitFor(m_fd, POLLOUT, deadline)) return false;
  }
  return m_fd >= 0;
}

QByteArray CLocalClient::Read(qsizetype n, int ms, bool* pTimedOut) {
  const auto deadline = DeadlineIn(ms);
  QByteArray bytes;
  bool bTimedOut = false;
  while (m_fd >= 0 && bytes.size() < n) {
    char buffer[256];
    // Never asks for more than is still missing, so later bytes stay in the socket: for n = 600
    // the requests are at most 256, 256 and 88.
    const size_t want = std::min(sizeof buffer, static_cast<size_t>(n - bytes.size()));
    const ssize_t got = ::recv(m_fd, buffer, want, 0);
    if (got > 0) bytes.append(buffer, static_cast<qsizetype>(got));
    else if (got == 0) break;   // hung up
    else if (errno == EINTR) continue;
    else if (errno != EAGAIN && errno != EWOULDBLOCK) break;
    else if (!WaitFor(m_fd, POLLIN, deadline)) {
      bTimedOut = true;
      break;
    }
  }
  if (pTimedOut) *pTimedOut = bTimedOut;
  return bytes;
}

void CLocalClient::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}
