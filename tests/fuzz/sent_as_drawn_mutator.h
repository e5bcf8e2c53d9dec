// The structural changes of the download fuzz target: an input (its first
// byte the door, see sent_as_drawn_entry.h) is parsed as the program file or
// the clipboard data it holds, one change is made to the program's records
// and the records are written back. The changes are those a damaged file or
// another client's data may carry and a byte flip rarely makes whole:
//  - a wire reversed (its start and end swapped);
//  - a wire's end moved to another block or pin, with or without the entry
//    of the block at that end;
//  - a number doubled: a block given the number (or a ladder element the
//    operand) of another;
//  - a message text element's line, column or width;
//  - the words and strings of a record: its name, comment, record size,
//    a message text's text cell.
// Files and clipboard data alike carry wire records. Whatever does not
// parse is left to the byte mutator.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockObj.h"
#include "blocks/ConnectLine.h"
#include "document/ActiveDocument.h"
#include "document/ClipboardRecords.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "messagetext/core/Widget.h"
#include "platform/core/File.h"

namespace sentasdrawnmutator {

// The records of one input: a file's document, or clipboard lists.
class Records {
 public:
  Records() { m_doc.m_bAutoDelete = FALSE; }
  ~Records() {
    for (CObList* list : {&m_blocks, &m_lines, &m_comments})
      for (CObject* o : *list) delete o;
  }
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;

