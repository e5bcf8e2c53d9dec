// The grid as a window, hosted as a message text page hosts it (a header row
// and column, four lines of 24 cells): synthetic keys, mouse and clipboard,
// and the pixels of cells and widgets.
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockObj.h"
#include "grid_fixture.h"
#include "grid_host.h"
#include "tests/platform_ui/drag_script.h"
#include "support/input/SyntheticInput.h"
#include "messagetext/GridCtrl.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockTime.h"
#include "messagetext/WidgetText.h"
#include "res/ResourceScripts.h"
#include "shell/core/AppGlobals.h"
#include "support/table/Rows.h"

namespace {

using namespace gridtest;

void SavePng(const QImage& img, const char* name) {
  if (const char* dir = std::getenv("FENRA_DRAW_PNG_DIR")) img.save(QString(dir) + "/" + name + ".png");
}

}  // namespace

TEST_F(GridWindowTest, TypingWithKeysAndClicks) {
  Host h;
  h.Click(h.CellCenter(1, 1));
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(1, 1));
  h.Type("Hi");
  h.Key(Qt::Key_unknown, QString(QChar(0x4E2D)));
  h.Type("!");
  EXPECT_EQ(h.Line(1), u"Hi\x4E2D|!" + std::u16string(19, u'.'));
  h.Key(Qt::Key_Left);  // onto "!"'s left neighbour: the pair's left cell
  h.Key(Qt::Key_Left);
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(1, 3));
  h.Key(Qt::Key_Delete);
  EXPECT_EQ(h.Line(1), u"Hi..!" + std::u16string(19, u'.'));
  // A click on the right half of a pair focuses its left cell.
  h.Click(h.CellCenter(2, 5));
  h.Key(Qt::Key_unknown, QString(QChar(0x56FD)));
  h.Click(h.CellCenter(2, 6));
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(2, 5));
  EXPECT_EQ(h.grid->GetSelectionBounds(), CGridCellRange(2, 5, 2, 6));
}

TEST_F(GridWindowTest, CopyAndPasteBetweenGridsAndThroughTheSystemClipboard) {
  Host a, b;
  a.Click(a.CellCenter(1, 1));
  a.Type("ab");
  a.Key(Qt::Key_unknown, QString(QChar(0x4E2D)));
  a.grid->SetSelectedRange(1, 1, 1, 4);
  a.Key(Qt::Key_C, QString(), Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("a\tb\t") + QChar(0x4E2D) + "\t");
  b.Click(b.CellCenter(2, 3));
  b.Key(Qt::Key_V, QString(), Qt::ControlModifier);
  EXPECT_EQ(b.Line(2), u"..ab\x4E2D|" + std::u16string(18, u'.'));
  // Another program's text.
  QGuiApplication::clipboard()->setText("LCD\r\nline 2");
  b.Click(b.CellCenter(3, 1));
  b.Key(Qt::Key_V, QString(), Qt::ControlModifier);
  EXPECT_EQ(b.Line(3), u"LCD" + std::u16string(21, u'.'));
  EXPECT_EQ(b.Line(4), u"line.2" + std::u16string(18, u'.'));
}

