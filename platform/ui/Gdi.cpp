#include "platform/ui/Gdi.h"

#include <QtCore/QFileInfo>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>
#include <map>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <QtGui/QGlyphRun>
#include <QtGui/QTextLayout>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ui/FontSizes.h"
#include "platform/ui/GdiStamp.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Resource.h"

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: case COLOR_MENUTEXT: case COLOR_BTNTEXT: case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(185, 209, 234);
    case COLOR_INACTIVECAPTION: return RGB(191, 205, 219);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(215, 228, 242);
    case COLOR_CAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(67, 78, 84);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    default: return RGB(0, 0, 0);
  }
}

// --- GDI objects ------------------------------------------------------------------

BOOL CGdiObject::DeleteObject() {
  if (IsNull()) return FALSE;
  Reset();
  return TRUE;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  m_nStyle = style;
  m_nWidth = width;
  m_crColor = color;
  m_bCreated = TRUE;
  return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  m_crColor = color;
  m_nHatch = -1;
  m_bHollow = FALSE;
  m_bCreated = TRUE;
  return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
  CreateSolidBrush(color);
  m_nHatch = hatch;
  return TRUE;
}

// Texts measured and drawn are short labels asked for again and again: a
// plain FNV-1a hash over their UTF-16 units costs far less per lookup than
// the general string hash, and spreads them as well. (Not noexcept: so the
// maps keep each entry's hash, and a lookup neither hashes the entries it
// passes again nor compares texts of other hashes.)
struct TextHash {
  size_t operator()(const QString& s) const {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const QChar c : s) h = (h ^ c.unicode()) * 0x100000001b3ULL;
    return static_cast<size_t>(h);
  }
};

// A table of what is kept for texts, bounded (texts of values change on
// every pass while simulating). The entries found last sit in front of it,
// by the text's hash: a slot costs no division and no walk along a bucket.
// The slots point into the map's nodes, which stay where they are until the
// map is cleared (then so are they); a copy starts empty.
template <typename V>
class TextTable {
 public:
  TextTable() = default;
  TextTable(const TextTable&) {}
  TextTable& operator=(const TextTable&) {
    Clear();
    return *this;
  }
  // The entry for s, made by make() (a std::optional<V>) when missing;
  // nullptr when make() gives none.
  template <typename Make>
  V* Get(const QString& s, Make make) {
    const size_t nHash = TextHash()(s);
    if (!m_pSlots) m_pSlots = std::make_unique<std::array<Slot, kSlots>>();
    Slot& slot = (*m_pSlots)[nHash % kSlots];
    if (slot.pKey && slot.nHash == nHash && *slot.pKey == s) return slot.pValue;
    auto it = m_map.find(s);
    if (it == m_map.end()) {
      std::optional<V> value = make();
      if (!value) return nullptr;
      if (m_map.size() >= kEntries) Clear();
      it = m_map.emplace(QString(s.constData(), s.size()), std::move(*value)).first;  // a copy: s may borrow the caller's buffer
    }
    slot = {nHash, &it->first, &it->second};
    return &it->second;
  }

 private:
  void Clear() {
    m_map.clear();
    m_pSlots.reset();
  }
  static constexpr size_t kEntries = 4096;
  static constexpr size_t kSlots = 4096;
  struct Slot {
    size_t nHash = 0;
    const QString* pKey = nullptr;
    V* pValue = nullptr;
  };
  std::unordered_map<QString, V, TextHash> m_map;
  // Made when a text is first looked up: most fonts measure a few texts or none.
  std::unique_ptr<std::array<Slot, kSlots>> m_pSlots;
};

// A font with what text output asks of it on every call: its metrics and
// the advance widths of the texts drawn with it (the diagram repaints the
// same labels 25 times a second).
struct CFontData {
  LOGFONT lf;
  // The font as its description asks, sized when first drawn or measured
  // with: sizing by cell height or by average width loads the family's glyphs,
  // and a font made but not yet drawn with needs none of them.
  QFont& Font() {
    if (!bSized) Size();
    return font;
  }
  const QFontMetricsF& Metrics() {
    if (!metrics) {
      metrics.emplace(Font());
      ascent = metrics->ascent();
      descent = metrics->descent();
    }
    return *metrics;
  }
  double Ascent() { return Metrics(), ascent; }
  double Descent() { return Metrics(), descent; }
  // A font whose size is set already.
  void SetSized(const QFont& f) {
    font = f;
    bSized = true;
    metrics.reset();
  }
  // Before sizing: the font lacks its pixel size (and stretch).
  QFont font;
  bool bSized = false;
  TextTable<double> widths;
  // Laid-out glyphs of plain texts drawn at scale 1, from their top left.
  struct Glyphs {
    QList<QGlyphRun> runs;
    double ascent = 0;
    std::vector<gdistamp::Stamp> stamps;  // the text's coverage where it was drawn on bitmaps
    std::vector<gdistamp::Placement> seen;  // where it was drawn once, by the painter
  };
  // Whether stamps blend as the painter draws this font, by scale and hints.
  std::vector<gdistamp::BlendCheck> blendChecks;
  TextTable<Glyphs> glyphs;

 private:
  void Size();
  std::optional<QFontMetricsF> metrics;
  double ascent = 0, descent = 0;

 public:
  double Width(const QString& s) {
    return *widths.Get(s, [&] { return std::optional<double>(Metrics().horizontalAdvance(s)); });
  }
  // The glyphs of a one-line left-to-right text (nullptr for others: control
  // characters, line separators, right-to-left scripts and direction marks
  // are drawn as text, with Qt's full treatment).
  Glyphs* GlyphsOf(const QString& s) {
    for (QChar c : s) {
      const char16_t u = c.unicode();
      if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || (u >= 0x0590 && u <= 0x08FF) || (u >= 0x200E && u <= 0x200F) ||
          (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || (u >= 0xFB1D && u <= 0xFEFF) || c.isSurrogate())
        return nullptr;
    }
    return glyphs.Get(s, [&]() -> std::optional<Glyphs> {
      QTextLayout layout(s, Font());
      layout.beginLayout();
      QTextLine line = layout.createLine();
      layout.endLayout();
      if (!line.isValid()) return std::nullopt;
      return Glyphs{layout.glyphRuns(), line.ascent()};
    });
  }
};

namespace {
CFontData& FallbackFontData() {
  static CFontData fallback = [] {
    CFontData d;
    QFont f{QString("Liberation Sans")};
    f.setPixelSize(13);
    d.SetSized(f);
    return d;
  }();
  return fallback;
}
}  // namespace

CFont::CFont() = default;
CFont::~CFont() = default;
BOOL CFont::IsNull() const { return !m_p; }
void CFont::Reset() { m_p.reset(); }

const QFont& CFont::GetQFont() const { return Data().Font(); }
CFontData& CFont::Data() const { return m_p ? *m_p : FallbackFontData(); }

namespace {
// Whether a family is installed, asked of the font database once a name: each
// question resolves the name's aliases through the system's font
// configuration anew, and every font the program makes asks.
bool HasFamily(const QString& f) {
  static std::mutex mutex;
  static std::map<QString, bool> known;
  std::lock_guard<std::mutex> lock(mutex);
  const auto it = known.find(f);
  if (it != known.end()) return it->second;
  return known.emplace(f, QFontDatabase::hasFamily(f)).first->second;
}
QString FirstInstalled(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (HasFamily(n)) return n;
  return QString(*names.begin());
}
bool IsChineseFace(const QString& f) {
  for (QChar c : f)
    if (c.unicode() >= 0x2E80) return true;
  QString l = f.toLower();
  return l.contains("simsun") || l.contains("simhei") || l.contains("song") || l.contains("hei") ||
         l.contains("yahei") || l.contains("kai") || l.contains("fangsong") || l.contains("mingliu");
}
}  // namespace

