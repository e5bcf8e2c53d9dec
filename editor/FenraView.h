// CFenraView: the window in which one program is drawn, edited and
// simulated. Window-free use is allowed: a view constructed without a window,
// given a document, runs simulation passes (tests, benchmarks).
#pragma once

#include <unordered_map>
#include <array>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "blocks/LadderJoins.h"
#include "blocks/SimContext.h"
#include "controls/IconTipWnd.h"
#include "editor/CapBitmap.h"
#include "editor/PassLooks.h"
#include "document/FenraDoc.h"
#include "platform/ui/View.h"
#include "simulation/SimClock.h"
#include "simulation/SimControlState.h"

class CConnectLineObj;
class CBlockComment;
class CSimulationHost;
class CBlockSheetFactory;
class CModelessBlockSheet;
class CMessageTextSheet;
class CMessageTextSheetFactory;
class CCrossingCuts;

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

// Command ids of the editing commands.
constexpr UINT ID_SELECTION_MODE = 32816;   // tool button "Selection"
constexpr UINT ID_EDIT_SELECTION = 32790;   // menu entry "Selection"
constexpr UINT ID_INSERT_COMMENTS = 32822;  // "Insert Comments" (F9)

// Command id of Simulation (F3).
constexpr UINT ID_SIMULATION = 32802;
// Command id of Connect (F5).
constexpr UINT ID_CONNECT_MODE = 32801;
// Command ids of the View menu's zoom steps.
constexpr UINT ID_VIEW_ZOOM_IN = 6020;
constexpr UINT ID_VIEW_ZOOM_OUT = 6021;
// Command ids of the connection commands.
constexpr UINT ID_CUT_JOIN_CONNECTION = 32780;  // "Cut/Join Connection" (F11)
constexpr UINT ID_SEPARATE = 32809;
constexpr UINT ID_JOIN = 32787;
constexpr UINT ID_GO_TO_PARTNER = 32850;
// Command ids of the view commands.
constexpr UINT ID_GO_TO_BLOCK = 32709;
constexpr UINT ID_PAGE_LAYOUT = 6022;
constexpr UINT ID_ALIGN_VERTICALLY = 32854;
constexpr UINT ID_ALIGN_HORIZONTALLY = 32855;


// Kinds of ClearSelection.
constexpr int SELECTION_ALL = 0;
constexpr int SELECTION_WIRES = 1;
constexpr int SELECTION_BLOCKS = 2;
constexpr int SELECTION_COMMENTS = 3;

// The picture under the wires of a block's look area (client pixels) and
// the key of the looks that drew it.
struct CLookSprite {
  unsigned long long nKey = 0;
  CRect rc;
  std::vector<DWORD> pixels;
};
// A value strip of a pass: its block, what it shows and where it paints.
struct CPassStrip {
  size_t nBlock;
  unsigned long long nHash;
  CRect rcPaint;
};
// A look area a pass draws, to be kept after it.
struct CLookSpriteMiss {
  size_t nBlock;
  unsigned long long nKey;
  CRect rc;
  std::vector<DWORD> pixels;
};

class CFenraView : public CScrollView, public CSimContext {
  DECLARE_DYNCREATE(CFenraView)

 public:
  CFenraView();
  ~CFenraView() override;

  CFenraDoc* GetDocument() const override;

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void UpdateScrollSizes();

  // Invalidates the whole client area without erasing (nothing without a window).
  void InvalidateView();
  // Invalidates the client area over these rectangles of the diagram
  // (diagram units), without erasing.
  void InvalidateDiagramAreas(const std::vector<CRect>& areas);
  // The pointer moved to pt (diagram units) in a wiring mode: the pin markers
  // it left and the ones it reached repaint, when they differ.
  void RepaintPointerPinMarkers(CPoint pt);
  // What waits to be painted since the last paint, in client pixels within
  // rcClient (a view without a window keeps count too); the wait is over.
  void TakePendingPaint(CRgn* pRgn, const CRect& rcClient);
  // One paint of a region of the client area (client pixels): the diagram
  // drawn into pMem over the region's rectangles, then copied to pTarget.
  void PaintRegion(CDC* pTarget, CDC* pMem, const CRgn& rgn);
  // Where the painting of a block reaches (diagram units).
  void AddBlockPaintArea(std::vector<CRect>& areas, const CBlockObj* pBlock);
  // The DC that measures texts as the paint maps them.
  CDC* MeasureDC();

  // ---- simulation passes over a picture of the last one (FenraViewPassPaint.cpp)
  // The clock asks for a pass: the window repaints, and the pass repaints
  // only what its evaluation changed when the picture of the last pass is
  // still what the window shows.
  void InvalidatePass();
  // A paint of what waits, as the window paints it (for a view without a
  // window too): a pass asked for paints over the last pass's picture when
  // it can, else everything waiting is painted, through pMem, into pTarget.
  void PaintPending(CDC* pTarget, CDC* pMem, const CRect& rcClient);
  // One pass painted over the last pass's picture in pMem: the blocks whose
  // drawing changed and the wires whose signal changed, with whatever lies
  // under or over them, and extraRects (client pixels); copied to pTarget.
  // FALSE, with nothing done, when there is no such picture (a full paint is
  // needed: the first pass, or zoom, scrolling, colours, page layout or the
  // diagram changed since).
  BOOL PaintSimulationPass(CDC* pTarget, CDC* pMem, const CRect& rcClient, const std::vector<CRect>& extraRects);
  // Whether the next pass can paint over the picture of the last one.
  BOOL HasPassPicture() const;
  // A window that comes forward was under another one, which painted over
  // its picture: its next paint draws it whole.
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  // What the last pass painted over the picture.
  int m_nPassChangedBlocks = 0;
  int m_nPassChangedWires = 0;
  int m_nPassLookSprites = 0;  // look areas put in from their sprites

  COLORREF m_crBackground = RGB(180, 180, 180);

