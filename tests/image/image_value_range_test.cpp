// Settings a damaged or hostile document may hold that no field of the image
// can: the encoder refuses the document with a reason (or, for the LCD
// contrast, takes the nearest setting) instead of cutting or overflowing the
// value; the largest sound values still encode.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "document/ProgramRuleCases.h"
#include "document/ProgramRules.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockTime.h"
#include "ImageRoundTrip.h"
#include "ImageTestUtil.h"
#include "SavedProgram.h"
#include "blocks/BlockIO.h"
#include "image/ImageBlockFields.h"

using namespace imagetest;
using namespace imagefields;

namespace {

struct HostileBlock {
  const char* name;
  int nType;
  std::function<void(CBlockObj&)> set;
};

}  // namespace

TEST(ImageValueRange, BlockSettingsOutsideTheirFieldsAreRefused) {
  const HostileBlock kCases[] = {
      {"on-delay hours overflow", 400, [](CBlockObj& b) { Par1(b) = INT_MAX; }},
      {"on-delay amount past 14 bits", 400, [](CBlockObj& b) { Par1(b) = 300; TimeBase1(b) = 0; }},
      {"on-delay negative time", 400, [](CBlockObj& b) { Par1(b) = -1; }},
      {"on-delay base the word has no code for", 400, [](CBlockObj& b) { TimeBase1(b) = INT_MIN; }},
      {"hundredths overflow", 400, [](CBlockObj& b) { TimeBase1(b) = 2; Par1(b) = INT_MIN; Par1Sub(b) = INT_MIN; }},
      {"stairway parameter 3", BLOCK_TYPE_SLS, [](CBlockObj& b) { Par3(b) = INT_MAX; }},
      {"weekly timer on time", BLOCK_TYPE_WT,
       [](CBlockObj& b) {
         auto& w = static_cast<CBlockTime&>(b);
         OnDisabled(w, 1) = FALSE;
         CamOn(w, 1, 0) = INT_MAX;
       }},
      {"stopwatch base", BLOCK_TYPE_SW, [](CBlockObj& b) { TimeBase1(b) = INT_MIN; }},
      {"hours counter interval", BLOCK_TYPE_HCOUNTER, [](CBlockObj& b) { Par1(b) = INT_MAX; Par1Sub(b) = INT_MAX; }},
      {"hours counter negative interval", BLOCK_TYPE_HCOUNTER, [](CBlockObj& b) { Par1(b) = -5; }},
      {"threshold trigger gate time", BLOCK_TYPE_THTRG, [](CBlockObj& b) { Par2(b) = INT_MAX; }},
      {"analog math flags", BLOCK_TYPE_AMATH, [](CBlockObj& b) { ParByte(b) = INT_MAX; }},
      {"average samples", BLOCK_TYPE_AVGVAL, [](CBlockObj& b) { Par1(b) = INT_MAX; TimeBase1(b) = INT_MIN; }},
      {"PI integration time", BLOCK_TYPE_PI,
       [](CBlockObj& b) { TiMin(static_cast<CBlockAnalog&>(b)) = INT_MAX; }},
      {"PWM period", BLOCK_TYPE_PWM, [](CBlockObj& b) { Par1(b) = INT_MIN; }},
      {"message acknowledge and priority", BLOCK_TYPE_MSGTEXT, [](CBlockObj& b) { ParMode(b) = 1 << 24; }},
  };
  for (const HostileBlock& k : kCases) {
    SCOPED_TRACE(k.name);
    ImageDoc d;
    d.Add(BLOCK_TYPE_AND);
    CBlockObj* b = d.Add(k.nType);
    k.set(*b);
    const ImageResult r = d.rule.EncodeDocument(&d.doc);
    EXPECT_EQ(r.nError, ImageError::ValueRange) << r.strMessage.ToUtf8();
    EXPECT_EQ(r.nBlockId, 9001);
    EXPECT_EQ(r.strMessage, CString(u"A setting of B1 lies outside the range the device can store."));
  }
}

// One row per kind of field: its edges as the upload reader reads them
// back. A value at either edge is sent and read back as it is drawn; one
// past either edge is refused, naming the block.
struct FieldEdges {
  const char* name;
  int nType;
  WORD wModel;
  std::function<int&(CBlockObj&)> field;
  long long nLow, nHigh;
  std::function<void(CBlockObj&)> prepare = nullptr;
};

