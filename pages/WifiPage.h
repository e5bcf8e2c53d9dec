// CWIFI: the page of the WiFi blocks (824-827): a station's block, a
// virtual memory cell or, for the digital read block, a diagnostic status,
// chosen by mode, WiFi ID, block type and block number. The block keeps the
// combo positions.
#pragma once

#include <vector>

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_WIFI_PAGE = 4597;
constexpr UINT IDC_WIFI_STATION = 1433, IDC_WIFI_VM = 1434, IDC_WIFI_DIAGNOSTIC = 1112, IDC_WIFI_ID_LABEL = 1436,
               IDC_WIFI_ID = 1435, IDC_WIFI_KIND_LABEL = 1372, IDC_WIFI_KIND = 1319, IDC_WIFI_NUMBER_LABEL = 1373,
               IDC_WIFI_NUMBER = 1550, IDC_WIFI_GROUP = 1437;

class CWIFI : public CBlockPage {
  DECLARE_DYNAMIC(CWIFI)

 public:
  CWIFI() : CBlockPage(IDD_WIFI_PAGE) {}
  int m_nMode = 0;
  int m_nWifiId = 0;
  int m_nBlockKind = 0;
  int m_nBlockIndex = 0;

  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // A mode radio clicked: other positions start at 0, the combos follow.
  void OnModeClicked(int nMode);
  void OnSelchangeBlockKind();

 private:
  void FillCombos();
  void FillCombo(UINT nID, const std::vector<CString>& entries, int nSel);
};

// The WiFi blocks' live record.
class CWifiRecord : public CPageRecord {
 public:
  int nFields[4] = {0, 0, 0, 0};  // mode, WiFi ID, block type, block number positions

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
