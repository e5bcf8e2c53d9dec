// Shared pieces of block evaluation: the time bases of the timer parameters
// and small helpers that every block family's step uses. The operations that
// belong to a block (ReadInputs, SetInput, EvaluateLogic, GetInputValue,
// IsTimeElapsed, IsIntervalElapsed, FindFeedbackLoop, GetRefValue, SplitTime,
// FormatTime, ...) are members of CBlockObj and live in Evaluation.cpp.
#pragma once

#include <vector>

#include "blocks/BlockObj.h"

// Time bases of the timer parameters (m_nTime1Base, m_nTime2Base, ...).
enum TimeBaseIndex {
  TIME_BASE_H = 0,  // hours : minutes
  TIME_BASE_M = 1,  // minutes : seconds
  TIME_BASE_S = 2,  // seconds : hundredths
};
constexpr int TIME_BASE_COUNT = 3;

struct TimeBase {
  int nMsPerLow;     // milliseconds per low unit
  int nLowPerHigh;   // low units per high unit
  int nScale;        // scale used by the message-text widgets
  char16_t chLetter; // 'h', 'm' or 's'
};

extern const TimeBase TimeBaseTable[TIME_BASE_COUNT];

// The base a stored index names. An index read from a file may be anything:
// an index outside 0..2 counts as seconds : hundredths (base 2).
inline int ValidTimeBase(int nBase) { return nBase >= 0 && nBase < TIME_BASE_COUNT ? nBase : TIME_BASE_S; }
inline const TimeBase& GetTimeBase(int nBase) { return TimeBaseTable[ValidTimeBase(nBase)]; }

// TRUE when a pause stamp is set (year, month and day all non-zero) /
// unset (year, month and day all zero).
inline BOOL IsPauseStampSet(const SYSTEMTIME& st) { return st.wYear != 0 && st.wMonth != 0 && st.wDay != 0; }
inline BOOL IsPauseStampClear(const SYSTEMTIME& st) { return st.wYear == 0 && st.wMonth == 0 && st.wDay == 0; }

// A source entry that names a block (not an open input, not a record slot code).
inline BOOL IsLinkedSource(int nSrcId) { return nSrcId < SRC_UNCONNECTED || nSrcId > 75; }

// Ladder diagrams: the blocks wired to input nPin of pBlock when several
// wires meet there (from the view's table of the pass), else NULL. Without a
// view, a walk over pDoc's wires.
const std::vector<CBlockObj*>* FindJoinedSources(CSimContext* pView, CBlockDocument* pDoc, CBlockObj* pBlock, int nPin);

// The block an input whose source entry is nSrcId reads, NULL for an open
// input or a number that names no block. In a function block diagram a
// receiving connector is looked through to the block at the far end of its
// pair (and of any pairs behind it), as the program sent to the device names
// that block: the connectors are stepped after the blocks that read them,
// and would hand on the value of the pass before. A pair without its
// partner or wire, or a ring of pairs, reads as an open input, as sent.
CBlockObj* FindInputSource(CSimContext* pView, CBlockDocument* pDoc, int nSrcId);

// Index of the first input fed by a block, -1 when there is none.
int FindFirstLinkedInput(const CBlockObj* pBlock);

// The document a step works on: the block's own, else the view's.
CBlockDocument* EvalDocument(const CBlockObj* pBlock, CSimContext* pView);

// The value strip under a block: a light-yellow box with up to two lines of
// text (12 units apart) in the 12 x 6 fixed-pitch font. Nothing without a DC.
void DrawValueStrip(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2);

// The analog value of input 0 (GetInputValue) into m_nAnalogValue; TRUE, with
// input 0's changed flag set, when it changed.
inline BOOL TakeAnalogInput(CBlockObj* b, CSimContext* pView) {
  short nValue = 0;
  b->GetInputValue(&nValue, 0, pView);
  if (nValue == b->m_nAnalogValue) return FALSE;
  b->m_nAnalogValue = nValue;
  b->m_bPinChanged[0] = 1;
  return TRUE;
}

// In a ladder diagram, the contacts linked to b follow its new output.
inline void UpdateContactsInLadder(CBlockObj* b) {
  if (IsLadderDocument(b->GetDocument())) b->UpdateContacts();
}
