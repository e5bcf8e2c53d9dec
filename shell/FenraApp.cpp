#include "shell/FenraApp.h"

#include "editor/CapBitmap.h"
#include "editor/CloseAll.h"

#include "controls/SizingControlBar.h"
#include "controls/TabCtrlBar.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "document/MessageElements.h"
#include "document/UndoNotices.h"
#include "drawing/DrawTools.h"
#include "platform/ui/CommonCtrls.h"
#include "editor/FenraView.h"
#include "platform/core/CoreText.h"
#include "platform/core/FileClaim.h"
#include "platform/core/Folders.h"
#include "res/ResourceScripts.h"
#include "shell/BlockHelp.h"
#include "shell/ChineseText.h"
#include "shell/MainFrm.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/TerminationSignals.h"
#include "shell/Pictures.h"
#include "shell/SeriesIndicator.h"
#include "shell/SimQueries.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"
#include "shell/core/LanguageSetting.h"
#include "simulation/ChildFrm.h"

namespace {
constexpr UINT ID_APP_ABOUT_CMD = 57664;

void LoadResourcesOnce() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  for (const char* const* s = FenraResourceScripts(); *s; ++s) {
    CString err;
    if (!AfxGetResources().LoadScript(*s, &err)) std::fprintf(stderr, "resources: %s\n", err.ToUtf8().c_str());
  }
  for (const std::string& again : AfxGetResources().Redefinitions()) std::fprintf(stderr, "resources: %s\n", again.c_str());
}

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The shell's part of each document's construction and destruction.
void OnDocumentConstructed(CFenraDoc* doc) {
  CMainFrame* f = MainFrame();
  if (!f) return;
  doc->m_nLanguage = f->m_nNextDiagramKind;
  f->m_nNextDiagramKind = LANGUAGE_FBD;
  if (f->m_nOpenDocuments == 0) f->ToggleInfoWindow();
  ++f->m_nOpenDocuments;
  if (!f->m_pSeriesLabel) {
    // The status bar's series button and label, once for all documents.
    f->m_nNewPaneIndex = 1;
    f->m_nNewPaneKind = STATUS_KIND_SERIES_BUTTON;
    f->AddStatusBarControl();
    f->m_nNewPaneIndex = 2;
    f->m_nNewPaneKind = STATUS_KIND_SERIES_LABEL;
    f->AddStatusBarControl();
  }
}

void OnDocumentDestroyed(CFenraDoc*) {
  CMainFrame* f = MainFrame();
  if (!f) return;
  if (--f->m_nOpenDocuments <= 0) {
    f->m_nOpenDocuments = 0;
    // A window the user had hidden stays hidden, and the series controls stay
    // for the next document.
    if (f->IsInfoWindowVisible()) {
      f->ToggleInfoWindow();
      if (f->m_pSeriesLabel) {
        f->RemoveStatusBarControl(2);
        f->RemoveStatusBarControl(1);
      }
    }
  }
}
}  // namespace

CString GetSettingsFolder() { return GetUserConfigFolder() + u"TavroProperty/"; }
CString GetSettingsFilePath() { return GetSettingsFolder() + u"TavroEditor.ini"; }

int ReadLanguageSetting(CString* error) {
  // A missing file (or folder) is English without a word, any other failure
  // is reported.
  std::string bytes;
  try {
    CFile file;
    CFileException e;
    if (!file.Open(GetSettingsFilePath(), CFile::modeRead | CFile::shareDenyWrite, &e)) {
      if (e.m_cause != CFileException::fileNotFound && e.m_cause != CFileException::badPath) throw e;
      return UI_LANGUAGE_ENGLISH;
    }
    bytes.assign(static_cast<size_t>(file.GetLength()), '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
  } catch (const CException& e) {
    if (error) *error = e.GetErrorMessage();
    return UI_LANGUAGE_ENGLISH;
  }
  return LanguageFromSettingsBytes(bytes);
}

BEGIN_MESSAGE_MAP(CFenraApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, &CFenraApp::OnFileNew)
  ON_COMMAND(ID_FILE_NEW_LADDER, &CFenraApp::OnFileNewLadder)
  ON_COMMAND(ID_FILE_OPEN, &CFenraApp::OnFileOpen)
  ON_COMMAND(ID_APP_ABOUT_CMD, &CFenraApp::OnAppAbout)
  ON_COMMAND(ID_FILE_PAGE_SETUP, &CFenraApp::OnFilePageSetup)
END_MESSAGE_MAP()

CFenraApp::CFenraApp() {
  g_nUILanguage = ReadLanguageSetting(&m_strSettingsError);
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) m_bDocMenuTranslated = FALSE;
}