  int m_nEditMode = EDIT_MODE_SELECT;
  // Entry p is 1 while a message text block of the document has priority p
  // (rebuilt from the blocks at the first update; the block sheet keeps it).
  int m_bPriorityUsed[16] = {};
  void RebuildPriorityUsed();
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
  // A new off-screen bitmap of the client size.
  void RebuildMemBitmap();
  // Grey over the part of the clip box that the sheet does not cover.
  void FillOutsideSheet(CDC* pDC, const CRect& clip);
  // The grid of pages, the power bus of a ladder diagram.
  // pAreas: only those parts of the sheet are filled (a partial repaint).
  void DrawPageGrid(CDC* pDC, const std::vector<CRect>* pAreas = nullptr);
  void DrawPageFrame(CDC* pDC, const RECT* pArea);
  // The wire being drawn, as one straight line.
  void DrawWireInProgress(CDC* pDC);
  // The rubber band or the wire being drawn.
  void DrawEditFeedback(CDC* pDC);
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
  // Zoom In and Zoom Out (View menu): one step, enabled below 4.0 and above 0.25.
  void OnZoomIn();
  void OnZoomOut();
  void OnUpdateZoomIn(CCmdUI* pCmdUI);
  void OnUpdateZoomOut(CCmdUI* pCmdUI);
  // Scroll position + half the client size, in device pixels.
  CPoint GetViewCentre();
  // x + 0.5 truncated for x >= 0, x - 0.5 truncated below.
  static int NearestInt(float x);
  // A client point in diagram units: (client + scroll position) / zoom,
  // truncated toward zero.
  CPoint ClientToDiagram(CPoint ptClient);
  // The mouse cursor in client coordinates (m_ptCursorNoWindow for a view
  // without a window).
  CPoint GetCursorClientPos() const override;
  // Whether this view is the active view of the main window's active frame
  // (a view of a program without a main window always is).
  BOOL IsActiveDiagramView() const;

  // The bitmap is declared first so that the DC drawing into it goes first.
  std::unique_ptr<CBitmap> m_pMemBitmap;  // bitmap of the client size
  std::unique_ptr<CDC> m_pMemDC;          // off-screen DC
  BOOL m_bMemDCReady = FALSE;
  // The off-screen bitmap does not hold this view's whole picture at its size
  // (new, or resized by a window command): the view draws even while another
  // view is active, so that every window shows its own program.
  BOOL m_bPictureStale = TRUE;
  BOOL m_bDrawingStalePicture = FALSE;   // the last OnDraw drew while another view was active
  // Invalidated since the last paint: everything, or these client rectangles.
  BOOL m_bPendingAll = TRUE;
  std::vector<CRect> m_pendingAreas;
  // The rectangles of the paint in progress (diagram units) when it paints
  // only some of its clip box.
  const std::vector<CRect>* m_pPaintAreas = nullptr;
  // Measures texts for AddPaintAreas without a paint in progress.
  std::unique_ptr<CDC> m_pMeasureDC;
  SIZE m_sizeScroll = {0, 0};        // diagram area x zoom, device pixels
  RECT m_rcRubberBand = {0, 0, 0, 0};
  CConnectLineObj m_wireDraft;       // the wire being drawn
  COLORREF m_crWireDraft = RGB(0, 0, 0);
  POINT m_ptCursorNoWindow = {-10000, -10000};

  // ======================================================================
  // Printing (FenraViewPrint.cpp)
  // ======================================================================

  // Print (Ctrl+P): Print Setup (not right after a preview), the capture of
  // the sheet at zoom 1.0, then the print dialog and the pages.
  void OnPrintDiagram();
  // Print Preview: Print Setup always, the capture, then the preview window.
  void OnPreviewDiagram();
  // Print direct: the last capture without asking (the sheet is captured
  // first when nothing was captured yet).
  void OnPrintDirect();
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  // The one view timer (printing's one-shot timer 8) is stopped when it fires.
  void OnTimer(UINT_PTR nIDEvent) override;
  // Runs Print Setup; on OK its choices become the print settings.
  BOOL AskPrintSetup();
  // Draws the whole sheet at one unit per pixel on white, without selection
  // marks, page grid or surround, and captures it into m_capture with its
  // snapshot file.
  void CaptureDiagram();
  // The drawing and the copy into m_capture alone (no snapshot file).
  void DrawCapture();
  // The sheet's pages: across x down.
  int GetPrintPageCount() const;
  // The power bus of a ladder diagram, made when missing and sized to the sheet.
  CBlockObj* SheetPowerBus();

  CCapBitmap m_capture;               // the printed picture and the print settings
  BOOL m_bNoPrinterTold = FALSE;      // this Print already said that no printer is installed

  // ======================================================================
  // Selection (FenraViewSelect.cpp)
  // ======================================================================

  // Clears the flags and the selection list of one kind of object
  // (SELECTION_WIRES, _BLOCKS, _COMMENTS) or of all (SELECTION_ALL).
  void ClearSelection(int nKind);
  // Select All: every block, wire and comment, with no current object.
  void OnEditSelectAll();
  // Enabled while not simulating when the document holds a block other than
  // a connector block, or a comment.
  BOOL CanSelectAll() const;
  void OnUpdateEditSelectAll(CCmdUI* pCmdUI);

  // ======================================================================
  // Editing with mouse and keyboard (FenraViewEdit.cpp, FenraViewMouse.cpp)
  // ======================================================================
  // The rules live in document/DiagramEdit.h; these members translate clicks,
  // drags and keys into them, keep the view's selection lists and current
  // objects in step, take the undo snapshots and repaint. All of them work on
  // a view without a window (tests), where captures and cursors do nothing.

  // Toolbox placement: checks the limits (telling the user why a block
  // cannot be placed) and makes the block at the clamped diagram point; NULL
  // when refused or the code has no class. The block is not yet added.
  CBlockObj* PlaceNewBlock(int nType, CPoint& pt);
  // FALSE (after notice 339) when the point lies outside the sheet; else TRUE
  // with the point pulled inside the margins. pComment: a comment being placed.
  BOOL ClampToDiagramArea(CPoint* pPoint, CBlockComment* pComment);
  // The placing click after the clamp: place, add, snapshot. Answers the new
  // block or NULL.
  CBlockObj* PlaceBlockAt(CPoint pt);
  // A new comment at the point (clamped); NULL when refused.
  CBlockComment* CreateCommentAt(int x, int y);

  // The select click: changes the selection and answers the next edit mode.
  int SelectClick(int x, int y, UINT nFlags);
  CBlockObj* SelectedBlockAt(CPoint pt) const;
  CBlockObj* SelectedBlockAtWithPins(CPoint pt) const;
  CConnectLineObj* SelectedLineAt(CPoint pt) const;
  CBlockComment* SelectedCommentAt(CPoint pt) const;
  BOOL IsBlockSelected(const CBlockObj* pBlock, BOOL bByNumber) const;
  BOOL IsLineSelected(const CConnectLineObj* pLine) const;
  BOOL IsCommentSelected(const CBlockComment* pComment) const;
  // Selects an object alone or adds it (flag and list together).
  void SelectObject(CBlockObj* pBlock);
  void SelectObject(CConnectLineObj* pLine);
  void SelectObject(CBlockComment* pComment);
  void DeselectObject(CBlockObj* pBlock);
  void DeselectObject(CConnectLineObj* pLine);
  void DeselectObject(CBlockComment* pComment);
  // The selection lists rebuilt from the objects' flags.
  void SyncSelectionLists();
  // Rubber band: selects what m_rcRubberBand overlaps.
  void SelectInRect();
  void SelectLinesBetweenSelectedBlocks(CBlockObj* pBlock);

