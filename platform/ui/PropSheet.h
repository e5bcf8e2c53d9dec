// Property sheets and pages: a tabbed dialog whose pages are child dialogs
// built from their own templates, created when first shown, with OK, Cancel,
// Apply and Help buttons and the PSN_ notifications to the pages.
#pragma once

#include <set>
#include <vector>

#include "platform/ui/Dialog.h"

constexpr UINT PSM_SETCURSEL = 0x0465, PSM_REMOVEPAGE = 0x0466, PSM_ADDPAGE = 0x0467, PSM_CHANGED = 0x0468,
               PSM_CANCELTOCLOSE = 0x046B, PSM_QUERYSIBLINGS = 0x046C, PSM_UNCHANGED = 0x046D, PSM_APPLY = 0x046E,
               PSM_PRESSBUTTON = 0x0471, PSM_GETTABCONTROL = 0x0474, PSM_GETCURRENTPAGEHWND = 0x0476;
constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200), PSN_KILLACTIVE = static_cast<UINT>(-201),
               PSN_APPLY = static_cast<UINT>(-202), PSN_RESET = static_cast<UINT>(-203),
               PSN_HELP = static_cast<UINT>(-205), PSN_QUERYCANCEL = static_cast<UINT>(-209);
constexpr LRESULT PSNRET_NOERROR = 0, PSNRET_INVALID = 1, PSNRET_INVALID_NOCHANGEPAGE = 2;
constexpr DWORD PSH_PROPTITLE = 0x1, PSH_NOAPPLYNOW = 0x80, PSH_HASHELP = 0x200, PSH_MODELESS = 0x400;
constexpr DWORD PSP_USETITLE = 0x8, PSP_HASHELP = 0x20;
constexpr int PSBTN_OK = 3, PSBTN_APPLYNOW = 4, PSBTN_CANCEL = 5, PSBTN_HELP = 6;
constexpr UINT ID_APPLY_NOW = 0x3021, IDHELP = 9, AFX_IDC_TAB_CONTROL = 0x3020;

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  explicit CPropertyPage(UINT nIDTemplate = 0, UINT nIDCaption = 0);
  struct {
    DWORD dwFlags = 0;
    const char16_t* pszTitle = nullptr;
  } m_psp;

  virtual BOOL OnSetActive();     // later activations reload the controls (UpdateData(FALSE))
  virtual BOOL OnKillActive();    // UpdateData(TRUE): FALSE keeps the page active
  void OnOK() override {}
  void OnCancel() override {}
  virtual BOOL OnApply();         // OnOK, TRUE
  virtual void OnReset();         // OnCancel
  virtual BOOL OnQueryCancel() { return TRUE; }
  // Tells the sheet that the page has (or no longer has) unapplied changes.
  void SetModified(BOOL bChanged = TRUE);
  // Sends PSM_QUERYSIBLINGS to every created page until one answers non-zero.
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The tab text: the title set with PSP_USETITLE, the caption string, or the template's caption.
  CString GetTabTitle() const;
  // Internal: the sheet builds the page inside its window.
  BOOL CreatePageWindow(CWnd* pSheet, QWidget* host);

 protected:
  UINT m_nIDCaption;
  BOOL m_bFirstSetActive = TRUE;
};

class CPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(const char16_t* pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  struct {
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
  } m_psh;

  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(const CPropertyPage* pPage) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
  void SetTitle(const char16_t* text, UINT nStyle = 0);
  CWnd* GetTabControl() const;
  BOOL PressButton(int nButton);
  BOOL IsModeless() const { return m_bModeless; }

  INT_PTR DoModal() override;
  // Modeless: the buttons are hidden and the sheet ends above them.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
  BOOL CreateFromTemplate(CWnd* pParent, bool modal) override;
  BOOL OnInitDialog() override;
  void OnOK() override;       // IDOK: validate the active page, apply every created page, close
  void OnCancel() override;   // IDCANCEL: ask the active page, reset every created page, close
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override {}
  void OnDestroy() override;

 protected:
  LRESULT NotifyPage(CPropertyPage* page, UINT code, LPARAM lParam = 0);
  BOOL ActivatePage(int nPage, BOOL bKillCurrent);
  BOOL ApplyAll(BOOL bClosing);
  void UpdateButtons();
  void EndSheet(int nResult);

  CString m_strCaption;
  std::vector<CPropertyPage*> m_pages;
  std::set<HWND> m_changed;   // pages with unapplied changes
  int m_nActive = -1;
  BOOL m_bModeless = FALSE;
  CRect m_rcPage;             // where the pages sit, in the sheet's client coordinates
  QWidget* m_pTab = nullptr;
};
