// What the toolbox and the pages would not make, no door takes: a file (and
// so an Undo or Redo step), clipboard data and the download each refuse it by
// name, or put it back as the page would; and what the pages make, each
// takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <set>
#include <vector>

#include "document/ClipboardRecords.h"
#include "document/ProgramRuleCases.h"
#include "document/ProgramRules.h"
#include "document/RecordFit.h"
#include "document/docfile_util.h"
#include "blocks/PageRanges.h"
#include "pages/core/LadderOperandRules.h"
#include "support/table/Rows.h"

namespace {

using programrules::Shape;

// What the operand page lists of a block, as the ladder sheet tells it.
pagerules::LadBlockInfo LadInfoOf(const CBlockObj* b) {
  return {b->m_nType, b->m_nId, b->m_nLinkId, CFenraDoc::GetBlockCategory(b->m_nType) == 2,
          (b->m_byCaps & BLOCK_CAP_ANALOG_OUT) != 0, b->m_nOutputs > 0};
}

std::vector<Shape> AllShapes() {
  std::vector<Shape> all = programrules::ContactShapes();
  for (Shape& s : programrules::TimeShapes()) all.push_back(std::move(s));
  for (Shape& s : programrules::SettingShapes()) all.push_back(std::move(s));
  for (Shape& s : programrules::ScalingShapes()) all.push_back(std::move(s));
  return all;
}

void ExpectWords(BOOL bTaken, const CString& error, const Shape& s) {
  if (s.words.empty()) {
    EXPECT_TRUE(bTaken) << error.ToUtf8();
    return;
  }
  EXPECT_FALSE(bTaken);
  for (const std::u16string& w : s.words) EXPECT_NE(error.Find(w.c_str()), -1) << CString(w).ToUtf8() << " in " << error.ToUtf8();
}

// The clipboard records of a program pasted into an empty one of its kind, as
// far as the paste's checks go; the pasted blocks go to putBack.
BOOL PasteInto(CFenraDoc& source, const Shape& s, CString* pError) {
  const std::vector<BYTE> records =
      WriteClipboardRecords(source.m_blockList, source.m_lineList, source.m_commentList);
  doctest::TestDoc target(s.nLanguage, s.wModel);
  if (target.doc.IsLadder()) target.AddPowerBus();
  CObList blocks, lines, comments;
  if (!ReadClipboardRecords(nullptr, records.data(), records.size(), blocks, lines, comments, pError)) return FALSE;
  const BOOL bTaken = FitRecordsToTypesAndWires(target.doc, blocks, lines, pError) &&
                      CheckProgramRules(target.doc, blocks, ProgramDoor::Paste, pError);
  if (bTaken && s.putBack) {
    for (CObject* o : blocks) target.doc.m_blockList.AddTail(o);
    s.putBack(target.doc);
    target.doc.m_blockList.RemoveAll();
  }
  doctest::DeleteRecords(blocks, lines, comments);
  return bTaken;
}

// The download's check takes the program, and a file of it opens into opened.
void ExpectSentAndOpened(doctest::TestDoc& t, CFenraDoc& opened) {
  CString error;
  EXPECT_TRUE(CheckProgramRules(t.doc, t.doc.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
  const std::vector<BYTE> bytes = docfile::SaveBytes(t.doc);
  CActiveDocumentScope scope(&opened);
  ASSERT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
}

}  // namespace

// Each shape the toolbox or a page would not make: a file with it and
// clipboard data with it are refused naming the block (or opened with the
// value put back as the page puts it back), and the download's check
// refuses it as it stands.
TEST(ProgramDoors, WhatThePagesWouldNotMakeNoDoorTakes) {
  ForEachRow(AllShapes(), [](const Shape& s) {
    SCOPED_TRACE(s.name);
    doctest::TestDoc t(s.nLanguage, s.wModel);
    s.build(t);
    {
      SCOPED_TRACE("file");
      const std::vector<BYTE> bytes = docfile::SaveBytes(t.doc);
      CFenraDoc opened;
      CActiveDocumentScope scope(&opened);
      CString error;
      const BOOL bOpened = ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error);
      ExpectWords(bOpened, error, s);
      if (bOpened && s.putBack) s.putBack(opened);
    }
    {
      SCOPED_TRACE("paste");
      CString error;
      ExpectWords(PasteInto(t.doc, s, &error), error, s);
    }
    CString error;
    EXPECT_FALSE(CheckProgramRules(t.doc, t.doc.m_blockList, ProgramDoor::Download, &error));
    if (!s.words.empty()) {
      EXPECT_NE(error.Find(s.words.front().c_str()), -1) << error.ToUtf8();
    }
  });
}

// Every operand a contact's page offers it, in either series, with function
// blocks of every kind of output beside it: the paste's and the download's
// checks take exactly those (and the inputs 16 to 31 of each module that the
// input block's page offers the newer series, which the device reads); a file
// takes them too, and a contact on a coil or function block the program
// no longer has, which the editor leaves when it deletes one.
TEST(ProgramDoors, ContactsReadWhatTheirPageOffers) {
  for (const WORD wModel : {programrules::kOlder, programrules::kNewer}) {
    for (const int nType : {BLOCK_TYPE_MAKE, BLOCK_TYPE_BREAK, BLOCK_TYPE_ACONTACT}) {
      SCOPED_TRACE(testing::Message() << "type " << nType << " model " << std::hex << wModel);
      doctest::TestDoc t(LANGUAGE_LAD, wModel);
      CBlockObj* c = programrules::Rung(t, nType, 0);
      t.Put(BLOCK_TYPE_RELAYCOIL, 21001, 1316)->m_ptPos = {200, 120};
      t.Put(BLOCK_TYPE_AOUTLAD, 22001, 4288)->m_ptPos = {200, 180};
      int nBlock = FIRST_FUNCTION_BLOCK_NUMBER;
      for (const int nBlockType : {BLOCK_TYPE_DPR, BLOCK_TYPE_AAMP, BLOCK_TYPE_WIFIOUT})
        t.Put(nBlockType, nBlock++)->m_ptPos = {60, 100 + 60 * (nBlock - FIRST_FUNCTION_BLOCK_NUMBER)};
      CObList blocks;
      for (CObject* o : t.doc.m_blockList) blocks.AddTail(o);
      // What the page lists, as the operands its choice stores.
      std::vector<pagerules::LadBlockInfo> infos;
      for (CObject* o : blocks) infos.push_back(LadInfoOf(static_cast<CBlockObj*>(o)));
      struct NoNames : pagerules::LadTypeNames {
        CString Name(int) const override { return CString(); }
      };
      std::set<int> offered;
      for (const pagerules::LadOperandEntry& e :
           pagerules::BuildLadOperandList(nType, c->m_nId, wModel == programrules::kNewer, infos, NoNames()))
        offered.insert(pagerules::ParseLadOperand(nType, e.strText, -1, infos));
      ASSERT_GT(offered.size(), 60u);
      int nTaken = 0;
      for (int nLink = -3; nLink <= 23000; ++nLink) {
        c->m_nLinkId = nLink;
        const bool bInput = nType != BLOCK_TYPE_ACONTACT && nLink >= 100 && nLink <= 355 &&
                            pageranges::IsIndexOffered(600, nLink - 100, wModel == programrules::kNewer);
        const bool bWanted = offered.count(nLink) || bInput;
        const bool bTaken = CheckContactOperandsOffered(t.doc, blocks, nullptr) &&
                            CheckContactOperandsExist(t.doc, blocks, nullptr) &&
                            CheckProgramRules(t.doc, blocks, ProgramDoor::Download, nullptr);
        EXPECT_EQ(bTaken, bWanted) << nLink;
        nTaken += bTaken;
        // A file takes a coil's or function block's number the program does not have.
        const bool bGone = (nLink >= 9003 && nLink <= 10999) ||
                           (nType == BLOCK_TYPE_ACONTACT ? nLink >= 22002 && nLink <= 22543 : nLink >= 21002 && nLink <= 21767);
        EXPECT_EQ(static_cast<bool>(CheckProgramRules(t.doc, blocks, ProgramDoor::File, nullptr)), bWanted || bGone)
            << nLink;
      }
      EXPECT_GE(nTaken, static_cast<int>(offered.size()));
      blocks.RemoveAll();
    }
  }
}

// Whatever a contact's page offers opens from a file, pastes and is sent:
// each offered operand through the real doors, in the newer series.
TEST(ProgramDoors, EveryOfferedContactOpensAndPastes) {
  for (const int nType : {BLOCK_TYPE_MAKE, BLOCK_TYPE_ACONTACT}) {
    doctest::TestDoc probe(LANGUAGE_LAD);
    programrules::Rung(probe, nType, 0, nType == BLOCK_TYPE_ACONTACT ? BLOCK_TYPE_AAMP : BLOCK_TYPE_DPR);
    std::vector<pagerules::LadBlockInfo> infos;
    for (CObject* o : probe.doc.m_blockList) infos.push_back(LadInfoOf(static_cast<CBlockObj*>(o)));
    struct NoNames : pagerules::LadTypeNames {
      CString Name(int) const override { return CString(); }
    };
    for (const pagerules::LadOperandEntry& e : pagerules::BuildLadOperandList(nType, 0, TRUE, infos, NoNames())) {
      const int nLink = pagerules::ParseLadOperand(nType, e.strText, -1, infos);
      const Shape s{e.strText.ToUtf8(), LANGUAGE_LAD, programrules::kNewer, nullptr, {}};
      SCOPED_TRACE(s.name);
      doctest::TestDoc t(LANGUAGE_LAD);
      programrules::Rung(t, nType, nLink, nType == BLOCK_TYPE_ACONTACT ? BLOCK_TYPE_AAMP : BLOCK_TYPE_DPR);
      const std::vector<BYTE> bytes = docfile::SaveBytes(t.doc);
      CFenraDoc opened;
      CActiveDocumentScope scope(&opened);
      CString error;
      EXPECT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
      EXPECT_TRUE(PasteInto(t.doc, s, &error)) << error.ToUtf8();
    }
  }
}

// The times a timer's page makes, at the ends of its ranges, open and paste
// as they are, in every base.
TEST(ProgramDoors, TimesAtTheEndsOfTheirPagesRangesOpenUnchanged) {
  for (const int nType : {400, 401, 402, 403, 404, 405, 406, 407, 408, 409}) {
    const std::span<const BlockTimeField> fields = TimeFieldsOf(nType);
    ASSERT_FALSE(fields.empty());
    for (size_t i = 0; i < fields.size(); ++i) {
      const BlockTimeField f = fields[i];
      const BlockTimeField g = fields[static_cast<size_t>(f.nBaseField)];
      for (const int nBase : {0, 1, 2}) {
        for (const auto& [nMajor, nMinor] : {std::pair{0, 0}, {99, nBase == 2 ? 99 : 59}}) {
          SCOPED_TRACE(testing::Message() << nType << " time " << i + 1 << " base " << nBase << " " << nMajor << ":"
                                          << nMinor);
          doctest::TestDoc t;
          CBlockObj* b = t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER);
          if (g.base) g.base(*b) = nBase;
          f.major(*b) = nMajor;
          f.minor(*b) = nMinor;
          const std::vector<BYTE> bytes = docfile::SaveBytes(t.doc);
          CFenraDoc opened;
          CActiveDocumentScope scope(&opened);
          CString error;
          ASSERT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
          auto* back = static_cast<CBlockObj*>(opened.m_blockList.GetHead());
          EXPECT_EQ(f.major(*back), nMajor);
          EXPECT_EQ(f.minor(*back), nMinor);
          EXPECT_TRUE(CheckProgramRules(t.doc, t.doc.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
        }
      }
    }
  }
}

// Every setting of every family whose page takes it within a range, at each
// end of that range: a file, a paste and the download's check take it as it
// is.
TEST(ProgramDoors, SettingsAtTheEndsOfTheirPagesRangesOpenUnchanged) {
  programrules::ForEachSettingEnd([](int nType, size_t i, int nValue, doctest::TestDoc& t) {
    CFenraDoc opened;
    ExpectSentAndOpened(t, opened);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(programrules::SettingOfHead(opened, nType, i), nValue);
    CString error;
    const Shape s{"", LANGUAGE_FBD, programrules::kNewer, nullptr, {}, [nType, i, nValue](const CFenraDoc& d) {
                    EXPECT_EQ(programrules::SettingOfHead(d, nType, i), nValue);
                  }};
    EXPECT_TRUE(PasteInto(t.doc, s, &error)) << error.ToUtf8();
  });
}

// A Modbus block's request at each end of what its page takes, under every
// command and data area: a file, a paste and the download's check take it
// as it is.
TEST(ProgramDoors, ModbusRequestsAtTheEndsOfTheirPagesRangesOpenUnchanged) {
  programrules::ForEachModbusSettingEnd([](size_t k, int nValue, doctest::TestDoc& t) {
    CFenraDoc opened;
    ExpectSentAndOpened(t, opened);
    if (testing::Test::HasFatalFailure()) return;
    const auto value = [k](const CFenraDoc& d) {
      return programrules::kModbusSettings[k].get(*static_cast<const CBlockMR*>(d.m_blockList.GetHead()));
    };
    EXPECT_EQ(value(opened), nValue);
    CString error;
    const Shape s{"", LANGUAGE_FBD, programrules::kNewer, nullptr, {},
                  [&](const CFenraDoc& d) { EXPECT_EQ(value(d), nValue); }};
    EXPECT_TRUE(PasteInto(t.doc, s, &error)) << error.ToUtf8();
  });
}

// A Modbus block whose data words disagree with what its page shows (the
// local address of its area and address, the values of its texts cut to
// what the command writes) opens, pastes and passes the download's check,
// and what it sends, there and after a file or a paste, is what the page's
// OK makes of what it shows. Every command and area at both ends of its
// addresses; the manual words of each write command.
TEST(ProgramDoors, ModbusDataWordsSentAreWhatThePageMakes) {
  struct Words {
    int nType, nCommand, nMode, nArea, nAddr, nCount;
    const char16_t *text1, *text2;
    WORD w1, w2;
  };
  std::vector<Words> cases = {
      {814, 0, 1, 0, 0, 1, u"3", u"FFFF", 1, 0},          {814, 1, 1, 0, 0, 1, u"beef", u"1234", 0xBEEF, 0},
      {814, 2, 1, 0, 0, 5, u"FF", u"FFFF", 0x1F, 0},      {814, 2, 1, 0, 0, 20, u"FFFF", u"FFFF", 0xFFFF, 0xF},
      {814, 3, 1, 0, 0, 1, u"12", u"34", 0x12, 0},        {814, 3, 1, 0, 0, 2, u"12", u"34", 0x12, 0x34},
      {814, 2, 1, 0, 0, 32, u"", u"8000", 0, 0x8000}};
  for (const int nType : {813, 814})
    for (int nCommand = 0; nCommand < 4; ++nCommand) {
      const auto areas = programrules::ModbusAreas(nType, nCommand);
      for (size_t a = 0; a < areas.size(); ++a)
        for (const int nAddr : {0, areas[a].second})
          cases.push_back({nType, nCommand, 0, static_cast<int>(a), nAddr, 1, u"0", u"0",
                           static_cast<WORD>(areas[a].first + nAddr), 0});
    }
  ForEachRow(cases, [](const Words& c) {
    SCOPED_TRACE(testing::Message() << c.nType << " command " << c.nCommand << " mode " << c.nMode << " area "
                                    << c.nArea << " address " << c.nAddr << " count " << c.nCount);
    doctest::TestDoc t;
    programrules::ModbusBlock(c.nType, c.nCommand, c.nArea, 4, c.nAddr)(t);
    auto* m = static_cast<CBlockMR*>(t.doc.m_blockList.GetHead());
    blockfields::WriteMode(*m) = static_cast<BYTE>(c.nMode);
    blockfields::Count(*m) = static_cast<WORD>(c.nCount);
    blockfields::StrData1(*m) = c.text1;
    blockfields::StrData2(*m) = c.text2;
    blockfields::Data1(*m) = static_cast<WORD>(~c.w1);
    blockfields::Data2(*m) = static_cast<WORD>(~c.w2);
    const auto words = [&c](const CFenraDoc& d) {
      auto* o = static_cast<CBlockMR*>(d.m_blockList.GetHead());
      WORD wSent[2] = {};
      o->SentDataWords(&wSent[0], &wSent[1]);
      EXPECT_EQ(wSent[0], c.w1);
      EXPECT_EQ(wSent[1], c.w2);
      EXPECT_EQ(blockfields::DataArea(*o), c.nArea);
      EXPECT_EQ(blockfields::DataAddr(*o), c.nAddr);
      EXPECT_EQ(blockfields::StrData1(*o), CString(c.text1));
    };
    CFenraDoc opened;
    ExpectSentAndOpened(t, opened);
    if (testing::Test::HasFatalFailure()) return;
    words(opened);
    CString error;
    const Shape s{"", LANGUAGE_FBD, programrules::kNewer, nullptr, {}, words};
    EXPECT_TRUE(PasteInto(t.doc, s, &error)) << error.ToUtf8();
  });
}

// A data log of two values of one block and of two analog inputs opens,
// pastes and is sent with its four items.
TEST(ProgramDoors, ADataLogOfDistinctItemsOpensWhole) {
  doctest::TestDoc t;
  programrules::DataLogOf({{FIRST_FUNCTION_BLOCK_NUMBER, 0}, {4000, 0}, {FIRST_FUNCTION_BLOCK_NUMBER, 1}, {4001, 0}})(t);
  CFenraDoc opened;
  ExpectSentAndOpened(t, opened);
  const auto items = [](const CFenraDoc& d) {
    const auto* log = dynamic_cast<const CBlockDataLog*>(d.FindBlockByNumber(8950));
    return log ? log->m_aItems.GetSize() : -1;
  };
  EXPECT_EQ(items(opened), 4);
  CString error;
  const Shape s{"", LANGUAGE_FBD, programrules::kNewer, nullptr, {}, [&](const CFenraDoc& d) { EXPECT_EQ(items(d), 4); }};
  EXPECT_TRUE(PasteInto(t.doc, s, &error)) << error.ToUtf8();
}

// An analog block's gain at either end of its page's range opens and is sent
// as it is.
TEST(ProgramDoors, GainsAtTheEndsOfTheirPagesRangesOpenUnchanged) {
  for (const int nType : {803, 804, 805, 806, 807, 817, 818, 819}) {
    for (const double dGain : {nType == 817 ? 0.0 : -10.0, 10.0}) {
      SCOPED_TRACE(testing::Message() << nType << " gain " << dGain);
      doctest::TestDoc t;
      static_cast<CBlockAnalog*>(t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER))->m_dGain = dGain;
      CFenraDoc opened;
      ExpectSentAndOpened(t, opened);
      if (testing::Test::HasFatalFailure()) return;
      EXPECT_EQ(static_cast<CBlockAnalog*>(opened.m_blockList.GetHead())->m_dGain, dGain);
    }
  }
}

// The analog scaling group of every type that has it, as its page makes it
// (each setting at each end of its range, a range that is not the one of the
// gain and offset, a PT100 of each unit and resolution): a file, a paste and
// the download's check take it as it is.
TEST(ProgramDoors, ScalingAsItsPageMakesItOpensUnchanged) {
  programrules::ForEachScalingAsThePageMakesIt([](int, doctest::TestDoc& t) {
    const std::string made = programrules::ScalingOf(static_cast<CBlockObj*>(t.doc.m_blockList.GetHead()));
    CFenraDoc opened;
    ExpectSentAndOpened(t, opened);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(programrules::ScalingOf(static_cast<CBlockObj*>(opened.m_blockList.GetHead())), made);
    CString error;
    const Shape s{"", LANGUAGE_FBD, programrules::kNewer, nullptr, {}, [&](const CFenraDoc& d) {
                    EXPECT_EQ(programrules::ScalingOf(static_cast<CBlockObj*>(d.m_blockList.GetHead())), made);
                  }};
    EXPECT_TRUE(PasteInto(t.doc, s, &error)) << error.ToUtf8();
  });
}

// What a file or a paste puts back of the scaling group, the download's check
// (which puts nothing back) refuses naming the block and the setting with
// the value it holds and what its page takes.
TEST(ProgramDoors, TheDownloadNamesTheScalingAFilePutsBack) {
  const struct {
    const char* what;
    std::function<void(CBlockAnalog&)> set;
    std::u16string said;
  } cases[] = {
      {"range", [](CBlockAnalog& a) { a.m_nRangeMin = -30000; },
       u"the measurement range of B0 [PWM] is -30000 to 1000, outside the range its page takes (-10000 to 20000)"},
      {"unit", [](CBlockAnalog& a) { a.m_nUnit = 7; },
       u"the unit of B0 [PWM] is 7, which its page does not offer (0 Celsius, 1 Fahrenheit)"},
      {"resolution", [](CBlockAnalog& a) { a.m_nResolution = -1; },
       u"the resolution of B0 [PWM] is -1, which its page does not offer (0 x 1, 1 x 0.1)"},
      {"PT100", [](CBlockAnalog& a) { a.m_nSensor = 3, a.m_nUnit = 1, a.m_nResolution = 0; },
       u"the range, gain and offset of B0 [PWM] are not those its page shows for its PT100 sensor's unit and "
       u"resolution (-58 to 392, gain 0.45, offset -58)"}};
  ForEachRow(cases, [](const auto& c) {
    SCOPED_TRACE(c.what);
    doctest::TestDoc t;
    programrules::ScalingBlock(819, c.set)(t);
    CString error;
    EXPECT_FALSE(CheckProgramRules(t.doc, t.doc.m_blockList, ProgramDoor::Download, &error));
    EXPECT_EQ(error, CString(c.said.c_str()));
  });
}

// A fresh block of every type with settings in a range, as the toolbox
// places it, is taken: no range holds a block to less than its own defaults.
TEST(ProgramDoors, EveryFreshBlockIsTaken) {
  std::vector<int> types(std::begin(programrules::kSettingTypes), std::end(programrules::kSettingTypes));
  for (int nType = 400; nType <= 409; ++nType) types.push_back(nType);
  for (const int nType : types) {
    SCOPED_TRACE(nType);
    doctest::TestDoc t;
    t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER);
    CString error;
    EXPECT_TRUE(CheckProgramRules(t.doc, t.doc.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
  }
}

// Writes hand-edited files for a look in the real program: FENRA_WRITE_DIR
// names the folder. Two blocks at one place (the editor lets a block be
// placed or moved over another, so a file may hold it too), an on-delay of
// 70000:00 s, a threshold trigger whose gate time has 150 hundredths, an
// analog contact on an on-delay, a make contact on a coil the program does
// not have, a PI controller whose KC is 150 and analog blocks whose scaling
// no page makes.
TEST(ProgramDoors, DISABLED_WriteHandFiles) {
  const char* dir = std::getenv("FENRA_WRITE_DIR");
  ASSERT_NE(dir, nullptr);
  const auto write = [dir](const char* name, doctest::TestDoc& t) {
    docfile::WriteAll(std::string(dir) + "/" + name, docfile::SaveBytes(t.doc));
  };
  {
    doctest::TestDoc t;
    CBlockObj* in = t.Put(BLOCK_TYPE_IN, 100, 0);
    CBlockObj* a = t.Put(BLOCK_TYPE_AND, FIRST_FUNCTION_BLOCK_NUMBER);
    CBlockObj* o = t.Put(BLOCK_TYPE_OR, FIRST_FUNCTION_BLOCK_NUMBER + 1);
    CBlockObj* q = t.Put(BLOCK_TYPE_OUT, 600, 0);
    in->m_ptPos = {60, 100}, a->m_ptPos = o->m_ptPos = {200, 100}, q->m_ptPos = {360, 100};
    doctest::AddWire(t.doc, in, BLOCK_FIRST_OUTPUT, a, 0);
    doctest::AddWire(t.doc, a, BLOCK_FIRST_OUTPUT, q, 0);
    write("two-blocks-at-one-place.qfb", t);
  }
  {
    doctest::TestDoc t;
    CBlockObj* in = t.Put(BLOCK_TYPE_IN, 100, 0);
    CBlockObj* ton = t.Put(BLOCK_TYPE_DPR, FIRST_FUNCTION_BLOCK_NUMBER);
    CBlockObj* q = t.Put(BLOCK_TYPE_OUT, 600, 0);
    in->m_ptPos = {60, 100}, ton->m_ptPos = {200, 100}, q->m_ptPos = {360, 100};
    TimeFieldsOf(BLOCK_TYPE_DPR)[0].base(*ton) = 2;
    TimeFieldsOf(BLOCK_TYPE_DPR)[0].major(*ton) = 70000;
    doctest::AddWire(t.doc, in, BLOCK_FIRST_OUTPUT, ton, 0);
    doctest::AddWire(t.doc, ton, BLOCK_FIRST_OUTPUT, q, 0);
    write("on-delay-70000s.qfb", t);
  }
  {
    doctest::TestDoc t;
    CBlockObj* in = t.Put(BLOCK_TYPE_IN, 100, 0);
    CBlockObj* trigger = t.Put(BLOCK_TYPE_THTRG, FIRST_FUNCTION_BLOCK_NUMBER);
    CBlockObj* q = t.Put(BLOCK_TYPE_OUT, 600, 0);
    in->m_ptPos = {60, 100}, trigger->m_ptPos = {200, 100}, q->m_ptPos = {360, 100};
    *SettingFieldsOf(BLOCK_TYPE_THTRG)[3].value(*trigger) = 150;  // the gate time's hundredths
    doctest::AddWire(t.doc, in, BLOCK_FIRST_OUTPUT, trigger, 0);
    doctest::AddWire(t.doc, trigger, BLOCK_FIRST_OUTPUT, q, 0);
    write("threshold-trigger-150-hundredths.qfb", t);
  }
  {
    doctest::TestDoc t(LANGUAGE_LAD);
    programrules::Rung(t, BLOCK_TYPE_ACONTACT, FIRST_FUNCTION_BLOCK_NUMBER, BLOCK_TYPE_DPR);
    write("analog-contact-on-an-on-delay.qld", t);
  }
  {
    doctest::TestDoc t(LANGUAGE_LAD);
    programrules::Rung(t, BLOCK_TYPE_MAKE, 21005);  // the number of a coil the program does not have
    write("contact-on-a-deleted-coil.qld", t);
  }
  {
    doctest::TestDoc t;
    CBlockObj* ai = t.Put(BLOCK_TYPE_ANALOGIN, 4000, 0);
    CBlockObj* pi = t.Put(BLOCK_TYPE_PI, FIRST_FUNCTION_BLOCK_NUMBER);
    ai->m_ptPos = {60, 100}, pi->m_ptPos = {200, 100};
    static_cast<CBlockAnalog*>(pi)->m_dKC = 150.0;
    write("pi-controller-kc-150.qfb", t);
  }
  // Analog blocks whose scaling no page makes: an amplifier of sensor 7, a
  // comparator whose range runs from -30000 to 40000, a PWM of PT100 with a
  // unit of 7 and another scaling.
  const auto analog = [&](const char* name, int nType, const std::function<void(CBlockAnalog&)>& set) {
    doctest::TestDoc t;
    CBlockObj* ai = t.Put(BLOCK_TYPE_ANALOGIN, 4000, 0);
    ai->m_ptPos = {60, 100};
    programrules::ScalingBlock(nType, set)(t);
    static_cast<CBlockObj*>(t.doc.m_blockList.GetTail())->m_ptPos = {200, 100};
    write(name, t);
  };
  analog("amplifier-sensor-7.qfb", BLOCK_TYPE_AAMP, [](CBlockAnalog& a) { a.m_nSensor = 7; });
  analog("comparator-range-30000-40000.qfb", BLOCK_TYPE_ACOMP,
         [](CBlockAnalog& a) { a.m_nRangeMin = -30000, a.m_nRangeMax = 40000; });
  analog("pwm-pt100-unit-7.qfb", 819, [](CBlockAnalog& a) {
    a.m_nSensor = 3, a.m_nUnit = 7, a.m_nResolution = 0;
    a.m_nRangeMin = 5, a.m_nRangeMax = 90000, a.m_dGain = 12.0, a.m_nOffset = 30000;
  });
  // Modbus blocks: an area and address no page shows (opens as M511), a
  // read block in the manual writing mode, a text of five digits.
  for (const auto& [name, nType, set] :
       {std::tuple{"modbus-write-area-5-address-999.qfb", 814, std::function<void(CBlockMR&)>([](CBlockMR& m) {
          blockfields::DataArea(m) = 5, blockfields::DataAddr(m) = 999, blockfields::Data1(m) = 0;
        })},
        {"modbus-read-manual.qfb", 813, [](CBlockMR& m) { blockfields::WriteMode(m) = 1; }},
        {"modbus-write-text-12345.qfb", 814, [](CBlockMR& m) {
          blockfields::WriteMode(m) = 1, blockfields::StrData1(m) = u"12345";
        }}}) {
    doctest::TestDoc t;
    programrules::ModbusBlock(nType, 0, 0, 0, 0)(t);
    auto* m = static_cast<CBlockMR*>(t.doc.m_blockList.GetHead());
    m->m_ptPos = {200, 100};
    set(*m);
    write(name, t);
  }
  // A Modbus write block sending the coil M300 (its local address 684, past
  // the word areas' start), wired to Q000 so that it downloads.
  {
    doctest::TestDoc t;
    programrules::ModbusBlock(814, 0, 0, 0, 0)(t);
    auto* m = static_cast<CBlockMR*>(t.doc.m_blockList.GetHead());
    m->m_ptPos = {200, 100};
    blockfields::DataAddr(*m) = 300;
    CBlockObj* q = t.Put(BLOCK_TYPE_OUT, 600, 0);
    q->m_ptPos = {360, 100};
    doctest::AddWire(t.doc, m, BLOCK_FIRST_OUTPUT, q, 0);
    write("modbus-write-m300-to-q000.qfb", t);
  }
}
