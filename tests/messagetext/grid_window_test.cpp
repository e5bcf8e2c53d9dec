// The grid as a window, hosted as a message text page hosts it (a header row
// and column, four lines of 24 cells): synthetic keys, mouse and clipboard,
// and the pixels of cells and widgets.
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdlib>
#include <functional>
#include <memory>

#include "blocks/BlockFactory.h"
#include "blocks/BlockObj.h"
#include "grid_fixture.h"
#include "messagetext/GridCtrl.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockTime.h"
#include "messagetext/WidgetText.h"

namespace {

using namespace gridtest;

constexpr int kCellW = 24, kCellH = 36;

class Host {
 public:
  Host() {
    parent.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 700, 260}, nullptr, 0);
    grid = std::make_unique<CGridCtrl>(kLines + 1, kColumns + 1, 1, 1);
    grid->m_nOwnerKind = GRID_OWNER_MESSAGE_PAGE;
    grid->Create(RECT{0, 0, 20 + kColumns * kCellW + 4, 20 + kLines * kCellH + 4}, &parent, IDC_MESSAGE_GRID);
    grid->SetColumnWidth(0, 20);
    grid->SetRowHeight(0, 20);
    for (int c = 1; c <= kColumns; ++c) grid->SetColumnWidth(c, kCellW);
    for (int r = 1; r <= kLines; ++r) grid->SetRowHeight(r, kCellH);
    for (int c = 1; c <= kColumns; ++c) grid->SetItemText(0, c, CString::Formatted(u"%d", c));
    for (int r = 1; r <= kLines; ++r) grid->SetItemText(r, 0, CString::Formatted(u"%d", r));
    grid->MarkModified(FALSE);
    parent.ShowWindow(SW_SHOW);
    QApplication::processEvents();
  }
  ~Host() {
    grid.reset();
    parent.DestroyWindow();
  }
  QWidget* W() const { return grid->GetWidget(); }
  void Key(int qtKey, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(W(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(W(), &release);
  }
  void Type(const QString& text) {
    for (QChar ch : text) Key(ch.isLetter() ? Qt::Key_A : Qt::Key_unknown, QString(ch));
  }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent ev(type, QPointF(p), W()->mapToGlobal(QPointF(p)),
                   type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
    QApplication::sendEvent(W(), &ev);
  }
  void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
    Mouse(QEvent::MouseButtonRelease, p, Qt::NoButton, mods);
  }
  QPoint CellCenter(int row, int col) const {
    RECT rc;
    grid->GetCellRect(row, col, &rc);
    return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  }
  QImage Grab() const { return W()->grab().toImage(); }
  std::u16string Line(int row) const {
    std::u16string s;
    for (int c = 1; c <= kColumns; ++c) {
      if (grid->GetItemState(row, c) & GCS_WIDE_RIGHT) s += u'|';
      else if (grid->GetItemText(row, c).IsEmpty()) s += u'.';
      else s += grid->GetItemText(row, c).str();
    }
    return s;
  }
  CWidget* AddWidget(int nLine, int nColumn, int nWidth, int nKind, CBlockObj* pBlock, int nParam) {
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = nLine;
    w->m_nColumn = nColumn;
    w->m_nWidth = nWidth;
    w->m_nKind = nKind;
    w->m_pBlock = pBlock;
    w->m_nBlockId = pBlock ? pBlock->m_nId : -1;
    w->m_nParamId = nParam;
    RECT rc;
    grid->GetCellRangeRect(CGridCellRange(nLine, nColumn, nLine + GetWidgetLineCount(nKind) - 1, nColumn + nWidth - 1), &rc);
    w->m_rect = rc;
    grid->AddWidget(w);
    return w;
  }

  CWnd parent;
  std::unique_ptr<CGridCtrl> grid;
};

void SavePng(const QImage& img, const char* name) {
  if (const char* dir = std::getenv("FENRA_DRAW_PNG_DIR")) img.save(QString(dir) + "/" + name + ".png");
}

