// CWidget: a value element inside a message text (a parameter value, a time,
// an on/off text, a bar graph, a scope, a pointer or a graph picture). It
// refers to a block by number and names which value it shows by a parameter
// number. Message text blocks own their widgets; the document stores them in
// its file after the blocks. Drawing is the message-text editor's.
#pragma once

#include "platform/core/Core.h"

class CBlockObj;
class CDocument;
class CDC;
class CView;

// What a widget shows (m_nKind). Every other value is a parameter widget: the
// position of its parameter in the block type's parameter list (-1 as made).
enum WidgetKind : int {
  WIDGET_PARAM = -1,
  WIDGET_BAR = -99,
  WIDGET_TIME = -100,
  WIDGET_ONOFF = -101,
  WIDGET_SCOPE = -102,
  WIDGET_POINTER = -103,
  WIDGET_GRAPH = -104,
};

// Unit of a time widget (m_nOption).
enum TimeUnit : int { TIME_UNIT_HOURS = 0, TIME_UNIT_MINUTES = 1, TIME_UNIT_SECONDS = 2, TIME_UNIT_10MS = 3 };

// What an element takes of the LCD line records of the newer series' image
// from its column: the cells the device shows it in (and passes over when it
// reads the line) and the bytes of its record. A parameter element takes the
// cells of its parameter's width (GetParameterWidth), a bar graph its own
// width; a scope or a pointer takes its line and the two below it, a graph
// picture all four lines.
namespace lcdelement {
constexpr int kOnOffCells = 8, kOnOffBytes = 4;
constexpr int kTimeCells = 11, kTimeBytes = 7;
constexpr int kChartCells = 12, kChartLines = 3, kScopeBytes = 12, kPointerBytes = 10;
constexpr int kGraphCells = 12, kGraphBytes = 3;
constexpr int kBarBytes = 2;
constexpr int kValueBytes = 4, kOwnValueBytes = 1, kAnalogInputBytes = 4, kAnalogFlagBytes = 3;
constexpr int kGraphLines = 4;
}  // namespace lcdelement

// The LCD lines an element of kind nKind covers from its own: a graph
// picture all four, a scope or a pointer three, any other one.
int GetWidgetLineCount(int nKind);

class CWidget;
// Whether element w of message text nMessageId shows that message text's own
// time or dates (which the image carries by the value alone, in one byte).
bool ElementNamesItsMessage(const CWidget& w, int nMessageId);
bool ElementNamesItsMessage(int nKind, int nBlockId, int nMessageId);
// The columns of its line, from its own, that element w of message text
// nMessageId takes in the newer series' image: the cells or the record
// bytes above, whichever reach further; the second form for an element of
// kind nKind, nWidth cells wide, showing nParamId of nBlockId.
int ElementImageColumns(const CWidget& w, int nMessageId);
int ElementImageColumns(int nKind, int nWidth, int nBlockId, int nParamId, int nMessageId);
// The cells of an LCD line: 24 in the newer series, 12 in the older.
int LcdLineCells(BOOL bNewer);
// The columns of its line, from its own, that element w of message text
// nMessageId keeps when it is drawn nWidth cells wide, in a program of the
// newer or the older series: the cells it is drawn over and, in the newer
// series, those it takes in the image (ElementImageColumns) where they reach
// further. The page places an element by these columns; opening a file, a
// paste, the rebuild of an upload and the download hold one within its line
// by them.
int ElementKeptColumns(const CWidget& w, int nWidth, BOOL bNewer, int nMessageId);
// Whether element w of message text nMessageId keeps its columns (as wide
// as it is drawn) within its line, from a column of the line.
bool ElementKeptInItsLine(const CWidget& w, BOOL bNewer, int nMessageId);

// Parameter numbers of the message-text parameter catalogue, 0..144.
constexpr int PARAMETER_CATALOGUE_SIZE = 145;
// The LCD width in characters of a parameter's value; 0 for a number outside the catalogue.
int GetParameterWidth(int nParamId);

// A loading widget finds its block and the series of the document that the
// archive carries through these; the document installs them. Without them a
// loaded widget keeps no block pointer and its width as stored.
using PFN_WIDGET_FIND_BLOCK = CBlockObj* (*)(CDocument* pDoc, int nBlockId);
using PFN_WIDGET_DOC_SERIES = BYTE (*)(CDocument* pDoc);
void SetWidgetDocumentOps(PFN_WIDGET_FIND_BLOCK pfnFindBlock, PFN_WIDGET_DOC_SERIES pfnSeries);

