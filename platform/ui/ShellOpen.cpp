#include "platform/ui/ShellOpen.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>

#include "platform/core/Folders.h"
#include "platform/ui/Answering.h"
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
    // Its message waits for the end of a blocking operation (a transfer).
    if ((status != QProcess::NormalExit || code != 0) && failed) AfxPostCallWhenFree(failed);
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

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "platform/ui/LocalSocket.h"

namespace {
// The endpoints this program listens on, one in each place.
std::vector<CLocalListener*>& Servers() {
  static std::vector<CLocalListener*> servers;
  return servers;
}
}  // namespace

std::vector<CString> ShellInstanceNames() {
  if (const char* name = std::getenv("FENRA_INSTANCE"); name && *name) return {CString::FromUtf8(name)};
  // A socket in each folder the user's programs share, whatever the
  // environment they were started in (none where no such folder can be
  // used), one for each display: a file opened on one desktop never lands in
  // a window on another. The screen number after the display's '.' is the
  // same desktop.
  const std::vector<CString> folders = GetUserRuntimeFolders();
  if (folders.empty()) return {};
  std::string display;
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) display = w;
  else if (const char* x = std::getenv("DISPLAY"); x && *x) display = x;
  const size_t colon = display.rfind(':');
  if (const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon); colon != std::string::npos && dot != std::string::npos)
    display.erase(dot);
  for (char& c : display)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  const CString socket = display.empty() ? CString(u"instance.sock") : CString::FromUtf8("instance-" + display + ".sock");
  std::vector<CString> names;
  for (const CString& folder : folders) names.push_back(folder + socket);
  return names;
}

CString ShellInstanceName() {
  const std::vector<CString> names = ShellInstanceNames();
  return names.empty() ? CString() : names.front();
}

// The hand-over on the socket, in four steps:
//   the later start sends the names: their number, then each name as its
//     length and its UTF-8 bytes (numbers as 4 bytes, the most significant
//     first), so that a name may hold any character, line breaks too;
//   the running program answers "ok\n": it will take them;
//   the later start confirms with "go\n". The names are the running
//     program's only then: a later start that stopped waiting hangs up
//     without it, opens them in a program of its own, and the running
//     program drops them when it goes on;
//   the running program answers, once it has tried to open them, "in\n"
//     (all opened) or "no\n" (one or more did not; its message, shown after
//     this answer, says why), and the later start ends, with a failure
//     status after "no", or once it has waited its limit for this answer
//     (kHandOverResultWaitMs; the names are the running program's then,
//     whether they opened is not known: a failure status too). A program whose close was
//     asked in between answers "bk\n" instead, at once: the names are given
//     back, and the later start opens them in a program of its own, as it
//     does when the running program hangs up without an answer.
namespace {
constexpr char kTake[] = "ok\n";
constexpr char kConfirm[] = "go\n";
constexpr char kOpened[] = "in\n";
constexpr char kNotOpened[] = "no\n";
constexpr char kGivenBack[] = "bk\n";
constexpr qsizetype kReplyLength = 3;
constexpr qsizetype kMaxRequest = 1 << 20;

void AppendNumber(QByteArray& out, size_t n) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
}

QByteArray EncodeRequest(const std::vector<CString>& paths) {
  QByteArray request;
  AppendNumber(request, paths.size());
  for (const CString& p : paths) {
    const std::string name = AfxFullPath(p).ToUtf8();
    AppendNumber(request, name.size());
    request.append(name.data(), static_cast<qsizetype>(name.size()));
  }
  return request;
}

// The names of a whole request at the front of `bytes` and the number of
// bytes it takes; 0 while it is incomplete, -1 when it is no request.
qsizetype DecodeRequest(const QByteArray& bytes, std::vector<CString>& names) {
  qsizetype at = 0;
  auto number = [&](qsizetype& n) {
    if (bytes.size() - at < 4) return false;
    n = 0;
    for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<unsigned char>(bytes[at++]);
    return true;
  };
  qsizetype count = 0;
  if (!number(count)) return 0;
  if (count == 0 || count > kMaxRequest / 4) return -1;
  names.clear();
  for (qsizetype i = 0; i < count; ++i) {
    qsizetype length = 0;
    if (!number(length)) return 0;
    if (length == 0 || length > kMaxRequest) return -1;
    if (bytes.size() - at < length) return 0;
    names.push_back(CString::FromUtf8(std::string_view(bytes.constData() + at, static_cast<size_t>(length))));
    at += length;
  }
  return at;
}

