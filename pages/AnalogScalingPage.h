// CAnalogScalingPage: the pages of the analog blocks that scale their input
// (value = input x gain + offset) share one group of controls: the sensor,
// the measurement range, gain and offset, the PT100 unit and resolution and
// the decimals in the message text. The page keeps range and gain/offset in
// step while the user types (rules: pages/core/AnalogScalingRules.h) and
// settles a pending correction at OK and Apply. CAnalogRecord is the live
// record of the analog families.
#pragma once

#include <vector>

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"
#include "pages/core/AnalogScalingRules.h"

class CBlockAnalog;
class CAnalogRecord;

constexpr UINT IDC_SENSOR = 1082;
constexpr UINT IDC_SENSOR_LABEL = 1295;
constexpr UINT IDC_RANGE_GROUP = 1083;
constexpr UINT IDC_PARAMETER_GROUP = 1084;
constexpr UINT IDC_UNIT_GROUP = 1085;
constexpr UINT IDC_RESOLUTION_GROUP = 1086;
constexpr UINT IDC_CELSIUS = 1087;
constexpr UINT IDC_FAHRENHEIT = 1088;
constexpr UINT IDC_RESOLUTION_X1 = 1089;
constexpr UINT IDC_RESOLUTION_X01 = 1090;
constexpr UINT IDC_RANGE_MIN = 1092;
constexpr UINT IDC_RANGE_MAX = 1093;
constexpr UINT IDC_RANGE_MIN_SPIN = 1094;
constexpr UINT IDC_RANGE_MAX_SPIN = 1095;
constexpr UINT IDC_DECIMALS = 1096;
constexpr UINT IDC_DECIMALS_SPIN = 1097;
constexpr UINT IDC_DECIMALS_PREVIEW = 1098;
constexpr UINT IDC_DECIMALS_LABEL = 1102;
constexpr UINT IDC_RANGE_MIN_LABEL = 1104;
constexpr UINT IDC_RANGE_MAX_LABEL = 1105;
constexpr UINT IDC_GAIN_LABEL = 1106;
constexpr UINT IDC_OFFSET_LABEL = 1107;
constexpr UINT IDC_GAIN = 1021;
constexpr UINT IDC_GAIN_SPIN = 1022;
constexpr UINT IDC_GAIN100 = 1028;
constexpr UINT IDC_OFFSET = 1039;
constexpr UINT IDC_OFFSET_SPIN = 1040;

class CAnalogScalingPage : public CBlockPage {
  DECLARE_DYNAMIC(CAnalogScalingPage)

 public:
  // dGainLow: the gain's lower bound (0 on the analog ramp); pszPt100: the
  // PT100 entry of the sensor list.
  CAnalogScalingPage(UINT nIDTemplate, double dGainLow, const char16_t* pszPt100 = u"PT100/PT1000");

  pagerules::AnalogScaling m_scale;
  int m_nDecimals = 0;

  // OK and Apply: range, gain and offset made to agree (sensors with a
  // range), written into the edits.
  void SyncRangeAndGain();

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) override;
  CString GetTipText(UINT nID) override;

 protected:
  void DoScalingExchange(CDataExchange* pDX);
  // The group's share of the initialisation: preview, spins, layout, PT100
  // state, hints and filters.
  void InitScaling();
  void CopyScalingFromBlock(const CBlockAnalog& a);
  void CopyScalingToBlock(CBlockAnalog& a) const;
  // The record's scaling fields from the page.
  void FillScaling(CAnalogRecord& r) const;
  // The first two references into the record.
  static void FillReferences(CAnalogRecord& r, const CReferenceRow (&rows)[2]);
  // A record of the page's values: the scaling, the two values of the
  // reference rows, the protection, the references and the run-time
  // values, the running block given the scaling at once (simulation).
  void FillRecord(CAnalogRecord& r, int nValue1, int nValue2, BOOL bProtection, const CReferenceRow (&rows)[2],
                  int nCurValue1, int nCurValue2);
  // The two reference rows from the block's first two references, and back
  // with their in-use flags.
  static void CopyReferencesFromBlock(CReferenceRow (&rows)[2], const CBlockObj& b);
  static void CopyReferencesToBlock(const CReferenceRow (&rows)[2], CBlockObj& b);
  // A "Reference" click or a block chosen in a row's list: the row follows,
  // then AfterReferenceToggle; FALSE when the command is no row's.
  BOOL OnReferenceCommand(CReferenceRow (&rows)[2], UINT nID, int nCode);
  // After a row switched between its value and its block list.
  virtual void AfterReferenceToggle() {}
  // EN_UPDATE of a whole-number edit: a value outside the range becomes the
  // bound (an empty field or a lone sign is left to the typing).
  void HoldIntEdit(UINT nID, int nLow, int nHigh);
  // Simulation: the running block takes the scaling at once and the inputs
  // that feed it their new ranges; the record then carries its run-time
  // values.
  void ApplyScalingLive(CAnalogRecord& r);
  // The block list of a reference row over the row: from the label's left
  // edge to one and a half spin widths past the spin, level with the
  // "Reference" button.
  void CreateRowCombo(CReferenceRow& row);
  // The group's Chinese texts.
  void TranslateScaling();

 private:
  void OnSelchangeSensor();
  void OnUnitOrResolution(UINT nID);
  void ShowPt100State(BOOL bPt100);
  void LayoutForSensor();
  void ReadEdits();
  // The model's values into the edits that differ (the edit nSkip keeps
  // what the user is typing).
  void WriteEdits(UINT nSkip = 0);
  void ClampEdit(UINT nID);
  BOOL HasFocus(UINT nID) const;
  void UpdateDecimalsPreview();

  const char16_t* m_pszPt100;
  BOOL m_bWriting = FALSE;
  CNumberEdit m_editGain;
  CIntNumberEdit m_editMin, m_editMax, m_editOffset;
  struct SavedRect {
    UINT nID;
    CRect rc;
  };
  std::vector<SavedRect> m_layout;
  DECLARE_MESSAGE_MAP()
};

// The live record of the analog families: the scaling, two thresholds or
// levels, the decimals, the protection and retentivity, the run-time values
// and up to four references. A family reads into its own fields what its
// page sends (a subclass adds what the others do not have).
class CAnalogRecord : public CPageRecord {
 public:
  int nSensor = 0, nMin = 0, nMax = 1000;
  double dGain = 1.0;
  int nOffset = 0, nUnit = 0, nResolution = 1;
  int nThreshold1 = 0, nThreshold2 = 0;
  int nDecimals = 0, nProtection = 0, nRetentivity = 0;
  int nCurValue1 = 0, nCurValue2 = 0;
  int nRefFlag[4] = {0, 0, 0, 0};
  CBlockObj* pRef[4] = {nullptr, nullptr, nullptr, nullptr};

 protected:
  // The fields every analog family sends into the block: the scaling, the
  // two thresholds, protection, retentivity, the run-time values and the
  // first two references.
  void ApplyCommon(CBlockAnalog& a) const;
};
