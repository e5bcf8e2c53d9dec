// A paste keeps the pasted blocks' record slot codes: it clears their
// connections only, by the rule of the ladder conversion, and the wires
// pasted with them set them again. Every block type the toolbox offers, in
// every series, copied into another program or cut and pasted back (a move)
// through the view's own paste, gives the download image of the program it
// came from, word for word.
#include <cstdlib>
#include <memory>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "document/ClipboardRecords.h"
#include "document/BlockKinds.h"
#include "document/DocFile.h"
#include "document/docfile_util.h"
#include "download_image.h"
#include "editor/WorkspaceView.h"
#include "shell/core/Catalogue.h"
#include "shell_fixture.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"
#include "support/table/Rows.h"

namespace {
using namespace downloadimage;

// One model of each series the hardware table lists.
constexpr WORD kModels[] = {0x1188, 0x2188, 0x5188, 0x5288, 0x6188};

// Every type the toolbox of a function block diagram offers in a series.
std::vector<int> ToolboxTypes(WORD wModel) { return downloadimage::ToolboxTypes(LANGUAGE_FBD, wModel); }

// A program of one block of the type: three edge-triggered ANDs (B0-B2) each
// driving an output, input I3 on every pin the type's case wires, the block
// set as the image tests set it (but for references: a paste lets go of
// them) and driving output Q4.
struct Program {
  explicit Program(WORD wModel) { sim.doc.m_hardware.SetModel(wModel); }

  CBlockObj* Place(int nType, int nId, int nLink, int y) {
    CBlockObj* b = sim.Put(nType, nId, nLink);
    SetNewBlockSize(b);
    b->m_ptPos = {nId >= FIRST_FUNCTION_BLOCK_NUMBER                             ? 200
                  : nType == BLOCK_TYPE_OUT || nType == BLOCK_TYPE_ANALOGOUT ? 320
                                                                              : 60,
                  y};
    return b;
  }

  // The block under test; NULL for a type without a case.
  CBlockObj* Build(int nType) {
    const everytype::TypeCase* c = CaseOf(nType);
    if (CFenraDoc::GetBlockCategory(nType) != 2) {
      // An element of the I/O page, or the data log: on its own.
      CBlockObj* b = sim.Add(nType);
      if (b) b->m_ptPos = {200, 60};
      return b;
    }
    if (!c) return nullptr;
    CBlockObj* refs[3];
    for (int k = 0; k < 3; ++k) {
      refs[k] = Place(BLOCK_TYPE_AND_EDGE, FIRST_FUNCTION_BLOCK_NUMBER + k, 0, 60 * (k + 1));
      sim.Wire(refs[k], BLOCK_FIRST_OUTPUT, Place(BLOCK_TYPE_OUT, 600 + k, k, 60 * (k + 1)), 0);
    }
    CBlockObj* b = Place(nType, FIRST_FUNCTION_BLOCK_NUMBER + 3, 0, 240);
    b->m_nOptA = b->m_nOptB = 0;
    if (c->bWirePin0) b->m_nSrcId[0] = 102;
    c->setup(*b, refs);
    int* flags[] = {&b->m_nOptH, &b->m_nOptI, &b->m_nOptJ, &b->m_nOptK};
    for (int k = 0; k < 4; ++k) *flags[k] = 0, b->m_pRefBlock[k] = nullptr;
    // A pasted shift register takes the first register that is free.
    if (nType == BLOCK_TYPE_SREG) b->m_nOptN = 0;
    // I3 on the pins the settings wire, AI3 where a pin takes an analog
    // value; Q003, or AQ003 for an analog value, on the output: as the
    // editor wires them.
    CBlockObj* in = nullptr;
    CBlockObj* ai = nullptr;
    const std::unique_ptr<CBlockObj> probeIn(CreateBlockByType(BLOCK_TYPE_IN)), probeOut(CreateBlockByType(BLOCK_TYPE_OUT));
    for (int nPin = 0; nPin < b->m_nInputs; ++nPin) {
      if (b->m_nSrcId[nPin] != 102) continue;
      b->m_nSrcId[nPin] = SRC_UNCONNECTED;
      CBlockObj*& src = ArePinsCompatible(nullptr, probeIn.get(), b, nPin) ? in : ai;
      if (!src) src = &src == &in ? Place(BLOCK_TYPE_IN, 102, 2, 300) : Place(BLOCK_TYPE_ANALOGIN, 4002, 2, 360);
      sim.Wire(src, BLOCK_FIRST_OUTPUT, b, nPin);
    }
    if (b->m_nOutputs > 0 && b->m_nPinKind[BLOCK_FIRST_OUTPUT] != PIN_NONE) {
      const bool bAnalog = !ArePinsCompatible(nullptr, b, probeOut.get(), 0);
      sim.Wire(b, BLOCK_FIRST_OUTPUT,
               bAnalog ? Place(BLOCK_TYPE_ANALOGOUT, 4233, 3, 240) : Place(BLOCK_TYPE_OUT, 603, 3, 240), 0);
    }
    sim.doc.InvalidateNumberIndex();
    simtest::RouteWires(sim.doc);
    return b;
  }

