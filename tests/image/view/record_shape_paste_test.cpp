// Clipboard data of another client pasted into a program: each pasted block
// is what its type and the pasted wires say, whatever the data hold, so the
// pasted program sends what it draws. Each forged set of records pastes into
// an empty program whose image is that of the sound records pasted alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "document/ClipboardRecords.h"
#include "editor/draw_fixture.h"
#include "image/ImageRoundTrip.h"

using namespace drawtest;
using namespace imagetest;

namespace {

// I1 -> on-delay (trigger) -> Q1; I1..I3 -> AND (its fourth pin open) -> Q2;
// I2 -> amplifier -> AQ1.
struct SoundProgram : Scene {
  SoundProgram() {
    for (int i = 0; i < 3; ++i) in[i] = Add(BLOCK_TYPE_IN, 40, 60 + 80 * i);
    delay = Add(BLOCK_TYPE_DPR, 160, 60);
    delay->m_nTime1Low = 3;
    gate = Add(BLOCK_TYPE_AND, 160, 160);
    amp = Add(BLOCK_TYPE_AAMP, 160, 300);
    q1 = Add(BLOCK_TYPE_OUT, 300, 60);
    q2 = Add(BLOCK_TYPE_OUT, 300, 160);
    aq = Add(BLOCK_TYPE_ANALOGOUT, 300, 300);
    ai = Add(BLOCK_TYPE_ANALOGIN, 40, 300);
    ConnectByClicks(in[0], 10, delay, 0);
    ConnectByClicks(delay, 10, q1, 0);
    for (int i = 0; i < 3; ++i) ConnectByClicks(in[i], 10, gate, i);
    ConnectByClicks(gate, 10, q2, 0);
    ConnectByClicks(ai, 10, amp, 0);
    ConnectByClicks(amp, 10, aq, 0);
    view.OnEditSelectAll();
    records = view.CopySelection();
  }
  CBlockObj *in[3], *delay, *gate, *amp, *q1, *q2, *aq, *ai;
  std::vector<BYTE> records;
};

// The image of an empty program with the records pasted from another client.
ImageBytes PastedImage(const std::vector<BYTE>& records, std::string* pError) {
  Scene to;
  if (!to.view.PasteRecords(records.data(), records.size(), FALSE)) {
    *pError = "the paste was refused";
    return {};
  }
  CString error;
  ImageBytes image = EncodeImage(&to.doc, &error);
  if (image.program.empty()) *pError = error.ToUtf8();
  return image;
}

// The records with one block of the given type changed.
std::vector<BYTE> Forged(const std::vector<BYTE>& records, int nType, void (*edit)(CBlockObj&)) {
  CObList blocks, lines, comments;
  EXPECT_TRUE(ReadClipboardRecords(nullptr, records.data(), records.size(), blocks, lines, comments, nullptr));
  for (CObject* o : blocks)
    if (static_cast<CBlockObj*>(o)->m_nType == nType) edit(*static_cast<CBlockObj*>(o));
  std::vector<BYTE> out = WriteClipboardRecords(blocks, lines, comments);
  for (CObject* o : blocks) delete o;
  for (CObject* o : lines) delete o;
  for (CObject* o : comments) delete o;
  return out;
}

}  // namespace

TEST(RecordShapePaste, ForgedRecordsOfAnotherClientPasteAsTheirWiresAndTypesDraw) {
  SoundProgram sound;
  std::string error;
  const ImageBytes expected = PastedImage(sound.records, &error);
  ASSERT_FALSE(expected.program.empty()) << error;

  const struct {
    const char* name;
    int nType;
    void (*edit)(CBlockObj&);
  } kForgeries[] = {
      {"the delay's trigger holds a time slot's code", BLOCK_TYPE_DPR, [](CBlockObj& b) { b.m_nSrcId[0] = SLOT_PARAM; }},
      {"the gate's open pin holds a slot code", BLOCK_TYPE_AND, [](CBlockObj& b) { b.m_nSrcId[3] = SLOT_PARAM; }},
      {"the delay's time pin is open", BLOCK_TYPE_DPR, [](CBlockObj& b) { b.m_nSrcId[1] = SRC_UNCONNECTED; }},
      {"the delay has no inputs", BLOCK_TYPE_DPR, [](CBlockObj& b) { b.m_nInputs = 0; }},
      {"the gate has no inputs", BLOCK_TYPE_AND, [](CBlockObj& b) { b.m_nInputs = 0; }},
      {"the gate has two inputs", BLOCK_TYPE_AND, [](CBlockObj& b) { b.m_nInputs = 2; }},
      {"the gate has five inputs", BLOCK_TYPE_AND, [](CBlockObj& b) { b.m_nInputs = 5; }},
      {"the gate has ten inputs", BLOCK_TYPE_AND, [](CBlockObj& b) { b.m_nInputs = 10; }},
      {"the amplifier has no inputs", BLOCK_TYPE_AAMP, [](CBlockObj& b) { b.m_nInputs = 0; }},
      {"the gate's open pin names a block", BLOCK_TYPE_AND, [](CBlockObj& b) { b.m_nSrcId[3] = b.m_nSrcId[0]; }},
      {"the delay's slot count is -1", BLOCK_TYPE_DPR, [](CBlockObj& b) { b.m_nSlotCount = -1; }},
  };
  for (const auto& f : kForgeries) {
    SCOPED_TRACE(f.name);
    const ImageBytes got = PastedImage(Forged(sound.records, f.nType, f.edit), &error);
    ASSERT_FALSE(got.program.empty()) << error;
    EXPECT_TRUE(got == expected) << FirstDifference("sections", got.sections, expected.sections)
                                 << FirstDifference("program", got.program, expected.program);
  }
}
