// The character grid without its window: cells in rows and columns (the
// first rows and columns fixed headers), row heights and column widths, the
// focus cell and the selection, the value elements (widgets) of the four LCD
// lines, and the rules of editing a message text: typing one cell per
// character and two per double-width character, keeping such pairs whole
// when moving, selecting, clearing, copying and pasting, refusing cells under
// widgets, and where a dragged widget may be dropped. CGridCtrl adds the
// window; every rule here runs and is tested without one.
#pragma once

#include <vector>

#include "messagetext/GridCell.h"
#include "messagetext/core/Widget.h"

// Notification codes sent to the grid's owner (record: NM_GRIDVIEW).
constexpr UINT LVN_ITEMCHANGING = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT LVN_BEGINDRAG = static_cast<UINT>(-109);
constexpr UINT LVN_BEGINLABELEDITW = static_cast<UINT>(-175);
constexpr UINT LVN_ENDLABELEDITW = static_cast<UINT>(-176);
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
// The grid's own code: the user changed the widgets (deleted one with the
// Delete key, moved or copied one by a drag, or changed one in its setting
// dialog). The owner of a message text marks its page changed.
constexpr UINT GVN_WIDGETSCHANGED = static_cast<UINT>(-1100);

struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

// Mouse operation of the grid.
enum GridMouseMode : int {
  GRID_MOUSE_NONE = 0,
  GRID_MOUSE_SELECT_ALL = 1,
  GRID_MOUSE_SELECT_COLS = 2,
  GRID_MOUSE_SELECT_ROWS = 3,
  GRID_MOUSE_SELECT_CELLS = 4,
  GRID_MOUSE_OVER_ROW_BOUNDARY = 6,
  GRID_MOUSE_SIZING_ROW = 7,
  GRID_MOUSE_OVER_COL_BOUNDARY = 8,
  GRID_MOUSE_SIZING_COL = 9,
  GRID_MOUSE_PREPARE_DRAG = 11,
  GRID_MOUSE_DRAGGING = 12,
};

// Who owns the grid decides which characters may be typed, which character
// set a paste checks against, and whether widgets are drawn.
enum GridOwnerKind : int {
  GRID_OWNER_OTHER = 0,
  GRID_OWNER_MESSAGE_PAGE = 1,      // message text page of the newer series
  GRID_OWNER_MESSAGE_PAGE_OLD = 2,  // message text page of the older series
  GRID_OWNER_DISPLAY = 3,           // message text display during simulation
  GRID_OWNER_STATUS_NAMES = 4,      // I/O status name dialog
  GRID_OWNER_IO_STATUS = 5,         // I/O status monitor
};

constexpr int GRID_LCD_LINES = 4;
constexpr int SB_HORZ_BAR = 0, SB_VERT_BAR = 1;

// Eight symbols of code 128 and above that always take one cell.
BOOL IsSingleWidthSymbol(char16_t ch);
// Whether a double click on the widget in the simulation display opens the
// value popup: the block's type and the widget's parameter, for parameters
// the block keeps itself (not taken from another block). bSeries is the
// series byte of the active diagram view's document, 0 when the active view
// is no diagram view.
BOOL WidgetOpensValuePopup(const CWidget* pWidget, BYTE bySeries);

