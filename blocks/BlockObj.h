// CBlockObj: one block of a diagram and the base of every block class.
#pragma once

#include "blocks/BlockTypes.h"
#include "platform/core/Core.h"

class CSimContext;
class CBlockDocument;
class CDC;
class CArchive;

// Result of CBlockObj::HitTest for a point on the block body.
constexpr int BLOCK_HIT_BODY = 20;
// Size of the pin markers that every pin hit test uses.
constexpr int PIN_MARKER_SIZE = 5;

// Series byte from which the newer controller generation starts.
constexpr BYTE SERIES_NEWER = 0x51;  // 'Q'

// Diagram kind and hardware series of a document (NULL: a function block
// diagram of the newer series).
BOOL IsLadderDocument(const CBlockDocument* pDoc);
BYTE GetDocumentSeries(const CBlockDocument* pDoc);

class CBlockObj : public CObject {
  DECLARE_SERIAL(CBlockObj)

 public:
  // Archive constructor: every stored field then comes from the record.
  CBlockObj();
  // Typed constructor: defaults of a new block of type nType with nInputs inputs.
  CBlockObj(int nType, int nInputs);
  ~CBlockObj() override;

  CBlockObj(const CBlockObj&) = delete;
  CBlockObj& operator=(const CBlockObj&) = delete;

  // Virtual operations, in the order of the block table.
  void Serialize(CArchive& ar) override;
  virtual BOOL Simulate(CSimContext* pView);
  virtual BOOL IsTimeElapsed(CSimContext* pView, double dMs);
  virtual BOOL IsIntervalElapsed(CSimContext* pView, int nMs);
  virtual void ReadInputs(CSimContext* pView);
  virtual void SetInput(int nPin, int nValue);
  virtual int EvaluateLogic(int* pAcc, int nOp);
  virtual void FindFeedbackLoop(CSimContext* pView, CBlockObj* pFrom, int nPin, int* pDepth);
  virtual void CopyTo(CBlockObj* pDest, BOOL bWithGeometry);
  // One step and its drawing. In a pass without a window pDC is NULL: the
  // step runs and keeps its texts, nothing is drawn.
  virtual void SimulateAndDraw(CSimContext* pView, CDC* pDC);
  virtual void DrawValue(CDC* pDC, CSimContext* pView);
  virtual void FormatTime(CSimContext* pView, CString& strText);
  virtual void UpdateContacts();
  virtual void GetRefValue(CBlockObj* pSrc, double* pValue);

  // Evaluation helpers shared by the block families (Evaluation.cpp).
  // The value a source block delivers to an analog or word input: 0 when the
  // pin's source names no block.
  // Within a pass of a view, pView: its table finds a source behind a connector pair.
  void GetInputValue(short* pValue, int nPin, CSimContext* pView = nullptr);
  // ms split into high and low units of a time base (an invalid base counts
  // as seconds : hundredths); bRoundUp adds one low unit for any ms >= 1.
  static void SplitTime(double dMs, int nBase, int* pHigh, int* pLow, BOOL bRoundUp);
  // The mathematical instruction's formula with its brackets, as tokens
  // appended to strText; other blocks leave both untouched.
  void FormatFormulaText(CString& strText, CStringArray& tokens);
  static int BinToBcd(int nValue);
  static int BcdToBin(int nValue);
  static int Gcd(int a, int b);
  static int Lcm(int a, int b);
  // The analog amplifier's loop source: from the block wired to pin 0, along
  // first inputs (a receiving connector stands for its sending partner's
  // source), the first analog-family block met; NULL when the chain ends or
  // runs in a circle without one.
  CBlockObj* FindLoopSource(CSimContext* pView);

