/*
 * Resolves city names to list positions and positions to page forms, and bounds coordinates.
 */
#include "pages/core/AstroRules.h"

namespace pagerules {

int FindCityByName(const std::vector<CString>& names, const CString& strName) {
  int nFound = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == strName) nFound = static_cast<int>(i);
  return nFound;
}

int FindUserCity(const std::vector<CString>& names, const CString& strName) {
  const int n = FindCityByName(names, strName);
  // A missing name comes back as 0, below the fixed count, so this one test rejects both it and
  // the built-in cities.
  return n >= kAstroFixedCities ? n : -1;
}

bool IsCityNameTaken(const std::vector<CString>& names, const CString& strName) {
  for (const CString& name : names)
    if (name.CompareNoCase(strName.GetString()) == 0) return true;
  return false;
}

CityForm CityFormOf(int nSelection) {
  if (nSelection >= kAstroFixedCities) return CityForm::UserCity;
  return nSelection > 0 ? CityForm::BuiltIn : CityForm::UserDefined;
}

UINT MaxMinSec(UINT nDegrees, UINT nMaxDegrees) { return nDegrees < nMaxDegrees ? 59 : 0; }

void CleanCoordinate(int& nDeg, int& nMin, int& nSec, int nMaxDeg) {
  if (nDeg < nMaxDeg) {
    // Excess minutes are capped, not carried: with a maximum of 90, 45 degrees 75 minutes becomes
    // 45 degrees 59 minutes.
    if (nMin >= 60) nMin = 59;
    if (nSec >= 60) nSec = 59;
  } else {
    nDeg = nMaxDeg;
    nMin = nSec = 0;
  }
}

}  // namespace pagerules
