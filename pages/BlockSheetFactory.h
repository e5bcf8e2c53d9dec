// The parameter pages' side of the diagram view's block properties command:
// the sheets it opens and the writing of their Apply records.
#pragma once

#include "editor/BlockSheets.h"

class CPagesSheetFactory : public CBlockSheetFactory {
 public:
  BOOL HasBlockSheet(CBlockObj* pBlock) override;
  BOOL RunBlockSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption) override;
  CModelessBlockSheet* NewModelessBlockSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption) override;
  BOOL RunCommentSheet(CFenraView* pView, const CBlockComment* pComment, CommentSheetResult* pResult) override;
  int RecordBlockId(int nType, LPARAM lRecord) override;
  void ApplyBlockParams(CFenraView* pView, CBlockObj* pBlock, int nType, LPARAM lRecord) override;
};

// Installs the pages' factory into the diagram view (once, at start).
void InstallBlockSheets();
