// Drawing resources shared by every painter of the diagram: pens, brushes and
// fonts are made once and kept for the life of the program (one diagram
// repaint draws every block, up to 25 times a second), and a guard that puts
// back the pen, brush and font a painter found selected in the DC.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Gdi.h"

struct LOGFONTW;
class CBlockObj;
class CBlockComment;

namespace drawtools {

// Colours of the diagram.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBodyFill = RGB(255, 222, 140);        // 0x8CDEFF
constexpr COLORREF kClockFaceFill = RGB(255, 223, 140);   // 0x8CDFFF
constexpr COLORREF kParamColor = RGB(64, 128, 64);        // 0x408040
constexpr COLORREF kValueBoxFill = RGB(255, 255, 204);
constexpr COLORREF kConnectorFill = RGB(64, 192, 64);

// A pen of the given style, width and colour; the same object for the same
// arguments, owned by the cache.
CPen* Pen(int nStyle, int nWidth, COLORREF color);
CPen* SolidPen(int nWidth, COLORREF color);
CPen* NullPen();
// A solid brush of the colour; owned by the cache.
CBrush* Brush(COLORREF color);
// A font made by CFont::CreateFont with these arguments (no escapement,
// orientation, italic, underline or strike-out); owned by the cache.
CFont* Font(int nHeight, int nWidth, int nWeight, BYTE nCharSet, BYTE nOutPrecision, BYTE nPitchAndFamily,
            const char16_t* pszFace);
// The label font of blocks and comments: "Arial" 12 x 6, fixed pitch. Its
// lines (labels, comment lines, parameter lines) are kLabelHeight apart.
CFont* LabelFont();
constexpr int kLabelHeight = 12;
constexpr int kLabelCharWidth = 6;
// The length of a pin's stub outside its block.
constexpr int kStubLength = 5;
// Fixed-pitch fonts with an empty face name: value boxes (12 x 6) and others.
CFont* FixedFont(int nHeight, int nWidth);
// The fixed style with face "Arial" (DEFAULT_CHARSET, OUT_TT_PRECIS, FIXED_PITCH).
CFont* ArialFixed(int nHeight, int nWidth, int nWeight = FW_NORMAL);
// The Swiss style with face "Arial" (ANSI_CHARSET, OUT_DEFAULT_PRECIS, FF_SWISS).
CFont* ArialSwiss(int nHeight, int nWidth, int nWeight = FW_NORMAL);
// A font described by a LOGFONT (comment boxes); owned by the cache.
CFont* FontIndirect(const LOGFONT& lf);
// A comment's stored font as the drawing layer describes it, and back: the
// same fields, the face name cut to end within its LF_FACESIZE characters.
LOGFONT ToLogFont(const LOGFONTW& lfw);
LOGFONTW FromLogFont(const LOGFONT& lf);

// The box a diagram comment's text takes in its own font, in pixels of the
// DC: one line height per line (lines end in CR LF), as wide as the widest
// line and at least as wide as the word "Comment". The DC's font is put back.
struct CommentBox {
  int nWidth;
  int nHeight;
  int nLines;
};
CommentBox MeasureComment(CDC& dc, const CString& strText, const LOGFONTW& lf);
// Gives the comment the box its text takes in its font, measured on a
// screen-compatible DC.
void FitCommentBox(CBlockComment& comment);

// How many pens, brushes and fonts the cache holds (tests).
int CachedObjectCount();

// A filled round dot of the given diameter centred on (x, y): what a
// zero-length line with a pen that wide paints.
void DrawDot(CDC* pDC, int x, int y, int nDiameter, COLORREF color);

// The value box under a block: the rectangle filled pale yellow and up to
// two lines of text in the 12 x 6 fixed-pitch font from its top left corner.
void PaintValueBox(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2);

// The part of the diagram that one drawing pass on a DC can change (its clip
// box, diagram units). While a CPassClip is alive, painters skip objects
// whose bounds lie wholly outside it; what they would draw there is clipped
// away anyway. Without one, or for another DC, everything is drawn.
struct PassAreaIndex;

// A pass may also change only some rectangles of its clip box (a partial
// repaint): then painters skip objects that reach none of them.
class CPassClip {
 public:
  CPassClip(CDC* pDC, const RECT& rcClip);
  CPassClip(CDC* pDC, const RECT& rcClip, const std::vector<CRect>& areas);
  ~CPassClip();
  CPassClip(const CPassClip&) = delete;
  CPassClip& operator=(const CPassClip&) = delete;

