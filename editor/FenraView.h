// CFenraView: the window in which one program is drawn, edited and
// simulated. Window-free use is allowed: a view constructed without a window,
// given a document, runs simulation passes (tests, benchmarks).
#pragma once

#include "blocks/ConnectLine.h"
#include "document/FenraDoc.h"
#include "platform/ui/View.h"
#include "simulation/SimClock.h"
#include "simulation/SimControlState.h"

class CConnectLineObj;
class CSimulationHost;

// Edit modes (m_nEditMode).
constexpr int EDIT_MODE_SELECT = 0;
constexpr int EDIT_MODE_PLACE = 1;
constexpr int EDIT_MODE_CONNECT = 2;
constexpr int EDIT_MODE_MOVE_BLOCKS = 3;
constexpr int EDIT_MODE_DRAG_WIRE = 4;
constexpr int EDIT_MODE_RUBBER_BAND = 6;
constexpr int EDIT_MODE_COMMENT = 8;
constexpr int EDIT_MODE_MOVE_COMMENTS = 9;
constexpr int EDIT_MODE_CUT_JOIN = 13;
constexpr int EDIT_MODE_SIMULATION = 100;

// Command id of Simulation (F3).
constexpr UINT ID_SIMULATION = 32802;

class CFenraView : public CScrollView {
  DECLARE_DYNCREATE(CFenraView)

 public:
  CFenraView();
  ~CFenraView() override;

  CFenraDoc* GetDocument() const;

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void UpdateScrollSizes();

  // Invalidates the whole client area without erasing (nothing without a window).
  void InvalidateView();

  COLORREF m_crBackground = RGB(180, 180, 180);

  int m_nEditMode = EDIT_MODE_SELECT;
  int m_nWireClicks = 0;
  BOOL m_bWireDrag = FALSE;
  COLORREF m_crWire = RGB(0, 0, 0);
  CBlockObj* m_pCurBlock = nullptr;
  CConnectLineObj* m_pCurLine = nullptr;
  CObject* m_pCurComment = nullptr;
  CObList m_selBlocks;
  CObList m_selLines;
  CObList m_selComments;

  // ======================================================================
  // Drawing (FenraViewDraw.cpp)
  // ======================================================================

  // Zoom limits of the document's m_fZoom.
  static constexpr float ZOOM_MIN = 0.25f;
  static constexpr float ZOOM_MAX = 4.0f;

  // Paints through the off-screen bitmap: the whole diagram is drawn into
  // m_pMemDC, clipped to the update box, and only that box is copied.
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;  // never erases
  void OnSize(UINT nType, int cx, int cy) override;
  // The grid of pages, the power bus of a ladder diagram.
  void DrawPageGrid(CDC* pDC);
  void DrawPageFrame(CDC* pDC, const RECT* pArea);
  // The wire being drawn, as one straight line.
  void DrawWireInProgress(CDC* pDC);
  // MM_ISOTROPIC with window extent 100 x 100 and viewport extent
  // R(zoom x 100); returns the previous map mode.
  int ApplyZoomMapping(CDC* pDC);
  // Zoom by steps, keeping the centre of the window (to the top left when
  // coming from below 1.0).
  void SetZoom(float fZoom);
  // fZoom held within 0.25..4.0, stored in the document.
  float ClampZoom(float fZoom);
  // The next zoom step up or down from fZoom: 0.25, 0.5, 0.75, 1.0, 1.5 ... 4.0.
  static float NextZoomStep(float fZoom, BOOL bIn);
  // Scroll position + half the client size, in device pixels.
  CPoint GetViewCentre();
  // x + 0.5 truncated for x >= 0, x - 0.5 truncated below.
  static int NearestInt(float x);
  // A client point in diagram units: (client + scroll position) / zoom,
  // truncated toward zero.
  CPoint ClientToDiagram(CPoint ptClient);
  // The mouse cursor in client coordinates (m_ptCursorNoWindow for a view
  // without a window).
  CPoint GetCursorClientPos() const;
  // Whether this view is the active view of the main window's active frame
  // (a view of a program without a main window always is).
  BOOL IsActiveDiagramView() const;

