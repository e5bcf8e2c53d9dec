// CMaxMin: the page of the blocks that take one whole-number parameter:
// max/min (its mode, reset option and retentivity), the rotations and
// shifts, the random number, word to bit, modulo and remainder. The
// parameter is a constant or another block's value.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_MAXMIN_PAGE = 4584;
constexpr UINT IDC_MM_GROUP = 1007;
constexpr UINT IDC_MM_PARAM = 1289;
constexpr UINT IDC_MM_SPIN = 1290;
constexpr UINT IDC_MM_REFERENCE = 1546;
constexpr UINT IDC_MM_BLOCK = 104;
constexpr UINT IDC_MM_RESET = 1008;
constexpr UINT IDC_MM_RETENTIVITY = 1276;
constexpr UINT IDC_MM_PROTECTION = 1269;
constexpr UINT IDC_MM_MODE_TEXT1 = 1303;  // .. 1306

class CMaxMin : public CBlockPage {
  DECLARE_DYNAMIC(CMaxMin)

 public:
  CMaxMin();
  int m_nParam = 0;
  BOOL m_bResetMaxMin = FALSE;
  BOOL m_bRetentivity = FALSE;
  BOOL m_bProtection = FALSE;
  CReferenceRow m_ref;
  CIntNumberEdit m_editParam;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 protected:
  // The parameter held to the type's range while the user types.
  void OnUpdateParam();
  void UpdateTabOrder();
  // The parameter a referenced block keeps, the flags made exclusive.
  void Normalise();
};

// The live record of the one-parameter word blocks.
class CMaxMinRecord : public CPageRecord {
 public:
  int nType = 0;
  int nParam = 0, nReset = 0, nRetentivity = 0, nProtection = 0, nRefFlag = 0;
  CBlockObj* pRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
