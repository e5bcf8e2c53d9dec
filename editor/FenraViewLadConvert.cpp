// Turning a ladder diagram into an equivalent function block diagram: every
// contact becomes the block of its operand, series contacts AND gates,
// parallel branches OR gates, break contacts inverted gate inputs, inverted
// outputs NOT gates in front of the output, coils output or flag blocks. The
// result is laid out in columns and wired. The ladder document is not changed.
#include <algorithm>
#include <limits>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "document/FenraDoc.h"
#include "document/MessageElements.h"
#include "document/ProgramRules.h"
#include "document/SheetFold.h"
#include "document/ViewLists.h"
#include "editor/FenraView.h"
#include "messagetext/core/Widget.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr int LAYOUT_COLUMN = 75;
constexpr int LAYOUT_ROW = 55;
constexpr int GATE_INPUTS = 4;
constexpr UINT IDS_TOO_MANY_BLOCKS = 336;

bool IsContact(const CBlockObj* b) { return b->m_nType == BLOCK_TYPE_MAKE || b->m_nType == BLOCK_TYPE_BREAK; }
bool IsAnalogContact(const CBlockObj* b) { return b->m_nType == BLOCK_TYPE_ACONTACT; }
// Coils, inverted outputs and analog output elements: the elements that
// write an operand.
bool IsCoil(const CBlockObj* b) {
  return b->m_nType == BLOCK_TYPE_RELAYCOIL || b->m_nType == BLOCK_TYPE_INVOUT || b->m_nType == BLOCK_TYPE_AOUTLAD;
}
bool IsEndType(int t) {
  return t == BLOCK_TYPE_OUT || t == BLOCK_TYPE_FLAG || t == BLOCK_TYPE_OPENX || t == 609 || t == 610;
}

// The FBD block an operand number stands for, with the base of its link number.
struct OperandRow {
  int nFirst, nLast, nType, nBase;
};
constexpr OperandRow kOperands[] = {
    {100, 355, BLOCK_TYPE_IN, 100},       {1000, 1063, BLOCK_TYPE_SHIFT, 1000}, {1300, 1304, BLOCK_TYPE_FKEY, 1300},
    {1870, 2869, BLOCK_TYPE_LOW, 1870},   {2900, 3899, BLOCK_TYPE_HIGH, 2900},  {600, 727, BLOCK_TYPE_OUT, 600},
    {1316, 1827, BLOCK_TYPE_FLAG, 1316},  {4800, 4927, BLOCK_TYPE_OPENX, 4800},
    {4000, 4127, BLOCK_TYPE_ANALOGIN, 4000}, {4230, 4261, BLOCK_TYPE_ANALOGOUT, 4230},
    {4288, 4799, BLOCK_TYPE_ANALOGFLAG, 4288},
};
const OperandRow* OperandRowOf(int n) {
  for (const OperandRow& r : kOperands)
    if (n >= r.nFirst && n <= r.nLast) return &r;
  return nullptr;
}

// A wire of the ladder program read as the simulation reads it: its output
// (or power bus) end and its input end, whichever end the user began it at.
// A wire that joins no output to an input has neither.
WireEnds JoinOf(const CObject* o) {
  const WireEnds e = GetWireEnds(*static_cast<const CConnectLineObj*>(o));
  return JoinsOutputToInput(e) ? e : WireEnds{};
}

// A signal of the FBD network: a block's output, perhaps inverted.
struct Sig {
  int nId = 0;
  bool bInvert = false;
};

// What the block copy leaves out and the block's record reads: the
// inversion of an open pin, parameter 2's reference time base, a WiFi
// block's settings.
void CopyWhatTheRecordReads(const CBlockObj& b, CBlockObj& c) {
  for (int i = 0; i < b.m_nInputs && i < c.m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i)
    if (!IsConnectionSource(b.m_nSrcId[i])) c.m_bPinInvert[i] = b.m_bPinInvert[i];
  c.m_nRef2Base = b.m_nRef2Base;
  const auto* w = dynamic_cast<const CBlockWIFI*>(&b);
  auto* cw = dynamic_cast<CBlockWIFI*>(&c);
  if (w && cw) std::copy(std::begin(w->m_nWifi), std::end(w->m_nWifi), std::begin(cw->m_nWifi));
}

