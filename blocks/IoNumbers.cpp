/*
 * Converts between the ways an I/O element is named: its block number, its type with an index, and
 * its number text with a module text. One constant table holds the prefixes, counts and bases that
 * these conversions share. NumberText and ModuleOfIndex split an index, and ParseIndex joins it
 * again: index 37 of type 600 is "I5" in "Ext.1", and its block number is 100 + 37 = 137. The
 * ladder tests use the same table to decide which operands an element may take.
 */
#include "blocks/IoNumbers.h"

#include <algorithm>

namespace ionumbers {

namespace {

const IoNumbering kIoTypes[] = {
    {600, u"I", 32, 256, 100},  {605, u"Q", 16, 128, 600},  {608, u"AI", 8, 64, 4000},
    {609, u"AQ", 4, 32, 4230},  {602, u"S", 0, 64, 1000},   {606, u"X", 0, 128, 4800},
    {607, u"M", 0, 512, 1316},  {610, u"AM", 0, 512, 4288}, {611, u"F", 0, 5, 1300},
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
  // Stopping once v reaches 100000 keeps the result within int, and such a value is already past
  // every count in the table. Reading ends at the first character that is no digit, so "2.5" gives
  // 2.
  for (; i < n && s[i] >= u'0' && s[i] <= u'9' && v < 100000; ++i) v = v * 10 + (s[i] - u'0');
  *pValue = static_cast<int>(bNegative ? -v : v);
  return TRUE;
}

}  // namespace

const IoNumbering* IoNumberingOf(int nType) {
  for (const IoNumbering& t : kIoTypes)
    if (t.nType == nType) return &t;
  return nullptr;
}

int TypeOfNumber(int nNumber) {
  for (const IoNumbering& t : kIoTypes)
    if (In(nNumber, t.nBase, t.nBase + t.nCount - 1)) return t.nType;
  return 0;
}

BOOL IsLadderWrittenOperand(int nElementType, int nLink) {
  const auto numberOf = [nLink](int nType) {
    const IoNumbering* p = IoNumberingOf(nType);
    return p && In(nLink, p->nBase, p->nBase + p->nCount - 1);
  };
  switch (nElementType) {
    case 703:
    case 704: return numberOf(605) || numberOf(607) || numberOf(606);
    case 705: return numberOf(609) || numberOf(610);
    default: return TRUE;
  }
}

BOOL IsLadderReadOperand(int nElementType, int nLink) {
  const auto numberOf = [nLink](int nType) {
    const IoNumbering* p = IoNumberingOf(nType);
    return p && In(nLink, p->nBase, p->nBase + p->nCount - 1);
  };
  const bool bFunctionBlock = In(nLink, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER);
  switch (nElementType) {
    case 700:
    case 701:
      return numberOf(600) || numberOf(611) || numberOf(602) || In(nLink, 1870, 2869) || In(nLink, 2900, 3899) ||
             In(nLink, 21000, 21767) || bFunctionBlock;
    case 702: return numberOf(608) || In(nLink, 22000, 22543) || bFunctionBlock;
    default: return TRUE;
  }
}

BOOL HasModules(int nType) {
  const IoNumbering* t = IoNumberingOf(nType);
  return t && t->nPerModule > 0;
}

const char16_t* ModuleName(int nModule) { return In(nModule, 0, IO_MODULES - 1) ? kModuleNames[nModule] : u""; }

int ModuleOf(const CString& strModule) {
  for (int i = 0; i < IO_MODULES; ++i)
    if (strModule == kModuleNames[i]) return i;
  return -1;
}

CString NumberText(int nType, int nIndex) {
  const IoNumbering* t = IoNumberingOf(nType);
  if (!t) return CString();
  if (nType == 602) return CString::Formatted(u"%s%d.%d", t->pszPrefix, nIndex / 16, nIndex % 16);
  return CString::Formatted(u"%s%d", t->pszPrefix, t->nPerModule ? nIndex % t->nPerModule : nIndex);
}

int ModuleOfIndex(int nType, int nIndex) {
  const IoNumbering* t = IoNumberingOf(nType);
  // Testing nPerModule first avoids a division by zero for the types without modules.
  return t && t->nPerModule && nIndex >= 0 ? nIndex / t->nPerModule : 0;
}

int ParseIndex(int nType, const CString& strNumber, const CString& strModule) {
  const IoNumbering* t = IoNumberingOf(nType);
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
    // The inverse of NumberText's split by 16: "S2.5" gives 16 * 2 + 5 = 37.
    nIndex = 16 * nNumber + nBit;
  } else if (t->nPerModule) {
    // Without this test "I32" on the main unit would run over into index 32, which is I0 of Ext.1.
    if (nNumber >= t->nPerModule) return -1;
    // ModuleOf gives -1 for an unknown text; max turns that into module 0.
    nIndex = nNumber + t->nPerModule * std::max(ModuleOf(strModule), 0);
  }
  return nIndex < t->nCount ? nIndex : -1;
}

}  // namespace ionumbers
