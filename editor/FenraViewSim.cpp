// The simulation side of the diagram view: entering and leaving simulation
// mode, the evaluation order, the drawing pass that evaluates the blocks and
// the ranges of the simulated analog inputs.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockLogic.h"
#include "blocks/BlockMotion.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "blocks/Evaluation.h"
#include "comm/time/TimeUtils.h"
#include "document/BlockKinds.h"
#include "editor/FenraView.h"
#include "simulation/SimHost.h"

// Runs a diagram as a simulation inside its view and works out the ranges of its analog inputs.
// Entering puts the block list into evaluation order, resets the blocks and attaches the clock;
// after that each evaluating drawing pass stamps the blocks and computes them in list order while
// it paints them. Leaving undoes this in reverse, and the pointer below keeps a second view from
// starting a run meanwhile. The range part walks the wires forward from an input to the blocks
// that measure it, or back from a changed block to its inputs, and hands its finds over in
// m_rangeBlocks, which each new query empties first.
CFenraView* g_pSimulatingView = nullptr;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

inline CBlockObj* AsBlock(CObject* p) { return static_cast<CBlockObj*>(p); }
inline BOOL IsA(const CObject* p, const CRuntimeClass* cls) { return p && p->IsKindOf(cls); }

BOOL InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

// Inclusive ranges of m_nLinkId. The first decides which contacts start with contact state 1, the
// second marks the contacts that are analog inputs themselves, and the third exempts a
// CBlockInvOut from its starting output of 1.
constexpr int LINK_HIGH_FIRST = 2900, LINK_HIGH_LAST = 3899;
constexpr int LINK_AI_FIRST = 4000, LINK_AI_LAST = 4127;
constexpr int LINK_X_FIRST = 4800, LINK_X_LAST = 4927;

// Evaluation groups, in evaluation order; blocks of no group come last.
int EvaluationGroup(const CBlockObj* b) {
  // The first test that matches decides. IsKindOf also accepts derived classes, so a CBlockBreak,
  // which is a CBlockMake, lands in this group too.
  if (IsA(b, RUNTIME_CLASS(CBlockIn)) || IsA(b, RUNTIME_CLASS(CBlockShift)) || IsA(b, RUNTIME_CLASS(CBlockLow)) ||
      IsA(b, RUNTIME_CLASS(CBlockAnalogIn)) || IsA(b, RUNTIME_CLASS(CBlockFKey)) ||
      IsA(b, RUNTIME_CLASS(CBlockMake)) || IsA(b, RUNTIME_CLASS(CBlockAContact)))
    return 1;
  if (IsA(b, RUNTIME_CLASS(CBlockMale))) return 8;
  if (IsA(b, RUNTIME_CLASS(CBlockFemale))) return 9;
  if (CFenraDoc::GetBlockCategory(b->m_nType) == 2) return 2;
  if (IsA(b, RUNTIME_CLASS(CBlockOut)) || IsA(b, RUNTIME_CLASS(CBlockRelayCoil))) return 3;
  if (IsA(b, RUNTIME_CLASS(CBlockFlag))) return 4;
  // The tests do not run in the order of the numbers they return; only the number returned sets
  // the place in the evaluation.
  if (IsA(b, RUNTIME_CLASS(CBlockOpenX))) return 7;
  if (IsA(b, RUNTIME_CLASS(CBlockAnalogOut)) || IsA(b, RUNTIME_CLASS(CBlockAOutLAD))) return 5;
  if (IsA(b, RUNTIME_CLASS(CBlockAnalogFlag))) return 6;
  if (IsA(b, RUNTIME_CLASS(CBlockDataLog))) return 10;
  return 11;
}

// Moves both start stamps by nMs, in steps that an int holds: a clock set
// weeks or years away moves them by the whole jump.
void ShiftStamps(CBlockObj* b, long long nMs) {
  constexpr long long kMaxStep = 1000LL * 1000 * 1000;
  // A jump of 2,500,000,000 ms is applied as two steps of 1,000,000,000 and one of 500,000,000; a
  // negative jump is cut up the same way with its sign kept. Zero leaves the stamps as they are.
  while (nMs != 0) {
    const int ms = static_cast<int>(std::clamp(nMs, -kMaxStep, kMaxStep));
    AddMsToSystemTime(&b->m_stStart, ms, &b->m_stStart);
    AddMsToSystemTime(&b->m_stStart2, ms, &b->m_stStart2);
    nMs -= ms;
  }
}

// Input pins that carry run-time values: up to m_nInputs, stopping at the
// first whose source is the parameter slot (or slot code 72 when bStopAt72).
int RuntimeInputCount(const CBlockObj* b, BOOL bStopAt72) {
  // The clamp keeps the loop inside the pin arrays whatever m_nInputs holds. With four inputs and
  // the parameter slot at pin 2 the result is 2, so callers clear pins 0 and 1 and leave the rest
  // alone.
  const int n = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
  for (int i = 0; i < n; ++i)
    if (b->m_nSrcId[i] == SLOT_PARAM || (bStopAt72 && b->m_nSrcId[i] == 72)) return i;
  return n;
}

BOOL IsInputLinked(const CBlockObj* b, int nPin) {
  // The bounds come first so that m_nSrcId is not read outside its array. A source number of 0
  // counts as not linked, even if IsLinkedSource accepts it.
  return nPin >= 0 && nPin < b->m_nInputs && nPin < BLOCK_MAX_INPUTS && IsLinkedSource(b->m_nSrcId[nPin]) &&
         b->m_nSrcId[nPin] != 0;
}

}  // namespace

// ---- host, clock and control state -----------------------------------------------

CSimClock* CFenraView::GetSimClock() {
  CSimClock* p = m_pSimHost ? m_pSimHost->GetSimClock() : nullptr;
  // The host's clock goes before the view's own, which steps in when there is no host or the host
  // has none. The result is therefore never null, and callers use it without a test.
  return p ? p : &m_ownSimClock;
}

CSimControlState* CFenraView::GetSimControl() {
  CSimControlState* p = m_pSimHost ? m_pSimHost->GetSimControlState() : nullptr;
  // Falls back like GetSimClock, so callers may use the result without a null test.
  return p ? p : &m_ownSimControl;
}

void CFenraView::SetClockView(CFenraView* pView) {
  // The function installed below captures nothing and reads this pointer at the time of the call.
  // It must be set first, and the view must outlive its turn as clock view; passing null puts an
  // empty function in place.
  s_pClockView = pView;
  if (pView) SetActiveSimClock([](SYSTEMTIME* st) { s_pClockView->GetSimTime(st); });
  else SetActiveSimClock({});
}

BOOL CFenraView::HasSimControlPanel() { return m_pSimHost && m_pSimHost->GetSimControlState(); }

long long CFenraView::GetSimNowMs() {
  // The conversion is kept together with the time it was made from. Blocks that ask within one
  // pass share the same m_stSimNow, so it is converted once and again only when that time differs.
  if (!m_bSimNowMsValid || m_stSimNowOfMs != m_stSimNow) {
    m_nSimNowMs = SystemTimeToMs(&m_stSimNow);
    m_stSimNowOfMs = m_stSimNow;
    m_bSimNowMsValid = TRUE;
  }
  return m_nSimNowMs;
}

