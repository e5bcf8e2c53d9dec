// The decoder on hand-made images: the output tables and their elements,
// the settings sections, the layout of the rebuilt diagram, and damaged
// images, which are refused whole with a message naming what is wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockIO.h"
#include "blocks/ConnectLine.h"
#include "document/DocFile.h"
#include "document/docfile_util.h"
#include "document/WireDoors.h"
#include "image/ImageBlockFields.h"
#include "editor/ViewWiring.h"
#include "image/ImageRoundTrip.h"
#include "image/ImageTestUtil.h"
#include "platform/ui/WinApp.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/sheet/HeldBySheet.h"
#include "support/simulation/SimTestDoc.h"
#include "support/table/Rows.h"

using namespace imagetest;

namespace {

// The cell words of both sets of a hand message text blank: a word of 0xFFFF
// is no character of any set.
void BlankCellWords(std::vector<BYTE>& messages) {
  for (int k = 0; k < 2 * 4 * 24; ++k) {
    messages[256 + 2 * k] = 0x20;
    messages[256 + 2 * k + 1] = 0;
  }
}

// An upload: every byte 0xFF, the model word set, a code section of 128.
struct HandImage {
  explicit HandImage(WORD wModel = kNewerModel) {
    bytes.sections.assign(IMAGE_SECTIONS_SIZE, 0xFF);
    bytes.program.assign(128, 0xFF);
    Put("M1", 0, {static_cast<BYTE>(wModel & 0xFF), static_cast<BYTE>(wModel >> 8)});
  }
  void Put(const char* name, int nOffset, std::initializer_list<BYTE> b) {
    BYTE* p = bytes.sections.data() + FindImageSection(name)->wOffset + nOffset;
    for (BYTE v : b) *p++ = v;
  }
  // The next record of the code section.
  void Code(std::initializer_list<BYTE> b) {
    if (bytes.program.size() < nCode + b.size()) bytes.program.resize((nCode + b.size() + 127) / 128 * 128, 0xFF);
    for (BYTE v : b) bytes.program[nCode++] = v;
  }
  ImageResult Decode(CFenraDoc* pDoc) { return DecodeInto(bytes, pDoc); }

  ImageBytes bytes;
  size_t nCode = 0;
};

struct Decoded {
  CFenraDoc doc;
  CActiveDocumentScope scope{&doc};
  CBlockObj* Block(int nId) { return doc.FindBlockByNumber(nId); }
};

}  // namespace

TEST(ImageDecode, OutputDrivenByAnInputAloneInTheProgram) {
  HandImage image;
  image.bytes.program.clear();  // no code section at all
  image.Put("E", 0, {0x00, 0x00});  // Q1 <- I1
  Decoded d;
  ASSERT_TRUE(image.Decode(&d.doc).IsOk());
  CBlockObj* q1 = d.Block(600);
  CBlockObj* i1 = d.Block(100);
  ASSERT_TRUE(q1 && i1);
  EXPECT_EQ(q1->m_nType, BLOCK_TYPE_OUT);
  EXPECT_EQ(i1->m_nType, BLOCK_TYPE_IN);
  EXPECT_EQ(q1->m_nSrcId[0], 100);
  // Q1 in column 1 at the right, I1 one column to its left, both in row 1.
  EXPECT_EQ(q1->m_ptPos.x, 150);
  EXPECT_EQ(q1->m_ptPos.y, 55);
  EXPECT_EQ(i1->m_ptPos.x, 75);
  EXPECT_EQ(i1->m_ptPos.y, 55);
  ASSERT_EQ(d.doc.m_lineList.GetCount(), 1);
  auto* line = static_cast<CConnectLineObj*>(d.doc.m_lineList.GetHead());
  EXPECT_EQ(line->m_pSrcBlock, q1);  // drawn from the input
  EXPECT_EQ(line->m_pDstBlock, i1);
  EXPECT_EQ(d.doc.m_nPageLayout[0], 1);  // a small diagram keeps one page
}

// The same drawn through the view's wiring tool: two clicks, the input first.
TEST(ImageDecode, WiresAreDrawnThroughTheView) {
  HandImage image;
  image.bytes.program.clear();
  image.Put("E", 0, {0x00, 0x00});  // Q1 <- I1
  simtest::SimDoc sim;
  sim.view.m_bUndoOnConnect = TRUE;
  {
    CViewWiring wiring(&sim.view);
    ASSERT_TRUE(DecodeInto(image.bytes, &sim.doc, &wiring).IsOk());
  }
  EXPECT_TRUE(sim.view.m_bUndoOnConnect);  // restored after the wiring
  EXPECT_TRUE(sim.doc.m_undo.GetFolder().IsEmpty());  // and no snapshot was taken
  CBlockObj* q1 = sim.doc.FindBlockByNumber(600);
  CBlockObj* i1 = sim.doc.FindBlockByNumber(100);
  ASSERT_EQ(sim.doc.m_lineList.GetCount(), 1);
  auto* line = static_cast<CConnectLineObj*>(sim.doc.m_lineList.GetHead());
  EXPECT_EQ(line->m_pSrcBlock, q1);
  EXPECT_EQ(line->m_nSrcPin, 0);
  EXPECT_EQ(line->m_pDstBlock, i1);
  EXPECT_EQ(line->m_nDstPin, BLOCK_FIRST_OUTPUT);
  EXPECT_EQ(q1->m_nSrcId[0], 100);
  EXPECT_EQ(i1->m_nSrcId[BLOCK_FIRST_OUTPUT], 600);
}

