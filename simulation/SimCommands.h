// Commands that the keys of the simulation windows post (the panels and
// the analog value slider leave simulation mode first, then give them).
#pragma once

#include "platform/ui/Afx.h"

constexpr UINT ID_SIM_CUT_JOIN = 32780, ID_SIM_DEVICE_TO_PC = 32806, ID_SIM_PC_TO_DEVICE = 32807;
constexpr UINT ID_SIM_FILE_NEW = 57600, ID_SIM_FILE_OPEN = 57601, ID_SIM_FILE_CLOSE = 57602;

// Posts a command to a window (nothing when it has none).
inline void PostCommand(CWnd* pWnd, UINT nID) {
  if (pWnd && pWnd->GetSafeHwnd()) pWnd->PostMessage(WM_COMMAND, nID, 0);
}
