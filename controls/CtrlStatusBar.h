// The main frame's status bar: panes inserted and removed at run time, and
// child windows (a label, a button) kept over their panes.
#pragma once

#include <QtCore/QPointer>
#include <memory>
#include <vector>

#include "platform/ui/Afx.h"

struct StatusPaneControl {
  HWND hWnd = nullptr;
  UINT nPaneID = 0;
  BOOL bAutoDestroy = FALSE;
  QPointer<QWidget> widget;   // tells whether the window still exists
};

struct StatusPaneInfo {
  UINT nID = 0;
  int cxWidth = 0;
  UINT nStyle = 0;
  UINT nFlags = 0;
  CString strText;
};

class CCtrlStatusBar : public CStatusBar {
 public:
  ~CCtrlStatusBar() override;
  BOOL AddPane(UINT nID, int nIndex);
  BOOL RemovePane(UINT nID);
  BOOL AddPaneControl(HWND hWnd, UINT nPaneID, BOOL bAutoDestroy);
  BOOL GetPane(int nIndex, StatusPaneInfo& info) const;
  BOOL SetPane(int nIndex, const StatusPaneInfo& info);
  void RepositionPaneControls();
  // The rectangle a pane's control takes (the bar's client coordinates).
  CRect PaneControlRect(int nIndex) const;
  const std::vector<StatusPaneControl*>& GetPaneControls() const { return m_arrPaneControls; }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnSize(UINT nType, int cx, int cy) override;
  void OnDestroy() override;
  void FreeControls();
  void RepositionLater();
  class PaneWatcher;
  QPointer<QObject> m_pWatcher;   // owned by the bar's widget
  std::vector<StatusPaneControl*> m_arrPaneControls;
  BOOL m_bRepositionPosted = FALSE;
  std::shared_ptr<CCtrlStatusBar*> m_self = std::make_shared<CCtrlStatusBar*>(this);
};
