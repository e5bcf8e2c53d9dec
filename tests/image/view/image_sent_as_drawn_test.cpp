// Damaged block records on their way to the device. Every int of every
// block record of a small corpus (the seed files of both languages and
// series, and a program of every function block type) is changed in turn to
// values a damaged or edited file may hold; the file is then opened and
// downloaded: either something on the way refuses it with a reason, or the
// image sent, read back by the upload reader, is the program the view draws.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/docfile_util.h"
#include "document/ClipboardRecords.h"
#include "fuzz/replay_files.h"
#include "fuzz/sent_as_drawn_entry.h"
#include "image/ImageBlockFields.h"
#include "image/ImageCodes.h"
#include "image/SavedProgram.h"
#include "image/SentAsDrawn.h"
#include "image/SentSimulated.h"
#include "document/MessageElements.h"
#include "messagetext/core/ParamCatalogue.h"
#include "support/table/Rows.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"

namespace {

using sentasdrawn::Outcome;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// One file of the corpus; which records to change (empty: all of them).
// The bytes are a program file, or clipboard data of another client pasted
// into a new program of the newer series in nLanguage. Where bWires is set,
// the block numbers and pins at the ends of each wire record are changed too.
struct CorpusFile {
  std::string name;
  std::vector<BYTE> bytes;
  std::vector<int> changed;  // block numbers
  bool bClipboard = false;
  int nLanguage = LANGUAGE_FBD;
  bool bWires = false;
};

// The door of the bytes: opened or pasted, then downloaded (with
// bDownloadReadsBack, through the download's own read-back too).
Outcome Download(const CorpusFile& f, const std::vector<BYTE>& bytes, bool bDownloadReadsBack = false) {
  if (!f.bClipboard) return sentasdrawn::DownloadFile(bytes.data(), bytes.size(), bDownloadReadsBack);
  sentasdrawn::ViewedDoc target(f.nLanguage);
  target.doc.m_hardware.SetModel(imagetest::kNewerModel);
  CActiveDocumentScope scope(&target.doc);
  CTestAnswers::Reset();
  if (!target.view.PasteRecords(bytes.data(), bytes.size(), FALSE)) {
    // The paste says why in a message box.
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    Outcome refused;
    refused.bRefused = true;
    refused.strReason = boxes.empty() ? "<refused without a word>" : boxes.back().text.ToUtf8();
    return refused;
  }
  const std::string rail = sentasdrawn::PastedRailWire(target.doc);
  Outcome o = sentasdrawn::Download(target, bDownloadReadsBack);
  if (!rail.empty()) o.differences.insert(o.differences.begin(), rail);
  return o;
}

// The clock's starts of the table's side by side runs, one a row in turn,
// each some seconds before midnight: a Wednesday at the year's end, a
// Saturday and a Sunday, so that every day, week and year switching time of
// a program meets its change of day. Under the sanitizers, which take every
// value of the table, each run is shorter (30 passes, from half a second
// before midnight), so that the table stays within the sanitizer run's time.
simulatedalike::Options ClockOfRow(size_t nRow) {
  const WORD wSecond = kSanitized ? 59 : 57, wMs = kSanitized ? 500 : 0;
  const SYSTEMTIME kStarts[] = {{2025, 12, 3, 31, 23, 59, wSecond, wMs},
                                {2026, 1, 6, 3, 23, 59, wSecond, wMs},
                                {2026, 1, 0, 4, 23, 59, wSecond, wMs}};
  simulatedalike::Options o;
  o.start = kStarts[nRow % std::size(kStarts)];
  if (kSanitized) o.nPasses = 30;
  return o;
}

// The same door's program, sent and simulated side by side with the program
// opened or pasted (SentSimulated.h): the first pass they differ, "" when
// alike or refused.
std::string RunsOtherwise(const CorpusFile& f, const std::vector<BYTE>& bytes, const simulatedalike::Options& o) {
  if (!f.bClipboard) return simulatedalike::SimulateSentFile(bytes.data(), bytes.size(), o).strDifference;
  sentasdrawn::ViewedDoc target(f.nLanguage);
  target.doc.m_hardware.SetModel(imagetest::kNewerModel);
  CActiveDocumentScope scope(&target.doc);
  CTestAnswers::Reset();
  if (!target.view.PasteRecords(bytes.data(), bytes.size(), FALSE)) return "";
  return simulatedalike::SimulateSent(target, o).strDifference;
}

// The blocks of the bytes as their records hold them.
struct RecordBlocks {
  explicit RecordBlocks(const CorpusFile& f) {
    CActiveDocumentScope scope(&opened.doc);
    CString error;
    if (f.bClipboard) {
      EXPECT_TRUE(ReadClipboardRecords(nullptr, f.bytes.data(), f.bytes.size(), pasted, lines, comments, &error))
          << error.ToUtf8();
    } else {
      EXPECT_TRUE(ReadDocumentBytes(opened.doc, f.bytes.data(), f.bytes.size(), &error)) << error.ToUtf8();
    }
  }
  ~RecordBlocks() {
    for (CObList* list : {&pasted, &lines, &comments})
      for (CObject* o : *list) delete o;
  }
  const CObList& Blocks() const { return pasted.IsEmpty() ? opened.doc.m_blockList : pasted; }
  const CObList& Lines() const { return pasted.IsEmpty() ? opened.doc.m_lineList : lines; }
  sentasdrawn::ViewedDoc opened;
  CObList pasted, lines, comments;
};

// An int of a block record: where in the file, and which.
struct IntPlace {
  size_t nOffset;
  int nBlock;
  std::string field;
  int nType = 0;
};

std::vector<BYTE> RecordAlone(CBlockObj* b) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    b->Serialize(ar);
    ar.Close();
  }
  return f.Detach();
}

// Length of a stored string at p (the archive's string form), 0 when it
// does not parse.
size_t StringLength(const BYTE* p, size_t n) {
  size_t at = 0;
  const auto byte = [&]() -> unsigned { return at < n ? p[at++] : 0x100u; };
  const auto word = [&]() -> unsigned {
    const unsigned lo = byte(), hi = byte();
    return lo | (hi << 8);
  };
  unsigned count = byte();
  bool bWide = false;
  if (count == 0xFF) {
    count = word();
    if (count == 0xFFFE) {
      bWide = true;
      count = byte();
      if (count == 0xFF) count = word();
    }
    if (count == 0xFFFF) {
      count = word();
      count |= word() << 16;
    }
  }
  return at + count * (bWide ? 2 : 1);
}

// The ints of a record in stored order: I int, W word, S string, D double.
// A tail after the base record is taken as ints, four bytes each.
std::vector<std::pair<size_t, std::string>> RecordInts(const std::vector<BYTE>& r) {
  static const char* kLayout[] = {
      "I type", "I x", "I y", "I x2", "I y2", "I width", "I height", "I number", "W show comment", "I20 source",
      "S text", "I link", "S name", "W memory size", "S comment", "W contact state", "I inputs", "I outputs",
      "I reserved1", "I reserved2", "I optC", "I optA", "I optB", "I time1 low", "I time1 high", "I time1 base",
      "I ref1 base", "I optH", "I time2 low", "I time2 high", "I time2 base", "I pulse count", "I optL",
      "I time3 low", "I time3 high", "I time4 low", "I time4 high", "I optM", "I optO", "I optP", "I optQ",
      "I ref1 id", "I optI", "I ref2 id", "I slot count", "I optR", "I sim value", "I min", "I max",
      "I20 inversion", "I20 pin kind", "I ref2 base", "I optD", "I optG", "I optF", "I optE", "S param",
      "I start value", "I optJ", "I ref3 id", "I optK", "I ref4 id", "I optN", "D amp"};
  std::vector<std::pair<size_t, std::string>> out;
  size_t at = 0;
  for (const char* item : kLayout) {
    const std::string name = std::strchr(item, ' ') + 1;
    switch (item[0]) {
      case 'I': {
        const int n = item[1] == '2' ? 20 : 1;
        for (int k = 0; k < n; ++k, at += 4) out.emplace_back(at, n > 1 ? name + " " + std::to_string(k) : name);
        break;
      }
      case 'W': at += 2; break;
      case 'D': at += 8; break;
      default: at += StringLength(r.data() + at, r.size() - at); break;
    }
  }
  for (int k = 0; at + 4 <= r.size(); ++k, at += 4) out.emplace_back(at, "tail " + std::to_string(k));
  return out;
}

