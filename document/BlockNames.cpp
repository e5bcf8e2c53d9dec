// Reference texts of blocks ("B3", "I012", "AM5"), the type titles in both
// user-interface languages, the parameter names and the block lists of the
// parameter pages.
#include <initializer_list>

#include "document/BlockKinds.h"
#include "document/FenraDoc.h"

// Titles by type number, empty until InitBlockTypeNames has run.
CMap<int, int, CString, const CString&> g_blockTypeTitles;
// Names by parameter number, empty until InitParameterNames has run.
CStringArray g_parameterNames;

namespace {

struct TypeTitle {
  int nType;
  const char16_t* pszTitle;
};

// These texts carry their own brackets, unlike the Chinese ones, which get theirs in
// InitBlockTypeNames. The order of entries has no effect, as they go into a map by type number.
constexpr TypeTitle kEnglishTitles[] = {
    {300, u"[AND]"}, {301, u"[AND(Edge)]"}, {302, u"[NAND]"}, {303, u"[NAND(Edge)]"}, {304, u"[OR]"},
    {305, u"[NOR]"}, {306, u"[XOR]"}, {307, u"[NOT]"}, {400, u"[On-Delay]"}, {401, u"[Off-Delay]"},
    {402, u"[On-/Off-Delay]"}, {403, u"[Retentive On-Delay]"}, {404, u"[Wiping relay(pulse output)]"},
    {405, u"[Edge trigger wiping relay]"}, {406, u"[Asynchronous Pulse Generator]"}, {407, u"[Random Generator]"},
    {408, u"[Stairway lighting switch]"}, {409, u"[Multiple function switch]"}, {410, u"[Weekly Timer]"},
    {411, u"[Yearly Timer]"}, {412, u"[Astronomical clock]"}, {413, u"[Stopwatch]"}, {600, u"[Input]"},
    {601, u"[Cursor Key]"}, {602, u"[Shift register bit]"}, {603, u"[Status 0 (low)]"}, {604, u"[Status 1 (high)]"},
    {605, u"[Output]"}, {606, u"[Open connector]"}, {607, u"[Flag]"}, {608, u"[Analog input]"},
    {609, u"[Analog output]"}, {610, u"[Analog flag]"}, {611, u"[TD Function key]"}, {700, u"[Make contact]"},
    {701, u"[Break contact]"}, {702, u"[Analog contact]"}, {703, u"[Relay coil]"}, {704, u"[Inverted output]"},
    {705, u"[Analog output]"}, {800, u"[Up/Down Counter]"}, {801, u"[Hours Counter]"}, {802, u"[Threshold Trigger]"},
    {803, u"[Analog Comparator]"}, {804, u"[Analog threshold trigger]"}, {805, u"[Analog Amplifier]"},
    {806, u"[Analog watchdog]"}, {807, u"[Analog differential trigger]"}, {808, u"[Latching Relay]"},
    {809, u"[Pulse Relay]"}, {810, u"[Message texts]"}, {811, u"[SoftKey]"}, {812, u"[Shift Register]"},
    {813, u"[Modbus Read]"}, {814, u"[Modbus Write]"}, {815, u"[Mathematic instruction]"},
    {816, u"[Analog Multiplexer]"}, {817, u"[Analog Ramp]"}, {818, u"[PI controller]"}, {819, u"[PWM]"},
    {820, u"[Analog filter]"}, {821, u"[Max/Min]"}, {822, u"[Average value]"},
    {823, u"[Mathematical instruction error detection]"}, {824, u"[WiFi Digital Read]"},
    {825, u"[WiFi Digital Write]"}, {826, u"[WiFi Analog Read]"}, {827, u"[WiFi Analog Write]"},
    {830, u"[Boolean function]"}, {831, u"[Trigger date time]"}, {832, u"[Binary-Coded Decimal]"},
    {833, u"[Binary Code]"}, {834, u"[Left Rotation]"}, {835, u"[Right Rotation]"}, {836, u"[Left Shift]"},
    {837, u"[Right Shift]"}, {838, u"[AND MASK]"}, {839, u"[OR MASK]"}, {840, u"[NOT MASK]"},
    {841, u"[NAND MASK]"}, {842, u"[NOR MASK]"}, {843, u"[XOR MASK]"}, {844, u"[Data array Max/Min/Avg]"},
    {845, u"[Data Max/Min/Avg]"}, {846, u"[RAND]"}, {847, u"[MEM]"}, {848, u"[Encoder]"},
    {849, u"[Stepping Motor Control]"}, {850, u"[Stepping Motor Control(Edge)]"}, {851, u"[Pulse Train Output]"},
    {852, u"[Pulse Train Output(Edge)]"}, {853, u"[Segment Display]"}, {854, u"[Word to Bit]"},
    {855, u"[UDC Communication]"}, {856, u"[CRC16]"}, {860, u"[Odd Number]"}, {861, u"[Even Number]"},
    {862, u"[Modulo]"}, {863, u"[Remainder]"}, {864, u"[Logarithm]"}, {865, u"[Square root]"},
    {866, u"[Absolute value]"}, {867, u"[GCD]"}, {868, u"[LCM]"}, {869, u"[2's n power]"}, {870, u"[e's n power]"},
    {871, u"[Fixed-point arithmetic]"}, {872, u"[Round-off]"}, {873, u"[Sine function]"},
    {874, u"[Cosine function]"}, {875, u"[Tangent function]"}, {876, u"[Cotangent function]"},
    {877, u"[Secant function]"}, {878, u"[Cosecant function]"}, {879, u"[Quadratic equation]"}, {911, u"[Data Log]"},
};
// Stops the build when an entry is lost or added by accident; a new title must raise this count.
static_assert(sizeof(kEnglishTitles) / sizeof(kEnglishTitles[0]) == 116);

// The Chinese string-table texts of the types that have one.
constexpr TypeTitle kChineseTexts[] = {
    {300, u"AND (与)"}, {301, u"AND (沿触发与)"}, {302, u"NAND (与非)"}, {303, u"(沿触发与非)"},
    {304, u"OR (或)"}, {305, u"NOR (或非)"}, {306, u"XOR (异或)"}, {307, u"NOT (非)"},
    {400, u"接通延时定时器"}, {401, u"关断延时定时器"}, {402, u"接通/关断延时定时器"},
    {403, u"保持接通延时定时器"}, {404, u"脉宽继电器(脉冲输出)"}, {405, u"沿触发脉宽继电器(脉冲输出)"},
    {406, u"异步脉冲发生器"}, {407, u"随机通/断定时器"}, {408, u"楼梯照明开关"}, {409, u"多功能开关"},
    {410, u"周定时器"}, {411, u"年定时器"}, {412, u"天文时钟"}, {413, u"秒表"},
    {600, u"数字量输入"}, {611, u"功能键"}, {602, u"移位寄存器位"}, {603, u"状态0 (低电平)"},
    {604, u"状态 1 (高电平)"}, {605, u"输出"}, {606, u"开路连接器"}, {607, u"标志位"},
    {608, u"模拟量输入"}, {609, u"模拟量输出"}, {610, u"模拟量标志(寄存器)"},
    {700, u"常开触点"}, {701, u"常闭触点"}, {702, u"模拟量触点"}, {703, u"继电器线圈"},
    {704, u"取反输出"}, {705, u"模拟量输出"},
    {800, u"加/减计数器"}, {801, u"运行小时计数器"}, {802, u"频率阈值触发器"}, {803, u"模拟量比较器"},
    {804, u"模拟量阈值触发器"}, {805, u"模拟量放大器"}, {806, u"模拟量监视器"}, {807, u"模拟量偏差值触发器"},
    {808, u"锁存继电器"}, {809, u"脉冲继电器"}, {810, u"信息文本显示器"}, {812, u"移位寄存器"},
    {813, u"Modbus 读"}, {814, u"Modbus 写"},
};

// The position is the parameter number, so entries must not be moved or removed and the empty ones
// hold their places. Equal texts are separate parameters: "Current Time" stands at 0 and again at
// 34.
const char16_t* const kParameterNames[PARAMETER_NAME_COUNT] = {
    u"Current Time", u"Current Date", u"Message Enable Time", u"Message Enable Date", u"On-Delay", u"Off-Delay",
    u"On Time(TH)", u"Off Time(TL)", u"Interpulse Width", u"Pulse Width", u"Max. On Delay(TH)",
    u"Max. Off Delay(TL)", u"Pre-Warning time(T!)", u"Pre-Warning period(T!L)", u"Permanent Light(TL)", u"Weekday1",
    u"Counter", u"On Threshold", u"Off Threshold", u"Maintenance Interval(MI)", u"Time-to-go(MN)",
    u"Total Time(OT)", u"Frequency", u"Gate Time", u"On", u"Off", u"Gain", u"Offset", u"Ax,Amplified",
    u"Ay,Amplified", u"Ax(Amplified) - Ay(Amplified)", u"Differential", u"Aen(Comparison Value)", u"Status",
    u"Current Time", u"On Time", u"Off Time", u"On Threshold", u"Off Threshold", u"Interpulse Width(TL)",
    u"Pulse Width(TH)", u"Off Delay Time(T)", u"On Time1", u"Off Time1", u"Weekday2", u"On Time2", u"Off Time2",
    u"Weekday3", u"On Time3", u"Off Time3", u"Remaining Time", u"On Time (TH) Remaining",
    u"Off Time (TL) Remaining", u"Pulse width(TH) Remaining", u"Interpulse width Remaining", u"Pulse Remaining",
    u"Interpulse Remaining", u"Max. On Delay Remaining", u"Max. Off Delay Remaining", u"Off Delay(TL) Remaining",
    u"Pre-warning time Remaining", u"Pre-warn period Remaining", u"Off Delay Time Remaining",
    u"Permanent Light Remaining", u"Start Value", u"MI-hour:miniute", u"MN-hour:miniute", u"OT-hour:miniute",
    u"Threshold 1(+)", u"Threshold 2(-)", u"Aq amplified", u"V1", u"V2", u"V3", u"V4", u"Longitude", u"Latitude",
    u"Time Zone(E+;W-)", u"Sunrise Time", u"Sunset Time", u"Time Base", u"Current time", u"Lap Time",
    u"Output Time", u"V1(S1=0;S2=0)", u"V2(S1=0;S2=1)", u"V3(S1=1;S2=0)", u"V4(S1=1;S2=1)", u"Number of samples",
    u"Ax", u"Ay", u"Sampling time", u"Number of samples", u"Ax", u"Aq", u"Mode", u"Minimum value",
    u"Maximum value", u"Aq", u"Referenced mathematic instruction block", u"Overflow", u"Zero division",
    u"Current level", u"Level1(L1)", u"Level2(L2)", u"Largest output value", u"Start/Stop offset",
    u"Speed of change", u"Smallest process value", u"Largest process value", u"Set value(SP)",
    u"Controller amplification(KC)", u"Intergration time(TI)", u"Manual output(Mq)", u"Aq", u"PV,amplified",
    u"Periodic time", u"Ax,amplified(current period)", u"NbR", u"NbS", u"MASK", u"Number", u"Base",
    u"Amplified", u"Nb,Bit Position", u"Current Value", u"Speed", u"Steps", u"Cycle", u"CRC", u"Source",
    u"", u"", u"", u"", u"", u"", u"",
    u"Pulse Width", u"Number", u"Start Value", u"On Threshold", u"Off Threshold", u"Number", u"Counter",
};

// The operand a ladder element names: prefix and first number of its range.
struct Operand {
  const char16_t* pszPrefix;
  int nBase;
};

// pLinked: the coil or analog output element numbered nLink, NULL for none.
CString LadderReference(int nType, int nLink, const CBlockObj* pLinked) {
  // One slot per ladder type, indexed by nType - BLOCK_TYPE_MAKE: make, break, analog contact,
  // coil, inverted output, analog output. The values are defaults, which stay when the link's
  // range does not name an operand for that type. Callers must pass a type within these six, or
  // the index leaves the table.
  Operand table[6] = {{u"I", 100}, {u"I", 100}, {u"AI", 4000}, {u"Q", 600}, {u"Q", 600}, {u"AQ", 4230}};
  // Operands per module; 0 means the operand is numbered straight through.
  int nDivisor = 0;
  // Replaces the slots of the listed types and leaves the others at their defaults.
  auto set = [&](std::initializer_list<int> types, Operand op) {
    for (int t : types) table[t - BLOCK_TYPE_MAKE] = op;
  };
  // The base can stay as it is, because constants are returned without a number below.
  auto setPrefix = [&](std::initializer_list<int> types, const char16_t* pszPrefix) {
    for (int t : types) table[t - BLOCK_TYPE_MAKE].pszPrefix = pszPrefix;
  };
  constexpr int MAKE = BLOCK_TYPE_MAKE, BRK = BLOCK_TYPE_BREAK, AC = BLOCK_TYPE_ACONTACT;
  constexpr int COIL = BLOCK_TYPE_RELAYCOIL, INV = BLOCK_TYPE_INVOUT, AOUT = BLOCK_TYPE_AOUTLAD;

  // The ranges are tested from the highest down, and each branch relies on the ones above having
  // taken the larger numbers. A new range must go in at its place in that order.
  if (nLink >= 22000) {  // a ladder analog output element: name what it drives
    if (const CBlockObj* pElem = pLinked) {
      // From here on the operand the element drives is formatted instead of the element itself.
      // Example: a contact linked to 22003, whose element drives 4293, reads "AM5". When pLinked
      // is null, nLink and the default slots stay.
      nLink = pElem->m_nLinkId;
      if (nLink >= 4288 && nLink <= 4799) {
        set({AC}, {u"AM", 4288});
      } else if (nLink >= 4230 && nLink <= 4261) {
        set({AC}, {u"AQ", 4230});
        // Four analog outputs per module: 4235 has offset 5 and reads "AQ101".
        nDivisor = 4;
      }
    }
  } else if (nLink >= 21000) {  // a coil: name what it drives
    if (const CBlockObj* pCoil = pLinked) {
      // The same step for coils: a contact linked to a coil that drives 1321 reads "M5".
      nLink = pCoil->m_nLinkId;
      if (nLink >= 1316 && nLink <= 1827) {
        set({MAKE, BRK}, {u"M", 1316});
      } else if (nLink >= 600 && nLink <= 727) {
        set({MAKE, BRK}, {u"Q", 600});
        // Sixteen outputs per module: 617 has offset 17 and reads "Q101".
        nDivisor = 16;
      }
    }
  } else if (nLink >= 9000) {
    set({MAKE, BRK, AC}, {u"B", 9000});
  } else if (nLink >= 4800) {
    set({COIL, INV}, {u"X", 4800});
  } else if (nLink >= 4288) {
    set({AC, AOUT}, {u"AM", 4288});
  } else if (nLink >= 4230) {
    set({AC, AOUT}, {u"AQ", 4230});
    // The same module size as for an analog output reached through its element, so both ways give
    // the same text.
    nDivisor = 4;
  } else if (nLink >= 4000) {
    set({AC}, {u"AI", 4000});
    // Eight analog inputs per module: 4011 has offset 11 and reads "AI103".
    nDivisor = 8;
  } else if (nLink >= 2900) {
    // Contacts on a constant show its name, and the link's number within the range is not shown.
    setPrefix({MAKE, BRK}, u"High");
  } else if (nLink >= 1870) {
    setPrefix({MAKE, BRK}, u"Low");
  } else if (nLink >= 1316) {
    set({MAKE, BRK, COIL, INV}, {u"M", 1316});
  } else if (nLink >= 1300) {
    set({MAKE, BRK}, {u"F", 1300});
  } else if (nLink >= 1000) {
    set({MAKE, BRK}, {u"S", 1000});
  } else if (nLink >= 600) {
    set({MAKE, BRK, COIL, INV}, {u"Q", 600});
    // Must match the divisor used above for an output reached through its coil.
    nDivisor = 16;
  } else if (nLink >= 100) {
    set({MAKE, BRK}, {u"I", 100});
    // Thirty-two inputs per module: 112 has offset 12 and reads "I012", 145 has offset 45 and
    // reads "I113".
    nDivisor = 32;
  }

  const Operand& op = table[nType - BLOCK_TYPE_MAKE];
  const int nOffset = NumberAfter(nLink, op.nBase);  // a damaged record may hold any number
  // The module comes first, then the place in it as two digits, both counted from 0.
  if (nDivisor != 0) return CString::Formatted(u"%s%d%02d", op.pszPrefix, nOffset / nDivisor, nOffset % nDivisor);
  // A shift register bit as its contact draws it and the operand list offers it ("S1.1").
  if (op.nBase == 1000 && nLink >= 1000 && nLink <= 1063)
    return CString::Formatted(u"%s%d.%d", op.pszPrefix, nOffset / 16, nOffset % 16);
  // The numbers of the constants Low and High: the prefix is the whole reference.
  if (nLink >= 1870 && nLink <= 3899) return CString(op.pszPrefix);
  return CString::Formatted(u"%s%d", op.pszPrefix, nOffset);
}

// The title follows the number without a space. The number counts from the first function block,
// so 9003 starts the line with "B3".
void AppendBlockLine(CStringArray& lines, const CBlockObj* b) {
  lines.Add(CString::Formatted(u"B%d%s", NumberAfter(b->m_nId, FIRST_FUNCTION_BLOCK_NUMBER), GetBlockSectionTitle(b->m_nType)));
}

}  // namespace

