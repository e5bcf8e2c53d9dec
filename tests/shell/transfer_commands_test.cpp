// The device transfers of the real main frame, offscreen, against the
// simulated controller on a pseudo-terminal: the menu commands post
// WM_DEVICE_TRANSFER, the dispatcher runs the operation, the progress dialog
// follows it and closes, the result lines are kept, and every fault ends
// with its error, the port released and nothing reported as success.
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "blocks/BlockComm.h"
#include "blocks/PowerBus.h"
#include "comm/DeviceTransfer.h"
#include "document/DocFile.h"
#include "editor/BlockSheets.h"
#include "image/ImageLayout.h"
#include "platform/core/SystemTime.h"
#include "platform/ui/Answering.h"
#include "platform/ui/CommonCtrls.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ShellOpen.h"
#include "shell/DownloadChecks.h"
#include "controller_fixture.h"
#include "shell_fixture.h"
#include "support/comm/SimController.h"
#include "support/input/SyntheticInput.h"
#include "support/input/WindowSystemInput.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"
#include "x_server.h"

#ifdef FENRA_TEST_XCB
#include <xcb/xcb.h>
#include "support/table/Rows.h"
#endif

namespace {
using namespace shelltest;
using xserver::XServer;

constexpr int kPort = 47;

std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out += static_cast<char>(s[i]);
  return out;
}

// A downloadable program: a chain of nBlocks gates from two inputs to an
// output, every output wired.
void WriteChainProgram(const fs::path& file, int nBlocks) {
  simtest::SimDoc doc;
  CBlockObj* in1 = doc.Add(BLOCK_TYPE_IN);
  CBlockObj* in2 = doc.Add(BLOCK_TYPE_IN);
  CBlockObj* last = in1;
  for (int i = 0; i < nBlocks; ++i) {
    CBlockObj* gate = doc.Add(BLOCK_TYPE_AND + i % 3);
    gate->m_ptPos = {200 + 120 * (i % 8), 80 + 90 * (i / 8)};
    doc.Wire(last, BLOCK_FIRST_OUTPUT, gate, 0);
    doc.Wire(in2, BLOCK_FIRST_OUTPUT, gate, 1);
    last = gate;
  }
  in2->m_ptPos = {40, 160};
  CBlockObj* out = doc.Add(BLOCK_TYPE_OUT);
  out->m_ptPos = {1200, 80};
  doc.Wire(last, BLOCK_FIRST_OUTPUT, out, 0);
  simtest::RouteWires(doc.doc);
  ASSERT_TRUE(doc.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
}

// Writes the chain program to $FENRA_CHAIN_PROGRAM, to try transfers by hand.
TEST(TransferPrograms, DISABLED_WriteChainProgram) {
  AfxEnsureToolkit();
  const char* path = std::getenv("FENRA_CHAIN_PROGRAM");
  ASSERT_NE(path, nullptr);
  WriteChainProgram(path, 24);
}

class Transfers : public ShellWithController<kPort> {
 protected:
  // The application with a downloadable program of n function blocks open
  // (a chain of gates from inputs to an output, every output wired), the port chosen.
  void StartWithProgram(int nBlocks = 60) {
    const fs::path file = m_dir / "program.qfb";
    WriteChainProgram(file, nBlocks);
    Start({CString::FromUtf8(file.c_str())});
    ASSERT_NE(Frame()->GetActiveDiagram(), nullptr);
    Choose();
  }
  void Choose() {
    Frame()->m_nComPort = kPort;
    Frame()->m_nTransferPausePercent = 0;
    Frame()->m_transfer.m_nTimeoutPercent = 10;
  }
  bool InfoHas(const std::string& s) { return Narrow(Frame()->GetInfoText()).find(s) != std::string::npos; }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox)) out.push_back(Narrow(r.text));
    return out;
  }
  bool BoxShown(UINT id) {
    const std::string text = Narrow(AfxLoadString(id));
    for (const std::string& b : Boxes())
      if (b == text) return true;
    return false;
  }
  // The program sent the device a request of that function.
  bool RequestSent(BYTE function) {
    for (const std::vector<BYTE>& r : sim->Requests())
      if (r.size() > 1 && r[1] == function) return true;
    return false;
  }
  // The port is free again: another open of it succeeds.
  bool PortReleased() {
    if (Frame()->m_link.m_bPortOpen) return false;
    HANDLE h = CreateFileW(CSerialLink::PortName(kPort), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }
  // The image the encoder builds of the active program, in the device's register order.
  std::vector<BYTE> ExpectedImage() {
    CFenraCoreRule rule;
    EXPECT_TRUE(BuildDownloadImage(Frame()->GetActiveDiagram(), &rule));
    std::vector<BYTE> out(rule.GetSectionsXmit(), rule.GetSectionsXmit() + 10240);
    out.insert(out.end(), rule.GetProgramXmit(), rule.GetProgramXmit() + rule.GetProgramSize());
    return out;
  }

  // Later starts hand their files over to this program, on an endpoint of
  // the test's own, until the object returned ends.
  struct Listening {
    ~Listening() {
      StopListeningForHandOver();
      unsetenv("FENRA_INSTANCE");
    }
  };
  [[nodiscard]] std::unique_ptr<Listening> Listen(const char* name,
                                                  std::function<bool(const std::vector<CString>&)> open) {
    setenv("FENRA_INSTANCE", (std::string(name) + "-" + std::to_string(::getpid())).c_str(), 1);
    auto listening = std::make_unique<Listening>();
    EXPECT_TRUE(ListenForHandOver(std::move(open)));
    return listening;
  }

  // A download to a slow device (its end request is answered late): `during`
  // runs on a thread of its own once that request went out, while the
  // program waits for the answer.
  void DownloadSlowly(const std::function<void()>& during) {
    Frame()->m_transfer.m_nTimeoutPercent = 100;
    simdev::SimFaults slow;
    slow.onlyFunction = FC_END_DOWNLOAD;
    slow.replyDelayMs = 1500;
    sim->SetFaults(slow);
    sim->ClearRecords();
    std::atomic<bool> stop{false};
    std::thread user([&] {
      while (!stop && !RequestSent(FC_END_DOWNLOAD)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!stop) during();
    });
    Command(32807);
    stop = true;
    user.join();
    sim->ClearFaults();
  }
};

