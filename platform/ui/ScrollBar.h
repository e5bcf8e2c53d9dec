// Scroll bars of a plain window (not a scroll view): shown at its right and
// bottom edges, they report to the window as WM_HSCROLL / WM_VSCROLL; the
// window decides the new position itself and sets it.
#pragma once

#include "platform/ui/WinDef.h"

constexpr int SB_HORZ = 0, SB_VERT = 1, SB_BOTH = 3;
constexpr UINT SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
               SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6,
               SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
               SIF_ALL = 0x17;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// Width of a vertical bar (= height of a horizontal one) in pixels.
int GetScrollBarSize();
BOOL SetWndScrollInfo(CWnd* pWnd, int nBar, const SCROLLINFO* pInfo);
BOOL GetWndScrollInfo(CWnd* pWnd, int nBar, SCROLLINFO* pInfo);
void ShowWndScrollBar(CWnd* pWnd, int nBar, BOOL bShow);
BOOL IsWndScrollBarShown(CWnd* pWnd, int nBar);
// Places the shown bars along the window's edges (call after a resize).
void LayoutWndScrollBars(CWnd* pWnd);
