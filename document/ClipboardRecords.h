// The private clipboard format of the diagram view: the selected blocks,
// wires and comments as three object lists of archive records, written and
// read here without a window. Clipboard data are foreign input: reading
// checks every record, refuses data that do not end where the third list
// ends, and never leaves an object behind when it fails.
#pragma once

#include "document/FenraDoc.h"
#include "platform/core/Core.h"

// Name of the format the view copies under; the second name is registered
// too and never used.
inline constexpr const char16_t* CLIPBOARD_FORMAT_LOGIC = u"ZuzudovFABLogic";
inline constexpr const char16_t* CLIPBOARD_FORMAT_FAB = u"ZuzudovFAB";

// The document of the last copy (NULL before the first one, and again once
// that document is gone): a paste reads its language, hardware and
// character sets, and the wire records find their blocks in it.
extern CFenraDoc* g_pClipboardSourceDoc;

// The clipboard records of the three lists (blocks, wires, comments).
std::vector<BYTE> WriteClipboardRecords(const CObList& blocks, const CObList& lines, const CObList& comments);

// Reads clipboard records into the three (empty) lists; the wire records
// resolve their block numbers against pSource (may be NULL). On failure the
// lists are empty again, nothing read is kept, and *pError (may be NULL)
// says why.
BOOL ReadClipboardRecords(CFenraDoc* pSource, const BYTE* pData, size_t nSize, CObList& blocks, CObList& lines,
                          CObList& comments, CString* pError);
