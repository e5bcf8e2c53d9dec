/*
 * Lets the user pick what a data log block records and holds that choice in the list control until
 * it is saved. Choosing an entry in the block list refills the parameter list, OnAdd and OnRemove
 * change the rows, and SaveItems turns the rows into the block's items. Unlike the protection
 * flag, the items bypass the record: SaveItems writes them straight into the block found in the
 * document by m_nBlockId, and ApplyFields merely counts them.
 */
#include "pages/DataLogPage.h"

#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "document/FenraDoc.h"
#include "messagetext/core/ParamCatalogue.h"
#include "pages/core/DataLogRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CDataLog, CBlockPage)

namespace {

// An unknown type gives an empty title, as a failed Lookup leaves strTitle as it was.
CString TypeTitle(int nType) {
  CString strTitle;
  g_blockTypeTitles.Lookup(nType, strTitle);
  return strTitle;
}

}  // namespace

void CDataLog::CopyFromBlock(CBlockObj& b) { m_bProtection = Param3(b); }

void CDataLog::CopyToBlock(CBlockObj& b) {
  Param3(b) = m_bProtection;
  // Param5 holds the number of items and has to match m_aItems, so it is taken from the block's
  // own array and not from the list control.
  if (auto* pLog = dynamic_cast<CBlockDataLog*>(&b)) Param5(b) = static_cast<int>(pLog->m_aItems.GetSize());
}

std::unique_ptr<CPageRecord> CDataLog::NewRecord() {
  // The record has no items of its own, and ApplyFields counts those in the block, so the rows
  // must be saved first.
  SaveItems();
  auto r = std::make_unique<CDataLogRecord>();
  r->nProtection = m_bProtection;
  return r;
}

BOOL CDataLogRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockDataLog*>(&b) != nullptr; }

void CDataLogRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param3(b) = nProtection;
  Param5(b) = static_cast<int>(static_cast<CBlockDataLog&>(b).m_aItems.GetSize());
}

void CDataLog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_DL_ITEMS, m_listItems);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
}

BOOL CDataLog::OnInitDialog() {
  CBlockPage::OnInitDialog();
  EnableAdd(FALSE);
  const CFilling filling(m_bFilling);
  auto* pBlocks = static_cast<CListBox*>(GetDlgItem(IDC_DL_BLOCKS));
  pBlocks->ResetContent();
  InitParameterNames();
  for (const CString& strEntry : pagerules::DataLogIoCandidates(TypeTitle(608), TypeTitle(610), TypeTitle(609)))
    pBlocks->AddString(strEntry);
  if (CFenraDoc* pDoc = GetDoc()) pDoc->FillRefBlockListBox(m_nBlockId, pBlocks);
  m_listItems.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  InitColumns();
  return TRUE;
}

// Columns come first, because a parameter text needs column 1 to exist. The block column takes
// 28/64 of the width: a list 322 pixels wide leaves 320, which gives 140 and 178. The rows come
// from the block in the document; if no data log block is found there, the list stays empty.
void CDataLog::InitColumns() {
  CRect rc;
  m_listItems.GetWindowRect(&rc);
  const int nWidth = rc.Width() - 2;
  const int nBlock = 28 * nWidth / 64;
  m_listItems.InsertColumn(0, u"Block", LVCFMT_LEFT, nBlock);
  m_listItems.InsertColumn(1, u"Parameter", LVCFMT_LEFT, nWidth - nBlock - 2);
  CFenraDoc* pDoc = GetDoc();
  auto* pLog = pDoc ? dynamic_cast<CBlockDataLog*>(pDoc->FindBlockByNumber(m_nBlockId)) : nullptr;
  if (!pLog) return;
  for (int i = 0; i < pLog->m_aItems.GetSize(); ++i) {
    const int nRow = m_listItems.InsertItem(i, pLog->m_aItems[i].m_strItemText);
    m_listItems.SetItemText(nRow, 1, pLog->m_aItems[i].m_strParamText);
  }
}

// m_bCanAdd repeats the button's state for OnAdd, which a double click in the parameter list
// reaches without the button.
void CDataLog::EnableAdd(BOOL bEnable) {
  m_bCanAdd = bEnable;
  EnableIds({IDC_DL_ADD}, bEnable);
}

CString CDataLog::SelectedEntry() const {
  auto* pBlocks = static_cast<CListBox*>(GetDlgItem(IDC_DL_BLOCKS));
  CString strEntry;
  if (pBlocks && pBlocks->GetCurSel() >= 0) pBlocks->GetText(pBlocks->GetCurSel(), strEntry);
  return strEntry;
}

std::vector<std::pair<CString, CString>> CDataLog::Rows() const {
  std::vector<std::pair<CString, CString>> rows;
  for (int i = 0; i < m_listItems.GetItemCount(); ++i)
    rows.emplace_back(m_listItems.GetItemText(i, 0), m_listItems.GetItemText(i, 1));
  return rows;
}

// Numbers outside g_parameterNames are skipped, so a position in the result can differ from the
// one in params: with 3, -1 and 7, where 3 and 7 have names, the last has position 1. SaveItems
// hands the same list to DataLogParamIndex, so its order matters.
std::vector<CString> CDataLog::ParamNamesOf(const CString& strEntry) const {
  std::vector<CString> names;
  CFenraDoc* pDoc = GetDoc();
  if (!pDoc || !pagerules::IsDataLogBlockEntry(strEntry)) return names;
  const CBlockObj* pBlock = pDoc->FindBlockByNumber(pagerules::DataLogOperand(strEntry));
  if (!pBlock) return names;
  const CArray<int, int> params = GetValueParams(pBlock->m_nType);
  for (int i = 0; i < params.GetSize(); ++i)
    if (params[i] >= 0 && params[i] < g_parameterNames.GetSize()) names.push_back(g_parameterNames[params[i]]);
  return names;
}