BOOL CFenraView::IsRunningOrStepping() {
  const CSimControlState* pControl = GetSimControl();
  // An active step counts whatever the run state is, while the running state counts only when no
  // step mode is set.
  return (pControl->m_nRunState == RUN_RUNNING && pControl->m_nStepMode == STEP_NONE) ||
         pControl->m_nStepMode == STEP_ACTIVE;
}

void CFenraView::InvalidateView() {
  m_bPendingAll = TRUE;
  // Single areas noted so far are covered by the whole repaint, so they are dropped.
  m_pendingAreas.clear();
  // The whole paint draws the markers under the pointer afresh.
  m_rcPointerMarkers.SetRectEmpty();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CFenraView::RunPassNow() {
  // Tells DrawDiagram that this pass comes from the clock and may evaluate even during a step by
  // cycles. UpdateWindow paints before it returns, so the flag is still set when the paint arrives
  // and can be cleared right after.
  m_bOwnPass = TRUE;
  if (GetSafeHwnd() && IsWindowVisible()) {
    InvalidatePass();
    UpdateWindow();
  } else {
    // A view without a window, or with a hidden one, gets no paint, so the blocks are evaluated
    // without one and the simulation goes on.
    RunSimulationPass();
  }
  m_bOwnPass = FALSE;
}

void CFenraView::UpdateInputControl(CBlockObj* pBlock) {
  if (m_pSimHost && pBlock) m_pSimHost->UpdateInputControl(pBlock);
}

void CFenraView::UpdateOutputControl(CBlockObj* pBlock) {
  if (m_pSimHost && pBlock) m_pSimHost->UpdateOutputControl(pBlock);
}

void CFenraView::RebuildPanelControls(CBlockObj* pBlock) {
  // Unlike the two methods above, this passes a null pBlock on to the host.
  if (m_pSimHost && IsSimulating()) m_pSimHost->RebuildPanelControls(pBlock);
}

void CFenraView::ShowCurrentValue(CBlockObj* pBlock) {
  ShowSheetValue(pBlock);
  if (m_pSimHost && pBlock) m_pSimHost->ShowCurrentValue(pBlock);
}

// ---- entering and leaving ---------------------------------------------------------

BOOL CFenraView::CanToggleSimulation() const {
  const CFenraDoc* pDoc = GetDocument();
  // A diagram that holds nothing but comments may be simulated; one with neither blocks nor
  // comments may not.
  if (!pDoc || (pDoc->m_blockList.IsEmpty() && pDoc->m_commentList.IsEmpty())) return FALSE;
  return g_pSimulatingView == nullptr || g_pSimulatingView == this;
}

void CFenraView::OnSimulation() {
  // Leaving is not subject to CanToggleSimulation, so a running simulation can be ended even if
  // the lists have become empty.
  if (m_nEditMode == EDIT_MODE_SIMULATION) LeaveSimulation();
  else if (CanToggleSimulation()) EnterSimulation();
}

void CFenraView::EnterSimulation() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  // A wire that is half drawn is given up, since its clicks and drag mean nothing once the mode
  // changes.
  if (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag) {
    m_nWireClicks = 0;
    m_bWireDrag = FALSE;
  }
  g_pSimulatingView = this;
  m_nEditMode = EDIT_MODE_SIMULATION;
  pDoc->m_bSimulating = TRUE;

  // No selection while simulating.
  ClearSelection(SELECTION_ALL);
  // DrawDiagram paints m_pCurBlock as selected in whatever mode it runs, so clearing the selection
  // flags alone would leave that block marked.
  m_pCurBlock = nullptr;
  m_pCurLine = nullptr;
  m_pCurComment = nullptr;

  // The bus is not in the block list, so the reset below, which sets the outputs of the listed
  // blocks to 0, does not take this value away again.
  if (CBlockObj* pBus = pDoc->GetPowerBus(); pBus && pDoc->IsLadder()) pBus->m_nOutput = 1;

  SYSTEMTIME now;
  // Read once, so that the timed blocks reset below start from the same moment.
  GetSimClock()->GetSimTime(&now);
  // What the run changes of the stored program is the run's alone.
  pDoc->BeginRunState();
  OrderBlocksForSimulation();
  ResetBlocksForSimulation(now);
  pDoc->NoteRunStart();

  CSimClock* pClock = GetSimClock();
  if (m_pSimHost) {
    m_pSimHost->OnSimulationEntered(this);
  } else {
    // Without a host the view drives its own clock; a host is told of the start instead. Either
    // way the clock is attached to the control state and the document only afterwards.
    pClock->Start(GetTickCount64());
  }
  pClock->Attach(GetSimControl(), pDoc);
  InvalidateView();
}

void CFenraView::LeaveSimulation() {
  CFenraDoc* pDoc = GetDocument();
  if (GetSafeHwnd()) SetFocus();
  // The mode, the document's flag and the global pointer already say that the run is over while
  // the sheets close and the host is told.
  m_nEditMode = EDIT_MODE_SELECT;
  if (pDoc) pDoc->m_bSimulating = FALSE;
  if (g_pSimulatingView == this) g_pSimulatingView = nullptr;

  CloseModelessSheets();
  CSimClock* pClock = GetSimClock();
  // Detached before the host is told or the clock stops, the reverse of the order in
  // EnterSimulation.
  pClock->Attach(nullptr, nullptr);
  CloseAnalogValueWindow();
  if (m_pSimHost) m_pSimHost->OnSimulationLeft(this);
  else pClock->Stop();
  // Puts the view's own run, power and step settings back to their defaults, so that a step or
  // stop from this run does not carry over into the next one without a panel.
  m_ownSimControl = CSimControlState();

  if (pDoc) {
    // The bus needs its own line because ResetBlocksAfterSimulation walks the block list, where it
    // does not appear.
    if (CBlockObj* pBus = pDoc->GetPowerBus(); pBus && pDoc->IsLadder()) pBus->m_nOutput = 0;
    ResetBlocksAfterSimulation();
    pDoc->EndRunState();
  }
  InvalidateView();
}

// Ends the mode without the rest of LeaveSimulation: the clock, the host, the open sheets and the
// block values are not touched and nothing is repainted. When the document is not simulating it
// does nothing, so a second call has no effect.
void CFenraView::StopSimulation() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pDoc->m_bSimulating) return;
  pDoc->m_bSimulating = FALSE;
  pDoc->EndRunState();
  m_nEditMode = EDIT_MODE_SELECT;
  if (g_pSimulatingView == this) g_pSimulatingView = nullptr;
}

// Copies the list into sortable entries, sorts them by group and then by number, and fills the
// list again. A block of group 3 with number 9 comes before one of group 4 with number 1; inside a
// group number 2 comes before 7. The passes rely on this order, since they evaluate simply by
// walking the list.
void CFenraView::OrderBlocksForSimulation() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  struct Entry {
    int nGroup;
    int nId;
    CBlockObj* pBlock;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(pDoc->m_blockList.GetCount()));
  for (CObject* p : pDoc->m_blockList) entries.push_back({EvaluationGroup(AsBlock(p)), AsBlock(p)->m_nId, AsBlock(p)});
  // Stable: equal numbers keep their order. Blocks of no group (a cursor
  // key) stay in the list, after the last group.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.nGroup != b.nGroup ? a.nGroup < b.nGroup : a.nId < b.nId;
  });
  pDoc->m_workList.RemoveAll();
  // RemoveAll drops the list's pointers and deletes no block. The entries hold those pointers
  // meanwhile, so they must be complete before this.
  pDoc->m_blockList.RemoveAll();
  for (const Entry& e : entries) pDoc->m_blockList.AddTail(e.pBlock);
}

