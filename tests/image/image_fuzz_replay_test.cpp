// Replays the document corpus and every recorded encoder crash case through
// the encoder's fuzzing entry, without libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "document/docfile_util.h"
#include "fuzz/image_encode_entry.h"

namespace {

const std::filesystem::path kFuzzDir = std::filesystem::path(FENRA_TESTS_DIR) / "fuzz";

}  // namespace

TEST(ImageEncodeFuzzReplay, CorpusDocumentsEncodeInBothSeries) {
  const auto files = docfile::FilesIn(kFuzzDir / "corpus");
  ASSERT_GE(files.size(), 4u) << "seed corpus missing in " << kFuzzDir;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    const std::vector<BYTE> bytes = docfile::ReadAll(f);
    EXPECT_EQ(FuzzImageEncode(bytes.data(), bytes.size()), 0);
    // The seeds are sound programs: the function blocks among them encode.
    CFenraDoc doc;
    ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), nullptr));
    CFenraCoreRule rule;
    const ImageResult r = rule.EncodeDocument(&doc);
    EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
  }
}

TEST(ImageEncodeFuzzReplay, CrashCasesDoNotCrash) {
  for (const auto& f : docfile::FilesIn(kFuzzDir / "image_crashes")) {
    const std::vector<BYTE> bytes = docfile::ReadAll(f);
    EXPECT_EQ(FuzzImageEncode(bytes.data(), bytes.size()), 0) << f;
  }
}
