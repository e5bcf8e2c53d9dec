// The grid as a window, hosted as a message text page hosts it: a header
// row and column and four lines of 24 cells in a parent window, with
// synthetic keys and mouse.
#pragma once

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockObj.h"
#include "grid_fixture.h"
#include "messagetext/GridCtrl.h"
#include "messagetext/MessageInsert.h"
#include "res/ResourceScripts.h"

namespace gridtest {

constexpr int kCellW = 24, kCellH = 36;

// The grid's owner: records the notifications the grid sends it.
class CRecordingOwner : public CWnd {
 public:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    notes.push_back(*nm);
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
  // The cell of the last notification with a code; (-1, -1) when none came.
  CGridCellPos Last(UINT nCode) const {
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
      if (it->hdr.code == nCode) return CGridCellPos(it->iRow, it->iColumn);
    return CGridCellPos();
  }
  std::vector<NM_GRIDVIEW> notes;
};

class Host {
 public:
  Host() {
    parent.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 700, 260}, nullptr, 0);
    grid = std::make_unique<CGridCtrl>(kLines + 1, kColumns + 1, 1, 1);
    grid->m_nOwnerKind = GRID_OWNER_MESSAGE_PAGE;
    grid->Create(RECT{0, 0, 20 + kColumns * kCellW + 4, 20 + kLines * kCellH + 4}, &parent, IDC_MESSAGE_GRID);
    SizeAsAPage(*grid, kCellW, kCellH);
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
  // Drag and drop as the message text pages set it: on, without row drags.
  void EnableDragAndDrop() {
    grid->EnableDragAndDrop(TRUE);
    grid->EnableDragRowMode(FALSE);
  }
  // Where drags arrive: the grid's client area.
  QWidget* DropWidget() const { return grid->GetClientWidget(); }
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
    return AddGridWidget(*grid, nLine, nColumn, nWidth, nKind, pBlock, nParam);
  }

  CRecordingOwner parent;
  std::unique_ptr<CGridCtrl> grid;
};

// Message boxes answered by the test.
class GridWindowTest : public GridTest {
 protected:
  void SetUp() override {
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    // The texts of the grid's refusals.
    if (AfxLoadString(IDS_CANNOT_INSERT_HERE).IsEmpty())
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  }
  void TearDown() override { CTestAnswers::Reset(); }
};

}  // namespace gridtest
