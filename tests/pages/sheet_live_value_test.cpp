// The "Current Parameter Value" box of the modeless sheets during
// simulation: every type whose page has the box shows its block's running
// value in that type's own format, and follows it as the program runs.
#include <cmath>
#include <functional>
#include <map>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockCounter.h"
#include "pages/WeeklyPage.h"
#include "pages/core/SheetRules.h"
#include "sheet_fixture.h"
#include "simulation/SimClock.h"

namespace {

using sheettest::SheetTest;

int Trunc(double d) { return static_cast<int>(std::trunc(d)); }
const CBlockAnalog& Analog(const CBlockObj* b) { return dynamic_cast<const CBlockAnalog&>(*b); }

// The text the box of a type shows for its block, from the block's fields.
// An empty text: the type shows no value.
using Expected = std::function<CString(CBlockObj*, CFenraView*)>;

CString ValueText(CBlockObj* b, CFenraView*) { return b->m_strValueText; }
CString Nothing(CBlockObj*, CFenraView*) { return CString(); }
CString Word(CBlockObj* b, CFenraView*) { return CString::Formatted(u"%-6d", Trunc(b->m_dValue)); }
CString Whole(CBlockObj* b, CFenraView*) { return CString::Formatted(u"%d", Trunc(b->m_dValue)); }
CString AnalogQ(CBlockObj* b, CFenraView*) { return CString::Formatted(u"%6ld", static_cast<long>(Analog(b).m_nAQ)); }

Expected ExpectedFor(int nType) {
  static const std::map<int, Expected> kByType = {
      {410, [](CBlockObj* b, CFenraView* v) {
         CString s;
         b->FormatTime(v, s);
         return s;
       }},
      {412, Nothing},
      {413, Nothing},
      {823, Nothing},
      {801,
       [](CBlockObj* b, CFenraView*) {
         const auto& h = dynamic_cast<const CBlockHCOUNTER&>(*b);
         return CString::Formatted(u"MI=%4ldh%2ldm/MN=%5ldh%2ldm/OT=%5ldh%2ldm", static_cast<long>(h.m_nTime1High),
                                   static_cast<long>(h.m_nTime1Low), static_cast<long>(h.m_nMn / 60),
                                   static_cast<long>(h.m_nMn % 60), static_cast<long>(h.m_nOt / 60),
                                   static_cast<long>(h.m_nOt % 60));
       }},
      {802,
       [](CBlockObj* b, CFenraView*) {
         const auto& t = dynamic_cast<const CBlockTHTRG&>(*b);
         const int n = Trunc(t.m_dValue * 0.1);
         return CString::Formatted(u"%6ld/%02d:%02d%s", static_cast<long>(t.m_nFrequency), n / 100, n % 100, u"s");
       }},
      {806,
       [](CBlockObj* b, CFenraView*) {
         return CString::Formatted(u"%6ld/%6ld", static_cast<long>(Analog(b).m_nAQ),
                                   static_cast<long>(Analog(b).m_nAnalogState));
       }},
      {807,
       [](CBlockObj* b, CFenraView*) {
         return CString::Formatted(u"%6ld/%d", static_cast<long>(Analog(b).m_nAQ),
                                   Analog(b).m_nThreshold1 + Analog(b).m_nThreshold2);
       }},
      {817, AnalogQ}, {818, AnalogQ}, {819, AnalogQ}, {820, AnalogQ}, {821, AnalogQ},
      {822,
       [](CBlockObj* b, CFenraView*) {
         return CString::Formatted(u"%6ld/%6ld", static_cast<long>(Analog(b).m_nAnalogState),
                                   static_cast<long>(Analog(b).m_nAQ));
       }},
      {834, Word}, {835, Word}, {836, Word}, {837, Word}, {846, Word}, {862, Word}, {863, Word},
      {838, Word}, {839, Word}, {840, Word}, {841, Word}, {842, Word}, {843, Word},
      {844, Whole}, {845, Whole},
      {856, [](CBlockObj* b, CFenraView*) { return CString::Formatted(u"0x%04X", Trunc(b->m_dValue) & 0xFFFF); }},
  };
  if (auto it = kByType.find(nType); it != kByType.end()) return it->second;
  if ((nType >= 400 && nType <= 409) || nType == 411 || nType == 800 || nType == 848 ||
      (nType >= 803 && nType <= 805) || nType == 815 || nType == 816)
    return ValueText;
  if (nType == 864 || nType == 865 || (nType >= 869 && nType <= 879)) return Whole;
  return nullptr;
}

SYSTEMTIME At(int nMinute, int nSecond) {
  SYSTEMTIME t = {};
  t.wYear = 2024;
  t.wMonth = 3;
  t.wDay = 4;
  t.wDayOfWeek = 1;
  t.wHour = 13;
  t.wMinute = static_cast<WORD>(nMinute);
  t.wSecond = static_cast<WORD>(nSecond);
  return t;
}

class SheetLiveValue : public SheetTest {};

// One block of every type whose page has the box, analog inputs fed by an
// analog input, the hours counter and the analog controllers enabled; its sheet opened during the
// run; after passes at two clock times and two input values the box holds
// the format of its type filled with the block's values.
TEST_F(SheetLiveValue, EveryTypeWithABoxShowsItsBlocksRunningValue) {
  CBlockObj* ai = Add(608, 20, 20);
  CBlockObj* hi = Add(604, 20, 80);
  ASSERT_TRUE(ai && hi);
  std::vector<CBlockObj*> blocks;
  int n = 0;
  for (int nType = 300; nType <= 951; ++nType) {
    if (!sheetrules::HasCurrentValueBox(nType) || sheetrules::FamilyPageOf(nType) == sheetrules::FAMILY_NONE) continue;
    CBlockObj* b = Add(nType, 120 + 110 * (n % 9), 40 + 110 * (n / 9));
    ++n;
    ASSERT_NE(b, nullptr) << nType;
    ASSERT_TRUE(ExpectedFor(nType)) << "no expected format for type " << nType;
    for (int i = 0; i < b->m_nInputs && i < BLOCK_MAX_INPUTS; ++i)
      if (b->m_nPinKind[i] == PIN_ANALOG) b->m_nSrcId[i] = ai->m_nId;
    // Enabled: the hours counter's second input, the analog controllers' first.
    if (nType == 801) b->m_nSrcId[1] = hi->m_nId;
    if (nType == 806 || (nType >= 817 && nType <= 822 && b->m_nPinKind[0] == PIN_DIGITAL)) b->m_nSrcId[0] = hi->m_nId;
    if (nType == 807) {
      auto* a = static_cast<CBlockAnalog*>(b);
      a->m_nThreshold1 = 40;
      a->m_nThreshold2 = 2;
    }
    if (nType == 801) b->m_nTime1High = 2, b->m_nTime1Low = 30;
    blocks.push_back(b);
  }
  ASSERT_GT(blocks.size(), 50u);

  pView->EnterSimulation();
  CSimClock* clock = pView->GetSimClock();
  SYSTEMTIME t0 = At(7, 9);
  clock->SetSimTime(&t0);
  auto setInput = [&](int nValue) { ai->m_nSimValue = ai->m_nAnalogValue = nValue; };
  setInput(300);
  for (int i = 0; i < 3; ++i) pView->RunSimulationPass();

  for (CBlockObj* b : blocks) {
    DoubleClick(b);
    CAllPropertySheet* sheet = OpenSheet(b->m_nId);
    ASSERT_NE(sheet, nullptr) << b->m_nType;
    if (sheet->m_pCamPage[0]) sheet->SetActivePage(sheet->m_pCamPage[0]);
  }
  auto shown = [&](CBlockObj* b) {
    CAllPropertySheet* sheet = OpenSheet(b->m_nId);
    auto* page = dynamic_cast<CBlockPage*>(sheet->m_pCamPage[0] ? sheet->m_pCamPage[0] : sheet->m_pFamilyPage);
    EXPECT_TRUE(page->HasCurrentValueBox()) << b->m_nType;
    return page->GetShownValue();
  };
  auto expectShown = [&](const char* when) {
    for (CBlockObj* b : blocks)
      EXPECT_EQ(shown(b).ToUtf8(), ExpectedFor(b->m_nType)(b, pView).ToUtf8()) << "type " << b->m_nType << when;
  };
  // A quarter of a second, a pass after each period.
  for (int i = 0; i < 10; ++i) {
    clock->OnPeriod();
    pView->RunSimulationPass();
  }
  expectShown(" after 250 ms");
  std::map<CBlockObj*, CString> first;
  for (CBlockObj* b : blocks) first[b] = shown(b);
  // A minute and a half later, with another input value.
  setInput(700);
  for (int i = 0; i < 3610; ++i) clock->OnPeriod();
  for (int i = 0; i < 3; ++i) pView->RunSimulationPass();
  expectShown(" after 90 s");
  // The values move with the run: the clock, the count and the input.
  for (CBlockObj* b : blocks)
    if (b->m_nType == 410 || b->m_nType == 801 || b->m_nType == 802 || b->m_nType == 806 || b->m_nType == 807)
      EXPECT_NE(shown(b).ToUtf8(), first[b].ToUtf8()) << "type " << b->m_nType;
}

}  // namespace
