/*
 * Shows one category of block types as a column of boxes and turns a click on a box into the type
 * to place. A paint or a hit test first asks GetActiveProgram for the diagram kind and series,
 * then GetEntryTypes for the list, and GetEntryRect places entry i. GetEntryName works from the
 * same index i, so the order of the type lists and of the name tables must be kept in step. The
 * pick lives in m_nSelectedType: a click sets it, a change of tab clears it, and FollowActiveView
 * brings it in line with what the active view is placing.
 */
#include "editor/WorkspaceView.h"

#include <algorithm>

#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"

IMPLEMENT_DYNCREATE(CWorkspaceView, CScrollView)

BEGIN_MESSAGE_MAP(CWorkspaceView, CScrollView)
END_MESSAGE_MAP()

COLORREF g_crToolboxBackground = RGB(255, 255, 255);

namespace {

constexpr BYTE kNewerSeries = 0x51;
constexpr BYTE kWifiSeries = 0x52;
constexpr BYTE kFirstListedSeries = 0x11;

// A negative nCount takes the whole array. A count beyond the array's end is cut to its size, so
// asking for 14 of 12 elements gives 12.
std::vector<int> FromArray(const CUIntArray& a, int nCount = -1) {
  std::vector<int> v;
  const int n = nCount < 0 ? a.GetSize() : std::min(nCount, static_cast<int>(a.GetSize()));
  for (int i = 0; i < n; ++i) v.push_back(static_cast<int>(a[i]));
  return v;
}

// String ids of the rows of names, English and Chinese.
struct NameRow {
  std::vector<UINT> english;
  std::vector<UINT> chinese;
};

// Both ends are included: Range(460, 465) gives six ids.
std::vector<UINT> Range(UINT first, UINT last) {
  std::vector<UINT> v;
  for (UINT i = first; i <= last; ++i) v.push_back(i);
  return v;
}

std::vector<UINT> Join(std::initializer_list<std::vector<UINT>> parts) {
  std::vector<UINT> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Rows 0 to 6 are indexed by category, and the last is LADDER_NAME_ROW. In each row both lists
// have the same length, so column i names the same entry in either language; add or remove an id
// in both. The table is built on the first call, and r must be below NAME_ROWS.
const NameRow& Row(int r) {
  static const NameRow rows[CWorkspaceView::NAME_ROWS] = {
      {{450, 451, 455, 456, 452, 457, 454, 453}, Range(1571, 1578)},
      {Join({Range(460, 465), {477, 478, 479, 492, 493, 494, 501, 502}}), Range(1579, 1592)},
      {{480, 500, 488, 473, 476, 481, 482, 483, 486, 487, 491}, Range(1593, 1603)},
      {{467, 495, 496, 497, 498, 499, 504, 505, 506, 507, 508, 517, 518, 519},
       Join({{1610, 1611, 1612}, Range(1614, 1618), Range(1626, 1629), {1631, 1632}})},
      {Join({Range(529, 545), {568, 569}, Range(572, 577), {564, 578}}), Range(1633, 1659)},
      {Join({Range(546, 563), {566, 567}}), Range(1660, 1679)},
      {{636}, {1680}},
      {Range(520, 525), Range(1604, 1609)},
  };
  return rows[r];
}

// The names of the newer "Misc" page, loaded on every paint.
const std::vector<UINT> kMiscNames = {467, 495, 496, 510, 497, 498, 499, 504, 505, 511, 512, 513,
                                      514, 515, 516, 527, 506, 507, 508, 517, 528, 518, 519};
// These follow the 23 names of kMiscNames: entry 23 of the page takes the first one here.
const std::vector<UINT> kWifiNames = {645, 646, 647, 648};

// A Chinese text that cannot be loaded falls back to the default lookup of the same id.
CString LoadName(UINT id, BOOL bChinese) {
  CString s;
  if (bChinese && AfxGetResources().LoadString(id, s, "zh_CN")) return s;
  AfxGetResources().LoadString(id, s);
  return s;
}

}  // namespace

CWorkspaceView::CWorkspaceView() = default;

void CWorkspaceView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  // This extent holds only until the first paint, when OnDraw replaces it with the length of the
  // listed column.
  SetScrollSizes(MM_TEXT, m_sizeTotal);
  LoadNames();
}

