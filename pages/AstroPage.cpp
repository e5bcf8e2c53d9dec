/*
 * Lets the user pick a city or type coordinates and a time zone for an astronomical clock block,
 * and maintains the city list that the open pages share. ShowCity switches the form between the
 * user-defined entry, fixed cities and the user's own cities, and loads a chosen city's values.
 * Saving or removing changes g_astroCities and then refills the combo of every registered page. A
 * combo index is also an index into that list, so the two must keep the same order; since indexes
 * shift when cities go, cities are found again by name.
 */
#include "pages/AstroPage.h"

#include <algorithm>
#include <vector>

#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "pages/core/AstroRules.h"
#include "platform/ui/CommCtrl.h"
#include "shell/core/AstroCities.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CAstroClock, CBlockPage)

namespace {
constexpr UINT IDS_ENTER_LOCATION = 7130, IDS_CITY_NAME_TAKEN = 7131, IDS_CITY_SAVED = 7132;

// The controls that are enabled or disabled as one group, spin buttons included, so that a
// disabled edit can't be changed through its spin.
const std::initializer_list<UINT> kCoordinateIds = {IDC_AC_EAST_WEST,   IDC_AC_LON_DEG,  IDC_AC_LON_MIN,
                                                    IDC_AC_LON_SEC,     IDC_AC_NORTH_SOUTH, IDC_AC_LAT_DEG,
                                                    IDC_AC_LAT_MIN,     IDC_AC_LAT_SEC,  IDC_AC_TIME_ZONE,
                                                    IDC_AC_LON_DEG_SPIN, IDC_AC_LON_MIN_SPIN, IDC_AC_LON_SEC_SPIN,
                                                    IDC_AC_LAT_DEG_SPIN, IDC_AC_LAT_MIN_SPIN, IDC_AC_LAT_SEC_SPIN};

// The clock pages whose window exists: a change of the city list refills
// each of their combos.
std::vector<CAstroClock*>& OpenPages() {
  // Created on the first call, so it doesn't depend on the order in which globals are set up. The
  // pointers don't own the pages; OnInitDialog adds them and the destructor takes them out.
  static std::vector<CAstroClock*> pages;
  return pages;
}

// Keeps the order of g_astroCities, so a position found in these names can be used directly as an
// index into the list.
std::vector<CString> CityNames() {
  std::vector<CString> names;
  names.reserve(g_astroCities.size());
  for (const AstroCity& c : g_astroCities) names.push_back(c.m_strName);
  return names;
}

}  // namespace

CAstroClock::CAstroClock() : CBlockPage(IDD_ASTRO_PAGE) {}

// Without this a later refill would reach a destroyed page. For a page that was never opened there
// is nothing to erase.
CAstroClock::~CAstroClock() { std::erase(OpenPages(), this); }

void CAstroClock::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Text(pDX, IDC_AC_LON_DEG, m_nLonDeg);
  DDV_MinMaxUInt(pDX, m_nLonDeg, 0, pagerules::kMaxLongitude);
  DDX_Text(pDX, IDC_AC_LON_MIN, m_nLonMin);
  // The limit for minutes and seconds isn't constant: OnCommand works it out again from the
  // degrees whenever these are edited. The latitude has its own limit, kept the same way.
  DDV_MinMaxUInt(pDX, m_nLonMin, 0, m_nLonMaxMinSec);
  DDX_Text(pDX, IDC_AC_LON_SEC, m_nLonSec);
  DDV_MinMaxUInt(pDX, m_nLonSec, 0, m_nLonMaxMinSec);
  DDX_Text(pDX, IDC_AC_LAT_DEG, m_nLatDeg);
  DDV_MinMaxUInt(pDX, m_nLatDeg, 0, pagerules::kMaxLatitude);
  DDX_Text(pDX, IDC_AC_LAT_MIN, m_nLatMin);
  DDV_MinMaxUInt(pDX, m_nLatMin, 0, m_nLatMaxMinSec);
  DDX_Text(pDX, IDC_AC_LAT_SEC, m_nLatSec);
  DDV_MinMaxUInt(pDX, m_nLatSec, 0, m_nLatMaxMinSec);
  DDX_CBIndex(pDX, IDC_AC_LOCATION, m_nLocation);
  DDX_CBIndex(pDX, IDC_AC_EAST_WEST, m_nEastWest);
  DDX_CBIndex(pDX, IDC_AC_NORTH_SOUTH, m_nNorthSouth);
  DDX_Text(pDX, IDC_AC_NAME, m_strLocation);
  DDV_MaxChars(pDX, m_strLocation, pagerules::kMaxCityName);
  DDX_CBIndex(pDX, IDC_AC_TIME_ZONE, m_nTimeZone);
  DDX_Check(pDX, IDC_AC_PROTECTION, m_bProtection);
}

