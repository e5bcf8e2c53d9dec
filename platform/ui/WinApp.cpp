/*
 * Runs the application object and its surroundings: start-up, the event loop, idle updates, key
 * and mouse pre-translation, the profile file, recent files, message boxes and scripted answers
 * for tests. AfxWinMain creates the toolkit, whose hooks send input through CAppFilter to
 * CWinApp::PreTranslateMessage, then calls InitInstance and Run. Input marks the idle state dirty,
 * and the next time the event loop is about to wait, one run of RunIdle refreshes the command
 * states. The CWinApp object must exist before AfxWinMain is called, and the QApplication before
 * the hooks or the signal pipe are installed. Modal functions ask the script first when test mode
 * is on.
 */
#include "platform/ui/WinApp.h"
#include "platform/ui/Toolkit.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QSessionManager>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Folders.h"
#include "platform/core/IniFile.h"
#include "platform/ui/Answering.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Print.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/StartupMark.h"
#include "platform/ui/CommandPictures.h"
#include "platform/ui/TerminationSignals.h"
#include "platform/ui/View.h"

namespace {
// The application constructed last. The pointer is not owned here: the CWinApp constructor sets it
// and its destructor clears it.
CWinApp* g_app = nullptr;
// Starts true, so the first wait of the event loop already brings an idle run.
bool g_idleDirty = true;
// True while a zero timer is queued, so that repeated aboutToBlock signals do not queue a second
// one.
bool g_idlePending = false;

// --- scripted answers ---
struct Answer {
  CModalRecord::Kind kind;
  int box = 0;
  std::function<int(CDialog&)> dialog;
  std::vector<CString> paths;
  UINT menu = 0;
  std::function<void()> whileShown;   // a message box's: runs while it is up
};
bool g_testMode = false;
// Answers are used strictly in the order they were pushed, across the different kinds of modal
// windows.
std::deque<Answer> g_answers;
std::vector<CModalRecord> g_log;

// Looks at the front of the queue alone. With a file dialog's answer in front of a message box's,
// a message box that comes up gets nothing, and the file dialog's answer stays in front for its
// own turn.
bool TakeAnswer(CModalRecord::Kind kind, Answer* out) {
  if (g_answers.empty() || g_answers.front().kind != kind) return false;
  *out = std::move(g_answers.front());
  g_answers.pop_front();
  return true;
}

// The key event DispatchMessage delivers: its window takes it, with no
// pre-translation, and its parents never see it.
const QEvent* g_pDispatchedKey = nullptr;
// Set and restored together with g_pDispatchedKey. The filter compares these pointers and does not
// follow them.
const QObject* g_pDispatchTarget = nullptr;

// --- the event filter of the whole application: pre-translation and idle marking ---
class CAppFilter : public QObject {
 public:
  // Returning true keeps the event from its object. That happens when PreTranslateMessage has used
  // the message, or when a dispatched key reaches an object other than its target.
  bool eventFilter(QObject* obj, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        // This test comes first, so a PreTranslateMessage that itself calls DispatchMessage does
        // not get the same key back and recurse. The target receives the event (false); any other
        // object is denied it (true).
        if (ev == g_pDispatchedKey) return obj != g_pDispatchTarget;
        auto* ke = static_cast<QKeyEvent*>(ev);
        NoteInputState(ke->modifiers(), QGuiApplication::mouseButtons());
        g_idleDirty = true;
        // The window system hands a key to the top-level window first, then the
        // same event to the focus widget: only a widget's delivery is a message.
        if (!qobject_cast<QWidget*>(obj)) return false;
        // A key event that propagates to parents is seen once.
        if (ev == m_lastKey && ke->timestamp() == m_lastStamp) return false;
        // The address alone would not do, since a later event can be built at the same place on
        // the stack. The timestamp tells such a new key from the old one on its way up.
        m_lastKey = ev;
        m_lastStamp = ke->timestamp();
        MSG msg, chr;
        if (!KeyEventToMsg(obj, ev, msg, &chr)) return false;
        CWinApp* app = AfxGetApp();
        if (!app) return false;
        // The key message goes first and its character second, so a key taken as an accelerator
        // brings no character. A wParam or message of zero means there is nothing of that kind to
        // offer.
        if (msg.wParam && app->PreTranslateMessage(&msg)) return true;
        if (chr.message && app->PreTranslateMessage(&chr)) return true;
        return false;
      }
      case QEvent::MouseMove: {
        // Windows hear the mouse move over them (hint windows follow it).
        auto* me = static_cast<QMouseEvent*>(ev);
        // SeenBefore stands first so that it records every delivery, also one to an object that is
        // no widget. Such a delivery does not hide the widget's own: an object that is no widget
        // has no ancestor widget to match.
        if (SeenBefore(ev, obj) || !qobject_cast<QWidget*>(obj)) return false;
        CWinApp* app = AfxGetApp();
        if (!app) return false;
        QPoint p = me->position().toPoint(), g = me->globalPosition().toPoint();
        // A move does not set g_idleDirty: crossing a window with the mouse alone does not start a
        // round of command updates.
        MSG msg{reinterpret_cast<HWND>(obj), WM_MOUSEMOVE, 0, MAKELPARAM(p.x(), p.y()), GetTickCount(), {g.x(), g.y()}};
        return app->PreTranslateMessage(&msg);
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(ev);
        NoteInputState(me->modifiers(), me->buttons());
        g_idleDirty = true;
        if (SeenBefore(ev, obj)) return false;
        CWinApp* app = AfxGetApp();
        if (!app || !qobject_cast<QWidget*>(obj)) return false;
        QPoint p = me->position().toPoint();
        bool left = me->button() == Qt::LeftButton;
        UINT m = ev->type() == QEvent::MouseButtonPress ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN)
                                                        : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
        MSG msg{reinterpret_cast<HWND>(obj), m, 0, MAKELPARAM(p.x(), p.y()), GetTickCount(), {0, 0}};
        return app->PreTranslateMessage(&msg);
      }
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowActivate:
      case QEvent::FocusIn:
        // Showing, hiding, activation and focus can change which commands apply, so they ask for
        // an idle run. They are not turned into messages.
        g_idleDirty = true;
        return false;
      default:
        return false;
    }
  }
  // Kept for comparing addresses; the event may be long gone, so it must not be dereferenced.
  QEvent* m_lastKey = nullptr;
  quint64 m_lastStamp = 0;
  // A mouse event that propagates to the parents of its widget is seen once.
  bool SeenBefore(QEvent* ev, QObject* obj) {
    // An event counts as propagated when address and type match the last one and this widget is an
    // ancestor of the one recorded. The record is left alone in that case, so it still names the
    // innermost widget when the grandparent's turn comes.
    auto* w = qobject_cast<QWidget*>(obj);
    // A press and the release after it may reuse one address: the type tells them apart.
    bool propagated = ev == m_lastMouse && ev->type() == m_lastMouseType && m_lastObj && w &&
                      w->isAncestorOf(qobject_cast<QWidget*>(m_lastObj.data()));
    if (propagated) return true;
    m_lastMouse = ev;
    m_lastMouseType = ev->type();
    m_lastObj = obj;
    return false;
  }
  QEvent* m_lastMouse = nullptr;
  QEvent::Type m_lastMouseType = QEvent::None;
  // Turns null when the widget is destroyed while handling the event; the ancestor test then fails
  // without touching the dead object.
  QPointer<QObject> m_lastObj;
};

