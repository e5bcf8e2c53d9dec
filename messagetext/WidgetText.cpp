/*
 * Turns a parameter of a block into text, either as a description for the design view or as the
 * value for the LCD cells. Both public functions go through Format, which picks a formatter by
 * block type and passes on which form is wanted. Where a parameter is linked to another block, the
 * value form can name that block while the description shows the number it supplies. A parameter
 * that a type does not have leaves the caller's text as it was. Asking for a text can change the
 * block: message texts store their enable time, and timers may refresh their running text.
 */
#include "messagetext/WidgetText.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockTime.h"
#include "document/ActiveDocument.h"
#include "editor/FenraView.h"
#include "image/ImageBlockFields.h"
#include "messagetext/core/Widget.h"

namespace {

using namespace imagefields;

// Time bases: label, LCD unit letter, milliseconds per unit, divisor, scale,
// largest referenced value.
struct TimeBase {
  const char16_t* pszLabel;
  const char16_t* pszUnit;
  double dUnitMs;
  int nDivisor;
  int nScale;
  int nMaxRef;
};
// dUnitMs is one step of the second number: a minute, a second or a hundredth. A reference divided
// by nScale counts such steps, and nDivisor splits them into the two numbers. The largest
// references therefore give 99:59, from 5999, and 99:99, from 99990 / 10.
constexpr TimeBase kBases[4] = {{u"Hours(h:m)", u"h", 60000, 60, 1, 5999},
                                {u"Minutes(..", u"m", 1000, 60, 1, 5999},
                                {u"Seconds..", u"s", 10, 100, 10, 99990},
                                {u"", u"ms", 10, 100, 10, 99990}};

// The index is limited to the table, so a caller may ask for the row after the last one and gets
// the last.
const TimeBase& Base(int n) { return kBases[std::clamp(n, 0, 3)]; }

bool IsSimulating(CView* pView) {
  auto* p = dynamic_cast<CFenraView*>(pView);
  // A null view, or one of another class, counts as not simulating.
  return p && p->IsSimulating();
}

// "Now" of a text: while the view simulates, its window's simulated clock,
// the one its calendar blocks switch by; else the computer's local time.
void ReadNow(CView* pView, SYSTEMTIME* pst) {
  auto* p = dynamic_cast<CFenraView*>(pView);
  if (p && p->IsSimulating()) p->GetSimTime(pst);
  else GetLocalTime(pst);
}

// A time slot 1-4 of a block: its two numbers, its effective base and its reference.
struct Slot {
  int nFirst = 0, nSecond = 0, nBase = 0;
  CBlockObj* pRef = nullptr;
};

// k is 1 to 4, and its reference sits one index lower. Any other k reads the numbers of slot 4.
Slot GetSlot(CBlockObj& b, int k) {
  Slot s;
  const int nRefIndex = k - 1;
  s.pRef = ActiveRef(b, nRefIndex);
  switch (k) {
    case 1: s.nFirst = Par1(b); s.nSecond = Par1Sub(b); break;
    case 2: s.nFirst = Par2(b); s.nSecond = Par2Sub(b); break;
    case 3: s.nFirst = Par3(b); s.nSecond = Par3Sub(b); break;
    default: s.nFirst = Par4(b); s.nSecond = Par4Sub(b); break;
  }
  // Slot 1 has a time base of its own, while slots 2 to 4 share the second one. With an active
  // reference the base is read from the fields kept for references instead.
  if (k == 1) s.nBase = s.pRef ? RefTimeBase1(b) : TimeBase1(b);
  else s.nBase = s.pRef ? RefTimeBase2(b) : TimeBase2(b);
  return s;
}

CString BlockReference(const CBlockObj* pRef) { return CString::Formatted(u"B%d", pRef->m_nId - 9000); }

CString SetTimeText(CBlockObj& b, int k, bool bValue) {
  const Slot s = GetSlot(b, k);
  const TimeBase& base = Base(s.nBase);
  if (bValue) {
    // A referenced value counts in the smaller unit of its base, which is the letter of the next
    // row: in hours and minutes it counts minutes, so block 9012 reads "B12m", and in seconds it
    // counts milliseconds, "B12ms".
    if (s.pRef) return BlockReference(s.pRef) + Base(s.nBase + 1).pszUnit;
    return CString::Formatted(u"%02d:%02d", s.nFirst, s.nSecond) + base.pszUnit;
  }
  int nFirst = s.nFirst, nSecond = s.nSecond;
  if (s.pRef) {
    double v = 0;
    b.GetRefValue(s.pRef, &v);
    // For these four types a negative reference counts as 0.
    const bool bZeroFloor = b.m_nType == 400 || b.m_nType == 401 || b.m_nType == 403 || b.m_nType == 404;
    if (bZeroFloor && v <= 0) v = 0;
    // Limiting comes before the conversion to int, so a huge reference cannot overflow it. With
    // base 1, 125 gives 02:05 and 7000 is cut to 5999, which is 99:59. With base 2, 12340 is
    // scaled to 1234 and gives 12:34.
    v = std::clamp(v, -static_cast<double>(base.nMaxRef), static_cast<double>(base.nMaxRef));
    const int n = static_cast<int>(v / base.nScale);
    nFirst = n / base.nDivisor;
    nSecond = n % base.nDivisor;
  }
  return CString::Formatted(u"%02d:%02d %s", nFirst, nSecond, base.pszLabel);
}

// Takes out the first s, m or h, so that RunningText can add the unit of the slot's own base:
// "02:05m" becomes "02:05".
CString WithoutUnitLetter(CString text) {
  const int i = text.FindOneOf(u"smh");
  if (i >= 0) text = text.Left(i) + text.Mid(i + 1);
  return text;
}

// Tells which set time the timer is working on. It is read from the phase for 402 and 405 to 407
// and from the lowest state bit for 409; the other types have a fixed slot.
int ActiveSlot(CBlockObj& b) {
  switch (b.m_nType) {
    case 402: case 405: case 406: case 407: {
      auto* t = dynamic_cast<CBlockTime*>(&b);
      return t && t->m_nPhase ? 2 : 1;
    }
    case 408: return 2;
    case 409: {
      auto* m = dynamic_cast<CBlockMFS*>(&b);
      return m && (m->m_nState & 1) ? 1 : 2;
    }
    default: return 1;
  }
}

CString RunningText(CBlockObj& b, CView* pView, int nSlot, bool bValue) {
  auto* pFenraView = dynamic_cast<CFenraView*>(pView);
  // Outside simulation the block is asked to format its time anew before a description is made.
  // The value form, and any text during simulation, uses m_strValueText as it stands.
  if (!bValue && !IsSimulating(pView)) b.FormatTime(pFenraView, b.m_strValueText);
  const Slot s = GetSlot(b, nSlot);
  const CString t = WithoutUnitLetter(b.m_strValueText);
  return bValue ? t + Base(s.nBase).pszUnit : t + u" " + Base(s.nBase).pszLabel;
}

// The block's simulation state: -1 after a reset, 0 when a step found its
// inputs unchanged, 1 when they changed; timers 4 when they recomputed.
int SimState(const CBlockObj& b) { return b.m_nValueTextState; }

// Timers 400-409: a parameter's set-time slot and whether its description
// shows the running time instead: while the program is simulated and the
// timer is timing that slot's time (outside simulation nothing is being
// timed, whatever state a block was loaded or left with).
struct TimerRow {
  int nSlot;      // 0: the running time of the active slot
  bool bRunning;  // the description shows the running time of the slot
};

// Maps a parameter number to a slot for the timer's type. The same number can mean different
// slots: 7 is slot 1 for the basic timers and slot 2 for 402. A slot of -1 says the type has no
// such parameter, and FormatTimer then writes nothing.
TimerRow TimerParam(CBlockObj& b, int nParam, bool bSimulating) {
  const int t = b.m_nType;
  const bool bBasic = t == 400 || t == 401 || t == 403 || t == 404;
  auto* pTime = dynamic_cast<CBlockTime*>(&b);
  const bool bTiming = bSimulating && pTime && pTime->IsTimingPhase();
  // A set time gives way to the running time just while its own slot is the active one, so of two
  // slots at most one shows it.
  auto timed = [&](int k) { return TimerRow{k, bTiming && ActiveSlot(b) == k}; };
  switch (nParam) {
    case 0: return {0, true};
    case 4: case 5: case 7:
      if (bBasic) return timed(1);
      if (t == 402 && nParam == 7) return timed(2);
      if (t == 408 && nParam == 5) return timed(2);
      return {-1, false};
    case 6: return t == 402 ? timed(1) : TimerRow{-1, false};
    // The numbers run against the slots here: 40 is slot 1 and 39 is slot 2.
    case 40: return t == 405 || t == 406 ? timed(1) : TimerRow{-1, false};
    case 39: return t == 405 || t == 406 ? timed(2) : TimerRow{-1, false};
    // Parameters 10 to 13 show their set time even while the timer is timing.
    case 10: return t == 407 ? TimerRow{1, false} : TimerRow{-1, false};
    case 11: return t == 407 ? TimerRow{2, false} : TimerRow{-1, false};
    case 12: return t == 408 || t == 409 ? TimerRow{3, false} : TimerRow{-1, false};
    case 13: return t == 408 || t == 409 ? TimerRow{4, false} : TimerRow{-1, false};
    case 14: return t == 409 ? timed(1) : TimerRow{-1, false};
    case 41: return t == 409 ? timed(2) : TimerRow{-1, false};
    default: return {-1, false};
  }
}

// The slot decides which time base the remaining time is shown in. For 409 the value form uses
// slot 2 in any state, while the description uses slot 1 in states 0, 1 and 3; this differs from
// ActiveSlot, which looks at the lowest bit alone.
int RemainingSlot(CBlockObj& b, bool bValue) {
  if (b.m_nType != 409) return ActiveSlot(b);
  if (bValue) return 2;
  auto* m = dynamic_cast<CBlockMFS*>(&b);
  const int nMode = m ? m->m_nState : 0;
  return nMode == 0 || nMode == 1 || nMode == 3 ? 1 : 2;
}

// The remaining time counts while the timer is timing in a simulated program;
// idle, expired or stopped it is 00:00.
bool IsCountingDown(CBlockObj& b, CView* pView) {
  auto* t = dynamic_cast<CBlockTime*>(&b);
  return t && IsSimulating(pView) && t->IsTimingPhase();
}

bool FormatTimer(CBlockObj& b, CView* pView, CString& text, int nParam, bool bValue) {
  if (nParam == 50) {
    const int nSlot = RemainingSlot(b, bValue);
    const Slot s = GetSlot(b, nSlot);
    int nFirst = 0, nSecond = 0;
    if (IsCountingDown(b, pView)) {
      // A started unit counts whole; the second number carries into the first.
      const TimeBase& unit = Base(std::clamp(s.nBase, 0, 2));
      // With base 1, 61200 ms are 61.2 seconds, rounded up to 62 and shown as 01:02. The small
      // amount taken off keeps a rounding error in an exact 3000 ms from showing 4 seconds. A
      // negative remainder counts as 0.
      const double dUnits = std::max(0.0, b.m_dRemaining) / unit.dUnitMs;
      const long long n = static_cast<long long>(std::ceil(dUnits - 1e-9));
      // The limit keeps a very long remaining time within an int.
      nFirst = static_cast<int>(std::min<long long>(n / unit.nDivisor, 2147483647));
      nSecond = static_cast<int>(n % unit.nDivisor);
    }
    const TimeBase& base = Base(s.nBase);
    text = bValue ? CString::Formatted(u"%02d:%02d", nFirst, nSecond) + base.pszUnit
                  : CString::Formatted(u"%02d:%02d %s", nFirst, nSecond, base.pszLabel);
    return true;
  }
  const TimerRow row = TimerParam(b, nParam, IsSimulating(pView));
  if (row.nSlot < 0) return false;
  if (row.nSlot == 0) text = RunningText(b, pView, ActiveSlot(b), bValue);
  else if (!bValue && row.bRunning) text = RunningText(b, pView, row.nSlot, false);
  else text = SetTimeText(b, row.nSlot, bValue);
  return true;
}

// v is a whole number with the decimal point left out: 1234 with 2 decimals reads "  12.34". The
// blank after the forms without decimals keeps them as wide as the others, 7 characters, or 6 in
// the short form. Other numbers of decimals give an empty text.
CString AnalogForm(double v, int nDecimals, bool bShort) {
  static const char16_t* const kLong[4] = {u"%6.0f ", u"%7.1f", u"%7.2f", u"%7.3f"};
  static const char16_t* const kShort[4] = {u"%5.0f ", u"%6.1f", u"%6.2f", u"%6.3f"};
  if (nDecimals < 0 || nDecimals > 3) return CString();
  return CString::Formatted(bShort ? kShort[nDecimals] : kLong[nDecimals], v / std::pow(10.0, nDecimals));
}

// A parameter that may take its value from block nRef: its value and the
// referenced block (NULL for the block's own constant).
std::pair<CBlockObj*, double> RefOr(CBlockObj& b, int nRef, double dOwn) {
  CBlockObj* pRef = ActiveRef(b, nRef);
  double v = dOwn;
  if (pRef) b.GetRefValue(pRef, &v);
  return {pRef, v};
}

bool FormatAnalog(CBlockObj& b, CString& text, int nParam, bool bValue) {
  // Types 820-823 that are no analog-family class still have their texts
  // that need no analog field.
  static CBlockAnalog s_none;
  auto* pAnalog = dynamic_cast<CBlockAnalog*>(&b);
  CBlockAnalog* a = pAnalog ? pAnalog : &s_none;
  const int t = b.m_nType, d = a->m_nDecimals;
  auto form = [&](double v, bool bShort = false) { text = AnalogForm(v, d, bShort); };
  // The value form names the referenced block and leaves dAdd out; otherwise dAdd is added before
  // the decimal point is placed.
  auto scaledRef = [&](int nRef, double dOwn, double dAdd = 0) {
    auto [pRef, v] = RefOr(b, nRef, dOwn);
    text = bValue && pRef ? BlockReference(pRef) : AnalogForm(v + dAdd, d, false);
  };
  switch (nParam) {
    // Gain and offset are answered before the type is looked at, so they work for any type that
    // reaches this function.
    case 26: text = CString::Formatted(u"%5.2f", a->m_dGain); return true;
    case 27: text = CString::Formatted(u"%6d", a->m_nOffset); return true;
    default: break;
  }
  if (t >= 803 && t <= 807) {
    switch (nParam) {
      case 24: case 68: scaledRef(0, ParamA(*a)); return true;
      case 25: case 69: {
        // For 807 the second threshold is kept as a distance from the first. With 100 and 20 the
        // description shows 120 for both parameters, and the value form shows 120 for parameter 25
        // but 20 for 69. The first threshold is taken from its reference if it has one.
        const bool bAdd = t == 807 && (bValue ? nParam == 25 : true);
        scaledRef(1, ParamB(*a), bAdd ? RefOr(b, 0, ParamA(*a)).second : 0);
        return true;
      }
      case 31: scaledRef(1, ParamB(*a)); return true;
      case 28: form(a->m_nAx); return true;
      case 29: form(a->m_nAy); return true;
      case 30: form(a->m_nAQ); return true;
      case 32: form(a->m_nAnalogState); return true;
      default: return false;
    }
  }
  if (t == 815 || t == 816) {
    if (nParam == 70) {
      form(a->m_nAQ);
      return true;
    }
    // Two rows of parameter numbers lead to the same four values: 86 and 73 are both index 2.
    const int nV = nParam >= 84 && nParam <= 87 ? nParam - 84 : (nParam >= 71 && nParam <= 74 ? nParam - 71 : -1);
    if (nV < 0) return false;
    const int own[4] = {Par1(b), Par2(b), Par3(b), Par4(b)};
    auto [pRef, v] = RefOr(b, nV, own[nV]);
    // A reference can supply more than a 16-bit analogue value holds, so the description limits
    // it; the value form shows the block's number and needs no limit.
    if (pRef && !bValue) v = std::clamp(v, -32768.0, 32767.0);
    text = bValue && pRef ? BlockReference(pRef) : AnalogForm(v, d, false);
    return true;
  }
  // Type and parameter make up one key, so type 821 with parameter 95 is case 821095. The keys
  // stay distinct as long as parameter numbers are below 1000.
  switch (t * 1000 + nParam) {
    case 817102: text = u"0"; return true;
    case 817103: form(ParamA(*a)); return true;
    case 817104: form(ParamB(*a)); return true;
    case 817105: form(Par2(b)); return true;
    case 817106: form(Par3(b), true); return true;
    case 817107: form(Par1(b), true); return true;
    case 818108: form(LimitLow(*a)); return true;
    case 818109: form(LimitHigh(*a)); return true;
    case 818110: form(ParamA(*a)); return true;
    case 818112: text = CString::Formatted(u"%02d:%02dm", TiMin(*a), TiSec(*a)); return true;
    case 818113: text = CString::Formatted(u"%d", ParamB(*a)); return true;
    case 818114: text = bValue ? CString(u"0") : CString::Formatted(u"%6.3f", 0.0); return true;
    case 818115: text = CString::Formatted(u"%6.3f", 0.0); return true;
    case 819116:
      text = bValue ? SetTimeText(b, 1, true) : CString::Formatted(u"%02d:%02d %s", 0, 0, Base(GetSlot(b, 1).nBase).pszLabel);
      return true;
    // The smaller of the two limits is shown, whichever field it is in.
    case 819117: form(std::min(LimitLow(*a), LimitHigh(*a))); return true;
    // Each step of the base doubles the number: 0 gives 8 and 2 gives 32. The upper limit of 20
    // keeps the shift within an int.
    case 820088: text = CString::Formatted(u"%d", 8 << std::clamp(TimeBase1(b), 0, 20)); return true;
    case 820089: case 820098: case 821089: case 821096: case 821097: case 821098: case 823100: case 823101:
      text = u"0";
      return true;
    case 821095: {
      CBlockObj* pRef = ActiveRef(b, 0);
      text = bValue && pRef ? BlockReference(pRef) : CString::Formatted(u"%d", Par1(b));
      return true;
    }
    case 822091: {
      static const char16_t* const kLetters[] = {u"d", u"h", u"m"};
      const int nBase = TimeBase1(b);
      // A value of 5 with base 1 reads "5h"; a base outside the three letters reads as seconds.
      text = CString::Formatted(u"%d", Par1(b)) + (nBase >= 0 && nBase <= 2 ? kLetters[nBase] : u"s");
      return true;
    }
    case 822092: text = CString::Formatted(u"%d", Par1Sub(b)); return true;
    case 822093: text = CString::Formatted(u"%d", a->m_nAx); return true;
    case 822094: text = CString::Formatted(u"%d", a->m_nAQ); return true;
    case 823099: {
      // Unlike the other parameters, this one reads the reference field directly and not through
      // ActiveRef. Dashes stand for no reference, and the description stays empty.
      CBlockObj* pRef = b.m_pRefBlock[0];
      text = !bValue ? CString() : pRef ? BlockReference(pRef) : CString(u"----");
      return true;
    }
    default: return false;
  }
}

bool FormatCounters(CBlockObj& b, CView* pView, CString& text, int nParam, bool bValue) {
  const int t = b.m_nType;
  const bool bSim = IsSimulating(pView);
  // The value is limited before it is converted, because a double outside the range of int has no
  // defined result.
  auto refOrOwn = [&](int nRef, int nOwn, double dLo, double dHi) {
    auto [pRef, v] = RefOr(b, nRef, nOwn);
    text = bValue && pRef ? BlockReference(pRef) : CString::Formatted(u"%d", static_cast<int>(std::clamp(v, dLo, dHi)));
  };
  if (t == 800) {
    switch (nParam) {
      // While simulating, the description shows the text the block holds, as the value form does
      // in any case; otherwise it converts the stored number.
      case 16: text = bValue || bSim ? b.m_strValueText : CString::Formatted(u"%d", static_cast<int>(b.m_dValue)); return true;
      case 17: refOrOwn(0, Par1(b), -2147483648.0, 2147483647.0); return true;
      case 18: refOrOwn(1, Par2(b), -2147483648.0, 2147483647.0); return true;
      case 64: text = CString::Formatted(u"%d", StartValue(b)); return true;
      default: return false;
    }
  }
  if (t == 801) {
    auto* h = dynamic_cast<CBlockHCOUNTER*>(&b);
    // Both times count minutes, so the cases below split them by 60 into hours and minutes.
    const int nToGo = h ? h->m_nMn : 0, nTotal = h ? h->m_nOt : 0;
    auto [pRef, v] = RefOr(b, 0, Par1(b));
    const int nMi = static_cast<int>(std::min(v, 9999.0));
    switch (nParam) {
      case 19: text = bValue && pRef ? BlockReference(pRef) : CString::Formatted(u"%d", bValue ? Par1(b) : nMi); return true;
      // The hours left are rounded up, so 61 minutes show 2 while 120 also show 2. The total in
      // the next case is rounded down, so 119 minutes show 1.
      case 20: text = CString::Formatted(u"%d", nToGo / 60 + (nToGo % 60 ? 1 : 0)); return true;
      case 21: text = CString::Formatted(u"%d", bValue || bSim ? nTotal / 60 : Par2(b)); return true;
      case 65:
        // A reference supplies whole hours. In the description one above 9999 is shown as 9999:59,
        // while exactly 9999 gives 9999:00.
        if (bValue) text = pRef ? BlockReference(pRef) : CString::Formatted(u"%dh:%dm", Par1(b), Par1Sub(b));
        else text = CString::Formatted(u"%02d:%02d Hours(h:m)", nMi, pRef ? (v > 9999 ? 59 : 0) : Par1Sub(b));
        return true;
      case 66: text = CString::Formatted(bValue ? u"%dh:%dm" : u"%d:%d Hours(h:m)", nToGo / 60, nToGo % 60); return true;
      case 67:
        if (bValue) text = CString::Formatted(u"%dh:%dm", nTotal / 60, nTotal % 60);
        else if (bSim) text = CString::Formatted(u"%d:%d Hours(h:m)", nTotal / 60, nTotal % 60);
        else text = CString::Formatted(u"%d:%d Hours(h:m)", Par2(b), Par2Sub(b));
        return true;
      default: return false;
    }
  }
  if (t == 802) {
    auto* g = dynamic_cast<CBlockTHTRG*>(&b);
    switch (nParam) {
      case 22: text = CString::Formatted(u"%d", g ? g->m_nFrequency : 0); return true;
      case 37: text = CString::Formatted(u"%d", Par1(b)); return true;
      case 38: text = CString::Formatted(u"%d", Par1Sub(b)); return true;
      case 23: {
        CBlockObj* pRef = ActiveRef(b, 0);
        if (bValue) {
          // A referenced gate time is named with "ms" because the other block counts milliseconds,
          // while the block's own constant is kept as seconds and hundredths.
          text = pRef ? BlockReference(pRef) + u"ms" : CString::Formatted(u"%02d:%02ds", Par2(b), Par2Sub(b));
          return true;
        }
        int nFirst = Par2(b), nSecond = Par2Sub(b);
        if (pRef) {
          // The referenced gate time in milliseconds, as seconds and hundredths.
          double v = 0;
          b.GetRefValue(pRef, &v);
          CBlockObj::SplitTime(std::clamp(v, 0.0, 999990.0), 2, &nFirst, &nSecond, FALSE);
        }
        text = CString::Formatted(u"%02d:%02d ", nFirst, nSecond) + u"Seconds..";
        return true;
      }
      default: return false;
    }
  }
  return false;
}

bool FormatClocks(CBlockObj& b, CString& text, int nParam, int nKind, bool bValue) {
  const int t = b.m_nType;
  if (t == 410) {
    auto* w = dynamic_cast<CBlockTime*>(&b);
    if (!w) return false;
    // The nine list positions come in threes, one group for each cam: position 4 is cam 1. A
    // position outside the list reads cam 0.
    const int nCam = nKind >= 0 && nKind <= 8 ? nKind / 3 : 0;
    if (nParam == 15 || nParam == 44 || nParam == 47) {
      static const char16_t kLetters[] = u"SMTWTFS";
      CString days;
      // The arrays start with Sunday but the text starts with Monday: i runs from 1, and 7 % 7
      // brings index 0 to the end. Monday and Wednesday alone give "M-W----".
      for (int i = 1; i <= 7; ++i) days += w->m_nCamDays[nCam][i % 7] ? kLetters[i % 7] : u'-';
      text = days;
      return true;
    }
    const bool bOn = nParam == 42 || nParam == 45 || nParam == 48;
    if (!bOn && nParam != 43 && nParam != 46 && nParam != 49) return false;
    // The parameter number tells on from off, but the cam comes from nKind, so the caller has to
    // pass the matching list position.
    const int* hm = bOn ? w->m_nCamOn[nCam] : w->m_nCamOff[nCam];
    text = CString::Formatted(bValue ? u"%02d:%02d" : u"%02d:%02d Hours", hm[0], hm[1]);
    return true;
  }
  if (t == 411 && (nParam == 35 || nParam == 36)) {
    const int nFirst = nParam == 35 ? Par1(b) : Par2(b), nSecond = nParam == 35 ? Par1Sub(b) : Par2Sub(b);
    // With OptA set the first number is masked: 5 and 12 read "**.12 " instead of "05.12 ".
    text = OptA(b) ? CString::Formatted(u"**.%02d ", nSecond) : CString::Formatted(u"%02d.%02d ", nFirst, nSecond);
    if (!bValue) text += u"Day.Month";
    return true;
  }
  if (t == 412) {
    switch (nParam) {
      case 75:
        text = bValue ? CString::Formatted(u"%s%d.%d'%d\"", Par1(b) ? u"W" : u"E", Par2(b), Par3(b), Par4(b)) : CString();
        return true;
      case 76:
        text = bValue ? CString::Formatted(u"%s%d.%d'%d\"", Par1Sub(b) ? u"S" : u"N", Par2Sub(b), Par3Sub(b), Par4Sub(b))
                      : CString();
        return true;
      case 77: {
        // Zones 0 to 12 stand for themselves and higher numbers for negative ones: 13 is -1 and 24
        // is -12.
        const int nZone = TimeBase2(b) <= 12 ? TimeBase2(b) : 12 - TimeBase2(b);
        text = CString::Formatted(bValue ? u"%2d" : u"%d", nZone);
        return true;
      }
      case 78: case 79: text = bValue ? CString::Formatted(u"%02d:%02dh", 0, 0) : CString(u"00:00 Hours(h:m)"); return true;
      default: return false;
    }
  }
  if (t == 413 && nParam == 80) {
    static const char16_t* const kUnits[] = {u"h", u"m", u"s"};
    text = TimeBase1(b) >= 0 && TimeBase1(b) <= 2 ? kUnits[TimeBase1(b)] : u"ms";
    return true;
  }
  return false;
}

CString FormatTime12(const SYSTEMTIME& st) {
  // Hours 0 and 12 both read 12: 00:05:00 becomes "AM 12:05:00" and 12:05:00 becomes "PM
  // 12:05:00".
  const int h12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
  return CString::Formatted(u"%s %02d:%02d:%02d", st.wHour < 12 ? u"AM" : u"PM", h12, st.wMinute, st.wSecond);
}

CString FormatWeekdayTime(const SYSTEMTIME& st) {
  static const char16_t* const kDays[] = {u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa"};
  return CString::Formatted(u"%s %02d:%02d", kDays[st.wDayOfWeek % 7], st.wHour, st.wMinute);
}

CString FormatDate(const SYSTEMTIME& st) { return CString::Formatted(u"%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay); }

// The message text's own times: now (the simulated clock while simulating),
// and the time and date the message was enabled, taken by the first text
// that asks after the enable.
bool FormatMessageText(CBlockObj& b, CView* pView, CString& text, int nParam, bool bValue) {
  if (nParam < 1 || (nParam > 3 && nParam != 34)) return false;
  SYSTEMTIME st;
  ReadNow(pView, &st);
  auto* m = dynamic_cast<CBlockMSGTEXT*>(&b);
  switch (nParam) {
    case 1: text = FormatDate(st); return true;
    case 34: text = bValue ? FormatWeekdayTime(st) : FormatTime12(st); return true;
    case 2:
      if (!m) return false;
      // Clearing the flag freezes the time: later calls show the stored text until the flag is set
      // again. So the first request after an enable decides the time shown, not the enable itself.
      if (m->m_bEnableTimePending) {
        m->m_bEnableTimePending = 0;
        m->m_strEnableTime12 = FormatTime12(st);
        m->m_strEnableTime = bValue ? FormatWeekdayTime(st) : m->m_strEnableTime12;
      }
      text = bValue ? m->m_strEnableTime : m->m_strEnableTime12;
      return true;
    case 3:
      if (!m) return false;
      // The date has its own flag, so asking for the time first does not use up the date.
      if (m->m_bEnableDatePending) {
        m->m_bEnableDatePending = 0;
        m->m_strEnableDate = FormatDate(st);
      }
      text = m->m_strEnableDate;
      return true;
    default: return false;
  }
}

// Word, bit, device and arithmetic functions. "Running" is a step that has
// run (state not 0); otherwise the last inputs the block kept are shown.
bool FormatWordArith(CBlockObj& b, CString& text, int nParam, bool bValue) {
  const int t = b.m_nType;
  const bool bRunning = SimState(b) != 0;
  const int nLastA = b.m_nCacheLow, nLastB = b.m_nCacheHigh, nLastC = b.m_nCacheBase;
  // Inputs are read as signed 16-bit numbers and widened, so the callers can format them as int.
  auto input = [&](int nPin) {
    short v = 0;
    b.GetInputValue(&v, nPin);
    return static_cast<int>(v);
  };
  // The limits apply to a referenced value alone; the block's own constant is returned as it is.
  auto refLimited = [&](int nRef, int nOwn, double lo, double hi) {
    auto [pRef, v] = RefOr(b, nRef, nOwn);
    return pRef ? static_cast<int>(std::clamp(v, lo, hi)) : nOwn;
  };
  auto refOrText = [&](int nRef, const CString& own) {
    CBlockObj* pRef = ActiveRef(b, nRef);
    text = pRef ? BlockReference(pRef) : own;
  };
  // The groups tell which parameters a type has and which field keeps its last second input.
  const bool bGroupA = (t >= 832 && t <= 843) || t == 846 || t == 854 || (t >= 860 && t <= 863) || (t >= 866 && t <= 868);
  const bool bGroupB = t == 844 || t == 845 || t == 853;
  const bool bGroupC = t == 864 || t == 865 || (t >= 869 && t <= 879);
  if (nParam == 114 && (bGroupA || bGroupB || bGroupC)) {
    const int v = static_cast<int>(b.m_dValue);
    // The mask keeps a negative number to the width of its format: -1 reads 0xFFFF here and 0xFF
    // for 853, and not eight digits.
    if (t == 832) text = CString::Formatted(u"0x%04X", v & 0xFFFF);
    else if (t == 853) text = CString::Formatted(u"0x%02X", v & 0xFF);
    else text = CString::Formatted(u"%d", v);
    return true;
  }
  if ((nParam == 89 || nParam == 90) && (bGroupA || bGroupB || bGroupC)) {
    int v;
    // Parameter 89 is pin 0 and 90 is pin 1. Before the first step the kept inputs stand in: 833
    // uses the same one for both, and group B keeps its second input in m_nCacheBase, not
    // m_nCacheHigh.
    if (bRunning) v = input(nParam == 89 ? 0 : 1);
    else if (t == 833) v = nLastA;
    else v = nParam == 89 ? nLastA : (bGroupB ? nLastC : nLastB);
    text = t == 833 ? CString::Formatted(u"0x%04X", v & 0xFFFF) : CString::Formatted(u"%d", static_cast<short>(v));
    return true;
  }
  if (bGroupA) {
    switch (nParam) {
      case 118: case 119: case 124: {
        // The comma sets the text first and then returns TRUE for the whole function. The value
        // form names the reference or shows the constant, whether or not a step has run.
        if (bValue) return refOrText(0, CString::Formatted(u"%d", Par1(b))), true;
        // Parameter 124 may be 0, while 118 and 119 start at 1; all three end at 15.
        const int v = bRunning ? refLimited(0, Par1(b), nParam == 124 ? 0 : 1, 15) : nLastB;
        text = CString::Formatted(u"%d", v);
        return true;
      }
      case 120: {
        if (bValue) return refOrText(0, CString::Formatted(u"0x%04X", Par1(b) & 0xFFFF)), true;
        // The limits are the whole range of int, so that the conversion is defined; the mask below
        // then keeps the lowest 16 bits.
        const int v = bRunning ? refLimited(0, Par1(b), -2147483648.0, 2147483647.0) : nLastB;
        text = CString::Formatted(u"0x%04X", v & 0xFFFF);
        return true;
      }
      case 122: {
        if (bValue) return refOrText(0, CString::Formatted(u"%d", Par1(b))), true;
        text = CString::Formatted(u"%d", bRunning ? refLimited(0, Par1(b), -32767, 32767) : nLastB);
        return true;
      }
      default: break;
    }
  }
  if (bGroupB) {
    static const char16_t* const kModes[] = {u"Maximum", u"Minimum", u"Average"};
    // 0 is maximum and 1 is minimum; any other number reads as average.
    auto word = [](int n) { return CString(n == 0 ? kModes[0] : n == 1 ? kModes[1] : kModes[2]); };
    if (nParam == 95) {
      if (bValue) return refOrText(0, word(Par1(b))), true;
      text = word(bRunning ? refLimited(0, Par1(b), 0, 2) : nLastB);
      return true;
    }
    if (nParam == 121) {
      if (bValue) return refOrText(1, CString::Formatted(u"%d", Par2(b))), true;
      text = CString::Formatted(u"%d", refLimited(1, Par2(b), 1, 32));
      return true;
    }
  }
  if (bGroupC) {
    if (nParam == 123) {
      text = CString::Formatted(u"%.2f", b.m_dAmp);
      return true;
    }
    if (nParam == 122) {
      auto baseWord = [&](int n) {
        // For 864 the number is a code for the logarithm's base: 0 is e, 1 is 2, and any other is
        // 10. The other types show the number itself.
        if (t != 864) return CString::Formatted(u"%d", n);
        return CString(n == 0 ? u"e" : n == 1 ? u"2" : u"10");
      };
      if (bValue) return refOrText(0, baseWord(TimeBase1(b))), true;
      text = baseWord(bRunning ? refLimited(0, TimeBase1(b), -32767, 32767) : nLastC);
      return true;
    }
  }
  if (t >= 848 && t <= 852) {
    switch (nParam) {
      case 144: text = CString::Formatted(u"%d", static_cast<int>(b.m_dValue)); return true;
      case 140: text = CString::Formatted(u"%d", StartValue(b)); return true;
      case 130: text = Par3(b) ? u"I2&I3" : u"I0&I1"; return true;
      case 141: case 142: {
        const int nRef = nParam == 141 ? 0 : 1, nOwn = nParam == 141 ? Par1(b) : Par2(b);
        if (bValue) return refOrText(nRef, CString::Formatted(u"%d", nOwn)), true;
        // refLimited leaves the block's own constant unlimited, so the outer limit is needed to
        // hold that to the same range.
        text = CString::Formatted(u"%d", std::clamp(refLimited(nRef, nOwn, -999999, 999999), -999999, 999999));
        return true;
      }
      case 126: case 138:
        if (bValue) return refOrText(1, CString::Formatted(u"%d", Par2(b))), true;
        text = CString::Formatted(u"%d", refLimited(1, Par2(b), 0, 99999999));
        return true;
      case 127: case 143:
        if (bValue) return refOrText(0, CString::Formatted(u"%d", Par3(b))), true;
        // Reference 0 goes with Par3 here, while parameter 141 pairs the same reference with Par1.
        text = CString::Formatted(u"%d", refLimited(0, Par3(b), 0, 99999999));
        return true;
      default: return false;
    }
  }
  if (t == 855 && nParam == 128) {
    text = CString::Formatted(u"%d", TimeBase1(b));
    return true;
  }
  if (t == 856 && nParam == 129) {
    text = CString::Formatted(u"0x%04X", static_cast<int>(b.m_dValue) & 0xFFFF);
    return true;
  }
  return false;
}

// A null block leaves the text untouched. The formatters' results are ignored, so a parameter they
// do not handle leaves it untouched too; callers should pass in a text that may stay. Types 608
// and 610 have a description but no value form.
void Format(CBlockObj* pBlock, CView* pView, CString& text, int nParam, int nKind, bool bValue) {
  if (!pBlock) return;
  CBlockObj& b = *pBlock;
  const int t = b.m_nType;
  if (t >= 400 && t <= 409) FormatTimer(b, pView, text, nParam, bValue);
  else if (t >= 410 && t <= 413) FormatClocks(b, text, nParam, nKind, bValue);
  else if (t >= 800 && t <= 802) FormatCounters(b, pView, text, nParam, bValue);
  else if ((t >= 803 && t <= 807) || (t >= 815 && t <= 823)) FormatAnalog(b, text, nParam, bValue);
  else if (t == 810) FormatMessageText(b, pView, text, nParam, bValue);
  else if (t >= 832 && t <= 879) FormatWordArith(b, text, nParam, bValue);
  else if ((t == 608 || t == 610) && !bValue) text = CString::Formatted(u"%6.1f", static_cast<double>(b.m_nAnalogValue));
}

}  // namespace

void FormatWidgetText(CBlockObj* pBlock, CView* pView, CString& strText, int nParamId, int nKind) {
  // nKind is an element kind here, but for weekly timers it is also the list position that picks
  // the cam. The graphic kinds have fixed texts and need no block; time and on/off elements get
  // none, since CWidget::Draw makes their texts itself.
  switch (nKind) {
    case WIDGET_BAR: strText = u"Bar"; return;
    case WIDGET_SCOPE: strText = u"Scope 12 X 3"; return;
    case WIDGET_POINTER: strText = u"Pointer 12 X 3"; return;
    case WIDGET_GRAPH: strText = u"Graph 12 X 4"; return;
    case WIDGET_TIME:
    case WIDGET_ONOFF: return;
    default: break;
  }
  Format(pBlock, pView, strText, nParamId, nKind, false);
}

// The kind is not filtered here, so a caller has to leave out elements that have no value text, as
// CWidget::Draw does for a graph.
void FormatWidgetValue(CBlockObj* pBlock, CView* pView, CString& strText, int nParamId, int nKind) {
  Format(pBlock, pView, strText, nParamId, nKind, true);
}