BOOL CAstroClock::OnInitDialog() {
  auto fill = [this](UINT nID, std::initializer_list<const char16_t*> items) {
    auto* p = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    // A list that already has entries is left alone, so nothing is entered twice.
    if (!p || p->GetCount()) return;
    for (const char16_t* s : items) p->AddString(s);
  };
  fill(IDC_AC_EAST_WEST, {u"E", u"W"});
  fill(IDC_AC_NORTH_SOUTH, {u"N", u"S"});
  if (auto* pZone = static_cast<CComboBox*>(GetDlgItem(IDC_AC_TIME_ZONE)); pZone && !pZone->GetCount()) {
    // The stored time zone is the position in this list, so the order must not change. Positions 0
    // to 12 are GMT(+0) to GMT(+12) and 13 to 23 are GMT(-1) to GMT(-11); position 15, for
    // instance, is GMT(-3).
    for (int i = 0; i <= 12; ++i) pZone->AddString(CString::Formatted(u"GMT(+%d)", i));
    for (int i = 1; i <= 11; ++i) pZone->AddString(CString::Formatted(u"GMT(-%d)", i));
  }
  // Must come before the base class runs the exchange: it fills the combo and corrects
  // m_nLocation, which the exchange then selects.
  FillCityCombo();
  // Registers the page for refills, once only even if the dialog is initialised again.
  if (std::find(OpenPages().begin(), OpenPages().end(), this) == OpenPages().end()) OpenPages().push_back(this);
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  const struct {
    UINT nSpin;
    int nMax;
  } kSpins[] = {{IDC_AC_LON_DEG_SPIN, pagerules::kMaxLongitude}, {IDC_AC_LON_MIN_SPIN, 59}, {IDC_AC_LON_SEC_SPIN, 59},
                {IDC_AC_LAT_DEG_SPIN, pagerules::kMaxLatitude},  {IDC_AC_LAT_MIN_SPIN, 59}, {IDC_AC_LAT_SEC_SPIN, 59}};
  for (const auto& s : kSpins)
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(s.nSpin)))) p->SetRange32(0, s.nMax);
  SetDlgItemText(IDC_AC_LON_DEG_SIGN, CString(u"\u00B0"));
  SetDlgItemText(IDC_AC_LAT_DEG_SIGN, CString(u"\u00B0"));
  SetDlgItemText(1189, u"\"");  // seconds
  SetDlgItemText(1190, u"\"");
  // Limits the number of characters, not the value; three digits still allow 999, which the range
  // check in DoDataExchange rejects.
  if (auto* p = static_cast<CEdit*>(GetDlgItem(IDC_AC_LON_DEG))) p->LimitText(3);
  for (UINT nID : {IDC_AC_LON_MIN, IDC_AC_LON_SEC, IDC_AC_LAT_DEG, IDC_AC_LAT_MIN, IDC_AC_LAT_SEC})
    if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) p->LimitText(2);
  AttachParts({IDC_AC_LON_DEG, IDC_AC_LON_MIN, IDC_AC_LON_SEC});
  AttachParts({IDC_AC_LAT_DEG, IDC_AC_LAT_MIN, IDC_AC_LAT_SEC});
  if (auto* p = static_cast<CEdit*>(GetDlgItem(IDC_AC_NAME))) p->LimitText(pagerules::kMaxCityName);
  // Sets up the form only. Passing TRUE would overwrite the block's own coordinates with those of
  // the listed city.
  ShowCity(FALSE);
  if (IsSimulating()) CreateCurrentValueBox(30);
  return TRUE;
}

void CAstroClock::FillCityCombo() {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_AC_LOCATION));
  if (!pCombo) return;
  pCombo->ResetContent();
  for (const AstroCity& c : g_astroCities) pCombo->AddString(c.m_strName);
  // The stored index may be out of date if the list has changed since, so the name decides. A name
  // that isn't found gives entry 0, the user-defined one.
  m_nLocation = pagerules::FindCityByName(CityNames(), m_strLocation);
  pCombo->SetCurSel(m_nLocation);
}

