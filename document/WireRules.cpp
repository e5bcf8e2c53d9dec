#include "document/WireRules.h"

#include <algorithm>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "document/NumbersAndOperands.h"
#include "document/ProgramIndex.h"
#include "document/ProgramRules.h"
#include "platform/core/CoreText.h"

namespace {

bool InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

// ---- the loop permission classes of the function block diagram

int StartClass(int t) {
  if (InRange(t, 300, 307) || InRange(t, 400, 409) || InRange(t, 800, 802) || InRange(t, 808, 814) || t == 823 ||
      t == 830 || t == 831 || InRange(t, 848, 855))
    return 0;
  if (t == 605 || t == 607) return 1;
  if (t == 609 || t == 610) return 2;
  if (t == 803 || t == 804 || t == 806 || t == 807 || t == 819 || t == 860 || t == 861) return 4;
  if (t == 413 || InRange(t, 815, 818) || t == 821 || t == 822 || t == 847) return 5;
  return 3;
}

int TargetClass(int t) {
  if (InRange(t, 300, 307) || InRange(t, 400, 409) || t == 413 || InRange(t, 800, 802) || InRange(t, 808, 817) ||
      t == 823 || t == 830 || t == 831 || InRange(t, 847, 855))
    return 0;
  if (t == 605 || t == 607) return 1;
  if (t == 609 || t == 610) return 2;
  if (InRange(t, 803, 805) || t == 807 || t == 820 || InRange(t, 832, 843) || t == 845 || t == 846 || t == 856 ||
      InRange(t, 860, 868))
    return 3;
  if (t == 806 || t == 818 || t == 819 || t == 821 || t == 822 || t == 879) return 4;
  return 5;
}

// May a loop be closed between a start block of class row and a target of
// class column? A start of the stopwatch/PI family with a target outside the
// classes is refused, as the safe choice.
constexpr bool kLoopAllowed[6][6] = {
    {false, true, false, false, false, true},   // S0
    {true, true, false, false, true, false},    // S1
    {false, false, true, true, true, false},    // S2
    {false, false, true, false, false, true},   // S3
    {false, true, false, false, false, false},  // S4
    {false, false, true, false, false, false},  // S5
};

// A block as the diagram shows it: its reference and its type's title
// ("Q000 [Output]"), as every refusal names it.
CString Shown(const CFenraDoc& doc, const CBlockObj* b) { return RefusalName(doc, b); }

}  // namespace

bool LoopMayClose(int nStartType, int nTargetType) {
  return kLoopAllowed[StartClass(nStartType)][TargetClass(nTargetType)];
}

namespace {

WireVerdict Judge(const CFenraDoc& doc, const PairScope& scope, CBlockObj* pOut, int nOutPin, CBlockObj* pIn,
                  int nInPin, const CBlockObj** ppItself) {
  if (!pOut || !pIn) return WireVerdict::Allowed;
  // Most wires join two blocks: nothing behind a pair to look at.
  const bool bPair = IsConnectorBlock(pOut) || IsConnectorBlock(pIn);
  if (!(bPair ? ArePinsCompatible(scope, pOut, pIn, nInPin) : ArePinKindsCompatible(pOut, pIn, nInPin)))
    return WireVerdict::OtherKind;
  // A block wired into itself, directly or through a pair.
  const auto intoItself = [&](const CBlockObj* b) {
    return doc.IsLadder() || !LoopMayClose(b->m_nType, b->m_nType);
  };
  if (!bPair) {
    if (pOut != pIn || !intoItself(pOut)) return WireVerdict::Allowed;
    if (ppItself) *ppItself = pOut;
    return WireVerdict::IntoItself;
  }
  for (const WireEnd& o : EndsBehindConnector(scope, pOut, nOutPin))
    for (const WireEnd& i : EndsBehindConnector(scope, pIn, nInPin))
      if (o.pBlock == i.pBlock && intoItself(o.pBlock)) {
        if (ppItself) *ppItself = o.pBlock;
        return WireVerdict::IntoItself;
      }
  return WireVerdict::Allowed;
}

}  // namespace

WireVerdict JudgeWire(const CFenraDoc& doc, CBlockObj* pOut, int nOutPin, CBlockObj* pIn, int nInPin) {
  return Judge(doc, PairScope(&doc), pOut, nOutPin, pIn, nInPin, nullptr);
}

