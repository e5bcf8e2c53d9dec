// CStyledButton: an owner-drawn push button with an icon (a rest image and
// optionally a second one for the pressed or hovered look), an optional
// caption, six state colours, a flat or three-dimensional border, a tool tip,
// and an optional check-box behaviour. Owners subclass a dialog control with
// it (or create it as a child window) and configure it with the setters.
#pragma once

#include "platform/ui/CommCtrl.h"
#include "platform/ui/Gdi.h"

class CStyledButton : public CButton {
  DECLARE_DYNAMIC(CStyledButton)

 public:
  // Return codes of the setters.
  enum { BTNST_OK = 0, BTNST_INVALIDRESOURCE = 1, BTNST_INVALIDINDEX = 3, BTNST_INVALIDALIGN = 4,
         BTNST_BADPARAM = 5 };
  // Colour indexes.
  enum { BTNST_COLOR_BK_IN = 0, BTNST_COLOR_FG_IN, BTNST_COLOR_BK_OUT, BTNST_COLOR_FG_OUT, BTNST_COLOR_BK_FOCUS,
         BTNST_COLOR_FG_FOCUS, BTNST_MAX_COLORS };
  // Alignments: icon left of the caption, icon above the caption; 2 icon right, 3 icon below.
  enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2, ST_ALIGN_VERT_BOTTOM = 3 };

  CStyledButton();
  ~CStyledButton() override;

  DWORD SetIcon(UINT nIconIn, UINT nIconOut = 0);
  DWORD SetFlat(BOOL bFlat = TRUE, BOOL bRepaint = TRUE);
  DWORD SetAlign(BYTE byAlign, BOOL bRepaint = TRUE);
  DWORD SetCheck(int nCheck, BOOL bRepaint = TRUE);
  int GetCheck() const { return m_nCheckState; }
  DWORD ShiftColor(BYTE byColorIndex, short shOffset, BOOL bRepaint = TRUE);
  COLORREF GetStateColor(int nIndex) const { return m_clrState[nIndex]; }
  void SetTooltipText(const char16_t* lpszText, BOOL bActivate = TRUE);
  DWORD GetUserValue() const { return m_nUserValue; }
  void SetUserValue(DWORD dwValue) { m_nUserValue = dwValue; }

  // State, for the owner and tests.
  BOOL IsHover() const { return m_bHover; }
  BOOL IsCheckBox() const { return m_bCheckBox; }
  BOOL IsDefaultButton() const { return m_bDefaultButton; }
  BOOL IsFlat() const { return m_bFlat; }
  BYTE GetAlign() const { return m_nAlign; }
  HICON GetIcon(int nIndex) const { return m_icons[nIndex & 1].hIcon; }
  // The icon the button shows in its current state (0 in, 1 out), -1 without icons.
  int GetShownIcon() const;
  // The tool tip, NULL until it is created.
  const CToolTipCtrl* GetToolTip() const { return m_bTipCreated ? &m_tip : nullptr; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The hollow brush: the dialog's background shows through.
  CBrush* CtlColor(CDC* pDC, UINT nCtlColor);

 protected:
  void PreSubclassWindow() override;
  virtual void DrawFace(CDC* pDC, CRect& rcItem);
  virtual void DrawEdgeLines(CDC* pDC, const CRect& rcItem);
  virtual void DrawIconImage(CDC* pDC, const CString& strCaption, const CRect& rcItem, CRect& rcCaption);
  virtual void DrawBitmapImage(CDC* pDC, const CString& strCaption, const CRect& rcItem, CRect& rcCaption) {}
  virtual void DrawCaption(CDC* pDC, const CString& strCaption, CRect& rcCaption);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* pNew) override;
  void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) override;
  void OnEnable(BOOL bEnable) override;
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()
  COLORREF m_clrState[BTNST_MAX_COLORS];

 private:
  struct IconRec {
    HICON hIcon = nullptr;
    int cx = 0, cy = 0;
  };
  void FreeIcons();
  void StopHover();
  void SetDefaultColors(BOOL bRepaint);
  void PlaceImage(const CString& strCaption, const CRect& rcItem, int cx, int cy, CRect& rcImage,
                  CRect& rcCaption) const;
  void EnsureToolTip();

  CPoint m_ptIconMargin{3, 3};
  CPoint m_ptPressShift{1, 1};
  BOOL m_bFlat = TRUE;
  BOOL m_bHover = FALSE;
  BOOL m_bPressed = FALSE, m_bFocused = FALSE, m_bDisabled = FALSE;
  BOOL m_bDefaultButton = FALSE;
  BOOL m_bCheckBox = FALSE;
  BYTE m_nAlign = ST_ALIGN_HORIZ;
  BOOL m_bShowBorder = TRUE;
  BOOL m_bFlatFocus = FALSE;
  DWORD m_nUserValue = 0;
  CToolTipCtrl m_tip;
  BOOL m_bTipCreated = FALSE;
  BOOL m_bTrackInactive = TRUE;
  int m_nCheckState = 0;
  IconRec m_icons[2];
};
