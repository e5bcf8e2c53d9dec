#include "platform/ui/CommandPictures.h"

#include "platform/ui/IconCache.h"
#include "platform/ui/QtBridge.h"

#include <QtCore/QStringList>
#include <QtGui/QIcon>
#include <QtGui/QIconEngine>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <algorithm>
#include <memory>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Picture {
  std::vector<std::string> themeNames;
  std::string resource;
  // The picture found for the names, looked up once: the tool bar and the
  // menus ask for it each time they are built.
  std::optional<QIcon> found;
};
// Never destroyed: the pictures found may be drawn by an icon engine of a
// plug-in that the toolkit lets go before static objects end.
std::map<UINT, Picture>& Pictures() {
  static auto* pictures = new std::map<UINT, Picture>;
  return *pictures;
}

// The folders where icon themes lie: the toolkit's, then the freedesktop
// ones when the platform did not name them (a session without a desktop).
// The toolkit itself is handed only those whose caches read well
// (HandThemeFoldersToToolkit).
const QStringList& ThemeSearchPaths() {
  static const QStringList paths = [] {
    QStringList paths = QIcon::themeSearchPaths();
    QStringList dirs;
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    dirs << (dataHome.isEmpty() ? home + "/.local/share" : dataHome);
    QString dataDirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS"));
    if (dataDirs.isEmpty()) dataDirs = "/usr/local/share:/usr/share";
    dirs << dataDirs.split(':', Qt::SkipEmptyParts);
    for (const QString& d : dirs)
      if (!paths.contains(d + "/icons")) paths << d + "/icons";
    if (!home.isEmpty() && !paths.contains(home + "/.icons")) paths.prepend(home + "/.icons");
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
      QIcon::setFallbackThemeName(FALLBACK_ICON_THEME);
    // Without a desktop (no platform theme) there is no theme at all: use the fallback.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(FALLBACK_ICON_THEME);
    return paths;
  }();
  return paths;
}

// One theme's folders of pictures with the pixel size each holds (0: the
// scalable drawings), listed once; the pictures are looked for in them by
// name, in the icon cache of the folder's root where it has a usable one. The
// theme's description, long for the large themes, is not parsed: only the
// themes it inherits from are read from it.
struct ThemeFolder {
  std::string path;   // ending in '/'
  int size;
  const IconCache* cache;   // of its root, or none
  std::string inCache;   // its path below its root
  // Whether the folder holds a readable picture file of that name.
  bool Holds(const std::string& name, bool scalable) const {
    if (cache && !cache->Holds(inCache, name, scalable ? IconCache::kDrawing : IconCache::kBitmap)) return false;
    return ::access((path + name + (scalable ? ".svg" : ".png")).c_str(), R_OK) == 0;
  }
};
struct ThemeFolders {
  std::vector<ThemeFolder> folders;
  std::vector<std::unique_ptr<IconCache>> caches;
  // The search paths holding a description of it, each with the themes it
  // names; and those holding a damaged cache of it.
  std::vector<std::pair<QString, std::vector<std::string>>> described;
  std::vector<QString> damaged;
};

// The themes a theme's description (index.theme) says it inherits from.
// Inherits= is a key of the first group ([Icon Theme]); the folders' groups
// after it, thousands of lines in hicolor's, are not read.
std::vector<std::string> InheritedThemes(std::ifstream& index) {
  std::vector<std::string> inherits;
  bool grouped = false;
  for (std::string line; std::getline(index, line);) {
    if (!line.empty() && line[0] == '[') {
      if (grouped) break;
      grouped = true;
    }
    if (line.rfind("Inherits=", 0) != 0) continue;
    std::stringstream list(line.substr(9));
    for (std::string parent; std::getline(list, parent, ',');)
      if (!parent.empty()) inherits.push_back(parent);
    break;
  }
  return inherits;
}

// The pixel size a folder of a theme holds ("16x16", "16"), 0 for a
// scalable one; -1 for a folder for other scales ("16x16@2").
int FolderSize(const std::string& name) {
  if (name == "scalable") return 0;
  size_t i = 0;
  int size = 0;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && size < 100000)
    size = size * 10 + (name[i++] - '0');
  if (i == 0 || name.find('@') != std::string::npos) return -1;
  return size;
}

