// The transfer sequences (download, upload, clear, settings) against the
// simulated controller on a pseudo-terminal, through the real termios port:
// what the device holds afterwards, the result lines, the progress, and each
// fault switch of the controller ending the operation cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "comm/DeviceTransfer.h"
#include "platform/core/MessageMap.h"
#include "support/comm/SimController.h"
#include "support/table/Rows.h"

namespace {

using Bytes = std::vector<BYTE>;

// Keeps the low byte of each character, which is enough for the ASCII lines the tests compare;
// anything outside that range would come out altered.
std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out += static_cast<char>(s[i]);
  return out;
}

// Stands in for the program window and records what the transfer code reports. Link and transfer
// hold a pointer to one instance, so tests reset it by assigning `Host()` to it; the address stays
// valid while texts, progress, pauses and queued passwords start empty.
class Host : public ITransferHost {
 public:
  void ShowLinkMessage(const CString& text, UINT) override { boxes.push_back(Narrow(text)); }
  void AppendInfoText(const CString& text) override { info += Narrow(text); }
  void ReportProgress(int kind, int value) override { progress.emplace_back(kind, value); }
  void ShowStringMessage(UINT id, UINT) override { strings.push_back(id); }
  // Answers from the queue, one entry per prompt. An empty queue counts as Cancel, so a prompt the
  // test did not expect ends the operation instead of waiting. At most 8 characters are copied,
  // and bytes past the end of a shorter password are left as the caller set them.
  int PromptPassword(BYTE password[8]) override {
    if (passwords.empty()) return IDCANCEL;
    std::string p = passwords.front();
    passwords.pop_front();
    if (p == "<cancel>") return IDCANCEL;
    for (size_t i = 0; i < p.size() && i < 8; ++i) password[i] = static_cast<BYTE>(p[i]);
    return IDOK;
  }
  void Pause(int ms) override { pauses.push_back(ms); }

  std::string info;
  std::vector<std::string> boxes;
  std::vector<std::pair<int, int>> progress;
  std::vector<UINT> strings;
  // Answers for coming password prompts, taken from the front; the entry "<cancel>" plays the user
  // pressing Cancel.
  std::deque<std::string> passwords;
  std::vector<int> pauses;
};

constexpr int kPort = 41;

// An image of recognisable bytes: settings, J program bytes, m message bytes.
struct Image {
  Bytes sections, program, messages;
  // The generator value runs on from one area to the next instead of restarting, so settings,
  // program and messages get different bytes and a mix-up of areas shows in the comparisons.
  explicit Image(int j = 256, int m = 1280, int seed = 1) : sections(10240), program(j), messages(m) {
    int v = seed;
    for (Bytes* b : {&sections, &program, &messages})
      for (BYTE& x : *b) x = static_cast<BYTE>((v = v * 1103515245 + 12345) >> 16);
  }
  // The result points into this image's vectors and owns nothing, so the image must outlive the
  // transfer. An image without messages passes a null pointer with size 0.
  DownloadImage Areas() const {
    DownloadImage d;
    d.pSections = sections.data();
    d.pProgram = program.data();
    d.nProgramSize = static_cast<int>(program.size());
    d.pMessages = messages.empty() ? nullptr : messages.data();
    d.nMessageBytes = static_cast<int>(messages.size());
    return d;
  }
};

// The series is the high byte of the model: 0x5188 gives 0x51, which the default simulated device
// accepts, while 0x5288 gives 0x52 and is refused.
DownloadTarget Target(WORD model = 0x5188, WORD minFirmware = 0xC100) {
  DownloadTarget t;
  t.bySeries = HIBYTE(model);
  t.info.wModel = model;
  t.info.wMinVersion = minFirmware;
  return t;
}

