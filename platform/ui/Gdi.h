// Drawing: CDC over QPainter, with GDI-style pens, brushes, fonts, bitmaps,
// memory DCs and mapping modes. Qt stays out of this header (pimpl), so block
// drawing code can include it cheaply.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/WinDef.h"

class QPainter;
class QFont;
class QImage;
class QWidget;
class CWnd;
class CDC;
class QRegion;
struct CFontData;
struct CDCState;

// Pen styles, brush hatches, stock objects.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
              PS_INSIDEFRAME = 6;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
              NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17;
// Font weights, character sets, pitch and family.
constexpr int FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
              FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, GB2312_CHARSET = 134,
               CHINESEBIG5_CHARSET = 136, OEM_CHARSET = 255;
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, FF_DONTCARE = 0x00, FF_ROMAN = 0x10,
               FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_STRING_PRECIS = 1, OUT_CHARACTER_PRECIS = 2, OUT_STROKE_PRECIS = 3,
               OUT_TT_PRECIS = 4, OUT_DEVICE_PRECIS = 5, OUT_RASTER_PRECIS = 6, OUT_TT_ONLY_PRECIS = 7,
               CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1, CLIP_STROKE_PRECIS = 2, DEFAULT_QUALITY = 0,
               DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4;
// Mapping modes.
constexpr int MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
              MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
// Background modes, text alignment, DrawText formats.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
constexpr UINT TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
               TA_NOUPDATECP = 0, TA_UPDATECP = 1;
constexpr UINT DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
               DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
               DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_PATH_ELLIPSIS = 0x4000,
               DT_END_ELLIPSIS = 0x8000;
// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                NOTSRCCOPY = 0x00330008, PATCOPY = 0x00F00021, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
                BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
constexpr int R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_COPYPEN = 13, R2_WHITE = 16;
// Edge styles of Draw3dRect-like frames; system colours.
constexpr int COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
              COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
              COLOR_BTNHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_MENU = 4,
              COLOR_MENUTEXT = 7, COLOR_INFOBK = 24, COLOR_INFOTEXT = 23, COLOR_ACTIVECAPTION = 2,
              COLOR_INACTIVECAPTION = 3, COLOR_CAPTIONTEXT = 9, COLOR_INACTIVECAPTIONTEXT = 19,
              COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28, COLOR_SCROLLBAR = 0;
COLORREF GetSysColor(int index);
// Device capabilities.
constexpr int AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2;
constexpr int HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90, BITSPIXEL = 12, PLANES = 14;

struct LOGFONT {
  LONG lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = FW_NORMAL;
  BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = DEFAULT_CHARSET, lfOutPrecision = 0,
       lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
  char16_t lfFaceName[32] = {};
};

struct TEXTMETRIC {
  LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading, tmAveCharWidth, tmMaxCharWidth,
      tmWeight;
  BYTE tmItalic, tmUnderlined, tmStruckOut, tmPitchAndFamily, tmCharSet;
};

class CGdiObject : public CObject {
 public:
  ~CGdiObject() override = default;
  virtual BOOL IsNull() const = 0;
  BOOL DeleteObject();
  BOOL CreateStockObject(int index);
  int m_nStock = -1;

 protected:
  virtual void Reset() = 0;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL IsNull() const override { return !m_bCreated; }
  int m_nStyle = PS_SOLID, m_nWidth = 1;
  COLORREF m_crColor = 0;
  BOOL m_bCreated = FALSE;

 protected:
  void Reset() override { m_bCreated = FALSE; }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }
  BOOL IsNull() const override { return !m_bCreated; }
  COLORREF m_crColor = 0;
  int m_nHatch = -1;      // -1 solid
  BOOL m_bHollow = FALSE;
  BOOL m_bCreated = FALSE;

 protected:
  void Reset() override { m_bCreated = FALSE; }
};

// Fonts resolve GDI face names to installed metric-compatible families:
// "Arial"/"MS Sans Serif"/"Tahoma" -> Liberation Sans, "Times New Roman" ->
// Liberation Serif, "Courier New" or any fixed pitch -> a monospaced family,
// Chinese faces or the GB2312 character set -> a CJK family. An explicit
// character width stretches the font to that average width.
class CFont : public CGdiObject {
 public:
  CFont();
  ~CFont() override;
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, const char16_t* lpszFacename);
  BOOL CreateFontIndirect(const LOGFONT* lf);
  // nPointSize in tenths of a point.
  BOOL CreatePointFont(int nPointSize, const char16_t* lpszFaceName, CDC* pDC = nullptr);
  int GetLogFont(LOGFONT* lf) const;
  // The font a widget shows its text in, as a DC draws with it.
  BOOL CreateFromQFont(const QFont& font);
  BOOL IsNull() const override;
  const QFont& GetQFont() const;
  // The font with its metrics and measured texts (never null).
  CFontData& Data() const;
  // The family a GDI face name resolves to (for tests and diagnostics).
  static CString ResolveFamily(const char16_t* face, BYTE charset, BYTE pitchAndFamily);
  // Whether a font family of that very name is installed.
  static BOOL IsFamilyInstalled(const char16_t* face);

 protected:
  void Reset() override;
  std::unique_ptr<CFontData> m_p;
};

