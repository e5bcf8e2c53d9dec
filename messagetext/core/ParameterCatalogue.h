// The block type rows of the parameter catalogue: for each block type the
// parameters a message text can show (separate counts for the older and the
// newer series), the values other blocks and the data log read, and the
// values a bar graph, scope, pointer or scale time can show.
#pragma once

#include "platform/core/Types.h"

struct ParameterCatalogueRow {
  int nType;
  int nOlderCount;
  int nNewerCount;
  int anEntries[12];  // message-text entries, -1 after the last
  int nValueCount;
  int anValues[8];
  int nGraphicCount;
  int anGraphics[5];
};

// The row of a block type; NULL for a type without one.
const ParameterCatalogueRow* FindCatalogueRow(int nType);

// The parameter number at position nPos of a type's message-text list for
// a series (type 806 lists from its second entry in the newer series); -1
// when the list has no such position.
int GetMessageTextEntry(int nType, BOOL bNewer, int nPos);
// The position of parameter nParamId in that list; -1 when absent.
int FindMessageTextEntry(int nType, BOOL bNewer, int nParamId);
// The first message-text entry of a type regardless of the series' count
// (-1 when the type has none).
int GetFirstMessageTextEntry(int nType);
// Position nPos of a type's value list and graphic list; -1 when absent.
int GetValueEntry(int nType, int nPos);
int GetGraphicEntry(int nType, int nPos);
