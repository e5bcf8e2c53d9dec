// Opening a file with the desktop's program for it (a web page in the
// browser), as the shell would open a double-clicked file.
#pragma once

#include <functional>

#include "platform/core/String.h"

// Asks the desktop to open the file; FALSE when no program to open it could
// be started. A program that starts and then reports that it could not open
// the file (the desktop has no viewer for it) calls `failed` afterwards, on
// the user-interface thread. In test mode (or with a hook installed) the
// request only goes to the hook.
BOOL ShellOpenFile(const CString& path, std::function<void()> failed = nullptr);
// Replaces the desktop for tests: the hook gets each path and gives the
// result (FALSE: no viewer could be started).
void SetShellOpenHook(std::function<BOOL(const CString&)> hook);
// What ShellOpenFile does outside tests: runs the desktop's opener
// ("xdg-open", else "sensible-browser", looked up in PATH) on the file.
BOOL ShellRunOpener(const CString& path, std::function<void()> failed);

// One running program per user: a later start that names files hands them
// over to the running program (a local socket named by ShellInstanceName)
// and ends, as a double-clicked file opens in the running program.
#include <vector>

// "instance-<display>.sock" in each folder the user's programs share
// (GetUserRuntimeFolders; one running program per display), or
// $FENRA_INSTANCE alone when set (tests). Empty where no such folder can be
// used: there is no hand-over then (HandOverToRunningInstance and
// ListenForHandOver answer FALSE).
std::vector<CString> ShellInstanceNames();
// The first of them; empty when there is none.
CString ShellInstanceName();
// Sends the paths (made absolute; any characters, line breaks too) to the
// running program (at the first of its endpoints that answers) and waits up
// to `timeoutMs` for its answer. TRUE when it took them: they are its own,
// and this call then waits up to `resultWaitMs` until the running program
// has tried to open them (it answers before its messages are shown);
// *pOpened tells whether all opened there (FALSE: its message says why, or
// it did not answer within the limit). FALSE when none runs, it did not
// answer in time (busy, stopped), or it gave them back (it is closing, or
// ended before opening them): the running program never opens these paths,
// and the caller opens them itself.
// The usual wait of a start for the running program's first answer.
constexpr int kHandOverAnswerWaitMs = 3000;
// The longest wait of a start for the running program to say whether its
// files opened (it opens them as soon as it is free of what it does).
constexpr int kHandOverResultWaitMs = 30000;
BOOL HandOverToRunningInstance(const std::vector<CString>& paths, int timeoutMs = kHandOverAnswerWaitMs,
                               BOOL* pOpened = nullptr, int resultWaitMs = kHandOverResultWaitMs);
// The longest wait for a later start's confirmation once it was offered to
// take its names: a start that stopped in between holds a close back no
// longer (the request is withdrawn).
constexpr int kHandOverConfirmWaitMs = 5000;
// Takes hand-overs from later starts: each set of paths that its later start
// confirmed arrives through `open` on the user-interface thread, after the
// socket's handler has returned (`open` may run an event loop); `open`
// answers whether all opened, which the start is told before the messages
// that only tell (CHeldMessageBoxes) shown while they opened. A set whose start
// hung up unconfirmed, or did not confirm within `confirmWaitMs` of the
// offer, is dropped. It listens at every endpoint, so
// that a later start meets it in whichever place that start can use. FALSE,
// with the endpoints left as they are, when another program answers at any
// of them, or when it could listen at none; the endpoint of a program that
// ended without closing it is taken over.
BOOL ListenForHandOver(std::function<bool(const std::vector<CString>&)> open,
                       int confirmWaitMs = kHandOverConfirmWaitMs);
// From the moment a close is asked the program takes no hand-over: it stops
// listening (its endpoints are freed), so that a later start opens its files
// in a program of its own, which listens in its place; what a start was
// offered, or confirmed, and has not begun to open goes back to that start,
// which opens it itself. An open already begun goes on. Nothing when it
// does not listen.
void StopTakingHandOvers();
// The close was given up: it listens again as ListenForHandOver did, unless
// another program answers meanwhile. Nothing unless StopTakingHandOvers
// stopped it.
void TakeHandOversAgain();
void StopListeningForHandOver();
// Whether files a later start handed over are on their way in: its whole
// request arrived, and they are neither opened (`open` has returned) nor
// withdrawn (the start hung up unconfirmed). A close is answered after them.
bool IsHandOverUnderWay();
// Runs fn on the user-interface thread once no hand-over is under way (and
// no blocking operation runs, see AfxPostCallWhenFree); posted at once when
// none is.
void CallAfterHandOvers(std::function<void()> fn);
