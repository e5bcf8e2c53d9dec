// The I/O status monitor's poll cycle against the simulated controller on a
// pseudo-terminal: every request's slave, function, address and count, the
// pauses, where the values land in the grid, and the failures that end a
// cycle (with the frame builder back at address 0 each time).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "comm/IoMonitor.h"
#include "platform/core/MessageMap.h"
#include "support/comm/SimController.h"

namespace {

using Bytes = std::vector<BYTE>;

// Each element is cut down to one char, so the result compares correctly only for text in the char
// range, as the ASCII strings expected below are.
std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out += static_cast<char>(s[i]);
  return out;
}

// Stands in for the window behind the link and the poll. Pause only notes its length and returns
// at once, so the pauses of a cycle can be counted without being waited for.
class Host : public ITransferHost {
 public:
  void ShowLinkMessage(const CString& text, UINT) override { boxes.push_back(Narrow(text)); }
  void AppendInfoText(const CString& text) override { info += Narrow(text); }
  void ReportProgress(int, int) override {}
  void ShowStringMessage(UINT id, UINT) override { strings.push_back(id); }
  int PromptPassword(BYTE[8]) override { return IDCANCEL; }
  void Pause(int ms) override { pauses.push_back(ms); }

  std::string info;
  std::vector<std::string> boxes;
  std::vector<UINT> strings;
  std::vector<int> pauses;
};

// What the cycle showed: the time and the grid's value cells.
class Sink : public IIoMonitorSink {
 public:
  void ShowDeviceTime(unsigned h, unsigned m, unsigned s) override { time = std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s); }
  // The grid is keyed by row and column, so a later cycle overwrites cells it shows again and
  // leaves the others standing until a test clears the map.
  void ShowAreaValues(int nArea, const BYTE* data, int n) override {
    areas.push_back(nArea);
    std::vector<IoCellValue> cells;
    IoAreaCells(nArea, data, n, cells);
    for (const IoCellValue& c : cells) grid[{c.row, c.col}] = c.value;
  }
  // 99999 lies above the largest 16-bit value, so a cell that was never filled cannot be mistaken
  // for one that holds 0.
  unsigned At(int row, int col) const {
    auto it = grid.find({row, col});
    return it == grid.end() ? 99999u : it->second;
  }
  std::string time;
  std::vector<int> areas;
  std::map<std::pair<int, int>, unsigned> grid;
};

constexpr int kPort = 43;
constexpr BYTE kSlave = 5;
constexpr int kDelay = 25;

// (slave, function, address, count) of a request frame.
using Request = std::tuple<int, int, int, int>;
// Address and count travel high byte first: the bytes 0x01 0x2D give 256 + 45 = 301. The frame
// must hold at least six bytes; its check sum is not looked at here.
Request Decode(const Bytes& q) { return {q[0], q[1], (q[2] << 8) | q[3], (q[4] << 8) | q[5]}; }

class IoMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    simdev::SimConfig config;
    config.address = kSlave;
    sim = std::make_unique<simdev::SimController>(config);
    if (!sim->IsReady()) GTEST_SKIP() << "no pseudo-terminal";
    // The path has to be registered before OpenComm, which is given only the port number through
    // m_nComPort.
    RegisterSerialPortPath(kPort, sim->SlavePath());
    link.m_nComPort = kPort;
    ASSERT_TRUE(link.OpenComm(115200, 8, NOPARITY, ONESTOPBIT));
    poll.m_nTimeoutPercent = 20;  // 200 ms for a missing reply
    // The device clock: 2026-12-13 10:20:30.
    const WORD clock[6] = {2026, 12, 13, 10, 20, 30};
    // The six registers run from year to second; the last three reach the sink as the time
    // 10:20:30.
    for (int i = 0; i < 6; ++i) sim->SetHoldingRegister(static_cast<WORD>(REG_CLOCK + i), clock[i]);
  }
  // GoogleTest calls this even when SetUp skipped, so CloseComm also runs on a link that was never
  // opened. The empty path takes the port's entry back before the next test registers its own.
  void TearDown() override {
    link.CloseComm();
    RegisterSerialPortPath(kPort, "");
  }
  // Clears the simulator's records first, so Requests() afterwards holds this cycle alone. The
  // address check runs after failed cycles as well as good ones; the sink and the host are left
  // for the test to clear.
  BOOL Cycle(int view) {
    sim->ClearRecords();
    IoPollSettings s;
    s.bySlave = kSlave;
    s.nPollDelayMs = kDelay;
    s.nView = view;
    const BOOL ok = poll.PollCycle(s, &sink);
    EXPECT_EQ(link.m_modbus.GetSlaveAddress(), 0) << "the transfers' frame builder is back at address 0";
    return ok;
  }
  std::vector<Request> Requests() const {
    std::vector<Request> out;
    for (const Bytes& q : sim->Requests()) out.push_back(Decode(q));
    return out;
  }

  Host host;
  Sink sink;
  // The link keeps to the host above it and the poll to both, so this order of declaration builds
  // each after what it is given and destroys it before.
  CSerialLink link{&host};
  CIoMonitorPoll poll{link, &host};
  std::unique_ptr<simdev::SimController> sim;
};

TEST_F(IoMonitor, EachViewSendsItsRequestsAndPauses) {
  struct Case {
    int view;
    std::vector<Request> requests;
    int pauses;
  };
  // Every view starts with the same clock read, so it is written once and put at the head of each
  // list.
  const Request clock{kSlave, 3, 301, 6};
  const std::vector<Case> cases = {
      {VIEW_IO,
       {clock, {kSlave, 2, 0, 128}, {kSlave, 2, 128, 128}, {kSlave, 1, 256, 128}, {kSlave, 4, 500, 64},
        {kSlave, 3, 564, 32}},
       2 + 2},
      {VIEW_FLAGS, {clock, {kSlave, 1, 384, 128}, {kSlave, 1, 512, 128}, {kSlave, 1, 640, 128}, {kSlave, 1, 768, 128}},
       2 + 4},
      {VIEW_ANALOG_FLAGS,
       {clock, {kSlave, 3, 596, 64}, {kSlave, 3, 660, 64}, {kSlave, 3, 724, 64}, {kSlave, 3, 788, 64},
        {kSlave, 3, 852, 64}, {kSlave, 3, 916, 64}, {kSlave, 3, 980, 64}, {kSlave, 3, 1044, 64}},
       2 + 7},
  };
  for (const Case& c : cases) {
    // Cycle does not empty the host's list, and without this the pauses of the earlier views would
    // be counted again.
    host.pauses.clear();
    EXPECT_TRUE(Cycle(c.view)) << "view " << c.view << ": " << host.info;
    EXPECT_EQ(Requests(), c.requests) << "view " << c.view;
    // The constructor takes a count and a value: VIEW_IO expects 2 + 2 = 4 entries of 25 ms, so
    // the number and the length of the pauses are both checked.
    EXPECT_EQ(host.pauses, std::vector<int>(static_cast<size_t>(c.pauses), kDelay)) << "view " << c.view;
    EXPECT_EQ(sink.time, "10:20:30");
  }
  // The text is not cleared between the views, so this covers opening the port and all three
  // cycles.
  EXPECT_EQ(host.info, "");
}

