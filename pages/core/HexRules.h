// The hexadecimal texts of the word pages (masks, Modbus data, the serial
// frame's characters): the model's rule (blocks/HexWords.h).
#pragma once

#include "blocks/HexWords.h"

namespace pagerules {

using hexwords::HexText;
using hexwords::HexValue;

}  // namespace pagerules
