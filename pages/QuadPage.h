// CQUAD: the page of the quadratic function (879): the coefficients A
// (never 0), B and C of y = Ax^2 + Bx + C, the root chosen by "Dir", the
// amplification of the result and the protection.
#pragma once

#include "controls/PageEdits.h"
#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_QUAD_PAGE = 4592;
constexpr UINT IDC_QUAD_A = 1291;
constexpr UINT IDC_QUAD_A_SPIN = 1292;
constexpr UINT IDC_QUAD_B = 1293;
constexpr UINT IDC_QUAD_B_SPIN = 1294;
constexpr UINT IDC_QUAD_C = 1295;
constexpr UINT IDC_QUAD_C_SPIN = 1296;
constexpr UINT IDC_QUAD_DIR = 1277;
constexpr UINT IDC_QUAD_AMPLIFICATION = 1289;
constexpr UINT IDC_QUAD_AMPLIFICATION_SPIN = 1290;
constexpr UINT IDC_QUAD_PROTECTION = 1269;

class CQUAD : public CBlockPage {
  DECLARE_DYNAMIC(CQUAD)

 public:
  CQUAD();

  int m_nA = 1, m_nB = 0, m_nC = 0;
  int m_nDir = 0;
  double m_dAmplification = 0.0;
  BOOL m_bProtect = FALSE;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  CString GetTipText(UINT nID) override;

 private:
  CAmplificationEdit m_editAmplification;
};

class CQuadRecord : public CPageRecord {
 public:
  int nProtection = 0, nA = 1, nDir = 0, nB = 0, nC = 0;
  double dAmplification = 1.0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
