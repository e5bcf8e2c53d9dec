// The Inputs and Outputs panels of simulation mode: one control per input
// of the controller (a switch or push button, or a value box for an analog
// or frequency input) and one lamp or value box per output, in one row to
// the right of the "<<" button. The input and output blocks keep them
// current during the evaluation (UpdateInputControl, UpdateOutputControl).
#pragma once

#include <memory>
#include <vector>

#include "controls/DynamicDialog.h"
#include "controls/NumberEdit.h"
#include "simulation/SimButton.h"

class CBlockObj;
class CChildFrame;
class CFenraDoc;
class CFenraView;

constexpr UINT IDD_SIM_OUTPUTS = 4570, IDD_SIM_INPUTS = 4571;
constexpr UINT IDC_SIM_COLLAPSE = 1322, IDC_SIM_LABEL = 112;
constexpr UINT IDC_SIM_INPUT = 600, IDC_SIM_ANALOG_INPUT = 608, IDC_SIM_FKEY = 611, IDC_SIM_OUTPUT = 605,
               IDC_SIM_ANALOG_OUTPUT = 609;
// Widths of the controls in pixels: a button, a value column.
constexpr int SIM_NARROW_WIDTH = 27, SIM_INPUT_WIDE_WIDTH = 57, SIM_OUTPUT_WIDE_WIDTH = 86;

// The label of a block's control ("I0", "F2", "AI1", "Q3", "AQ0"); empty for
// a block that has none. In a ladder diagram a contact is labelled by its
// operand.
CString SimPanelLabel(const CBlockObj* pBlock);
// The blocks the panels show, in panel order (window-free): the Inputs panel
// the analog inputs, then the function keys, then the digital inputs (a
// ladder diagram: the first contact met per operand); the Outputs panel the
// analog outputs, then the digital outputs. Each group by ascending number.
void CollectSimInputBlocks(CFenraDoc* pDoc, std::vector<CBlockObj*>& blocks);
void CollectSimOutputBlocks(CFenraDoc* pDoc, std::vector<CBlockObj*>& blocks);
// Whether an input shows a value box (an analog input, or a digital input
// or key that simulates a frequency) rather than a button.
BOOL ShowsValueBox(const CBlockObj* pBlock);

class CSimIODlg : public cdxCDynamicBarDlg {
 public:
  CSimIODlg(UINT nIDTemplate, CChildFrame* pFrame);
  ~CSimIODlg() override;
  BOOL OnInitDialog() override;
  // The panel answers the update of its own buttons; a control without an
  // update handler stays enabled.
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {
    UpdateDialogControls(this, FALSE);
  }

  // Creates one control per block the panel shows.
  void LayoutControls();
  // Removes every control.
  void DeleteControls();
  // The block's parameters were applied during simulation: the controls are
  // made anew, then the block's control shows its state.
  virtual void RebuildControls(CBlockObj* pBlock);

  const std::vector<CBlockObj*>& GetBlocks() const { return m_listBlocks; }
  // The control of a block (its button, or its value box), NULL when none.
  CWnd* FindControl(const CBlockObj* pBlock) const;

  // A panel outside a program window works on this view.
  CFenraView* m_pView = nullptr;
  CButton m_btnCollapse;
  RECT m_rcClient = {};
  int m_nWideCount = 0;
  int m_nNarrowCount = 0;

 protected:
  struct Control {
    std::unique_ptr<CWnd> pWnd;
    BOOL bButton = FALSE;
    BOOL bLabel = FALSE;
    const CBlockObj* pBlock = nullptr;
  };
  // The entry of a block's control (not its label), NULL when none.
  const Control* FindEntry(const CBlockObj* pBlock) const;
  virtual void CollectBlocks() = 0;
  virtual void AddBlockControl(CBlockObj* pBlock) = 0;
  CFenraView* View() const;
  CFenraDoc* Document() const;
  // Where the "<<" button stands in the panel: the columns start right of it, on its row.
  CRect CollapseButtonRect() const;
  // The left edge of the next control, and the row's top and height.
  int NextLeft(int nWideWidth) const;
  void RowTopHeight(int* pTop, int* pHeight) const;
  CSimImageButton* AddButton(CBlockObj* pBlock, UINT nID);
  // A value column: an edit (upper half) and a label (lower half).
  CWnd* AddValueColumn(CBlockObj* pBlock, UINT nID, int nWidth, BOOL bReadOnly);
  void Register(CWnd* pWnd);

  CChildFrame* m_pFrame;
  std::vector<CBlockObj*> m_listBlocks;
  std::vector<Control> m_listControls;
  int m_nWideWidth = SIM_INPUT_WIDE_WIDTH;
};

class CSimInputDlg : public CSimIODlg {
 public:
  explicit CSimInputDlg(CChildFrame* pFrame) : CSimIODlg(IDD_SIM_INPUTS, pFrame) {}
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The block's control follows its state: the button's image its output,
  // the value box its simulated value.
  void UpdateInputControl(CBlockObj* pBlock);
  // A click on a switch toggles its input (function block diagrams).
  void OnInputButton();
  // A value typed into a box becomes the input's simulated value (clamped
  // into its range).
  void OnValueEditUpdate();
  // Switches the input of a button (window-free part of the click).
  void ToggleInput(CBlockObj* pBlock);
  void RebuildControls(CBlockObj* pBlock) override;

 protected:
  DECLARE_MESSAGE_MAP()
  void CollectBlocks() override;
  void AddBlockControl(CBlockObj* pBlock) override;

 private:
  CBlockObj* BlockOfButton(HWND hWnd) const;
  // Whether a click switches an input now: while the program runs and no
  // step is under way.
  BOOL InputsSwitch() const;
  // Sets a switch's input and shows it on the panel and the diagram.
  void SetInput(CBlockObj* pBlock, int nValue);
};

class CSimOutputDlg : public CSimIODlg {
 public:
  explicit CSimOutputDlg(CChildFrame* pFrame) : CSimIODlg(IDD_SIM_OUTPUTS, pFrame) { m_nWideWidth = SIM_OUTPUT_WIDE_WIDTH; }
  // The lamp of a digital output shows its output, the box of an analog
  // output its value.
  void UpdateOutputControl(CBlockObj* pBlock);
  void RebuildControls(CBlockObj* pBlock) override;

 protected:
  DECLARE_MESSAGE_MAP()
  void CollectBlocks() override;
  void AddBlockControl(CBlockObj* pBlock) override;
};
