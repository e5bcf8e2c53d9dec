// Drag and drop of the grid as the message text pages use it: cell text
// dragged between grids and from other programs, widgets dragged along
// their lines. The drags are played with Qt's drag events (see
// drag_script.h); the grids start them with real mouse events.
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "grid_host.h"
#include "tests/platform_ui/drag_script.h"
#include "support/table/Rows.h"

namespace {

using namespace gridtest;
using dragtest::DragScript;
using dragtest::DragStep;
using dragtest::PlayDrag;

constexpr char16_t kZhong = 0x4E2D;

std::u16string Dots(int n) { return std::u16string(n, u'.'); }

// Fills line 1 of a grid with "ab", a pair and "c", and selects its first
// four cells.
void FillAndSelect(Host& h) {
  h.grid->PasteText(1, 1, CString(u"ab\x4E2D" u"c"), FALSE);
  h.grid->SetSelectedRange(1, 1, 1, 4);
}

// Presses on a selected cell and moves: the drag starts (and, with a
// script installed, runs to its end). Ctrl is pressed during the drag, as a
// Ctrl press on a selected cell deselects it.
void PressAndMove(Host& h, QPoint from) {
  h.Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  h.Mouse(QEvent::MouseMove, from + QPoint(6, 3), Qt::LeftButton);
}

}  // namespace

TEST_F(GridWindowTest, CellTextDraggedToAnotherGridMovesOrCopies) {
  struct Case {
    const char* name;
    Qt::KeyboardModifiers mods;
    DROPEFFECT effect;
    std::u16string sourceLine;
  };
  const Case cases[] = {
      {"move: the source cells are emptied", Qt::NoModifier, DROPEFFECT_MOVE, Dots(4) + u"c" + Dots(19)},
      {"copy with Ctrl: the source keeps them", Qt::ControlModifier, DROPEFFECT_COPY,
       u"ab\x4E2D|c" + Dots(19)},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    Host a, b;
    a.EnableDragAndDrop();
    b.EnableDragAndDrop();
    FillAndSelect(a);
    UINT nHilited = 0, nPassedOver = 0;
    DragScript drag({{b.DropWidget(), b.CellCenter(3, 9), c.mods},
                     {b.DropWidget(), b.CellCenter(2, 3), c.mods, [&] {
                        nHilited = b.grid->GetItemState(2, 3) & GCS_DROPHILITED;
                        nPassedOver = b.grid->GetItemState(3, 9) & GCS_DROPHILITED;
                      }}});
    PressAndMove(a, a.CellCenter(1, 2));
    ASSERT_EQ(drag.nDrags, 1);
    EXPECT_EQ(a.parent.Last(LVN_BEGINDRAG), CGridCellPos(1, 1)) << "the owner hears of the drag";
    EXPECT_EQ(drag.text, QString("a\tb\t") + QChar(kZhong) + "\t");
    EXPECT_EQ(drag.result, c.effect);
    EXPECT_TRUE(nHilited) << "the cell under the drag is marked";
    EXPECT_FALSE(nPassedOver) << "the previous drag-over cell loses its mark";
    EXPECT_FALSE(b.grid->GetItemState(2, 3) & GCS_DROPHILITED) << "the drop clears the mark";
    EXPECT_EQ(b.Line(2), u"..ab\x4E2D|" + Dots(18));
    EXPECT_EQ(a.Line(1), c.sourceLine);
    EXPECT_EQ(a.grid->m_nMouseMode, GRID_MOUSE_NONE);
  });
}

