// The main frame's docking bars as a user meets them: the toolbox bar at the
// left with its tabs, the information window at the bottom that follows the
// open programs, dragged, floated, docked back, resized, closed and shown.
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <functional>

#include "controls/SizingControlBar.h"
#include "shell/MainFrm.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"

namespace {
using shelltest::Shell;

constexpr UINT ID_INFO_WINDOW = 32817;

class Docking : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    Start();
    Window()->resize(1000, 700);
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      Pump();
      m_app->RunIdle();
    }
  }
  // A mouse event at a screen point, sent to the widget under it as the window system would.
  void Mouse(QWidget* w, QEvent::Type type, CPoint screen, Qt::MouseButton button = Qt::LeftButton) {
    QPoint global(screen.x, screen.y);
    QPoint local = w->mapFromGlobal(global);
    Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    if (type == QEvent::MouseMove) buttons = Qt::LeftButton;
    QMouseEvent e(type, QPointF(local), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  void Drag(QWidget* w, CPoint from, CPoint to) {
    Mouse(w, QEvent::MouseButtonPress, from);
    CWnd* capture = CWnd::GetCapture();
    QWidget* target = capture ? capture->GetClientWidget() : w;
    Mouse(target, QEvent::MouseMove, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    Mouse(target, QEvent::MouseMove, to);
    Mouse(target, QEvent::MouseButtonRelease, to);
    Settle();
  }
  CRect WindowRect(CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    return rc;
  }
  CInfoWindowBar& Info() { return Frame()->m_wndInfoBar; }
  CCJTabCtrlBar& WorkBox() { return Frame()->m_wndWorkBox; }
  // Every page's names end inside the page's client area (left of its scroll
  // bar), where a user can read them.
  void ExpectEveryNameShowsWhole() {
    auto* page = dynamic_cast<CWorkspaceView*>(WorkBox().GetView(0));
    ASSERT_NE(page, nullptr);
    CRect client;
    page->GetClientRect(&client);
    EXPECT_GT(client.Width(), page->GetWidestNameRight());
  }
};

TEST_F(Docking, WorkBoxIsDockedAtTheLeftWithOneTabPerCategory) {
  CCJTabCtrlBar& box = WorkBox();
  EXPECT_EQ(box.GetDockBarID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_TRUE(box.IsBarVisible());
  ASSERT_EQ(box.GetTabCount(), 7);
  const char16_t* labels[] = {u"BSC", u"TMR", u"I/O", u"Misc", u"Aux", u"Math", u"Profile"};
  QTabBar* tabs = box.GetTabCtrl().GetTabBar();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(box.GetTabLabel(i), CString(labels[i]));
    EXPECT_EQ(tabs->tabText(i), QString::fromUtf16(labels[i]));
  }
  EXPECT_TRUE(tabs->isVisible());
  EXPECT_GT(tabs->height(), 10);
  // The tabs name their pages in the system's font for controls.
  CFont stock;
  ASSERT_TRUE(stock.CreateStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(tabs->font().family(), stock.GetQFont().family());
  EXPECT_EQ(tabs->font().pixelSize(), stock.GetQFont().pixelSize());
  // The first tab's view is shown; the others are hidden and disabled.
  EXPECT_EQ(box.GetActiveView(), box.GetView(0));
  EXPECT_TRUE(box.GetView(0)->IsWindowVisible());
  EXPECT_FALSE(box.GetView(1)->IsWindowVisible());
  EXPECT_FALSE(box.GetView(1)->IsWindowEnabled());
  EXPECT_EQ(box.GetView(-1), nullptr);
  EXPECT_EQ(box.GetView(7), nullptr);
  // The bar is at least 160 pixels wide as created, and wide enough for the
  // longest name of its pages.
  EXPECT_GE(WindowRect(box).Width(), 160);
  ExpectEveryNameShowsWhole();
}

// The WorkBox as it first shows: its title in a caption band along its top,
// every tab whole side by side, and no scroll bar on a page whose entries all
// fit, whatever program is active.
void ExpectWorkBoxShowsTitleTabsAndNoNeedlessScrollBar(CCJTabCtrlBar& box, CMainFrame* frame,
                                                       std::function<void()> settle) {
  // The title: text in the caption text colour inside the band, ending
  // before the band does (not cut).
  QWidget* bar = box.GetClientWidget();
  const QImage shot = input::FreshImage(bar);
  const CRect band = box.GetCaptionBandRect();
  const COLORREF text = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
  auto near = [text](QRgb p) {
    return std::abs(qRed(p) - GetRValue(text)) + std::abs(qGreen(p) - GetGValue(text)) +
               std::abs(qBlue(p) - GetBValue(text)) < 150;
  };
  int nTextPixels = 0, nRight = -1;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x)
      if (near(shot.pixel(x, y))) {
        ++nTextPixels;
        nRight = std::max(nRight, x);
      }
  EXPECT_GT(nTextPixels, 20) << "no title in the band";
  EXPECT_LT(nRight, band.right - 4);
  CRect view;
  box.GetActiveView()->GetWindowRect(&view);
  box.ScreenToClient(&view);
  EXPECT_LE(band.bottom, view.top);
  // The tabs: all of them inside the tab bar, which lies inside the bar, each
  // with room for its whole name beside its picture, whichever is selected;
  // no scroll arrows.
  QTabBar* tabs = box.GetTabCtrl().GetTabBar();
  ASSERT_NE(tabs, nullptr);
  auto expectEveryTabWhole = [&](int nSelected) {
    for (int j = 0; j < tabs->count(); ++j) {
      const QRect tab = tabs->tabRect(j);
      EXPECT_GE(tab.left(), 0) << j << " with " << nSelected << " selected";
      EXPECT_LE(tab.right(), tabs->width() - 1) << j << " with " << nSelected << " selected";
      EXPECT_TRUE(bar->rect().contains(QRect(tabs->mapTo(bar, tab.topLeft()), tab.size()))) << j;
      QStyleOptionTab opt;
      opt.initFrom(tabs);
      opt.rect = tab;
      opt.shape = tabs->shape();
      opt.text = tabs->tabText(j);
      opt.icon = tabs->tabIcon(j);
      opt.iconSize = tabs->iconSize();
      const QRect name = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, tabs);
      // Only the name's width counts: the style's rectangle for it reaches
      // above and below a tab along the bottom.
      EXPECT_GE(name.left(), tab.left()) << j;
      EXPECT_LE(name.right(), tab.right()) << j;
      EXPECT_GE(name.width(), tabs->fontMetrics().horizontalAdvance(opt.text)) << opt.text.toStdString();
    }
  };
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    settle();
    expectEveryTabWhole(i);
    // The page of every tab holds its entries without a scroll bar: the
    // longest list has 27 entries, 1 262 pixels, longer than the page.
    auto* page = dynamic_cast<CWorkspaceView*>(box.GetView(i));
    ASSERT_NE(page, nullptr);
    auto* area = qobject_cast<QAbstractScrollArea*>(page->GetWidget());
    ASSERT_NE(area, nullptr);
    for (int nKind : {LANGUAGE_FBD, LANGUAGE_LAD}) {
      frame->SendMessage(WM_COMMAND, nKind == LANGUAGE_FBD ? ID_FILE_NEW : ID_FILE_NEW_LADDER, 0);
      page->Invalidate(FALSE);
      settle();
      CRect client;
      page->GetClientRect(&client);
      const int nEntries = static_cast<int>(CWorkspaceView::GetEntryTypes(i, nKind, 0x51).size());
      const bool bFits = CWorkspaceView::GetEntryRect(std::max(0, nEntries - 1)).bottom + 15 <= client.Height() ||
                         nEntries == 0;
      EXPECT_EQ(area->verticalScrollBar()->isVisible(), !bFits) << "tab " << i << " kind " << nKind;
      if (!bFits) {
        EXPECT_EQ(area->verticalScrollBar()->maximum() + client.Height(),
                  CWorkspaceView::GetEntryRect(nEntries - 1).bottom + 15);
      }
    }
  }
  // No tab shows scroll arrows.
  for (QToolButton* arrow : tabs->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
}

// In Chinese the names are longer: the bar grows to show them whole too.
class DockingChinese : public Docking {
 protected:
  void SetUp() override {
    Shell::SetUp();
    WriteSettings(u"language=zh_CN\n");
    Start();
    Window()->resize(1000, 700);
    Settle();
  }
};

TEST_F(DockingChinese, WorkBoxShowsTheLongestNameWhole) {
  ASSERT_EQ(g_nUILanguage, UI_LANGUAGE_CHINESE);
  ExpectEveryNameShowsWhole();
}

// The information window's title reads as its View menu command in Chinese,
// and its ideographs, which reach higher than Latin letters, lie whole inside
// the caption band running up the bar's side: no column of the band's edges
// holds ink of the text.
TEST_F(DockingChinese, InformationWindowTitleIsChineseAndWholeInItsBand) {
  Command(ID_FILE_NEW);
  Settle();
  ASSERT_TRUE(Info().IsBarVisible());
  EXPECT_EQ(Info().GetWindowText(), CString(u"信息窗口"));
  const QImage shot = Info().GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The band: the leftmost columns whose middle pixel has the caption's
  // colour (bluer than grey); the text: dark pixels inside it.
  auto bluish = [](QRgb c) { return qBlue(c) > qRed(c) + 12; };
  auto dark = [](QRgb c) { return qGray(c) < 140; };
  const int y0 = shot.height() / 2 - 30, y1 = shot.height() - 4;
  ASSERT_GT(y0, 0);
  int left = -1, right = -1;
  for (int x = 0; x < std::min(shot.width(), 40); ++x) {
    int blue = 0;
    for (int y = y0; y < y1; ++y) blue += bluish(shot.pixel(x, y)) || dark(shot.pixel(x, y));
    if (blue * 2 > y1 - y0) {
      if (left < 0) left = x;
      right = x;
    } else if (left >= 0) {
      break;
    }
  }
  ASSERT_GE(left, 0) << "no caption band";
  int ink = 0;
  for (int x = left; x <= right; ++x)
    for (int y = 0; y < shot.height(); ++y)
      if (dark(shot.pixel(x, y))) {
        ++ink;
        EXPECT_TRUE(x != left && x != right) << "the text touches the band's edge at column " << x << ", row " << y;
      }
  EXPECT_GT(ink, 20) << "no text in the band";
}

// The program maximised on screens from 1280 x 1024 up, in either language:
// the WorkBox shows its title and every tab whole, and leaves the programs
// two thirds of the main window.
struct Screen {
  const char* name;
  bool bChinese;
  int cx, cy;
};

class WorkBoxOnScreen : public Docking, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    Shell::SetUp();
    if (GetParam().bChinese) WriteSettings(u"language=zh_CN\n");
    Start();
    Settle();   // the window as the start showed it, before it takes the screen's size
    Window()->resize(GetParam().cx, GetParam().cy);
    Settle();
    Frame()->FitWorkBoxToNames();
    Settle();
  }
};