 private:
  CDC* m_pPrevDC;
  RECT m_rcPrev;
  const PassAreaIndex* m_pPrevAreas;
  std::unique_ptr<PassAreaIndex> m_pAreas;
};
// Whether bounds lie wholly outside the clip of the pass drawing on pDC.
bool OutsidePassClip(const CDC* pDC, const RECT& bounds);
// Whether the pass drawing on pDC changes only some rectangles of its clip
// (then a closer look at an object's bounds can pay).
bool PassHasAreas(const CDC* pDC);
// Where a text drawn from (x, y) in the font selected in pDC paints: its
// measured extent with a margin for glyphs that reach past their advance.
CRect TextPaintExtent(CDC* pDC, int x, int y, const CString& s);
// Whether a text drawn from (x, y) in the font selected in pDC lies wholly
// outside the rectangles of a partial pass on pDC, measured as
// TextPaintExtent (false without rectangles).
bool TextOutsidePassClip(CDC* pDC, int x, int y, const CString& s);

// While alive, the pass drawing on pDC takes pBlock for one that reaches it
// (its caller measured so already): the block's painter measures no more.
class CPassReached {
 public:
  CPassReached(const CDC* pDC, const CBlockObj* pBlock);
  ~CPassReached();
  CPassReached(const CPassReached&) = delete;
  CPassReached& operator=(const CPassReached&) = delete;

 private:
  const CDC* m_pPrevDC;
  const CBlockObj* m_pPrevBlock;
};
// Whether the pass drawing on pDC has been told that pBlock reaches it.
bool PassReaches(const CDC* pDC, const CBlockObj* pBlock);
}  // namespace drawtools

class CBlockObj;
// The same for everything a block draws around its body.
bool BlockOutsidePassClip(const CBlockObj* pBlock, CDC* pDC);
// The area the block paints in editing, selected or not (pins and their
// markers, inversion dots, handles, parameter text, body, symbol, number
// label, comment lines), texts measured in pMeasure; where a repaint after
// moving the block must reach. Smaller than what the pass test allows for.
CRect BlockPaintExtent(const CBlockObj* pBlock, CDC* pMeasure);
// What the block's drawing covers, measured in pMeasure: its body with the
// pin stubs and the texts around it (parameter lines, number label, comment
// lines) as drawn, without pin markers. The body alone for ladder elements
// and connectors.
CRect BlockDrawnExtent(const CBlockObj* pBlock, CDC* pMeasure);
// Where a change of the block's colour, pin values or contact state alone
// (its look in a simulation pass) can change its paint while no pin markers
// show and its parameter text (in a colour of its own) stays as it is: its
// body, symbol, pin stubs and dots, without the texts around it. Empty
// where that is not known so closely (ladder elements, connectors).
CRect BlockLookExtent(const CBlockObj* pBlock);
// The block's parameter text as it draws it now, its lines and the column's
// place in one string (empty without one), measured in pMeasure.
CString BlockParamText(const CBlockObj* pBlock, CDC* pMeasure);
// The parameter text of a block beside parameter pin nPin: lines[k] is line
// k (empty where there is none), *pLeft the distance of the column's left
// edge from the block, measured with the font selected in pDC.
void FormatParamText(const CBlockObj* pBlock, CDC* pDC, int nPin, int nCharWidth, CStringArray& lines, int* pLeft);

namespace drawtools {

// Restores the pen, brush and font that were selected at construction.
class CSelectionGuard {
 public:
  explicit CSelectionGuard(CDC* pDC)
      : m_pDC(pDC),
        m_pPen(pDC->SelectObject(static_cast<CPen*>(nullptr))),
        m_pBrush(pDC->SelectObject(static_cast<CBrush*>(nullptr))),
        m_pFont(pDC->SelectObject(static_cast<CFont*>(nullptr))) {}
  ~CSelectionGuard() {
    m_pDC->SelectObject(m_pPen);
    m_pDC->SelectObject(m_pBrush);
    m_pDC->SelectObject(m_pFont);
  }
  CSelectionGuard(const CSelectionGuard&) = delete;
  CSelectionGuard& operator=(const CSelectionGuard&) = delete;

 private:
  CDC* m_pDC;
  CPen* m_pPen;
  CBrush* m_pBrush;
  CFont* m_pFont;
};

}  // namespace drawtools
