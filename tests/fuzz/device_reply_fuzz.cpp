// libFuzzer target: the transfer sequences reading the device's replies.
#include "fuzz/device_reply_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzDeviceReplies(data, size); }