BOOL CFenraApp::InitInstance() {
  AfxEnsureToolkit();
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  // Files opened from the desktop while the program runs open in the
  // running program (which refuses them there, if it must); this start then
  // ends, with a failure status unless all opened there (or when the running
  // program did not say in time). Tests take part only with an endpoint of
  // their own.
  const bool bHandOver = !AfxTestModeActive() || std::getenv("FENRA_INSTANCE");
  if (BOOL bOpened = FALSE; bHandOver && cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen &&
                            HandOverToRunningInstance(cmdInfo.m_arrFileNames, kHandOverAnswerWaitMs, &bOpened))
    return bOpened ? FALSE : StartFailed();
  LoadResourcesOnce();
  // A new program's page is the screen's size.
  int cxScreen = 0, cyScreen = 0;
  GetDisplaySize(&cxScreen, &cyScreen);
  if (cxScreen > 0 && cyScreen > 0) SetDocumentDisplaySize(cxScreen, cyScreen);
  // A settings file that could not be read (the application object is made
  // before the toolkit runs, so the message waits for it).
  if (!m_strSettingsError.IsEmpty()) AfxMessageBox(m_strSettingsError, MB_ICONEXCLAMATION);
  // The executable's folder, ending in a separator.
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return StartFailed();
  buf[n] = 0;
  m_strExeFolder = CString::FromUtf8(std::filesystem::path(buf).parent_path().string() + "/");
  // The default printer's settings are landscape (loaded at their first use).
  SetPrintOrientation(TRUE);
  // A logout or a `kill` (SIGTERM, SIGHUP) ends the program as a close does,
  // without a question: its sockets and temporary files go with it.
  if (!AfxTestModeActive()) AfxEndOnTerminationSignals();
  m_cfWidget = RegisterClipboardFormat(u"Widget");
  SetBarPowerButtonQuery(&IsSimPowerButtonDown);
  SetTabBarButtonUpHook(&ReleaseSimPowerButton);
  SetRegistryKey(u"Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);

  m_pFbdTemplate = new CMultiDocTemplate(IDR_FBDTYPE, RUNTIME_CLASS(CFenraDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CFenraView));
  AddDocTemplate(m_pFbdTemplate);
  m_pLadTemplate = new CMultiDocTemplate(IDR_LADTYPE, RUNTIME_CLASS(CFenraDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CFenraView));
  AddDocTemplate(m_pLadTemplate);
  SetDocumentHooks(&OnDocumentConstructed, &OnDocumentDestroyed);
  SetCommentBoxFitter(&drawtools::FitCommentBox);
  // File and archive errors (a damaged program, a full disk) reach the user
  // as a message box, not only on standard error.
  SetExceptionReporter([](const CString& message, UINT type) {
    return AfxMessageBox(message, type ? type : MB_ICONEXCLAMATION);
  });

  RegisterCommandPictures();
  auto* frame = new CMainFrame;
  m_pMainWnd = frame;
  if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    m_pMainWnd = nullptr;
    return StartFailed();
  }
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    InitChineseStringTables();
    TranslateMenu(frame->GetDefaultMenu(), MenuKind::Start, 0);
  }
  // The string texts of the boxes and refusals, in the interface language.
  AfxSetUiStringSource(&UiString);
  // The file and loading errors the model words, in the interface language.
  for (UINT nId : CoreTextIds())
    SetCoreText(nId, g_nUILanguage == UI_LANGUAGE_CHINESE ? ChineseTextOr(static_cast<WORD>(nId), CString()) : CString());
  // The notes of the fields of a time or date, in the interface language.
  AfxSetRefusedKeyNotes(UiString(651), UiString(652));
  // The notes of the dialogs' refused values, in the interface language.
  for (int nNote = 0; nNote < DXN_COUNT; ++nNote) AfxSetDataExchangeNote(nNote, UiString(653 + nNote));
  // Where the locks of open files cannot be kept, or no private temporary
  // folder can be had for the undo steps, the user reads it once; that a
  // program's undo steps cannot be written and are kept in memory, once for
  // the program; what undo steps a removed folder took, each time.
  auto tell = [frame](UINT nText) {
    return [frame, nText](const CString& folder) {
      frame->m_wndInfoBar.AppendText(CString::Formatted(CoreText(nText).GetString(), folder.GetString()) + u"\r\n");
    };
  };
  CFileClaim::SetUnavailableNotice(tell(coretext::CLAIM_LOCKS_UNAVAILABLE));
  CUndoHistory::SetUnavailableNotice(tell(coretext::UNDO_UNAVAILABLE));
  const auto append = [frame](const CString& text) { frame->m_wndInfoBar.AppendText(text + u"\r\n"); };
  SetUndoFolderGoneNotice(append);
  SetUndoKeptInMemoryNotice(append);
  // A message text element that opening or a paste leaves out is named there.
  SetWidgetLeftOutNotice(append);
  frame->FitWorkBoxToNames();
  frame->DragAcceptFiles(TRUE);
  const bool bEmbedded = cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated;
  if (!bEmbedded) {
    // No empty document at start. Each file named is opened, or refused with
    // a message naming it. A start none of whose files opened ends, with a
    // failure status; one that opened some runs on with them, and its status
    // at the end says that not all opened.
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew) cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    if (!ProcessShellCommand(cmdInfo)) {
      StartFailed();
      if (m_pFbdTemplate->GetDocuments().empty()) return FALSE;
    }
  }
  // The first program takes the hand-overs of later starts, once it runs on:
  // a start that ends because its own file could not be opened takes none
  // (a later start meanwhile opens its file in a program of its own). A
  // later start that runs beside it (no file named) leaves them to it. Where
  // there is no place for them, the user reads that once.
  if (bHandOver) ListenForHandOver([this](const std::vector<CString>& paths) { return OpenHandedOverFiles(paths); });
  if (CString unusable; ShellInstanceName().IsEmpty() && GetUserRuntimeFolder(&unusable).IsEmpty())
    tell(coretext::HAND_OVER_UNAVAILABLE)(unusable);
  if (bEmbedded) return TRUE;

  m_hArrowCursor = LoadStandardCursor(IDC_ARROW);
  m_hPlaceCursor = LoadCursor(IDC_BLOCK_ARROW);
  RefreshTransferMenuTexts(frame->GetDefaultMenu(), 2, {32806, 32798}, FALSE);
  InitHelpTopicMap();
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->FitWorkBoxToNames();   // the tabs as the maximised window allows
  frame->UpdateWindow();
  return TRUE;
}

