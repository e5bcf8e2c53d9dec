// The small picture a value element shows of its block's type in design mode:
// a pictogram of lines (clock faces as filled circles) and a caption, laid out
// in the element's icon box of 23 x 34 pixels. The plan needs no window; the
// element's painter draws it.
#pragma once

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

// A caption's font: height x width in pixels, weight (0 the default), fixed
// pitch or not, and the face ("" the system's fixed-pitch face).
struct IconFont {
  int nHeight = 12;
  int nWidth = 5;
  int nWeight = 0;
  bool bFixed = true;
  const char16_t* pszFace = u"";
};

// A text of the icon. With bCentred, x is the horizontal centre of the text;
// otherwise its left edge. y is the top of the text.
struct IconText {
  CString text;
  IconFont font;
  int x = 0;
  int y = 0;
  bool bCentred = false;
};

// Coordinates are relative to the top-left pixel of the icon box.
struct WidgetIcon {
  static constexpr int kWidth = 23;
  static constexpr int kHeight = 34;
  std::vector<std::vector<CPoint>> lines;  // polylines
  std::vector<CRect> faces;                // filled clock faces
  std::vector<IconText> texts;
  bool IsEmpty() const { return lines.empty() && faces.empty() && texts.empty(); }
};

// The icon of a block type (an analog input or flag also by its block number
// without a block: pass 608 or 610). Types without an icon get an empty one.
WidgetIcon WidgetIconOf(int nType);
