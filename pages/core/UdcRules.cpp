#include "pages/core/UdcRules.h"

#include <algorithm>

#include "pages/core/ArrayRules.h"
#include "pages/core/HexRules.h"

namespace pagerules {

BYTE UdcCharValue(const CString& strText) { return static_cast<BYTE>(HexValue(strText.Right(2)) & 0xFF); }

CString UdcCharText(int nChar) { return HexText(static_cast<unsigned>(nChar) & 0xFF); }

// The word areas AM, AQ and AI have the bounds of the other word pages.
int HoldUdcTxAddress(int nArea, int nAddress) { return ClampArrayAddress(std::clamp(nArea, 0, 2), nAddress); }

int HoldUdcRxAddress(int nAddress) { return ClampArrayAddress(0, nAddress); }

}  // namespace pagerules
