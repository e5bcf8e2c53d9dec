// The hexadecimal texts of the words a user types (masks, Modbus data, the
// serial frame's characters): a text's value and a value's text. The pages
// show and read them so, and the model sends what they read.
#pragma once

#include "platform/core/Core.h"

namespace hexwords {

// The value of a text read right to left, digit i worth 16 to the power i,
// '0'-'9' and 'A'-'F' (either case); only the last four digits count, so
// the value keeps 16 bits. Other characters count 0.
WORD HexValue(const CString& strText);
// The value as upper-case hexadecimal text, padded with "0" to nDigits
// digits ("%X" for 0).
CString HexText(unsigned nValue, int nDigits = 0);
// Whether a text is what a hexadecimal edit of nDigits digits makes: at most
// that many digits, '0'-'9' and 'A'-'F' in either case (none: 0).
BOOL IsHexWordText(const CString& strText, int nDigits = 4);

}  // namespace hexwords
