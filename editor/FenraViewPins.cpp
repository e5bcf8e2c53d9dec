// The diagram view's pin-name table (labels of the input pins and the title
// of each block type, shown by the hover hints), the message-text slot flags,
// the hover-hint resources and the module names.
#include <iterator>

#include "blocks/BlockComm.h"
#include "blocks/PowerBus.h"
#include "editor/FenraView.h"
#include "platform/ui/WinApp.h"

// Supplies the fixed texts the diagram view shows for its blocks and runs the view's window set-up
// and teardown. Block type codes are spread with gaps between 300 and 911, so a small range table
// packs them into consecutive rows of m_strPinNames. LoadPinNames fills those rows and GetPinName
// reads them through the same mapping, so lookups give empty text until the load has run.
// MarkTextSlotsInUse works out its flags afresh from the document's block list on each call.
// OnCreate builds the hover hint, while OnDestroy and PostNcDestroy take things down in two
// stages.
CList<CString, const CString&> g_moduleNames;

// The list is emptied first, so a repeated call gives the same eight names instead of appending
// them again. Position carries the meaning: Main is at the head and Ext.1 to Ext.7 follow in
// order.
void FillModuleNames() {
  static const char16_t* const kNames[] = {u"Main",  u"Ext.1", u"Ext.2", u"Ext.3",
                                           u"Ext.4", u"Ext.5", u"Ext.6", u"Ext.7"};
  g_moduleNames.RemoveAll();
  for (const char16_t* p : kNames) g_moduleNames.AddTail(CString(p));
}

