// CWinApp: the application object, its document templates, the profile
// (recent files) in an INI file, idle-time updates, message boxes, and the
// scripted answers that let tests drive modal user interface.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Wnd.h"

class CDocTemplate;
class CDialog;
class CFileDialog;
class CPrinterSettings;

constexpr UINT OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
               OFN_ALLOWMULTISELECT = 0x200, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
               OFN_EXPLORER = 0x80000;
constexpr UINT AFX_IDS_OPENFILE = 0xF000, AFX_IDS_SAVEFILE = 0xF001, AFX_IDS_ALLFILTER = 0xF002,
               AFX_IDS_UNTITLED = 0xF003;

// The recent-file list: most recent first, at most m_nSize entries.
class CRecentFileList {
 public:
  explicit CRecentFileList(int nSize) : m_nSize(nSize) {}
  void Add(const CString& path);
  void Remove(int index);
  int GetSize() const { return static_cast<int>(m_arrNames.size()); }
  const CString& operator[](int i) const { return m_arrNames[static_cast<size_t>(i)]; }
  // Menu text of entry i: "&1 name".
  CString GetDisplayName(int i) const;
  int m_nSize;
  std::vector<CString> m_arrNames;
};

class CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand = FileNew;
  CString m_strFileName;   // the first name
  std::vector<CString> m_arrFileNames;   // every name, in order
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  BOOL m_bShowSplash = TRUE;
  virtual ~CCommandLineInfo() = default;
  virtual void ParseParam(const char16_t* param, BOOL bFlag, BOOL bLast);
};

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char16_t* lpszAppName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  std::vector<CString> m_args;   // the command line after the toolkit took its options
  CString GetAppName() const;
  void SetAppName(const CString& name) { m_strAppName = name; }

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  virtual int Run();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Runs the idle updates now (they also run by themselves when the event loop goes idle).
  void RunIdle();

  // Documents.
  void AddDocTemplate(CDocTemplate* pTemplate);
  const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
  virtual CDocument* OpenDocumentFile(const char16_t* lpszFileName);
  virtual BOOL SaveAllModified();
  void CloseAllDocuments(BOOL bEndSession);
  int GetOpenDocumentCount() const;
  // The file dialog behind Save As; pDoc is the document being saved (NULL when opening).
  virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                CDocTemplate* pTemplate, CDocument* pDoc);
  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();
  void OnFileMruFile(UINT nID);
  void OnUpdateFileMruFile(CCmdUI* pCmdUI);

  // Command line.
  void ParseCommandLine(CCommandLineInfo& info);
  BOOL ProcessShellCommand(CCommandLineInfo& info);

  // Profile: an INI file "<config folder>/<application name>/<application name>.ini".
  // Setting the registry key moves a profile of earlier versions, kept in
  // "<config folder>/<registry key>/", into that folder.
  void SetRegistryKey(const char16_t* key);
  CString GetProfilePath() const;
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  // Writes the recent-file list into the profile when it is not what the
  // profile holds (as read at start, or as last written): a list that did
  // not change writes nothing. FALSE, with the message for the user in
  // *pError, when the profile could not be written (a read-only one is left
  // as it is); the same list is not tried again.
  BOOL SaveStdProfileSettings(CString* pError = nullptr);
  CString GetProfileString(const char16_t* section, const char16_t* entry, const char16_t* def = nullptr);
  BOOL WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value);
  UINT GetProfileInt(const char16_t* section, const char16_t* entry, int def);
  BOOL WriteProfileInt(const char16_t* section, const char16_t* entry, int value);
  virtual void AddToRecentFileList(const char16_t* path);
  CRecentFileList* m_pRecentFileList = nullptr;
  // The recent-file list as the profile holds it (or as last tried).
  std::vector<CString> m_arrSavedRecentNames;

  // The application's printer settings: the default printer's, loaded on
  // first use (a PDF file's when no printer is installed). Never NULL.
  CPrinterSettings* GetPrinterDeviceDefaults();
  // Whether the printer settings have been loaded (the print service asked).
  BOOL HasPrinterDeviceDefaults() const { return m_pPrinterSettings != nullptr; }
  // The orientation (DMORIENT_*) the printer settings take when they are
  // loaded; 0 keeps the printer's own.
  short m_nPrintOrientationAtLoad = 0;

  HCURSOR LoadStandardCursor(UINT_PTR id) const { return ::LoadStandardCursor(id); }
  HCURSOR LoadCursor(UINT nID) const;
  // An icon of the resources, 16 by 16 (the style's information icon).
  HICON LoadIcon(UINT nID) const;
  CString m_strRegistryKey;

 protected:
  DECLARE_MESSAGE_MAP()
  CString m_strAppName;
  std::vector<CDocTemplate*> m_templates;
  std::unique_ptr<CPrinterSettings> m_pPrinterSettings;
};

