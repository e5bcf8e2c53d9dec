// Icon theme caches made by hand, of the layout the desktop's cache tool
// writes, for the tests of whoever reads them: the program's own reader and
// the toolkit's, which the program hands the themes' folders to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace iconcaches {

// A cache of `size` bytes: one folder ("16x16/actions", at the end, its
// name padded so that every offset is a multiple of 4, as the toolkit's
// reader wants), one bucket whose chain of `entries` names starts at byte
// 20; each entry is 12 bytes, the next one after it, the last pointing at
// `lastNext` (20 loops back to the first; 0xFFFFFFFF ends the chain). Every
// name is the bytes from 20 + 12 * entries on, which run to the empty list
// of pictures all share, just before the folders: a name as long as the file.
inline std::string Crafted(size_t size, uint32_t entries, uint32_t lastNext) {
  std::string c(size, 'a');
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) c[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  const std::string folder("16x16/actions\0\0\0", 16);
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

// A small cache whose one chain of names loops: whoever follows it without
// counting never comes back, whatever name is asked.
inline std::string Looping() { return Crafted(4096, 1, 20); }

}  // namespace iconcaches
