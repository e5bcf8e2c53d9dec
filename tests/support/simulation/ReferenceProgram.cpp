#include "support/simulation/ReferenceProgram.h"

#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/Evaluation.h"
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

// Every function block type of the toolbox.
const std::vector<int> kFunctionBlockTypes = [] {
  std::vector<int> v;
  for (int t = BLOCK_TYPE_AND; t <= BLOCK_TYPE_NOT; ++t) v.push_back(t);
  for (int t = BLOCK_TYPE_DPR; t <= BLOCK_TYPE_SW; ++t) v.push_back(t);
  for (int t = BLOCK_TYPE_COUNTER; t <= BLOCK_TYPE_WIFIAOUT; ++t)
    if (t != BLOCK_TYPE_SOFTKEY) v.push_back(t);
  for (int t = BLOCK_TYPE_BOOLEAN; t <= BLOCK_TYPE_CRC16; ++t) v.push_back(t);
  for (int t = BLOCK_TYPE_ODD; t <= BLOCK_TYPE_QUAD; ++t) v.push_back(t);
  return v;
}();

// How many of a type one program may hold (0: no limit of its own).
int TypeLimit(int nType) {
  switch (nType) {
    case BLOCK_TYPE_SREG: return 4;
    case BLOCK_TYPE_MSGTEXT: return 16;
    case BLOCK_TYPE_AFILTER: return 8;
    default: return 0;
  }
}

// An analog input over 0..1000 in the user's own range, at nValue.
CBlockObj* AddAnalogInput(SimDoc& sim, int nValue) {
  CBlockObj* ai = sim.Add(BLOCK_TYPE_ANALOGIN);
  ai->m_nOptR = 0;
  ai->m_nMinValue = 0;
  ai->m_nMaxValue = 1000;
  ai->m_nSimValue = nValue;
  return ai;
}

