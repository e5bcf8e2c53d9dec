// A ladder program's function blocks reach the controller with their
// settings: the download converts the ladder into a function block diagram,
// and that diagram's image is the one of the same program drawn as a
// function block diagram, for every block a ladder can hold. A program that
// was converted and saved while the conversion lost the blocks' parameter
// slots opens with them again, and an image whose record would keep a
// parameter's place unfilled is never sent.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "comm/DeviceTransfer.h"
#include "document/BlockKinds.h"
#include "document/DocFile.h"
#include "document/ProgramProperties.h"
#include "document/docfile_util.h"
#include "editor/WorkspaceView.h"
#include "image/EveryTypeCases.h"
#include "image/ImageLayout.h"
#include "shell/DownloadChecks.h"
#include "shell/core/Catalogue.h"
#include "controller_fixture.h"
#include "download_image.h"
#include "shell_fixture.h"
#include "support/comm/SimController.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"
#include "support/table/Rows.h"

namespace {
using namespace shelltest;
using namespace downloadimage;

constexpr WORD kOlderModel = 0x2188;
constexpr WORD kNewerModel = 0x5188;
constexpr WORD kWifiModel = 0x5288;
constexpr int kPort = 46;

// One program written twice: as a ladder (contacts feeding the blocks'
// inputs, a contact on each block driving a coil) and as the function block
// diagram that says the same (input blocks wired to the same pins, each
// block wired to an output block), with the same block numbers.
struct TwoDrawings {
  explicit TwoDrawings(WORD wModel) {
    lad.doc.m_hardware.SetModel(wModel);
    fbd.doc.m_hardware.SetModel(wModel);
    bus = lad.PowerBus();
    bus->m_nWidth = 5;
    bus->m_nHeight = 600;
  }
  // The function block nId of type nType in both drawings.
  std::pair<CBlockObj*, CBlockObj*> Block(int nType, int nId) {
    CBlockObj* l = lad.Put(nType, nId);
    CBlockObj* f = fbd.Put(nType, nId);
    l->m_ptPos = f->m_ptPos = {200, 60 * (nId - FIRST_FUNCTION_BLOCK_NUMBER + 1)};
    return {l, f};
  }
  // Input I(n + 1) on pin nPin of both blocks: a make contact (a break
  // contact for an inverted pin) in the ladder, the input block in the
  // diagram; analog input AI(n + 1) and an analog contact where the pin takes
  // an analog value, as the editor wires it.
  void Input(int n, std::pair<CBlockObj*, CBlockObj*> b, int nPin, bool bInvert) {
    const bool bAnalog = TakesAnalog(b.second, nPin);
    const int nId = (bAnalog ? 4000 : 100) + n;
    CBlockObj* contact =
        lad.Put(bAnalog ? BLOCK_TYPE_ACONTACT : bInvert ? BLOCK_TYPE_BREAK : BLOCK_TYPE_MAKE, m_nContact++, nId);
    lad.Wire(bus, BLOCK_FIRST_OUTPUT, contact, 0);
    lad.Wire(contact, BLOCK_FIRST_OUTPUT, b.first, nPin);
    CBlockObj* in = fbd.doc.FindBlockByNumber(nId);
    if (!in) in = fbd.Put(bAnalog ? BLOCK_TYPE_ANALOGIN : BLOCK_TYPE_IN, nId, n);
    fbd.Wire(in, BLOCK_FIRST_OUTPUT, b.second, nPin);
    b.second->m_bPinInvert[nPin] = bInvert && !bAnalog;
  }
  // Both blocks drive output Q(n + 1), or analog output AQ(n + 1) where the
  // block gives an analog value.
  void Output(std::pair<CBlockObj*, CBlockObj*> b, int n) {
    const bool bAnalog = GivesAnalog(b.second);
    CBlockObj* contact = lad.Put(bAnalog ? BLOCK_TYPE_ACONTACT : BLOCK_TYPE_MAKE, m_nContact++, b.first->m_nId);
    lad.Wire(bus, BLOCK_FIRST_OUTPUT, contact, 0);
    CBlockObj* writer = bAnalog ? lad.Put(BLOCK_TYPE_AOUTLAD, m_nAnalogOut++, 4230 + n)
                                : lad.Put(BLOCK_TYPE_RELAYCOIL, m_nCoil++, 600 + n);
    lad.Wire(contact, BLOCK_FIRST_OUTPUT, writer, 0);
    fbd.Wire(b.second, BLOCK_FIRST_OUTPUT,
             bAnalog ? fbd.Put(BLOCK_TYPE_ANALOGOUT, 4230 + n, n) : fbd.Put(BLOCK_TYPE_OUT, 600 + n, n), 0);
  }
  static bool TakesAnalog(CBlockObj* b, int nPin) {
    const std::unique_ptr<CBlockObj> in(CreateBlockByType(BLOCK_TYPE_IN));
    return !ArePinsCompatible(nullptr, in.get(), b, nPin);
  }
  static bool GivesAnalog(CBlockObj* b) {
    const std::unique_ptr<CBlockObj> out(CreateBlockByType(BLOCK_TYPE_OUT));
    return !ArePinsCompatible(nullptr, b, out.get(), 0);
  }
  // The ladder converted as the download converts it.
  std::unique_ptr<simtest::SimDoc> Converted() {
    auto out = std::make_unique<simtest::SimDoc>();
    out->doc.m_hardware = lad.doc.m_hardware;
    EXPECT_TRUE(out->view.ConvertLadToFbd(&lad.doc));
    return out;
  }

