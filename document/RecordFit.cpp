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
void FitToType(CBlockObj* b, BOOL bNewerMemorySizes) {
  RestorePinShape(b);
  if (CFenraDoc::GetBlockCategory(b->m_nType) != 2) return;
  RestoreRecordSize(b, bNewerMemorySizes);
  if (!IsLogicGateType(b->m_nType)) RestoreSlotCodes(b);
}

}  // namespace

BOOL FitRecordsToTypesAndWires(const CFenraDoc& doc, const CObList& blocks, const CObList& lines, CString* pRefusal) {
  const BOOL bNewer = doc.HasNewerMemorySizes();
  std::unordered_set<const CBlockObj*> fitted;
  for (CObject* o : blocks) {
    CBlockObj* b = static_cast<CBlockObj*>(o);
    FitToType(b, bNewer);
    fitted.insert(b);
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

  const BOOL bLadder = doc.IsLadder();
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