// Each test begins connected to a fresh controller with the default configuration. A test that
// needs another device type calls `Start` again, which replaces the controller and reconnects.
class Transfer : public ::testing::Test {
 protected:
  void SetUp() override { Start(simdev::SimConfig()); }
  // The link is closed here, while the controller still exists; `sim` is declared last and would
  // otherwise be destroyed before the link.
  void TearDown() override {
    link.DisconnectDevice();
    RegisterSerialPortPath(kPort, "");
  }
  // The order matters: the old line is closed before its controller is replaced, and the new
  // pseudo-terminal is registered under the port number before the link opens it. A skip or failed
  // assertion here leaves just this function; when called from `SetUp` it also keeps the test body
  // from running, but a test calling it directly carries on after it.
  void Start(const simdev::SimConfig& config) {
    link.DisconnectDevice();
    sim = std::make_unique<simdev::SimController>(config);
    if (!sim->IsReady()) GTEST_SKIP() << "no pseudo-terminal";
    RegisterSerialPortPath(kPort, sim->SlavePath());
    link.m_nComPort = kPort;
    ASSERT_TRUE(link.ConnectDevice());
    xfer.m_nTimeoutPercent = 10;  // 300 ms for a missing reply
  }
  void Faults(simdev::SimFaults f) { sim->SetFaults(f); }
  // Byte 0 of a request is the slave address and byte 1 the function code, so this counts the
  // recorded requests of one kind.
  int Count(BYTE function) const {
    auto r = sim->Requests();
    return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const Bytes& q) { return q[1] == function; }));
  }
  bool Has(const std::string& line) const { return host.info.find(line) != std::string::npos; }

  // Declaration order is needed here: the link takes the host's address, and the transfer takes
  // both the link and the host.
  Host host;
  CSerialLink link{&host};
  CDeviceTransfer xfer{link, &host};
  std::unique_ptr<simdev::SimController> sim;
};

TEST(TransferRecords, DownloadTotalCountsTheBytesOnTheLine) {
  // The settings and program are 10240 + 128 bytes, or 81 chunks of 128. Writing a chunk takes 137
  // + 8 bytes and reading it back 8 + 133, together 286; 81 * 286 = 23166 leaves 41 bytes for the
  // exchanges around them.
  EXPECT_EQ(CDeviceTransfer::DownloadTotal(128, 0), 23207);
  // 1280 message bytes are 10 chunks, again at 286 bytes each for write and read back.
  EXPECT_EQ(CDeviceTransfer::DownloadTotal(128, 1280), 23207 + 2860);
}

TEST_F(Transfer, DownloadLeavesTheImageOnTheDeviceAndUploadGivesItBack) {
  Image img;
  EXPECT_EQ(xfer.WriteProgramImage(img.Areas(), Target()), 1);
  EXPECT_TRUE(xfer.m_bLastOk);
  EXPECT_TRUE(Has("DownLoad Starts...\n")) << host.info;
  EXPECT_TRUE(Has("DownLoad Succeeds\n")) << host.info;
  EXPECT_EQ(host.pauses, std::vector<int>{XFER_PAUSE_BEFORE_VERIFY});
  // Stops the test here if nothing was reported, since `front` and `back` need a non-empty vector.
  ASSERT_FALSE(host.progress.empty());
  EXPECT_EQ(host.progress.front(), std::make_pair(2, 0));
  EXPECT_EQ(host.progress.back(), std::make_pair(2, 100));
  // Pairs compare by kind, then value. With (2, 0) first and (2, 100) last, sorted order means
  // that every report is of kind 2 and the percentage never falls back.
  EXPECT_TRUE(std::is_sorted(host.progress.begin(), host.progress.end()));
  // The end request carries the outcome to the device: 1 after a verified download, 0 when the
  // download was given up for its firmware version.
  EXPECT_EQ(sim->LastEndDownloadFlag(), 1);
  Bytes image = img.sections;
  image.insert(image.end(), img.program.begin(), img.program.end());
  EXPECT_EQ(sim->ImageBytes(10240 + 256), image);
  EXPECT_EQ(sim->MessageBytes(1280), img.messages);
  // Order on the line: information, begin, 80 + 2 writes, 10 message writes, verifies, end.
  auto r = sim->Requests();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[0][1], FC_READ_HOLDING_REGISTERS);
  EXPECT_EQ(r[1][1], FC_BEGIN_DOWNLOAD);
  EXPECT_EQ(r.back()[1], FC_END_DOWNLOAD);
  // 10240 settings bytes and 256 program bytes make 10496, which is 82 chunks of 128.
  EXPECT_EQ(Count(FC_WRITE_MULTIPLE_REGISTERS), 82);
  EXPECT_EQ(Count(FC_WRITE_MESSAGE_TEXTS), 10);
  EXPECT_EQ(Count(FC_READ_MESSAGE_TEXTS), 10);

  // Cleared so that the upload's lines are looked for in its own output and not among those of the
  // download.
  host.info.clear();
  UploadedImage up;
  EXPECT_EQ(xfer.ReadProgramImage(&up), 1);
  EXPECT_TRUE(up.bComplete);
  EXPECT_EQ(up.nImageSize, 256);
  EXPECT_EQ(up.sections, img.sections);
  EXPECT_EQ(up.program, img.program);
  EXPECT_EQ(up.messages, img.messages);
  EXPECT_TRUE(Has("UpLoad Starts...\n"));
  EXPECT_TRUE(Has("UpLoad Succeeds\n"));
  EXPECT_EQ(host.progress.back(), std::make_pair(2, 100));
}