TEST_F(GridWindowTest, CellTextDraggedWithinItsGridMovesOrCopies) {
  // "abcd" on line 1, its first three cells selected and dragged (pressed
  // on the second) to another place of the same grid.
  struct Case {
    const char* name;
    int row, col;  // where the drag is dropped
    Qt::KeyboardModifiers mods;
    DROPEFFECT effect;
    std::u16string line1, line3;
  };
  const Case cases[] = {
      {"moved along the line", 1, 6, Qt::NoModifier, DROPEFFECT_MOVE, u"...d.abc" + Dots(16), Dots(kColumns)},
      {"moved one cell on, over its own cells", 1, 2, Qt::NoModifier, DROPEFFECT_MOVE, u".abc" + Dots(20),
       Dots(kColumns)},
      {"dropped back where it was", 1, 1, Qt::NoModifier, DROPEFFECT_MOVE, u"abcd" + Dots(20), Dots(kColumns)},
      {"moved to another line", 3, 1, Qt::NoModifier, DROPEFFECT_MOVE, u"...d" + Dots(20), u"abc" + Dots(21)},
      {"copied with Ctrl", 1, 6, Qt::ControlModifier, DROPEFFECT_COPY, u"abcd.abc" + Dots(16), Dots(kColumns)},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    Host a;
    a.EnableDragAndDrop();
    a.grid->PasteText(1, 1, CString(u"abcd"), FALSE);
    a.grid->SetSelectedRange(1, 1, 1, 3);
    DragScript drag({{a.DropWidget(), a.CellCenter(c.row, c.col), c.mods}});
    PressAndMove(a, a.CellCenter(1, 2));
    ASSERT_EQ(drag.nDrags, 1);
    EXPECT_EQ(drag.result, c.effect);
    EXPECT_EQ(a.Line(1), c.line1);
    EXPECT_EQ(a.Line(3), c.line3);
    if (c.effect == DROPEFFECT_MOVE) {
      EXPECT_EQ(a.grid->GetSelectionBounds(), CGridCellRange(c.row, c.col, c.row, c.col + 2))
          << "the moved text stays selected";
    }
  });
}

TEST_F(GridWindowTest, RefusedTextDropsLeaveTheSource) {
  struct Case {
    const char* name;
    int row, col;  // of the target grid
  };
  // A widget on line 2 of the target from column 5 to 8; cell (3, 10) is
  // read-only.
  const Case cases[] = {
      {"onto a widget: the paste stops at once", 2, 6},
      {"onto a cell nobody may edit", 3, 10},
      {"onto a header cell", 0, 6},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    Host a, b;
    a.EnableDragAndDrop();
    b.EnableDragAndDrop();
    b.AddWidget(2, 5, 4, WIDGET_PARAM, nullptr, 16);
    b.grid->SetItemState(3, 10, b.grid->GetItemState(3, 10) | GCS_READONLY);
    FillAndSelect(a);
    DragScript drag({{b.DropWidget(), b.CellCenter(c.row, c.col)}});
    PressAndMove(a, a.CellCenter(1, 1));
    ASSERT_EQ(drag.nDrags, 1);
    EXPECT_EQ(drag.result, DROPEFFECT_NONE);
    EXPECT_EQ(a.Line(1), u"ab\x4E2D|c" + Dots(19));
    for (int r = 1; r <= kLines; ++r) EXPECT_EQ(b.Line(r), Dots(kColumns));
  });
}

TEST_F(GridWindowTest, TextOfAnotherProgramIsPastedWhereItIsDropped) {
  Host b;
  b.EnableDragAndDrop();
  QMimeData mime;
  mime.setText(QString("L") + QChar(kZhong) + "D\r\nline 2");
  EXPECT_EQ(PlayDrag(mime, DROPEFFECT_COPY | DROPEFFECT_MOVE, {{b.DropWidget(), b.CellCenter(2, 20)}}),
            DROPEFFECT_MOVE);
  EXPECT_EQ(b.Line(2), Dots(19) + u"L\x4E2D|D.");
  EXPECT_EQ(b.Line(3), Dots(19) + u"line.");  // the rest is cut at the last column
  // Data without text (a file, say) are no drop for the grid.
  QMimeData image;
  image.setData("image/png", QByteArray("\x89PNG", 4));
  EXPECT_EQ(PlayDrag(image, DROPEFFECT_COPY, {{b.DropWidget(), b.CellCenter(4, 1)}}), DROPEFFECT_NONE);
  EXPECT_EQ(b.Line(4), Dots(kColumns));
}

