// The pages of the I/O blocks, which choose the number a block stands for
// among those no other block of its type uses:
// - CConstantsIOPar: the terminals, digital and analog inputs and outputs
//   (600, 605, 608, 609): a module (the main unit or an extension module) and
//   a number within it, and the "High Speed" flag of I0..I3;
// - CConstantsPar: shift register bits, open connectors, flags, analog flags
//   and function keys (602, 606, 607, 610, 611): one number.
// A new number takes the block's wires, its message-text elements, its open
// sheet and the simulation panels with it.
#pragma once

#include <memory>

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_IO_MODULE_PAGE = 4576;
constexpr UINT IDD_IO_NUMBER_PAGE = 4551;
constexpr UINT IDC_IO_NUMBER = 1001;
constexpr UINT IDC_IO_MODULE = 1002;
constexpr UINT IDC_IO_NUMBER_LABEL = 1003;
constexpr UINT IDC_IO_MODULE_LABEL = 1004;
constexpr UINT IDC_IO_HIGH_SPEED = 1215;
constexpr UINT IDC_AQ_STOP_VALUES = 1233;
constexpr UINT IDC_AQ_RANGE_TYPES = 1234;
constexpr UINT IDC_M511_HINT = 1236;

// What both pages share: the number text, the index, the usage of the type's
// numbers in the document, the exchange with the block and the live record.
class CIoPageBase : public CBlockPage {
  DECLARE_DYNAMIC(CIoPageBase)

 public:
  explicit CIoPageBase(UINT nIDTemplate);

  CString m_strNumber;
  // The block's index within its type.
  int m_nIndex = 0;
  // The edited block, found when the page opens.
  CBlockObj* m_pBlock = nullptr;

  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;

 protected:
  // The usage of the type's numbers: own = m_nIndex.
  std::vector<char> UsageMap();
  BOOL IsNewer() const;
  // The number combo filled for a module; the text selected, else the first.
  void FillNumbers(int nModule, const CString& strSelect);
  CString SelectedText(UINT nID) const;
  virtual CString ModuleText() const { return CString(); }
  // The simulation page's values made whole before an Apply sends them (the
  // range of a frequency, an analog input's range from the blocks it feeds).
  void PrepareSimulationValues();
};

class CConstantsIOPar : public CIoPageBase {
  DECLARE_DYNAMIC(CConstantsIOPar)

 public:
  CConstantsIOPar();
  CString m_strModule = u"Main";
  BOOL m_bHighSpeed = FALSE;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;
  // m_nIndex from the two combos.
  void ComputeIndex();

 protected:
  CString ModuleText() const override;
  void OnSelchangeModule();
  void UpdateHighSpeed();
  void OnAnalogOutputSettings();
};

class CConstantsPar : public CIoPageBase {
  DECLARE_DYNAMIC(CConstantsPar)

 public:
  CConstantsPar();
  ~CConstantsPar() override;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void TranslateControls() override;

 protected:
  // Flags: the hint below the combo that M511 is the message character set flag.
  void UpdateM511Label();
  std::unique_ptr<CStatic> m_pM511Label;
};

// The I/O blocks' live record: the number and module texts, the high-speed
// flag; the view gives the block its new number with everything that follows.
class CIoRecord : public CPageRecord {
 public:
  int nType = 0;
  CString strNumber;
  CString strModule;
  BOOL bHighSpeed = FALSE;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