namespace {

// Labels of the input pins 0-3; nullptr ends the list.
struct InputLabels {
  // One entry can serve a run of neighbouring codes, such as 834 to 843, which share the labels
  // In1 and Par.
  int nFirst, nLast;  // type codes, inclusive
  // Entries with fewer than four labels get nullptr in the rest by aggregate initialisation. A
  // full entry such as 413 has no nullptr at all, so a reader must also stop at index 4.
  const char16_t* in[4];
};

// The position of a label is its pin number: for 401, Trg is pin 0, R is pin 1 and T is pin 2.
// Codes with a title but no entry here, such as 600 to 604, 608 and 611, keep empty labels.
constexpr InputLabels kInputLabels[] = {
    {300, 307, {u"In1", u"In2", u"In3", u"In4"}},
    {830, 830, {u"In1", u"In2", u"In3", u"In4"}},
    {400, 400, {u"Trg", u"T"}},
    {404, 404, {u"Trg", u"T"}},
    {408, 408, {u"Trg", u"T"}},
    {401, 401, {u"Trg", u"R", u"T"}},
    {403, 403, {u"Trg", u"R", u"T"}},
    {402, 402, {u"Trg", u"Par"}},
    {405, 405, {u"Trg", u"R", u"Par"}},
    {409, 409, {u"Trg", u"R", u"Par"}},
    {852, 852, {u"Trg", u"R", u"Par"}},
    {406, 406, {u"En", u"Inv", u"Par"}},
    {407, 407, {u"En", u"Par"}},
    {811, 811, {u"En", u"Par"}},
    {815, 815, {u"En", u"Par"}},
    {824, 824, {u"En", u"Par"}},
    {826, 826, {u"En", u"Par"}},
    {851, 851, {u"En", u"Par"}},
    {855, 856, {u"En", u"Par"}},
    {911, 911, {u"En", u"Par"}},
    {410, 410, {u"No1", u"No 2", u"No3"}},
    {411, 411, {u"No"}},
    {412, 412, {u"Par"}},
    {844, 844, {u"Par"}},
    {846, 846, {u"Par"}},
    {413, 413, {u"En", u"Lap", u"R", u"Par"}},
    {605, 607, {u"In"}},
    {609, 610, {u"In"}},
    {700, 705, {u"In"}},
    {800, 800, {u"R", u"Cnt", u"Dir", u"Par"}},
    {801, 801, {u"R", u"En", u"Ral", u"Par"}},
    {802, 802, {u"Fre", u"Par"}},
    {803, 803, {u"Ax", u"Ay", u"Par"}},
    {804, 805, {u"Ax", u"Par"}},
    {807, 807, {u"Ax", u"Par"}},
    {820, 820, {u"Ax", u"Par"}},
    {854, 854, {u"Ax", u"Par"}},
    {806, 806, {u"En", u"Ax", u"Par"}},
    {819, 819, {u"En", u"Ax", u"Par"}},
    {808, 808, {u"S", u"R", u"Par"}},
    {809, 809, {u"Trg", u"S", u"R", u"Par"}},
    {810, 810, {u"En", u"P", u"Par"}},
    {812, 812, {u"In", u"Trg", u"Dir", u"Par"}},
    {813, 814, {u"En", u"R", u"Par"}},
    {823, 823, {u"En", u"R", u"Par"}},
    {816, 816, {u"En", u"S1", u"S2", u"Par"}},
    {817, 817, {u"En", u"Sel", u"St", u"Par"}},
    {818, 818, {u"A/M", u"R", u"PV", u"Par"}},
    {821, 821, {u"En", u"S1", u"Ax", u"Par"}},
    {822, 822, {u"En", u"R", u"Ax", u"Par"}},
    {825, 825, {u"En", u"In1", u"Par"}},
    {827, 827, {u"En", u"In1", u"Par"}},
    {831, 831, {u"Trg", u"R"}},
    {832, 833, {u"In1"}},
    {860, 861, {u"In1"}},
    {866, 866, {u"In1"}},
    {834, 843, {u"In1", u"Par"}},
    {862, 865, {u"In1", u"Par"}},
    {869, 878, {u"In1", u"Par"}},
    {845, 845, {u"In1", u"In2", u"Par"}},
    {847, 848, {u"R", u"Par"}},
    {849, 849, {u"En", u"Dir", u"Par"}},
    {850, 850, {u"Trg", u"R", u"Dir", u"Par"}},
    {853, 853, {u"Trg", u"Ax"}},
    {867, 868, {u"In1", u"In2"}},
    {879, 879, {u"R", u"y", u"Par"}},
};

// Pairs a single type code with its title; unlike the labels, titles are not shared over a range.
struct Title {
  int nType;
  const char16_t* text;
};

// The pin list in parentheses is plain title text and is not parsed here. The labels come from
// kInputLabels, so a change to a block's inputs has to be made in both tables.
constexpr Title kTitles[] = {
    {300, u"AND"},
    {301, u"AND(Edge)"},
    {302, u"NAND"},
    {303, u"NAND(Edge)"},
    {304, u"OR"},
    {305, u"NOR"},
    {306, u"XOR"},
    {307, u"NOT"},
    {400, u"On-Delay(Trg,T)"},
    {401, u"Off-Delay(Trg,R,T)"},
    {402, u"On-/Off-Delay(Trg,Par)"},
    {403, u"Retentive on-Delay(Trg,R,T)"},
    {404, u"Wiping relay(pulse output)(Trg,T)"},
    {405, u"Edge triggered wiping relay(T,R,Par)"},
    {406, u"Asynchronous Pulse Generator(En,Inv,Par)"},
    {407, u"Random Generator(En,Par)"},
    {408, u"Stairway lighting switch(Trg,T)"},
    {409, u"Multiple function switch(Trg,R,Par)"},
    {410, u"Weekly Timer(No1,No2,No3)"},
    {411, u"Yearly Timer(No)"},
    {412, u"Astronomical clock(Par)"},
    {413, u"Stopwatch(En,Lap,R,Par)"},
    {600, u"Input"},
    {601, u"Cursor Key"},
    {602, u"Shift Register Bit"},
    {603, u"Status 0 (low)"},
    {604, u"Status 1 (high)"},
    {605, u"Output"},
    {606, u"Open Connector"},
    {607, u"Flag"},
    {608, u"Analog Input"},
    {609, u"Analog Output"},
    {610, u"Analog Flag"},
    {611, u"Function Key"},
    {700, u"Make Contact"},
    {701, u"Break contact"},
    {702, u"Analog contact"},
    {703, u"Relay coil"},
    {704, u"Inverted output"},
    {705, u"Analog output"},
    {800, u"Up/Down Counter(R,Cnt,Dir,Par)"},
    {801, u"Hours Counter(R,En,Ral,Par)"},
    {802, u"Threshold Trigger(Fre,Par)"},
    {803, u"Analog Comparator(Ax,Ay,Par)"},
    {804, u"Analog threshold trigger(Ax,Par)"},
    {805, u"Analog Amplifier(Ax,Par)"},
    {806, u"Analog watchdog(En,Ax,Par)"},
    {807, u"Analog differential trigger(Ax,Par)"},
    {808, u"Latching Relay(S,R,Par)"},
    {809, u"Pulse Relay(Trg,S,R,Par)"},
    {810, u"Message Texts(En,P,Par)"},
    {811, u"Softkey(En,Par)"},
    {812, u"Shift Register(In,Trg,Dir,Par)"},
    {813, u"Modbus Read(En,R,Par)"},
    {814, u"Modbus Write(En,R,Par)"},
    {815, u"Mathematical instruction(En,Par)"},
    {816, u"Analog MUX(En,S1,S2,Par)"},
    {817, u"Analog Ramp(En,Sel,St,Par)"},
    {818, u"PI controller(A/M,R,PV,Par)"},
    {819, u"PWM(En,Ax,Par)"},
    {820, u"Analog filter(Ax,Par)"},
    {821, u"Max/Min(En,S1,Ax,Par)"},
    {822, u"Average value(En,R,Ax,Par)"},
    {823, u"Mathematical instruction error detection(En,R,Par)"},
    {824, u"WiFi Digital Read"},
    {825, u"WiFi Digital Write"},
    {826, u"WiFi Analog Read"},
    {827, u"WiFi Analog Write"},
    {830, u"Boolean function"},
    {831, u"Trigger date time"},
    {832, u"Binary-Coded Decimal"},
    {833, u"Binary Code"},
    {834, u"Left Rotation"},
    {835, u"Right Rotation"},
    {836, u"Left Shift"},
    {837, u"Right Shift"},
    {838, u"AND Mask"},
    {839, u"OR Mask"},
    {840, u"NOT Mask"},
    {841, u"NAND Mask"},
    {842, u"NOR Mask"},
    {843, u"XOR Mask"},
    {844, u"Data array Max/Min/Avg"},
    {845, u"Data Max/Min/Avg"},
    {846, u"RAND"},
    {847, u"MEM"},
    {848, u"Encoder"},
    {849, u"Stepping Motor Control"},
    {850, u"Stepping Motor Control(Edge)"},
    {851, u"Pulse train output"},
    {852, u"Pulse train output(Edge)"},
    {853, u"Segment Display"},
    {854, u"Word to Bit"},
    {855, u"UDC Communication"},
    {856, u"CRC16"},
    {860, u"Odd Number"},
    {861, u"Even Number"},
    {862, u"Modulo"},
    {863, u"Remainder"},
    {864, u"Logarithm"},
    {865, u"Square root"},
    {866, u"Absolute value"},
    {867, u"GCD"},
    {868, u"LCM"},
    {869, u"2's nth power"},
    {870, u"e's nth power"},
    {871, u"Fixed-point arithmetic"},
    {872, u"Round-off"},
    {873, u"Sine function"},
    {874, u"Cosine function"},
    {875, u"Tangent function"},
    {876, u"Cotangent function"},
    {877, u"Secant function"},
    {878, u"Cosecant function"},
    {879, u"Quadratic equation"},
    {911, u"Data Log"},
};

// Kept out of kTitles because the power bus is recognised by its class and has a row of its own,
// not one worked out from a type code.
constexpr const char16_t* kPowerBusTitle = u"Left Power Bus";

// Type-code ranges and the offset that takes a code to its row.
struct RowRange {
  // Both ends are inclusive, and the row is the type code minus nOffset.
  int nFirst, nLast, nOffset;
};

// The offsets close the gaps between the groups of codes: 307 gives row 7 and 400 gives 400 - 392
// = 8; 879 gives 114 and 911 gives 115. Adding a code at the end of a group, say 308, takes the
// next group's first row, so the offsets of all later ranges must then drop by one and the table
// needs one more row.
constexpr RowRange kRowRanges[] = {
    {300, 399, 300}, {400, 599, 392}, {600, 699, 578}, {700, 799, 666},
    {800, 829, 760}, {830, 859, 762}, {860, 899, 765}, {911, 950, 796},
};

// GetPinName returns a reference, so its "no name" answer must be an object that outlives the
// call; a temporary would dangle.
const CString kNoName;

}  // namespace

