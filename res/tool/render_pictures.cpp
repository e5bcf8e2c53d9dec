// Renders the program's drawings at the sizes it draws its command pictures,
// with the toolkit's own SVG icon engine (as the program would at run time),
// and writes them as a C++ source: the list FenraPictureRenderings().
//   fenra-renderpictures OUT.cpp RESOURCE_PREFIX DRAWING.svg... [--icon ICON.svg]
// The program icon is rendered at the sizes a window system is given too.
// A drawing that does not render (no SVG support) gets no rendering: the
// program then draws it, or not, from the drawing itself.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/ui/PictureRendering.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.cpp RESOURCE_PREFIX DRAWING.svg... [--icon ICON.svg]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The toolkit wants a runtime folder; without one it would make one in the
  // shared temporary folder and leave it there.
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QGuiApplication app(argc, argv);
  const QString prefix = QString::fromLocal8Bit(argv[2]);
  QByteArray body =
      "// Generated when the program is built from its drawings (res/pictures). Do not edit.\n"
      "#include \"res/PictureRenderings.h\"\n\nnamespace {\n";
  QByteArray list;
  int n = 0;
  bool bIcon = false;
  for (int i = 3; i < argc; ++i) {
    if (QByteArray(argv[i]) == "--icon") {
      bIcon = true;
      continue;
    }
    const QString file = QString::fromLocal8Bit(argv[i]);
    const QIcon drawing(file);
    const QByteArray resource = (prefix + QFileInfo(file).fileName()).toUtf8();
    std::vector<int> sizes(std::begin(kRenderedPictureSizes), std::end(kRenderedPictureSizes));
    if (bIcon) sizes.insert(sizes.end(), std::begin(kRenderedIconSizes), std::end(kRenderedIconSizes));
    for (int size : sizes) {
      const QImage img = drawing.pixmap(QSize(size, size), 1.0, QIcon::Normal, QIcon::Off)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      if (img.isNull()) {
        std::fprintf(stderr, "%s: %s does not render at %d: drawn from the drawing itself\n", argv[0], argv[i], size);
        continue;
      }
      body += "const uint32_t k" + QByteArray::number(n) + "[] = {";
      for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) body += (x % 8 ? " 0x" : "\n    0x") + QByteArray::number(row[x], 16) + ",";
      }
      body += "\n};\n";
      list += "    {\"" + resource + "\", " + QByteArray::number(size) + ", " + QByteArray::number(img.width()) + ", " +
              QByteArray::number(img.height()) + ", k" + QByteArray::number(n) + "},\n";
      ++n;
    }
  }
  body += "const PictureRendering kRenderings[] = {\n" + list + "    {nullptr, 0, 0, 0, nullptr},\n};\n}  // namespace\n\n" +
          "const PictureRendering* FenraPictureRenderings() { return kRenderings; }\n";
  QSaveFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.commit()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
