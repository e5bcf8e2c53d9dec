// Common controls beyond the dialog basics: the up-down (spin) control.
// Dialog templates name it by its class ("msctls_updown32"); its widget
// keeps the range, the position and the buddy edit.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"

#include <memory>

constexpr DWORD UDS_WRAP = 0x1, UDS_SETBUDDYINT = 0x2, UDS_ALIGNRIGHT = 0x4, UDS_ALIGNLEFT = 0x8,
                UDS_AUTOBUDDY = 0x10, UDS_ARROWKEYS = 0x20, UDS_HORZ = 0x40, UDS_NOTHOUSANDS = 0x80;
constexpr UINT UDM_SETRANGE = 0x0465, UDM_GETRANGE = 0x0466, UDM_SETPOS = 0x0467, UDM_GETPOS = 0x0468,
               UDM_SETBUDDY = 0x0469, UDM_GETBUDDY = 0x046A, UDM_SETBASE = 0x046D, UDM_GETBASE = 0x046E,
               UDM_SETRANGE32 = 0x046F, UDM_GETRANGE32 = 0x0470, UDM_SETPOS32 = 0x0471, UDM_GETPOS32 = 0x0472;
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);
constexpr DWORD SS_BITMAP = 0x0E, SS_ETCHEDVERT = 0x11, SS_ETCHEDFRAME = 0x12;

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
  void GetRange32(int& nLower, int& nUpper) const;
  int SetPos(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
  int GetPos() const { return static_cast<int>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETPOS)); }
  int SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
  int GetPos32(BOOL* pError = nullptr) const;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  // One press of an arrow: +1 toward the upper end (bUp) or toward the lower end.
  void Step(BOOL bUp);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
};

// The tool tip control: each tool is a window (or a rectangle of it) with a
// text. Mapped onto Qt's own tool tips: while the control is active a tool's
// text is its window's tool tip, shown and timed by Qt; RelayEvent has
// nothing left to do.
class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  CToolTipCtrl();
  ~CToolTipCtrl() override;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  BOOL AddTool(CWnd* pWnd, const char16_t* lpszText, const RECT* lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void UpdateTipText(const char16_t* lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  CString GetToolText(CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  void Activate(BOOL bActivate);
  int GetToolCount() const;
  int SetMaxTipWidth(int iWidth);
  void RelayEvent(LPMSG lpMsg) {}

 private:
  struct Tools;
  void Apply();
  std::unique_ptr<Tools> m_tools;
  BOOL m_bActive = TRUE;
  int m_nMaxWidth = -1;
};