class CBitmap : public CGdiObject {
 public:
  CBitmap();
  ~CBitmap() override;
  BOOL CreateCompatibleBitmap(CDC* pDC, int cx, int cy);
  BOOL CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL LoadBitmap(UINT nID);        // from the resources ("BITMAP" entries)
  BOOL LoadFile(const CString& path);
  CSize GetSize() const;
  BOOL IsNull() const override;
  QImage* GetImage() const;
  // The pixels as a 24-bit device-independent bitmap keeps them (what
  // GetDIBits gives for a 24-bit header of positive height): blue, green,
  // red, each row padded to 4 bytes, the bottom row first. Empty when null.
  std::vector<BYTE> GetDIBits24() const;

 protected:
  void Reset() override;
  std::shared_ptr<QImage> m_pImage;   // shared with the DCs it is selected into
  friend class CDC;
};

// Regions (device pixels): rectangles, rounded rectangles and polygons,
// combined by union, intersection or difference. A window takes a copy of a
// region as its shape (CWnd::SetWindowRgn).
constexpr int ALTERNATE = 1, WINDING = 2;
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
constexpr int NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3, RGN_ERROR = 0;

class CRgn : public CGdiObject {
 public:
  CRgn();
  ~CRgn() override;
  BOOL CreateRectRgn(int l, int t, int r, int b);
  // A rectangle with elliptic corners w wide and h high.
  BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h);
  BOOL CreatePolygonRgn(const POINT* pts, int count, int nFillMode);
  // This region := a combined with b; the kind of the result.
  int CombineRgn(const CRgn* a, const CRgn* b, int nMode);
  BOOL PtInRegion(int x, int y) const;
  int GetRgnBox(RECT* rc) const;
  // The region covered by the rectangles (they may overlap), and the
  // rectangles of a region (non-overlapping, top to bottom).
  BOOL CreateFromRects(const RECT* rects, int count);
  int GetRects(std::vector<RECT>* pRects) const;
  void CreateFromQRegion(const QRegion& region);
  BOOL IsNull() const override;
  const QRegion& GetQRegion() const;

 protected:
  void Reset() override;
  std::unique_ptr<QRegion> m_p;
};

// Icons: a handle to an image drawn at a given size. GetIconInfo gives the hot
// spot at the centre of the image (no bitmaps).
struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  CBitmap* hbmMask;
  CBitmap* hbmColor;
};
BOOL GetIconInfo(HICON hIcon, ICONINFO* pInfo);
constexpr UINT DI_NORMAL = 3;
// Icon resources. The program ships no image files: an icon resource is an
// image the program registers for its id at start (drawn with a CDC into a
// bitmap; crTransparent becomes transparent). LoadIcon and AfxLoadIconResource
// give a registered image, any other id the information icon.
void AfxSetIconResource(UINT nID, const CBitmap& image, COLORREF crTransparent);
BOOL AfxHasIconResource(UINT nID);
// A new icon of the resource (0: none, NULL) that the caller destroys with DestroyIcon.
HICON AfxLoadIconResource(UINT nID);
BOOL DestroyIcon(HICON hIcon);
// DrawState: what is drawn and how.
constexpr UINT DST_ICON = 0x3, DST_BITMAP = 0x4, DSS_NORMAL = 0x0, DSS_DISABLED = 0x20;

// A device context. Kinds: a paint DC of a window (CPaintDC), a client DC
// (CClientDC: measuring; drawing outside a paint pass is not kept on Linux),
// a memory DC drawing into the selected bitmap (CreateCompatibleDC), and a
// DC over any QPainter (Attach) for print and Qt-side code.
class CDC : public CObject {
 public:
  CDC();
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL DeleteDC();
  void AttachPainter(QPainter* painter);  // not owned
  QPainter* GetPainter() const;
  BOOL IsPrinting() const { return m_bPrinting; }
  BOOL m_bPrinting = FALSE;
  int GetDeviceCaps(int index) const;

  // Selection returns the previous object of the kind.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bmp);
  CGdiObject* SelectStockObject(int index);
  int SaveDC();
  BOOL RestoreDC(int nSaved);

  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const;
  int SetROP2(int mode);

  // Mapping: logical = device through window/viewport origin and extents.
  int SetMapMode(int mode);
  int GetMapMode() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const;
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const;
  CPoint OffsetViewportOrg(int dx, int dy);
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const;
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const;
  void LPtoDP(POINT* pts, int count = 1) const;
  void LPtoDP(RECT* rc) const;
  void DPtoLP(POINT* pts, int count = 1) const;
  void DPtoLP(RECT* rc) const;
  void LPtoDP(SIZE* sz) const;
  void DPtoLP(SIZE* sz) const;

