/*
 * Defines the shared settings with their start values: English, select mode.
 */
#include "shell/core/AppGlobals.h"

int g_nUILanguage = UI_LANGUAGE_ENGLISH;
BOOL g_bShowPropertiesAtNewFile = TRUE;
int g_nToolboxMode = 0;
int g_nToolboxBlockType = 0;
