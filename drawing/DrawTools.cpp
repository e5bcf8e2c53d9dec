/*
 * Hands out shared pens, brushes and fonts, measures and paints small diagram pieces, and tells
 * painters what the current pass can skip. The cache only grows and owns its objects, so returned
 * pointers stay valid while it lives and callers must not delete them. Pass state sits in
 * file-level variables: CPassClip and CPassReached install their values and put the former ones
 * back when destroyed, so they must end in reverse order of creation. A skip test compares the DC,
 * then the clip box, then the cell grid if there is one. Nothing here is locked, so it relies on
 * one thread at a time.
 */
#include "drawing/DrawTools.h"

#include "blocks/BlockComment.h"
#include "pages/core/PageRules.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace drawtools {
namespace {

struct FontEntry {
  LOGFONT lf;
  std::unique_ptr<CFont> font;
};

// The objects are held through unique_ptr, so a rehash or a growing vector moves only the owners
// and pointers already handed out stay good.
struct Cache {
  std::unordered_map<unsigned long long, std::unique_ptr<CPen>> pens;
  std::unordered_map<COLORREF, std::unique_ptr<CBrush>> brushes;
  std::vector<FontEntry> fonts;
  CPen nullPen{PS_NULL, 0, 0};
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  if (a.lfHeight != b.lfHeight || a.lfWidth != b.lfWidth || a.lfEscapement != b.lfEscapement ||
      a.lfOrientation != b.lfOrientation || a.lfWeight != b.lfWeight || a.lfItalic != b.lfItalic ||
      a.lfUnderline != b.lfUnderline || a.lfStrikeOut != b.lfStrikeOut || a.lfCharSet != b.lfCharSet ||
      a.lfOutPrecision != b.lfOutPrecision || a.lfClipPrecision != b.lfClipPrecision ||
      a.lfQuality != b.lfQuality || a.lfPitchAndFamily != b.lfPitchAndFamily)
    return false;
  // Stops at the first terminator: whatever lies behind it in the two arrays must not make equal
  // names differ.
  for (int i = 0; i < 32; ++i) {
    if (a.lfFaceName[i] != b.lfFaceName[i]) return false;
    if (!a.lfFaceName[i]) break;
  }
  return true;
}

}  // namespace

CPen* Pen(int nStyle, int nWidth, COLORREF color) {
  // One null pen serves every width and colour, so these requests never reach the table.
  if (nStyle == PS_NULL) return NullPen();
  // Style takes bits 56 to 63, width bits 32 to 55 and colour the low 32, so the parts cannot
  // overlap. A pen of style 1, width 2 and RGB(255, 0, 0) has key 0x01000002000000FF.
  const unsigned long long key = (static_cast<unsigned long long>(nStyle & 0xFF) << 56) |
                                 (static_cast<unsigned long long>(nWidth & 0xFFFFFF) << 32) | color;
  // The pens asked for last, by a few bits of their key, before the table
  // (a repaint asks thousands of times for a handful of pens).
  struct Recent {
    unsigned long long key = 0;
    CPen* pen = nullptr;
  };
  static Recent recent[8];
  // Keys that fold to the same slot replace each other, which costs only a table look-up. Solid
  // black pens of width 1 and width 9 both land in slot 1.
  Recent& r = recent[(key ^ (key >> 5) ^ (key >> 13) ^ (key >> 32)) & 7];
  // The pointer is tested too because 0 is a real key (solid, width 0, black) and would match an
  // unused slot.
  if (r.pen && r.key == key) return r.pen;
  auto& pens = TheCache().pens;
  auto it = pens.find(key);
  if (it == pens.end()) it = pens.emplace(key, std::make_unique<CPen>(nStyle, nWidth, color)).first;
  r = {key, it->second.get()};
  return r.pen;
}

CPen* SolidPen(int nWidth, COLORREF color) { return Pen(PS_SOLID, nWidth, color); }
CPen* NullPen() { return &TheCache().nullPen; }

CBrush* Brush(COLORREF color) {
  auto& brushes = TheCache().brushes;
  auto it = brushes.find(color);
  if (it != brushes.end()) return it->second.get();
  auto brush = std::make_unique<CBrush>(color);
  // Taken before the move below, which leaves the local owner empty.
  CBrush* p = brush.get();
  brushes.emplace(color, std::move(brush));
  return p;
}

CFont* FontIndirect(const LOGFONT& lf) {
  auto& fonts = TheCache().fonts;
  // A linear search by field values; the stored LOGFONT copy is the key, so the caller's record
  // may change or go afterwards.
  for (FontEntry& e : fonts)
    if (SameFont(e.lf, lf)) return e.font.get();
  FontEntry e{lf, std::make_unique<CFont>()};
  e.font->CreateFontIndirect(&lf);
  CFont* p = e.font.get();
  fonts.push_back(std::move(e));
  return p;
}

