// libFuzzer target: reading the astronomical clock's city list.
#include "fuzz/astro_city_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzAstroCities(data, size); }