class CGridModel {
 public:
  CGridModel(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  virtual ~CGridModel();
  CGridModel(const CGridModel&) = delete;
  CGridModel& operator=(const CGridModel&) = delete;

  // ---- counts and cells ----------------------------------------------------
  BOOL SetRowCount(int nRows);
  BOOL SetColumnCount(int nCols);
  BOOL SetFixedRowCount(int nFixedRows);
  BOOL SetFixedColumnCount(int nFixedCols);
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  BOOL ClearGrid();
  BOOL SetCellType(int row, int col, const CRuntimeClass* pRuntimeClass);
  CGridCellBase* GetCell(int row, int col) const;
  virtual CGridCellBase* CreateCell(int row, int col);
  virtual void DestroyCell(int row, int col);

  BOOL SetItem(const CGridItem* pItem);
  BOOL SetItemText(int row, int col, const char16_t* text);
  CString GetItemText(int row, int col) const;
  BOOL SetItemState(int row, int col, UINT state);
  UINT GetItemState(int row, int col) const;
  BOOL SetItemBkColour(int row, int col, COLORREF cr);
  BOOL SetItemFgColour(int row, int col, COLORREF cr);
  BOOL SetItemFont(int row, int col, const LOGFONT* plf);
  BOOL IsCellEditing(int row, int col) const;
  void MarkModified(BOOL bModified, int row = -1, int col = -1);
  BOOL IsCellEditable(int row, int col) const;
  BOOL IsCellEditable(const CGridCellPos& c) const { return IsCellEditable(c.row, c.col); }
  BOOL IsCellSelected(int row, int col) const;
  BOOL IsCellSelected(const CGridCellPos& c) const { return IsCellSelected(c.row, c.col); }
  BOOL IsValid(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
  BOOL IsValid(const CGridCellPos& c) const { return IsValid(c.row, c.col); }
  BOOL IsValid(const CGridCellRange& r) const;
  CGridCellRange GetSelectionBounds() const;
  void ResetSelectedRange();
  // Repaints everything (the window invalidates its client area).
  virtual void Refresh() {}

  // The grid's default cell for a state word (fixed row and column bits).
  CGridDefaultCell* GetDefaultCellFor(UINT state);

  // ---- geometry (client pixels; the scroll positions are pixel offsets) ----
  int GetRowHeight(int row) const;
  int GetColumnWidth(int col) const;
  BOOL SetRowHeight(int row, int height);
  BOOL SetColumnWidth(int col, int width);
  int GetHeaderRowsHeight() const;
  int GetHeaderColumnsWidth() const;
  int GetTotalHeight() const;
  int GetTotalWidth() const;
  CGridCellPos GetFirstScrolledCell(BOOL bForce = FALSE) const;
  CGridCellRange GetVisibleScrolledRange(CRect* pRect = nullptr, BOOL bForce = FALSE) const;
  CGridCellPos GetCellFromPt(int x, int y, BOOL bAllowFixed = FALSE) const;
  CGridCellPos GetCellFromPt(CPoint pt, BOOL bAllowFixed = FALSE) const { return GetCellFromPt(pt.x, pt.y, bAllowFixed); }
  BOOL GetCellTopLeft(int row, int col, POINT* pPoint) const;
  BOOL GetCellRect(int row, int col, RECT* pRect) const;
  BOOL GetCellRect(const CGridCellPos& c, RECT* pRect) const { return GetCellRect(c.row, c.col, pRect); }
  BOOL GetCellRangeRect(const CGridCellRange& range, RECT* pRect) const;
  BOOL IsCellVisible(int row, int col) const;
  // The client area and the scroll positions the geometry works with; the
  // window keeps them up to date.
  virtual CRect GetGridClientRect() const { return m_rcClient; }
  virtual int GetScrollPos32(int nBar) const { return nBar == SB_HORZ_BAR ? m_nHScrollPos : m_nVScrollPos; }
  void SetClientSize(int cx, int cy) { m_rcClient = CRect(0, 0, cx, cy); }
  virtual void UpdateScrollBars() {}
  // Sizes every row and column to the needed size of its cells (the measured
  // rows by style, 0 = m_nAutoSizeStyle); pDC measures (NULL: a scratch DC).
  void AutoSize(int nStyle = 0);
  // Stretches columns and rows to the client area.
  void ExpandToFit(BOOL bExpandFixed = TRUE);
  void StretchColumnsToWindow(BOOL bExpandFixed);
  void StretchRowsToWindow(BOOL bExpandFixed);

  // ---- focus and selection ------------------------------------------------
  CGridCellPos GetFocusCell() const { return m_FocusCell; }
  // Returns the previous focus cell.
  CGridCellPos SetFocusCell(int row, int col);
  CGridCellPos SetFocusCell(const CGridCellPos& c) { return SetFocusCell(c.row, c.col); }
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                        BOOL bSelectCells = TRUE);
  void SetSelectedRange(const CGridCellRange& r, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE) {
    SetSelectedRange(r.minRow, r.minCol, r.maxRow, r.maxCol, bForceRepaint, bSelectCells);
  }
  void SelectAllCells();
  void SelectCellRange(const CGridCellPos& cell, BOOL bForceRedraw, BOOL bSelectCells);
  void SelectRowRange(const CGridCellPos& cell, BOOL bForceRedraw, BOOL bSelectCells);
  void SelectColumnRange(const CGridCellPos& cell, BOOL bForceRedraw, BOOL bSelectCells);
  void ExtendSelection(const CGridCellPos& cell);
  // Widens the columns of the selection from start to moving so that no
  // double-width character is cut at either edge.
  void WidenSelection(CGridCellPos& start, CGridCellPos& moving) const;
  CGridCellPos m_SelectionStartCell;

  // Whether a point lies on a row boundary inside the header column (or a
  // column boundary inside the header row), within m_nBoundaryTolerance;
  // *pIndex receives the row or column whose size the boundary ends.
  BOOL IsOnRowBoundary(CPoint pt, int* pIndex = nullptr) const { return IsOnBoundary(pt, true, pIndex); }
  BOOL IsOnColumnBoundary(CPoint pt, int* pIndex = nullptr) const { return IsOnBoundary(pt, false, pIndex); }
  BOOL IsOnBoundary(CPoint pt, bool bRows, int* pIndex) const;

  // ---- keyboard movement -------------------------------------------------
  // The cell a movement key leads to from the focus cell (the focus cell when
  // it leads nowhere); bTabBack is Shift+Tab.
  CGridCellPos GetMoveTarget(UINT nChar, BOOL bCtrl, BOOL bTabBack = FALSE) const;
  // A movement key (arrows, Backspace, Tab, Home, End): moves the focus and
  // the selection. FALSE for other keys and without a valid focus cell.
  BOOL MoveFocus(UINT nChar, BOOL bShift, BOOL bCtrl);

  // ---- editing -----------------------------------------------------------
  // Starts an edit of a cell with a typed character (point (-1, -1) for the
  // keyboard); refused for cells under widgets and by the owner.
  virtual void BeginCellEdit(int row, int col, CPoint point, UINT nChar);
  virtual void FinishCellEdit(int row, int col, const CString& text);
  virtual BOOL CheckCellEdit(int row, int col, const char16_t* text);
  virtual void StopEditing();
  void ValidateAndSetCellText(int row, int col, const char16_t* text);
  // A typed character as the window hands it on (WM_CHAR; bFromInputMethod
  // for WM_IME_CHAR, where a Tab is a character like any other).
  void TypeChar(UINT nChar, BOOL bFromInputMethod = FALSE);
  // Whether col of a row lies under a widget (of this or an earlier line for
  // scopes, pointers and graphs); bTwoCells also tests col + 1.
  BOOL IsCellUnderWidget(int row, int col, BOOL bTwoCells) const;

  // Character context of the grid: the owner, the series byte and the two
  // character set codes of the document, the set shown (0 first, 1 second).
  virtual void UpdateTextContext() {}
  int m_nOwnerKind = GRID_OWNER_OTHER;
  BYTE m_bySeries = 0x51;
  // The number of the message text block the owner page edits (its own time
  // and dates take one byte of the image; the placement notice names it).
  int m_nMessageBlockId = 9000;
  int m_anCharSetCode[2] = {0, 0};
  int m_nShownCharSet = 0;
  // The character set code of the set shown.
  int ShownCharSetCode() const { return m_anCharSetCode[m_nShownCharSet ? 1 : 0]; }
  // The class of non-ASCII characters the owner lets the user type; 0 none.
  int GetTypedTextClass() const;
  // The character set code a paste checks against (0 counts as 1).
  int GetPasteCharSetCode() const;
  // Whether a cell of this grid carries ch to the device (MessageSetCarries
  // for the set on display of a newer series' message page,
  // OlderMessageCellCarries for an older series' one, OnOffTextCarries for
  // the on/off text dialog); TRUE for any other grid.
  BOOL CarriesChar(char16_t ch) const;
  // Whether a character of 0x80 and above is taken. Typed: on a message
  // page as its cells carry it (CarriesChar), elsewhere never (no other
  // owner has a class of letters to type). Pasted: on a message page so too,
  // elsewhere a one-cell symbol or a letter of class nCode (a newer series)
  // that the cell carries.
  BOOL TakesTypedChar(char16_t ch) const { return IsMessagePage() && CarriesChar(ch); }
  BOOL TakesPastedChar(char16_t ch, int nCode) const;
  // Whether ch, taken, fills two cells where a cell follows.
  BOOL TakesTwoCells(char16_t ch, int nCode) const;
  bool IsNewerMessagePage() const;
  bool IsMessagePage() const { return m_nOwnerKind == GRID_OWNER_MESSAGE_PAGE; }
  // A character typed or pasted into (row, col) that the cells do not take
  // (outside the character set shown, or a record that cannot carry it):
  // the owner tells the user.
  virtual void OnCharRefused(int /*row*/, int /*col*/, char16_t /*ch*/) {}

  // ---- clipboard text ----------------------------------------------------
  void ClearSelectedCells();
  // Empties the cells (a double-width character as a whole, whichever half
  // is given).
  void ClearCells(const std::vector<CGridCellPos>& cells);
  std::vector<CGridCellPos> GetSelectedCells() const;
  // The selected cells as text (a tab between cells, CR LF between lines).
  // FALSE when nothing is selected or a widget is in the way (refused: the
  // owner is told through OnCopyRefused).
  BOOL CopySelectionText(CString& text);
  // Pastes text at a cell; TRUE when the whole text was taken.
  BOOL PasteText(int row, int col, const CString& text, BOOL bSelectPastedCells);
  // The cell a paste goes to: the selection's top-left, the focus cell, or
  // the first visible scrolled cell.
  CGridCellPos GetPasteTarget() const;
  virtual void OnCopyRefused() {}
  // Largest text a paste reads (a longer clipboard text is cut there).
  static constexpr int MAX_PASTE_CHARS = 4096;

  // ---- widgets -------------------------------------------------------------
  CWidget* m_pFocusWidget = nullptr;
  CObArray m_arLineWidgetsCS1[GRID_LCD_LINES];
  CObArray m_arLineWidgetsCS2[GRID_LCD_LINES];
  CObArray m_arLineWidgets[GRID_LCD_LINES];
  BOOL m_bDisplayMode = FALSE;
  // Adds a widget to the list of its line (taking ownership); FALSE for a
  // line outside 1-4 (the widget is then not taken).
  BOOL AddWidget(CWidget* pWidget);
  // Deletes every selected widget; TRUE when one went (the owner is told).
  BOOL DeleteSelectedWidgets();
  void DeleteAllWidgets();
  // Selects the widgets under a point (the last one hit becomes the focus
  // widget); the others lose their selection.
  CWidget* PickWidget(CPoint pt);
  // Where a widget may go with its first cell at (row, col): inside the LCD
  // lines, over no other widget (by at least half a row), cutting no pair.
  // A copy (bCopy: the widget stays) may not cover the widget itself either,
  // unless it lands on the widget's own place. pNewRect receives the pixel
  // rectangle of the new cell area.
  BOOL CheckWidgetDrop(const CWidget* pWidget, int row, int col, CRect* pNewRect, BOOL bCopy = FALSE) const;
  // Moves a widget to (row, col) if CheckWidgetDrop allows it: clears the
  // cells under its new place; FALSE when refused (nothing changes).
  BOOL MoveWidget(CWidget* pWidget, int row, int col);
  // The top-left corner of a dragged widget's outline for the mouse at pt:
  // the corner of the cell under pt (header cells allowed), pulled left so
  // that the outline ends at the last column; pCell receives that cell.
  CPoint GetDragOutlineCorner(const CWidget* pWidget, CPoint pt, CGridCellPos* pCell) const;
  // A dragged widget dropped with its first cell at (row, col), moved or
  // copied (bCopy): NULL where CheckWidgetDrop refuses; otherwise a new copy
  // at that place (line, column, rectangle) for the drag's source to take
  // over, and the cells of its first line under it emptied.
  CWidget* PrepareDroppedWidget(const CWidget* pWidget, int row, int col, BOOL bCopy = FALSE);
  // The drag's source takes the dropped copy over (owning it from now on):
  // after a move the dragged widget goes. The copy joins its line and
  // becomes the focus widget, unless a widget already sits at its line and
  // column: that one is then selected and focused, and the copy deleted.
  // NULL pDropped (nothing was dropped here) changes nothing. The owner is
  // told of a change.
  void TakeOverDroppedWidget(CWidget* pDragged, CWidget* pDropped, BOOL bMove);
  // The columns of its line(s), from its own, that the page keeps for element
  // w (as wide as nWidth): ElementKeptColumns, the rule opening, a paste and
  // the download hold an element by; the device passes over an element
  // placed there.
  int KeptColumns(const CWidget& w, int nWidth) const;
  // Whether an element other than pSkip keeps a cell of lines
  // row..row + nLines - 1, columns col..col + nCols - 1.
  BOOL KeepsCells(const CWidget* pSkip, int row, int nLines, int col, int nCols) const;
  // Placement check of a changed bar, on/off or time widget: nLastCol the
  // tested column (bar and on/off: its last column; time: its first).
  BOOL CheckWidgetPlacement(const CWidget* pWidget, int nTestCol) const;
  // Empties the cells under a widget's columns on its first line.
  void ClearCellsUnderWidget(const CWidget* pWidget);

  // ---- notifications and repainting (the window sends and draws) ----------
  virtual LRESULT SendMessageToParent(int row, int col, UINT nCode) { return 0; }
  virtual BOOL RedrawCell(int row, int col) { return TRUE; }
  virtual void EnsureVisible(int row, int col) {}

  // ---- drag and drop -----------------------------------------------------
  // Dragging cell text and widgets (off at construction; the message text
  // pages switch it on); row-drag mode (on at construction; the pages switch
  // it off); reordering columns by dragging a header (off).
  void EnableDragAndDrop(BOOL bAllow = TRUE) { m_bAllowDragAndDrop = bAllow; }
  BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
  void EnableDragRowMode(BOOL bEnable = TRUE) { m_bDragRowMode = bEnable; }
  BOOL GetDragRowMode() const { return m_bDragRowMode; }
  void EnableColumnReorder(BOOL bEnable = TRUE) { m_bAllowColumnReorder = bEnable; }
  BOOL GetColumnReorder() const { return m_bAllowColumnReorder; }
  // Whether dragged text may be dropped on a cell: drag and drop on, an
  // editable grid and cell, and text in the drag (in row-drag mode any
  // non-fixed cell).
  BOOL IsTextDropTarget(int row, int col, BOOL bHasText) const;

  // Settings and flags.
  BOOL m_bEditable = TRUE;
  BOOL m_bModified = FALSE;
  int m_nGridLines = 3;
  int m_nAutoSizeStyle = 3;
  BOOL m_bSinkFocusHeaders = TRUE;
  BOOL m_bOutlineFocusCell = TRUE;
  BOOL m_bEnableSelection = TRUE;
  BOOL m_bHandleTabKey = TRUE;
  BOOL m_bFixedRowSelection = TRUE;
  BOOL m_bFixedColumnSelection = TRUE;
  BOOL m_bCharTyped = FALSE;
  int m_nMouseMode = GRID_MOUSE_NONE;
  int m_nBoundaryTolerance = 3;

  CGridDefaultCell m_DefaultCell, m_DefaultFixedColCell, m_DefaultFixedRowCell, m_DefaultCornerCell;

 protected:
  static DWORD CellKey(int row, int col) { return (static_cast<DWORD>(col) << 16) | (static_cast<DWORD>(row) & 0xFFFF); }
  void MarkRange(const CGridCellRange& range, BOOL bSelect);
  // The dropped copy joins its line and becomes the focus widget; TRUE when
  // it did (FALSE: it was deleted, a widget already sitting at its place is
  // focused instead).
  BOOL JoinDroppedWidget(CWidget* pDropped);
  // Places one pasted field; FALSE ends the paste (bAbort: at once, without
  // resetting the selection).
  BOOL PlacePastedField(int row, int col, const CString& field, int nCode, int* pMaxRow, int* pMaxCol, BOOL* pAbort);

  int m_nRows = 0, m_nCols = 0, m_nFixedRows = 0, m_nFixedCols = 0;
  std::vector<UINT> m_RowHeights, m_ColWidths;
  std::vector<std::vector<CGridCellBase*>> m_RowCells;
  const CRuntimeClass* m_pCellClass;
  CGridCellPos m_FocusCell;
  CMap<DWORD, DWORD, CGridCellPos, const CGridCellPos&> m_SelectedCells;
  CMap<DWORD, DWORD, CGridCellPos, const CGridCellPos&> m_PrevSelectedCells;
  mutable CGridCellPos m_TopLeftCache;
  CRect m_rcClient{0, 0, 0, 0};
  int m_nHScrollPos = 0, m_nVScrollPos = 0;
  BOOL m_bAllowDragAndDrop = FALSE;
  BOOL m_bDragRowMode = TRUE;
  BOOL m_bAllowColumnReorder = FALSE;
};
