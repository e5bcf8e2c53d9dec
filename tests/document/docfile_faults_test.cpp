// Saving never damages the old file; loading refuses damaged, truncated and
// crafted files with one message and leaves the document as it was.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <random>

#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockIO.h"
#include "blocks/ConnectLine.h"
#include "blocks/Records.h"
#include "blocks/records_bytes.h"
#include "document/ViewLists.h"
#include "document/docfile_util.h"
#include "document/WireDoors.h"
#include "messagetext/core/Widget.h"
#include "support/table/Rows.h"

namespace {

using docfile::PathString;
using docfile::ReadAll;
using docfile::SaveBytes;

class DocFileFaultTest : public docfile::DocFileTest {
 protected:
  // A small document of each part: blocks, a wire, a comment.
  void Fill(doctest::TestDoc& t) {
    // In a ladder diagram a wire leaves a contact (no other element shows an
    // output) and goes into a coil: gates are the diagram's.
    CBlockObj* pIn = t.Add(t.doc.IsLadder() ? BLOCK_TYPE_MAKE : BLOCK_TYPE_IN);
    CBlockObj* pAnd = t.Add(t.doc.IsLadder() ? BLOCK_TYPE_RELAYCOIL : BLOCK_TYPE_AND);
    t.Add(BLOCK_TYPE_COUNTER);
    auto* w = new CConnectLineObj;
    w->m_nSrcId = pIn->m_nId;
    w->m_nSrcPin = 10;
    w->m_nDstId = pAnd->m_nId;
    w->m_nDstPin = 0;
    w->m_route.Add(POINT{10, 10});
    w->m_route.Add(POINT{40, 10});
    t.doc.AddLine(w);
    auto* c = new CBlockComment;
    c->m_strText = u"note";
    t.doc.AddComment(c);
  }

  // Loads bytes into a document holding one comment "keep"; on failure the
  // document must be exactly as it was, with one message.
  bool LoadKeeping(const std::vector<BYTE>& bytes, CString* pError = nullptr) {
    CFenraDoc doc;
    auto* c = new CBlockComment;
    c->m_strText = u"keep";
    doc.AddComment(c);
    doc.m_strProgramName = u"before";
    const std::vector<BYTE> before = SaveBytes(doc);
    CString error;
    const bool ok = ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error);
    if (!ok) {
      EXPECT_FALSE(error.IsEmpty());
      EXPECT_EQ(SaveBytes(doc), before) << "a failed load changed the document";
    }
    if (pError) *pError = error;
    return ok;
  }
};

TEST_F(DocFileFaultTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  doctest::TestDoc t;
  Fill(t);
  const CString path = PathString(dir / "plant.qfb");
  ASSERT_TRUE(t.doc.OnSaveDocument(path));
  const std::vector<BYTE> old = ReadAll(dir / "plant.qfb");

  // An object that cannot be written makes the save fail half-way.
  docfile::CUnstorable bad;
  t.doc.m_commentList.AddTail(&bad);
  t.doc.SetModifiedFlag(TRUE);
  EXPECT_FALSE(t.doc.OnSaveDocument(path));
  t.doc.m_commentList.RemoveTail();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(t.doc.IsModified());
  EXPECT_EQ(ReadAll(dir / "plant.qfb"), old);
  EXPECT_EQ(docfile::FolderNames(dir), std::vector<std::string>{"plant.qfb"});

  // A folder that does not exist: nothing is created, the failure is reported.
  EXPECT_FALSE(t.doc.OnSaveDocument(PathString(dir / "missing" / "x.qfb")));
  EXPECT_EQ(messages.size(), 2u);
}

// Save and Save As: the proposal for a program never saved, and a failed
// save that must not remove the file that was there. The host is the
// documents' while it lives: a test that stops at a failed assertion leaves
// no host behind for the next test to call.
class CRecordingHost : public CDocumentHost {
 public:
  CRecordingHost() { SetDocumentHost(this); }
  ~CRecordingHost() override { SetDocumentHost(nullptr); }
  CRecordingHost(const CRecordingHost&) = delete;
  CRecordingHost& operator=(const CRecordingHost&) = delete;
  BOOL PromptSaveName(CDocument*, CString& name) override {
    proposals.push_back(name);
    if (answer.IsEmpty()) return FALSE;
    name = answer;
    return TRUE;
  }
  int AskSaveChanges(CDocument*) override { return askAnswer; }
  void CloseDocumentWindows(CDocument*) override {}
  void DocumentClosed(CDocument*) override {}

  CString answer;
  int askAnswer = IDNO;
  std::vector<CString> proposals;
};

