/*
 * Turns a block type into a new property page. FamilyPageOf first reduces the type to a family,
 * and the switch then creates the page for that family, so several types can share one page class.
 * The page headers are needed here, since creating a page and returning it as a CBlockPage takes
 * the complete class.
 */
#include "pages/FamilyTable.h"

#include "pages/AnalogComparatorPage.h"
#include "pages/AnalogMathPage.h"
#include "pages/ArrayPage.h"
#include "pages/AstroPage.h"
#include "pages/AverageValuePage.h"
#include "pages/BasicFunPage.h"
#include "pages/BooleanPage.h"
#include "pages/CounterPage.h"
#include "pages/DataLogPage.h"
#include "pages/HoursCounterPage.h"
#include "pages/IoPage.h"
#include "pages/MaskPage.h"
#include "pages/MathErrPage.h"
#include "pages/MaxMinPage.h"
#include "pages/MemPage.h"
#include "pages/MessageTextPage.h"
#include "pages/MiscRelayPage.h"
#include "pages/ModbusPage.h"
#include "pages/MultiSwitchPage.h"
#include "pages/PiPage.h"
#include "pages/PwmPage.h"
#include "pages/QuadPage.h"
#include "pages/RampPage.h"
#include "pages/StairwayPage.h"
#include "pages/StopWatchPage.h"
#include "pages/ThresholdPage.h"
#include "pages/Timer2Page.h"
#include "pages/TimerPage.h"
#include "pages/UdcPage.h"
#include "pages/WeeklyPage.h"
#include "pages/WifiPage.h"
#include "pages/YearlyPage.h"
#include "pages/core/SheetRules.h"

// A case with new makes a separate page on each call. Nothing here keeps the pointer, so it is the
// caller's to hand on or delete.
CBlockPage* NewFamilyPage(int nType, const CFenraDoc* pDoc) {
  switch (sheetrules::FamilyPageOf(nType)) {
    case sheetrules::FAMILY_BASIC: return new CBasicFunPar;
    case sheetrules::FAMILY_TIMER1: return new CSpecialFunPar;
    case sheetrules::FAMILY_TIMER2: return new CSpecialFunPar2;
    case sheetrules::FAMILY_STAIRWAY: return new CSpecialPar3;
    case sheetrules::FAMILY_MULTISWITCH: return new CSpecialPar4;
    case sheetrules::FAMILY_WEEKLY: return new CWeeklyGeneral;
    case sheetrules::FAMILY_YEARLY: return new CYearlyTimer;
    case sheetrules::FAMILY_ASTRO: return new CAstroClock;
    case sheetrules::FAMILY_BOOLEAN: return new CBoolean;
    // The up/down counter (800) and the encoder (848) share this page, which adapts its ranges and
    // controls to m_nBlockType.
    case sheetrules::FAMILY_COUNTER: return new CUpDownCounter;
    case sheetrules::FAMILY_HOURS: return new CHoursCounter;
    case sheetrules::FAMILY_THRESHOLD: return new CThresholdTrigger;
    case sheetrules::FAMILY_CONSTANTS_IO: return new CConstantsIOPar;
    case sheetrules::FAMILY_CONSTANTS: return new CConstantsPar;
    case sheetrules::FAMILY_MAXMIN: return new CMaxMin;
    case sheetrules::FAMILY_MASK: return new CMask;
    case sheetrules::FAMILY_ARRAY: return new CARRMXIV;
    case sheetrules::FAMILY_MISC: return new CMiscRelay;
    case sheetrules::FAMILY_MEM: return new CMEM;
    case sheetrules::FAMILY_MODBUS: return new CModbusPropPage;
    // The one case that uses pDoc; it leaves the creation to a function of its own, while the
    // others ignore the document.
    case sheetrules::FAMILY_MESSAGE: return NewMessageTextPage(pDoc);
    case sheetrules::FAMILY_WIFI: return new CWIFI;
    case sheetrules::FAMILY_UDC: return new CUDC;
    case sheetrules::FAMILY_DATALOG: return new CDataLog;
    case sheetrules::FAMILY_ANALOG: return new CAnalogComparator;
    case sheetrules::FAMILY_PI: return new CPI;
    case sheetrules::FAMILY_QUAD: return new CQUAD;
    case sheetrules::FAMILY_ARAMP: return new CARAMP;
    case sheetrules::FAMILY_STOPWATCH: return new CStopWatch;
    case sheetrules::FAMILY_MATHERR: return new CMathErr;
    case sheetrules::FAMILY_AMATH: return new CAMathMux;
    case sheetrules::FAMILY_PWM: return new CPWM;
    case sheetrules::FAMILY_AVGVAL: return new CAVGVAL;
    // A family without a case still compiles and yields no page, so a new family needs its case
    // here as well as its header above.
    default: return nullptr;
  }
}