  simtest::SimDoc lad{LANGUAGE_LAD};
  simtest::SimDoc fbd;
  CPowerBusObj* bus = nullptr;

 private:
  int m_nContact = 12000;
  int m_nCoil = 21000;
  int m_nAnalogOut = 22000;
};

// The function block types a ladder of a model offers: the toolbox's
// categories in a ladder diagram, but the ladder elements.
std::vector<int> LadderBlockTypes(WORD wModel) {
  InitToolboxCategories();
  std::vector<int> types;
  for (int nCategory = 0; nCategory < 7; ++nCategory)
    for (int t : CWorkspaceView::GetEntryTypes(nCategory, LANGUAGE_LAD, static_cast<BYTE>(wModel >> 8)))
      if (CFenraDoc::GetBlockCategory(t) == 2) types.push_back(t);
  return types;
}

}  // namespace

// Every function block a ladder can hold, its fields set to values that show
// in its record, drawn in a ladder and in a function block diagram: the
// ladder's download image (through its conversion) is the diagram's, word
// for word, in every series whose toolbox offers the block.
TEST(LadderImage, EveryBlockOfALadderReachesTheImageAsDrawnInFbd) {
  InitDocumentClasses();
  int nCompared = 0;
  for (const WORD wModel : {kOlderModel, kNewerModel, kWifiModel}) {
    for (const int nType : LadderBlockTypes(wModel)) {
      const everytype::TypeCase* c = CaseOf(nType);
      ASSERT_NE(c, nullptr) << "no settings for type " << nType;
      SCOPED_TRACE(::testing::Message() << "type " << nType << " model " << std::hex << wModel);
      TwoDrawings d(wModel);
      std::pair<CBlockObj*, CBlockObj*> refs[3];
      for (int k = 0; k < 3; ++k) {
        refs[k] = d.Block(BLOCK_TYPE_AND_EDGE, FIRST_FUNCTION_BLOCK_NUMBER + k);
        d.Output(refs[k], k);
      }
      const auto b = d.Block(nType, FIRST_FUNCTION_BLOCK_NUMBER + 3);
      for (CBlockObj* x : {b.first, b.second}) {
        CBlockObj* r[3] = {x == b.first ? refs[0].first : refs[0].second, x == b.first ? refs[1].first : refs[1].second,
                           x == b.first ? refs[2].first : refs[2].second};
        x->m_nOptA = x->m_nOptB = 0;
        if (c->bWirePin0) x->m_nSrcId[0] = 102;
        c->setup(*x, r);
        // References 3 and 4 are settings of the newer series only.
        if (wModel == kOlderModel) {
          x->m_nOptJ = x->m_nOptK = 0;
          x->m_pRefBlock[2] = x->m_pRefBlock[3] = nullptr;
        }
      }
      // The settings as the pages leave them: a reference only with its
      // flag (one without is let go where a file opens), and in the older
      // series none that the hardware page refuses a change to that series
      // for (of the ladder's blocks only B3 can hold one): a block of the
      // kinds that take a reference in the newer series alone takes its
      // constants there, and there is one shift register.
      const UINT nOlderRefusal = wModel == kOlderModel ? CheckBlocksForHardware(&d.lad.doc, u"C2", nullptr) : 0;
      for (CBlockObj* x : {b.first, b.second}) {
        for (int n = 0; n < 4; ++n) {
          if (blockfields::RefFlag(*x, n) && nOlderRefusal != 619u) continue;
          blockfields::RefFlag(*x, n) = 0;
          x->m_pRefBlock[n] = nullptr;
        }
        if (nOlderRefusal == 622u) x->m_nOptN = 0;
      }
      // The pins the settings wire take I3 in both drawings; open pins stay open.
      for (int nPin = 0; nPin < b.first->m_nInputs; ++nPin) {
        if (b.first->m_nSrcId[nPin] != 102) continue;
        b.first->m_nSrcId[nPin] = b.second->m_nSrcId[nPin] = SRC_UNCONNECTED;
        d.Input(2, b, nPin, b.second->m_bPinInvert[nPin] != 0);
        b.first->m_bPinInvert[nPin] = 0;
      }
      // A block without an output (a WiFi write) ends its rung itself.
      if (b.first->m_nOutputs > 0) d.Output(b, 3);
      ASSERT_EQ(CheckDiagramForDownload(&d.lad.doc), 0u);
      const std::unique_ptr<simtest::SimDoc> converted = d.Converted();
      ASSERT_EQ(CheckDiagramForDownload(&converted->doc), 0u);
      CString error, fbdError;
      const std::vector<BYTE> fromLadder = EncodedForDownload(converted->doc, &error);
      const std::vector<BYTE> fromFbd = EncodedForDownload(d.fbd.doc, &fbdError);
      // A setting the record cannot carry back (an older series' record
      // with no place for a reference its flag names) is refused by the
      // download's read-back, not sent otherwise than drawn.
      if (fromLadder.empty() || fromFbd.empty()) {
        for (const CString& e : {error, fbdError})
          EXPECT_TRUE(e.IsEmpty() || e.Find(u"not the one drawn") >= 0) << e.ToUtf8();
        continue;
      }
      EXPECT_TRUE(fromLadder == fromFbd) << Differences(fromLadder, fromFbd);
      ++nCompared;
    }
  }
  EXPECT_GT(nCompared, 60);
}