TEST_F(IoMonitor, ValuesLandInTheirUnitsRowsAndColumns) {
  // A unit has 32 inputs, 16 outputs, 8 analog inputs and 4 analog outputs, and its addresses
  // follow those of the unit before. Ext4 I31 is 4 * 32 + 31 = 159, past the first request's 0 to
  // 127.
  sim->SetDiscreteInput(0, true);          // Main I0
  sim->SetDiscreteInput(4 * 32 + 31, true);  // Ext4 I31 (read by the second request)
  sim->SetCoil(256 + 16 + 1, true);        // Ext1 Q1
  sim->SetInputRegister(500 + 8 + 1, 0x8000);  // Ext1 AI1
  sim->SetHoldingRegister(564 + 7 * 4 + 3, 1234);  // Ext7 AQ3
  ASSERT_TRUE(Cycle(VIEW_IO)) << host.info;
  EXPECT_EQ(sink.areas, (std::vector<int>{IO_AREA_INPUTS, IO_AREA_OUTPUTS, IO_AREA_ANALOG_INPUTS, IO_AREA_ANALOG_OUTPUTS}));
  // Row 0 and column 0 are headers, so Main is row 1 and Ext1 row 2. Inputs start at column 1,
  // outputs at 33, analog inputs at 49 and analog outputs at 57; Ext7 AQ3 is therefore row 8,
  // column 60.
  EXPECT_EQ(sink.At(1, 1), 1u);
  EXPECT_EQ(sink.At(1, 2), 0u);
  EXPECT_EQ(sink.At(5, 32), 1u);
  EXPECT_EQ(sink.At(2, 34), 1u);
  EXPECT_EQ(sink.At(2, 50), 32768u);
  EXPECT_EQ(sink.At(8, 60), 1234u);
  // Each unit fills 32 + 16 + 8 + 4 = 60 columns, and points that are off or zero get a cell too.
  EXPECT_EQ(sink.grid.size(), 8u * 60u) << "every value cell of the eight units, nothing else";
  EXPECT_EQ(IoValueTextColour(32768), RGB(255, 0, 0));
  EXPECT_EQ(IoValueTextColour(0), RGB(0, 0, 0));

  // Flags stand 100 to a row: M511 falls in row 511 / 100 + 1 = 6, column 11 + 1 = 12. Its coil,
  // 895, is the last one of the fourth request.
  sim->SetCoil(384 + 511, true);       // M511
  sim->SetHoldingRegister(596 + 100, 77);  // AM100
  // The I/O view has already filled row 6, column 13, which would hide that the flags view leaves
  // it empty.
  sink.grid.clear();
  ASSERT_TRUE(Cycle(VIEW_FLAGS));
  EXPECT_EQ(sink.At(6, 12), 1u);
  EXPECT_EQ(sink.At(6, 13), 99999u) << "row 6 ends after M511";
  ASSERT_TRUE(Cycle(VIEW_ANALOG_FLAGS));
  EXPECT_EQ(sink.At(2, 1), 77u);
}

