/*
 * Plays a Modbus slave on a pseudo-terminal. One thread gathers bytes in Run, cuts them into
 * requests in TakeFrames, applies the configured faults in Serve, gets the reply from Answer and
 * paces it out in Send. Reply is the way in without a line: it calls Answer directly, in the
 * caller's thread. m_mutex guards the register tables, fault settings and records that both
 * threads use. A download is stateful: its begin command resets the write marks, the writes raise
 * them, and its end command turns them into the program size.
 */
#include "support/comm/SimController.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "comm/ModBus.h"

namespace simdev {

namespace {

using Clock = std::chrono::steady_clock;

// A partial frame older than this is dropped (the line was idle).
constexpr auto kFrameGap = std::chrono::milliseconds(50);
constexpr int kPollMs = 10;
// The clear image: this many registers of 0xFFFF.
constexpr int kClearRegisters = 8576 / 2;

// Big-endian word at f[i] and f[i + 1]; there is no bounds check, so the caller must know that
// both bytes exist.
WORD Be(const std::vector<BYTE>& f, size_t i) { return static_cast<WORD>((f[i] << 8) | f[i + 1]); }

void PushBe(std::vector<BYTE>& f, WORD v) {
  f.push_back(HIBYTE(v));
  f.push_back(LOBYTE(v));
}

// The high byte of the CRC goes out first, so the order on the wire rests on how Crc16 arranges
// its result.
void Seal(std::vector<BYTE>& f) {
  const WORD crc = CModBus::Crc16(f.data(), static_cast<int>(f.size()));
  f.push_back(HIBYTE(crc));
  f.push_back(LOBYTE(crc));
}

// For replies altered on purpose: with a fresh CRC the altered field is the one thing wrong with
// the frame. Frames under two bytes have no CRC to replace and stay as they are.
void Reseal(std::vector<BYTE>& f) {
  if (f.size() >= 2) {
    f.resize(f.size() - 2);
    Seal(f);
  }
}

// An exception reply sets the top bit of the function, so function 3 comes back as 0x83. It is
// already sealed, and Answer returns it without going through its own Seal.
std::vector<BYTE> Exception(BYTE slave, BYTE function, BYTE code) {
  std::vector<BYTE> f{slave, static_cast<BYTE>(function | 0x80), code};
  Seal(f);
  return f;
}

// Length of the request frame that starts the buffer; 0 when more bytes are
// needed to tell, -1 for an unknown function.
int RequestLength(const std::vector<BYTE>& rx) {
  if (rx.size() < 2) {
    return 0;
  }
  switch (rx[1]) {
    case 1: case 2: case 3: case 4: case 5: case 6:
    case FC_BEGIN_DOWNLOAD: case FC_END_DOWNLOAD: case FC_BEGIN_UPLOAD: case FC_END_UPLOAD:
    case FC_READ_MESSAGE_TEXTS: case FC_CLOCK_CALIBRATION:
      return 8;
    case 15: case 16: case FC_WRITE_MESSAGE_TEXTS: case FC_SET_CLOCK:
      // Byte 6 counts the data bytes. Seven bytes precede the data and two CRC bytes follow, so
      // writing two registers (4 data bytes) makes a frame of 13.
      return rx.size() < 7 ? 0 : 9 + rx[6];
    case FC_PROGRAM_PASSWORD:
      return 17;
    case FC_SUMMER_WINTER_WIFI:
      return 16;
    case FC_MEMORY_READ:
      return 9;
    default:
      return -1;
  }
}

}  // namespace

// The register and bit tables have 65536 entries, so any WORD is a valid index and the setters
// need no range check. With config.line off, or when the terminal cannot be set up, no thread
// starts and Reply still works.
SimController::SimController(const SimConfig& config)
    : m_config(config),
      m_holding(65536, 0),
      m_input(65536, 0),
      m_coils(65536, false),
      m_discrete(65536, false),
      m_message(65536, 0),
      m_summerWinter(12, 0) {
  std::memset(m_password, 0xFF, sizeof(m_password));
  m_holding[REG_DEVICE_INFO] = static_cast<WORD>((config.typeByte << 8) | config.typeByte2);
  m_holding[REG_DEVICE_INFO + 1] = config.firmware;
  m_holding[REG_DEVICE_INFO + 2] = 0x0001;
  if (!config.line) {
    return;
  }

  m_master = posix_openpt(O_RDWR | O_NOCTTY);
  if (m_master < 0) {
    return;
  }
  char name[128] = {};
  if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof(name)) != 0) {
    close(m_master);
    m_master = -1;
    return;
  }
  m_slavePath = name;
  fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
  fcntl(m_master, F_SETFD, FD_CLOEXEC);
  // Holding the slave side open keeps the master readable while the link
  // closes and reopens the port. The terminal keeps its default (cooked)
  // settings: making it raw is the link's job.
  m_slaveHold = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // Started last, because Run uses both descriptors as soon as it begins.
  m_thread = std::thread([this] { Run(); });
}

