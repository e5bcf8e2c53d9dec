// CMathErr: the page of the mathematic instruction error detection block
// (823): the mathematical instruction block it watches (a list of the
// program's such blocks), the error it detects, whether the error resets
// itself, retentivity and protection.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_MATHERR_PAGE = 4585;
constexpr UINT IDC_ME_BLOCK = 1294;
constexpr UINT IDC_ME_ZERO_DIVISION = 1291;
constexpr UINT IDC_ME_OVERFLOW = 1292;
constexpr UINT IDC_ME_EITHER = 1293;
constexpr UINT IDC_ME_AUTO_RESET = 1279;
constexpr UINT IDC_ME_RETENTIVITY = 1276;
constexpr UINT IDC_ME_PROTECTION = 1269;

// The list's first entry: no block watched.
inline constexpr const char16_t* kNoWatchedBlock = u"-----------------------------------";

class CMathErr : public CBlockPage {
  DECLARE_DYNAMIC(CMathErr)

 public:
  CMathErr();

  int m_nListIndex = -1;
  int m_nErrorKind = 0;  // 0 zero division, 1 overflow, 2 either
  BOOL m_bAutoReset = FALSE;
  BOOL m_bRetentive = FALSE;
  BOOL m_bProtect = FALSE;
  CBlockObj* m_pRefBlock = nullptr;
  BOOL m_bHasRef = FALSE;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 protected:
  // The hyphen entry, then the program's mathematical instruction blocks;
  // the watched block's entry selected, or the hyphen entry.
  void FillBlockList();
  void OnSelchangeBlock();
  // The flag follows the chosen block; a watched block leaves list index 0.
  void Normalise();
};

class CMathErrRecord : public CPageRecord {
 public:
  int nProtect = 0, nRetentive = 0, nErrorKind = 0, nListIndex = 0, nAutoReset = 0, nHasRef = 0;
  CBlockObj* pRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