// Where each changed record's ints lie in the file.
std::vector<IntPlace> IntPlaces(const CorpusFile& f) {
  const RecordBlocks records(f);
  std::vector<IntPlace> places;
  size_t from = 0;
  for (CObject* o : records.Blocks()) {
    auto* b = static_cast<CBlockObj*>(o);
    // The record's head (type, position, size and number) as written; the
    // record itself is read from the file, which opening may have mended.
    const std::vector<BYTE> r = RecordAlone(b);
    constexpr long kHead = 32;
    const auto at = std::search(f.bytes.begin() + static_cast<long>(from), f.bytes.end(), r.begin(), r.begin() + kHead);
    if (at == f.bytes.end() || static_cast<size_t>(f.bytes.end() - at) < r.size()) {
      ADD_FAILURE() << f.name << ": the record of " << sentasdrawn::Label(b->m_nId) << " is not where it was written";
      continue;
    }
    const size_t start = static_cast<size_t>(at - f.bytes.begin());
    from = start + kHead;
    if (!f.changed.empty() && std::find(f.changed.begin(), f.changed.end(), b->m_nId) == f.changed.end()) continue;
    const std::vector<BYTE> written(at, at + static_cast<long>(r.size()));
    for (const auto& [offset, field] : RecordInts(written)) places.push_back({start + offset, b->m_nId, field, b->m_nType});
  }
  if (!f.bWires) return places;
  // The wires follow the blocks: the numbers of the blocks at their ends and
  // the pins there (the ints after the start and end points).
  for (CObject* o : records.Lines()) {
    auto* w = static_cast<CConnectLineObj*>(o);
    CMemFile m;
    {
      CArchive ar(&m, CArchive::store);
      w->Serialize(ar);
      ar.Close();
    }
    const std::vector<BYTE> r = m.Detach();
    // Found by the block numbers and pins at its ends (the two points before
    // them may be routed anew when a file opens).
    constexpr long kPoints = 16, kHead = 32;
    const auto ends = std::search(f.bytes.begin() + static_cast<long>(from) + kPoints, f.bytes.end(), r.begin() + kPoints,
                                  r.begin() + kHead);
    const auto at = ends == f.bytes.end() ? ends : ends - kPoints;
    if (at == f.bytes.end()) {
      ADD_FAILURE() << f.name << ": the record of the wire from " << sentasdrawn::Label(w->m_nSrcId) << " to "
                    << sentasdrawn::Label(w->m_nDstId) << " is not where it was written";
      continue;
    }
    const size_t start = static_cast<size_t>(at - f.bytes.begin());
    from = start + kHead;
    const char* kFields[] = {"wire start block", "wire end block", "wire start pin", "wire end pin"};
    for (size_t k = 0; k < 4; ++k) places.push_back({start + 16 + 4 * k, w->m_nDstId, kFields[k], -1});
  }
  return places;
}

// The values an int is changed to: the open pin and its neighbours, a slot
// code of the types' range 53..101 (a new one at each place, so that the
// table meets every code), the numbers of an input and of a function block
// at the other end of a wire, a function block that does not exist, and
// large numbers.
std::vector<int> ValuesFor(size_t nPlace, int nFunctionBlocks) {
  const int nCode = 53 + static_cast<int>(nPlace % 49);
  return {0, -1, 1, nCode, nPlace % 2 ? 100 : 102, 9000 + static_cast<int>(nPlace % 3), 9000 + nFunctionBlocks + 1,
          nPlace % 2 ? INT_MAX : 70000};
}

// The blocks in rows of nColumns, apart, to be seen when opened by hand.
void LayOut(CFenraDoc& doc, int nColumns) {
  int nPlace = 0;
  for (CObject* o : doc.m_blockList) {
    static_cast<CBlockObj*>(o)->m_ptPos = {60 + 150 * (nPlace % nColumns), 60 + 130 * (nPlace / nColumns)};
    ++nPlace;
  }
}

// The programs of the image tests, one function block type each (B3 beside
// three NOT gates and input I3), saved as the program saves them.
std::vector<CorpusFile> EveryTypeFiles() {
  std::vector<CorpusFile> files;
  for (const everytype::TypeCase& c : everytype::kCases) {
    for (const WORD wModel : {imagetest::kNewerModel, imagetest::kOlderModel}) {
      // The older series where its record differs from the newer one's.
      if (wModel == imagetest::kOlderModel && !c.newer) continue;
      imagetest::ImageDoc d(wModel);
      CBlockObj* b = savedprogram::Build(d, c);
      // The settings feed some pins from I3: each gets its wire; B3 drives
      // Q000 (AQ000 for an analog value) where it has an output.
      savedprogram::WireTheCase(d, b, c, d.Put(BLOCK_TYPE_OUT, 600, 0));
      LayOut(d.doc, 3);
      std::string name = "type " + std::to_string(c.nType) + (wModel == imagetest::kOlderModel ? " older" : " newer");
      // The other blocks' records are changed in the first program only.
      std::vector<int> changed;
      if (!files.empty()) changed = {savedprogram::kBlockNumber};
      files.push_back({name, savedprogram::Saved(d.doc), changed});
    }
  }
  return files;
}

// A ladder of the newer series: I1 (make contact) starts an on-delay B0
// (3 s), whose contact drives coil Q1; I2 (break contact) drives the
// inverted coil Q2; AI1 (analog contact) drives an analog output coil.
CorpusFile TimerLadder() {
  simtest::SimDoc lad(LANGUAGE_LAD);
  lad.doc.m_hardware.SetModel(imagetest::kNewerModel);
  CPowerBusObj* bus = lad.PowerBus();
  bus->m_nWidth = 5;
  bus->m_nHeight = 600;
  CBlockObj* timer = lad.Put(BLOCK_TYPE_DPR, FIRST_FUNCTION_BLOCK_NUMBER);
  timer->m_ptPos = {200, 60};
  timer->m_nTime1High = 3;
  int nContact = 12000, nCoil = 21000;
  const auto rung = [&](int nContactType, int nOperand, CBlockObj* dst) {
    CBlockObj* c = lad.Put(nContactType, nContact++, nOperand);
    lad.Wire(bus, BLOCK_FIRST_OUTPUT, c, 0);
    lad.Wire(c, BLOCK_FIRST_OUTPUT, dst, 0);
  };
  rung(BLOCK_TYPE_MAKE, 100, timer);
  rung(BLOCK_TYPE_MAKE, timer->m_nId, lad.Put(BLOCK_TYPE_RELAYCOIL, nCoil++, 600));
  rung(BLOCK_TYPE_BREAK, 101, lad.Put(BLOCK_TYPE_INVOUT, nCoil++, 601));
  rung(BLOCK_TYPE_ACONTACT, 4000, lad.Put(BLOCK_TYPE_AOUTLAD, nCoil++, 4230));
  return {"timer ladder", savedprogram::Saved(lad.doc), {}};
}

// The timer ladder's blocks and the wires between them, as another client's
// copy of its rungs puts them on the clipboard.
CorpusFile LadderClipboardData() {
  const CorpusFile ladder = TimerLadder();
  sentasdrawn::ViewedDoc opened(LANGUAGE_LAD);
  CActiveDocumentScope scope(&opened.doc);
  CString error;
  EXPECT_TRUE(ReadDocumentBytes(opened.doc, ladder.bytes.data(), ladder.bytes.size(), &error)) << error.ToUtf8();
  CObList lines, comments;
  for (CObject* o : opened.doc.m_lineList) {
    const auto* w = static_cast<CConnectLineObj*>(o);
    if (w->m_nSrcId != POWER_BUS_NUMBER && w->m_nDstId != POWER_BUS_NUMBER) lines.AddTail(o);
  }
  CorpusFile data{"ladder clipboard data", WriteClipboardRecords(opened.doc.m_blockList, lines, comments), {}, true};
  data.nLanguage = LANGUAGE_LAD;
  data.bWires = true;
  return data;
}

// A diagram of every element kind, in the older series: OR gates fed by a
// cursor key, a shift register bit, the low and high levels, a flag, a
// function key and an inverted input, carried through a connector pair and
// out to an output, a flag and an open connector; an amplifier from an
// analog input to an analog output and an analog flag.
CorpusFile EveryElement() {
  simtest::SimDoc s;
  s.doc.m_hardware.SetModel(imagetest::kOlderModel);
  CBlockObj* or1 = s.Put(BLOCK_TYPE_OR, FIRST_FUNCTION_BLOCK_NUMBER);
  CBlockObj* or2 = s.Put(BLOCK_TYPE_OR, FIRST_FUNCTION_BLOCK_NUMBER + 1);
  CBlockObj* amp = s.Put(BLOCK_TYPE_AAMP, FIRST_FUNCTION_BLOCK_NUMBER + 2);
  const struct { int nType, nId, nLink; CBlockObj* to; int nPin; } kFeeds[] = {
      {BLOCK_TYPE_CURSOR_KEY, 1280, 0, or1, 0}, {BLOCK_TYPE_SHIFT, 1001, 1, or1, 1}, {BLOCK_TYPE_LOW, 1870, 0, or1, 2},
      {BLOCK_TYPE_HIGH, 2900, 0, or1, 3},       {BLOCK_TYPE_FLAG, 1317, 1, or2, 1},  {BLOCK_TYPE_FKEY, 1301, 1, or2, 2},
      {BLOCK_TYPE_IN, 103, 3, or2, 3},          {BLOCK_TYPE_ANALOGIN, 4001, 1, amp, 0}};
  for (const auto& f : kFeeds) s.Wire(s.Put(f.nType, f.nId, f.nLink), BLOCK_FIRST_OUTPUT, f.to, f.nPin);
  or2->m_bPinInvert[3] = TRUE;
  CBlockObj* male = s.Put(BLOCK_TYPE_MALE, 5000);
  CBlockObj* female = s.Put(BLOCK_TYPE_FEMALE, 5000 + CONNECTOR_PARTNER_OFFSET);
  s.Wire(or1, BLOCK_FIRST_OUTPUT, male, 0);
  s.Wire(female, BLOCK_FIRST_OUTPUT, or2, 0);
  s.Wire(or2, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_OUT, 601, 1), 0);
  s.Wire(or2, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_FLAG, 1316, 0), 0);
  s.Wire(or1, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_OPENX, 4801, 1), 0);
  s.Wire(amp, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_ANALOGOUT, 4230, 0), 0);
  s.Wire(amp, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_ANALOGFLAG, 4289, 1), 0);
  LayOut(s.doc, 5);
  simtest::RouteWires(s.doc);
  return {"every element", docfile::SaveBytes(s.doc), {}};
}

std::vector<CorpusFile> SeedFiles() {
  std::vector<CorpusFile> files;
  for (const auto& p : docfile::FilesIn(std::filesystem::path(FENRA_TESTS_DIR) / "fuzz" / "corpus"))
    files.push_back({p.filename().string(), docfile::ReadAll(p), {}});
  return files;
}

