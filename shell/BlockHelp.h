// Block help: one HTML page per block family, in English and Chinese,
// shipped in the folder "help" beside the program (or in the installed
// share folder) and shown in the desktop's browser.
#pragma once

#include "platform/ui/Afx.h"

// Help key (1000-1116) -> page name, filled by InitHelpTopicMap.
extern CMap<WORD, WORD, CString, const CString&> g_mapHelpTopics;

constexpr WORD HELP_KEY_INPUTS = 1052;   // "Inputs.htm": every type without a page of its own, and Help/Contents

// Fills g_mapHelpTopics (once, at the end of the start-up).
void InitHelpTopicMap();
// The help key of a block type code: the type's own page, else the inputs page.
WORD HelpKeyOfBlockType(int nType);
// The folder of the help pages of the interface language, ending in '/'.
// Looked for beside the executable ("help/en", "help/zh") and in the
// installed share folder ("../share/fenra/help/..."); the first one that
// exists, else the one beside the executable.
CString GetHelpFolder();
// The file shown for a help key (the folder and the key's page name).
CString GetHelpPagePath(WORD key);
// Shows the page of a help key in the desktop's browser; a missing file gives
// "Can't Find <path>, Please Check!", a page that no browser could show
// says that no browser could be started.
void ShowBlockHelp(WORD key);
// Help on a block: the page of the block type's family.
void ShowBlockTypeHelp(int nType);
