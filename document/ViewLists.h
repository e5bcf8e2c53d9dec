// Window-free rules of two view dialogs, the block list of Go To Block and
// the page counts of Page Layout, and of the sheet's size.
#pragma once

#include <vector>

#include "blocks/Records.h"
#include "document/FenraDoc.h"

class CBlockComment;
class CConnectLineObj;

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
  PAGE_LAYOUT_CUTS_BLOCK,      // a block, a comment or a wire point beyond the new width
  PAGE_LAYOUT_CUTS_WIRE_DOWN,  // a wire point beyond the new height
};
// Whether the document's blocks, wires and comments fit on a sheet of the counts; a
// sheet that is not smaller than the diagram area either way always fits.
PageLayoutFit CheckPageLayout(const CFenraDoc& doc, int nAcross, int nDown);
// The counts the dialog offers: the document's, or, where the sheet reaches
// past them (a sheet made on a larger screen), the whole pages of this screen
// that hold it, rounded up. OK with these counts leaves the sheet as it is.
void PageLayoutPreset(const CFenraDoc& doc, int* pAcross, int* pDown);
// The message of a refusal.
CString PageLayoutRefusalText(PageLayoutFit fit);
// Stores the counts and sizes the diagram area to them. Every
// change of the sheet goes through here, so the two never drift apart.
void ApplyPageLayout(CFenraDoc& doc, int nAcross, int nDown);
// ---- The sheet's size -----------------------------------------------------------

// The extent of diagram objects: the smallest left and top, the largest right
// and bottom (a block or comment by its box, a wire by its route's points).
struct DiagramExtent {
  long long left = 0, top = 0, right = 0, bottom = 0;
  BOOL bEmpty = TRUE;
  void Add(long long x, long long y, long long cx, long long cy);
  void Add(const CBlockObj* pBlock);
  void Add(const CConnectLineObj* pLine);
  void Add(const CBlockComment* pComment);
};

enum class SheetGrowth {
  Unchanged,  // the points lay on the sheet already
  Grown,
  TooLarge,  // more than MAX_PAGES either way: the sheet is as it was
};
// The one rule of every growth of the sheet (a paste, a comment, a layout of
// blocks): the sheet grows when the points
// nRight and nBottom (diagram units) do not lie inside it (its right and
// bottom edges are off it), to whole pages of this screen that hold them and
// never to fewer pages than the sheet has, nor to a smaller width or height
// either way (a sheet made on another screen need not be whole pages of this
// one), and never to more than MAX_PAGES pages in all, the most Page Layout
// takes. With bHoldToLargest a sheet past that grows as far as it goes
// (across first) instead of staying as it was.
SheetGrowth GrowSheetToHold(CFenraDoc& doc, long long nRight, long long nBottom, BOOL bHoldToLargest = FALSE);
// The sheet of a program read from a file: it starts at (0, 0), when stored
// larger than Page Layout takes in the document's pages keeps the pages its
// counts share it into (a sheet of many pages of a larger screen: the
// document's page becomes that screen's), else starts again from one page, and is one page
// at least when it lies within one (a sheet larger than a page either way,
// made on another screen, is kept as its page counts print it); then it grows
// by the rule above to hold every block, comment and route point. What no sheet holds, left of or above it or beyond MAX_PAGES
// pages in all, is named in the reason returned (empty when all is held);
// the file is then refused.
CString HoldDiagramOnSheet(CFenraDoc& doc);
// Back to the sheet of a new program: one page of this screen.
void ResetSheet(CFenraDoc& doc);