// What a ladder's toolbox offers, placed as a click on the toolbox places
// it, is what a ladder file may hold: the program saved opens again, its
// door refusing none of it (gates and input, output and flag blocks of a
// function block diagram, which it refuses, are not offered).
TEST(LadderImage, EveryElementAndBlockALaddersToolboxOffersOpensAgain) {
  InitDocumentClasses();
  InitToolboxCategories();
  for (const WORD wModel : {kOlderModel, kNewerModel, kWifiModel}) {
    SCOPED_TRACE(::testing::Message() << "model " << std::hex << wModel);
    simtest::SimDoc lad(LANGUAGE_LAD);
    lad.doc.m_hardware.SetModel(wModel);
    lad.PowerBus();
    int nPlaced = 0;
    for (int nCategory = 0; nCategory < 7; ++nCategory)
      for (const int nType : CWorkspaceView::GetEntryTypes(nCategory, LANGUAGE_LAD, static_cast<BYTE>(wModel >> 8))) {
        CBlockObj* b = CreateBlockByType(nType);
        ASSERT_NE(b, nullptr) << nType;
        if (!lad.doc.AddBlock(b)) {
          delete b;
          continue;
        }
        SetNewBlockSize(b);
        b->m_ptPos = {60 + 60 * (nPlaced % 12), 40 + 80 * (nPlaced / 12)};
        ++nPlaced;
      }
    EXPECT_GT(nPlaced, 30);
    const std::vector<BYTE> bytes = docfile::SaveBytes(lad.doc);
    CFenraDoc opened;
    CActiveDocumentScope scope(&opened);
    CString error;
    EXPECT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    EXPECT_EQ(opened.m_blockList.GetCount(), lad.doc.m_blockList.GetCount());
  }
}

