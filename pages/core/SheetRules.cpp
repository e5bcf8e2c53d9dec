#include "pages/core/SheetRules.h"

#include <algorithm>
#include <iterator>

namespace sheetrules {

namespace {

bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

template <size_t N>
bool OneOf(int n, const int (&codes)[N]) {
  return std::find(std::begin(codes), std::end(codes), n) != std::end(codes);
}

}  // namespace

FamilyPage FamilyPageOf(int nType) {
  static const int kMisc[] = {808, 809, 812, 831, 832, 833, 853, 860, 861, 866, 867, 868};
  static const int kMaxMin[] = {821, 834, 835, 836, 837, 846, 854, 862, 863};
  static const int kArray[] = {844, 845, 849, 850, 851, 852, 856};
  static const int kStopWatch[] = {413, 820, 864, 865};
  if (In(nType, 300, 307)) return FAMILY_BASIC;
  if (OneOf(nType, {400, 401, 403, 404})) return FAMILY_TIMER1;
  if (OneOf(nType, {402, 405, 406, 407})) return FAMILY_TIMER2;
  if (nType == 408) return FAMILY_STAIRWAY;
  if (nType == 409) return FAMILY_MULTISWITCH;
  if (nType == 410) return FAMILY_WEEKLY;
  if (nType == 411) return FAMILY_YEARLY;
  if (nType == 412) return FAMILY_ASTRO;
  if (OneOf(nType, kStopWatch) || In(nType, 869, 878)) return FAMILY_STOPWATCH;
  if (OneOf(nType, {600, 605, 608, 609})) return FAMILY_CONSTANTS_IO;
  if (OneOf(nType, {601, 602, 606, 607, 610, 611})) return FAMILY_CONSTANTS;
  if (nType == 800 || nType == 848) return FAMILY_COUNTER;
  if (nType == 801) return FAMILY_HOURS;
  if (nType == 802) return FAMILY_THRESHOLD;
  if (In(nType, 803, 807)) return FAMILY_ANALOG;
  if (OneOf(nType, kMisc)) return FAMILY_MISC;
  if (nType == 810) return FAMILY_MESSAGE;
  if (nType == 813 || nType == 814) return FAMILY_MODBUS;
  if (nType == 815 || nType == 816) return FAMILY_AMATH;
  if (nType == 817) return FAMILY_ARAMP;
  if (nType == 818) return FAMILY_PI;
  if (nType == 819) return FAMILY_PWM;
  if (OneOf(nType, kMaxMin)) return FAMILY_MAXMIN;
  if (nType == 822) return FAMILY_AVGVAL;
  if (nType == 823) return FAMILY_MATHERR;
  if (In(nType, 824, 827)) return FAMILY_WIFI;
  if (nType == 830) return FAMILY_BOOLEAN;
  if (In(nType, 838, 843)) return FAMILY_MASK;
  if (OneOf(nType, kArray)) return FAMILY_ARRAY;
  if (nType == 847) return FAMILY_MEM;
  if (nType == 855) return FAMILY_UDC;
  if (nType == 879) return FAMILY_QUAD;
  if (nType == 911) return FAMILY_DATALOG;
  return FAMILY_NONE;
}

BOOL HasSimulationPage(int nType) { return OneOf(nType, {600, 601, 608, 611}); }

BOOL HasCurrentValueBox(int nType) {
  static const int kWithout[] = {808, 809, 810, 812, 813, 814, 830, 831, 832, 833, 847,
                                  860, 861, 866, 867, 868, 911};
  if (In(nType, 300, 307) || In(nType, 600, 611) || In(nType, 824, 827) || In(nType, 849, 855)) return FALSE;
  return !OneOf(nType, kWithout);
}

BOOL ShowsBlockValueText(int nType) {
  return In(nType, 400, 409) || OneOf(nType, {411, 800, 848, 803, 804, 805, 815, 816});
}

int CurrentValueBoxHeight(int nType) {
  if (!HasCurrentValueBox(nType)) return 0;
  return nType == 408 || nType == 409 ? 50 : 30;
}

HelpTopic BlockHelpTopic(int nType) {
  struct Row {
    int nType;
    HelpTopic topic;
  };
  static const Row kRows[] = {
      {300, {1030, u"AND.htm"}},
      {301, {1029, u"AND with edge evaluation.htm"}},
      {302, {1066, u"NAND.htm"}},
      {303, {1065, u"NAND with edge evaluation.htm"}},
      {304, {1077, u"OR.htm"}},
      {305, {1068, u"NOR.htm"}},
      {306, {1105, u"XOR.htm"}},
      {307, {1070, u"NOT.htm"}},
      {400, {1075, u"On_Delay.htm"}},
      {401, {1073, u"Off-Delay.htm"}},
      {402, {1074, u"On-Off-Delay.htm"}},
      {403, {1092, u"Retentive On-Delay.htm"}},
      {404, {1103, u"Wiping relay.htm"}},
      {405, {1043, u"Edge triggered wiping relay.htm"}},
      {406, {1034, u"Asynchronous Pulse Generator.htm"}},
      {407, {1089, u"Random Generator.htm"}},
      {408, {1002, u"Stairway Lighting Switch.htm"}},
      {409, {1064, u"Multiple Function Switch.htm"}},
      {410, {1110, u"Weekly timer.htm"}},
      {411, {1107, u"Yearly timer.htm"}},
      {412, {1033, u"Astronomical clock.htm"}},
      {413, {1001, u"Stopwatch.htm"}},
      {602, {1010, u"Shift register bits.htm"}},
      {603, {1080, u"Permanent logical levels.htm"}},
      {604, {1080, u"Permanent logical levels.htm"}},
      {605, {1079, u"Outputs.htm"}},
      {606, {1076, u"Open connectors.htm"}},
      {607, {1048, u"Flags.htm"}},
      {610, {1048, u"Flags.htm"}},
      {608, {1023, u"Analog inputs.htm"}},
      {609, {1025, u"Analog outputs.htm"}},
      {611, {1049, u"Function Keys.htm"}},
      {800, {1101, u"Up_Down Counter.htm"}},
      {801, {1051, u"Hours counter.htm"}},
      {802, {1099, u"Threshold trigger.htm"}},
      {803, {1020, u"Analog comparator.htm"}},
      {804, {1027, u"Analog threshold trigger.htm"}},
      {805, {1019, u"Analog amplifier.htm"}},
      {806, {1028, u"Analog watchdog.htm"}},
      {807, {1021, u"Analog differential trigger.htm"}},
      {808, {1053, u"Latching relay.htm"}},
      {809, {1085, u"Pulse relay.htm"}},
      {810, {1060, u"Message text.htm"}},
      {812, {1009, u"Shift register.htm"}},
      {813, {1062, u"Modbus Read.htm"}},
      {814, {1063, u"Modbus Write.htm"}},
      {815, {1057, u"Mathematical instruction.htm"}},
      {816, {1024, u"Analog MUX.htm"}},
      {817, {1026, u"Analog Ramp.htm"}},
      {818, {1081, u"PI controller.htm"}},
      {819, {1086, u"PWM.htm"}},
      {820, {1022, u"Analog filter.htm"}},
      {821, {1058, u"Max_Min.htm"}},
      {822, {1035, u"Average Value.htm"}},
      {823, {1056, u"MathDetection.htm"}},
      {824, {1113, u"Wifi Digital Read.htm"}},
      {825, {1114, u"Wifi Digital Write.htm"}},
      {826, {1115, u"Wifi Analog Read.htm"}},
      {827, {1116, u"Wifi Analog Write.htm"}},
      {830, {1108, u"Boolean function.htm"}},
      {831, {1098, u"TDT.htm"}},
      {832, {1036, u"BCD.htm"}},
      {833, {1037, u"BIN.htm"}},
      {834, {1093, u"ROL.htm"}},
      {835, {1094, u"ROR.htm"}},
      {836, {1008, u"SHL.htm"}},
      {837, {1007, u"SHR.htm"}},
      {838, {1031, u"AND_MASK.htm"}},
      {839, {1078, u"OR_MASK.htm"}},
      {840, {1071, u"NOT_MASK.htm"}},
      {841, {1067, u"NAND_MASK.htm"}},
      {842, {1069, u"NOR_MASK.htm"}},
      {843, {1106, u"XOR_MASK.htm"}},
      {844, {1032, u"ARRMX_MI_AV.htm"}},
      {845, {1018, u"ACMX_MI_AV.htm"}},
      {846, {1088, u"RAND.htm"}},
      {847, {1059, u"MEM.htm"}},
      {848, {1044, u"ENCODER.htm"}},
      {849, {1003, u"Stepping Motor Control.htm"}},
      {850, {1004, u"Stepping Motor Control _ Edge.htm"}},
      {851, {1083, u"PTO.htm"}},
      {852, {1084, u"PTOE.htm"}},
      {853, {1097, u"SEG.htm"}},
      {854, {1104, u"Word to Bit.htm"}},
      {855, {1100, u"UDC.htm"}},
      {856, {1040, u"CRC16.htm"}},
      {860, {1072, u"ODD.htm"}},
      {861, {1045, u"EVEN.htm"}},
      {862, {1061, u"MOD.htm"}},
      {863, {1091, u"REM.htm"}},
      {864, {1055, u"LOG.htm"}},
      {865, {1005, u"SQRT.htm"}},
      {866, {1017, u"ABS.htm"}},
      {867, {1050, u"GCD.htm"}},
      {868, {1054, u"LCM.htm"}},
      {869, {1082, u"POW2.htm"}},
      {870, {1046, u"EXP.htm"}},
      {871, {1047, u"FIX.htm"}},
      {872, {1095, u"ROUND.htm"}},
      {873, {1006, u"SIN.htm"}},
      {874, {1038, u"COS.htm"}},
      {875, {1000, u"TAN.htm"}},
      {876, {1039, u"COT.htm"}},
      {877, {1096, u"SEC.htm"}},
      {878, {1041, u"CSC.htm"}},
      {879, {1087, u"Quadratic equation.htm"}},
      {911, {1042, u"Data Log.htm"}},
  };
  for (const Row& r : kRows)
    if (r.nType == nType) return r.topic;
  return {1052, u"Inputs.htm"};
}

}  // namespace sheetrules