  // Moves the selection with its wires; pKey is the arrow key or NULL.
  void MoveSelection(int dx, int dy, const UINT* pKey);
  void MoveLineSegment(int dx, int dy, CConnectLineObj* pLine, const UINT* pKey);
  // The same without the repaint.
  void ShiftLineSegment(int dx, int dy, CConnectLineObj* pLine, const UINT* pKey);
  BOOL IsNearPinEnd(int x, CConnectLineObj* pLine) const;
  // Scrolls when a drag comes within 10 pixels of the window's edge.
  void AutoScroll(BOOL bDragging, int x, int y);
  // Undoes the last step when it took the selection into the sheet's margins.
  void KeepSelectionInArea(int x, int y);
  // At the end of a mouse move: TRUE when the move was undone (notice 339).
  BOOL CheckMoveInsideSheet();

  // Erase: deletes the selection (no snapshot of its own).
  void DeleteSelection();
  void OnEditClear();
  void OnUpdateEditClear(CCmdUI* pCmdUI);
  // Takes an undo snapshot of the document.
  void SaveUndoSnapshot();
  // What a sheet's OK or Apply makes: an undo step when the program differs
  // from nBefore (its digest before; 0 counts as changed), none when it
  // changed nothing. Answers the program's digest now. The digest before is
  // nKnown where the caller knows it (a sheet's last Apply left it).
  ULONGLONG ProgramDigestForUndo(ULONGLONG nKnown = 0);
  ULONGLONG SaveUndoSnapshotIfChanged(ULONGLONG nBefore);
  void OnEditUndo();
  void OnEditRedo();
  // One step back (Undo) or forward (Redo) through the history.
  void StepHistory(BOOL bBack);
  void OnUpdateEditUndo(CCmdUI* pCmdUI);
  void OnUpdateEditRedo(CCmdUI* pCmdUI);
  // After a snapshot was read back: sheet extent, scroll sizes, text slots.
  void RefreshAfterRestore();

  // Commands that switch the edit mode.
  void OnToolboxCommand();
  void OnSelectionMode();     // tool button "Selection"
  void OnEditSelection();     // menu entry "Selection"
  void OnInsertComments();
  void OnUpdateSelectionMode(CCmdUI* pCmdUI);
  void OnUpdateInsertComments(CCmdUI* pCmdUI);
  // Options: the wire and background colours of this view, chosen in the colour chooser.
  void OnSetWireColor();
  void OnSetBackgroundColor();

  // Mouse and keys. The wiring modes (connect, wire drag, cut/join) and the
  // simulation clicks are extension points: see FenraViewMouse.cpp.
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  // Page Up/Down (-1, 1) and Ctrl+Home/End (-2, 2).
  void ScrollVertically(int nHow);
  // Wiring hooks of the mouse state machine: a press in the placing mode on
  // a pin that may start a wire (TRUE when a wire was started), the presses
  // and releases of the wiring modes, and the hover check of a pointer move.
  BOOL StartWireInPlaceMode(CPoint pt);
  void OnWireModeButtonDown(CPoint pt);
  void OnWireModeButtonUp(CPoint pt);
  void OnWireModeMouseMove(UINT nFlags, CPoint pt);
  // The target check shown by m_tip at the pointer (ptClient).
  void CheckWireTarget(CPoint pt, CPoint ptClient);
  // A drag ended (released or cut short): the hint it asked for on its way,
  // shown or still to come, would point where the pointer rests, which need
  // not be what it named. It goes; the next hover asks again.
  void EndDragHint();

  HCURSOR m_hArrowCursor = nullptr;   // the application's arrow
  HCURSOR m_hPlaceCursor = nullptr;   // placing a block (4509)
  CBlockComment* CurrentComment() const;
  // Makes the object the current one of its kind.
  void SetCurrentObject(CBlockObj* p);
  void SetCurrentObject(CConnectLineObj* p);
  void SetCurrentObject(CBlockComment* p);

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
  // The view of the program window in front: block code without a window of
  // its own (a new block's start stamps, a file being read) reads its
  // simulated clock (GetActiveSimTime) until another view is set or this one
  // goes away. NULL: the computer's clock.
  static void SetClockView(CFenraView* pView);
  // The Simulation Control state: the panel's, or a default one while there
  // is no panel.
  CSimControlState* GetSimControl();
  BOOL HasSimControlPanel();
  // "Now" of the simulated clock (the frame's, read afresh).
  SYSTEMTIME* GetSimTime(SYSTEMTIME* pTime) override { return GetSimClock()->GetSimTime(pTime); }
  const SYSTEMTIME& GetSimNow() const override { return m_stSimNow; }
  // m_stSimNow in milliseconds (SystemTimeToMs), computed once per value.
  long long GetSimNowMs() override;
  void FormatSimTime(CString& strText, BOOL bShortMonth, int nMode) override {
    GetSimClock()->FormatSimTime(strText, bShortMonth, nMode);
  }
  BOOL IsClockCounting() override { return GetSimControl()->IsClockCounting(); }
  BOOL IsRunningOrStepping() override;

  BOOL IsSimulating() const override { return m_nEditMode == EDIT_MODE_SIMULATION; }
  BOOL ShowsPinMarkers() const override;

