// Drag and drop over Qt: a registered window's drop target hears the drag
// (client points, key state, the data as another program would send them),
// its answers decide whether a drop happens and what the drag reports; a
// data source's drag offers its text as plain text and its private formats
// by name.
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtWidgets/QApplication>
#include <string>
#include <vector>

#include "platform/ui/Afx.h"
#include "platform/ui/DragDrop.h"
#include "tests/platform_ui/drag_script.h"
#include "support/table/Rows.h"

namespace {

using dragtest::PlayDrag;

// Checks that drag events sent to a window reach the drop target registered on it, and that the
// target's answers come back as the result of the drag. The recording target logs each call by
// name and returns answers the test sets beforehand. The fixture registers it on a fresh window
// for each test, PlayDrag sends the events, and the tests then compare the log, the recorded
// arguments and the returned effect. The last test goes the other way: a data source starts the
// drag, and a substitute driver inspects what it offers.
class RecordingTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override {
    return Note("enter", pWnd, pData, dwKeyState, point);
  }
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override {
    return Note("over", pWnd, pData, dwKeyState, point);
  }
  void OnDragLeave(CWnd*) override { calls.push_back("leave"); }
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pData, DROPEFFECT effect, CPoint point) override {
    // Logged with key state 0, so lastKeys keeps the value of the last move; the returned answer
    // is dropped because bTake decides here.
    Note("drop", pWnd, pData, 0, point);
    dropEffect = effect;
    return bTake;
  }
  DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint) override {
    calls.push_back("scroll");
    return scroll;
  }

  DROPEFFECT answer = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  DROPEFFECT scroll = DROPEFFECT_NONE;
  BOOL bTake = TRUE;
  std::vector<std::string> calls;
  CWnd* pLastWnd = nullptr;
  CPoint lastPoint;
  DWORD lastKeys = 0;
  CString text;
  DROPEFFECT dropEffect = DROPEFFECT_NONE;

 private:
  DROPEFFECT Note(const char* what, CWnd* pWnd, COleDataObject* pData, DWORD keys, CPoint point) {
    calls.push_back(what);
    pLastWnd = pWnd;
    lastPoint = point;
    if (keys) lastKeys = keys;
    pData->GetText(text);
    return answer;
  }
};

class DragDropTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AfxEnsureToolkit(); }
  void SetUp() override {
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"target", WS_OVERLAPPED, RECT{0, 0, 200, 150}, nullptr, 0));
    ASSERT_TRUE(target.Register(&wnd));
  }
  void TearDown() override {
    // Revoked while the window still exists. A test may already have revoked the target itself, so
    // this can be a second call.
    target.Revoke();
    wnd.DestroyWindow();
  }
  QWidget* W() const { return wnd.GetClientWidget(); }

  CWnd wnd;
  RecordingTarget target;
};

// The caller owns the result, which has no parent; the tests hold it in a unique_ptr.
QMimeData* TextMime(const char* text) {
  auto* mime = new QMimeData;
  mime->setText(QString::fromUtf8(text));
  return mime;
}

}  // namespace

TEST_F(DragDropTest, TargetHearsTheDragAndTakesTheDrop) {
  std::unique_ptr<QMimeData> mime(TextMime("hello \xE4\xB8\xAD"));
  const DROPEFFECT result = PlayDrag(*mime, DROPEFFECT_COPY | DROPEFFECT_MOVE,
                                     {{W(), QPoint(10, 12), Qt::ControlModifier}, {W(), QPoint(30, 40), Qt::ControlModifier}});
  // Both steps hit the same widget, so there is one enter but two moves, and each move asks for
  // scrolling before it asks for the point.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "scroll", "over", "scroll", "over", "drop"}));
  EXPECT_EQ(target.pLastWnd, &wnd);
  EXPECT_EQ(target.lastPoint, CPoint(30, 40));
  EXPECT_EQ(target.lastKeys, DWORD(MK_LBUTTON | MK_CONTROL));
  EXPECT_EQ(target.text, CString(u"hello \x4E2D"));
  // The answer allows both; the drop goes with the one the drag prefers.
  EXPECT_EQ(target.dropEffect, DROPEFFECT_MOVE);
  EXPECT_EQ(result, DROPEFFECT_MOVE);
}

