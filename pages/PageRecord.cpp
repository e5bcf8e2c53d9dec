/*
 * Puts a sent record into its block; a derived record supplies the family test and the family
 * fields.
 */
#include "pages/PageRecord.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockIO.h"
#include "editor/FenraView.h"

void CPageRecord::Apply(CFenraView* pView, CBlockObj& b) const {
  b.m_strComment = strComment;
  if (FitsBlock(b)) {
    b.m_strName = strName;
    ApplyFields(pView, b);
  }
  if (!bHasSimulation) return;
  using namespace blockfields;
  Param13(b) = nAutoRange;
  Param14(b) = nSimValue;
  MinValue(b) = nMinValue;
  MaxValue(b) = nMaxValue;
  // An analog input keeps its own Param10.
  if (!dynamic_cast<CBlockAnalogIn*>(&b)) Param10(b) = nSimKind;
  if (pView) pView->UpdateInputControl(&b);
}

// The base matches no block, so the name stays untouched.
BOOL CPageRecord::FitsBlock(const CBlockObj&) const { return FALSE; }
void CPageRecord::ApplyFields(CFenraView*, CBlockObj&) const {}
