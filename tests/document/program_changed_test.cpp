// A program is changed exactly when what a save would write differs from
// what it was when it was opened, saved or made: every edit of what a save
// writes marks it, whichever code made the edit, and an edit undone, the zoom
// and a simulation run do not.
#include <gtest/gtest.h>

#include <functional>

#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockTypes.h"
#include "blocks/PowerBus.h"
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

TEST(ProgramChanged, EveryChangeOfWhatASaveWritesMarksTheProgram) {
  InitDocumentClasses();
  const Change changes[] = {
      {"a parameter", LANGUAGE_FBD, BLOCK_TYPE_DPR, [](CFenraDoc&, CBlockObj& b) { blockfields::Param5(b) = 7; }},
      {"the comment", LANGUAGE_FBD, BLOCK_TYPE_DPR, [](CFenraDoc&, CBlockObj& b) { b.m_strComment = u"Pump"; }},
      {"the number", LANGUAGE_FBD, BLOCK_TYPE_IN, [](CFenraDoc&, CBlockObj& b) { b.m_nId += 5; }},
      {"the position", LANGUAGE_FBD, BLOCK_TYPE_IN, [](CFenraDoc&, CBlockObj& b) { b.m_ptPos.x += 1; }},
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
      {"the page layout", LANGUAGE_FBD, BLOCK_TYPE_DPR, [](CFenraDoc& d, CBlockObj&) { d.m_nPageLayout[0] += 1; }},
      {"a diagram comment's text", LANGUAGE_FBD, BLOCK_TYPE_DPR,
       [](CFenraDoc& d, CBlockObj&) {
         auto* c = new CBlockComment();
         c->m_strText = u"Note";
         d.AddComment(c);
       }},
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
    t.doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(t.doc.IsModified()) << "the same state is no change";
    c.apply(t.doc, *b);
    EXPECT_TRUE(t.doc.IsModified());
    t.doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(t.doc.IsModified()) << "marked saved";
  }
}

TEST(ProgramChanged, AnEditUndoneTheZoomAndAStartedMoveAreNoChange) {
  InitDocumentClasses();
  doctest::TestDoc t;
  CBlockObj* b = t.Add(BLOCK_TYPE_DPR);
  ASSERT_NE(b, nullptr);
  t.doc.SetModifiedFlag(FALSE);
  blockfields::Param5(*b) = 9;
  ASSERT_TRUE(t.doc.IsModified());
  blockfields::Param5(*b) = 0;
  EXPECT_FALSE(t.doc.IsModified()) << "a value put back";

  t.doc.m_fZoom = 2.0f;
  EXPECT_FALSE(t.doc.IsModified()) << "the zoom is the view's";
}

// The ladder's power rail is made and sized by the view that draws it.
TEST(ProgramChanged, TheLadderPowerRailIsTheViews) {
  InitDocumentClasses();
  doctest::TestDoc t(LANGUAGE_LAD);
  t.Put(BLOCK_TYPE_MAKE, 12000, 100);
  t.doc.SetModifiedFlag(FALSE);
  CPowerBusObj* bus = t.AddPowerBus();
  EXPECT_FALSE(t.doc.IsModified());
  bus->m_nHeight = 2000;
  EXPECT_FALSE(t.doc.IsModified());
}

TEST(ProgramChanged, MarkedChangedStaysUntilSaved) {
  InitDocumentClasses();
  doctest::TestDoc t;
  t.doc.SetModifiedFlag(FALSE);
  t.doc.SetModifiedFlag(TRUE);
  EXPECT_TRUE(t.doc.IsModified());
  t.doc.SetModifiedFlag(FALSE);
  EXPECT_FALSE(t.doc.IsModified());
}

// Simulation orders the blocks for evaluation and keeps run-time values in
// stored fields; none of that is a change, but an edit made meanwhile is.
TEST(ProgramChanged, ARunChangesNothingASaveWrites) {
  InitDocumentClasses();
  for (int nLanguage : {LANGUAGE_FBD, LANGUAGE_LAD}) {
    SCOPED_TRACE(nLanguage);
    doctest::TestDoc t(nLanguage);
    CBlockObj* pText = t.Put(810, 9000);
    CBlockObj* pIn = t.Put(BLOCK_TYPE_IN, 100, 100);
    CBlockObj* pDpr = t.Put(BLOCK_TYPE_DPR, 9001);
    pText->m_nOptA = 0;
    pIn->m_nSimValue = 5;
    pIn->m_nContactState = 0;
    t.doc.m_ladInputSim.SetAt(100, LadInputSimulation{1, 7, 2, 10, 3});
    t.doc.SetModifiedFlag(FALSE);
    const ULONGLONG nBefore = t.doc.ProgramDigest();

    t.doc.BeginRunState();
    // What a run does: the evaluation order and run-time values.
    t.doc.m_blockList.RemoveAll();
    t.doc.m_blockList.AddTail(pIn);
    t.doc.m_blockList.AddTail(pDpr);
    t.doc.m_blockList.AddTail(pText);
    pText->m_nOptA = 1;
    pIn->m_nSimValue = 900;
    pIn->m_nContactState = 1;
    t.doc.m_ladInputSim.SetAt(100, LadInputSimulation{1, 9, 2, 10, 3});
    EXPECT_FALSE(t.doc.IsModified());
    EXPECT_EQ(t.doc.ProgramDigest(), nBefore) << "the run writes the program as the run found it";
    // The run's values are the run's again after each save writes.
    EXPECT_EQ(pIn->m_nSimValue, 900);
    EXPECT_EQ(pText->m_nOptA, 1);
    EXPECT_EQ(t.doc.m_blockList.GetHead(), pIn);

    // An edit during the run is a change.
    blockfields::Param5(*pDpr) = 3;
    EXPECT_TRUE(t.doc.IsModified());
    blockfields::Param5(*pDpr) = 0;

    // What leaving settles of the run is no change either.
    pIn->m_nSimValue = 0;
    t.doc.EndRunState();
    EXPECT_FALSE(t.doc.IsModified());
    blockfields::Param5(*pDpr) = 4;
    EXPECT_TRUE(t.doc.IsModified());
  }
}

// A change made during the run stays a change after it.
TEST(ProgramChanged, AnEditDuringARunStaysAChange) {
  InitDocumentClasses();
  doctest::TestDoc t;
  CBlockObj* pDpr = t.Put(BLOCK_TYPE_DPR, 9000);
  t.Put(BLOCK_TYPE_IN, 100, 100);
  t.doc.SetModifiedFlag(FALSE);
  t.doc.BeginRunState();
  blockfields::Param5(*pDpr) = 3;
  t.doc.EndRunState();
  EXPECT_TRUE(t.doc.IsModified());
}

}  // namespace
