// Look areas from sprites: a block whose colours alone change in a pass
// mostly goes back and forth between a few looks, and the picture under the
// wires of its look area is the same each time its own look and the looks
// of all else drawn there are: kept once drawn, it is put in again instead
// of drawing the area.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "editor/FenraView.h"
#include "editor/PassLooks.h"

namespace {

constexpr int kGridCell = 256;  // diagram units

unsigned long long Mix(unsigned long long h, unsigned long long v) {
  // (splitmix64's finaliser over the running value.)
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

unsigned long long MixText(unsigned long long h, const CString& s) {
  h = Mix(h, static_cast<unsigned long long>(s.GetLength()));
  for (int i = 0; i < s.GetLength(); ++i) h = Mix(h, s[i]);
  return h;
}

}  // namespace

namespace {

// A value strip as drawn: its box and texts.
unsigned long long StripHash(const CPassOp& op) {
  unsigned long long v = Mix(static_cast<unsigned long long>(static_cast<unsigned>(op.box.left)) << 32 |
                                 static_cast<unsigned>(op.box.top),
                             static_cast<unsigned long long>(static_cast<unsigned>(op.box.right)) << 32 |
                                 static_cast<unsigned>(op.box.bottom));
  v = Mix(v, static_cast<unsigned>(op.nLines));
  if (op.nLines & 1) v = MixText(v, op.line1);
  if (op.nLines & 2) v = MixText(v, op.line2);
  return v;
}

}  // namespace

unsigned long long CFenraView::LookHash(size_t nIndex) {
  if (m_lookHashes.size() != m_passLooks.size()) m_lookHashes.assign(m_passLooks.size(), 0);
  unsigned long long& h = m_lookHashes[nIndex];
  if (h) return h;
  // The block's own drawing (its strips count apart, where they reach).
  const CPassLook& look = m_passLooks[nIndex];
  unsigned long long v = Mix(nIndex, look.nUsed);
  for (size_t k = 0; k < look.nUsed; ++k) {
    const CPassOp& op = look.ops[k];
    v = Mix(v, reinterpret_cast<unsigned long long>(op.pBlock));
    if (!op.pBlock) continue;
    v = Mix(v, static_cast<unsigned long long>(op.bScreen) << 32 | op.color);
    v = Mix(v, static_cast<unsigned>(op.nContactState));
    for (int n : op.pinValue) v = Mix(v, static_cast<unsigned>(n));
  }
  // With the parameter text the picture shows, where it changed since the
  // picture was drawn whole.
  if (nIndex < m_shownTexts.size() && m_shownTexts[nIndex].pBlock) v = MixText(v, m_shownTexts[nIndex].text);
  h = v ? v : 1;
  return h;
}

unsigned long long CFenraView::LookAreaKey(size_t nIndex, const CRect& rc, CDC* pMem) {
  CFenraDoc* pDoc = GetDocument();
  // The grid of the blocks' paint areas, made once for the picture.
  if (m_passGrid.empty()) {
    std::vector<const CBlockObj*> blocks;
    for (CObject* p : pDoc->m_blockList) blocks.push_back(static_cast<const CBlockObj*>(p));
    m_rcPassGrid.SetRectEmpty();
    for (size_t j = 0; j < blocks.size(); ++j) m_rcPassGrid.UnionRect(m_rcPassGrid, PassBlockExtent(j, blocks[j]).rcPaint);
    m_nPassGridColumns = std::max(1, (m_rcPassGrid.Width() + kGridCell - 1) / kGridCell);
    const int nRows = std::max(1, (m_rcPassGrid.Height() + kGridCell - 1) / kGridCell);
    m_passGrid.assign(static_cast<size_t>(m_nPassGridColumns) * nRows, {});
    for (size_t j = 0; j < blocks.size(); ++j) {
      const CRect& paint = m_passExtents[j].rcPaint;
      for (int y = (paint.top - m_rcPassGrid.top) / kGridCell; y <= (paint.bottom - m_rcPassGrid.top) / kGridCell; ++y)
        for (int x = (paint.left - m_rcPassGrid.left) / kGridCell; x <= (paint.right - m_rcPassGrid.left) / kGridCell; ++x)
          if (x >= 0 && y >= 0 && x < m_nPassGridColumns && y < nRows)
            m_passGrid[static_cast<size_t>(y) * m_nPassGridColumns + x].push_back(j);
    }
  }
  // Where the drawing of a look area reaches, as the pass draws it (two
  // units and six pixels around).
  const float fZoom = pDoc->m_fZoom > 0 ? pDoc->m_fZoom : 1.0f;
  CRect area(rc);
  pMem->DPtoLP(&area);
  area.NormalizeRect();
  const int nMargin = 2 + static_cast<int>(std::ceil(6 / fZoom));
  area.InflateRect(nMargin, nMargin);
  // The sum of what each block and strip that reaches it contributes (a
  // block in several cells counts in each: the same each time).
  unsigned long long key = Mix(Mix(nIndex, static_cast<unsigned long long>(rc.left) << 32 | static_cast<unsigned>(rc.top)),
                               static_cast<unsigned long long>(rc.right) << 32 | static_cast<unsigned>(rc.bottom));
  const int nRows = static_cast<int>(m_passGrid.size()) / m_nPassGridColumns;
  const int x0 = std::max(0, (area.left - m_rcPassGrid.left) / kGridCell);
  const int x1 = std::min(m_nPassGridColumns - 1, (area.right - m_rcPassGrid.left) / kGridCell);
  const int y0 = std::max(0, (area.top - m_rcPassGrid.top) / kGridCell);
  const int y1 = std::min(nRows - 1, (area.bottom - m_rcPassGrid.top) / kGridCell);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      for (size_t j : m_passGrid[static_cast<size_t>(y) * m_nPassGridColumns + x]) {
        CRect common;
        if (common.IntersectRect(m_passExtents[j].rcPaint, area)) key += Mix(j, LookHash(j));
      }
  for (const CPassStrip& strip : m_passLists.strips) {
    CRect common;
    if (common.IntersectRect(strip.rcPaint, area)) key += Mix(~strip.nBlock, strip.nHash);
  }
  return key;
}

void CFenraView::TakeLookAreas(CDC* pMem, const CRect& rcClient, std::vector<RECT>& underRects) {
  std::vector<CRect>& lookAreas = m_passLists.lookAreas;
  const std::vector<size_t>& lookBlocks = m_passLists.lookBlocks;
  m_passLists.spriteHits.clear();
  m_passLists.hitBlocks.clear();
  m_passLists.spriteMisses.clear();
  const bool bSprites = lookBlocks.size() == lookAreas.size();
  if (bSprites) {
    // This pass's looks, and its strips where they reach.
    m_lookHashes.assign(m_passLooks.size(), 0);
    m_passLists.strips.clear();
    for (size_t j = 0; j < m_passLooks.size(); ++j)
      for (size_t k = 0; k < m_passLooks[j].nUsed; ++k)
        if (const CPassOp& op = m_passLooks[j].ops[k]; !op.pBlock)
          m_passLists.strips.push_back({j, Mix(k, StripHash(op)), StripPaintExtent(op, MeasureDC())});
    if (m_lookSprites.size() != m_passLooks.size()) m_lookSprites.assign(m_passLooks.size(), {});
  }
  for (size_t k = 0; k < lookAreas.size(); ++k) {
    // (A block drawn twice in its step notes its look area twice.)
    if (k > 0 && bSprites && lookBlocks[k] == lookBlocks[k - 1] && lookAreas[k] == lookAreas[k - 1]) continue;
    CRect rc(lookAreas[k]);
    pMem->LPtoDP(&rc);
    rc.NormalizeRect();
    rc.InflateRect(2, 2, 3, 3);
    CRect seen;
    if (!seen.IntersectRect(rc, rcClient)) continue;
    if (bSprites) {
      const size_t i = lookBlocks[k];
      const unsigned long long nKey = LookAreaKey(i, seen, pMem);
      // (Their order changes only after the pass.)
      const std::array<CLookSprite, kLookSprites>& sprites = m_lookSprites[i];
      const auto found = std::find_if(sprites.begin(), sprites.end(), [&](const CLookSprite& sprite) {
        return sprite.nKey == nKey && sprite.rc == seen && !sprite.pixels.empty();
      });
      if (found != sprites.end()) {
        m_passLists.spriteHits.push_back(&*found);
        m_passLists.hitBlocks.push_back(i);
        continue;
      }
      m_passLists.spriteMisses.push_back({i, nKey, seen, {}});
    }
    underRects.push_back(seen);
  }
}

void CFenraView::KeepLookSprites(CDC* pScratch) {
  // (Kept apart until the pass has put in the sprites it found.)
  for (CLookSpriteMiss& miss : m_passLists.spriteMisses)
    if (!pScratch->GetPixels(miss.rc, miss.pixels)) miss.pixels.clear();
}

void CFenraView::StoreLookSprites() {
  m_nPassLookSprites = static_cast<int>(m_passLists.spriteHits.size());
  // Those put in go first, by their keys (the pointers move with them).
  std::vector<std::pair<unsigned long long, CRect>> used;
  for (const CLookSprite* pSprite : m_passLists.spriteHits) used.emplace_back(pSprite->nKey, pSprite->rc);
  for (size_t k = 0; k < used.size() && m_passLists.hitBlocks[k] < m_lookSprites.size(); ++k) {
    std::array<CLookSprite, kLookSprites>& sprites = m_lookSprites[m_passLists.hitBlocks[k]];
    const auto found = std::find_if(sprites.begin(), sprites.end(), [&](const CLookSprite& sprite) {
      return sprite.nKey == used[k].first && sprite.rc == used[k].second;
    });
    if (found != sprites.end()) std::rotate(sprites.begin(), found, found + 1);
  }
  m_passLists.spriteHits.clear();
  m_passLists.hitBlocks.clear();
  for (CLookSpriteMiss& miss : m_passLists.spriteMisses) {
    if (miss.nBlock >= m_lookSprites.size()) break;
    // (In place of the one used longest ago.)
    std::array<CLookSprite, kLookSprites>& sprites = m_lookSprites[miss.nBlock];
    std::rotate(sprites.begin(), sprites.end() - 1, sprites.end());
    CLookSprite& sprite = sprites[0];
    sprite.nKey = miss.nKey;
    sprite.rc = miss.rc;
    sprite.pixels.swap(miss.pixels);
  }
  m_passLists.spriteMisses.clear();
}

void CFenraView::ForgetShownLooks() {
  m_shownTexts.clear();
  m_lookSprites.clear();
  m_passGrid.clear();
}
