// The message text display of the simulation, the view's side: which
// message blocks are on decides whether the "Message texts" sheet is open
// and which of its pages is in front. The sheet itself is the message text
// editor's (CMessageTextSheetFactory, installed at start).
#include "blocks/BlockComm.h"
#include "editor/FenraView.h"
#include "editor/MessageTextSheet.h"

namespace {
CMessageTextSheetFactory* g_pMessageTextSheetFactory = nullptr;
constexpr const char16_t* kSheetCaption = u"Message texts";
}  // namespace

void CFenraView::SetMessageTextSheetFactory(CMessageTextSheetFactory* pFactory) {
  g_pMessageTextSheetFactory = pFactory;
}

CMessageTextSheet* CFenraView::GetMessageTextSheet() const {
  return dynamic_cast<CMessageTextSheet*>(m_pMsgTextSheet);
}

BOOL CFenraView::CreateMessageTextSheet(const CString& strCaption) {
  if (m_pMsgTextSheet || !g_pMessageTextSheetFactory) return FALSE;
  CMessageTextSheet* pSheet = g_pMessageTextSheetFactory->NewMessageTextSheet(this, strCaption);
  if (!pSheet) return FALSE;
  m_pMsgTextSheet = pSheet->GetSheetWnd();
  return TRUE;
}

BOOL CFenraView::ShowMessageTextSheet() {
  CMessageTextSheet* pSheet = GetMessageTextSheet();
  if (!pSheet) return FALSE;
  if (pSheet->CreateSheetWindow(this)) return TRUE;
  m_pMsgTextSheet = nullptr;
  delete pSheet;
  return FALSE;
}

void CFenraView::ReopenMessageTextDisplay() {
  if (!m_pMsgTextSheet || !m_pMsgTextSheet->GetSafeHwnd()) return;
  // The window's end deletes the sheet and clears the pointer.
  m_pMsgTextSheet->DestroyWindow();
  m_pMsgTextSheet = nullptr;
  if (CreateMessageTextSheet(kSheetCaption)) ShowMessageTextSheet();
}

void CFenraView::UpdateMessageTextDisplay() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  int nLastOff = 0;
  BOOL bSwitchedOff = FALSE;
  for (CObject* p : pDoc->m_blockList) {
    auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(p);
    if (!pMsg) continue;
    pMsg->Simulate(this);
    if (!pMsg->m_bPinChanged[0]) continue;
    if (pMsg->m_nOutput == 1) {
      // Switched on (its step took the acknowledgement latch and the time
      // and date requests): the display opens, or shows it when it is first.
      if (CreateMessageTextSheet(kSheetCaption)) {
        ShowMessageTextSheet();
      } else if (CMessageTextSheet* pSheet = GetMessageTextSheet()) {
        pSheet->ShowTopMessage(1, pMsg->m_nId);
      }
      return;
    }
    nLastOff = pMsg->m_nId;
    bSwitchedOff = TRUE;
  }
  if (!bSwitchedOff) return;
  BOOL bAnyOn = FALSE;
  for (CObject* p : pDoc->m_blockList)
    if (auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(p); pMsg && pMsg->m_nOutput == 1) bAnyOn = TRUE;
  CMessageTextSheet* pSheet = GetMessageTextSheet();
  const BOOL bWindow = m_pMsgTextSheet && m_pMsgTextSheet->GetSafeHwnd();
  if (bAnyOn) {
    if (pSheet && bWindow) pSheet->ShowTopMessage(2, nLastOff);
  } else {
    if (bWindow) m_pMsgTextSheet->DestroyWindow();
    m_pMsgTextSheet = nullptr;
  }
}
