#include "document/RecordFit.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "blocks/LadderJoins.h"

namespace {

bool IsLogicGateType(int nType) { return nType >= BLOCK_TYPE_AND && nType <= BLOCK_TYPE_NOT; }

// The shape of one block's record, by its type.
void FitToType(CFenraDoc& doc, CBlockObj* b) {
  RestorePinShape(b);
  // The kinds of its pins are its type's (in a ladder diagram without output kinds).
  if (GetTypeInputCount(b->m_nType) >= 0) b->ReloadPinKinds(&doc);
  if (CFenraDoc::GetBlockCategory(b->m_nType) != 2) return;
  RestoreRecordSize(b, doc.HasNewerMemorySizes());
  if (!IsLogicGateType(b->m_nType)) RestoreSlotCodes(b);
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
    for (const auto& [pEnd, nPin] : {std::pair{w->m_pSrcBlock, w->m_nSrcPin}, {w->m_pDstBlock, w->m_nDstPin}}) {
      if (bLadder || !pEnd || !fitted.count(pEnd) || hasPin(pEnd, nPin)) continue;
      if (pRefusal)
        *pRefusal = CString::Formatted(u"%s: a wire ends at its pin %d, which its type does not have",
                                       doc.FormatBlockReference(pEnd).GetString(), nPin);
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
