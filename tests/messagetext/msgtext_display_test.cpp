// The message text display of the simulation, offscreen, over a diagram view
// in simulation mode: the pages in priority order with their tabs, the
// display opening, moving to the highest message on and closing as inputs
// switch the messages, the 53 ms refresh of a value element, "Details", and
// leaving simulation closing it.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockTime.h"
#include "editor/paint_window.h"
#include "editor/MessageTextSheet.h"
#include "messagetext/MsgTextDisplay.h"
#include "messagetext/ValuePopup.h"
#include "res/ResourceScripts.h"
#include "messagetext/WidgetText.h"
#include "tests/messagetext/ElementTexts.h"
#include "shell/core/AppGlobals.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"
#include "support/table/Rows.h"

namespace {

using simtest::SimDoc;

class MessageDisplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    if (!AfxGetResources().FindDialog(IDD_MSGTEXT_DISPLAY))
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
    InstallMessageTextDisplay();
  }
  void SetUp() override {
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    g_bDisplayDesign = TRUE;
  }
  void TearDown() override {
    if (sim.view.m_pMsgTextSheet) sim.view.m_pMsgTextSheet->DestroyWindow();
    QApplication::processEvents();
    g_bDisplayDesign = TRUE;
  }
  // A message of the priority whose enable input is a new input block; its
  // first line reads text.
  CBlockMSGTEXT* Message(int nPriority, const char16_t* text, CBlockObj** ppInput = nullptr) {
    auto* pMsg = static_cast<CBlockMSGTEXT*>(sim.Add(BLOCK_TYPE_MSGTEXT));
    pMsg->m_nPulseCount = nPriority;
    const CString line(text);
    for (int c = 0; c < line.GetLength() && c + 1 < CBlockMSGTEXT::COLUMNS; ++c)
      pMsg->m_strCell[1][c + 1] = CString(line.Mid(c, 1));
    CBlockObj* pIn = sim.Add(BLOCK_TYPE_IN);
    sim.Wire(pIn, BLOCK_FIRST_OUTPUT, pMsg, 0);
    if (ppInput) *ppInput = pIn;
    return pMsg;
  }
  // Switches an input as a click on it does, then runs a pass.
  void Switch(CBlockObj* pIn, int nValue) {
    pIn->m_nOutput = nValue;
    pIn->m_nPinValue[0] = nValue;
    pIn->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
    sim.Pass();
  }
  CAllDisplayMsgTxts* Sheet() { return dynamic_cast<CAllDisplayMsgTxts*>(sim.view.m_pMsgTextSheet); }
  int FrontBlock() {
    CAllDisplayMsgTxts* pSheet = Sheet();
    auto* pPage = pSheet ? static_cast<CMsgTxtDisplay*>(pSheet->GetActivePage()) : nullptr;
    return pPage ? pPage->m_nBlockId : -1;
  }
  static QImage Grab(CMsgTxtDisplay* pPage) { return pPage->m_Grid.GetWidget()->grab().toImage(); }

  SimDoc sim;
};

TEST_F(MessageDisplay, PagesFollowPriorityWithTheirTabs) {
  CBlockMSGTEXT* a = Message(5, u"A");
  CBlockMSGTEXT* b = Message(1, u"B");
  CBlockMSGTEXT* c = Message(5, u"C");
  CBlockMSGTEXT* never = Message(-1, u"N");
  sim.Enter();
  CAllDisplayMsgTxts sheet(u"Message texts", &sim.view);
  ASSERT_EQ(sheet.GetPageCount(), 4);
  const int order[] = {never->m_nId, b->m_nId, a->m_nId, c->m_nId};
  const char16_t* tabs[] = {u"0", u"1", u"5", u"5"};  // a priority never set reads as 0
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sheet.GetDisplayPage(i)->m_nBlockId, order[i]) << i;
    EXPECT_EQ(sheet.GetDisplayPage(i)->GetTabTitle(), CString(tabs[i])) << i;
  }
  EXPECT_EQ(sheet.GetDisplayPage(2)->m_strCells[1][1], CString(u"A"));
  EXPECT_EQ(PriorityCaption(30), CString(u"30"));
  EXPECT_EQ(PriorityCaption(127), CString(u"127"));  // the last the device reads
  EXPECT_EQ(PriorityCaption(128), CString(u"-"));
}

