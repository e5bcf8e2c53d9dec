#include "document/ProgramRules.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "blocks/Hundredths.h"
#include "blocks/HexWords.h"
#include "blocks/IoNumbers.h"
#include "blocks/ModbusRequest.h"
#include "blocks/BlockComm.h"
#include "blocks/PageRanges.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "document/ProgramIndex.h"
#include "platform/core/CoreText.h"
#include "shell/core/DateRules.h"

namespace {

bool IsContact(int nType) { return nType == BLOCK_TYPE_MAKE || nType == BLOCK_TYPE_BREAK || nType == BLOCK_TYPE_ACONTACT; }
bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

void Refuse(CString* pRefusal, CString text) {
  if (pRefusal) *pRefusal = std::move(text);
}

// A check of a list of blocks alone asks the same tables as a door's.
const CObList& NoLines() {
  static const CObList none;
  return none;
}

// The operands of the constants Low and High a contact reads.
constexpr int kLowOperand = 1870, kHighOperand = 2900;

// The reference of what operand nLink names, as the element or block that
// carries it shows it ("I003", "AI000", "M12", "S1.0", "Low", "B4", a coil's
// "Q001"); empty for a number no element of a program carries. pOperand:
// the block numbered nLink, NULL for none.
CString OperandReference(const CFenraDoc& doc, int nLink, const CBlockObj* pOperand) {
  if (pOperand) return doc.FormatBlockReference(pOperand);
  if (In(nLink, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER))
    return CString::Formatted(u"B%d", nLink - FIRST_FUNCTION_BLOCK_NUMBER);
  // The ladder element that shows such an operand.
  int nShownBy = BLOCK_TYPE_MAKE;
  switch (ionumbers::TypeOfNumber(nLink)) {
    case BLOCK_TYPE_ANALOGIN:
    case BLOCK_TYPE_ANALOGOUT:
    case BLOCK_TYPE_ANALOGFLAG: nShownBy = BLOCK_TYPE_ACONTACT; break;
    case BLOCK_TYPE_OPENX: nShownBy = BLOCK_TYPE_RELAYCOIL; break;
    case 0:
      if (nLink != kLowOperand && nLink != kHighOperand) return CString();
      break;
    default: break;
  }
  const std::unique_ptr<CBlockObj> pShown(CreateBlockByType(nShownBy));
  if (!pShown) return CString();
  pShown->m_nLinkId = nLink;
  return doc.FormatBlockReference(pShown.get());
}

// The blocks a door is taking in, while it names them (RefusalNamingScope).
thread_local const ProgramIndex* g_pNamingIndex = nullptr;

// The label the diagram draws on b (CBlockObj::GetLadderLabel): its
// reference, a ladder element on a coil or analog output element of the
// blocks a door takes in by that element's operand, as it shows it once in.
CString DrawnLabel(const CFenraDoc& doc, const CBlockObj* b) {
  const int nLink = b->m_nLinkId;
  if (g_pNamingIndex && b->m_nType >= BLOCK_TYPE_MAKE && b->m_nType <= BLOCK_TYPE_AOUTLAD && nLink >= 21000)
    if (const CBlockObj* pLinked = g_pNamingIndex->FindByNumber(nLink)) return doc.FormatElementReference(b, pLinked);
  return doc.FormatBlockReference(b);
}

// Whether a contact of type nType reads operand nLink as its page offers
// it: a function block, a coil's or analog output element's own number of
// its kind, or an input, key, level or shift register bit of the series.
// Whether the block or element is there is another question.
bool ContactOperandOffered(int nType, int nLink, BOOL bNewer) {
  if (In(nLink, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER)) return true;
  if (nType == BLOCK_TYPE_ACONTACT ? In(nLink, 22000, 22543) : In(nLink, 21000, 21767)) return true;
  return pageranges::IsFixedContactOperand(nType, nLink, bNewer);
}

// Whether the reference the diagram draws for b names an element that could
// be drawn: an input, output, flag or key of its type's numbering, a ladder
// element on an operand of its kind, a contact whose label is the name of
// what it reads ("M12" on a make contact reading the flag M12). A contact on
// a coil that is not there (a file's) opens, and the diagram draws its
// number: that is its name.
bool DrawnReferenceNamesSomething(const CFenraDoc& doc, const CBlockObj* b) {
  const int nType = b->m_nType;
  if (IsContact(nType)) {
    const int nLink = b->m_nLinkId;
    if (ContactOperandOffered(nType, nLink, doc.IsNewerSeries())) return true;
    const CString ref = OperandReference(doc, nLink, nullptr);
    return !ref.IsEmpty() && ref == DrawnLabel(doc, b);
  }
  if (nType == BLOCK_TYPE_RELAYCOIL || nType == BLOCK_TYPE_INVOUT || nType == BLOCK_TYPE_AOUTLAD)
    return ionumbers::IsLadderWrittenOperand(nType, b->m_nLinkId);
  if (const ionumbers::IoNumbering* pIo = ionumbers::IoNumberingOf(nType))
    return In(b->m_nLinkId, 0, pIo->nCount - 1);
  return true;
}

CString TitleOf(int nType) {
  CString title;
  g_blockTypeTitles.Lookup(nType, title);
  title.Trim();
  return title;
}

}  // namespace

namespace {

// A block by its type's title (its type's number where it has none) and its
// place on the sheet: "[Make contact] at (120, 60)".
CString TitleAndPlace(const CBlockObj* b, BOOL bWithPlace) {
  CString title = TitleOf(b->m_nType);
  if (title.IsEmpty()) title = CString::Formatted(u"%d", b->m_nType);
  if (!bWithPlace) return title;
  return CoreTextFormatted(coretext::FIT_CONTACT_AT, title.GetString(), b->m_ptPos.x, b->m_ptPos.y);
}

}  // namespace

CString ShownReference(const CFenraDoc& doc, const CBlockObj* b, BOOL bWithPlace) {
  if (IsPowerRail(b)) return CoreText(coretext::FIT_POWER_RAIL);
  return DrawnReferenceNamesSomething(doc, b) ? DrawnLabel(doc, b) : TitleAndPlace(b, bWithPlace);
}

