// The fuzzing entry of the icon theme cache's reader, shared by the libFuzzer
// target and the replay tests. The input is a cache file. However damaged,
// reading it and looking pictures up in it look at no more bytes than a few
// times its size, and what a lookup answers is in the file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/IconCache.h"

inline int FuzzIconCache(const uint8_t* data, size_t size) {
  const uint64_t bound = 4 * static_cast<uint64_t>(size) + 8192;
  const uint64_t before = IconCache::BytesWalked();
  auto cache = IconCache::FromBytes(std::vector<char>(data, data + size));
  if (IconCache::BytesWalked() - before > bound) __builtin_trap();
  if (!cache) return 0;
  // A cache it takes may go to the toolkit's own reader too, which follows
  // each chain of names without counting until it ends (0xFFFFFFFF, or an
  // offset outside the file), compares names until they end, and looks at
  // every folder the cache names: each chain ends within as many names as
  // the file can hold, the last name ends within it, and it names no more
  // folders than a theme has.
  const auto u32 = [&](uint32_t at) {
    return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
           static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
  };
  if (data[size - 1] != 0 || u32(u32(8)) > IconCache::kMostFolders) __builtin_trap();
  const uint32_t hash = u32(4), buckets = u32(hash);
  for (uint32_t b = 0; b < buckets; ++b) {
    uint64_t steps = 0;
    for (uint32_t e = u32(hash + 4 + 4 * b); e > 0 && e <= size - 12; e = u32(e))
      if (++steps > size / 12) __builtin_trap();
  }
  // The names the seeds hold, one longer than any, and one the input ends with.
  std::vector<std::string> names = {"go", "both", "tool", "gone", "document-open", std::string(IconCache::kLongestName + 1, 'a')};
  if (size > 0) names.emplace_back(reinterpret_cast<const char*>(data) + size - std::min<size_t>(size, 8), std::min<size_t>(size, 8));
  for (const std::string& name : names)
    for (const char* folder : {"16x16/actions", "22x22/actions", "scalable/actions", "scalable/apps"}) {
      const uint64_t start = IconCache::BytesWalked();
      const bool held = cache->Holds(folder, name, IconCache::kBitmap) || cache->Holds(folder, name, IconCache::kDrawing);
      if (IconCache::BytesWalked() - start > bound) __builtin_trap();
      // A name held stands in the file, ended.
      if (held && std::string(reinterpret_cast<const char*>(data), size).find(name + '\0') == std::string::npos)
        __builtin_trap();
    }
  return 0;
}