// The desktop session ending (a logout, or a shutdown through the session
// manager): what the session manager lets the program do meanwhile.
class CSessionEnd {
 public:
  virtual ~CSessionEnd() = default;
  // TRUE when the program may ask the user now; Release ends the asking.
  virtual BOOL AllowsInteraction() = 0;
  virtual void Release() = 0;
  // The session does not end after all (the user said Cancel).
  virtual void Cancel() = 0;
};

// What WM_QUERYENDSESSION does to the main window: every changed document is
// offered for saving as at File/Exit (SaveAllModified), and a Cancel there
// keeps the session. Where nothing may be asked, nothing is.
void AfxQueryEndSession(CSessionEnd& session);

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Creates the toolkit application, runs InitInstance and the message loop.
int AfxWinMain(int argc, char** argv);
// Makes sure the toolkit application exists (tests create the app object themselves).
void AfxEnsureToolkit(int* argc = nullptr, char** argv = nullptr);

int AfxMessageBox(const char16_t* text, UINT nType = MB_OK, UINT nIDHelp = 0);
// Shows string nIDPrompt in the interface's language (AfxLoadUiString).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
int AfxShowMessageBox(const char16_t* text, const char16_t* caption, UINT nType, CWnd* pOwner);
// While one stands, a message box that only tells (an OK button alone) is
// held back, to be shown (in order, without owner) when the last one ends or
// is shown; a question is asked at once. So an outcome that waits on no
// answer of the user's can be passed on before the user reads why.
class CHeldMessageBoxes {
 public:
  CHeldMessageBoxes();
  ~CHeldMessageBoxes();
  CHeldMessageBoxes(const CHeldMessageBoxes&) = delete;
  CHeldMessageBoxes& operator=(const CHeldMessageBoxes&) = delete;
  // Shows what was held (once the last one standing shows).
  void Show();

 private:
  bool m_bShown = false;
};

// --- scripted answers for tests ----------------------------------------------------
// With test mode on, message boxes, modal dialogs, file dialogs and popup
// menus are not shown: each takes the next queued answer of its kind and is
// recorded in the log with what it would have shown. A modal without an
// answer is logged as unanswered and cancelled, so a test never hangs.
struct CModalRecord {
  enum Kind { MessageBox, Dialog, FileDialog, PopupMenu } kind;
  CString caption;
  CString text;            // message text, dialog title, file dialog filter, menu items joined by '\n'
  UINT type = 0;           // message box type, dialog template id, file dialog flags
  bool answered = false;
};

class CTestAnswers {
 public:
  static void Enable(bool on);
  static bool IsEnabled();
  static void Reset();   // clears answers and log
  // `whileShown` (when given) runs while the box is up, before it is answered.
  static void PushMessageBox(int answer, std::function<void()> whileShown = nullptr);
  // The function runs once the dialog is initialised; it may set controls and
  // returns IDOK or IDCANCEL, which presses that button (OnOK / OnCancel).
  static void PushDialog(std::function<int(CDialog&)> fn);
  static void PushFileDialog(std::vector<CString> paths);   // empty = Cancel
  static void PushMenuChoice(UINT id);                       // 0 = dismissed
  static size_t Pending();
  // The desktop's session manager when the session ends: with a stand-in,
  // whether the program may ask comes from it and it hears the release and
  // the cancel too (the toolkit's own lets no program ask where tests run).
  // NULL, and Reset, give the toolkit's back.
  static void SetSessionManager(CSessionEnd* pStandIn);
  static const std::vector<CModalRecord>& Log();
  // Log entries of a kind, in order.
  static std::vector<CModalRecord> Shown(CModalRecord::Kind kind);
};

bool AfxTestModeActive();
// Used by the modal implementations.
bool AfxTestTakeMessageBox(const CString& text, const CString& caption, UINT type, int* answer);
bool AfxTestTakeDialog(CDialog& dlg, const CString& title, UINT templateId, std::function<int(CDialog&)>* fn);
bool AfxTestTakeFileDialog(const CString& filter, UINT flags, std::vector<CString>* paths);
UINT AfxTestTakeMenuChoice(const std::vector<CString>& items);