// Parameters as a user sets them on the block's pages.
void SetParameters(CBlockObj* b, Lcg& rng) {
  const int t = b->m_nType;
  if (t >= BLOCK_TYPE_DPR && t <= BLOCK_TYPE_MFS) {
    b->m_nTime1High = 1 + static_cast<int>(rng.Next(5));  // 1..5 s
    b->m_nTime1Low = static_cast<int>(rng.Next(100));
    b->m_nTime1Base = TIME_BASE_S;
    b->m_nTime2High = static_cast<int>(rng.Next(3));
    b->m_nTime2Low = 10 + static_cast<int>(rng.Next(90));
    b->m_nTime2Base = TIME_BASE_S;
    b->m_nPulseCount = 1 + static_cast<int>(rng.Next(4));
  } else if (t == BLOCK_TYPE_SW) {
    b->m_nTime1Base = TIME_BASE_S;
  } else if (t == BLOCK_TYPE_COUNTER) {
    b->m_nTime1High = 5 + static_cast<int>(rng.Next(20));  // on at
    b->m_nTime2High = static_cast<int>(rng.Next(5));       // off at
  } else if (t == BLOCK_TYPE_HCOUNTER) {
    b->m_nTime1High = 10 + static_cast<int>(rng.Next(90));  // hours to maintenance
  } else if (t == BLOCK_TYPE_THTRG) {
    b->m_nTime1High = 4 + static_cast<int>(rng.Next(8));  // on above, per gate time
    b->m_nTime2High = 2;
  } else if (t == BLOCK_TYPE_BOOLEAN) {
    b->m_nOptN = static_cast<int>(rng.Next(0x10000));
  } else if (t == BLOCK_TYPE_SREG) {
    b->m_nOptM = static_cast<int>(rng.Next(8));
  }
  if (auto* a = dynamic_cast<CBlockAnalog*>(b)) {
    a->m_dGain = 0.5 + 0.25 * rng.Next(7);
    a->m_nOffset = static_cast<int>(rng.Next(41)) - 20;
    a->m_nThreshold1 = 300 + static_cast<int>(rng.Next(400));
    a->m_nThreshold2 = 100 + static_cast<int>(rng.Next(200));
    a->m_nRangeMin = 0;
    a->m_nRangeMax = 1000;
    if (t == BLOCK_TYPE_AMATH) {
      // V1 op1 V2 op2 V3 op3 V4 with priorities: (V1 * V2 - V3) / V4 and its kin.
      a->m_nTime1High = static_cast<int>(rng.Next(200)) - 100;
      a->m_nTime2High = 1 + static_cast<int>(rng.Next(20));
      a->m_nTime3High = static_cast<int>(rng.Next(500));
      a->m_nTime4High = 1 + static_cast<int>(rng.Next(9));
      a->m_nTime1Low = 2;                               // *
      a->m_nTime2Low = static_cast<int>(rng.Next(2));   // + or -
      a->m_nTime3Low = 3;                               // /
      a->m_nTime1Base = 2;                              // high
      a->m_nTime2Base = 1;                              // medium
      a->m_nTime4Low = 0;                               // low
    } else if (t == BLOCK_TYPE_AMUX) {
      a->m_nTime1High = 100;
      a->m_nTime2High = 250 + static_cast<int>(rng.Next(100));
      a->m_nTime3High = 500;
      a->m_nTime4High = -static_cast<int>(rng.Next(1000));
    } else if (t == BLOCK_TYPE_AVGVAL) {
      a->m_nTime1Low = 4 + static_cast<int>(rng.Next(12));  // samples
      a->m_nTime1High = 1 + static_cast<int>(rng.Next(3));  // over 1..3
      a->m_nTime1Base = 3;                                  // seconds
    }
  }
}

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
  const int nRungs = nElements / 3;
  int nCount = 0;
  for (int r = 0; r < nRungs; ++r) {
    const int nCoil = 21000 + r;
    const int nCoilLink = r % 2 == 0 ? 600 + (r / 2) % 128 : 1316 + r;
    CBlockObj* make = sim.Put(BLOCK_TYPE_MAKE, 12000 + r, 100 + r % 24);
    CBlockObj* brk = sim.Put(BLOCK_TYPE_BREAK, 15000 + r, 21000 + (r * 7) % nRungs);
    CBlockObj* coil = sim.Put(BLOCK_TYPE_RELAYCOIL, nCoil, nCoilLink);
    make->m_nSrcId[0] = bus->m_nId;
    brk->m_nSrcId[0] = make->m_nId;
    coil->m_nSrcId[0] = brk->m_nId;
    nCount += 3;
  }
  return nCount;
}

int BuildReferenceLadderParallel(SimDoc& sim, int nElements) {
  CPowerBusObj* bus = sim.PowerBus();
  constexpr int kPerRung = 6;  // three parallel branches of four contacts, a break contact, a coil
  const int nRungs = nElements / kPerRung;
  int nCount = 0;
  for (int r = 0; r < nRungs; ++r) {
    const int nCoil = 21000 + r;
    const int nCoilLink = r % 2 == 0 ? 600 + (r / 2) % 128 : 1316 + r;
    // (In make -- In'' make || In' make || own coil's make) -- coil r' break -- coil
    CBlockObj* a = sim.Put(BLOCK_TYPE_MAKE, 12000 + 3 * r, 100 + r % 24);
    CBlockObj* b = sim.Put(BLOCK_TYPE_MAKE, 12001 + 3 * r, 100 + (r * 5 + 3) % 24);
    CBlockObj* hold = sim.Put(BLOCK_TYPE_MAKE, 12002 + 3 * r, nCoil);
    CBlockObj* brk = sim.Put(BLOCK_TYPE_BREAK, 15000 + r, 21000 + (r * 7 + 1) % nRungs);
    CBlockObj* series = sim.Put(BLOCK_TYPE_MAKE, 18000 + r, 100 + (r * 11 + 5) % 24);
    CBlockObj* coil = sim.Put(BLOCK_TYPE_RELAYCOIL, nCoil, nCoilLink);
    sim.Wire(bus, BLOCK_FIRST_OUTPUT, a, 0);
    sim.Wire(a, BLOCK_FIRST_OUTPUT, series, 0);
    sim.Wire(bus, BLOCK_FIRST_OUTPUT, b, 0);
    sim.Wire(bus, BLOCK_FIRST_OUTPUT, hold, 0);
    for (CBlockObj* c : {series, b, hold}) sim.Wire(c, BLOCK_FIRST_OUTPUT, brk, 0);
    sim.Wire(brk, BLOCK_FIRST_OUTPUT, coil, 0);
    nCount += kPerRung;
  }
  return nCount;
}

