// The serial port calls over termios, on a pseudo-terminal whose far end the
// test holds: time-outs of ReadFile, purging, the input queue count, DTR on a
// device without modem lines, and the exclusive open against another holder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/SerialPort.h"

namespace {

using Bytes = std::vector<BYTE>;
using Clock = std::chrono::steady_clock;

// Has to agree with the u"COM21" literals below, which spell the number out instead of deriving it
// from this constant.
constexpr int kPort = 21;

long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Gives each test a fresh pseudo-terminal: m_master is the far end, and port is the handle opened
// on the slave side under the registered name. The tests act on one end and observe the other.
class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof(name)) != 0) {
      // A skip leaves out the test body, but TearDown still runs, so port and m_master need
      // initial values that mark them as not open.
      GTEST_SKIP() << "no pseudo-terminal";
    }
    // With a non-blocking far end, a read that finds nothing returns at once, so a polling loop
    // can give up instead of hanging.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavePath = name;
    RegisterSerialPortPath(kPort, m_slavePath);
    port = CreateFileW(u"COM21", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
  }

  void TearDown() override {
    // A test that closes the port itself must set port back to INVALID_HANDLE_VALUE, otherwise it
    // would be closed a second time here.
    if (port != INVALID_HANDLE_VALUE) {
      CloseHandle(port);
    }
    RegisterSerialPortPath(kPort, "");
    if (m_master >= 0) {
      close(m_master);
    }
  }

  // Bytes from the far end towards the port.
  void Send(const Bytes& bytes) { ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

  // A failed ASSERT in this helper returns only from the helper; the calling test carries on.
  void SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
    COMMTIMEOUTS t;
    t.ReadIntervalTimeout = interval;
    t.ReadTotalTimeoutMultiplier = multiplier;
    t.ReadTotalTimeoutConstant = constant;
    ASSERT_TRUE(SetCommTimeouts(port, &t));
  }

  DWORD QueuedIn() {
    COMSTAT stat;
    DWORD errors = 0;
    EXPECT_TRUE(ClearCommError(port, &errors, &stat));
    return stat.cbInQue;
  }

  // Waits until the port's input queue holds n bytes (the terminal layer
  // hands bytes over asynchronously).
  void AwaitQueued(DWORD n) {
    // Polls up to 200 times with 1 ms pauses. The loop also ends when more than n bytes are
    // queued, and the exact comparison after it then fails the test.
    for (int i = 0; i < 200 && QueuedIn() < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(QueuedIn(), n);
  }

  HANDLE port = INVALID_HANDLE_VALUE;
  int m_master = -1;
  std::string m_slavePath;
};

// Each row: the time-outs, the bytes asked for, the bytes the far end sends
// after a delay, and what the read gives and how long it takes.
TEST_F(SerialPortTest, ReadFileFollowsItsTimeOuts) {
  // A negative sendAfterMs means the far end stays silent. minMs shows that the read really
  // waited, while maxMs leaves room for a slow machine.
  struct Row {
    const char* what;
    DWORD interval, multiplier, constant;
    DWORD toRead;
    int sendAfterMs;
    Bytes sent;
    DWORD expected;
    long long minMs, maxMs;
  };
  // Row one gets 3 of 8 bytes, so it waits out the full 120 ms. Row three allows 20 ms x 5 bytes +
  // 0 = 100 ms. In row four the 50 ms interval runs only from the first arrival, so the silent 80
  // ms before it do not end the read, giving 80 + 50 = 130 ms.
  const Row rows[] = {
      {"total time-out returns what has arrived", 0, 0, 120, 8, 0, {0x11, 0x13, 0x0D}, 3, 120, 600},
      {"ends as soon as the count is complete", 0, 0, 2000, 4, 60, {1, 2, 3, 4}, 4, 50, 1000},
      {"multiplier counts per requested byte", 0, 20, 0, 5, -1, {}, 0, 100, 600},
      {"interval ends a read after a pause", 50, 0, 0, 8, 80, {0xA1, 0xA2}, 2, 80 + 50, 800},
  };
  for (const Row& r : rows) {
    SetTimeouts(r.interval, r.multiplier, r.constant);
    // The thread borrows r and the fixture, which is sound because it is joined within the same
    // iteration.
    std::thread sender([this, &r] {
      if (r.sendAfterMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(r.sendAfterMs));
        Send(r.sent);
      }
    });
    BYTE buf[16] = {};
    // A value no row expects, so a read that leaves the count untouched is noticed.
    DWORD got = 99;
    const Clock::time_point t = Clock::now();
    EXPECT_TRUE(ReadFile(port, buf, r.toRead, &got, nullptr)) << r.what;
    const long long elapsed = MsSince(t);
    // Only EXPECT checks stand between starting the thread and this join; an ASSERT there could
    // return early and destroy a joinable thread, which terminates the program.
    sender.join();
    EXPECT_EQ(got, r.expected) << r.what;
    EXPECT_EQ(Bytes(buf, buf + got), r.sent) << r.what;  // raw: XON, XOFF and CR arrive as sent
    EXPECT_GE(elapsed, r.minMs) << r.what;
    EXPECT_LT(elapsed, r.maxMs) << r.what;
  }
}

