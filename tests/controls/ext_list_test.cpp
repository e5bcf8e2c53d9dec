// The extended list keeps one record per cell (colours, check box) beside each
// row: emptying the list frees them, and rows inserted afterwards start afresh.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

#include "controls/ExtListCtrl.h"

namespace {

// Checks the extended list through its data and through its pixels. The first test gives rows
// check boxes, empties the list and looks whether a new row inherits anything. The second grabs
// the list and its header as images, lets InkColumns find the pixel columns that hold text, and
// compares width and position with Qt's font metrics and the column width. The event loop runs
// before the list is grabbed, so that pending changes are painted.
TEST(ExtList, EmptiedListFreesItsRecordsAndNewRowsStartAfresh) {
  AfxEnsureToolkit();
  CExtListCtrl list;
  ASSERT_TRUE(list.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 200, 100}, nullptr, 1));
  list.InsertColumn(0, u"Save", LVCFMT_LEFT, 40);
  list.InsertColumn(1, u"Name", LVCFMT_LEFT, 100);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(list.InsertItem(i, u""), i);
    ASSERT_TRUE(list.SetCheckbox(i, 0, 1));
  }
  // Non-zero item data shows that the row carries records, so the deletion below has something to
  // free.
  ASSERT_NE(list.GetItemData(0), 0u);
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
  ASSERT_EQ(list.InsertItem(0, u""), 0);
  // -1 means the cell has no check box; a record left over from the old row 0 would answer 1.
  EXPECT_EQ(list.GetCheckbox(0, 0), -1);
  EXPECT_TRUE(list.DeleteAllItems());
  list.DestroyWindow();
}

// Columns [left, right] of the first row's cell where its text left ink.
std::pair<int, int> InkColumns(const QImage& img, const QRect& cell) {
  // Both stay -1 when the cell holds no ink. Besides dark pixels, clearly blue ones count: (90,
  // 150, 250) has grey 145, but 250 is more than 2 x 90 + 60 = 240.
  int left = -1, right = -1;
  for (int x = cell.left(); x <= cell.right(); ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      if (qGray(img.pixel(x, y)) < 128 || qBlue(img.pixel(x, y)) > 2 * qRed(img.pixel(x, y)) + 60) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}

TEST(ExtList, CellsAreDrawnInTheListsFontAndAnEmptyListSaysSo) {
  AfxEnsureToolkit();
  CExtListCtrl list;
  ASSERT_TRUE(list.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 120}, nullptr, 1));
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  ASSERT_NE(tree, nullptr);
  QFont font(QStringLiteral("Liberation Sans"));
  // A size in pixels keeps the expected text width independent of the screen's resolution.
  font.setPixelSize(11);
  tree->setFont(font);
  list.InsertColumn(0, u"Block", LVCFMT_LEFT, 200);
  list.InsertColumn(1, u"Parameter", LVCFMT_LEFT, 98);
  tree->show();
  QApplication::processEvents();
  // Before any row the list tells that it is empty.
  QImage empty = tree->viewport()->grab().toImage();
  bool ink = false;
  for (int y = 0; y < empty.height() && !ink; ++y)
    for (int x = 0; x < empty.width() && !ink; ++x) ink = qGray(empty.pixel(x, y)) < 128;
  EXPECT_TRUE(ink) << "an empty list shows its text before any row was inserted";

  const CString text = u"MMMMMMMMMM";
  ASSERT_EQ(list.InsertItem(0, text), 0);
  QApplication::processEvents();
  QImage img = tree->viewport()->grab().toImage();
  // Cut to the 200 pixels of the first column, so ink further right is not measured.
  const QRect cell = tree->visualItemRect(tree->topLevelItem(0)).intersected(QRect(0, 0, 200, img.height()));
  auto [left, right] = InkColumns(img, cell);
  ASSERT_GE(left, 0) << "the cell's text is drawn";
  const int expected = QFontMetrics(font).horizontalAdvance(QStringLiteral("MMMMMMMMMM"));
  // Both end columns are inked, hence the + 1. The advance also includes the blank margins around
  // the outer letters, hence the tolerance.
  EXPECT_NEAR(right - left + 1, expected, 3) << "the text is as wide as in the list's font";

  // The captions are centred over their left-aligned columns.
  QHeaderView* header = tree->header();
  QImage head = header->grab().toImage();
  // Covers x from 2 to 196, clear of the section's edges, where a border line would count as ink.
  auto [hl, hr] = InkColumns(head, QRect(2, 2, 195, head.height() - 4));
  ASSERT_GE(hl, 0) << "the caption is drawn";
  EXPECT_NEAR((hl + hr) / 2, 100, 4) << "the caption \"Block\" is centred in its 200-pixel column";
  EXPECT_EQ(list.GetColumnFormat(0) & 3, HDF_LEFT) << "the column itself stays left-aligned";
  tree->hide();
  list.DestroyWindow();
}

}  // namespace