int FunctionBlocks(const CorpusFile& f) {
  const RecordBlocks records(f);
  int n = 0;
  for (CObject* o : records.Blocks()) n += sentasdrawn::IsFunctionBlock(static_cast<CBlockObj*>(o));
  return n;
}

// Runs every row of one file (of part nPart of nParts: every nParts-th int
// of its records); one failure per int that fails, naming every value that
// fails there and what was sent otherwise than drawn. A row sent as drawn
// also runs as opened, from a clock some seconds before midnight.
void ExpectEveryIntSentAsDrawnOrRefused(const CorpusFile& f, int nPart = 0, int nParts = 1) {
  SCOPED_TRACE(f.name);
  {
    const Outcome sound = Download(f, f.bytes, true);
    ASSERT_TRUE(sound.differences.empty()) << "the file as written: " << sound.differences.front();
    EXPECT_EQ(RunsOtherwise(f, f.bytes, ClockOfRow(static_cast<size_t>(nPart))), "") << "the file as written";
  }
  const int nFunctionBlocks = FunctionBlocks(f);
  const std::vector<IntPlace> places = IntPlaces(f);
  if (places.empty()) return;  // a new program: no record to change
  int nSent = 0, nRows = 0;
  for (size_t i = static_cast<size_t>(nPart); i < places.size(); i += static_cast<size_t>(nParts)) {
    const IntPlace& place = places[i];
    std::string failures;
    std::vector<int> values = ValuesFor(i, nFunctionBlocks);
    // A paste keeps an undo step on disk: clipboard data take half the
    // values at each place, the other half at the next.
    if (f.bClipboard) values.erase(i % 2 ? values.begin() : values.begin() + 4, i % 2 ? values.begin() + 4 : values.end());
    for (const int v : values) {
      ++nRows;
      std::vector<BYTE> bytes = f.bytes;
      std::memcpy(bytes.data() + place.nOffset, &v, 4);  // little-endian host
      const Outcome o = Download(f, bytes);
      if (o.bRefused) {
        if (o.strReason.empty() || o.strReason[0] == '<') failures += "\n  " + std::to_string(v) + ": refused without a reason";
        continue;
      }
      ++nSent;
      if (o.differences.empty()) {
        // Sent as drawn: it runs as opened too.
        if (const std::string run = RunsOtherwise(f, bytes, ClockOfRow(i + static_cast<size_t>(v))); !run.empty())
          failures += "\n  " + std::to_string(v) + ": runs otherwise than opened, " + run;
        continue;
      }
      failures += "\n  " + std::to_string(v) + ": " + o.differences.front();
      if (o.differences.size() > 1) failures += " (+" + std::to_string(o.differences.size() - 1) + " more)";
    }
    if (!failures.empty())
      ADD_FAILURE() << f.name << ", " << sentasdrawn::Label(place.nBlock) << " (type " << place.nType << ") " << place.field
                    << " (file offset " << place.nOffset << ") changed to" << failures;
  }
  // Many changes leave a program that is sent: a table of refusals shows nothing.
  if (nRows >= 40) EXPECT_GT(4 * nSent, nRows) << "rows sent";
}

// The wires' records of a file are changed too: the numbers and pins at
// their ends.
CorpusFile WithWires(CorpusFile f) {
  f.bWires = true;
  return f;
}

}  // namespace

// Each table in parts, which ctest runs side by side (under the sanitizers in
// more of them, every value of the table in each): one part of a table takes
// a few seconds.
constexpr int kTableParts = kSanitized ? 24 : 4;

class SentAsDrawnSeeds : public ::testing::TestWithParam<int> {};
TEST_P(SentAsDrawnSeeds, TheSeedFilesWithAnyIntOfARecordOrWireChanged) {
  for (const CorpusFile& f : SeedFiles()) ExpectEveryIntSentAsDrawnOrRefused(WithWires(f), GetParam(), kTableParts);
}
INSTANTIATE_TEST_SUITE_P(Parts, SentAsDrawnSeeds, ::testing::Range(0, kTableParts));

class SentAsDrawnEveryType : public ::testing::TestWithParam<int> {};
constexpr int kEveryTypeParts = kSanitized ? 48 : 8;

TEST_P(SentAsDrawnEveryType, EveryBlockTypeWithAnyIntOfItsRecordOrWireChanged) {
  InitDocumentClasses();
  const std::vector<CorpusFile> files = EveryTypeFiles();
  for (size_t i = static_cast<size_t>(GetParam()); i < files.size(); i += kEveryTypeParts)
    ExpectEveryIntSentAsDrawnOrRefused(WithWires(files[i]));
}

INSTANTIATE_TEST_SUITE_P(Parts, SentAsDrawnEveryType, ::testing::Range(0, kEveryTypeParts));

class SentAsDrawnLadder : public ::testing::TestWithParam<int> {};
TEST_P(SentAsDrawnLadder, ALadderWithAnyIntOfARecordOrWireChanged) {
  ExpectEveryIntSentAsDrawnOrRefused(WithWires(TimerLadder()), GetParam(), kTableParts);
}
INSTANTIATE_TEST_SUITE_P(Parts, SentAsDrawnLadder, ::testing::Range(0, kTableParts));

class SentAsDrawnEveryElement : public ::testing::TestWithParam<int> {};
TEST_P(SentAsDrawnEveryElement, EveryElementKindWithAnyIntOfARecordOrWireChanged) {
  ExpectEveryIntSentAsDrawnOrRefused(WithWires(EveryElement()), GetParam(), kTableParts);
}
INSTANTIATE_TEST_SUITE_P(Parts, SentAsDrawnEveryElement, ::testing::Range(0, kTableParts));

// Clipboard data of another client: I1 starts an on-delay B0 (3 s) that
// drives Q1; an AND B1 of I2, inverted I3 and B0 drives Q2; an amplifier B2
// takes AI1 to AQ1. Pasted into a new program, then downloaded.
class SentAsDrawnClipboard : public ::testing::TestWithParam<int> {};
TEST_P(SentAsDrawnClipboard, ClipboardDataWithAnyIntOfARecordOrWireChanged) {
  FuzzWindowsReady();  // the paste's notices answered without a window
  simtest::SimDoc s;
  s.doc.m_hardware.SetModel(imagetest::kNewerModel);
  CBlockObj* timer = s.Put(BLOCK_TYPE_DPR, FIRST_FUNCTION_BLOCK_NUMBER);
  CBlockObj* gate = s.Put(BLOCK_TYPE_AND, FIRST_FUNCTION_BLOCK_NUMBER + 1);
  CBlockObj* amp = s.Put(BLOCK_TYPE_AAMP, FIRST_FUNCTION_BLOCK_NUMBER + 2);
  timer->m_nTime1High = 3;
  s.Wire(s.Put(BLOCK_TYPE_IN, 100, 0), BLOCK_FIRST_OUTPUT, timer, 0);
  s.Wire(s.Put(BLOCK_TYPE_IN, 101, 1), BLOCK_FIRST_OUTPUT, gate, 0);
  s.Wire(s.Put(BLOCK_TYPE_IN, 102, 2), BLOCK_FIRST_OUTPUT, gate, 1);
  gate->m_bPinInvert[1] = TRUE;
  s.Wire(timer, BLOCK_FIRST_OUTPUT, gate, 2);
  s.Wire(timer, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_OUT, 600, 0), 0);
  s.Wire(gate, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_OUT, 601, 1), 0);
  s.Wire(s.Put(BLOCK_TYPE_ANALOGIN, 4000, 0), BLOCK_FIRST_OUTPUT, amp, 0);
  s.Wire(amp, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_ANALOGOUT, 4230, 0), 0);
  LayOut(s.doc, 4);
  simtest::RouteWires(s.doc);
  CObList comments;
  const CorpusFile data{"clipboard data", WriteClipboardRecords(s.doc.m_blockList, s.doc.m_lineList, comments), {}, true};
  ExpectEveryIntSentAsDrawnOrRefused(WithWires(data), GetParam(), kTableParts);
}
INSTANTIATE_TEST_SUITE_P(Parts, SentAsDrawnClipboard, ::testing::Range(0, kTableParts));

// Clipboard data of another ladder: the timer ladder's rungs without the
// power rail (no copy takes a wire from the rail), pasted into a new ladder
// program, then downloaded. The wires' ends are changed too: a wire to a
// block that neither the data nor the program holds, or to the rail's own
// number, is never sent as a wire from the rail nor as another wire than the
// one drawn.
class SentAsDrawnLadderClipboard : public ::testing::TestWithParam<int> {};
TEST_P(SentAsDrawnLadderClipboard, LadderClipboardDataWithAnyIntOfARecordOrWireChanged) {
  FuzzWindowsReady();
  ExpectEveryIntSentAsDrawnOrRefused(LadderClipboardData(), GetParam(), kTableParts);
}
INSTANTIATE_TEST_SUITE_P(Parts, SentAsDrawnLadderClipboard, ::testing::Range(0, kTableParts));