TEST_P(WorkBoxOnScreen, ShowsItsTitleEveryTabWholeAndNoNeedlessScrollBar) {
  ASSERT_EQ(g_nUILanguage, GetParam().bChinese ? UI_LANGUAGE_CHINESE : UI_LANGUAGE_ENGLISH);
  CRect client;
  Frame()->GetClientRect(&client);
  EXPECT_LE(WindowRect(WorkBox()).Width(), client.Width() / 3);
  ExpectWorkBoxShowsTitleTabsAndNoNeedlessScrollBar(WorkBox(), Frame(), [this] { Settle(); });
}

INSTANTIATE_TEST_SUITE_P(Docking, WorkBoxOnScreen,
                         ::testing::Values(Screen{"English1280x1024", false, 1280, 1024},
                                           Screen{"English1400x1050", false, 1400, 1050},
                                           Screen{"English1600x1000", false, 1600, 1000},
                                           Screen{"Chinese1280x1024", true, 1280, 1024},
                                           Screen{"Chinese1400x1050", true, 1400, 1050},
                                           Screen{"Chinese1600x1000", true, 1600, 1000}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

// Every gate of the "BSC" page shows its name with the Chinese words, the NAND
// with edge as "NAND (沿触发与非)" like the AND with edge.
TEST_F(DockingChinese, EveryGateEntryShowsItsNameBesideTheChineseWords) {
  auto* page = dynamic_cast<CWorkspaceView*>(WorkBox().GetView(0));
  ASSERT_NE(page, nullptr);
  const char* names[] = {"AND (", "AND (", "NAND (", "NAND (", "OR (", "NOR (", "XOR (", "NOT ("};
  for (int i = 0; i < 8; ++i) {
    const CString name = page->GetEntryName(i, LANGUAGE_FBD, 0x51);
    EXPECT_EQ(name.Find(CString::FromUtf8(names[i])), 0) << i << " " << name.ToUtf8();
  }
  EXPECT_EQ(page->GetEntryName(3, LANGUAGE_FBD, 0x51), CString(u"NAND (沿触发与非)"));
  // The ladder page lists the two gates with edge.
  EXPECT_EQ(page->GetEntryName(1, LANGUAGE_LAD, 0x51), CString(u"NAND (沿触发与非)"));
}

// A tab chosen by the user shows its view and resets the toolbox choice.
TEST_F(Docking, TabChangeShowsItsPageAndResetsTheToolboxChoice) {
  CCJTabCtrlBar& box = WorkBox();
  auto* page = dynamic_cast<CWorkspaceView*>(box.GetView(3));
  ASSERT_NE(page, nullptr);
  page->m_nSelectedType = 5;
  Frame()->m_nToolboxBlockType = 9;
  Frame()->m_nToolboxMode = 1;
  box.GetTabCtrl().GetTabBar()->setCurrentIndex(3);   // as a click on the tab does
  Settle();
  EXPECT_EQ(box.GetActiveView(), page);
  EXPECT_EQ(box.GetShownTab(), 3);
  EXPECT_TRUE(page->IsWindowVisible());
  EXPECT_FALSE(box.GetView(0)->IsWindowVisible());
  EXPECT_FALSE(box.GetView(0)->IsWindowEnabled());
  EXPECT_EQ(page->m_nCategory, 3);
  EXPECT_EQ(page->m_nSelectedType, 0);
  EXPECT_EQ(Frame()->m_nToolboxMode, 0);
  EXPECT_EQ(Frame()->m_nToolboxBlockType, 0);
}

// Where the opaque pixels of a picture appear, unchanged, inside an area of a
// screenshot; (-1, -1) when nowhere.
QPoint FindPicture(const QImage& shot, const QImage& picture, const QRect& area) {
  for (int y = area.top(); y + picture.height() <= area.bottom() + 1; ++y)
    for (int x = area.left(); x + picture.width() <= area.right() + 1; ++x) {
      bool same = true;
      for (int py = 0; py < picture.height() && same; ++py)
        for (int px = 0; px < picture.width() && same; ++px) {
          QRgb p = picture.pixel(px, py);
          same = qAlpha(p) == 0 || (shot.pixel(x + px, y + py) & 0xFFFFFF) == (p & 0xFFFFFF);
        }
      if (same) return QPoint(x, y);
    }
  return QPoint(-1, -1);
}

int OpaquePixels(const QImage& picture) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += qAlpha(picture.pixel(x, y)) == 255;
  return n;
}

// The WorkBox's image strips are whole images of their list's width, each
// with something drawn on a see-through background.
TEST_F(Docking, WorkBoxImageStripsCutIntoWholePicturesWithSeeThroughBackground) {
  const struct {
    UINT bitmap;
    CImageList* list;
    int cx;
  } strips[] = {{114, &Frame()->m_imlToolboxTabs, 16}, {119, &Frame()->m_imlCaptionButtons, 13}};
  for (const auto& s : strips) {
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(s.bitmap)) << s.bitmap;
    EXPECT_EQ(strip.GetSize().cx % s.cx, 0) << s.bitmap;
    ASSERT_GT(s.list->GetImageCount(), 0) << s.bitmap;
    EXPECT_EQ(s.list->GetImageCount(), strip.GetSize().cx / s.cx) << s.bitmap;
    for (int i = 0; i < s.list->GetImageCount(); ++i) {
      QImage picture = s.list->GetPixmap(i)->toImage().convertToFormat(QImage::Format_ARGB32);
      EXPECT_EQ(picture.width(), s.cx);
      const int opaque = OpaquePixels(picture);
      EXPECT_GT(opaque, 12) << s.bitmap << " image " << i;
      EXPECT_LT(opaque, picture.width() * picture.height() * 3 / 4) << s.bitmap << " image " << i;
    }
  }
}

