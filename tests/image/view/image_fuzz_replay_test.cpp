// Replays the document corpus and every recorded encoder crash case through
// the encoder's fuzzing entry, without libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "document/docfile_util.h"
#include "fuzz/image_encode_entry.h"
#include "fuzz/replay_files.h"
#include "support/table/Rows.h"

namespace {

const std::filesystem::path kFuzzDir = std::filesystem::path(FENRA_TESTS_DIR) / "fuzz";

}  // namespace

TEST(ImageEncodeFuzzReplay, CorpusDocumentsEncodeInBothSeries) {
  const auto files = docfile::FilesIn(kFuzzDir / "corpus");
  ASSERT_GE(files.size(), 4u) << "seed corpus missing in " << kFuzzDir;
  ForEachRow(files, [&](const auto& f) {
    SCOPED_TRACE(f.filename().string());
    const std::vector<BYTE> bytes = docfile::ReadAll(f);
    // The entry's 0 does not tell whether the document was encoded, so the same bytes are read and
    // encoded once more below, where a refusal fails the test with its message.
    EXPECT_EQ(FuzzImageEncode(bytes.data(), bytes.size()), 0);
    // The seeds are sound programs: the function blocks among them encode.
    CFenraDoc doc;
    ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), nullptr));
    CFenraCoreRule rule;
    const ImageResult r = rule.EncodeDocument(&doc);
    EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
  });
}

// The 3 is the least number of case files expected in the folder.
TEST(ImageEncodeFuzzReplay, CrashCasesDoNotCrash) { fuzzreplay::Replay("image_crashes", 3, FuzzImageEncode); }

// ---------------------------------------------------------------------------
// The image decoder's seeds, crash cases and hazard files.

#include "fuzz/image_decode_entry.h"
#include "image/ImageRoundTrip.h"
#include "image/MessageProgram.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

// The sections are passed without a length, unlike the program and the messages, so b must hold a
// full section table. An image that could not be encoded has empty sections and must not come
// here.
std::vector<uint8_t> SeedOf(const imagetest::ImageBytes& b) {
  return FuzzImageBytes(b.sections.data(), b.program.data(), static_cast<int>(b.program.size()),
                        b.messages.data(), static_cast<int>(b.messages.size()));
}

// The hazards of reading an image, each a file: a code section of records
// that are their head only, a data log count far past its section, and a
// record that runs past the end of the code section.
const struct {
  // Rows are tied to their place: DISABLED_WriteCorpus writes its three hazards to kHazards[0],
  // [1] and [2], so a reordered row would get another hazard's bytes.
  const char* file;
  // A part of the refusal's message, searched for in it rather than compared whole.
  const char* said;
} kHazards[] = {
    {"hazard_head_only_records.bin", "more than 1024 function blocks"},
    {"hazard_datalog_count.bin", "data log lists 65535 items"},
    {"hazard_record_past_end.bin", "runs past the end"},
};

}  // namespace

TEST(ImageDecodeFuzzReplay, SeedsDecodeAndEncodeAgain) {
  const auto files = docfile::FilesIn(kFuzzDir / "image_decode_corpus");
  ASSERT_GE(files.size(), 4u) << "seed corpus missing";
  ForEachRow(files, [&](const auto& f) {
    SCOPED_TRACE(f.filename().string());
    const std::vector<BYTE> bytes = docfile::ReadAll(f);
    EXPECT_EQ(FuzzImageDecode(bytes.data(), bytes.size()), 0);
    CFenraCoreRule rule;
    // Puts the image in the seed's bytes into the rule, and DecodeImage then reads it from there.
    // This is the way back from what SeedOf packs.
    ASSERT_TRUE(TakeFuzzImage(rule, bytes.data(), bytes.size()));
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    const ImageResult r = rule.DecodeImage(&doc, nullptr);
    EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
  });
}

// The hazard files lie in this folder too, so they count towards the 4 and also run through the
// fuzzing entry.
TEST(ImageDecodeFuzzReplay, CrashCasesDoNotCrash) { fuzzreplay::Replay("image_decode_crashes", 4, FuzzImageDecode); }

TEST(ImageDecodeFuzzReplay, HazardFilesAreRefusedWithTheirReason) {
  ForEachRow(kHazards, [&](const auto& h) {
    SCOPED_TRACE(h.file);
    const std::vector<BYTE> bytes = docfile::ReadAll(kFuzzDir / "image_decode_crashes" / h.file);
    ASSERT_FALSE(bytes.empty());
    CFenraCoreRule rule;
    ASSERT_TRUE(TakeFuzzImage(rule, bytes.data(), bytes.size()));
    CFenraDoc doc;
    const ImageResult r = rule.DecodeImage(&doc, nullptr);
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.strMessage.ToUtf8().find(h.said), std::string::npos) << r.strMessage.ToUtf8();
    // A refused image must leave no blocks behind, even where the fault lies after records that
    // could be read.
    EXPECT_TRUE(doc.m_blockList.IsEmpty());
  });
}