// Chooses among three ways to name a block. A number in the function blocks' range is shown
// relative to its start, a ladder element is named by the operand it links to, and the rest are
// named by their own m_nLinkId, split by module where the type has modules. The range test comes
// first, so it also decides for a ladder type that carries such a number. A null block gives an
// empty text.
CString CFenraDoc::FormatBlockReference(const CBlockObj* pBlock) const {
  if (!pBlock) return CString();
  const int nId = pBlock->m_nId;
  const int nLink = pBlock->m_nLinkId;
  const int nType = pBlock->m_nType;

  const char16_t* pszPrefix;
  // The ladder types' prefixes here serve just those elements whose own number lies in the
  // function blocks' range; otherwise LadderReference picks the prefix.
  switch (nType) {
    case BLOCK_TYPE_IN: pszPrefix = u"I"; break;
    case BLOCK_TYPE_CURSOR_KEY: pszPrefix = u"C"; break;
    case BLOCK_TYPE_SHIFT: pszPrefix = u"S"; break;
    case BLOCK_TYPE_LOW: pszPrefix = u"Low"; break;
    case BLOCK_TYPE_HIGH: pszPrefix = u"High"; break;
    case BLOCK_TYPE_OUT: pszPrefix = u"Q"; break;
    case BLOCK_TYPE_OPENX: pszPrefix = u"X"; break;
    case BLOCK_TYPE_FLAG: pszPrefix = u"M"; break;
    case BLOCK_TYPE_ANALOGIN: pszPrefix = u"AI"; break;
    case BLOCK_TYPE_ANALOGOUT: pszPrefix = u"AQ"; break;
    case BLOCK_TYPE_ANALOGFLAG: pszPrefix = u"AM"; break;
    case BLOCK_TYPE_FKEY: pszPrefix = u"F"; break;
    case BLOCK_TYPE_MAKE:
    case BLOCK_TYPE_BREAK: pszPrefix = u"I"; break;
    case BLOCK_TYPE_ACONTACT: pszPrefix = u"AI"; break;
    case BLOCK_TYPE_RELAYCOIL:
    case BLOCK_TYPE_INVOUT: pszPrefix = u"Q"; break;
    case BLOCK_TYPE_DATALOG: pszPrefix = u"L"; break;
    default: pszPrefix = u"B"; break;
  }
  const bool bConstant = nType == BLOCK_TYPE_LOW || nType == BLOCK_TYPE_HIGH;

  // The number counts from the range's first only inside the function blocks'
  // range: a number read from a damaged record can lie anywhere.
  if (nId >= FIRST_FUNCTION_BLOCK_NUMBER && nId <= LAST_FUNCTION_BLOCK_NUMBER) {
    // Data logs have a first number of their own inside the range, so the one numbered
    // DATALOG_BLOCK_NUMBER reads "L0".
    const int nValue = nId - (nType == BLOCK_TYPE_DATALOG ? DATALOG_BLOCK_NUMBER : FIRST_FUNCTION_BLOCK_NUMBER);
    return bConstant ? CString(pszPrefix) : CString::Formatted(u"%s%d", pszPrefix, nValue);
  }
  // Must come before the formats below, which would add the link number to the name.
  if (bConstant) return CString(pszPrefix);
  if (nType >= BLOCK_TYPE_MAKE && nType <= BLOCK_TYPE_AOUTLAD)
    return LadderReference(nType, nLink, nLink >= 21000 ? FindBlockByNumber(nLink) : nullptr);

  // The same module sizes as in LadderReference, and the two must agree so that a contact and the
  // block it stands for read alike. Here m_nLinkId already counts from 0, with no base to take
  // off: an input with link 45 reads "I113".
  int nPerModule = 0;
  switch (nType) {
    case BLOCK_TYPE_IN: nPerModule = 32; break;
    case BLOCK_TYPE_OUT: nPerModule = 16; break;
    case BLOCK_TYPE_ANALOGIN: nPerModule = 8; break;
    case BLOCK_TYPE_ANALOGOUT: nPerModule = 4; break;
    default: break;
  }
  if (nPerModule) return CString::Formatted(u"%s%d%02d", pszPrefix, nLink / nPerModule, nLink % nPerModule);
  // Sixteen bits per shift register: link 17 reads "S1.1" in the newer series and "S17" in the
  // older.
  if (nType == BLOCK_TYPE_SHIFT && IsNewerSeries())
    return CString::Formatted(u"%s%d.%d", pszPrefix, nLink / 16, nLink % 16);
  // The types without modules, such as flags and function keys: a flag with link 5 reads "M5".
  return CString::Formatted(u"%s%d", pszPrefix, nLink);
}