CString CFont::ResolveFamily(const char16_t* face, BYTE charset, BYTE pitchAndFamily) {
  QString f = ToQ(face).trimmed();
  QString l = f.toLower();
  QString family;
  if (IsChineseFace(f) || charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET)
    family = FirstInstalled({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Zen Hei"});
  else if ((pitchAndFamily & 0x3) == FIXED_PITCH || l.contains("courier") || l == "fixedsys" || l == "terminal" ||
           l.contains("console") || (pitchAndFamily & 0xF0) == FF_MODERN)
    family = FirstInstalled({"Liberation Mono", "DejaVu Sans Mono"});
  else if (l.contains("times") || (l.contains("serif") && !l.contains("sans")) || (pitchAndFamily & 0xF0) == FF_ROMAN)
    family = FirstInstalled({"Liberation Serif", "DejaVu Serif"});
  else if (l == "marlett" || l == "symbol" || l == "wingdings")
    family = FirstInstalled({"DejaVu Sans"});
  else if (!f.isEmpty() && !l.contains("arial") && !l.contains("sans serif") && l != "tahoma" && l != "verdana" &&
           l != "system" && HasFamily(f))  // the name's own tests first: asking the font configuration costs
    family = f;
  else
    family = FirstInstalled({"Liberation Sans", "DejaVu Sans"});
  return FromQ(family);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
  auto d = std::make_unique<CFontData>();
  d->lf = *lf;
  QFont& font = d->font;
  font.setFamily(ToQ(ResolveFamily(lf->lfFaceName, lf->lfCharSet, lf->lfPitchAndFamily)));
  font.setStyleStrategy(QFont::PreferDefault);
  font.setHintingPreference(QFont::PreferFullHinting);
  int weight = lf->lfWeight ? lf->lfWeight : FW_NORMAL;
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  font.setItalic(lf->lfItalic);
  font.setUnderline(lf->lfUnderline);
  font.setStrikeOut(lf->lfStrikeOut);
  m_p = std::move(d);
  return TRUE;
}

void CFontData::Size() {
  bSized = true;
  // Height: negative = character (em) height, positive = cell height; a
  // size that must be measured is measured once for all starts.
  auto measure = [&] { return MeasureFontSize(font, lf.lfHeight, lf.lfWidth); };
  const FontSize size = lf.lfHeight > 0 || lf.lfWidth > 0
                            ? ProgramFontSizes().SizeOf(font, lf.lfHeight, lf.lfWidth, measure)
                            : measure();
  font.setPixelSize(size.pixelSize);
  if (size.stretch > 0) font.setStretch(size.stretch);
}

BOOL CFont::CreateFromQFont(const QFont& font) {
  auto d = std::make_unique<CFontData>();
  d->lf = LOGFONT{};
  d->lf.lfHeight = font.pixelSize() > 0 ? -font.pixelSize() : -std::lround(font.pointSizeF() * 96.0 / 72.0);
  d->lf.lfWeight = static_cast<LONG>(font.weight());
  d->lf.lfItalic = font.italic();
  d->lf.lfUnderline = font.underline();
  d->lf.lfStrikeOut = font.strikeOut();
  const std::u16string face = font.family().toStdU16String();
  std::copy_n(face.begin(), std::min<size_t>(face.size(), std::size(d->lf.lfFaceName) - 1), d->lf.lfFaceName);
  d->SetSized(font);
  m_p = std::move(d);
  return TRUE;
}

BOOL CFont::IsFamilyInstalled(const char16_t* face) {
  return face && QFontDatabase::families().contains(QString::fromUtf16(face), Qt::CaseInsensitive);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, const char16_t* face) {
  LOGFONT lf;
  lf.lfHeight = nHeight;
  lf.lfWidth = nWidth;
  lf.lfEscapement = nEscapement;
  lf.lfOrientation = nOrientation;
  lf.lfWeight = nWeight;
  lf.lfItalic = bItalic;
  lf.lfUnderline = bUnderline;
  lf.lfStrikeOut = cStrikeOut;
  lf.lfCharSet = nCharSet;
  lf.lfOutPrecision = nOutPrecision;
  lf.lfClipPrecision = nClipPrecision;
  lf.lfQuality = nQuality;
  lf.lfPitchAndFamily = nPitchAndFamily;
  if (face) {
    int n = 0;
    for (; face[n] && n < 31; ++n) lf.lfFaceName[n] = face[n];
    lf.lfFaceName[n] = 0;
  }
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, const char16_t* face, CDC*) {
  // At 96 dots per inch: pixels = points * 96 / 72.
  int px = static_cast<int>(std::lround(nPointSize / 10.0 * 96.0 / 72.0));
  return CreateFont(-px, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

int CFont::GetLogFont(LOGFONT* lf) const {
  if (!m_p || !lf) return 0;
  *lf = m_p->lf;
  return static_cast<int>(sizeof(LOGFONT));
}

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;
BOOL CBitmap::IsNull() const { return !m_pImage; }
void CBitmap::Reset() { m_pImage.reset(); }
QImage* CBitmap::GetImage() const { return m_pImage.get(); }

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int cx, int cy) {
  m_pImage = std::make_shared<QImage>(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
  m_pImage->fill(Qt::black);
  return TRUE;
}

BOOL CBitmap::CreateBitmap(int cx, int cy, UINT, UINT bpp, const void* bits) {
  m_pImage = std::make_shared<QImage>(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
  m_pImage->fill(Qt::white);
  if (bits && bpp == 1) {
    // Rows of 1-bit pixels padded to 16 bits, 1 = white.
    const auto* p = static_cast<const BYTE*>(bits);
    int stride = ((cx + 15) / 16) * 2;
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        bool on = p[y * stride + x / 8] & (0x80 >> (x % 8));
        m_pImage->setPixel(x, y, on ? 0xFFFFFFFF : 0xFF000000);
      }
  }
  return TRUE;
}

QImage AfxReadImageAsNamed(const QString& path) {
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

BOOL CBitmap::LoadFile(const CString& path) {
  auto img = std::make_shared<QImage>();
  if (!img->load(ToQ(path))) return FALSE;
  *img = img->convertToFormat(QImage::Format_RGB32);
  m_pImage = std::move(img);
  return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT nID) {
  CString file = AfxGetResources().BitmapFile(nID);
  if (file.IsEmpty()) return FALSE;
  // The program's own picture, read as the format its name says; one whose
  // name says otherwise is read as any file.
  if (QImage image = AfxReadImageAsNamed(ToQ(file)); !image.isNull()) {
    m_pImage = std::make_shared<QImage>(image.convertToFormat(QImage::Format_RGB32));
    return TRUE;
  }
  return LoadFile(file);
}

CSize CBitmap::GetSize() const { return m_pImage ? CSize(m_pImage->width(), m_pImage->height()) : CSize(); }

std::vector<BYTE> CBitmap::GetDIBits24() const {
  if (!m_pImage) return {};
  const QImage rgb = m_pImage->convertToFormat(QImage::Format_RGB888);
  const int nWidth = rgb.width(), nHeight = rgb.height();
  const size_t nRow = static_cast<size_t>((nWidth * 24 + 31) / 32) * 4;
  std::vector<BYTE> rows(nRow * static_cast<size_t>(nHeight), 0);
  for (int y = 0; y < nHeight; ++y) {
    const uchar* src = rgb.constScanLine(y);
    BYTE* dst = rows.data() + nRow * static_cast<size_t>(nHeight - 1 - y);
    for (int x = 0; x < nWidth; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return rows;
}

// --- device context -----------------------------------------------------------------

struct CDCSaved {
  CPen* pen;
  CBrush* brush;
  CFont* font;
  COLORREF text, bk;
  int bkMode, mapMode, rop2;
  UINT align;
  CPoint wOrg, vOrg;
  CSize wExt, vExt;
  std::optional<QRect> deviceClip;
};

// The pixels of a memory DC's bitmap, for the primitives that write solid
// runs straight into them (see CDCState::Direct).
struct DirectPixels {
  uchar* bits;
  qsizetype stride;
  QRect clip;   // device pixels, within the bitmap

  // Fills a rectangle of device pixels, clipped, with an opaque colour.
  void Fill(const QRect& r, QRgb c) const {
    // The clip by hand (QRect's intersection is not inlined).
    const int l = std::max(r.left(), clip.left()), t = std::max(r.top(), clip.top());
    const int rr = std::min(r.right(), clip.right()), b = std::min(r.bottom(), clip.bottom());
    if (l > rr || t > b) return;
    if (l == rr) {  // a run down
      uchar* p = bits + t * stride + l * static_cast<qsizetype>(sizeof(QRgb));
      for (int n = b - t + 1; n > 0; --n, p += stride) *reinterpret_cast<QRgb*>(p) = c;
      return;
    }
    // Rows through the C library's fill of 32-bit units (wide stores on
    // any processor it finds).
    static_assert(sizeof(wchar_t) == sizeof(QRgb));
    for (int y = t; y <= b; ++y)
      std::wmemset(reinterpret_cast<wchar_t*>(bits + y * stride) + l, static_cast<wchar_t>(c), rr - l + 1);
  }
  // One pixel, where the clip has it.
  void Set(int x, int y, QRgb c) const {
    if (x >= clip.left() && x <= clip.right() && y >= clip.top() && y <= clip.bottom())
      reinterpret_cast<QRgb*>(bits + y * stride)[x] = c;
  }
};

struct CDCState {
  QPainter* painter = nullptr;
  bool ownsPainter = false;
  QImage scratch;              // measuring surface of client DCs and empty memory DCs
  CBitmap* bitmap = nullptr;   // selected bitmap of a memory DC
  std::shared_ptr<QImage> image;   // its pixels, alive while painted on
  bool memory = false;
  CPen* pen = nullptr;
  CBrush* brush = nullptr;
  CFont* font = nullptr;
  COLORREF text = RGB(0, 0, 0), bk = RGB(255, 255, 255);
  int bkMode = OPAQUE, mapMode = MM_TEXT, rop2 = R2_COPYPEN, arcDirection = AD_COUNTERCLOCKWISE;
  UINT align = TA_LEFT | TA_TOP;
  CPoint wOrg, vOrg, cur;
  CSize wExt{1, 1}, vExt{1, 1};
  QRect deviceRect;            // the surface in device pixels
  std::vector<CDCSaved> saved;
  // The painter's clip in device pixels (the whole surface when it has
  // none), where we know it exactly; a painter handed out may have any state.
  std::optional<QRect> deviceClip;
  bool handedOut = false;
  // The selected bitmap's pixels when they are 32-bit (else null). The image
  // is never shared while painted on (Qt copies an image being painted
  // instead of sharing it), so its pixels stay where they are.
  uchar* pixels = nullptr;
  qsizetype stride = 0;

  // What the painter has set now, so that unchanged pens, brushes, fonts,
  // modes and transforms are not set again for every call. Anything that
  // hands the painter out or restores its state forgets it (Forget()).
  enum { kUnknown, kGdiPen, kTextPen };
  struct PenKey {
    int kind = kUnknown, style = 0, width = 0;
    COLORREF color = 0;
    bool operator==(const PenKey&) const = default;
  };
  struct BrushKey {
    bool known = false, hollow = false;
    int hatch = -1;
    COLORREF color = 0;
    bool operator==(const BrushKey&) const = default;
  };
  PenKey painterPen;
  BrushKey painterBrush;
  const QFont* painterFont = nullptr;
  bool compositionKnown = false;
  QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
  bool transformKnown = false;
  QTransform painterTransform;

  void Forget() {
    painterPen = PenKey{};
    painterBrush = BrushKey{};
    painterFont = nullptr;
    compositionKnown = false;
    transformKnown = false;
  }

  // Writing pixels directly gives what the painter gives for solid opaque
  // fills of whole device pixels, when we own the painter, the surface is
  // a 32-bit bitmap and the clip is a rectangle we know.
  std::optional<DirectPixels> Direct() const {
    if (!pixels || !painter || handedOut || !deviceClip) return std::nullopt;
    if (compositionKnown && composition != QPainter::CompositionMode_SourceOver) return std::nullopt;
    return DirectPixels{pixels, stride, *deviceClip};  // the clip lies within the bitmap
  }
  // Logical points on whole device pixels (through a transform that only
  // scales, by positive factors, and moves), or false.
  bool DevicePixels(const POINT* pts, int count, QPoint* out) const {
    if (const Mapping& m = Map(); m.bShift) {
      // (Within a million pixels, as below.)
      for (int i = 0; i < count; ++i) {
        const long long x = static_cast<long long>(pts[i].x) + m.ix, y = static_cast<long long>(pts[i].y) + m.iy;
        if (x > 1000000 || x < -1000000 || y > 1000000 || y < -1000000) return false;
        out[i] = QPoint(static_cast<int>(x), static_cast<int>(y));
      }
      return true;
    }
    for (int i = 0; i < count; ++i) {
      QPointF d;
      // (Within a million pixels: whole when the cast keeps them.)
      if (!DevicePoints(&pts[i], 1, &d) || d.x() != static_cast<int>(d.x()) || d.y() != static_cast<int>(d.y()))
        return false;
      out[i] = QPoint(static_cast<int>(d.x()), static_cast<int>(d.y()));
    }
    return true;
  }

  // Logical points in device pixels, where Qt's fixed-point rasteriser
  // takes them exactly (multiples of 1/64 through a transform that only
  // scales, by positive factors, and moves), or false.
  bool DevicePoints(const POINT* pts, int count, QPointF* out) const {
    // As QTransform maps a point: scale times coordinate plus offset.
    const Mapping& m = Map();
    if (m.sx <= 0 || m.sy <= 0) return false;
    for (int i = 0; i < count; ++i) {
      const double x = m.sx * pts[i].x + m.dx, y = m.sy * pts[i].y + m.dy;
      if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) return false;
      if (!m.bGrid) {
        const double fx = x * 64, fy = y * 64;
        if (fx != std::floor(fx) || fy != std::floor(fy)) return false;
      }
      out[i] = QPointF(x, y);
    }
    return true;
  }

  // The scale and offset of the mapping, worked out again only when the
  // mapping mode, an origin or an extent changes. bGrid: every whole
  // logical point lands on a multiple of 1/64 of a pixel (the scales and
  // offsets are such multiples; the products and sums stay exact).
  struct Mapping {
    int mapMode = -1;
    CPoint wOrg, vOrg;
    CSize wExt, vExt;
    double sx = 1, sy = 1, dx = 0, dy = 0;
    bool bGrid = false;
    // No scale and whole offsets: a point moves by (ix, iy) pixels.
    bool bShift = false;
    int ix = 0, iy = 0;
  };
  mutable Mapping mapping;
  const Mapping& Map() const {
    Mapping& m = mapping;
    if (m.mapMode == mapMode && m.wOrg == wOrg && m.vOrg == vOrg && m.wExt == wExt && m.vExt == vExt) return m;
    m.mapMode = mapMode;
    m.wOrg = wOrg;
    m.vOrg = vOrg;
    m.wExt = wExt;
    m.vExt = vExt;
    m.sx = Sx();
    m.sy = Sy();
    m.dx = vOrg.x - wOrg.x * m.sx;
    m.dy = vOrg.y - wOrg.y * m.sy;
    auto onGrid = [](double v) { return std::isfinite(v) && v * 64 == std::floor(v * 64) && std::fabs(v) < 1e9; };
    m.bGrid = onGrid(m.sx) && onGrid(m.sy) && onGrid(m.dx) && onGrid(m.dy) && std::fabs(m.sx) <= 1024 &&
              std::fabs(m.sy) <= 1024;
    m.bShift = m.sx == 1 && m.sy == 1 && std::fabs(m.dx) < 1e6 && std::fabs(m.dy) < 1e6 &&
               m.dx == std::floor(m.dx) && m.dy == std::floor(m.dy);
    m.ix = m.bShift ? static_cast<int>(m.dx) : 0;
    m.iy = m.bShift ? static_cast<int>(m.dy) : 0;
    return m;
  }

  double Sx() const { return mapMode == MM_TEXT ? 1.0 : static_cast<double>(vExt.cx) / (wExt.cx ? wExt.cx : 1); }
  double Sy() const { return mapMode == MM_TEXT ? 1.0 : static_cast<double>(vExt.cy) / (wExt.cy ? wExt.cy : 1); }
  QTransform Transform() const {
    double sx = Sx(), sy = Sy();
    return QTransform(sx, 0, 0, sy, vOrg.x - wOrg.x * sx, vOrg.y - wOrg.y * sy);
  }
  void Apply() {
    if (!painter) return;
    const QTransform t = Transform();
    if (transformKnown && t == painterTransform) return;
    painter->setTransform(t);
    painterTransform = t;
    transformKnown = true;
  }
  void SetComposition(QPainter::CompositionMode mode) {
    if (compositionKnown && composition == mode) return;
    painter->setCompositionMode(mode);
    composition = mode;
    compositionKnown = true;
  }
  void SetFont(const QFont& f) {
    if (painterFont == &f) return;
    painter->setFont(f);
    painterFont = &f;
  }
  void SetTextPen(COLORREF c) {
    const PenKey key{kTextPen, 0, 0, c};
    if (painterPen == key) return;
    painter->setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    painterPen = key;
  }
  void SetGdiPen(const CPen* pen, bool whiteForNot);
  void SetGdiBrush(const CBrush* brush);
};

namespace {
CPen& StockPen(int i) {
  static CPen black(PS_SOLID, 1, RGB(0, 0, 0)), white(PS_SOLID, 1, RGB(255, 255, 255)), null(PS_NULL, 0, 0);
  return i == WHITE_PEN ? white : i == NULL_PEN ? null : black;
}
CBrush& StockBrush(int i) {
  static CBrush white(RGB(255, 255, 255)), ltgray(RGB(192, 192, 192)), gray(RGB(128, 128, 128)),
      dkgray(RGB(64, 64, 64)), black(RGB(0, 0, 0)), hollow = [] { CBrush b(RGB(0, 0, 0)); b.m_bHollow = TRUE; return b; }();
  switch (i) {
    case LTGRAY_BRUSH: return ltgray;
    case GRAY_BRUSH: return gray;
    case DKGRAY_BRUSH: return dkgray;
    case BLACK_BRUSH: return black;
    case NULL_BRUSH: return hollow;
    default: return white;
  }
}
CFont& StockFont(int i) {
  static CFont gui, fixed, sys;
  if (gui.IsNull()) {
    gui.CreatePointFont(80, u"MS Sans Serif");
    fixed.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, u"Courier New");
    sys.CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"System");
  }
  return i == ANSI_FIXED_FONT ? fixed : i == SYSTEM_FONT ? sys : gui;
}

QPen ToQPen(const CPen* p) {
  if (!p || p->m_nStyle == PS_NULL) return QPen(Qt::NoPen);
  QPen pen(ToQColor(p->m_crColor));
  pen.setWidth(p->m_nWidth <= 1 ? 0 : p->m_nWidth);
  pen.setCosmetic(p->m_nWidth <= 1);
  switch (p->m_nStyle) {
    case PS_DASH: pen.setStyle(Qt::DashLine); break;
    case PS_DOT: pen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

QBrush ToQBrush(const CBrush* b) {
  if (!b || b->m_bHollow) return QBrush(Qt::NoBrush);
  Qt::BrushStyle style = Qt::SolidPattern;
  switch (b->m_nHatch) {
    case HS_HORIZONTAL: style = Qt::HorPattern; break;
    case HS_VERTICAL: style = Qt::VerPattern; break;
    case HS_FDIAGONAL: style = Qt::FDiagPattern; break;
    case HS_BDIAGONAL: style = Qt::BDiagPattern; break;
    case HS_CROSS: style = Qt::CrossPattern; break;
    case HS_DIAGCROSS: style = Qt::DiagCrossPattern; break;
    default: break;
  }
  return QBrush(ToQColor(b->m_crColor), style);
}

}  // namespace

void CDCState::SetGdiPen(const CPen* pen, bool whiteForNot) {
  PenKey key{kGdiPen, PS_NULL, 0, 0};
  if (pen && pen->m_nStyle != PS_NULL)
    key = PenKey{kGdiPen, pen->m_nStyle, pen->m_nWidth <= 1 ? 0 : pen->m_nWidth,
                 whiteForNot ? RGB(255, 255, 255) : pen->m_crColor};
  if (painterPen == key) return;
  QPen q = ToQPen(pen);
  if (whiteForNot && key.style != PS_NULL) q.setColor(Qt::white);
  painter->setPen(q);
  painterPen = key;
}

void CDCState::SetGdiBrush(const CBrush* brush) {
  BrushKey key{true, true, -1, 0};
  if (brush && !brush->m_bHollow) key = BrushKey{true, false, brush->m_nHatch, brush->m_crColor};
  if (painterBrush == key) return;
  painter->setBrush(ToQBrush(brush));
  painterBrush = key;
}

namespace {
// The image with the pixels of one colour made fully transparent.
QImage KeyedOut(const QImage& src, COLORREF crTransparent) {
  QImage img = src.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(GetRValue(crTransparent), GetGValue(crTransparent), GetBValue(crTransparent));
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
  }
  return img;
}

QPainter::CompositionMode RopMode(DWORD rop) {
  switch (rop) {
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_Source;
  }
}

// Rectangles whose right or bottom lie left of / above their origin are normalised as GDI does.
QRectF RectF(int l, int t, int r, int b) { return QRectF(QPointF(std::min(l, r), std::min(t, b)), QPointF(std::max(l, r), std::max(t, b))); }
}  // namespace

CDC::CDC() : m_p(std::make_unique<CDCState>()) {
  m_p->pen = &StockPen(BLACK_PEN);
  m_p->brush = &StockBrush(WHITE_BRUSH);
  m_p->font = &StockFont(SYSTEM_FONT);
}

CDC::~CDC() { DeleteDC(); }

BOOL CDC::DeleteDC() {
  if (m_p->painter && m_p->ownsPainter) {
    if (m_p->painter->isActive()) m_p->painter->end();
    delete m_p->painter;
  }
  m_p->painter = nullptr;
  m_p->ownsPainter = false;
  m_p->Forget();
  m_p->image.reset();
  m_p->bitmap = nullptr;
  m_p->deviceClip.reset();
  m_p->handedOut = false;
  m_p->pixels = nullptr;
  return TRUE;
}

void CDC::AttachPainter(QPainter* painter) {
  DeleteDC();
  m_p->painter = painter;
  m_p->ownsPainter = false;
  if (painter && painter->device()) m_p->deviceRect = QRect(0, 0, painter->device()->width(), painter->device()->height());
  m_p->Apply();
}

QPainter* CDC::GetPainter() const {
  m_p->Apply();
  m_p->Forget();  // the caller may change anything
  m_p->handedOut = true;
  return m_p->painter;
}

void CDC::BeginOn(QWidget* widget, const RECT* paintRect) {
  DeleteDC();
  m_p->painter = new QPainter(widget);
  m_p->ownsPainter = true;
  m_p->deviceRect = widget->rect();
  m_p->painter->setRenderHint(QPainter::Antialiasing, false);
  m_p->painter->setRenderHint(QPainter::TextAntialiasing, true);
  if (paintRect) m_p->painter->setClipRect(ToQRect(*paintRect));
  m_p->Apply();
}

// A one-pixel surface: for measuring, and for DCs whose drawing reaches no screen.
void CDC::BeginOnScratch() {
  DeleteDC();
  m_p->scratch = QImage(1, 1, QImage::Format_RGB32);
  m_p->scratch.fill(Qt::black);
  m_p->painter = new QPainter(&m_p->scratch);
  m_p->ownsPainter = true;
  m_p->deviceRect = QRect(0, 0, 1, 1);
}

// A window's client area outside a paint pass: a scratch surface that stands
// for the client rectangle, in the window's font. Returns that rectangle.
RECT CDC::BeginOnClient(CWnd* pWnd) {
  BeginOnScratch();
  RECT rc{};
  if (pWnd) pWnd->GetClientRect(&rc);
  m_p->deviceRect = ToQRect(rc);
  if (pWnd && pWnd->GetFont()) SelectObject(pWnd->GetFont());
  return rc;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
  BeginOnScratch();
  m_p->memory = true;
  return TRUE;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX: case LOGPIXELSY:
      // A printer's resolution; the screen's 96 dots per inch otherwise.
      if (m_p->painter && m_p->painter->device() && m_p->painter->device()->devType() == QInternal::Printer)
        return index == LOGPIXELSX ? m_p->painter->device()->logicalDpiX() : m_p->painter->device()->logicalDpiY();
      return 96;
    case HORZRES: return m_p->deviceRect.width() > 1 ? m_p->deviceRect.width() : 1920;
    case VERTRES: return m_p->deviceRect.height() > 1 ? m_p->deviceRect.height() : 1080;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
  }
}

CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = m_p->pen;
  if (pen) m_p->pen = pen;
  return old;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = m_p->brush;
  if (brush) m_p->brush = brush;
  return old;
}
CFont* CDC::SelectObject(CFont* font) {
  CFont* old = m_p->font;
  if (font) m_p->font = font;
  return old;
}
CBitmap* CDC::SelectObject(CBitmap* bmp) {
  CBitmap* old = m_p->bitmap;
  if (!bmp || !bmp->GetImage() || !m_p->memory) return old;
  if (m_p->painter && m_p->ownsPainter) {
    m_p->painter->end();
    delete m_p->painter;
  }
  m_p->bitmap = bmp;
  m_p->image = bmp->m_pImage;
  m_p->painter = new QPainter(m_p->image.get());
  m_p->ownsPainter = true;
  m_p->Forget();
  m_p->deviceRect = bmp->GetImage()->rect();
  m_p->deviceClip = m_p->deviceRect;
  m_p->handedOut = false;
  const QImage::Format f = m_p->image->format();
  const bool b32 = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
  m_p->pixels = b32 ? m_p->image->bits() : nullptr;
  m_p->stride = m_p->image->bytesPerLine();
  m_p->Apply();
  return old;
}

CGdiObject* CDC::SelectStockObject(int index) {
  switch (index) {
    case WHITE_PEN: case BLACK_PEN: case NULL_PEN: return SelectObject(&StockPen(index));
    case ANSI_FIXED_FONT: case ANSI_VAR_FONT: case SYSTEM_FONT: case DEFAULT_GUI_FONT: return SelectObject(&StockFont(index));
    default: return SelectObject(&StockBrush(index));
  }
}

BOOL CGdiObject::CreateStockObject(int index) {
  m_nStock = index;
  if (auto* p = dynamic_cast<CPen*>(this)) { *p = StockPen(index); return TRUE; }
  if (auto* b = dynamic_cast<CBrush*>(this)) { *b = StockBrush(index); return TRUE; }
  if (auto* f = dynamic_cast<CFont*>(this)) {
    LOGFONT lf;
    StockFont(index).GetLogFont(&lf);
    return f->CreateFontIndirect(&lf);
  }
  return FALSE;
}

int CDC::SaveDC() {
  m_p->saved.push_back(CDCSaved{m_p->pen, m_p->brush, m_p->font, m_p->text, m_p->bk, m_p->bkMode, m_p->mapMode,
                                m_p->rop2, m_p->align, m_p->wOrg, m_p->vOrg, m_p->wExt, m_p->vExt,
                                m_p->deviceClip});
  if (m_p->painter) m_p->painter->save();
  return static_cast<int>(m_p->saved.size());
}

BOOL CDC::RestoreDC(int nSaved) {
  int target = nSaved < 0 ? static_cast<int>(m_p->saved.size()) + nSaved + 1 : nSaved;
  if (target < 1 || target > static_cast<int>(m_p->saved.size())) return FALSE;
  while (static_cast<int>(m_p->saved.size()) >= target) {
    const CDCSaved& s = m_p->saved.back();
    m_p->pen = s.pen; m_p->brush = s.brush; m_p->font = s.font; m_p->text = s.text; m_p->bk = s.bk;
    m_p->bkMode = s.bkMode; m_p->mapMode = s.mapMode; m_p->rop2 = s.rop2; m_p->align = s.align;
    m_p->wOrg = s.wOrg; m_p->vOrg = s.vOrg; m_p->wExt = s.wExt; m_p->vExt = s.vExt;
    m_p->deviceClip = s.deviceClip;
    m_p->saved.pop_back();
    if (m_p->painter) m_p->painter->restore();
  }
  m_p->Forget();
  m_p->Apply();
  return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF c) { std::swap(m_p->text, c); return c; }
COLORREF CDC::GetTextColor() const { return m_p->text; }
COLORREF CDC::SetBkColor(COLORREF c) { std::swap(m_p->bk, c); return c; }
COLORREF CDC::GetBkColor() const { return m_p->bk; }
int CDC::SetBkMode(int mode) { std::swap(m_p->bkMode, mode); return mode; }
int CDC::GetBkMode() const { return m_p->bkMode; }
UINT CDC::SetTextAlign(UINT flags) { std::swap(m_p->align, flags); return flags; }
UINT CDC::GetTextAlign() const { return m_p->align; }
int CDC::SetROP2(int mode) { std::swap(m_p->rop2, mode); return mode; }

// --- mapping ------------------------------------------------------------------------

namespace {
// Extents of the fixed metric modes at 96 pixels per inch (y grows upwards).
void FixedExtents(int mode, CSize& w, CSize& v) {
  switch (mode) {
    case MM_LOMETRIC: w = CSize(254, 254); v = CSize(96, -96); break;     // 0.1 mm
    case MM_HIMETRIC: w = CSize(2540, 2540); v = CSize(96, -96); break;   // 0.01 mm
    case MM_LOENGLISH: w = CSize(100, 100); v = CSize(96, -96); break;    // 0.01 inch
    case MM_HIENGLISH: w = CSize(1000, 1000); v = CSize(96, -96); break;  // 0.001 inch
    case MM_TWIPS: w = CSize(1440, 1440); v = CSize(96, -96); break;      // 1/1440 inch
    default: w = CSize(1, 1); v = CSize(1, 1); break;
  }
}
int Sign(long v) { return v < 0 ? -1 : 1; }
}  // namespace

int CDC::SetMapMode(int mode) {
  int old = m_p->mapMode;
  m_p->mapMode = mode;
  if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) FixedExtents(mode, m_p->wExt, m_p->vExt);
  else if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC) { m_p->wExt = CSize(1, 1); m_p->vExt = CSize(1, 1); }
  m_p->Apply();
  return old;
}
int CDC::GetMapMode() const { return m_p->mapMode; }
CPoint CDC::SetWindowOrg(int x, int y) { CPoint o = m_p->wOrg; m_p->wOrg = CPoint(x, y); m_p->Apply(); return o; }
CPoint CDC::GetWindowOrg() const { return m_p->wOrg; }
CPoint CDC::SetViewportOrg(int x, int y) { CPoint o = m_p->vOrg; m_p->vOrg = CPoint(x, y); m_p->Apply(); return o; }
CPoint CDC::GetViewportOrg() const { return m_p->vOrg; }
CPoint CDC::OffsetViewportOrg(int dx, int dy) { return SetViewportOrg(m_p->vOrg.x + dx, m_p->vOrg.y + dy); }

CSize CDC::SetWindowExt(int cx, int cy) {
  CSize old = m_p->wExt;
  if (m_p->mapMode != MM_ISOTROPIC && m_p->mapMode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return old;
  m_p->wExt = CSize(cx, cy);
  m_p->Apply();
  return old;
}
CSize CDC::GetWindowExt() const { return m_p->wExt; }

CSize CDC::SetViewportExt(int cx, int cy) {
  CSize old = m_p->vExt;
  if (m_p->mapMode != MM_ISOTROPIC && m_p->mapMode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return old;
  if (m_p->mapMode == MM_ISOTROPIC) {
    // One logical unit has the same size along both axes: the axis with the
    // larger scale gives way, keeping the signs asked for.
    double sx = std::fabs(static_cast<double>(cx) / m_p->wExt.cx);
    double sy = std::fabs(static_cast<double>(cy) / m_p->wExt.cy);
    if (sx < sy) cy = Sign(cy) * static_cast<int>(std::lround(std::fabs(static_cast<double>(m_p->wExt.cy)) * sx));
    else if (sy < sx) cx = Sign(cx) * static_cast<int>(std::lround(std::fabs(static_cast<double>(m_p->wExt.cx)) * sy));
  }
  m_p->vExt = CSize(cx, cy);
  m_p->Apply();
  return old;
}
CSize CDC::GetViewportExt() const { return m_p->vExt; }

void CDC::LPtoDP(POINT* pts, int count) const {
  QTransform t = m_p->Transform();
  for (int i = 0; i < count; ++i) {
    QPointF d = t.map(QPointF(pts[i].x, pts[i].y));
    pts[i] = POINT{static_cast<LONG>(std::lround(d.x())), static_cast<LONG>(std::lround(d.y()))};
  }
}
void CDC::DPtoLP(POINT* pts, int count) const {
  QTransform t = m_p->Transform().inverted();
  for (int i = 0; i < count; ++i) {
    QPointF d = t.map(QPointF(pts[i].x, pts[i].y));
    pts[i] = POINT{static_cast<LONG>(std::lround(d.x())), static_cast<LONG>(std::lround(d.y()))};
  }
}
void CDC::LPtoDP(RECT* rc) const { LPtoDP(reinterpret_cast<POINT*>(rc), 2); }
void CDC::DPtoLP(RECT* rc) const { DPtoLP(reinterpret_cast<POINT*>(rc), 2); }
void CDC::LPtoDP(SIZE* sz) const {
  sz->cx = static_cast<LONG>(std::lround(sz->cx * std::fabs(m_p->Sx())));
  sz->cy = static_cast<LONG>(std::lround(sz->cy * std::fabs(m_p->Sy())));
}
void CDC::DPtoLP(SIZE* sz) const {
  sz->cx = static_cast<LONG>(std::lround(sz->cx / std::fabs(m_p->Sx())));
  sz->cy = static_cast<LONG>(std::lround(sz->cy / std::fabs(m_p->Sy())));
}

// --- lines and shapes --------------------------------------------------------------

namespace {
struct Prep {
  explicit Prep(CDCState* s, bool withBrush = true) : p(s->painter) {
    if (!p) return;
    st = s;
    s->Apply();
    s->SetGdiPen(s->pen, s->rop2 == R2_NOT);
    s->SetGdiBrush(withBrush ? s->brush : nullptr);
    const bool bXor = s->rop2 == R2_XORPEN || s->rop2 == R2_NOT;
    s->SetComposition(bXor ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
  }
  ~Prep() {
    if (p) st->SetComposition(QPainter::CompositionMode_SourceOver);
  }
  QPainter* p;
  CDCState* st = nullptr;
};
}  // namespace

namespace {
// Lines as Qt's cosmetic stroker draws them without antialiasing, for solid
// one-pixel pens copied onto the surface and runs as RightAngleRuns takes
// them (the points in device pixels, on the stroker's 1/64 grid): a run along x covers the columns from its lower
// end rounded to its higher end rounded (half up, that one excluded) in row
// floor(y), and likewise down; every corner sets pixel (floor(x), floor(y)),
// except where the run leaving it ends more than a pixel beyond the surface
// (the stroker clips that run and forgets the joining pixel). Closed
// outlines treat their first point as a corner too.
// For device points within a million pixels (DevicePoints holds them there):
// the cast truncates toward zero, one less below it for negative fractions.
inline int Floor(double v) {
  const int i = static_cast<int>(v);
  return i - (v < i);
}
inline int Round(double v) { return Floor(v + 0.5); }

bool SolidHairline(const CDCState* s) {
  const CPen* pen = s->pen;
  return pen && pen->m_nStyle == PS_SOLID && pen->m_nWidth <= 1 && s->rop2 == R2_COPYPEN &&
         !s->painter->testRenderHint(QPainter::Antialiasing);
}
// Every segment across or down, at least two device pixels long, and
// turning a right angle from the one before (a run that turns back over
// itself is left to Qt). A line on its own (bLine) may be shorter, but not
// a single point.
bool RightAngleRuns(const QPointF* dev, int count, bool bClosed, bool bLine = false) {
  const int nSegments = bClosed ? count : count - 1;
  if (bClosed && nSegments % 2) return false;
  bool bPrevAcross = false;
  for (int i = 0; i < nSegments; ++i) {
    const QPointF& a = dev[i];
    const QPointF& b = dev[i + 1 < count ? i + 1 : 0];
    const double dx = std::fabs(b.x() - a.x()), dy = std::fabs(b.y() - a.y());
    if ((dx != 0 && dy != 0) || dx + dy < (bLine ? 1.0 / 64 : 2)) return false;
    const bool bAcross = dy == 0;
    if (i > 0 && bAcross == bPrevAcross) return false;
    bPrevAcross = bAcross;
  }
  return true;
}
// Where a run writes: the surface's pixels, or a painter at scale 1 whose
// device pixels lie at logical offset -origin.
struct RunTarget {
  std::optional<DirectPixels> px;
  QPainter* painter = nullptr;
  QPoint origin;
  void Fill(const QRect& r, QRgb c) const {
    if (px) px->Fill(r, c);
    else painter->fillRect(r.translated(-origin), QColor::fromRgb(c));
  }
};
std::optional<RunTarget> RunTargetOf(CDCState* s) {
  if (std::optional<DirectPixels> px = s->Direct()) return RunTarget{px, nullptr, {}};
  if (s->Sx() != 1.0 || s->Sy() != 1.0) return std::nullopt;
  s->Apply();
  s->SetComposition(QPainter::CompositionMode_SourceOver);
  return RunTarget{std::nullopt, s->painter, QPoint(s->vOrg.x - s->wOrg.x, s->vOrg.y - s->wOrg.y)};
}
void DrawRuns(const RunTarget& t, const QRect& surface, const QPointF* dev, int count, bool bClosed, QRgb c) {
  const int nSegments = bClosed ? count : count - 1;
  for (int i = 0; i < nSegments; ++i) {
    const QPointF& a = dev[i];
    const QPointF& b = dev[i + 1 < count ? i + 1 : 0];
    if (a.y() == b.y()) {
      const int x0 = Round(std::min(a.x(), b.x())), x1 = Round(std::max(a.x(), b.x()));
      t.Fill(QRect(x0, Floor(a.y()), x1 - x0, 1), c);
    } else {
      const int y0 = Round(std::min(a.y(), b.y())), y1 = Round(std::max(a.y(), b.y()));
      t.Fill(QRect(Floor(a.x()), y0, 1, y1 - y0), c);
    }
  }
  for (int i = bClosed ? 0 : 1; i < nSegments; ++i) {
    const QPointF& b = dev[i + 1 < count ? i + 1 : 0];
    const bool bClipped = b.x() < surface.left() - 1 || b.x() > surface.right() + 2 || b.y() < surface.top() - 1 ||
                          b.y() > surface.bottom() + 2;
    if (bClipped) continue;
    if (t.px) t.px->Set(Floor(dev[i].x()), Floor(dev[i].y()), c);
    else t.Fill(QRect(Floor(dev[i].x()), Floor(dev[i].y()), 1, 1), c);
  }
}
// A polyline, or a line (bLine), drawn as runs; false where that does not apply.
bool LineAsRuns(CDCState* s, const POINT* pts, int count, bool bLine) {
  if (!s->painter || count < 2 || !SolidHairline(s)) return false;
  QVarLengthArray<QPointF, 32> dev(count);
  if (!s->DevicePoints(pts, count, dev.data()) || !RightAngleRuns(dev.data(), count, false, bLine)) return false;
  const std::optional<RunTarget> t = RunTargetOf(s);
  if (!t) return false;
  DrawRuns(*t, s->deviceRect, dev.data(), count, false, ToQRgb(s->pen->m_crColor));
  return true;
}
// A rectangle given as a polygon, filled with a solid brush or none and
// framed by a solid hairline or none, as Qt draws it: the fill covers the
// pixels from the rounded left/top to the rounded right/bottom (excluded),
// then the frame is drawn as a closed outline. Without a frame a side half
// way between pixels is left to Qt (its fill rule then depends on the
// side's direction).
bool RectangleAsRuns(CDCState* s, const POINT* pts, int count) {
  if (!s->painter || count != 4 || s->rop2 != R2_COPYPEN || s->painter->testRenderHint(QPainter::Antialiasing))
    return false;
  const CPen* pen = s->pen;
  const CBrush* brush = s->brush;
  const bool bFrame = pen && pen->m_nStyle != PS_NULL;
  const bool bFill = brush && !brush->m_bHollow;
  if ((bFrame && !SolidHairline(s)) || (bFill && brush->m_nHatch >= 0)) return false;
  QPointF dev[4];
  if (!s->DevicePoints(pts, 4, dev) || !RightAngleRuns(dev, 4, true)) return false;
  const double l = std::min(dev[0].x(), dev[2].x()), r = std::max(dev[0].x(), dev[2].x());
  const double t = std::min(dev[0].y(), dev[2].y()), b = std::max(dev[0].y(), dev[2].y());
  const auto half = [](double v) { return v - std::floor(v) == 0.5; };
  if (!bFrame && (half(l) || half(r) || half(t) || half(b))) return false;
  const std::optional<RunTarget> target = RunTargetOf(s);
  if (!target) return false;
  if (bFill) target->Fill(QRect(QPoint(Round(l), Round(t)), QPoint(Round(r) - 1, Round(b) - 1)), ToQRgb(brush->m_crColor));
  if (bFrame) DrawRuns(*target, s->deviceRect, dev, 4, true, ToQRgb(pen->m_crColor));
  return true;
}
// Rectangles filled with a solid brush: whole device pixels, written directly.
bool FillDirect(CDCState* s, int l, int t, int r, int b, COLORREF c) {
  const std::optional<DirectPixels> px = s->Direct();
  const POINT corners[2] = {{l, t}, {r, b}};
  QPoint d[2];
  if (!px || !s->DevicePixels(corners, 2, d)) return false;
  const QRect rc(QPoint(std::min(d[0].x(), d[1].x()), std::min(d[0].y(), d[1].y())),
                 QSize(std::abs(d[1].x() - d[0].x()), std::abs(d[1].y() - d[0].y())));
  if (!rc.isEmpty()) px->Fill(rc, ToQRgb(c));
  return true;
}
bool IsSolid(const CBrush* b) { return b && !b->m_bHollow && b->m_nHatch < 0; }
}  // namespace

namespace {
// Where a drawing from logical point at would be blended from a stamp (see
// GdiStamp.h): the bitmap's pixels, the device pixel of the point and its
// placement; nothing where the painter draws.
struct StampSpot {
  DirectPixels px;
  QPoint origin;
  gdistamp::Placement place;
};
std::optional<StampSpot> StampSpotOf(CDCState* st, QPointF at, int extraHints = 0) {
  const std::optional<DirectPixels> px = st->Direct();
  if (!px || !st->image || st->image->format() != QImage::Format_RGB32 || st->rop2 != R2_COPYPEN) return std::nullopt;
  const CDCState::Mapping& m = st->Map();
  if (m.sx <= 0 || m.sy <= 0) return std::nullopt;
  const double x = m.sx * at.x() + m.dx, y = m.sy * at.y() + m.dy;
  if (!(std::fabs(x) < 1e6) || !(std::fabs(y) < 1e6)) return std::nullopt;
  const int left = Floor(x), top = Floor(y);
  const int hints = static_cast<int>(st->painter->renderHints().toInt()) | extraHints;
  return StampSpot{*px, QPoint(left, top), {m.sx, m.sy, x - left, y - top, hints}};
}

// A text blended into a 32-bit bitmap from its stamp; false where the
// painter draws it.
bool StampText(CDCState* st, CFontData& fd, CFontData::Glyphs& g, const QString& text, QPointF at) {
  const std::optional<StampSpot> spot = StampSpotOf(st, at);
  // Large texts may be filled as outlines, glyphs together: the painter
  // draws those.
  if (!spot || spot->place.sy * (fd.Ascent() + fd.Descent()) > 48) return false;
  const gdistamp::Stamp* pStamp = nullptr;
  for (const gdistamp::Stamp& stamp : g.stamps)
    if (stamp.place == spot->place) pStamp = &stamp;
  if (!pStamp) {
    // A text drawn once (a value that changes on every pass) is left to the
    // painter: a stamp pays from the second time on.
    if (std::find(g.seen.begin(), g.seen.end(), spot->place) == g.seen.end()) {
      if (g.seen.size() >= 8) g.seen.clear();
      g.seen.push_back(spot->place);
      return false;
    }
    const gdistamp::Drawing draw = [&g](QPainter& p, const QColor& c) {
      p.setPen(c);
      for (const QGlyphRun& run : g.runs) p.drawGlyphRun(QPointF(0, 0), run);
    };
    // One layer a glyph: where glyphs share a pixel the painter blends one
    // over the other.
    std::vector<gdistamp::Drawing> layers;
    for (const QGlyphRun& run : g.runs) {
      const QList<quint32> indexes = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k) {
        QGlyphRun glyph = run;
        glyph.setGlyphIndexes({indexes[k]});
        glyph.setPositions({positions[k]});
        layers.push_back([glyph](QPainter& p, const QColor& c) {
          p.setPen(c);
          p.drawGlyphRun(QPointF(0, 0), glyph);
        });
      }
    }
    gdistamp::Stamp stamp = gdistamp::Render(layers, fd.Width(text), g.ascent + fd.Descent(), spot->place);
    if (!gdistamp::BlendChecked(fd.blendChecks, draw, stamp)) stamp.usable = false;
    if (g.stamps.size() >= 8) g.stamps.clear();  // bounded: a text seldom stands at many fractions
    g.stamps.push_back(std::move(stamp));
    pStamp = &g.stamps.back();
  }
  if (!pStamp->usable) return false;
  gdistamp::Blend(*pStamp, spot->px.bits, spot->px.stride, spot->px.clip, spot->origin, ToQRgb(st->text));
  return true;
}

// An ellipse filled with a solid brush and no frame (the diagram's dots),
// blended from its stamp; false where the painter draws it.
bool StampEllipse(CDCState* st, int l, int t, int r, int b) {
  const CPen* pen = st->pen;
  if (!pen || pen->m_nStyle != PS_NULL || !IsSolid(st->brush) || r <= l || b <= t || r - l > 256 || b - t > 256)
    return false;
  const std::optional<StampSpot> spot = StampSpotOf(st, QPointF(l, t), QPainter::Antialiasing);
  if (!spot) return false;
  struct Dot {
    int w, h;
    gdistamp::Stamp stamp;
  };
  static std::vector<Dot> dots;
  static std::vector<gdistamp::BlendCheck> checks;
  const int w = r - l, h = b - t;
  auto it = std::find_if(dots.begin(), dots.end(),
                         [&](const Dot& d) { return d.w == w && d.h == h && d.stamp.place == spot->place; });
  if (it == dots.end()) {
    const gdistamp::Drawing draw = [w, h](QPainter& p, const QColor& c) {
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QRectF(0, 0, w - 1, h - 1));
    };
    gdistamp::Stamp stamp = gdistamp::Render({draw}, w, h, spot->place);
    if (!gdistamp::BlendChecked(checks, draw, stamp)) stamp.usable = false;
    if (dots.size() >= 64) dots.clear();
    it = dots.insert(dots.end(), {w, h, std::move(stamp)});
  }
  if (!it->stamp.usable) return false;
  gdistamp::Blend(it->stamp, spot->px.bits, spot->px.stride, spot->px.clip, spot->origin,
                  ToQRgb(st->brush->m_crColor));
  return true;
}
}  // namespace

CPoint CDC::MoveTo(int x, int y) {
  CPoint old = m_p->cur;
  m_p->cur = CPoint(x, y);
  return old;
}
CPoint CDC::GetCurrentPosition() const { return m_p->cur; }

BOOL CDC::LineTo(int x, int y) {
  const POINT seg[2] = {{m_p->cur.x, m_p->cur.y}, {x, y}};
  if (LineAsRuns(m_p.get(), seg, 2, true)) {
    m_p->cur = CPoint(x, y);
    return TRUE;
  }
  Prep pr(m_p.get(), false);
  if (pr.p) pr.p->drawLine(QPointF(m_p->cur.x, m_p->cur.y), QPointF(x, y));
  m_p->cur = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
  Prep pr(m_p.get());
  if (!pr.p) return TRUE;
  QRectF rc = RectF(l, t, r, b);
  if (pr.p->pen().style() == Qt::NoPen) {
    pr.p->fillRect(rc, pr.p->brush());
  } else {
    double sx = std::fabs(m_p->Sx()), sy = std::fabs(m_p->Sy());
    pr.p->drawRect(rc.adjusted(0, 0, -1.0 / sx, -1.0 / sy));
  }
  return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) {
  Prep pr(m_p.get());
  if (pr.p) pr.p->drawRoundedRect(RectF(l, t, r - 1, b - 1), w / 2.0, h / 2.0);
  return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
  if (StampEllipse(m_p.get(), l, t, r, b)) return TRUE;
  Prep pr(m_p.get());
  if (pr.p) {
    pr.p->setRenderHint(QPainter::Antialiasing, true);
    pr.p->drawEllipse(RectF(l, t, r - 1, b - 1));
    pr.p->setRenderHint(QPainter::Antialiasing, false);
  }
  return TRUE;
}

namespace {
// Points as Qt takes them; short lists stay on the stack.
class PointsF {
 public:
  PointsF(const POINT* pts, int count) {
    QPointF* out = count <= kInline ? m_inline : (m_heap.resize(static_cast<size_t>(count)), m_heap.data());
    for (int i = 0; i < count; ++i) out[i] = QPointF(pts[i].x, pts[i].y);
    m_p = out;
  }
  const QPointF* data() const { return m_p; }

 private:
  static constexpr int kInline = 32;
  QPointF m_inline[kInline];
  std::vector<QPointF> m_heap;
  const QPointF* m_p = nullptr;
};

double AngleOf(const QRectF& rc, int x, int y) {
  QPointF c = rc.center();
  return std::atan2(-(y - c.y()) * rc.width() / std::max(rc.height(), 1e-9), x - c.x()) * 180.0 / M_PI;
}
}  // namespace

int CDC::SetArcDirection(int nDirection) {
  if (nDirection != AD_COUNTERCLOCKWISE && nDirection != AD_CLOCKWISE) return 0;
  const int nOld = m_p->arcDirection;
  m_p->arcDirection = nDirection;
  return nOld;
}

int CDC::GetArcDirection() const { return m_p->arcDirection; }

BOOL CDC::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  Prep pr(m_p.get(), false);
  if (!pr.p) return TRUE;
  QRectF rc = RectF(l, t, r, b);
  double a1 = AngleOf(rc, x3, y3), a2 = AngleOf(rc, x4, y4);
  // Angles count counter-clockwise on the screen; a clockwise arc runs the
  // other way round from the same start.
  double span = a2 - a1;
  if (m_p->arcDirection == AD_CLOCKWISE) {
    if (span >= 0) span -= 360;
  } else if (span <= 0) {
    span += 360;
  }
  pr.p->drawArc(rc, static_cast<int>(a1 * 16), static_cast<int>(span * 16));
  return TRUE;
}

BOOL CDC::ArcTo(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  // The line from the current position to the arc's start, the arc, and the
  // current position at its end: the points where the radials through
  // (x3, y3) and (x4, y4) meet the ellipse.
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = std::abs(r - l) / 2.0, ry = std::abs(b - t) / 2.0;
  const auto onEllipse = [&](int x, int y) {
    const double dx = x - cx, dy = y - cy;
    const double k = (dx == 0 && dy == 0) || rx == 0 || ry == 0
                         ? 0
                         : 1.0 / std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry));
    return CPoint(static_cast<int>(std::lround(cx + dx * k)), static_cast<int>(std::lround(cy + dy * k)));
  };
  const CPoint start = onEllipse(x3, y3), end = onEllipse(x4, y4);
  LineTo(start.x, start.y);
  Arc(l, t, r, b, x3, y3, x4, y4);
  m_p->cur = end;
  return TRUE;
}

