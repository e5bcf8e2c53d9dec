/*
 * Gives the basic logic blocks a page whose record adds no fields and fits any block derived from
 * CBlockLogic.
 */
#include "pages/BasicFunPage.h"

#include "blocks/BlockLogic.h"

IMPLEMENT_DYNAMIC(CBasicFunPar, CBlockPage)

BOOL CBasicFunPar::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  return TRUE;
}

std::unique_ptr<CPageRecord> CBasicFunPar::NewRecord() { return std::make_unique<CBasicRecord>(); }

BOOL CBasicRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockLogic*>(&b) != nullptr; }
