/*
 * Moves programs, message texts and settings between the PC and a device, one request and one
 * reply at a time over a Modbus RTU link. The devrec functions turn settings into the device's
 * byte records and back, and touch no port. A program transfer is bracketed by a begin and an end
 * request, with chunk loops between them that write, compare or read. Two results come out of it:
 * the return value tells how the exchange ended, and m_bLastOk whether the data arrived intact.
 * Settings go through TransferDeviceSettings, which picks one operation per call and returns 2 for
 * done and 0 for failed.
 */
#include "comm/DeviceTransfer.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "platform/core/MessageMap.h"

namespace {

// A Modbus register holds two bytes, so register addresses advance by half as much as byte
// offsets.
constexpr int kChunkRegisters = XFER_CHUNK / 2;
// The reply to a register write: address, function, two bytes each for first register and count
// (or value), and two CRC bytes.
constexpr int kWriteReply = 8;
// Address, function and byte count come before the data and two CRC bytes after it. This is why
// the register data of a reply start at byte 3 throughout.
constexpr int kReadReply = XFER_CHUNK + 5;
constexpr int kRequestLength = 8;  // a register read request
constexpr BYTE kSeriesNewer = 0x51;  // 'Q': the newer series, 19-byte begin replies
constexpr BYTE kSeriesOldest = 0x11;
constexpr WORD kWifiFirstRegister = REG_WIFI_CONFIG;
constexpr int kWifiWrittenWords = 113;
constexpr int kWifiReadWords = 119;
constexpr int kRemoteRecordBytes = 148;

// Modbus sends a register high byte first: the bytes 12 34 (hex) become 0x1234.
WORD Be16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }
void PutBe16(BYTE* p, int v) {
  p[0] = static_cast<BYTE>((v >> 8) & 0xFF);
  p[1] = static_cast<BYTE>(v & 0xFF);
}
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
void PutLe16(BYTE* p, int v) {
  p[0] = static_cast<BYTE>(v & 0xFF);
  p[1] = static_cast<BYTE>((v >> 8) & 0xFF);
}
// Swaps the two bytes of each pair and is its own inverse, so the same call serves before writing
// and after reading. With an odd n the last byte stays where it is.
void SwapPairs(BYTE* p, int n) {
  for (int i = 0; i + 1 < n; i += 2) std::swap(p[i], p[i + 1]);
}

// Text of up to maxChars byte-characters ending at the terminator (or 0).
CString TextFromBytes(const BYTE* p, int maxChars, BYTE terminator) {
  CString s;
  for (int i = 0; i < maxChars && p[i] != terminator && p[i] != 0; ++i) s += static_cast<char16_t>(p[i]);
  return s;
}

// "%c%c-%c%c-..." of twelve characters.
CString FormatMac(const BYTE c[12]) {
  return CString::Formatted(u"%c%c-%c%c-%c%c-%c%c-%c%c-%c%c", c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8],
                            c[9], c[10], c[11]);
}

}  // namespace

// ---- record layouts --------------------------------------------------------------

