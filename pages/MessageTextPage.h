// The message text block's parameter page (type 810): CMessageTexts_New for
// the newer series (two character sets of 4 x 24 cells, ticker settings and
// nine insert commands) and CMessageTexts for the older one (one set of
// 4 x 12 cells, parameters only, one per line). Both edit the block name,
// priority, acknowledge and protection flags and the message's cells and
// value elements in the character grid; the block sheet copies the fields in
// and out (MessageTextExchange.cpp), the page's OK writes the elements.
#pragma once

#include <memory>
#include <vector>

#include "controls/StyledButton.h"
#include "messagetext/GridCtrl.h"
#include "messagetext/CharacterPalette.h"
#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

class CAllPropertySheet;
class CBlockMSGTEXT;
class CBlockObj;
class CFenraDoc;
class CFenraView;
class CMessageTexts;
class CMessageTexts_New;

// What the two pages share: the common fields, the lists of blocks,
// parameters and free priorities, the grid and its elements.
class CMessageTextPageBase : public CBlockPage {
  DECLARE_DYNAMIC(CMessageTextPageBase)

 public:
  explicit CMessageTextPageBase(UINT nTemplate);
  ~CMessageTextPageBase() override;

  BOOL m_bAcknowledge = FALSE;
  BOOL m_bProtection = FALSE;
  int m_nPriority = 0;
  // The diagram view the page lists the document's blocks from (the
  // sheet's, taken when the window is made; NULL: none).
  CFenraView* m_pView = nullptr;

  // The sheet's hooks: the fields both series share (MessageTextExchange.cpp).
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;

  CGridCtrl m_Grid;
  CBlockObj* m_pTargetBlock = nullptr;
  BOOL m_bInsertEnabled = FALSE;
  int m_nLastBlockSel = -1;

  // The document the page edits in (the view's), or NULL.
  CFenraDoc* Document() const;
  // The message block itself, or NULL.
  CBlockMSGTEXT* MessageBlock() const;
  virtual BOOL IsOlderSeries() const = 0;

  // The priorities the list offers: the free ones and the block's own.
  static CArray<int, int> OfferedPriorities(const CFenraDoc* pDoc, const int* pbUsed, int nOwnBlockId);
  // Whether the block list offers a block (older series: 855 too).
  static BOOL ListsBlock(const CBlockObj* pBlock, BOOL bOlderSeries);

  // The last press in the grid (the target when the focus cell is invalid).
  CGridCellPos InsertTarget() const;
  // The parameter the two lists choose: its block (or NULL), number, width
  // and position. FALSE when neither list has a selection.
  BOOL GetChosenParameter(CBlockObj** ppBlock, int* pParamId, int* pIndex) const;

  // Copy and Cut while the grid has a selected cell; Paste while the
  // clipboard holds text.
  void OnUpdateEditCopyCut(CCmdUI* pCmdUI);
  void OnUpdateEditPaste(CCmdUI* pCmdUI);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnSize(UINT nType, int cx, int cy) override;
  DECLARE_MESSAGE_MAP()

  // Grid rows and columns with the set's cells; nColumns 25 or 13.
  void FillGrid(const CString* pCells, int nColumns, BOOL bMarkWide);
  void ReadGrid(CString* pCells, int nColumns, int nFirstRow, int nFirstCol) const;
  void FillLists();
  void OnSelchangeBlockList();
  void OnSelchangeParamList(UINT nList);
  // Copies a block's widget lists.
  void LoadWidgets(CArray<CWidget*, CWidget*>* pFrom, CObArray* pTo);
  void StoreWidgets(const CObArray* pFrom, CArray<CWidget*, CWidget*>* pTo);
  // Removes elements of the displayed set placed at line or column 0 or less.
  void DropUnplacedWidgets();
  void ShowRefusal() const;
  virtual void InsertParameter() = 0;
  void AddTips(std::initializer_list<UINT> ids);
  // The page's buttons and controls by id.
  BOOL IsChecked(UINT nId) const;
  void SetChecked(UINT nId, BOOL bCheck) const;
  void EnableControl(UINT nId, BOOL bEnable) const;

