// Conversions between UTF-16 text and the 8-bit code pages the controller
// and older program files use: 936 (Simplified Chinese, GBK), 950
// (Traditional Chinese, Big5), 1252 (Western) and UTF-8.
//
// MultiByteToWideChar / WideCharToMultiByte keep the Win32 calling rules:
// a source length of -1 means "up to and including the terminating NUL";
// a destination size of 0 asks for the size needed; a destination that is
// too small gives 0. Bytes that are not valid in the code page become
// U+FFFD; a character the code page cannot represent becomes the default
// character ('?' unless one is given). Nothing here throws or crashes on bad input.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/String.h"
#include "platform/core/Types.h"

constexpr UINT CP_ACP = 0;  // treated as 936, the code page of this product's texts
constexpr UINT CP_GBK = 936;
constexpr UINT CP_BIG5 = 950;
constexpr UINT CP_WESTERN = 1252;
constexpr UINT CP_UTF8 = 65001;

// TRUE when the code page is one of those above.
BOOL IsSupportedCodePage(UINT codePage);

// Win32-shaped conversions; flags are accepted and ignored. An unsupported
// code page gives 0.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, char16_t* dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar = nullptr, BOOL* usedDefaultChar = nullptr);

// Whole-text forms of the same conversions.
CString CodePageToWide(UINT codePage, std::string_view bytes);
std::string WideToCodePage(UINT codePage, std::u16string_view text, char defaultChar = '?',
                           BOOL* usedDefaultChar = nullptr);
