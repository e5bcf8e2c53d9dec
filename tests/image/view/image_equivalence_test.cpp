// The rebuilt diagram computes what the original computes: both programs are
// simulated with the same inputs in every cycle (one after the other: one
// view simulates at a time), and every output, flag, analog output and
// analog flag agrees in every cycle, and so does every function block's
// output. The newer series: its records hold every setting the simulation
// reads (an older-series record lacks some, such as the analog watchdog's
// first threshold, which that device does not have).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "editor/ViewWiring.h"
#include "image/ImageRoundTrip.h"
#include "image/ImageTestUtil.h"
#include "support/simulation/ReferenceProgram.h"

using namespace imagetest;

namespace {

constexpr int kCycles = 200;

// Outputs, flags, analog outputs and flags, and every function block.
bool IsObserved(int nType) {
  return CFenraDoc::GetBlockCategory(nType) == 2 || nType == BLOCK_TYPE_OUT || nType == BLOCK_TYPE_FLAG || nType == BLOCK_TYPE_ANALOGOUT ||
         nType == BLOCK_TYPE_ANALOGFLAG;
}

// Per cycle: the inputs given (number -> digital value, raw analog value)
// and the observed blocks' values.
struct Trace {
  std::vector<std::map<int, std::pair<int, int>>> inputs;
  std::vector<std::map<int, std::pair<int, int>>> outputs;
};

void Record(simtest::SimDoc& sim, std::map<int, std::pair<int, int>>& out) {
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (IsObserved(b->m_nType)) out[b->m_nId] = {b->m_nOutput, b->m_nAnalogValue};
  }
}

// Inputs fed through a connector pair take the pair's source directly. The
// image names the real sources, so the device sees no pair; the simulation
// evaluates pairs after the function blocks, a cycle late.
void BypassConnectorPairs(CFenraDoc& doc) {
  const auto through = [&](int nId) {
    for (int nStep = 0; nStep < 8; ++nStep) {
      CBlockObj* c = doc.FindBlockByNumber(nId);
      if (!c || (c->m_nType != 900 && c->m_nType != 901)) return nId;
      CBlockObj* partner = doc.FindBlockByNumber(c->m_nType == 901 ? nId - 2000 : nId + 2000);
      if (!partner) return nId;
      nId = partner->m_nSrcId[0];
    }
    return nId;
  };
  for (CObject* p : doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (b->m_nType == 900 || b->m_nType == 901) continue;
    for (int k = 0; k < BLOCK_MAX_INPUTS && k < b->m_nInputs; ++k)
      if (b->m_nSrcId[k] >= 100) b->m_nSrcId[k] = through(b->m_nSrcId[k]);
  }
}

// The original, driven by the reference patterns.
Trace RunOriginal(simtest::SimDoc& sim) {
  Trace t;
  sim.Enter();
  for (int n = 0; n < kCycles; ++n) {
    simtest::DriveReferenceInputs(sim, n);
    simtest::DriveReferenceAnalogInputs(sim, n);
    auto& in = t.inputs.emplace_back();
    for (CObject* p : sim.doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (b->m_nType == BLOCK_TYPE_IN || b->m_nType == BLOCK_TYPE_ANALOGIN)
        in[b->m_nId] = {b->m_nOutput, b->m_nAnalogValue};
    }
    sim.Tick();
    Record(sim, t.outputs.emplace_back());
  }
  sim.Leave();
  return t;
}

// The rebuilt program, its inputs given the original's values (the raw
// analog value the device reads: the simulation derives it from sensors the
// image does not carry).
std::vector<std::map<int, std::pair<int, int>>> RunRebuilt(simtest::SimDoc& sim, const Trace& original) {
  std::vector<std::map<int, std::pair<int, int>>> outputs;
  sim.Enter();
  for (int n = 0; n < kCycles; ++n) {
    for (const auto& [nId, value] : original.inputs[n]) {
      CBlockObj* b = sim.doc.FindBlockByNumber(nId);
      if (!b) continue;  // not named by the program
      if (b->m_nType == BLOCK_TYPE_IN && b->m_nOutput != value.first) {
        b->m_nOutput = value.first;
        b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
      } else if (b->m_nType == BLOCK_TYPE_ANALOGIN) {
        b->m_nAnalogValue = value.second;
      }
    }
    sim.Tick();
    Record(sim, outputs.emplace_back());
  }
  sim.Leave();
  return outputs;
}

}  // namespace

TEST(ImageEquivalence, RebuiltProgramSimulatesLikeTheOriginal) {
  {
    simtest::SimDoc original;
    original.doc.m_hardware.SetModel(kNewerModel);
    simtest::BuildAllFamiliesFbd(original, 400);
    BypassConnectorPairs(original.doc);
    const ImageBytes image = EncodeImage(&original.doc);
    ASSERT_FALSE(image.sections.empty());
    simtest::SimDoc rebuilt;
    {
      CViewWiring wiring(&rebuilt.view);
      ASSERT_TRUE(DecodeInto(image, &rebuilt.doc, &wiring).IsOk());
    }
    const Trace expected = RunOriginal(original);
    const auto got = RunRebuilt(rebuilt, expected);
    int nCompared = 0;
    for (int n = 0; n < kCycles; ++n) {
      for (const auto& [nId, value] : expected.outputs[n]) {
        const auto it = got[n].find(nId);
        if (it == got[n].end()) continue;  // an element without a source is not in the image
        ++nCompared;
        ASSERT_EQ(it->second, value) << "block " << nId << " in cycle " << n;
      }
    }
    EXPECT_GT(nCompared, kCycles * 10);
  }
}