int Remaining(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

// Whether the program at the other end of the connected socket is this
// user's: a socket of another user's (left in a folder that others could
// write into) is never handed a name, nor taken for the user's program.
bool IsOwnProgram(int socket) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == ::getuid();
}
}  // namespace

namespace {
enum class Handed { NoProgram, Opened, NotOpened, Unanswered, NotTaken };

// The hand-over to the program at one endpoint.
Handed HandOverAt(const CString& name, const std::vector<CString>& paths, const QDeadlineTimer& deadline,
                  int resultWaitMs) {
  CLocalClient socket;
  if (!socket.Connect(name, Remaining(deadline))) return Handed::NoProgram;
  if (!IsOwnProgram(socket.Descriptor())) return Handed::NoProgram;
  if (!socket.Write(EncodeRequest(paths), Remaining(deadline))) return Handed::NotTaken;
  // No answer in time (the running program's next kReplyLength bytes):
  // hanging up (the socket's end) withdraws the request, and this start
  // opens the names itself.
  if (socket.Read(kReplyLength, Remaining(deadline)) != kTake) return Handed::NotTaken;
  // The running program offered to take them: they are its own once the
  // confirmation reaches it. Its answer comes once it has tried to open
  // them, before its message if it could not (the user may leave that up for
  // long); waited for up to resultWaitMs: a program stopped, or asking a
  // question, keeps no start waiting for ever. One that gives them back (it
  // is closing) or hangs up unanswered (it ended) leaves them here.
  socket.Write(kConfirm, Remaining(deadline));
  bool bTimedOut = false;
  const QByteArray result = socket.Read(kReplyLength, resultWaitMs, &bTimedOut);
  if (result == kOpened) return Handed::Opened;
  if (result == kNotOpened) return Handed::NotOpened;
  if (bTimedOut) return Handed::Unanswered;
  return Handed::NotTaken;
}
}  // namespace

BOOL HandOverToRunningInstance(const std::vector<CString>& paths, int timeoutMs, BOOL* pOpened, int resultWaitMs) {
  const QDeadlineTimer deadline(timeoutMs);
  if (pOpened) *pOpened = FALSE;
  // The running program listens in each place that could be used at its
  // start: the first place where a program answers decides.
  for (const CString& name : ShellInstanceNames())
    if (const Handed handed = HandOverAt(name, paths, deadline, resultWaitMs); handed != Handed::NoProgram) {
      if (handed == Handed::NotTaken) return FALSE;
      if (pOpened) *pOpened = handed == Handed::Opened ? TRUE : FALSE;
      return TRUE;
    }
  return FALSE;
}

