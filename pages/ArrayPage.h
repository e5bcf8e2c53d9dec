// CARRMXIV: the page shared by the data statistics blocks (844, 845), the
// stepping motor controls (849, 850), the pulse train outputs (851, 852) and
// the CRC16 block (856). One template of five rows (mode, data address,
// count, steps, protection) relabelled and trimmed per type; the mode or the
// steps, and the count, may take another block's value.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_ARRAY_PAGE = 4591;
constexpr UINT IDC_ARR_MODE = 1317;
constexpr UINT IDC_ARR_MODE_LABEL = 1324;
constexpr UINT IDC_ARR_AREA = 1319;
constexpr UINT IDC_ARR_ADDRESS = 1318;
constexpr UINT IDC_ARR_ADDRESS_LABEL = 1321;
constexpr UINT IDC_ARR_COUNT = 1320;
constexpr UINT IDC_ARR_COUNT_LABEL = 1322;
constexpr UINT IDC_ARR_STEPS = 1323;
constexpr UINT IDC_ARR_STEPS_LABEL = 1325;
constexpr UINT IDC_ARR_SPEED_TEXT = 1326;  // rpm or frequency
constexpr UINT IDC_ARR_STEP_TIME = 1327;
constexpr UINT IDC_ARR_REFERENCE1 = 1546;
constexpr UINT IDC_ARR_REFERENCE2 = 1547;
constexpr UINT IDC_ARR_BLOCK1 = 104;
constexpr UINT IDC_ARR_BLOCK2 = 125;

class CARRMXIV : public CBlockPage {
  DECLARE_DYNAMIC(CARRMXIV)

 public:
  CARRMXIV() : CBlockPage(IDD_ARRAY_PAGE) {}
  int m_nMode = 0;
  int m_nDataArea = 0;
  int m_nDataAddr = 0;
  int m_nCount = 1;
  int m_nSteps = 0;
  BOOL m_bProtection = FALSE;
  CReferenceRow m_ref1;  // the mode (844, 845) or the steps (850, 852)
  CReferenceRow m_ref2;  // the count (844, 849-852)

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  CString GetTipText(UINT nID) override;

 protected:
  void SetupControls();
  void UpdateTabOrder();
  // The rpm or frequency text of the typed count, shown while the count is
  // a constant; the step time text of the mode.
  void UpdateSpeedText();
  void OnUpdateCount();
  void HoldAddress();
};

// The live record of the data statistics, stepping motor, pulse train and
// CRC blocks.
class CArrayRecord : public CPageRecord {
 public:
  int nType = 0;
  int nMode = 0, nDataArea = 0, nDataAddr = 0, nCount = 0, nSteps = 0, nProtection = 0;
  int nRefFlag1 = 0, nRefFlag2 = 0;
  CBlockObj* pRef1 = nullptr;
  CBlockObj* pRef2 = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
