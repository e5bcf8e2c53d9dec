// Encode -> decode -> encode gives the identical image: the test programs,
// the generated reference programs of both series and seeded random ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/docfile_util.h"
#include "editor/ViewWiring.h"
#include "image/ImageRoundTrip.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/table/Rows.h"

using namespace imagetest;

namespace {
const std::filesystem::path kFuzzDir = std::filesystem::path(FENRA_TESTS_DIR) / "fuzz";
}

TEST(ImageRoundTrip, TestProgramsInBothSeries) {
  for (const auto& f : docfile::FilesIn(kFuzzDir / "corpus")) {
    for (const WORD wModel : {WORD(0x5188), WORD(0x2188)}) {
      SCOPED_TRACE(f.filename().string() + (wModel == 0x5188 ? " newer" : " older"));
      const std::vector<BYTE> bytes = docfile::ReadAll(f);
      CFenraDoc doc;
      CActiveDocumentScope scope(&doc);
      ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), nullptr));
      if (doc.IsLadder()) continue;
      // In the other series a program may not fit (a message text wider than
      // the older LCD): refused with a reason, it has nothing to round-trip.
      const bool bOwnSeries = doc.m_hardware.IsNewerSeries() == ::IsNewerSeries(wModel);
      doc.m_hardware.SetModel(wModel);
      CString strError;
      if (!bOwnSeries && EncodeImage(&doc, &strError).sections.empty()) {
        EXPECT_FALSE(strError.IsEmpty());
        continue;
      }
      ExpectRoundTrip(&doc);
    }
  }
}

// The 1024-block reference program and the program of every function block
// family (its other blocks picked at random from a fixed seed).
TEST(ImageRoundTrip, GeneratedProgramsInBothSeries) {
  const struct { const char* name; void (*build)(simtest::SimDoc&); } kPrograms[] = {
      {"reference", [](simtest::SimDoc& s) { simtest::BuildReferenceFbd(s, 1024); }},
      {"every family", [](simtest::SimDoc& s) { simtest::BuildAllFamiliesFbd(s, 1024); }},
  };
  ForEachRow(kPrograms, [&](const auto& p) {
    for (const WORD wModel : {WORD(0x5188), WORD(0x2188)}) {
      SCOPED_TRACE(std::string(p.name) + (wModel == 0x5188 ? " newer" : " older"));
      simtest::SimDoc sim;
      sim.doc.m_hardware.SetModel(wModel);
      p.build(sim);
      // The rebuilt diagram is wired through its view.
      simtest::SimDoc rebuilt;
      CViewWiring wiring(&rebuilt.view);
      const FailureMark mark;
      ExpectRoundTrip(&sim.doc, &rebuilt.doc, &wiring);
      if (mark.Failed()) continue;
      // Every input with a source has its wire, drawn from the input pin.
      int nSourced = 0;
      for (CObject* o : rebuilt.doc.m_blockList) {
        auto* b = static_cast<CBlockObj*>(o);
        for (int k = 0; k < std::min(b->m_nInputs, BLOCK_MAX_INPUTS); ++k) nSourced += b->m_nSrcId[k] >= 100;
      }
      EXPECT_EQ(rebuilt.doc.m_lineList.GetCount(), nSourced);
      EXPECT_GT(nSourced, 1000);
    }
  });
}

// Programs of every family in other sizes: the blocks beyond one of each type
// are picked at random, so each size is another program.
TEST(ImageRoundTrip, ProgramsOfEveryFamilyInOtherSizes) {
  for (const int nBlocks : {120, 333, 777}) {
    for (const WORD wModel : {WORD(0x5188), WORD(0x2188)}) {
      SCOPED_TRACE(::testing::Message() << nBlocks << (wModel == 0x5188 ? " newer" : " older"));
      simtest::SimDoc sim;
      sim.doc.m_hardware.SetModel(wModel);
      simtest::BuildAllFamiliesFbd(sim, nBlocks);
      ExpectRoundTrip(&sim.doc);
    }
  }
}