BOOL CDC::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  Prep pr(m_p.get());
  if (!pr.p) return TRUE;
  QRectF rc = RectF(l, t, r, b);
  double a1 = AngleOf(rc, x3, y3), a2 = AngleOf(rc, x4, y4);
  double span = a2 - a1;
  if (span <= 0) span += 360;
  pr.p->drawPie(rc, static_cast<int>(a1 * 16), static_cast<int>(span * 16));
  return TRUE;
}

BOOL CDC::Polygon(const POINT* pts, int count) {
  if (RectangleAsRuns(m_p.get(), pts, count)) return TRUE;
  Prep pr(m_p.get());
  if (!pr.p || count < 2) return TRUE;
  PointsF poly(pts, count);
  pr.p->drawPolygon(poly.data(), count);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* pts, int count) {
  if (LineAsRuns(m_p.get(), pts, count, false)) return TRUE;
  Prep pr(m_p.get(), false);
  if (!pr.p || count < 2) return TRUE;
  PointsF poly(pts, count);
  pr.p->drawPolyline(poly.data(), count);
  return TRUE;
}

void CDC::FillRect(const RECT* rc, CBrush* brush) {
  if (!m_p->painter || !rc) return;
  if (IsSolid(brush) && FillDirect(m_p.get(), rc->left, rc->top, rc->right, rc->bottom, brush->m_crColor)) return;
  m_p->Apply();
  m_p->painter->fillRect(RectF(rc->left, rc->top, rc->right, rc->bottom), ToQBrush(brush));
}

