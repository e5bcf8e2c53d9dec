/*
 * Moves the settings of a serial send and receive frame between a block, a dialog page and a
 * detached record. CopyFromBlock loads the members and the dialog exchange shows them; during
 * editing, OnCommand keeps the character bytes current, holds the addresses and marks the page
 * modified. CopyToBlock and the record's ApplyFields both end in CUdcRecord::Write, so the way
 * back into the block parameters is spelled out once. The four frame characters share one index
 * order across the arrays: transmit start, transmit end, receive start, receive end.
 */
#include "pages/UdcPage.h"

#include "blocks/ModbusRequest.h"
#include "blocks/PageRanges.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockMisc.h"
#include "pages/core/UdcRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CUDC, CBlockPage)

namespace {

// Each character's check box and edit, in the order of m_byChar.
struct CharControls {
  UINT nCheck;
  UINT nEdit;
};
// Row i belongs to m_byChar[i], m_editChar[i] and entry i of the check and text arrays in
// DoDataExchange. Moving a row alone would pair a box with another character's byte.
constexpr CharControls kChars[4] = {{IDC_UDC_TX_START, IDC_UDC_TX_START_CHAR},
                                    {IDC_UDC_TX_END, IDC_UDC_TX_END_CHAR},
                                    {IDC_UDC_RX_START, IDC_UDC_RX_START_CHAR},
                                    {IDC_UDC_RX_END, IDC_UDC_RX_END_CHAR}};

constexpr const char16_t* kCharHint = u"Number(Hex) between 0x00 and 0xFF";

// Reads the box itself, because the BOOL member follows only at the next exchange. A missing
// control counts as unchecked.
BOOL IsChecked(CWnd* pPage, UINT nID) {
  auto* pBox = static_cast<CButton*>(pPage->GetDlgItem(static_cast<int>(nID)));
  return pBox && pBox->GetCheck() == BST_CHECKED;
}

}  // namespace

void CUDC::CopyFromBlock(CBlockObj& b) {
  m_nComPort = ParamArr(b, 2);
  m_nCycle = Param6(b);
  m_bProtection = Param3(b);
  m_bTxStartChar = Param19(b);
  m_bTxEndChar = Param1(b);
  m_bRxStartChar = ParamArr(b, 4);
  m_bRxEndChar = Param16(b);
  // The order is that of the UDC_ constants, so Write returns each byte to the parameter it came
  // from.
  const int anChar[4] = {Param5(b), ParamArr(b, 1), Param4(b), ParamArr(b, 0)};
  CString* const apText[4] = {&m_strTxStartChar, &m_strTxEndChar, &m_strRxStartChar, &m_strRxEndChar};
  for (int i = 0; i < 4; ++i) {
    // Just the low byte is kept, so 0x141 becomes 0x41; the text is made from the unmasked value.
    m_byChar[i] = static_cast<BYTE>(anChar[i] & 0xFF);
    *apText[i] = pagerules::UdcCharText(anChar[i]);
  }
  m_nTxArea = ParamArr(b, 6);
  m_nTxAddress = Param18(b);
  m_nTxCount = ParamArr(b, 8);
  m_nRxArea = ParamArr(b, 5);
  m_nRxAddress = Param17(b);
  m_nRxCount = ParamArr(b, 7);
}

// Goes through a record so that this path and ApplyFields cannot drift apart in which parameter
// takes which field.
void CUDC::CopyToBlock(CBlockObj& b) {
  const std::unique_ptr<CPageRecord> r = NewRecord();
  static_cast<const CUdcRecord&>(*r).Write(b);
}