namespace devrec {

// Returns the number of bytes filled: 0 for types below 0x11, 12 up to 0x50, and 14 from 0x51 on,
// where the day of the week goes in front. The buffer must therefore hold 14 bytes.
int BuildClockData(const ClockSettings& s, BYTE typeByte, BYTE* data) {
  if (typeByte < kSeriesOldest) return 0;
  int n = 0;
  if (typeByte >= kSeriesNewer) {
    PutBe16(data + n, s.m_nDayOfWeek);
    n += 2;
  }
  for (int v : {s.m_nYear, s.m_nMonth, s.m_nDay, s.m_nHour, s.m_nMinute, s.m_nSecond}) {
    PutBe16(data + n, v);
    n += 2;
  }
  return n;
}

// Sign and magnitude travel separately, not as two's complement: -5 gives 00 01 00 05 and +5 gives
// 00 00 00 05. The calibration branch of TransferDeviceSettings reads the same layout back.
void BuildCalibrationData(const ClockSettings& s, BYTE data[4]) {
  data[0] = 0;
  data[1] = s.m_nCalibration < 0 ? 1 : 0;
  PutBe16(data + 2, std::abs(s.m_nCalibration));
}

// Byte 0 joins the active flag and the rule: 0 is inactive, rule 6 becomes 1, and rules 0 to 5
// become 2 to 7. StoreSummerWinterMemory undoes this coding, so the two must change together.
void BuildSummerWinterRecord(const SummerWinterSettings& s, BYTE data[12]) {
  std::memset(data, 0, 12);
  data[0] = static_cast<BYTE>(!s.m_bActive ? 0 : s.m_nRule == 6 ? 1 : s.m_nRule + 2);
  data[4] = static_cast<BYTE>(s.m_nEndMonth);
  data[5] = static_cast<BYTE>(s.m_nEndDay);
  data[6] = static_cast<BYTE>(s.m_nStartMonth);
  data[7] = static_cast<BYTE>(s.m_nStartDay);
  data[8] = static_cast<BYTE>(s.m_nTimeDiff & 0xFF);
}

// The memory image is not laid out like the written record: here the values sit at every second
// byte from 2 to 10, there at the adjacent bytes 4 to 8. With code 0 the rule in s keeps its
// former value.
void StoreSummerWinterMemory(const BYTE mem[12], SummerWinterSettings& s) {
  const int code = mem[0];
  s.m_bActive = code != 0;
  if (code == 1) {
    s.m_nRule = 6;
  } else if (code >= 2) {
    // A code the dialog has no rule for keeps the first rule.
    s.m_nRule = code - 2 <= 5 ? code - 2 : 0;
  }
  s.m_nEndMonth = mem[2];
  s.m_nEndDay = mem[4];
  s.m_nStartMonth = mem[6];
  s.m_nStartDay = mem[8];
  s.m_nTimeDiff = mem[10];
}

void BuildWifiWords(const WifiSettings& s, WORD w[113]) {
  // Clearing first matters for the texts: the loops below store just the characters present, and
  // the zeros left behind end a text shorter than its field.
  std::fill(w, w + kWifiWrittenWords, WORD{0});
  w[0] = static_cast<WORD>(s.m_nDeviceMode);
  w[1] = static_cast<WORD>(s.m_bEncryption ? 1 : 0);
  // One character takes a whole word, so the SSID fills words 2 to 33 and the password words 34 to
  // 97. Longer texts are cut, which keeps them out of the next field.
  for (int i = 0; i < 32 && i < s.m_strSSID.GetLength(); ++i) w[2 + i] = s.m_strSSID[i];
  for (int i = 0; i < 64 && i < s.m_strPassword.GetLength(); ++i) w[34 + i] = s.m_strPassword[i];
  w[98] = static_cast<WORD>(s.m_nChannel);
  for (int i = 0; i < 4; ++i) {
    w[99 + i] = s.m_abyIp[i];
    w[103 + i] = s.m_abyMask[i];
  }
  w[107] = static_cast<WORD>(s.m_nDeviceId);
  w[108] = static_cast<WORD>(s.m_nLocalPort);
  w[109] = static_cast<WORD>(s.m_nRemotePort);
  w[110] = static_cast<WORD>(s.m_nAddressMode);
  w[111] = 0;
  w[112] = static_cast<WORD>(s.m_nTxPower);
}

void StoreWifiWords(const WORD w[119], WifiSettings& s) {
  // A text ends at its field length, at a zero, or at 0xFFFF. A full field has no end mark, hence
  // the length limit.
  auto text = [&](int first, int maxChars) {
    CString t;
    for (int i = 0; i < maxChars && w[first + i] != 0 && w[first + i] != 0xFFFF; ++i)
      t += static_cast<char16_t>(w[first + i]);
    return t;
  };
  s.m_nDeviceMode = w[0];
  s.m_bEncryption = w[1] != 0;
  s.m_strSSID = text(2, 32);
  s.m_strPassword = text(34, 64);
  s.m_nChannel = w[98];
  for (int i = 0; i < 4; ++i) {
    s.m_abyIp[i] = static_cast<BYTE>(w[99 + i]);
    s.m_abyMask[i] = static_cast<BYTE>(w[103 + i]);
  }
  s.m_nDeviceId = w[107];
  s.m_nLocalPort = w[108];
  s.m_nRemotePort = w[109];
  s.m_nAddressMode = w[110];
  s.m_nTxPower = w[112];
  // Six words beyond the 113 that are written hold the MAC address as twelve characters, the low
  // byte first: the word 0x4241 gives "AB".
  BYTE mac[12];
  for (int i = 0; i < 6; ++i) {
    mac[2 * i] = LOBYTE(w[113 + i]);
    mac[2 * i + 1] = HIBYTE(w[113 + i]);
  }
  s.m_strMac = FormatMac(mac);
}

void BuildRemoteWifiRecord(const RemoteWifiSettings& s, BYTE r[148]) {
  std::memset(r, 0, kRemoteRecordBytes);
  // The end mark 0x0A follows the last character. The offsets leave room for it: 32 characters put
  // it at byte 32, just before the password at 33, and 64 password characters put it at 97, just
  // before the device ID at 98.
  auto text = [&](const CString& t, int offset, int maxChars) {
    const int n = std::min(t.GetLength(), maxChars);
    for (int i = 0; i < n; ++i) r[offset + i] = static_cast<BYTE>(t[i] & 0xFF);
    r[offset + n] = 0x0A;
  };
  text(s.m_strSSID, 0, 32);
  text(s.m_strPassword, 33, 64);
  r[98] = static_cast<BYTE>(s.m_nDeviceId);
  // Stored one higher than the setting; StoreRemoteWifiRecord subtracts the one again.
  r[99] = static_cast<BYTE>(s.m_nTxPower + 1);
  for (int i = 0; i < 6; ++i) PutLe16(r + 100 + 2 * i, s.m_awMac[i]);
  PutLe16(r + 112, s.m_nLedMode);
  PutLe16(r + 114, s.m_nOnTime);
  PutLe16(r + 116, s.m_nOffTime);
  // The mode is an index into the values the record carries, so mode 3 is written as 1200. The
  // clamp keeps a mode outside 0 to 5 from indexing past the table.
  static const int kSleep[6] = {0, 300, 600, 1200, 3000, 6000};
  PutLe16(r + 118, kSleep[std::clamp(s.m_nSleepMode, 0, 5)]);
  // The key takes four bytes per digit and the digit is a bit position: '3' gives the words 0x8000
  // and 0x0004. Characters other than 1 to 6 are skipped without leaving a gap. Six digits end at
  // byte 144, and the closing entry then fills the record exactly to byte 148.
  int at = 120;
  for (int i = 0; i < s.m_strKeyPassword.GetLength() && i < 6; ++i) {
    const int d = s.m_strKeyPassword[i] - u'0';
    if (d < 1 || d > 6) continue;
    PutLe16(r + at, 0x8000);
    PutLe16(r + at + 2, 1 << (d - 1));
    at += 4;
  }
  PutLe16(r + at, 0);
  PutLe16(r + at + 2, 0x000A);
}

void StoreRemoteWifiRecord(const BYTE r[148], RemoteWifiSettings& s) {
  s.m_strSSID = TextFromBytes(r, 33, 0x0A);
  s.m_strPassword = TextFromBytes(r + 33, 65, 0x0A);
  s.m_nDeviceId = r[98];
  s.m_nTxPower = r[99] - 1;
  // The same twelve bytes are kept twice: as characters for display, and as six words that
  // BuildRemoteWifiRecord writes back unchanged.
  s.m_strMac = FormatMac(r + 100);
  for (int i = 0; i < 6; ++i) s.m_awMac[i] = Le16(r + 100 + 2 * i);
  s.m_nLedMode = Le16(r + 112);
  s.m_nOnTime = Le16(r + 114);
  s.m_nOffTime = Le16(r + 116);
  // Undoes the sleep table of BuildRemoteWifiRecord: the stored values divided by 300 give 0, 1,
  // 2, 4, 10 and 20, which map to modes 0 to 5. A value between two entries mostly takes the lower
  // one, so 1500 gives 5 and thus mode 3.
  const int q = Le16(r + 118) / 300;
  s.m_nSleepMode = q >= 20 ? 5 : q >= 10 ? 4 : q >= 4 ? 3 : q;
  CString key;
  for (int i = 0; i < 7; ++i) {
    const BYTE* p = r + 120 + 4 * i;
    const DWORD v = static_cast<DWORD>(Le16(p)) | (static_cast<DWORD>(Le16(p + 2)) << 16);
    if (v == 0x0000000A) break;
    int digit = 0;
    for (int b = 0; b < 6; ++b) {
      if (v & (1u << b)) {
        digit = b + 1;
        break;
      }
    }
    key += static_cast<char16_t>(u'0' + digit);
  }
  s.m_strKeyPassword = key;
}

}  // namespace devrec

// ---- common steps ----------------------------------------------------------------

void CDeviceTransfer::Info(const CString& text) {
  if (m_pHost) m_pHost->AppendInfoText(text);
}

void CDeviceTransfer::Progress(int kind, int value) {
  // Kind 2 carries a percentage. Kind -1 goes out with 0 after a failed program transfer, and also
  // closes the display when a remote WIFI operation is over.
  if (m_pHost) m_pHost->ReportProgress(kind, value);
}

// On entry *pLength is the reply length expected, and the reply buffer must hold at least that
// much because it is cleared first. TRUE means that sending and receiving succeeded; judging the
// contents is left to the caller's check functions.
BOOL CDeviceTransfer::Exchange(const BYTE* frame, int n, BYTE* reply, WORD* pLength, DWORD* pErr, int timeoutMs) {
  std::memset(reply, 0, *pLength);
  if (!m_link.WriteComm(frame, static_cast<WORD>(n), pErr)) return FALSE;
  return m_link.ReadComm(reply, pLength, pErr, timeoutMs);
}