// Every tab shows its own picture (image i of bitmap 114 on tab i, one image
// per tab), drawn unchanged in the tab row with no mask colour left.
TEST_F(Docking, EveryWorkBoxTabShowsItsOwnPicture) {
  CCJTabCtrlBar& box = WorkBox();
  QTabBar* tabs = box.GetTabCtrl().GetTabBar();
  ASSERT_EQ(box.GetTabCount(), 7);
  CImageList& images = Frame()->m_imlToolboxTabs;
  ASSERT_EQ(images.GetImageCount(), box.GetTabCount());
  std::vector<QImage> pictures;
  for (int i = 0; i < box.GetTabCount(); ++i) {
    pictures.push_back(images.GetPixmap(i)->toImage().convertToFormat(QImage::Format_ARGB32));
    for (int j = 0; j < i; ++j) EXPECT_NE(pictures[i], pictures[j]) << "tabs " << j << " and " << i;
    EXPECT_FALSE(tabs->tabIcon(i).isNull()) << i;
  }
  // The row is too narrow for all tabs: each is scrolled into view as its
  // choice does.
  for (int i = box.GetTabCount() - 1; i >= 0; --i) {
    tabs->setCurrentIndex(i);
    Settle();
    const QImage shot = tabs->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect tab = tabs->tabRect(i);
    ASSERT_TRUE(shot.rect().contains(tab)) << i;
    EXPECT_NE(FindPicture(shot, pictures[static_cast<size_t>(i)], tab), QPoint(-1, -1)) << "tab " << i;
    int green = 0;
    for (int y = tab.top(); y <= tab.bottom(); ++y)
      for (int x = tab.left(); x <= tab.right(); ++x) green += (shot.pixel(x, y) & 0xFFFFFF) == 0x00FF00;
    EXPECT_EQ(green, 0) << "tab " << i;
  }
}