std::unique_ptr<CPageRecord> CUDC::NewRecord() {
  auto r = std::make_unique<CUdcRecord>();
  r->nComPort = m_nComPort;
  r->nCycle = m_nCycle;
  r->nProtection = m_bProtection;
  r->nTxStart = m_bTxStartChar;
  r->nTxEnd = m_bTxEndChar;
  r->nRxStart = m_bRxStartChar;
  r->nRxEnd = m_bRxEndChar;
  for (int i = 0; i < 4; ++i) r->byChar[i] = m_byChar[i];
  r->nTxArea = m_nTxArea;
  r->nTxAddress = m_nTxAddress;
  r->nTxCount = m_nTxCount;
  r->nRxArea = m_nRxArea;
  r->nRxAddress = m_nRxAddress;
  r->nRxCount = m_nRxCount;
  return r;
}

void CUdcRecord::Write(CBlockObj& b) const {
  ParamArr(b, 2) = nComPort;
  Param6(b) = nCycle;
  Param3(b) = nProtection;
  Param19(b) = nTxStart;
  Param1(b) = nTxEnd;
  ParamArr(b, 4) = nRxStart;
  Param16(b) = nRxEnd;
  Param5(b) = byChar[UDC_TX_START];
  ParamArr(b, 1) = byChar[UDC_TX_END];
  Param4(b) = byChar[UDC_RX_START];
  ParamArr(b, 0) = byChar[UDC_RX_END];
  // The areas are stored as combo positions: with the list AM, AQ, AI, a choice of AQ stores 1.
  // Reordering the lists in OnInitDialog would change the meaning of stored blocks.
  ParamArr(b, 6) = nTxArea;
  Param18(b) = nTxAddress;
  ParamArr(b, 8) = nTxCount;
  ParamArr(b, 5) = nRxArea;
  Param17(b) = nRxAddress;
  ParamArr(b, 7) = nRxCount;
}

BOOL CUdcRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockUDC*>(&b) != nullptr; }

void CUdcRecord::ApplyFields(CFenraView*, CBlockObj& b) const { Write(b); }

void CUDC::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  // The edits are attached before their texts are set further down, since the EN_CHANGE this
  // raises makes OnCommand read m_editChar.
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, static_cast<int>(kChars[i].nEdit), m_editChar[i]);
  DDX_CBIndex(pDX, IDC_UDC_PORT, m_nComPort);
  DDX_Text(pDX, IDC_UDC_CYCLE, m_nCycle);
  DDV_MinMaxInt(pDX, m_nCycle, 0, modbusrequest::kCycleHigh);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
  BOOL* const apCheck[4] = {&m_bTxStartChar, &m_bTxEndChar, &m_bRxStartChar, &m_bRxEndChar};
  CString* const apText[4] = {&m_strTxStartChar, &m_strTxEndChar, &m_strRxStartChar, &m_strRxEndChar};
  for (int i = 0; i < 4; ++i) {
    DDX_Check(pDX, static_cast<int>(kChars[i].nCheck), *apCheck[i]);
    DDX_Text(pDX, static_cast<int>(kChars[i].nEdit), *apText[i]);
    DDV_MaxChars(pDX, *apText[i], 2);
  }
  DDX_CBIndex(pDX, IDC_UDC_TX_AREA, m_nTxArea);
  DDX_Text(pDX, IDC_UDC_TX_ADDRESS, m_nTxAddress);
  DDX_Text(pDX, IDC_UDC_TX_COUNT, m_nTxCount);
  DDV_MinMaxInt(pDX, m_nTxCount, 1, pageranges::kMaxUdcCount);
  DDX_CBIndex(pDX, IDC_UDC_RX_AREA, m_nRxArea);
  DDX_Text(pDX, IDC_UDC_RX_ADDRESS, m_nRxAddress);
  DDX_Text(pDX, IDC_UDC_RX_COUNT, m_nRxCount);
  DDV_MinMaxInt(pDX, m_nRxCount, 1, pageranges::kMaxUdcCount);
}