// The notification ends a wait in SleepUntil early. The descriptors are closed only after the
// join, since the thread uses them and, after a simulated cable pull, closes them itself and sets
// them to -1.
SimController::~SimController() {
  m_stop = true;
  m_wake.notify_all();
  if (m_thread.joinable()) {
    m_thread.join();
  }
  if (m_slaveHold >= 0) {
    close(m_slaveHold);
  }
  if (m_master >= 0) {
    close(m_master);
  }
}

// Each request is recorded, even one that then gets the empty answer for a short frame, a bad CRC
// or another address. Address 0 is accepted as well as the device's own. The reply faults applied
// in Serve have no effect here, but those that Answer reads, such as corruptRegister, do.
std::vector<BYTE> SimController::Reply(const std::vector<BYTE>& request) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(request);
  }
  if (request.size() < 4 || !CModBus::HasValidCrc(request.data(), static_cast<int>(request.size())) ||
      (request[0] != 0 && request[0] != m_config.address)) {
    return {};
  }
  return Answer(request);
}

void SimController::SetImage(const std::vector<BYTE>& image, const std::vector<BYTE>& messages) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Two bytes make one register, high byte first; an odd last byte is ignored, and so is what
  // would run past the table. The sizes reported to an upload are not touched: SetProgramSize sets
  // those.
  for (size_t i = 0; i + 1 < image.size() && REG_IMAGE_PART1 + i / 2 < m_holding.size(); i += 2)
    m_holding[REG_IMAGE_PART1 + i / 2] = static_cast<WORD>((image[i] << 8) | image[i + 1]);
  for (size_t i = 0; i + 1 < messages.size() && i / 2 < m_message.size(); i += 2)
    m_message[i / 2] = static_cast<WORD>((messages[i] << 8) | messages[i + 1]);
}

void SimController::SetFaults(const SimFaults& faults) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults = faults;
  // Restarts the count, so skipMatching is measured from the next matching request.
  m_matching = 0;
}

void SimController::SetBaudRate(int baud) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_baud = baud;
}

void SimController::SetHoldingRegister(WORD reg, WORD value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_holding[reg] = value;
}

WORD SimController::HoldingRegister(WORD reg) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_holding[reg];
}

WORD SimController::MessageRegister(WORD reg) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_message[reg];
}

void SimController::SetInputRegister(WORD reg, WORD value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_input[reg] = value;
}

void SimController::SetCoil(WORD bit, bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_coils[bit] = on;
}

void SimController::SetDiscreteInput(WORD bit, bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_discrete[bit] = on;
}

void SimController::SetPassword(const BYTE password[8]) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::memcpy(m_password, password, 8);
  m_hasPassword = true;
}

void SimController::SetProgramSize(WORD imageRegisters, WORD messageRegisters) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_programRegisters = imageRegisters;
  m_messageRegisters = messageRegisters;
}

std::vector<BYTE> SimController::SummerWinterMemory() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_summerWinter;
}

