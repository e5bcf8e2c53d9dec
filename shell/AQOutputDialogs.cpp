/*
 * Edits two tables of the properties document through 32 edits or 32 combo boxes with consecutive
 * ids, so index i means the same output in the table and among the controls. OnInitDialog copies
 * the entries into the controls and accepts a table shorter than 32; OnOK grows the table to 32
 * before it writes back. Each of these steps fetches the document anew and leaves out the copying
 * when there is none.
 */
#include "shell/AQOutputDialogs.h"

#include "document/FenraDoc.h"
#include "shell/PropertiesSheet.h"

namespace {
constexpr double kStopMin = 0.0, kStopMax = 10.0;
}  // namespace

CFixedValueDlg::CFixedValueDlg(CWnd* pParent) : CDialog(IDD_FIXED_VALUE, pParent) {}

void CFixedValueDlg::DoDataExchange(CDataExchange* pDX) {
  for (int i = 0; i < AQ_ENTRY_COUNT; ++i)
    if (!m_edit[i].m_hWnd) DDX_Control(pDX, IDC_FIRST_STOP_VALUE + i, m_edit[i]);
}

BOOL CFixedValueDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_balloon.Create(this);
  const CString tip = RangeHint(0, 10) + u"V";
  const CFenraDoc* doc = GetPropertiesDocument();
  for (int i = 0; i < AQ_ENTRY_COUNT; ++i) {
    CNumberEdit& e = m_edit[i];
    if (doc && i < doc->m_aqStopValues.GetSize()) e.SetDouble(doc->m_aqStopValues[i]);
    e.SetMaxWholeDigits(2);
    e.SetMaxDecimals(2);
    e.AllowNegative(FALSE);
    e.SetRange(kStopMin, kStopMax);
    e.ModifyFlags(NF_CLAMP_ON_KILLFOCUS, 0);
    m_balloon.AddTool(&e, tip, nullptr, static_cast<UINT>(IDC_FIRST_STOP_VALUE + i));
  }
  return TRUE;
}

void CFixedValueDlg::OnOK() {
  CFenraDoc* doc = GetPropertiesDocument();
  if (doc) {
    if (doc->m_aqStopValues.GetSize() < AQ_ENTRY_COUNT) doc->m_aqStopValues.SetSize(AQ_ENTRY_COUNT);
    for (int i = 0; i < AQ_ENTRY_COUNT; ++i) {
      // The value as the edit holds it to its range (a value typed and not yet left included).
      double v = m_edit[i].GetDouble();
      // Two whole digits let the user type 12.5, which is stored as 10.0.
      doc->m_aqStopValues[i] = v < kStopMin ? kStopMin : v > kStopMax ? kStopMax : v;
    }
  }
  CDialog::OnOK();
}

BOOL CFixedValueDlg::PreTranslateMessage(MSG* pMsg) {
  // The tip gets the message first, because the base class may consume it.
  m_balloon.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

CRangeTypeDlg::CRangeTypeDlg(CWnd* pParent) : CDialog(IDD_RANGE_TYPE, pParent) {}

BOOL CRangeTypeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CFenraDoc* doc = GetPropertiesDocument();
  for (int i = 0; i < AQ_ENTRY_COUNT; ++i) {
    auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_FIRST_RANGE_TYPE + i));
    if (!c) continue;
    c->ResetContent();
    // The stored byte is the list position, 0 for this entry and 1 for the next, so their order
    // must not change.
    c->AddString(u"0-20 mA / 0-10V");
    c->AddString(u"4-20 mA");
    if (doc && i < doc->m_aqRangeTypes.GetSize()) c->SetCurSel(doc->m_aqRangeTypes[i]);
  }
  return TRUE;
}

void CRangeTypeDlg::OnOK() {
  CFenraDoc* doc = GetPropertiesDocument();
  if (doc) {
    if (doc->m_aqRangeTypes.GetSize() < AQ_ENTRY_COUNT) doc->m_aqRangeTypes.SetSize(AQ_ENTRY_COUNT);
    for (int i = 0; i < AQ_ENTRY_COUNT; ++i) {
      auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_FIRST_RANGE_TYPE + i));
      const int sel = c ? c->GetCurSel() : -1;
      // A combo box without a selection leaves the document's entry as it was.
      if (sel >= 0) doc->m_aqRangeTypes[i] = static_cast<BYTE>(sel);
    }
  }
  CDialog::OnOK();
}