class LadConverter {
 public:
  LadConverter(CFenraView& view, CFenraDoc& dst, CFenraDoc& src) : m_view(view), m_dst(dst), m_src(src) {}

  void Run() {
    // Function blocks keep their numbers: contacts name them.
    for (CObject* o : m_src.m_blockList) {
      auto* b = static_cast<CBlockObj*>(o);
      if (CFenraDoc::GetBlockCategory(b->m_nType) != 2) continue;
      CBlockObj* c = CreateBlockByType(b->m_nType);
      if (!c) continue;
      b->CopyTo(c, TRUE);
      CopyWhatTheRecordReads(*b, *c);
      c->m_nId = b->m_nId;
      // Only the connections are made anew: the record slot codes among the
      // entries (a parameter pin's, those past the pins) stay as they are.
      ClearBlockConnections(c);
      Append(c);
      m_functionBlocks[b] = c;
    }
    // Outputs of the coils first, so that contacts on them find them.
    std::vector<CBlockObj*> coils;
    for (CObject* o : m_src.m_blockList) {
      auto* b = static_cast<CBlockObj*>(o);
      if (IsCoil(b)) coils.push_back(b);
    }
    std::set<int> fed;
    for (CBlockObj* coil : coils) Operand(coil->m_nLinkId);
    for (CBlockObj* coil : coils) {
      CBlockObj* out = Operand(coil->m_nLinkId);
      if (!out || !fed.insert(out->m_nId).second) continue;  // a second coil of one output is dropped
      Sig s = Net(coil, 0);
      if (coil->m_nType == BLOCK_TYPE_INVOUT) s.bInvert = !s.bInvert;
      Feed(out, 0, s, true);
    }
    // A parameter pin takes no wire, whatever the ladder holds. A pin the
    // ladder inverts inverts the signal its wires bring.
    for (auto& [b, c] : m_functionBlocks)
      for (int i = 0; i < b->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i)
        if (c->m_nSrcId[i] == SRC_UNCONNECTED && HasWires(b, i)) {
          Sig s = Net(b, i);
          s.bInvert = s.bInvert != (b->m_bPinInvert[i] != 0);
          Feed(c, i, s, false);
        }
    // Contacts that feed nothing still give their operand block.
    for (CObject* o : m_src.m_blockList) {
      auto* b = static_cast<CBlockObj*>(o);
      if (IsContact(b) || IsAnalogContact(b)) Operand(ContactOperand(b));
    }
    m_dst.InvalidateNumberIndex();
    RepointCopies();
  }

  // Whether a gate could not be made (no function-block number left): the
  // diagram lacks a gate and must not be kept.
  bool Failed() const { return m_bFailed; }

  // The copied function blocks still point at blocks of the ladder program:
  // their references and message-text widgets take the blocks of the same
  // numbers in the new program; a widget of an operand the ladder holds
  // (an input, output, flag, analog input or analog flag that no contact
  // reads) takes the operand's block, made for it, as the ladder's page
  // shows it; a widget whose block neither holds goes (a graph widget names
  // no block and stays).
  void RepointCopies() {
    for (auto& [b, c] : m_functionBlocks) {
      for (CBlockObj*& pRef : c->m_pRefBlock)
        if (pRef) pRef = m_dst.FindBlockByNumber(pRef->m_nId);
      auto* pText = dynamic_cast<CBlockMSGTEXT*>(c);
      if (!pText) continue;
      auto repoint = [&](CArray<CWidget*, CWidget*>& widgets) {
        for (int i = widgets.GetSize() - 1; i >= 0; --i) {
          CWidget* w = widgets[i];
          w->m_pBlock = m_dst.FindBlockByNumber(w->m_nBlockId);
          if (!w->m_pBlock && IsWidgetIoNumber(w->m_nBlockId) && HoldsOperand(m_src, w->m_nBlockId))
            w->m_pBlock = Operand(w->m_nBlockId);
          if (w->m_pBlock || w->m_nKind == WIDGET_GRAPH) continue;
          delete w;
          widgets.RemoveAt(i);
        }
      };
      for (auto& widgets : pText->m_aWidgets) repoint(widgets);
      if (m_dst.m_hardware.GetSeries() > 80)
        for (auto& widgets : pText->m_aWidgets2) repoint(widgets);
    }
  }