TEST_F(MessageDisplay, EnableChangesOpenMoveAndCloseTheDisplay) {
  CBlockObj *i1 = nullptr, *i2 = nullptr, *i3 = nullptr;
  CBlockMSGTEXT* low = Message(1, u"LOW", &i1);
  CBlockMSGTEXT* high = Message(3, u"HIGH", &i2);
  CBlockMSGTEXT* twin = Message(3, u"TWIN", &i3);
  sim.Enter();
  sim.Pass();
  EXPECT_EQ(sim.view.m_pMsgTextSheet, nullptr) << "no message on, no display";

  Switch(i1, 1);
  ASSERT_NE(Sheet(), nullptr);
  ASSERT_NE(Sheet()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(Sheet()->GetPageCount(), 3);
  EXPECT_EQ(FrontBlock(), low->m_nId);

  Switch(i2, 1);
  EXPECT_EQ(FrontBlock(), high->m_nId) << "the higher priority comes to the front";
  Switch(i3, 1);
  EXPECT_EQ(FrontBlock(), twin->m_nId) << "of equal priorities the later page wins";

  Switch(i3, 0);
  EXPECT_EQ(FrontBlock(), high->m_nId);
  Switch(i2, 0);
  EXPECT_EQ(FrontBlock(), low->m_nId) << "back to the message still on";
  Switch(i2, 1);
  Switch(i1, 0);
  EXPECT_EQ(FrontBlock(), high->m_nId) << "a message going off behind the front page moves nothing";

  QPointer<QWidget> window = Sheet()->GetWidget();
  Switch(i2, 0);
  EXPECT_EQ(sim.view.m_pMsgTextSheet, nullptr) << "the last message off closes the display";
  QApplication::processEvents();
  EXPECT_TRUE(window.isNull() || !window->isVisible());

  // Closed by the user, it opens again at the next switch-on.
  Switch(i1, 1);
  ASSERT_NE(Sheet(), nullptr);
  Sheet()->DestroyWindow();
  EXPECT_EQ(sim.view.m_pMsgTextSheet, nullptr);
  Switch(i1, 0);
  Switch(i1, 1);
  EXPECT_NE(Sheet(), nullptr);
}

// The display opens with every LCD cell in the LCD's colours: no mark of the
// selection's highlight colour on its first cell.
TEST_F(MessageDisplay, OpensWithoutAMarkOnTheFirstCell) {
  CBlockObj* pIn = nullptr;
  Message(1, u"HELLO", &pIn);
  sim.Enter();
  Switch(pIn, 1);
  ASSERT_NE(Sheet(), nullptr);
  auto* pPage = static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage());
  ASSERT_NE(pPage, nullptr);
  Sheet()->GetWidget()->show();
  QApplication::processEvents();
  const QImage shot = Grab(pPage);
  const COLORREF mark = GetSysColor(COLOR_HIGHLIGHT);
  for (int col = 1; col <= 3; ++col) {
    CRect rc;
    ASSERT_TRUE(pPage->m_Grid.GetCellRect(1, col, &rc));
    int nMarked = 0, nLcd = 0;
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
      for (int x = rc.left + 1; x < rc.right - 1; ++x) {
        const QRgb p = shot.pixel(x, y);
        nMarked += qRed(p) == GetRValue(mark) && qGreen(p) == GetGValue(mark) && qBlue(p) == GetBValue(mark);
        nLcd += qRed(p) == 85 && qGreen(p) == 157 && qBlue(p) == 85;
      }
    EXPECT_EQ(nMarked, 0) << "cell " << col;
    EXPECT_GT(nLcd, rc.Width() * rc.Height() / 3) << "cell " << col;
  }
}

TEST_F(MessageDisplay, AValueElementIsRepaintedEveryCycle) {
  CBlockObj* i1 = nullptr;
  CBlockMSGTEXT* msg = Message(0, u"Ax=", &i1);
  auto* amp = static_cast<CBlockAnalog*>(sim.Add(805));
  auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
  w->m_nLine = 1;
  w->m_nColumn = 5;
  w->m_nWidth = 6;
  w->m_nKind = WIDGET_PARAM;
  w->m_pBlock = amp;
  w->m_nBlockId = amp->m_nId;
  w->m_nParamId = 28;  // the amplifier's input value
  msg->m_aWidgets[0].Add(w);
  // Another amplifier, to draw the element over a block that holds only the value.
  auto* other = static_cast<CBlockAnalog*>(sim.Add(805));
  sim.Enter();
  Switch(i1, 1);
  ASSERT_NE(Sheet(), nullptr);
  CMsgTxtDisplay* page = static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->m_Grid.m_arLineWidgets[0].GetSize(), 1);
  auto* shown = static_cast<CWidget*>(page->m_Grid.m_arLineWidgets[0][0]);
  ASSERT_NE(shown, w) << "the page draws copies";
  RECT cells;
  ASSERT_TRUE(page->m_Grid.GetCellRangeRect(CGridCellRange(1, 5, 1, 10), &cells));
  EXPECT_EQ(CRect(shown->m_rect), CRect(cells)) << "placed over its own cells of this grid";

  page->OnDetails();  // values
  EXPECT_FALSE(g_bDisplayDesign);
  QWidget* grid = page->m_Grid.GetWidget();
  struct Counter : QObject {
    int* n;
    explicit Counter(int* p) : n(p) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*n;
      return false;
    }
  };
  QImage previous;
  for (int nValue : {100, 987, 321}) {
    SCOPED_TRACE(nValue);
    amp->m_nAx = nValue;
    // The text the element shows is the block's value.
    CString text;
    FormatWidgetValue(amp, &sim.view, text, 28, WIDGET_PARAM);
    text.Trim();
    EXPECT_EQ(text, CString::Formatted(u"%d", nValue));
    // The refresh timer repaints the grid by itself: the window comes to show
    // what a fresh paint of the block's value shows.
    QElapsedTimer t;
    t.start();
    int paints = 0;
    Counter counter(&paints);
    grid->installEventFilter(&counter);
    while (paints < 3 && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    grid->removeEventFilter(&counter);
    EXPECT_GE(paints, 3) << "repainted from its timer";
    const QImage fresh = Grab(page).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(input::ShownImage(grid), fresh) << "the window does not show the block's value";
    if (!previous.isNull()) EXPECT_NE(fresh, previous) << "the new value is drawn";
    previous = fresh;
    // The element over another block holding the same value looks the same,
    // over one holding the next value it does not: the value drawn is Ax.
    shown->m_pBlock = other;
    other->m_nAx = nValue;
    EXPECT_EQ(Grab(page).convertToFormat(QImage::Format_RGB32), fresh) << "the value drawn is not the block's";
    other->m_nAx = nValue + 1;
    EXPECT_NE(Grab(page).convertToFormat(QImage::Format_RGB32), fresh);
    shown->m_pBlock = amp;
  }

  page->OnDetails();
  EXPECT_TRUE(g_bDisplayDesign) << "Details switches back to the descriptions";
}

