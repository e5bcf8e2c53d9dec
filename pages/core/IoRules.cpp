#include "pages/core/IoRules.h"

#include <algorithm>
#include <utility>

namespace pagerules {

namespace {

const IoType kIoTypes[] = {
    {600, u"I", 32, 256, 100, u"Input Number:", 154, u"[Input]"},
    {605, u"Q", 16, 128, 600, u"Output Number:", 155, u"[Output]"},
    {608, u"AI", 8, 64, 4000, u"Input Number:", 154, u"[Analog Input]"},
    {609, u"AQ", 4, 32, 4230, u"Output Number:", 155, u"[Analog Output]"},
    {602, u"S", 0, 64, 1000, u"Input Number:", 154, u"[Shift register bit]"},
    {606, u"X", 0, 128, 4800, u"Output Number:", 155, u"[Open connector]"},
    {607, u"M", 0, 512, 1316, u"Flag Number:", 167, u"[Flag]"},
    {610, u"AM", 0, 512, 4288, u"Flag Number:", 167, u"[Analog flag]"},
    {611, u"F", 0, 5, 1300, u"Input Number:", 154, u"[TD Function key]"},
};

const char16_t* const kModuleNames[IO_MODULES] = {u"Main",  u"Ext.1", u"Ext.2", u"Ext.3",
                                                  u"Ext.4", u"Ext.5", u"Ext.6", u"Ext.7"};

bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

// The decimal number at the start of a text (leading blanks and a sign
// allowed); FALSE when there is no digit.
BOOL ReadNumber(const CString& s, int nFrom, int* pValue) {
  const int n = s.GetLength();
  int i = nFrom;
  while (i < n && s[i] == u' ') ++i;
  bool bNegative = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) bNegative = s[i++] == u'-';
  if (i >= n || s[i] < u'0' || s[i] > u'9') return FALSE;
  long long v = 0;
  for (; i < n && s[i] >= u'0' && s[i] <= u'9' && v < 100000; ++i) v = v * 10 + (s[i] - u'0');
  *pValue = static_cast<int>(bNegative ? -v : v);
  return TRUE;
}

}  // namespace

const IoType* IoTypeOf(int nType) {
  for (const IoType& t : kIoTypes)
    if (t.nType == nType) return &t;
  return nullptr;
}

BOOL HasModules(int nType) {
  const IoType* t = IoTypeOf(nType);
  return t && t->nPerModule > 0;
}

const char16_t* ModuleName(int nModule) { return In(nModule, 0, IO_MODULES - 1) ? kModuleNames[nModule] : u""; }

int ModuleOf(const CString& strModule) {
  for (int i = 0; i < IO_MODULES; ++i)
    if (strModule == kModuleNames[i]) return i;
  return -1;
}

BOOL IsIndexOffered(int nType, int nIndex, BOOL bNewer) {
  const IoType* t = IoTypeOf(nType);
  if (!t || !In(nIndex, 0, IndexCount(nType, bNewer) - 1)) return FALSE;
  if (bNewer || !t->nPerModule) return TRUE;
  const int nNumber = nIndex % t->nPerModule;
  if (nType == 600 || nType == 608) return nNumber <= 15;
  return nNumber <= 7;
}

int IndexCount(int nType, BOOL bNewer) {
  const IoType* t = IoTypeOf(nType);
  if (!t) return 0;
  return nType == 602 && !bNewer ? 16 : t->nCount;
}

std::vector<char> BuildUsageMap(int nType, int nOwnIndex, const std::vector<int>& linkIds) {
  const IoType* t = IoTypeOf(nType);
  std::vector<char> usage(t ? static_cast<size_t>(t->nCount) : 0u, IO_FREE);
  for (int n : linkIds)
    if (In(n, 0, static_cast<int>(usage.size()) - 1)) usage[static_cast<size_t>(n)] = n == nOwnIndex ? IO_OWN : IO_TAKEN;
  return usage;
}

