// CBasicFunPar: the page of the basic logic blocks (AND .. NOT): the name only.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_BASIC_FUNCTION_PAGE = 4566;

class CBasicFunPar : public CBlockPage {
  DECLARE_DYNAMIC(CBasicFunPar)

 public:
  CBasicFunPar() : CBlockPage(IDD_BASIC_FUNCTION_PAGE) {}
  void DoDataExchange(CDataExchange* pDX) override { DoNameExchange(pDX); }
  BOOL OnInitDialog() override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override { TranslateIds({IDC_BLOCK_NAME_LABEL}); }
};

// The basic function blocks' live record: the name.
class CBasicRecord : public CPageRecord {
 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
};