TEST_F(Transfers, DownloadWritesTheEncodersImageAndFollowsWithProgress) {
  // A fixed clock: the download stamp and the checksum that covers it are known bytes.
  SetLocalTimeSource([](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 3, 6, 9, 7, 45, 2, 0}; });
  struct Restore {
    ~Restore() { SetLocalTimeSource({}); }
  } restore;
  StartWithProgram(300);
  Command(32807);  // PC->Device
  EXPECT_TRUE(InfoHas("DownLoad Starts...\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_TRUE(InfoHas("DownLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  EXPECT_EQ(Frame()->m_nLastTransferOp, OP_DOWNLOAD);
  EXPECT_EQ(Frame()->m_pProgressDlg->m_hWnd, nullptr);
  EXPECT_TRUE(PortReleased());
  EXPECT_EQ(sim->LastEndDownloadFlag(), 1);
  const std::vector<BYTE> expected = ExpectedImage();
  const std::vector<BYTE> written = sim->ImageBytes(static_cast<int>(expected.size()));
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_EQ(written, expected);
  // The stamp of 2024-03-09 07:45:02 and the checksum over the image, as the device holds them.
  const int nId = FindImageSection("ID")->wOffset;
  EXPECT_EQ(std::string(written.begin() + nId, written.begin() + nId + 16), "DL20240309074502");
  EXPECT_EQ(std::vector<BYTE>(written.begin() + LC_PROGRAM_CHECKSUM, written.begin() + LC_PROGRAM_CHECKSUM + 4),
            (std::vector<BYTE>{0xB9, 0x73, 0x82, 0xEC}));
  // The capability counters were counted for this download.
  const CFenraDoc* doc = Frame()->GetActiveDiagram();
  int counts[3] = {0, 0, 0};
  for (CObject* p : doc->m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(p);
    if (CFenraDoc::GetBlockCategory(b->m_nType) != 2) continue;
    counts[0] += (b->m_byCaps >> 2) & 1;
    counts[1] += (b->m_byCaps & 2) && b->m_nOptB == 0;
    counts[2] += b->m_byCaps & 1;
  }
  EXPECT_EQ(std::vector<int>(doc->m_nDownloadCounts, doc->m_nDownloadCounts + 3),
            std::vector<int>(counts, counts + 3));
}

// The image without what differs between two encodings of one program at
// two moments: the ID stamp and the checksums that cover it.
std::vector<BYTE> WithoutStamp(std::vector<BYTE> wire) {
  const ImageSection* id = FindImageSection("ID");
  for (int i = 0; id && i < id->wSize; ++i) wire[id->wOffset + i] = 0;
  for (int i = LC_MSGTEXT_CHECKSUM; i < LC_PROGRAM_CHECKSUM + 4; ++i) wire[i] = 0;
  return wire;
}

TEST_F(Transfers, DownloadThenUploadGivesTheSameImage) {
  StartWithProgram(120);
  Command(32807);
  ASSERT_TRUE(InfoHas("DownLoad Succeeds\n"));
  const std::vector<BYTE> downloaded = ExpectedImage();
  const int windows = Children();
  CFenraDoc* original = Frame()->GetActiveDiagram();
  Command(32806);  // Device->PC
  EXPECT_TRUE(InfoHas("UpLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_TRUE(InfoHas("It Draws completely!\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  ASSERT_EQ(Children(), windows + 1);
  CFenraDoc* uploaded = Frame()->GetActiveDiagram();
  ASSERT_NE(uploaded, original);
  EXPECT_FALSE(uploaded->IsLadder());
  EXPECT_EQ(uploaded->m_blockList.GetCount(), original->m_blockList.GetCount());
  const std::vector<BYTE> again = ExpectedImage();
  EXPECT_EQ(WithoutStamp(again), WithoutStamp(downloaded));
}

TEST_F(Transfers, ProgressDialogShowsThePhaseAndClosesAtTheEnd) {
  StartWithProgram();
  Frame()->m_nLastTransferOp = OP_UPLOAD;
  Frame()->ReportProgress(2, 40);
  CTransferProgressDlg* dlg = Frame()->m_pProgressDlg;
  ASSERT_NE(dlg->m_hWnd, nullptr);
  EXPECT_EQ(Narrow(dlg->GetWindowText()), "Device->PC");
  EXPECT_EQ(Narrow(dlg->GetDlgItemText(1127)), "UpLoading Program - 40%");
  EXPECT_EQ(dlg->GetPos(), 40);
  Frame()->ReportProgress(2, 100);
  EXPECT_EQ(dlg->m_hWnd, nullptr);
  Frame()->ReportProgress(2, 0);  // the next report makes it again
  EXPECT_NE(dlg->m_hWnd, nullptr);
  Frame()->ReportProgress(-1, 0);
  EXPECT_EQ(dlg->m_hWnd, nullptr);
}

TEST_F(Transfers, DownloadFaultsEndWithTheirErrorAndThePortReleased) {
  struct Case {
    const char* name;
    simdev::SimFaults faults;
    const char* line;
    bool failedBoxes;  // "Download PC->Device failed!" after the cable question
  };
  auto f = [](BYTE fn, int skip, auto set) {
    simdev::SimFaults x;
    x.onlyFunction = fn;
    x.skipMatching = skip;
    set(x);
    return x;
  };
  const Case cases[] = {
      {"no answer", f(3, 0, [](auto& x) { x.silent = true; }), "Time Out!", true},
      {"answer cut short", f(16, 2, [](auto& x) { x.partialBytes = 3; }), "Write Data Error!\n", true},
      {"bad CRC", f(3, 1, [](auto& x) { x.badCrc = true; }), "Check Sum Error!\n", true},
      {"wrong slave", f(100, 0, [](auto& x) { x.wrongSlave = true; }), "Device ID Error!\nDownLoad Fails\n", false},
      {"exception", f(16, 0, [](auto& x) { x.exceptionCode = 2; }), "Write Data Error!\n", true},
      {"busy device", f(100, 0, [](auto& x) { x.exceptionCode = 6; }), "DownLoad Fails\n", true},
      {"line dropped", f(0, 0, [](auto& x) { x.dropAfterRequests = 12; }), "Write Data Error!\n", true},
      {"verify mismatch", f(0, 0, [](auto& x) { x.corruptRegister = REG_IMAGE_PART1 + 9; }),
       "PC and Device Data Mismatch!\nVerify Data Error!\nDownLoad Fails\n", false},
  };
  StartWithProgram();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim = std::make_unique<simdev::SimController>();
    RegisterSerialPortPath(kPort, sim->SlavePath());
    sim->SetFaults(c.faults);
    CTestAnswers::Reset();
    const int before = Frame()->GetInfoText().GetLength();
    Command(32807);
    const std::string lines = Narrow(Frame()->GetInfoText().Mid(before));
    EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
    EXPECT_EQ(lines.find("DownLoad Succeeds"), std::string::npos) << lines;
    EXPECT_EQ(Frame()->m_pProgressDlg->m_hWnd, nullptr);
    EXPECT_FALSE(Frame()->m_link.m_bPortOpen);
    if (c.faults.dropAfterRequests < 0) EXPECT_TRUE(PortReleased());
    EXPECT_EQ(BoxShown(IDS_DOWNLOAD_FAILED), c.failedBoxes);
    EXPECT_EQ(BoxShown(IDS_CHECK_CABLE), c.failedBoxes);
    EXPECT_NE(sim->LastEndDownloadFlag(), 1);
  }
}

TEST_F(Transfers, UploadOpensNoHalfBuiltProgram) {
  StartWithProgram();
  Command(32807);
  ASSERT_TRUE(InfoHas("DownLoad Succeeds\n"));
  const int windows = Children();
  // Cut short in the middle of the image.
  simdev::SimFaults cut;
  cut.onlyFunction = FC_READ_HOLDING_REGISTERS;
  cut.skipMatching = 20;
  cut.partialBytes = 50;
  sim->SetFaults(cut);
  CTestAnswers::Reset();
  Command(32806);
  EXPECT_TRUE(InfoHas("Read Data Error!\n"));
  EXPECT_FALSE(InfoHas("UpLoad Succeeds"));
  EXPECT_TRUE(BoxShown(IDS_UPLOAD_FAILED));
  EXPECT_EQ(Children(), windows);
  EXPECT_EQ(Frame()->m_pProgressDlg->m_hWnd, nullptr);
  EXPECT_TRUE(PortReleased());
}

// A downloaded program comes back as a new diagram: the same blocks, every
// input wired, and the image it encodes to the one on the device.
TEST_F(Transfers, UploadRebuildsTheDownloadedProgram) {
  StartWithProgram(40);
  const std::vector<BYTE> downloaded = ExpectedImage();
  Command(32807);
  ASSERT_TRUE(InfoHas("DownLoad Succeeds\n"));
  const int windows = Children();
  const int nBlocks = static_cast<int>(Frame()->GetActiveDiagram()->m_blockList.GetCount());
  CTestAnswers::Reset();
  Command(32806);
  EXPECT_FALSE(BoxShown(IDS_UPLOAD_FAILED)) << Narrow(Frame()->GetInfoText());
  ASSERT_EQ(Children(), windows + 1);
  CFenraDoc* rebuilt = Frame()->GetActiveDiagram();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(static_cast<int>(rebuilt->m_blockList.GetCount()), nBlocks);
  EXPECT_EQ(rebuilt->m_lineList.GetCount(), 2 * 40 + 1);
  // Its page is a new program's: the screen's size.
  int cx = 0, cy = 0;
  GetDisplaySize(&cx, &cy);
  EXPECT_EQ(rebuilt->m_sizePage.cx, cx);
  EXPECT_EQ(rebuilt->m_sizePage.cy, cy);
  std::vector<BYTE> again = ExpectedImage();
  // The download stamp is the time of each encoding.
  const int nId = FindImageSection("ID")->wOffset;
  std::copy(downloaded.begin() + nId, downloaded.begin() + nId + 16, again.begin() + nId);
  std::vector<BYTE> expected = downloaded;
  EXPECT_TRUE(std::equal(expected.begin() + 1024, expected.end(), again.begin() + 1024));
  // Undo goes back to the program as rebuilt, never to an empty sheet.
  ExpectUndoStopsAtTheProgramAsShown();
}

// An image the device gives back damaged is refused in the interface's
// language: in the Chinese interface the box says so in Chinese and the
// transfer's lines give the reason in Chinese, naming the block as the
// diagram does, and no program opens.
TEST_F(Transfers, AnUploadRefusedSaysWhyInTheInterfacesLanguage) {
  WriteSettings(u"language=zh_CN\n");
  StartWithProgram(4);
  Command(32807);
  ASSERT_TRUE(InfoHas("DownLoad Succeeds\n"));
  // The first record's head (in the wire's byte order) names function code 9, which no block has.
  std::vector<BYTE> wire = sim->ImageBytes(IMAGE_SECTIONS_SIZE + 2);
  wire[IMAGE_SECTIONS_SIZE] = 0x40;
  wire[IMAGE_SECTIONS_SIZE + 1] = 0x09;
  sim->SetImage(wire, {});
  const int windows = Children();
  CTestAnswers::Reset();
  Command(32806);
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"上传 设备->PC 失败!"));
  EXPECT_EQ(Children(), windows);
  const CString info = Frame()->GetInfoText();
  EXPECT_NE(info.Find(u"从设备读取的程序已损坏: B0 的功能码 9 未知 (偏移 0)。\n"), -1)
      << info.ToUtf8();
}

