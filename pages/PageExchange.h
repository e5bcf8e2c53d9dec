// What the properties command copies between a block and its sheet's pages,
// what OK writes back, and the live records of Apply: the sheet side fills a
// record from the pages, the view side writes it into the block.
#pragma once

#include "platform/ui/Afx.h"

class CAllPropertySheet;
class CBlockObj;
class CFenraView;

// The block's fields into the pages (modal and modeless alike).
void CopyBlockToSheet(CFenraView* pView, CBlockObj* pBlock, CAllPropertySheet& sheet);
// OK of the modal sheet: the pages' values into the block.
void CopySheetToBlock(CAllPropertySheet& sheet, CBlockObj* pBlock);
// Apply of the modeless sheet: fills the type's record from the pages and
// sends it to the view.
void SendPageRecord(CAllPropertySheet& sheet);
// The view's side: the record of type nType into the block.
void ApplyPageRecord(CFenraView* pView, CBlockObj* pBlock, int nType, LPARAM lRecord);
int PageRecordBlockId(int nType, LPARAM lRecord);
