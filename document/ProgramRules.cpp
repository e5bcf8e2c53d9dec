#include "document/ProgramRules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "blocks/BlockFields.h"
#include "blocks/IoNumbers.h"
#include "blocks/PageRanges.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "platform/core/CoreText.h"

namespace {

bool IsRail(const CBlockObj* b) { return b && b->m_nType == BLOCK_TYPE_POWERBUS; }
bool IsContact(int nType) { return nType == BLOCK_TYPE_MAKE || nType == BLOCK_TYPE_BREAK || nType == BLOCK_TYPE_ACONTACT; }
bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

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

// Whether the reference the diagram draws for b names an element that could
// be drawn: an input, output, flag or key of its type's numbering, a ladder
// element on an operand of its kind.
bool DrawnReferenceNamesSomething(const CFenraDoc& doc, const CBlockObj* b) {
  const int nType = b->m_nType;
  if (IsContact(nType)) {
    const int nLink = b->m_nLinkId;
    if (In(nLink, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER)) return true;
    // A contact on a coil that was deleted opens, and is drawn so.
    if (In(nLink, 21000, 22543)) return true;
    return pageranges::IsFixedContactOperand(nType, nLink, TRUE);
  }
  if (nType == BLOCK_TYPE_RELAYCOIL || nType == BLOCK_TYPE_INVOUT || nType == BLOCK_TYPE_AOUTLAD)
    return ionumbers::IsLadderWrittenOperand(nType, b->m_nLinkId);
  if (const ionumbers::IoNumbering* pIo = ionumbers::IoNumberingOf(nType))
    return In(b->m_nLinkId, 0, pIo->nCount - 1);
  return true;
}

CString TitleOf(int nType) {
  CString title;
  g_blockTypeTitles.Lookup(nType, title);
  title.Trim();
  return title;
}

}  // namespace

CString RefusalName(const CFenraDoc& doc, const CBlockObj* b) {
  if (IsRail(b)) return CoreText(coretext::FIT_POWER_RAIL);
  const CString title = TitleOf(b->m_nType);
  if (!DrawnReferenceNamesSomething(doc, b))
    return title.IsEmpty() ? CString::Formatted(u"%d", b->m_nType) : title;
  const CString ref = doc.FormatBlockReference(b);
  return title.IsEmpty() ? ref : ref + u" " + title;
}

CString PinName(int nPin) {
  return nPin >= BLOCK_FIRST_OUTPUT ? CoreTextFormatted(coretext::FIT_PIN_OUTPUT, nPin - BLOCK_FIRST_OUTPUT + 1)
                                    : CoreTextFormatted(coretext::FIT_PIN_INPUT, nPin + 1);
}

BOOL CheckBlockNumbers(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  const auto byNumber = ByNumber(blocks);
  for (size_t i = 0; i < byNumber.size(); ++i) {
    const auto& [nId, b] = byNumber[i];
    if (i + 1 < byNumber.size() && byNumber[i + 1].first == nId) {
      Refuse(pRefusal, CoreTextFormatted(coretext::FIT_NUMBER_TWICE, RefusalName(doc, b).GetString(),
                                         RefusalName(doc, byNumber[i + 1].second).GetString(), nId));
      return FALSE;
    }
    // Every wire and lookup of that number would find the rail.
    if (doc.IsLadder() && nId == POWER_BUS_NUMBER) {
      Refuse(pRefusal, CoreTextFormatted(coretext::FIT_NUMBER_OF_RAIL, RefusalName(doc, b).GetString(), nId));
      return FALSE;
    }
  }
  return TRUE;
}

BOOL IsOfDocumentLanguage(const CFenraDoc& doc, int nType) {
  return doc.IsLadder() ? !IsDiagramOnlyType(nType) : !IsLadderOnlyType(nType);
}

BOOL CheckElementsOfItsLanguage(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  for (CObject* o : blocks) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (IsOfDocumentLanguage(doc, b->m_nType)) continue;
    Refuse(pRefusal,
           CoreTextFormatted(doc.IsLadder() ? coretext::FIT_DIAGRAM_BLOCK_IN_LADDER : coretext::FIT_LADDER_ELEMENT_IN_FBD,
                             RefusalName(doc, b).GetString()));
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
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_OPERAND_WRITTEN_TWICE,
                                       RefusalName(doc, writers[i - 1].second).GetString(),
                                       RefusalName(doc, writers[i].second).GetString()));
    return FALSE;
  }
  return TRUE;
}

