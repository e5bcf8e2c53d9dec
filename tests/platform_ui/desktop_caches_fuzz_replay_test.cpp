// Replays the seeds and the crash cases of the readers of what a start reads
// from the desktop and the user's cache folder (the font size cache, a
// theme's icon cache) through their fuzzing entries, without libFuzzer; the
// sanitizer run replays them too.
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include "fuzz/font_sizes_entry.h"
#include "fuzz/icon_cache_entry.h"
#include "fuzz/replay_files.h"

namespace {

// The reader's fuzzing seeds (a cache as a start writes it, and sealed ones
// with sizes out of range, a font twice, a line short of a field) and its
// crash cases run through its entry; the written one is read whole.
TEST(FontSizesFuzzReplay, SeedsAndCrashCases) {
  fuzzreplay::Replay("font_sizes_corpus", 8, FuzzFontSizes);
  fuzzreplay::Replay("font_sizes_crashes", 1, FuzzFontSizes);
  const auto bytes = fuzzreplay::Bytes(fuzzreplay::Folder("font_sizes_corpus") / "written_by_a_start");
  ASSERT_GT(bytes.size(), 1u);
  const QByteArray text(reinterpret_cast<const char*>(bytes.data()) + 1, static_cast<qsizetype>(bytes.size() - 1));
  const QByteArray stampLine = text.split('\n').value(1);
  const auto read = ReadFontSizes(text, stampLine.mid(6).toStdString());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), static_cast<size_t>(text.count('\n') - 3));
}

// The seeds are caches the desktop's tool wrote for small themes: they read,
// and their pictures are found. The crash cases (a chain of names that loops,
// a name that never ends) read in bounded steps.
TEST(IconCacheFuzzReplay, SeedsAndCrashCases) {
  fuzzreplay::Replay("icon_cache_corpus", 2, FuzzIconCache);
  int usable = 0;
  for (const auto& f : fuzzreplay::FilesIn(fuzzreplay::Folder("icon_cache_corpus"))) {
    const auto bytes = fuzzreplay::Bytes(f);
    const auto cache = IconCache::FromBytes(std::vector<char>(bytes.begin(), bytes.end()));
    usable += cache && cache->Holds("16x16/actions", "go", IconCache::kBitmap);
  }
  EXPECT_GE(usable, 2);
  fuzzreplay::Replay("icon_cache_crashes", 1, FuzzIconCache);
}

}  // namespace
