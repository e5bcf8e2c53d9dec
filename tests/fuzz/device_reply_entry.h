// The fuzzing entry of the device's replies, shared by the libFuzzer target
// and the replay test of the normal test suite. A transfer sequence runs
// against a scripted port: each request goes to a simulated controller, and
// the fuzzer's bytes decide what becomes of its answer on the way back.
//
// The bytes: the operation (0 download of the newer series, 1 of an older
// one, 2 upload, 3 clear, 4 clock and calibration, 5 summer/winter time,
// 6 WiFi module, 7 remote WiFi device and its factory reset, 8 two poll
// cycles of the I/O status monitor in the view of the type byte % 3); the device
// flags (bit 0 a password is set, bit 1 the user types it right, bit 2 the
// user cancels, bit 3 the device reports the type byte that follows instead
// of the right one); that type byte; the 2-byte length of the reply script;
// the script; then (upload) the device's program image in the form of the
// image-decode entry: a 2-byte program size, a 1-byte message count, the
// settings bytes, the program and the message texts.
//
// A script entry is a control byte, mode (bits 0-2) for the next
// (bits 3-7) + 1 exchanges: 0 the sound answer, 1 silence, 2 the answer cut
// to the next byte's length, 3 one byte (index, xor: next two bytes) changed
// with the check sum made valid again, 4 the same without, 5 a reply of the
// next byte's length taken from the script with a valid check sum, 6 an
// exception frame of the next byte's code, 7 the write fails. Past the
// script every answer is sound.
//
// Every run must end: within a bounded number of exchanges, with a result
// the callers know, only message boxes the dialogs have, a download
// reported good only when the device holds the image, and an upload that is
// decoded either whole or not at all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/DeviceTransfer.h"
#include "comm/IoMonitor.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "image/FenraCoreRule.h"
#include "image/ImageChecksum.h"
#include "image/ImageLayout.h"
#include "platform/core/MessageMap.h"
#include "support/comm/SimController.h"

namespace fuzzdev {

constexpr int kPort = 97;
// More than the longest sound sequence (a full download: 330 exchanges).
constexpr int kMaxExchanges = 2000;

// The reply script over the fuzzer's bytes.
class ScriptedPort : public ISerialPortScript {
 public:
  ScriptedPort(simdev::SimController& device, const uint8_t* script, size_t size)
      : m_device(device), m_script(script, script + size) {}

  BOOL Write(const BYTE* data, DWORD n) override {
    if (++m_exchanges > kMaxExchanges) __builtin_trap();  // a sequence that does not end
    NextMode();
    m_reply.clear();
    m_at = 0;
    if (m_mode == 7) return FALSE;
    std::vector<BYTE> reply = m_device.Reply(std::vector<BYTE>(data, data + n));
    switch (m_mode) {
      case 1:
        reply.clear();
        break;
      case 2:
        reply.resize(std::min<size_t>(reply.size(), Take()));
        break;
      case 3:
      case 4:
        if (!reply.empty()) {
          const size_t i = Take() % reply.size();
          reply[i] = static_cast<BYTE>(reply[i] ^ (Take() | 1));
          if (m_mode == 3 && reply.size() > 2) Seal(reply, reply.size() - 2);
        }
        break;
      case 5: {
        const size_t len = Take();
        reply.assign(len + 2, 0);
        for (size_t i = 0; i < len; ++i) reply[i] = static_cast<BYTE>(Take());
        Seal(reply, len);
        break;
      }
      case 6:
        reply = {data[0], static_cast<BYTE>(data[1] | 0x80), static_cast<BYTE>(Take()), 0, 0};
        Seal(reply, 3);
        break;
      default:
        break;
    }
    m_reply = std::move(reply);
    return TRUE;
  }

  DWORD Read(BYTE* buffer, DWORD max) override {
    const DWORD n = static_cast<DWORD>(std::min<size_t>(max, m_reply.size() - m_at));
    std::copy(m_reply.begin() + static_cast<std::ptrdiff_t>(m_at), m_reply.begin() + static_cast<std::ptrdiff_t>(m_at + n),
              buffer);
    m_at += n;
    return n;
  }

  int Exchanges() const { return m_exchanges; }

