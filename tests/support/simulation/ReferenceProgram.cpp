#include "support/simulation/ReferenceProgram.h"

#include <vector>

#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/PowerBus.h"

namespace simtest {

namespace {

// A small deterministic generator (LCG), independent of the C library's.
struct Lcg {
  unsigned s;
  unsigned Next(unsigned n) {
    s = s * 1103515245u + 12345u;
    return (s >> 16) % n;
  }
};

constexpr int kTypes[] = {BLOCK_TYPE_AND, BLOCK_TYPE_OR,  BLOCK_TYPE_XOR,      BLOCK_TYPE_NAND, BLOCK_TYPE_NOR,
                          BLOCK_TYPE_NOT, BLOCK_TYPE_AND_EDGE, BLOCK_TYPE_NAND_EDGE, BLOCK_TYPE_LR, BLOCK_TYPE_PR,
                          BLOCK_TYPE_SREG, BLOCK_TYPE_BOOLEAN, BLOCK_TYPE_DPR};

}  // namespace

ReferenceCounts BuildReferenceFbd(SimDoc& sim, int nFunctionBlocks) {
  ReferenceCounts c;
  Lcg rng{12345};
  std::vector<CBlockObj*> sources;
  for (int i = 0; i < 24; ++i) {
    CBlockObj* b = sim.Add(BLOCK_TYPE_IN);
    b->m_ptPos = {20, 20 + 50 * i};
    sources.push_back(b);
    ++c.nInputs;
  }
  if (nFunctionBlocks > MAX_FUNCTION_BLOCKS) nFunctionBlocks = MAX_FUNCTION_BLOCKS;
  for (int i = 0; i < nFunctionBlocks; ++i) {
    const int nType = kTypes[rng.Next(sizeof(kTypes) / sizeof(kTypes[0]))];
    CBlockObj* b = sim.Add(nType);
    if (!b) break;
    b->m_ptPos = {100 + 40 * (i % 50), 20 + 60 * (i / 50)};
    if (nType == BLOCK_TYPE_BOOLEAN) b->m_nOptN = static_cast<int>(rng.Next(0x10000));
    if (nType == BLOCK_TYPE_SREG) b->m_nOptM = static_cast<int>(rng.Next(16));
    if (nType == BLOCK_TYPE_DPR) b->m_nTime1Low = 5 + static_cast<int>(rng.Next(50));  // hundredths
    // Every input pin, up to the parameter, from a recent source.
    for (int pin = 0; pin < b->m_nInputs; ++pin) {
      if (b->m_nSrcId[pin] != SRC_UNCONNECTED || b->m_nPinKind[pin] != PIN_DIGITAL) break;
      const size_t nBack = 1 + rng.Next(sources.size() < 64 ? static_cast<unsigned>(sources.size()) : 64u);
      sim.Wire(sources[sources.size() - nBack], BLOCK_FIRST_OUTPUT, b, pin);
      ++c.nWires;
    }
    sources.push_back(b);
    ++c.nFunctionBlocks;
  }
  for (int i = 0; i < 16; ++i) {
    CBlockObj* q = sim.Add(BLOCK_TYPE_OUT);
    sim.Wire(sources[sources.size() - 1 - i * 7], BLOCK_FIRST_OUTPUT, q, 0);
    ++c.nOutputs;
    CBlockObj* m = sim.Add(BLOCK_TYPE_FLAG);
    sim.Wire(sources[sources.size() - 3 - i * 5], BLOCK_FIRST_OUTPUT, m, 0);
    ++c.nFlags;
    c.nWires += 2;
  }
  return c;
}

int BuildReferenceLadder(SimDoc& sim, int nElements) {
  CPowerBusObj* bus = sim.PowerBus();
  const int nRungs = nElements / 4;
  int nCount = 0;
  for (int r = 0; r < nRungs; ++r) {
    const int nCoil = 21000 + r;
    const int nCoilLink = r % 2 == 0 ? 600 + (r / 2) % 128 : 1316 + r;
    CBlockObj* make = sim.Put(BLOCK_TYPE_MAKE, 12000 + r, 100 + r % 24);
    CBlockObj* brk = sim.Put(BLOCK_TYPE_BREAK, 15000 + r, 21000 + (r * 7) % nRungs);
    CBlockObj* coil = sim.Put(BLOCK_TYPE_RELAYCOIL, nCoil, nCoilLink);
    CBlockObj* in = sim.Put(BLOCK_TYPE_IN, 100 + r, 0);
    in->m_nOutputs = 1;
    make->m_nSrcId[0] = bus->m_nId;
    brk->m_nSrcId[0] = make->m_nId;
    coil->m_nSrcId[0] = brk->m_nId;
    nCount += 4;
  }
  return nCount;
}

void DriveReferenceInputs(SimDoc& sim, int nPass) {
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (b->m_nType != BLOCK_TYPE_IN) continue;
    const int nBit = (b->m_nId * 7 + nPass) % 5 == 0 ? 1 : 0;
    if (b->m_nOutput != nBit) {
      b->m_nOutput = nBit;
      b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
      if (IsLadderDocument(&sim.doc)) b->UpdateContacts();
    }
  }
}

}  // namespace simtest
