// The serial link against a simulated controller on a pseudo-terminal,
// through the real termios code: deadlines, short replies, exception and
// time-out handling, purging, raw bytes, opening and closing.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comm/SerialLink.h"
#include "comm/time/TimeUtils.h"
#include "support/comm/SimController.h"
#include "support/table/Rows.h"

namespace {

using Bytes = std::vector<BYTE>;
using Clock = std::chrono::steady_clock;

std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) {
    out += static_cast<char>(s[i]);
  }
  return out;
}

long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class RecordingHost : public ISerialLinkHost {
 public:
  void ShowLinkMessage(const CString& text, UINT style) override { messages.emplace_back(Narrow(text), style); }
  void AppendInfoText(const CString& text) override { info.push_back(Narrow(text)); }
  void ReportProgress(int kind, int value) override { progress.emplace_back(kind, value); }
  void WhileWaiting() override {
    ++turns;
    if (turnMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(turnMs));
  }

  std::vector<std::pair<std::string, UINT>> messages;
  std::vector<std::string> info;
  std::vector<std::pair<int, int>> progress;
  int turns = 0;
  int turnMs = 0;  // how long the window system's turn takes
};

// Whether the condition came to hold within a limit no busy machine reaches.
constexpr int kGenerousMs = 30000;
bool WaitUntil(const std::function<bool()>& cond) {
  for (const Clock::time_point start = Clock::now(); !cond(); std::this_thread::sleep_for(std::chrono::milliseconds(1)))
    if (MsSince(start) > kGenerousMs) return false;
  return true;
}

// "\\.\COM12": also exercises the long form of the port name.
constexpr int kPort = 12;

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { StartDevice(simdev::SimConfig()); }

  void TearDown() override {
    link.DisconnectDevice();
    RegisterSerialPortPath(kPort, "");
  }

  void StartDevice(const simdev::SimConfig& config) {
    link.DisconnectDevice();
    sim = std::make_unique<simdev::SimController>(config);
    if (!sim->IsReady()) {
      GTEST_SKIP() << "no pseudo-terminal";
    }
    RegisterSerialPortPath(kPort, sim->SlavePath());
    link.m_nComPort = kPort;
    ASSERT_TRUE(link.ConnectDevice());
  }

  template <typename F>
  void WithFaults(F set) {
    simdev::SimFaults faults;
    set(faults);
    sim->SetFaults(faults);
  }

  // Writes the frame and reads `expected` bytes into reply.
  BOOL Exchange(const BYTE* frame, int n, WORD* expected, int timeoutMs) {
    reply.assign(256, 0);
    err = 0;
    sending = Clock::now();
    if (!link.WriteComm(frame, static_cast<WORD>(n), &err)) {
      return FALSE;
    }
    started = Clock::now();
    return link.ReadComm(reply.data(), expected, &err, timeoutMs);
  }

  // Device information: 3 registers from 210, an 11-byte reply.
  BOOL ReadInfo(int timeoutMs, WORD* expected) {
    BYTE frame[RTU_MAX_FRAME];
    const int n = link.m_modbus.BuildRequest(REG_DEVICE_INFO, 3, frame, FC_READ_HOLDING_REGISTERS);
    *expected = 11;
    return Exchange(frame, n, expected, timeoutMs);
  }

  std::unique_ptr<simdev::SimController> sim;
  RecordingHost host;
  CSerialLink link{&host};
  Bytes reply;
  DWORD err = 0;
  Clock::time_point sending;  // before the request is written
  Clock::time_point started;  // when the read starts
};

TEST_F(SerialLinkTest, ReadsTheDeviceInformation) {
  WORD len = 0;
  ASSERT_TRUE(ReadInfo(3000, &len)) << err;
  EXPECT_LT(MsSince(started), 500);
  EXPECT_EQ(len, 11);
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply.data(), len, FC_READ_HOLDING_REGISTERS), RTU_OK);
  EXPECT_EQ(reply[3], 0x51);
  EXPECT_EQ(reply[4], 0x02);
  const auto requests = sim->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Bytes{0x00, 0x03, 0x00, 0xD2, 0x00, 0x03, 0xA4, 0x23}));
  EXPECT_TRUE(host.info.empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SerialLinkTest, SilenceEndsAtTheDeadlineWithTheTimeOutLine) {
  WithFaults([](simdev::SimFaults& f) { f.silent = true; });
  WORD len = 0;
  EXPECT_FALSE(ReadInfo(250, &len));
  const long long elapsed = MsSince(started);
  EXPECT_GE(elapsed, 250);
  EXPECT_LT(elapsed, 750);
  EXPECT_EQ(err, COMM_ERR_TIMEOUT);
  ASSERT_EQ(host.info.size(), 1u);
  EXPECT_EQ(host.info[0], "Time Out! Can't Read Data in 0 Seconds, Please check!\n");
  EXPECT_TRUE(host.progress.empty());
}