TEST(ImageDecode, ElementsComeFromTablesAndOperands) {
  HandImage image;
  image.Put("E", 2, {0x02, 0x00});  // Q2 <- I3
  image.Put("E", 4, {0x02, 0x00});  // Q3 <- I3: one I3 block
  image.Put("E", 6, {0x00, 0xC0});  // Q4: kind 12 names nothing, open input
  image.Code({0x01, 0x00, 0x02, 0x00, 0x05, 0x60, 0x00, 0xF4, 0xFF, 0xFF});  // AND: I3, M6, open inverted, open
  Decoded d;
  ASSERT_TRUE(image.Decode(&d.doc).IsOk());
  int nInputs = 0;
  for (CObject* o : d.doc.m_blockList) nInputs += static_cast<CBlockObj*>(o)->m_nType == BLOCK_TYPE_IN;
  EXPECT_EQ(nInputs, 1);
  EXPECT_EQ(d.Block(102)->m_nLinkId, 2);
  ASSERT_NE(d.Block(603), nullptr);
  EXPECT_EQ(d.Block(603)->m_nSrcId[0], SRC_UNCONNECTED);
  CBlockObj* gate = d.Block(9000);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->m_nSrcId[1], 1321);  // M6, made from the operand though absent from section F
  EXPECT_EQ(gate->m_nSrcId[2], SRC_UNCONNECTED);
  EXPECT_EQ(gate->m_bPinInvert[2], 1);
  EXPECT_EQ(gate->m_nFirstLinkedInput, 0);
  EXPECT_EQ(imagefields::Protected(*gate), 1);
}

TEST(ImageDecode, SettingsSections) {
  HandImage image;
  image.Put("K", 0, {0x50, 0x55, 0x4D, 0x50, 0xFF});
  image.Put("L", 0, {0x31, 0x32, 0x00});
  image.Put("RV", 8, {53});
  image.Put("FV", 0, {0xE8, 0x03});
  image.Put("HT", 0, {0xEC, 0xFF});
  image.Put("C", 0, {250, 0, 0xF4, 0x01, 1, 0, 2, 0, 0, 0});
  image.Put("CM", 0, {1, 0, 0, 0, 0, 0});  // model 1 at address 0: model 2
  image.Put("LC", LC_LOGO_PRESENT, {0, 0});
  Decoded d;
  ASSERT_TRUE(image.Decode(&d.doc).IsOk());
  EXPECT_EQ(d.doc.m_strProgramName, CString(_T("PUMP")));
  EXPECT_EQ(d.doc.m_strPassword, CString(_T("12")));
  EXPECT_EQ(d.doc.m_nContrast, 7);
  EXPECT_DOUBLE_EQ(d.doc.m_aqStopValues[0], 10.0);
  EXPECT_EQ(d.doc.m_nTempHigh, -20);
  EXPECT_EQ(d.doc.m_nAIFilterIndex, 4);
  EXPECT_EQ(d.doc.m_nTickerCharMs, 500);
  EXPECT_EQ(d.doc.m_nTickerLineMs, 5000);
  EXPECT_EQ(d.doc.m_nCharSet1, 1);
  EXPECT_EQ(d.doc.m_nCharSet2, 2);
  EXPECT_EQ(d.doc.m_comPorts[0].nModel, 2);
  EXPECT_FALSE(d.doc.m_bHasLogoBitmap);
  EXPECT_EQ(d.doc.m_hardware.m_wModel, kNewerModel);
}

// A chain deeper than a page is wide spreads over more pages across.
TEST(ImageDecode, DeepChainGetsMorePagesAcross) {
  HandImage image;
  for (int i = 0; i < 13; ++i)  // NOT gates, each fed by the one before (B0 open)
    image.Code({0x03, 0x00, static_cast<BYTE>(i ? i - 1 : 0xFF), static_cast<BYTE>(i ? 0x70 : 0xFF)});
  image.Put("E", 0, {12, 0x70});  // Q1 <- B12
  Decoded d;
  d.doc.m_sizePage = {1024, 768};
  ASSERT_TRUE(image.Decode(&d.doc).IsOk());
  // Q1, then B12 ... B0: 14 columns, the root at x = 14 x 75 = 1050.
  EXPECT_EQ(d.Block(600)->m_ptPos.x, 1050);
  EXPECT_EQ(d.Block(9000)->m_ptPos.x, 75);
  EXPECT_EQ(d.doc.m_nPageLayout[0], 2);
  EXPECT_EQ(d.doc.m_nPageLayout[1], 1);
  EXPECT_TRUE(d.doc.IsModified());
  EXPECT_EQ(d.doc.m_lineList.GetCount(), 13);
}