const ThemeFolders& Theme(const std::string& name) {
  static auto* themes = new std::map<std::string, ThemeFolders>;
  if (auto it = themes->find(name); it != themes->end()) return it->second;
  ThemeFolders& theme = (*themes)[name];
  for (const QString& path : ThemeSearchPaths()) {
    const fs::path root = fs::path(path.toStdString()) / name;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    if (std::ifstream index(root / "index.theme"); index) {
      theme.described.emplace_back(path, InheritedThemes(index));
    }
    // Folders by size then context ("16x16/actions") or by context then size ("actions/16").
    const size_t first = theme.folders.size();
    std::vector<fs::path> listed;
    for (const fs::directory_entry& outer : fs::directory_iterator(root, ec)) {
      if (!outer.is_directory(ec)) continue;
      listed.push_back(outer.path());
      const int outerSize = FolderSize(outer.path().filename().string());
      for (const fs::directory_entry& inner : fs::directory_iterator(outer.path(), ec)) {
        if (!inner.is_directory(ec)) continue;
        listed.push_back(inner.path());
        const int size = outerSize != -1 ? outerSize : FolderSize(inner.path().filename().string());
        if (size >= 0)
          theme.folders.push_back(ThemeFolder{inner.path().string() + '/', size, nullptr,
                                              (outer.path().filename() / inner.path().filename()).string()});
      }
    }
    // Its pictures are then looked up in its cache, not probed folder by folder.
    IconCache::Found found;
    if (auto cache = IconCache::Open(root, &found); cache && IconCache::Current(root, listed)) {
      for (size_t i = first; i < theme.folders.size(); ++i) theme.folders[i].cache = cache.get();
      theme.caches.push_back(std::move(cache));
    }
    if (found == IconCache::Found::kDamaged) theme.damaged.push_back(path);
  }
  return theme;
}

// The themes searched for a picture in the search paths, in turn: the
// desktop's, those its first description there says it inherits from, the
// fallback theme and its own, then hicolor; as the toolkit searches them.
std::vector<std::string> ThemeChain(const QStringList& paths) {
  std::vector<std::string> chain;
  std::function<void(const std::string&)> add = [&](const std::string& name) {
    if (name.empty() || std::find(chain.begin(), chain.end(), name) != chain.end()) return;
    chain.push_back(name);
    for (const auto& [path, parents] : Theme(name).described)
      if (paths.contains(path)) {
        for (const std::string& parent : parents) add(parent);
        break;
      }
  };
  add(QIcon::themeName().toStdString());
  add(QIcon::fallbackThemeName().toStdString());
  add("hicolor");
  return chain;
}

// A theme picture of drawn sizes whose files are read when it is first
// drawn or measured: a start builds the pictures of every tool bar button
// and menu item, and draws only the sizes it shows.
class DeferredFilesEngine : public QIconEngine {
 public:
  explicit DeferredFilesEngine(std::vector<std::pair<QString, int>> files) : m_files(std::move(files)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    For(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return For(size).pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return For(size).actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const auto& [file, size] : m_files) sizes << QSize(size, size);
    return sizes;
  }
  bool isNull() override { return m_files.empty(); }
  QString key() const override { return QStringLiteral("DeferredFilesEngine"); }
  QIconEngine* clone() const override { return new DeferredFilesEngine(*this); }

 private:
  // The file drawn for a size, chosen as the toolkit chooses among the sizes
  // of a picture: the smallest at least as large, else the largest; read once.
  QIcon& For(const QSize& wanted) {
    const long long want = static_cast<long long>(wanted.width()) * wanted.height();
    size_t best = 0;
    for (size_t i = 1; i < m_files.size(); ++i) {
      const long long a = 1LL * m_files[i].second * m_files[i].second;
      const long long b = 1LL * m_files[best].second * m_files[best].second;
      if ((std::min(a, b) >= want ? std::min(a, b) : std::max(a, b)) == a) best = i;
    }
    auto [it, made] = m_read.try_emplace(best);
    if (made) {
      const auto& [file, size] = m_files[best];
      const QImage image = AfxReadImageAsNamed(file);   // a PNG, as named
      if (image.size() == QSize(size, size))
        it->second.addPixmap(QPixmap::fromImage(image));
      else
        it->second.addFile(file, QSize(size, size));   // as the toolkit takes it
    }
    return it->second;
  }
  std::vector<std::pair<QString, int>> m_files;
  std::map<size_t, QIcon> m_read;
};

// The renderings of each embedded drawing, by its resource path.
std::map<QString, std::vector<const PictureRendering*>>& Renderings() {
  static auto* renderings = new std::map<QString, std::vector<const PictureRendering*>>;
  return *renderings;
}