namespace {

CString Refusal(const CFenraDoc& doc, const PairScope& scope, CBlockObj* pOut, int nOutPin, CBlockObj* pIn,
                int nInPin) {
  const CBlockObj* pItself = nullptr;
  switch (Judge(doc, scope, pOut, nOutPin, pIn, nInPin, &pItself)) {
    case WireVerdict::OtherKind:
      return CoreTextFormatted(coretext::FIT_WIRE_KIND_OF_VALUE, Shown(doc, pOut).GetString(), nInPin + 1,
                               Shown(doc, pIn).GetString());
    case WireVerdict::IntoItself:
      return CoreTextFormatted(coretext::WIRE_INTO_ITSELF, Shown(doc, pOut).GetString(), nInPin + 1,
                               Shown(doc, pIn).GetString(), Shown(doc, pItself).GetString());
    default:
      return CString();
  }
}

CString Refusal(const CFenraDoc& doc, const PairScope& scope, const CConnectLineObj& w) {
  const WireEnds e = GetWireEnds(w);
  if (!w.m_pSrcBlock || !w.m_pDstBlock) return CString();
  if (!e.bOutputToInput)
    return CoreTextFormatted(coretext::FIT_WIRE_NOT_OUT_TO_IN, w.m_nSrcPin, Shown(doc, w.m_pSrcBlock).GetString(),
                             w.m_nDstPin, Shown(doc, w.m_pDstBlock).GetString());
  return Refusal(doc, scope, e.pOut, e.nOutPin, e.pIn, e.nInPin);
}

}  // namespace

CString WireRefusal(const CFenraDoc& doc, CBlockObj* pOut, int nOutPin, CBlockObj* pIn, int nInPin) {
  return Refusal(doc, PairScope(&doc), pOut, nOutPin, pIn, nInPin);
}

CString WireRefusal(const CFenraDoc& doc, const CConnectLineObj& w) { return Refusal(doc, PairScope(&doc), w); }

CString ProgramWiresRefusal(const CFenraDoc& doc, const CObList& blocks, const CObList& lines) {
  return ProgramWiresRefusal(doc, ProgramIndex(blocks, lines));
}

bool ProgramWirePasses(const CFenraDoc& doc, const PairScope& scope, bool bEndHeld, const CConnectLineObj& w,
                       const WireEnds& e) {
  // A wire the editor lets a user draw is passed without words made for it.
  if (!bEndHeld || !w.m_pSrcBlock || !w.m_pDstBlock) return true;
  return e.bOutputToInput && Judge(doc, scope, e.pOut, e.nOutPin, e.pIn, e.nInPin, nullptr) == WireVerdict::Allowed;
}

CString ProgramWireRefusal(const CFenraDoc& doc, const PairScope& scope, const CConnectLineObj& w) {
  return Refusal(doc, scope, w);
}

CString ProgramWiresRefusal(const CFenraDoc& doc, const ProgramIndex& index) {
  // A pasted connector pairs with a pasted partner.
  const PairScope& scope = index.Pairs();
  for (CObject* o : index.Lines()) {
    const auto& w = *static_cast<const CConnectLineObj*>(o);
    const bool bEndHeld = index.Holds(w.m_pSrcBlock) || index.Holds(w.m_pDstBlock);
    if (!ProgramWirePasses(doc, scope, bEndHeld, w, GetWireEnds(w))) return Refusal(doc, scope, w);
  }
  return CString();
}

namespace {

// Whether the wire brings the constant Low to an input that takes an analog value.
bool BringsLowToAnAnalogInput(const ProgramIndex& index, const std::vector<char>* pMayBringLow,
                              const CConnectLineObj& w) {
  // Only a wire from Low or from a connector can bring Low: a wire with
  // neither at an end is passed without more.
  const auto mayBringLow = [&](const CBlockObj* b) {
    if (const std::ptrdiff_t nPlace = pMayBringLow ? index.IndexOf(b) : -1; nPlace >= 0)
      return (*pMayBringLow)[static_cast<size_t>(nPlace)] != 0;
    return MayBringLow(b);
  };
  if (!mayBringLow(w.m_pSrcBlock) && !mayBringLow(w.m_pDstBlock)) return false;
  const WireEnds e = GetWireEnds(w);
  if (!JoinsOutputToInput(e) || IsConnectorBlock(e.pIn) || !BlockHasPin(e.pIn, e.nInPin) ||
      !TakesOnlyAnalogValues(e.pIn->m_nType, e.nInPin))
    return false;
  // The pairs are looked through for no wire but one from Low or a connector.
  if (!MayBringLow(e.pOut)) return false;
  const std::vector<WireEnd> sources = EndsBehindConnector(index.Pairs(), e.pOut, e.nOutPin);
  return std::all_of(sources.begin(), sources.end(),
                     [](const WireEnd& o) { return o.pBlock->m_nType == BLOCK_TYPE_LOW; });
}

}  // namespace

BOOL OpenAnalogInputsFedByLow(const ProgramIndex& index, const std::vector<char>* pMayBringLow) {
  CObList* pLines = index.EditableLines();
  if (!pLines) return FALSE;
  std::vector<POSITION> open;
  for (POSITION pos = pLines->GetHeadPosition(); pos;) {
    const POSITION at = pos;
    const auto& w = *static_cast<const CConnectLineObj*>(pLines->GetNext(pos));
    if (BringsLowToAnAnalogInput(index, pMayBringLow, w) && index.Holds(GetWireEnds(w).pIn)) open.push_back(at);
  }
  for (const POSITION at : open) {
    const WireEnds e = GetWireEnds(*static_cast<const CConnectLineObj*>(pLines->GetAt(at)));
    e.pIn->m_nSrcId[e.nInPin] = SRC_UNCONNECTED;
    delete pLines->GetAt(at);
    pLines->RemoveAt(at);
  }
  return !open.empty();
}
