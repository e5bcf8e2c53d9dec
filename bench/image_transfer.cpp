// Download and upload of the largest program image to the simulated
// controller on a pseudo-terminal, paced at 115200 baud as the real line.
//  - download_s_over_floor: the download (information, begin, writes, the
//    mandated 5 s pause, verifies, end) over its floor: the bytes that
//    crossed the line at 11520 bytes a second plus the pause.
//  - upload_s_over_floor: the upload with the image decoded into a new
//    diagram, over the bytes that crossed the line at 11520 bytes a second
//    (upload_read_s: the reading alone, without the decoding).
//  - readback_pct_of_download: the download's read-back before its first
//    frame (the image decoded into a program of its own and held against the
//    program drawn: blocks, names, parameter texts measured as the diagram
//    draws them, pin sources and inversions, message text elements), as a
//    per cent of the download's floor (the download itself takes longer, see
//    download_s_over_floor: of it the per cent is smaller still);
//    readback_ms: the read-back alone, the fastest of several runs.
// The image is the generated reference program of 1024 function blocks of
// every family, with its message texts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "comm/DeviceTransfer.h"
#include "comm/time/TimeUtils.h"
#include "document/FenraDoc.h"
#include "drawing/DrawTools.h"
#include "image/FenraCoreRule.h"
#include "image/ImageChecksum.h"
#include "platform/ui/WinApp.h"
#include "support/comm/SimController.h"
#include "support/simulation/ReferenceProgram.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 61;
constexpr double kLineBytesPerSecond = 11520.0;

class Host : public ITransferHost {
 public:
  void ShowLinkMessage(const CString&, UINT) override {}
  void AppendInfoText(const CString&) override {}
  void ReportProgress(int, int) override {}
  void ShowStringMessage(UINT, UINT) override {}
  int PromptPassword(BYTE*) override { return 2; }
  void Pause(int ms) override {
    if (pauses) DelayMs(ms);
  }
  bool pauses = true;
};

struct Line {
  simdev::SimController sim;
  Host host;
  CSerialLink link{&host};
  CDeviceTransfer xfer{link, &host};
  bool ready = false;
  Line() {
    if (!sim.IsReady()) return;
    sim.SetBaudRate(115200);
    RegisterSerialPortPath(kPort, sim.SlavePath());
    link.m_nComPort = kPort;
    ready = link.ConnectDevice() != FALSE;
  }
  ~Line() {
    link.DisconnectDevice();
    RegisterSerialPortPath(kPort, "");
  }
  double LineSeconds() const {
    return static_cast<double>(sim.ReceivedBytes().size() + sim.SentBytes()) / kLineBytesPerSecond;
  }
};

// The reference program's download image, and its series.
struct Program {
  simtest::SimDoc doc;
  CFenraCoreRule rule;
  bool ok = false;
  Program() {
    simtest::BuildAllFamiliesFbd(doc, 1024);
    ok = rule.EncodeDocument(&doc.doc).IsOk();
    rule.FinishForDownload();
  }
  DownloadImage Areas() {
    DownloadImage d;
    d.pSections = rule.GetSectionsXmit();
    d.pProgram = rule.GetProgramXmit();
    d.nProgramSize = rule.GetProgramSize();
    d.pMessages = rule.GetMessagesXmit();
    d.nMessageBytes = rule.GetMessageBytes();
    return d;
  }
  DownloadTarget Target() const {
    DownloadTarget t;
    t.bySeries = doc.doc.m_hardware.GetSeries();
    t.info.wModel = doc.doc.m_hardware.m_wModel;
    t.info.wMinVersion = doc.doc.m_hardware.m_wMinFirmware;
    return t;
  }
};

// The image put on the device as fast as the line takes it, without the
// pauses of a download; whether the device took it.
bool DownloadUnpaced(Line& line, Program& program) {
  line.sim.SetBaudRate(0);
  line.host.pauses = false;
  return line.xfer.WriteProgramImage(program.Areas(), program.Target()) == 1 && line.xfer.m_bLastOk;
}

// The same on a line the benchmark may not have: the benchmark is skipped
// with the reason when there is no line or the device did not take it.
bool DownloadUnpacedOrSkip(benchmark::State& state, Line& line, Program& program) {
  if (!line.ready) {
    state.SkipWithError("no pseudo-terminal");
    return false;
  }
  if (!DownloadUnpaced(line, program)) {
    state.SkipWithError("download failed");
    return false;
  }
  return true;
}

