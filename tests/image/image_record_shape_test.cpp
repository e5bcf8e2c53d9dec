// A block's record is what its type and its wires say, whatever a file holds:
// the number of its pins, what each entry of its list holds (an input the
// open pin or a connection, a slot its type's code), the source of each
// input (the wire that ends there) and its length in the program's series.
// A file edited in any of these opens as the program it draws, and that
// program is what a download sends: the image is the one of the file as the
// program saved it.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockFields.h"
#include "image/ImageBlockFields.h"
#include "image/ImageRoundTrip.h"
#include "SavedProgram.h"

using namespace savedprogram;

namespace {

// The image of the case's program saved with an edit of its block, opened.
struct Edited {
  std::string error;  // the reason the file was refused, empty when it opened
  ImageBytes image;
  std::vector<BYTE> drawn;  // the program opened, as it saves it: what the view draws
};

using Edit = std::function<void(CBlockObj&)>;

Edited OpenEdited(const TypeCase& c, WORD model, const Edit& edit) {
  ImageDoc d(model);
  edit(*Build(d, c));
  CFenraDoc opened;
  CActiveDocumentScope scope(&opened);
  const std::vector<BYTE> file = Saved(d.doc);
  CString error;
  if (!ReadDocumentBytes(opened, file.data(), file.size(), &error)) return {error.ToUtf8(), {}};
  Edited e;
  e.drawn = Saved(opened);
  e.image = EncodeImage(&opened, &error);
  if (e.image.program.empty()) e.error = "refused by the encoder: " + error.ToUtf8();
  return e;
}

// The case's file saved with edit opens as the program made with made (saves
// the same) and encodes to its image.
void ExpectOpensAs(const TypeCase& c, WORD model, const Edit& edit, const Edit& made) {
  const Edited expected = OpenEdited(c, model, made);
  ASSERT_EQ(expected.error, "");
  const Edited got = OpenEdited(c, model, edit);
  EXPECT_EQ(got.error, "");
  if (got.error.empty()) {
    EXPECT_TRUE(got.image == expected.image) << Differences(got.image, expected.image);
    EXPECT_TRUE(got.drawn == expected.drawn) << "the program opens otherwise than made";
  }
}

using Edits = std::vector<std::pair<std::string, Edit>>;

// Runs edits on the block of every case in both series: each file opens as
// the program made (saves the same) and encodes to its image.
void ExpectEveryTypeOpensAsMade(const std::function<Edits(const TypeCase&)>& editsOf) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    for (const TypeCase& c : kCases) {
      SCOPED_TRACE(::testing::Message() << "type " << c.nType << (model == kNewerModel ? " newer" : " older"));
      for (const auto& [name, edit] : editsOf(c)) {
        SCOPED_TRACE(name);
        ExpectOpensAs(c, model, edit, [](CBlockObj&) {});
      }
    }
  }
}

}  // namespace

// Every input entry of every type holding what no such entry may: a slot
// code where the type has a pin (the time slot's 55 in an on-delay's
// trigger), another code or the open pin where it has a parameter pin, a
// block number that no wire brings (a NOT gate of the program, a number no
// block has). The pin is what the wires say; the parameter pin its code.
TEST(RecordShape, AnInputEntryHoldingWhatNoWireSaysOpensAsDrawn) {
  ExpectEveryTypeOpensAsMade([](const TypeCase& c) {
    Edits edits;
    const int nInputs = GetTypeInputCount(c.nType);
    for (int j = 0; j < nInputs; ++j) {
      const int nCode = GetTypeSlotCode(c.nType, j);
      const std::vector<int> values =
          nCode == 0 ? std::vector<int>{SLOT_RESERVED, SLOT_PARAM, LAST_INPUT_SLOT_CODE, 0, 9001, 9999}
                     : std::vector<int>{SRC_UNCONNECTED, nCode == SLOT_PARAM ? SLOT_RESERVED : SLOT_PARAM, 9001};
      for (int v : values)
        edits.emplace_back("entry " + std::to_string(j) + " := " + std::to_string(v),
                           [j, v](CBlockObj& b) { b.m_nSrcId[j] = v; });
    }
    return edits;
  });
}

