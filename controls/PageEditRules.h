// The rules of the edits the block pages share, without a window: the
// hexadecimal entry's keys and text, the amplification's 0.01 steps and
// bounds, the decimals preview, and a digit typed at a number's minus sign.
#pragma once

#include "platform/core/Core.h"

namespace editrules {

// A typed character in a hexadecimal entry: digits and A-F stay, a-f become
// A-F, control characters (backspace, the clipboard keys) pass; 0 for any
// other character, which is refused.
char16_t HexKey(char16_t ch);
// A text pasted or set: its hexadecimal digits in upper case, everything
// else dropped.
CString HexTextOf(const CString& strText);
// TRUE when every character of the text is a hexadecimal digit (either case).
BOOL IsHexText(const CString& strText);

// The amplification after one spin step of nDelta (0.01 per unit), held to
// dLow..dHigh and rounded to hundredths.
double StepHundredths(double dValue, int nDelta, double dLow, double dHigh);
// A typed value held to dLow..dHigh.
double ClampValue(double dValue, double dLow, double dHigh);
// The spin position of a value: value x 100, truncated and held to the
// spin's range nLow..nHigh (a value beyond the range never wraps round).
int SpinPositionOf(double dValue, int nLow, int nHigh);

// The decimals preview: "+12345" for 0 decimals, "+1234.5" for 1, "+123.45"
// for 2, "+12.345" for 3; empty for anything else.
CString DecimalsPreview(int nDecimals);

// A digit typed into a number field whose selection runs from nStart to
// nEnd, where the text may begin with the minus sign chMinus.
enum class DigitAtSign {
  Elsewhere,          // the selection starts after the sign, or there is none
  Ignored,            // the caret stands before the sign: the digit would push it out
  ReplacesSelection,  // the selection takes the sign in: the digit replaces it all
};
DigitAtSign DigitAtMinusSign(const CString& strText, int nStart, int nEnd, char16_t chMinus);

}  // namespace editrules

namespace editrules {

// A character typed into one part of a field of parts: a time typed as
// hours, minutes and seconds in edits of their own, a date as month and day,
// an angle as degrees, minutes and seconds. A whole value typed into the
// first part ("22:58:50", "12.24", "1234") goes on into the parts after it.
enum class PartKey {
  Default,       // a control key, or a digit the part has room for: the part takes it
  NextPart,      // a separator after a part that is not the last: the next part takes what follows
  IntoNextPart,  // a digit at the end of a full two-digit part: it begins the next part
  NoRoom,        // a digit or separator past the field's end, or into another full part: refused, shown
  NotADigit,     // any other character: refused, shown
};
// nLength: the part's text length; nStart..nEnd its selection; nLimit its
// text limit; bLastPart: no part follows.
PartKey PartKeyOf(char16_t ch, int nLength, int nStart, int nEnd, int nLimit, BOOL bLastPart);

}  // namespace editrules

namespace editrules {

// A number being typed into a box whose value the program holds in a range
// (an input's value in simulation): TRUE when the box is to show the held
// value at once, as no further digit could bring the typed number into the
// range (it is above the range and positive, or below it and negative);
// FALSE while the typed number is the held one or may still become it.
BOOL ShowsHeldValueWhileTyping(int nTyped, int nHeld);

}  // namespace editrules
