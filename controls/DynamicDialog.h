// Dynamic dialogs: dialogs whose controls follow their size through the
// layout engine, their form for child windows and for docking bars, and the
// sizing bar with a caption that hosts one such dialog.
#pragma once

#include "controls/DynamicLayout.h"
#include "controls/SizingControlBar.h"

class cdxCDynamicDialog : public CDialog, public cdxCDynamicLayoutEngine {
  DECLARE_DYNAMIC(cdxCDynamicDialog)

 public:
  cdxCDynamicDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr, DWORD dwDirections = flSizeX | flSizeY,
                    DWORD dwOptions = flSWPCopyBits);
  ~cdxCDynamicDialog() override;
  BOOL OnInitDialog() override;
  BOOL DestroyWindow() override;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  LRESULT OnSizingMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetMinMaxInfoMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnParentNotifyMsg(WPARAM wParam, LPARAM lParam);
  // The window may be sized down to the engine's minimum (its initial client size).
  void ApplyMinimumSize();
};

class cdxCDynamicChildDlg : public cdxCDynamicDialog {
  DECLARE_DYNAMIC(cdxCDynamicChildDlg)

 public:
  using cdxCDynamicDialog::cdxCDynamicDialog;
};

class cdxCDynamicBarDlg : public cdxCDynamicChildDlg {
  DECLARE_DYNAMIC(cdxCDynamicBarDlg)

 public:
  cdxCDynamicBarDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr, DWORD dwDirections = flSizeX | flSizeY,
                    DWORD dwOptions = flSWPCopyBits)
      : cdxCDynamicChildDlg(nIDTemplate, pParentWnd, dwDirections, dwOptions), m_nBarTemplateID(nIDTemplate) {}
  // Makes the dialog a child window of the parent (the hosting bar).
  virtual BOOL Create(CWnd* pParentWnd);
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
  void OnOK() override {}
  void OnCancel() override {}

  UINT m_nBarTemplateID;
};

class cdxCDynamicBar : public CSizingControlBarCF {
  DECLARE_DYNAMIC(cdxCDynamicBar)

 public:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  BOOL IsDialogStarted() const { return m_pDlg && m_pDlg->IsStarted(); }

  cdxCDynamicBarDlg* m_pDlg = nullptr;   // the hosted dialog, owned by the subclass

 protected:
  DECLARE_MESSAGE_MAP()
  int OnCreate(LPCREATESTRUCT lpcs) override;
};
