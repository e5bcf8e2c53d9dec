/*
 * Polls a device for its clock and I/O values and maps those values to the cells of a display
 * grid. PollCycle sets the slave address on the link's CModBus, reads the clock, then walks the
 * areas of the chosen view through ReadIOBlocks and ReadArea. ReadArea sends the requests
 * described in kIoPollBlocks, gathers the data with TakeAreaReply until the area is full, and only
 * then hands it to the sink. The grid functions keep no state but share the same column ranges, so
 * a layout change has to be made in each of them.
 */
#include "comm/IoMonitor.h"

#include <algorithm>
#include <cstring>

namespace {

WORD Be16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }

// Largest request and reply of the monitor (a zeroed buffer each).
constexpr int kFrameBuffer = 140;
// The clock read: 6 registers from 301 into a 30-byte buffer.
constexpr int kClockBytes = 12;
constexpr int kClockBuffer = 30;

constexpr int kUnits = 8;  // the main unit and seven extensions

}  // namespace

// ReadArea stops by nKeptBytes, so count, replyLength and nKeptBytes must agree. For the inputs,
// 128 bits are 16 data bytes, the reply is 16 + 5 = 21 bytes, and two requests fill the 32 kept
// bytes. For the analog flags, 64 registers are 128 bytes and eight requests fill 1024. A
// replyLength must also fit in kFrameBuffer.
const IoPollBlock kIoPollBlocks[IO_AREA_COUNT] = {
    {FC_READ_DISCRETE_INPUTS, 0, 128, 2, 32, 21, IO_WAIT_EVERY},
    {FC_READ_COILS, 256, 128, 1, 16, 21, IO_WAIT_NONE},
    {FC_READ_INPUT_REGISTERS, 500, 64, 1, 128, 133, IO_WAIT_NONE},
    {FC_READ_HOLDING_REGISTERS, 564, 32, 1, 64, 69, IO_WAIT_NONE},
    {FC_READ_COILS, 384, 128, 4, 64, 21, IO_WAIT_EVERY},
    {FC_READ_HOLDING_REGISTERS, 596, 64, 8, 1024, 133, IO_WAIT_BETWEEN},
};

int IoAreasOfView(int nView, int areas[4]) {
  if (nView == VIEW_FLAGS) {
    areas[0] = IO_AREA_FLAGS;
    return 1;
  }
  if (nView == VIEW_ANALOG_FLAGS) {
    areas[0] = IO_AREA_ANALOG_FLAGS;
    return 1;
  }
  // A view value other than the two flag views ends up here, so the caller's array needs room for
  // four entries.
  areas[0] = IO_AREA_INPUTS;
  areas[1] = IO_AREA_OUTPUTS;
  areas[2] = IO_AREA_ANALOG_INPUTS;
  areas[3] = IO_AREA_ANALOG_OUTPUTS;
  return 4;
}

int TakeAreaReply(const CModBus& modbus, const IoPollBlock& block, const BYTE* reply, int length,
                  std::vector<BYTE>& values, int* pReceived) {
  const int result = modbus.CheckReadReply(reply, length, block.function);
  if (result != RTU_OK) return result;
  // A passing reply carries exactly the data of one request; a count that
  // would overrun the area (or add nothing) is refused all the same.
  const int count = reply[2];
  const int received = *pReceived;
  // CheckReadReply passes a reply without data, so a zero count is stopped here; ReadArea's loop
  // would make no progress on it.
  if (count <= 0 || received + count > block.nKeptBytes || 3 + count > length ||
      static_cast<int>(values.size()) < block.nKeptBytes)
    return RTU_ERR_LENGTH;
  std::memcpy(values.data() + received, reply + 3, static_cast<size_t>(count));
  *pReceived = received + count;
  return RTU_OK;
}

// ---- the grid --------------------------------------------------------------------