void CDC::FillSolidRect(const RECT* rc, COLORREF c) {
  if (!m_p->painter || !rc) return;
  m_p->bk = c;  // as GDI does: the background colour is left set
  if (FillDirect(m_p.get(), rc->left, rc->top, rc->right, rc->bottom, c)) return;
  m_p->Apply();
  m_p->painter->fillRect(RectF(rc->left, rc->top, rc->right, rc->bottom), ToQColor(c));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  RECT rc{x, y, x + cx, y + cy};
  FillSolidRect(&rc, c);
}

void CDC::FrameRect(const RECT* rc, CBrush* brush) {
  if (!m_p->painter || !rc) return;
  m_p->Apply();
  QBrush b = ToQBrush(brush);
  QRectF r = RectF(rc->left, rc->top, rc->right, rc->bottom);
  m_p->painter->fillRect(QRectF(r.left(), r.top(), r.width(), 1), b);
  m_p->painter->fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), b);
  m_p->painter->fillRect(QRectF(r.left(), r.top(), 1, r.height()), b);
  m_p->painter->fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), b);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br) {
  if (!m_p->painter) return;
  m_p->Apply();
  QPainter* p = m_p->painter;
  p->fillRect(QRectF(x, y, cx - 1, 1), ToQColor(tl));
  p->fillRect(QRectF(x, y, 1, cy - 1), ToQColor(tl));
  p->fillRect(QRectF(x + cx - 1, y, 1, cy), ToQColor(br));
  p->fillRect(QRectF(x, y + cy - 1, cx, 1), ToQColor(br));
}
void CDC::Draw3dRect(const RECT* rc, COLORREF tl, COLORREF br) {
  Draw3dRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, tl, br);
}