// The information window is hidden until a program opens, docked at the
// bottom while programs are open, and hidden when the last one closes; a
// window the user hid stays hidden.
TEST_F(Docking, InformationWindowFollowsTheOpenPrograms) {
  EXPECT_FALSE(Frame()->IsInfoWindowVisible());
  Command(ID_FILE_NEW);
  Settle();
  EXPECT_TRUE(Frame()->IsInfoWindowVisible());
  EXPECT_EQ(Info().GetDockBarID(), AFX_IDW_DOCKBAR_BOTTOM);
  EXPECT_TRUE(Info().GetWidget()->isVisible());
  // The text fills the bar's client area.
  CRect client;
  Info().GetClientRect(&client);
  EXPECT_GT(client.Height(), 40);
  QWidget* edit = Info().m_wndEdit.GetWidget();
  EXPECT_EQ(edit->geometry(), QRect(0, 0, client.Width(), client.Height()));
  Command(ID_FILE_NEW);
  Command(ID_FILE_CLOSE);
  EXPECT_TRUE(Frame()->IsInfoWindowVisible());
  Command(ID_FILE_CLOSE);
  EXPECT_FALSE(Frame()->IsInfoWindowVisible());
  // Hidden by the View menu with a program open: closing it leaves it hidden,
  // the next program shows it again.
  // The series controls of the status bar go with the window: they stay then.
  EXPECT_EQ(Frame()->m_pSeriesLabel, nullptr);
  Command(ID_FILE_NEW);
  ASSERT_NE(Frame()->m_pSeriesLabel, nullptr);
  Command(ID_INFO_WINDOW);
  EXPECT_FALSE(Frame()->IsInfoWindowVisible());
  Command(ID_FILE_CLOSE);
  EXPECT_FALSE(Frame()->IsInfoWindowVisible());
  EXPECT_NE(Frame()->m_pSeriesLabel, nullptr);
  Command(ID_FILE_NEW);
  EXPECT_TRUE(Frame()->IsInfoWindowVisible());
  // Its text is in the system's font for controls.
  LOGFONT lf{}, gui{};
  Info().m_font.GetLogFont(&lf);
  CFont stock;
  ASSERT_TRUE(stock.CreateStockObject(DEFAULT_GUI_FONT));
  stock.GetLogFont(&gui);
  EXPECT_EQ(CString(lf.lfFaceName), CString(gui.lfFaceName));
  EXPECT_EQ(lf.lfHeight, gui.lfHeight);
}

