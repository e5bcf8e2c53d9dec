// Application-wide settings that documents read, and the serial port record
// that every document keeps three of. Window-free so that the document and
// the blocks can use them without the shell.
#pragma once

#include "platform/core/Core.h"

// 1 while the Chinese user interface is active, 0 for English.
extern int g_nUILanguage;
constexpr int UI_LANGUAGE_ENGLISH = 0;
constexpr int UI_LANGUAGE_CHINESE = 1;

// The toolbox's last choice (WM_TOOLBOX_SELECT): the edit mode the diagram
// view takes (1 place a block, 0 select) and the block type to place.
extern int g_nToolboxMode;
extern int g_nToolboxBlockType;

// The application's "Show at new file": new documents copy it.
extern BOOL g_bShowPropertiesAtNewFile;

// 1 when bit nBit (0-15) of wValue is set, else 0.
inline int IsBitSet(WORD wValue, int nBit) {
  return (nBit >= 0 && nBit < 16 && (wValue >> nBit) & 1) ? 1 : 0;
}

// The settings of one serial port, stored as twelve ints in this order.
struct ComPortSettings {
  int nModel = 1;
  int nProtocol = 0;
  int nDeviceAddress = 1;
  int nBaudIndex = 3;
  int nFrameFormat = 0;
  int nParity = 0;
  int nDataBits = 1;
  int nStopBits = 0;
  int nTimeoutMs = 200;
  int nPollDelayMs = 0;
  int nWordOrder = 0;
  int nReserved = 0;

  static constexpr int kFieldCount = 12;
  int* Fields() { return &nModel; }
  const int* Fields() const { return &nModel; }
  friend bool operator==(const ComPortSettings&, const ComPortSettings&) = default;
};
static_assert(sizeof(ComPortSettings) == ComPortSettings::kFieldCount * sizeof(int));