CBlockAnalog& Analog(CBlockObj& b) { return static_cast<CBlockAnalog&>(b); }

TEST(ImageValueRange, EachKindOfFieldSendsItsEdgesAndRefusesOnePast) {
  const FieldEdges kCases[] = {
      {"counter on threshold, low three bytes", BLOCK_TYPE_COUNTER, kNewerModel, Par1, 0, 0xFFFFFF},
      {"counter start value", BLOCK_TYPE_COUNTER, kNewerModel, StartValue, 0, 0xFFFFFF},
      {"counter off threshold, older series", BLOCK_TYPE_COUNTER, kOlderModel, Par2, 0, 0xFFFFFF},
      {"threshold trigger on, unsigned word", BLOCK_TYPE_THTRG, kNewerModel, Par1, 0, 0xFFFF},
      {"threshold trigger off", BLOCK_TYPE_THTRG, kNewerModel, Par1Sub, 0, 0xFFFF},
      {"comparator offset, signed word", BLOCK_TYPE_ACOMP, kNewerModel, [](CBlockObj& b) -> int& { return Offset(Analog(b)); }, -0x8000, 0x7FFF},
      {"comparator on", BLOCK_TYPE_ACOMP, kOlderModel, [](CBlockObj& b) -> int& { return ParamA(Analog(b)); }, -0x8000, 0x7FFF},
      {"amplifier decimals, unsigned word", BLOCK_TYPE_AAMP, kNewerModel, [](CBlockObj& b) -> int& { return Decimals(Analog(b)); }, 0, 0xFFFF},
      // On is sent as its low word, told apart by Delta within a signed word.
      {"differential trigger On", BLOCK_TYPE_ADTRG, kNewerModel, [](CBlockObj& b) -> int& { return ParamA(Analog(b)); }, -0x8000, 0xFFFF,
       [](CBlockObj& b) { ParamB(Analog(b)) = -7; }},
      {"differential trigger Delta", BLOCK_TYPE_ADTRG, kOlderModel, [](CBlockObj& b) -> int& { return ParamB(Analog(b)); }, -0x8000, 0x7FFF,
       [](CBlockObj& b) { ParamA(Analog(b)) = 60000; }},
      {"watchdog offset", BLOCK_TYPE_AWDOG, kNewerModel, [](CBlockObj& b) -> int& { return Offset(Analog(b)); }, -0x8000, 0x7FFF},
      {"multiplexer V3", BLOCK_TYPE_AMUX, kNewerModel, Par3, -0x8000, 0x7FFF},
      {"ramp largest output", BLOCK_TYPE_ARAMP, kNewerModel, Par2, -0x8000, 0x7FFF},
      {"PI decimals, byte", BLOCK_TYPE_PI, kNewerModel, [](CBlockObj& b) -> int& { return Decimals(Analog(b)); }, 0, 0xFF},
      {"PI integration seconds", BLOCK_TYPE_PI, kNewerModel, [](CBlockObj& b) -> int& { return TiSec(Analog(b)); }, 0, 59,
       [](CBlockObj& b) { TiMin(Analog(b)) = 1; }},
      {"PI integration minutes", BLOCK_TYPE_PI, kNewerModel, [](CBlockObj& b) -> int& { return TiMin(Analog(b)); }, 0, 546,
       [](CBlockObj& b) { TiSec(Analog(b)) = 7; }},  // 546 min 7 s is 0x7FFF seconds
      {"PWM output", BLOCK_TYPE_PWM, kNewerModel, [](CBlockObj& b) -> int& { return OutputMode(Analog(b)); }, 0, 0xFF},
      {"rotation count", BLOCK_TYPE_ROL, kNewerModel, Par1, -0x8000, 0x7FFF},
      {"fixed-point decimals", BLOCK_TYPE_FIX, kNewerModel, TimeBase1, -0x8000, 0x7FFF},
      {"quadratic Dir", BLOCK_TYPE_QUAD, kNewerModel, TimeBase1, 0, 0xFFFF},
      {"UDC transmit area: AM, AQ, AI", BLOCK_TYPE_UDC, kNewerModel, Par3, 0, 2},
  };
  for (const FieldEdges& k : kCases) {
    SCOPED_TRACE(k.name);
    for (const long long v : {k.nLow - 1, k.nLow, k.nHigh, k.nHigh + 1}) {
      SCOPED_TRACE(v);
      ImageDoc d(k.wModel);
      d.Add(BLOCK_TYPE_AND);
      CBlockObj* b = d.Add(k.nType);
      if (k.prepare) k.prepare(*b);
      k.field(*b) = static_cast<int>(v);
      CString strError;
      const ImageBytes image = EncodeImage(&d.doc, &strError);
      if (v < k.nLow || v > k.nHigh) {
        EXPECT_TRUE(image.sections.empty());
        EXPECT_EQ(strError.ToUtf8(), "A setting of B1 lies outside the range the device can store.");
        continue;
      }
      ASSERT_FALSE(image.sections.empty()) << strError.ToUtf8();
      // A value the device stores but no page makes comes back refused by name.
      const BOOL bPageTakes = CheckProgramRules(d.doc, d.doc.m_blockList, ProgramDoor::Download, nullptr);
      CFenraDoc back;
      CActiveDocumentScope scope(&back);
      const ImageResult r = DecodeInto(image, &back);
      // Or opened with the value put back as the page shows it (the decimals).
      if (!bPageTakes) {
        if (r.IsOk()) {
          CBlockObj* pBack = back.FindBlockByNumber(b->m_nId);
          ASSERT_NE(pBack, nullptr);
          EXPECT_NE(k.field(*pBack), v);
          EXPECT_TRUE(CheckProgramRules(back, back.m_blockList, ProgramDoor::Download, nullptr));
          continue;
        }
        EXPECT_NE(r.strMessage.Find(u"of B1 ["), -1) << r.strMessage.ToUtf8();
        EXPECT_NE(r.strMessage.Find(u"outside the range its page takes"), -1) << r.strMessage.ToUtf8();
        continue;
      }
      ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
      CBlockObj* pBack = back.FindBlockByNumber(b->m_nId);
      ASSERT_NE(pBack, nullptr);
      EXPECT_EQ(k.field(*pBack), v);
    }
  }
}

