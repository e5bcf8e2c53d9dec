// The program's own pictures are drawn from the renderings made when it was
// built: they must draw as the toolkit draws the drawings themselves, or a
// changed drawing (or a stale rendering) would show other pixels than before.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/CommandPictures.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"
#include "res/PictureRenderings.h"
#include "res/ResourceScripts.h"
#include "shell/Pictures.h"

namespace {

class CommandPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    RegisterCommandPictures();
  }
  // The program's drawings, as resource paths.
  static std::vector<QString> Drawings() {
    std::vector<QString> paths;
    for (const QString& name : QDir(":/pictures").entryList({"*.svg"}, QDir::Files))
      paths.push_back(":/pictures/" + name);
    return paths;
  }
  static QImage Argb(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }
  // The picture painted into a rectangle of a tinted image (as a button draws it).
  static QImage Painted(const QIcon& icon, int size, QIcon::Mode mode, QIcon::State state) {
    QImage img(size + 6, size + 6, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(200, 220, 240));
    QPainter p(&img);
    icon.paint(&p, QRect(3, 3, size, size), Qt::AlignCenter, mode, state);
    p.end();
    return img;
  }
};

// Every drawing, in every mode and state, at every size it is rendered at,
// at one it is not, and on a screen of two device pixels a pixel: the same
// size and pixels as the toolkit's SVG icon engine draws from the drawing,
// asked for, measured and painted.
TEST_F(CommandPictures, EveryDrawingDrawsAsTheToolkitDrawsItInEveryModeStateAndSize) {
  const std::vector<QString> drawings = Drawings();
  ASSERT_GE(drawings.size(), 13u);
  for (const QString& path : drawings) {
    std::vector<int> sizes = {24};   // not rendered: drawn from the drawing
    for (const PictureRendering* r = FenraPictureRenderings(); r->resource; ++r)
      if (path == QString::fromUtf8(r->resource)) sizes.push_back(r->size);
    const QIcon ours = EmbeddedPicture(path);
    const QIcon theirs(path);
    for (int size : sizes)
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
          SCOPED_TRACE(::testing::Message() << path.toStdString() << " at " << size << " mode " << mode << " state "
                                            << state);
          const QSize asked(size, size);
          const QImage want = Argb(theirs.pixmap(asked, 1.0, mode, state));
          ASSERT_FALSE(want.isNull());
          EXPECT_EQ(Argb(ours.pixmap(asked, 1.0, mode, state)), want);
          EXPECT_EQ(ours.actualSize(asked, mode, state), theirs.actualSize(asked, mode, state));
          EXPECT_EQ(Painted(ours, size, mode, state), Painted(theirs, size, mode, state));
          const QPixmap twice = ours.pixmap(asked, 2.0, mode, state);
          EXPECT_EQ(twice.devicePixelRatio(), theirs.pixmap(asked, 2.0, mode, state).devicePixelRatio());
          EXPECT_EQ(Argb(twice), Argb(theirs.pixmap(asked, 2.0, mode, state)));
        }
  }
}

// A start parses no drawing for the pictures it shows: each drawing has its
// renderings at the sizes the tool bar and the menus draw pictures at, the
// program icon at those a window system is given too.
TEST_F(CommandPictures, EveryDrawingIsRenderedAtTheSizesToolBarsAndMenusDraw) {
  const int menu = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
  for (int drawn : {kCommandPictureSize, menu})
    EXPECT_NE(std::find(std::begin(kRenderedPictureSizes), std::end(kRenderedPictureSizes), drawn),
              std::end(kRenderedPictureSizes))
        << drawn;
  CResources res;
  for (const char* const* script = FenraResourceScripts(); *script; ++script) ASSERT_TRUE(res.LoadScript(*script));
  const QString icon = QString::fromStdString(res.IconFile(128).ToUtf8());   // the main window's
  ASSERT_TRUE(icon.endsWith(".svg"));
  for (const QString& path : Drawings()) {
    std::vector<int> sizes(std::begin(kRenderedPictureSizes), std::end(kRenderedPictureSizes));
    if (path == icon) sizes.insert(sizes.end(), std::begin(kRenderedIconSizes), std::end(kRenderedIconSizes));
    for (int size : sizes) {
      bool found = false;
      for (const PictureRendering* r = FenraPictureRenderings(); r->resource; ++r)
        found = found || (path == QString::fromUtf8(r->resource) && r->size == size);
      EXPECT_TRUE(found) << path.toStdString() << " at " << size;
    }
  }
}

