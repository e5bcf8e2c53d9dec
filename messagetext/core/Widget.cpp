/*
 * Implements the value element of a message text: its archive record, copying and hit test, and
 * the rules for how many LCD columns it takes and what its block number may name. Serialize
 * reaches the document through two process-wide callbacks, so SetWidgetDocumentOps has to run
 * before loading if widgets are to get a block pointer and older-series widths are to be adapted.
 * The width rules build on each other: ElementKeptInItsLine asks ElementKeptColumns, which in the
 * newer series takes in ElementImageColumns and through it the catalogue width.
 */
#include "messagetext/core/Widget.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "blocks/IoNumbers.h"
#include "platform/core/Archive.h"

// VERSIONABLE_SCHEMA lets records of another schema reach Serialize, which tells them apart
// itself; 1 is the schema written.
IMPLEMENT_SERIAL(CWidget, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Width in LCD characters of each parameter number's value.
constexpr BYTE kParameterWidths[PARAMETER_CATALOGUE_SIZE] = {
    6, 10, 8, 10, 7, 7, 7, 7, 6, 6,   // 0-9
    7, 7, 7, 7, 7, 7, 6, 6, 6, 5,     // 10-19
    5, 6, 7, 7, 7, 7, 6, 6, 7, 7,     // 20-29
    7, 7, 7, 3, 8, 5, 5, 4, 4, 7,     // 30-39
    7, 7, 5, 5, 7, 5, 5, 7, 5, 5,     // 40-49
    6, 6, 6, 6, 6, 6, 6, 6, 6, 7,     // 50-59
    6, 6, 6, 6, 6, 8, 8, 9, 7, 7,     // 60-69
    7, 7, 7, 7, 7, 11, 11, 4, 8, 8,   // 70-79
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7,     // 80-89
    7, 6, 6, 6, 6, 7, 7, 7, 7, 5,     // 90-99
    4, 4, 7, 7, 7, 7, 6, 6, 7, 7,     // 100-109
    7, 5, 6, 7, 7, 7, 7, 7, 7, 7,     // 110-119
    7, 7, 7, 9, 7, 7, 8, 8, 7, 7,     // 120-129
    5, 4, 8, 8, 8, 8, 8, 7, 8, 8,     // 130-139
    7, 7, 7, 8, 7,                    // 140-144
};

constexpr BYTE kFirstNewerSeries = 0x51;  // 'Q'
// The numbers of function blocks.
constexpr int kFirstFunctionBlock = FIRST_FUNCTION_BLOCK_NUMBER;
constexpr int kLastFunctionBlock = LAST_FUNCTION_BLOCK_NUMBER;
// Columns of an older-series LCD line, counted from 1, plus one.
constexpr int kOlderSeriesColumnEnd = 13;

PFN_WIDGET_FIND_BLOCK g_pfnFindBlock = nullptr;
PFN_WIDGET_DOC_SERIES g_pfnSeries = nullptr;

// Brings 64-bit results back into int range, so extreme coordinates read from a file saturate
// instead of wrapping.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Where a widget may sit: an LCD line 1-4 and a column 1-24 of the grid
// (-1 while unset), at most a whole line wide.
constexpr int kLastLine = 4;
constexpr int kLastColumn = 24;

// Both bounds are inclusive. The exception carries the file path, or an empty one when the archive
// has no file.
void CheckPlace(const CArchive& ar, const char16_t* pszWhat, int nValue, int nMin, int nMax) {
  if (nValue < nMin || nValue > nMax)
    throw CArchiveException(CArchiveException::genericException,
                            ar.GetFile() ? ar.GetFile()->GetFilePath() : CString(),
                            CString::Formatted(u"damaged record: widget %s %d", pszWhat, nValue));
}

}  // namespace

// The 0 for an unknown number works as "no width": AdaptOlderSeriesWidth then leaves the widget
// alone, and ElementImageColumns falls back to the record bytes.
int GetParameterWidth(int nParamId) {
  if (nParamId < 0 || nParamId >= PARAMETER_CATALOGUE_SIZE) return 0;
  return kParameterWidths[nParamId];
}