TEST_F(Transfer, OlderDeviceTakesSeventeenByteBeginRepliesAndNoMessageTexts) {
  simdev::SimConfig c;
  c.typeByte = 0x50;
  c.firmware = 0xB200;
  // Replaces the default controller from `SetUp`. The target below has to match it: model 0x5001
  // gives series 0x50, and the required firmware 0xB100 is not above the device's 0xB200.
  Start(c);
  Image img(384, 0);
  ASSERT_EQ(xfer.WriteProgramImage(img.Areas(), Target(0x5001, 0xB100)), 1);
  EXPECT_TRUE(xfer.m_bLastOk) << host.info;
  UploadedImage up;
  ASSERT_EQ(xfer.ReadProgramImage(&up), 1);
  EXPECT_TRUE(up.bComplete) << host.info;
  EXPECT_EQ(up.program, img.program);
  EXPECT_TRUE(up.messages.empty());
}

// Every fault ends the download with its line, a failure result or a
// failed exchange, the progress at -1 and never "DownLoad Succeeds".
struct DownloadFault {
  const char* name;
  simdev::SimFaults faults;
  int result;            // WriteProgramImage's result
  bool endSent;          // the end request went out
  const char* line;      // expected in the information window
};

// A fault that applies to requests with function code `fn` after letting the first `skip` of them
// through: `F(16, 3)` hits the fourth register write. The tables pass 0 as the function where the
// fault is tied to a register or to the number of requests instead.
simdev::SimFaults F(BYTE fn, int skip = 0) {
  simdev::SimFaults f;
  f.onlyFunction = fn;
  f.skipMatching = skip;
  return f;
}
// Takes a callable that turns on the wanted fault switches, so that a whole fault fits in one
// table row.
template <typename Set>
simdev::SimFaults F(BYTE fn, int skip, Set set) {
  simdev::SimFaults f = F(fn, skip);
  set(f);
  return f;
}

TEST_F(Transfer, DownloadFaultsEndCleanly) {
  // Function 3 serves both the device information and the verify reads, so skip 0 hits the
  // information, skip 1 the first verify read and skip 2 the second. Codes 100, 16 and 101 are
  // begin, write and end. A corrupt message register 2 is byte 4 of the area, hence the "[4]th
  // byte" in the expected line.
  const DownloadFault cases[] = {
      {"no answer to the information", F(3, 0, [](auto& f) { f.silent = true; }), 0, false, "Time Out!"},
      {"begin from another slave", F(100, 0, [](auto& f) { f.wrongSlave = true; }), 1, true,
       "RTU Function Code 100(0x64) Error->Device ID Error!\n"},
      {"begin with a bad CRC", F(100, 0, [](auto& f) { f.badCrc = true; }), 1, true, "Check Sum Error!\n"},
      {"busy device at a write", F(16, 3, [](auto& f) { f.exceptionCode = 6; }), 0, true, "Write Data Error!\n"},
      {"write reply cut short", F(16, 5, [](auto& f) { f.partialBytes = 4; }), 0, true, "Write Data Error!\n"},
      {"no answer to a write", F(16, 40, [](auto& f) { f.silent = true; }), 0, true, "Write Data Error!\n"},
      {"verify reply with a bad CRC", F(3, 1, [](auto& f) { f.badCrc = true; }), 0, false, "Verify Data Error!\n"},
      {"verify reply from another slave", F(3, 2, [](auto& f) { f.wrongSlave = true; }), 0, false,
       "Device ID Error!\n"},
      {"verify mismatch", F(0, 0, [](auto& f) { f.corruptRegister = REG_IMAGE_PART1 + 70; }), 1, true,
       "PC and Device Data Mismatch!\n"},
      {"message text mismatch", F(0, 0, [](auto& f) { f.corruptMessageRegister = 2; }), 1, true,
       "Data mismatch! The Block data's [4]th byte not match"},
      {"end reply with a bad CRC", F(101, 0, [](auto& f) { f.badCrc = true; }), 1, true,
       "RTU Function Code 101(0x65) Error!\n"},
      {"no answer to the end", F(101, 0, [](auto& f) { f.silent = true; }), 0, true,
       "RTU Function Code 101(0x65) Receive Error!\n"},
      {"line dropped mid-transfer", F(0, 0, [](auto& f) { f.dropAfterRequests = 30; }), 0, false, "DownLoad Starts"},
  };
  for (const DownloadFault& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets a new controller, because an earlier one may have dropped its line or hold a
    // corrupted image. The host is reset afterwards, so nothing from reconnecting remains in its
    // records.
    Start(simdev::SimConfig());
    host = Host();
    Faults(c.faults);
    Image img;
    EXPECT_EQ(xfer.WriteProgramImage(img.Areas(), Target()), c.result) << host.info;
    EXPECT_FALSE(xfer.m_bLastOk);
    EXPECT_TRUE(Has(c.line)) << host.info;
    EXPECT_FALSE(Has("DownLoad Succeeds")) << host.info;
    EXPECT_EQ(Count(FC_END_DOWNLOAD) > 0, c.endSent) << host.info;
    // After an earlier fault the end request must not report success to the device. Rows that
    // break the end exchange itself are left out, since everything before it went well and the
    // request may rightly carry 1.
    if (c.endSent && c.faults.onlyFunction != FC_END_DOWNLOAD) EXPECT_NE(sim->LastEndDownloadFlag(), 1);
    // The closing -1 report is required where the operation ran to a failure result; rows with
    // result 0 are not held to it.
    if (c.result == 1) EXPECT_EQ(host.progress.back(), std::make_pair(-1, 0));
    for (const auto& p : host.progress) EXPECT_FALSE(p.first == 2 && p.second == 100);
  }
}