TEST_F(DocFileFaultTest, SaveProposesTheTitleUpToItsFirstSeparator) {
  struct Case {
    const char16_t* title;
    int nLanguage;
    const char16_t* proposal;
  } cases[] = {
      {u"Pump station", LANGUAGE_LAD, u"Pump.qld"}, {u"Pump station", LANGUAGE_FBD, u"Pump.qfb"},
      {u"Lift#2", LANGUAGE_FBD, u"Lift.qfb"},       {u"a%b;c", LANGUAGE_FBD, u"a.qfb"},
      {u"x/y\\z", LANGUAGE_LAD, u"x.qld"},          {u"Plain", LANGUAGE_FBD, u"Plain.qfb"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProposedSaveName(c.title, c.nLanguage), CString(c.proposal));

  CRecordingHost host;
  doctest::TestDoc t(LANGUAGE_LAD);
  Fill(t);
  t.doc.SetTitle(u"Conveyor belt 2");
  // Cancelled: nothing is written.
  EXPECT_FALSE(t.doc.DoSave(CString()));
  ASSERT_EQ(host.proposals.size(), 1u);
  EXPECT_EQ(host.proposals[0], CString(u"Conveyor.qld"));
  EXPECT_TRUE(docfile::FolderNames(dir).empty());

  host.answer = PathString(dir / "belt.qld");
  ASSERT_TRUE(t.doc.DoSave(CString()));
  EXPECT_EQ(t.doc.GetPathName(), host.answer);
  // Save As of a saved program proposes its own file; a copy keeps the path.
  host.answer = PathString(dir / "copy.qld");
  ASSERT_TRUE(t.doc.DoSave(CString(), FALSE));
  EXPECT_EQ(host.proposals.back(), PathString(dir / "belt.qld"));
  EXPECT_EQ(t.doc.GetPathName(), PathString(dir / "belt.qld"));

  // A save that fails half-way leaves the chosen file as it was.
  const std::vector<BYTE> old = ReadAll(dir / "copy.qld");
  docfile::CUnstorable bad;
  t.doc.m_commentList.AddTail(&bad);
  EXPECT_FALSE(t.doc.DoSave(CString()));
  t.doc.m_commentList.RemoveTail();
  EXPECT_EQ(ReadAll(dir / "copy.qld"), old);
  EXPECT_EQ(docfile::FolderNames(dir), (std::vector<std::string>{"belt.qld", "copy.qld"}));
  EXPECT_EQ(t.doc.GetPathName(), PathString(dir / "belt.qld"));
}

// A program opened from a file nobody may write, changed and saved: Save,
// Save As onto that file and the save at closing (Yes) refuse it with one
// message each, even for the superuser: the safe save renamed the new file
// over it, which asks only the folder. The file keeps its bytes and mode,
// the program stays changed (closing still asks), and Save As to another
// name still saves.
TEST_F(DocFileFaultTest, ReadOnlyFileIsNeitherSavedOverNorReplaced) {
  CRecordingHost host;
  doctest::TestDoc t;
  Fill(t);
  const auto file = dir / "locked.qfb";
  const CString path = PathString(file);
  ASSERT_TRUE(t.doc.DoSave(path));
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const std::vector<BYTE> old = ReadAll(file);
  t.Add(BLOCK_TYPE_OUT);
  t.doc.SetModifiedFlag(TRUE);
  const CString refusal = u"\"" + path + u"\" cannot be written: it is read-only.";

  struct Way {
    const char* name;
    std::function<BOOL()> save;
  } ways[] = {
      {"Save", [&] { return t.doc.DoFileSave(); }},
      {"Save As", [&] { host.answer = path; return t.doc.DoSave(CString()); }},
      {"closing, Yes", [&] {
         host.askAnswer = IDYES;
         const BOOL closes = t.doc.SaveModified();
         host.askAnswer = IDNO;
         return closes;
       }},
  };
  ForEachRow(ways, [&](const Way& w) {
    SCOPED_TRACE(w.name);
    messages.clear();
    EXPECT_FALSE(w.save());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], refusal);
    EXPECT_TRUE(t.doc.IsModified());
    EXPECT_EQ(t.doc.GetPathName(), path);
    EXPECT_EQ(ReadAll(file), old);
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(docfile::FolderNames(dir), std::vector<std::string>{"locked.qfb"});
  });

  messages.clear();
  host.answer = PathString(dir / "free.qfb");
  ASSERT_TRUE(t.doc.DoSave(CString()));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(t.doc.IsModified());
  EXPECT_EQ(t.doc.GetPathName(), host.answer);
  EXPECT_EQ(ReadAll(dir / "free.qfb"), SaveBytes(t.doc));
  EXPECT_EQ(ReadAll(file), old);
}

TEST_F(DocFileFaultTest, OpenFailureIsReportedOnceAndKeepsTheDocument) {
  doctest::TestDoc t;
  Fill(t);
  std::vector<BYTE> bytes = SaveBytes(t.doc);
  bytes.resize(bytes.size() - 3);
  docfile::WriteAll(dir / "cut.qfb", bytes);

  CFenraDoc doc;
  doc.m_strProgramName = u"mine";
  doc.SetPathName(u"/somewhere/mine.qfb");
  EXPECT_FALSE(doc.OnOpenDocument(PathString(dir / "cut.qfb")));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].Find(u"cut.qfb"), -1) << messages[0].ToUtf8();
  EXPECT_EQ(doc.m_strProgramName, CString(u"mine"));
  EXPECT_EQ(doc.GetPathName(), CString(u"/somewhere/mine.qfb"));
  EXPECT_TRUE(doc.m_blockList.IsEmpty());

  EXPECT_FALSE(doc.OnOpenDocument(PathString(dir / "none.qfb")));
  EXPECT_EQ(messages.size(), 2u);
}

