// The steps of wire route maintenance behind CFenraDoc::MoveLineEnd and
// CFenraDoc::SimplifyLine.
#pragma once

#include "blocks/ConnectLine.h"

// Pin directions of a wire end.
constexpr int PIN_DIR_OUTPUT = 1;
constexpr int PIN_DIR_INPUT = 2;

// Makes the moving end leave an output to the right or enter an input from
// the left, with a 10-unit stub and a detour.
void AddPinStub(CConnectLineObj* pLine, BOOL bAtStart, int nDirection);
// TRUE when four consecutive route points run out and back (three or four
// sides of an axis-aligned box). ptEnd and ptStart are the route's ends.
BOOL IsRouteLoop(const POINT window[4], POINT ptEnd, POINT ptStart);
// Replaces the route by a fresh one from the output end to the input end.
void RerouteLine(CConnectLineObj* pLine);
