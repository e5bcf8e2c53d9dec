// CAstroClock: the astronomical clock's page (412): the location picked from
// the application's city list (g_astroCities) with its longitude, latitude
// and time zone; "User-defined" takes a new city that "Save" adds to the
// list, a user city can be updated or removed. The list changes at once,
// whether the sheet is then cancelled or not.
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

struct AstroCity;

constexpr UINT IDD_ASTRO_PAGE = 4581;
constexpr UINT IDC_AC_LOCATION = 1565;
constexpr UINT IDC_AC_INFO_GROUP = 1007;
constexpr UINT IDC_AC_NAME_LABEL = 1275;
constexpr UINT IDC_AC_NAME = 1006;
constexpr UINT IDC_AC_EAST_WEST = 1557;
constexpr UINT IDC_AC_LON_DEG = 1271;
constexpr UINT IDC_AC_LON_DEG_SPIN = 1273;
constexpr UINT IDC_AC_LON_MIN = 1272;
constexpr UINT IDC_AC_LON_MIN_SPIN = 1274;
constexpr UINT IDC_AC_LON_SEC = 1555;
constexpr UINT IDC_AC_LON_SEC_SPIN = 1556;
constexpr UINT IDC_AC_LON_DEG_SIGN = 1184;
constexpr UINT IDC_AC_NORTH_SOUTH = 1564;
constexpr UINT IDC_AC_LAT_DEG = 1558;
constexpr UINT IDC_AC_LAT_DEG_SPIN = 1559;
constexpr UINT IDC_AC_LAT_MIN = 1560;
constexpr UINT IDC_AC_LAT_MIN_SPIN = 1561;
constexpr UINT IDC_AC_LAT_SEC = 1562;
constexpr UINT IDC_AC_LAT_SEC_SPIN = 1563;
constexpr UINT IDC_AC_LAT_DEG_SIGN = 1188;
constexpr UINT IDC_AC_TIME_ZONE = 1270;
constexpr UINT IDC_AC_PROTECTION = 1269;
constexpr UINT IDC_AC_SAVE = 1268;
constexpr UINT IDC_AC_REMOVE = 1267;

class CAstroClock : public CBlockPage {
  DECLARE_DYNAMIC(CAstroClock)

 public:
  CAstroClock();
  ~CAstroClock() override;
  int m_nLocation = 0;
  CString m_strLocation;
  int m_nEastWest = 0;
  UINT m_nLonDeg = 0, m_nLonMin = 0, m_nLonSec = 0;
  int m_nNorthSouth = 0;
  UINT m_nLatDeg = 0, m_nLatMin = 0, m_nLatSec = 0;
  int m_nTimeZone = 0;
  BOOL m_bProtection = FALSE;
  UINT m_nLonMaxMinSec = 59, m_nLatMaxMinSec = 59;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 protected:
  void FillCityCombo();
  // The city list changed: the combo is filled again and keeps the city it
  // showed, found by name; a city gone from the list leaves the page on
  // "User-defined" with the city's name and values, ready to be saved.
  void RefillCityCombo();
  // Every open clock page refills its combo (in simulation several clock
  // sheets can be open at once).
  static void RefillOpenCityCombos();
  // The name of the selected city; empty for "User-defined".
  CString SelectedCityName();
  // The city into the list (a new one at its end) and every combo refilled,
  // this page's showing it.
  void StoreCity(const AstroCity& city);
  // The page's form for the selected city; bLoad: the city's values into
  // the controls.
  void ShowCity(BOOL bLoad);
  void OnChangeField(UINT nID);
  void OnSaveCity();
  void OnRemoveCity();
  int Number(UINT nID);
  void SetNumber(UINT nID, int n);
  // TRUE while a city's values are put into the controls.
  BOOL m_bLoading = FALSE;
};

// The astronomical clock's live record.
class CAstroRecord : public CPageRecord {
 public:
  int nLocation = 0, nEastWest = 0, nLonDeg = 0, nLonMin = 0, nLonSec = 0;
  int nNorthSouth = 0, nLatDeg = 0, nLatMin = 0, nLatSec = 0, nTimeZone = 0, nProtection = 0;
  CString strLocation;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
