// Block type codes, pin kinds, record slot codes, capability bits and the
// pin-kind table shared by every block class.
#pragma once

#include <array>

#include "platform/core/Types.h"

// Pins: 0..9 are inputs, 10..19 outputs.
constexpr int BLOCK_PIN_COUNT = 20;
constexpr int BLOCK_MAX_INPUTS = 10;
constexpr int BLOCK_FIRST_OUTPUT = 10;

// Pin kinds (m_nPinKind).
enum PinKind {
  PIN_NONE = 0,
  PIN_DIGITAL = 1,
  PIN_ANALOG = 2,
  PIN_PARAMETER = 3,
};

// Source codes of m_nSrcId that are not block numbers (block numbers are 100
// or more). After the last input the entries hold record slot codes.
constexpr int SRC_UNCONNECTED = 52;  // input without a wire
constexpr int SLOT_RESERVED = 53;    // parameter word without an editable parameter
constexpr int SLOT_PARAM = 55;       // the block's main parameter word / "Par" pseudo-input
constexpr int LAST_INPUT_SLOT_CODE = 75;  // the last slot code an input entry (a parameter pin) holds
constexpr int LAST_SLOT_CODE = 101;       // the last slot code of the entries past the pins

// A record slot code that an input entry, or an entry past the pins, may hold.
constexpr bool IsRecordSlotCode(int v, bool bInputEntry) {
  return v >= SLOT_RESERVED && v <= (bInputEntry ? LAST_INPUT_SLOT_CODE : LAST_SLOT_CODE);
}

// An input entry that names a wire's source (a block number, the power bus):
// the open pin and the record slot codes an input entry may hold are none.
constexpr bool IsConnectionSource(int v) { return v != SRC_UNCONNECTED && !IsRecordSlotCode(v, true); }

// Whether an entry has lost its record slot: its type's table holds the code
// nTypeCode there (0: none, nothing to lose) and the entry holds v instead.
// An entry holds its type's code and no other: another slot's code, valid as
// it is, puts another parameter in that place of the record.
constexpr bool IsSlotCodeLost(int nTypeCode, int v) { return nTypeCode != 0 && v != nTypeCode; }

// A block number's place after the first number of its range (nId - nBase).
// A number no program holds (from a damaged file or clipboard) wraps instead
// of overflowing.
constexpr int NumberAfter(int nId, int nBase) {
  return static_cast<int>(static_cast<unsigned>(nId) - static_cast<unsigned>(nBase));
}

// Capability bits (m_byCaps, default 15).
constexpr BYTE BLOCK_CAP_VALUE_REF = 0x01;    // value may serve as a parameter reference
constexpr BYTE BLOCK_CAP_DATA_SOURCE = 0x08;  // may be picked by the memory block and the data log
constexpr BYTE BLOCK_CAP_MSG_GRAPHIC = 0x10;  // may be shown as bar, scope or pointer in a message text
constexpr BYTE BLOCK_CAP_ANALOG_OUT = 0x20;   // the block has an analog output value
constexpr BYTE BLOCK_CAPS_DEFAULT = 15;