// A ladder's coil writes an output, a flag or an open connector, an analog
// output element an analog output or flag: one naming another operand (an
// input, a number past the outputs or flags, a function block) would be sent
// as no write at all while it is drawn. Opened or pasted, it is refused naming
// the coil; one it may write is sent as drawn.
TEST(SentAsDrawn, ALadderCoilWritesOnlyWhatACoilCan) {
  FuzzWindowsReady();
  const struct Row {
    int nType, nOperand;
    bool bSent;
  } kRows[] = {{BLOCK_TYPE_RELAYCOIL, 607, true},    {BLOCK_TYPE_RELAYCOIL, 1316 + 511, true},
               {BLOCK_TYPE_RELAYCOIL, 4800, true},   {BLOCK_TYPE_INVOUT, 727, true},
               {BLOCK_TYPE_AOUTLAD, 4231, true},     {BLOCK_TYPE_AOUTLAD, 4288, true},
               {BLOCK_TYPE_RELAYCOIL, 100, false},   {BLOCK_TYPE_RELAYCOIL, 728, false},
               {BLOCK_TYPE_RELAYCOIL, 9000, false},  {BLOCK_TYPE_RELAYCOIL, 4230, false},
               {BLOCK_TYPE_INVOUT, 1316 + 512, false}, {BLOCK_TYPE_AOUTLAD, 600, false},
               {BLOCK_TYPE_AOUTLAD, 4000, false}};
  for (const CorpusFile& f : {TimerLadder(), LadderClipboardData()}) {
    SCOPED_TRACE(f.name);
    const RecordBlocks records(f);
    std::map<int, size_t> linkAt;  // by type: where the first element's operand lies
    for (const IntPlace& p : IntPlaces(f))
      if (p.field == "link") linkAt.emplace(p.nType, p.nOffset);
    ForEachRow(kRows, [&](const Row& r) {
      SCOPED_TRACE(testing::Message() << "type " << r.nType << " operand " << r.nOperand);
      ASSERT_TRUE(linkAt.count(r.nType));
      std::vector<BYTE> bytes = f.bytes;
      std::memcpy(bytes.data() + linkAt[r.nType], &r.nOperand, 4);
      const Outcome o = Download(f, bytes);
      EXPECT_EQ(o.bRefused, !r.bSent) << o.strReason;
      EXPECT_EQ(o.differences, std::vector<std::string>{});
      if (!r.bSent) {
        EXPECT_NE(o.strReason.find("writes an operand that no element of its type can write"), std::string::npos)
            << o.strReason;
      }
    });
  }
}

// One field of each kind of time, date and choice, set in the table's
// program of its type and opened as a file: each value a row names is sent as
// drawn, put back as the page puts it back and sent so, or refused naming the
// block (a timer's time outside what its page takes where the file opens).
TEST(SentAsDrawn, TimesDatesAndChoicesAtTheEdgesOfTheirFields) {
  InitDocumentClasses();
  using Set = void (*)(CBlockObj& b, CBlockObj& other, int v);
  struct Row {
    const char* name;
    int nType;
    WORD wModel;
    Set set;
    std::vector<int> sent, refused;
    std::vector<int> putBack = {};  // sent as the page puts them back
    bool bPageRange = false;        // refused where the file opens, outside what the page takes
  };
  constexpr WORD kNewer = imagetest::kNewerModel, kOlder = imagetest::kOlderModel;
  const Row kRows[] = {
      {"the hundredths of a time in seconds", 400, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Base = 2, b.m_nTime1High = 1, b.m_nTime1Low = v; },
       {0, 99}, {100, -1, 9000}, {}, true},
      {"the seconds of a time in minutes", 402, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Base = 1, b.m_nTime1High = 10, b.m_nTime1Low = v; },
       {59}, {}, {60, 89}},
      {"the minutes of a second time in hours", 406, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime2Base = 0, b.m_nTime2High = 2, b.m_nTime2Low = v; },
       {59}, {}, {60}},
      {"the stairway's pre-warning in parameter 2's base", 408, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime2Base = 2, b.m_nTime4Low = v; }, {99}, {100, 101}, {}, true},
      {"the older series: a time in the base of its own", 400, kOlder,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Base = v, b.m_nTime2Base = (v + 1) % 3, b.m_nTime1High = 1; },
       {0, 1, 2}, {}},
      {"the older series: a reference flag without a block leaves parameter 2 drawn", 407, kOlder,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nOptH = v, b.m_pRefBlock[0] = nullptr, b.m_nTime2Low = 5; },
       {0, 1, -1, 72}, {}},
      {"the stairway names a block for T without its flag", 408, kNewer,
       [](CBlockObj& b, CBlockObj& other, int v) {
         b.m_nOptI = 0, b.m_pRefBlock[1] = v ? &other : nullptr, b.m_nTime2Base = 2, b.m_nRef2Base = 0;
       },
       {0, 1}, {}},
      {"the hours counter's interval minutes", 801, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nOptH = 0, b.m_pRefBlock[0] = nullptr, b.m_nTime1Low = v; },
       {59}, {60, -1}, {}, true},
      {"the hours counter's time at its page's top", 801, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime2High = 99999, b.m_nTime2Low = v; }, {59}, {60}, {}, true},
      {"a weekly cam's on minute", 410, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { static_cast<CBlockTime&>(b).m_nCamOn[0][1] = v; }, {59}, {-1}, {60},
       true},
      {"a weekly cam's day", 410, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) {
         auto& t = static_cast<CBlockTime&>(b);
         t.m_nCamDays[1][3] = v, t.m_bCamOnDisabled[1] = FALSE;
       },
       {0, 1, -1, 2, 59}, {}},
      {"a yearly timer's day", 411, kNewer, [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Low = v; }, {1, 31},
       {0, 32, 255, 256, -1}, {}, true},
      {"a yearly timer's month", 411, kOlder, [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime2High = v; }, {1, 12},
       {0, 13, 254, 255, -1}, {}, true},
      {"a yearly timer's year", 411, kNewer, [](CBlockObj& b, CBlockObj&, int v) { b.m_nOptF = v; }, {2000, 2099},
       {}, {0, 65535, 65536, -1}},
      {"an astronomical clock's degrees", 412, kNewer, [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime2Low = v; },
       {0, 89}, {91, 255, 256, -1}, {}, true},
      {"an astronomical clock's time zone", 412, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime2Base = v; }, {0, 12, 13, 23}, {24, 267, 268, -1}, {}, true},
      {"the samples of an average", 822, kNewer, [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Low = v; },
       {1}, {}, {65535, 65536, -1}},
      {"the errors an error detection watches", 823, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Low = v; }, {0, 1, 2, 3, -1}, {}},
      {"the data area of an array", 844, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Low = v, b.m_nTime2Low = 3; }, {0, 1, 2}, {3, -1}, {}, true},
      {"the data area of a checksum", 856, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Low = v; }, {0}, {1, 2, 3, -1}, {}, true},
      {"the count of an array", 844, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime2High = v; }, {1, 32}, {0, 33, 32767, -32768, 32768, 70000}, {},
       true},
      {"the pin of a pulse train", 851, kNewer, [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Low = v; },
       {0, 3}, {4, 65535, 65536, -1}, {}, true},
      {"a UDC block's request cycle", 855, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) { b.m_nTime1Base = v; }, {0, 1, 9999},
       {10000, 65534, 65535, 65536, 0x1000000, -1}, {}, true},
      // The page selects the command a function code names, the view draws
      // the command, the device is sent the code.
      {"a Modbus read's function code beside command 02", 813, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) {
         auto& m = static_cast<CBlockMR&>(b);
         m.m_byReq[CBlockMR::REQ_COMMAND] = 1, m.m_byReq[CBlockMR::REQ_FUNCTION] = static_cast<BYTE>(v);
       },
       {0, 1, 2, 4, 5, 6, 99, 255}, {}},
      {"a Modbus write's function code beside command 06", 814, kNewer,
       [](CBlockObj& b, CBlockObj&, int v) {
         auto& m = static_cast<CBlockMR&>(b);
         m.m_byReq[CBlockMR::REQ_COMMAND] = 1, m.m_byReq[CBlockMR::REQ_FUNCTION] = static_cast<BYTE>(v);
       },
       {0, 2, 5, 6, 15, 16, 99}, {}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    for (const int nOutcome : {0, 1, 2}) {
      const bool bSent = nOutcome != 1;
      for (const int v : nOutcome == 0 ? row.sent : nOutcome == 1 ? row.refused : row.putBack) {
        SCOPED_TRACE(v);
        imagetest::ImageDoc d(row.wModel);
        CBlockObj* b = savedprogram::Build(d, savedprogram::CaseOf(row.nType));
        row.set(*b, *d.doc.FindBlockByNumber(FIRST_FUNCTION_BLOCK_NUMBER + 1), v);
        LayOut(d.doc, 3);
        const std::vector<BYTE> file = savedprogram::Saved(d.doc);
        const Outcome o = sentasdrawn::DownloadFile(file.data(), file.size());
        if (bSent) {
          EXPECT_FALSE(o.bRefused) << o.strReason;
          EXPECT_EQ(o.differences, std::vector<std::string>{});
        } else if (row.bPageRange) {
          EXPECT_TRUE(o.bRefused);
          EXPECT_NE(o.strReason.find("of B3 ["), std::string::npos) << o.strReason;
          EXPECT_NE(o.strReason.find("outside the range its page takes"), std::string::npos) << o.strReason;
        } else {
          EXPECT_TRUE(o.bRefused);
          EXPECT_EQ(o.strReason, "A setting of B3 lies outside the range the device can store.");
        }
      }
    }
  }
}