std::vector<int> OfferedModules(int nType, const std::vector<char>& usage) {
  std::vector<int> modules;
  const IoType* t = IoTypeOf(nType);
  if (!t || !t->nPerModule) return modules;
  for (int m = 0; m < IO_MODULES; ++m) {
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
  const IoType* t = IoTypeOf(nType);
  if (!t) return texts;
  const int nFirst = t->nPerModule ? nModule * t->nPerModule : 0;
  const int nEnd = t->nPerModule ? nFirst + t->nPerModule : IndexCount(nType, bNewer);
  for (int i = std::max(nFirst, 0); i < nEnd && i < static_cast<int>(usage.size()); ++i)
    if (usage[static_cast<size_t>(i)] != IO_TAKEN && IsIndexOffered(nType, i, bNewer)) texts.push_back(NumberText(nType, i));
  return texts;
}

CString NumberText(int nType, int nIndex) {
  const IoType* t = IoTypeOf(nType);
  if (!t) return CString();
  if (nType == 602) return CString::Formatted(u"%s%d.%d", t->pszPrefix, nIndex / 16, nIndex % 16);
  return CString::Formatted(u"%s%d", t->pszPrefix, t->nPerModule ? nIndex % t->nPerModule : nIndex);
}

int ModuleOfIndex(int nType, int nIndex) {
  const IoType* t = IoTypeOf(nType);
  return t && t->nPerModule && nIndex >= 0 ? nIndex / t->nPerModule : 0;
}

int ParseIndex(int nType, const CString& strNumber, const CString& strModule) {
  const IoType* t = IoTypeOf(nType);
  if (!t) return -1;
  const CString strPrefix(t->pszPrefix);
  const int nPrefix = strPrefix.GetLength();
  if (strNumber.Left(nPrefix) != strPrefix) return -1;
  int nNumber = 0;
  if (!ReadNumber(strNumber, nPrefix, &nNumber) || nNumber < 0) return -1;
  int nIndex = nNumber;
  if (nType == 602) {
    const int nDot = strNumber.Find(u'.');
    int nBit = 0;
    if (nDot < 0 || !ReadNumber(strNumber, nDot + 1, &nBit) || !In(nBit, 0, 15)) return -1;
    nIndex = 16 * nNumber + nBit;
  } else if (t->nPerModule) {
    if (nNumber >= t->nPerModule) return -1;
    nIndex = nNumber + t->nPerModule * std::max(ModuleOf(strModule), 0);
  }
  return nIndex < t->nCount ? nIndex : -1;
}

CString IoSheetTitle(int nType, const CString& strModule, const CString& strNumber, const CString& strTypeTitle) {
  const IoType* t = IoTypeOf(nType);
  if (!t) return strNumber + strTypeTitle;
  if (!t->nPerModule) return strNumber + strTypeTitle;
  const CString strPrefix(t->pszPrefix);
  CString strDigits = strNumber.Mid(strPrefix.GetLength());
  while (strDigits.GetLength() < 2) strDigits = u"0" + strDigits;
  return CString::Formatted(u"%s%d%s", t->pszPrefix, std::max(ModuleOf(strModule), 0), strDigits.GetString()) +
         strTypeTitle;
}

BOOL ShowsHighSpeed(int nType, const CString& strModule, const CString& strNumber) {
  if (nType != 600 || strModule.CompareNoCase(kModuleNames[0]) != 0) return FALSE;
  int nNumber = 0;
  return ReadNumber(strNumber, 1, &nNumber) && nNumber <= 3;
}

int InputStateForKind(int nOldKind, int nNewKind, BOOL bOn) {
  switch (nNewKind) {
    case 3: return bOn ? 0 : -1;
    case 2: return 1;
    case 1: return 0;
    case 0: return nOldKind == 2 ? 0 : -1;
    default: return -1;
  }
}

void NormaliseDigitalSimValues(BOOL bAutoRange, int nKind, int* pCurrent, int* pMinimum, int* pMaximum) {
  if (bAutoRange && nKind == 3) {
    *pMinimum = 0;
    *pMaximum = 9999;
  }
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
    case 609: return nOldId != nNewId && (In(nOldId, 4230, 4233) || In(nNewId, 4230, 4233));
    default: return FALSE;
  }
}

}  // namespace pagerules
