// The program-wide pseudo-random generator (values 0..32767), shared by the
// random blocks and the device code, with the classic linear congruential
// sequence so that a seed gives the same values as on the controller tools.
#pragma once

#include "platform/core/Types.h"

int CrtRand();
void CrtSrand(UINT seed);
