// The transfer sequences with the controller, window-free: reading the device
// information, the download exchange (begin, write, pause, verify, end), the
// upload exchange with the program password, the clear, and the settings
// transactions (clock, calibration, summer/winter time, WiFi module, remote
// WiFi device). They run over one CSerialLink whose port the caller has
// connected; result lines, progress and message boxes go to an
// ITransferHost (the main frame, or a test).
//
// Error numbers (DWORD): 0, a port error, a reply-check result 1-12,
// COMM_ERR_REPORTED, COMM_ERR_TIMEOUT or COMM_ERR_EXCEPTION (SerialLink.h).
#pragma once

#include <vector>

#include "comm/SerialLink.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

// Operation codes of WM_DEVICE_TRANSFER (wParam).
enum TransferOp {
  OP_RUN_STOP = 3,
  OP_DOWNLOAD = 5,
  OP_UPLOAD = 6,
  OP_CLEAR = 12,
  OP_IO_STATUS = 13,
  OP_WIFI_READ = 14,
  OP_CLOCK = 18,
  OP_SUMMER_WINTER_READ = 19,
  OP_SETTINGS = 23,
  OP_REMOTE_WIFI_READ = 26,
  OP_REMOTE_WIFI_RESET = 27,
  OP_PROGRESS_BUTTON = 85,
};

// lParam of OP_SETTINGS: one bit per call.
enum SettingsFlag {
  SF_CLOCK_SET = 0x1,
  SF_CLOCK_READ = 0x2,
  SF_SUMMER_WINTER_WRITE = 0x4,
  SF_SUMMER_WINTER_READ = 0x8,
  SF_CALIBRATION_SET = 0x10,
  SF_CALIBRATION_READ = 0x20,
  SF_WIFI_WRITE = 0x40,
  SF_WIFI_READ = 0x80,
  SF_REMOTE_WIFI_WRITE = 0x100,
  SF_REMOTE_WIFI_READ = 0x200,
};

// Phases of WM_TRANSFER_PROGRESS (lParam).
enum ProgressPhase {
  PHASE_FAILED = -1,
  PHASE_OTHER = 2,
  PHASE_UPLOAD = 6,
  PHASE_DOWNLOAD = 7,
};

// Flags of the begin and end requests of a download.
constexpr BYTE XFER_DOWNLOAD = 1;
constexpr BYTE XFER_CLEAR = 4;

// String ids of the messages the sequences show.
constexpr UINT IDS_DOWNLOAD_FAILED = 594;
constexpr UINT IDS_UPLOAD_FAILED = 595;
constexpr UINT IDS_PROGRAM_EMPTY = 596;
constexpr UINT IDS_CLEAR_FAILED = 597;
constexpr UINT IDS_PROJECT_SIZE = 598;
constexpr UINT IDS_NO_BLOCKS_FOR_DOWNLOAD = 601;
constexpr UINT IDS_PASSWORD_LETTERS = 602;
constexpr UINT IDS_INTERNAL_ERROR = 604;
constexpr UINT IDS_BLOCKS_NOT_CONNECTED = 607;
constexpr UINT IDS_WRONG_PASSWORD = 615;
constexpr UINT IDS_CHECK_CABLE = 631;
constexpr UINT IDS_CONFIRM_CLEAR = 633;
constexpr UINT IDS_DRAWING = 634;
constexpr UINT IDS_DRAWN = 635;
constexpr UINT IDS_TITLE_UPLOAD = 638;
constexpr UINT IDS_TITLE_DOWNLOAD = 639;
constexpr UINT IDS_PROGRAM_NOT_SENT = 640;  // the reason the encoder gave
constexpr UINT IDS_MODBUS_NOT_MASTER = 7100;

// Pauses of the sequences, in milliseconds.
constexpr int XFER_PAUSE_BEFORE_VERIFY = 5000;
constexpr int XFER_PAUSE_AFTER_DOWNLOAD = 1000;
constexpr int XFER_PAUSE_AFTER_CLEAR = 2000;
constexpr int XFER_PAUSE_AFTER_UPLOAD = 100;

// Further message-box styles (the values of MB_ICONQUESTION and MB_ICONEXCLAMATION).
constexpr UINT LINK_MSG_QUESTION = 0x20;
constexpr UINT LINK_MSG_EXCLAMATION = 0x30;

// Device type bytes of the two WiFi devices.
constexpr BYTE DEVICE_TYPE_WIFI = 0x83;
constexpr BYTE DEVICE_TYPE_REMOTE_WIFI = 0x74;

// Image areas on the device.
constexpr int XFER_SECTIONS_SIZE = 10240;
constexpr int XFER_PROGRAM_MAX = 24576;
constexpr int XFER_CHUNK = 128;
constexpr int XFER_MESSAGE_SIZE = 1280;

