// The astronomical clock page's rules: the stored name's city, the page's
// form by selection, the minute and second bounds and the clean-up.
#include <gtest/gtest.h>

#include "pages/core/AstroRules.h"

using namespace pagerules;

TEST(AstroRules, StoredNameSelectsItsLastExactEntry) {
  const std::vector<CString> names = {u"User-defined", u"Germany - Berlin", u"Home", u"home", u"Home"};
  EXPECT_EQ(FindCityByName(names, u"Home"), 4);
  EXPECT_EQ(FindCityByName(names, u"home"), 3);
  EXPECT_EQ(FindCityByName(names, u"Germany - Berlin"), 1);
  EXPECT_EQ(FindCityByName(names, u"Berlin"), 0) << "gone or never there: User-defined";
  EXPECT_EQ(FindCityByName(names, u""), 0);
}

// A user city is found by its exact name among the user entries alone; a
// new name is refused when any entry has it in whatever letters.
TEST(AstroRules, UserCitiesAreFoundByName) {
  std::vector<CString> names = {u"User-defined"};
  for (int i = 1; i < kAstroFixedCities; ++i) names.push_back(CString::Formatted(u"Built-in %d", i));
  names.insert(names.end(), {u"Alpha", u"Beta", u"Gamma"});
  EXPECT_EQ(FindUserCity(names, u"Beta"), 13);
  EXPECT_EQ(FindUserCity(names, u"beta"), -1);
  EXPECT_EQ(FindUserCity(names, u"Built-in 3"), -1) << "a built-in city is never changed";
  EXPECT_EQ(FindUserCity(names, u"User-defined"), -1);
  names.erase(names.begin() + 12);  // Alpha goes: Beta moves, and is found where it now is
  EXPECT_EQ(FindUserCity(names, u"Beta"), 12);
  EXPECT_EQ(FindUserCity(names, u"Alpha"), -1);
  EXPECT_TRUE(IsCityNameTaken(names, u"GAMMA"));
  EXPECT_TRUE(IsCityNameTaken(names, u"user-defined"));
  EXPECT_FALSE(IsCityNameTaken(names, u"Gamma 2"));
}

TEST(AstroRules, FormFollowsTheSelection) {
  EXPECT_EQ(CityFormOf(0), CityForm::UserDefined);
  EXPECT_EQ(CityFormOf(1), CityForm::BuiltIn);
  EXPECT_EQ(CityFormOf(11), CityForm::BuiltIn);
  EXPECT_EQ(CityFormOf(12), CityForm::UserCity);
}

TEST(AstroRules, CoordinatesAreHeldAtTheirBounds) {
  EXPECT_EQ(MaxMinSec(179, 180), 59u);
  EXPECT_EQ(MaxMinSec(180, 180), 0u);
  EXPECT_EQ(MaxMinSec(90, 90), 0u);
  struct Case {
    int deg, min, sec, max;
    int deg2, min2, sec2;
  } cases[] = {{10, 75, 80, 180, 10, 59, 59}, {10, 30, 59, 180, 10, 30, 59}, {180, 30, 5, 180, 180, 0, 0},
               {95, 1, 1, 90, 90, 0, 0},      {89, 60, 0, 90, 89, 59, 0}};
  for (const Case& c : cases) {
    int d = c.deg, m = c.min, s = c.sec;
    CleanCoordinate(d, m, s, c.max);
    EXPECT_EQ(d, c.deg2) << c.deg;
    EXPECT_EQ(m, c.min2) << c.deg;
    EXPECT_EQ(s, c.sec2) << c.deg;
  }
}