void IoAreaCells(int nArea, const BYTE* data, int n, std::vector<IoCellValue>& cells) {
  if (nArea < 0 || nArea >= IO_AREA_COUNT || !data) return;
  n = std::clamp(n, 0, kIoPollBlocks[nArea].nKeptBytes);
  // Bits are packed lowest first: i = 37 is bit 5 of byte 4.
  auto bit = [&](int i) { return static_cast<unsigned>((data[i / 8] >> (i % 8)) & 1); };
  switch (nArea) {
    case IO_AREA_INPUTS:
    case IO_AREA_OUTPUTS: {
      // 4 bytes (32 inputs) or 2 bytes (16 outputs) per unit.
      const int perUnit = nArea == IO_AREA_INPUTS ? 32 : 16;
      const int firstCol = nArea == IO_AREA_INPUTS ? 1 : 33;
      // Row 0 and column 0 hold the headers, hence the 1 added to the row. Input 37 goes to row 1
      // + 37 / 32 = 2, column 1 + 5 = 6.
      for (int i = 0; i < n * 8 && i / perUnit < kUnits; ++i)
        cells.push_back({1 + i / perUnit, firstCol + i % perUnit, bit(i)});
      break;
    }
    case IO_AREA_ANALOG_INPUTS:
    case IO_AREA_ANALOG_OUTPUTS: {
      const int perUnit = nArea == IO_AREA_ANALOG_INPUTS ? 8 : 4;
      const int firstCol = nArea == IO_AREA_ANALOG_INPUTS ? 49 : 57;
      // The test on 2 * i + 1 leaves out an odd last byte. Analog output word 6 goes to row 1 + 6
      // / 4 = 2, column 57 + 2 = 59.
      for (int i = 0; 2 * i + 1 < n && i / perUnit < kUnits; ++i)
        cells.push_back({1 + i / perUnit, firstCol + i % perUnit, Be16(data + 2 * i)});
      break;
    }
    case IO_AREA_FLAGS:
      // One hundred flags to a row: flag 511 goes to row 6, column 12.
      for (int i = 0; i < n * 8 && i < 512; ++i) cells.push_back({1 + i / 100, 1 + i % 100, bit(i)});
      break;
    default:
      for (int i = 0; 2 * i + 1 < n && i < 512; ++i) cells.push_back({1 + i / 100, 1 + i % 100, Be16(data + 2 * i)});
      break;
  }
}

// Both sizes include the header row and column: 8 units by 32 + 16 + 8 + 4 = 60 values, or 6 rows
// of 100.
IoGridShape IoGridLayout(int nView) { return nView == VIEW_IO ? IoGridShape{9, 61} : IoGridShape{7, 101}; }

CString IoHeaderText(int nView, int row, int col, BOOL bFirstLayout) {
  if (row == 0 && col == 0) return CString(u"Index");
  if (row == 0) {
    if (nView == VIEW_IO) {
      if (col <= 32) return CString::Formatted(u"I%d", col - 1);
      if (col <= 48) return CString::Formatted(u"Q%d", col - 33);
      if (col <= 56) return CString::Formatted(u" AI%d  ", col - 49);
      return CString::Formatted(u" AQ%d  ", col - 57);
    }
    return CString::Formatted(nView == VIEW_FLAGS ? u"M%d" : u"AM%-3d", col - 1);
  }
  if (col != 0) return CString();
  if (nView == VIEW_IO) {
    if (row == 1) return CString(u"Main");
    return CString::Formatted(bFirstLayout ? u"Ext%d" : u"Ext %d", row - 1);
  }
  const int first = 100 * (row - 1);
  // Row 6 holds just the last 12 of the 512 flags, so its text is "500-511".
  return CString::Formatted(u"%d-%d", first, row == 6 ? first + 11 : first + 99);
}

COLORREF IoValueCellColour(int nView, int col) {
  if (nView == VIEW_IO) {
    if (col <= 32) return RGB(128, 255, 255);
    if (col <= 48) return RGB(0, 255, 128);
    if (col <= 56) return RGB(128, 128, 255);
    return RGB(255, 128, 0);
  }
  return col <= 50 ? RGB(128, 255, 255) : RGB(0, 255, 128);
}

BOOL IoColumnHoldsWords(int nView, int col) {
  if (col < 1) return FALSE;
  if (nView == VIEW_IO) return col >= 49;   // the analog inputs and outputs
  return nView == VIEW_ANALOG_FLAGS;
}

// ---- the poll cycle -------------------------------------------------------------------

void CIoMonitorPoll::Info(const char16_t* text) {
  if (m_pHost) m_pHost->AppendInfoText(CString(text));
}

