/*
 * Edits one Modbus request and derives its function code and data words from the chosen command,
 * count and data source. The command drives the rest: it decides which areas are listed, how large
 * the count and address may be and which controls are enabled, so a new command refreshes all of
 * these. ComputeRequest must run before the results are stored, which is why both OnOK and
 * NewRecord begin with it. The coil dialog works on the same two hexadecimal texts as the page's
 * edit fields and hands them back only on OK.
 */
#include "pages/ModbusPage.h"

#include <algorithm>

#include "blocks/BlockFields.h"
#include "document/FenraDoc.h"
#include "pages/core/HexRules.h"
#include "pages/core/ModbusRules.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CSetCoilState, CDialog)
IMPLEMENT_DYNAMIC(CModbusPropPage, CBlockPage)

namespace {

constexpr const char16_t* kHexHint = u"Number(Hex) between 0x0000 and 0xFFFF";

// Relies on the 32 coil controls having consecutive ids from IDC_COIL_FIRST.
CButton* Coil(CDialog* pDlg, int n) { return static_cast<CButton*>(pDlg->GetDlgItem(static_cast<int>(IDC_COIL_FIRST) + n)); }

}  // namespace

// ---- the coil state dialog ------------------------------------------------------------------

BOOL CSetCoilState::OnInitDialog() {
  CDialog::OnInitDialog();
  // Chinese interface: the dialog's own texts, under the controls' ids and,
  // for the caption, the dialog's.
  if (g_nUILanguage == UI_LANGUAGE_CHINESE) {
    CString strCaption;
    if (LookupChineseText(this, static_cast<WORD>(IDD_COIL_STATE), strCaption)) SetWindowText(strCaption);
    for (int n = 0; n < 32; ++n) TranslateControl(this, IDC_COIL_FIRST + n, static_cast<WORD>(IDC_COIL_FIRST + n));
    for (UINT nID : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) TranslateControl(this, nID, static_cast<WORD>(nID));
  }
  // Coil n is bit n % 16 of word n / 16: coil 18 is bit 2 of the second word, so a second text of
  // "4" checks it.
  const WORD wWords[2] = {pagerules::HexValue(m_strData1), pagerules::HexValue(m_strData2)};
  for (int n = 0; n < 32; ++n) {
    CButton* pCoil = Coil(this, n);
    if (!pCoil) continue;
    // Disabling does not clear a coil: the check below still shows the bit from the text.
    pCoil->EnableWindow(pagerules::IsCoilSettable(m_nCommand, m_nCount, n));
    pCoil->SetCheck((wWords[n / 16] >> (n % 16)) & 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

void CSetCoilState::OnOK() {
  // The array starts all FALSE, so a coil without a control counts as off.
  BOOL abCoil[32] = {};
  for (int n = 0; n < 32; ++n)
    if (CButton* pCoil = Coil(this, n)) abCoil[n] = pCoil->GetCheck() == BST_CHECKED;
  pagerules::CoilTexts(abCoil, m_nCount, &m_strData1, &m_strData2);
  CDialog::OnOK();
}

// ---- the block's fields and the live record --------------------------------------------------

void CModbusPropPage::CopyFromBlock(CBlockObj& b) {
  m_nCycle = Param6(b);
  // The cycle lies in a general parameter slot, the other fields in CBlockMR. A block of another
  // class therefore yields its cycle only, and the members keep their values.
  auto* pMR = dynamic_cast<CBlockMR*>(&b);
  if (!pMR) return;
  CBlockMR& mr = *pMR;
  m_nSlaveAddr = SlaveAddr(mr);
  m_nCommand = Command(mr);
  m_byFunction = Function(mr);
  m_nRegAddr = RegAddr(mr);
  m_nCount = Count(mr);
  m_wData1 = Data1(mr);
  m_nDataArea = DataArea(mr);
  m_nDataAddr = DataAddr(mr);
  m_wData2 = Data2(mr);
  m_strData1 = StrData1(mr);
  m_strData2 = StrData2(mr);
  m_nPort = Port(mr);
  m_nWriteMode = WriteMode(mr);
}

void CModbusPropPage::CopyToBlock(CBlockObj& b) {
  Param6(b) = m_nCycle;
  auto* pMR = dynamic_cast<CBlockMR*>(&b);
  if (!pMR) return;
  CBlockMR& mr = *pMR;
  // The page holds int for the exchange, the block holds BYTE and WORD. The exchange limits the
  // slave to 0..255 and the register to 0..65535, so these two fit their narrower fields.
  SlaveAddr(mr) = static_cast<BYTE>(m_nSlaveAddr);
  Command(mr) = static_cast<BYTE>(m_nCommand);
  Function(mr) = m_byFunction;
  RegAddr(mr) = static_cast<WORD>(m_nRegAddr);
  Count(mr) = static_cast<WORD>(m_nCount);
  Data1(mr) = m_wData1;
  DataArea(mr) = m_nDataArea;
  DataAddr(mr) = static_cast<WORD>(m_nDataAddr);
  Data2(mr) = m_wData2;
  StrData1(mr) = m_strData1;
  StrData2(mr) = m_strData2;
  Port(mr) = m_nPort;
  WriteMode(mr) = static_cast<BYTE>(m_nWriteMode);
}

std::unique_ptr<CPageRecord> CModbusPropPage::NewRecord() {
  // Brings the function code and both data words up to date first; the lines below copy the
  // members as they stand.
  ComputeRequest();
  auto r = std::make_unique<CModbusRecord>();
  r->nType = m_nBlockType;
  r->nCycle = m_nCycle;
  r->bySlaveAddr = static_cast<BYTE>(m_nSlaveAddr);
  r->byCommand = static_cast<BYTE>(m_nCommand);
  r->byFunction = m_byFunction;
  r->wRegAddr = static_cast<WORD>(m_nRegAddr);
  r->wCount = static_cast<WORD>(m_nCount);
  r->wData1 = m_wData1;
  r->nDataArea = m_nDataArea;
  r->wDataAddr = static_cast<WORD>(m_nDataAddr);
  r->wData2 = m_wData2;
  r->strData1 = m_strData1;
  r->strData2 = m_strData2;
  r->nPort = m_nPort;
  r->byWriteMode = static_cast<BYTE>(m_nWriteMode);
  return r;
}

BOOL CModbusRecord::FitsBlock(const CBlockObj& b) const {
  // Comparing the type as well as the class keeps a read block's record from fitting a write
  // block, since both are CBlockMR.
  return b.m_nType == nType && dynamic_cast<const CBlockMR*>(&b) != nullptr;
}

void CModbusRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param6(b) = nCycle;
  // The reference cast throws std::bad_cast on another class; FitsBlock tests for this same class.
  CBlockMR& mr = dynamic_cast<CBlockMR&>(b);
  SlaveAddr(mr) = bySlaveAddr;
  Command(mr) = byCommand;
  Function(mr) = byFunction;
  RegAddr(mr) = wRegAddr;
  Count(mr) = wCount;
  Data1(mr) = wData1;
  DataArea(mr) = nDataArea;
  DataAddr(mr) = wDataAddr;
  Data2(mr) = wData2;
  StrData1(mr) = strData1;
  StrData2(mr) = strData2;
  Port(mr) = nPort;
  WriteMode(mr) = byWriteMode;
}

// ---- the page ------------------------------------------------------------------------------------

void CModbusPropPage::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  // The edit objects are attached to their controls here, because OnInitDialog and ComputeRequest
  // use them directly.
  DDX_Control(pDX, IDC_MB_DATA1, m_editData1);
  DDX_Control(pDX, IDC_MB_DATA2, m_editData2);
  DDX_Text(pDX, IDC_MB_CYCLE, m_nCycle);
  DDV_MinMaxInt(pDX, m_nCycle, 0, modbusrequest::kCycleHigh);
  DDX_Text(pDX, IDC_MB_SLAVE, m_nSlaveAddr);
  DDV_MinMaxInt(pDX, m_nSlaveAddr, 0, 255);
  DDX_CBIndex(pDX, IDC_MB_PORT, m_nPort);
  DDX_CBIndex(pDX, IDC_MB_COMMAND, m_nCommand);
  DDX_Text(pDX, IDC_MB_REGISTER, m_nRegAddr);
  DDV_MinMaxInt(pDX, m_nRegAddr, 0, 65535);
  DDX_Text(pDX, IDC_MB_COUNT, m_nCount);
  // The upper limit depends on the command, so the command must be exchanged before this check.
  DDV_MinMaxInt(pDX, m_nCount, 1, pagerules::ModbusCountMax(m_nBlockType, m_nCommand));
  // The radio pair gives 0 for automatic and 1 for manual, the value UpdateModeControls tests for.
  DDX_Radio(pDX, IDC_MB_AUTO, m_nWriteMode);
  DDX_CBIndex(pDX, IDC_MB_AREA, m_nDataArea);
  DDX_Text(pDX, IDC_MB_DATA_ADDRESS, m_nDataAddr);
  DDX_Text(pDX, IDC_MB_DATA1, m_strData1);
  // Four hexadecimal digits fill one WORD: "FFFF" is 65535.
  DDV_MaxChars(pDX, m_strData1, 4);
  DDX_Text(pDX, IDC_MB_DATA2, m_strData2);
  DDV_MaxChars(pDX, m_strData2, 4);
}

BOOL CModbusPropPage::OnInitDialog() {
  // The stored function code names the command; the lists before the
  // exchange selects their entries.
  if (m_byFunction != 0) {
    const int nCommand = pagerules::ModbusCommandOf(m_byFunction);
    // A function code that names no command leaves the stored command in place.
    if (nCommand >= 0) m_nCommand = nCommand;
  }
  if (auto* pPort = static_cast<CComboBox*>(GetDlgItem(IDC_MB_PORT))) {
    pPort->ResetContent();
    // The position in the list is the stored port number, so the order must stay: the second entry
    // is port 1.
    for (const char16_t* psz : {u"COM0(RS232)", u"COM1(RS485)", u"COM2(RS485)"}) pPort->AddString(psz);
  }
  if (auto* pCommand = static_cast<CComboBox*>(GetDlgItem(IDC_MB_COMMAND))) {
    pCommand->ResetContent();
    for (int n = 0; n < pagerules::kModbusCommands; ++n)
      pCommand->AddString(pagerules::ModbusCommandText(m_nBlockType, n));
  }
  // The stored area is a position in this list, so the list must be the one that belongs to the
  // stored command.
  FillAreas(m_nCommand);
  // Unlike the other pages, this one leaves the name open past 256 named
  // blocks.
  CBlockPage::OnInitDialog();
  // Five digits are enough for register 65535, three for slave 255.
  for (UINT nID : {IDC_MB_SLAVE, IDC_MB_REGISTER, IDC_MB_COUNT, IDC_MB_DATA_ADDRESS})
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID))))
      pEdit->LimitText(nID == IDC_MB_REGISTER ? 5 : 3);
  m_editData1.LimitText(4);
  m_editData2.LimitText(4);
  // Runs after the exchange, when list and member agree on the command, so the kind is unchanged
  // and the stored area survives. It also applies the limits and enabled states to the values just
  // shown.
  OnSelchangeCommand();
  UpdateModeControls();
  // The tip window has to exist before tools are added to it.
  CreateTip();
  AddRangeTip(IDC_MB_SLAVE, 0, 255);
  AddRangeTip(IDC_MB_REGISTER, 0, 65535);
  m_tip.AddTool(GetDlgItem(IDC_MB_DATA1), kHexHint);
  m_tip.AddTool(GetDlgItem(IDC_MB_DATA2), kHexHint);
  // These two ranges change with the command or area, so GetTipText works them out on request
  // instead of using a fixed range.
  AddQueryTip(IDC_MB_COUNT);
  AddQueryTip(IDC_MB_DATA_ADDRESS);
  CFenraDoc* pDoc = GetDoc();
  if (pDoc && !pDoc->IsNewerSeries()) ShowIds({IDC_MB_CYCLE_LABEL, IDC_MB_CYCLE, IDC_MB_CYCLE_NOTE}, FALSE);
  else AddRangeTip(IDC_MB_CYCLE, 0, modbusrequest::kCycleHigh);
  m_bReady = TRUE;
  return TRUE;
}