namespace {

// The program at fault and a few more: I1 - on-delay B0 (3.00 s), a
// weekly timer B1 (cam 1 Monday to Friday 06:30-07:00), a PI controller B2
// on I3 and an up/down counter B3 on I4, each block driving a coil through
// a contact of its own (the PI controller, whose value is analog, an analog
// output element AQ000 through an analog contact).
void BuildTimerLadder(simtest::SimDoc& lad) {
  lad.doc.m_hardware.SetModel(kNewerModel);
  auto* bus = lad.PowerBus();
  bus->m_nWidth = 5;
  bus->m_nHeight = 500;
  int nContact = 12000, nCoil = 21000, y = 40;
  auto rung = [&](CBlockObj* fb, int nInput, int nOutput) {
    fb->m_ptPos = {160, y};
    if (nInput >= 0) {
      CBlockObj* in = lad.Put(BLOCK_TYPE_MAKE, nContact++, 100 + nInput);
      in->m_ptPos = {60, y};
      lad.Wire(bus, BLOCK_FIRST_OUTPUT, in, 0);
      lad.Wire(in, BLOCK_FIRST_OUTPUT, fb, 0);
    }
    const bool bAnalog = fb->m_nType == BLOCK_TYPE_PI;
    CBlockObj* on = lad.Put(bAnalog ? BLOCK_TYPE_ACONTACT : BLOCK_TYPE_MAKE, nContact++, fb->m_nId);
    on->m_ptPos = {260, y};
    lad.Wire(bus, BLOCK_FIRST_OUTPUT, on, 0);
    CBlockObj* coil = bAnalog ? lad.Put(BLOCK_TYPE_AOUTLAD, 22000, 4230)
                              : lad.Put(BLOCK_TYPE_RELAYCOIL, nCoil++, 600 + nOutput);
    coil->m_ptPos = {360, y};
    lad.Wire(on, BLOCK_FIRST_OUTPUT, coil, 0);
    y += 80;
  };
  CBlockObj* dpr = lad.Put(BLOCK_TYPE_DPR, 9000);
  dpr->m_nTime1High = 3, dpr->m_nTime1Low = 0, dpr->m_nTime1Base = 2;
  rung(dpr, 0, 0);
  auto* wt = static_cast<CBlockTime*>(lad.Put(BLOCK_TYPE_WT, 9001));
  wt->m_bCamOnDisabled[0] = wt->m_bCamOffDisabled[0] = 0;
  wt->m_nCamOn[0][0] = 6, wt->m_nCamOn[0][1] = 30;
  wt->m_nCamOff[0][0] = 7, wt->m_nCamOff[0][1] = 0;
  for (int d = 1; d <= 5; ++d) wt->m_nCamDays[0][d] = 1;
  rung(wt, -1, 1);
  auto* pi = static_cast<CBlockAnalog*>(lad.Put(BLOCK_TYPE_PI, 9002));
  pi->m_nThreshold1 = 100, pi->m_nThreshold2 = 50, pi->m_dKC = 0.5, pi->m_nTiMinutes = 1, pi->m_nTiSeconds = 30;
  pi->m_nRangeMin = 0, pi->m_nRangeMax = 1000, pi->m_dGain = 1.0, pi->m_nOffset = -1, pi->m_nDecimals = 1;
  rung(pi, 2, 2);
  CBlockObj* counter = lad.Put(BLOCK_TYPE_COUNTER, 9003);
  counter->m_nTime1High = 12, counter->m_nTime2High = 4;
  rung(counter, 3, 3);
}

const std::filesystem::path kWipedFile =
    std::filesystem::path(FENRA_TESTS_DIR) / "shell" / "data" / "ladder_converted_wiped.qfb";

}  // namespace

// A program converted from the timer ladder and saved while the conversion
// set every parameter slot to "open pin" (a file kept from then): it opens
// with its blocks' slot codes back and encodes as the program converted now.
TEST(LadderImage, AProgramSavedWithLostParameterSlotsOpensWhole) {
  InitDocumentClasses();
  CFenraDoc opened;
  CActiveDocumentScope scope(&opened);
  CString error;
  ASSERT_TRUE(ReadDocumentFile(opened, CString::FromUtf8(kWipedFile.c_str()), &error)) << error.ToUtf8();
  ExpectSlotCodesOfTheirTypes(opened);
  const std::vector<BYTE> fromFile = EncodedForDownload(opened, &error);
  ASSERT_FALSE(fromFile.empty()) << error.ToUtf8();

  // The ladder the file was converted from read the PI controller by a make
  // contact, which the page never offers (it opens no more).
  simtest::SimDoc lad(LANGUAGE_LAD);
  BuildTimerLadder(lad);
  simtest::SimDoc now;
  now.doc.m_hardware = lad.doc.m_hardware;
  ASSERT_TRUE(now.view.ConvertLadToFbd(&lad.doc));
  EXPECT_TRUE(fromFile == EncodedForDownload(now.doc)) << Differences(fromFile, EncodedForDownload(now.doc));
  // B0's record: on-delay, I1, 3.00 s, its own index.
  const int nJ = IMAGE_SECTIONS_SIZE;
  const std::vector<BYTE> b0(fromFile.begin() + nJ, fromFile.begin() + nJ + 8);
  EXPECT_EQ(b0, (std::vector<BYTE>{0x40, 0x21, 0x00, 0x00, 0x41, 0x2C, 0x00, 0x00}));  // wire order
}