TEST_F(Transfers, ProtectedDeviceAsksThePasswordFirst) {
  StartWithProgram();
  Command(32807);
  const BYTE stored[8] = {'B', 'A', 0xFF, 'C', 0xFF, 0xFF, 0xFF, 0xFF};
  sim->SetPassword(stored);
  const int windows = Children();
  // A wrong password: the device refuses, no program opens.
  CTestAnswers::Reset();
  CTestAnswers::PushDialog([](CDialog& d) {
    d.SetDlgItemText(1276, u"abd");  // small letters become capitals
    EXPECT_EQ(d.GetDlgItemText(1276), CString(u"ABD"));
    return IDOK;
  });
  Command(32806);
  ASSERT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog)[0].type, 170u);
  EXPECT_TRUE(BoxShown(IDS_WRONG_PASSWORD));
  EXPECT_TRUE(InfoHas("UpLoad Fails\n"));
  EXPECT_EQ(Children(), windows);
  EXPECT_EQ(Frame()->m_transfer.m_nPasswordPrompt, 1);
  // Cancelled: nothing but the line.
  CTestAnswers::Reset();
  CTestAnswers::PushDialog([](CDialog&) { return IDCANCEL; });
  Command(32806);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Children(), windows);
  // The right one reads the whole image.
  CTestAnswers::Reset();
  sim->ClearRecords();
  CTestAnswers::PushDialog([](CDialog& d) {
    d.SetDlgItemText(1276, u"ABC");
    return IDOK;
  });
  Command(32806);
  EXPECT_TRUE(InfoHas("UpLoad Succeeds\n"));
  EXPECT_GT(sim->RequestCount(), 80u);
  EXPECT_EQ(Children(), windows + 1);
}

TEST_F(Transfers, PasswordEditTakesLettersOnly) {
  StartWithProgram();
  CTestAnswers::PushDialog([](CDialog& d) {
    d.SetDlgItemText(1276, u"AB7");
    EXPECT_EQ(d.GetDlgItemText(1276), CString());
    return IDCANCEL;
  });
  BYTE password[8];
  std::fill(std::begin(password), std::end(password), 0xFF);
  EXPECT_EQ(Frame()->ShowTransferDialog(2, nullptr, password), IDCANCEL);
  EXPECT_TRUE(BoxShown(IDS_PASSWORD_LETTERS));
  EXPECT_EQ(password[0], 0xFF);
}

