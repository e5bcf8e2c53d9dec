// What a download sends runs as the program opened: the seed programs, the
// programs of the image tests and the download fuzz target's inputs, each
// downloaded, read back by the upload reader and simulated side by side with
// the program as opened, pass by pass with the same inputs. And the side by
// side run sees what a comparison of the records cannot: a field that
// changes what the device does, whatever its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "document/docfile_util.h"
#include "fuzz/replay_files.h"
#include "fuzz/sent_as_drawn_mutator.h"
#include "fuzz/sent_simulated_entry.h"
#include "image/MessageProgram.h"
#include "image/SavedProgram.h"
#include "image/SentSimulated.h"
#include "image/SimulatedAlike.h"
#include "image/ImageLayout.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"

namespace {

using simulatedalike::SentRun;

// Whether the difference is the one the pattern describes.
::testing::AssertionResult Says(const std::string& strDifference, const char* pszPattern) {
  if (std::regex_match(strDifference, std::regex(pszPattern))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << strDifference << "\" is not \"" << pszPattern << "\"";
}

std::string Outcome(const SentRun& r) { return r.bRefused ? "refused: " + r.strReason : r.strDifference; }

SentRun RunFile(const std::vector<BYTE>& bytes, const simulatedalike::Options& o = {}) {
  return simulatedalike::SimulateSentFile(bytes.data(), bytes.size(), o);
}

// I0 starts an on-delay B0 of 0.1 s; B0 and I1 drive Q0 through an AND B1;
// I2 counts up a counter B2 (on from 3) that drives M0; AI0 goes through an
// amplifier B3 to AQ0.
std::vector<BYTE> TimerCounterProgram() {
  imagetest::ImageDoc d;
  CBlockObj* i1 = d.Put(BLOCK_TYPE_IN, 100, 0);
  CBlockObj* i2 = d.Put(BLOCK_TYPE_IN, 101, 1);
  CBlockObj* i3 = d.Put(BLOCK_TYPE_IN, 102, 2);
  CBlockObj* ai1 = d.Put(BLOCK_TYPE_ANALOGIN, 4000, 0);
  CBlockObj* timer = d.Add(BLOCK_TYPE_DPR);
  timer->m_nTime1Low = 10;
  CBlockObj* gate = d.Add(BLOCK_TYPE_AND);
  CBlockObj* counter = d.Add(BLOCK_TYPE_COUNTER);
  counter->m_nTime1High = 3;
  counter->m_nTime2High = 3;
  CBlockObj* amp = d.Add(BLOCK_TYPE_AAMP);
  d.Wire(i1, timer, 0);
  d.Wire(timer, gate, 0);
  d.Wire(i2, gate, 1);
  d.Wire(i3, counter, 1);
  d.Wire(ai1, amp, 0);
  d.Wire(gate, d.Put(BLOCK_TYPE_OUT, 600, 0), 0);
  d.Wire(counter, d.Put(BLOCK_TYPE_FLAG, 1316, 0), 0);
  d.Wire(amp, d.Put(BLOCK_TYPE_ANALOGOUT, 4230, 0), 0);
  int nPlace = 0;
  for (CObject* o : d.doc.m_blockList) static_cast<CBlockObj*>(o)->m_ptPos = {60 + 150 * (nPlace % 4), 60 + 130 * (nPlace++ / 4)};
  return savedprogram::Saved(d.doc);
}

// The image tests' program of a type case (B3 beside three NOT gates and
// I2, its pins fed from I2 where the case says, driving Q0 where it has an
// output; AI2 and AQ0 where the pin or the output is analog), saved as the program saves it; change (when given) changes B3
// before.
std::vector<BYTE> TypeCaseFile(const everytype::TypeCase& c, WORD wModel, void (*change)(CBlockObj&) = nullptr) {
  imagetest::ImageDoc d(wModel);
  CBlockObj* b = savedprogram::Build(d, c);
  savedprogram::WireTheCase(d, b, c, d.Put(BLOCK_TYPE_OUT, 600, 0));
  if (change) change(*b);
  return savedprogram::Saved(d.doc);
}

}  // namespace

// Every seed program of the file fuzz targets runs as sent.
TEST(SimulatedAlike, SeedProgramsRunAsSent) {
  const auto files = fuzzreplay::FilesIn(fuzzreplay::Folder("corpus"));
  ASSERT_GE(files.size(), 4u) << "seed corpus missing";
  for (const auto& p : files) {
    SCOPED_TRACE(p.filename().string());
    const SentRun r = RunFile(docfile::ReadAll(p));
    EXPECT_FALSE(r.bRefused) << r.strReason;
    EXPECT_EQ(r.strDifference, "");
  }
}

// The programs of the image tests: one of every function block type (B3
// beside three NOT gates and I3, driving Q1 where it has an output), in both
// series where their records differ, and the message text programs.
TEST(SimulatedAlike, ImageTestProgramsRunAsSent) {
  for (const everytype::TypeCase& c : everytype::kCases) {
    for (const WORD wModel : {imagetest::kNewerModel, imagetest::kOlderModel}) {
      if (wModel == imagetest::kOlderModel && !c.newer) continue;
      SCOPED_TRACE("type " + std::to_string(c.nType) + (wModel == imagetest::kOlderModel ? " older" : " newer"));
      EXPECT_EQ(Outcome(RunFile(TypeCaseFile(c, wModel))), "");
    }
  }
  for (const WORD wModel : {imagetest::kNewerModel, imagetest::kOlderModel}) {
    SCOPED_TRACE(wModel == imagetest::kOlderModel ? "older messages" : "newer messages");
    imagetest::ImageDoc d(wModel);
    if (wModel == imagetest::kOlderModel) imagetest::BuildOlderMessages(d);
    else imagetest::BuildNewerMessages(d);
    EXPECT_EQ(Outcome(RunFile(savedprogram::Saved(d.doc))), "");
  }
}

// The generated programs of the simulation tests, saved and opened: gates,
// relays, registers, Boolean functions and on-delays; the ladder-only
// elements in rungs.
TEST(SimulatedAlike, ReferenceProgramsRunAsSent) {
  const struct {
    const char* name;
    int nLanguage;
    void (*build)(simtest::SimDoc&);
  } kPrograms[] = {
      {"gates, relays, registers", LANGUAGE_FBD, [](simtest::SimDoc& s) { simtest::BuildReferenceFbd(s, 300); }},
      {"ladder rungs", LANGUAGE_LAD, [](simtest::SimDoc& s) { simtest::BuildReferenceLadder(s, 200); }},
      {"ladder families", LANGUAGE_LAD, [](simtest::SimDoc& s) { simtest::BuildAllFamiliesLadder(s, 300); }},
  };
  for (const auto& p : kPrograms) {
    SCOPED_TRACE(p.name);
    simtest::SimDoc s(p.nLanguage);
    p.build(s);
    simtest::RouteWires(s.doc);
    EXPECT_EQ(Outcome(RunFile(docfile::SaveBytes(s.doc))), "");
  }
}

// The program of every function block family (300 blocks), saved and opened.
// Its analog math block B249 names B154 (an ORM) for V1 without V1's
// reference flag: it opens computing with its constant V1, as it is drawn
// and sent.
TEST(SimulatedAlike, EveryFamilyProgramRunsAsSent) {
  simtest::SimDoc s;
  simtest::BuildAllFamiliesFbd(s, 300);
  simtest::RouteWires(s.doc);
  EXPECT_EQ(Outcome(RunFile(docfile::SaveBytes(s.doc))), "");
}

// A parameter reference of b to the block numbered nBlock, as a record names
// it (the number alone).
void Refer(CBlockObj& b, int n, int nBlock) {
  b.m_nRefId[n] = nBlock;
  b.m_pRefBlock[n] = b.GetDocument()->FindBlockByNumber(nBlock);
}

// Records of the image tests' programs that the table changing every int of
// every record found sent as drawn but run otherwise: a parameter reference
// that the record names without its flag (a NOT gate's number; the random
// generator's option H, its first flag, cleared), a counter's start value
// in the older series, which has none, and a pulse generator's pulse width
// taken from a block beside a constant (its start reads the constant). Each
// opens as the program it draws and sends, and runs so.
TEST(SimulatedAlike, RecordsTheTableChangesRunAsSent) {
  const struct {
    int nType;
    WORD wModel;
    const char* field;
    void (*change)(CBlockObj&);
  } kRows[] = {
      {400, imagetest::kNewerModel, "ref1 id 9000", [](CBlockObj& b) { Refer(b, 0, 9000); }},
      {402, imagetest::kNewerModel, "ref1 id 9000", [](CBlockObj& b) { Refer(b, 0, 9000); }},
      {404, imagetest::kNewerModel, "ref1 id 9000", [](CBlockObj& b) { Refer(b, 0, 9000); }},
      {405, imagetest::kNewerModel, "ref2 id 9002", [](CBlockObj& b) { Refer(b, 1, 9002); }},
      {406, imagetest::kNewerModel, "ref1 id 9000", [](CBlockObj& b) { Refer(b, 0, 9000); }},
      {407, imagetest::kNewerModel, "ref2 id 9002", [](CBlockObj& b) { Refer(b, 1, 9002); }},
      {407, imagetest::kNewerModel, "optH 0", [](CBlockObj& b) { b.m_nOptH = 0; }},
      {408, imagetest::kNewerModel, "ref2 id 9002", [](CBlockObj& b) { Refer(b, 1, 9002); }},
      {800, imagetest::kNewerModel, "ref1 id 9000", [](CBlockObj& b) { Refer(b, 0, 9000); }},
      {800, imagetest::kOlderModel, "ref1 id 9000", [](CBlockObj& b) { Refer(b, 0, 9000); }},
      {800, imagetest::kOlderModel, "start value 2147483647", [](CBlockObj& b) { b.m_nStartValue = 2147483647; }},
      {406, imagetest::kNewerModel, "ref1 id 9000 with its flag beside 2:00",
       [](CBlockObj& b) { Refer(b, 0, 9000), b.m_nOptH = 1; }},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE("type " + std::to_string(row.nType) + (row.wModel == imagetest::kOlderModel ? " older, " : " newer, ") +
                 row.field);
    const std::vector<BYTE> file = TypeCaseFile(savedprogram::CaseOf(row.nType), row.wModel, row.change);
    const sentasdrawn::Outcome records = sentasdrawn::DownloadFile(file.data(), file.size());
    EXPECT_FALSE(records.bRefused);
    EXPECT_EQ(records.differences, std::vector<std::string>{});
    EXPECT_EQ(Outcome(RunFile(file)), "");
  }
}

// A parameter taken from a block where the type's record has a place for
// it, and let go where it has none (a flag on the on-delay's second slot,
// not drawn, was sent as a bit of the record's head that names no block
// there: "program byte 13 sent 80, again 64"): a file with a reference on
// any slot of any type is sent as drawn and runs so.
TEST(SimulatedAlike, AReferenceOnAnySlotOfAnyTypeIsSentAsDrawnAndRunsSo) {
  for (const WORD wModel : {imagetest::kNewerModel, imagetest::kOlderModel}) {
    for (const everytype::TypeCase& c : everytype::kCases) {
      // The older series where its record differs from the newer one's.
      if (wModel == imagetest::kOlderModel && !c.newer) continue;
      for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("type " + std::to_string(c.nType) + (wModel == imagetest::kOlderModel ? " older" : " newer") +
                     ", slot " + std::to_string(n + 1));
        static int s_nSlot;
        s_nSlot = n;
        const std::vector<BYTE> file = TypeCaseFile(c, wModel, [](CBlockObj& b) {
          Refer(b, s_nSlot, 9000);
          blockfields::RefFlag(b, s_nSlot) = 1;
        });
        const sentasdrawn::Outcome records = sentasdrawn::DownloadFile(file.data(), file.size());
        EXPECT_FALSE(records.bRefused) << records.strReason;
        EXPECT_EQ(records.differences, std::vector<std::string>{});
        EXPECT_EQ(Outcome(RunFile(file)), "");
      }
    }
  }
}