// For a caller that already has the linked element, so the document is not searched for a ladder
// type. pElement must not be null. Unlike FormatBlockReference, a ladder type goes by its link
// here whatever its own number is. pLinked matters for links from 21000 on and may be null.
CString CFenraDoc::FormatElementReference(const CBlockObj* pElement, const CBlockObj* pLinked) const {
  if (pElement->m_nType < BLOCK_TYPE_MAKE || pElement->m_nType > BLOCK_TYPE_AOUTLAD) return FormatBlockReference(pElement);
  return LadderReference(pElement->m_nType, pElement->m_nLinkId, pLinked);
}

// Writes the English titles first and then, in Chinese, replaces those that have a Chinese text. A
// type missing from kChineseTexts, such as 815, therefore keeps its English title.
void CFenraDoc::InitBlockTypeNames() {
  const bool bChinese = g_nUILanguage == UI_LANGUAGE_CHINESE;
  for (const TypeTitle& t : kEnglishTitles) {
    // These two types have no Chinese text, and in Chinese no English title is set for them
    // either.
    if (bChinese && (t.nType == BLOCK_TYPE_CURSOR_KEY || t.nType == BLOCK_TYPE_SOFTKEY)) continue;
    g_blockTypeTitles.SetAt(t.nType, CString(t.pszTitle));
  }
  if (!bChinese) return;
  // Adds the brackets the table leaves out and a space in front, so 413 becomes " [秒表]". The
  // English titles have no such space.
  for (const TypeTitle& t : kChineseTexts) g_blockTypeTitles.SetAt(t.nType, u" [" + CString(t.pszTitle) + u"]");
}

