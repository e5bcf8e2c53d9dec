// Inputs, outputs, flags, keys, shift register bits and constants: the blocks
// that stand for the controller's terminals and memory bits.
#pragma once

#include "blocks/BlockObj.h"

// The four 16-bit shift registers of the program, shared by every shift
// register block and shift register bit of all open documents.
constexpr int SHIFT_REGISTER_COUNT = 4;
extern WORD g_awShiftRegister[SHIFT_REGISTER_COUNT];

// Digital input.
class CBlockIn : public CBlockObj {
  DECLARE_SERIAL(CBlockIn)

 public:
  CBlockIn();
  explicit CBlockIn(int nType);
  void Serialize(CArchive& ar) override;
  BOOL Simulate(CSimContext* pView) override;

  int m_nShownValue = 0;   // value last passed to the Inputs panel
  int m_nInputOption = 0;  // parameter of the input's page; stored
};

// Shift register bit.
class CBlockShift : public CBlockObj {
  DECLARE_SERIAL(CBlockShift)

 public:
  CBlockShift();
  explicit CBlockShift(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Constant low.
class CBlockLow : public CBlockObj {
  DECLARE_SERIAL(CBlockLow)

 public:
  CBlockLow();
  explicit CBlockLow(int nType);
};

// Constant high: output 1.
class CBlockHigh : public CBlockLow {
  DECLARE_SERIAL(CBlockHigh)

 public:
  CBlockHigh();
  explicit CBlockHigh(int nType);
};

// Digital output.
class CBlockOut : public CBlockObj {
  DECLARE_SERIAL(CBlockOut)

 public:
  CBlockOut();
  explicit CBlockOut(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Open connector: an input that goes nowhere.
class CBlockOpenX : public CBlockObj {
  DECLARE_SERIAL(CBlockOpenX)

 public:
  CBlockOpenX();
  explicit CBlockOpenX(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Flag (memory bit).
class CBlockFlag : public CBlockObj {
  DECLARE_SERIAL(CBlockFlag)

 public:
  CBlockFlag();
  explicit CBlockFlag(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Analog input.
class CBlockAnalogIn : public CBlockObj {
  DECLARE_SERIAL(CBlockAnalogIn)

 public:
  CBlockAnalogIn();
  explicit CBlockAnalogIn(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;

  int m_nShownValue = 0;
};

// Analog output.
class CBlockAnalogOut : public CBlockObj {
  DECLARE_SERIAL(CBlockAnalogOut)

 public:
  CBlockAnalogOut();
  explicit CBlockAnalogOut(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Analog flag.
class CBlockAnalogFlag : public CBlockObj {
  DECLARE_SERIAL(CBlockAnalogFlag)

 public:
  CBlockAnalogFlag();
  explicit CBlockAnalogFlag(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Function key of the device.
class CBlockFKey : public CBlockObj {
  DECLARE_SERIAL(CBlockFKey)

 public:
  CBlockFKey();
  explicit CBlockFKey(int nType);
  BOOL Simulate(CSimContext* pView) override;

  int m_nShownValue = 0;
};