std::vector<BYTE> SimController::ImageBytes(int nBytes) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<BYTE> out;
  // An odd nBytes is rounded down: 5 gives 4 bytes.
  for (int i = 0; i < nBytes / 2; ++i) PushBe(out, m_holding[static_cast<size_t>(REG_IMAGE_PART1 + i)]);
  return out;
}

std::vector<BYTE> SimController::MessageBytes(int nBytes) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<BYTE> out;
  for (int i = 0; i < nBytes / 2; ++i) PushBe(out, m_message[static_cast<size_t>(i)]);
  return out;
}

bool SimController::HasPassword() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_hasPassword;
}

WORD SimController::ProgramRegisters() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_programRegisters;
}

int SimController::LastEndDownloadFlag() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastEndDownloadFlag;
}

std::vector<std::vector<BYTE>> SimController::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

std::vector<BYTE> SimController::ReceivedBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received;
}

size_t SimController::RequestCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests.size();
}

// Serve compares the size of m_requests with dropAfterRequests, so clearing the records also
// restarts that count. The count of matching requests goes on.
void SimController::ClearRecords() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_requests.clear();
  m_received.clear();
}

// Goes out at once from the calling thread, with no pacing by the baud rate.
void SimController::InjectBytes(const std::vector<BYTE>& bytes) { WriteAll(bytes.data(), bytes.size()); }

// --- Thread ---------------------------------------------------------------------