CAppFilter* g_appFilter = nullptr;

// A test's stand-in for the desktop's session manager (test mode only).
CSessionEnd* g_pSessionStandIn = nullptr;

class CToolkitSessionEnd : public CSessionEnd {
 public:
  explicit CToolkitSessionEnd(QSessionManager& manager) : m_manager(manager) {}
  BOOL AllowsInteraction() override {
    CSessionEnd* pStandIn = StandIn();
    return pStandIn ? pStandIn->AllowsInteraction() : m_manager.allowsInteraction();
  }
  void Release() override {
    m_manager.release();
    if (CSessionEnd* pStandIn = StandIn()) pStandIn->Release();
  }
  void Cancel() override {
    m_manager.cancel();
    if (CSessionEnd* pStandIn = StandIn()) pStandIn->Cancel();
  }

 private:
  static CSessionEnd* StandIn() { return g_testMode ? g_pSessionStandIn : nullptr; }
  // Borrowed from the commitDataRequest signal, so an object of this class must not outlive the
  // slot that creates it.
  QSessionManager& m_manager;
};

void InstallToolkitHooks() {
  static bool done = false;
  // A call before the application object exists leaves done false, so a later call can still
  // install the hooks.
  if (done || !QCoreApplication::instance()) return;
  done = true;
  g_appFilter = new CAppFilter;
  qApp->installEventFilter(g_appFilter);
  // Idle time: when the event loop is about to wait, run the idle updates once
  // if anything changed since the last run (a zero-timeout timer, no polling).
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
    // The queued timer wakes the loop that was about to block. With nothing changed, no timer is
    // started and the loop sleeps.
    if (!g_idleDirty || g_idlePending) return;
    g_idlePending = true;
    QTimer::singleShot(0, qApp, [] {
      // Cleared before the return below, while g_idleDirty stays set: a run put off by a blocking
      // operation is queued again at a later wait.
      g_idlePending = false;
      // Inside a blocking operation the idle updates wait for the event loop.
      if (AfxIsHoldingBack()) return;
      // Cleared before the run, so that a change made by the idle handlers themselves marks the
      // state dirty again and is not lost.
      g_idleDirty = false;
      if (CWinApp* app = AfxGetApp()) app->RunIdle();
    });
  });
  AfxInstallDocumentHost();
  // The session manager asks each program to save before the session ends.
  QObject::connect(
      qApp, &QGuiApplication::commitDataRequest, qApp,
      [](QSessionManager& manager) {
        // The manager has to be answered before this slot returns, hence the direct connection and
        // an object on the stack.
        CToolkitSessionEnd session(manager);
        AfxQueryEndSession(session);
      },
      Qt::DirectConnection);
}

// Null is treated as empty text, so a null section or entry name looks up the empty name.
std::string Utf8(const char16_t* s) { return CString(s ? s : u"").ToUtf8(); }
}  // namespace

void AfxPutAppFilterFirst() {
  // Qt calls the filter installed last before the others, so taking it out and installing it again
  // puts it ahead of filters added since.
  if (!g_appFilter || !qApp) return;
  qApp->removeEventFilter(g_appFilter);
  qApp->installEventFilter(g_appFilter);
}

void AfxMarkIdleDirty() { g_idleDirty = true; }

// --- CRecentFileList ---------------------------------------------------------------

