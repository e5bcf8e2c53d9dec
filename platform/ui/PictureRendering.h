// The program's own drawings (SVG) rendered when it is built, at the sizes it
// draws its command pictures, by the toolkit's own SVG icon engine: a start
// draws them from these pixels instead of parsing the drawings. No Qt here:
// the build's rendering tool and the generated list include it too.
#pragma once

#include <cstdint>

struct PictureRendering {
  const char* resource;     // the drawing's resource path (":/pictures/connect.svg"); null ends a list
  int size;                 // the square size it was asked for
  int width, height;        // its own (the drawing's proportions kept within the size)
  const uint32_t* pixels;   // premultiplied ARGB, row after row
};

// The size of a command's picture on a tool bar (the menus draw the style's
// small picture size, the same on the usual screens).
constexpr int kCommandPictureSize = 16;
// The sizes rendered when the program is built: one device pixel a pixel,
// and two (a screen scaled twice).
constexpr int kRenderedPictureSizes[] = {kCommandPictureSize, 2 * kCommandPictureSize};
// The program icon's further sizes: with those above, the sizes an X11 window
// system is given of a window icon that lists none of its own (a drawing).
constexpr int kRenderedIconSizes[] = {64, 128};
