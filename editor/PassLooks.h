// What each block showed in the last simulation pass, so that the next pass
// repaints only what its evaluation changed over the picture of the rest.
#pragma once

#include <cstddef>
#include <vector>

#include "blocks/BlockObj.h"
#include "blocks/BlockPainter.h"

// A wire's look in a pass: its colour, with this bit when it is selected.
constexpr DWORD kWireSelected = 0x80000000u;

// One painter call of a block's step, with the state its drawing reads.
struct CPassOp {
  CBlockObj* pBlock = nullptr;  // the block drawn; NULL for a value strip
  BOOL bScreen = TRUE;
  COLORREF color = 0;
  int nContactState = 0;
  int pinValue[BLOCK_PIN_COUNT] = {};
  RECT box = {0, 0, 0, 0};      // the value strip
  int nLines = 0;               // bit 0: line 1 drawn, bit 1: line 2
  CString line1, line2;
  bool operator==(const CPassOp& o) const;
};

// Every painter call one block's step made in a pass, in order.
struct CPassLook {
  std::vector<CPassOp> ops;
  size_t nUsed = 0;  // ops[0 .. nUsed) belong to this pass (the rest keep their texts' room)
  bool operator==(const CPassLook& o) const;
};

// Where a value strip paints: its box and its texts (measured in pMeasure),
// which may run past it; StripReach without measuring, more widely (a quick
// test of whether the strip can reach a rectangle).
// A strip that changed repaints its extent before and after.
CRect StripPaintExtent(const CPassOp& op, CDC* pMeasure);
CRect StripReach(const CPassOp& op);

// A painter that notes each call against the block whose step runs, and
// hands it on to the real painter or not.
class CPassRecorder : public CBlockPainter {
 public:
  CPassRecorder(std::vector<CPassLook>& looks, CBlockPainter* pForward) : m_looks(looks), m_pForward(pForward) {}
  // The calls that follow belong to block nIndex of the list (SIZE_MAX: to
  // none, only handed on).
  void SetCurrent(size_t nIndex) { m_nCurrent = nIndex; }
  void DrawBlock(CBlockObj* pBlock, CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) override;
  void DrawValueStrip(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2) override;

 private:
  CPassOp* Next();
  std::vector<CPassLook>& m_looks;
  CBlockPainter* m_pForward;
  size_t m_nCurrent = static_cast<size_t>(-1);
};

// Installs a painter for its lifetime and puts the one before back.
class CPainterScope {
 public:
  explicit CPainterScope(CBlockPainter* pPainter) : m_pPrev(GetBlockPainter()) { SetBlockPainter(pPainter); }
  ~CPainterScope() { SetBlockPainter(m_pPrev); }
  CPainterScope(const CPainterScope&) = delete;
  CPainterScope& operator=(const CPainterScope&) = delete;

 private:
  CBlockPainter* m_pPrev;
};

// The block's drawing state put back as a pass op noted it, for the op's
// replay; the state of now returns at the end of the scope.
class CLookState {
 public:
  explicit CLookState(const CPassOp& op);
  ~CLookState();
  CLookState(const CLookState&) = delete;
  CLookState& operator=(const CLookState&) = delete;

 private:
  CBlockObj* m_pBlock;
  int m_nContactState;
  int m_pinValue[BLOCK_PIN_COUNT];
};