namespace {

// The block numbered nId among byNumber, else in doc; NULL when neither has it.
const CBlockObj* FindIn(const CFenraDoc& doc, const std::vector<std::pair<int, const CBlockObj*>>& byNumber, int nId) {
  const auto it =
      std::lower_bound(byNumber.begin(), byNumber.end(), nId, [](const auto& e, int n) { return e.first < n; });
  if (it != byNumber.end() && it->first == nId) return it->second;
  return doc.FindBlockByNumber(nId);
}

}  // namespace

BOOL CheckContactOperandsOffered(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  if (!doc.IsLadder()) return TRUE;
  std::vector<std::pair<int, const CBlockObj*>> byNumber;
  const BOOL bNewer = doc.IsNewerSeries();
  for (CObject* o : blocks) {
    const auto* b = static_cast<const CBlockObj*>(o);
    const int nType = b->m_nType;
    if (!IsContact(nType)) continue;
    const int nLink = b->m_nLinkId;
    bool bOffered = false;
    if (In(nLink, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER)) {
      if (byNumber.empty()) byNumber = ByNumber(blocks);
      const CBlockObj* pOperand = FindIn(doc, byNumber, nLink);
      bOffered = !pOperand || pageranges::ContactReadsBlockOfKind(
                                   nType, CFenraDoc::GetBlockCategory(pOperand->m_nType) == 2,
                                   (pOperand->m_byCaps & BLOCK_CAP_ANALOG_OUT) != 0, pOperand->m_nOutputs > 0);
    } else if (nType == BLOCK_TYPE_ACONTACT) {
      bOffered = In(nLink, 22000, 22543) || pageranges::IsFixedContactOperand(nType, nLink, bNewer);
    } else {
      bOffered = In(nLink, 21000, 21767) || pageranges::IsFixedContactOperand(nType, nLink, bNewer);
    }
    if (bOffered) continue;
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_CONTACT_OPERAND, RefusalName(doc, b).GetString(), nLink));
    return FALSE;
  }
  return TRUE;
}

BOOL CheckContactOperandsExist(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  if (!doc.IsLadder()) return TRUE;
  const auto byNumber = ByNumber(blocks);
  for (const auto& [nId, b] : byNumber) {
    if (!IsContact(b->m_nType)) continue;
    const int nLink = b->m_nLinkId;
    const bool bFunctionBlock = In(nLink, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER);
    const bool bWriter = nLink >= 21000;  // a coil's or an analog output element's own number
    if (!bFunctionBlock && !bWriter) continue;
    const CBlockObj* pOperand = FindIn(doc, byNumber, nLink);
    bool bOfKind = false;
    if (pOperand && bFunctionBlock) {
      bOfKind = CFenraDoc::GetBlockCategory(pOperand->m_nType) == 2;
    } else if (pOperand) {
      bOfKind = b->m_nType == BLOCK_TYPE_ACONTACT ? pOperand->m_nType == BLOCK_TYPE_AOUTLAD
                                                   : pOperand->m_nType == BLOCK_TYPE_RELAYCOIL ||
                                                         pOperand->m_nType == BLOCK_TYPE_INVOUT;
    }
    if (bOfKind) continue;
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_CONTACT_NO_BLOCK, RefusalName(doc, b).GetString(), nLink));
    return FALSE;
  }
  return TRUE;
}

// ---- settings ---------------------------------------------------------------------