// A message text's value element whose kind or parameter is not the one its
// image record carries back (a parameter other than the one its position
// names, a graphic value other than its value index names) is left out with
// a word when it opens; what neither the record carries nor the page draws
// (the position of a value the image carries alone, an on/off text's or a
// graph's parameter) is put back. Whatever is sent reads back as drawn. Rows of each kind of
// record, the sound element first.
TEST(SentAsDrawn, MessageElementsKindAndParameterAsTheirRecordsCarryThem) {
  InitDocumentClasses();
  const CArray<int, int> counterParams = GetMessageTextParams(BLOCK_TYPE_COUNTER, TRUE);
  const CArray<int, int> counterGraphics = GetGraphicParams(BLOCK_TYPE_COUNTER);
  const int nAnalog = FirstMessageTextEntry(BLOCK_TYPE_ANALOGIN);
  ASSERT_GE(counterParams.GetSize(), 2);
  ASSERT_GE(counterGraphics.GetSize(), 1);
  ASSERT_GE(nAnalog, 0);
  const int kCounter = FIRST_FUNCTION_BLOCK_NUMBER, kMsg = FIRST_FUNCTION_BLOCK_NUMBER + 1;
  const struct Row {
    const char* name;
    int nKind, nBlock, nParam, nValueIndex;
    bool bKept;       // the element stays on its page
    int nWidth = -1;  // its width when not its kind's usual one
    int nLine = 1;
  } rows[] = {
      {"counter parameter at its position", 0, kCounter, counterParams[0], 0, true},
      {"counter parameter of another position", 0, kCounter, counterParams[1], 0, false},
      {"counter parameter past its position", 1, kCounter, counterParams[0], 0, false},
      {"counter parameter far off", 0, kCounter, 4718608, 0, false},
      {"counter parameter of a negative kind", -2, kCounter, counterParams[0], 0, false},
      {"own time", WIDGET_PARAM, kMsg, 34, 0, true},
      {"own time at a position", 0, kMsg, 34, 0, true},
      {"own time of a kind naming no position", -262145, kMsg, 34, 0, true},
      {"own time of a far kind", 1226309632, kMsg, 34, 0, true},
      {"own time of another value", WIDGET_PARAM, kMsg, 9, 0, false},
      {"analog input", WIDGET_PARAM, 4001, nAnalog, 0, true},
      {"analog input at its position", 0, 4001, nAnalog, 0, true},
      {"analog input of a kind naming no position", -65281, 4001, nAnalog, 0, true},
      {"analog input of a kind past its list", 14, 4001, nAnalog, 0, true},
      {"analog input of another parameter", WIDGET_PARAM, 4001, nAnalog + 1024, 0, false},
      {"bar graph of its value", WIDGET_BAR, kCounter, counterGraphics[0], 0, true},
      {"bar graph of another parameter", WIDGET_BAR, kCounter, counterGraphics[0] + 63942, 0, false},
      {"bar graph of no width", WIDGET_BAR, kCounter, counterGraphics[0], 0, false, 0},
      {"bar graph of one cell", WIDGET_BAR, kCounter, counterGraphics[0], 0, true, 1},
      {"on/off text", WIDGET_ONOFF, kCounter, FirstMessageTextEntry(BLOCK_TYPE_COUNTER), 0, true},
      {"on/off text naming another parameter", WIDGET_ONOFF, kCounter, 109, 0, true},
      {"graph picture", WIDGET_GRAPH, -1, -1, 0, true},
      {"graph picture naming a parameter", WIDGET_GRAPH, -1, -16777217, 0, true},
      {"graph picture below the first line", WIDGET_GRAPH, -1, -1, 0, false, -1, 2},
      {"scope on the second line", WIDGET_SCOPE, kCounter, counterGraphics[0], 0, true, -1, 2},
      {"scope on the third line", WIDGET_SCOPE, kCounter, counterGraphics[0], 0, false, -1, 3},
      {"pointer on the last line", WIDGET_POINTER, kCounter, counterGraphics[0], 0, false, -1, 4},
  };
  std::vector<CString> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line); });
  ForEachRow(rows, [&](const Row& r) {
    SCOPED_TRACE(r.name);
    simtest::SimDoc s;
    s.doc.m_hardware.SetModel(imagetest::kNewerModel);
    s.Put(BLOCK_TYPE_COUNTER, kCounter);
    auto* msg = static_cast<CBlockMSGTEXT*>(s.Put(BLOCK_TYPE_MSGTEXT, kMsg));
    s.Put(BLOCK_TYPE_ANALOGIN, 4001, 1);
    ASSERT_NE(msg, nullptr);
    auto* w = new CWidget(0, 0, 0, 0, 0x808080);
    w->m_nLine = r.nLine, w->m_nColumn = 1;
    w->m_nWidth = r.nWidth >= 0                                     ? r.nWidth
                  : r.nKind == WIDGET_GRAPH || r.nKind == WIDGET_BAR || r.nKind == WIDGET_SCOPE || r.nKind == WIDGET_POINTER ? 12
                  : r.nKind == WIDGET_ONOFF                          ? 8
                                                                     : std::max(GetParameterWidth(r.nParam), 1);
    w->m_nKind = r.nKind, w->m_nBlockId = r.nBlock, w->m_nParamId = r.nParam, w->m_nValueIndex = r.nValueIndex;
    msg->m_aWidgets[r.nLine - 1].Add(w);
    const std::vector<BYTE> bytes = docfile::SaveBytes(s.doc);
    words.clear();
    const Outcome o = sentasdrawn::DownloadFile(bytes.data(), bytes.size());
    EXPECT_TRUE(!o.bRefused || (!o.strReason.empty() && o.strReason[0] != '<')) << o.strReason;
    EXPECT_TRUE(o.differences.empty()) << o.differences.front();
    EXPECT_EQ(words.empty(), r.bKept) << (words.empty() ? std::string("kept") : words.front().ToUtf8());
  });
  SetWidgetLeftOutNotice(nullptr);
}

// Each element of a message text takes the LCD cells the device shows it in
// and the bytes of its record from its column, on the lines its kind spans
// (a scope or pointer three, a graph picture all four); the device passes
// over an element that begins within those of another, and a line of the
// older series holds one element. Such an element is left out with a word
// when it opens, and a program holding one (made by no door) is refused by
// name; whatever is sent reads back as drawn. Rows of each kind that takes
// more than its own cell, the element just past it first.
TEST(SentAsDrawn, MessageElementsWithinAnothersCellsAreLeftOut) {
  InitDocumentClasses();
  const int kCounter = FIRST_FUNCTION_BLOCK_NUMBER, kMsg = FIRST_FUNCTION_BLOCK_NUMBER + 1;
  const int nNewerParam = GetMessageTextParams(BLOCK_TYPE_COUNTER, TRUE)[0];
  const int nOlderParam = GetMessageTextParams(BLOCK_TYPE_COUNTER, FALSE)[0];
  const int nGraphic = GetGraphicParams(BLOCK_TYPE_COUNTER)[0];
  const int nAnalog = FirstMessageTextEntry(BLOCK_TYPE_ANALOGIN);
  const int nValueCells = GetParameterWidth(nNewerParam), nOwnCells = GetParameterWidth(34);
  ASSERT_GT(nValueCells, 1);
  struct Element {
    int nKind, nBlock, nParam, nLine, nColumn, nWidth;
  };
  const auto value = [&](int l, int c) { return Element{0, kCounter, nNewerParam, l, c, nValueCells}; };
  const auto bar = [&](int l, int c, int w) { return Element{WIDGET_BAR, kCounter, nGraphic, l, c, w}; };
  const auto chart = [&](int nKind, int l, int c) { return Element{nKind, kCounter, nGraphic, l, c, 12}; };
  const auto analog = [&](int l, int c) { return Element{WIDGET_PARAM, 4001, nAnalog, l, c, GetParameterWidth(nAnalog)}; };
  const auto onoff = [&](int l, int c) {
    return Element{WIDGET_ONOFF, kCounter, FirstMessageTextEntry(BLOCK_TYPE_COUNTER), l, c, 8};
  };
  const auto own = [&](int l, int c) { return Element{WIDGET_PARAM, kMsg, 34, l, c, nOwnCells}; };
  const auto older = [&](int l, int c) { return Element{0, kCounter, nOlderParam, l, c, GetParameterWidth(nOlderParam)}; };
  const struct Row {
    const char* name;
    bool bNewer;
    int nSet;
    Element first, second;  // as listed
    int nLeftOut;           // which of them is left out: 1, 2, or 0 for neither
  } rows[] = {
      {"a value just past a bar graph", true, 0, bar(2, 14, 3), value(2, 17), 0},
      {"an analog value within a bar graph", true, 0, bar(2, 14, 5), analog(2, 17), 2},
      {"a value on a bar graph's last cell", true, 0, bar(1, 1, 5), value(1, 5), 2},
      {"a value within a one-cell bar graph's record", true, 0, bar(1, 1, 1), value(1, 2), 2},
      {"a value just past a value", true, 0, value(1, 1), value(1, 1 + nValueCells), 0},
      {"a value on a value's last cell", true, 0, value(1, 1), value(1, nValueCells), 2},
      {"a value within a bar graph listed after it", true, 0, value(3, 4), bar(3, 2, 4), 1},
      {"a value just past an on/off text", true, 0, onoff(1, 1), value(1, 9), 0},
      {"a value within an on/off text", true, 0, onoff(1, 1), value(1, 8), 2},
      {"a value just past the own time", true, 0, own(1, 1), value(1, 1 + nOwnCells), 0},
      {"a value within the own time", true, 0, own(1, 1), value(1, nOwnCells), 2},
      {"a value beside a scope's second line", true, 0, chart(WIDGET_SCOPE, 1, 1), value(2, 13), 0},
      {"a value within a scope's second line", true, 0, chart(WIDGET_SCOPE, 1, 1), value(2, 12), 2},
      {"a value below a scope", true, 0, chart(WIDGET_SCOPE, 1, 1), value(4, 1), 0},
      {"a value within a pointer's third line", true, 0, chart(WIDGET_POINTER, 2, 1), value(4, 5), 2},
      {"a value beside a graph picture", true, 0, Element{WIDGET_GRAPH, -1, -1, 1, 1, 12}, value(3, 13), 0},
      {"a value within a graph picture's third line", true, 0, Element{WIDGET_GRAPH, -1, -1, 1, 1, 12}, value(3, 12), 2},
      {"a value within a bar graph of the second set", true, 1, bar(1, 1, 5), value(1, 3), 2},
      {"older series: values on two lines", false, 0, older(1, 1), older(2, 1), 0},
      {"older series: a second value on a line", false, 0, older(1, 1), older(1, 13 - GetParameterWidth(nOlderParam)), 2},
  };
  std::vector<CString> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line); });
  ForEachRow(rows, [&](const Row& r) {
    SCOPED_TRACE(r.name);
    simtest::SimDoc s;
    s.doc.m_hardware.SetModel(r.bNewer ? imagetest::kNewerModel : imagetest::kOlderModel);
    s.Put(BLOCK_TYPE_COUNTER, kCounter);
    auto* msg = static_cast<CBlockMSGTEXT*>(s.Put(BLOCK_TYPE_MSGTEXT, kMsg));
    if (r.bNewer) s.Put(BLOCK_TYPE_ANALOGIN, 4001, 1);
    ASSERT_NE(msg, nullptr);
    for (const Element& e : {r.first, r.second}) {
      auto* w = new CWidget(20 * (e.nColumn - 1), 37 * (e.nLine - 1), 20 * e.nWidth, 37, 0x808080);
      w->m_nLine = e.nLine, w->m_nColumn = e.nColumn, w->m_nWidth = e.nWidth;
      w->m_nKind = e.nKind, w->m_nBlockId = e.nBlock, w->m_nParamId = e.nParam;
      (r.nSet == 0 ? msg->m_aWidgets : msg->m_aWidgets2)[e.nLine - 1].Add(w);
    }
    // Made by no door: the download refuses the second element by name.
    sentasdrawn::Image image;
    std::string reason;
    const bool bSent = sentasdrawn::Encode(s.doc, &image, &reason);
    const Element& out = r.nLeftOut == 1 ? r.first : r.second;
    const std::string where = "(line " + std::to_string(out.nLine) + ", column " + std::to_string(out.nColumn) +
                              ") lies within the cells of another element";
    if (!r.nLeftOut)
      EXPECT_TRUE(bSent) << reason;
    else
      EXPECT_NE(reason.find(where), std::string::npos) << reason;

    const std::vector<BYTE> bytes = docfile::SaveBytes(s.doc);
    words.clear();
    const Outcome o = sentasdrawn::DownloadFile(bytes.data(), bytes.size());
    EXPECT_TRUE(!o.bRefused || (!o.strReason.empty() && o.strReason[0] != '<')) << o.strReason;
    EXPECT_TRUE(o.differences.empty()) << o.differences.front();
    EXPECT_EQ(words.empty(), r.nLeftOut == 0) << (words.empty() ? std::string("kept") : words.front().ToUtf8());
    if (!words.empty()) {
      EXPECT_NE(words.front().ToUtf8().find(where), std::string::npos) << words.front().ToUtf8();
    }
  });
  SetWidgetLeftOutNotice(nullptr);
}

