#include "document/ViewLists.h"

#include <algorithm>
#include <limits>

#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "document/ProgramRules.h"
#include "document/WireDoors.h"
#include "platform/core/CoreText.h"

namespace {

CString TypeName(int nType) {
  CString name;
  g_blockTypeTitles.Lookup(nType, name);
  return name;
}

struct Prefix {
  const char16_t* psz;
  int nBase;
};

// A ladder element named after its operand.
GoToBlockEntry NameLadderElement(const CFenraDoc& doc, const CBlockObj* b, const CString& name) {
  const int t = b->m_nType;
  Prefix p = t == 702 ? Prefix{u"AI", 4000}
             : (t == 703 || t == 704) ? Prefix{u"Q", 600}
             : t == 705 ? Prefix{u"AQ", 4230}
                        : Prefix{u"I", 100};
  int L = b->m_nLinkId;
  int D = 0;
  bool bDot = false;
  auto is = [t](std::initializer_list<int> types) { return std::find(types.begin(), types.end(), t) != types.end(); };
  auto set = [&](std::initializer_list<int> types, Prefix q) {
    if (is(types)) p = q;
  };
  if (L >= 22000) {
    const CBlockObj* e = doc.FindBlockByNumber(L);
    if (e && e->m_nLinkId >= 4288) L = e->m_nLinkId, set({702}, {u"AM", 4288}), D = 0;
    else if (e && e->m_nLinkId >= 4230) L = e->m_nLinkId, set({702}, {u"AQ", 4230}), D = 4;
  } else if (L >= 21000) {
    const CBlockObj* e = doc.FindBlockByNumber(L);
    if (e && e->m_nLinkId >= 1316) L = e->m_nLinkId, set({700, 701}, {u"M", 1316}), D = 0;
    else if (e && e->m_nLinkId >= 600) L = e->m_nLinkId, set({700, 701}, {u"Q", 600}), D = 16;
  } else if (L >= 9000) {
    set({700, 701, 702}, {u"B", 9000});
  } else if (L >= 4800) {
    set({703}, {u"X", 4800});
  } else if (L >= 4288) {
    set({702, 705}, {u"AM", 4288});
  } else if (L >= 4230) {
    set({702, 705}, {u"AQ", 4230}), D = 4;
  } else if (L >= 4000) {
    set({702}, {u"AI", 4000}), D = 8;
  } else if (L >= 2900) {
    if (is({700, 701})) p.psz = u"High";
    D = -1;
  } else if (L >= 1870) {
    if (is({700, 701})) p.psz = u"Low";
    D = -1;
  } else if (L >= 1316) {
    set({700, 701, 703, 704}, {u"M", 1316});
  } else if (L >= 1300) {
    set({700, 701, 703, 704}, {u"F", 1300});
  } else if (L >= 1000) {
    set({700, 701}, {u"S", 1000}), D = 16, bDot = true;
  } else if (L >= 600) {
    set({700, 701, 703, 704}, {u"Q", 600}), D = 16;
  } else if (L >= 100) {
    set({700, 701, 703}, {u"I", 100}), D = 32;
  }
  const int n = L - p.nBase;
  const CString P(p.psz);
  GoToBlockEntry e;
  e.nBlock = b->m_nId;
  if (D > 0) {
    e.strText = CString::Formatted(bDot ? u"%s%d.%02d%s" : u"%s%d%02d%s", P, n / D, n % D, name);
    e.strKey = CString::Formatted(u"%s%d%02d%s%05d", P, n / D, n % D, name, b->m_nId);
  } else if (D == -1) {
    e.strText = P + name;
    e.strKey = CString::Formatted(u"%s%s%05d", P, name, b->m_nId);
  } else {
    e.strText = CString::Formatted(u"%s%d%s", P, n, name);
    e.strKey = CString::Formatted(u"%s%04d%s%05d", P, n, name, b->m_nId);
  }
  return e;
}

}  // namespace

