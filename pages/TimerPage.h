// CSpecialFunPar: the page of the one-time timers (on-delay, off-delay,
// retentive on-delay, wiping relay): the name, one time field (a two-part
// time with its time base, or the value of another block), retentivity and
// protection.
#pragma once

#include "controls/BalloonTip.h"
#include "pages/BlockPage.h"

class CBlockObj;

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

class CSpecialFunPar : public CBlockPage {
  DECLARE_DYNAMIC(CSpecialFunPar)

 public:
  CSpecialFunPar() : CBlockPage(IDD_TIMER1_PAGE) {}

  BOOL m_bProtection = FALSE;
  BOOL m_bRetentivity = FALSE;
  int m_nMajor[1] = {0};
  int m_nMinor[1] = {0};
  int m_nTimeBase[1] = {2};
  BOOL m_bUseRef[1] = {FALSE};
  int m_nRefUnit[1] = {0};
  CBlockObj* m_pRefBlock[1] = {nullptr};
  CComboBox m_cbRefUnit[1];
  CComboBox m_cbRefBlock[1];
  int m_nMaxValue = 99;
  CBalloonTip m_tip;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The unit combo's selection (0 when it has none).
  int GetRefUnitSelection() const;

 protected:
  void CreateReferenceCombos();
  void ShowParameterControls();
  void FillReferenceCombos();
  void ShowConstantControls(BOOL bShow);
  void FillTimeBaseCombo();
  // Tab walks the name, the time field (the reference combos or the constant
  // controls), its "Reference" button, then the check boxes.
  void UpdateTabOrder();
  // The block named by the block combo's selected entry ("B<n>..."), or NULL.
  CBlockObj* SelectedRefBlock();
  void OnReference();
  void OnSelchangeReference();
  void OnSelchangeTimeBase();
  void OnUpdateMinor();
  DECLARE_MESSAGE_MAP()
};