  // Simulation (F3): enters simulation mode, or leaves it in simulation mode.
  void OnSimulation();
  // The command's enable state: the document holds a block or a comment and
  // no other view simulates.
  BOOL CanToggleSimulation() const;
  // Its menu item and tool button: enabled as above, checked while simulating.
  void OnUpdateSimulation(CCmdUI* pCmdUI);
  // Keys the main frame forwards: F3 ends a wire in progress and gives the
  // Simulation command.
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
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
  // One pass at once: painted when the window is shown, else evaluated
  // without drawing.
  void RunPassNow();
  // Evaluation passes run in simulation mode.
  long long m_nSimPassCount = 0;
  BOOL m_bOwnPass = FALSE;   // the pass under way is one the clock asked for
  // What the pass paints over: the view and diagram state its picture was
  // painted for (bValid FALSE: no picture).
  struct CPassPicture {
    BOOL bValid = FALSE;
    float fZoom = 0;
    CPoint ptOrigin;
    CPoint ptScreen;   // where the client area lies on the screen
    CRect rcClient, rcDiagram;
    COLORREF crBackground = 0, crWire = 0;
    CSize sizePage;
    int nPagesAcross = 0, nPagesDown = 0, nBlocks = 0, nLines = 0, nComments = 0;
    const CBlockObj* pCurBlock = nullptr;
    WORD wHardware = 0;
    bool operator==(const CPassPicture& o) const;
  };
  CPassPicture PassPictureKey(CDC* pMem, const CRect& rcClient) const;
  // After a paint of the whole client area: its picture serves the next pass
  // when the paint drew a noted simulation pass.
  void NotePassPicture(CDC* pMem, const CRect& rcClient);
  // The last pass drawn again from its notes over these client rectangles
  // (it evaluates nothing), copied to pTarget.
  void RepaintPassRects(CDC* pTarget, CDC* pMem, const CRect& rcClient, const std::vector<RECT>& rects);
  // The same over the picture under the wires: underRects where blocks
  // changed, wireRects (apart from them) where only wires did.
  void RepaintPassLayers(CDC* pTarget, CDC* pMem, const CRect& rcClient, const std::vector<RECT>& underRects,
                         const std::vector<RECT>& wireRects);
  // The lists a pass works with, kept from pass to pass.
  struct CPassLists {
    std::vector<CRect> areas, lookAreas, wireAreas, passAreas;
    std::vector<RECT> underRects, wireRects, wirePixels, rects, joined, recoloured, drawn;
    std::vector<CDC::CPixelRun> runs;
    std::vector<size_t> recolouredWires, lookBlocks, hitBlocks;
    std::vector<COLORREF> palette;
    std::vector<CPassStrip> strips;
    std::vector<const CLookSprite*> spriteHits;
    std::vector<CLookSpriteMiss> spriteMisses;
    std::vector<DWORD> pixelsA, pixelsB;
  } m_passLists;
  // The rectangles (bands from top to bottom, as SplitPassRects makes them)
  // for a copy from a bitmap whose pixels all hold: those of a band close
  // together joined, in joined.
  static const std::vector<RECT>& JoinedForCopy(const std::vector<RECT>& rects, std::vector<RECT>& joined);
  // A bitmap of the client's size with its DC, mapped as pMem.
  struct CPassSurface {
    std::unique_ptr<CBitmap> pBitmap;  // first, so that the DC lets go of it first
    std::unique_ptr<CDC> pDC;
    BOOL bValid = FALSE;               // it holds a picture
  };
  CDC* PassSurface(CPassSurface& surface, CDC* pMem, const CRect& rcClient);
  // The diagram areas whose drawing reaches these client rectangles.
  // (A list of the view's, until the next call.)
  const std::vector<CRect>& PassAreas(CDC* pDC, const std::vector<RECT>& rects, int nPixels = 6);
  // The last pass from its notes, where pAreas reach (NULL: everywhere),
  // without its wires when bUnderWires.
  void ReplayPass(CDC* pDC, const std::vector<CRect>* pAreas, BOOL bUnderWires);
  // The bitmap a pass is drawn into before its rectangles go into the
  // picture.
  CPassSurface m_passScratch;
  // Which wire each pixel of the picture shows (PassWireId: a one-pixel
  // wire's pen drew it last), kPassNoWire (no wire) or kPassMixed (a dot, a
  // comment or anything else over the wires): a wire whose colour alone
  // changed takes its new colour in its own pixels of the picture, with no
  // drawing. Not kept while edit feedback shows.
  CPassSurface m_passIds;
  static constexpr COLORREF kPassNoWire = RGB(255, 255, 255), kPassMixed = RGB(0, 0, 0);
  static COLORREF PassWireId(size_t nIndex) { return static_cast<COLORREF>(nIndex + 1); }
  void BuildPassIds(CDC* pMem, const CRect& rcClient);
  // The wires into a picture of which wire shows where, in list order or
  // the other way round.
  void DrawWireIds(CDC* pIds, BOOL bReversed);
  // The pixels where the two pictures differ become kPassMixed in pIds.
  void MarkDifferingPixels(CDC* pIds, const CDC* pOther, const CRect& rcClient);
  // (A ladder diagram's wires drawn the other way round.)
  CPassSurface m_passIdsReversed;
  BOOL ShowsEditFeedback() const;
  // Of each wire, from the picture of which wire shows where: its own
  // pixels, and where anything else lies over its pen.
  struct CWirePixels {
    std::vector<RECT> own, covered;
  };
  std::vector<CWirePixels> m_passWirePixels;
  // The colour of each wire's own pixels, by PassWireId.
  const std::vector<COLORREF>& PassWirePalette();
  // Pictures under the wires of blocks' look areas, kept by what drew them
  // (a block whose colours alone changed takes its look area from one
  // instead of drawing it again): a few for each block, the last used
  // first. They last while the picture's mapping and diagram do.
  static constexpr size_t kLookSprites = 4;
  std::vector<std::array<CLookSprite, kLookSprites>> m_lookSprites;
  // Cell by cell of a grid over the diagram, the blocks whose paint areas
  // reach the cell.
  std::vector<std::vector<size_t>> m_passGrid;
  CRect m_rcPassGrid;
  int m_nPassGridColumns = 0;
  std::vector<unsigned long long> m_lookHashes;  // of m_passLooks in the pass, 0: not yet
  unsigned long long LookHash(size_t nIndex);
  // What the picture under the wires shows in the client rectangle rc (the
  // look area of block nIndex): the looks of the blocks and strips whose
  // drawing reaches it.
  unsigned long long LookAreaKey(size_t nIndex, const CRect& rc, CDC* pMem);
  // The look areas of lookAreas (blocks lookBlocks) as client rectangles,
  // into underRects where they are drawn, or the sprite that holds them.
  void TakeLookAreas(CDC* pMem, const CRect& rcClient, std::vector<RECT>& underRects);
  // After the picture under the wires is drawn in the scratch bitmap: the
  // look areas just drawn noted; after the pass, kept.
  void KeepLookSprites(CDC* pScratch);
  void StoreLookSprites();
  // What is known of the picture's looks (shown parameter texts, kept look
  // areas and the grid they are keyed by) forgotten: after a full drawing,
  // or when the picture's mapping or diagram changes.
  void ForgetShownLooks();
  BOOL m_bReplayUnderWires = FALSE;
  // These client rectangles of pSource copied to pTarget, pixel for pixel.
  static void CopyRects(CDC* pTarget, CDC* pSource, const std::vector<RECT>& rects);
  // The blocks as the pass noted them, where the paint in progress reaches.
  void ReplayPassBlocks(CDC* pDC);
  // Where block nIndex of the list paints (kept while the picture lasts).
  struct CPassExtent {
    const CBlockObj* pBlock = nullptr;
    CRect rcPaint;
    CRect rcLook;  // where a change of its colours alone shows
  };
  const CPassExtent& PassBlockExtent(size_t nIndex, const CBlockObj* pBlock);
  // Where the change of block nIndex's look from `before` to `now` paints:
  // the strips that changed, the block if its own drawing changed (into
  // lookAreas where only its colours did: no texts of its own reach past it).
  void AddLookChangeAreas(std::vector<CRect>& areas, std::vector<CRect>& lookAreas, size_t nIndex,
                          const CPassLook& before, const CPassLook& now);
  // The wires of the pass: colour and selection.
  void DrawPassLines(CDC* pDC, BOOL bSim, int nRunState, COLORREF crStopped);
  CPassPicture m_passPicture;
  CPassPicture m_extentsKey;    // the picture m_passExtents were measured for
  BOOL m_bPassPending = FALSE;  // the clock asked for a pass
  BOOL m_bPassNoted = FALSE;    // the last drawing pass noted every block's look
  BOOL m_bRecordOnly = FALSE;   // the pass notes the looks and draws nothing
  BOOL m_bReplayPass = FALSE;   // the drawing shows the noted looks, evaluating nothing
  int m_nPassRunState = 0;
  COLORREF m_crPassStopped = 0;
  std::vector<CPassLook> m_passLooks, m_prevLooks;
  std::vector<DWORD> m_passWireLooks, m_prevWireLooks;
  std::vector<CPassExtent> m_passExtents;
  // The parameter texts the picture shows, where known (block by block, as
  // last repainted whole); a full drawing forgets them.
  struct CShownText {
    const CBlockObj* pBlock = nullptr;
    CString text;
  };
  std::vector<CShownText> m_shownTexts;
  // Whether block nIndex's parameter text (if it has one) is as the
  // picture shows it; if not (or not known), the picture is to show it as
  // it is now.
  bool ParamTextAsShown(size_t nIndex, const CBlockObj* pBlock);
  // Colour of a wire in the pass: by the value at its output end while a run
  // is started.
  COLORREF GetSimWireColor(const CConnectLineObj* pLine) const;
  // The wire at a connector block (the first in list order, as
  // CFenraDoc::FindConnectorLine answers). Inside a drawing pass from a table
  // made once for the pass, so that every receiving connector does not search
  // all wires; outside a pass the document's own search.
  CConnectLineObj* FindConnectorLine(CBlockObj* pConnector) override;
  // Ladder diagrams: the blocks wired to input nPin of pBlock when several
  // wires meet there, else NULL. Inside a drawing pass from a table made once
  // for the pass; outside a pass (or for another document) by a walk over
  // that document's wires.
  const std::vector<CBlockObj*>* FindJoinedSources(CBlockObj* pBlock, int nPin) override;

