// CSpecialPar4: the multiple function switch's page (409): the stairway
// lighting switch's page with a fourth time, the permanent light TL, and no
// pre-warning as its standard values.
#pragma once

#include "pages/StairwayPage.h"

constexpr UINT IDD_MULTISWITCH_PAGE = 4554;
constexpr UINT IDC_MFS_T_GROUP = 1007;
constexpr UINT IDC_MFS_TL_GROUP = 1015;
constexpr UINT IDC_MFS_TL_MAJOR = 1550;
constexpr UINT IDC_MFS_TL_SPIN_MAJOR = 1552;
constexpr UINT IDC_MFS_TL_SEPARATOR = 1184;
constexpr UINT IDC_MFS_TL_MINOR = 1549;
constexpr UINT IDC_MFS_TL_SPIN_MINOR = 1551;
constexpr UINT IDC_MFS_TL_BASE = 1548;
constexpr UINT IDC_MFS_TL_REFERENCE = 1546;
constexpr UINT IDC_MFS_TL_UNIT = 102;
constexpr UINT IDC_MFS_TL_BLOCK = 104;

class CSpecialPar4 : public CSpecialPar3 {
  DECLARE_DYNAMIC(CSpecialPar4)

 public:
  // Times: 0 T, 1 TL, 2 T!, 3 T!L.
  CSpecialPar4();

  std::unique_ptr<CPageRecord> NewRecord() override;
  void TranslateControls() override;

 protected:
  pagerules::StandardWarning StandardOf(int nIndex) const override;
  const TimeBlockFields& FieldOf(int i) const override;
};

// The multiple function switch's live record: the stairway's and TL.
class CMultiSwitchRecord : public CStairwayRecord {
 public:
  int nTLMinor = 0, nTLMajor = 0, nTLBase = 2, nTLRefUnit = 0, nTLRefFlag = 0;
  CBlockObj* pTLRef = nullptr;

 protected:
  BOOL FitsBlock(const CBlockObj& b) const override;
  void ApplyFields(CFenraView* pView, CBlockObj& b) const override;
  pagerules::StandardWarning StandardOf(int nIndex) const override;
};
