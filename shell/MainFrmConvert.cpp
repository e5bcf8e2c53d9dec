// LAD Convert to FBD: a new function block diagram with the ladder program's
// hardware and properties, built from the ladder program by the new view.
#include <algorithm>
#include <memory>

#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "shell/MainFrm.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"

namespace {

// Null stands for two cases, no open child window and an active child whose view is of another
// class, so callers need only one test.
CFenraView* ActiveDiagramView(CMainFrame* pFrame) {
  CMDIChildWnd* child = pFrame->MDIGetActive();
  return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
}

}  // namespace

void CMainFrame::OnUpdateLadConvertToFbd(CCmdUI* pCmdUI) {
  const CFenraView* view = ActiveDiagramView(this);
  pCmdUI->Enable(view && view->GetDocument() && view->GetDocument()->IsLadder());
}

// The ladder's view and document are fetched before File/New runs, because afterwards the active
// view is expected to be the new diagram's. The same lookup is then made again to find the new
// document.
void CMainFrame::OnLadConvertToFbd() {
  CFenraView* ladderView = ActiveDiagramView(this);
  CFenraDoc* ladder = ladderView ? ladderView->GetDocument() : nullptr;
  if (!ladder || !ladder->IsLadder()) return;
  // These three settings must be in place before NewDocument, which uses SendMessage and so
  // returns only once the File/New command has run.
  g_wHardwareCode = ladder->m_hardware.m_wModel;
  g_bShowPropertiesAtNewFile = FALSE;
  m_nNextDiagramKind = LANGUAGE_FBD;
  NewDocument();
  // Stands before the early return below, so the FALSE set for this one command does not outlast
  // it even when no new document appears.
  g_bShowPropertiesAtNewFile = ladder->m_bShowAtNewFile;
  CFenraView* view = ActiveDiagramView(this);
  CFenraDoc* doc = view ? view->GetDocument() : nullptr;
  // If File/New opened nothing, the ladder's view is still the active one. Without the comparison
  // the ladder would be converted into itself, and closed if that failed.
  if (!doc || doc == ladder) return;
  CopyProgramProperties(doc, ladder);
  // A ladder that cannot be converted (a contact on a coil it no longer has,
  // gates that find no numbers left) gives no diagram: its empty window goes
  // again, with nothing to save, and the box says why.
  if (CString why; !view->ConvertLadToFbd(ladder, &why)) {
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    // The text lives in a local string, so it can be shown after the close; doc and view are not
    // used again.
    if (!why.IsEmpty()) AfxMessageBox(why, MB_ICONSTOP);
    return;
  }
  // Recorded last, so that the opened state contains both the copied properties and the converted
  // diagram.
  doc->m_undo.SaveOpenedState(doc);
}

// Leaves the target unchanged when either pointer is null or both are the same document. It
// records no undo step and sets no modified flag itself.
void CMainFrame::CopyProgramProperties(CFenraDoc* pTarget, const CFenraDoc* pSource) {
  if (!pTarget || !pSource || pTarget == pSource) return;
  CFenraDoc& t = *pTarget;
  const CFenraDoc& s = *pSource;
  t.m_strCreator = s.m_strCreator;
  t.m_strProjectName = s.m_strProjectName;
  t.m_strInstallation = s.m_strInstallation;
  t.m_strCustomer = s.m_strCustomer;
  t.m_strDiagramNo = s.m_strDiagramNo;
  t.m_strChecked = s.m_strChecked;
  for (int i = 0; i < 3; ++i) t.m_strVersion[i] = s.m_strVersion[i];
  t.m_bShowAtNewFile = s.m_bShowAtNewFile;
  t.m_strComment = s.m_strComment;
  t.m_strProgramName = s.m_strProgramName;
  t.m_strPassword = s.m_strPassword;
  t.m_bCopyProtect = s.m_bCopyProtect;
  t.m_nRedundancy = s.m_nRedundancy;
  t.m_nSyncTime = s.m_nSyncTime;
  t.m_nTempHigh = s.m_nTempHigh;
  t.m_nTempLow = s.m_nTempLow;
  // The bound stops one short of kFieldCount, so the last field of each of the three ports keeps
  // the target's value.
  for (int p = 0; p < 3; ++p)
    for (int f = 0; f < ComPortSettings::kFieldCount - 1; ++f) t.m_comPorts[p].Fields()[f] = s.m_comPorts[p].Fields()[f];
  t.m_strLogoFile = s.m_strLogoFile;
  t.m_nLcdLanguage = s.m_nLcdLanguage;
  t.m_nLogoTime = s.m_nLogoTime;
  t.m_nContrast = s.m_nContrast;
  t.m_nBacklight = s.m_nBacklight;
  t.m_bLogoInverse = s.m_bLogoInverse;
  t.m_bHasLogoBitmap = s.m_bHasLogoBitmap;
  // Each document owns its bitmap buffer, so the bytes are copied into a new one instead of
  // sharing the pointer.
  if (s.m_pLogoBitmap) {
    t.m_pLogoBitmap = std::make_unique<BYTE[]>(LOGO_BITMAP_BYTES);
    std::copy_n(s.m_pLogoBitmap.get(), LOGO_BITMAP_BYTES, t.m_pLogoBitmap.get());
  }
  // Below series 0x51 the target keeps its own analog output and range settings. The source's
  // series is tested because the target's hardware is assigned only further down.
  if (s.m_hardware.GetSeries() >= 0x51) {
    t.m_bKeepAnalogOutputs = s.m_bKeepAnalogOutputs;
    t.m_aqStopValues.Copy(s.m_aqStopValues);
    t.m_aqRangeTypes.Copy(s.m_aqRangeTypes);
    t.m_nAI0RangeType = s.m_nAI0RangeType;
    t.m_nAI1RangeType = s.m_nAI1RangeType;
  }
  t.m_hardware = s.m_hardware;
  t.m_nCharSet1 = s.m_nCharSet1;
  t.m_nCharSet2 = s.m_nCharSet2;
  t.m_nDefaultCharSet = s.m_nDefaultCharSet;
  t.m_nTickerCharMs = s.m_nTickerCharMs;
  t.m_nTickerLineMs = s.m_nTickerLineMs;
  t.m_nAIFilterIndex = s.m_nAIFilterIndex;
  t.m_nScopeTime = s.m_nScopeTime;
}