namespace {

// The two logical font records have the same fields.
template <class TTo, class TFrom>
TTo ConvertLogFont(const TFrom& f) {
  TTo t{};
  t.lfHeight = f.lfHeight;
  t.lfWidth = f.lfWidth;
  t.lfEscapement = f.lfEscapement;
  t.lfOrientation = f.lfOrientation;
  t.lfWeight = f.lfWeight;
  t.lfItalic = f.lfItalic;
  t.lfUnderline = f.lfUnderline;
  t.lfStrikeOut = f.lfStrikeOut;
  t.lfCharSet = f.lfCharSet;
  t.lfOutPrecision = f.lfOutPrecision;
  t.lfClipPrecision = f.lfClipPrecision;
  t.lfQuality = f.lfQuality;
  t.lfPitchAndFamily = f.lfPitchAndFamily;
  // Both face arrays must hold LF_FACESIZE two-byte characters, or the fixed-length copy below
  // could run past one of them.
  static_assert(sizeof(TTo::lfFaceName) == LF_FACESIZE * 2 && sizeof(TFrom::lfFaceName) == LF_FACESIZE * 2);
  std::copy_n(f.lfFaceName, LF_FACESIZE - 1, t.lfFaceName);
  // A name that fills the whole array loses its last character here, so the result is always
  // terminated.
  t.lfFaceName[LF_FACESIZE - 1] = 0;
  return t;
}

}  // namespace

LOGFONT ToLogFont(const LOGFONTW& lfw) { return ConvertLogFont<LOGFONT>(lfw); }
LOGFONTW FromLogFont(const LOGFONT& lf) { return ConvertLogFont<LOGFONTW>(lf); }

CommentBox MeasureComment(CDC& dc, const CString& strText, const LOGFONTW& lfw) {
  CFont font;
  const LOGFONT lf = ToLogFont(lfw);
  font.CreateFontIndirect(&lf);
  CFont* pOld = dc.SelectObject(&font);
  const int nLineHeight = dc.GetTextExtent(strText).cy;
  // The word's width is the starting minimum, so an empty or very short comment still gets a box
  // of that width.
  int nWidth = dc.GetTextExtent(CString(u"Comment")).cx;
  const std::vector<CString> lines = pagerules::CommentLines(strText);
  for (const CString& line : lines) nWidth = std::max<int>(nWidth, dc.GetTextExtent(line).cx);
  // The local font must be out of the DC before it is destroyed at the end of this function.
  dc.SelectObject(pOld);
  const int nLines = static_cast<int>(lines.size());
  return {nWidth, nLines * nLineHeight, nLines};
}

// Overwrites the stored size and line count, so it has to run again after the text or font
// changes.
void FitCommentBox(CBlockComment& comment) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const CommentBox box = MeasureComment(dc, comment.m_strText, comment.m_lf);
  comment.m_size = {box.nWidth, box.nHeight};
  comment.m_nLines = box.nLines;
}

CFont* Font(int nHeight, int nWidth, int nWeight, BYTE nCharSet, BYTE nOutPrecision, BYTE nPitchAndFamily,
            const char16_t* pszFace) {
  LOGFONT lf;
  lf.lfHeight = nHeight;
  lf.lfWidth = nWidth;
  lf.lfWeight = nWeight;
  lf.lfCharSet = nCharSet;
  lf.lfOutPrecision = nOutPrecision;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = nPitchAndFamily;
  if (pszFace) {
    int n = 0;
    // Stops at 31 characters to leave room for the terminator in the 32-character array.
    for (; pszFace[n] && n < 31; ++n) lf.lfFaceName[n] = pszFace[n];
    lf.lfFaceName[n] = 0;
  }
  return FontIndirect(lf);
}

CFont* LabelFont() {
  // Looked up once; the pointer can be kept because the cache never drops a font.
  static CFont* pFont = ArialFixed(12, 6);
  return pFont;
}

CFont* FixedFont(int nHeight, int nWidth) {
  return Font(nHeight, nWidth, FW_DONTCARE, DEFAULT_CHARSET, OUT_TT_PRECIS, FIXED_PITCH, u"");
}

CFont* ArialFixed(int nHeight, int nWidth, int nWeight) {
  return Font(nHeight, nWidth, nWeight, DEFAULT_CHARSET, OUT_TT_PRECIS, FIXED_PITCH, u"Arial");
}

CFont* ArialSwiss(int nHeight, int nWidth, int nWeight) {
  return Font(nHeight, nWidth, nWeight, ANSI_CHARSET, OUT_DEFAULT_PRECIS, FF_SWISS, u"Arial");
}

