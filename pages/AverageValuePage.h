// CAVGVAL: the page of the average value block (822): the sampling time
// with its time base, the number of samples (held to what the sampling
// time allows), retentivity and protection.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_AVGVAL_PAGE = 4583;
constexpr UINT IDC_AVG_SAMPLING = 1283;
constexpr UINT IDC_AVG_SAMPLING_SPIN = 1285;
constexpr UINT IDC_AVG_TIME_BASE = 1288;
constexpr UINT IDC_AVG_SAMPLES = 1284;
constexpr UINT IDC_AVG_SAMPLES_SPIN = 1286;
constexpr UINT IDC_AVG_REFERENCE = 1287;
constexpr UINT IDC_AVG_RETENTIVITY = 1276;
constexpr UINT IDC_AVG_PROTECTION = 1269;

class CAVGVAL : public CBlockPage {
  DECLARE_DYNAMIC(CAVGVAL)

 public:
  CAVGVAL();

  int m_nSamplingTime = 1;
  int m_nTimeBase = 0;
  int m_nSamples = 1;
  BOOL m_bRetentive = FALSE;
  BOOL m_bProtect = FALSE;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 private:
  int ShownTimeBase() const;
  void OnSelchangeTimeBase();
  // A sampling time or number of samples typed: both held to what the base
  // and the sampling time allow.
  void OnUpdateSampling(UINT nID);
  // The held values into the edits that differ, the spins' ranges after.
  void ShowSampling(int nTime, int nSamples, int nSamplesHigh, BOOL bWriteEmpty);
};

class CAverageRecord : public CPageRecord {
 public:
  int nSamplingTime = 1, nTimeBase = 0, nSamples = 1, nRetentivity = 0, nProtection = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
