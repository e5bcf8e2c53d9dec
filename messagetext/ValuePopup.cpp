#include "messagetext/ValuePopup.h"

#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "blocks/BlockObj.h"
#include "controls/NumberEdit.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "messagetext/GridCtrl.h"
#include "messagetext/MsgTextDisplay.h"
#include "platform/ui/QtBridge.h"

namespace {

constexpr DWORD NF_AUTO_DECIMAL = 0x2000;

}  // namespace

BEGIN_MESSAGE_MAP(CMsgTxtDetail, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, IDC_POPUP_DECIMAL_SPIN, &CMsgTxtDetail::OnDeltaposSpin)
END_MESSAGE_MAP()

CMsgTxtDetail::CMsgTxtDetail(CWnd* pGrid) : CDialog(IDD_VALUE_POPUP, pGrid), m_pGrid(dynamic_cast<CGridCtrl*>(pGrid)) {}

CMsgTxtDetail::~CMsgTxtDetail() {
  if (m_hWnd) {
    m_bDestructing = TRUE;
    DestroyWindow();
  }
  delete m_pEditValue;
  delete m_pEditMinor;
  delete m_pSpinValue;
  delete m_pSpinMinor;
  delete m_pCombo;
  for (CButton* p : m_pCheck) delete p;
  for (CStatic* p : m_pLabel) delete p;
}

void CMsgTxtDetail::PostNcDestroy() {
  CDialog::PostNcDestroy();
  if (!m_bDestructing) delete this;
}

BOOL CMsgTxtDetail::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pWidget = m_pGrid ? m_pGrid->m_pFocusWidget : nullptr;
  if (!m_pWidget) return TRUE;
  const RECT& r = m_pWidget->m_rect;
  m_target.pBlock = m_pWidget->m_pBlock;
  m_target.nParam = m_pWidget->m_nParamId;
  m_target.nKind = m_pWidget->m_nKind;
  m_target.nWidth = std::max(1, m_pWidget->m_nWidth);
  m_target.cw = (r.right - r.left) / m_target.nWidth;
  m_target.h = r.bottom - r.top;
  // The diagram view: the one the grid draws its widgets' values with (the
  // display sheet gives its view to its grids).
  m_pView = dynamic_cast<CFenraView*>(m_pGrid->GetWidgetView());
  CFenraDoc* pDoc = m_pView ? m_pView->GetDocument() : GetActiveDocument();
  m_target.bySeries = pDoc ? pDoc->m_hardware.GetSeries() : 0;
  ValuePopupLayout layout = BuildValuePopupLayout(m_target);
  std::vector<CWnd*> controls;
  for (const ValuePopupControl& c : layout.controls) controls.push_back(CreateControl(c));
  // Each control at least as high as its font needs: where the element's
  // cells are lower, the popup reaches past the element's bottom.
  ValuePopupFieldHeights need;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!controls[i]) continue;
    const int h = controls[i]->GetWidget()->sizeHint().height();
    switch (layout.controls[i].nKind) {
      case VPC_TEXT_EDIT:
      case VPC_INT_EDIT:
      case VPC_DECIMAL_EDIT: need.nEdit = std::max(need.nEdit, h); break;
      case VPC_COMBO: need.nCombo = std::max(need.nCombo, h); break;
      case VPC_DAY_LETTER: need.nLabel = std::max(need.nLabel, h); break;
      case VPC_DAY_CHECK:
      case VPC_DISABLE_CHECK: need.nCheck = std::max(need.nCheck, h); break;
      default: break;
    }
  }
  m_nHeight = FitValuePopupHeights(layout, need, m_target.h);
  Realign();
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i]) SetUpControl(layout.controls[i], controls[i]);
  return TRUE;
}