RefusalNamingScope::RefusalNamingScope(const ProgramIndex& index) : m_pOuter(g_pNamingIndex) {
  g_pNamingIndex = &index;
}

RefusalNamingScope::~RefusalNamingScope() { g_pNamingIndex = m_pOuter; }

CString RefusalName(const CFenraDoc& doc, const CBlockObj* b) {
  if (IsPowerRail(b) || !DrawnReferenceNamesSomething(doc, b)) return ShownReference(doc, b);
  const CString title = TitleOf(b->m_nType);
  const CString ref = DrawnLabel(doc, b);
  return title.IsEmpty() ? ref : ref + u" " + title;
}

CString PinName(int nPin) {
  return nPin >= BLOCK_FIRST_OUTPUT ? CoreTextFormatted(coretext::FIT_PIN_OUTPUT, nPin - BLOCK_FIRST_OUTPUT + 1)
                                    : CoreTextFormatted(coretext::FIT_PIN_INPUT, nPin + 1);
}

BOOL CheckBlockNumbers(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  return CheckBlockNumbers(doc, ProgramIndex(blocks, NoLines()), pRefusal);
}

BOOL CheckBlockNumbers(const CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal) {
  const ProgramIndex::Numbered& byNumber = index.ByNumber();
  for (size_t i = 0; i < byNumber.size(); ++i) {
    const auto& [nId, b] = byNumber[i];
    if (i + 1 < byNumber.size() && byNumber[i + 1].first == nId) {
      Refuse(pRefusal, CoreTextFormatted(coretext::FIT_NUMBER_TWICE, RefusalName(doc, b).GetString(),
                                         RefusalName(doc, byNumber[i + 1].second).GetString(), nId));
      return FALSE;
    }
    // Every wire and lookup of that number would find the rail.
    if (doc.IsLadder() && nId == POWER_BUS_NUMBER) {
      Refuse(pRefusal, CoreTextFormatted(coretext::FIT_NUMBER_OF_RAIL, RefusalName(doc, b).GetString(), nId));
      return FALSE;
    }
  }
  return TRUE;
}

BOOL IsOfDocumentLanguage(const CFenraDoc& doc, int nType) {
  return doc.IsLadder() ? !IsDiagramOnlyType(nType) : !IsLadderOnlyType(nType);
}

BOOL CheckElementsOfItsLanguage(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  for (CObject* o : blocks) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (IsOfDocumentLanguage(doc, b->m_nType)) continue;
    Refuse(pRefusal,
           CoreTextFormatted(doc.IsLadder() ? coretext::FIT_DIAGRAM_BLOCK_IN_LADDER : coretext::FIT_LADDER_ELEMENT_IN_FBD,
                             RefusalName(doc, b).GetString()));
    return FALSE;
  }
  return TRUE;
}

BOOL CheckOneWriterEach(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  if (!doc.IsLadder()) return TRUE;
  std::vector<std::pair<int, const CBlockObj*>> writers;
  for (CObject* o : blocks) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (IsLadderWriter(b)) writers.emplace_back(b->m_nLinkId, b);
  }
  std::stable_sort(writers.begin(), writers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < writers.size(); ++i) {
    if (writers[i].first != writers[i - 1].first) continue;
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_OPERAND_WRITTEN_TWICE,
                                       RefusalName(doc, writers[i - 1].second).GetString(),
                                       RefusalName(doc, writers[i].second).GetString()));
    return FALSE;
  }
  return TRUE;
}

