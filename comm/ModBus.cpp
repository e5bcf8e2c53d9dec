/*
 * Builds Modbus RTU request frames and judges replies, working on the caller's buffers without any
 * I/O. The builders put the slave address and function code first, fill in the body and finish
 * through AppendCrc, which adds the two CRC bytes and returns the frame length or -1. The checks
 * compare a reply with the same slave address, so it must not change between building a request
 * and checking its answer. That address is the object's only state here; the CRC comes from tables
 * computed at compile time.
 */
#include "comm/ModBus.h"

#include <array>
#include <cstring>

IMPLEMENT_DYNAMIC(CModBus, CObject)

namespace {

// The pair of 256-byte CRC tables (reflected polynomial 0xA001). With T the
// CRC register after eight shifts of byte i, kCrcHi[i] is T's low byte and
// kCrcLo[i] its high byte, as the table-driven update below needs.
struct CrcTables {
  std::array<BYTE, 256> hi{};
  std::array<BYTE, 256> lo{};
};

constexpr CrcTables MakeCrcTables() {
  CrcTables t;
  // Each entry is the CRC register after shifting one byte value through it, lowest bit first.
  // Byte 1 ends at 0xC0C1, so hi[1] is 0xC1 and lo[1] is 0xC0.
  for (int i = 0; i < 256; ++i) {
    unsigned crc = static_cast<unsigned>(i);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    }
    t.hi[static_cast<size_t>(i)] = static_cast<BYTE>(crc & 0xFFu);
    t.lo[static_cast<size_t>(i)] = static_cast<BYTE>(crc >> 8);
  }
  return t;
}

constexpr CrcTables kCrc = MakeCrcTables();
// Spot checks at compile time: a change to the polynomial, the shift direction or the byte split
// stops the build.
static_assert(kCrc.hi[1] == 0xC1 && kCrc.lo[1] == 0xC0 && kCrc.hi[2] == 0x81 && kCrc.lo[2] == 0xC1, "CRC table");
static_assert(kCrc.hi[255] == 0x40 && kCrc.lo[255] == 0x40, "CRC table");

WORD BigEndian(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }

void PutBigEndian(BYTE* p, WORD v) {
  p[0] = HIBYTE(v);
  p[1] = LOBYTE(v);
}

bool IsMemoryCard(const BYTE* reply) { return reply[3] == MEMORY_CARD_TAG0 && reply[4] == MEMORY_CARD_TAG1; }

// Shortest begin-download / begin-upload reply (the older series' 17 bytes).
constexpr int kShortBeginReply = 17;

constexpr BYTE kSeriesQ = 0x51;
constexpr BYTE kSeriesOldest = 0x11;

}  // namespace

// Result texts, indexed by result code.
constexpr const TCHAR* kResultTexts[] = {
    _T("OK!"),
    _T("Receive Length Error!"),
    _T("Device ID Error!"),
    _T("Function Code Error!"),
    _T("Address Error!"),
    _T("Register Number Error!"),
    _T("Check Sum Error!"),
    _T("Machine type mismatch Error!"),
    _T("Machine version mismatch Error!"),
    _T("No program!"),
    _T("Invalid password Error!"),
    _T("Exception Error!"),
    _T("Memory Card version mismatch Error!"),
};
// Tied to the last enumerator: a result code added after RTU_ERR_CARD_VERSION needs a text above
// and a new bound here.
static_assert(std::size(kResultTexts) == RTU_ERR_CARD_VERSION + 1, "one text per result code");

CString CModBus::GetResultText(int code) const {
  return code >= 0 && code < static_cast<int>(std::size(kResultTexts)) ? CString(kResultTexts[code]) : CString();
}

// --- CRC ---------------------------------------------------------------------

