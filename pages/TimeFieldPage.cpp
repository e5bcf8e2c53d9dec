/*
 * Runs a dialog page with up to four two-part times, each typed as a constant or taken from
 * another block. OnInitDialog creates the run-time combos, chooses the form each field shows,
 * fills the lists and chains the tab order, and these steps build on one another. After that
 * OnCommand matches each notification to a field by its control ids. Edits stay in the page's
 * members: OnOK normalises them and TimeForRecord hands them to a live record.
 * ResetTimeSwitchedOff stands apart, as it changes a block directly.
 */
#include "pages/TimeFieldPage.h"

#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "pages/core/PageRules.h"
#include "platform/ui/CommCtrl.h"

IMPLEMENT_DYNAMIC(CTimeFieldPage, CBlockPage)

CTimeFieldPage::CTimeFieldPage(UINT nIDTemplate, std::initializer_list<TimeFieldIds> fields) : CBlockPage(nIDTemplate) {
  for (const TimeFieldIds& ids : fields) {
    // Further entries are dropped, since m_time has room for kMaxTimeFields.
    if (m_nTimeFields == kMaxTimeFields) break;
    CTimeField& f = m_time[m_nTimeFields++];
    f.m_ids = ids;
    f.m_ref.SetIds({ids.nMajor, ids.nSpinMajor, ids.nButton, ids.nGroup, ids.nBlockCombo});
    f.m_ref.m_constantIds = {ids.nMajor, ids.nSpinMajor, ids.nSeparator, ids.nMinor, ids.nSpinMinor};
    // A field governed by another field's time base has nBase 0, and that 0 must not enter the
    // list as a control id.
    if (ids.nBase) f.m_ref.m_constantIds.push_back(ids.nBase);
  }
}

void CTimeFieldPage::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
  DDX_Check(pDX, IDC_RETENTIVITY, m_bRetentivity);
  for (int i = 0; i < m_nTimeFields; ++i) {
    CTimeField& f = m_time[i];
    DDX_Text(pDX, f.m_ids.nMinor, f.m_nMinor);
    DDX_Text(pDX, f.m_ids.nMajor, f.m_nMajor);
    // MFC wants a range check straight after the exchange of the same control, because a failure
    // returns the focus to the control exchanged last. The minor part has no check here: its limit
    // depends on the time base and is held by OnUpdateMinor and OnSelchangeTimeBase.
    DDV_MinMaxInt(pDX, f.m_nMajor, 0, pagerules::kMaxTimePart);
    if (f.m_ids.nBase) DDX_CBIndex(pDX, f.m_ids.nBase, f.m_nTimeBase);
  }
}

BOOL CTimeFieldPage::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  for (int i = 0; i < m_nTimeFields; ++i) AttachParts({m_time[i].m_ids.nMajor, m_time[i].m_ids.nMinor});
  // The combos must exist before ShowParameterControls, which shows or hides them, and before
  // FillReferenceCombos. The tab order comes after both, because filling can still turn a
  // referenced field back into a constant.
  CreateReferenceCombos();
  ShowParameterControls();
  FillReferenceCombos();
  UpdateUnitLabels();
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  if (CreateTip()) {
    for (int i = 0; i < m_nTimeFields; ++i) {
      AddRangeTip(m_time[i].m_ids.nMajor, 0, pagerules::kMaxTimePart);
      // The major part's range is fixed, so its hint is set once. The minor part's hint is asked
      // for through GetTipText, so that it follows the time base selected at that moment.
      AddQueryTip(m_time[i].m_ids.nMinor);
    }
  }
  return TRUE;
}

CComboBox* CTimeFieldPage::BaseCombo(int i) {
  // A field without its own time base borrows that of field nBaseField. This is a single step: if
  // that field has no combo either, the result is null.
  const int nGoverning = m_time[i].m_ids.nBase ? i : m_time[i].m_ids.nBaseField;
  const UINT nID = m_time[nGoverning].m_ids.nBase;
  return nID ? static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID))) : nullptr;
}

int CTimeFieldPage::GoverningSelection(int i) {
  CComboBox* pBase = BaseCombo(i);
  // No combo and no selection both come out as -1, so callers need one test for the two.
  return pBase ? pBase->GetCurSel() : -1;
}

CString CTimeFieldPage::GetTipText(UINT nID) {
  for (int i = 0; i < m_nTimeFields; ++i)
    if (m_time[i].m_ids.nMinor == nID) return RangeHint(0, pagerules::MaxMinorPart(GoverningSelection(i)));
  return CBlockPage::GetTipText(nID);
}

