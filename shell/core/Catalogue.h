// Global block catalogue: the section titles of the function block types,
// the type lists of the toolbox pages, the hardware series table and the
// model word that new documents take.
#pragma once

#include "platform/core/Core.h"

// The application's current hardware model word; its high byte is the series byte.
constexpr WORD DEFAULT_HARDWARE_CODE = 0x5188;
extern WORD g_wHardwareCode;

// Series bytes from 'Q' on are the newer generation.
constexpr BYTE SERIES_NEWER_FIRST = 0x51;
inline BYTE SeriesByteOf(WORD wModel) { return HIBYTE(wModel); }
inline BOOL IsNewerSeries(WORD wModel) { return SeriesByteOf(wModel) >= SERIES_NEWER_FIRST; }

// Section titles ("[On Delay]" style) by block type code.
using CBlockTitleMap = CMap<UINT, UINT, CString, const CString&>;
extern CBlockTitleMap g_mapBlockSectionTitles;
void InitBlockSectionTitles();
// The title of a type, or an empty text when the type has none.
CString GetBlockSectionTitle(int nType);

// Type codes offered by the toolbox pages, in page order.
extern CUIntArray g_arrToolboxGates;
extern CUIntArray g_arrToolboxTimers;
extern CUIntArray g_arrToolboxLadder;
extern CUIntArray g_arrToolboxIo;
extern CUIntArray g_arrToolboxIoKeys;
extern CUIntArray g_arrToolboxSpecialBasic;
extern CUIntArray g_arrToolboxSpecial;
extern CUIntArray g_arrToolboxSpecialWifi;
extern CUIntArray g_arrToolboxAux;
extern CUIntArray g_arrToolboxMath;
extern CUIntArray g_arrToolboxDataLog;
void InitToolboxCategories();

// Series text and minimum firmware code of a model word. Answers the series
// index, or -1 for an unknown series byte (then both outputs stay untouched).
int GetSeriesInfo(WORD wModel, CString& strSeries, WORD& wMinFirmware);
// The minimum firmware code of the newest series.
WORD GetNewestMinFirmware();
