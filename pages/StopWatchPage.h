// CStopWatch: the page of the stopwatch (413), the analog filter (820) and
// the single-value arithmetic blocks (864 logarithm, 865 square root, 869
// and 870 powers, 871 fixed-point, 872 round-off, 873-878 trigonometry).
// Each type shows what it has of one selection (time base, number of
// samples or base), the "Reference" that may replace the selection, the
// amplification with its 0.01 spin, retentivity and protection.
#pragma once

#include "controls/PageEdits.h"
#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_STOPWATCH_PAGE = 4582;
constexpr UINT IDC_SW_SELECTION = 1277;
constexpr UINT IDC_SW_SELECTION_LABEL = 1278;
constexpr UINT IDC_SW_REFERENCE = 1546;
constexpr UINT IDC_SW_BLOCK = 104;
constexpr UINT IDC_SW_AMPLIFICATION = 1289;
constexpr UINT IDC_SW_AMPLIFICATION_SPIN = 1290;
constexpr UINT IDC_SW_AMPLIFICATION_LABEL = 1324;
constexpr UINT IDC_SW_RETENTIVITY = 1276;
constexpr UINT IDC_SW_PROTECTION = 1269;

class CStopWatch : public CBlockPage {
  DECLARE_DYNAMIC(CStopWatch)

 public:
  CStopWatch();

  int m_nSelection = 2;
  double m_dAmplification = 0.0;
  BOOL m_bRetentivity = FALSE;
  BOOL m_bProtection = FALSE;
  CReferenceRow m_ref;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  CString GetTipText(UINT nID) override;

 protected:
  // The label, the entries and the visible controls of the type.
  void SetupControls();
  void FillSelection();
  void UpdateTabOrder();
  // A referenced block leaves the type's selection; without one the page
  // forgets any block.
  void Normalise();

 private:
  CAmplificationEdit m_editAmplification;
};

// The live record of the fourteen types.
class CStopWatchRecord : public CPageRecord {
 public:
  int nSelection = 0, nRetentivity = 0, nProtection = 0, nRefFlag = 0;
  double dAmplification = 0.0;
  CBlockObj* pRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
