// Encoder, stepping motor control and pulse train output blocks (848-852),
// which drive the device's fast inputs and outputs.
#pragma once

#include "blocks/BlockObj.h"

class CBlockENCODER : public CBlockObj {
  DECLARE_SERIAL(CBlockENCODER)

 public:
  CBlockENCODER();
  explicit CBlockENCODER(int nType);

  // One step, its drawing and the count strip (EvalMotion.cpp).
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  void DrawValue(CDC* pDC, CSimContext* pView) override;
  // The count as the strip shows it ("%-7ld").
  void FormatValueText(CString& strText) const;
};

class CBlockSMC : public CBlockObj {
  DECLARE_SERIAL(CBlockSMC)

 public:
  CBlockSMC();
  explicit CBlockSMC(int nType);

  // The output follows En (EvalMotion.cpp).
  BOOL Simulate(CSimContext* pView) override;
};

class CBlockSMCE : public CBlockObj {
  DECLARE_SERIAL(CBlockSMCE)

 public:
  CBlockSMCE();
  explicit CBlockSMCE(int nType);

  // A Trg edge starts the pulse train, R stops it (EvalMotion.cpp).
  BOOL Simulate(CSimContext* pView) override;
  // TRUE when the running pulse train has taken its whole time.
  virtual BOOL IsPulseTrainOver(CSimContext* pView);
  // The time the whole pulse train takes, in ms.
  double GetTrainMs();
};

class CBlockPTO : public CBlockObj {
  DECLARE_SERIAL(CBlockPTO)

 public:
  CBlockPTO();
  explicit CBlockPTO(int nType);

  // The output follows En (EvalMotion.cpp).
  BOOL Simulate(CSimContext* pView) override;
};

class CBlockPTOE : public CBlockObj {
  DECLARE_SERIAL(CBlockPTOE)

 public:
  CBlockPTOE();
  explicit CBlockPTOE(int nType);

  // A Trg edge starts the pulse train, R stops it (EvalMotion.cpp).
  BOOL Simulate(CSimContext* pView) override;
  // TRUE when the running pulse train has taken its whole time.
  virtual BOOL IsPulseTrainOver(CSimContext* pView);
  // The time the whole pulse train takes, in ms.
  double GetTrainMs();
};