TEST_F(SerialPortTest, MaxIntervalWithoutTotalsReturnsAtOnce) {
  // MAXDWORD as interval with both totals zero asks for whatever is already queued, without
  // waiting. Finding nothing is still a success, with a count of 0.
  SetTimeouts(MAXDWORD, 0, 0);
  BYTE buf[8] = {};
  DWORD got = 99;
  const Clock::time_point t = Clock::now();
  ASSERT_TRUE(ReadFile(port, buf, 8, &got, nullptr));
  EXPECT_EQ(got, 0u);
  EXPECT_LT(MsSince(t), 100);
  Send({7, 8});
  // The next read does not wait, so the bytes must be in the queue before it starts.
  AwaitQueued(2);
  ASSERT_TRUE(ReadFile(port, buf, 8, &got, nullptr));
  EXPECT_EQ(got, 2u);
}

TEST_F(SerialPortTest, PurgeDropsTheInputQueue) {
  Send({1, 2, 3, 4, 5});
  // Purging before the bytes have arrived would let late ones land in the queue afterwards.
  AwaitQueued(5);
  ASSERT_TRUE(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR));
  EXPECT_EQ(QueuedIn(), 0u);
  // Lets the read on the emptied queue return at once with 0 bytes.
  SetTimeouts(MAXDWORD, 0, 0);
  BYTE buf[8] = {};
  DWORD got = 99;
  ASSERT_TRUE(ReadFile(port, buf, 8, &got, nullptr));
  EXPECT_EQ(got, 0u);
}

