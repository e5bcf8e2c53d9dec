// The setting dialogs of the graphic and time value elements of a message
// text: bar graph, scope and pointer (dialog 382), scale time (383) and
// graph picture (385). A double click on an element in the grid runs them
// with the element; the insert commands of the message text pages run them
// without one and make an element from what they return.
#pragma once

#include "controls/BalloonTip.h"
#include "controls/NumberEdit.h"
#include "controls/StyledButton.h"
#include "messagetext/core/Widget.h"
#include "platform/ui/Afx.h"

class CFenraDoc;

// "B%d%s": the block number less 9000 and the type's section title.
CString FormatWidgetBlockEntry(const CBlockObj* pBlock);
// The block number of such an entry: the digits after "B" plus 9000.
int ParseWidgetBlockEntry(const CString& text);

// The block and value lists that the bar graph and scale time dialogs share:
// the blocks that may be shown graphically, and the graphic values of the
// chosen block's type.
class CWidgetBlockDlg : public CDialog {
 public:
  CWidgetBlockDlg(UINT nTemplate, CWnd* pParent);

  int m_nChosenId = 0;
  CWidget* m_pWidget = nullptr;
  int m_nValueIndex = -1;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A new block chosen: its values, the first selected.
  void OnSelchangeBlock();
  // OK's block step: FALSE (after the message) when no block is chosen;
  // otherwise the number, and an element's block and parameter.
  BOOL TakeBlock();
  void FillValues(const CBlockObj* pBlock);
  CFenraDoc* Document() const;
};

class CBarGraphDlg : public CWidgetBlockDlg {
 public:
  explicit CBarGraphDlg(CWnd* pParent = nullptr);

  int m_nKind = WIDGET_BAR;  // WIDGET_BAR, WIDGET_SCOPE or WIDGET_POINTER
  int m_nMaxValue = 1000;
  int m_nMinValue = 0;
  int m_nLength = 2;  // a bar's length in characters, a scope's time

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;

  CIntNumberEdit m_editMin{6}, m_editMax{6};
  CBalloonTip m_tip;
};

class CScaleTimeDlg : public CWidgetBlockDlg {
 public:
  explicit CScaleTimeDlg(CWnd* pParent = nullptr);

  int m_nTimeUnit = TIME_UNIT_10MS;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};

class CGraphDlg : public CDialog {
 public:
  explicit CGraphDlg(CWnd* pParent = nullptr);

  static constexpr int PICTURES = 30;
  static constexpr UINT FIRST_PICTURE_BUTTON = 1422;
  static constexpr UINT PREVIEW_BUTTON = 1452;
  static constexpr UINT FIRST_PICTURE_ICON = 386;

  int m_nPicture = 0;
  UINT m_nCurrentButton = FIRST_PICTURE_BUTTON;
  CWidget* m_pWidget = nullptr;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void ShowPreview(int nPicture);

  CStyledButton m_buttons[PICTURES + 1];  // the pictures, then the preview
};
