#include "pages/PageExchange.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLogic.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockWord.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/BasicFunPage.h"
#include "pages/BooleanPage.h"
#include "pages/MessageTextExchange.h"
#include "pages/ParamRecords.h"
#include "pages/TimerPage.h"

using namespace blockfields;

namespace {

// The input simulation values of a digital or analog input or function key.
void CopySimulationIn(CBlockObj& b, CSimulation& page) {
  page.m_nBlockId = b.m_nId;
  page.m_bAutoRange = Param13(b);
  page.m_nCurrent = Param14(b);
  page.m_nMinimum = MinValue(b);
  page.m_nMaximum = MaxValue(b);
  page.m_nKind = Param10(b);
}

void CopySimulationOut(const CSimulation& page, CBlockObj& b) {
  Param13(b) = page.m_bAutoRange;
  Param14(b) = page.m_nCurrent;
  MinValue(b) = page.m_nMinimum;
  MaxValue(b) = page.m_nMaximum;
  if (!page.IsAnalog()) Param10(b) = page.m_nKind;
}

}  // namespace

void CopyBlockToSheet(CFenraView* pView, CBlockObj* pBlock, CAllPropertySheet& sheet) {
  CBlockObj& b = *pBlock;
  CFenraDoc* pDoc = pView ? pView->GetDocument() : nullptr;
  sheet.m_pageComment.m_strComment = b.m_strComment;
  if (auto* pPage = dynamic_cast<CBlockPage*>(sheet.m_pFamilyPage)) {
    pPage->m_strName = b.m_strName;
    pPage->m_nBlockId = b.m_nId;
    pPage->m_bCanReference = pDoc && pDoc->CountReferenceBlocks(b.m_nId) > 0;
  }
  if (auto* pTimer = dynamic_cast<CSpecialFunPar*>(sheet.m_pFamilyPage)) {
    pTimer->m_bRetentivity = Param2(b);
    pTimer->m_bProtection = Param3(b);
    pTimer->m_nMinor[0] = Param4(b);
    pTimer->m_nMajor[0] = Param5(b);
    pTimer->m_nTimeBase[0] = Param6(b);
    pTimer->m_nRefUnit[0] = Param7(b);
    pTimer->m_pRefBlock[0] = b.m_pRefBlock[0];
    pTimer->m_bUseRef[0] = b.m_pRefBlock[0] != nullptr;
  } else if (auto* pBool = dynamic_cast<CBoolean*>(sheet.m_pFamilyPage)) {
    pBool->m_wTruthTable = Param23(b);
    pBool->m_bProtection = Param3(b);
  }
  CopyMessageBlockToPage(pView, pBlock, sheet.m_pFamilyPage);
  if (sheet.m_pSimulationPage) CopySimulationIn(b, *sheet.m_pSimulationPage);
}

void CopySheetToBlock(CAllPropertySheet& sheet, CBlockObj* pBlock) {
  CBlockObj& b = *pBlock;
  b.m_strComment = sheet.m_pageComment.m_strComment;
  if (auto* pPage = dynamic_cast<CBlockPage*>(sheet.m_pFamilyPage)) b.m_strName = pPage->m_strName;
  if (auto* pTimer = dynamic_cast<CSpecialFunPar*>(sheet.m_pFamilyPage)) {
    Param2(b) = pTimer->m_bRetentivity;
    Param3(b) = pTimer->m_bProtection;
    Param4(b) = pTimer->m_nMinor[0];
    Param5(b) = pTimer->m_nMajor[0];
    Param6(b) = pTimer->m_nTimeBase[0];
    Param7(b) = pTimer->m_nRefUnit[0];
    Param8(b) = pTimer->m_bUseRef[0];
    b.m_pRefBlock[0] = pTimer->m_pRefBlock[0];
  } else if (auto* pBool = dynamic_cast<CBoolean*>(sheet.m_pFamilyPage)) {
    Param23(b) = pBool->m_wTruthTable;
    Param3(b) = pBool->m_bProtection;
  }
  CopyMessagePageToBlock(sheet.m_pView, sheet.m_pFamilyPage, pBlock);
  if (sheet.m_pSimulationPage) CopySimulationOut(*sheet.m_pSimulationPage, b);
}

