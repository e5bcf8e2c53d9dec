#include "document/RecordFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockIO.h"
#include "blocks/ConnectLine.h"
#include "blocks/IoNumbers.h"
#include "blocks/LadderJoins.h"
#include "blocks/ModbusRequest.h"
#include "document/BlockKinds.h"
#include "document/NumbersAndOperands.h"
#include "document/ProgramIndex.h"
#include "document/ProgramRules.h"
#include "document/WireRules.h"
#include "platform/core/CoreText.h"

namespace {

bool IsLogicGateType(int nType) { return nType >= BLOCK_TYPE_AND && nType <= BLOCK_TYPE_NOT; }

// A flag is 0 or 1, read as the view draws it: the yearly timer's "Yearly"
// and "Pulse", the weekly timer's days and the message's "Quit" are set only
// at 1, the hours counter's reset option, the data log's protection, the
// encoder's source (I2 and I3) and an input's high speed at any value but 0.
// Whatever else a record holds there would be sent as the other one. A choice
// among a few is the one the view draws: the error detection's third (both
// errors).
void FitFlags(CBlockObj* b) {
  const auto onlyOne = [](int& v) { v = v == 1 ? 1 : 0; };
  const auto notZero = [](int& v) { v = v != 0 ? 1 : 0; };
  const auto upTo = [](int& v, int nLast) { v = v >= 0 && v < nLast ? v : nLast; };
  switch (b->m_nType) {
    case BLOCK_TYPE_YT: onlyOne(b->m_nOptD), onlyOne(b->m_nOptE); break;
    case BLOCK_TYPE_WT:
      if (auto* w = dynamic_cast<CBlockTime*>(b))
        for (auto& days : w->m_nCamDays)
          for (int& v : days) onlyOne(v);
      break;
    case BLOCK_TYPE_MATHERR: upTo(b->m_nTime1Low, 2); break;  // 0 zero division, 1 overflow, 2 both
    case BLOCK_TYPE_MSGTEXT:
      onlyOne(b->m_nOptL);
      // The settings of its page, each a check box or a choice of two (the
      // set shown, a set's ticker by characters or by lines): the device is
      // sent a byte of each, the page reads 1 as the one and any other value
      // as the other.
      if (auto* m = dynamic_cast<CBlockMSGTEXT*>(b))
        for (int i = 0; i < CBlockMSGTEXT::SETTINGS; ++i) onlyOne(m->m_nSetting[i]);
      break;
    case BLOCK_TYPE_HCOUNTER: notZero(b->m_nOptL); break;
    case BLOCK_TYPE_DATALOG: notZero(b->m_nOptB); break;
    case BLOCK_TYPE_ENCODER: notZero(b->m_nTime3High); break;
    case BLOCK_TYPE_MR:
    case BLOCK_TYPE_MW:
      if (auto* m = dynamic_cast<CBlockMR*>(b))
        modbusrequest::FitRequest(b->m_nType, &blockfields::Command(*m), &blockfields::Function(*m));
      break;
    case BLOCK_TYPE_IN:
      // The high-speed check box: sent as the byte 1, or nothing.
      if (auto* pIn = dynamic_cast<CBlockIn*>(b)) notZero(pIn->m_nInputOption);
      break;
    default: break;
  }
}

// A mask of 16 bits held as a negative number (-0x8000..-1) is the same
// mask to the device; the page writes 0x0000..0xFFFF, the form the view
// draws and the upload reads back.
void FitMask(CBlockObj* b) {
  int& nMask = b->m_nTime1High;
  if (HasMaskParameter(b->m_nType) && nMask >= -0x8000 && nMask < 0) nMask += 0x10000;
}

// The references that a record names whatever their flags say: the error
// detection's watched block and the memory block's chosen one, both the
// first.
bool SentWhateverItsFlag(int nType, int n) {
  return n == 0 && (nType == BLOCK_TYPE_MATHERR || nType == BLOCK_TYPE_MEM);
}

// A parameter takes its value from a block only where its reference flag is
// set: a block named without its flag is let go, so that the view draws, the
// simulation runs and the program image sends the constant alike.
void FitReferences(CBlockObj* b) {
  for (int n = 0; n < 4; ++n) {
    if (blockfields::RefFlag(*b, n) || SentWhateverItsFlag(b->m_nType, n)) continue;
    b->m_nRefId[n] = -1;
    b->m_pRefBlock[n] = nullptr;
  }
}

// The parameters whose value a type's record can take from a block, by
// their reference slots (bit n for slot n): a flag on any other slot is
// sent as a bit the record gives no block for, and read back as none.
int ReferencePlaces(int nType, BOOL bNewer) {
  if (!bNewer) return 0xF;
  switch (nType) {
    case 400: case 401: case 403: case 404: case 801: case 802: case 819: case 821: case 823: case 834: case 835:
    case 836: case 837: case 838: case 839: case 841: case 842: case 843: case 845: case 846: case 854: case 862:
    case 863: case 864: case 871: case 872:
      return 0x1;
    case 402: case 405: case 406: case 407: case 800: case 803: case 804: case 806: case 817: case 818: case 844:
    case 848:
      return 0x3;
    case 408: return 0xE;  // the random generator's second to fourth parameters
    case 840: return 0;
    default: return 0xF;
  }
}

// A reference on a slot its type's record has no place for is let go: the
// view draws none there and the device is sent none.
void FitReferencePlaces(CBlockObj* b, BOOL bNewer) {
  const int nPlaces = ReferencePlaces(b->m_nType, bNewer);
  for (int n = 0; n < 4; ++n) {
    if (nPlaces & (1 << n)) continue;
    blockfields::RefFlag(*b, n) = 0;
    b->m_nRefId[n] = -1;
    b->m_pRefBlock[n] = nullptr;
  }
}

// The pulse generator starts with its pause when its pulse width's constant
// is 0 and its pause's is not, whatever their references. Beside a reference
// its page leaves the constant 0, and the device is sent no constant there:
// a file's other constant is put back to 0 (the newer series, where the
// times take references).
void FitReferencedTimes(CBlockObj* b, BOOL bNewer) {
  if (!bNewer || b->m_nType != BLOCK_TYPE_APG) return;
  for (int n = 0; n < 2; ++n) {
    if (!blockfields::RefFlag(*b, n) || b->m_nRefId[n] < FIRST_FUNCTION_BLOCK_NUMBER) continue;
    (n == 0 ? b->m_nTime1High : b->m_nTime2High) = 0;
    (n == 0 ? b->m_nTime1Low : b->m_nTime2Low) = 0;
  }
}

// Settings the older series does not have, as its pages keep them (and as
// the hardware page, which refuses a change to the older series otherwise,
// leaves them): the hours counter counts whole hours, and there is one
// shift register. A file may hold others; the device would be sent none.
// An up/down counter has no start value there either: it resets to 0. That
// one is put back where a whole program comes in (a file, an upload); a
// paste into a program of the older series refuses it, naming the block.
void FitToSeries(CBlockObj* b, BOOL bNewer, bool bWholeProgram) {
  if (bNewer) return;
  switch (b->m_nType) {
    case BLOCK_TYPE_HCOUNTER: b->m_nTime1Low = b->m_nTime2Low = 0; break;
    case BLOCK_TYPE_SREG: b->m_nOptN = 0; break;
    case BLOCK_TYPE_COUNTER:
      if (bWholeProgram) b->m_nStartValue = 0;
      break;
    default: break;
  }
}

// The shape of one block's record, by its type (of the category nCategory);
// bWholeProgram when the block comes in with its whole program.
void FitToType(CFenraDoc& doc, CBlockObj* b, int nCategory, bool bWholeProgram) {
  RestorePinShape(b);
  // Its size is what every block of its pins is made with: the view places
  // its pins by it (one of no height would draw every input at one point,
  // and no one could see which wire goes into which).
  SetNewBlockSize(b);
  // The kinds of its pins are its type's (in a ladder diagram without output kinds).
  if (GetTypeInputCount(b->m_nType) >= 0) b->ReloadPinKinds(&doc);
  FitFlags(b);
  FitMask(b);
  if (nCategory != 2) return;
  RestoreRecordSize(b, doc.HasNewerMemorySizes());
  if (IsLogicGateType(b->m_nType)) return;
  RestoreSlotCodes(b);
  FitReferencePlaces(b, doc.IsNewerSeries());
  FitReferences(b);
  FitReferencedTimes(b, doc.IsNewerSeries());
  FitToSeries(b, doc.IsNewerSeries(), bWholeProgram);
}

// What the wires that end at each input pin of the fitted blocks say, by
// the blocks' places in the door's tables: a few arrays, not a container
// node or a list for each block.
class PinTallies {
 public:
  // What the wires that end at one input pin say, in the order of the wires.
  struct PinTally {
    const CBlockObj* pFirst = nullptr;  // the block at the other end of the first wire
    int nCount = 0;                     // how many wires end there
    bool bNamed = false;                // whether one of them is the block the entry names
  };