TEST_F(SerialPortTest, WrittenBytesReachTheFarEndUnchanged) {
  // Holds control bytes that a terminal with its processing switched on may translate or swallow,
  // for example by sending 0x0A as 0x0D 0x0A.
  const Bytes frame{0x0A, 0x0D, 0x11, 0x13, 0x00, 0xFF, 0x7F, 0x03};
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(port, frame.data(), static_cast<DWORD>(frame.size()), &written, nullptr));
  EXPECT_EQ(written, frame.size());
  // Larger than the 8-byte frame, so that extra bytes read along with it show up in the
  // comparison.
  Bytes seen(32, 0);
  ssize_t n = 0;
  for (int i = 0; i < 200 && n < static_cast<ssize_t>(frame.size()); ++i) {
    const ssize_t r = read(m_master, seen.data() + n, seen.size() - static_cast<size_t>(n));
    if (r > 0) {
      // The frame may arrive in pieces; each read continues behind the bytes collected so far.
      n += r;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  seen.resize(static_cast<size_t>(n));
  EXPECT_EQ(seen, frame);  // no CR/LF translation, nothing added
}

TEST_F(SerialPortTest, DtrOnAPseudoTerminalIsNoError) {
  EXPECT_TRUE(EscapeCommFunction(port, SETDTR));
  EXPECT_TRUE(EscapeCommFunction(port, CLRDTR));
  // An unknown function code is still refused, so the two successes above do not come from
  // accepting everything.
  EXPECT_FALSE(EscapeCommFunction(port, 99));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(SerialPortTest, ClosedHandlesAreRefused) {
  // The stale value is kept in h for the calls below, while port is reset so that TearDown leaves
  // it alone.
  HANDLE h = port;
  ASSERT_TRUE(CloseHandle(h));
  port = INVALID_HANDLE_VALUE;
  BYTE buf[4] = {};
  DWORD got = 0;
  EXPECT_FALSE(ReadFile(h, buf, 4, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(WriteFile(h, buf, 4, &got, nullptr));
  EXPECT_FALSE(PurgeComm(h, PURGE_RXCLEAR));
  EXPECT_FALSE(CloseHandle(h));
}

// A device that another program holds (it has locked it) is not opened; once
// it lets go, the port opens.
TEST_F(SerialPortTest, DeviceHeldElsewhereIsNotOpened) {
  // The fixture's own handle holds the device lock and would make the flock below fail.
  ASSERT_TRUE(CloseHandle(port));
  port = INVALID_HANDLE_VALUE;
  const int other = open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // flock belongs to the open file description, so a separate open in this same process conflicts
  // just as another program's would.
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(CreateFileW(u"COM21", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Closing the descriptor also releases its lock, which lets the next open succeed.
  close(other);
  port = CreateFileW(u"COM21", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(port, INVALID_HANDLE_VALUE);

  // While the port is held here, another program cannot take the lock.
  const int again = open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(again, 0);
  EXPECT_NE(flock(again, LOCK_EX | LOCK_NB), 0);
  close(again);
}

TEST_F(SerialPortTest, SharingAndOtherCreationModesAreRefused) {
  // With the port still open, a refusal could be due to the device being held; closing it first
  // leaves the arguments as the cause.
  ASSERT_TRUE(CloseHandle(port));
  port = INVALID_HANDLE_VALUE;
  // The share mode is 1 instead of 0 here; the second call restores 0 and changes only the
  // creation mode.
  EXPECT_EQ(CreateFileW(u"COM21", GENERIC_READ | GENERIC_WRITE, 1, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateFileW(u"COM21", GENERIC_READ | GENERIC_WRITE, 0, nullptr, 2, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

namespace {

// A port played in process: what is written arrives, a read takes what the
// script gives at once, and the port is as exclusive as a device.
class EchoScript : public ISerialPortScript {
 public:
  BOOL Write(const BYTE* data, DWORD n) override {
    if (bFail) return FALSE;
    // Each write replaces the record and any bytes not yet read; nothing accumulates.
    written.assign(data, data + n);
    pending = written;
    return TRUE;
  }
  DWORD Read(BYTE* buffer, DWORD max) override {
    // Caps the copy at what is pending: asked for 8 with 3 pending, it gives 3. With a smaller max
    // the remainder stays for the next read.
    const DWORD n = std::min<DWORD>(max, static_cast<DWORD>(pending.size()));
    std::copy(pending.begin(), pending.begin() + n, buffer);
    pending.erase(pending.begin(), pending.begin() + n);
    return n;
  }
  std::vector<BYTE> written, pending;
  bool bFail = false;
};

TEST(ScriptedPort, WritesReachTheScriptAndReadsTakeItsBytes) {
  EchoScript script;
  // The port works on this very object, so it must outlive the open handle and the registration;
  // both end before the test returns.
  RegisterSerialPortScript(88, &script);
  HANDLE h = CreateFileW(u"\\\\.\\COM88", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The prefixed and the plain name mean the same port, so the second open meets the first one's
  // hold.
  EXPECT_EQ(CreateFileW(u"COM88", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  DCB dcb;
  // Reading the state first fills the whole DCB, so that SetCommState changes nothing but the baud
  // rate.
  ASSERT_TRUE(GetCommState(h, &dcb));
  dcb.BaudRate = 115200;
  EXPECT_TRUE(SetCommState(h, &dcb));
  ASSERT_TRUE(GetCommState(h, &dcb));
  EXPECT_EQ(dcb.BaudRate, 115200u);
  const BYTE frame[3] = {1, 2, 3};
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, frame, 3, &n, nullptr));
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(script.written, (std::vector<BYTE>{1, 2, 3}));
  BYTE got[8] = {};
  ASSERT_TRUE(ReadFile(h, got, 8, &n, nullptr));   // fewer than asked: a time-out, not an error
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(got[2], 3);
  // A FALSE from the script's Write surfaces as a failed WriteFile with ERROR_WRITE_FAULT.
  script.bFail = true;
  EXPECT_FALSE(WriteFile(h, frame, 3, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
  EXPECT_TRUE(CloseHandle(h));
  // The script is withdrawn before the path is registered, so the open that follows depends on the
  // path, and a missing device gives ERROR_FILE_NOT_FOUND.
  RegisterSerialPortScript(88, nullptr);
  RegisterSerialPortPath(88, "/dev/null-not-there");
  EXPECT_EQ(CreateFileW(u"COM88", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  RegisterSerialPortPath(88, "");
}

}  // namespace
