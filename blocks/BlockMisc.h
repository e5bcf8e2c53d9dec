// Segment display, word to bit, UDC communication and CRC blocks (853-856),
// and the helper the block families use to lay out their record slots.
#pragma once

#include <initializer_list>

#include "blocks/BlockObj.h"

// One record slot code written into m_nSrcId[nPin] by a typed constructor.
struct BlockSlotCode {
  int nPin;
  int nCode;
};

// Writes the slot codes after the inputs and sets m_nSlotCount.
void SetBlockSlotCodes(CBlockObj* pBlock, std::initializer_list<BlockSlotCode> slots, int nSlotCount);

class CBlockSEG : public CBlockObj {
  DECLARE_SERIAL(CBlockSEG)

 public:
  CBlockSEG();
  explicit CBlockSEG(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockWORD2BIT : public CBlockObj {
  DECLARE_SERIAL(CBlockWORD2BIT)

 public:
  CBlockWORD2BIT();
  explicit CBlockWORD2BIT(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

class CBlockUDC : public CBlockObj {
  DECLARE_SERIAL(CBlockUDC)

 public:
  CBlockUDC();
  explicit CBlockUDC(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

class CBlockCRC16 : public CBlockObj {
  DECLARE_SERIAL(CBlockCRC16)

 public:
  CBlockCRC16();
  explicit CBlockCRC16(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};
