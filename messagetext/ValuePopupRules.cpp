/*
 * Decides which controls a value popup shows for a block's type and parameter, and checks and
 * writes back what was entered. BuildValuePopupLayout fills a list of controls with rectangles,
 * limits and preset values; FitValuePopupHeights then grows those rectangles to what the fields
 * need. ApplyValuePopupEntry picks the block field by the same type and parameter numbers, so a
 * case changed on one side usually needs its counterpart changed on the other. Range checks come
 * before the first write, so a refused entry leaves the block as it was.
 */
#include "messagetext/ValuePopupRules.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockTime.h"
#include "image/ImageBlockFields.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Resource.h"

namespace {

using namespace imagefields;

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT;
// Lacks ES_NUMBER, which would keep a minus sign from being typed; the integer and decimal edits
// use this style and need negative input.
constexpr DWORD kNumberEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_RIGHT | WS_GROUP;
// UDS_AUTOBUDDY takes the previous window in z-order as the buddy, so an up-down has to be added
// directly after its edit.
constexpr DWORD kSpinStyle = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr DWORD kCheckStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_CENTER | BS_VCENTER;

// The position in each of these lists is the value stored in the block: a combo's selection index
// is written as it stands. Reordering or inserting entries would change the meaning of existing
// data. The timer check also relies on it, taking 0 as h, 1 as m and 2 as s.
const std::initializer_list<const char16_t*> kTimeUnits = {u"h", u"m", u"s"};
const std::initializer_list<const char16_t*> kDecimals = {u"0", u"1", u"2", u"3", u"4", u"5"};
const std::initializer_list<const char16_t*> kBases = {u"e", u"2", u"10"};
const std::initializer_list<const char16_t*> kModes = {u"Maximum", u"Minimum", u"Average"};
const std::initializer_list<const char16_t*> kSources = {u"I0&I1", u"I2&I3"};
const std::initializer_list<const char16_t*> kHours = {u"h"};
const std::initializer_list<const char16_t*> kSamplingUnits = {u"Days", u"Hours", u"Minutes", u"Seconds"};
// Monday comes first here, while the block keeps Sunday as day 0. Box 6 therefore belongs to day
// 0, and boxes 0 to 5 belong to days 1 to 6.
const char16_t* const kDayLetters[7] = {u"M", u"T", u"W", u"T", u"F", u"S", u"S"};

// Used to derive text limits from a bound: 9999 gives 4 characters, and -32768 gives 6 because the
// sign counts.
int TextLength(const char16_t* format, int n) { return CString::Formatted(format, n).GetLength(); }

bool IsOneOf(int n, std::initializer_list<int> list) {
  for (int x : list)
    if (n == x) return true;
  return false;
}

// Both the layout and the closing step sort types with this and the next function, so a type added
// here gets its field and its parsing together. They are asked only after the switch over the
// types has found no case.
bool IsWordMaskType(int t) { return t == 838 || t == 839 || (t >= 841 && t <= 843); }
bool IsDecimalType(int t) { return t == 865 || t == 869 || t == 870 || (t >= 873 && t <= 879); }
bool IsWeeklyTime(int p) { return IsOneOf(p, {42, 43, 45, 46, 48, 49}); }
bool IsWeeklyDays(int p) { return IsOneOf(p, {15, 44, 47}); }

// The time slot (1 or 2) a timer element edits; 0 for none (shown as zeros).
int TimerSlot(int t, int p) {
  // Three outcomes matter to the callers: 1 or 2 selects a slot, 0 shows a time field of zeros
  // that is not written back, and -1 sends the type on to the other cases. For type 402, parameter
  // 6 gives slot 1, parameter 7 gives slot 2 and any other gives 0.
  switch (t) {
    case 400: case 401: case 403: return 1;
    case 402: return p == 6 ? 1 : p == 7 ? 2 : 0;
    case 404: return p == 7 ? 1 : 0;
    case 405: case 406: return p == 40 ? 1 : p == 39 ? 2 : 0;
    case 407: return p == 10 ? 1 : p == 11 ? 2 : 0;
    case 408: return 2;
    case 409: return p == 41 ? 2 : p == 14 ? 1 : 0;
    default: return -1;  // not a timer with a time field
  }
}

// These three return references, so the same accessors serve for presetting and for writing.
// Anything but 1 selects the second slot, so results 0 and -1 of TimerSlot must be filtered out
// before the call.
int& SlotFirst(CBlockObj& b, int k) { return k == 1 ? Par1(b) : Par2(b); }
int& SlotSecond(CBlockObj& b, int k) { return k == 1 ? Par1Sub(b) : Par2Sub(b); }
int& SlotBase(CBlockObj& b, int k) { return k == 1 ? TimeBase1(b) : TimeBase2(b); }

class CLayoutBuilder {
 public:
  explicit CLayoutBuilder(const ValuePopupTarget& t) : m_t(t) {}
  ValuePopupLayout m_layout;

