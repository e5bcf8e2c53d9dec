// CBlockPage: what every family parameter page shares: the block name with
// its filter and its 256-names rule, the number and type of the edited block,
// the reference permission, the "Current Parameter Value" box of simulation,
// the balloon range hints, and the way to the sheet, the view and the
// document. A family page overrides the hooks below to exchange its own
// fields with the block and to build its live record (pages/README.md).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "controls/BalloonTip.h"
#include "controls/NumberEdit.h"
#include "controls/PartsField.h"
#include "platform/ui/Afx.h"
#include "platform/ui/PropSheet.h"

class CAllPropertySheet;
class CBlockObj;
class CFenraView;
class CFenraDoc;
class CPageRecord;

// Control ids shared by the pages.
constexpr UINT IDC_BLOCK_NAME = 1266;
constexpr UINT IDC_BLOCK_NAME_LABEL = 1371;
constexpr UINT IDC_RETENTIVITY = 1024;
constexpr UINT IDC_PROTECTION = 1025;
constexpr UINT IDC_VALUE_BOX = 109;

// The integer in a text (leading blanks and a sign allowed); 0 when none;
// a number beyond the int range is held at INT_MIN or INT_MAX.
int TextToInt(const CString& strText);
// The Chinese text of a key; the English text when the map has none.
CString PageText(WORD nKey, const char16_t* pszEnglish);
// The text a balloon tip asked its owner for.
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
  // The type of the edited block (pages that serve several types read it).
  int m_nBlockType = 0;
  BOOL m_bCanReference = FALSE;
  // The value text last shown in the box.
  CString m_strCurValue;

  // ---- the family's hooks ---------------------------------------------------------
  // The block's fields into the page's members (before the window exists).
  virtual void CopyFromBlock(CBlockObj& b);
  // OK of the modal sheet: the members into the block (the sheet has written
  // the name and the comment).
  virtual void CopyToBlock(CBlockObj& b);
  // Apply of the modeless sheet: a record of the family's own class holding
  // the members (the sheet fills the name, number and comment afterwards).
  virtual std::unique_ptr<CPageRecord> NewRecord();
  // Chinese interface: the template's own control texts from the Chinese
  // map; also any caption that follows the block type, in both languages.
  virtual void TranslateControls();
  // The text of a balloon hint added with AddQueryTip, asked for each time
  // the hint shows.
  virtual CString GetTipText(UINT nID);

  // Where the "Current Parameter Value" box lies below the page.
  enum class ValueBox {
    Standard,  // B - h + 10 .. B + h
    Short,     // bottom B + h - 5
    Low,       // B - h + 30 .. B + h + 20
    Inset,     // as Standard, the text kept 1 pixel inside its rectangle
    Inside,    // B - 2h .. B - 5: within a page the sheet does not grow for
  };
  ValueBox m_nValueBox = ValueBox::Standard;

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

  // The number in an edit held by the rule: the held value is written back
  // when it differs from the typed one.
  void HoldEditNumber(UINT nID, const std::function<int(int)>& hold);
  // Shows or hides, enables or disables every control of a list.
  void ShowIds(std::initializer_list<UINT> ids, BOOL bShow);
  void EnableIds(std::initializer_list<UINT> ids, BOOL bEnable);
  // The Chinese text of each control under its own id as key.
  void TranslateIds(std::initializer_list<UINT> ids);

  // Balloon hints: the tip window once, then one tool per range-limited
  // edit, with a fixed range or a text asked from GetTipText.
  BOOL CreateTip();
  void AddRangeTip(UINT nID, int nLow, int nHigh);
  void AddQueryTip(UINT nID);

  // Makes the edits nIDs, in this order, the parts of one time, date or
  // angle: a whole value typed into one part goes on into the parts after it.
  void AttachParts(std::initializer_list<UINT> nIDs);

 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  CBalloonTip m_tip;

 protected:
  std::unique_ptr<CButton> m_pValueBox;
  std::unique_ptr<CStatic> m_pValueText;
  std::vector<std::unique_ptr<CPartsField>> m_partsFields;
  DECLARE_MESSAGE_MAP()
};
