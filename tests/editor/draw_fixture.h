// Rendering documents off-screen for the drawing tests: a document with its
// view, a memory DC over a bitmap, pixel look-ups in diagram units, and
// FENRA_DRAW_PNG_DIR to keep the images for a look.
#pragma once

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/ActiveDocument.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "platform/ui/Afx.h"

namespace drawtest {

// A point on a wire's middle segment: where the cut and join tool clicks it.
inline POINT MiddleOfWire(const CConnectLineObj* w) {
  const int i = w->m_route.GetSize() / 2;
  return {(w->m_route[i - 1].x + w->m_route[i].x) / 2, (w->m_route[i - 1].y + w->m_route[i].y) / 2};
}

// A document of one diagram kind with a window-free view over it.
struct Scene {
  explicit Scene(int nLanguage = LANGUAGE_FBD, WORD wModel = 0x5188) : scope(&doc) {
    AfxEnsureToolkit();
    RegisterBlockClasses();
    doc.m_bAutoDelete = FALSE;  // the scene owns it
    doc.m_nLanguage = nLanguage;
    doc.m_hardware.SetModel(wModel);
    view.SetDocument(&doc);
  }
  ~Scene() { view.SetDocument(nullptr); }

  // A block of the type through the document's numbering, placed at (x, y)
  // with the toolbox size.
  CBlockObj* Add(int nType, int x, int y) {
    CBlockObj* b = nType == BLOCK_TYPE_MALE     ? new CBlockMale(nType)
                   : nType == BLOCK_TYPE_FEMALE ? static_cast<CBlockObj*>(new CBlockFemale(nType))
                                                : CreateBlockByType(nType);
    if (!b) return nullptr;
    if (!doc.AddBlock(b)) {
      delete b;
      return nullptr;
    }
    b->m_ptPos = {x, y};
    if (!b->m_nWidth) SetNewBlockSize(b);
    return b;
  }
  // A wire along the route points; the ends are the first and last point.
  CConnectLineObj* Wire(CBlockObj* pSrc, int nSrcPin, CBlockObj* pDst, int nDstPin, std::initializer_list<POINT> route) {
    auto* w = new CConnectLineObj;
    w->m_pSrcBlock = pSrc;
    w->m_pDstBlock = pDst;
    w->m_nSrcId = pSrc ? pSrc->m_nId : 0;
    w->m_nDstId = pDst ? pDst->m_nId : 0;
    w->m_nSrcPin = nSrcPin;
    w->m_nDstPin = nDstPin;
    for (const POINT& p : route) w->m_route.Add(p);
    w->m_ptStart = *route.begin();
    w->m_ptEnd = *(route.end() - 1);
    if (pDst && nDstPin < BLOCK_FIRST_OUTPUT && pSrc) pDst->m_nSrcId[nDstPin] = pSrc->m_nId;
    if (pSrc && nSrcPin >= BLOCK_FIRST_OUTPUT && nSrcPin < BLOCK_PIN_COUNT && pDst) pSrc->m_nSrcId[nSrcPin] = pDst->m_nId;
    doc.m_lineList.AddTail(w);
    return w;
  }
  CBlockComment* Comment(int x, int y, int cx, int cy, const CString& text) {
    auto* c = new CBlockComment;
    c->m_ptPos = {x, y};
    c->m_size = {cx, cy};
    c->m_strText = text;
    doc.m_commentList.AddTail(c);
    return c;
  }
  // The centre of a pin's marker.
  POINT PinCentre(CBlockObj* b, int nPin) {
    RECT rc{};
    EXPECT_TRUE(doc.GetPinPoint(&rc, b, nPin)) << b->m_nType << " pin " << nPin;
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  // A wire drawn with two clicks on the pins; the last wire of the list.
  CConnectLineObj* ConnectByClicks(CBlockObj* a, int na, CBlockObj* b, int nb) {
    const POINT p = PinCentre(a, na), q = PinCentre(b, nb);
    view.ConnectPins(p.x, p.y, nullptr, -1, FALSE);
    view.ConnectPins(q.x, q.y, nullptr, -1, FALSE);
    return doc.m_lineList.IsEmpty() ? nullptr : static_cast<CConnectLineObj*>(doc.m_lineList.GetTail());
  }

  // The document's bytes as they would be saved.
  std::vector<BYTE> Saved() {
    CMemFile file;
    WriteDocument(doc, file);
    return file.Detach();
  }

  CFenraDoc doc;
  CActiveDocumentScope scope;
  CFenraView view;
};

// An off-screen image of a view: the view's OnDraw into a memory DC with the
// zoom mapping, as a paint does, scrolled to (0, 0).
struct Image {
  Image(CFenraView& view, int cx, int cy, const char* pszName = nullptr) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, cx, cy);
    dc.SelectObject(&bitmap);
    view.ApplyZoomMapping(&dc);
    view.OnDraw(&dc);
    if (pszName) Save(pszName);
  }
  void Redraw(CFenraView& view) { view.OnDraw(&dc); }
  // The colour at a diagram point (the device pixel it maps to).
  COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
  // Whether any pixel of the diagram rectangle [l, r) x [t, b) satisfies pred.
  bool Any(int l, int t, int r, int b, const std::function<bool(COLORREF)>& pred) const {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (pred(At(x, y))) return true;
    return false;
  }
  int Count(int l, int t, int r, int b, COLORREF c) const {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += At(x, y) == c;
    return n;
  }
  void Save(const char* pszName) const {
    if (const char* dir = std::getenv("FENRA_DRAW_PNG_DIR"))
      bitmap.GetImage()->save(QString::fromUtf8((std::string(dir) + "/" + pszName + ".png").c_str()));
  }
  CBitmap bitmap;  // outlives the DC that draws into it
  CDC dc;
};

// Dark: what text and black lines leave (anti-aliased text is grey-ish).
inline bool IsDark(COLORREF c) { return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110; }
inline bool IsReddish(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100; }
inline bool IsBluish(COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 100 && GetGValue(c) < 100; }

constexpr COLORREF kBody = RGB(255, 222, 140);
constexpr COLORREF kSheet = RGB(180, 180, 180);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kParam = RGB(64, 128, 64);

}  // namespace drawtest