TEST_F(Transfer, DownloadChecksTheDeviceBeforeWriting) {
  // Another series: refused before the begin request.
  Image img;
  EXPECT_EQ(xfer.WriteProgramImage(img.Areas(), Target(0x5288)), 0);
  EXPECT_TRUE(Has("Machine type mismatch Error!\n")) << host.info;
  EXPECT_EQ(Count(FC_BEGIN_DOWNLOAD), 0);
  EXPECT_EQ(Count(FC_WRITE_MULTIPLE_REGISTERS), 0);

  // Older firmware than the program needs: the end request says so.
  host = Host();
  sim->ClearRecords();
  // The series matches but the program asks for firmware 0xC300, so the operation is closed with
  // an end request carrying 0 and no write. The result is still 1; success has to be read from
  // `m_bLastOk`.
  EXPECT_EQ(xfer.WriteProgramImage(img.Areas(), Target(0x5188, 0xC300)), 1);
  EXPECT_TRUE(Has("RTU Function Code 100(0x64) Error->Machine version mismatch Error!\nDownLoad Fails\n"))
      << host.info;
  EXPECT_EQ(Count(FC_WRITE_MULTIPLE_REGISTERS), 0);
  EXPECT_EQ(sim->LastEndDownloadFlag(), 0);
  EXPECT_TRUE(host.boxes.empty());

  // A device that answers the information with an exception is taken as the
  // newer series (19-byte begin reply) and downloaded.
  host = Host();
  // The exception is limited to one matching request. Verify reads use function 3 as well, and
  // without the limit they would fail too.
  Faults(F(3, 0, [](auto& f) {
    f.exceptionCode = 2;
    f.countMatching = 1;
  }));
  EXPECT_EQ(xfer.WriteProgramImage(img.Areas(), Target()), 1);
  EXPECT_TRUE(xfer.m_bLastOk) << host.info;
}