  bool Parse(const uint8_t* data, size_t size) {
    if (size < 2) return false;
    m_door = data[0];
    CActiveDocumentScope scope(&m_doc);
    CString error;
    if (!(m_door & 1)) return ReadDocumentBytes(m_doc, data + 1, size - 1, &error);
    m_bClipboard = true;
    return ReadClipboardRecords(nullptr, data + 1, size - 1, m_blocks, m_lines, m_comments, &error);
  }
  std::vector<BYTE> Write() {
    std::vector<BYTE> out{m_door};
    std::vector<BYTE> body;
    if (m_bClipboard) {
      body = WriteClipboardRecords(m_blocks, m_lines, m_comments);
    } else {
      CActiveDocumentScope scope(&m_doc);
      CMemFile f;
      WriteDocument(m_doc, f);
      body = f.Detach();
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  CObList& Blocks() { return m_bClipboard ? m_blocks : m_doc.m_blockList; }
  CObList& Lines() { return m_bClipboard ? m_lines : m_doc.m_lineList; }
  // The document the blocks belong to (NULL for clipboard lists).
  CFenraDoc* Owner() { return m_bClipboard ? nullptr : &m_doc; }

 private:
  BYTE m_door = 0;
  bool m_bClipboard = false;
  CFenraDoc m_doc;
  CObList m_blocks, m_lines, m_comments;
};

template <typename T>
T* Pick(CObList& list, std::mt19937& rng) {
  if (list.IsEmpty()) return nullptr;
  const int n = static_cast<int>(rng() % static_cast<unsigned>(list.GetCount()));
  return static_cast<T*>(list.GetAt(list.FindIndex(n)));
}

// A number a damaged record may hold in place of another: nearby, at the
// edges of an int, or one of the program's own numbers.
inline int Nearby(int n, std::mt19937& rng) {
  switch (rng() % 6) {
    case 0: return n + 1;
    case 1: return n - 1;
    case 2: return -1;
    case 3: return 0;
    case 4: return static_cast<int>(rng() % 64);
    default: return n * 2;
  }
}

inline bool ReverseWire(Records& r, std::mt19937& rng) {
  auto* w = Pick<CConnectLineObj>(r.Lines(), rng);
  if (!w) return false;
  std::swap(w->m_nSrcId, w->m_nDstId);
  std::swap(w->m_nSrcPin, w->m_nDstPin);
  std::swap(w->m_pSrcBlock, w->m_pDstBlock);
  std::swap(w->m_ptStart, w->m_ptEnd);
  const int n = w->m_route.GetSize();
  for (int i = 0; i < n / 2; ++i) std::swap(w->m_route[i], w->m_route[n - 1 - i]);
  return true;
}

inline bool MoveWireEnd(Records& r, std::mt19937& rng) {
  auto* w = Pick<CConnectLineObj>(r.Lines(), rng);
  if (!w) return false;
  const bool bEnd = rng() & 1;
  int& nId = bEnd ? w->m_nDstId : w->m_nSrcId;
  int& nPin = bEnd ? w->m_nDstPin : w->m_nSrcPin;
  if (rng() & 1) {
    // To another block.
    const int nOld = nId;
    for (int nTry = 0; nTry < 8 && nId == nOld; ++nTry)
      if (auto* b = Pick<CBlockObj>(r.Blocks(), rng)) nId = b->m_nId;
    if (nId == nOld) nId = Nearby(nId, rng);
  } else {
    nPin = (nPin + 1 + static_cast<int>(rng() % (BLOCK_PIN_COUNT - 1))) % BLOCK_PIN_COUNT;
  }
  // The block at the input end may record the new source, as a drawn wire
  // does, or keep the old one.
  if (rng() & 1) {
    const bool bInputAtEnd = w->m_nDstPin < BLOCK_FIRST_OUTPUT;
    const int nInputBlock = bInputAtEnd ? w->m_nDstId : w->m_nSrcId;
    const int nInputPin = bInputAtEnd ? w->m_nDstPin : w->m_nSrcPin;
    const int nSource = bInputAtEnd ? w->m_nSrcId : w->m_nDstId;
    for (CObject* o : r.Blocks())
      if (auto* b = static_cast<CBlockObj*>(o); b->m_nId == nInputBlock && nInputPin >= 0 && nInputPin < BLOCK_PIN_COUNT)
        b->m_nSrcId[nInputPin] = nSource;
  }
  return true;
}

inline bool DoubleNumber(Records& r, std::mt19937& rng) {
  const int nHow = static_cast<int>(rng() % 3);
  for (int nTry = 0; nTry < 8; ++nTry) {
    auto* a = Pick<CBlockObj>(r.Blocks(), rng);
    auto* b = Pick<CBlockObj>(r.Blocks(), rng);
    if (!a || !b) return false;
    // a block with the number of another, two ladder elements on one
    // operand, or a contact on another block
    int& nTo = nHow == 0 ? a->m_nId : a->m_nLinkId;
    const int nFrom = nHow == 1 ? b->m_nLinkId : b->m_nId;
    if (nTo == nFrom) continue;
    nTo = nFrom;
    return true;
  }
  return false;
}

inline std::vector<CWidget*> Elements(CObList& blocks) {
  std::vector<CWidget*> out;
  for (CObject* o : blocks)
    if (auto* m = dynamic_cast<CBlockMSGTEXT*>(static_cast<CBlockObj*>(o)))
      for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l)
        for (auto* line : {&m->m_aWidgets[l], &m->m_aWidgets2[l]})
          for (int i = 0; i < line->GetSize(); ++i)
            if ((*line)[i]) out.push_back((*line)[i]);
  return out;
}

inline bool MoveElement(Records& r, std::mt19937& rng) {
  const std::vector<CWidget*> elements = Elements(r.Blocks());
  if (elements.empty()) return false;
  CWidget* w = elements[rng() % elements.size()];
  int& n = std::array<int*, 3>{&w->m_nLine, &w->m_nColumn, &w->m_nWidth}[rng() % 3][0];
  const int nOld = n;
  // Lines -1..5, columns -1..28, widths 0..25 or beyond.
  while (n == nOld) {
    if (&n == &w->m_nLine) n = static_cast<int>(rng() % 7) - 1;
    else if (&n == &w->m_nColumn) n = static_cast<int>(rng() % 30) - 1;
    else n = rng() % 4 ? static_cast<int>(rng() % 26) : Nearby(n, rng);
  }
  return true;
}

inline CString SomeText(std::mt19937& rng) {
  static const char16_t kChars[] = u"AZaz09 _-.\u00e9\u4e2d\u6587\t\n~";
  CString s;
  const int n = 1 + static_cast<int>(rng() % 20);
  for (int i = 0; i < n; ++i) s += CString(1, kChars[rng() % (sizeof kChars / sizeof kChars[0] - 1)]);
  return s;
}

inline bool ChangeWordsAndStrings(Records& r, std::mt19937& rng) {
  auto* b = Pick<CBlockObj>(r.Blocks(), rng);
  if (!b) return false;
  switch (rng() % 4) {
    case 0: b->m_strName += SomeText(rng); break;
    case 1: b->m_strComment += SomeText(rng); break;
    case 2: b->m_wMemSize = static_cast<WORD>(b->m_wMemSize + (rng() % 3 ? 1 + rng() % 8 : rng())); break;
    default:
      if (auto* m = dynamic_cast<CBlockMSGTEXT*>(b)) {
        CString& cell = (rng() & 1 ? m->m_strCell : m->m_strCell2)[rng() % CBlockMSGTEXT::ROWS][rng() % CBlockMSGTEXT::COLUMNS];
        cell = SomeText(rng);
      } else {
        b->m_strName = SomeText(rng);
      }
      break;
  }
  return true;
}

enum Change { kReverseWire, kMoveWireEnd, kDoubleNumber, kMoveElement, kWordsAndStrings, kChanges };

// One structural change of the input in place: the new size, 0 when the
// input does not parse, has nothing to change or does not fit in nMaxSize.
// *pChange (may be NULL) learns which change was made.
inline size_t Mutate(uint8_t* data, size_t size, size_t nMaxSize, unsigned nSeed, Change* pChange = nullptr) {
  Records r;
  if (!r.Parse(data, size)) return 0;
  std::mt19937 rng(nSeed);
  bool (*const changes[kChanges])(Records&, std::mt19937&) = {ReverseWire, MoveWireEnd, DoubleNumber, MoveElement,
                                                               ChangeWordsAndStrings};
  const size_t nFirst = rng() % kChanges;
  bool bChanged = false;
  for (size_t k = 0; k < kChanges && !bChanged; ++k) {
    const size_t nChange = (nFirst + k) % kChanges;
    bChanged = changes[nChange](r, rng);
    if (bChanged && pChange) *pChange = static_cast<Change>(nChange);
  }
  if (!bChanged) return 0;
  const std::vector<BYTE> out = r.Write();
  if (out.size() > nMaxSize) return 0;
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

// Crossing two inputs: the first's door with the blocks and wires of both
// (the second's appended), written as the first's kind of records; 0 when
// either does not parse or the door differs in kind.
inline size_t CrossOver(const uint8_t* a, size_t nA, const uint8_t* b, size_t nB, uint8_t* out, size_t nMaxSize,
                        unsigned nSeed) {
  if (nA < 2 || nB < 2 || (a[0] & 1) != (b[0] & 1)) return 0;
  Records first, second;
  if (!first.Parse(a, nA) || !second.Parse(b, nB)) return 0;
  std::mt19937 rng(nSeed);
  // Some of the second's blocks, then some of its wires, moved over.
  const auto moveSome = [&](CObList& from, CObList& to, bool bBlocks) {
    for (POSITION pos = from.GetHeadPosition(); pos;) {
      const POSITION here = pos;
      CObject* o = from.GetNext(pos);
      if (rng() % 2) continue;
      from.RemoveAt(here);
      to.AddTail(o);
      if (bBlocks) {
        static_cast<CBlockObj*>(o)->m_pDoc = first.Owner();
      } else {
        // Its ends may stay behind: the numbers say where it runs.
        static_cast<CConnectLineObj*>(o)->m_pSrcBlock = nullptr;
        static_cast<CConnectLineObj*>(o)->m_pDstBlock = nullptr;
      }
    }
  };
  moveSome(second.Blocks(), first.Blocks(), true);
  moveSome(second.Lines(), first.Lines(), false);
  if (CFenraDoc* pDoc = first.Owner()) pDoc->InvalidateNumberIndex();
  const std::vector<BYTE> bytes = first.Write();
  if (bytes.size() > nMaxSize) return 0;
  std::memcpy(out, bytes.data(), bytes.size());
  return bytes.size();
}

}  // namespace sentasdrawnmutator
