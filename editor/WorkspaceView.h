// CWorkspaceView: one palette page of the toolbox. It lists the block types
// of one category as a column of small symbol boxes with their names,
// following the active program's diagram kind and series; a click on a box
// picks the type (red frame) and sends WM_TOOLBOX_SELECT to the main window.
#pragma once

#include <vector>

#include "controls/TabCtrlBar.h"
#include "platform/ui/View.h"

class CWorkspaceView : public CScrollView, public CTabPageHook {
  DECLARE_DYNCREATE(CWorkspaceView)

 public:
  static constexpr int CATEGORIES = 7;
  static constexpr int NAME_ROWS = 8;
  static constexpr int NAME_COLUMNS = 30;
  static constexpr int LADDER_NAME_ROW = 7;

  CWorkspaceView();

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnTabShown(int nTab) override;

  // The box of entry i: left 10, top 15 + 46 i, 25 x 36.
  static CRect GetEntryRect(int i);
  // The entry whose box holds the point (page coordinates): mode 1 and its type.
  BOOL HitTest(CPoint pt, int* pMode, int* pType);
  // The block types the page lists for a diagram kind and series byte, in order.
  static std::vector<int> GetEntryTypes(int nCategory, int nLanguage, BYTE bySeries);
  // The size of the page's column of entries for a program (scroll extent).
  CSize GetPageExtent(int nLanguage, BYTE bySeries) const;
  // The name shown beside entry i of the page.
  CString GetEntryName(int i, int nLanguage, BYTE bySeries);
  // Fills m_strNames from the string table of the interface language.
  void LoadNames();
  // The active program's diagram kind (1 FBD, 2 LAD) and series byte.
  static void GetActiveProgram(int* pLanguage, BYTE* pSeries);
  // The type a page of the category frames for a program whose view is in
  // the edit mode with the type to place: that type while the view places it
  // and the page lists it for the program, else 0 (none).
  static int FramedType(int nCategory, int nLanguage, BYTE bySeries, int nEditMode, int nPlaceType);
  // The page frames what a click on the active program's sheet places
  // (FramedType): nothing once the view left placing or another program
  // came forward. Without an active program the pick stays. Repaints when
  // the frame moves; TRUE then.
  BOOL FollowActiveView();

  // The right end of the widest name any page shows (page coordinates), in
  // the interface language, for both diagram kinds and both series.
  int GetWidestNameRight();
  // Draws the page's column (the category's drawer) in page coordinates.
  void DrawCategory(CDC* pDC, int nLanguage);
  // The outlined (bOutline) box of an entry with its fill.
  static void DrawEntryBox(CDC* pDC, const CRect& rc, BOOL bOutline);

  int m_nCategory = 0;
  CSize m_sizeTotal{30, 1300};
  CString m_strNames[NAME_ROWS][NAME_COLUMNS];
  int m_nSelectedType = 0;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

 private:
  BOOL m_bNamesLoaded = FALSE;
};

// The background of the toolbox pages (the main window's frame colour);
// white until the shell sets it.
extern COLORREF g_crToolboxBackground;
