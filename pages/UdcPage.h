// CUDC: the page of the user-defined serial communication block (855): the
// frame it sends (an optional start character, a run of data words from an
// area, an optional end character) and the frame it receives into analog
// flags, the port and the cycle.
#pragma once

#include "controls/PageEdits.h"
#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_UDC_PAGE = 4590;
constexpr UINT IDC_UDC_PORT = 1178;
constexpr UINT IDC_UDC_CYCLE = 1307;
constexpr UINT IDC_UDC_TX_START = 1232;
constexpr UINT IDC_UDC_TX_START_CHAR = 1308;
constexpr UINT IDC_UDC_TX_END = 1233;
constexpr UINT IDC_UDC_TX_END_CHAR = 1088;
constexpr UINT IDC_UDC_TX_AREA = 1310;
constexpr UINT IDC_UDC_TX_ADDRESS = 1314;
constexpr UINT IDC_UDC_TX_COUNT = 1309;
constexpr UINT IDC_UDC_RX_START = 1235;
constexpr UINT IDC_UDC_RX_START_CHAR = 1311;
constexpr UINT IDC_UDC_RX_END = 1234;
constexpr UINT IDC_UDC_RX_END_CHAR = 1089;
constexpr UINT IDC_UDC_RX_AREA = 1312;
constexpr UINT IDC_UDC_RX_ADDRESS = 1315;
constexpr UINT IDC_UDC_RX_COUNT = 1313;

// The frame characters in the order of m_byChar.
enum { UDC_TX_START = 0, UDC_TX_END = 1, UDC_RX_START = 2, UDC_RX_END = 3 };

class CUDC : public CBlockPage {
  DECLARE_DYNAMIC(CUDC)

 public:
  CUDC() : CBlockPage(IDD_UDC_PAGE) {}
  int m_nComPort = 0;
  int m_nCycle = 0;
  BOOL m_bProtection = FALSE;
  BOOL m_bTxStartChar = FALSE, m_bTxEndChar = FALSE, m_bRxStartChar = FALSE, m_bRxEndChar = FALSE;
  CString m_strTxStartChar, m_strTxEndChar, m_strRxStartChar, m_strRxEndChar;
  int m_nTxArea = 0, m_nTxAddress = 0, m_nTxCount = 0;
  int m_nRxArea = 0, m_nRxAddress = 0, m_nRxCount = 0;
  // The four characters: transmit start, transmit end, receive start,
  // receive end.
  BYTE m_byChar[4] = {};
  CHexEdit m_editChar[4];

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 protected:
  // The four character edits' texts into m_byChar.
  void ReadChars();
  void HoldTxAddress();
  void HoldRxAddress();
  BOOL m_bReady = FALSE;
};

// The serial communication block's live record: the block's fields as the
// page holds them.
class CUdcRecord : public CPageRecord {
 public:
  int nComPort = 0, nCycle = 0, nProtection = 0;
  int nTxStart = 0, nTxEnd = 0, nRxStart = 0, nRxEnd = 0;
  BYTE byChar[4] = {};
  int nTxArea = 0, nTxAddress = 0, nTxCount = 0;
  int nRxArea = 0, nRxAddress = 0, nRxCount = 0;

  // The fields into the block (OK of the modal sheet writes them the same way).
  void Write(CBlockObj& b) const;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