 private:
  void Append(CBlockObj* b) {
    b->m_pDoc = &m_dst;
    if (b->m_nWidth == 0) b->m_nWidth = 25;
    if (b->m_nHeight == 0) b->m_nHeight = b->m_nInputs >= 4 ? 40 : 36;
    m_dst.m_blockList.AddTail(b);
    m_dst.InvalidateNumberIndex();
  }

  CBlockObj* NewGate(int nType) {
    CBlockObj* g = CreateBlockByType(nType);
    if (!g) {
      m_bFailed = true;
      return nullptr;
    }
    g->m_nWidth = 25;
    g->m_nHeight = g->m_nInputs >= 4 ? 40 : 36;
    for (int i = 0; i < BLOCK_FIRST_OUTPUT; ++i) g->m_nSrcId[i] = SRC_UNCONNECTED;
    if (!m_dst.AddBlock(g)) {
      delete g;
      m_bFailed = true;
      return nullptr;
    }
    return g;
  }

  // The block of an operand number, made once.
  CBlockObj* Operand(int nNumber) {
    if ((nNumber >= 21000 && nNumber <= 21767) || (nNumber >= 22000 && nNumber <= 22543))
      if (CBlockObj* coil = m_src.FindBlockByNumber(nNumber)) nNumber = coil->m_nLinkId;
    if (CBlockObj* b = m_dst.FindBlockByNumber(nNumber)) return b;
    const OperandRow* row = OperandRowOf(nNumber);
    if (!row) return nullptr;
    CBlockObj* b = CreateBlockByType(row->nType);
    if (!b) return nullptr;
    b->m_nId = nNumber;
    b->m_nLinkId = nNumber - row->nBase;
    for (int i = 0; i < BLOCK_FIRST_OUTPUT; ++i) b->m_nSrcId[i] = SRC_UNCONNECTED;
    Append(b);
    return b;
  }
  int ContactOperand(const CBlockObj* c) const { return c->m_nLinkId; }

  // The constants are made only when something reads them.
  Sig Constant(bool bHigh) const { return {bHigh ? m_nHighId : m_nLowId, false}; }

  bool HasWires(const CBlockObj* b, int nPin) const {
    for (CObject* o : m_src.m_lineList) {
      const WireEnds e = JoinOf(o);
      if (e.pIn == b && e.nInPin == nPin) return true;
    }
    return false;
  }

  // The drivers of one input: the blocks at the far ends of its wires, behind
  // connector pairs; NULL stands for the power bus.
  void Drivers(const CBlockObj* b, int nPin, std::vector<const CBlockObj*>* out, int nDepth = 0) {
    if (nDepth > 64) return;
    for (CObject* o : m_src.m_lineList) {
      const WireEnds e = JoinOf(o);
      if (e.pIn != b || e.nInPin != nPin) continue;
      const CBlockObj* s = e.pOut;
      if (s->m_nType == BLOCK_TYPE_POWERBUS) {
        out->push_back(nullptr);
      } else if (s->m_nType == BLOCK_TYPE_FEMALE) {
        if (const CBlockObj* male = m_src.FindConnectorPartner(s))
          Drivers(male, 0, out, nDepth + 1);
      } else {
        out->push_back(s);
      }
    }
  }

