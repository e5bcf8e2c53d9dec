// libFuzzer target: reading the settings files.
#include "fuzz/settings_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzSettings(data, size); }