void CRecentFileList::Add(const CString& path) {
  // Moves a known path to the front instead of listing it twice, and drops the oldest beyond the
  // limit. With room for three, [a, b, c] becomes [c, a, b] when c is added, and adding d then
  // gives [d, c, a].
  auto it = std::find(m_arrNames.begin(), m_arrNames.end(), path);
  if (it != m_arrNames.end()) m_arrNames.erase(it);
  m_arrNames.insert(m_arrNames.begin(), path);
  if (static_cast<int>(m_arrNames.size()) > m_nSize) m_arrNames.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int index) {
  // An index outside the list is ignored.
  if (index >= 0 && index < GetSize()) m_arrNames.erase(m_arrNames.begin() + index);
}

CString CRecentFileList::GetDisplayName(int i) const {
  // Numbers start at one for the user, with the digit as menu mnemonic: index 0 gives "&1 " and
  // the path. The index is not checked here.
  return CString::Formatted(u"&%d %s", i + 1, (*this)[i].GetString());
}

// --- CCommandLineInfo ---------------------------------------------------------------

void CCommandLineInfo::ParseParam(const char16_t* param, BOOL bFlag, BOOL) {
  CString p(param);
  // The caller has already removed the leading sign of an option. Options compare without regard
  // to case, and unknown ones are ignored instead of being taken as file names.
  if (bFlag) {
    if (p.CompareNoCase(u"Embedding") == 0) m_bRunEmbedded = TRUE;
    else if (p.CompareNoCase(u"Automation") == 0) m_bRunAutomated = TRUE;
    else if (p.CompareNoCase(u"p") == 0) m_nShellCommand = FilePrint;
    return;
  }
  if (m_strFileName.IsEmpty()) m_strFileName = p;
  m_arrFileNames.push_back(p);
  // Only the default command is changed, so the order of the arguments does not matter: "-p a.qfb"
  // keeps FilePrint, and "a.qfb -p" goes from FileOpen to FilePrint.
  if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
}

// --- CWinApp ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
  ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
  ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnFileMruFile)
  ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnUpdateFileMruFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char16_t* lpszAppName) : m_strAppName(lpszAppName ? lpszAppName : u"") { g_app = this; }

