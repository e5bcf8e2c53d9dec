// CGridCtrl: the character grid as a window. Dialog templates place it as a
// custom control of window class "MFCGridCtrl" (control id 1123) and the
// owner subclasses it. The window paints the cells, the double-width
// characters, the grid lines and the widgets of the four LCD lines, and turns
// keys, characters, mouse and clipboard commands into the rules of
// CGridModel.
#pragma once

#include "messagetext/GridModel.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DragDrop.h"

class CView;
class CMsgTxtDetail;
class CGridCtrl;

constexpr UINT IDC_MESSAGE_GRID = 1123;
// The note of a character the cells do not take ("%s" the character).
constexpr UINT IDS_GRID_CHAR_REFUSED = 641;
constexpr const char16_t* GRIDCTRL_CLASSNAME = u"MFCGridCtrl";
constexpr UINT GRID_SELECTION_TIMER = WM_LBUTTONDOWN;

// Registers the window class "MFCGridCtrl" once; TRUE when it is registered.
BOOL RegisterGridCtrlClass();
BOOL IsGridCtrlClassRegistered();

// The grid's drop target (registered by the grid when its window is made):
// drags over the grid go to its drag operations; any other window gets
// DROPEFFECT_NONE.
class CGridDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

 private:
  // The registered grid when pWnd is it, else NULL.
  CGridCtrl* Grid(CWnd* pWnd) const;
};

class CGridCtrl : public CWnd, public CGridModel {
  DECLARE_DYNCREATE(CGridCtrl)

 public:
  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  // Creation as a child window (the pages subclass a template control instead).
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID = IDC_MESSAGE_GRID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

  // The view the widgets take their blocks' document and clock from, and
  // whether they show their design (TRUE) or their LCD values.
  void SetWidgetView(CView* pView, BOOL bDesign) {
    m_pWidgetView = pView;
    m_bWidgetDesign = bDesign;
  }
  BOOL m_bWidgetDesign = TRUE;

  // ---- painting -------------------------------------------------------------
  virtual void OnDraw(CDC* pDC);
  void EraseBackground(CDC* pDC);
  BOOL RedrawCell(int row, int col) override;
  void Refresh() override;
  COLORREF m_crGridLines = RGB(192, 192, 192);
  COLORREF m_crGridBk;
  BOOL m_bAllowDraw = TRUE;

  // ---- geometry against the window ----------------------------------------
  CRect GetGridClientRect() const override;
  int GetScrollPos32(int nBar) const override;
  BOOL SetScrollPosition(int nBar, int nPos);
  void UpdateScrollBars() override;
  void EnsureVisible(int row, int col) override;
  void ScrollCellIntoView(int row, int col);
  // Sizes the rows and columns to their contents (style 0 = m_nAutoSizeStyle).
  void AutoSize(int nStyle = 0);

  // ---- commands -------------------------------------------------------------
  virtual void OnEditCopy();
  virtual void OnEditCut();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  // The text of a copy as a clipboard data source; NULL when refused.
  virtual COleDataSource* CopySelectionToData();
  virtual BOOL PasteData(int row, int col, COleDataObject* pData, BOOL bSelectPastedCells);

  // ---- drag and drop ------------------------------------------------------
  // Starts the drag of the focused widget (pressed on) or of the selected
  // cells' text, once the mouse moves after a press on a selected cell.
  virtual void StartDrag(CPoint point);
  virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave();
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // The "Widget" format of a widget drag (registered by the application at
  // start-up under that name).
  static UINT GetWidgetFormat();

  // ---- text context from the active document --------------------------------
  void UpdateTextContext() override;

  // ---- message handlers -----------------------------------------------------
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnSize(UINT nType, int cx, int cy) override;
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) override;
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnLButtonDblClk(UINT nFlags, CPoint pt) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetFontMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);

  // A double click on a widget: in display mode the value popup of its
  // block's parameter (ValuePopup.cpp), laid over the widget; at most one is
  // open. TRUE.
  virtual BOOL ShowValuePopup();
  // Closes the value popup: its closing step with the flag (TRUE takes the
  // entry into the block), then its window goes.
  void CloseValuePopup(int flag);
  CMsgTxtDetail* m_pValuePopup = nullptr;
  // The view set with SetWidgetView (the value popup's diagram view).
  CView* GetWidgetView() const { return m_pWidgetView; }
  // While editing: the setting dialog of the widget's kind (graph, bar,
  // scope, pointer, time); on OK its settings are taken back and a changed
  // bar or time widget is placed again. Parameter widgets have none.
  virtual void EditWidgetSettings(CWidget* pWidget);
  LRESULT SendMessageToParent(int row, int col, UINT nCode) override;
  void OnCopyRefused() override;
  // Notes under the cell, in the interface language, that ch is not taken.
  void OnCharRefused(int row, int col, char16_t ch) override;
  // The cell of the last left-button press (invalid before the first).
  CGridCellPos GetClickDownCell() const { return m_cellClickDown; }
  // Lines per wheel notch.
  int GetMouseScrollLines() const { return 3; }

  // Whether a dragged widget's outline follows the mouse over this grid.
  BOOL IsDraggingWidget() const { return m_pDragOutline != nullptr; }
  CPoint GetDragOutlinePos() const { return m_ptOutline; }
  LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);

 protected:
  DECLARE_MESSAGE_MAP()
  void OnWidgetCreated() override;
  void ApplyDefaultFont(const LOGFONT& lf);
  void HandleSelectionStart(UINT nFlags, const CGridCellPos& cell);
  void DrawWidgets(CDC* pDC);
  BOOL IsWidgetDragData(COleDataObject* pDataObject) const;
  DROPEFFECT WidgetDragOver(CPoint point, DWORD dwKeyState);
  void RemoveDragOutline();
  void SetDropHighlight(const CGridCellPos& cell);
  void ScrollBy(int nBar, UINT nSBCode, UINT nPos);

  CView* m_pWidgetView = nullptr;
  CFont m_gridFont;
  CGridCellPos m_cellClickDown;
  CPoint m_ptLastMouse, m_ptClickDown;
  BOOL m_bLMouseButtonDown = FALSE;
  // Drag and drop: the drop target, the
  // outline of a dragged widget that follows the mouse snapped to the cells,
  // the widget a drop prepared for the drag's source, the last drag-over
  // cell of a text drag.
  CGridDropTarget m_DropTarget;
  CWidget* m_pDragOutline = nullptr;
  CWidget* m_pDroppedWidget = nullptr;
  CPoint m_ptOutline{-32000, -32000};
  CPoint m_ptLastDrag;
  BOOL m_bWidgetDrag = FALSE;
  // This grid drags its selected cells' text; a move that stays within the
  // grid empties the source cells itself and clears the flag.
  BOOL m_bTextDrag = FALSE;
  CGridCellPos m_LastDragOverCell;
  // Sizing a column or row with the mouse: which one, and the tracking point.
  int m_nSizingIndex = -1;
  CPoint m_ptTrack;
};