BOOL CUDC::OnInitDialog() {
  const auto fill = [this](UINT nID, std::initializer_list<const char16_t*> entries) {
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)))) {
      pList->ResetContent();
      for (const char16_t* psz : entries) pList->AddString(psz);
    }
  };
  // The lists must be filled before the base class runs the first exchange: DDX_CBIndex selects by
  // position, and in an empty list there is nothing to select.
  fill(IDC_UDC_PORT, {u"COM0(RS232)", u"COM1(RS485)", u"COM2(RS485)"});
  fill(IDC_UDC_TX_AREA, {u"AM", u"AQ", u"AI"});
  fill(IDC_UDC_RX_AREA, {u"AM"});
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  for (int i = 0; i < 4; ++i) {
    m_editChar[i].LimitText(2);
    EnableIds({kChars[i].nEdit}, IsChecked(this, kChars[i].nCheck));
  }
  CreateTip();
  AddRangeTip(IDC_UDC_CYCLE, 0, 9999);
  AddRangeTip(IDC_UDC_TX_COUNT, 1, 127);
  AddRangeTip(IDC_UDC_RX_COUNT, 1, 127);
  for (const CharControls& c : kChars) m_tip.AddTool(GetDlgItem(static_cast<int>(c.nEdit)), kCharHint);
  // Filling the edits above raises change notifications too. Until this flag is set, OnCommand
  // handles them without marking the page modified, so opening the page does not count as an edit.
  m_bReady = TRUE;
  return TRUE;
}

void CUDC::ReadChars() {
  for (int i = 0; i < 4; ++i) m_byChar[i] = pagerules::UdcCharValue(m_editChar[i].GetWindowText());
}

void CUDC::HoldTxAddress() {
  // The limit depends on the area chosen, so this runs after a change of area as well as while the
  // address is typed. Without the combo, position 0 applies.
  auto* pArea = static_cast<CComboBox*>(GetDlgItem(IDC_UDC_TX_AREA));
  const int nArea = pArea ? pArea->GetCurSel() : 0;
  HoldEditNumber(IDC_UDC_TX_ADDRESS, [nArea](int n) { return pagerules::HoldUdcTxAddress(nArea, n); });
}

void CUDC::HoldRxAddress() { HoldEditNumber(IDC_UDC_RX_ADDRESS, pagerules::HoldUdcRxAddress); }

BOOL CUDC::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  BOOL bHandled = FALSE;
  for (int i = 0; i < 4; ++i) {
    if (nCode == BN_CLICKED && nID == kChars[i].nCheck) {
      // Clearing a character disables its edit; the character stays.
      EnableIds({kChars[i].nEdit}, IsChecked(this, nID));
      bHandled = TRUE;
    } else if (nCode == EN_CHANGE && nID == kChars[i].nEdit) {
      m_byChar[i] = pagerules::UdcCharValue(m_editChar[i].GetWindowText());
      bHandled = TRUE;
    }
  }
  if (nCode == EN_UPDATE && nID == IDC_UDC_TX_ADDRESS) {
    HoldTxAddress();
    bHandled = TRUE;
  } else if (nCode == CBN_SELCHANGE && nID == IDC_UDC_TX_AREA) {
    HoldTxAddress();
    bHandled = TRUE;
  } else if (nCode == EN_UPDATE && nID == IDC_UDC_RX_ADDRESS) {
    HoldRxAddress();
    bHandled = TRUE;
  } else if ((nCode == BN_CLICKED && nID == IDC_PROTECTION) ||
             (nCode == EN_CHANGE && (nID == IDC_UDC_CYCLE || nID == IDC_UDC_TX_COUNT || nID == IDC_UDC_RX_COUNT)) ||
             (nCode == CBN_SELCHANGE && (nID == IDC_UDC_PORT || nID == IDC_UDC_RX_AREA))) {
    bHandled = TRUE;
  }
  if (!bHandled) return CBlockPage::OnCommand(wParam, lParam);
  // Handled notifications end here and do not reach the base class, whether or not the page is
  // ready.
  if (m_bReady) SetModified(TRUE);
  return TRUE;
}

void CUDC::OnOK() {
  // The exchange fills the text members, not m_byChar, which is what NewRecord copies. The bytes
  // are therefore read from the edits before the base class completes the OK.
  ReadChars();
  CBlockPage::OnOK();
}
