/*
 * Stores text as UTF-16 in m_s and offers searching, editing, trimming, tokenizing and
 * printf-style formatting on it, with UTF-8 conversion at the edges. Positions and lengths count
 * UTF-16 units, so a character beyond U+FFFF takes two. Out-of-range positions are clamped or
 * answered with -1 or an empty string, and null sets and strings are mostly treated as empty. The
 * small helpers at the top carry the character rules that the trimming, span, case and compare
 * methods share. FormatImpl parses each conversion into a Spec, takes the typed arguments in
 * order, builds the text and, except for floating point, lets Pad bring it to the field width.
 */
#include "platform/core/String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A null set matches nothing, and the terminator is not a member. Callers rely on this: trimming
// with a null set changes nothing, and SpanExcluding with one returns the whole string.
bool InSet(char16_t ch, const char16_t* set) {
  if (!set) return false;
  for (; *set; ++set)
    if (*set == ch) return true;
  return false;
}

// Besides the ASCII blanks this accepts U+3000, the ideographic space, and U+00A0, the no-break
// space.
bool IsSpace(char16_t ch) {
  return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f' ||
         ch == 0x3000 || ch == 0x00A0;
}

// Maps ASCII and Latin-1 letters only, independent of the locale. In both blocks the two cases lie
// 32 apart. 0xF7 is the division sign and has no upper case; 0xFF lies outside the range because
// its capital is not in Latin-1.
char16_t ToUpper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

// Mirror of ToUpper: 0xD7 is the multiplication sign, and 0xDF (sharp s) is already lower case, so
// the range ends at 0xDE.
char16_t ToLower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

