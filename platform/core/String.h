// CString: a text of UTF-16 code units, so lengths and stored counts match
// the controller tools' files exactly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Types.h"

// Wraps a std::u16string in an interface of int lengths and indexes, implicit conversions and
// printf-style formatting. Format and AppendFormat turn their arguments into fmtdetail::Arg values
// through the MakeArg overloads, gather them in an array on the stack and hand it to the
// non-template FormatImpl. The Args borrow their text pointers, which have to last for that one
// call. Null UTF-16 pointers count as empty text in the inline constructors, assignments, appends
// and comparisons. Equality, order and std::hash work on the same code units, so a CString can key
// a map or a hash table.
class CString;

namespace fmtdetail {

// One argument of CString::Format, captured by type so that a CString can be
// passed where the format says %s.
struct Arg {
  // kind says which member holds the value. The text pointers are borrowed and carry no length, so
  // the formatter can know a text just up to its first NUL, and the caller's strings must outlive
  // the formatting.
  enum Kind { Int, UInt, Double, WStr, NStr, Ptr } kind = Int;
  std::int64_t i = 0;
  double d = 0.0;
  const char16_t* ws = nullptr;
  const char* ns = nullptr;
  const void* p = nullptr;
};

// Declared ahead of CString::Format because a namespace-qualified call sees just the overloads
// declared before the template; the body has to wait until CString is complete.
Arg MakeArg(const CString& s);
inline Arg MakeArg(const char16_t* s) { Arg a; a.kind = Arg::WStr; a.ws = s; return a; }
// Without this overload a mutable buffer would match the T* template better than const char16_t*
// and be captured as an address instead of a text.
inline Arg MakeArg(char16_t* s) { return MakeArg(static_cast<const char16_t*>(s)); }
inline Arg MakeArg(const char* s) { Arg a; a.kind = Arg::NStr; a.ns = s; return a; }
inline Arg MakeArg(char* s) { return MakeArg(static_cast<const char*>(s)); }
inline Arg MakeArg(const std::u16string& s) { return MakeArg(s.c_str()); }
inline Arg MakeArg(const std::string& s) { return MakeArg(s.c_str()); }
inline Arg MakeArg(double v) { Arg a; a.kind = Arg::Double; a.d = v; return a; }
inline Arg MakeArg(float v) { return MakeArg(static_cast<double>(v)); }
inline Arg MakeArg(long double v) { return MakeArg(static_cast<double>(v)); }
inline Arg MakeArg(std::nullptr_t) { Arg a; a.kind = Arg::Ptr; return a; }
template <typename T>
Arg MakeArg(T* p) { Arg a; a.kind = Arg::Ptr; a.p = p; return a; }
template <typename T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>)
Arg MakeArg(T v) {
  Arg a;
  if constexpr (std::is_enum_v<T>) {
    a.kind = Arg::Int;
    a.i = static_cast<std::int64_t>(v);
  } else if constexpr (std::is_unsigned_v<T>) {
    a.kind = Arg::UInt;
    // The bits are kept in the signed field and kind tells how to read them: 0xFFFFFFFFu is stored
    // as 4294967295, while the largest 64-bit value is stored as -1 with kind UInt. bool and
    // char16_t come this way too.
    a.i = static_cast<std::int64_t>(static_cast<std::uint64_t>(v));
  } else {
    a.kind = Arg::Int;
    a.i = static_cast<std::int64_t>(v);
  }
  return a;
}

}  // namespace fmtdetail

class CString {
 public:
  CString() = default;
  CString(const char16_t* s) : m_s(s ? s : u"") {}
  // Copies exactly n units, inner NULs included, without looking for a terminator, so s must have
  // n readable units; a negative n gives an empty text.
  CString(const char16_t* s, int n) : m_s(s ? std::u16string(s, n > 0 ? n : 0) : std::u16string()) {}
  CString(char16_t ch, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, ch) {}
  // From UTF-8 (ASCII in practice): used for literal narrow texts.
  CString(const char* s);
  CString(const std::u16string& s) : m_s(s) {}
  CString(std::u16string&& s) : m_s(std::move(s)) {}
  CString(std::u16string_view s) : m_s(s) {}

