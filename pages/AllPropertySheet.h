// CAllPropertySheet: the property sheet of a diagram block: the family page
// of its type, the comment page and, for inputs, the simulation page. Modal
// in edit mode; modeless during simulation, where OK and Apply send the
// pages' values to the view at once (WM_APPLY_BLOCK_PARAMS) and the family
// page shows the block's live value.
#pragma once

#include <functional>
#include <memory>

#include "editor/BlockSheets.h"
#include "controls/CommentPage.h"
#include "pages/SimulationPage.h"
#include "platform/ui/PropSheet.h"

class CFenraView;
class CBlockObj;
class CBlockPage;
class CWeeklyCams1;

// What the block sheet and the ladder element sheet share.
// A modeless sheet ends above its buttons: it gets its button row back,
// with OK, Cancel and Help enabled.
void RestoreModelessButtonRow(CPropertySheet& sheet);
// The button texts "OK", "Cancel", "Apply" and "Help".
void SetEnglishSheetButtons(CPropertySheet& sheet);
// OK (applies, then closes), Cancel (closes) and Apply of a modeless
// sheet; FALSE for any other command.
BOOL HandleModelessButton(CPropertySheet& sheet, UINT nID, const std::function<void()>& apply);

class CAllPropertySheet : public CPropertySheet, public CModelessBlockSheet {
  DECLARE_DYNAMIC(CAllPropertySheet)

 public:
  CAllPropertySheet(int nType, const char16_t* pszCaption, CFenraView* pView, UINT iSelectPage = 0);
  ~CAllPropertySheet() override;

  CFenraView* m_pView;
  int m_nBlockType;
  int m_nBlockId = -1;
  CComment m_pageComment;
  CBlockPage* m_pFamilyPage = nullptr;
  CSimulation* m_pSimulationPage = nullptr;
  // The program's digest after this sheet's last Apply (0: none yet).
  ULONGLONG m_nAppliedDigest = 0;
  // The weekly timer's three cam pages, after its General page.
  CWeeklyCams1* m_pCamPage[3] = {};
  // Tab titles of the Chinese interface.
  CString m_strTitles[3];
  CString m_strCamTitles[3];

  BOOL IsSimulationSheet() const { return m_bSimulationSheet; }
  // How much taller the sheet made its pages for the value box; a page
  // whose window is made afterwards (the weekly timer's cam pages) is
  // already that much taller than its template.
  int GetPageGrowth() const { return m_nPageGrowth; }
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
  // Apply: the active page's values checked, the record sent to the view,
  // the pages unchanged, one undo step.
  void OnApplyNow();
  void OnHelp();

  // CModelessBlockSheet
  int GetSheetBlockId() const override { return m_nBlockId; }
  void SetSheetBlockId(int nId) override { m_nBlockId = nId; }
  CWnd* GetSheetWnd() override { return this; }
  BOOL ShowCurrentValue(CBlockObj* pBlock) override;

 protected:
  void GrowForValueBox(int nHeight);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bSimulationSheet = FALSE;
  int m_nPageGrowth = 0;
};
