// libFuzzer target: reading the font size cache.
#include "fuzz/font_sizes_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzFontSizes(data, size); }