const std::vector<int>& AllFunctionBlockTypes() { return kFunctionBlockTypes; }

AllFamiliesCounts BuildAllFamiliesFbd(SimDoc& sim, int nFunctionBlocks) {
  AllFamiliesCounts c;
  Lcg rng{4242};
  std::vector<CBlockObj*> digital;  // blocks with a digital first output
  std::vector<CBlockObj*> analog;   // blocks with an analog first output
  auto place = [&](CBlockObj* b, int n) {
    b->m_ptPos = {100 + 40 * (n % 50), 20 + 60 * (n / 50)};
  };
  size_t nPrimaryDigital = 0, nPrimaryAnalog = 0;  // the inputs at the front of each list
  // Half of the pins from an input, half from a recent block: a program whose
  // blocks follow its inputs rather than settling for good.
  auto pickFrom = [&](const std::vector<CBlockObj*>& from) {
    const size_t nPrimary = &from == &digital ? nPrimaryDigital : &from == &analog ? nPrimaryAnalog : 0;
    if (nPrimary && rng.Next(2) == 0) return from[rng.Next(static_cast<unsigned>(nPrimary))];
    const unsigned nSpan = from.size() < 64 ? static_cast<unsigned>(from.size()) : 64u;
    return from[from.size() - 1 - rng.Next(nSpan)];
  };
  auto wireInputs = [&](CBlockObj* b) {
    for (int pin = 0; pin < BLOCK_FIRST_OUTPUT; ++pin) {
      if (b->m_nPinKind[pin] == PIN_DIGITAL) sim.Wire(pickFrom(digital), BLOCK_FIRST_OUTPUT, b, pin);
      else if (b->m_nPinKind[pin] == PIN_ANALOG) sim.Wire(pickFrom(analog), BLOCK_FIRST_OUTPUT, b, pin);
      else continue;
      ++c.nWires;
    }
  };
  auto noteSource = [&](CBlockObj* b) {
    if (b->m_nPinKind[BLOCK_FIRST_OUTPUT] == PIN_ANALOG) analog.push_back(b);
    else if (b->m_nPinKind[BLOCK_FIRST_OUTPUT] == PIN_DIGITAL) digital.push_back(b);
  };

  // Sources: inputs, analog inputs over the whole range, keys, shift keys, LOW and HIGH.
  int nAt = 0;
  for (int i = 0; i < 24; ++i, ++c.nInputs) noteSource(sim.Add(BLOCK_TYPE_IN));
  for (int i = 0; i < 8; ++i, ++c.nAnalogInputs) analog.push_back(AddAnalogInput(sim, 100 * i));
  for (int nType : {BLOCK_TYPE_FKEY, BLOCK_TYPE_FKEY, BLOCK_TYPE_SHIFT, BLOCK_TYPE_SHIFT, BLOCK_TYPE_LOW,
                    BLOCK_TYPE_HIGH}) {
    if (CBlockObj* b = sim.Add(nType)) {
      digital.push_back(b);
      ++c.nOtherBlocks;
    }
  }
  for (CObject* p : sim.doc.m_blockList) place(static_cast<CBlockObj*>(p), nAt++);
  nPrimaryDigital = digital.size();
  nPrimaryAnalog = analog.size();

  // Function blocks: one of each type first, then picked at random.
  if (nFunctionBlocks > MAX_FUNCTION_BLOCKS) nFunctionBlocks = MAX_FUNCTION_BLOCKS;
  std::vector<int> nPlaced(1000, 0);
  BOOL bTextSlotUsed[MESSAGE_TEXT_SLOTS] = {};
  int nConnector = 0;
  for (int i = 0; i < nFunctionBlocks; ++i) {
    int nType;
    if (i < static_cast<int>(kFunctionBlockTypes.size())) {
      nType = kFunctionBlockTypes[static_cast<size_t>(i)];
    } else {
      do {
        nType = kFunctionBlockTypes[rng.Next(static_cast<unsigned>(kFunctionBlockTypes.size()))];
      } while (TypeLimit(nType) && nPlaced[static_cast<size_t>(nType)] >= TypeLimit(nType));
    }
    CBlockObj* b = sim.Add(nType);
    if (!b) break;
    ++nPlaced[static_cast<size_t>(nType)];
    place(b, nAt++);
    SetParameters(b, rng);
    TakeMessageTextSlot(b, bTextSlotUsed);  // each message text its own slot
    // The formula's first operand is a measured value.
    if (nType == BLOCK_TYPE_AMATH) b->m_pRefBlock[0] = pickFrom(analog);
    wireInputs(b);
    noteSource(b);
    ++c.nFunctionBlocks;
    // Now and then an analog flag carries a value on, and a connector pair a bit.
    if (i % 40 == 20) {
      CBlockObj* f = sim.Add(BLOCK_TYPE_ANALOGFLAG);
      place(f, nAt++);
      sim.Wire(pickFrom(analog), BLOCK_FIRST_OUTPUT, f, 0);
      analog.push_back(f);
      ++c.nAnalogFlags;
      ++c.nWires;
    } else if (i % 40 == 0 && nConnector < 16) {
      CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5000 + nConnector);
      CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 5000 + CONNECTOR_PARTNER_OFFSET + nConnector);
      place(male, nAt++);
      place(female, nAt++);
      sim.Wire(pickFrom(digital), BLOCK_FIRST_OUTPUT, male, 0);
      digital.push_back(female);
      ++nConnector;
      ++c.nConnectorPairs;
      ++c.nWires;
    }
  }

  // Sinks: outputs, open outputs, flags, analog outputs and flags, the data log.
  auto sink = [&](int nType, const std::vector<CBlockObj*>& from, int* pCount) {
    CBlockObj* b = sim.Add(nType);
    if (!b) return;
    place(b, nAt++);
    sim.Wire(pickFrom(from), BLOCK_FIRST_OUTPUT, b, 0);
    ++c.nWires;
    ++*pCount;
  };
  for (int i = 0; i < 16; ++i) {
    sink(BLOCK_TYPE_OUT, digital, &c.nOutputs);
    sink(BLOCK_TYPE_FLAG, digital, &c.nFlags);
  }
  for (int i = 0; i < 4; ++i) sink(BLOCK_TYPE_OPENX, digital, &c.nOtherBlocks);
  for (int i = 0; i < 8; ++i) {
    sink(BLOCK_TYPE_ANALOGOUT, analog, &c.nAnalogOutputs);
    sink(BLOCK_TYPE_ANALOGFLAG, analog, &c.nAnalogFlags);
  }
  if (CBlockObj* log = sim.Add(BLOCK_TYPE_DATALOG)) {
    place(log, nAt++);
    ++c.nOtherBlocks;
  }
  return c;
}