WORD CModBus::Crc16(const BYTE* data, int n) {
  // a is the low byte of the CRC register and b the high byte, both starting at 0xFF. Each data
  // byte is folded into the low byte to pick a table entry, and the old high byte moves down into
  // a. For the single byte 0x00 the index is 0xFF, so a = 0x40 ^ 0xFF = 0xBF and b = 0x40, giving
  // 0xBF40.
  BYTE a = 0xFF;
  BYTE b = 0xFF;
  for (int k = 0; k < n; ++k) {
    const BYTE i = static_cast<BYTE>(data[k] ^ a);
    a = static_cast<BYTE>(kCrc.hi[i] ^ b);
    b = kCrc.lo[i];
  }
  return static_cast<WORD>((a << 8) | b);
}

int CModBus::AppendCrc(BYTE* frame, int n) {
  // The buffer must have two bytes of room past n; at the limit of 159 the frame is 161 bytes,
  // which is RTU_MAX_FRAME.
  if (n < 0 || n > RTU_MAX_BODY) {
    return -1;
  }
  const WORD crc = Crc16(frame, n);
  frame[n] = HIBYTE(crc);
  frame[n + 1] = LOBYTE(crc);
  return n + 2;
}

BOOL CModBus::HasValidCrc(const BYTE* frame, int n) {
  // At least one byte has to stand before the CRC.
  if (n < 3) {
    return FALSE;
  }
  const WORD crc = Crc16(frame, n - 2);
  return frame[n - 2] == HIBYTE(crc) && frame[n - 1] == LOBYTE(crc);
}

// The CRC of the first n - 2 bytes stands at crcOffset and crcOffset + 1.
BOOL CModBus::CrcAt(const BYTE* reply, int n, int crcOffset) const {
  // Callers derive crcOffset from a length byte in the reply, which can put it as far as 255 + 3 =
  // 258, so it is held within the n received bytes before use.
  if (n < 3 || crcOffset < 0 || crcOffset + 1 >= n) {
    return FALSE;
  }
  const WORD crc = Crc16(reply, n - 2);
  return reply[crcOffset] == HIBYTE(crc) && reply[crcOffset + 1] == LOBYTE(crc);
}

// --- Request builders --------------------------------------------------------

int CModBus::BuildRequest(WORD address, WORD count, BYTE* frame, BYTE function) const {
  // Eight bytes with the CRC. Slave 1 reading 128 discrete inputs from address 128 gives 01 02 00
  // 80 00 80 and the CRC.
  frame[0] = m_bySlave;
  frame[1] = function;
  PutBigEndian(frame + 2, address);
  PutBigEndian(frame + 4, count);
  return AppendCrc(frame, 6);
}

int CModBus::BuildWriteSingle(WORD address, const BYTE value[2], BYTE* frame, BYTE function) const {
  frame[0] = m_bySlave;
  frame[1] = function;
  PutBigEndian(frame + 2, address);
  // The value bytes are copied as they stand, so the caller supplies them high byte first for a
  // big-endian register.
  frame[4] = value[0];
  frame[5] = value[1];
  return AppendCrc(frame, 6);
}

int CModBus::BuildWriteMultiple(WORD address, WORD count, const BYTE* data, BYTE* frame, BYTE function) const {
  const int bytes = 2 * count;
  // Tested before the frame is touched. A count of 76 gives 7 + 152 = 159 and just fits; 77 is
  // refused. The limit also keeps the byte count within its single byte.
  if (7 + bytes > RTU_MAX_BODY) {
    return -1;
  }
  frame[0] = m_bySlave;
  frame[1] = function;
  PutBigEndian(frame + 2, address);
  PutBigEndian(frame + 4, count);
  frame[6] = static_cast<BYTE>(bytes & 0xFF);
  if (bytes > 0) {
    std::memcpy(frame + 7, data, static_cast<size_t>(bytes));
  }
  return AppendCrc(frame, 7 + bytes);
}

int CModBus::BuildMemoryRead(DWORD address, BYTE length, BYTE* frame) const {
  frame[0] = m_bySlave;
  frame[1] = FC_MEMORY_READ;
  // The 32-bit address goes out high byte first, the order in which CheckMemoryReadReply puts it
  // together again.
  frame[2] = static_cast<BYTE>(address >> 24);
  frame[3] = static_cast<BYTE>(address >> 16);
  frame[4] = static_cast<BYTE>(address >> 8);
  frame[5] = static_cast<BYTE>(address);
  frame[6] = length;
  return AppendCrc(frame, 7);
}