void CMsgTxtDetail::Realign() {
  if (!m_pWidget || !m_pGrid || !m_pGrid->m_hWnd) return;
  // Only over an element the grid still shows (its lists may have been replaced).
  bool bShown = false;
  for (const CObArray& list : m_pGrid->m_arLineWidgets)
    for (const CObject* p : list) bShown = bShown || p == m_pWidget;
  if (!bShown) return;
  RECT rc = m_pWidget->m_rect;
  m_pGrid->ClientToScreen(&rc);
  rc.bottom = rc.top + std::max<int>(rc.bottom - rc.top, m_nHeight);
  // Over the whole element, also where it runs past the display's last
  // column, but on the screen.
  if (QScreen* pScreen = m_pGrid->GetWidget()->screen()) {
    const QRect s = pScreen->availableGeometry();
    rc = KeepPopupOnScreen(rc, RECT{s.left(), s.top(), s.left() + s.width(), s.top() + s.height()});
  }
  SetWindowPos(nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER);
}

CWnd* CMsgTxtDetail::CreateControl(const ValuePopupControl& c) {
  CDlgItemTemplate t;
  t.id = c.nId;
  t.style = c.dwStyle;
  CWnd* pWnd = nullptr;
  switch (c.nKind) {
    case VPC_TEXT_EDIT:
    case VPC_INT_EDIT:
    case VPC_DECIMAL_EDIT: {
      t.cls = u"EDIT";
      CEdit* pEdit = c.nKind == VPC_TEXT_EDIT  ? new CEdit
                     : c.nKind == VPC_INT_EDIT ? static_cast<CEdit*>(new CIntNumberEdit(9))
                                               : static_cast<CEdit*>(new CNumberEdit(9, 4));
      (c.nId == IDC_POPUP_MINOR || c.nId == IDC_POPUP_DAY ? m_pEditMinor : m_pEditValue) = pEdit;
      pWnd = pEdit;
      break;
    }
    case VPC_SPIN:
    case VPC_DECIMAL_SPIN: {
      t.cls = u"MSCTLS_UPDOWN32";
      auto* pSpin = new CSpinButtonCtrl;
      (c.nBuddy == IDC_POPUP_MINOR || c.nBuddy == IDC_POPUP_DAY ? m_pSpinMinor : m_pSpinValue) = pSpin;
      pWnd = pSpin;
      break;
    }
    case VPC_COMBO:
      t.cls = u"COMBOBOX";
      pWnd = m_pCombo = new CComboBox;
      break;
    case VPC_DAY_LETTER: {
      t.cls = u"STATIC";
      t.text = c.strText;
      CStatic** pSlot = std::find(std::begin(m_pLabel), std::end(m_pLabel), nullptr);
      if (pSlot == std::end(m_pLabel)) return nullptr;
      pWnd = *pSlot = new CStatic;
      break;
    }
    default: {
      t.cls = u"BUTTON";
      const UINT i = c.nId - IDC_POPUP_FIRST_CHECK;
      if (i >= 7 || m_pCheck[i]) return nullptr;
      pWnd = m_pCheck[i] = new CButton;
      break;
    }
  }
  QWidget* w = AfxMakeDialogControl(t, GetWidget());
  if (!w) return nullptr;
  pWnd->Attach(w);
  return pWnd;
}

