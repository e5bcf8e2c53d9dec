// File commands on real files: New, Save As, Close, Open, the command line,
// damaged files and the save question when a modified program closes.
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMdiSubWindow>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "platform/core/CoreText.h"
#include "platform/ui/CommonCtrls.h"
#include "shell_fixture.h"
#include "support/files/NamesThatAreNoFile.h"
#include "support/input/SyntheticInput.h"
#include "support/process/AnotherUser.h"
#include "support/table/Rows.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

class ShellFiles : public Shell {
 protected:
  // Blocks through the document's numbering, as placing them in the view does.
  void AddBlocks(CFenraDoc* doc, std::initializer_list<int> types) {
    ForEachRow(types, [&](int t) {
      CBlockObj* b = CreateBlockByType(t);
      ASSERT_NE(b, nullptr) << t;
      ASSERT_TRUE(doc->AddBlock(b)) << t;
      SetNewBlockSize(b);
    });
  }
  static std::vector<std::pair<int, int>> TypesAndNumbers(CFenraDoc* doc) {
    std::vector<std::pair<int, int>> v;
    for (CObject* p : doc->m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      v.emplace_back(b->m_nType, b->m_nId);
    }
    return v;
  }
  // The answers are taken in the order they are queued: the file dialog's
  // first, then (thenBox != 0) that of a message box following it.
  void SaveAs(const CString& path, int thenBox = 0) {
    CTestAnswers::PushFileDialog({path});
    if (thenBox) CTestAnswers::PushMessageBox(thenBox);
    Command(ID_FILE_SAVE_AS);
  }
  void Open(const CString& path, int thenBox = 0) {
    CTestAnswers::PushFileDialog({path});
    if (thenBox) CTestAnswers::PushMessageBox(thenBox);
    Command(ID_FILE_OPEN);
  }
  QString ChildTitle() {
    auto list = Frame()->GetMdiArea()->subWindowList();
    return list.isEmpty() ? QString() : list.front()->windowTitle();
  }
};

// A new program of either kind, saved to a folder, closed and opened again:
// its window shows the file name and holds the same blocks in the same kind.
TEST_F(ShellFiles, SavedProgramOpensAgainWithItsNameKindAndBlocks) {
  struct Case {
    UINT newCommand;
    const char* file;
    int kind;
    std::initializer_list<int> types;
  } cases[] = {
      {ID_FILE_NEW, "program.qfb", LANGUAGE_FBD, {BLOCK_TYPE_IN, BLOCK_TYPE_AND, BLOCK_TYPE_OUT}},
      {ID_FILE_NEW_LADDER, "rungs.qld", LANGUAGE_LAD, {BLOCK_TYPE_MAKE, BLOCK_TYPE_RELAYCOIL}},
  };
  Start();
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.file);
    CTestAnswers::Reset();
    Command(c.newCommand);
    CFenraDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    AddBlocks(doc, c.types);
    EXPECT_TRUE(doc->IsModified());
    const auto before = TypesAndNumbers(doc);
    const CString path = PathOf(c.file);
    SaveAs(path);
    ASSERT_TRUE(fs::exists(m_dir / c.file));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
    // The window and the main window show the new name, nothing of the old.
    EXPECT_EQ(ChildTitle().toStdString(), c.file);
    EXPECT_EQ(Window()->windowTitle().toStdString(), std::string("BrevantEditor - [") + c.file + "]");

    Command(ID_FILE_CLOSE);   // not modified: nothing is asked
    QApplication::processEvents();
    ASSERT_EQ(Children(), 0);
    EXPECT_EQ(GetActiveDocument(), nullptr);

    g_wHardwareCode = 0x1188;   // opening makes the file's model current again
    Open(path);
    ASSERT_EQ(Children(), 1);
    doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_nLanguage, c.kind);
    EXPECT_EQ(TypesAndNumbers(doc), before);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(g_wHardwareCode, doc->m_hardware.m_wModel);
    EXPECT_EQ(doc->m_hardware.m_wModel, DEFAULT_HARDWARE_CODE);
    EXPECT_TRUE(ChildTitle().contains(c.file)) << ChildTitle().toStdString();
    EXPECT_TRUE(Frame()->GetMdiArea()->subWindowList().front()->isMaximized());
    EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
    Command(ID_FILE_CLOSE);
    QApplication::processEvents();
  });
}