// A character the set on display has no code for (们 in Traditional Chinese),
// or of another class (a Thai letter in a Chinese set), typed or pasted, is
// not taken, and a note under its cell says so in the interface language;
// what the set takes is taken without a note.
TEST_F(GridWindowTest, ACharacterOutsideTheSetIsNotedUnderItsCell) {
  const struct Row {
    const char* what;
    bool bPaste;
    char16_t ch;
    int nUi;
    const char16_t* pszLine;  // line 1 after "a", the character and "b"
    const char* note;         // "" none
  } rows[] = {
      {"们 typed", false, u'\u4EEC', UI_LANGUAGE_ENGLISH, u"ab", "These cells' character set has no \"\u4EEC\": it is not taken"},
      {"们 pasted", true, u'\u4EEC', UI_LANGUAGE_ENGLISH, u"a", "These cells' character set has no \"\u4EEC\": it is not taken"},
      {"们 typed, Chinese", false, u'\u4EEC', UI_LANGUAGE_CHINESE, u"ab", "这些单元格的字符集中没有 \"\u4EEC\": 未被接受"},
      {"们 pasted, Chinese", true, u'\u4EEC', UI_LANGUAGE_CHINESE, u"a", "这些单元格的字符集中没有 \"\u4EEC\": 未被接受"},
      {"a Thai letter pasted", true, u'\u0E01', UI_LANGUAGE_ENGLISH, u"a", "These cells' character set has no \"\u0E01\": it is not taken"},
      {"們 typed", false, u'\u5011', UI_LANGUAGE_ENGLISH, u"a\u5011|b", ""},
      {"們 pasted", true, u'\u5011', UI_LANGUAGE_ENGLISH, u"a\u5011|b", ""},
  };
  if (AfxLoadString(IDS_GRID_CHAR_REFUSED).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  const int nUi = g_nUILanguage;
  ForEachRow(rows, [&](const Row& r) {
    SCOPED_TRACE(r.what);
    g_nUILanguage = r.nUi;
    Host h;
    h.grid->m_anCharSetCode[0] = 1;  // Traditional Chinese
    h.W()->window()->activateWindow();
    ASSERT_TRUE(input::WaitFor([&] { return QApplication::activeWindow() == h.W()->window(); }));
    QToolTip::hideText();
    h.Click(h.CellCenter(1, 1));
    if (r.bPaste) {
      QGuiApplication::clipboard()->setText(QString::fromStdU16String(std::u16string(u"a") + r.ch + u"b"));
      h.Key(Qt::Key_V, QString(), Qt::ControlModifier);
    } else {
      h.Type("a");
      h.Key(Qt::Key_unknown, QString(QChar(r.ch)));
      h.Type("b");
    }
    const std::u16string line(r.pszLine);
    const size_t nDrawn = line.size();
    EXPECT_EQ(h.Line(1), line + std::u16string(24 - nDrawn, u'.'));
    EXPECT_EQ(QToolTip::isVisible(), *r.note != 0) << QToolTip::text().toStdString();
    if (*r.note) EXPECT_EQ(QToolTip::text().toStdString(), r.note);
    QToolTip::hideText();
  });
  g_nUILanguage = nUi;
}

TEST_F(GridWindowTest, CopyTouchingAWidgetIsRefused) {
  Host h;
  CWidget* w = h.AddWidget(1, 3, 4, WIDGET_PARAM, nullptr, 16);
  QGuiApplication::clipboard()->setText("before");
  h.Click(QPoint(w->m_rect.left + 2, w->m_rect.top + 2));
  h.grid->SetSelectedRange(1, 1, 1, 4);
  CTestAnswers::PushMessageBox(IDOK);
  h.Key(Qt::Key_C, QString(), Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("before"));
  ASSERT_FALSE(CTestAnswers::Log().empty());
  EXPECT_EQ(CTestAnswers::Log().back().text, CString(u"Copy/paste of parameters is not supported."));
}

TEST_F(GridWindowTest, WidgetDragSnapsAndIsRefusedOverAnother) {
  Host h;
  h.EnableDragAndDrop();
  CWidget* w = h.AddWidget(1, 2, 6, WIDGET_PARAM, nullptr, 16);  // the value's six cells
  h.AddWidget(1, 14, 6, WIDGET_PARAM, nullptr, 16);
  const QPoint grab(w->m_rect.left + 5, w->m_rect.top + 5);
  h.Click(grab);  // selects it and its cell
  ASSERT_EQ(h.grid->m_pFocusWidget, w);
  bool bOutlineShown = false;
  {
    dragtest::DragScript drag({{h.DropWidget(), h.CellCenter(1, 6)},
                               {h.DropWidget(), h.CellCenter(1, 7) + QPoint(3, 4),
                                Qt::NoModifier, [&] { bOutlineShown = h.grid->IsDraggingWidget(); }}});
    h.Mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    h.Mouse(QEvent::MouseMove, grab + QPoint(40, 0), Qt::LeftButton);
    EXPECT_EQ(drag.result, DROPEFFECT_MOVE);
  }
  EXPECT_TRUE(bOutlineShown);
  EXPECT_FALSE(h.grid->IsDraggingWidget());
  // The moved widget is the drop's copy; it keeps the focus.
  CWidget* moved = h.grid->m_pFocusWidget;
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(h.grid->m_arLineWidgets[0].GetSize(), 2);
  EXPECT_EQ(moved->m_nColumn, 7);
  EXPECT_EQ(moved->m_rect.left, 20 + 6 * kCellW);  // snapped to the cell
  // Onto the other widget: refused with the message, nothing moves.
  CTestAnswers::PushMessageBox(IDOK);
  const QPoint grab2(moved->m_rect.left + 5, moved->m_rect.top + 5);
  h.Click(grab2);
  {
    dragtest::DragScript drag({{h.DropWidget(), h.CellCenter(1, 11)}});
    h.Mouse(QEvent::MouseButtonPress, grab2, Qt::LeftButton);
    h.Mouse(QEvent::MouseMove, h.CellCenter(1, 11), Qt::LeftButton);
    EXPECT_EQ(drag.nDrags, 1);
    EXPECT_EQ(drag.result, DROPEFFECT_NONE);
  }
  EXPECT_EQ(h.grid->m_pFocusWidget, moved);
  EXPECT_EQ(moved->m_nColumn, 7);
  ASSERT_FALSE(CTestAnswers::Log().empty());
  EXPECT_EQ(CTestAnswers::Log().back().text, CString(u"Can't insert the selected Object at this position"));
}

TEST_F(GridWindowTest, PixelsOfPairsLinesAndSelection) {
  Host h;
  h.grid->m_bOutlineFocusCell = FALSE;
  h.grid->PasteText(2, 5, CString(u"\x4E2D"), FALSE);
  h.grid->PasteText(1, 1, CString(u"A"), FALSE);
  const QImage img = h.Grab();
  SavePng(img, "grid_pairs");
  RECT rc5, rc1;
  h.grid->GetCellRect(2, 5, &rc5);
  h.grid->GetCellRect(3, 5, &rc1);
  const QColor lines(192, 192, 192);
  // No line between the two halves in row 2; the line is there in row 3.
  int between = 0, row3 = 0;
  for (int y = rc5.top + 2; y < rc5.bottom - 2; ++y) between += img.pixelColor(rc5.right, y) == lines;
  for (int y = rc1.top + 2; y < rc1.bottom - 2; ++y) row3 += img.pixelColor(rc1.right, y) == lines;
  EXPECT_EQ(between, 0);
  EXPECT_GT(row3, kCellH / 2);
  // The character is drawn over both halves: dark pixels right of the middle.
  int dark = 0;
  for (int x = rc5.right + 1; x < rc5.right + kCellW; ++x)
    for (int y = rc5.top; y < rc5.bottom; ++y) dark += img.pixelColor(x, y).lightness() < 100;
  EXPECT_GT(dark, 5);
}

TEST_F(GridWindowTest, WidgetsDrawInDesignAndValueMode) {
  AfxEnsureToolkit();
  RegisterBlockClasses();
  std::unique_ptr<CBlockObj> counter(CreateBlockByType(800));
  counter->m_nId = 9003;
  counter->m_strValueText = u"12.5";
  Host h;
  h.AddWidget(1, 1, 6, WIDGET_PARAM, counter.get(), 16);
  h.AddWidget(2, 1, 8, WIDGET_TIME, counter.get(), 16)->m_nOption = 2;
  h.AddWidget(3, 1, 8, WIDGET_ONOFF, nullptr, 132)->m_nBlockId = 135;
  h.AddWidget(1, 13, 12, WIDGET_SCOPE, counter.get(), 16);
  h.grid->Invalidate();
  QImage design = h.Grab();
  SavePng(design, "grid_widgets_design");
  // The widget box is filled with its colour around the icon.
  EXPECT_EQ(design.pixelColor(20 + 6 * kCellW - 3, 20 + kCellH - 4), QColor(190, 220, 255));
  // The icon box of a function block.
  EXPECT_EQ(design.pixelColor(20 + 3, 20 + 30), QColor(245, 217, 129));

  h.grid->SetWidgetView(nullptr, FALSE);
  h.grid->Invalidate();
  QImage value = h.Grab();
  SavePng(value, "grid_widgets_value");
  // "12.5" right-aligned in six cells: the first two cells are blank LCD
  // background; the last four carry ink.
  auto inkInCell = [&](int col) {
    int n = 0;
    for (int x = 20 + (col - 1) * kCellW + 2; x < 20 + col * kCellW - 2; ++x)
      for (int y = 22; y < 20 + kCellH - 2; ++y) n += value.pixelColor(x, y).lightness() < 60;
    return n;
  };
  EXPECT_EQ(inkInCell(1), 0);
  EXPECT_EQ(inkInCell(2), 0);
  for (int c = 3; c <= 6; ++c) EXPECT_GT(inkInCell(c), 0) << c;
}

// Each block type's icon: a pictogram over its caption on the icon colour,
// different for an on delay and an off delay; a type without an icon keeps
// the plain box.
TEST_F(GridWindowTest, WidgetIconsShowTheBlocksFunction) {
  AfxEnsureToolkit();
  RegisterBlockClasses();
  std::unique_ptr<CBlockObj> onDelay(CreateBlockByType(400)), offDelay(CreateBlockByType(401));
  onDelay->m_nId = 9001;
  offDelay->m_nId = 9002;
  Host h;
  h.AddWidget(1, 1, 8, WIDGET_PARAM, onDelay.get(), 4);
  h.AddWidget(2, 1, 8, WIDGET_PARAM, offDelay.get(), 5);
  h.grid->Invalidate();
  const QImage img = h.Grab();
  SavePng(img, "grid_widget_icons");
  // The icon box of line k: 23 x 34 pixels one pixel inside the widget's corner.
  auto ink = [&](int nLine, int yFrom, int yTo) {
    std::vector<QPoint> dark;
    for (int x = 21; x < 21 + 23; ++x)
      for (int y = 20 + (nLine - 1) * kCellH + 1 + yFrom; y < 20 + (nLine - 1) * kCellH + 1 + yTo; ++y)
        if (img.pixelColor(x, y).lightness() < 80) dark.push_back(QPoint(x, y - (nLine - 1) * kCellH));
    return dark;
  };
  const auto onPicture = ink(1, 0, 17), offPicture = ink(2, 0, 17);
  EXPECT_GT(onPicture.size(), 10u);
  EXPECT_GT(offPicture.size(), 10u);
  EXPECT_NE(onPicture, offPicture);
  EXPECT_GT(ink(1, 18, 33).size(), 5u);  // the caption
}

TEST_F(GridWindowTest, ScrollsAndKeepsTheFocusCellVisible) {
  Host h;
  h.grid->MoveWindow(0, 0, 20 + 8 * kCellW, 20 + 2 * kCellH + 20);
  QApplication::processEvents();
  h.Click(h.CellCenter(1, 1));
  for (int i = 0; i < 15; ++i) h.Key(Qt::Key_Right);
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(1, 16));
  EXPECT_TRUE(h.grid->IsCellVisible(1, 16));
  h.Key(Qt::Key_Down);
  h.Key(Qt::Key_Down);
  h.Key(Qt::Key_Down);
  EXPECT_TRUE(h.grid->IsCellVisible(4, 16));
  EXPECT_GT(h.grid->GetFirstScrolledCell(TRUE).row, 1);
  EXPECT_FALSE(h.grid->IsCellVisible(1, 1));
}

