// Undo and redo of a real document through its snapshot files, the
// thirty-step limit, and the failures that must not lose the drawing.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "blocks/BlockComm.h"
#include "document/UndoNotices.h"
#include "document/ViewLists.h"
#include "document/docfile_util.h"
#include "platform/core/CoreText.h"
#include "platform/core/Folders.h"
#include "support/files/FullDisk.h"
#include "support/process/AnotherUser.h"
#include "support/process/Environment.h"
#include "support/process/SelfProgram.h"

namespace {

// Started with FENRA_UNDO_OTHER, this test program is another program with
// a program open: it stores one undo step, writes the folder of its history
// on a line ("history <folder>") and keeps it until its input ends or it is
// killed.
class OtherProgramWithHistory : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!std::getenv("FENRA_UNDO_OTHER")) return;
    InitDocumentClasses();
    doctest::TestDoc t;
    t.Add(BLOCK_TYPE_AND);
    t.doc.m_undo.SaveSnapshot(&t.doc);
    for (char c : "history " + t.doc.m_undo.GetFolder().ToUtf8() + "\n") selfprogram::SelfProgram::Say(c);
    selfprogram::SelfProgram::WaitForTheEnd();
  }
};
[[maybe_unused]] ::testing::Environment* const g_otherProgram =
    ::testing::AddGlobalTestEnvironment(new OtherProgramWithHistory);

using docfile::PathString;

std::filesystem::path FolderOf(const CUndoHistory& h) { return h.GetFolder().ToUtf8(); }

class UndoTest : public docfile::DocFileTest {
 protected:
  // One edit as the view makes it: a block placed, then a snapshot.
  CBlockObj* Edit(doctest::TestDoc& t, int nType = BLOCK_TYPE_AND) {
    CBlockObj* b = t.Add(nType);
    EXPECT_TRUE(b);
    EXPECT_TRUE(t.doc.m_undo.SaveSnapshot(&t.doc));
    return b;
  }
  static int Blocks(CFenraDoc& d) { return d.m_blockList.GetCount(); }
  // A folder of the test's own, only the user's, to be the temporary folder.
  std::filesystem::path PrivateFolder(const char* name) {
    const std::filesystem::path folder = dir / name;
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return folder;
  }
};

// The state before a new program's first step is the new program as it was
// made, its properties too: a Properties change as the first step is
// undone whole, and Redo brings it again.
TEST_F(UndoTest, NewDocumentUndoGivesTheNewProgramBackAndRedoRestores) {
  doctest::TestDoc t;
  ASSERT_TRUE(t.doc.OnNewDocument());
  const std::vector<BYTE> made = docfile::SaveBytes(t.doc);
  CUndoHistory& h = t.doc.m_undo;
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.Undo()) << "no snapshot yet";
  t.doc.m_strCreator = u"X";
  t.doc.m_strProgramName = u"changed";
  ASSERT_TRUE(h.SaveSnapshot(&t.doc));
  Edit(t);
  const std::vector<BYTE> edited = docfile::SaveBytes(t.doc);
  EXPECT_EQ(h.GetCurrentIndex(), 2);
  EXPECT_TRUE(h.Undo());
  EXPECT_TRUE(h.Undo());
  EXPECT_EQ(docfile::SaveBytes(t.doc), made) << "the properties of the first step stayed";
  EXPECT_EQ(t.doc.m_strCreator, CString());
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.Undo()) << "step 0 does nothing";
  EXPECT_TRUE(h.Redo());
  EXPECT_EQ(t.doc.m_strCreator, CString(u"X"));
  EXPECT_TRUE(h.Redo());
  EXPECT_EQ(docfile::SaveBytes(t.doc), edited);
  EXPECT_FALSE(h.CanRedo());
  EXPECT_FALSE(h.Redo()) << "the top does nothing";
  EXPECT_TRUE(messages.empty());
}

// A new program's first step grew the sheet (a far paste): Undo gives back
// the one page a new program has, with its counts; Redo the grown sheet.
TEST_F(UndoTest, UndoOfANewProgramsFirstStepGivesItsSheetBack) {
  doctest::TestDoc t;
  CUndoHistory& h = t.doc.m_undo;
  const RECT fresh = t.doc.m_rcDiagram;
  const SIZE page = t.doc.m_sizePage;
  CBlockObj* b = t.Add(BLOCK_TYPE_AND);
  b->m_ptPos = {9 * page.cx + 10, 8 * page.cy + 10};
  ApplyPageLayout(t.doc, 10, 9);
  ASSERT_TRUE(h.SaveSnapshot(&t.doc));
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(Blocks(t.doc), 0);
  EXPECT_EQ(CRect(t.doc.m_rcDiagram), CRect(fresh));
  EXPECT_EQ(t.doc.m_nPageLayout[0], 1);
  EXPECT_EQ(t.doc.m_nPageLayout[1], 1);
  ASSERT_TRUE(h.Redo());
  EXPECT_EQ(Blocks(t.doc), 1);
  EXPECT_EQ(CRect(t.doc.m_rcDiagram), CRect(0, 0, 10 * page.cx, 9 * page.cy));
  EXPECT_EQ(t.doc.m_nPageLayout[0], 10);
  EXPECT_EQ(t.doc.m_nPageLayout[1], 9);
  EXPECT_TRUE(messages.empty());
}

