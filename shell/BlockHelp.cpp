/*
 * Leads from a block type code to a help page on disk and opens that page in the desktop's viewer.
 * One static table joins help keys, page names and block types: InitHelpTopicMap copies the key
 * and page part into g_mapHelpTopics, while HelpKeyOfBlockType searches the table itself. The map
 * has to be filled before ShowBlockHelp is of use; until then no page name is found and the inputs
 * page is taken for each key. The folder is worked out at each call from the current interface
 * language.
 */
#include "shell/BlockHelp.h"

#include <filesystem>

#include "platform/ui/ShellOpen.h"
#include "shell/ChineseText.h"
#include "shell/FenraApp.h"
#include "shell/core/AppGlobals.h"

CMap<WORD, WORD, CString, const CString&> g_mapHelpTopics;

namespace {
// One help page with the block types it serves. Several types may share a row, as 607 and 610 do,
// but a type listed in two rows would find only the first.
struct Topic {
  WORD key;
  const char16_t* page;
  // The list does not own its numbers. They live as long as kTopics because the rows are
  // aggregate-initialised; a constructor that took the list would leave it dangling. It is empty
  // for key 1052, which is reached as the fallback.
  std::initializer_list<int> types;
};
// The keys have gaps, such as 1011 to 1016, so a key is looked up and not used as an index. Both
// languages use the same page names.
const Topic kTopics[] = {
    {1000, u"TAN.htm", {875}},
    {1001, u"Stopwatch.htm", {413}},
    {1002, u"Stairway Lighting Switch.htm", {408}},
    {1003, u"Stepping Motor Control.htm", {849}},
    {1004, u"Stepping Motor Control _ Edge.htm", {850}},
    {1005, u"SQRT.htm", {865}},
    {1006, u"SIN.htm", {873}},
    {1007, u"SHR.htm", {837}},
    {1008, u"SHL.htm", {836}},
    {1009, u"Shift register.htm", {812}},
    {1010, u"Shift register bits.htm", {602}},
    {1017, u"ABS.htm", {866}},
    {1018, u"ACMX_MI_AV.htm", {845}},
    {1019, u"Analog amplifier.htm", {805}},
    {1020, u"Analog comparator.htm", {803}},
    {1021, u"Analog differential trigger.htm", {807}},
    {1022, u"Analog filter.htm", {820}},
    {1023, u"Analog inputs.htm", {608}},
    {1024, u"Analog MUX.htm", {816}},
    {1025, u"Analog outputs.htm", {609}},
    {1026, u"Analog Ramp.htm", {817}},
    {1027, u"Analog threshold trigger.htm", {804}},
    {1028, u"Analog watchdog.htm", {806}},
    {1029, u"AND with edge evaluation.htm", {301}},
    {1030, u"AND.htm", {300}},
    {1031, u"AND_MASK.htm", {838}},
    {1032, u"ARRMX_MI_AV.htm", {844}},
    {1033, u"Astronomical clock.htm", {412}},
    {1034, u"Asynchronous Pulse Generator.htm", {406}},
    {1035, u"Average Value.htm", {822}},
    {1036, u"BCD.htm", {832}},
    {1037, u"BIN.htm", {833}},
    {1038, u"COS.htm", {874}},
    {1039, u"COT.htm", {876}},
    {1040, u"CRC16.htm", {856}},
    {1041, u"CSC.htm", {878}},
    {1042, u"Data Log.htm", {911}},
    {1043, u"Edge triggered wiping relay.htm", {405}},
    {1044, u"ENCODER.htm", {848}},
    {1045, u"EVEN.htm", {861}},
    {1046, u"EXP.htm", {870}},
    {1047, u"FIX.htm", {871}},
    {1048, u"Flags.htm", {607, 610}},
    {1049, u"Function Keys.htm", {611}},
    {1050, u"GCD.htm", {867}},
    {1051, u"Hours counter.htm", {801}},
    {1052, u"Inputs.htm", {}},
    {1053, u"Latching relay.htm", {808}},
    {1054, u"LCM.htm", {868}},
    {1055, u"LOG.htm", {864}},
    {1056, u"MathDetection.htm", {823}},
    {1057, u"Mathematical instruction.htm", {815}},
    {1058, u"Max_Min.htm", {821}},
    {1059, u"MEM.htm", {847}},
    {1060, u"Message text.htm", {810}},
    {1061, u"MOD.htm", {862}},
    {1062, u"Modbus Read.htm", {813}},
    {1063, u"Modbus Write.htm", {814}},
    {1064, u"Multiple Function Switch.htm", {409}},
    {1065, u"NAND with edge evaluation.htm", {303}},
    {1066, u"NAND.htm", {302}},
    {1067, u"NAND_MASK.htm", {841}},
    {1068, u"NOR.htm", {305}},
    {1069, u"NOR_MASK.htm", {842}},
    {1070, u"NOT.htm", {307}},
    {1071, u"NOT_MASK.htm", {840}},
    {1072, u"ODD.htm", {860}},
    {1073, u"Off-Delay.htm", {401}},
    {1074, u"On-Off-Delay.htm", {402}},
    {1075, u"On_Delay.htm", {400}},
    {1076, u"Open connectors.htm", {606}},
    {1077, u"OR.htm", {304}},
    {1078, u"OR_MASK.htm", {839}},
    {1079, u"Outputs.htm", {605}},
    {1080, u"Permanent logical levels.htm", {603, 604}},
    {1081, u"PI controller.htm", {818}},
    {1082, u"POW2.htm", {869}},
    {1083, u"PTO.htm", {851}},
    {1084, u"PTOE.htm", {852}},
    {1085, u"Pulse relay.htm", {809}},
    {1086, u"PWM.htm", {819}},
    {1087, u"Quadratic equation.htm", {879}},
    {1088, u"RAND.htm", {846}},
    {1089, u"Random Generator.htm", {407}},
    {1091, u"REM.htm", {863}},
    {1092, u"Retentive On-Delay.htm", {403}},
    {1093, u"ROL.htm", {834}},
    {1094, u"ROR.htm", {835}},
    {1095, u"ROUND.htm", {872}},
    {1096, u"SEC.htm", {877}},
    {1097, u"SEG.htm", {853}},
    {1098, u"TDT.htm", {831}},
    {1099, u"Threshold trigger.htm", {802}},
    {1100, u"UDC.htm", {855}},
    {1101, u"Up_Down Counter.htm", {800}},
    {1103, u"Wiping relay.htm", {404}},
    {1104, u"Word to Bit.htm", {854}},
    {1105, u"XOR.htm", {306}},
    {1106, u"XOR_MASK.htm", {843}},
    {1107, u"Yearly timer.htm", {411}},
    {1108, u"Boolean function.htm", {830}},
    {1110, u"Weekly timer.htm", {410}},
    {1113, u"Wifi Digital Read.htm", {824}},
    {1114, u"Wifi Digital Write.htm", {825}},
    {1115, u"Wifi Analog Read.htm", {826}},
    {1116, u"Wifi Analog Write.htm", {827}},
};
// A row added or lost by accident stops the build; change this number together with the table.
static_assert(std::size(kTopics) == 106);

// The error_code form makes a missing or unreadable path count as "no folder" instead of throwing.
bool IsFolder(const CString& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path.ToUtf8(), ec);
}
}  // namespace