// Takes the name from the combo and not from g_astroCities, because the shared list may already
// have changed while this combo still shows the old one. Entry 0 and no selection both give an
// empty name.
CString CAstroClock::SelectedCityName() {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_AC_LOCATION));
  const int s = pCombo ? pCombo->GetCurSel() : -1;
  CString strName;
  if (s > 0) pCombo->GetLBText(s, strName);
  return strName;
}

void CAstroClock::RefillCityCombo() {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_AC_LOCATION));
  if (!pCombo) return;
  // Must be read before the combo is cleared, as the selection is lost with the entries.
  const CString strShown = SelectedCityName();
  pCombo->ResetContent();
  for (const AstroCity& c : g_astroCities) pCombo->AddString(c.m_strName);
  const int nFound = strShown.IsEmpty() ? 0 : pagerules::FindCityByName(CityNames(), strShown);
  pCombo->SetCurSel(nFound);
  if (!strShown.IsEmpty() && nFound == 0) {
    // The city went from the list: its name and values stay on the page.
    m_bLoading = TRUE;
    SetDlgItemText(IDC_AC_NAME, strShown);
    m_bLoading = FALSE;
    ShowCity(FALSE);
    SetModified(TRUE);
  }
}

void CAstroClock::RefillOpenCityCombos() {
  // Walks a copy, so a change to the registered pages during a refill can't upset the loop. A page
  // stays registered until its destructor runs, so one whose window is already gone is passed
  // over.
  for (CAstroClock* pPage : std::vector<CAstroClock*>(OpenPages()))
    if (pPage->GetSafeHwnd()) pPage->RefillCityCombo();
}

// Replaces the user city of the same name, or appends the city if there is none. The position
// stays valid when the list's storage is reallocated, which a pointer or reference to an entry
// would not.
void CAstroClock::StoreCity(const AstroCity& city) {
  int a = pagerules::FindUserCity(CityNames(), city.m_strName);
  if (a < 0) {
    g_astroCities.push_back(city);
    a = static_cast<int>(g_astroCities.size()) - 1;
  } else {
    g_astroCities[static_cast<size_t>(a)] = city;
  }
  g_astroCities.shrink_to_fit();
  RefillOpenCityCombos();
  // Has to follow the refill: a new city has no entry in the combo before it, and the refill
  // itself selects the previously shown city again.
  if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_AC_LOCATION))) pCombo->SetCurSel(a);
}

int CAstroClock::Number(UINT nID) { return TextToInt(GetDlgItem(static_cast<int>(nID))->GetWindowText()); }

void CAstroClock::SetNumber(UINT nID, int n) { SetDlgItemText(nID, CString::Formatted(u"%d", n)); }

void CAstroClock::ShowCity(BOOL bLoad) {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_AC_LOCATION));
  const int s = pCombo ? pCombo->GetCurSel() : 0;
  switch (pagerules::CityFormOf(s)) {
    case pagerules::CityForm::UserCity:
      // The caption also carries state: OnSaveCity compares it with "Save" to tell a new city from
      // an update. Changing either caption text means changing that comparison too.
      SetDlgItemText(IDC_AC_SAVE, u"Update");
      ShowIds({IDC_AC_SAVE, IDC_AC_REMOVE}, TRUE);
      ShowIds({IDC_AC_NAME_LABEL, IDC_AC_NAME}, FALSE);
      EnableIds(kCoordinateIds, TRUE);
      break;
    case pagerules::CityForm::BuiltIn:
      ShowIds({IDC_AC_SAVE, IDC_AC_REMOVE, IDC_AC_NAME_LABEL, IDC_AC_NAME}, FALSE);
      // A fixed city's values can be seen but not edited, and with the save and remove buttons
      // hidden it can't be changed from this form.
      EnableIds(kCoordinateIds, FALSE);
      break;
    case pagerules::CityForm::UserDefined:
      SetDlgItemText(IDC_AC_SAVE, u"Save");
      ShowIds({IDC_AC_SAVE, IDC_AC_NAME_LABEL, IDC_AC_NAME}, TRUE);
      ShowIds({IDC_AC_REMOVE}, FALSE);
      EnableIds(kCoordinateIds, TRUE);
      break;
  }
  // Values are loaded only on request, and only if the selection is a valid position in the shared
  // list.
  if (!bLoad || s < 0 || s >= static_cast<int>(g_astroCities.size())) return;
  const AstroCity& c = g_astroCities[static_cast<size_t>(s)];
  // While this is set, OnChangeField won't clear minutes and seconds when a city's degrees happen
  // to be at the maximum.
  m_bLoading = TRUE;
  // For entry 0 the name field keeps what it holds, so the user's own text isn't replaced by the
  // entry's caption.
  if (s > 0) SetDlgItemText(IDC_AC_NAME, c.m_strName);
  static_cast<CComboBox*>(GetDlgItem(IDC_AC_EAST_WEST))->SetCurSel(c.m_nEastWest);
  SetNumber(IDC_AC_LON_DEG, c.m_nLonDeg);
  SetNumber(IDC_AC_LON_MIN, c.m_nLonMin);
  SetNumber(IDC_AC_LON_SEC, c.m_nLonSec);
  static_cast<CComboBox*>(GetDlgItem(IDC_AC_NORTH_SOUTH))->SetCurSel(c.m_nNorthSouth);
  SetNumber(IDC_AC_LAT_DEG, c.m_nLatDeg);
  SetNumber(IDC_AC_LAT_MIN, c.m_nLatMin);
  SetNumber(IDC_AC_LAT_SEC, c.m_nLatSec);
  static_cast<CComboBox*>(GetDlgItem(IDC_AC_TIME_ZONE))->SetCurSel(c.m_nTimeZone);
  m_bLoading = FALSE;
}