void CFenraApp::OnFilePageSetup() { DoPageSetup(); }

bool CFenraApp::OpenHandedOverFiles(const std::vector<CString>& paths) {
  // As files named on the command line: each opens through OpenDocumentFile.
  bool bOpened = false, bRefused = false;
  for (const CString& path : paths)
    (OpenDocumentFile(path) ? bOpened : bRefused) = true;
  // The window comes forward with a program; a refusal (its message said
  // why) leaves the windows as they were.
  if (bOpened)
    if (CWnd* main = m_pMainWnd) {
      main->ShowWindow(SW_SHOWMAXIMIZED);
      main->SetForegroundWindow();
    }
  return !bRefused;
}

BOOL CFenraApp::StartFailed() {
  m_bStartFailed = TRUE;
  return FALSE;
}

int CFenraApp::ExitInstance() {
  StopListeningForHandOver();
  CFileClaim::SetUnavailableNotice(nullptr);
  CUndoHistory::SetUnavailableNotice(nullptr);
  SetUndoFolderGoneNotice(nullptr);
  SetUndoKeptInMemoryNotice(nullptr);
  SetDocumentHooks(nullptr, nullptr);
  SetExceptionReporter(nullptr);
  SetBarPowerButtonQuery(nullptr);
  SetTabBarButtonUpHook(nullptr);
  SetActiveProgramView(nullptr);
  const int status = CWinApp::ExitInstance();
  // The pictures the prints were taken from go with the program.
  CCapBitmap::RemoveSnapshot();
  // The desktop and scripts read a start that could not do what it was
  // asked (open the file named) from its status.
  return m_bStartFailed ? EXIT_FAILURE : status;
}