void CMsgTxtDetail::SetUpControl(const ValuePopupControl& c, CWnd* pWnd) {
  QWidget* w = pWnd->GetWidget();
  QRect geometry(c.rect.left, c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top);
  if (c.nKind == VPC_COMBO) {
    // The closed field: its selection height (the element's height less 15
    // pixels, or what its font needs) and its frame; the rectangle's height
    // is that of the open list.
    geometry.setHeight(std::max(c.nItemHeight + 6, 1));
  } else if (c.nKind == VPC_DAY_CHECK || c.nKind == VPC_DISABLE_CHECK) {
    // A check box without a caption: its box in the middle of its rectangle.
    const int cx = std::min(geometry.width(), w->sizeHint().width());
    geometry.setLeft(geometry.left() + (geometry.width() - cx) / 2);
    geometry.setWidth(cx);
  }
  w->setGeometry(geometry);
  w->show();
  if (c.bDisabled) pWnd->EnableWindow(FALSE);
  switch (c.nKind) {
    case VPC_TEXT_EDIT:
    case VPC_INT_EDIT:
    case VPC_DECIMAL_EDIT: {
      auto* pEdit = static_cast<CEdit*>(pWnd);
      if (c.nTextLimit > 0) pEdit->LimitText(c.nTextLimit);
      if (auto* pNumber = dynamic_cast<CNumberEdit*>(pEdit)) {
        if (c.nKind == VPC_DECIMAL_EDIT) {
          pNumber->SetMaxWholeDigits(5);
          pNumber->SetMaxDecimals(2);
          pNumber->AllowNegative(TRUE);
          pNumber->ModifyFlags(NF_AUTO_DECIMAL, 0);
        } else {
          if (c.nWholeDigits > 0) pNumber->SetMaxWholeDigits(c.nWholeDigits);
          if (c.bAutoDecimal) pNumber->ModifyFlags(NF_AUTO_DECIMAL, 0);
        }
      }
      if (!c.strText.IsEmpty()) pEdit->SetWindowText(c.strText);
      break;
    }
    case VPC_SPIN:
    case VPC_DECIMAL_SPIN: {
      auto* pSpin = static_cast<CSpinButtonCtrl*>(pWnd);
      CWnd* pBuddy = c.nBuddy == IDC_POPUP_MINOR || c.nBuddy == IDC_POPUP_DAY ? m_pEditMinor : m_pEditValue;
      pSpin->SetBuddy(pBuddy);
      pSpin->SetRange32(c.nMin, c.nMax);
      if (pBuddy) pBuddy->SetWindowText(c.strText);
      break;
    }
    case VPC_COMBO:
      for (const CString& s : c.items) m_pCombo->AddString(s);
      m_pCombo->SetCurSel(c.nSel);
      break;
    case VPC_DAY_CHECK:
    case VPC_DISABLE_CHECK: static_cast<CButton*>(pWnd)->SetCheck(c.nCheck); break;
    default: break;
  }
}

void CMsgTxtDetail::FocusFirstControl() {
  if (QWidget* w = GetWidget()) w->activateWindow();
  CWnd* controls[] = {m_pCheck[0], m_pEditValue, m_pCombo};
  for (CWnd* p : controls)
    if (p && p->m_hWnd && p->IsWindowEnabled()) {
      GotoDlgCtrl(p);
      return;
    }
}

ValuePopupEntry CMsgTxtDetail::ReadEntry() const {
  ValuePopupEntry e;
  if (m_pEditValue && m_pEditValue->m_hWnd) e.strValue = m_pEditValue->GetWindowText();
  if (m_pEditMinor && m_pEditMinor->m_hWnd) e.strMinor = m_pEditMinor->GetWindowText();
  if (m_pCombo && m_pCombo->m_hWnd) e.nComboSel = m_pCombo->GetCurSel();
  for (int i = 0; i < 7; ++i) e.abCheck[i] = m_pCheck[i] && m_pCheck[i]->m_hWnd && m_pCheck[i]->GetCheck() == BST_CHECKED;
  if (auto* pNumber = dynamic_cast<CNumberEdit*>(m_pEditValue); pNumber && pNumber->m_hWnd)
    e.dDecimal = pNumber->GetDouble();
  return e;
}

void CMsgTxtDetail::Apply(BOOL bApply) {
  if (!bApply || !m_target.pBlock) return;
  const ValuePopupResult r = ApplyValuePopupEntry(m_target, ReadEntry());
  if (r.bRefused) {
    AfxMessageBox(r.strMessage, MB_ICONEXCLAMATION);
    return;
  }
  if (r.bShowCurrentValue && m_pView) m_pView->ShowCurrentValue(m_target.pBlock);
  // The diagram shows the block's new setting at once (a simulation pass
  // repaints only what its evaluation changed).
  if (r.bChanged && m_pView) m_pView->InvalidateView();
}

