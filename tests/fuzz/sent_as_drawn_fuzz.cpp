// libFuzzer target: what a download sends of an opened file or a paste.
#include "fuzz/sent_as_drawn_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzSentAsDrawn(data, size); }