TEST_F(Docking, AppendedTextAppearsInOrderWithTheLastLinesInView) {
  Command(ID_FILE_NEW);
  for (int i = 1; i <= 30; ++i) Frame()->AppendInfoText(CString::Formatted(u"Line %d\n", i));
  Frame()->AppendInfoText(u"DownLoad Starts...\r\n");
  CString text = Info().m_wndEdit.GetWindowText();
  EXPECT_EQ(text.Left(14), CString(u"Line 1\nLine 2\n"));
  EXPECT_EQ(text.Right(27), CString(u"Line 30\nDownLoad Starts...\n"));
  EXPECT_EQ(text.Find(u'\r'), -1);
}

// The frame's idle work reaches the docked bars: the caption turns active
// while the keyboard focus is in the bar.
TEST_F(Docking, CaptionIsActiveWhileTheFocusIsInTheBar) {
  Command(ID_FILE_NEW);
  Settle();
  EXPECT_FALSE(Info().m_bActive);
  // The offscreen platform activates a window on request: the focus then
  // follows SetFocus at once.
  Window()->activateWindow();
  ASSERT_TRUE(input::WaitFor([&] { return QApplication::activeWindow() == Window(); })) << "the frame was not activated";
  Info().m_wndEdit.SetFocus();
  ASSERT_TRUE(input::WaitFor([&] { return CWnd::GetFocus() == &Info().m_wndEdit; }))
      << "SetFocus did not give the edit the keyboard focus";
  Settle();
  EXPECT_TRUE(Info().m_bActive);
  Frame()->MDIGetActive()->GetActiveView()->SetFocus();
  Settle();
  EXPECT_FALSE(Info().m_bActive);
}