// The page sets a mask as 0x0000..0xFFFF: each such mask is read back as
// set. A file may hold the same 16 bits as a negative number: it opens as the
// page's form, so that the mask drawn is the one read back.
TEST(ImageValueRange, AMaskIsReadBackAsItsSixteenBits) {
  for (const int nMask : {0, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF}) {
    SCOPED_TRACE(nMask);
    ImageDoc d;
    CBlockObj* b = d.Add(BLOCK_TYPE_XORM);
    Par1(*b) = nMask;
    CString strError;
    const ImageBytes image = EncodeImage(&d.doc, &strError);
    ASSERT_FALSE(image.sections.empty()) << strError.ToUtf8();
    CFenraDoc back;
    CActiveDocumentScope scope(&back);
    ASSERT_TRUE(DecodeInto(image, &back).IsOk());
    EXPECT_EQ(Par1(*back.FindBlockByNumber(b->m_nId)), nMask);
  }
  for (const int nMask : {0x10000, -0x8001, INT_MAX}) {
    ImageDoc d;
    Par1(*d.Add(BLOCK_TYPE_ANDM)) = nMask;
    EXPECT_EQ(d.rule.EncodeDocument(&d.doc).nError, ImageError::ValueRange) << nMask;
  }
  for (const auto& [nWritten, nOpened] : {std::pair{-2, 0xFFFE}, {-0x8000, 0x8000}, {-0x8001, -0x8001}, {0x1234, 0x1234}}) {
    ImageDoc d;
    Par1(*d.Add(BLOCK_TYPE_ORM)) = nWritten;
    CFenraDoc opened;
    savedprogram::Open(opened, savedprogram::Saved(d.doc));
    EXPECT_EQ(Par1(*opened.FindBlockByNumber(FIRST_FUNCTION_BLOCK_NUMBER)), nOpened) << nWritten;
  }
}