// Gives -1 for a code in none of the ranges, such as 900, so callers have to test the result
// before indexing.
int CFenraView::GetPinNameRowOfType(int nType) {
  for (const RowRange& r : kRowRanges) {
    if (nType < r.nFirst || nType > r.nLast) continue;
    // The ranges are wider than the table: codes no block has would fall
    // past its end.
    const int nRow = nType - r.nOffset;
    return nRow < PIN_NAME_ROWS ? nRow : -1;
  }
  return -1;
}

// The class test comes before the type code, so a power bus gets its own row whatever its m_nType
// holds. A null block gives -1, which GetPinName turns into the empty name.
int CFenraView::GetPinNameRow(const CBlockObj* pBlock) {
  if (!pBlock) return -1;
  if (pBlock->IsKindOf(RUNTIME_CLASS(CPowerBusObj))) return POWER_BUS_PIN_ROW;
  return GetPinNameRowOfType(pBlock->m_nType);
}

// Passing PIN_TITLE_INDEX as nPin fetches the title, as it sits in the same row as the labels. The
// reference points into the view's own table, so it must not be kept beyond the view's life, and
// its text changes if LoadPinNames runs again.
const CString& CFenraView::GetPinName(const CBlockObj* pBlock, int nPin) const {
  const int nRow = GetPinNameRow(pBlock);
  if (nRow < 0 || nPin < 0 || nPin >= PIN_NAME_COLUMNS) return kNoName;
  return m_strPinNames[nRow][nPin];
}

