// CBlockPainter: what a block's drawing needs of the drawing side. The model
// computes what a block shows (its colours, value texts and strips); the
// drawing library (drawing/) puts it on a device context and installs its
// painter when a diagram view is made. Without a painter (a program without
// windows: the model's tests, the fuzzers) a block draws nothing.
#pragma once

#include "platform/core/Core.h"

class CBlockObj;
class CDC;
class CSimContext;

class CBlockPainter {
 public:
  virtual ~CBlockPainter() = default;
  // The block in colour: the drawing its class chooses (CBlockObj::Draw).
  virtual void DrawBlock(CBlockObj* pBlock, CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) = 0;
  // A value strip: a light-yellow box with up to two lines of text.
  virtual void DrawValueStrip(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2) = 0;
};

// The painter blocks draw through; NULL until one is installed.
void SetBlockPainter(CBlockPainter* pPainter);
CBlockPainter* GetBlockPainter();