// A new program of either kind has one page the size of the screen.
TEST_F(ShellFiles, ANewProgramsPageIsTheScreensSize) {
  Start();
  int cx = 0, cy = 0;
  GetDisplaySize(&cx, &cy);
  ASSERT_GT(cx, 0);
  for (UINT command : {ID_FILE_NEW, ID_FILE_NEW_LADDER}) {
    Command(command);
    CFenraDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_sizePage.cx, cx) << command;
    EXPECT_EQ(doc->m_sizePage.cy, cy) << command;
    EXPECT_EQ(CRect(doc->m_rcDiagram), CRect(0, 0, cx, cy)) << command;
    Command(ID_FILE_CLOSE);
    QApplication::processEvents();
  }
}

// A damaged or unreadable program file gives one message and no window; the
// program goes on as before.
TEST_F(ShellFiles, DamagedFileShowsOneMessageAndOpensNoWindow) {
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN, BLOCK_TYPE_OR, BLOCK_TYPE_OUT});
  SaveAs(PathOf("good.qfb"));
  Command(ID_FILE_CLOSE);
  QApplication::processEvents();
  std::string good;
  {
    std::ifstream in(m_dir / "good.qfb", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"truncated.qfb", good.substr(0, good.size() / 2)},
      {"noise.qfb", std::string(300, '\x7f')},
      {"empty.qld", std::string()},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.file);
    std::ofstream(m_dir / c.file, std::ios::binary) << c.bytes;
    CTestAnswers::Reset();
    Open(PathOf(c.file), IDOK);
    EXPECT_TRUE(m_app->m_pFbdTemplate->GetDocuments().empty());
    auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].text.IsEmpty());
    EXPECT_EQ(Children(), 0);
    EXPECT_EQ(GetActiveDocument(), nullptr);
    EXPECT_EQ(Frame()->m_nOpenDocuments, 0);
  });
  // A missing file as well.
  CTestAnswers::Reset();
  Open(PathOf("missing.qfb"), IDOK);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);
  EXPECT_EQ(Children(), 0);
}

// In Chinese the messages about a file that does not open are Chinese, and
// an English start afterwards has them in English again.
TEST_F(ShellFiles, FileErrorsSpeakTheInterfaceLanguage) {
  std::ofstream(m_dir / "noise.qfb", std::ios::binary) << std::string(300, '\x7f');
  struct Case {
    const char16_t* settings;
    const char* file;
    const char16_t* want;
  } cases[] = {
      {u"language=zh_CN\n", "noise.qfb", u"\"noise.qfb\" 不是程序文件。"},
      {u"language=zh_CN\n", "missing.qfb", u"找不到文件 \""},
      {u"language=en_US\n", "noise.qfb", u"\"noise.qfb\" is not a program file."},
      {u"language=en_US\n", "missing.qfb", u"The file \""},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.file);
    WriteSettings(c.settings);
    Start();
    CTestAnswers::Reset();
    Open(PathOf(c.file), IDOK);
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.Find(c.want), 0) << boxes[0].text.ToUtf8();
    TearDownApp();
  });
  // What no sheet can hold is named in the interface's language too.
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN});
  static_cast<CBlockObj*>(GetActiveDocument()->m_blockList.GetHead())->m_ptPos = {60000, 60000};
  SaveAs(PathOf("far.qfb"));
  TearDownApp();
  const struct {
    const char16_t* settings;
    const char16_t* want;
  } far[] = {{u"language=zh_CN\n", u"\u5757 I000 \u4f4d\u4e8e (60000, 60000), \u8d85\u51fa\u4e86 100 "
                                    u"\u9875\u7684\u6700\u5927\u56fe\u7eb8"},
             {u"language=en_US\n", u"the block I000 at (60000, 60000) lies beyond the largest sheet of 100 pages"}};
  ForEachRow(far, [&](const auto& c) {
    WriteSettings(c.settings);
    Start();
    CTestAnswers::Reset();
    Open(PathOf("far.qfb"), IDOK);
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find(c.want), -1) << boxes[0].text.ToUtf8();
    TearDownApp();
  });
}