// Every line of the display is as high as an element's description needs:
// the icon box of 36 pixels, and the description line drawn 18 pixels below
// the top in its 12-pixel font.
TEST_F(MessageDisplay, AnElementsDescriptionShowsWholeOnEveryLine) {
  CBlockObj* i1 = nullptr;
  CBlockMSGTEXT* msg = Message(0, u"", &i1);
  auto* amp = static_cast<CBlockAnalog*>(sim.Add(805));
  for (int line = 0; line < CBlockMSGTEXT::WIDGET_LINES; ++line) {
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = line + 1;
    w->m_nColumn = 1;
    w->m_nWidth = 6;
    w->m_nKind = WIDGET_PARAM;
    w->m_pBlock = amp;
    w->m_nBlockId = amp->m_nId;
    w->m_nParamId = 28;
    msg->m_aWidgets[line].Add(w);
  }
  sim.Enter();
  Switch(i1, 1);
  ASSERT_NE(Sheet(), nullptr);
  auto* page = static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage());
  ASSERT_NE(page, nullptr);
  for (int line = 0; line < CBlockMSGTEXT::WIDGET_LINES; ++line) {
    SCOPED_TRACE(line);
    ASSERT_EQ(page->m_Grid.m_arLineWidgets[line].GetSize(), 1);
    RECT cells;
    ASSERT_TRUE(page->m_Grid.GetCellRangeRect(CGridCellRange(line + 1, 1, line + 1, 6), &cells));
    EXPECT_EQ(CRect(static_cast<CWidget*>(page->m_Grid.m_arLineWidgets[line][0])->m_rect), CRect(cells));
    EXPECT_GE(CRect(cells).Height(), 36) << "the element's icon box and description are cut";
  }
}

// The value popup over the display's own elements: each of its fields shows
// its text whole, at the display's row height, for every kind of popup.
class PopupOnDisplay : public MessageDisplay {
 protected:
  // The display with one element of the block on the bottom line; its popup
  // opened by a double click on it.
  CMsgTxtDetail* OpenPopup(CBlockObj* pBlock, int nParam, int nKind, int nWidth, int nColumn = 1) {
    if (!m_pMessage) {
      m_pMessage = Message(0, u"POPUP", &m_pInput);
      sim.Enter();
      Switch(m_pInput, 1);
    }
    auto& line = m_pMessage->m_aWidgets[3];
    for (INT_PTR i = 0; i < line.GetSize(); ++i) delete line[i];
    line.RemoveAll();
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = 4;
    w->m_nColumn = nColumn;
    w->m_nWidth = nWidth;
    w->m_nKind = nKind;
    w->m_pBlock = pBlock;
    w->m_nBlockId = pBlock->m_nId;
    w->m_nParamId = nParam;
    line.Add(w);
    // The pages copy the elements when they are made.
    sim.view.ReopenMessageTextDisplay();
    if (!Sheet()) return nullptr;
    Sheet()->GetWidget()->show();
    QApplication::processEvents();
    m_pPage = static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage());
    if (!m_pPage || m_pPage->m_Grid.m_arLineWidgets[3].GetSize() != 1) return nullptr;
    const auto* shown = static_cast<CWidget*>(m_pPage->m_Grid.m_arLineWidgets[3][0]);
    const QPoint at(shown->m_rect.left + 3, shown->m_rect.top + 3);
    QWidget* grid = m_pPage->m_Grid.GetWidget();
    input::Click(grid, at);
    input::Mouse(grid, QEvent::MouseButtonDblClick, at);
    input::Mouse(grid, QEvent::MouseButtonRelease, at);
    QApplication::processEvents();
    return m_pPage->m_Grid.m_pValuePopup;
  }
  // (Keys reach the popup through the application's pre-translation.)
  CWinApp app{u"popup on display test"};
  CBlockMSGTEXT* m_pMessage = nullptr;
  CBlockObj* m_pInput = nullptr;
  CMsgTxtDisplay* m_pPage = nullptr;
};

// What of a control's text shows: the height and width of the room its text
// has inside its frame.
QSize TextRoom(QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(edit->textMargins());
    return r.size();
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).size();
  }
  return w->contentsRect().size();
}

// A popup's element: its block's type, parameter, kind and width, and the
// block's setting.
struct PopupCase {
  const char* name;
  int nType, nParam, nKind, nWidth;
  std::function<void(CBlockObj&)> setup;
};

