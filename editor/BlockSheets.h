// What the diagram view needs from the block parameter pages, which sit above
// it in the build: the sheets of the block properties command and the
// writing of an Apply record into a block. The pages implement the factory
// and install it at start (CFenraView::SetBlockSheetFactory); without one the
// properties command opens nothing.
#pragma once

#include "blocks/BlockComment.h"
#include "platform/ui/Afx.h"

class CBlockObj;
class CBlockComment;
class CFenraView;

// Command id of "Block Properties..." (Edit menu) and "Properties..." (the
// view's menu).
constexpr UINT ID_BLOCK_PROPERTIES = 32829;

// An open modeless block sheet, as the view sees it.
class CModelessBlockSheet {
 public:
  virtual ~CModelessBlockSheet() = default;
  // The number of the block the sheet edits.
  virtual int GetSheetBlockId() const = 0;
  virtual void SetSheetBlockId(int nId) = 0;
  // The sheet's window.
  virtual CWnd* GetSheetWnd() = 0;
  // Shows the block's live value in the family page's value box when the
  // family page is the active page; FALSE when the comment page is active.
  virtual BOOL ShowCurrentValue(CBlockObj* pBlock) = 0;
};

// What OK of the diagram comment sheet hands back.
struct CommentSheetResult {
  CString strText;
  COLORREF crText = 0;
  LOGFONTW lf = {};
  int nWidth = 0;
  int nHeight = 0;
  int nLines = 0;
};

class CBlockSheetFactory {
 public:
  virtual ~CBlockSheetFactory() = default;
  // TRUE when the block's class has a sheet (the properties command opens
  // none for the others).
  virtual BOOL HasBlockSheet(CBlockObj* pBlock) = 0;
  // Edit mode: copies the block into the sheet's pages, runs the sheet
  // modally and, on OK, copies the pages back into the block. TRUE on OK.
  virtual BOOL RunBlockSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption) = 0;
  // Simulation: a new modeless sheet of the block, its pages filled and keyed
  // by the block's number, without a window yet; NULL when there is none.
  virtual CModelessBlockSheet* NewModelessBlockSheet(CFenraView* pView, CBlockObj* pBlock,
                                                     const CString& strCaption) = 0;
  // The diagram comment sheet: TRUE on OK, with the result filled.
  virtual BOOL RunCommentSheet(CFenraView* pView, const CBlockComment* pComment, CommentSheetResult* pResult) = 0;
  // The block number a record of type nType carries.
  virtual int RecordBlockId(int nType, LPARAM lRecord) = 0;
  // WM_APPLY_BLOCK_PARAMS: writes the record of type nType into the block.
  virtual void ApplyBlockParams(CFenraView* pView, CBlockObj* pBlock, int nType, LPARAM lRecord) = 0;
};