TEST_F(UndoTest, ThirtyStepsBackAndTheThirtyFirstEditShifts) {
  doctest::TestDoc t;
  CUndoHistory& h = t.doc.m_undo;
  for (int i = 1; i <= CUndoHistory::MAX_INDEX; ++i) Edit(t);
  EXPECT_EQ(h.GetCurrentIndex(), 30);
  EXPECT_FALSE(std::filesystem::exists(h.GetSnapshotPath(0).ToUtf8()));

  Edit(t);  // the 31st: the oldest step goes
  EXPECT_EQ(h.GetCurrentIndex(), 30);
  EXPECT_EQ(h.GetTop(), 30);
  EXPECT_TRUE(std::filesystem::exists(h.GetSnapshotPath(0).ToUtf8()));
  EXPECT_EQ(Blocks(t.doc), 31);
  for (int i = 1; i <= 30; ++i) {
    ASSERT_TRUE(h.Undo()) << i;
    EXPECT_EQ(Blocks(t.doc), 31 - i);
  }
  EXPECT_EQ(Blocks(t.doc), 1) << "the state after the first edit";
  EXPECT_FALSE(h.CanUndo());
  for (int i = 1; i <= 30; ++i) ASSERT_TRUE(h.Redo());
  EXPECT_EQ(Blocks(t.doc), 31);

  // At the top, one undo and a new edit overwrite index 30 without shifting.
  ASSERT_TRUE(h.Undo());
  Edit(t, BLOCK_TYPE_OR);
  EXPECT_EQ(h.GetCurrentIndex(), 30);
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(Blocks(t.doc), 30);
  EXPECT_TRUE(messages.empty());
}

TEST_F(UndoTest, NewEditAfterUndoDropsRedo) {
  doctest::TestDoc t;
  Edit(t);
  Edit(t);
  ASSERT_TRUE(t.doc.m_undo.Undo());
  Edit(t, BLOCK_TYPE_OR);
  EXPECT_FALSE(t.doc.m_undo.CanRedo());
}

TEST_F(UndoTest, LadderUndoKeepsOnePowerBus) {
  doctest::TestDoc t(LANGUAGE_LAD);
  t.AddPowerBus();
  Edit(t, BLOCK_TYPE_MAKE);
  Edit(t, BLOCK_TYPE_RELAYCOIL);
  ASSERT_TRUE(t.doc.m_undo.Undo());
  EXPECT_EQ(t.doc.m_powerBusList.GetCount(), 1);
  ASSERT_TRUE(t.doc.m_undo.Redo());
  EXPECT_EQ(t.doc.m_powerBusList.GetCount(), 1);
}

// A missing or damaged snapshot: the failure is reported, the document and
// the history stay as they were.
TEST_F(UndoTest, MissingOrDamagedSnapshotKeepsTheDrawing) {
  doctest::TestDoc t;
  CUndoHistory& h = t.doc.m_undo;
  Edit(t);
  Edit(t);
  Edit(t);
  const std::vector<BYTE> before = docfile::SaveBytes(t.doc);

  std::filesystem::remove(h.GetSnapshotPath(2).ToUtf8());
  EXPECT_FALSE(h.Undo());
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(h.GetCurrentIndex(), 3);
  EXPECT_EQ(docfile::SaveBytes(t.doc), before);

  std::vector<BYTE> snap = docfile::ReadAll(h.GetSnapshotPath(1).ToUtf8());
  snap.resize(snap.size() / 2);
  docfile::WriteAll(h.GetSnapshotPath(2).ToUtf8(), snap);
  EXPECT_FALSE(h.Undo());
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(h.GetCurrentIndex(), 3);
  EXPECT_EQ(docfile::SaveBytes(t.doc), before);

  // Redo of a damaged step likewise.
  docfile::WriteAll(h.GetSnapshotPath(2).ToUtf8(), docfile::ReadAll(h.GetSnapshotPath(1).ToUtf8()));
  ASSERT_TRUE(h.Undo());
  const std::vector<BYTE> atTwo = docfile::SaveBytes(t.doc);
  std::filesystem::remove(h.GetSnapshotPath(3).ToUtf8());
  EXPECT_FALSE(h.Redo());
  EXPECT_EQ(h.GetCurrentIndex(), 2);
  EXPECT_EQ(docfile::SaveBytes(t.doc), atTwo);
}