// Decodes UTF-8 and appends it as UTF-16. Malformed input never stops the decoding: a rejected
// byte becomes one U+FFFD and decoding resumes at the very next byte. The truncated pair E2 82
// therefore yields two U+FFFD.
void AppendUtf8(std::u16string& out, std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    // The lead byte gives the top bits and the number of continuation bytes. For E2 82 AC, cp
    // starts as 2, becomes 0x82 and then 0x20AC, the euro sign. A stray continuation byte or a
    // lead of 0xF8 and above falls to the last branch.
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out += u'\xFFFD'; ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) { ok = false; break; }
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values beyond U+10FFFF are not
    // characters: an overlong "/" must not pass for a real one.
    static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    // kMinForLength is indexed by the count of continuation bytes. C0 AF decodes to 0x2F, below
    // the 0x80 minimum for two bytes, and is refused.
    if (ok && (cp < kMinForLength[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    if (!ok) { out += u'\xFFFD'; ++i; continue; }
    i += extra + 1;
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the subtraction into a surrogate pair: U+1F600 becomes
      // 0xF600, giving D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
}

}  // namespace

int WideLength(const char16_t* s) {
  if (!s) return 0;
  int n = 0;
  while (s[n]) ++n;
  return n;
}

CString::CString(const char* s) {
  if (s) AppendUtf8(m_s, s);
}

// Takes the length from the view, so embedded NUL bytes are kept, whereas the const char*
// constructor stops at the first one.
CString CString::FromUtf8(std::string_view s) {
  CString r;
  AppendUtf8(r.m_s, s);
  return r;
}

std::string CString::ToUtf8() const {
  std::string out;
  out.reserve(m_s.size());
  for (size_t i = 0; i < m_s.size(); ++i) {
    char32_t cp = m_s[i];
    // Joins a high surrogate with the low one after it, the reverse of AppendUtf8: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra ++i skips the low half. A surrogate
    // without its partner is written as U+FFFD, since UTF-8 may not encode surrogates.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < m_s.size() && m_s[i + 1] >= 0xDC00 && m_s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (m_s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

CString CString::Left(int n) const {
  // Clamping makes a negative count give an empty string and an excessive one the whole string;
  // substr alone would not accept the negative value as zero.
  n = std::clamp(n, 0, GetLength());
  return CString(m_s.substr(0, static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
  n = std::clamp(n, 0, GetLength());
  return CString(m_s.substr(m_s.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// A negative first is moved to 0 without shortening count, so Mid(-2, 3) returns the first three
// units.
CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CString();
  // Compares with the remaining length instead of computing first + count, which could overflow
  // for a large count.
  if (count > GetLength() - first) count = GetLength() - first;
  return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char16_t* set) const {
  int i = 0;
  while (i < GetLength() && InSet(m_s[i], set)) ++i;
  return Left(i);
}

CString CString::SpanExcluding(const char16_t* set) const {
  int i = 0;
  while (i < GetLength() && !InSet(m_s[i], set)) ++i;
  return Left(i);
}

int CString::Find(char16_t ch, int start) const {
  // A start equal to the length fails here, while the substring overload accepts it so that an
  // empty substring can be found at the very end.
  if (start < 0 || start >= GetLength()) return -1;
  size_t p = m_s.find(ch, static_cast<size_t>(start));
  return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char16_t* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t p = m_s.find(sub, static_cast<size_t>(start));
  return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char16_t ch) const {
  size_t p = m_s.rfind(ch);
  return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char16_t* set) const {
  for (int i = 0; i < GetLength(); ++i)
    if (InSet(m_s[i], set)) return i;
  return -1;
}

int CString::Replace(char16_t from, char16_t to) {
  int n = 0;
  for (auto& c : m_s)
    if (c == from) { c = to; ++n; }
  return n;
}

int CString::Replace(const char16_t* from, const char16_t* to) {
  int flen = WideLength(from);
  // Covers null as well as empty. An empty pattern would match at pos without moving it forward,
  // and the loop below would not end.
  if (flen == 0) return 0;
  // A null replacement deletes the matches.
  std::u16string rep = to ? to : u"";
  std::u16string out;
  int n = 0;
  size_t pos = 0;
  while (true) {
    size_t p = m_s.find(from, pos, static_cast<size_t>(flen));
    if (p == std::u16string::npos) break;
    out.append(m_s, pos, p - pos);
    out += rep;
    // Continues after the match in the source text, so replaced text is not searched again: "aa"
    // to "a" turns "aaaa" into "aa" and returns 2.
    pos = p + static_cast<size_t>(flen);
    ++n;
  }
  // The tail after the last match is still to be copied. Without a match m_s stays untouched.
  if (n) {
    out.append(m_s, pos, std::u16string::npos);
    m_s.swap(out);
  }
  return n;
}

int CString::Remove(char16_t ch) {
  size_t before = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
  return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char16_t ch) {
  // An index outside the string inserts at the nearer end. The result is the new length, not the
  // position.
  index = std::clamp(index, 0, GetLength());
  m_s.insert(m_s.begin() + index, ch);
  return GetLength();
}

int CString::Insert(int index, const char16_t* s) {
  index = std::clamp(index, 0, GetLength());
  if (s) m_s.insert(static_cast<size_t>(index), s);
  return GetLength();
}

int CString::Delete(int index, int count) {
  // As in Mid, a negative index becomes 0 and count is kept, so Delete(-2, 3) removes the first
  // three units.
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    count = std::min(count, GetLength() - index);
    m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  }
  return GetLength();
}

CString& CString::MakeUpper() {
  for (auto& c : m_s) c = ToUpper(c);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_s) c = ToLower(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

// The right side goes first, which leaves fewer units for the erase at the front to shift.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char16_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char16_t* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && IsSpace(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(char16_t ch) {
  size_t i = 0;
  while (i < m_s.size() && m_s[i] == ch) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(const char16_t* set) {
  size_t i = 0;
  while (i < m_s.size() && InSet(m_s[i], set)) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_s.empty() && IsSpace(m_s.back())) m_s.pop_back();
  return *this;
}

CString& CString::TrimRight(char16_t ch) {
  while (!m_s.empty() && m_s.back() == ch) m_s.pop_back();
  return *this;
}

CString& CString::TrimRight(const char16_t* set) {
  while (!m_s.empty() && InSet(m_s.back(), set)) m_s.pop_back();
  return *this;
}

// Orders by UTF-16 unit value, with null taken as empty, and reduces the result to -1, 0 or 1.
int CString::Compare(const char16_t* s) const {
  int r = m_s.compare(s ? s : u"");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char16_t* s) const {
  if (!s) s = u"";
  size_t i = 0;
  for (;; ++i) {
    // The end of m_s reads as 0, like the terminator of s. A shorter string thus sorts first, and
    // the loop returns no later than the terminator of s, so it does not read past it.
    char16_t a = i < m_s.size() ? ToLower(m_s[i]) : 0;
    char16_t b = ToLower(s[i]);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

// Returns the next token and moves start past the delimiter that ended it. Runs of delimiters
// count as one, so no empty tokens appear between them. For "a,b" with ",", start goes 0, 2, 4
// while "a" and "b" are returned; the next call sets start to -1 and returns an empty string. Loop
// until start is negative.
CString CString::Tokenize(const char16_t* delims, int& start) const {
  if (start < 0) return CString();
  int i = start;
  while (i < GetLength() && InSet(m_s[i], delims)) ++i;
  if (i >= GetLength()) {
    start = -1;
    return CString();
  }
  int j = i;
  while (j < GetLength() && !InSet(m_s[j], delims)) ++j;
  start = j + 1;
  return Mid(i, j - i);
}

// Gives direct access to the storage, grown with NULs to at least minLength units but not shrunk.
// The caller writes into it and then calls ReleaseBuffer to set the real length. Operations that
// change the string may invalidate the pointer.
char16_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength), u'\0');
  return m_s.data();
}

char16_t* CString::GetBufferSetLength(int length) {
  m_s.resize(static_cast<size_t>(std::max(length, 0)), u'\0');
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means the text ends at the first NUL, which drops the filler from GetBuffer.
  // Without a NUL the length stays as it is. A newLength beyond the current size is ignored.
  if (newLength < 0) {
    size_t p = m_s.find(u'\0');
    if (p != std::u16string::npos) m_s.resize(p);
  } else if (static_cast<size_t>(newLength) <= m_s.size()) {
    m_s.resize(static_cast<size_t>(newLength));
  }
}

// ---------------------------------------------------------------------------
// Formatting

namespace {

// One parsed conversion, such as "%-8.3f". A width or precision of -1 means not given, which
// differs from an explicit precision of 0.
struct Spec {
  bool left = false, plus = false, space = false, zero = false, alt = false;
  int width = -1, precision = -1;
  int lengthBits = 32;  // 16 (h), 32 (default, l), 64 (ll, I64)
  bool narrowString = false;
  char16_t conv = 0;
};

// Appends body, filled up to the field width. Left alignment overrides zero fill, and text is
// filled with spaces even with the 0 flag. An unset width of -1 is never above the length, so body
// is added as is.
void Pad(std::u16string& out, const std::u16string& body, const Spec& sp, bool numeric) {
  int len = static_cast<int>(body.size());
  if (sp.width <= len) {
    out += body;
    return;
  }
  int fill = sp.width - len;
  if (sp.left) {
    out += body;
    out.append(static_cast<size_t>(fill), u' ');
  } else if (sp.zero && numeric) {
    // zeros go after the sign or 0x prefix
    size_t prefix = 0;
    // For "%08d" of -42, fill is 5 and prefix 1, giving "-0000042". For "%#010x" of 255 the prefix
    // is the two units "0x", giving "0x000000ff".
    if (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' ')) prefix = 1;
    if (body.size() >= prefix + 2 && body[prefix] == u'0' && (body[prefix + 1] == u'x' || body[prefix + 1] == u'X'))
      prefix += 2;
    out.append(body, 0, prefix);
    out.append(static_cast<size_t>(fill), u'0');
    out.append(body, prefix, std::u16string::npos);
  } else {
    out.append(static_cast<size_t>(fill), u' ');
    out += body;
  }
}

// Converts by the kind the argument really has, so a mismatched conversion still reads the right
// member: a Double under %d loses its fraction, and pointers and strings give their address.
std::int64_t AsInt(const fmtdetail::Arg& a) {
  switch (a.kind) {
    case fmtdetail::Arg::Double: return static_cast<std::int64_t>(a.d);
    case fmtdetail::Arg::Ptr: return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(a.p));
    case fmtdetail::Arg::WStr: return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(a.ws));
    case fmtdetail::Arg::NStr: return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(a.ns));
    default: return a.i;
  }
}

double AsDouble(const fmtdetail::Arg& a) {
  if (a.kind == fmtdetail::Arg::Double) return a.d;
  // Passing through uint64_t keeps values above INT64_MAX positive.
  if (a.kind == fmtdetail::Arg::UInt) return static_cast<double>(static_cast<std::uint64_t>(a.i));
  return static_cast<double>(AsInt(a));
}

std::u16string Widen(const char* s) { return CString(s).str(); }

}  // namespace

std::u16string CString::FormatImpl(const char16_t* fmt, const fmtdetail::Arg* args, size_t count) {
  std::u16string out;
  if (!fmt) return out;
  size_t next = 0;
  // Hands out arguments strictly in order. A "*" width or precision takes its own before the
  // value: "%*d" with 5 and 42 gives "   42".
  auto take = [&]() -> fmtdetail::Arg {
    if (next < count) return args[next++];
    return fmtdetail::Arg{};  // a missing argument formats as 0 / empty
  };
  for (const char16_t* p = fmt; *p; ++p) {
    if (*p != u'%') {
      out += *p;
      continue;
    }
    ++p;
    // A lone "%" at the end of the format is dropped.
    if (!*p) break;
    if (*p == u'%') {
      out += u'%';
      continue;
    }
    Spec sp;
    for (;; ++p) {
      if (*p == u'-') sp.left = true;
      else if (*p == u'+') sp.plus = true;
      else if (*p == u' ') sp.space = true;
      else if (*p == u'0') sp.zero = true;
      else if (*p == u'#') sp.alt = true;
      else break;
    }
    if (*p == u'*') {
      int w = static_cast<int>(AsInt(take()));
      // A negative "*" width means left alignment with the absolute value, as in printf.
      if (w < 0) { sp.left = true; w = -w; }
      sp.width = w;
      ++p;
    } else {
      while (*p >= u'0' && *p <= u'9') {
        // The first digit replaces the -1 marker by 0 before adding: "12" makes width 1, then 12.
        sp.width = (sp.width < 0 ? 0 : sp.width) * 10 + (*p - u'0');
        ++p;
      }
    }
    if (*p == u'.') {
      ++p;
      sp.precision = 0;
      if (*p == u'*') {
        sp.precision = static_cast<int>(AsInt(take()));
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') {
          sp.precision = sp.precision * 10 + (*p - u'0');
          ++p;
        }
      }
    }
    // length modifiers
    for (;;) {
      if (*p == u'h') { sp.lengthBits = 16; sp.narrowString = true; ++p; }
      else if (*p == u'l') {
        ++p;
        // A single l keeps 32 bits, as Win32 long has; only ll or I64 selects 64.
        if (*p == u'l') { sp.lengthBits = 64; ++p; }
      } else if (*p == u'L' || *p == u'z' || *p == u'j' || *p == u't') { ++p; }
      else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') { sp.lengthBits = 64; p += 3; }
      else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') { sp.lengthBits = 32; p += 3; }
      else break;
    }
    if (!*p) break;
    sp.conv = *p;
    switch (sp.conv) {
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        fmtdetail::Arg a = take();
        std::int64_t v = AsInt(a);
        bool isSigned = sp.conv == u'd' || sp.conv == u'i';
        std::uint64_t mag;
        bool neg = false;
        if (sp.lengthBits == 64) {
          // Negating INT64_MIN directly would overflow. Adding 1 first gives -9223372036854775807,
          // which can be negated, and the last 1 is added back unsigned.
          if (isSigned && v < 0) { neg = true; mag = static_cast<std::uint64_t>(-(v + 1)) + 1; }
          else mag = static_cast<std::uint64_t>(v);
        } else if (sp.lengthBits == 16) {
          if (isSigned) {
            // The value is cut to the requested size before its sign is judged: 40000 prints as
            // -25536 with %hd, and -1 as 65535 with %hu.
            auto s16 = static_cast<std::int16_t>(v);
            neg = s16 < 0;
            mag = neg ? static_cast<std::uint64_t>(-static_cast<std::int32_t>(s16)) : static_cast<std::uint64_t>(s16);
          } else {
            mag = static_cast<std::uint16_t>(v);
          }
        } else {
          if (isSigned) {
            auto s32 = static_cast<std::int32_t>(v);
            neg = s32 < 0;
            mag = neg ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(s32)) : static_cast<std::uint64_t>(s32);
          } else {
            mag = static_cast<std::uint32_t>(v);
          }
        }
        unsigned base = (sp.conv == u'x' || sp.conv == u'X') ? 16 : (sp.conv == u'o' ? 8 : 10);
        const char16_t* digits = sp.conv == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
        std::u16string num;
        // Collects digits from the lowest up, so precision zeros appended at the end become
        // leading ones after the reversal. "%.5d" of -42 goes "24", "24000", "00042" and, with the
        // sign, "-00042".
        while (mag) {
          num += digits[mag % base];
          mag /= base;
        }
        // Zero leaves the loop without digits. It prints as "0", but as nothing with an explicit
        // precision of 0.
        if (num.empty() && sp.precision != 0) num = u"0";
        if (sp.precision > 0 && static_cast<int>(num.size()) < sp.precision)
          num.append(static_cast<size_t>(sp.precision) - num.size(), u'0');
        std::reverse(num.begin(), num.end());
        std::u16string body;
        if (neg) body += u'-';
        else if (isSigned && sp.plus) body += u'+';
        else if (isSigned && sp.space) body += u' ';
        if (sp.alt && base == 16 && num != u"0") body += sp.conv == u'X' ? u"0X" : u"0x";
        if (sp.alt && base == 8 && (num.empty() || num[0] != u'0')) body += u'0';
        body += num;
        Spec padSpec = sp;
        // A precision switches zero fill off, as in printf: "%08.3d" of 5 gives five spaces and
        // "005".
        if (sp.precision >= 0) padSpec.zero = false;
        Pad(out, body, padSpec, true);
        break;
      }
      case u'c':
      case u'C': {
        fmtdetail::Arg a = take();
        std::u16string body(1, static_cast<char16_t>(AsInt(a)));
        Pad(out, body, sp, false);
        break;
      }
      case u's':
      case u'S': {
        fmtdetail::Arg a = take();
        std::u16string body;
        // The argument's own kind decides between wide and narrow text, so %s and %S behave alike.
        // A number passed here gives an empty body.
        if (a.kind == fmtdetail::Arg::WStr) body = a.ws ? a.ws : u"(null)";
        else if (a.kind == fmtdetail::Arg::NStr) body = a.ns ? Widen(a.ns) : u"(null)";
        else if (a.kind == fmtdetail::Arg::Ptr && !a.p) body = u"(null)";
        // Precision limits the UTF-16 units after widening. A negative one, possible through "*",
        // means no limit.
        if (sp.precision >= 0 && static_cast<int>(body.size()) > sp.precision) body.resize(static_cast<size_t>(sp.precision));
        Pad(out, body, sp, false);
        break;
      }
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
      case u'a':
      case u'A': {
        double d = AsDouble(take());
        // Rebuilds the conversion as a narrow format with "*.*" and lets snprintf do signs, digits
        // and padding, so Pad is not called.
        char spec[32];
        int n = 0;
        spec[n++] = '%';
        if (sp.left) spec[n++] = '-';
        if (sp.plus) spec[n++] = '+';
        if (sp.space) spec[n++] = ' ';
        if (sp.zero) spec[n++] = '0';
        if (sp.alt) spec[n++] = '#';
        n += std::snprintf(spec + n, sizeof(spec) - static_cast<size_t>(n), "%s", "*.*");
        spec[n++] = static_cast<char>(sp.conv);
        spec[n] = 0;
        char buf[512];
        // These caps keep the result inside buf: the largest double has 309 integer digits, and a
        // sign, a point and 100 decimals bring it to 411 characters.
        int w = sp.width < 0 ? 0 : std::min(sp.width, 256);
        int prec = sp.precision < 0 ? 6 : std::min(sp.precision, 100);
        std::snprintf(buf, sizeof(buf), spec, w, prec, d);
        out += Widen(buf);
        break;
      }
      case u'p': {
        fmtdetail::Arg a = take();
        char buf[32];
        // Fixed at 16 upper-case hex digits without a prefix, whatever the pointer size.
        std::snprintf(buf, sizeof(buf), "%016llX", static_cast<unsigned long long>(AsInt(a)));
        Pad(out, Widen(buf), sp, false);
        break;
      }
      case u'n':
        // Stores nothing through the argument, but consumes it so that later conversions stay
        // matched with theirs.
        take();
        break;
      default:
        // An unknown conversion prints its letter alone and takes no value argument.
        out += sp.conv;
        break;
    }
  }
  return out;
}
