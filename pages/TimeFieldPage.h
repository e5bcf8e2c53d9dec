// CTimeFieldPage: the pages of the timers with one to four time fields. A
// time field is a two-part number (major : minor) with a time base, or the
// value of another block read in a unit. The page keeps each field's ids,
// members and run-time combos, and does the fields' editing rules once: the
// minor part held to 59 under hours and minutes, the hints, the switch
// between constant and reference, the tab order and the normalisation at OK.
// A running block changes only at Apply, which also starts afresh a time
// whose reference it switches off (ResetTimeSwitchedOff).
#pragma once

#include <vector>

#include "document/ProgramRules.h"

#include "pages/BlockPage.h"
#include "pages/ReferenceRow.h"

class CBlockObj;

struct TimeFieldIds {
  UINT nGroup = 0;      // the time's group box or label
  UINT nMajor = 0;      // major part edit and its spin
  UINT nSpinMajor = 0;
  UINT nSeparator = 0;  // ":" between the parts
  UINT nMinor = 0;      // minor part edit and its spin
  UINT nSpinMinor = 0;
  UINT nBase = 0;       // time-base combo (0: the field has none)
  UINT nButton = 0;     // "Reference" (0: the time cannot be referenced)
  UINT nUnitCombo = 0;  // run-time unit combo (0: the reference has no unit)
  UINT nBlockCombo = 0; // run-time block combo
  int nBaseField = 0;   // the field whose time-base combo governs the minor edit
};

// Where a time lives in the block: the one table the pages and the doors ask.
using TimeBlockFields = BlockTimeField;

class CTimeField {
 public:
  TimeFieldIds m_ids;
  int m_nMajor = 0;
  int m_nMinor = 0;
  int m_nTimeBase = 2;
  int m_nRefUnit = 0;
  CReferenceRow m_ref;
  CComboBox m_cbUnit;

  BOOL IsReferenced() const { return m_ref.m_pRefBlock != nullptr; }
};

class CTimeFieldPage : public CBlockPage {
  DECLARE_DYNAMIC(CTimeFieldPage)

 public:
  static constexpr int kMaxTimeFields = 4;
  CTimeFieldPage(UINT nIDTemplate, std::initializer_list<TimeFieldIds> fields);

  BOOL m_bProtection = FALSE;
  BOOL m_bRetentivity = FALSE;
  CTimeField m_time[kMaxTimeFields];
  int m_nTimeFields = 0;
  int m_nMaxValue = 99;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CString GetTipText(UINT nID) override;

  // The unit combo's selection of field i (its member when it has no window).
  int GetRefUnitSelection(int i) const;
  // The time of field i as the live record carries it: a referenced time as
  // 0:0 in base 2; the unit is the unit combo's selection, stored back into
  // the field as it is sent.
  void TimeForRecord(int i, int& nMinor, int& nMajor, int& nBase, int& nUnit);

 protected:
  // Controls after the time fields in the tab order, and after field i's
  // "Reference" button.
  std::vector<UINT> m_tailTabIds;
  std::vector<UINT> m_afterFieldTabIds[kMaxTimeFields];
  // TRUE: a field counts as referenced by its block (the one-time timer);
  // FALSE: by its flag.
  BOOL m_bRefByBlock = FALSE;
  // TRUE: switching a reference back to a constant refills the time-base
  // combo; FALSE: the combo keeps its list and selection.
  BOOL m_bRefillBaseOnToggle = TRUE;
  // TRUE: where the page offers no references, the fields' references are
  // switched off and their constants shown; FALSE: only the buttons hide.
  BOOL m_bDropRefsNotOffered = FALSE;

  void CreateReferenceCombos();
  void ShowParameterControls();
  // Fills the block combos (the older hardware generation: see
  // OfferReferences) and selects each field's referenced block.
  void FillReferenceCombos();
  void UpdateTabOrder();
  void FillTimeBaseCombo(int i);
  void ShowConstantControls(int i, BOOL bShow);
  void OnReference(int i);
  void OnSelchangeTimeBase(int i);
  void OnUpdateMinor(int i);
  CComboBox* BaseCombo(int i);
  // The selection that governs field i's minor part (-1: none): its time
  // base combo's, or that of the field named by nBaseField.
  virtual int GoverningSelection(int i);

  // ---- what a timer family adds ----------------------------------------------------
  // FALSE: the page offers no references (the "Reference" buttons hidden).
  virtual BOOL OfferReferences();
  // The labels that name the units of the fields (stairway, multiple switch).
  virtual void UpdateUnitLabels();
};

// At the Apply of a live record, before the record writes a time: when the
// running block's time was referenced (slot nRefSlot) and the record takes
// the reference away, the block starts that time afresh from its constant:
// the elapsed value and the timing flag are cleared and the slot emptied.
void ResetTimeSwitchedOff(CBlockObj& b, int nRefSlot, const CBlockObj* pNewRef);
