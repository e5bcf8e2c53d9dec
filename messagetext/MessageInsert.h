// Placing value elements and special characters into the character set on
// display of a message text page, without a window: where an element may
// go, how many of a kind one set may hold, the element a command makes and
// the cells it blanks. The pages' insert commands run these on their grid.
#pragma once

#include "messagetext/GridModel.h"

class CBlockObj;

// Why a placement is refused (or INSERT_OK).
enum InsertRefusal : int {
  INSERT_OK = 0,
  INSERT_OFF_LCD,       // not on an LCD line, or before the first column
  INSERT_PAST_LINE,     // column + width passes the last column
  INSERT_TOO_LOW,       // a scope or pointer below line 2, a graph below line 1
  INSERT_OVERLAP,       // within the columns another element keeps (KeptColumns)
  INSERT_CUTS_WIDE,     // would cut a double-width character in two
  INSERT_LINE_TAKEN,    // older series: the line already holds an element
};

// The placement check of the newer page for element (its kind, width,
// block and parameter; its lines follow from the kind) at (row, col) of the
// grid's displayed set: the columns it keeps (KeptColumns) within the line
// and clear of those every other element keeps. pRect receives the pixel
// rectangle of the cells it is drawn over.
InsertRefusal CheckElementPlacement(const CGridModel& grid, const CWidget& element, int row, int col,
                                    CRect* pRect = nullptr);
// The older page's check: one element per line, column + width within 13.
InsertRefusal CheckOlderElementPlacement(const CGridModel& grid, int row, int col, int nWidth, CRect* pRect = nullptr);

// The refusals of an element put where it cannot go, without and with the
// message block's number.
constexpr UINT IDS_CANNOT_INSERT_HERE = 7119, IDS_CANNOT_INSERT_AT_BLOCK = 7125;
// The refusal text, in the interface's language: "Can't insert the selected
// Object at this position B%d [Message Texts]" with the message block's
// number less 9000.
CString PlacementRefusedText(int nMessageBlockId);

// Elements of a kind in the displayed set (all four lines).
int CountDisplayedWidgets(const CGridModel& grid, int nKind);
// The information text when the displayed set already holds the most
// elements of the kind one set may hold; empty below the limit and for
// kinds without a limit.
CString WidgetLimitText(const CGridModel& grid, int nKind);

// The fill colour of a new element of a kind (parameter kinds: gray).
COLORREF NewElementFill(int nKind);
// The text of a parameter element: a short text for the long names, else
// the catalogue's name.
CString ParameterElementText(int nParamId);

// Creates an element that passed the check: appended to the displayed list
// of its line, selected, the grid's focus element; the cells under its first
// line blanked and freed of their double-width marks. Returns it (owned by
// the grid).
CWidget* CreateElementAt(CGridModel& grid, int nKind, int row, int col, int nWidth, const CRect& rc);

// The special character into a cell: refused (FALSE) when an element of the
// line covers the column or the cell is half of a double-width character.
BOOL InsertSpecialCharAt(CGridModel& grid, int row, int col, char16_t ch);

// The cell a command places at: the focus cell when it is valid, else the
// cell of the last press.
CGridCellPos InsertTargetCell(const CGridModel& grid, const CGridCellPos& cellClickDown);