// The count of inputs and outputs of every type, lowered, raised or out of
// any type's range but within the record's: the block opens with its
// type's pins, drawn and sent alike.
TEST(RecordShape, TheCountOfPinsIsTheTypes) {
  ExpectEveryTypeOpensAsMade([](const TypeCase& c) {
    Edits edits;
    const int nInputs = GetTypeInputCount(c.nType);
    const int nOutputs = GetTypeOutputCount(c.nType);
    for (int n : {0, 1, nInputs - 1, nInputs + 1, BLOCK_MAX_INPUTS}) {
      if (n == nInputs || n < 0 || n > BLOCK_MAX_INPUTS) continue;
      edits.emplace_back("inputs " + std::to_string(n), [n](CBlockObj& b) { b.m_nInputs = n; });
    }
    for (int n : {0, 1, 2}) {
      if (n == nOutputs) continue;
      edits.emplace_back("outputs " + std::to_string(n), [n](CBlockObj& b) { b.m_nOutputs = n; });
    }
    return edits;
  });
}

// A slot count of -1 (or any other) is put back as any count is.
TEST(RecordShape, ASlotCountOfMinusOneIsPutBack) {
  ExpectEveryTypeOpensAsMade([](const TypeCase&) {
    return Edits{{"slot count -1", [](CBlockObj& b) { b.m_nSlotCount = -1; }},
                 {"slot count INT_MIN", [](CBlockObj& b) { b.m_nSlotCount = INT_MIN; }}};
  });
}

namespace {

// B0 -> Q1, B1 -> Q2 (two NOT gates fed by I1 and I2), and B2 with its pin open.
struct TwoOutputs {
  explicit TwoOutputs(WORD model = kNewerModel) : d(model) {
    CBlockObj* i1 = d.Put(BLOCK_TYPE_IN, 100, 0);
    CBlockObj* i2 = d.Put(BLOCK_TYPE_IN, 101, 1);
    b0 = d.Add(BLOCK_TYPE_NOT);
    b1 = d.Add(BLOCK_TYPE_NOT);
    b2 = d.Add(BLOCK_TYPE_NOT);
    q1 = d.Put(BLOCK_TYPE_OUT, 600, 0);
    q2 = d.Put(BLOCK_TYPE_OUT, 601, 1);
    d.Wire(i1, b0, 0);
    d.Wire(i2, b1, 0);
    d.Wire(b0, q1, 0);
    d.Wire(b1, q2, 0);
  }
  ImageDoc d;
  CBlockObj *b0, *b1, *b2, *q1, *q2;
};

}  // namespace

// The pin sources that disagree with the wires: swapped between two outputs,
// a pin that names a block no wire brings, a wired pin left open; an output
// whose index names the next output (its number says which it is). The program
// opens as the wires draw it; the upload of its image reads each output's
// source back as drawn.
TEST(RecordShape, PinSourcesAreWhatTheWiresSay) {
  const struct {
    const char* name;
    void (*edit)(TwoOutputs&);
  } kEdits[] = {
      {"outputs' sources swapped", [](TwoOutputs& p) { std::swap(p.q1->m_nSrcId[0], p.q2->m_nSrcId[0]); }},
      {"an open pin names a block", [](TwoOutputs& p) { p.b2->m_nSrcId[0] = p.b0->m_nId; }},
      {"a wired pin is open", [](TwoOutputs& p) { p.q2->m_nSrcId[0] = SRC_UNCONNECTED; }},
      {"a wired pin names the power bus", [](TwoOutputs& p) { p.b0->m_nSrcId[0] = -1; }},
      {"an output's index names the next output", [](TwoOutputs& p) { p.q1->m_nLinkId = 1; }},
  };
  TwoOutputs sound;
  const ImageBytes expected = ImageOfFile(sound.d.doc);
  ASSERT_FALSE(expected.program.empty());
  for (const auto& e : kEdits) {
    SCOPED_TRACE(e.name);
    TwoOutputs p;
    e.edit(p);
    CFenraDoc opened;
    Open(opened, Saved(p.d.doc));
    CString error;
    const ImageBytes got = EncodeImage(&opened, &error);
    ASSERT_FALSE(got.program.empty()) << error.ToUtf8();
    EXPECT_TRUE(got == expected) << Differences(got, expected);

    CFenraDoc uploaded;
    CActiveDocumentScope scope(&uploaded);
    const ImageResult r = DecodeInto(got, &uploaded);
    ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    const CBlockObj* q1 = uploaded.FindBlockByNumber(600);
    const CBlockObj* q2 = uploaded.FindBlockByNumber(601);
    ASSERT_TRUE(q1 && q2);
    EXPECT_EQ(q1->m_nSrcId[0], 9000);
    EXPECT_EQ(q2->m_nSrcId[0], 9001);
  }
}

