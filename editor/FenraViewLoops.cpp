// Connector compatibility and feedback-loop tests of new wires. Both look
// through connector pairs: the wire into a male comes from the real source,
// the wire into a female from the real destination's input. The searches
// index the wires by block once per test and keep visited sets, so each test
// is linear in the size of the program and ends on diagrams that already hold
// a loop.
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "document/WireRules.h"
#include "editor/FenraView.h"

namespace {

bool IsMale(const CBlockObj* p) { return dynamic_cast<const CBlockMale*>(p) != nullptr; }
bool IsFemale(const CBlockObj* p) { return dynamic_cast<const CBlockFemale*>(p) != nullptr; }

// Outputs and flags cut every loop.
bool CutsLoops(const CBlockObj* p) {
  return p && (dynamic_cast<const CBlockOut*>(p) || dynamic_cast<const CBlockFlag*>(p) ||
               dynamic_cast<const CBlockAnalogOut*>(p) || dynamic_cast<const CBlockAnalogFlag*>(p));
}

// The wires of the document by block, and the first wire into each
// connector block, made once per test.
class WireIndex {
 public:
  explicit WireIndex(const CFenraDoc* pDoc) : m_pDoc(pDoc) {
    for (CObject* p : pDoc->m_lineList) Add(static_cast<CConnectLineObj*>(p));
  }
  void Add(CConnectLineObj* q) {
    if (q->m_pSrcBlock) m_byBlock[q->m_pSrcBlock].push_back(q);
    if (q->m_pDstBlock && q->m_pDstBlock != q->m_pSrcBlock) m_byBlock[q->m_pDstBlock].push_back(q);
    if (q->m_pDstBlock) m_intoBlock.emplace(q->m_pDstBlock, q);  // keeps the first
  }
  const std::vector<CConnectLineObj*>& At(const CBlockObj* p) const {
    static const std::vector<CConnectLineObj*> kNone;
    auto it = m_byBlock.find(p);
    return it == m_byBlock.end() ? kNone : it->second;
  }
  template <typename F>
  void ForPin(const CBlockObj* p, int nPin, F f) const {
    for (CConnectLineObj* q : At(p))
      if ((q->m_pSrcBlock == p && q->m_nSrcPin == nPin) || (q->m_pDstBlock == p && q->m_nDstPin == nPin)) f(q);
  }
  bool PinHasLines(const CBlockObj* p, int nPin) const {
    bool b = false;
    ForPin(p, nPin, [&](CConnectLineObj*) { b = true; });
    return b;
  }
  // The wire behind a connector pair: for a male the wire into its female,
  // for a female the wire into its male; NULL when the partner has none.
  CConnectLineObj* Behind(const CBlockObj* pConnector) const {
    CBlockObj* pPartner = m_pDoc->FindConnectorPartner(pConnector);
    if (!pPartner) return nullptr;
    auto it = m_intoBlock.find(pPartner);
    return it == m_intoBlock.end() ? nullptr : it->second;
  }
  // A female stands for the block that starts the wire into its male.
  CBlockObj* ThroughFemale(CBlockObj* p) const {
    if (!IsFemale(p)) return p;
    CConnectLineObj* w = Behind(p);
    return w ? w->m_pSrcBlock : nullptr;
  }

 private:
  const CFenraDoc* m_pDoc;
  std::unordered_map<const CBlockObj*, std::vector<CConnectLineObj*>> m_byBlock;
  std::unordered_map<const CBlockObj*, CConnectLineObj*> m_intoBlock;
};

struct End {
  CBlockObj* pBlock;
  int nPin;
};

// The end of q that is not (p, nPin).
End OtherEnd(const CConnectLineObj* q, const CBlockObj* p, int nPin) {
  if (q->m_pSrcBlock == p && q->m_nSrcPin == nPin) return {q->m_pDstBlock, q->m_nDstPin};
  return {q->m_pSrcBlock, q->m_nSrcPin};
}

// Backward search of the function block diagram: is there a path from the
// producer back to A's output?
class LoopPath {
 public:
  LoopPath(const WireIndex& idx, CBlockObj* A, int a, CBlockObj* B, int b) : m_idx(idx), m_A(A), m_a(a), m_B(B), m_b(b) {}