CWinApp::~CWinApp() {
  // The templates belong to the application from AddDocTemplate on.
  for (CDocTemplate* t : m_templates) delete t;
  delete m_pRecentFileList;
  // If another application object was constructed meanwhile, g_app points to that one and must
  // stay.
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

// The name also forms the profile's folder and file name (GetProfilePath), so a change in what it
// returns makes the program look for its settings elsewhere.
CString CWinApp::GetAppName() const {
  if (!m_strAppName.IsEmpty()) return m_strAppName;
  CString s = AfxLoadString(AFX_IDS_APP_TITLE);
  if (s.IsEmpty()) {
    s = AfxLoadString(128);
    // The string may hold several parts divided by line breaks; the first is the name.
    // "Diagram\nDrawing" gives "Diagram".
    int nl = s.Find(u'\n');
    if (nl >= 0) s = s.Left(nl);
  }
  return s.IsEmpty() ? CString(u"Application") : s;
}

void AfxEnsureToolkit(int* argc, char** argv) {
  if (!QCoreApplication::instance()) {
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so the
    // substitutes must be static and not locals on the stack.
    static int s_argc = 1;
    static char s_name[] = "fenra";
    static char* s_argv[] = {s_name, nullptr};
    new QApplication(argc ? *argc : s_argc, argv ? argv : s_argv);
  }
  HandThemeFoldersToToolkit();
  DeferStandardIcons();
  QFont f(QStringLiteral("Liberation Sans"));
  // A size in pixels, not points, keeps the text the same height whatever resolution the screen
  // reports.
  f.setPixelSize(12);
  QApplication::setFont(f);
  // Has to follow the creation above: the hooks are not installed without an application object.
  InstallToolkitHooks();
}

// False as well when the application object is a plain QCoreApplication, which cannot show
// widgets.
bool AfxToolkitRunning() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

int AfxWinMain(int argc, char** argv) {
  // Static because QApplication holds a reference to it and lowers it when it removes the
  // toolkit's own options from argv.
  static int s_argc = argc;
  AfxEnsureToolkit(&s_argc, argv);
  CWinApp* app = AfxGetApp();
  // The application object is expected to be constructed already, as a global for instance;
  // without one the process ends with status 1.
  if (!app) return 1;
  QStringList args = QCoreApplication::arguments();
  // Starts at 1 to leave out the program's own name. The list must be filled before InitInstance,
  // which is where a program would call ParseCommandLine.
  for (int i = 1; i < args.size(); ++i) app->m_args.push_back(FromQ(args[i]));
  // A failed start does not enter the event loop, but a main window made so far is still destroyed
  // and ExitInstance still runs and gives the exit status.
  if (!app->InitInstance()) {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}

int CWinApp::Run() {
  if (!m_pMainWnd) return ExitInstance();
  // Diagnostics: FENRA_SCREENSHOT=<file.png> saves the main window after start and ends.
  if (const char* shot = std::getenv("FENRA_SCREENSHOT")) {
    // Copied into a string the lambda owns, because the lambda runs later from the event loop.
    std::string path = shot;
    QTimer::singleShot(1500, qApp, [path] {
      if (CWnd* w = AfxGetMainWnd()) w->GetWidget()->grab().save(QString::fromStdString(path));
      QCoreApplication::quit();
    });
  }
  AfxMarkFirstShow(m_pMainWnd->GetWidget());
  // QCoreApplication::exit does nothing to a loop that has not begun, so entering one after the
  // signal was handled would wait with no one left to end it.
  if (!AfxTerminationSignal()) QApplication::exec();   // one during the start ended its loops already
  if (AfxTerminationSignal()) {
    // Ended by a signal: closed as File/Exit closes, with nothing asked.
    CloseAllDocuments(TRUE);
    // m_pMainWnd is tested again here, after the documents and their windows have been closed.
    if (CWnd* main = m_pMainWnd) main->DestroyWindow();
    const int nStatus = ExitInstance();
    // The shell's convention for a process ended by a signal: SIGTERM (15) gives 143. A nonzero
    // status from ExitInstance goes before it.
    return nStatus ? nStatus : 128 + AfxTerminationSignal();
  }
  return ExitInstance();
}

namespace {
// The handler writes to [1] and the event loop reads from [0]. A value of -1 in [0] means the
// handlers are not installed yet.
int g_signalPipe[2] = {-1, -1};
// Written inside the signal handler, which is why it has this type. The rest of the program reads
// g_nEndingSignal, set later from the event loop.
volatile sig_atomic_t g_nSignal = 0;
int g_nEndingSignal = 0;

void OnTerminationSignal(int nSignal) {
  // A handler may interrupt code between a system call and its look at errno, so the value is put
  // back. Nothing but write is called here, as few functions may be used in a handler. If the pipe
  // is full the byte is dropped, and those already in it wake the loop just the same.
  const int saved = errno;
  g_nSignal = nSignal;
  const char c = 1;
  (void)!::write(g_signalPipe[1], &c, 1);
  errno = saved;
}
}  // namespace

void AfxEndOnTerminationSignals() {
  if (g_signalPipe[0] >= 0 || !qApp) return;
  // When no pipe can be made, the signals keep their previous actions. O_NONBLOCK is needed at
  // both ends: the handler must not block, and the reading loop below ends when the pipe is empty.
  if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    char buf[16];
    // Emptied completely, since the notifier fires again for as long as bytes remain.
    while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
    }
    // The first signal handled decides the exit status; another one arriving during the shutdown
    // does not change it.
    if (!g_nEndingSignal) g_nEndingSignal = g_nSignal;
    QCoreApplication::exit(0);
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // System calls that a signal interrupts are resumed where possible instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
  // Ctrl+C in the terminal that started it; a SIGINT its starter chose to
  // ignore (a job started in the background by a script) stays ignored.
  struct sigaction before {};
  if (::sigaction(SIGINT, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) ::sigaction(SIGINT, &action, nullptr);
}

// Zero until the event loop has taken up a signal; the handler alone does not change it.
int AfxTerminationSignal() { return g_nEndingSignal; }

// The value returned becomes the exit status of the process. The recent file list is written here,
// so an override has to call this one to keep it.
int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return 0;
}

BOOL CWinApp::OnIdle(LONG lCount) {
  // The first call of a round updates the command states and asks for another; the second ends the
  // round.
  if (lCount <= 0) {
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
      m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    return TRUE;
  }
  return FALSE;
}

void CWinApp::RunIdle() {
  // With OnIdle as above this makes two calls, for 0 and 1. The limit of eight keeps an override
  // that goes on returning TRUE from holding up the event loop.
  for (LONG n = 0; n < 8 && OnIdle(n); ++n) {
  }
}

bool AfxIsDispatchedKey(const QEvent* ev) { return ev && ev == g_pDispatchedKey; }

LRESULT DispatchMessage(const MSG* pMsg) {
  QWidget* w = pMsg ? reinterpret_cast<QWidget*>(pMsg->hwnd) : nullptr;
  if (!w) return 0;
  const bool bDown = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
  if (bDown || pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP) {
    const int nKey = QtKeyFromVirtualKey(static_cast<UINT>(pMsg->wParam));
    // A virtual key with no counterpart in the toolkit is dropped.
    if (!nKey) return 0;
    // The character a key down brings (TranslateMessage's WM_CHAR) goes with
    // the key event, for the control keys that have one.
    QString text;
    if (bDown && nKey == Qt::Key_Return) text = QStringLiteral("\r");
    else if (bDown && nKey == Qt::Key_Escape) text = QString(QChar(0x1B));
    else if (bDown && nKey == Qt::Key_Tab) text = QStringLiteral("\t");
    else if (bDown && nKey == Qt::Key_Backspace) text = QString(QChar(0x08));
    QKeyEvent key(bDown ? QEvent::KeyPress : QEvent::KeyRelease, nKey, QGuiApplication::keyboardModifiers(), text);
    // Handling the key may dispatch another one. The outer pair is saved and put back, so the
    // filter still recognises the outer event once the inner one is done.
    const QEvent* pOuterKey = g_pDispatchedKey;
    const QObject* pOuterTarget = g_pDispatchTarget;
    g_pDispatchedKey = &key;
    g_pDispatchTarget = w;
    QCoreApplication::sendEvent(w, &key);
    g_pDispatchedKey = pOuterKey;
    g_pDispatchTarget = pOuterTarget;
    // The filter returns for a dispatched key before it marks the idle state, so it is marked
    // here.
    AfxMarkIdleDirty();
    return 0;
  }
  CWnd* pWnd = CWnd::FromWidget(w);
  return pWnd ? pWnd->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam) : 0;
}

