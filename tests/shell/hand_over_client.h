// A later start's side of the hand-over: run beside the test on a thread of
// its own, as a second program would, while the test's thread goes on
// handling the running program's events; whole (the program's own call) or
// written out step by step, for tests that stop the start between its steps
// (after the offer, before its confirmation) or end it in the middle.
#pragma once

#include <QtCore/QByteArray>
#include <QtNetwork/QLocalSocket>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/ShellOpen.h"
#include "support/input/SyntheticInput.h"

namespace handoverclient {

// The request that hands over the one name.
inline QByteArray Request(const std::string& name) {
  QByteArray request;
  for (size_t n : {size_t{1}, name.size()})
    for (int shift = 24; shift >= 0; shift -= 8) request += static_cast<char>((n >> shift) & 0xFF);
  return request + QByteArray::fromStdString(name);
}

// The running program's next answer ("ok\n", "in\n", ...): what came in
// while the start wrote is read first. Shorter when the program hung up or
// `ms` passed.
inline QByteArray Reply(QLocalSocket& socket, int ms) {
  QByteArray answer = socket.read(3);
  while (answer.size() < 3 && socket.waitForReadyRead(ms)) answer += socket.read(3 - answer.size());
  return answer;
}

// A start's body run on a thread of its own. However the test ends (a failed
// assertion too), `release` lets a start that waits for the test go and the
// thread is joined before the scope is left.
class Beside {
 public:
  explicit Beside(std::function<void()> body, std::function<void()> release = nullptr)
      : m_release(std::move(release)), m_thread([this, body = std::move(body)] {
          body();
          m_done = true;
        }) {}
  ~Beside() { Join(); }
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;

  bool Done() const { return m_done; }
  // Waits up to `ms` for the start to end and `also` to hold, then joins it:
  // whether both came in time.
  bool Finish(int ms, const std::function<bool()>& also = nullptr) {
    const bool bInTime = input::WaitFor([&] { return m_done.load() && (!also || also()); }, ms);
    Join();
    return bInTime;
  }
  void Join() {
    if (m_release) m_release();
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::function<void()> m_release;
  std::atomic<bool> m_done = false;
  std::thread m_thread;  // last: it starts once the rest is set
};

// A start handing its names over with the program's own call; what it was
// answered is read once it has ended.
class HandingOver {
 public:
  HandingOver(std::vector<CString> paths, int ms)
      : m_start([this, paths = std::move(paths), ms] { m_taken = HandOverToRunningInstance(paths, ms, &m_opened); }) {}

  bool Done() const { return m_start.Done(); }
  bool Finish(int ms, const std::function<bool()>& also = nullptr) { return m_start.Finish(ms, also); }
  BOOL Taken() const { return m_taken; }
  BOOL Opened() const { return m_opened; }

 private:
  BOOL m_taken = FALSE, m_opened = FALSE;
  Beside m_start;  // last: it starts once the rest is set
};

}  // namespace handoverclient
