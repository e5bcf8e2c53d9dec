// The icon cache a theme carries answers which folders hold which pictures
// as the folders do, and is set aside as soon as a folder changed after it
// or it does not read well.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/IconCache.h"
#include "support/files/IconCaches.h"
#include "support/files/NamesThatAreNoFile.h"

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
      {"a chain looping back to its first name", iconcaches::Crafted(kSize, 1, 20), false},
      {"a chain looping through every entry the file holds", iconcaches::Crafted(kSize, kSize / 16, 20), false},
      {"a chain through every entry the file holds", iconcaches::Crafted(kSize, kSize / 16, 0xFFFFFFFF), true},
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
// What lies at a theme's cache path decides whether the toolkit's own
// reader, which follows a chain of names without counting, waits on a named
// pipe and looks at every folder a cache names, is handed the theme's
// folder: a sound cache, however old, may go to it; a damaged one, whatever
// thing it is, never; and the look costs no more than a cache's bytes.
TEST_F(IconCacheTest, WhatLiesAtTheCachePathIsToldApart) {
  const fs::path file = m_root / "icon-theme.cache";
  std::ifstream in(file, std::ios::binary);
  const std::string sound((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Names that are no regular file, each moved to the cache's path in turn.
  const fs::path others = m_root.string() + "-others";
  fs::create_directory(others);
  const std::vector<nofile::Name> names = nofile::Make(others);
  nofile::PipeWatchdog watchdog({file}, 10000);   // where the pipe is moved to
  // More folders than any theme has: the toolkit looks at each it names.
  std::string manyFolders = iconcaches::Crafted(1 << 20, 1, 0xFFFFFFFF);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) manyFolders[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  constexpr uint32_t kList = 4096, kFolders = IconCache::kMostFolders + 1;
  put(8, kList);   // a list of that many, each naming the one folder
  put(kList, kFolders);
  for (uint32_t i = 0; i < kFolders; ++i) put(kList + 4 + 4 * i, static_cast<uint32_t>(manyFolders.size() - 16));
  std::string unended = sound;   // its last folder's name runs to the end
  unended.back() = 'x';
  using Found = IconCache::Found;
  struct Row {
    std::string what;
    std::function<void()> make;
    Found found;
  };
  std::vector<Row> rows = {
      {"none", [&] {}, Found::kNone},
      {"the tool's own", [&] { std::ofstream(file, std::ios::binary) << sound; }, Found::kSound},
      {"the tool's own, older than a folder",
       [&] {
         std::ofstream(file, std::ios::binary) << sound;
         AgeCacheBehind("16x16/actions");
       },
       Found::kSound},
      {"a chain of names that loops", [&] { std::ofstream(file, std::ios::binary) << iconcaches::Looping(); },
       Found::kDamaged},
      {"more folders than any theme has", [&] { std::ofstream(file, std::ios::binary) << manyFolders; }, Found::kDamaged},
      {"a last name that does not end", [&] { std::ofstream(file, std::ios::binary) << unended; }, Found::kDamaged},
      {"larger than any theme's", [&] { std::ofstream(file, std::ios::binary) << std::string(IconCache::kMostBytes + 1, 0); },
       Found::kDamaged},
  };
  // A socket cannot be opened for reading by anyone: as if there were none.
  for (const nofile::Name& n : names)
    rows.push_back({n.kind, [&, n] { fs::rename(n.path, file); }, n.kind == "socket" ? Found::kNone : Found::kDamaged});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::error_code ec;
    fs::remove(file, ec);
    row.make();
    Found found = Found::kSound;
    const uint64_t before = IconCache::BytesWalked();
    const auto cache = IconCache::Open(m_root, &found);
    EXPECT_EQ(found, row.found);
    EXPECT_EQ(static_cast<bool>(cache), row.found == Found::kSound);
    EXPECT_LE(IconCache::BytesWalked() - before, 4 * std::max<uint64_t>(fs::is_regular_file(file, ec) ? fs::file_size(file, ec) : 0, 64))
        << "looked at more than its bytes";
    if (fs::is_directory(file, ec)) fs::remove_all(file, ec);
  }
  EXPECT_FALSE(watchdog.TimedOut()) << "waited on a named pipe";
  std::error_code ec;
  fs::remove_all(others, ec);
}
}  // namespace
