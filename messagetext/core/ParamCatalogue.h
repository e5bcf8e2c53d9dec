// The block parameter catalogue of message texts: for each block type the
// parameters a message text can show (per controller series), the values
// other blocks and pages can read, and the values a bar graph, scope,
// pointer or scale time can show. Names are g_parameterNames (the document's
// list); widths are GetParameterWidth (Widget.h).
#pragma once

#include "platform/core/Core.h"

// One row of the catalogue; entries past a list's count hold -1.
struct ParamCatalogueRow {
  int nType;
  int nOlderCount;  // message-text entries offered below series 'Q'
  int nNewerCount;  // ... from 'Q' on
  int anEntries[12];
  int nValueCount;  // -1 or 0: no value list
  int anValues[8];
  int nGraphicCount;  // -1 or 0: no graphic list
  int anGraphics[5];
};

constexpr int PARAM_CATALOGUE_ROWS = 85;  // rows 83 and 84 are empty
extern const ParamCatalogueRow g_paramCatalogue[PARAM_CATALOGUE_ROWS];

// The first row of the type, or NULL (logic gates, type 847, ...).
const ParamCatalogueRow* FindParamCatalogueRow(int nType);

// The parameter numbers a message text offers for a block type; bNewerSeries
// picks the series' list. The position of an entry is what a parameter
// widget keeps in m_nKind.
CArray<int, int> GetMessageTextParams(int nType, BOOL bNewerSeries);
// The parameter at position nIndex of that list, -1 outside it.
int GetMessageTextParam(int nType, BOOL bNewerSeries, int nIndex);
// The first entry of a type's message-text list whatever the series' count
// (-1 for a type without a row): the parameter an image's on/off text or
// analog value element carries back.
int FirstMessageTextEntry(int nType);
// Readable values and graphic values of a type (empty when it has none).
CArray<int, int> GetValueParams(int nType);
CArray<int, int> GetGraphicParams(int nType);
// The shorter text a value element of the parameter carries in place of its
// name (12 "Pre-warning time", 77 "Time Z", ...), as an insertion gives it
// and an upload reads it back; NULL for a parameter that carries its name.
const char16_t* ShortParameterText(int nParamId);
