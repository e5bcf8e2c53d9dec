/*
 * Edits a document's message text settings through a modal dialog working on copies, next to the
 * arithmetic and cell rules it applies. RunMessageTextSettings copies the document's values into
 * the dialog, runs it, and writes them back after OK. While the dialog is open, edits to the
 * character time recompute the line time, and a new list choice updates its description.
 * Confirming a changed character set empties message cells in the document from within OnOK,
 * before the settings themselves are written back.
 */
#include "messagetext/MsgTxtSettingDlg.h"

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "platform/ui/CommCtrl.h"

namespace {

constexpr UINT IDC_CHARSET1 = 1339;
constexpr UINT IDC_CHARSET2 = 1340;
constexpr UINT IDC_DEFAULT_SET1 = 1380;
constexpr UINT IDC_TICKER_CHAR = 1336;
constexpr UINT IDC_TICKER_CHAR_SPIN = 1337;
constexpr UINT IDC_TICKER_LINE = 1551;
constexpr UINT IDC_AI_FILTER = 1338;
constexpr UINT IDC_SCOPE_TIME = 1283;
constexpr UINT IDC_SCOPE_SPIN = 1285;
constexpr UINT IDC_CS1_TEXT = 1382;
constexpr UINT IDC_CS2_TEXT = 1383;

CComboBox* Combo(CWnd* pDlg, UINT nId) { return static_cast<CComboBox*>(pDlg->GetDlgItem(static_cast<int>(nId))); }

// The leading number of a field (what the user typed so far).
int LeadingNumber(const CString& text) {
  // The bound on v stops the loop after at most eight digits, so the result (99999999 at most)
  // fits an int. An empty field, or one that starts with a non-digit, gives 0.
  long long v = 0;
  for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && v < 10000000; ++i)
    v = v * 10 + (text[i] - u'0');
  return static_cast<int>(v);
}

}  // namespace

int TickerLineTimeFor(int nCharMs) {
  const long long t = nCharMs;
  // 1250 is cut to 1200 and gives 12000; 50 is cut to 0 and is raised to 1000 below.
  long long line = (t - t % 100) * 10;
  if (line < 1000) line = 1000;
  if (line > 100000) line = 100000;
  return static_cast<int>(line);
}

int TickerSpinDelta(int nPos, int nDirection) {
  // Zero comes back from here alone, and OnNotify takes it as the sign to refuse the step.
  // Otherwise 250 going up has rest 50 and steps by 50 to 300.
  if (nDirection > 0 && nPos < 100) return 0;
  // The position first becomes p + 99d - ((p + 100d) mod 100), then moves by d.
  int rest = (nPos + 100 * nDirection) % 100;
  if (rest < 0) rest += 100;
  return 100 * nDirection - rest;
}

// DoDataExchange checks the same limits with its own literals, so a change of range or step
// belongs in both places.
BOOL IsValidTickerCharTime(int nCharMs) { return nCharMs >= 100 && nCharMs <= 10000 && nCharMs % 100 == 0; }

CString CharSetDescription(int nIndex) {
  switch (nIndex) {
    case 0: return u"SC:Simplified Chinese, English";
    case 1: return u"TC:Traditional Chinese, English";
    // Index 2 and also an index outside the list, such as -1 for no selection, end up here.
    default: return u"Others:English, Spanish,...";
  }
}

int RemoveWideCellsOfSet(CBlockMSGTEXT* pMsg, int nSet) {
  if (!pMsg || nSet < 0 || nSet > 1) return 0;
  int nRemoved = 0;
  for (int r = 1; r < CBlockMSGTEXT::ROWS; ++r)
    for (int c = 1; c < CBlockMSGTEXT::COLUMNS; ++c) {
      CString& cell = nSet == 0 ? pMsg->m_strCell[r][c] : pMsg->m_strCell2[r][c];
      // Just the first character decides, whatever the new set is: a cell starting with é (0xE9)
      // is emptied, one starting with A (0x41) stays.
      if (!cell.IsEmpty() && cell[0] >= 0x80) {
        cell.Empty();
        ++nRemoved;
      }
    }
  return nRemoved;
}

int RemoveCellsOfChangedSets(CFenraDoc* pDoc, BOOL bSet1Changed, BOOL bSet2Changed) {
  if (!pDoc) return 0;
  int nRemoved = 0;
  for (CObject* p : pDoc->m_blockList) {
    // The block list mixes block types; the cast yields null for those that are no message text.
    auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(p);
    if (!pMsg) continue;
    if (bSet1Changed) nRemoved += RemoveWideCellsOfSet(pMsg, 0);
    if (bSet2Changed) nRemoved += RemoveWideCellsOfSet(pMsg, 1);
  }
  return nRemoved;
}

