// The window layer: message maps and routing, resources, drawing, dialogs
// with data exchange, scripted answers and the profile.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QFont>
#include <QtGui/QFontInfo>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/Afx.h"
#include "platform/ui/Answering.h"
#include "platform/ui/CommandPictures.h"
#include "support/gdi/MemorySurface.h"
#include "support/input/WindowSystemInput.h"
#include "support/table/Rows.h"

namespace {

class Toolkit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AfxEnsureToolkit(); }
  void SetUp() override {
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
  }
  void TearDown() override { CTestAnswers::Reset(); }
};

// --- message maps and routing ---

constexpr UINT WM_PING = WM_USER + 7;
constexpr UINT ID_CMD_A = 40001, ID_CMD_B = 40002;

class CTestDoc : public CDocument {
 public:
  int m_nB = 0;
  void OnB() { ++m_nB; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
  ON_COMMAND(ID_CMD_B, &CTestDoc::OnB)
END_MESSAGE_MAP()

class CTestView : public CView {
 public:
  int m_nA = 0, m_nPings = 0;
  WPARAM m_lastW = 0;
  BOOL m_bAEnabled = TRUE;
  void OnA() { ++m_nA; }
  void OnUpdateA(CCmdUI* ui) { ui->Enable(m_bAEnabled); }
  LRESULT OnPing(WPARAM w, LPARAM l) {
    ++m_nPings;
    m_lastW = w;
    return static_cast<LRESULT>(w + l);
  }
  void PostNcDestroy() override {}   // owned by the test
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestView, CView)
  ON_COMMAND(ID_CMD_A, &CTestView::OnA)
  ON_UPDATE_COMMAND_UI(ID_CMD_A, &CTestView::OnUpdateA)
  ON_MESSAGE(WM_PING, &CTestView::OnPing)
END_MESSAGE_MAP()

TEST_F(Toolkit, MessagesReachHandlersSentAtOncePostedLater) {
  CTestView view;  // usable without its window for sent messages
  EXPECT_EQ(view.SendMessage(WM_PING, 3, 4), 7);
  EXPECT_EQ(view.m_nPings, 1);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 10, 10}, nullptr, 1));
  EXPECT_TRUE(view.PostMessage(WM_PING, 9, 0));
  EXPECT_EQ(view.m_nPings, 1);
  QApplication::processEvents();
  EXPECT_EQ(view.m_nPings, 2);
  EXPECT_EQ(view.m_lastW, 9u);
  view.DestroyWindow();
}

TEST_F(Toolkit, CommandsRouteFromViewToDocumentAndRespectUpdateHandlers) {
  CTestDoc doc;
  doc.m_bAutoDelete = FALSE;
  CTestView view;
  view.SetDocument(&doc);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 10, 10}, nullptr, 1));
  view.SendMessage(WM_COMMAND, ID_CMD_A, 0);
  view.SendMessage(WM_COMMAND, ID_CMD_B, 0);
  EXPECT_EQ(view.m_nA, 1);
  EXPECT_EQ(doc.m_nB, 1);
  // A command whose update handler disables it does nothing.
  view.m_bAEnabled = FALSE;
  view.SendMessage(WM_COMMAND, ID_CMD_A, 0);
  EXPECT_EQ(view.m_nA, 1);
  // Without any handler the update request reports no handler.
  CCmdUI ui;
  ui.m_nID = 40999;
  EXPECT_FALSE(ui.DoUpdate(&view, TRUE));
  EXPECT_FALSE(ui.m_bEnabled);
  view.DestroyWindow();
  view.SetDocument(nullptr);
}

TEST_F(Toolkit, WindowTimersDeliverTheirIds) {
  struct CTimerWnd : CWnd {
    std::vector<UINT_PTR> ids;
    void OnTimer(UINT_PTR id) override {
      ids.push_back(id);
      KillTimer(id);
    }
  } wnd;
  ASSERT_TRUE(wnd.Create(nullptr, nullptr, 0, RECT{0, 0, 10, 10}, nullptr, 0));
  EXPECT_EQ(wnd.SetTimer(29028, 1), 29028u);
  for (int i = 0; i < 500 && wnd.ids.empty(); ++i) {
    QThread::msleep(2);
    QApplication::processEvents();
  }
  ASSERT_EQ(wnd.ids.size(), 1u);
  EXPECT_EQ(wnd.ids[0], 29028u);
  wnd.DestroyWindow();
}

class CBusyWnd : public CWnd {
 public:
  std::vector<CString> seen;
  void OnTimer(UINT_PTR) override { seen.push_back(u"timer"); }
  void OnClose() override { seen.push_back(u"close"); }
  LRESULT OnPing(WPARAM, LPARAM) {
    seen.push_back(u"ping");
    return 0;
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) seen.push_back(u"key");
    if (pMsg->message == WM_LBUTTONDOWN) seen.push_back(u"click");
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBusyWnd, CWnd)
  ON_MESSAGE(WM_PING, &CBusyWnd::OnPing)
END_MESSAGE_MAP()