namespace {

// The keys a combo box's dropped list takes itself: moving in it, choosing,
// closing it, and the characters typed to find an entry.
bool IsDroppedListKey(const MSG& m) {
  const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
  // Typed characters search the list; with Ctrl held they are commands.
  if (m.message == WM_CHAR) return !bCtrl;
  switch (m.wParam) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
    case VK_RETURN: case VK_ESCAPE: case VK_F4: case VK_SPACE: case VK_TAB:
      return true;
    default:
      break;
  }
  // F4 was accepted above as the key that closes the list. The other function keys go on to the
  // combo box and the windows around it.
  if (m.wParam >= VK_F1 && m.wParam <= VK_F12) return false;
  // Ctrl matters just for the keys not named above: Ctrl+Up is still the list's, Ctrl+S is not,
  // and a plain S is.
  return !bCtrl;
}

}  // namespace

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  QWidget* w = reinterpret_cast<QWidget*>(pMsg->hwnd);
  CWnd* target = nullptr;
  // Climbs from the widget that got the message to the nearest one that has a CWnd, since an inner
  // part of a control may have none of its own.
  for (; w && !target; w = w->parentWidget()) {
    target = CWnd::FromWidget(w);
    // A window of the toolkit's own (a standard dialog, a popup) handles its
    // messages itself, as a modal dialog's loop would: none reaches the
    // windows behind it (the frame's accelerators above all). A combo box's
    // dropped list is part of its combo box: a key the list has no use for
    // (F3, Ctrl+S) is the combo box's, as with the list closed.
    if (!target && w->isWindow() &&
        (!qobject_cast<QComboBox*>(w->parentWidget()) || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN &&
                                                          pMsg->message != WM_KEYUP && pMsg->message != WM_SYSKEYUP &&
                                                          pMsg->message != WM_CHAR) ||
         IsDroppedListKey(*pMsg)))
      return FALSE;
  }
  // The innermost window is asked first and the frame around it later, so a control or dialog can
  // claim a key before the frame's accelerators see it. The first TRUE ends the search.
  for (CWnd* c = target; c; c = c->GetParent())
    if (c->PreTranslateMessage(pMsg)) return TRUE;
  return FALSE;
}

void AfxQueryEndSession(CSessionEnd& session) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // Nothing changed: the session goes on ending without a word.
  bool bChanged = false;
  for (CDocTemplate* t : app->GetDocTemplates())
    for (CDocument* d : t->GetDocuments()) bChanged = bChanged || d->IsModified();
  // AllowsInteraction is asked last because it requests the right to show windows from the session
  // manager, which Release has to give back. With nothing changed it is not requested.
  if (!bChanged || !session.AllowsInteraction()) return;
  // A refused save cancels the end of the session. Release follows in either case, so that the
  // next program gets its turn to ask the user.
  if (!app->SaveAllModified()) session.Cancel();
  session.Release();
}

// Takes ownership: the destructor deletes the template. The order of adding counts, as the first
// template serves new files and unknown extensions.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.push_back(pTemplate); }

CDocument* CWinApp::OpenDocumentFile(const char16_t* lpszFileName) {
  CString path(lpszFileName);
  CDocTemplate* best = nullptr;
  // The first template that knows the extension wins. A path that none knows goes to the first
  // template, and without templates the result is null.
  for (CDocTemplate* t : m_templates)
    if (t->MatchesExtension(path)) { best = t; break; }
  if (!best && !m_templates.empty()) best = m_templates.front();
  return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::SaveAllModified() {
  // Stops at the first refusal; documents saved before it stay saved.
  for (CDocTemplate* t : m_templates)
    if (!t->SaveAllModified()) return FALSE;
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (CDocTemplate* t : m_templates) t->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() const {
  int n = 0;
  for (CDocTemplate* t : m_templates) n += static_cast<int>(t->GetDocuments().size());
  return n;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpen, CDocTemplate* pTemplate,
                               CDocument*) {
  CString filter;
  // Builds pairs of label and pattern divided by bars. For the name "Function Block Files (*.qfb)"
  // and the extension ".qfb" the filter starts with "Function Block Files (*.qfb)|*.qfb|", and the
  // entry for all files follows with the closing double bar.
  if (pTemplate) {
    CString name, ext;
    if (pTemplate->GetDocString(name, CDocTemplate::filterName) && pTemplate->GetDocString(ext, CDocTemplate::filterExt))
      filter = name + u"|*" + ext + u"|";
  }
  filter += u"All Files (*.*)|*.*||";
  CFileDialog dlg(bOpen, nullptr, fileName, lFlags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, m_pMainWnd);
  CString title = AfxLoadString(nIDSTitle);
  if (!title.IsEmpty()) dlg.SetTitle(title);
  // On Cancel fileName keeps what the caller passed in, which also served as the suggested name.
  if (dlg.DoModal() != IDOK) return FALSE;
  fileName = dlg.GetPathName();
  return TRUE;
}

void CWinApp::OnFileNew() {
  // A null path asks the template for a new, empty document.
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString name;
  if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr, nullptr)) return;
  OpenDocumentFile(name);
}