BOOL CIoMonitorPoll::PollCycle(const IoPollSettings& settings, IIoMonitorSink* pSink) {
  CModBus& modbus = m_link.m_modbus;
  modbus.SetSlaveAddress(settings.bySlave);
  auto pause = [&] {
    if (m_pHost) m_pHost->Pause(settings.nPollDelayMs);
  };
  pause();

  CDeviceTransfer transfer(m_link, m_pHost);
  transfer.m_nTimeoutPercent = m_nTimeoutPercent;
  BYTE clock[kClockBuffer];
  DWORD err = 0;
  BOOL read = FALSE;
  for (int attempt = 0; attempt < IO_MONITOR_TRIES && !read; ++attempt)
    read = transfer.ReadDeviceRegisters(clock, kClockBuffer, kClockBytes, &err, SF_CLOCK_READ);
  if (!read) {
    modbus.SetSlaveAddress(0);
    return FALSE;
  }
  // The last word ends at byte 14, so kClockBuffer must stay at 15 or more.
  if (pSink) pSink->ShowDeviceTime(Be16(clock + 9), Be16(clock + 11), Be16(clock + 13));
  pause();

  // Drops an error number left by the clock attempts, so that the messages below judge the area
  // reads alone.
  err = 0;
  const BOOL ok = ReadIOBlocks(settings, &err, pSink);
  if (!ok) {
    Info(u"Read Data Error!\n");
    // A failed reply check has already reported its own text and leaves err at 0, so neither of
    // these lines follows it.
    if (err >= COMM_ERR_TIMEOUT) {
      Info(u"TimeOut!\n");
    } else if (err != 0) {
      Info(u"Connection Error!\n");
    }
  }
  modbus.SetSlaveAddress(0);
  return ok;
}

BOOL CIoMonitorPoll::ReadIOBlocks(const IoPollSettings& settings, DWORD* pErr, IIoMonitorSink* pSink) {
  int areas[4];
  const int nAreas = IoAreasOfView(settings.nView, areas);
  for (int i = 0; i < nAreas; ++i)
    if (!ReadArea(areas[i], settings, pErr, pSink)) return FALSE;
  return TRUE;
}

BOOL CIoMonitorPoll::ReadArea(int nArea, const IoPollSettings& settings, DWORD* pErr, IIoMonitorSink* pSink) {
  const IoPollBlock& block = kIoPollBlocks[nArea];
  CModBus& modbus = m_link.m_modbus;
  const int timeout = IO_MONITOR_TIMEOUT * m_nTimeoutPercent / 100;
  std::vector<BYTE> values(static_cast<size_t>(block.nKeptBytes), 0);
  int received = 0;
  WORD address = block.firstAddress;
  while (received < block.nKeptBytes) {
    BYTE frame[kFrameBuffer] = {};
    const int n = modbus.BuildRequest(address, block.count, frame, block.function);
    // Stepped once per request, after the frame is built, because a retry resends the same frame.
    // The flags are read from 384, 512, 640 and 768.
    address = static_cast<WORD>(address + block.count);
    if (!m_link.WriteComm(frame, static_cast<WORD>(n), pErr)) return FALSE;
    BYTE reply[kFrameBuffer];
    WORD length = 0;
    BOOL read = FALSE;
    for (int attempt = 0; attempt < IO_MONITOR_TRIES && !read; ++attempt) {
      // The first send was made above, where a write error ends the area. An error on a resend is
      // dropped, since the read that follows decides the attempt.
      if (attempt > 0) {
        DWORD ignored = 0;
        m_link.WriteComm(frame, static_cast<WORD>(n), &ignored);
      }
      std::memset(reply, 0, sizeof(reply));
      *pErr = 0;
      // Passed by pointer and later used as the received length, so the expected length is set
      // anew for each attempt.
      length = block.replyLength;
      read = m_link.ReadComm(reply, &length, pErr, timeout);
    }
    if (!read) return FALSE;
    const int result = TakeAreaReply(modbus, block, reply, length, values, &received);
    // A reply that arrives but fails its check ends the area at once; the retries cover failed
    // reads only.
    if (result != RTU_OK) {
      if (m_pHost) m_pHost->AppendInfoText(modbus.GetResultText(result) + u"\n");
      return FALSE;
    }
    const bool last = received >= block.nKeptBytes;
    // The two input requests get two pauses, the eight analog flag requests seven.
    if (m_pHost && (block.nWait == IO_WAIT_EVERY || (block.nWait == IO_WAIT_BETWEEN && !last)))
      m_pHost->Pause(settings.nPollDelayMs);
  }
  if (pSink) pSink->ShowAreaValues(nArea, values.data(), received);
  return TRUE;
}