void CMsgTxtDetail::EnableTimeControls(BOOL bEnable) {
  CWnd* controls[] = {m_pEditValue, m_pEditMinor, m_pSpinValue, m_pSpinMinor};
  for (CWnd* p : controls)
    if (p && p->m_hWnd) p->EnableWindow(bEnable);
}

BOOL CMsgTxtDetail::PreTranslateMessage(MSG* pMsg) {
  const bool bKey = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
  if (bKey && pMsg->wParam == VK_ESCAPE) {
    OnCancel();
    return TRUE;  // this popup is gone
  }
  if (bKey && pMsg->wParam == VK_RETURN) {
    OnOK();
    return TRUE;
  }
  // F4 alone opens a list's entries; the frame has nothing on it.
  const bool bListKey = pMsg->message != WM_CHAR && pMsg->wParam == VK_F4 && GetKeyState(VK_CONTROL) >= 0;
  const bool bPress = bKey || pMsg->message == WM_CHAR;
  if (bPress && IsFrameKey(*pMsg) && !bListKey && m_pGrid) {
    // The frame's keys do their work as in the display around: the popup
    // closes without applying, as a page change closes it, and the key goes
    // on from the grid (the display sheet hands it to the main window).
    CGridCtrl* pGrid = m_pGrid;
    pGrid->CloseValuePopup(FALSE);  // this popup is gone
    for (CWnd* p = pGrid; p; p = p->GetParent())
      if (p->PreTranslateMessage(pMsg)) break;
    return TRUE;
  }
  if ((bKey && pMsg->wParam == VK_SPACE) || pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK) {
    // The weekly timer's disable box toggles while it has the focus, wherever
    // the click lands; the time fields follow it.
    CWnd* pFocus = CWnd::GetFocus();
    if (HasWeeklyDisableBox(m_target) && m_pCheck[0] && m_pCheck[0]->m_hWnd && pFocus &&
        pFocus->m_hWnd == m_pCheck[0]->m_hWnd) {
      const BOOL bSet = m_pCheck[0]->GetCheck() != BST_CHECKED;
      m_pCheck[0]->SetCheck(bSet ? BST_CHECKED : BST_UNCHECKED);
      EnableTimeControls(!bSet);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CMsgTxtDetail::OnOK() {
  Apply(TRUE);
  if (m_pGrid) m_pGrid->CloseValuePopup(FALSE);
  else DestroyWindow();
}

void CMsgTxtDetail::OnCancel() {
  if (m_pGrid) m_pGrid->CloseValuePopup(FALSE);
  else DestroyWindow();
}

void CMsgTxtDetail::OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  auto* pNumber = dynamic_cast<CNumberEdit*>(m_pEditValue);
  if (!pNumber || !pNumber->m_hWnd || !m_target.pBlock) return;
  const auto* pUpDown = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
  const double v = std::round((pNumber->GetDouble() + pUpDown->iDelta * 0.01) * 100.0) / 100.0;
  if (v >= m_target.pBlock->m_nMinValue && v <= m_target.pBlock->m_nMaxValue) pNumber->SetDouble(v, TRUE);
}

// ---- the grid's side -------------------------------------------------------------------

BOOL CGridCtrl::ShowValuePopup() {
  if (m_pValuePopup) return TRUE;
  auto* pPopup = new CMsgTxtDetail(this);
  m_pValuePopup = pPopup;
  if (!pPopup->Create(IDD_VALUE_POPUP, this)) {
    m_pValuePopup = nullptr;
    delete pPopup;
    return TRUE;
  }
  pPopup->ShowWindow(SW_SHOW);
  pPopup->FocusFirstControl();
  return TRUE;
}

void CGridCtrl::CloseValuePopup(int flag) {
  CMsgTxtDetail* pPopup = m_pValuePopup;
  if (!pPopup) return;
  // Forgotten first: nothing reaches a popup that is closing.
  m_pValuePopup = nullptr;
  pPopup->Apply(flag);
  if (pPopup->m_hWnd) pPopup->DestroyWindow();  // it deletes itself
  else delete pPopup;
}