void CFenraApp::RefreshTransferMenuTexts(CMenu* menu, int, std::initializer_list<UINT> items, BOOL afterNewOrOpen) {
  if (!menu) return;
  for (UINT id : items) {
    CString text = AfxLoadString(id);
    int nl = text.Find(u'\n');
    if (nl >= 0) text = text.Left(nl);
    if (id == 32798 && g_nUILanguage == UI_LANGUAGE_CHINESE) text = ChineseTextOr(32798, text);
    if (!text.IsEmpty()) menu->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, text);
  }
  if (afterNewOrOpen) menu->RemoveMenu(32819, MF_BYCOMMAND);
}

void CFenraApp::TranslateDocumentMenu(int offset) {
  if (g_nUILanguage != UI_LANGUAGE_CHINESE || m_bDocMenuTranslated || !m_pFbdTemplate) return;
  CMenu* menu = m_pFbdTemplate->GetSharedMenu();
  // The document window's system menu, when present, takes position 0.
  offset = HasMdiSystemMenu(menu) ? 1 : 0;
  TranslateMenu(menu, MenuKind::Document, offset);
  m_bDocMenuTranslated = TRUE;
}

void CFenraApp::OnFileNewLadder() {
  if (CMainFrame* f = MainFrame()) f->m_nNextDiagramKind = LANGUAGE_LAD;
  OnFileNew();
}

void CFenraApp::OnFileNew() {
  g_wHardwareCode = DEFAULT_HARDWARE_CODE;
  if (!m_pFbdTemplate) return;
  CDocument* doc = m_pFbdTemplate->OpenDocumentFile(nullptr, TRUE);
  if (CMainFrame* f = MainFrame()) f->m_nNextDiagramKind = LANGUAGE_FBD;
  if (!doc) return;
  RefreshTransferMenuTexts(m_pFbdTemplate->GetSharedMenu(), 4, {32807, 32806, 32798}, TRUE);
  TranslateDocumentMenu(1);
  if (g_bShowPropertiesAtNewFile && m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PROPERTIES, 0);
}

CDocument* CFenraApp::OpenDocumentFile(const char16_t* lpszFileName) {
  if (!m_pFbdTemplate) return nullptr;
  CDocument* doc = m_pFbdTemplate->OpenDocumentFile(lpszFileName, TRUE);
  if (doc) {
    if (auto* fd = dynamic_cast<CFenraDoc*>(doc)) g_wHardwareCode = fd->m_hardware.m_wModel;
    TranslateDocumentMenu(0);
    // However the program came (File/Open, the command line, a recent file, a
    // dropped or handed-over file), the document menu is that of File/Open.
    RefreshTransferMenuTexts(m_pFbdTemplate->GetSharedMenu(), 4, {32807, 32806, 32798}, TRUE);
  }
  return doc;
}