void CFenraView::ResetBlocksForSimulation(const SYSTEMTIME& now) {
  CFenraDoc* pDoc = GetDocument();
  // These registers are global and not part of a block, so they are cleared once, ahead of the
  // loop.
  for (WORD& w : g_awShiftRegister) w = 0;
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    b->m_bRestampStart = 0;
    b->m_bRestampStart2 = 0;
    b->m_strValueText.Empty();
    // Stops at the parameter slot, because the values from that pin on are not run-time values and
    // must survive the reset.
    const int nIn = RuntimeInputCount(b, FALSE);
    for (int i = 0; i < nIn; ++i) {
      b->m_nPinValue[i] = 0;
      b->m_bPinChanged[i] = 0;
    }
    b->m_nOutput = 0;
    b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 0;
    // Looked up once for the run; ResetBlocksAfterSimulation sets it back to -1.
    b->m_nFirstLinkedInput = FindFirstLinkedInput(b);
    b->m_stPause = SYSTEMTIME{};

    if (IsA(b, RUNTIME_CLASS(CBlockIn)) || IsA(b, RUNTIME_CLASS(CBlockFKey))) {
      // Both classes have their own m_nShownValue, so the address of the right one is picked here
      // and the code below serves both.
      int* pShown = IsA(b, RUNTIME_CLASS(CBlockIn)) ? &static_cast<CBlockIn*>(b)->m_nShownValue
                                                     : &static_cast<CBlockFKey*>(b)->m_nShownValue;
      // With option 2 the input starts switched on and its output is marked as changed. With
      // option 3 it starts at the low end of its range, and its output stays at the 0 set above.
      if (b->m_nOptP == 2) {
        b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
        b->m_nOutput = 1;
      } else if (b->m_nOptP == 3) {
        b->m_nSimValue = b->m_nMinValue;
        *pShown = b->m_nMinValue;
      }
    } else if (IsA(b, RUNTIME_CLASS(CBlockHigh))) {
      b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
      b->m_nOutput = 1;
    } else if (IsA(b, RUNTIME_CLASS(CBlockAnalogIn))) {
      // Must come first: it may move m_nMinValue, which then becomes both the starting value and
      // the value shown.
      UpdateAnalogInputRange(b);
      b->m_nSimValue = b->m_nMinValue;
      static_cast<CBlockAnalogIn*>(b)->m_nShownValue = b->m_nMinValue;
      b->m_nAnalogValue = 0;
    } else if (IsA(b, RUNTIME_CLASS(CBlockAnalogOut)) || IsA(b, RUNTIME_CLASS(CBlockAnalogFlag)) ||
               IsA(b, RUNTIME_CLASS(CBlockAOutLAD))) {
      b->m_nAnalogValue = 0;
    } else if (IsA(b, RUNTIME_CLASS(CBlockAnalog))) {
      // Types not named in the switch keep the values they have.
      auto* a = static_cast<CBlockAnalog*>(b);
      switch (b->m_nType) {
        case BLOCK_TYPE_AMUX:
        case BLOCK_TYPE_AMATH:
          a->m_nAQ = 0;
          break;
        case BLOCK_TYPE_AVGVAL:
          a->m_nAQ = 0;
          a->m_nAnalogState = 0;
          // A sum or elapsed time left from an earlier run must not leak into this one.
          a->m_nAy = 0;
          a->m_dElapsedOffset = 0.0;
          break;
        case BLOCK_TYPE_ACOMP:
          // With both inputs open the two values are the bare offset, so their difference is 0: an
          // offset of 50 gives 50, 50 and 0. One linked input is enough to leave the values alone.
          if (!IsInputLinked(b, 0) && !IsInputLinked(b, 1)) {
            a->m_nAx = a->m_nAy = a->m_nOffset;
            a->m_nAQ = 0;
          }
          ShowCurrentValue(b);
          break;
        case BLOCK_TYPE_ATHTRG:
        case BLOCK_TYPE_AAMP:
        case BLOCK_TYPE_ADTRG:
        case BLOCK_TYPE_AWDOG:
          // The analog signal enters a BLOCK_TYPE_AWDOG at pin 1 and the other three types at pin
          // 0, the same pins that UpdateSourceAnalogRanges follows. An open pin makes the value
          // equal to the offset.
          if (!IsInputLinked(b, b->m_nType == BLOCK_TYPE_AWDOG ? 1 : 0)) a->m_nAQ = a->m_nAx = a->m_nOffset;
          ShowCurrentValue(b);
          break;
        default:
          break;
      }
    } else if (IsA(b, RUNTIME_CLASS(CBlockLogic)) || IsA(b, RUNTIME_CLASS(CBlockPTOE))) {
      b->m_dValue = 0;
      b->m_stStart = now;
    } else if (IsA(b, RUNTIME_CLASS(CBlockTime))) {
      auto* t = static_cast<CBlockTime*>(b);
      t->m_dValue = 0;
      t->m_stStart = now;
      t->m_dElapsedOffset = 0;
      t->m_bTiming = 0;
      t->m_nPhase = 0;
      if (IsA(b, RUNTIME_CLASS(CBlockMPLR)) || IsA(b, RUNTIME_CLASS(CBlockRPR)) || IsA(b, RUNTIME_CLASS(CBlockAPG)))
        t->m_bDone = 0;
      if (IsA(b, RUNTIME_CLASS(CBlockRPR))) {
        static_cast<CBlockRPR*>(b)->m_nPulseIndex = -1;
        static_cast<CBlockRPR*>(b)->m_nPulseTotal = 0;
      } else if (IsA(b, RUNTIME_CLASS(CBlockRG))) {
        auto* rg = static_cast<CBlockRG*>(b);
        // Only negative parts are changed: -1 becomes 0, while 5 stays 5.
        for (int* v : {&rg->m_nOnSeconds, &rg->m_nOnHundredths, &rg->m_nOffSeconds, &rg->m_nOffHundredths})
          if (*v < 0) *v = 0;
      } else if (IsA(b, RUNTIME_CLASS(CBlockMFS))) {
        auto* mfs = static_cast<CBlockMFS*>(b);
        mfs->m_byWarn = 0;
        mfs->m_nState = 0;
        mfs->m_nOutput = 0;
      } else if (IsA(b, RUNTIME_CLASS(CBlockSLS))) {
        static_cast<CBlockSLS*>(b)->m_byWarn = 0;
      }
    } else if (IsA(b, RUNTIME_CLASS(CBlockSREG))) {
      // The shared registers were cleared above.
    } else if (IsA(b, RUNTIME_CLASS(CBlockCOUNTER)) || IsA(b, RUNTIME_CLASS(CBlockENCODER))) {
      // Counting begins at the block's start value, which need not be 0.
      b->m_dValue = b->m_nStartValue;
    } else if (IsA(b, RUNTIME_CLASS(CBlockHCOUNTER))) {
      auto* h = static_cast<CBlockHCOUNTER*>(b);
      h->m_nTime1Base = 0;
      h->m_nOt = h->m_nOtMark = h->OtStartMinutes();
      h->m_nMiTarget = h->IntervalMinutes();
      // A run starts a full interval from maintenance; the first step takes
      // off what the OT start has used of it.
      h->m_nMn = h->m_nMiTarget;
      h->m_stStart = now;
    } else if (IsA(b, RUNTIME_CLASS(CBlockTHTRG))) {
      auto* th = static_cast<CBlockTHTRG*>(b);
      th->m_nFrequency = th->m_nPulses = th->m_bGateRunning = 0;
      th->m_stStart = now;
    } else if (IsA(b, RUNTIME_CLASS(CBlockMake))) {
      // The high link range swaps the starting states. With link 2900 a CBlockMake starts at 1 and
      // a CBlockBreak is left as it is; with link 2899 it is the other way round. The state that
      // is left relies on the 0 that ResetBlocksAfterSimulation writes in a ladder diagram.
      const BOOL bHigh = InRange(b->m_nLinkId, LINK_HIGH_FIRST, LINK_HIGH_LAST);
      if (IsA(b, RUNTIME_CLASS(CBlockBreak))) {
        if (!bHigh) b->m_nContactState = 1;
      } else if (bHigh) {
        b->m_nContactState = 1;
      }
      LadInputSimulation rec;
      if (pDoc->m_ladInputSim.Lookup(b->m_nLinkId, rec) && rec.nKind == 3) {
        // The lookup filled a copy, so the record has to be stored again for the new value to take
        // hold.
        rec.nValue = rec.nMin;
        pDoc->m_ladInputSim.SetAt(b->m_nLinkId, rec);
      }
    } else if (IsA(b, RUNTIME_CLASS(CBlockInvOut))) {
      if (!InRange(b->m_nLinkId, LINK_X_FIRST, LINK_X_LAST)) {
        b->m_nValueTextState = -2;
        b->m_nContactState = 1;
        b->m_nOutput = 1;
      }
    } else if (IsA(b, RUNTIME_CLASS(CBlockAContact))) {
      // An input with nothing wired to it counts as on. This has to follow the general clearing of
      // the pins above, which would set it back to 0.
      if (b->m_nSrcId[0] == SRC_UNCONNECTED) b->m_nPinValue[0] = 1;
      LadInputSimulation rec;
      if (pDoc->m_ladInputSim.Lookup(b->m_nLinkId, rec)) {
        rec.nValue = rec.nMin;
        pDoc->m_ladInputSim.SetAt(b->m_nLinkId, rec);
      }
      b->m_nAnalogValue = 0;
    } else {
      b->m_dValue = 0;
    }
  }
}

