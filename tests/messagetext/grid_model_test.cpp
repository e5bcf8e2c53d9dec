// The character grid's rules without a window: counts and cells, typing with
// double-width pairs, movement, widget cover, clearing, copying, pasting and
// where a dragged widget may go.
#include "grid_fixture.h"

#include <memory>

#include "blocks/BlockFactory.h"
#include "blocks/BlockObj.h"
#include "support/table/Rows.h"

using namespace gridtest;

namespace {

// The two ideographs need a pair of cells when typed on a message page, while the accented letter
// needs one and belongs to another character set, so the three can tell width rules from set
// rules.
constexpr char16_t kZhong = 0x4E2D;  // a CJK ideograph (class 1)
constexpr char16_t kGuo = 0x56FD;
constexpr char16_t kEacute = 0x00E9;  // a letter of class 2

// Expected lines are 24 cells long, so the dots fill up what the typed text leaves: "AB", a pair
// and "C" use five cells and need Dots(19).
std::u16string Dots(int n) { return std::u16string(n, u'.'); }

}  // namespace

// ---- counts and cells --------------------------------------------------------

TEST_F(GridTest, CountsKeepFixedCellsConsistent) {
  // Five rows of which four are fixed. Cutting the grid to three rows must pull the fixed count
  // down with it, or it would exceed the row count.
  CGridModel g(5, 3, 4, 0);
  g.SetRowCount(3);
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetFixedRowCount(), 3);

  // The opposite direction: asking for two fixed rows in a grid of one row adds the missing row,
  // and the cells of both rows must carry the fixed marks.
  CGridModel h(1, 2, 0, 0);
  ASSERT_TRUE(h.SetFixedRowCount(2));
  EXPECT_EQ(h.GetRowCount(), 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(h.GetItemState(r, c) & (GCS_FIXED | GCS_FIXEDROW), UINT(GCS_FIXED | GCS_FIXEDROW));

  // Going from two fixed columns to one frees column 1. Cell (0, 1) still lies in the fixed row,
  // so it loses just the column mark, while (2, 1) loses GCS_FIXED as well.
  CGridModel k(3, 3, 1, 2);
  k.SetFixedColumnCount(1);
  EXPECT_EQ(k.GetItemState(0, 1) & (GCS_FIXED | GCS_FIXEDROW | GCS_FIXEDCOL), UINT(GCS_FIXED | GCS_FIXEDROW));
  EXPECT_EQ(k.GetItemState(2, 1) & (GCS_FIXED | GCS_FIXEDCOL), 0u);
}

TEST_F(GridTest, ItemsStateAndSelectionMap) {
  TestGrid g;
  CGridItem item;
  item.row = 1;
  item.col = 2;
  // The mask names the fields of the item that SetItem takes over, here state and text.
  item.mask = GIM_STATE | GIM_TEXT;
  item.state = GCS_SELECTED;
  item.strText = u"A";
  ASSERT_TRUE(g.SetItem(&item));
  EXPECT_EQ(g.GetItemState(1, 2), UINT(GCS_SELECTED));  // the state word replaced, modified bit included
  EXPECT_TRUE(g.m_bModified);
  EXPECT_EQ(g.GetSelectionBounds(), CGridCellRange(1, 2, 1, 2));
  // One row leaves just the header row 0, so the selected cell in row 1 is gone and the selection
  // bounds must turn invalid instead of pointing past the grid.
  g.SetRowCount(1);
  EXPECT_FALSE(g.IsValid(g.GetSelectionBounds()));
  // Positions outside the grid are answered, not asserted: a write reports FALSE and a read gives
  // an empty string.
  EXPECT_FALSE(g.SetItemText(7, 1, u"x"));
  EXPECT_EQ(g.GetItemText(-1, 0), CString());
  // Clearing removes the header cells too, so both counts fall to 0 and no focus cell may remain.
  g.ClearGrid();
  EXPECT_EQ(g.GetRowCount() + g.GetColumnCount(), 0);
  EXPECT_FALSE(g.IsValid(g.GetFocusCell()));
  EXPECT_TRUE(g.m_bModified);
}

TEST_F(GridTest, CellTypeChangeKeepsAttributes) {
  TestGrid g;
  g.SetItemText(2, 3, u"Q");
  g.SetItemBkColour(2, 3, RGB(1, 2, 3));
  LOGFONT lf;
  lf.lfHeight = 17;
  g.SetItemFont(2, 3, &lf);
  // Changing the type must carry text, background and font over to the cell, while the format is
  // compared with that of the grid's default cell.
  ASSERT_TRUE(g.SetCellType(2, 3, RUNTIME_CLASS(CGridCell)));
  const CGridCellBase* p = g.GetCell(2, 3);
  EXPECT_EQ(p->GetText(), CString(u"Q"));
  EXPECT_EQ(p->GetBackColour(), RGB(1, 2, 3));
  EXPECT_EQ(p->GetFont()->lfHeight, 17);
  EXPECT_EQ(p->GetFormat(), g.m_DefaultCell.GetFormat());
  EXPECT_TRUE(g.m_DefaultCell.GetState() & GCS_READONLY);
}

// ---- geometry ---------------------------------------------------------------------

