/*
 * Answers questions about keys, texts and values from the arguments alone; nothing is stored, and
 * the caller applies the answer to its control. HexKey is the one test behind both HexTextOf and
 * IsHexText, and ClampValue the one bound behind StepHundredths, so the paths that use them agree.
 * PartKeyOf sorts a key in a fixed order: control keys, digits, separators, then the rest.
 */
#include "controls/PageEditRules.h"

#include <algorithm>
#include <cmath>

namespace editrules {

char16_t HexKey(char16_t ch) {
  if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || ch < 0x20) return ch;
  if (ch >= u'a' && ch <= u'f') return static_cast<char16_t>(ch - u'a' + u'A');
  return 0;
}

CString HexTextOf(const CString& strText) {
  std::u16string out;
  for (int i = 0; i < strText.GetLength(); ++i) {
    const char16_t c = HexKey(strText[i]);
    // The bound drops refused characters (0) and also the control characters that HexKey lets
    // through for typing.
    if (c >= 0x20) out.push_back(c);
  }
  return CString(out.c_str());
}

BOOL IsHexText(const CString& strText) {
  for (int i = 0; i < strText.GetLength(); ++i) {
    const char16_t c = HexKey(strText[i]);
    if (c < 0x20) return FALSE;
  }
  return TRUE;
}

double ClampValue(double dValue, double dLow, double dHigh) {
  // NaN compares false with both bounds, so std::clamp would hand it back unchanged.
  if (std::isnan(dValue)) return dLow;
  return std::clamp(dValue, dLow, dHigh);
}

double StepHundredths(double dValue, int nDelta, double dLow, double dHigh) {
  // Rounding to whole hundredths before the step removes the binary error: 0.29 * 100 gives
  // 28.999..., which becomes 29, and one step up yields 0.30.
  const double dHundredths = std::round(dValue * 100.0) + nDelta;
  return ClampValue(dHundredths / 100.0, dLow, dHigh);
}

int SpinPositionOf(double dValue, int nLow, int nHigh) {
  const double d = std::trunc(dValue * 100.0);
  if (!std::isfinite(d)) return std::clamp(0, nLow, nHigh);
  // The clamp comes before the cast, as converting a double outside the range of int is undefined.
  return static_cast<int>(std::clamp(d, static_cast<double>(nLow), static_cast<double>(nHigh)));
}

CString DecimalsPreview(int nDecimals) {
  static const char16_t* const kPreview[] = {u"+12345", u"+1234.5", u"+123.45", u"+12.345"};
  return nDecimals >= 0 && nDecimals <= 3 ? CString(kPreview[nDecimals]) : CString();
}

DigitAtSign DigitAtMinusSign(const CString& strText, int nStart, int nEnd, char16_t chMinus) {
  if (strText.IsEmpty() || strText[0] != chMinus || nStart > 0) return DigitAtSign::Elsewhere;
  return nEnd > nStart ? DigitAtSign::ReplacesSelection : DigitAtSign::Ignored;
}

}  // namespace editrules

namespace editrules {

namespace {
bool IsPartSeparator(char16_t ch) {
  static constexpr char16_t kSeparators[] = u":.,-/ '\"\u00B0\uFF1A\uFF0E\u3002\uFF0C";
  for (char16_t c : kSeparators)
    if (c && c == ch) return true;
  return false;
}
}  // namespace

PartKey PartKeyOf(char16_t ch, int nLength, int nStart, int nEnd, int nLimit, BOOL bLastPart) {
  if (ch < 0x20 || ch == 0x7F) return PartKey::Default;
  if (ch >= u'0' && ch <= u'9') {
    // A selection makes room even in a full part, because the digit replaces it.
    if (nEnd > nStart || nLength < nLimit) return PartKey::Default;
    // A clock's or calendar's two-digit part goes on into the next as the
    // date and time pickers do; a longer part (a counter's hours, degrees)
    // is a number of its own that a further digit would only be cut from.
    if (nStart >= nLength && !bLastPart && nLimit <= 2) return PartKey::IntoNextPart;
    return PartKey::NoRoom;
  }
  if (IsPartSeparator(ch)) return bLastPart ? PartKey::NoRoom : PartKey::NextPart;
  return PartKey::NotADigit;
}

}  // namespace editrules

namespace editrules {

BOOL ShowsHeldValueWhileTyping(int nTyped, int nHeld) {
  // Typed 600 with 500 held gives TRUE; typed 5 with 10 held gives FALSE, as 5 may still become
  // 50.
  return (nHeld < nTyped && nTyped > 0) || (nHeld > nTyped && nTyped < 0);
}

}  // namespace editrules
