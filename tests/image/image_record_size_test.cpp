// The shape of a block's record is its type's: how many entries of its list
// the record walks and how long the record is. A file that says otherwise
// (one byte of a PI controller's slot count, its record length) would send
// another record than the block's, read back as other settings or as a
// damaged program: the file opens with its type's count and length, and the
// encoder walks its type's slots in a record of its type's length, whatever
// the block holds.
#include <gtest/gtest.h>

#include <vector>

#include "blocks/BlockFactory.h"
#include "SavedProgram.h"
#include "support/table/Rows.h"

using namespace savedprogram;

namespace {

// How a case changes the block: a slot count or a memory size other than the
// type's.
struct Edit {
  const char* name;
  int nSlotCount;  // -1: the type's
  int nMemory;     // -1: the type's
};

std::vector<Edit> EditsOf(int nCount, int nMemory) {
  std::vector<Edit> edits;
  if (nCount > 0) edits.push_back({"count lowered", nCount / 2, -1});
  if (nCount > 1) edits.push_back({"count one less", nCount - 1, -1});
  edits.push_back({"count raised", nCount + 1, -1});
  edits.push_back({"count the whole list", BLOCK_PIN_COUNT, -1});
  edits.push_back({"length longer", -1, nMemory + 4});
  if (nMemory > 2) edits.push_back({"length shorter", -1, nMemory - 2});
  edits.push_back({"no length", -1, 0});
  edits.push_back({"both", nCount + 2, nMemory + 2});
  return edits;
}

void Apply(CBlockObj* b, const Edit& e) {
  if (e.nSlotCount >= 0) b->m_nSlotCount = e.nSlotCount;
  if (e.nMemory >= 0) b->m_wMemSize = static_cast<WORD>(e.nMemory);
}

}  // namespace

// The PI controller of the report: slot count 14 made 4, record length 28
// made 32. Each opens as made; its image is the sound program's.
TEST(RecordSize, APIControllerWithItsCountOrLengthEditedOpensAsMade) {
  const TypeCase& c = CaseOf(BLOCK_TYPE_PI);
  ImageDoc sound;
  CBlockObj* b = Build(sound, c);
  ASSERT_EQ(b->m_nSlotCount, 14);
  ASSERT_EQ(b->m_wMemSize, 28);
  const ImageBytes expected = ImageOfFile(sound.doc);
  ASSERT_FALSE(expected.program.empty());
  for (const Edit& e : {Edit{"count 4", 4, -1}, Edit{"length 32", -1, 32}}) {
    SCOPED_TRACE(e.name);
    ImageDoc d;
    Apply(Build(d, c), e);
    CFenraDoc opened;
    Open(opened, Saved(d.doc));
    const CBlockObj* r = opened.FindBlockByNumber(kBlockNumber);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nSlotCount, 14);
    EXPECT_EQ(r->m_wMemSize, 28);
    EXPECT_EQ(opened.GetUsedProgramMemory(), sound.doc.GetUsedProgramMemory());
    CString error;
    const ImageBytes got = EncodeImage(&opened, &error);
    ASSERT_FALSE(got.program.empty()) << error.ToUtf8();
    EXPECT_TRUE(got == expected) << Differences(got, expected);
  }
}

// Every function block type, in both series, with its slot count lowered or
// raised and its record length changed: saved so, the program opens with the
// type's count and length (the program's series' for a series-sized type) and its
// image is the sound program's; the block
// changed in memory (where no reader put it back) encodes as the sound one
// too. The sound program saved, opened and saved again is the same file.
TEST(RecordSize, EveryTypeWithItsCountOrLengthEditedOpensAndEncodesAsItsType) {
  for (WORD model : {kOlderModel, kNewerModel}) {
    const BOOL bNewer = model == kNewerModel;
    ForEachRow(kCases, [&](const TypeCase& c) {
      SCOPED_TRACE(::testing::Message() << "type " << c.nType << (bNewer ? " newer" : " older"));
      ImageDoc sound(model);
      CBlockObj* made = Build(sound, c);
      const int nCount = GetTypeSlotCount(c.nType);
      const int nMemory = GetTypeMemorySize(c.nType, bNewer);
      if (HasSeriesMemorySize(c.nType)) made->m_wMemSize = static_cast<WORD>(nMemory);  // as placed in the series
      ASSERT_EQ(made->m_nSlotCount, nCount);
      ASSERT_EQ(made->m_wMemSize, nMemory);
      {
        // A file this program wrote: the sound program as opened and saved.
        CFenraDoc opened;
        Open(opened, Saved(sound.doc));
        const std::vector<BYTE> file = Saved(opened);
        CFenraDoc again;
        Open(again, file);
        EXPECT_TRUE(Saved(again) == file) << "the program's own file is saved otherwise";
      }
      const ImageBytes expected = ImageOfFile(sound.doc);
      ASSERT_FALSE(expected.program.empty());
      const ImageBytes expectedInMemory = EncodeImage(&sound.doc);
      ASSERT_FALSE(expectedInMemory.program.empty());

      for (const Edit& e : EditsOf(nCount, nMemory)) {
        SCOPED_TRACE(e.name);
        ImageDoc d(model);
        Apply(Build(d, c), e);
        CFenraDoc opened;
        Open(opened, Saved(d.doc));
        const CBlockObj* r = opened.FindBlockByNumber(kBlockNumber);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_nSlotCount, nCount);
        // A series-sized type takes the size of the program's series, not the other series' one.
        EXPECT_EQ(r->m_wMemSize, nMemory);
        CString error;
        const ImageBytes got = EncodeImage(&opened, &error);
        ASSERT_FALSE(got.program.empty()) << error.ToUtf8();
        EXPECT_TRUE(got == expected) << Differences(got, expected);

        const ImageBytes inMemory = EncodeImage(&d.doc, &error);
        ASSERT_FALSE(inMemory.program.empty()) << error.ToUtf8();
        EXPECT_TRUE(inMemory == expectedInMemory) << Differences(inMemory, expectedInMemory);
      }
    });
  }
}
