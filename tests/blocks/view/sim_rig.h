// One program window without a window, for stepping blocks on a scripted
// simulated clock: a document with the blocks under test and the input blocks
// that feed them, its view in simulation mode, and the frame's clock and
// Simulation Control state. Passes run the view's real drawing pass.
#pragma once

#include <gtest/gtest.h>

#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "comm/time/TimeUtils.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "simulation/SimClock.h"
#include "simulation/SimControlState.h"
#include "simulation/SimHost.h"

namespace simrig {

// A local date and time with its day of the week filled in.
inline SYSTEMTIME At(int y, int mon, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
  static const int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int yy = mon < 3 ? y - 1 : y;
  const int wday = (yy + yy / 4 - yy / 100 + yy / 400 + kMonthOffset[mon - 1] + d) % 7;
  return SYSTEMTIME{static_cast<WORD>(y), static_cast<WORD>(mon), static_cast<WORD>(wday), static_cast<WORD>(d),
                    static_cast<WORD>(h), static_cast<WORD>(min), static_cast<WORD>(s), static_cast<WORD>(ms)};
}

class TestHost : public CSimulationHost {
 public:
  CSimClock* GetSimClock() override { return &m_clock; }
  CSimControlState* GetSimControlState() override { return &m_control; }
  void OnSimulationEntered(CFenraView*) override {}
  void OnSimulationLeft(CFenraView*) override {}
  void ShowCurrentValue(CBlockObj*) override { ++m_nShown; }

  CSimClock m_clock;
  CSimControlState m_control;
  int m_nShown = 0;
};

class SimRig {
 public:
  explicit SimRig(const SYSTEMTIME& start, int nLanguage = LANGUAGE_FBD) : m_scope(&m_doc) {
    m_doc.m_nLanguage = nLanguage;
    m_host.m_clock.SetSimTime(&start);
    m_host.m_clock.m_bSimTimeChanged = FALSE;
    m_view.SetDocument(&m_doc);
    m_view.SetSimulationHost(&m_host);
  }
  ~SimRig() {
    if (m_bStarted) m_view.LeaveSimulation();
    m_view.SetSimulationHost(nullptr);
    m_view.SetDocument(nullptr);
  }
  SimRig(const SimRig&) = delete;
  SimRig& operator=(const SimRig&) = delete;

  // A block of a type with a given number (function blocks from 9000).
  CBlockObj* Put(int nType, int nId) {
    CBlockObj* p = CreateBlockByType(nType);
    EXPECT_NE(p, nullptr) << "type " << nType;
    p->m_nId = nId;
    p->m_pDoc = &m_doc;
    m_doc.m_blockList.AddTail(p);
    m_doc.InvalidateNumberIndex();
    return p;
  }
  CBlockObj* Add(int nType) { return Put(nType, 9000 + m_nNextBlock++); }
  // Input block I(n + 1), numbered 100 + n; the test sets its output.
  CBlockIn* Input(int n) { return static_cast<CBlockIn*>(Put(BLOCK_TYPE_IN, 100 + n)); }
  static void Wire(CBlockObj* pDest, int nPin, const CBlockObj* pSrc) { pDest->m_nSrcId[nPin] = pSrc->m_nId; }

  // Simulation mode begins (blocks ordered and reset) before the first pass.
  void Start() {
    if (m_bStarted) return;
    m_view.EnterSimulation();
    m_bStarted = TRUE;
  }
  void Pass() {
    Start();
    m_view.RunSimulationPass();
  }
  // nMs of simulated time in 25 ms periods, with a pass after each.
  void Run(int nMs) {
    for (int t = 0; t < nMs; t += SIM_CLOCK_PERIOD_MS) {
      Start();
      m_host.m_clock.OnPeriod();
      Pass();
    }
  }
  // nMs of simulated time in 25 ms periods without passes, then one pass.
  void Skip(long long nMs) {
    Start();
    for (long long t = 0; t < nMs; t += SIM_CLOCK_PERIOD_MS) m_host.m_clock.OnPeriod();
    Pass();
  }
  // The user sets the simulated clock.
  void SetTime(const SYSTEMTIME& st) { m_host.m_clock.SetSimTime(&st); }
  SYSTEMTIME Now() {
    SYSTEMTIME st;
    m_host.m_clock.GetSimTime(&st);
    return st;
  }

  CFenraDoc& Doc() { return m_doc; }
  CFenraView* View() { return &m_view; }
  CSimControlState* Control() { return &m_host.m_control; }
  TestHost& Host() { return m_host; }

 private:
  CFenraDoc m_doc;
  CActiveDocumentScope m_scope;
  TestHost m_host;
  CFenraView m_view;
  BOOL m_bStarted = FALSE;
  int m_nNextBlock = 0;
};

}  // namespace simrig