// Reads three registers, so the reply has 6 + 5 = 11 bytes and the buffer must hold them. Byte 3,
// the first data byte, is the device type that the callers test. After a completed exchange *pErr
// carries the result of the reply check.
BOOL CDeviceTransfer::ReadDeviceInfo(BYTE* buffer, int size, DWORD* pErr) {
  std::memset(buffer, 0, static_cast<size_t>(size));
  BYTE frame[RTU_MAX_FRAME];
  const int n = m_link.m_modbus.BuildRequest(REG_DEVICE_INFO, 3, frame, FC_READ_HOLDING_REGISTERS);
  WORD length = 11;
  if (!Exchange(frame, n, buffer, &length, pErr, Timeout(COMM_TIMEOUT_DEFAULT))) return FALSE;
  const int result = m_link.m_modbus.CheckReadReply(buffer, length, FC_READ_HOLDING_REGISTERS);
  *pErr = static_cast<DWORD>(result);
  if (result == RTU_OK) return TRUE;
  Info(m_link.m_modbus.GetResultText(result) + u"\n");
  return FALSE;
}

// Expects a buffer filled by ReadDeviceInfo. The mismatch is shown here, and COMM_ERR_REPORTED is
// stored as the error.
BOOL CDeviceTransfer::CheckType(const BYTE* info, BYTE type, DWORD* pErr) {
  if (info[3] == type) return TRUE;
  Info(m_link.m_modbus.GetResultText(RTU_ERR_MACHINE_TYPE) + u"\n");
  *pErr = COMM_ERR_REPORTED;
  return FALSE;
}

BOOL CDeviceTransfer::ReadDeviceOfType(BYTE type, DWORD* pErr) {
  BYTE info[32];
  return ReadDeviceInfo(info, sizeof(info), pErr) && CheckType(info, type, pErr);
}

// Calls chunk with 0, 1, 2 and so on and stops at the first FALSE. The division drops a remainder,
// so size has to be a multiple of XFER_CHUNK for the data to be covered completely; a size of 0
// succeeds without a call.
template <typename Chunk>
BOOL CDeviceTransfer::ForEachChunk(int size, Chunk chunk) {
  for (int i = 0; i < size / XFER_CHUNK; ++i) {
    if (!chunk(i)) return FALSE;
  }
  return TRUE;
}

// ---- download --------------------------------------------------------------------

int CDeviceTransfer::DownloadTotal(int nProgramSize, int nMessageBytes) {
  // The progress scale in bytes on the line. With 128-byte chunks, writing one costs 128 + 9 + 8 =
  // 145 and verifying it 8 + 133 = 141, together 286. For 8 chunks of image and no texts the total
  // is 1160 + 1128 + 41 = 2329; the count starts at 25 and ends at 2313, so the loops stop at 99
  // percent and Conclude reports the 100.
  const int image = XFER_SECTIONS_SIZE + nProgramSize;
  return 286 * nMessageBytes / XFER_CHUNK + 145 * image / XFER_CHUNK + 141 * image / XFER_CHUNK + 41;
}

BOOL CDeviceTransfer::BeginDownload(DWORD* pErr, BYTE flags, const DownloadTarget* pTarget) {
  BYTE info[20];
  BYTE type = 0;
  if (ReadDeviceInfo(info, sizeof(info), pErr)) {
    type = info[3];
    // The series is compared before the begin request goes out, so a device found to be of another
    // series is never asked to start a download.
    if ((flags & XFER_DOWNLOAD) && (!pTarget || type != pTarget->bySeries)) {
      Info(m_link.m_modbus.GetResultText(RTU_ERR_MACHINE_TYPE) + u"\n");
      *pErr = COMM_ERR_REPORTED;
      return FALSE;
    }
  } else if (*pErr == COMM_ERR_EXCEPTION) {
    type = kSeriesNewer;  // a device that answers the request with an exception
  } else {
    // Errors from COMM_ERR_TIMEOUT upwards are replaced here, so the caller no longer sees which
    // of them occurred.
    if (*pErr >= COMM_ERR_TIMEOUT) *pErr = COMM_ERR_REPORTED;
    return FALSE;
  }
  // The length to wait for depends on the series: 19 bytes from type 0x51 on, 17 below. This is
  // why the type has to be known before the request is sent.
  WORD length = type >= kSeriesNewer ? 19 : 17;
  BYTE frame[RTU_MAX_FRAME];
  const int n = m_link.m_modbus.BuildBeginDownload(frame);
  BYTE reply[32] = {};
  // Sending and receiving are separate calls here, not one Exchange, so that the start line is
  // shown once the request is out and before the wait for the reply.
  if (!m_link.WriteComm(frame, static_cast<WORD>(n), pErr)) return FALSE;
  if (flags & XFER_CLEAR) {
    Info(u"Clear Program and Password Starts...\n");
  } else if (flags & XFER_DOWNLOAD) {
    Info(u"DownLoad Starts...\n");
  }
  if (!m_link.ReadComm(reply, &length, pErr, Timeout(COMM_TIMEOUT_DEFAULT))) return FALSE;
  RtuTargetInfo check;
  // A clear has no target to compare with, so model and version are filled from the reply itself.
  // A download takes them from the target.
  if (flags == XFER_CLEAR) {
    check.wModel = Be16(reply + 3);
    check.wMinVersion = Be16(reply + 7);
    check.wFlags = XFER_CLEAR;
  } else {
    if (pTarget) check = pTarget->info;
    check.wFlags = flags;
  }
  const int result = m_link.m_modbus.CheckBeginDownloadReply(reply, length, check);
  if (result == RTU_OK) return TRUE;
  Info(CString(u"RTU Function Code 100(0x64) Error->") + m_link.m_modbus.GetResultText(result) + u"\n");
  return FALSE;
}

// The ok byte tells the device how the transfer went, and its reply is checked against the same
// value. TRUE means the device confirmed the end, even the end of a failed transfer; the text
// shown follows ok.
BOOL CDeviceTransfer::EndDownload(DWORD* pErr, BYTE ok, BYTE flags) {
  BYTE frame[RTU_MAX_FRAME];
  const int n = m_link.m_modbus.BuildEndDownload(ok, frame);
  BYTE reply[16];
  WORD length = 8;
  if (!Exchange(frame, n, reply, &length, pErr, Timeout(COMM_TIMEOUT_DEFAULT))) {
    Info(u"RTU Function Code 101(0x65) Receive Error!\n");
    return FALSE;
  }
  if (!m_link.m_modbus.CheckEndDownloadReply(reply, length, ok)) {
    Info(u"RTU Function Code 101(0x65) Error!\n");
    return FALSE;
  }
  const bool clear = (flags & XFER_CLEAR) != 0;
  if (ok) {
    Info(clear ? u"Clear Program and Password Succeeds\n" : u"DownLoad Succeeds\n");
  } else {
    Info(clear ? u"Clear Program and Password Fails\n" : u"DownLoad Fails\n");
  }
  return TRUE;
}