TEST(WidgetLabel, ReferenceLabelsOfIo) {
  struct Case {
    int nId;
    const char16_t* label;
  };
  const Case cases[] = {{100, u"I000"}, {135, u"I103"}, {600, u"Q000"}, {4009, u"AI101"},
                        {1316, u"M0"},  {1300, u"F0"},  {1017, u"S1.1"}, {4290, u"AM2"}, {50, u""}};
  for (const Case& c : cases) {
    CWidget w;
    w.m_nBlockId = c.nId;
    EXPECT_EQ(GetWidgetReferenceLabel(w), CString(c.label)) << c.nId;
  }
}

namespace {

// A dialog that places the grid through its template, as the message text
// pages do, and locks its text through the edit notifications.
constexpr UINT kGridDialog = 31901;

class CGridDialog : public CDialog {
 public:
  CGridDialog() : CDialog(kGridDialog) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_grid.SubclassDlgItem(IDC_MESSAGE_GRID, this);
    m_grid.m_nOwnerKind = GRID_OWNER_MESSAGE_PAGE;
    m_grid.SetRowCount(kLines + 1);
    m_grid.SetColumnCount(kColumns + 1);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    for (int c = 0; c <= kColumns; ++c) m_grid.SetColumnWidth(c, 20);
    for (int r = 0; r <= kLines; ++r) m_grid.SetRowHeight(r, 24);
    return TRUE;
  }
  void OnEndEdit(NMHDR* pHdr, LRESULT* pResult) {
    ++m_nEndEdits;
    m_nLastRow = reinterpret_cast<NM_GRIDVIEW*>(pHdr)->iRow;
    *pResult = m_bLocked ? -1 : 0;
  }
  CGridCtrl m_grid;
  BOOL m_bLocked = FALSE;
  int m_nEndEdits = 0, m_nLastRow = -1;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGridDialog, CDialog)
  ON_NOTIFY(LVN_ENDLABELEDITW, IDC_MESSAGE_GRID, &CGridDialog::OnEndEdit)