void CFenraView::ResetBlocksAfterSimulation() {
  CFenraDoc* pDoc = GetDocument();
  const BOOL bLadder = pDoc->IsLadder();
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    b->m_nFirstLinkedInput = -1;
    b->m_bRestampStart = 0;
    b->m_bRestampStart2 = 0;
    b->m_strValueText.Empty();
    // A contact counts as an analog input only if its link lies in the range 4000 to 4127; other
    // contacts keep their simulated value.
    if (IsA(b, RUNTIME_CLASS(CBlockAnalogIn)) ||
        (IsA(b, RUNTIME_CLASS(CBlockAContact)) && InRange(b->m_nLinkId, LINK_AI_FIRST, LINK_AI_LAST))) {
      b->m_nAnalogValue = 0;
      b->m_nSimValue = b->m_nMinValue;
    }
    if (IsA(b, RUNTIME_CLASS(CBlockMSGTEXT))) b->m_nOptA = 0;
    // Here slot code 72 ends the run-time pins as well, so the values from that pin on outlast the
    // run, although entering one clears them.
    const int nIn = RuntimeInputCount(b, TRUE);
    for (int i = 0; i < nIn; ++i) {
      b->m_bPinChanged[i] = 0;
      b->m_nPinValue[i] = 0;
    }
    b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 0;
    b->m_nOutput = 0;
    // Entering a run sets only the contacts that start at 1 and expects the others to be at 0 from
    // here.
    if (bLadder) b->m_nContactState = 0;
  }
}

// ---- the drawing pass -----------------------------------------------------------

COLORREF CFenraView::GetSimWireColor(const CConnectLineObj* pLine) const {
  // Only the exact value 1 at the output end shows red. An output that holds 0 or 500, or a wire
  // without a usable output end, shows blue.
  const WireEnds e = GetWireEnds(*pLine);
  if (!e.pOut || e.nOutPin < 0 || e.nOutPin >= BLOCK_PIN_COUNT) return kBlue;
  return e.pOut->m_nPinValue[e.nOutPin] == 1 ? kRed : kBlue;
}

// Finds the wire at a connector, or null if it has none. Inside a pass, for a connector of this
// view's document, the answer comes from a table sorted by address that the first such call
// builds; in other cases the document that owns the connector searches its own wires.
CConnectLineObj* CFenraView::FindConnectorLine(CBlockObj* pConnector) {
  if (!pConnector) return nullptr;
  // Within a pass, the pass's table once made.
  const auto fromTable = [&]() -> CConnectLineObj* {
    // A binary search, valid because the table is sorted with the same std::less, which orders
    // unrelated pointers reliably where a plain < need not.
    const auto it = std::lower_bound(m_passConnectorLines.begin(), m_passConnectorLines.end(), pConnector,
                                     [](const auto& e, const CBlockObj* b) { return std::less<>()(e.first, b); });
    return it != m_passConnectorLines.end() && it->first == pConnector ? it->second : nullptr;
  };
  if (m_bInPass && m_bConnectorLinesReady && pConnector->GetDocument() == m_pConnectorLinesDoc) return fromTable();
  CFenraDoc* pDoc = GetDocument();
  // A connector of another document (or outside a pass): that document's search.
  if (!pDoc || pConnector->GetDocument() != pDoc || !m_bInPass) {
    CBlockDocument* pOwn = pConnector->GetDocument() ? pConnector->GetDocument() : pDoc;
    return pOwn ? pOwn->FindConnectorLine(pConnector) : nullptr;
  }
  if (!m_bConnectorLinesReady) {
    // Wires do not change during a pass: one walk over them serves every
    // connector of the pass.
    m_passConnectorLines.clear();
    for (CObject* p : pDoc->m_lineList) {
      auto* pLine = static_cast<CConnectLineObj*>(p);
      // At either end, whichever the wire was drawn from; the first wire wins.
      for (CBlockObj* pEnd : {pLine->m_pSrcBlock, pLine->m_pDstBlock})
        if (pEnd && IsConnectorBlock(pEnd)) m_passConnectorLines.emplace_back(pEnd, pLine);
    }
    // By address, each connector's wires in the order of the list: its first one kept.
    const auto byConnector = [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); };
    // Wires W1 at A, W2 at B and W3 at A become A-W1, A-W3, B-W2 if A has the lower address, and
    // the erase then drops A-W3. An unstable sort could let W3 win instead.
    std::stable_sort(m_passConnectorLines.begin(), m_passConnectorLines.end(), byConnector);
    m_passConnectorLines.erase(
        std::unique(m_passConnectorLines.begin(), m_passConnectorLines.end(),
                    [](const auto& a, const auto& b) { return a.first == b.first; }),
        m_passConnectorLines.end());
    m_pConnectorLinesDoc = pDoc;
    m_bConnectorLinesReady = TRUE;
  }
  return fromTable();
}