// The rectangles of a partial pass, as a grid of cells over the clip box
// that any of them reaches, with running sums: whether bounds reach a marked
// cell is four look-ups, however many rectangles there are. A cell reached
// only in part counts whole (the test may say yes where a rectangle misses
// the bounds by less than a cell, never no where it reaches them).
namespace {
// The grids of indexes that ended, for the next ones (an index lives for one
// repaint, many a second).
std::vector<std::vector<int>>& SpareGrids() {
  static std::vector<std::vector<int>> spare;
  return spare;
}
}  // namespace

struct PassAreaIndex {
  RECT box{};
  int nShift = 0, nCols = 0, nRows = 0;  // cells of 1 << nShift units
  std::vector<int> sums;  // (nCols + 1) x (nRows + 1), row-major

  // Gives the buffer back with its capacity, so a later index can fill it without allocating.
  ~PassAreaIndex() { SpareGrids().push_back(std::move(sums)); }
  PassAreaIndex(const PassAreaIndex&) = delete;
  PassAreaIndex& operator=(const PassAreaIndex&) = delete;
  PassAreaIndex(const RECT& rcClip, const std::vector<CRect>& areas) : box(rcClip) {
    if (!SpareGrids().empty()) {
      sums = std::move(SpareGrids().back());
      SpareGrids().pop_back();
    }
    // Right and bottom edges count as inside, hence the + 1. The 64-bit arithmetic keeps extreme
    // coordinates from overflowing.
    const long long w = std::max<long long>(1, static_cast<long long>(box.right) - box.left + 1);
    const long long h = std::max<long long>(1, static_cast<long long>(box.bottom) - box.top + 1);
    // Rounds up so a partial last cell is counted. The shift grows until the grid has at most
    // 65536 cells: a box 1001 x 801 units in size gives 501 x 401 cells at shift 1, still too
    // many, and 251 x 201 = 50451 at shift 2, so cells are 4 units wide.
    auto cells = [this](long long n) { return (n + (1LL << nShift) - 1) >> nShift; };
    while (cells(w) * cells(h) > 65536) ++nShift;
    nCols = static_cast<int>(cells(w));
    nRows = static_cast<int>(cells(h));
    // Clears what a reused buffer held. The extra row 0 and column 0 stay zero, so sums at the
    // grid's edge need no special case.
    sums.assign(static_cast<size_t>(nCols + 1) * (nRows + 1), 0);
    for (const CRect& a : areas) {
      const RECT r = {std::max(a.left, box.left), std::max(a.top, box.top), std::min(a.right, box.right),
                      std::min(a.bottom, box.bottom)};
      // A rectangle wholly outside the box marks nothing; without this test the clamping in Col
      // and Row would mark an edge cell for it.
      if (r.left > r.right || r.top > r.bottom) continue;
      for (int y = Row(r.top); y <= Row(r.bottom); ++y)
        for (int x = Col(r.left); x <= Col(r.right); ++x) sums[Index(x + 1, y + 1)] = 1;
    }
    // Turns marks into totals in place. Going down and to the right, the left, upper and diagonal
    // neighbours are already totals when they are read.
    for (int y = 1; y <= nRows; ++y)
      for (int x = 1; x <= nCols; ++x)
        sums[Index(x, y)] += sums[Index(x - 1, y)] + sums[Index(x, y - 1)] - sums[Index(x - 1, y - 1)];
  }
  // (Callers keep x and y within the box.)
  int Col(long long x) const { return static_cast<int>(std::clamp<long long>((x - box.left) >> nShift, 0, nCols - 1)); }
  int Row(long long y) const { return static_cast<int>(std::clamp<long long>((y - box.top) >> nShift, 0, nRows - 1)); }
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * (nCols + 1) + x; }
  // Bounds that lie within the box in part.
  bool Reaches(const RECT& b) const {
    const int x0 = Col(std::max(b.left, box.left)), x1 = Col(std::min(b.right, box.right));
    const int y0 = Row(std::max(b.top, box.top)), y1 = Row(std::min(b.bottom, box.bottom));
    // The marked cells in columns x0 to x1 and rows y0 to y1. Entry k totals the cells before k,
    // so columns 2 to 4 need entries 5 and 2.
    return sums[Index(x1 + 1, y1 + 1)] - sums[Index(x0, y1 + 1)] - sums[Index(x1 + 1, y0)] + sums[Index(x0, y0)] > 0;
  }
};

namespace {
const CDC* g_pPassDC = nullptr;
RECT g_rcPass = {0, 0, 0, 0};
const PassAreaIndex* g_pPassAreas = nullptr;
}  // namespace