// Damaged images: each is refused with a message that names the damage, and
// the document receives nothing.
TEST(ImageDecode, DamagedImagesAreRefusedWhole) {
  const struct {
    const char* name;
    std::function<void(HandImage&)> damage;
    const char* said;
  } kCases[] = {
      {"unknown function code", [](HandImage& i) { i.Code({0x09, 0x40, 0, 0}); }, "unknown function code 9"},
      {"record past the end",
       [](HandImage& i) {
         i.bytes.program.assign(128, 0xFF);
         for (int k = 0; k < 120; k += 4) i.bytes.program[k] = 0x03, i.bytes.program[k + 1] = 0x00;
         i.bytes.program[120] = 0x2B;  // a 24-byte counter at 120
         i.bytes.program[121] = 0x40;
       },
       "runs past the end"},
      {"operand naming a missing block", [](HandImage& i) { i.Code({0x03, 0x00, 0x05, 0x70}); },
       "input 1 of B0 names B5"},
      {"output naming a missing block", [](HandImage& i) { i.Put("E", 2, {0x05, 0x70}); }, "input 1 of Q001 names B5"},
      {"element index outside its kind", [](HandImage& i) { i.Code({0x03, 0x00, 0x2C, 0x01}); },
       "the input 1 of B0 names no element (operand 0x012C)"},
      {"two-byte records without end",  // the soft key: a record of its head only
       [](HandImage& i) {
         i.bytes.program.assign(IMAGE_PROGRAM_MAX, 0);
         for (int k = 0; k < IMAGE_PROGRAM_MAX; k += 2) i.bytes.program[k] = 0x37, i.bytes.program[k + 1] = 0x40;
       },
       "more than 1024 function blocks"},
      {"data log count past its section", [](HandImage& i) { i.Put("DL", 0, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF}); },
       "data log lists 65535 items"},
      {"reference to a missing block", [](HandImage& i) { i.Code({0x21, 0x60, 0xFF, 0xFF, 0x32, 0x80, 0, 0}); },
       "B0 takes a value from B50"},
      {"message texts missing from their area",
       [](HandImage& i) {
         i.Code({0x34, 0x40, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
         i.Code({0x34, 0x40, 0xFF, 0xFF, 0x00, 0x01, 0x01, 0x00});
         i.bytes.messages.assign(MSGTEXT_IMAGE_SIZE, 0xFF);  // room for one message
         for (int r = 0; r < 8; ++r) {  // its line records: blank cells of one cell each, settings off
           std::fill_n(i.bytes.messages.begin() + 32 * r, 24, BYTE{1});
           std::fill_n(i.bytes.messages.begin() + 32 * r + 27, 4, BYTE{0});
         }
         BlankCellWords(i.bytes.messages);
       },
       "has no texts in the image"},
      // Bytes the download writes one way only: another value is refused,
      // not passed over (the device would read it).
      {"a counter value's fourth byte",
       [](HandImage& i) {
         i.Code({0x2B, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xA0, 0x86, 0x01, 0x7F,
                 0xA0, 0x86, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0});
       },
       "where the download writes another"},
      {"a stairway switch's third time in minutes, its second in seconds",
       [](HandImage& i) { i.Code({0x31, 0x40, 0xFF, 0xFF, 0x1A, 0x44, 0x0F, 0x80, 0x05, 0x44, 0x00, 0x00}); },
       "where the download writes another"},
      {"bit 0 of a record's flag byte",
       [](HandImage& i) { i.Code({0x21, 0x41, 0xFF, 0xFF, 0x1A, 0x44, 0x00, 0x00}); },
       "where the download writes another"},
      {"an on-delay's own index", [](HandImage& i) { i.Code({0x21, 0x40, 0xFF, 0xFF, 0x1A, 0x44, 0x01, 0x00}); },
       "where the download writes another"},
      {"a gate's bytes past its inputs",
       [](HandImage& i) { i.Code({0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}); },
       "where the download writes another"},
      {"an error detection's kind 0 (it sends 1 to 3)",
       [](HandImage& i) {
         i.Code({0x3D, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0, 0});
       },
       "where the download writes another"},
      {"a display contrast between two levels", [](HandImage& i) { i.Put("RV", 8, {33}); }, "contrast byte 33"},
      {"an input's high-speed byte neither on nor off", [](HandImage& i) { i.Put("PW", 0, {0x81}); },
       "high-speed byte 129 of input 1"},
      {"message element of an unknown block type",
       [](HandImage& i) {
         i.Code({0x34, 0x40, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
         i.bytes.messages.assign(MSGTEXT_IMAGE_SIZE, 0xFF);
         for (int r = 0; r < 8; ++r) std::fill_n(i.bytes.messages.begin() + 32 * r + 27, 4, BYTE{0});  // settings off
         BlankCellWords(i.bytes.messages);
         i.bytes.messages[0] = 2;
         i.bytes.messages[1] = 9;
       },
       "broken element at line 1, column 1"},
      {"message text setting no page sets",
       [](HandImage& i) {
         i.Code({0x34, 0x40, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
         i.bytes.messages.assign(MSGTEXT_IMAGE_SIZE, 0);
         for (int r = 0; r < 8; ++r) std::fill_n(i.bytes.messages.begin() + 32 * r, 24, BYTE{1});
         for (int k = 256; k < 640; k += 2) i.bytes.messages[k] = 0x20;  // blank cells
         i.bytes.messages[32 * 5 + 28] = 0x81;  // the ticker of line 2 of character set 2
       },
       "message text B0 at line 2 of character set 2 is 129"},
  };
  ForEachRow(kCases, [&](const auto& k) {
    SCOPED_TRACE(k.name);
    HandImage image;
    k.damage(image);
    Decoded d;
    const ImageResult r = image.Decode(&d.doc);
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.strMessage.ToUtf8().find(k.said), std::string::npos) << r.strMessage.ToUtf8();
    EXPECT_EQ(r.strMessage.ToUtf8().rfind("The program read from the device is damaged: ", 0), 0u);
    EXPECT_TRUE(d.doc.m_blockList.IsEmpty());
    EXPECT_TRUE(d.doc.m_lineList.IsEmpty());
    EXPECT_TRUE(d.doc.m_strProgramName.IsEmpty());
  });
}

TEST(ImageDecode, UploadSizesTheCodecCannotHoldAreRefused) {
  const std::vector<BYTE> big(IMAGE_PROGRAM_MAX + 2, 0xFF);
  const struct { const char* name; int nSections, nProgram, nMessages; const char* said; } kCases[] = {
      {"short settings", 10238, 128, 0, "settings part has 10238 bytes"},
      {"program too large", IMAGE_SECTIONS_SIZE, IMAGE_PROGRAM_MAX + 2, 0, "at most 24576 fit"},
      {"negative program", IMAGE_SECTIONS_SIZE, -2, 0, "program part has -2 bytes"},
      {"part of a message", IMAGE_SECTIONS_SIZE, 128, 1000, "not a whole number of messages"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    CFenraCoreRule rule;
    EXPECT_FALSE(rule.SetUploadedImage(big.data(), k.nSections, big.data(), k.nProgram, big.data(), k.nMessages));
    EXPECT_NE(rule.GetResult().strMessage.ToUtf8().find(k.said), std::string::npos)
        << rule.GetResult().strMessage.ToUtf8();
    CFenraDoc doc;
    EXPECT_FALSE(rule.DecodeImage(&doc, nullptr).IsOk());
  }
}

// Values of hand-written records, read the other way from the record layouts.
TEST(ImageDecode, RecordValues) {
  using namespace imagefields;
  const struct {
    const char* name;
    std::initializer_list<BYTE> record;
    std::function<void(CBlockObj&)> check;
  } kCases[] = {
      {"on-delay of 10 s 50 (base 2)", {0x21, 0x40, 0xFF, 0xFF, 0x1A, 0x44, 0x00, 0x00},
       [](CBlockObj& b) {
         EXPECT_EQ(Par1(b), 10);
         EXPECT_EQ(Par1Sub(b), 50);
         EXPECT_EQ(TimeBase1(b), 2);
         EXPECT_EQ(Protected(b), 0);  // bit 6 set: protection off
       }},
      {"weekly timer: 23:59 on (the latest its page sets), off disabled",
       {0x24, 0x00, 0x9F, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0, 0, 0, 0, 0},
       [](CBlockObj& b) {
         auto& w = static_cast<CBlockTime&>(b);
         EXPECT_EQ(CamOn(w, 0, 0), 23);
         EXPECT_EQ(CamOn(w, 0, 1), 59);
         EXPECT_FALSE(OnDisabled(w, 0));
         EXPECT_TRUE(OffDisabled(w, 0));
         EXPECT_EQ(CamDay(w, 0, 0), 1);
         EXPECT_EQ(CamDay(w, 0, 6), 1);
         EXPECT_EQ(Protected(b), 1);
       }},
      {"counter: values of three bytes",
       {0x2B, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00, 0, 0, 0, 0, 0,
        0, 0, 0},
       [](CBlockObj& b) {
         EXPECT_EQ(Par1(b), 100000);
         EXPECT_EQ(Par2(b), 100000);
       }},
      {"analog comparator: gain 1.50, offset -200",
       {0x36, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x00, 0x05, 0x00, 0x96, 0x00, 0x38, 0xFF, 0x02, 0x00, 0x00, 0x80, 0,
        0, 0, 0, 0, 0},
       [](CBlockObj& b) {
         auto& a = static_cast<CBlockAnalog&>(b);
         EXPECT_DOUBLE_EQ(Gain(a), 1.5);
         EXPECT_EQ(LimitLow(a), -200);
         EXPECT_EQ(LimitHigh(a), 1300);
         EXPECT_EQ(Sensor(a), 4);
         EXPECT_EQ(ParamA(a), 10);
         EXPECT_EQ(ParamB(a), 5);
         EXPECT_EQ(Decimals(a), 2);
       }},
      {"Modbus write of function 5 with the coil's ON value, manual mode",
       {0x3C, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x05, 0x10, 0x00, 0x01, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x00, 0xFF, 0xFF},
       [](CBlockObj& b) {
         auto& m = static_cast<CBlockMR&>(b);
         EXPECT_EQ(ModbusFunction(m), 5);
         EXPECT_EQ(ModbusWord(m, 2), 1);
         EXPECT_EQ(m.m_strCoils[0], CString(_T("1")));
       }},
      {"stopwatch time base", {0x48, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0, 0, 0, 0, 0, 0},
       [](CBlockObj& b) {
         EXPECT_EQ(TimeBase1(b), 2);
         EXPECT_EQ(Retentive(b), 1);
       }},
  };
  ForEachRow(kCases, [&](const auto& k) {
    SCOPED_TRACE(k.name);
    HandImage image;
    image.Code(k.record);
    Decoded d;
    const ImageResult r = image.Decode(&d.doc);
    ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    ASSERT_NE(d.Block(9000), nullptr);
    k.check(*d.Block(9000));
  });
}

// Section DL: the trigger, protection and items of every kind.
TEST(ImageDecode, DataLogSection) {
  HandImage image;
  image.Code({0x03, 0x00, 0x00, 0x00, 0x2B, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,
              0, 0, 0, 0, 0, 0, 0, 0});  // B0 NOT of I1, B1 counter
  image.Put("DL", 0, {0x00, 0x70, 0x01, 0x00, 0x04, 0x00});
  image.Put("DL", 16, {0x00, 0xFF, 0x08, 0x00, 0x07, 0x2B, 0x01, 0x00, 0x08, 0xFF, 0x03, 0x00, 0x06, 0xFF, 0x10, 0x00});
  Decoded d;
  const ImageResult r = image.Decode(&d.doc);
  ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
  auto* log = dynamic_cast<CBlockDataLog*>(d.Block(DATALOG_BLOCK_NUMBER));
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->m_nSrcId[0], 9000);
  EXPECT_EQ(imagefields::Protected(*log), 1);
  ASSERT_EQ(log->m_aItems.GetSize(), 4);
  EXPECT_EQ(log->m_aItems[0].m_nBlockId, 108);
  EXPECT_EQ(log->m_aItems[0].m_strItemText, CString(_T("I008-I015")));
  EXPECT_EQ(log->m_aItems[1].m_nBlockId, 9001);
  EXPECT_EQ(log->m_aItems[1].m_pBlock, d.Block(9001));
  EXPECT_EQ(log->m_aItems[2].m_nBlockId, 4003);
  EXPECT_EQ(log->m_aItems[3].m_nBlockId, 1332);
  EXPECT_EQ(log->m_aItems[3].m_strItemText, CString(_T("M16-M23")));
}

// What each block of a rebuilt diagram covers as the diagram draws it: the
// texts lie on the sheet and no two blocks' drawings meet.
static void ExpectDrawingsOnTheSheetAndApart(CFenraDoc& doc, CDiagramWiring& drawing) {
  std::vector<std::pair<const CBlockObj*, CRect>> drawn;
  for (CObject* o : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    drawn.emplace_back(b, drawing.DrawnExtent(b));
  }
  for (size_t i = 0; i < drawn.size(); ++i) {
    const auto& [a, ra] = drawn[i];
    EXPECT_GE(ra.left, 0) << "B" << a->m_nId << " type " << a->m_nType;
    EXPECT_GE(ra.top, 0) << "B" << a->m_nId << " type " << a->m_nType;
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      CRect both;
      EXPECT_FALSE(both.IntersectRect(ra, drawn[j].second))
          << a->m_nId << " (type " << a->m_nType << ") meets " << drawn[j].first->m_nId << " (type "
          << drawn[j].first->m_nType << ")";
    }
  }
}

// pSource's image decoded into pRebuilt, wired (and measured) by pWiring.
static void UploadInto(CFenraDoc* pSource, CFenraDoc* pRebuilt, CDiagramWiring* pWiring) {
  CString strError;
  const ImageBytes bytes = EncodeImage(pSource, &strError);
  ASSERT_FALSE(bytes.sections.empty()) << strError.ToUtf8();
  ASSERT_TRUE(DecodeInto(bytes, pRebuilt, pWiring).IsOk());
}

// The first input pin of a kind (-1 none).
static int FirstPinOfKind(const CBlockObj* b, int nKind) {
  for (int p = 0; p < std::min(b->m_nInputs, BLOCK_MAX_INPUTS); ++p)
    if (b->m_nPinKind[p] == nKind) return p;
  return -1;
}

// An uploaded program of analog chains: amplifiers with Gain 2.50 and Offset
// -250 one after another in a row, PI controllers, ramps and comparators
// (columns of up to nine parameter lines), rows of them one below the other,
// and on-delays with their time lines. Their texts, wider than a column's
// pitch and taller than a row's, stay on the sheet and clear of each other
// and of the blocks.
TEST(ImageDecode, WideParameterTextsStayOnTheSheetAndApart) {
  AfxEnsureToolkit();  // the texts are measured in the diagram's fonts
  simtest::SimDoc sim;
  sim.doc.m_hardware.SetModel(kNewerModel);
  const int kChains[][4] = {
      {BLOCK_TYPE_AAMP, BLOCK_TYPE_AAMP, BLOCK_TYPE_AAMP, 0},
      {BLOCK_TYPE_PI, BLOCK_TYPE_AAMP, BLOCK_TYPE_ARAMP, BLOCK_TYPE_AAMP},
      {BLOCK_TYPE_AAMP, BLOCK_TYPE_PI, BLOCK_TYPE_AAMP, 0},
      {BLOCK_TYPE_ARAMP, BLOCK_TYPE_AAMP, BLOCK_TYPE_PI, 0},
  };
  int nAnalog = 0;
  const auto feed = [&](CBlockObj* pSrc, CBlockObj* pDst, int nPin) {
    ASSERT_GE(nPin, 0) << pDst->m_nType;
    simtest::SimDoc::Feed(pSrc, pDst, nPin);
  };
  ForEachRow(kChains, [&](const auto& chain) {
    // AMn <- chain[0] <- chain[1] ... <- AIn; the chain ends at a block
    // without an analog input.
    CBlockObj* pConsumer = sim.Put(BLOCK_TYPE_ANALOGFLAG, 4288 + nAnalog);
    int nPin = 0;
    for (int t : chain) {
      if (!t || nPin < 0) break;
      CBlockObj* b = sim.Add(t);
      ASSERT_NE(b, nullptr);
      if (auto* a = dynamic_cast<CBlockAnalog*>(b)) {
        a->m_dGain = 2.5;
        a->m_nOffset = -250;
      }
      feed(b, pConsumer, nPin);
      pConsumer = b;
      nPin = FirstPinOfKind(b, PIN_ANALOG);
    }
    if (nPin >= 0) feed(sim.Put(BLOCK_TYPE_ANALOGIN, 4000 + nAnalog), pConsumer, nPin);
    ++nAnalog;
  });
  // Q1..Q3 <- on-delay <- comparator <- AI.
  for (int i = 0; i < 3; ++i) {
    CBlockObj* q = sim.Put(BLOCK_TYPE_OUT, 600 + i);
    CBlockObj* delay = sim.Add(BLOCK_TYPE_DPR);
    CBlockObj* comp = sim.Add(BLOCK_TYPE_ACOMP);
    feed(delay, q, 0);
    feed(comp, delay, FirstPinOfKind(delay, PIN_DIGITAL));
    feed(sim.Put(BLOCK_TYPE_ANALOGIN, 4000 + nAnalog++), comp, FirstPinOfKind(comp, PIN_ANALOG));
  }
  simtest::SimDoc rebuilt;
  CViewWiring wiring(&rebuilt.view);
  ASSERT_NO_FATAL_FAILURE(UploadInto(&sim.doc, &rebuilt.doc, &wiring));
  // The amplifiers' texts do reach further left than a column's pitch.
  int nAmplifiers = 0;
  for (CObject* o : rebuilt.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    if (b->m_nType != BLOCK_TYPE_AAMP) continue;
    ++nAmplifiers;
    EXPECT_LT(wiring.DrawnExtent(b).left, b->m_ptPos.x - 75);
  }
  EXPECT_GE(nAmplifiers, 5);
  ExpectDrawingsOnTheSheetAndApart(rebuilt.doc, wiring);
}

// A program of every function block family, uploaded: no block's drawing
// meets another's or leaves the sheet.
TEST(ImageDecode, EveryFamilyUploadedKeepsItsDrawingsApart) {
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  sim.doc.m_hardware.SetModel(kNewerModel);
  simtest::BuildAllFamiliesFbd(sim, 150);
  simtest::SimDoc rebuilt;
  CViewWiring wiring(&rebuilt.view);
  ASSERT_NO_FATAL_FAILURE(UploadInto(&sim.doc, &rebuilt.doc, &wiring));
  ExpectDrawingsOnTheSheetAndApart(rebuilt.doc, wiring);
}

// An upload rebuilt without a window has each wire where the view's wiring
// tool ends one: from its input pin's marker to its source's output pin's,
// along straight steps between the two, with a junction slot for each route
// point. Its blocks take one reading of the clock, as those of an opened
// file do (the clock here moves on at every reading).
TEST(ImageDecode, EveryFamilyRebuiltWithoutAWindowHasItsWiresAtItsPins) {
  simtest::SimDoc sim;
  sim.doc.m_hardware.SetModel(kNewerModel);
  simtest::BuildAllFamiliesFbd(sim, 150);
  CString strError;
  const ImageBytes image = EncodeImage(&sim.doc, &strError);
  ASSERT_FALSE(image.sections.empty()) << strError.ToUtf8();
  WORD wReading = 0;
  SetActiveSimClock([&](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, wReading++}; });
  Decoded d;
  const ImageResult r = DecodeInto(image, &d.doc);
  SetActiveSimClock({});
  ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
  ASSERT_GT(d.doc.m_lineList.GetCount(), 100);
  for (CObject* o : d.doc.m_lineList) {
    const auto& w = *static_cast<const CConnectLineObj*>(o);
    const WireEnds e = GetWireEnds(w);
    SCOPED_TRACE(WireName(d.doc, w).ToUtf8());
    POINT in{}, out{};
    ASSERT_TRUE(WirePinPoint(d.doc, e.pIn, e.nInPin, 0, &in));
    ASSERT_TRUE(WirePinPoint(d.doc, e.pOut, e.nOutPin, in.y, &out));
    EXPECT_EQ(w.m_pSrcBlock, e.pIn);  // drawn from the input
    const int n = w.m_route.GetSize();
    ASSERT_GE(n, 2);
    const auto same = [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; };
    EXPECT_TRUE(same(w.m_ptStart, in) && same(w.m_route[0], in));
    EXPECT_TRUE(same(w.m_ptEnd, out) && same(w.m_route[n - 1], out));
    for (int i = 1; i < n; ++i)
      EXPECT_TRUE(w.m_route[i - 1].x == w.m_route[i].x || w.m_route[i - 1].y == w.m_route[i].y) << i;
    EXPECT_EQ(w.m_junctions.GetSize(), n);
  }
  const SYSTEMTIME& first = static_cast<const CBlockObj*>(d.doc.m_blockList.GetHead())->m_stStart;
  for (CObject* o : d.doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    EXPECT_EQ(b->m_stStart.wMilliseconds, first.wMilliseconds) << b->m_nId;
    EXPECT_EQ(b->m_stStart2.wMilliseconds, first.wMilliseconds) << b->m_nId;
  }
}

// A program whose layout no sheet Page Layout takes holds (a chain 500 gates
// deep, 500 more gates each in a row of its own) is folded onto the largest
// sheet: every block and wire lies on it, and the program saved opens again.
TEST(ImageDecode, ALayoutPastTheLargestSheetIsFoldedOntoIt) {
  HandImage image;
  const auto notFedBy = [&](int nSource) {
    image.Code({0x03, 0x00, static_cast<BYTE>(nSource < 0 ? 0xFF : nSource & 0xFF),
                static_cast<BYTE>(nSource < 0 ? 0xFF : 0x70 | nSource >> 8)});
  };
  for (int i = 0; i < 500; ++i) notFedBy(i - 1);
  for (int i = 0; i < 500; ++i) notFedBy(-1);
  image.Put("E", 0, {499 & 0xFF, 0x70 | 499 >> 8});  // Q1 <- B499
  simtest::SimDoc sim;
  sim.doc.m_sizePage = {1024, 768};
  {
    CViewWiring wiring(&sim.view);
    ASSERT_TRUE(DecodeInto(image.bytes, &sim.doc, &wiring).IsOk());
    ExpectDrawingsOnTheSheetAndApart(sim.doc, wiring);
  }
  ASSERT_EQ(sim.doc.m_blockList.GetCount(), 1001);
  ASSERT_EQ(sim.doc.m_lineList.GetCount(), 500);
  // The chain keeps its row: each gate one column left of the one it feeds.
  for (int i = 1; i < 500; ++i) {
    const CBlockObj* pFed = sim.doc.FindBlockByNumber(9000 + i);
    const CBlockObj* pSource = sim.doc.FindBlockByNumber(9000 + i - 1);
    ASSERT_EQ(pSource->m_ptPos.y, pFed->m_ptPos.y);
    ASSERT_EQ(pFed->m_ptPos.x - pSource->m_ptPos.x, 75);
  }
  heldbysheet::ExpectHeldBySheetAndKept(sim.doc);
}

// An image whose analog input reads the constant Low (as an earlier download
// sent a ladder's analog output element with nothing at its input) is read
// with that input open: no wire of the constant, which the editor does not
// draw there, and no constant block for it. The program opens, and is sent
// and read back as it opens. The constant High there is refused naming the
// wire; the constant Low into an on/off output is drawn.
TEST(ImageDecode, TheConstantLowOnAnAnalogInputIsThatInputLeftOpen) {
  const struct Row {
    const char* name;
    std::function<void(HandImage&)> put;
    int nTarget;
    int nSource;             // what feeds the target's input 0 when it opens
    const char* pszRefused;  // NULL: opens
  } kRows[] = {
      {"AQ1 from Low", [](HandImage& i) { i.Put("G1", 0, {0x00, 0x30}); }, 4230, SRC_UNCONNECTED, nullptr},
      {"AQ2 from Low, the table's inversion bit set", [](HandImage& i) { i.Put("G1", 2, {0x00, 0x34}); }, 4231,
       SRC_UNCONNECTED, nullptr},
      {"AM1 from Low", [](HandImage& i) { i.Put("G2", 0, {0x00, 0x30}); }, 4288, SRC_UNCONNECTED, nullptr},
      {"AQ1 from High", [](HandImage& i) { i.Put("G1", 0, {0x00, 0x40}); }, 4230, 0,
       "High [Status 1 (high)] to input 1 of AQ000 [Analog output], which takes another kind of value"},
      {"Q1 from Low", [](HandImage& i) { i.Put("E", 0, {0x00, 0x30}); }, 600, 1870, nullptr},
  };
  ForEachRow(kRows, [](const Row& r) {
    SCOPED_TRACE(r.name);
    HandImage image;
    image.bytes.program.clear();
    r.put(image);
    Decoded d;
    const ImageResult result = image.Decode(&d.doc);
    if (r.pszRefused) {
      EXPECT_FALSE(result.IsOk());
      EXPECT_NE(result.strMessage.Find(CString::FromUtf8(r.pszRefused)), -1) << result.strMessage.ToUtf8();
      // Refused once wired: nothing of the upload stays in the document.
      EXPECT_EQ(d.doc.m_blockList.GetCount(), 0);
      EXPECT_EQ(d.doc.m_lineList.GetCount(), 0);
      return;
    }
    ASSERT_TRUE(result.IsOk()) << result.strMessage.ToUtf8();
    CBlockObj* target = d.Block(r.nTarget);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_nSrcId[0], r.nSource);
    EXPECT_EQ(d.doc.m_lineList.GetCount(), r.nSource == SRC_UNCONNECTED ? 0 : 1);
    EXPECT_EQ(d.Block(1870) != nullptr, r.nSource == 1870);
    CFenraCoreRule rule;
    ASSERT_TRUE(rule.EncodeDocument(&d.doc).IsOk());
    EXPECT_TRUE(rule.ReadBackAsDrawn(nullptr, {}).IsOk()) << rule.GetResult().strMessage.ToUtf8();
  });
  // A function block's analog input, as an earlier download sent it.
  for (const int nConstant : {BLOCK_TYPE_LOW, BLOCK_TYPE_HIGH}) {
    SCOPED_TRACE(nConstant);
    ImageDoc sent;
    CBlockObj* amp = sent.Put(805, 9000);
    sent.Wire(sent.Put(nConstant, nConstant == BLOCK_TYPE_LOW ? 1870 : 2900), amp, 0);
    sent.Wire(amp, sent.Put(BLOCK_TYPE_ANALOGOUT, 4230), 0);
    const ImageBytes bytes = EncodeImage(&sent.doc);
    ASSERT_FALSE(bytes.sections.empty());
    Decoded d;
    const ImageResult result = DecodeInto(bytes, &d.doc);
    if (nConstant == BLOCK_TYPE_HIGH) {
      EXPECT_NE(result.strMessage.Find(u"another kind of value"), -1) << result.strMessage.ToUtf8();
      continue;
    }
    ASSERT_TRUE(result.IsOk()) << result.strMessage.ToUtf8();
    ASSERT_NE(d.Block(9000), nullptr);
    EXPECT_EQ(d.Block(9000)->m_nSrcId[0], SRC_UNCONNECTED);
    EXPECT_EQ(d.Block(1870), nullptr);
    EXPECT_EQ(d.doc.m_lineList.GetCount(), 1);  // B0 -> AQ000
  }
}

namespace {

// One number for where a program's blocks stand and its wires run: each
// block's number, position and size, and each wire's ends, pins, route and
// junction slots, in list order.
std::uint64_t DrawnDigest(const CFenraDoc& doc) {
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&](long long v) {
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ static_cast<std::uint8_t>(v)) * 1099511628211ull;
  };
  const auto points = [&](const CPointArray& a) {
    mix(a.GetSize());
    for (int i = 0; i < a.GetSize(); ++i) mix(a[i].x), mix(a[i].y);
  };
  for (CObject* o : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    for (long long v : {b->m_nId, b->m_ptPos.x, b->m_ptPos.y, b->m_nWidth, b->m_nHeight}) mix(v);
  }
  for (CObject* o : doc.m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    for (long long v : {w->m_nSrcId, w->m_nDstId, w->m_nSrcPin, w->m_nDstPin, w->m_ptStart.x, w->m_ptStart.y,
                        w->m_ptEnd.x, w->m_ptEnd.y})
      mix(v);
    points(w->m_route);
    points(w->m_junctions);
  }
  return h;
}

}  // namespace

