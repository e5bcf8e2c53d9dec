// CBlockPage: what every family parameter page shares: the block name with
// its filter and its 256-names rule, the number of the edited block, the
// reference permission, the "Current Parameter Value" box of simulation, and
// the way to the sheet, the view and the document.
#pragma once

#include <memory>

#include "controls/NumberEdit.h"
#include "platform/ui/Afx.h"
#include "platform/ui/PropSheet.h"

class CAllPropertySheet;
class CFenraView;
class CFenraDoc;

// Control ids shared by the pages.
constexpr UINT IDC_BLOCK_NAME = 1266;
constexpr UINT IDC_BLOCK_NAME_LABEL = 1371;
constexpr UINT IDC_RETENTIVITY = 1024;
constexpr UINT IDC_PROTECTION = 1025;
constexpr UINT IDC_VALUE_BOX = 109;

// The integer in a text (leading blanks and a sign allowed); 0 when none.
int TextToInt(const CString& strText);
// The Chinese text of a key; the English text when the map has none.
CString PageText(WORD nKey, const char16_t* pszEnglish);
// The text a balloon tip asked its owner for.
struct NMTTDISPINFOW;
void SetTipText(NMTTDISPINFOW* pInfo, const CString& strText);
// Sets a control's text from the Chinese map by key (Chinese interface
// only; a missing key keeps the text).
void TranslateControl(CWnd* pDlg, UINT nID, WORD nKey);

class CBlockPage : public CPropertyPage {
  DECLARE_DYNAMIC(CBlockPage)

 public:
  explicit CBlockPage(UINT nIDTemplate);
  ~CBlockPage() override;

  CString m_strName;
  int m_nBlockId = -1;
  BOOL m_bCanReference = FALSE;
  // The value text last shown in the box.
  CString m_strCurValue;

  // The box below the page (simulation only); created once.
  void CreateCurrentValueBox(int nHeight);
  BOOL HasCurrentValueBox() const { return m_pValueBox != nullptr; }
  // Shows the text in the box (an empty text is not shown).
  virtual void ShowCurrentValue(const CString& strText);
  // The text the box shows now.
  CString GetShownValue() const;
  CRect m_rcValueText;

  CAllPropertySheet* GetSheet() const;
  CFenraView* GetView() const;
  CFenraDoc* GetDoc() const;
  BOOL IsSimulating() const;

 protected:
  // Edit 1266 enabled below 256 named blocks or for a named block.
  void ApplyNameRule();
  // EN_CHANGE of the name edit: the filter when the edit has the focus;
  // the page is marked modified in every case.
  void OnChangeBlockName();
  void OnChanged() { SetModified(TRUE); }
  void DoNameExchange(CDataExchange* pDX);

  std::unique_ptr<CButton> m_pValueBox;
  std::unique_ptr<CStatic> m_pValueText;
  DECLARE_MESSAGE_MAP()
};