void CModbusPropPage::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_MB_CYCLE_LABEL, IDC_MB_CYCLE_NOTE, 1355, 1356, 1357, 1358, 1359, 1360, 1361,
                IDC_MB_AUTO, IDC_MB_MANUAL, IDC_MB_CONFIG, IDC_MB_HEX_LABEL1});
  TranslateControl(this, IDC_MB_HEX_LABEL2, static_cast<WORD>(IDC_MB_HEX_LABEL1));
}

// The list's selection can be newer than m_nCommand, which is the fallback when the list is
// missing or has no selection.
int CModbusPropPage::CurrentCommand() const {
  auto* pCommand = static_cast<CComboBox*>(GetDlgItem(IDC_MB_COMMAND));
  const int nSel = pCommand ? pCommand->GetCurSel() : -1;
  return nSel >= 0 ? nSel : m_nCommand;
}

// Gives -1 without a list or a selection; OnSelchangeCommand turns that into 0.
int CModbusPropPage::CurrentArea() const {
  auto* pArea = static_cast<CComboBox*>(GetDlgItem(IDC_MB_AREA));
  return pArea ? pArea->GetCurSel() : -1;
}

void CModbusPropPage::FillAreas(int nCommand) {
  auto* pArea = static_cast<CComboBox*>(GetDlgItem(IDC_MB_AREA));
  if (!pArea) return;
  // Clearing the list also drops its selection, so a caller that wants to keep the area must read
  // it beforehand and select it again.
  pArea->ResetContent();
  int nCount = 0;
  const pagerules::ModbusArea* pAreas = pagerules::ModbusAreas(m_nBlockType, nCommand, &nCount);
  for (int i = 0; i < nCount; ++i) pArea->AddString(pAreas[i].pszName);
}

