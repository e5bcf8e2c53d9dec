// Peripheral blocks: data log (911), message text (810), Modbus read and
// write (813, 814), mathematical instruction error detection (823) and the
// WiFi blocks (824-827).
#pragma once

#include "blocks/BlockObj.h"
#include "blocks/ModbusRequest.h"

class CWidget;

// One logged item of the data log.
struct DataLogItem {
  CString m_strItemText;   // the page's "Block" column: "B" and a number, or an I/O range
  CString m_strParamText;  // the page's "Parameter" column
  int m_nBlockId = 0;      // for a block item, the block's number
  int m_nParamIndex = 0;   // which value of the item is logged
  CBlockObj* m_pBlock = nullptr;  // logged block (not owned, not stored); NULL for other items
};

class CBlockDataLog : public CBlockObj {
  DECLARE_SERIAL(CBlockDataLog)

 public:
  static constexpr int MAX_ITEMS = 32;

  CBlockDataLog();
  explicit CBlockDataLog(int nType);
  // Reads the trigger input; logging is the device's (EvalComm.cpp).
  BOOL Simulate(CSimContext* pView) override;
  void Serialize(CArchive& ar) override;
  // After loading: sizes the items to m_nTime1High once more and points every
  // item whose text begins with "B" at the block its first int numbers.
  void ResolveItems(CBlockDocument* pDoc);

  // The item count is also kept in m_nTime1High; the two stay equal.
  CArray<DataLogItem> m_aItems;
};

// Message texts embed widgets, a class of the message text editor. Blocks only
// hold pointers to them; the editor installs how a widget is duplicated (all
// fields and its block link) and freed. Without them widgets are not copied.
using PFN_WIDGET_CLONE = CWidget* (*)(const CWidget* pSrc);
using PFN_WIDGET_DELETE = void (*)(CWidget* pWidget);
void SetMessageWidgetOps(PFN_WIDGET_CLONE pfnClone, PFN_WIDGET_DELETE pfnDelete);

// The priorities the device reads from the low seven bits of a message
// text's record byte (bit 7 is the acknowledge): 0..127.
constexpr int MESSAGE_PRIORITY_LAST = 0x7F;
inline BOOL IsMessagePriority(int n) { return n >= 0 && n <= MESSAGE_PRIORITY_LAST; }
// The priority of a message text block as the sheet draws it, its page shows
// and keeps it, the simulation orders its display and the download sends it:
// the one it holds (m_nPulseCount) where the device reads that, else 0 (a
// block never placed holds -1, a priority never set). The page offers the
// free ones of 0..15 and the block's own.
inline int MessagePriority(const CBlockObj& b) { return IsMessagePriority(b.m_nPulseCount) ? b.m_nPulseCount : 0; }

class CBlockMSGTEXT : public CBlockObj {
  DECLARE_SERIAL(CBlockMSGTEXT)

 public:
  static constexpr int ROWS = 5;
  static constexpr int COLUMNS = 25;
  static constexpr int OLD_SERIES_COLUMNS = 13;  // columns an older-series text keeps
  static constexpr int WIDGET_LINES = 4;
  static constexpr int SETTINGS = 14;

  CBlockMSGTEXT();
  explicit CBlockMSGTEXT(int nType);
  ~CBlockMSGTEXT() override;
  // One step, run by the message text display (EvalComm.cpp).
  BOOL Simulate(CSimContext* pView) override;
  // Lets the view update the message text display, then draws the block.
  void SimulateAndDraw(CSimContext* pView, CDC* pDC) override;
  // The record holds the cells and settings; the widgets are stored in the
  // document's own widget section.
  void Serialize(CArchive& ar) override;

  void CopyTo(CBlockObj* pDest, BOOL bWithGeometry) override;

  CString m_strCell[ROWS][COLUMNS];   // text cells of the first character set
  CString m_strCell2[ROWS][COLUMNS];  // text cells of the second character set
  CArray<CWidget*, CWidget*> m_aWidgets[WIDGET_LINES];   // first set's widgets, owned
  CArray<CWidget*, CWidget*> m_aWidgets2[WIDGET_LINES];  // second set's widgets, owned
  int m_bActive = 0;  // stays on after the enable input falls
  int m_bDisplayFlag[4] = {1, 1, 1, 1};  // run-time flags of the message text display
  CString m_strDisplayText[3];           // run-time texts of the widget value display
  int m_nSetting[SETTINGS] = {};         // settings of the message text pages
  // Run time only: set when the message becomes enabled; the first text of
  // its enable time or date takes the time then and clears its flag.
  int m_bEnableTimePending = 0;
  int m_bEnableDatePending = 0;
  CString m_strEnableTime;    // the LCD form: weekday, hours and minutes
  CString m_strEnableDate;    // "%Y-%m-%d"
  CString m_strEnableTime12;  // the description: AM/PM hh:mm:ss

