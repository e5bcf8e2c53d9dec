// A Modbus block's data words are sent as its page shows them: the local
// address of the area and data address in the automatic writing mode, the
// values of the hexadecimal texts in the manual one, whatever words the block
// holds; an upload gives back the area and address of the command's own list
// (or the texts), and refuses by name a local address in none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "ImageRoundTrip.h"
#include "ImageTestUtil.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "document/ProgramRuleCases.h"
#include "document/ProgramRules.h"

using namespace imagetest;
using namespace blockfields;
using programrules::Mr;

namespace {

// The first data word's bytes in the record of the program's first block.
constexpr size_t kData1 = 12;

WORD RecordWord(const ImageBytes& image, size_t nAt) {
  return static_cast<WORD>(image.program[nAt] | image.program[nAt + 1] << 8);
}
void SetRecordWord(ImageBytes& image, size_t nAt, WORD w) {
  image.program[nAt] = static_cast<BYTE>(w & 0xFF);
  image.program[nAt + 1] = static_cast<BYTE>(w >> 8);
}

// The program an upload rebuilds of image, in back.
ImageResult Upload(const ImageBytes& image, CFenraDoc& back) {
  CActiveDocumentScope scope(&back);
  return DecodeInto(image, &back);
}

CBlockMR* Head(const CFenraDoc& d) { return static_cast<CBlockMR*>(d.m_blockList.GetHead()); }

}  // namespace

// Every command and area of both types at each end of the data address, the
// writing modes and the other settings at the ends of their pages' ranges:
// the upload gives back the setting, and in the automatic mode the area and
// address the page showed (a bit command's M300 is M300, not another area's
// address of the same word).
TEST(ImageModbusData, UploadGivesBackWhatThePageShowed) {
  programrules::ForEachModbusSettingEnd([](size_t k, int nValue, doctest::TestDoc& t) {
    const CBlockMR& sent = *Head(t.doc);
    CString error;
    const ImageBytes image = EncodeImage(&t.doc, &error);
    ASSERT_FALSE(image.program.empty()) << error.ToUtf8();
    if (WriteMode(*Head(t.doc)) == 0) EXPECT_EQ(RecordWord(image, kData1), programrules::ModbusLocal(sent));
    CFenraDoc back;
    const ImageResult r = Upload(image, back);
    ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    const CBlockMR& m = *Head(back);
    EXPECT_EQ(programrules::kModbusSettings[k].get(m), nValue);
    if (WriteMode(Mr(m)) != 0) return;
    EXPECT_EQ(DataArea(Mr(m)), DataArea(Mr(sent)));
    EXPECT_EQ(DataAddr(Mr(m)), DataAddr(Mr(sent)));
  });
}

// A block as the toolbox places it, never opened in its page (word 0 in the
// files of before), and one whose words disagree with what its page shows:
// the download's check takes them and sends what the page shows, M0 for the
// new block; the upload opens the page on it.
TEST(ImageModbusData, WordsTheBlockHoldsAreNotSentOverWhatItsPageShows) {
  for (const int nType : {813, 814})
    for (const auto& [nMode, nArea, nAddr, text1, text2, nWord1, nWord2] :
         {std::tuple{0, 0, 0, u"0", u"0", 384, 0}, {0, 1, 100, u"0", u"0", 256 + 100, 0},
          {1, 0, 0, u"ABCD", u"1", 0xABCD, 1}}) {
      if (nType == 813 && nMode != 0) continue;
      for (const WORD wHeld : {WORD{0}, WORD{0xFFFF}}) {
        SCOPED_TRACE(testing::Message() << nType << " mode " << nMode << " area " << nArea << " held " << wHeld);
        doctest::TestDoc t;
        auto* m = static_cast<CBlockMR*>(t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER));
        if (nMode) Function(*m) = 16, Command(*m) = 3, Count(*m) = 2;
        WriteMode(*m) = static_cast<BYTE>(nMode);
        DataArea(*m) = nArea;
        DataAddr(*m) = static_cast<WORD>(nAddr);
        StrData1(*m) = text1;
        StrData2(*m) = text2;
        Data1(*m) = wHeld;
        Data2(*m) = wHeld;
        CString error;
        EXPECT_TRUE(CheckProgramRules(t.doc, t.doc.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
        const ImageBytes image = EncodeImage(&t.doc, &error);
        ASSERT_FALSE(image.program.empty()) << error.ToUtf8();
        EXPECT_EQ(RecordWord(image, kData1), nWord1);
        if (nType == 814) EXPECT_EQ(RecordWord(image, kData1 + 2), nWord2);
        CFenraDoc back;
        const ImageResult r = Upload(image, back);
        ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
        const CBlockMR& u = *Head(back);
        EXPECT_EQ(WriteMode(Mr(u)), nMode);
        if (nMode == 0) {
          EXPECT_EQ(DataArea(Mr(u)), nArea);
          EXPECT_EQ(DataAddr(Mr(u)), nAddr);
        } else {
          EXPECT_EQ(StrData1(Mr(u)), CString(text1));
          EXPECT_EQ(StrData2(Mr(u)), CString(text2));
        }
      }
    }
  // The toolbox's block, never opened in its page (its data word 0), sends
  // what its page shows: M0.
  for (const int nType : {813, 814}) {
    doctest::TestDoc t;
    const CBlockMR& m = *static_cast<CBlockMR*>(t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER));
    EXPECT_EQ(Data1(Mr(m)), 0) << nType;
    CString error;
    const ImageBytes image = EncodeImage(&t.doc, &error);
    ASSERT_FALSE(image.program.empty()) << error.ToUtf8();
    EXPECT_EQ(RecordWord(image, kData1), programrules::ModbusLocal(m)) << nType;
    EXPECT_EQ(programrules::ModbusLocal(m), 384) << nType;
  }
}