// Wires that no pins of the blocks' types hold draw what the device is not
// sent: two wires that end at one input (two sources, the device takes one),
// a wire to an input the type does not have, one from a block whose type has
// no output, one between two inputs. The file is refused, naming the block.
TEST(RecordShape, WiresThatNoPinHoldsAreRefusedByName) {
  const struct {
    const char* name;
    void (*edit)(TwoOutputs&);
    const char16_t* block;
    const char16_t* reason;
  } kCases[] = {
      {"two wires at one input", [](TwoOutputs& p) { p.d.Wire(p.b2, p.q1, 0); }, u"Q000", u"2 wires end at input 1"},
      {"a wire to a fourth input of an output", [](TwoOutputs& p) { p.d.Wire(p.b2, p.q1, 3); }, u"Q000",
       u"input 4 of Q000"},
      {"a wire from an output without outputs",
       [](TwoOutputs& p) { p.d.Wire(p.d.Add(BLOCK_TYPE_WIFIOUT), p.b2, 0); }, u"B3", u"output 1 of B3"},
      {"a wire between two inputs",
       [](TwoOutputs& p) {
         p.d.Wire(p.b0, p.b2, 0);
         static_cast<CConnectLineObj*>(p.d.doc.m_lineList.GetTail())->m_nSrcPin = 0;
       },
       u"B0", u"not an output to an input"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TwoOutputs p;
    c.edit(p);
    CFenraDoc opened;
    CActiveDocumentScope scope(&opened);
    const std::vector<BYTE> file = Saved(p.d.doc);
    CString error;
    EXPECT_FALSE(ReadDocumentBytes(opened, file.data(), file.size(), &error));
    EXPECT_NE(error.Find(c.block), -1) << error.ToUtf8();
    EXPECT_NE(error.Find(c.reason), -1) << error.ToUtf8();
  }
}

// A yearly timer, shift register or Modbus write saved with the other
// series' record size opens with its program's: a download then changes
// nothing of the program, which is saved as it was opened.
TEST(RecordShape, SeriesSizedRecordsOpenWithTheirProgramsSize) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    const BOOL bNewer = model == kNewerModel;
    for (int nType : {BLOCK_TYPE_YT, BLOCK_TYPE_SREG, BLOCK_TYPE_MW}) {
      SCOPED_TRACE(::testing::Message() << "type " << nType << (bNewer ? " newer" : " older"));
      ImageDoc d(model);
      CBlockObj* b = Build(d, CaseOf(nType));
      b->m_wMemSize = static_cast<WORD>(GetTypeMemorySize(nType, !bNewer));
      CFenraDoc opened;
      Open(opened, Saved(d.doc));
      const CBlockObj* r = opened.FindBlockByNumber(kBlockNumber);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->m_wMemSize, GetTypeMemorySize(nType, bNewer));
      const std::vector<BYTE> before = Saved(opened);
      CString error;
      ASSERT_FALSE(EncodeImage(&opened, &error).program.empty()) << error.ToUtf8();
      EXPECT_TRUE(Saved(opened) == before) << "the download changed the program";
    }
  }
}

// The negation of every entry the user cannot negate (a parameter pin, an
// analog pin, an entry past the pins, an output) and the kind of every pin:
// each is its type's. A file that says otherwise would draw a dot, a pin or
// a parameter text that the download does not send, or send what is not
// drawn.
TEST(RecordShape, NegationsAndKindsOfPinsAreTheTypes) {
  ExpectEveryTypeOpensAsMade([](const TypeCase& c) {
    Edits edits;
    const int nInputs = GetTypeInputCount(c.nType);
    const int nOutputs = GetTypeOutputCount(c.nType);
    for (int j = 0; j < BLOCK_PIN_COUNT; ++j) {
      const bool bOwn = j < nInputs && GetTablePinKind(c.nType, j) == PIN_DIGITAL;
      if (!bOwn) {
        for (int v : {1, -1, 0})
          edits.emplace_back("negation " + std::to_string(j) + " := " + std::to_string(v),
                             [j, v](CBlockObj& b) { b.m_bPinInvert[j] = v; });
      }
      if (j < nInputs || (j == BLOCK_FIRST_OUTPUT && nOutputs > 0)) {
        for (int v : {PIN_NONE, PIN_DIGITAL, PIN_ANALOG, PIN_PARAMETER})
          edits.emplace_back("kind " + std::to_string(j) + " := " + std::to_string(v),
                             [j, v](CBlockObj& b) { b.m_nPinKind[j] = v; });
      }
    }
    return edits;
  });
}

