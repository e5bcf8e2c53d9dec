// Ladder diagram elements (contacts, coils, analog output) and the connector
// pair that stands for one wire.
#pragma once

#include "blocks/BlockObj.h"

// Make contact: passes its input while its operand is on.
class CBlockMake : public CBlockObj {
  DECLARE_SERIAL(CBlockMake)

 public:
  CBlockMake();
  explicit CBlockMake(int nType);
  ~CBlockMake() override;
  // The contact's own drawing, which CBlockObj::Draw chooses (drawing/).
  void Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color);
  BOOL Simulate(CSimContext* pView) override;
};

// Break contact: passes its input while its operand is off.
class CBlockBreak : public CBlockMake {
  DECLARE_SERIAL(CBlockBreak)

 public:
  CBlockBreak();
  explicit CBlockBreak(int nType);
};

// Analog contact: delivers the analog value of its operand.
class CBlockAContact : public CBlockObj {
  DECLARE_SERIAL(CBlockAContact)

 public:
  CBlockAContact();
  explicit CBlockAContact(int nType);
  ~CBlockAContact() override;
  BOOL Simulate(CSimContext* pView) override;
};

// Relay coil: writes the signal that reaches it into its operand.
class CBlockRelayCoil : public CBlockObj {
  DECLARE_SERIAL(CBlockRelayCoil)

 public:
  CBlockRelayCoil();
  explicit CBlockRelayCoil(int nType);
  ~CBlockRelayCoil() override;
  BOOL Simulate(CSimContext* pView) override;
};

// Inverted output (negated coil).
class CBlockInvOut : public CBlockRelayCoil {
  DECLARE_SERIAL(CBlockInvOut)

 public:
  CBlockInvOut();
  explicit CBlockInvOut(int nType);
};

// Ladder analog output element.
class CBlockAOutLAD : public CBlockObj {
  DECLARE_SERIAL(CBlockAOutLAD)

 public:
  CBlockAOutLAD();
  explicit CBlockAOutLAD(int nType);
  ~CBlockAOutLAD() override;
  BOOL Simulate(CSimContext* pView) override;
};

// Sending end of a connector pair; its partner female is numbered + 2000.
class CBlockMale : public CBlockObj {
  DECLARE_SERIAL(CBlockMale)

 public:
  CBlockMale();
  explicit CBlockMale(int nType);
  BOOL Simulate(CSimContext* pView) override;
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  // The connector's own drawing, which CBlockObj::Draw chooses (drawing/).
  void Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color);
  void DrawConnectorSymbol(CDC* pDC, int nUnused);
};

// Receiving end of a connector pair; its partner male is numbered - 2000.
class CBlockFemale : public CBlockObj {
  DECLARE_SERIAL(CBlockFemale)

 public:
  CBlockFemale();
  explicit CBlockFemale(int nType);
  BOOL Simulate(CSimContext* pView) override;
  // The connector's own drawing, which CBlockObj::Draw chooses (drawing/).
  void Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color);
  void DrawConnectorSymbol(CDC* pDC, int nUnused);
};

// Difference between the numbers of the two ends of a connector pair.
constexpr int CONNECTOR_PARTNER_OFFSET = 2000;
