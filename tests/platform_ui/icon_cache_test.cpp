// The icon cache a theme carries answers which folders hold which pictures
// as the folders do, and is set aside as soon as a folder changed after it
// or it does not read well.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/IconCache.h"

namespace {
namespace fs = std::filesystem;

class IconCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v gtk-update-icon-cache >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "the desktop's icon cache tool (gtk-update-icon-cache) is not installed";
    std::string pattern = (fs::temp_directory_path() / "fenra-icon-cache-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    m_root = pattern;
    for (const char* f : {"16x16/actions/go.png", "16x16/actions/both.png", "22x22/actions/go.png",
                          "scalable/actions/both.svg", "scalable/apps/tool.svg"})
      Put(f);
    fs::create_directories(m_root / "32x32/actions");   // a folder of no picture
    Build();
  }
  void TearDown() override {
    std::error_code ec;
    if (!m_root.empty()) fs::remove_all(m_root, ec);
  }
  void Put(const std::string& file) {
    fs::create_directories((m_root / file).parent_path());
    std::ofstream(m_root / file) << "x";
  }
  void Build() {
    const std::string cmd = "gtk-update-icon-cache -q -f -t -i '" + m_root.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(fs::exists(m_root / "icon-theme.cache"));
  }
  // Every folder below the root, as the picture lookup lists them.
  std::vector<fs::path> Folders() const {
    std::vector<fs::path> all;
    for (const auto& e : fs::recursive_directory_iterator(m_root))
      if (e.is_directory()) all.push_back(e.path());
    return all;
  }
  // The cache and its folders made older than the file just put, by a second.
  void AgeCacheBehind(const std::string& folder) {
    const auto later = fs::last_write_time(m_root / "icon-theme.cache") + std::chrono::seconds(1);
    fs::last_write_time(m_root / folder, later);
  }
  fs::path m_root;
};

TEST_F(IconCacheTest, ItsAnswersAreWhatTheFoldersHold) {
  auto cache = IconCache::Read(m_root, Folders());
  ASSERT_TRUE(cache);
  const struct {
    const char* folder;
    const char* name;
    IconCache::Format format;
    bool held;
  } cases[] = {
      {"16x16/actions", "go", IconCache::kBitmap, true},      {"22x22/actions", "go", IconCache::kBitmap, true},
      {"16x16/actions", "both", IconCache::kBitmap, true},    {"scalable/actions", "both", IconCache::kDrawing, true},
      {"scalable/apps", "tool", IconCache::kDrawing, true},   {"16x16/actions", "go", IconCache::kDrawing, false},
      {"scalable/actions", "both", IconCache::kBitmap, false}, {"scalable/actions", "go", IconCache::kDrawing, false},
      {"32x32/actions", "go", IconCache::kBitmap, false},     {"16x16/actions", "gone", IconCache::kBitmap, false},
      {"16x16/actions", "", IconCache::kBitmap, false},       {"no/such", "go", IconCache::kBitmap, false},
      {"16x16/apps", "tool", IconCache::kBitmap, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.folder << " " << c.name << " format " << c.format);
    EXPECT_EQ(cache->Holds(c.folder, c.name, c.format), c.held);
    EXPECT_EQ(fs::exists(m_root / c.folder / (std::string(c.name) + (c.format == IconCache::kBitmap ? ".png" : ".svg"))),
              c.held) << "the case itself is wrong";
  }
}

// A picture put in or taken out after the cache was written changes its
// folder: the cache is not used, in any folder or the root.
TEST_F(IconCacheTest, AFolderChangedAfterItSetsTheCacheAside) {
  for (const char* folder : {"16x16/actions", "scalable/apps", "32x32/actions", "16x16", "."}) {
    SCOPED_TRACE(folder);
    Build();
    ASSERT_TRUE(IconCache::Read(m_root, Folders()));
    AgeCacheBehind(folder);
    EXPECT_FALSE(IconCache::Read(m_root, Folders()));
    fs::last_write_time(m_root / folder, fs::last_write_time(m_root / "icon-theme.cache") - std::chrono::seconds(5));
  }
  Put("16x16/actions/new.png");
  EXPECT_FALSE(IconCache::Read(m_root, Folders()));
  Build();
  auto cache = IconCache::Read(m_root, Folders());
  ASSERT_TRUE(cache);
  EXPECT_TRUE(cache->Holds("16x16/actions", "new", IconCache::kBitmap));
}