  // The signal at one input: the OR of its drivers.
  Sig Net(const CBlockObj* b, int nPin) {
    std::vector<const CBlockObj*> drivers;
    Drivers(b, nPin, &drivers);
    std::vector<Sig> sigs;
    for (const CBlockObj* d : drivers) {
      if (!d) return Constant(true);
      const Sig s = Output(d);
      if (s.nId == m_nLowId && !s.bInvert) continue;
      if (std::none_of(sigs.begin(), sigs.end(), [&](const Sig& x) { return x.nId == s.nId && x.bInvert == s.bInvert; }))
        sigs.push_back(s);
    }
    if (sigs.empty()) return Constant(false);
    // Chains of OR gates: 4 on the first, 3 more on each further one.
    while (sigs.size() > 1) {
      CBlockObj* g = NewGate(BLOCK_TYPE_OR);
      if (!g) return sigs.front();
      const size_t n = std::min<size_t>(sigs.size(), GATE_INPUTS);
      for (size_t i = 0; i < n; ++i) Feed(g, static_cast<int>(i), sigs[i], false);
      sigs.erase(sigs.begin(), sigs.begin() + static_cast<long>(n));
      sigs.insert(sigs.begin(), Sig{g->m_nId, false});
    }
    return sigs.front();
  }

  // The signal of an element's output.
  Sig Output(const CBlockObj* d) {
    if (auto it = m_memo.find(d); it != m_memo.end()) return it->second;
    if (auto it = m_functionBlocks.find(d); it != m_functionBlocks.end()) return m_memo[d] = {it->second->m_nId, false};
    // An analog contact gives its operand's value, whatever feeds it.
    if (IsAnalogContact(d)) {
      CBlockObj* op = Operand(ContactOperand(d));
      return m_memo[d] = op ? Sig{op->m_nId, false} : Constant(false);
    }
    if (!IsContact(d)) return m_memo[d] = Constant(false);
    m_memo[d] = Constant(false);  // a loop of wires reads as open
    CBlockObj* op = Operand(ContactOperand(d));
    const Sig lit{op ? op->m_nId : m_nLowId, d->m_nType == BLOCK_TYPE_BREAK};
    const Sig in = Net(d, 0);
    Sig result;
    if (in.nId == m_nHighId && !in.bInvert) {
      result = lit;
    } else if (in.nId == m_nLowId && !in.bInvert) {
      result = Constant(false);
    } else if (CBlockObj* g = m_dst.FindBlockByNumber(in.nId);
               g && !in.bInvert && m_exclusiveAnds.count(g) && FreeInput(g) >= 0) {
      Feed(g, FreeInput(g), lit, false);  // the series continues in the same AND
      m_exclusiveAnds.erase(g);
      result = {g->m_nId, false};
      if (FanOut(d) == 1) m_exclusiveAnds.insert(g);
    } else {
      CBlockObj* a = NewGate(BLOCK_TYPE_AND);
      if (!a) return m_memo[d] = in;
      Feed(a, 0, in, false);
      Feed(a, 1, lit, false);
      result = {a->m_nId, false};
      if (FanOut(d) == 1) m_exclusiveAnds.insert(a);
    }
    return m_memo[d] = result;
  }

  int FanOut(const CBlockObj* d) const {
    int n = 0;
    for (CObject* o : m_src.m_lineList)
      if (JoinOf(o).pOut == d) ++n;
    return n;
  }
  static int FreeInput(const CBlockObj* g) {
    for (int i = 0; i < g->m_nInputs && i < GATE_INPUTS; ++i)
      if (g->m_nSrcId[i] == SRC_UNCONNECTED) return i;
    return -1;
  }

  // Input nPin of b takes s; an output block takes an inverted signal through
  // a NOT gate. The constant Low leaves an input that takes an analog value
  // open (an analog output element with nothing at its input), as that input
  // reads no wire.
  void Feed(CBlockObj* b, int nPin, Sig s, bool bThroughNot) {
    if (s.nId == m_nLowId && !s.bInvert && TakesOnlyAnalogValues(b->m_nType, nPin)) return;
    if (s.nId == m_nHighId || s.nId == m_nLowId) Operand(s.nId);
    if (s.bInvert && bThroughNot) {
      CBlockObj* n = NewGate(BLOCK_TYPE_NOT);
      if (n) {
        n->m_nSrcId[0] = s.nId;
        s = {n->m_nId, false};
      }
    }
    b->m_nSrcId[nPin] = s.nId;
    b->m_bPinInvert[nPin] = s.bInvert ? 1 : 0;
  }

