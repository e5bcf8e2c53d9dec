// The files a replay test runs through a fuzzing entry: the seed corpus and
// the crash cases of one target, each folder under tests/fuzz/.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzzreplay {

inline std::filesystem::path Folder(const char* name) { return std::filesystem::path(FENRA_TESTS_DIR) / "fuzz" / name; }

// The visible files of the folder, sorted by name.
inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(dir))
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

inline std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs every file of the folder through entry and gives the number of cases
// it ran: at least atLeast files and at least one must be there, and every
// file of the folder must have run, so a moved or emptied folder cannot pass
// as replayed.
template <typename Entry>
size_t Replay(const char* folder, size_t atLeast, Entry entry) {
  size_t nRun = 0;
  [&] {
    ASSERT_TRUE(std::filesystem::is_directory(Folder(folder))) << Folder(folder);
    const auto files = FilesIn(Folder(folder));
    ASSERT_GE(files.size(), atLeast) << "files to replay missing in " << Folder(folder);
    for (const auto& f : files) {
      SCOPED_TRACE(f.string());
      const std::vector<uint8_t> bytes = Bytes(f);
      EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
      ++nRun;
    }
  }();
  EXPECT_GT(nRun, 0u) << "no case replayed from " << Folder(folder);
  EXPECT_GE(nRun, FilesIn(Folder(folder)).size()) << "cases of " << Folder(folder) << " not replayed";
  return nRun;
}

// Replay (above) of the files of the folder but those named in known
// (bKnown false), or of those alone (bKnown true): the cases a property
// finds failing today, each named with what it finds beside the list, kept
// to a test of their own until the program is mended.
template <typename Entry>
size_t ReplayApart(const char* folder, size_t atLeast, const std::set<std::string>& known, bool bKnown, Entry entry) {
  size_t nRun = 0, nFiles = 0;
  [&] {
    const auto files = FilesIn(Folder(folder));
    ASSERT_GE(files.size(), atLeast) << "files to replay missing in " << Folder(folder);
    for (const auto& f : files) {
      if (known.count(f.filename().string()) != bKnown) continue;
      ++nFiles;
      SCOPED_TRACE(f.string());
      const std::vector<uint8_t> bytes = Bytes(f);
      EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
      ++nRun;
    }
  }();
  EXPECT_GT(nRun, 0u) << "no case replayed from " << Folder(folder);
  EXPECT_EQ(nRun, nFiles) << "cases of " << Folder(folder) << " not replayed";
  return nRun;
}

}  // namespace fuzzreplay