TEST_F(DragDropTest, AnswersDecideWhetherAndHowItIsDropped) {
  struct Case {
    const char* name;
    DROPEFFECT answer, scroll, allowed;
    BOOL bTake;
    DROPEFFECT result;
    const char* lastCall;
  };
  // For the disallowed move, MOVE against an allowed COPY leaves nothing in common, so the last
  // move is not accepted and PlayDrag sends a leave. When bTake is FALSE the drop is still
  // delivered, but the result is NONE.
  const Case cases[] = {
      {"no drop here: a leave instead", DROPEFFECT_NONE, DROPEFFECT_NONE, DROPEFFECT_COPY | DROPEFFECT_MOVE, TRUE,
       DROPEFFECT_NONE, "leave"},
      {"copy only", DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_COPY | DROPEFFECT_MOVE, TRUE, DROPEFFECT_COPY, "drop"},
      {"a move the drag does not allow", DROPEFFECT_MOVE, DROPEFFECT_NONE, DROPEFFECT_COPY, TRUE, DROPEFFECT_NONE,
       "leave"},
      {"dropped but not taken", DROPEFFECT_MOVE, DROPEFFECT_NONE, DROPEFFECT_MOVE, FALSE, DROPEFFECT_NONE, "drop"},
      {"a scrolling answer stands for the point", DROPEFFECT_NONE, DROPEFFECT_SCROLL | DROPEFFECT_COPY,
       DROPEFFECT_COPY | DROPEFFECT_MOVE, TRUE, DROPEFFECT_COPY, "drop"},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    // All rows share one target, so calls left from the previous row would spoil the checks on the
    // log.
    target.calls.clear();
    target.answer = c.answer;
    target.scroll = c.scroll;
    target.bTake = c.bTake;
    std::unique_ptr<QMimeData> mime(TextMime("x"));
    EXPECT_EQ(PlayDrag(*mime, c.allowed, {{W(), QPoint(5, 5)}}), c.result);
    ASSERT_FALSE(target.calls.empty());
    EXPECT_EQ(target.calls.back(), c.lastCall);
    // A scroll answer with the SCROLL bit replaces the question about the point: OnDragOver is not
    // called, and the COPY beside the bit becomes the effect.
    if (c.scroll & DROPEFFECT_SCROLL)
      EXPECT_EQ(std::count(target.calls.begin(), target.calls.end(), "over"), 0);
  });
}

TEST_F(DragDropTest, OneTargetPerWindowAndNoneAfterRevoke) {
  RecordingTarget second;
  EXPECT_FALSE(second.Register(&wnd));
  target.Revoke();
  EXPECT_FALSE(W()->acceptDrops());
  std::unique_ptr<QMimeData> mime(TextMime("x"));
  EXPECT_EQ(PlayDrag(*mime, DROPEFFECT_COPY, {{W(), QPoint(5, 5)}}), DROPEFFECT_NONE);
  EXPECT_TRUE(target.calls.empty());
  EXPECT_TRUE(second.Register(&wnd));
  // The same drag now succeeds: the default answer of copy or move, cut to the allowed copy, gives
  // COPY.
  EXPECT_EQ(PlayDrag(*mime, DROPEFFECT_COPY, {{W(), QPoint(5, 5)}}), DROPEFFECT_COPY);
  EXPECT_EQ(second.calls.back(), "drop");
}

TEST_F(DragDropTest, DataSourceDragOffersTextAndPrivateFormatsByName) {
  const UINT cf = RegisterClipboardFormat(u"DragTestFormat");
  COleDataSource source;
  source.CacheText(CString(u"a\tb\r\n\x4E2D"));
  // The zero inside the data shows that the bytes travel by length and do not end at a zero.
  source.CacheData(cf, {1, 2, 3, 0, 5});
  QStringList formats;
  std::vector<BYTE> bytes;
  CString text;
  // The data is read back inside the driver, while the drag's mime object is at hand, and copied
  // to locals for the checks below.
  DragDropDriver old = SetDragDropDriver([&](const QMimeData& mime, DROPEFFECT allowed) {
    formats = mime.formats();
    COleDataObject data;
    data.AttachMimeData(&mime);
    data.GetData(cf, bytes);
    data.GetText(text);
    EXPECT_EQ(allowed, DROPEFFECT_COPY);
    return DROPEFFECT_COPY | DROPEFFECT_MOVE;  // more than allowed: cut to it
  });
  EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), DROPEFFECT_COPY);
  // The driver captures this test's locals by reference, so the old one goes back before they end.
  SetDragDropDriver(std::move(old));
  EXPECT_TRUE(formats.contains("text/plain"));
  EXPECT_TRUE(formats.contains("application/x-fenra-format;name=DragTestFormat"));
  EXPECT_EQ(bytes, (std::vector<BYTE>{1, 2, 3, 0, 5}));
  EXPECT_EQ(text, CString(u"a\tb\r\n\x4E2D"));
}