TEST_F(GridWindowTest, DraggedTextTravelsAsPlainTextForOtherPrograms) {
  Host a;
  a.EnableDragAndDrop();
  FillAndSelect(a);
  // Dropped nowhere (cancelled): the source keeps everything.
  DragScript drag({{a.DropWidget(), a.CellCenter(4, 20)}}, /*bCancel=*/true);
  PressAndMove(a, a.CellCenter(1, 3));
  ASSERT_EQ(drag.nDrags, 1);
  EXPECT_TRUE(drag.formats.contains("text/plain"));
  EXPECT_EQ(drag.result, DROPEFFECT_NONE);
  EXPECT_EQ(a.Line(1), u"ab\x4E2D|c" + Dots(19));
  EXPECT_EQ(a.Line(4), Dots(kColumns));
  EXPECT_FALSE(a.grid->GetItemState(4, 20) & GCS_DROPHILITED) << "a cancelled drag leaves no mark";
}

TEST_F(GridWindowTest, NoDragWithDragAndDropOff) {
  // Off (the grid's default): a press on a selected cell and a move widen
  // the selection, as in any other grid.
  Host a;
  FillAndSelect(a);
  DragScript drag({{a.DropWidget(), a.CellCenter(3, 3)}});
  a.Mouse(QEvent::MouseButtonPress, a.CellCenter(1, 1), Qt::LeftButton);
  a.Mouse(QEvent::MouseMove, a.CellCenter(2, 2), Qt::LeftButton);
  a.Mouse(QEvent::MouseButtonRelease, a.CellCenter(2, 2), Qt::NoButton);
  EXPECT_EQ(drag.nDrags, 0);
  EXPECT_EQ(a.grid->GetSelectionBounds(), CGridCellRange(1, 1, 2, 2));
}

TEST_F(GridWindowTest, ClickOnASelectedCellWithoutADragSelectsJustThatCell) {
  Host a;
  a.EnableDragAndDrop();
  FillAndSelect(a);
  a.Click(a.CellCenter(1, 2));
  EXPECT_EQ(a.grid->GetSelectionBounds(), CGridCellRange(1, 2, 1, 2));
  EXPECT_EQ(a.grid->GetFocusCell(), CGridCellPos(1, 2));
  // The cell takes what is typed next; on a pair's right half the pair stays
  // whole and selected.
  a.Type("x");
  EXPECT_EQ(a.Line(1), u"ax\x4E2D|c" + Dots(19));
  a.Click(a.CellCenter(1, 4));
  a.Click(a.CellCenter(1, 4));
  EXPECT_EQ(a.grid->GetSelectionBounds(), CGridCellRange(1, 3, 1, 4));
  EXPECT_EQ(a.grid->GetFocusCell(), CGridCellPos(1, 3));
}

