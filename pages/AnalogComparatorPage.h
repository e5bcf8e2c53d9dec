// CAnalogComparator: the page of the analog comparator (803), threshold
// trigger (804), amplifier (805), watchdog (806) and differential trigger
// (807): the scaling group, up to two thresholds that may take another
// block's value, retentivity (watchdog, newer generation) and protection.
#pragma once

#include "pages/AnalogScalingPage.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_ANALOG_COMPARATOR_PAGE = 4561;
constexpr UINT IDC_THRESHOLD_GROUP = 1091;
constexpr UINT IDC_THRESHOLD1 = 1023;
constexpr UINT IDC_THRESHOLD1_SPIN = 1370;
constexpr UINT IDC_THRESHOLD1_LABEL = 1108;
constexpr UINT IDC_THRESHOLD1_REFERENCE = 1080;
constexpr UINT IDC_THRESHOLD1_BLOCK = 105;
constexpr UINT IDC_THRESHOLD2 = 1026;
constexpr UINT IDC_THRESHOLD2_SPIN = 1027;
constexpr UINT IDC_THRESHOLD2_LABEL = 1109;
constexpr UINT IDC_THRESHOLD2_REFERENCE = 1014;
constexpr UINT IDC_THRESHOLD2_BLOCK = 106;

class CAnalogComparator : public CAnalogScalingPage {
  DECLARE_DYNAMIC(CAnalogComparator)

 public:
  CAnalogComparator();

  // The constants of the two rows. They keep their numbers while a reference is in use, although
  // NewRecord then sends 0 instead.
  int m_nThreshold1 = 0;
  int m_nThreshold2 = 0;
  BOOL m_bRetentive = FALSE;
  BOOL m_bProtection = FALSE;
  // Read from the block and handed on to the record; this page's DoDataExchange ties them to no
  // control.
  int m_nCurValue1 = 0, m_nCurValue2 = 0;
  // Index 0 belongs to m_nThreshold1 and index 1 to m_nThreshold2. A non-null m_pRefBlock makes
  // NewRecord drop the constant.
  CReferenceRow m_ref[2];

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 private:
  BOOL IsNewer() const;
  void ShowThresholdControls();
  void UpdateTabOrder();
  void AfterReferenceToggle() override;
  CIntNumberEdit m_editThreshold[2];
};

// Carries the page's values away from its controls, so they can be applied to a block without the
// page. FitsBlock must have accepted the block before ApplyFields runs on it.
class CComparatorRecord : public CAnalogRecord {
 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