// A device whose block's local address lies in none of the data areas of its
// command (a read block's I0, a word past AM511, an unset 0xFFFF) is
// refused by name at the upload, and so is the image about to be sent that
// holds one: the page could show no area for it. So are words the download
// never writes: coils past the count, a second register of one.
TEST(ImageModbusData, WordsOutsideWhatThePageShowsAreRefusedByName) {
  // Block B0 of the command in d, its image with the word at nAt changed to
  // nWord: the upload's and the download's read-back's refusals.
  const auto refusals = [](int nType, int nCommand, const std::function<void(CBlockMR&)>& set, size_t nAt, int nWord) {
    ImageDoc d;
    auto* m = static_cast<CBlockMR*>(d.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER));
    Command(*m) = static_cast<BYTE>(nCommand);
    Function(*m) = modbusrequest::FunctionOf(nType, nCommand);
    if (set) set(*m);
    ImageBytes image = EncodeImage(&d.doc);
    EXPECT_FALSE(image.program.empty());
    if (image.program.empty()) return std::pair{CString(), CString()};
    SetRecordWord(image, nAt, static_cast<WORD>(nWord));
    CFenraDoc back;
    const ImageResult up = Upload(image, back);
    EXPECT_EQ(back.m_blockList.GetCount(), 0);
    EXPECT_TRUE(d.rule.EncodeDocument(&d.doc).IsOk());
    d.rule.GetProgram()[nAt] = static_cast<BYTE>(nWord & 0xFF);
    d.rule.GetProgram()[nAt + 1] = static_cast<BYTE>(nWord >> 8);
    const ImageResult sent = d.rule.ReadBackAsDrawn(nullptr, {});
    EXPECT_FALSE(up.IsOk());
    EXPECT_FALSE(sent.IsOk());
    return std::pair{up.strMessage, sent.strMessage};
  };
  for (const int nType : {813, 814})
    for (int nCommand = 0; nCommand < 4; ++nCommand) {
      int nLow = 0xFFFF, nHigh = 0;
      for (const auto& [nBase, nTop] : programrules::ModbusAreas(nType, nCommand))
        nLow = std::min(nLow, nBase), nHigh = std::max(nHigh, nBase + nTop);
      for (const int nWord : {nLow - 1, nHigh + 1, 0xFFFF}) {
        if (nWord < 0) continue;
        SCOPED_TRACE(testing::Message() << nType << " command " << nCommand << " word " << nWord);
        const auto [up, sent] = refusals(nType, nCommand, nullptr, kData1, nWord);
        const CString said = CString::Formatted(u"the local address %d of B0 [Modbus %s] lies in none of the data areas",
                                                nWord, nType == 813 ? u"Read" : u"Write");
        EXPECT_NE(up.Find(said), -1) << up.ToUtf8();
        EXPECT_NE(sent.Find(said), -1) << sent.ToUtf8();
      }
    }
  // Manual words the download does not write: five coils and a sixth; one
  // register and a second.
  for (const auto& [nCommand, nCount, nAt, nWord] : {std::tuple{2, 5, kData1, 0x3F}, {3, 1, kData1 + 2, 0x34}}) {
    SCOPED_TRACE(testing::Message() << "command " << nCommand);
    const auto [up, sent] = refusals(814, nCommand, [nCount = nCount](CBlockMR& m) {
      WriteMode(m) = 1;
      Count(m) = static_cast<WORD>(nCount);
      StrData1(m) = u"1F";
    }, nAt, nWord);
    EXPECT_NE(up.Find(u"the record of B0 holds a value where the download writes another"), -1) << up.ToUtf8();
    EXPECT_FALSE(sent.IsEmpty());
  }
}