TEST_F(GridWindowTest, ShiftClickOnASelectedCellMovesTheSelectionsEnd) {
  // With drag and drop on, a Shift press inside the selection still sets
  // the selection's far end from its anchor, as outside it; no drag starts.
  Host a;
  a.EnableDragAndDrop();
  FillAndSelect(a);
  DragScript drag({{a.DropWidget(), a.CellCenter(3, 3)}});
  a.Click(a.CellCenter(1, 1));
  a.Click(a.CellCenter(1, 6), Qt::ShiftModifier);
  ASSERT_EQ(a.grid->GetSelectionBounds(), CGridCellRange(1, 1, 1, 6));
  a.Click(a.CellCenter(1, 2), Qt::ShiftModifier);
  EXPECT_EQ(a.grid->GetSelectionBounds(), CGridCellRange(1, 1, 1, 2));
  a.Mouse(QEvent::MouseButtonPress, a.CellCenter(1, 1), Qt::LeftButton, Qt::ShiftModifier);
  a.Mouse(QEvent::MouseMove, a.CellCenter(1, 1) + QPoint(6, 3), Qt::LeftButton, Qt::ShiftModifier);
  a.Mouse(QEvent::MouseButtonRelease, a.CellCenter(1, 1) + QPoint(6, 3), Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(drag.nDrags, 0);
  EXPECT_EQ(a.grid->GetSelectionBounds(), CGridCellRange(1, 1, 1, 1));
  EXPECT_EQ(a.Line(1), u"ab\x4E2D|c" + Dots(19));
}

TEST_F(GridWindowTest, RowDragModeTakesNoTextAndTheSourceKeepsIt) {
  // Row-drag mode is on until the owner turns it off; its drops reorder rows
  // of a mode this program never uses, so no text arrives and none is lost.
  Host a, b;
  a.EnableDragAndDrop();
  b.grid->EnableDragAndDrop(TRUE);
  ASSERT_TRUE(b.grid->GetDragRowMode());
  FillAndSelect(a);
  DragScript drag({{b.DropWidget(), b.CellCenter(2, 2)}});
  PressAndMove(a, a.CellCenter(1, 1));
  EXPECT_EQ(drag.result, DROPEFFECT_NONE);
  EXPECT_EQ(a.Line(1), u"ab\x4E2D|c" + Dots(19));
  EXPECT_EQ(b.Line(2), Dots(kColumns));
}

TEST_F(GridWindowTest, WidgetDragAlongItsLines) {
  struct Case {
    const char* name;
    int nKind, nWidth;
    int row, col;  // where the mouse is released
    Qt::KeyboardModifiers mods;
    DROPEFFECT effect;
  };
  const Case cases[] = {
      {"moved to line 3", WIDGET_PARAM, 4, 3, 10, Qt::NoModifier, DROPEFFECT_MOVE},
      {"copied with Ctrl", WIDGET_PARAM, 4, 1, 10, Qt::ControlModifier, DROPEFFECT_COPY},
      {"copied with Ctrl over the original", WIDGET_PARAM, 4, 1, 4, Qt::ControlModifier, DROPEFFECT_NONE},
      {"moved over its own place", WIDGET_PARAM, 4, 1, 4, Qt::NoModifier, DROPEFFECT_MOVE},
      {"past the end of the line", WIDGET_PARAM, 4, 1, 22, Qt::NoModifier, DROPEFFECT_NONE},
      {"cutting a pair", WIDGET_PARAM, 4, 4, 5, Qt::NoModifier, DROPEFFECT_NONE},
      {"scope onto line 2", WIDGET_SCOPE, 8, 2, 3, Qt::NoModifier, DROPEFFECT_MOVE},
      {"scope onto line 3", WIDGET_SCOPE, 8, 3, 3, Qt::NoModifier, DROPEFFECT_NONE},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    Host h;
    h.EnableDragAndDrop();
    h.grid->PasteText(4, 8, CString(u"\x4E2D"), FALSE);  // a pair in cells 8 and 9 of line 4
    CWidget* w = h.AddWidget(1, 2, c.nWidth, c.nKind, nullptr, 16);
    const QPoint grab(w->m_rect.left + 4, w->m_rect.top + 4);
    h.Click(grab);
    ASSERT_EQ(h.grid->m_pFocusWidget, w);
    if (c.effect == DROPEFFECT_NONE) CTestAnswers::PushMessageBox(IDOK);
    CPoint outline;
    QImage during;
    const QImage before = h.Grab();
    DragScript drag({{h.DropWidget(), h.CellCenter(c.row, c.col) + QPoint(5, 5), c.mods},
                     {h.DropWidget(), h.CellCenter(c.row, c.col), c.mods, [&] {
                        outline = h.grid->GetDragOutlinePos();
                        during = h.Grab();
                      }}});
    PressAndMove(h, grab);
    ASSERT_EQ(drag.nDrags, 1);
    EXPECT_EQ(drag.result, c.effect);
    RECT cell;
    h.grid->GetCellRect(c.row, c.col, &cell);
    const int nPull = std::max(0, c.col + c.nWidth - (kColumns + 1)) * kCellW;
    EXPECT_EQ(outline, CPoint(cell.left - nPull, cell.top)) << "the outline snaps to the cell";
    // The outline inverts what it crosses: dark along its left edge.
    int nDarkBefore = 0, nDarkDuring = 0;
    for (int y = outline.y + 3; y < outline.y + kCellH - 3; ++y) {
      nDarkBefore += before.pixelColor(outline.x, y).lightness() < 110;
      nDarkDuring += during.pixelColor(outline.x, y).lightness() < 110;
    }
    EXPECT_EQ(nDarkBefore, 0);
    EXPECT_GT(nDarkDuring, kCellH / 2);
    EXPECT_FALSE(h.grid->IsDraggingWidget());
    CWidget* f = h.grid->m_pFocusWidget;
    ASSERT_NE(f, nullptr);
    if (c.effect == DROPEFFECT_NONE) {
      EXPECT_EQ(f, w);
      EXPECT_EQ(w->m_nColumn, 2);
      EXPECT_EQ(h.Line(4), Dots(7) + u"\x4E2D|" + Dots(15));
      ASSERT_FALSE(CTestAnswers::Log().empty());
      EXPECT_EQ(CTestAnswers::Log().back().text, CString(u"Can't insert the selected Object at this position"));
    } else {
      EXPECT_EQ(f->m_nLine, c.row);
      EXPECT_EQ(f->m_nColumn, c.col);
      EXPECT_EQ(f->m_nParamId, 16);
      EXPECT_EQ(CRect(f->m_rect).left, cell.left);
    }
    int nWidgets = 0;
    for (const CObArray& list : h.grid->m_arLineWidgets) nWidgets += list.GetSize();
    EXPECT_EQ(nWidgets, c.effect == DROPEFFECT_COPY ? 2 : 1);
    EXPECT_EQ(h.parent.Last(GVN_WIDGETSCHANGED).row >= 0, c.effect != DROPEFFECT_NONE)
        << "the owner hears of a moved or copied widget only";
  });
}

