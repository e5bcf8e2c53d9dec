/*
 * Moves settings between a block and its property sheet in two ways. The two copy functions
 * transfer them directly, while SendPageRecord packs them into a record and sends it to the view,
 * where ApplyPageRecord can write it into a block. Family page and simulation page are both
 * optional, and each is skipped when the sheet lacks it.
 */
#include "pages/PageExchange.h"

#include <utility>

#include "blocks/BlockFields.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/core/IoRules.h"

using namespace blockfields;

void CopyBlockToSheet(CFenraView* pView, CBlockObj* pBlock, CAllPropertySheet& sheet) {
  CBlockObj& b = *pBlock;
  CFenraDoc* pDoc = pView ? pView->GetDocument() : nullptr;
  sheet.m_pageComment.m_strComment = b.m_strComment;
  if (CBlockPage* pPage = sheet.m_pFamilyPage) {
    pPage->m_strName = b.m_strName;
    pPage->m_nBlockId = b.m_nId;
    // Referencing is offered only if the document has at least one block this one can refer to.
    pPage->m_bCanReference = pDoc && pDoc->CountReferenceBlocks(b.m_nId) > 0;
    pPage->CopyFromBlock(b);
  }
  if (CSimulation* pSim = sheet.m_pSimulationPage) {
    pSim->m_nBlockId = b.m_nId;
    pSim->m_bAutoRange = Param13(b);
    pSim->m_nCurrent = Param14(b);
    pSim->m_nMinimum = MinValue(b);
    pSim->m_nMaximum = MaxValue(b);
    pSim->m_nKind = Param10(b);
    // The running input's sheet shows its range the right way round.
    if (!pSim->IsAnalog() && pView && pView->IsSimulating() && pSim->m_nMinimum > pSim->m_nMaximum)
      std::swap(pSim->m_nMinimum, pSim->m_nMaximum);
    // An analog input's hint names the range of the blocks it feeds.
    if (pSim->IsAnalog() && pView) pView->GetAnalogRange(pBlock, &pSim->m_nHintLow, &pSim->m_nHintHigh);
  }
}

void CopySheetToBlock(CAllPropertySheet& sheet, CBlockObj* pBlock) {
  CBlockObj& b = *pBlock;
  b.m_strComment = sheet.m_pageComment.m_strComment;
  if (CBlockPage* pPage = sheet.m_pFamilyPage) {
    b.m_strName = pPage->m_strName;
    pPage->CopyToBlock(b);
  }
  if (const CSimulation* pSim = sheet.m_pSimulationPage) {
    Param13(b) = pSim->m_bAutoRange;
    Param14(b) = pSim->m_nCurrent;
    MinValue(b) = pSim->m_nMinimum;
    MaxValue(b) = pSim->m_nMaximum;
    // A digital input's values are adjusted in place, so they must already be in the block. An
    // analog input's Param10 is left alone.
    if (!pSim->IsAnalog()) {
      Param10(b) = pSim->m_nKind;
      pagerules::NormaliseDigitalSimValues(Param13(b), Param10(b), &Param14(b), &MinValue(b), &MaxValue(b));
    }
  }
}

void SendPageRecord(CAllPropertySheet& sheet) {
  CFenraView* pView = sheet.m_pView;
  // Without a family page a plain record still carries the comment and the simulation values.
  std::unique_ptr<CPageRecord> r = sheet.m_pFamilyPage ? sheet.m_pFamilyPage->NewRecord() : std::make_unique<CPageRecord>();
  // The block is named only during simulation; otherwise the id is -1, which PageRecordBlockId
  // hands to the receiver.
  r->nBlockId = pView && pView->IsSimulating() ? sheet.m_nBlockId : -1;
  r->strComment = sheet.m_pageComment.m_strComment;
  if (sheet.m_pFamilyPage) r->strName = sheet.m_pFamilyPage->m_strName;
  if (const CSimulation* pSim = sheet.m_pSimulationPage) {
    r->bHasSimulation = TRUE;
    r->nAutoRange = pSim->m_bAutoRange;
    r->nSimValue = pSim->m_nCurrent;
    r->nMinValue = pSim->m_nMinimum;
    r->nMaxValue = pSim->m_nMaximum;
    r->nSimKind = pSim->m_nKind;
  }
  // SendMessage returns only after the handler has finished, so the record outlives its use. A
  // posted message would arrive after r had freed it, and a handler must not keep the pointer.
  pView->SendMessage(WM_APPLY_BLOCK_PARAMS, static_cast<WPARAM>(sheet.m_nBlockType), reinterpret_cast<LPARAM>(r.get()));
}

// The parameter must be the CPageRecord pointer that SendPageRecord passes; the cast checks
// nothing.
int PageRecordBlockId(LPARAM lRecord) { return reinterpret_cast<const CPageRecord*>(lRecord)->nBlockId; }

void ApplyPageRecord(CFenraView* pView, CBlockObj* pBlock, LPARAM lRecord) {
  reinterpret_cast<const CPageRecord*>(lRecord)->Apply(pView, *pBlock);
}