void CDataLog::UpdateAddButton() {
  const CString strEntry = SelectedEntry();
  if (strEntry.IsEmpty()) return;
  std::vector<CString> rowEntries;
  for (const auto& row : Rows()) rowEntries.push_back(row.first);
  EnableAdd(pagerules::CanAddDataLogEntry(strEntry, rowEntries));
}

// Rebuilds the parameter list against the current rows; OnRemove calls it too, so that a removed
// parameter can be offered again.
void CDataLog::OnSelchangeBlock() {
  UpdateAddButton();
  auto* pParams = static_cast<CListBox*>(GetDlgItem(IDC_DL_PARAMS));
  const CFilling filling(m_bFilling);
  pParams->ResetContent();
  const CString strEntry = SelectedEntry();
  for (const CString& strName : pagerules::RemainingDataLogParams(strEntry, ParamNamesOf(strEntry), Rows()))
    pParams->AddString(strName);
}

void CDataLog::OnSelchangeParam() {
  auto* pParams = static_cast<CListBox*>(GetDlgItem(IDC_DL_PARAMS));
  EnableAdd(pParams->GetCurSel() >= 0);
}

void CDataLog::OnAdd() {
  if (m_listItems.GetItemCount() >= pagerules::kMaxDataLogItems) {
    AfxMessageBox(AfxLoadUiString(IDS_DATALOG_FULL), MB_ICONINFORMATION);
    return;
  }
  const CString strEntry = SelectedEntry();
  if (strEntry.IsEmpty()) return;
  const int nRow = m_listItems.GetItemCount();
  if (pagerules::IsDataLogBlockEntry(strEntry)) {
    auto* pParams = static_cast<CListBox*>(GetDlgItem(IDC_DL_PARAMS));
    const int nSel = pParams->GetCurSel();
    if (nSel < 0) return;
    CString strParam;
    pParams->GetText(nSel, strParam);
    m_listItems.InsertItem(nRow, strEntry);
    m_listItems.SetItemText(nRow, 1, strParam);
    {
      // The parameter leaves the list and with it the selection.
      const CFilling filling(m_bFilling);
      pParams->DeleteString(nSel);
      pParams->SetCurSel(-1);
    }
    // The selection has just been cleared, so this turns Add off and each further parameter has to
    // be chosen anew.
    EnableAdd(pParams->GetCurSel() >= 0);
  } else {
    if (!m_bCanAdd) return;
    m_listItems.InsertItem(nRow, strEntry);
    m_listItems.SetItemText(nRow, 1, u"");
    EnableAdd(FALSE);
  }
  SetModified(TRUE);
}

void CDataLog::OnRemove() {
  std::vector<int> selected;
  for (int i = m_listItems.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_listItems.GetNextItem(i, LVNI_SELECTED))
    selected.push_back(i);
  if (selected.empty()) return;
  // Deleting from the back keeps the remaining indexes valid. With rows 1 and 3 selected, deleting
  // 1 first would move row 3 to place 2, and the second call would hit the old row 4. Afterwards
  // the row that moved into the first gap is selected, if there is one.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) m_listItems.DeleteItem(*it);
  if (selected.front() < m_listItems.GetItemCount()) m_listItems.SetCurSel(selected.front());
  OnSelchangeBlock();
  SetModified(TRUE);
}

void CDataLog::SaveItems() {
  CFenraDoc* pDoc = GetDoc();
  auto* pLog = pDoc ? dynamic_cast<CBlockDataLog*>(pDoc->FindBlockByNumber(m_nBlockId)) : nullptr;
  // Without a list window there are no rows to read, and going on would empty the block's items.
  if (!pLog || !m_listItems.m_hWnd) return;
  const std::vector<std::pair<CString, CString>> rows = Rows();
  pLog->m_aItems.SetSize(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    DataLogItem& item = pLog->m_aItems[static_cast<int>(i)];
    // The reset clears what an earlier row left in this place, so an I/O entry inherits no block
    // pointer or parameter index.
    item = DataLogItem{};
    item.m_strItemText = rows[i].first;
    item.m_strParamText = rows[i].second;
    item.m_nBlockId = pagerules::DataLogOperand(rows[i].first);
    if (pagerules::IsDataLogBlockEntry(rows[i].first)) {
      item.m_pBlock = pDoc->FindBlockByNumber(item.m_nBlockId);
      item.m_nParamIndex = pagerules::DataLogParamIndex(rows[i].second, ParamNamesOf(rows[i].first));
    }
  }
  Param5(*pLog) = static_cast<int>(rows.size());
}

BOOL CDataLog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if ((nID == IDC_DL_BLOCKS || nID == IDC_DL_PARAMS) && m_bFilling) return TRUE;
  if (nID == IDC_DL_BLOCKS && nCode == LBN_SELCHANGE) {
    OnSelchangeBlock();
    return TRUE;
  }
  if (nID == IDC_DL_PARAMS && nCode == LBN_SELCHANGE) {
    OnSelchangeParam();
    return TRUE;
  }
  if ((nID == IDC_DL_ADD && nCode == BN_CLICKED) || (nID == IDC_DL_PARAMS && nCode == LBN_DBLCLK)) {
    OnAdd();
    return TRUE;
  }
  if (nID == IDC_DL_REMOVE && nCode == BN_CLICKED) {
    OnRemove();
    return TRUE;
  }
  if (nID == IDC_PROTECTION && nCode == BN_CLICKED) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CDataLog::OnOK() {
  // The rows are read from the control, so they are saved before the base class finishes the page.
  SaveItems();
  CBlockPage::OnOK();
}