void CModbusPropPage::OnSelchangeCommand() {
  const int nCommand = CurrentCommand();
  // The old area and the old command's kind are both read before FillAreas and the assignment to
  // m_nCommand replace them.
  const int nOldArea = std::max(CurrentArea(), 0);
  const BOOL bSameKind =
      pagerules::IsModbusBitCommand(m_nBlockType, nCommand) == pagerules::IsModbusBitCommand(m_nBlockType, m_nCommand);
  FillAreas(nCommand);
  // Moving from one bit command to another with area 2 selected keeps 2; moving to a command of
  // the other kind starts again at 0.
  if (auto* pArea = static_cast<CComboBox*>(GetDlgItem(IDC_MB_AREA))) pArea->SetCurSel(bSameKind ? nOldArea : 0);
  if (pagerules::IsModbusFixedCount(m_nBlockType, nCommand)) SetDlgItemText(IDC_MB_COUNT, u"1");
  // From here on m_nCommand is the command that the next change is compared with.
  m_nCommand = nCommand;
  UpdateModeControls();
  // The number already in the field may be too large for the new command, so count and address are
  // held to their limits again.
  OnUpdateCount();
  OnUpdateDataAddr();
  if (m_bReady) SetModified(TRUE);
}

void CModbusPropPage::UpdateModeControls() {
  const BOOL bWrite = m_nBlockType == 814;
  // Only type 814 can be manual. Manual mode opens the two value fields and closes area and
  // address; a read block always has it the other way round.
  const BOOL bManual = bWrite && m_nWriteMode == 1;
  EnableIds({IDC_MB_AUTO, IDC_MB_MANUAL}, bWrite);
  EnableIds({IDC_MB_AREA, IDC_MB_DATA_ADDRESS}, !bManual);
  EnableIds({IDC_MB_DATA1, IDC_MB_DATA2}, bManual);
  // The coil dialog is offered only where typed values stand for single coils.
  EnableIds({IDC_MB_CONFIG}, bManual && pagerules::IsModbusCoilWrite(m_nBlockType, CurrentCommand()));
  EnableIds({IDC_MB_COUNT}, !pagerules::IsModbusFixedCount(m_nBlockType, CurrentCommand()));
}

