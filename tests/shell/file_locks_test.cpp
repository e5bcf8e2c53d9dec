// Where the folder of the file locks cannot be used (it is a plain file), a
// program keeps nobody from its files: it says so once in the information
// window, in the user's language, naming the folder, and opens and saves
// files as before.
#include <string>

#include "shell_fixture.h"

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
  CString PathOf(const std::string& name) { return CString::FromUtf8((m_dir / name).string()); }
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

}  // namespace
