#include "pages/FamilyTable.h"

#include "pages/BasicFunPage.h"
#include "pages/BooleanPage.h"
#include "pages/CounterPage.h"
#include "pages/HoursCounterPage.h"
#include "pages/MessageTextPage.h"
#include "pages/MultiSwitchPage.h"
#include "pages/StairwayPage.h"
#include "pages/ThresholdPage.h"
#include "pages/Timer2Page.h"
#include "pages/TimerPage.h"
#include "pages/core/SheetRules.h"

CBlockPage* NewFamilyPage(int nType, const CFenraDoc* pDoc) {
  switch (sheetrules::FamilyPageOf(nType)) {
    case sheetrules::FAMILY_BASIC: return new CBasicFunPar;
    case sheetrules::FAMILY_TIMER1: return new CSpecialFunPar;
    case sheetrules::FAMILY_TIMER2: return new CSpecialFunPar2;
    case sheetrules::FAMILY_STAIRWAY: return new CSpecialPar3;
    case sheetrules::FAMILY_MULTISWITCH: return new CSpecialPar4;
    case sheetrules::FAMILY_BOOLEAN: return new CBoolean;
    case sheetrules::FAMILY_COUNTER: return new CUpDownCounter;
    case sheetrules::FAMILY_HOURS: return new CHoursCounter;
    case sheetrules::FAMILY_THRESHOLD: return new CThresholdTrigger;
    case sheetrules::FAMILY_MESSAGE: return NewMessageTextPage(pDoc);
    default: return nullptr;
  }
}
