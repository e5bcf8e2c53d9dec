// libFuzzer target: reading the start-up logo a user picks.
#include "fuzz/logo_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzLogo(data, size); }
