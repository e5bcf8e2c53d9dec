// Placing value elements and special characters into the set on display of
// a message text page (window-free), and the rules of the message text
// settings dialog.
#include <gtest/gtest.h>

#include <memory>

#include "blocks/BlockComm.h"
#include "grid_fixture.h"
#include "messagetext/MessageInsert.h"
#include "messagetext/MsgTxtSettingDlg.h"
#include "res/ResourceScripts.h"

namespace {

using namespace gridtest;

// The program's texts, as a start loads them.
void LoadTexts() {
  AfxEnsureToolkit();
  // String 7141 serves as a probe: once it is found, the scripts are not loaded again, so every
  // test can call this on its own and in whatever order the tests run.
  if (AfxLoadString(7141).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
}

// An element of a kind, nWidth cells wide, showing no block.
std::unique_ptr<CWidget> Element(int nKind, int nWidth) {
  // Line and column are left alone here, because CheckElementPlacement takes the position as
  // separate arguments.
  auto w = std::make_unique<CWidget>();
  w->m_nKind = nKind;
  w->m_nWidth = nWidth;
  return w;
}

// A grid with a double-width character at line 2, columns 5-6, a parameter
// element on line 1, columns 3-7 and a scope on lines 2-4, columns 13-24.
class Placement : public ::testing::Test {
 protected:
  // The comma expression sets up the toolkit while the first member is being initialised, so it is
  // ready before the constructor of the grid runs.
  Placement() : toolkit((AfxEnsureToolkit(), 0)) {}
  void SetUp() override {
    // Only the left cell holds the text of a wide character; both cells carry a mark, and it is by
    // the marks that a placement is refused.
    grid.SetItemText(2, 5, u"\u6E29");
    grid.SetItemState(2, 5, GCS_WIDE_LEFT);
    grid.SetItemState(2, 6, GCS_WIDE_RIGHT);
    // Five cells from column 3 end at column 3 + 5 - 1 = 7.
    grid.Widget(1, 3, 5);
    grid.Widget(2, 13, 12, WIDGET_SCOPE);
  }
  // Must stay declared above the grid: members are initialised in the order of their declaration.
  // Its value is not used.
  int toolkit;
  TestGrid grid;
};

// The checks place nothing, so every row is judged against the same three occupants set up by the
// fixture.
TEST_F(Placement, TableOfChecks) {
  struct Case {
    const char* what;
    int nKind, row, col, nWidth;
    InsertRefusal expected;
  };
  const Case cases[] = {
      {"a parameter in free cells", 0, 1, 10, 3, INSERT_OK},
      {"a parameter ending at column 24", 0, 4, 1, 12, INSERT_OK},
      {"a bar of 12 from column 13 passes column 24 only on a free line", WIDGET_BAR, 1, 13, 12, INSERT_OK},
      {"a bar of 12 from column 14 passes the line", WIDGET_BAR, 1, 14, 12, INSERT_PAST_LINE},
      {"over the parameter element", 0, 1, 6, 3, INSERT_OVERLAP},
      {"touching the parameter element's right edge", 0, 1, 8, 3, INSERT_OK},
      {"on the scope's second line", 0, 3, 20, 2, INSERT_OVERLAP},
      {"starting on the right half of a wide character", 0, 2, 6, 2, INSERT_CUTS_WIDE},
      {"ending on the left half of a wide character", 0, 2, 3, 3, INSERT_CUTS_WIDE},
      {"covering the whole wide character", 0, 2, 4, 4, INSERT_OK},
      {"a scope at line 3", WIDGET_SCOPE, 3, 1, 12, INSERT_TOO_LOW},
      {"a pointer at line 2 ends on line 4", WIDGET_POINTER, 2, 1, 12, INSERT_OK},
      {"a graph at line 2", WIDGET_GRAPH, 2, 1, 12, INSERT_TOO_LOW},
      {"a graph at line 1 over the scope", WIDGET_GRAPH, 1, 13, 12, INSERT_OVERLAP},
      {"a graph at line 1 over the parameter element", WIDGET_GRAPH, 1, 1, 12, INSERT_OVERLAP},
      {"in the header row", 0, 0, 3, 2, INSERT_OFF_LCD},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckElementPlacement(grid, *Element(c.nKind, c.nWidth), c.row, c.col), c.expected) << c.what;
}

TEST_F(Placement, GraphTestsWideCharactersOnItsFirstLineOnly) {
  // Without the parameter element and the scope no overlap can decide the result; the wide marks
  // belong to the cells and stay.
  grid.DeleteAllWidgets();
  // The wide character on line 2 lies under a graph's second line: accepted.
  EXPECT_EQ(CheckElementPlacement(grid, *Element(WIDGET_GRAPH, 12), 1, 6), INSERT_OK);
  // A pointer is tested on every line: refused.
  EXPECT_EQ(CheckElementPlacement(grid, *Element(WIDGET_POINTER, 12), 1, 6), INSERT_CUTS_WIDE);
}

TEST_F(Placement, CreationBlanksOnlyTheFirstLineAndFreesWideMarks) {
  grid.DeleteAllWidgets();
  // Text in column 2 of every line lets the test tell a blanked line from one merely covered.
  for (int r = 1; r <= 4; ++r) grid.SetItemText(r, 2, u"x");
  CRect rc;
  // The check also fills rc, which the creation below takes, so a refusal has to end the test
  // here.
  ASSERT_EQ(CheckElementPlacement(grid, *Element(WIDGET_SCOPE, 12), 1, 1, &rc), INSERT_OK);
  CWidget* w = CreateElementAt(grid, WIDGET_SCOPE, 1, 1, 12, rc);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(grid.m_pFocusWidget, w);
  EXPECT_TRUE(w->m_bSelected);
  // A COLORREF holds blue in its high byte: this is red 0x80, green 0x80, blue 0xFF, a light blue.
  EXPECT_EQ(w->m_crFill, COLORREF(0xFF8080));
  EXPECT_EQ(grid.GetItemText(1, 2), CString());
  EXPECT_EQ(grid.GetItemText(2, 2), CString(u"x"));
  // A parameter over a wide pair takes its marks away with its text.
  ASSERT_EQ(CheckElementPlacement(grid, *Element(0, 4), 4, 4, &rc), INSERT_OK);
  grid.SetItemState(4, 5, GCS_WIDE_LEFT);
  grid.SetItemState(4, 6, GCS_WIDE_RIGHT);
  CreateElementAt(grid, 0, 4, 4, 4, rc);
  EXPECT_EQ(grid.GetItemState(4, 5) & (GCS_WIDE_LEFT | GCS_WIDE_RIGHT), 0u);
  EXPECT_EQ(grid.GetItemState(4, 6) & (GCS_WIDE_LEFT | GCS_WIDE_RIGHT), 0u);
}

TEST(InsertLimits, EachKindHasItsOwnCountPerSet) {
  LoadTexts();
  TestGrid grid;
  // An empty text means that one more element of the kind may be added.
  EXPECT_TRUE(WidgetLimitText(grid, WIDGET_SCOPE).IsEmpty());
  grid.Widget(1, 1, 12, WIDGET_SCOPE);
  grid.Widget(1, 13, 12, WIDGET_SCOPE);
  EXPECT_EQ(WidgetLimitText(grid, WIDGET_SCOPE), CString(u"Maximun 2 scopes can be used in one message text."));
  EXPECT_TRUE(WidgetLimitText(grid, WIDGET_POINTER).IsEmpty());
  for (int i = 0; i < 8; ++i) grid.Widget(4, 1 + 3 * i, 2, WIDGET_BAR);
  EXPECT_EQ(WidgetLimitText(grid, WIDGET_BAR), CString(u"Maximun 8 bar graphs can be used in one message text."));
  // The other set's elements are not counted.
  grid.DeleteAllWidgets();
  for (int k = 0; k < 2; ++k) grid.m_arLineWidgetsCS2[0].Add(new CWidget(0, 0, 1, 1, 0));
  static_cast<CWidget*>(grid.m_arLineWidgetsCS2[0][0])->m_nKind = WIDGET_GRAPH;
  static_cast<CWidget*>(grid.m_arLineWidgetsCS2[0][1])->m_nKind = WIDGET_GRAPH;
  EXPECT_TRUE(WidgetLimitText(grid, WIDGET_GRAPH).IsEmpty());
  // The list holds plain pointers: the elements are deleted first and the list emptied after, or
  // the grid would keep pointers to deleted objects.
  for (CObject* p : grid.m_arLineWidgetsCS2[0]) delete p;
  grid.m_arLineWidgetsCS2[0].RemoveAll();
}

TEST(InsertTexts, ShortTextsAndRefusal) {
  LoadTexts();
  EXPECT_EQ(ParameterElementText(12), CString(u"Pre-warning time"));
  EXPECT_EQ(ParameterElementText(77), CString(u"Time Z"));
  EXPECT_EQ(PlacementRefusedText(9003), CString(u"Can't insert the selected Object at this position B3 [Message Texts]"));
}

TEST(OlderPlacement, OneElementPerLineWithinTwelveColumns) {
  AfxEnsureToolkit();
  TestGrid grid;
  // Seven cells from column 6 end at column 12, the last one allowed here; from column 7 they
  // would end at 13.
  EXPECT_EQ(CheckOlderElementPlacement(grid, 1, 6, 7), INSERT_OK);
  EXPECT_EQ(CheckOlderElementPlacement(grid, 1, 7, 7), INSERT_PAST_LINE);
  grid.Widget(2, 1, 2);
  // Columns 10-11 are clear of the element in columns 1-2, yet the line counts as taken.
  EXPECT_EQ(CheckOlderElementPlacement(grid, 2, 10, 2), INSERT_LINE_TAKEN);
}

TEST(SpecialChars, GoIntoFreeCellsOnly) {
  AfxEnsureToolkit();
  TestGrid grid;
  // Four cells from column 3 cover columns 3-6, so column 6 is refused and column 7 is the first
  // free one.
  grid.Widget(1, 3, 4);
  EXPECT_FALSE(InsertSpecialCharAt(grid, 1, 6, u'\u2103'));
  EXPECT_TRUE(InsertSpecialCharAt(grid, 1, 7, u'\u2103'));
  EXPECT_EQ(grid.GetItemText(1, 7), CString(u"\u2103"));
  grid.SetItemState(2, 2, GCS_WIDE_RIGHT);
  EXPECT_FALSE(InsertSpecialCharAt(grid, 2, 2, u'\u20AC'));
}

TEST(MessageSettings, TickerTimes) {
  // The line time is ten times the character time, cut to a full thousand and kept within 1000 to
  // 100000: 250 gives 2500 and so 2000, 50 gives 500 and is raised to 1000.
  EXPECT_EQ(TickerLineTimeFor(250), 2000);
  EXPECT_EQ(TickerLineTimeFor(50), 1000);
  EXPECT_EQ(TickerLineTimeFor(10000), 100000);
  EXPECT_EQ(TickerLineTimeFor(99999), 100000);
  EXPECT_FALSE(IsValidTickerCharTime(250));
  EXPECT_TRUE(IsValidTickerCharTime(300));
  // The function returns the change, not the new value. From 250 a step up is only 50, which leads
  // to the next full hundred.
  EXPECT_EQ(1000 + TickerSpinDelta(1000, 1), 1100);
  EXPECT_EQ(1000 + TickerSpinDelta(1000, -1), 900);
  EXPECT_EQ(250 + TickerSpinDelta(250, 1), 300);
  EXPECT_EQ(TickerSpinDelta(50, 1), 0);
}

TEST(MessageSettings, ChangedSetLosesOnlyCharactersAbove0x80) {
  CBlockMSGTEXT msg;
  msg.m_strCell[1][1] = u"T";
  msg.m_strCell[1][2] = u"\u6E29";
  msg.m_strCell[0][3] = u"\u6E29";  // header cells stay
  // This letter has the code 0xE9: it is above 0x80 although it is not a double-width character.
  msg.m_strCell2[2][4] = u"\u00E9";
  EXPECT_EQ(RemoveWideCellsOfSet(&msg, 0), 1);
  EXPECT_EQ(msg.m_strCell[1][1], CString(u"T"));
  EXPECT_TRUE(msg.m_strCell[1][2].IsEmpty());
  EXPECT_EQ(msg.m_strCell[0][3], CString(u"\u6E29"));
  EXPECT_EQ(msg.m_strCell2[2][4], CString(u"\u00E9"));
  // Set 1 is kept in m_strCell2. The result is the number of cells emptied, here the one left
  // alone by the call for set 0.
  EXPECT_EQ(RemoveWideCellsOfSet(&msg, 1), 1);
}

}  // namespace