TEST_F(IoMonitor, FailuresEndTheCycleWithTheirLines) {
  struct Case {
    const char* name;
    simdev::SimFaults faults;
    std::string info;       // what the cycle adds after the link's own lines
    bool inputsShown;       // the inputs area was complete before the failure
  };
  // Limits a fault to one function code, so the other reads of the cycle still get good replies
  // and the code chosen decides where the cycle breaks off.
  auto faults = [](BYTE fn, auto set) {
    simdev::SimFaults f;
    f.onlyFunction = fn;
    set(f);
    return f;
  };
  // The clock is read with function 3, then inputs with 2, outputs with 1 and analog inputs with
  // 4. Only faults on 3 and 2 strike before the inputs area is complete.
  const std::vector<Case> cases = {
      {"silent clock", faults(3, [](auto& f) { f.silent = true; }), "", false},
      {"silent outputs", faults(1, [](auto& f) { f.silent = true; }), "Read Data Error!\nTimeOut!\n", true},
      {"exception on analog inputs", faults(4, [](auto& f) { f.exceptionCode = 2; }), "Read Data Error!\nTimeOut!\n",
       true},
      {"bad check sum on inputs", faults(2, [](auto& f) { f.badCrc = true; }), "Read Data Error!\n", false},
      {"wrong slave on outputs", faults(1, [](auto& f) { f.wrongSlave = true; }), "Read Data Error!\n", true},
  };
  for (const Case& c : cases) {
    sim->SetFaults(c.faults);
    host.info.clear();
    sink.areas.clear();
    sink.time.clear();
    EXPECT_FALSE(Cycle(VIEW_IO)) << c.name;
    const std::string& info = host.info;
    // Only the end of the text is compared, as the link may write lines of its own first. The size
    // test must come first, because the unsigned subtraction would wrap for a shorter text. An
    // empty expectation accepts any text.
    EXPECT_TRUE(info.size() >= c.info.size() && info.compare(info.size() - c.info.size(), c.info.size(), c.info) == 0)
        << c.name << ": " << info;
    const bool shown = !sink.areas.empty() && sink.areas.front() == IO_AREA_INPUTS;
    EXPECT_EQ(shown, c.inputsShown) << c.name;
    if (c.faults.silent && c.faults.onlyFunction == 3) {
      EXPECT_EQ(sink.time, "");
      EXPECT_EQ(sim->RequestCount(), 3u) << "three clock reads, nothing more";
    }
  }
  sim->ClearFaults();
  // Uses the same open port and poll object, so nothing of the five failures may linger in them.
  EXPECT_TRUE(Cycle(VIEW_IO)) << "the next cycle runs afresh";
}

TEST_F(IoMonitor, AClosedPortFailsAtTheClockRead) {
  link.CloseComm();
  EXPECT_FALSE(Cycle(VIEW_IO));
  EXPECT_EQ(sink.time, "");
}

TEST(IoMonitorGrid, HeadersOfTheThreeLayouts) {
  struct Case {
    int view, row, col;
    BOOL first;
    const char* text;
  };
  // Texts are compared with their padding, as in " AI0  ". The last row label of the flags is cut
  // to 500-511 because there are 512 of them, and a cell outside the header row and column has no
  // text.
  const Case cases[] = {
      {VIEW_IO, 0, 0, TRUE, "Index"},       {VIEW_IO, 0, 1, TRUE, "I0"},       {VIEW_IO, 0, 32, TRUE, "I31"},
      {VIEW_IO, 0, 33, TRUE, "Q0"},         {VIEW_IO, 0, 49, TRUE, " AI0  "}, {VIEW_IO, 0, 60, TRUE, " AQ3  "},
      {VIEW_IO, 1, 0, TRUE, "Main"},        {VIEW_IO, 2, 0, TRUE, "Ext1"},     {VIEW_IO, 8, 0, FALSE, "Ext 7"},
      {VIEW_FLAGS, 0, 100, TRUE, "M99"},    {VIEW_FLAGS, 1, 0, TRUE, "0-99"},  {VIEW_FLAGS, 6, 0, TRUE, "500-511"},
      {VIEW_ANALOG_FLAGS, 0, 1, TRUE, "AM0  "}, {VIEW_ANALOG_FLAGS, 0, 100, TRUE, "AM99 "},
      {VIEW_IO, 3, 5, TRUE, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Narrow(IoHeaderText(c.view, c.row, c.col, c.first)), c.text) << c.view << " " << c.row << "," << c.col;
  // Nine rows are the header and eight units, 61 columns the index and 60 values; the flags need
  // the index and 100 columns.
  EXPECT_EQ(IoGridLayout(VIEW_IO).nRows, 9);
  EXPECT_EQ(IoGridLayout(VIEW_IO).nCols, 61);
  EXPECT_EQ(IoGridLayout(VIEW_FLAGS).nCols, 101);
  EXPECT_EQ(IoValueCellColour(VIEW_IO, 50), RGB(128, 128, 255));
  EXPECT_EQ(IoValueCellColour(VIEW_FLAGS, 51), RGB(0, 255, 128));
}

TEST(IoMonitorGrid, ShortOrMissingDataPlacesOnlyWhatArrived) {
  const BYTE data[3] = {0x01, 0x80, 0xFF};
  std::vector<IoCellValue> cells;
  // The high byte comes first, so 0x01 0x80 is 0x0180, and the odd third byte makes no cell.
  IoAreaCells(IO_AREA_ANALOG_INPUTS, data, 3, cells);  // one whole word
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].value, 0x0180u);
  cells.clear();
  const std::vector<BYTE> more(2000, 0xFF);
  // 2000 bytes would be 16000 flags, but the area ends after 512, that is 64 bytes.
  IoAreaCells(IO_AREA_FLAGS, more.data(), 2000, cells);  // bytes beyond the area are not read
  EXPECT_EQ(cells.size(), 512u);
  cells.clear();
  // An area number past the last one and a null pointer with a length above zero must both place
  // nothing.
  IoAreaCells(IO_AREA_COUNT, data, 3, cells);
  IoAreaCells(IO_AREA_INPUTS, nullptr, 3, cells);
  EXPECT_TRUE(cells.empty());
}

}  // namespace

