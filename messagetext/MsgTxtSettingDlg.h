// "Message Text Setting" (dialog 347): the document-wide settings of the
// message texts of the newer series: the character set of each of the two
// sets, the default set, the two ticker times, the analog input filter time
// and the scope time. File/Message Text Settings runs it for the active
// document; a changed character set empties, after a question, the cells of
// every message that the new set cannot show.
#pragma once

#include "platform/ui/Afx.h"

class CBlockMSGTEXT;
class CFenraDoc;

// ---- rules without a window --------------------------------------------------
// The line-by-line time the character-by-character time t suggests: ten times
// t cut down to a multiple of 100, kept within 1000..100000.
int TickerLineTimeFor(int nCharMs);
// The step the character time's spin makes from position p in direction d
// (+1, -1): to the next multiple of 100 that way; no step up below 100.
int TickerSpinDelta(int nPos, int nDirection);
// Whether a character time passes OK's check (100..10000, a multiple of 100).
BOOL IsValidTickerCharTime(int nCharMs);
// The description of a character-set index beside its list.
CString CharSetDescription(int nIndex);
// Empties the character cells of a set (rows 1-4, columns 1-24) whose text
// starts with a character of code 0x80 or above; nSet 0 or 1. The widgets
// and the characters below 0x80 stay. The number of cells emptied.
int RemoveWideCellsOfSet(CBlockMSGTEXT* pMsg, int nSet);
// The same for every message text block of the document and each set whose
// index changed.
int RemoveCellsOfChangedSets(CFenraDoc* pDoc, BOOL bSet1Changed, BOOL bSet2Changed);

// The seven settings the dialog mirrors.
struct MsgTxtSettings {
  int nCharSet1 = 0;
  int nCharSet2 = 0;
  int nDefaultCharSet = 0;
  int nTickerCharMs = 1000;
  int nTickerLineMs = 10000;
  int nAnalogFilter = 0;
  int nScopeTime = 5;
};
MsgTxtSettings ReadMsgTxtSettings(const CFenraDoc* pDoc);
void WriteMsgTxtSettings(CFenraDoc* pDoc, const MsgTxtSettings& s);

class CMsgTxtSetting : public CDialog {
 public:
  explicit CMsgTxtSetting(CWnd* pParent = nullptr);

  int m_nCharSet1 = 0;
  int m_nCharSet2 = 0;
  int m_nDefaultCharSet = 0;
  UINT m_nTickerCharMs = 1000;
  UINT m_nTickerLineMs = 10000;
  int m_nAnalogFilter = 0;
  int m_nScopeTime = 5;
  int m_nOldCharSet1 = 0;
  int m_nOldCharSet2 = 0;
  // The document whose messages a changed character set edits (the active one).
  CFenraDoc* m_pDoc = nullptr;

  void LoadFrom(const MsgTxtSettings& s);
  MsgTxtSettings Settings() const;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;
  void OnSelchangeCharSet(UINT nCombo);
};

// File/Message Text Settings for a document: runs the dialog and, on OK,
// writes the settings back. TRUE when the document changed.
BOOL RunMessageTextSettings(CFenraDoc* pDoc);
