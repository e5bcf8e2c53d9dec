/*
 * Computes the character grid's new rectangle from its old one and the page's growth.
 */
#include "pages/core/MessageTextRules.h"

namespace pagerules {

CRect ResizedOlderGrid(const CRect& rcGrid, int dx, int dy) {
  CRect rc(rcGrid);
  // A short side counts as squeezed only if the grid starts before 7 or that axis is not growing.
  const bool bSqueezedHigh = (rc.top < 7 || dy <= 0) && rc.Height() <= 20;
  const bool bSqueezedWide = (rc.left < 7 || dx <= 0) && rc.Width() <= 20;
  if (bSqueezedHigh || bSqueezedWide) {
    // One squeezed axis is enough to move the grid along both.
    rc.OffsetRect(dx, dy);
  } else {
    rc.right += dx;
    rc.bottom += dy;
  }
  return rc;
}

}  // namespace pagerules
