#include "drawing/DiagramPainter.h"

#include "blocks/BlockLadder.h"
#include "blocks/BlockPainter.h"
#include "blocks/PowerBus.h"
#include "drawing/DrawTools.h"

namespace {

class CDiagramPainter : public CBlockPainter {
 public:
  // The block's class chooses its drawing, the most derived class first: the
  // connectors, the make contacts (break contacts among them), the power
  // rail, and every other block the standard one.
  void DrawBlock(CBlockObj* pBlock, CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) override {
    const CRuntimeClass* pClass = pBlock->GetRuntimeClass();
    if (pClass == RUNTIME_CLASS(CBlockMale))
      static_cast<CBlockMale*>(pBlock)->Draw(pView, pDC, bScreen, color);
    else if (pClass == RUNTIME_CLASS(CBlockFemale))
      static_cast<CBlockFemale*>(pBlock)->Draw(pView, pDC, bScreen, color);
    else if (pBlock->IsKindOf(RUNTIME_CLASS(CBlockMake)))
      static_cast<CBlockMake*>(pBlock)->Draw(pView, pDC, bScreen, color);
    else if (pBlock->IsKindOf(RUNTIME_CLASS(CPowerBusObj)))
      static_cast<CPowerBusObj*>(pBlock)->Draw(pView, pDC, bScreen, color);
    else
      pBlock->DrawStandard(pView, pDC, bScreen, color);
  }

  // The value box of the diagram, with its cached font.
  void DrawValueStrip(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2) override {
    drawtools::PaintValueBox(pDC, box, pLine1, pLine2);
  }
};

}  // namespace

CBlockPainter* DiagramPainter() {
  static CDiagramPainter painter;
  return &painter;
}