END_MESSAGE_MAP()

}  // namespace

TEST_F(GridWindowTest, DialogTemplatePlacesTheGridByItsClassName) {
  CString err;
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    31901 DIALOGEX 0, 0, 320, 120 STYLE WS_POPUP | WS_CAPTION CAPTION "Grid" FONT 8, "MS Sans Serif"
    BEGIN CONTROL "", 1123, "MFCGridCtrl", WS_TABSTOP | WS_BORDER, 7, 7, 300, 100 END
  )", &err)) << err.ToUtf8();
  CGridDialog dlg;  // its grid member registers the class
  EXPECT_TRUE(IsGridCtrlClassRegistered());
  ASSERT_TRUE(dlg.Create(kGridDialog));
  ASSERT_TRUE(dlg.m_grid.GetSafeHwnd());
  EXPECT_EQ(dlg.m_grid.GetDlgCtrlID(), 1123);
  // The default cells took Arial 24 x 8 when the window was subclassed.
  EXPECT_EQ(dlg.m_grid.m_DefaultCell.GetFont()->lfHeight, 24);
  EXPECT_EQ(dlg.m_grid.m_DefaultCell.GetFont()->lfWidth, 8);
  dlg.m_grid.SetFocusCell(2, 1);
  dlg.m_grid.SendMessage(WM_CHAR, 'x', 0);
  EXPECT_EQ(dlg.m_grid.GetItemText(2, 1), CString(u"x"));
  EXPECT_EQ(dlg.m_nEndEdits, 1);
  EXPECT_EQ(dlg.m_nLastRow, 2);
  // A locked text refuses the character: it disappears and nothing is marked modified.
  dlg.m_bLocked = TRUE;
  dlg.m_grid.MarkModified(FALSE);
  dlg.m_grid.SendMessage(WM_CHAR, 'y', 0);
  EXPECT_EQ(dlg.m_grid.GetItemText(2, 2), CString());
  EXPECT_FALSE(dlg.m_grid.m_bModified);
  dlg.DestroyWindow();
}