TEST_F(Transfer, UploadOfAProtectedDeviceAsksThePassword) {
  Image img(128, 0);
  ASSERT_EQ(xfer.WriteProgramImage(img.Areas(), Target()), 1);
  // "ABC" travels as B A FF C FF FF FF FF.
  const BYTE stored[8] = {'B', 'A', 0xFF, 'C', 0xFF, 0xFF, 0xFF, 0xFF};
  // Set after the download, so that only the uploads meet the protection. The two bytes of each
  // register are swapped and unused places hold 0xFF, which is why C stands fourth.
  sim->SetPassword(stored);
  struct Case {
    const char* typed;
    int prompt;
    bool complete;
    const char* line;
  } cases[] = {
      {"ABC", 1, true, "UpLoad Succeeds\n"},
      {"ABD", 0, false, "UpLoad Fails\n"},
      {"<cancel>", 2, false, "UpLoad Fails\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    host = Host();
    host.passwords = {c.typed};
    sim->ClearRecords();
    UploadedImage up;
    // The result is 1 even for a wrong or cancelled password, so a caller has to look at
    // `bComplete` before using the image.
    EXPECT_EQ(xfer.ReadProgramImage(&up), 1);
    EXPECT_EQ(xfer.m_nPasswordPrompt, c.prompt);
    EXPECT_EQ(up.bComplete, c.complete);
    EXPECT_TRUE(Has(c.line)) << host.info;
    // The device information already takes one read with function 3; a second one means image data
    // was read, which must not happen without the right password.
    EXPECT_EQ(Count(FC_READ_HOLDING_REGISTERS) > 1, c.complete);
    if (c.complete) EXPECT_EQ(up.program, img.program);
  }
}

TEST_F(Transfer, UploadFaultsOpenNothing) {
  // The counts in the table refer to this image. The information is the first function 3 request,
  // so skip 6 cuts short the sixth image read and skip 4 spoils the fourth.
  Image img(512, 1280);
  ASSERT_EQ(xfer.WriteProgramImage(img.Areas(), Target()), 1);
  struct Case {
    const char* name;
    simdev::SimFaults faults;
    int result;
    bool endSent;
    const char* line;
  } cases[] = {
      {"read cut short", F(3, 6, [](auto& f) { f.partialBytes = 60; }), 0, true, "Read Data Error!\n"},
      {"read with a bad CRC", F(3, 4, [](auto& f) { f.badCrc = true; }), 0, false, "Check Sum Error!\n"},
      {"message read from another slave", F(121, 2, [](auto& f) { f.wrongSlave = true; }), 0, false,
       "Read Message Texts Data Error!\n"},
      {"busy at the begin", F(102, 0, [](auto& f) { f.exceptionCode = 6; }), 0, true, "UpLoad Starts"},
      {"end reply garbled", F(103, 0, [](auto& f) { f.wrongFunction = true; }), 1, true,
       "RTU Function Code 103 Error!\n"},
      {"line dropped", F(0, 0, [](auto& f) { f.dropAfterRequests = 20; }), 0, false, "UpLoad Starts"},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.name);
    host = Host();
    sim->ClearRecords();
    Faults(c.faults);
    UploadedImage up;
    EXPECT_EQ(xfer.ReadProgramImage(&up), c.result) << host.info;
    // Holds even for the garbled end reply, where the data had already arrived: an upload without
    // a proper end is not complete.
    EXPECT_FALSE(up.bComplete);
    EXPECT_TRUE(Has(c.line)) << host.info;
    EXPECT_FALSE(Has("UpLoad Succeeds")) << host.info;
    EXPECT_EQ(Count(FC_END_UPLOAD) > 0, c.endSent);
    // The names are compared as strings because two `const char*` would compare by address. After
    // a dropped line the controller is of no more use, so a new one is started and loaded again
    // for whatever row might follow.
    if (c.name == std::string("line dropped")) {
      Start(simdev::SimConfig());
      ASSERT_EQ(xfer.WriteProgramImage(img.Areas(), Target()), 1);
    }
  });
}

// The fresh controller holds no program, so the begin reply ends the upload. That is reported as
// an abort with result 1, size 0 and a closing progress of -1.
TEST_F(Transfer, UploadOfAnEmptyDeviceAborts) {
  UploadedImage up;
  EXPECT_EQ(xfer.ReadProgramImage(&up), 1);
  EXPECT_FALSE(up.bComplete);
  EXPECT_TRUE(Has("RTU Function Code 102->No program!\nUpLoad Aborts\n")) << host.info;
  EXPECT_EQ(up.nImageSize, 0);
  EXPECT_EQ(host.progress.back(), std::make_pair(-1, 0));
}

TEST_F(Transfer, ClearRemovesProgramAndPassword) {
  Image img(128, 0);
  ASSERT_EQ(xfer.WriteProgramImage(img.Areas(), Target()), 1);
  const BYTE stored[8] = {'B', 'A', 0xFF, 'C', 0xFF, 0xFF, 0xFF, 0xFF};
  sim->SetPassword(stored);
  // Drops the download's pause and lines, so that the pause list below holds the clear's own entry
  // alone.
  host = Host();
  // The blank image is 0xFF throughout; 8576 bytes are 67 chunks of 128.
  const Bytes clear(8576, 0xFF);
  EXPECT_EQ(xfer.WriteClearImage(clear.data(), 8576), 1);
  EXPECT_TRUE(xfer.m_bLastOk);
  EXPECT_TRUE(Has("Clear Program and Password Starts...\n")) << host.info;
  EXPECT_TRUE(Has("Clear Program and Password Succeeds\n")) << host.info;
  EXPECT_EQ(host.pauses, std::vector<int>{XFER_PAUSE_AFTER_CLEAR});
  EXPECT_FALSE(sim->HasPassword());
  EXPECT_EQ(sim->ProgramRegisters(), 0);
  EXPECT_EQ(sim->ImageBytes(8576), clear);

  // A time-out during the write gives the clear up without the end request.
  host = Host();
  sim->ClearRecords();
  // The third write gets no answer. Unlike a download, which still sends its end request after a
  // failed write, the clear stops right there.
  Faults(F(16, 2, [](auto& f) { f.silent = true; }));
  EXPECT_EQ(xfer.WriteClearImage(clear.data(), 8576), 0);
  EXPECT_EQ(Count(FC_END_DOWNLOAD), 0);
  EXPECT_TRUE(Has("Write Data Error!\n"));
}