void CAstroClock::OnChangeField(UINT nID) {
  if (nID == IDC_BLOCK_NAME) return;  // the name has its own handler
  // Typed degrees at their maximum take no minutes and seconds; a city's
  // own values are put in as they are.
  const BOOL bTyped = !m_bLoading;
  const struct {
    UINT nDeg, nMin, nSec;
    int nMax;
  } kAxes[] = {{IDC_AC_LON_DEG, IDC_AC_LON_MIN, IDC_AC_LON_SEC, pagerules::kMaxLongitude},
               {IDC_AC_LAT_DEG, IDC_AC_LAT_MIN, IDC_AC_LAT_SEC, pagerules::kMaxLatitude}};
  for (const auto& a : kAxes) {
    // Only the degrees field that was just typed in can clear its own axis. With 30 minutes and 15
    // seconds entered, typing latitude degrees equal to kMaxLatitude sets both to 0 and leaves the
    // longitude alone.
    if (!bTyped || nID != a.nDeg || Number(a.nDeg) != a.nMax) continue;
    if (Number(a.nMin) == 0 && Number(a.nSec) == 0) continue;
    SetNumber(a.nMin, 0);
    SetNumber(a.nSec, 0);
    SetModified(TRUE);
    return;
  }
  SetModified(TRUE);
}

