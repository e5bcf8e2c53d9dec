// A document with a window-free diagram view, stepped pass by pass on a
// scripted simulated clock.
#pragma once

#include <memory>

#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"

namespace simtest {

// 2024-03-04 13:07:09.000, a Monday.
SYSTEMTIME MakeTime(int y = 2024, int mo = 3, int d = 4, int h = 13, int mi = 7, int s = 9, int ms = 0);

class SimDoc {
 public:
  explicit SimDoc(int nLanguage = LANGUAGE_FBD);
  ~SimDoc();
  SimDoc(const SimDoc&) = delete;
  SimDoc& operator=(const SimDoc&) = delete;

  // A block numbered by the document (NULL when refused).
  CBlockObj* Add(int nType);
  // A block with a given number and link, straight into the list.
  CBlockObj* Put(int nType, int nId, int nLink = 0);
  // A wire from an output pin to an input pin; both pin entries record it.
  CConnectLineObj* Wire(CBlockObj* pSrc, int nSrcPin, CBlockObj* pDst, int nDstPin);
  // Input pin nDstPin of pDst fed by pSrc without a wire object.
  static void Feed(CBlockObj* pSrc, CBlockObj* pDst, int nDstPin) { pDst->m_nSrcId[nDstPin] = pSrc->m_nId; }
  CPowerBusObj* PowerBus();

  // Enters simulation mode with the clock at t.
  void Enter(const SYSTEMTIME& t = MakeTime());
  void Leave() { view.OnSimulation(); }
  // Runs n evaluation passes.
  void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) view.RunSimulationPass();
  }
  // n clock periods (25 ms each), each followed by a pass.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock()->OnPeriod();
      view.RunSimulationPass();
    }
  }
  CSimClock* clock() { return view.GetSimClock(); }
  CSimControlState* control() { return view.GetSimControl(); }

  CFenraDoc doc;
  CActiveDocumentScope scope{&doc};
  CFenraView view;
};

// Writes a ladder program of one rung, bus - make contact on I1 - relay
// coil on Q1, the contact and the coil at the points given and the wires
// routed; whether it was written.
BOOL SaveOneRungLadder(const CString& path, POINT ptContact, POINT ptCoil);

}  // namespace simtest