// A block of no class of its own whose type no block has (a hand-edited
// type code) is refused,
// naming the block, where it would be drawn as nothing and sent as a record
// the device cannot read.
TEST(RecordShape, ABlockOfNoTypeIsRefusedByName) {
  for (int nType : {0, -1, 123, 999}) {
    SCOPED_TRACE(nType);
    const Edited got = OpenEdited(CaseOf(811), kNewerModel, [nType](CBlockObj& b) { b.m_nType = nType; });
    EXPECT_NE(got.error.find("B3 has the type " + std::to_string(nType)), std::string::npos) << got.error;
  }
}

// An analog element index a file holds beyond every device, up to the
// largest int, is refused naming the block and the address, as its page
// takes none past the area's last.
TEST(RecordShape, AnAnalogIndexBeyondTheDeviceIsRefusedByName) {
  for (int nIndex : {64, INT_MAX}) {
    SCOPED_TRACE(nIndex);
    const Edited got = OpenEdited(CaseOf(BLOCK_TYPE_UDC), kNewerModel, [nIndex](CBlockObj& b) {
      imagefields::Par3(b) = 2;  // an analog input
      imagefields::AuxB(b) = nIndex;
    });
    EXPECT_NE(got.error.find("setting 4 of B3 [UDC Communication] is " + std::to_string(nIndex) +
                             ", outside the range its page takes (0 to 63)"),
              std::string::npos)
        << got.error;
  }
}

// An output numbered outside every output (its index is put back from its
// number: PinSourcesAreWhatTheWiresSay) is refused by its type and number,
// not by the index its record holds, which names another output.
TEST(RecordShape, AnElementNumberedOutsideItsTypeIsRefusedByName) {
  CString error;
  for (int nId : {0, 599, 728}) {
    SCOPED_TRACE(nId);
    TwoOutputs q;
    q.q1->m_nId = nId;
    CFenraDoc refused;
    CActiveDocumentScope scope(&refused);
    const std::vector<BYTE> file = Saved(q.d.doc);
    EXPECT_FALSE(ReadDocumentBytes(refused, file.data(), file.size(), &error));
    EXPECT_NE(error.Find(CString::Formatted(u"an element [Output] is numbered %d, outside the Q elements", nId)), -1)
        << error.ToUtf8();
    EXPECT_EQ(error.Find(u"Q000"), -1) << error.ToUtf8();
  }
}

// A setting held as a double that is no number (a gain, a PI controller's
// amplification, a single-operand block's value) is refused by name: the view
// would draw "nan" where the device is sent another number.
TEST(RecordShape, ASettingThatIsNoNumberIsRefusedByName) {
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  const struct {
    int nType;
    void (*edit)(CBlockObj&, double);
  } kCases[] = {
      {BLOCK_TYPE_AAMP, [](CBlockObj& b, double v) { static_cast<CBlockAnalog&>(b).m_dGain = v; }},
      {BLOCK_TYPE_PI, [](CBlockObj& b, double v) { static_cast<CBlockAnalog&>(b).m_dKC = v; }},
      {873, [](CBlockObj& b, double v) { b.m_dAmp = v; }},
  };
  for (const auto& c : kCases) {
    for (double v : {kNan, kInf, -kInf}) {
      SCOPED_TRACE(::testing::Message() << "type " << c.nType << " value " << v);
      const Edited got = OpenEdited(CaseOf(c.nType), kNewerModel, [&](CBlockObj& b) { c.edit(b, v); });
      EXPECT_NE(got.error.find("B3"), std::string::npos) << got.error;
      EXPECT_NE(got.error.find("not a number"), std::string::npos) << got.error;
    }
  }
}

