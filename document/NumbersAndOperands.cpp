#include "document/NumbersAndOperands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "blocks/ConnectLine.h"
#include "blocks/IoNumbers.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "platform/core/CoreText.h"

namespace {

bool IsRail(const CBlockObj* b) { return b && b->m_nType == BLOCK_TYPE_POWERBUS; }
bool IsContact(int nType) { return nType == BLOCK_TYPE_MAKE || nType == BLOCK_TYPE_BREAK || nType == BLOCK_TYPE_ACONTACT; }

// A block as the user finds it: its reference and its type's title
// ("Q000 [Output]", "I-50 [Make contact]"); the rail by its name.
CString NameOf(const CFenraDoc& doc, const CBlockObj* b) {
  if (IsRail(b)) return CoreText(coretext::FIT_POWER_RAIL);
  CString title;
  g_blockTypeTitles.Lookup(b->m_nType, title);
  title.Trim();
  const CString ref = doc.FormatBlockReference(b);
  return title.IsEmpty() ? ref : ref + u" " + title;
}

void Refuse(CString* pRefusal, CString text) {
  if (pRefusal) *pRefusal = std::move(text);
}

// The blocks of a list, by number (in list order where numbers are equal).
std::vector<std::pair<int, const CBlockObj*>> ByNumber(const CObList& blocks) {
  std::vector<std::pair<int, const CBlockObj*>> v;
  v.reserve(static_cast<size_t>(std::max<INT_PTR>(blocks.GetCount(), 0)));
  for (CObject* o : blocks) v.emplace_back(static_cast<const CBlockObj*>(o)->m_nId, static_cast<const CBlockObj*>(o));
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return v;
}

BOOL CheckNumbers(const CFenraDoc& doc, const std::vector<std::pair<int, const CBlockObj*>>& byNumber,
                  CString* pRefusal) {
  for (size_t i = 0; i < byNumber.size(); ++i) {
    const auto& [nId, b] = byNumber[i];
    if (i + 1 < byNumber.size() && byNumber[i + 1].first == nId) {
      Refuse(pRefusal, CString::Formatted(CoreText(coretext::FIT_NUMBER_TWICE).GetString(), NameOf(doc, b).GetString(),
                                          NameOf(doc, byNumber[i + 1].second).GetString(), nId));
      return FALSE;
    }
    // Every wire and lookup of that number would find the rail.
    if (doc.IsLadder() && nId == POWER_BUS_NUMBER) {
      Refuse(pRefusal,
             CString::Formatted(CoreText(coretext::FIT_NUMBER_OF_RAIL).GetString(), NameOf(doc, b).GetString(), nId));
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CheckLadderWires(const CFenraDoc& doc, const CObList& blocks, const CObList& lines, CString* pRefusal) {
  std::vector<const CBlockObj*> own;
  own.reserve(static_cast<size_t>(std::max<INT_PTR>(blocks.GetCount(), 0)));
  for (CObject* o : blocks) own.push_back(static_cast<const CBlockObj*>(o));
  std::sort(own.begin(), own.end());
  const auto isOwn = [&](const CBlockObj* b) { return IsRail(b) || std::binary_search(own.begin(), own.end(), b); };
  for (CObject* o : lines) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    const CBlockObj* pSrc = w->m_pSrcBlock;
    const CBlockObj* pDst = w->m_pDstBlock;
    if (!pSrc || !pDst || (!isOwn(pSrc) && !isOwn(pDst))) continue;
    for (const auto& [b, nPin] : {std::pair{pSrc, w->m_nSrcPin}, {pDst, w->m_nDstPin}}) {
      if (!isOwn(b) || BlockHasPin(b, nPin)) continue;
      Refuse(pRefusal, CString::Formatted(CoreText(coretext::FIT_WIRE_NO_PIN).GetString(), nPin,
                                          NameOf(doc, b).GetString()));
      return FALSE;
    }
    // The simulation and the conversion read a wire from its output end to
    // its input end: one between two outputs or two inputs has neither.
    if ((w->m_nSrcPin >= BLOCK_FIRST_OUTPUT) == (w->m_nDstPin >= BLOCK_FIRST_OUTPUT)) {
      Refuse(pRefusal, CString::Formatted(CoreText(coretext::FIT_WIRE_NOT_OUT_TO_IN).GetString(), w->m_nSrcPin,
                                          NameOf(doc, pSrc).GetString(), w->m_nDstPin, NameOf(doc, pDst).GetString()));
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

bool BlockHasPin(const CBlockObj* b, int nPin) {
  if (IsRail(b)) return nPin == BLOCK_FIRST_OUTPUT;
  return (nPin >= 0 && nPin < b->m_nInputs && nPin < BLOCK_MAX_INPUTS) ||
         (nPin >= BLOCK_FIRST_OUTPUT && nPin < BLOCK_FIRST_OUTPUT + b->m_nOutputs && nPin < BLOCK_PIN_COUNT);
}

BOOL CheckNumbersAndLadderWires(const CFenraDoc& doc, const CObList& blocks, const CObList& lines, CString* pRefusal) {
  if (!CheckNumbers(doc, ByNumber(blocks), pRefusal)) return FALSE;
  if (!doc.IsLadder()) return TRUE;
  for (CObject* o : blocks) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (ionumbers::IsLadderReadOperand(b->m_nType, b->m_nLinkId)) continue;
    Refuse(pRefusal, CString::Formatted(CoreText(coretext::FIT_CONTACT_OPERAND).GetString(),
                                        NameOf(doc, b).GetString(), b->m_nLinkId));
    return FALSE;
  }
  return CheckLadderWires(doc, blocks, lines, pRefusal);
}

BOOL CheckElementsOfItsLanguage(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  const bool bLadder = doc.IsLadder();
  for (CObject* o : blocks) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (bLadder ? !IsDiagramOnlyType(b->m_nType) : !IsLadderOnlyType(b->m_nType)) continue;
    Refuse(pRefusal, CString::Formatted(
                         CoreText(bLadder ? coretext::FIT_DIAGRAM_BLOCK_IN_LADDER : coretext::FIT_LADDER_ELEMENT_IN_FBD)
                             .GetString(),
                         NameOf(doc, b).GetString()));
    return FALSE;
  }
  return TRUE;
}

BOOL CheckOneWriterEach(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  if (!doc.IsLadder()) return TRUE;
  std::vector<std::pair<int, const CBlockObj*>> writers;
  for (CObject* o : blocks) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (IsLadderWriter(b)) writers.emplace_back(b->m_nLinkId, b);
  }
  std::stable_sort(writers.begin(), writers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < writers.size(); ++i) {
    if (writers[i].first != writers[i - 1].first) continue;
    Refuse(pRefusal, CString::Formatted(CoreText(coretext::FIT_OPERAND_WRITTEN_TWICE).GetString(),
                                        NameOf(doc, writers[i - 1].second).GetString(),
                                        NameOf(doc, writers[i].second).GetString()));
    return FALSE;
  }
  return TRUE;
}

BOOL CheckContactOperandsExist(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  if (!doc.IsLadder()) return TRUE;
  const auto byNumber = ByNumber(blocks);
  const auto find = [&](int nId) -> const CBlockObj* {
    const auto it = std::lower_bound(byNumber.begin(), byNumber.end(), nId,
                                     [](const auto& e, int n) { return e.first < n; });
    if (it != byNumber.end() && it->first == nId) return it->second;
    return doc.FindBlockByNumber(nId);
  };
  for (const auto& [nId, b] : byNumber) {
    if (!IsContact(b->m_nType)) continue;
    const int nLink = b->m_nLinkId;
    const bool bFunctionBlock = nLink >= FIRST_FUNCTION_BLOCK_NUMBER && nLink <= LAST_FUNCTION_BLOCK_NUMBER;
    const bool bWriter = nLink >= 21000;  // a coil's or an analog output element's own number
    if (!bFunctionBlock && !bWriter) continue;
    const CBlockObj* pOperand = find(nLink);
    bool bOfKind = false;
    if (pOperand && bFunctionBlock) {
      bOfKind = CFenraDoc::GetBlockCategory(pOperand->m_nType) == 2;
    } else if (pOperand) {
      bOfKind = b->m_nType == BLOCK_TYPE_ACONTACT ? pOperand->m_nType == BLOCK_TYPE_AOUTLAD
                                                   : pOperand->m_nType == BLOCK_TYPE_RELAYCOIL ||
                                                         pOperand->m_nType == BLOCK_TYPE_INVOUT;
    }
    if (bOfKind) continue;
    Refuse(pRefusal, CString::Formatted(CoreText(coretext::FIT_CONTACT_NO_BLOCK).GetString(),
                                        NameOf(doc, b).GetString(), nLink));
    return FALSE;
  }
  return TRUE;
}