// A ladder's message text shows the operands its elements read and write:
// the ladder goes as its conversion, each element is sent and read back as
// drawn, and the download's own read-back lets it go. A ladder holds no block
// of a function block diagram: a file that brings one beside the elements
// (an output block beside the coil that writes its output, an analog flag no
// element reads) is refused naming it, in the interface's language, for the
// device would run the coil while the simulation read the lone block.
TEST(SentAsDrawn, ALaddersMessageElementsShowItsOperandsAndNoLoneBlockOfADiagram) {
  InitDocumentClasses();
  const int kMsg = FIRST_FUNCTION_BLOCK_NUMBER;
  const struct Row {
    const char* name;
    int nKind, nBlock, nParam;
    bool bCoilWrites;  // a second rung's coil writes the operand
    int nHeldType;    // a lone block of the diagram the file holds of the number, 0 for none
    int nBase;        // the first number of its kind
    const char* pszRefusedName;  // what the refusal names, nullptr where the file opens
  } rows[] = {
      {"an input a contact reads", WIDGET_ONOFF, 100, FirstMessageTextEntry(BLOCK_TYPE_IN), false, 0, 100, nullptr},
      {"an output the coil writes", WIDGET_ONOFF, 600, FirstMessageTextEntry(BLOCK_TYPE_OUT), false, 0, 600, nullptr},
      // As an earlier ladder's page saved it: the door puts back what the upload reads.
      {"an input without its parameter", WIDGET_ONOFF, 100, 0, false, 0, 100, nullptr},
      {"an output without its parameter", WIDGET_ONOFF, 600, 0, false, 0, 600, nullptr},
      {"a flag a coil writes", WIDGET_ONOFF, 1317, FirstMessageTextEntry(BLOCK_TYPE_FLAG), true, 0, 1316, nullptr},
      {"a graph picture", WIDGET_GRAPH, -1, -1, false, 0, 0, nullptr},
      {"a lone analog flag", WIDGET_PARAM, 4289, FirstMessageTextEntry(BLOCK_TYPE_ANALOGFLAG), false,
       BLOCK_TYPE_ANALOGFLAG, 4288, "AM1 "},
      {"a lone analog input", WIDGET_PARAM, 4001, FirstMessageTextEntry(BLOCK_TYPE_ANALOGIN), false,
       BLOCK_TYPE_ANALOGIN, 4000, "AI001"},
      {"a lone input", WIDGET_ONOFF, 102, FirstMessageTextEntry(BLOCK_TYPE_IN), false, BLOCK_TYPE_IN, 100, "I002"},
      {"an output block beside its coil", WIDGET_ONOFF, 600, FirstMessageTextEntry(BLOCK_TYPE_OUT), false,
       BLOCK_TYPE_OUT, 600, "Q000"},
  };
  std::vector<CString> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line); });
  ForEachRow(rows, [&](const Row& r) {
    SCOPED_TRACE(r.name);
    simtest::SimDoc lad(LANGUAGE_LAD);
    lad.doc.m_hardware.SetModel(imagetest::kNewerModel);
    CPowerBusObj* bus = lad.PowerBus();
    bus->m_nWidth = 5;
    bus->m_nHeight = 600;
    CBlockObj* contact = lad.Put(BLOCK_TYPE_MAKE, 12000, 100);
    lad.Wire(bus, BLOCK_FIRST_OUTPUT, contact, 0);
    lad.Wire(contact, BLOCK_FIRST_OUTPUT, lad.Put(BLOCK_TYPE_RELAYCOIL, 21000, 600), 0);
    if (r.bCoilWrites) {
      CBlockObj* second = lad.Put(BLOCK_TYPE_MAKE, 12001, 101);
      second->m_ptPos = {60, 120};
      lad.Wire(bus, BLOCK_FIRST_OUTPUT, second, 0);
      lad.Wire(second, BLOCK_FIRST_OUTPUT, lad.Put(BLOCK_TYPE_RELAYCOIL, 21001, r.nBlock), 0);
    }
    auto* msg = static_cast<CBlockMSGTEXT*>(lad.Put(BLOCK_TYPE_MSGTEXT, kMsg));
    ASSERT_NE(msg, nullptr);
    msg->m_ptPos = {200, 160};
    if (r.nHeldType) lad.Put(r.nHeldType, r.nBlock, r.nBlock - r.nBase)->m_ptPos = {300, 300};
    const int nWidth = r.nKind == WIDGET_GRAPH ? 12 : r.nKind == WIDGET_ONOFF ? 8 : GetParameterWidth(r.nParam);
    auto* w = new CWidget(100, 37, 20 * nWidth, 37, 0x808080);
    w->m_nLine = 1, w->m_nColumn = 6, w->m_nWidth = nWidth;
    w->m_nKind = r.nKind, w->m_nBlockId = r.nBlock, w->m_nParamId = r.nParam;
    msg->m_aWidgets[0].Add(w);
    const std::vector<BYTE> bytes = savedprogram::Saved(lad.doc);
    words.clear();
    const Outcome o = sentasdrawn::DownloadFile(bytes.data(), bytes.size(), true);
    EXPECT_TRUE(words.empty()) << words.front().ToUtf8();
    if (r.pszRefusedName) {
      ASSERT_TRUE(o.bRefused);
      EXPECT_NE(o.strReason.find(r.pszRefusedName), std::string::npos) << o.strReason;
      EXPECT_NE(o.strReason.find("ladder diagram cannot hold"), std::string::npos) << o.strReason;
      return;
    }
    EXPECT_FALSE(o.bRefused) << o.strReason;
    EXPECT_TRUE(o.differences.empty()) << o.differences.front();
  });
  SetWidgetLeftOutNotice(nullptr);
}

// ---------------------------------------------------------------------------
// The fuzz target of the same property: its seeds (files and clipboard data)
// and every case it found.


namespace {
void ReplayWithoutFault(const char* folder, size_t atLeast) {
  fuzzreplay::Replay(folder, atLeast, [](const uint8_t* data, size_t size) {
    const std::string fault = SentAsDrawnFault(data, size);
    EXPECT_EQ(fault, "");
    return 0;
  });
}

// Found cases the comparison of the tests' own (SentFields.h) or the naming
// of refusals finds sent otherwise than drawn today:
const std::set<std::string> kSentOtherwiseToday = {};
}  // namespace

TEST(SentAsDrawnFuzzReplay, SeedsAreSentAsDrawn) { ReplayWithoutFault("sent_as_drawn_corpus", 22); }