// The register address and the data offset advance together: chunk 2 goes to reg + 2 *
// kChunkRegisters and comes from data + 2 * XFER_CHUNK. The first chunk has a timeout of its own.
// *pDone runs on across several calls, so one percentage covers the whole transfer, with request
// and reply bytes both counted.
BOOL CDeviceTransfer::WriteChunks(const BYTE* data, WORD reg, int size, BYTE function, int firstTimeout, int* pDone,
                                  int total, DWORD* pErr) {
  return ForEachChunk(size, [&](int i) {
    BYTE frame[RTU_MAX_FRAME];
    const int n = m_link.m_modbus.BuildWriteMultiple(static_cast<WORD>(reg + kChunkRegisters * i), kChunkRegisters,
                                                     data + XFER_CHUNK * i, frame, function);
    BYTE reply[16];
    WORD length = kWriteReply;
    if (!Exchange(frame, n, reply, &length, pErr, Timeout(i == 0 ? firstTimeout : COMM_TIMEOUT_DEFAULT)))
      return FALSE;
    *pDone += n + kWriteReply;
    Progress(2, *pDone * 100 / total);
    return TRUE;
  });
}

// Reads and checks one chunk. The reply buffer must hold kReadReply bytes, and on TRUE the data
// start at reply + 3. A reply that fails the check leaves its result code in *pErr.
BOOL CDeviceTransfer::ReadChunk(WORD reg, BYTE function, BYTE* reply, DWORD* pErr) {
  BYTE frame[RTU_MAX_FRAME];
  const int n = m_link.m_modbus.BuildRequest(reg, kChunkRegisters, frame, function);
  WORD length = kReadReply;
  if (!Exchange(frame, n, reply, &length, pErr, Timeout(COMM_TIMEOUT_DEFAULT))) return FALSE;
  const int result = m_link.m_modbus.CheckReadReply(reply, length, function);
  if (result == RTU_OK) return TRUE;
  Info(m_link.m_modbus.GetResultText(result) + u"\n");
  *pErr = static_cast<DWORD>(result);
  return FALSE;
}

BOOL CDeviceTransfer::WriteImageBlocks(const BYTE* data, WORD reg, int size, int* pDone, int total, DWORD* pErr) {
  return WriteChunks(data, reg, size, FC_WRITE_MULTIPLE_REGISTERS, COMM_TIMEOUT_FIRST_WRITE, pDone, total, pErr);
}

BOOL CDeviceTransfer::WriteMessageTextBlocks(const BYTE* data, WORD reg, int size, int* pDone, int total,
                                             DWORD* pErr) {
  return WriteChunks(data, reg, size, FC_WRITE_MESSAGE_TEXTS, COMM_TIMEOUT_DEFAULT, pDone, total, pErr);
}

// Reads the chunks back and compares them with what was sent. The caller clears its error first,
// so that differing data can be told from a link failure: FALSE with error 0 means the device
// answered but holds something else.
BOOL CDeviceTransfer::VerifyImageBlocks(const BYTE* data, WORD reg, int size, int* pDone, int total, DWORD* pErr) {
  return ForEachChunk(size, [&](int i) {
    BYTE reply[kReadReply + 8];
    if (!ReadChunk(static_cast<WORD>(reg + kChunkRegisters * i), FC_READ_HOLDING_REGISTERS, reply, pErr)) return FALSE;
    *pDone += kRequestLength + kReadReply;
    Progress(2, *pDone * 100 / total);
    if (std::memcmp(reply + 3, data + XFER_CHUNK * i, XFER_CHUNK) != 0) {
      Info(u"PC and Device Data Mismatch!\n");
      return FALSE;
    }
    return TRUE;
  });
}

BOOL CDeviceTransfer::VerifyMessageTextBlocks(const BYTE* data, WORD reg, int size, int* pDone, int total,
                                              DWORD* pErr) {
  return ForEachChunk(size, [&](int i) {
    BYTE reply[kReadReply + 8];
    if (!ReadChunk(static_cast<WORD>(reg + kChunkRegisters * i), FC_READ_MESSAGE_TEXTS, reply, pErr)) return FALSE;
    *pDone += kRequestLength + kReadReply;
    Progress(2, *pDone * 100 / total);
    const BYTE* pc = data + XFER_CHUNK * i;
    const BYTE* dev = reply + 3;
    if (std::memcmp(dev, pc, XFER_CHUNK) == 0) return TRUE;
    // The position is shown for the first chunk alone, where k is also the offset within the whole
    // data.
    if (i == 0) {
      // The search needs no bound, since memcmp has just found a difference within this chunk.
      int k = 0;
      while (pc[k] == dev[k]) ++k;
      const int pcNext = k + 1 < size ? pc[k + 1] : 0;
      Info(CString::Formatted(
          u"Data mismatch! The Block data's [%d]th byte not match,PC=>[0x%02X%2X],Controller=>[0x%02X%2X]\n", k,
          pc[k], pcNext, dev[k], dev[k + 1]));
    }
    Info(u"Message Text : PC and Device Data Mismatch!\n");
    return FALSE;
  });
}

