// The fuzzing entry of the start-up logo reader, shared by the libFuzzer
// target and the replay test of the normal test suite. The bytes are a file
// a user picked: the check alone and the conversion agree, a refusal leaves
// the picture as it was, and the file reader gives what the byte reader
// gives for the file's first 8192 bytes.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/core/PropertyRules.h"

inline int FuzzLogo(const uint8_t* data, size_t size) {
  const int usable = ConvertLogoBytes(data, size, nullptr);
  if (usable != LOGO_USABLE && usable != LOGO_WRONG_FORMAT) __builtin_trap();
  BYTE image[LOGO_IMAGE_BYTES];
  std::fill(std::begin(image), std::end(image), BYTE{0x5A});
  if (ConvertLogoBytes(data, size, image) != usable) __builtin_trap();
  if (usable != LOGO_USABLE && std::any_of(std::begin(image), std::end(image), [](BYTE b) { return b != 0x5A; }))
    __builtin_trap();  // a refused file changed the picture

  static const std::string path = "/tmp/fenra-logo-fuzz-" + std::to_string(getpid()) + ".bmp";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    BYTE fromFile[LOGO_IMAGE_BYTES];
    const int r = ConvertLogoFile(CString::FromUtf8(path), fromFile);
    if (r != ConvertLogoBytes(data, std::min<size_t>(size, 8192), nullptr)) __builtin_trap();
    if (r == LOGO_USABLE) {
      BYTE fromBytes[LOGO_IMAGE_BYTES];
      ConvertLogoBytes(data, std::min<size_t>(size, 8192), fromBytes);
      if (!std::equal(std::begin(fromFile), std::end(fromFile), fromBytes)) __builtin_trap();
    }
    std::remove(path.c_str());
  }
  return 0;
}
