// Window-free rules of two view dialogs: the block list of Go To Block and
// the page counts of Page Layout.
#pragma once

#include <vector>

#include "blocks/Records.h"
#include "document/FenraDoc.h"

// ---- Go To Block ---------------------------------------------------------------

struct GoToBlockEntry {
  CString strText;  // what the list shows ("B1 [AND]", "I005 [Input]")
  CString strKey;   // the order of the list
  int nBlock = 0;   // the block's number
};

// The blocks of the document below type 900, named after their numbers (a
// ladder element after its operand) and their type names, in key order
// (equal keys in list order).
std::vector<GoToBlockEntry> BuildGoToBlockList(const CFenraDoc& doc);

// ---- Page Layout ---------------------------------------------------------------

constexpr int MAX_PAGES = MAX_SHEET_PAGES;

// A typed page count held within 1..100 (text that is no number reads as 0).
int ClampPageCount(int nPages);
// Both counts together make at most 100 pages (compared unsigned).
BOOL IsPageProductValid(int nAcross, int nDown);

enum PageLayoutFit {
  PAGE_LAYOUT_FITS = 0,
  PAGE_LAYOUT_CUTS_BLOCK,      // a block or a wire point beyond the new width
  PAGE_LAYOUT_CUTS_WIRE_DOWN,  // a wire point beyond the new height
};
// Whether the document's blocks and wires fit on a sheet of the counts; a
// sheet that is not smaller than the diagram area either way always fits.
PageLayoutFit CheckPageLayout(const CFenraDoc& doc, int nAcross, int nDown);
// The message of a refusal.
CString PageLayoutRefusalText(PageLayoutFit fit);
// Stores the counts and sizes the diagram area to them. Every
// change of the sheet goes through here, so the two never drift apart.
void ApplyPageLayout(CFenraDoc& doc, int nAcross, int nDown);
// The pages across and down of a sheet that holds the points nRight and
// nBottom (diagram units) inside, never fewer than the sheet has; FALSE when that takes
// more than MAX_PAGES either way (a file of such a sheet would not open).
BOOL PagesToHold(const CFenraDoc& doc, long long nRight, long long nBottom, int* pAcross, int* pDown);
