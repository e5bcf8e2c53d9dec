// The program properties of a document as the properties sheet edits them,
// without windows: the values copied into the pages and back (with the rules
// of the older device generation), and the hardware model change (the check
// of the blocks against the chosen device and the adaptation to it).
#pragma once

#include "document/FenraDoc.h"

struct ProgramPropertyValues {
  // General
  CString strCreator, strProjectName, strInstallation, strCustomer, strDiagramNo, strChecked;
  CString strVersion[3];
  BOOL bShowAtNewFile = TRUE;
  // Comment
  CString strComment;
  // Parameter
  CString strProgramName, strPassword;
  int nRedundancy = 0;
  int nSyncTime = 5000;
  int nAIRangeType[2] = {0, 0};
  // Protect
  BOOL bCopyProtect = FALSE;
  int nTempHigh = 90, nTempLow = -20;
  // COM0-COM2
  ComPortSettings com[3];
  // LCD Setting
  CString strLogoFile;
  BOOL bLogoInverse = FALSE;
  int nLcdLanguage = 0, nLogoTime = 0, nContrast = 2, nBacklight = 0;
};

// What the sheet shows for a document: the newer generation brings its four
// LCD settings and the two AI range types; the older shows 0 for the LCD
// settings and the AI range types' initial values.
ProgramPropertyValues LoadProgramProperties(const CFenraDoc* pDoc);
// Writes the values back after OK, with the generation of the document's
// model as it is now: older generation ports keep no baud index above the
// older list (9600 instead); the older generation keeps its backlight and AI
// range types and takes the backlight as language, logo time and contrast.
// g_bShowPropertiesAtNewFile follows "Show at new file".
void StoreProgramProperties(CFenraDoc* pDoc, const ProgramPropertyValues& v);

// ---- Hardware page ---------------------------------------------------------------
// Items of the hardware tree: their item data.
constexpr int HARDWARE_ITEM_SERIES = 0, HARDWARE_ITEM_VERSION = 1;
// The model code a tree item's data applies (odd data only).
WORD HardwareItemModelCode(int nItemData);
// Whether choosing an item runs the block check: the document's series
// index is 5, 7 or 9 and the item's data is below 4.
BOOL HardwareChoiceNeedsCheck(int nDocSeriesIndex, int nItemData);
// The first block of the list the chosen device cannot run: its string id,
// with the formatted message in *pMessage; 0 when every block fits. The
// item text names the device in the reference message. loadString gives the
// string table's format (NULL: the built-in English texts).
using PropertyStringLoader = CString (*)(UINT nID);
UINT CheckBlocksForHardware(const CFenraDoc* pDoc, const CString& itemText, CString* pMessage,
                            PropertyStringLoader loadString = nullptr);
// Stores a new model in the document (series text, code, minimum firmware;
// g_wHardwareCode) and adapts the blocks and ports to it: for the older
// generation Modbus blocks request successively and fast baud rates become
// 9600; for the newer the watchdog thresholds, Modbus write slots, yearly
// timers and shift registers take values the device accepts. Then the
// blocks' memory sizes follow the model.
void ApplyHardwareModel(CFenraDoc* pDoc, WORD wNewCode);
