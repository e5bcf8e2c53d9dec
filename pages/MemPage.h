// CMEM: the memory block's page: another block of the program and one of
// its parameters, chosen by name, which the memory block refers to.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_MEM_PAGE = 4594;
constexpr UINT IDC_MEM_BLOCK = 1331;
constexpr UINT IDC_MEM_INDEX = 1320;
constexpr UINT IDC_MEM_KIND = 1319;  // hidden

class CMEM : public CBlockPage {
  DECLARE_DYNAMIC(CMEM)

 public:
  CMEM() : CBlockPage(IDD_MEM_PAGE) {}
  int m_nBlockSel = -1;    // the position in the block list
  int m_nParamIndex = -1;  // the position in the parameter list
  BOOL m_bRetentivity = FALSE;
  CBlockObj* m_pRefBlock = nullptr;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 protected:
  // The parameter names of the chosen block's type, or the one dash entry
  // without a block.
  void FillParameters(const char16_t* pszNoBlock);
  void OnSelchangeBlock();
};

// The memory block's live record.
class CMemRecord : public CPageRecord {
 public:
  int nBlockSel = 0, nParamIndex = 0, nRetentivity = 0;
  CBlockObj* pRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