TEST_F(GridTest, CellFromPointAndRectangles) {
  TestGrid g;
  // The fixture's columns are 20 pixels wide and its rows 30 high, header included. Cell (1, 1)
  // therefore spans x 20 to 39 and y 30 to 59.
  EXPECT_EQ(g.GetCellFromPt(20, 30), CGridCellPos(1, 1));  // the first pixel of column 1
  EXPECT_EQ(g.GetCellFromPt(39, 59), CGridCellPos(1, 1));
  // A point over the header counts as a miss unless the third argument asks for fixed cells.
  EXPECT_EQ(g.GetCellFromPt(5, 5), CGridCellPos(-1, -1));
  EXPECT_EQ(g.GetCellFromPt(5, 5, TRUE), CGridCellPos(0, 0));
  RECT rc;
  ASSERT_TRUE(g.GetCellRangeRect(CGridCellRange(1, 2, 2, 4), &rc));
  // Right and bottom are the last pixels inside the range: columns 2 to 4 run from 40 to 99, rows
  // 1 and 2 from 30 to 89.
  EXPECT_EQ(CRect(rc), CRect(40, 30, 99, 89));
  // A negative height is refused and the old one stays.
  EXPECT_FALSE(g.SetRowHeight(1, -1));
  EXPECT_EQ(g.GetRowHeight(1), 30);
  // Row 3 covers 90 to 119, so one that is partly inside the 100 pixels counts as visible. Row 4
  // starts at 120 and does not.
  g.SetClientSize(100, 100);
  EXPECT_TRUE(g.IsCellVisible(3, 1));  // top at 90, inside
  EXPECT_FALSE(g.IsCellVisible(4, 1));
}

TEST_F(GridTest, StretchSpreadsTheRemainder) {
  CGridModel g(1, 5, 0, 0);
  // The widths add up to 40 and the expected ones to 46, one less than the client width. The 6
  // extra pixels give the four shown columns 1 each, and the remaining 2 go to the first two of
  // them. The column of width 0 stays hidden and takes no share.
  const int widths[] = {10, 0, 10, 10, 10};
  for (int c = 0; c < 5; ++c) g.SetColumnWidth(c, widths[c]);
  g.SetClientSize(47, 10);
  g.StretchColumnsToWindow(TRUE);
  const int expected[] = {12, 0, 12, 11, 11};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(g.GetColumnWidth(c), expected[c]) << c;
}

// ---- typing --------------------------------------------------------------------------

TEST_F(GridTest, TypingFillsOneCellPerCharacterAndTwoForCjk) {
  TestGrid g;
  g.SetFocusCell(1, 1);
  g.Type(u"AB");
  g.Type(std::u16string(1, kZhong));
  g.Type(u"C");
  // The bar stands for the right half of a pair. A and B take cells 1 and 2, the ideograph 3 and
  // 4, C cell 5, which leaves the focus on 6.
  EXPECT_EQ(g.Line(1), u"AB" + std::u16string(1, kZhong) + u"|C" + Dots(19));
  EXPECT_EQ(g.GetFocusCell(), CGridCellPos(1, 6));
  EXPECT_TRUE(g.GetItemState(1, 3) & GCS_WIDE_LEFT);
  EXPECT_TRUE(g.GetItemState(1, 4) & GCS_WIDE_RIGHT);
  EXPECT_TRUE(g.m_bModified);
}