CPassClip::CPassClip(CDC* pDC, const RECT& rcClip)
    : m_pPrevDC(const_cast<CDC*>(g_pPassDC)), m_rcPrev(g_rcPass), m_pPrevAreas(g_pPassAreas) {
  g_pPassDC = pDC;
  g_rcPass = rcClip;
  g_pPassAreas = nullptr;
}

// The delegated constructor has saved the former state before the index is built, so if building
// throws, the destructor still runs and restores it.
CPassClip::CPassClip(CDC* pDC, const RECT& rcClip, const std::vector<CRect>& areas) : CPassClip(pDC, rcClip) {
  m_pAreas = std::make_unique<PassAreaIndex>(rcClip, areas);
  g_pPassAreas = m_pAreas.get();
}

// The former index is back in place before m_pAreas is released, so the global never points to a
// freed grid.
CPassClip::~CPassClip() {
  g_pPassDC = m_pPrevDC;
  g_rcPass = m_rcPrev;
  g_pPassAreas = m_pPrevAreas;
}

bool OutsidePassClip(const CDC* pDC, const RECT& b) {
  if (!pDC || pDC != g_pPassDC) return false;
  // Strict comparisons: bounds that only touch an edge of the clip count as reaching it. This also
  // guarantees Reaches an overlap with the box.
  if (b.right < g_rcPass.left || b.left > g_rcPass.right || b.bottom < g_rcPass.top || b.top > g_rcPass.bottom)
    return true;
  return g_pPassAreas && !g_pPassAreas->Reaches(b);
}

bool PassHasAreas(const CDC* pDC) { return pDC && pDC == g_pPassDC && g_pPassAreas; }

CRect TextPaintExtent(CDC* pDC, int x, int y, const CString& s) {
  const CSize size = pDC->GetTextExtent(s);
  return CRect(x - 3, y - 3, x + size.cx + 4, y + size.cy + 4);
}

bool TextOutsidePassClip(CDC* pDC, int x, int y, const CString& s) {
  // Without rectangles the text is not measured at all, even if it lies outside the clip box.
  if (!PassHasAreas(pDC) || s.IsEmpty()) return false;
  return OutsidePassClip(pDC, TextPaintExtent(pDC, x, y, s));
}

namespace {
const CDC* g_pReachedDC = nullptr;
const CBlockObj* g_pReachedBlock = nullptr;
}  // namespace

CPassReached::CPassReached(const CDC* pDC, const CBlockObj* pBlock)
    : m_pPrevDC(g_pReachedDC), m_pPrevBlock(g_pReachedBlock) {
  g_pReachedDC = pDC;
  g_pReachedBlock = pBlock;
}

CPassReached::~CPassReached() {
  g_pReachedDC = m_pPrevDC;
  g_pReachedBlock = m_pPrevBlock;
}

bool PassReaches(const CDC* pDC, const CBlockObj* pBlock) {
  return pDC && pBlock && pDC == g_pReachedDC && pBlock == g_pReachedBlock;
}

// The null pen is not counted, as it exists from the cache's creation.
int CachedObjectCount() {
  const Cache& c = TheCache();
  return static_cast<int>(c.pens.size() + c.brushes.size() + c.fonts.size());
}

void DrawDot(CDC* pDC, int x, int y, int nDiameter, COLORREF color) {
  CSelectionGuard guard(pDC);
  pDC->SelectObject(NullPen());
  pDC->SelectObject(Brush(color));
  // An odd diameter puts its extra unit to the right and below: for 5 at x = 10, lo is 2 and hi is
  // 3, so Ellipse gets 8 and 14.
  const int lo = nDiameter / 2;
  const int hi = nDiameter - lo;
  // Ellipse excludes its right and bottom edges, as a rectangle does.
  pDC->Ellipse(x - lo, y - lo, x + hi + 1, y + hi + 1);
}

void PaintValueBox(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2) {
  if (!pDC) return;
  CFont* pOld = pDC->SelectObject(FixedFont(12, 6));
  // A value longer than its strip (a time or count past what the strip was
  // laid out for) stretches the strip to the right: it is read on its box.
  RECT fill = box;
  // Runs after the font is selected, since the widths depend on it. A strip from 100 to 160 with a
  // text 72 wide is filled to 172; shorter texts leave it as it is.
  for (const CString* p : {pLine1, pLine2})
    if (p) fill.right = std::max<decltype(fill.right)>(fill.right, box.left + pDC->GetTextExtent(*p).cx);
  pDC->FillSolidRect(&fill, kValueBoxFill);
  if (pLine1) pDC->TextOut(box.left, box.top, *pLine1);
  if (pLine2) pDC->TextOut(box.left, box.top + 12, *pLine2);
  pDC->SelectObject(pOld);
}

}  // namespace drawtools