void CFenraApp::OnFileOpen() {
  CString appName = AfxLoadString(IDS_APP_NAME), fbdName, ladName;
  if (m_pFbdTemplate) m_pFbdTemplate->GetDocString(fbdName, CDocTemplate::fileNewName);
  if (m_pLadTemplate) m_pLadTemplate->GetDocString(ladName, CDocTemplate::fileNewName);
  CString filter;
  filter.Format(AfxLoadString(IDS_OPEN_FILTER), appName.GetString(), fbdName.GetString(), ladName.GetString());
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT, filter,
                  m_pMainWnd);
  if (dlg.DoModal() != IDOK) return;
  try {
    int opened = 0;
    for (const CString& path : dlg.GetPathNames()) {
      CString ext = path.Right(4);
      if (ext.CompareNoCase(u".qfb") == 0 || ext.CompareNoCase(u".qld") == 0) {
        if (OpenDocumentFile(path)) ++opened;
      } else {
        CString msg;
        msg.Format(UiString(IDS_BAD_FILE_TYPE), appName.GetString(), ext.GetString());
        AfxMessageBox(msg, MB_ICONINFORMATION);
      }
    }
    if (opened > 0 && m_pFbdTemplate)
      RefreshTransferMenuTexts(m_pFbdTemplate->GetSharedMenu(), 4, {32807, 32806, 32798}, TRUE);
  } catch (...) {
    AfxMessageBox(UiString(IDS_OPEN_ERROR), MB_ICONSTOP);
  }
}

BOOL CFenraApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                 CDocTemplate* pTemplate, CDocument* pDoc) {
  return PromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate, pDoc);
}

BOOL CFenraApp::PromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate, CDocument* pDoc) {
  if (!pTemplate) return FALSE;
  CString filter, name, ext, defExt;
  if (pTemplate->GetDocString(name, CDocTemplate::filterName) && pTemplate->GetDocString(ext, CDocTemplate::filterExt)) {
    filter = name + u"|*" + ext + u"|";
    defExt = ext.Mid(1);
  }
  // The kind of the document being saved decides the extension (the active
  // view may show another document).
  auto* doc = dynamic_cast<CFenraDoc*>(pDoc);
  if (doc && doc->m_nLanguage == LANGUAGE_LAD) {
    filter.Replace(u".qfb", AfxLoadString(IDS_LAD_EXT));
    filter.Replace(u"Function Block", u"Ladder");
    defExt = u"qld";
  }
  filter += AfxLoadString(AFX_IDS_ALLFILTER) + u"|*.*||";
  CFileDialog dlg(bOpenFileDialog, defExt, fileName, lFlags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, m_pMainWnd);
  dlg.SetTitle(AfxLoadString(nIDSTitle));
  dlg.m_ofn.lpstrInitialDir = m_strExeFolder + u"Projects";
  if (dlg.DoModal() != IDOK) return FALSE;
  fileName = dlg.GetPathName();
  return TRUE;
}

BOOL CFenraApp::SaveAllModified() {
  // A program that is closing takes no files from later starts: each opens
  // in a program of its own, not behind the questions, to be closed unseen
  // with the rest. A close given up takes them again.
  StopTakingHandOvers();
  if (!SaveModifiedDocuments()) {
    TakeHandOversAgain();
    return FALSE;
  }
  KeepSettingsAtClose();
  return TRUE;
}

void CFenraApp::KeepSettingsAtClose() {
  // Written while the main window is still there, so that the user hears of
  // a failure (the window's destructor, which wrote the cities, can show none).
  CString error;
  if (CMainFrame* f = MainFrame(); f && !f->SaveAstroCities(&error))
    AfxMessageBox(CString::Formatted(UiString(IDS_CITIES_NOT_KEPT).GetString(), error.GetString()),
                  MB_ICONEXCLAMATION);
  if (!SaveStdProfileSettings(&error)) TellSettingsNotKept(error);
}

void CFenraApp::TellSettingsNotKept(const CString& error, BOOL bAlways) {
  if (m_bSettingsNotKeptTold && !bAlways) return;
  m_bSettingsNotKeptTold = TRUE;
  AfxMessageBox(CString::Formatted(UiString(IDS_SETTINGS_NOT_KEPT).GetString(), error.GetString()),
                MB_ICONEXCLAMATION);
}