// A text of the model keeps its number to itself: a window text of the same
// number would share its place in the Chinese table, and one of the two
// would show the other's words.
TEST_F(ShellFiles, ModelTextsShareNoNumberWithWindowTexts) {
  Start();
  for (const UINT nId : CoreTextIds()) {
    CString window;
    EXPECT_FALSE(AfxGetResources().LoadString(nId, window)) << nId << ": " << window.ToUtf8();
  }
}

// Each Chinese text of the model (file errors, why a program is not sent)
// keeps the English one's places for names and numbers, in order.
TEST_F(ShellFiles, ChineseFileTextsKeepTheirNamePlaces) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  for (UINT nId : CoreTextIds()) {
    const CString english = CoreTextEnglish(nId), chinese = CoreText(nId);
    EXPECT_NE(chinese, english) << nId;
    auto places = [](const CString& t) {
      std::string kinds;
      for (int at = t.Find(u'%'); at >= 0; at = t.Find(u'%', at + 2)) {
        const CString place = t.Mid(at, 2);
        EXPECT_TRUE(place == CString(u"%s") || place == CString(u"%d")) << place.ToUtf8();
        kinds += place.ToUtf8();
      }
      return kinds;
    };
    EXPECT_EQ(places(chinese), places(english)) << nId;
  }
}

// Damaged clipboard data are refused in the interface language, with the
// reason in its place and one full stop: bytes after the last item (the
// records' own check) and records cut short (the archive's).
TEST_F(ShellFiles, DamagedClipboardDataAreRefusedInTheInterfaceLanguage) {
  const struct {
    const char* name;
    const char16_t* settings;
    const char16_t* start;
  } languages[] = {{"english", u"", u"The clipboard data are damaged and cannot be pasted: "},
                   {"chinese", u"language=zh_CN\n", u"\u526a\u8d34\u677f\u6570\u636e\u5df2\u635f\u574f, "
                                                   u"\u65e0\u6cd5\u7c98\u8d34: "}};
  ForEachRow(languages, [&](const auto& language) {
    WriteSettings(language.settings);
    Start();
    Command(ID_FILE_NEW);
    ASSERT_NE(ActiveView(), nullptr);
    AddBlocks(ActiveView()->GetDocument(), {BLOCK_TYPE_AND});
    Command(ID_EDIT_SELECT_ALL);
    const std::vector<BYTE> records = ActiveView()->CopySelection();
    ASSERT_FALSE(records.empty());
    std::vector<BYTE> longer = records, shorter(records.begin(), records.end() - 1);
    longer.push_back(0);
    for (const std::vector<BYTE>& bytes : {longer, shorter}) {
      CTestAnswers::Reset();
      EXPECT_FALSE(ActiveView()->PasteRecords(bytes.data(), bytes.size(), FALSE));
      const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
      ASSERT_EQ(boxes.size(), 1u);
      const CString text = boxes[0].text;
      EXPECT_EQ(text.Find(language.start), 0) << text.ToUtf8();
      const CString end = text.Right(2);
      EXPECT_TRUE(end.Right(1) == CString(language.start[0] == u'T' ? u"." : u"\u3002") &&
                  end.Left(1) != CString(u".") && end.Left(1) != CString(u"\u3002"))
          << text.ToUtf8();
    }
    TearDownApp();
  });
}

