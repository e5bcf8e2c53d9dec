// Encoding the reference program into the controller's program image.
//  - encode_us: time to build the download image of the generated reference
//    program of 1024 function blocks of every family, with its inputs,
//    outputs, flags, analog elements, connector pairs and data log.
//  - copy_us: time to copy the image's bytes once (settings buffer, code
//    section and message-text area), the floor for any encoder.
//  - encode_overhead_x: encode_us / copy_us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "document/FenraDoc.h"
#include "image/FenraCoreRule.h"
#include "support/simulation/ReferenceProgram.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_EncodeImage(benchmark::State& state) {
  simtest::SimDoc sim;
  const simtest::AllFamiliesCounts counts = simtest::BuildAllFamiliesFbd(sim, MAX_FUNCTION_BLOCKS);
  CFenraCoreRule rule;
  rule.SetClock([](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, 0}; });
  if (!rule.EncodeDocument(&sim.doc).IsOk()) {
    state.SkipWithError(rule.GetResult().strMessage.ToUtf8().c_str());
    return;
  }
  // All three areas: settings buffer, code section and message-text area.
  const int nBytes = IMAGE_SECTIONS_SIZE + rule.GetProgramSize() + rule.GetMessageBytes();

  const auto start = Clock::now();
  for (auto _ : state) {
    ImageResult r = rule.EncodeDocument(&sim.doc);
    benchmark::DoNotOptimize(r);
  }
  const double encodeUs =
      std::chrono::duration<double, std::micro>(Clock::now() - start).count() / static_cast<double>(state.iterations());

  // One copy of the image's bytes, timed over many rounds.
  std::vector<BYTE> src(nBytes, 0x5A);
  std::vector<BYTE> dst(nBytes);
  constexpr int kRounds = 20000;
  const auto copyStart = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    src[i % nBytes] = static_cast<BYTE>(i);
    std::memcpy(dst.data(), src.data(), nBytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  const double copyUs = std::chrono::duration<double, std::micro>(Clock::now() - copyStart).count() / kRounds;

  state.counters["encode_us"] = encodeUs;
  state.counters["copy_us"] = copyUs;
  state.counters["encode_overhead_x"] = encodeUs / copyUs;
  state.counters["image_bytes"] = nBytes;
  state.counters["function_blocks"] = counts.nFunctionBlocks;
}
BENCHMARK(BM_EncodeImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
