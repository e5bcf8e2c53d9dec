#include "pages/BlockSheetFactory.h"

#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/CommentSheet.h"
#include "pages/PageExchange.h"

BOOL CPagesSheetFactory::HasBlockSheet(CBlockObj* pBlock) {
  if (!pBlock) return FALSE;
  // Blocks without a sheet: the cursor keys and 811 (plain blocks), the
  // connector pairs and the power bus; the ladder contacts and coils have
  // a sheet of their own.
  if (pBlock->GetRuntimeClass() == RUNTIME_CLASS(CBlockObj)) return FALSE;
  const int t = pBlock->m_nType;
  return !(t == 900 || t == 901 || t == 951 || (t >= 700 && t <= 705));
}

BOOL CPagesSheetFactory::RunBlockSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption) {
  CAllPropertySheet sheet(pBlock->m_nType, strCaption, pView, 0);
  CopyBlockToSheet(pView, pBlock, sheet);
  if (sheet.DoModal() != IDOK) return FALSE;
  CopySheetToBlock(sheet, pBlock);
  // A block that scales an analog input gives the inputs that feed it its range.
  if (pView) pView->UpdateSourceAnalogRanges(pBlock);
  if (sheet.m_pSimulationPage && pView && dynamic_cast<CBlockAnalogIn*>(pBlock)) pView->UpdateAnalogInputRange(pBlock);
  return TRUE;
}

CModelessBlockSheet* CPagesSheetFactory::NewModelessBlockSheet(CFenraView* pView, CBlockObj* pBlock,
                                                               const CString& strCaption) {
  auto* pSheet = new CAllPropertySheet(pBlock->m_nType, strCaption, pView, 0);
  pSheet->m_nBlockId = pBlock->m_nId;
  CopyBlockToSheet(pView, pBlock, *pSheet);
  return pSheet;
}

BOOL CPagesSheetFactory::RunCommentSheet(CFenraView* pView, const CBlockComment* pComment, CommentSheetResult* pResult) {
  CInsCommentsPropSh sheet(u"Property", nullptr, 0);
  sheet.m_page.m_strText = pComment->m_strText;
  sheet.m_page.m_crText = pComment->m_clrText;
  sheet.m_page.m_lf = pComment->m_lf;
  (void)pView;
  if (sheet.DoModal() != IDOK) return FALSE;
  pResult->strText = sheet.m_page.m_strText;
  pResult->crText = sheet.m_page.m_crText;
  pResult->lf = sheet.m_page.m_lf;
  pResult->nWidth = sheet.m_page.m_nWidth;
  pResult->nHeight = sheet.m_page.m_nHeight;
  pResult->nLines = sheet.m_page.m_nLines;
  return TRUE;
}

int CPagesSheetFactory::RecordBlockId(int, LPARAM lRecord) { return PageRecordBlockId(lRecord); }

void CPagesSheetFactory::ApplyBlockParams(CFenraView* pView, CBlockObj* pBlock, int, LPARAM lRecord) {
  ApplyPageRecord(pView, pBlock, lRecord);
}

void InstallBlockSheets() {
  static CPagesSheetFactory factory;
  CFenraView::SetBlockSheetFactory(&factory);
}