// Lays the block combo, and the unit combo where there is one, over the place of the constant's
// controls. Window rectangles come in screen coordinates and are converted, because Create expects
// the page's client coordinates. Both combos are created visible; ShowParameterControls then
// settles which form is seen.
void CTimeFieldPage::CreateReferenceCombos() {
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  for (int i = 0; i < m_nTimeFields; ++i) {
    CTimeField& f = m_time[i];
    if (!f.m_ids.nButton) continue;
    CWnd* pMajor = GetDlgItem(static_cast<int>(f.m_ids.nMajor));
    if (!pMajor) continue;
    CRect rcMajor;
    pMajor->GetWindowRect(&rcMajor);
    ScreenToClient(&rcMajor);
    int nRight = CReferenceRow::DefaultComboRect(this, f.m_ref.m_ids).right;
    if (f.m_ids.nUnitCombo && f.m_ids.nBase) {
      CRect rcBase;
      GetDlgItem(static_cast<int>(f.m_ids.nBase))->GetWindowRect(&rcBase);
      ScreenToClient(&rcBase);
      // With a time base from x = 100 to 200, the unit combo spans 110 to 200 and the block combo
      // ends at 108, leaving a gap of 2. The height of 100 includes the dropped-down list.
      const CRect rcUnit(rcBase.left + rcBase.Width() / 10, rcBase.top, rcBase.right, rcBase.top + 100);
      f.m_cbUnit.Create(dwStyle, rcUnit, this, f.m_ids.nUnitCombo);
      f.m_cbUnit.AddString(PageText(173, u"Minutes"));
      f.m_cbUnit.AddString(PageText(174, u"Seconds"));
      f.m_cbUnit.AddString(PageText(1212, u"MilliSeconds"));
      // The list position is the stored unit: 0 minutes, 1 seconds, 2 milliseconds. Changing the
      // order of the strings would change the meaning of stored units.
      f.m_cbUnit.SetCurSel(f.m_nRefUnit);
      nRight = rcUnit.left - 2;
    }
    f.m_ref.CreateCombo(this, CRect(rcMajor.left, rcMajor.top, nRight, rcMajor.top + 200));
  }
}

void CTimeFieldPage::FillTimeBaseCombo(int i) {
  CTimeField& f = m_time[i];
  auto* pBase = f.m_ids.nBase ? static_cast<CComboBox*>(GetDlgItem(static_cast<int>(f.m_ids.nBase))) : nullptr;
  if (!pBase) return;
  pBase->ResetContent();
  pBase->AddString(PageText(1245, u"Hours(h:m)"));
  pBase->AddString(PageText(171, u"Minutes(m:s)"));
  pBase->AddString(PageText(172, u"Seconds(s:1/100s)"));
  // ResetContent has cleared the selection, so it is restored from the member, with a negative
  // value taken as seconds. OnSelchangeTimeBase keeps the member current, which lets a refill
  // after a toggle keep the user's choice.
  if (f.m_nTimeBase < 0) f.m_nTimeBase = pagerules::TIMEBASE_SECONDS;
  pBase->SetCurSel(f.m_nTimeBase);
}

void CTimeFieldPage::ShowConstantControls(int i, BOOL bShow) {
  CTimeField& f = m_time[i];
  f.m_ref.ShowForm(this, !bShow);
  // The unit belongs to the reference, so its combo shows exactly when the constant is hidden.
  if (f.m_cbUnit.GetSafeHwnd()) f.m_cbUnit.ShowWindow(bShow ? SW_HIDE : SW_SHOW);
  if (bShow)
    for (UINT nID : {f.m_ids.nMajor, f.m_ids.nMinor})
      if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) pEdit->LimitText(2);
}

void CTimeFieldPage::ShowParameterControls() {
  for (int i = 0; i < m_nTimeFields; ++i) {
    CTimeField& f = m_time[i];
    for (UINT nID : {f.m_ids.nSpinMajor, f.m_ids.nSpinMinor})
      if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID))))
        pSpin->SetRange32(0, pagerules::kMaxTimePart);
    for (UINT nID : {f.m_ids.nMajor, f.m_ids.nMinor})
      if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) pEdit->LimitText(2);
    if (f.m_ids.nButton) EnableIds({f.m_ids.nButton}, m_bCanReference);
    // The flag is set from the block pointer, so the two agree when the page opens.
    f.m_ref.m_bUseRef = f.IsReferenced();
    ShowConstantControls(i, !f.IsReferenced());
    FillTimeBaseCombo(i);
  }
}

BOOL CTimeFieldPage::OfferReferences() { return TRUE; }
void CTimeFieldPage::UpdateUnitLabels() {}