TEST_F(SerialLinkTest, TimeOutLineCountsWholeSecondsWithoutProgress) {
  WithFaults([](simdev::SimFaults& f) { f.silent = true; });
  WORD len = 0;
  EXPECT_FALSE(ReadInfo(1000, &len));
  EXPECT_GE(MsSince(started), 1000);
  EXPECT_LT(MsSince(started), 1500);
  EXPECT_EQ(err, COMM_ERR_TIMEOUT);
  ASSERT_EQ(host.info.size(), 1u);
  EXPECT_EQ(host.info[0], "Time Out! Can't Read Data in 1 Seconds, Please check!\n");
  EXPECT_TRUE(host.progress.empty());
}

TEST_F(SerialLinkTest, LateReplyWithinTheTimeOutCompletes) {
  WithFaults([](simdev::SimFaults& f) { f.replyDelayMs = 150; });
  WORD len = 0;
  EXPECT_TRUE(ReadInfo(2000, &len)) << err;
  // The device counts its delay from the request's arrival, which may come
  // before the write returns on a loaded machine: the lower bound is taken
  // from before the write.
  EXPECT_GE(MsSince(sending), 140);
  EXPECT_LT(MsSince(started), 1000);  // returns with the reply, not at the time-out
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply.data(), len, FC_READ_HOLDING_REGISTERS), RTU_OK);
}

TEST_F(SerialLinkTest, ReplyAfterTheDeadlineIsNotAwaited) {
  WithFaults([](simdev::SimFaults& f) { f.replyDelayMs = 1500; });
  WORD len = 0;
  EXPECT_FALSE(ReadInfo(150, &len));
  EXPECT_LT(MsSince(started), 1000);
  EXPECT_EQ(err, COMM_ERR_TIMEOUT);
}

// The window system's turn on a busy machine may outlast the deadline: a
// reply that came meanwhile is read, not declared a time-out.
TEST_F(SerialLinkTest, AReplyThatCameWhileTheWindowSystemHadItsTurnIsRead) {
  WithFaults([](simdev::SimFaults& f) { f.replyDelayMs = 150; });
  host.turnMs = 600;
  WORD len = 0;
  EXPECT_TRUE(ReadInfo(400, &len)) << err;
  EXPECT_GE(host.turns, 1);
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply.data(), len, FC_READ_HOLDING_REGISTERS), RTU_OK);
  EXPECT_TRUE(host.info.empty());
}

// A reply that comes at once (within the first read's wait) still gives the
// window system its turn: a transfer of quick frames repaints its progress
// and hears Cancel or a close between frames.
TEST_F(SerialLinkTest, AQuickReplyStillGivesTheWindowSystemItsTurn) {
  for (int i = 0; i < 3; ++i) {
    const int nBefore = host.turns;
    WORD len = 0;
    ASSERT_TRUE(ReadInfo(2000, &len)) << err;
    EXPECT_GT(host.turns, nBefore) << "exchange " << i;
  }
}

TEST_F(SerialLinkTest, PartialReplyTimesOut) {
  WithFaults([](simdev::SimFaults& f) { f.partialBytes = 6; });
  WORD len = 0;
  EXPECT_FALSE(ReadInfo(200, &len));
  EXPECT_EQ(err, COMM_ERR_TIMEOUT);
  EXPECT_EQ(reply[0], 0x00);
  EXPECT_EQ(reply[1], 0x03);
  EXPECT_EQ(host.info.size(), 1u);
}

TEST_F(SerialLinkTest, ExceptionReplyIsRecognisedAfterTheTimeOut) {
  WithFaults([](simdev::SimFaults& f) { f.exceptionCode = 2; });
  WORD len = 0;
  EXPECT_FALSE(ReadInfo(200, &len));
  EXPECT_GE(MsSince(started), 200);
  EXPECT_EQ(err, COMM_ERR_EXCEPTION);
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), (Bytes{0x00, 0x83, 0x02, 0x91, 0x31}));
  EXPECT_TRUE(host.info.empty());  // nothing is shown for it here
}