 private:
  // The next script byte; 0 past the end.
  int Take() { return m_next < m_script.size() ? m_script[m_next++] : 0; }
  void NextMode() {
    if (m_left > 0) {
      --m_left;
      return;
    }
    if (m_next >= m_script.size()) {
      m_mode = 0;
      return;
    }
    const int c = Take();
    m_mode = c & 7;
    m_left = c >> 3;
  }
  static void Seal(std::vector<BYTE>& f, size_t n) { CModBus::AppendCrc(f.data(), static_cast<int>(n)); }

  simdev::SimController& m_device;
  std::vector<BYTE> m_script;
  size_t m_next = 0;
  int m_mode = 0;
  int m_left = 0;
  int m_exchanges = 0;
  std::vector<BYTE> m_reply;
  size_t m_at = 0;
};

class Host : public ITransferHost {
 public:
  void ShowLinkMessage(const CString&, UINT) override {}
  void AppendInfoText(const CString&) override {}
  void ReportProgress(int kind, int value) override {
    if ((kind != 2 && kind != -1) || value < 0 || value > 100) __builtin_trap();
  }
  void ShowStringMessage(UINT nID, UINT) override {
    static const UINT kKnown[] = {IDS_DOWNLOAD_FAILED, IDS_UPLOAD_FAILED, IDS_PROGRAM_EMPTY, IDS_CLEAR_FAILED,
                                  IDS_PROJECT_SIZE,    IDS_WRONG_PASSWORD, IDS_CHECK_CABLE,  IDS_INTERNAL_ERROR};
    if (std::find(std::begin(kKnown), std::end(kKnown), nID) == std::end(kKnown)) __builtin_trap();
  }
  int PromptPassword(BYTE password[8]) override {
    if (m_bCancel) return IDCANCEL;
    const BYTE* p = m_bRight ? kPassword : reinterpret_cast<const BYTE*>("WRONGPWD");
    std::copy(p, p + 8, password);
    return IDOK;
  }
  void Pause(int) override {}

  static constexpr BYTE kPassword[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  bool m_bRight = true;
  bool m_bCancel = false;
};

// What the I/O status monitor shows: every value lands in a cell of the
// view's grid, and an area is never longer than it keeps.
class MonitorSink : public IIoMonitorSink {
 public:
  explicit MonitorSink(int nView) : m_nView(nView) {}
  void ShowDeviceTime(unsigned hour, unsigned minute, unsigned second) override {
    if (hour > 0xFFFF || minute > 0xFFFF || second > 0xFFFF) __builtin_trap();
  }
  void ShowAreaValues(int nArea, const BYTE* data, int n) override {
    if (nArea < 0 || nArea >= IO_AREA_COUNT || n < 0 || n > kIoPollBlocks[nArea].nKeptBytes) __builtin_trap();
    std::vector<IoCellValue> cells;
    IoAreaCells(nArea, data, n, cells);
    const IoGridShape shape = IoGridLayout(m_nView);
    for (const IoCellValue& c : cells)
      if (c.row < 1 || c.row >= shape.nRows || c.col < 1 || c.col >= shape.nCols || c.value > 0xFFFF) __builtin_trap();
  }