// Common shape of the four begin and end transfer requests, which differ only in the function code
// and the last body byte. CheckEcho expects this same layout back for the two end requests.
int CModBus::BuildFixed(BYTE function, BYTE last, BYTE* frame) const {
  frame[0] = m_bySlave;
  frame[1] = function;
  frame[2] = 0;
  frame[3] = 0;
  frame[4] = 0;
  frame[5] = last;
  return AppendCrc(frame, 6);
}

int CModBus::BuildBeginDownload(BYTE* frame) const { return BuildFixed(FC_BEGIN_DOWNLOAD, 1, frame); }
int CModBus::BuildEndDownload(BYTE flag, BYTE* frame) const { return BuildFixed(FC_END_DOWNLOAD, flag, frame); }
int CModBus::BuildBeginUpload(BYTE* frame) const { return BuildFixed(FC_BEGIN_UPLOAD, 1, frame); }
int CModBus::BuildEndUpload(BYTE flag, BYTE* frame) const { return BuildFixed(FC_END_UPLOAD, flag, frame); }

int CModBus::BuildPasswordFrame(const BYTE password[8], BYTE* frame) const {
  frame[0] = m_bySlave;
  frame[1] = FC_PROGRAM_PASSWORD;
  frame[2] = 0;
  frame[3] = 0;
  frame[4] = 0;
  // Bytes 4-5 are a register count of 4 and byte 6 the matching byte count of 8, the layout
  // BuildWriteMultiple uses. Exactly 8 password bytes are read, so a shorter one has to be padded
  // by the caller.
  frame[5] = 4;
  frame[6] = 8;
  std::memcpy(frame + 7, password, 8);
  return AppendCrc(frame, 15);
}

int CModBus::BuildSettingsWrite(const BYTE* data, int n, BYTE* frame, BYTE function, WORD address) const {
  if (n < 0) {
    return -1;
  }
  frame[0] = m_bySlave;
  frame[1] = function;
  // Only the clock write carries an address and counts. With n = 14 it holds 7 registers and 14
  // bytes, and the frame is 7 + 14 + 2 = 23 bytes long. For other functions the address argument
  // is ignored and the data follows the function code directly.
  if (function == FC_SET_CLOCK) {
    if (7 + n > RTU_MAX_BODY) {
      return -1;
    }
    PutBigEndian(frame + 2, address);
    frame[4] = 0;
    frame[5] = static_cast<BYTE>(n / 2);
    frame[6] = static_cast<BYTE>(n);
    if (n > 0) {
      std::memcpy(frame + 7, data, static_cast<size_t>(n));
    }
    return AppendCrc(frame, 7 + n);
  }
  if (2 + n > RTU_MAX_BODY) {
    return -1;
  }
  if (n > 0) {
    std::memcpy(frame + 2, data, static_cast<size_t>(n));
  }
  return AppendCrc(frame, 2 + n);
}

// --- Reply checks --------------------------------------------------------------

int CModBus::CheckReadReply(const BYTE* reply, int n, BYTE function) const {
  // The length test comes first because the later tests index the reply. A five-byte Modbus
  // exception reply fails here and not at the function test: its byte 2 is the exception code, and
  // code 2 would call for 7 bytes.
  if (n < 5 || n != reply[2] + 5) {
    return RTU_ERR_LENGTH;
  }
  if (reply[0] != m_bySlave) {
    return RTU_ERR_DEVICE_ID;
  }
  if (reply[1] != function) {
    return RTU_ERR_FUNCTION;
  }
  if (!HasValidCrc(reply, n)) {
    return RTU_ERR_CHECKSUM;
  }
  return RTU_OK;
}

