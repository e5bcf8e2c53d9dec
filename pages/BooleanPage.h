// CBoolean: the page of the Boolean function block: the output of each of
// the 16 input combinations, kept as one 16-bit mask.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_BOOLEAN_PAGE = 4589;
constexpr UINT IDC_TRUTH_FIRST = 1302;  // row n's list is 1302 + n

class CBoolean : public CBlockPage {
  DECLARE_DYNAMIC(CBoolean)

 public:
  CBoolean() : CBlockPage(IDD_BOOLEAN_PAGE) {}
  BOOL m_bProtection = FALSE;
  int m_wTruthTable = 0;

  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The Boolean function block's live record.
class CBooleanRecord : public CPageRecord {
 public:
  int nProtection = 0;
  int nTruthTable = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
