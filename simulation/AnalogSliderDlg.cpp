/*
 * Lets the user set a block's simulated analog value with a slider in a small modeless window.
 * GetSliderRange supplies the limits and start position, from the document's ladder record for a
 * CBlockAContact and from the block itself otherwise. Slider moves run through OnHScroll and
 * SetValue to SetSimulatedInputValue, which stores the value and has the view redrawn.
 * PreTranslateMessage turns keys into closing the window or into commands posted to the view and
 * main window. The window keeps plain pointers to view and block and deletes itself once
 * destroyed.
 */
#include "simulation/AnalogSliderDlg.h"

#include <QtWidgets/QSlider>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "editor/FenraView.h"
#include "simulation/SimCommands.h"

namespace {

inline BOOL IsA(const CObject* p, const CRuntimeClass* cls) { return p && p->IsKindOf(cls); }

// A ladder contact whose value the slider sets keeps it in the document's
// record of its operand.
BOOL KeepsLadderRecord(const CBlockObj* b, const CFenraDoc* pDoc) {
  if (IsA(b, RUNTIME_CLASS(CBlockAContact))) return TRUE;
  // A CBlockMake qualifies only through an existing record of kind 3, so SetSimulatedInputValue
  // creates new records for a CBlockAContact alone.
  if (!IsA(b, RUNTIME_CLASS(CBlockMake)) || !pDoc) return FALSE;
  LadInputSimulation rec;
  return pDoc->m_ladInputSim.Lookup(b->m_nLinkId, rec) && rec.nKind == 3;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAnalogSliderDlg, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CAnalogSliderDlg::CAnalogSliderDlg(int nScrollX, int nScrollY, CFenraView* pView, CBlockObj* pBlock)
    : CDialog(IDD_ANALOG_SLIDER), m_pView(pView), m_pBlock(pBlock), m_nScrollX(nScrollX), m_nScrollY(nScrollY) {
  // Read before any window exists; OnInitDialog later puts these texts and m_nPos into the
  // controls.
  int lo = 0, hi = 0;
  GetSliderRange(pView, pBlock, &lo, &hi, &m_nPos);
  m_strMin.Format(u"%d", lo);
  m_strMax.Format(u"%d", hi);
}

// A null block, or a CBlockAContact without a record, gets 0 to 1000 at position 0. The three out
// pointers are written unconditionally and must not be null.
void CAnalogSliderDlg::GetSliderRange(CFenraView* pView, CBlockObj* b, int* pMin, int* pMax, int* pPos) {
  *pMin = 0, *pMax = 1000, *pPos = 0;
  if (!b) return;
  if (IsA(b, RUNTIME_CLASS(CBlockAContact))) {
    CFenraDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    LadInputSimulation rec;
    if (pDoc && pDoc->m_ladInputSim.Lookup(b->m_nLinkId, rec)) {
      *pMin = rec.nMin, *pMax = rec.nMax, *pPos = rec.nValue;
    }
    return;
  }
  *pMin = b->m_nMinValue, *pMax = b->m_nMaxValue, *pPos = b->m_nSimValue;
}

BOOL CAnalogSliderDlg::CreateBeside() {
  if (!CDialog::Create(IDD_ANALOG_SLIDER, nullptr)) return FALSE;
  ShowWindow(SW_SHOW);
  if (QWidget* w = GetWidget()) {
    w->activateWindow();
    if (QSlider* s = m_slider.GetSlider()) s->setFocus();
  }
  return TRUE;
}

BOOL CAnalogSliderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_SLIDER_MIN, m_strMin);
  SetDlgItemText(IDC_SLIDER_MAX, m_strMax);
  m_slider.CreateInPlaceOf(this, IDC_SLIDER);
  m_slider.SetLineSize(1);
  int lo = 0, hi = 1000, pos = 0;
  // The limits are read again because the constructor kept them only as text; pos goes unused,
  // since m_nPos already holds the start position.
  GetSliderRange(m_pView, m_pBlock, &lo, &hi, &pos);
  m_slider.SetRange(lo, hi);
  // A page is a tenth of the range: 0 to 1000 gives 100.
  m_slider.SetPageSize((hi - lo) / 10);
  m_slider.SetPos(m_nPos);
  // Beside the block: its position less eight block widths, less the
  // scroll position when the window opened, on the screen.
  if (m_pBlock && m_pView && m_pView->GetSafeHwnd()) {
    // With a block at x 500, width 40 and scroll 100, x becomes 500 - 320 - 100 = 80 in view
    // coordinates, which ClientToScreen then converts for the move.
    POINT pt{m_pBlock->m_ptPos.x - 8 * m_pBlock->m_nWidth - m_nScrollX, m_pBlock->m_ptPos.y - m_nScrollY};
    m_pView->ClientToScreen(&pt);
    if (QWidget* w = GetWidget()) w->move(pt.x, pt.y);
  }
  return TRUE;
}