int GetWidgetLineCount(int nKind) {
  if (nKind == WIDGET_GRAPH) return lcdelement::kGraphLines;
  if (nKind == WIDGET_SCOPE || nKind == WIDGET_POINTER) return lcdelement::kChartLines;
  return 1;
}

bool ElementNamesItsMessage(int nKind, int nBlockId, int nMessageId) {
  return nBlockId == nMessageId && nKind != WIDGET_ONOFF;
}

bool ElementNamesItsMessage(const CWidget& w, int nMessageId) {
  return ElementNamesItsMessage(w.m_nKind, w.m_nBlockId, nMessageId);
}

// The kinds in the switch ignore the parameter. A bar graph is the only one that depends on
// nWidth: drawn one cell wide, it still takes 2 columns for its bytes.
int ElementImageColumns(int nKind, int nWidth, int nBlockId, int nParamId, int nMessageId) {
  using namespace lcdelement;
  switch (nKind) {
    case WIDGET_GRAPH: return std::max(kGraphCells, kGraphBytes);
    case WIDGET_SCOPE: return std::max(kChartCells, kScopeBytes);
    case WIDGET_POINTER: return std::max(kChartCells, kPointerBytes);
    case WIDGET_TIME: return std::max(kTimeCells, kTimeBytes);
    case WIDGET_ONOFF: return std::max(kOnOffCells, kOnOffBytes);
    case WIDGET_BAR: return std::max(nWidth, kBarBytes);
    default: break;
  }
  // The message's own number must be tested first, since it is also a function block number and
  // would otherwise count 4 bytes instead of 1. Parameter 33 is 3 cells wide, so it takes 4
  // columns when read from another function block, but 3 when it belongs to the message itself.
  const int nBytes = ElementNamesItsMessage(nKind, nBlockId, nMessageId)                ? kOwnValueBytes
                     : WidgetNumberTarget(nBlockId) != WidgetTarget::AnalogOperand ? kValueBytes
                     : nBlockId >= ionumbers::IoNumberingOf(610)->nBase  /* AM */    ? kAnalogFlagBytes
                                                                                    : kAnalogInputBytes;
  return std::max(GetParameterWidth(nParamId), nBytes);
}

int ElementImageColumns(const CWidget& w, int nMessageId) {
  return ElementImageColumns(w.m_nKind, w.m_nWidth, w.m_nBlockId, w.m_nParamId, nMessageId);
}

int LcdLineCells(BOOL bNewer) { return bNewer ? kLastColumn : kOlderSeriesColumnEnd - 1; }

// nWidth is passed apart from the widget so that a caller can ask about a width the widget does
// not have yet.
int ElementKeptColumns(const CWidget& w, int nWidth, BOOL bNewer, int nMessageId) {
  if (!bNewer) return nWidth;
  return std::max(nWidth, ElementImageColumns(w.m_nKind, nWidth, w.m_nBlockId, w.m_nParamId, nMessageId));
}

// The column test comes first, which keeps the room computed below between 1 and the full line. In
// the newer series a time element 11 cells wide fits at column 14, where 24 - 13 = 11 cells
// remain, but not at column 15.
bool ElementKeptInItsLine(const CWidget& w, BOOL bNewer, int nMessageId) {
  if (w.m_nColumn < 1 || w.m_nColumn > LcdLineCells(bNewer)) return false;
  return ElementKeptColumns(w, w.m_nWidth, bNewer, nMessageId) <= LcdLineCells(bNewer) - (w.m_nColumn - 1);
}

// The ranges have gaps, and a number inside one, such as 4200, is NoSuch.
WidgetTarget WidgetNumberTarget(int n) {
  if (n == -1) return WidgetTarget::Nothing;
  if ((n >= 100 && n <= 355) || (n >= 600 && n <= 727) || (n >= 1000 && n <= 1063) || (n >= 1300 && n <= 1304) ||
      (n >= 1316 && n <= 1827))
    return WidgetTarget::BitOperand;
  if ((n >= 4000 && n <= 4127) || (n >= 4288 && n <= 4799)) return WidgetTarget::AnalogOperand;
  if (n >= kFirstFunctionBlock && n <= kLastFunctionBlock) return WidgetTarget::FunctionBlock;
  return WidgetTarget::NoSuch;
}