namespace {

// The block numbered nId among the index's, else in doc; NULL when neither has it.
const CBlockObj* FindIn(const CFenraDoc& doc, const ProgramIndex& index, int nId) {
  if (const CBlockObj* b = index.FindByNumber(nId)) return b;
  return doc.FindBlockByNumber(nId);
}

// A contact that reads operand nLink (pOperand: the block of that number)
// refused in words a user can act on: the contact as every refusal names it
// (RefusalName) and its operand by the name the element or block that
// carries it shows, or, where none does, in words. nText names the operand
// by its name (FIT_CONTACT_OPERAND, FIT_CONTACT_NO_BLOCK).
CString ContactRefusal(const CFenraDoc& doc, const CBlockObj* b, int nLink, const CBlockObj* pOperand, UINT nText) {
  const CString ref = OperandReference(doc, nLink, pOperand);
  const CString contact = RefusalName(doc, b);
  if (ref.IsEmpty()) return CoreTextFormatted(coretext::FIT_CONTACT_NO_OPERAND, contact.GetString());
  const CString operand =
      pOperand && CFenraDoc::GetBlockCategory(pOperand->m_nType) == 2 ? RefusalName(doc, pOperand) : ref;
  return CoreTextFormatted(nText, contact.GetString(), operand.GetString());
}

BOOL CheckContactOperandsExist(const CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal) {
  if (!doc.IsLadder()) return TRUE;
  for (const auto& [nId, b] : index.ByNumber()) {
    if (!IsContact(b->m_nType)) continue;
    const int nLink = b->m_nLinkId;
    const bool bFunctionBlock = In(nLink, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER);
    const bool bWriter = nLink >= 21000;  // a coil's or an analog output element's own number
    if (!bFunctionBlock && !bWriter) continue;
    const CBlockObj* pOperand = FindIn(doc, index, nLink);
    bool bOfKind = false;
    if (pOperand && bFunctionBlock) {
      bOfKind = CFenraDoc::GetBlockCategory(pOperand->m_nType) == 2;
    } else if (pOperand) {
      bOfKind = b->m_nType == BLOCK_TYPE_ACONTACT ? pOperand->m_nType == BLOCK_TYPE_AOUTLAD
                                                   : pOperand->m_nType == BLOCK_TYPE_RELAYCOIL ||
                                                         pOperand->m_nType == BLOCK_TYPE_INVOUT;
    }
    if (bOfKind) continue;
    Refuse(pRefusal, ContactRefusal(doc, b, nLink, pOperand,
                                    pOperand ? coretext::FIT_CONTACT_OPERAND : coretext::FIT_CONTACT_NO_BLOCK));
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CheckContactOperandsOffered(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  return CheckContactOperandsOffered(doc, ProgramIndex(blocks, NoLines()), pRefusal);
}

BOOL CheckContactOperandsOffered(const CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal) {
  if (!doc.IsLadder()) return TRUE;
  const BOOL bNewer = doc.IsNewerSeries();
  for (CObject* o : index.Blocks()) {
    const auto* b = static_cast<const CBlockObj*>(o);
    const int nType = b->m_nType;
    if (!IsContact(nType)) continue;
    const int nLink = b->m_nLinkId;
    bool bOffered = false;
    const bool bFunctionBlock = In(nLink, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER);
    const CBlockObj* pOperand = bFunctionBlock ? FindIn(doc, index, nLink) : nullptr;
    if (bFunctionBlock) {
      bOffered = !pOperand || pageranges::ContactReadsBlockOfKind(
                                   nType, CFenraDoc::GetBlockCategory(pOperand->m_nType) == 2,
                                   (pOperand->m_byCaps & BLOCK_CAP_ANALOG_OUT) != 0, pOperand->m_nOutputs > 0);
    } else {
      bOffered = ContactOperandOffered(nType, nLink, bNewer);
    }
    if (bOffered) continue;
    if (!bFunctionBlock) pOperand = FindIn(doc, index, nLink);
    Refuse(pRefusal, ContactRefusal(doc, b, nLink, pOperand, coretext::FIT_CONTACT_OPERAND));
    return FALSE;
  }
  return TRUE;
}

BOOL CheckContactOperandsExist(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  return CheckContactOperandsExist(doc, ProgramIndex(blocks, NoLines()), pRefusal);
}

// ---- settings ---------------------------------------------------------------------

namespace {

using namespace blockfields;

int& Arr0(CBlockObj& b) { return ParamArr(b, 0); }
int& Arr1(CBlockObj& b) { return ParamArr(b, 1); }
int& Arr2(CBlockObj& b) { return ParamArr(b, 2); }
int& Arr5(CBlockObj& b) { return ParamArr(b, 5); }
int& Arr6(CBlockObj& b) { return ParamArr(b, 6); }
int& Arr7(CBlockObj& b) { return ParamArr(b, 7); }
int& Arr8(CBlockObj& b) { return ParamArr(b, 8); }

// The first time of a timer (T, or the high time TH).
constexpr BlockTimeField kFirst = {Param4, Param5, Param6, Param8, Param7, 0, 0};
// The second time of a two-time timer (TL).
constexpr BlockTimeField kSecond = {Arr0, Arr1, Arr2, Param12, Param15, 1, 1};
// The stairway lighting switch's T, T! and T!L; the last two take T's base.
constexpr BlockTimeField kStairT = {Arr0, Arr1, Arr2, Param12, Param15, 1, 0};
constexpr BlockTimeField kStairWarn = {Arr5, Arr6, nullptr, Param21, nullptr, 2, 0};
constexpr BlockTimeField kStairPeriod = {Arr7, Arr8, nullptr, Param22, nullptr, 3, 0};
constexpr BlockTimeField kTimer1[] = {kFirst};
constexpr BlockTimeField kTimer2[] = {kFirst, kSecond};
constexpr BlockTimeField kStairway[] = {kStairT, kStairWarn, kStairPeriod};
// The multiple function switch: T where the stairway switch keeps it, TL
// the first time, T! and T!L where the stairway switch keeps them.
constexpr BlockTimeField kMultiSwitch[] = {{Arr0, Arr1, Arr2, Param12, Param15, 1, 0},
                                           {Param4, Param5, Param6, Param8, Param7, 0, 1},
                                           kStairWarn,
                                           kStairPeriod};

}  // namespace

std::span<const BlockTimeField> TimeFieldsOf(int nType) {
  switch (nType) {
    case 400: case 401: case 403: case 404: return kTimer1;
    case 402: case 405: case 406: case 407: return kTimer2;
    case 408: return kStairway;
    case 409: return kMultiSwitch;
    default: return {};
  }
}

namespace {

using pageranges::kMaxMinutePart;

// Where a block keeps a setting: a place of the block record, of the analog
// family's part, of a weekly cam.
template <int& (*F)(CBlockObj&)>
int* At(CBlockObj& b) { return &F(b); }
template <int N>
int* Arr(CBlockObj& b) { return &ParamArr(b, N); }
// The class of a block, asked by its runtime class: every door asks it of
// every block's settings.
CBlockAnalog* AsAnalog(CBlockObj& b) {
  return b.IsKindOf(RUNTIME_CLASS(CBlockAnalog)) ? static_cast<CBlockAnalog*>(&b) : nullptr;
}
CBlockTime* AsTime(CBlockObj& b) {
  return b.IsKindOf(RUNTIME_CLASS(CBlockTime)) ? static_cast<CBlockTime*>(&b) : nullptr;
}
template <int CBlockAnalog::*M>
int* Analog(CBlockObj& b) {
  auto* a = AsAnalog(b);
  return a ? &(a->*M) : nullptr;
}
// A weekly cam's on or off time; none while switched off ("Disable"): it is
// not sent.
template <int C, bool bOn, int P>
int* Cam(CBlockObj& b) {
  auto* t = AsTime(b);
  if (!t || (bOn ? t->m_bCamOnDisabled : t->m_bCamOffDisabled)[C]) return nullptr;
  return &(bOn ? t->m_nCamOn : t->m_nCamOff)[C][P];
}

// A yearly timer's day: the last of its month (the 29th of February).
int OnDayHigh(CBlockObj& b) { return daterules::MonthDays(Param5(b), TRUE); }
int OffDayHigh(CBlockObj& b) { return daterules::MonthDays(ParamArr(b, 1), TRUE); }
// An astronomical clock's minutes and seconds: none past the largest degree.
int LonMinSecHigh(CBlockObj& b) { return ParamArr(b, 1) < pageranges::kMaxLongitude ? kMaxMinutePart : 0; }
int LatMinSecHigh(CBlockObj& b) { return ParamArr(b, 0) < pageranges::kMaxLatitude ? kMaxMinutePart : 0; }
// What a page shows for a stored value outside its range: the top for one
// past it, the nearest end, the first or the last entry whatever it was.
int AtTop(int n, int, int nHigh) { return std::min(n, nHigh); }
int Nearest(int n, int nLow, int nHigh) { return std::clamp(n, nLow, nHigh); }
int First(int, int nLow, int) { return nLow; }
int Last(int, int, int nHigh) { return nHigh; }
// An average value's sampling time, by its base, and its samples, by both.
int AverageTimeHigh(CBlockObj& b) { return pageranges::AverageSamplingTop(Param6(b)); }
int AverageSamplesHigh(CBlockObj& b) { return pageranges::AverageSamplesLimit(Param6(b), Param5(b)); }
// An array block's data address, by its area.
int ArrayAddressHigh(CBlockObj& b) { return pageranges::ArrayAddressTop(Param4(b)); }

constexpr int kCounterHigh = pageranges::kMaxCounterValue;
constexpr BlockSettingField kUpDownCounter[] = {
    {At<Param5>, 0, kCounterHigh, 0}, {Arr<1>, 0, kCounterHigh, 1}, {At<Param20>, 0, kCounterHigh}};
constexpr BlockSettingField kEncoderCounter[] = {{At<Param5>, -kCounterHigh, kCounterHigh, 0},
                                                 {Arr<1>, -kCounterHigh, kCounterHigh, 1},
                                                 {At<Param20>, -kCounterHigh, kCounterHigh}};
constexpr BlockSettingField kHoursCounter[] = {{At<Param5>, 0, pageranges::kMaxMIHours, 0},
                                               {At<Param4>, 0, kMaxMinutePart, 0},
                                               {Arr<1>, 0, pageranges::kMaxOTHours},
                                               {Arr<0>, 0, kMaxMinutePart}};
constexpr BlockSettingField kThresholdTrigger[] = {{At<Param5>, 0, pageranges::kMaxTriggerThreshold},
                                                   {At<Param4>, 0, pageranges::kMaxTriggerThreshold},
                                                   {Arr<1>, 0, pageranges::kMaxGatePart, 0},
                                                   {Arr<0>, 0, pageranges::kMaxGatePart, 0}};
// The analog scaling's offset, first on each page that has it. (Its sensor,
// range, unit and resolution are held with the scaling group, HoldScaling:
// an upload makes those it does not carry of gain and offset again.)
constexpr BlockSettingField kOffset = {Analog<&CBlockAnalog::m_nOffset>, pageranges::kScaleOffsetLow,
                                       pageranges::kScaleOffsetHigh};
// The decimals an analog block's value shows, last on each page that has them.
constexpr BlockSettingField kDecimals = {Analog<&CBlockAnalog::m_nDecimals>, 0, pageranges::kAnalogDecimalsHigh, -1,
                                         nullptr, Nearest};
constexpr BlockSettingField kComparator[] = {
    kOffset,
    {Analog<&CBlockAnalog::m_nThreshold1>, pageranges::kComparatorLow, pageranges::kComparatorHigh, 0},
    {Analog<&CBlockAnalog::m_nThreshold2>, pageranges::kComparatorLow, pageranges::kComparatorHigh, 1},
    kDecimals};
constexpr BlockSettingField kWatchdog[] = {
    kOffset,
    {Analog<&CBlockAnalog::m_nThreshold1>, 0, pageranges::kComparatorHigh, 0},
    {Analog<&CBlockAnalog::m_nThreshold2>, 0, pageranges::kComparatorHigh, 1},
    kDecimals};
constexpr BlockSettingField kAmplifier[] = {kOffset, kDecimals};
#define FENRA_MATH_VALUES                                                    \
  {At<Param5>, pageranges::kMathValueLow, pageranges::kMathValueHigh, 0},    \
      {Arr<1>, pageranges::kMathValueLow, pageranges::kMathValueHigh, 1},    \
      {Arr<6>, pageranges::kMathValueLow, pageranges::kMathValueHigh, 2},    \
      {Arr<8>, pageranges::kMathValueLow, pageranges::kMathValueHigh, 3}
constexpr BlockSettingField kMux[] = {FENRA_MATH_VALUES, kDecimals};
// Analog math also has its three operators (its priorities are held as a whole).
constexpr BlockSettingField kMath[] = {FENRA_MATH_VALUES,
                                       kDecimals,
                                       {At<Param4>, 0, pageranges::kMathOperatorHigh, -1, nullptr, Nearest},
                                       {Arr<0>, 0, pageranges::kMathOperatorHigh, -1, nullptr, Nearest},
                                       {Arr<5>, 0, pageranges::kMathOperatorHigh, -1, nullptr, Nearest},
                                       {At<Param9>, 0, 1, -1, nullptr, Last}};  // the output at En=0: any but 0 is the last value
#undef FENRA_MATH_VALUES
constexpr BlockSettingField kRamp[] = {
    kOffset,
    {Analog<&CBlockAnalog::m_nThreshold1>, pageranges::kRampLevelLow, pageranges::kRampLevelHigh, 0},
    {Analog<&CBlockAnalog::m_nThreshold2>, pageranges::kRampLevelLow, pageranges::kRampLevelHigh, 1},
    {At<Param5>, pageranges::kRampRateLow, pageranges::kRampRateHigh},
    {Arr<1>, pageranges::kRampLevelLow, pageranges::kRampLevelHigh},
    {Arr<6>, pageranges::kRampOffsetLow, pageranges::kRampOffsetHigh},
    kDecimals};
constexpr BlockSettingField kPi[] = {
    kOffset,
    {Analog<&CBlockAnalog::m_nThreshold1>, pageranges::kPiSetValueLow, pageranges::kPiSetValueHigh, 0},
    {Analog<&CBlockAnalog::m_nThreshold2>, pageranges::kPiManualLow, pageranges::kPiManualHigh, 1},
    {Analog<&CBlockAnalog::m_nTiMinutes>, 0, pageranges::kPiTiMinutesHigh},
    {Analog<&CBlockAnalog::m_nTiSeconds>, 0, pageranges::kPiTiSecondsHigh},
    kDecimals,
    {Analog<&CBlockAnalog::m_nPiSet>, 0, pageranges::kPiParamSetHigh, -1, nullptr, Nearest},
    {Analog<&CBlockAnalog::m_nOption2>, 0, 1, -1, nullptr, Last}};  // the direction: any but 0 is down
constexpr BlockSettingField kPwm[] = {
    kOffset,
    {Analog<&CBlockAnalog::m_nThreshold1>, pageranges::kPwmThresholdLow, pageranges::kPwmThresholdHigh},
    {Analog<&CBlockAnalog::m_nThreshold2>, pageranges::kPwmThresholdLow, pageranges::kPwmThresholdHigh},
    {At<Param5>, 0, pageranges::kPwmPeriodPartHigh, 0},
    kDecimals,
    {Analog<&CBlockAnalog::m_nOption2>, 0, pageranges::kPwmOutputHigh, -1, nullptr, Nearest},
    // The period's time base: one outside shows as seconds.
    {At<Param6>, pageranges::TIMEBASE_HOURS, pageranges::TIMEBASE_SECONDS, 0, nullptr, Last}};
// A word block's one parameter, of its type's range.
template <int nType>
constexpr BlockSettingField kWordParam[] = {
    {At<Param5>, pageranges::WordParamRangeOf(nType).nLow, pageranges::WordParamRangeOf(nType).nHigh, 0}};
constexpr int kQuadHigh = pageranges::kQuadCoefficientHigh;
constexpr BlockSettingField kQuad[] = {{At<Param5>, -kQuadHigh, kQuadHigh},
                                       {Arr<1>, -kQuadHigh, kQuadHigh},
                                       {Arr<6>, -kQuadHigh, kQuadHigh},
                                       {At<Param6>, 0, 1, -1, nullptr, Last}};  // Dir: any but 0 is 1
#define FENRA_CAM(c)                                                                            \
  {Cam<c, true, 0>, 0, pageranges::kMaxHour, -1, nullptr, AtTop},                                \
      {Cam<c, true, 1>, 0, pageranges::kMaxMinute, -1, nullptr, AtTop},                          \
      {Cam<c, false, 0>, 0, pageranges::kMaxHour, -1, nullptr, AtTop},                           \
      {Cam<c, false, 1>, 0, pageranges::kMaxMinute, -1, nullptr, AtTop}
constexpr BlockSettingField kWeekly[] = {FENRA_CAM(0), FENRA_CAM(1), FENRA_CAM(2)};
#undef FENRA_CAM
constexpr BlockSettingField kYearly[] = {{At<Param5>, pageranges::kFirstMonth, pageranges::kLastMonth},
                                         {At<Param4>, pageranges::kFirstDay, pageranges::kLastDay, -1, OnDayHigh},
                                         {Arr<1>, pageranges::kFirstMonth, pageranges::kLastMonth},
                                         {Arr<0>, pageranges::kFirstDay, pageranges::kLastDay, -1, OffDayHigh},
                                         {At<Param17>, pageranges::kFirstYear, pageranges::kLastYear, -1, nullptr, First},
                                         {At<Param18>, pageranges::kFirstYear, pageranges::kLastYear, -1, nullptr, Last}};
constexpr BlockSettingField kAverage[] = {
    {At<Param6>, pageranges::AVG_DAYS, pageranges::AVG_SECONDS, -1, nullptr, First},
    {At<Param5>, 1, pageranges::AverageSamplingTop(pageranges::AVG_DAYS), -1, AverageTimeHigh, Nearest},
    {At<Param4>, 1, pageranges::kMaxAverageSamples, -1, AverageSamplesHigh, Nearest}};
// The array blocks' mode and area (or pin) of their lists, data address,
// count and steps, where their page shows them.
constexpr BlockSettingField ArrayMode(int nType, int nRefSlot) {
  return {At<Param5>, 0, pageranges::ArrayModeCount(nType) - 1, nRefSlot};
}
constexpr BlockSettingField ArrayArea(int nType) { return {At<Param4>, 0, pageranges::ArrayAreaCount(nType) - 1}; }
constexpr BlockSettingField ArrayCount(int nType, int nRefSlot) {
  return {Arr<1>, pageranges::ArrayCountLow(nType), pageranges::ArrayCountHigh(nType), nRefSlot};
}
constexpr BlockSettingField kSteps = {Arr<6>, 0, pageranges::kMaxArraySteps, 0};
constexpr BlockSettingField kStatistics[] = {ArrayMode(844, 0), ArrayArea(844),
                                             {Arr<0>, 0, pageranges::ArrayAddressTop(0), -1, ArrayAddressHigh},
                                             ArrayCount(844, 1)};
constexpr BlockSettingField kArrayStatistics[] = {ArrayMode(845, 0)};  // its page shows no data area
constexpr BlockSettingField kMotor[] = {ArrayMode(849, -1), ArrayArea(849), ArrayCount(849, 1)};
constexpr BlockSettingField kMotorSteps[] = {ArrayMode(850, -1), ArrayArea(850), ArrayCount(850, 1), kSteps};
constexpr BlockSettingField kPulse[] = {ArrayArea(851), ArrayCount(851, 1)};
constexpr BlockSettingField kPulseSteps[] = {ArrayArea(852), ArrayCount(852, 1), kSteps};
constexpr BlockSettingField kCrc[] = {ArrayMode(856, -1), ArrayArea(856), {Arr<0>, 0, pageranges::ArrayAddressTop(0)},
                                      ArrayCount(856, -1)};
// The user-defined serial communication block: its port, cycle, and the
// data area (the transmit area's address within it), address and count of
// each frame, in its page's order.
int UdcTxAddressHigh(CBlockObj& b) { return pageranges::ArrayAddressTop(ParamArr(b, 6)); }
constexpr BlockSettingField kUdc[] = {{Arr<2>, 0, modbusrequest::kLastPort},
                                      {At<Param6>, 0, modbusrequest::kCycleHigh},
                                      {Arr<6>, 0, 2},
                                      {At<Param18>, 0, pageranges::ArrayAddressTop(0), -1, UdcTxAddressHigh},
                                      {Arr<8>, 1, pageranges::kMaxUdcCount},
                                      {Arr<5>, 0, 0},
                                      {At<Param17>, 0, pageranges::ArrayAddressTop(0)},
                                      {Arr<7>, 1, pageranges::kMaxUdcCount}};
constexpr BlockSettingField kAstro[] = {{Arr<1>, 0, pageranges::kMaxLongitude},
                                        {Arr<6>, 0, kMaxMinutePart, -1, LonMinSecHigh},
                                        {Arr<8>, 0, kMaxMinutePart, -1, LonMinSecHigh},
                                        {Arr<0>, 0, pageranges::kMaxLatitude},
                                        {Arr<5>, 0, kMaxMinutePart, -1, LatMinSecHigh},
                                        {Arr<7>, 0, kMaxMinutePart, -1, LatMinSecHigh},
                                        {At<Param5>, 0, 1},  // E, W
                                        {At<Param4>, 0, 1},  // N, S
                                        {Arr<2>, 0, pageranges::kLastTimeZone}};
// The choice of the stopwatch page's list.
constexpr BlockSettingField kStopWatchBase[] = {{At<Param6>, 0, pageranges::kStopWatchBaseHigh}};
constexpr BlockSettingField kFilterSamples[] = {{At<Param6>, 0, pageranges::kFilterSamplesHigh}};
constexpr BlockSettingField kLogBase[] = {{At<Param6>, 0, pageranges::kLogBaseHigh}};
constexpr BlockSettingField kDigits[] = {{At<Param6>, 0, pageranges::kDigitsHigh}};
// The pulse relay's priority: R, S.
constexpr BlockSettingField kPulseRelay[] = {{At<Param9>, 0, 1}};
// The pulse generator's cycles: 1 to 9, kept as 0..8.
constexpr BlockSettingField kPulseCycles[] = {{Arr<3>, 0, 8}};

}  // namespace

std::span<const BlockSettingField> SettingFieldsOf(int nType) {
  switch (nType) {
    case 800: return kUpDownCounter;
    case 848: return kEncoderCounter;
    case 801: return kHoursCounter;
    case 802: return kThresholdTrigger;
    case 803: case 804: case 807: return kComparator;
    case 805: return kAmplifier;
    case 806: return kWatchdog;
    case 815: return kMath;
    case 816: return kMux;
    case 817: return kRamp;
    case 818: return kPi;
    case 819: return kPwm;
    case 821: return kWordParam<821>;
    case 834: case 835: case 836: case 837: return kWordParam<834>;
    case 846: return kWordParam<846>;
    case 854: return kWordParam<854>;
    case 862: case 863: return kWordParam<862>;
    case 879: return kQuad;
    case 410: return kWeekly;
    case 411: return kYearly;
    case 412: return kAstro;
    case 405: return kPulseCycles;
    case 809: return kPulseRelay;
    case 413: return kStopWatchBase;
    case 820: return kFilterSamples;
    case 864: return kLogBase;
    case 871: case 872: return kDigits;
    case 822: return kAverage;
    case 844: return kStatistics;
    case 845: return kArrayStatistics;
    case 849: return kMotor;
    case 850: return kMotorSteps;
    case 851: return kPulse;
    case 852: return kPulseSteps;
    case 856: return kCrc;
    case 855: return kUdc;
    default: return {};
  }
}

namespace {

BOOL HoldOtherSettings(const CFenraDoc& doc, CBlockObj* b, bool bPutBack, CString* pRefusal) {
  const std::span<const BlockSettingField> fields = SettingFieldsOf(b->m_nType);
  for (size_t i = 0; i < fields.size(); ++i) {
    const BlockSettingField& f = fields[i];
    int* pValue = f.value(*b);
    if (!pValue || (f.nRefSlot >= 0 && RefFlag(*b, f.nRefSlot))) continue;
    const int nHigh = f.high ? std::min(f.high(*b), f.nHigh) : f.nHigh;
    if (bPutBack && f.shown && !In(*pValue, f.nLow, nHigh)) *pValue = f.shown(*pValue, f.nLow, nHigh);
    if (In(*pValue, f.nLow, nHigh)) continue;
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_SETTING_OUTSIDE_PAGE, static_cast<int>(i) + 1,
                                       RefusalName(doc, b).GetString(), *pValue, f.nLow, nHigh));
    return FALSE;
  }
  return TRUE;
}

// A setting held as a double lies from dLow to dHigh, or is refused by name
// with nText, all three shown as the page shows them (two decimals).
BOOL HoldDouble(const CFenraDoc& doc, const CBlockObj* b, UINT nText, double d, double dLow, double dHigh,
                CString* pRefusal) {
  if (d >= dLow && d <= dHigh) return TRUE;
  const auto shown = [](double v) { return CString::Formatted(u"%.2f", v); };
  Refuse(pRefusal, CoreTextFormatted(nText, RefusalName(doc, b).GetString(), shown(d).GetString(),
                                     shown(dLow).GetString(), shown(dHigh).GetString()));
  return FALSE;
}

// An analog block's gain lies in its scaling's range: from -10 (0 on the
// analog ramp) to 10.
BOOL HoldGain(const CFenraDoc& doc, CBlockObj* b, CString* pRefusal) {
  if (!In(b->m_nType, 803, 807) && !In(b->m_nType, 817, 819)) return TRUE;
  const CBlockAnalog* a = AsAnalog(*b);
  const double dLow = b->m_nType == 817 ? pageranges::kRampGainLow : pageranges::kScaleGainLow;
  return !a || HoldDouble(doc, b, coretext::FIT_GAIN_OUTSIDE_PAGE, a->m_dGain, dLow, pageranges::kScaleGainHigh,
                          pRefusal);
}

// An analog block's scaling group holds what its page shows and stores.
// The sensor is an entry of its list: no entry stands for another, so it is
// refused by name. The unit and resolution (a PT100's) are each a pair of
// radio buttons that show any value but 0 as the second: put back so. A PT100's
// range, gain and offset are the fixed ones of its unit and resolution,
// which its page shows and stores whatever the block held: put back to them.
// The measurement range's edits hold what the page writes into them to
// -10000..20000: put back at the clamp. Where nothing is put back (the
// download), each is refused by name. A range that disagrees with the gain
// and offset of a sensor with a range is the page's too (its OK settles only
// what was typed): it stays as it is.
BOOL HoldScaling(const CFenraDoc& doc, CBlockObj* b, bool bPutBack, CString* pRefusal) {
  CBlockAnalog* a = pageranges::HasScaling(b->m_nType) ? AsAnalog(*b) : nullptr;
  if (!a) return TRUE;
  const auto refuse = [&](CString text) {
    Refuse(pRefusal, std::move(text));
    return FALSE;
  };
  if (!In(a->m_nSensor, 0, pageranges::kSensorHigh))
    return refuse(CoreTextFormatted(coretext::FIT_SENSOR_OUTSIDE_PAGE, RefusalName(doc, b).GetString(), a->m_nSensor,
                                    0, pageranges::kSensorHigh));
  for (const auto& [pChoice, nText] : {std::pair{&a->m_nUnit, coretext::FIT_UNIT_OUTSIDE_PAGE},
                                       std::pair{&a->m_nResolution, coretext::FIT_RESOLUTION_OUTSIDE_PAGE}}) {
    if (bPutBack) *pChoice = pageranges::ShownScaleChoice(*pChoice);
    if (*pChoice != pageranges::ShownScaleChoice(*pChoice))
      return refuse(CoreTextFormatted(nText, RefusalName(doc, b).GetString(), *pChoice));
  }
  if (a->m_nSensor == pageranges::SENSOR_PT100) {
    const pageranges::Pt100Scaling p = pageranges::Pt100ScalingOf(a->m_nUnit, a->m_nResolution);
    if (bPutBack) {
      a->m_nRangeMin = p.nMin;
      a->m_nRangeMax = p.nMax;
      a->m_dGain = p.Gain();
      a->m_nOffset = p.nOffset;
    }
    if (a->m_nRangeMin != p.nMin || a->m_nRangeMax != p.nMax || HundredthsOf(a->m_dGain) != p.nGain100 ||
        a->m_nOffset != p.nOffset)
      return refuse(CoreTextFormatted(coretext::FIT_PT100_SCALING, RefusalName(doc, b).GetString(), p.nMin, p.nMax,
                                      CString::Formatted(u"%.2f", p.Gain()).GetString(), p.nOffset));
  }
  const auto held = [](int n) { return std::clamp(n, pageranges::kScaleRangeLow, pageranges::kScaleRangeHigh); };
  if (bPutBack) {
    a->m_nRangeMin = held(a->m_nRangeMin);
    a->m_nRangeMax = held(a->m_nRangeMax);
  }
  if (held(a->m_nRangeMin) != a->m_nRangeMin || held(a->m_nRangeMax) != a->m_nRangeMax)
    return refuse(CoreTextFormatted(coretext::FIT_RANGE_OUTSIDE_PAGE, RefusalName(doc, b).GetString(), a->m_nRangeMin,
                                    a->m_nRangeMax, pageranges::kScaleRangeLow, pageranges::kScaleRangeHigh));
  return TRUE;
}

// A PI controller's amplification KC lies from 0 to 99.99.
BOOL HoldPiAmplification(const CFenraDoc& doc, CBlockObj* b, CString* pRefusal) {
  const CBlockAnalog* a = b->m_nType == 818 ? AsAnalog(*b) : nullptr;
  return !a || HoldDouble(doc, b, coretext::FIT_KC_OUTSIDE_PAGE, a->m_dKC, pageranges::kPiKcLow,
                          pageranges::kPiKcHigh, pRefusal);
}

// An analog math block's priorities are one each of low, middle and high;
// the page shows any other three as high, middle, low.
BOOL HoldMathPriorities(CBlockObj* b, bool bPutBack) {
  if (b->m_nType != 815) return TRUE;
  int* stored[] = {&Param6(*b), &ParamArr(*b, 2), &ParamArr(*b, 7)};
  int shown[pageranges::kMathOperators] = {*stored[0], *stored[1], *stored[2]};
  pageranges::ShownMathPriorities(shown);
  bool bSame = true;
  for (int i = 0; i < pageranges::kMathOperators; ++i) bSame = bSame && shown[i] == *stored[i];
  if (bSame) return TRUE;
  if (!bPutBack) return FALSE;
  for (int i = 0; i < pageranges::kMathOperators; ++i) *stored[i] = shown[i];
  return TRUE;
}

// A modulo's base is not 0.
BOOL HoldModuloBase(const CFenraDoc& doc, CBlockObj* b, CString* pRefusal) {
  if (pageranges::WordParamTakesZero(b->m_nType) || RefFlag(*b, 0) || Param5(*b) != 0) return TRUE;
  Refuse(pRefusal, CoreTextFormatted(coretext::FIT_SETTING_ZERO, 1, RefusalName(doc, b).GetString()));
  return FALSE;
}

// A Modbus block's request holds what its page takes: the cycle, a port of
// its list (or none), the count of its command, a writing mode its page
// offers and texts of at most 4 hexadecimal digits. Numbered in the page's
// order: cycle, slave, port, command, register, count, writing mode, data
// area, data address, the two texts. A data area outside the command's list
// is the first and a data address past its area's top that top, as the page
// shows them (a door puts them back, the download refuses them); the data
// words sent are the ones the page's OK makes of what it shows, whatever
// words the block holds, so a door keeps those as the file has them.
BOOL HoldModbusRequest(const CFenraDoc& doc, CBlockObj* b, bool bPutBack, CString* pRefusal) {
  auto* m = b->m_nType == 813 || b->m_nType == 814 ? dynamic_cast<CBlockMR*>(b) : nullptr;
  if (!m) return TRUE;
  const int nType = b->m_nType;
  const int nCommand = modbusrequest::SentCommand(nType, Command(*m), Function(*m));
  int nAreas = 0;
  modbusrequest::AreasOf(nType, nCommand, &nAreas);
  if (bPutBack && !In(DataArea(*m), 0, nAreas - 1)) DataArea(*m) = 0;
  const int nAddressTop = modbusrequest::DataAddressBound(nType, nCommand, DataArea(*m));
  if (bPutBack && DataAddr(*m) > nAddressTop) DataAddr(*m) = static_cast<WORD>(nAddressTop);
  const struct {
    int nSetting, nValue, nLow, nHigh;
  } held[] = {{1, Param6(*b), 0, modbusrequest::kCycleHigh},
              {3, Port(*m), -1, modbusrequest::kLastPort},  // -1: none chosen, as a file may hold it
              {6, Count(*m), 1, modbusrequest::CountMax(nType, nCommand)},
              {7, WriteMode(*m), 0, modbusrequest::WriteModeHigh(nType)},
              {8, DataArea(*m), 0, nAreas - 1},
              {9, DataAddr(*m), 0, nAddressTop}};
  for (const auto& h : held) {
    if (In(h.nValue, h.nLow, h.nHigh)) continue;
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_SETTING_OUTSIDE_PAGE, h.nSetting, RefusalName(doc, b).GetString(),
                                       h.nValue, h.nLow, h.nHigh));
    return FALSE;
  }
  for (int i = 0; i < 2; ++i) {
    const CString& strText = i == 0 ? StrData1(*m) : StrData2(*m);
    if (hexwords::IsHexWordText(strText, modbusrequest::kDataTextDigits)) continue;
    // A text of any length is shown by its start.
    const CString strShown = strText.GetLength() > 12 ? strText.Left(12) + u"..." : strText;
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_HEX_TEXT_OUTSIDE_PAGE, 10 + i, RefusalName(doc, b).GetString(),
                                       strShown.GetString(), modbusrequest::kDataTextDigits));
    return FALSE;
  }
  return TRUE;
}