TEST_F(GridWindowTest, WidgetFormatIsTakenOnlyByTheGridThatStartedTheDrag) {
  Host a, b;
  a.EnableDragAndDrop();
  b.EnableDragAndDrop();
  CWidget* w = a.AddWidget(2, 3, 4, WIDGET_PARAM, nullptr, 16);
  const QPoint grab(w->m_rect.left + 4, w->m_rect.top + 4);
  a.Click(grab);
  bool bOutlineInB = true;
  DragScript drag({{b.DropWidget(), b.CellCenter(2, 10), Qt::NoModifier,
                    [&] { bOutlineInB = b.grid->IsDraggingWidget(); }}});
  PressAndMove(a, grab);
  ASSERT_EQ(drag.nDrags, 1);
  EXPECT_TRUE(drag.formats.contains("application/x-fenra-format;name=Widget"));
  EXPECT_EQ(drag.result, DROPEFFECT_NONE);
  EXPECT_FALSE(bOutlineInB);
  EXPECT_EQ(a.grid->m_pFocusWidget, w);
  EXPECT_EQ(w->m_nColumn, 3);
  EXPECT_EQ(a.grid->m_arLineWidgets[1].GetSize(), 1);
  for (const CObArray& list : b.grid->m_arLineWidgets) EXPECT_EQ(list.GetSize(), 0);
  // The same format from another program (or another copy of this one)
  // finds no widget drag running here.
  QMimeData mime;
  mime.setData("application/x-fenra-format;name=Widget", QByteArray(20, '\0'));
  EXPECT_EQ(PlayDrag(mime, DROPEFFECT_MOVE, {{a.DropWidget(), a.CellCenter(3, 3)}}), DROPEFFECT_NONE);
  EXPECT_EQ(a.grid->m_arLineWidgets[2].GetSize(), 0);
  EXPECT_TRUE(CTestAnswers::Log().empty());
}
