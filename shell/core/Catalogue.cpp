/*
 * Keeps block titles, toolbox type lists and hardware series data. Titles and type lists reach
 * their globals only when the two Init functions run; until then the title lookup answers an empty
 * text and the lists are empty. The series functions read their constant table directly and need
 * no such preparation.
 */
#include "shell/core/Catalogue.h"

#include <algorithm>
#include <initializer_list>

WORD g_wHardwareCode = DEFAULT_HARDWARE_CODE;

CBlockTitleMap g_mapBlockSectionTitles(10);

CUIntArray g_arrToolboxGates;
CUIntArray g_arrToolboxTimers;
CUIntArray g_arrToolboxLadder;
CUIntArray g_arrToolboxIo;
CUIntArray g_arrToolboxIoKeys;
CUIntArray g_arrToolboxSpecialBasic;
CUIntArray g_arrToolboxSpecial;
CUIntArray g_arrToolboxSpecialWifi;
CUIntArray g_arrToolboxAux;
CUIntArray g_arrToolboxMath;
CUIntArray g_arrToolboxDataLog;

namespace {

struct TitleEntry {
  UINT nType;
  const char16_t* pszTitle;
};

// In insertion order.
constexpr TitleEntry kSectionTitles[] = {
    {810, u"[Message texts]"},
    {400, u"[On Delay]"},
    {401, u"[Off Delay]"},
    {402, u"[On/Off Delay]"},
    {403, u"[Retentive On-Delay]"},
    {404, u"[Wiping Relay(Pulse Output)]"},
    {405, u"[Edge Trigger Wiping Relay]"},
    {406, u"[Asynchronous Pulse Generator]"},
    {407, u"[Random Generator]"},
    {408, u"[Stairway lighting switch]"},
    {409, u"[Multiple function switch]"},
    {410, u"[Weekly Timer]"},
    {411, u"[Yearly Timer]"},
    {412, u"[Astronomical clock]"},
    {413, u"[Stopwatch]"},
    {800, u"[Up/Down Counter]"},
    {801, u"[Hour Counter]"},
    {802, u"[Threshold trigger]"},
    {815, u"[Mathematic instruction]"},
    {803, u"[Analog Comparator]"},
    {804, u"[Analog Threshold Trigger]"},
    {805, u"[Analog Amplifier]"},
    {806, u"[Analog Watchdog]"},
    {807, u"[Analog Differential trigger]"},
    {816, u"[Analog MUX]"},
    {817, u"[Analog Ramp]"},
    {818, u"[PI controller]"},
    {819, u"[PWM]"},
    {820, u"[Analog filter]"},
    {821, u"[Max/Min]"},
    {822, u"[Average value]"},
    {823, u"[Mathematic instruction error detection]"},
    {832, u"[BCD]"},
    {833, u"[BIN]"},
    {834, u"[ROL]"},
    {835, u"[ROR]"},
    {836, u"[SHL]"},
    {837, u"[SHR]"},
    {838, u"[AND MASK]"},
    {839, u"[OR MASK]"},
    {840, u"[NOT MASK]"},
    {841, u"[NAND MASK]"},
    {842, u"[NOR MASK]"},
    {843, u"[XOR MASK]"},
    {844, u"[Array Max/Min/Avg]"},
    {845, u"[Data Max/Min/Avg]"},
    {846, u"[RAND]"},
    {848, u"[Encoder]"},
    {849, u"[Stepping Motor Control]"},
    {850, u"[Stepping Motor Control(Edge)]"},
    {851, u"[Pulse Train Output]"},
    {852, u"[Pulse Train Output(Edge)]"},
    {853, u"[Segment Display]"},
    {854, u"[Word to Bit]"},
    {855, u"[UDC Communication]"},
    {856, u"[CRC16]"},
    {860, u"[Odd Number]"},
    {861, u"[Even Number]"},
    {862, u"[Modulo]"},
    {863, u"[Remainder]"},
    {864, u"[Logarithm]"},
    {865, u"[Square Root]"},
    {866, u"[Absolute Value]"},
    {867, u"[GCD]"},
    {868, u"[LCM]"},
    {869, u"[2's nth power]"},
    {870, u"[e's nth power]"},
    {871, u"[Fixed-point arithmetic]"},
    {872, u"[Round-off]"},
    {873, u"[Sine function]"},
    {874, u"[Cosine function]"},
    {875, u"[Tangent function]"},
    {876, u"[Cotangent function]"},
    {877, u"[Secant function]"},
    {878, u"[Cosecant function]"},
    {847, u"[MEM]"},
    {879, u"[Quadratic equation]"},
};
// Adding or removing a title must change this number too, or the build stops.
static_assert(sizeof(kSectionTitles) / sizeof(kSectionTitles[0]) == 77);

// Sets the size first, so earlier contents are replaced and not added to.
void Fill(CUIntArray& arr, std::initializer_list<UINT> types) {
  arr.SetSize(static_cast<int>(types.size()));
  int i = 0;
  for (UINT t : types) arr[i++] = t;
}

// Both ends belong to the range: 400 to 413 gives 14 entries. The last code must not be below the
// first, as the size is an unsigned difference.
void FillRange(CUIntArray& arr, UINT first, UINT last) {
  arr.SetSize(static_cast<int>(last - first + 1));
  for (UINT t = first; t <= last; ++t) arr[static_cast<int>(t - first)] = t;
}

// The index is a value of its own, not the row number: series 0x61 stands in the fifth row and has
// index 9.
struct SeriesEntry {
  BYTE bySeries;
  const char16_t* pszText;
  WORD wMinFirmware;
  int nIndex;
};

// Series 0x11 and 0x51 share index 1, so the index alone does not identify a series.
constexpr SeriesEntry kSeries[] = {
    {0x11, u"Not QLX Series", 0xB100, 1},
    {0x21, u"Not QLX Series", 0xB100, 3},
    {0x51, u"QLX Series C1.XX", 0xC100, 1},
    {0x52, u"Not QLX Series", 0xC100, 7},
    {0x61, u"Not QLX Series", 0xC100, 9},
};

}  // namespace