  CSize m_sizeClient{-1, -1};
  // The page's controls (for the move on a resize).
  std::vector<UINT> m_controlIds;
  int m_nGridColumns = 25;
};

class CMessageTexts_New : public CMessageTextPageBase, public CSpecialCharsOwner {
  DECLARE_DYNCREATE(CMessageTexts_New)

 public:
  CMessageTexts_New();
  ~CMessageTexts_New() override;

  int m_nCharSet = 0;
  BOOL m_bCharSetEnabled[2] = {TRUE, FALSE};
  int m_nTickerMode[2] = {0, 0};
  BOOL m_bTickerLine[4][2] = {};
  BOOL m_bShowDetails = FALSE;
  CString m_strCells1[5][25];
  CString m_strCells2[5][25];
  CSpecialChars* m_pSpecialChars = nullptr;

  BOOL IsOlderSeries() const override { return FALSE; }
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;
  // The character set radios with the names of the document's two sets.
  void ShowCharSetNames();
  // The fourteen settings of the block, in its order.
  void GetSettings(int* pSettings) const;
  void SetSettings(const int* pSettings);

  // Apply in simulation: the grid's cells into the set on display and the
  // working elements into the set's store.
  void TakeGridIntoMembers();

  // ---- switching sets ----
  // Leaves the set on display (kept, or cleared when bClear) and shows the other.
  void SwitchCharSet(BOOL bClear);
  void OnCharSetRadio(UINT nId);
  void OnEnableCharSet(UINT nId);

  // ---- inserting ----
  void OnInsertParameter() { InsertParameter(); }
  void OnInsertAI();
  void OnInsertAM();
  void OnInsertStatusName();
  void OnInsertScaleTime();
  void OnInsertGraphic(int nKind);
  void OnInsertGraph();
  void OnInsertSpecialChar();
  CWidget* InsertAnalogValue(int nNumber);
  CWidget* InsertStatusName(int nNumber);
  CWidget* InsertScaleTime(int nBlockId, int nIndex);
  CWidget* InsertGraphicElement(int nBlockId, int nIndex, int nLength, int nKind);
  CWidget* InsertGraph(int nPicture);
  int CloseSpecialChars(int ch) override;
  BOOL InsertCharAtCell(int ch);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void InsertParameter() override;
  // Check and creation of an element of kind nKind, nWidth cells wide,
  // showing nParamId of nBlockId, at the target cell; NULL after the
  // refusal message.
  CWidget* PlaceElement(int nKind, int nWidth, int nBlockId, int nParamId);
  // The document holds a block that messages can show graphically.
  BOOL HasGraphicBlock() const;
  void ReadTickerControls(int nSet);
  void ShowTickerControls(int nSet);
  CObArray* StoreOf(int nSet) { return nSet == 0 ? m_Grid.m_arLineWidgetsCS1 : m_Grid.m_arLineWidgetsCS2; }

  CStyledButton m_btnScope, m_btnPointer;
};

class CMessageTexts : public CMessageTextPageBase {
  DECLARE_DYNCREATE(CMessageTexts)

 public:
  CMessageTexts();

  CString m_strCells1[5][13];
  BOOL IsOlderSeries() const override { return TRUE; }
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void InsertParameter() override;
};

// Copies of widgets from one list to another at the same indexes (NULL
// entries stay NULL); the copies are unselected.
void CopyWidgetList(const CObArray& from, CObArray& to);
void ClearWidgetList(CObArray& list);

// The record of Apply in simulation: the fields both pages share, the page
// itself (its cells and elements are read from it), and the newer page's
// fourteen settings.
class CMessageRecord : public CPageRecord {
 public:
  int nPriority = 0;
  int nAcknowledge = 0;
  int nProtection = 0;
  CMessageTexts* pOlderPage = nullptr;
  CMessageTexts_New* pNewerPage = nullptr;
  int nSettings[14] = {};

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};

// The page of the document's series: the older page below series 'Q'.
CBlockPage* NewMessageTextPage(const CFenraDoc* pDoc);
// The tall-sheet layout: a sheet taller than the screen height nScreen is cut
// off at the top of its OK button and its OK, Cancel and Apply buttons stand
// in a new column at its right.
void StackSheetButtons(CAllPropertySheet& sheet, int nScreenHeight);