void InitHelpTopicMap() {
  g_mapHelpTopics.RemoveAll();
  // The hash table can be sized only while the map is empty, hence RemoveAll before it.
  g_mapHelpTopics.InitHashTable(125);
  for (const Topic& t : kTopics) g_mapHelpTopics.SetAt(t.key, t.page);
}

// Type 610 gives key 1048 and type 608 gives 1023. A type in no row, such as 999, gives 1052.
WORD HelpKeyOfBlockType(int nType) {
  for (const Topic& t : kTopics)
    for (int type : t.types)
      if (type == nType) return t.key;
  return HELP_KEY_INPUTS;
}

CString GetHelpFolder() {
  const CString language = g_nUILanguage == UI_LANGUAGE_CHINESE ? u"zh/" : u"en/";
  CString exe;
  // Without a CFenraApp the folder stays empty, and the first two candidates become relative to
  // the current directory.
  if (auto* app = dynamic_cast<CFenraApp*>(AfxGetApp())) exe = app->m_strExeFolder;
  // The parts are joined without a separator, so m_strExeFolder has to end in a slash.
  const CString beside = exe + u"help/" + language;
#ifdef FENRA_SOURCE_HELP_DIR
  const CString source = CString::FromUtf8(FENRA_SOURCE_HELP_DIR) + language;
#else
  // Without a source folder the third candidate just repeats the first.
  const CString source = beside;
#endif
  for (const CString& folder : {beside, exe + u"../share/fenra/help/" + language, source})
    if (IsFolder(folder)) return folder;
  // Returned although it does not exist, so that ShowBlockHelp can name a definite path in its
  // message.
  return beside;
}

CString GetHelpPagePath(WORD key) {
  CString page;
  // A failed lookup leaves the page empty, so the result ends in '/'. ShowBlockHelp recognises an
  // unknown key by that.
  g_mapHelpTopics.Lookup(key, page);
  return GetHelpFolder() + page;
}

void ShowBlockHelp(WORD key) {
  // A key without a page shows the folder's index: the inputs page.
  CString path = GetHelpPagePath(key);
  if (path.Right(1) == u"/") path += u"Inputs.htm";
  std::error_code ec;
  // Checked before opening, so that a missing page and a missing viewer get different messages.
  if (!std::filesystem::is_regular_file(path.ToUtf8(), ec)) {
    AfxMessageBox(CString::Formatted(UiString(IDS_HELP_PAGE_MISSING).GetString(), path.GetString()), MB_OK);
    return;
  }
  // The page is there, but the desktop may have no program to show it.
  auto noViewer = [path] {
    AfxMessageBox(CString::Formatted(UiString(IDS_NO_WEB_BROWSER).GetString(), path.GetString()),
                  MB_OK | MB_ICONEXCLAMATION);
  };
  if (!ShellOpenFile(path, noViewer)) noViewer();
}

void ShowBlockTypeHelp(int nType) { ShowBlockHelp(HelpKeyOfBlockType(nType)); }