void CDC::InvertRect(const RECT* rc) {
  if (!m_p->painter || !rc) return;
  m_p->Apply();
  m_p->SetComposition(QPainter::RasterOp_SourceXorDestination);
  m_p->painter->fillRect(RectF(rc->left, rc->top, rc->right, rc->bottom), Qt::white);
  m_p->SetComposition(QPainter::CompositionMode_SourceOver);
}

void CDC::DrawFocusRect(const RECT* rc) {
  if (!m_p->painter || !rc) return;
  m_p->Apply();
  QPen pen(Qt::white, 0, Qt::DotLine);
  pen.setCosmetic(true);
  m_p->SetComposition(QPainter::RasterOp_SourceXorDestination);
  m_p->painter->setPen(pen);
  m_p->painter->setBrush(Qt::NoBrush);
  m_p->painterPen = {};
  m_p->painterBrush = {};
  m_p->painter->drawRect(RectF(rc->left, rc->top, rc->right - 1, rc->bottom - 1));
  m_p->SetComposition(QPainter::CompositionMode_SourceOver);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
  if (!m_p->painter) return c;
  m_p->Apply();
  m_p->painter->fillRect(QRectF(x, y, 1, 1), ToQColor(c));
  return c;
}

COLORREF CDC::GetPixel(int x, int y) const {
  const QImage* img = m_p->image.get();
  if (!img) return static_cast<COLORREF>(-1);
  QPointF d = m_p->Transform().map(QPointF(x, y));
  int px = static_cast<int>(std::floor(d.x())), py = static_cast<int>(std::floor(d.y()));
  if (!img->rect().contains(px, py)) return static_cast<COLORREF>(-1);
  return FromQColor(QColor(img->pixel(px, py)));
}