  // Both cell numbers are inclusive: with cells 16 wide, Cells(2, 3) runs from x = 32 to 64.
  RECT Cells(int a, int b) const { return RECT{a * m_t.cw, 0, (b + 1) * m_t.cw, m_t.h}; }
  RECT Span(int x0, int x1) const { return RECT{x0, 0, x1, m_t.h}; }
  // An up-down at the element's end: no width, reached by the arrow keys only.
  RECT End() const { return RECT{(m_t.nWidth - 1) * m_t.cw, 0, (m_t.nWidth - 1) * m_t.cw, m_t.h}; }

  // The returned reference is meant for use before the next control is added, since the list may
  // move its elements when it grows.
  ValuePopupControl& Add(int nKind, UINT nId, DWORD dwStyle, RECT rc) {
    ValuePopupControl c;
    c.nKind = nKind;
    c.nId = nId;
    c.dwStyle = dwStyle;
    c.rect = rc;
    m_layout.controls.push_back(c);
    return m_layout.controls.back();
  }
  ValuePopupControl& Edit(int nKind, UINT nId, RECT rc, DWORD dwExtra, int nLimit) {
    // Leaves a margin inside the element, 7 above and 4 below; FitValuePopupHeights may extend the
    // bottom again if the edit needs more height.
    rc.top += 7;
    rc.bottom -= 4;
    // The extra style counts for text edits only. ES_NUMBER passed along for an integer edit is
    // dropped here, which keeps negative values enterable.
    const DWORD style = nKind == VPC_TEXT_EDIT ? kEditStyle | dwExtra : kNumberEditStyle;
    ValuePopupControl& c = Add(nKind, nId, style, rc);
    c.nTextLimit = nLimit;
    return c;
  }
  ValuePopupControl& TextEdit(UINT nId, RECT rc, DWORD dwExtra, int nLimit) {
    return Edit(VPC_TEXT_EDIT, nId, rc, dwExtra, nLimit);
  }
  void Spin(UINT nId, UINT nBuddy, RECT rc, int nMin, int nMax, int nValue) {
    ValuePopupControl& c = Add(VPC_SPIN, nId, kSpinStyle, rc);
    c.nBuddy = nBuddy;
    c.nMin = nMin;
    c.nMax = nMax;
    // The preset text of an edit with an up-down is kept on the up-down's entry, not on the edit's
    // own.
    c.strText = CString::Formatted(nMin < 0 ? u"%d" : u"%u", nValue);
  }
  void Combo(int x, int cx, int nBottom, std::initializer_list<const char16_t*> list, int nSel) {
    // nBottom is the bottom of the opened list, not of the closed field; the closed height is
    // carried separately in nItemHeight. For an element 40 high, a time unit combo gets a bottom
    // of 4 * 40 - 53 = 107 and an item height of 25.
    ValuePopupControl& c = Add(VPC_COMBO, IDC_POPUP_COMBO, kComboStyle, RECT{x, 7, x + cx, nBottom});
    for (const char16_t* s : list) c.items.emplace_back(s);
    c.nSel = nSel;
    c.nItemHeight = m_t.h - 15;
  }
  int MaxLen() const { return TextLength(u"%d", m_t.pBlock->m_nMaxValue); }

  void TimeField(int nFirst, int nSecond, int nBase) {
    // Uses six cells whatever the element's width: edit, up-down, edit, up-down, and a combo over
    // the last two. The up-downs go to 99 in both fields because the limit of the second depends
    // on the unit, which is checked on closing.
    TextEdit(IDC_POPUP_VALUE, Cells(0, 0), ES_NUMBER | WS_GROUP, MaxLen());
    Spin(IDC_POPUP_VALUE_SPIN, IDC_POPUP_VALUE, Cells(1, 1), 0, 99, nFirst);
    TextEdit(IDC_POPUP_MINOR, Cells(2, 2), ES_NUMBER, MaxLen());
    Spin(IDC_POPUP_MINOR_SPIN, IDC_POPUP_MINOR, Cells(3, 3), 0, 99, nSecond);
    Combo(4 * m_t.cw, 2 * m_t.cw, 4 * m_t.h - 53, kTimeUnits, nBase);
  }
  // A number edit of a kind over all cells but the last, and its up-down at the end.
  ValuePopupControl& NumberField(int nKind, int nLimit, int nMin, int nMax, int nValue) {
    Edit(nKind, IDC_POPUP_VALUE, Cells(0, m_t.nWidth - 2), ES_NUMBER | WS_GROUP, nLimit);
    // Remembers the edit's position rather than a reference, because adding the up-down can move
    // the stored controls. Callers such as Analog still change the edit afterwards.
    const size_t i = m_layout.controls.size() - 1;
    Spin(IDC_POPUP_VALUE_SPIN, IDC_POPUP_VALUE, End(), nMin, nMax, nValue);
    return m_layout.controls[i];
  }
  void TextNumberField(int nLimit, int nMin, int nMax, int nValue) {
    NumberField(VPC_TEXT_EDIT, nLimit, nMin, nMax, nValue);
  }
  // An integer edit limited to the length of the lower end, with the block's range.
  void IntNumberField(int nValue) {
    const CBlockObj& b = *m_t.pBlock;
    // Measuring the lower end leaves room for the minus sign: a range of -32768 to 32767 allows 6
    // characters, where the upper end alone would give 5.
    NumberField(VPC_INT_EDIT, TextLength(u"%ld", b.m_nMinValue), b.m_nMinValue, b.m_nMaxValue, nValue);
  }
  void PlainField(int nValue) {
    ValuePopupControl& c = TextEdit(IDC_POPUP_VALUE, Cells(0, m_t.nWidth - 2), ES_NUMBER | WS_GROUP, MaxLen());
    // There is no up-down here to carry the preset, so the text goes on the edit itself.
    c.strText = CString::Formatted(u"%u", nValue);
  }
  void Choice(std::initializer_list<const char16_t*> list, int nSel) {
    Combo(0, m_t.nWidth * m_t.cw, 8 * m_t.h - 113, list, nSel);
  }
  void DecimalField() {
    Edit(VPC_DECIMAL_EDIT, IDC_POPUP_VALUE, Cells(0, m_t.nWidth - 2), 0, 0);
    // UDS_SETBUDDYINT is removed because the control would otherwise write its integer position
    // into the edit, over a text such as 12.50.
    ValuePopupControl& s = Add(VPC_DECIMAL_SPIN, IDC_POPUP_DECIMAL_SPIN, kSpinStyle & ~UDS_SETBUDDYINT, End());
    s.nBuddy = IDC_POPUP_VALUE;
    s.nMin = m_t.pBlock->m_nMinValue;
    s.nMax = m_t.pBlock->m_nMaxValue;
    s.strText = CString::Formatted(u"%.2f", ParValue(*m_t.pBlock));
  }