// Where the rebuild lays each block and draws each wire stays as it was
// made: the upload of the largest program of every family without a window
// (each wire routed between its pins), and a ladder opened from a file whose
// wires' routes run elsewhere (each routed anew, the rail's straight across).
// The figures were taken of the rebuild as released; a change to how a
// program is laid out or routed shows here.
TEST(ImageDecode, TheRebuildLaysBlocksAndRoutesWiresAsBefore) {
  {
    simtest::SimDoc sim;
    simtest::BuildAllFamiliesFbd(sim, MAX_FUNCTION_BLOCKS);
    simtest::RouteWires(sim.doc);
    CString strError;
    const ImageBytes image = EncodeImage(&sim.doc, &strError);
    ASSERT_FALSE(image.sections.empty()) << strError.ToUtf8();
    Decoded d;
    const ImageResult r = DecodeInto(image, &d.doc);
    ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    ASSERT_GT(d.doc.m_lineList.GetCount(), 1000);
    EXPECT_EQ(DrawnDigest(d.doc), 9984726527597845972ull);
  }
  {
    simtest::SimDoc sim(LANGUAGE_LAD);
    simtest::BuildReferenceLadder(sim, 180);
    ASSERT_TRUE(sim.doc.IsLadder());
    // Rungs one below the other, each element wired from its source; every
    // other rung's middle wire drawn from the input end.
    std::vector<CBlockObj*> blocks;
    for (CObject* o : sim.doc.m_blockList) blocks.push_back(static_cast<CBlockObj*>(o));
    for (size_t i = 0; i < blocks.size(); ++i) {
      CBlockObj* b = blocks[i];
      b->m_ptPos = b->m_ptReserved = {60 + 90 * static_cast<int>(i % 3), 40 + 45 * static_cast<int>(i / 3)};
      CBlockObj* s = i % 3 ? blocks[i - 1] : sim.PowerBus();
      CConnectLineObj* w = i % 6 == 1 ? sim.Wire(b, 0, s, BLOCK_FIRST_OUTPUT) : sim.Wire(s, BLOCK_FIRST_OUTPUT, b, 0);
      // A route away from its pins, slanted.
      w->m_ptStart = {0, 0};
      w->m_ptEnd = {10, 10};
      w->m_route.vec().assign({w->m_ptStart, w->m_ptEnd});
    }
    const std::vector<BYTE> bytes = docfile::SaveBytes(sim.doc);
    CFenraDoc opened;
    CActiveDocumentScope scope(&opened);
    CString why;
    ASSERT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &why)) << why.ToUtf8();
    ASSERT_GT(opened.m_lineList.GetCount(), 100);
    EXPECT_EQ(DrawnDigest(opened), 17489224465083343229ull);
  }
}
