// Fonts described by cell height or average width are sized as the toolkit
// measures them, whether measured in this start or kept from an earlier one;
// what is kept is used only while the fonts and their configuration are as
// they were, and a cache that does not read well is written anew.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/Folders.h"
#include "platform/ui/FontSizes.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WinApp.h"
#include "support/files/NamesThatAreNoFile.h"
#include "support/process/Environment.h"
#include "support/table/Rows.h"

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class FontSizes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AfxEnsureToolkit(); }
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fenra-font-sizes-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  fs::path m_dir;
};

// A font as the program makes it before sizing.
QFont Unsized(const QString& family, int weight, bool italic) {
  QFont f(family);
  f.setStyleStrategy(QFont::PreferDefault);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setItalic(italic);
  return f;
}

// The size the toolkit gives: the cell of the face loaded at 100 pixels, the
// average width of the unstretched face at the size found.
FontSize ToolkitSize(const QFont& unsized, int height, int width) {
  FontSize size{height < 0 ? -height : 13, 0};
  if (height > 0) {
    QFont probe(unsized);
    probe.setPixelSize(100);
    const QFontMetricsF fm(probe);
    const double cell = fm.ascent() + fm.descent();
    size.pixelSize = std::max(1, static_cast<int>(std::lround(height * 100.0 / (cell > 0 ? cell : 100.0))));
  }
  if (width > 0) {
    QFont plain(unsized);
    plain.setPixelSize(size.pixelSize);
    const double average = QFontMetricsF(plain).averageCharWidth();
    if (average > 0) size.stretch = std::clamp(static_cast<int>(std::lround(100.0 * width / average)), 1, 4000);
  }
  return size;
}

std::ostream& operator<<(std::ostream& o, const FontSize& s) {
  return o << s.pixelSize << " px, stretch " << s.stretch;
}

// Every installed family, upright and italic, normal and bold, by cell height,
// cell height and width, and character height and width: measured in one
// start and taken from the cache in the next, the size is the toolkit's.
TEST_F(FontSizes, EveryInstalledFaceIsSizedAsTheToolkitMeasuresItInThisStartAndTheNext) {
  const std::string path = (m_dir / "sizes").string();
  const struct {
    int height, width;
  } asked[] = {{12, 0}, {20, 0}, {10, 6}, {27, 13}, {-16, 5}};
  struct Row {
    QFont font;
    int height, width;
    FontSize expected;
  };
  std::vector<Row> rows;
  for (const QString& family : QFontDatabase::families())
    for (int weight : {400, 700})
      for (bool italic : {false, true})
        for (const auto& a : asked) {
          const QFont f = Unsized(family, weight, italic);
          rows.push_back({f, a.height, a.width, ToolkitSize(f, a.height, a.width)});
        }
  ASSERT_FALSE(rows.empty());
  int start = 0;
  for (const bool kept : {false, true}) {
    CFontSizeCache cache(path, "fonts as they are");
    ForEachRow(rows, [&](const Row& r) {
      SCOPED_TRACE(::testing::Message() << (kept ? "kept: " : "measured: ") << r.font.family().toStdString()
                                        << " weight " << r.font.weight() << (r.font.italic() ? " italic" : "")
                                        << " height " << r.height << " width " << r.width);
      bool measured = false;
      const FontSize size = cache.SizeOf(r.font, r.height, r.width, [&] {
        measured = true;
        return MeasureFontSize(r.font, r.height, r.width);
      });
      EXPECT_EQ(size, r.expected);
      EXPECT_EQ(measured, !kept);
    });
    EXPECT_EQ(cache.Measured(), kept ? 0 : static_cast<int>(rows.size())) << "start " << start++;
  }
}

