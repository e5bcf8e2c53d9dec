// Arithmetic blocks (860-879): parity, modulo and remainder, logarithm, roots
// and powers, absolute value, GCD and LCM, digit cutting and rounding, the
// trigonometric functions and the inverse quadratic function. They keep their
// parameters in the fields of CBlockObj and add none of their own.
#pragma once

#include "blocks/BlockObj.h"

// Does not override SimulateAndDraw or DrawValue, unlike the blocks from CBlockMOD on, so its
// drawing is the one CBlockObj provides and only the step is its own. Neither this class nor those
// below override Serialize or CopyTo, so the base's record and copy must cover their whole state;
// a new field would need both overrides, as CBlockMR has.
class CBlockODD : public CBlockObj {
  // Lets an archive create the object from its class name. It relies on the default constructor
  // below and on one IMPLEMENT_SERIAL in a source file. The name is written to the archive, so
  // renaming a class breaks reading of stored files.
  DECLARE_SERIAL(CBlockODD)

 public:
  // Used when an archive recreates the object; Serialize then fills in the state.
  CBlockODD();
  // Marked explicit so that a plain int never converts silently into a temporary block.
  explicit CBlockODD(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Parity covers zero and negative values: 0 and -4 are even. In C++ -3 % 2 is -1, not 1, so only a
// comparison of the remainder with 0 holds for both signs.
class CBlockEVEN : public CBlockObj {
  DECLARE_SERIAL(CBlockEVEN)

 public:
  CBlockEVEN();
  explicit CBlockEVEN(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// For negative operands the C++ remainder takes the dividend's sign: -7 % 3 is -1, while the
// floored modulo is 2. An integer % by zero is undefined behavior.
class CBlockMOD : public CBlockObj {
  DECLARE_SERIAL(CBlockMOD)

 public:
  CBlockMOD();
  explicit CBlockMOD(int nType);
  BOOL Simulate(CSimContext* pView) override;
  // Receives the device context as well as the simulation context. Simulate gets no device
  // context, so a step can be run without drawing.
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockREM : public CBlockObj {
  DECLARE_SERIAL(CBlockREM)

 public:
  CBlockREM();
  explicit CBlockREM(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// A real logarithm exists only for values above 0 and falls without bound as the value nears 0.
class CBlockLOG : public CBlockObj {
  DECLARE_SERIAL(CBlockLOG)

 public:
  CBlockLOG();
  explicit CBlockLOG(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockSQRT : public CBlockObj {
  DECLARE_SERIAL(CBlockSQRT)

 public:
  CBlockSQRT();
  explicit CBlockSQRT(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// The magnitude of the lowest 32-bit integer, -2147483648, does not fit in an int.
class CBlockABS : public CBlockObj {
  DECLARE_SERIAL(CBlockABS)

 public:
  CBlockABS();
  explicit CBlockABS(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockGCD : public CBlockObj {
  DECLARE_SERIAL(CBlockGCD)

 public:
  CBlockGCD();
  explicit CBlockGCD(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// Mathematically the LCM is |a * b| / GCD: 4 and 6 give 24 / 2 = 12. The product can overflow an
// int even where the LCM itself fits.
class CBlockLCM : public CBlockObj {
  DECLARE_SERIAL(CBlockLCM)

 public:
  CBlockLCM();
  explicit CBlockLCM(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockPOW2 : public CBlockObj {
  DECLARE_SERIAL(CBlockPOW2)

 public:
  CBlockPOW2();
  explicit CBlockPOW2(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockEXP : public CBlockObj {
  DECLARE_SERIAL(CBlockEXP)

 public:
  CBlockEXP();
  explicit CBlockEXP(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockFIX : public CBlockObj {
  DECLARE_SERIAL(CBlockFIX)

 public:
  CBlockFIX();
  explicit CBlockFIX(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockROUND : public CBlockObj {
  DECLARE_SERIAL(CBlockROUND)

 public:
  CBlockROUND();
  explicit CBlockROUND(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockSIN : public CBlockObj {
  DECLARE_SERIAL(CBlockSIN)

 public:
  CBlockSIN();
  explicit CBlockSIN(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockCOS : public CBlockObj {
  DECLARE_SERIAL(CBlockCOS)

 public:
  CBlockCOS();
  explicit CBlockCOS(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// Tangent and secant have poles where the cosine is 0 (90 and 270 degrees), cotangent and cosecant
// where the sine is 0 (0 and 180 degrees).
class CBlockTAN : public CBlockObj {
  DECLARE_SERIAL(CBlockTAN)

 public:
  CBlockTAN();
  explicit CBlockTAN(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockCOT : public CBlockObj {
  DECLARE_SERIAL(CBlockCOT)

 public:
  CBlockCOT();
  explicit CBlockCOT(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockSEC : public CBlockObj {
  DECLARE_SERIAL(CBlockSEC)

 public:
  CBlockSEC();
  explicit CBlockSEC(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockCSC : public CBlockObj {
  DECLARE_SERIAL(CBlockCSC)

 public:
  CBlockCSC();
  explicit CBlockCSC(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// The two roots are (-B ± sqrt(B^2 - 4A(C - y))) / 2A, one on each side of the vertex x = -B / 2A.
// With A = 1, B = -2, C = 0 and y = 3 they are (2 ± 4) / 2, that is 3 and -1. A negative radicand
// means no real root, and with A = 0 the curve is a line and the formula does not apply. SolveRoot
// is const, so solving leaves the parameters unchanged.
class CBlockQUAD : public CBlockObj {
  DECLARE_SERIAL(CBlockQUAD)

 public:
  CBlockQUAD();
  explicit CBlockQUAD(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;

 private:
  // The root x of y = A x^2 + B x + C on the side that Dir picks.
  double SolveRoot(int nY) const;
};