TEST(TransferRecords, SettingsRecordsHaveTheirDeviceLayout) {
  SummerWinterSettings sw;
  sw.m_bActive = TRUE;
  sw.m_nRule = 2;
  sw.m_nStartMonth = 3;
  sw.m_nStartDay = 9;
  sw.m_nEndMonth = 11;
  sw.m_nEndDay = 2;
  sw.m_nTimeDiff = 60;
  BYTE rec[12];
  devrec::BuildSummerWinterRecord(sw, rec);
  // The end date comes before the start date: 0x0B, 2 is 2 November and 3, 9 is 9 March. Rule 2 is
  // stored as 4 in the first byte, and 0x3C is the 60 minute difference.
  EXPECT_EQ(Bytes(rec, rec + 12), (Bytes{4, 0, 0, 0, 0x0B, 2, 3, 9, 0x3C, 0, 0, 0}));
  const BYTE mem[12] = {1, 0, 10, 0, 27, 0, 3, 0, 30, 0, 60, 0};
  SummerWinterSettings back;
  // Device memory is laid out differently from the record written above: each value is a 16-bit
  // word, low byte first. The words are 1, 10, 27, 3, 30 and 60, and the first one alone yields
  // both the active flag and rule 6.
  devrec::StoreSummerWinterMemory(mem, back);
  EXPECT_TRUE(back.m_bActive);
  EXPECT_EQ(back.m_nRule, 6);
  EXPECT_EQ(back.m_nEndMonth, 10);
  EXPECT_EQ(back.m_nStartDay, 30);

  ClockSettings c;
  c.m_nCalibration = -12;
  BYTE cal[4];
  devrec::BuildCalibrationData(c, cal);
  // Calibration travels as sign and amount in two words, high byte first: -12 becomes 1 and 12.
  EXPECT_EQ(Bytes(cal, cal + 4), (Bytes{0, 1, 0, 0x0C}));
  BYTE data[16];
  // The returned length depends on the device type; 0 means there is no clock data for that type.
  EXPECT_EQ(devrec::BuildClockData(c, 0x50, data), 12);
  EXPECT_EQ(devrec::BuildClockData(c, 0x51, data), 14);
  EXPECT_EQ(devrec::BuildClockData(c, 0x10, data), 0);

  RemoteWifiSettings r;
  BYTE record[148];
  for (auto [sleep, mode] : {std::pair{900, 3}, {600, 2}, {3000, 4}, {6000, 5}, {0, 0}}) {
    // The record is built afresh for each pair and just the sleep time in bytes 118 and 119 is
    // replaced, low byte first: 900 is 0x0384, stored as 0x84, 0x03, and must read back as mode 3.
    devrec::BuildRemoteWifiRecord(r, record);
    record[118] = static_cast<BYTE>(sleep & 0xFF);
    record[119] = static_cast<BYTE>(sleep >> 8);
    devrec::StoreRemoteWifiRecord(record, r);
    EXPECT_EQ(r.m_nSleepMode, mode) << sleep;
  }
}