// What the host of the sequences does besides the link's lines and progress.
class ITransferHost : public ISerialLinkHost {
 public:
  // Shows string nID in a message box of the given style.
  virtual void ShowStringMessage(UINT nID, UINT style) = 0;
  // Asks the program password: IDOK (1) with up to 8 letters written into
  // password (the rest left as they are), or IDCANCEL (2).
  virtual int PromptPassword(BYTE password[8]) = 0;
  // The sequences' fixed pauses (the frame busy-waits).
  virtual void Pause(int ms) = 0;
};

// The download's areas in wire order (pairs of bytes exchanged).
struct DownloadImage {
  const BYTE* pSections = nullptr;  // XFER_SECTIONS_SIZE bytes
  const BYTE* pProgram = nullptr;   // nProgramSize bytes
  int nProgramSize = 0;             // J, a multiple of 128
  const BYTE* pMessages = nullptr;  // nMessageBytes bytes (newer series)
  int nMessageBytes = 0;
};

// What the begin-download reply is judged against.
struct DownloadTarget {
  BYTE bySeries = 0;  // the series byte the device must report
  RtuTargetInfo info;
};

// An uploaded image in wire order, as read.
struct UploadedImage {
  std::vector<BYTE> sections;  // XFER_SECTIONS_SIZE bytes
  std::vector<BYTE> program;   // J bytes
  std::vector<BYTE> messages;  // message-text bytes
  // Total image bytes from the begin reply, then J; -1 when the device's
  // program is empty, -2 when the reported size cannot be an image.
  int nImageSize = 0;
  int nMessageBytes = 0;
  int nBeginResult = 0;    // the begin reply's check result (RTU_ERR_NO_PROGRAM: nothing on the device)
  BOOL bComplete = FALSE;  // the whole exchange passed (end request ok = 1)
};

// The clock dialog's values.
struct ClockSettings {
  int m_nYear = 2024;
  int m_nMonth = 1;
  int m_nDay = 1;
  int m_nDayOfWeek = 1;
  int m_nHour = 0;
  int m_nMinute = 0;
  int m_nSecond = 0;
  int m_nCalibration = 0;  // seconds per week, -30 to 30
};

// The summer/winter time dialog's values.
struct SummerWinterSettings {
  BOOL m_bActive = FALSE;
  int m_nRule = 0;  // 0 EU ... 5 New Zealand, 6 freely adjustable
  int m_nStartMonth = 1;
  int m_nStartDay = 1;
  int m_nEndMonth = 1;
  int m_nEndDay = 1;
  int m_nTimeDiff = 0;  // minutes
};

// The WiFi module dialog's values.
struct WifiSettings {
  int m_nDeviceMode = 0;
  BOOL m_bEncryption = FALSE;
  CString m_strSSID = CString(u"83WIFI");
  CString m_strPassword = CString(u"41729536");
  int m_nChannel = 0;
  int m_nTxPower = 0;
  int m_nDeviceId = 0;
  int m_nAddressMode = 0;
  BYTE m_abyIp[4] = {192, 169, 1, 1};
  BYTE m_abyMask[4] = {255, 255, 255, 0};
  int m_nLocalPort = 502;
  int m_nRemotePort = 200;
  CString m_strMac;
};

// The remote-control WiFi dialog's values.
struct RemoteWifiSettings {
  CString m_strSSID = CString(u"74WIFI");
  CString m_strPassword = CString(u"41729536");
  int m_nDeviceId = 1;
  int m_nTxPower = 0;
  CString m_strMac;
  WORD m_awMac[6] = {0, 0, 0, 0, 0, 0};
  int m_nLedMode = 0;
  int m_nOnTime = 10;
  int m_nOffTime = 10;
  int m_nSleepMode = 0;
  CString m_strKeyPassword = CString(u"315264");
};

// The values the settings transactions move (any may be NULL when its
// transaction is not run).
struct DeviceSettings {
  ClockSettings* pClock = nullptr;
  SummerWinterSettings* pSummerWinter = nullptr;
  WifiSettings* pWifi = nullptr;
  RemoteWifiSettings* pRemoteWifi = nullptr;
};

// Record layouts of the settings (both directions), exposed for tests.
namespace devrec {
// Clock write data by device type byte: 14, 12 or 0 bytes into data.
int BuildClockData(const ClockSettings& s, BYTE typeByte, BYTE* data);
void BuildCalibrationData(const ClockSettings& s, BYTE data[4]);
void BuildSummerWinterRecord(const SummerWinterSettings& s, BYTE data[12]);
void StoreSummerWinterMemory(const BYTE mem[12], SummerWinterSettings& s);
// Words w0-w112 of the WiFi module.
void BuildWifiWords(const WifiSettings& s, WORD words[113]);
// Words w0-w118 as read.
void StoreWifiWords(const WORD words[119], WifiSettings& s);
// The 148-byte record, in record (little-endian) order.
void BuildRemoteWifiRecord(const RemoteWifiSettings& s, BYTE record[148]);
void StoreRemoteWifiRecord(const BYTE record[148], RemoteWifiSettings& s);
}  // namespace devrec

class CDeviceTransfer {
 public:
  CDeviceTransfer(CSerialLink& link, ITransferHost* host) : m_link(link), m_pHost(host) {}