TEST_F(GridTest, DoubleWidthRulesAtEveryEdge) {
  struct Case {
    const char* name;
    int nCol;               // where the character is typed
    std::u16string before;  // line 1 before (as Line() shows it; only letters and dots)
    char16_t ch;
    int nCharSet;           // code of the shown set
    BYTE series;
    std::u16string after;
  };
  const std::u16string z(1, kZhong);
  // Set codes 0 and 1 take the ideograph here and code 2 the accented letter. A pair typed in
  // column 23 fills 23 and 24, but in column 24 its right half has no cell, so nothing is written.
  // Over "xyw" the pair replaces x and y and leaves w.
  const Case cases[] = {
      {"cjk in the last cell is refused", 24, Dots(24), kZhong, 0, 0x51, Dots(24)},
      {"cjk in the last but one cell fits", 23, Dots(24), kZhong, 0, 0x51, Dots(22) + z + u"|"},
      {"cjk overwrites a letter under its right half", 1, u"xyw" + Dots(21), kZhong, 1, 0x51, z + u"|w" + Dots(21)},
      {"letter of class 2 under a CJK set", 1, Dots(24), kEacute, 0, 0x51, Dots(24)},
      {"cjk under the letter set", 1, Dots(24), kZhong, 2, 0x51, Dots(24)},
      {"letter under the letter set", 1, Dots(24), kEacute, 2, 0x51, std::u16string(1, kEacute) + Dots(23)},
      {"older series takes nothing from 0x80", 1, Dots(24), kZhong, 0, 0x50, Dots(24)},
      {"a special character takes one cell, as the palette puts it", 1, Dots(24), 0x20AC, 0, 0x51,
       u"\u20AC" + Dots(23)},
      {"degree sign is no character of a Chinese set", 1, Dots(24), 0x00B0, 0, 0x51, Dots(24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGrid g;
    // The string counts from 0 and the text columns from 1, because column 0 is the header. Dots
    // are skipped so that those cells stay empty.
    for (int i = 0; i < kColumns; ++i)
      if (c.before[i] != u'.') g.SetItemText(1, i + 1, CString(c.before[i]));
    g.m_anCharSetCode[0] = c.nCharSet;
    g.m_bySeries = c.series;
    g.SetFocusCell(1, c.nCol);
    g.TypeChar(c.ch);
    EXPECT_EQ(g.Line(1), c.after);
    // Typing must leave no open edit behind, whether the character was taken or refused.
    EXPECT_FALSE(g.IsCellEditing(1, c.nCol));
  }
}

TEST_F(GridTest, CjkInFrontOfAnotherCjkIsRefusedAndTheNextCharacterTakes) {
  TestGrid g;
  g.SetFocusCell(1, 3);
  g.TypeChar(kGuo);  // cells 3 and 4
  g.SetFocusCell(1, 2);
  g.TypeChar(kZhong);  // would need cell 3, a left half
  EXPECT_EQ(g.Line(1), u".." + std::u16string(1, kGuo) + u"|" + Dots(20));
  // The letter lands in cell 2, which shows that the refusal neither moved the focus nor left the
  // cell blocked.
  g.TypeChar(u'x');
  EXPECT_EQ(g.Line(1), u".x" + std::u16string(1, kGuo) + u"|" + Dots(20));
}

// A grid of no message page has no class of letters to type: a character of
// 0x80 and above typed is refused. Pasted, it takes a one-cell symbol, and
// on a newer series a letter of its set's class (set code 0 counts as the
// Chinese one), a Chinese character filling two cells.
TEST_F(GridTest, AGridOfNoMessagePageTakesNoTypedLetterAndOnlyPastedOnesOfItsSet) {
  constexpr char16_t kDegree = 0x00B0;  // a one-cell symbol
  struct Case {
    BYTE bySeries;
    char16_t ch;
    bool bTyped, bTaken, bTwoCells;
  } cases[] = {
      {0x51, kZhong, true, false, false},  {0x51, kEacute, true, false, false},
      {0x51, kDegree, true, false, false}, {0x51, kZhong, false, true, true},
      {0x51, kEacute, false, false, false}, {0x51, kDegree, false, true, false},
      {0x50, kZhong, false, false, false},  {0x50, kDegree, false, true, false},
  };
  // Typing and pasting the same character on the same cell give different results: on series 0x51
  // the ideograph is refused when typed and takes two cells when pasted.
  ForEachRow(cases, [&](const Case& c) {
    TestGrid g;
    g.m_nOwnerKind = GRID_OWNER_OTHER;
    g.m_bySeries = c.bySeries;
    g.SetFocusCell(1, 1);
    if (c.bTyped) g.TypeChar(c.ch);
    else g.PasteText(1, 1, CString(c.ch), TRUE);
    EXPECT_EQ(g.GetItemText(1, 1) == CString(c.ch), c.bTaken);
    // The left-half mark tells a real pair from a character that merely sits in one cell.
    EXPECT_EQ((g.GetItemState(1, 1) & GCS_WIDE_LEFT) != 0, c.bTwoCells);
  });
}

TEST_F(GridTest, BackspaceAndAsciiKeepPairsWhole) {
  TestGrid g;
  g.SetFocusCell(1, 1);
  g.TypeChar(kZhong);
  // Typing the pair moved the focus to cell 3, so it is put back on the left half before backspace
  // is tried.
  g.SetFocusCell(1, 1);
  g.TypeChar(VK_BACK);  // the pair keeps its character
  g.TypeChar(u'a');     // no letter replaces half a pair; the focus moves on
  EXPECT_EQ(g.Line(1), std::u16string(1, kZhong) + u"|" + Dots(22));
  EXPECT_EQ(g.GetFocusCell(), CGridCellPos(1, 3));
  // The letter goes into cell 3 and moves the focus to 4, which is the cell backspace then works
  // on without stepping back.
  g.TypeChar(u'b');
  g.TypeChar(VK_BACK);  // empties the focus cell and stays
  EXPECT_EQ(g.GetFocusCell(), CGridCellPos(1, 4));
}

TEST_F(GridTest, OwnerRefusalUndoesTheCharacterAndItsPairMarks) {
  TestGrid g;
  // Makes the owner reject the end of an edit, the last point at which a character can still be
  // turned down.
  g.bRefuseEnd = TRUE;
  g.SetFocusCell(1, 1);
  g.TypeChar(u'a');
  g.TypeChar(kZhong);
  EXPECT_EQ(g.Line(1), Dots(24));
  // Undoing the text is not enough: a left-half mark on cell 1 or a right-half mark on cell 2 left
  // behind would make later typing and movement treat empty cells as a pair.
  EXPECT_FALSE(g.GetItemState(1, 1) & (GCS_WIDE_LEFT | GCS_MODIFIED));
  EXPECT_FALSE(g.GetItemState(1, 2) & GCS_WIDE_RIGHT);
}

TEST_F(GridTest, NoCharacterUnderAWidget) {
  struct Case {
    const char* name;
    int nLine, nColumn, nWidth, nKind;
    int nRow, nCol;
    char16_t ch;
    bool bTaken;
  };
  const Case cases[] = {
      {"inside a one-line widget", 1, 5, 3, WIDGET_PARAM, 1, 6, u'a', false},
      {"just right of it", 1, 5, 3, WIDGET_PARAM, 1, 8, u'a', true},
      {"cjk just left of it", 1, 5, 3, WIDGET_PARAM, 1, 4, kZhong, false},
      {"ascii just left of it", 1, 5, 3, WIDGET_PARAM, 1, 4, u'a', true},
      {"third line under a scope", 1, 1, 12, WIDGET_SCOPE, 3, 2, u'a', false},
      {"fourth line under a scope", 1, 1, 12, WIDGET_SCOPE, 4, 2, u'a', true},
      {"fourth line under a graph", 1, 1, 12, WIDGET_GRAPH, 4, 2, u'a', false},
      {"other line than a one-line widget", 2, 5, 3, WIDGET_TIME, 1, 6, u'a', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGrid g;
    g.Widget(c.nLine, c.nColumn, c.nWidth, c.nKind);
    g.SetFocusCell(c.nRow, c.nCol);
    g.TypeChar(c.ch);
    EXPECT_EQ(!g.GetItemText(c.nRow, c.nCol).IsEmpty(), c.bTaken);
  }
}

// ---- movement and selection --------------------------------------------------------------

TEST_F(GridTest, MovementSkipsRightHalves) {
  TestGrid g;
  g.SetFocusCell(1, 5);
  g.TypeChar(kZhong);  // 5 and 6
  g.SetFocusCell(2, 6);
  g.TypeChar(kGuo);  // line 2: 6 and 7
  struct Case {
    const char* name;
    CGridCellPos from;
    UINT key;
    CGridCellPos to;
  };
  // A step that would stop on a right half ends on its left half: left from 7 meets 6 and goes on
  // to 5, and down from (1, 7) meets (2, 7) and goes to (2, 6). Right from 5 must skip 6, or the
  // focus would never leave the pair.
  const Case cases[] = {
      {"left from right of a pair", {1, 7}, VK_LEFT, {1, 5}},
      {"backspace moves like left", {1, 7}, VK_BACK, {1, 5}},
      {"right over a pair", {1, 5}, VK_RIGHT, {1, 7}},
      {"down onto a right half", {1, 7}, VK_DOWN, {2, 6}},
      {"up stays out of the header", {1, 7}, VK_UP, {1, 7}},
      {"left stays out of the header", {1, 1}, VK_LEFT, {1, 1}},
      {"end", {2, 3}, VK_END, {2, 24}},
      {"tab wraps to the next line", {1, 24}, VK_TAB, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one grid, so each sets its own starting cell and does not depend on the row
    // before it.
    g.SetFocusCell(c.from);
    g.MoveFocus(c.key, FALSE, FALSE);
    EXPECT_EQ(g.GetFocusCell(), c.to);
  }
}

TEST_F(GridTest, PairInTheLastColumnsStaysSelectedWhole) {
  TestGrid g;
  g.SetFocusCell(1, 23);
  g.TypeChar(kZhong);
  EXPECT_EQ(g.GetFocusCell(), CGridCellPos(1, 23));  // no column beyond the pair
  g.MoveFocus(VK_RIGHT, FALSE, FALSE);
  EXPECT_EQ(g.GetFocusCell(), CGridCellPos(1, 23));
  // The focus stays on the left half in column 23, yet the selection has to include column 24 as
  // well.
  EXPECT_EQ(g.GetSelectionBounds(), CGridCellRange(1, 23, 1, 24));
}

TEST_F(GridTest, ShiftSelectionWidensOverPairs) {
  TestGrid g;
  g.SetFocusCell(1, 3);
  g.TypeChar(kZhong);  // 3, 4
  // The plain step left puts the start of the selection at cell 1. The two extending steps reach 2
  // and then 3, and the bounds grow to 4 because 3 is a left half.
  g.SetFocusCell(1, 2);
  g.MoveFocus(VK_LEFT, FALSE, FALSE);
  g.MoveFocus(VK_RIGHT, TRUE, FALSE);  // from 1 onto 2
  g.MoveFocus(VK_RIGHT, TRUE, FALSE);  // onto the pair's left cell: both halves
  EXPECT_EQ(g.GetSelectionBounds(), CGridCellRange(1, 1, 1, 4));
}

// ---- clearing and copying --------------------------------------------------------------------

TEST_F(GridTest, DeleteClearsSelectionAndWholePairs) {
  TestGrid g;
  g.SetFocusCell(1, 1);
  g.Type(u"ab");
  g.TypeChar(kZhong);  // 3, 4
  g.SetSelectedRange(1, 4, 1, 4);  // only the right half
  g.ClearSelectedCells();
  // Clearing just the right half must also remove the character, which is stored in cell 3.
  // Otherwise half a pair would remain.
  EXPECT_EQ(g.Line(1), u"ab" + Dots(22));
  EXPECT_FALSE(g.GetItemState(1, 3) & GCS_WIDE_LEFT);
}

TEST_F(GridTest, CopyGivesTabsAndLinesAndRefusesWidgets) {
  TestGrid g;
  g.SetFocusCell(1, 1);
  g.Type(u"ab");
  g.SetFocusCell(2, 1);
  g.Type(u"cd");
  g.SetSelectedRange(1, 1, 2, 2);
  CString text;
  ASSERT_TRUE(g.CopySelectionText(text));
  // Tabs separate the cells of a row and a line break separates the rows, with none after the last
  // row.
  EXPECT_EQ(text, CString(u"a\tb\r\nc\td"));

  CWidget* w = g.Widget(2, 2, 3);
  ASSERT_TRUE(g.CopySelectionText(text));  // no widget clicked yet
  // One pixel inside the widget's corner is enough to hit it and make it the focus widget.
  g.PickWidget(CPoint(w->m_rect.left + 1, w->m_rect.top + 1));
  ASSERT_EQ(g.m_pFocusWidget, w);
  // The range is selected again after the pick, so that the copy is refused over the same cells
  // that could be copied before.
  g.SetSelectedRange(1, 1, 2, 2);
  EXPECT_FALSE(g.CopySelectionText(text));
  EXPECT_EQ(g.nCopyRefusals, 1);
}

// ---- pasting ------------------------------------------------------------------------------------

TEST_F(GridTest, PasteStoppingPoints) {
  const std::u16string z(1, kZhong);
  struct Case {
    const char* name;
    std::u16string text;
    int nCol;
    int nCharSet;
    bool bWidget;  // a widget on line 1, columns 10-12
    BOOL bResult;
    std::u16string line1;
  };
  // Running past the last column still gives TRUE and drops the rest, whereas a character the set
  // refuses or a widget in the way gives FALSE and keeps what was already written. Unlike typing,
  // pasting an ideograph into column 24 puts it in one cell. With the widget at 10, nine letters
  // fit, but a pair at 9 would need column 10.
  const Case cases[] = {
      {"two letters end at the last column", u"AB", 23, 0, false, TRUE, Dots(22) + u"AB"},
      {"a third letter is dropped", u"ABC", 23, 0, false, TRUE, Dots(22) + u"AB"},
      {"cjk in the last column takes one cell", z, 24, 0, false, TRUE, Dots(23) + z},
      {"cjk under the letter set stops", u"a" + z + u"b", 1, 2, false, FALSE, u"a" + Dots(23)},
      {"characters shift after a pair", u"x" + z + u"y", 1, 1, false, TRUE, u"x" + z + u"|y" + Dots(20)},
      {"stops before a widget", u"abcdefghijkl", 1, 0, true, FALSE, u"abcdefghi" + Dots(15)},
      {"cjk stops left of a widget", u"abcdefgh" + z, 1, 0, true, FALSE, u"abcdefgh" + Dots(16)},
      {"degree never takes two cells", u"1\u00B0C", 1, 2, false, TRUE, u"1\u00B0C" + Dots(21)},
      {"degree is no character of a Chinese set", u"1\u00B0C", 1, 0, false, FALSE, u"1" + Dots(23)},
      {"a special character takes one cell in a Chinese set", u"1\u2103", 1, 0, false, TRUE, u"1\u2103" + Dots(22)},
      {"comma without a tab is a character", u"a,b", 1, 0, false, TRUE, u"a,b" + Dots(21)},
      {"tab makes table mode; comma splits later fields", u"a,b\tc,d", 1, 0, false, TRUE, u"a,bcd" + Dots(21)},
      {"a space empties its cell", u"a b", 1, 0, false, TRUE, u"a.b" + Dots(21)},
      {"control characters stop", u"ab\x07" u"c", 1, 0, false, FALSE, u"ab" + Dots(22)},
      {"second line goes to the next row", u"ab\r\ncd", 1, 0, false, TRUE, u"ab" + Dots(22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGrid g;
    g.m_anCharSetCode[0] = c.nCharSet;
    if (c.bWidget) g.Widget(1, 10, 3);
    // Both the return value and the line are checked, because a paste that stops early still
    // leaves its first characters in the grid.
    EXPECT_EQ(g.PasteText(1, c.nCol, CString(c.text), TRUE), c.bResult);
    // Line() joins the cell texts: "a,bcd" is "a,b" in one cell, then c and d.
    EXPECT_EQ(g.Line(1), c.line1);
  }
}

TEST_F(GridTest, PasteNeverCutsAPair) {
  const std::u16string z(1, kZhong);
  TestGrid g;
  g.SetFocusCell(1, 5);
  g.TypeChar(kZhong);  // 5, 6
  // Unlike typing, which skips a pair, a paste that would split one fails. At column 4 the new
  // pair's right half would fall on the old left half in 5.
  EXPECT_FALSE(g.PasteText(1, 6, CString(u"x"), FALSE));      // onto the right half
  EXPECT_FALSE(g.PasteText(1, 5, CString(u"x"), FALSE));      // onto the left half
  EXPECT_FALSE(g.PasteText(1, 4, CString(z), FALSE));         // a new pair over the old left half
  EXPECT_TRUE(g.PasteText(1, 5, CString(std::u16string(1, kGuo)), FALSE));  // a pair replaces a pair
  EXPECT_EQ(g.Line(1), Dots(4) + std::u16string(1, kGuo) + u"|" + Dots(18));
  // Starting at row 2, the lines "ab", "cd" and "ef" fill rows 2 to 4. The other two are dropped
  // and the paste still counts as done.
  EXPECT_EQ(g.PasteText(2, 1, CString(u"ab\ncd\nef\ngh\nij"), FALSE), TRUE);  // lines past the grid are dropped
  EXPECT_EQ(g.Line(4), u"ef" + Dots(22));
}

TEST_F(GridTest, HugePasteIsCutAtTheGrid) {
  TestGrid g;
  std::u16string big;
  // 200000 lines of 36 characters each, of which four rows of 24 can be kept: "a" to "x" in each
  // row.
  for (int i = 0; i < 200000; ++i) big += u"abcdefghijklmnopqrstuvwxyz0123456789\r\n";
  EXPECT_TRUE(g.PasteText(1, 1, CString(big), TRUE));
  EXPECT_EQ(g.Line(4), u"abcdefghijklmnopqrstuvwx");
  // The selection afterwards covers the cells filled, not the size of the pasted text.
  EXPECT_EQ(g.GetSelectionBounds(), CGridCellRange(1, 1, 4, 24));
}

// ---- dropping widgets ------------------------------------------------------------------------------

TEST_F(GridTest, WidgetDropValidity) {
  struct Case {
    const char* name;
    int nKind, nWidth;
    int nRow, nCol;
    bool bOk;
  };
  const Case cases[] = {
      {"along its line", WIDGET_PARAM, 4, 1, 8, true},
      {"last column past the line", WIDGET_PARAM, 4, 1, 22, false},
      {"ending at the last column", WIDGET_PARAM, 4, 1, 21, true},
      {"over another widget", WIDGET_PARAM, 4, 2, 3, false},
      {"onto the header row", WIDGET_PARAM, 4, 0, 3, false},
      {"onto the header column", WIDGET_PARAM, 4, 1, 0, false},
      {"cutting a pair at its end", WIDGET_PARAM, 4, 3, 2, false},
      {"cutting a pair at its start", WIDGET_PARAM, 4, 3, 6, false},
      {"covering the whole pair", WIDGET_PARAM, 4, 3, 5, true},
      {"scope on row 3", WIDGET_SCOPE, 12, 3, 13, false},
      {"scope on row 2", WIDGET_SCOPE, 12, 2, 13, true},
      {"graph on row 2", WIDGET_GRAPH, 12, 2, 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGrid g;
    g.Widget(2, 1, 4);
    g.SetFocusCell(3, 5);
    g.TypeChar(kZhong);  // line 3, cells 5 and 6
    CWidget* w = g.Widget(1, 20, c.nWidth, c.nKind);
    if (c.nKind != WIDGET_PARAM) {  // big widgets start at line 1 column 1
      // The widget leaves the line's list before it is deleted, so that the grid keeps no pointer
      // to it.
      g.m_arLineWidgets[0].RemoveAll();
      DeleteWidget(w);
      // A width of 12 starting at column 13 ends exactly at column 24.
      w = g.Widget(1, 13, c.nWidth, c.nKind);
    }
    EXPECT_EQ(g.CheckWidgetDrop(w, c.nRow, c.nCol, nullptr) != FALSE, c.bOk);
  }
}

TEST_F(GridTest, MovedWidgetTakesItsCellsAndLine) {
  TestGrid g;
  g.PasteText(2, 1, CString(u"abcdefgh"), FALSE);
  CWidget* w = g.Widget(1, 1, 3);
  ASSERT_TRUE(g.MoveWidget(w, 2, 4));
  // The letters fill cells 1 to 8. The widget lands on 4 to 6, so d, e and f are emptied and g and
  // h stay in place.
  EXPECT_EQ(g.Line(2), u"abc...gh" + Dots(16));
  EXPECT_EQ(g.m_arLineWidgets[0].GetSize(), 0);
  EXPECT_EQ(g.m_arLineWidgets[1].GetSize(), 1);
  EXPECT_EQ(CRect(w->m_rect), CRect(80, 60, 139, 89));
  // At column 23 a width of 3 would end at 25. The refused move must leave the widget's own
  // position untouched.
  EXPECT_FALSE(g.MoveWidget(w, 2, 23));
  EXPECT_EQ(w->m_nColumn, 4);
}

TEST_F(GridTest, DroppedWidgetIsACopyPreparedAtItsNewPlace) {
  TestGrid g;
  g.PasteText(2, 1, CString(u"abcdefgh"), FALSE);
  CWidget* w = g.Widget(1, 1, 3);
  w->m_nParamId = 16;
  // The prepared copy is on no line list yet, so the test owns it and has to release it.
  std::unique_ptr<CWidget> dropped(g.PrepareDroppedWidget(w, 2, 4));
  ASSERT_NE(dropped, nullptr);
  EXPECT_NE(dropped.get(), w);
  EXPECT_EQ(dropped->m_nLine, 2);
  EXPECT_EQ(dropped->m_nColumn, 4);
  EXPECT_EQ(dropped->m_nWidth, 3);
  EXPECT_EQ(dropped->m_nParamId, 16);
  EXPECT_EQ(CRect(dropped->m_rect), CRect(80, 60, 139, 89));
  // The cells under the new place are emptied while preparing, before the copy belongs to the
  // grid.
  EXPECT_EQ(g.Line(2), u"abc...gh" + Dots(16));
  // The dragged widget stays where it was until the source takes the copy.
  EXPECT_EQ(w->m_nLine, 1);
  EXPECT_EQ(g.m_arLineWidgets[1].GetSize(), 0);

  // A refused drop prepares nothing and leaves the cells.
  g.SetFocusCell(3, 6);
  g.TypeChar(kZhong);  // cells 6 and 7
  // A width of 3 at column 4 ends at 6, which would cut the pair in two.
  EXPECT_EQ(g.PrepareDroppedWidget(w, 3, 4), nullptr);  // its last column on the pair's left half
  EXPECT_EQ(g.PrepareDroppedWidget(w, 3, 7), nullptr);  // its first column on the right half
  EXPECT_EQ(g.Line(3), Dots(5) + std::u16string(1, kZhong) + u"|" + Dots(17));
}

TEST_F(GridTest, SourceTakesTheDroppedWidgetOver) {
  struct Case {
    const char* name;
    int nDropCol;
    BOOL bMove;
    int nWidgets;      // on line 1 afterwards
    bool bOriginalStays;
    bool bFocusIsCopy;
  };
  // The second widget on the line is counted too: a move keeps two, a copy to another place makes
  // three. A copy onto the original's own place is discarded, so the original remains and keeps
  // the focus.
  const Case cases[] = {
      {"moved along the line", 8, TRUE, 2, false, true},
      {"moved onto its own place", 2, TRUE, 2, false, true},
      {"copied elsewhere", 8, FALSE, 3, true, true},
      {"copied onto its own place: no twin", 2, FALSE, 2, true, false},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    TestGrid g;
    CWidget* w = g.Widget(1, 2, 3);
    CWidget* other = g.Widget(1, 14, 2);
    g.PickWidget(CPoint(w->m_rect.left + 1, w->m_rect.top + 1));
    ASSERT_EQ(g.m_pFocusWidget, w);
    // The last argument says whether the drag copies, hence the negated move flag. The drop is
    // prepared first and taken over afterwards, in the order a drag runs.
    CWidget* dropped = g.PrepareDroppedWidget(w, 1, c.nDropCol, !c.bMove);
    ASSERT_NE(dropped, nullptr);
    g.TakeOverDroppedWidget(w, dropped, c.bMove);
    EXPECT_EQ(g.m_arLineWidgets[0].GetSize(), c.nWidgets);
    bool bOriginal = false, bCopy = false;
    // Compares addresses without reading through either pointer, since in three of the four cases
    // one of the two widgets is no longer on the line.
    for (CObject* p : g.m_arLineWidgets[0]) {
      bOriginal |= p == w;
      bCopy |= p == dropped;
    }
    EXPECT_EQ(bOriginal, c.bOriginalStays);
    EXPECT_EQ(bCopy, c.bFocusIsCopy);
    ASSERT_NE(g.m_pFocusWidget, nullptr);
    EXPECT_EQ(g.m_pFocusWidget == dropped, c.bFocusIsCopy);
    EXPECT_TRUE(g.m_pFocusWidget->m_bSelected);
    // Whichever widget survives with the focus, it must stand in the drop column and be selected,
    // with the neighbour left unselected.
    EXPECT_EQ(g.m_pFocusWidget->m_nColumn, c.nDropCol);
    EXPECT_FALSE(other->m_bSelected);
  });
  // Nothing dropped on this grid (another program took the data): the
  // dragged widget stays.
  TestGrid g;
  CWidget* w = g.Widget(2, 2, 3);
  g.m_pFocusWidget = w;
  // Even with the move flag set, a null copy must not remove the original, or the widget would be
  // lost.
  g.TakeOverDroppedWidget(w, nullptr, TRUE);
  ASSERT_EQ(g.m_arLineWidgets[1].GetSize(), 1);
  EXPECT_EQ(g.m_arLineWidgets[1][0], w);
  EXPECT_EQ(g.m_pFocusWidget, w);
}

TEST_F(GridTest, DragOutlineSnapsToTheCellAndEndsAtTheLastColumn) {
  struct Case {
    CPoint pt;
    int nWidth;
    CPoint corner;
    CGridCellPos cell;
  };
  // A width of 4 can start no further right than column 21, at x 420. For x 441 the pointer is in
  // column 22, so the corner is pulled back to 420, but the cell returned is still the one under
  // the pointer.
  const Case cases[] = {
      {CPoint(205, 45), 4, CPoint(200, 30), CGridCellPos(1, 10)},  // inside cell (1, 10)
      {CPoint(429, 95), 4, CPoint(420, 90), CGridCellPos(3, 21)},  // ends at the last column
      {CPoint(441, 95), 4, CPoint(420, 90), CGridCellPos(3, 22)},  // pulled left one column
      {CPoint(495, 95), 4, CPoint(420, 90), CGridCellPos(3, 24)},  // pulled left three
      {CPoint(5, 5), 2, CPoint(0, 0), CGridCellPos(0, 0)},          // header cells count
      {CPoint(900, 95), 1, CPoint(480, 90), CGridCellPos(3, 24)},  // right of the cells: the last column
      {CPoint(45, 700), 1, CPoint(40, 120), CGridCellPos(4, 2)},   // below the cells: the last row
  };
  TestGrid g;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
    CWidget* w = g.Widget(1, 1, c.nWidth);
    CGridCellPos cell;
    EXPECT_EQ(g.GetDragOutlineCorner(w, c.pt, &cell), c.corner);
    EXPECT_EQ(cell, c.cell);
  }
}

TEST_F(GridTest, WhereDraggedTextMayBeDropped) {
  struct Case {
    const char* name;
    BOOL bDragAndDrop, bRowMode, bEditable, bHasText;
    int row, col;
    bool bTarget;
  };
  // In row-drag mode the editable flag, the drag's text and a read-only cell no longer matter, and
  // just the fixed cells are refused. In text mode all of them have to agree.
  const Case cases[] = {
      {"an editable cell", TRUE, FALSE, TRUE, TRUE, 2, 5, true},
      {"drag and drop off", FALSE, FALSE, TRUE, TRUE, 2, 5, false},
      {"no text in the drag", TRUE, FALSE, TRUE, FALSE, 2, 5, false},
      {"a grid that is not editable", TRUE, FALSE, FALSE, TRUE, 2, 5, false},
      {"a read-only cell", TRUE, FALSE, TRUE, TRUE, 3, 3, false},
      {"a header cell", TRUE, FALSE, TRUE, TRUE, 0, 5, false},
      {"outside the grid", TRUE, FALSE, TRUE, TRUE, 2, 25, false},
      {"row-drag mode: any non-fixed cell", TRUE, TRUE, FALSE, FALSE, 3, 3, true},
      {"row-drag mode: not a header", TRUE, TRUE, TRUE, TRUE, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGrid g;
    EXPECT_FALSE(g.GetDragAndDrop());  // off and in row-drag mode at construction
    EXPECT_TRUE(g.GetDragRowMode());
    EXPECT_FALSE(g.GetColumnReorder());
    // Adds the read-only bit to the present state, so that the cell's other bits survive.
    g.SetItemState(3, 3, g.GetItemState(3, 3) | GCS_READONLY);
    g.EnableDragAndDrop(c.bDragAndDrop);
    g.EnableDragRowMode(c.bRowMode);
    g.m_bEditable = c.bEditable;
    EXPECT_EQ(g.IsTextDropTarget(c.row, c.col, c.bHasText) != FALSE, c.bTarget);
  }
}

TEST_F(GridTest, PlacementCheckOfAChangedWidget) {
  TestGrid g;
  CWidget* bar = g.Widget(1, 2, 4, WIDGET_BAR);
  g.Widget(1, 10, 2);
  // The second argument is the last column the widget would cover, not its width. Ending at 9
  // stops just short of the neighbour at 10.
  EXPECT_TRUE(g.CheckWidgetPlacement(bar, 9));
  EXPECT_FALSE(g.CheckWidgetPlacement(bar, 10));  // over the next widget's first column
  EXPECT_FALSE(g.CheckWidgetPlacement(bar, 25));
  g.SetFocusCell(1, 7);
  g.TypeChar(kZhong);
  // The pair fills 7 and 8, so a bar ending at 7 would cover its left half alone.
  EXPECT_FALSE(g.CheckWidgetPlacement(bar, 7));
}

// ---- the value popup of the simulation display ---------------------------------------

TEST_F(GridTest, WhichWidgetsOpenTheValuePopup) {
  struct Case {
    const char* name;
    int nType, nParam;
    int nRefSet;  // index of a reference that is set, -1 none
    BYTE series;
    bool bOpens;
  };
  // The answer depends on the block type, the parameter, the reference that supplies it and the
  // series. The off time of type 402 is closed by reference 1 but not by reference 0. Type 801
  // opens parameter 19 on series 0x50 and parameter 65 on 0x51, and series 0 opens neither.
  const Case cases[] = {
      {"on-delay time of its own", 400, 4, -1, 0x51, true},
      {"on-delay time taken from a block", 400, 4, 0, 0x51, false},
      {"on-delay current time", 400, 0, -1, 0x51, false},
      {"on/off delay: off time with reference 1 set", 402, 7, 1, 0x51, false},
      {"on/off delay: off time with reference 0 set", 402, 7, 0, 0x51, true},
      {"weekly timer, any parameter", 410, 45, 0, 0x51, true},
      {"counter, any parameter", 800, 64, -1, 0x51, true},
      {"counter on threshold from a block", 800, 17, 0, 0x51, false},
      {"hours counter, older series", 801, 19, -1, 0x50, true},
      {"hours counter, newer series", 801, 19, -1, 0x51, false},
      {"hours counter h:m, newer series", 801, 65, -1, 0x51, true},
      {"hours counter without a diagram view", 801, 65, -1, 0, false},
      {"comparator differential", 803, 31, 1, 0x51, true},
      {"analog multiplexer V3 from a block", 816, 86, 2, 0x51, false},
      {"shift register count", 836, 119, -1, 0x51, true},
      {"shift register count from a block", 836, 119, 0, 0x51, false},
      {"logarithm amplified", 864, 123, 0, 0x51, true},
      {"a logic gate", 301, 0, -1, 0x51, false},
  };
  // The classes have to be registered before blocks can be created by type number.
  RegisterBlockClasses();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CBlockObj> b(CreateBlockByType(c.nType));
    // Stands in as the block a reference points to; what counts is that the reference is set.
    CBlockObj other;
    if (c.nRefSet >= 0) b->m_pRefBlock[c.nRefSet] = &other;
    CWidget w;
    w.m_pBlock = b.get();
    w.m_nParamId = c.nParam;
    EXPECT_EQ(WidgetOpensValuePopup(&w, c.series) != FALSE, c.bOpens);
  }
  // Without a widget the answer is no, so callers may pass null.
  EXPECT_FALSE(WidgetOpensValuePopup(nullptr, 0x51));
}

TEST_F(GridTest, HostilePastesNeverCrashOrHalveAPair) {
  const std::u16string cases[] = {
      std::u16string(1, 0xD800) + u"ab",              // a lone surrogate
      u"a" + std::u16string(1, u'\0') + u"b",          // a NUL inside
      std::u16string(100000, u'\t') + u"x",            // a huge table line
      std::u16string(50000, u'\n'),                    // only empty lines
      u"\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D",  // more pairs than cells
      u"\r\r\r\rA",
      u"\xFEFF\x200B",
  };
  ForEachRow(cases, [&](const std::u16string& text) {
    TestGrid g;
    // The result is ignored on purpose, as some of these texts may be refused. What must hold
    // afterwards is that pairs are whole. Thirteen ideographs, for example, would need 26 cells
    // where a line has 24.
    g.PasteText(1, 1, CString(text), TRUE);
    for (int r = 1; r <= kLines; ++r)
      for (int c = 1; c <= kColumns; ++c) {
        // Every left half has its right half and the other way round.
        if (g.GetItemState(r, c) & GCS_WIDE_LEFT) {
          // An assertion and not an expectation, because the next lines read column c + 1, which
          // must still lie in the grid.
          ASSERT_LT(c, kColumns);
          EXPECT_TRUE(g.GetItemState(r, c + 1) & GCS_WIDE_RIGHT);
          // The character belongs to the left half alone; text in the right half would be shown or
          // copied as a character of its own.
          EXPECT_TRUE(g.GetItemText(r, c + 1).IsEmpty());
        }
        if (g.GetItemState(r, c) & GCS_WIDE_RIGHT) EXPECT_TRUE(g.GetItemState(r, c - 1) & GCS_WIDE_LEFT);
      }
  });
}
