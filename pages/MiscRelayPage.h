// CMiscRelay: the page of the blocks whose settings are a few switches: the
// latching and pulse relays, the shift register (its output bit and, from
// series 'Q' on, which of the four registers it drives), the trigger date
// time and the word conversions (BCD, binary, segment display, odd, even,
// absolute value, GCD, LCM).
#pragma once

#include "pages/BlockPage.h"
#include "pages/PageRecord.h"

constexpr UINT IDD_MISC_PAGE = 4562;
constexpr UINT IDC_PRIORITY_R = 1110;
constexpr UINT IDC_PRIORITY_S = 1111;
constexpr UINT IDC_SHIFT_BIT = 1112;
constexpr UINT IDC_SHIFT_BIT_LABEL = 1113;
constexpr UINT IDC_SHIFT_INDEX = 1114;
constexpr UINT IDC_SHIFT_INDEX_LABEL = 1115;

class CMiscRelay : public CBlockPage {
  DECLARE_DYNAMIC(CMiscRelay)

 public:
  CMiscRelay();
  int m_nPriority = 0;
  int m_nShiftBit = 0;
  // The register number itself (not the list position).
  int m_nShiftIndex = 0;
  BOOL m_bRetentivity = FALSE;
  CBlockObj* m_pBlock = nullptr;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void CopyFromBlock(CBlockObj& b) override;
  void CopyToBlock(CBlockObj& b) override;
  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  // The index list is offered (a shift register from series 'Q' on).
  BOOL m_bIndexList = FALSE;
  void SetupShiftRegister();
  // The index list: the registers no other shift register uses, and its own.
  void FillShiftIndexes();
};

// The live record of the relays, the shift register and the word
// conversions; a shift register's output follows its new bit at once.
class CMiscRecord : public CPageRecord {
 public:
  int nType = 0;
  int nShiftBit = 0, nPriority = 0, nRetentivity = 0, nShiftIndex = 0;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
};