  // ---- drawing ----------------------------------------------------------------
  // The block in colour, through the painter the drawing library installs
  // (blocks/BlockPainter.h); nothing without one, or without pDC. The block's
  // class chooses the drawing: the ladder contacts, the connectors and the
  // power rail have their own, every other block DrawStandard's.
  void Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color);
  // The members below are defined by the drawing library (drawing/); only
  // the drawing side and the view call them.
  void DrawStandard(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color);
  void DrawSelected(CSimContext* pView, CDC* pDC);
  void DrawOutputState(CSimContext* pView, CDC* pDC);
  void DrawBody(CDC* pDC, COLORREF color, BOOL bFrame);
  // The symbol inside the body, by the block's family.
  void DrawSymbol(CDC* pDC);
  // The comment lines above the block, *pLineHeight apart.
  void DrawName(CDC* pDC, int* pLineHeight);
  // The parameter text beside parameter pin nPin.
  void DrawParamText(CDC* pDC, int nPin, int nSpacing, int nCharWidth, int nCharHeight);
  // Whether the mouse cursor lies in the marker rectangle of pin nPin, with
  // pDC's mapping from diagram units to the view's client area.
  BOOL IsMouseOverPin(CSimContext* pView, int nPin, CDC* pDC);
  // Four 8 x 8 handles on the corners: top-left, bottom-left, bottom-right, top-right.
  void GetHandleRects(CRect rects[4]) const;
  void DrawSelectionHandles(CDC* pDC);
  // The number label above the block ("B3 PUMP", "L1", "I101"); for ladder
  // elements the operand label ("I001", "Q101", "High").
  CString GetNumberLabel() const;
  CString GetLadderLabel() const;
  // The text of the comment lines (empty when m_bShowComment is 0 or there is none).
  CString GetNameText() const;
  // The y coordinate of pin nPin (an input 0-9 or an output 10-19).
  int GetPinY(int nPin) const;
  // Family painters of the symbol.
  void DrawLogicSymbol(CDC* pDC);
  void DrawIoSymbol(CDC* pDC);
  void DrawLadderSymbol(CDC* pDC);
  void DrawTimerSymbol(CDC* pDC);
  void DrawSpecialSymbol(CDC* pDC);
  void DrawWordSymbol(CDC* pDC);
  void DrawMathSymbol(CDC* pDC);
  void DrawDataLogSymbol(CDC* pDC);

  // Re-derives the kinds of the existing pins from the pin-kind table and the
  // diagram kind of pDoc (NULL: function block diagram).
  void ReloadPinKinds(CBlockDocument* pDoc);

  // After loading: references 1..nCount (m_nRefId) become block pointers
  // through pDoc's lookup by number; a number below 9000 or one that names no
  // block gives NULL and clears that parameter's reference flag.
  void ResolveReferences(CBlockDocument* pDoc, int nCount = 4);

  // Geometry: the block rectangle; the marker rectangle of a pin (FALSE and an
  // empty rectangle for a pin the block does not have); what lies under a
  // point (BLOCK_HIT_BODY, a pin number 0-19, or -1).
  BOOL GetRect(CRect* pRect) const;
  BOOL GetPinRect(CRect* pRect, int nPin, int nSize) const;
  // Whether GetPinRect finds a marker for pin nPin: one of the block's inputs or outputs.
  bool HasPinMarker(int nPin) const {
    return (nPin >= 0 && nPin < m_nInputs && nPin < BLOCK_FIRST_OUTPUT) ||
           (nPin >= BLOCK_FIRST_OUTPUT && nPin < BLOCK_FIRST_OUTPUT + m_nOutputs && nPin < BLOCK_PIN_COUNT);
  }
  int HitTest(CPoint pt) const;

  // The document this block belongs to (set by the document when it adds the
  // block), else the active one.
  CBlockDocument* GetDocument() const;

  // Operand memory (not stored, not copied).
  int m_nCacheHigh = 0;
  int m_nCacheLow = 0;
  int m_nCacheBase = 0;
  double m_dCacheMs = 0.0;
  // Set until the memory is first filled, so that a block's first step
  // after it was created or loaded counts as a change.
  int m_bCacheEmpty = TRUE;

  // Identity and geometry.
  int m_nType = 0;
  POINT m_ptPos = {0, 0};
  POINT m_ptReserved = {0, 0};
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nId = 0;
  // The pin counts, beside what every pass over the blocks reads with them.
  int m_nInputs = 0;
  int m_nOutputs = 0;

  // Pins: 0..9 inputs, 10..19 outputs.
  int m_nSrcId[BLOCK_PIN_COUNT] = {};
  int m_nPinKind[BLOCK_PIN_COUNT] = {};
  int m_nPinValue[BLOCK_PIN_COUNT] = {};
  double m_dSavedPinValue[BLOCK_PIN_COUNT] = {};
  int m_bPinChanged[BLOCK_PIN_COUNT] = {};

  // Texts, link and class parameters.
  CString m_strText;
  int m_nLinkId = 0;
  CString m_strName;
  int m_nOptA = 0;
  int m_nOptB = 0;
  int m_nOptC = 0;
  int m_nOptD = 0;
  int m_nOptE = 0;
  int m_nOptF = 0;
  int m_nOptG = 0;
  int m_nStartValue = 0;
  int m_nTime1Low = 0;
  int m_nTime1High = 0;
  int m_nTime1Base = 0;
  int m_nRef1Base = 0;
  int m_nRef2Base = 0;
  int m_nOptH = 0;
  int m_nOptI = 0;
  int m_nOptJ = 0;
  int m_nOptK = 0;
  int m_nRefId[4] = {-1, -1, -1, -1};
  CBlockObj* m_pRefBlock[4] = {nullptr, nullptr, nullptr, nullptr};
  int m_nSlotCount = 0;
  int m_nTime2Low = 0;
  int m_nTime2High = 0;
  int m_nTime2Base = 0;
  int m_nPulseCount = 0;
  int m_nOptL = 0;
  int m_nTime3Low = 0;
  int m_nTime3High = 0;
  int m_nTime4Low = 0;
  int m_nTime4High = 0;
  int m_nOptM = 0;
  int m_nOptN = 0;
  int m_nOptO = 0;
  int m_nOptP = 0;
  int m_nOptQ = 0;
  WORD m_wMemSize = 0;
  int m_bPinInvert[BLOCK_PIN_COUNT] = {};
  int m_nFirstLinkedInput = -1;
  CString m_strComment;
  int m_bShowComment = 0;
  int m_nOptR = 0;
  int m_nSimValue = 0;
  int m_nMinValue = 0;
  int m_nMaxValue = 0;
  int m_nAnalogValue = 0;
  int m_bSelected = 0;
  int m_bMarked = 0;
  int m_nContactState = 0;
  int m_nReserved1 = 0;
  int m_nReserved2 = 0;

  // Run-time state and the remaining fields.
  SYSTEMTIME m_stStart = {};
  SYSTEMTIME m_stStart2 = {};
  double m_dValue = 0.0;
  double m_dElapsedOffset = 0.0;
  double m_dRemaining = 0.0;
  int m_bLoopFound = 0;
  CBlockObj* m_pWorkBlock = nullptr;
  int m_bVisited = 0;
  SYSTEMTIME m_stPause = {};
  int m_bRestampStart = 0;
  int m_bRestampStart2 = 0;
  int m_nSchema = 0;
  CString m_strParam;
  double m_dAmp = 0.0;
  BYTE m_byCaps = BLOCK_CAPS_DEFAULT;
  int m_nValueTextState = 0;
  CString m_strValueText;

  // The block's output value (pin 10).
  int& m_nOutput = m_nPinValue[BLOCK_FIRST_OUTPUT];

  // Owning document; set by the document when it adds the block.
  CBlockDocument* m_pDoc = nullptr;

  // A number no other block of this run of the program has had: it tells a
  // block from one made later in its place, also under its number. An undo
  // or redo that brings a block back gives it its number again (the undo
  // history sets it); nothing else changes it. Not stored, not copied.
  unsigned long long m_nSerial = NextSerial();

 private:
  static unsigned long long NextSerial();
};

