// The I/O status monitor of the real main frame, offscreen, against the
// simulated controller on a pseudo-terminal: Tools/I/O Status opens it, its
// lists and hints, Connect and the poll cycles (the timer's ticks sent
// directly), the grids of the three views, Disconnect, and the failure path
// that closes the port and says so.
#include <QtCore/QObject>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <memory>
#include <string>

#include "shell/IoStatusDlg.h"
#include "shell_fixture.h"
#include "support/comm/SimController.h"
#include "support/input/SyntheticInput.h"

namespace {
using namespace shelltest;

constexpr int kPort = 48;

std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out += static_cast<char>(s[i]);
  return out;
}

class IoStatus : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    simdev::SimConfig config;
    config.address = 7;
    sim = std::make_unique<simdev::SimController>(config);
    if (!sim->IsReady()) GTEST_SKIP() << "no pseudo-terminal";
    RegisterSerialPortPath(kPort, sim->SlavePath());
    const WORD clock[6] = {2026, 12, 13, 9, 8, 7};
    for (int i = 0; i < 6; ++i) sim->SetHoldingRegister(static_cast<WORD>(301 + i), clock[i]);
    sim->SetDiscreteInput(3, true);
    sim->SetCoil(256 + 16, true);      // Ext1 Q0
    sim->SetInputRegister(500, 0x8000);
    sim->SetHoldingRegister(564 + 1, 250);
    sim->SetCoil(384 + 505, true);     // M505
    sim->SetHoldingRegister(596 + 2, 9);
    Start();
    Frame()->m_nComPort = kPort;
    Frame()->m_nTransferPausePercent = 0;
  }
  void TearDown() override {
    Shell::TearDown();
    RegisterSerialPortPath(kPort, "");
  }
  // Runs the monitor from the Tools command; fn drives the open dialog.
  void RunMonitor(std::function<void(CIOStatus&)> fn) {
    bool ran = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto* io = dynamic_cast<CIOStatus*>(&d);
      EXPECT_NE(io, nullptr);
      if (io) {
        io->m_nTimeoutPercent = 20;
        fn(*io);
      }
      ran = true;
      return IDOK;
    });
    Command(32830);
    EXPECT_TRUE(ran) << "Tools/I/O Status opened the monitor";
  }
  static void Click(CIOStatus& io, UINT nID) {
    io.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(io.GetDlgItem(nID)->m_hWnd));
  }
  static void Tick(CIOStatus& io) { io.SendMessage(WM_TIMER, TIMER_IO_POLL, 0); }
  static void ChooseView(CIOStatus& io, UINT nID) {
    for (UINT id : {IDC_IO_VIEW_IO, IDC_IO_VIEW_FLAGS, IDC_IO_VIEW_ANALOG_FLAGS})
      static_cast<CButton*>(io.GetDlgItem(id))->SetCheck(id == nID ? BST_CHECKED : BST_UNCHECKED);
    Click(io, nID);
  }
  static std::string Text(CIOStatus& io, UINT nID) { return Narrow(io.GetDlgItemText(nID)); }
  static std::string Cell(CIOStatus& io, int r, int c) { return Narrow(io.m_grid.GetItemText(r, c)); }
  static bool Enabled(CIOStatus& io, UINT nID) { return io.GetDlgItem(nID)->IsWindowEnabled(); }
  // Selects the list entry of the simulated controller's port.
  static void ChoosePort(CIOStatus& io) {
    auto* ports = static_cast<CComboBox*>(io.GetDlgItem(IDC_IO_PORT));
    ports->SetCurSel(ports->FindStringExact(-1, CString::Formatted(u"COM%d", kPort)));
  }
  bool BoxShown(UINT id) {
    const CString text = AfxLoadString(id);
    for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox))
      if (r.text == text) return true;
    return false;
  }

  std::unique_ptr<simdev::SimController> sim;
};