TEST_F(PopupOnDisplay, EveryFieldOfEveryPopupShowsItsTextWhole) {
  const PopupCase cases[] = {
      {"time with its unit list", 400, 4, 1, 7, [](CBlockObj& b) { b.m_nTime1High = 59, b.m_nTime1Low = 59, b.m_nTime1Base = 1; }},
      {"hours and minutes with the hours list", 801, 65, 3, 7, [](CBlockObj& b) { b.m_nTime1High = 9999, b.m_nTime1Low = 59; }},
      {"counter value", 800, 16, 0, 6, [](CBlockObj& b) { b.m_dValue = 99; }},
      {"analog threshold", 803, 24, 0, 7, [](CBlockObj& b) { static_cast<CBlockAnalog&>(b).m_nThreshold1 = -20000; }},
      {"up/down counter value", 848, 144, 0, 8, [](CBlockObj& b) { b.m_dValue = -99999; }},
      {"date", 411, 35, 0, 5, [](CBlockObj& b) { b.m_nTime1High = 12, b.m_nTime1Low = 31; }},
      {"weekdays", 410, 15, 0, 7, [](CBlockObj& b) { static_cast<CBlockTime&>(b).m_nCamDays[0][1] = 1; }},
      {"weekly on time", 410, 42, 0, 5, [](CBlockObj& b) {
         auto& t = static_cast<CBlockTime&>(b);
         t.m_bCamOnDisabled[0] = 0, t.m_nCamOn[0][0] = 23, t.m_nCamOn[0][1] = 59;
       }},
      {"mode list", 844, 95, 0, 8, [](CBlockObj&) {}},
      {"decimals list", 871, 122, 0, 3, [](CBlockObj&) {}},
      {"sampling time and unit list", 822, 91, 0, 7, [](CBlockObj& b) { b.m_nTime1High = 365, b.m_nTime1Base = 2; }},
      {"number of samples", 822, 92, 1, 10, [](CBlockObj& b) { b.m_nTime1Low = 32767; }},
      {"decimal value", 865, 123, 0, 9, [](CBlockObj& b) { b.m_dAmp = -9999.99; }},
      {"plain number", 849, 126, 0, 9, [](CBlockObj& b) { b.m_nTime2High = 99999999; }},
      {"word mask", 841, 120, 0, 7, [](CBlockObj& b) { b.m_nTime1High = 0xBEEF; }},
  };
  ForEachRow(cases, [&](const PopupCase& c) {
    SCOPED_TRACE(c.name);
    CBlockObj* b = sim.Add(c.nType);
    ASSERT_NE(b, nullptr);
    c.setup(*b);
    CMsgTxtDetail* p = OpenPopup(b, c.nParam, c.nKind, c.nWidth);
    ASSERT_NE(p, nullptr);
    QWidget* popup = p->GetWidget();
    const auto* element = static_cast<CWidget*>(m_pPage->m_Grid.m_arLineWidgets[3][0]);
    EXPECT_GE(popup->height(), element->m_rect.bottom - element->m_rect.top) << "over its element";
    int nFields = 0, nLetterBottom = 0, nBoxTop = INT_MAX;
    for (QWidget* w : popup->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(popup) || w->parentWidget() != popup) continue;
      const bool bText = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w);
      const auto* box = qobject_cast<QCheckBox*>(w);
      if (!bText && !box) continue;
      ++nFields;
      const std::string what = w->metaObject()->className() + std::string(" at ") + std::to_string(w->x());
      // Not cut by the popup's bottom edge.
      EXPECT_LE(w->geometry().bottom(), popup->height() - 1) << what;
      if (box) {
        QStyleOptionButton opt;
        opt.initFrom(w);
        const QRect indicator = w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, w);
        EXPECT_TRUE(w->rect().contains(indicator)) << what << ": its box is cut";
        nBoxTop = std::min(nBoxTop, w->y());
        continue;
      }
      const QFontMetrics fm = w->fontMetrics();
      const QSize room = TextRoom(w);
      EXPECT_GE(room.height(), fm.height()) << what << ": its text is cut";
      QString text;
      if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
      else if (auto* cb = qobject_cast<QComboBox*>(w)) text = cb->currentText();
      else text = static_cast<QLabel*>(w)->text();
      // Wholly inside the popup, the text fits across too.
      if (w->x() >= 0 && w->geometry().right() < popup->width())
        EXPECT_LE(fm.horizontalAdvance(text), room.width()) << what << ": \"" << text.toStdString() << "\" is cut";
      if (qobject_cast<QLabel*>(w)) nLetterBottom = std::max(nLetterBottom, w->geometry().bottom());
    }
    EXPECT_GT(nFields, 0);
    if (nBoxTop != INT_MAX && nLetterBottom > 0) EXPECT_GT(nBoxTop, nLetterBottom) << "the day boxes lie below their letters";
    m_pPage->m_Grid.CloseValuePopup(FALSE);
  });
}

// An element that runs past the display's twelfth column opens the popup it
// opens at column 1: every field where it is there and as wide, reaching past
// the display's right edge; the popup stays on the screen.
TEST_F(PopupOnDisplay, PastTheLastColumnEachFieldGetsTheRoomItHasAtColumnOne) {
  const PopupCase cases[] = {
      {"hours and minutes with the hours list", 801, 65, 3, 7, [](CBlockObj& b) { b.m_nTime1High = 1234, b.m_nTime1Low = 56; }},
      {"weekly on time", 410, 42, 0, 5, [](CBlockObj& b) {
         auto& t = static_cast<CBlockTime&>(b);
         t.m_bCamOnDisabled[0] = 0, t.m_nCamOn[0][0] = 23, t.m_nCamOn[0][1] = 45;
       }},
      {"weekdays", 410, 15, 0, 7, [](CBlockObj&) {}},
      {"time with its unit list", 400, 4, 1, 7, [](CBlockObj& b) { b.m_nTime1High = 59, b.m_nTime1Low = 59; }},
      {"sampling time and unit list", 822, 91, 0, 7, [](CBlockObj& b) { b.m_nTime1High = 365; }},
      {"decimal value", 865, 123, 0, 9, [](CBlockObj& b) { b.m_dAmp = -9999.99; }},
  };
  auto fields = [](CMsgTxtDetail* p) {
    std::vector<QRect> v;
    for (QWidget* w : p->GetWidget()->findChildren<QWidget*>())
      if (w->parentWidget() == p->GetWidget()) v.push_back(w->geometry());
    return v;
  };
  ForEachRow(cases, [&](const PopupCase& c) {
    SCOPED_TRACE(c.name);
    CBlockObj* b = sim.Add(c.nType);
    ASSERT_NE(b, nullptr);
    c.setup(*b);
    CMsgTxtDetail* p = OpenPopup(b, c.nParam, c.nKind, c.nWidth, 1);
    ASSERT_NE(p, nullptr);
    const std::vector<QRect> atOne = fields(p);
    const QSize sizeAtOne = p->GetWidget()->size();
    m_pPage->m_Grid.CloseValuePopup(FALSE);
    p = OpenPopup(b, c.nParam, c.nKind, c.nWidth, 9);
    ASSERT_NE(p, nullptr);
    // Each field where it is at column 1 and as wide: within a pixel a cell,
    // as the display's first columns may be a pixel wider than its last.
    const std::vector<QRect> atNine = fields(p);
    ASSERT_EQ(atNine.size(), atOne.size());
    for (size_t i = 0; i < atOne.size(); ++i) {
      EXPECT_NEAR(atNine[i].x(), atOne[i].x(), c.nWidth) << "field " << i;
      EXPECT_NEAR(atNine[i].width(), atOne[i].width(), c.nWidth) << "field " << i << " is squeezed";
      EXPECT_EQ(atNine[i].y(), atOne[i].y()) << "field " << i;
      EXPECT_EQ(atNine[i].height(), atOne[i].height()) << "field " << i;
    }
    EXPECT_NEAR(p->GetWidget()->width(), sizeAtOne.width(), c.nWidth);
    EXPECT_EQ(p->GetWidget()->height(), sizeAtOne.height());
    RECT lcd;
    ASSERT_TRUE(m_pPage->m_Grid.GetCellRangeRect(CGridCellRange(1, 1, 4, 12), &lcd));
    EXPECT_GT(p->GetWidget()->geometry().right(), m_pPage->m_Grid.GetWidget()->mapToGlobal(QPoint(lcd.right, 0)).x())
        << "reaches past the display";
    m_pPage->m_Grid.CloseValuePopup(FALSE);
  });
  // With the display at the screen's right edge the popup moves in, whole.
  CBlockObj* b = sim.Add(801);
  CMsgTxtDetail* p = OpenPopup(b, 65, 3, 7, 9);
  ASSERT_NE(p, nullptr);
  const QSize size = p->GetWidget()->size();
  QWidget* sheet = Sheet()->GetWidget();
  const QRect screen = sheet->screen()->availableGeometry();
  sheet->move(screen.right() + 1 - sheet->frameGeometry().width(), sheet->y());
  QApplication::processEvents();
  p->Realign();
  EXPECT_EQ(p->GetWidget()->size(), size);
  EXPECT_TRUE(screen.contains(p->GetWidget()->geometry())) << "off the screen";
  m_pPage->m_Grid.CloseValuePopup(FALSE);
}