// The default takes in every list position, so a new kind that shows no parameter has to be added
// to the cases above it.
BOOL IsWidgetParameterKind(int nKind) {
  switch (nKind) {
    case WIDGET_BAR: case WIDGET_TIME: case WIDGET_ONOFF: case WIDGET_SCOPE: case WIDGET_POINTER: case WIDGET_GRAPH:
      return FALSE;
    default:
      return TRUE;
  }
}

// NoSuch is accepted by no kind in either series.
BOOL WidgetKindShows(int nKind, WidgetTarget target, BOOL bNewer) {
  if (!bNewer) return target == WidgetTarget::FunctionBlock && IsWidgetParameterKind(nKind);
  switch (nKind) {
    case WIDGET_GRAPH: return target == WidgetTarget::Nothing;
    case WIDGET_ONOFF: return target == WidgetTarget::BitOperand || target == WidgetTarget::FunctionBlock;
    case WIDGET_BAR: case WIDGET_TIME: case WIDGET_SCOPE: case WIDGET_POINTER:
      return target == WidgetTarget::FunctionBlock;
    default: return target == WidgetTarget::FunctionBlock || target == WidgetTarget::AnalogOperand;
  }
}

BOOL IsWidgetIoNumber(int n) {
  const WidgetTarget t = WidgetNumberTarget(n);
  return t == WidgetTarget::BitOperand || t == WidgetTarget::AnalogOperand;
}

void SetWidgetDocumentOps(PFN_WIDGET_FIND_BLOCK pfnFindBlock, PFN_WIDGET_DOC_SERIES pfnSeries) {
  g_pfnFindBlock = pfnFindBlock;
  g_pfnSeries = pfnSeries;
}

void RegisterWidgetClass() { RegisterRuntimeClass(RUNTIME_CLASS(CWidget)); }

// The caller owns the copy. It shares the block pointer of the source, but its m_pDoc stays null.
CWidget* CloneWidget(const CWidget* pSrc) {
  if (!pSrc) return nullptr;
  auto* pCopy = new CWidget;
  pSrc->CopyTo(pCopy);
  return pCopy;
}

void DeleteWidget(CWidget* pWidget) { delete pWidget; }

CWidget::CWidget() { PresetStateText(); }

// nWidth sizes the rectangle only; the cell count m_nWidth stays 0, and line and column stay
// unset.
CWidget::CWidget(int nLeft, int nTop, int nWidth, int nHeight, COLORREF crFill)
    : m_rect{nLeft, nTop, nLeft + nWidth, nTop + nHeight}, m_crFill(crFill) {
  PresetStateText();
}

// Neither pointer is owned, so they are cleared and not deleted.
CWidget::~CWidget() {
  m_pBlock = nullptr;
  m_pDoc = nullptr;
}

// Fills the first row and the first column with "W" and the other 16 cells with a blank. A schema
// 0 record stores no cells, so a widget loaded from one keeps these.
void CWidget::PresetStateText() {
  for (int c = 0; c < STATE_COLUMNS; ++c) m_strStateText[0][c] = _T("W");
  for (int r = 1; r < STATE_ROWS; ++r) {
    m_strStateText[r][0] = _T("W");
    for (int c = 1; c < STATE_COLUMNS; ++c) m_strStateText[r][c] = _T(" ");
  }
}

