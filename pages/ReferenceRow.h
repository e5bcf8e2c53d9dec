// CReferenceRow: one parameter of a page that takes either a constant or the
// value of another block. The template holds the constant's controls and a
// "Reference" push button; the row makes the block combo at run time in the
// rectangle its page chooses, fills it with the blocks that may be
// referenced, selects the referenced block's entry, and switches between the
// two forms. A page keeps one row per referable parameter and passes the
// "Reference" clicks and the combo's selection changes to the row whose ids
// they carry.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/ui/Afx.h"

class CBlockObj;
class CFenraDoc;

struct ReferenceRowIds {
  UINT nEdit = 0;    // the constant's value edit
  UINT nSpin = 0;    // its spin (0: none)
  UINT nButton = 0;  // "Reference"
  UINT nLabel = 0;   // its label or group box (0: none)
  UINT nCombo = 0;   // the run-time block combo
};

class CReferenceRow {
 public:
  // What the combo selects when the referenced block has no entry.
  enum class NoMatch { FirstEntry, NoSelection };
  // When switching the reference off forgets the block: at once, or only
  // when OK makes the two forms exclusive.
  enum class Forget { AtOnce, AtOk };

  ReferenceRowIds m_ids;
  // The controls of the constant form, hidden while the row is referenced
  // (the value edit and its spin unless a page sets more).
  std::vector<UINT> m_constantIds;
  NoMatch m_noMatch = NoMatch::FirstEntry;
  Forget m_forget = Forget::AtOnce;
  // The constant that a referenced parameter keeps at OK.
  int m_nConstantAtOk = 0;

  BOOL m_bUseRef = FALSE;
  CBlockObj* m_pRefBlock = nullptr;
  CComboBox m_cbBlock;

  void SetIds(const ReferenceRowIds& ids);
  // The combo on the common rectangle: the value edit's left and top, the
  // "Reference" button's left - 2, the edit's top + 200.
  static CRect DefaultComboRect(CWnd* pPage, const ReferenceRowIds& ids);
  // The combo from a control's top-left corner to another's right edge,
  // nHeight high (empty when either control is missing).
  static CRect SpanComboRect(CWnd* pPage, UINT nFrom, UINT nTo, int nHeight);
  void CreateCombo(CWnd* pPage, const CRect& rc);
  // Empties the combo, fills it with the blocks other than nBlockId that
  // may be referenced, and selects the referenced block's entry.
  void Fill(CFenraDoc* pDoc, int nBlockId);
  // Selects the entry of m_pRefBlock by its exact number; otherwise as
  // m_noMatch says.
  void SelectReferenced();
  // The constant's controls or the combo, as m_pRefBlock says (referenced
  // blocks only in the page's list are shown as such).
  void ShowForm(CWnd* pPage, BOOL bReferenced);
  // The "Reference" button: the flag inverted, the controls switched; on,
  // the selected entry's block is taken. Returns the new flag.
  BOOL Toggle(CWnd* pPage, CFenraDoc* pDoc);
  // The combo's selection changed: its block is taken.
  void TakeSelection(CFenraDoc* pDoc);
  // The block the combo's selected entry names, or NULL.
  CBlockObj* SelectedBlock(CFenraDoc* pDoc) const;
  // OK: the forms made exclusive. A referenced row sets its constant to
  // m_nConstantAtOk; a constant one forgets its block.
  void Normalise(int& nConstant);
  // Appends the row's tab stops: the combo or the constant's edit(s), then
  // the "Reference" button.
  void AppendTabChain(CWnd* pPage, std::vector<CWnd*>& chain, std::initializer_list<UINT> constantStops = {}) const;

  // The whole set-up of a page's row: the combo made (on the default
  // rectangle unless one is given) and filled, the form that m_bUseRef says
  // shown, "Reference" enabled by bCanReference.
  void Setup(CWnd* pPage, CFenraDoc* pDoc, int nBlockId, BOOL bCanReference, const CRect* pComboRect = nullptr);
  // A command for the row: a "Reference" click toggles, a new selection of
  // the combo is taken. TRUE when the command was the row's.
  BOOL OnCommand(CWnd* pPage, CFenraDoc* pDoc, UINT nID, int nCode);
};

// Re-chains the tab order behind a control: each window of the chain after
// the previous one (Z-order only).
void ChainTabOrder(CWnd* pAfter, const std::vector<CWnd*>& chain);