  // Device information: 3 registers from 210 into buffer (zeroed first,
  // size >= 11); byte 3 is the device type byte.
  BOOL ReadDeviceInfo(BYTE* buffer, int size, DWORD* pErr);

  // ---- download --------------------------------------------------------------
  // Bytes on the line of a download of J program bytes and m message bytes.
  static int DownloadTotal(int nProgramSize, int nMessageBytes);
  // 0 when a step failed with a non-zero error number, 1 otherwise (a
  // verify mismatch included: then m_bLastOk is FALSE).
  int WriteProgramImage(const DownloadImage& image, const DownloadTarget& target);
  BOOL BeginDownload(DWORD* pErr, BYTE flags, const DownloadTarget* pTarget);
  BOOL EndDownload(DWORD* pErr, BYTE ok, BYTE flags);
  BOOL WriteImageBlocks(const BYTE* data, WORD reg, int size, int* pDone, int total, DWORD* pErr);
  BOOL VerifyImageBlocks(const BYTE* data, WORD reg, int size, int* pDone, int total, DWORD* pErr);
  BOOL WriteMessageTextBlocks(const BYTE* data, WORD reg, int size, int* pDone, int total, DWORD* pErr);
  BOOL VerifyMessageTextBlocks(const BYTE* data, WORD reg, int size, int* pDone, int total, DWORD* pErr);

  // ---- clear -----------------------------------------------------------------
  // Writes and verifies the clear image (wire order); 0 only when the
  // exchange was given up at once.
  int WriteClearImage(const BYTE* pClearXmit, int nSize);

  // ---- upload ----------------------------------------------------------------
  // 0 when a step failed with a non-zero error number, 1 otherwise (a
  // cancelled or rejected password included).
  int ReadProgramImage(UploadedImage* pImage);
  // 0 failure, 1 no password set, 2 password set.
  int BeginUpload(UploadedImage* pImage, DWORD* pErr);
  BOOL SendUploadPassword(DWORD* pErr);
  BOOL ReadImageBlocks(UploadedImage* pImage, int size, DWORD* pErr, int total);
  BOOL ReadMessageTextBlocks(UploadedImage* pImage, int size, DWORD* pErr, int total);
  BOOL EndUpload(BYTE ok, DWORD* pErr, const UploadedImage& image);

  // ---- settings --------------------------------------------------------------
  // Runs the transaction the SettingsFlag bits select: 2 success, 0 failure.
  int TransferDeviceSettings(int flags, const DeviceSettings& settings);
  BOOL WriteDeviceSettings(const BYTE* data, int n, DWORD* pErr, int kind, int flags, WORD typeWord = 0);
  BOOL ReadDeviceRegisters(BYTE* buffer, int size, int n, DWORD* pErr, int kind);
  // Factory reset of the remote-control WiFi device (operation 27).
  void FactoryResetRemoteWifi();

  // The outcome of the last password prompt: 1 OK, 2 cancelled, 0 rejected.
  int m_nPasswordPrompt = 1;
  // The last download, upload or clear exchange passed as a whole.
  BOOL m_bLastOk = FALSE;
  // Every reply time-out of the sequences in per cent of the protocol's
  // (tests shorten them; the program keeps 100).
  int m_nTimeoutPercent = 100;

 private:
  void Info(const CString& text);
  void Info(const char16_t* text) { Info(CString(text)); }
  void Progress(int kind, int value);
  // After the end request of a download or upload: its result, m_bLastOk
  // and the last progress report.
  int Conclude(BOOL ended, DWORD err, BYTE ok, int result);
  int Timeout(int ms) const { return ms * m_nTimeoutPercent / 100; }
  // Sends a frame and reads the reply of *pLength bytes (buffer zeroed).
  BOOL Exchange(const BYTE* frame, int n, BYTE* reply, WORD* pLength, DWORD* pErr, int timeoutMs);
  BOOL CheckType(const BYTE* info, BYTE type, DWORD* pErr);
  // Device information whose type byte must be type (the WiFi devices).
  BOOL ReadDeviceOfType(BYTE type, DWORD* pErr);
  int ClockSet(const DeviceSettings& s);
  int WifiSet(const DeviceSettings& s);
  int RemoteWifiSet(const DeviceSettings& s);
  int RemoteWifiRead(const DeviceSettings& s);
  int WifiRead(const DeviceSettings& s);
  int SummerWinterRead(const DeviceSettings& s);
  template <typename Chunk>
  BOOL ForEachChunk(int size, Chunk chunk);
  // Writes size bytes in 128-byte frames of the function from register reg.
  BOOL WriteChunks(const BYTE* data, WORD reg, int size, BYTE function, int firstTimeout, int* pDone, int total,
                   DWORD* pErr);
  // Reads and checks one 128-byte chunk (reply of 133 bytes).
  BOOL ReadChunk(WORD reg, BYTE function, BYTE* reply, DWORD* pErr);

  CSerialLink& m_link;
  ITransferHost* m_pHost;
};
