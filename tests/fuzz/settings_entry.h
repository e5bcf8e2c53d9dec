// The fuzzing entry of the settings readers, shared by the libFuzzer target
// and the replay test of the normal test suite. The bytes are a settings
// file: read as the profile (what it reads is written and read back the
// same) and as the language file (English or Chinese, nothing else).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/IniFile.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/LanguageSetting.h"

inline int FuzzSettings(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const IniData read = ParseIni(bytes);
  if (ParseIni(FormatIni(read)) != read) __builtin_trap();
  const int language = LanguageFromSettingsBytes(bytes);
  if (language != UI_LANGUAGE_ENGLISH && language != UI_LANGUAGE_CHINESE) __builtin_trap();
  return 0;
}