// --- text -------------------------------------------------------------------------

namespace {
CFontData& DataOf(const CDCState* s) { return s->font ? s->font->Data() : StockFont(SYSTEM_FONT).Data(); }
const QFont& FontOf(const CDCState* s) { return DataOf(s).Font(); }
}  // namespace

BOOL CDC::TextOut(int x, int y, const char16_t* text, int count) {
  return TextOut(x, y, CString(text, count));
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  return ExtTextOut(x, y, 0, nullptr, text, nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rc, const CString& text, const int*) {
  QPainter* p = m_p->painter;
  if (!p) return TRUE;
  m_p->Apply();
  CFontData& fd = DataOf(m_p.get());
  // The text stays the caller's: no copy for drawing it.
  const QString s = QString::fromRawData(reinterpret_cast<const QChar*>(text.GetString()), text.GetLength());
  const UINT align = m_p->align;
  if (align & TA_UPDATECP) { x = m_p->cur.x; y = m_p->cur.y; }
  // The width only where the alignment or the background needs it.
  const bool bOpaque = m_p->bkMode == OPAQUE;
  const bool bNeedWidth = (align & (TA_CENTER | TA_UPDATECP)) || bOpaque;
  const double w = bNeedWidth ? fd.Width(s) : 0.0;
  const double ascent = fd.Ascent(), descent = fd.Descent();
  const double h = ascent + descent;
  double dx = 0, dy = ascent;
  if ((align & TA_CENTER) == TA_CENTER) dx = -w / 2;
  else if (align & TA_RIGHT) dx = -w;
  if ((align & TA_BASELINE) == TA_BASELINE) dy = 0;
  else if (align & TA_BOTTOM) dy = -descent;
  constexpr UINT ETO_OPAQUE = 2;
  if (rc && (options & ETO_OPAQUE)) p->fillRect(RectF(rc->left, rc->top, rc->right, rc->bottom), ToQColor(m_p->bk));
  if (const LONG esc = fd.lf.lfEscapement) {
    // Rotated text turns about its reference point.
    p->save();
    p->translate(x, y);
    p->rotate(-esc / 10.0);
    if (bOpaque) p->fillRect(QRectF(dx, dy - ascent, w, h), ToQColor(m_p->bk));
    p->setFont(fd.Font());
    p->setPen(ToQColor(m_p->text));
    p->drawText(QPointF(dx, dy), s);
    p->restore();
  } else {
    if (bOpaque && !s.isEmpty()) p->fillRect(QRectF(x + dx, y + dy - ascent, w, h), ToQColor(m_p->bk));
    // Plain texts are drawn from their laid-out glyphs, shaped once, at any
    // scale (the transform applies to the glyphs as it does to the text). A
    // line feed at the end of a text draws nothing: the text without it has
    // the same glyphs. Glyph runs carry their own font: the painter's is
    // set only for texts drawn as text.
    const qsizetype nPlain = s.endsWith(QChar(u'\n')) ? s.size() - 1 : s.size();
    const QString plain = nPlain == s.size() ? s : QString::fromRawData(s.constData(), nPlain);
    CFontData::Glyphs* g = fd.GlyphsOf(plain);
    if (g) {
      const QPointF at(x + dx, y + dy - g->ascent);
      if (!StampText(m_p.get(), fd, *g, plain, at)) {
        m_p->SetTextPen(m_p->text);
        for (const QGlyphRun& run : g->runs) p->drawGlyphRun(at, run);
      }
    } else {
      m_p->SetTextPen(m_p->text);
      m_p->SetFont(fd.Font());
      p->drawText(QPointF(x + dx, y + dy), s);
    }
  }
  if (align & TA_UPDATECP) m_p->cur.x += static_cast<LONG>(std::lround(w));
  return TRUE;
}

int CDC::DrawText(const CString& text, RECT* rc, UINT format) {
  const QFont& font = FontOf(m_p.get());
  QFontMetricsF fm(font);
  QString s = ToQ(text);
  if (!(format & DT_NOPREFIX)) {
    // "&x" underlines x in GDI; the marker itself is not drawn.
    QString out;
    for (int i = 0; i < s.size(); ++i) {
      if (s[i] == '&' && i + 1 < s.size()) { out += s[++i]; continue; }
      out += s[i];
    }
    s = out;
  }
  int flags = 0;
  if (format & DT_CENTER) flags |= Qt::AlignHCenter;
  else if (format & DT_RIGHT) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
    else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
    else flags |= Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
  }
  if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
  QRectF r = RectF(rc->left, rc->top, rc->right, rc->bottom);
  if (format & DT_END_ELLIPSIS) s = fm.elidedText(s, Qt::ElideRight, r.width());
  else if (format & DT_PATH_ELLIPSIS) s = fm.elidedText(s, Qt::ElideMiddle, r.width());
  QRectF bound = fm.boundingRect(r, flags, s);
  if (format & DT_CALCRECT) {
    rc->right = rc->left + static_cast<LONG>(std::ceil(bound.width()));
    rc->bottom = rc->top + static_cast<LONG>(std::ceil(bound.height()));
    return static_cast<int>(std::ceil(bound.height()));
  }
  QPainter* p = m_p->painter;
  if (p) {
    m_p->Apply();
    p->save();
    if (!(format & DT_NOCLIP)) p->setClipRect(r, Qt::IntersectClip);
    if (m_p->bkMode == OPAQUE) p->fillRect(bound, ToQColor(m_p->bk));
    p->setFont(font);
    p->setPen(ToQColor(m_p->text));
    p->drawText(r, flags, s);
    p->restore();
  }
  return static_cast<int>(std::ceil(bound.height()));
}