void InitBlockSectionTitles() {
  // The bucket count has to be set while the map is still empty, before the first SetAt.
  g_mapBlockSectionTitles.InitHashTable(91);
  for (const TitleEntry& e : kSectionTitles) g_mapBlockSectionTitles.SetAt(e.nType, CString(e.pszTitle));
}

CString GetBlockSectionTitle(int nType) {
  // PLookup does not insert, so asking for an unknown type leaves the map as it was.
  const CString* title = g_mapBlockSectionTitles.PLookup(static_cast<UINT>(nType));
  return title ? *title : CString();
}

// The order of the codes is kept as written, not sorted: 815 stands between 802 and 803 in the
// fuller special list. That list has the 14 codes of the basic one and nine more, 815 to 823.
void InitToolboxCategories() {
  Fill(g_arrToolboxGates, {300, 301, 302, 303, 304, 305, 306, 307});
  FillRange(g_arrToolboxTimers, 400, 413);
  Fill(g_arrToolboxLadder, {700, 701, 702, 703, 704, 705});
  Fill(g_arrToolboxIo, {600, 602, 603, 604, 605, 606, 607, 608, 609, 610});
  Fill(g_arrToolboxIoKeys, {600, 611, 602, 603, 604, 605, 606, 607, 608, 609, 610});
  Fill(g_arrToolboxSpecialBasic, {800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 812, 813, 814});
  Fill(g_arrToolboxSpecial, {800, 801, 802, 815, 803, 804, 805, 806, 807, 816, 817, 818, 819, 820, 821, 822, 808,
                             809, 810, 812, 823, 813, 814});
  // The copy must come after the source list is filled and before the four additions. Because it
  // replaces the old contents, a second run does not add those codes twice.
  g_arrToolboxSpecialWifi.Copy(g_arrToolboxSpecial);
  for (UINT t : {824u, 825u, 826u, 827u}) g_arrToolboxSpecialWifi.Add(t);
  // The range includes 830 and 831, which have no section title, so their lookup gives an empty
  // text.
  FillRange(g_arrToolboxAux, 830, 856);
  FillRange(g_arrToolboxMath, 860, 879);
  Fill(g_arrToolboxDataLog, {911});
}

// Only the high byte counts: model 0x5188 has series 0x51 and gives "QLX Series C1.XX", firmware
// 0xC100 and index 1.
int GetSeriesInfo(WORD wModel, CString& strSeries, WORD& wMinFirmware) {
  const BYTE series = SeriesByteOf(wModel);
  for (const SeriesEntry& e : kSeries) {
    // The series byte must match exactly. 0x53 answers -1 although IsNewerSeries accepts it.
    if (e.bySeries != series) continue;
    strSeries = e.pszText;
    wMinFirmware = e.wMinFirmware;
    return e.nIndex;
  }
  return -1;
}

// Takes the highest minimum in the table, now 0xC100, so the order of the rows does not matter.
WORD GetNewestMinFirmware() {
  WORD w = 0;
  for (const SeriesEntry& e : kSeries) w = std::max(w, e.wMinFirmware);
  return w;
}