// ---- through the program and the simulated controller ---------------------------

namespace {

class LadderDownload : public ShellWithController<kPort> {
 protected:
  void StartWith(const fs::path& file) {
    Start({CString::FromUtf8(file.c_str())});
    ASSERT_NE(Frame()->GetActiveDiagram(), nullptr);
    Frame()->m_nComPort = kPort;
    Frame()->m_nTransferPausePercent = 0;
    Frame()->m_transfer.m_nTimeoutPercent = 10;
  }
  // The program open on the timer ladder, saved as a file.
  void StartWithTimerLadder() {
    const fs::path file = m_dir / "timers.qld";
    {
      simtest::SimDoc lad(LANGUAGE_LAD);
      BuildTimerLadder(lad);
      simtest::RouteWires(lad.doc);
      ASSERT_TRUE(lad.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
    }
    StartWith(file);
  }
  // I000 -> on-delay B0 -> Q000, saved as file.
  static void SaveInTimerOut(const fs::path& file) {
    simtest::SimDoc d;
    d.doc.m_hardware.SetModel(kNewerModel);
    CBlockObj* in = d.Put(BLOCK_TYPE_IN, 100, 0);
    CBlockObj* timer = d.Add(BLOCK_TYPE_DPR);
    d.Wire(in, BLOCK_FIRST_OUTPUT, timer, 0);
    d.Wire(timer, BLOCK_FIRST_OUTPUT, d.Put(BLOCK_TYPE_OUT, 600, 0), 0);
    simtest::RouteWires(d.doc);
    ASSERT_TRUE(d.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
  }
  std::string Info() { return Frame()->GetInfoText().ToUtf8(); }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox)) out.push_back(r.text.ToUtf8());
    return out;
  }
};

}  // namespace

// The timer ladder goes to the device and comes back: the on-delay's time,
// the weekly timer's cam and the counter's thresholds are the ones set.
TEST_F(LadderDownload, TimesComeBackAsSetAfterDownloadAndUpload) {
  StartWithTimerLadder();
  ASSERT_TRUE(Frame()->GetActiveDiagram()->IsLadder());
  Command(32807);  // PC->Device
  ASSERT_NE(Info().find("DownLoad Succeeds\n"), std::string::npos) << Info();
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  EXPECT_EQ(sim->LastEndDownloadFlag(), 1);
  Command(32806);  // Device->PC
  ASSERT_NE(Info().find("UpLoad Succeeds\n"), std::string::npos) << Info();
  const CFenraDoc* up = Frame()->GetActiveDiagram();
  ASSERT_NE(up, nullptr);
  ASSERT_FALSE(up->IsLadder());
  const CBlockObj* dpr = up->FindBlockByNumber(9000);
  ASSERT_NE(dpr, nullptr);
  EXPECT_EQ(dpr->m_nType, BLOCK_TYPE_DPR);
  EXPECT_EQ(std::vector<int>({dpr->m_nTime1High, dpr->m_nTime1Low, dpr->m_nTime1Base}), std::vector<int>({3, 0, 2}));
  const auto* wt = dynamic_cast<const CBlockTime*>(up->FindBlockByNumber(9001));
  ASSERT_NE(wt, nullptr);
  EXPECT_EQ(wt->m_nType, BLOCK_TYPE_WT);
  EXPECT_EQ(std::vector<int>({wt->m_bCamOnDisabled[0], wt->m_nCamOn[0][0], wt->m_nCamOn[0][1],
                              wt->m_bCamOffDisabled[0], wt->m_nCamOff[0][0], wt->m_nCamOff[0][1]}),
            std::vector<int>({0, 6, 30, 0, 7, 0}));
  for (int d = 0; d < 7; ++d) EXPECT_EQ(wt->m_nCamDays[0][d], d >= 1 && d <= 5 ? 1 : 0) << "day " << d;
  const CBlockObj* counter = up->FindBlockByNumber(9003);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(std::vector<int>({counter->m_nTime1High, counter->m_nTime2High}), std::vector<int>({12, 4}));
}

