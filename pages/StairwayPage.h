// CSpecialPar3: the page of the stairway lighting switch (408): the
// off-delay T, the pre-warning time T! and the pre-warning period T!L, each a
// time field that may take another block's value, and "Use standard values
// for the pre-warning", which fills and locks T! and T!L with the values of
// T's time index.
#pragma once

#include "pages/PageRecord.h"
#include "pages/TimeFieldPage.h"
#include "pages/core/StairwayRules.h"

class CStairwayRecord;

constexpr UINT IDD_STAIRWAY_PAGE = 4553;
constexpr UINT IDC_SLS_T_GROUP = 1015;
constexpr UINT IDC_SLS_T_MAJOR = 1017;
constexpr UINT IDC_SLS_T_MINOR = 1019;
constexpr UINT IDC_SLS_T_BASE = 1016;
constexpr UINT IDC_SLS_T_REFERENCE = 1547;
constexpr UINT IDC_SLS_T_UNIT = 126;
constexpr UINT IDC_SLS_T_BLOCK = 125;
constexpr UINT IDC_STD_WARNING = 1026;
constexpr UINT IDC_WARN_MAJOR = 1023;
constexpr UINT IDC_WARN_SPIN_MAJOR = 1027;
constexpr UINT IDC_WARN_MINOR = 1028;
constexpr UINT IDC_WARN_SPIN_MINOR = 1029;
constexpr UINT IDC_WARN_UNIT_LABEL = 1237;
constexpr UINT IDC_WARN_REFERENCE = 1553;
constexpr UINT IDC_WARN_BLOCK = 127;
constexpr UINT IDC_PERIOD_MAJOR = 1033;
constexpr UINT IDC_PERIOD_SPIN_MAJOR = 1034;
constexpr UINT IDC_PERIOD_MINOR = 1035;
constexpr UINT IDC_PERIOD_SPIN_MINOR = 1036;
constexpr UINT IDC_PERIOD_UNIT_LABEL = 1238;
constexpr UINT IDC_PERIOD_REFERENCE = 1554;
constexpr UINT IDC_PERIOD_BLOCK = 129;

class CSpecialPar3 : public CTimeFieldPage {
  DECLARE_DYNAMIC(CSpecialPar3)

 public:
  CSpecialPar3();
  BOOL m_bStdWarning = TRUE;
  // The index of T! in m_time; T!L follows it.
  int m_nWarnField = 1;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  BOOL OfferReferences() override;
  void UpdateUnitLabels() override;
  int GoverningSelection(int i) override;
  // The T time index: T's unit when T is referenced, its time base otherwise.
  int TimeIndex();
  // "Use standard values for the pre-warning": ticked, T! and T!L lose their
  // references and take the standard values of the T time index, locked.
  void OnStandardValues();
  // A new T time base or unit: the minor parts held, the labels and the
  // standard values follow.
  void OnSelchangeTimeIndex(UINT nCombo);
  void HoldMinorParts();
  // The standard T! and T!L of a T time index.
  virtual pagerules::StandardWarning StandardOf(int nIndex) const;
  // Where time i lives in the block.
  virtual const TimeBlockFields& FieldOf(int i) const;
  // The record's T, T! and T!L and the check boxes.
  void FillRecord(CStairwayRecord& r);
  // A page of the same shape with more times (the multiple function switch).
  CSpecialPar3(UINT nIDTemplate, std::initializer_list<TimeFieldIds> fields, int nWarnField);
};

// The stairway lighting switch's live record.
class CStairwayRecord : public CPageRecord {
 public:
 public:
  int nProtection = 0, nRetentivity = 0;
  int nMinor = 0, nMajor = 0, nBase = 2, nRefUnit = 0, nRefFlag = 0;
  CBlockObj* pRef = nullptr;
  int nStdWarning = 0;
  int nWarnMinor = 0, nWarnMajor = 0, nWarnFlag = 0;
  CBlockObj* pWarnRef = nullptr;
  int nPeriodMinor = 0, nPeriodMajor = 0, nPeriodFlag = 0;
  CBlockObj* pPeriodRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
  virtual pagerules::StandardWarning StandardOf(int nIndex) const;
  // Sets the block's standard flag when T! and T!L are unreferenced and hold
  // the standard values of T's index.
  void MarkStandardWarning(CBlockObj& b) const;
};
