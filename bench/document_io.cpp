// Saving, opening and undo snapshots of a full program (1024 function blocks
// with their wires), each against one plain write or read of the same bytes:
// the counters *_overhead_x are the ratio of the two times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "document/DocFile.h"
#include "document/DocTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

// A program of 1024 function blocks of several families, chained by wires
// of the kinds of value their inputs take.
struct Program {
  Program() {
    InitDocumentClasses();
    static const int kTypes[] = {BLOCK_TYPE_AND, BLOCK_TYPE_OR, BLOCK_TYPE_DPR, BLOCK_TYPE_COUNTER, 803, 862};
    std::vector<CBlockObj*> placed;
    for (int i = 0; i < 1024; ++i) {
      CBlockObj* b = t.Add(kTypes[i % 6]);
      b->m_ptPos = {60 * (i % 32), 70 * (i / 32)};
      // From the block before, or the last one whose output gives the kind
      // of value the input takes.
      CBlockObj* pPrev = nullptr;
      for (auto it = placed.rbegin(); it != placed.rend() && !pPrev; ++it)
        if (ArePinsCompatible(&t.doc, *it, b, 0)) pPrev = *it;
      placed.push_back(b);
      if (pPrev) {
        auto* w = new CConnectLineObj;
        w->m_nSrcId = pPrev->m_nId;
        w->m_nSrcPin = 10;
        w->m_nDstId = b->m_nId;
        for (int k = 0; k < 4; ++k) w->m_route.Add(POINT{pPrev->m_ptPos.x + 10 * k, b->m_ptPos.y});
        t.doc.AddLine(w);
      }
    }
    CMemFile file;
    WriteDocument(t.doc, file);
    bytes = file.Detach();
    dir = std::filesystem::temp_directory_path() / ("fenra-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~Program() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }

  doctest::TestDoc t;
  std::vector<BYTE> bytes;
  std::filesystem::path dir;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One plain write of the bytes (with the flush to disk a save makes when bSync).
double PlainWrite(const std::string& path, const std::vector<BYTE>& bytes, bool bSync) {
  const auto start = Clock::now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  if (bSync) ::fsync(fd);
  ::close(fd);
  return Seconds(Clock::now() - start);
}

double PlainRead(const std::string& path, size_t nSize) {
  std::vector<BYTE> buf(nSize);
  const auto start = Clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0 || ::read(fd, buf.data(), nSize) != static_cast<ssize_t>(nSize)) std::abort();
  ::close(fd);
  return Seconds(Clock::now() - start);
}

// Median-free but steady: the mean of several plain operations.
template <typename F>
double Mean(F op, int n = 20) {
  double total = 0;
  for (int i = 0; i < n; ++i) total += op();
  return total / n;
}

void BM_SaveDocument(benchmark::State& state) {
  Program p;
  const std::string path = p.Path("program.qfb");
  const CString target = CString::FromUtf8(path);
  const double plain = Mean([&] { return PlainWrite(p.Path("plain.bin"), p.bytes, true); });
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!WriteDocumentFile(p.t.doc, target, nullptr)) state.SkipWithError("save failed");
    total += Seconds(Clock::now() - start);
  }
  state.counters["save_overhead_x"] = total / static_cast<double>(state.iterations()) / plain;
  state.counters["file_bytes"] = static_cast<double>(p.bytes.size());
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state) {
  Program p;
  const std::string path = p.Path("program.qfb");
  PlainWrite(path, p.bytes, false);
  const CString source = CString::FromUtf8(path);
  const double plain = Mean([&] { return PlainRead(path, p.bytes.size()); });
  double total = 0;
  for (auto _ : state) {
    // Opening reads into a new document; making it and tearing it down after
    // are not part of reading the file.
    auto doc = std::make_unique<CFenraDoc>();
    const auto start = Clock::now();
    if (!ReadDocumentFile(*doc, source, nullptr)) state.SkipWithError("load failed");
    total += Seconds(Clock::now() - start);
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["load_overhead_x"] = total / static_cast<double>(state.iterations()) / plain;
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

// Snapshots of a full history: every one drops the oldest step.
void BM_Snapshot(benchmark::State& state) {
  Program p;
  const double plain = Mean([&] { return PlainWrite(p.Path("plain.bin"), p.bytes, false); });
  CUndoHistory& h = p.t.doc.m_undo;
  for (int i = 0; i < CUndoHistory::MAX_INDEX; ++i) h.SaveSnapshot(&p.t.doc);
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!h.SaveSnapshot(&p.t.doc)) state.SkipWithError("snapshot failed");
    total += Seconds(Clock::now() - start);
  }
  state.counters["snapshot_overhead_x"] = total / static_cast<double>(state.iterations()) / plain;
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

}  // namespace
