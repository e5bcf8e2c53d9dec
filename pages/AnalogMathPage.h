// CAMathMux: the page of the mathematical instruction (815) and the analog
// multiplexer (816): four values V1..V4, each a constant or another block's
// value; for the mathematical instruction the three operators with their
// priorities (always a permutation of L, M and H) and the output while En
// is 0; the decimals in the message text and the protection.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"
#include "pages/core/AnalogMathRules.h"

constexpr UINT IDD_AMATH_PAGE = 4580;
constexpr UINT IDC_AMATH_EN_LABEL = 1259;
constexpr UINT IDC_AMATH_EN_ZERO = 1260;
constexpr UINT IDC_AMATH_EN_LAST = 1261;
constexpr UINT IDC_AMATH_DECIMALS = 1096;
constexpr UINT IDC_AMATH_DECIMALS_SPIN = 1097;
constexpr UINT IDC_AMATH_DECIMALS_PREVIEW = 1098;

// The controls of the four values and the three operators, by index.
struct MathValueIds {
  UINT nEdit, nSpin, nButton, nGroup, nCombo;
};
extern const MathValueIds kMathValueIds[pagerules::kMathValues];
struct MathOperatorIds {
  UINT nOperatorLabel, nOperator, nPriorityLabel, nPriority;
};
extern const MathOperatorIds kMathOperatorIds[pagerules::kMathOperators];

class CAMathMux : public CBlockPage {
  DECLARE_DYNAMIC(CAMathMux)

 public:
  CAMathMux();

  int m_nValue[pagerules::kMathValues] = {0, 0, 0, 0};
  int m_nOperator[pagerules::kMathOperators] = {0, 0, 0};
  int m_nPriority[pagerules::kMathOperators] = {pagerules::PRIORITY_H, pagerules::PRIORITY_M, pagerules::PRIORITY_L};
  int m_nEnZeroOutput = 1;
  int m_nDecimals = 0;
  BOOL m_bProtection = FALSE;
  CReferenceRow m_ref[pagerules::kMathValues];

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 private:
  BOOL IsMath() const { return m_nBlockType != 816; }
  void OnSelchangePriority(int n);
  void UpdateTabOrder();
  void UpdateDecimalsPreview();
  // OK and Apply: a referenced value is 0 beside its block; a constant one
  // forgets its block.
  void Normalise();
  CIntNumberEdit m_editValue[pagerules::kMathValues];
};

class CAMathRecord : public CPageRecord {
 public:
  int nValue[pagerules::kMathValues] = {0, 0, 0, 0};
  int nOperator[pagerules::kMathOperators] = {0, 0, 0};
  int nPriority[pagerules::kMathOperators] = {0, 0, 0};
  int nEnZeroOutput = 1, nDecimals = 0, nProtection = 0;
  int nRefFlag[pagerules::kMathValues] = {0, 0, 0, 0};
  CBlockObj* pRef[pagerules::kMathValues] = {nullptr, nullptr, nullptr, nullptr};

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
