// Small drawings repeated on 32-bit bitmaps (texts, dots), blended from
// their coverage: the painter renders one once, white on black, at the
// fraction of a pixel where it stands; later the same drawing at the same
// fraction (and scale) blends that coverage into the pixels the way the
// painter blends a solid colour's coverage, without laying out, looking up
// and blitting each glyph or filling each shape again. Whether the
// painter's blend is that one is checked once for each font or shape and
// scale; where it is not (a gamma-corrected or sub-pixel text blend) the
// painter draws.
#pragma once

#include <QtGui/QColor>
#include <QtGui/QRgb>
#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace gdistamp {

// Draws the shape in a colour from the painter's origin (its transform set).
using Drawing = std::function<void(QPainter&, const QColor&)>;

// Where a text is drawn: the scale of the mapping, the fraction of the
// device pixel where its glyph runs' origin lands, the painter's hints.
struct Placement {
  double sx = 1, sy = 1, fx = 0, fy = 0;
  int hints = 0;
  bool operator==(const Placement&) const = default;
};

// The coverage of one drawing at one placement, in layers drawn one over
// the other (a text's glyphs, where they share pixels), as runs of rows
// from the device pixel of its origin (the floor of the origin): each from
// the row's first inked pixel to its last (a pixel of no coverage between
// keeps its colour).
struct Stamp {
  Placement place;
  struct Span {
    int y, x, n;
    size_t offset;  // into coverage
  };
  std::vector<Span> spans;      // layer by layer; none: no ink
  std::vector<uchar> coverage;  // the spans' coverage, one after the other
  QRect box;                    // what the spans cover
  bool usable = false;          // false: the painter draws this
};

// Renders the coverage of a drawing in layers, about width by height logical
// units from the origin (a text's advance and line height, a shape's box),
// at a placement.
Stamp Render(const std::vector<Drawing>& layers, double width, double height, const Placement& place);

// Blends a stamp in opaque colour c into RGB32 pixels at device pixel
// origin, within clip.
void Blend(const Stamp& stamp, uchar* bits, qsizetype stride, const QRect& clip, QPoint origin, QRgb c);

// How many drawings were blended from stamps so far (for tests that want
// to know the stamps, not the painter, drew).
long long BlendCount();

// Whether blending the stamp gives what the painter gives for the same
// drawing (checked over a background of many colours in a few colours).
bool BlendsAsPainter(const Drawing& draw, const Stamp& stamp);

// Whether stamps blend as the painter draws a font or shape, by scale and
// hints: checked with the first stamp that has ink, then remembered.
struct BlendCheck {
  double sx, sy;
  int hints;
  bool same;
};
bool BlendChecked(std::vector<BlendCheck>& checks, const Drawing& draw, const Stamp& stamp);

}  // namespace gdistamp
