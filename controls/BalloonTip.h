// CBalloonTip: the hint window of pages and dialogs. The owner registers its
// controls as tools and relays its messages; resting on a tool shows a note
// with its text below the cursor, and leaving it, a key or a click hides it.
#pragma once

#include <vector>

#include "platform/ui/Afx.h"

// The text of a tool asked from the owner each time (TTN_GETDISPINFOW).
#define LPSTR_TEXTCALLBACK (reinterpret_cast<const char16_t*>(static_cast<intptr_t>(-1)))
constexpr UINT TTN_GETDISPINFOW = static_cast<UINT>(-530);

struct NMTTDISPINFOW {
  NMHDR hdr;
  const char16_t* lpszText;
  char16_t szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};

class CBalloonTipTool : public CObject {
 public:
  HWND m_hWnd = nullptr;
  UINT m_nId = 0;
  CRect m_rect;   // in the owner's client coordinates, fixed when added
  BOOL m_bTextFromOwner = FALSE;
  CString m_strText;
};

class CBalloonTip : public CWnd {
  DECLARE_DYNAMIC(CBalloonTip)

 public:
  CBalloonTip();
  ~CBalloonTip() override;

  BOOL Create(CWnd* pOwner);
  BOOL AddTool(CWnd* pWnd, const char16_t* text, const RECT* rect = nullptr, UINT id = 0);
  void RemoveTool(CWnd* pWnd, UINT id = 0);
  void RelayEvent(MSG* pMsg);
  CString GetToolText(CBalloonTipTool* tool);
  virtual CRect FitToScreen(CPoint pt, CBalloonTipTool* tool, CSize size);
  virtual CSize CalcTextSize(const CString& text);

  CBalloonTipTool* GetCurrentTool() const { return m_pCurrent; }
  BOOL IsTipShown() const { return m_hWnd && IsWindowVisible(); }
  // The tool under a point of the owner's client area, or NULL.
  CBalloonTipTool* ToolFromPoint(CPoint ptClient) const;
  void SetTipFont(const LOGFONT& lf, BOOL bRedraw);

  static constexpr UINT kShowTimer = 1, kCheckTimer = 2;
  UINT m_nInitialDelay = 500, m_nCheckPeriod = 500, m_nHideTime = 5000;

  void OnPaint() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnSetFocus(CWnd* pOld) override;
  void OnDestroy() override;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;

 protected:
  LRESULT OnMouseActivate(WPARAM, LPARAM) { return MA_NOACTIVATE; }
  LRESULT OnSettingChange(WPARAM, LPARAM);
  LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&m_font); }
  void Hide();
  void ShowAt(CPoint ptScreen);
  CPoint CursorPos() const;
  BOOL CursorOverTool(CBalloonTipTool* tool) const;
  BOOL CursorInTip() const;
  DECLARE_MESSAGE_MAP()

  CWnd* m_pOwner = nullptr;
  CRect m_rcMargins{2, 2, 3, 3};
  CPoint m_ptOffset{0, 20};
  CFont m_font;
  LOGFONT m_lf{};
  BOOL m_bSystemFont = TRUE;
  UINT m_nFormat = DT_WORDBREAK | DT_EXPANDTABS | 0x200 /* DT_EXTERNALLEADING */ | DT_NOPREFIX;
  CBalloonTipTool* m_pCurrent = nullptr;
  UINT m_nElapsed = 0;
  BOOL m_bHidden = TRUE;
  HWND m_hFocusWnd = nullptr;
  std::vector<CBalloonTipTool*> m_tools;
  CPoint m_ptCursor{-100000, -100000};   // last relayed mouse position (screen)
  CPoint m_ptRealAtRelay{-100000, -100000};
};
