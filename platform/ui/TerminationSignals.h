// The end of the program by a signal of the system (a logout, `kill`,
// Ctrl+C in its terminal).
#pragma once

// From now on SIGTERM, SIGHUP and SIGINT (unless its starter ignores it) end the program as its close does, without
// a question: every event loop ends, the documents close unsaved and
// CWinApp::Run goes on to ExitInstance, so that what the program keeps in
// shared places (its hand-over sockets, its claims, its temporary folder,
// its undo steps) goes with it. The handler only writes to a pipe, which the
// event loop reads. Run then answers 128 + the signal's number.
void AfxEndOnTerminationSignals();
// The signal that ended the event loops; 0 while none did.
int AfxTerminationSignal();
