// The toolbox bar "WorkBox" of the main frame: one tab per toolbox category.
#pragma once

#include "controls/TabCtrlBar.h"
#include "editor/WorkspaceView.h"

// The view class the WorkBox makes for each tab: the palette page CWorkspaceView.
const CRuntimeClass* ToolboxPageClass();
// The tab titles: "BSC", "TMR", "I/O", "Misc", and for series 0x51 and up
// also "Aux", "Math", "Profile".
std::vector<CString> ToolboxTabTitles(WORD wHardwareCode);
