// CMask: the page of the word mask blocks (AND, OR, NOT, NAND, NOR and XOR
// mask): the 16-bit mask as four hexadecimal digits, as 16 bits in the bit
// mask dialog, or another block's value. The NOT mask has no mask: its page
// holds the name and the protection only.
#pragma once

#include "controls/PageEdits.h"
#include "pages/BlockPage.h"
#include "pages/PageRecord.h"
#include "pages/ReferenceRow.h"

constexpr UINT IDD_MASK_PAGE = 4593;
constexpr UINT IDC_MASK_GROUP = 1007;
constexpr UINT IDC_MASK_EDIT = 1289;
constexpr UINT IDC_MASK_HEX_LABEL = 1330;
constexpr UINT IDC_MASK_SETTING = 1183;
constexpr UINT IDC_MASK_REFERENCE = 1546;
constexpr UINT IDC_MASK_BLOCK = 104;
constexpr UINT IDC_MASK_PROTECTION = 1269;

constexpr UINT IDD_BIT_MASK = 334;
constexpr UINT IDC_BIT_FIRST = 1215;  // bit n is 1215 + n

// The bit mask dialog: the mask's 16 bits as check boxes.
class CBitMaskDlg : public CDialog {
  DECLARE_DYNAMIC(CBitMaskDlg)

 public:
  CBitMaskDlg(CWnd* pParent = nullptr) : CDialog(IDD_BIT_MASK, pParent) {}
  // The mask as hexadecimal text, in and (after OK) out as "%04X".
  CString m_strMask;

  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CMask : public CBlockPage {
  DECLARE_DYNAMIC(CMask)

 public:
  CMask();
  CString m_strMask = u"0000";
  int m_nMaskValue = 0;
  BOOL m_bProtection = FALSE;
  CReferenceRow m_ref;
  CHexEdit m_editMask;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 protected:
  BOOL HasMask() const { return m_nBlockType != 840; }
  // "Setting": the bit mask dialog on the typed mask.
  void OnSetting();
  void UpdateTabOrder();
};

// The mask blocks' live record.
class CMaskRecord : public CPageRecord {
 public:
  int nType = 0;
  int nMask = 0, nProtection = 0, nRefFlag = 0;
  CBlockObj* pRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