// A wire that names a block the file does not hold would be drawn from or to
// where its route lies while the input is sent open: the file is refused,
// naming the wire and the number.
TEST_F(DocFileFaultTest, FunctionBlockWireToNoBlockIsRefusedNamingTheWire) {
  const struct {
    int nSrcId, nDstId;
    const char16_t* pszRefusal;
  } cases[] = {{0, 9999, u"the wire from I000 to block 9999 names block 9999"},
               {777, 0, u"the wire from block 777 to B0 names block 777"},
               {777, 9999, u"the wire from block 777 to block 9999"}};
  ForEachRow(cases, [&](const auto& c) {
    doctest::TestDoc t;
    Fill(t);
    auto* w = static_cast<CConnectLineObj*>(t.doc.m_lineList.GetHead());
    if (c.nSrcId) w->m_nSrcId = c.nSrcId;
    if (c.nDstId) w->m_nDstId = c.nDstId;
    CString error;
    EXPECT_FALSE(LoadKeeping(SaveBytes(t.doc), &error));
    EXPECT_NE(error.Find(c.pszRefusal), -1) << error.ToUtf8();
  });

  // In a ladder diagram a wire from the rail names the rail's number; one
  // naming a block the file does not hold would be sent as a wire from the
  // rail while it is drawn from the element it was drawn from: the file is
  // refused, naming the number.
  for (const bool bStart : {true, false}) {
    SCOPED_TRACE(bStart ? "start" : "end");
    doctest::TestDoc lad(LANGUAGE_LAD);
    lad.AddPowerBus();
    Fill(lad);
    auto* w = static_cast<CConnectLineObj*>(lad.doc.m_lineList.GetHead());
    (bStart ? w->m_nSrcId : w->m_nDstId) = 777;
    CString error;
    EXPECT_FALSE(LoadKeeping(SaveBytes(lad.doc), &error));
    EXPECT_NE(error.Find(u"777"), -1) << error.ToUtf8();
  }
}

TEST_F(DocFileFaultTest, EveryTruncationFailsCleanly) {
  doctest::TestDoc t(LANGUAGE_LAD);
  t.AddPowerBus();
  Fill(t);
  t.doc.m_ladNames.SetAt(100, u"in");
  const std::vector<BYTE> bytes = SaveBytes(t.doc);
  CString whyNot;
  ASSERT_TRUE(LoadKeeping(bytes, &whyNot)) << whyNot.ToUtf8();
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_FALSE(LoadKeeping(cut)) << n;
  }
}

// Damaged files either are refused with a message, the document kept, or
// open as a program that saves and opens again without losing anything; a
// good share of them is refused.
TEST_F(DocFileFaultTest, RandomDamageNeverCrashes) {
  doctest::TestDoc t;
  Fill(t);
  const std::vector<BYTE> bytes = SaveBytes(t.doc);
  std::mt19937 rng(12345);
  int nRefused = 0, nAccepted = 0;
  const int nRounds = 1500;
  for (int round = 0; round < nRounds; ++round) {
    std::vector<BYTE> damaged = bytes;
    const int nChanges = 1 + round % 4;
    for (int i = 0; i < nChanges; ++i) {
      const size_t at = rng() % damaged.size();
      damaged[at] = (round & 1) ? static_cast<BYTE>(rng()) : static_cast<BYTE>(0xFF);
    }
    if (!LoadKeeping(damaged)) {  // refused with a message, the document kept
      ++nRefused;
      continue;
    }
    ++nAccepted;
    // What opened saves, and the saved file opens to the same program.
    CFenraDoc doc;
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(doc, damaged.data(), damaged.size(), &error)) << round;
    const std::vector<BYTE> saved = SaveBytes(doc);
    CFenraDoc again;
    ASSERT_TRUE(ReadDocumentBytes(again, saved.data(), saved.size(), &error)) << round << ": " << error.ToUtf8();
    EXPECT_EQ(again.m_blockList.GetCount(), doc.m_blockList.GetCount()) << round;
    EXPECT_EQ(again.m_lineList.GetCount(), doc.m_lineList.GetCount()) << round;
    EXPECT_EQ(again.m_commentList.GetCount(), doc.m_commentList.GetCount()) << round;
    EXPECT_TRUE(SaveBytes(again) == saved) << round << ": saved and opened again, the program changed";
  }
  EXPECT_GT(nRefused, nRounds / 4) << nRefused << " of " << nRounds
                                   << " refused: damage that loading should have noticed went through";
  EXPECT_GT(nAccepted, 0);
}

// Crafted documents: a sound file with one item replaced.
class DocFileCraftedTest : public DocFileFaultTest {
 protected:
  // The byte offset of item 3 (the page layout) and of the diagram kind.
  static constexpr size_t kPagesAt = 104;
  static constexpr size_t kLanguageAt = 144 + 5 * 4 + 4 + 16;  // 5 empty strings, an int, the RECT

  void ExpectRefused(const std::vector<BYTE>& bytes, const char16_t* pszInMessage) {
    CString error;
    EXPECT_FALSE(LoadKeeping(bytes, &error));
    EXPECT_NE(error.Find(pszInMessage), -1) << error.ToUtf8();
  }
  static void Put(std::vector<BYTE>& b, size_t at, int v) { std::memcpy(b.data() + at, &v, 4); }
};

