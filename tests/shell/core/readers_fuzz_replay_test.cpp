// Replays the seed corpus and every crash case of the start-up logo, city
// list and settings readers through their fuzzing entries, without libFuzzer.
#include <gtest/gtest.h>

#include "fuzz/astro_city_entry.h"
#include "fuzz/logo_entry.h"
#include "fuzz/replay_files.h"
#include "fuzz/settings_entry.h"

namespace {

TEST(LogoFuzzReplay, SeedsAndCrashCases) {
  fuzzreplay::Replay("logo_corpus", 4, FuzzLogo);
  // The seeds are real bitmaps: the ones of the right size and depth are usable.
  int usable = 0;
  for (const auto& f : fuzzreplay::FilesIn(fuzzreplay::Folder("logo_corpus"))) {
    const auto bytes = fuzzreplay::Bytes(f);
    usable += ConvertLogoBytes(bytes.data(), bytes.size(), nullptr) == LOGO_USABLE;
  }
  EXPECT_GE(usable, 2);
  fuzzreplay::Replay("logo_crashes", 1, FuzzLogo);
}

TEST(AstroCityFuzzReplay, SeedsAndCrashCases) {
  fuzzreplay::Replay("astro_city_corpus", 3, FuzzAstroCities);
  fuzzreplay::Replay("astro_city_crashes", 1, FuzzAstroCities);
}

TEST(SettingsFuzzReplay, SeedsAndCrashCases) {
  fuzzreplay::Replay("settings_corpus", 5, FuzzSettings);
  fuzzreplay::Replay("settings_crashes", 2, FuzzSettings);
}

}  // namespace
