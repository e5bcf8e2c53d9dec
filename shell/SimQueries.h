// Small application-wide queries that other parts of the program ask.
#pragma once

#include "platform/ui/Afx.h"

// TRUE while the active program simulates and the Power button of its
// Simulation Control panel is held down (the docking bars' close buttons and
// the information window then let a mouse release end the press).
BOOL IsSimPowerButtonDown();
// Ends a held Power button of the active program's simulation (a mouse
// button let go over the toolbox's frame); nothing when none is held.
void ReleaseSimPowerButton();

// The clipboard format of the diagram's blocks, registered as "ZuzudovFABLogic".
extern UINT g_cfZuzudovFABLogic;
// A second format, "ZuzudovFAB", registered beside it and carrying nothing.
extern UINT g_cfZuzudovFAB;
