// The dialogs of two view commands: Go To Block (CSelectBlock) and Page
// Layout (CPageLayoutDlg). Their rules are in document/ViewLists.h.
#pragma once

#include <vector>

#include "document/ViewLists.h"
#include "platform/ui/Dialog.h"

class CFenraView;

// "Select Block": the blocks under readable names; choosing one (or typing
// the start of its name) scrolls the view to it at once.
class CSelectBlock : public CDialog {
 public:
  enum { IDD = 235, IDC_BLOCK_NUMBER = 1040, IDC_BLOCKS = 1230 };
  // pView: the view whose blocks are listed and scrolled to (may be NULL).
  explicit CSelectBlock(CFenraView* pView, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void OnChangeBlockNumber();
  void OnSelChangeBlocks();
  void OnDblClkBlocks();
  // The block number of a list index, -1 when none.
  int BlockAt(int nIndex) const;

  CMap<int, int, int, int> m_mapIndexToBlock;

 private:
  CListBox* List();
  CFenraView* m_pView;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The page grid drawn in the Page Layout dialog.
class CPagePreview : public CStatic {
 public:
  void OnPaint() override;
  int m_nPagesH = 1;
  int m_nPagesV = 1;
};

// "Page Layout": pages across and down, with a preview of the grid.
class CPageLayoutDlg : public CDialog {
 public:
  enum { IDD = 139, IDC_PAGES_H = 3500, IDC_PAGES_V = 3502, IDC_DEFAULT = 1004, IDC_PREVIEW = 1005 };
  // pDoc: the document whose blocks and wires must fit (may be NULL).
  explicit CPageLayoutDlg(CFenraDoc* pDoc, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnUpdatePagesH();
  void OnUpdatePagesV();
  void OnOK() override;

  BOOL m_bUseAsDefault = FALSE;
  int m_nPagesH = 1;
  int m_nPagesV = 1;

 private:
  void ClampEdit(int nID);
  CFenraDoc* m_pDoc;
  CPagePreview m_preview;

 protected:
  DECLARE_MESSAGE_MAP()
};
