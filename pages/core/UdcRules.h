// The rules of the user-defined serial communication page (855): the frame
// characters as one or two hexadecimal digits, and the data addresses held
// to their areas.
#pragma once

#include "platform/core/Core.h"

namespace pagerules {

// A character edit's text as the byte it stands for (digits read right to
// left; only the last two count).
BYTE UdcCharValue(const CString& strText);
// A stored character as the edit shows it ("%X": 2 shows "2", 13 "D").
CString UdcCharText(int nChar);
// The transmit address held to its area's highest address (AM 511, AQ 31,
// AI 63); the receive area is AM only. No lower clamp.
int HoldUdcTxAddress(int nArea, int nAddress);
int HoldUdcRxAddress(int nAddress);

}  // namespace pagerules