void CWinApp::OnAppExit() {
  // Goes through WM_CLOSE instead of quitting the loop, so the main window's own close handling
  // runs.
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnFileMruFile(UINT nID) {
  if (!m_pRecentFileList) return;
  // The command numbers are consecutive: ID_FILE_MRU_FILE1 + 2 is index 2, the third file. A
  // number beyond the current list does nothing.
  int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  if (index < 0 || index >= m_pRecentFileList->GetSize()) return;
  // A copy, because opening a file may reorder the list while the path is still in use.
  CString path = (*m_pRecentFileList)[index];
  if (OpenDocumentFile(path)) return;
  // A file that another program has open is busy, not gone: it stays listed.
  CFileClaim probe;
  if (probe.Claim(path)) m_pRecentFileList->Remove(index);
}

void CWinApp::OnUpdateFileMruFile(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pRecentFileList && m_pRecentFileList->GetSize() > 0);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  // '-' begins an option. '/' begins a path here, so it begins an option only
  // in the three the program knows ("/p", "/Embedding", "/Automation"): the
  // absolute path of a missing file is a file name, opened (and refused) as
  // any other.
  auto knownSlashOption = [](const CString& a) {
    const CString name = a.Mid(1);
    return name.CompareNoCase(u"p") == 0 || name.CompareNoCase(u"Embedding") == 0 ||
           name.CompareNoCase(u"Automation") == 0;
  };
  for (size_t i = 0; i < m_args.size(); ++i) {
    const CString& a = m_args[i];
    // An argument that names an existing file is a file name even when it starts with '-'. So "-p"
    // becomes the option "p" unless a file of that name is there, and a lone "-" is too short to
    // be an option.
    bool flag = a.GetLength() > 1 && (a[0] == u'-' || (a[0] == u'/' && knownSlashOption(a))) &&
                !QFileInfo::exists(ToQ(a));
    info.ParseParam(flag ? a.Mid(1).GetString() : a.GetString(), flag, i + 1 == m_args.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // Sent as a command and not called directly, so a handler that a derived class maps to
      // ID_FILE_NEW is the one that runs.
      OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr);
      return TRUE;
    case CCommandLineInfo::FileOpen: {
      // Each name in turn: those that cannot be opened are refused by name.
      // (A caller may have filled in the first name alone.)
      bool bAll = true;
      // A name that fails does not stop the ones after it; the result is TRUE only when every one
      // was opened.
      for (const CString& name : info.m_arrFileNames.empty() ? std::vector<CString>{info.m_strFileName} : info.m_arrFileNames)
        if (!OpenDocumentFile(name)) bAll = false;
      return bAll ? TRUE : FALSE;
    }
    default:
      return TRUE;
  }
}

void CWinApp::SetRegistryKey(const char16_t* key) {
  m_strRegistryKey = key ? key : u"";
  if (m_strRegistryKey.IsEmpty()) return;
  // Earlier versions kept the profile in a folder named after the registry
  // key: it moves to the application's folder once.
  namespace fs = std::filesystem;
  const fs::path oldFolder = fs::path((GetUserConfigFolder() + m_strRegistryKey).ToUtf8());
  const fs::path oldFile = oldFolder / (GetAppName() + u".ini").ToUtf8();
  const fs::path newFile = fs::path(GetProfilePath().ToUtf8());
  std::error_code ec;
  // An existing new profile is never overwritten. The calls here take an error code, so a failure
  // throws nothing and leaves the old file where it was.
  if (oldFile == newFile || !fs::is_regular_file(oldFile, ec) || fs::exists(newFile, ec)) return;
  fs::create_directories(newFile.parent_path(), ec);
  fs::rename(oldFile, newFile, ec);
  if (!ec) fs::remove(oldFolder, ec);   // only when nothing else is left in it
}

CString CWinApp::GetProfilePath() const {
  const CString app = GetAppName();
  // The folder from GetUserConfigFolder is expected to end in a slash. An application named
  // "Editor" gets "Editor/Editor.ini" below it.
  return GetUserConfigFolder() + app + u"/" + app + u".ini";
}

CString CWinApp::GetProfileString(const char16_t* section, const char16_t* entry, const char16_t* def) {
  std::string s = Utf8(section), e = Utf8(entry);
  // The file is read anew at each call, so a value just written is seen at once. Names must match
  // exactly, and the first match counts. An entry that is present but empty gives empty text, not
  // the default.
  for (const auto& sec : ReadIni(GetProfilePath().ToUtf8()))
    if (sec.first == s)
      for (const auto& kv : sec.second)
        if (kv.first == e) return CString::FromUtf8(kv.second);
  return def ? CString(def) : CString();
}

BOOL CWinApp::WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value) {
  std::string path = GetProfilePath().ToUtf8();
  std::string s = Utf8(section);
  // A line break would end the line early: the rest would become lines of their own.
  if (!IniTextFits(s) || (entry && !IniTextFits(Utf8(entry))) || (value && !IniTextFits(Utf8(value)))) return FALSE;
  // The whole file is read, changed and written back, which keeps the other sections and entries.
  IniData data = ReadIni(path);
  auto sec = std::find_if(data.begin(), data.end(), [&](const auto& x) { return x.first == s; });
  if (!entry) {  // NULL entry removes the section
    if (sec != data.end()) data.erase(sec);
    return WriteIni(path, data);
  }
  if (sec == data.end()) sec = data.insert(data.end(), {s, {}});
  std::string e = Utf8(entry);
  auto kv = std::find_if(sec->second.begin(), sec->second.end(), [&](const auto& x) { return x.first == e; });
  // A null value removes the entry, while an empty one is stored as an entry with no text.
  if (!value) {
    if (kv != sec->second.end()) sec->second.erase(kv);
  } else if (kv != sec->second.end()) {
    kv->second = Utf8(value);
  } else {
    sec->second.push_back({e, Utf8(value)});
  }
  return WriteIni(path, data);
}

UINT CWinApp::GetProfileInt(const char16_t* section, const char16_t* entry, int def) {
  CString s = GetProfileString(section, entry, nullptr);
  if (s.IsEmpty()) return static_cast<UINT>(def);
  try {
    // std::stoi takes the leading number, so "12px" gives 12. Text without a number, or one too
    // large for int, throws, and the default is returned.
    return static_cast<UINT>(std::stoi(s.ToUtf8()));
  } catch (...) {
    return static_cast<UINT>(def);
  }
}