  void WeeklyTimer() {
    CBlockTime* pTime = dynamic_cast<CBlockTime*>(m_t.pBlock);
    if (!pTime) return;
    const int c = WeeklyTimerCam(m_t.nKind);
    if (IsWeeklyDays(m_t.nParam)) {
      for (int d = 0; d < 7; ++d) {
        RECT rc = Cells(d, d);
        // The letter gives up the lower 15 pixels of the cell and the box starts 17 below the top.
        // Should the letters need more height, FitValuePopupHeights pushes the boxes down.
        rc.bottom -= 15;
        Add(VPC_DAY_LETTER, IDC_POPUP_DAY_LETTER, WS_CHILD | WS_VISIBLE | SS_CENTER, rc).strText = kDayLetters[d];
      }
      for (int d = 0; d < 7; ++d) {
        RECT rc = Cells(d, d);
        rc.left += 3;
        rc.right -= 3;
        rc.top += 17;
        ValuePopupControl& box =
            Add(VPC_DAY_CHECK, IDC_POPUP_FIRST_CHECK + d, kCheckStyle | (d == 0 ? WS_GROUP : 0), rc);
        // Reads day d + 1 for the first six boxes and day 0 for the last; the closing step has to
        // use the same mapping.
        box.nCheck = CamDay(*pTime, c, d < 6 ? d + 1 : 0) ? 1 : 0;
      }
      return;
    }
    if (!IsWeeklyTime(m_t.nParam)) return;
    // Parameters 42, 45 and 48 are the on times of the three cams, and 43, 46 and 49 the off
    // times. Each has its own disabled flag.
    const bool bOn = IsOneOf(m_t.nParam, {42, 45, 48});
    const int nDisabled = bOn ? OnDisabled(*pTime, c) : OffDisabled(*pTime, c);
    RECT rc = Cells(0, 0);
    rc.left += 2;
    rc.right -= 2;
    rc.top += 11;
    rc.bottom -= 8;
    // Takes the same control id as the first day box, so the closing step finds its state in
    // abCheck[0].
    Add(VPC_DISABLE_CHECK, IDC_POPUP_FIRST_CHECK, kCheckStyle | WS_GROUP, rc).nCheck = nDisabled ? 1 : 0;
    const int nHour = bOn ? CamOn(*pTime, c, 0) : CamOff(*pTime, c, 0);
    const int nMinute = bOn ? CamOn(*pTime, c, 1) : CamOff(*pTime, c, 1);
    const size_t nFirst = m_layout.controls.size();
    TextEdit(IDC_POPUP_VALUE, Cells(1, 1), ES_NUMBER, MaxLen());
    Spin(IDC_POPUP_VALUE_SPIN, IDC_POPUP_VALUE, Cells(2, 2), 0, 99, nHour);
    TextEdit(IDC_POPUP_MINOR, Cells(3, 3), ES_NUMBER, MaxLen());
    Spin(IDC_POPUP_MINOR_SPIN, IDC_POPUP_MINOR, Cells(4, 4), 0, 99, nMinute);
    // Greys the two edits and their up-downs but leaves the check box, added before nFirst, usable
    // so that the time can be switched on again.
    for (size_t i = nFirst; i < m_layout.controls.size(); ++i) m_layout.controls[i].bDisabled = nDisabled != 0;
  }

