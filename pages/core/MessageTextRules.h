// The message text pages' rules that need no window.
#pragma once

#include "platform/core/Core.h"

namespace pagerules {

// Where the older message page's character grid goes when the page grows by
// (dx, dy): a grid squeezed to 20 pixels or less along a side follows the
// page's edge; otherwise it stays where it is and grows with the page.
CRect ResizedOlderGrid(const CRect& rcGrid, int dx, int dy);

}  // namespace pagerules
