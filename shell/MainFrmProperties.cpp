// The main frame's File/Properties command and the status bar's series
// controls.
#include <vector>

#include "document/FenraDoc.h"
#include "document/ProgramProperties.h"
#include "editor/FenraView.h"
#include "messagetext/MsgTxtSettingDlg.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "shell/FenraApp.h"
#include "shell/MainFrm.h"
#include "shell/ChineseText.h"
#include "shell/PropertiesSheet.h"
#include "shell/SeriesIndicator.h"
#include "shell/core/Catalogue.h"

namespace {

// The Chinese text of the sheet's caption "Properties".
constexpr WORD kPropertiesCaptionKey = 184;

// The document as its file would hold it, to tell whether the sheet changed anything.
std::vector<BYTE> DocumentBytes(CFenraDoc* pDoc) {
  try {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = pDoc;
    pDoc->Serialize(ar);
    // The archive buffers what it stores, so it must be closed before Detach takes the bytes out
    // of the file.
    ar.Close();
    return file.Detach();
  } catch (const CException&) {
    return {};
  }
}

CFenraView* ActiveDiagramView(CMDIFrameWnd* frame) {
  CMDIChildWnd* child = frame->MDIGetActive();
  return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
}

}  // namespace

// The sheet edits values loaded from the document, and they are stored back only after OK. The
// document's bytes from before and after then decide whether an undo step is needed.
void CMainFrame::OnProperties() {
  CFenraView* view = ActiveDiagramView(this);
  CFenraDoc* doc = view ? view->GetDocument() : nullptr;
  if (!doc) return;
  // Taken before the sheet opens, since changes the analog output dialogs make while it runs would
  // otherwise already be in the reference bytes.
  const std::vector<BYTE> before = DocumentBytes(doc);
  // The analog output dialogs of the Parameter page write the document at
  // once; Cancel of the sheet takes their changes back too.
  CArray<double, double> stopValues;
  stopValues.Copy(doc->m_aqStopValues);
  CByteArray rangeTypes;
  rangeTypes.Copy(doc->m_aqRangeTypes);
  const WORD oldModel = doc->m_hardware.m_wModel;

  const CString caption = g_nUILanguage == UI_LANGUAGE_CHINESE ? ChineseTextOr(kPropertiesCaptionKey, u"Properties")
                                                                 : CString(u"Properties");
  CPropertiesPropSh sheet(caption.GetString(), nullptr, 0);
  sheet.LoadPages(LoadProgramProperties(doc));
  // 1 opens the hardware page and 2 the parameter page; with 0 the sheet chooses its own first
  // page.
  if (m_nPropertiesStartPage == 1) sheet.SetActivePage(&sheet.m_pageHardware);
  else if (m_nPropertiesStartPage == 2) sheet.SetActivePage(&sheet.m_pageParameter);
  // The start page holds for one opening only. OnSeriesClicked sets it to 1, and the next plain
  // File/Properties finds 0 again.
  m_nPropertiesStartPage = 0;
  SetPropertiesDocument(doc);
  const INT_PTR result = sheet.DoModal();
  // Cleared before the result is tested, so that neither OK nor Cancel leaves the pages' document
  // pointer set.
  SetPropertiesDocument(nullptr);
  if (result != IDOK) {
    // Only these two arrays need restoring: the sheet's other values reach the document through
    // StoreProgramProperties, which Cancel skips.
    doc->m_aqStopValues.Copy(stopValues);
    doc->m_aqRangeTypes.Copy(rangeTypes);
    return;
  }
  ProgramPropertyValues values;
  sheet.SavePages(values);
  StoreProgramProperties(doc, values);
  // The label, the toolbox pages and the diagram depend on the model, so they are refreshed only
  // when it differs from the one noted before the sheet opened.
  if (doc->m_hardware.m_wModel != oldModel) {
    UpdateSeriesLabel();
    for (int tab : {0, 2})
      if (CWnd* page = m_wndWorkBox.GetView(tab)) page->Invalidate(TRUE);
    if (!view->IsSimulating()) view->m_nEditMode = EDIT_MODE_SELECT;
    view->Invalidate(TRUE);
  }
  // One undo step for everything the sheet changed, and a program to save.
  if (DocumentBytes(doc) != before) {
    doc->m_undo.SaveSnapshot(doc);
  }
}

void CMainFrame::OnUpdateMessageTextSettings(CCmdUI* pCmdUI) {
  CFenraView* view = ActiveDiagramView(this);
  // The limit is inclusive: 0x5188 enables the command, 0x5187 does not.
  pCmdUI->Enable(g_wHardwareCode >= 0x5188 && view && !view->IsSimulating());
}

void CMainFrame::OnMessageTextSettings() {
  CFenraView* view = ActiveDiagramView(this);
  CFenraDoc* doc = view ? view->GetDocument() : nullptr;
  // A non-null doc implies a non-null view, so the simulation test can use view without a check of
  // its own.
  if (!doc || view->IsSimulating()) return;
  const std::vector<BYTE> before = DocumentBytes(doc);
  if (!RunMessageTextSettings(doc)) return;
  // One undo step for the settings and the cells a changed set removed.
  if (DocumentBytes(doc) != before) {
    doc->m_undo.SaveSnapshot(doc);
    view->Invalidate(TRUE);
  }
}