int BuildAllFamiliesLadder(SimDoc& sim, int nElements) {
  CPowerBusObj* bus = sim.PowerBus();
  const int nRungs = nElements / 3;
  int nCount = 0;
  // The coil of rung k, or of the rung before where rung k ends in an analog
  // output: a contact reads a coil the program has.
  const auto coilOf = [](int k) { return 21000 + (k % 4 == 2 ? k - 1 : k); };
  for (int r = 0; r < nRungs; ++r) {
    CBlockObj* first;
    CBlockObj* second;
    CBlockObj* coil;
    switch (r % 4) {
      case 0:  // input, break contact of an earlier coil, relay coil
        first = sim.Put(BLOCK_TYPE_MAKE, 12000 + r, 100 + r % 24);
        second = sim.Put(BLOCK_TYPE_BREAK, 15000 + r, coilOf((r * 7) % nRungs));
        coil = sim.Put(BLOCK_TYPE_RELAYCOIL, 21000 + r, 600 + (r / 4) % 64);
        break;
      case 1:  // analog contact, make contact of a coil, inverted coil
        first = sim.Put(BLOCK_TYPE_ACONTACT, 18000 + r, 4000 + r % 8);
        second = sim.Put(BLOCK_TYPE_MAKE, 12000 + r, coilOf((r * 3) % nRungs));
        coil = sim.Put(BLOCK_TYPE_INVOUT, 21000 + r, 1316 + r);
        break;
      case 2:  // input, analog contact, analog output coil
        first = sim.Put(BLOCK_TYPE_MAKE, 12000 + r, 100 + (r * 5) % 24);
        second = sim.Put(BLOCK_TYPE_ACONTACT, 18000 + r, 4000 + (r / 2) % 8);
        coil = sim.Put(BLOCK_TYPE_AOUTLAD, 22000 + r, 4230 + (r / 4) % 32);
        break;
      default:  // break contact of an input, make contact of a coil, relay coil of a flag
        first = sim.Put(BLOCK_TYPE_BREAK, 15000 + r, 100 + (r * 11) % 24);
        second = sim.Put(BLOCK_TYPE_MAKE, 12000 + r, coilOf((r * 13) % nRungs));
        coil = sim.Put(BLOCK_TYPE_RELAYCOIL, 21000 + r, 1316 + r);
        break;
    }
    first->m_nSrcId[0] = bus->m_nId;
    second->m_nSrcId[0] = first->m_nId;
    coil->m_nSrcId[0] = second->m_nId;
    nCount += 3;
  }
  return nCount;
}

