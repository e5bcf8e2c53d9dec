// The parameter text beside a block's parameter pin: a short column of
// lines in the parameter colour with delay times, limits, gains, referenced
// blocks and device settings, by block type and hardware series.
#include <algorithm>
#include <cmath>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "blocks/ModbusRequest.h"
#include "blocks/BlockTime.h"
#include "drawing/DrawTools.h"
#include "blocks/BlockDocument.h"

using namespace drawtools;

namespace {

// The unit belongs to the high half of a "high:low" pair, so TimeValue(1, 30, 0) gives "01:30h"
// and base 1 gives "01:30m". A base other than 0 or 1 reads as seconds.
const char16_t* ValueUnit(int nBase) { return nBase == 0 ? u"h" : nBase == 1 ? u"m" : u"s"; }
// One step finer than ValueUnit for the same base, because a referenced block supplies a single
// number instead of a high and low pair: base 0 is "m" here but "h" there.
const char16_t* RefUnit(int nBase) { return nBase == 0 ? u"m" : nBase == 1 ? u"s" : u"ms"; }
const char16_t* BaseUnit(int nBase) { return nBase == 0 ? u"h" : nBase == 1 ? u"m" : nBase == 2 ? u"s" : u"ms"; }
// Shifted one step coarser than BaseUnit: base 1 means hours here and minutes there, so the two
// are not interchangeable.
const char16_t* SpanUnit(int nBase) { return nBase == 0 ? u"d" : nBase == 1 ? u"h" : nBase == 2 ? u"m" : u"s"; }

// Dereferences p, so callers test the reference for null before they ask for its number.
int RefNumber(const CBlockObj* p) { return NumberAfter(p->m_nId, 9000); }

// The format has to match the arguments in number and type. ConstOrRef chooses its format at run
// time, and both of its choices take exactly one integer.
CString Fmt(const char16_t* pszFormat, auto... args) { return CString::Formatted(pszFormat, args...); }

CString TimeValue(int nHigh, int nLow, int nBase) { return Fmt(u"%02d:%02d%s", nHigh, nLow, ValueUnit(nBase)); }
CString Reference(const CBlockObj* p, int nBase) { return Fmt(u"B%d%s", RefNumber(p), RefUnit(nBase)); }

// Only 0 and 1 are told apart; any other value reads as AVG.
const char16_t* ModeName(int n) { return n == 0 ? u"MAX" : n == 1 ? u"MIN" : u"AVG"; }
// The analog area of an array's or a checksum's data.
const char16_t* AreaName(const CBlockObj* b) {
  // DataArea's result is used directly as the index, so it has to stay within 0 to 2 and the order
  // of the names is significant.
  static const char16_t* const kAreas[] = {u"AM", u"AQ", u"AI"};
  return kAreas[blockfields::DataArea(*b)];
}

// The space between a measured column and the block (the threshold
// trigger's column ends so far from the block by its own rule): a pin
// stub's length.
constexpr int kColumnGap = kStubLength;

// The lines of one block: line number and text; the column starts nLeft
// units left of the block.
struct ParamColumn {
  // The numbers are vertical positions and need not start at 0 or be contiguous. Within one column
  // each number is used once, since FormatParamText would keep only the last text of a repeated
  // number.
  std::vector<std::pair<int, CString>> lines;
  // Build replaces this with a multiple of the character width before any lines are added.
  int nLeft = 48;
  void Add(int k, const CString& s) { lines.emplace_back(k, s); }
};

// Turns one block into a ParamColumn. Build picks one of Timer, Analogs, Devices or Words by block
// type; these add numbered lines composed from Param1, Param2, Param34 and the other line helpers,
// and may set their own starting offset. Build then widens the offset to fit the texts. The
// builder only borrows the block and the device context, and is made afresh for each call of
// FormatParamText or DrawParamText.
class ParamTextBuilder {
 public:
  ParamTextBuilder(const CBlockObj* b, CDC* pDC, int nPin, int nCharWidth, int nLineHeight)
      : b(b), pDC(pDC), nPin(nPin), cw(nCharWidth), nLineHeight(nLineHeight), t(b->m_nType),
        bNewer(GetDocumentSeries(b->GetDocument()) >= SERIES_NEWER), strSign(b->m_nOptB ? u"-" : u"+") {}

  ParamColumn Build();

 private:
  // Returns the slot whether or not its flag is set, and null when no block is there. Slots 0 to 3
  // belong to parameters 1 to 4.
  const CBlockObj* Ref(int i) const { return b->m_pRefBlock[i]; }
  // The block parameter i + 1 takes its value from: its flag is set and the
  // block exists (else the parameter's constant is in effect, and is sent).
  const CBlockObj* RefInEffect(int i) const { return blockfields::RefFlag(*b, i) ? Ref(i) : nullptr; }
  CString StateLine() const;
  CString GateTime() const;
  CString Param1() const;
  CString Param2() const;
  CString Param34(int i) const;
  CString StairwayT() const;
  // Measured with the font currently selected into pDC, so the caller has to select the font it
  // will draw with before building the column.
  int Width(const CString& s) const { return pDC->GetTextExtent(s).cx; }
  // Whether line k stands beside the block: level with its pins or its body
  // (line 0 at the parameter pin, the next one too where few inputs leave
  // little room below that pin).
  bool BesideBlock(int k) const { return b->GetPinY(nPin) - b->m_ptPos.y - 3 + k * nLineHeight < b->m_nHeight; }
  bool HasValueStrip() const {
    return (t >= BLOCK_TYPE_DPR && t <= BLOCK_TYPE_SW) || t == BLOCK_TYPE_COUNTER || t == BLOCK_TYPE_HCOUNTER ||
           t == BLOCK_TYPE_THTRG || t == BLOCK_TYPE_ENCODER;
  }
  // Null when the block is not a CBlockAnalog; the helpers built on it then return empty text.
  const CBlockAnalog* Analog() const { return dynamic_cast<const CBlockAnalog*>(b); }
  CString OnLine() const;
  CString OffLine() const;
  // The number is padded to five characters, so a gain of 1 reads "Gain= 1.00" and the line's
  // width stays steady for values below 100.
  CString GainLine() const { return Analog() ? Fmt(u"Gain=%5.2f", Analog()->m_dGain) : CString(); }
  CString OffsetLine() const { return Analog() ? Fmt(u"Offset=%d", Analog()->m_nOffset) : CString(); }
  CString PointLine() const { return Analog() ? Fmt(u"Point=%d", Analog()->m_nDecimals) : CString(); }
  // A block in slot nRef takes precedence over nValue. Both formats must hold a single integer
  // placeholder.
  CString ConstOrRef(const char16_t* pszConst, const char16_t* pszRef, int nValue, int nRef) const {
    return Ref(nRef) ? Fmt(pszRef, RefNumber(Ref(nRef))) : Fmt(pszConst, nValue);
  }
  void Timer(ParamColumn& c) const;
  void Analogs(ParamColumn& c) const;
  void Devices(ParamColumn& c) const;
  void Words(ParamColumn& c) const;