// Returns the blocks whose wires meet at this input, or null if there is no such join. Outside a
// pass the list lies in m_joinScratch, which the next call of that kind overwrites, so the caller
// must be done with it by then. Inside a pass it belongs to m_passJoins, built at the first
// request.
const std::vector<CBlockObj*>* CFenraView::FindJoinedSources(CBlockObj* pBlock, int nPin) {
  if (!pBlock) return nullptr;
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || pBlock->GetDocument() != pDoc || !m_bInPass) {
    CBlockDocument* pOwn = pBlock->GetDocument() ? pBlock->GetDocument() : pDoc;
    if (!pOwn || !CLadderJoins::Collect(pOwn->GetLineList(), pBlock, nPin, &m_joinScratch)) return nullptr;
    return &m_joinScratch;
  }
  if (!m_bJoinsReady) {
    // Wires do not change during a pass: one walk over them finds every
    // input of the pass where several meet.
    m_passJoins.Build(pDoc->m_lineList);
    m_bJoinsReady = TRUE;
  }
  return m_passJoins.Find(pBlock, nPin);
}

// Keeps the start stamps such that the time since them counts running time only. A stopped
// controller drags them along with the clock, so nothing has elapsed when it starts. A suspended
// one notes the moment of the pause, and the first running pass afterwards moves the stamps of
// category 2 blocks on by its length.
void CFenraView::ApplyPassStamps(CBlockObj* b, int nRunState, BOOL bClockChanged, long long nJumpMs) {
  if (nRunState == RUN_STOPPED) {
    b->m_stStart = m_stSimNow;
    b->m_stStart2 = m_stSimNow;
    b->m_stPause = SYSTEMTIME{};
  } else if (nRunState == RUN_SUSPENDED) {
    // Only the first suspended pass writes the stamp; later ones must not, or the pause would be
    // measured too short.
    if (IsPauseStampClear(b->m_stPause)) b->m_stPause = m_stSimNow;
  } else if (CFenraDoc::GetBlockCategory(b->m_nType) == 2) {
    if (IsPauseStampSet(b->m_stPause)) {
      // Suspended at 10:00:00 and resumed at 10:00:30, the stamps move on by 30 seconds. The
      // difference already contains a clock change made during the pause, which is why the jump is
      // handled in the other branch and not added here too.
      ShiftStamps(b, GetSimNowMs() - SystemTimeToMs(&b->m_stPause));
      b->m_stPause = SYSTEMTIME{};
    } else if (bClockChanged) {
      ShiftStamps(b, nJumpMs);
    }
  }
}

// Paints the diagram and, in a simulation, evaluates it on the way. A replay repeats the noted
// picture and computes nothing. An evaluating pass fixes the time, runs the blocks in list order,
// and then draws the wires, which take their colours from the pins just computed. With a null pDC
// the blocks are evaluated and nothing is painted.
void CFenraView::DrawDiagram(CDC* pDC, BOOL bScreen) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  const BOOL bSim = IsSimulating();
  if (m_bReplayPass) {
    // The last pass again as it was drawn, where the paint reaches.
    if (!pDC) return;
    pDC->SetBkMode(TRANSPARENT);
    ReplayPassBlocks(pDC);
    if (m_pCurBlock) m_pCurBlock->DrawSelected(this, pDC);
    if (!m_bReplayUnderWires) DrawPassLines(pDC, bSim, m_nPassRunState, m_crPassStopped);
    return;
  }
  // Any other pass leaves the window's picture behind; the paint that shows
  // all of this one notes the picture again.
  m_passPicture.bValid = FALSE;
  if (!m_bRecordOnly) {
    m_passIds.bValid = FALSE;
    ForgetShownLooks();
  }
  CSimClock* pClock = GetSimClock();

  BOOL bPowerOn = TRUE;
  int nRunState = RUN_RUNNING;
  BOOL bPower = FALSE;
  BOOL bEvaluate = TRUE;
  // Without a panel the view's own control state (running) stands in for it.
  if (bSim) {
    CSimControlState* pControl = GetSimControl();
    SYSTEMTIME now;
    pClock->GetSimTime(&now);
    // Brought up to date before the power and run state are copied, so that the pass works with
    // one consistent set of values from start to end.
    pControl->UpdateStepCountdown(now, FALSE);
    bPowerOn = pControl->m_bPowerOn;
    nRunState = pControl->m_nRunState;
    bPower = pControl->m_bPowerPressed;
    // While a step by cycles runs, only the clock's cycles evaluate: any
    // other repaint (the window uncovered, the focus moved) draws the state.
    bEvaluate = !pControl->IsSteppingByCycles() || m_bOwnPass || !pDC;
    if (bEvaluate) ++m_nSimPassCount;
  }
  if (pDC) pDC->SetBkMode(TRANSPARENT);
  // Taken once, so the blocks of this pass see the same time however long the drawing takes.
  // GetSimNowMs depends on it, so the jump below must be worked out afterwards.
  pClock->GetSimTime(&m_stSimNow);
  m_bInPass = TRUE;
  // Wires may have been edited since the last pass, so both lookup tables count as stale and are
  // built again on first use.
  m_bConnectorLinesReady = FALSE;
  m_bJoinsReady = FALSE;

  const BOOL bClockChanged = pClock->m_bSimTimeChanged;
  long long nJumpMs = 0;
  if (bSim && bClockChanged) {
    SYSTEMTIME prev;
    pClock->GetPrevSimTime(&prev);
    // From 10:00 set to 11:00 this gives 3,600,000 ms, and a clock set back gives a negative jump.
    nJumpMs = GetSimNowMs() - SystemTimeToMs(&prev);
  }
  // A controller switched off while Power is held shows blue.
  const COLORREF crStopped = !bPowerOn && bPower ? kBlue : kBlack;

  // A screen pass notes what every block draws, so that the next pass can
  // repaint only what changes; a pass that only notes draws nothing itself.
  const BOOL bNote = bSim && bScreen && pDC && !pDC->IsPrinting();
  m_bPassNoted = bNote;
  CPassRecorder recorder(m_passLooks, m_bRecordOnly ? nullptr : GetBlockPainter());
  std::optional<CPainterScope> recording;
  if (bNote) {
    // The notes belong to blocks by their position in the list, not by number, so there must be
    // one for each list entry. Resetting the count below keeps the notes themselves for reuse.
    m_passLooks.resize(static_cast<size_t>(pDoc->m_blockList.GetCount()));
    for (CPassLook& look : m_passLooks) look.nUsed = 0;
    recording.emplace(&recorder);
    m_nPassRunState = nRunState;
    m_crPassStopped = crStopped;
  }

  size_t nIndex = 0;
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    // Counted up before the branches that leave the loop early, so that position and block stay in
    // step.
    recorder.SetCurrent(nIndex++);
    if (!bSim) {
      if (!pDC) continue;
      if (b->m_bSelected && !pDC->IsPrinting()) b->DrawSelected(this, pDC);
      else b->Draw(this, pDC, bScreen, kBlack);
      continue;
    }
    // Shows the outputs of the last evaluated pass without changing them or their stamps.
    if (!bEvaluate) {
      if (pDC) {
        b->Draw(this, pDC, bScreen, b->m_nOutput == 1 ? kRed : kBlue);
        b->DrawValue(pDC, this);
      }
      continue;
    }
    // The stamps must be right before the block is evaluated, since it measures its times from
    // them.
    ApplyPassStamps(b, nRunState, bClockChanged, nJumpMs);
    // A stopped controller evaluates nothing; the blocks are just drawn in the stopped colour.
    if (nRunState == RUN_STOPPED) {
      if (pDC) b->Draw(this, pDC, bScreen, crStopped);
    } else {
      b->SimulateAndDraw(this, pDC);
    }
  }
  recorder.SetCurrent(static_cast<size_t>(-1));
  // Ends the noting before the current block is drawn again as selected, so that this extra
  // drawing does not get into the block's notes.
  recording.reset();
  CDC* pDraw = m_bRecordOnly ? nullptr : pDC;
  if (m_pCurBlock && pDraw) m_pCurBlock->DrawSelected(this, pDraw);
  // A repaint that evaluated nothing leaves the flag set, so the jump still reaches the stamps in
  // the next pass that does.
  if (bEvaluate) pClock->m_bSimTimeChanged = FALSE;

  if (bNote) {
    // The wires as the pass colours them.
    m_passWireLooks.clear();
    for (CObject* p : pDoc->m_lineList) {
      auto* pLine = static_cast<CConnectLineObj*>(p);
      const COLORREF cr = nRunState == RUN_STOPPED ? crStopped : GetSimWireColor(pLine);
      // The selection is packed into the same value as the colour; DrawPassLines masks it off
      // before it uses the colour.
      m_passWireLooks.push_back(cr | (pLine->m_bSelected ? kWireSelected : 0u));
    }
  }
  if (pDraw) DrawPassLines(pDraw, bSim, nRunState, crStopped);

  if (bSim && bEvaluate && nRunState != RUN_STOPPED) {
    SYSTEMTIME fresh;
    // Start stamps requested during the pass get a time read after the drawing, not m_stSimNow, so
    // what the pass itself took is not counted as elapsed.
    pClock->GetSimTime(&fresh);
    for (CObject* p : pDoc->m_blockList) {
      CBlockObj* b = AsBlock(p);
      if (b->m_bRestampStart) {
        b->m_stStart = fresh;
        b->m_bRestampStart = 0;
      }
      if (b->m_bRestampStart2) {
        b->m_stStart2 = fresh;
        b->m_bRestampStart2 = 0;
      }
    }
  }
  // From here on the lookups go to the document again, because the wires may change.
  m_bInPass = FALSE;
}