TEST_F(DocFileCraftedTest, HeaderValuesOutOfRange) {
  doctest::TestDoc t;
  const std::vector<BYTE> bytes = SaveBytes(t.doc);
  struct Case {
    size_t at;
    int value;
    const char16_t* message;
  } cases[] = {
      // What fails before the diagram kind is read: not a program at all.
      {kPagesAt, 0, u"is not a program file"},
      {kPagesAt + 4, 101, u"is not a program file"},
      {kLanguageAt, 3, u"is not a program file"},
      {kLanguageAt, 0, u"is not a program file"},
      {kLanguageAt - 8, 0x7FFFFFFF, u"is not a program file"},     // right of the diagram area
      {kLanguageAt - 16, -0x7FFFFFFF, u"is not a program file"},   // left
      {kLanguageAt + 4 + 8, 0x7FC00000, u"zoom"},  // NaN
      {kLanguageAt + 4 + 8, 0x41200000, u"zoom"},  // 10.0
  };
  for (const Case& c : cases) {
    std::vector<BYTE> b = bytes;
    Put(b, c.at, c.value);
    ExpectRefused(b, c.message);
  }
}

// Other files given a program's name: a text, nothing, a picture. A program
// cut off after its header is damaged, not another kind of file.
TEST_F(DocFileCraftedTest, OtherFilesAreNotProgramFiles) {
  const std::string text = "This is a plain text file.\nIt was renamed to .qfb by mistake.\n";
  const std::string longText(4000, 'x');
  const BYTE png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  const std::vector<std::vector<BYTE>> others = {
      {text.begin(), text.end()}, {}, {longText.begin(), longText.end()}, {std::begin(png), std::end(png)}};
  for (const std::vector<BYTE>& b : others) {
    CString error;
    EXPECT_FALSE(LoadKeeping(b, &error));
    EXPECT_NE(error.Find(u"is not a program file"), -1) << error.ToUtf8();
  }
  doctest::TestDoc t;
  std::vector<BYTE> cut = SaveBytes(t.doc);
  cut.resize(kLanguageAt + 10);
  CString error;
  EXPECT_FALSE(LoadKeeping(cut, &error));
  EXPECT_EQ(error.Find(u"is not a program file"), -1) << error.ToUtf8();
  EXPECT_NE(error.Find(u"incomplete or damaged"), -1) << error.ToUtf8();
}

TEST_F(DocFileCraftedTest, StopValuesThatAreNoNumbers) {
  for (double v : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
    doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
    t.doc.m_aqStopValues[7] = v;
    ExpectRefused(SaveBytes(t.doc), u"STOP value");
  }
  doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
  t.doc.m_aqStopValues[7] = 9.5;
  EXPECT_TRUE(LoadKeeping(SaveBytes(t.doc)));
}

// Wire ends, route points, block and comment places and sizes off the
// largest sheet would overflow the route arithmetic of the editor: the file
// is refused. A wire's ends at the edge of that range still load, and a
// block's size (its type's is put back); a block or a comment there lies
// where no sheet of pages reaches: refused as well. The
// wire here does not run between its pins, so it is routed anew on opening
// and its far route point is gone; a far point of a route that runs between
// its pins is held as a block is (the opened sheet's test below).
TEST_F(DocFileCraftedTest, CoordinatesNoSheetHoldsAreRefused) {
  constexpr LONG kEdge = MAX_DIAGRAM_COORDINATE;
  struct Case {
    const char16_t* what;
    std::function<void(CBlockObj*, CConnectLineObj*, CBlockComment*, LONG)> set;
    const char16_t* atEdge;  // nullptr: the edge loads
  } cases[] = {
      {u"wire route coordinate", [](CBlockObj*, CConnectLineObj* w, CBlockComment*, LONG v) { w->m_route[1].x = v; },
       nullptr},
      {u"wire route coordinate", [](CBlockObj*, CConnectLineObj* w, CBlockComment*, LONG v) { w->m_route[0].y = -v; },
       nullptr},
      {u"wire start coordinate", [](CBlockObj*, CConnectLineObj* w, CBlockComment*, LONG v) { w->m_ptStart.x = v; },
       nullptr},
      {u"wire end coordinate", [](CBlockObj*, CConnectLineObj* w, CBlockComment*, LONG v) { w->m_ptEnd.y = -v; },
       nullptr},
      {u"block position", [](CBlockObj* b, CConnectLineObj*, CBlockComment*, LONG v) { b->m_ptPos.y = v; },
       u"beyond the largest sheet"},
      // A block's size is put back to its type's: at the edge it opens.
      {u"block size", [](CBlockObj* b, CConnectLineObj*, CBlockComment*, LONG v) { b->m_nWidth = v; }, nullptr},
      {u"comment position", [](CBlockObj*, CConnectLineObj*, CBlockComment* c, LONG v) { c->m_ptPos.x = -v; },
       u"left of or above the sheet"},
      {u"comment size", [](CBlockObj*, CConnectLineObj*, CBlockComment* c, LONG v) { c->m_size.cy = v; },
       u"beyond the largest sheet"},
  };
  for (const Case& c : cases) {
    for (LONG v : {kEdge, kEdge + 1, LONG{842137661}, std::numeric_limits<LONG>::max()}) {
      SCOPED_TRACE(CString(c.what).ToUtf8() + " " + std::to_string(v));
      doctest::TestDoc t;
      Fill(t);
      c.set(static_cast<CBlockObj*>(t.doc.m_blockList.GetHead()),
            static_cast<CConnectLineObj*>(t.doc.m_lineList.GetHead()),
            static_cast<CBlockComment*>(t.doc.m_commentList.GetHead()), v);
      const std::vector<BYTE> bytes = SaveBytes(t.doc);
      if (v != kEdge) ExpectRefused(bytes, c.what);
      else if (c.atEdge) ExpectRefused(bytes, c.atEdge);
      else EXPECT_TRUE(LoadKeeping(bytes));
    }
  }
}