void SimController::Run() {
  // The device has a processor of its own: its bytes leave on time however
  // busy this machine is. The thread sleeps without timer slack and, where the
  // system allows it, at a real-time priority (it only ever waits or writes).
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  sched_param param{};
  param.sched_priority = 1;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);   // refused without the right: no matter
  BYTE buf[512];
  while (!m_stop) {
    // Serve only sets the flag; the descriptors are closed here, between polls. Both ends must go
    // for the program on the other side to see a hang-up. From then on the loop just waits for
    // m_stop.
    if (m_dropped) {
      if (m_master >= 0) {
        close(m_master);
        m_master = -1;
      }
      if (m_slaveHold >= 0) {
        close(m_slaveHold);
        m_slaveHold = -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      continue;
    }
    pollfd p{m_master, POLLIN, 0};
    int r = poll(&p, 1, kPollMs);
    const auto now = Clock::now();
    if (r > 0 && (p.revents & POLLIN)) {
      ssize_t n = read(m_master, buf, sizeof(buf));
      if (n > 0) {
        if (m_rx.empty()) {
          // Time of the oldest byte in the buffer, from which Serve works out when the request
          // would have ended on a real wire.
          m_rxFirst = now;
        }
        m_rxLast = now;
        m_rx.insert(m_rx.end(), buf, buf + n);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.insert(m_received.end(), buf, buf + n);
      }
    } else if (r > 0) {
      // No reader on the slave side for a moment: do not spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    // Called after an empty poll too: silence is what ends a frame of unknown function and
    // discards an incomplete one.
    TakeFrames(now);
  }
}

// Loops because one read can bring several requests. m_rx is used without m_mutex, so it must stay
// with this thread.
void SimController::TakeFrames(Clock::time_point now) {
  while (!m_rx.empty() && !m_stop) {
    int len = RequestLength(m_rx);
    if (len < 0) {
      // Unknown function: the frame ends where the line falls idle.
      if (now - m_rxLast < kFrameGap) {
        return;
      }
      len = static_cast<int>(m_rx.size());
    }
    if (len == 0 || static_cast<int>(m_rx.size()) < len) {
      if (now - m_rxLast >= kFrameGap) {
        m_rx.clear();  // an incomplete frame followed by silence
      }
      return;
    }
    std::vector<BYTE> frame(m_rx.begin(), m_rx.begin() + len);
    m_rx.erase(m_rx.begin(), m_rx.begin() + len);
    const auto arrived = m_rxFirst;
    // Bytes still in the buffer belong to the next request, whose wire time is counted from this
    // read and not from the previous request.
    m_rxFirst = now;
    Serve(frame, arrived);
  }
}

// The order of steps matters. A request is recorded and counted against the faults before its CRC
// and address are checked, so damaged and foreign requests use up matches too. TakeFrames passes
// at least two bytes, which is why request[1] can be read before any check.
void SimController::Serve(const std::vector<BYTE>& request, Clock::time_point arrived) {
  SimFaults faults;
  int baud = 0;
  bool applies = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(request);
    faults = m_faults;
    baud = m_baud;
    if (faults.dropAfterRequests >= 0 && static_cast<int>(m_requests.size()) >= faults.dropAfterRequests) {
      // The cable is pulled: the terminal goes away and nothing more is answered.
      m_dropped = true;
      return;
    }
    if (faults.onlyFunction == 0 || faults.onlyFunction == request[1]) {
      const int k = m_matching++;
      // With skipMatching 2 and countMatching 1, matches 0 and 1 are answered normally, match 2
      // gets the fault and later ones are normal again. A negative countMatching never ends.
      applies = k >= faults.skipMatching && (faults.countMatching < 0 || k < faults.skipMatching + faults.countMatching);
    }
  }
  if (!CModBus::HasValidCrc(request.data(), static_cast<int>(request.size()))) {
    return;  // a damaged request is not answered
  }
  if (request[0] != 0 && request[0] != m_config.address) {
    return;  // another device's request
  }
  // Ten bits per byte: at 9600 baud a byte takes about 1.04 ms, so an 8-byte request ends about
  // 8.3 ms after its arrival. A baud rate of 0 means no delay.
  const auto byteTime = baud > 0 ? std::chrono::nanoseconds(10'000'000'000LL / baud) : std::chrono::nanoseconds(0);
  // On a wire the request's last byte arrives only now.
  auto replyStart = arrived + byteTime * static_cast<long long>(request.size());
  if (!SleepUntil(replyStart)) {
    return;
  }
  // The request is carried out before the faults touch the reply. A write that is then met with
  // silence or an exception has still changed the registers.
  std::vector<BYTE> reply = Answer(request);
  if (applies) {
    if (faults.silent) {
      return;
    }
    if (faults.exceptionCode != 0) {
      reply = Exception(request[0], request[1], faults.exceptionCode);
    }
    if (faults.wrongSlave && !reply.empty()) {
      reply[0] = static_cast<BYTE>(reply[0] + 1);
      Reseal(reply);
    }
    if (faults.wrongFunction && reply.size() > 1) {
      // Function 3 becomes 1 and 16 becomes 18.
      reply[1] = static_cast<BYTE>(reply[1] ^ 0x02);
      Reseal(reply);
    }
    // Must follow the two changes above, because Reseal would put the CRC right again.
    if (faults.badCrc && !reply.empty()) {
      reply.back() = static_cast<BYTE>(reply.back() ^ 0xFF);
    }
    // 0 sends nothing at all; a number not below the reply's length leaves it whole.
    if (faults.partialBytes >= 0 && static_cast<size_t>(faults.partialBytes) < reply.size()) {
      reply.resize(static_cast<size_t>(faults.partialBytes));
    }
    if (faults.replyDelayMs > 0) {
      // The start moves along with the delay. With the old one, Send would find the bytes overdue
      // and write them in one burst.
      replyStart = Clock::now() + std::chrono::milliseconds(faults.replyDelayMs);
      if (!SleepUntil(replyStart)) {
        return;
      }
    }
  }
  // The reply's bytes are due from the moment the request ended on the wire:
  // a late wake-up of this thread (a loaded machine) does not move them later.
  Send(reply, replyStart);
}

// Expects a complete request with a good CRC. Each case appends its data to f, which already holds
// address and function, and Seal adds the CRC at the end. The lock is held throughout, so other
// threads see a multi-register write whole or not at all.
std::vector<BYTE> SimController::Answer(const std::vector<BYTE>& q) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const BYTE slave = q[0];
  const BYTE fn = q[1];
  std::vector<BYTE> f{slave, fn};
  const bool newer = m_config.typeByte >= 0x51;
  switch (fn) {
    case 1:
    case 2: {
      const WORD start = Be(q, 2);
      const WORD count = Be(q, 4);
      // The sum is computed as int and cannot wrap: start 65535 with count 1 gives 65536 and
      // passes, count 2 is refused.
      if (count == 0 || count > 2000 || start + count > 65536) {
        return Exception(slave, fn, 2);
      }
      const std::vector<bool>& bits = fn == 1 ? m_coils : m_discrete;
      // Rounds up: 10 bits need 2 bytes. The first bit goes into the lowest position, and the six
      // unused bits of the second byte stay 0.
      const int bytes = (count + 7) / 8;
      f.push_back(static_cast<BYTE>(bytes));
      for (int b = 0; b < bytes; ++b) {
        BYTE v = 0;
        for (int k = 0; k < 8 && b * 8 + k < count; ++k) {
          if (bits[static_cast<size_t>(start + b * 8 + k)]) {
            v = static_cast<BYTE>(v | (1 << k));
          }
        }
        f.push_back(v);
      }
      break;
    }
    case 3:
    case 4:
    case FC_READ_MESSAGE_TEXTS: {
      const WORD start = Be(q, 2);
      const WORD count = Be(q, 4);
      // 125 registers make 250 bytes, which still fits the one-byte count of the reply.
      if (count == 0 || count > 125 || start + count > 65536) {
        return Exception(slave, fn, 2);
      }
      const std::vector<WORD>& regs = fn == 3 ? m_holding : fn == 4 ? m_input : m_message;
      f.push_back(static_cast<BYTE>(2 * count));
      for (int r = 0; r < count; ++r) {
        PushBe(f, regs[static_cast<size_t>(start + r)]);
      }
      break;
    }
    case 6: {
      const WORD reg = Be(q, 2);
      m_holding[reg] = Be(q, 4);
      // One bit of the stored value is flipped while the reply echoes the value sent, so the
      // master can notice it only by reading the register back.
      if (reg == m_faults.corruptRegister) {
        m_holding[reg] ^= 0x0100;
      }
      f.assign(q.begin(), q.end() - 2);
      break;
    }
    case 16:
    case FC_WRITE_MESSAGE_TEXTS: {
      const WORD start = Be(q, 2);
      const WORD count = Be(q, 4);
      if (count == 0 || count > 123 || start + count > 65536) {
        return Exception(slave, fn, 2);
      }
      if (q[6] != 2 * count) {
        return Exception(slave, fn, 3);
      }
      std::vector<WORD>& regs = fn == 16 ? m_holding : m_message;
      const int corrupt = fn == 16 ? m_faults.corruptRegister : m_faults.corruptMessageRegister;
      for (int r = 0; r < count; ++r) {
        const int reg = start + r;
        regs[static_cast<size_t>(reg)] = Be(q, 7 + 2 * static_cast<size_t>(r));
        if (reg == corrupt) {
          regs[static_cast<size_t>(reg)] ^= 0x0100;
        }
      }
      // The marks keep the highest register written, not a number of writes, so blocks may come in
      // any order and may repeat. Single writes by function 6 do not move them.
      const int last = start + count - 1;
      if (fn == 16 && start >= REG_IMAGE_PART1) {
        m_maxImageWritten = std::max(m_maxImageWritten, last);
      } else if (fn == FC_WRITE_MESSAGE_TEXTS) {
        m_maxMessageWritten = std::max(m_maxMessageWritten, last);
      }
      PushBe(f, start);
      PushBe(f, count);
      break;
    }
    case FC_BEGIN_DOWNLOAD: {
      // Without this reset a shorter program would inherit the end of a longer one downloaded
      // before it.
      m_maxImageWritten = -1;
      m_maxMessageWritten = -1;
      const bool card = m_faults.shortBeginReply &&
                        (m_faults.onlyFunction == 0 || m_faults.onlyFunction == FC_BEGIN_DOWNLOAD);
      const int dataBytes = card || !newer ? 12 : 14;
      f.push_back(static_cast<BYTE>(dataBytes));
      f.push_back(card ? MEMORY_CARD_TAG0 : m_config.typeByte);
      f.push_back(card ? MEMORY_CARD_TAG1 : m_config.typeByte2);
      PushBe(f, 0);
      PushBe(f, m_config.firmware);
      // Nine bytes are in place by now; the rest of the 12 or 14 data bytes is filled with zeros.
      f.resize(3 + static_cast<size_t>(dataBytes), 0);
      break;
    }
    case FC_END_DOWNLOAD:
    case FC_END_UPLOAD: {
      if (fn == FC_END_DOWNLOAD) {
        m_lastEndDownloadFlag = q[5];
        // The sizes change only when the flag byte is 1 and this download wrote to the image. Any
        // other end command is just echoed.
        if (q[5] == 1 && m_maxImageWritten >= REG_IMAGE_PART1) {
          // From the first image register to the highest one written: a last write at
          // REG_IMAGE_PART1 + 99 gives 100.
          const int written = m_maxImageWritten + 1 - REG_IMAGE_PART1;
          const auto first = m_holding.begin() + REG_IMAGE_PART1;
          if (written == kClearRegisters && std::all_of(first, first + written, [](WORD w) { return w == 0xFFFF; })) {
            // The clear image: no program and no password any more.
            m_programRegisters = 0;
            m_messageRegisters = 0;
            m_hasPassword = false;
            std::memset(m_password, 0xFF, sizeof(m_password));
          } else {
            m_programRegisters = static_cast<WORD>(written);
            // A download without message texts leaves the mark at -1, which gives 0 registers.
            m_messageRegisters = static_cast<WORD>(m_maxMessageWritten + 1);
          }
        }
      }
      f.assign(q.begin(), q.end() - 2);
      break;
    }
    case FC_BEGIN_UPLOAD: {
      const bool shortForm = !newer || (m_faults.shortBeginReply && (m_faults.onlyFunction == 0 ||
                                                                    m_faults.onlyFunction == FC_BEGIN_UPLOAD));
      // Six words make 12 bytes: type, zero, firmware, zero, password flag and program size. The
      // long form adds the message size as a seventh.
      const int dataBytes = shortForm ? 12 : 14;
      f.push_back(static_cast<BYTE>(dataBytes));
      f.push_back(m_config.typeByte);
      f.push_back(m_config.typeByte2);
      PushBe(f, 0);
      PushBe(f, m_config.firmware);
      PushBe(f, 0);
      PushBe(f, m_hasPassword ? 0x0001 : 0x0000);
      PushBe(f, m_programRegisters);
      if (!shortForm) {
        PushBe(f, m_messageRegisters);
      }
      break;
    }
    case FC_PROGRAM_PASSWORD: {
      // The eight password bytes start at q[7]. While no password is set any one is accepted, and
      // rejectPassword refuses even the right one. A refusal is an ordinary reply with 0xFF bytes,
      // not an exception.
      const bool ok = !m_faults.rejectPassword && (!m_hasPassword || std::memcmp(q.data() + 7, m_password, 8) == 0);
      f.push_back(2);
      f.push_back(ok ? 0 : 0xFF);
      f.push_back(ok ? 0 : 0xFF);
      break;
    }
    case FC_SET_CLOCK: {
      const int n = q[6];
      const size_t skip = n >= 14 ? 2 : 0;  // the newer series sends the day of week first
      // The bound keeps the two CRC bytes out of the clock: with 8 data bytes only four words are
      // stored, with 14 the six after the skipped one.
      for (int k = 0; k < 6 && 7 + skip + 2 * static_cast<size_t>(k) + 1 < q.size() - 2; ++k) {
        m_holding[REG_CLOCK + k] = Be(q, 7 + skip + 2 * static_cast<size_t>(k));
      }
      f.push_back(q[2]);
      f.push_back(q[3]);
      f.push_back(0);
      f.push_back(static_cast<BYTE>(n / 2));
      break;
    }
    case FC_SUMMER_WINTER_WIFI: {
      // Write record: rule, 0, 0, 0, end month, end day, start month, start day, difference.
      const BYTE* d = q.data() + 2;
      // Spreads six bytes of the record over 12, each followed by a zero; this is the layout that
      // FC_MEMORY_READ returns. The reply repeats the request's data in its original form.
      const BYTE mem[12] = {d[0], 0, d[4], 0, d[5], 0, d[6], 0, d[7], 0, d[8], 0};
      m_summerWinter.assign(mem, mem + 12);
      f.insert(f.end(), q.begin() + 2, q.end() - 2);
      break;
    }
    case FC_CLOCK_CALIBRATION: {
      m_holding[REG_CALIBRATION] = Be(q, 2);
      m_holding[REG_CALIBRATION + 1] = Be(q, 4);
      f.insert(f.end(), q.begin() + 2, q.end() - 2);
      break;
    }
    case FC_MEMORY_READ: {
      const DWORD address = (static_cast<DWORD>(q[2]) << 24) | (static_cast<DWORD>(q[3]) << 16) |
                            (static_cast<DWORD>(q[4]) << 8) | q[5];
      if (address != MEM_SUMMER_WINTER && address != MEM_SUMMER_WINTER_ALT) {
        return Exception(slave, fn, 2);
      }
      const BYTE length = q[6];
      f.insert(f.end(), q.begin() + 2, q.begin() + 7);
      for (int k = 0; k < length; ++k) {
        // The stored record has 12 bytes, so a length of 20 returns those and 8 zeros.
        f.push_back(k < 12 ? m_summerWinter[static_cast<size_t>(k)] : 0);
      }
      break;
    }
    default:
      return Exception(slave, fn, 1);
  }
  Seal(f);
  return f;
}

