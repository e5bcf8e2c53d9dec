// Arithmetic blocks (860-879): parity, modulo and remainder, logarithm, roots
// and powers, absolute value, GCD and LCM, digit cutting and rounding, the
// trigonometric functions and the inverse quadratic function. They keep their
// parameters in the fields of CBlockObj and add none of their own.
#pragma once

#include "blocks/BlockObj.h"

class CBlockODD : public CBlockObj {
  DECLARE_SERIAL(CBlockODD)

 public:
  CBlockODD();
  explicit CBlockODD(int nType);
};

class CBlockEVEN : public CBlockObj {
  DECLARE_SERIAL(CBlockEVEN)

 public:
  CBlockEVEN();
  explicit CBlockEVEN(int nType);
};

class CBlockMOD : public CBlockObj {
  DECLARE_SERIAL(CBlockMOD)

 public:
  CBlockMOD();
  explicit CBlockMOD(int nType);
};

class CBlockREM : public CBlockObj {
  DECLARE_SERIAL(CBlockREM)

 public:
  CBlockREM();
  explicit CBlockREM(int nType);
};

class CBlockLOG : public CBlockObj {
  DECLARE_SERIAL(CBlockLOG)

 public:
  CBlockLOG();
  explicit CBlockLOG(int nType);
};

class CBlockSQRT : public CBlockObj {
  DECLARE_SERIAL(CBlockSQRT)

 public:
  CBlockSQRT();
  explicit CBlockSQRT(int nType);
};

class CBlockABS : public CBlockObj {
  DECLARE_SERIAL(CBlockABS)

 public:
  CBlockABS();
  explicit CBlockABS(int nType);
};

class CBlockGCD : public CBlockObj {
  DECLARE_SERIAL(CBlockGCD)

 public:
  CBlockGCD();
  explicit CBlockGCD(int nType);
};

class CBlockLCM : public CBlockObj {
  DECLARE_SERIAL(CBlockLCM)

 public:
  CBlockLCM();
  explicit CBlockLCM(int nType);
};

class CBlockPOW2 : public CBlockObj {
  DECLARE_SERIAL(CBlockPOW2)

 public:
  CBlockPOW2();
  explicit CBlockPOW2(int nType);
};

class CBlockEXP : public CBlockObj {
  DECLARE_SERIAL(CBlockEXP)

 public:
  CBlockEXP();
  explicit CBlockEXP(int nType);
};

class CBlockFIX : public CBlockObj {
  DECLARE_SERIAL(CBlockFIX)

 public:
  CBlockFIX();
  explicit CBlockFIX(int nType);
};

class CBlockROUND : public CBlockObj {
  DECLARE_SERIAL(CBlockROUND)

 public:
  CBlockROUND();
  explicit CBlockROUND(int nType);
};

class CBlockSIN : public CBlockObj {
  DECLARE_SERIAL(CBlockSIN)

 public:
  CBlockSIN();
  explicit CBlockSIN(int nType);
};

class CBlockCOS : public CBlockObj {
  DECLARE_SERIAL(CBlockCOS)

 public:
  CBlockCOS();
  explicit CBlockCOS(int nType);
};

class CBlockTAN : public CBlockObj {
  DECLARE_SERIAL(CBlockTAN)

 public:
  CBlockTAN();
  explicit CBlockTAN(int nType);
};

class CBlockCOT : public CBlockObj {
  DECLARE_SERIAL(CBlockCOT)

 public:
  CBlockCOT();
  explicit CBlockCOT(int nType);
};

class CBlockSEC : public CBlockObj {
  DECLARE_SERIAL(CBlockSEC)

 public:
  CBlockSEC();
  explicit CBlockSEC(int nType);
};

class CBlockCSC : public CBlockObj {
  DECLARE_SERIAL(CBlockCSC)

 public:
  CBlockCSC();
  explicit CBlockCSC(int nType);
};

class CBlockQUAD : public CBlockObj {
  DECLARE_SERIAL(CBlockQUAD)

 public:
  CBlockQUAD();
  explicit CBlockQUAD(int nType);
};
