// libFuzzer target: reading the icon theme cache.
#include "fuzz/icon_cache_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzIconCache(data, size); }
