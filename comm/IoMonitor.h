// The I/O status monitor's exchange with a running controller, window-free:
// one poll cycle reads the device clock, then the I/O areas of the chosen
// view (inputs, outputs, analog inputs and outputs of the main unit and its
// extensions; or the 512 flags; or the 512 analog flags) with standard
// Modbus read requests at the slave address the user entered. Every value is
// handed to an IIoMonitorSink as soon as its area is complete, so a failure
// later in the cycle keeps what was shown. The grid layouts of the three
// views and where each value goes are here too (IoGridLayout, IoAreaCells).
#pragma once

#include <vector>

#include "comm/DeviceTransfer.h"
#include "comm/SerialLink.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

// What the grid shows (the three "Show" radio buttons).
enum IoMonitorView {
  VIEW_IO = 0,
  VIEW_FLAGS = 1,
  VIEW_ANALOG_FLAGS = 2,
};

// The I/O areas a poll cycle reads.
enum IoArea {
  IO_AREA_INPUTS = 0,
  IO_AREA_OUTPUTS = 1,
  IO_AREA_ANALOG_INPUTS = 2,
  IO_AREA_ANALOG_OUTPUTS = 3,
  IO_AREA_FLAGS = 4,
  IO_AREA_ANALOG_FLAGS = 5,
  IO_AREA_COUNT = 6,
};

// After which requests of an area the poll delay is waited.
enum IoPollWait {
  IO_WAIT_NONE = 0,
  IO_WAIT_EVERY = 1,        // after every request, the last included
  IO_WAIT_BETWEEN = 2,      // after every request but the last
};

// One area: its read requests and the bytes it keeps.
struct IoPollBlock {
  BYTE function;       // 1 coils, 2 discrete inputs, 3 holding, 4 input registers
  WORD firstAddress;   // start address of the first request
  WORD count;          // bits or registers per request
  int nRequests;
  int nKeptBytes;
  WORD replyLength;    // data bytes of one request + 5
  int nWait;           // IoPollWait
};

// The six areas, indexed by IoArea.
extern const IoPollBlock kIoPollBlocks[IO_AREA_COUNT];
// The areas a view reads, in order; returns their number.
int IoAreasOfView(int nView, int areas[4]);

// Reply time-out of every monitor request, in milliseconds.
constexpr int IO_MONITOR_TIMEOUT = 1000;
// Attempts of the clock read and of each I/O read.
constexpr int IO_MONITOR_TRIES = 3;

// One value cell of the grid: row, column and the value as read.
struct IoCellValue {
  int row;
  int col;
  unsigned value;  // a bit 0 or 1, or a word 0-65535
};

// Where the values of a complete area go (n bytes as read, at most the
// area's kept bytes).
void IoAreaCells(int nArea, const BYTE* data, int n, std::vector<IoCellValue>& cells);

// Takes the reply of one request of an area (length bytes as read) into the
// area's bytes: the reply check against the request's function, then its
// data appended at *pReceived. RTU_OK, or the check's result (RTU_ERR_LENGTH
// also for a byte count that adds nothing or would overrun the area);
// nothing is taken then.
int TakeAreaReply(const CModBus& modbus, const IoPollBlock& block, const BYTE* reply, int length,
                  std::vector<BYTE>& values, int* pReceived);

// The grid of a view: its size, header texts and cell colours.
struct IoGridShape {
  int nRows;
  int nCols;
};
IoGridShape IoGridLayout(int nView);
// The text of a header cell (row 0 or column 0; "Index" at (0, 0)). The
// extension rows read "Ext%d" in the dialog's first layout, "Ext %d" later.
CString IoHeaderText(int nView, int row, int col, BOOL bFirstLayout);
// The background of a value cell by its column.
COLORREF IoValueCellColour(int nView, int col);
// Whether the values of a column are words (0 to 65535, up to five digits)
// rather than bits.
BOOL IoColumnHoldsWords(int nView, int col);
// The text colour of a value: red when it is not 0, black when it is.
inline COLORREF IoValueTextColour(unsigned value) { return value != 0 ? RGB(255, 0, 0) : RGB(0, 0, 0); }

// What the poll cycle shows.
class IIoMonitorSink {
 public:
  virtual ~IIoMonitorSink() = default;
  // The device clock's hour, minute and second words.
  virtual void ShowDeviceTime(unsigned hour, unsigned minute, unsigned second) = 0;
  // A complete area (its kept bytes as read).
  virtual void ShowAreaValues(int nArea, const BYTE* data, int n) = 0;
};

// The settings of one poll cycle, read from the dialog at each cycle.
struct IoPollSettings {
  BYTE bySlave = 0;          // Modbus slave address of the polled device
  int nPollDelayMs = 10;     // pause before the clock read, before the areas, and between requests
  int nView = VIEW_IO;
};

class CIoMonitorPoll {
 public:
  // The link's port is open (or not: the cycle then fails); the host takes
  // the information lines and makes the pauses.
  CIoMonitorPoll(CSerialLink& link, ITransferHost* host) : m_link(link), m_pHost(host) {}

  // One poll cycle: the device clock, then the areas of the view. The
  // link's frame builder carries the slave address for the cycle and is
  // back at address 0 afterwards. TRUE on success.
  BOOL PollCycle(const IoPollSettings& settings, IIoMonitorSink* pSink);
  // The areas of a view, each handed to the sink when complete; TRUE on
  // success, the error number in *pErr (0, a port error, COMM_ERR_TIMEOUT or
  // COMM_ERR_EXCEPTION; a failed reply check leaves 0 and reports its text).
  BOOL ReadIOBlocks(const IoPollSettings& settings, DWORD* pErr, IIoMonitorSink* pSink);

  // Every reply time-out in per cent of the protocol's (tests shorten them).
  int m_nTimeoutPercent = 100;

 private:
  void Info(const char16_t* text);
  BOOL ReadArea(int nArea, const IoPollSettings& settings, DWORD* pErr, IIoMonitorSink* pSink);

  CSerialLink& m_link;
  ITransferHost* m_pHost;
};