TEST(ImageValueRange, LargestSoundTimesStillEncode) {
  ImageDoc d;
  CBlockObj* ton = d.Add(400);
  TimeBase1(*ton) = 2;  // seconds: 163.83 s is the largest amount
  Par1(*ton) = 163;
  Par1Sub(*ton) = 83;
  CBlockObj* hc = d.Add(BLOCK_TYPE_HCOUNTER);
  Par1(*hc) = 99999;
  Par1Sub(*hc) = 59;
  CBlockObj* th = d.Add(BLOCK_TYPE_THTRG);
  Par2(*th) = 99;
  Par2Sub(*th) = 99;
  d.Encode(true);  // 163.83 s is a time the timer's page does not make (at most 99:99)
  EXPECT_EQ(d.Record(ton).substr(4 * 3, 5), "FF 7F");           // 0x3FFF with base code 1
  EXPECT_EQ(d.Record(hc).substr(12 * 3, 11), "7F 8D 5B 00");  // 5 999 999 minutes
  EXPECT_EQ(d.Record(th).substr(8 * 3, 5), "0F 67");           // 9999 + 0x4000
}

// A device that holds a time its timer's page does not make (here 163.83 s,
// the largest the word holds) gives a program that the upload refuses by
// name: opened, it would be a time no page could show or keep.
TEST(ImageValueRange, AnUploadedTimeOutsideItsPagesRangeIsRefusedByName) {
  ImageDoc d;
  CBlockObj* ton = d.Add(400);
  TimeBase1(*ton) = 2;
  Par1(*ton) = 163;
  Par1Sub(*ton) = 83;
  d.Encode(true);
  const ImageResult back = d.rule.ReadBackAsDrawn(nullptr, {});
  EXPECT_FALSE(back.IsOk());
  EXPECT_NE(back.strMessage.Find(u"time 1 of B0 ["), -1) << back.strMessage.ToUtf8();
  EXPECT_NE(back.strMessage.Find(u"is 163:83, outside the range its page takes"), -1) << back.strMessage.ToUtf8();
}

// A device that holds a setting its block's page does not make gives a
// program the upload refuses by name, or rebuilds with the setting put back
// as the page shows it; a setting at either end of its page's range comes
// back as sent. Every setting of every family whose page takes a range.
TEST(ImageValueRange, UploadedSettingsAreHeldToTheirPagesRanges) {
  int nStored = 0;
  for (const programrules::Shape& s : programrules::SettingShapes()) {
    SCOPED_TRACE(s.name);
    doctest::TestDoc t(s.nLanguage, s.wModel);
    s.build(t);
    CString strError;
    const ImageBytes image = EncodeImage(&t.doc, &strError);
    if (image.sections.empty()) continue;  // a value no device stores
    ++nStored;
    CFenraDoc back;
    CActiveDocumentScope scope(&back);
    const ImageResult r = DecodeInto(image, &back);
    if (s.words.empty()) {
      ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
      s.putBack(back);
      continue;
    }
    // A record that holds another value than the block (an array's data
    // area outside its list is sent as AI, a word as its low 16 bits) comes
    // back as a program the pages make; the download's check refuses the
    // block before it is sent.
    if (r.IsOk()) {
      CString strBack;
      EXPECT_TRUE(CheckProgramRules(back, back.m_blockList, ProgramDoor::Download, &strBack)) << strBack.ToUtf8();
      continue;
    }
    // The refusal names the setting and the block, with the value the device holds.
    for (const std::u16string& w : {s.words.front(), std::u16string(u"its page")})
      EXPECT_NE(r.strMessage.Find(w.c_str()), -1) << CString(w).ToUtf8() << " in " << r.strMessage.ToUtf8();
  }
  EXPECT_GT(nStored, 40);
  programrules::ForEachSettingEnd([](int nType, size_t i, int nValue, doctest::TestDoc& t) {
    CFenraDoc back;
    const ImageResult r = UploadOf(t.doc, back);
    ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    EXPECT_EQ(programrules::SettingOfHead(back, nType, i), nValue);
  });
}

// The refusal names the data log and the item as its page lists them (an
// item without a text by the block it names).
TEST(ImageValueRange, DataLogValueIndexOutsideTheItemWord) {
  for (const bool bText : {true, false}) {
    ImageDoc d;
    d.Add(BLOCK_TYPE_COUNTER);
    CBlockObj* counter = d.Add(BLOCK_TYPE_COUNTER);
    auto* log = static_cast<CBlockDataLog*>(d.Add(BLOCK_TYPE_DATALOG));
    DataLogItem item;
    item.m_nBlockId = counter->m_nId;
    item.m_pBlock = counter;
    if (bText) item.m_strItemText = u"B1", item.m_strParamText = u"Current value";
    log->m_aItems.Add(item);
    item.m_nParamIndex = INT_MAX;
    log->m_aItems.Add(item);
    const ImageResult r = d.rule.EncodeDocument(&d.doc);
    EXPECT_EQ(r.nError, ImageError::ValueRange);
    EXPECT_EQ(r.strMessage.ToUtf8(), bText ? "Data log L0: item 2, \"B1 Current value\", names a value the device cannot log."
                                           : "Data log L0: item 2, \"B1\", names a value the device cannot log.");
  }
}