void CTimeFieldPage::FillReferenceCombos() {
  // Cleared before the early returns, so that no stale list remains when there is no document or
  // references are not offered.
  for (int i = 0; i < m_nTimeFields; ++i)
    if (m_time[i].m_ref.m_cbBlock.GetSafeHwnd()) m_time[i].m_ref.m_cbBlock.ResetContent();
  ApplyNameRule();
  CFenraDoc* pDoc = GetDoc();
  if (!pDoc) return;
  if (!OfferReferences()) {
    for (int i = 0; i < m_nTimeFields; ++i) {
      CTimeField& f = m_time[i];
      if (!f.m_ids.nButton) continue;
      ShowIds({f.m_ids.nButton}, FALSE);
      // Without m_bDropRefsNotOffered the field keeps its reference and its present form; the
      // button alone disappears.
      if (!m_bDropRefsNotOffered) continue;
      f.m_ref.m_bUseRef = FALSE;
      f.m_ref.m_pRefBlock = nullptr;
      ShowConstantControls(i, TRUE);
      FillTimeBaseCombo(i);
    }
    return;
  }
  for (int i = 0; i < m_nTimeFields; ++i) {
    CTimeField& f = m_time[i];
    if (!f.m_ids.nButton) continue;
    f.m_ref.Fill(pDoc, m_nBlockId);
    if (!f.IsReferenced()) {
      f.m_nRefUnit = 0;
      if (f.m_cbUnit.GetSafeHwnd()) f.m_cbUnit.SetCurSel(0);
    }
  }
}

void CTimeFieldPage::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  for (int i = 0; i < m_nTimeFields; ++i) {
    const CTimeField& f = m_time[i];
    // The chain takes the controls of the form in use, which is why each toggle has to rebuild it.
    if (f.m_ref.m_bUseRef) {
      chain.push_back(const_cast<CComboBox*>(&f.m_ref.m_cbBlock));
      if (f.m_cbUnit.GetSafeHwnd()) chain.push_back(const_cast<CComboBox*>(&f.m_cbUnit));
    } else {
      for (UINT nID : {f.m_ids.nMajor, f.m_ids.nMinor, f.m_ids.nBase})
        if (nID) chain.push_back(GetDlgItem(static_cast<int>(nID)));
    }
    if (f.m_ids.nButton) chain.push_back(GetDlgItem(static_cast<int>(f.m_ids.nButton)));
    for (UINT nID : m_afterFieldTabIds[i]) chain.push_back(GetDlgItem(static_cast<int>(nID)));
  }
  for (UINT nID : m_tailTabIds) chain.push_back(GetDlgItem(static_cast<int>(nID)));
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

void CTimeFieldPage::OnReference(int i) {
  // The page alone changes: the running block keeps its reference until
  // Apply sends the record (ResetTimeSwitchedOff), so Cancel leaves it whole.
  CTimeField& f = m_time[i];
  // A TRUE result means the field now shows its reference. The unit combo was hidden with the
  // constant form and has to be shown again here.
  if (f.m_ref.Toggle(this, GetDoc())) {
    if (f.m_cbUnit.GetSafeHwnd()) f.m_cbUnit.ShowWindow(SW_SHOW);
  } else {
    ShowConstantControls(i, TRUE);
    if (m_bRefillBaseOnToggle) FillTimeBaseCombo(i);
  }
  UpdateUnitLabels();
  UpdateTabOrder();
  SetModified(TRUE);
}

void CTimeFieldPage::OnSelchangeTimeBase(int i) {
  CComboBox* pBase = BaseCombo(i);
  if (!pBase) return;
  const int nSel = pBase->GetCurSel();
  if (nSel != m_time[i].m_nTimeBase) {
    // One time base can govern several fields, so each minor part that depends on it is clamped. A
    // minor part of 75 is valid as hundredths under seconds, but becomes 59 when the base changes
    // to minutes.
    for (int k = 0; k < m_nTimeFields; ++k) {
      const int nGoverning = m_time[k].m_ids.nBase ? k : m_time[k].m_ids.nBaseField;
      if (nGoverning != i) continue;
      CWnd* pMinor = GetDlgItem(static_cast<int>(m_time[k].m_ids.nMinor));
      if (!pMinor) continue;
      const int nMinor = TextToInt(pMinor->GetWindowText());
      const int nClamped = pagerules::ClampMinorPart(nMinor, nSel);
      if (nClamped != nMinor) pMinor->SetWindowText(CString::Formatted(u"%d", nClamped));
    }
    m_time[i].m_nTimeBase = nSel;
  }
  UpdateUnitLabels();
  SetModified(TRUE);
}