void CFenraView::DrawPassLines(CDC* pDC, BOOL bSim, int nRunState, COLORREF crStopped) {
  CFenraDoc* pDoc = GetDocument();
  // A pass drawn again from its notes takes the colours it noted.
  const bool bNoted = m_bReplayPass && bSim && m_passWireLooks.size() == static_cast<size_t>(pDoc->m_lineList.GetCount());
  // Of the handles that selected wires draw on one point only the last shows.
  const std::vector<char> hidden = FindHiddenRouteHandles(pDoc->m_lineList);
  // In a ladder diagram several wires meet at an input and lie on one
  // another from where they join: the stretch that carries power shows it,
  // so the wires that carry power are drawn after those that do not.
  const bool bPowerOver = bSim && nRunState != RUN_STOPPED && pDoc->IsLadder();
  // With power on top, round 0 draws the wires that are not red and round 1 the red ones.
  // Otherwise the loop starts at 1 and draws them in a single round.
  for (int nRound = bPowerOver ? 0 : 1; nRound < 2; ++nRound) {
    size_t nIndex = 0, nHandle = 0;
    for (CObject* p : pDoc->m_lineList) {
      auto* pLine = static_cast<CConnectLineObj*>(p);
      COLORREF cr = m_crWire;
      if (bNoted) cr = m_passWireLooks[nIndex] & ~kWireSelected;
      else if (bSim) cr = nRunState == RUN_STOPPED ? crStopped : GetSimWireColor(pLine);
      ++nIndex;
      // The handle flags of the selected wires lie one after another in a single array. If the
      // first selected wire has 3 route points, the second starts at entry 3. Index and handle
      // count move on before a wire is skipped, so both rounds arrive at the same positions.
      const size_t nFirstHandle = nHandle;
      if (pLine->m_bSelected) nHandle += static_cast<size_t>(pLine->m_route.GetSize());
      if (bPowerOver && (cr == kRed) != (nRound == 1)) continue;
      if (pLine->m_bSelected) pLine->DrawSelected(pDC, cr, hidden.data() + nFirstHandle);
      else pLine->Draw(pDC, cr);
    }
  }
  // Drawn after the wires, so the bus covers their ends.
  if (bSim && pDoc->IsLadder())
    if (CBlockObj* pBus = pDoc->GetPowerBus()) pBus->Draw(this, pDC, FALSE, kRed);
  for (CObject* p : pDoc->m_commentList) {
    auto* pComment = static_cast<CBlockComment*>(p);
    if (pComment->m_bSelected) pComment->DrawSelected(pDC);
    else pComment->Draw(pDC);
  }
}

// ---- simulated input ranges -----------------------------------------------------

namespace {

constexpr int FREQUENCY_MAX = 9999;

// The type alone does not make a consumer: CollectAnalogConsumers also asks for a CBlockAnalog
// before it counts the block.
BOOL IsRangeConsumerType(int t) { return (t >= 803 && t <= 807) || t == 818 || t == 819; }

// A block that fails this test ends its branch of the forward walk.
BOOL IsAnalogWalkBlock(const CBlockObj* b) {
  return IsRangeConsumerType(b->m_nType) || IsA(b, RUNTIME_CLASS(CBlockAnalogIn)) ||
         IsA(b, RUNTIME_CLASS(CBlockAnalogOut)) || IsA(b, RUNTIME_CLASS(CBlockAnalogFlag)) ||
         IsA(b, RUNTIME_CLASS(CBlockAContact)) || IsA(b, RUNTIME_CLASS(CBlockAOutLAD));
}

struct RangeOf {
  int lo, hi;
};
RangeOf MeasuringRange(const CBlockObj* b) {
  // The cast is unchecked, so b must be a CBlockAnalog; CollectAnalogConsumers puts no others into
  // m_rangeBlocks. The limits may be entered either way round: 500 and -50 give -50 to 500.
  const auto* a = static_cast<const CBlockAnalog*>(b);
  return {std::min(a->m_nRangeMin, a->m_nRangeMax), std::max(a->m_nRangeMin, a->m_nRangeMax)};
}

// Whether the user gives the input's range (the automatic range is off).
// The automatic-range flag of an input block is its I/O parameter m_nOptR.
BOOL IsAutoRange(const CBlockObj* b) { return b->m_nOptR != 0; }

// A ladder contact keeps its simulation settings in the document's map.
BOOL LoadLadderRecord(CFenraDoc* pDoc, CBlockObj* b) {
  LadInputSimulation rec;
  // Without a record the block keeps its own fields. Contacts with the same link number share one
  // record, so a change made through one is seen by the others when they load it.
  if (!pDoc->m_ladInputSim.Lookup(b->m_nLinkId, rec)) return FALSE;
  b->m_nOptR = rec.nAutoRange;
  b->m_nSimValue = rec.nValue;
  b->m_nMinValue = rec.nMin;
  b->m_nMaxValue = rec.nMax;
  return TRUE;
}

void StoreLadderRecord(CFenraDoc* pDoc, CBlockObj* b, int nKindIfNew) {
  LadInputSimulation rec;
  // The kind given is used for a new record only; an existing one keeps its kind while the other
  // fields are overwritten.
  if (!pDoc->m_ladInputSim.Lookup(b->m_nLinkId, rec)) rec.nKind = nKindIfNew;
  rec.nAutoRange = b->m_nOptR;
  rec.nValue = b->m_nSimValue;
  rec.nMin = b->m_nMinValue;
  rec.nMax = b->m_nMaxValue;
  pDoc->m_ladInputSim.SetAt(b->m_nLinkId, rec);
}

// Round half away from zero, then drop the fraction.
int RoundRaw(double x) { return static_cast<int>(x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5)); }

