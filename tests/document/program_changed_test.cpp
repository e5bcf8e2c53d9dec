// A program is changed exactly when what a save would write differs from
// what it was when it was opened, saved or made: every edit of what a save
// writes marks it, whichever code made the edit, and an edit undone, the zoom
// and a simulation run do not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockTypes.h"
#include "blocks/PowerBus.h"
#include "document/DocFile.h"
#include "document/DocTestUtil.h"
#include "messagetext/core/Widget.h"
#include "support/table/Rows.h"

namespace {

namespace fs = std::filesystem;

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
  ForEachRow(changes, [&](const Change& c) {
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
  });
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

// A new document is unchanged, with or without what the program does to
// each one it makes (here: makes it a ladder diagram).
TEST(ProgramChanged, ANewDocumentIsUnchanged) {
  InitDocumentClasses();
  {
    CFenraDoc plain;
    EXPECT_FALSE(plain.IsModified());
  }
  SetDocumentHooks([](CFenraDoc* pDoc) { pDoc->m_nLanguage = LANGUAGE_LAD; }, nullptr);
  {
    CFenraDoc made;
    EXPECT_EQ(made.m_nLanguage, LANGUAGE_LAD);
    EXPECT_FALSE(made.IsModified());
  }
  SetDocumentHooks(nullptr, nullptr);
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

// An input's, output's or flag's text is its number as its sheet shows it:
// the sheet writing it is no change, and a file holds it whatever set the
// number. Other blocks keep their text.
TEST(ProgramChanged, AnIoBlocksTextFollowsItsNumber) {
  InitDocumentClasses();
  const struct {
    int nType;
    int nId;
    int nLink;
    const char16_t* pszText;
  } cases[] = {{BLOCK_TYPE_IN, 137, 37, u"I5"}, {605, 602, 2, u"Q2"},       {608, 4009, 9, u"AI1"},
               {602, 1021, 21, u"S1.5"},         {607, 1328, 12, u"M12"},   {611, 1303, 3, u"F3"},
               {BLOCK_TYPE_DPR, 9000, 0, u"T"}};
  const fs::path dir = fs::temp_directory_path() / ("fenra-numbertext-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.nType);
    doctest::TestDoc t;
    CBlockObj* b = t.Put(c.nType, c.nId, c.nLink);
    const bool bIo = c.nType != BLOCK_TYPE_DPR;
    if (!bIo) b->m_strText = c.pszText;
    t.doc.SetModifiedFlag(FALSE);
    b->m_strText = c.pszText;  // what the block's sheet writes on OK
    EXPECT_FALSE(t.doc.IsModified());

    b->m_strText.Empty();
    const CString path = CString::FromUtf8((dir / "t.qfb").string());
    ASSERT_TRUE(WriteDocumentFile(t.doc, path, nullptr));
    doctest::TestDoc again;
    ASSERT_TRUE(ReadDocumentFile(again.doc, path, nullptr));
    CBlockObj* read = again.doc.FindBlockByNumber(c.nId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_strText, bIo ? CString(c.pszText) : CString()) << "the file holds the number's text";
  });
  fs::remove_all(dir);
}

// Simulation's start sets an analog input's range from the blocks it feeds:
// that is the run's, like the evaluation order, and leaving keeps it; a range
// set during the run is a change.
TEST(ProgramChanged, ARangeARunInfersIsNoChangeOneSetDuringTheRunIs) {
  InitDocumentClasses();
  for (bool bSetDuringRun : {false, true}) {
    SCOPED_TRACE(bSetDuringRun ? "set during the run" : "inferred");
    doctest::TestDoc t;
    CBlockObj* ai = t.Put(BLOCK_TYPE_ANALOGIN, 4000, 0);
    ai->m_nMinValue = 0;
    ai->m_nMaxValue = 9999;
    t.doc.SetModifiedFlag(FALSE);
    t.doc.BeginRunState();
    ai->m_nMaxValue = 200;  // what the start inferred
    t.doc.NoteRunStart();
    EXPECT_FALSE(t.doc.IsModified());
    if (bSetDuringRun) {
      ai->m_nMinValue = 50;
      EXPECT_TRUE(t.doc.IsModified());
    }
    t.doc.EndRunState();
    EXPECT_EQ(t.doc.IsModified() != FALSE, bSetDuringRun);
    EXPECT_EQ(ai->m_nMaxValue, 200) << "leaving keeps the range";
  }
}

// The program as it was before a run is as unchanged as the program the run
// left (an Undo back past a run reads it), until the program is saved.
TEST(ProgramChanged, TheProgramBeforeARunStaysUnchangedAfterIt) {
  InitDocumentClasses();
  doctest::TestDoc t;
  CBlockObj* pDpr = t.Put(BLOCK_TYPE_DPR, 9000);
  CBlockObj* pIn = t.Put(BLOCK_TYPE_IN, 100, 0);
  const auto order = [&](CBlockObj* first, CBlockObj* second) {
    t.doc.m_blockList.RemoveAll();
    t.doc.m_blockList.AddTail(first);
    t.doc.m_blockList.AddTail(second);
  };
  t.doc.SetModifiedFlag(FALSE);
  t.doc.BeginRunState();
  order(pIn, pDpr);
  t.doc.EndRunState();
  EXPECT_FALSE(t.doc.IsModified()) << "the run's order";
  order(pDpr, pIn);
  EXPECT_FALSE(t.doc.IsModified()) << "the order before the run";
  blockfields::Param5(*pDpr) = 3;
  EXPECT_TRUE(t.doc.IsModified());
  blockfields::Param5(*pDpr) = 0;
  // Saved in the run's order, the order before the run is other bytes.
  order(pIn, pDpr);
  t.doc.SetModifiedFlag(FALSE);
  order(pDpr, pIn);
  EXPECT_TRUE(t.doc.IsModified());
}

}  // namespace
