// What the block sheet copies between a message text block (810) and its
// page, what OK writes back, and the Apply record of simulation.
#pragma once

#include "platform/core/Core.h"

class CAllPropertySheet;
class CBlockObj;
class CFenraView;
class CPropertyPage;
struct MessageParamRecord;

// The page of the document's series: the older page below series 'Q'.
CPropertyPage* NewMessageTextPage(CFenraView* pView);
// The block's fields into the page; FALSE when the page is no message text page.
BOOL CopyMessageBlockToPage(CFenraView* pView, CBlockObj* pBlock, CPropertyPage* pPage);
// OK of the modal sheet: the page's fields into the block (the page's own OK
// has written the elements); the view's used-priority table follows.
BOOL CopyMessagePageToBlock(CFenraView* pView, CPropertyPage* pPage, CBlockObj* pBlock);
// Apply in simulation: the record from the page.
BOOL FillMessageRecord(CPropertyPage* pPage, MessageParamRecord& r);
// The view's side of Apply.
void ApplyMessageRecord(CFenraView* pView, CBlockObj* pBlock, const MessageParamRecord& r);
// The tall-sheet layout: a sheet taller than the screen height nScreen is cut
// off at the top of its OK button and its OK, Cancel and Apply buttons stand
// in a new column at its right.
void StackSheetButtons(CAllPropertySheet& sheet, int nScreenHeight);