// (value - lo) / (hi - lo); a range of zero width gives 0 (its low end).
double Fraction(int nValue, int lo, int hi) { return hi == lo ? 0.0 : static_cast<double>(nValue - lo) / (hi - lo); }

}  // namespace

// Walks forward from pStart with a stack and appends each measuring block it reaches to
// m_rangeBlocks. It clears neither that list nor *pCount, so the caller must empty the one and
// zero the other first.
void CFenraView::CollectAnalogConsumers(CBlockObj* pStart, int* pCount, BOOL bFollow) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pCount) return;
  // Every block is walked once: wiring that loops back through analog
  // outputs, flags or connector pairs ends the walk.
  std::vector<const CBlockObj*> visited;
  std::vector<CBlockObj*> work{pStart};
  while (!work.empty()) {
    CBlockObj* b = work.back();
    work.pop_back();
    if (!b) continue;
    if (IsA(b, RUNTIME_CLASS(CBlockFemale))) {
      CBlockObj* pMale = pDoc->FindConnectorPartner(b);
      b = pMale && pMale->m_nSrcId[0] != SRC_UNCONNECTED ? pDoc->FindBlockByNumber(pMale->m_nSrcId[0]) : nullptr;
    } else if (IsA(b, RUNTIME_CLASS(CBlockMale))) {
      // A connector pair has no wire between its halves, so the walk jumps to the block whose
      // number is stored at the output slot of the female half. A missing partner ends the branch.
      CBlockObj* pFemale = pDoc->FindConnectorPartner(b);
      b = pFemale ? pDoc->FindBlockByNumber(pFemale->m_nSrcId[BLOCK_FIRST_OUTPUT]) : nullptr;
    }
    if (!b || !IsAnalogWalkBlock(b)) continue;
    if (std::find(visited.begin(), visited.end(), b) != visited.end()) continue;
    visited.push_back(b);

    if (IsRangeConsumerType(b->m_nType) && IsA(b, RUNTIME_CLASS(CBlockAnalog))) {
      // Each of these types measures at one given pin. If that pin is open, the signal came in
      // elsewhere, so the block's range says nothing about it and the walk goes on through the
      // block's output.
      const BOOL bPassOver = (b->m_nType == BLOCK_TYPE_AWDOG && b->m_nSrcId[1] == SRC_UNCONNECTED) ||
                             (b->m_nType == BLOCK_TYPE_PI && b->m_nSrcId[2] == SRC_UNCONNECTED) ||
                             (b->m_nType == BLOCK_TYPE_PWM && b->m_nSrcId[1] == SRC_UNCONNECTED);
      if (!bPassOver) {
        m_rangeBlocks.AddTail(b);
        ++*pCount;
        continue;
      }
    }
    if (IsA(b, RUNTIME_CLASS(CBlockAOutLAD))) {
      // Such an output reaches its contacts by number and not by wire: each block whose m_nLinkId
      // equals its number is walked next.
      for (CObject* p : pDoc->m_blockList)
        if (AsBlock(p)->m_nLinkId == b->m_nId) work.push_back(AsBlock(p));
      continue;
    }
    // The wires at the output pin; a second wire into the same comparator
    // counts once.
    std::vector<CBlockObj*> next;
    for (CObject* p : pDoc->m_lineList) {
      auto* pLine = static_cast<CConnectLineObj*>(p);
      // A wire may have been drawn from either end, so the output pin is looked for at both.
      const BOOL bAtOutput = (pLine->m_pSrcBlock == b && pLine->m_nSrcPin == BLOCK_FIRST_OUTPUT) ||
                             (pLine->m_pDstBlock == b && pLine->m_nDstPin == BLOCK_FIRST_OUTPUT);
      if (!bAtOutput) continue;
      CBlockObj* pFar = nullptr;
      const std::pair<CBlockObj*, int> ends[2] = {{pLine->m_pSrcBlock, pLine->m_nSrcPin},
                                                  {pLine->m_pDstBlock, pLine->m_nDstPin}};
      for (const auto& [pEnd, nPin] : ends) {
        if (!pEnd || pEnd == b || nPin < 0 || nPin >= BLOCK_MAX_INPUTS) continue;
        if (IsA(pEnd, pDoc->IsLadder() ? RUNTIME_CLASS(CBlockAContact) : RUNTIME_CLASS(CBlockAnalogIn))) continue;
        pFar = pEnd;
        break;
      }
      if (!pFar) continue;
      if (IsA(pFar, RUNTIME_CLASS(CBlockACOMP)) && std::find(next.begin(), next.end(), pFar) != next.end()) continue;
      next.push_back(pFar);
    }
    // Pushed in reverse so that they are popped in the order of the wires. This decides which
    // consumer heads m_rangeBlocks, and the range queries compare the others with that one.
    for (auto it = next.rbegin(); it != next.rend(); ++it) work.push_back(*it);
  }
}