// A data log logs each element, and each value of a block, once: its page
// offers none that is among its items already.
BOOL HoldDataLogItems(const CFenraDoc& doc, CBlockObj* b, CString* pRefusal) {
  const auto* pLog = b->m_nType == BLOCK_TYPE_DATALOG ? dynamic_cast<const CBlockDataLog*>(b) : nullptr;
  if (!pLog) return TRUE;
  const INT_PTR nItems = pLog->m_aItems.GetSize();
  for (INT_PTR j = 1; j < nItems; ++j)
    for (INT_PTR i = 0; i < j; ++i) {
      const DataLogItem &first = pLog->m_aItems[i], &again = pLog->m_aItems[j];
      if (first.m_nBlockId != again.m_nBlockId || first.m_nParamIndex != again.m_nParamIndex) continue;
      Refuse(pRefusal, CoreTextFormatted(coretext::FIT_DATALOG_ITEM_TWICE, static_cast<int>(j) + 1,
                                         RefusalName(doc, b).GetString(), static_cast<int>(i) + 1));
      return FALSE;
    }
  return TRUE;
}

BOOL HoldTimes(const CFenraDoc& doc, CBlockObj* b, bool bPutBack, CString* pRefusal) {
  const std::span<const BlockTimeField> fields = TimeFieldsOf(b->m_nType);
  for (size_t i = 0; i < fields.size(); ++i) {
    const BlockTimeField& f = fields[i];
    if (f.flag(*b)) continue;  // a block's value stands for it
    const BlockTimeField& g = fields[std::min(static_cast<size_t>(f.nBaseField), fields.size() - 1)];
    const int nBase = pageranges::ShownTimeBase(g.base ? g.base(*b) : pageranges::TIMEBASE_SECONDS);
    int& nMinor = f.minor(*b);
    const int nMajor = f.major(*b);
    if (bPutBack && nMinor >= 0) nMinor = pageranges::ClampMinorPart(nMinor, nBase);
    if (In(nMajor, 0, pageranges::kMaxTimePart) && In(nMinor, 0, pageranges::MaxMinorPart(nBase))) continue;
    Refuse(pRefusal, CoreTextFormatted(coretext::FIT_TIME_OUTSIDE_PAGE, static_cast<int>(i) + 1,
                                       RefusalName(doc, b).GetString(), nMajor, nMinor, pageranges::kMaxTimePart,
                                       pageranges::MaxMinorPart(nBase)));
    return FALSE;
  }
  return TRUE;
}