BOOL CFenraApp::SaveModifiedDocuments() {
  if (!m_pFbdTemplate) return TRUE;
  // One dialog lists every modified program; at most 200.
  CCloseAll dlg(nullptr);
  std::vector<CDocument*> modified;
  for (CDocument* d : m_pFbdTemplate->GetDocuments()) {
    if (!d->IsModified()) continue;
    if (!dlg.AddFile(d->GetTitle())) {
      AfxMessageBox(UiString(IDS_TOO_MANY_TO_SAVE), MB_ICONSTOP);
      return FALSE;
    }
    modified.push_back(d);
  }
  // Nothing to ask: the window may close.
  if (modified.empty()) return TRUE;
  if (dlg.DoModal() != IDOK) return FALSE;
  // Unticked programs lose their changes; ticked ones get the usual prompt.
  std::vector<CDocument*> discarded;
  for (size_t i = 0; i < modified.size(); ++i)
    if (!dlg.GetSaveFlag(static_cast<int>(i))) discarded.push_back(modified[i]);
  const auto isDiscarded = [&](CDocument* d) {
    return std::find(discarded.begin(), discarded.end(), d) != discarded.end();
  };
  for (CDocument* d : std::vector<CDocument*>(m_pFbdTemplate->GetDocuments())) {
    // The programs given up are not asked about. A Cancel keeps the
    // application open with every program as it was: whether one is
    // changed still follows what a save would write.
    if (!isDiscarded(d) && !d->SaveModified()) return FALSE;
  }
  // Only now do the programs given up lose their changes.
  const auto& open = m_pFbdTemplate->GetDocuments();
  for (CDocument* d : discarded)
    if (std::find(open.begin(), open.end(), d) != open.end()) d->SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CFenraApp::OnIdle(LONG lCount) {
  auto* frame = MainFrame();
  if (frame && frame->m_hWnd && lCount == 0) {
    int zoom = 100;
    if (CMDIChildWnd* child = frame->MDIGetActive())
      if (auto* view = dynamic_cast<CFenraView*>(child->GetActiveView()))
        if (CFenraDoc* doc = view->GetDocument()) zoom = static_cast<int>(doc->m_fZoom * 100.0);
    CString text;
    text.Format(AfxLoadString(IDS_ZOOM), zoom);
    text += u"%";
    frame->SetZoomPaneText(text);
    // A document's title changes when it is saved under a new name: each
    // program window, and the main window with it, shows the current one.
    for (CMDIChildWnd* child : frame->GetChildFrames()) child->OnUpdateFrameTitle(TRUE);
  }
  return CWinApp::OnIdle(lCount);
}

BOOL CFenraApp::WriteLanguageSetting(int nLanguage) {
  // Written whole through a safe save: UTF-16LE, one line. A read-only file
  // is kept as it is, and a file that is replaced keeps its mode.
  std::u16string line = u"language=";
  line += nLanguage == UI_LANGUAGE_CHINESE ? u"zh_CN" : u"en_US";
  line += u"\n";
  std::string bytes;
  for (char16_t c : line) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  try {
    CreateFolder(GetSettingsFolder());
    SafeSaveFile(GetSettingsFilePath(), [&](CFile& f) { f.Write(bytes.data(), static_cast<UINT>(bytes.size())); });
  } catch (const CFileException& e) {
    // The answer to the command: told whenever it fails.
    TellSettingsNotKept(e.GetWriteErrorMessage(), TRUE);
    return FALSE;
  }
  return TRUE;
}

// --- About box ----------------------------------------------------------------------

namespace {
class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(100) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CString app = AfxLoadString(IDS_APP_NAME);
    SetDlgItemText(1228, u"Release of 12 December 2026");
    SetWindowText(CString::Formatted(u"About %s", app.GetString()));
    SetDlgItemText(1172, CString::Formatted(u"%s   %s", app.GetString(), u"V3.6.42"));
    SetDlgItemText(1173, u"Brevant");
    TranslateDialogTexts(this);
    return TRUE;
  }
};
}  // namespace

void CFenraApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}
