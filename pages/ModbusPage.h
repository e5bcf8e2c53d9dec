// CModbusPropPage: the page of the Modbus read and write blocks (813, 814):
// one request the controller sends as master (port, slave, function,
// register address and count) and where its data comes from or goes to (a
// local area and address, or, for writes, values typed in hexadecimal). The
// coil state dialog sets a coil write's values coil by coil.
#pragma once

#include "controls/PageEdits.h"
#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_MODBUS_PAGE = 4574;
constexpr UINT IDC_MB_CYCLE = 1307;
constexpr UINT IDC_MB_CYCLE_LABEL = 1326;
constexpr UINT IDC_MB_CYCLE_NOTE = 1327;
constexpr UINT IDC_MB_SLAVE = 1082;
constexpr UINT IDC_MB_PORT = 1178;
constexpr UINT IDC_MB_COMMAND = 1179;
constexpr UINT IDC_MB_REGISTER = 1083;
constexpr UINT IDC_MB_COUNT = 1084;
constexpr UINT IDC_MB_AUTO = 1180;
constexpr UINT IDC_MB_MANUAL = 1181;
constexpr UINT IDC_MB_AREA = 1182;
constexpr UINT IDC_MB_DATA_ADDRESS = 1085;
constexpr UINT IDC_MB_DATA1 = 1087;
constexpr UINT IDC_MB_DATA2 = 1086;
constexpr UINT IDC_MB_CONFIG = 1183;
constexpr UINT IDC_MB_HEX_LABEL1 = 1330;
constexpr UINT IDC_MB_HEX_LABEL2 = 1362;

constexpr UINT IDD_COIL_STATE = 223;
constexpr UINT IDC_COIL_FIRST = 1215;  // coil n is 1215 + n

// The coil state dialog: 32 coils, the first 16 in word 1, the others in
// word 2; the coils the command and count do not write are disabled.
class CSetCoilState : public CDialog {
  DECLARE_DYNAMIC(CSetCoilState)

 public:
  CSetCoilState(CWnd* pParent = nullptr) : CDialog(IDD_COIL_STATE, pParent) {}
  int m_nCommand = 0;
  int m_nCount = 1;
  // The two words as hexadecimal text, in and (after OK) out as "%X".
  CString m_strData1 = u"0";
  CString m_strData2 = u"0";

  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CModbusPropPage : public CBlockPage {
  DECLARE_DYNAMIC(CModbusPropPage)

 public:
  CModbusPropPage() : CBlockPage(IDD_MODBUS_PAGE) {}
  int m_nCycle = 0;
  int m_nSlaveAddr = 1;
  int m_nPort = 0;
  int m_nCommand = 0;
  int m_nRegAddr = 0;
  int m_nCount = 1;
  int m_nWriteMode = 0;
  int m_nDataArea = 0;
  int m_nDataAddr = 0;
  CString m_strData1 = u"0";
  CString m_strData2 = u"0";
  // The function code (0 until first computed) and the two data words,
  // computed at OK and Apply.
  BYTE m_byFunction = 0;
  WORD m_wData1 = 0;
  WORD m_wData2 = 0;
  CHexEdit m_editData1;
  CHexEdit m_editData2;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;
  CString GetTipText(UINT nID) override;

 protected:
  // The function code of the chosen command, then the data words from the
  // controls as they stand.
  void ComputeRequest();
  void FillAreas(int nCommand);
  // The command list's choice: its areas, the count's state, the area kept
  // when the kind stays.
  void OnSelchangeCommand();
  // The controls of the writing mode (and of the command's kind).
  void UpdateModeControls();
  void OnUpdateCount();
  void OnUpdateDataAddr();
  void OnConfig();
  int CurrentCommand() const;
  int CurrentArea() const;
  // Set at the end of the initialisation: changes before it do not mark
  // the page modified.
  BOOL m_bReady = FALSE;
};

// The Modbus blocks' live record.
class CModbusRecord : public CPageRecord {
 public:
  int nType = 813;
  int nCycle = 0;
  BYTE bySlaveAddr = 1, byCommand = 0, byFunction = 0;
  WORD wRegAddr = 0, wCount = 1, wData1 = 0;
  int nDataArea = 0;
  WORD wDataAddr = 0, wData2 = 0;
  CString strData1, strData2;
  int nPort = 0;
  BYTE byWriteMode = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
