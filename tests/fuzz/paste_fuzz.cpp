// libFuzzer target: pasting clipboard records into a program.
#include "fuzz/paste_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzPaste(data, size); }
