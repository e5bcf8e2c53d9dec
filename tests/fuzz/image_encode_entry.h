// The fuzzing entry of the image encoder, shared by the libFuzzer target and
// the replay test of the normal test suite: any bytes go in as a document
// file; a document that loads is encoded for both device series and either
// refused with a message or finished for the download.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/FenraDoc.h"
#include "fuzz/doc_load_entry.h"
#include "image/FenraCoreRule.h"

inline int FuzzImageEncode(const uint8_t* data, size_t size) {
  CFenraDoc doc;
  if (!FuzzReadDocument(doc, data, size)) return 0;
  const WORD wLoaded = doc.m_hardware.m_wModel;
  // The series of the file, then the other one (older 0x21.., newer 0x51..).
  for (const WORD wModel : {wLoaded, static_cast<WORD>(doc.m_hardware.IsNewerSeries() ? 0x2188 : 0x5188)}) {
    doc.m_hardware.m_wModel = wModel;
    CFenraCoreRule rule;
    rule.SetClock([](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, 0}; });
    const ImageResult r = rule.EncodeDocument(&doc);
    if (r.IsOk()) {
      rule.FinishForDownload();
    } else if (r.strMessage.IsEmpty()) {
      __builtin_trap();  // a refusal always says why
    }
  }
  return 0;
}