  // The bitmap is declared first so that the DC drawing into it goes first.
  std::unique_ptr<CBitmap> m_pMemBitmap;  // bitmap of the client size
  std::unique_ptr<CDC> m_pMemDC;          // off-screen DC
  BOOL m_bMemDCReady = FALSE;
  SIZE m_sizeScroll = {0, 0};        // diagram area x zoom, device pixels
  RECT m_rcRubberBand = {0, 0, 0, 0};
  CConnectLineObj m_wireDraft;       // the wire being drawn
  COLORREF m_crWireDraft = RGB(0, 0, 0);
  POINT m_ptCursorNoWindow = {-10000, -10000};

  // ======================================================================
  // Simulation (FenraViewSim.cpp)
  // ======================================================================

  // Simulated time of the current drawing pass; every time test of the pass
  // compares against it.
  SYSTEMTIME m_stSimNow = {};
  // Work list of the analog-range search.
  CObList m_rangeBlocks;

  // The window that frames the view in simulation (the child frame); NULL:
  // the view's own clock and a default control state (running) serve.
  void SetSimulationHost(CSimulationHost* pHost) { m_pSimHost = pHost; }
  CSimulationHost* GetSimulationHost() const { return m_pSimHost; }
  CSimClock* GetSimClock();
  // The Simulation Control state: the panel's, or a default one while there
  // is no panel.
  CSimControlState* GetSimControl();
  BOOL HasSimControlPanel();
  // "Now" of the simulated clock (the frame's, read afresh).
  SYSTEMTIME* GetSimTime(SYSTEMTIME* pTime) { return GetSimClock()->GetSimTime(pTime); }
  // m_stSimNow in milliseconds (SystemTimeToMs), computed once per value.
  long long GetSimNowMs();

  BOOL IsSimulating() const { return m_nEditMode == EDIT_MODE_SIMULATION; }

  // Simulation (F3): enters simulation mode, or leaves it in simulation mode.
  void OnSimulation();
  // The command's enable state: the document holds a block or a comment and
  // no other view simulates.
  BOOL CanToggleSimulation() const;
  void EnterSimulation();
  void LeaveSimulation();
  // Final clean-up of a view that goes while simulating.
  void StopSimulation();
  // Rebuilds the document's block list in evaluation order.
  void OrderBlocksForSimulation();

  // The drawing pass. In simulation with a started run it evaluates every
  // block once in list order. pDC may be NULL: the pass then evaluates and
  // draws nothing (a view without a window).
  void DrawDiagram(CDC* pDC, BOOL bScreen);
  // One evaluation pass without drawing.
  void RunSimulationPass() { DrawDiagram(nullptr, TRUE); }
  // Colour of a wire in the pass: by the value at its output end while a run
  // is started.
  COLORREF GetSimWireColor(const CConnectLineObj* pLine) const;

  // Panels and live sheets (through the host; nothing without one).
  void UpdateInputControl(CBlockObj* pBlock);
  void UpdateOutputControl(CBlockObj* pBlock);
  void ShowCurrentValue(CBlockObj* pBlock);

  // Simulated input ranges.
  void UpdateAnalogInputRange(CBlockObj* pBlock);
  void GetAnalogRange(CBlockObj* pBlock, int* pMin, int* pMax);
  void UpdateSourceAnalogRanges(CBlockObj* pBlock);
  void CollectAnalogConsumers(CBlockObj* pBlock, int* pCount, BOOL bFollow);

 private:
  void ResetBlocksForSimulation(const SYSTEMTIME& now);
  void ResetBlocksAfterSimulation();
  void ApplyPassStamps(CBlockObj* pBlock, int nRunState, BOOL bClockChanged, long long nJumpMs);

  CSimulationHost* m_pSimHost = nullptr;
  CSimClock m_ownSimClock;
  CSimControlState m_ownSimControl;
  SYSTEMTIME m_stSimNowOfMs = {};
  long long m_nSimNowMs = 0;
  BOOL m_bSimNowMsValid = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The one view in simulation mode, NULL when none.
extern CFenraView* g_pSimulatingView;
