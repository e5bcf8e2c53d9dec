// Decoding uploaded images.
//  - decode_over_load_x: decoding the image of the reference program of 1024
//    function blocks of every family (reading it, laying the diagram out and
//    drawing every wire through the view's wiring tool), over loading the
//    same program from its file held in memory; both build the same blocks
//    in a new document with its view.
//  - decode_us, load_us: the two times (the fastest of many runs each).
//  - decode_without_view_us: the same decoding with its wires made on the
//    document, without the view's routes, junctions and crossing marks.
//  - msgtext_encode_us_per_message: encoding one newer-series message text
//    with four value elements and a line of text in each character set: a
//    program of 48 such messages encoded, less the same program without
//    them, over 48.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "blocks/BlockComm.h"
#include "document/ActiveDocument.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "document/docfile_util.h"
#include "image/FenraCoreRule.h"
#include "image/ImageBlockFields.h"
#include "editor/ViewWiring.h"
#include "messagetext/core/Widget.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double TimeUs(int nRounds, F f) {
  const auto start = Clock::now();
  for (int i = 0; i < nRounds; ++i) f();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / nRounds;
}

// The fastest of n single runs: the figure least disturbed by other work on
// a shared machine.
template <typename F>
double FastestUs(int n, F f) {
  double dBest = 1e300;
  for (int i = 0; i < n; ++i) dBest = std::min(dBest, TimeUs(1, f));
  return dBest;
}

void BM_DecodeImage(benchmark::State& state) {
  simtest::SimDoc sim;
  simtest::BuildAllFamiliesFbd(sim, MAX_FUNCTION_BLOCKS);
  simtest::RouteWires(sim.doc);  // a saved wire has its route: the file must load
  CFenraCoreRule encoder;
  encoder.SetClock([](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, 0}; });
  if (!encoder.EncodeDocument(&sim.doc).IsOk()) {
    state.SkipWithError(encoder.GetResult().strMessage.ToUtf8().c_str());
    return;
  }
  encoder.FinishForDownload();
  const std::vector<BYTE> file = docfile::SaveBytes(sim.doc);
  CFenraCoreRule rule;
  rule.SetUploadedImage(encoder.GetSections(), IMAGE_SECTIONS_SIZE, encoder.GetProgram(), encoder.GetProgramSize(),
                        encoder.GetMessages(), encoder.GetMessageBytes());
  const auto decode = [&] {
    simtest::SimDoc rebuilt;  // a new document with its view
    CViewWiring wiring(&rebuilt.view);
    const ImageResult r = rule.DecodeImage(&rebuilt.doc, &wiring);
    benchmark::DoNotOptimize(r);
  };
  const auto decodeNoView = [&] {
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    const ImageResult r = rule.DecodeImage(&doc, nullptr);
    benchmark::DoNotOptimize(r);
  };
  const auto load = [&] {
    simtest::SimDoc loaded;
    BOOL bOk = ReadDocumentBytes(loaded.doc, file.data(), file.size(), nullptr);
    benchmark::DoNotOptimize(bOk);
  };
  double decodeUs = 1e300, loadUs = 1e300, decodeNoViewUs = 1e300;
  for (auto _ : state) {
    // Alternating, so that both see the same load of the machine.
    for (int i = 0; i < 15; ++i) {
      decodeUs = std::min(decodeUs, FastestUs(2, decode));
      loadUs = std::min(loadUs, FastestUs(2, load));
      decodeNoViewUs = std::min(decodeNoViewUs, FastestUs(2, decodeNoView));
    }
  }
  // A decode or load that fails would time nothing: each must have worked
  // (the decode gives back every function block; connectors and the like
  // are not in the image).
  {
    simtest::SimDoc rebuilt;
    CViewWiring wiring(&rebuilt.view);
    simtest::SimDoc loaded;
    if (!rule.DecodeImage(&rebuilt.doc, &wiring).IsOk() ||
        rebuilt.doc.CountNumberedBlocks() != sim.doc.CountNumberedBlocks() ||
        !ReadDocumentBytes(loaded.doc, file.data(), file.size(), nullptr) ||
        loaded.doc.m_blockList.GetCount() != sim.doc.m_blockList.GetCount()) {
      state.SkipWithError("decode or load did not give the program back");
      return;
    }
  }
  state.counters["decode_us"] = decodeUs;
  state.counters["load_us"] = loadUs;
  state.counters["decode_over_load_x"] = decodeUs / loadUs;
  state.counters["decode_without_view_us"] = decodeNoViewUs;
}
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMillisecond)->Iterations(3);

// A program of nMessages message texts, each with four value elements.
void BuildMessages(simtest::SimDoc& sim, int nMessages) {
  sim.doc.m_hardware.SetModel(0x5188);
  CBlockObj* counter = sim.Add(BLOCK_TYPE_COUNTER);
  CBlockObj* comp = sim.Add(BLOCK_TYPE_ACOMP);
  for (int m = 0; m < nMessages; ++m) {
    auto* msg = static_cast<CBlockMSGTEXT*>(sim.Add(BLOCK_TYPE_MSGTEXT));
    const struct { CBlockObj* b; int nLine, nColumn, nKind, nParam, nWidth; } kElements[] = {
        {counter, 1, 10, 0, 16, 6}, {msg, 2, 1, WIDGET_PARAM, 34, 8}, {comp, 3, 1, WIDGET_BAR, 28, 8},
        {comp, 4, 1, WIDGET_TIME, 28, 11}};
    for (const auto& e : kElements) {
      auto* w = new CWidget(20 * (e.nColumn - 1), 37 * (e.nLine - 1), 20 * e.nWidth, 37, 0x808080);
      w->m_nLine = e.nLine;
      w->m_nColumn = e.nColumn;
      w->m_pBlock = e.b;
      w->m_nBlockId = e.b->m_nId;
      w->m_nKind = e.nKind;
      w->m_nParamId = e.nParam;
      w->m_nWidth = e.nWidth;
      imagefields::Widgets(*msg, 0, e.nLine).Add(w);
    }
    for (int c = 1; c <= 8; ++c) {
      imagefields::Cell(*msg, 0, 1, c) = CString(static_cast<char16_t>('A' + c), 1);
      imagefields::Cell(*msg, 1, 1, c) = CString(static_cast<char16_t>('a' + c), 1);
    }
  }
}

void BM_EncodeMessageText(benchmark::State& state) {
  constexpr int kMessages = 48;
  simtest::SimDoc with;
  BuildMessages(with, kMessages);
  simtest::SimDoc without;
  BuildMessages(without, 0);
  CFenraCoreRule rule;
  rule.SetClock([](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, 0}; });
  if (!rule.EncodeDocument(&with.doc).IsOk()) {
    state.SkipWithError(rule.GetResult().strMessage.ToUtf8().c_str());
    return;
  }
  double withUs = 0, withoutUs = 0;
  for (auto _ : state) {
    withUs = TimeUs(200, [&] { benchmark::DoNotOptimize(rule.EncodeDocument(&with.doc)); });
    withoutUs = TimeUs(200, [&] { benchmark::DoNotOptimize(rule.EncodeDocument(&without.doc)); });
  }
  state.counters["msgtext_encode_us_per_message"] = (withUs - withoutUs) / kMessages;
}
BENCHMARK(BM_EncodeMessageText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