// The program's own fonts: a start after one that drew them measures none,
// and sizes them as that one did.
TEST_F(FontSizes, AStartAfterOneThatSizedTheProgramsFontsMeasuresNone) {
  const fs::path file = fs::path(GetUserCacheFolder().ToUtf8()) / "fenra/font-sizes";
  fs::remove(file);
  ProgramFontSizes().Load();
  const struct {
    int height, width, weight;
    const char16_t* face;
    BYTE charset;
  } fonts[] = {{12, 0, FW_NORMAL, u"Arial", ANSI_CHARSET},
               {10, 6, FW_NORMAL, u"Arial", DEFAULT_CHARSET},
               {20, 0, FW_BOLD, u"Times New Roman", ANSI_CHARSET},
               {14, 0, FW_NORMAL, u"宋体", GB2312_CHARSET},
               {-13, 7, FW_NORMAL, u"Courier New", ANSI_CHARSET}};
  auto sizes = [&] {
    std::vector<FontSize> out;
    for (const auto& f : fonts) {
      CFont font;
      font.CreateFont(f.height, f.width, 0, 0, f.weight, 0, 0, 0, f.charset, 0, 0, 0, 0, f.face);
      const QFont& q = font.GetQFont();
      out.push_back({q.pixelSize(), q.stretch() == QFont::AnyStretch ? 0 : q.stretch()});
      EXPECT_EQ(out.back(), ToolkitSize(Unsized(q.family(), q.weight(), q.italic()), f.height, f.width))
          << q.family().toStdString() << " height " << f.height << " width " << f.width;
    }
    return out;
  };
  const std::vector<FontSize> first = sizes();
  EXPECT_EQ(ProgramFontSizes().Measured(), static_cast<int>(std::size(fonts)));
  ASSERT_TRUE(fs::exists(file));
  ProgramFontSizes().Load();
  EXPECT_EQ(sizes(), first);
  EXPECT_EQ(ProgramFontSizes().Measured(), 0);
}

// A cache is used only as written for the fonts as they are: one of other
// fonts, damaged, cut short or not a cache at all is ignored (the size is
// measured) and written anew, so that the start after it measures nothing.
TEST_F(FontSizes, ACacheOfOtherFontsDamagedOrForeignIsIgnoredAndWrittenAnew) {
  const QFont font = Unsized("Liberation Sans", 400, false);
  const FontSize kept{20, 0}, measured{33, 0};
  const fs::path path = m_dir / "sizes";
  {
    CFontSizeCache first(path.string(), "stamp A");
    first.SizeOf(font, 24, 0, [&] { return kept; });
  }
  const std::string good = Read(path);
  ASSERT_NE(good.find("\t20\t0\n"), std::string::npos);
  auto changed = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  const struct {
    const char* what;
    std::string stamp, text;
    bool used;
  } cases[] = {
      {"as written", "stamp A", good, true},
      {"written for other fonts", "stamp B", good, false},
      {"a size changed", "stamp A", changed("\t20\t0\n", "\t21\t0\n"), false},
      {"a size unreadable", "stamp A", changed("\t20\t0\n", "\tx\t0\n"), false},
      {"cut short", "stamp A", good.substr(0, good.size() - 10), false},
      {"its sum line lost", "stamp A", good.substr(0, good.rfind("sum ")), false},
      {"something after its sum", "stamp A", good + "more\n", false},
      {"empty", "stamp A", "", false},
      {"another program's", "stamp A", "[Settings]\nlanguage=zh_CN\n", false},
      {"not text", "stamp A", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.what);
    Write(path, c.text);
    CFontSizeCache cache(path.string(), c.stamp);
    EXPECT_EQ(cache.SizeOf(font, 24, 0, [&] { return measured; }), c.used ? kept : measured);
    // The next start reads the file this one left and measures nothing.
    CFontSizeCache next(path.string(), c.stamp);
    bool again = false;
    EXPECT_EQ(next.SizeOf(font, 24, 0, [&] { again = true; return FontSize{}; }), c.used ? kept : measured);
    EXPECT_FALSE(again);
  });
}