// Asked for every wire end at every door: made inline.
inline BOOL CBlockObj::GetPinRect(CRect* pRect, int nPin, int nSize) const {
  if (!pRect) return FALSE;
  if (!HasPinMarker(nPin)) {
    pRect->SetRectEmpty();
    return FALSE;
  }
  const bool bInput = nPin < BLOCK_FIRST_OUTPUT;
  const int nReach = nSize >= 2 ? 3 * nSize / 2 : 0;
  const int nHalf = nSize >= 2 ? nSize / 2 : 0;
  const int nPad = nSize >= 2 ? 2 : 1;
  int nLeft, nRight, nCentreY;
  if (bInput) {
    const int nSpacing = m_nHeight / (m_nInputs + 1);
    nLeft = m_ptPos.x - nReach - 2;
    nRight = m_ptPos.x + 2;
    nCentreY = m_ptPos.y + (nPin + 1) * nSpacing;
  } else {
    const int nSpacing = m_nHeight / (m_nOutputs + 1);
    nLeft = m_ptPos.x + m_nWidth - 2;
    nRight = m_ptPos.x + m_nWidth + nReach;
    nCentreY = m_ptPos.y + (nPin - BLOCK_FIRST_OUTPUT + 1) * nSpacing;
  }
  pRect->SetRect(nLeft, nCentreY - nHalf - nPad, nRight, nCentreY + nHalf + nPad);
  return TRUE;
}