 private:
  int m_nView;
};

// An image of recognisable bytes for a download.
struct DownloadBytes {
  std::vector<BYTE> sections, program, messages;
  DownloadBytes(int nProgram, int nMessages) : sections(XFER_SECTIONS_SIZE), program(nProgram), messages(nMessages) {
    unsigned v = 7;
    for (auto* b : {&sections, &program, &messages})
      for (BYTE& x : *b) x = static_cast<BYTE>((v = v * 1103515245u + 12345u) >> 16);
  }
};

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// What a run ended with (for the replay test's sound runs).
struct Outcome {
  int nResult = -1;         // the sequence's result
  BOOL bLastOk = FALSE;     // the download, upload or clear passed as a whole
  bool bDecoded = false;    // an uploaded program became a diagram
  int nExchanges = 0;
};

// The decode of a completed upload, as the program does it: whole or nothing.
inline bool DecodeUpload(UploadedImage image) {
  CopyToWireOrder(image.sections.data(), image.sections.data(), image.sections.size());
  CopyToWireOrder(image.program.data(), image.program.data(), image.program.size());
  CopyToWireOrder(image.messages.data(), image.messages.data(), image.messages.size());
  CFenraDoc doc;
  CActiveDocumentScope scope(&doc);
  CFenraCoreRule rule;
  rule.m_pDoc = &doc;
  if (!rule.SetUploadedImage(image.sections.data(), static_cast<int>(image.sections.size()), image.program.data(),
                             static_cast<int>(image.program.size()), image.messages.data(),
                             static_cast<int>(image.messages.size()))) {
    Check(!rule.GetResult().strMessage.IsEmpty());
    return false;
  }
  const ImageResult r = rule.DecodeImage(&doc, nullptr);
  if (!r.IsOk()) Check(!r.strMessage.IsEmpty() && doc.m_blockList.IsEmpty());  // said why, built nothing
  return r.IsOk();
}

}  // namespace fuzzdev

// The input of one operation with an empty script (the seeds).
inline std::vector<uint8_t> FuzzDeviceInput(int op, int flags, int typeByte, const std::vector<uint8_t>& script,
                                            const std::vector<uint8_t>& image = {}) {
  std::vector<uint8_t> out{static_cast<uint8_t>(op), static_cast<uint8_t>(flags), static_cast<uint8_t>(typeByte),
                           static_cast<uint8_t>(script.size() & 0xFF), static_cast<uint8_t>(script.size() >> 8)};
  out.insert(out.end(), script.begin(), script.end());
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

inline int FuzzDeviceReplies(const uint8_t* data, size_t size, fuzzdev::Outcome* pOutcome = nullptr) {
  using namespace fuzzdev;
  Outcome outcome;
  if (size < 5) return 0;
  const int op = data[0] % 9;
  const int flags = data[1];
  const size_t scriptSize = std::min<size_t>(data[3] | (data[4] << 8), size - 5);
  const uint8_t* script = data + 5;
  const uint8_t* rest = script + scriptSize;
  const size_t restSize = size - 5 - scriptSize;

  simdev::SimConfig config;
  config.line = false;
  config.typeByte = op == 1 ? 0x11 : op == 6 ? DEVICE_TYPE_WIFI : op == 7 ? DEVICE_TYPE_REMOTE_WIFI : 0x51;
  if (flags & 8) config.typeByte = data[2];
  simdev::SimController device(config);
  if (flags & 1) {
    BYTE wire[8];
    std::copy(std::begin(Host::kPassword), std::end(Host::kPassword), wire);
    for (int i = 0; i < 8; i += 2) std::swap(wire[i], wire[i + 1]);
    device.SetPassword(wire);
  }
  ScriptedPort port(device, script, scriptSize);
  RegisterSerialPortScript(kPort, &port);
  Host host;
  host.m_bRight = (flags & 2) != 0;
  host.m_bCancel = (flags & 4) != 0;
  {
    CSerialLink link(&host);
    link.m_nComPort = kPort;
    Check(link.ConnectDevice());
    CDeviceTransfer xfer(link, &host);
    xfer.m_nTimeoutPercent = 0;  // a short reply is a time-out at once
    switch (op) {
      case 0:
      case 1: {
        const bool newer = op == 0;
        DownloadBytes bytes(256, newer ? XFER_MESSAGE_SIZE : 0);
        DownloadImage image;
        image.pSections = bytes.sections.data();
        image.pProgram = bytes.program.data();
        image.nProgramSize = static_cast<int>(bytes.program.size());
        image.pMessages = newer ? bytes.messages.data() : nullptr;
        image.nMessageBytes = static_cast<int>(bytes.messages.size());
        DownloadTarget target;
        target.bySeries = newer ? 0x51 : 0x11;
        target.info.wModel = newer ? 0x5188 : 0x1188;
        target.info.wMinVersion = 0;
        target.info.wFlags = XFER_DOWNLOAD;
        const int r = outcome.nResult = xfer.WriteProgramImage(image, target);
        Check(r == 0 || r == 1);
        if (r == 1 && xfer.m_bLastOk) {
          // Reported good: the device holds what was sent.
          std::vector<BYTE> sent = bytes.sections;
          sent.insert(sent.end(), bytes.program.begin(), bytes.program.end());
          Check(device.ImageBytes(static_cast<int>(sent.size())) == sent);
          if (newer) Check(device.MessageBytes(static_cast<int>(bytes.messages.size())) == bytes.messages);
        }
        break;
      }
      case 2: {
        // The device's program: the image-decode entry's form.
        if (restSize >= 3) {
          const int nProgram = rest[0] | (rest[1] << 8);
          const int nMessages = rest[2] * XFER_MESSAGE_SIZE;
          std::vector<BYTE> image(rest + 3, rest + restSize);
          const size_t imageBytes = std::min<size_t>(image.size(), XFER_SECTIONS_SIZE + static_cast<size_t>(nProgram));
          std::vector<BYTE> messages(image.begin() + static_cast<std::ptrdiff_t>(imageBytes), image.end());
          image.resize(imageBytes);
          CopyToWireOrder(image.data(), image.data(), image.size());
          CopyToWireOrder(messages.data(), messages.data(), messages.size());
          device.SetImage(image, messages);
          device.SetProgramSize(static_cast<WORD>((XFER_SECTIONS_SIZE + nProgram) / 2),
                                static_cast<WORD>(nMessages / 2));
        }
        UploadedImage image;
        const int r = outcome.nResult = xfer.ReadProgramImage(&image);
        Check(r == 0 || r == 1);
        Check(xfer.m_nPasswordPrompt >= 0 && xfer.m_nPasswordPrompt <= 2);
        if (r == 1 && image.bComplete && xfer.m_nPasswordPrompt != 0) {
          Check(static_cast<int>(image.sections.size()) == XFER_SECTIONS_SIZE);
          Check(image.program.size() <= XFER_PROGRAM_MAX);
          outcome.bDecoded = DecodeUpload(image);
        }
        break;
      }
      case 3: {
        CFenraCoreRule rule;
        rule.AllocImage(IMAGE_ALLOC_CLEAR, 0);
        const int r = outcome.nResult = xfer.WriteClearImage(rule.GetClearImage(), CLEAR_IMAGE_SIZE);
        Check(r == 0 || r == 1);
        break;
      }
      case 8: {
        const int nView = data[2] % 3;
        CIoMonitorPoll poll(link, &host);
        poll.m_nTimeoutPercent = 0;
        IoPollSettings settings;
        settings.bySlave = static_cast<BYTE>(flags & 0xF0 ? 0 : 1);
        settings.nView = nView;
        MonitorSink sink(nView);
        for (int cycle = 0; cycle < 2; ++cycle) outcome.nResult = poll.PollCycle(settings, &sink);
        Check(link.m_modbus.GetSlaveAddress() == 0);  // back at the transfers' address
        break;
      }
      default: {
        ClockSettings clock;
        SummerWinterSettings summer;
        WifiSettings wifi;
        RemoteWifiSettings remote;
        DeviceSettings settings{&clock, &summer, &wifi, &remote};
        static const int kFlags[4][2] = {
            {SF_CLOCK_SET | SF_CALIBRATION_SET, SF_CLOCK_READ | SF_CALIBRATION_READ},
            {SF_SUMMER_WINTER_WRITE, SF_SUMMER_WINTER_READ},
            {SF_WIFI_WRITE, SF_WIFI_READ},
            {SF_REMOTE_WIFI_WRITE, SF_REMOTE_WIFI_READ}};
        for (int f : kFlags[op - 4]) {
          const int r = xfer.TransferDeviceSettings(f, settings);
          Check(r == 0 || r == 2);
          outcome.nResult = std::min(outcome.nResult < 0 ? r : outcome.nResult, r);
        }
        Check(summer.m_nRule >= 0 && summer.m_nRule <= 6);
        Check(remote.m_nSleepMode >= 0 && remote.m_nSleepMode <= 5);
        if (op == 7) xfer.FactoryResetRemoteWifi();
        break;
      }
    }
    outcome.bLastOk = xfer.m_bLastOk;
    link.DisconnectDevice();
  }
  RegisterSerialPortScript(kPort, nullptr);
  outcome.nExchanges = port.Exchanges();
  if (pOutcome) *pOutcome = outcome;
  return 0;
}
