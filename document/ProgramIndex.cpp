#include "document/ProgramIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "document/BlockKinds.h"
#include "platform/core/Collections.h"

ProgramIndex::ProgramIndex(const CObList& blocks, const CObList& lines) : m_blocks(blocks), m_lines(lines) {
  const auto n = static_cast<size_t>(std::max<INT_PTR>(blocks.GetCount(), 0));
  m_order.reserve(n);
  // At most half the places taken: a block is found within a few steps.
  m_places.assign(std::bit_ceil(2 * n + 2), kFree);
  m_nShift = 64 - std::countr_zero(m_places.size());
  for (CObject* o : blocks) {
    const auto* b = static_cast<const CBlockObj*>(o);
    size_t& nPlace = m_places[Probe(b)];
    if (nPlace != kFree) continue;
    nPlace = m_order.size();
    m_order.push_back(b);
  }
}

ProgramIndex::ProgramIndex(const CObList& blocks, CObList& lines)
    : ProgramIndex(blocks, static_cast<const CObList&>(lines)) {
  m_pEditableLines = &lines;
}

ProgramIndex::~ProgramIndex() = default;

void ProgramIndex::WiresTakenOut() const { m_pPairs.reset(); }

const ProgramIndex::Numbered& ProgramIndex::ByNumber() const {
  if (m_bByNumber) return m_byNumber;
  // Every entry of the list, as it stands (a block listed twice is listed twice).
  m_byNumber.reserve(static_cast<size_t>(std::max<INT_PTR>(m_blocks.GetCount(), 0)));
  for (CObject* o : m_blocks)
    m_byNumber.emplace_back(static_cast<const CBlockObj*>(o)->m_nId, static_cast<const CBlockObj*>(o));
  // A program opened or rebuilt most often lists its blocks in number order already.
  const auto less = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(m_byNumber.begin(), m_byNumber.end(), less))
    std::stable_sort(m_byNumber.begin(), m_byNumber.end(), less);
  m_bByNumber = true;
  return m_byNumber;
}

const CBlockObj* ProgramIndex::FindByNumber(int nId) const {
  const Numbered& v = ByNumber();
  const auto it = std::lower_bound(v.begin(), v.end(), nId, [](const auto& e, int n) { return e.first < n; });
  return it != v.end() && it->first == nId ? it->second : nullptr;
}

const PairScope& ProgramIndex::Pairs() const {
  if (!m_pPairs) m_pPairs = std::make_unique<PairScope>(m_blocks, m_lines);
  return *m_pPairs;
}