  void YearlyTimer() {
    CBlockObj& b = *m_t.pBlock;
    const int p = m_t.nParam;
    const int nMonth = p == 35 ? Par1(b) : p == 36 ? Par2(b) : 0;
    const int nDay = p == 35 ? Par1Sub(b) : p == 36 ? Par2Sub(b) : 0;
    TextEdit(IDC_POPUP_MONTH, Cells(0, 0), ES_NUMBER | WS_GROUP, MaxLen());
    // The ends 1 to 12 and 1 to 31 are only coarse; the closing step decides whether the day
    // exists in the month.
    Spin(IDC_POPUP_MONTH_SPIN, IDC_POPUP_MONTH, Cells(1, 1), 1, 12, nMonth);
    TextEdit(IDC_POPUP_DAY, Cells(2, 2), ES_NUMBER, MaxLen());
    Spin(IDC_POPUP_DAY_SPIN, IDC_POPUP_DAY, Cells(3, 3), 1, 31, nDay);
  }

  void HighSpeedCounter() {
    CBlockObj& b = *m_t.pBlock;
    // Building the layout changes the block here: its upper limit becomes 9999, whatever it was
    // before.
    b.m_nMaxValue = 9999;
    if (m_t.bySeries < 81) {
      TextNumberField(4, 0, 9999, Par1(b));
      return;
    }
    const int cw = m_t.cw;
    // Starts one cell left of the element, giving the four-digit field three cells. With cells 16
    // wide it runs from -16 to 32, so code that places controls must accept a negative left edge.
    TextEdit(IDC_POPUP_VALUE, RECT{-cw, 0, 2 * cw, m_t.h}, ES_NUMBER | WS_GROUP, 4);
    Spin(IDC_POPUP_VALUE_SPIN, IDC_POPUP_VALUE, Cells(2, 2), 0, 9999, Par1(b));
    TextEdit(IDC_POPUP_MINOR, Cells(3, 3), ES_NUMBER, 2);
    Spin(IDC_POPUP_MINOR_SPIN, IDC_POPUP_MINOR, Cells(4, 4), 0, 59, Par1Sub(b));
    Combo(5 * cw, 2 * cw, 4 * m_t.h - 53, kHours, TimeBase1(b));
  }

  void AverageValue() {
    CBlockObj& b = *m_t.pBlock;
    const int cw = m_t.cw;
    if (m_t.nParam == 91) {
      TextEdit(IDC_POPUP_VALUE, Span(0, cw * 3 / 2), ES_NUMBER | WS_GROUP, MaxLen());
      // 365 is the limit for days only; the up-down does not follow the unit, and the closing step
      // applies 23 or 59 for the others.
      Spin(IDC_POPUP_VALUE_SPIN, IDC_POPUP_VALUE, Span(cw * 3 / 2, cw * 5 / 2), 1, 365, Par1(b));
      Combo(cw * 5 / 2, cw * 7 / 2, 4 * m_t.h - 53, kSamplingUnits, TimeBase1(b));
    } else if (m_t.nParam == 92) {
      TextEdit(IDC_POPUP_VALUE, Cells(0, 4), ES_NUMBER | WS_GROUP, MaxLen());
      Spin(IDC_POPUP_VALUE_SPIN, IDC_POPUP_VALUE, Cells(5, 9), 1, 32767, Par1Sub(b));
    }
  }

  void Analog() {
    CBlockObj& b = *m_t.pBlock;
    auto* a = dynamic_cast<CBlockAnalog*>(&b);
    const int p = m_t.nParam, t = b.m_nType;
    int nValue = 0;
    if (a && IsOneOf(p, {24, 68})) nValue = ParamA(*a);
    else if (a && ((p == 25 && t != 807) || p == 31 || p == 69)) nValue = ParamB(*a);
    // The edit gets no text limit; its length is governed by nWholeDigits, the digit count of the
    // upper limit. A block that is not a CBlockAnalog, or a parameter not listed, shows 0.
    ValuePopupControl& e = NumberField(VPC_INT_EDIT, 0, b.m_nMinValue, b.m_nMaxValue, nValue);
    e.nWholeDigits = MaxLen();
    e.bAutoDecimal = TRUE;
  }

