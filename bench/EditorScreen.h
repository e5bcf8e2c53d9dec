// The window a benchmark's diagram view paints into: the client area and the
// view's off-screen bitmap, 1600 x 1000 pixels.
#pragma once

#include "editor/FenraView.h"
#include "platform/ui/Afx.h"

namespace benchscreen {

constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;

// The off-screen bitmap and window image the view paints through.
struct Screen {
  explicit Screen(CFenraView& view) {
    screen.CreateCompatibleDC(nullptr);
    screenBitmap.CreateCompatibleBitmap(&screen, kClientWidth, kClientHeight);
    screen.SelectObject(&screenBitmap);
    mem.CreateCompatibleDC(&screen);
    memBitmap.CreateCompatibleBitmap(&screen, kClientWidth, kClientHeight);
    mem.SelectObject(&memBitmap);
    view.ApplyZoomMapping(&screen);
    view.ApplyZoomMapping(&mem);
  }
  void Repaint(CFenraView& view) {
    CRect box;
    screen.GetClipBox(&box);
    mem.SelectClipRgn(nullptr);
    mem.IntersectClipRect(&box);
    view.OnDraw(&mem);
    screen.BitBlt(box.left, box.top, box.Width(), box.Height(), &mem, box.left, box.top, SRCCOPY);
  }
  CBitmap screenBitmap, memBitmap;
  CDC screen, mem;
};

}  // namespace benchscreen
