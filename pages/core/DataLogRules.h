// The rules of the data log page (911): the candidate entries and the
// operand each stands for, when Add may take an entry, the parameters a
// logged block still offers, and the 32-item limit.
#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace pagerules {

constexpr int kMaxDataLogItems = 32;

// The I/O candidates in list order: 64 analog inputs "AI%d%02d" + title,
// 512 analog flags "AM%d" + title, 32 analog outputs "AQ%d%02d" + title, 32
// groups of eight inputs "I%d%02d-I%d%02d", 64 of eight flags "M%d-M%d",
// 16 of eight outputs "Q%d%02d-Q%d%02d". The function blocks follow them.
std::vector<CString> DataLogIoCandidates(const CString& strAiTitle, const CString& strAmTitle,
                                          const CString& strAqTitle);

// A function block's entry ("B" and a number).
inline BOOL IsDataLogBlockEntry(const CString& strText) { return !strText.IsEmpty() && strText[0] == u'B'; }
// The number after an entry's letters ("AI102..." gives 102, "M8-M15" 8).
int DataLogEntryNumber(const CString& strText);
// The operand an entry is logged as: AI 4000 + 8 x module + number, AM 4288
// + n, AQ 4230 + 4 x module + number, the first input 100 + 32 x module +
// first, the first flag 1316 + first, the first output 600 + 16 x module +
// first; a block 9000 + n.
int DataLogOperand(const CString& strText);

// Whether Add may take the entry now: never a block (its parameter is
// chosen next), and no entry already among the rows.
BOOL CanAddDataLogEntry(const CString& strEntry, const std::vector<CString>& rowEntries);
// A block type's parameter names less those already logged for this entry
// (rows given as entry and parameter).
std::vector<CString> RemainingDataLogParams(const CString& strEntry, const std::vector<CString>& names,
                                            const std::vector<std::pair<CString, CString>>& rows);
// The position of a parameter name among a type's names; 0 when absent.
int DataLogParamIndex(const CString& strParam, const std::vector<CString>& names);

}  // namespace pagerules