void CModbusPropPage::OnUpdateCount() {
  const int nCommand = CurrentCommand();
  HoldEditNumber(IDC_MB_COUNT, [&](int n) { return pagerules::ClampModbusCount(m_nBlockType, nCommand, n); });
  if (m_bReady) SetModified(TRUE);
}

void CModbusPropPage::OnUpdateDataAddr() {
  const int nBound = pagerules::ModbusDataAddressBound(m_nBlockType, CurrentCommand(), CurrentArea());
  // Only the upper side is limited here: with a bound of 100, 250 becomes 100 and 40 stays.
  HoldEditNumber(IDC_MB_DATA_ADDRESS, [nBound](int n) { return std::min(n, nBound); });
  if (m_bReady) SetModified(TRUE);
}

void CModbusPropPage::ComputeRequest() {
  // With a window the controls are read, as they may hold input no exchange has saved yet; without
  // one the members serve instead.
  const BOOL bWindow = m_hWnd != nullptr;
  pagerules::ModbusRequestData r;
  r.nType = m_nBlockType;
  r.nCommand = bWindow ? CurrentCommand() : m_nCommand;
  // The function follows from block type and command together, so the command has to be settled
  // first.
  r.nFunction = pagerules::ModbusFunctionOf(m_nBlockType, r.nCommand);
  r.nWriteMode = m_nWriteMode;
  r.nArea = bWindow ? CurrentArea() : m_nDataArea;
  r.nDataAddr = bWindow ? TextToInt(GetDlgItem(IDC_MB_DATA_ADDRESS)->GetWindowText()) : m_nDataAddr;
  r.nCount = bWindow ? TextToInt(GetDlgItem(IDC_MB_COUNT)->GetWindowText()) : m_nCount;
  r.strData1 = bWindow ? m_editData1.GetWindowText() : m_strData1;
  r.strData2 = bWindow ? m_editData2.GetWindowText() : m_strData2;
  m_byFunction = static_cast<BYTE>(r.nFunction);
  pagerules::ComputeModbusDataWords(r, &m_wData1, &m_wData2);
}