// Only a reply of exactly 5 bytes that is an exception frame ends the read with
// 9011; any other incomplete reply is a time-out with its line.
TEST_F(SerialLinkTest, OnlyAFiveByteExceptionFrameIsAnException) {
  struct Row {
    const char* what;
    Bytes bytes;
    DWORD expected;
  };
  const Row rows[] = {
      {"exception frame", {0x00, 0x83, 0x02, 0x91, 0x31}, COMM_ERR_EXCEPTION},
      {"exception frame and one more byte", {0x00, 0x83, 0x02, 0x91, 0x31, 0x00}, COMM_ERR_TIMEOUT},
      {"five bytes of a normal reply", {0x00, 0x03, 0x06, 0x51, 0x02}, COMM_ERR_TIMEOUT},
  };
  WithFaults([](simdev::SimFaults& f) { f.silent = true; });
  ForEachRow(rows, [&](const Row& r) {
    host.info.clear();
    BYTE frame[RTU_MAX_FRAME];
    const int n = link.m_modbus.BuildRequest(REG_DEVICE_INFO, 3, frame, FC_READ_HOLDING_REGISTERS);
    reply.assign(256, 0);
    err = 0;
    ASSERT_TRUE(link.WriteComm(frame, static_cast<WORD>(n), &err));
    sim->InjectBytes(r.bytes);
    WORD len = 11;
    EXPECT_FALSE(link.ReadComm(reply.data(), &len, &err, 150)) << r.what;
    EXPECT_EQ(err, r.expected) << r.what;
    EXPECT_EQ(host.info.size(), r.expected == COMM_ERR_TIMEOUT ? 1u : 0u) << r.what;
  });
}

// Replies that arrive whole but fail the read check, each at its own test.
TEST_F(SerialLinkTest, DamagedRepliesFailTheirCheck) {
  struct Row {
    const char* what;
    simdev::SimFaults faults;
    int expected;
  };
  Row rows[3] = {{"other slave", {}, RTU_ERR_DEVICE_ID},
                 {"other function", {}, RTU_ERR_FUNCTION},
                 {"bad CRC", {}, RTU_ERR_CHECKSUM}};
  rows[0].faults.wrongSlave = true;
  rows[1].faults.wrongFunction = true;
  rows[2].faults.badCrc = true;
  ForEachRow(rows, [&](const Row& r) {
    sim->SetFaults(r.faults);
    WORD len = 0;
    ASSERT_TRUE(ReadInfo(500, &len)) << r.what << " " << err;
    EXPECT_EQ(link.m_modbus.CheckReadReply(reply.data(), len, FC_READ_HOLDING_REGISTERS), r.expected) << r.what;
  });
}

TEST_F(SerialLinkTest, MemoryCardBeginDownloadReplyOf17CompletesARead19) {
  WithFaults([](simdev::SimFaults& f) { f.shortBeginReply = true; });
  BYTE frame[RTU_MAX_FRAME];
  const int n = link.m_modbus.BuildBeginDownload(frame);
  WORD len = 19;
  ASSERT_TRUE(Exchange(frame, n, &len, 2000)) << err;
  EXPECT_LT(MsSince(started), 1000);  // not held until the time-out
  EXPECT_EQ(len, 17);
  EXPECT_EQ(reply[3], MEMORY_CARD_TAG0);
  EXPECT_EQ(reply[4], MEMORY_CARD_TAG1);
  EXPECT_EQ(link.m_modbus.CheckBeginDownloadReply(reply.data(), len, {0x5102, 0xB100, 1}), RTU_OK);
  EXPECT_EQ(link.m_modbus.CheckBeginDownloadReply(reply.data(), len, {0x5102, 0xC100, 1}), RTU_ERR_CARD_VERSION);
}

TEST_F(SerialLinkTest, BeginUploadReplyOf17IsAcceptedOnlyForTheOldestTypes) {
  struct Row {
    BYTE type;
    bool accepted;
  };
  const Row rows[] = {{0x21, true}, {0xFF, true}, {0x22, false}, {0x51, false}};
  for (const Row& r : rows) {
    simdev::SimConfig config;
    config.typeByte = r.type;
    StartDevice(config);
    simdev::SimFaults faults;
    faults.shortBeginReply = true;
    sim->SetFaults(faults);
    host.info.clear();
    BYTE frame[RTU_MAX_FRAME];
    const int n = link.m_modbus.BuildBeginUpload(frame);
    WORD len = 19;
    // An accepted reply ends the read long before its time-out.
    const BOOL ok = Exchange(frame, n, &len, r.accepted ? 2000 : 200);
    EXPECT_EQ(ok != FALSE, r.accepted) << int(r.type);
    if (r.accepted) {
      EXPECT_EQ(len, 17);
      EXPECT_LT(MsSince(started), 1000);
    } else {
      EXPECT_EQ(err, COMM_ERR_TIMEOUT) << int(r.type);
      EXPECT_EQ(len, 19);
    }
  }
}