// Returns 0 when the exchange was given up or the link failed, and otherwise 1, even if the data
// differed. Whether the device now holds the program is told by m_bLastOk. For example, a mismatch
// while verifying sets ok to 0, still sends the end request, and returns 1 if that request brings
// no link error.
int CDeviceTransfer::WriteProgramImage(const DownloadImage& image, const DownloadTarget& target) {
  const int total = DownloadTotal(image.nProgramSize, image.nMessageBytes);
  int done = 25;
  BYTE ok = 1;
  int result = 1;
  m_bLastOk = FALSE;
  DWORD err = 0;
  Progress(2, 0);
  // A failed step: the device answered but the data differ (0), a
  // protocol or port error (given up at once), or a link failure (the end
  // request still goes out so that the device leaves its download state).
  auto failed = [&](const char16_t* line) {
    if (line) Info(line);
    ok = 0;
    if (err >= COMM_ERR_TIMEOUT) result = 0;
    return err == 0 || err >= COMM_ERR_TIMEOUT;
  };
  bool go = true;
  if (!BeginDownload(&err, XFER_DOWNLOAD, &target)) {
    if (!failed(nullptr)) return 0;
    go = false;
  }
  struct Area {
    const BYTE* data;
    WORD reg;
    int size;
    bool message;
  };
  // The image parts and the texts are addressed separately: the texts start at register 0 but use
  // function codes of their own, so they do not meet the image registers.
  const Area areas[3] = {{image.pSections, REG_IMAGE_PART1, XFER_SECTIONS_SIZE, false},
                         {image.pProgram, REG_IMAGE_PART2, image.nProgramSize, false},
                         {image.pMessages, 0, image.nMessageBytes, true}};
  for (const Area& a : areas) {
    // After a failure the remaining areas are passed over, yet control still reaches the end
    // request. An empty area, such as a program without message texts, is no error.
    if (!go || a.size <= 0) continue;
    err = 0;
    const BOOL written = a.message ? WriteMessageTextBlocks(a.data, a.reg, a.size, &done, total, &err)
                                   : WriteImageBlocks(a.data, a.reg, a.size, &done, total, &err);
    if (!written) {
      if (!failed(u"Write Data Error!\n")) return 0;
      go = false;
    }
  }
  // Verifying starts after the last area is written, with one pause between the two passes.
  if (go) m_pHost->Pause(XFER_PAUSE_BEFORE_VERIFY);
  for (const Area& a : areas) {
    if (!go || a.size <= 0) continue;
    err = 0;
    const BOOL same = a.message ? VerifyMessageTextBlocks(a.data, a.reg, a.size, &done, total, &err)
                                : VerifyImageBlocks(a.data, a.reg, a.size, &done, total, &err);
    if (!same) {
      if (!failed(a.message ? u"Verify Message Texts Data Error!\n" : u"Verify Data Error!\n")) return 0;
      go = false;
    }
  }
  // Cleared so that Conclude judges the end request alone and not an error left by an earlier
  // step.
  err = 0;
  const BOOL ended = EndDownload(&err, ok, XFER_DOWNLOAD);
  return Conclude(ended, err, ok, result);
}

// Shared by download and upload. An unconfirmed end turns ok to 0. An error below COMM_ERR_TIMEOUT
// returns 0 at once, while m_bLastOk is still FALSE from the start of the transfer. An end reply
// that fails its check has error 0 and keeps the result reached so far.
int CDeviceTransfer::Conclude(BOOL ended, DWORD err, BYTE ok, int result) {
  if (!ended) {
    // Without the device's confirmation the exchange has not succeeded.
    ok = 0;
    if (err != 0 && err < COMM_ERR_TIMEOUT) return 0;
    if (err >= COMM_ERR_TIMEOUT) result = 0;
  }
  m_bLastOk = ok;
  Progress(ok ? 2 : -1, ok ? 100 : 0);
  return result;
}

// ---- clear -----------------------------------------------------------------------

int CDeviceTransfer::WriteClearImage(const BYTE* pClearXmit, int nSize) {
  Progress(2, 0);
  m_bLastOk = FALSE;
  int done = 25;
  // The same costs per chunk as in DownloadTotal, with a single area and no texts.
  const int total = 145 * nSize / XFER_CHUNK + 141 * nSize / XFER_CHUNK + 41;
  BYTE ok = 1;
  DWORD err = 0;
  // 0 and the exception go on to the end request; a time-out, a port or a
  // protocol error give the exchange up at once.
  auto goesOn = [&]() {
    ok = 0;
    // The comparison is stricter than in WriteProgramImage: there a time-out still leads to the
    // end request, here it does not.
    return err == 0 || err > COMM_ERR_TIMEOUT;
  };
  bool go = true;
  if (!BeginDownload(&err, XFER_CLEAR, nullptr)) {
    if (!goesOn()) return 0;
    go = false;
  }
  if (go) {
    err = 0;
    if (!WriteImageBlocks(pClearXmit, REG_IMAGE_PART1, nSize, &done, total, &err)) {
      Info(u"Write Data Error!\n");
      if (!goesOn()) return 0;
      go = false;
    }
  }
  if (go) {
    err = 0;
    if (!VerifyImageBlocks(pClearXmit, REG_IMAGE_PART1, nSize, &done, total, &err)) {
      Info(u"Verify Data Error!\n");
      if (!goesOn()) return 0;
    }
  }
  err = 0;
  if (!EndDownload(&err, ok, XFER_CLEAR)) {
    ok = 0;
    if (err != 0 && err <= COMM_ERR_TIMEOUT) return 0;
  }
  m_bLastOk = ok;
  Progress(ok ? 2 : -1, ok ? 100 : 0);
  m_pHost->Pause(XFER_PAUSE_AFTER_CLEAR);
  // Reached also when writing or verifying failed, so the caller has to look at m_bLastOk for the
  // outcome.
  return 1;
}

// ---- upload ----------------------------------------------------------------------

int CDeviceTransfer::BeginUpload(UploadedImage* pImage, DWORD* pErr) {
  BYTE info[20];
  BYTE type = 0;
  if (ReadDeviceInfo(info, sizeof(info), pErr)) {
    type = info[3];
  } else if (*pErr == COMM_ERR_EXCEPTION) {
    // The exception counts as an answer from the newer series. The error is cleared so that a
    // later failure is not taken for this one.
    type = kSeriesNewer;
    *pErr = 0;
  } else {
    if (*pErr >= COMM_ERR_TIMEOUT) *pErr = COMM_ERR_REPORTED;
    return 0;
  }
  WORD length = type >= kSeriesNewer ? 19 : 17;
  BYTE frame[RTU_MAX_FRAME];
  const int n = m_link.m_modbus.BuildBeginUpload(frame);
  BYTE reply[32] = {};
  if (!m_link.WriteComm(frame, static_cast<WORD>(n), pErr)) return 0;
  Info(u"UpLoad Starts...\n");
  if (!m_link.ReadComm(reply, &length, pErr, Timeout(COMM_TIMEOUT_DEFAULT))) return 0;
  int state = 0;
  const int result = m_link.m_modbus.CheckBeginUploadReply(reply, length, &state);
  pImage->nBeginResult = result;
  if (result != RTU_OK) {
    // Returning 0 with error 0 makes ReadProgramImage go on to the end request instead of giving
    // up.
    Info(CString(u"RTU Function Code 102->") + m_link.m_modbus.GetResultText(result) + u"\n");
    *pErr = 0;
    return 0;
  }
  // The reply counts registers, the image size is in bytes: 0x0400 registers are 2048 bytes. The
  // message size exists just in the 19-byte reply; otherwise it keeps its initial value.
  pImage->nImageSize = 2 * Be16(reply + 13);
  if (length == 19 && type >= kSeriesNewer) pImage->nMessageBytes = 2 * Be16(reply + 15);
  return state;
}

BOOL CDeviceTransfer::SendUploadPassword(DWORD* pErr) {
  BYTE password[8];
  // Bytes the prompt does not fill go out as 0xFF.
  std::memset(password, 0xFF, sizeof(password));
  m_nPasswordPrompt = m_pHost->PromptPassword(password);
  if (m_nPasswordPrompt != IDOK) return FALSE;
  // The characters travel in swapped pairs: "12345678" is sent as "21436587".
  SwapPairs(password, 8);
  BYTE frame[RTU_MAX_FRAME];
  const int n = m_link.m_modbus.BuildPasswordFrame(password, frame);
  BYTE reply[16];
  WORD length = 7;
  const BOOL exchanged = Exchange(frame, n, reply, &length, pErr, Timeout(COMM_TIMEOUT_DEFAULT));
  if (exchanged && m_link.m_modbus.CheckPasswordReply(reply, length)) return TRUE;
  // Tells a refused password or failed exchange (0) from a prompt the user left without OK, where
  // the prompt's own answer is kept.
  m_nPasswordPrompt = 0;
  return FALSE;
}

