// Replays the device-reply fuzzing corpus and every crash case through the
// fuzzing entry, without libFuzzer; the seeds that script no fault must get
// their transfer through, so the fuzzer starts from working exchanges.
#include <gtest/gtest.h>

#include "fuzz/device_reply_entry.h"
#include "fuzz/replay_files.h"

namespace {

TEST(DeviceReplyFuzzReplay, SeedsAndCrashCases) {
  fuzzreplay::Replay("device_reply_corpus", 10, [](const uint8_t* d, size_t n) { return FuzzDeviceReplies(d, n); });
  fuzzreplay::Replay("device_reply_crashes", 1, [](const uint8_t* d, size_t n) { return FuzzDeviceReplies(d, n); });
}

TEST(DeviceReplyFuzzReplay, SoundRepliesCarryEveryOperationThrough) {
  struct Case {
    int op;
    int flags;
    bool lastOk;  // download and clear: verified
    int result;
  } cases[] = {{0, 0, true, 1},  {1, 0, true, 1},  {3, 0, true, 1},  {4, 0, false, 2}, {5, 0, false, 2},
               {6, 0, false, 2}, {7, 0, false, 2}, {8, 0, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    const auto input = FuzzDeviceInput(c.op, c.flags, 0, {});
    fuzzdev::Outcome out;
    FuzzDeviceReplies(input.data(), input.size(), &out);
    EXPECT_EQ(out.nResult, c.result);
    EXPECT_EQ(out.bLastOk, c.lastOk);
    EXPECT_GT(out.nExchanges, 0);
  }
  // An upload of a real image, with and without the program password.
  const auto image = fuzzreplay::Bytes(fuzzreplay::Folder("image_decode_corpus") / "fbd_families_newer.bin");
  ASSERT_FALSE(image.empty());
  for (int flags : {0, 3}) {
    const auto input = FuzzDeviceInput(2, flags, 0, {}, image);
    fuzzdev::Outcome out;
    FuzzDeviceReplies(input.data(), input.size(), &out);
    EXPECT_EQ(out.nResult, 1) << flags;
    EXPECT_TRUE(out.bDecoded) << flags;
  }
  // Silence from the first exchange on ends a download at once.
  const auto silent = FuzzDeviceInput(0, 0, 0, {1 | (31 << 3)});
  fuzzdev::Outcome out;
  FuzzDeviceReplies(silent.data(), silent.size(), &out);
  EXPECT_EQ(out.nResult, 0);
  EXPECT_LT(out.nExchanges, 5);
}

}  // namespace