  simtest::SimDoc sim;
};

class PasteImage : public WithAnswers<> {
 protected:
  static std::vector<CModalRecord> Boxes() { return CTestAnswers::Shown(CModalRecord::MessageBox); }
};

}  // namespace

TEST_F(PasteImage, EveryToolboxBlockCopiedOrMovedReachesTheImageAsBefore) {
  int nCompared = 0;
  ForEachRow(kModels, [&](const WORD wModel) {
    for (const int nType : ToolboxTypes(wModel)) {
      SCOPED_TRACE(::testing::Message() << "type " << nType << " model " << std::hex << wModel);
      CTestAnswers::Reset();
      Program a(wModel);
      CBlockObj* b = a.Build(nType);
      ASSERT_NE(b, nullptr) << "no settings for the type";
      const bool bFunctionBlock = CFenraDoc::GetBlockCategory(nType) == 2;
      if (bFunctionBlock) ASSERT_EQ(CheckDiagramForDownload(&a.sim.doc), 0u);
      CString error;
      const std::vector<BYTE> before = EncodedForDownload(a.sim.doc, &error);
      ASSERT_FALSE(before.empty()) << error.ToUtf8();

      // Copied and pasted into an empty program of the same model.
      a.sim.view.OnEditSelectAll();
      const std::vector<BYTE> records = a.sim.view.CopySelection();
      {
        Program other(wModel);
        other.sim.view.m_ptLastClick = {40, 40};
        ASSERT_TRUE(other.sim.view.PasteRecords(records.data(), records.size()))
            << (Boxes().empty() ? std::string() : Boxes()[0].text.ToUtf8());
        ExpectSlotCodesOfTheirTypes(other.sim.doc);
        if (bFunctionBlock) EXPECT_EQ(CheckDiagramForDownload(&other.sim.doc), 0u);
        const std::vector<BYTE> copied = EncodedForDownload(other.sim.doc, &error);
        ASSERT_FALSE(copied.empty()) << "copy: " << error.ToUtf8();
        EXPECT_TRUE(copied == before) << "copy: " << Differences(copied, before);
      }

      // Cut and pasted back: a move.
      a.sim.view.OnEditClear();
      ASSERT_TRUE(a.sim.doc.m_blockList.IsEmpty());
      a.sim.view.m_ptLastClick = {40, 40};
      ASSERT_TRUE(a.sim.view.PasteRecords(records.data(), records.size()));
      ExpectSlotCodesOfTheirTypes(a.sim.doc);
      const std::vector<BYTE> moved = EncodedForDownload(a.sim.doc, &error);
      ASSERT_FALSE(moved.empty()) << "cut: " << error.ToUtf8();
      EXPECT_TRUE(moved == before) << "cut: " << Differences(moved, before);
      EXPECT_TRUE(Boxes().empty());
      ++nCompared;
    }
  });
  EXPECT_GT(nCompared, 150);
}

// The program at fault: a PI controller and an analog ramp, enabled by I1,
// the controller on AI1, each driving an analog output.
struct PiAndRamp {
  PiAndRamp() : a(0x5188) {
    CBlockObj* en = Add(BLOCK_TYPE_IN, {60, 300});
    CBlockObj* ai = Add(BLOCK_TYPE_ANALOGIN, {60, 60});
    pi = Add(BLOCK_TYPE_PI, {200, 60});
    ramp = Add(BLOCK_TYPE_ARAMP, {200, 200});
    auto* p = static_cast<CBlockAnalog*>(pi);
    p->m_nThreshold1 = 100, p->m_nThreshold2 = 50, p->m_dKC = 0.5, p->m_nTiMinutes = 1, p->m_nTiSeconds = 30;
    auto* r = static_cast<CBlockAnalog*>(ramp);
    r->m_nThreshold1 = 200, r->m_nThreshold2 = 400, r->m_nTime1High = 20, r->m_nTime2High = 30;
    a.sim.Wire(en, BLOCK_FIRST_OUTPUT, pi, 0);
    a.sim.Wire(ai, BLOCK_FIRST_OUTPUT, pi, 2);
    a.sim.Wire(pi, BLOCK_FIRST_OUTPUT, Add(BLOCK_TYPE_ANALOGOUT, {340, 60}), 0);
    a.sim.Wire(en, BLOCK_FIRST_OUTPUT, ramp, 0);
    a.sim.Wire(ramp, BLOCK_FIRST_OUTPUT, Add(BLOCK_TYPE_ANALOGOUT, {340, 200}), 0);
    simtest::RouteWires(a.sim.doc);
  }
  CBlockObj* Add(int nType, POINT pt) {
    CBlockObj* x = a.sim.Add(nType);
    EXPECT_NE(x, nullptr) << nType;
    x->m_ptPos = pt;
    return x;
  }
  Program a;
  CBlockObj* pi = nullptr;
  CBlockObj* ramp = nullptr;
};