CSize CDC::GetTextExtent(const CString& text) const {
  CFontData& fd = DataOf(m_p.get());
  const QString s = QString::fromRawData(reinterpret_cast<const QChar*>(text.GetString()), text.GetLength());
  return CSize(static_cast<int>(std::ceil(fd.Width(s))), static_cast<int>(std::ceil(fd.Ascent() + fd.Descent())));
}
CSize CDC::GetTextExtent(const char16_t* text, int count) const { return GetTextExtent(CString(text, count)); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
  if (!tm) return FALSE;
  const QFont& font = FontOf(m_p.get());
  QFontMetricsF fm(font);
  *tm = TEXTMETRIC{};
  tm->tmAscent = static_cast<LONG>(std::ceil(fm.ascent()));
  tm->tmDescent = static_cast<LONG>(std::ceil(fm.descent()));
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - font.pixelSize());
  tm->tmExternalLeading = static_cast<LONG>(std::max(0.0, fm.leading()));
  tm->tmAveCharWidth = static_cast<LONG>(std::lround(fm.averageCharWidth()));
  tm->tmMaxCharWidth = static_cast<LONG>(std::lround(fm.maxWidth()));
  tm->tmWeight = font.weight();
  tm->tmItalic = font.italic();
  tm->tmPitchAndFamily = QFontInfo(font).fixedPitch() ? 0 : VARIABLE_PITCH;  // GDI: bit set = variable
  return TRUE;
}

// --- bitmaps ----------------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop) {
  if (!src) return PatBlt(x, y, w, h, rop);
  return StretchBlt(x, y, w, h, src, xSrc, ySrc, w, h, rop);
}

namespace {

// Opaque 32-bit pixels copied one to one between bitmaps, row by row: what
// the painter's copy of the image gives, without its set-up for each call.
// False where it does not apply (another format, a scale, a source rectangle
// reaching outside its bitmap, a clip that is not a known rectangle).
bool CopyPixelsDirect(const CDCState& dst, const CDCState& src, int x, int y, int w, int h, int xSrc, int ySrc) {
  const std::optional<DirectPixels> px = dst.Direct();
  if (!px || w <= 0 || h <= 0 || !src.pixels || !src.image || !dst.image) return false;
  if (src.image->format() != QImage::Format_RGB32 || dst.image->format() != QImage::Format_RGB32) return false;
  const POINT d[2] = {{x, y}, {x + w, y + h}}, s[2] = {{xSrc, ySrc}, {xSrc + w, ySrc + h}};
  QPoint dd[2], sd[2];
  if (!dst.DevicePixels(d, 2, dd) || !src.DevicePixels(s, 2, sd)) return false;
  const QPoint size = dd[1] - dd[0];
  if (size != sd[1] - sd[0] || size.x() <= 0 || size.y() <= 0) return false;
  // (Rectangles by hand: QRect's tests and intersection are not inlined.)
  if (sd[0].x() < 0 || sd[0].y() < 0 || sd[1].x() > src.image->width() || sd[1].y() > src.image->height())
    return false;
  const int l = std::max(dd[0].x(), px->clip.left()), t = std::max(dd[0].y(), px->clip.top());
  const int r = std::min(dd[1].x() - 1, px->clip.right()), b = std::min(dd[1].y() - 1, px->clip.bottom());
  if (l > r || t > b) return true;
  const QPoint shift = sd[0] - dd[0];
  const size_t nBytes = static_cast<size_t>(r - l + 1) * sizeof(QRgb);
  for (int row = t; row <= b; ++row)
    std::memmove(px->bits + row * px->stride + l * static_cast<qsizetype>(sizeof(QRgb)),
                src.pixels + (row + shift.y()) * src.stride + (l + shift.x()) * static_cast<qsizetype>(sizeof(QRgb)),
                nBytes);
  return true;
}

}  // namespace

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
  QPainter* p = m_p->painter;
  if (!p) return FALSE;
  if (!src || !src->m_p->image) return PatBlt(x, y, w, h, rop);
  if (rop == SRCCOPY && w == wSrc && h == hSrc && src != this && CopyPixelsDirect(*m_p, *src->m_p, x, y, w, h, xSrc, ySrc))
    return TRUE;
  m_p->Apply();
  QTransform st = src->m_p->Transform();
  QRectF source = st.mapRect(RectF(xSrc, ySrc, xSrc + wSrc, ySrc + hSrc));
  QRectF target = RectF(x, y, x + w, y + h);
  m_p->SetComposition(RopMode(rop));
  p->drawImage(target, *src->m_p->image, source);
  m_p->SetComposition(QPainter::CompositionMode_SourceOver);
  return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc,
                         UINT crTransparent) {
  QPainter* p = m_p->painter;
  if (!p || !src || !src->m_p->image) return FALSE;
  m_p->Apply();
  const QRect source = src->m_p->Transform().mapRect(RectF(xSrc, ySrc, xSrc + wSrc, ySrc + hSrc)).toAlignedRect();
  p->drawImage(RectF(x, y, x + w, y + h), KeyedOut(src->m_p->image->copy(source), crTransparent));
  return TRUE;
}

namespace {

// rc within the 32-bit bitmap of s, or empty (none there, or no such bitmap).
QRect BitmapPixels(const CDCState& s, const RECT& rc) {
  if (!s.pixels || !s.image || s.image->format() != QImage::Format_RGB32) return {};
  const int l = std::max<int>(rc.left, 0), t = std::max<int>(rc.top, 0);
  const int r = std::min<int>(rc.right, s.image->width()), b = std::min<int>(rc.bottom, s.image->height());
  return l < r && t < b ? QRect(l, t, r - l, b - t) : QRect();
}

// Pixels compared without their alpha byte.
constexpr QRgb kRgbBits = 0xFFFFFFu;

// Row y of a memory DC's 32-bit bitmap.
const QRgb* PixelRow(const CDCState& s, int y) { return reinterpret_cast<const QRgb*>(s.pixels + y * s.stride); }

int CountRow(const QRgb* row, int n, QRgb want) {
  int i = 0, nFound = 0;
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgbBits)), w = _mm_set1_epi32(static_cast<int>(want));
  for (; i + 4 <= n; i += 4) {
    const __m128i k = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)), rgb);
    nFound += __builtin_popcount(static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(k, w)))));
  }
#endif
  for (; i < n; ++i) nFound += (row[i] & kRgbBits) == want;
  return nFound;
}

}  // namespace

BOOL CDC::GetPixels(const RECT& rc, std::vector<DWORD>& pixels) const {
  const QRect area = BitmapPixels(*m_p, rc);
  if (area.isEmpty() || area != QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1))) return FALSE;
  static_assert(sizeof(DWORD) == sizeof(QRgb));
  pixels.resize(static_cast<size_t>(area.width()) * static_cast<size_t>(area.height()));
  for (int y = area.top(); y <= area.bottom(); ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y - area.top()) * area.width(), PixelRow(*m_p, y) + area.left(),
                static_cast<size_t>(area.width()) * sizeof(QRgb));
  return TRUE;
}

BOOL CDC::SetPixels(const RECT& rc, const std::vector<DWORD>& pixels) {
  const QRect area = BitmapPixels(*m_p, rc);
  if (area.isEmpty() || area != QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)) ||
      pixels.size() != static_cast<size_t>(area.width()) * static_cast<size_t>(area.height()))
    return FALSE;
  for (int y = area.top(); y <= area.bottom(); ++y)
    std::memcpy(m_p->pixels + y * m_p->stride + area.left() * static_cast<qsizetype>(sizeof(QRgb)),
                pixels.data() + static_cast<size_t>(y - area.top()) * area.width(),
                static_cast<size_t>(area.width()) * sizeof(QRgb));
  return TRUE;
}

BOOL CDC::GetPixelRuns(const RECT& rc, COLORREF crSkip, std::vector<CPixelRun>& runs) const {
  if (!m_p->pixels || !m_p->image || m_p->image->format() != QImage::Format_RGB32) return FALSE;
  const QRect area = BitmapPixels(*m_p, rc);
  if (area.isEmpty()) return TRUE;
  const QRgb skip = ToQRgb(crSkip) & kRgbBits;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* row = PixelRow(*m_p, y);
    for (int x = area.left(); x <= area.right();) {
      const QRgb c = row[x] & kRgbBits;
      int x1 = x + 1;
      while (x1 <= area.right() && (row[x1] & kRgbBits) == c) ++x1;
      if (c != skip) runs.push_back({y, x, x1, RGB(qRed(c), qGreen(c), qBlue(c))});
      x = x1;
    }
  }
  return TRUE;
}

namespace {

// The rows of area (within out's bitmap and clip and key's bitmap) copied
// from the rows sourceRow gives, but where key's pixel reads as an index of
// the palette: the number taken from the palette, -1 at a key of crStop.
template <typename SourceRow>
int CopyKeyedRows(const DirectPixels& out, const CDCState& key, const QRect& area, SourceRow sourceRow,
                  const COLORREF* palette, int nPalette, COLORREF crStop) {
  const QRgb stop = ToQRgb(crStop) & kRgbBits;
  // Each row copied whole, then the pixels whose keys are not white (the
  // key of most) looked at one by one, four keys at a time.
  const bool bWhiteCopies = kRgbBits != stop && static_cast<unsigned>(nPalette) <= kRgbBits;
  const size_t nBytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* keys = PixelRow(key, y);
    QRgb* row = reinterpret_cast<QRgb*>(out.bits + y * out.stride);
    std::memcpy(row + area.left(), sourceRow(y), nBytes);
    int x = area.left();
    auto look = [&](int xEnd) {
      for (; x < xEnd; ++x) {
        const QRgb k = keys[x] & kRgbBits;
        if (k == stop) return false;
        // (A key read as a colour reference: red lowest.)
        const unsigned c = qRed(k) | qGreen(k) << 8 | qBlue(k) << 16;
        if (c < static_cast<unsigned>(nPalette)) {
          row[x] = ToQRgb(palette[c]);
          ++n;
        }
      }
      return true;
    };
#if defined(__SSE2__)
    if (bWhiteCopies) {
      const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgbBits));
      while (x + 3 <= area.right()) {
        const __m128i k = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + x)), rgb);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(k, rgb)) == 0xFFFF) x += 4;
        else if (!look(x + 4)) return -1;
      }
    }
#endif
    if (!look(area.right() + 1)) return -1;
  }
  return n;
}

bool SameSizeBitmap(const CDCState& a, const CDCState& b) {
  return a.pixels && a.image && a.image->format() == QImage::Format_RGB32 && b.image && a.image->size() == b.image->size();
}

}  // namespace

int CDC::CopyKeyed(const RECT& rc, const CDC* src, const CDC* key, const COLORREF* palette, int nPalette,
                   COLORREF crStop) {
  const std::optional<DirectPixels> px = m_p->Direct();
  if (!px || !src || !key || !m_p->image || m_p->image->format() != QImage::Format_RGB32 ||
      !SameSizeBitmap(*src->m_p, *m_p) || !SameSizeBitmap(*key->m_p, *m_p))
    return -1;
  const QRect area = BitmapPixels(*m_p, rc).intersected(px->clip);
  if (area.isEmpty()) return 0;
  const CDCState& source = *src->m_p;
  return CopyKeyedRows(*px, *key->m_p, area, [&](int y) { return PixelRow(source, y) + area.left(); }, palette,
                       nPalette, crStop);
}

