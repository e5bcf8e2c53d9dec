#include "shell/core/AppGlobals.h"

int g_nUILanguage = UI_LANGUAGE_ENGLISH;
BOOL g_bShowPropertiesAtNewFile = TRUE;