// Writes I0 -> on-delay B0 -> Q0 and I1 -> on-delay B1 -> Q1, B0's file
// naming B1 on its second parameter slot, which its record has no place for,
// to $FENRA_WRITE_DIR, to download by hand.
TEST(SimulatedAlike, DISABLED_WriteReferenceWithoutPlace) {
  const char* dir = std::getenv("FENRA_WRITE_DIR");
  ASSERT_NE(dir, nullptr);
  simtest::SimDoc s;
  s.doc.m_hardware.SetModel(imagetest::kNewerModel);
  CBlockObj* timers[2];
  for (int k = 0; k < 2; ++k) {
    CBlockObj* in = s.Put(BLOCK_TYPE_IN, 100 + k, k);
    CBlockObj* timer = s.Put(BLOCK_TYPE_DPR, 9000 + k);
    CBlockObj* out = s.Put(BLOCK_TYPE_OUT, 600 + k, k);
    timer->m_nTime1High = 3, timer->m_nTime1Base = 2;  // seconds
    in->m_ptPos = {80, 80 + 120 * k}, timer->m_ptPos = {240, 80 + 120 * k}, out->m_ptPos = {400, 80 + 120 * k};
    s.Wire(in, BLOCK_FIRST_OUTPUT, timer, 0);
    s.Wire(timer, BLOCK_FIRST_OUTPUT, out, 0);
    timers[k] = timer;
  }
  Refer(*timers[0], 1, 9001);
  blockfields::RefFlag(*timers[0], 1) = 1;
  simtest::RouteWires(s.doc);
  docfile::WriteAll(std::filesystem::path(dir) / "on-delay-reference-without-place.qfb",
                    savedprogram::Saved(s.doc));
}