  // Lines and shapes (GDI rules: rectangles exclude their right and bottom edges).
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(const RECT* rc) { return Rectangle(rc->left, rc->top, rc->right, rc->bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int w, int h);
  BOOL Ellipse(int l, int t, int r, int b);
  BOOL Ellipse(const RECT* rc) { return Ellipse(rc->left, rc->top, rc->right, rc->bottom); }
  // Arcs run counter-clockwise unless SetArcDirection(AD_CLOCKWISE) says
  // otherwise; SetArcDirection answers the old direction (0 for a bad one).
  int SetArcDirection(int nDirection);
  int GetArcDirection() const;
  BOOL Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  // Arc joined by a line from the current position, which moves to the arc's end.
  BOOL ArcTo(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  BOOL Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  BOOL Polygon(const POINT* pts, int count);
  BOOL Polyline(const POINT* pts, int count);
  void FillRect(const RECT* rc, CBrush* brush);
  void FillSolidRect(const RECT* rc, COLORREF c);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
  void FrameRect(const RECT* rc, CBrush* brush);
  void Draw3dRect(const RECT* rc, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  void InvertRect(const RECT* rc);
  BOOL FillRgn(const CRgn* rgn, CBrush* brush);
  // The inner border of the region, w pixels wide and h high.
  BOOL FrameRgn(const CRgn* rgn, CBrush* brush, int w, int h);
  BOOL DrawIconEx(int x, int y, HICON hIcon, int cx, int cy, UINT nFlags = DI_NORMAL);
  // An icon (DST_ICON) at its size, greyed with DSS_DISABLED.
  BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush = nullptr);
  static CDC* FromHandle(HDC hDC) { return hDC; }
  void DrawFocusRect(const RECT* rc);
  COLORREF SetPixel(int x, int y, COLORREF c);
  COLORREF GetPixel(int x, int y) const;

  // Text.
  BOOL TextOut(int x, int y, const CString& text);
  BOOL TextOut(int x, int y, const char16_t* text, int count);
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* rc, const CString& text, const int* dx = nullptr);
  int DrawText(const CString& text, RECT* rc, UINT format);
  CSize GetTextExtent(const CString& text) const;
  CSize GetTextExtent(const char16_t* text, int count) const;
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(TEXTMETRIC* tm) const;

  // Bitmaps.
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
  // Copies the source's pixels except those of the colour crTransparent, which leave the target as it was.
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc,
                      UINT crTransparent);
  void DrawBitmap(CBitmap* bmp, int x, int y);  // convenience for icons and tool images
  // Pixels read and written in bulk (memory DCs over 32-bit bitmaps of one
  // size; rectangles in device pixels whatever the mapping).
  // The runs of one colour in the rows of rc (within the bitmap), left to
  // right and top to bottom, but for those of crSkip; false where this is
  // not such a DC.
  struct CPixelRun {
    int y, left, right;  // the pixels [left, right) of row y
    COLORREF color;
  };
  BOOL GetPixelRuns(const RECT& rc, COLORREF crSkip, std::vector<CPixelRun>& runs) const;
  // The pixels of rc as the bitmap keeps them, row by row, and back
  // (whatever the clip): false where rc is not all within the bitmap.
  BOOL GetPixels(const RECT& rc, std::vector<DWORD>& pixels) const;
  BOOL SetPixels(const RECT& rc, const std::vector<DWORD>& pixels);
  // The number of device pixels of rc (within the bitmap) of the colour cr;
  // -1 where this is not such a DC.
  int CountPixels(const RECT& rc, COLORREF cr) const;
  // The pixels of rc (within this DC's clip) copied from src, but where the
  // pixel of key at the same place, read as a number c, is below nPalette:
  // those take palette[c]. The number taken from the palette; -1 where a
  // key pixel of rc is crStop (then rc may be copied in part) or the DCs
  // do not allow it.
  int CopyKeyed(const RECT& rc, const CDC* src, const CDC* key, const COLORREF* palette, int nPalette,
                COLORREF crStop);
  // The same from the pixels of rc as GetPixels gives them (-1 also where
  // rc is not all within the bitmap and this DC's clip).
  int CopyKeyed(const RECT& rc, const std::vector<DWORD>& source, const CDC* key, const COLORREF* palette,
                int nPalette, COLORREF crStop);

  // Clipping.
  int GetClipBox(RECT* rc) const;
  int IntersectClipRect(int l, int t, int r, int b);
  int IntersectClipRect(const RECT* rc) { return IntersectClipRect(rc->left, rc->top, rc->right, rc->bottom); }
  void SelectClipRgn(std::nullptr_t);

  CDCState* State() const { return m_p.get(); }

 protected:
  void BeginOn(QWidget* widget, const RECT* paintRect);
  void BeginOnScratch();
  RECT BeginOnClient(CWnd* pWnd);
  std::unique_ptr<CDCState> m_p;
};

struct PAINTSTRUCT {
  RECT rcPaint;
  BOOL fErase;
};

// The DC of a WM_PAINT handler.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 protected:
  CWnd* m_pWnd;
};

// A DC of a window's client area outside painting: for measuring text and
// fonts; what it draws is not shown (Qt paints only in paint passes).
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;
};

using CWindowDC = CClientDC;