  bool Find(CBlockObj* C, int c) {
    Search(C, c);
    return m_bFound;
  }

 private:
  // The wires at C's inputs, the first per distinct block at the other end.
  std::vector<CConnectLineObj*> Upstream(const CBlockObj* C) const {
    std::vector<CConnectLineObj*> out;
    std::unordered_set<const CBlockObj*> seen;
    for (CConnectLineObj* q : m_idx.At(C)) {
      const CBlockObj* pOther;
      if (q->m_pDstBlock == C && q->m_nDstPin < BLOCK_FIRST_OUTPUT) {
        pOther = q->m_pSrcBlock;
      } else if (q->m_pSrcBlock == C && q->m_nSrcPin < BLOCK_FIRST_OUTPUT) {
        pOther = q->m_pDstBlock;
        if (pOther && IsConnectorBlock(pOther)) {
          CConnectLineObj* p = m_idx.Behind(pOther);
          pOther = p ? p->m_pSrcBlock : nullptr;
        }
      } else {
        continue;
      }
      if (seen.insert(pOther).second) out.push_back(q);
    }
    return out;
  }

  void Search(CBlockObj* C, int c) {
    if (!C || !m_visited.insert(C).second) return;
    for (CConnectLineObj* x : Upstream(C)) {
      if (m_bFound) return;
      if ((x->m_pSrcBlock == C && x->m_nSrcPin == c) || (x->m_pDstBlock == C && x->m_nDstPin == c)) continue;
      const bool bSameSideAtB = (x->m_pSrcBlock == m_B && (m_b - 9) * (x->m_nSrcPin - 9) > 0) ||
                                (x->m_pDstBlock == m_B && (m_b - 9) * (x->m_nDstPin - 9) > 0);
      if (bSameSideAtB || CutsLoops(x->m_pSrcBlock) || CutsLoops(x->m_pDstBlock)) continue;
      CConnectLineObj* p = x->m_pDstBlock && IsConnectorBlock(x->m_pDstBlock) ? m_idx.Behind(x->m_pDstBlock) : nullptr;
      if (p && p->m_pSrcBlock == m_A) x = p;
      if (x->m_pDstBlock == m_A) {
        if ((x->m_nDstPin - x->m_nSrcPin) * (m_a - m_b) < 0) m_bFound = true;
        continue;
      }
      if (x->m_pSrcBlock == m_A) {
        if ((x->m_nSrcPin - x->m_nDstPin) * (m_a - m_b) < 0) m_bFound = true;
        continue;
      }
      if (x->m_pDstBlock == C) {
        Enter(x->m_pSrcBlock, x->m_nSrcPin);
      } else if (x->m_pSrcBlock == C) {
        if (x->m_pDstBlock && IsConnectorBlock(x->m_pDstBlock)) {
          // A connector whose partner has no wire ends the path.
          if (p) Enter(p->m_pSrcBlock, p->m_nSrcPin);
        } else {
          Enter(x->m_pDstBlock, x->m_nDstPin);
        }
      }
    }
  }

  // A connector block on the way stands for the block behind its pair.
  void Enter(CBlockObj* pBlock, int nPin) {
    if (pBlock && IsConnectorBlock(pBlock)) {
      CConnectLineObj* p = m_idx.Behind(pBlock);
      if (!p) return;
      if (p->m_pSrcBlock == m_A && p->m_nSrcPin >= BLOCK_FIRST_OUTPUT) {
        m_bFound = true;
        return;
      }
      pBlock = p->m_pSrcBlock;
      nPin = p->m_nSrcPin;
    }
    Search(pBlock, nPin);
  }