  void Build() {
    CBlockObj& b = *m_t.pBlock;
    const int t = b.m_nType, p = m_t.nParam;
    // Timers are settled first, since one time field serves types 400 to 409 and only the slot
    // differs. A type that matches nothing further down leaves the layout empty.
    const int nSlot = TimerSlot(t, p);
    if (nSlot > 0) return TimeField(SlotFirst(b, nSlot), SlotSecond(b, nSlot), SlotBase(b, nSlot));
    if (nSlot == 0) return TimeField(0, 0, 0);
    switch (t) {
      case 410: return WeeklyTimer();
      case 411: return YearlyTimer();
      case 800: {
        const int nValue = p == 16   ? static_cast<int>(b.m_dValue)
                           : p == 17 ? Par1(b)
                           : p == 18 ? Par2(b)
                           : p == 64 ? b.m_nStartValue
                                     : 0;
        return TextNumberField(MaxLen(), 0, 99, nValue);
      }
      case 801: return HighSpeedCounter();
      case 802:
        return TextNumberField(TextLength(u"%ld", b.m_nMaxValue), 0, b.m_nMaxValue,
                               p == 37 ? Par1(b) : p == 38 ? Par1Sub(b) : 0);
      case 803: case 804: case 806: case 807: return Analog();
      case 815: case 816: {
        const int nValue = IsOneOf(p, {71, 84})   ? Par1(b)
                           : IsOneOf(p, {72, 85}) ? Par2(b)
                           : IsOneOf(p, {73, 86}) ? Par3(b)
                           : IsOneOf(p, {74, 87}) ? Par4(b)
                                                  : 0;
        return IntNumberField(nValue);
      }
      case 822: return AverageValue();
      case 834: case 835: case 836: case 837: case 846: case 854:
        return TextNumberField(TextLength(u"%ld", b.m_nMaxValue), b.m_nMinValue, b.m_nMaxValue, Par1(b));
      case 844:
        if (p == 95) return Choice(kModes, Par1(b));
        if (p == 121) return PlainField(Par2(b));
        return;
      case 845: return Choice(kModes, Par1(b));
      case 848: {
        if (p == 130) return Choice(kSources, Par3(b));
        const int nValue = p == 144   ? static_cast<int>(b.m_dValue)
                           : p == 140 ? b.m_nStartValue
                           : p == 141 ? Par1(b)
                           : p == 142 ? Par2(b)
                                      : 0;
        return IntNumberField(nValue);
      }
      case 849: case 850: case 851: case 852:
        if (IsOneOf(p, {126, 138})) return PlainField(Par2(b));
        if (IsOneOf(p, {127, 143})) return PlainField(Par3(b));
        return;
      case 862: case 863: return IntNumberField(Par1(b));
      case 864:
        if (p == 122) return Choice(kBases, TimeBase1(b));
        if (p == 123) return DecimalField();
        return;
      case 871: case 872: return Choice(kDecimals, TimeBase1(b));
      default: break;
    }
    if (IsWordMaskType(t)) {
      ValuePopupControl& c = TextEdit(IDC_POPUP_VALUE, Cells(0, m_t.nWidth - 2), ES_UPPERCASE | WS_GROUP,
                                      TextLength(u"%X", b.m_nMaxValue & 0xFFFF));
      // Only the low 16 bits are shown, in hexadecimal: 31 appears as 1F, and -1 as FFFF rather
      // than eight digits.
      c.strText = CString::Formatted(u"%X", Par1(b) & 0xFFFF);
    } else if (IsDecimalType(t)) {
      DecimalField();
    }
  }

 private:
  const ValuePopupTarget& m_t;
};

// ---- the closing step ---------------------------------------------------------------

CString Between(const char16_t* pszLow, const CString& high) {
  return CString::Formatted(AfxLoadUiString(7137).GetString(), pszLow, high.GetString());  // "... between %s and %s"
}

class CEntryWriter {
 public:
  // Dereferences the block at once, so the caller must have ruled out a null pBlock.
  CEntryWriter(const ValuePopupTarget& t, const ValuePopupEntry& e) : m_t(t), m_e(e), m_b(*t.pBlock) {}
  ValuePopupResult m_result;

  int Value() const { return ReadPopupNumber(m_e.strValue); }
  int Minor() const { return ReadPopupNumber(m_e.strMinor); }
  // Only records the refusal; the caller has to return without writing. The FALSE result lets
  // InRange be used directly as a condition.
  BOOL Refuse(const CString& message) {
    m_result.bRefused = TRUE;
    m_result.strMessage = message;
    return FALSE;
  }
  // Passes when lo <= n <= hi, else refuses with the message.
  BOOL InRange(int n, int lo, int hi, const CString& message) { return n >= lo && n <= hi ? TRUE : Refuse(message); }
  void Set(int& field, int n, BOOL bMark = FALSE) {
    // An equal value counts as no change, so confirming an untouched popup reports bChanged as
    // false and leaves m_nValueTextState alone even where bMark is set.
    if (field == n) return;
    field = n;
    m_result.bChanged = TRUE;
    if (bMark) m_b.m_nValueTextState = -2;
  }
  void Set(double& field, double d, BOOL bMark = FALSE) {
    if (field == d) return;
    field = d;
    m_result.bChanged = TRUE;
    if (bMark) m_b.m_nValueTextState = -2;
  }

  void TimerSlot(int k) {
    const int nBase = m_e.nComboSel, nSecond = Minor();
    // With h or m the second part counts to 59; with s it may go on to 99. So 5 and 75 pass with s
    // and are refused with h. The check precedes all three writes, which keeps the slot
    // consistent.
    if ((nBase == 0 || nBase == 1) && nSecond >= 60) {
      Refuse(Between(u"0", u"59"));
      return;
    }
    Set(SlotFirst(m_b, k), Value(), TRUE);
    Set(SlotSecond(m_b, k), nSecond, TRUE);
    Set(SlotBase(m_b, k), nBase, TRUE);
  }