namespace {
using OpenFn = std::function<bool(const std::vector<CString>&)>;

// A hand-over is under way from the moment its whole request arrived until
// its names have been opened, or its start hung up unconfirmed: what the
// program has offered to take is opened before a close is answered.
int g_nHandOversUnderWay = 0;
std::vector<std::function<void()>>& CallsAfterHandOvers() {
  static std::vector<std::function<void()>> calls;
  return calls;
}
struct UnderWay {
  UnderWay() { ++g_nHandOversUnderWay; }
  ~UnderWay() {
    if (--g_nHandOversUnderWay > 0) return;
    std::vector<std::function<void()>> calls;
    calls.swap(CallsAfterHandOvers());
    for (auto& fn : calls) AfxPostCallWhenFree(std::move(fn));
  }
  UnderWay(const UnderWay&) = delete;
  UnderWay& operator=(const UnderWay&) = delete;
};

// The longest wait for a start's confirmation once it was offered to take
// its names (it confirms at once; one that was stopped must not keep a
// close waiting for ever); ListenForHandOver sets it.
int g_nConfirmWaitMs = kHandOverConfirmWaitMs;
// The program is closing: it offers to take nothing (StopTakingHandOvers).
bool g_bTakingPaused = false;

struct HandOverRequest {
  enum { Reading, Offered, Done } step = Reading;
  QPointer<CLocalConnection> socket;
  QByteArray bytes;
  std::vector<CString> names;
  bool bWaiting = false;   // a turn after the blocking operation is asked for
  std::shared_ptr<UnderWay> underWay;
};

// The requests of sockets still connected: a close that is asked gives back
// what they were offered.
std::vector<std::weak_ptr<HandOverRequest>>& Requests() {
  static std::vector<std::weak_ptr<HandOverRequest>> requests;
  return requests;
}

// The names go back to their start, which opens them in a program of its
// own (it hangs up once it has read this).
void GiveBack(HandOverRequest& request) {
  request.step = HandOverRequest::Done;
  request.underWay.reset();
  if (request.socket) request.socket->Write(kGivenBack);
}

// The request ends unanswered (or its offer withdrawn): its start opens the
// names itself.
void Drop(CLocalConnection* s, HandOverRequest& request) {
  request.step = HandOverRequest::Done;
  request.underWay.reset();
  s->Abort();
}

void TakeHandOver(QPointer<CLocalConnection> s, const OpenFn& open, const std::shared_ptr<HandOverRequest>& request) {
  if (!s || request->step == HandOverRequest::Done) return;
  request->bytes += s->ReadAll();
  if (request->step == HandOverRequest::Reading) {
    const qsizetype used = DecodeRequest(request->bytes, request->names);
    if (used < 0 || (used == 0 && request->bytes.size() > kMaxRequest)) {
      Drop(s, *request);
      return;
    }
    if (used == 0) return;
    if (!request->underWay) request->underWay = std::make_shared<UnderWay>();
    // During a blocking operation (a transfer) no offer is made: the later
    // start waits for its answer, or opens the names in a program of its
    // own when the operation outlasts its wait.
    if (AfxInBlockingOperation()) {
      if (!request->bWaiting) {
        request->bWaiting = true;
        AfxPostCallWhenFree([s, open, request] {
          request->bWaiting = false;
          TakeHandOver(s, open, request);
        });
      }
      return;
    }
    // A program that is closing offers nothing: hanging up leaves the names
    // to their start, which opens them in a program of its own.
    if (g_bTakingPaused) {
      Drop(s, *request);
      return;
    }
    request->bytes.remove(0, used);
    request->step = HandOverRequest::Offered;
    s->Write(kTake);
    QTimer::singleShot(g_nConfirmWaitMs, s.data(), [s, request] {
      if (s && request->step == HandOverRequest::Offered) Drop(s, *request);
    });
  }
  if (request->step != HandOverRequest::Offered) return;
  if (request->bytes.size() < kReplyLength) {
    // Its start hung up unconfirmed: withdrawn.
    if (!s->IsConnected()) {
      request->step = HandOverRequest::Done;
      request->underWay.reset();
    }
    return;
  }
  if (!request->bytes.startsWith(kConfirm)) {
    Drop(s, *request);
    return;
  }
  // Confirmed after a close was asked: not opened behind its questions, to
  // be closed unseen with the rest.
  if (g_bTakingPaused) {
    GiveBack(*request);
    return;
  }
  request->step = HandOverRequest::Done;
  std::shared_ptr<UnderWay> underWay = std::move(request->underWay);
  // Opened once this handler has returned: opening may show a message box,
  // whose event loop would delete the socket (its caller hangs up) under the
  // handler that is still running. Nor before a blocking operation is over:
  // a message box there would run its loop under the operation's hold. It
  // stays under way until it has been opened; a close asked meanwhile gives
  // it back. Its start learns whether they opened as soon as that is known:
  // the messages saying why one did not are held until it has been told.
  AfxPostCallWhenFree([open, request, underWay] {
    if (g_bTakingPaused) {
      GiveBack(*request);
      return;
    }
    CHeldMessageBoxes held;
    const bool opened = open(request->names);
    if (CLocalConnection* socket = request->socket; socket && socket->IsConnected()) {
      socket->Write(opened ? kOpened : kNotOpened);
      socket->Close();
    }
    held.Show();
  });
}

// The requests are the application's: they outlive the endpoint that took
// them (a close that is asked frees the endpoints, and gives back what was
// offered over these).
void ServeHandOvers(CLocalListener* server, const OpenFn& open) {
  while (CLocalConnection* s = server->NextConnection(qApp)) {
    auto request = std::make_shared<HandOverRequest>();
    request->socket = s;
    std::erase_if(Requests(), [](const std::weak_ptr<HandOverRequest>& r) { return r.expired(); });
    Requests().push_back(request);
    auto take = [socket = QPointer<CLocalConnection>(s), open, request] { TakeHandOver(socket, open, request); };
    QObject::connect(s, &CLocalConnection::ReadyRead, s, take);
    // What arrived just before the caller hung up is read here at the
    // latest; a request whose caller hung up unconfirmed ends here.
    QObject::connect(s, &CLocalConnection::Disconnected, s, take);
    QObject::connect(s, &CLocalConnection::Disconnected, s, &QObject::deleteLater);
    take();
  }
}
}  // namespace