TEST_F(UndoTest, FailedSnapshotKeepsTheIndexAndLeavesNoFile) {
  doctest::TestDoc t;
  CUndoHistory& h = t.doc.m_undo;
  Edit(t);
  docfile::CUnstorable bad;
  t.doc.m_commentList.AddTail(&bad);
  EXPECT_FALSE(h.SaveSnapshot(&t.doc));
  t.doc.m_commentList.RemoveTail();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(h.GetCurrentIndex(), 1);
  EXPECT_EQ(h.GetTop(), 1);
  const std::vector<std::string> expected{std::filesystem::path(h.GetSnapshotPath(1).ToUtf8()).filename(), "owner.lock"};
  EXPECT_EQ(docfile::FolderNames(FolderOf(h)), expected) << "only snapshot 001 beside the owner's lock";
  EXPECT_TRUE(h.Undo());
  EXPECT_TRUE(h.Redo());
  EXPECT_EQ(Blocks(t.doc), 1);
}

// Edits as the view makes them, each a step; states[k] is the program after
// k of them (states[0] the new program). Undo then walks back one step at a
// time as far as the history reaches, and Redo forward again to the last.
class UndoWalkTest : public UndoTest {
 protected:
  void MakeEdits(doctest::TestDoc& t, int nFrom, int nTo) {
    for (int k = nFrom; k < nTo; ++k) {
      Edit(t, k % 2 ? BLOCK_TYPE_OR : BLOCK_TYPE_AND);
      states.push_back(docfile::SaveBytes(t.doc));
    }
  }
  void WalkBackAndForth(doctest::TestDoc& t) {
    CUndoHistory& h = t.doc.m_undo;
    const int nLast = static_cast<int>(states.size()) - 1;
    const int nFirst = std::max(0, nLast - CUndoHistory::MAX_INDEX);
    for (int k = nLast - 1; k >= nFirst; --k) {
      ASSERT_TRUE(h.Undo()) << "to the state after " << k << " edits";
      ASSERT_EQ(docfile::SaveBytes(t.doc), states[k]) << "Undo did not give the state after " << k << " edits";
    }
    EXPECT_FALSE(h.CanUndo());
    for (int k = nFirst + 1; k <= nLast; ++k) {
      ASSERT_TRUE(h.Redo()) << "to the state after " << k << " edits";
      ASSERT_EQ(docfile::SaveBytes(t.doc), states[k]) << "Redo did not give the state after " << k << " edits";
    }
    EXPECT_FALSE(h.CanRedo());
  }
  std::vector<std::vector<BYTE>> states;
};