TEST_F(IoStatus, ConnectPollsTheDeviceAndFillsTheGrid) {
  RunMonitor([&](CIOStatus& io) {
    // The lists and the first layout.
    auto* baud = static_cast<CComboBox*>(io.GetDlgItem(IDC_IO_BAUD));
    EXPECT_EQ(Narrow(baud->GetWindowText()), "115200");
    EXPECT_EQ(Text(io, IDC_IO_REFRESH), "3");
    EXPECT_EQ(Text(io, IDC_IO_POLL_DELAY), "10");
    auto* ports = static_cast<CComboBox*>(io.GetDlgItem(IDC_IO_PORT));
    EXPECT_EQ(Narrow(ports->GetWindowText()), "COM48") << "the frame's port is chosen";
    EXPECT_EQ(io.m_grid.GetRowCount(), 9);
    EXPECT_EQ(io.m_grid.GetColumnCount(), 61);
    EXPECT_EQ(Cell(io, 0, 0), "Index");
    EXPECT_EQ(Cell(io, 2, 0), "Ext1");
    EXPECT_EQ(Cell(io, 0, 49), " AI0  ");

    io.SetDlgItemText(IDC_IO_ADDRESS, u"7");
    ChoosePort(io);
    Click(io, IDC_IO_CONNECT);
    EXPECT_TRUE(Frame()->m_link.m_bPortOpen);
    EXPECT_TRUE(Frame()->m_link.m_bDeviceLinked);
    EXPECT_FALSE(Enabled(io, IDC_IO_CONNECT)) << "waiting for the first cycle";
    EXPECT_TRUE(Enabled(io, IDC_IO_ADDRESS));

    Tick(io);
    EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Disconnect");
    EXPECT_TRUE(Enabled(io, IDC_IO_CONNECT));
    EXPECT_FALSE(Enabled(io, IDC_IO_ADDRESS));
    EXPECT_FALSE(Enabled(io, IDC_IO_PORT));
    EXPECT_EQ(Text(io, IDC_IO_DEVICE_TIME), "9:8:7");
    EXPECT_EQ(Cell(io, 1, 4), "1");
    EXPECT_EQ(io.m_grid.GetCell(1, 4)->GetTextColour(), RGB(255, 0, 0));
    EXPECT_EQ(Cell(io, 1, 5), "0");
    EXPECT_EQ(io.m_grid.GetCell(1, 5)->GetTextColour(), RGB(0, 0, 0));
    EXPECT_EQ(Cell(io, 2, 33), "1");
    EXPECT_EQ(Cell(io, 1, 49), "32768");
    EXPECT_EQ(Cell(io, 1, 58), "250");
    EXPECT_EQ(Cell(io, 8, 60), "0");
    for (const auto& q : sim->Requests()) EXPECT_EQ(q[0], 7) << "every request goes to the entered address";
    EXPECT_EQ(Frame()->m_modbus.GetSlaveAddress(), 0);

    // Flags while polling: the grid is laid out at once, the next cycle reads flags only.
    ChooseView(io, IDC_IO_VIEW_FLAGS);
    EXPECT_EQ(io.m_grid.GetRowCount(), 7);
    EXPECT_EQ(io.m_grid.GetColumnCount(), 101);
    EXPECT_EQ(Cell(io, 6, 0), "500-511");
    sim->ClearRecords();
    Tick(io);
    EXPECT_EQ(sim->RequestCount(), 5u);
    EXPECT_EQ(Cell(io, 6, 6), "1");
    EXPECT_EQ(Cell(io, 6, 13), "") << "row 6 ends at M511";
    ChooseView(io, IDC_IO_VIEW_ANALOG_FLAGS);
    Tick(io);
    EXPECT_EQ(Cell(io, 0, 1), "AM0  ");
    EXPECT_EQ(Cell(io, 1, 3), "9");

    // Disconnect: idle, the grid laid out afresh, the port closed.
    ChooseView(io, IDC_IO_VIEW_IO);
    Tick(io);
    Click(io, IDC_IO_CONNECT);
    EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Connect");
    EXPECT_TRUE(Enabled(io, IDC_IO_ADDRESS));
    EXPECT_FALSE(Frame()->m_link.m_bPortOpen);
    EXPECT_EQ(Cell(io, 1, 4), "") << "values cleared";
    EXPECT_EQ(Cell(io, 2, 0), "Ext 1");
    EXPECT_EQ(Text(io, IDC_IO_DEVICE_TIME), "") << "the device time is cleared with the grid";
  });
  EXPECT_FALSE(Frame()->m_link.m_bPortOpen);
  EXPECT_EQ(Frame()->m_nComPort, kPort);
}

// A word column shows 65535, its widest value, whole: in the first layout, in
// the analog flags and back in the I/O view.
TEST_F(IoStatus, WordColumnsHoldFiveDigits) {
  RunMonitor([&](CIOStatus& io) {
    auto expectFiveDigitsFit = [&io](int nFirst, int nLast) {
      CClientDC dc(&io.m_grid);
      for (int c = nFirst; c <= nLast; ++c) {
        io.m_grid.SetItemText(4, c, u"65535");
        const int nNeeded = io.m_grid.GetCell(4, c)->GetNeededSize(&dc).cx;
        io.m_grid.SetItemText(4, c, u"");
        EXPECT_GE(io.m_grid.GetColumnWidth(c), nNeeded) << "column " << c;
      }
    };
    expectFiveDigitsFit(49, 60);
    ChooseView(io, IDC_IO_VIEW_ANALOG_FLAGS);
    expectFiveDigitsFit(1, 100);
    ChooseView(io, IDC_IO_VIEW_IO);
    expectFiveDigitsFit(49, 60);
    EXPECT_EQ(Cell(io, 1, 49), "") << "the value cells stay empty until read";
  });
}