BOOL CDeviceTransfer::ReadImageBlocks(UploadedImage* pImage, int size, DWORD* pErr, int total) {
  int read = 0;
  return ForEachChunk(size, [&](int i) {
    BYTE reply[kReadReply + 8];
    if (!ReadChunk(static_cast<WORD>(REG_IMAGE_PART1 + kChunkRegisters * i), FC_READ_HOLDING_REGISTERS, reply, pErr))
      return FALSE;
    // The image is read as one run of registers from REG_IMAGE_PART1. The first XFER_SECTIONS_SIZE
    // bytes go to sections and the rest to program, decided per chunk by the bytes read before it.
    std::vector<BYTE>& to = read < XFER_SECTIONS_SIZE ? pImage->sections : pImage->program;
    to.insert(to.end(), reply + 3, reply + 3 + XFER_CHUNK);
    read += XFER_CHUNK;
    // The total includes the message texts, so the image alone does not reach 100. The wider type
    // keeps the product from overflowing.
    Progress(2, static_cast<int>(static_cast<long long>(read) * 100 / total));
    return TRUE;
  });
}

BOOL CDeviceTransfer::ReadMessageTextBlocks(UploadedImage* pImage, int size, DWORD* pErr, int total) {
  int read = 0;
  return ForEachChunk(size, [&](int i) {
    BYTE reply[kReadReply + 8];
    if (!ReadChunk(static_cast<WORD>(kChunkRegisters * i), FC_READ_MESSAGE_TEXTS, reply, pErr)) return FALSE;
    pImage->messages.insert(pImage->messages.end(), reply + 3, reply + 3 + XFER_CHUNK);
    read += XFER_CHUNK;
    // Here total - size is the image read earlier. With 3072 bytes of image and 1024 of texts,
    // half the texts give (512 + 3072) * 100 / 4096 = 87 percent.
    Progress(2, static_cast<int>(static_cast<long long>(read + total - size) * 100 / total));
    return TRUE;
  });
}

BOOL CDeviceTransfer::EndUpload(BYTE ok, DWORD* pErr, const UploadedImage& image) {
  BYTE frame[RTU_MAX_FRAME];
  const int n = m_link.m_modbus.BuildEndUpload(ok, frame);
  BYTE reply[16];
  WORD length = 8;
  if (!Exchange(frame, n, reply, &length, pErr, Timeout(COMM_TIMEOUT_DEFAULT))) return FALSE;
  if (!m_link.m_modbus.CheckEndUploadReply(reply, length, ok)) {
    Info(u"RTU Function Code 103 Error!\n");
    return FALSE;
  }
  if (ok) {
    Info(u"UpLoad Succeeds\n");
  } else if (image.nImageSize != 0 && image.nImageSize != -1) {
    Info(u"UpLoad Fails\n");
  } else {
    Info(u"UpLoad Aborts\n");
  }
  return TRUE;
}

int CDeviceTransfer::ReadProgramImage(UploadedImage* pImage) {
  *pImage = UploadedImage();
  m_bLastOk = FALSE;
  Progress(2, 0);
  BYTE ok = 1;
  int result = 1;
  DWORD err = 0;
  auto failed = [&]() {
    // The same rule as in WriteProgramImage: TRUE goes on to the end request, FALSE gives up at
    // once.
    ok = 0;
    if (err >= COMM_ERR_TIMEOUT) result = 0;
    return err == 0 || err >= COMM_ERR_TIMEOUT;
  };
  bool go = true;
  const int state = BeginUpload(pImage, &err);
  if (state == 0) {
    if (!failed()) return 0;
    go = false;
  } else if (state == RTU_PASSWORD_SET && !SendUploadPassword(&err)) {
    if (!failed()) return 0;
    go = false;
  }
  if (go) {
    // At this point nImageSize still covers sections and program together. Below it is replaced by
    // the program size alone, by -1 for an empty device, or by -2 for an impossible size, and
    // EndUpload chooses its text by it.
    const int total = pImage->nImageSize;
    const int program = total - XFER_SECTIONS_SIZE;
    if (total == 0 || (total & 0xFFFF) == 0xFFFF) {
      m_pHost->ShowStringMessage(IDS_PROGRAM_EMPTY, LINK_MSG_EXCLAMATION);
      pImage->nImageSize = -1;
      ok = 0;
    } else if (program < XFER_CHUNK || program > XFER_PROGRAM_MAX || program % XFER_CHUNK != 0 ||
               pImage->nMessageBytes % XFER_CHUNK != 0) {
      // A size no image can have: nothing is read.
      pImage->nImageSize = -2;
      ok = 0;
    } else {
      pImage->nImageSize = program;
      pImage->sections.reserve(XFER_SECTIONS_SIZE);
      pImage->program.reserve(static_cast<size_t>(program));
      // One scale for both reading loops, so the progress does not start again at the texts.
      const int all = total + pImage->nMessageBytes;
      err = 0;
      if (!ReadImageBlocks(pImage, total, &err, all)) {
        Info(u"Read Data Error!\n");
        if (!failed()) return 0;
      } else if (pImage->nMessageBytes > 0) {
        err = 0;
        if (!ReadMessageTextBlocks(pImage, pImage->nMessageBytes, &err, all)) {
          Info(u"Read Message Texts Data Error!\n");
          if (!failed()) return 0;
        }
      }
    }
  }
  err = 0;
  const BOOL ended = EndUpload(ok, &err, *pImage);
  result = Conclude(ended, err, ok, result);
  // Set just on this path; the early returns leave bComplete as the fresh UploadedImage had it.
  pImage->bComplete = m_bLastOk;
  return result;
}

// ---- settings --------------------------------------------------------------------