TEST(ImageValueRange, StopValuesTheWordCannotHoldAreRefused) {
  for (double v : {-0.01, 655.36, 3e84, -5.48612e+305, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(v);
    ImageDoc d;
    d.doc.m_aqStopValues[4] = v;
    const ImageResult r = d.rule.EncodeDocument(&d.doc);
    EXPECT_EQ(r.nError, ImageError::ValueRange);
    EXPECT_EQ(r.strMessage, CString(u"The STOP value of AQ5 cannot be stored on the device."));
  }
  ImageDoc d;
  d.doc.m_aqStopValues[0] = 0.0;
  d.doc.m_aqStopValues[1] = 10.0;
  d.doc.m_aqStopValues[2] = 9.999;
  d.doc.m_aqStopValues[3] = 655.35;  // an unset word of an uploaded image
  // Values typed with two decimals are sent as typed, though their doubles
  // lie a hair below (0.29 is 0.28999...).
  d.doc.m_aqStopValues[4] = 0.29;
  d.doc.m_aqStopValues[5] = 0.57;
  d.doc.m_aqStopValues[6] = 1.13;
  d.doc.m_aqStopValues[7] = -0.004;  // shown 0.00
  d.Encode();
  EXPECT_EQ(d.Section("FV", 0, 16), "00 00 E8 03 E8 03 FF FF 1D 00 39 00 71 00 00 00");
}

TEST(ImageValueRange, ContrastOutsideItsSettingsTakesTheNearest) {
  for (const auto& [nContrast, byte] :
       {std::pair{0, "20"}, {7, "35"}, {3, "29"}, {8, "35"}, {INT_MAX, "35"}, {-1, "20"}, {INT_MIN, "20"}}) {
    ImageDoc d;
    d.doc.m_nContrast = nContrast;
    d.Encode();
    EXPECT_EQ(d.Section("RV", 8, 1), byte) << nContrast;
  }
}

// ---------------------------------------------------------------------------
// Settings of one byte or one index: the largest the device field holds is
// sent and read back as it was set; one past it is refused with the block's
// name, never sent as another.

namespace {

// The document read back from its download image; NULL when refused.
struct ReadBack {
  explicit ReadBack(CFenraDoc& sent) {
    image = imagetest::EncodeImage(&sent, &strRefusal);
    if (image.sections.empty()) return;
    CActiveDocumentScope scope(&doc);
    const ImageResult r = imagetest::DecodeInto(image, &doc);
    EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    bRead = r.IsOk();
  }
  CFenraDoc doc;
  imagetest::ImageBytes image;
  CString strRefusal;
  bool bRead = false;
};

}  // namespace

TEST(ImageValueRange, WifiSettingsAreSentAsSetOrRefused) {
  struct WifiCase {
    int nType;
    int nMode;
    int nField;  // CBlockWIFI::WIFI_ID, WIFI_KIND or WIFI_BLOCK
    int nValue;
    bool bSent;
  };
  constexpr int ID = CBlockWIFI::WIFI_ID, KIND = CBlockWIFI::WIFI_KIND, BLOCK = CBlockWIFI::WIFI_BLOCK;
  const WifiCase kCases[] = {
      // A station's ID goes as ID + 1.
      {BLOCK_TYPE_WIFIIN, 0, ID, -1, true},   {BLOCK_TYPE_WIFIIN, 0, ID, 254, true},
      {BLOCK_TYPE_WIFIIN, 0, ID, 255, false}, {BLOCK_TYPE_WIFIIN, 0, ID, -2, false},
      {BLOCK_TYPE_WIFIAI, 1, ID, 255, true},  {BLOCK_TYPE_WIFIAI, 1, ID, -1, false},
      {BLOCK_TYPE_WIFIIN, 0, KIND, 255, true}, {BLOCK_TYPE_WIFIIN, 0, KIND, -1, false},
      {BLOCK_TYPE_WIFIIN, 0, KIND, 256, false},
      // The diagnostic's status goes as kind + 1 as well.
      {BLOCK_TYPE_WIFIIN, 2, KIND, 254, true}, {BLOCK_TYPE_WIFIIN, 2, KIND, 255, false},
      {BLOCK_TYPE_WIFIIN, 2, KIND, -1, false},
      {BLOCK_TYPE_WIFIOUT, 1, BLOCK, 255, true}, {BLOCK_TYPE_WIFIOUT, 1, BLOCK, 9002, false},
      {BLOCK_TYPE_WIFIAI, 0, BLOCK, -1, false},  {BLOCK_TYPE_WIFIAOUT, 0, BLOCK, 256, false},
      {BLOCK_TYPE_WIFIAOUT, 0, BLOCK, 255, true},
  };
  for (const WifiCase& k : kCases) {
    SCOPED_TRACE(::testing::Message() << "type " << k.nType << " mode " << k.nMode << " field " << k.nField << " = "
                                      << k.nValue);
    ImageDoc d;
    d.Add(BLOCK_TYPE_AND);
    auto* w = static_cast<CBlockWIFI*>(d.Add(k.nType));
    w->m_nWifi[CBlockWIFI::WIFI_MODE] = k.nMode;
    w->m_nWifi[k.nField] = k.nValue;
    const ReadBack back(d.doc);
    if (!k.bSent) {
      EXPECT_EQ(back.strRefusal, CString(u"A setting of B1 lies outside the range the device can store."));
      continue;
    }
    ASSERT_TRUE(back.bRead) << back.strRefusal.ToUtf8();
    const auto* r = dynamic_cast<const CBlockWIFI*>(back.doc.FindBlockByNumber(9001));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nWifi[CBlockWIFI::WIFI_MODE], k.nMode);
    EXPECT_EQ(r->m_nWifi[k.nField], k.nValue);
  }
}

