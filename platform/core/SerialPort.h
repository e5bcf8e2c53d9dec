// Serial ports with the Win32 call set (CreateFileW on "COM%d", DCB,
// COMMTIMEOUTS, PurgeComm, ReadFile, WriteFile, ...), over POSIX termios.
//
// "COM<n>" and "\\.\COM<n>" name the n-th serial device of this machine
// (see platform/README.md, "Serial ports"); RegisterSerialPortPath maps a
// number to any terminal device, e.g. a pseudo-terminal in a test.
//
// Semantics kept from the Win32 calls:
//  - a port is opened exclusively: a second open fails with ERROR_ACCESS_DENIED;
//  - the line is raw: no flow control, no character translation, no echo;
//  - ReadFile follows COMMTIMEOUTS (total and interval time-outs, measured on
//    a monotonic clock) and returns TRUE with fewer bytes on a time-out;
//  - DTR on a device without modem lines (a pseudo-terminal) is not an error.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Types.h"

using HANDLE = void*;

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
#endif

// CreateFileW arguments.
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD OPEN_EXISTING = 3;

// Error codes left by the calls (GetLastError).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_SEM_TIMEOUT = 121;

// Last error of the calling thread, as the calls above leave it.
DWORD GetLastError();
void SetLastError(DWORD code);

// Parity and stop-bit codes of the DCB.
constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;

constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;

// Device control block: the line settings of a port.
struct DCB {
  DWORD DCBlength = sizeof(DCB);
  DWORD BaudRate = 0;
  DWORD fBinary : 1;
  DWORD fParity : 1;
  DWORD fOutxCtsFlow : 1;
  DWORD fOutxDsrFlow : 1;
  DWORD fDtrControl : 2;
  DWORD fDsrSensitivity : 1;
  DWORD fTXContinueOnXoff : 1;
  DWORD fOutX : 1;
  DWORD fInX : 1;
  DWORD fErrorChar : 1;
  DWORD fNull : 1;
  DWORD fRtsControl : 2;
  DWORD fAbortOnError : 1;
  DWORD fDummy2 : 17;
  WORD wReserved = 0;
  WORD XonLim = 0;
  WORD XoffLim = 0;
  BYTE ByteSize = 8;
  BYTE Parity = NOPARITY;
  BYTE StopBits = ONESTOPBIT;
  char XonChar = 0x11;
  char XoffChar = 0x13;
  char ErrorChar = 0;
  char EofChar = 0;
  char EvtChar = 0;
  WORD wReserved1 = 0;

  DCB()
      : fBinary(1), fParity(0), fOutxCtsFlow(0), fOutxDsrFlow(0), fDtrControl(0), fDsrSensitivity(0),
        fTXContinueOnXoff(0), fOutX(0), fInX(0), fErrorChar(0), fNull(0), fRtsControl(0), fAbortOnError(0),
        fDummy2(0) {}
};

// Read and write time-outs in milliseconds. A read waits at most
// ReadTotalTimeoutMultiplier x bytes + ReadTotalTimeoutConstant in all (0 and 0:
// no total limit) and at most ReadIntervalTimeout between two bytes (0: no
// limit). ReadIntervalTimeout MAXDWORD with both totals 0 returns at once with
// what has arrived.
struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout = 0;
  DWORD ReadTotalTimeoutMultiplier = 0;
  DWORD ReadTotalTimeoutConstant = 0;
  DWORD WriteTotalTimeoutMultiplier = 0;
  DWORD WriteTotalTimeoutConstant = 0;
};
constexpr DWORD MAXDWORD = 0xFFFFFFFFu;

struct COMSTAT {
  DWORD fFlags = 0;
  DWORD cbInQue = 0;   // bytes received and not yet read
  DWORD cbOutQue = 0;  // bytes not yet sent
};

// ClearCommError error flags.
constexpr DWORD CE_RXOVER = 0x0001;
constexpr DWORD CE_OVERRUN = 0x0002;
constexpr DWORD CE_RXPARITY = 0x0004;
constexpr DWORD CE_FRAME = 0x0008;
constexpr DWORD CE_BREAK = 0x0010;

// SetCommMask events.
constexpr DWORD EV_RXCHAR = 0x0001;

// PurgeComm flags.
constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

// EscapeCommFunction codes.
constexpr DWORD SETRTS = 3;
constexpr DWORD CLRRTS = 4;
constexpr DWORD SETDTR = 5;
constexpr DWORD CLRDTR = 6;

// Opens a serial port by its "COM<n>" or "\\.\COM<n>" name. Only serial port
// names are known; anything else fails with ERROR_FILE_NOT_FOUND. share must be
// 0 and creation OPEN_EXISTING. Returns INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, void* security, DWORD creation, DWORD flags,
                   HANDLE templateFile);
BOOL CloseHandle(HANDLE h);

BOOL GetCommState(HANDLE h, DCB* dcb);
BOOL SetCommState(HANDLE h, const DCB* dcb);
BOOL SetCommTimeouts(HANDLE h, const COMMTIMEOUTS* timeouts);
BOOL GetCommTimeouts(HANDLE h, COMMTIMEOUTS* timeouts);
BOOL SetupComm(HANDLE h, DWORD inQueue, DWORD outQueue);
BOOL SetCommMask(HANDLE h, DWORD mask);
BOOL PurgeComm(HANDLE h, DWORD flags);
BOOL EscapeCommFunction(HANDLE h, DWORD function);
BOOL ClearCommError(HANDLE h, DWORD* errors, COMSTAT* stat);
BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD toWrite, DWORD* written, void* overlapped);

// --- Port numbers and devices ----------------------------------------------

// The device that "COM<n>" opens: a registered path, else the environment
// variable FENRA_COM<n> when set, else the n-th entry of ListSerialDevices();
// empty when there is none.
std::string SerialPortDevicePath(int portNumber);
// The serial devices of this machine in their stable order: /dev/ttyUSB*,
// then /dev/ttyACM*, then the /dev/ttyS* that are present UARTs, each group
// by its number.
std::vector<std::string> ListSerialDevices();
// Maps "COM<n>" to a device path (tests: a pseudo-terminal); an empty path
// removes the mapping.
void RegisterSerialPortPath(int portNumber, const std::string& devicePath);

// A port played by code in this process (the fuzzing of device replies): no
// device, no waiting. What is written goes to Write; a read takes what Read
// gives at once, and fewer bytes than asked is a time-out as on a line.
class ISerialPortScript {
 public:
  virtual ~ISerialPortScript() = default;
  // FALSE: the write fails (ERROR_WRITE_FAULT).
  virtual BOOL Write(const BYTE* data, DWORD n) = 0;
  // Up to max bytes into buffer; the count given.
  virtual DWORD Read(BYTE* buffer, DWORD max) = 0;
};
// "COM<n>" opens the script while it is registered (before any path); null
// removes it. The script must outlive the ports opened on it.
void RegisterSerialPortScript(int portNumber, ISerialPortScript* script);