// The close button hides the bar only when the press and the release are
// both on it; the View menu brings the bar back.
TEST_F(Docking, CloseButtonHidesTheBarAndTheViewMenuShowsIt) {
  Command(ID_FILE_NEW);
  Settle();
  QWidget* w = Info().GetWidget();
  CRect rc = WindowRect(Info());
  CRect button = Info().m_biHide.GetRect();
  CPoint on(rc.left + button.left + 5, rc.top + button.top + 5);
  EXPECT_EQ(Info().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(on.x, on.y)), static_cast<LRESULT>(HTCLOSE));
  // Pressed on the button and released elsewhere: nothing.
  Mouse(w, QEvent::MouseButtonPress, on);
  Mouse(w, QEvent::MouseButtonRelease, CPoint(rc.left + rc.Width() / 2, rc.top + rc.Height() / 2));
  Settle();
  EXPECT_TRUE(Frame()->IsInfoWindowVisible());
  Mouse(w, QEvent::MouseButtonPress, on);
  Mouse(w, QEvent::MouseButtonRelease, on);
  Settle();
  EXPECT_FALSE(Frame()->IsInfoWindowVisible());
  Command(ID_INFO_WINDOW);
  EXPECT_TRUE(Frame()->IsInfoWindowVisible());
}

// Dragging the caption band floats the bar; a double click on the floating
// caption docks it back at the bottom.
TEST_F(Docking, DraggedCaptionFloatsAndDoubleClickDocksBack) {
  Command(ID_FILE_NEW);
  Settle();
  QWidget* w = Info().GetWidget();
  CRect rc = WindowRect(Info());
  // The band is upright at the left of a bar docked at the bottom.
  CPoint band(rc.left + 10, rc.top + rc.Height() / 2 + 10);
  ASSERT_EQ(Info().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(band.x, band.y)), static_cast<LRESULT>(HTCLIENT));
  CRect view = Frame()->GetViewRect();
  CPoint middle(view.left + view.Width() / 2, view.top + view.Height() / 2);
  Drag(w, band, middle);
  ASSERT_TRUE(Info().IsFloating());
  EXPECT_EQ(Info().GetDockBarID(), AFX_IDW_DOCKBAR_FLOAT);
  EXPECT_TRUE(Frame()->IsInfoWindowVisible());
  // Floating, the band runs along the top; a double click there docks it.
  CRect floating = WindowRect(Info());
  CPoint top(floating.left + 20, floating.top + 10);
  EXPECT_EQ(Info().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(top.x, top.y)), static_cast<LRESULT>(HTCLIENT));
  Mouse(Info().GetWidget(), QEvent::MouseButtonDblClick, top);
  Settle();
  EXPECT_EQ(Info().GetDockBarID(), AFX_IDW_DOCKBAR_BOTTOM);
  // Docked, a double click does nothing.
  rc = WindowRect(Info());
  Mouse(Info().GetWidget(), QEvent::MouseButtonDblClick, CPoint(rc.left + 10, rc.top + rc.Height() / 2 + 10));
  Settle();
  EXPECT_EQ(Info().GetDockBarID(), AFX_IDW_DOCKBAR_BOTTOM);
}