// Regenerates the seeds and the hazard files (run with
// --gtest_also_run_disabled_tests).
TEST(ImageDecodeFuzzReplay, DISABLED_WriteCorpus) {
  const auto out = kFuzzDir / "image_decode_corpus";
  std::filesystem::create_directories(out);
  auto write = [&](const std::filesystem::path& p, const std::vector<uint8_t>& b) {
    docfile::WriteAll(p, std::vector<BYTE>(b.begin(), b.end()));
  };
  for (const auto& f : docfile::FilesIn(kFuzzDir / "corpus")) {
    for (const WORD wModel : {WORD(0x5188), WORD(0x2188)}) {
      const std::vector<BYTE> bytes = docfile::ReadAll(f);
      // Read afresh for each series, so that the second encoding starts from the file and not from
      // a document already switched to the other model.
      CFenraDoc doc;
      CActiveDocumentScope scope(&doc);
      if (!ReadDocumentBytes(doc, bytes.data(), bytes.size(), nullptr) || doc.IsLadder()) continue;
      doc.m_hardware.SetModel(wModel);
      const imagetest::ImageBytes image = imagetest::EncodeImage(&doc);
      if (image.sections.empty()) continue;  // does not fit that series
      // The series is added to the stem, so one document gives up to two seeds: a.qfb becomes
      // a_newer.bin and a_older.bin.
      write(out / (f.stem().string() + (wModel == 0x5188 ? "_newer.bin" : "_older.bin")), SeedOf(image));
    }
  }
  {
    simtest::SimDoc sim;
    simtest::BuildAllFamiliesFbd(sim, 200);
    write(out / "every_family_newer.bin", SeedOf(imagetest::EncodeImage(&sim.doc)));
  }
  // The message programs also as documents, for the loader's and the
  // encoder's fuzzing.
  {
    imagetest::ImageDoc d;
    imagetest::BuildNewerMessages(d);
    write(out / "messages_newer.bin", SeedOf(imagetest::EncodeImage(&d.doc)));
    simtest::RouteWires(d.doc);
    // Saved into the folder the loop above has already gone through, so this document yields its
    // own seeds there only on the next run.
    docfile::WriteAll(kFuzzDir / "corpus" / "fbd_messages_newer.qfb", docfile::SaveBytes(d.doc));
  }
  {
    imagetest::ImageDoc d(imagetest::kOlderModel);
    imagetest::BuildOlderMessages(d);
    write(out / "messages_older.bin", SeedOf(imagetest::EncodeImage(&d.doc)));
    simtest::RouteWires(d.doc);
    docfile::WriteAll(kFuzzDir / "corpus" / "fbd_messages_older.qfb", docfile::SaveBytes(d.doc));
  }
  // Hazards.
  const auto hazards = kFuzzDir / "image_decode_crashes";
  std::vector<BYTE> sections(IMAGE_SECTIONS_SIZE, 0xFF);
  const int nM1 = FindImageSection("M1")->wOffset;
  // The model word 0x5188, low byte first; the rest of the table stays 0xFF.
  sections[nM1] = 0x88;
  sections[nM1 + 1] = 0x51;
  std::vector<BYTE> program(IMAGE_PROGRAM_MAX);
  // The same two-byte head over the whole program: one record every 2 bytes, which passes the
  // limit of 1024 blocks.
  for (size_t k = 0; k < program.size(); k += 2) program[k] = 0x37, program[k + 1] = 0x40;
  write(hazards / kHazards[0].file, FuzzImageBytes(sections.data(), program.data(), IMAGE_PROGRAM_MAX, nullptr, 0));
  // A copy, because the third hazard needs the sections without this change.
  std::vector<BYTE> log = sections;
  const int nDL = FindImageSection("DL")->wOffset;
  // Only this word becomes 0. The bytes around it stay 0xFF, and a count of 0xFF 0xFF is the 65535
  // the refusal names.
  log[nDL + 2] = log[nDL + 3] = 0;
  write(hazards / kHazards[1].file, FuzzImageBytes(log.data(), program.data(), 0, nullptr, 0));
  std::vector<BYTE> past(128, 0xFF);
  // Thirty records of 4 bytes fill offsets 0 to 119. The last head then stands at 120, with only 8
  // bytes left before the end at 128, itself included.
  for (int k = 0; k < 120; k += 4) past[k] = 0x03, past[k + 1] = 0x00;
  past[120] = 0x2B, past[121] = 0x40;
  write(hazards / kHazards[2].file, FuzzImageBytes(sections.data(), past.data(), 128, nullptr, 0));
}