  // Panels and live sheets (through the host; nothing without one).
  void UpdateInputControl(CBlockObj* pBlock) override;
  void UpdateOutputControl(CBlockObj* pBlock) override;
  // After a block's parameters were applied in simulation: the Inputs and
  // Outputs panels make their controls anew.
  void RebuildPanelControls(CBlockObj* pBlock);
  void ShowCurrentValue(CBlockObj* pBlock) override;

  // Simulated input ranges.
  void UpdateAnalogInputRange(CBlockObj* pBlock);
  void GetAnalogRange(CBlockObj* pBlock, int* pMin, int* pMax);
  void UpdateSourceAnalogRanges(CBlockObj* pBlock);
  void CollectAnalogConsumers(CBlockObj* pBlock, int* pCount, BOOL bFollow);

  // ======================================================================
  // Block properties and the modeless block sheets (FenraViewProps.cpp)
  // ======================================================================

  // The parameter pages' sheets (installed at start; NULL: no sheet opens).
  static void SetBlockSheetFactory(CBlockSheetFactory* pFactory);
  static CBlockSheetFactory* GetBlockSheetFactory();
  // Command 32829: the sheet of the current comment, then of the current block.
  void OnBlockProperties();
  void OnUpdateBlockProperties(CCmdUI* pCmdUI);
  // A double click at pt (diagram units): the block under it becomes current
  // and its sheet opens, or a function block's digital input is negated.
  // TRUE when the properties command ran.
  BOOL DoubleClick(CPoint pt);
  // "B3 [AND]": the current block's reference and its type's title.
  void GetBlockSheetCaption(CString& strCaption);
  CModelessBlockSheet* FindBlockSheet(int nBlockId);
  BOOL IsBlockSheetOpen();
  BOOL CreateBlockSheet(const CString& strCaption);
  BOOL ShowBlockSheet();
  BOOL RetargetBlockSheet(int nOldId, int nNewId);
  // A sheet whose window goes takes itself out of the lists.
  void RemoveBlockSheet(CWnd* pSheet);
  // Destroys every modeless sheet (leaving simulation, the view going).
  void CloseModelessSheets();
  // The block's open sheet shows its live value.
  void ShowSheetValue(CBlockObj* pBlock);
  LRESULT OnApplyBlockParams(WPARAM wParam, LPARAM lParam);
  void RunCommentSheet();
  void GrowDiagramToComment(const CBlockComment* pComment);
  CModelessBlockSheet* m_pNewBlockSheet = nullptr;  // built, not yet shown

  // ======================================================================
  // The message text display of the simulation (FenraViewMessageTexts.cpp)
  // ======================================================================

  // The display sheets (installed at start; NULL: no display opens).
  static void SetMessageTextSheetFactory(CMessageTextSheetFactory* pFactory);
  // A new display sheet in m_pMsgTextSheet, without a window yet; FALSE when
  // one exists already (or none can be made).
  BOOL CreateMessageTextSheet(const CString& strCaption);
  // Makes the window of the sheet just created; on failure the sheet goes.
  BOOL ShowMessageTextSheet();
  // Runs the message text blocks: the first that switches on opens the
  // display (or brings its page forward); when one switches off, the
  // display moves to the highest message still on, or closes with none on.
  void UpdateMessageTextDisplay() override;
  // The open display sheet, NULL when there is none.
  CMessageTextSheet* GetMessageTextSheet() const;
  // Closes an open display and opens it again, so that its pages follow
  // the messages' present priorities; nothing when none is open.
  void ReopenMessageTextDisplay();
  BOOL m_bSimCheck = FALSE;

  // ======================================================================
  // Pin names, hover-hint resources, editing state (FenraViewPins.cpp)
  // ======================================================================

  // Pin-name table: one row per block type; entries 0-3 label the inputs,
  // PIN_TITLE_INDEX holds the type's title, the rest stay empty.
  static constexpr int PIN_NAME_ROWS = 117;
  static constexpr int PIN_NAME_COLUMNS = 21;
  static constexpr int PIN_TITLE_INDEX = 20;
  static constexpr int POWER_BUS_PIN_ROW = 116;
  static constexpr int TEXT_SLOTS = 16;