  void WeeklyTimer() {
    auto* pTime = dynamic_cast<CBlockTime*>(&m_b);
    if (!pTime) return;
    const int c = WeeklyTimerCam(m_t.nKind), p = m_t.nParam;
    if (IsWeeklyDays(p)) {
      // The last box is Sunday, stored as day 0; the loop then shifts the other six up by one.
      Set(CamDay(*pTime, c, 0), m_e.abCheck[6] ? 1 : 0);
      for (int d = 0; d < 6; ++d) Set(CamDay(*pTime, c, d + 1), m_e.abCheck[d] ? 1 : 0);
      return;
    }
    if (!IsWeeklyTime(p)) return;
    const int nDisabled = m_e.abCheck[0] ? 1 : 0, nHour = Value(), nMinute = Minor();
    // The range matters only for an active time. With the box checked, hour and minute are stored
    // as they stand in the greyed fields.
    if (!nDisabled && (!InRange(nHour, 0, 23, Between(u"0", u"23")) || !InRange(nMinute, 0, 59, Between(u"0", u"59"))))
      return;
    const bool bOn = IsOneOf(p, {42, 45, 48});
    Set(bOn ? OnDisabled(*pTime, c) : OffDisabled(*pTime, c), nDisabled);
    Set(bOn ? CamOn(*pTime, c, 0) : CamOff(*pTime, c, 0), nHour);
    Set(bOn ? CamOn(*pTime, c, 1) : CamOff(*pTime, c, 1), nMinute);
  }

  void YearlyTimer() {
    const int p = m_t.nParam;
    if (p != 35 && p != 36) return;
    const int nMonth = Value(), nDay = Minor();
    // Stays 0 for a valid date; otherwise it is the upper end named in the message. Month 13 gives
    // 12, 31 April gives 30 and 30 February gives 29. There is no year in the entry, so 29
    // February is accepted. The month is tested first because the day's limit depends on it.
    int nHigh = 0;
    if (nMonth < 1 || nMonth > 12) nHigh = 12;
    else if (nDay < 1 || nDay > 31) nHigh = 31;
    else if (nDay == 31 && IsOneOf(nMonth, {4, 6, 9, 11})) nHigh = 30;
    else if (nMonth == 2 && nDay >= 30) nHigh = 29;
    if (nHigh) {
      CString format = AfxLoadUiString(IDS_ENTER_INTEGER_BETWEEN);
      // Falls back to a fixed text so that the refusal still has a message when the string
      // resource is not found.
      if (format.IsEmpty()) format = u"Enter an Integer between %d and %d.";
      Refuse(CString::Formatted(format, 1, nHigh));
      return;
    }
    Set(p == 35 ? Par1(m_b) : Par2(m_b), nMonth);
    Set(p == 35 ? Par1Sub(m_b) : Par2Sub(m_b), nDay);
  }

  void AverageValue() {
    const int p = m_t.nParam, n = Value();
    if (p == 91) {
      const int nUnit = m_e.nComboSel;
      const char16_t* pszHigh = nUnit == 0 ? u"365" : nUnit == 1 ? u"23" : u"59";
      const int nHigh = nUnit == 0 ? 365 : nUnit == 1 ? 23 : 59;
      if (nUnit >= 0 && !InRange(n, 1, nHigh, Between(u"1", pszHigh))) return;
      Set(Par1(m_b), n, TRUE);
      Set(TimeBase1(m_b), nUnit, TRUE);
    } else if (p == 92) {
      const int nBase = TimeBase1(m_b), nTime = Par1(m_b);
      int nHigh = -1;  // -1: no check
      // The limit grows with the stored time, up to 32767. For unit 2 a time of 5 allows 5 * 6000
      // = 30000, while 6 would give 36000, hence the cut at 6. For unit 3 a time of 59 allows
      // 5900. Unit and time are read from the block, not from this entry.
      if (nBase == 0 || nBase == 1 || (nBase == 2 && nTime >= 6)) nHigh = 32767;
      else if (nBase == 2) nHigh = nTime * 6000;
      else if (nBase == 3) nHigh = nTime * 100;
      if (nHigh >= 0 && !InRange(n, 1, nHigh, Between(u"1", CString::Formatted(u"%d", nHigh)))) return;
      Set(Par1Sub(m_b), n, TRUE);
    }
  }

  void WordMask() {
    int n = 0;
    for (int i = 0; i < m_e.strValue.GetLength(); ++i) {
      char16_t ch = m_e.strValue[i];
      if (ch >= u'a' && ch <= u'f') ch = static_cast<char16_t>(ch - u'a' + u'A');
      int nDigit;
      if (ch >= u'0' && ch <= u'9') nDigit = ch - u'0';
      else if (ch >= u'A' && ch <= u'F') nDigit = ch - u'A' + 10;
      else {
        Refuse(AfxLoadUiString(7138));  // 0x0000 to 0xFFFF
        return;
      }
      // Shifts one hexadecimal digit in at a time: 1F becomes 1 * 16 + 15 = 31. The mask keeps the
      // last four digits, so 12345 would end as 0x2345. An empty text leaves 0.
      n = ((n << 4) | nDigit) & 0xFFFF;
    }
    Set(Par1(m_b), n);
  }

  void Decimal() {
    const double d = m_e.dDecimal;
    // Both ends are accepted, so exactly 10000 passes.
    if (d < -10000.0 || d > 10000.0) {
      Refuse(AfxLoadUiString(7139));  // -10000 to 10000
      return;
    }
    Set(ParValue(m_b), d);
  }