// Waits on the condition variable instead of sleeping, so the destructor can cut the wait short;
// m_mutex is free meanwhile. A time already past returns at once. False means the controller is
// stopping and the caller must give up the reply.
bool SimController::SleepUntil(Clock::time_point t) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait_until(lock, t, [this] { return m_stop.load(); });
  return !m_stop;
}

// Works from the time elapsed since start, not from a sum of sleeps, so a late wake-up is made up
// for by a larger chunk and delays do not add up.
void SimController::Send(const std::vector<BYTE>& reply, Clock::time_point start) {
  int baud = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    baud = m_baud;
  }
  if (baud <= 0) {
    WriteAll(reply.data(), reply.size());
    return;
  }
  // Each byte leaves when its ten bits have been on the wire; the thread
  // wakes about every 2 ms for the bytes due by then (the last one on its time).
  const long long byteNs = 10'000'000'000LL / baud;
  // At 115200 baud a byte takes 86805 ns, which gives 23 bytes per wake. At 9600 it is one; the
  // minimum of 1 keeps slower rates from aiming at a moment already past and spinning.
  const size_t kBytesPerWake = static_cast<size_t>(std::max(1LL, 2'000'000LL / byteNs));
  size_t sent = 0;
  while (sent < reply.size() && !m_stop) {
    const long long elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    // Whole bytes only: at 9600 baud, 5 ms after start, 4 bytes are due.
    const size_t due = std::min(reply.size(), static_cast<size_t>(elapsed / byteNs));
    if (due > sent) {
      if (!WriteAll(reply.data() + sent, due - sent)) {
        return;
      }
      sent = due;
    } else {
      const size_t next = std::min(reply.size(), sent + kBytesPerWake);
      std::this_thread::sleep_until(start + std::chrono::nanoseconds(byteNs * static_cast<long long>(next)));
    }
  }
}

// Returns true only when all n bytes were written. A stop, a write error or a line that takes
// nothing more once two seconds have passed gives false, and part of the data may have gone out by
// then.
bool SimController::WriteAll(const BYTE* data, size_t n) {
  size_t done = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (done < n && !m_stop) {
    ssize_t w = write(m_master, data + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
      m_sent += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    }
    if (Clock::now() > deadline) {
      return false;  // nobody reads the line
    }
    // Waits for room in short steps, so that m_stop and the deadline are looked at again.
    pollfd p{m_master, POLLOUT, 0};
    poll(&p, 1, kPollMs);
  }
  return done == n;
}

}  // namespace simdev