// The undo folder fills (a small temporary folder): a step that cannot be
// written is kept in memory in its place, so Undo and Redo still take every
// step one at a time, also once the folder has room again, and across the
// thirty-step limit, where the kept steps move down with the others. No edit
// shows a message; the information window reads once why steps are kept in
// memory, naming the folder.
TEST_F(UndoWalkTest, StepsThatCannotBeWrittenAreKeptInMemoryAndUndoneOneAtATime) {
  std::vector<std::string> told;
  SetUndoKeptInMemoryNotice([&](const CString& text) { told.push_back(text.ToUtf8()); });
  struct Case {
    const char* name;
    int nEdits, nFullFrom, nFullTo;  // the edits made while the disk is full
  } cases[] = {
      {"the folder fills after two steps and has room again", 6, 2, 5},
      {"full from the first step", 3, 0, 3},
      {"the kept steps move down past the thirty-step limit", 36, 20, 33},
      {"full while the oldest steps are dropped", 34, 28, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    states.clear();
    doctest::TestDoc t;
    ASSERT_TRUE(t.doc.OnNewDocument());
    states.push_back(docfile::SaveBytes(t.doc));
    MakeEdits(t, 0, c.nFullFrom);
    {
      fulldisk::ScopedFullDisk full;
      MakeEdits(t, c.nFullFrom, c.nFullTo);
    }
    MakeEdits(t, c.nFullTo, c.nEdits);
    EXPECT_TRUE(messages.empty()) << messages.front().ToUtf8();
    ASSERT_EQ(told.size(), 1u) << "told once";
    EXPECT_NE(told[0].find(t.doc.m_undo.GetFolder().ToUtf8()), std::string::npos) << told[0];
    WalkBackAndForth(t);
    messages.clear();
  }
  SetUndoKeptInMemoryNotice(nullptr);
}

// The undo folder made read-only (by the user, as another user than the
// superuser, to whom no mode closes a folder): its steps stay readable, the
// new ones are kept in memory, and the thirty-step limit moves them all down
// in memory; Undo and Redo take one step at a time, and nothing shows a
// message.
TEST_F(UndoWalkTest, AReadOnlyFolderKeepsTheStepsInMemory) {
  namespace fs = std::filesystem;
  std::vector<std::string> told;
  const auto walk = [&]() -> std::string {
    told.clear();
    SetUndoKeptInMemoryNotice([&](const CString& text) { told.push_back(text.ToUtf8()); });
    doctest::TestDoc t;
    if (!t.doc.OnNewDocument()) return "no new program";
    states.push_back(docfile::SaveBytes(t.doc));
    MakeEdits(t, 0, 3);
    fs::permissions(FolderOf(t.doc.m_undo), fs::perms::owner_read | fs::perms::owner_exec);
    MakeEdits(t, 3, 32);   // two dropped: the steps on disk move down in memory
    WalkBackAndForth(t);
    fs::permissions(FolderOf(t.doc.m_undo), fs::perms::owner_all);
    std::string said = ::testing::Test::HasFailure() ? "the walk failed; " : "";
    for (const CString& m : messages) said += "message: " + m.ToUtf8() + "; ";
    for (const std::string& text : told) said += "told: " + text + "; ";
    SetUndoKeptInMemoryNotice(nullptr);
    return said;
  };
  std::string said;
  if (anotheruser::CanSwitch()) {
    // As another user, in a temporary folder of its own.
    const fs::path tmp = dir / "tmp";
    fs::create_directory(tmp);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    ASSERT_EQ(::chown(tmp.c_str(), anotheruser::kOwner, anotheruser::kOwnerGroup), 0);
    fs::permissions(tmp, fs::perms::owner_all);
    environment::ScopedEnv tmpdir("TMPDIR", tmp.string());
    const anotheruser::Result r =
        anotheruser::RunAs(anotheruser::kOwner, anotheruser::kOwnerGroup, {anotheruser::kOwnerGroup}, walk);
    ASSERT_TRUE(r.ran) << r.said;
    said = r.said;
  } else {
    said = walk();
  }
  EXPECT_EQ(said.find("the walk failed"), std::string::npos) << said;
  EXPECT_EQ(said.find("message"), std::string::npos) << said;
  const size_t toldAt = said.find("told: ");
  ASSERT_NE(toldAt, std::string::npos) << "the user was not told: " << said;
  EXPECT_EQ(said.find("told: ", toldAt + 1), std::string::npos) << "told more than once: " << said;
}

// The whole temporary folder removed (the user's TMPDIR with everything the
// program keeps in it), and no other to be had: the step made after it is
// kept in memory, with the two steps kept from before, so Undo takes back
// the step just made, then the one before it, and Redo brings them again.
// The user reads once that the steps are kept in memory; nothing was lost,
// so nothing says so.
TEST_F(UndoTest, AfterTheTemporaryFolderWentTheStepsAreKeptInMemory) {
  namespace fs = std::filesystem;
  const fs::path tmp = PrivateFolder("tmp");
  environment::ScopedEnv tmpdir("TMPDIR", tmp.string());
  std::vector<CString> unavailable, gone;
  CUndoHistory::SetUnavailableNotice([&](const CString& folder) { unavailable.push_back(folder); });
  SetUndoFolderGoneNotice([&](const CString& text) { gone.push_back(text); });
  doctest::TestDoc t;
  ASSERT_TRUE(t.doc.OnNewDocument());
  const std::vector<BYTE> made = docfile::SaveBytes(t.doc);
  CUndoHistory& h = t.doc.m_undo;
  Edit(t);
  const std::vector<BYTE> edited = docfile::SaveBytes(t.doc);
  fs::remove_all(tmp);
  t.doc.DeleteContents();   // Select All, Delete
  EXPECT_TRUE(h.SaveSnapshot(&t.doc));
  const std::vector<BYTE> deleted = docfile::SaveBytes(t.doc);
  ASSERT_TRUE(h.CanUndo());
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(docfile::SaveBytes(t.doc), edited) << "the Delete was not undone";
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(docfile::SaveBytes(t.doc), made);
  EXPECT_FALSE(h.CanUndo());
  ASSERT_TRUE(h.Redo());
  ASSERT_TRUE(h.Redo());
  EXPECT_EQ(docfile::SaveBytes(t.doc), deleted);
  // The steps made from now on as well.
  Edit(t);
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(docfile::SaveBytes(t.doc), deleted);
  EXPECT_FALSE(fs::exists(tmp)) << "the removed folder was made anew";
  EXPECT_TRUE(messages.empty()) << messages.front().ToUtf8();
  EXPECT_EQ(unavailable, std::vector<CString>{CString::FromUtf8((tmp / ("fenra-" + std::to_string(::getuid()))).string())});
  EXPECT_TRUE(gone.empty()) << gone.front().ToUtf8();
  CUndoHistory::SetUnavailableNotice(nullptr);
  SetUndoFolderGoneNotice(nullptr);
}

TEST_F(UndoTest, EachDocumentHasItsOwnPrivateFolder) {
  std::vector<std::filesystem::path> folders;
  {
    doctest::TestDoc a, b;
    Edit(a);
    Edit(b);
    const std::filesystem::path fa = FolderOf(a.doc.m_undo), fb = FolderOf(b.doc.m_undo);
    EXPECT_NE(fa, fb);
    const std::string tempRoot = GetUserTempFolder().ToUtf8();
    EXPECT_EQ(fa.string().rfind(tempRoot, 0), 0u) << fa << " not under " << tempRoot;
    struct stat st {};
    ASSERT_EQ(::stat(fa.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Something else put into b's folder is not b's to delete.
    docfile::WriteAll(fb / "foreign.txt", {1, 2, 3});
    folders = {fa, fb};
    // An edit in one document leaves the other's history alone.
    Edit(a);
    EXPECT_EQ(b.doc.m_undo.GetCurrentIndex(), 1);
    ASSERT_TRUE(b.doc.m_undo.Undo());
    EXPECT_EQ(Blocks(a.doc), 2);
  }
  EXPECT_FALSE(std::filesystem::exists(folders[0])) << "the history removes its folder";
  EXPECT_TRUE(std::filesystem::exists(folders[1] / "foreign.txt"));
  EXPECT_EQ(docfile::FolderNames(folders[1]), std::vector<std::string>{"foreign.txt"});
  std::filesystem::remove_all(folders[1]);
}

// Killed programs left their snapshot folders behind for ever. The next
// program clears the folders of programs that are gone (nobody holds the
// owner's lock), and of earlier programs without such a lock once a day old,
// but never a running program's, nor a fresh folder still being made, nor a
// file that is not a history's.
TEST_F(UndoTest, TheNextProgramClearsTheFoldersOfProgramsThatAreGone) {
  namespace fs = std::filesystem;
  // A temporary folder of this test's own, for this program and the others.
  const fs::path run = PrivateFolder("run");
  environment::ScopedEnv tmpdir("TMPDIR", run.string());
  const fs::path temp = GetUserTempFolder().ToUtf8();
  // The folder of its history, from the line that names it (the test
  // framework writes lines of its own before).
  auto start = [](selfprogram::SelfProgram& p) {
    for (std::string line;; line.clear()) {
      char c;
      while ((c = p.Answer()) != 0 && c != '\n') line += c;
      if (line.rfind("history ", 0) == 0) return fs::path(line.substr(8)).parent_path();
      if (c == 0) return fs::path();
    }
  };
  selfprogram::SelfProgram killed({"FENRA_UNDO_OTHER=1"}), running({"FENRA_UNDO_OTHER=1"});
  const fs::path gone = start(killed), live = start(running);
  ASSERT_TRUE(fs::is_directory(gone) && fs::is_directory(live));
  killed.Kill();
  // Folders of earlier programs, without an owner's lock: a day old (one
  // holding a file that is not a history's) and fresh.
  const auto earlier = [&](const std::string& suffix, std::vector<std::string> names, bool old) {
    const fs::path folder = temp / ("ZuzudovTemp." + suffix);
    fs::create_directory(folder);
    for (const std::string& name : names) docfile::WriteAll(folder / name, {1});
    if (old) fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(25));
    return folder;
  };
  const fs::path old = earlier("aaaaaa", {"000.tmp.aaaaaa", "001.tmp.aaaaaa", "new.tmp.aaaaaa"}, true);
  const fs::path oldForeign = earlier("bbbbbb", {"001.tmp.bbbbbb", "notes.txt"}, true);
  const fs::path fresh = earlier("cccccc", {"owner.new"}, false);

  selfprogram::SelfProgram next({"FENRA_UNDO_OTHER=1"});
  const fs::path nextFolder = start(next);
  EXPECT_FALSE(fs::exists(gone)) << "the killed program's folder stayed";
  EXPECT_FALSE(fs::exists(old));
  ASSERT_TRUE(fs::exists(oldForeign / "notes.txt"));
  EXPECT_EQ(docfile::FolderNames(oldForeign), std::vector<std::string>{"notes.txt"});
  EXPECT_TRUE(fs::exists(fresh / "owner.new")) << "a folder being made was cleared";
  EXPECT_TRUE(fs::exists(live / "owner.lock")) << "a running program's folder was cleared";
  EXPECT_TRUE(fs::is_directory(nextFolder));
  running.Kill();
  next.Kill();
}

// The system removes the user's runtime folder at the last logout while
// programs started before run on. The steps were kept there: every edit
// after it went showed a message and Undo brought nothing back. They are
// kept in the temporary folder: the program comes back, nothing is said.
TEST_F(UndoTest, TheStepsOutliveTheRuntimeFolder) {
  namespace fs = std::filesystem;
  const fs::path run = dir / "run", tmp = dir / "tmp";
  for (const fs::path& folder : {run, tmp}) {
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all);
  }
  environment::ScopedEnv runtime("XDG_RUNTIME_DIR", run.string());
  environment::ScopedEnv tmpdir("TMPDIR", tmp.string());
  std::vector<CString> told;
  SetUndoFolderGoneNotice([&](const CString& folder) { told.push_back(folder); });
  doctest::TestDoc t;
  CUndoHistory& h = t.doc.m_undo;
  Edit(t);
  Edit(t, BLOCK_TYPE_OR);
  fs::remove_all(run);
  Edit(t, BLOCK_TYPE_NOT);
  const std::vector<BYTE> program = docfile::SaveBytes(t.doc);
  t.doc.DeleteContents();   // Select All, Delete
  ASSERT_TRUE(h.SaveSnapshot(&t.doc));
  EXPECT_TRUE(h.Undo());
  EXPECT_EQ(docfile::SaveBytes(t.doc), program);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.Undo());
  EXPECT_EQ(Blocks(t.doc), 0);
  EXPECT_TRUE(messages.empty()) << messages.front().ToUtf8();
  EXPECT_TRUE(told.empty());
  SetUndoFolderGoneNotice(nullptr);
}