BOOL CWinApp::WriteProfileInt(const char16_t* section, const char16_t* entry, int value) {
  return WriteProfileString(section, entry, CString::Formatted(u"%d", value));
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  // May be called again: the earlier list is dropped first. A maximum of 0 leaves the program
  // without a recent list, so users of the pointer must test it for null.
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (nMaxMRU == 0) return;
  m_pRecentFileList = new CRecentFileList(static_cast<int>(nMaxMRU));
  std::vector<CString> names;
  for (UINT i = 0; i < nMaxMRU; ++i) {
    CString v = GetProfileString(u"Recent File List", CString::Formatted(u"File%u", i + 1), nullptr);
    // Gaps close up: with File1 and File3 present and File2 missing, the list has two entries.
    if (!v.IsEmpty()) names.push_back(v);
  }
  m_pRecentFileList->m_arrNames = names;
  // Remembered so that SaveStdProfileSettings writes the file only when the list differs from what
  // was loaded.
  m_arrSavedRecentNames = names;
}

BOOL CWinApp::SaveStdProfileSettings(CString* pError) {
  if (!m_pRecentFileList || m_pRecentFileList->m_arrNames == m_arrSavedRecentNames) return TRUE;
  m_arrSavedRecentNames = m_pRecentFileList->m_arrNames;
  std::string path = GetProfilePath().ToUtf8();
  // Read afresh, because other settings may have been written since the list was loaded.
  IniData data = ReadIni(path);
  auto sec = std::find_if(data.begin(), data.end(), [](const auto& x) { return x.first == "Recent File List"; });
  if (sec == data.end()) sec = data.insert(data.end(), {"Recent File List", {}});
  // Emptied first, so a list that has become shorter leaves no old FileN entries behind.
  sec->second.clear();
  for (int i = 0; i < m_pRecentFileList->GetSize(); ++i)
    sec->second.push_back({"File" + std::to_string(i + 1), (*m_pRecentFileList)[i].ToUtf8()});
  return WriteIni(path, data, pError);
}

void CWinApp::AddToRecentFileList(const char16_t* path) {
  if (m_pRecentFileList && path && *path) m_pRecentFileList->Add(path);
}

HCURSOR CWinApp::LoadCursor(UINT nID) const { return ::LoadResourceCursor(nID); }

HICON CWinApp::LoadIcon(UINT nID) const {
  // One record for each number, kept until the process ends, so repeated calls return the same
  // handle. Callers share it and must not delete it.
  static std::map<UINT, CIconRec*> cache;
  CIconRec*& rec = cache[nID];
  if (!rec) {
    rec = new CIconRec;
    // Made when first drawn: the fallback picture asks the style's theme.
    if (nID) rec->pendingId = nID;
    else rec->image = AfxIconResourceImage(nID);
  }
  return reinterpret_cast<HICON>(rec);
}

// --- message boxes ------------------------------------------------------------------

namespace {
struct HeldBox {
  CString text, caption;
  UINT type;
};
// The number of CHeldMessageBoxes objects still holding. Boxes wait in g_heldBoxes, in the order
// they came, while it is above zero.
int g_nHoldingBoxes = 0;
std::vector<HeldBox> g_heldBoxes;
}  // namespace

CHeldMessageBoxes::CHeldMessageBoxes() { ++g_nHoldingBoxes; }

CHeldMessageBoxes::~CHeldMessageBoxes() { Show(); }

void CHeldMessageBoxes::Show() {
  if (m_bShown) return;
  // Makes Show count once: the destructor calls it again after an explicit call, and a second
  // decrement would release another holder's boxes.
  m_bShown = true;
  // With nested holders the boxes stay held until the last one lets go: two holders bring the
  // count from 2 to 1, and nothing is shown yet.
  if (--g_nHoldingBoxes > 0) return;
  std::vector<HeldBox> boxes;
  // Taken out of the shared list before the first is shown, because a box runs an event loop in
  // which new boxes may be held.
  boxes.swap(g_heldBoxes);
  for (const HeldBox& b : boxes) AfxShowMessageBox(b.text, b.caption, b.type, nullptr);
}

int AfxShowMessageBox(const char16_t* text, const char16_t* caption, UINT nType, CWnd* pOwner) {
  CString t(text ? text : u"");
  CString c = caption ? CString(caption) : (AfxGetApp() ? AfxGetApp()->GetAppName() : CString());
  // A box that only tells waits while boxes are held; a question is asked.
  if (g_nHoldingBoxes > 0 && (nType & MB_TYPEMASK) == MB_OK) {
    g_heldBoxes.push_back(HeldBox{t, c, nType});
    // The caller goes on as if the box had been confirmed, though the user has not seen it yet.
    // The owner is not kept, and the box comes up later without one.
    return IDOK;
  }
  int answer = IDOK;
  // Asked after the holding test, so a held box takes its scripted answer only when it is finally
  // shown.
  if (AfxTestTakeMessageBox(t, c, nType, &answer)) return answer;
  QWidget* parent = pOwner && pOwner->m_hWnd ? pOwner->GetWidget() : AfxGetMainWidget();
  QMessageBox box(parent);
  box.setWindowTitle(ToQ(c));
  box.setText(ToQ(t));
  switch (nType & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  // Pairs each toolkit button with the answer the caller expects. The order matters below: the
  // second is the default under MB_DEFBUTTON2, and the last decides the result when no button
  // matches.
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
  switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
  }
  QMessageBox::StandardButtons all;
  for (auto& b : buttons) all |= b.first;
  box.setStandardButtons(all);
  // The buttons' words in the interface's language where the program has
  // them: the interface's text of the string numbered as the answer (IDOK,
  // IDCANCEL, IDYES, ...); else the toolkit's.
  for (auto& b : buttons)
    if (const CString word = AfxLoadUiString(static_cast<UINT>(b.second)); !word.IsEmpty())
      if (QAbstractButton* button = box.button(b.first)) button->setText(ToQ(word));
  box.setDefaultButton((nType & MB_DEFBUTTON2) && buttons.size() > 1 ? buttons[1].first : buttons[0].first);
  int r = box.exec();
  for (auto& b : buttons)
    if (r == b.first) return b.second;
  // Reached when the result is none of the buttons. The last one then stands for the answer:
  // IDCANCEL where there is a Cancel button, IDNO for Yes/No.
  return buttons.back().first == QMessageBox::Cancel ? IDCANCEL : buttons.back().second;
}