  // Once every block is fitted: their pins are their types' from here on.
  explicit PinTallies(const ProgramIndex& index) : m_index(index) {
    m_firstTally.resize(index.Count() + 1);
    size_t nTallies = 0;
    for (size_t i = 0; i < index.Count(); ++i) {
      m_firstTally[i] = nTallies;
      nTallies += static_cast<size_t>(std::clamp(index.At(i)->m_nInputs, 0, BLOCK_MAX_INPUTS));
    }
    m_firstTally[index.Count()] = nTallies;
    m_tallies.assign(nTallies, PinTally{});
  }

  // Counts a wire from pOut into input nPin of the fitted block at nIndex
  // (nPin within its pins).
  void Count(std::ptrdiff_t nIndex, int nPin, const CBlockObj* pOut) {
    PinTally& t = m_tallies[m_firstTally[static_cast<size_t>(nIndex)] + static_cast<size_t>(nPin)];
    if (t.nCount++ == 0) t.pFirst = pOut;
    t.bNamed = t.bNamed || pOut->m_nId == m_index.At(static_cast<size_t>(nIndex))->m_nSrcId[nPin];
  }

  // The tallies of the input pins of the fitted block at nIndex, one for each pin.
  const PinTally* Of(std::ptrdiff_t nIndex) const {
    return m_tallies.data() + m_firstTally[static_cast<size_t>(nIndex)];
  }

