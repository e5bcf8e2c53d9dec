// The images of the simulation panels' buttons, drawn in code: Power (187 at
// rest, 188 held), Start 176, Stop 177, Suspend 186 and Resume 184, Step 200
// at rest and 197, 196, 199, 198 while a step runs, the clock button (191 at
// rest, 192 while its dialog is open), and the lamps of the Inputs and
// Outputs panels (209 off, 204 on).
#pragma once

#include "platform/core/Core.h"

constexpr UINT IDI_SIM_START = 176, IDI_SIM_STOP = 177, IDI_SIM_RESUME = 184, IDI_SIM_SUSPEND = 186,
               IDI_SIM_POWER = 187, IDI_SIM_POWER_DOWN = 188, IDI_SIM_CLOCK = 191, IDI_SIM_CLOCK_OPEN = 192,
               IDI_SIM_STEP_2 = 196, IDI_SIM_STEP_1 = 197, IDI_SIM_STEP_4 = 198, IDI_SIM_STEP_3 = 199,
               IDI_SIM_STEP = 200, IDI_LAMP_ON = 204, IDI_LAMP_OFF = 209;

// The Step button's images while a step runs, in the order of its phases.
constexpr UINT kSimStepPhaseImages[4] = {IDI_SIM_STEP_1, IDI_SIM_STEP_2, IDI_SIM_STEP_3, IDI_SIM_STEP_4};

// Registers the images once; later calls do nothing.
void RegisterSimulationIcons();
