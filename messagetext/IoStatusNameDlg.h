// "I/O status name" (dialog 384): which I/O or function block a status name
// element watches, and the two eight-character names the display shows for
// FALSE and TRUE, edited in a small grid.
#pragma once

#include "messagetext/GridCtrl.h"
#include "messagetext/core/Widget.h"
#include "platform/ui/Afx.h"

// The I/O kinds of the dialog's first list, in its order.
constexpr int IO_NAME_KINDS = 6;
constexpr int IO_NAME_FUNCTION_BLOCK = 5;

// The reference text of number n in kind nKind (0 inputs "I%d%02d", 1 outputs
// "Q%d%02d", 2 flags "M%03d", 3 function keys "F%d", 4 shift register bits
// "S%d.%d", 5 function blocks "B%04d" and the type's title).
CString FormatIoNameReference(int nKind, int n, int nBlockType = 0);
// The number a reference text of kind nKind names.
int ParseIoNameReference(int nKind, const CString& text);
// The kind of a reference text by its first letter (a ladder diagram's
// list), -1 for none.
int IoNameKindOfText(const CString& text);

class CIOSN : public CDialog {
 public:
  explicit CIOSN(CWnd* pParent = nullptr);

  static constexpr int CELLS = CWidget::STATE_ROWS * CWidget::STATE_COLUMNS;

  CWidget* m_pWidget = nullptr;
  CString m_strCells[CELLS];  // 3 x 9, row by row; row 0 and column 0 are headers
  int m_nChosenId = 0;
  int m_nTypeIndex = 0;
  int m_nIoIndex = -1;
  int m_nCharSet = 0;
  CGridCtrl m_grid;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnSelchangeIoType();
};
