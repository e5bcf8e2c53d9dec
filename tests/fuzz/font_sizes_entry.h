// The fuzzing entry of the font size cache's reader, shared by the libFuzzer
// target and the replay test of the normal test suite. The first byte's bit 0
// seals the rest (its sum line is added, so that the sizes are read); the rest
// is a cache file. What is read is in range, writes and reads back the same,
// and is read under its own stamp only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/FontSizes.h"

inline int FuzzFontSizes(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  // The stamp the file names, as a start of that stamp reads it.
  std::string stamp;
  const size_t at = body.find("\nstamp ");
  if (at != std::string::npos) stamp = body.substr(at + 7, body.find('\n', at + 7) - (at + 7));
  // Sealed, the sizes are read; else what is read is the file as it stands.
  const QByteArray text = data[0] & 1 ? Sealed(QByteArray::fromStdString(body)) : QByteArray::fromStdString(body);
  const auto read = ReadFontSizes(text, stamp);
  if (read) {
    for (const auto& [key, s] : *read)
      if (key.empty() || s.pixelSize < 1 || s.pixelSize > kMostFontPixels || s.stretch < 0 || s.stretch > 4000) __builtin_trap();
    if (ReadFontSizes(WriteFontSizes(*read, stamp), stamp) != read) __builtin_trap();
    if (ReadFontSizes(text, stamp + "x")) __builtin_trap();
  }
  return 0;
}