// A file whose sheet does not hold what is on it (a sheet of 0 x 0 or of less
// than a page, a corner off (0, 0), a block, comment or route point past its
// edge) opens on a sheet from (0, 0) grown by whole pages of this screen to
// hold every block, comment and route point, never smaller than it was, and
// always one that Page Layout confirms as it is offered (at most 100 pages
// in all); what no such sheet can hold is refused, naming the block, comment
// or wire.
TEST_F(DocFileCraftedTest, TheOpenedSheetHoldsEveryBlockAndCommentOrTheFileIsRefusedByName) {
  const SIZE page = CFenraDoc().m_sizePage;
  struct Case {
    const char* name;
    RECT sheet;
    POINT block, comment, route;
    const char16_t* refusal;  // nullptr: opens
    SIZE expected;            // the sheet opened (when it opens)
    bool bEmpty = false;      // nothing on the sheet
  } cases[] = {
      {"an empty sheet of 1 x 1", {0, 0, 1, 1}, {}, {}, {}, nullptr, page, true},
      {"an empty sheet of 0 x 0", {0, 0, 0, 0}, {}, {}, {}, nullptr, page, true},
      {"an empty sheet of -100 x -100", {0, 0, -100, -100}, {}, {}, {}, nullptr, page, true},
      {"an empty sheet of 100000 x 100000", {0, 0, 100000, 100000}, {}, {}, {}, nullptr, page, true},
      {"a sheet of 100000 x 100000", {0, 0, 100000, 100000}, {10, 10}, {50, 20}, {30, 30}, nullptr, page},
      // Wider than a page and lower: another screen's sheet of one page, kept.
      {"a sheet wider and lower than a page", {0, 0, 1400, 600}, {10, 10}, {50, 20}, {30, 30}, nullptr, {1400, 600}},
      {"an empty sheet of 2000 x 0", {0, 0, 2000, 0}, {}, {}, {}, nullptr, {2 * page.cx, page.cy}, true},
      {"a corner off (0, 0)", {500, 500, 1400, 1050}, {100, 100}, {50, 20}, {30, 30}, nullptr, {1400, 1050}},
      {"a block on the hundredth page", {0, 0, 0, 0}, {9 * page.cx + 5, 9 * page.cy + 5}, {50, 20}, {30, 30}, nullptr,
       {10 * page.cx, 10 * page.cy}},
      {"a block at (60000, 60000)", {0, 0, 1400, 1050}, {60000, 60000}, {20, 20}, {30, 30},
       u"the block B0 at (60000, 60000) lies beyond the largest sheet of 100 pages", {}},
      {"a comment past 100 pages in all", {0, 0, 0, 0}, {10, 10}, {20 * page.cx, 10 * page.cy}, {30, 30},
       u"the comment \"note\"", {}},
      {"a route point at (3000000, 3000000)", {0, 0, 1400, 1050}, {10, 10}, {20, 20}, {3000000, 3000000},
       u"the wire from", {}},
      {"a route point past 100 pages in all", {0, 0, 0, 0}, {10, 10}, {20, 20}, {20 * page.cx, 10 * page.cy},
       u"the wire from", {}},
      {"a sheet of 0 x 0", {0, 0, 0, 0}, {10, 10}, {50, 20}, {30, 30}, nullptr, page},
      {"a 0 x 0 sheet, a block below the first page",
       {0, 0, 0, 0}, {10, page.cy + 5}, {50, 20}, {30, 30}, nullptr, {page.cx, 2 * page.cy}},
      {"a larger screen's sheet stays", {0, 0, 1400, 1050}, {10, 10}, {252, 990}, {30, 30}, nullptr, {1400, 1050}},
      {"a block past a larger screen's sheet",
       {0, 0, 1400, 1050}, {3 * page.cx + 5, 10}, {252, 990}, {30, 30}, nullptr, {4 * page.cx, 2 * page.cy}},
      {"a comment past the sheet", {0, 0, page.cx, page.cy}, {10, 10}, {20, 5 * page.cy}, {30, 30}, nullptr,
       {page.cx, 6 * page.cy}},
      {"a wire past the sheet", {0, 0, page.cx, page.cy}, {10, 10}, {20, 20}, {2 * page.cx, 40}, nullptr,
       {3 * page.cx, page.cy}},
      {"a block at 3000000", {0, 0, 1400, 1050}, {3000000, 3000000}, {20, 20}, {30, 30}, u"B0", {}},
      {"a block at -3000000", {0, 0, 1400, 1050}, {-3000000, -3000000}, {20, 20}, {30, 30}, u"B0", {}},
      {"a block just left of the sheet", {0, 0, 1400, 1050}, {-1, 10}, {20, 20}, {30, 30}, u"B0", {}},
      {"a comment at 3000000", {0, 0, 1400, 1050}, {10, 10}, {3000000, 10}, {30, 30}, u"the comment \"note\"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doctest::TestDoc t;
    if (!c.bEmpty) {
      // A block whose loop may close on itself.
      CBlockObj* b = t.Add(BLOCK_TYPE_POW2);
      b->m_ptPos = c.block;
      // A wire from the block's output back to its input, out through the point.
      auto* w = new CConnectLineObj;
      w->m_nSrcId = w->m_nDstId = b->m_nId;
      w->m_nSrcPin = BLOCK_FIRST_OUTPUT;
      ASSERT_TRUE(WirePinPoint(t.doc, b, BLOCK_FIRST_OUTPUT, 0, &w->m_ptStart));
      ASSERT_TRUE(WirePinPoint(t.doc, b, 0, 0, &w->m_ptEnd));
      const POINT a = w->m_ptStart, z = w->m_ptEnd;
      for (POINT p : {a, POINT{c.route.x, a.y}, c.route, POINT{z.x - 10, c.route.y}, POINT{z.x - 10, z.y}, z})
        w->m_route.Add(p);
      b->m_nSrcId[0] = b->m_nSrcId[BLOCK_FIRST_OUTPUT] = b->m_nId;
      t.doc.AddLine(w);
      auto* comment = new CBlockComment;
      comment->m_strText = u"note";
      comment->m_ptPos = c.comment;
      comment->m_size = {60, 20};
      t.doc.AddComment(comment);
    }
    t.doc.m_rcDiagram = c.sheet;
    const std::vector<BYTE> bytes = SaveBytes(t.doc);
    if (c.refusal) {
      ExpectRefused(bytes, c.refusal);
      continue;
    }
    CFenraDoc doc;
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    const RECT& area = doc.m_rcDiagram;
    EXPECT_EQ(CRect(area), CRect(0, 0, c.expected.cx, c.expected.cy));
    for (CObject* o : doc.m_blockList) {
      const auto* x = static_cast<const CBlockObj*>(o);
      EXPECT_LT(x->m_ptPos.x + x->m_nWidth, area.right);
      EXPECT_LT(x->m_ptPos.y + x->m_nHeight, area.bottom);
    }
    for (CObject* o : doc.m_commentList) {
      const auto* x = static_cast<const CBlockComment*>(o);
      EXPECT_LT(x->m_ptPos.x + x->m_size.cx, area.right);
      EXPECT_LT(x->m_ptPos.y + x->m_size.cy, area.bottom);
    }
    for (CObject* o : doc.m_lineList) {
      const CConnectLineObj* x = static_cast<const CConnectLineObj*>(o);
      for (int i = 0; i < x->m_route.GetSize(); ++i)
        EXPECT_TRUE(x->m_route[i].x < area.right && x->m_route[i].y < area.bottom);
    }
    // Page Layout offers counts it takes, and its untouched OK is accepted.
    int nAcross = 0, nDown = 0;
    PageLayoutPreset(doc, &nAcross, &nDown);
    EXPECT_TRUE(IsPageProductValid(nAcross, nDown)) << nAcross << " x " << nDown;
    EXPECT_EQ(CheckPageLayout(doc, nAcross, nDown), PAGE_LAYOUT_FITS);
    // A sheet that already held everything is kept as it was.
    if (CRect(c.sheet) == CRect(area)) EXPECT_EQ(SaveBytes(doc), bytes);
  }
}

// Writes a document whose lists are given as raw object sequences.
std::vector<BYTE> WithLists(CFenraDoc& d, const std::function<void(CArchive&)>& blocks,
                            const std::function<void(CArchive&)>& powerBus = nullptr) {
  // The header and properties of the document as it stands, then the lists.
  std::vector<BYTE> all = SaveBytes(d);
  CFenraDoc empty;
  empty.m_nLanguage = d.m_nLanguage;
  empty.m_hardware = d.m_hardware;
  std::vector<BYTE> head = SaveBytes(empty);
  head.resize(head.size() - (d.m_nLanguage == LANGUAGE_LAD ? 6 : 4));  // the empty lists at the end
  CMemFile file;
  file.Write(head.data(), static_cast<UINT>(head.size()));
  {
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = &d;
    blocks(ar);
    if (d.m_nLanguage == LANGUAGE_LAD) {
      if (powerBus) powerBus(ar);
      else ar.WriteCount(0);
    }
    ar.WriteCount(0);  // wires
    ar.Close();
  }
  return file.Detach();
}

TEST_F(DocFileCraftedTest, ObjectListsHoldOnlyTheirOwnObjects) {
  doctest::TestDoc t;
  std::unique_ptr<CBlockObj> pAnd(CreateBlockByType(BLOCK_TYPE_AND));
  pAnd->m_nId = 9000;
  CBlockComment comment;
  CWidget widget;

  // A comment, or a widget, where a block belongs.
  ExpectRefused(WithLists(t.doc, [&](CArchive& ar) { ar.WriteCount(1), ar.WriteObject(&comment); }), u"CBlockComment");
  ExpectRefused(WithLists(t.doc, [&](CArchive& ar) { ar.WriteCount(1), ar.WriteObject(&widget); }), u"CWidget");
  // The same block twice: a back-reference to an object already owned.
  ExpectRefused(WithLists(t.doc, [&](CArchive& ar) {
                  ar.WriteCount(2);
                  ar.WriteObject(pAnd.get());
                  ar.WriteObject(pAnd.get());
                }),
                u"reference");
  // An empty entry.
  ExpectRefused(WithLists(t.doc, [&](CArchive& ar) { ar.WriteCount(1), ar.WriteObject(nullptr); }), u"empty");
  // A type code that is not the class's: named by the type, never by a class.
  pAnd->m_nType = BLOCK_TYPE_COUNTER;
  ExpectRefused(WithLists(t.doc, [&](CArchive& ar) { ar.WriteCount(1), ar.WriteObject(pAnd.get()); }),
                u"it holds the settings of another block type than its type 800");
  // A count far beyond the data: no allocation, just the end of the file.
  ExpectRefused(WithLists(t.doc, [&](CArchive& ar) { ar << WORD(0xFFFF) << DWORD(0xFFFFFFF0); }), u"end");
  // A power bus is no member of the block list.
  CPowerBusObj bus(BLOCK_TYPE_POWERBUS);
  ExpectRefused(WithLists(t.doc, [&](CArchive& ar) { ar.WriteCount(1), ar.WriteObject(&bus); }),
                u"is stored as a power rail, which is none of the diagram's blocks");
}

// A record that fails to read is refused naming its entry, keeping what is
// damaged: the block's label once the record gave its number and type, else
// its place in the list.
TEST_F(DocFileCraftedTest, ADamagedRecordIsRefusedNamingItsEntry) {
  doctest::TestDoc t;
  std::unique_ptr<CBlockObj> pOr(CreateBlockByType(BLOCK_TYPE_OR));
  pOr->m_nId = 9000;
  std::unique_ptr<CBlockObj> pAnd(CreateBlockByType(BLOCK_TYPE_AND));
  pAnd->m_nId = 9003;
  pAnd->m_nInputs = 99;
  const auto both = [&](CArchive& ar) { ar.WriteCount(2), ar.WriteObject(pOr.get()), ar.WriteObject(pAnd.get()); };
  ExpectRefused(WithLists(t.doc, both), u"B3");
  ExpectRefused(WithLists(t.doc, both), u"input count");
  // Its type is not its class's: its number is not read yet.
  pAnd->m_nInputs = 2;
  pAnd->m_nType = BLOCK_TYPE_COUNTER;
  ExpectRefused(WithLists(t.doc, both), u"the block in place 2 of the list");
  ExpectRefused(WithLists(t.doc, [&](CArchive& ar) { ar.WriteCount(2), ar.WriteObject(pOr.get()), ar.WriteObject(nullptr); }),
                u"the block in place 2 of the list");
}

// The wire list, the comment list and the widget arrays of a message text:
// an object of another class in any of them is refused by its class name.
TEST_F(DocFileCraftedTest, WireCommentAndWidgetListsHoldOnlyTheirOwnObjects) {
  doctest::TestDoc t;
  CBlockObj* pIn = t.Add(BLOCK_TYPE_IN);
  auto* pText = static_cast<CBlockMSGTEXT*>(t.Add(BLOCK_TYPE_MSGTEXT));
  ASSERT_TRUE(pIn && pText);
  CBlockComment comment;
  auto wire = std::make_unique<CConnectLineObj>();
  wire->m_nSrcId = wire->m_nDstId = pIn->m_nId;
  wire->m_route.Add(POINT{0, 0});
  wire->m_route.Add(POINT{10, 0});

  t.doc.m_lineList.AddTail(&comment);
  ExpectRefused(SaveBytes(t.doc), u"CBlockComment");
  t.doc.m_lineList.RemoveAll();

  t.doc.m_commentList.AddTail(wire.get());
  ExpectRefused(SaveBytes(t.doc), u"CConnectLineObj");
  t.doc.m_commentList.RemoveAll();

  // The writer stores whatever object it is given; the array is only a carrier here.
  pText->m_aWidgets2[2].Add(reinterpret_cast<CWidget*>(static_cast<CObject*>(&comment)));
  ExpectRefused(SaveBytes(t.doc), u"CBlockComment");
  pText->m_aWidgets2[2].RemoveAll();
  EXPECT_TRUE(LoadKeeping(SaveBytes(t.doc)));
}

TEST_F(DocFileCraftedTest, LadderHasAtMostOnePowerBus) {
  doctest::TestDoc t(LANGUAGE_LAD);
  CPowerBusObj a(BLOCK_TYPE_POWERBUS), b(BLOCK_TYPE_POWERBUS);
  auto none = [](CArchive& ar) { ar.WriteCount(0); };
  ExpectRefused(WithLists(t.doc, none, [&](CArchive& ar) { ar.WriteCount(2), ar.WriteObject(&a), ar.WriteObject(&b); }),
                u"power buses");
  std::unique_ptr<CBlockObj> pMake(CreateBlockByType(BLOCK_TYPE_MAKE));
  ExpectRefused(WithLists(t.doc, none, [&](CArchive& ar) { ar.WriteCount(1), ar.WriteObject(pMake.get()); }),
                u"CBlockMake");
  EXPECT_TRUE(LoadKeeping(WithLists(t.doc, none, [&](CArchive& ar) { ar.WriteCount(1), ar.WriteObject(&a); })));
}

TEST_F(DocFileCraftedTest, AnalogOutputSettingsMustHoldThirtyTwoEntries) {
  doctest::TestDoc t;
  t.doc.m_aqRangeTypes.SetSize(31);
  ExpectRefused(SaveBytes(t.doc), u"analog output");
  t.doc.m_aqRangeTypes.SetSize(32);
  t.doc.m_aqStopValues.SetSize(40);
  ExpectRefused(SaveBytes(t.doc), u"analog output");
}

}  // namespace