void DriveReferenceAnalogInputs(SimDoc& sim, int nPass) {
  const bool bLadder = IsLadderDocument(&sim.doc);
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (bLadder && b->m_nType == BLOCK_TYPE_ACONTACT && b->m_nLinkId >= 4000 && b->m_nLinkId <= 4007) {
      // A ladder's analog input is set on its contacts, as the slider sets it.
      const int nValue = (b->m_nLinkId * 37 + nPass * 13) % 1001;
      LadInputSimulation rec;
      if (!sim.doc.m_ladInputSim.Lookup(b->m_nLinkId, rec)) {
        rec.nAutoRange = 1;
        rec.nMin = 0;
        rec.nMax = 1000;
        rec.nKind = 3;
      }
      rec.nValue = nValue;
      sim.doc.m_ladInputSim.SetAt(b->m_nLinkId, rec);
      b->m_nSimValue = nValue;
      sim.view.UpdateAnalogInputRange(b);
      continue;
    }
    if (b->m_nType != BLOCK_TYPE_ANALOGIN) continue;
    const int nSpan = b->m_nMaxValue - b->m_nMinValue + 1;
    const int nValue = b->m_nMinValue + ((b->m_nId * 37 + nPass * 13) % (nSpan > 0 ? nSpan : 1));
    if (nValue != b->m_nSimValue) {
      b->m_nSimValue = nValue;
      sim.view.UpdateAnalogInputRange(b);
    }
  }
}

void DriveReferenceInputs(SimDoc& sim, int nPass) {
  const auto bitOf = [nPass](int nInput) { return (nInput * 7 + nPass) % 5 == 0 ? 1 : 0; };
  const bool bLadder = IsLadderDocument(&sim.doc);
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (bLadder) {
      // A ladder's inputs are its contacts on them, switched as the panel
      // switches them: a break contact is closed while its input is off.
      const bool bBreak = b->m_nType == BLOCK_TYPE_BREAK;
      if ((b->m_nType != BLOCK_TYPE_MAKE && !bBreak) || b->m_nLinkId < 100 || b->m_nLinkId > 123) continue;
      const int nClosed = bitOf(b->m_nLinkId) ^ (bBreak ? 1 : 0);
      b->m_nContactState = nClosed;
      b->m_nOutput = nClosed ? b->m_nPinValue[0] : 0;
      continue;
    }
    if (b->m_nType != BLOCK_TYPE_IN) continue;
    const int nBit = bitOf(b->m_nId);
    if (b->m_nOutput != nBit) {
      b->m_nOutput = nBit;
      b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
    }
  }
}

}  // namespace simtest