// A save over another user's file in a shared folder where only a file's
// owner may replace it (as /tmp) names that reason in the Chinese interface
// too, with the file and the folder in their places; the file stays.
TEST_F(ShellFiles, ASaveOverAnotherUsersFileInASharedFolderSaysWhyInChinese) {
  using namespace anotheruser;
  if (!CanSwitch()) GTEST_SKIP() << "not run as the superuser: no file of another user can be made here";
  fs::permissions(m_dir, fs::perms::all);
  const fs::path shared = m_dir / "shared", file = shared / "theirs.qfb";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  std::ofstream(file) << "old";
  ASSERT_EQ(::chown(file.c_str(), kMember, kOwnerGroup), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  WriteSettings(u"language=zh_CN\n");
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN});
  // The save as the user whose program this is (not the superuser, who may
  // replace any file).
  const Result r = RunAs(kOwner, kOwnerGroup, {}, [&] {
    CTestAnswers::Reset();
    CTestAnswers::PushMessageBox(IDOK);
    if (GetActiveDocument()->DoSave(CString::FromUtf8(file.string()))) return std::string("saved");
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    return boxes.size() == 1 ? boxes[0].text.ToUtf8() : std::to_string(boxes.size()) + " messages";
  });
  ASSERT_TRUE(r.ran);
  const std::string reason = "无法写入 \"" + file.string() + "\": 它是另一个用户的文件, 在文件夹 \"" + shared.string() +
                             "\" 中只有文件的所有者才能替换它。";
  EXPECT_NE(r.said.find(reason), std::string::npos) << r.said;
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(ShellFiles, ProgramNamedOnTheCommandLineOpensMaximised) {
  Start();
  Command(ID_FILE_NEW_LADDER);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_MAKE, BLOCK_TYPE_RELAYCOIL});
  SaveAs(PathOf("start.qld"));
  m_app->m_pMainWnd->SendMessage(WM_CLOSE);
  m_app->ExitInstance();
  m_app.reset();
  QApplication::processEvents();

  CTestAnswers::Reset();
  Start({PathOf("start.qld")});
  ASSERT_EQ(Children(), 1);
  EXPECT_TRUE(Frame()->GetMdiArea()->subWindowList().front()->isMaximized());
  CFenraDoc* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_nLanguage, LANGUAGE_LAD);
  EXPECT_EQ(doc->m_blockList.GetCount(), 2);
  EXPECT_TRUE(Window()->windowTitle().contains("start.qld")) << Window()->windowTitle().toStdString();
  EXPECT_TRUE(CTestAnswers::Log().empty());
}

// A file is open in one window at most. Opened again, by any way a file is
// opened, its window comes to the front with the changes not yet saved;
// a second window saving over the first's changes is not possible.
TEST_F(ShellFiles, FileOpenAlreadyComesToTheFrontInsteadOfOpeningTwice) {
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN});
  const CString path = PathOf("once.qfb");
  SaveAs(path);
  CFenraDoc* doc = GetActiveDocument();
  CMDIChildWnd* window = Frame()->MDIGetActive();
  AddBlocks(doc, {BLOCK_TYPE_AND});   // changed, not saved
  fs::create_directories(m_dir / "sub");
  fs::create_symlink(m_dir / "once.qfb", m_dir / "link.qfb");
  const CString spelledOtherwise = PathOf("sub/../once.qfb");
  const CString relative = CString::FromUtf8(fs::relative(m_dir / "once.qfb").string());

  struct Way {
    const char* name;
    std::function<void()> open;
  } ways[] = {
      {"File/Open", [&] { Open(path); }},
      {"File/Open, another spelling", [&] { Open(spelledOtherwise); }},
      {"File/Open, a link to it", [&] { Open(PathOf("link.qfb")); }},
      {"recent file", [&] { Command(ID_FILE_MRU_FILE1); }},
      {"command line", [&] {
         CCommandLineInfo info;
         info.m_nShellCommand = CCommandLineInfo::FileOpen;
         info.m_strFileName = relative;
         m_app->ProcessShellCommand(info);
       }},
      {"handed over by a later start", [&] { m_app->OpenHandedOverFiles({path}); }},
      {"dropped on the window", [&] {
         CStringArray files;
         files.Add(path);
         Frame()->OnDropFiles(files);
       }},
  };
  ForEachRow(ways, [&](const Way& way) {
    SCOPED_TRACE(way.name);
    Command(ID_FILE_NEW);   // another program in front
    ASSERT_NE(Frame()->MDIGetActive(), window);
    way.open();
    Pump();
    m_app->RunIdle();
    EXPECT_EQ(Frame()->MDIGetActive(), window);
    EXPECT_EQ(GetActiveDocument(), doc);
    EXPECT_EQ(m_app->m_pFbdTemplate->GetDocuments().size(), 2u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_blockList.GetCount(), 2);
    EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
    // The other program goes again.
    Command(AFX_IDM_FIRST_MDICHILD + 1);
    GetActiveDocument()->SetModifiedFlag(FALSE);
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Children(), 1);
  });
}

