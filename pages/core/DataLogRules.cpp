/*
 * Builds the texts the data log page lists and reads operand numbers back out of them.
 * DataLogOperand tells the kind from the leading letters and the position from the digits, so its
 * patterns must match those DataLogIoCandidates writes. CanAddDataLogEntry and
 * RemainingDataLogParams compare whole texts to keep out rows already logged.
 */
#include "pages/core/DataLogRules.h"

#include <algorithm>

namespace pagerules {

std::vector<CString> DataLogIoCandidates(const CString& strAiTitle, const CString& strAmTitle,
                                          const CString& strAqTitle) {
  std::vector<CString> entries;
  // 64 + 512 + 32 + 32 + 64 + 16 entries.
  entries.reserve(720);
  for (int m = 0; m < 8; ++m)
    for (int n = 0; n < 8; ++n) entries.push_back(CString::Formatted(u"AI%d%02d%s", m, n, strAiTitle.GetString()));
  for (int n = 0; n < 512; ++n) entries.push_back(CString::Formatted(u"AM%d%s", n, strAmTitle.GetString()));
  for (int m = 0; m < 8; ++m)
    for (int n = 0; n < 4; ++n) entries.push_back(CString::Formatted(u"AQ%d%02d%s", m, n, strAqTitle.GetString()));
  // A group is named by its first and last input, so module 1 begins with "I100-I107".
  for (int m = 0; m < 8; ++m)
    for (int f = 0; f < 32; f += 8) entries.push_back(CString::Formatted(u"I%d%02d-I%d%02d", m, f, m, f + 7));
  for (int f = 0; f < 512; f += 8) entries.push_back(CString::Formatted(u"M%d-M%d", f, f + 7));
  for (int m = 0; m < 8; ++m)
    for (int f = 0; f < 16; f += 8) entries.push_back(CString::Formatted(u"Q%d%02d-Q%d%02d", m, f, m, f + 7));
  return entries;
}

int DataLogEntryNumber(const CString& strText) {
  int i = 0;
  const int n = strText.GetLength();
  while (i < n && !(strText[i] >= u'0' && strText[i] <= u'9')) ++i;
  int nValue = 0;
  // Stops at the first non-digit, so a title or the second half of a range adds nothing.
  for (; i < n && strText[i] >= u'0' && strText[i] <= u'9'; ++i) nValue = nValue * 10 + (strText[i] - u'0');
  return nValue;
}

int DataLogOperand(const CString& strText) {
  const int d = DataLogEntryNumber(strText);
  const auto starts = [&](const char16_t* psz) { return strText.Left(CString(psz).GetLength()) == CString(psz); };
  // The hundreds are the module and the rest the number within it: "AI102" gives 4000 + 8 + 2 =
  // 4010.
  if (starts(u"AI")) return 4000 + 8 * (d / 100) + d % 100;
  if (starts(u"AM")) return 4288 + d;
  if (starts(u"AQ")) return 4230 + 4 * (d / 100) + d % 100;
  if (starts(u"I")) return 100 + 32 * (d / 100) + d % 100;
  if (starts(u"M")) return 1316 + d;
  if (starts(u"Q")) return 600 + 16 * (d / 100) + d % 100;
  if (starts(u"B")) return 9000 + d;
  return 0;
}

BOOL CanAddDataLogEntry(const CString& strEntry, const std::vector<CString>& rowEntries) {
  if (strEntry.IsEmpty() || IsDataLogBlockEntry(strEntry)) return FALSE;
  return std::find(rowEntries.begin(), rowEntries.end(), strEntry) == rowEntries.end();
}

std::vector<CString> RemainingDataLogParams(const CString& strEntry, const std::vector<CString>& names,
                                            const std::vector<std::pair<CString, CString>>& rows) {
  std::vector<CString> remaining;
  for (const CString& name : names) {
    // A parameter logged for another entry stays on offer.
    const bool bLogged = std::any_of(rows.begin(), rows.end(),
                                     [&](const auto& row) { return row.first == strEntry && row.second == name; });
    if (!bLogged) remaining.push_back(name);
  }
  return remaining;
}

int DataLogParamIndex(const CString& strParam, const std::vector<CString>& names) {
  const auto it = std::find(names.begin(), names.end(), strParam);
  // The first name gives 0 too, so 0 does not tell whether the name was found.
  return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

}  // namespace pagerules