namespace {
// What the program does with the names it takes, kept while it takes none
// (it is closing), to take them again when the close is given up.
OpenFn& TakenOpen() {
  static OpenFn open;
  return open;
}
BOOL Listen(const OpenFn& open) {
  const std::vector<CString> names = ShellInstanceNames();
  // A program that still answers in any place keeps its endpoints: listening
  // would put a new socket in its place, and later starts would hand their
  // files to this program instead.
  for (const CString& name : names) {
    CLocalClient probe;
    if (probe.Connect(name, 500) && IsOwnProgram(probe.Descriptor())) return FALSE;
  }
  // It listens in every place: a later start finds it in whichever of them
  // that start can use, also after the system's runtime folder has appeared
  // or gone. A socket left by a program that ended without closing it
  // (killed) is taken over.
  for (const CString& name : names) {
    ::unlink(LocalSocketPath(name).ToUtf8().c_str());
    CLocalListener* server = CLocalListener::Listen(name, qApp);
    if (!server) continue;
    Servers().push_back(server);
    QObject::connect(server, &CLocalListener::NewConnection, server, [server, open] { ServeHandOvers(server, open); });
  }
  return Servers().empty() ? FALSE : TRUE;
}
}  // namespace

BOOL ListenForHandOver(std::function<bool(const std::vector<CString>&)> open, int confirmWaitMs) {
  StopListeningForHandOver();
  g_nConfirmWaitMs = confirmWaitMs;
  TakenOpen() = open;
  return Listen(open);
}

bool IsHandOverUnderWay() { return g_nHandOversUnderWay > 0; }

void CallAfterHandOvers(std::function<void()> fn) {
  if (g_nHandOversUnderWay > 0) CallsAfterHandOvers().push_back(std::move(fn));
  else AfxPostCallWhenFree(std::move(fn));
}

namespace {
// The endpoints go, and their places are free at once for the program of a
// later start. The requests they accepted (the application's) stay, unless
// they go too.
void FreeServers(bool bKeepRequests) {
  for (CLocalListener* server : Servers()) delete server;
  Servers().clear();
  if (bKeepRequests) return;
  for (const std::weak_ptr<HandOverRequest>& r : Requests())
    if (const auto request = r.lock(); request && request->socket) delete request->socket.data();
  Requests().clear();
}
}  // namespace

void StopTakingHandOvers() {
  if (Servers().empty()) return;
  FreeServers(true);
  g_bTakingPaused = true;
  // What was offered and is not confirmed yet goes back at once: the close
  // is not held for it. One not yet offered is dropped when it is whole.
  for (const std::weak_ptr<HandOverRequest>& r : Requests())
    if (const auto request = r.lock(); request && request->step == HandOverRequest::Offered) GiveBack(*request);
}

void TakeHandOversAgain() {
  if (!g_bTakingPaused) return;
  g_bTakingPaused = false;
  // Unless a later start has become the program that takes them meanwhile.
  Listen(TakenOpen());
}

void StopListeningForHandOver() {
  FreeServers(false);
  g_bTakingPaused = false;
  TakenOpen() = nullptr;
}