// "Select hardware" leaves the Options menu with the first program, however
// it comes: New, File/Open, the command line, a recent file, a dropped file or
// one handed over by a later start; in both interface languages.
TEST_F(ShellFiles, OptionsMenuHasNoSelectHardwareHoweverTheProgramCame) {
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN});
  const CString path = PathOf("menu.qfb");
  SaveAs(path);
  TearDownApp();

  struct Way {
    const char* name;
    std::function<void()> open;
  } ways[] = {
      {"File/New", [&] { Command(ID_FILE_NEW); }},
      {"File/New Ladder", [&] { Command(ID_FILE_NEW_LADDER); }},
      {"File/Open", [&] { Open(path); }},
      {"command line", [] {}},
      {"recent file", [&] { Command(ID_FILE_MRU_FILE1); }},
      {"handed over by a later start", [&] { m_app->OpenHandedOverFiles({path}); }},
      {"dropped on the window", [&] {
         CStringArray files;
         files.Add(path);
         Frame()->OnDropFiles(files);
       }},
  };
  for (const char16_t* settings : {u"language=en_US\n", u"language=zh_CN\n"}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      SCOPED_TRACE(CString(settings).ToUtf8());
      WriteSettings(settings);
      const bool bCommandLine = std::string(way.name) == "command line";
      Start(bCommandLine ? std::vector<CString>{path} : std::vector<CString>{});
      way.open();
      Pump();
      m_app->RunIdle();
      ASSERT_EQ(Children(), 1);
      CMenu* menu = Frame()->GetMenu();
      ASSERT_NE(menu, nullptr);
      EXPECT_FALSE(menu->FindCommand(32819, nullptr, nullptr));
      // What the menu bar shows: the Options popup, its items listed as when opened.
      QStringList shown;
      for (QAction* a : Window()->menuBar()->actions()) {
        QMenu* popup = a->menu();
        if (!popup || !(a->text().contains("&Options") || a->text().contains(QString::fromUtf8("选项")))) continue;
        emit popup->aboutToShow();
        for (QAction* item : popup->actions()) shown << item->text();
      }
      EXPECT_EQ(shown.size(), 5) << shown.join(" | ").toStdString();
      EXPECT_FALSE(shown.contains("Select hardware")) << shown.join(" | ").toStdString();
      EXPECT_FALSE(shown.contains(QString::fromUtf8("选择硬件"))) << shown.join(" | ").toStdString();
      TearDownApp();
    }
  }
}

// Closing a modified program asks; Yes saves it, to its file or, for a
// program never saved, under the name the user gives.
TEST_F(ShellFiles, ClosingAModifiedProgramAndAnsweringYesSavesIt) {
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN});
  CTestAnswers::PushMessageBox(IDYES);
  CTestAnswers::PushFileDialog({PathOf("first.qfb")});
  Command(ID_FILE_CLOSE);
  QApplication::processEvents();
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);
  auto files = CTestAnswers::Shown(CModalRecord::FileDialog);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Children(), 0);
  ASSERT_TRUE(fs::exists(m_dir / "first.qfb"));

  // Opened, changed and closed: Yes writes the change into the same file.
  CTestAnswers::Reset();
  Open(PathOf("first.qfb"));
  ASSERT_EQ(GetActiveDocument()->m_blockList.GetCount(), 1);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_AND, BLOCK_TYPE_OUT});
  CTestAnswers::PushMessageBox(IDYES);
  Command(ID_FILE_CLOSE);
  QApplication::processEvents();
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.Find(u"first.qfb"), -1) << boxes[0].text.ToUtf8();
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::FileDialog).size() == 1u);   // only the Open dialog
  EXPECT_EQ(Children(), 0);
  Open(PathOf("first.qfb"));
  ASSERT_NE(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveDocument()->m_blockList.GetCount(), 3);
}

// A save that cannot be written is reported once; the program stays open
// and modified, and nothing is left behind.
TEST_F(ShellFiles, FailedSaveIsReportedAndKeepsTheProgramModified) {
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN});
  SaveAs(PathOf("no-such-folder/x.qfb"), IDOK);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);
  ASSERT_NE(GetActiveDocument(), nullptr);
  EXPECT_TRUE(GetActiveDocument()->IsModified());
  EXPECT_TRUE(GetActiveDocument()->GetPathName().IsEmpty());
  EXPECT_EQ(Children(), 1);
}