void CMainFrame::OnSeriesClicked() {
  CFenraView* view = ActiveDiagramView(this);
  CFenraDoc* doc = view ? view->GetDocument() : nullptr;
  if (!doc || view->IsSimulating() || doc->m_hardware.GetSeries() != SERIES_NEWER_FIRST) return;
  // Must be set before the message is sent: SendMessage runs the properties command to its end,
  // and OnProperties reads and resets the value.
  m_nPropertiesStartPage = 1;
  SendMessage(WM_COMMAND, ID_FILE_PROPERTIES, 0);
}

// The caller sets m_nNewPaneIndex (0 to 20) and m_nNewPaneKind first. One call adds at most one
// control, and a kind whose pointer is already set is left alone.
void CMainFrame::AddStatusBarControl() {
  if (m_nNewPaneIndex < 0 || m_nNewPaneIndex > 20 || !m_wndStatusBar.m_hWnd) return;
  auto addPane = [&](UINT id, int width, CWnd* control) {
    if (!m_wndStatusBar.AddPane(id, m_nNewPaneIndex)) {
      AfxMessageBox(u"Pane index out of range\nor pane with same ID already exists", MB_ICONSTOP);
      return;
    }
    // From here on the pane is addressed by its id, and its index is looked up afresh.
    const int index = m_wndStatusBar.CommandToIndex(id);
    StatusPaneInfo info;
    if (m_wndStatusBar.GetPane(index, info)) {
      info.cxWidth = width;
      m_wndStatusBar.SetPane(index, info);
    }
    // Passes the control's window handle, which is why both branches call Create before addPane.
    m_wndStatusBar.AddPaneControl(control->m_hWnd, id, TRUE);
  };
  if (m_nNewPaneKind == STATUS_KIND_SERIES_LABEL && !m_pSeriesLabel) {
    CString series;
    WORD minFirmware = 0;
    // Only the series text is used here; minFirmware is there because the call fills it too.
    GetSeriesInfo(g_wHardwareCode, series, minFirmware);
    m_pSeriesLabel = new CSeriesLabel;
    if (!m_pSeriesLabel->Create(series, &m_wndStatusBar)) return;
    addPane(ID_PANE_SERIES_LABEL, SERIES_LABEL_PANE_WIDTH, m_pSeriesLabel);
  } else if (m_nNewPaneKind == STATUS_KIND_SERIES_BUTTON && !m_pSeriesButton) {
    m_pSeriesButton = new CSeriesButton;
    if (!m_pSeriesButton->Create(&m_wndStatusBar)) return;
    addPane(ID_PANE_SERIES_BUTTON, SERIES_BUTTON_PANE_WIDTH, m_pSeriesButton);
  }
}

// Clears the member pointer before the pane goes, so UpdateSeriesLabel and OnUpdateSeriesPane,
// which test it for null, do not reach a control that has deleted itself.
void CMainFrame::RemoveStatusBarControl(int nPane) {
  if (!m_wndStatusBar.m_hWnd) return;
  UINT id = 0;
  if (nPane == 1) {
    id = ID_PANE_SERIES_BUTTON;
    m_pSeriesButton = nullptr;   // the control goes with its pane and deletes itself
  } else if (nPane == 2) {
    id = ID_PANE_SERIES_LABEL;
    m_pSeriesLabel = nullptr;
  }
  // An nPane other than 1 or 2 leaves id at 0, which shows the message without calling RemovePane.
  if (!id || !m_wndStatusBar.RemovePane(id))
    AfxMessageBox(CString::Formatted(u"Pane %d was not found in the status bar \nor must be at least one of them.",
                                     nPane),
                  MB_ICONSTOP);
}

void CMainFrame::UpdateSeriesLabel() {
  if (!m_pSeriesLabel || !m_pSeriesLabel->m_hWnd) return;
  CFenraView* view = ActiveDiagramView(this);
  // With no program in front, the label shows the series of the global hardware code.
  const WORD model = view && view->GetDocument() ? view->GetDocument()->m_hardware.m_wModel : g_wHardwareCode;
  CString series;
  WORD minFirmware = 0;
  GetSeriesInfo(model, series, minFirmware);
  // OnUpdateSeriesPane calls this on every update, so an unchanged text returns here and the label
  // is not repainted needlessly.
  if (m_pSeriesLabel->GetWindowText() == series) return;
  m_pSeriesLabel->SetWindowText(series);
  m_pSeriesLabel->Invalidate();
}

void CMainFrame::OnUpdateSeriesPane(CCmdUI* pCmdUI) {
  // Switching programs, undo and redo, an upload: the label follows the active program.
  UpdateSeriesLabel();
  pCmdUI->Enable(TRUE);
  // Panes right of the series controls change their widths (the zoom text):
  // the controls stay over their panes.
  for (CWnd* control : {static_cast<CWnd*>(m_pSeriesButton), static_cast<CWnd*>(m_pSeriesLabel)}) {
    // Either control may be absent, and a control without a window has no position to compare.
    if (!control || !control->m_hWnd) continue;
    const UINT pane = control == m_pSeriesButton ? ID_PANE_SERIES_BUTTON : ID_PANE_SERIES_LABEL;
    CRect now;
    control->GetWindowRect(&now);
    // GetWindowRect gives screen coordinates, while the pane's rectangle is compared in the status
    // bar's client coordinates.
    m_wndStatusBar.ScreenToClient(&now);
    if (now != m_wndStatusBar.PaneControlRect(m_wndStatusBar.CommandToIndex(pane))) {
      m_wndStatusBar.RepositionPaneControls();
      // One call repositions the pane controls together, so the first mismatch ends the loop.
      break;
    }
  }
}
