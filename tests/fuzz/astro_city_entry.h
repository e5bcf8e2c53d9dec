// The fuzzing entry of the astronomical clock's city list reader, shared by
// the libFuzzer target and the replay test of the normal test suite. The
// bytes are the file "Astro.Property": one city a line feed, every value in
// a byte's range and a name of at most 25 characters; a file read without a
// damaged line is written and read back to the same cities.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/core/AstroCities.h"

inline int FuzzAstroCities(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CAstroCityArray read;
  const int malformed = ParseAstroCityFile(bytes, read);
  size_t lineFeeds = 0;
  for (size_t i = 0; i + 1 < size; i += 2) lineFeeds += data[i] == 0x0A && data[i + 1] == 0;
  if (read.size() != lineFeeds || malformed < 0 || static_cast<size_t>(malformed) > read.size()) __builtin_trap();
  for (const AstroCity& c : read) {
    if (c.m_strName.GetLength() > ASTRO_NAME_UNITS) __builtin_trap();
    for (int v : {c.m_nEastWest, c.m_nLonDeg, c.m_nLonMin, c.m_nLonSec, c.m_nNorthSouth, c.m_nLatDeg, c.m_nLatMin,
                  c.m_nLatSec, c.m_nTimeZone})
      if (v < 0 || v > 255) __builtin_trap();
  }
  if (malformed == 0 && size % 2 == 0) {
    CAstroCityArray list;
    ResetAstroCities(list);
    list.insert(list.end(), read.begin(), read.end());
    CAstroCityArray again;
    if (ParseAstroCityFile(FormatAstroCityFile(list), again) != 0 || again != read) __builtin_trap();
  }
  return 0;
}