void SendPageRecord(CAllPropertySheet& sheet) {
  CFenraView* pView = sheet.m_pView;
  const int nBlockId = pView && pView->IsSimulating() ? sheet.m_nBlockId : -1;
  const WPARAM nType = static_cast<WPARAM>(sheet.m_nBlockType);
  switch (RecordKindOf(sheet.m_nBlockType)) {
    case ParamRecordKind::Block: {
      BlockParamRecord r;
      r.strComment = sheet.m_pageComment.m_strComment;
      r.nBlockId = nBlockId;
      if (auto* pTimer = dynamic_cast<CSpecialFunPar*>(sheet.m_pFamilyPage)) {
        r.strName = pTimer->m_strName;
        r.nProtection = pTimer->m_bProtection;
        r.nRetentivity = pTimer->m_bRetentivity;
        if (pTimer->m_pRefBlock[0]) {
          r.nMinor1 = r.nMajor1 = 0;
          r.nBase1 = 2;
        } else {
          r.nMinor1 = pTimer->m_nMinor[0];
          r.nMajor1 = pTimer->m_nMajor[0];
          r.nBase1 = pTimer->m_nTimeBase[0];
        }
        r.nRefFlag1 = pTimer->m_bUseRef[0];
        pTimer->m_nRefUnit[0] = pTimer->GetRefUnitSelection();
        r.nRefUnit1 = pTimer->m_nRefUnit[0];
        r.pRef1 = pTimer->m_pRefBlock[0];
      } else if (auto* pPage = dynamic_cast<CBlockPage*>(sheet.m_pFamilyPage)) {
        r.strName = pPage->m_strName;
      }
      pView->SendMessage(WM_APPLY_BLOCK_PARAMS, nType, reinterpret_cast<LPARAM>(&r));
      return;
    }
    case ParamRecordKind::Message: {
      MessageParamRecord r;
      r.nBlockId = nBlockId;
      r.strComment = sheet.m_pageComment.m_strComment;
      FillMessageRecord(sheet.m_pFamilyPage, r);
      pView->SendMessage(WM_APPLY_BLOCK_PARAMS, nType, reinterpret_cast<LPARAM>(&r));
      return;
    }
    case ParamRecordKind::Misc: {
      MiscParamRecord r;
      r.nBlockId = nBlockId;
      r.strComment = sheet.m_pageComment.m_strComment;
      if (auto* pBool = dynamic_cast<CBoolean*>(sheet.m_pFamilyPage)) {
        r.strName = pBool->m_strName;
        r.nInts[6] = pBool->m_bProtection;
        r.nInt8 = pBool->m_wTruthTable;
      } else if (auto* pPage = dynamic_cast<CBlockPage*>(sheet.m_pFamilyPage)) {
        r.strName = pPage->m_strName;
      }
      pView->SendMessage(WM_APPLY_BLOCK_PARAMS, nType, reinterpret_cast<LPARAM>(&r));
      return;
    }
    default: {
      // The basic function blocks, the I/O blocks and the families whose
      // pages are not built yet: number, comment, name, simulation values.
      IoParamRecord r;
      r.nBlockId = nBlockId;
      r.strComment = sheet.m_pageComment.m_strComment;
      if (auto* pPage = dynamic_cast<CBlockPage*>(sheet.m_pFamilyPage)) r.strName = pPage->m_strName;
      if (CSimulation* pSim = sheet.m_pSimulationPage) {
        r.bHasSimulation = TRUE;
        r.nAutoRange = pSim->m_bAutoRange;
        r.nSimValue = pSim->m_nCurrent;
        r.nMinValue = pSim->m_nMinimum;
        r.nMaxValue = pSim->m_nMaximum;
        r.nSimKind = pSim->m_nKind;
      }
      pView->SendMessage(WM_APPLY_BLOCK_PARAMS, nType, reinterpret_cast<LPARAM>(&r));
      return;
    }
  }
}

int PageRecordBlockId(int nType, LPARAM lRecord) {
  switch (RecordKindOf(nType)) {
    case ParamRecordKind::Block: return reinterpret_cast<const BlockParamRecord*>(lRecord)->nBlockId;
    case ParamRecordKind::Misc: return reinterpret_cast<const MiscParamRecord*>(lRecord)->nBlockId;
    case ParamRecordKind::Message: return reinterpret_cast<const MessageParamRecord*>(lRecord)->nBlockId;
    default: return reinterpret_cast<const IoParamRecord*>(lRecord)->nBlockId;
  }
}

void ApplyPageRecord(CFenraView* pView, CBlockObj* pBlock, int nType, LPARAM lRecord) {
  CBlockObj& b = *pBlock;
  switch (RecordKindOf(nType)) {
    case ParamRecordKind::Block: {
      const auto& r = *reinterpret_cast<const BlockParamRecord*>(lRecord);
      b.m_strComment = r.strComment;
      if (dynamic_cast<CBlockDPR*>(pBlock) || dynamic_cast<CBlockDDR*>(pBlock) || dynamic_cast<CBlockPLR*>(pBlock) ||
          dynamic_cast<CBlockCPG*>(pBlock)) {
        Param8(b) = r.nRefFlag1;
        Param3(b) = r.nProtection;
        Param2(b) = r.nRetentivity;
        Param4(b) = r.nMinor1;
        Param5(b) = r.nMajor1;
        Param6(b) = r.nBase1;
        Param7(b) = r.nRefUnit1;
        b.m_pRefBlock[0] = r.pRef1;
        b.m_strName = r.strName;
      }
      return;
    }
    case ParamRecordKind::Message:
      ApplyMessageRecord(pView, pBlock, *reinterpret_cast<const MessageParamRecord*>(lRecord));
      return;
    case ParamRecordKind::Misc: {
      const auto& r = *reinterpret_cast<const MiscParamRecord*>(lRecord);
      b.m_strComment = r.strComment;
      if (dynamic_cast<CBlockBoolean*>(pBlock)) {
        b.m_strName = r.strName;
        Param23(b) = r.nInt8;
        Param3(b) = r.nInts[6];
      }
      return;
    }
    default: {
      const auto& r = *reinterpret_cast<const IoParamRecord*>(lRecord);
      b.m_strComment = r.strComment;
      if (dynamic_cast<CBlockLogic*>(pBlock)) b.m_strName = r.strName;
      if (r.bHasSimulation) {
        Param13(b) = r.nAutoRange;
        Param14(b) = r.nSimValue;
        MinValue(b) = r.nMinValue;
        MaxValue(b) = r.nMaxValue;
        if (!dynamic_cast<CBlockAnalogIn*>(pBlock)) Param10(b) = r.nSimKind;
        if (pView) pView->UpdateInputControl(pBlock);
      }
      return;
    }
  }
}
