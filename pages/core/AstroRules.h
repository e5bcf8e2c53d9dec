// The astronomical clock page's rules: which city of the list a stored
// location name selects, the three forms of the page by selection, the
// coordinate bounds and the clean-up before a city is saved.
#pragma once

#include <vector>

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

constexpr int kAstroFixedCities = 12;
constexpr int kMaxLongitude = pageranges::kMaxLongitude;
constexpr int kMaxLatitude = pageranges::kMaxLatitude;
constexpr int kMaxCityName = 25;

// The index of the last entry named exactly so (case counts); 0
// ("User-defined") when none is.
int FindCityByName(const std::vector<CString>& names, const CString& strName);

// The user city named exactly so (the last such entry), or -1 when the
// list holds none: a city is changed or removed by its name, whatever
// other sheets did to the list meanwhile.
int FindUserCity(const std::vector<CString>& names, const CString& strName);
// Whether an entry has this name, letter case ignored (a new city must not
// take a listed name in other letters).
bool IsCityNameTaken(const std::vector<CString>& names, const CString& strName);

enum class CityForm { UserDefined, BuiltIn, UserCity };
CityForm CityFormOf(int nSelection);

// The largest minutes and seconds at a number of degrees: 59 below the
// maximum degrees, 0 at it.
UINT MaxMinSec(UINT nDegrees, UINT nMaxDegrees);
// Before a city is saved: below the maximum degrees minutes and seconds of
// 60 and above become 59; at or above it the degrees become the maximum
// and minutes and seconds 0.
void CleanCoordinate(int& nDeg, int& nMin, int& nSec, int nMaxDeg);

}  // namespace pagerules