// ---- the fuzz target's seeds and crash cases --------------------------------------------

#include <filesystem>
#include <fstream>

#include "fuzz/io_poll_entry.h"
#include "fuzz/replay_files.h"

namespace {

TEST(IoPollFuzzReplay, CorpusAndCrashCasesDoNotCrash) {
  // The 4 equals the number of seeds DISABLED_WriteCorpus writes below.
  fuzzreplay::Replay("io_poll_corpus", 4, FuzzIoPollReplies);
  fuzzreplay::Replay("io_poll_crashes", 1, FuzzIoPollReplies);
}

// A reply whose byte count would run past its area is refused before a byte is taken.
TEST(IoPollFuzzReplay, ARepliedCountBeyondTheAreaIsRefused) {
  CModBus modbus;
  const IoPollBlock& block = kIoPollBlocks[IO_AREA_INPUTS];
  std::vector<BYTE> values(static_cast<size_t>(block.nKeptBytes), 0);
  // The inputs area keeps 256 bits, 32 bytes. With 24 taken, 16 more would make 40, so the reply
  // is refused and the count stays; with 16 taken, the same reply ends exactly at 32.
  int received = 24;
  const std::vector<uint8_t> reply = FuzzIoReply(0, block.function, 16, 0xFF);
  EXPECT_EQ(TakeAreaReply(modbus, block, reply.data(), static_cast<int>(reply.size()), values, &received), RTU_ERR_LENGTH);
  EXPECT_EQ(received, 24);
  received = 16;
  EXPECT_EQ(TakeAreaReply(modbus, block, reply.data(), static_cast<int>(reply.size()), values, &received), RTU_OK);
  EXPECT_EQ(received, 32);
}

// Regenerates the seeds (run with --gtest_also_run_disabled_tests).
TEST(IoPollFuzzReplay, DISABLED_WriteCorpus) {
  const std::filesystem::path out = std::filesystem::path(FENRA_TESTS_DIR) / "fuzz" / "io_poll_corpus";
  // An output stream does not create missing folders; a folder that already exists is no error
  // here.
  std::filesystem::create_directories(out);
  const struct {
    const char* name;
    int view;
    uint8_t slave, fill;
  } seeds[] = {{"io_all_on.bin", VIEW_IO, 0, 0xFF}, {"io_slave5.bin", VIEW_IO, 5, 0x5A},
               {"flags.bin", VIEW_FLAGS, 0, 0x81}, {"analog_flags.bin", VIEW_ANALOG_FLAGS, 7, 0x80}};
  for (const auto& s : seeds) {
    const std::vector<uint8_t> bytes = FuzzIoPollInput(s.view, s.slave, s.fill);
    // Binary mode keeps bytes such as 0x0A unchanged on every platform, and opening replaces an
    // older seed of the same name.
    std::ofstream f(out / s.name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace
