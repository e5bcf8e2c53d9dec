// Two pseudo-terminals joined back to back: what is written to one slave side
// is read from the other, as over a null-modem cable. Lets two programs that
// each open a serial device (the link under test and another Modbus
// implementation) talk to each other.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace simdev {

class PtyBridge {
 public:
  PtyBridge();
  ~PtyBridge();
  PtyBridge(const PtyBridge&) = delete;
  PtyBridge& operator=(const PtyBridge&) = delete;

  bool IsReady() const { return m_master[0] >= 0 && m_master[1] >= 0; }
  const std::string& PathA() const { return m_path[0]; }
  const std::string& PathB() const { return m_path[1]; }

 private:
  void Run();

  int m_master[2] = {-1, -1};
  int m_hold[2] = {-1, -1};
  std::string m_path[2];
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace simdev