 private:
  const ProgramIndex& m_index;
  std::vector<size_t> m_firstTally;
  std::vector<PinTally> m_tallies;
};

// A type's title as the interface gives it, without the blank the Chinese
// titles start with ("[Output]"); the prefix where it has none.
CString TitleOrPrefix(int nType, const char16_t* pszPrefix) {
  CString title;
  g_blockTypeTitles.Lookup(nType, title);
  title.Trim();
  return title.IsEmpty() ? CString(pszPrefix) : title;
}
}  // namespace

CString ReferenceByNumber(const CFenraDoc& doc, const CBlockObj* b) {
  const ionumbers::IoNumbering* pIo = b ? ionumbers::IoNumberingOf(b->m_nType) : nullptr;
  if (!pIo) return b ? doc.FormatBlockReference(b) : CString();
  const long long nIndex = static_cast<long long>(b->m_nId) - pIo->nBase;
  if (nIndex < 0 || nIndex >= pIo->nCount)
    return CString::Formatted(u"%s %d", TitleOrPrefix(b->m_nType, pIo->pszPrefix).GetString(), b->m_nId);
  // The reference is made from the index: the one the number says, for as
  // long as it is asked.
  auto* pNamed = const_cast<CBlockObj*>(b);
  const int nHeld = pNamed->m_nLinkId;
  pNamed->m_nLinkId = static_cast<int>(nIndex);
  const CString ref = doc.FormatBlockReference(pNamed);
  pNamed->m_nLinkId = nHeld;
  return ref;
}

BOOL FitRecordsToTypesAndWires(CFenraDoc& doc, const CObList& blocks, CObList& lines, CString* pRefusal) {
  return FitRecordsToTypesAndWires(doc, ProgramIndex(blocks, lines), pRefusal);
}