TEST(ImageValueRange, DataLogItemsNameElementsTheDeviceLogsOrAreRefused) {
  struct ItemCase {
    int nNumber;
    bool bSent;
  };
  // The first and the last of each kind, and the numbers just past them.
  const ItemCase kCases[] = {
      {100, true},   {355, true},   {356, false}, {600, true},   {727, true},   {728, false},
      {1316, true},  {1827, true},  {1828, false}, {4000, true}, {4127, true},  {4128, false},
      {4230, true},  {4261, true},  {4262, false}, {4288, true}, {4799, true},  {4800, false},
      {9000, false},  // a block number without its block
  };
  for (const ItemCase& k : kCases) {
    SCOPED_TRACE(k.nNumber);
    ImageDoc d;
    auto* log = static_cast<CBlockDataLog*>(d.Put(BLOCK_TYPE_DATALOG, 8950));
    DataLogItem item;
    item.m_nBlockId = k.nNumber;
    log->m_aItems.Add(item);
    log->m_nTime1High = 1;
    const ReadBack back(d.doc);
    if (!k.bSent) {
      EXPECT_EQ(back.strRefusal,
                CString::Formatted(u"Data log L0: item 1, \"%d\", names a value the device cannot log.", k.nNumber));
      continue;
    }
    ASSERT_TRUE(back.bRead) << back.strRefusal.ToUtf8();
    const auto* r = dynamic_cast<const CBlockDataLog*>(back.doc.FindBlockByNumber(8950));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->m_aItems.GetSize(), 1);
    EXPECT_EQ(r->m_aItems[0].m_nBlockId, k.nNumber);
  }
}

// A high-speed input comes back from the device whether or not a block
// reads it: its setting was sent.
TEST(ImageValueRange, HighSpeedInputsComeBackWhereNothingReadsThem) {
  ImageDoc d;
  CBlockObj* read = d.Put(BLOCK_TYPE_IN, 100, 0);
  CBlockObj* unread = d.Put(BLOCK_TYPE_IN, 103, 3);
  static_cast<CBlockIn*>(read)->m_nInputOption = 1;
  static_cast<CBlockIn*>(unread)->m_nInputOption = 1;
  d.Wire(read, d.Add(BLOCK_TYPE_AND), 0);
  const ReadBack back(d.doc);
  ASSERT_TRUE(back.bRead) << back.strRefusal.ToUtf8();
  for (const int nId : {100, 103}) {
    SCOPED_TRACE(nId);
    const auto* in = dynamic_cast<const CBlockIn*>(back.doc.FindBlockByNumber(nId));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->m_nInputOption, 1);
  }
  EXPECT_EQ(back.doc.FindBlockByNumber(101), nullptr);
}

