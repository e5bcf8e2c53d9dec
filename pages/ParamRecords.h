// The records an Apply of a modeless block sheet sends to the diagram view
// with WM_APPLY_BLOCK_PARAMS (wParam the block type, lParam the record's
// address). A record is a local of the sheet's Apply and lives for the one
// synchronous send; the view reads only its family's fields.
#pragma once

#include "platform/core/Core.h"

class CBlockObj;

// Which record a block type's Apply sends.
enum class ParamRecordKind { Block, Weekly, Analog, Misc, Message, Modbus, Io };
ParamRecordKind RecordKindOf(int nType);

// Timers, counters and the other value blocks (400-409, 411-413, 800-802, ...).
struct BlockParamRecord {
  CString strComment;
  CString strName;
  int nProtection = 0;
  int nRetentivity = 0;
  int nMinor1 = 0, nMajor1 = 0, nBase1 = 2;
  int nMinor2 = 0, nMajor2 = 0, nBase2 = 2;
  int nPulseCycles = 0;
  int nBlockId = -1;
  int nStdWarning = 0;
  int nWarnMinor = 0, nWarnMajor = 0;
  int nWarnPeriodMinor = 0, nWarnPeriodMajor = 0;
  int nRefUnit1 = 0, nRefFlag1 = 0;
  CBlockObj* pRef1 = nullptr;
  int nRefUnit2 = 0, nRefFlag2 = 0;
  CBlockObj* pRef2 = nullptr;
};

// The relay, word and Boolean blocks (808, 809, 811, 812, 824-827, 830-833, ...):
// the block number, the name, seven ints, the comment and an eighth int.
struct MiscParamRecord {
  int nBlockId = -1;
  CString strName;
  int nInts[7] = {};
  CString strComment;
  int nInt8 = 0;
};

// The basic function blocks, the I/O blocks and every type without a record
// of its own: number, comment, I/O text, name and the input simulation values.
struct IoParamRecord {
  int nBlockId = -1;
  CString strComment;
  CString strText;
  CString strName;
  BOOL bHasSimulation = FALSE;
  int nAutoRange = 1;
  int nSimValue = 0;
  int nMinValue = 0;
  int nMaxValue = 0;
  int nSimKind = 3;
  CString strIoText2;
};

class CMessageTexts;
class CMessageTexts_New;

// The message text block (810): number, name, priority, the two flags, the
// comment, the page of the series and the newer page's fourteen settings.
struct MessageParamRecord {
  int nBlockId = -1;
  CString strName;
  int nPriority = 0;
  int nAcknowledge = 0;
  int nProtection = 0;
  CString strComment;
  CMessageTexts* pOlderPage = nullptr;
  CMessageTexts_New* pNewerPage = nullptr;
  int nSettings[14] = {};
};