// Where the history's folder goes all the same (the temporary folder was
// cleared while the program ran), the steps on disk go with it, but the
// history keeps the last step and the state before it in memory: the step
// just made, or the one made before the folder went, can still be undone,
// and the drawing never changes for a failure. No edit and no Undo shows a
// message; the information window says how many steps Undo and Redo lost.
TEST_F(UndoTest, AHistoryWhoseFolderWentCanStillUndoItsLastStep) {
  namespace fs = std::filesystem;
  std::vector<std::string> told;
  SetUndoFolderGoneNotice([&](const CString& text) { told.push_back(text.ToUtf8()); });
  const auto lostWords = [](const CString& folder, int nUndo, int nRedo) {
    return CString::Formatted(CoreText(coretext::UNDO_FOLDER_GONE).GetString(), folder.GetString(), nUndo, nRedo)
        .ToUtf8();
  };
  struct Case {
    const char* name;
    int nUndosBefore;  // of three edits, undone before the folder goes
    bool bEditAfter;   // an edit after it went (Select All, Delete), then Undo
    int nLostUndo, nLostRedo;
  } cases[] = {
      {"Undo after the folder went", 0, false, 2, 0},
      {"an edit after the folder went, then Undo", 0, true, 2, 0},
      {"Undo with a step to redo", 1, false, 1, 1},
      {"an edit with a step to redo", 1, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    doctest::TestDoc t;
    CUndoHistory& h = t.doc.m_undo;
    Edit(t);
    Edit(t, BLOCK_TYPE_OR);
    Edit(t, BLOCK_TYPE_NOT);
    std::vector<std::vector<BYTE>> states = {docfile::SaveBytes(t.doc)};
    for (int i = 0; i < c.nUndosBefore; ++i) {
      ASSERT_TRUE(h.Undo());
      states.insert(states.begin(), docfile::SaveBytes(t.doc));
    }
    ASSERT_TRUE(h.Undo());
    const std::vector<BYTE> before = docfile::SaveBytes(t.doc);
    ASSERT_TRUE(h.Redo());
    const CString lost = h.GetFolder();
    fs::remove_all(FolderOf(h));

    std::vector<BYTE> undone = before;
    if (c.bEditAfter) {
      undone = docfile::SaveBytes(t.doc);
      t.doc.DeleteContents();
      ASSERT_TRUE(h.SaveSnapshot(&t.doc));
    }
    EXPECT_TRUE(h.CanUndo());
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(docfile::SaveBytes(t.doc), undone) << "the last step was not undone";
    EXPECT_TRUE(fs::is_directory(FolderOf(h)));
    // Redo brings the step back; no more than the kept ones remain.
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(Blocks(t.doc), c.bEditAfter ? 0 : 3 - c.nUndosBefore);
    EXPECT_FALSE(h.CanRedo());
    ASSERT_TRUE(h.Undo());
    if (!c.bEditAfter) {
      EXPECT_FALSE(h.CanUndo());
    }
    EXPECT_TRUE(messages.empty()) << messages.front().ToUtf8();
    EXPECT_EQ(told, std::vector<std::string>{lostWords(lost, c.nLostUndo, c.nLostRedo)});
  }
  SetUndoFolderGoneNotice(nullptr);
}

// With every step kept in memory, nothing is lost: the history goes on in a
// new folder and the user is told nothing.
TEST_F(UndoTest, AFolderThatWentWithNothingLostSaysNothing) {
  namespace fs = std::filesystem;
  std::vector<CString> told;
  SetUndoFolderGoneNotice([&](const CString& text) { told.push_back(text); });
  doctest::TestDoc t;
  ASSERT_TRUE(t.doc.OnNewDocument());
  const std::vector<BYTE> made = docfile::SaveBytes(t.doc);
  Edit(t);
  fs::remove_all(FolderOf(t.doc.m_undo));
  ASSERT_TRUE(t.doc.m_undo.Undo());
  EXPECT_EQ(docfile::SaveBytes(t.doc), made);
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(messages.empty());
  SetUndoFolderGoneNotice(nullptr);
}

TEST_F(UndoTest, ClosingDeletesNothingItDidNotMake) {
  const std::filesystem::path temp = GetUserTempFolder().ToUtf8();
  const std::filesystem::path lcd = temp / "lcd.dat.keep";
  docfile::WriteAll(lcd, {7});
  {
    doctest::TestDoc t;
    Edit(t);
  }
  EXPECT_TRUE(std::filesystem::exists(lcd));
  std::filesystem::remove(lcd);
}

// Snapshot files are reached by their own names only: a link put in the
// place of the snapshot being written (to a file of the user's) is not
// written through, and one in the place of a stored step (to another
// program) is not read: Undo reports it and keeps the drawing.
TEST_F(UndoTest, SnapshotFilesAreNeverReachedThroughALink) {
  namespace fs = std::filesystem;
  doctest::TestDoc t;
  CUndoHistory& h = t.doc.m_undo;
  Edit(t);
  const std::vector<BYTE> kept{'k', 'e', 'p', 't'};
  docfile::WriteAll(dir / "private.txt", kept);
  const fs::path folder = FolderOf(h).parent_path();   // without its closing '/'
  fs::create_symlink(dir / "private.txt", folder / ("new.tmp" + folder.extension().string()));
  Edit(t);
  EXPECT_EQ(docfile::ReadAll(dir / "private.txt"), kept) << "the snapshot was written through the link";
  EXPECT_EQ(h.GetCurrentIndex(), 2);

  doctest::TestDoc other;
  for (int i = 0; i < 5; ++i) other.Add(BLOCK_TYPE_OR);
  ASSERT_TRUE(other.doc.OnSaveDocument(PathString(dir / "other.qfb")));
  fs::remove(h.GetSnapshotPath(1).ToUtf8());
  fs::create_symlink(dir / "other.qfb", h.GetSnapshotPath(1).ToUtf8());
  const std::vector<BYTE> before = docfile::SaveBytes(t.doc);
  EXPECT_FALSE(h.Undo()) << "the step was read through the link";
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(docfile::SaveBytes(t.doc), before);
  EXPECT_EQ(h.GetCurrentIndex(), 2);
}

// Where no private temporary folder can be had (the temporary folder is a
// file here), no step is stored on disk, the current folder included: the
// steps are kept in memory, Undo takes them back one at a time, and the user
// is told once in the program's life, naming the folder, however many edits
// in however many documents follow: through the program's notice, else in
// one message.
TEST_F(UndoTest, WithoutAPrivateTemporaryFolderTheStepsAreKeptInMemoryAndTheUserIsToldOnce) {
  namespace fs = std::filesystem;
  docfile::WriteAll(dir / "plain", {1});
  fs::create_directory(dir / "current");
  struct InFolder {
    fs::path saved = fs::current_path();
    ~InFolder() { fs::current_path(saved); }
  } inFolder;
  fs::current_path(dir / "current");
  environment::ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  environment::ScopedEnv tmp("TMPDIR", (dir / "plain").string());
  const CString folder = CString::FromUtf8((dir / "plain" / ("fenra-" + std::to_string(::getuid()))).string());
  std::vector<CString> told;
  CUndoHistory::SetUnavailableNotice([&](const CString& named) { told.push_back(named); });
  {
    doctest::TestDoc a, b;
    for (doctest::TestDoc* t : {&a, &b, &a}) {
      t->Add(BLOCK_TYPE_AND);
      EXPECT_TRUE(t->doc.m_undo.SaveSnapshot(&t->doc));
    }
    ASSERT_TRUE(a.doc.m_undo.Undo());
    EXPECT_EQ(Blocks(a.doc), 1);
    ASSERT_TRUE(a.doc.m_undo.Undo());
    EXPECT_EQ(Blocks(a.doc), 0);
    EXPECT_FALSE(a.doc.m_undo.CanUndo());
    ASSERT_TRUE(a.doc.m_undo.Redo());
    EXPECT_EQ(Blocks(a.doc), 1);
    EXPECT_TRUE(a.doc.m_undo.GetFolder().IsEmpty());
  }
  EXPECT_EQ(told, std::vector<CString>{folder});
  EXPECT_TRUE(messages.empty());

  CUndoHistory::SetUnavailableNotice(nullptr);
  for (int i = 0; i < 2; ++i) {
    doctest::TestDoc t;
    t.Add(BLOCK_TYPE_AND);
    EXPECT_TRUE(t.doc.m_undo.SaveOpenedState(&t.doc));
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].Find(folder), -1) << messages[0].ToUtf8();
  EXPECT_TRUE(fs::is_empty(dir / "current"));
}