// Save As onto a name that is no file (a folder, a named pipe, a device, a
// socket) is refused with a message that says what it is, and the name stays
// what it was: saving replaced a device by a file. A place that cannot be
// written says so and why, in the system's words: it said that the file
// "was not found". Either way the program keeps its name and its changes.
TEST_F(ShellFiles, SaveAsOntoANameThatIsNoFileOrIntoAPlaceThatCannotBeWrittenSaysWhy) {
  Start();
  Command(ID_FILE_NEW);
  CFenraDoc* doc = GetActiveDocument();
  AddBlocks(doc, {BLOCK_TYPE_IN});
  SaveAs(PathOf("kept.qfb"));
  AddBlocks(doc, {BLOCK_TYPE_OUT});
  std::ofstream(m_dir / "plain") << "x";
  struct Case {
    fs::path target;
    CString why;
  };
  std::vector<Case> cases = {
      {m_dir / "missing" / "x.qfb", u"cannot be written: No such file or directory."},
      {m_dir / "plain" / "x.qfb", u"cannot be written: Not a directory."},
  };
  const std::vector<nofile::Name> names = nofile::Make(m_dir);
  for (const nofile::Name& n : names) cases.push_back({n.path, CString(u"is ") + n.what + u", not a file"});
  auto kinds = [&] {
    std::map<std::string, unsigned> k;
    for (const auto& e : fs::directory_iterator(m_dir)) {
      struct stat st;
      if (::lstat(e.path().c_str(), &st) == 0) k[e.path().filename().string()] = st.st_mode & S_IFMT;
    }
    return k;
  };
  const auto before = kinds();
  nofile::PipeWatchdog watchdog(nofile::PipesOf(names), 5000);
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.target.string());
    CTestAnswers::Reset();
    const CString target = CString::FromUtf8(c.target.string());
    SaveAs(target, IDOK);
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find(u"\"" + target + u"\" "), -1) << boxes[0].text.ToUtf8();
    EXPECT_NE(boxes[0].text.Find(c.why), -1) << boxes[0].text.ToUtf8();
    EXPECT_EQ(GetActiveDocument(), doc);
    EXPECT_EQ(doc->GetPathName(), PathOf("kept.qfb"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(kinds(), before);
  });
  EXPECT_FALSE(watchdog.TimedOut());
  // The kinds made were tried (a failure above stays one); those that could
  // not be made here are said.
  if (const std::string unmade = nofile::Unmade(names); !unmade.empty())
    GTEST_SKIP() << "not tried, since not made here (a device needs the superuser): " << unmade;
}

