#include "pages/BasicFunPage.h"

IMPLEMENT_DYNAMIC(CBasicFunPar, CBlockPage)

BOOL CBasicFunPar::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  return TRUE;
}