std::vector<GoToBlockEntry> BuildGoToBlockList(const CFenraDoc& doc) {
  std::vector<GoToBlockEntry> list;
  for (CObject* o : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    const int t = b->m_nType;
    if (t >= 900) continue;
    const CString name = TypeName(t);
    if (t >= 700 && t <= 705) {
      list.push_back(NameLadderElement(doc, b, name));
      continue;
    }
    struct Rule {
      int nType;
      const char16_t* pszPrefix;
      int nBase;
      int nDivisor;  // 0: one number
    };
    static const Rule kRules[] = {
        {600, u"I", 100, 32},  {602, u"S", 1000, 16},  {603, u"Low", 1870, 0}, {604, u"High", 2900, 0},
        {605, u"Q", 600, 16},  {606, u"X", 4800, 0},   {607, u"M", 1316, 0},   {608, u"AI", 4000, 8},
        {609, u"AQ", 4230, 4}, {610, u"AM", 4288, 0},  {611, u"F", 1300, 0},
    };
    const Rule* r = nullptr;
    for (const Rule& x : kRules)
      if (x.nType == t) r = &x;
    // Function blocks, and every type without a rule of its own (the cursor
    // keys), are named by their block number.
    const Rule fb = {t, u"B", FIRST_FUNCTION_BLOCK_NUMBER, 0};
    if (!r) r = (t >= 600 && t < 700) ? nullptr : &fb;
    GoToBlockEntry e;
    e.nBlock = b->m_nId;
    if (!r) {
      e.strText = CString::Formatted(u"%d%s", b->m_nId, name);
      e.strKey = CString::Formatted(u"~%05d", b->m_nId);
    } else {
      const int n = NumberAfter(b->m_nId, r->nBase);
      const CString P(r->pszPrefix);
      if (r->nDivisor > 0)
        e.strText = CString::Formatted(t == 602 ? u"%s%d.%d%s" : u"%s%d%02d%s", P, n / r->nDivisor, n % r->nDivisor, name);
      else
        e.strText = CString::Formatted(u"%s%d%s", P, n, name);
      e.strKey = CString::Formatted(t == 611 ? u"%s%d%s" : u"%s%04d%s", P, n, name);
    }
    list.push_back(e);
  }
  std::stable_sort(list.begin(), list.end(), [](const GoToBlockEntry& a, const GoToBlockEntry& b) {
    return std::u16string_view(a.strKey.GetString()) < std::u16string_view(b.strKey.GetString());
  });
  return list;
}

int ClampPageCount(int nPages) { return std::clamp(nPages, 1, MAX_PAGES); }

BOOL IsPageProductValid(int nAcross, int nDown) {
  return static_cast<unsigned>(nAcross) * static_cast<unsigned>(nDown) <= static_cast<unsigned>(MAX_PAGES);
}

PageLayoutFit CheckPageLayout(const CFenraDoc& doc, int nAcross, int nDown) {
  const long long W = static_cast<long long>(doc.m_sizePage.cx) * nAcross;
  const long long H = static_cast<long long>(doc.m_sizePage.cy) * nDown;
  // Compared with the area itself, not the stored counts: a sheet of an older
  // file may be larger than its counts say.
  if (nAcross >= doc.m_nPageLayout[0] && nDown >= doc.m_nPageLayout[1] && W >= doc.m_rcDiagram.right &&
      H >= doc.m_rcDiagram.bottom)
    return PAGE_LAYOUT_FITS;
  for (CObject* o : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (b->m_ptPos.y + b->m_nHeight >= H || b->m_ptPos.x + b->m_nWidth >= W) return PAGE_LAYOUT_CUTS_BLOCK;
  }
  for (CObject* o : doc.m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    for (int i = 0; i < w->m_route.GetSize(); ++i)
      if (w->m_route[i].y >= H) return PAGE_LAYOUT_CUTS_WIRE_DOWN;
    for (int i = 0; i < w->m_route.GetSize(); ++i)
      if (w->m_route[i].x >= W) return PAGE_LAYOUT_CUTS_BLOCK;
  }
  // A comment off the sheet is as lost as a block: no scroll bar reaches it.
  for (CObject* o : doc.m_commentList) {
    const auto* c = static_cast<const CBlockComment*>(o);
    if (c->m_ptPos.y + c->m_size.cy >= H || c->m_ptPos.x + c->m_size.cx >= W) return PAGE_LAYOUT_CUTS_BLOCK;
  }
  return PAGE_LAYOUT_FITS;
}

void PageLayoutPreset(const CFenraDoc& doc, int* pAcross, int* pDown) {
  const auto pages = [](int nCount, LONG nEdge, LONG nPage) {
    long long n = std::max(nCount, 1);
    if (nPage > 0) n = std::max<long long>(n, (static_cast<long long>(nEdge) + nPage - 1) / nPage);
    return static_cast<int>(std::min<long long>(n, MAX_PAGES));
  };
  *pAcross = pages(doc.m_nPageLayout[0], doc.m_rcDiagram.right, doc.m_sizePage.cx);
  *pDown = pages(doc.m_nPageLayout[1], doc.m_rcDiagram.bottom, doc.m_sizePage.cy);
}

