#include "document/RecordFit.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockIO.h"
#include "blocks/ConnectLine.h"
#include "blocks/IoNumbers.h"
#include "blocks/LadderJoins.h"

namespace {

bool IsLogicGateType(int nType) { return nType >= BLOCK_TYPE_AND && nType <= BLOCK_TYPE_NOT; }

// A flag is 0 or 1, read as the view draws it: the yearly timer's "Yearly"
// and "Pulse" and the message's "Quit" are set only at 1, the hours
// counter's reset option, the data log's protection and an input's high
// speed at any value but 0.
// Whatever else a record holds there would be sent as the other one.
void FitFlags(CBlockObj* b) {
  const auto onlyOne = [](int& v) { v = v == 1 ? 1 : 0; };
  const auto notZero = [](int& v) { v = v != 0 ? 1 : 0; };
  switch (b->m_nType) {
    case BLOCK_TYPE_YT: onlyOne(b->m_nOptD), onlyOne(b->m_nOptE); break;
    case BLOCK_TYPE_MSGTEXT: onlyOne(b->m_nOptL); break;
    case BLOCK_TYPE_HCOUNTER: notZero(b->m_nOptL); break;
    case BLOCK_TYPE_DATALOG: notZero(b->m_nOptB); break;
    case BLOCK_TYPE_IN:
      // The high-speed check box: sent as the byte 1, or nothing.
      if (auto* pIn = dynamic_cast<CBlockIn*>(b)) notZero(pIn->m_nInputOption);
      break;
    default: break;
  }
}

// The blocks whose parameter text names a referenced block whatever its
// flag says (the program image sends the block only where the flag is set).
bool DrawsReferenceWhateverItsFlag(int nType) {
  switch (nType) {
    case BLOCK_TYPE_MFS: case BLOCK_TYPE_ACOMP: case BLOCK_TYPE_ATHTRG: case BLOCK_TYPE_AWDOG:
    case BLOCK_TYPE_ARAMP: case BLOCK_TYPE_PI: case 854: case 862: case 863: case 871: case 872:
      return true;
    default: return nType >= 834 && nType <= 843;  // the word operations with a parameter
  }
}

// A parameter takes its value from a block only where its reference flag is
// set: a block named without its flag is let go, so that the view draws the
// constant the program image sends.
void FitReferences(CBlockObj* b) {
  if (!DrawsReferenceWhateverItsFlag(b->m_nType)) return;
  for (int n = 0; n < 4; ++n) {
    if (blockfields::RefFlag(*b, n)) continue;
    b->m_nRefId[n] = -1;
    b->m_pRefBlock[n] = nullptr;
  }
}

// The shape of one block's record, by its type.
void FitToType(CFenraDoc& doc, CBlockObj* b) {
  RestorePinShape(b);
  // The kinds of its pins are its type's (in a ladder diagram without output kinds).
  if (GetTypeInputCount(b->m_nType) >= 0) b->ReloadPinKinds(&doc);
  FitFlags(b);
  if (CFenraDoc::GetBlockCategory(b->m_nType) != 2) return;
  RestoreRecordSize(b, doc.HasNewerMemorySizes());
  if (IsLogicGateType(b->m_nType)) return;
  RestoreSlotCodes(b);
  FitReferences(b);
}

}  // namespace