TEST_F(SerialLinkTest, ShortReplyOfAnotherFunctionIsNotAccepted) {
  // 17 bytes of a register read where 19 are expected: the read waits.
  BYTE frame[RTU_MAX_FRAME];
  const int n = link.m_modbus.BuildRequest(REG_DEVICE_INFO, 6, frame, FC_READ_HOLDING_REGISTERS);
  WORD len = 19;
  EXPECT_FALSE(Exchange(frame, n, &len, 150));
  EXPECT_EQ(err, COMM_ERR_TIMEOUT);
}

// The controller paces its bytes at a real baud rate: the read follows them
// to the end, and a deadline that falls while the reply is still on the wire
// ends the read with what has arrived.
// The read follows the paced bytes and ends with the last one, not at its
// deadline; a deadline that falls while the reply is on the wire ends the read
// with the head but without the CRC. The upper bounds leave a busy scheduler
// a second of slack and still catch a read that waits out its deadline or
// the whole slow reply.
TEST_F(SerialLinkTest, PacedReplyTakesItsWireTime) {
  sim->SetBaudRate(9600);
  BYTE frame[RTU_MAX_FRAME];
  const int n = link.m_modbus.BuildRequest(REG_IMAGE_PART1, 64, frame, FC_READ_HOLDING_REGISTERS);
  constexpr int kReply = 133;
  const long long wireMs = (n + kReply) * 10 * 1000 / 9600;  // 146 ms
  constexpr int kLongDeadlineMs = 4000;
  WORD len = kReply;
  ASSERT_TRUE(Exchange(frame, n, &len, kLongDeadlineMs)) << err;
  // The device hears the request no sooner than it is written; the read may
  // start later than that when the scheduler is busy.
  EXPECT_GE(MsSince(sending), wireMs - 2);
  EXPECT_LT(MsSince(started), wireMs + 1000);
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply.data(), len, FC_READ_HOLDING_REGISTERS), RTU_OK);

  // At 1200 baud the head is in after 92 ms, the CRC only after 1175 ms.
  sim->SetBaudRate(1200);
  const long long slowReplyMs = kReply * 10 * 1000 / 1200;  // 1108 ms
  len = kReply;
  EXPECT_FALSE(Exchange(frame, n, &len, 300));
  const long long ended = MsSince(started);
  EXPECT_GE(ended, 300);
  EXPECT_LT(ended, slowReplyMs);
  EXPECT_EQ(err, COMM_ERR_TIMEOUT);
  EXPECT_EQ(reply[2], 128);     // the head has arrived
  EXPECT_EQ(reply[kReply - 1], 0);  // the CRC has not
}

// A wall clock that jumps an hour ahead at every reading (set by hand or by a
// time service) moves neither a read's deadline nor a pause.
class SteppingLocalClock {
 public:
  SteppingLocalClock() {
    SetLocalTimeSource([this](SYSTEMTIME* st) {
      const SYSTEMTIME base{2024, 10, 0, 27, 0, 59, 59, 900};
      AddMsToSystemTime(&base, (m_readings.fetch_add(1) % 400) * 3600000, st);
    });
  }
  ~SteppingLocalClock() { SetLocalTimeSource(nullptr); }

 private:
  std::atomic<int> m_readings{0};
};

TEST_F(SerialLinkTest, ClockStepsMoveNoDeadline) {
  SteppingLocalClock steps;
  WithFaults([](simdev::SimFaults& f) { f.silent = true; });
  WORD len = 0;
  EXPECT_FALSE(ReadInfo(300, &len));
  EXPECT_GE(MsSince(started), 300);
  EXPECT_LT(MsSince(started), 1000);
  EXPECT_EQ(err, COMM_ERR_TIMEOUT);

  WithFaults([](simdev::SimFaults& f) { f.replyDelayMs = 120; });
  EXPECT_TRUE(ReadInfo(400, &len)) << err;

  const Clock::time_point t = Clock::now();
  DelayMs(150);
  EXPECT_GE(MsSince(t), 150);
  EXPECT_LT(MsSince(t), 1000);
}

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Waiting for a reply and pausing put the thread to sleep: a wait of
// hundreds of milliseconds costs the calling thread a few milliseconds of CPU.
TEST_F(SerialLinkTest, WaitsSleepInsteadOfSpinning) {
  WithFaults([](simdev::SimFaults& f) { f.silent = true; });
  WORD len = 0;
  double cpu = ThreadCpuMs();
  EXPECT_FALSE(ReadInfo(400, &len));
  EXPECT_GE(MsSince(started), 400);
  EXPECT_LT(ThreadCpuMs() - cpu, 40.0);

  sim->ClearFaults();
  sim->SetBaudRate(9600);  // a reply that trickles in byte by byte for 140 ms
  BYTE frame[RTU_MAX_FRAME];
  const int n = link.m_modbus.BuildRequest(REG_IMAGE_PART1, 64, frame, FC_READ_HOLDING_REGISTERS);
  len = 133;
  cpu = ThreadCpuMs();
  EXPECT_TRUE(Exchange(frame, n, &len, 1000)) << err;
  EXPECT_LT(ThreadCpuMs() - cpu, 40.0);

  cpu = ThreadCpuMs();
  DelayMs(300);
  EXPECT_LT(ThreadCpuMs() - cpu, 30.0);
}

