// Where wires paint, for repainting only what an edit changes (diagram units).
#pragma once

#include <vector>

#include "blocks/ConnectLine.h"

// Every segment of the wire with what is painted on and around it.
void AddPaintAreas(std::vector<CRect>& areas, const CConnectLineObj* pLine);
// Where the wire's pen paints: all that a change of its colour changes
// (junction dots are black, route handles keep their colours).
void AddPenAreas(std::vector<CRect>& areas, const CConnectLineObj* pLine);
// The same in the client pixels of pDC (those within rcClient), where that
// is known closely: a one-pixel pen paints along each segment's pixels, a
// pixel either way for the rounding of the mapping; an analog wire, black
// whatever its colour, nowhere. False for other pens (then AddPenAreas).
bool AddPenPixels(std::vector<RECT>& rects, const CConnectLineObj* pLine, const CDC* pDC, const RECT& rcClient);

// A wire as it paints before an edit.
struct CWireLook {
  explicit CWireLook(const CConnectLineObj* p);
  const CConnectLineObj* pLine;
  std::vector<POINT> route, junctions;
};
// What the wire's change since `before` repaints: segments that moved (only
// the ends of one that stays on its line) and junction dots that came, went
// or moved.
void AddChangedAreas(std::vector<CRect>& areas, const CWireLook& before);

// Two lists of client rectangles (which may overlap) with each pixel once:
// `under` made disjoint, `over` made disjoint and without the pixels of
// `under`; both as bands from top to bottom, each band's rectangles from
// left to right, bands with the same columns joined.
void SplitPassRects(std::vector<RECT>& under, std::vector<RECT>& over);
