// Word and bit blocks (830-847): Boolean function, trigger date time, BCD and
// binary conversion, rotation and shift, the mask operations, max/min/average
// over values or analog registers, random number and the memory block. They
// keep their parameters in the fields of CBlockObj and add none of their own.
#pragma once

#include "blocks/BlockObj.h"

// Takes four digital inputs and gives one digital output; the parameter word comes after the pins,
// at entry 4. Its capability value 6 sets none of the four named bits, so its value is marked
// neither as a parameter reference nor as a data source.
class CBlockBoolean : public CBlockObj {
  // MFC writes the class name into the archive, so renaming a serialized class breaks the loading
  // of existing files.
  DECLARE_SERIAL(CBlockBoolean)

 public:
  // MFC uses the default constructor when it creates the object from an archive. Like those of the
  // other classes here, it sets just the capability bits on top of the base; slot codes and memory
  // size are set by the other constructor.
  CBlockBoolean();
  // The argument only selects this overload: the definition ignores its value and passes the
  // class's own type code to the base. The same holds for the classes below.
  explicit CBlockBoolean(int nType);
  BOOL Simulate(CSimContext* pView) override;
};

// Two digital inputs and no parameter pin: entry 2 is a reserved slot, and no entry holds
// SLOT_PARAM. The capability value is 0, so no capability bit is set.
class CBlockTDT : public CBlockObj {
  DECLARE_SERIAL(CBlockTDT)

 public:
  CBlockTDT();
  explicit CBlockTDT(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// Limits its value to 0..9999, the numbers that fit four decimal digits. The capability value 0x39
// is 0x01 + 0x08 + 0x10 + 0x20, all four named bits.
class CBlockBCD : public CBlockObj {
  DECLARE_SERIAL(CBlockBCD)

 public:
  CBlockBCD();
  explicit CBlockBCD(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// The counterpart of CBlockBCD differs in its upper limit: 0x9999, or 39321, is the largest word
// made of four BCD digits.
class CBlockBIN : public CBlockObj {
  DECLARE_SERIAL(CBlockBIN)

 public:
  CBlockBIN();
  explicit CBlockBIN(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// The four rotation and shift classes share one setup and differ in the type code they pass to the
// base. Input 0 is the analog word and pin 1 the parameter; a new block starts at 1 position, the
// lower limit.
class CBlockROL : public CBlockObj {
  DECLARE_SERIAL(CBlockROL)

 public:
  CBlockROL();
  explicit CBlockROL(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockROR : public CBlockObj {
  DECLARE_SERIAL(CBlockROR)

 public:
  CBlockROR();
  explicit CBlockROR(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockSHL : public CBlockObj {
  DECLARE_SERIAL(CBlockSHL)

 public:
  CBlockSHL();
  explicit CBlockSHL(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockSHR : public CBlockObj {
  DECLARE_SERIAL(CBlockSHR)

 public:
  CBlockSHR();
  explicit CBlockSHR(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// The mask classes with a parameter accept -32768..32767, a signed 16-bit word, so the bit pattern
// FFFF corresponds to -1.
class CBlockANDM : public CBlockObj {
  DECLARE_SERIAL(CBlockANDM)

 public:
  CBlockANDM();
  explicit CBlockANDM(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockORM : public CBlockObj {
  DECLARE_SERIAL(CBlockORM)

 public:
  CBlockORM();
  explicit CBlockORM(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// Has no mask to edit, so neither a value range nor a start value is set. Its capability value
// 0x3D is that of the mask classes, 0x3F, without bit 0x02.
class CBlockNOTM : public CBlockObj {
  DECLARE_SERIAL(CBlockNOTM)

 public:
  CBlockNOTM();
  explicit CBlockNOTM(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockNANDM : public CBlockObj {
  DECLARE_SERIAL(CBlockNANDM)

 public:
  CBlockNANDM();
  explicit CBlockNANDM(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockNORM : public CBlockObj {
  DECLARE_SERIAL(CBlockNORM)

 public:
  CBlockNORM();
  explicit CBlockNORM(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

class CBlockXORM : public CBlockObj {
  DECLARE_SERIAL(CBlockXORM)

 public:
  CBlockXORM();
  explicit CBlockXORM(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// Has no input for a wire: pin 0 is itself the parameter pin. The value range 1..32 belongs to
// Count, not to Mode, which starts at 0 and so lies outside it.
class CBlockARRMXIV : public CBlockObj {
  DECLARE_SERIAL(CBlockARRMXIV)

 public:
  CBlockARRMXIV();
  explicit CBlockARRMXIV(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// Inputs 0 and 1 are analog and pin 2 is the parameter. Here the value range, 0..2, is that of
// Mode, unlike in CBlockARRMXIV.
class CBlockACMXIV : public CBlockObj {
  DECLARE_SERIAL(CBlockACMXIV)

 public:
  CBlockACMXIV();
  explicit CBlockACMXIV(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// A new block has Base 1, which leaves 0 as the only possible result; the largest Base, 32767,
// allows 0..32766.
class CBlockRAND : public CBlockObj {
  DECLARE_SERIAL(CBlockRAND)

 public:
  CBlockRAND();
  explicit CBlockRAND(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
};

// Capability value 0x21 marks an analog output that may serve as a parameter reference. The data
// source bit 0x08 is clear, so a memory block is not marked as a source for another one.
class CBlockMEM : public CBlockObj {
  DECLARE_SERIAL(CBlockMEM)

 public:
  CBlockMEM();
  explicit CBlockMEM(int nType);
  // Drawing is inherited: like CBlockBoolean, this class overrides only the simulation step.
  BOOL Simulate(CSimContext* pView) override;
};