// A block name goes one byte a character: a character the device cannot
// show is refused as a name too long is, never sent as another.
TEST(ImageValueRange, BlockNamesAreSentAsTypedOrRefused) {
  struct NameCase {
    WORD wModel;
    const char16_t* name;
    bool bSent;
  };
  const NameCase kCases[] = {
      {kNewerModel, u"Pump 1", true},    {kNewerModel, u"~\u00e9\u00ff", true},
      {kNewerModel, u"\uff53", false},    // fullwidth s: its low byte is "S"
      {kNewerModel, u"\u798e", false},    // a CJK character
      {kNewerModel, u"\u2654", false},    // its low byte is "T"
      {kNewerModel, u"A\u0001", false},   {kNewerModel, u"A\u0085", false},
      {kOlderModel, u"a b.(1)", true},   {kOlderModel, u"\u00e9", false},
      {kOlderModel, u"\uff53", false},
  };
  for (const NameCase& k : kCases) {
    SCOPED_TRACE(CString(k.name).ToUtf8());
    ImageDoc d(k.wModel);
    d.Add(BLOCK_TYPE_AND);
    d.Add(BLOCK_TYPE_OR)->m_strName = k.name;
    const ReadBack back(d.doc);
    if (!k.bSent) {
      EXPECT_EQ(back.strRefusal, CString(u"The name of B1 holds a character the device cannot show."));
      continue;
    }
    ASSERT_TRUE(back.bRead) << back.strRefusal.ToUtf8();
    const CBlockObj* r = back.doc.FindBlockByNumber(9001);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_strName, CString(k.name));
  }
}

// A Modbus read's request cycle (none, or 1 to 0xFFFE: 0xFFFF stands for
// none) and its port byte. (The page takes cycles up to 9999 and ports up to
// 2: what it makes is sent and read back.)
TEST(ImageValueRange, ModbusCycleAndPortAreSentAsSetOrRefused) {
  struct ModbusCase {
    int nCycle;
    int nPort;
    bool bSent;
  };
  const ModbusCase kCases[] = {{0, 2, true},      {1, 0, true},      {9999, 1, true}, {0xFFFF, 0, false},
                               {65536, 0, false}, {-1, 0, false},    {0, 256, false}, {0, -1, false}};
  for (const ModbusCase& k : kCases) {
    SCOPED_TRACE(::testing::Message() << "cycle " << k.nCycle << " port " << k.nPort);
    ImageDoc d;
    d.Add(BLOCK_TYPE_AND);
    auto* m = static_cast<CBlockMR*>(d.Add(BLOCK_TYPE_MR));
    TimeBase1(*m) = k.nCycle;
    ModbusModeLow(*m) = k.nPort;
    const ReadBack back(d.doc);
    if (!k.bSent) {
      EXPECT_EQ(back.strRefusal, CString(u"A setting of B1 lies outside the range the device can store."));
      continue;
    }
    ASSERT_TRUE(back.bRead) << back.strRefusal.ToUtf8();
    auto* r = dynamic_cast<CBlockMR*>(back.doc.FindBlockByNumber(9001));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(TimeBase1(*r), k.nCycle);
    EXPECT_EQ(ModbusModeLow(*r), k.nPort);
  }
  // A port byte past the page's list, as a device may hold it, is refused by
  // name: opened, it would be a block no file takes.
  for (const int nPort : {3, 255}) {
    SCOPED_TRACE(nPort);
    ImageDoc d;
    d.Add(BLOCK_TYPE_AND);
    ModbusModeLow(*static_cast<CBlockMR*>(d.Add(BLOCK_TYPE_MR))) = nPort;
    CFenraDoc back;
    const ImageResult r = UploadOf(d.doc, back);
    EXPECT_FALSE(r.IsOk());
    EXPECT_NE(r.strMessage.Find(CString::Formatted(u"setting 3 of B1 [Modbus Read] is %d, outside the range its page "
                                                   u"takes (-1 to 2)", nPort)), -1)
        << r.strMessage.ToUtf8();
  }
}
