// CSpecialFunPar2: the page of the timers with a high time TH and a low time
// TL: on-/off-delay (402), edge triggered wiping relay (405), asynchronous
// pulse generator (406) and random generator (407). The labels, the pulse
// cycle row (405 only) and the check boxes follow the type.
#pragma once

#include "pages/PageRecord.h"
#include "pages/TimeFieldPage.h"
#include "pages/TimerPage.h"

constexpr UINT IDD_TIMER2_PAGE = 4552;
constexpr UINT IDC_TL_GROUP = 1015;
constexpr UINT IDC_TL_MAJOR = 1017;
constexpr UINT IDC_TL_SPIN_MAJOR = 1018;
constexpr UINT IDC_TL_SEPARATOR = 1185;
constexpr UINT IDC_TL_MINOR = 1019;
constexpr UINT IDC_TL_SPIN_MINOR = 1020;
constexpr UINT IDC_TL_BASE = 1016;
constexpr UINT IDC_TL_REFERENCE = 1547;
constexpr UINT IDC_TL_REF_UNIT = 126;
constexpr UINT IDC_TL_REF_BLOCK = 125;
constexpr UINT IDC_PULSE_LABEL = 1200;
constexpr UINT IDC_PULSE_CYCLES = 1013;

class CSpecialFunPar2 : public CTimeFieldPage {
  DECLARE_DYNAMIC(CSpecialFunPar2)

 public:
  CSpecialFunPar2();
  // Index 0..8 of the pulse-cycle list (1..9 cycles); 405 only.
  int m_nPulseCycles = 0;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  BOOL OfferReferences() override;
  // The two group captions, the pulse row and the check boxes by type.
  void LayOutForType();
};

// The two-time timers' live record.
class CTimer2Record : public CPageRecord {
 public:
  int nType = 0;
  int nProtection = 0, nRetentivity = 0;
  int nMinor[2] = {}, nMajor[2] = {}, nBase[2] = {2, 2};
  int nRefUnit[2] = {}, nRefFlag[2] = {};
  CBlockObj* pRef[2] = {};
  int nPulseCycles = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