// Inside an operation that does not return to the event loop, the window
// system has its turn while the program's own work waits: posted messages
// and close requests run afterwards in their order, timer ticks do not
// reach the window meanwhile, and input given meanwhile (queued by the
// window system) never does: it was delivered once the operation was over.
TEST_F(Toolkit, AnsweringTheWindowSystemHoldsBackTheProgramsOwnWork) {
  CWinApp app(u"HoldTest");   // keys and clicks pass pre-translation
  CBusyWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"busy", WS_OVERLAPPEDWINDOW, RECT{0, 0, 60, 40}, nullptr, 0));
  wnd.ShowWindow(SW_SHOW);
  QApplication::processEvents();
  QWindow* window = wnd.GetWidget()->windowHandle();
  ASSERT_NE(window, nullptr);
  bool answered = false;
  QObject probe;
  wnd.SetTimer(7, 1);
  wnd.PostMessage(WM_PING);
  QCoreApplication::postEvent(wnd.GetWidget(), new QCloseEvent);
  QCoreApplication::postEvent(wnd.GetWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  input::QueueKey(window, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  input::QueueClick(window, QPointF(10, 10));
  QMetaObject::invokeMethod(&probe, [&answered] { answered = true; }, Qt::QueuedConnection);
  QElapsedTimer busy;
  busy.start();
  while (busy.elapsed() < 30 || !answered) {
    AfxAnswerWindowSystem();
    QThread::msleep(2);
    if (busy.elapsed() > 5000) break;
  }
  EXPECT_TRUE(answered) << "the toolkit's own events are answered";
  EXPECT_TRUE(wnd.seen.empty()) << wnd.seen.front().ToUtf8();
  wnd.KillTimer(7);
  for (int i = 0; i < 100 && wnd.seen.size() < 2; ++i) QApplication::processEvents();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_EQ(wnd.seen.size(), 2u) << wnd.seen.back().ToUtf8();
  EXPECT_EQ(wnd.seen[0], CString(u"ping"));
  EXPECT_EQ(wnd.seen[1], CString(u"close"));
  // The same input given afterwards reaches the window (a click elsewhere:
  // the toolkit takes one at the same point for the dropped one's second).
  input::QueueKey(window, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  input::QueueClick(window, QPointF(40, 25));
  for (int i = 0; i < 100 && wnd.seen.size() < 4; ++i) QApplication::processEvents();
  EXPECT_EQ(wnd.seen, (std::vector<CString>{u"ping", u"close", u"key", u"click"}));
  wnd.DestroyWindow();
}

// What must wait for the end of a blocking operation (the files another
// program hands over) runs after it, in the order asked, and neither inside
// it (while the window system has its turn) nor in an event loop the
// operation runs itself (a message box's); outside one it runs at once.
TEST_F(Toolkit, CallsThatWaitForABlockingOperationRunAfterItInOrder) {
  std::vector<int> ran;
  AfxPostCallWhenFree([&ran] { ran.push_back(0); });
  QApplication::processEvents();
  ASSERT_EQ(ran, std::vector<int>{0});
  {
    CBlockingOperation operation;
    AfxPostCallWhenFree([&ran] { ran.push_back(1); });
    AfxAnswerWindowSystem();
    QEventLoop box;
    QTimer::singleShot(0, &box, [&] { AfxPostCallWhenFree([&ran] { ran.push_back(2); }); });
    QTimer::singleShot(30, &box, &QEventLoop::quit);
    box.exec();
    EXPECT_EQ(ran, std::vector<int>{0}) << "a call ran inside the operation";
  }
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

// --- input: pre-translation, capture, focus, cursor ---

// Real Qt input reaches the windows as the program expects: a key passes the
// PreTranslateMessage chain (parents first, which may consume it) before the
// focus window's handler; capture, focus and the cursor follow the calls.
TEST_F(Toolkit, InputPassesPreTranslationAndFollowsCaptureFocusAndCursor) {
  struct CChild : CWnd {
    std::vector<UINT> keys;
    int focusIn = 0;
    void OnKeyDown(UINT nChar, UINT, UINT) override { keys.push_back(nChar); }
    void OnSetFocus(CWnd*) override { ++focusIn; }
    int cursorAsks = 0;
    BOOL OnSetCursor(CWnd*, UINT, UINT) override {
      ++cursorAsks;
      SetCursor(LoadStandardCursor(IDC_CROSS));
      return TRUE;
    }
  };
  struct CTop : CWnd {
    std::vector<UINT> seen;
    BOOL PreTranslateMessage(MSG* pMsg) override {
      if (pMsg->message != WM_KEYDOWN) return FALSE;
      seen.push_back(static_cast<UINT>(pMsg->wParam));
      return pMsg->wParam == 'Q';   // the parent takes Q for itself
    }
  };
  CWinApp app(u"InputTest");
  CTop top;
  CChild child;
  ASSERT_TRUE(top.Create(nullptr, nullptr, WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, &top, 5));
  top.ShowWindow(SW_SHOW);
  top.GetWidget()->activateWindow();
  QApplication::processEvents();

  child.SetFocus();
  QApplication::processEvents();
  EXPECT_EQ(CWnd::GetFocus(), &child);
  EXPECT_GE(child.focusIn, 1);

  ulong stamp = 1000;
  for (int key : {Qt::Key_Q, Qt::Key_W}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    press.setTimestamp(++stamp);
    QApplication::sendEvent(child.GetWidget(), &press);
  }
  EXPECT_EQ(top.seen, (std::vector<UINT>{'Q', 'W'}));
  EXPECT_EQ(child.keys, (std::vector<UINT>{'W'}));

  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(15, 15), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(child.GetWidget(), &move);
  EXPECT_EQ(child.cursorAsks, 1);
  EXPECT_EQ(child.GetWidget()->cursor().shape(), Qt::CrossCursor);

  EXPECT_EQ(child.SetCapture(), nullptr);
  EXPECT_EQ(CWnd::GetCapture(), &child);
  CWnd::ReleaseCapture();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  child.SetCapture();
  child.DestroyWindow();   // a window that goes gives the capture back
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  top.DestroyWindow();
  QApplication::processEvents();
}

// --- resources ---

TEST_F(Toolkit, ResourceScriptsParseMenusAcceleratorsDialogsAndStrings) {
  CResources res;
  CString err;
  ASSERT_TRUE(res.LoadScript(R"(
    STRINGTABLE BEGIN 7 "a\tb ""q""" 8, "x\ny" END
    LANGUAGE zh_CN
    STRINGTABLE BEGIN 7 "中文" END
    LANGUAGE en_US
    5 MENU BEGIN POPUP "&File" BEGIN MENUITEM "&New\tCtrl+N", 57600 MENUITEM SEPARATOR
      MENUITEM "Gone", 9, GRAYED END END
    5 ACCELERATORS BEGIN "N", 57600, VIRTKEY, CONTROL  VK_F1, 57667, VIRTKEY END
    9 DIALOGEX 0, 0, 100, 40 STYLE WS_POPUP | WS_CAPTION CAPTION "T" FONT 8, "MS Sans Serif"
    BEGIN EDITTEXT 1000, 5, 5, 40, 12, ES_AUTOHSCROLL  DEFPUSHBUTTON "OK", 1, 50, 5, 40, 14
      CONTROL "", 1001, "msctls_trackbar32", WS_TABSTOP, 1, 2, 3, 4 END
  )", &err)) << err.ToUtf8();
  CString s;
  ASSERT_TRUE(res.LoadString(7, s));
  EXPECT_EQ(s, CString(u"a\tb \"q\""));
  ASSERT_TRUE(res.LoadString(7, s, "zh_CN"));
  EXPECT_EQ(s, CString(u"中文"));
  EXPECT_FALSE(res.LoadString(8, s, "zh_CN"));
  const CMenuTemplateItem* m = res.FindMenu(5);
  ASSERT_TRUE(m);
  ASSERT_EQ(m->children.size(), 1u);
  EXPECT_EQ(m->children[0].children.size(), 3u);
  EXPECT_EQ(m->children[0].children[2].flags & MF_GRAYED, MF_GRAYED);
  const auto* acc = res.FindAccelerators(5);
  ASSERT_TRUE(acc);
  ASSERT_EQ(acc->size(), 2u);
  EXPECT_EQ((*acc)[0].key, 'N');
  EXPECT_EQ((*acc)[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ((*acc)[1].key, VK_F1);
  const CDlgTemplate* d = res.FindDialog(9);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, CString(u"T"));
  ASSERT_EQ(d->items.size(), 3u);
  EXPECT_EQ(d->items[0].cls, CString(u"EDIT"));
  EXPECT_EQ(d->items[1].style & 0xF, BS_DEFPUSHBUTTON);
  EXPECT_EQ(d->items[2].cls, CString(u"MSCTLS_TRACKBAR32"));

  EXPECT_TRUE(res.Redefinitions().empty());

  // A key defined again replaces the earlier text and is noted with its line,
  // within one script as across scripts; a dialog's own texts are apart.
  ASSERT_TRUE(res.LoadScript("LANGUAGE zh_CN\nSTRINGTABLE BEGIN\n 7 \"again\"\nEND\n"
                             "DIALOGTEXTS 9\nBEGIN\n 7 \"own\"\n 7 \"own2\"\nEND\n"
                             "9 DIALOGEX 0, 0, 10, 10 BEGIN END", &err)) << err.ToUtf8();
  ASSERT_EQ(res.Redefinitions().size(), 3u);
  EXPECT_EQ(res.Redefinitions()[0], "line 3: string 7 (zh_CN) is defined again");
  EXPECT_EQ(res.Redefinitions()[1], "line 8: text 7 of dialog 9 is defined again");
  EXPECT_EQ(res.Redefinitions()[2], "line 10: DIALOGEX 9 is defined again");
  ASSERT_TRUE(res.LoadDialogText(9, 7, s, "zh_CN"));
  EXPECT_EQ(s, CString(u"own2"));
  ASSERT_TRUE(res.LoadString(7, s, "zh_CN"));
  EXPECT_EQ(s, CString(u"again"));
  EXPECT_FALSE(res.LoadDialogText(9, 8, s, "zh_CN"));
  EXPECT_FALSE(res.LoadDialogText(9, 7, s, nullptr));   // no English text of the dialog

  // Errors name their line.
  EXPECT_FALSE(res.LoadScript("STRINGTABLE BEGIN\n 1 \"ok\"\n 2 oops\nEND", &err));
  EXPECT_NE(err.ToUtf8().find("line 3"), std::string::npos) << err.ToUtf8();
}

// A dialog is read when first asked for: what the scripts hold after it
// (strings with END and braces in them, comments, another dialog) is read
// as before, its own texts stay whole, and a dialog written wrongly is
// refused when asked for with the line of its fault, the others still made.
TEST_F(Toolkit, DialogsReadWhenFirstAskedForKeepAllAroundThem) {
  CResources res;
  CString err;
  ASSERT_TRUE(res.LoadScript("5 DIALOGEX 0, 0, 50, 20\nCAPTION \"END { here }\"\n"
                             "BEGIN // END of nothing\n"
                             "  LTEXT \"Say \"\"END\"\" } \\\" BEGIN\", 1001, 1, 2, 30, 8\n"
                             "  /* END } */ EDITTEXT 1002, 1, 12, 30, 8\n"
                             "END\n"
                             "STRINGTABLE BEGIN\n 3 \"after\"\nEND\n"
                             "6 DIALOG 0, 0, 10, 10 { EDITTEXT 1003, 1, 1, 4, 4 }\n"
                             "7 DIALOGEX 0, 0, 10, 10\nBEGIN\n  EDITTEXT 1004, 1, oops\nEND\n"
                             "STRINGTABLE BEGIN\n 4 \"last\"\nEND\n",
                             &err))
      << err.ToUtf8();
  CString s;
  EXPECT_TRUE(res.LoadString(3, s) && s == CString(u"after")) << s.ToUtf8();
  EXPECT_TRUE(res.LoadString(4, s) && s == CString(u"last")) << s.ToUtf8();
  EXPECT_EQ(res.DialogIds(), (std::vector<UINT>{5, 6, 7}));

  const CDlgTemplate* d = res.FindDialog(5);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, CString(u"END { here }"));
  ASSERT_EQ(d->items.size(), 2u);
  EXPECT_EQ(d->items[0].text, CString(u"Say \"END\" } \" BEGIN"));
  EXPECT_EQ(d->items[1].id, 1002u);
  EXPECT_EQ(res.FindDialog(5), d);   // read once
  ASSERT_TRUE(res.FindDialog(6));
  EXPECT_EQ(res.FindDialog(6)->items.at(0).id, 1003u);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(res.FindDialog(7), nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("dialog 7: line 14"), std::string::npos) << said;

  // A dialog with no END is refused with the script.
  EXPECT_FALSE(res.LoadScript("8 DIALOGEX 0, 0, 10, 10\nBEGIN\n EDITTEXT 1, 1, 1, 4, 4\n", &err));
  EXPECT_NE(err.ToUtf8().find("missing END"), std::string::npos) << err.ToUtf8();
}

// --- drawing ---

// Numbers of a script in each form it writes them, read up to where they
// end; one too large for its field is an error, not a wrapped value.
TEST_F(Toolkit, ResourceScriptNumbersReadInEveryForm) {
  struct Case {
    const char* script;
    UINT id;
    int x;
  } cases[] = {
      {"42 DIALOGEX 0, 0, 10, 10 BEGIN EDITTEXT 1000, 7, 0, 4, 4 END", 42, 7},
      {"0x2A DIALOGEX 0, 0, 10, 10 BEGIN EDITTEXT 1000, 0x10, 0, 4, 4 END", 42, 16},
      {"42L DIALOGEX 0, 0, 10, 10 BEGIN EDITTEXT 1000, -3, 0, 4, 4 END", 42, -3},
      {"42 DIALOGEX 0,0,10,10 BEGIN EDITTEXT 1000,-12,0,4,4 END", 42, -12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    CResources res;
    CString err;
    EXPECT_TRUE(res.LoadScript(c.script, &err)) << err.ToUtf8();
    const CDlgTemplate* d = res.FindDialog(c.id);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->items.size(), 1u);
    EXPECT_EQ(d->items[0].id, 1000u);
    EXPECT_EQ(d->items[0].x, c.x);
  }
  CResources res;
  CString err;
  EXPECT_FALSE(res.LoadScript("STRINGTABLE BEGIN 99999999999999999999 \"x\" END", &err));
  EXPECT_FALSE(err.IsEmpty());
}

TEST_F(Toolkit, MemoryDcFollowsGdiRectangleRules) {
  gditest::MemorySurface surface(20, 20);
  ASSERT_TRUE(surface.created);
  CDC& dc = surface.dc;
  RECT all{0, 0, 20, 20};
  dc.FillSolidRect(&all, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.Rectangle(2, 2, 8, 8);
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 0, 0));   // outline on the left/top edge
  EXPECT_EQ(dc.GetPixel(7, 7), RGB(255, 0, 0));   // last pixel inside the right/bottom edge
  EXPECT_EQ(dc.GetPixel(8, 8), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 0, 255));
  // Copy through BitBlt with the viewport moved.
  gditest::MemorySurface copy(20, 20);
  CDC& dc2 = copy.dc;
  dc2.SetViewportOrg(5, 5);
  dc2.BitBlt(0, 0, 10, 10, &dc, 0, 0, SRCCOPY);
  dc2.SetViewportOrg(0, 0);
  EXPECT_EQ(dc2.GetPixel(9, 9), RGB(0, 0, 255));
}

TEST_F(Toolkit, TransparentBltLeavesTheKeyColourUnpainted) {
  gditest::MemorySurface picture(4, 1, RGB(0, 255, 0));
  ASSERT_TRUE(picture.created);
  CDC& src = picture.dc;
  src.SetPixel(1, 0, RGB(200, 10, 10));
  gditest::MemorySurface target(6, 1, RGB(1, 2, 3));
  CDC& dst = target.dc;
  ASSERT_TRUE(dst.TransparentBlt(2, 0, 4, 1, &src, 0, 0, 4, 1, RGB(0, 255, 0)));
  EXPECT_EQ(dst.GetPixel(2, 0), RGB(1, 2, 3));
  EXPECT_EQ(dst.GetPixel(3, 0), RGB(200, 10, 10));
  EXPECT_EQ(dst.GetPixel(4, 0), RGB(1, 2, 3));
}

// A menu owner that paints its owner-drawn items red, black while highlighted.
class CMenuOwner : public CWnd {
 public:
  std::vector<std::pair<UINT, UINT>> m_drawn;  // item id, state
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) override {
    if (nIDCtl != 0 || lpDIS->CtlType != ODT_MENU) return;
    m_drawn.emplace_back(lpDIS->itemID, lpDIS->itemState);
    lpDIS->hDC->FillSolidRect(&lpDIS->rcItem, (lpDIS->itemState & ODS_SELECTED) ? RGB(0, 0, 0) : RGB(255, 0, 0));
  }
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) override {
    if (nIDCtl == 0 && lpMIS->CtlType == ODT_MENU && lpMIS->itemID == ID_CMD_B) lpMIS->itemWidth = 300;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

TEST_F(Toolkit, OwnerDrawnMenuItemsArePaintedByTheirOwner) {
  CMenuOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, u"STATIC", u"", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, ID_CMD_A, u"Plain item");
  menu.AppendMenu(MF_STRING, ID_CMD_B, u"Drawn item");
  menu.AppendMenu(MF_STRING | MF_GRAYED, ID_CMD_B + 1, u"Drawn, disabled");
  // Marking an item owner-drawn keeps its text, by which it is measured.
  menu.ModifyMenu(ID_CMD_B, MF_BYCOMMAND | MF_OWNERDRAW, ID_CMD_B);
  menu.ModifyMenu(ID_CMD_B + 1, MF_BYCOMMAND | MF_OWNERDRAW | MF_GRAYED, ID_CMD_B + 1);
  CString text;
  menu.GetMenuString(ID_CMD_B, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString(u"Drawn item"));

  std::unique_ptr<QMenu> q(CMenu::NewQMenu(&owner, nullptr));
  menu.FillQMenu(q.get(), nullptr);
  q->adjustSize();
  const QList<QAction*> actions = q->actions();
  ASSERT_EQ(actions.size(), 3);
  // The menu is as wide as its owner measured the widest drawn item.
  EXPECT_GE(q->actionGeometry(actions[1]).width(), 300);
  const QImage plain = q->grab().toImage();
  ASSERT_EQ(owner.m_drawn.size(), 2u);
  EXPECT_EQ(owner.m_drawn[0], std::make_pair(ID_CMD_B, 0u));
  EXPECT_EQ(owner.m_drawn[1], std::make_pair(ID_CMD_B + 1, ODS_GRAYED | ODS_DISABLED));
  const QPoint plainAt = q->actionGeometry(actions[0]).center();
  const QPoint drawnAt = q->actionGeometry(actions[1]).center();
  EXPECT_NE(plain.pixelColor(plainAt), QColor(255, 0, 0));
  EXPECT_EQ(plain.pixelColor(drawnAt), QColor(255, 0, 0));

  // The highlighted item is drawn selected.
  owner.m_drawn.clear();
  q->setActiveAction(actions[1]);
  const QImage highlighted = q->grab().toImage();
  ASSERT_FALSE(owner.m_drawn.empty());
  EXPECT_EQ(owner.m_drawn[0], std::make_pair(ID_CMD_B, ODS_SELECTED));
  EXPECT_EQ(highlighted.pixelColor(drawnAt), QColor(0, 0, 0));
  q.reset();
  owner.DestroyWindow();
}

TEST_F(Toolkit, BitmapRowsComeBottomFirstInBlueGreenRedPaddedToFourBytes) {
  EXPECT_TRUE(CBitmap().GetDIBits24().empty());
  gditest::MemorySurface surface(3, 2);   // 9 bytes a row, padded to 12
  ASSERT_TRUE(surface.created);
  CDC& dc = surface.dc;
  CBitmap& bmp = surface.bitmap;
  dc.SetPixel(0, 0, RGB(1, 2, 3));
  dc.SetPixel(2, 0, RGB(4, 5, 6));
  dc.SetPixel(0, 1, RGB(7, 8, 9));
  dc.SetPixel(1, 1, RGB(10, 11, 12));
  dc.SetPixel(2, 1, RGB(13, 14, 15));
  const std::vector<BYTE> expected = {
      9, 8, 7, 12, 11, 10, 15, 14, 13, 0, 0, 0,  // the bottom row first
      3, 2, 1, 0,  0,  0,  6,  5,  4,  0, 0, 0,  // the top row; (1,0) stayed black
  };
  EXPECT_EQ(bmp.GetDIBits24(), expected);
}

TEST_F(Toolkit, IsotropicMappingKeepsUnitsSquare) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowExt(100, 100);
  dc.SetViewportExt(400, -200);   // y has the smaller scale: x gives way
  CSize vp = dc.GetViewportExt();
  EXPECT_EQ(vp.cx, 200);
  EXPECT_EQ(vp.cy, -200);
  dc.SetViewportOrg(10, 300);
  POINT p{50, 50};
  dc.LPtoDP(&p);
  EXPECT_EQ(p.x, 110);
  EXPECT_EQ(p.y, 200);
  dc.DPtoLP(&p);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 50);
  // MM_TEXT ignores extents.
  dc.SetMapMode(MM_TEXT);
  dc.SetViewportExt(7, 7);
  POINT q{3, 4};
  dc.SetViewportOrg(0, 0);
  dc.LPtoDP(&q);
  EXPECT_EQ(q.x, 3);
}