// Writes the table's programs of every type into $FENRA_SENT_AS_DRAWN_DIR,
// to edit and download by hand.
TEST(SentAsDrawn, DISABLED_WriteTypePrograms) {
  const char* dir = std::getenv("FENRA_SENT_AS_DRAWN_DIR");
  ASSERT_NE(dir, nullptr);
  InitDocumentClasses();
  for (const CorpusFile& f : EveryTypeFiles()) {
    std::string name = f.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    docfile::WriteAll(std::filesystem::path(dir) / (name + ".qfb"), f.bytes);
  }
  docfile::WriteAll(std::filesystem::path(dir) / "timer_ladder.qld", TimerLadder().bytes);
  // I3 - on-delay B0 (3 s) - Q1, wired and routed as drawn by hand.
  simtest::SimDoc s;
  s.doc.m_hardware.SetModel(imagetest::kNewerModel);
  CBlockObj* in = s.Put(BLOCK_TYPE_IN, 102, 2);
  CBlockObj* timer = s.Put(BLOCK_TYPE_DPR, FIRST_FUNCTION_BLOCK_NUMBER);
  CBlockObj* out = s.Put(BLOCK_TYPE_OUT, 600, 0);
  in->m_ptPos = {60, 200};
  timer->m_ptPos = {220, 200};
  out->m_ptPos = {400, 200};
  timer->m_nTime1High = 3;
  s.Wire(in, BLOCK_FIRST_OUTPUT, timer, 0);
  s.Wire(timer, BLOCK_FIRST_OUTPUT, out, 0);
  simtest::RouteWires(s.doc);
  docfile::WriteAll(std::filesystem::path(dir) / "on_delay.qfb", docfile::SaveBytes(s.doc));
}

TEST(SentAsDrawnFuzzReplay, FoundCasesAreSentAsDrawnOrRefused) {
  fuzzreplay::ReplayApart("sent_as_drawn_crashes", 290, kSentOtherwiseToday, false, [](const uint8_t* data, size_t size) {
    EXPECT_EQ(SentAsDrawnFault(data, size), "");
    return 0;
  });
}
TEST(SentAsDrawnFuzzReplay, DISABLED_FoundCasesSentOtherwiseToday) {
  fuzzreplay::ReplayApart("sent_as_drawn_crashes", 290, kSentOtherwiseToday, true, [](const uint8_t* data, size_t size) {
    EXPECT_EQ(SentAsDrawnFault(data, size), "");
    return 0;
  });
}

// The device tells an ATP port by its address 0: a port opened with a model
// and an address that say otherwise of each other, or an address beyond the
// page's range, is read back as the model its page shows, with the address
// the page shows beside it.
TEST(SentAsDrawn, SerialPortModelsReadBackAsOpened) {
  InitDocumentClasses();
  struct Row {
    int nModel, nAddress, nOpened;
  };
  constexpr int kSlave = 0, kMaster = 1, kAtp = 2;
  const Row kRows[] = {{kMaster, 0, 1}, {kSlave, 0, 1}, {kAtp, 7, 0}, {kAtp, 0, 0}, {kMaster, 5, 5}, {kSlave, 255, 255},
                         {kSlave, 329985, 255}, {kMaster, 256, 255}, {kSlave, -7, 1}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(testing::Message() << "model " << row.nModel << " address " << row.nAddress);
    imagetest::ImageDoc d;
    savedprogram::Build(d, savedprogram::CaseOf(BLOCK_TYPE_MR));
    LayOut(d.doc, 3);
    for (ComPortSettings& port : d.doc.m_comPorts) port.nModel = row.nModel, port.nDeviceAddress = row.nAddress;
    const std::vector<BYTE> file = savedprogram::Saved(d.doc);

    sentasdrawn::ViewedDoc opened;
    CActiveDocumentScope scope(&opened.doc);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(opened.doc, file.data(), file.size(), &error)) << error.ToUtf8();
    sentasdrawn::Image image;
    std::string reason;
    ASSERT_TRUE(sentasdrawn::Encode(opened.doc, &image, &reason)) << reason;
    sentasdrawn::ViewedDoc back;
    ASSERT_TRUE(sentasdrawn::ReadBack(image, back, &reason)) << reason;
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(opened.doc.m_comPorts[n].nModel, row.nModel);
      EXPECT_EQ(opened.doc.m_comPorts[n].nDeviceAddress, row.nOpened);
      EXPECT_EQ(back.doc.m_comPorts[n].nModel, row.nModel);
      EXPECT_EQ(back.doc.m_comPorts[n].nDeviceAddress, row.nOpened);
    }
    const Outcome o = sentasdrawn::DownloadFile(file.data(), file.size());
    EXPECT_FALSE(o.bRefused) << o.strReason;
    EXPECT_EQ(o.differences, std::vector<std::string>{});
  }
}

// A message text of the older series sends each character as the device's
// code of it, the text of a line ending at code 0: a character without a
// code is refused naming the message and its cell, not sent as a shorter
// line; a file that brings one opens with that cell emptied (the page takes
// none), and is sent so.
TEST(SentAsDrawn, OlderMessageCharacterWithoutCodeIsRefused) {
  InitDocumentClasses();
  WCHAR chNone = 0;
  for (WCHAR ch = 0x21; ch < 0x100 && !chNone; ++ch)
    if (DeviceCharCode(ch) == 0) chNone = ch;
  ASSERT_NE(chNone, 0);
  for (const bool bWithElement : {false, true}) {
    SCOPED_TRACE(bWithElement ? "beside a value element" : "a line of text");
    imagetest::ImageDoc d(imagetest::kOlderModel);
    CBlockObj* b = savedprogram::Build(d, savedprogram::CaseOf(BLOCK_TYPE_MSGTEXT));
    auto& m = static_cast<CBlockMSGTEXT&>(*b);
    if (!bWithElement)
      for (auto& line : m.m_aWidgets) line.RemoveAll();
    imagefields::Cell(m, 0, 4, 12) = CString(chNone, 1);
    imagefields::Cell(m, 0, 4, 11) = CString(u"A");
    LayOut(d.doc, 3);
    const ImageResult r = d.rule.EncodeDocument(&d.doc);
    EXPECT_FALSE(r.IsOk());
    EXPECT_EQ(r.strMessage, CString(u"The message text B3 (line 4, column 12) holds a character the device cannot show."));
    const std::vector<BYTE> file = savedprogram::Saved(d.doc);
    const Outcome o = sentasdrawn::DownloadFile(file.data(), file.size());
    EXPECT_FALSE(o.bRefused) << o.strReason;
    EXPECT_EQ(o.differences, std::vector<std::string>{});
    imagefields::Cell(m, 0, 4, 12) = CString(u"B");
    const std::vector<BYTE> mended = savedprogram::Saved(d.doc);
    const Outcome sent = sentasdrawn::DownloadFile(mended.data(), mended.size());
    EXPECT_FALSE(sent.bRefused) << sent.strReason;
    EXPECT_EQ(sent.differences, std::vector<std::string>{});
  }
}

namespace {

// The parameter texts as the view draws them, measured at 100 %.
struct DrawnTexts {
  DrawnTexts() { EXPECT_TRUE(dc.CreateCompatibleDC(nullptr)); }
  std::string operator()(const CBlockObj* b) { return sentasdrawn::OneLine(BlockParamText(b, &dc)); }
  // The toolkit before the device context, which takes its fonts.
  bool bToolkit = (AfxEnsureToolkit(), true);
  CDC dc;
};

}  // namespace