// A cache cut short anywhere, of another version or whose names point back
// at its start is not used, or answers only what is so: never a read past
// its end, never a chain of names followed for ever.
TEST_F(IconCacheTest, ADamagedCacheIsNotBelieved) {
  const fs::path file = m_root / "icon-theme.cache";
  std::ifstream in(file, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  ASSERT_GT(whole.size(), 64u);
  std::vector<std::string> damaged;
  for (size_t n : {size_t{0}, size_t{3}, size_t{11}, size_t{12}, size_t{20}, whole.size() / 2, whole.size() - 1})
    damaged.push_back(whole.substr(0, n));
  std::string version = whole;
  version[1] = 2;
  damaged.push_back(version);
  std::string looped = whole;   // every offset in the body points at the header
  for (size_t i = 12; i + 4 <= looped.size(); i += 4) looped.replace(i, 4, std::string("\0\0\0\x0c", 4));
  damaged.push_back(looped);
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "damage " << i);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged[i];
    for (const fs::path& f : Folders()) fs::last_write_time(f, fs::last_write_time(file) - std::chrono::seconds(5));
    auto cache = IconCache::Read(m_root, Folders());
    if (!cache) continue;
    // What it still answers is so.
    for (const char* folder : {"16x16/actions", "22x22/actions", "scalable/actions", "scalable/apps", "32x32/actions"})
      for (const char* name : {"go", "both", "tool", "gone"})
        for (IconCache::Format format : {IconCache::kBitmap, IconCache::kDrawing})
          if (cache->Holds(folder, name, format))
            EXPECT_TRUE(fs::exists(m_root / folder / (std::string(name) + (format == IconCache::kBitmap ? ".png" : ".svg"))))
                << folder << " " << name;
  }
}

// A cache of the tool's layout made by hand, `size` bytes: one folder
// ("16x16/actions", at the end), one bucket whose chain of `entries` names
// starts at byte 20; each entry is 12 bytes, the next one after it, the last
// pointing at `lastNext` (0xFFFFFFFF ends the chain). Every name is the
// bytes from 20 + 12 * entries on, which run to the empty list of pictures
// all share, just before the folders: a name as long as the file.
std::string CraftedCache(size_t size, uint32_t entries, uint32_t lastNext) {
  std::string c(size, 'a');
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) c[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  const std::string folder("16x16/actions\0", 14);
  const uint32_t names = 20 + 12 * entries, dirs = static_cast<uint32_t>(size - 8 - folder.size()), list = dirs - 4;
  put(0, 0x00010000);
  put(4, 12);
  put(8, dirs);
  put(12, 1);   // one bucket
  put(16, 20);
  for (uint32_t e = 0; e < entries; ++e) {
    const uint32_t at = 20 + 12 * e;
    put(at, e + 1 < entries ? at + 12 : lastNext);
    put(at + 4, names);
    put(at + 8, list);
  }
  put(list, 0);   // the list of pictures: empty
  put(dirs, 1);
  put(dirs + 4, dirs + 8);
  c.replace(dirs + 8, folder.size(), folder);
  return c;
}

// A damaged cache costs a start no more than reading it: a chain of names
// that loops, one through every entry the file can hold, names as long as
// the file, a file larger than any theme's. It is read, and pictures are
// looked up in it, looking at no more than a few times its bytes (the
// old walk looked at its bytes once for each of them, minutes for 1 MiB).
TEST_F(IconCacheTest, ADamagedCacheIsReadInBoundedSteps) {
  const fs::path file = m_root / "icon-theme.cache";
  constexpr size_t kSize = 1 << 20;
  const struct {
    const char* what;
    std::string bytes;
    bool used;
  } cases[] = {
      {"a chain looping back to its first name", CraftedCache(kSize, 1, 20), false},
      {"a chain looping through every entry the file holds", CraftedCache(kSize, kSize / 16, 20), false},
      {"a chain through every entry the file holds", CraftedCache(kSize, kSize / 16, 0xFFFFFFFF), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.bytes.size(), kSize);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    const uint64_t before = IconCache::BytesWalked();
    auto cache = IconCache::Read(m_root, {});
    EXPECT_EQ(static_cast<bool>(cache), c.used);
    for (const char* name : {"go", "both", "tool", "gone", "document-open", "edit-copy"})
      EXPECT_FALSE(cache && cache->Holds("16x16/actions", name, IconCache::kBitmap)) << name;
    EXPECT_LE(IconCache::BytesWalked() - before, 16 * kSize);
  }
  // One larger than any theme's is not even read.
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(IconCache::kMostBytes + 1)), 0);
  const uint64_t before = IconCache::BytesWalked();
  EXPECT_FALSE(IconCache::Read(m_root, {}));
  EXPECT_EQ(IconCache::BytesWalked(), before);
}
}  // namespace