// Both branches must list the fields in the same order, as the record has no tags to tell them
// apart.
void CWidget::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_rect << static_cast<DWORD>(m_crFill) << m_nLine << m_nColumn << m_nBlockId << m_nParamId << m_strText
       << m_nKind << m_nWidth;
    for (auto& row : m_strStateText)
      for (const CString& cell : row) ar << cell;
    ar << m_nValueIndex << m_nMinValue << m_nMaxValue << m_nOption;
    return;
  }

  DWORD crFill = 0;
  ar >> m_rect >> crFill >> m_nLine >> m_nColumn >> m_nBlockId >> m_nParamId >> m_strText >> m_nKind >> m_nWidth;
  m_crFill = crFill;
  m_pDoc = ar.m_pDocument;
  m_pBlock = nullptr;
  if (m_pDoc) {
    if (g_pfnSeries && g_pfnSeries(m_pDoc) < kFirstNewerSeries) AdaptOlderSeriesWidth();
    // A number that names nothing (a graph picture's) finds no block, though
    // a ladder's power rail holds it.
    if (g_pfnFindBlock && WidgetNumberTarget(m_nBlockId) != WidgetTarget::Nothing)
      m_pBlock = g_pfnFindBlock(m_pDoc, m_nBlockId);
  }
  // Checked after the older-series adaptation, so the adapted column and width are what is judged.
  // Unset places (-1) and a width of 0 pass.
  CheckPlace(ar, u"line", m_nLine, -1, kLastLine);
  CheckPlace(ar, u"column", m_nColumn, -1, kLastColumn);
  CheckPlace(ar, u"width", m_nWidth, 0, kLastColumn);

  const UINT nSchema = ar.GetObjectSchema();
  if (nSchema == 0) return;  // an older record: no status cells, no settings
  // The layout of a later schema is unknown here, so loading stops instead of misreading the bytes
  // that follow.
  if (nSchema != 1) throw CArchiveException(CArchiveException::badSchema, CString(), _T("CWidget"));
  for (auto& row : m_strStateText)
    for (CString& cell : row) ar >> cell;
  ar >> m_nValueIndex >> m_nMinValue >> m_nMaxValue >> m_nOption;
}

// Older-series lines have 12 columns: a widget whose stored width is not its
// parameter's width gets that width, moved left if it would run off the line.
void CWidget::AdaptOlderSeriesWidth() {
  const int nWidth = GetParameterWidth(m_nParamId);
  if (nWidth == 0 || m_nWidth == nWidth) return;
  // The width of one cell in rectangle units. A stored width of 0 or less gives 0 and avoids the
  // division; the 64-bit subtraction cannot overflow.
  const int64_t nCell = m_nWidth > 0 ? (static_cast<int64_t>(m_rect.right) - m_rect.left) / m_nWidth : 0;
  // Counts the columns that would run past column 12. Width 6 at column 10 gives 6 + 10 - 13 = 3,
  // so the widget moves to column 7 and its left edge goes back three cells, while the right edge
  // stays.
  const int64_t nExcess = static_cast<int64_t>(nWidth) + m_nColumn - kOlderSeriesColumnEnd;
  if (nExcess > 0) {
    m_nColumn = ClampToInt(m_nColumn - nExcess);
    m_rect.left = ClampToInt(m_rect.left - nExcess * nCell);
  } else {
    m_rect.right = ClampToInt(m_rect.left + nCell * nWidth);
  }
  m_nWidth = nWidth;
}

// A field added to the class has to be added here too, or clones lose it. The block pointer is
// shared, not duplicated.
void CWidget::CopyTo(CWidget* pDest) const {
  if (!pDest || pDest == this) return;
  pDest->m_crFill = m_crFill;
  pDest->m_nWidth = m_nWidth;
  pDest->m_nBlockId = m_nBlockId;
  pDest->m_pBlock = m_pBlock;
  pDest->m_nKind = m_nKind;
  pDest->m_nParamId = m_nParamId;
  pDest->m_nLine = m_nLine;
  pDest->m_nColumn = m_nColumn;
  pDest->m_rect = m_rect;
  pDest->m_strText = m_strText;
  pDest->m_bSelected = m_bSelected;
  for (int r = 0; r < STATE_ROWS; ++r)
    for (int c = 0; c < STATE_COLUMNS; ++c) pDest->m_strStateText[r][c] = m_strStateText[r][c];
  pDest->m_nValueIndex = m_nValueIndex;
  pDest->m_nMinValue = m_nMinValue;
  pDest->m_nMaxValue = m_nMaxValue;
  pDest->m_nOption = m_nOption;
}

// With the right and bottom edges outside, two widgets that share an edge are never both hit, and
// an empty rectangle is never hit.
BOOL CWidget::HitTest(const POINT* pt) const {
  if (!pt) return FALSE;
  return pt->x >= m_rect.left && pt->x < m_rect.right && pt->y >= m_rect.top && pt->y < m_rect.bottom;
}
