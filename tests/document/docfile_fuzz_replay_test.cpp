// Replays the fuzzing corpus and every recorded crash case through the
// fuzzing entry, without libFuzzer. DISABLED_WriteCorpus regenerates the
// seed files (run with --gtest_also_run_disabled_tests).

#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "document/docfile_util.h"
#include "fuzz/doc_load_entry.h"
#include "fuzz/replay_files.h"
#include "messagetext/core/Widget.h"

namespace {

// The load test reads the corpus from under this directory and the writer below saves into it, so
// regenerated seeds are what the next replay loads.
const std::filesystem::path kFuzzDir = std::filesystem::path(FENRA_TESTS_DIR) / "fuzz";

// Each file is loaded twice: through the fuzzing entry, then through ReadDocumentBytes, which must
// also succeed and whose error text names the cause. A corpus file therefore has to be a valid
// document; input that is meant to be refused does not belong here.
TEST(DocLoadFuzzReplay, CorpusFilesLoad) {
  const auto files = docfile::FilesIn(kFuzzDir / "corpus");
  // Without this floor a missing or empty directory would pass, as the loop would have nothing to
  // check.
  ASSERT_GE(files.size(), 4u) << "seed corpus missing in " << kFuzzDir;
  for (const auto& f : files) {
    const std::vector<BYTE> bytes = docfile::ReadAll(f);
    EXPECT_EQ(FuzzDocumentLoad(bytes.data(), bytes.size()), 0);
    CFenraDoc doc;
    CString error;
    EXPECT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << f << ": " << error.ToUtf8();
  }
}

TEST(DocLoadFuzzReplay, CrashCasesDoNotCrash) { fuzzreplay::Replay("crashes", 3, FuzzDocumentLoad); }

// The seed files: small documents of each kind this system writes.
TEST(DocLoadFuzzReplay, DISABLED_WriteCorpus) {
  InitDocumentClasses();
  const std::filesystem::path out = kFuzzDir / "corpus";
  auto write = [&](const char* name, CFenraDoc& doc) { docfile::WriteAll(out / name, docfile::SaveBytes(doc)); };
  {
    doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
    write("new_fbd_newer.qfb", t.doc);
  }
  {
    doctest::TestDoc t(LANGUAGE_LAD, 0x2188);
    write("new_lad_older.qld", t.doc);
  }
  {
    doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
    CBlockObj* pIn = t.Add(BLOCK_TYPE_IN);
    CBlockObj* pAnd = t.Add(BLOCK_TYPE_AND);
    CBlockObj* pDelay = t.Add(BLOCK_TYPE_DPR);
    // Gives the file a reference from one block to another, which loading has to turn back into a
    // pointer.
    pDelay->m_pRefBlock[0] = pAnd;
    auto* pText = static_cast<CBlockMSGTEXT*>(t.Add(BLOCK_TYPE_MSGTEXT));
    auto* w = new CWidget(0, 16, 60, 16, 0);
    w->m_nLine = 1;
    w->m_nColumn = 1;
    w->m_nKind = 1;  // the on-delay's time
    w->m_nWidth = 7;
    // The widget names its block by number, so the delay must already have been added and
    // numbered.
    w->m_nBlockId = pDelay->m_nId;
    w->m_nParamId = 4;
    pText->m_aWidgets[0].Add(w);
    auto* pLog = static_cast<CBlockDataLog*>(t.Add(BLOCK_TYPE_DATALOG));
    pLog->m_nTime1High = 1;
    pLog->m_aItems.SetSize(1);
    pLog->m_aItems[0].m_strItemText = u"B0";
    pLog->m_aItems[0].m_nBlockId = pAnd->m_nId;
    auto* line = new CConnectLineObj;
    line->m_nSrcId = pIn->m_nId;
    line->m_nSrcPin = 10;
    line->m_nDstId = pAnd->m_nId;
    // The route goes 20 down and then 30 to the right, so it holds one corner besides its two
    // ends.
    line->m_route.Add(POINT{0, 0});
    line->m_route.Add(POINT{0, 20});
    line->m_route.Add(POINT{30, 20});
    pAnd->m_nSrcId[0] = pIn->m_nId;  // the input names its wire's source, as the program saves it
    t.doc.AddLine(line);
    auto* c = new CBlockComment;
    c->m_strText = u"seed";
    t.doc.AddComment(c);
    write("fbd_blocks_wire_widget.qfb", t.doc);
  }
  {
    doctest::TestDoc t(LANGUAGE_LAD, 0x5188);
    CPowerBusObj* bus = t.AddPowerBus();
    CBlockObj* pMake = t.Add(BLOCK_TYPE_MAKE);
    CBlockObj* pCoil = t.Add(BLOCK_TYPE_RELAYCOIL);
    // Wires the rung bus to contact to coil. The first pair spells out its type because the bus
    // pointer has a class of its own, and the list needs one element type.
    for (auto [from, to] : {std::pair<CBlockObj*, CBlockObj*>{bus, pMake}, {pMake, pCoil}}) {
      auto* line = new CConnectLineObj;
      line->m_nSrcId = from->m_nId;
      line->m_nSrcPin = 10;
      line->m_nDstId = to->m_nId;
      line->m_route.Add(POINT{0, 0});
      line->m_route.Add(POINT{40, 0});
      to->m_nSrcId[0] = from->m_nId;
      t.doc.AddLine(line);
    }
    // Both maps get an entry under the same key, 100, so neither is written empty.
    t.doc.m_ladNames.SetAt(100, u"Start");
    t.doc.m_ladInputSim.SetAt(100, LadInputSimulation{1, 0, 0, 100, 0});
    write("lad_bus_maps.qld", t.doc);
  }
  {
    doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
    // These blocks stay unwired: the seed is about the data each type saves, not about
    // connections.
    for (int nType : {300, 307, 400, 410, 411, 800, 801, 803, 806, 813, 814, 824, 834, 848, 855, 862, 600, 605, 608})
      t.Add(nType);
    t.doc.UpdateBlockMemorySizes();  // as placed in the program's series
    write("fbd_families.qfb", t.doc);
  }
  // A wire whose route does not run between the pins its numbers name: the
  // file opens with the wire routed anew between them.
  {
    doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
    CBlockObj* pIn = t.Add(BLOCK_TYPE_IN);
    CBlockObj* pAnd = t.Add(BLOCK_TYPE_AND);
    pIn->m_ptPos = {40, 40};
    pAnd->m_ptPos = {140, 40};
    auto* line = new CConnectLineObj;
    line->m_nSrcId = pIn->m_nId;
    line->m_nSrcPin = 10;
    line->m_nDstId = pAnd->m_nId;
    line->m_ptStart = {70, 58};
    line->m_ptEnd = {133, 52};
    // The points run right from (70,58) to x 100, up 6 to y 52, then right to (133,52), matching
    // the start and end set above.
    for (POINT p : {POINT{70, 58}, POINT{100, 58}, POINT{100, 52}, POINT{133, 52}}) line->m_route.Add(p);
    pAnd->m_nSrcId[0] = line->m_nSrcId;
    // The link is entered on both blocks: input 0 of the destination holds the source's number,
    // and entry 10 of the source, the wire's source pin, holds the destination's.
    pIn->m_nSrcId[10] = line->m_nDstId;
    t.doc.AddLine(line);
    write("fbd_wire_route_off_its_pins.qfb", t.doc);
  }
}

}  // namespace