namespace {

using namespace blockfields;

int& Arr0(CBlockObj& b) { return ParamArr(b, 0); }
int& Arr1(CBlockObj& b) { return ParamArr(b, 1); }
int& Arr2(CBlockObj& b) { return ParamArr(b, 2); }
int& Arr5(CBlockObj& b) { return ParamArr(b, 5); }
int& Arr6(CBlockObj& b) { return ParamArr(b, 6); }
int& Arr7(CBlockObj& b) { return ParamArr(b, 7); }
int& Arr8(CBlockObj& b) { return ParamArr(b, 8); }

// The first time of a timer (T, or the high time TH).
constexpr BlockTimeField kFirst = {Param4, Param5, Param6, Param8, Param7, 0, 0};
// The second time of a two-time timer (TL).
constexpr BlockTimeField kSecond = {Arr0, Arr1, Arr2, Param12, Param15, 1, 1};
// The stairway lighting switch's T, T! and T!L; the last two take T's base.
constexpr BlockTimeField kStairT = {Arr0, Arr1, Arr2, Param12, Param15, 1, 0};
constexpr BlockTimeField kStairWarn = {Arr5, Arr6, nullptr, Param21, nullptr, 2, 0};
constexpr BlockTimeField kStairPeriod = {Arr7, Arr8, nullptr, Param22, nullptr, 3, 0};
constexpr BlockTimeField kTimer1[] = {kFirst};
constexpr BlockTimeField kTimer2[] = {kFirst, kSecond};
constexpr BlockTimeField kStairway[] = {kStairT, kStairWarn, kStairPeriod};
// The multiple function switch: T where the stairway switch keeps it, TL
// the first time, T! and T!L where the stairway switch keeps them.
constexpr BlockTimeField kMultiSwitch[] = {{Arr0, Arr1, Arr2, Param12, Param15, 1, 0},
                                           {Param4, Param5, Param6, Param8, Param7, 0, 1},
                                           kStairWarn,
                                           kStairPeriod};

}  // namespace

std::span<const BlockTimeField> TimeFieldsOf(int nType) {
  switch (nType) {
    case 400: case 401: case 403: case 404: return kTimer1;
    case 402: case 405: case 406: case 407: return kTimer2;
    case 408: return kStairway;
    case 409: return kMultiSwitch;
    default: return {};
  }
}

namespace {

BOOL HoldTimes(const CFenraDoc& doc, CBlockObj* b, bool bPutBack, CString* pRefusal) {
  const std::span<const BlockTimeField> fields = TimeFieldsOf(b->m_nType);
  for (size_t i = 0; i < fields.size(); ++i) {
    const BlockTimeField& f = fields[i];
    if (f.flag(*b)) continue;  // a block's value stands for it
    const BlockTimeField& g = fields[std::min(static_cast<size_t>(f.nBaseField), fields.size() - 1)];
    const int nBase = pageranges::ShownTimeBase(g.base ? g.base(*b) : pageranges::TIMEBASE_SECONDS);
    int& nMinor = f.minor(*b);
    const int nMajor = f.major(*b);
    if (bPutBack && nMinor >= 0) nMinor = pageranges::ClampMinorPart(nMinor, nBase);
    if (In(nMajor, 0, pageranges::kMaxTimePart) && In(nMinor, 0, pageranges::MaxMinorPart(nBase))) continue;
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_TIME_OUTSIDE_PAGE, static_cast<int>(i) + 1,
                                       RefusalName(doc, b).GetString(), nMajor, nMinor, pageranges::kMaxTimePart,
                                       pageranges::MaxMinorPart(nBase)));
    return FALSE;
  }
  return TRUE;
}

BOOL HoldSettings(const CFenraDoc& doc, const CObList& blocks, bool bPutBack, CString* pRefusal) {
  for (CObject* o : blocks)
    if (!HoldTimes(doc, static_cast<CBlockObj*>(o), bPutBack, pRefusal)) return FALSE;
  return TRUE;
}

}  // namespace

BOOL HoldSettingsToPages(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  return HoldSettings(doc, blocks, true, pRefusal);
}

BOOL CheckProgramRules(const CFenraDoc& doc, const CObList& blocks, ProgramDoor door, CString* pRefusal) {
  const bool bDownload = door == ProgramDoor::Download;
  // A paste names every block of the other language in a list of its own.
  if (door != ProgramDoor::Paste && !CheckElementsOfItsLanguage(doc, blocks, pRefusal)) return FALSE;
  if (!CheckBlockNumbers(doc, blocks, pRefusal)) return FALSE;
  if (!CheckContactOperandsOffered(doc, blocks, pRefusal)) return FALSE;
  if ((door == ProgramDoor::File || door == ProgramDoor::Upload || bDownload) &&
      !CheckOneWriterEach(doc, blocks, pRefusal))
    return FALSE;
  if ((door == ProgramDoor::Paste || bDownload) && !CheckContactOperandsExist(doc, blocks, pRefusal)) return FALSE;
  // What is sent is what the page showed: the download puts nothing back.
  return HoldSettings(doc, blocks, !bDownload, pRefusal);
}