  const WireIndex& m_idx;
  CBlockObj* m_A;
  int m_a;
  CBlockObj* m_B;
  int m_b;
  bool m_bFound = false;
  std::unordered_set<const CBlockObj*> m_visited;
};

// The searches of the ladder loop test.
class LadderLoop {
 public:
  LadderLoop(const CFenraDoc* pDoc, const WireIndex& idx) : m_pDoc(pDoc), m_idx(idx), m_pBus(pDoc->GetPowerBus()) {}

  bool Closes(const CConnectLineObj* w) {
    const bool bEndIsInput = w->m_nDstPin < BLOCK_FIRST_OUTPUT;
    CBlockObj* Q = bEndIsInput ? w->m_pDstBlock : w->m_pSrcBlock;
    const int q = bEndIsInput ? w->m_nDstPin : w->m_nSrcPin;
    if (!Q) return false;
    return ParallelLoop(Q, q) || FeedsOwnContact(Q, q);
  }

 private:
  static bool IsFunctionBlock(const CBlockObj* p) { return p && CFenraDoc::GetBlockCategory(p->m_nType) == 2; }
  static bool IsSlot(int n) { return n >= SLOT_RESERVED && n <= 75; }
  // A male stands for the block and pin that start the wire into its female.
  End ThroughMale(End e) const {
    if (!e.pBlock || !IsMale(e.pBlock)) return e;
    CConnectLineObj* p = m_idx.Behind(e.pBlock);
    return p ? End{p->m_pSrcBlock, p->m_nSrcPin} : End{nullptr, 0};
  }
  bool Reached(const CBlockObj* p, int i) const { return !IsFunctionBlock(p) || m_reached.count(Key(p, i)); }
  void Reach(const CBlockObj* p, int i) {
    if (IsFunctionBlock(p)) m_reached.insert(Key(p, i));
  }
  static std::pair<const CBlockObj*, int> Key(const CBlockObj* p, int i) { return {p, i}; }
  struct KeyHash {
    size_t operator()(const std::pair<const CBlockObj*, int>& k) const {
      return std::hash<const void*>()(k.first) ^ static_cast<size_t>(k.second);
    }
  };
  void Push(CBlockObj* p) {
    if (p) m_list.push_back(p);
  }

  // Does a second path join the input end of the new wire to the far side
  // of one of the wires already there?
  bool ParallelLoop(CBlockObj* Q, int q) {
    int n = 0;
    m_idx.ForPin(Q, q, [&](CConnectLineObj*) { ++n; });
    int nCount = 0;
    bool bLoop = false;
    m_idx.ForPin(Q, q, [&](CConnectLineObj* x) {
      if (bLoop) return;
      CBlockObj* R = m_idx.ThroughFemale(OtherEnd(x, Q, q).pBlock);
      m_visited.clear();
      m_list.clear();
      Push(R);
      if (R == Q) ++nCount;
      Flood(nCount, Q, q);
      if (nCount > n) bLoop = true;
    });
    return bLoop;
  }

  void Flood(int& nCount, CBlockObj* Q, int q) {
    while (!m_list.empty()) {
      CBlockObj* B = m_list.front();
      m_list.pop_front();
      if (!m_visited.insert(B).second) continue;
      for (int i = 0; i < B->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i)
        m_idx.ForPin(B, i, [&](CConnectLineObj* x) { Push(m_idx.ThroughFemale(OtherEnd(x, B, i).pBlock)); });
      m_idx.ForPin(B, BLOCK_FIRST_OUTPUT, [&](CConnectLineObj* x) {
        const End d = ThroughMale(OtherEnd(x, B, BLOCK_FIRST_OUTPUT));
        if (!d.pBlock) return;
        if (d.pBlock == Q && d.nPin == q) {
          ++nCount;
          return;
        }
        m_idx.ForPin(d.pBlock, d.nPin, [&](CConnectLineObj* y) {
          CBlockObj* o = m_idx.ThroughFemale(OtherEnd(y, d.pBlock, d.nPin).pBlock);
          if (o == Q) ++nCount;
          else Push(o);
        });
      });
    }
  }

