#include "platform/ui/GdiStamp.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace gdistamp {

namespace {

// x times a / 255 in every byte, rounded as the painter's blends round.
inline QRgb ByteMul(QRgb x, uint a) {
  uint t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
  x &= 0xff00ff00;
  return x | t;
}

// A surface kept for rendering coverage: one image, its painter open while
// the image is large enough.
struct Scratch {
  QImage image;
  std::unique_ptr<QPainter> painter;
  ~Scratch() {
    if (painter) painter->end();
  }
  QPainter& Ready(int w, int h) {
    if (!painter || image.width() < w || image.height() < h) {
      if (painter) painter->end();
      painter.reset();
      image = QImage(std::max(w, std::max(image.width(), 256)), std::max(h, std::max(image.height(), 64)),
                     QImage::Format_RGB32);
      painter = std::make_unique<QPainter>(&image);
    }
    return *painter;
  }
};

long long g_nBlends = 0;

Scratch& TheScratch() {
  static Scratch s;
  return s;
}

// A margin for ink outside the advance and line height: overhangs of bold
// and italic glyphs, accents.
int Pad(const Placement& place, double height) { return 3 + static_cast<int>(std::ceil(place.sy * height / 2)); }

void DrawAt(QPainter& p, const Drawing& draw, const Placement& place, QPointF origin, QColor color) {
  p.setRenderHints(QPainter::RenderHints::fromInt(~0), false);
  p.setRenderHints(QPainter::RenderHints::fromInt(place.hints), true);
  p.setTransform(QTransform(place.sx, 0, 0, place.sy, origin.x() + place.fx, origin.y() + place.fy));
  draw(p, color);
  p.resetTransform();
}

}  // namespace

Stamp Render(const std::vector<Drawing>& layers, double width, double height, const Placement& place) {
  Stamp stamp;
  stamp.place = place;
  if (!(place.sx > 0) || !(place.sy > 0) || place.sx > 64 || place.sy > 64 || !(width >= 0) || !(height >= 0) ||
      width > 4096 || height > 4096)
    return stamp;
  const int pad = Pad(place, height);
  const int w = static_cast<int>(std::ceil(place.sx * width)) + 2 * pad + 2;
  const int h = static_cast<int>(std::ceil(place.sy * height)) + 2 * pad + 2;
  if (static_cast<long long>(w) * h > 4'000'000) return stamp;
  Scratch& scratch = TheScratch();
  // Layers whose ink shares no pixel blend as one: their coverage goes into
  // one plane, kept as a run a row from its first inked pixel to its last
  // (no coverage between leaves a pixel as it is).
  std::vector<uchar> plane(static_cast<size_t>(w) * h, 0), layer(static_cast<size_t>(w) * h);
  auto flush = [&] {
    for (int y = 0; y < h; ++y) {
      const uchar* row = plane.data() + static_cast<size_t>(y) * w;
      int first = 0, last = w - 1;
      while (first < w && !row[first]) ++first;
      if (first == w) continue;
      while (!row[last]) --last;
      stamp.spans.push_back({y - pad, first - pad, last - first + 1, stamp.coverage.size()});
      stamp.coverage.insert(stamp.coverage.end(), row + first, row + last + 1);
      stamp.box |= QRect(first - pad, y - pad, last - first + 1, 1);
    }
    std::fill(plane.begin(), plane.end(), 0);
  };
  for (const Drawing& draw : layers) {
    QPainter& p = scratch.Ready(w, h);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipping(false);
    p.resetTransform();
    p.fillRect(QRect(0, 0, w, h), Qt::black);
    DrawAt(p, draw, place, QPointF(pad, pad), Qt::white);
    // The layer's coverage, grey only (the same in every channel); ink on
    // the margin's edge may reach beyond it: the painter draws such a
    // drawing.
    const QImage& image = scratch.image;
    bool bShared = false;
    for (int y = 0; y < h; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      uchar* out = layer.data() + static_cast<size_t>(y) * w;
      const uchar* under = plane.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        const QRgb v = row[x];
        out[x] = static_cast<uchar>(qBlue(v));
        if (!(v & 0xffffff)) continue;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return stamp;
        if (qRed(v) != qGreen(v) || qGreen(v) != qBlue(v)) return stamp;
        bShared = bShared || under[x];
      }
    }
    if (bShared) flush();
    for (size_t i = 0; i < layer.size(); ++i)
      if (layer[i]) plane[i] = layer[i];
  }
  flush();
  stamp.usable = true;
  return stamp;
}

namespace {

#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FENRA_BLEND_AVX2 1
// Eight pixels at a time where the processor has AVX2, as the four below:
// row[x .. x1) blended, up to the last whole eight; returns where it ended.
__attribute__((target("avx2"))) inline __m256i Times(__m256i v, __m256i a) {
  const __m256i t = _mm256_mullo_epi16(v, a);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(128)), 8);
}

__attribute__((target("avx2"))) int BlendEights(QRgb* row, const uchar* cov, int x, int x1, QRgb c) {
  const __m256i zero = _mm256_setzero_si256(), k255 = _mm256_set1_epi16(255);
  const __m256i solid = _mm256_set1_epi32(static_cast<int>(c));
  const __m256i colour = _mm256_unpacklo_epi8(solid, zero);
  for (; x + 8 <= x1; x += 8, cov += 8) {
    uint64_t eight;
    std::memcpy(&eight, cov, 8);
    if (eight == 0) continue;
    if (eight == ~uint64_t{0}) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), solid);
      continue;
    }
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(eight));
    const __m128i pairs = _mm_unpacklo_epi8(bytes, bytes);
    // Each pixel's coverage in its four bytes; pixels 0-3 in the low lane.
    const __m256i a = _mm256_set_m128i(_mm_unpackhi_epi16(pairs, pairs), _mm_unpacklo_epi16(pairs, pairs));
    const __m256i aLow = _mm256_unpacklo_epi8(a, zero), aHigh = _mm256_unpackhi_epi8(a, zero);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    const __m256i low =
        _mm256_add_epi16(Times(colour, aLow), Times(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(k255, aLow)));
    const __m256i high =
        _mm256_add_epi16(Times(colour, aHigh), Times(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(k255, aHigh)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(low, high));
  }
  return x;
}
#endif