 public:
  int m_nHighId = 2900;
  int m_nLowId = 1870;

 private:
  CFenraView& m_view;
  CFenraDoc& m_dst;
  CFenraDoc& m_src;
  std::map<const CBlockObj*, CBlockObj*> m_functionBlocks;
  std::map<const CBlockObj*, Sig> m_memo;
  std::set<const CBlockObj*> m_exclusiveAnds;
  bool m_bFailed = false;
};

}  // namespace

BOOL CFenraView::ConvertLadToFbd(CFenraDoc* pLadder, CString* pWhy) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pLadder || pDoc == pLadder) return FALSE;
  // A contact on a coil or function block the ladder no longer has would
  // become a constant where the contact is drawn: no diagram is made.
  if (CString why; !CheckContactOperandsExist(*pLadder, pLadder->m_blockList, &why)) {
    if (pWhy) *pWhy = why;
    return FALSE;
  }
  pDoc->m_hardware = pLadder->m_hardware;
  pDoc->m_nLanguage = LANGUAGE_FBD;
  LadConverter converter(*this, *pDoc, *pLadder);
  converter.Run();
  if (converter.Failed()) {
    // A gate the ladder needs has no number left: the half-made diagram goes
    // (the ladder program is only read).
    pDoc->DeleteContents();
    pDoc->SetModifiedFlag(FALSE);
    InvalidateView();
    if (pWhy) *pWhy = CString::Formatted(AfxLoadUiString(IDS_TOO_MANY_BLOCKS).GetString(), MAX_FUNCTION_BLOCKS);
    return FALSE;
  }
  LayoutConvertedDiagram();
  WireConvertedDiagram();
  SeparateCrossingLines();
  InvalidateView();
  return TRUE;
}

// Columns from the right: every end block starts a row in the last column,
// its sources go one column further left, a source feeding the first
// connected input staying in the consumer's row.
void CFenraView::LayoutConvertedDiagram() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  std::set<int> feeding;
  for (CObject* o : pDoc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    for (int i = 0; i < b->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i)
      if (b->m_nSrcId[i] != SRC_UNCONNECTED) feeding.insert(b->m_nSrcId[i]);
  }
  std::vector<CBlockObj*> ends;
  for (CObject* o : pDoc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    b->m_ptPos = b->m_ptReserved = {-9999, -9999};
    if (IsEndType(b->m_nType) || !feeding.count(b->m_nId)) ends.push_back(b);
  }
  std::stable_sort(ends.begin(), ends.end(), [](const CBlockObj* a, const CBlockObj* b) { return a->m_nId < b->m_nId; });
  std::map<CBlockObj*, std::pair<int, int>> place;  // column, row
  int nRows = 0, nMaxColumn = 1;
  std::function<void(CBlockObj*)> placeSources = [&](CBlockObj* c) {
    const auto [col, row] = place[c];
    bool bFirst = true;
    for (int i = 0; i < c->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i) {
      if (c->m_nSrcId[i] == SRC_UNCONNECTED) continue;
      CBlockObj* s = pDoc->FindBlockByNumber(c->m_nSrcId[i]);
      const bool bFirstInput = bFirst;
      bFirst = false;
      if (!s || IsEndType(s->m_nType) || place.count(s)) continue;
      place[s] = {col + 1, bFirstInput ? row : ++nRows};
      nMaxColumn = std::max(nMaxColumn, col + 1);
      placeSources(s);
    }
  };
  for (CBlockObj* e : ends) {
    if (place.count(e)) continue;
    place[e] = {1, ++nRows};
    placeSources(e);
  }
  int nRight = 0, nBottom = 0;
  // The columns of the layout left to right; each row's reach down and its columns.
  LayoutGrid grid;
  for (int i = 0; i < nMaxColumn; ++i) {
    grid.colLeft.push_back((i + 1) * LAYOUT_COLUMN);
    grid.colRight.push_back((i + 1) * LAYOUT_COLUMN + 25);
  }
  grid.rows.resize(static_cast<size_t>(nRows));
  for (int r = 1; r <= nRows; ++r) grid.rows[r - 1].top = grid.rows[r - 1].bottom = r * LAYOUT_ROW;
  for (auto& [b, cr] : place) {
    b->m_ptPos = b->m_ptReserved = {(nMaxColumn - cr.first + 1) * LAYOUT_COLUMN, cr.second * LAYOUT_ROW};
    const int nBlockBottom = b->m_ptPos.y + (b->m_nInputs >= 4 ? 40 : 36);
    nRight = std::max<int>(nRight, b->m_ptPos.x + 25);
    nBottom = std::max(nBottom, nBlockBottom);
    grid.Take(cr.second - 1, nMaxColumn - cr.first, nBlockBottom);
  }
  const int nWide = std::max(nRight, nMaxColumn * LAYOUT_COLUMN), nHigh = std::max(nBottom, nRows * LAYOUT_ROW);
  // A layout past the largest sheet is folded onto it (the wires are drawn
  // after), or, where even that cannot be, held to it.
  const LayoutFold fold = HoldLayoutOnSheet(*pDoc, grid, nWide, nHigh, {LAYOUT_COLUMN, LAYOUT_ROW - 36});
  for (auto& [b, cr] : place) {
    const POINT d = fold.Offset(cr.second - 1, nMaxColumn - cr.first);
    b->m_ptPos.x += d.x, b->m_ptPos.y += d.y;
    b->m_ptReserved = b->m_ptPos;
  }
}