BOOL CDeviceTransfer::WriteDeviceSettings(const BYTE* data, int n, DWORD* pErr, int kind, int flags,
                                          WORD typeWord) {
  // Kinds other than 1 and 0x10 share one function code, which serves the summer/winter record
  // both alone and at the end of a WIFI setup.
  const BYTE function = kind == 1      ? FC_SET_CLOCK
                        : kind == 0x10 ? FC_CLOCK_CALIBRATION
                                       : FC_SUMMER_WINTER_WIFI;
  // This flag changes the texts shown and not the frame.
  const bool wifi = (flags & SF_WIFI_WRITE) != 0;
  BYTE frame[RTU_MAX_FRAME];
  const int len = m_link.m_modbus.BuildSettingsWrite(data, n, frame, function, typeWord);
  if (!m_link.WriteComm(frame, static_cast<WORD>(len), pErr)) return FALSE;
  Info(function == FC_SET_CLOCK            ? u"Clock Setting Starts...\n"
       : function == FC_CLOCK_CALIBRATION ? u"Clock Calibration Setting Starts...\n"
       : wifi                             ? u"WIFI Setup Setting Starts...\n"
                                          : u"Summer/Winter Time Writing Starts...\n");
  BYTE reply[32] = {};
  WORD length = function == FC_SUMMER_WINTER_WIFI ? 16 : 8;
  const BOOL read = m_link.ReadComm(reply, &length, pErr, Timeout(COMM_TIMEOUT_DEFAULT));
  if (read && m_link.m_modbus.CheckSettingsWriteReply(reply, length, function)) return TRUE;
  Info(function == FC_SET_CLOCK            ? u"Clock Setting(RTU Function Code 220) Error!\n"
       : function == FC_CLOCK_CALIBRATION ? u"Clock Calibration(RTU Function Code 234) Error!\n"
       : wifi                             ? u"WIFI Config Setting(RTU Function Code 233) Error!\n"
                                          : u"Summer/Winter Time Setting(RTU Function Code 233) Error!\n");
  return FALSE;
}

// The caller must know where its n data bytes start: at byte 3 of a register reply (n + 5 bytes)
// but at byte 7 of a memory reply (n + 9). For n = 12 that is 17 or 21 bytes. A buffer too small
// for the reply returns FALSE before anything is sent, with *pErr untouched.
BOOL CDeviceTransfer::ReadDeviceRegisters(BYTE* buffer, int size, int n, DWORD* pErr, int kind) {
  std::memset(buffer, 0, static_cast<size_t>(size));
  BYTE frame[RTU_MAX_FRAME];
  int len = 0;
  WORD expected = 0;
  if (kind == SF_SUMMER_WINTER_READ) {
    len = m_link.m_modbus.BuildMemoryRead(MEM_SUMMER_WINTER, static_cast<BYTE>(n), frame);
    expected = static_cast<WORD>(n + 9);
  } else {
    // A kind not listed reads from register 0; RemoteWifiRead relies on this by passing 0.
    const WORD reg = kind == SF_CLOCK_READ         ? REG_CLOCK
                     : kind == SF_CALIBRATION_READ ? REG_CALIBRATION
                     : kind == SF_WIFI_READ        ? REG_WIFI_CONFIG
                                                   : 0;
    len = m_link.m_modbus.BuildRequest(reg, static_cast<WORD>(n / 2), frame, FC_READ_HOLDING_REGISTERS);
    expected = static_cast<WORD>(n + 5);
  }
  if (expected > size) return FALSE;
  if (!m_link.WriteComm(frame, static_cast<WORD>(len), pErr)) return FALSE;
  if (!m_link.ReadComm(buffer, &expected, pErr, Timeout(COMM_TIMEOUT_REGISTERS))) return FALSE;
  const int result = kind == SF_SUMMER_WINTER_READ
                         ? m_link.m_modbus.CheckMemoryReadReply(buffer, expected)
                         : m_link.m_modbus.CheckReadReply(buffer, expected, FC_READ_HOLDING_REGISTERS);
  *pErr = static_cast<DWORD>(result);
  if (result == RTU_OK) return TRUE;
  Info(m_link.m_modbus.GetResultText(result) + u"\n");
  return FALSE;
}

int CDeviceTransfer::ClockSet(const DeviceSettings& s) {
  BYTE info[20];
  DWORD err = 0;
  // The device type is needed first, because it decides whether the clock data carry the day of
  // the week.
  if (!ReadDeviceInfo(info, sizeof(info), &err)) return 0;
  BYTE data[16];
  const int n = devrec::BuildClockData(*s.pClock, info[3], data);
  return WriteDeviceSettings(data, n, &err, 1, SF_CLOCK_SET, Be16(info + 3)) ? 2 : 0;
}

int CDeviceTransfer::SummerWinterRead(const DeviceSettings& s) {
  BYTE buf[32];
  DWORD err = 0;
  if (!ReadDeviceRegisters(buf, sizeof(buf), 12, &err, SF_SUMMER_WINTER_READ)) return 0;
  devrec::StoreSummerWinterMemory(buf + 7, *s.pSummerWinter);
  return 2;
}

int CDeviceTransfer::WifiSet(const DeviceSettings& s) {
  DWORD err = 0;
  if (!ReadDeviceOfType(DEVICE_TYPE_WIFI, &err)) return 0;
  WORD words[kWifiWrittenWords];
  devrec::BuildWifiWords(*s.pWifi, words);
  // The words go out one register at a time, so a failure on the way leaves the earlier ones
  // already written.
  for (int i = 0; i < kWifiWrittenWords; ++i) {
    const BYTE value[2] = {HIBYTE(words[i]), LOBYTE(words[i])};
    BYTE frame[RTU_MAX_FRAME];
    const int n = m_link.m_modbus.BuildWriteSingle(static_cast<WORD>(kWifiFirstRegister + i), value, frame,
                                                   FC_WRITE_SINGLE_REGISTER);
    BYTE reply[16];
    WORD length = kWriteReply;
    if (!Exchange(frame, n, reply, &length, &err, Timeout(COMM_TIMEOUT_DEFAULT))) return 0;
  }
  BYTE record[12];
  devrec::BuildSummerWinterRecord(*s.pSummerWinter, record);
  // The summer/winter kind selects the shared function code, while the WIFI flag makes the texts
  // speak of the WIFI setup.
  return WriteDeviceSettings(record, 12, &err, SF_SUMMER_WINTER_WRITE, SF_WIFI_WRITE) ? 2 : 0;
}

int CDeviceTransfer::WifiRead(const DeviceSettings& s) {
  DWORD err = 0;
  if (!ReadDeviceOfType(DEVICE_TYPE_WIFI, &err)) return 0;
  // The summer/winter settings are stored before the WIFI registers are read, so they stay changed
  // even if the second read fails.
  if (!SummerWinterRead(s)) return 0;
  BYTE buf[2 * kWifiReadWords + 16];
  if (!ReadDeviceRegisters(buf, sizeof(buf), 2 * kWifiReadWords, &err, SF_WIFI_READ)) return 0;
  WORD words[kWifiReadWords];
  for (int i = 0; i < kWifiReadWords; ++i) words[i] = Be16(buf + 3 + 2 * i);
  devrec::StoreWifiWords(words, *s.pWifi);
  return 2;
}

