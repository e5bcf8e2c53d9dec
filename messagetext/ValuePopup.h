// CMsgTxtDetail: the value popup of a message text on display during
// simulation. A double click on a value element opens it, modeless and laid
// exactly over the element, with a row of controls over the element's cells
// (number fields with up-downs, a unit or choice list, day check boxes)
// preset from the block. Enter checks the entry and writes it into the
// block, so the running simulation goes on with it; Esc discards it. The
// grid closes it (CGridCtrl::CloseValuePopup); it deletes itself when its
// window goes. The rules are in ValuePopupRules.h.
#pragma once

#include "messagetext/ValuePopupRules.h"
#include "platform/ui/Afx.h"
#include "platform/ui/CommCtrl.h"

class CGridCtrl;
class CWidget;
class CFenraView;

constexpr UINT IDD_VALUE_POPUP = 4568;

class CMsgTxtDetail : public CDialog {
 public:
  explicit CMsgTxtDetail(CWnd* pGrid);
  ~CMsgTxtDetail() override;

  BOOL OnInitDialog() override;
  // The closing step: FALSE does nothing; TRUE checks the entry and writes
  // it into the block (a refusal shows its message and writes nothing).
  void Apply(BOOL bApply);
  // Over the element again (its rectangle on the screen).
  void Realign();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult);
  // The keyboard focus to the first control that takes it.
  void FocusFirstControl();

  CGridCtrl* m_pGrid = nullptr;
  CWidget* m_pWidget = nullptr;
  CEdit* m_pEditValue = nullptr;
  CEdit* m_pEditMinor = nullptr;
  CSpinButtonCtrl* m_pSpinValue = nullptr;
  CSpinButtonCtrl* m_pSpinMinor = nullptr;
  CComboBox* m_pCombo = nullptr;
  CButton* m_pCheck[7] = {};
  CStatic* m_pLabel[7] = {};
  CFenraView* m_pView = nullptr;
  // The element the controls were built for, as it was at the start.
  ValuePopupTarget m_target;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  // The control's window, not yet placed.
  CWnd* CreateControl(const ValuePopupControl& c);
  // Placed on its rectangle and set up from the block.
  void SetUpControl(const ValuePopupControl& c, CWnd* pWnd);
  ValuePopupEntry ReadEntry() const;
  void EnableTimeControls(BOOL bEnable);
  BOOL m_bDestructing = FALSE;
  // The popup's height: the element's, or more where its controls need it.
  int m_nHeight = 0;
};