void CModbusPropPage::OnConfig() {
  CSetCoilState dlg(this);
  // Command and count decide which coils can be set, so the dialog gets them as currently shown,
  // not as last saved.
  dlg.m_nCommand = CurrentCommand();
  dlg.m_nCount = TextToInt(GetDlgItem(IDC_MB_COUNT)->GetWindowText());
  dlg.m_strData1 = m_editData1.GetWindowText();
  dlg.m_strData2 = m_editData2.GetWindowText();
  // Cancel leaves both edit fields as they were.
  if (dlg.DoModal() != IDOK) return;
  // Setting an edit's text raises EN_CHANGE, which OnCommand passes to OnChanged, so no separate
  // call is needed here.
  m_editData1.SetWindowText(dlg.m_strData1);
  m_editData2.SetWindowText(dlg.m_strData2);
}

CString CModbusPropPage::GetTipText(UINT nID) {
  if (nID == IDC_MB_COUNT) return RangeHint(1, pagerules::ModbusCountMax(m_nBlockType, CurrentCommand()));
  if (nID == IDC_MB_DATA_ADDRESS)
    return RangeHint(0, pagerules::ModbusDataAddressBound(m_nBlockType, CurrentCommand(), CurrentArea()));
  return CBlockPage::GetTipText(nID);
}

BOOL CModbusPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  switch (nCode) {
    case CBN_SELCHANGE:
      if (nID == IDC_MB_COMMAND) OnSelchangeCommand();
      else if (nID == IDC_MB_AREA) OnUpdateDataAddr();
      else if (nID == IDC_MB_PORT) OnChanged();
      else break;
      return TRUE;
    // EN_UPDATE arrives before the edit redraws, so a number beyond the limit can be replaced
    // before it appears. The fields below, which need no such hold, use EN_CHANGE.
    case EN_UPDATE:
      if (nID == IDC_MB_COUNT) OnUpdateCount();
      else if (nID == IDC_MB_DATA_ADDRESS) OnUpdateDataAddr();
      else break;
      return TRUE;
    case EN_CHANGE:
      if (nID != IDC_MB_CYCLE && nID != IDC_MB_SLAVE && nID != IDC_MB_REGISTER && nID != IDC_MB_DATA1 &&
          nID != IDC_MB_DATA2)
        break;
      // Filling the fields during initialisation raises EN_CHANGE too; the flag keeps that from
      // counting as a user's edit.
      if (m_bReady) OnChanged();
      return TRUE;
    case BN_CLICKED:
      if (nID == IDC_MB_AUTO || nID == IDC_MB_MANUAL) {
        // The member is set at once because UpdateModeControls reads it, not the radio buttons.
        m_nWriteMode = nID == IDC_MB_MANUAL;
        UpdateModeControls();
        OnUpdateCount();
      } else if (nID == IDC_MB_CONFIG) {
        OnConfig();
      } else {
        break;
      }
      return TRUE;
    default: break;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CModbusPropPage::OnOK() {
  // Must come before the base class call, so that the function code and data words match the
  // controls when the page is accepted.
  ComputeRequest();
  CBlockPage::OnOK();
}
