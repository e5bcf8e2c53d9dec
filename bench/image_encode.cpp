// Encoding the reference program into the controller's program image.
//  - encode_us: time to build the download image of the generated reference
//    program of 1024 function blocks of every family, with its inputs,
//    outputs, flags, analog elements, connector pairs and data log.
//  - copy_us: time to copy the image's bytes once (settings buffer, code
//    section and message-text area), the floor for any encoder.
//  - encode_overhead_x: encode_us / copy_us.
// Two references beside the copy, for reading the figure:
//  - bytewise_us: the image's bytes written one at a time through the
//    encoder's bounded cursor, with no document read at all (the cost of
//    writing field by field); bytewise_overhead_x: bytewise_us / copy_us.
//  - walk_us: the least reading any encoder of this document does: one walk
//    of the block list into a table of numbers, then each function block's
//    connected inputs looked up and one word written per input;
//    encode_over_walk_x: encode_us / walk_us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include "document/FenraDoc.h"
#include "image/FenraCoreRule.h"
#include "image/ImageCursor.h"
#include "support/simulation/ReferenceProgram.h"

namespace {

using Clock = std::chrono::steady_clock;

double BytewiseUs(int nBytes) {
  std::vector<BYTE> dst(nBytes);
  constexpr int kRounds = 2000;
  const auto start = Clock::now();
  for (int r = 0; r < kRounds; ++r) {
    CRecordCursor c(dst.data(), nBytes);
    for (int i = 0; i < nBytes; ++i) c.Byte(i + r);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
}

double WalkUs(CFenraDoc& doc, int nBytes) {
  std::vector<CBlockObj*> blocks;
  std::vector<CBlockObj*> byNumber;
  std::vector<BYTE> out(nBytes);
  constexpr int kRounds = 2000;
  const auto start = Clock::now();
  for (int r = 0; r < kRounds; ++r) {
    blocks.clear();
    int nLow = INT_MAX;
    int nHigh = INT_MIN;
    for (CObject* pObj : doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(pObj);
      blocks.push_back(b);
      nLow = std::min(nLow, b->m_nId);
      nHigh = std::max(nHigh, b->m_nId);
    }
    byNumber.assign(static_cast<size_t>(nHigh - nLow + 1), nullptr);
    for (CBlockObj* b : blocks) byNumber[static_cast<size_t>(b->m_nId - nLow)] = b;
    size_t nPos = 0;
    for (CBlockObj* b : blocks) {
      if (b->m_nId < 9000) continue;
      const int nInputs = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
      for (int j = 0; j < nInputs; ++j) {
        const int nSrc = b->m_nSrcId[j];
        int nWord = 0xFFFF;
        if (nSrc >= nLow && nSrc <= nHigh)
          if (const CBlockObj* q = byNumber[static_cast<size_t>(nSrc - nLow)]) nWord = (q->m_nType << 4) ^ q->m_nId;
        if (nPos + 2 <= out.size()) {
          out[nPos] = static_cast<BYTE>(nWord);
          out[nPos + 1] = static_cast<BYTE>(nWord >> 8);
        }
        nPos += 2;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
}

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
  const double bytewiseUs = BytewiseUs(nBytes);
  const double walkUs = WalkUs(sim.doc, nBytes);
  state.counters["bytewise_us"] = bytewiseUs;
  state.counters["bytewise_overhead_x"] = bytewiseUs / copyUs;
  state.counters["walk_us"] = walkUs;
  state.counters["encode_over_walk_x"] = encodeUs / walkUs;
  state.counters["image_bytes"] = nBytes;
  state.counters["function_blocks"] = counts.nFunctionBlocks;
}
BENCHMARK(BM_EncodeImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