TEST_F(Transfers, ClearAsksThenEmptiesTheDevice) {
  StartWithProgram();
  Command(32807);
  ASSERT_GT(sim->ProgramRegisters(), 0);
  CTestAnswers::Reset();
  CTestAnswers::PushMessageBox(IDNO);
  Command(32820);
  EXPECT_GT(sim->ProgramRegisters(), 0);
  CTestAnswers::PushMessageBox(IDYES);
  Command(32820);
  EXPECT_TRUE(InfoHas("Clear Program and Password Succeeds\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_EQ(sim->ProgramRegisters(), 0);
  EXPECT_TRUE(PortReleased());
  // An upload now finds nothing.
  CTestAnswers::Reset();
  Command(32806);
  EXPECT_TRUE(InfoHas("RTU Function Code 102->No program!\nUpLoad Aborts\n"));
  EXPECT_TRUE(BoxShown(IDS_PROGRAM_EMPTY));
}

// A close asked while an operation waits on a slow device or pauses: the
// program keeps answering the window system meanwhile, the operation ends
// as it would have, and the close is then answered as File/Exit is: the
// Close All question with a changed program (Cancel keeps everything), the
// window closed at once without one. The close comes from the window
// manager, or reaches the frame as its message (as from a dialog's loop).
// So it is when the device falls silent and the operation fails with its
// messages: the close was lost.
TEST_F(Transfers, ACloseDuringATransferIsAnsweredAfterIt) {
  struct Case {
    const char* what;
    UINT nCommand;
    BYTE waitFor;       // the request after which the close comes
    BYTE slowFunction;  // its reply comes late (0: the pause after it is the wait)
    bool bByMessage;    // WM_CLOSE to the frame, not the window manager's close
    bool bChanged;      // the opened program was changed
    bool bSilent;       // the device falls silent at that request: the operation fails
  };
  const Case cases[] = {
      {"download, slow begin reply, unchanged program", 32807, FC_BEGIN_DOWNLOAD, FC_BEGIN_DOWNLOAD, false, false, false},
      {"clear, the pause after it, changed program", 32820, FC_END_DOWNLOAD, 0, true, true, false},
      {"upload, slow begin reply, the uploaded program", 32806, FC_BEGIN_UPLOAD, FC_BEGIN_UPLOAD, false, false, false},
      {"download, the device falls silent", 32807, FC_BEGIN_DOWNLOAD, FC_BEGIN_DOWNLOAD, false, false, true},
      {"upload, the device falls silent, changed program", 32806, FC_BEGIN_UPLOAD, FC_BEGIN_UPLOAD, true, true, true},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    TearDownApp();
    sim = std::make_unique<simdev::SimController>();
    RegisterSerialPortPath(kPort, sim->SlavePath());
    StartWithProgram(30);
    if (c.nCommand == 32806) {
      // A program on the device to upload, sent with the whole time-outs: a
      // busy machine may answer late, and a device left empty would have the
      // upload find nothing and the close ask nothing.
      Frame()->m_transfer.m_nTimeoutPercent = 100;
      Command(32807);
      ASSERT_GT(sim->ProgramRegisters(), 0) << Narrow(Frame()->GetInfoText());
    }
    CFenraDoc* opened = Frame()->GetActiveDiagram();
    opened->SetModifiedFlag(c.bChanged);
    const int windows = Children();
    Frame()->m_transfer.m_nTimeoutPercent = 100;
    Frame()->m_nTransferPausePercent = c.slowFunction ? 0 : 50;
    simdev::SimFaults slow;
    slow.onlyFunction = c.slowFunction;
    slow.replyDelayMs = c.slowFunction && !c.bSilent ? 1500 : 0;
    slow.silent = c.bSilent;
    sim->SetFaults(slow);
    sim->ClearRecords();
    CTestAnswers::Reset();
    if (c.nCommand == 32820) CTestAnswers::PushMessageBox(IDYES);
    // The Close All question, when asked: the operation is over by then.
    int askedWithPortOpen = -1;
    CTestAnswers::PushDialog([&askedWithPortOpen](CDialog&) {
      auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
      askedWithPortOpen = frame && frame->m_link.m_bPortOpen ? 1 : 0;
      return IDCANCEL;
    });

    // The window manager's part, on a thread of its own: once the request
    // went out, it checks that the program answers, and asks it to close.
    std::atomic<int> answered{-1};  // the port was open when the program answered
    std::atomic<bool> stop{false};
    QWindow* window = Window()->windowHandle();
    ASSERT_NE(window, nullptr);
    std::thread wm([&] {
      while (!stop && !RequestSent(c.waitFor)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (stop) return;
      const bool byMessage = c.bByMessage;
      QMetaObject::invokeMethod(
          qApp,
          [&answered, byMessage] {
            auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
            answered = frame && frame->m_link.m_bPortOpen ? 1 : 0;
            if (frame && byMessage) frame->SendMessage(WM_CLOSE);
          },
          Qt::QueuedConnection);
      if (!byMessage) QCoreApplication::postEvent(window, new QCloseEvent);
    });
    Frame()->SendMessage(WM_COMMAND, c.nCommand, 0);
    auto closeAnswered = [&] {
      return !m_app->m_pMainWnd || !CTestAnswers::Shown(CModalRecord::Dialog).empty();
    };
    for (int i = 0; i < 2000 && !(answered >= 0 && closeAnswered()); ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    wm.join();
    EXPECT_EQ(answered, 1) << "the program answered only after the operation";
    if (c.bSilent) EXPECT_TRUE(BoxShown(IDS_CHECK_CABLE)) << "the operation did not fail";
    const bool bQuestion = c.bChanged || (c.nCommand == 32806 && !c.bSilent);
    const auto dialogs = CTestAnswers::Shown(CModalRecord::Dialog);
    if (!bQuestion && c.bSilent) {
      EXPECT_EQ(m_app->m_pMainWnd, nullptr) << "the close was lost";
      return;
    }
    if (!bQuestion) {
      EXPECT_EQ(m_app->m_pMainWnd, nullptr) << "nothing to ask: the window closes";
      EXPECT_TRUE(dialogs.empty());
      EXPECT_EQ(sim->LastEndDownloadFlag(), 1) << "the download ended as it would have";
      return;
    }
    ASSERT_NE(m_app->m_pMainWnd, nullptr) << "Cancel keeps the program running (the device saw "
                                          << sim->RequestCount() << " requests)";
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, CString(u"Close All"));
    EXPECT_EQ(askedWithPortOpen, 0) << "asked while the operation ran";
    if (c.bSilent) {
      EXPECT_TRUE(InfoHas("UpLoad Suspend!\n")) << Narrow(Frame()->GetInfoText());
      EXPECT_EQ(Children(), windows);
    } else if (c.nCommand == 32820) {
      EXPECT_TRUE(InfoHas("Clear Program and Password Succeeds\n")) << Narrow(Frame()->GetInfoText());
      EXPECT_EQ(Children(), windows);
      EXPECT_TRUE(opened->IsModified());
    } else {
      EXPECT_TRUE(InfoHas("UpLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
      ASSERT_EQ(Children(), windows + 1);
      CFenraDoc* uploaded = Frame()->GetActiveDiagram();
      EXPECT_EQ(uploaded->m_blockList.GetCount(), opened->m_blockList.GetCount());
      EXPECT_TRUE(uploaded->IsModified()) << "the uploaded program is not saved yet";
    }
    Pump();
    EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u) << "asked once";
  });
}

constexpr const char* kOnXServer = "FENRA_TEST_ON_X_SERVER";

// The window manager's close given while a download waits on a device that
// fell silent, on a real X server: there the close comes in as the window
// system's input, and it was kept back with the keys and clicks, then lost
// behind the failure's message; the program stayed open. It closes once the
// failure is told. The test program runs itself again on its own Xvfb, on
// the X platform, for the part with the window.
TEST_F(Transfers, TheWindowManagersCloseDuringAFailingTransferIsAnsweredOnAnXServer) {
#ifndef FENRA_TEST_XCB
  GTEST_SKIP() << "built without the X client library (xcb)";
#else
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!std::getenv(kOnXServer)) {
    XServer x;
    if (x.Display().isEmpty()) GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
    QProcess self;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.Display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("GTEST_FILTER", QString("%1.%2").arg(info->test_suite_name(), info->name()));
    env.insert(kOnXServer, "1");
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::MergedChannels);
    self.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()), {});
    const bool finished = self.waitForFinished(60000);
    if (!finished) self.kill(), self.waitForFinished(5000);
    const std::string output = self.readAll().toStdString();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(self.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(self.exitCode(), 0) << output;
    EXPECT_NE(output.find("[       OK ]"), std::string::npos) << "it did not run there:\n" << output;
    return;
  }

  ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
  StartWithProgram(30);
  Frame()->m_transfer.m_nTimeoutPercent = 50;
  QWindow* window = Window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const auto id = static_cast<xcb_window_t>(window->winId());
  simdev::SimFaults silent;
  silent.onlyFunction = FC_BEGIN_DOWNLOAD;
  silent.silent = true;
  sim->SetFaults(silent);
  sim->ClearRecords();
  CTestAnswers::Reset();

  // The window manager, a client of the X server of its own: once the
  // request went out, it asks the window to close.
  std::atomic<bool> stop{false}, sent{false};
  std::thread wm([&] {
    while (!stop && !RequestSent(FC_BEGIN_DOWNLOAD)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (stop) return;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return xcb_disconnect(c);
    sent = xserver::CloseWindow(c, id);
    xcb_disconnect(c);
  });
  // The failure's messages are shown as the user sees them, modal, each
  // answered with its default button once it is on the screen: the X server
  // has shown it, so the program has taken from its queue what came before
  // (the close, which a box answered as soon as it was up could leave there
  // to be taken after it, when nothing held it back any more).
  CTestAnswers::Enable(false);
  QStringList boxes;
  bool bToldBeforeTheClose = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !box->defaultButton()) return;
    if (!box->windowHandle() || !box->windowHandle()->isExposed()) return;
    if (!sent) bToldBeforeTheClose = true;
    boxes << box->text();
    box->defaultButton()->click();
  });
  user.start(20);
  Frame()->SendMessage(WM_COMMAND, 32807, 0);
  const QDeadlineTimer deadline(10000);
  while (m_app->m_pMainWnd && !deadline.hasExpired()) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  user.stop();
  CTestAnswers::Enable(true);
  stop = true;
  wm.join();
  ASSERT_TRUE(sent) << "the close did not reach the X server";
  ASSERT_FALSE(bToldBeforeTheClose) << "the failure was told before the close was given";
  EXPECT_TRUE(boxes.contains(ToQ(AfxLoadString(IDS_CHECK_CABLE)))) << "the download did not fail: "
                                                                     << boxes.join(" | ").toStdString();
  EXPECT_EQ(m_app->m_pMainWnd, nullptr) << "the close was lost: the program stays open";
#endif
}

