// The Set Clock dialog: sets the simulated date and time of a program
// window, at once ("Apply values immediately"), on Apply or on OK. Modeless;
// the Simulation Control panel's clock button opens and closes it.
#pragma once

#include "platform/ui/Afx.h"
#include "platform/ui/CommonCtrls.h"

class CChildFrame;
class CSimControlDlg;

constexpr UINT IDD_SIM_CLOCK = 195;
constexpr UINT IDC_CLOCK_DATE = 1050, IDC_CLOCK_TIME = 1020, IDC_CLOCK_APPLY_NOW = 1215, IDC_CLOCK_TEXT = 1154,
               IDC_CLOCK_APPLY = 3;

class CSimClockDlg : public CDialog {
 public:
  explicit CSimClockDlg(CChildFrame* pFrame);
  ~CSimClockDlg() override;
  // Creates the window modeless; the owner is the panel whose clock button
  // opened it and whose "Apply values immediately" flag it keeps.
  BOOL Create(CSimControlDlg* pOwner, BOOL* pApplyImmediately);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnApply();
  void OnApplyImmediately();
  // A picker changed: the members follow; with the box ticked the time is applied.
  void OnDateTimeChange();

  // The simulated time made of the date of pDate and the hour, minute and
  // second of pTime, with its day of the week; FALSE (and nothing written)
  // for a date or time that does not exist or lies outside 2000-2099.
  static BOOL BuildClockTime(const SYSTEMTIME& date, const SYSTEMTIME& time, SYSTEMTIME* pOut);
  // Builds the time from the pickers and sets the frame's clock; the text
  // shows the new time. FALSE when the date cannot be set.
  BOOL ApplyTime();

  CDateTimeCtrl m_date;
  CDateTimeCtrl m_time;
  SYSTEMTIME m_stDate = {};
  SYSTEMTIME m_stTime = {};
  BOOL m_bApplyNow = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void ShowLongTime();
  void Close();
  void TranslateTexts();

  CChildFrame* m_pFrame;
  CSimControlDlg* m_pOwner = nullptr;
  BOOL* m_pApplyImmediately = nullptr;
};