// A program opened from a file: its first snapshot is the program as
// opened, and Undo never goes before it (no empty diagram that a save would
// write over the file).
class OpenedUndoTest : public UndoTest {
 protected:
  // A saved program of one AND block, opened into doc.
  void Open(CFenraDoc& doc) {
    doctest::TestDoc t;
    t.Add(BLOCK_TYPE_AND);
    t.doc.m_strProgramName = u"opened";
    ASSERT_TRUE(t.doc.OnSaveDocument(PathString(dir / "a.qfb")));
    ASSERT_TRUE(doc.OnOpenDocument(PathString(dir / "a.qfb")));
  }
  static void EditOpened(CFenraDoc& doc) {
    CActiveDocumentScope scope(&doc);
    std::unique_ptr<CBlockObj> b(doctest::NewBlock(BLOCK_TYPE_OR));
    ASSERT_TRUE(doc.AddBlock(b.get()));
    b.release();
    ASSERT_TRUE(doc.m_undo.SaveSnapshot(&doc));
  }
};

TEST_F(OpenedUndoTest, UndoStopsAtTheProgramAsOpened) {
  CFenraDoc doc;
  ASSERT_NO_FATAL_FAILURE(Open(doc));
  CUndoHistory& h = doc.m_undo;
  EXPECT_EQ(h.GetCurrentIndex(), 1);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.Undo());
  EXPECT_EQ(Blocks(doc), 1);
  EXPECT_FALSE(doc.IsModified());

  ASSERT_NO_FATAL_FAILURE(EditOpened(doc));
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(Blocks(doc), 1);
  EXPECT_EQ(doc.m_strProgramName, CString(u"opened"));
  EXPECT_FALSE(doc.IsModified()) << "the program as opened is no change";
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.Undo());
  EXPECT_EQ(Blocks(doc), 1);
  ASSERT_TRUE(h.Redo());
  EXPECT_EQ(Blocks(doc), 2);
  EXPECT_TRUE(messages.empty());
}