// ---------------------------------------------------------------------------
// What the side by side run finds today: the program as the PC simulates it
// and as the device runs it part. Each is disabled until the model sends (or
// simulates) it alike.

// A ladder rung whose contacts are numbered against the flow of power (each
// placed before the one nearer the rail): the PC simulation runs the
// elements in the order of their numbers, so a contact reads the value the
// contact before it had in the pass before; the device runs the rung as
// one. Today: "pass 161: Q0 is 1 as opened, 0 as sent" (the ladder of
// parallel branches, 200 elements: "pass 1: Q8 is 0 as opened, 1 as sent").
TEST(SimulatedAlike, DISABLED_ALadderRungRunsAsSentWhateverItsContactsNumbers) {
  simtest::SimDoc s(LANGUAGE_LAD);
  CBlockObj* from = s.PowerBus();
  for (int k = 0; k < 3; ++k) {  // I0, I1, I2 numbered 12002, 12001, 12000
    CBlockObj* contact = s.Put(BLOCK_TYPE_MAKE, 12002 - k, 100 + k);
    contact->m_ptPos = {80 + 120 * k, 60};
    s.Wire(from, BLOCK_FIRST_OUTPUT, contact, 0);
    from = contact;
  }
  CBlockObj* coil = s.Put(BLOCK_TYPE_RELAYCOIL, 21000, 600);  // Q0
  coil->m_ptPos = {460, 60};
  s.Wire(from, BLOCK_FIRST_OUTPUT, coil, 0);
  simtest::RouteWires(s.doc);
  EXPECT_EQ(Outcome(RunFile(docfile::SaveBytes(s.doc))), "");

  simtest::SimDoc branches(LANGUAGE_LAD);
  simtest::BuildReferenceLadderParallel(branches, 200);
  simtest::RouteWires(branches.doc);
  EXPECT_EQ(Outcome(RunFile(docfile::SaveBytes(branches.doc))), "");
}