int AfxMessageBox(const char16_t* text, UINT nType, UINT) {
  return AfxShowMessageBox(text, nullptr, nType, nullptr);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT) {
  return AfxShowMessageBox(AfxLoadUiString(nIDPrompt), nullptr, nType, nullptr);
}

// --- scripted answers ---------------------------------------------------------------

void CTestAnswers::Enable(bool on) { g_testMode = on; }
bool CTestAnswers::IsEnabled() { return g_testMode; }
void CTestAnswers::Reset() {
  g_answers.clear();
  g_log.clear();
  g_pSessionStandIn = nullptr;
}
void CTestAnswers::SetSessionManager(CSessionEnd* pStandIn) { g_pSessionStandIn = pStandIn; }
void CTestAnswers::PushMessageBox(int answer, std::function<void()> whileShown) {
  g_answers.push_back(Answer{CModalRecord::MessageBox, answer, {}, {}, 0, std::move(whileShown)});
}
void CTestAnswers::PushDialog(std::function<int(CDialog&)> fn) {
  g_answers.push_back(Answer{CModalRecord::Dialog, 0, std::move(fn), {}, 0});
}
void CTestAnswers::PushFileDialog(std::vector<CString> paths) {
  g_answers.push_back(Answer{CModalRecord::FileDialog, 0, {}, std::move(paths), 0});
}
void CTestAnswers::PushMenuChoice(UINT id) { g_answers.push_back(Answer{CModalRecord::PopupMenu, 0, {}, {}, id}); }
// Answers not yet used; a test can check for zero to see that each expected window came up.
size_t CTestAnswers::Pending() { return g_answers.size(); }
const std::vector<CModalRecord>& CTestAnswers::Log() { return g_log; }
std::vector<CModalRecord> CTestAnswers::Shown(CModalRecord::Kind kind) {
  std::vector<CModalRecord> r;
  for (const CModalRecord& m : g_log)
    if (m.kind == kind) r.push_back(m);
  return r;
}

bool AfxTestModeActive() { return g_testMode; }

bool AfxTestTakeMessageBox(const CString& text, const CString& caption, UINT type, int* answer) {
  if (!g_testMode) return false;
  Answer a;
  bool ok = TakeAnswer(CModalRecord::MessageBox, &a);
  // Logged before whileShown runs, so the callback finds its own box in the log. The answer has
  // left the queue by then, and a box the callback brings up takes the next one.
  g_log.push_back(CModalRecord{CModalRecord::MessageBox, caption, text, type, ok});
  if (ok && a.whileShown) a.whileShown();
  // Without a scripted answer the cautious choice is made: OK for a box that only tells, No for
  // Yes/No, and Cancel for the other types.
  UINT kind = type & MB_TYPEMASK;
  *answer = ok ? a.box : (kind == MB_OK ? IDOK : kind == MB_YESNO ? IDNO : IDCANCEL);
  return true;
}

bool AfxTestTakeDialog(CDialog&, const CString& title, UINT templateId, std::function<int(CDialog&)>* fn) {
  if (!g_testMode) return false;
  Answer a;
  // An unexpected dialog does not wait for a user: it gets a function that returns IDCANCEL, and
  // the log marks it as not scripted.
  bool ok = TakeAnswer(CModalRecord::Dialog, &a);
  g_log.push_back(CModalRecord{CModalRecord::Dialog, title, title, templateId, ok});
  *fn = ok ? a.dialog : std::function<int(CDialog&)>([](CDialog&) { return IDCANCEL; });
  return true;
}

bool AfxTestTakeFileDialog(const CString& filter, UINT flags, std::vector<CString>* paths) {
  if (!g_testMode) return false;
  Answer a;
  // Without a scripted answer the caller receives an empty list of paths.
  bool ok = TakeAnswer(CModalRecord::FileDialog, &a);
  g_log.push_back(CModalRecord{CModalRecord::FileDialog, CString(), filter, flags, ok});
  *paths = ok ? a.paths : std::vector<CString>();
  return true;
}

UINT AfxTestTakeMenuChoice(const std::vector<CString>& items) {
  // Does not test for test mode itself, unlike the functions above, so the caller has to.
  Answer a;
  bool ok = TakeAnswer(CModalRecord::PopupMenu, &a);
  CString joined;
  for (size_t i = 0; i < items.size(); ++i) {
    // The items are logged as one text with a line break between them, such as "Cut\nCopy". The
    // result 0 stands for no choice.
    if (i) joined += u"\n";
    joined += items[i];
  }
  g_log.push_back(CModalRecord{CModalRecord::PopupMenu, CString(), joined, 0, ok});
  return ok ? a.menu : 0;
}