BOOL HoldSettings(const CFenraDoc& doc, const CObList& blocks, bool bPutBack, CString* pRefusal) {
  for (CObject* o : blocks) {
    auto* b = static_cast<CBlockObj*>(o);
    if (!HoldTimes(doc, b, bPutBack, pRefusal) || !HoldScaling(doc, b, bPutBack, pRefusal) ||
        !HoldOtherSettings(doc, b, bPutBack, pRefusal) ||
        !HoldGain(doc, b, pRefusal) || !HoldPiAmplification(doc, b, pRefusal) || !HoldModuloBase(doc, b, pRefusal) ||
        !HoldModbusRequest(doc, b, bPutBack, pRefusal) || !HoldDataLogItems(doc, b, pRefusal))
      return FALSE;
    if (!HoldMathPriorities(b, bPutBack)) {
      Refuse(pRefusal, CoreTextFormatted(coretext::FIT_PRIORITIES_OUTSIDE_PAGE, RefusalName(doc, b).GetString()));
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

BOOL HoldSettingsToPages(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal) {
  return HoldSettings(doc, blocks, true, pRefusal);
}

BOOL CheckProgramRules(const CFenraDoc& doc, const CObList& blocks, ProgramDoor door, CString* pRefusal) {
  return CheckProgramRules(doc, ProgramIndex(blocks, NoLines()), door, pRefusal);
}

BOOL CheckProgramRules(const CFenraDoc& doc, const ProgramIndex& index, ProgramDoor door, CString* pRefusal) {
  const RefusalNamingScope naming(index);
  const CObList& blocks = index.Blocks();
  const bool bDownload = door == ProgramDoor::Download;
  // A paste names every block of the other language in a list of its own.
  if (door != ProgramDoor::Paste && !CheckElementsOfItsLanguage(doc, blocks, pRefusal)) return FALSE;
  if (!CheckBlockNumbers(doc, index, pRefusal)) return FALSE;
  if (!CheckContactOperandsOffered(doc, index, pRefusal)) return FALSE;
  if ((door == ProgramDoor::File || door == ProgramDoor::Upload || bDownload) &&
      !CheckOneWriterEach(doc, blocks, pRefusal))
    return FALSE;
  if ((door == ProgramDoor::Paste || bDownload) && !CheckContactOperandsExist(doc, index, pRefusal)) return FALSE;
  // What is sent is what the page showed: the download puts nothing back.
  return HoldSettings(doc, blocks, !bDownload, pRefusal);
}
