/*
 * Opens the property sheets of diagram blocks and brings their results back. A modal run copies
 * the block into a sheet, waits for OK and copies the sheet into the block; a modeless sheet is
 * filled and returned, and its changes come later as records through ApplyBlockParams. Ladder
 * elements branch off to their own sheet and record on both ways.
 */
#include "pages/BlockSheetFactory.h"

#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/CommentSheet.h"
#include "pages/LadderSheet.h"
#include "pages/PageExchange.h"

BOOL CPagesSheetFactory::HasBlockSheet(CBlockObj* pBlock) {
  if (!pBlock) return FALSE;
  // Blocks without a sheet: the cursor keys and 811 (plain blocks), the
  // connector pairs and the power bus.
  if (pBlock->GetRuntimeClass() == RUNTIME_CLASS(CBlockObj)) return FALSE;
  const int t = pBlock->m_nType;
  return !(t == 900 || t == 901 || t == 951);
}

namespace {

// The ladder contacts and coils have a sheet of their own.
BOOL IsLadderElement(const CBlockObj* pBlock) { return pBlock->m_nType >= 700 && pBlock->m_nType <= 705; }

}  // namespace

BOOL CPagesSheetFactory::RunBlockSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption) {
  if (IsLadderElement(pBlock)) return RunLadderSheet(pView, pBlock, strCaption);
  CAllPropertySheet sheet(pBlock->m_nType, strCaption, pView, 0);
  CopyBlockToSheet(pView, pBlock, sheet);
  // Anything but OK returns before the block is written, so cancelling leaves its parameters as
  // they were.
  if (sheet.DoModal() != IDOK) return FALSE;
  CopySheetToBlock(sheet, pBlock);
  // A block that scales an analog input gives the inputs that feed it its range.
  if (pView) pView->UpdateSourceAnalogRanges(pBlock);
  // Both range updates follow CopySheetToBlock, so that the view works from the values just
  // stored.
  if (sheet.m_pSimulationPage && pView && dynamic_cast<CBlockAnalogIn*>(pBlock)) pView->UpdateAnalogInputRange(pBlock);
  return TRUE;
}

CModelessBlockSheet* CPagesSheetFactory::NewModelessBlockSheet(CFenraView* pView, CBlockObj* pBlock,
                                                               const CString& strCaption) {
  if (IsLadderElement(pBlock)) return NewLadderSheet(pView, pBlock, strCaption);
  // Made with new because it outlives this call; the caller receives the pointer. The block's
  // number goes with it to tie the sheet to its block.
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
  // pResult is written on OK only, so the caller must not read it after FALSE.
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
  // lRecord must hold a CPageRecord pointer. For a ladder element, a record of another class is
  // dropped and the block stays unchanged.
  if (pagerules::IsLadderElementNumber(pBlock->m_nId)) {
    if (const auto* pLadder = dynamic_cast<const CLadderRecord*>(reinterpret_cast<const CPageRecord*>(lRecord)))
      ApplyLadderRecord(pView, pBlock, *pLadder);
    return;
  }
  ApplyPageRecord(pView, pBlock, lRecord);
}

void InstallBlockSheets() {
  // Static, because the view is given the address and the object must outlive this function.
  static CPagesSheetFactory factory;
  CFenraView::SetBlockSheetFactory(&factory);
}