void CWorkspaceView::OnTabShown(int nTab) {
  m_nCategory = nTab;
  // The old pick belongs to the former category's list, so its frame must not carry over.
  m_nSelectedType = 0;
  if (m_hWnd) Invalidate(FALSE);
}

void CWorkspaceView::LoadNames() {
  const BOOL bChinese = g_nUILanguage == UI_LANGUAGE_CHINESE;
  for (int r = 0; r < NAME_ROWS; ++r) {
    const std::vector<UINT>& ids = bChinese ? Row(r).chinese : Row(r).english;
    // Columns past the end of a row are set empty, so a reload in another language leaves no older
    // name behind.
    for (int i = 0; i < NAME_COLUMNS; ++i) m_strNames[r][i] = i < static_cast<int>(ids.size()) ? LoadName(ids[i], bChinese) : CString();
  }
  m_bNamesLoaded = TRUE;
}

// Boxes are 46 apart and 36 high, which leaves a gap of 10. Entry 2 spans y 107 to 143.
CRect CWorkspaceView::GetEntryRect(int i) { return CRect(10, 15 + 46 * i, 35, 51 + 46 * i); }

// The index in the returned list is the entry number used for drawing, hit testing and names. A
// category or series with nothing to show gives an empty list, which callers must accept.
std::vector<int> CWorkspaceView::GetEntryTypes(int nCategory, int nLanguage, BYTE bySeries) {
  const bool bLad = nLanguage == LANGUAGE_LAD;
  const bool bNewer = bySeries >= kNewerSeries;
  const bool bListed = bySeries >= kFirstListedSeries;
  switch (nCategory) {
    case 0:
      return bLad ? std::vector<int>{301, 303} : FromArray(g_arrToolboxGates);
    case 1:
      return FromArray(g_arrToolboxTimers, bNewer ? 14 : 12);
    case 2:
      // The ladder list does not depend on the series, so it is chosen before the series tests.
      if (bLad) return FromArray(g_arrToolboxLadder);
      if (bNewer) return FromArray(g_arrToolboxIoKeys);
      return bListed ? FromArray(g_arrToolboxIo) : std::vector<int>{};
    case 3:
      // The Wi-Fi series byte also passes the bNewer test, so it has to be tested first.
      if (bySeries == kWifiSeries) return FromArray(g_arrToolboxSpecialWifi);
      if (bNewer) return FromArray(g_arrToolboxSpecial);
      return bListed ? FromArray(g_arrToolboxSpecialBasic) : std::vector<int>{};
    case 4: return bNewer ? FromArray(g_arrToolboxAux) : std::vector<int>{};
    case 5: return bNewer ? FromArray(g_arrToolboxMath) : std::vector<int>{};
    case 6: return bNewer ? FromArray(g_arrToolboxDataLog) : std::vector<int>{};
    default: return {};
  }
}

