/*
 * Gathers names before the dialog is shown, lists them with a check box each, and keeps the
 * answers in m_aEntries, where GetSaveFlag reads them without touching the list control. Row i
 * stands for entry i throughout, and the rows are built once in OnInitDialog, so AddFile has to
 * come first.
 */
#include "editor/CloseAll.h"

BEGIN_MESSAGE_MAP(CCloseAll, CDialog)
  ON_BN_CLICKED(1129, &CCloseAll::OnSelectAll)
  ON_MESSAGE(WM_XLISTCTRL_CHECKBOX_CLICKED, &CCloseAll::OnCheckboxClicked)
END_MESSAGE_MAP()

CCloseAll::CCloseAll(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CCloseAll::AddFile(const CString& name) {
  if (m_nCount >= kMaxEntries) return FALSE;
  m_aEntries[m_nCount].strName = name;
  m_aEntries[m_nCount].bSave = FALSE;
  ++m_nCount;
  return TRUE;
}

void CCloseAll::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 1000, m_list);
  DDX_Check(pDX, 1129, m_bSelectAll);
}

BOOL CCloseAll::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  m_list.EnableToolTips(TRUE);
  // Two columns that fill the control: "Save" and "File Name".
  CRect rc;
  m_list.GetWindowRect(&rc);
  int w = rc.Width();
  // A control 322 wide gives 320 * 14 / 64 = 70 here and 322 - 4 - 70 = 248 for the names, 4 short
  // of the full width.
  int save = (w - 2) * 14 / 64;
  m_list.InsertColumn(0, u"Save", LVCFMT_LEFT, save);
  m_list.InsertColumn(1, u"File Name", LVCFMT_LEFT, w - 4 - save);
  if (CHeaderCtrl* h = m_list.GetHeaderCtrl())
    for (int i = 0; i < h->GetItemCount(); ++i) h->SetItemFormat(i, HDF_STRING | HDF_LEFT);
  m_list.SetRedraw(FALSE);
  for (int i = 0; i < m_nCount; ++i) {
    m_list.InsertItem(i, u"");
    m_list.SetCheckbox(i, 0, 0);
    m_list.SetItemText(i, 1, m_aEntries[i].strName);
  }
  m_list.SetRedraw(TRUE);
  return TRUE;
}

void CCloseAll::OnSelectAll() {
  m_bSelectAll = !m_bSelectAll;
  for (int i = 0; i < m_nCount; ++i) {
    m_list.SetCheckbox(i, 0, m_bSelectAll ? 1 : 0);
    m_aEntries[i].bSave = m_bSelectAll;
  }
}

LRESULT CCloseAll::OnCheckboxClicked(WPARAM wParam, LPARAM) {
  int row = static_cast<int>(wParam);
  // The flag is flipped, not read from the box, so the two must start out equal; OnSelectAll sets
  // both together.
  if (row >= 0 && row < m_nCount && !m_aEntries[row].strName.IsEmpty()) m_aEntries[row].bSave = !m_aEntries[row].bSave;
  return 0;
}