// Blocks built straight into a program (as a ladder's conversion or a test
// fixture builds them, past the pages and the door a file comes in by) that
// hold what no page leaves in them: each is drawn as the device will run it,
// and the download's own read-back lets the program go.
TEST(SentAsDrawn, BlocksHoldingWhatNoPageLeavesAreDrawnAsSent) {
  InitDocumentClasses();
  constexpr WORD kNewer = imagetest::kNewerModel, kOlder = imagetest::kOlderModel;
  const auto request = [](BYTE byCommand, BYTE byFunction) {
    return [=](CBlockObj& b) {
      auto& m = static_cast<CBlockMR&>(b);
      m.m_byReq[CBlockMR::REQ_COMMAND] = byCommand, m.m_byReq[CBlockMR::REQ_FUNCTION] = byFunction;
    };
  };
  const auto hours = [](CBlockObj& b) {
    b.m_nOptH = 0, b.m_pRefBlock[0] = nullptr, b.m_nRefId[0] = -1;
    b.m_nTime1High = 4, b.m_nTime1Low = 30, b.m_nTime2High = 1, b.m_nTime2Low = 30;
  };
  struct Row {
    const char* what;
    int nType;
    WORD wModel;
    std::function<void(CBlockObj&)> set;
    const char* drawn;  // a part of the parameter text drawn
  };
  const Row kRows[] = {
      {"a Modbus read holding command 01 beside the code 03", 813, kNewer, request(0, 3),
       "03 Read Holding Registers(4x)"},
      {"a Modbus read holding command 01 beside the code 03, older series", 813, kOlder, request(0, 3),
       "03 Read Holding Registers(4x)"},
      {"a Modbus write holding command 05 beside the code 16", 814, kNewer, request(0, 16),
       "16 Write Multiple Registers"},
      {"a Modbus read holding command 04 without a code: sent with its code", 813, kNewer, request(3, 0),
       "04 Read Input Registers(3x)"},
      {"an hours counter of the older series holding minutes", 801, kOlder, hours, "MI=4h 0m+ / OT=1h 0m"},
      {"an hours counter of the newer series keeps its minutes", 801, kNewer, hours, "MI=4h30m+ / OT=1h30m"},
      {"an AND mask held as a negative number", BLOCK_TYPE_ANDM, kNewer, [](CBlockObj& b) { b.m_nTime1High = -2; },
       "Mask = 0xFFFE"},
      {"an XOR mask of the lowest negative word", BLOCK_TYPE_XORM, kNewer, [](CBlockObj& b) { b.m_nTime1High = -0x8000; },
       "Mask = 0x8000"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    imagetest::ImageDoc d(row.wModel);
    CBlockObj* b = savedprogram::Build(d, savedprogram::CaseOf(row.nType));
    row.set(*b);
    LayOut(d.doc, 3);
    DrawnTexts texts;
    EXPECT_NE(texts(b).find(row.drawn), std::string::npos) << texts(b);
    d.doc.UpdateBlockMemorySizes();
    ASSERT_TRUE(d.rule.EncodeDocument(&d.doc).IsOk()) << d.rule.GetResult().strMessage.ToUtf8();
    d.rule.FinishForDownload();
    const ImageResult r =
        d.rule.ReadBackAsDrawn(nullptr, [&](const CBlockObj* x) { return BlockParamText(x, &texts.dc); });
    EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
  }
}

namespace {

// A program sent and read back, held to it two ways: by what its wires store
// (the model's comparison, the download's own) and by its picture, where each
// route's ends lie.
struct BothSides {
  std::vector<std::string> records, picture;
};

BothSides SentAndReadBack(sentasdrawn::ViewedDoc& drawn) {
  BothSides out;
  sentasdrawn::Image image;
  std::string reason;
  {
    CActiveDocumentScope scope(&drawn.doc);
    if (!sentasdrawn::Encode(drawn.doc, &image, &reason)) {
      ADD_FAILURE() << "refused: " << reason;
      return out;
    }
  }
  sentasdrawn::ViewedDoc back;
  if (!sentasdrawn::ReadBack(image, back, &reason)) {
    ADD_FAILURE() << "not read back: " << reason;
    return out;
  }
  out.records = sentasdrawn::Differences(drawn.view, drawn.doc, drawn.doc, back.doc);
  out.picture = sentasdrawn::PictureDifferences(drawn.view, drawn.doc, back.doc);
  return out;
}

CConnectLineObj* WireInto(CFenraDoc& doc, int nId, int nPin) {
  for (CObject* o : doc.m_lineList)
    if (auto* w = static_cast<CConnectLineObj*>(o); w->m_nDstId == nId && w->m_nDstPin == nPin) return w;
  return nullptr;
}

}  // namespace

// What is drawn is where a wire's route ends, not what the wire stores. A
// program opened from its file, then changed in memory behind its picture
// (a wire's stored end or a block's number changed, the routes left where
// they are), is sent as its numbers say: the records read back agree with
// the numbers, the picture the user sees does not, and the property says so.
TEST(SentAsDrawn, TheDrawnSideIsWhereTheRoutesEnd) {
  InitDocumentClasses();
  // I1 and I2 into inputs 1 and 2 of an AND B0 (input 3 open) that drives
  // Q1; I3 into an OR B1 that drives Q2.
  simtest::SimDoc s;
  s.doc.m_hardware.SetModel(imagetest::kNewerModel);
  CBlockObj* gate = s.Put(BLOCK_TYPE_AND, FIRST_FUNCTION_BLOCK_NUMBER);
  CBlockObj* other = s.Put(BLOCK_TYPE_OR, FIRST_FUNCTION_BLOCK_NUMBER + 1);
  s.Wire(s.Put(BLOCK_TYPE_IN, 100, 0), BLOCK_FIRST_OUTPUT, gate, 0);
  s.Wire(s.Put(BLOCK_TYPE_IN, 101, 1), BLOCK_FIRST_OUTPUT, gate, 1);
  s.Wire(s.Put(BLOCK_TYPE_IN, 102, 2), BLOCK_FIRST_OUTPUT, other, 0);
  s.Wire(gate, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_OUT, 600, 0), 0);
  s.Wire(other, BLOCK_FIRST_OUTPUT, s.Put(BLOCK_TYPE_OUT, 601, 1), 0);
  LayOut(s.doc, 3);
  simtest::RouteWires(s.doc);
  const std::vector<BYTE> file = docfile::SaveBytes(s.doc);
  constexpr int kB0 = FIRST_FUNCTION_BLOCK_NUMBER;

  struct Row {
    const char* what;
    std::function<void(CFenraDoc&)> change;
    const char* said;  // a part of what the picture's side says
    bool bRecordsSee = false;  // the records' comparison sees it too
  };
  const Row kRows[] = {
      {"the program as written", [](CFenraDoc&) {}, nullptr},
      {"the wire into input 2 of B0 stores I3, its route starts at I2",
       [](CFenraDoc& doc) {
         CConnectLineObj* w = WireInto(doc, kB0, 1);
         w->m_nSrcId = 102;
         w->m_pSrcBlock = doc.FindBlockByNumber(102);
         doc.FindBlockByNumber(kB0)->m_nSrcId[1] = 102;
       },
       "input 2 of B0 is drawn from element 101 (type 600), read back from element 102"},
      {"the wire from I2 stores input 3 of B0, its route ends on input 2",
       [](CFenraDoc& doc) {
         WireInto(doc, kB0, 1)->m_nDstPin = 2;
         CBlockObj* b = doc.FindBlockByNumber(kB0);
         b->m_nSrcId[2] = 101;
         b->m_nSrcId[1] = SRC_UNCONNECTED;
       },
       "input 3 of B0 is drawn open, read back from element 101"},
      {"the route of the wire into input 2 of B0 ends off every pin",
       [](CFenraDoc& doc) {
         CConnectLineObj* w = WireInto(doc, kB0, 1);
         w->m_route[w->m_route.GetSize() - 1] = POINT{2000, 2000};
       },
       "is drawn ending at (2000, 2000) on no pin"},
      {"the route of the wire into input 2 of B0 ends on input 3",
       [](CFenraDoc& doc) {
         CConnectLineObj* w = WireInto(doc, kB0, 1);
         RECT rc;
         ASSERT_TRUE(doc.GetPinPoint(&rc, doc.FindBlockByNumber(kB0), 2));
         w->m_route[w->m_route.GetSize() - 1] = POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
       },
       "input 3 of B0 is drawn from element 101 (type 600), read back from open"},
      {"Q2 holds the number of Q1",
       [](CFenraDoc& doc) {
         WireInto(doc, 601, 0)->m_nDstId = 600;
         doc.FindBlockByNumber(601)->m_nId = 600;
         doc.InvalidateNumberIndex();
       },
       "element 600 is drawn twice", true},
  };
  ForEachRow(kRows, [&](const Row& r) {
    SCOPED_TRACE(r.what);
    sentasdrawn::ViewedDoc drawn;
    CActiveDocumentScope scope(&drawn.doc);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(drawn.doc, file.data(), file.size(), &error)) << error.ToUtf8();
    const FailureMark mark;
    r.change(drawn.doc);
    if (mark.FailedFatally()) return;
    const BothSides sides = SentAndReadBack(drawn);
    // The records agree with the numbers sent: only the picture tells.
    if (!r.bRecordsSee) {
      EXPECT_EQ(sides.records, std::vector<std::string>{});
    }
    if (!r.said) {
      EXPECT_EQ(sides.picture, std::vector<std::string>{});
      return;
    }
    std::string all;
    for (const std::string& d : sides.picture) all += "\n  " + d;
    EXPECT_NE(all.find(r.said), std::string::npos) << "the picture's differences:" << all;
  });
}

// A ladder is sent as the conversion of its wires' stored ends: its picture,
// where each route ends, must be those ends. Two rungs, the rail through a
// make contact on I1 to coil Q1 and through one on I2 to coil Q2, opened
// from their file and changed in memory behind the picture.
TEST(SentAsDrawn, ALadderIsReadWhereItsRoutesEnd) {
  InitDocumentClasses();
  simtest::SimDoc lad(LANGUAGE_LAD);
  lad.doc.m_hardware.SetModel(imagetest::kNewerModel);
  CPowerBusObj* bus = lad.PowerBus();
  for (int k = 0; k < 2; ++k) {
    CBlockObj* contact = lad.Put(BLOCK_TYPE_MAKE, 12000 + k, 100 + k);
    CBlockObj* coil = lad.Put(BLOCK_TYPE_RELAYCOIL, 21000 + k, 600 + k);
    contact->m_ptPos = {100, 100 + 100 * k};
    coil->m_ptPos = {300, 100 + 100 * k};
    lad.Wire(bus, BLOCK_FIRST_OUTPUT, contact, 0);
    lad.Wire(contact, BLOCK_FIRST_OUTPUT, coil, 0);
  }
  simtest::RouteWires(lad.doc);
  const std::vector<BYTE> file = docfile::SaveBytes(lad.doc);

  struct Row {
    const char* what;
    std::function<void(CFenraDoc&)> change;
    const char* said;  // a part of what the property says
  };
  const Row kRows[] = {
      {"the ladder as written", [](CFenraDoc&) {}, nullptr},
      {"the wire from the first contact stores the second coil, its route ends on the first",
       [](CFenraDoc& doc) {
         CConnectLineObj* w = WireInto(doc, 21000, 0);
         w->m_nDstId = 21001;
         w->m_pDstBlock = doc.FindBlockByNumber(21001);
       },
       "is drawn from output 1 of B3000 (type 700) to input 1 of B12000 (type 703)"},
      {"the route of the wire from the rail starts off the rail",
       [](CFenraDoc& doc) { WireInto(doc, 12001, 0)->m_route[0].x = 60; },
       "is drawn starting at (60, "},
  };
  ForEachRow(kRows, [&](const Row& r) {
    SCOPED_TRACE(r.what);
    sentasdrawn::ViewedDoc drawn(LANGUAGE_LAD);
    CActiveDocumentScope scope(&drawn.doc);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(drawn.doc, file.data(), file.size(), &error)) << error.ToUtf8();
    r.change(drawn.doc);
    const Outcome o = sentasdrawn::Download(drawn);
    ASSERT_FALSE(o.bRefused) << o.strReason;
    std::string all;
    for (const std::string& d : o.differences) all += "\n  " + d;
    if (!r.said) {
      EXPECT_EQ(all, "");
    } else {
      EXPECT_NE(all.find(r.said), std::string::npos) << "the differences:" << all;
    }
  });
}