// A program opened from a file nobody may write (mode 0444; the tests run as
// the superuser, whom the system lets write any file), changed: Ctrl+S, Save
// As onto it and Yes at closing each say in the interface language that it
// is read-only; Ctrl+S replaced it without a word. The file keeps its bytes
// and mode, the program its changes and its window, and it still asks at
// closing.
TEST_F(ShellFiles, ReadOnlyProgramFileIsNotSavedOverInEitherLanguage) {
  struct Case {
    const char16_t* settings;
    const char16_t* refusal;   // after the quoted name
  } cases[] = {
      {u"language=en_US\n", u" cannot be written: it is read-only."},
      {u"language=zh_CN\n", u"无法写入 "},
  };
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN});
  const CString path = PathOf("locked.qfb");
  SaveAs(path);
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(::chmod((m_dir / "locked.qfb").c_str(), 0444), 0);
  std::ifstream in(m_dir / "locked.qfb", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TearDownApp();
  auto expectKept = [&] {
    std::ifstream now(m_dir / "locked.qfb", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(now)), std::istreambuf_iterator<char>()), bytes);
    struct stat st;
    ASSERT_EQ(::stat((m_dir / "locked.qfb").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ASSERT_EQ(Children(), 1);
    EXPECT_TRUE(GetActiveDocument()->IsModified());
    EXPECT_EQ(GetActiveDocument()->m_blockList.GetCount(), 2);
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(CString(c.settings).ToUtf8());
    WriteSettings(c.settings);
    Start();
    Open(path);
    ASSERT_EQ(Children(), 1);
    AddBlocks(GetActiveDocument(), {BLOCK_TYPE_OUT});
    GetActiveDocument()->SetModifiedFlag(TRUE);
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Ctrl+S", [&] { CTestAnswers::PushMessageBox(IDOK); Key(Qt::Key_S, Qt::ControlModifier); }},
        {"Save As", [&] { SaveAs(path, IDOK); }},
        {"closing, Yes", [&] {
           CTestAnswers::PushMessageBox(IDYES);
           CTestAnswers::PushMessageBox(IDOK);
           Command(ID_FILE_CLOSE);
         }},
    };
    for (const auto& [way, save] : ways) {
      SCOPED_TRACE(way);
      CTestAnswers::Reset();
      save();
      const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
      ASSERT_FALSE(boxes.empty());
      const CString& text = boxes.back().text;
      EXPECT_NE(text.Find(u"\"" + path + u"\""), -1) << text.ToUtf8();
      EXPECT_NE(text.Find(c.refusal), -1) << text.ToUtf8();
      expectKept();
    }
    // Still asks at closing; No lets the changes go.
    CTestAnswers::Reset();
    CTestAnswers::PushMessageBox(IDNO);
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);
    EXPECT_EQ(Children(), 0);
    TearDownApp();
  });
  // Under another name it saves.
  Start();
  Open(path);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_OUT});
  CTestAnswers::Reset();
  SaveAs(PathOf("copy.qfb"));
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  EXPECT_FALSE(GetActiveDocument()->IsModified());
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("copy.qfb"));
  EXPECT_TRUE(fs::exists(m_dir / "copy.qfb"));
}

TEST_F(ShellFiles, ToolboxPageRepaintsForAProgramHandedOver) {
  Start();
  Command(ID_FILE_NEW_LADDER);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_MAKE});
  SaveAs(PathOf("handed.qld"));
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Children(), 0);
  CWnd* pPage = Frame()->m_wndWorkBox.GetView(0);
  ASSERT_TRUE(pPage && pPage->GetSafeHwnd());
  ASSERT_TRUE(pPage->IsWindowVisible());
  Pump();
  m_app->OpenHandedOverFiles({PathOf("handed.qld")});
  Pump();
  ASSERT_NE(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveDocument()->m_nLanguage, LANGUAGE_LAD);
  QWidget* pClient = pPage->GetClientWidget();
  const QImage shown = input::ShownImage(pClient), fresh = input::FreshImage(pClient);
  ASSERT_EQ(shown.size(), fresh.size());
  EXPECT_TRUE(shown == fresh) << "the page still shows what it showed without a document";
}

// A saved program is listed under File by its path as the first recent
// file; choosing that item opens it again.
TEST_F(ShellFiles, FileMenuListsTheRecentFilesAndReopensOne) {
  Start();
  Command(ID_FILE_NEW_LADDER);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_MAKE});
  SaveAs(PathOf("recent.qld"));
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Children(), 0);
  QMenu* file = Window()->menuBar()->actions().value(0)->menu();
  ASSERT_NE(file, nullptr);
  emit file->aboutToShow();
  QStringList texts;
  for (QAction* a : file->actions()) texts << a->text();
  EXPECT_TRUE(texts.contains(QString::fromStdU16String((u"&1 " + PathOf("recent.qld")).GetString())))
      << texts.join(" | ").toStdString();
  EXPECT_FALSE(texts.contains("Recent File"));
  Command(ID_FILE_MRU_FILE1);
  ASSERT_EQ(Children(), 1);
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("recent.qld"));
}

