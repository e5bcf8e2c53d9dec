// A seeded random walk of editing by mouse and keyboard (place, select with
// and without Ctrl, rubber band, drag, arrow keys, delete, wiring by two
// clicks in connect mode, re-attaching a wire end, undo, redo) over a
// program of a few hundred wired blocks, driven through the view's handlers.
// After every step: function blocks numbered densely and uniquely from 9000,
// every block found by its number, every wire and reference resolving, the
// document saving and loading back byte-identical, and each undo or redo
// giving exactly the bytes of the state it names. At the end, undoing to the
// start gives the starting bytes and redoing to the end the final bytes.
// And after every step the download lets the program go: its image, read
// back as the upload reads it, is the program drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockComment.h"
#include "document/DiagramEdit.h"
#include "document/DocFile.h"
#include "drawing/DrawTools.h"
#include "image/FenraCoreRule.h"
#include "platform/ui/Afx.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/table/Rows.h"

using namespace simtest;

namespace {

std::vector<BYTE> Bytes(CFenraDoc& doc) {
  CMemFile file;
  WriteDocument(doc, file);
  return file.Detach();
}

bool InList(const CObList& list, const CObject* p) {
  for (const CObject* q : list)
    if (q == p) return true;
  return false;
}

// The invariants every state must keep; a failure names the step.
void CheckDocument(CFenraDoc& doc, const std::string& step) {
  SCOPED_TRACE(step);
  std::set<int> functionNumbers;
  int nFunctionBlocks = 0;
  for (CObject* p : doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    ASSERT_EQ(doc.FindBlockByNumber(b->m_nId), b) << "block " << b->m_nId << " is not found by its number";
    if (CFenraDoc::GetBlockCategory(b->m_nType) == 2) {
      ++nFunctionBlocks;
      functionNumbers.insert(b->m_nId);
    }
    for (CBlockObj* r : b->m_pRefBlock)
      if (r) ASSERT_TRUE(InList(doc.m_blockList, r)) << "a reference of " << b->m_nId << " dangles";
  }
  ASSERT_EQ(static_cast<int>(functionNumbers.size()), nFunctionBlocks) << "function block numbers repeat";
  if (nFunctionBlocks) {
    ASSERT_EQ(*functionNumbers.begin(), FIRST_FUNCTION_BLOCK_NUMBER);
    ASSERT_EQ(*functionNumbers.rbegin(), FIRST_FUNCTION_BLOCK_NUMBER + nFunctionBlocks - 1) << "numbers have gaps";
  }
  for (CObject* p : doc.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    ASSERT_TRUE(w->m_pSrcBlock && InList(doc.m_blockList, w->m_pSrcBlock)) << "a wire's start dangles";
    ASSERT_TRUE(w->m_pDstBlock && InList(doc.m_blockList, w->m_pDstBlock)) << "a wire's end dangles";
    ASSERT_EQ(w->m_nSrcId, w->m_pSrcBlock->m_nId);
    ASSERT_EQ(w->m_nDstId, w->m_pDstBlock->m_nId);
    if (w->m_nDstPin < BLOCK_FIRST_OUTPUT) ASSERT_EQ(w->m_pDstBlock->m_nSrcId[w->m_nDstPin], w->m_nSrcId);
  }
  // Saved and read back, the program saves to the same bytes.
  const std::vector<BYTE> bytes = Bytes(doc);
  CFenraDoc copy;
  copy.m_bAutoDelete = FALSE;
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(copy, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
  ASSERT_TRUE(Bytes(copy) == bytes) << "the program does not load back as saved";
}

// The download's read-back lets the program go, where the encoder takes it.
void CheckReadBack(CFenraDoc& doc, CFenraView& view, const std::string& step) {
  SCOPED_TRACE(step);
  doc.UpdateBlockMemorySizes();
  CFenraCoreRule rule;
  if (!rule.EncodeDocument(&doc).IsOk()) return;
  rule.FinishForDownload();
  CDC* pMeasure = view.MeasureDC();
  const ImageResult r = rule.ReadBackAsDrawn(nullptr, [&](const CBlockObj* b) { return BlockParamText(b, pMeasure); });
  EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
}

class EditWalk {
 public:
  explicit EditWalk(unsigned seed) : m_rng(seed) {}

  void Run(int nBlocks, int nSteps) {
    const FailureMark mark;  // this walk's own failures end it, not an earlier seed's
    CTestAnswers::Enable(true);
    BuildReferenceFbd(m_sim, nBlocks);
    CFenraDoc& doc = m_sim.doc;
    RouteWires(doc);
    // Spread the program over a sheet large enough to hold it.
    doc.m_rcDiagram = {0, 0, 4096, 3072};
    CFenraView& view = m_sim.view;
    view.UpdateScrollSizes();
    view.SaveUndoSnapshot();  // the starting state, as after opening a file
    m_states = {{}, Bytes(doc)};
    ASSERT_EQ(doc.m_undo.GetCurrentIndex(), 1);
    CheckDocument(doc, "start");
    CheckReadBack(doc, view, "start");
    for (int i = 0; i < nSteps && !mark.FailedFatally(); ++i) Step(i);
    if (mark.FailedFatally()) return;
    // The final state becomes the last step, then the whole history is walked.
    view.SaveUndoSnapshot();
    Record();
    const std::vector<BYTE> final = Bytes(doc);
    while (doc.m_undo.GetCurrentIndex() > 1) view.OnEditUndo();
    ASSERT_TRUE(Bytes(doc) == m_states[1]) << "undoing to the start does not give the starting program";
    while (doc.m_undo.CanRedo()) view.OnEditRedo();
    ASSERT_TRUE(Bytes(doc) == final) << "redoing to the end does not give the final program";
    CheckDocument(doc, "end");
  }

 private:
  int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  CBlockObj* RandomBlock() {
    CObList& list = m_sim.doc.m_blockList;
    if (list.IsEmpty()) return nullptr;
    POSITION pos = list.FindIndex(Rand(static_cast<int>(list.GetCount())));
    return static_cast<CBlockObj*>(list.GetAt(pos));
  }
  CPoint Centre(const CBlockObj* b) { return CPoint(b->m_ptPos.x + b->m_nWidth / 2, b->m_ptPos.y + b->m_nHeight / 2); }
  CPoint RandomPoint() { return CPoint(30 + Rand(4000), 30 + Rand(3000)); }
  // The middle of a pin the block has.
  bool PinCentre(CBlockObj* b, int nPin, POINT* p) {
    RECT rc{};
    if (!m_sim.doc.GetPinPoint(&rc, b, nPin)) return false;
    *p = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return true;
  }

  // A new snapshot made the history's current index the step's state.
  void Record() {
    const int n = m_sim.doc.m_undo.GetCurrentIndex();
    m_states.resize(static_cast<size_t>(n));
    m_states.push_back(Bytes(m_sim.doc));
  }

  void Step(int i) {
    CFenraDoc& doc = m_sim.doc;
    CFenraView& view = m_sim.view;
    const int nBefore = doc.m_undo.GetCurrentIndex();
    int nKind = Rand(12);
    // Kinds 8 and 9 walk the history; every other kind edits.
    const auto edits = [](int n) { return n < 8 || n > 9; };
    // The walk stays inside the history's 30 steps: near the top it undoes.
    if (edits(nKind) && nBefore >= CUndoHistory::MAX_INDEX - 2) nKind = 8;
    std::string what;
    view.m_nEditMode = EDIT_MODE_SELECT;
    if (nKind == 0 || nKind == 1) {
      static const int kTypes[] = {BLOCK_TYPE_AND, BLOCK_TYPE_OR, BLOCK_TYPE_DPR, BLOCK_TYPE_COUNTER,
                                   BLOCK_TYPE_IN,  BLOCK_TYPE_OUT, BLOCK_TYPE_FLAG, BLOCK_TYPE_MSGTEXT};
      view.m_nEditMode = EDIT_MODE_PLACE;
      view.m_nPlaceType = kTypes[Rand(8)];
      const CPoint pt = RandomPoint();
      view.OnLButtonDown(MK_LBUTTON, pt);
      view.OnLButtonUp(0, pt);
      view.m_nEditMode = EDIT_MODE_SELECT;
      what = "place " + std::to_string(view.m_nPlaceType);
    } else if (nKind == 2) {
      CBlockObj* b = RandomBlock();
      if (!b) return;
      view.OnLButtonDown(MK_LBUTTON | (Rand(2) ? MK_CONTROL : 0), Centre(b));
      view.OnLButtonUp(0, Centre(b));
      what = "select";
    } else if (nKind == 3) {
      const CPoint a = RandomPoint();
      const CPoint c = a + CPoint(Rand(600), Rand(400));
      view.OnLButtonDown(MK_LBUTTON, a);
      view.OnMouseMove(MK_LBUTTON, c);
      view.OnLButtonUp(0, c);
      what = "rubber band";
    } else if (nKind == 4 || nKind == 5) {
      CBlockObj* b = RandomBlock();
      if (!b) return;
      CPoint p = Centre(b);
      view.OnLButtonDown(MK_LBUTTON, p);
      for (int k = 0; k < 3; ++k) {
        p += CPoint(Rand(41) - 20, Rand(41) - 20);
        view.OnMouseMove(MK_LBUTTON, p);
      }
      view.OnLButtonUp(0, p);
      what = "drag";
    } else if (nKind == 6) {
      static const UINT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
      view.OnKeyDown(kKeys[Rand(4)], 1, 0);
      what = "arrow key";
    } else if (nKind == 7) {
      view.OnEditClear();
      what = "delete";
    } else if (nKind == 8) {
      if (doc.m_undo.GetCurrentIndex() <= 1) return;
      view.OnEditUndo();
      ASSERT_TRUE(Bytes(doc) == m_states[static_cast<size_t>(doc.m_undo.GetCurrentIndex())]) << "undo at step " << i;
      what = "undo";
    } else if (nKind == 10) {
      // An output pin clicked, then an input pin, in connect mode.
      CBlockObj* a = RandomBlock();
      CBlockObj* b = RandomBlock();
      POINT pa, pb;
      if (!a || !b || !PinCentre(a, BLOCK_FIRST_OUTPUT, &pa) || !PinCentre(b, Rand(4), &pb)) return;
      view.m_nEditMode = EDIT_MODE_CONNECT;
      for (const POINT& p : {pa, pb}) {
        view.OnLButtonDown(MK_LBUTTON, CPoint(p.x, p.y));
        view.OnLButtonUp(0, CPoint(p.x, p.y));
      }
      view.ResetEditState();
      view.m_nEditMode = EDIT_MODE_SELECT;
      what = "connect";
    } else if (nKind == 11) {
      // The end of a wire dragged onto another block's input pin.
      CObList& lines = doc.m_lineList;
      CBlockObj* b = RandomBlock();
      const int nPin = Rand(4);
      POINT pb;
      if (lines.IsEmpty() || !b || !PinCentre(b, nPin, &pb)) return;
      auto* w = static_cast<CConnectLineObj*>(lines.GetAt(lines.FindIndex(Rand(static_cast<int>(lines.GetCount())))));
      view.m_pCurLine = w;
      w->m_bEndDrag = 1;
      w->m_nDragEnd = 1;
      view.ReattachLineEnd(pb.x, pb.y, b, nPin);
      w->m_bEndDrag = 0;
      view.m_pCurLine = nullptr;
      view.m_nWireTargetState = 0;
      what = "re-attach";
    } else {
      if (!doc.m_undo.CanRedo()) return;
      view.OnEditRedo();
      ASSERT_TRUE(Bytes(doc) == m_states[static_cast<size_t>(doc.m_undo.GetCurrentIndex())]) << "redo at step " << i;
      what = "redo";
    }
    if (edits(nKind) && doc.m_undo.GetCurrentIndex() != nBefore) {
      ASSERT_EQ(doc.m_undo.GetCurrentIndex(), nBefore + 1) << what << " took more than one undo step";
      Record();
    }
    CheckDocument(doc, "step " + std::to_string(i) + ": " + what);
    CheckReadBack(doc, view, "step " + std::to_string(i) + ": " + what);
  }

  std::mt19937 m_rng;
  SimDoc m_sim;
  std::vector<std::vector<BYTE>> m_states;  // bytes of each undo step by index
};

// FENRA_EDIT_WALK_SEEDS and FENRA_EDIT_WALK_STEPS lengthen the walk.
int EnvInt(const char* name, int nDefault) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : nDefault;
}

TEST(EditWalk, RandomEditsKeepNumbersReferencesFileAndHistorySound) {
  AfxEnsureToolkit();
  RegisterBlockClasses();
  const int nSeeds = EnvInt("FENRA_EDIT_WALK_SEEDS", 3);
  const int nSteps = EnvInt("FENRA_EDIT_WALK_STEPS", 40);
  for (int seed = 1; seed <= nSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EditWalk(static_cast<unsigned>(seed)).Run(300, nSteps);
  }
}

}  // namespace
