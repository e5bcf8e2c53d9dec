// Which pages the block property sheet of a block type holds, how it grows
// for the live value box during simulation, and the help page of each type.
#pragma once

#include "platform/core/Core.h"

namespace sheetrules {

// The family parameter page of a type (the comment page follows it in every
// sheet; FAMILY_NONE: the comment page only).
enum FamilyPage {
  FAMILY_NONE,
  FAMILY_BASIC,          // CBasicFunPar
  FAMILY_TIMER1,         // CSpecialFunPar
  FAMILY_TIMER2,         // CSpecialFunPar2
  FAMILY_STAIRWAY,       // CSpecialPar3
  FAMILY_MULTISWITCH,    // CSpecialPar4
  FAMILY_WEEKLY,         // CWeeklyGeneral and three CWeeklyCams1
  FAMILY_YEARLY,         // CYearlyTimer
  FAMILY_ASTRO,          // CAstroClock
  FAMILY_STOPWATCH,      // CStopWatch
  FAMILY_CONSTANTS_IO,   // CConstantsIOPar
  FAMILY_CONSTANTS,      // CConstantsPar
  FAMILY_COUNTER,        // CUpDownCounter
  FAMILY_HOURS,          // CHoursCounter
  FAMILY_THRESHOLD,      // CThresholdTrigger
  FAMILY_ANALOG,         // CAnalogComparator
  FAMILY_MISC,           // CMiscRelay
  FAMILY_MESSAGE,        // CMessageTexts / CMessageTexts_New
  FAMILY_MODBUS,         // CModbusPropPage
  FAMILY_AMATH,          // CAMathMux
  FAMILY_ARAMP,          // CARAMP
  FAMILY_PI,             // CPI
  FAMILY_PWM,            // CPWM
  FAMILY_MAXMIN,         // CMaxMin
  FAMILY_AVGVAL,         // CAVGVAL
  FAMILY_MATHERR,        // CMathErr
  FAMILY_WIFI,           // CWIFI
  FAMILY_BOOLEAN,        // CBoolean
  FAMILY_MASK,           // CMask
  FAMILY_ARRAY,          // CARRMXIV
  FAMILY_MEM,            // CMEM
  FAMILY_UDC,            // CUDC
  FAMILY_QUAD,           // CQUAD
  FAMILY_DATALOG,        // CDataLog
};
FamilyPage FamilyPageOf(int nType);
// Input types get the input simulation page after the comment page.
BOOL HasSimulationPage(int nType);
// The family page shows the "Current Parameter Value" box in simulation.
BOOL HasCurrentValueBox(int nType);
// The live value of the type is the block's own value text (timers,
// counters, comparators, amplifier, mathematical instruction, multiplexer).
BOOL ShowsBlockValueText(int nType);
// The live value of the type is its time text (the weekly and yearly
// timers' simulated clock, the astronomical clock, the stopwatch, the
// mathematic instruction error detection).
BOOL ShowsTimeText(int nType);
// How much taller the family page and the sheet grow for the box (0: none).
int CurrentValueBoxHeight(int nType);

}  // namespace sheetrules
