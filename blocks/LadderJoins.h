// The inputs of a ladder diagram where several wires meet (parallel branches
// joining in front of a contact or a coil), each with the blocks at the
// output ends of its wires. An input's pin source entry names only the block
// of the last wire drawn to it; the evaluation takes the OR of all of them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "blocks/ConnectLine.h"

class CLadderJoins {
 public:
  // One walk over the wires finds the inputs fed by more than one block: a
  // wire from another block than the one the input's entry names. Only when
  // there are such inputs, a second walk gathers all of their wires' blocks.
  void Build(const CObList& lines);
  // The blocks wired to input nPin of pBlock when they are more than one,
  // else NULL (one wire or none: the entry alone is the source).
  const std::vector<CBlockObj*>* Find(const CBlockObj* pBlock, int nPin) const {
    if (m_joins.empty()) return nullptr;
    const auto it = m_joins.find(Key(pBlock, nPin));
    return it != m_joins.end() ? &it->second : nullptr;
  }
  // The same answer without a table: one walk over the wires for this input.
  // *pOut receives the blocks; TRUE when they make a join.
  static BOOL Collect(const CObList& lines, const CBlockObj* pBlock, int nPin, std::vector<CBlockObj*>* pOut);

 private:
  static std::uintptr_t Key(const CBlockObj* pBlock, int nPin) {
    return reinterpret_cast<std::uintptr_t>(pBlock) * BLOCK_PIN_COUNT + static_cast<std::uintptr_t>(nPin);
  }
  std::unordered_map<std::uintptr_t, std::vector<CBlockObj*>> m_joins;
};

// The value at a digital input of a ladder diagram where several wires meet:
// the OR of the outputs of the blocks wired to it.
inline int JoinedValue(const std::vector<CBlockObj*>& sources) {
  int nValue = 0;
  for (const CBlockObj* p : sources) nValue |= p->m_nOutput;
  return nValue;
}