namespace {

// The wires into one block whose vertical steps stand on one line would look
// joined in front of it (the inputs of an OR from sources in one column): each
// step gets a line of its own, a few units apart. A step between two
// horizontal runs that go on to the left and to the right (the one step of a
// wire from a source to the left) spreads about its line; the step of a wire
// coming back from the right in front of its input spreads to the left, the
// step where it leaves its source to the right. The order keeps the steps
// from crossing: a wire coming down from above takes a line further left the
// lower its input; one going up takes a line further left the higher its input.
void SpreadVerticalSteps(const std::vector<CConnectLineObj*>& wires, std::vector<CConnectLineObj*>* pMoved) {
  constexpr int STEP = 6;
  constexpr int MOST = 30;   // the farthest a step moves from its line
  struct Step {
    CConnectLineObj* pLine;
    int i;   // the step runs from route point i to i + 1
  };
  enum Spread { ABOUT, LEFTWARDS, RIGHTWARDS };
  std::map<LONG, std::vector<Step>> byLine;
  for (CConnectLineObj* w : wires) {
    const CPointArray& r = w->m_route;
    for (int i = 1; i + 2 < r.GetSize(); ++i)
      if (r[i].x == r[i + 1].x && r[i].y != r[i + 1].y) byLine[r[i].x].push_back({w, i});
  }
  auto spreadOf = [](const Step& st) {
    const CPointArray& r = st.pLine->m_route;
    const bool bFromLeft = r[st.i - 1].x < r[st.i].x, bToRight = r[st.i + 2].x > r[st.i].x;
    if (bFromLeft && bToRight) return ABOUT;
    return bToRight ? LEFTWARDS : RIGHTWARDS;
  };
  for (auto& [x, group] : byLine) {
    if (group.size() < 2) continue;
    std::set<const CConnectLineObj*> lines;
    for (const Step& st : group) lines.insert(st.pLine);
    if (lines.size() < group.size()) continue;   // a wire with two steps on one line: left alone
    const Spread spread = spreadOf(group.front());
    if (std::any_of(group.begin(), group.end(), [&](const Step& st) { return spreadOf(st) != spread; })) continue;
    auto endY = [](const Step& st) { return st.pLine->m_route[st.pLine->m_route.GetSize() - 1].y; };
    auto comesDown = [](const Step& st) { return st.pLine->m_route[st.i].y < st.pLine->m_route[st.i + 1].y; };
    std::vector<Step> down, up;
    for (const Step& st : group) (comesDown(st) ? down : up).push_back(st);
    std::stable_sort(down.begin(), down.end(), [&](const Step& a, const Step& b) { return endY(a) > endY(b); });
    std::stable_sort(up.begin(), up.end(), [&](const Step& a, const Step& b) { return endY(a) < endY(b); });
    std::vector<Step> order(down);
    order.insert(order.end(), up.begin(), up.end());
    const int n = static_cast<int>(order.size());
    // A step between runs to both sides stays between their far ends.
    LONG room = MOST;
    if (spread == ABOUT)
      for (const Step& st : order) {
        const CPointArray& r = st.pLine->m_route;
        room = std::min<LONG>(room, std::min(x - r[st.i - 1].x, r[st.i + 2].x - x) - 2);
      }
    const int span = spread == ABOUT ? 2 * static_cast<int>(room) : static_cast<int>(room);
    const int step = std::min(STEP, span / std::max(1, n - 1));
    if (step < 2) continue;
    for (int k = 0; k < n; ++k) {
      LONG nx = x;
      if (spread == ABOUT) nx = x + (2 * k - (n - 1)) * step / 2;
      else if (spread == LEFTWARDS) nx = x - (n - 1 - k) * step;
      else nx = x + k * step;
      const Step& st = order[static_cast<size_t>(k)];
      if (st.pLine->m_route[st.i].x == nx) continue;
      st.pLine->m_route[st.i].x = st.pLine->m_route[st.i + 1].x = nx;
      pMoved->push_back(st.pLine);
    }
  }
}

}  // namespace