// Save As onto the file of another open program would bind two windows to
// one file, each saving over the other: it is refused with a message naming
// the file, and both programs stay as they were. Saving onto the program's
// own file is a save like any other.
TEST_F(ShellFiles, SaveAsOntoAnotherOpenProgramsFileIsRefusedAndBothStayAsTheyWere) {
  Start();
  Command(ID_FILE_NEW);
  CFenraDoc* e1 = GetActiveDocument();
  AddBlocks(e1, {BLOCK_TYPE_IN});
  SaveAs(PathOf("e1.qfb"));
  Command(ID_FILE_NEW);
  CFenraDoc* o1 = GetActiveDocument();
  AddBlocks(o1, {BLOCK_TYPE_AND, BLOCK_TYPE_OR});
  SaveAs(PathOf("o1.qfb"));
  AddBlocks(o1, {BLOCK_TYPE_IN});   // changed since
  o1->SetModifiedFlag(TRUE);
  auto bytesOf = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string e1Bytes = bytesOf(m_dir / "e1.qfb"), o1Bytes = bytesOf(m_dir / "o1.qfb");
  fs::create_directories(m_dir / "sub");
  fs::create_symlink(m_dir / "e1.qfb", m_dir / "link.qfb");
  for (const CString& target : {PathOf("e1.qfb"), PathOf("sub/../e1.qfb"), PathOf("link.qfb")}) {
    SCOPED_TRACE(target.ToUtf8());
    CTestAnswers::Reset();
    SaveAs(target, IDOK);
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find(u"another window"), -1) << boxes[0].text.ToUtf8();
    EXPECT_NE(boxes[0].text.Find(target.Mid(target.ReverseFind(u'/') + 1)), -1) << boxes[0].text.ToUtf8();
    EXPECT_EQ(GetActiveDocument(), o1);
    EXPECT_EQ(o1->GetPathName(), PathOf("o1.qfb"));
    EXPECT_TRUE(o1->IsModified());
    EXPECT_EQ(o1->m_blockList.GetCount(), 3);
    EXPECT_EQ(e1->GetPathName(), PathOf("e1.qfb"));
    EXPECT_EQ(e1->m_blockList.GetCount(), 1);
    EXPECT_EQ(bytesOf(m_dir / "e1.qfb"), e1Bytes);
    EXPECT_EQ(bytesOf(m_dir / "o1.qfb"), o1Bytes);
    EXPECT_EQ(AfxFindOpenDocument(PathOf("e1.qfb").GetString()), e1);
    EXPECT_EQ(Children(), 2);
  }
  // The Window menu names each file once.
  QStringList titles;
  for (QMdiSubWindow* w : Frame()->GetMdiArea()->subWindowList()) titles << w->windowTitle();
  EXPECT_EQ(titles.filter("e1.qfb").size(), 1) << titles.join(" | ").toStdString();
  // Onto its own file: saved, no message.
  CTestAnswers::Reset();
  SaveAs(PathOf("o1.qfb"));
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  EXPECT_FALSE(o1->IsModified());
  EXPECT_NE(bytesOf(m_dir / "o1.qfb"), o1Bytes);
  EXPECT_EQ(o1->GetPathName(), PathOf("o1.qfb"));
}

// A program opened by a relative name (the command line in its folder,
// File/Open) is kept in the recent-file list by its whole path, so that the
// entry opens it from a program started anywhere else.
TEST_F(ShellFiles, RecentFilesKeepTheWholePathOfAProgramOpenedByARelativeName) {
  Start();
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_IN});
  SaveAs(PathOf("a.qfb"));
  Command(ID_FILE_NEW);
  AddBlocks(GetActiveDocument(), {BLOCK_TYPE_AND});
  SaveAs(PathOf("b.qfb"));
  Command(ID_FILE_CLOSE);
  Command(ID_FILE_CLOSE);
  TearDownApp();
  const fs::path before = fs::current_path();
  fs::current_path(m_dir);
  Start({u"a.qfb"});
  ASSERT_EQ(Children(), 1);
  Open(u"./b.qfb");
  ASSERT_EQ(Children(), 2);
  fs::current_path(before);
  CRecentFileList& recent = *m_app->m_pRecentFileList;
  ASSERT_GE(recent.GetSize(), 2);
  EXPECT_EQ(recent[0], PathOf("b.qfb"));
  EXPECT_EQ(recent[1], PathOf("a.qfb"));
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("b.qfb"));
  // Stored so at the end, and taken again by a program started from another folder.
  TearDownApp();
  Start();
  Command(ID_FILE_MRU_FILE1 + 1);
  ASSERT_EQ(Children(), 1);
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("a.qfb"));
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
}

}  // namespace