// Bytes after the end of the document, or a string header that reads a wrong
// length (so that the rest no longer lines up), refuse the whole file.
TEST_F(DocFileFaultTest, DataMustEndWhereTheDocumentEnds) {
  doctest::TestDoc t;
  Fill(t);
  t.doc.m_strCreator = u"Creator of the program";
  const std::vector<BYTE> good = SaveBytes(t.doc);
  ASSERT_TRUE(LoadKeeping(good));

  for (size_t nExtra : {1u, 2u, 100u, 5000u}) {
    std::vector<BYTE> bytes = good;
    bytes.insert(bytes.end(), nExtra, 0);
    CString error;
    EXPECT_FALSE(LoadKeeping(bytes, &error)) << nExtra << " bytes appended";
    EXPECT_NE(error.Find(u"left after the end"), -1);
  }

  // The length byte of the creator text: just before its UTF-16 characters.
  const std::u16string text = u"Creator of the program";
  const auto* chars = reinterpret_cast<const BYTE*>(text.data());
  const auto it = std::search(good.begin(), good.end(), chars, chars + text.size() * 2);
  ASSERT_NE(it, good.end());
  const size_t nLength = static_cast<size_t>(it - good.begin()) - 1;
  ASSERT_EQ(good[nLength], text.size());
  for (int delta : {-3, -1, 1, 2, 40}) {
    std::vector<BYTE> bytes = good;
    bytes[nLength] = static_cast<BYTE>(bytes[nLength] + delta);
    EXPECT_FALSE(LoadKeeping(bytes)) << "length changed by " << delta;
  }
}

