// Where the folder of the file locks cannot be used (it is a plain file), a
// program keeps nobody from its files: it says so once in the information
// window, in the user's language, naming the folder, and opens and saves
// files as before.
#include <optional>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/process/Environment.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

class FileLocks : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    std::ofstream(m_dir / "locks") << "not a folder";
    setenv("FENRA_LOCKS", (m_dir / "locks").c_str(), 1);
  }
  void TearDown() override {
    Shell::TearDown();
    unsetenv("FENRA_LOCKS");
  }
  static int Count(const CString& text, const CString& part) {
    int n = 0;
    for (int at = text.Find(part); at != -1; at = text.Find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(FileLocks, AFolderOfLocksThatCannotBeUsedIsToldOnceInTheInformationWindow) {
  struct Case {
    const char16_t* settings;
    const char16_t* said;
  };
  for (const Case& c : {Case{u"language=en_US\n",
                             u"cannot be used: a file open here is not kept from being opened in another program window."},
                        Case{u"language=zh_CN\n", u"无法使用: 此处打开的文件不会被阻止在另一个程序窗口中打开。"}}) {
    SCOPED_TRACE(CString(c.settings).ToUtf8());
    WriteSettings(c.settings);
    Start();
    Command(ID_FILE_NEW);
    for (const char* name : {"a.qfb", "b.qfb"}) {
      CTestAnswers::PushFileDialog({PathOf(name)});
      Command(ID_FILE_SAVE_AS);
    }
    Command(ID_FILE_CLOSE);
    CTestAnswers::PushFileDialog({PathOf("a.qfb")});
    Command(ID_FILE_OPEN);
    ASSERT_EQ(Children(), 1) << "the file did not open";
    EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
    EXPECT_TRUE(Frame()->IsInfoWindowVisible());
    const CString text = Frame()->m_wndInfoBar.m_wndEdit.GetWindowText();
    EXPECT_EQ(Count(text, c.said), 1) << text.ToUtf8();
    EXPECT_EQ(Count(text, PathOf("locks")), 1) << text.ToUtf8();
    TearDownApp();
  }
}

// A start where no folder can be the user's own (another user made their
// names first: here files stand in them): the program says once each what is
// off, in the user's language and naming the folder: files opened from the
// desktop do not come to it, files open here are not kept from others, and
// there is no undo; it opens and edits files as before, and asks nothing.
TEST_F(FileLocks, AStartWithoutAnyFolderOfItsOwnTellsOnceWhatIsOff) {
  const std::string uid = std::to_string(::getuid());
  fs::create_directories(m_dir / "root" / "tmp");
  std::ofstream(m_dir / "root" / "tmp" / ("fenra-" + uid)) << "taken";
  std::ofstream(m_dir / "tmp") << "taken";
  const CString shared = CString::FromUtf8((m_dir / "root" / "tmp" / ("fenra-" + uid)).string());
  const CString temp = CString::FromUtf8((m_dir / "tmp" / ("fenra-" + uid)).string());
  environment::ScopedEnv root("FENRA_RUNTIME_ROOT", (m_dir / "root").string());
  environment::ScopedEnv locks("FENRA_LOCKS", std::nullopt);
  environment::ScopedEnv instance("FENRA_INSTANCE", std::nullopt);
  environment::ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  struct Case {
    const char16_t* settings;
    std::vector<std::u16string> said;
  };
  for (const Case& c :
       {Case{u"language=en_US\n",
             {u"cannot be used: a file opened from the desktop opens in a program window of its own",
              u"cannot be used: a file open here is not kept from being opened in another program window.",
              u"cannot be used): the steps of editing are kept in memory, so Undo and Redo still take them one at a "
              u"time."}},
        Case{u"language=zh_CN\n",
             {u"无法使用: 从桌面打开的文件会在单独的程序窗口中打开", u"无法使用: 此处打开的文件不会被阻止在另一个程序窗口中打开。",
              u"无法使用): 编辑步骤保存在内存中, 撤销和重做仍然逐步进行。"}}}) {
    SCOPED_TRACE(CString(c.settings).ToUtf8());
    WriteSettings(c.settings);
    Start();
    {
      environment::ScopedEnv tmp("TMPDIR", (m_dir / "tmp").string());
      Command(ID_FILE_NEW);
      for (const char* name : {"a.qfb", "b.qfb"}) {
        CTestAnswers::PushFileDialog({PathOf(name)});
        Command(ID_FILE_SAVE_AS);
      }
      Command(ID_FILE_CLOSE);
      for (const char* name : {"a.qfb", "b.qfb"}) {
        CTestAnswers::PushFileDialog({PathOf(name)});
        Command(ID_FILE_OPEN);
      }
    }
    ASSERT_EQ(Children(), 2) << "the files did not open";
    EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
    const CString text = Frame()->m_wndInfoBar.m_wndEdit.GetWindowText();
    for (const std::u16string& said : c.said) EXPECT_EQ(Count(text, CString(said.c_str())), 1) << text.ToUtf8();
    EXPECT_EQ(Count(text, shared), 2) << text.ToUtf8();   // the hand-over's and the locks' folders
    EXPECT_EQ(Count(text, shared + u"/locks"), 1) << text.ToUtf8();
    EXPECT_EQ(Count(text, temp), 1) << text.ToUtf8();
    TearDownApp();
  }
}

}  // namespace
