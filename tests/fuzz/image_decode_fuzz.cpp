// libFuzzer target: decoding an uploaded program image into a diagram.
#include "fuzz/image_decode_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzImageDecode(data, size); }