class GridWindowTest : public GridTest {
 protected:
  void SetUp() override {
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
  }
  void TearDown() override { CTestAnswers::Reset(); }
};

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
  CWidget* w = h.AddWidget(1, 2, 3, WIDGET_PARAM, nullptr, 16);
  h.AddWidget(1, 12, 3, WIDGET_PARAM, nullptr, 16);
  const QPoint grab(w->m_rect.left + 5, w->m_rect.top + 5);
  h.Click(grab);  // selects it
  ASSERT_EQ(h.grid->m_pFocusWidget, w);
  h.Mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
  h.Mouse(QEvent::MouseMove, h.CellCenter(1, 6), Qt::LeftButton);
  EXPECT_TRUE(h.grid->IsDraggingWidget());
  h.Mouse(QEvent::MouseMove, h.CellCenter(1, 7) + QPoint(3, 4), Qt::LeftButton);
  h.Mouse(QEvent::MouseButtonRelease, h.CellCenter(1, 7) + QPoint(3, 4), Qt::NoButton);
  EXPECT_EQ(w->m_nColumn, 7);
  EXPECT_EQ(w->m_rect.left, 20 + 6 * kCellW);  // snapped to the cell
  // Onto the other widget: refused with the message, nothing moves.
  CTestAnswers::PushMessageBox(IDOK);
  const QPoint grab2(w->m_rect.left + 5, w->m_rect.top + 5);
  h.Mouse(QEvent::MouseButtonPress, grab2, Qt::LeftButton);
  h.Mouse(QEvent::MouseMove, h.CellCenter(1, 11), Qt::LeftButton);
  h.Mouse(QEvent::MouseButtonRelease, h.CellCenter(1, 11), Qt::NoButton);
  EXPECT_EQ(w->m_nColumn, 7);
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

TEST(WidgetText, ExamplesOfThePart) {
  AfxEnsureToolkit();
  RegisterBlockClasses();
  struct Case {
    const char* name;
    int nType;
    int nParam;
    std::function<void(CBlockObj&)> setup;
    const char16_t* desc;
    const char16_t* value;
  };
  const Case cases[] = {
      {"on-delay 2:30 in base 1", 400, 4, [](CBlockObj& b) { b.m_nTime1Base = 1; b.m_nTime1High = 2; b.m_nTime1Low = 30; },
       u"02:30 Minutes(..", u"02:30m"},
      {"off-delay in base 0", 401, 5, [](CBlockObj& b) { b.m_nTime1Base = 0; b.m_nTime1High = 1; b.m_nTime1Low = 5; },
       u"01:05 Hours(h:m)", u"01:05h"},
      {"remaining time while idle", 400, 50, [](CBlockObj& b) { b.m_nTime1Base = 2; }, u"00:00 Seconds..", u"00:00s"},
      {"counter start value", 800, 64, [](CBlockObj& b) { b.m_nStartValue = 42; }, u"42", u"42"},
      {"counter thresholds", 800, 17, [](CBlockObj& b) { b.m_nTime1High = 7; }, u"7", u"7"},
      {"comparator On, 2 decimals", 803, 24, [](CBlockObj& b) { static_cast<CBlockAnalog&>(b).m_nThreshold1 = 1234; static_cast<CBlockAnalog&>(b).m_nDecimals = 2; },
       u"  12.34", u"  12.34"},
      {"comparator On, 0 decimals", 803, 24, [](CBlockObj& b) { static_cast<CBlockAnalog&>(b).m_nThreshold1 = 1234; static_cast<CBlockAnalog&>(b).m_nDecimals = 0; },
       u"  1234 ", u"  1234 "},
      {"bad decimals leave the text empty", 803, 24, [](CBlockObj& b) { static_cast<CBlockAnalog&>(b).m_nDecimals = 7; }, u"", u""},
      {"gain", 805, 26, [](CBlockObj& b) { static_cast<CBlockAnalog&>(b).m_dGain = 1.5; }, u" 1.50", u" 1.50"},
      {"BCD output in hex", 832, 114, [](CBlockObj& b) { b.m_dValue = 0x12AB; }, u"0x12AB", u"0x12AB"},
      {"encoder source", 848, 130, [](CBlockObj& b) { b.m_nTime3High = 1; }, u"I2&I3", u"I2&I3"},
      {"stopwatch time base", 413, 80, [](CBlockObj& b) { b.m_nTime1Base = 5; }, u"ms", u"ms"},
      {"logic gate has no text", 301, 0, [](CBlockObj&) {}, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CBlockObj> b(CreateBlockByType(c.nType));
    ASSERT_TRUE(b);
    c.setup(*b);
    CString desc, value;
    FormatWidgetText(b.get(), nullptr, desc, c.nParam, 0);
    FormatWidgetValue(b.get(), nullptr, value, c.nParam, 0);
    EXPECT_EQ(desc, CString(c.desc));
    EXPECT_EQ(value, CString(c.value));
  }
  // The weekly timer lists Monday to Sunday.
  std::unique_ptr<CBlockObj> wt(CreateBlockByType(410));
  auto& t = static_cast<CBlockTime&>(*wt);
  for (int d = 1; d <= 5; ++d) t.m_nCamDays[0][d] = 1;
  CString days;
  FormatWidgetText(wt.get(), nullptr, days, 15, 0);
  EXPECT_EQ(days, CString(u"MTWTF--"));
  // Kind texts come before the type.
  CString bar;
  FormatWidgetText(wt.get(), nullptr, bar, 15, WIDGET_BAR);
  EXPECT_EQ(bar, CString(u"Bar"));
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