  // Empties the table and fills every row with its labels and title.
  void LoadPinNames();
  // Row of a type code, -1 when the code has none.
  static int GetPinNameRowOfType(int nType);
  // Row of a block (the power bus has its own), -1 when none.
  static int GetPinNameRow(const CBlockObj* pBlock);
  // Entry nPin (0-20, 20: the title) of the block's row; empty when the
  // block has no row or nPin lies outside the row.
  const CString& GetPinName(const CBlockObj* pBlock, int nPin) const;
  // Clears the sixteen message-text slot flags, then marks the slot of every
  // message-text block of the document.
  void MarkTextSlotsInUse();
  // The plain factory (no limits, no position) with this view's message-text
  // slot flags: the upload decoder and the LAD to FBD conversion use it.
  CBlockObj* CreateBlockByType(int nType) { return ::CreateBlockByType(nType, m_bTextSlotUsed); }

  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

  BOOL m_bSnapshotAfterWire = TRUE;  // a completed wire takes an undo snapshot
  BOOL m_bTextSlotUsed[TEXT_SLOTS] = {};
  CBlockObj* m_pValueWndBlock = nullptr;  // block of the open analog value window
  CObList m_blockSheets;                  // open modeless block sheets (CWnd)
  CObList m_ladSheets;                    // open modeless ladder I/O sheets (CWnd)
  CWnd* m_pMsgTextSheet = nullptr;        // the "Message texts" display sheet
  CWnd* m_pValueWnd = nullptr;            // the open analog value window
  int m_nPlaceType = 0;                   // type chosen in the toolbox
  POINT m_ptWireLast = {0, 0};            // last point of the wire being drawn
  BOOL m_bCtxBlock = TRUE;                // what the last right click found
  BOOL m_bCtxLine = TRUE;
  BOOL m_bCtxComment = TRUE;
  std::unique_ptr<CFont> m_pTipFont;      // font of the hover hints
  HCURSOR m_hConnectPinCursor = nullptr;  // connecting, over a pin (192)
  HCURSOR m_hConnectCursor = nullptr;     // connecting (191)
  HCURSOR m_hCutJoinCursor = nullptr;     // cut/join (167)
  HCURSOR m_hCommentCursor = nullptr;     // placing a comment (232)
  POINT m_ptKeyRef = {0, 0};              // last pointer position, diagram units
  // The wires as a drag of blocks, comments or a wire found them: a drag cut
  // short puts them back as they were.
  struct DragOriginWire {
    CConnectLineObj* pLine;
    POINT ptStart;
    POINT ptEnd;
    int nSrcId, nDstId, nSrcPin, nDstPin;
    CBlockObj* pSrcBlock;
    CBlockObj* pDstBlock;
    CPointArray route;
    CPointArray junctions;
  };
  std::vector<DragOriginWire> m_dragOrigin;
  BOOL m_bDragOriginKept = FALSE;
  // A right press cut a drag short: its release opens no context menu.
  BOOL m_bRightPressCancelled = FALSE;
  // The second points of the blocks and comments before a press took them
  // as where a drag begins: what the press moved nothing of gets its own
  // back, so that a click changes nothing a save writes.
  std::vector<std::pair<CBlockObj*, POINT>> m_pressBlockPoints;
  std::vector<std::pair<CBlockComment*, POINT>> m_pressCommentPoints;
  void NotePressPoints();
  void GiveBackPressPoints();
  CRect m_rcPointerMarkers;               // pin markers under the pointer (diagram units)
  int m_nDragSegment = 0;                 // wire segment being dragged
  int m_bKeyMoveVertical = 0;             // 0 vertical, 1 horizontal, -1 inner points
  CWnd* m_pBlockSheet = nullptr;          // modeless sheet being created
  CWnd* m_pLadSheet = nullptr;
  CString m_strPinNames[PIN_NAME_ROWS][PIN_NAME_COLUMNS];
  BOOL m_bAskPrintSetup = TRUE;           // Print shows Print Setup first
  BOOL m_bPrintParams = FALSE;            // print block parameters after the program
  POINT m_ptLastClick = {0, 0};           // last left or right press, diagram units
  POINT m_ptPasteOrigin = {0, 0};         // smallest x and y of the pasted items
  int m_nWireTargetState = 0;             // 0 acceptable, 1 incompatible, 2 loop
  HICON m_hTipIcon = nullptr;             // icon of the hover hints

  // ======================================================================
  // Wiring (FenraViewWire.cpp), connector compatibility and feedback loops
  // (FenraViewLoops.cpp), junction dots (FenraViewJunctions.cpp). Window-free:
  // the image decoder and the tests wire through them without a window.
  // ======================================================================

  // The name the program-image decoder uses for m_bSnapshotAfterWire.
  BOOL& m_bUndoOnConnect = m_bSnapshotAfterWire;

  // The pin of the block under (x, y), -1 when none (or no block).
  int PinAtPoint(CBlockObj* pBlock, int x, int y) const;
  // The wires with either end at the block, in line-list order; their count.
  int GetBlockLines(CPtrArray* pLines, CBlockObj* pBlock) const;
  int GetBlockLines(CObList* pLines, CBlockObj* pBlock) const;
  // The wires with an end at the pin, in line-list order; their count.
  int GetPinLines(CObList* pLines, CBlockObj* pBlock, int nPin) const;
  int CountPinLines(CBlockObj* pBlock, int nPin) const;
  // TRUE when a wire other than pLine has an end at the pin.
  static BOOL PinHasOtherLine(const CFenraDoc* pDoc, CBlockObj* pBlock, CConnectLineObj* pLine, int nPin);
  // One wire-drawing click at (x, y), diagram units: the first starts the
  // wire at a pin, the second completes it at another. A given block and pin
  // replace the hit tests; bForce skips the refusals of invalid,
  // incompatible and looping targets and of an occupied start input.
  void ConnectPins(int x, int y, CBlockObj* pBlock, int nPin, BOOL bForce);
  // Builds in this view's (empty) document the function block diagram that
  // does what the ladder document does; the ladder document is not changed.
  // FALSE, with this document left empty and the reason in *pWhy for the
  // caller to show, when a contact reads a coil or function block the ladder
  // does not have or a gate the ladder needs finds no function-block number.
  BOOL ConvertLadToFbd(CFenraDoc* pLadder, CString* pWhy = nullptr);
  // The converted diagram's columns and rows, and its wires from the pin entries.
  void LayoutConvertedDiagram();
  void WireConvertedDiagram();
  // A wire between two pins without any check and without an undo snapshot.
  CConnectLineObj* CreateLineBetween(POINT ptStart, CBlockObj* pStart, int nStartPin, POINT ptEnd, CBlockObj* pEnd,
                                     int nEndPin);
  // Moves the dragged end of m_pCurLine (m_nDragEnd) to the pin; FALSE and
  // m_nWireTargetState set when the pin is refused (nothing changes then).
  BOOL ReattachLineEnd(int x, int y, CBlockObj* pBlock, int nPin);
  // Keeps the verticals of a wire whose segment was dragged between its ends.
  void NormalizeDraggedRoute(CConnectLineObj* pLine);
  void ShiftLineRoute(CConnectLineObj* pLine, int dx, int dy, BOOL bInnerOnly);
  // Both ends' pin source entries name the block at the other end.
  void LinkPinSources(CConnectLineObj* pLine);
  // Abandons the wire being drawn.
  void ResetEditState();
  // Notes where a drag begins; a drag cut short (Escape, the right button)
  // puts the dragged objects and every wire back there, leaves the mouse
  // free and makes no undo step: the program is as before the drag.
  void KeepDragOrigin();
  BOOL CancelDrag();
  void UpdateLinesAfterRenumber(int nOldId);
  void RefreshLineNumbers();
  // Re-routes every wire with a segment across a block other than its own
  // ends along its rebuilt route; the number of such wires.
  int MarkLinesCrossingBlocks();
  // The pin's point, as WirePinPoint gives it: the centre of its marker (for
  // the power bus, x of the rail and the given y). FALSE when the block has no
  // such pin.
  BOOL GetPinCentre(CBlockObj* pBlock, int nPin, int y, POINT* pPt) const;
  // The power bus of a ladder document when (x, y) lies in its zone (the rail
  // widened by 7 to each side), else NULL.
  CBlockObj* PowerBusAt(POINT pt) const;