// The download fuzz target's seeds and found cases, opened or pasted as the
// target does, run as sent.
TEST(SentSimulatedFuzzReplay, SeedsRunAsSent) {
  fuzzreplay::Replay("sent_as_drawn_corpus", 22, [](const uint8_t* data, size_t size) {
    EXPECT_EQ(SentSimulatedFault(data, size), "");
    return 0;
  });
}
// Found cases whose message texts' LCDs show otherwise as sent today: a
// character the character set has no code for shown as "?" ("⤭", "ᶬ", "₭"),
// the cell after a two-cell character shown blank ("耀bc▲" as "耀 c▲"), and
// "BCDE䘀GHI" on line 3 of the first set shown " BCDEGHI".
const std::set<std::string> kShownOtherwiseToday = {
    "crash-021ba5ea49b16797ca57483232fc3a7b02e73c9f", "crash-24389eea9abd61145f6a1e8a42fd312fd103142d",
    "crash-9198ba5a68bbb5faf7a59fb1905232728582e572", "crash-9638f1a3103880f27d725a9d08a71a07223da0ed",
    "crash-b186b4980e75aa68df777929bed20151da8399d4", "crash-c2e600365a24f8b94962bdddac6aa9f8690a6383"};

TEST(SentSimulatedFuzzReplay, FoundCasesRunAsSent) {
  fuzzreplay::ReplayApart("sent_as_drawn_crashes", 290, kShownOtherwiseToday, false, [](const uint8_t* data, size_t size) {
    EXPECT_EQ(SentSimulatedFault(data, size), "");
    return 0;
  });
}
TEST(SentSimulatedFuzzReplay, DISABLED_FoundCasesShownOtherwiseToday) {
  fuzzreplay::ReplayApart("sent_as_drawn_crashes", 290, kShownOtherwiseToday, true, [](const uint8_t* data, size_t size) {
    EXPECT_EQ(SentSimulatedFault(data, size), "");
    return 0;
  });
}