TEST_F(GridWindowTest, ColumnsAndRowsSizedWithTheMouseInTheHeaders) {
  Host h;
  // The boundary between columns 3 and 4 in the header row.
  const int x = 20 + 3 * kCellW - 1;
  EXPECT_TRUE(h.grid->IsOnColumnBoundary(CPoint(x, 10)));
  EXPECT_FALSE(h.grid->IsOnColumnBoundary(CPoint(x, 40)));  // not below the headers
  h.Mouse(QEvent::MouseMove, QPoint(x, 10), Qt::NoButton);
  EXPECT_EQ(h.grid->m_nMouseMode, GRID_MOUSE_OVER_COL_BOUNDARY);
  h.Mouse(QEvent::MouseButtonPress, QPoint(x, 10), Qt::LeftButton);
  h.Mouse(QEvent::MouseMove, QPoint(x + 16, 10), Qt::LeftButton);
  h.Mouse(QEvent::MouseButtonRelease, QPoint(x + 16, 10), Qt::NoButton);
  EXPECT_EQ(h.grid->GetColumnWidth(3), kCellW + 15);
  EXPECT_EQ(h.grid->GetColumnWidth(4), kCellW);
  // A row closed to nothing and opened again.
  const int y = 20 + 2 * kCellH - 1;
  h.Mouse(QEvent::MouseButtonPress, QPoint(10, y), Qt::LeftButton);
  h.Mouse(QEvent::MouseButtonRelease, QPoint(10, 20 + kCellH - 5), Qt::NoButton);
  EXPECT_EQ(h.grid->GetRowHeight(2), 0);
  h.Mouse(QEvent::MouseButtonPress, QPoint(10, 20 + kCellH), Qt::LeftButton);
  h.Mouse(QEvent::MouseButtonRelease, QPoint(10, 20 + kCellH + 30), Qt::NoButton);
  EXPECT_EQ(h.grid->GetRowHeight(2), 30);
}

