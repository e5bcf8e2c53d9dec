/*
 * Keeps the built-in cities at the front of a list and turns the entries behind them into
 * fixed-width text and back. Parsing appends, so the list has to be reset first if the user cities
 * are to start at entry 12. The reset, the writer and the parser all reach the numbers through one
 * accessor, which keeps their order the same.
 */
#include "shell/core/AstroCities.h"

#include <algorithm>
#include <cstdio>

CAstroCityArray g_astroCities;

namespace {
struct FixedCity {
  const char16_t* name;
  int values[9];
};
// The numbers follow the order in Value: Berlin is 13 degrees 24 minutes 41 seconds east, 52
// degrees 31 minutes 24 seconds north, time-zone index 1.
const FixedCity kFixed[ASTRO_FIXED_CITIES] = {
    {u"User-defined", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {u"Germany - Berlin", {0, 13, 24, 41, 0, 52, 31, 24, 1}},
    {u"US - Washington", {1, 77, 2, 10, 0, 38, 53, 42, 17}},
    {u"UK - London", {1, 0, 7, 34, 0, 51, 30, 1, 0}},
    {u"France - Paris", {0, 2, 21, 4, 0, 48, 51, 24, 1}},
    {u"Russia - Moscow", {0, 37, 37, 3, 0, 55, 45, 21, 3}},
    {u"Netherland - Amsterdam", {0, 4, 53, 32, 0, 52, 22, 23, 1}},
    {u"China - Beijing", {0, 116, 24, 27, 0, 39, 54, 15, 8}},
    {u"Japan - Tokyo", {0, 139, 41, 30, 0, 35, 41, 22, 9}},
    {u"Turkey - Ankara", {0, 32, 51, 15, 0, 39, 55, 15, 2}},
    {u"Italy - Rome", {0, 12, 28, 56, 0, 41, 53, 44, 1}},
    {u"Spain - Madrid", {1, 3, 42, 1, 0, 40, 25, 0, 1}},
};

// The nine values of a record in file order.
int* Value(AstroCity& c, int i) {
  // The table points into the caller's record, so a write through the result changes that record;
  // i must be 0 to 8.
  int* fields[9] = {&c.m_nEastWest,   &c.m_nLonDeg, &c.m_nLonMin, &c.m_nLonSec,   &c.m_nNorthSouth,
                    &c.m_nLatDeg,     &c.m_nLatMin, &c.m_nLatSec, &c.m_nTimeZone};
  return fields[i];
}

// Sets the flag on a wrong character but never clears it, so one flag can collect the faults of a
// whole line.
int HexDigit(char16_t c, bool* bad) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  *bad = true;
  return 0;
}
}  // namespace

void ResetAstroCities(CAstroCityArray& cities) {
  cities.resize(ASTRO_FIXED_CITIES);
  for (int i = 0; i < ASTRO_FIXED_CITIES; ++i) {
    AstroCity& c = cities[static_cast<size_t>(i)];
    c.m_strName = kFixed[i].name;
    for (int v = 0; v < 9; ++v) *Value(c, v) = kFixed[i].values[v];
  }
}

std::u16string FormatAstroCityLine(const AstroCity& city) {
  std::u16string line(city.m_strName.GetString(), static_cast<size_t>(city.m_strName.GetLength()));
  // Pads a short name and cuts a long one, so the values start at unit 25 whatever the name.
  line.resize(ASTRO_NAME_UNITS, u' ');
  AstroCity c = city;
  for (int i = 0; i < 9; ++i) {
    char hex[16];
    // The mask keeps each value at two digits: 116 becomes "74", and anything above 255 loses its
    // upper bits.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(*Value(c, i)) & 0xFF);
    line += static_cast<char16_t>(hex[0]);
    line += static_cast<char16_t>(hex[1]);
  }
  line += u'\n';
  return line;
}

int ParseAstroCityFile(const std::string& bytes, CAstroCityArray& cities) {
  // The file as code units, with one zero unit past its end.
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  // Text after the last line feed forms no line and is not read.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), u'\n'));
  int malformed = 0;
  size_t lineStart = 0;
  for (size_t k = 0; k < lines; ++k) {
    const size_t at = ASTRO_LINE_UNITS * k;
    // Where this line really ends, to tell a damaged file.
    size_t lf = text.find(u'\n', lineStart);
    // If the first line has 43 units, 43 differs from 44; the second then starts at 43 instead of
    // 44 and counts as malformed too.
    bool bad = lf - lineStart + 1 != ASTRO_LINE_UNITS || lineStart != at;
    lineStart = lf + 1;
    // Units past the end read as NUL, which marks the line bad instead of reading outside the
    // text.
    auto unit = [&](size_t i) { return at + i < text.size() ? text[at + i] : u'\0'; };
    AstroCity city;
    std::u16string name;
    for (size_t i = 0; i < ASTRO_NAME_UNITS; ++i) name += unit(i);
    // A line feed or NUL inside the name field belongs to a damaged line.
    if (size_t cut = name.find_first_of(std::u16string(u"\n\0", 2)); cut != std::u16string::npos) {
      name.resize(cut);
      bad = true;
    }
    size_t end = name.find_last_not_of(u' ');
    name.resize(end == std::u16string::npos ? 0 : end + 1);
    city.m_strName = CString(name.c_str(), static_cast<int>(name.size()));
    for (int v = 0; v < 9; ++v) {
      int hi = HexDigit(unit(ASTRO_NAME_UNITS + 2 * static_cast<size_t>(v)), &bad);
      int lo = HexDigit(unit(ASTRO_NAME_UNITS + 2 * static_cast<size_t>(v) + 1), &bad);
      *Value(city, v) = hi * 16 + lo;
    }
    if (bad) ++malformed;
    cities.push_back(std::move(city));
  }
  return malformed;
}

std::string FormatAstroCityFile(const CAstroCityArray& cities) {
  std::string bytes;
  for (size_t i = ASTRO_FIXED_CITIES; i < cities.size(); ++i)
    for (char16_t u : FormatAstroCityLine(cities[i])) {
      bytes += static_cast<char>(u & 0xFF);
      bytes += static_cast<char>(u >> 8);
    }
  return bytes;
}