// The popup stays over its element when the "Message texts" window moves,
// also when the window manager moves it (placed as a window manager places it).
TEST_F(PopupOnDisplay, ThePopupFollowsTheWindowWhenItMoves) {
  CBlockObj* timer = sim.Add(BLOCK_TYPE_DPR);
  CMsgTxtDetail* p = OpenPopup(timer, 4, 1, 7);
  ASSERT_NE(p, nullptr);
  QWindow* window = Sheet()->GetWidget()->windowHandle();
  ASSERT_NE(window, nullptr);
  QWidget* grid = m_pPage->m_Grid.GetWidget();
  const auto* element = static_cast<CWidget*>(m_pPage->m_Grid.m_arLineWidgets[3][0]);
  auto over = [&] { return p->GetWidget()->pos() == grid->mapToGlobal(QPoint(element->m_rect.left, element->m_rect.top)); };
  ASSERT_TRUE(over());
  for (const QPoint by : {QPoint(40, 25), QPoint(30, 10)}) {
    const QPoint before = p->GetWidget()->pos();
    window->setPosition(window->position() + by);
    EXPECT_TRUE(input::WaitFor(over)) << "left behind at " << before.x() << "," << before.y();
    EXPECT_EQ(p->GetWidget()->pos(), before + by);
  }
  m_pPage->m_Grid.CloseValuePopup(FALSE);
}

// While the popup has the focus, a key of the frame closes it without
// applying its entry (the display then hands the key on, as from its grid).
TEST_F(PopupOnDisplay, AFrameKeyClosesThePopupWithoutApplying) {
  CBlockObj* timer = sim.Add(BLOCK_TYPE_DPR);
  timer->m_nTime1High = 5, timer->m_nTime1Low = 0, timer->m_nTime1Base = 2;
  CMsgTxtDetail* p = OpenPopup(timer, 4, 1, 7);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_pEditValue, nullptr);
  p->m_pEditValue->SetWindowText(u"7");
  input::Key(p->m_pEditValue->GetWidget(), Qt::Key_F3);
  QApplication::processEvents();
  EXPECT_EQ(m_pPage->m_Grid.m_pValuePopup, nullptr) << "F3 did nothing";
  EXPECT_EQ(timer->m_nTime1High, 5) << "the entry was applied";
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  // F4 alone stays with the popup's list.
  p = OpenPopup(timer, 4, 1, 7);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_pCombo, nullptr);
  input::Key(p->m_pCombo->GetWidget(), Qt::Key_F4);
  QApplication::processEvents();
  EXPECT_EQ(m_pPage->m_Grid.m_pValuePopup, p);
  m_pPage->m_Grid.CloseValuePopup(FALSE);
}

// The display shows the first twelve characters of each line: an element that
// runs past the twelfth column is cut there, drawn as at column 1, never
// squeezed; one that starts past it is not drawn at all. In both views.
TEST_F(MessageDisplay, AnElementIsCutAtTheLastColumnAndOnePastItIsNotDrawn) {
  CBlockObj* i1 = nullptr;
  CBlockMSGTEXT* msg = Message(0, u"PUMP", &i1);
  CBlockObj* counter = sim.Add(801);
  counter->m_nTime1High = 1234, counter->m_nTime1Low = 56;
  auto add = [&](int nLine, int nColumn) {
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = nLine;
    w->m_nColumn = nColumn;
    w->m_nWidth = 8;
    w->m_nKind = 3;
    w->m_pBlock = counter;
    w->m_nBlockId = counter->m_nId;
    w->m_nParamId = 65;
    msg->m_aWidgets[nLine - 1].Add(w);
  };
  add(2, 1);
  add(3, 9);
  add(1, 13);
  sim.Enter();
  Switch(i1, 1);
  ASSERT_NE(Sheet(), nullptr);
  auto grab = [&](BOOL bDesign) {
    g_bDisplayDesign = bDesign;
    auto* page = static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage());
    return Grab(page).convertToFormat(QImage::Format_RGB32);
  };
  auto* page = static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage());
  ASSERT_NE(page, nullptr);
  const CRect whole(static_cast<CWidget*>(page->m_Grid.m_arLineWidgets[1][0])->m_rect);
  const CRect cut(static_cast<CWidget*>(page->m_Grid.m_arLineWidgets[2][0])->m_rect);
  RECT lcd;
  ASSERT_TRUE(page->m_Grid.GetCellRangeRect(CGridCellRange(1, 1, 4, 12), &lcd));
  ASSERT_LT(cut.left, lcd.right);
  auto ink = [](QRgb p) { return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80; };
  QImage shown[2];
  for (BOOL bDesign : {TRUE, FALSE}) {
    SCOPED_TRACE(bDesign ? "descriptions" : "values");
    const QImage img = grab(bDesign);
    shown[bDesign] = img;
    // What shows of the cut element is what the whole one shows of its first
    // cells, stroke for stroke.
    int nInk = 0, nOther = 0;
    for (int y = 0; y < std::min(whole.Height(), cut.Height()); ++y)
      for (int x = 0; x <= lcd.right - cut.left; ++x) {
        const bool a = ink(img.pixel(whole.left + x, whole.top + y));
        nInk += a;
        nOther += a != ink(img.pixel(cut.left + x, cut.top + y));
      }
    EXPECT_GT(nInk, 0);
    EXPECT_EQ(nOther, 0) << "drawn otherwise than at column 1";
  }
  // The display without the element past the last column looks the same.
  for (INT_PTR i = 0; i < msg->m_aWidgets[0].GetSize(); ++i) delete msg->m_aWidgets[0][i];
  msg->m_aWidgets[0].RemoveAll();
  sim.view.ReopenMessageTextDisplay();
  ASSERT_NE(Sheet(), nullptr);
  for (BOOL bDesign : {TRUE, FALSE})
    EXPECT_EQ(grab(bDesign), shown[bDesign]) << (bDesign ? "descriptions" : "values") << ": drawn over the display";
}

