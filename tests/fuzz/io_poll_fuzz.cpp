// libFuzzer target: the replies of one poll cycle of the I/O status monitor.
#include "fuzz/io_poll_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzIoPollReplies(data, size); }
