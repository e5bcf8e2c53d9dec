// A window painted off-screen as the diagram view paints in one (its image
// and the view's off-screen bitmap), and pictures compared pixel by pixel.
#pragma once

#include <QtGui/QImage>
#include <string>

#include "editor/FenraView.h"

namespace drawtest {

struct OffscreenWindow {
  OffscreenWindow(CFenraView& view, int cx, int cy) {
    screen.CreateCompatibleDC(nullptr);
    screenBitmap.CreateCompatibleBitmap(&screen, cx, cy);
    screen.SelectObject(&screenBitmap);
    mem.CreateCompatibleDC(&screen);
    memBitmap.CreateCompatibleBitmap(&screen, cx, cy);
    mem.SelectObject(&memBitmap);
    view.ApplyZoomMapping(&screen);
    view.ApplyZoomMapping(&mem);
  }
  QImage Image() const { return screenBitmap.GetImage()->copy(); }
  CBitmap screenBitmap, memBitmap;
  CDC screen, mem;
};

// The first differing pixel, or "" when the images are equal.
inline std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "the sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
  return "";
}

}  // namespace drawtest