int CModBus::CheckMemoryReadReply(const BYTE* reply, int n) const {
  // Slave, function, four address bytes, one byte, the data and the CRC.
  if (n < 9) {
    return RTU_ERR_LENGTH;
  }
  if (reply[0] != m_bySlave) {
    return RTU_ERR_DEVICE_ID;
  }
  if (reply[1] != FC_MEMORY_READ) {
    return RTU_ERR_FUNCTION;
  }
  const DWORD address = (static_cast<DWORD>(reply[2]) << 24) | (static_cast<DWORD>(reply[3]) << 16) |
                        (static_cast<DWORD>(reply[4]) << 8) | reply[5];
  // Only the two summer/winter addresses are accepted, so a reply to a read elsewhere in memory is
  // reported as an address error.
  if (address != MEM_SUMMER_WINTER && address != MEM_SUMMER_WINTER_ALT) {
    return RTU_ERR_ADDRESS;
  }
  if (!HasValidCrc(reply, n)) {
    return RTU_ERR_CHECKSUM;
  }
  return RTU_OK;
}

int CModBus::CheckBeginDownloadReply(const BYTE* reply, int n, const RtuTargetInfo& info) const {
  // The 17-byte minimum covers the fixed positions read below, up to the version in bytes 7-8.
  if (n < kShortBeginReply) {
    return RTU_ERR_LENGTH;
  }
  if (reply[0] != m_bySlave) {
    return RTU_ERR_DEVICE_ID;
  }
  if (reply[1] != FC_BEGIN_DOWNLOAD) {
    return RTU_ERR_FUNCTION;
  }
  if (IsMemoryCard(reply)) {
    if (info.wFlags == 4) {
      return RTU_OK;  // a clear accepts any memory card
    }
    // A card whose reply has a length byte of 12 is refused when the target needs firmware 0xC100
    // or later.
    if (reply[2] == 12 && info.wMinVersion >= 0xC100) {
      return RTU_ERR_CARD_VERSION;
    }
  } else {
    // Only the type byte has to match, not the whole model word: wModel 0x5100 accepts any reply
    // with 0x51 in byte 3.
    if (reply[3] != HIBYTE(info.wModel)) {
      return RTU_ERR_MACHINE_TYPE;
    }
    if (BigEndian(reply + 7) < info.wMinVersion) {
      return RTU_ERR_MACHINE_VERSION;
    }
  }
  // Byte 2 counts the data after the three leading bytes. In a 17-byte reply it is 12, so the CRC
  // stands at 15 and 16.
  if (!CrcAt(reply, n, reply[2] + 3)) {
    return RTU_ERR_CHECKSUM;
  }
  return RTU_OK;
}

BOOL CModBus::CheckEcho(const BYTE* reply, int n, BYTE function, BYTE flag) const {
  // The test on n comes first, so a shorter reply is never indexed.
  return n == 8 && reply[0] == m_bySlave && reply[1] == function && reply[2] == 0 && reply[3] == 0 &&
         reply[4] == 0 && reply[5] == flag && HasValidCrc(reply, 8);
}

BOOL CModBus::CheckEndDownloadReply(const BYTE* reply, int n, BYTE flag) const {
  return CheckEcho(reply, n, FC_END_DOWNLOAD, flag);
}

BOOL CModBus::CheckEndUploadReply(const BYTE* reply, int n, BYTE flag) const {
  return CheckEcho(reply, n, FC_END_UPLOAD, flag);
}