TEST_F(Transfer, ClockCalibrationAndSummerWinterRoundTrip) {
  ClockSettings clock;
  clock.m_nYear = 2026;
  clock.m_nMonth = 12;
  clock.m_nDay = 12;
  clock.m_nDayOfWeek = 6;
  clock.m_nHour = 18;
  clock.m_nMinute = 35;
  clock.m_nSecond = 7;
  clock.m_nCalibration = -12;
  SummerWinterSettings sw;
  sw.m_bActive = TRUE;
  sw.m_nRule = 6;
  sw.m_nStartMonth = 3;
  sw.m_nStartDay = 29;
  sw.m_nEndMonth = 10;
  sw.m_nEndDay = 25;
  sw.m_nTimeDiff = 60;
  // Null marks the settings groups that the operations below do not use. For these transfers 2 is
  // the success result and 0 a failure.
  DeviceSettings s{&clock, &sw, nullptr, nullptr};
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_CLOCK_SET, s), 2) << host.info;
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_CALIBRATION_SET, s), 2) << host.info;
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_SUMMER_WINTER_WRITE, s), 2) << host.info;
  EXPECT_TRUE(Has("Clock Setting Starts...\n"));
  EXPECT_TRUE(Has("Summer/Winter Time Writing Starts...\n"));

  ClockSettings clockBack;
  SummerWinterSettings swBack;
  // Reading goes into fresh objects, so the values compared below must have come from the device.
  DeviceSettings back{&clockBack, &swBack, nullptr, nullptr};
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_CLOCK_READ, back), 2) << host.info;
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_CALIBRATION_READ, back), 2) << host.info;
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_SUMMER_WINTER_READ, back), 2) << host.info;
  EXPECT_EQ(clockBack.m_nYear, 2026);
  EXPECT_EQ(clockBack.m_nMonth, 12);
  EXPECT_EQ(clockBack.m_nHour, 18);
  EXPECT_EQ(clockBack.m_nSecond, 7);
  EXPECT_EQ(clockBack.m_nCalibration, -12);
  EXPECT_TRUE(swBack.m_bActive);
  EXPECT_EQ(swBack.m_nRule, 6);
  EXPECT_EQ(swBack.m_nStartDay, 29);
  EXPECT_EQ(swBack.m_nEndMonth, 10);
  EXPECT_EQ(swBack.m_nTimeDiff, 60);

  // A garbled echo fails the write with its line; a silent device fails a read.
  Faults(F(220, 0, [](auto& f) { f.wrongFunction = true; }));
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_CLOCK_SET, s), 0);
  EXPECT_TRUE(Has("Clock Setting(RTU Function Code 220) Error!\n"));
  Faults(F(249, 0, [](auto& f) { f.silent = true; }));
  // A marker value: a read that fails must leave the caller's settings as they were.
  swBack.m_nTimeDiff = 5;
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_SUMMER_WINTER_READ, back), 0);
  EXPECT_EQ(swBack.m_nTimeDiff, 5);
}

TEST_F(Transfer, WifiModuleSettingsRoundTrip) {
  simdev::SimConfig c;
  c.typeByte = DEVICE_TYPE_WIFI;
  Start(c);
  WifiSettings w;
  w.m_nDeviceMode = 4;
  w.m_bEncryption = TRUE;
  w.m_strSSID = CString(u"Plant7");
  w.m_strPassword = CString(u"abcdefgh12");
  w.m_nChannel = 11;
  w.m_nDeviceId = 200;
  w.m_nAddressMode = 1;
  w.m_abyIp[3] = 77;
  w.m_nLocalPort = 5020;
  w.m_nTxPower = 9;
  SummerWinterSettings sw;
  // The summer/winter settings are passed along because a WiFi write sends them too, in one
  // request of their own.
  DeviceSettings s{nullptr, &sw, &w, nullptr};
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_WIFI_WRITE, s), 2) << host.info;
  // One request per register, w0 to w112; the MAC address starting at w113 is not written.
  EXPECT_EQ(Count(FC_WRITE_SINGLE_REGISTER), 113);
  EXPECT_EQ(Count(FC_SUMMER_WINTER_WIFI), 1);
  EXPECT_TRUE(Has("WIFI Setup Setting Starts...\n"));
  // The module reports its MAC address in w113-w118.
  const char mac[] = "A1B2C3D4E5F6";
  // Two characters go in each register, the first in the low byte: 'A' and '1' give 0x3141.
  // Register 9273 is w113, so w0 lies at 9160.
  for (int i = 0; i < 6; ++i)
    sim->SetHoldingRegister(static_cast<WORD>(9273 + i), static_cast<WORD>(mac[2 * i] | (mac[2 * i + 1] << 8)));
  WifiSettings back;
  DeviceSettings b{nullptr, &sw, &back, nullptr};
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_WIFI_READ, b), 2) << host.info;
  EXPECT_EQ(Narrow(back.m_strSSID), "Plant7");
  EXPECT_EQ(Narrow(back.m_strPassword), "abcdefgh12");
  EXPECT_EQ(back.m_nDeviceMode, 4);
  EXPECT_EQ(back.m_nChannel, 11);
  EXPECT_EQ(back.m_nDeviceId, 200);
  EXPECT_EQ(back.m_abyIp[3], 77);
  EXPECT_EQ(back.m_nLocalPort, 5020);
  EXPECT_EQ(back.m_nTxPower, 9);
  EXPECT_EQ(Narrow(back.m_strMac), "A1-B2-C3-D4-E5-F6");
}