// A message text character set is one of the two Chinese sets or "Others":
// any other code is drawn and chosen as "Others" but would go to the device
// cut to a word; it opens as "Others".
TEST_F(DocFileFaultTest, ACharacterSetOfAnyOtherCodeOpensAsOthers) {
  const struct {
    int nCode, nOpened;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}, {0x90000, 2}, {65536, 2}};
  ForEachRow(cases, [&](const auto& c) {
    doctest::TestDoc t;
    t.doc.m_hardware.SetModel(0x5188);
    Fill(t);
    t.doc.m_nCharSet1 = c.nCode;
    t.doc.m_nCharSet2 = c.nCode;
    const std::vector<BYTE> bytes = SaveBytes(t.doc);
    CFenraDoc doc;
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    EXPECT_EQ(doc.m_nCharSet1, c.nOpened);
    EXPECT_EQ(doc.m_nCharSet2, c.nOpened);
  });
}

// A serial port's model is slave, master or ATP: any other is shown as none
// and treated as a slave, but would go to the device as its word; it opens as
// a slave.
TEST_F(DocFileFaultTest, AComModelOfAnyOtherCodeOpensAsSlave) {
  const struct {
    int nModel, nOpened;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {103, 0}, {0xFF00, 0}};
  ForEachRow(cases, [&](const auto& c) {
    doctest::TestDoc t;
    Fill(t);
    for (ComPortSettings& com : t.doc.m_comPorts) com.nModel = c.nModel;
    const std::vector<BYTE> bytes = SaveBytes(t.doc);
    CFenraDoc doc;
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    for (const ComPortSettings& com : doc.m_comPorts) EXPECT_EQ(com.nModel, c.nOpened);
  });
}