BOOL FitRecordsToTypesAndWires(CFenraDoc& doc, const CObList& blocks, const CObList& lines, CString* pRefusal) {
  std::unordered_set<const CBlockObj*> fitted;
  for (CObject* o : blocks) {
    CBlockObj* b = static_cast<CBlockObj*>(o);
    if (CFenraDoc::GetBlockCategory(b->m_nType) == 0) {
      // No block of the diagram has such a type: nothing could draw or send it.
      if (pRefusal) *pRefusal = CString::Formatted(u"block %d has the type %d, which no block has", b->m_nId, b->m_nType);
      return FALSE;
    }
    // An input, output, flag, key or open connector is the element its number says.
    if (const ionumbers::IoNumbering* pIo = ionumbers::IoNumberingOf(b->m_nType)) {
      const long long nIndex = static_cast<long long>(b->m_nId) - pIo->nBase;
      if (nIndex < 0 || nIndex >= pIo->nCount) {
        if (pRefusal)
          *pRefusal = CString::Formatted(u"block %d is numbered outside the %s elements", b->m_nId, pIo->pszPrefix);
        return FALSE;
      }
      b->m_nLinkId = static_cast<int>(nIndex);
    }
    // A setting held as a double is a number, or the view and the device
    // would each make another one of it.
    const auto* pAnalog = dynamic_cast<const CBlockAnalog*>(b);
    if (!std::isfinite(b->m_dAmp) || (pAnalog && (!std::isfinite(pAnalog->m_dGain) || !std::isfinite(pAnalog->m_dKC)))) {
      if (pRefusal)
        *pRefusal = CString::Formatted(u"%s: a setting is not a number", doc.FormatBlockReference(b).GetString());
      return FALSE;
    }
    FitToType(doc, b);
    fitted.insert(b);
  }

  const BOOL bLadder = doc.IsLadder();
  // In a function block diagram a wire joins two pins of the blocks' types:
  // one drawn to a pin the type does not have would send nothing of it.
  const auto hasPin = [](const CBlockObj* b, int nPin) {
    return (nPin >= 0 && nPin < b->m_nInputs && nPin < BLOCK_MAX_INPUTS) ||
           (nPin >= BLOCK_FIRST_OUTPUT && nPin < BLOCK_FIRST_OUTPUT + b->m_nOutputs);
  };
  for (CObject* o : lines) {
    const auto* w = static_cast<CConnectLineObj*>(o);
    if (bLadder) break;
    for (const auto& [pEnd, nPin] : {std::pair{w->m_pSrcBlock, w->m_nSrcPin}, {w->m_pDstBlock, w->m_nDstPin}}) {
      if (!pEnd || !fitted.count(pEnd) || hasPin(pEnd, nPin)) continue;
      if (pRefusal)
        *pRefusal = CString::Formatted(u"%s: a wire ends at its pin %d, which its type does not have",
                                       doc.FormatBlockReference(pEnd).GetString(), nPin);
      return FALSE;
    }
    // A wire joins an output to an input: one between two inputs or two
    // outputs would be drawn as a connection that no input takes.
    const bool bFitted = fitted.count(w->m_pSrcBlock) || fitted.count(w->m_pDstBlock);
    if (w->m_pSrcBlock && w->m_pDstBlock && bFitted &&
        (w->m_nSrcPin >= BLOCK_FIRST_OUTPUT) == (w->m_nDstPin >= BLOCK_FIRST_OUTPUT)) {
      if (pRefusal)
        *pRefusal = CString::Formatted(u"%s: a wire joins its pin %d to pin %d of %s, not an output to an input",
                                       doc.FormatBlockReference(w->m_pSrcBlock).GetString(), w->m_nSrcPin,
                                       w->m_nDstPin, doc.FormatBlockReference(w->m_pDstBlock).GetString());
      return FALSE;
    }
  }

  // The blocks wired to each input pin of the blocks, in the order of the wires.
  std::unordered_map<const CBlockObj*, std::vector<std::vector<const CBlockObj*>>> wired;
  for (CObject* o : lines) {
    CBlockObj* pOut = nullptr;
    CBlockObj* pIn = nullptr;
    int nPin = 0;
    if (!CLadderJoins::WireEnds(static_cast<CConnectLineObj*>(o), &pOut, &pIn, &nPin) || !fitted.count(pIn) ||
        nPin >= pIn->m_nInputs)
      continue;
    auto& pins = wired[pIn];
    pins.resize(BLOCK_MAX_INPUTS);
    pins[static_cast<size_t>(nPin)].push_back(pOut);
  }

  for (CObject* o : blocks) {
    CBlockObj* b = static_cast<CBlockObj*>(o);
    const auto it = wired.find(b);
    const int* pCodes = GetTypeSlotCodes(b->m_nType);
    for (int j = 0; j < b->m_nInputs && j < BLOCK_MAX_INPUTS; ++j) {
      int& v = b->m_nSrcId[j];
      static const std::vector<const CBlockObj*> kNone;
      const auto& sources = it == wired.end() ? kNone : it->second[static_cast<size_t>(j)];
      if (sources.empty()) {
        if (pCodes[j] != 0) v = pCodes[j];
        else if (IsConnectionSource(v)) v = SRC_UNCONNECTED;
        continue;
      }
      if (!bLadder && sources.size() > 1) {
        if (pRefusal)
          *pRefusal = CString::Formatted(u"%s: %d wires end at input %d", doc.FormatBlockReference(b).GetString(),
                                         static_cast<int>(sources.size()), j + 1);
        return FALSE;
      }
      bool bNamed = false;
      for (const CBlockObj* s : sources) bNamed = bNamed || s->m_nId == v;
      if (!bNamed) v = sources.front()->m_nId;
    }
  }
  return TRUE;
}