// Keys and a click given while a download waits on a slow device are
// dropped: they were kept and applied once the download was over (Delete
// deleted the selected blocks, Ctrl+U started an upload, the click took the
// selection away). The same input outside a transfer reaches the program.
TEST_F(Transfers, InputGivenDuringATransferIsNeverApplied) {
  StartWithProgram(30);
  CFenraDoc* doc = Frame()->GetActiveDiagram();
  Command(ID_EDIT_SELECT_ALL);
  const auto nBlocks = doc->m_blockList.GetCount();
  auto allSelected = [&] {
    for (CObject* p : doc->m_blockList)
      if (!ActiveView()->IsBlockSelected(static_cast<CBlockObj*>(p), FALSE)) return false;
    return true;
  };
  ASSERT_TRUE(allSelected());
  ASSERT_FALSE(doc->IsModified());
  const int windows = Children();
  Window()->activateWindow();
  ActiveView()->GetWidget()->setFocus();
  Pump();
  QWindow* window = Window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // An empty point of the diagram, under the blocks: a click there takes the
  // selection away.
  QWidget* viewWidget = ActiveView()->GetWidget();
  const QPointF empty = viewWidget->mapTo(Window(), QPoint(viewWidget->width() / 2, viewWidget->height() - 60));
  CTestAnswers::Reset();
  DownloadSlowly([&] {
    input::QueueKey(window, Qt::Key_Delete);
    input::QueueKey(window, Qt::Key_U, Qt::ControlModifier, QStringLiteral("\x15"));
    input::QueueClick(window, empty);
  });
  EXPECT_TRUE(InfoHas("DownLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
  for (int i = 0; i < 20; ++i) Pump();
  m_app->RunIdle();
  EXPECT_EQ(doc->m_blockList.GetCount(), nBlocks) << "Delete deleted the blocks after the download";
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(allSelected()) << "the click took the selection away after the download";
  EXPECT_EQ(Children(), windows) << "Ctrl+U uploaded after the download";
  for (const std::vector<BYTE>& r : sim->Requests())
    EXPECT_FALSE(r.size() > 1 && r[1] == FC_BEGIN_UPLOAD) << "Ctrl+U started an upload after the download";
  EXPECT_TRUE(CTestAnswers::Log().empty());

  // Outside a transfer.
  ActiveView()->GetWidget()->setFocus();
  input::QueueClick(window, empty - QPointF(40, 0));
  ASSERT_TRUE(input::WaitFor([&] { return !allSelected(); }, 2000)) << "the click never reached the diagram";
  Command(ID_EDIT_SELECT_ALL);
  ActiveView()->GetWidget()->setFocus();
  input::QueueKey(window, Qt::Key_Delete);
  EXPECT_TRUE(input::WaitFor([&] { return doc->m_blockList.GetCount() == 0; }, 2000)) << "the key never reached the diagram";
}

// A click on a block given in a download's last moments is dropped, and is
// no first half of a double click: the toolkit counted it, and the first
// click after the download on the same block, within the double-click time,
// was a double click and opened the block's sheet. It is a click; a second
// one then is a double click, and opens the sheet.
TEST_F(Transfers, AClickDroppedDuringATransferStartsNoDoubleClick) {
  // The block sheets, as far as the diagram sees them: the sheets opened.
  struct Sheets : CBlockSheetFactory {
    int nOpened = 0;
    BOOL HasBlockSheet(CBlockObj*) override { return TRUE; }
    BOOL RunBlockSheet(CFenraView*, CBlockObj*, const CString&) override { return ++nOpened, FALSE; }
    CModelessBlockSheet* NewModelessBlockSheet(CFenraView*, CBlockObj*, const CString&) override { return nullptr; }
    BOOL RunCommentSheet(CFenraView*, const CBlockComment*, CommentSheetResult*) override { return FALSE; }
    int RecordBlockId(int, LPARAM) override { return 0; }
    void ApplyBlockParams(CFenraView*, CBlockObj*, int, LPARAM) override {}
  } sheets;
  CFenraView::SetBlockSheetFactory(&sheets);
  struct Uninstall {
    ~Uninstall() { CFenraView::SetBlockSheetFactory(nullptr); }
  } uninstall;
  StartWithProgram(30);
  CBlockObj* gate = nullptr;
  for (CObject* p : Frame()->GetActiveDiagram()->m_blockList)
    if (auto* b = static_cast<CBlockObj*>(p); !gate && b->m_nType == BLOCK_TYPE_AND) gate = b;
  ASSERT_NE(gate, nullptr);
  Window()->activateWindow();
  Pump();
  QWindow* window = Window()->windowHandle();
  ASSERT_NE(window, nullptr);
  QWidget* viewport = qobject_cast<QAbstractScrollArea*>(ActiveView()->GetWidget())->viewport();
  const CPoint scroll = ActiveView()->GetScrollPosition();
  CRect rc;
  ASSERT_TRUE(gate->GetRect(&rc));
  const QPointF at = viewport->mapTo(Window(), QPoint(rc.CenterPoint().x - scroll.x, rc.CenterPoint().y - scroll.y));
  // The clicks as the window system stamps them: the first selects the
  // block before the download; the dropped one 150 ms before the first after
  // the download, the second 150 ms after that.
  const ulong stamp = 1'000'000;
  input::QueueClick(window, at, stamp - 5000);
  ASSERT_TRUE(input::WaitFor([&] { return ActiveView()->IsBlockSelected(gate, FALSE); }, 2000))
      << "the click never reached the diagram";
  CTestAnswers::Reset();
  DownloadSlowly([&] { input::QueueClick(window, at, stamp); });
  EXPECT_TRUE(InfoHas("DownLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_EQ(sheets.nOpened, 0);
  auto clickAfter = [&](ulong when) {
    ActiveView()->m_ptLastClick = {-1, -1};
    const int nOpened = sheets.nOpened;
    input::QueueClick(window, at, when);
    return input::WaitFor([&] { return ActiveView()->m_ptLastClick.x != -1 || sheets.nOpened != nOpened; }, 2000);
  };
  ASSERT_TRUE(clickAfter(stamp + 150)) << "the click never reached the diagram";
  Pump();
  EXPECT_EQ(sheets.nOpened, 0) << "the first click after the download was a double click: the block's sheet opened";
  EXPECT_TRUE(clickAfter(stamp + 300));
  EXPECT_TRUE(input::WaitFor([&] { return sheets.nOpened == 1; }, 2000))
      << "a double click after the download opened no sheet";
}

// The files of later starts given while a download waits on a slow device.
// No later start is answered meanwhile: one that gives up waiting opens its
// file itself, and this program never does; one that waits has its program
// and its folder opened after the download, the folder's message then too
// (shown inside the download, its loop took no input and the program hung).
TEST_F(Transfers, HandOversDuringATransferWaitForItsEnd) {
  StartWithProgram(30);
  fs::copy_file(m_dir / "program.qfb", m_dir / "other.qfb");
  fs::copy_file(m_dir / "program.qfb", m_dir / "third.qfb");
  fs::create_directory(m_dir / "folder");
  auto path = [&](const char* name) { return CString::FromUtf8((m_dir / name).c_str()); };
  std::vector<bool> openedInTransfer;
  const auto listening = Listen("fenra-transfer", [&](const std::vector<CString>& paths) {
    openedInTransfer.push_back(Frame()->m_nBlockingOps > 0 || AfxIsHoldingBack());
    return m_app->OpenHandedOverFiles(paths);
  });
  const int windows = Children();
  CTestAnswers::Reset();
  CTestAnswers::PushMessageBox(IDOK);   // the folder's message
  std::atomic<BOOL> patient{-1}, impatient{-1};
  std::thread gaveUp, waited;
  DownloadSlowly([&] {
    gaveUp = std::thread([&] { impatient = HandOverToRunningInstance({path("third.qfb")}, 300); });
    waited = std::thread([&] { patient = HandOverToRunningInstance({path("other.qfb"), path("folder")}, 20000); });
  });
  const bool bOver = input::WaitFor([&] { return patient >= 0 && impatient >= 0 && !openedInTransfer.empty(); }, 20000);
  if (gaveUp.joinable()) gaveUp.join();
  if (waited.joinable()) waited.join();
  ASSERT_TRUE(bOver);
  Pump();
  m_app->RunIdle();
  EXPECT_TRUE(InfoHas("DownLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_EQ(patient.load(), TRUE);
  EXPECT_EQ(impatient.load(), FALSE) << "a later start was answered during the download";
  ASSERT_EQ(openedInTransfer.size(), 1u);
  EXPECT_FALSE(openedInTransfer[0]) << "handed-over names opened inside the download";
  ASSERT_EQ(Children(), windows + 1);
  EXPECT_EQ(Frame()->GetActiveDiagram()->GetPathName(), path("other.qfb"));
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.Find(u"folder"), -1) << Narrow(boxes[0].text);
  for (CDocTemplate* t : m_app->GetDocTemplates())
    for (CDocument* d : t->GetDocuments())
      EXPECT_NE(d->GetPathName(), path("third.qfb")) << "the start that gave up opened it itself";
}

// A later start that hands its file over near the end of a download, with
// the window manager's close given meanwhile: the program offered to take
// the file at the end, the start confirmed and ended with success, and the
// close, answered first, ended the program without opening it. The close
// was asked before the file could open: it goes back to its start, which
// opens it in a program of its own, and never opens here, behind the
// close's question or after it. Unchanged programs then close without a
// question; with a changed one, Close All asks once, and Cancel keeps the
// program running as it was.
TEST_F(Transfers, AFileHandedOverDuringATransferGoesBackToItsStartWhenTheCloseWasAskedMeanwhile) {
  for (const bool bChanged : {false, true}) {
    SCOPED_TRACE(bChanged ? "a changed program" : "nothing changed");
    TearDownApp();
    sim = std::make_unique<simdev::SimController>();
    RegisterSerialPortPath(kPort, sim->SlavePath());
    StartWithProgram(30);
    Frame()->GetActiveDiagram()->SetModifiedFlag(bChanged);
    fs::remove(m_dir / "other.qfb");
    fs::copy_file(m_dir / "program.qfb", m_dir / "other.qfb");
    const CString other = CString::FromUtf8((m_dir / "other.qfb").c_str());
    int nOpened = 0;
    const auto listening = Listen("fenra-close", [&](const std::vector<CString>& paths) {
      ++nOpened;
      return m_app->m_pMainWnd && m_app->OpenHandedOverFiles(paths);
    });
    const int windows = Children();
    CTestAnswers::Reset();
    CTestAnswers::PushDialog([](CDialog&) { return IDCANCEL; });  // Close All
    QWindow* window = Window()->windowHandle();
    ASSERT_NE(window, nullptr);
    std::atomic<BOOL> handedOver{-1};
    std::thread start;
    DownloadSlowly([&] {
      start = std::thread([&] { handedOver = HandOverToRunningInstance({other}, 20000); });
      QCoreApplication::postEvent(window, new QCloseEvent);
    });
    const bool bOver = input::WaitFor(
        [&] { return handedOver >= 0 && (!m_app->m_pMainWnd || !CTestAnswers::Shown(CModalRecord::Dialog).empty()); },
        20000);
    if (start.joinable()) start.join();
    ASSERT_TRUE(bOver) << "handed over " << handedOver;
    Pump();
    EXPECT_EQ(handedOver.load(), FALSE) << "the closing program kept the file";
    EXPECT_EQ(nOpened, 0) << "the file opened in the closing program";
    const auto asked = CTestAnswers::Shown(CModalRecord::Dialog);
    if (!bChanged) {
      EXPECT_EQ(m_app->m_pMainWnd, nullptr) << "the close was lost";
      EXPECT_TRUE(asked.empty());
      continue;
    }
    ASSERT_NE(m_app->m_pMainWnd, nullptr) << "Cancel keeps the program running (the device saw "
                                          << sim->RequestCount() << " requests)";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, CString(u"Close All"));
    EXPECT_EQ(Children(), windows);
  }
}

TEST_F(Transfers, ClockAndSummerWinterDialogsTalkToTheDevice) {
  StartWithProgram();
  Command(32798);  // the clock dialog opens without touching the device
  CSetClockDlg* clock = Frame()->m_pSetClockDlg;
  ASSERT_NE(clock->m_hWnd, nullptr);
  EXPECT_EQ(sim->RequestCount(), 0u);
  clock->SetDlgItemText(1321, u"25");  // corrected at once
  EXPECT_EQ(clock->GetDlgItemText(1321), CString(u"23"));
  clock->SetDlgItemText(1325, u"7");
  clock->SendMessage(WM_COMMAND, MAKEWPARAM(1067, BN_CLICKED), 0);  // Write
  Pump();
  EXPECT_TRUE(InfoHas("Clock Setting Succeed!\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_EQ(sim->HoldingRegister(REG_CLOCK + 3), 23);
  EXPECT_EQ(sim->HoldingRegister(REG_CLOCK + 4), 7);
  sim->SetHoldingRegister(REG_CLOCK + 4, 42);
  clock->SendMessage(WM_COMMAND, MAKEWPARAM(1071, BN_CLICKED), 0);  // Read
  Pump();
  EXPECT_EQ(clock->GetDlgItemText(1325), CString(u"42"));
  EXPECT_TRUE(PortReleased());
  // Calibration, stepped down with its spin: -12 seconds a week travels as sign and magnitude.
  auto* calibration = static_cast<CSpinButtonCtrl*>(clock->GetDlgItem(1073));
  for (int i = 0; i < 12; ++i) calibration->Step(FALSE);
  EXPECT_EQ(clock->GetDlgItemText(1322), CString(u"-12"));
  clock->SendMessage(WM_COMMAND, MAKEWPARAM(1072, BN_CLICKED), 0);  // Set
  Pump();
  EXPECT_TRUE(InfoHas("Clock Calibration Setting Succeed!\n"));
  EXPECT_EQ(sim->HoldingRegister(REG_CALIBRATION), 0x0001);
  EXPECT_EQ(sim->HoldingRegister(REG_CALIBRATION + 1), 12);

  // Summer/winter time: read, then the dialog writes what it shows.
  Command(32815);
  CSummerWinterTimeDlg* sw = Frame()->m_pSummerWinterDlg;
  ASSERT_NE(sw->m_hWnd, nullptr);
  EXPECT_TRUE(InfoHas("Summer/Winter Time Reading Succeeds\n"));
  static_cast<CButton*>(sw->GetDlgItem(1169))->SetCheck(BST_CHECKED);
  static_cast<CComboBox*>(sw->GetDlgItem(1208))->SetCurSel(6);
  sw->SendMessage(WM_COMMAND, MAKEWPARAM(1208, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sw->GetDlgItem(1208)->m_hWnd));
  EXPECT_TRUE(sw->GetDlgItem(1161)->IsWindowEnabled());
  sw->SetDlgItemText(1161, u"2");
  sw->SetDlgItemText(1163, u"31");  // February has 28 days
  EXPECT_EQ(sw->GetDlgItemText(1163), CString(u"28"));
  sw->SetDlgItemText(1170, u"60");
  sw->SendMessage(WM_COMMAND, IDOK, 0);
  Pump();
  EXPECT_TRUE(InfoHas("Summer/Winter Time Writing Succeed!\n")) << Narrow(Frame()->GetInfoText());
  const std::vector<BYTE> mem = sim->SummerWinterMemory();
  EXPECT_EQ(mem[0], 1);   // freely adjustable
  EXPECT_EQ(mem[6], 2);   // start month
  EXPECT_EQ(mem[8], 28);  // start day
  EXPECT_EQ(mem[10], 60);
}

TEST_F(Transfers, WithoutAPortTheConfigurationComesFirst) {
  StartWithProgram();
  Frame()->m_nComPort = 0;
  Command(32806);
  ASSERT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog)[0].type, 126u);
  EXPECT_EQ(sim->RequestCount(), 0u);
  EXPECT_EQ(Frame()->m_nLastTransferOp, OP_UPLOAD);
}

TEST_F(Transfers, ChecksRefuseBeforeThePortIsTouched) {
  Start();
  Choose();
  struct Case {
    const char* name;
    void (*build)(simtest::SimDoc&);
    const char* message;
  } cases[] = {
      {"nothing to download", [](simtest::SimDoc&) {}, "There is not any Block(s) for DownLoading!"},
      {"inputs only", [](simtest::SimDoc& d) { d.Add(BLOCK_TYPE_IN); }, "Blocks without connection to an Output!"},
      {"unwired gate", [](simtest::SimDoc& d) {
         d.Add(BLOCK_TYPE_AND);
         d.Add(BLOCK_TYPE_OUT);
       }, "Blocks without connection to an Output!"},
      {"Modbus block on a slave port", [](simtest::SimDoc& d) {
         auto* mr = static_cast<CBlockMR*>(d.Add(BLOCK_TYPE_MR));
         auto* out = d.Add(BLOCK_TYPE_OUT);
         d.Wire(mr, BLOCK_FIRST_OUTPUT, out, 0);
         mr->m_nReq[CBlockMR::REQ_PORT] = 1;
         d.doc.m_comPorts[1].nModel = 0;
       }, "Error!, Modbus Block B0's Port Setting Should be Master, Please Check!"},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.name);
    const fs::path file = m_dir / "check.qfb";
    {
      simtest::SimDoc d;
      c.build(d);
      simtest::RouteWires(d.doc);
      ASSERT_TRUE(d.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
    }
    ASSERT_TRUE(m_app->OpenDocumentFile(CString::FromUtf8(file.c_str())));
    Pump();
    CTestAnswers::Reset();
    Command(32807);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], c.message);
    EXPECT_EQ(sim->RequestCount(), 0u);
    Frame()->GetActiveDiagram()->SetModifiedFlag(FALSE);
    Command(ID_FILE_CLOSE);
  });
}

TEST(DownloadLists, InsertBlockByNumberKeepsTheOrder) {
  AfxEnsureToolkit();
  simtest::SimDoc d;
  CObList list;
  std::vector<CBlockObj*> blocks;
  for (int n : {9005, 9001, 9003, 9001, 9010}) {
    CBlockObj* b = d.Put(BLOCK_TYPE_AND, n);
    blocks.push_back(b);
    InsertBlockByNumber(b, list);
  }
  std::vector<CBlockObj*> order;
  for (CObject* p : list) order.push_back(static_cast<CBlockObj*>(p));
  EXPECT_EQ(order, (std::vector<CBlockObj*>{blocks[1], blocks[3], blocks[2], blocks[0], blocks[4]}));
  CObList all;
  AppendBlockList(all, list);
  AppendBlockList(all, list);
  EXPECT_EQ(all.GetCount(), 10);
}

}  // namespace

