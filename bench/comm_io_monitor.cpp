// One poll cycle of the I/O status monitor (the device clock, then the
// inputs, outputs, analog inputs and analog outputs of eight units: six
// requests and replies) against the simulated controller pacing its bytes at
// 115200 baud, with no poll delay.
//  - io_monitor_poll_over_floor: the cycle's elapsed time divided by the time
//    its 330 bytes need on the line (10 bits a byte); 1.0 would be a cycle
//    that adds nothing to the line time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "comm/IoMonitor.h"
#include "support/comm/SimController.h"

namespace {

constexpr int kPort = 61;
constexpr int kBaud = 115200;
using Clock = std::chrono::steady_clock;

class QuietHost : public ITransferHost {
 public:
  void ShowLinkMessage(const CString&, UINT) override {}
  void AppendInfoText(const CString&) override {}
  void ReportProgress(int, int) override {}
  void ShowStringMessage(UINT, UINT) override {}
  int PromptPassword(BYTE[8]) override { return 2; }
  void Pause(int) override {}
};

class NoSink : public IIoMonitorSink {
 public:
  void ShowDeviceTime(unsigned, unsigned, unsigned) override {}
  void ShowAreaValues(int, const BYTE*, int n) override { bytes += n; }
  long long bytes = 0;
};

// Bytes on the line of one cycle of a view: every request (8 bytes) and its reply.
int CycleLineBytes(int nView) {
  int total = 8 + 17;  // the clock read
  int areas[4];
  const int n = IoAreasOfView(nView, areas);
  for (int i = 0; i < n; ++i) {
    const IoPollBlock& b = kIoPollBlocks[areas[i]];
    total += b.nRequests * (8 + b.replyLength);
  }
  return total;
}

void BM_IoMonitorPoll(benchmark::State& state) {
  simdev::SimController sim;
  if (!sim.IsReady()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  sim.SetBaudRate(kBaud);
  RegisterSerialPortPath(kPort, sim.SlavePath());
  QuietHost host;
  CSerialLink link(&host);
  link.m_nComPort = kPort;
  if (!link.OpenComm(kBaud, 8, NOPARITY, ONESTOPBIT)) {
    state.SkipWithError("port");
    return;
  }
  CIoMonitorPoll poll(link, &host);
  NoSink sink;
  IoPollSettings settings;
  settings.nPollDelayMs = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!poll.PollCycle(settings, &sink)) {
      state.SkipWithError("poll cycle failed");
      break;
    }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  link.CloseComm();
  RegisterSerialPortPath(kPort, "");
  const double floor = CycleLineBytes(VIEW_IO) * 10.0 / kBaud;
  if (state.iterations() > 0)
    state.counters["io_monitor_poll_over_floor"] = seconds / static_cast<double>(state.iterations()) / floor;
}

}  // namespace

BENCHMARK(BM_IoMonitorPoll)->Iterations(40)->Unit(benchmark::kMillisecond);
