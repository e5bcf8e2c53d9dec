#include "pages/FamilyTable.h"

#include "pages/BasicFunPage.h"
#include "pages/BooleanPage.h"
#include "pages/TimerPage.h"
#include "pages/core/SheetRules.h"

CBlockPage* NewFamilyPage(int nType) {
  switch (sheetrules::FamilyPageOf(nType)) {
    case sheetrules::FAMILY_BASIC: return new CBasicFunPar;
    case sheetrules::FAMILY_TIMER1: return new CSpecialFunPar;
    case sheetrules::FAMILY_BOOLEAN: return new CBoolean;
    default: return nullptr;
  }
}
