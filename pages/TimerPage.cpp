/*
 * Edits timers with a single time, using field 0 of CTimeFieldPage for the entry, the combos and
 * the switch to a reference. CopyFromBlock and CopyToBlock are mirror images over the same
 * parameters and reference slot 0, so a change to one needs the same change in the other.
 * NewRecord copies the page into a CTimer1Record, whose ApplyFields writes those parameters to a
 * block.
 */
#include "pages/TimerPage.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CSpecialFunPar, CTimeFieldPage)

CSpecialFunPar::CSpecialFunPar()
    : CTimeFieldPage(IDD_TIMER1_PAGE, {{IDC_TIME_GROUP, IDC_TIME_MAJOR, IDC_SPIN_MAJOR, IDC_TIME_SEPARATOR, IDC_TIME_MINOR,
                                        IDC_SPIN_MINOR, IDC_TIME_BASE, IDC_TIME_REFERENCE, IDC_REF_UNIT, IDC_REF_BLOCK, 0}}) {
  m_tailTabIds = {IDC_RETENTIVITY, IDC_PROTECTION};
  // The chosen block, not the flag, decides at OK: pressing "Reference" without choosing a block
  // leaves the time a constant.
  m_bRefByBlock = TRUE;
}

void CSpecialFunPar::CopyFromBlock(CBlockObj& b) {
  m_bRetentivity = Param2(b);
  m_bProtection = Param3(b);
  CTimeField& f = m_time[0];
  f.m_nMinor = Param4(b);
  f.m_nMajor = Param5(b);
  f.m_nTimeBase = Param6(b);
  f.m_nRefUnit = Param7(b);
  f.m_ref.m_pRefBlock = b.m_pRefBlock[0];
  f.m_ref.m_bUseRef = b.m_pRefBlock[0] != nullptr;
}

void CSpecialFunPar::CopyToBlock(CBlockObj& b) {
  const CTimeField& f = m_time[0];
  Param2(b) = m_bRetentivity;
  Param3(b) = m_bProtection;
  Param4(b) = f.m_nMinor;
  Param5(b) = f.m_nMajor;
  Param6(b) = f.m_nTimeBase;
  Param7(b) = f.m_nRefUnit;
  Param8(b) = f.m_ref.m_bUseRef;
  b.m_pRefBlock[0] = f.m_ref.m_pRefBlock;
}

std::unique_ptr<CPageRecord> CSpecialFunPar::NewRecord() {
  auto r = std::make_unique<CTimer1Record>();
  r->nProtection = m_bProtection;
  r->nRetentivity = m_bRetentivity;
  // For a referenced time the record gets 0:0, while the block pointer and flag are copied
  // separately below.
  TimeForRecord(0, r->nMinor, r->nMajor, r->nBase, r->nRefUnit);
  r->nRefFlag = m_time[0].m_ref.m_bUseRef;
  r->pRef = m_time[0].m_ref.m_pRefBlock;
  return r;
}

void CSpecialFunPar::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_RETENTIVITY, IDC_PROTECTION, IDC_TIME_REFERENCE});
  // The time's group box names the timer kind in both languages.
  const int t = m_nBlockType;
  const char16_t* pszEnglish = t == 401 ? u"Off-Delay" : t == 404 ? u"Off Time(TL)" : u"On-Delay";
  CString strText = pszEnglish;
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    CString zh;
    // The English caption stays when the Chinese map lacks the key. Type 404 looks up 137, and
    // without an entry shows "Off Time(TL)".
    if (g_mapChineseText.Lookup(static_cast<WORD>(t == 404 ? 137 : t == 401 ? 1580 : 1579), zh)) strText = zh;
  }
  SetDlgItemText(IDC_TIME_GROUP, strText);
}

BOOL CSpecialFunPar::OfferReferences() {
  CFenraDoc* pDoc = GetDoc();
  // References are refused for one case, a CBlockCPG in the older series. If the block number is
  // not found, the cast of a null pointer gives null and references are offered.
  return !pDoc || pDoc->IsNewerSeries() || !dynamic_cast<CBlockCPG*>(pDoc->FindBlockByNumber(m_nBlockId));
}

BOOL CTimer1Record::FitsBlock(const CBlockObj& b) const {
  // A block of another class is refused, as the parameter numbers in ApplyFields are meant for
  // these four.
  return dynamic_cast<const CBlockDPR*>(&b) || dynamic_cast<const CBlockDDR*>(&b) ||
         dynamic_cast<const CBlockPLR*>(&b) || dynamic_cast<const CBlockCPG*>(&b);
}

void CTimer1Record::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param8(b) = nRefFlag;
  Param3(b) = nProtection;
  Param2(b) = nRetentivity;
  Param4(b) = nMinor;
  Param5(b) = nMajor;
  Param6(b) = nBase;
  Param7(b) = nRefUnit;
  b.m_pRefBlock[0] = pRef;
}
