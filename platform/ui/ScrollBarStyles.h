// Styles of a "ScrollBar" control of a dialog template: with SBS_SIZEGRIP it
// is the dialog's size grip (a QSizeGrip), and the dialog becomes resizable
// from its template size up.
#pragma once

#include "platform/ui/WinDef.h"

constexpr DWORD SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x4, SBS_SIZEGRIP = 0x10;