int CDeviceTransfer::RemoteWifiSet(const DeviceSettings& s) {
  DWORD err = 0;
  if (!ReadDeviceOfType(DEVICE_TYPE_REMOTE_WIFI, &err)) return 0;
  BYTE record[kRemoteRecordBytes];
  devrec::BuildRemoteWifiRecord(*s.pRemoteWifi, record);
  // The record is built low byte first but registers travel high byte first: 0x8000, held as 00
  // 80, goes out as 80 00. RemoteWifiRead swaps the pairs back before decoding.
  SwapPairs(record, kRemoteRecordBytes);
  Progress(2, 0);
  BYTE frame[RTU_MAX_FRAME];
  const int n = m_link.m_modbus.BuildWriteMultiple(0, kRemoteRecordBytes / 2, record, frame,
                                                   FC_WRITE_MULTIPLE_REGISTERS);
  BYTE reply[16];
  WORD length = kWriteReply;
  if (!Exchange(frame, n, reply, &length, &err, Timeout(COMM_TIMEOUT_REMOTE_WIFI))) {
    Progress(-1, 0);
    return 0;
  }
  Progress(2, 100);
  Progress(-1, 0);
  return 2;
}

int CDeviceTransfer::RemoteWifiRead(const DeviceSettings& s) {
  DWORD err = 0;
  if (!ReadDeviceOfType(DEVICE_TYPE_REMOTE_WIFI, &err)) return 0;
  BYTE buf[kRemoteRecordBytes + 16];
  if (!ReadDeviceRegisters(buf, sizeof(buf), kRemoteRecordBytes, &err, 0)) return 0;
  SwapPairs(buf + 3, kRemoteRecordBytes);
  devrec::StoreRemoteWifiRecord(buf + 3, *s.pRemoteWifi);
  return 2;
}

// Carries out one operation even if several flags are set. The order is clock, calibration, WIFI
// and summer/winter writing, then remote WIFI writing, then the reads. A missing settings
// structure gives 0, and flags that name no operation give 2.
int CDeviceTransfer::TransferDeviceSettings(int flags, const DeviceSettings& s) {
  DWORD err = 0;
  if (flags & (SF_CLOCK_SET | SF_SUMMER_WINTER_WRITE | SF_CALIBRATION_SET | SF_WIFI_WRITE)) {
    if (flags & SF_CLOCK_SET) return s.pClock ? ClockSet(s) : 0;
    if (flags & SF_CALIBRATION_SET) {
      if (!s.pClock) return 0;
      BYTE data[4];
      devrec::BuildCalibrationData(*s.pClock, data);
      return WriteDeviceSettings(data, 4, &err, SF_CALIBRATION_SET, flags) ? 2 : 0;
    }
    if (flags & SF_WIFI_WRITE) return s.pWifi && s.pSummerWinter ? WifiSet(s) : 0;
    if (!s.pSummerWinter) return 0;
    BYTE record[12];
    devrec::BuildSummerWinterRecord(*s.pSummerWinter, record);
    return WriteDeviceSettings(record, 12, &err, SF_SUMMER_WINTER_WRITE, flags) ? 2 : 0;
  }
  if (flags & SF_REMOTE_WIFI_WRITE) return s.pRemoteWifi ? RemoteWifiSet(s) : 0;
  if (flags & (SF_CLOCK_READ | SF_SUMMER_WINTER_READ | SF_CALIBRATION_READ | SF_WIFI_READ)) {
    if (flags & (SF_CLOCK_READ | SF_CALIBRATION_READ)) {
      if (!s.pClock) return 0;
      BYTE buf[32];
      if (flags & SF_CLOCK_READ) {
        if (!ReadDeviceRegisters(buf, sizeof(buf), 12, &err, SF_CLOCK_READ)) return 0;
        ClockSettings& c = *s.pClock;
        // Six registers in the order BuildClockData writes them, the year at byte 3 and the
        // seconds at 13. The day of the week is not read.
        c.m_nYear = Be16(buf + 3);
        c.m_nMonth = Be16(buf + 5);
        c.m_nDay = Be16(buf + 7);
        c.m_nHour = Be16(buf + 9);
        c.m_nMinute = Be16(buf + 11);
        c.m_nSecond = Be16(buf + 13);
        return 2;
      }
      if (!ReadDeviceRegisters(buf, sizeof(buf), 4, &err, SF_CALIBRATION_READ)) return 0;
      const int magnitude = Be16(buf + 5);
      // The reverse of BuildCalibrationData: the data bytes 00 01 00 05 arrive at 3 to 6, so byte
      // 4 is the sign and the magnitude starts at 5, giving -5.
      s.pClock->m_nCalibration = buf[4] != 0 ? -magnitude : magnitude;
      return 2;
    }
    if (flags & SF_SUMMER_WINTER_READ) return s.pSummerWinter ? SummerWinterRead(s) : 0;
    return s.pWifi && s.pSummerWinter ? WifiRead(s) : 0;
  }
  if (flags & SF_REMOTE_WIFI_READ) return s.pRemoteWifi ? RemoteWifiRead(s) : 0;
  return 2;
}

void CDeviceTransfer::FactoryResetRemoteWifi() {
  Info(u"Remote Control WIFI(0x7461) Factory Reset Starts...\n");
  BYTE info[256];
  DWORD err = 0;
  if (!ReadDeviceInfo(info, sizeof(info), &err)) return;
  // A device of another kind is not reset.
  if (!CheckType(info, DEVICE_TYPE_REMOTE_WIFI, &err)) return;
  Progress(2, 0);
  BYTE frame[RTU_MAX_FRAME];
  // The reset is requested by reading one register, hence the 2 + 5 = 7 reply bytes expected
  // below. That makes the type check before it essential.
  const int n = m_link.m_modbus.BuildRequest(REG_REMOTE_WIFI_RESET, 1, frame, FC_READ_HOLDING_REGISTERS);
  // The common end of a failed reset once the request was built: the line, the message to the
  // user, and the progress closed. The method returns nothing, so the host's output is the sole
  // report.
  auto fail = [&](const char16_t* line) {
    if (line) Info(line);
    m_pHost->ShowStringMessage(IDS_CHECK_CABLE, LINK_MSG_QUESTION);
    Progress(-1, 0);
  };
  if (!m_link.WriteComm(frame, static_cast<WORD>(n), &err)) {
    fail(u"PC sends to Recontrol Control WIFI(0x7461) Fail!\n");
    return;
  }
  BYTE reply[16] = {};
  WORD length = 7;
  if (!m_link.ReadComm(reply, &length, &err, Timeout(COMM_TIMEOUT_REMOTE_WIFI))) {
    fail(u"PC receives from Recontrol Control WIFI(0x7461) Fail!\n");
    return;
  }
  const int result = m_link.m_modbus.CheckReadReply(reply, length, FC_READ_HOLDING_REGISTERS);
  if (result == RTU_OK) {
    Progress(2, 100);
    Progress(-1, 0);
    Info(u"Remote Control WIFI(0x7461) Factory Reset Setting Succeeds\n");
    return;
  }
  Info(m_link.m_modbus.GetResultText(result) + u"\n");
  fail(u"Recontrol Control WIFI(0x7461) received data Error!\n");
}
