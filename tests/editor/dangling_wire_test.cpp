// Every document of the fuzzing corpus and crash cases that opens goes
// through every user of wires in the editor: drawing, hit tests, a simulation
// pass, the wiring rules and queries, junctions, routes, renumbering and
// saving again. Every user of wires still allows for a NULL end (a file's
// wire naming a block the file does not hold is refused on opening).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "document/DocFile.h"
#include "draw_fixture.h"

using namespace drawtest;

namespace {

const std::filesystem::path kFuzzDir = std::filesystem::path(FENRA_TESTS_DIR) / "fuzz";

std::vector<std::filesystem::path> Files() {
  std::vector<std::filesystem::path> files;
  for (const char* sub : {"corpus", "crashes"})
    if (std::filesystem::is_directory(kFuzzDir / sub))
      for (const auto& e : std::filesystem::directory_iterator(kFuzzDir / sub))
        if (e.is_regular_file()) files.push_back(e.path());
  return files;
}

std::vector<BYTE> Bytes(CFenraDoc& doc) {
  CMemFile f;
  WriteDocument(doc, f);
  return f.Detach();
}

void Exercise(Scene& s) {
  CFenraView& v = s.view;
  CFenraDoc& d = s.doc;
  {
    Image img(v, 320, 240);
  }
  CObList all;
  for (CObject* p : d.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    all.AddTail(w);
    for (int i = 0; i < w->m_route.GetSize(); ++i) {
      d.LineAtPoint(w->m_route[i]);
      CConnectLineObj::CountAtPoint(&d, w->m_route[i].x, w->m_route[i].y);
    }
    v.GetSimWireColor(w);
    for (CBlockObj* b : {w->m_pSrcBlock, w->m_pDstBlock}) {
      v.GetBlockLines(static_cast<CObList*>(nullptr), b);
      v.CountPinLines(b, w->m_nSrcPin);
      v.UpdateJunctions(w, b, TRUE, w->m_nSrcPin);
      v.UpdateJunctions(w, b, TRUE, w->m_nDstPin);
    }
    if (d.IsLadder()) v.CreatesLoop(w);
    // Re-attaching either end of the wire.
    for (int nEnd : {1, -1}) {
      v.m_pCurLine = w;
      w->m_bEndDrag = 1;
      w->m_nDragEnd = nEnd;
      for (CObject* pb : d.m_blockList) {
        auto* b = static_cast<CBlockObj*>(pb);
        v.m_nWireTargetState = 0;
        v.CreatesLoopFbd(w, b, 0);
        v.ReattachLineEnd(0, 0, b, nEnd == 1 ? 0 : 10);
        break;
      }
      w->m_bEndDrag = 0;
    }
    v.m_pCurLine = nullptr;
  }
  v.ValidateJunctions(all);
  // New wires among the blocks, through every check.
  for (CObject* pa : d.m_blockList)
    for (CObject* pb : d.m_blockList) {
      v.ConnectPins(0, 0, static_cast<CBlockObj*>(pa), 10, FALSE);
      v.ConnectPins(0, 0, static_cast<CBlockObj*>(pb), 0, FALSE);
      v.ResetEditState();
    }
  v.RefreshLineNumbers();
  v.UpdateLinesAfterRenumber(9999);
  v.MarkLinesCrossingBlocks();
  for (CObject* p : d.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    d.MoveLineEnd(w, w->m_ptStart.x + 5, w->m_ptStart.y, TRUE, 1);
    d.MoveLineEnd(w, w->m_ptEnd.x, w->m_ptEnd.y + 5, FALSE, 2);
    v.NormalizeDraggedRoute(w);
    v.ShiftLineRoute(w, 3, 3, FALSE);
  }
  // A simulation pass.
  v.OnSimulation();
  v.RunSimulationPass();
  v.RunSimulationPass();
  if (v.IsSimulating()) v.OnSimulation();
  {
    Image img(v, 320, 240);
  }
}

TEST(DanglingWires, EveryUserOfWiresTakesEveryOpenedDocument) {
  const auto files = Files();
  int nOpened = 0;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string ext = f.extension().string();
    Scene s(ext == ".qld" ? LANGUAGE_LAD : LANGUAGE_FBD);
    CString error;
    if (!ReadDocumentBytes(s.doc, bytes.data(), bytes.size(), &error)) continue;  // damaged files are refused
    ++nOpened;
    // What opened saves as it opens again (a wire routed anew between its
    // pins keeps its new route).
    const std::vector<BYTE> opened = Bytes(s.doc);
    Scene again(ext == ".qld" ? LANGUAGE_LAD : LANGUAGE_FBD);
    ASSERT_TRUE(ReadDocumentBytes(again.doc, opened.data(), opened.size(), &error)) << f << ": " << error.ToUtf8();
    EXPECT_EQ(Bytes(again.doc), opened) << f;
    Exercise(s);
    Bytes(s.doc);
  }
  EXPECT_GE(nOpened, 4) << "the corpus seed files open";
}

}  // namespace
