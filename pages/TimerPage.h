// CSpecialFunPar: the page of the one-time timers (on-delay, off-delay,
// retentive on-delay, wiping relay): the name, one time field (a two-part
// time with its time base, or the value of another block), retentivity and
// protection.
#pragma once

#include "pages/PageRecord.h"
#include "pages/TimeFieldPage.h"

constexpr UINT IDD_TIMER1_PAGE = 4565;
constexpr UINT IDC_TIME_GROUP = 1007;
constexpr UINT IDC_TIME_MAJOR = 1550;
constexpr UINT IDC_TIME_MINOR = 1549;
constexpr UINT IDC_TIME_BASE = 1548;
constexpr UINT IDC_TIME_REFERENCE = 1546;
constexpr UINT IDC_TIME_SEPARATOR = 1184;
constexpr UINT IDC_SPIN_MAJOR = 1552;
constexpr UINT IDC_SPIN_MINOR = 1551;
constexpr UINT IDC_REF_UNIT = 102;
constexpr UINT IDC_REF_BLOCK = 104;

class CSpecialFunPar : public CTimeFieldPage {
  DECLARE_DYNAMIC(CSpecialFunPar)

 public:
  CSpecialFunPar();

  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  // The older generation's wiping relay takes no time from another block.
  BOOL OfferReferences() override;
};

// The one-time timers' live record.
class CTimer1Record : public CPageRecord {
 public:
  int nProtection = 0, nRetentivity = 0;
  int nMinor = 0, nMajor = 0, nBase = 2;
  int nRefUnit = 0, nRefFlag = 0;
  CBlockObj* pRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