// A wait of 10 s or more reports rising percentages while it lasts: a reply
// after 350 ms ends it early; silence runs it to 100 and to the time-out line.
TEST_F(SerialLinkTest, LongWaitsReportRisingProgress) {
  struct Row {
    const char* what;
    bool silent;
    int lastMin, lastMax;
  };
  const Row rows[] = {{"reply after 350 ms", false, 2, 10}, {"no reply", true, 100, 101}};
  ForEachRow(rows, [&](const Row& r) {
    host.progress.clear();
    host.info.clear();
    WithFaults([&r](simdev::SimFaults& f) {
      f.silent = r.silent;
      f.replyDelayMs = 350;
    });
    WORD len = 0;
    EXPECT_EQ(ReadInfo(COMM_PROGRESS_TIMEOUT, &len), r.silent ? FALSE : TRUE) << r.what;
    ASSERT_GE(host.progress.size(), 2u) << r.what;
    int last = -1;
    for (const auto& p : host.progress) {
      EXPECT_EQ(p.first, 2);
      EXPECT_GE(p.second, last);
      last = p.second;
    }
    EXPECT_GE(last, r.lastMin) << r.what;
    EXPECT_LE(last, r.lastMax) << r.what;
    if (r.silent) {
      EXPECT_EQ(err, COMM_ERR_TIMEOUT);
      EXPECT_GE(host.progress.size(), 50u);  // about one report per read step
      ASSERT_EQ(host.info.size(), 1u);
      EXPECT_EQ(host.info[0], "Time Out! Can't Read Data in 10 Seconds, Please check!\n");
    } else {
      EXPECT_TRUE(host.info.empty());
    }
  });
}

TEST_F(SerialLinkTest, WritePurgesStaleBytesFirst) {
  sim->InjectBytes({0x00, 0x03, 0x06, 0xDE, 0xAD, 0xBE, 0xEF});
  COMSTAT stat{};
  DWORD errors = 0;
  ASSERT_TRUE(WaitUntil([&] { return ClearCommError(link.GetPortHandle(), &errors, &stat) && stat.cbInQue == 7; }))
      << stat.cbInQue << " stale bytes arrived";
  WORD len = 0;
  ASSERT_TRUE(ReadInfo(kGenerousMs, &len)) << err;
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply.data(), len, FC_READ_HOLDING_REGISTERS), RTU_OK);
  EXPECT_EQ(reply[3], 0x51);
}

TEST_F(SerialLinkTest, ControlCharactersPassUnchangedBothWays) {
  // XON, XOFF, CR, LF, interrupt, quit, end of file, NUL, DEL, 0xFF.
  const Bytes data{0x11, 0x13, 0x0D, 0x0A, 0x03, 0x1C, 0x04, 0x00, 0x7F, 0xFF, 0x1A, 0x0D};
  BYTE frame[RTU_MAX_FRAME];
  const int n = link.m_modbus.BuildWriteMultiple(REG_IMAGE_PART1, 6, data.data(), frame, FC_WRITE_MULTIPLE_REGISTERS);
  WORD len = 8;
  ASSERT_TRUE(Exchange(frame, n, &len, 500)) << err;
  auto requests = sim->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], Bytes(frame, frame + n));
  EXPECT_EQ(sim->ReceivedBytes(), Bytes(frame, frame + n));  // nothing added, nothing lost
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(sim->HoldingRegister(static_cast<WORD>(REG_IMAGE_PART1 + r)), (data[2 * r] << 8) | data[2 * r + 1]);
  }

  const int m = link.m_modbus.BuildRequest(REG_IMAGE_PART1, 6, frame, FC_READ_HOLDING_REGISTERS);
  len = 17;
  ASSERT_TRUE(Exchange(frame, m, &len, 500)) << err;
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply.data(), len, FC_READ_HOLDING_REGISTERS), RTU_OK);
  EXPECT_EQ(Bytes(reply.begin() + 3, reply.begin() + 15), data);
}