// A bar dropped in the left docking zone docks there.
TEST_F(Docking, BarDroppedAtTheRightEdgeDocksThere) {
  Command(ID_FILE_NEW);
  Settle();
  CRect rc = WindowRect(Info());
  CRect site = Frame()->GetDockSiteRect();
  Drag(Info().GetWidget(), CPoint(rc.left + 10, rc.top + rc.Height() / 2 + 10),
       CPoint(site.right - 5, site.top + site.Height() / 2));
  EXPECT_EQ(Info().GetDockBarID(), AFX_IDW_DOCKBAR_RIGHT);
}

// The top edge of the bottom bar changes its height, never below the minimum.
TEST_F(Docking, DraggingTheTopEdgeResizesTheBottomBarWithinItsLimits) {
  Command(ID_FILE_NEW);
  Settle();
  ASSERT_TRUE(Info().m_dwSCBStyle & SZBS_EDGETOP);
  CRect rc = WindowRect(Info());
  int before = rc.Height();
  CPoint edge(rc.left + rc.Width() / 2, rc.top + 3);
  ASSERT_EQ(Info().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), static_cast<LRESULT>(HTTOP));
  Drag(Info().GetWidget(), edge, CPoint(edge.x, edge.y - 60));
  EXPECT_FALSE(Info().IsTracking());
  EXPECT_EQ(Info().m_szHorz.cy, before + 60);
  EXPECT_EQ(WindowRect(Info()).Height(), before + 60);
  rc = WindowRect(Info());
  edge = CPoint(rc.left + rc.Width() / 2, rc.top + 3);
  Drag(Info().GetWidget(), edge, CPoint(edge.x, edge.y + 2000));
  EXPECT_EQ(Info().m_szHorz.cy, Info().m_szMinHorz.cy);
}

// The WorkBox's sizing edge: wider by the drag, never narrower than 32, and a
// drag whose capture is lost leaves the width alone.
TEST_F(Docking, WorkBoxEdgeChangesItsWidth) {
  CCJTabCtrlBar& box = WorkBox();
  CRect rc = WindowRect(box);
  CPoint edge(rc.right - 4, rc.top + rc.Height() / 2);
  ASSERT_EQ(box.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), static_cast<LRESULT>(HTSIZE));
  const int nWidth = rc.Width();
  Drag(box.GetWidget(), edge, CPoint(edge.x + 40, edge.y));
  EXPECT_EQ(box.m_sizeVertDocked.cx, nWidth + 40);
  EXPECT_EQ(WindowRect(box).Width(), nWidth + 40);
  rc = WindowRect(box);
  edge = CPoint(rc.right - 4, rc.top + rc.Height() / 2);
  Drag(box.GetWidget(), edge, CPoint(edge.x - rc.Width() - 100, edge.y));   // far to the left
  EXPECT_EQ(box.m_sizeVertDocked.cx, 32);
  // Capture lost in the middle of a drag.
  rc = WindowRect(box);
  edge = CPoint(rc.right - 4, rc.top + rc.Height() / 2);
  Mouse(box.GetWidget(), QEvent::MouseButtonPress, edge);
  ASSERT_TRUE(box.m_bDragging);
  Mouse(box.GetClientWidget(), QEvent::MouseMove, CPoint(edge.x + 100, edge.y));
  Info().SetCapture();
  CWnd::ReleaseCapture();
  EXPECT_FALSE(box.m_bDragging);
  Settle();
  EXPECT_EQ(box.m_sizeVertDocked.cx, 32);
}

