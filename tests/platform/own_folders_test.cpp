// Each test program keeps to a temporary folder of its own, which it removes
// when it ends; one that crashed or was killed left it behind for good. The
// next test program removes what such programs left, and nothing of a test
// program that still runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process/Environment.h"
#include "support/process/SelfProgram.h"

namespace {
namespace fs = std::filesystem;
using selfprogram::SelfProgram;

constexpr char kProbe[] = "FENRA_OWN_FOLDERS_PROBE";
// Its answer, which the test framework's report on the same output never holds.
constexpr char kStarted = '\x01';

// Run only as the other program (below): once its folders are made, it
// says so and runs until it is killed, as a crash ends it.
TEST(OwnFolders, DISABLED_OtherProgram) {
  if (!std::getenv(kProbe)) return;
  SelfProgram::Say(kStarted);
  SelfProgram::WaitForTheEnd();
}

// This test program started again as a test program of its own, its
// temporary folder in `tmp`, once it has made its folders.
std::unique_ptr<SelfProgram> StartTestProgram(const fs::path& tmp) {
  auto program = std::make_unique<SelfProgram>(
      std::vector<std::string>{std::string(kProbe) + "=1", "TMPDIR=" + tmp.string(),
                               "GTEST_FILTER=OwnFolders.DISABLED_OtherProgram", "GTEST_ALSO_RUN_DISABLED_TESTS=1"},
      std::vector<std::string>{"FENRA_TEST_FOLDERS", "GTEST_FILTER", "TMPDIR"});
  char answer;
  while ((answer = program->Answer()) != 0 && answer != kStarted) {
  }
  EXPECT_EQ(answer, kStarted) << "the test program did not start";
  return program;
}

// The test programs' folders in `tmp`.
std::vector<fs::path> Folders(const fs::path& tmp) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(tmp))
    if (e.path().filename().string().rfind("fenra-tests-", 0) == 0) found.push_back(e.path());
  return found;
}

TEST(OwnFolders, AFolderACrashedTestProgramLeftIsRemovedByTheNext) {
  const fs::path tmp = environment::MakeTestFolder("own_folders_test");
  // One the user made by hand, of no test program's name.
  fs::create_directory(tmp / "fenra-tests-mine");
  auto crashed = StartTestProgram(tmp);
  const std::vector<fs::path> left = Folders(tmp);
  ASSERT_EQ(left.size(), 2u);
  crashed->Kill();
  auto running = StartTestProgram(tmp);
  std::vector<fs::path> after = Folders(tmp);
  EXPECT_EQ(after.size(), 2u) << "the crashed program's folder stayed";
  for (const fs::path& f : left)
    if (f.filename() != "fenra-tests-mine") EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::exists(tmp / "fenra-tests-mine"));
  // A test program that runs keeps its folder while the next starts.
  auto next = StartTestProgram(tmp);
  EXPECT_EQ(Folders(tmp).size(), 3u) << "a running program's folder went";
  running->Kill();
  next->Kill();
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

}  // namespace
