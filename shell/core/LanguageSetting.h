// The user-interface language file ("language=zh_CN" or "language=en_US"):
// the program writes it in UTF-16LE; a user may have edited it in UTF-8.
#pragma once

#include <string>

// UI_LANGUAGE_CHINESE when the text up to its first NUL names zh_CN, else
// UI_LANGUAGE_ENGLISH. The bytes are UTF-16LE when they start with its
// byte-order mark or their second byte is 0, else UTF-8 (a byte-order mark
// allowed).
int LanguageFromSettingsBytes(const std::string& bytes);
