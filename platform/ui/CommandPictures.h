// Pictures of commands, shown on tool bar buttons and beside menu items.
// A command's picture comes from the desktop's icon theme by its
// freedesktop name (with a packaged theme as fallback) or, for the
// program's own commands, from a picture embedded in the program.
#pragma once

#include <initializer_list>

#include "platform/ui/PictureRendering.h"
#include "platform/ui/WinDef.h"

class QIcon;
class QString;

// Hands the toolkit's own picture look-ups (the pictures of message boxes
// and file dialogs) the folders of icon themes, leaving out each that holds
// a damaged cache (one that loops, is no regular file, is too large ...) of a
// theme the toolkit searches: its reader would follow it without end. Once,
// as soon as the toolkit runs, before any box or dialog.
void HandThemeFoldersToToolkit();

// Names the picture of a command: theme icon names tried in order, or an
// embedded picture (a Qt resource path such as ":/pictures/connect.svg").
void SetCommandThemePicture(UINT id, std::initializer_list<const char*> names);
void SetCommandEmbeddedPicture(UINT id, const char* resourcePath);
// The command's picture; a null icon when it has none or none was found.
QIcon GetCommandPicture(UINT id);
// The renderings embedded pictures are drawn from at their sizes (a list
// ended by one of no resource; the program's are made when it is built).
void SetPictureRenderings(const PictureRendering* renderings);
// An embedded drawing as a picture: from its renderings at their sizes, as
// the toolkit draws such a drawing in each mode and state; parsed from the
// drawing itself at any other size, and at every size when it has none.
QIcon EmbeddedPicture(const QString& resource);
// The theme used when the desktop's theme lacks an icon.
constexpr const char* FALLBACK_ICON_THEME = "Tango";
