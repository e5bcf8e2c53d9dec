// The cities of the astronomical clock: an entry "User-defined", eleven
// built-in cities and the cities the user saved (entries from 12 on). The
// user cities live in the file "Astro.Property" of the settings folder: one
// line of 44 UTF-16LE code units per city, no byte-order mark, no header:
// the name padded with spaces to 25 units, nine values of two upper-case
// hexadecimal digits each, a line feed.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Core.h"

struct AstroCity {
  CString m_strName;       // at most 25 characters
  int m_nEastWest = 0;     // 0 east, 1 west
  int m_nLonDeg = 0, m_nLonMin = 0, m_nLonSec = 0;
  int m_nNorthSouth = 0;   // 0 north, 1 south
  int m_nLatDeg = 0, m_nLatMin = 0, m_nLatSec = 0;
  int m_nTimeZone = 0;     // index into the astronomical clock page's time-zone list

  friend bool operator==(const AstroCity&, const AstroCity&) = default;
};

using CAstroCityArray = std::vector<AstroCity>;

// The application-wide list.
extern CAstroCityArray g_astroCities;

constexpr int ASTRO_FIXED_CITIES = 12;
constexpr int ASTRO_LINE_UNITS = 44;
constexpr int ASTRO_NAME_UNITS = 25;

// Makes the list exactly the twelve fixed entries.
void ResetAstroCities(CAstroCityArray& cities);
// One file line (44 units, the line feed included).
std::u16string FormatAstroCityLine(const AstroCity& city);
// Appends the cities of a file's bytes to the list: line k at unit 44 x k,
// as many lines as the file holds line feeds. A name is cut at its trailing
// spaces; a character that is not a hexadecimal digit counts as 0. Lines
// that are not exactly 44 units long (a damaged file) are still read at
// their fixed places; the result says how many lines were malformed
// (wrong length, a value field that is not all hexadecimal digits).
int ParseAstroCityFile(const std::string& bytes, CAstroCityArray& cities);
// The file's bytes for the user cities (entries from 12 on); empty when there are none.
std::string FormatAstroCityFile(const CAstroCityArray& cities);
