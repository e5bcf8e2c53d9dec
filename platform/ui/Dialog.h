// Dialogs built from dialog templates (dialog units), their data exchange
// (DoDataExchange with DDX_/DDV_ and the framework's validation messages),
// the common controls they hold, and the file dialog.
#pragma once

#include <vector>

#include "platform/ui/Gdi.h"
#include "platform/ui/Resource.h"
#include "platform/ui/Wnd.h"

class CUserException {};

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
  CWnd* PrepareCtrl(int nIDC);
  CWnd* PrepareEditCtrl(int nIDC);
  // Focuses the last control and ends the exchange (throws CUserException).
  [[noreturn]] void Fail();
};

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int nResult);
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX) {}
  void GotoDlgCtrl(CWnd* pWnd);
  void OnClose() override { OnCancel(); }
  UINT GetTemplateID() const { return m_nIDTemplate; }
  BOOL IsModalRunning() const { return m_bModal; }
  int GetModalResult() const { return m_nModalResult; }
  // Builds the dialog's window from its template without running it.
  virtual BOOL CreateFromTemplate(CWnd* pParent, bool modal);
  // The template's caption (a page's tab title).
  const CString& GetTemplateCaption() const { return m_strCaption; }
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  // Takes the dialog units of a template's font.
  void UseTemplateFont(const CDlgTemplate& t);
  // Pixels of a dialog-unit rectangle with this dialog's font.
  CRect MapDialogRect(const RECT& dlu) const;

 protected:
  DECLARE_MESSAGE_MAP()
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  int m_nModalResult = -1;
  BOOL m_bModal = FALSE;
  BOOL m_bEnded = FALSE;
  int m_baseX = 6, m_baseY = 13;
  QWidget* m_pChildHost = nullptr;   // set: the dialog is a child window of this widget (a page)
  CString m_strCaption;
  CFont m_fontTemplate;   // the template's font: the dialog's window font (GetFont)
};

constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;

// Makes control nID of pParent at run time the way a dialog template's line
// of class lpszClass makes it (its text and style: an "EDIT" right-aligned by
// ES_RIGHT, a "STATIC" centred by SS_CENTER, ...), at rc in pParent's client
// pixels, shown when the style has WS_VISIBLE, and attaches pWnd to it: a
// wrapper of any class (a number edit, say) gets the template's widget.
BOOL AfxCreateDlgItem(CWnd* pWnd, const char16_t* lpszClass, const char16_t* lpszText, DWORD dwStyle, const RECT& rc,
                      CWnd* pParent, UINT nID);

// A static text made at run time (CWnd::Create with its SS_ style).
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
};

// Button messages and notifications.
constexpr UINT BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3,
               BM_SETSTYLE = 0x00F4, BM_CLICK = 0x00F5;

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  // A button made at run time, of the kind its style names (push button,
  // check box, radio button, group box, owner-drawn).
  BOOL Create(const char16_t* lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCheck() const;
  void SetCheck(int nCheck);
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
  // An owner-drawn button paints itself here, on each paint of its window.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
  void OnPaint() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
};

// An edit control. Its default processing of typing, deleting, the clipboard
// and the EM_ messages is done at once (not left to the widget), so that a
// handler can look at the text right after calling Default().
class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) {
    SetSel(static_cast<int>(LOWORD(dwSelection)), static_cast<int>(HIWORD(dwSelection)), bNoScroll);
  }
  DWORD GetSel() const;
  void GetSel(int& nStart, int& nEnd) const;
  void ReplaceSel(const char16_t* text, BOOL bCanUndo = FALSE);
  void Cut() { SendMessage(WM_CUT); }
  void Copy() { SendMessage(WM_COPY); }
  void Paste() { SendMessage(WM_PASTE); }
  void Clear() { SendMessage(WM_CLEAR); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
  UINT GetLimitText() const;
  void SetLimitText(UINT nMax) { LimitText(static_cast<int>(nMax)); }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void LimitText(int nChars);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  int GetLineCount() const;
  void LineScroll(int nLines, int nChars = 0);
  // Created on its own (not from a template): multi-line with ES_MULTILINE.
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
};

class CListLikeCtrl : public CWnd {
 public:
  int AddString(const char16_t* text);
  int InsertString(int index, const char16_t* text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  void GetText(int index, CString& text) const;
  int FindString(int start, const char16_t* text) const;       // prefix, case-insensitive
  int FindStringExact(int start, const char16_t* text) const;
  int SelectString(int start, const char16_t* text);
  // The entry shown first (list boxes; a drop-down's list): scrolls so that
  // the entry is at the top, as far as the list can scroll.
  int SetTopIndex(int index);
  int GetTopIndex() const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
};

class CComboBox : public CListLikeCtrl {
  DECLARE_DYNAMIC(CComboBox)

 public:
  // A combo box made at run time (CBS_DROPDOWNLIST, CBS_DROPDOWN, CBS_SORT).
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  void GetLBText(int index, CString& text) const { GetText(index, text); }
  int GetLBTextLen(int index) const;
};

class CListBox : public CListLikeCtrl {
  DECLARE_DYNAMIC(CListBox)

 public:
  // LB_SETITEMHEIGHT of a list box without owner drawing: every row, made
  // now or later, is cyItemHeight pixels high (nIndex is not used).
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetItemHeight(int nIndex) const;
};

// Data exchange: controls <-> members. Saving parses and validates; a failure
// shows the framework's message and fails the exchange.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// The notes of the exchanges' refusals: a text that is no integer, no
// positive integer or no number, a value outside its range (int, unsigned,
// number) and a text too long. A note keeps the English one's places (%d,
// %u, %s) in their order; an empty text leaves the note as it is.
enum DataExchangeNote {
  DXN_INTEGER,
  DXN_POSITIVE_INTEGER,
  DXN_NUMBER,
  DXN_INTEGER_RANGE,
  DXN_UNSIGNED_RANGE,
  DXN_NUMBER_RANGE,
  DXN_MAX_CHARS,
  DXN_COUNT
};
void AfxSetDataExchangeNote(int nNote, const CString& text);

// The open/save file dialog. Filters use the "Text|*.a;*.b|...||" form.
class CFileDialog : public CDialog {
 public:
  struct OFN {
    DWORD Flags = 0;
    CString lpstrInitialDir;
    CString lpstrTitle;
    CString lpstrDefExt;
    DWORD nFilterIndex = 1;
    DWORD nMaxFile = 260;
  } m_ofn;

  CFileDialog(BOOL bOpenFileDialog, const char16_t* lpszDefExt = nullptr, const char16_t* lpszFileName = nullptr,
              DWORD dwFlags = OFN_HIDEREADONLY_ | OFN_OVERWRITEPROMPT_, const char16_t* lpszFilter = nullptr,
              CWnd* pParentWnd = nullptr);
  INT_PTR DoModal() override;
  void SetTitle(const CString& title) { m_ofn.lpstrTitle = title; }
  const CString& GetFilter() const { return m_strFilter; }
  CString GetPathName() const { return m_paths.empty() ? m_strFileName : m_paths.front(); }
  CString GetFileName() const;
  CString GetFileExt() const;
  const std::vector<CString>& GetPathNames() const { return m_paths; }
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;

 private:
  static constexpr DWORD OFN_HIDEREADONLY_ = 0x4, OFN_OVERWRITEPROMPT_ = 0x2;
  BOOL m_bOpen;
  CString m_strFilter;
  CString m_strFileName;
  std::vector<CString> m_paths;
};
