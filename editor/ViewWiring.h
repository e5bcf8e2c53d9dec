// The decoder's wires drawn through the diagram view's own wiring tool: for
// every input, a click on the input pin and a click on its source's output
// pin, as a user draws them. Header-only, so that the image library itself
// needs no window; the upload and the tests that have a view include it.
#pragma once

#include "blocks/ConnectLine.h"
#include "document/FenraDoc.h"
#include "drawing/DrawTools.h"
#include "editor/FenraView.h"
#include "image/ImageDecoder.h"
#include "platform/ui/Toolkit.h"

class CViewWiring : public CDiagramWiring {
 public:
  // Drawing the wires takes no undo snapshots; the view's setting comes back
  // when the wiring ends.
  explicit CViewWiring(CFenraView* pView) : m_pView(pView), m_bUndo(pView->m_bUndoOnConnect) {
    m_pView->m_bUndoOnConnect = FALSE;
  }
  ~CViewWiring() override { m_pView->m_bUndoOnConnect = m_bUndo; }
  CViewWiring(const CViewWiring&) = delete;
  CViewWiring& operator=(const CViewWiring&) = delete;

  BOOL ConnectInput(CBlockObj* pBlock, int nPin, CBlockObj* pSource) override {
    CFenraDoc* pDoc = m_pView->GetDocument();
    RECT rcIn = {}, rcOut = {};
    if (!pDoc || !pDoc->GetPinPoint(&rcIn, pBlock, nPin) || !pDoc->GetPinPoint(&rcOut, pSource, BLOCK_FIRST_OUTPUT))
      return FALSE;
    // The clicks name their block and pin (the hit tests would find the same
    // ones at the pin centres). The device ran the program with these
    // connections: the second click draws the wire whatever the diagram's
    // own rules would say, so that the rebuilt diagram shows every one.
    m_pView->ConnectPins((rcIn.left + rcIn.right) / 2, (rcIn.top + rcIn.bottom) / 2, pBlock, nPin, FALSE);
    m_pView->ConnectPins((rcOut.left + rcOut.right) / 2, (rcOut.top + rcOut.bottom) / 2, pSource,
                         BLOCK_FIRST_OUTPUT, TRUE);
    if (pBlock->m_nSrcId[nPin] == pSource->m_nId) return TRUE;
    m_pView->ResetEditState();  // refused: nothing half drawn stays
    return FALSE;
  }
  void FinishWiring() override {
    m_pView->MarkLinesCrossingBlocks();
    m_pView->UpdateScrollSizes();
  }
  // Measured in the diagram's fonts, which need the toolkit; without it (a
  // benchmark) each block counts as large as its cell.
  CRect DrawnExtent(const CBlockObj* pBlock) override {
    return AfxToolkitRunning() ? BlockDrawnExtent(pBlock, m_pView->MeasureDC()) : CRect();
  }

 private:
  CFenraView* m_pView;
  BOOL m_bUndo;
};
