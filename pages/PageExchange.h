// What every block sheet exchanges with its block, whatever the family: the
// name, the comment, the reference permission and the input simulation
// values. The family page's own fields go through its hooks (CBlockPage).
#pragma once

#include "platform/ui/Afx.h"

class CAllPropertySheet;
class CBlockObj;
class CFenraView;

// The block's fields into the pages (modal and modeless alike).
void CopyBlockToSheet(CFenraView* pView, CBlockObj* pBlock, CAllPropertySheet& sheet);
// OK of the modal sheet: the pages' values into the block.
void CopySheetToBlock(CAllPropertySheet& sheet, CBlockObj* pBlock);
// Apply of the modeless sheet: the family page's record, completed with the
// frame's fields, sent to the view.
void SendPageRecord(CAllPropertySheet& sheet);
// The view's side: the record into the block, and the number it carries.
void ApplyPageRecord(CFenraView* pView, CBlockObj* pBlock, LPARAM lRecord);
int PageRecordBlockId(LPARAM lRecord);