// A device that stops answering after a good cycle: polling stops and the
// device time read before is no longer shown.
TEST_F(IoStatus, AFailedCycleClearsTheDeviceTime) {
  RunMonitor([&](CIOStatus& io) {
    io.SetDlgItemText(IDC_IO_ADDRESS, u"7");
    ChoosePort(io);
    Click(io, IDC_IO_CONNECT);
    Tick(io);
    ASSERT_EQ(Text(io, IDC_IO_DEVICE_TIME), "9:8:7");
    simdev::SimFaults f;
    f.silent = true;
    sim->SetFaults(f);
    Tick(io);
    EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Connect");
    EXPECT_FALSE(Frame()->m_link.m_bPortOpen);
    EXPECT_EQ(Text(io, IDC_IO_DEVICE_TIME), "");
  });
  EXPECT_TRUE(BoxShown(IDS_CHECK_CABLE));
}

TEST_F(IoStatus, ASilentDeviceStopsPollingWithTheCableMessage) {
  simdev::SimFaults f;
  f.silent = true;
  sim->SetFaults(f);
  RunMonitor([&](CIOStatus& io) {
    ChoosePort(io);
    Click(io, IDC_IO_CONNECT);
    Tick(io);
    EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Connect");
    EXPECT_TRUE(Enabled(io, IDC_IO_CONNECT));
    EXPECT_TRUE(Enabled(io, IDC_IO_ADDRESS));
    EXPECT_FALSE(Frame()->m_link.m_bPortOpen);
    EXPECT_FALSE(Frame()->m_link.m_bDeviceLinked);
    EXPECT_EQ(sim->RequestCount(), 3u) << "three clock reads";
  });
  EXPECT_TRUE(BoxShown(IDS_CHECK_CABLE));
  EXPECT_EQ(Frame()->m_modbus.GetSlaveAddress(), 0);
  // The port is free again for the transfers.
  HANDLE h = CreateFileW(CSerialLink::PortName(kPort), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

TEST_F(IoStatus, NumberFieldsAreClampedWhileTyping) {
  RunMonitor([&](CIOStatus& io) {
    const struct {
      UINT nID;
      const char16_t* typed;
      const char* shown;
    } cases[] = {{IDC_IO_POLL_DELAY, u"2", "10"},        {IDC_IO_POLL_DELAY, u"70000", "65535"},
                 {IDC_IO_POLL_DELAY, u"250", "250"},     {IDC_IO_ADDRESS, u"300", "255"},
                 {IDC_IO_ADDRESS, u"12", "12"},          {IDC_IO_POLL_DELAY, u"99999999999999", "65535"}};
    for (const auto& c : cases) {
      io.SetDlgItemText(c.nID, c.typed);
      EXPECT_EQ(Text(io, c.nID), c.shown) << Narrow(CString(c.typed));
    }
  });
}

// Connect with the "Device Address" field empty: the number is asked for,
// nothing is opened and nothing polled (not even at address 0 at the
// refresh time); with an address Connect goes on as usual.
TEST_F(IoStatus, ConnectWithAnEmptyAddressRefusesAndDoesNotPoll) {
  RunMonitor([&](CIOStatus& io) {
    ChoosePort(io);
    io.SetDlgItemText(IDC_IO_REFRESH, u"1");
    io.SetDlgItemText(IDC_IO_ADDRESS, u"");
    Click(io, IDC_IO_CONNECT);
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(u"Please enter a positive integer."));
    EXPECT_FALSE(Frame()->m_link.m_bPortOpen);
    EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Connect");
    EXPECT_TRUE(Enabled(io, IDC_IO_CONNECT));
    EXPECT_TRUE(Enabled(io, IDC_IO_ADDRESS));
    // A refresh time and more: no request.
    EXPECT_FALSE(input::WaitFor([&] { return sim->RequestCount() > 0; }, 1400));

    io.SetDlgItemText(IDC_IO_ADDRESS, u"7");
    Click(io, IDC_IO_CONNECT);
    EXPECT_TRUE(Frame()->m_link.m_bPortOpen);
    Tick(io);
    EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Disconnect");
    ASSERT_GT(sim->RequestCount(), 0u);
    for (const auto& q : sim->Requests()) EXPECT_EQ(q[0], 7);
    Click(io, IDC_IO_CONNECT);
  });
}

// Enter and Escape typed into the monitor go to the focused control and no
// further, whatever control has the focus: the dialog neither closes nor
// cancels, no button is pressed, and polling goes on. Connect and Disconnect
// are clicked, so the keys go where the toolkit leaves the focus once the
// button has worked (it is disabled meanwhile); then each control takes the
// focus in turn, idle and while polling. An open drop-down list closes with
// Escape and takes its choice with Enter.
TEST_F(IoStatus, EnterAndEscapeGoToTheFocusedControlAlone) {
  RunMonitor([&](CIOStatus& io) {
    QWidget* dialog = io.GetWidget();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(input::WaitFor([&] { return QApplication::activeWindow() == dialog; }, 1000));
    ChoosePort(io);
    io.SetDlgItemText(IDC_IO_ADDRESS, u"7");
    io.SetDlgItemText(IDC_IO_REFRESH, u"1");
    auto typeEnterAndEscape = [&](const std::string& where) {
      SCOPED_TRACE(where);
      input::KeyToWindow(dialog, Qt::Key_Return, QStringLiteral("\r"));
      input::KeyToWindow(dialog, Qt::Key_Escape, QString(QChar(0x1B)));
      Pump();
      EXPECT_EQ(io.GetModalResult(), -1) << "the dialog goes on";
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
    };
    auto eachControl = [&](bool bPolling) {
      for (UINT nID : {UINT{IDC_IO_PORT}, UINT{IDC_IO_BAUD}, UINT{IDC_IO_FRAMING}, UINT{IDC_IO_POLL_DELAY},
                       UINT{IDC_IO_ADDRESS}, UINT{IDC_IO_REFRESH}, UINT{IDC_IO_REFRESH_SPIN}, UINT{IDC_IO_DEVICE_TIME},
                       UINT{IDC_IO_VIEW_IO}, UINT{IDC_IO_VIEW_FLAGS}, UINT{IDC_IO_VIEW_ANALOG_FLAGS},
                       UINT{IDC_IO_CONNECT}, UINT{IDOK}, UINT{IDHELP}, IDC_MESSAGE_GRID}) {
        QWidget* control = io.GetDlgItem(nID)->GetWidget();
        if (!control->isEnabled()) continue;  // the settings are locked while polling
        control->setFocus();
        QWidget* focus = dialog->focusWidget();
        ASSERT_TRUE(focus && (focus == control || control->isAncestorOf(focus))) << nID;
        typeEnterAndEscape("focus on control " + std::to_string(nID) + (bPolling ? " while polling" : " idle"));
        EXPECT_EQ(Text(io, IDC_IO_CONNECT), bPolling ? "Disconnect" : "Connect") << nID;
        EXPECT_EQ(Frame()->m_link.m_bPortOpen, bPolling) << nID;
      }
    };

    eachControl(false);
    QWidget* connect = io.GetDlgItem(IDC_IO_CONNECT)->GetWidget();
    input::ClickControl(connect);
    EXPECT_TRUE(Frame()->m_link.m_bPortOpen);
    typeEnterAndEscape("after a click on Connect");
    ASSERT_TRUE(input::WaitFor([&] { return Text(io, IDC_IO_CONNECT) == "Disconnect"; }, 3000)) << "the first cycle";
    typeEnterAndEscape("after the first cycle");
    eachControl(true);
    sim->ClearRecords();
    EXPECT_TRUE(input::WaitFor([&] { return sim->RequestCount() >= 6; }, 3000)) << "polling goes on";
    EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Disconnect");

    input::ClickControl(connect);
    EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Connect");
    EXPECT_FALSE(Frame()->m_link.m_bPortOpen);
    typeEnterAndEscape("after a click on Disconnect");

    auto* baud = qobject_cast<QComboBox*>(io.GetDlgItem(IDC_IO_BAUD)->GetWidget());
    ASSERT_NE(baud, nullptr);
    const int n9600 = baud->findText("9600");
    ASSERT_GE(n9600, 0);
    baud->showPopup();
    ASSERT_TRUE(input::WaitFor([&] { return baud->view()->isVisible(); }));
    input::KeyToWindow(baud->view(), Qt::Key_Escape, QString(QChar(0x1B)));
    EXPECT_TRUE(input::WaitFor([&] { return !baud->view()->isVisible(); })) << "Escape closes the list";
    EXPECT_EQ(baud->currentText(), "115200");
    baud->showPopup();
    ASSERT_TRUE(input::WaitFor([&] { return baud->view()->isVisible(); }));
    baud->view()->setCurrentIndex(baud->model()->index(n9600, 0));
    input::KeyToWindow(baud->view(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(input::WaitFor([&] { return !baud->view()->isVisible(); })) << "Enter takes the choice";
    EXPECT_EQ(baud->currentText(), "9600");
    EXPECT_EQ(io.GetModalResult(), -1);
  });
}

// The address is read from its field at every cycle: one emptied, or made no
// number, after Connect and before the first cycle stops polling with the
// message Connect gives for it. Nothing is polled, at address 0 or any other,
// then or at the next refresh.
TEST_F(IoStatus, AnAddressEmptiedBeforeTheFirstCycleStopsPolling) {
  RunMonitor([&](CIOStatus& io) {
    ChoosePort(io);
    io.SetDlgItemText(IDC_IO_REFRESH, u"1");
    size_t nBoxes = 0;
    for (const char16_t* typed : {u"", u"x"}) {
      SCOPED_TRACE(Narrow(CString(typed)));
      io.SetDlgItemText(IDC_IO_ADDRESS, u"7");
      Click(io, IDC_IO_CONNECT);
      ASSERT_TRUE(Frame()->m_link.m_bPortOpen);
      io.SetDlgItemText(IDC_IO_ADDRESS, typed);
      Tick(io);
      EXPECT_EQ(sim->RequestCount(), 0u);
      const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
      ASSERT_EQ(boxes.size(), ++nBoxes);
      EXPECT_EQ(boxes.back().text, CString(u"Please enter a positive integer."));
      EXPECT_EQ(Text(io, IDC_IO_CONNECT), "Connect");
      EXPECT_TRUE(Enabled(io, IDC_IO_CONNECT));
      EXPECT_TRUE(Enabled(io, IDC_IO_ADDRESS));
      EXPECT_FALSE(Frame()->m_link.m_bPortOpen);
      EXPECT_FALSE(Frame()->m_link.m_bDeviceLinked);
      EXPECT_EQ(Frame()->m_modbus.GetSlaveAddress(), 0);
      // The timer is off: a refresh time and more bring nothing.
      EXPECT_FALSE(input::WaitFor(
          [&] { return sim->RequestCount() > 0 || CTestAnswers::Shown(CModalRecord::MessageBox).size() > nBoxes; },
          1400));
    }
  });
}

TEST_F(IoStatus, FramingChoiceSetsTheLineIndices) {
  RunMonitor([&](CIOStatus& io) {
    auto* framing = static_cast<CComboBox*>(io.GetDlgItem(IDC_IO_FRAMING));
    ASSERT_EQ(framing->GetCount(), 6);
    framing->SetCurSel(3);  // "Odd,8,2"
    io.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IO_FRAMING, CBN_SELCHANGE), reinterpret_cast<LPARAM>(framing->m_hWnd));
    EXPECT_EQ(io.m_nParity, 1);
    EXPECT_EQ(io.m_nDataBits, 1);
    EXPECT_EQ(io.m_nStopBits, 1);
    framing->SetCurSel(4);  // "Even,8,1"
    io.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IO_FRAMING, CBN_SELCHANGE), reinterpret_cast<LPARAM>(framing->m_hWnd));
    EXPECT_EQ(io.m_nParity, 2);
    EXPECT_EQ(io.m_nStopBits, 0);
    EXPECT_EQ(CIOStatus::BaudRateCount('P'), 10);
    EXPECT_EQ(CIOStatus::BaudRateCount('Q'), 13);
  });
}

TEST_F(IoStatus, GrowingTheDialogStretchesTheGridAndMovesTheRest) {
  RunMonitor([&](CIOStatus& io) {
    auto rectOf = [&](UINT nID) {
      CRect r;
      io.GetDlgItem(nID)->GetWindowRect(&r);
      io.ScreenToClient(&r);
      return r;
    };
    const CRect grid = rectOf(IDC_MESSAGE_GRID), connect = rectOf(IDC_IO_CONNECT);
    CRect client;
    io.GetClientRect(&client);
    io.GetWidget()->resize(client.Width() + 40, client.Height() + 30);
    Pump();
    io.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width() + 40, client.Height() + 30));
    const CRect grid2 = rectOf(IDC_MESSAGE_GRID), connect2 = rectOf(IDC_IO_CONNECT);
    EXPECT_EQ(grid2.Width(), grid.Width() + 40);
    EXPECT_EQ(grid2.Height(), grid.Height() + 30);
    EXPECT_EQ(connect2.left, connect.left + 40);
    EXPECT_EQ(connect2.top, connect.top);
  });
}

}  // namespace