TEST_F(GridWindowTest, InputMethodCharactersAreTyped) {
  Host h;
  h.Click(h.CellCenter(1, 1));
  QInputMethodEvent ime;
  ime.setCommitString(QString(QChar(0x4E2D)) + QChar(0x6587) + "x");
  QApplication::sendEvent(h.W(), &ime);
  EXPECT_EQ(h.Line(1), u"\x4E2D|\x6587|x" + std::u16string(19, u'.'));
}

TEST_F(GridWindowTest, HeaderClicksSelectRowsColumnsAndAll) {
  Host h;
  h.Click(QPoint(20 + 2 * kCellW + 5, 10));  // header of column 3
  EXPECT_EQ(h.grid->GetSelectionBounds(), CGridCellRange(1, 3, 4, 3));
  h.Click(QPoint(5, 20 + kCellH + 5));  // header of line 2
  EXPECT_EQ(h.grid->GetSelectionBounds(), CGridCellRange(2, 1, 2, 24));
  h.Click(QPoint(5, 5));  // the corner
  EXPECT_EQ(h.grid->GetSelectionBounds(), CGridCellRange(1, 1, 4, 24));
  h.Click(h.CellCenter(2, 2));
  h.Key(Qt::Key_A, QString(), Qt::ControlModifier);
  EXPECT_EQ(h.grid->GetSelectionBounds(), CGridCellRange(1, 1, 4, 24));
}

TEST_F(GridWindowTest, KeysHomeEndTabAndDeleteInTheDisplay) {
  Host h;
  h.Click(h.CellCenter(2, 5));
  h.Key(Qt::Key_End);
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(2, 24));
  h.Key(Qt::Key_Home, QString(), Qt::ControlModifier);
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(1, 1));
  h.Key(Qt::Key_Backtab, QString(), Qt::ShiftModifier);  // first cell of the first line: stays
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(1, 1));
  h.Key(Qt::Key_Tab, QString("\t"));  // moves, types nothing
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(1, 2));
  EXPECT_EQ(h.Line(1), std::u16string(24, u'.'));
  h.Key(Qt::Key_Return, QString("\r"));  // no character of a text
  EXPECT_EQ(h.Line(1), std::u16string(24, u'.'));
  // Delete removes a selected widget in an editing page, not in the display.
  CWidget* w = h.AddWidget(3, 3, 4, WIDGET_PARAM, nullptr, 16);
  h.grid->m_nOwnerKind = GRID_OWNER_DISPLAY;
  h.Click(QPoint(w->m_rect.left + 3, w->m_rect.top + 3));
  h.Key(Qt::Key_Delete);
  EXPECT_EQ(h.grid->m_arLineWidgets[2].GetSize(), 1);
  h.grid->m_nOwnerKind = GRID_OWNER_MESSAGE_PAGE;
  h.Key(Qt::Key_Delete);
  EXPECT_EQ(h.grid->m_arLineWidgets[2].GetSize(), 0);
  EXPECT_EQ(h.grid->m_pFocusWidget, nullptr);
}

