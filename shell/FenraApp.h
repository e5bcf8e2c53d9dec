// CFenraApp: the application object. Start-up with the settings file and
// language, the two document templates, the File commands, the file-name
// prompt of Save As, saving at exit and the zoom pane at idle time.
#pragma once

#include "editor/AppPrinting.h"
#include "platform/ui/Afx.h"

class CFenraApp : public CWinApp, public CAppPrinting {
 public:
  CFenraApp();
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;
  CDocument* OpenDocumentFile(const char16_t* lpszFileName) override;
  // The close's questions and the settings kept at closing; no file a later
  // start names is taken meanwhile (it opens in a program of its own), nor
  // after a close that goes on.
  BOOL SaveAllModified() override;
  BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                        CDocTemplate* pTemplate, CDocument* pDoc) override;
  // The file dialog of Save As; pDoc is the document being saved.
  BOOL PromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                      CDocTemplate* pTemplate, CDocument* pDoc);

  void OnFileNew();
  void OnFileNewLadder();
  // Files handed over by a later start of the program (a file opened from the
  // desktop); false when one of them could not be opened (its message said why).
  bool OpenHandedOverFiles(const std::vector<CString>& paths);
  void OnFileOpen();
  void OnAppAbout();
  // File/Page Setup.
  void OnFilePageSetup();
  void TranslateDocumentMenu(int offset);
  // Writes the settings file with the language index (0 English, 1 Chinese); FALSE after an error box.
  BOOL WriteLanguageSetting(int nLanguage);
  // The programs' changes asked about at closing ("Close All"); FALSE when
  // the user cancelled.
  BOOL SaveModifiedDocuments();
  // At closing, before the main window goes: the astronomical clock's cities
  // and the recent-file list are written when they changed; a failure is
  // told (the settings' once in the program's life).
  void KeepSettingsAtClose();
  // "The settings cannot be kept: <why>": once, unless bAlways (the answer
  // to a command).
  void TellSettingsNotKept(const CString& error, BOOL bAlways = FALSE);
  void RefreshTransferMenuTexts(CMenu* menu, int toolsPos, std::initializer_list<UINT> items, BOOL afterNewOrOpen);
  UINT GetWidgetClipboardFormat() const { return m_cfWidget; }

  CMultiDocTemplate* m_pFbdTemplate = nullptr;
  CMultiDocTemplate* m_pLadTemplate = nullptr;
  HCURSOR m_hArrowCursor = nullptr;
  HCURSOR m_hPlaceCursor = nullptr;
  CString m_strExeFolder;
  BOOL m_bDocMenuTranslated = FALSE;
  UINT m_cfWidget = 0;
  CString m_strSettingsError;   // why the settings file could not be read, shown at start
  BOOL m_bSettingsNotKeptTold = FALSE;
  // The start could not do what it was asked: ExitInstance gives a failure status.
  BOOL m_bStartFailed = FALSE;

 protected:
  // Marks the start as failed; FALSE, for InitInstance to return.
  BOOL StartFailed();
  DECLARE_MESSAGE_MAP()
};

// "<config folder>/TavroProperty/" and the settings file in it.
CString GetSettingsFolder();
CString GetSettingsFilePath();
// "Astro.Property" in the settings folder: the user's cities of the astronomical clock.
CString GetAstroCityFilePath();
// Reads the language from the settings file: 1 when it contains "zh_CN", else 0.
// A file that exists but cannot be read gives 0 and its error in *error.
int ReadLanguageSetting(CString* error = nullptr);

constexpr UINT ID_FILE_NEW_LADDER = 32824;
constexpr UINT ID_LANGUAGE = 32852;
constexpr UINT ID_FILE_PROPERTIES = 32779;
constexpr UINT ID_MESSAGE_TEXT_SETTINGS = 32835;
constexpr UINT ID_INDICATOR_ZOOM = 59135;
constexpr UINT IDS_APP_NAME = 128;
constexpr UINT IDR_FBDTYPE = 129;
constexpr UINT IDR_LADTYPE = 130;
constexpr UINT IDS_BAD_FILE_TYPE = 377;
constexpr UINT IDS_OPEN_ERROR = 7102;
constexpr UINT IDS_TOO_MANY_TO_SAVE = 7103;
constexpr UINT IDS_LANGUAGE_AT_RESTART = 7104;
constexpr UINT IDS_HELP_PAGE_MISSING = 7105;
constexpr UINT IDS_NO_WEB_BROWSER = 7106;
constexpr UINT IDS_CITY_LIST_DAMAGED = 7107;
constexpr UINT IDS_ZOOM = 565;
constexpr UINT IDS_OPEN_FILTER = 912;
constexpr UINT IDS_LAD_EXT = 952;
constexpr UINT IDS_SETTINGS_NOT_KEPT = 6300;
constexpr UINT IDS_CITIES_NOT_KEPT = 6301;