  // May the output side feed the input pin of the input side? Connector
  // blocks are looked through to the blocks behind their pair.
  BOOL AreConnectorsCompatible(CBlockObj* pOut, CBlockObj* pIn, int nPin) const;
  // The document's wire rule for a wire between pin nA of pA and pin nB of
  // pB (either one the output): 0 when it may be, 1 when the input takes
  // another kind of value, 2 when it wires a block into itself.
  int WireRuleState(CBlockObj* pA, int nA, CBlockObj* pB, int nB) const;
  // Non-zero when the wire (in progress, or an existing one whose end is
  // dragged) joined to the target pin would close a loop that a function
  // block diagram refuses.
  int CreatesLoopFbd(CConnectLineObj* pLine, CBlockObj* pTarget, int nPin) const;
  // TRUE when the wire, which is in the document's line list (or points at
  // its new end), closes a ladder loop.
  BOOL CreatesLoop(CConnectLineObj* pLine) const;
  // Clears the visit marks of the blocks and the power bus (bLines FALSE) or
  // of the wires (bLines TRUE).
  void ClearLoopMarks(BOOL bLines);

  // Junction dots of the wires at (block, pin) against pLine.
  void UpdateJunctions(CConnectLineObj* pLine, CBlockObj* pBlock, BOOL bValidate, int nPin);
  void MarkJunctionsForList(CObList& lines, CConnectLineObj* pLine, int nPin);
  int MarkJunctions(CConnectLineObj* pOther, CConnectLineObj* pLine, int nPin);
  // Drops every dot through which only one wire passes.
  void ValidateJunctions(CObList& lines);

  // ======================================================================
  // The mouse in the wiring modes and in simulation (FenraViewWireMouse.cpp)
  // ======================================================================

  // A right release abandons a wire being drawn.
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  // Every message passes the hover hint first.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The wiring part of a press, release and move at a diagram point; TRUE
  // when the mode's wiring handled it.
  BOOL WireButtonDown(UINT nFlags, POINT pt);
  BOOL WireButtonUp(UINT nFlags, POINT pt);
  BOOL WireMouseMove(UINT nFlags, POINT pt);
  // Completes a wire end drag at the point: re-attached to the pin there, or
  // back to its stored point.
  void FinishEndDrag(POINT pt);
  // The target check: sets m_nWireTargetState for the pin under the point
  // and gives the hover hint (the pin's name, or why a wire cannot end there).
  CString CheckWireTargetText(POINT pt);
  // Connect (F5): the connect mode, or back to selecting.
  void OnConnectMode();
  void OnUpdateConnectMode(CCmdUI* pCmdUI);
  // Simulation clicks: switching, pressing and setting inputs. The press
  // answers FALSE when refused because the run is not running.
  BOOL SimulationButtonDown(POINT pt);
  // Switches the input a ladder contact stands on: the contact and every
  // other contact on its operand (a break contact the other way).
  void SwitchLadderContact(CBlockObj* pContact);
  void SimulationButtonUp(POINT pt);
  // The analog value window of a simulated input (made by the simulation host).
  void OpenAnalogValueWindow(CBlockObj* pBlock);
  void CloseAnalogValueWindow();

  // ======================================================================
  // Clipboard (FenraViewClipboard.cpp). Window-free: CopySelection answers
  // the records a copy puts on the clipboard, PasteRecords pastes them.
  // ======================================================================

  void OnEditCopy();
  void OnEditCut();  // Copy, then Erase
  void OnEditPaste();
  void OnUpdateEditCopy(CCmdUI* pCmdUI);  // serves Cut too
  void OnUpdateEditPaste(CCmdUI* pCmdUI);
  // A block or a comment is selected and the document is not simulating.
  BOOL CanCopy() const;
  // The clipboard offers the view's format and the document is not simulating.
  BOOL CanPaste() const;
  // Copy without the clipboard: remembers the source document, completes the
  // selected connector pairs (or drops the incomplete ones from the
  // selection) and answers the records of the selection, kept as this
  // program's last copy (ClipboardRecords.h).
  std::vector<BYTE> CopySelection();
  void CompleteConnectorPairs();
  // The whole paste of clipboard records: FALSE when refused (the user was
  // told why, unless he declined the question), with the document unchanged.
  // bOwnCopy: the records are this program's last copy; others come from an
  // unknown source, which a paste takes as a closed program copied from.
  BOOL PasteRecords(const BYTE* pData, size_t nSize, BOOL bOwnCopy = TRUE);
  // The program the records being pasted were copied from; NULL when it is
  // closed or unknown.
  CFenraDoc* m_pPasteSource = nullptr;
  // The steps of a paste, on the records read into the selection lists.
  BOOL ReadClipboardArchive(const BYTE* pData, size_t nSize, CString* pError);
  // Language and hardware checks; FALSE with the refusal's text (empty when
  // the user declined to paste without connections).
  BOOL PasteFromArchive(CString* pMessage, BOOL* pConnections);
  // The notice id of the first limit the pasted blocks would exceed, 0 when none.
  UINT CheckPasteLimits() const;
  // The pasted blocks take what their types and the pasted wires say
  // (FitRecordsToTypesAndWires), whatever the data said; FALSE with the
  // reason when they cannot.
  BOOL FitPastedRecords(CString* pRefusal);
  int SumPastedMemory() const;
  int CountPastedNamedBlocks() const;
  int CountPastedFunctionBlocks() const;
  int CountPastedOfType(int nType) const;
  CBlockObj* FindPastedBlock(int nId) const;
  // Deletes what a refused paste read and selects again what was selected.
  void DiscardPasted();
  // Takes the pasted objects (the selection lists) out of the document again.
  void TakeBackPasted();