void CAstroClock::OnSaveCity() {
  CString strName = GetDlgItem(IDC_AC_NAME)->GetWindowText();
  strName.TrimRight();
  // The trimmed name goes back into the field, so the page shows what is checked and stored. A
  // name of blanks only becomes empty and is refused below.
  SetDlgItemText(IDC_AC_NAME, strName);
  if (strName.IsEmpty()) {
    AfxMessageBox(AfxLoadUiString(IDS_ENTER_LOCATION), MB_ICONSTOP);
    return;
  }
  const BOOL bSave = GetDlgItem(IDC_AC_SAVE)->GetWindowText() == CString(u"Save");
  // A new name is checked against the list itself: another sheet may have
  // added cities that this page's combo does not hold yet.
  if (bSave && pagerules::IsCityNameTaken(CityNames(), strName)) {
    // Typing the caption of the user-defined entry as a name counts as giving none, so it gets the
    // request for a location, not the message about a name in use.
    AfxMessageBox(AfxLoadUiString(strName == CString(u"User-defined") ? IDS_ENTER_LOCATION : IDS_CITY_NAME_TAKEN),
                  MB_ICONSTOP);
    return;
  }
  const struct {
    UINT nDeg, nMin, nSec;
    int nMax;
  } kAxes[] = {{IDC_AC_LON_DEG, IDC_AC_LON_MIN, IDC_AC_LON_SEC, pagerules::kMaxLongitude},
               {IDC_AC_LAT_DEG, IDC_AC_LAT_MIN, IDC_AC_LAT_SEC, pagerules::kMaxLatitude}};
  for (const auto& a : kAxes) {
    int d = Number(a.nDeg), m = Number(a.nMin), s = Number(a.nSec);
    // Works on local copies that are written back to the fields, so the reads further down pick up
    // the cleaned values and the page shows the same numbers that are stored.
    pagerules::CleanCoordinate(d, m, s, a.nMax);
    SetNumber(a.nDeg, d);
    SetNumber(a.nMin, m);
    SetNumber(a.nSec, s);
  }
  AstroCity city;
  // An update keeps the stored name: the selected city's, found by name in
  // the list, wherever other sheets have moved it.
  city.m_strName = bSave ? strName : SelectedCityName();
  city.m_nEastWest = static_cast<CComboBox*>(GetDlgItem(IDC_AC_EAST_WEST))->GetCurSel();
  city.m_nLonDeg = Number(IDC_AC_LON_DEG);
  city.m_nLonMin = Number(IDC_AC_LON_MIN);
  city.m_nLonSec = Number(IDC_AC_LON_SEC);
  city.m_nNorthSouth = static_cast<CComboBox*>(GetDlgItem(IDC_AC_NORTH_SOUTH))->GetCurSel();
  city.m_nLatDeg = Number(IDC_AC_LAT_DEG);
  city.m_nLatMin = Number(IDC_AC_LAT_MIN);
  city.m_nLatSec = Number(IDC_AC_LAT_SEC);
  city.m_nTimeZone = static_cast<CComboBox*>(GetDlgItem(IDC_AC_TIME_ZONE))->GetCurSel();
  if (city.m_strName.IsEmpty()) return;  // no user city selected: nothing to write
  // A city that another sheet removed meanwhile is stored again at the end:
  // the values asked for are written, never reported written and dropped.
  StoreCity(city);
  AfxMessageBox(AfxLoadUiString(IDS_CITY_SAVED), 0);
  // StoreCity has selected the stored city, so the form changes from saving to updating. The
  // fields already show its values and need no loading.
  ShowCity(FALSE);
  SetModified(TRUE);
}

void CAstroClock::OnRemoveCity() {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_AC_LOCATION));
  const int s = pCombo->GetCurSel();
  // The fixed cities come first in the list and can't be removed. No selection, which is -1, stops
  // here too.
  if (s < pagerules::kAstroFixedCities) return;
  // The city goes by its name; one that another sheet removed already is
  // not looked for at its old place.
  const int a = pagerules::FindUserCity(CityNames(), SelectedCityName());
  if (a >= 0) {
    g_astroCities.erase(g_astroCities.begin() + a);
    g_astroCities.shrink_to_fit();
  }
  pCombo->SetCurSel(0);  // this page refills without keeping the removed city's form
  // Other pages that show the removed city keep its name and values as a user-defined location;
  // see RefillCityCombo.
  RefillOpenCityCombos();
  // The last entry takes the place of the removed one: with 40 cities before, 39 remain and
  // position 38 is selected. Its values are then loaded, since those of the removed city are still
  // in the fields.
  pCombo->SetCurSel(pCombo->GetCount() - 1);
  ShowCity(TRUE);
  SetModified(TRUE);
}

BOOL CAstroClock::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && nID == IDC_AC_SAVE) {
    OnSaveCity();
    return TRUE;
  }
  if (nCode == BN_CLICKED && nID == IDC_AC_REMOVE) {
    OnRemoveCity();
    return TRUE;
  }
  if (nCode == CBN_SELCHANGE && nID == IDC_AC_LOCATION) {
    ShowCity(TRUE);
    SetModified(TRUE);
    return TRUE;
  }
  // An edit sends EN_UPDATE before EN_CHANGE, so the new limit is in place by the time the change
  // itself is handled.
  if (nCode == EN_UPDATE && nID == IDC_AC_LON_DEG)
    m_nLonMaxMinSec = pagerules::MaxMinSec(static_cast<UINT>(Number(nID)), pagerules::kMaxLongitude);
  if (nCode == EN_UPDATE && nID == IDC_AC_LAT_DEG)
    m_nLatMaxMinSec = pagerules::MaxMinSec(static_cast<UINT>(Number(nID)), pagerules::kMaxLatitude);
  if ((nCode == EN_CHANGE && (nID == IDC_AC_NAME || nID == IDC_AC_LON_DEG || nID == IDC_AC_LAT_DEG)) ||
      (nCode == BN_CLICKED && nID == IDC_AC_PROTECTION) ||
      (nCode == CBN_SELCHANGE && (nID == IDC_AC_EAST_WEST || nID == IDC_AC_NORTH_SOUTH || nID == IDC_AC_TIME_ZONE)))
    OnChangeField(nID);
  // Minutes and seconds have no effect on other fields, so they only mark the page modified.
  // Unlike the buttons and the city list above, these messages still go on to the base class.
  if (nCode == EN_CHANGE && (nID == IDC_AC_LON_MIN || nID == IDC_AC_LON_SEC || nID == IDC_AC_LAT_MIN || nID == IDC_AC_LAT_SEC))
    SetModified(TRUE);
  return CBlockPage::OnCommand(wParam, lParam);
}

