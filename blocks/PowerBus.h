// The left power rail of a ladder diagram.
#pragma once

#include "blocks/BlockIO.h"

// Block number and top-left corner of the power bus.
constexpr int POWER_BUS_NUMBER = -1;
constexpr int POWER_BUS_X = 24;
constexpr int POWER_BUS_Y = 20;

// A block without pins whose output is always 1; m_nHeight holds the y
// coordinate where the rail ends.
class CPowerBusObj : public CBlockHigh {
  DECLARE_SERIAL(CPowerBusObj)

 public:
  CPowerBusObj();
  explicit CPowerBusObj(int nType);
  // The rail's own drawing, which CBlockObj::Draw chooses (drawing/).
  void Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color);

 private:
  void SetBusDefaults();
};
