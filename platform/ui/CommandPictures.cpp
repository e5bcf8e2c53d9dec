#include "platform/ui/CommandPictures.h"

#include <QtCore/QStringList>
#include <QtGui/QIcon>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {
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

QIcon FromTheme(const std::vector<std::string>& names) {
  static bool fallbackSet = false;
  if (!fallbackSet) {
    fallbackSet = true;
    // The folders of the freedesktop icon themes, when the platform did not
    // name them (a session without a desktop).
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
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
      QIcon::setFallbackThemeName(FALLBACK_ICON_THEME);
    // Without a desktop (no platform theme) there is no theme at all: use the fallback.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(FALLBACK_ICON_THEME);
  }
  for (const std::string& n : names) {
    QIcon icon = QIcon::fromTheme(QString::fromStdString(n));
    if (!icon.isNull()) return icon;
  }
  // Themes that only carry symbolic pictures.
  for (const std::string& n : names) {
    QIcon icon = QIcon::fromTheme(QString::fromStdString(n + "-symbolic"));
    if (!icon.isNull()) return icon;
  }
  return QIcon();
}
}  // namespace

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
    QIcon icon(QString::fromStdString(p.resource));
    // A picture the program cannot draw (no SVG support) counts as none.
    p.found = icon.availableSizes().isEmpty() && icon.pixmap(16, 16).isNull() ? QIcon() : icon;
  } else {
    p.found = FromTheme(p.themeNames);
  }
  return *p.found;
}