// Copied and pasted into the same program, the controller and the ramp keep
// their slot codes in the copies and the program downloads.
TEST_F(PasteImage, APastedPiControllerAndRampKeepTheirSlotsInTheSameProgram) {
  PiAndRamp p;
  CString error;
  ASSERT_FALSE(EncodedForDownload(p.a.sim.doc, &error).empty()) << error.ToUtf8();
  p.a.sim.view.ClearSelection(SELECTION_ALL);
  p.a.sim.view.SelectObject(p.pi);
  p.a.sim.view.SelectObject(p.ramp);
  const std::vector<BYTE> records = p.a.sim.view.CopySelection();
  p.a.sim.view.m_ptLastClick = {400, 400};
  ASSERT_TRUE(p.a.sim.view.PasteRecords(records.data(), records.size()));
  ASSERT_EQ(p.a.sim.doc.m_blockList.GetCount(), 8);
  ExpectSlotCodesOfTheirTypes(p.a.sim.doc);
  EXPECT_FALSE(EncodedForDownload(p.a.sim.doc, &error).empty()) << error.ToUtf8();
}

// Writes the program to $FENRA_PI_RAMP and, to $FENRA_PI_RAMP_EDITED, the same
// program as a hand edit leaves it, its controller's set point slot holding 53:
// to try both by hand.
TEST(PasteImageFiles, DISABLED_WritePiAndRamp) {
  AfxEnsureToolkit();
  InitDocumentClasses();
  const char* path = std::getenv("FENRA_PI_RAMP");
  const char* edited = std::getenv("FENRA_PI_RAMP_EDITED");
  ASSERT_TRUE(path && edited);
  PiAndRamp p;
  ASSERT_TRUE(p.a.sim.doc.OnSaveDocument(CString::FromUtf8(path)));
  p.pi->m_nSrcId[3] = SLOT_RESERVED;
  ASSERT_TRUE(p.a.sim.doc.OnSaveDocument(CString::FromUtf8(edited)));
}

// A block whose output no wire leaves is a block "without connection to an
// Output", whatever entry its record holds for that output: the download's
// check finds it alike in a program opened from a file and in one pasted
// from clipboard data, and a block whose output is wired passes both.
TEST_F(PasteImage, ABlockWhoseOutputNoWireLeavesIsFoundAlikeInAFileAndAPaste) {
  for (const bool bWired : {false, true}) {
    for (const int nEntry : {0, 600, 601, 9001, -5, SRC_UNCONNECTED}) {
      SCOPED_TRACE(::testing::Message() << (bWired ? "wired" : "alone") << ", entry " << nEntry);
      Program a(0x5188);
      CBlockObj* in = a.Place(BLOCK_TYPE_IN, 100, 0, 60);
      a.sim.Wire(in, BLOCK_FIRST_OUTPUT, a.Place(BLOCK_TYPE_OUT, 600, 0, 60), 0);
      CBlockObj* gate = a.Place(BLOCK_TYPE_AND, FIRST_FUNCTION_BLOCK_NUMBER, 0, 160);
      a.sim.Wire(in, BLOCK_FIRST_OUTPUT, gate, 0);
      if (bWired) a.sim.Wire(gate, BLOCK_FIRST_OUTPUT, a.Place(BLOCK_TYPE_OUT, 601, 1, 160), 0);
      gate->m_nSrcId[BLOCK_FIRST_OUTPUT] = nEntry;  // as a file or clipboard data may hold it
      simtest::RouteWires(a.sim.doc);
      const UINT nWanted = bWired ? 0u : IDS_BLOCKS_NOT_CONNECTED;

      const std::vector<BYTE> bytes = docfile::SaveBytes(a.sim.doc);
      CFenraDoc opened;
      CActiveDocumentScope scope(&opened);
      CString error;
      ASSERT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
      EXPECT_EQ(CheckDiagramForDownload(&opened), nWanted) << "file";

      const std::vector<BYTE> records =
          WriteClipboardRecords(a.sim.doc.m_blockList, a.sim.doc.m_lineList, a.sim.doc.m_commentList);
      Program other(0x5188);
      other.sim.view.m_ptLastClick = {40, 40};
      ASSERT_TRUE(other.sim.view.PasteRecords(records.data(), records.size()))
          << (Boxes().empty() ? std::string() : Boxes()[0].text.ToUtf8());
      EXPECT_EQ(CheckDiagramForDownload(&other.sim.doc), nWanted) << "paste";
    }
  }
}