// LAD Convert to FBD by the menu gives blocks with their parameter slots,
// and the diagram refuses a wire on a parameter pin as a drawn one does.
TEST_F(LadderDownload, TheMenuConversionKeepsTheParameterPins) {
  StartWithTimerLadder();
  Command(3015);  // LAD Convert to FBD
  CFenraDoc* fbd = Frame()->GetActiveDiagram();
  ASSERT_NE(fbd, nullptr);
  ASSERT_FALSE(fbd->IsLadder());
  ExpectSlotCodesOfTheirTypes(*fbd);
  CBlockObj* in = fbd->FindBlockByNumber(100);
  CBlockObj* dpr = fbd->FindBlockByNumber(9000);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(dpr, nullptr);
  CFenraView* view = ActiveView();
  auto click = [&](CBlockObj* b, int nPin) {
    RECT rc{};
    ASSERT_TRUE(fbd->GetPinPoint(&rc, b, nPin));
    view->ConnectPins((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, nullptr, -1, FALSE);
  };
  const int nLines = fbd->m_lineList.GetCount();
  click(in, BLOCK_FIRST_OUTPUT);
  click(dpr, 1);  // the time parameter
  EXPECT_EQ(fbd->m_lineList.GetCount(), nLines);
  EXPECT_EQ(dpr->m_nSrcId[1], SLOT_PARAM);
}

// A block whose record would keep a parameter's place unfilled stops the
// download before the device is touched, with the block and what is wrong
// named in the box and in the information window.
TEST_F(LadderDownload, ABlockWithALostParameterSlotIsNotSent) {
  const fs::path file = m_dir / "lost.qfb";
  SaveInTimerOut(file);
  StartWith(file);
  // The slot lost after the program was opened (the reader puts back what a file lost).
  Frame()->GetActiveDiagram()->FindBlockByNumber(9000)->m_nSrcId[1] = SRC_UNCONNECTED;
  Command(32807);
  EXPECT_NE(Info().find("B0 has lost the places of its settings"), std::string::npos) << Info();
  EXPECT_EQ(Info().find("DownLoad Starts"), std::string::npos) << Info();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "The program was not sent to the device:\nB0 has lost the places of its settings: its record "
                        "cannot be filled.");
  EXPECT_EQ(sim->RequestCount(), 0u);
}

// A ladder whose contact stands on a coil the program no longer has (the
// coil was deleted) opens as the user left it, and is not sent: the box
// names the contact, and the device is not touched.
// The timer ladder with its first make contact on a coil's number that no
// element holds, saved as file; the contact as a refusal names it, by the
// label the diagram draws on it and its type.
static CString SaveContactOnNoCoil(const fs::path& file) {
  simtest::SimDoc lad(LANGUAGE_LAD);
  BuildTimerLadder(lad);
  simtest::RouteWires(lad.doc);
  CBlockObj* make = nullptr;
  for (CObject* o : lad.doc.m_blockList)
    if (auto* b = static_cast<CBlockObj*>(o); !make && b->m_nType == BLOCK_TYPE_MAKE) make = b;
  EXPECT_NE(make, nullptr);
  if (!make) return CString();
  make->m_nLinkId = 21005;
  EXPECT_TRUE(lad.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
  // Named by the label the diagram draws on it.
  return make->GetLadderLabel() + u" [Make contact]";
}

// Writes that ladder for a look in the real program: FENRA_WRITE_DIR names
// the folder.
TEST(LadderFiles, DISABLED_WriteContactOnNoCoil) {
  const char* dir = std::getenv("FENRA_WRITE_DIR");
  ASSERT_NE(dir, nullptr);
  SaveContactOnNoCoil(fs::path(dir) / "no-coil.qld");
}

TEST_F(LadderDownload, AContactOnACoilTheProgramNoLongerHasOpensButIsNotSent) {
  const fs::path file = m_dir / "no-coil.qld";
  const CString contact = SaveContactOnNoCoil(file);
  ASSERT_FALSE(contact.IsEmpty());
  StartWith(file);
  ASSERT_TRUE(Frame()->GetActiveDiagram()->IsLadder());
  Command(32807);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("The program was not sent to the device:\n", 0), 0u) << Boxes()[0];
  EXPECT_NE(Boxes()[0].find(contact.ToUtf8()), std::string::npos) << Boxes()[0];
  EXPECT_NE(Boxes()[0].find("reads an operand that no element of this program carries"), std::string::npos)
      << Boxes()[0];
  EXPECT_EQ(sim->RequestCount(), 0u);
  // LAD Convert to FBD by the menu: one box naming the contact, and no
  // diagram window is left behind.
  CTestAnswers::Reset();
  CFenraDoc* ladder = Frame()->GetActiveDiagram();
  Command(3015);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(contact.ToUtf8()), std::string::npos) << Boxes()[0];
  EXPECT_EQ(Frame()->GetActiveDiagram(), ladder);
  EXPECT_EQ(Frame()->m_nOpenDocuments, 1);
}

