// A simulated controller at the far end of a serial link: it owns the master
// side of a pseudo-terminal and answers the device protocol on its own thread.
// The link under test opens the slave side (SlavePath()) through the real
// serial port code. Switches inject the faults of a real link.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Types.h"

namespace simdev {

// Faults applied to the replies (to every function, or only to onlyFunction).
struct SimFaults {
  BYTE onlyFunction = 0;        // 0: every function
  bool silent = false;          // no reply at all
  int partialBytes = -1;        // >= 0: only this many bytes of the reply
  BYTE exceptionCode = 0;       // non-zero: an exception frame with this code
  bool badCrc = false;          // last CRC byte inverted
  bool wrongSlave = false;      // slave byte changed (CRC made valid again)
  bool wrongFunction = false;   // function byte changed (CRC made valid again)
  bool shortBeginReply = false; // begin download/upload answer in 17 bytes; 100 as a memory card
  int corruptRegister = -1;     // holding register whose stored value is corrupted when written
  int corruptMessageRegister = -1;  // the same in the message-text space
  bool rejectPassword = false;  // every password is refused
  int replyDelayMs = 0;         // pause before the reply
  int skipMatching = 0;         // the first this many matching requests are answered soundly
  int countMatching = -1;       // >= 0: only this many matching requests (after the skipped) are faulted
  int dropAfterRequests = -1;   // >= 0: the line drops (the terminal closes) once this many requests arrived
};

struct SimConfig {
  BYTE typeByte = 0x51;      // device type (series) byte; 0x83 WiFi module, 0x74 remote WiFi
  BYTE typeByte2 = 0x02;     // byte after it in the device information
  WORD firmware = 0xC200;    // firmware version of the begin replies
  BYTE address = 1;          // own slave address; address 0 is answered too
  bool line = true;          // false: no pseudo-terminal and no thread; Reply() answers in process
};

class SimController {
 public:
  explicit SimController(const SimConfig& config = SimConfig());
  ~SimController();
  SimController(const SimController&) = delete;
  SimController& operator=(const SimController&) = delete;

  // Path of the pseudo-terminal's slave side, for the link to open.
  const std::string& SlavePath() const { return m_slavePath; }
  // False when no pseudo-terminal could be made (the tests then skip).
  bool IsReady() const { return m_master >= 0; }

  // The answer to one request frame, without the faults and the timing of a
  // line (a controller made with line false; the request is recorded). Empty
  // when the device would not answer (a damaged request, another address).
  std::vector<BYTE> Reply(const std::vector<BYTE>& request);
  // Device memory from image bytes in wire order: the image registers from
  // 35840 on and the message-text registers from 0.
  void SetImage(const std::vector<BYTE>& image, const std::vector<BYTE>& messages);

  void SetFaults(const SimFaults& faults);
  void ClearFaults() { SetFaults(SimFaults()); }
  // Paces received requests and sent replies at this baud rate (10 bits a
  // byte); 0 sends at once. A reply starts when the request's last byte
  // would have arrived and each of its bytes leaves when due from then: a
  // late wake-up of the device's thread on a busy machine does not delay it.
  void SetBaudRate(int baud);

  // Device state.
  void SetHoldingRegister(WORD reg, WORD value);
  WORD HoldingRegister(WORD reg) const;
  WORD MessageRegister(WORD reg) const;
  void SetInputRegister(WORD reg, WORD value);
  void SetCoil(WORD bit, bool on);
  void SetDiscreteInput(WORD bit, bool on);
  // Password in wire order (pairs of letters exchanged, 0xFF after the last).
  void SetPassword(const BYTE password[8]);
  // Program size (image registers) and message-text registers that a begin
  // upload reports; a completed download sets them too.
  void SetProgramSize(WORD imageRegisters, WORD messageRegisters);
  std::vector<BYTE> SummerWinterMemory() const;
  int LastEndDownloadFlag() const;
  // Program image as stored: the registers from 35840 on, in wire order.
  std::vector<BYTE> ImageBytes(int nBytes) const;
  std::vector<BYTE> MessageBytes(int nBytes) const;
  bool HasPassword() const;
  WORD ProgramRegisters() const;
  // The line was dropped by the fault switch.
  bool LineDropped() const { return m_dropped; }

  // What arrived: every complete request frame, and every byte.
  std::vector<std::vector<BYTE>> Requests() const;
  std::vector<BYTE> ReceivedBytes() const;
  // Bytes the controller has put on the line (replies and injected bytes).
  size_t SentBytes() const { return m_sent; }
  size_t RequestCount() const;
  void ClearRecords();
  // Writes bytes towards the link now (stale data on the line).
  void InjectBytes(const std::vector<BYTE>& bytes);

 private:
  void Run();
  void TakeFrames(std::chrono::steady_clock::time_point now);
  void Serve(const std::vector<BYTE>& request, std::chrono::steady_clock::time_point arrived);
  std::vector<BYTE> Answer(const std::vector<BYTE>& request);
  void Send(const std::vector<BYTE>& reply, std::chrono::steady_clock::time_point start);
  bool WriteAll(const BYTE* data, size_t n);
  bool SleepUntil(std::chrono::steady_clock::time_point t);

  SimConfig m_config;
  int m_master = -1;
  int m_slaveHold = -1;  // keeps the terminal alive between the link's opens
  std::string m_slavePath;

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  SimFaults m_faults;
  int m_baud = 0;
  std::vector<WORD> m_holding;
  std::vector<WORD> m_input;
  std::vector<bool> m_coils;
  std::vector<bool> m_discrete;
  std::vector<WORD> m_message;
  std::vector<BYTE> m_summerWinter;  // 12 bytes of device memory
  BYTE m_password[8];
  bool m_hasPassword = false;
  WORD m_programRegisters = 0;
  WORD m_messageRegisters = 0;
  int m_maxImageWritten = -1;
  int m_maxMessageWritten = -1;
  int m_lastEndDownloadFlag = -1;
  int m_matching = 0;  // requests the faults applied to so far (skipMatching)
  std::atomic<bool> m_dropped{false};
  std::atomic<size_t> m_sent{0};
  std::vector<std::vector<BYTE>> m_requests;
  std::vector<BYTE> m_received;

  // Receive state, used by the thread only.
  std::vector<BYTE> m_rx;
  std::chrono::steady_clock::time_point m_rxFirst;
  std::chrono::steady_clock::time_point m_rxLast;

  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace simdev