// Fits an input's range to the blocks that measure it and pulls its simulated value inside.
// Consumers that agree on limits and sensor set the range, narrowed by the user's own limits
// unless the range is automatic. With no consumer, or with differing ones, the user's limits
// stand, or 0 to 1000 if automatic. A contact's settings are loaded from its record first and
// stored back at the end.
void CFenraView::UpdateAnalogInputRange(CBlockObj* b) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !b) return;
  const BOOL bContact = IsA(b, RUNTIME_CLASS(CBlockAContact));
  if (bContact || IsA(b, RUNTIME_CLASS(CBlockAnalogIn))) {
    if (bContact) LoadLadderRecord(pDoc, b);
    m_rangeBlocks.RemoveAll();
    int n = 0;
    CollectAnalogConsumers(b, &n, FALSE);
    const int ulo = std::min(b->m_nMinValue, b->m_nMaxValue);
    const int uhi = std::max(b->m_nMinValue, b->m_nMaxValue);
    RangeOf r{0, 1000};
    int nSensor = 0;
    BOOL bAlike = TRUE;
    if (n > 0) {
      const CBlockObj* pFirst = AsBlock(m_rangeBlocks.GetHead());
      r = MeasuringRange(pFirst);
      nSensor = static_cast<const CBlockAnalog*>(pFirst)->m_nSensor;
      for (CObject* p : m_rangeBlocks) {
        const RangeOf o = MeasuringRange(AsBlock(p));
        if (o.lo != r.lo || o.hi != r.hi || static_cast<CBlockAnalog*>(p)->m_nSensor != nSensor) bAlike = FALSE;
      }
    }
    RangeOf res{0, 1000};
    const BOOL bAuto = IsAutoRange(b);
    if (n == 0 || !bAlike) {
      res = bAuto ? RangeOf{0, 1000} : RangeOf{ulo, uhi};
    } else if (bAuto) {
      res = r;
    } else if (uhi < r.lo || ulo > r.hi) {
      // No overlap: one consumer keeps its range; several clamp to the near end.
      res = n == 1 ? r : (ulo > r.hi ? RangeOf{r.hi, r.hi} : RangeOf{r.lo, r.lo});
    } else {
      // Consumers measuring 0 to 100 and user limits of 20 to 200 give 20 to 100. User limits of
      // 150 to 200 miss the range: a single consumer then gives 0 to 100, several give 100 to 100.
      res = {std::max(ulo, r.lo), std::min(uhi, r.hi)};
    }
    // The result replaces the limits it was worked out from, so the next call starts from the
    // narrowed ones.
    b->m_nMinValue = res.lo;
    b->m_nMaxValue = res.hi;
    b->m_nSimValue = std::clamp(b->m_nSimValue, res.lo, res.hi);
    if (bContact) StoreLadderRecord(pDoc, b, 0);
    if (IsSimulating()) {
      double x;
      if (n == 0 || !bAlike) x = Fraction(b->m_nSimValue, res.lo, res.hi) * 1000;
      else {
        // The raw value is measured on the consumer's full range, not on the narrowed one. On 0 to
        // 100 a value of 25 gives 0.25 and so 250; with sensor 2 the scale runs from 200 to 1000
        // and gives 400.
        x = Fraction(b->m_nSimValue, r.lo, r.hi);
        x = nSensor == 2 ? x * 800 + 200 : x * 1000;
      }
      b->m_nAnalogValue = RoundRaw(x);
    }
    return;
  }
  if (IsA(b, RUNTIME_CLASS(CBlockIn)) || IsA(b, RUNTIME_CLASS(CBlockFKey)) || IsA(b, RUNTIME_CLASS(CBlockMake))) {
    const BOOL bMake = IsA(b, RUNTIME_CLASS(CBlockMake));
    if (bMake) LoadLadderRecord(pDoc, b);
    // An automatic range lets the value run from 0 to 9999. User limits may be entered in reverse:
    // 50 and 10 lift a value of 5 to 10. Only the value is changed here, not the limits.
    int lo = 0, hi = FREQUENCY_MAX;
    if (!IsAutoRange(b)) {
      lo = std::min(b->m_nMinValue, b->m_nMaxValue);
      hi = std::max(b->m_nMinValue, b->m_nMaxValue);
    }
    b->m_nSimValue = std::clamp(b->m_nSimValue, lo, hi);
    if (bMake) StoreLadderRecord(pDoc, b, 0);
  }
}

// Reports the limits that the consumers of an input have in common, or -32767 to 32767 if there
// are none or they differ. For a null argument or a block of another class it returns without
// writing to *pMin and *pMax, so the caller should set them beforehand. The contents of
// m_rangeBlocks are replaced.
void CFenraView::GetAnalogRange(CBlockObj* b, int* pMin, int* pMax) {
  if (!b || !pMin || !pMax || !GetDocument()) return;
  if (!IsA(b, RUNTIME_CLASS(CBlockAnalogIn)) && !IsA(b, RUNTIME_CLASS(CBlockAContact))) return;
  m_rangeBlocks.RemoveAll();
  int n = 0;
  CollectAnalogConsumers(b, &n, FALSE);
  *pMin = -32767;
  *pMax = 32767;
  if (n == 0) return;
  const RangeOf r = MeasuringRange(AsBlock(m_rangeBlocks.GetHead()));
  const int nSensor = static_cast<CBlockAnalog*>(m_rangeBlocks.GetHead())->m_nSensor;
  for (CObject* p : m_rangeBlocks) {
    const RangeOf o = MeasuringRange(AsBlock(p));
    if (o.lo != r.lo || o.hi != r.hi || static_cast<CBlockAnalog*>(p)->m_nSensor != nSensor) return;
  }
  *pMin = r.lo;
  *pMax = r.hi;
}

// Called with a block whose measuring range has changed, it walks back from its analog pins to the
// inputs that feed them and lets UpdateAnalogInputRange fit each one anew. Other block types have
// no such pin and return at once.
void CFenraView::UpdateSourceAnalogRanges(CBlockObj* pChanged) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pChanged) return;
  int pins[2] = {-1, -1};
  switch (pChanged->m_nType) {
    case BLOCK_TYPE_ACOMP: pins[0] = 0; pins[1] = 1; break;
    case BLOCK_TYPE_ATHTRG:
    case BLOCK_TYPE_AAMP:
    case BLOCK_TYPE_ADTRG: pins[0] = 0; break;
    case BLOCK_TYPE_AWDOG:
    case BLOCK_TYPE_PWM: pins[0] = 1; break;
    case BLOCK_TYPE_PI: pins[0] = 2; break;
    default: return;
  }
  auto sourceOf = [&](CBlockObj* b, int pin) -> CBlockObj* {
    return b->m_nSrcId[pin] == SRC_UNCONNECTED ? nullptr : pDoc->FindBlockByNumber(b->m_nSrcId[pin]);
  };
  auto endsWalk = [](const CBlockObj* b) {
    const int t = b->m_nType;
    return t == BLOCK_TYPE_AAMP || t == 413 || (t >= 815 && t <= 818) || (t >= 820 && t <= 822) ||
           (t >= 832 && t <= 847) || t == 853 || t == 856 || (t >= 862 && t <= 879);
  };
  // Walks back from b; returns the block where the walk ended.
  auto walk = [&](CBlockObj* b) -> CBlockObj* {
    // Wiring that feeds back into itself would otherwise keep the walk going forever.
    std::vector<const CBlockObj*> visited;
    CBlockObj* pLast = b;
    while (b) {
      if (std::find(visited.begin(), visited.end(), b) != visited.end()) break;
      visited.push_back(b);
      pLast = b;
      if (IsA(b, RUNTIME_CLASS(CBlockFemale))) {
        CBlockObj* pMale = pDoc->FindConnectorPartner(b);
        b = pMale ? sourceOf(pMale, 0) : nullptr;
      } else if (IsA(b, RUNTIME_CLASS(CBlockAnalogIn))) {
        UpdateAnalogInputRange(b);
        break;
      } else if (IsA(b, RUNTIME_CLASS(CBlockAContact))) {
        // A contact in this link range is an input in its own right. Other contacts repeat the
        // block whose number is their link, so the walk goes on there, the counterpart of the step
        // by number in CollectAnalogConsumers.
        if (InRange(b->m_nLinkId, LINK_AI_FIRST, LINK_AI_LAST)) {
          UpdateAnalogInputRange(b);
          break;
        }
        b = pDoc->FindBlockByNumber(b->m_nLinkId);
      } else if (endsWalk(b)) {
        break;
      } else {
        // Blocks that merely pass the signal on are followed through pin 0 alone; a block without
        // inputs ends the walk.
        b = b->m_nInputs > 0 ? sourceOf(b, 0) : nullptr;
      }
    }
    return pLast;
  };
  CBlockObj* pEnd = nullptr;
  for (int k = 0; k < 2; ++k) {
    if (pins[k] < 0) continue;
    CBlockObj* pSrc = sourceOf(pChanged, pins[k]);
    // If the second pin is fed directly by the block where the first walk ended, that block has
    // been dealt with and is not walked again, as when one input is wired to both pins of a
    // comparator.
    if (!pSrc || (k == 1 && pSrc == pEnd)) continue;
    pEnd = walk(pSrc);
  }
}
