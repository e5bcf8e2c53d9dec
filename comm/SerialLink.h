// The serial link to the controller: opens one COM port, writes one request
// frame, reads one reply of a known length within a time-out, and closes the
// port again. It is the core of the main frame's serial functions: the frame
// owns one CSerialLink, forwards OpenComm ... ProbeDevice to it and receives
// the link's message boxes, information lines and progress through
// ISerialLinkHost. Runs on the caller's thread and blocks while it waits.
#pragma once

#include "comm/ModBus.h"
#include "platform/core/SerialPort.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

// Error numbers left by WriteComm and ReadComm (besides 0, the reply-check
// results 1-12 that callers store, and the port's own error codes).
constexpr DWORD COMM_ERR_REPORTED = 8900;  // already reported; give the operation up
constexpr DWORD COMM_ERR_TIMEOUT = 9000;   // reply not complete within the time-out
constexpr DWORD COMM_ERR_EXCEPTION = 9011; // the device answered with an exception frame

// Reply time-outs of the protocol, in milliseconds.
constexpr int COMM_TIMEOUT_DEFAULT = 3000;     // device info, begin/end, image frames, settings writes
constexpr int COMM_TIMEOUT_FIRST_WRITE = 6000; // first image write frame of a download
constexpr int COMM_TIMEOUT_REGISTERS = 1000;   // register reads of the settings dialogs
constexpr int COMM_TIMEOUT_REMOTE_WIFI = 30000;// remote WiFi configuration write and factory reset
// From this time-out on, a read reports its progress while it waits.
constexpr int COMM_PROGRESS_TIMEOUT = 10000;

// Line settings of the transfers: 115200 baud, 8 data bits, no parity, one stop bit.
constexpr int COMM_TRANSFER_BAUD = 115200;

// Styles of the link's message boxes (the values of MB_OK and MB_ICONERROR).
constexpr UINT LINK_MSG_PLAIN = 0x00;
constexpr UINT LINK_MSG_ERROR = 0x10;

// What the link needs of its owner (the main frame).
class ISerialLinkHost {
 public:
  virtual ~ISerialLinkHost() = default;
  virtual void ShowLinkMessage(const CString& text, UINT style) = 0;
  // Appends a line (the text carries its own "\n") to the information window.
  virtual void AppendInfoText(const CString& text) = 0;
  // Kind 2: percentage of a long wait; kind -1: failure.
  virtual void ReportProgress(int kind, int value) = 0;
  // Called by every read between its waits of at most 100 ms for the reply
  // (never between the last wait and the time-out): the owner may let its
  // window system have its turn. Nothing may start from it.
  virtual void WhileWaiting() {}
};

class CSerialLink {
 public:
  explicit CSerialLink(ISerialLinkHost* host = nullptr);
  ~CSerialLink();
  CSerialLink(const CSerialLink&) = delete;
  CSerialLink& operator=(const CSerialLink&) = delete;

  void SetHost(ISerialLinkHost* host) { m_pHost = host; }

  // "COM<n>" below 10, "\\.\COM<n>" from 10 on.
  static CString PortName(int portNumber);

  // Opens m_nComPort with the line settings (parity and stop bits as DCB
  // codes); shows a message box and returns FALSE when a step fails.
  BOOL OpenComm(int baudRate, int dataBits, int parity, int stopBits);
  void CloseComm();
  // Opens m_nComPort at 115200 8N1; with m_nComPort 0 opens nothing and
  // returns m_bPortOpen.
  BOOL ConnectDevice();
  int DisconnectDevice();

  // Purges the port and writes the whole frame.
  BOOL WriteComm(const BYTE* frame, WORD length, DWORD* pErr);
  // Reads *pLength bytes within timeoutMs. A 17-byte begin-download reply of
  // a memory card, or begin-upload reply of an older device, completes a
  // read of 19 and sets *pLength to 17. The caller zeroes the buffer first.
  BOOL ReadComm(BYTE* reply, WORD* pLength, DWORD* pErr, int timeoutMs);
  // Tests whether a device answers on port portNumber (end-download request
  // with the flag byte, 8-byte reply). TRUE also when the port cannot be
  // opened: its messages have then been shown.
  BOOL ProbeDevice(DWORD* pErr, BYTE flag, int portNumber);

  HANDLE GetPortHandle() const { return m_hComPort; }

  int m_nComPort = 0;           // chosen COM port; 0 = none chosen yet
  BOOL m_bPortOpen = FALSE;
  BOOL m_bDeviceLinked = FALSE;
  CModBus m_modbus;             // frame builder of all transfers, slave address 0

 private:
  void Show(const CString& text, UINT style);
  void ReleasePort();

  ISerialLinkHost* m_pHost = nullptr;
  HANDLE m_hComPort = nullptr;  // the one open port; null when none
};
