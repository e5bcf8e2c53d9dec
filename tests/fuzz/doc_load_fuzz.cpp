// libFuzzer target: document loading (files and undo snapshots).
#include "fuzz/doc_load_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzDocumentLoad(data, size); }