// A program with a timer, a counter and an analog value: the side by side run
// names the pass, the operand and both values of what a read-back program
// does otherwise, also where its records compare alike.
TEST(SimulatedAlike, NamesThePassTheOperandAndBothValues) {
  const std::vector<BYTE> file = TimerCounterProgram();
  EXPECT_EQ(Outcome(RunFile(file)), "");

  const auto runEdited = [&](const simulatedalike::ReadBackEdit& edit, int nPasses = 200) {
    sentasdrawn::ViewedDoc drawn;
    CActiveDocumentScope scope(&drawn.doc);
    CString error;
    EXPECT_TRUE(ReadDocumentBytes(drawn.doc, file.data(), file.size(), &error)) << error.ToUtf8();
    simulatedalike::Options o;
    o.nPasses = nPasses;
    return simulatedalike::SimulateSent(drawn, o, {}, edit);
  };
  const auto block = [](CFenraDoc& doc, int nType) {
    for (CObject* o : doc.m_blockList)
      if (static_cast<CBlockObj*>(o)->m_nType == nType) return static_cast<CBlockObj*>(o);
    ADD_FAILURE() << "no block of type " << nType;
    return static_cast<CBlockObj*>(nullptr);
  };
  // The counter read back switching on at 4: M0 comes on a count later.
  const SentRun counted = runEdited([&](CFenraDoc& d) { block(d, BLOCK_TYPE_COUNTER)->m_nTime1High = 4; });
  EXPECT_TRUE(Says(counted.strDifference, "pass [0-9]+: M0 is 1 as opened, 0 as sent"));
  // The timer read back a tenth of a second longer: Q0 comes on later (seen
  // once I0 stays on long enough while I1 is on).
  const SentRun timed = runEdited([&](CFenraDoc& d) { block(d, BLOCK_TYPE_DPR)->m_nTime1Low += 10; }, 800);
  EXPECT_TRUE(Says(timed.strDifference, "pass [0-9]+: Q0 is 1 as opened, 0 as sent"));
  // The amplifier's gain read back otherwise: AQ0 differs at the first value.
  const SentRun gained = runEdited([&](CFenraDoc& d) { static_cast<CBlockAnalog*>(block(d, BLOCK_TYPE_AAMP))->m_dGain += 0.5; });
  EXPECT_TRUE(Says(gained.strDifference, "pass [0-9]+: AQ0 is -?[0-9]+ as opened, -?[0-9]+ as sent"));
  // The output's source read back from I2 instead of the AND gate.
  const SentRun rewired = runEdited([&](CFenraDoc& d) { block(d, BLOCK_TYPE_OUT)->m_nSrcId[0] = 102; });
  EXPECT_TRUE(Says(rewired.strDifference, "pass [0-9]+: Q0 is [01] as opened, [01] as sent"));
}

