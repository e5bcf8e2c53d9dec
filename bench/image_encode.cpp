// Encoding a full-size program into the controller's program image.
//  - encode_us: time to build the download image of a generated program of
//    1024 function blocks (wired in a chain, inputs, outputs and flags).
//  - copy_us: time to copy the image's bytes once (settings buffer, code
//    section), the floor for any encoder.
//  - encode_overhead_x: encode_us / copy_us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "blocks/BlockFactory.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "image/FenraCoreRule.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTypes[] = {BLOCK_TYPE_AND, BLOCK_TYPE_DPR,  BLOCK_TYPE_COUNTER, BLOCK_TYPE_ACOMP,
                          BLOCK_TYPE_ROL, BLOCK_TYPE_AMATH, BLOCK_TYPE_OR,     BLOCK_TYPE_SLS};

struct Program {
  CFenraDoc doc;
  CActiveDocumentScope scope{&doc};

  Program() {
    std::vector<CBlockObj*> inputs;
    for (int i = 0; i < 16; ++i) inputs.push_back(Add(BLOCK_TYPE_IN));
    CBlockObj* prev = inputs[0];
    for (int i = 0; i < 1024; ++i) {
      CBlockObj* b = Add(kTypes[i % 8]);
      b->m_strName = i % 4 == 0 ? CString::Formatted(u"N%d", i) : CString();
      Wire(prev, b, 0);
      if (b->m_nInputs > 1 && b->m_nSrcId[1] == SRC_UNCONNECTED) Wire(inputs[i % 16], b, 1);
      prev = b;
    }
    for (int i = 0; i < 64; ++i) Wire(prev, Add(BLOCK_TYPE_OUT), 0);
    for (int i = 0; i < 256; ++i) Wire(prev, Add(BLOCK_TYPE_FLAG), 0);
  }
  CBlockObj* Add(int nType) {
    CBlockObj* b = CreateBlockByType(nType);
    doc.AddBlock(b);
    return b;
  }
  static void Wire(CBlockObj* src, CBlockObj* dst, int nPin) {
    dst->m_nSrcId[nPin] = src->m_nId;
    src->m_nSrcId[BLOCK_FIRST_OUTPUT] = dst->m_nId;
  }
};

void BM_EncodeImage(benchmark::State& state) {
  Program p;
  CFenraCoreRule rule;
  rule.SetClock([](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, 0}; });
  if (!rule.EncodeDocument(&p.doc).IsOk()) {
    state.SkipWithError(rule.GetResult().strMessage.ToUtf8().c_str());
    return;
  }
  const int nBytes = IMAGE_SECTIONS_SIZE + rule.GetProgramSize();

  const auto start = Clock::now();
  for (auto _ : state) {
    ImageResult r = rule.EncodeDocument(&p.doc);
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
}
BENCHMARK(BM_EncodeImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