int CModBus::CheckBeginUploadReply(const BYTE* reply, int n, int* pPasswordState) const {
  if (n < kShortBeginReply) {
    return RTU_ERR_LENGTH;
  }
  // The CRC is tested before the other fields here, so a damaged reply shows as a checksum error
  // and not as a wrong device or machine type.
  if (!CrcAt(reply, n, reply[2] + 3)) {
    return RTU_ERR_CHECKSUM;
  }
  if (reply[0] != m_bySlave) {
    return RTU_ERR_DEVICE_ID;
  }
  if (reply[1] != FC_BEGIN_UPLOAD) {
    return RTU_ERR_FUNCTION;
  }
  if (!IsMemoryCard(reply)) {
    const BYTE type = reply[3];
    const WORD version = BigEndian(reply + 7);
    // The type byte selects the minimum version: types 0x11 to 0x50 need 0xB100, types from 0x51
    // need 0xC100, and types below 0x11 are refused. A memory card has its tag in the type
    // position and skips these tests.
    if (type < kSeriesQ) {
      if (type < kSeriesOldest) {
        return RTU_ERR_MACHINE_TYPE;
      }
      if (version < 0xB100) {
        return RTU_ERR_MACHINE_VERSION;
      }
    } else if (version < 0xC100) {
      return RTU_ERR_MACHINE_VERSION;
    }
  }
  const WORD programSize = BigEndian(reply + 13);
  // Both 0 and 0xFFFF count as no program stored.
  if (programSize == 0 || programSize == 0xFFFF) {
    return RTU_ERR_NO_PROGRAM;
  }
  // The doubled size must be a multiple of 128. A size of 128 gives 256 and passes; 100 gives 200,
  // leaves 72 and is reported with the password error code.
  if ((2u * programSize) % 128u != 0) {
    return RTU_ERR_PASSWORD;
  }
  const WORD password = BigEndian(reply + 11);
  // The caller may pass null when the state is of no interest. A password word of 0 or 0xFFFF
  // means that none is set.
  if (pPasswordState) {
    *pPasswordState = (password == 0 || password == 0xFFFF) ? RTU_NO_PASSWORD : RTU_PASSWORD_SET;
  }
  return RTU_OK;
}

BOOL CModBus::CheckPasswordReply(const BYTE* reply, int n) const {
  // Byte 2 announces two data bytes, and both must be 0 for the password to count as accepted.
  return n == 7 && reply[0] == m_bySlave && reply[1] == FC_PROGRAM_PASSWORD && reply[2] == 2 && reply[3] == 0 &&
         reply[4] == 0;
}

BOOL CModBus::CheckSettingsWriteReply(const BYTE* reply, int n, BYTE function) const {
  switch (function) {
    case FC_SET_CLOCK: {
      if (n != 8 || reply[0] != m_bySlave || reply[1] != FC_SET_CLOCK || reply[4] != 0) {
        return FALSE;
      }
      const BYTE type = reply[2];
      // The register count in byte 5 depends on the type byte: 7 for types from 0x51, 6 for types
      // 0x11 to 0x50.
      if (type >= kSeriesQ && reply[5] != 7) {
        return FALSE;
      }
      if (type >= kSeriesOldest && type < kSeriesQ && reply[5] != 6) {
        return FALSE;
      }
      return HasValidCrc(reply, 8);
    }
    case FC_CLOCK_CALIBRATION:
      return n == 8 && reply[0] == m_bySlave && reply[1] == FC_CLOCK_CALIBRATION && HasValidCrc(reply, 8);
    case FC_SUMMER_WINTER_WIFI:
      return n == 16 && reply[0] == m_bySlave && reply[1] == FC_SUMMER_WINTER_WIFI && HasValidCrc(reply, 16);
    // Functions without a case of their own are judged by their CRC alone.
    default:
      return HasValidCrc(reply, n);
  }
}

int CModBus::FormatException(const BYTE* reply, CString& text) {
  // A Modbus exception reply sets bit 7 of the function byte. The caller must have at least three
  // bytes, and text is left untouched for a normal reply.
  if ((reply[1] & 0x80) == 0) {
    return 0;
  }
  static const char16_t* const kNames[] = {
      u"ILLEGAL FUNCTION",     u"ILLIGAL DATA ADDRESS", u"ILLIGAL DATA VALUE",       u"SLAVE DEVICE FAILURE",
      u"ACKNOWLEDGE",          u"SLAVE DEVICE BUSY",    u"NEGATIVE ACKNOWLEDGE",     u"MEMORY PARITY ERROR",
      u"UNDEFINED",            u"GATEWAY PATH UNAVAILABLE", u"GATEWAY TARGET DEVICE FAILED TO RESPOND"};
  const int code = reply[2];
  text.Format(_T("No=%d->"), code);
  // Codes 1 to 11 index the names from 0, so 4 gives "No=4->SLAVE DEVICE FAILURE". A code outside
  // that range keeps its number without a name.
  if (code >= 1 && code <= 11) {
    text += kNames[code - 1];
  }
  return code;
}