namespace {

class WifiTransfers : public Transfers {
 protected:
  void Device(BYTE type) {
    simdev::SimConfig c;
    c.typeByte = type;
    sim = std::make_unique<simdev::SimController>(c);
    RegisterSerialPortPath(kPort, sim->SlavePath());
  }
  static void Select(CDialog* d, int id, int index) {
    static_cast<CComboBox*>(d->GetDlgItem(id))->SetCurSel(index);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(d->GetDlgItem(id)->m_hWnd));
  }
};

TEST_F(WifiTransfers, WifiModuleIsReadShownCheckedAndWritten) {
  StartWithProgram();
  Device(DEVICE_TYPE_WIFI);
  const char16_t* ssid = u"Plant";
  for (int i = 0; ssid[i]; ++i) sim->SetHoldingRegister(static_cast<WORD>(9162 + i), ssid[i]);
  sim->SetHoldingRegister(9160, 1);  // Station
  sim->SetHoldingRegister(9267, 3);  // device ID
  sim->SetHoldingRegister(9268, 502);
  sim->SetHoldingRegister(9269, 200);
  Command(32853);
  EXPECT_TRUE(InfoHas("WIFI Setup Reading Starts...\nWIFI Setup Reading Succeeds\n")) << Narrow(Frame()->GetInfoText());
  CWifiSetupDlg* dlg = Frame()->m_pWifiDlg;
  ASSERT_NE(dlg->m_hWnd, nullptr);
  EXPECT_EQ(dlg->GetDlgItemText(1448), CString(u"Plant"));
  EXPECT_EQ(dlg->GetDlgItemText(1163), CString(u"3"));
  EXPECT_TRUE(PortReleased());

  // The mode rule: Server takes ID 0 and hides the address, Slave gives 1.
  Select(dlg, 1317, 0);
  EXPECT_EQ(dlg->GetDlgItemText(1163), CString(u"0"));
  for (int id : {1444, 1445, 1446, 1447, 1164, 1166, 1452, 1453})   // the controls and their labels
    EXPECT_FALSE(dlg->GetDlgItem(id)->IsWindowVisible()) << id;
  Select(dlg, 1317, 4);
  EXPECT_EQ(dlg->GetDlgItemText(1163), CString(u"1"));
  EXPECT_TRUE(dlg->GetDlgItem(1446)->IsWindowVisible());   // Slave: the address is shown again
  // Station with ID 9 is refused.
  Select(dlg, 1317, 1);
  dlg->SetDlgItemText(1163, u"9");
  CTestAnswers::Reset();
  dlg->SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Please enter a Number between 1 and 7");
  ASSERT_NE(dlg->m_hWnd, nullptr);
  // A punctuation character cuts the SSID before it.
  CTestAnswers::Reset();
  dlg->SetDlgItemText(1448, u"Hall-2");
  EXPECT_EQ(dlg->GetDlgItemText(1448), CString(u"Hall"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Every character must be A - Z, a - z, and 0 - 9"});
  // Encryption off takes a short password; OK writes 113 registers and the time rule.
  dlg->SetDlgItemText(1162, u"abc");
  dlg->SetDlgItemText(1163, u"5");
  sim->ClearRecords();
  dlg->SendMessage(WM_COMMAND, IDOK, 0);
  Pump();
  EXPECT_EQ(dlg->m_hWnd, nullptr);
  EXPECT_TRUE(InfoHas("WIFI Setup Writing Succeed!\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_EQ(sim->HoldingRegister(9162), u'H');
  EXPECT_EQ(sim->HoldingRegister(9166), 0);
  EXPECT_EQ(sim->HoldingRegister(9267), 5);
  int singles = 0;
  for (const auto& q : sim->Requests()) singles += q[1] == FC_WRITE_SINGLE_REGISTER;
  EXPECT_EQ(singles, 113);
}

TEST_F(WifiTransfers, RemoteWifiDeviceIsReadWrittenAndReset) {
  StartWithProgram();
  Device(DEVICE_TYPE_REMOTE_WIFI);
  Command(32856);
  EXPECT_TRUE(InfoHas("Remote Control WIFI(0x7461) Setup Reading Succeeds\n")) << Narrow(Frame()->GetInfoText());
  CRemoteWifiDlg* dlg = Frame()->m_pRemoteWifiDlg;
  ASSERT_NE(dlg->m_hWnd, nullptr);
  CTestAnswers::Reset();
  dlg->SetDlgItemText(1167, u"127");
  EXPECT_EQ(dlg->GetDlgItemText(1167), CString(u"12"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Every character must be 1 - 6"});
  dlg->SetDlgItemText(1448, u"Crane");
  dlg->SetDlgItemText(1163, u"4");
  dlg->SetDlgItemText(1164, u"100");
  dlg->SetDlgItemText(1166, u"100");
  dlg->SendMessage(WM_COMMAND, IDOK, 0);
  Pump();
  EXPECT_TRUE(InfoHas("Remote Control WIFI Setup Writing Succeed!\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_NE(dlg->m_hWnd, nullptr);  // stays open
  EXPECT_EQ(sim->HoldingRegister(0), ('r' << 8) | 'C');  // record word 0, high byte first
  // Factory reset after the question.
  CTestAnswers::PushMessageBox(IDYES);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), 0);
  Pump();
  EXPECT_TRUE(InfoHas("Remote Control WIFI(0x7461) Factory Reset Setting Succeeds\n"));
  EXPECT_EQ(dlg->m_hWnd, nullptr);
  EXPECT_TRUE(PortReleased());
}

}  // namespace

namespace {

// Ctrl+D and Ctrl+U on the diagram run the transfers (the key carries the
// control character, as the window system delivers it).
TEST_F(Transfers, ControlKeysOnTheDiagramStartTheTransfers) {
  StartWithProgram();
  CMDIChildWnd* child = Frame()->MDIGetActive();
  ASSERT_NE(child, nullptr);
  QWidget* view = child->GetActiveView()->GetWidget();
  auto key = [&](int k, const char* text) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::ControlModifier, QString::fromLatin1(text));
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::ControlModifier, QString::fromLatin1(text));
    QApplication::sendEvent(view, &release);
    Pump();
    m_app->RunIdle();
  };
  key(Qt::Key_D, "\x04");
  EXPECT_TRUE(InfoHas("DownLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
  key(Qt::Key_U, "\x15");
  EXPECT_TRUE(InfoHas("UpLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
}

}  // namespace

namespace {

// The download checks on the document, without windows.
TEST(DownloadChecks, WhatADiagramNeedsToBeDownloaded) {
  AfxEnsureToolkit();
  struct Case {
    const char* name;
    int language;
    void (*build)(simtest::SimDoc&);
    UINT expected;
  } cases[] = {
      {"empty", LANGUAGE_FBD, [](simtest::SimDoc&) {}, IDS_NO_BLOCKS_FOR_DOWNLOAD},
      {"connector pairs only", LANGUAGE_FBD,
       [](simtest::SimDoc& d) {
         d.Put(BLOCK_TYPE_MALE, 20000);
         d.Put(BLOCK_TYPE_FEMALE, 20001);
       },
       IDS_NO_BLOCKS_FOR_DOWNLOAD},
      {"an output alone", LANGUAGE_FBD, [](simtest::SimDoc& d) { d.Add(BLOCK_TYPE_OUT); }, 0},
      {"an unwired input", LANGUAGE_FBD,
       [](simtest::SimDoc& d) {
         d.Add(BLOCK_TYPE_IN);
         d.Add(BLOCK_TYPE_OUT);
       },
       IDS_BLOCKS_NOT_CONNECTED},
      {"input to output", LANGUAGE_FBD,
       [](simtest::SimDoc& d) { d.Wire(d.Add(BLOCK_TYPE_IN), BLOCK_FIRST_OUTPUT, d.Add(BLOCK_TYPE_OUT), 0); }, 0},
      {"a coil", LANGUAGE_LAD, [](simtest::SimDoc& d) { d.Put(BLOCK_TYPE_RELAYCOIL, 1, 200); }, 0},
      {"a contact on an input, unwired", LANGUAGE_LAD,
       [](simtest::SimDoc& d) {
         d.Put(BLOCK_TYPE_RELAYCOIL, 1, 200);
         d.Put(BLOCK_TYPE_MAKE, 2, 100);
       },
       IDS_BLOCKS_NOT_CONNECTED},
      {"a contact on a key, unwired", LANGUAGE_LAD,
       [](simtest::SimDoc& d) {
         d.Put(BLOCK_TYPE_RELAYCOIL, 1, 200);
         d.Put(BLOCK_TYPE_BREAK, 2, 21000);
       },
       0},
      {"a contact on a function block with its input wired", LANGUAGE_LAD,
       [](simtest::SimDoc& d) {
         d.Put(BLOCK_TYPE_RELAYCOIL, 1, 200);
         CBlockObj* c = d.Put(BLOCK_TYPE_MAKE, 2, 9000);
         c->m_nSrcId[0] = 1;
       },
       0},
      {"a contact on a function block, open on both sides", LANGUAGE_LAD,
       [](simtest::SimDoc& d) {
         d.Put(BLOCK_TYPE_RELAYCOIL, 1, 200);
         d.Put(BLOCK_TYPE_MAKE, 2, 9000);
       },
       IDS_BLOCKS_NOT_CONNECTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    simtest::SimDoc d(c.language);
    c.build(d);
    EXPECT_EQ(CheckDiagramForDownload(&d.doc), c.expected);
  }
}

TEST_F(Transfers, DateSelectionFillsTheSummerWinterDates) {
  StartWithProgram();
  CSummerWinterTimeDlg* sw = Frame()->m_pSummerWinterDlg;
  sw->m_bActive = TRUE;
  sw->m_nRule = 6;
  Frame()->ShowTransferDialog(5, nullptr, nullptr);
  ASSERT_NE(sw->m_hWnd, nullptr);
  CTestAnswers::PushDialog([](CDialog& d) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1322 + 3, BN_CLICKED), 0);  // April has no 31st
    EXPECT_FALSE(d.GetDlgItem(1334 + 30)->IsWindowEnabled());
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1322 + 9, BN_CLICKED), 0);  // October
    EXPECT_TRUE(d.GetDlgItem(1334 + 30)->IsWindowEnabled());
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1334 + 24, BN_CLICKED), 0);  // the 25th
    return IDOK;
  });
  sw->SendMessage(WM_COMMAND, MAKEWPARAM(1323, BN_CLICKED), 0);  // "..." of the end date
  ASSERT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog)[0].type, 225u);
  EXPECT_EQ(sw->GetDlgItemText(1165), CString(u"10"));
  EXPECT_EQ(sw->GetDlgItemText(1167), CString(u"25"));
}

}  // namespace