// Fields of the program read back that no field of the record comparison
// names (not its parameter text, its sources, its inversions, its name):
// the counter's limit of counting, the AND gate's number of inputs. The
// records compare alike; the run does not.
TEST(SimulatedAlike, SeesWhatNoComparedFieldNames) {
  const std::vector<BYTE> file = TimerCounterProgram();
  const auto block = [](CFenraDoc& doc, int nType) {
    for (CObject* o : doc.m_blockList)
      if (static_cast<CBlockObj*>(o)->m_nType == nType) return static_cast<CBlockObj*>(o);
    ADD_FAILURE() << "no block of type " << nType;
    return static_cast<CBlockObj*>(nullptr);
  };
  const struct {
    const char* name;
    simulatedalike::ReadBackEdit edit;
    const char* pszDifference;
  } kRows[] = {
      {"the counter counts to 2 at most", [&](CFenraDoc& d) { block(d, BLOCK_TYPE_COUNTER)->m_nMaxValue = 2; },
       "pass [0-9]+: M0 is 1 as opened, 0 as sent"},
      {"the AND gate reads its first input alone", [&](CFenraDoc& d) { block(d, BLOCK_TYPE_AND)->m_nInputs = 1; },
       "pass [0-9]+: Q0 is 0 as opened, 1 as sent"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    sentasdrawn::ViewedDoc drawn;
    CActiveDocumentScope scope(&drawn.doc);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(drawn.doc, file.data(), file.size(), &error)) << error.ToUtf8();
    std::vector<std::string> records{"not compared"};
    simulatedalike::Options o;
    o.nPasses = 400;
    const SentRun r = simulatedalike::SimulateSent(drawn, o, {}, [&](CFenraDoc& back) {
      row.edit(back);
      records = sentasdrawn::Differences(drawn.view, drawn.doc, drawn.doc, back);
    });
    EXPECT_EQ(records, std::vector<std::string>{});
    EXPECT_TRUE(Says(r.strDifference, row.pszDifference));
  }
}

// A byte of the image changed on its way (here the output section's entry
// of Q0, pointed at the input I1 instead of the AND gate) is seen by what it
// changes of the run, named by the output it changes.
TEST(SimulatedAlike, SeesAChangedImageByteByWhatItDoes) {
  const std::vector<BYTE> file = TimerCounterProgram();
  sentasdrawn::ViewedDoc drawn;
  CActiveDocumentScope scope(&drawn.doc);
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(drawn.doc, file.data(), file.size(), &error)) << error.ToUtf8();
  const SentRun r = simulatedalike::SimulateSent(drawn, {}, [](sentasdrawn::Image& image) {
    // Section E's first entry: Q1's source operand, b0 then b1.
    const ImageSection* e = FindImageSection("E");
    ASSERT_NE(e, nullptr);
    image.sections[e->wOffset] = 0x01;      // index 1 ...
    image.sections[e->wOffset + 1] = 0x00;  // ... of kind 0, the inputs: I1
  });
  EXPECT_TRUE(Says(r.strDifference, "pass [0-9]+: Q0 is [01] as opened, [01] as sent"));
}

// The same seed gives the same run; another seed another sequence of inputs.
TEST(SimulatedAlike, TheSeedGivesTheSequence) {
  simulatedalike::InputSequence a({100, 101}, {4000}, 7), b({100, 101}, {4000}, 7), c({100, 101}, {4000}, 8);
  bool bOther = false;
  int nChanges = 0;
  for (int nPass = 1; nPass <= 200; ++nPass) {
    const auto before = a.Digital();
    a.Next(nPass);
    b.Next(nPass);
    c.Next(nPass);
    EXPECT_EQ(a.Digital(), b.Digital());
    EXPECT_EQ(a.Analog(), b.Analog());
    bOther = bOther || a.Digital() != c.Digital() || a.Analog() != c.Analog();
    nChanges += before != a.Digital();
  }
  EXPECT_TRUE(bOther);
  EXPECT_GT(nChanges, 20);  // the inputs switch often over the run
}

