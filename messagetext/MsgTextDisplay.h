// The message text display of the simulation: the modeless "Message texts"
// sheet (CAllDisplayMsgTxts) imitates the controller's LCD with one
// read-only page (CMsgTxtDisplay, dialog 102) per message text of the
// program, in priority order, each tab captioned with the priority. A page
// shows the first twelve characters of the four lines of its message's first
// character set with the value elements drawn over them and repaints every
// 53 ms, so live values follow the simulation; "Details" switches every page
// between the elements' descriptions and their values, and a double click on
// an element opens its value popup. The diagram view owns the sheet through
// CMessageTextSheet (editor/MessageTextSheet.h).
#pragma once

#include <vector>

#include "editor/MessageTextSheet.h"
#include "messagetext/GridCtrl.h"
#include "platform/ui/Afx.h"
#include "platform/ui/PropSheet.h"

class CBlockMSGTEXT;
class CWidget;
class CFenraView;
class CAllDisplayMsgTxts;

// In the Chinese interface the text of a key of the Chinese tables, else the
// English one given.
CString ChineseOr(UINT nKey, const CString& english);

constexpr UINT IDD_MSGTEXT_DISPLAY = 102;
constexpr UINT IDC_DISPLAY_GROUP = 1321;
constexpr UINT IDC_DISPLAY_DETAILS = 1322;
constexpr UINT TIMER_MSG_REFRESH = 2;
constexpr UINT MSG_REFRESH_MS = 53;

// How every display page draws its elements: TRUE the framed descriptions,
// FALSE the current values ("Details" toggles it; TRUE at start).
extern BOOL g_bDisplayDesign;

// The tab caption of a priority: "0" ... "127"; "-" for a number that is none.
const CString& PriorityCaption(int nPriority);

// A key of the frame: a function key, or Ctrl with a letter that is no
// editing key (also as the character it types). The display hands them to
// the main window (F3 ends the simulation, Ctrl+S saves, ...).
BOOL IsFrameKey(const MSG& msg);

// Installs the display sheets into the diagram view (at program start).
void InstallMessageTextDisplay();

class CMsgTxtDisplay : public CPropertyPage {
 public:
  static constexpr int ROWS = 5;
  static constexpr int COLUMNS = 13;

  explicit CMsgTxtDisplay(CFenraView* pView);
  ~CMsgTxtDisplay() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  // Leaving the page (a tab change) closes its value popup.
  BOOL OnKillActive() override;
  void OnDetails();
  void OnEditCopy() { m_Grid.OnEditCopy(); }
  void OnEditCut() { m_Grid.OnEditCut(); }
  void OnEditPaste() { m_Grid.OnEditPaste(); }

  int m_nBlockId = 0;
  CString m_strCells[ROWS][COLUMNS];
  CGridCtrl m_Grid;
  CFenraView* m_pView = nullptr;
  CSize m_sizeClient;

 protected:
  DECLARE_MESSAGE_MAP()
  // The message's first-set elements, twice: the grid's set-1 store and its
  // shown set, each copy placed over the cells of its line and columns.
  void CopyWidgets(CBlockMSGTEXT* pBlock);
  // Where an element's cells lie in this grid, whole: an element that runs
  // past the twelfth column (or starts past it) keeps the width of its cells
  // there, beyond the LCD that the grid shows (the grid cuts its drawing at
  // its last column).
  RECT ElementRect(const CWidget& w) const;
};

class CAllDisplayMsgTxts : public CPropertySheet, public CMessageTextSheet {
 public:
  CAllDisplayMsgTxts(const char16_t* pszCaption, CFenraView* pView, UINT nFirstPage = 0);
  ~CAllDisplayMsgTxts() override;

  // CMessageTextSheet
  CWnd* GetSheetWnd() override { return this; }
  BOOL CreateSheetWindow(CFenraView* pView) override;
  void ShowTopMessage(int nChange, int nBlockId) override;

  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnMove(int x, int y) override;
  void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) override;
  void PostNcDestroy() override;
  // The frame's keys (F3 ends the simulation, Ctrl+S saves, ...) act here as
  // they do in the diagram; the keys the LCD grid copies with stay with it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The message blocks of the document in priority order (equal priorities
  // keep document order).
  static std::vector<CBlockMSGTEXT*> MessagesByPriority(CFenraView* pView);
  CMsgTxtDisplay* GetDisplayPage(int i) const { return static_cast<CMsgTxtDisplay*>(GetPage(i)); }

  CFenraView* m_pView = nullptr;
  CMsgTxtDisplay* m_pCurPage = nullptr;

 protected:
  void BuildPages();
  CBlockMSGTEXT* MessageOf(const CMsgTxtDisplay* pPage) const;
  // Closes the first open value popup of the pages; TRUE when one was open.
  BOOL CloseValuePopups();
  BOOL m_bDestructing = FALSE;
};