// The document must not be null here or in WriteMsgTxtSettings; RunMessageTextSettings checks it
// first. A further setting has to be carried through both functions and through LoadFrom and
// Settings.
MsgTxtSettings ReadMsgTxtSettings(const CFenraDoc* pDoc) {
  MsgTxtSettings s;
  s.nCharSet1 = pDoc->m_nCharSet1;
  s.nCharSet2 = pDoc->m_nCharSet2;
  s.nDefaultCharSet = pDoc->m_nDefaultCharSet;
  s.nTickerCharMs = pDoc->m_nTickerCharMs;
  s.nTickerLineMs = pDoc->m_nTickerLineMs;
  s.nAnalogFilter = pDoc->m_nAIFilterIndex;
  s.nScopeTime = pDoc->m_nScopeTime;
  return s;
}

void WriteMsgTxtSettings(CFenraDoc* pDoc, const MsgTxtSettings& s) {
  pDoc->m_nCharSet1 = s.nCharSet1;
  pDoc->m_nCharSet2 = s.nCharSet2;
  pDoc->m_nDefaultCharSet = s.nDefaultCharSet;
  pDoc->m_nTickerCharMs = s.nTickerCharMs;
  pDoc->m_nTickerLineMs = s.nTickerLineMs;
  pDoc->m_nAIFilterIndex = s.nAnalogFilter;
  pDoc->m_nScopeTime = s.nScopeTime;
}

// ---- the dialog --------------------------------------------------------------

CMsgTxtSetting::CMsgTxtSetting(CWnd* pParent) : CDialog(347, pParent) {}

void CMsgTxtSetting::LoadFrom(const MsgTxtSettings& s) {
  // The old indexes keep the state at opening, so OnOK sees a set that was changed and then
  // changed back as unchanged.
  m_nCharSet1 = m_nOldCharSet1 = s.nCharSet1;
  m_nCharSet2 = m_nOldCharSet2 = s.nCharSet2;
  m_nDefaultCharSet = s.nDefaultCharSet;
  m_nTickerCharMs = static_cast<UINT>(s.nTickerCharMs);
  m_nTickerLineMs = static_cast<UINT>(s.nTickerLineMs);
  m_nAnalogFilter = s.nAnalogFilter;
  m_nScopeTime = s.nScopeTime;
}

MsgTxtSettings CMsgTxtSetting::Settings() const {
  MsgTxtSettings s;
  s.nCharSet1 = m_nCharSet1;
  s.nCharSet2 = m_nCharSet2;
  s.nDefaultCharSet = m_nDefaultCharSet;
  s.nTickerCharMs = static_cast<int>(m_nTickerCharMs);
  s.nTickerLineMs = static_cast<int>(m_nTickerLineMs);
  s.nAnalogFilter = m_nAnalogFilter;
  s.nScopeTime = m_nScopeTime;
  return s;
}

BOOL CMsgTxtSetting::OnInitDialog() {
  // The lists first, so that the exchange can select their entries.
  for (UINT nId : {IDC_CHARSET1, IDC_CHARSET2})
    if (CComboBox* p = Combo(this, nId); p && p->GetCount() == 0)
      for (const char16_t* s : {u"SC", u"TC", u"Others"}) p->AddString(s);
  // The setting is the index in this list, not the time: 400 is stored as 2. Reordering the
  // entries would change the meaning of stored values.
  if (CComboBox* p = Combo(this, IDC_AI_FILTER); p && p->GetCount() == 0)
    for (const char16_t* s : {u"100", u"200", u"400", u"800", u"1000"}) p->AddString(s);
  CDialog::OnInitDialog();
  if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_TICKER_CHAR_SPIN))) {
    pSpin->SetRange32(100, 10000);
    pSpin->SetPos32(static_cast<int>(m_nTickerCharMs));
  }
  // Five digits are enough for the upper limits, 10000 and 50000.
  for (UINT nId : {IDC_TICKER_CHAR, IDC_SCOPE_TIME})
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nId)))) pEdit->SetLimitText(5);
  if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SCOPE_SPIN))) pSpin->SetRange32(5, 50000);
  SetDlgItemText(IDC_CS1_TEXT, CharSetDescription(m_nCharSet1));
  SetDlgItemText(IDC_CS2_TEXT, CharSetDescription(m_nCharSet2));
  return TRUE;
}