namespace {
using namespace shelltest;

std::vector<BYTE> SaveBytes(CFenraDoc& doc) {
  CMemFile file;
  WriteDocument(doc, file);
  return file.Detach();
}

// A ladder program: bus - I1 - I2 - Q1 and bus - break I3 - Q2, with properties.
void WriteLadderProgram(const fs::path& file) {
  simtest::SimDoc d(LANGUAGE_LAD);
  d.doc.m_hardware.SetModel(0x5188);
  d.doc.m_strProgramName = u"ladder";
  d.doc.m_strCustomer = u"customer";
  d.doc.m_comPorts[1].nBaudIndex = 5;
  CPowerBusObj* bus = d.PowerBus();
  bus->m_nWidth = 5;
  bus->m_nHeight = 400;
  CBlockObj* i1 = d.Add(BLOCK_TYPE_MAKE);
  i1->m_nLinkId = 100;
  CBlockObj* i2 = d.Add(BLOCK_TYPE_MAKE);
  i2->m_nLinkId = 101;
  CBlockObj* i3 = d.Add(BLOCK_TYPE_BREAK);
  i3->m_nLinkId = 102;
  CBlockObj* q1 = d.Add(BLOCK_TYPE_RELAYCOIL);
  q1->m_nLinkId = 600;
  CBlockObj* q2 = d.Add(BLOCK_TYPE_RELAYCOIL);
  q2->m_nLinkId = 601;
  int x = 40;
  for (CBlockObj* b : {i1, i2, q1}) b->m_ptPos = {x += 60, 40};
  x = 40;
  for (CBlockObj* b : {i3, q2}) b->m_ptPos = {x += 60, 120};
  d.Wire(bus, BLOCK_FIRST_OUTPUT, i1, 0);
  d.Wire(i1, BLOCK_FIRST_OUTPUT, i2, 0);
  d.Wire(i2, BLOCK_FIRST_OUTPUT, q1, 0);
  d.Wire(bus, BLOCK_FIRST_OUTPUT, i3, 0);
  d.Wire(i3, BLOCK_FIRST_OUTPUT, q2, 0);
  simtest::RouteWires(d.doc);
  ASSERT_TRUE(d.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
}

class LadderConversion : public Transfers {
 protected:
  bool Enabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return ui.m_bEnabled;
  }
  void StartWithLadder() {
    const fs::path file = m_dir / "ladder.qld";
    WriteLadderProgram(file);
    Start({CString::FromUtf8(file.c_str())});
    ASSERT_NE(Frame()->GetActiveDiagram(), nullptr);
    ASSERT_TRUE(Frame()->GetActiveDiagram()->IsLadder());
    Choose();
  }
};

TEST_F(LadderConversion, CommandOpensAnEquivalentFunctionBlockDiagram) {
  StartWithLadder();
  CFenraDoc* ladder = Frame()->GetActiveDiagram();
  const std::vector<BYTE> before = SaveBytes(*ladder);
  EXPECT_TRUE(Enabled(3015));
  const int windows = Children();
  Command(3015);
  ASSERT_EQ(Children(), windows + 1);
  CFenraDoc* fbd = Frame()->GetActiveDiagram();
  ASSERT_NE(fbd, ladder);
  EXPECT_FALSE(fbd->IsLadder());
  EXPECT_FALSE(Enabled(3015));  // only a ladder program converts
  EXPECT_EQ(fbd->m_hardware.m_wModel, ladder->m_hardware.m_wModel);
  EXPECT_EQ(fbd->m_strProgramName, CString(u"ladder"));
  EXPECT_EQ(fbd->m_strCustomer, CString(u"customer"));
  EXPECT_EQ(fbd->m_comPorts[1].nBaudIndex, 5);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::Dialog).empty());  // no properties sheet
  const CBlockObj* q1 = fbd->FindBlockByNumber(600);
  const CBlockObj* q2 = fbd->FindBlockByNumber(601);
  ASSERT_NE(q1, nullptr);
  ASSERT_NE(q2, nullptr);
  EXPECT_EQ(fbd->FindBlockByNumber(q1->m_nSrcId[0])->m_nType, BLOCK_TYPE_AND);
  EXPECT_EQ(fbd->FindBlockByNumber(q2->m_nSrcId[0])->m_nType, BLOCK_TYPE_NOT);
  EXPECT_EQ(fbd->m_lineList.GetCount(), 5);
  EXPECT_EQ(SaveBytes(*ladder), before);  // the ladder program is unchanged
  // Undo goes back to the diagram as converted, never to an empty sheet.
  ExpectUndoStopsAtTheProgramAsShown();
}