TEST_F(Transfer, RemoteWifiSettingsAndFactoryReset) {
  simdev::SimConfig c;
  c.typeByte = DEVICE_TYPE_REMOTE_WIFI;
  Start(c);
  RemoteWifiSettings r;
  r.m_strSSID = CString(u"Crane");
  r.m_nDeviceId = 5;
  r.m_nTxPower = 3;
  r.m_nOnTime = 250;
  r.m_nSleepMode = 3;
  DeviceSettings s{nullptr, nullptr, nullptr, &r};
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_REMOTE_WIFI_WRITE, s), 2) << host.info;
  RemoteWifiSettings back;
  DeviceSettings b{nullptr, nullptr, nullptr, &back};
  EXPECT_EQ(xfer.TransferDeviceSettings(SF_REMOTE_WIFI_READ, b), 2) << host.info;
  EXPECT_EQ(Narrow(back.m_strSSID), "Crane");
  EXPECT_EQ(Narrow(back.m_strPassword), "41729536");
  EXPECT_EQ(back.m_nDeviceId, 5);
  EXPECT_EQ(back.m_nTxPower, 3);
  EXPECT_EQ(back.m_nOnTime, 250);
  EXPECT_EQ(back.m_nSleepMode, 3);
  // Returns no result, so the line in the information window is what shows the outcome.
  xfer.FactoryResetRemoteWifi();
  EXPECT_TRUE(Has("Remote Control WIFI(0x7461) Factory Reset Setting Succeeds\n")) << host.info;
}

TEST_F(Transfer, SettingsOfAnotherDeviceKindAreRefusedBeforeWriting) {
  WifiSettings w;
  SummerWinterSettings sw;
  RemoteWifiSettings r;
  // The groups for both WiFi kinds are filled in, so a refusal can come only from the device type
  // and not from a missing group.
  DeviceSettings s{nullptr, &sw, &w, &r};
  for (int flag : {SF_WIFI_WRITE, SF_WIFI_READ, SF_REMOTE_WIFI_WRITE, SF_REMOTE_WIFI_READ}) {
    SCOPED_TRACE(flag);
    host = Host();
    sim->ClearRecords();
    EXPECT_EQ(xfer.TransferDeviceSettings(flag, s), 0);
    EXPECT_TRUE(Has("Machine type mismatch Error!\n"));
    // The single request is the device information; nothing may follow it once the type does not
    // fit.
    EXPECT_EQ(sim->RequestCount(), 1u);
  }
  host = Host();
  sim->ClearRecords();
  xfer.FactoryResetRemoteWifi();
  EXPECT_EQ(sim->RequestCount(), 1u);
}

}  // namespace

namespace {

// Byte 200 lies in the second 128-byte chunk. The line naming the differing byte is expected for
// the first chunk, as with byte 4 in the fault table; later mismatches still fail the download,
// but with the general line.
TEST_F(Transfer, MessageMismatchPastTheFirstChunkGivesOnlyTheGeneralLine) {
  simdev::SimFaults f;
  f.corruptMessageRegister = 100;  // byte 200 of the area
  sim->SetFaults(f);
  Image img;
  EXPECT_EQ(xfer.WriteProgramImage(img.Areas(), Target()), 1);
  EXPECT_TRUE(Has("Message Text : PC and Device Data Mismatch!\n")) << host.info;
  EXPECT_FALSE(Has("Data mismatch! The Block data's")) << host.info;
  EXPECT_TRUE(Has("DownLoad Fails\n"));
}

TEST_F(Transfer, ImpossibleImageSizeReadsNothing) {
  // Whole 128-byte chunks (the begin check passes), but no image is so small or so large.
  for (WORD registers : {WORD{64}, WORD{5120}, WORD{5120 + 12288 + 64}}) {
    SCOPED_TRACE(registers);
    host = Host();
    sim->ClearRecords();
    sim->SetProgramSize(registers, 0);
    UploadedImage up;
    EXPECT_EQ(xfer.ReadProgramImage(&up), 1);
    EXPECT_FALSE(up.bComplete);
    // An impossible size is told apart from an empty device, which gives 0.
    EXPECT_EQ(up.nImageSize, -2);
    EXPECT_TRUE(Has("UpLoad Fails\n")) << host.info;
    EXPECT_EQ(sim->RequestCount(), 3u);  // information, begin and end: nothing read
  }
}

}  // namespace