// The mutator of the download fuzz target: its changes keep the door and
// give records that mostly parse again through it (a changed record size or
// a number may make one the reader refuses, which is what it is for), files
// and clipboard data alike.
TEST(SentAsDrawnMutator, ChangesKeepTheDoorAndMostlyParse) {
  FuzzWindowsReady();
  int nChanged = 0, nParsed = 0, nSame = 0;
  std::set<BYTE> doors;
  std::set<sentasdrawnmutator::Change> kinds;
  for (const auto& p : fuzzreplay::FilesIn(fuzzreplay::Folder("sent_as_drawn_corpus"))) {
    SCOPED_TRACE(p.filename().string());
    const std::vector<uint8_t> seed = fuzzreplay::Bytes(p);
    for (unsigned nSeed = 0; nSeed < 20; ++nSeed) {
      std::vector<uint8_t> data = seed;
      data.resize(seed.size() * 2 + 4096);
      sentasdrawnmutator::Change change{};
      const size_t n = sentasdrawnmutator::Mutate(data.data(), seed.size(), data.size(), nSeed, &change);
      if (!n) continue;
      ++nChanged;
      data.resize(n);
      EXPECT_EQ(data[0], seed[0]);
      nSame += data == seed;
      kinds.insert(change);
      doors.insert(data[0] & 1);
      sentasdrawnmutator::Records again;
      nParsed += again.Parse(data.data(), data.size());
    }
  }
  EXPECT_EQ(doors.size(), 2u);  // files and clipboard data
  EXPECT_GT(nChanged, 300);
  EXPECT_GT(nParsed, nChanged * 3 / 4);
  EXPECT_LT(nSame, nChanged / 20);  // a change that lands where it changes nothing is rare
  EXPECT_EQ(kinds.size(), static_cast<size_t>(sentasdrawnmutator::kChanges));
}

// The side by side run keeps its clock going across midnight: a weekly
// timer switching at 0:00 and a yearly timer switching at the year's turn
// (the image tests' programs of their types), run from some seconds before,
// run as sent; read back switching a minute later, or a day later, the run
// names the output where the day changes.
TEST(SimulatedAlike, SwitchingTimesAcrossADaysAWeeksAndAYearsEnd) {
  const struct {
    const char* name;
    int nType;
    SYSTEMTIME start;
    simulatedalike::ReadBackEdit later;
  } kRows[] = {
      {"weekly, Saturday to Sunday", 410, {2026, 1, 6, 3, 23, 59, 57, 0},
       [](CFenraDoc& d) {
         for (CObject* o : d.m_blockList)
           if (auto* t = dynamic_cast<CBlockTime*>(static_cast<CBlockObj*>(o)); t && t->m_nType == 410) t->m_nCamOn[0][1] = 1;
       }},
      {"weekly, Sunday to Monday", 410, {2026, 1, 0, 4, 23, 59, 57, 0},
       [](CFenraDoc& d) {
         for (CObject* o : d.m_blockList)
           if (auto* t = dynamic_cast<CBlockTime*>(static_cast<CBlockObj*>(o)); t && t->m_nType == 410) t->m_nCamOn[0][1] = 1;
       }},
      {"yearly, the year's turn", 411, {2025, 12, 3, 31, 23, 59, 57, 0},
       [](CFenraDoc& d) {
         for (CObject* o : d.m_blockList)
           if (auto* b = static_cast<CBlockObj*>(o); b->m_nType == 411) b->m_nTime2Low = 2;
       }},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::vector<BYTE> file = TypeCaseFile(savedprogram::CaseOf(row.nType), imagetest::kNewerModel);
    simulatedalike::Options o;
    o.start = row.start;
    EXPECT_EQ(Outcome(RunFile(file, o)), "");
    sentasdrawn::ViewedDoc drawn;
    CActiveDocumentScope scope(&drawn.doc);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(drawn.doc, file.data(), file.size(), &error)) << error.ToUtf8();
    const SentRun r = simulatedalike::SimulateSent(drawn, o, {}, row.later);
    EXPECT_TRUE(Says(r.strDifference, "pass 1[12][0-9]: Q0 is [01] as opened, [01] as sent"));
  }
}