TEST_F(LadderConversion, LadderProgramDownloadsAsItsConversion) {
  StartWithLadder();
  CFenraDoc* ladder = Frame()->GetActiveDiagram();
  const int windows = Children();
  Command(32807);  // PC->Device
  EXPECT_TRUE(InfoHas("DownLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  EXPECT_EQ(sim->LastEndDownloadFlag(), 1);
  EXPECT_EQ(Children(), windows);  // the converted program was closed again
  EXPECT_EQ(Frame()->GetActiveDiagram(), ladder);
}

// The conversion a ladder program's download made is closed at its end, and
// nothing else: the download closed whatever program was in front then, so a
// window that came forward meanwhile (here the ladder program's own, through
// a call the toolkit runs while the download waits) was closed in the
// conversion's place.
TEST_F(LadderConversion, TheDownloadClosesItsConversionWhicheverWindowIsInFront) {
  StartWithLadder();
  CFenraDoc* ladder = Frame()->GetActiveDiagram();
  CMDIChildWnd* ladderWindow = Frame()->MDIGetActive();
  const int windows = Children();
  CFenraDoc* converted = nullptr;
  DownloadSlowly([&] {
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          converted = Frame()->GetActiveDiagram();
          Frame()->MDIActivate(ladderWindow);
        },
        Qt::QueuedConnection);
  });
  EXPECT_TRUE(InfoHas("DownLoad Succeeds\n")) << Narrow(Frame()->GetInfoText());
  ASSERT_NE(converted, nullptr) << "the ladder program never came forward";
  ASSERT_NE(converted, ladder);
  std::vector<CDocument*> open;
  for (CDocTemplate* t : m_app->GetDocTemplates())
    for (CDocument* d : t->GetDocuments()) open.push_back(d);
  EXPECT_NE(std::find(open.begin(), open.end(), ladder), open.end()) << "the ladder program was closed";
  EXPECT_EQ(std::find(open.begin(), open.end(), converted), open.end()) << "the conversion stayed open";
  EXPECT_EQ(Children(), windows);
  EXPECT_EQ(Frame()->GetActiveDiagram(), ladder);
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

}  // namespace

// Writes the ladder program to $FENRA_LADDER_PROGRAM, to try the conversion by hand.
TEST(TransferPrograms, DISABLED_WriteLadderProgram) {
  AfxEnsureToolkit();
  const char* path = std::getenv("FENRA_LADDER_PROGRAM");
  ASSERT_NE(path, nullptr);
  WriteLadderProgram(path);
}
