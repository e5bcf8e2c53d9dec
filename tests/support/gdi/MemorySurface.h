// A memory device context with a bitmap of its own selected into it: the
// surface a drawing test paints on and reads back.
#pragma once

#include "platform/ui/Gdi.h"

namespace gditest {

struct MemorySurface {
  MemorySurface(int cx, int cy) {
    created = dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, cx, cy);
    dc.SelectObject(&bitmap);
  }
  // The same, filled with one colour.
  MemorySurface(int cx, int cy, COLORREF fill) : MemorySurface(cx, cy) { dc.FillSolidRect(0, 0, cx, cy, fill); }

  CDC dc;
  CBitmap bitmap;
  BOOL created = FALSE;   // whether the device context was made
};

}  // namespace gditest
