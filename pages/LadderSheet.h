// The sheet of a ladder contact or coil (CPropShLadIO): the operand page
// (CPropPageLadIO), where the user picks the input, output, flag, key or
// block the element stands for, the comment page, whose text is the name of
// the operand, and, for an element on an input, the input simulation page.
// Modal in edit mode; modeless during simulation, where Apply re-links the
// running element at once.
#pragma once

#include <vector>

#include "controls/CommentPage.h"
#include "editor/BlockSheets.h"
#include "pages/PageRecord.h"
#include "pages/SimulationPage.h"
#include "pages/core/LadderOperandRules.h"
#include "platform/ui/PropSheet.h"

class CBlockObj;
class CFenraDoc;
class CFenraView;
class CPropShLadIO;

constexpr UINT IDD_LADDER_OPERAND_PAGE = 4579;
constexpr UINT IDC_LAD_FIND = 1040, IDC_LAD_FIND_LABEL = 1041, IDC_LAD_LIST_LABEL = 1042, IDC_LAD_LIST = 1230;

// What the operand rules need of the document's blocks.
std::vector<pagerules::LadBlockInfo> LadderBlocksOf(const CFenraDoc& doc);

class CPropPageLadIO : public CPropertyPage {
  DECLARE_DYNAMIC(CPropPageLadIO)

 public:
  CPropPageLadIO();
  int m_nLinkId = 0;    // the operand; rewritten on OK
  int m_nBlockId = 0;   // the element's own number
  int m_nType = 700;    // the element type
  CFenraDoc* m_pDoc = nullptr;
  CPropShLadIO* m_pSheet = nullptr;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // The selected entry into m_nLinkId.
  void ParseSelection();

 protected:
  void OnDblclkList();
  void OnChangeFind();
  void OnSelchangeList() { SetModified(TRUE); }
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<pagerules::LadOperandEntry> m_entries;
  std::vector<pagerules::LadBlockInfo> m_blocks;
  CFont m_listFont;  // the operand list's
};

class CPropShLadIO : public CPropertySheet, public CModelessBlockSheet {
  DECLARE_DYNAMIC(CPropShLadIO)

 public:
  CPropShLadIO(CBlockObj* pBlock, const char16_t* pszCaption, CFenraView* pView, UINT iSelectPage = 0);
  ~CPropShLadIO() override;

  CComment m_pageComment;
  CSimulation* m_pSimulationPage = nullptr;
  // The program's digest after this sheet's last Apply (0: none yet).
  ULONGLONG m_nAppliedDigest = 0;
  CPropPageLadIO* m_pLadPage = nullptr;
  int m_nBlockType = 700;
  CFenraView* m_pView = nullptr;
  CBlockObj* m_pBlock = nullptr;

  BOOL IsSimulationSheet() const { return m_bSimulationSheet; }
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  // Apply: the active page checked, the simulation values corrected, the
  // record sent to the view, the pages unchanged, one undo step.
  void OnApplyNow();

  // CModelessBlockSheet
  int GetSheetBlockId() const override { return m_nBlockId; }
  void SetSheetBlockId(int nId) override { m_nBlockId = nId; }
  CWnd* GetSheetWnd() override { return this; }
  BOOL ShowCurrentValue(CBlockObj*) override { return FALSE; }

 private:
  BOOL m_bSimulationSheet = FALSE;
  int m_nBlockId = -1;
};

// The live record of a ladder element: its operand and, for an input, the
// simulation settings.
class CLadderRecord : public CPageRecord {
 public:
  int nLinkId = 0;
};

// Edit mode: runs the element's sheet modally; on OK the operand, its name
// and its simulation settings are stored. TRUE on OK.
BOOL RunLadderSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption);
// Simulation: the element's modeless sheet, filled, without a window yet.
CPropShLadIO* NewLadderSheet(CFenraView* pView, CBlockObj* pBlock, const CString& strCaption);
// The view's side of an Apply of a ladder sheet.
void ApplyLadderRecord(CFenraView* pView, CBlockObj* pElement, const CLadderRecord& r);

// The contact state a make (700) or break (701) contact takes when it is
// linked to the operand: from another contact on it, else from the
// operand's value (shift register bit, coil, function block).
int LadderContactStateFor(const CFenraDoc& doc, const CBlockObj* pContact, int nLink);