TEST_F(GridWindowTest, WheelScrollsThreeLinesANotch) {
  Host h;
  h.grid->MoveWindow(0, 0, 20 + 24 * kCellW + 20, 20 + kCellH + 20);
  QApplication::processEvents();
  QWheelEvent down(QPointF(50, 50), h.W()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(h.W(), &down);
  EXPECT_EQ(h.grid->GetFirstScrolledCell(TRUE).row, 4);  // three rows down
  QWheelEvent up(QPointF(50, 50), h.W()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(h.W(), &up);
  EXPECT_EQ(h.grid->GetFirstScrolledCell(TRUE).row, 1);
}

TEST_F(GridWindowTest, FocusFrameSpansBothHalvesOfAPair) {
  Host h;
  h.Click(h.CellCenter(2, 5));
  h.Key(Qt::Key_unknown, QString(QChar(0x4E2D)));
  h.Key(Qt::Key_Left);  // back onto the pair: focused and selected
  ASSERT_EQ(h.grid->GetFocusCell(), CGridCellPos(2, 5));
  const QImage img = h.Grab();
  SavePng(img, "grid_focus_pair");
  RECT rc;
  h.grid->GetCellRect(2, 5, &rc);
  const QColor red(255, 0, 0);
  // The frame's right edge lies at the right half's edge, its top runs over both halves.
  EXPECT_EQ(img.pixelColor(rc.right + kCellW - 1, (rc.top + rc.bottom) / 2), red);
  EXPECT_EQ(img.pixelColor(rc.right + kCellW / 2, rc.top), red);
  EXPECT_NE(img.pixelColor(rc.right, (rc.top + rc.bottom) / 2), red);
  // Highlighted background inside.
  EXPECT_EQ(img.pixelColor(rc.left + 2, rc.top + 2), QColor(0, 120, 215));
}

TEST_F(GridWindowTest, FontMessageAndAutoSize) {
  Host h;
  CFont courier;
  courier.CreatePointFont(100, u"Courier New");
  h.grid->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&courier), TRUE);
  // Any font: the default cells take Arial 24 x 8; their height is 3/2 of
  // the height of " XXXXXXXXXXXX " in it, their width its width.
  const LOGFONT* lf = h.grid->m_DefaultCell.GetFont();
  EXPECT_EQ(lf->lfHeight, 24);
  EXPECT_EQ(lf->lfWidth, 8);
  EXPECT_EQ(CString(lf->lfFaceName), CString(u"Arial"));
  CClientDC dc(nullptr);
  CFont* pOld = dc.SelectObject(h.grid->m_DefaultCell.GetFontObject());
  const CSize size = dc.GetTextExtent(CString(u" XXXXXXXXXXXX "));
  dc.SelectObject(pOld);
  EXPECT_EQ(h.grid->m_DefaultCell.GetHeight(), size.cy * 3 / 2);
  EXPECT_EQ(h.grid->m_DefaultCell.GetWidth(), size.cx);
  EXPECT_EQ(reinterpret_cast<CFont*>(h.grid->SendMessage(WM_GETFONT)), h.grid->m_DefaultCell.GetFontObject());
  // AutoSize(1) measures the header row only: the other rows keep their height.
  h.grid->SetItemText(0, 2, u"A long header");
  h.grid->AutoSize(1);
  EXPECT_EQ(h.grid->GetRowHeight(2), kCellH);
  EXPECT_GT(h.grid->GetColumnWidth(2), h.grid->GetColumnWidth(3));
}

TEST_F(GridWindowTest, MouseSelectionKeepsPairsWhole) {
  Host h;
  h.grid->PasteText(1, 5, CString(u"\x4E2D"), FALSE);  // cells 5 and 6
  h.grid->PasteText(2, 3, CString(u"\x56FD"), FALSE);  // cells 3 and 4 of line 2
  // From cell 2 onto the left half of line 1's pair: the right half comes too.
  h.Mouse(QEvent::MouseButtonPress, h.CellCenter(1, 2), Qt::LeftButton);
  h.Mouse(QEvent::MouseMove, h.CellCenter(1, 5), Qt::LeftButton);
  h.Mouse(QEvent::MouseButtonRelease, h.CellCenter(1, 5), Qt::NoButton);
  EXPECT_EQ(h.grid->GetSelectionBounds(), CGridCellRange(1, 2, 1, 6));
  // From the right of a pair down and left onto its right half: the left half comes too.
  h.Mouse(QEvent::MouseButtonPress, h.CellCenter(1, 8), Qt::LeftButton);
  h.Mouse(QEvent::MouseMove, h.CellCenter(2, 4), Qt::LeftButton);
  h.Mouse(QEvent::MouseButtonRelease, h.CellCenter(2, 4), Qt::NoButton);
  EXPECT_EQ(h.grid->GetSelectionBounds(), CGridCellRange(1, 3, 2, 8));
  EXPECT_EQ(h.grid->GetFocusCell(), CGridCellPos(2, 3));
  // Shift+click extends from the selection start.
  h.Click(h.CellCenter(3, 2));
  h.Click(h.CellCenter(4, 4), Qt::ShiftModifier);
  EXPECT_EQ(h.grid->GetSelectionBounds(), CGridCellRange(3, 2, 4, 4));
}