// Two sizing bars docked at one side share the row and its thickness; the
// edge between them trades length from one to the other.
TEST_F(Docking, TwoBarsAtOneSideShareTheRow) {
  Command(ID_FILE_NEW);
  Settle();
  auto second = std::make_unique<CSizingControlBarCF>();
  ASSERT_TRUE(second->Create(u"Second", Frame(), 5002, WS_CHILD | WS_VISIBLE | CBRS_TOP));
  second->EnableDocking(CBRS_ALIGN_ANY);
  Frame()->DockControlBar(second.get(), AFX_IDW_DOCKBAR_BOTTOM);
  Settle();
  std::vector<CControlBar*> row = Frame()->GetDockedBars(AFX_IDW_DOCKBAR_BOTTOM);
  ASSERT_EQ(row.size(), 2u);
  ASSERT_EQ(row[0], &Info());
  CRect a = WindowRect(Info()), b = WindowRect(*second);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.Height(), b.Height());
  EXPECT_LT(a.right, b.left + 10);
  // The row is shared: the two lengths fill the docking site's width.
  CRect site = Frame()->GetDockSiteRect();
  EXPECT_GT(a.Width() + b.Width(), site.Width() - 20);
  EXPECT_TRUE(Info().m_dwSCBStyle & SZBS_EDGERIGHT);
  EXPECT_TRUE(second->m_dwSCBStyle & SZBS_EDGELEFT);
  // Dragging the edge between them 30 pixels to the right.
  int lengthA = Info().m_szHorz.cx, lengthB = second->m_szHorz.cx;
  CPoint edge(a.right - 3, a.top + a.Height() / 2);
  ASSERT_EQ(Info().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), static_cast<LRESULT>(HTRIGHT));
  Drag(Info().GetWidget(), edge, CPoint(edge.x + 30, edge.y));
  EXPECT_EQ(Info().m_szHorz.cx + second->m_szHorz.cx, lengthA + lengthB);
  EXPECT_NEAR(WindowRect(Info()).Width(), a.Width() + 30, 2);
  EXPECT_NEAR(WindowRect(*second).Width(), b.Width() - 30, 2);
  // The mouse is held at the second bar's minimum length.
  a = WindowRect(Info());
  edge = CPoint(a.right - 3, a.top + a.Height() / 2);
  Drag(Info().GetWidget(), edge, CPoint(edge.x + 5000, edge.y));
  EXPECT_NEAR(WindowRect(*second).Width(), second->m_szMinHorz.cx, 2);
  second->DestroyWindow();
}

// A bar closed while it is being dragged ends the drag; nothing follows the mouse.
TEST_F(Docking, BarClosedWhileDraggedStaysClosed) {
  Command(ID_FILE_NEW);
  Settle();
  CRect rc = WindowRect(Info());
  // An edge drag.
  CPoint edge(rc.left + rc.Width() / 2, rc.top + 3);
  Mouse(Info().GetWidget(), QEvent::MouseButtonPress, edge);
  ASSERT_TRUE(Info().IsTracking());
  Command(ID_INFO_WINDOW);
  EXPECT_FALSE(Info().IsTracking());
  Mouse(Info().GetClientWidget(), QEvent::MouseMove, CPoint(edge.x, edge.y - 50));
  Mouse(Info().GetClientWidget(), QEvent::MouseButtonRelease, CPoint(edge.x, edge.y - 50));
  Settle();
  EXPECT_FALSE(Frame()->IsInfoWindowVisible());
  // A drag of the whole bar.
  Command(ID_INFO_WINDOW);
  Settle();
  rc = WindowRect(Info());
  CPoint band(rc.left + 10, rc.top + rc.Height() / 2 + 10);
  Mouse(Info().GetWidget(), QEvent::MouseButtonPress, band);
  Command(ID_INFO_WINDOW);
  CRect view = Frame()->GetViewRect();
  Mouse(Window(), QEvent::MouseMove, view.CenterPoint());
  Mouse(Window(), QEvent::MouseButtonRelease, view.CenterPoint());
  Settle();
  EXPECT_FALSE(Frame()->IsInfoWindowVisible());
  EXPECT_EQ(Info().GetDockBarID(), AFX_IDW_DOCKBAR_BOTTOM);
}

// A floating place on no screen is not taken: the bar stays at its side.
TEST_F(Docking, FloatingPlaceOffTheScreensKeepsTheBarDocked) {
  Command(ID_FILE_NEW);
  Settle();
  Frame()->FloatControlBar(&Info(), CPoint(-30000, -30000));
  Settle();
  EXPECT_EQ(Info().GetDockBarID(), AFX_IDW_DOCKBAR_BOTTOM);
  // Floating first, then sent off the screens: back to its side.
  Frame()->FloatControlBar(&Info(), CPoint(100, 100));
  Settle();
  ASSERT_TRUE(Info().IsFloating());
  Frame()->FloatControlBar(&Info(), CPoint(40000, 40000));
  Settle();
  EXPECT_EQ(Info().GetDockBarID(), AFX_IDW_DOCKBAR_BOTTOM);
}
}  // namespace