// A block that a file names for a parameter without the parameter's
// reference flag (a hand-edited file): the view draws the constant and the
// image sends it, so the block is let go and the simulation runs the
// constant too. Every type in both series, every reference: a block named
// where the flag is clear, or a flag cleared beside its block, opens as the
// program made without that block. The error detection's watched block and
// the memory block's chosen one, which their records send whatever the
// flag, stay (in the newer series, where they are).
TEST(RecordShape, ABlockNamedWithoutItsReferenceFlagIsLetGo) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    for (const TypeCase& c : kCases) {
      for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(::testing::Message() << "type " << c.nType << (model == kNewerModel ? " newer" : " older")
                                          << ", reference " << n + 1);
        const bool bKept =
            model == kNewerModel && n == 0 && (c.nType == BLOCK_TYPE_MATHERR || c.nType == BLOCK_TYPE_MEM);
        ImageDoc d(model);
        const bool bFlagged = blockfields::RefFlag(*Build(d, c), n) != 0;
        const Edit edit = [n, bFlagged](CBlockObj& b) {
          if (bFlagged) {
            blockfields::RefFlag(b, n) = 0;
          } else {
            b.m_pRefBlock[n] = b.GetDocument()->FindBlockByNumber(FIRST_FUNCTION_BLOCK_NUMBER);
            b.m_nRefId[n] = FIRST_FUNCTION_BLOCK_NUMBER;
          }
        };
        if (bKept) {
          CFenraDoc opened;
          ImageDoc edited(model);
          edit(*Build(edited, c));
          Open(opened, Saved(edited.doc));
          const CBlockObj* b = opened.FindBlockByNumber(kBlockNumber);
          ASSERT_NE(b, nullptr);
          EXPECT_NE(b->m_pRefBlock[0], nullptr);
          continue;
        }
        ExpectOpensAs(c, model, edit, [n](CBlockObj& b) {
          blockfields::RefFlag(b, n) = 0;
          b.m_pRefBlock[n] = nullptr;
          b.m_nRefId[n] = -1;
        });
      }
    }
  }
}

namespace {

// A parameter of the NOT gate B0, with its flag.
void ReferToB0(CBlockObj& b, int n) {
  blockfields::RefFlag(b, n) = 1;
  b.m_pRefBlock[n] = b.GetDocument()->FindBlockByNumber(FIRST_FUNCTION_BLOCK_NUMBER);
  b.m_nRefId[n] = FIRST_FUNCTION_BLOCK_NUMBER;
}

}  // namespace

// Settings a file holds that are neither drawn nor sent, put back to what
// the block's pages leave: the older series' up/down counter has no start
// value (it resets to 0; a paste of one refuses it), its hours counter no
// minutes; a pulse generator's time taken from a block keeps no constant
// beside it (its start reads the constants). What the block's series keeps
// stays: the newer series' counter's start value, the older series' pulse
// generator's constant (its times take no reference there).
TEST(RecordShape, SettingsNeitherDrawnNorSentAreWhatThePagesLeave) {
  const struct {
    const char* name;
    int nType;
    WORD wModel;
    Edit edit, made;
  } kRows[] = {
      {"older counter, start value 5", BLOCK_TYPE_COUNTER, kOlderModel, [](CBlockObj& b) { b.m_nStartValue = 5; },
       [](CBlockObj& b) { b.m_nStartValue = 0; }},
      {"older counter, start value past the int", BLOCK_TYPE_COUNTER, kOlderModel,
       [](CBlockObj& b) { b.m_nStartValue = INT_MAX; }, [](CBlockObj& b) { b.m_nStartValue = 0; }},
      {"older counter, start value -1", BLOCK_TYPE_COUNTER, kOlderModel, [](CBlockObj& b) { b.m_nStartValue = -1; },
       [](CBlockObj& b) { b.m_nStartValue = 0; }},
      {"older hours counter, minutes", BLOCK_TYPE_HCOUNTER, kOlderModel,
       [](CBlockObj& b) { b.m_nTime1Low = 30, b.m_nTime2Low = 59; },
       [](CBlockObj& b) { b.m_nTime1Low = b.m_nTime2Low = 0; }},
      {"pulse width from a block beside 2:00", BLOCK_TYPE_APG, kNewerModel, [](CBlockObj& b) { ReferToB0(b, 0); },
       [](CBlockObj& b) { ReferToB0(b, 0), b.m_nTime1High = b.m_nTime1Low = 0; }},
      {"pause from a block beside 0:30", BLOCK_TYPE_APG, kNewerModel, [](CBlockObj& b) { ReferToB0(b, 1); },
       [](CBlockObj& b) { ReferToB0(b, 1), b.m_nTime2High = b.m_nTime2Low = 0; }},
      {"older pulse generator, pulse width flagged beside 2:00", BLOCK_TYPE_APG, kOlderModel,
       [](CBlockObj& b) { ReferToB0(b, 0); }, [](CBlockObj&) {}},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    ExpectOpensAs(CaseOf(row.nType), row.wModel, row.edit, row.made);
  }
  CFenraDoc opened;
  ImageDoc d(kNewerModel);
  Build(d, CaseOf(BLOCK_TYPE_COUNTER))->m_nStartValue = 999999;
  Open(opened, Saved(d.doc));
  ASSERT_NE(opened.FindBlockByNumber(kBlockNumber), nullptr);
  EXPECT_EQ(opened.FindBlockByNumber(kBlockNumber)->m_nStartValue, 999999);
}
