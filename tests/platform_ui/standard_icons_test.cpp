// The toolkit's standard pictures are made when first drawn: what they draw,
// measure and list must be what the style itself gives at once.
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/WinApp.h"

namespace {

class StandardIcons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AfxEnsureToolkit(); }
  // A style of the same kind as the application's, apart from it: the
  // pictures as the style makes them when asked.
  static std::unique_ptr<QStyle> SameKind() {
    const QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
    return std::unique_ptr<QStyle>(QStyleFactory::create(style->name()));
  }
  static QImage Argb(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }
  static QImage Painted(const QIcon& icon, int size, QIcon::Mode mode) {
    QImage img(size + 8, size + 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(240, 230, 200));
    QPainter p(&img);
    icon.paint(&p, QRect(2, 2, size + 4, size), Qt::AlignCenter, mode, QIcon::Off);
    p.end();
    return img;
  }
  // Every way a picture is looked at gives the same as the style's own.
  static void ExpectSame(const QIcon& ours, const QIcon& theirs) {
    EXPECT_EQ(ours.isNull(), theirs.isNull());
    EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
    for (int size : {16, 24, 32})
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
        SCOPED_TRACE(::testing::Message() << "size " << size << " mode " << mode);
        const QSize asked(size, size);
        EXPECT_EQ(ours.actualSize(asked, mode), theirs.actualSize(asked, mode));
        EXPECT_EQ(Argb(ours.pixmap(asked, 1.0, mode)), Argb(theirs.pixmap(asked, 1.0, mode)));
        EXPECT_EQ(Argb(ours.pixmap(asked, 2.0, mode)), Argb(theirs.pixmap(asked, 2.0, mode)));
        EXPECT_EQ(Painted(ours, size, mode), Painted(theirs, size, mode));
      }
  }
};

// Every standard picture, asked with no options, with options of each kind
// the toolkit asks with (of the other direction, a title bar's and a docking
// bar's gone before the picture is drawn), and for a widget gone too.
TEST_F(StandardIcons, EveryStandardPictureDrawsAsTheStyleMakesIt) {
  const std::unique_ptr<QStyle> same = SameKind();
  ASSERT_TRUE(same);
  QStyleOption rtl;
  rtl.direction = Qt::RightToLeft;
  QStyleOptionTitleBar bar;
  bar.direction = Qt::RightToLeft;
  bar.titleBarState = Qt::WindowMaximized;
  bar.titleBarFlags = Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  bar.text = "Title";
  bar.palette.setColor(QPalette::WindowText, Qt::red);
  QStyleOptionDockWidget dock;
  dock.direction = Qt::RightToLeft;
  dock.closable = dock.floatable = dock.verticalTitleBar = true;
  dock.palette.setColor(QPalette::ButtonText, Qt::blue);
  const struct {
    const char* kind;
    const QStyleOption* option;
    std::function<QStyleOption*()> copy;   // asked with a copy gone before the picture is drawn
  } asked[] = {{"right to left", &rtl, [&] { return new QStyleOption(rtl); }},
               {"a title bar's", &bar, [&] { return new QStyleOptionTitleBar(bar); }},
               {"a docking bar's", &dock, [&] { return new QStyleOptionDockWidget(dock); }}};
  for (int i = QStyle::SP_TitleBarMenuButton; i < static_cast<int>(QStyle::NStandardPixmap); ++i) {
    const auto which = static_cast<QStyle::StandardPixmap>(i);
    SCOPED_TRACE(::testing::Message() << "picture " << i);
    ExpectSame(QApplication::style()->standardIcon(which), same->standardIcon(which));
    for (const auto& a : asked) {
      SCOPED_TRACE(a.kind);
      std::unique_ptr<QStyleOption> option(a.copy());
      const QIcon ours = QApplication::style()->standardIcon(which, option.get());
      option.reset();
      ExpectSame(ours, same->standardIcon(which, a.option));
    }
    auto widget = std::make_unique<QWidget>();
    const QIcon forGone = QApplication::style()->standardIcon(which, nullptr, widget.get());
    widget.reset();
    SCOPED_TRACE("for a widget gone");
    ExpectSame(forGone, same->standardIcon(which));
  }
}

// A copy of a picture that gains an image of its own changes as the
// style's own picture would, and alone.
TEST_F(StandardIcons, AStandardPictureCopiedAndAddedToChangesAlone) {
  const std::unique_ptr<QStyle> same = SameKind();
  QPixmap red(48, 48);
  red.fill(Qt::red);
  for (QStyle::StandardPixmap which : {QStyle::SP_ArrowUp, QStyle::SP_TitleBarCloseButton, QStyle::SP_FileIcon}) {
    SCOPED_TRACE(::testing::Message() << "picture " << which);
    const QIcon original = QApplication::style()->standardIcon(which);
    const QIcon untouched = same->standardIcon(which);
    QIcon ours = original, theirs = untouched;
    ours.addPixmap(red);
    theirs.addPixmap(red);
    ExpectSame(ours, theirs);
    EXPECT_EQ(Argb(ours.pixmap(QSize(48, 48), 1.0)), Argb(theirs.pixmap(QSize(48, 48), 1.0)));
    ExpectSame(original, same->standardIcon(which));
  }
}

}  // namespace
