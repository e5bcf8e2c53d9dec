// Modbus RTU frames of the device protocol: request builders, reply checks,
// CRC-16 and the result texts. Only fills and judges byte buffers; the serial
// link moves them.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

// Result of a reply check; GetResultText gives its text.
enum RtuResultCode {
  RTU_OK = 0,
  RTU_ERR_LENGTH = 1,
  RTU_ERR_DEVICE_ID = 2,
  RTU_ERR_FUNCTION = 3,
  RTU_ERR_ADDRESS = 4,
  RTU_ERR_REGISTER_COUNT = 5,
  RTU_ERR_CHECKSUM = 6,
  RTU_ERR_MACHINE_TYPE = 7,
  RTU_ERR_MACHINE_VERSION = 8,
  RTU_ERR_NO_PROGRAM = 9,
  RTU_ERR_PASSWORD = 10,
  RTU_ERR_EXCEPTION = 11,
  RTU_ERR_CARD_VERSION = 12,
};

enum RtuFunctionCode : BYTE {
  FC_READ_COILS = 1,
  FC_READ_DISCRETE_INPUTS = 2,
  FC_READ_HOLDING_REGISTERS = 3,
  FC_READ_INPUT_REGISTERS = 4,
  FC_WRITE_SINGLE_REGISTER = 6,
  FC_WRITE_MULTIPLE_REGISTERS = 16,
  FC_BEGIN_DOWNLOAD = 100,
  FC_END_DOWNLOAD = 101,
  FC_BEGIN_UPLOAD = 102,
  FC_END_UPLOAD = 103,
  FC_PROGRAM_PASSWORD = 110,
  FC_WRITE_MESSAGE_TEXTS = 120,
  FC_READ_MESSAGE_TEXTS = 121,
  FC_SET_CLOCK = 220,
  FC_SUMMER_WINTER_WIFI = 233,
  FC_CLOCK_CALIBRATION = 234,
  FC_MEMORY_READ = 249,
};

// Password state of a passing begin-upload reply.
enum RtuPasswordState {
  RTU_NO_PASSWORD = 1,
  RTU_PASSWORD_SET = 2,
};

// Device registers and memory addresses of the protocol.
constexpr WORD REG_DEVICE_INFO = 210;
constexpr WORD REG_CALIBRATION = 262;
constexpr WORD REG_CLOCK = 301;
constexpr WORD REG_REMOTE_WIFI_RESET = 666;
constexpr WORD REG_WIFI_CONFIG = 9160;
constexpr WORD REG_IMAGE_PART1 = 35840;
constexpr WORD REG_IMAGE_PART2 = 40960;
constexpr DWORD MEM_SUMMER_WINTER = 0x200004B8u;
constexpr DWORD MEM_SUMMER_WINTER_ALT = 0x100013E0u;

// The type bytes 0x88 0x99 at reply bytes 3-4 mark a memory card.
constexpr BYTE MEMORY_CARD_TAG0 = 0x88;
constexpr BYTE MEMORY_CARD_TAG1 = 0x99;

// Largest frame body (before the CRC) that AppendCrc accepts.
constexpr int RTU_MAX_BODY = 159;
// Buffer size that holds any frame of the protocol.
constexpr int RTU_MAX_FRAME = RTU_MAX_BODY + 2;

// What the begin-download reply is judged against.
struct RtuTargetInfo {
  WORD wModel = 0;       // hardware model word; its high byte is the device type byte
  WORD wMinVersion = 0;  // minimum firmware version
  WORD wFlags = 0;       // transfer flags; 4 = clear program
};

class CModBus : public CObject {
  DECLARE_DYNAMIC(CModBus)

 public:
  CModBus() = default;

  BYTE GetSlaveAddress() const { return m_bySlave; }
  void SetSlaveAddress(BYTE address) { m_bySlave = address; }

  // CRC-16/MODBUS of n bytes, packed in wire order: the first byte to send in
  // bits 15-8 (0x374B for "123456789"). n <= 0 gives 0xFFFF.
  static WORD Crc16(const BYTE* data, int n);
  // Writes the CRC at frame[n], frame[n + 1]; returns n + 2, or -1 (nothing
  // written) when n is negative or above RTU_MAX_BODY.
  static int AppendCrc(BYTE* frame, int n);
  // The last two of n bytes are the CRC of the bytes before them.
  static BOOL HasValidCrc(const BYTE* frame, int n);

  // Request builders: each writes the whole frame and returns its length.
  int BuildRequest(WORD address, WORD count, BYTE* frame, BYTE function) const;
  int BuildWriteSingle(WORD address, const BYTE value[2], BYTE* frame, BYTE function) const;
  // count registers from data (2 x count bytes); count is at most 75.
  int BuildWriteMultiple(WORD address, WORD count, const BYTE* data, BYTE* frame, BYTE function) const;
  int BuildMemoryRead(DWORD address, BYTE length, BYTE* frame) const;
  int BuildBeginDownload(BYTE* frame) const;
  int BuildEndDownload(BYTE flag, BYTE* frame) const;
  int BuildBeginUpload(BYTE* frame) const;
  int BuildEndUpload(BYTE flag, BYTE* frame) const;
  int BuildPasswordFrame(const BYTE password[8], BYTE* frame) const;
  // Function 220 carries address (the device type word), register count and
  // byte count; 233 and 234 carry the data alone. n is at most 150.
  int BuildSettingsWrite(const BYTE* data, int n, BYTE* frame, BYTE function, WORD address) const;

  // Reply checks on n received bytes; each reports the first test that fails.
  int CheckReadReply(const BYTE* reply, int n, BYTE function) const;
  int CheckMemoryReadReply(const BYTE* reply, int n) const;
  int CheckBeginDownloadReply(const BYTE* reply, int n, const RtuTargetInfo& info) const;
  BOOL CheckEndDownloadReply(const BYTE* reply, int n, BYTE flag) const;
  // RTU_OK with *pPasswordState set to RTU_NO_PASSWORD or RTU_PASSWORD_SET, or
  // a result code (the state is then left alone).
  int CheckBeginUploadReply(const BYTE* reply, int n, int* pPasswordState) const;
  BOOL CheckEndUploadReply(const BYTE* reply, int n, BYTE flag) const;
  BOOL CheckPasswordReply(const BYTE* reply, int n) const;
  BOOL CheckSettingsWriteReply(const BYTE* reply, int n, BYTE function) const;

  // 0 when bit 7 of the function byte is clear; otherwise the exception code
  // of byte 2, with "No=%d->" and the exception's name in text.
  static int FormatException(const BYTE* reply, CString& text);

  // Text of a result code; empty for a code without a text.
  CString GetResultText(int code) const;

 private:
  int BuildFixed(BYTE function, BYTE last, BYTE* frame) const;
  BOOL CheckEcho(const BYTE* reply, int n, BYTE function, BYTE flag) const;
  BOOL CrcAt(const BYTE* reply, int n, int crcOffset) const;

  BYTE m_bySlave = 0;
};