  // Counts code units, not characters: a character stored as a surrogate pair counts 2.
  int GetLength() const { return static_cast<int>(m_s.size()); }
  BOOL IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  // There is no range check: i must lie in 0..GetLength(), where the last value yields the
  // terminating NUL, and a negative i turns into a huge index. For SetAt, i must be below
  // GetLength().
  char16_t GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }
  void SetAt(int i, char16_t ch) { m_s[static_cast<size_t>(i)] = ch; }
  char16_t operator[](int i) const { return m_s[static_cast<size_t>(i)]; }
  // The pointer goes stale as soon as the text is changed or destroyed.
  operator const char16_t*() const { return m_s.c_str(); }
  const char16_t* GetString() const { return m_s.c_str(); }

  CString Left(int n) const;
  CString Right(int n) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString SpanIncluding(const char16_t* set) const;
  CString SpanExcluding(const char16_t* set) const;

  int Find(char16_t ch, int start = 0) const;
  int Find(const char16_t* sub, int start = 0) const;
  int ReverseFind(char16_t ch) const;
  int FindOneOf(const char16_t* set) const;

  int Replace(char16_t from, char16_t to);
  int Replace(const char16_t* from, const char16_t* to);
  int Remove(char16_t ch);
  int Insert(int index, char16_t ch);
  int Insert(int index, const char16_t* s);
  int Delete(int index, int count = 1);

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char16_t ch);
  CString& Trim(const char16_t* set);
  CString& TrimLeft();
  CString& TrimLeft(char16_t ch);
  CString& TrimLeft(const char16_t* set);
  CString& TrimRight();
  CString& TrimRight(char16_t ch);
  CString& TrimRight(const char16_t* set);

  int Compare(const char16_t* s) const;
  int CompareNoCase(const char16_t* s) const;
  CString Tokenize(const char16_t* delims, int& start) const;

  // Raw buffer access; ReleaseBuffer(-1) takes the length up to the first NUL.
  char16_t* GetBuffer(int minLength = 0);
  char16_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  CString& operator=(const char16_t* s) { m_s = s ? s : u""; return *this; }
  CString& operator=(char16_t ch) { m_s.assign(1, ch); return *this; }
  CString& operator=(const char* s) { *this = CString(s); return *this; }
  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char16_t* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char16_t ch) { m_s += ch; return *this; }
  CString& operator+=(const char* s) { m_s += CString(s).m_s; return *this; }

  // Windows wide-printf rules: %s/%ls take wide text (a CString or a UTF-16
  // pointer), %hs narrow text, %d/%ld/%u/%x 32 bits, %lld/%I64d 64 bits,
  // %c a UTF-16 unit, %f/%e/%g doubles, %% a per cent sign, * widths.
  template <typename... Args>
  void Format(const char16_t* fmt, const Args&... args) {
    // The spare element keeps the array non-empty when there are no arguments, so data() is a real
    // pointer; the count passed on leaves it out. With two arguments the array has 3 elements and
    // the count is 2.
    std::array<fmtdetail::Arg, sizeof...(Args) + 1> a{fmtdetail::MakeArg(args)...};
    // The result is built in a separate string before m_s is replaced, so a text may be among its
    // own arguments, as in s.Format(u"%s!", s).
    m_s = FormatImpl(fmt, a.data(), sizeof...(Args));
  }
  template <typename... Args>
  void AppendFormat(const char16_t* fmt, const Args&... args) {
    std::array<fmtdetail::Arg, sizeof...(Args) + 1> a{fmtdetail::MakeArg(args)...};
    m_s += FormatImpl(fmt, a.data(), sizeof...(Args));
  }
  template <typename... Args>
  static CString Formatted(const char16_t* fmt, const Args&... args) {
    CString s;
    s.Format(fmt, args...);
    return s;
  }

  // Conversions for the Linux side (file names, Qt, logs).
  std::string ToUtf8() const;
  static CString FromUtf8(std::string_view s);
  const std::u16string& str() const { return m_s; }
  std::u16string& str() { return m_s; }

  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  // A null b equals an empty text. b is read up to its first NUL, so a text with an inner NUL
  // never equals it.
  friend bool operator==(const CString& a, const char16_t* b) { return a.m_s == (b ? b : u""); }
  friend bool operator==(const char16_t* a, const CString& b) { return b == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
  friend bool operator!=(const char16_t* a, const CString& b) { return !(b == a); }
  // Orders by code unit value, without language or case rules: u"Z" (0x5A) comes before u"a"
  // (0x61).
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
  friend bool operator>(const CString& a, const CString& b) { return b.m_s < a.m_s; }
  friend bool operator<=(const CString& a, const CString& b) { return !(b.m_s < a.m_s); }
  friend bool operator>=(const CString& a, const CString& b) { return !(a.m_s < b.m_s); }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
  friend CString operator+(const CString& a, const char16_t* b) { CString r(a); r += b; return r; }
  friend CString operator+(const char16_t* a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, char16_t b) { CString r(a); r += b; return r; }
  friend CString operator+(char16_t a, const CString& b) { CString r(a); r += b; return r; }

 private:
  static std::u16string FormatImpl(const char16_t* fmt, const fmtdetail::Arg* args, size_t count);
  std::u16string m_s;
};

namespace fmtdetail {
inline Arg MakeArg(const CString& s) { Arg a; a.kind = Arg::WStr; a.ws = s.GetString(); return a; }
}  // namespace fmtdetail

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};

// Length of a NUL-terminated UTF-16 text.
int WideLength(const char16_t* s);
