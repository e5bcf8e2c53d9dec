#include "comm/SerialLink.h"

#include <algorithm>
#include <chrono>

#include "platform/core/CoreText.h"

namespace {

constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
constexpr DWORD kQueueSize = 4096;
// Longest single wait of a read step, so a read notices its time-out in time.
constexpr DWORD kReadStepMs = 100;

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A 17-byte reply completes a read of 19: the memory card's begin-download
// reply, or an older device's begin-upload reply.
bool IsAcceptedShortReply(const BYTE* reply) {
  if (reply[1] == FC_BEGIN_DOWNLOAD) {
    return reply[3] == MEMORY_CARD_TAG0 && reply[4] == MEMORY_CARD_TAG1;
  }
  if (reply[1] == FC_BEGIN_UPLOAD) {
    return reply[3] < 34 || reply[3] == 0xFF;
  }
  return false;
}

}  // namespace

CSerialLink::CSerialLink(ISerialLinkHost* host) : m_pHost(host) {}

CSerialLink::~CSerialLink() { ReleasePort(); }

CString CSerialLink::PortName(int portNumber) {
  CString name;
  if (portNumber < 10) {
    name.Format(_T("COM%d"), portNumber);
  } else {
    name.Format(_T("\\\\.\\COM%d"), portNumber);
  }
  return name;
}

void CSerialLink::Show(const CString& text, UINT style) {
  if (m_pHost) {
    m_pHost->ShowLinkMessage(text, style);
  }
}

void CSerialLink::ReleasePort() {
  if (m_hComPort) {
    SetCommMask(m_hComPort, 0);
    EscapeCommFunction(m_hComPort, CLRDTR);
    PurgeComm(m_hComPort, kPurgeAll);
    CloseHandle(m_hComPort);
    m_hComPort = nullptr;
  }
}

BOOL CSerialLink::OpenComm(int baudRate, int dataBits, int parity, int stopBits) {
  if (m_bPortOpen) {
    CloseComm();
    m_bPortOpen = FALSE;
  }
  // A port left open without the flag (a monitor closed by its caption) is
  // closed too: only one port is open at any time.
  ReleasePort();

  const CString name = PortName(m_nComPort);
  HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Show(CoreTextFormatted(coretext::LINK_PORT_NOT_READY, static_cast<int>(GetLastError())), LINK_MSG_ERROR);
    return FALSE;
  }
  m_hComPort = h;
  SetCommMask(h, EV_RXCHAR);
  SetupComm(h, kQueueSize, kQueueSize);
  PurgeComm(h, kPurgeAll);

  COMMTIMEOUTS timeouts;
  timeouts.ReadIntervalTimeout = 0;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = kReadStepMs;
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = 0;
  if (!SetCommTimeouts(h, &timeouts)) {
    Show(CoreText(coretext::LINK_TIMEOUTS_NOT_SET), LINK_MSG_ERROR);
    ReleasePort();
    return FALSE;
  }
  DCB dcb;
  dcb.DCBlength = sizeof(DCB);
  if (!GetCommState(h, &dcb)) {
    Show(CoreText(coretext::LINK_STATE_NOT_READ), LINK_MSG_ERROR);
    ReleasePort();
    return FALSE;
  }
  dcb.BaudRate = static_cast<DWORD>(baudRate);
  dcb.ByteSize = static_cast<BYTE>(dataBits);
  dcb.Parity = static_cast<BYTE>(parity);
  dcb.StopBits = static_cast<BYTE>(stopBits);
  if (!SetCommState(h, &dcb)) {
    Show(CoreText(coretext::LINK_STATE_NOT_SET), LINK_MSG_ERROR);
    ReleasePort();
    return FALSE;
  }
  EscapeCommFunction(h, SETDTR);
  m_bPortOpen = TRUE;
  return TRUE;
}

void CSerialLink::CloseComm() {
  m_bPortOpen = FALSE;
  ReleasePort();
}

BOOL CSerialLink::ConnectDevice() {
  if (m_nComPort == 0) {
    return m_bPortOpen;
  }
  if (OpenComm(COMM_TRANSFER_BAUD, 8, NOPARITY, ONESTOPBIT)) {
    m_bPortOpen = TRUE;
    m_bDeviceLinked = TRUE;
  } else {
    m_bPortOpen = FALSE;
    m_bDeviceLinked = FALSE;
    Show(CoreTextFormatted(coretext::LINK_PORT_NOT_OPENED, m_nComPort), LINK_MSG_PLAIN);
  }
  return m_bPortOpen;
}

int CSerialLink::DisconnectDevice() {
  CloseComm();
  m_bPortOpen = FALSE;
  m_bDeviceLinked = FALSE;
  return 0;
}

