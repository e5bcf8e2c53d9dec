/*
 * Routes the editor's menu, toolbar and message commands to the view's handlers and prepares a
 * view for its document. The constructor sets up what needs no document; the first update then
 * sizes the scroll area and derives the text slot and priority tables from the document's blocks.
 * Update handlers are asked for the state of their items and answer from the current edit mode, so
 * no separate enabled flags are kept. Some serve two commands: Save with Save As, Copy with Cut,
 * and both alignments.
 */
#include "editor/FenraView.h"

#include "editor/BlockSheets.h"

#include <cmath>

#include "blocks/BlockFields.h"
#include "blocks/BlockPainter.h"
#include "document/FenraDoc.h"
#include "drawing/DiagramPainter.h"

// The framework can create the view from its runtime class, which calls the constructor without
// arguments; that constructor has to remain available.
IMPLEMENT_DYNCREATE(CFenraView, CScrollView)

BEGIN_MESSAGE_MAP(CFenraView, CScrollView)
  ON_COMMAND(32795, &CFenraView::OnSetWireColor)
  ON_COMMAND(32818, &CFenraView::OnSetBackgroundColor)
  ON_COMMAND(ID_SIMULATION, &CFenraView::OnSimulation)
  ON_UPDATE_COMMAND_UI(ID_SIMULATION, &CFenraView::OnUpdateSimulation)
  ON_COMMAND(ID_EDIT_SELECT_ALL, &CFenraView::OnEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CFenraView::OnUpdateEditSelectAll)
  ON_COMMAND(ID_VIEW_ZOOM_IN, &CFenraView::OnZoomIn)
  ON_COMMAND(ID_VIEW_ZOOM_OUT, &CFenraView::OnZoomOut)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_IN, &CFenraView::OnUpdateZoomIn)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_OUT, &CFenraView::OnUpdateZoomOut)
  ON_COMMAND(ID_TOOLBOX_SELECT, &CFenraView::OnToolboxCommand)
  ON_COMMAND(ID_EDIT_UNDO, &CFenraView::OnEditUndo)
  ON_COMMAND(ID_EDIT_REDO, &CFenraView::OnEditRedo)
  ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CFenraView::OnUpdateEditUndo)
  ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CFenraView::OnUpdateEditRedo)
  ON_COMMAND(ID_EDIT_CLEAR, &CFenraView::OnEditClear)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, &CFenraView::OnUpdateEditClear)
  ON_COMMAND(ID_SELECTION_MODE, &CFenraView::OnSelectionMode)
  ON_UPDATE_COMMAND_UI(ID_SELECTION_MODE, &CFenraView::OnUpdateSelectionMode)
  ON_COMMAND(ID_EDIT_SELECTION, &CFenraView::OnEditSelection)
  ON_COMMAND(ID_INSERT_COMMENTS, &CFenraView::OnInsertComments)
  ON_UPDATE_COMMAND_UI(ID_INSERT_COMMENTS, &CFenraView::OnUpdateInsertComments)
  ON_COMMAND(ID_CONNECT_MODE, &CFenraView::OnConnectMode)
  ON_UPDATE_COMMAND_UI(ID_CONNECT_MODE, &CFenraView::OnUpdateConnectMode)
  ON_COMMAND(ID_FILE_PRINT, &CFenraView::OnPrintDiagram)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CFenraView::OnPreviewDiagram)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &CFenraView::OnPrintDirect)
  ON_COMMAND(ID_BLOCK_PROPERTIES, &CFenraView::OnBlockProperties)
  ON_UPDATE_COMMAND_UI(ID_BLOCK_PROPERTIES, &CFenraView::OnUpdateBlockProperties)
  ON_MESSAGE(WM_APPLY_BLOCK_PARAMS, &CFenraView::OnApplyBlockParams)
  ON_COMMAND(ID_EDIT_COPY, &CFenraView::OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT, &CFenraView::OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE, &CFenraView::OnEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CFenraView::OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CFenraView::OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CFenraView::OnUpdateEditPaste)
  ON_COMMAND(ID_CUT_JOIN_CONNECTION, &CFenraView::OnCutJoinConnection)
  ON_UPDATE_COMMAND_UI(ID_CUT_JOIN_CONNECTION, &CFenraView::OnUpdateCutJoinConnection)
  ON_COMMAND(ID_SEPARATE, &CFenraView::OnSeparate)
  ON_COMMAND(ID_JOIN, &CFenraView::OnJoin)
  ON_COMMAND(ID_GO_TO_PARTNER, &CFenraView::OnGoToPartner)
  ON_COMMAND(ID_GO_TO_BLOCK, &CFenraView::OnGoToBlock)
  ON_COMMAND(ID_PAGE_LAYOUT, &CFenraView::OnPageLayout)
  ON_COMMAND(ID_ALIGN_VERTICALLY, &CFenraView::OnAlignVertically)
  ON_COMMAND(ID_ALIGN_HORIZONTALLY, &CFenraView::OnAlignHorizontally)
  ON_UPDATE_COMMAND_UI(ID_ALIGN_VERTICALLY, &CFenraView::OnUpdateAlign)
  ON_UPDATE_COMMAND_UI(ID_ALIGN_HORIZONTALLY, &CFenraView::OnUpdateAlign)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &CFenraView::OnUpdateFileSave)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, &CFenraView::OnUpdateFileSave)
END_MESSAGE_MAP()

CFenraView::CFenraView() {
  // The diagram's blocks draw through the drawing library's painter.
  SetBlockPainter(DiagramPainter());
  FillModuleNames();
}
CFenraView::~CFenraView() {
  // The static pointer must not outlive its view. The comparison keeps the registration of another
  // view that has since become the clock view.
  if (s_pClockView == this) SetClockView(nullptr);
}

// Answers NULL when no document is attached or it is of another class, so callers test the result
// before use.
CFenraDoc* CFenraView::GetDocument() const { return dynamic_cast<CFenraDoc*>(m_pDocument); }

void CFenraView::OnInitialUpdate() {
  // Comes before the base class call because a scroll view needs its extent before it first draws.
  UpdateScrollSizes();
  CScrollView::OnInitialUpdate();
  LoadPinNames();
  MarkTextSlotsInUse();
  RebuildPriorityUsed();
}

// Recomputes the whole table instead of adjusting single entries, because several blocks may share
// a priority. Message text blocks with priorities 3, 3 and 7 leave entries 3 and 7 at 1 and the
// other fourteen at 0.
void CFenraView::RebuildPriorityUsed() {
  // Cleared before the document is looked up, so a view without one ends with every priority free.
  for (int& used : m_bPriorityUsed) used = 0;
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  for (CObject* p : pDoc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (b->m_nType != BLOCK_TYPE_MSGTEXT) continue;
    // The table has sixteen entries: priority 15 marks the last one, and 16 or more is passed over
    // instead of writing beyond the array.
    if (const int nPriority = MessagePriority(*b); nPriority < 16) m_bPriorityUsed[nPriority] = 1;
  }
}

// UpdateScrollSizes, OnDraw and the painting: FenraViewDraw.cpp.
// OnCreate, OnDestroy, PostNcDestroy and the pin names: FenraViewPins.cpp.

void CFenraView::OnUpdateSimulation(CCmdUI* pCmdUI) {
  pCmdUI->Enable(CanToggleSimulation());
  // The check mark is read from the edit mode itself, so it stays right whichever way simulation
  // was entered or left.
  pCmdUI->SetCheck(IsSimulating());
}

// A run changes contact states and panel values that the file would keep:
// the document is saved only outside simulation.
void CFenraView::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nEditMode != EDIT_MODE_SIMULATION); }