simdev::SimConfig DeviceOf(const Program& p) {
  simdev::SimConfig c;
  c.typeByte = p.doc.doc.m_hardware.GetSeries();
  c.firmware = 0xFFF0;
  return c;
}

void BM_Download(benchmark::State& state) {
  Program program;
  if (!program.ok) {
    state.SkipWithError("reference program not encoded");
    return;
  }
  for (auto _ : state) {
    Line line;
    if (!line.ready) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    const auto start = Clock::now();
    const int result = line.xfer.WriteProgramImage(program.Areas(), program.Target());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (result != 1 || !line.xfer.m_bLastOk) {
      state.SkipWithError("download failed");
      return;
    }
    const double floor = line.LineSeconds() + XFER_PAUSE_BEFORE_VERIFY / 1000.0;
    state.counters["download_s"] = seconds;
    state.counters["download_floor_s"] = floor;
    state.counters["download_s_over_floor"] = seconds / floor;
    state.counters["image_bytes"] =
        XFER_SECTIONS_SIZE + program.rule.GetProgramSize() + program.rule.GetMessageBytes();
  }
}
BENCHMARK(BM_Download)->Iterations(1)->Unit(benchmark::kSecond);

void BM_UploadAndDecode(benchmark::State& state) {
  Program program;
  if (!program.ok) {
    state.SkipWithError("reference program not encoded");
    return;
  }
  for (auto _ : state) {
    Line line;
    // The image is on the device (downloaded unpaced), then read back paced.
    if (!DownloadUnpacedOrSkip(state, line, program)) return;
    line.sim.SetBaudRate(115200);
    line.sim.ClearRecords();
    const size_t sentBefore = line.sim.SentBytes();
    const auto start = Clock::now();
    UploadedImage image;
    const int result = line.xfer.ReadProgramImage(&image);
    const double readSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    CopyToWireOrder(image.sections.data(), image.sections.data(), image.sections.size());
    CopyToWireOrder(image.program.data(), image.program.data(), image.program.size());
    CopyToWireOrder(image.messages.data(), image.messages.data(), image.messages.size());
    simtest::SimDoc target;
    CFenraCoreRule rule;
    const bool decoded =
        result == 1 && image.bComplete &&
        rule.SetUploadedImage(image.sections.data(), static_cast<int>(image.sections.size()), image.program.data(),
                              static_cast<int>(image.program.size()),
                              image.messages.empty() ? nullptr : image.messages.data(),
                              static_cast<int>(image.messages.size())) &&
        rule.DecodeImage(&target.doc, nullptr).IsOk();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!decoded) {
      state.SkipWithError("upload failed");
      return;
    }
    const double floor =
        static_cast<double>(line.sim.ReceivedBytes().size() + line.sim.SentBytes() - sentBefore) / kLineBytesPerSecond;
    state.counters["upload_s"] = seconds;
    state.counters["upload_read_s"] = readSeconds;
    state.counters["upload_floor_s"] = floor;
    state.counters["upload_s_over_floor"] = seconds / floor;
  }
}
BENCHMARK(BM_UploadAndDecode)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ReadBack(benchmark::State& state) {
  AfxEnsureToolkit();
  Program program;
  if (!program.ok) {
    state.SkipWithError("reference program not encoded");
    return;
  }
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  const BlockTextFn paramText = [&measure](const CBlockObj* b) { return BlockParamText(b, &measure); };
  for (auto _ : state) {
    double dBest = 1e300;
    for (int i = 0; i < 5; ++i) {
      const auto start = Clock::now();
      const ImageResult r = program.rule.ReadBackAsDrawn(nullptr, paramText);
      dBest = std::min(dBest, std::chrono::duration<double>(Clock::now() - start).count());
      if (!r.IsOk()) {
        state.SkipWithError(r.strMessage.ToUtf8().c_str());
        return;
      }
    }
    // The bytes the download puts on the line, sent unpaced.
    Line line;
    if (!DownloadUnpacedOrSkip(state, line, program)) return;
    const double floor = line.LineSeconds() + XFER_PAUSE_BEFORE_VERIFY / 1000.0;
    state.counters["readback_ms"] = dBest * 1000.0;
    state.counters["readback_pct_of_download"] = dBest / floor * 100.0;
  }
}
BENCHMARK(BM_ReadBack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