void CFenraView::WireConvertedDiagram() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  std::vector<CBlockObj*> blocks;
  for (CObject* o : pDoc->m_blockList) blocks.push_back(static_cast<CBlockObj*>(o));
  std::vector<CConnectLineObj*> wires, moved;
  for (CBlockObj* b : blocks) {
    wires.clear();
    for (int i = 0; i < b->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i) {
      if (b->m_nSrcId[i] == SRC_UNCONNECTED) continue;
      CBlockObj* s = pDoc->FindBlockByNumber(b->m_nSrcId[i]);
      CRect rcIn, rcOut;
      if (!s || !pDoc->GetPinPoint(&rcIn, b, i) || !pDoc->GetPinPoint(&rcOut, s, BLOCK_FIRST_OUTPUT)) continue;
      const int nSrc = b->m_nSrcId[i];
      const int bInvert = b->m_bPinInvert[i];
      if (CConnectLineObj* w = CreateLineBetween(rcOut.CenterPoint(), s, BLOCK_FIRST_OUTPUT, rcIn.CenterPoint(), b, i))
        wires.push_back(w);
      b->m_nSrcId[i] = nSrc;
      b->m_bPinInvert[i] = bInvert;
    }
    SpreadVerticalSteps(wires, &moved);
  }
  if (moved.empty()) return;
  // The dots where the wires of one output part were set as each wire was
  // made: those of an output with a moved wire are set again, in the order
  // the wires were made, from the routes as they now stand.
  std::set<const CBlockObj*> sources;
  for (const CConnectLineObj* w : moved) sources.insert(w->m_pSrcBlock);
  std::map<const CBlockObj*, std::vector<CConnectLineObj*>> fans;
  for (CObject* o : pDoc->m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(o);
    if (w->m_nSrcPin == BLOCK_FIRST_OUTPUT && sources.count(w->m_pSrcBlock)) fans[w->m_pSrcBlock].push_back(w);
  }
  for (auto& [src, fan] : fans) {
    if (fan.size() < 2) continue;
    for (CConnectLineObj* w : fan)
      for (int j = 0; j < w->m_junctions.GetSize(); ++j) w->m_junctions[j] = {ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};
    for (size_t i = 1; i < fan.size(); ++i)
      for (size_t j = 0; j < i; ++j) MarkJunctions(fan[j], fan[i], BLOCK_FIRST_OUTPUT);
  }
}