  // ======================================================================
  // Connection commands and connector pairs (FenraViewConnect.cpp)
  // ======================================================================

  // Both outer blocks of the connector's pair (the start blocks of the wires
  // ending at the connector and at its partner) are selected.
  BOOL IsConnectorPairCovered(CBlockObj* pConnector) const;
  // Cut/Join Connection (F11): the cut/join mode, or back to selecting.
  void OnCutJoinConnection();
  void OnUpdateCutJoinConnection(CCmdUI* pCmdUI);
  // The context menu's Seperate, Join and Go To Partner.
  void OnSeparate();  // at m_ptLastClick
  void OnJoin();
  void OnGoToPartner();
  // What Seperate does at a point: a wire is cut into a pair, a pair's wire
  // or connector is joined again (the cut/join click).
  void SeparateOrJoinAt(POINT pt);
  // Cuts the current wire into a connector pair: one undo step.
  void SeparateConnection();
  // The far ends of the wires at a connector: the outputs feeding a sending
  // one, the inputs a receiving one feeds.
  static std::vector<WireEnd> WireEndsAt(const CFenraDoc& doc, CBlockObj* pConnector);
  // Draws a wire between two pins with the two clicks of the connection
  // tool, every rule of a click asked; empty when it was made, else why not.
  // The view is left with no wire in progress either way.
  CString DrawWireByClicks(const WireEnd& from, const WireEnd& to);
  // A connector for the current wire (not added); *pOut: the wire end its
  // wire starts from.
  CBlockObj* CreateConnector(int nType, POINT* pOut);
  void PlaceConnectorFreeSpot(CBlockObj* pBlock);
  BOOL FindFreeSpotOffset(const CBlockObj* pBlock, POINT* pOffset, int nAttempt) const;
  BOOL ConnectorSpotTaken(const CBlockObj* pBlock, POINT offset) const;
  // Cuts every wire that crosses a block into a connector pair; how many.
  // One undo step for all of them.
  int SeparateCrossingLines();
  BOOL m_bSeparatingAll = FALSE;  // SeparateCrossingLines is at work

  // ======================================================================
  // View commands (FenraViewCommands.cpp)
  // ======================================================================

  // Centres the block in the window and makes it the only selected block
  // (Go To Block calls it for each choice).
  void ScrollToBlock(int nBlock);
  void OnGoToBlock();  // Ctrl+G
  // Page Layout: the dialog, then the sheet of the chosen pages.
  void OnPageLayout();
  // Lines the selected blocks and comments up with the first selected
  // block: 0 its x (vertically), 1 its y; one undo step when anything moved.
  void AlignSelection(int nDirection);
  void OnAlignVertically();
  void OnAlignHorizontally();
  void OnUpdateAlign(CCmdUI* pCmdUI);
  // Save and Save As: disabled while simulating.
  void OnUpdateFileSave(CCmdUI* pCmdUI);
  // The popup of the context menu that the last right press calls for (an
  // index of menu 141), -1 for none; clears what that popup leaves out.
  int ChooseContextPopup();
  // Makes the Edit items of that popup owner-drawn (the main window paints
  // them with their pictures): Paste in the empty-space popup, Cut, Copy and
  // Delete in the selection popups, Delete in the wire and connector popups.
  static void MarkEditItemsOwnerDrawn(CMenu* pPopup, int nPopup);
  // Shown after a right release, at the screen point.
  void OnContextMenu(CWnd* pWnd, CPoint point);

  CIconTipWnd m_tip;        // the hover hint
  CString m_strTipText;     // the last hint the target check gave

 private:
  friend class CCrossingCuts;
  // Wiring steps (FenraViewWire.cpp).
  void CompleteWire(BOOL bForce);
  void FinishNewLine(CConnectLineObj* pLine, BOOL bReroute);
  // What a pass over many wires keeps current while it changes them, so
  // that the wiring steps look there instead of over every wire: the wires
  // at a pin (in line-list order) and how many wires pass each point
  // (within 1 unit). GetPinLines and ValidateJunctions ask it while set.
  class CWireLookup {
   public:
    virtual ~CWireLookup() = default;
    virtual const std::vector<CConnectLineObj*>& LinesAt(const CBlockObj* pBlock, int nPin) const = 0;
    virtual std::vector<int> CountLinesAt(const std::vector<POINT>& points) const = 0;
  };
  const CWireLookup* m_pWireLookup = nullptr;
  // The arrow cursor and no capture (nothing without a window).
  void RestoreArrowCursor();
  BOOL IsOnWireStart(POINT pt) const;
  BOOL WireTargetAt(POINT pt, CBlockObj** ppBlock, int* pPin) const;
  void FollowPointer(CConnectLineObj* pLine, POINT pt, BOOL bStartSide);
  BOOL TargetClosesLoop(CConnectLineObj* pLine, CBlockObj* pTarget, int nPin);
  void ResetBlocksForSimulation(const SYSTEMTIME& now);
  void ResetBlocksAfterSimulation();
  void ApplyPassStamps(CBlockObj* pBlock, int nRunState, BOOL bClockChanged, long long nJumpMs);

  CSimulationHost* m_pSimHost = nullptr;
  // The view set with SetClockView (user-interface thread only).
  static inline CFenraView* s_pClockView = nullptr;
  CSimClock m_ownSimClock;
  CSimControlState m_ownSimControl;
  SYSTEMTIME m_stSimNowOfMs = {};
  long long m_nSimNowMs = 0;
  BOOL m_bSimNowMsValid = FALSE;
  BOOL m_bInPass = FALSE;                // a drawing pass is under way
  BOOL m_bConnectorLinesReady = FALSE;   // m_passConnectorLines is made for it
  // The first wire at each connector of the document of the pass, by the
  // connector's address; the list keeps its room from pass to pass.
  std::vector<std::pair<const CBlockObj*, CConnectLineObj*>> m_passConnectorLines;
  const CBlockDocument* m_pConnectorLinesDoc = nullptr;  // the document m_passConnectorLines was made of
  BOOL m_bJoinsReady = FALSE;            // m_passJoins is made for the pass
  CLadderJoins m_passJoins;
  std::vector<CBlockObj*> m_joinScratch;  // FindJoinedSources outside a pass

 protected:
  DECLARE_MESSAGE_MAP()
};

// The one view in simulation mode, NULL when none.
extern CFenraView* g_pSimulatingView;

// Names of the base unit and the extension modules; every new view refills
// it with "Main", "Ext.1" ... "Ext.7".
extern CList<CString, const CString&> g_moduleNames;
void FillModuleNames();
