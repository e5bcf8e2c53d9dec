// The sizes of fonts described by cell height or average character width,
// measured once and kept between starts.
//
// Measuring such a font loads its face at a size nothing draws with (100
// pixels for the cell, the unstretched size for the width), and each face
// loaded costs the toolkit a font match of the system's font configuration.
// The sizes measured are kept in the user's cache folder under a stamp of the
// fonts installed and the font configuration; a later start whose stamp is
// the same takes them from there, one whose stamp differs (a font installed,
// removed or replaced, a font folder or configuration file changed) measures
// again. A cache that is damaged, of another stamp or not ours is ignored and
// written anew.
#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QFont>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct _FcConfig;

// A font's pixel size and stretch (0 where it keeps the toolkit's default).
struct FontSize {
  int pixelSize = 0;
  int stretch = 0;
  bool operator==(const FontSize&) const = default;
};

// The size of a font made as `unsized` is (family, weight, italic, hints) of
// cell height `height` (> 0; negative: character height, 0: none) and average
// character width `width` (> 0; 0: none), measured on the toolkit's own faces.
FontSize MeasureFontSize(const QFont& unsized, int height, int width);

// A stamp of the fonts a font configuration finds and of what configures it:
// the configuration files and folders read, the font folders (every folder
// scanned) and the configuration's own cache folders (each by name, size,
// change and modification times), the program file, the toolkit's version and
// its window system. A font installed, removed or replaced (as packages and
// copies do: a new file in its folder) changes its folder; a font changed in
// its place is seen once the configuration's cache is brought up to date (its
// cache folder changes), as the configuration itself sees it. Folders, not
// every font file: a desktop has thousands of those, and a start stats them all.
// Equal for two starts of one program that see the same fonts alike.
std::string FontSetupStamp(_FcConfig* config);

// No font the program draws with is larger: a cache holding a larger size is
// damaged.
constexpr int kMostFontPixels = 4096;

// The sizes a cache holds, by the font each is of.
using FontSizeTable = std::map<std::string, FontSize>;

// The sizes a cache file's text holds when it was written under `stamp`:
// nothing where it is not (another stamp), is cut short or changed (its last
// line sums all before it), holds a size out of range or is no such file.
std::optional<FontSizeTable> ReadFontSizes(const QByteArray& text, const std::string& stamp);
// The text of a cache file holding `sizes`, written under `stamp`.
QByteArray WriteFontSizes(const FontSizeTable& sizes, const std::string& stamp);
// The lines of a cache file with the line that sums them after them, as the
// file ends.
QByteArray Sealed(const QByteArray& body);

class CFontSizeCache {
 public:
  // The cache kept in `path` for fonts set up as `stamp` says; read at once,
  // when it is a regular file of the user's own (a link is not followed, a
  // named pipe not waited on). An empty path: no cache, every size measured.
  CFontSizeCache(std::string path, std::string stamp);

  // The size of a font (as MeasureFontSize): the one kept, else the one
  // `measure` gives, which is then kept.
  FontSize SizeOf(const QFont& unsized, int height, int width,
                  const std::function<FontSize()>& measure);
  // Reads the file again, as a new start would.
  void Load();
  // How many sizes were measured since the file was last read.
  int Measured() const;

 private:
  static std::string KeyOf(const QFont& unsized, int height, int width);
  void Save();

  std::string m_path, m_stamp;
  mutable std::mutex m_mutex;
  FontSizeTable m_sizes;
  int m_measured = 0;
};

// The program's cache: <cache folder>/fenra/font-sizes, under the stamp
// of the fonts as this start sees them; made at its first use. None where the
// user has no cache folder (GetUserCacheFolder).
CFontSizeCache& ProgramFontSizes();