  // Does the new wire let a function block's own output reach its input
  // through a contact linked to it?
  bool FeedsOwnContact(CBlockObj* Q, int q) {
    m_visited.clear();
    m_list.clear();
    if (q < BLOCK_FIRST_OUTPUT) Reach(Q, q);
    std::vector<CBlockObj*> ends;
    std::unordered_set<const CBlockObj*> inEnds;
    Push(Q);
    while (!m_list.empty()) {
      CBlockObj* B = m_list.front();
      m_list.pop_front();
      if (!m_visited.insert(B).second) continue;
      for (int i = 0; i < B->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i) {
        if (IsSlot(B->m_nSrcId[i]) || !Reached(B, i)) continue;
        m_idx.ForPin(B, i, [&](CConnectLineObj* x) {
          CBlockObj* E = m_idx.ThroughFemale(OtherEnd(x, B, i).pBlock);
          if (!E || E == m_pBus) return;
          m_idx.ForPin(E, BLOCK_FIRST_OUTPUT, [&](CConnectLineObj* y) { Forward(y, E); });
        });
      }
      m_idx.ForPin(B, BLOCK_FIRST_OUTPUT, [&](CConnectLineObj* y) { Forward(y, B); });
      if (IsFunctionBlock(B) && !m_idx.PinHasLines(B, BLOCK_FIRST_OUTPUT) && inEnds.insert(B).second)
        ends.push_back(B);
    }
    for (CBlockObj* G : ends) {
      for (int i = 0; i < G->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i) {
        if (IsSlot(G->m_nSrcId[i]) || !Reached(G, i)) continue;
        m_visited.clear();
        m_list.clear();
        m_visited.insert(G);
        std::unordered_set<const CBlockObj*> pushed;
        m_idx.ForPin(G, i, [&](CConnectLineObj* x) {
          CBlockObj* p = m_idx.ThroughFemale(OtherEnd(x, G, i).pBlock);
          if (p && p != m_pBus && pushed.insert(p).second) Push(p);
        });
        if (FindLinkedContact(G)) return true;
      }
    }
    return false;
  }

  void Forward(CConnectLineObj* y, CBlockObj* from) {
    const End g = ThroughMale(OtherEnd(y, from, BLOCK_FIRST_OUTPUT));
    if (!g.pBlock) return;
    Reach(g.pBlock, g.nPin);
    Push(g.pBlock);
  }

  bool FindLinkedContact(const CBlockObj* G) {
    while (!m_list.empty()) {
      CBlockObj* B = m_list.front();
      m_list.pop_front();
      if (!m_visited.insert(B).second) continue;
      if (B->m_nLinkId == G->m_nId) return true;
      for (int i = 0; i < B->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i) {
        if (IsSlot(B->m_nSrcId[i]) || !Reached(B, i)) continue;
        m_idx.ForPin(B, i, [&](CConnectLineObj* x) {
          CBlockObj* p = m_idx.ThroughFemale(OtherEnd(x, B, i).pBlock);
          if (p != m_pBus) Push(p);
        });
      }
      m_idx.ForPin(B, BLOCK_FIRST_OUTPUT, [&](CConnectLineObj* x) {
        const End d = ThroughMale(OtherEnd(x, B, BLOCK_FIRST_OUTPUT));
        if (!d.pBlock) return;
        m_idx.ForPin(d.pBlock, d.nPin, [&](CConnectLineObj* y) {
          CBlockObj* p = OtherEnd(y, d.pBlock, d.nPin).pBlock;
          if (p != m_pBus) Push(p);
        });
      });
      if (B->m_nLinkId >= FIRST_FUNCTION_BLOCK_NUMBER && B->m_nLinkId <= LAST_FUNCTION_BLOCK_NUMBER) {
        if (CBlockObj* f = m_pDoc->FindBlockByNumber(B->m_nLinkId)) {
          Push(f);
          for (int i = 0; i < f->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i)
            if (!IsSlot(f->m_nSrcId[i])) Reach(f, i);
        }
      }
    }
    return false;
  }