// The device unplugged once it has the request, while the link waits for
// its reply: the read ends on the hang-up, long before its deadline.
TEST_F(SerialLinkTest, HangUpEndsTheReadAtOnce) {
  WithFaults([](simdev::SimFaults& f) { f.silent = true; });
  std::thread unplug([this] {
    WaitUntil([&] { return !sim->Requests().empty(); });
    sim.reset();
  });
  WORD len = 0;
  EXPECT_FALSE(ReadInfo(kGenerousMs, &len));
  unplug.join();
  EXPECT_LT(MsSince(started), kGenerousMs / 3);
  EXPECT_NE(err, COMM_ERR_TIMEOUT);
  EXPECT_NE(err, 0u);
}

TEST_F(SerialLinkTest, PortIsOpenedExclusively) {
  HANDLE other = CreateFileW(u"\\\\.\\COM12", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  RecordingHost otherHost;
  CSerialLink second(&otherHost);
  second.m_nComPort = kPort;
  EXPECT_FALSE(second.OpenComm(COMM_TRANSFER_BAUD, 8, NOPARITY, ONESTOPBIT));
  ASSERT_EQ(otherHost.messages.size(), 1u);
  EXPECT_EQ(otherHost.messages[0].first, "This Port is not ready!, Error Code=[5]");
  EXPECT_EQ(otherHost.messages[0].second, LINK_MSG_ERROR);

  // Reopening from the same link closes the port first.
  EXPECT_TRUE(link.OpenComm(COMM_TRANSFER_BAUD, 8, NOPARITY, ONESTOPBIT));
  link.DisconnectDevice();
  EXPECT_TRUE(second.OpenComm(COMM_TRANSFER_BAUD, 8, NOPARITY, ONESTOPBIT));
}

TEST_F(SerialLinkTest, LineSettingsReachThePseudoTerminal) {
  struct Row {
    int baud, dataBits, parity, stopBits;
  };
  const Row rows[] = {{9600, 7, EVENPARITY, TWOSTOPBITS}, {14400, 8, ODDPARITY, ONESTOPBIT},
                      {921600, 8, NOPARITY, ONESTOPBIT}, {28800, 7, NOPARITY, TWOSTOPBITS}};
  ForEachRow(rows, [&](const Row& r) {
    ASSERT_TRUE(link.OpenComm(r.baud, r.dataBits, r.parity, r.stopBits)) << r.baud;
    DCB dcb;
    ASSERT_TRUE(GetCommState(link.GetPortHandle(), &dcb));
    EXPECT_EQ(dcb.BaudRate, static_cast<DWORD>(r.baud));
    EXPECT_EQ(dcb.StopBits, r.stopBits);
    // A pseudo-terminal always carries 8 data bits without parity; a UART
    // takes both as set.
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.fOutxCtsFlow, 0u);
    EXPECT_EQ(dcb.fOutX, 0u);
    EXPECT_EQ(dcb.fInX, 0u);
  });
  EXPECT_FALSE(link.OpenComm(COMM_TRANSFER_BAUD, 9, NOPARITY, ONESTOPBIT));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].first, "Communication Port Connection Error, Pease Check!");
  EXPECT_FALSE(link.m_bPortOpen);
  EXPECT_EQ(link.GetPortHandle(), nullptr);
}

TEST_F(SerialLinkTest, ConnectingAPortThatCannotOpen) {
  link.DisconnectDevice();
  link.m_nComPort = 250;
  EXPECT_FALSE(link.ConnectDevice());
  EXPECT_FALSE(link.m_bPortOpen);
  EXPECT_FALSE(link.m_bDeviceLinked);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].first, "This Port is not ready!, Error Code=[2]");
  EXPECT_EQ(host.messages[0].second, LINK_MSG_ERROR);
  EXPECT_EQ(host.messages[1].first, "COM250 fail to open, Please check!");
  EXPECT_EQ(host.messages[1].second, LINK_MSG_PLAIN);

  DWORD e = 0;
  BYTE frame[8] = {};
  EXPECT_FALSE(link.WriteComm(frame, 8, &e));
  EXPECT_EQ(e, ERROR_INVALID_HANDLE);
}

