// Request/reply exchanges of the serial link against the simulated controller
// on a pseudo-terminal.
//  - exchange_overhead_us: what the link itself costs per exchange (device
//    information read): the frame written and the reply read and checked
//    through a port played in process, with no device and no terminal.
//  - exchange_roundtrip_us: the whole request and reply of that exchange
//    with the controller on a pseudo-terminal answering at once.
//  - wire_efficiency: with the controller pacing bytes at 115200 baud, the
//    time the bytes need on the wire (11520 bytes a second) divided by the
//    elapsed time of the verify-read exchanges (8-byte request, 133-byte
//    reply); 1.0 would be a link that adds nothing to the line time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "comm/SerialLink.h"
#include "support/comm/SimController.h"

namespace {

constexpr int kPort = 60;
using Clock = std::chrono::steady_clock;

struct Bench {
  simdev::SimController sim;
  CSerialLink link;
  bool ready = false;

  Bench() {
    if (!sim.IsReady()) {
      return;
    }
    RegisterSerialPortPath(kPort, sim.SlavePath());
    link.m_nComPort = kPort;
    ready = link.ConnectDevice() != FALSE;
  }
  ~Bench() {
    link.DisconnectDevice();
    RegisterSerialPortPath(kPort, "");
  }

  // One exchange: write the request, read and check the reply.
  bool Exchange(const BYTE* frame, int n, WORD expected, BYTE function) {
    BYTE reply[256] = {};
    DWORD err = 0;
    WORD len = expected;
    return link.WriteComm(frame, static_cast<WORD>(n), &err) && link.ReadComm(reply, &len, &err, 3000) &&
           link.m_modbus.CheckReadReply(reply, len, function) == RTU_OK;
  }
};

// A port that gives the device information reply at once.
class InstantReply : public ISerialPortScript {
 public:
  InstantReply() {
    simdev::SimConfig config;
    config.line = false;
    simdev::SimController device(config);
    BYTE frame[RTU_MAX_FRAME];
    const int n = CModBus().BuildRequest(REG_DEVICE_INFO, 3, frame, FC_READ_HOLDING_REGISTERS);
    m_reply = device.Reply(std::vector<BYTE>(frame, frame + n));
  }
  BOOL Write(const BYTE*, DWORD) override {
    m_at = 0;
    return TRUE;
  }
  DWORD Read(BYTE* buffer, DWORD max) override {
    const DWORD n = std::min<DWORD>(max, static_cast<DWORD>(m_reply.size() - m_at));
    std::copy(m_reply.begin() + m_at, m_reply.begin() + m_at + n, buffer);
    m_at += n;
    return n;
  }

 private:
  std::vector<BYTE> m_reply;
  size_t m_at = 0;
};

void BM_ExchangeOverhead(benchmark::State& state) {
  InstantReply port;
  RegisterSerialPortScript(kPort, &port);
  CSerialLink link;
  link.m_nComPort = kPort;
  if (!link.ConnectDevice()) {
    RegisterSerialPortScript(kPort, nullptr);
    state.SkipWithError("the in-process port did not open");
    return;
  }
  BYTE frame[RTU_MAX_FRAME];
  const int n = link.m_modbus.BuildRequest(REG_DEVICE_INFO, 3, frame, FC_READ_HOLDING_REGISTERS);
  bool ok = true;
  const auto start = Clock::now();
  for (auto _ : state) {
    BYTE reply[256] = {};
    DWORD err = 0;
    WORD len = 11;
    ok = ok && link.WriteComm(frame, static_cast<WORD>(n), &err) && link.ReadComm(reply, &len, &err, 3000) &&
         link.m_modbus.CheckReadReply(reply, len, FC_READ_HOLDING_REGISTERS) == RTU_OK;
  }
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  link.DisconnectDevice();
  RegisterSerialPortScript(kPort, nullptr);
  if (!ok) {
    state.SkipWithError("exchange failed");
    return;
  }
  state.counters["exchange_overhead_us"] = us / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExchangeOverhead)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_ExchangeRoundTrip(benchmark::State& state) {
  Bench b;
  if (!b.ready) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  BYTE frame[RTU_MAX_FRAME];
  const int n = b.link.m_modbus.BuildRequest(REG_DEVICE_INFO, 3, frame, FC_READ_HOLDING_REGISTERS);
  const auto start = Clock::now();
  for (auto _ : state) {
    if (!b.Exchange(frame, n, 11, FC_READ_HOLDING_REGISTERS)) {
      state.SkipWithError("exchange failed");
      return;
    }
  }
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  state.counters["exchange_roundtrip_us"] = us / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExchangeRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_WireEfficiency115200(benchmark::State& state) {
  Bench b;
  if (!b.ready) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  b.sim.SetBaudRate(115200);
  BYTE frame[RTU_MAX_FRAME];
  const int n = b.link.m_modbus.BuildRequest(REG_IMAGE_PART1, 64, frame, FC_READ_HOLDING_REGISTERS);
  constexpr int kReply = 133;
  const auto start = Clock::now();
  for (auto _ : state) {
    if (!b.Exchange(frame, n, kReply, FC_READ_HOLDING_REGISTERS)) {
      state.SkipWithError("exchange failed");
      return;
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double wire = static_cast<double>(state.iterations()) * (n + kReply) / 11520.0;
  state.counters["wire_efficiency"] = wire / elapsed;
  state.counters["exchange_ms"] = elapsed * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WireEfficiency115200)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
