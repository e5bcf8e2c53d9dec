// What the word, bit, arithmetic, segment and CRC blocks share in a
// simulation step: 16-bit results, saturation and truncation, reading word
// inputs and referenced parameters, the operand memory, and the value box
// drawn under a block together with the live value text of its sheet.
#pragma once

#include "blocks/BlockObj.h"

namespace valueblock {

// ---- results ---------------------------------------------------------------
// The low 16 bits of v, sign-extended.
int ToWord16(long long v);
// d toward zero as a whole number; NaN gives 0, values beyond +-2^62 are held there.
long long TruncToInt64(double d);
// d held within -32767..32767 (NaN gives 0).
double SaturateWord(double d);
// SaturateWord, then truncated toward zero.
int TruncSaturated(double d);

// ---- operands --------------------------------------------------------------
// The signed 16-bit value that an input pin receives from its source (0 when
// the pin has none).
int ReadWordInput(CBlockObj* pBlock, int nPin, CSimContext* pView);
// The value of referenced parameter nRef (0..3) into *pValue, preset to 0.0.
// FALSE, and *pValue untouched, when that parameter is not referenced.
BOOL ReadRefValue(CBlockObj* pBlock, int nRef, double* pValue);
// A referenced value as an integer parameter: above nHigh gives nHigh, below
// nLow gives nLow, anything else is truncated toward zero.
int ClampRefValue(double d, int nLow, int nHigh);
// n held within nLow..nHigh (constant parameters that a file may carry out of range).
int ClampParam(int n, int nLow, int nHigh);

// ---- operand memory --------------------------------------------------------
// Compares the step's operands with the block's memory (m_nCacheLow,
// m_nCacheHigh, m_nCacheBase, m_dCacheMs; operands a block does not use are
// passed as 0). Equal: m_nValueTextState = 0. Different, or a memory that
// has never been filled: the operands are stored and m_nValueTextState = 1.
// Returns m_nValueTextState.
int CompareOperands(CBlockObj* pBlock, int nLow, int nHigh = 0, int nBase = 0, double dMs = 0.0);

// ---- output ----------------------------------------------------------------
// The output becomes nValue: m_nOutput is written only when it differs, and
// then the ladder contacts linked to the block follow in a ladder document.
void SetOutput(CBlockObj* pBlock, int nValue);

// ---- value display -----------------------------------------------------------
// The value box under a block that shows its value: the rectangle (pale
// yellow, from y + h + 2 to y + h + 14) and the text. FALSE for a block
// without a value box.
BOOL GetValueBox(const CBlockObj* pBlock, CRect* pRect, CString& strText);
// The live value text that the block's open parameter sheet shows: the word
// and arithmetic blocks' value, the hours counter's MI/MN/OT, the threshold
// trigger's count and gate time, the analog watchdog, differential trigger,
// ramp, PI, PWM, filter, max/min and average value blocks' values. FALSE when
// the type shows none there.
BOOL FormatCurrentValueText(const CBlockObj* pBlock, CString& strText);
// Paints the value box of the block.
void DrawValueBox(const CBlockObj* pBlock, CDC* pDC);
// The value-block drawing step: Simulate, the block in black, its value box,
// then the live value on its open sheet.
void SimulateAndDrawValue(CBlockObj* pBlock, CSimContext* pView, CDC* pDC);
// The same with the block in its on/off colours (red when the output is 1).
void SimulateAndDrawValueOnOff(CBlockObj* pBlock, CSimContext* pView, CDC* pDC);

}  // namespace valueblock

// The value-block SimulateAndDraw and DrawValue of a class that shows its value.
#define FENRA_VALUE_BLOCK_DISPLAY(class_name)                               \
  void class_name::SimulateAndDraw(CSimContext* pView, CDC* pDC) {           \
    valueblock::SimulateAndDrawValue(this, pView, pDC);                     \
  }                                                                         \
  void class_name::DrawValue(CDC* pDC, CSimContext* pView) { valueblock::DrawValueBox(this, pDC); }