  void Run() {
    const int t = m_b.m_nType, p = m_t.nParam;
    // The scope operator is needed because the member TimerSlot, which writes a slot, hides the
    // function that looks one up.
    const int nSlot = ::TimerSlot(t, p);
    if (nSlot >= 0) {
      if (nSlot > 0) TimerSlot(nSlot);
      return;
    }
    auto* a = dynamic_cast<CBlockAnalog*>(&m_b);
    switch (t) {
      case 410: return WeeklyTimer();
      case 411: return YearlyTimer();
      case 800:
        if (p == 16) Set(m_b.m_dValue, static_cast<double>(Value()), TRUE);
        else if (p == 17) Set(Par1(m_b), Value());
        else if (p == 18) Set(Par2(m_b), Value());
        else if (p == 64) Set(m_b.m_nStartValue, Value());
        return;
      case 801:
        if (m_t.bySeries < 81) return Set(Par1(m_b), Value());
        // Only the upper end is tested here. The minutes are checked before the hours are written,
        // so a refusal changes neither.
        if (!InRange(Minor(), INT_MIN, 59, Between(u"0", u"59"))) return;
        Set(Par1(m_b), Value());
        Set(Par1Sub(m_b), Minor());
        return;
      case 802:
        if (p == 37) Set(Par1(m_b), Value());
        else if (p == 38) Set(Par1Sub(m_b), Value());
        return;
      case 803: case 804: case 806: case 807: {
        if (!InRange(Value(), -20000, 20000, Between(u"-20000", u"20000")) || !a) return;
        // Type 807 writes parameters 24 and 31 only; the other three analog types also take 25, 68
        // and 69. Other parameters pass the range check and change nothing.
        const bool bOlder = t != 807;
        if (p == 24 || (bOlder && p == 68)) Set(ParamA(*a), Value(), TRUE);
        else if (p == 31 || (bOlder && (p == 25 || p == 69))) Set(ParamB(*a), Value(), TRUE);
        return;
      }
      case 815: case 816:
        if (!IsOneOf(p, {71, 84, 72, 85, 73, 86, 74, 87})) return;
        if (!InRange(Value(), -32768, 32767, Between(u"-32768", u"32767"))) return;
        if (IsOneOf(p, {71, 84})) Set(Par1(m_b), Value());
        else if (IsOneOf(p, {72, 85})) Set(Par2(m_b), Value());
        else if (IsOneOf(p, {73, 86})) Set(Par3(m_b), Value());
        else Set(Par4(m_b), Value());
        return;
      case 822: return AverageValue();
      case 834: case 835: case 836: case 837:
        // ReadPopupNumber gives 0 for an empty or unreadable text, so a lower end of 1 refuses
        // such entries as well.
        if (InRange(Value(), 1, 15, Between(u"1", u"15"))) Set(Par1(m_b), Value());
        return;
      case 854:
        if (InRange(Value(), 0, 15, Between(u"0", u"15"))) Set(Par1(m_b), Value());
        return;
      case 846:
        if (InRange(Value(), 1, 32767, Between(u"1", u"32767"))) Set(Par1(m_b), Value());
        return;
      case 844: case 845:
        if (p == 95) Set(Par1(m_b), m_e.nComboSel);
        else if (p == 121 && InRange(Value(), 1, 32, Between(u"1", u"32"))) Set(Par2(m_b), Value());
        return;
      case 848:
        if (p == 130) return Set(Par3(m_b), m_e.nComboSel);
        if (!IsOneOf(p, {140, 141, 142, 144})) return;
        if (!InRange(Value(), -999999, 999999, Between(u"-999999", u"999999"))) return;
        if (p == 140) Set(m_b.m_nStartValue, Value());
        else if (p == 141) Set(Par1(m_b), Value());
        else if (p == 142) Set(Par2(m_b), Value());
        else {
          Set(m_b.m_dValue, static_cast<double>(Value()));
          // Set only for the current value, parameter 144, and even when the number entered equals
          // the old one.
          m_result.bShowCurrentValue = TRUE;
        }
        return;
      case 849: case 850: case 851: case 852:
        if (!InRange(Value(), 0, 99999999, Between(u"0", u"99999999"))) return;
        if (IsOneOf(p, {126, 138})) Set(Par2(m_b), Value());
        else if (IsOneOf(p, {127, 143})) Set(Par3(m_b), Value());
        return;
      case 862: case 863:
        // Zero is tested separately because it lies inside the range, and this also catches text
        // that cannot be read. The empty message from InRange is replaced by the one below.
        if (Value() == 0 || !InRange(Value(), -32767, 32767, u"")) {
          Refuse(AfxLoadUiString(7140));  // -32767 to 32767, not 0
          return;
        }
        Set(Par1(m_b), Value());
        return;
      case 864:
        if (p == 122) Set(TimeBase1(m_b), m_e.nComboSel);
        else if (p == 123) Decimal();
        return;
      case 871: case 872: return Set(TimeBase1(m_b), m_e.nComboSel);
      default: break;
    }
    if (IsWordMaskType(t)) WordMask();
    else if (IsDecimalType(t)) Decimal();
  }

 private:
  const ValuePopupTarget& m_t;
  const ValuePopupEntry& m_e;
  CBlockObj& m_b;
};

}  // namespace

// Returns the first match; the seven day letters share one id, so only the first of them can be
// found this way.
const ValuePopupControl* ValuePopupLayout::Find(UINT nId) const {
  for (const ValuePopupControl& c : controls)
    if (c.nId == nId) return &c;
  return nullptr;
}