// The refusal box and the information window say which block and what is
// wrong in the interface's language, for refusals the program's records and
// its blocks' settings give.
TEST_F(LadderDownload, ARefusedDownloadSaysWhyInTheInterfacesLanguage) {
  const fs::path file = m_dir / "refused.qfb";
  SaveInTimerOut(file);
  const auto lostSlot = [](CBlockObj* timer) { timer->m_nSrcId[1] = SRC_UNCONNECTED; };
  const auto longName = [](CBlockObj* timer) { timer->m_strName = u"TOOLONGNAME"; };
  const struct Row {
    const char16_t* settings;
    std::function<void(CBlockObj*)> damage;
    const char* reason;
    const char* box;
  } rows[] = {
      {u"language=en_US\n", lostSlot, "B0 has lost the places of its settings: its record cannot be filled.",
       "The program was not sent to the device:\nB0 has lost the places of its settings: its record cannot be filled."},
      {u"language=zh_CN\n", lostSlot, "B0 丢失了其设置的位置: 无法填写它的记录。",
       "程序未下载到设备:\nB0 丢失了其设置的位置: 无法填写它的记录。"},
      {u"language=zh_CN\n", longName, "B0 的名称超过 8 个字符。", "程序未下载到设备:\nB0 的名称超过 8 个字符。"},
      {u"language=en_US\n", longName, "The name of B0 has more than 8 characters.",
       "The program was not sent to the device:\nThe name of B0 has more than 8 characters."},
  };
  ForEachRow(rows, [&](const Row& r) {
    SCOPED_TRACE(r.reason);
    WriteSettings(r.settings);
    StartWith(file);
    r.damage(Frame()->GetActiveDiagram()->FindBlockByNumber(9000));
    CTestAnswers::Reset();
    Command(32807);
    EXPECT_NE(Info().find(r.reason), std::string::npos) << Info();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], r.box);
    EXPECT_EQ(sim->RequestCount(), 0u);
    Frame()->GetActiveDiagram()->SetModifiedFlag(FALSE);
    TearDownApp();
  });
}

