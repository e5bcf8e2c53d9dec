/*
 * Decides what the I/O pages list and show, and what a change of number or input kind means for
 * simulation. For the combos, BuildUsageMap marks the document's numbers first; OfferedModules and
 * OfferedNumbers then read that map and leave out the taken ones. The map must be built for the
 * same type that is passed on, since its size and the module split come from the type's numbering.
 */
#include "pages/core/IoRules.h"

#include <algorithm>
#include <utility>

#include "blocks/PageRanges.h"

namespace pagerules {

using ionumbers::IoNumbering;
using ionumbers::IoNumberingOf;

namespace {

const IoType kIoTypes[] = {
    {600, u"Input Number:", 154, u"[Input]"},
    {605, u"Output Number:", 155, u"[Output]"},
    {608, u"Input Number:", 154, u"[Analog Input]"},
    {609, u"Output Number:", 155, u"[Analog Output]"},
    {602, u"Input Number:", 154, u"[Shift register bit]"},
    {606, u"Output Number:", 155, u"[Open connector]"},
    {607, u"Flag Number:", 167, u"[Flag]"},
    {610, u"Flag Number:", 167, u"[Analog flag]"},
    {611, u"Input Number:", 154, u"[TD Function key]"},
};

bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

}  // namespace

const IoType* IoTypeOf(int nType) {
  // The pointer goes into the constant table, so callers must not free it.
  for (const IoType& t : kIoTypes)
    if (t.nType == nType) return &t;
  return nullptr;
}

BOOL IsIndexOffered(int nType, int nIndex, BOOL bNewer) { return pageranges::IsIndexOffered(nType, nIndex, bNewer); }

int IndexCount(int nType, BOOL bNewer) { return pageranges::IndexCount(nType, bNewer); }

std::vector<char> BuildUsageMap(int nType, int nOwnIndex, const std::vector<int>& linkIds) {
  const IoNumbering* t = IoNumberingOf(nType);
  // An unknown type gets an empty map, from which no module or number is offered.
  std::vector<char> usage(t ? static_cast<size_t>(t->nCount) : 0u, IO_FREE);
  // The own index is marked IO_OWN whichever block the link came from, so it stays on offer even
  // when another block shares it.
  for (int n : linkIds)
    if (In(n, 0, static_cast<int>(usage.size()) - 1)) usage[static_cast<size_t>(n)] = n == nOwnIndex ? IO_OWN : IO_TAKEN;
  return usage;
}

std::vector<int> OfferedModules(int nType, const std::vector<char>& usage) {
  std::vector<int> modules;
  const IoNumbering* t = IoNumberingOf(nType);
  if (!t || !t->nPerModule) return modules;
  for (int m = 0; m < ionumbers::IO_MODULES; ++m) {
    for (int i = m * t->nPerModule; i < (m + 1) * t->nPerModule && i < static_cast<int>(usage.size()); ++i) {
      if (usage[static_cast<size_t>(i)] != IO_TAKEN) {
        modules.push_back(m);
        break;
      }
    }
  }
  return modules;
}

std::vector<CString> OfferedNumbers(int nType, int nModule, const std::vector<char>& usage, BOOL bNewer) {
  std::vector<CString> texts;
  const IoNumbering* t = IoNumberingOf(nType);
  if (!t) return texts;
  const int nFirst = t->nPerModule ? nModule * t->nPerModule : 0;
  const int nEnd = t->nPerModule ? nFirst + t->nPerModule : IndexCount(nType, bNewer);
  // A negative module puts nEnd at 0 or below, so the list stays empty.
  for (int i = std::max(nFirst, 0); i < nEnd && i < static_cast<int>(usage.size()); ++i)
    if (usage[static_cast<size_t>(i)] != IO_TAKEN && IsIndexOffered(nType, i, bNewer))
      texts.push_back(ionumbers::NumberText(nType, i));
  return texts;
}

CString IoSheetTitle(int nType, const CString& strModule, const CString& strNumber, const CString& strTypeTitle) {
  const IoNumbering* t = IoNumberingOf(nType);
  if (!t) return strNumber + strTypeTitle;
  if (!t->nPerModule) return strNumber + strTypeTitle;
  const CString strPrefix(t->pszPrefix);
  // With prefix "I" and module 1, "I5" becomes "5", then "05", and the title starts "I105".
  CString strDigits = strNumber.Mid(strPrefix.GetLength());
  while (strDigits.GetLength() < 2) strDigits = u"0" + strDigits;
  // A module name that gives a negative position counts as module 0.
  const int nModule = std::max(ionumbers::ModuleOf(strModule), 0);
  return CString::Formatted(u"%s%d%s", t->pszPrefix, nModule, strDigits.GetString()) + strTypeTitle;
}

BOOL ShowsHighSpeed(int nType, const CString& strModule, const CString& strNumber) {
  if (nType != 600 || strModule.CompareNoCase(ionumbers::ModuleName(0)) != 0) return FALSE;
  const int nIndex = ionumbers::ParseIndex(nType, strNumber, ionumbers::ModuleName(0));
  return nIndex >= 0 && nIndex <= 3;
}

int InputStateForKind(int nOldKind, int nNewKind, BOOL bOn) {
  switch (nNewKind) {
    // Kind 3 drops an input that is on and leaves alone one that is off.
    case 3: return bOn ? 0 : -1;
    case 2: return 1;
    case 1: return 0;
    // Only a change from kind 2, which switched the input on, switches it off again.
    case 0: return nOldKind == 2 ? 0 : -1;
    default: return -1;
  }
}

void NormaliseDigitalSimValues(BOOL bAutoRange, int nKind, int* pCurrent, int* pMinimum, int* pMaximum) {
  if (bAutoRange && nKind == 3) {
    *pMinimum = 0;
    *pMaximum = 9999;
  }
  // The swap must come before the clamp, which needs the minimum not above the maximum: 50..10
  // with current 70 becomes 10..50 with 50.
  if (*pMaximum < *pMinimum) std::swap(*pMinimum, *pMaximum);
  *pCurrent = std::clamp(*pCurrent, *pMinimum, *pMaximum);
}

BOOL RenumberTouchesInputPanel(int nType, int nOldId, int nNewId) {
  switch (nType) {
    case 600: return In(nOldId, 100, 115) || In(nNewId, 100, 115);
    case 608: return In(nOldId, 4000, 4007) || In(nNewId, 4000, 4007);
    case 611: return TRUE;
    default: return FALSE;
  }
}

BOOL RenumberTouchesOutputPanel(int nType, int nOldId, int nNewId) {
  switch (nType) {
    case 605: return In(nOldId, 600, 607) || In(nNewId, 600, 607);
    // Unlike the digital outputs, an analog output that keeps its number touches nothing.
    case 609: return nOldId != nNewId && (In(nOldId, 4230, 4233) || In(nNewId, 4230, 4233));
    default: return FALSE;
  }
}

}  // namespace pagerules
