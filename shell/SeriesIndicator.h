// The status bar's series controls: a small picture button (pane 59581) and
// an embossed label with the active program's series text (pane 115). A click
// on either opens the program properties on the Hardware page.
#pragma once

#include "controls/EmbossStatic.h"
#include "platform/ui/Afx.h"

constexpr UINT ID_SERIES_BUTTON = 110, ID_SERIES_LABEL = 131;
constexpr UINT ID_PANE_SERIES_BUTTON = 59581, ID_PANE_SERIES_LABEL = 115;
constexpr int SERIES_BUTTON_PANE_WIDTH = 12, SERIES_LABEL_PANE_WIDTH = 120;
constexpr int STATUS_KIND_SERIES_BUTTON = 4, STATUS_KIND_SERIES_LABEL = 6;

// A button drawn as a small device picture; its click goes to the main window
// as command 110. It deletes itself when its window goes.
class CSeriesButton : public CWnd {
 public:
  BOOL Create(CWnd* pParent);
  void PostNcDestroy() override { delete this; }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  BOOL m_bPressed = FALSE;
};

// The series text; a click sends command 131 to the main window. It deletes
// itself when its window goes.
class CSeriesLabel : public CEmbossStatic {
 public:
  BOOL Create(const CString& text, CWnd* pParent);
  void PostNcDestroy() override { delete this; }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  CFont m_font;
};
