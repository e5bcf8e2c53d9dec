/*
 * Answers from the type code alone which pages a block's property sheet holds and how its live
 * value is shown. FamilyPageOf picks the parameter page, while the other functions decide on the
 * simulation page, the value box and the kind of text in it. CurrentValueBoxHeight asks
 * HasCurrentValueBox first, so a type without the box adds no height. The code lists are separate
 * from one another, so a new type has to be considered in each function.
 */
#include "pages/core/SheetRules.h"

#include <algorithm>
#include <iterator>

namespace sheetrules {

namespace {

bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

// Taking the array by reference lets N be deduced, so callers can pass a braced list directly.
template <size_t N>
bool OneOf(int n, const int (&codes)[N]) {
  return std::find(std::begin(codes), std::end(codes), n) != std::end(codes);
}

}  // namespace

// No code appears in two tests, so their order does not affect the result. Codes in the gaps, such
// as 603 or 811, end as FAMILY_NONE.
FamilyPage FamilyPageOf(int nType) {
  static const int kMisc[] = {808, 809, 812, 831, 832, 833, 853, 860, 861, 866, 867, 868};
  static const int kMaxMin[] = {821, 834, 835, 836, 837, 846, 854, 862, 863};
  static const int kArray[] = {844, 845, 849, 850, 851, 852, 856};
  static const int kStopWatch[] = {413, 820, 864, 865};
  if (In(nType, 300, 307)) return FAMILY_BASIC;
  if (OneOf(nType, {400, 401, 403, 404})) return FAMILY_TIMER1;
  if (OneOf(nType, {402, 405, 406, 407})) return FAMILY_TIMER2;
  if (nType == 408) return FAMILY_STAIRWAY;
  if (nType == 409) return FAMILY_MULTISWITCH;
  if (nType == 410) return FAMILY_WEEKLY;
  if (nType == 411) return FAMILY_YEARLY;
  if (nType == 412) return FAMILY_ASTRO;
  if (OneOf(nType, kStopWatch) || In(nType, 869, 878)) return FAMILY_STOPWATCH;
  if (OneOf(nType, {600, 605, 608, 609})) return FAMILY_CONSTANTS_IO;
  if (OneOf(nType, {601, 602, 606, 607, 610, 611})) return FAMILY_CONSTANTS;
  if (nType == 800 || nType == 848) return FAMILY_COUNTER;
  if (nType == 801) return FAMILY_HOURS;
  if (nType == 802) return FAMILY_THRESHOLD;
  if (In(nType, 803, 807)) return FAMILY_ANALOG;
  if (OneOf(nType, kMisc)) return FAMILY_MISC;
  if (nType == 810) return FAMILY_MESSAGE;
  if (nType == 813 || nType == 814) return FAMILY_MODBUS;
  if (nType == 815 || nType == 816) return FAMILY_AMATH;
  if (nType == 817) return FAMILY_ARAMP;
  if (nType == 818) return FAMILY_PI;
  if (nType == 819) return FAMILY_PWM;
  if (OneOf(nType, kMaxMin)) return FAMILY_MAXMIN;
  if (nType == 822) return FAMILY_AVGVAL;
  if (nType == 823) return FAMILY_MATHERR;
  if (In(nType, 824, 827)) return FAMILY_WIFI;
  if (nType == 830) return FAMILY_BOOLEAN;
  if (In(nType, 838, 843)) return FAMILY_MASK;
  if (OneOf(nType, kArray)) return FAMILY_ARRAY;
  if (nType == 847) return FAMILY_MEM;
  if (nType == 855) return FAMILY_UDC;
  if (nType == 879) return FAMILY_QUAD;
  if (nType == 911) return FAMILY_DATALOG;
  return FAMILY_NONE;
}

// All four codes also belong to the two constants families.
BOOL HasSimulationPage(int nType) { return OneOf(nType, {600, 601, 608, 611}); }

// Works by exclusion: a code not named here gets the box, even one that has no family page, such
// as 811.
BOOL HasCurrentValueBox(int nType) {
  static const int kWithout[] = {808, 809, 810, 812, 813, 814, 830, 831, 832, 833, 847,
                                  860, 861, 866, 867, 868, 911};
  // The range 849 to 855 cuts across families: array type 856 lies outside it and keeps the box.
  if (In(nType, 300, 307) || In(nType, 600, 611) || In(nType, 824, 827) || In(nType, 849, 855)) return FALSE;
  return !OneOf(nType, kWithout);
}

// Shares no code with ShowsTimeText. A type can have the box and be in neither, as 802 is.
BOOL ShowsBlockValueText(int nType) {
  return In(nType, 400, 409) || OneOf(nType, {411, 800, 848, 803, 804, 805, 815, 816});
}

BOOL ShowsTimeText(int nType) { return OneOf(nType, {410, 412, 413, 823}); }

int CurrentValueBoxHeight(int nType) {
  if (!HasCurrentValueBox(nType)) return 0;
  // The hours counter's "Retentivity" and "Protection Active" sit at its
  // template's bottom: its box goes below them, in a taller room.
  return nType == 408 || nType == 409 || nType == 801 ? 50 : 30;
}


}  // namespace sheetrules