void CMsgTxtSetting::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_CHARSET1, m_nCharSet1);
  DDX_CBIndex(pDX, IDC_CHARSET2, m_nCharSet2);
  DDX_Radio(pDX, IDC_DEFAULT_SET1, m_nDefaultCharSet);
  DDX_CBIndex(pDX, IDC_AI_FILTER, m_nAnalogFilter);
  DDX_Text(pDX, IDC_SCOPE_TIME, m_nScopeTime);
  // Each range check follows the exchange of its own field, because a failed check returns the
  // focus to the field exchanged last.
  DDV_MinMaxInt(pDX, m_nScopeTime, 5, 50000);
  DDX_Text(pDX, IDC_TICKER_CHAR, m_nTickerCharMs);
  DDV_MinMaxUInt(pDX, m_nTickerCharMs, 100, 10000);
  // Checked on saving only, so a stored time off the 100 grid can still be displayed. Fail throws,
  // which makes UpdateData return FALSE and leaves the line time unread.
  if (pDX->m_bSaveAndValidate && m_nTickerCharMs % 100 != 0) {
    AfxMessageBox(AfxLoadUiString(7120), MB_ICONEXCLAMATION);  // 100 to 1000 in steps of 100
    pDX->PrepareEditCtrl(IDC_TICKER_CHAR);
    pDX->Fail();
  }
  // Comes after the character time: if filling that field raises EN_UPDATE, OnCommand puts the
  // suggested line time here, and this exchange then restores the stored one.
  DDX_Text(pDX, IDC_TICKER_LINE, m_nTickerLineMs);
  DDV_MinMaxUInt(pDX, m_nTickerLineMs, 1000, 100000);
}

void CMsgTxtSetting::OnSelchangeCharSet(UINT nCombo) {
  CComboBox* pCombo = Combo(this, nCombo);
  if (!pCombo) return;
  const int nSel = pCombo->GetCurSel();
  int& member = nCombo == IDC_CHARSET1 ? m_nCharSet1 : m_nCharSet2;
  // Nothing selected, or the same entry again, leaves member and description alone.
  if (nSel < 0 || nSel == member) return;
  member = nSel;
  SetDlgItemText(nCombo == IDC_CHARSET1 ? IDC_CS1_TEXT : IDC_CS2_TEXT, CharSetDescription(nSel));
}

BOOL CMsgTxtSetting::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nId = LOWORD(wParam);
  const UINT nCode = HIWORD(wParam);
  if (nCode == CBN_SELCHANGE && (nId == IDC_CHARSET1 || nId == IDC_CHARSET2)) {
    OnSelchangeCharSet(nId);
    return TRUE;
  }
  // Each edit of the character time replaces the line time, even one typed by hand: 1500 gives
  // 15000. The line time can be adjusted afterwards.
  if (nCode == EN_UPDATE && nId == IDC_TICKER_CHAR) {
    const CString strLine =
        CString::Formatted(u"%d", TickerLineTimeFor(LeadingNumber(GetDlgItemText(IDC_TICKER_CHAR))));
    if (GetDlgItemText(IDC_TICKER_LINE) != strLine) SetDlgItemText(IDC_TICKER_LINE, strLine);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CMsgTxtSetting::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
  if (pHdr && pHdr->code == UDN_DELTAPOS && pHdr->idFrom == IDC_TICKER_CHAR_SPIN) {
    auto* pUpDown = reinterpret_cast<NMUPDOWN*>(lParam);
    const int nField = LeadingNumber(GetDlgItemText(IDC_TICKER_CHAR));
    const int nStep = TickerSpinDelta(nField, pUpDown->iDelta > 0 ? 1 : -1);
    // The control adds iDelta to its own position, which may lag behind the typed text. With
    // position 1000 and 1250 typed, a step up is 50 and iDelta becomes 300, giving 1300. A nonzero
    // result cancels the move.
    pUpDown->iDelta = nField + nStep - pUpDown->iPos;
    *pResult = nStep == 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CMsgTxtSetting::OnOK() {
  // The values are checked before anything is removed, so that a refused
  // value followed by Cancel leaves every message as it was.
  if (!UpdateData(TRUE)) return;
  const BOOL bSet1Changed = m_nCharSet1 != m_nOldCharSet1;
  const BOOL bSet2Changed = m_nCharSet2 != m_nOldCharSet2;
  if (bSet1Changed || bSet2Changed) {
    // Any answer but Yes keeps the dialog open with the new choices, and no cell has been touched
    // yet.
    if (AfxMessageBox(AfxLoadUiString(7121), MB_YESNO) != IDYES)
      return;
    RemoveCellsOfChangedSets(m_pDoc, bSet1Changed, bSet2Changed);
  }
  // Ends the dialog directly, since UpdateData has already read and checked the fields.
  EndDialog(IDOK);
}

BOOL RunMessageTextSettings(CFenraDoc* pDoc) {
  if (!pDoc) return FALSE;
  CMsgTxtSetting dlg(nullptr);
  dlg.m_pDoc = pDoc;
  dlg.LoadFrom(ReadMsgTxtSettings(pDoc));
  // On Cancel the dialog's copies are dropped and the document keeps its settings.
  if (dlg.DoModal() != IDOK) return FALSE;
  WriteMsgTxtSettings(pDoc, dlg.Settings());
  return TRUE;
}
