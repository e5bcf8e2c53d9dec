// The user's locale settings the numeric fields follow (decimal point, minus
// sign), read from the process environment's locale (LC_NUMERIC).
#pragma once

#include "platform/core/String.h"
#include "platform/core/Types.h"

using LCID = DWORD;
using LCTYPE = DWORD;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400, LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCTYPE LOCALE_SDECIMAL = 0x0E, LOCALE_STHOUSAND = 0x0F, LOCALE_SNEGATIVESIGN = 0x51,
                 LOCALE_SPOSITIVESIGN = 0x50;

// Copies the value (with its NUL) into data; cchData 0 asks for the size.
// Returns the characters written including the NUL, 0 when the value is unknown
// or the buffer too small.
int GetLocaleInfoW(LCID locale, LCTYPE type, char16_t* data, int cchData);
// Sets a value of the user locale for this process (tests choose a
// locale's separators with it); an empty value returns to the environment's.
BOOL SetLocaleInfoW(LCID locale, LCTYPE type, const char16_t* data);
