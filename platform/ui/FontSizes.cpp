#include "platform/ui/FontSizes.h"

#include <fontconfig/fontconfig.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QRawFont>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

#include "platform/core/Folders.h"

namespace {
// The average character width of an outline face at a pixel size, as the
// toolkit gives it (the face's own figure scaled to the size, in 1/64 pixel,
// rounded), read from the face as loaded at another size; 0 where the face
// may draw other sizes otherwise (bitmap strikes, variation axes) or holds
// no such figure.
double AverageCharWidthAt(const QFont& loaded, int px) {
  const QRawFont raw = QRawFont::fromFont(loaded);
  if (!raw.isValid()) return 0;
  for (const char* table : {"fvar", "EBDT", "EBLC", "CBDT", "CBLC", "sbix", "bdat", "bloc"})
    if (!raw.fontTable(table).isEmpty()) return 0;
  if (raw.fontTable("glyf").isEmpty() && raw.fontTable("CFF ").isEmpty()) return 0;
  const QByteArray os2 = raw.fontTable("OS/2");
  const qint64 units = static_cast<qint64>(raw.unitsPerEm());
  if (os2.size() < 4 || units <= 0) return 0;
  const qint64 average = qFromBigEndian<qint16>(os2.constData() + 2);
  if (average <= 0) return 0;
  const qint64 num = average * px * 64 * 64, den = units * 64;
  return static_cast<double>((num + den / 2) / den) / 64.0;
}

constexpr char kHeader[] = "fenra font sizes 1";
constexpr size_t kMostSizes = 4096;  // a cache never grows past this
constexpr qint64 kMostBytes = 1 << 20;  // a file of more is not read whole, so not read

// A 128-bit digest of what is added to it, a word at a time: it tells a
// change apart, cheaply (a start stamps a few hundred files); it keeps no
// secret.
class Digest {
 public:
  void Add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    Mix(tail ^ (static_cast<uint64_t>(size) << 56));  // where one piece ends
  }
  void Add(const QByteArray& bytes) { Add(bytes.constData(), static_cast<size_t>(bytes.size())); }
  QByteArray Hex() const {
    const uint64_t words[] = {m_a, m_b};
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
  }

 private:
  void Mix(uint64_t word) {
    m_a = (m_a ^ word) * 0x9E3779B97F4A7C15ULL;
    m_a ^= m_a >> 32;
    m_b = (m_b + word) * 0xC2B2AE3D27D4EB4FULL;
    m_b ^= m_b >> 29;
    m_b += m_a;
  }
  uint64_t m_a = 0x243F6A8885A308D3ULL, m_b = 0x13198A2E03707344ULL;
};

// Whether a size is one a font can be drawn at.
bool IsFontSize(const FontSize& size) {
  return size.pixelSize >= 1 && size.pixelSize <= kMostFontPixels && size.stretch >= 0 && size.stretch <= 4000;
}

// The text of the cache file at `path` (at most `most` bytes): empty unless
// it is a regular file of the user's own. A link is not followed, and a named
// pipe or a device is not waited on.
QByteArray ReadOwnFile(const std::string& path, qint64 most) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return QByteArray();
  QByteArray text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && st.st_size <= most) {
    text.resize(static_cast<qsizetype>(st.st_size));
    qsizetype got = 0;
    for (ssize_t n; got < text.size() && (n = ::read(fd, text.data() + got, static_cast<size_t>(text.size() - got))) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      got += n;
    }
    text.resize(got);
  }
  ::close(fd);
  return text;
}
}  // namespace

FontSize MeasureFontSize(const QFont& unsized, int height, int width) {
  // Height: negative = character (em) height, positive = cell height.
  FontSize size{13, 0};
  std::optional<QFont> probe;
  if (height < 0) {
    size.pixelSize = -height;
  } else if (height > 0) {
    probe.emplace(unsized);
    probe->setPixelSize(100);
    QFontMetricsF fm(*probe);
    double cell = fm.ascent() + fm.descent();
    size.pixelSize = std::max(1, static_cast<int>(std::lround(height * 100.0 / (cell > 0 ? cell : 100.0))));
  }
  if (width > 0) {
    // The face loaded for the height gives the width without loading the
    // unstretched size, which nothing draws with.
    double avg = probe ? AverageCharWidthAt(*probe, size.pixelSize) : 0;
    if (avg <= 0) {
      QFont plain(unsized);
      plain.setPixelSize(size.pixelSize);
      avg = QFontMetricsF(plain).averageCharWidth();
    }
    if (avg > 0) size.stretch = std::clamp(static_cast<int>(std::lround(100.0 * width / avg)), 1, 4000);
  }
  return size;
}

