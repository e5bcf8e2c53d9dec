// The fuzzing entry of document loading, shared by the libFuzzer target and
// the replay test of the normal test suite: any bytes go in as a document
// file; a sound one is written out again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/DocFile.h"

// Any bytes read as a document file, with no message shown; TRUE when they
// load.
inline BOOL FuzzReadDocument(CFenraDoc& doc, const uint8_t* data, size_t size) {
  static const bool bReady = [] {
    InitDocumentClasses();
    SetExceptionReporter([](const CString&, UINT) { return 1; });
    return true;
  }();
  (void)bReady;
  return ReadDocumentBytes(doc, data, size, nullptr);
}

inline int FuzzDocumentLoad(const uint8_t* data, size_t size) {
  CFenraDoc doc;
  if (FuzzReadDocument(doc, data, size)) {
    CMemFile file;
    WriteDocument(doc, file);
  }
  return 0;
}