// The cache is read only from a regular file of the user's own, and no
// start waits on it: a named pipe at its path (nothing writes into it), a
// link to a good cache or to nothing and a good cache of another user's are
// not used (the size is measured), and the start goes on at once. It is
// written as it is read: the size measured is kept in a regular file of the
// user's own in that place, which the next start reads; a link is replaced,
// not written through (its file stays as it was, or is not made).
TEST_F(FontSizes, OnlyARegularFileOfTheUsersOwnIsReadAndWritten) {
  const QFont font = Unsized("Liberation Sans", 400, false);
  const FontSize kept{20, 0}, measured{33, 0};
  const fs::path good = m_dir / "good", path = m_dir / "sizes";
  {
    CFontSizeCache first(good.string(), "stamp A");
    first.SizeOf(font, 24, 0, [&] { return kept; });
  }
  ASSERT_TRUE(fs::exists(good));
  const std::string goodText = Read(good);
  const fs::path nowhere = m_dir / "nowhere";
  const struct {
    const char* what;
    std::function<bool()> make;   // false: cannot be made here
    bool used;
  } cases[] = {
      {"a regular file of the user's", [&] { fs::copy_file(good, path); return true; }, true},
      {"a named pipe", [&] { return ::mkfifo(path.c_str(), 0600) == 0; }, false},
      {"a link to a good cache", [&] { fs::create_symlink(good, path); return true; }, false},
      {"a link to nothing", [&] { fs::create_symlink(nowhere, path); return true; }, false},
      {"another user's good cache",
       [&] {
         fs::copy_file(good, path);
         return environment::GiveToAnotherUser(path.string(), 0644);
       },
       false},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    if (!c.make()) {
      std::cout << "not checked here (needs the superuser): " << c.what << std::endl;
      return;
    }
    nofile::PipeWatchdog watchdog({path}, 10000);
    CFontSizeCache cache(path.string(), "stamp A");
    EXPECT_FALSE(watchdog.TimedOut()) << "the start waited on the cache";
    EXPECT_EQ(cache.SizeOf(font, 24, 0, [&] { return measured; }), c.used ? kept : measured);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "not a regular file";
    EXPECT_EQ(st.st_uid, ::getuid()) << "not the user's own";
    EXPECT_EQ(Read(good), goodText) << "written through a link";
    EXPECT_FALSE(fs::exists(nowhere)) << "written through a link";
    CFontSizeCache next(path.string(), "stamp A");
    EXPECT_EQ(next.SizeOf(font, 24, 0, [] { return FontSize{}; }), c.used ? kept : measured) << "not kept";
  });
}

// Sizes are held to what a font can be: a cache holding a larger one is not
// read, a larger size measured is not kept (the cache stays readable), and
// there is no cache without a path (the user has no cache folder of their
// own: none under the shared temporary folder).
TEST_F(FontSizes, SizesNoFontCanBeAreNotKept) {
  const struct {
    int pixels;
    bool read;
  } sizes[] = {{1, true}, {kMostFontPixels, true}, {kMostFontPixels + 1, false}, {1 << 20, false}, {0, false}};
  ForEachRow(sizes, [&](const auto& c) {
    SCOPED_TRACE(c.pixels);
    const QByteArray text = Sealed("fenra font sizes 1\nstamp S\nArial|0|24|0\t" + QByteArray::number(c.pixels) + "\t0\n");
    EXPECT_EQ(ReadFontSizes(text, "S").has_value(), c.read);
  });
  const QFont font = Unsized("Liberation Sans", 400, false), other = Unsized("Liberation Serif", 400, false);
  const fs::path path = m_dir / "sizes";
  {
    CFontSizeCache cache(path.string(), "S");
    cache.SizeOf(font, 24, 0, [] { return FontSize{kMostFontPixels + 1, 0}; });
    cache.SizeOf(other, 24, 0, [] { return FontSize{20, 0}; });
  }
  CFontSizeCache next(path.string(), "S");
  EXPECT_EQ(next.SizeOf(other, 24, 0, [] { return FontSize{}; }), (FontSize{20, 0})) << "the cache became unreadable";
  EXPECT_EQ(next.Measured(), 0);
  EXPECT_EQ(next.SizeOf(font, 24, 0, [] { return FontSize{30, 0}; }), (FontSize{30, 0}));

  CFontSizeCache none("", "S");
  for (int i = 0; i < 2; ++i) none.SizeOf(font, 24, 0, [] { return FontSize{20, 0}; });
  EXPECT_EQ(none.Measured(), 2);
  // A user with no home folder of their own ($HOME unset, and the system's
  // list of users names none, one that is not there or a file) has no cache
  // folder, not one shared with others.
  environment::ScopedEnv home("HOME", std::nullopt), cacheHome("XDG_CACHE_HOME", std::nullopt);
  const fs::path file = m_dir / "file";
  Write(file, "x");
  struct Listed {
    std::optional<std::string> home;
    std::string cache;   // the cache folder then
  };
  const Listed listed[] = {{"", ""}, {(m_dir / "gone").string(), ""}, {file.string(), ""},
                           {m_dir.string(), (m_dir / ".cache").string() + "/"}};
  ForEachRow(listed, [&](const Listed& l) {
    SCOPED_TRACE(*l.home);
    SetListedHomeFolder(l.home);
    EXPECT_EQ(GetUserCacheFolder().ToUtf8(), l.cache);
  });
  SetListedHomeFolder(std::nullopt);
}