TEST_F(Toolkit, FontsResolveToMetricCompatibleFamiliesAndHonourWidth) {
  struct Case {
    const char16_t* face;
    BYTE charset, pitch;
    const char* family;
  } cases[] = {
      {u"Arial", ANSI_CHARSET, 0, "Liberation Sans"},
      {u"MS Sans Serif", ANSI_CHARSET, 0, "Liberation Sans"},
      {u"Times New Roman", ANSI_CHARSET, 0, "Liberation Serif"},
      {u"Courier New", ANSI_CHARSET, 0, "Liberation Mono"},
      {u"Arial", ANSI_CHARSET, FIXED_PITCH, "Liberation Mono"},
      {u"宋体", GB2312_CHARSET, 0, "WenQuanYi Micro Hei"},
      {u"Arial", GB2312_CHARSET, 0, "WenQuanYi Micro Hei"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFont::ResolveFamily(c.face, c.charset, c.pitch).ToUtf8(), c.family) << CString(c.face).ToUtf8();

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont narrow, wide;
  narrow.CreateFont(-16, 5, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
  wide.CreateFont(-16, 10, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
  dc.SelectObject(&narrow);
  CSize n = dc.GetTextExtent(u"ABCDEFGHIJ");
  dc.SelectObject(&wide);
  CSize w = dc.GetTextExtent(u"ABCDEFGHIJ");
  EXPECT_GT(w.cx, n.cx * 3 / 2);
  EXPECT_EQ(QFontInfo(wide.GetQFont()).family(), QString("Liberation Sans"));
}

// A font asked for by cell height and average width is stretched as the
// measured average width of the same font unstretched says, for each face
// the program draws with (Latin and Chinese), both weights, and the heights
// and widths of its labels and beyond.
TEST_F(Toolkit, AFontOfCellHeightAndWidthIsStretchedAsItsMeasuredAverageWidthSays) {
  const struct {
    const char16_t* face;
    BYTE charset;
  } faces[] = {{u"Arial", ANSI_CHARSET}, {u"Courier New", ANSI_CHARSET}, {u"Times New Roman", ANSI_CHARSET},
               {u"宋体", GB2312_CHARSET}};
  for (const auto& f : faces)
    for (int weight : {FW_NORMAL, FW_BOLD})
      for (int height : {6, 9, 10, 12, 14, 16, 20, 27, 40, 64})
        for (int width : {3, 5, 6, 8, 13}) {
          SCOPED_TRACE(::testing::Message() << CString(f.face).ToUtf8() << " weight " << weight << " cell " << height
                                            << " width " << width);
          CFont font;
          font.CreateFont(height, width, 0, 0, weight, 0, 0, 0, f.charset, 0, 0, 0, 0, f.face);
          const QFont sized = font.GetQFont();
          QFont plain(sized);
          plain.setStretch(QFont::Unstretched);
          const double average = QFontMetricsF(plain).averageCharWidth();
          ASSERT_GT(average, 0);
          EXPECT_EQ(sized.stretch(), std::clamp(static_cast<int>(std::lround(100.0 * width / average)), 1, 4000));
        }
}

// A command shows the picture last named for it, whatever it showed before:
// tool bars and menus built again after a new picture was named show the new one.
TEST_F(Toolkit, ACommandShowsThePictureLastNamedForIt) {
  constexpr UINT kId = 40777;
  EXPECT_TRUE(GetCommandPicture(kId).isNull());
  SetCommandThemePicture(kId, {"document-open"});
  const QImage open = GetCommandPicture(kId).pixmap(16, 16).toImage();
  ASSERT_FALSE(open.isNull());
  SetCommandThemePicture(kId, {"document-save"});
  const QImage save = GetCommandPicture(kId).pixmap(16, 16).toImage();
  ASSERT_FALSE(save.isNull());
  EXPECT_NE(save, open);
  SetCommandEmbeddedPicture(kId, ":/no/such/picture.svg");
  EXPECT_TRUE(GetCommandPicture(kId).isNull());
  SetCommandThemePicture(kId, {"no-such-picture-in-any-theme", "document-open"});
  EXPECT_EQ(GetCommandPicture(kId).pixmap(16, 16).toImage(), open);
  SetCommandThemePicture(kId, {"no-such-picture-in-any-theme"});
  EXPECT_TRUE(GetCommandPicture(kId).isNull());
}

// A standard command's picture, found in the theme's folders by the program,
// draws as the toolkit's own theme search draws the same name: at each size a
// tool bar or menu asks for, enabled and greyed.
TEST_F(Toolkit, ACommandsThemePictureDrawsAsTheThemeDrawsIt) {
  constexpr UINT kId = 40778;
  for (const char* name : {"document-new", "edit-undo", "list-add", "help-browser"}) {
    SetCommandThemePicture(kId, {name});
    const QIcon ours = GetCommandPicture(kId);
    const QIcon theirs = QIcon::fromTheme(QString::fromLatin1(name));
    ASSERT_FALSE(theirs.isNull()) << name;
    for (int size : {16, 20, 22, 24, 32}) {
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        SCOPED_TRACE(::testing::Message() << name << " at " << size << " mode " << mode);
        const QImage a = ours.pixmap(QSize(size, size), mode).toImage();
        const QImage b = theirs.pixmap(QSize(size, size), mode).toImage();
        EXPECT_FALSE(a.isNull());
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(ours.actualSize(QSize(size, size), mode), theirs.actualSize(QSize(size, size), mode));
      }
    }
  }
}

// An application icon draws its own image, or the style's information
// picture for an id without one; its hot spot is its centre either way, and
// an image registered for an id draws under it.
TEST_F(Toolkit, AnApplicationIconDrawsItsImageOrTheInformationPicture) {
  CWinApp app(u"IconTest");
  constexpr UINT kOwn = 9811, kNone = 9812;
  gditest::MemorySurface picture(24, 24, RGB(200, 0, 0));
  AfxSetIconResource(kOwn, picture.bitmap, RGB(255, 255, 255));
  const QImage info = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16).toImage();
  struct Case {
    UINT id;
    int size;
    QImage drawn;
  } cases[] = {{kOwn, 24, QImage()}, {kNone, 16, info.convertToFormat(QImage::Format_ARGB32)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HICON icon = app.LoadIcon(c.id);
    ASSERT_TRUE(icon);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    EXPECT_EQ(ii.xHotspot, static_cast<DWORD>(c.size / 2));
    EXPECT_EQ(ii.yHotspot, static_cast<DWORD>(c.size / 2));
    gditest::MemorySurface surface(c.size, c.size, RGB(255, 255, 255));
    ASSERT_TRUE(surface.dc.DrawIconEx(0, 0, icon, 0, 0, 0));
    if (c.drawn.isNull()) {
      EXPECT_EQ(surface.dc.GetPixel(c.size / 2, c.size / 2), RGB(200, 0, 0));
    } else {
      // Each opaque pixel of the information picture, where it was drawn.
      int opaque = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const QColor p = c.drawn.pixelColor(x, y);
          if (p.alpha() != 255) continue;
          ++opaque;
          EXPECT_EQ(surface.dc.GetPixel(x, y), RGB(p.red(), p.green(), p.blue())) << x << "," << y;
        }
      EXPECT_GT(opaque, 0);
    }
  }
}

// --- dialogs, data exchange and scripted answers ---

class CNumberDlg : public CDialog {
 public:
  CNumberDlg() : CDialog(9101) {}
  int m_nValue = 5;
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1000, m_nValue);
    DDV_MinMaxInt(pDX, m_nValue, 1, 10);
  }
};

