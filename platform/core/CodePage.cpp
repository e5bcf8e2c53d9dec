/*
 * Converts text between UTF-16 and 8-bit code pages, using iconv for the legacy pages and CString
 * for UTF-8. The public functions pass the whole text to Decode or Encode, which take the calling
 * thread's cached converter and run it through ConvertAll; callbacks collect the output and
 * replace what will not convert. Results are built in a local string first, so the Win32-shaped
 * functions can report a size or refuse a short buffer without touching the destination.
 */
#include "platform/core/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// CP_ACP shares the GBK name, so both use one converter. CP_UTF8 gives nullptr because Decode and
// Encode deal with it before asking for a converter.
const char* IconvName(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_GBK: return "CP936";
    case CP_BIG5: return "CP950";
    case CP_WESTERN: return "CP1252";
    default: return nullptr;
  }
}

// One converter per code page and direction, opened on first use by each
// thread (an iconv descriptor carries state and must not be shared).
class ConverterCache {
 public:
  ~ConverterCache() {
    for (auto& e : m_entries)
      if (e.cd != Invalid()) iconv_close(e.cd);
  }
  iconv_t Get(UINT codePage, bool toWide) {
    const char* name = IconvName(codePage);
    if (!name) return Invalid();
    // Comparing pointers is enough, since a code page gets the same literal from IconvName each
    // time.
    for (auto& e : m_entries)
      if (e.name == name && e.toWide == toWide) return e.cd;
    iconv_t cd = toWide ? iconv_open("UTF-16LE", name) : iconv_open(name, "UTF-16LE");
    // Three names in two directions need six slots at most. A failed open is stored too, so this
    // thread does not try it again.
    if (m_used < kSlots) m_entries[m_used++] = Entry{name, toWide, cd};
    return cd;  // stays open for the thread's life (at most kSlots converters)
  }
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }

 private:
  struct Entry {
    const char* name = nullptr;
    bool toWide = false;
    iconv_t cd = Invalid();
  };
  static constexpr int kSlots = 8;
  Entry m_entries[kSlots];
  int m_used = 0;
};

iconv_t Converter(UINT codePage, bool toWide) {
  thread_local ConverterCache cache;
  return cache.Get(codePage, toWide);
}

void AppendUtf16Le(std::u16string& out, const char* bytes, size_t n) {
  for (size_t i = 0; i + 1 < n; i += 2)
    out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
}

// Runs the converter over the whole input. `output` takes each converted
// piece; `skip` is called at an unconvertible sequence and answers how many
// input bytes to pass over.
template <typename Output, typename Skip>
void ConvertAll(iconv_t cd, char* in, size_t inLeft, Output output, Skip skip) {
  // The converter is reused between texts, so state left by an earlier one is cleared first.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buf[1024];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof(buf);
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Saved before output runs, since growing a string there may change errno.
    int err = errno;
    output(buf, static_cast<size_t>(o - buf));
    // E2BIG only means that buf is full: in and inLeft have already advanced, and the next pass
    // continues with an empty buffer.
    if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
    // skip must answer at least 1 or the loop would not end; the min keeps inLeft from wrapping
    // below zero.
    size_t n = std::min(skip(in, inLeft), inLeft);
    in += n;
    inLeft -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
}

bool Decode(UINT codePage, std::string_view bytes, std::u16string& out) {
  out.clear();
  if (codePage == CP_UTF8) {
    out = CString::FromUtf8(bytes).str();
    return true;
  }
  iconv_t cd = Converter(codePage, true);
  if (cd == ConverterCache::Invalid()) return false;
  ConvertAll(cd, const_cast<char*>(bytes.data()), bytes.size(),
             [&](const char* p, size_t n) { AppendUtf16Le(out, p, n); },
             [&](char*, size_t) -> size_t {
               // Invalid or truncated sequence: one replacement character for
               // the first byte, then resynchronise on the next one.
               out += u'\xFFFD';
               return 1;
             });
  return true;
}

bool Encode(UINT codePage, std::u16string_view text, char defaultChar, std::string& out, BOOL* usedDefault) {
  out.clear();
  if (usedDefault) *usedDefault = FALSE;
  if (codePage == CP_UTF8) {
    out = CString(text).ToUtf8();
    return true;
  }
  iconv_t cd = Converter(codePage, false);
  if (cd == ConverterCache::Invalid()) return false;
  std::string le;
  le.reserve(text.size() * 2);
  // Low byte first, to match the UTF-16LE converter whatever the byte order of the host.
  for (char16_t c : text) {
    le += static_cast<char>(c & 0xFF);
    le += static_cast<char>(c >> 8);
  }
  ConvertAll(cd, le.data(), le.size(), [&](const char* p, size_t n) { out.append(p, n); },
             [&](char* in, size_t inLeft) -> size_t {
               // A character the code page lacks (or a lone surrogate): the
               // default character stands for the whole character.
               size_t skip = 2;
               if (inLeft >= 4) {
                 char16_t hi = static_cast<char16_t>(static_cast<unsigned char>(in[0]) |
                                                     (static_cast<unsigned char>(in[1]) << 8));
                 char16_t lo = static_cast<char16_t>(static_cast<unsigned char>(in[2]) |
                                                     (static_cast<unsigned char>(in[3]) << 8));
                 // D83D DE00 is one character in two units, so 4 bytes are passed over and one
                 // default character is written, not two.
                 if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF) skip = 4;
               }
               out += defaultChar;
               if (usedDefault) *usedDefault = TRUE;
               return skip;
             });
  return true;
}

}  // namespace

BOOL IsSupportedCodePage(UINT codePage) {
  return codePage == CP_UTF8 || IconvName(codePage) != nullptr;
}

int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, const char* src, int srcLen, char16_t* dst, int dstLen) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) return 0;
  // With -1 the NUL is converted and counted as well: "AB" gives n = 3 and a result of 3.
  size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
  std::u16string wide;
  if (!Decode(codePage, std::string_view(src, n), wide)) return 0;
  if (wide.size() > static_cast<size_t>(INT32_MAX)) return 0;
  int need = static_cast<int>(wide.size());
  if (dstLen == 0) return need;
  if (dstLen < need) return 0;
  std::memcpy(dst, wide.data(), wide.size() * sizeof(char16_t));
  return need;
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefaultChar) {
  // Cleared before the argument checks, so a refused call also leaves it FALSE.
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) return 0;
  size_t n = srcLen == -1 ? static_cast<size_t>(WideLength(src)) + 1 : static_cast<size_t>(srcLen);
  std::string bytes;
  if (!Encode(codePage, std::u16string_view(src, n), defaultChar ? *defaultChar : '?', bytes, usedDefaultChar))
    return 0;
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return 0;
  int need = static_cast<int>(bytes.size());
  if (dstLen == 0) return need;
  if (dstLen < need) return 0;
  std::memcpy(dst, bytes.data(), bytes.size());
  return need;
}

CString CodePageToWide(UINT codePage, std::string_view bytes) {
  std::u16string wide;
  // The result of Decode can be ignored: it clears wide first, so an unsupported code page gives
  // an empty string.
  Decode(codePage, bytes, wide);
  return CString(std::move(wide));
}

std::string WideToCodePage(UINT codePage, std::u16string_view text, char defaultChar, BOOL* usedDefaultChar) {
  std::string bytes;
  Encode(codePage, text, defaultChar, bytes, usedDefaultChar);
  return bytes;
}