CString PageLayoutRefusalText(PageLayoutFit fit) {
  return CoreText(fit == PAGE_LAYOUT_CUTS_WIRE_DOWN ? coretext::SHEET_TOO_FEW_PAGES_FOR_WIRES
                                                    : coretext::SHEET_TOO_FEW_PAGES);
}

void ApplyPageLayout(CFenraDoc& doc, int nAcross, int nDown) {
  doc.m_rcDiagram.right = doc.m_sizePage.cx * nAcross;
  doc.m_rcDiagram.bottom = doc.m_sizePage.cy * nDown;
  doc.m_nPageLayout[0] = nAcross;
  doc.m_nPageLayout[1] = nDown;
}

void DiagramExtent::Add(long long x, long long y, long long cx, long long cy) {
  if (bEmpty) left = top = std::numeric_limits<long long>::max(), right = bottom = std::numeric_limits<long long>::min();
  bEmpty = FALSE;
  left = std::min(left, x), top = std::min(top, y);
  right = std::max(right, x + cx), bottom = std::max(bottom, y + cy);
}

void DiagramExtent::Add(const CBlockObj* b) { Add(b->m_ptPos.x, b->m_ptPos.y, b->m_nWidth, b->m_nHeight); }

void DiagramExtent::Add(const CConnectLineObj* w) {
  // The route's own extent first: one box for all its points.
  const INT_PTR n = w->m_route.GetSize();
  if (n == 0) return;
  const POINT* p = w->m_route.GetData();
  LONG l = p[0].x, t = p[0].y, r = l, b = t;
  for (INT_PTR i = 1; i < n; ++i) {
    l = std::min(l, p[i].x), t = std::min(t, p[i].y);
    r = std::max(r, p[i].x), b = std::max(b, p[i].y);
  }
  Add(l, t, static_cast<long long>(r) - l, static_cast<long long>(b) - t);
}

void DiagramExtent::Add(const CBlockComment* c) { Add(c->m_ptPos.x, c->m_ptPos.y, c->m_size.cx, c->m_size.cy); }

SheetGrowth GrowSheetToHold(CFenraDoc& doc, long long nRight, long long nBottom, BOOL bHoldToLargest) {
  const RECT& area = doc.m_rcDiagram;
  const SIZE page = doc.m_sizePage;
  if (nRight < area.right && nBottom < area.bottom) return SheetGrowth::Unchanged;
  if (page.cx <= 0 || page.cy <= 0) return SheetGrowth::TooLarge;
  // Enough whole pages for the point and for the sheet as it is, rounded up.
  const auto pages = [](long long nExtent, long long nPage, int nCount, long long nEdge) {
    long long n = std::max<long long>(nCount, 1);
    n = std::max(n, (nEdge + nPage - 1) / nPage);
    if (nExtent >= 0) n = std::max(n, nExtent / nPage + 1);
    return n;
  };
  long long nAcross = pages(nRight, page.cx, doc.m_nPageLayout[0], area.right);
  long long nDown = pages(nBottom, page.cy, doc.m_nPageLayout[1], area.bottom);
  // Never more pages than Page Layout takes: a sheet it refuses could not be confirmed.
  if (nAcross > MAX_PAGES || nDown > MAX_PAGES || nAcross * nDown > MAX_PAGES) {
    if (!bHoldToLargest) return SheetGrowth::TooLarge;
    nAcross = std::min<long long>(nAcross, MAX_PAGES);
    nDown = std::clamp<long long>(MAX_PAGES / nAcross, 1, std::min<long long>(nDown, MAX_PAGES));
    // Held to the largest sheet, it still never becomes smaller.
    if (page.cx * nAcross < area.right || page.cy * nDown < area.bottom) return SheetGrowth::TooLarge;
  }
  ApplyPageLayout(doc, static_cast<int>(nAcross), static_cast<int>(nDown));
  return SheetGrowth::Grown;
}

namespace {

// The pages of a sheet made on a larger screen: its stored counts, each page
// the sheet's width and height shared out among them. false (and nothing
// changed) when the counts are more than Page Layout takes or a page would be
// larger than any screen's.
bool TakeStoredPages(CFenraDoc& doc) {
  const int nAcross = doc.m_nPageLayout[0], nDown = doc.m_nPageLayout[1];
  if (nAcross < 1 || nDown < 1 || !IsPageProductValid(nAcross, nDown)) return false;
  constexpr long long kLargestPageSide = MAX_DIAGRAM_COORDINATE / MAX_PAGES - 1;
  const long long cx = (static_cast<long long>(doc.m_rcDiagram.right) + nAcross - 1) / nAcross;
  const long long cy = (static_cast<long long>(doc.m_rcDiagram.bottom) + nDown - 1) / nDown;
  if (cx < 1 || cy < 1 || cx > kLargestPageSide || cy > kLargestPageSide) return false;
  doc.m_sizePage = {static_cast<LONG>(cx), static_cast<LONG>(cy)};
  ApplyPageLayout(doc, nAcross, nDown);
  return true;
}

}  // namespace

