// The look-up tables the checks of a door ask of a program's blocks and wires
// (a file opened, an Undo or Redo step, a paste, an upload rebuilt, the
// download): made once for the door and handed to every check, so that the
// checks together cost about one pass over the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "blocks/BlockObj.h"

class CObList;
class PairScope;

class ProgramIndex {
 public:
  // The blocks and wires of a program (or of the records being pasted); both
  // lists must outlive the index, and keep their blocks and wires while it is used.
  ProgramIndex(const CObList& blocks, const CObList& lines);
  // The same of wires a check may take out (a door's own list).
  ProgramIndex(const CObList& blocks, CObList& lines);
  ~ProgramIndex();
  ProgramIndex(const ProgramIndex&) = delete;
  ProgramIndex& operator=(const ProgramIndex&) = delete;

  const CObList& Blocks() const { return m_blocks; }
  const CObList& Lines() const { return m_lines; }
  // The wires as a list a check may take wires out of: NULL for an index
  // made of a list it may not change. After taking one out, the check calls
  // WiresTakenOut.
  CObList* EditableLines() const { return m_pEditableLines; }
  // Forgets what was made of the wires, to be made again when next asked.
  void WiresTakenOut() const;

  // The place of a block among the blocks (list order, each block once), -1
  // for any other block or NULL.
  std::ptrdiff_t IndexOf(const CBlockObj* b) const {
    if (!b) return -1;
    const size_t nPlace = m_places[Probe(b)];
    return nPlace == kFree ? -1 : static_cast<std::ptrdiff_t>(nPlace);
  }
  bool Holds(const CBlockObj* b) const { return IndexOf(b) >= 0; }
  // The place of b, the block at position nListed of the list (from 0):
  // without a look-up while the list holds each block once.
  std::ptrdiff_t IndexOfListed(size_t nListed, const CBlockObj* b) const {
    return nListed < m_order.size() && m_order[nListed] == b ? static_cast<std::ptrdiff_t>(nListed) : IndexOf(b);
  }
  // How many blocks have a place, and the block at a place.
  size_t Count() const { return m_order.size(); }
  const CBlockObj* At(size_t nPlace) const { return m_order[nPlace]; }

  // The blocks by number, in list order where numbers are equal. Made when
  // first asked: a block's number must not change after that.
  using Numbered = std::vector<std::pair<int, const CBlockObj*>>;
  const Numbered& ByNumber() const;
  // The block numbered nId among the blocks (the first in list order); NULL
  // when none is.
  const CBlockObj* FindByNumber(int nId) const;

  // The connector pairs among the blocks and the wires at each. Made when
  // first asked.
  const PairScope& Pairs() const;

 private:
  static constexpr size_t kFree = SIZE_MAX;
  // The entry of the address table that holds b's place, or the free one
  // where it would go.
  size_t Probe(const CBlockObj* b) const {
    const auto nKey = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b));
    const size_t nMask = m_places.size() - 1;
    for (size_t i = static_cast<size_t>((nKey * 0x9E3779B97F4A7C15ull) >> m_nShift);; i = (i + 1) & nMask) {
      const size_t nPlace = m_places[i];
      if (nPlace == kFree || m_order[nPlace] == b) return i;
    }
  }

  const CObList& m_blocks;
  const CObList& m_lines;
  CObList* m_pEditableLines = nullptr;
  std::vector<const CBlockObj*> m_order;
  std::vector<size_t> m_places;  // the address table: places in m_order
  int m_nShift = 0;
  mutable Numbered m_byNumber;
  mutable bool m_bByNumber = false;
  mutable std::unique_ptr<PairScope> m_pPairs;
};