// What a value element's number names, by the number alone: nothing (-1:
// a graph picture shows no block); an input (100-355), output (600-727),
// shift register bit (1000-1063), function key (1300-1304) or flag
// (1316-1827); an analog input (4000-4127) or analog flag (4288-4799); a
// function block (9000-10999), the message text itself included; or nothing
// that an element can show (any other number).
enum class WidgetTarget { Nothing, BitOperand, AnalogOperand, FunctionBlock, NoSuch };
WidgetTarget WidgetNumberTarget(int nBlockId);
// Whether an element of kind nKind can show what its number names in a
// program of the newer or the older series. Newer: a graph names nothing; an
// on/off element a bit operand or a function block; a bar graph, scale time,
// scope or pointer a function block; a parameter element a function block,
// an analog input or an analog flag. Older: only parameter elements, of a
// function block.
BOOL WidgetKindShows(int nKind, WidgetTarget target, BOOL bNewer);
// Whether an element of kind nKind shows a parameter of its block (any kind
// but a bar graph, scale time, on/off text, scope, pointer or graph).
BOOL IsWidgetParameterKind(int nKind);

// Whether a block number is one of the I/O that widgets name by number alone
// (the operands of a ladder program): inputs, outputs, shift register bits,
// function keys, flags, analog inputs and analog flags.
BOOL IsWidgetIoNumber(int nBlockId);

class CWidget : public CObject {
  DECLARE_SERIAL(CWidget)

 public:
  static constexpr int STATE_ROWS = 3;
  static constexpr int STATE_COLUMNS = 9;

  // Archive constructor: status cells preset, line and column unset.
  CWidget();
  // A widget occupying (nLeft, nTop, nLeft + nWidth, nTop + nHeight).
  CWidget(int nLeft, int nTop, int nWidth, int nHeight, COLORREF crFill);
  ~CWidget() override;
  CWidget(const CWidget&) = delete;
  CWidget& operator=(const CWidget&) = delete;

  // Record: rect, fill, line, column, block, parameter, text, kind, width;
  // schema 1 adds the 27 status cells and the four settings.
  void Serialize(CArchive& ar) override;

  // Copies everything but m_pDoc into pDest; NULL does nothing.
  void CopyTo(CWidget* pDest) const;

  RECT GetRect() const { return m_rect; }
  COLORREF GetFillColor() const { return m_crFill; }
  // Left and top edges inside, right and bottom outside.
  BOOL HitTest(const POINT* pt) const;
  // Whether it lies on a cell of the LCD: one before the first line or
  // column (from a damaged or hand-made file) does not; opening and pasting
  // leave such an element out.
  BOOL IsOnLcd() const { return m_nLine >= 1 && m_nColumn >= 1; }

  // Drawing, by the message-text editor (messagetext/WidgetDraw.cpp): the
  // widget in design mode (box, icon, reference and description) or as its
  // LCD value; the same with the red selection frame; the frame alone; the
  // drag outline with its top-left corner at *pTopLeft.
  void Draw(CView* pView, CDC* pDC, BOOL bDesign);
  void DrawSelected(CView* pView, CDC* pDC, BOOL bDesign);
  void DrawSelectionFrame(CDC* pDC);
  void DrawOutline(CDC* pDC, const POINT* pTopLeft);

  CString m_strStateText[STATE_ROWS][STATE_COLUMNS];
  RECT m_rect = {0, 0, 0, 0};
  COLORREF m_crFill = 0;
  int m_nLine = -1;
  int m_nColumn = -1;
  CBlockObj* m_pBlock = nullptr;  // not owned, not stored
  int m_nBlockId = -1;
  int m_nParamId = -1;
  CString m_strText;
  int m_nKind = WIDGET_PARAM;
  int m_nWidth = 0;
  CDocument* m_pDoc = nullptr;  // the document that loaded it; not stored
  BOOL m_bSelected = FALSE;     // not stored
  int m_nValueIndex = 0;
  int m_nMinValue = 0;
  int m_nMaxValue = 0;
  int m_nOption = 0;

 private:
  void PresetStateText();
  void AdaptOlderSeriesWidth();
};

// Registers CWidget for creation by name when archives are read.
void RegisterWidgetClass();
// A copy of a widget (all fields but the document); the message text block
// duplicates its widgets through this.
CWidget* CloneWidget(const CWidget* pSrc);
void DeleteWidget(CWidget* pWidget);