CString CWorkspaceView::GetEntryName(int i, int nLanguage, BYTE bySeries) {
  if (!m_bNamesLoaded) LoadNames();
  const bool bNewer = bySeries >= kNewerSeries;
  // The ladder page lists only types 301 and 303, whose names sit in columns 1 and 3 of the gate
  // row.
  if (m_nCategory == 0 && nLanguage == LANGUAGE_LAD) return m_strNames[0][i == 0 ? 1 : 3];
  if (m_nCategory == 2 && nLanguage == LANGUAGE_LAD) return m_strNames[LADDER_NAME_ROW][i];
  // Older series skip column 1 of this row: entry 0 uses column 0, entry 1 uses column 2, entry 2
  // uses column 3.
  if (m_nCategory == 2 && !bNewer) return m_strNames[2][i == 0 ? 0 : i + 1];
  if (m_nCategory == 3 && bNewer) {
    const BOOL bChinese = g_nUILanguage == UI_LANGUAGE_CHINESE;
    // Chinese ids run on without gaps while the English ones do not: entry 3 is 1613 in Chinese
    // and 510 in English.
    if (i < static_cast<int>(kMiscNames.size()))
      return LoadName(bChinese ? 1610 + static_cast<UINT>(i) : kMiscNames[static_cast<size_t>(i)], bChinese);
    const size_t w = static_cast<size_t>(i) - kMiscNames.size();
    return w < kWifiNames.size() ? LoadName(kWifiNames[w], FALSE) : CString();
  }
  if (m_nCategory < 0 || m_nCategory >= CATEGORIES || i < 0 || i >= NAME_COLUMNS) return CString();
  return m_strNames[m_nCategory][i];
}

// The outputs are set first to FBD and the global hardware code's series. They stay so when a link
// in the chain from main window to document is null.
void CWorkspaceView::GetActiveProgram(int* pLanguage, BYTE* pSeries) {
  *pLanguage = LANGUAGE_FBD;
  *pSeries = SeriesByteOf(g_wHardwareCode);
  auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  CFrameWnd* pFrame = pMain ? pMain->GetActiveFrame() : nullptr;
  CView* pView = pFrame ? pFrame->GetActiveView() : nullptr;
  auto* pDoc = pView ? dynamic_cast<CFenraDoc*>(pView->GetDocument()) : nullptr;
  if (!pDoc) return;
  *pLanguage = pDoc->m_nLanguage;
  *pSeries = pDoc->m_hardware.GetSeries();
}

// Returns 0 for no frame, both outside place mode and when this page does not list the type.
int CWorkspaceView::FramedType(int nCategory, int nLanguage, BYTE bySeries, int nEditMode, int nPlaceType) {
  if (nEditMode != EDIT_MODE_PLACE) return 0;
  const std::vector<int> types = GetEntryTypes(nCategory, nLanguage, bySeries);
  return std::find(types.begin(), types.end(), nPlaceType) != types.end() ? nPlaceType : 0;
}