class Dialogs : public Toolkit {
 protected:
  static void SetUpTestSuite() {
    Toolkit::SetUpTestSuite();
    AfxGetResources().LoadScript(R"(
      9101 DIALOGEX 0, 0, 100, 40 CAPTION "Number" FONT 8, "MS Sans Serif"
      BEGIN EDITTEXT 1000, 5, 5, 40, 12  DEFPUSHBUTTON "OK", 1, 50, 5, 40, 14  PUSHBUTTON "Cancel", 2, 50, 20, 40, 14 END)");
  }
};

TEST_F(Dialogs, DataExchangeFillsControlsAndReadsThemBackOnOk) {
  CNumberDlg dlg;
  CString shown;
  CTestAnswers::PushDialog([&](CDialog& d) {
    shown = d.GetDlgItemText(1000);
    d.SetDlgItemText(1000, u"7");
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, CString(u"5"));
  EXPECT_EQ(dlg.m_nValue, 7);
  ASSERT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog)[0].caption, CString(u"Number"));
}

TEST_F(Dialogs, ControlsAreHandedOutAsObjectsOfTheirOwnClass) {
  AfxGetResources().LoadScript(R"(
    9102 DIALOGEX 0, 0, 120, 90 CAPTION "Kinds" FONT 8, "MS Sans Serif"
    BEGIN COMBOBOX 1000, 5, 5, 40, 40  LISTBOX 1001, 5, 20, 40, 30  EDITTEXT 1002, 50, 5, 40, 12
      LTEXT "L", 1003, 50, 20, 40, 8  AUTOCHECKBOX "C", 1004, 50, 30, 40, 10  GROUPBOX "G", 1005, 50, 45, 40, 20
      CONTROL "", 1006, "msctls_trackbar32", WS_TABSTOP, 5, 60, 40, 12  DEFPUSHBUTTON "OK", 1, 50, 70, 40, 14 END)");
  struct Case {
    int id;
    const CRuntimeClass* cls;
  } cases[] = {
      {1000, RUNTIME_CLASS(CComboBox)}, {1001, RUNTIME_CLASS(CListBox)}, {1002, RUNTIME_CLASS(CEdit)},
      {1003, RUNTIME_CLASS(CStatic)},   {1004, RUNTIME_CLASS(CButton)},  {1005, RUNTIME_CLASS(CButton)},
      {1, RUNTIME_CLASS(CButton)},
  };
  CDialog dlg(9102);
  CTestAnswers::PushDialog([&](CDialog& d) -> int {
    for (const Case& c : cases) {
      CWnd* p = d.GetDlgItem(c.id);
      if (!p) {
        ADD_FAILURE() << "no control " << c.id;
        continue;
      }
      EXPECT_TRUE(p->IsKindOf(c.cls)) << c.id << " is a " << p->GetRuntimeClass()->m_lpszClassName;
      EXPECT_EQ(d.GetDlgItem(c.id), p) << "the same wrapper again for " << c.id;
    }
    CWnd* pOther = d.GetDlgItem(1006);
    EXPECT_TRUE(pOther && !pOther->IsKindOf(RUNTIME_CLASS(CButton)));
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(1000));
    combo->AddString(u"COM1");
    EXPECT_EQ(combo->GetCount(), 1);
    return IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(Dialogs, InvalidEntriesShowTheFrameworkMessageAndKeepTheDialogOpen) {
  struct Case {
    const char16_t* text;
    const char16_t* message;
  } cases[] = {
      {u"abc", u"Please enter an integer."},
      {u"", u"Please enter an integer."},
      {u"11", u"Please enter an integer between 1 and 10."},
  };
  ForEachRow(cases, [&](const Case& c) {
    CTestAnswers::Reset();
    CNumberDlg dlg;
    bool stillOpen = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      d.SetDlgItemText(1000, c.text);
      d.SendMessage(WM_COMMAND, IDOK, 0);
      stillOpen = d.m_hWnd && d.GetModalResult() == -1;
      return IDCANCEL;
    });
    CTestAnswers::PushMessageBox(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(c.message));
  });
}