// An element before the first column or above the first line lies on no
// cell of the display: it is not drawn, in either view, and a double click
// on the first cell picks nothing and opens no popup.
TEST_F(PopupOnDisplay, AnElementBeforeTheFirstCellIsNeitherDrawnNorPicked) {
  CBlockObj* i1 = nullptr;
  CBlockMSGTEXT* msg = Message(0, u"PUMP", &i1);
  CBlockObj* counter = sim.Add(801);
  counter->m_nTime1High = 1234, counter->m_nTime1Low = 56;
  sim.Enter();
  Switch(i1, 1);
  auto page = [&] { return Sheet() ? static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage()) : nullptr; };
  auto grab = [&](BOOL bDesign) {
    g_bDisplayDesign = bDesign;
    return Grab(page()).convertToFormat(QImage::Format_RGB32);
  };
  ASSERT_NE(page(), nullptr);
  const QImage empty[2] = {grab(FALSE), grab(TRUE)};
  const struct {
    int nLine, nColumn;
    bool bMissingBlock;
  } cases[] = {{1, 0, false}, {1, -1, false}, {2, 0, false}, {0, 1, false}, {-1, -1, false}};
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(::testing::Message() << "line " << c.nLine << ", column " << c.nColumn
                                      << (c.bMissingBlock ? ", missing block" : ""));
    auto& list = msg->m_aWidgets[std::max(c.nLine, 1) - 1];
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = c.nLine;
    w->m_nColumn = c.nColumn;
    w->m_nWidth = 8;
    w->m_nKind = 3;
    w->m_pBlock = c.bMissingBlock ? nullptr : counter;
    w->m_nBlockId = c.bMissingBlock ? 9719 : counter->m_nId;
    w->m_nParamId = 65;
    list.Add(w);
    sim.view.ReopenMessageTextDisplay();
    ASSERT_NE(page(), nullptr);
    Sheet()->GetWidget()->show();
    QApplication::processEvents();
    for (BOOL bDesign : {FALSE, TRUE})
      EXPECT_EQ(grab(bDesign), empty[bDesign]) << (bDesign ? "descriptions" : "values") << ": drawn";
    RECT first;
    ASSERT_TRUE(page()->m_Grid.GetCellRangeRect(CGridCellRange(1, 1, 1, 1), &first));
    const QPoint at((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    QWidget* grid = page()->m_Grid.GetWidget();
    input::Click(grid, at);
    input::Mouse(grid, QEvent::MouseButtonDblClick, at);
    input::Mouse(grid, QEvent::MouseButtonRelease, at);
    QApplication::processEvents();
    EXPECT_EQ(page()->m_Grid.m_pFocusWidget, nullptr) << "picked";
    EXPECT_EQ(page()->m_Grid.m_pValuePopup, nullptr) << "its popup opened";
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    list.RemoveAll();
  });
}

// A setting changed in the popup shows in the diagram at once: the next
// pass paints it, though the block's evaluation changed nothing.
TEST_F(PopupOnDisplay, TheDiagramShowsTheNewSettingAtOnce) {
  CBlockObj* timer = sim.Add(BLOCK_TYPE_DPR);
  timer->m_ptPos = {200, 200};
  timer->m_nTime1High = 5, timer->m_nTime1Low = 0, timer->m_nTime1Base = 2;
  CMsgTxtDetail* p = OpenPopup(timer, 4, 1, 7);
  ASSERT_NE(p, nullptr);
  constexpr int cx = 600, cy = 400;
  drawtest::OffscreenWindow shown(sim.view, cx, cy), whole(sim.view, cx, cy);
  auto pass = [&] {
    sim.view.InvalidatePass();
    sim.view.PaintPending(&shown.screen, &shown.mem, CRect(0, 0, cx, cy));
    sim.view.RepaintPassRects(&whole.screen, &whole.mem, CRect(0, 0, cx, cy), {RECT{0, 0, cx, cy}});
  };
  pass();
  pass();
  ASSERT_EQ(shown.Image(), whole.Image());
  const QImage before = shown.Image();
  ASSERT_NE(p->m_pEditValue, nullptr);
  p->m_pEditValue->SetWindowText(u"7");
  input::Key(p->m_pEditValue->GetWidget(), Qt::Key_Return, Qt::NoModifier, "\r");
  ASSERT_EQ(m_pPage->m_Grid.m_pValuePopup, nullptr);
  ASSERT_EQ(timer->m_nTime1High, 7);
  pass();
  EXPECT_NE(shown.Image(), before) << "the diagram still shows the old time";
  EXPECT_EQ(shown.Image(), whole.Image());
}