TEST_F(SerialLinkTest, ConnectingWithoutAChosenPortOpensNothing) {
  link.m_nComPort = 0;
  EXPECT_TRUE(link.ConnectDevice());  // the port still open stays open
  link.DisconnectDevice();
  EXPECT_FALSE(link.ConnectDevice());
  EXPECT_FALSE(link.m_bDeviceLinked);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SerialLinkTest, ProbeSendsTheEndDownloadRequestAndRestoresThePort) {
  link.DisconnectDevice();
  link.m_nComPort = 3;
  DWORD e = 0;
  EXPECT_TRUE(link.ProbeDevice(&e, 0, kPort));
  EXPECT_EQ(link.m_nComPort, 3);
  EXPECT_FALSE(link.m_bPortOpen);
  EXPECT_EQ(link.GetPortHandle(), nullptr);
  const auto requests = sim->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Bytes{0x00, 0x65, 0x00, 0x00, 0x00, 0x00, 0x4C, 0x13}));

  // A port that cannot be opened: its messages, and TRUE.
  EXPECT_TRUE(link.ProbeDevice(&e, 0, 251));
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(link.m_nComPort, 3);
}

// The simulated controller answers every device function so that the
// matching reply check passes; later transfer tests rely on it.
TEST_F(SerialLinkTest, ControllerAnswersTheDeviceProtocol) {
  CModBus& mb = link.m_modbus;
  BYTE frame[RTU_MAX_FRAME];
  WORD len = 19;
  ASSERT_TRUE(Exchange(frame, mb.BuildBeginDownload(frame), &len, 500)) << err;
  EXPECT_EQ(mb.CheckBeginDownloadReply(reply.data(), len, {0x5102, 0xC100, 1}), RTU_OK);

  // One image chunk and one message-text chunk, the stored message byte corrupted.
  WithFaults([](simdev::SimFaults& f) { f.corruptMessageRegister = 3; });
  BYTE chunk[128];
  for (int i = 0; i < 128; ++i) {
    chunk[i] = static_cast<BYTE>(i * 7);
  }
  len = 8;
  ASSERT_TRUE(Exchange(frame, mb.BuildWriteMultiple(REG_IMAGE_PART1, 64, chunk, frame, FC_WRITE_MULTIPLE_REGISTERS),
                       &len, 500));
  len = 8;
  ASSERT_TRUE(Exchange(frame, mb.BuildWriteMultiple(0, 64, chunk, frame, FC_WRITE_MESSAGE_TEXTS), &len, 500));
  len = 133;
  ASSERT_TRUE(Exchange(frame, mb.BuildRequest(0, 64, frame, FC_READ_MESSAGE_TEXTS), &len, 500));
  EXPECT_EQ(mb.CheckReadReply(reply.data(), len, FC_READ_MESSAGE_TEXTS), RTU_OK);
  EXPECT_EQ(reply[3 + 6], chunk[6] ^ 0x01);  // the corrupted stored byte
  EXPECT_EQ(reply[3 + 7], chunk[7]);
  sim->ClearFaults();

  len = 8;
  ASSERT_TRUE(Exchange(frame, mb.BuildEndDownload(1, frame), &len, 500));
  EXPECT_TRUE(mb.CheckEndDownloadReply(reply.data(), len, 1));
  EXPECT_EQ(sim->LastEndDownloadFlag(), 1);

  // The upload reports the downloaded size and the password state.
  const BYTE password[8] = {'B', 'A', 0xFF, 'C', 0xFF, 0xFF, 0xFF, 0xFF};
  sim->SetPassword(password);
  len = 19;
  ASSERT_TRUE(Exchange(frame, mb.BuildBeginUpload(frame), &len, 500));
  int state = 0;
  EXPECT_EQ(mb.CheckBeginUploadReply(reply.data(), len, &state), RTU_OK);
  EXPECT_EQ(state, RTU_PASSWORD_SET);
  EXPECT_EQ((reply[13] << 8) | reply[14], 64);
  EXPECT_EQ((reply[15] << 8) | reply[16], 64);
  len = 7;
  ASSERT_TRUE(Exchange(frame, mb.BuildPasswordFrame(password, frame), &len, 500));
  EXPECT_TRUE(mb.CheckPasswordReply(reply.data(), len));
  const BYTE wrong[8] = {'A', 'B', 0xFF, 'C', 0xFF, 0xFF, 0xFF, 0xFF};
  len = 7;
  ASSERT_TRUE(Exchange(frame, mb.BuildPasswordFrame(wrong, frame), &len, 500));
  EXPECT_FALSE(mb.CheckPasswordReply(reply.data(), len));
  WithFaults([](simdev::SimFaults& f) { f.rejectPassword = true; });
  len = 7;
  ASSERT_TRUE(Exchange(frame, mb.BuildPasswordFrame(password, frame), &len, 500));
  EXPECT_FALSE(mb.CheckPasswordReply(reply.data(), len));
  sim->ClearFaults();
  len = 8;
  ASSERT_TRUE(Exchange(frame, mb.BuildEndUpload(1, frame), &len, 500));
  EXPECT_TRUE(mb.CheckEndUploadReply(reply.data(), len, 1));

  // Clock (newer series: day of week first), calibration, summer/winter time.
  const BYTE clock[14] = {0, 3, 0x07, 0xE8, 0, 2, 0, 29, 0, 13, 0, 45, 0, 10};
  len = 8;
  ASSERT_TRUE(Exchange(frame, mb.BuildSettingsWrite(clock, 14, frame, FC_SET_CLOCK, 0x5102), &len, 500));
  EXPECT_TRUE(mb.CheckSettingsWriteReply(reply.data(), len, FC_SET_CLOCK));
  EXPECT_EQ(sim->HoldingRegister(REG_CLOCK), 2024);
  EXPECT_EQ(sim->HoldingRegister(REG_CLOCK + 5), 10);
  const BYTE calibration[4] = {0x00, 0x01, 0x00, 0x0C};
  len = 8;
  ASSERT_TRUE(Exchange(frame, mb.BuildSettingsWrite(calibration, 4, frame, FC_CLOCK_CALIBRATION, 0), &len, 500));
  EXPECT_TRUE(mb.CheckSettingsWriteReply(reply.data(), len, FC_CLOCK_CALIBRATION));
  EXPECT_EQ(sim->HoldingRegister(REG_CALIBRATION + 1), 0x000C);
  const BYTE summer[12] = {0x04, 0, 0, 0, 0x0B, 0x02, 0x03, 0x09, 0x3C, 0, 0, 0};
  len = 16;
  ASSERT_TRUE(Exchange(frame, mb.BuildSettingsWrite(summer, 12, frame, FC_SUMMER_WINTER_WIFI, 0), &len, 500));
  EXPECT_TRUE(mb.CheckSettingsWriteReply(reply.data(), len, FC_SUMMER_WINTER_WIFI));
  len = 21;
  ASSERT_TRUE(Exchange(frame, mb.BuildMemoryRead(MEM_SUMMER_WINTER, 12, frame), &len, 500));
  EXPECT_EQ(mb.CheckMemoryReadReply(reply.data(), len), RTU_OK);
  EXPECT_EQ(Bytes(reply.begin() + 7, reply.begin() + 19),
            (Bytes{0x04, 0, 0x0B, 0, 0x02, 0, 0x03, 0, 0x09, 0, 0x3C, 0}));
}