// An embedded drawing drawn from its renderings at their sizes, as the
// toolkit's SVG icon engine draws it: the rendering of the size asked, then
// the style's picture for the mode (greyed, selected ...) with the
// application's colours; the same drawing whatever the state. Any other size
// is drawn by the toolkit from the drawing itself, parsed when first asked.
class RenderedEngine : public QIconEngine {
 public:
  RenderedEngine(QString resource, std::vector<const PictureRendering*> rendered)
      : m_resource(std::move(resource)), m_rendered(std::move(rendered)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    QSize size = rect.size();
    if (painter->device()) size *= painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(size, mode, state));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const PictureRendering* r = At(size);
    if (!r) return Drawing().pixmap(size, 1.0, mode, state);
    const QPixmap base = QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(r->pixels), r->width, r->height,
                                                   QImage::Format_ARGB32_Premultiplied));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return base;
    QStyleOption option(0);
    option.palette = QGuiApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, base, &option);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (const PictureRendering* r = At(size)) return QSize(r->width, r->height);
    return Drawing().pixmap(size, 1.0, mode, state).size();
  }
  QString key() const override { return QStringLiteral("RenderedEngine"); }
  QIconEngine* clone() const override { return new RenderedEngine(*this); }

 private:
  const PictureRendering* At(const QSize& size) const {
    for (const PictureRendering* r : m_rendered)
      if (size == QSize(r->size, r->size)) return r;
    return nullptr;
  }
  const QIcon& Drawing() {
    if (!m_drawing) m_drawing = QIcon(m_resource);
    return *m_drawing;
  }
  QString m_resource;
  std::vector<const PictureRendering*> m_rendered;
  std::optional<QIcon> m_drawing;
};

// The picture of the first name some theme holds: its drawn sizes, or its
// scalable drawing when it has none.
QIcon FromTheme(const std::vector<std::string>& names) {
  static const std::vector<std::string> chain = ThemeChain(ThemeSearchPaths());
  for (const char* suffix : {"", "-symbolic"}) {  // themes that only carry symbolic pictures
    for (const std::string& n : names) {
      for (const std::string& themeName : chain) {
        std::vector<std::pair<QString, int>> drawn;
        std::string scalable;
        for (const ThemeFolder& folder : Theme(themeName).folders) {
          const int size = folder.size;
          if (!folder.Holds(n + suffix, size == 0)) continue;
          const std::string file = folder.path + n + suffix + (size ? ".png" : ".svg");
          const auto sameSize = [size = size](const auto& f) { return f.second == size; };
          if (size && std::none_of(drawn.begin(), drawn.end(), sameSize)) {
            drawn.emplace_back(QString::fromStdString(file), size);
          } else if (!size && scalable.empty()) {
            scalable = file;
          }
        }
        if (!drawn.empty()) return QIcon(new DeferredFilesEngine(std::move(drawn)));
        if (!scalable.empty()) return QIcon(QString::fromStdString(scalable));
      }
    }
  }
  return QIcon();
}
}  // namespace

void HandThemeFoldersToToolkit() {
  static bool handed = false;
  if (handed) return;
  handed = true;
  // A folder left out may change which description of a theme the toolkit
  // reads, and so the themes it searches: until none is left out.
  QStringList fit = ThemeSearchPaths();
  for (bool changed = true; changed;) {
    changed = false;
    for (const std::string& name : ThemeChain(fit))
      for (const QString& path : Theme(name).damaged) changed = fit.removeAll(path) > 0 || changed;
  }
  QIcon::setThemeSearchPaths(fit);
}

void SetCommandThemePicture(UINT id, std::initializer_list<const char*> names) {
  Picture& p = Pictures()[id];
  p.themeNames.assign(names.begin(), names.end());
  p.resource.clear();
  p.found.reset();
}

void SetCommandEmbeddedPicture(UINT id, const char* resourcePath) {
  Picture& p = Pictures()[id];
  p.themeNames.clear();
  p.resource = resourcePath ? resourcePath : "";
  p.found.reset();
}

QIcon GetCommandPicture(UINT id) {
  auto it = Pictures().find(id);
  if (it == Pictures().end()) return QIcon();
  Picture& p = it->second;
  if (p.found) return *p.found;
  if (!p.resource.empty()) {
    QIcon icon = EmbeddedPicture(QString::fromStdString(p.resource));
    // A picture the program cannot draw (no SVG support) counts as none.
    p.found = icon.availableSizes().isEmpty() && icon.pixmap(16, 16).isNull() ? QIcon() : icon;
  } else {
    p.found = FromTheme(p.themeNames);
  }
  return *p.found;
}

void SetPictureRenderings(const PictureRendering* renderings) {
  Renderings().clear();
  for (const PictureRendering* r = renderings; r && r->resource; ++r)
    Renderings()[QString::fromUtf8(r->resource)].push_back(r);
  for (auto& [id, p] : Pictures())
    if (!p.resource.empty()) p.found.reset();
}

QIcon EmbeddedPicture(const QString& resource) {
  if (auto it = Renderings().find(resource); it != Renderings().end())
    return QIcon(new RenderedEngine(resource, it->second));
  return QIcon(resource);
}