// Block type codes.
enum BlockType {
  // Logic gates
  BLOCK_TYPE_AND = 300,
  BLOCK_TYPE_AND_EDGE = 301,
  BLOCK_TYPE_NAND = 302,
  BLOCK_TYPE_NAND_EDGE = 303,
  BLOCK_TYPE_OR = 304,
  BLOCK_TYPE_NOR = 305,
  BLOCK_TYPE_XOR = 306,
  BLOCK_TYPE_NOT = 307,
  // Timer family
  BLOCK_TYPE_DPR = 400,
  BLOCK_TYPE_DDR = 401,
  BLOCK_TYPE_MPLR = 402,
  BLOCK_TYPE_PLR = 403,
  BLOCK_TYPE_CPG = 404,
  BLOCK_TYPE_RPR = 405,
  BLOCK_TYPE_APG = 406,
  BLOCK_TYPE_RG = 407,
  BLOCK_TYPE_SLS = 408,
  BLOCK_TYPE_MFS = 409,
  BLOCK_TYPE_WT = 410,
  BLOCK_TYPE_YT = 411,
  BLOCK_TYPE_AC = 412,
  BLOCK_TYPE_SW = 413,
  // Inputs, outputs, flags, constants
  BLOCK_TYPE_IN = 600,
  BLOCK_TYPE_CURSOR_KEY = 601,
  BLOCK_TYPE_SHIFT = 602,
  BLOCK_TYPE_LOW = 603,
  BLOCK_TYPE_HIGH = 604,
  BLOCK_TYPE_OUT = 605,
  BLOCK_TYPE_OPENX = 606,
  BLOCK_TYPE_FLAG = 607,
  BLOCK_TYPE_ANALOGIN = 608,
  BLOCK_TYPE_ANALOGOUT = 609,
  BLOCK_TYPE_ANALOGFLAG = 610,
  BLOCK_TYPE_FKEY = 611,
  // Ladder elements
  BLOCK_TYPE_MAKE = 700,
  BLOCK_TYPE_BREAK = 701,
  BLOCK_TYPE_ACONTACT = 702,
  BLOCK_TYPE_RELAYCOIL = 703,
  BLOCK_TYPE_INVOUT = 704,
  BLOCK_TYPE_AOUTLAD = 705,
  // Counters, analog family, relays, communication
  BLOCK_TYPE_COUNTER = 800,
  BLOCK_TYPE_HCOUNTER = 801,
  BLOCK_TYPE_THTRG = 802,
  BLOCK_TYPE_ACOMP = 803,
  BLOCK_TYPE_ATHTRG = 804,
  BLOCK_TYPE_AAMP = 805,
  BLOCK_TYPE_AWDOG = 806,
  BLOCK_TYPE_ADTRG = 807,
  BLOCK_TYPE_LR = 808,
  BLOCK_TYPE_PR = 809,
  BLOCK_TYPE_MSGTEXT = 810,
  BLOCK_TYPE_SOFTKEY = 811,
  BLOCK_TYPE_SREG = 812,
  BLOCK_TYPE_MR = 813,
  BLOCK_TYPE_MW = 814,
  BLOCK_TYPE_AMATH = 815,
  BLOCK_TYPE_AMUX = 816,
  BLOCK_TYPE_ARAMP = 817,
  BLOCK_TYPE_PI = 818,
  BLOCK_TYPE_PWM = 819,
  BLOCK_TYPE_AFILTER = 820,
  BLOCK_TYPE_MAXMIN = 821,
  BLOCK_TYPE_AVGVAL = 822,
  BLOCK_TYPE_MATHERR = 823,
  BLOCK_TYPE_WIFIIN = 824,
  BLOCK_TYPE_WIFIOUT = 825,
  BLOCK_TYPE_WIFIAI = 826,
  BLOCK_TYPE_WIFIAOUT = 827,
  // Word and bit blocks
  BLOCK_TYPE_BOOLEAN = 830,
  BLOCK_TYPE_TDT = 831,
  BLOCK_TYPE_BCD = 832,
  BLOCK_TYPE_BIN = 833,
  BLOCK_TYPE_ROL = 834,
  BLOCK_TYPE_ROR = 835,
  BLOCK_TYPE_SHL = 836,
  BLOCK_TYPE_SHR = 837,
  BLOCK_TYPE_ANDM = 838,
  BLOCK_TYPE_ORM = 839,
  BLOCK_TYPE_NOTM = 840,
  BLOCK_TYPE_NANDM = 841,
  BLOCK_TYPE_NORM = 842,
  BLOCK_TYPE_XORM = 843,
  BLOCK_TYPE_ARRMXIV = 844,
  BLOCK_TYPE_ACMXIV = 845,
  BLOCK_TYPE_RAND = 846,
  BLOCK_TYPE_MEM = 847,
  // Encoder, motor, pulse, segment and misc
  BLOCK_TYPE_ENCODER = 848,
  BLOCK_TYPE_SMC = 849,
  BLOCK_TYPE_SMCE = 850,
  BLOCK_TYPE_PTO = 851,
  BLOCK_TYPE_PTOE = 852,
  BLOCK_TYPE_SEG = 853,
  BLOCK_TYPE_WORD2BIT = 854,
  BLOCK_TYPE_UDC = 855,
  BLOCK_TYPE_CRC16 = 856,
  // Arithmetic
  BLOCK_TYPE_ODD = 860,
  BLOCK_TYPE_EVEN = 861,
  BLOCK_TYPE_MOD = 862,
  BLOCK_TYPE_REM = 863,
  BLOCK_TYPE_LOG = 864,
  BLOCK_TYPE_SQRT = 865,
  BLOCK_TYPE_ABS = 866,
  BLOCK_TYPE_GCD = 867,
  BLOCK_TYPE_LCM = 868,
  BLOCK_TYPE_POW2 = 869,
  BLOCK_TYPE_EXP = 870,
  BLOCK_TYPE_FIX = 871,
  BLOCK_TYPE_ROUND = 872,
  BLOCK_TYPE_SIN = 873,
  BLOCK_TYPE_COS = 874,
  BLOCK_TYPE_TAN = 875,
  BLOCK_TYPE_COT = 876,
  BLOCK_TYPE_SEC = 877,
  BLOCK_TYPE_CSC = 878,
  BLOCK_TYPE_QUAD = 879,
  // Connector pair, data log, power bus
  BLOCK_TYPE_MALE = 900,
  BLOCK_TYPE_FEMALE = 901,
  BLOCK_TYPE_DATALOG = 911,
  BLOCK_TYPE_POWERBUS = 951,
};

// Pin-kind table: 118 rows of 20 pin kinds, one row per type code in use.
constexpr int PIN_KIND_TABLE_ROWS = 118;
extern const std::array<std::array<int, BLOCK_PIN_COUNT>, PIN_KIND_TABLE_ROWS> PinKindTable;

// Row of PinKindTable for a type code: 0 for codes below 300 and from 1000
// on; -1 when the code lies past the last row (no row: all kinds PIN_NONE).
int PinKindRow(int nType);

// The pin kinds of a type's 20 pins: its row, all PIN_NONE when it has none.
const std::array<int, BLOCK_PIN_COUNT>& GetTablePinKinds(int nType);

// Pin kind of pin nPin (0..19) of a type, PIN_NONE when the type has no row
// or the pin index is out of range.
int GetTablePinKind(int nType, int nPin);

// TRUE for the types whose output kinds survive in a ladder diagram
// (make, break and analog contacts, female connector).
BOOL KeepsOutputKindInLadder(int nType);