TEST(SerialPortNames, ShortAndLongForms) {
  EXPECT_EQ(Narrow(CSerialLink::PortName(1)), "COM1");
  EXPECT_EQ(Narrow(CSerialLink::PortName(9)), "COM9");
  EXPECT_EQ(Narrow(CSerialLink::PortName(10)), "\\\\.\\COM10");
  EXPECT_EQ(Narrow(CSerialLink::PortName(256)), "\\\\.\\COM256");
}

TEST(SerialPortNames, RegisteredPathsComeFirstAndUnknownNamesFail) {
  RegisterSerialPortPath(77, "/dev/null-not-there");
  EXPECT_EQ(SerialPortDevicePath(77), "/dev/null-not-there");
  HANDLE h = CreateFileW(u"COM77", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Without the mapping: the environment's name, else nothing (no machine has 77 serial devices).
  RegisterSerialPortPath(77, "");
  setenv("FENRA_COM77", "/dev/ttyNamedOutside", 1);
  EXPECT_EQ(SerialPortDevicePath(77), "/dev/ttyNamedOutside");
  unsetenv("FENRA_COM77");
  ASSERT_LT(ListSerialDevices().size(), 77u);
  EXPECT_EQ(SerialPortDevicePath(77), "");

  const auto devices = ListSerialDevices();
  for (size_t i = 0; i < devices.size() && i < 4; ++i) {
    EXPECT_EQ(SerialPortDevicePath(static_cast<int>(i) + 1), devices[i]);
  }
  EXPECT_EQ(SerialPortDevicePath(0), "");
  for (const char16_t* name : {u"LPT1", u"COM", u"COMx", u"", u"\\\\.\\"}) {
    EXPECT_EQ(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }
  // A non-terminal is no serial port.
  RegisterSerialPortPath(78, "/dev/null");
  EXPECT_EQ(CreateFileW(u"COM78", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  RegisterSerialPortPath(78, "");
}

}  // namespace
