// Answering the window system inside an operation that does not return to
// the event loop (a transfer waiting on the port).
#pragma once

// Lets the window system have its turn now, so that windows repaint and the
// window manager's pings are answered, under the rules of AfxShowWindowNow:
// posted messages, calls and close requests wait for the event loop, in
// their order; timer ticks, input and drops are refused. Nothing of the
// program's runs meanwhile.
void AfxAnswerWindowSystem();
// Whether AfxShowWindowNow or AfxAnswerWindowSystem is running (the idle
// updates wait for the event loop).
bool AfxIsHoldingBack();
