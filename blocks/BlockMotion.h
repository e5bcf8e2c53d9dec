// Encoder, stepping motor control and pulse train output blocks (848-852),
// which drive the device's fast inputs and outputs.
#pragma once

#include "blocks/BlockObj.h"

class CBlockENCODER : public CBlockObj {
  DECLARE_SERIAL(CBlockENCODER)

 public:
  CBlockENCODER();
  explicit CBlockENCODER(int nType);
};

class CBlockSMC : public CBlockObj {
  DECLARE_SERIAL(CBlockSMC)

 public:
  CBlockSMC();
  explicit CBlockSMC(int nType);
};

class CBlockSMCE : public CBlockObj {
  DECLARE_SERIAL(CBlockSMCE)

 public:
  CBlockSMCE();
  explicit CBlockSMCE(int nType);

  // TRUE when the running pulse train has taken its whole time.
  virtual BOOL IsPulseTrainOver(CFenraView* pView);
};

class CBlockPTO : public CBlockObj {
  DECLARE_SERIAL(CBlockPTO)

 public:
  CBlockPTO();
  explicit CBlockPTO(int nType);
};

class CBlockPTOE : public CBlockObj {
  DECLARE_SERIAL(CBlockPTOE)

 public:
  CBlockPTOE();
  explicit CBlockPTOE(int nType);

  // TRUE when the running pulse train has taken its whole time.
  virtual BOOL IsPulseTrainOver(CFenraView* pView);
};