CString HoldDiagramOnSheet(CFenraDoc& doc) {
  if (doc.m_sizePage.cx <= 0 || doc.m_sizePage.cy <= 0) return CString();
  // The sheet starts at (0, 0). A sheet stored larger than Page Layout takes
  // in pages of this document (a sheet of many pages of a larger screen)
  // keeps its own pages, as its counts share it out; failing that it starts
  // again from one page: only what lies on it needs the pages, and it grows
  // below to hold that.
  doc.m_rcDiagram.left = doc.m_rcDiagram.top = 0;
  doc.m_rcDiagram.right = std::max<LONG>(doc.m_rcDiagram.right, 0);
  doc.m_rcDiagram.bottom = std::max<LONG>(doc.m_rcDiagram.bottom, 0);
  int nAcross = 1, nDown = 1;
  PageLayoutPreset(doc, &nAcross, &nDown);
  if ((!IsPageProductValid(nAcross, nDown) ||
       static_cast<long long>(doc.m_sizePage.cx) * nAcross < doc.m_rcDiagram.right ||
       static_cast<long long>(doc.m_sizePage.cy) * nDown < doc.m_rcDiagram.bottom) &&
      !TakeStoredPages(doc))
    ApplyPageLayout(doc, 1, 1);
  // A sheet within one page (of 0 x 0, 1 x 1, made on a smaller screen) is
  // that page at least; one larger than a page either way (made on another
  // screen) is kept as stored, as its page counts print it, unless a side of
  // it has no length at all.
  if (doc.m_rcDiagram.right <= doc.m_sizePage.cx && doc.m_rcDiagram.bottom <= doc.m_sizePage.cy)
    GrowSheetToHold(doc, doc.m_sizePage.cx - 1, doc.m_sizePage.cy - 1);
  GrowSheetToHold(doc, 0, 0);
  // Growing for each object in turn ends where growing for all at once does:
  // the growth never shrinks the sheet. What no sheet holds is named.
  const auto hold = [&](LONG x, LONG y, long long cx, long long cy, auto&& name) -> CString {
    if (x < 0 || y < 0)
      return CString::Formatted(CoreText(coretext::SHEET_LEFT_OR_ABOVE).GetString(), name().GetString(), x, y);
    if (GrowSheetToHold(doc, x + cx, y + cy) == SheetGrowth::TooLarge)
      return CString::Formatted(CoreText(coretext::SHEET_BEYOND_LARGEST).GetString(), name().GetString(), x, y,
                                MAX_PAGES);
    return CString();
  };
  for (CObject* o : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    const CString why = hold(b->m_ptPos.x, b->m_ptPos.y, b->m_nWidth, b->m_nHeight,
                             [&] {
                               return CString::Formatted(CoreText(coretext::SHEET_THE_BLOCK).GetString(),
                                                         ShownReference(doc, b, FALSE).GetString());
                             });
    if (!why.IsEmpty()) return why;
  }
  for (CObject* o : doc.m_commentList) {
    const auto* c = static_cast<const CBlockComment*>(o);
    const CString why = hold(c->m_ptPos.x, c->m_ptPos.y, c->m_size.cx, c->m_size.cy,
                             [&] {
                               return CString::Formatted(CoreText(coretext::SHEET_THE_COMMENT).GetString(),
                                                         c->m_strText.Left(20).GetString());
                             });
    if (!why.IsEmpty()) return why;
  }
  // Every point of a wire's route is held as a block is; one a little left
  // of or above the sheet (a wire into a block at its edge) is as stored.
  for (CObject* o : doc.m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    for (int i = 0; i < w->m_route.GetSize(); ++i) {
      const CString why = hold(std::max<LONG>(w->m_route[i].x, 0), std::max<LONG>(w->m_route[i].y, 0), 0, 0,
                               [&] { return WireName(doc, *w); });
      if (!why.IsEmpty()) return why;
    }
  }
  return CString();
}

void ResetSheet(CFenraDoc& doc) {
  doc.m_rcDiagram.left = doc.m_rcDiagram.top = 0;
  ApplyPageLayout(doc, 1, 1);
}
