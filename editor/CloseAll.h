// The "Close All" dialog: the modified programs with a Save check box each,
// asked once when the application closes.
#pragma once

#include "controls/ExtListCtrl.h"

class CCloseAll : public CDialog {
 public:
  enum { IDD = 4537, kMaxEntries = 200 };
  explicit CCloseAll(CWnd* pParent = nullptr);

  // Appends a program; FALSE (nothing stored) once 200 are listed.
  BOOL AddFile(const CString& name);
  int GetCount() const { return m_nCount; }
  BOOL GetSaveFlag(int i) const { return i >= 0 && i < m_nCount && m_aEntries[i].bSave; }
  const CString& GetName(int i) const { return m_aEntries[i].strName; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnSelectAll();
  LRESULT OnCheckboxClicked(WPARAM wParam, LPARAM lParam);

  struct Entry {
    CString strName;
    BOOL bSave = FALSE;
  };
  Entry m_aEntries[kMaxEntries];
  CExtListCtrl m_list;
  BOOL m_bSelectAll = FALSE;
  int m_nCount = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};
