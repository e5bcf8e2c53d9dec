// Answering the window system inside an operation that does not return to
// the event loop (a transfer waiting on the port).
#pragma once

#include <functional>

// Lets the window system have its turn now, so that windows repaint and the
// window manager's pings are answered, under the rules of AfxShowWindowNow:
// posted messages, calls and close requests wait for the event loop, in
// their order; timer ticks and drops are refused, and input (keys, clicks,
// wheel, typed text) is taken from the queue and dropped, so that nothing
// given meanwhile is applied afterwards. Nothing of the program's runs
// meanwhile.
void AfxAnswerWindowSystem();
// Whether AfxShowWindowNow or AfxAnswerWindowSystem is running (the idle
// updates wait for the event loop).
bool AfxIsHoldingBack();

// One blocking operation (a device transfer) runs from the construction of
// this object to its destruction, message boxes it shows included. Its end
// drops the input still queued and posts the calls that waited for it
// (AfxPostCallWhenFree), in their order.
class CBlockingOperation {
 public:
  CBlockingOperation();
  ~CBlockingOperation();
  CBlockingOperation(const CBlockingOperation&) = delete;
  CBlockingOperation& operator=(const CBlockingOperation&) = delete;
};
bool AfxInBlockingOperation();
// Runs fn later on the user-interface thread, from an event loop that runs
// outside any blocking operation: a call that comes due while one runs (in
// a message box's loop, or held back by AfxAnswerWindowSystem) waits for its
// end. What another program hands over opens this way, never in the middle
// of a transfer.
void AfxPostCallWhenFree(std::function<void()> fn);
