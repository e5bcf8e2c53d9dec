// The private clipboard format of the diagram view: the selected blocks,
// wires and comments as three object lists of archive records, and the value
// elements of the message texts among the blocks, written and read here
// without a window. Clipboard data are foreign input: reading checks every
// record, refuses data that do not end where the last list ends, and never
// leaves an object behind when it fails.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "platform/core/Core.h"

// Name of the format the view copies under; the second name is registered
// too and never used.
inline constexpr const char16_t* CLIPBOARD_FORMAT_LOGIC = u"ZuzudovFABLogic";
inline constexpr const char16_t* CLIPBOARD_FORMAT_FAB = u"ZuzudovFAB";

// A copy keeps its records: data on the clipboard are this program's own copy
// only while the clipboard still holds the data this program put there and
// they are byte for byte the records of its last copy. Any other data (another
// running program's copy, also one that offers this program's formats, or an
// older copy put back by a clipboard history) come from an unknown source,
// which a paste takes as it takes a closed program copied from.
void NoteOwnClipboardCopy(const std::vector<BYTE>& records);
BOOL IsOwnClipboardCopy(const BYTE* pData, size_t nSize);

// The document of the last copy (NULL before the first one, and again once
// that document is gone): a paste reads its language, hardware and
// character sets, and the wire records find their blocks in it.
extern CFenraDoc* g_pClipboardSourceDoc;

// The clipboard records of the three lists (blocks, wires, comments), then
// the value elements of each message text among the blocks, in list order:
// they are the message's content and travel with it.
std::vector<BYTE> WriteClipboardRecords(const CObList& blocks, const CObList& lines, const CObList& comments);

// Reads clipboard records into the three (empty) lists; the wire records
// resolve their block numbers against pSource (may be NULL). Records that end
// after the comments hold no value elements. On failure the lists are empty
// again, nothing read is kept, and *pError (may be NULL) says why.
BOOL ReadClipboardRecords(CFenraDoc* pSource, const BYTE* pData, size_t nSize, CObList& blocks, CObList& lines,
                          CObList& comments, CString* pError);

// What a paste of damaged clipboard data tells the user, in the interface
// language, with the reason (a sentence or a clause; empty: none known).
CString ClipboardDamagedText(const CString& reason);

// Notes, as a copy of the blocks of source is made, the blocks of source that
// their message texts' value elements name and the copy leaves behind.
void NoteBlocksNamedFromCopy(const CFenraDoc& source, const CObList& blocks);

// The value elements of a message text pasted into target, once the pasted
// blocks are in it: an element naming a block pasted with it names it under
// its new number (renumbered: number in the clipboard -> number now; a copied
// block missing there was left out, and so is the element); one naming a
// block that the copy left behind names that block again when target is the
// program copied from, under its number of the moment, and is left out of
// any other program and when that block is gone (another block may have its
// number now); one naming no block (-1), or an input, output, flag or other
// operand by its number, which is the same in every program, stays as it is.
// Records of an unknown source (bOwnCopy FALSE) tell nothing of the blocks
// left behind: every element naming a function block not pasted along is
// left out. An element with a number below -1 is damaged and left out.
void SettlePastedWidgets(CFenraDoc& target, BOOL bIntoSource, BOOL bOwnCopy, CBlockMSGTEXT& text,
                         const std::unordered_map<int, int>& renumbered, const std::unordered_set<int>& copied);