 private:
  void ResetCells();
  void DeleteWidgets(CArray<CWidget*, CWidget*>& aWidgets);
  void CopyWidgets(const CArray<CWidget*, CWidget*>& aSrc, CArray<CWidget*, CWidget*>& aDest);
};

class CBlockMR : public CBlockObj {
  DECLARE_SERIAL(CBlockMR)

 public:
  // Indexes of the request fields.
  enum { REQ_SLAVE = 0, REQ_COMMAND = 1, REQ_FUNCTION = 2, REQ_WRITE_MODE = 3 };    // m_byReq
  enum { REQ_PORT = 0, REQ_DATA_AREA = 1 };                                         // m_nReq
  enum { REQ_REGISTER = 0, REQ_COUNT = 1, REQ_DATA1 = 2, REQ_DATA2 = 3, REQ_DATA_ADDRESS = 4 };  // m_wReq

  CBlockMR();
  // nType: 813 (read) or 814 (write).
  explicit CBlockMR(int nType);
  // The output follows the enable input; the reset input holds it at 0 (EvalComm.cpp).
  BOOL Simulate(CSimContext* pView) override;
  void Serialize(CArchive& ar) override;

  void CopyTo(CBlockObj* pDest, BOOL bWithGeometry) override;
  // The request's data as its page shows it and sends it: the command it
  // runs as and its code, the writing mode, area, address,
  // count and texts.
  modbusrequest::RequestData Request() const;
  // The two data words the request sends, made of Request() as the page's
  // OK makes them, whatever words the block holds.
  void SentDataWords(WORD* pData1, WORD* pData2) const;

  BYTE m_byReq[4] = {1, 0, 0, 0};        // slave address, command index, function code, writing mode
  int m_nReq[2] = {0, 0};                // master serial port (-1 none), local data area
  // Register address, count, data words 1 and 2 (as the page's OK last made
  // them; what is sent is worked out anew, SentDataWords), data address.
  WORD m_wReq[5] = {0, 1, 0, 0, 0};
  CString m_strCoils[2] = {CString(_T("0")), CString(_T("0"))};  // Manual-mode values as hex text
};

class CBlockMW : public CBlockMR {
  DECLARE_SERIAL(CBlockMW)

 public:
  CBlockMW();
  explicit CBlockMW(int nType);
};

class CBlockMATHERR : public CBlockObj {
  DECLARE_SERIAL(CBlockMATHERR)

 public:
  CBlockMATHERR();
  explicit CBlockMATHERR(int nType);
};

// Base of the WiFi blocks.
class CBlockWIFI : public CBlockObj {
  DECLARE_SERIAL(CBlockWIFI)

 public:
  enum { WIFI_MODE = 0, WIFI_ID = 1, WIFI_KIND = 2, WIFI_BLOCK = 3 };  // m_nWifi

  CBlockWIFI();
  CBlockWIFI(int nType, int nInputs);
  void Serialize(CArchive& ar) override;

  int m_nWifi[4] = {0, 0, 0, 0};  // mode, WiFi ID, kind, block number
};

class CBlockWIFIIn : public CBlockWIFI {
  DECLARE_SERIAL(CBlockWIFIIn)

 public:
  CBlockWIFIIn();
  explicit CBlockWIFIIn(int nType);
};

class CBlockWIFIOut : public CBlockWIFI {
  DECLARE_SERIAL(CBlockWIFIOut)

 public:
  CBlockWIFIOut();
  explicit CBlockWIFIOut(int nType);
};

class CBlockWIFIAI : public CBlockWIFI {
  DECLARE_SERIAL(CBlockWIFIAI)

 public:
  CBlockWIFIAI();
  explicit CBlockWIFIAI(int nType);
};

class CBlockWIFIAOut : public CBlockWIFI {
  DECLARE_SERIAL(CBlockWIFIAOut)

 public:
  CBlockWIFIAOut();
  explicit CBlockWIFIAOut(int nType);
};