// Thirty edits on an opened program: the steps shift and the program as
// opened, now file 000, is still the first step; one edit more drops it,
// and the state after the first edit becomes the first.
TEST_F(OpenedUndoTest, TheOpenedStepMovesDownWithTheShiftAndThenGoes) {
  CFenraDoc doc;
  ASSERT_NO_FATAL_FAILURE(Open(doc));
  CUndoHistory& h = doc.m_undo;
  for (int i = 1; i <= CUndoHistory::MAX_INDEX; ++i) ASSERT_NO_FATAL_FAILURE(EditOpened(doc));
  EXPECT_EQ(h.GetCurrentIndex(), 30);
  EXPECT_EQ(h.GetFirst(), 0);
  for (int i = 1; i <= 30; ++i) ASSERT_TRUE(h.Undo()) << i;
  EXPECT_EQ(Blocks(doc), 1) << "the program as opened";
  EXPECT_FALSE(h.CanUndo());
  for (int i = 1; i <= 30; ++i) ASSERT_TRUE(h.Redo()) << i;

  ASSERT_NO_FATAL_FAILURE(EditOpened(doc));
  EXPECT_EQ(h.GetFirst(), 0);
  for (int i = 1; i <= 30; ++i) ASSERT_TRUE(h.Undo()) << i;
  EXPECT_EQ(Blocks(doc), 2) << "the state after the first edit";
  EXPECT_FALSE(h.CanUndo());
  EXPECT_TRUE(messages.empty());
}

// The program as opened could not be stored: it cannot come back, and the
// empty diagram must not come in its place.
TEST_F(OpenedUndoTest, AnUnstoredOpenedStepNeverLetsTheEmptyDiagramIn) {
  doctest::TestDoc t;
  CUndoHistory& h = t.doc.m_undo;
  t.Add(BLOCK_TYPE_AND);
  docfile::CUnstorable bad;
  t.doc.m_commentList.AddTail(&bad);
  EXPECT_FALSE(h.SaveOpenedState(&t.doc));
  t.doc.m_commentList.RemoveTail();
  EXPECT_EQ(messages.size(), 1u);
  Edit(t);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.Undo());
  EXPECT_EQ(Blocks(t.doc), 2);
  Edit(t);
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(Blocks(t.doc), 2);
  EXPECT_FALSE(h.CanUndo());
}

}  // namespace