  const CBlockObj* b;
  CDC* pDC;
  // nPin and nLineHeight decide which lines lie beside the block, and nPin also limits some types
  // to their later pins. cw scales the starting offsets, and t is the block's type.
  int nPin, cw, nLineHeight, t;
  // Selects between the two parameter layouts: the newer series has extra lines and more kinds of
  // references.
  bool bNewer;
  CString strSign;
};

// Some of these texts end in a newline, which Build strips from a copy before measuring.
CString ParamTextBuilder::StateLine() const {
  if (t == BLOCK_TYPE_HCOUNTER && b->m_nOptA) return b->m_nOptL ? u"Q->0=R" : u"Q->0=R+En";
  // A legend for the two dates Timer puts below it, so its layout has to follow the one used there
  // for the same series.
  if (t == BLOCK_TYPE_YT && !b->m_nOptA) return bNewer ? u"YY:MM.DD\n" : u"MM.DD\n";
  if (t == BLOCK_TYPE_THTRG) return GateTime();
  return b->m_nOptA ? u"Rem=on\n" : u"Rem=off\n";
}

CString ParamTextBuilder::GateTime() const {
  // A referenced gate time is shown in milliseconds, with no base consulted. Without a block the
  // line is empty.
  if (b->m_nOptH) return Ref(0) ? Fmt(u"G_T=B%dms", RefNumber(Ref(0))) : CString();
  return Fmt(u"G_T=%02d:%02ds", b->m_nTime2High, b->m_nTime2Low);
}

// Gives the text of parameter 1 without the sign, which callers append. The series is decided
// first, then whether the value comes from slot 0 (m_nOptH), then the label by block type. Types
// without a label of their own are shown as a time.
CString ParamTextBuilder::Param1() const {
  const bool bCounter = t == BLOCK_TYPE_COUNTER || t == BLOCK_TYPE_ENCODER;
  if (!bNewer) {
    if (b->m_nOptH) {
      if (bCounter) return Ref(0) ? Fmt(u"On=B%d", RefNumber(Ref(0))) : CString();
      // With the flag set but slot 0 empty, the time held in the block is shown instead.
      return Ref(0) ? Reference(Ref(0), b->m_nRef1Base) : TimeValue(b->m_nTime1High, b->m_nTime1Low, b->m_nTime1Base);
    }
    // Counters keep their limit as a plain number in the high half; the low half and the base play
    // no part.
    if (bCounter) return Fmt(u"On=%d", b->m_nTime1High);
    // The older series counts whole hours: the minutes a block may hold are not sent.
    if (t == BLOCK_TYPE_HCOUNTER) return Fmt(u"MI=%dh%2dm", b->m_nTime1High, 0);
    if (t == BLOCK_TYPE_THTRG) return Fmt(u"G_T=%02d:%02ds", b->m_nTime2High, b->m_nTime2Low);
    // Parameter 1 in the unit of its own base: the one the device gets.
    return TimeValue(b->m_nTime1High, b->m_nTime1Low, b->m_nTime1Base);
  }
  if (b->m_nOptH) {
    const CBlockObj* r = Ref(0);
    // On the newer series a set flag with an empty slot gives empty text rather than the constant.
    if (!r) return CString();
    const int n = RefNumber(r);
    switch (t) {
      case BLOCK_TYPE_COUNTER: case BLOCK_TYPE_ENCODER: return Fmt(u"On=B%d", n);
      // The hour counter's reference carries a fixed "h"; the other labelled types are plain
      // numbers, and only the default case takes a unit from m_nRef1Base.
      case BLOCK_TYPE_HCOUNTER: return Fmt(u"MI=B%dh", n);
      case BLOCK_TYPE_AMATH: case BLOCK_TYPE_AMUX: return Fmt(u"V1=B%d", n);
      case BLOCK_TYPE_ARRMXIV: case BLOCK_TYPE_ACMXIV: return Fmt(u"Mode=B%d", n);
      case BLOCK_TYPE_RAND: case BLOCK_TYPE_LOG: return Fmt(u"Base=B%d", n);
      case BLOCK_TYPE_SMCE: return Fmt(u"Steps=B%d", n);
      case BLOCK_TYPE_PTOE: return Fmt(u"Number=B%d", n);
      default: return Reference(r, b->m_nRef1Base);
    }
  }
  switch (t) {
    case BLOCK_TYPE_COUNTER: case BLOCK_TYPE_ENCODER: return Fmt(u"On=%d", b->m_nTime1High);
    case BLOCK_TYPE_HCOUNTER: return Fmt(u"MI=%dh%2dm", b->m_nTime1High, b->m_nTime1Low);
    case BLOCK_TYPE_AMATH: case BLOCK_TYPE_AMUX: return Fmt(u"V1=%d", b->m_nTime1High);
    case BLOCK_TYPE_ARRMXIV: return Fmt(u"Mode=%s", ModeName(b->m_nTime1High));
    case BLOCK_TYPE_ACMXIV: return Fmt(u"Mode=%s(Ax,Ay)", ModeName(b->m_nTime1High));
    case BLOCK_TYPE_RAND: return Fmt(u"Base=%d", b->m_nTime1High);
    // The constant sits in the third time because Words reads the first one as step mode and
    // output pins. Its reference is still slot 0 under m_nOptH, like any other parameter 1.
    case BLOCK_TYPE_SMCE: return Fmt(u"Steps=%d", b->m_nTime3High);
    case BLOCK_TYPE_PTOE: return Fmt(u"Number=%d", b->m_nTime3High);
    // The logarithm's base is a choice held in the time base field: 0 is e, 1 is 2, anything else
    // is 10.
    case BLOCK_TYPE_LOG:
      return Fmt(u"Base=%s", b->m_nTime1Base == 0 ? u"e" : b->m_nTime1Base == 1 ? u"2" : u"10");
    default: return TimeValue(b->m_nTime1High, b->m_nTime1Low, b->m_nTime1Base);
  }
}

// Follows Param1 with m_nOptI, slot 1 and the second time. On the older series it also depends on
// parameter 1's reference.
CString ParamTextBuilder::Param2() const {
  const bool bCounter = t == BLOCK_TYPE_COUNTER || t == BLOCK_TYPE_ENCODER;
  if (!bNewer) {
    if (bCounter) return !b->m_nOptI ? Fmt(u"Off=%d", b->m_nTime2High) : Ref(1) ? Fmt(u"Off=B%d", RefNumber(Ref(1))) : CString();
    // Counters have already returned above. For the other types on the older series, a parameter 1
    // that comes from a block leaves this line empty.
    if (RefInEffect(0)) return CString();
    if (t == BLOCK_TYPE_HCOUNTER) return Fmt(u"OT=%dh%2dm", b->m_nTime2High, 0);
    // A second time taken from a block is sent as that block.
    if (b->m_nOptI && Ref(1)) return Reference(Ref(1), b->m_nRef2Base);
    return TimeValue(b->m_nTime2High, b->m_nTime2Low, b->m_nTime2Base);
  }
  if (b->m_nOptI) {
    const CBlockObj* r = Ref(1);
    if (!r) return CString();
    const int n = RefNumber(r);
    switch (t) {
      case BLOCK_TYPE_COUNTER: case BLOCK_TYPE_ENCODER: return Fmt(u"Off=B%d", n);
      case BLOCK_TYPE_AMATH: case BLOCK_TYPE_AMUX: return Fmt(u"V2=B%d", n);
      // The count shares the second time with the data's start number: the count is the high half,
      // and Words prints the low half after the area name.
      case BLOCK_TYPE_ARRMXIV: return Fmt(u"Count=B%d", n);
      case BLOCK_TYPE_SMC: case BLOCK_TYPE_SMCE: return Fmt(u"Speed=B%d", n);
      case BLOCK_TYPE_PTO: case BLOCK_TYPE_PTOE: return Fmt(u"Pulse Width=B%d", n);
      default: return Reference(r, b->m_nRef2Base);
    }
  }
  switch (t) {
    case BLOCK_TYPE_COUNTER: case BLOCK_TYPE_ENCODER: return Fmt(u"Off=%d", b->m_nTime2High);
    case BLOCK_TYPE_HCOUNTER: return Fmt(u"OT=%dh%2dm", b->m_nTime2High, b->m_nTime2Low);
    case BLOCK_TYPE_AMATH: case BLOCK_TYPE_AMUX: return Fmt(u"V2=%d", b->m_nTime2High);
    case BLOCK_TYPE_ARRMXIV: return Fmt(u"Count=%d", b->m_nTime2High);
    case BLOCK_TYPE_SMC: case BLOCK_TYPE_SMCE: return Fmt(u"Speed=%d", b->m_nTime2High);
    case BLOCK_TYPE_PTO: case BLOCK_TYPE_PTOE: return Fmt(u"Pulse Width=%d", b->m_nTime2High);
    default: return TimeValue(b->m_nTime2High, b->m_nTime2Low, b->m_nTime2Base);
  }
}

// Parameters 3 and 4 (i = 2, 3) of the stairway and multiple function
// switches, the mathematical instruction and the analog MUX.
CString ParamTextBuilder::Param34(int i) const {
  // i selects a flag, a time and a reference slot together: 2 means m_nOptJ, the third time and
  // slot 2; 3 means m_nOptK, the fourth time and slot 3.
  const bool bRef = i == 2 ? b->m_nOptJ : b->m_nOptK;
  const int nHigh = i == 2 ? b->m_nTime3High : b->m_nTime4High;
  const int nLow = i == 2 ? b->m_nTime3Low : b->m_nTime4Low;
  const bool bSwitch = t == BLOCK_TYPE_SLS || t == BLOCK_TYPE_MFS;
  if (!bNewer) {
    // The stairway switch keeps T in its second time, as the multiple
    // function switch does: T's reference empties the pre-warning lines.
    if (RefInEffect(t == BLOCK_TYPE_SLS ? 1 : 0)) return CString();
    return TimeValue(nHigh, nLow, b->m_nTime2Base);
  }
  // For the types that are not switches these are plain operands, so only the high half counts and
  // no unit is added.
  if (!bSwitch) {
    const char16_t* pszName = i == 2 ? u"V3" : u"V4";
    if (!bRef) return Fmt(u"%s=%d", pszName, nHigh);
    return Ref(i) ? Fmt(u"%s=B%d", pszName, RefNumber(Ref(i))) : CString();
  }
  // The pre-warning time and period are measured in T's time index: T's
  // reference unit while T is referenced, else T's time base. Both switches
  // keep T in their second time.
  const int nBase = RefInEffect(1) ? b->m_nRef2Base : b->m_nTime2Base;
  if (bRef) return Ref(i) ? Reference(Ref(i), nBase) : CString();
  return TimeValue(nHigh, nLow, nBase);
}

// The stairway switch's off-delay T: its second time in its own base, or
// the block it refers to in T's reference unit.
CString ParamTextBuilder::StairwayT() const {
  if (b->m_nOptI && Ref(1)) return Reference(Ref(1), b->m_nRef2Base);
  // Reached only when the flag is set and slot 1 is empty: the newer series shows nothing, while
  // the older one falls through to the stored time.
  if (b->m_nOptI && bNewer) return CString();
  return TimeValue(b->m_nTime2High, b->m_nTime2Low, b->m_nTime2Base);
}

// The switch-on threshold pairs with slot 0 and the switch-off threshold in OffLine with slot 1;
// the two have to stay matched.
CString ParamTextBuilder::OnLine() const {
  const CBlockAnalog* a = Analog();
  return a ? ConstOrRef(u"On=%d", u"On=B%d", a->m_nThreshold1, 0) : CString();
}
CString ParamTextBuilder::OffLine() const {
  const CBlockAnalog* a = Analog();
  return a ? ConstOrRef(u"Off=%d", u"Off=B%d", a->m_nThreshold2, 1) : CString();
}

void ParamTextBuilder::Timer(ParamColumn& c) const {
  switch (t) {
    case BLOCK_TYPE_DPR: case BLOCK_TYPE_DDR: case BLOCK_TYPE_PLR: case BLOCK_TYPE_CPG:
      c.Add(1, StateLine());
      c.Add(2, Param1() + strSign);
      break;
    case BLOCK_TYPE_MPLR: case BLOCK_TYPE_APG:
      c.Add(1, StateLine());
      c.Add(2, Param1() + strSign);
      c.Add(3, Param2());
      break;
    case BLOCK_TYPE_RPR:
      c.Add(1, StateLine());
      c.Add(2, Param1() + strSign);
      c.Add(3, Param2());
      // The field holds one less than the number of pulses shown, so a stored 0 prints as 1.
      c.Add(4, Fmt(u"%d", b->m_nPulseCount + 1));
      break;
    case BLOCK_TYPE_RG:
      c.Add(1, Param1() + strSign);
      c.Add(2, Param2());
      break;
    case BLOCK_TYPE_SLS:
      // The off-delay T is the block's second time (its first is unused).
      c.Add(1, StateLine());
      c.Add(2, StairwayT() + strSign);
      c.Add(3, Param34(2));
      c.Add(4, Param34(3));
      break;
    case BLOCK_TYPE_MFS:
      c.Add(1, StateLine());
      c.Add(2, Param1() + strSign);
      c.Add(3, Param2());
      c.Add(4, Param34(2));
      c.Add(5, Param34(3));
      break;
    case BLOCK_TYPE_WT: {
      const auto* pTime = dynamic_cast<const CBlockTime*>(b);
      // The cams are listed only at pins from 2 upwards; at a lower pin the column stays empty.
      if (nPin < 2 || !pTime) break;
      c.Add(0, strSign);
      static const char16_t kDays[] = u"SMTWTFS";
      for (int cam = 0; cam < WT_CAM_COUNT; ++cam) {
        CString strDays;
        bool bAny = false;
        for (int d = 0; d < 7; ++d) {
          // Day 0 is Sunday. With days 1 to 5 set the text becomes "-MTWTF-", a dash holding the
          // place of each day that is off so the letters stay aligned.
          const bool bOn = pTime->m_nCamDays[cam][d] == 1;
          bAny = bAny || bOn;
          strDays += bOn ? kDays[d] : u'-';
        }
        c.Add(1 + 3 * cam, strDays);
        // A cam without any day shows dashes for both times even if times are stored, and so does
        // a time that is disabled by itself. Otherwise 8 and 5 read "08:05h".
        auto time = [&](bool bDisabled, const int* hm) {
          return !bAny || bDisabled ? CString(u"--:--") : Fmt(u"%02d:%02dh", hm[0], hm[1]);
        };
        c.Add(2 + 3 * cam, time(pTime->m_bCamOnDisabled[cam], pTime->m_nCamOn[cam]));
        c.Add(3 + 3 * cam, time(pTime->m_bCamOffDisabled[cam], pTime->m_nCamOff[cam]));
      }
      break;
    }
    case BLOCK_TYPE_YT: {
      c.nLeft = 9 * cw;
      // Years are stored in full and shown from 2000. The date 2024, 3, 15 reads "24:03.15" on the
      // newer series and "03.15" on the older; with m_nOptC set the month becomes "**", as in
      // "24:**.15".
      auto date = [&](int nYear, int nMonth, int nDay) {
        if (bNewer) return b->m_nOptC ? Fmt(u"%02d:**.%02d", nYear - 2000, nDay) : Fmt(u"%02d:%02d.%02d", nYear - 2000, nMonth, nDay);
        return b->m_nOptC ? Fmt(u"**.%02d", nDay) : Fmt(u"%02d.%02d", nMonth, nDay);
      };
      c.Add(1, StateLine());
      // The years are kept in option fields, m_nOptG for the first date and m_nOptF for the
      // second, because the time pairs are used up by month and day.
      c.Add(2, date(b->m_nOptG, b->m_nTime1High, b->m_nTime1Low) + strSign);
      c.Add(3, date(b->m_nOptF, b->m_nTime2High, b->m_nTime2Low));
      if (bNewer) {
        c.Add(4, Fmt(u"Yearly=%s\n", b->m_nOptE == 1 ? u"Y" : u"N"));
        c.Add(5, Fmt(u"Pulse=%s\n", b->m_nOptD == 1 ? u"Y" : u"N"));
      }
      break;
    }
    case BLOCK_TYPE_AC:
      c.nLeft = 11 * cw;
      // Longitude is spread over the high halves of the times and latitude over the low halves:
      // hemisphere, degrees, minutes, seconds in times 1 to 4. The sign here is "+" or nothing, so
      // strSign is not used.
      c.Add(1, Fmt(u"Lot:%s%d.%d'%d\"%s", b->m_nTime1High ? u"W" : u"E", b->m_nTime2High, b->m_nTime3High,
                   b->m_nTime4High, b->m_nOptB ? u"" : u"+"));
      c.Add(2, Fmt(u"Lat:%s%d.%d'%d\"", b->m_nTime1Low ? u"S" : u"N", b->m_nTime2Low, b->m_nTime3Low, b->m_nTime4Low));
      // Zones west of zero are stored above 12: 13 gives -1 and 24 gives -12, while 0 to 12 are
      // shown unchanged.
      c.Add(3, Fmt(u"TZ:%d", b->m_nTime2Base > 12 ? 12 - b->m_nTime2Base : b->m_nTime2Base));
      break;
    case BLOCK_TYPE_SW:
      c.Add(1, StateLine());
      c.Add(2, Fmt(u"TB = %s", BaseUnit(b->m_nTime1Base)) + strSign);
      break;
    default:
      break;
  }
}

// Fills the column for the analog types. The offset starts from the width of the gain line, and
// types whose longest line is another one replace it.
void ParamTextBuilder::Analogs(ParamColumn& c) const {
  const CBlockAnalog* a = Analog();
  if (!a) return;
  const CString gain = GainLine();
  c.nLeft = Width(gain) + 20;
  switch (t) {
    case BLOCK_TYPE_ACOMP:
      c.Add(0, OnLine());
      c.Add(1, OffLine());
      c.Add(2, gain + strSign);
      c.Add(3, OffsetLine());
      c.Add(4, PointLine());
      break;
    case BLOCK_TYPE_ATHTRG:
      c.Add(1, gain + strSign);
      c.Add(2, OffsetLine());
      c.Add(3, OnLine());
      c.Add(4, OffLine());
      c.Add(5, PointLine());
      break;
    case BLOCK_TYPE_AAMP:
      c.Add(1, gain + strSign);
      c.Add(2, OffsetLine());
      c.Add(3, PointLine());
      break;
    case BLOCK_TYPE_AWDOG: {
      // On the newer series each threshold may be shown as a block. On the older one both are
      // numbers, the first being the value WatchdogUpperThreshold works out for that series.
      const bool bRefs = bNewer;
      const CString th2 = bRefs ? ConstOrRef(u"Threshold 2=%d", u"Threshold 2=B%d", a->m_nThreshold2, 1)
                                : Fmt(u"Threshold 2=%d", a->m_nThreshold2);
      c.nLeft = Width(th2) + 20;
      c.Add(1, bRefs ? ConstOrRef(u"Threshold 1=%d+", u"Threshold 1=B%d+", a->m_nThreshold1, 0)
                     : Fmt(u"Threshold 1=%d+", WatchdogUpperThreshold(*a, bNewer)));
      c.Add(2, th2);
      c.Add(3, gain);
      c.Add(4, OffsetLine());
      c.Add(5, PointLine());
      break;
    }
    case BLOCK_TYPE_ADTRG:
      c.Add(1, gain);
      c.Add(2, OffsetLine());
      c.Add(3, Fmt(u"On=%d", a->m_nThreshold1));
      c.Add(4, Fmt(u"Delta=%d", a->m_nThreshold2));
      break;
    case BLOCK_TYPE_AMATH:
    case BLOCK_TYPE_AMUX: {
      const CString p1 = Param1();
      // Measured without the sign; Build's widening pass accounts for the complete line.
      c.nLeft = Width(p1) + 20;
      c.Add(1, p1 + strSign);
      c.Add(2, Param2());
      c.Add(3, Param34(2));
      c.Add(4, Param34(3));
      c.Add(5, PointLine());
      if (t == BLOCK_TYPE_AMATH) {
        CString strFormula;
        CStringArray tokens;
        // The call needs a non-const block, hence the cast. Only the formula text is used; the
        // tokens are dropped.
        const_cast<CBlockObj*>(b)->FormatFormulaText(strFormula, tokens);
        c.Add(6, strFormula);
      }
      break;
    }
    case BLOCK_TYPE_ARAMP:
      c.Add(0, gain + strSign);
      c.Add(1, OffsetLine());
      c.Add(2, PointLine());
      // Rate, maximum level and start/stop offset come from the high halves of the first three
      // times, while the two levels are the analog thresholds and may be references.
      c.Add(3, Fmt(u"Rate=%d", b->m_nTime1High) + strSign);
      c.Add(4, Fmt(u"maxL=%d", b->m_nTime2High));
      c.Add(5, Fmt(u"StSp=%d", b->m_nTime3High));
      c.Add(6, ConstOrRef(u"L1=%d", u"L1=B%d", a->m_nThreshold1, 0));
      c.Add(7, ConstOrRef(u"L2=%d", u"L2=B%d", a->m_nThreshold2, 1));
      break;
    case BLOCK_TYPE_PI:
      c.Add(0, StateLine());
      c.Add(1, gain + strSign);
      c.Add(2, OffsetLine());
      c.Add(3, ConstOrRef(u"SP=%d", u"SP=B%d", a->m_nThreshold1, 0));
      c.Add(4, ConstOrRef(u"Mq=%d", u"Mq=B%d", a->m_nThreshold2, 1));
      c.Add(5, Fmt(u"KC=%5.2f", a->m_dKC));
      c.Add(6, Fmt(u"TI=%d:%dm", a->m_nTiMinutes, a->m_nTiSeconds));
      c.Add(7, Fmt(u"Dir=%s", a->m_nOption2 == 0 ? u"+" : u"-"));
      c.Add(8, PointLine());
      break;
    case BLOCK_TYPE_PWM:
      c.nLeft = 15 * cw;
      c.Add(0, Fmt(u"RangeMax=%d", a->m_nThreshold2));
      c.Add(1, Fmt(u"RangeMin=%d", a->m_nThreshold1));
      // Output number 4 stands for no output; any other value is shown as the Q output of that
      // number.
      c.Add(2, (a->m_nOption2 == 4 ? CString(u"Out=Disable") : Fmt(u"Out=Q%d", a->m_nOption2)) + strSign);
      c.Add(3, Param1() + strSign);
      break;
    case BLOCK_TYPE_AFILTER:
      c.nLeft = 8 * cw;
      // The number of samples is 8 times a power of two: base 0 gives 8 and base 3 gives 64. The
      // clamp keeps the shift count valid and the largest result, 8 * 2^24 = 134217728, within an
      // int.
      c.Add(1, Fmt(u"SN = %d", 8 * (1 << std::clamp(b->m_nTime1Base, 0, 24))));
      break;
    case BLOCK_TYPE_MAXMIN:
      c.nLeft = 8 * cw;
      c.Add(1, StateLine());
      c.Add(2, ConstOrRef(u"Mode = %d", u"Mode = B%d", b->m_nTime1High, 0));
      c.Add(3, Fmt(u"ResetMaxMin = %s", b->m_nOptL ? u"true" : u"false"));
      break;
    case BLOCK_TYPE_AVGVAL:
      c.nLeft = 8 * cw;
      c.Add(1, StateLine());
      // The two halves of the first time are separate values here: the high half is the span in
      // the base's unit, the low half the number of samples. High 5, low 100 and base 1 give "ST =
      // 5h" and "SN = 100".
      c.Add(2, Fmt(u"ST = %d%s", b->m_nTime1High, SpanUnit(b->m_nTime1Base)));
      c.Add(3, Fmt(u"SN = %d", b->m_nTime1Low));
      break;
    default:
      break;
  }
}

void ParamTextBuilder::Devices(ParamColumn& c) const {
  switch (t) {
    case BLOCK_TYPE_COUNTER:
    case BLOCK_TYPE_ENCODER:
      c.nLeft = 10 * cw;
      c.Add(1, StateLine());
      c.Add(2, Param1() + strSign);
      c.Add(3, Param2());
      if (bNewer) {
        c.Add(4, Fmt(u"Start=%d\n", b->m_nStartValue));
        if (t == BLOCK_TYPE_ENCODER) c.Add(5, Fmt(u"Source=%s\n", b->m_nTime3High ? u"I2 & I3" : u"I0 & I1"));
      }
      break;
    case BLOCK_TYPE_HCOUNTER:
      c.nLeft = 12 * cw;
      c.Add(1, Param1() + strSign);
      c.Add(2, Param2());
      c.Add(3, StateLine());
      break;
    case BLOCK_TYPE_THTRG: {
      const CString gate = GateTime();
      // The gate time sets the width, using the same gap as Build's widening pass.
      c.nLeft = Width(gate) + kColumnGap;
      // Both thresholds share the first time, on in the high half and off in the low half; the
      // second time is the gate time.
      c.Add(1, Fmt(u"ON=%d", b->m_nTime1High) + strSign);
      c.Add(2, Fmt(u"OFF=%d", b->m_nTime1Low));
      c.Add(3, gate);
      break;
    }
    case BLOCK_TYPE_LR:
      c.Add(1, StateLine());
      break;
    case BLOCK_TYPE_PR:
      c.Add(1, b->m_nOptO ? u"SR" : u"RS");
      c.Add(2, StateLine());
      break;
    case BLOCK_TYPE_MSGTEXT:
      // Priority and acknowledgement are listed only at pins from 2 upwards.
      if (nPin < 2) break;
      c.Add(1, Fmt(u"Prio=%d", MessagePriority(*b)));
      c.Add(2, Fmt(u"Quit=%s", b->m_nOptL == 1 ? u"On" : u"Off"));
      break;
    case BLOCK_TYPE_SOFTKEY:
      c.Add(1, StateLine());
      // A momentary key has no switch position to show. Otherwise m_nOptQ reads inverted: 0 is On.
      c.Add(2, (b->m_nOptP ? CString(u"Momentary") : Fmt(u"Switch=%s", b->m_nOptQ == 0 ? u"On" : u"Off")) + strSign);
      break;
    case BLOCK_TYPE_SREG:
      c.Add(1, Fmt(u"Q=S%d.%d", b->m_nOptN, b->m_nOptM));
      c.Add(2, StateLine());
      break;
    case BLOCK_TYPE_MR:
    case BLOCK_TYPE_MW: {
      const auto* m = dynamic_cast<const CBlockMR*>(b);
      if (!m) break;
      c.nLeft = 14 * cw;
      c.Add(0, Fmt(u"Slave Addr=%3d", static_cast<int>(m->m_byReq[CBlockMR::REQ_SLAVE])));
      const int nPort = m->m_nReq[CBlockMR::REQ_PORT];
      // Port -1 marks an unconfigured request: both the port and the command line say so, and the
      // command is not looked up.
      if (nPort == -1) {
        c.Add(1, u"No Setting");
        c.Add(2, u"No Setting");
        break;
      }
      c.Add(1, nPort == 0 ? u"COM0(RS232)" : nPort == 1 ? u"COM1(RS485)" : u"COM2(RS485)");
      static const char16_t* const kWrite[] = {u"05 Write Single Coil", u"06 Write Single Register",
                                               u"15 Write Multiple Coils", u"16 Write Multiple Registers"};
      static const char16_t* const kRead[] = {u"01 Read Coils(0x)", u"02 Read Discrete Input(1x)",
                                              u"03 Read Holding Registers(4x)", u"04 Read Input Registers(3x)"};
      // The result indexes the tables, which differ by block type: 2 is "15 Write Multiple Coils"
      // for BLOCK_TYPE_MW and "03 Read Holding Registers(4x)" for BLOCK_TYPE_MR. Above 3 the line
      // is left empty.
      const int f = modbusrequest::SentCommand(t, m->m_byReq[CBlockMR::REQ_COMMAND], m->m_byReq[CBlockMR::REQ_FUNCTION]);
      c.Add(2, f <= 3 ? (t == BLOCK_TYPE_MW ? kWrite[f] : kRead[f]) : u"");
      break;
    }
    case BLOCK_TYPE_MATHERR:
      c.Add(1, StateLine());
      c.Add(2, Ref(0) ? Fmt(u"Source = B%d%s", RefNumber(Ref(0)), strSign) : Fmt(u"Source = null%s", strSign));
      // One field encodes both conditions: 0 is zero division only, 1 is overflow only, and 2 is
      // both. That is why this line tests for exactly 1 and the next for any nonzero value.
      c.Add(3, Fmt(u"Zero div = %s", b->m_nTime1Low == 1 ? u"N" : u"Y"));
      c.Add(4, Fmt(u"Overflow = %s", b->m_nTime1Low ? u"Y" : u"N"));
      c.Add(5, Fmt(u"Auto Rst = %s", b->m_nOptL ? u"Y" : u"N"));
      break;
    case BLOCK_TYPE_WIFIIN: case BLOCK_TYPE_WIFIOUT: case BLOCK_TYPE_WIFIAI: case BLOCK_TYPE_WIFIAOUT: {
      const auto* w = dynamic_cast<const CBlockWIFI*>(b);
      if (!w) break;
      c.nLeft = 16 * cw;
      // The meaning of the later entries depends on the mode in the first one; in mode 2 the
      // station comes from nKind, not nId.
      const int nMode = w->m_nWifi[0], nId = w->m_nWifi[1], nKind = w->m_nWifi[2], nBlock = w->m_nWifi[3];
      const bool bAnalog = t == BLOCK_TYPE_WIFIAI || t == BLOCK_TYPE_WIFIAOUT;
      CString l1, l2;
      if (nMode == 0) {
        // Station ids are stored from 0 in this mode, so id 0 reads "WiFi ID1".
        l1 = Fmt(u"Station : WiFi ID%d", nId + 1);
        if (t == BLOCK_TYPE_WIFIIN) l2 = Fmt(u"Block : %s%d", nKind ? u"Q" : u"I", nBlock);
        else if (t == BLOCK_TYPE_WIFIOUT) l2 = Fmt(u"Block : Q%d", nBlock);
        else if (t == BLOCK_TYPE_WIFIAI) l2 = Fmt(u"Block : %s%d", nKind ? u"AQ" : u"AI", nBlock);
        else l2 = Fmt(u"Block : AQ%d", nBlock);
      } else if (nMode == 1) {
        if (t == BLOCK_TYPE_WIFIIN || t == BLOCK_TYPE_WIFIAI) l1 = Fmt(u"WiFi ID%d", nId);
        l2 = Fmt(bAnalog ? u"Block : VAM%d" : u"Block : VM%d", nBlock);
      } else if (nMode == 2 && t == BLOCK_TYPE_WIFIIN) {
        l1 = u"Diagnostic";
        l2 = Fmt(u"WiFi ID%d communication status", nKind + 1);
      }
      // Both lines are added even when a mode leaves them empty; DrawParamText skips empty texts.
      c.Add(1, l1);
      c.Add(2, l2);
      break;
    }
    default:
      break;
  }
}

// Fills the column for the types no other filler takes. An unknown type adds nothing, and the
// column stays empty.
void ParamTextBuilder::Words(ParamColumn& c) const {
  switch (t) {
    case BLOCK_TYPE_ROL: case BLOCK_TYPE_ROR: case BLOCK_TYPE_SHL: case BLOCK_TYPE_SHR:
      c.Add(2, ConstOrRef(u"NbR = %d", u"NbR = B%d", b->m_nTime1High, 0));
      break;
    case BLOCK_TYPE_ANDM: case BLOCK_TYPE_ORM: case BLOCK_TYPE_NOTM: case BLOCK_TYPE_NANDM: case BLOCK_TYPE_NORM:
    case BLOCK_TYPE_XORM:
      // The mask's 16 bits, as its page takes it and the device gets it (a
      // mask held as a negative number is the same bits).
      c.Add(3, ConstOrRef(u"Mask = 0x%04X", u"Mask = B%d", b->m_nTime1High & 0xFFFF, 0));
      break;
    case BLOCK_TYPE_ARRMXIV:
      c.nLeft = 10 * cw;
      c.Add(1, Param1());
      c.Add(2, Fmt(u"Data=%s%d", AreaName(b), b->m_nTime2Low));
      c.Add(3, Param2());
      break;
    case BLOCK_TYPE_ACMXIV: c.nLeft = 10 * cw; c.Add(3, Param1()); break;
    case BLOCK_TYPE_RAND: c.nLeft = 10 * cw; c.Add(1, Param1()); break;
    case BLOCK_TYPE_SMC: case BLOCK_TYPE_SMCE:
      c.nLeft = 10 * cw;
      c.Add(1, Fmt(u"Mode=%s", b->m_nTime1High == 0 ? u"0.5 step" : b->m_nTime1High == 1 ? u"1 step" : u"2 steps"));
      c.Add(2, Fmt(u"Pin=%s", b->m_nTime1Low ? u"Q4~Q7" : u"Q0~Q3"));
      c.Add(3, Param2());
      // Only the extended type has a step count, which Param1 takes from the third time or from
      // slot 0.
      if (t == BLOCK_TYPE_SMCE) c.Add(4, Param1());
      break;
    case BLOCK_TYPE_PTO: case BLOCK_TYPE_PTOE:
      c.nLeft = 10 * cw;
      c.Add(2, Fmt(u"Pin=Q%d", b->m_nTime1Low));
      c.Add(3, Param2());
      if (t == BLOCK_TYPE_PTOE) c.Add(4, Param1());
      break;
    case BLOCK_TYPE_WORD2BIT: c.Add(2, ConstOrRef(u"BitNo = %d", u"BitNo = B%d", b->m_nTime1High, 0)); break;
    case BLOCK_TYPE_CRC16:
      c.nLeft = 10 * cw;
      c.Add(3, Fmt(u"Start Address=%s%d", AreaName(b), b->m_nTime2Low));
      c.Add(4, Fmt(u"Count=%d", b->m_nTime2High));
      break;
    case BLOCK_TYPE_MOD: case BLOCK_TYPE_REM:
      c.Add(3, ConstOrRef(u"Base = %d", u"Base = B%d", b->m_nTime1High, 0));
      break;
    case BLOCK_TYPE_LOG:
      c.nLeft = 10 * cw;
      c.Add(2, Param1());
      c.Add(3, Fmt(u"Amp=%5.2f", b->m_dAmp));
      break;
    case BLOCK_TYPE_SQRT: case BLOCK_TYPE_POW2: case BLOCK_TYPE_EXP: case BLOCK_TYPE_SIN: case BLOCK_TYPE_COS:
    case BLOCK_TYPE_TAN: case BLOCK_TYPE_COT: case BLOCK_TYPE_SEC: case BLOCK_TYPE_CSC:
      c.nLeft = 10 * cw;
      c.Add(3, Fmt(u"Amp=%5.2f", b->m_dAmp));
      break;
    case BLOCK_TYPE_FIX: case BLOCK_TYPE_ROUND:
      // The constant is the time base field here, not the high half used by MOD and REM.
      c.Add(2, ConstOrRef(u"Base = %d", u"Base = B%d", b->m_nTime1Base, 0));
      break;
    case BLOCK_TYPE_QUAD:
      c.nLeft = 9 * cw;
      c.Add(1, Fmt(u"A=%d", b->m_nTime1High));
      c.Add(2, Fmt(u"B=%d", b->m_nTime2High));
      c.Add(3, Fmt(u"C=%d", b->m_nTime3High));
      c.Add(4, Fmt(u"Dir= %d", b->m_nTime1Base));
      c.Add(5, Fmt(u"Amp= %5.2f", b->m_dAmp));
      break;
    default:
      break;
  }
}

// Builds the column in two steps: fill it by type, then move it left as far as the measured texts
// require.
ParamColumn ParamTextBuilder::Build() {
  ParamColumn c;
  c.nLeft = 8 * cw;
  // The choice rests on ranges of type numbers, so the order of the type constants matters: a new
  // type placed inside a range goes to that range's filler, and one outside them all goes to
  // Words.
  if (t >= BLOCK_TYPE_DPR && t <= BLOCK_TYPE_SW) Timer(c);
  else if ((t >= BLOCK_TYPE_ACOMP && t <= BLOCK_TYPE_ADTRG) || (t >= BLOCK_TYPE_AMATH && t <= BLOCK_TYPE_AVGVAL)) Analogs(c);
  else if (t >= BLOCK_TYPE_COUNTER && t <= BLOCK_TYPE_WIFIAOUT) Devices(c);
  else if (t == BLOCK_TYPE_ENCODER) Devices(c);
  else Words(c);
  // A line longer than the type's column moves the whole column left so
  // that it ends kColumnGap short of the block, never under its body: each
  // line beside the block (a WiFi station), and every line of the timers and
  // counters, which show their values in a strip under the block in a run
  // with their lower lines beside it (a time or count near the top of its
  // range, a long block number). Line 0, level with the parameter pin (a
  // slave address or a range near the top of its page), ends a character's
  // width further left: clear of the pin's stub.
  for (const auto& [k, text] : c.lines) {
    if (!BesideBlock(k) && !HasValueStrip()) continue;
    // Works on a copy so the stored text keeps its newline while the newline stays out of the
    // measurement.
    CString shown = text;
    shown.TrimRight(u'\n');
    c.nLeft = std::max(c.nLeft, Width(shown) + kColumnGap + (k == 0 ? cw : 0));
  }
  return c;
}

}  // namespace