void CTimeFieldPage::OnUpdateMinor(int i) {
  CWnd* pMinor = GetDlgItem(static_cast<int>(m_time[i].m_ids.nMinor));
  const int nSel = GoverningSelection(i);
  if (!pMinor || nSel < 0) return;
  const int nMinor = TextToInt(pMinor->GetWindowText());
  const int nClamped = pagerules::ClampMinorPart(nMinor, nSel);
  // Setting the text raises EN_UPDATE again, and the comparison ends that loop. Typing 75 under
  // minutes writes 59; the second pass finds 59 unchanged and stops.
  if (nClamped != nMinor) pMinor->SetWindowText(CString::Formatted(u"%d", nClamped));
}

BOOL CTimeFieldPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  for (int i = 0; i < m_nTimeFields; ++i) {
    const TimeFieldIds& ids = m_time[i].m_ids;
    // The second test of the id keeps a field without this control, whose id is 0, from matching a
    // command with id 0. The combo tests below do the same.
    if (nCode == BN_CLICKED && nID == ids.nButton && ids.nButton) {
      OnReference(i);
      return TRUE;
    }
    if (nCode == CBN_SELCHANGE && nID == ids.nBlockCombo && ids.nBlockCombo) {
      m_time[i].m_ref.TakeSelection(GetDoc());
      SetModified(TRUE);
      return TRUE;
    }
    if (nCode == CBN_SELCHANGE && nID == ids.nBase && ids.nBase) {
      OnSelchangeTimeBase(i);
      return TRUE;
    }
    if (nCode == CBN_SELCHANGE && nID == ids.nUnitCombo && ids.nUnitCombo) {
      SetModified(TRUE);
      return TRUE;
    }
    // The edit notifications do not return here, so CBlockPage::OnCommand receives them as well.
    if (nCode == EN_UPDATE && nID == ids.nMinor) OnUpdateMinor(i);
    if (nCode == EN_CHANGE && (nID == ids.nMinor || nID == ids.nMajor)) SetModified(TRUE);
  }
  if (nCode == BN_CLICKED && (nID == IDC_RETENTIVITY || nID == IDC_PROTECTION)) SetModified(TRUE);
  return CBlockPage::OnCommand(wParam, lParam);
}

int CTimeFieldPage::GetRefUnitSelection(int i) const {
  const CTimeField& f = m_time[i];
  const int nSel = f.m_cbUnit.GetSafeHwnd() ? f.m_cbUnit.GetCurSel() : f.m_nRefUnit;
  return nSel < 0 ? 0 : nSel;
}

void CTimeFieldPage::TimeForRecord(int i, int& nMinor, int& nMajor, int& nBase, int& nUnit) {
  CTimeField& f = m_time[i];
  if (f.IsReferenced()) {
    // The zeros go to the record alone; the field's own constant stays in the page until OnOK
    // clears it. A constant 5:30 in minutes is passed on as major 5, minor 30, base 1.
    nMinor = nMajor = 0;
    nBase = pagerules::TIMEBASE_SECONDS;
  } else {
    nMinor = f.m_nMinor;
    nMajor = f.m_nMajor;
    nBase = f.m_nTimeBase;
  }
  f.m_nRefUnit = GetRefUnitSelection(i);
  nUnit = f.m_nRefUnit;
}

void CTimeFieldPage::OnOK() {
  for (int i = 0; i < m_nTimeFields; ++i) {
    CTimeField& f = m_time[i];
    if (!f.m_ids.nButton) continue;
    // The two tests differ when the flag is set but no block is chosen. By block, the field goes
    // back to its constant; by flag, it stays a reference with time 0:0 and no block.
    const BOOL bReferenced = m_bRefByBlock ? f.IsReferenced() : f.m_ref.m_bUseRef;
    if (bReferenced) {
      f.m_nMinor = f.m_nMajor = 0;
      f.m_nRefUnit = GetRefUnitSelection(i);
      f.m_ref.m_bUseRef = TRUE;
    } else {
      f.m_nRefUnit = 0;
      f.m_ref.m_bUseRef = FALSE;
      f.m_ref.m_pRefBlock = nullptr;
    }
  }
  CBlockPage::OnOK();
}

void ResetTimeSwitchedOff(CBlockObj& b, int nRefSlot, const CBlockObj* pNewRef) {
  // The slot's old pointer is the sign that the time was referenced, so the call has to come
  // before the caller overwrites it. Replacing one block by another does not restart the time, nor
  // does a time that was constant already.
  if (!b.m_pRefBlock[nRefSlot] || pNewRef) return;
  b.m_dValue = 0;
  // The timing flag exists in CBlockTime, so for other blocks the elapsed value alone is cleared.
  if (auto* pTime = dynamic_cast<CBlockTime*>(&b)) pTime->m_bTiming = 0;
  b.m_nRefId[nRefSlot] = -1;
  b.m_pRefBlock[nRefSlot] = nullptr;
}
