// What a block's property sheet can change shows in the bytes the sheet's
// OK and Apply compare: the block's record, its message text elements, the
// names and simulation settings of ladder operands and the program's own
// settings. A change that escaped them would close the program without the
// save question.
#include <gtest/gtest.h>

#include <functional>

#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockTypes.h"
#include "document/DocFile.h"
#include "document/DocTestUtil.h"
#include "messagetext/core/Widget.h"

namespace {

struct Change {
  const char* what;
  int nLanguage;
  int nType;
  std::function<void(CFenraDoc&, CBlockObj&)> apply;
};

TEST(BlockEditBytes, EveryChangeASheetCanMakeShows) {
  InitDocumentClasses();
  const Change changes[] = {
      {"a parameter", LANGUAGE_FBD, BLOCK_TYPE_DPR, [](CFenraDoc&, CBlockObj& b) { blockfields::Param5(b) = 7; }},
      {"the comment", LANGUAGE_FBD, BLOCK_TYPE_DPR, [](CFenraDoc&, CBlockObj& b) { b.m_strComment = u"Pump"; }},
      {"the number", LANGUAGE_FBD, BLOCK_TYPE_IN, [](CFenraDoc&, CBlockObj& b) { b.m_nId += 5; }},
      {"a cell of the text", LANGUAGE_FBD, 810,
       [](CFenraDoc&, CBlockObj& b) { static_cast<CBlockMSGTEXT&>(b).m_strCell[1][2] = u"A"; }},
      {"an element of the text", LANGUAGE_FBD, 810,
       [](CFenraDoc&, CBlockObj& b) {
         auto* w = new CWidget(0, 0, 0, 0, 0x808080);
         w->m_nLine = 1;
         w->m_nColumn = 2;
         w->m_nKind = WIDGET_ONOFF;
         static_cast<CBlockMSGTEXT&>(b).m_aWidgets2[0].Add(w);
       }},
      {"a program setting", LANGUAGE_FBD, BLOCK_TYPE_DPR, [](CFenraDoc& d, CBlockObj&) { d.m_nCharSet2 = 3; }},
      {"a ladder operand's name", LANGUAGE_LAD, BLOCK_TYPE_MAKE,
       [](CFenraDoc& d, CBlockObj& b) { d.m_ladNames.SetAt(b.m_nLinkId, u"Pump"); }},
      {"a ladder input's simulation", LANGUAGE_LAD, BLOCK_TYPE_MAKE,
       [](CFenraDoc& d, CBlockObj& b) { d.m_ladInputSim.SetAt(b.m_nLinkId, LadInputSimulation{1, 0, 0, 10, 3}); }},
      {"a ladder element's operand", LANGUAGE_LAD, BLOCK_TYPE_MAKE, [](CFenraDoc&, CBlockObj& b) { b.m_nLinkId = 101; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    doctest::TestDoc t(c.nLanguage);
    CBlockObj* b = c.nLanguage == LANGUAGE_LAD ? t.Put(c.nType, 12000, 100) : t.Add(c.nType);
    ASSERT_NE(b, nullptr);
    const std::vector<BYTE> before = BlockEditBytes(t.doc, b);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(BlockEditBytes(t.doc, b), before) << "the same state writes the same bytes";
    c.apply(t.doc, *b);
    EXPECT_NE(BlockEditBytes(t.doc, b), before);
  }
}

}  // namespace
