// libFuzzer target: encoding a loaded document into the program image.
#include "fuzz/image_encode_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzImageEncode(data, size); }