void BlendPixels(const Stamp& stamp, uchar* bits, qsizetype stride, const QRect& clip, QPoint origin, QRgb c) {
  const QRect& b = stamp.box;
  if (stamp.spans.empty() || b.left() + origin.x() > clip.right() || b.right() + origin.x() < clip.left() ||
      b.top() + origin.y() > clip.bottom() || b.bottom() + origin.y() < clip.top())
    return;
  c |= 0xff000000u;
  // The colour times every coverage, kept for the next drawings in the
  // last few colours.
  struct Table {
    QRgb colour = 0;
    QRgb times[256];
  };
  static Table tables[4];
  static unsigned nNext = 0;
  const QRgb* table = nullptr;
  for (const Table& t : tables)
    if (t.colour == c) table = t.times;
  if (!table) {
    Table& t = tables[nNext++ % 4];
    for (uint a = 0; a < 256; ++a) t.times[a] = ByteMul(c, a);
    t.colour = c;
    table = t.times;
  }
  // Layer by layer, as the painter blends one glyph over the other.
  for (const Stamp::Span& span : stamp.spans) {
    const int y = origin.y() + span.y;
    if (y < clip.top() || y > clip.bottom()) continue;
    int x0 = origin.x() + span.x;
    const int x1 = std::min(x0 + span.n, clip.right() + 1);  // excluded
    const uchar* cov = stamp.coverage.data() + span.offset;
    if (x0 < clip.left()) {
      cov += clip.left() - x0;
      x0 = clip.left();
    }
    QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
    int x = x0;
#if defined(FENRA_BLEND_AVX2)
    static const bool bAvx2 = __builtin_cpu_supports("avx2");
    if (bAvx2 && x1 - x >= 8) {
      x = BlendEights(row, cov, x, x1, c);
      cov += x - x0;
    }
#endif
#if defined(__SSE2__)
    // Four pixels at a time, in 16-bit lanes: the same products and the same
    // rounding as ByteMul (a product of two bytes plus its high byte plus
    // 128 stays below 65 536).
    const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(c)), zero);
    auto times = [&](__m128i v, __m128i a) {
      const __m128i t = _mm_mullo_epi16(v, a);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), k128), 8);
    };
    const __m128i solid = _mm_set1_epi32(static_cast<int>(c));
    for (; x + 4 <= x1; x += 4, cov += 4) {
      uint32_t four;
      std::memcpy(&four, cov, 4);
      // Between strokes and inside them the blend is the pixel or the colour.
      if (four == 0) continue;
      if (four == 0xffffffffu) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), solid);
        continue;
      }
      __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
      a = _mm_unpacklo_epi8(a, a);
      a = _mm_unpacklo_epi16(a, a);  // each pixel's coverage in its four bytes
      const __m128i aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i low = _mm_add_epi16(times(colour, aLow), times(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k255, aLow)));
      const __m128i high =
          _mm_add_epi16(times(colour, aHigh), times(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k255, aHigh)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < x1; ++x, ++cov) {
      const uint a = *cov;
      row[x] = a == 255 ? c : table[a] + ByteMul(row[x], 255 - a);
    }
  }
}
}  // namespace

void Blend(const Stamp& stamp, uchar* bits, qsizetype stride, const QRect& clip, QPoint origin, QRgb c) {
  ++g_nBlends;
  BlendPixels(stamp, bits, stride, clip, origin, c);
}

bool BlendsAsPainter(const Drawing& draw, const Stamp& stamp) {
  if (!stamp.usable) return false;
  if (stamp.spans.empty()) return true;
  // The stamp's area with a margin, over a background of many colours.
  const int margin = 2;
  const QPoint origin = QPoint(margin, margin) - stamp.box.topLeft();
  const int w = stamp.box.width() + 2 * margin, h = stamp.box.height() + 2 * margin;
  QImage background(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      background.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (y * 53 + 90) & 255, ((x + y) * 91) & 255));
  for (const QRgb c : {qRgb(0, 0, 255), qRgb(200, 120, 41), qRgb(255, 255, 255), qRgb(0, 0, 0)}) {
    QImage byPainter = background.copy();
    {
      QPainter p(&byPainter);
      DrawAt(p, draw, stamp.place, origin, QColor(c));
    }
    QImage byStamp = background.copy();
    BlendPixels(stamp, byStamp.bits(), byStamp.bytesPerLine(), byStamp.rect(), origin, c);
    if (byPainter != byStamp) return false;
  }
  return true;
}

long long BlendCount() { return g_nBlends; }

bool BlendChecked(std::vector<BlendCheck>& checks, const Drawing& draw, const Stamp& stamp) {
  const Placement& place = stamp.place;
  auto check = std::find_if(checks.begin(), checks.end(), [&](const BlendCheck& c) {
    return c.sx == place.sx && c.sy == place.sy && c.hints == place.hints;
  });
  if (check != checks.end()) return check->same;
  if (!stamp.usable || stamp.spans.empty()) return true;
  return checks.insert(checks.end(), {place.sx, place.sy, place.hints, BlendsAsPainter(draw, stamp)})->same;
}

}  // namespace gdistamp