// Delivers the column as an array indexed by line number, discarding what the array held before.
// pDC has to be valid because the texts are measured with it; pLeft may be null when the offset is
// not wanted.
void FormatParamText(const CBlockObj* pBlock, CDC* pDC, int nPin, int nCharWidth, CStringArray& lines, int* pLeft) {
  const ParamColumn column = ParamTextBuilder(pBlock, pDC, nPin, nCharWidth, kLabelHeight).Build();
  lines.RemoveAll();
  for (const auto& [k, text] : column.lines) {
    if (k >= lines.GetSize()) lines.SetSize(k + 1);
    lines[k] = text;
  }
  if (pLeft) *pLeft = column.nLeft;
}

// Paints the column with the caller's line height, which also decides which lines count as beside
// the block. Without a device context nothing happens.
void CBlockObj::DrawParamText(CDC* pDC, int nPin, int nSpacing, int nCharWidth, int nCharHeight) {
  if (!pDC) return;
  const COLORREF crOld = pDC->SetTextColor(kParamColor);
  const ParamColumn column = ParamTextBuilder(this, pDC, nPin, nCharWidth, nCharHeight).Build();
  const int x = m_ptPos.x - column.nLeft;
  const int yPin = m_ptPos.y + (nPin + 1) * nSpacing - 3;
  // The height comes from k and not from a running count, so an empty or clipped line keeps its
  // place and the lines below do not move up.
  for (const auto& [k, text] : column.lines)
    if (!text.IsEmpty() && !TextOutsidePassClip(pDC, x, yPin + k * nCharHeight, text))
      pDC->TextOut(x, yPin + k * nCharHeight, text);
  // Puts back the text colour found on entry, so whatever is drawn next with this context is
  // unaffected.
  pDC->SetTextColor(crOld);
}
