// Pictures of commands, shown on tool bar buttons and beside menu items.
// A command's picture comes from the desktop's icon theme by its
// freedesktop name (with a packaged theme as fallback) or, for the
// program's own commands, from a picture embedded in the program.
#pragma once

#include <initializer_list>

#include "platform/ui/WinDef.h"

class QIcon;

// Names the picture of a command: theme icon names tried in order, or an
// embedded picture (a Qt resource path such as ":/pictures/connect.svg").
void SetCommandThemePicture(UINT id, std::initializer_list<const char*> names);
void SetCommandEmbeddedPicture(UINT id, const char* resourcePath);
// The command's picture; a null icon when it has none or none was found.
QIcon GetCommandPicture(UINT id);
// The theme used when the desktop's theme lacks an icon.
constexpr const char* FALLBACK_ICON_THEME = "Tango";
