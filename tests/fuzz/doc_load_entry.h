// The fuzzing entry of document loading, shared by the libFuzzer target and
// the replay test of the normal test suite: any bytes go in as a document
// file; a sound one is written out again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/DocFile.h"

inline int FuzzDocumentLoad(const uint8_t* data, size_t size) {
  static const bool bReady = [] {
    InitDocumentClasses();
    SetExceptionReporter([](const CString&, UINT) { return 1; });
    return true;
  }();
  (void)bReady;
  CFenraDoc doc;
  if (ReadDocumentBytes(doc, data, size, nullptr)) {
    CMemFile file;
    WriteDocument(doc, file);
  }
  return 0;
}
