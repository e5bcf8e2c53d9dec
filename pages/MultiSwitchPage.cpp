/*
 * Extends the stairway lighting page and its record by one more time, TL, and replaces the
 * standard warning values with none. The base class handles the other three times; the code here
 * supplies the control ids, the field positions and the texts, and adds TL to the record. TL has
 * index 1 throughout, so the constructor's rows, FieldOf and NewRecord must keep the same order.
 */
#include "pages/MultiSwitchPage.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "editor/FenraView.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CSpecialPar4, CSpecialPar3)

namespace {

constexpr WORD kReferenceKey = 1546;    // "Reference" in the Chinese map
constexpr WORD kStdWarningKey = 45301;  // "Use standard values for the pre-warning"

}  // namespace

// The rows stand in the order of the time indexes: T, TL, T!, T!L. Moving one would pair its
// controls with another time's fields.
CSpecialPar4::CSpecialPar4()
    : CSpecialPar3(IDD_MULTISWITCH_PAGE,
                   {{IDC_MFS_T_GROUP, IDC_SLS_T_MAJOR, 1018, 1186, IDC_SLS_T_MINOR, 1020, IDC_SLS_T_BASE,
                     IDC_SLS_T_REFERENCE, IDC_SLS_T_UNIT, IDC_SLS_T_BLOCK, 0},
                    {IDC_MFS_TL_GROUP, IDC_MFS_TL_MAJOR, IDC_MFS_TL_SPIN_MAJOR, IDC_MFS_TL_SEPARATOR, IDC_MFS_TL_MINOR,
                     IDC_MFS_TL_SPIN_MINOR, IDC_MFS_TL_BASE, IDC_MFS_TL_REFERENCE, IDC_MFS_TL_UNIT, IDC_MFS_TL_BLOCK, 1},
                    {1013, IDC_WARN_MAJOR, IDC_WARN_SPIN_MAJOR, 1185, IDC_WARN_MINOR, IDC_WARN_SPIN_MINOR, 0,
                     IDC_WARN_REFERENCE, 0, IDC_WARN_BLOCK, 0},
                    {1031, IDC_PERIOD_MAJOR, IDC_PERIOD_SPIN_MAJOR, 1187, IDC_PERIOD_MINOR, IDC_PERIOD_SPIN_MINOR, 0,
                     IDC_PERIOD_REFERENCE, 0, IDC_PERIOD_BLOCK, 0}},
                   2) {
  m_afterFieldTabIds[1] = {IDC_STD_WARNING};
}

pagerules::StandardWarning CSpecialPar4::StandardOf(int nIndex) const { return pagerules::NoWarning(nIndex); }

// TL is the block's first time; T, T! and T!L lie where the stairway
// lighting switch keeps them.
const TimeBlockFields& CSpecialPar4::FieldOf(int i) const { return TimeFieldsOf(BLOCK_TYPE_MFS)[static_cast<size_t>(i)]; }

void CSpecialPar4::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_RETENTIVITY, IDC_PROTECTION, IDC_MFS_TL_REFERENCE});
  TranslateControl(this, IDC_MFS_T_GROUP, 144);   // "Off Delay(T)"
  TranslateControl(this, IDC_MFS_TL_GROUP, 145);  // "Permanent Light(TL)"
  TranslateControl(this, 1013, 141);              // "Pre-warning time (T!)"
  TranslateControl(this, 1031, 142);              // "Pre-warning period (T!L)"
  TranslateControl(this, IDC_STD_WARNING, kStdWarningKey);
  // TL's reference control is absent here because its id, 1546, is also the text's key, so it goes
  // with the list above.
  for (UINT nID : {IDC_SLS_T_REFERENCE, IDC_WARN_REFERENCE, IDC_PERIOD_REFERENCE})
    TranslateControl(this, nID, kReferenceKey);
}

std::unique_ptr<CPageRecord> CSpecialPar4::NewRecord() {
  auto r = std::make_unique<CMultiSwitchRecord>();
  // The base class fills everything it shares with the stairway record; only TL, index 1, is added
  // below.
  FillRecord(*r);
  TimeForRecord(1, r->nTLMinor, r->nTLMajor, r->nTLBase, r->nTLRefUnit);
  r->nTLRefFlag = m_time[1].m_ref.m_bUseRef;
  r->pTLRef = m_time[1].m_ref.m_pRefBlock;
  return r;
}

BOOL CMultiSwitchRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockMFS*>(&b) != nullptr; }

// Must agree with the page's StandardOf, or page and record would use different standard values.
pagerules::StandardWarning CMultiSwitchRecord::StandardOf(int nIndex) const { return pagerules::NoWarning(nIndex); }

void CMultiSwitchRecord::ApplyFields(CFenraView* pView, CBlockObj& b) const {
  // Called while the block still holds its old TL reference, and given the new one; the
  // assignments below overwrite the old.
  ResetTimeSwitchedOff(b, TimeFieldsOf(BLOCK_TYPE_MFS)[1].nRefSlot, pTLRef);
  Param4(b) = nTLMinor;
  Param5(b) = nTLMajor;
  Param6(b) = nTLBase;
  Param7(b) = nTLRefUnit;
  Param8(b) = nTLRefFlag;
  b.m_pRefBlock[0] = pTLRef;
  // Stores the part shared with the stairway record, after TL is in place.
  CStairwayRecord::ApplyFields(pView, b);
}