BOOL CSerialLink::WriteComm(const BYTE* frame, WORD length, DWORD* pErr) {
  if (!m_hComPort) {
    *pErr = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  DWORD errors = 0;
  COMSTAT stat;
  ClearCommError(m_hComPort, &errors, &stat);
  // Whatever the port still holds belongs to an earlier exchange.
  PurgeComm(m_hComPort, kPurgeAll);
  DWORD written = 0;
  if (!WriteFile(m_hComPort, frame, length, &written, nullptr)) {
    *pErr = GetLastError();
    return FALSE;
  }
  if (written != length) {
    *pErr = ERROR_WRITE_FAULT;
    return FALSE;
  }
  return TRUE;
}

BOOL CSerialLink::ReadComm(BYTE* reply, WORD* pLength, DWORD* pErr, int timeoutMs) {
  if (!m_hComPort) {
    *pErr = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  const Clock::time_point start = Clock::now();
  const int expected = *pLength;
  int total = 0;
  BOOL result = FALSE;
  COMMTIMEOUTS timeouts;
  GetCommTimeouts(m_hComPort, &timeouts);
  const DWORD stepMs = timeouts.ReadTotalTimeoutConstant != 0 ? timeouts.ReadTotalTimeoutConstant : kReadStepMs;

  for (bool bFirst = true;; bFirst = false) {
    // The window system has its turn before each read but the first, not
    // between a read and the deadline's check: what came while it had its
    // turn (a busy machine may give it long) is read before the time-out
    // is declared.
    if (!bFirst && m_pHost) m_pHost->WhileWaiting();
    // Wait no longer than the time-out leaves, so the read ends on time.
    const long long left = static_cast<long long>(timeoutMs) - MsSince(start);
    const DWORD waitMs = static_cast<DWORD>(std::clamp<long long>(left, 1, stepMs));
    if (waitMs != timeouts.ReadTotalTimeoutConstant) {
      timeouts.ReadTotalTimeoutConstant = waitMs;
      SetCommTimeouts(m_hComPort, &timeouts);
    }
    DWORD got = 0;
    const BOOL ok = ReadFile(m_hComPort, reply + total, static_cast<DWORD>(expected - total), &got, nullptr);
    total += static_cast<int>(got);
    if (!ok) {
      *pErr = GetLastError();
      ClearCommError(m_hComPort, nullptr, nullptr);
      break;
    }
    if (total >= expected) {
      result = TRUE;
      break;
    }
    if (expected == 19 && total == 17 && IsAcceptedShortReply(reply)) {
      *pLength = 17;
      result = TRUE;
      break;
    }
    const long long elapsed = MsSince(start);
    if (timeoutMs >= COMM_PROGRESS_TIMEOUT && m_pHost) {
      m_pHost->ReportProgress(2, static_cast<int>(elapsed * 100 / timeoutMs));
    }
    if (elapsed >= timeoutMs) {
      CString ignored;
      if (total == 5 && CModBus::FormatException(reply, ignored) != 0) {
        *pErr = COMM_ERR_EXCEPTION;
      } else {
        ClearCommError(m_hComPort, nullptr, nullptr);
        if (m_pHost) {
          CString text;
          text.Format(_T("Time Out! Can't Read Data in %d Seconds, Please check!"), timeoutMs / 1000);
          text += _T("\n");
          m_pHost->AppendInfoText(text);
        }
        *pErr = COMM_ERR_TIMEOUT;
      }
      break;
    }
  }
  if (timeouts.ReadTotalTimeoutConstant != stepMs) {
    timeouts.ReadTotalTimeoutConstant = stepMs;
    SetCommTimeouts(m_hComPort, &timeouts);
  }
  // Every exchange gives the window system a turn, however quick its reply:
  // the progress repaints and a Cancel or close is heard between frames.
  if (result && m_pHost) m_pHost->WhileWaiting();
  return result;
}

BOOL CSerialLink::ProbeDevice(DWORD* pErr, BYTE flag, int portNumber) {
  const int saved = m_nComPort;
  m_nComPort = portNumber;
  if (!ConnectDevice()) {
    m_nComPort = saved;
    return TRUE;
  }
  BYTE frame[RTU_MAX_FRAME] = {};
  const int n = m_modbus.BuildEndDownload(flag, frame);
  BYTE reply[RTU_MAX_FRAME] = {};
  WORD length = 8;
  BOOL ok = WriteComm(frame, static_cast<WORD>(n), pErr);
  if (ok) {
    ok = ReadComm(reply, &length, pErr, COMM_TIMEOUT_DEFAULT);
  }
  DisconnectDevice();
  m_nComPort = saved;
  return ok;
}