// Longitude uses array places 1, 6 and 8 for degrees, minutes and seconds, latitude uses 0, 5 and
// 7, and the time zone sits at 2. CopyToBlock and CAstroRecord::ApplyFields rely on the same
// places, so a change must be made in all three.
void CAstroClock::CopyFromBlock(CBlockObj& b) {
  m_nLocation = Param6(b);
  m_strLocation = b.m_strParam;
  m_nEastWest = Param5(b);
  m_nLonDeg = static_cast<UINT>(ParamArr(b, 1));
  m_nLonMin = static_cast<UINT>(ParamArr(b, 6));
  m_nLonSec = static_cast<UINT>(ParamArr(b, 8));
  m_nNorthSouth = Param4(b);
  m_nLatDeg = static_cast<UINT>(ParamArr(b, 0));
  m_nLatMin = static_cast<UINT>(ParamArr(b, 5));
  m_nLatSec = static_cast<UINT>(ParamArr(b, 7));
  m_nTimeZone = ParamArr(b, 2);
  m_bProtection = Param3(b);
}

void CAstroClock::CopyToBlock(CBlockObj& b) {
  Param6(b) = m_nLocation;
  // The name is stored beside the index because it is what finds the city again once the list has
  // changed.
  b.m_strParam = m_strLocation;
  Param5(b) = m_nEastWest;
  ParamArr(b, 1) = static_cast<int>(m_nLonDeg);
  ParamArr(b, 6) = static_cast<int>(m_nLonMin);
  ParamArr(b, 8) = static_cast<int>(m_nLonSec);
  Param4(b) = m_nNorthSouth;
  ParamArr(b, 0) = static_cast<int>(m_nLatDeg);
  ParamArr(b, 5) = static_cast<int>(m_nLatMin);
  ParamArr(b, 7) = static_cast<int>(m_nLatSec);
  ParamArr(b, 2) = m_nTimeZone;
  Param3(b) = m_bProtection;
}

// Takes the values from the members, not from the controls, so it holds what the last exchange
// delivered. The caller owns the record.
std::unique_ptr<CPageRecord> CAstroClock::NewRecord() {
  auto r = std::make_unique<CAstroRecord>();
  r->nLocation = m_nLocation;
  r->strLocation = m_strLocation;
  r->nEastWest = m_nEastWest;
  r->nLonDeg = static_cast<int>(m_nLonDeg);
  r->nLonMin = static_cast<int>(m_nLonMin);
  r->nLonSec = static_cast<int>(m_nLonSec);
  r->nNorthSouth = m_nNorthSouth;
  r->nLatDeg = static_cast<int>(m_nLatDeg);
  r->nLatMin = static_cast<int>(m_nLatMin);
  r->nLatSec = static_cast<int>(m_nLatSec);
  r->nTimeZone = m_nTimeZone;
  r->nProtection = m_bProtection;
  return r;
}

// Decides by the block's class and not by a type number, so a class derived from CBlockAC fits as
// well.
BOOL CAstroRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockAC*>(&b) != nullptr; }

// Writes the values as they were recorded; the shared city list isn't consulted, so a city changed
// since then doesn't alter what the block receives.
void CAstroRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param6(b) = nLocation;
  b.m_strParam = strLocation;
  Param5(b) = nEastWest;
  ParamArr(b, 1) = nLonDeg;
  ParamArr(b, 6) = nLonMin;
  ParamArr(b, 8) = nLonSec;
  Param4(b) = nNorthSouth;
  ParamArr(b, 0) = nLatDeg;
  ParamArr(b, 5) = nLatMin;
  ParamArr(b, 7) = nLatSec;
  ParamArr(b, 2) = nTimeZone;
  Param3(b) = nProtection;
}