std::string FontSetupStamp(FcConfig* config) {
  Digest digest;
  for (const QByteArray& part : {QByteArray(kHeader), QByteArray(qVersion()), QGuiApplication::platformName().toUtf8()})
    digest.Add(part);
  // Each name once, in order: a folder's files are listed in the order the
  // configuration found them, which is no fact about the fonts.
  std::set<std::string> files;
  auto addList = [&](FcStrList* list) {
    if (!list) return;
    while (FcChar8* name = FcStrListNext(list)) files.emplace(reinterpret_cast<const char*>(name));
    FcStrListDone(list);
  };
  // The program itself: another build may measure otherwise.
  files.emplace(QCoreApplication::applicationFilePath().toStdString());
  addList(FcConfigGetConfigFiles(config));
  addList(FcConfigGetConfigDirs(config));
  addList(FcConfigGetFontDirs(config));
  addList(FcConfigGetCacheDirs(config));
  for (const std::string& name : files) {
    digest.Add(name.data(), name.size());
    struct stat st{};
    long long facts[7] = {};  // all 0 for a name that is gone
    if (::stat(name.c_str(), &st) == 0)
      for (int i = 0; const long long fact :
                      {static_cast<long long>(st.st_dev), static_cast<long long>(st.st_ino),
                       static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                       static_cast<long long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_ctim.tv_sec),
                       static_cast<long long>(st.st_ctim.tv_nsec)})
        facts[i++] = fact;
    digest.Add(facts, sizeof facts);
  }
  return digest.Hex().toStdString();
}

CFontSizeCache::CFontSizeCache(std::string path, std::string stamp)
    : m_path(std::move(path)), m_stamp(std::move(stamp)) {
  Load();
}

std::string CFontSizeCache::KeyOf(const QFont& unsized, int height, int width) {
  return unsized.toString().toStdString() + "|" + std::to_string(static_cast<int>(unsized.hintingPreference())) +
         "|" + std::to_string(height) + "|" + std::to_string(width);
}

std::optional<FontSizeTable> ReadFontSizes(const QByteArray& text, const std::string& stamp) {
  // The last line sums all before it: a file cut short or changed is not read.
  const qsizetype last = text.lastIndexOf('\n', text.size() - 2);
  if (last < 0 || !text.endsWith('\n') || text != Sealed(text.left(last + 1)))
    return std::nullopt;
  const QList<QByteArray> lines = text.left(last).split('\n');
  if (lines.size() < 2 || lines[0] != kHeader || lines[1] != "stamp " + QByteArray::fromStdString(stamp))
    return std::nullopt;
  FontSizeTable sizes;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QList<QByteArray> fields = lines[i].split('\t');
    bool pixelsRead = false, stretchRead = false;
    if (fields.size() != 3 || fields[0].isEmpty()) return std::nullopt;
    const FontSize size{fields[1].toInt(&pixelsRead), fields[2].toInt(&stretchRead)};
    if (!pixelsRead || !stretchRead || !IsFontSize(size) || !sizes.emplace(fields[0].toStdString(), size).second || sizes.size() > kMostSizes)
      return std::nullopt;
  }
  return sizes;
}

QByteArray WriteFontSizes(const FontSizeTable& sizes, const std::string& stamp) {
  QByteArray text = QByteArray(kHeader) + "\nstamp " + QByteArray::fromStdString(stamp) + "\n";
  for (const auto& [key, size] : sizes)
    text += QByteArray::fromStdString(key) + "\t" + QByteArray::number(size.pixelSize) + "\t" +
            QByteArray::number(size.stretch) + "\n";
  return Sealed(text);
}

QByteArray Sealed(const QByteArray& body) {
  Digest digest;
  digest.Add(body);
  return body + "sum " + digest.Hex() + "\n";
}

void CFontSizeCache::Load() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sizes.clear();
  m_measured = 0;
  if (m_path.empty()) return;   // no cache
  if (auto sizes = ReadFontSizes(ReadOwnFile(m_path, kMostBytes), m_stamp)) m_sizes = std::move(*sizes);
}

int CFontSizeCache::Measured() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_measured;
}

FontSize CFontSizeCache::SizeOf(const QFont& unsized, int height, int width,
                                const std::function<FontSize()>& measure) {
  const std::string key = KeyOf(unsized, height, width);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_sizes.find(key);
    if (it != m_sizes.end()) return it->second;
  }
  const FontSize size = measure();
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_measured;
  if (!m_path.empty() && !key.empty() && key.find_first_of("\t\n") == std::string::npos && IsFontSize(size) &&
      m_sizes.size() < kMostSizes) {
    m_sizes[key] = size;
    Save();
  }
  return size;
}

void CFontSizeCache::Save() {
  const QByteArray text = WriteFontSizes(m_sizes, m_stamp);
  const QString path = QString::fromStdString(m_path);
  const qsizetype slash = path.lastIndexOf('/');
  if (slash > 0) CreateFolder(CString::FromUtf8(path.left(slash).toStdString()));
  // Written as it is read: a new regular file of the user's own (closed to
  // others) put in the place of whatever is at the path, a link too, never
  // written through it.
  std::string temporary = m_path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return;
  qsizetype put = 0;
  for (ssize_t n; put < text.size() && (n = ::write(fd, text.constData() + put, static_cast<size_t>(text.size() - put))) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    put += n;
  }
  const bool written = ::close(fd) == 0 && put == text.size();
  if (!written || ::rename(temporary.c_str(), m_path.c_str()) != 0) ::unlink(temporary.c_str());
}

CFontSizeCache& ProgramFontSizes() {
  // None where the user has no cache folder of their own.
  static CFontSizeCache cache(
      [] {
        const CString folder = GetUserCacheFolder();
        return folder.IsEmpty() ? std::string() : (folder + u"fenra/font-sizes").ToUtf8();
      }(),
      FontSetupStamp(nullptr));
  return cache;
}