void SetSimulatedInputValue(CFenraView* pView, CBlockObj* b, int nValue) {
  if (!b || !pView) return;
  CFenraDoc* pDoc = pView->GetDocument();
  if (pDoc && KeepsLadderRecord(b, pDoc)) {
    LadInputSimulation rec;
    // The first value for an operand starts a record with limits 0 to 1000; an existing record
    // keeps its limits and changes only its value.
    if (!pDoc->m_ladInputSim.Lookup(b->m_nLinkId, rec)) {
      rec.nAutoRange = 1;
      rec.nMin = 0;
      rec.nMax = 1000;
      rec.nKind = 3;
    }
    rec.nValue = nValue;
    pDoc->m_ladInputSim.SetAt(b->m_nLinkId, rec);
  }
  // The block takes the value even when a ladder record holds it too, and before
  // UpdateAnalogInputRange is called on the block.
  b->m_nSimValue = nValue;
  pView->UpdateAnalogInputRange(b);
  pView->InvalidateView();
}

void CAnalogSliderDlg::SetValue(int nPos) {
  if (!m_pBlock || !m_pView) return;
  m_nPos = nPos;
  SetSimulatedInputValue(m_pView, m_pBlock, nPos);
}

void CAnalogSliderDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) {
  // Without an attached slider the position comes from the message, read as a signed 16-bit
  // number: 0xFFFF becomes -1.
  SetValue(m_slider.IsAttached() ? m_slider.GetPos() : static_cast<int>(static_cast<short>(nPos)));
}

BOOL CAnalogSliderDlg::PreTranslateMessage(MSG* pMsg) {
  const UINT m = pMsg->message;
  CFenraView* pView = m_pView;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    const BOOL bCtrl = GetKeyState(VK_CONTROL) < 0;
    switch (pMsg->wParam) {
      case VK_RETURN:
      case VK_ESCAPE:
      case VK_MENU:
        // Return straight after this call, as no member may be touched once the object is gone.
        if (pView) pView->CloseAnalogValueWindow();   // deletes this window
        return TRUE;
      // In this and the following cases ID_SIMULATION is posted ahead of the key's own command, so
      // the order of the calls matters.
      case VK_F3: PostCommand(pView, ID_SIMULATION); return TRUE;
      case VK_F5: PostCommand(pView, ID_SIMULATION); PostCommand(pView, ID_CONNECT_MODE); return TRUE;
      case VK_F9: PostCommand(pView, ID_SIMULATION); PostCommand(pView, ID_INSERT_COMMENTS); return TRUE;
      case VK_F11: PostCommand(pView, ID_SIMULATION); PostCommand(pView, ID_SIM_CUT_JOIN); return TRUE;
      case VK_F4:
        if (bCtrl) {
          PostCommand(pView, ID_SIMULATION);
          PostCommand(AfxGetMainWnd(), ID_SIM_FILE_CLOSE);
          return TRUE;
        }
        // F4 without Ctrl goes on to the base class.
        break;
      default: break;
    }
  } else if (m == WM_CHAR && GetKeyState(VK_CONTROL) < 0) {
    UINT nThen = 0;
    CWnd* pTarget = pView;
    // Ctrl with a letter arrives as the letter's place in the alphabet: R is the 18th, hence 18.
    switch (pMsg->wParam) {
      case 18: nThen = ID_SIM_DEVICE_TO_PC; break;                            // Ctrl+R
      case 23: nThen = ID_SIM_PC_TO_DEVICE; break;                            // Ctrl+W
      case 14: nThen = ID_SIM_FILE_NEW; pTarget = AfxGetMainWnd(); break;  // Ctrl+N
      case 15: nThen = ID_SIM_FILE_OPEN; pTarget = AfxGetMainWnd(); break; // Ctrl+O
      default: break;
    }
    if (nThen) {
      PostCommand(pView, ID_SIMULATION);
      PostCommand(pTarget, nThen);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

// Requires an object made with new, and its owner must not delete it again after the window is
// destroyed.
void CAnalogSliderDlg::PostNcDestroy() { delete this; }