// Clears the whole table first, so that a cell no entry writes reads as empty text and not as
// something left from an earlier load.
void CFenraView::LoadPinNames() {
  for (auto& row : m_strPinNames)
    for (CString& s : row) s.Empty();
  for (const Title& t : kTitles) {
    const int nRow = GetPinNameRowOfType(t.nType);
    if (nRow >= 0) m_strPinNames[nRow][PIN_TITLE_INDEX] = t.text;
  }
  m_strPinNames[POWER_BUS_PIN_ROW][PIN_TITLE_INDEX] = kPowerBusTitle;
  for (const InputLabels& l : kInputLabels) {
    for (int nType = l.nFirst; nType <= l.nLast; ++nType) {
      const int nRow = GetPinNameRowOfType(nType);
      if (nRow < 0) continue;
      // Stops at the first nullptr or after four labels, whichever comes first. For 804 this
      // writes Ax to column 0 and Par to column 1 and leaves the other columns as they were.
      for (int i = 0; i < 4 && l.in[i]; ++i) m_strPinNames[nRow][i] = l.in[i];
    }
  }
}

// Flags are cleared before the document is looked at, so a slot whose block has been deleted
// becomes free again, and with no document all slots read as free. Two blocks with the same slot
// number simply set the same flag.
void CFenraView::MarkTextSlotsInUse() {
  for (BOOL& b : m_bTextSlotUsed) b = FALSE;
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  for (CObject* p : pDoc->m_blockList) {
    // The class test must come first, because m_nPulseCount is read as a slot number only for
    // message-text blocks.
    if (!p->IsKindOf(RUNTIME_CLASS(CBlockMSGTEXT))) continue;
    // A slot outside 0-15 (a damaged file) marks nothing.
    const int nSlot = static_cast<const CBlockObj*>(p)->m_nPulseCount;
    if (nSlot >= 0 && nSlot < TEXT_SLOTS) m_bTextSlotUsed[nSlot] = TRUE;
  }
}

// The base class goes first because the hint window is created with this view as its parent and
// needs the view's window to exist. Returning -1 makes the window creation fail.
int CFenraView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CScrollView::OnCreate(lpcs) == -1) return -1;
  if (CWinApp* pApp = AfxGetApp()) {
    m_hConnectPinCursor = pApp->LoadCursor(192);
    m_hConnectCursor = pApp->LoadCursor(191);
    m_hCutJoinCursor = pApp->LoadCursor(167);
    m_hCommentCursor = pApp->LoadCursor(232);
    m_hPlaceCursor = pApp->LoadCursor(4509);
    m_hArrowCursor = pApp->LoadStandardCursor(IDC_ARROW);
  }
  if (CWinApp* pApp = AfxGetApp()) m_hTipIcon = pApp->LoadIcon(133);
  m_tip.Create(this);
  m_tip.SetIcon(m_hTipIcon);
  // The font is a member, not a local, so that it is still there for the hint window after this
  // function returns.
  m_pTipFont = std::make_unique<CFont>();
  m_pTipFont->CreateFont(12, 6, 0, 0, FW_DONTCARE, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, u"");
  m_tip.SetFont(m_pTipFont.get());
  if (m_tip.GetSafeHwnd()) m_tip.RedrawWindow();
  return 0;
}

void CFenraView::OnDestroy() {
  // Only the handle is cleared; nothing here destroys the icon.
  m_hTipIcon = nullptr;
  m_pTipFont.reset();
  // Done before the base class handler, while the view's window still exists.
  CloseModelessSheets();
  CScrollView::OnDestroy();
}

void CFenraView::PostNcDestroy() {
  // The simulated clock ticks on this thread, so there is no timer thread to
  // wait for before the view goes.
  StopSimulation();
  // Must stay the last statement: the MFC view base class deletes the object here, so no member
  // may be touched afterwards, and StopSimulation has to come before it.
  CScrollView::PostNcDestroy();
}