// Before the first frame the download reads its image back as the upload
// would and holds it against the program drawn: a block whose record names
// another source than the wire drawn into its pin (the wire and the record
// disagree) is not sent, and the box and the information window name the
// pin, the block and both sources in the interface's language.
TEST_F(LadderDownload, AnImageThatReadsBackOtherwiseThanDrawnIsNotSent) {
  const fs::path file = m_dir / "otherwise.qfb";
  SaveInTimerOut(file);
  const struct Row {
    const char16_t* settings;
    const char* reason;
    const char* box;
  } rows[] = {  // English last: the tests after it read the English texts
      {u"language=zh_CN\n", "按设备将保存的样子读回后, 程序与所绘的不同: 输入 1 (B0) 所绘的信号来自 I000, 读回的却来自 (无)。",
       "程序未下载到设备:\n按设备将保存的样子读回后, 程序与所绘的不同: 输入 1 (B0) 所绘的信号来自 I000, 读回的却来自 "
       "(无)。"},
      {u"language=en_US\n",
       "Read back as the device would hold it, the program is not the one drawn: input 1 of B0 is drawn from I000, "
       "but reads back from nothing.",
       "The program was not sent to the device:\nRead back as the device would hold it, the program is not the one "
       "drawn: input 1 of B0 is drawn from I000, but reads back from nothing."},
  };
  ForEachRow(rows, [&](const Row& r) {
    SCOPED_TRACE(r.reason);
    WriteSettings(r.settings);
    StartWith(file);
    // The record names a block the program does not have; the wire still runs from I000.
    Frame()->GetActiveDiagram()->FindBlockByNumber(9000)->m_nSrcId[0] = 9500;
    CTestAnswers::Reset();
    sim->ClearRecords();
    Command(32807);
    EXPECT_NE(Info().find(std::string(r.reason) + "\n"), std::string::npos) << Info();
    EXPECT_EQ(Info().find("DownLoad Starts"), std::string::npos) << Info();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], r.box);
    EXPECT_EQ(sim->RequestCount(), 0u);
    Frame()->GetActiveDiagram()->SetModifiedFlag(FALSE);
    TearDownApp();
  });
}

namespace {

// The timer ladder of the WiFi model with a WiFi write B4 on I1, and a
// contact reading B4 that drives Q5: a WiFi write has no output, so its
// block is never offered for a contact.
void SaveWifiWriteContactLadder(const fs::path& file) {
  simtest::SimDoc lad(LANGUAGE_LAD);
  BuildTimerLadder(lad);
  lad.doc.m_hardware.SetModel(kWifiModel);
  CBlockObj* bus = lad.PowerBus();
  CBlockObj* wifi = lad.Put(BLOCK_TYPE_WIFIOUT, 9004);
  wifi->m_ptPos = {160, 360};
  CBlockObj* in = lad.Put(BLOCK_TYPE_MAKE, 12010, 100);
  in->m_ptPos = {60, 360};
  lad.Wire(bus, BLOCK_FIRST_OUTPUT, in, 0);
  lad.Wire(in, BLOCK_FIRST_OUTPUT, wifi, 0);
  CBlockObj* contact = lad.Put(BLOCK_TYPE_MAKE, 12011, wifi->m_nId);
  contact->m_ptPos = {260, 440};
  lad.Wire(bus, BLOCK_FIRST_OUTPUT, contact, 0);
  CBlockObj* coil = lad.Put(BLOCK_TYPE_RELAYCOIL, 21010, 604);
  coil->m_ptPos = {360, 440};
  lad.Wire(contact, BLOCK_FIRST_OUTPUT, coil, 0);
  simtest::RouteWires(lad.doc);
  EXPECT_TRUE(lad.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
}

}  // namespace

// A ladder file whose contact reads a block without an output (a WiFi
// write), which the contact's page never offers, is refused where it opens,
// naming the contact as it would be drawn.
TEST_F(LadderDownload, AContactOnABlockWithoutAnOutputIsRefusedByNameWhereItOpens) {
  const fs::path file = m_dir / "wifi-contact.qld";
  SaveWifiWriteContactLadder(file);
  CFenraDoc opened;
  CActiveDocumentScope scope(&opened);
  CString error;
  EXPECT_FALSE(ReadDocumentFile(opened, CString::FromUtf8(file.c_str()), &error));
  EXPECT_NE(error.Find(u"B4 [Make contact] reads B4 [WiFi Digital Write], which no element of its kind can read"), -1)
      << error.ToUtf8();
}

// Writes the timer ladder to $FENRA_TIMER_LADDER, to try its download by
// hand; with $FENRA_WIFI_CONTACT_LADDER also the ladder whose contact reads
// a WiFi write.
TEST(LadderImage, DISABLED_WriteTimerLadder) {
  AfxEnsureToolkit();
  const char* path = std::getenv("FENRA_TIMER_LADDER");
  ASSERT_NE(path, nullptr);
  simtest::SimDoc lad(LANGUAGE_LAD);
  BuildTimerLadder(lad);
  simtest::RouteWires(lad.doc);
  ASSERT_TRUE(lad.doc.OnSaveDocument(CString::FromUtf8(path)));
  if (const char* wifi = std::getenv("FENRA_WIFI_CONTACT_LADDER")) SaveWifiWriteContactLadder(wifi);
}