int FitValuePopupHeights(ValuePopupLayout& layout, const ValuePopupFieldHeights& need, int nElementHeight) {
  // Only ever extends a rectangle downwards; one that is already high enough stays as it is.
  auto grow = [](RECT& rc, int nHeight) { rc.bottom = std::max<LONG>(rc.bottom, rc.top + nHeight); };
  int nBottom = nElementHeight;
  // The day letters first: their boxes go below them.
  int nLetterBottom = 0;
  for (ValuePopupControl& c : layout.controls)
    if (c.nKind == VPC_DAY_LETTER) {
      grow(c.rect, need.nLabel);
      nLetterBottom = std::max<int>(nLetterBottom, c.rect.bottom);
    }
  for (ValuePopupControl& c : layout.controls) {
    switch (c.nKind) {
      case VPC_TEXT_EDIT:
      case VPC_INT_EDIT:
      case VPC_DECIMAL_EDIT: grow(c.rect, need.nEdit); break;
      case VPC_COMBO:
        // The closed field: the selection's height and the frame (6 pixels).
        c.nItemHeight = std::max(c.nItemHeight, need.nCombo - 6);
        nBottom = std::max<int>(nBottom, c.rect.top + c.nItemHeight + 6);
        continue;  // the rectangle's bottom is that of the open list
      case VPC_DAY_CHECK:
        if (c.rect.top < nLetterBottom) {
          // Moves the whole box by the overlap, so its height is kept before it is grown.
          const LONG d = nLetterBottom - c.rect.top;
          c.rect.top += d;
          c.rect.bottom += d;
        }
        grow(c.rect, need.nCheck);
        break;
      case VPC_DISABLE_CHECK: grow(c.rect, need.nCheck); break;
      default: break;
    }
    nBottom = std::max<int>(nBottom, c.rect.bottom);
  }
  // Each up-down beside its edit, as far down.
  for (ValuePopupControl& c : layout.controls) {
    if (c.nKind != VPC_SPIN && c.nKind != VPC_DECIMAL_SPIN) continue;
    // Runs after the edits have their final height, and cannot raise nBottom any further because
    // each edit's bottom is already counted there.
    if (const ValuePopupControl* pBuddy = layout.Find(c.nBuddy)) c.rect.bottom = std::max(c.rect.bottom, pBuddy->rect.bottom);
  }
  return nBottom;
}

RECT KeepPopupOnScreen(const RECT& rc, const RECT& screen) {
  auto inside = [](LONG nStart, LONG nEnd, LONG nLow, LONG nHigh) {
    // Pulls the popup back from the right or bottom edge first, then holds it at the left or top:
    // 1900 to 2000 on a screen ending at 1920 starts at 1820. A popup larger than the screen keeps
    // its left and top edges visible.
    if (nEnd > nHigh) nStart -= nEnd - nHigh;
    return std::max(nStart, nLow);
  };
  const LONG x = inside(rc.left, rc.right, screen.left, screen.right);
  const LONG y = inside(rc.top, rc.bottom, screen.top, screen.bottom);
  return RECT{x, y, x + (rc.right - rc.left), y + (rc.bottom - rc.top)};
}

// Three consecutive kinds belong to one cam: 0 to 2 give cam 0, 3 to 5 cam 1 and 6 to 8 cam 2. A
// kind outside that range falls back to cam 0, so the result is a valid index either way.
int WeeklyTimerCam(int nKind) { return nKind >= 0 && nKind <= 8 ? nKind / 3 : 0; }

BOOL HasWeeklyDisableBox(const ValuePopupTarget& t) {
  return t.pBlock && t.pBlock->m_nType == 410 && IsWeeklyTime(t.nParam);
}

ValuePopupLayout BuildValuePopupLayout(const ValuePopupTarget& t) {
  CLayoutBuilder builder(t);
  // Without a block or a width the layout stays empty; the cell arithmetic counts back from nWidth
  // and needs at least one cell.
  if (t.pBlock && t.nWidth > 0) builder.Build();
  return builder.m_layout;
}

// Accepts surrounding spaces and one leading minus. Anything else, including a plus sign, an inner
// space or a number out of range, gives 0, so callers cannot tell a bad text from a typed zero.
int ReadPopupNumber(const CString& text) {
  int i = 0, n = text.GetLength();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  const bool bNegative = i < n && text[i] == u'-';
  if (bNegative) ++i;
  if (i >= n) return 0;
  long long v = 0;
  for (; i < n; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return 0;
    v = v * 10 + (text[i] - u'0');
    // Stops long before v could overflow, yet lets 2147483648 through because it is valid after a
    // minus. Without the sign, the final range test turns it into 0.
    if (v > 2147483648LL) return 0;
  }
  if (bNegative) v = -v;
  return v < INT_MIN || v > INT_MAX ? 0 : static_cast<int>(v);
}

ValuePopupResult ApplyValuePopupEntry(const ValuePopupTarget& t, const ValuePopupEntry& e) {
  // A missing block yields an empty result, neither changed nor refused.
  if (!t.pBlock) return {};
  CEntryWriter writer(t, e);
  writer.Run();
  return writer.m_result;
}