// An input's high speed is a check box, sent as the byte 1: any value but 0
// opens as checked, never as another byte for the device.
TEST_F(DocFileFaultTest, AnInputsHighSpeedOpensAsCheckedOrNot) {
  const struct {
    int nStored, nOpened;
  } cases[] = {{0, 0}, {1, 1}, {-1, 1}, {23, 1}, {256, 1}, {INT_MAX, 1}};
  ForEachRow(cases, [&](const auto& c) {
    doctest::TestDoc t;
    Fill(t);
    static_cast<CBlockIn*>(t.doc.m_blockList.GetHead())->m_nInputOption = c.nStored;
    const std::vector<BYTE> bytes = SaveBytes(t.doc);
    CFenraDoc doc;
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    auto* in = dynamic_cast<CBlockIn*>(static_cast<CBlockObj*>(doc.m_blockList.GetHead()));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->m_nInputOption, c.nOpened);
  });
}

// Each setting of a message text's page is a check box or a choice of two,
// sent to the device as a byte: a file's 1 opens as the one, any other value
// as the other, as the page shows it, never as another byte (9002 would be
// sent as 42).
TEST_F(DocFileFaultTest, AMessageTextsSettingsOpenAsItsPageShowsThem) {
  const struct {
    int nStored, nOpened;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}, {257, 0}, {9002, 0}, {INT_MIN, 0}};
  for (int i = 0; i < CBlockMSGTEXT::SETTINGS; ++i)
    ForEachRow(cases, [&](const auto& c) {
      SCOPED_TRACE("setting " + std::to_string(i) + " stored " + std::to_string(c.nStored));
      doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
      static_cast<CBlockMSGTEXT*>(t.Add(BLOCK_TYPE_MSGTEXT))->m_nSetting[i] = c.nStored;
      const std::vector<BYTE> bytes = SaveBytes(t.doc);
      CFenraDoc doc;
      CString error;
      ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
      auto* msg = dynamic_cast<CBlockMSGTEXT*>(static_cast<CBlockObj*>(doc.m_blockList.GetHead()));
      ASSERT_NE(msg, nullptr);
      EXPECT_EQ(msg->m_nSetting[i], c.nOpened);
    });
}
