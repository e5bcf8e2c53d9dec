// CDataLog: the page of the data log block (911): the candidates (analog
// values, groups of eight digital inputs, flags or outputs, and the
// parameters of function blocks) and the list of at most 32 logged items.
#pragma once

#include "controls/ExtListCtrl.h"
#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_DATALOG_PAGE = 4595;
constexpr UINT IDC_DL_BLOCKS = 1120;
constexpr UINT IDC_DL_PARAMS = 1122;
constexpr UINT IDC_DL_ADD = 1121;
constexpr UINT IDC_DL_REMOVE = 1123;
constexpr UINT IDC_DL_ITEMS = 1000;
constexpr UINT IDS_DATALOG_FULL = 642;

class CDataLog : public CBlockPage {
  DECLARE_DYNAMIC(CDataLog)

 public:
  CDataLog() : CBlockPage(IDD_DATALOG_PAGE) {}
  CExtListCtrl m_listItems;
  BOOL m_bProtection = FALSE;
  BOOL m_bCanAdd = FALSE;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

  // The rows into the data log block's items, each with its operand.
  void SaveItems();

 protected:
  void InitColumns();
  void UpdateAddButton();
  void OnSelchangeBlock();
  void OnSelchangeParam();
  void OnAdd();
  void OnRemove();
  CString SelectedEntry() const;
  // The loggable parameter names of the block an entry names (none for
  // I/O entries and unknown blocks).
  std::vector<CString> ParamNamesOf(const CString& strEntry) const;
  std::vector<std::pair<CString, CString>> Rows() const;
  void EnableAdd(BOOL bEnable);
  // Set while the page fills or empties its lists: their notifications
  // then come from the page, not from the user.
  BOOL m_bFilling = FALSE;
  struct CFilling {
    explicit CFilling(BOOL& bFlag) : m_bFlag(bFlag), m_bOld(bFlag) { m_bFlag = TRUE; }
    ~CFilling() { m_bFlag = m_bOld; }
    BOOL& m_bFlag;
    BOOL m_bOld;
  };
};

// The data log's live record: the protection flag (the items went into the
// block before the record was sent).
class CDataLogRecord : public CPageRecord {
 public:
  int nProtection = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
