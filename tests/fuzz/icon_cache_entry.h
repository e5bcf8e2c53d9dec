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