int CDC::CopyKeyed(const RECT& rc, const std::vector<DWORD>& source, const CDC* key, const COLORREF* palette,
                   int nPalette, COLORREF crStop) {
  const std::optional<DirectPixels> px = m_p->Direct();
  const QRect area = BitmapPixels(*m_p, rc);
  if (!px || !key || !m_p->image || m_p->image->format() != QImage::Format_RGB32 || !SameSizeBitmap(*key->m_p, *m_p) ||
      area.isEmpty() || area != QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)) ||
      !px->clip.contains(area) || source.size() != static_cast<size_t>(area.width()) * static_cast<size_t>(area.height()))
    return -1;
  return CopyKeyedRows(*px, *key->m_p, area,
                       [&](int y) { return reinterpret_cast<const QRgb*>(source.data()) + static_cast<size_t>(y - area.top()) * area.width(); },
                       palette, nPalette, crStop);
}

int CDC::CountPixels(const RECT& rc, COLORREF cr) const {
  if (!m_p->pixels || !m_p->image || m_p->image->format() != QImage::Format_RGB32) return -1;
  const QRect area = BitmapPixels(*m_p, rc);
  if (area.isEmpty()) return 0;
  const QRgb want = ToQRgb(cr) & kRgbBits;
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    n += CountRow(PixelRow(*m_p, y) + area.left(), area.width(), want);
  return n;
}

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
  QPainter* p = m_p->painter;
  if (!p) return FALSE;
  m_p->Apply();
  QRectF r = RectF(x, y, x + w, y + h);
  switch (rop) {
    case BLACKNESS: p->fillRect(r, Qt::black); break;
    case WHITENESS: p->fillRect(r, Qt::white); break;
    case DSTINVERT:
      m_p->SetComposition(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, Qt::white);
      m_p->SetComposition(QPainter::CompositionMode_SourceOver);
      break;
    case PATINVERT:
      m_p->SetComposition(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, ToQBrush(m_p->brush));
      m_p->SetComposition(QPainter::CompositionMode_SourceOver);
      break;
    default: p->fillRect(r, ToQBrush(m_p->brush)); break;
  }
  return TRUE;
}

void CDC::DrawBitmap(CBitmap* bmp, int x, int y) {
  if (!m_p->painter || !bmp || !bmp->GetImage()) return;
  m_p->Apply();
  m_p->painter->drawImage(QPointF(x, y), *bmp->GetImage());
}

int CDC::GetClipBox(RECT* rc) const {
  QRectF r;
  if (m_p->painter && m_p->painter->hasClipping()) {
    m_p->Apply();
    r = m_p->painter->clipBoundingRect();
  } else {
    r = m_p->Transform().inverted().mapRect(QRectF(m_p->deviceRect));
  }
  *rc = RECT{static_cast<LONG>(std::floor(r.left())), static_cast<LONG>(std::floor(r.top())),
             static_cast<LONG>(std::ceil(r.right())), static_cast<LONG>(std::ceil(r.bottom()))};
  return r.isEmpty() ? 1 : 2;  // NULLREGION : SIMPLEREGION
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
  if (!m_p->painter) return 0;
  m_p->Apply();
  const QRectF rc = RectF(l, t, r, b);
  m_p->painter->setClipRect(rc, m_p->painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  // Known still when the corners fall on whole device pixels (no rounding).
  const POINT corners[2] = {{l, t}, {r, b}};
  QPoint d[2];
  if (m_p->deviceClip && m_p->DevicePixels(corners, 2, d)) {
    const QRect box(std::min(d[0].x(), d[1].x()), std::min(d[0].y(), d[1].y()), std::abs(d[1].x() - d[0].x()),
                    std::abs(d[1].y() - d[0].y()));
    m_p->deviceClip = box.isEmpty() ? QRect() : *m_p->deviceClip & box;
  } else
    m_p->deviceClip.reset();
  return 2;
}

void CDC::SelectClipRgn(std::nullptr_t) {
  if (!m_p->painter) return;
  m_p->painter->setClipping(false);
  m_p->deviceClip = m_p->deviceRect;
}

// --- window DCs -------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd) {
  CWndState* st = pWnd ? pWnd->State() : nullptr;
  QWidget* w = st && st->paintWidget ? st->paintWidget : nullptr;
  if (!w) {
    // Outside a paint pass nothing reaches the screen.
    m_ps.rcPaint = BeginOnClient(pWnd);
    return;
  }
  QRect r = st->paintEvent ? st->paintEvent->rect() : w->rect();
  m_ps.rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  BeginOn(w, &m_ps.rcPaint);
  if (pWnd->GetFont()) SelectObject(pWnd->GetFont());
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* pWnd) {
  BeginOnClient(pWnd);
}

CClientDC::~CClientDC() = default;

// --- regions and icons -----------------------------------------------------------

CRgn::CRgn() = default;
CRgn::~CRgn() = default;

BOOL CRgn::IsNull() const { return !m_p; }
void CRgn::Reset() { m_p.reset(); }

const QRegion& CRgn::GetQRegion() const {
  static const QRegion kEmpty;
  return m_p ? *m_p : kEmpty;
}

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) {
  m_p = std::make_unique<QRegion>(QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1)));
  return TRUE;
}

BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  QPainterPath path;
  path.addRoundedRect(QRectF(l, t, r - l, b - t), w / 2.0, h / 2.0);
  m_p = std::make_unique<QRegion>(path.toFillPolygon().toPolygon(), Qt::OddEvenFill);
  return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* pts, int count, int nFillMode) {
  if (!pts || count < 3) return FALSE;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
  m_p = std::make_unique<QRegion>(poly, nFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  return TRUE;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int nMode) {
  if (!a) return RGN_ERROR;
  const QRegion& ra = a->GetQRegion();
  const QRegion rb = b ? b->GetQRegion() : QRegion();
  QRegion out;
  switch (nMode) {
    case RGN_AND: out = ra.intersected(rb); break;
    case RGN_OR: out = ra.united(rb); break;
    case RGN_XOR: out = ra.xored(rb); break;
    case RGN_DIFF: out = ra.subtracted(rb); break;
    case RGN_COPY: out = ra; break;
    default: return RGN_ERROR;
  }
  m_p = std::make_unique<QRegion>(out);
  return out.isEmpty() ? NULLREGION : out.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CRgn::CreateFromRects(const RECT* rects, int count) {
  // Pairwise unions, halving the list each round: a long list of small
  // rectangles costs n log n, not the n squared of adding one at a time.
  std::vector<QRegion> parts;
  parts.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const QRect r = ToQRect(rects[i]);
    if (!r.isEmpty()) parts.emplace_back(r);
  }
  while (parts.size() > 1) {
    std::vector<QRegion> next;
    next.reserve((parts.size() + 1) / 2);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) next.push_back(parts[i].united(parts[i + 1]));
    if (parts.size() % 2) next.push_back(parts.back());
    parts.swap(next);
  }
  m_p = std::make_unique<QRegion>(parts.empty() ? QRegion() : parts.front());
  return TRUE;
}

int CRgn::GetRects(std::vector<RECT>* pRects) const {
  const QRegion& r = GetQRegion();
  if (pRects) {
    pRects->clear();
    for (const QRect& q : r) pRects->push_back(FromQRect(q));
  }
  return static_cast<int>(r.rectCount());
}

void CRgn::CreateFromQRegion(const QRegion& region) { m_p = std::make_unique<QRegion>(region); }

BOOL CRgn::PtInRegion(int x, int y) const { return GetQRegion().contains(QPoint(x, y)); }

int CRgn::GetRgnBox(RECT* rc) const {
  const QRegion& r = GetQRegion();
  if (rc) *rc = FromQRect(r.boundingRect());
  return r.isEmpty() ? NULLREGION : r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CDC::FillRgn(const CRgn* rgn, CBrush* brush) {
  if (!m_p->painter || !rgn) return FALSE;
  m_p->Apply();
  const QBrush qb = ToQBrush(brush);
  for (const QRect& r : rgn->GetQRegion()) m_p->painter->fillRect(r, qb);
  return TRUE;
}

BOOL CDC::FrameRgn(const CRgn* rgn, CBrush* brush, int w, int h) {
  if (!m_p->painter || !rgn) return FALSE;
  // The border is what an erosion by w across and h down takes away.
  const QRegion& r = rgn->GetQRegion();
  const QRegion inner =
      r.intersected(r.translated(w, 0)).intersected(r.translated(-w, 0)).intersected(r.translated(0, h)).intersected(
          r.translated(0, -h));
  m_p->Apply();
  const QBrush qb = ToQBrush(brush);
  for (const QRect& q : r.subtracted(inner)) m_p->painter->fillRect(q, qb);
  return TRUE;
}

BOOL CDC::DrawIconEx(int x, int y, HICON hIcon, int cx, int cy, UINT) {
  if (!m_p->painter || !hIcon) return FALSE;
  const QImage& img = IconRecOf(hIcon)->image;
  m_p->Apply();
  m_p->painter->drawImage(QRect(x, y, cx ? cx : img.width(), cy ? cy : img.height()), img);
  return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush*) {
  if (!m_p->painter || !hIcon || (nFlags & 0xF) != DST_ICON) return FALSE;
  const QImage& img = IconRecOf(hIcon)->image;
  QRect target(pt.x, pt.y, size.cx ? size.cx : img.width(), size.cy ? size.cy : img.height());
  m_p->Apply();
  if (nFlags & DSS_DISABLED) {
    // Greyed as the style greys a disabled icon.
    QPixmap pm = QPixmap::fromImage(img);
    QStyleOption opt;
    m_p->painter->drawPixmap(target, QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &opt));
  } else {
    m_p->painter->drawImage(target, img);
  }
  return TRUE;
}

namespace {
// The size of the picture shown for an icon id without an image.
const QSize kFallbackIconSize(16, 16);

std::map<UINT, QImage>& IconResources() {
  static std::map<UINT, QImage> icons;
  return icons;
}
}  // namespace

void AfxSetIconResource(UINT nID, const CBitmap& image, COLORREF crTransparent) {
  const QImage* src = image.GetImage();
  if (!src) return;
  IconResources()[nID] = KeyedOut(*src, crTransparent);
}

BOOL AfxHasIconResource(UINT nID) { return IconResources().count(nID) != 0; }

QImage AfxIconResourceImage(UINT nID) {
  auto it = IconResources().find(nID);
  if (it != IconResources().end()) return it->second;
  QImage img = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kFallbackIconSize).toImage();
  return img.size() == kFallbackIconSize ? img : img.scaled(kFallbackIconSize);
}

HICON AfxLoadIconResource(UINT nID) {
  if (!nID) return nullptr;
  auto* rec = new CIconRec;
  rec->image = AfxIconResourceImage(nID);
  rec->owned = true;
  return reinterpret_cast<HICON>(rec);
}

BOOL DestroyIcon(HICON hIcon) {
  CIconRec* rec = IconRecOf(hIcon);
  if (!rec || !rec->owned) return FALSE;   // shared icons (LoadIcon) stay
  delete rec;
  return TRUE;
}

BOOL GetIconInfo(HICON hIcon, ICONINFO* pInfo) {
  if (!hIcon || !pInfo) return FALSE;
  // An icon not yet drawn whose id has no image shows the 16 x 16 fallback:
  // its size is known without making it.
  const auto* pending = reinterpret_cast<const CIconRec*>(hIcon);
  const QSize size = pending->pendingId && !AfxHasIconResource(pending->pendingId) ? kFallbackIconSize
                                                                                   : IconRecOf(hIcon)->image.size();
  *pInfo = ICONINFO{TRUE, static_cast<DWORD>(size.width() / 2), static_cast<DWORD>(size.height() / 2), nullptr, nullptr};
  return TRUE;
}