TEST_F(MessageDisplay, LeavingSimulationClosesTheDisplay) {
  CBlockObj* i1 = nullptr;
  Message(2, u"X", &i1);
  sim.Enter();
  Switch(i1, 1);
  ASSERT_NE(Sheet(), nullptr);
  QPointer<QWidget> window = Sheet()->GetWidget();
  sim.Leave();
  EXPECT_EQ(sim.view.m_pMsgTextSheet, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(MessageDisplay, WithoutADisplayFactoryNothingOpens) {
  CBlockObj* i1 = nullptr;
  Message(2, u"X", &i1);
  sim.Enter();
  CFenraView::SetMessageTextSheetFactory(nullptr);
  Switch(i1, 1);
  EXPECT_EQ(sim.view.m_pMsgTextSheet, nullptr);
  InstallMessageTextDisplay();
}

// The message's own time and date elements show the simulated clock of the
// window, the one its weekly timer switches by, not the computer's: Current
// Time, Current Date and the time and date the message came on, as
// descriptions and, with Details, as values; in a function block diagram and
// a ladder diagram, in English and in Chinese.
TEST_F(MessageDisplay, TimeAndDateElementsShowTheSimulatedClock) {
  struct Case {
    const char* name;
    int nLanguage;
    int nUi;
  };
  const Case cases[] = {{"FBD en", LANGUAGE_FBD, UI_LANGUAGE_ENGLISH},
                        {"LAD en", LANGUAGE_LAD, UI_LANGUAGE_ENGLISH},
                        {"FBD zh", LANGUAGE_FBD, UI_LANGUAGE_CHINESE},
                        {"LAD zh", LANGUAGE_LAD, UI_LANGUAGE_CHINESE}};
  const int nUi = g_nUILanguage;
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    g_nUILanguage = c.nUi;
    g_bDisplayDesign = TRUE;
    SimDoc run(c.nLanguage);
    // A weekly timer on every day from 22:00 to 23:00.
    auto* weekly = static_cast<CBlockTime*>(run.Add(BLOCK_TYPE_WT));
    for (int d = 0; d < WT_DAYS_PER_WEEK; ++d) weekly->m_nCamDays[0][d] = 1;
    weekly->m_bCamOnDisabled[0] = weekly->m_bCamOffDisabled[0] = 0;
    weekly->m_nCamOn[0][0] = 22, weekly->m_nCamOn[0][1] = 0;
    weekly->m_nCamOff[0][0] = 23, weekly->m_nCamOff[0][1] = 0;
    // Its message: Current Time, Current Date, Message Enable Time and Date,
    // one to a line.
    auto* msg = static_cast<CBlockMSGTEXT*>(run.Add(BLOCK_TYPE_MSGTEXT));
    msg->m_nPulseCount = 1;
    CBlockObj* in = run.Add(BLOCK_TYPE_IN);
    run.Wire(in, BLOCK_FIRST_OUTPUT, msg, 0);
    const int params[] = {34, 1, 2, 3};
    for (int line = 0; line < 4; ++line) {
      auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
      w->m_nLine = line + 1, w->m_nColumn = 1, w->m_nWidth = 10, w->m_nKind = WIDGET_PARAM;
      w->m_pBlock = msg, w->m_nBlockId = msg->m_nId, w->m_nParamId = params[line];
      msg->m_aWidgets[line].Add(w);
    }
    // A Friday far from today, ten seconds before the timer's on time.
    run.Enter(simtest::MakeTime(2019, 3, 8, 21, 59, 50));
    run.Pass();
    EXPECT_EQ(weekly->m_nOutput, 0);
    in->m_nOutput = 1;
    in->m_nPinValue[0] = 1;
    in->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
    run.Pass();
    auto* sheet = dynamic_cast<CAllDisplayMsgTxts*>(run.view.m_pMsgTextSheet);
    ASSERT_NE(sheet, nullptr);
    auto* page = static_cast<CMsgTxtDisplay*>(sheet->GetActivePage());
    ASSERT_NE(page, nullptr);
    // The texts as the window draws them: the descriptions, then the values.
    EXPECT_EQ(msgtexttest::ElementTexts(page->m_Grid, false),
              QString("PM 09:59:50|2019-03-08|PM 09:59:50|2019-03-08"));
    page->OnDetails();
    EXPECT_EQ(msgtexttest::ElementTexts(page->m_Grid, true), QString("Fr 21:59|2019-03-08|PM 09:59:50|2019-03-08"))
        << "the enable time as the description took it";
    page->OnDetails();

    // Ten seconds on, the timer switches on; Current Time follows the clock,
    // the enable time and date stay.
    run.Tick(400);
    EXPECT_EQ(weekly->m_nOutput, 1);
    EXPECT_EQ(msgtexttest::ElementTexts(page->m_Grid, false),
              QString("PM 10:00:00|2019-03-08|PM 09:59:50|2019-03-08"));
    page->OnDetails();
    EXPECT_EQ(msgtexttest::ElementTexts(page->m_Grid, true), QString("Fr 22:00|2019-03-08|PM 09:59:50|2019-03-08"));
    g_bDisplayDesign = TRUE;
    run.view.m_pMsgTextSheet->DestroyWindow();
    QApplication::processEvents();
  });
  g_nUILanguage = nUi;
}

// Block code without a window of its own reads the simulated clock of the
// view in front, and the computer's once that view is gone.
TEST(ClockView, BlockCodeReadsTheClockOfTheViewInFront) {
  SYSTEMTIME read;
  {
    SimDoc run;
    run.Enter(simtest::MakeTime(2019, 3, 8, 21, 59, 50));
    CFenraView::SetClockView(&run.view);
    GetActiveSimTime(&read);
    EXPECT_EQ(read.wYear, 2019);
    EXPECT_EQ(read.wHour, 21);
  }
  GetActiveSimTime(&read);
  SYSTEMTIME computer;
  GetLocalTime(&computer);
  EXPECT_EQ(read.wYear, computer.wYear);
}

}  // namespace