void InitParameterNames() {
  // The array must have its full size before the loop, as assigning by index does not make it
  // grow.
  g_parameterNames.SetSize(PARAMETER_NAME_COUNT);
  for (int i = 0; i < PARAMETER_NAME_COUNT; ++i) g_parameterNames[i] = kParameterNames[i];
}

// Adds one line for each block that may be chosen as a reference, in the order of the block list.
// Lines already in the array stay, so the caller must empty it if it wants a fresh list.
void CFenraDoc::GetBlockComboLines(int nExcludeId, CStringArray& lines) const {
  const BOOL bNewer = IsNewerSeries();
  for (CObject* pObj : m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(pObj);
    // Leaves out the block numbered nExcludeId, which keeps a block from being offered to itself
    // when the caller passes its number.
    if (b->m_nId == nExcludeId) continue;
    // The newer series goes by the block's capability flag, so a new block type joins the list by
    // setting it. The older series has four fixed types, the same four kinds that
    // IsOlderSeriesReferenceBlock tests by class; a change to one belongs in the other.
    const BOOL bEligible =
        bNewer ? GetBlockCategory(b->m_nType) == 2 && !IsLogicBlock(b) && (b->m_byCaps & BLOCK_CAP_VALUE_REF)
               : b->m_nType == BLOCK_TYPE_COUNTER || b->m_nType == BLOCK_TYPE_ACOMP ||
                     b->m_nType == BLOCK_TYPE_ATHTRG || b->m_nType == BLOCK_TYPE_AAMP;
    if (bEligible) AppendBlockLine(lines, b);
  }
}

// Works like the newer series' branch of GetBlockComboLines but asks for BLOCK_CAP_DATA_SOURCE,
// and does not look at the series. It too adds to the lines already there.
void CFenraDoc::GetRefBlockLines(int nExcludeId, CStringArray& lines) const {
  for (CObject* pObj : m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(pObj);
    if (b->m_nId != nExcludeId && GetBlockCategory(b->m_nType) == 2 && !IsLogicBlock(b) &&
        (b->m_byCaps & BLOCK_CAP_DATA_SOURCE))
      AppendBlockLine(lines, b);
  }
}