// The stamp of the fonts and their configuration, made as a start makes it
// (a configuration read from its files): the same for the same fonts, another
// for any font installed, removed or replaced, any font folder or
// configuration file changed.
TEST_F(FontSizes, TheFontSetupStampChangesWithAnyFontOrConfigurationChange) {
  // Two font files to install, found as the toolkit's configuration finds them.
  auto fileOf = [](const char* family, int weight) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(p, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* m = FcFontMatch(nullptr, p, &result);
    FcChar8* file = nullptr;
    std::string out;
    if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<const char*>(file);
    if (m) FcPatternDestroy(m);
    FcPatternDestroy(p);
    return out;
  };
  const std::string regular = fileOf("Liberation Sans", FC_WEIGHT_REGULAR), bold = fileOf("Liberation Sans", FC_WEIGHT_BOLD);
  ASSERT_FALSE(regular.empty());
  ASSERT_FALSE(bold.empty());
  ASSERT_NE(regular, bold);

  auto configuration = [](const fs::path& root, const std::string& extraDir) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>" +
           (root / "fonts").string() + "</dir>\n" + extraDir + "<cachedir>" + (root / "fc-cache").string() +
           "</cachedir>\n<include ignore_missing=\"yes\">" + (root / "more.conf").string() + "</include>\n</fontconfig>\n";
  };
  auto stamp = [](const fs::path& root) {
    FcConfig* config = FcConfigCreate();
    EXPECT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>((root / "fonts.conf").c_str()), FcTrue));
    EXPECT_TRUE(FcConfigBuildFonts(config));
    const std::string s = FontSetupStamp(config);
    FcConfigDestroy(config);
    return s;
  };
  const std::string moreRule =
      "<?xml version=\"1.0\"?>\n<fontconfig><match><edit name=\"hinting\"><bool>false</bool></edit></match></fontconfig>\n";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> change;
    bool same;
  } cases[] = {
      {"nothing changed", [](const fs::path&) {}, true},
      {"a font installed", [&](const fs::path& r) { fs::copy_file(bold, r / "fonts/b.ttf"); }, false},
      {"a font installed in a new folder of the font folder",
       [&](const fs::path& r) {
         fs::create_directories(r / "fonts/more");
         fs::copy_file(bold, r / "fonts/more/b.ttf");
       },
       false},
      {"a font removed", [](const fs::path& r) { fs::remove(r / "fonts/r.ttf"); }, false},
      {"a font replaced by another of its name (a new file put in its place, as a package does)",
       [&](const fs::path& r) {
         fs::copy_file(bold, r / "fonts/r.ttf.new");
         fs::rename(r / "fonts/r.ttf.new", r / "fonts/r.ttf");
       },
       false},
      {"a font folder added",
       [&](const fs::path& r) {
         fs::create_directories(r / "other");
         fs::copy_file(bold, r / "other/b.ttf");
         Write(r / "fonts.conf", configuration(r, "<dir>" + (r / "other").string() + "</dir>\n"));
       },
       false},
      {"a configuration file read by the first changed",
       [&](const fs::path& r) { Write(r / "more.conf", moreRule); }, false},
  };
  int row = 0;
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.what);
    const fs::path root = m_dir / std::to_string(row++);
    fs::create_directories(root / "fonts");
    fs::copy_file(regular, root / "fonts/r.ttf");
    Write(root / "fonts.conf", configuration(root, ""));
    Write(root / "more.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const std::string before = stamp(root);
    c.change(root);
    const std::string after = stamp(root);
    EXPECT_EQ(before == after, c.same) << before << " / " << after;
    EXPECT_EQ(stamp(root), after) << "read twice";
  });
}

}  // namespace