  const CFenraDoc* m_pDoc;
  const WireIndex& m_idx;
  CBlockObj* m_pBus;
  std::deque<CBlockObj*> m_list;
  std::unordered_set<const CBlockObj*> m_visited;
  std::unordered_set<std::pair<const CBlockObj*, int>, KeyHash> m_reached;
};

}  // namespace

BOOL CFenraView::AreConnectorsCompatible(CBlockObj* pOut, CBlockObj* pIn, int nPin) const {
  return ArePinsCompatible(GetDocument(), pOut, pIn, nPin);
}

int CFenraView::WireRuleState(CBlockObj* pA, int nA, CBlockObj* pB, int nB) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pA || !pB) return 0;
  const bool bAIsInput = nA < BLOCK_FIRST_OUTPUT;
  switch (bAIsInput ? JudgeWire(*pDoc, pB, nB, pA, nA) : JudgeWire(*pDoc, pA, nA, pB, nB)) {
    case WireVerdict::OtherKind: return 1;
    case WireVerdict::IntoItself: return 2;
    default: return 0;
  }
}

int CFenraView::CreatesLoopFbd(CConnectLineObj* pLine, CBlockObj* pTarget, int nPin) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pLine || !pTarget) return 0;
  const WireIndex idx(pDoc);
  CBlockObj* S;
  int s;
  if (!pLine->m_bEndDrag) {
    S = pLine->m_pSrcBlock;
    s = pLine->m_nSrcPin;
  } else {
    const bool bKeepStart = pLine->m_nDragEnd == 1;
    S = bKeepStart ? pLine->m_pSrcBlock : pLine->m_pDstBlock;
    s = bKeepStart ? pLine->m_nSrcPin : pLine->m_nDstPin;
    if (S && IsConnectorBlock(S)) {
      CConnectLineObj* p = idx.Behind(S);
      S = p ? p->m_pSrcBlock : nullptr;
      s = p ? p->m_nSrcPin : 0;
    }
  }
  if (!S) return 0;
  bool bLoop = S == pTarget;
  if (!bLoop) {
    const bool bStartIsInput = s < BLOCK_FIRST_OUTPUT;
    CBlockObj* pConsumer = bStartIsInput ? S : pTarget;
    const int nConsumer = bStartIsInput ? s : nPin;
    CBlockObj* pProducer = bStartIsInput ? pTarget : S;
    const int nProducer = bStartIsInput ? nPin : s;
    LoopPath path(idx, pConsumer, nConsumer, pProducer, nProducer);
    bLoop = path.Find(pProducer, nProducer);
  }
  if (!bLoop) return 0;
  return LoopMayClose(S->m_nType, pTarget->m_nType) ? 0 : 1;
}

BOOL CFenraView::CreatesLoop(CConnectLineObj* pLine) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pLine) return FALSE;
  WireIndex idx(pDoc);
  // A wire pointed at its new end for the test is indexed by that end.
  if (!pDoc->m_lineList.Find(pLine)) idx.Add(pLine);
  LadderLoop loop(pDoc, idx);
  return loop.Closes(pLine) ? TRUE : FALSE;
}

void CFenraView::ClearLoopMarks(BOOL bLines) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  if (bLines) {
    for (CObject* p : pDoc->m_lineList) static_cast<CConnectLineObj*>(p)->m_bVisited = 0;
    return;
  }
  for (CObject* p : pDoc->m_blockList) static_cast<CBlockObj*>(p)->m_bVisited = 0;
  if (CBlockObj* pBus = pDoc->GetPowerBus()) pBus->m_bVisited = 0;
}