// A command picture that nothing can draw counts as none (its menu item
// keeps no room for it); one rendered draws at its sizes whatever else.
TEST_F(CommandPictures, ACommandPictureNothingDrawsIsNone) {
  constexpr UINT kNone = 40781, kRendered = 40782, kDamaged = 40783;
  SetCommandEmbeddedPicture(kNone, ":/no/such/picture.svg");
  EXPECT_TRUE(GetCommandPicture(kNone).isNull());
  // A drawing that is there but does not draw (as where SVG is not supported).
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString damaged = dir.filePath("damaged.svg");
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect");
  }
  const QByteArray damagedPath = damaged.toUtf8();
  SetCommandEmbeddedPicture(kDamaged, damagedPath.constData());
  EXPECT_TRUE(GetCommandPicture(kDamaged).isNull());
  const std::vector<uint32_t> red(kCommandPictureSize * kCommandPictureSize, 0xffff0000);
  const PictureRendering alone[] = {{":/no/such/drawing.svg", kCommandPictureSize, kCommandPictureSize,
                                     kCommandPictureSize, red.data()},
                                    {nullptr, 0, 0, 0, nullptr}};
  SetPictureRenderings(alone);
  SetCommandEmbeddedPicture(kRendered, ":/no/such/drawing.svg");
  const QIcon rendered = GetCommandPicture(kRendered);
  SetPictureRenderings(FenraPictureRenderings());
  ASSERT_FALSE(rendered.isNull());
  const QSize size(kCommandPictureSize, kCommandPictureSize);
  EXPECT_EQ(Argb(rendered.pixmap(size, 1.0)).pixel(3, 5), 0xffff0000u);
  EXPECT_TRUE(rendered.pixmap(size * 3, 1.0).isNull());
}

// The program's bitmaps (menu pictures, the work box's strips) read as the
// pictures their files hold, read as any file is.
TEST_F(CommandPictures, EveryBitmapReadsAsItsFileHoldsIt) {
  for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  int nBitmaps = 0;
  for (UINT id = 1; id < 0x8000; ++id) {
    const CString file = AfxGetResources().BitmapFile(id);
    if (file.IsEmpty()) continue;
    ++nBitmaps;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
    const QImage held = QImage(QString::fromStdU16String(file.GetString())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(held.isNull()) << id;
    EXPECT_EQ(*bitmap.GetImage(), held) << id;
  }
  EXPECT_GT(nBitmaps, 0);
}

// A start draws its pictures (tool bar, menus, the work box's strips, the
// style's own) without loading an image format or icon plug-in: a picture
// read by guessing its format asks every plug-in, and loading them all made
// every start slower. The real program, started as a user starts it, until
// its window first shows.
TEST(PicturesAtStart, AStartLoadsNoImageFormatOrIconPlugin) {
  std::string root = (std::filesystem::temp_directory_path() / "fenra-pics-XXXXXX").string();
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  const QString r = QString::fromStdString(root);
  for (const char* sub : {"home", "tmp", "run", "config", "cache"}) ASSERT_TRUE(QDir(r).mkdir(sub));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"FENRA_INSTANCE", "FENRA_LOCKS"}) env.remove(name);
  env.insert("HOME", r + "/home");
  env.insert("TMPDIR", r + "/tmp");
  env.insert("XDG_RUNTIME_DIR", r + "/run");
  env.insert("XDG_CONFIG_HOME", r + "/config");
  env.insert("XDG_CACHE_HOME", r + "/cache");
  env.insert("FENRA_RUNTIME_ROOT", r);
  env.insert("FENRA_STARTUP_MARK", "1");  // ends once its window first shows
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("LD_DEBUG", "files");  // the loader names every library it loads
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(FENRA_PROGRAM, {});
  const bool bEnded = program.waitForFinished(60000);
  if (!bEnded) program.kill();
  const QByteArray shown = program.readAllStandardOutput(), loaded = program.readAllStandardError();
  std::filesystem::remove_all(root);
  ASSERT_TRUE(bEnded);
  ASSERT_TRUE(shown.contains("fenra-shown")) << "the window never showed";
  ASSERT_TRUE(loaded.contains("libQt6Gui")) << "the loader named nothing";
  for (const char* folder : {"/imageformats/", "/iconengines/"}) EXPECT_FALSE(loaded.contains(folder)) << folder;
}

}  // namespace