BOOL CWorkspaceView::FollowActiveView() {
  auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  CFrameWnd* pFrame = pMain ? pMain->GetActiveFrame() : nullptr;
  // Unlike GetActiveProgram this needs a CFenraView, because the edit mode and the type to place
  // are read from the view.
  auto* pView = pFrame ? dynamic_cast<CFenraView*>(pFrame->GetActiveView()) : nullptr;
  const CFenraDoc* pDoc = pView ? pView->GetDocument() : nullptr;
  if (!pDoc) return FALSE;
  const int nFramed = FramedType(m_nCategory, pDoc->m_nLanguage, pDoc->m_hardware.GetSeries(), pView->m_nEditMode,
                                 pView->m_nPlaceType);
  if (nFramed == m_nSelectedType) return FALSE;
  m_nSelectedType = nFramed;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

// The point must already include the scroll position. The mode is set even on a miss, but the type
// is written only on a hit. The gaps between boxes hit nothing: y 55 lies between entry 0, ending
// at 51, and entry 1, starting at 61.
BOOL CWorkspaceView::HitTest(CPoint pt, int* pMode, int* pType) {
  *pMode = 1;
  int nLanguage;
  BYTE bySeries;
  GetActiveProgram(&nLanguage, &bySeries);
  const std::vector<int> types = GetEntryTypes(m_nCategory, nLanguage, bySeries);
  for (size_t i = 0; i < types.size(); ++i) {
    if (GetEntryRect(static_cast<int>(i)).PtInRect(pt)) {
      *pType = types[i];
      return TRUE;
    }
  }
  return FALSE;
}

CSize CWorkspaceView::GetPageExtent(int nLanguage, BYTE bySeries) const {
  // The column of boxes with the margin above the first one below the last.
  const int nEntries = static_cast<int>(GetEntryTypes(m_nCategory, nLanguage, bySeries).size());
  // With 14 entries the last box ends at 649, and the margin of 15 makes the height 664. An empty
  // page has height 0.
  return CSize(m_sizeTotal.cx, nEntries > 0 ? GetEntryRect(nEntries - 1).bottom + GetEntryRect(0).top : 0);
}

void CWorkspaceView::OnDraw(CDC* pDC) {
  int nLanguage;
  BYTE bySeries;
  GetActiveProgram(&nLanguage, &bySeries);
  // The page scrolls only when its column is longer than the page.
  if (m_hWnd) {
    const CSize extent = GetPageExtent(nLanguage, bySeries);
    // The scroll sizes are touched only when the extent changed, not on every paint.
    if (GetTotalSize() != extent) {
      // A shorter column can move the scroll position: the picture follows it.
      SetScrollSizes(MM_TEXT, extent);
      // The device context was prepared with the former scroll position, so its origin must be set
      // again before the copy below.
      OnPrepareDC(pDC);
    }
  }
  CRect rc;
  GetClientRect(&rc);
  // Without a client area a fixed 200 by 400 picture is drawn.
  if (rc.IsRectEmpty()) rc = CRect(0, 0, 200, 400);
  // The whole column is drawn off-screen and copied in one step.
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* pOld = mem.SelectObject(&bitmap);
  mem.FillSolidRect(&rc, g_crToolboxBackground);
  const CPoint scroll = m_hWnd ? GetScrollPosition() : CPoint(0, 0);
  // Shifts the origin so that DrawCategory can draw in page coordinates while the bitmap holds
  // only the visible part.
  mem.SetViewportOrg(-scroll.x, -scroll.y);
  DrawCategory(&mem, nLanguage);
  // The copy reads from the bitmap's own corner, so the shift is undone first. The target adds the
  // scroll position because pDC works in page coordinates.
  mem.SetViewportOrg(0, 0);
  pDC->BitBlt(rc.left + scroll.x, rc.top + scroll.y, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must be out of the context before both are destroyed, as GDI does not delete a
  // selected bitmap.
  mem.SelectObject(pOld);
}

void CWorkspaceView::OnLButtonDown(UINT nFlags, CPoint point) {
  CScrollView::OnLButtonDown(nFlags, point);
  int nMode = 0, nType = 0;
  const CPoint scroll = m_hWnd ? GetScrollPosition() : CPoint(0, 0);
  // A click beside the boxes keeps the present pick and sends nothing.
  if (!HitTest(point + scroll, &nMode, &nType)) return;
  m_nSelectedType = nType;
  // SendMessage returns only after the main window has handled the pick, so the repaint follows
  // its reaction.
  if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_TOOLBOX_SELECT, 1, nType);
  if (m_hWnd) Invalidate(FALSE);
}

void CWorkspaceView::OnMouseMove(UINT nFlags, CPoint point) {
  int nMode = 0, nType = 0;
  const CPoint scroll = m_hWnd ? GetScrollPosition() : CPoint(0, 0);
  const BOOL bHit = HitTest(point + scroll, &nMode, &nType);
  if (CWinApp* pApp = AfxGetApp()) {
    // Both cursors are loaded once, on the first mouse move with an application object, and shared
    // by all pages.
    static HCURSOR hBlock = pApp->LoadCursor(4509);
    static HCURSOR hArrow = pApp->LoadStandardCursor(IDC_ARROW);
    HCURSOR hWanted = bHit ? hBlock : hArrow;
    if (::GetCursor() != hWanted) ::SetCursor(hWanted);
  }
  // The page follows the active program on every repaint.
  if (m_hWnd) Invalidate(FALSE);
  CScrollView::OnMouseMove(nFlags, point);
}