BOOL FitRecordsToTypesAndWires(CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal) {
  const RefusalNamingScope naming(index);
  const CObList& blocks = index.Blocks();
  const CObList& lines = index.Lines();
  // The document's own blocks: a program opened whole, not blocks pasted into it.
  const bool bWholeProgram = &blocks == &doc.m_blockList;
  // By place, the blocks that may bring the constant Low to a wire: Low
  // itself and the connectors. Marked while each block is at hand, so that no
  // pass over the wires has to look at their blocks for it.
  std::vector<char> mayBringLow(index.Count(), 0);
  size_t nListed = 0;
  for (CObject* o : blocks) {
    CBlockObj* b = static_cast<CBlockObj*>(o);
    if (MayBringLow(b))
      mayBringLow[static_cast<size_t>(index.IndexOfListed(nListed, b))] = 1;
    ++nListed;
    const int nCategory = CFenraDoc::GetBlockCategory(b->m_nType);
    if (nCategory == 0) {
      // No block of the diagram has such a type: nothing could draw or send it.
      if (pRefusal)
        *pRefusal = CoreTextFormatted(coretext::FIT_NO_SUCH_TYPE, RefusalName(doc, b).GetString(), b->m_nType);
      return FALSE;
    }
    // An input, output, flag, key or open connector is the element its number says.
    if (const ionumbers::IoNumbering* pIo = ionumbers::IoNumberingOf(b->m_nType)) {
      const long long nIndex = static_cast<long long>(b->m_nId) - pIo->nBase;
      if (nIndex < 0 || nIndex >= pIo->nCount) {
        if (pRefusal)
          *pRefusal = CoreTextFormatted(coretext::FIT_NUMBERED_OUTSIDE,
                                        TitleOrPrefix(b->m_nType, pIo->pszPrefix).GetString(), b->m_nId,
                                        pIo->pszPrefix);
        return FALSE;
      }
      b->m_nLinkId = static_cast<int>(nIndex);
    }
    // A setting held as a double is a number, or the view and the device
    // would each make another one of it.
    const auto* pAnalog =
        b->IsKindOf(RUNTIME_CLASS(CBlockAnalog)) ? static_cast<const CBlockAnalog*>(b) : nullptr;
    if (!std::isfinite(b->m_dAmp) || (pAnalog && (!std::isfinite(pAnalog->m_dGain) || !std::isfinite(pAnalog->m_dKC)))) {
      if (pRefusal)
        *pRefusal = CoreTextFormatted(coretext::FIT_NOT_A_NUMBER, RefusalName(doc, b).GetString());
      return FALSE;
    }
    // A ladder's coil or analog output element writes an operand its type
    // may: the conversion would send another one as no write at all.
    if (doc.IsLadder() && !ionumbers::IsLadderWrittenOperand(b->m_nType, b->m_nLinkId)) {
      if (pRefusal)
        *pRefusal = CoreTextFormatted(coretext::FIT_LADDER_OPERAND, RefusalName(doc, b).GetString());
      return FALSE;
    }
    FitToType(doc, b, nCategory, bWholeProgram);
  }
  PinTallies tallies(index);
  if (!CheckNumbersAndLadderWires(doc, index, pRefusal)) return FALSE;
  // The constant Low wired into an input that takes an analog value is that
  // input left open, as the input reads it.
  if (OpenAnalogInputsFedByLow(index, &mayBringLow)) index.WiresTakenOut();

  const BOOL bLadder = doc.IsLadder();
  struct OutputEnd {
    std::ptrdiff_t nBlock;
    int nPin;
    int nId;  // the block at the wire's input end
  };
  std::vector<OutputEnd> outputEnds;
  // The first wire that does not join what the editor lets a user wire,
  // found on the way (its refusal comes after the entries are set).
  const PairScope& scope = index.Pairs();
  const CConnectLineObj* pUnwireable = nullptr;
  // In a function block diagram a wire joins two pins of the blocks' types:
  // one drawn to a pin the type does not have would send nothing of it.
  for (CObject* o : lines) {
    auto* w = static_cast<CConnectLineObj*>(o);
    const std::ptrdiff_t nSrc = index.IndexOf(w->m_pSrcBlock);
    const std::ptrdiff_t nDst = index.IndexOf(w->m_pDstBlock);
    if (!bLadder) {
      for (const auto& [pEnd, nEnd, nPin] :
           {std::tuple{w->m_pSrcBlock, nSrc, w->m_nSrcPin}, {w->m_pDstBlock, nDst, w->m_nDstPin}}) {
        if (nEnd < 0 || BlockHasPin(pEnd, nPin)) continue;
        if (pRefusal)
          *pRefusal = CoreTextFormatted(coretext::FIT_WIRE_NO_PIN, PinName(nPin).GetString(), RefusalName(doc, pEnd).GetString());
        return FALSE;
      }
      // A wire joins an output to an input: one between two inputs or two
      // outputs would be drawn as a connection that no input takes.
      if (w->m_pSrcBlock && w->m_pDstBlock && (nSrc >= 0 || nDst >= 0) &&
          (w->m_nSrcPin >= BLOCK_FIRST_OUTPUT) == (w->m_nDstPin >= BLOCK_FIRST_OUTPUT)) {
        if (pRefusal)
          *pRefusal = CoreTextFormatted(coretext::FIT_WIRE_NOT_OUT_TO_IN, PinName(w->m_nSrcPin).GetString(),
                                        RefusalName(doc, w->m_pSrcBlock).GetString(), PinName(w->m_nDstPin).GetString(),
                                        RefusalName(doc, w->m_pDstBlock).GetString());
        return FALSE;
      }
    }
    // The blocks wired to each input pin and each output of the fitted blocks.
    const WireEnds e = GetWireEnds(*w);
    if (!pUnwireable && !ProgramWirePasses(doc, scope, nSrc >= 0 || nDst >= 0, *w, e)) pUnwireable = w;
    if (!JoinsOutputToInput(e)) continue;
    if (const std::ptrdiff_t nOut = e.bStartIsOutput ? nSrc : nDst; nOut >= 0)
      outputEnds.push_back({nOut, e.nOutPin, e.pIn->m_nId});
    const std::ptrdiff_t nIn = e.bStartIsOutput ? nDst : nSrc;
    if (nIn >= 0 && e.nInPin < e.pIn->m_nInputs) tallies.Count(nIn, e.nInPin, e.pOut);
  }

  // An output's entry names a block its wires lead to, 0 without a wire, as
  // the editor keeps it: the download's check finds an output without a
  // wire by it alike in a file and in clipboard data.
  // The ends counted into their blocks, in the order of the wires: each
  // block's ends are firstEnd[i] .. firstEnd[i + 1] of byBlock.
  std::vector<size_t> firstEnd(index.Count() + 1, 0);
  for (const OutputEnd& e : outputEnds) ++firstEnd[static_cast<size_t>(e.nBlock) + 1];
  for (size_t i = 1; i < firstEnd.size(); ++i) firstEnd[i] += firstEnd[i - 1];
  std::vector<const OutputEnd*> byBlock(outputEnds.size());
  {
    std::vector<size_t> next(firstEnd.begin(), firstEnd.end() - 1);
    for (const OutputEnd& e : outputEnds) byBlock[next[static_cast<size_t>(e.nBlock)]++] = &e;
  }
  nListed = 0;
  for (CObject* o : blocks) {
    CBlockObj* b = static_cast<CBlockObj*>(o);
    const auto nIndex = static_cast<size_t>(index.IndexOfListed(nListed++, b));
    for (int k = 0; k < b->m_nOutputs && BLOCK_FIRST_OUTPUT + k < BLOCK_PIN_COUNT; ++k) {
      const int nPin = BLOCK_FIRST_OUTPUT + k;
      int& v = b->m_nSrcId[nPin];
      const OutputEnd* pFirst = nullptr;
      bool bNamed = false;
      for (size_t i = firstEnd[nIndex]; i < firstEnd[nIndex + 1]; ++i) {
        const OutputEnd& e = *byBlock[i];
        if (e.nPin != nPin) continue;
        if (!pFirst) pFirst = &e;
        bNamed = bNamed || e.nId == v;
      }
      if (!pFirst) v = 0;
      else if (!bNamed) v = pFirst->nId;
    }
  }

  // The wires join what the editor lets a user wire.
  if (pUnwireable) {
    if (pRefusal) *pRefusal = ProgramWireRefusal(doc, scope, *pUnwireable);
    return FALSE;
  }

  nListed = 0;
  for (CObject* o : blocks) {
    CBlockObj* b = static_cast<CBlockObj*>(o);
    const std::ptrdiff_t nIndex = index.IndexOfListed(nListed++, b);
    if (b->m_nInputs <= 0) continue;
    const int* pCodes = GetTypeSlotCodes(b->m_nType);
    const PinTallies::PinTally* pTallies = tallies.Of(nIndex);
    for (int j = 0; j < b->m_nInputs && j < BLOCK_MAX_INPUTS; ++j) {
      int& v = b->m_nSrcId[j];
      const PinTallies::PinTally& t = pTallies[j];
      if (t.nCount == 0) {
        if (pCodes[j] != 0) v = pCodes[j];
        else if (IsConnectionSource(v)) v = SRC_UNCONNECTED;
        continue;
      }
      if (!bLadder && t.nCount > 1) {
        if (pRefusal)
          *pRefusal =
              CoreTextFormatted(coretext::FIT_WIRES_AT_INPUT, RefusalName(doc, b).GetString(), t.nCount, j + 1);
        return FALSE;
      }
      if (!t.bNamed) v = t.pFirst->m_nId;
    }
  }
  return TRUE;
}