TEST_F(Toolkit, AModalWithoutAnAnswerIsLoggedAndCancelled) {
  EXPECT_EQ(AfxMessageBox(u"Sure?", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(AfxMessageBox(u"Sure?", MB_YESNO), IDNO);
  CTestAnswers::PushMessageBox(IDYES);
  EXPECT_EQ(AfxMessageBox(u"Sure?", MB_YESNO), IDYES);
  const auto& log = CTestAnswers::Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_FALSE(log[0].answered);
  EXPECT_TRUE(log[2].answered);
  CFileDialog fd(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, u"Programs|*.qfb||");
  CTestAnswers::PushFileDialog({u"/a/x.qfb", u"/a/y.qfb"});
  ASSERT_EQ(fd.DoModal(), IDOK);
  POSITION pos = fd.GetStartPosition();
  EXPECT_EQ(fd.GetNextPathName(pos), CString(u"/a/x.qfb"));
  EXPECT_EQ(fd.GetNextPathName(pos), CString(u"/a/y.qfb"));
  EXPECT_EQ(pos, nullptr);
}

// --- profile ---

TEST_F(Toolkit, ProfileKeepsRecentFilesInAnIniFileUnderTheConfigFolder) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fenra-ui-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  {
    CWinApp app(u"ProfileTest");
    app.SetRegistryKey(u"Key");
    // A folder named after the program, not after the registry key.
    EXPECT_EQ(app.GetProfilePath().ToUtf8(), (dir / "ProfileTest" / "ProfileTest.ini").string());
    app.LoadStdProfileSettings(4);
    for (const char16_t* f : {u"/p/1.qfb", u"/p/2.qfb", u"/p/3.qfb", u"/p/4.qfb", u"/p/5.qfb", u"/p/2.qfb"})
      app.AddToRecentFileList(f);
    app.WriteProfileInt(u"Other", u"n", 42);
    app.ExitInstance();
  }
  CWinApp app(u"ProfileTest");
  app.SetRegistryKey(u"Key");
  app.LoadStdProfileSettings(4);
  ASSERT_EQ(app.m_pRecentFileList->GetSize(), 4);
  EXPECT_EQ((*app.m_pRecentFileList)[0], CString(u"/p/2.qfb"));
  EXPECT_EQ((*app.m_pRecentFileList)[3], CString(u"/p/3.qfb"));
  EXPECT_EQ(app.GetProfileInt(u"Other", u"n", 0), 42u);
  EXPECT_FALSE(std::filesystem::exists(dir / "Key"));
  std::filesystem::remove_all(dir);
}

// A profile that an earlier version kept under the registry key's folder is
// taken over once, with its recent files.
TEST_F(Toolkit, ProfileOfTheRegistryKeyFolderMovesIntoTheProgramsFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("fenra-ui-move-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  fs::create_directories(dir / "Old Key");
  std::ofstream(dir / "Old Key" / "MoveTest.ini") << "[Recent File List]\nFile1=/p/kept.qfb\n";
  CWinApp app(u"MoveTest");
  app.SetRegistryKey(u"Old Key");
  EXPECT_TRUE(fs::is_regular_file(dir / "MoveTest" / "MoveTest.ini"));
  EXPECT_FALSE(fs::exists(dir / "Old Key"));
  app.LoadStdProfileSettings(4);
  ASSERT_EQ(app.m_pRecentFileList->GetSize(), 1);
  EXPECT_EQ((*app.m_pRecentFileList)[0], CString(u"/p/kept.qfb"));
  fs::remove_all(dir);
}

}  // namespace
