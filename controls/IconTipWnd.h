// CIconTipWnd: a speech-bubble hint with a small icon and a text, whose tail
// points at a screen point. It shows 500 ms after the last request and goes
// as soon as the cursor moves or a mouse button goes down.
#pragma once

#include "platform/ui/Afx.h"

class CIconTipWnd : public CWnd {
 public:
  static constexpr UINT SHOW_TIMER = 100;
  static constexpr UINT CHECK_TIMER = 101;
  static constexpr UINT SHOW_DELAY = 500;
  static constexpr UINT CHECK_PERIOD = 500;

  CIconTipWnd();
  ~CIconTipWnd() override;

  // The hidden pop-up, owned by the parent's window.
  BOOL Create(CWnd* pParent);
  void SetIcon(HICON hIcon);
  // Shows the text at the screen point (NULL: the cursor) after the delay; an
  // empty text cancels a pending hint.
  void ShowTip(const CString& strText, POINT* pPoint);
  // The owner passes every message: a move away from the anchor or a button
  // going down hides the hint.
  void RelayEvent(MSG* pMsg);

  // The bubble for a text of extent cx by cy: body width and height.
  CSize GetBodySize(CSize sizeText) const;
  // The region of the bubble (body and tail) for a body of w by h.
  static void BuildShape(CRgn* pRgn, int w, int h);

  const CString& GetText() const { return m_strText; }
  POINT GetAnchor() const { return m_ptAnchor; }
  UINT_PTR GetTimerId() const { return m_nTimer; }
  CSize GetIconSize() const { return CSize(m_cxIcon, m_cyIcon); }

 protected:
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnPaint() override;
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  CSize MeasureText(CDC* pDC) const;
  void KillRecordedTimer();

  CString m_strClass;
  POINT m_ptAnchor = {0, 0};
  CString m_strText;
  UINT_PTR m_nTimer = 0;
  HICON m_hIcon = nullptr;
  int m_cxIcon = 0;
  int m_cyIcon = 0;
  CFont m_font;
};