namespace {

// Writes to $FENRA_MESSAGE_PROGRAM a program to try the display by hand: I1
// enables "LOW" (priority 1) showing on its second line the input value of
// an amplifier fed by AI1 and on its third an on-delay timer's time, I2
// enables "HIGH" (priority 3) showing a weekly timer's days, a yearly
// timer's on date and a counter's value. With
// $FENRA_MESSAGE_PROGRAM_MODEL (hexadecimal, e.g. 4188) the program is of
// that model.
TEST(MessageDisplayPrograms, DISABLED_WriteMessageProgram) {
  AfxEnsureToolkit();
  const char* path = std::getenv("FENRA_MESSAGE_PROGRAM");
  ASSERT_NE(path, nullptr);
  SimDoc sim;
  if (const char* model = std::getenv("FENRA_MESSAGE_PROGRAM_MODEL"))
    sim.doc.m_hardware.SetModel(static_cast<WORD>(std::strtoul(model, nullptr, 16)));
  auto place = [&](int nType, int x, int y) {
    CBlockObj* b = sim.Add(nType);
    b->m_ptPos = {x, y};
    return b;
  };
  CBlockObj* i1 = place(BLOCK_TYPE_IN, 40, 60);
  CBlockObj* i2 = place(BLOCK_TYPE_IN, 40, 200);
  CBlockObj* ai = place(BLOCK_TYPE_ANALOGIN, 40, 340);
  auto* amp = static_cast<CBlockAnalog*>(place(805, 240, 340));
  auto* low = static_cast<CBlockMSGTEXT*>(place(BLOCK_TYPE_MSGTEXT, 240, 60));
  auto* high = static_cast<CBlockMSGTEXT*>(place(BLOCK_TYPE_MSGTEXT, 240, 200));
  low->m_nPulseCount = 1;
  high->m_nPulseCount = 3;
  const char16_t* lowText = u"LOW  Ax:";
  const char16_t* highText = u"HIGH ALARM";
  for (int c = 0; lowText[c]; ++c) low->m_strCell[1][c + 1] = CString(std::u16string(1, lowText[c]).c_str());
  for (int c = 0; highText[c]; ++c) high->m_strCell[1][c + 1] = CString(std::u16string(1, highText[c]).c_str());
  sim.Wire(i1, BLOCK_FIRST_OUTPUT, low, 0);
  sim.Wire(i2, BLOCK_FIRST_OUTPUT, high, 0);
  sim.Wire(ai, BLOCK_FIRST_OUTPUT, amp, 0);
  auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
  w->m_nLine = 2;
  w->m_nColumn = 1;
  w->m_nWidth = GetParameterWidth(28);
  w->m_pBlock = amp;
  w->m_nBlockId = amp->m_nId;
  w->m_nParamId = 28;
  low->m_aWidgets[1].Add(w);
  // Line 3: an on-delay timer's time, which the value popup changes.
  CBlockObj* timer = place(400, 240, 480);
  auto* t = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
  t->m_nLine = 3;
  t->m_nColumn = 1;
  t->m_nWidth = 7;
  t->m_nKind = 1;
  t->m_pBlock = timer;
  t->m_nBlockId = timer->m_nId;
  t->m_nParamId = 4;
  low->m_aWidgets[2].Add(t);
  // "HIGH" shows on its lines 2-4 a weekly timer's days, a yearly timer's
  // on date and a counter's value: the popup's day boxes, date and number.
  auto element = [&](CBlockMSGTEXT* m, int nLine, int nWidth, CBlockObj* b, int nParam) {
    auto* e = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    e->m_nLine = nLine;
    e->m_nColumn = 1;
    e->m_nWidth = nWidth;
    e->m_pBlock = b;
    e->m_nBlockId = b->m_nId;
    e->m_nParamId = nParam;
    m->m_aWidgets[nLine - 1].Add(e);
  };
  element(high, 2, 7, place(410, 400, 60), 15);
  element(high, 3, 5, place(411, 400, 200), 35);
  element(high, 4, 6, place(800, 400, 340), 16);
  // "PUMP", enabled by a third input, shows elements that run past the
  // display's twelfth column (an hours counter's hours and minutes, a weekly
  // timer's on time) and one that starts past it, on its own first line.
  CBlockObj* i3 = place(BLOCK_TYPE_IN, 40, 480);
  auto* pump = static_cast<CBlockMSGTEXT*>(place(BLOCK_TYPE_MSGTEXT, 560, 60));
  pump->m_nPulseCount = 5;
  const char16_t* pumpText = u"PUMP";
  for (int c = 0; pumpText[c]; ++c) pump->m_strCell[1][c + 1] = CString(std::u16string(1, pumpText[c]).c_str());
  sim.Wire(i3, BLOCK_FIRST_OUTPUT, pump, 0);
  CBlockObj* hours = place(801, 560, 200);
  hours->m_nTime1High = 1234, hours->m_nTime1Low = 56;
  auto* weekly = static_cast<CBlockTime*>(place(410, 560, 340));
  weekly->m_nCamOn[0][0] = 23, weekly->m_nCamOn[0][1] = 45;
  auto past = [&](int nLine, int nColumn, int nWidth, int nKind, CBlockObj* b, int nParam) {
    auto* e = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    e->m_nLine = nLine, e->m_nColumn = nColumn, e->m_nWidth = nWidth, e->m_nKind = nKind;
    e->m_pBlock = b, e->m_nBlockId = b->m_nId, e->m_nParamId = nParam;
    pump->m_aWidgets[nLine - 1].Add(e);
  };
  past(1, 13, 7, 3, hours, 65);
  past(2, 9, 7, 3, hours, 65);
  past(3, 1, 7, 3, hours, 65);
  past(4, 9, 5, 0, weekly, 42);
  simtest::RouteWires(sim.doc);
  ASSERT_TRUE(sim.doc.OnSaveDocument(CString::FromUtf8(path)));
}

}  // namespace
