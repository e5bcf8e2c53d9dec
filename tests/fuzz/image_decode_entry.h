// The fuzzing entry of the image decoder, shared by the libFuzzer target and
// the replay test of the normal test suite. The bytes are an uploaded image:
// a 2-byte program size (at most 24576), a 1-byte message count, the 10240
// settings bytes, the program and the message texts, whatever is missing
// read as 0xFF (an upload's fill). A decoded diagram is encoded again; a
// refusal on either side always says why.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "image/FenraCoreRule.h"
#include "image/ImageDecoder.h"

// The byte form of an image for the entry (the seeds are written with it).
inline std::vector<uint8_t> FuzzImageBytes(const BYTE* pSections, const BYTE* pProgram, int nProgram,
                                           const BYTE* pMessages, int nMessages) {
  std::vector<uint8_t> out{static_cast<uint8_t>(nProgram & 0xFF), static_cast<uint8_t>(nProgram >> 8),
                           static_cast<uint8_t>(nMessages / MSGTEXT_IMAGE_SIZE)};
  out.insert(out.end(), pSections, pSections + IMAGE_SECTIONS_SIZE);
  out.insert(out.end(), pProgram, pProgram + nProgram);
  if (nMessages) out.insert(out.end(), pMessages, pMessages + nMessages);
  return out;
}

// Takes the image of the entry's bytes into rule; FALSE when too short or
// refused.
inline BOOL TakeFuzzImage(CFenraCoreRule& rule, const uint8_t* data, size_t size) {
  if (size < 3) return FALSE;
  const int nProgram = std::min<int>(data[0] | (data[1] << 8), IMAGE_PROGRAM_MAX);
  const int nMessages = data[2] * MSGTEXT_IMAGE_SIZE;
  std::vector<BYTE> image(static_cast<size_t>(IMAGE_SECTIONS_SIZE + nProgram + nMessages), 0xFF);
  std::copy(data + 3, data + 3 + std::min(size - 3, image.size()), image.begin());
  return rule.SetUploadedImage(image.data(), IMAGE_SECTIONS_SIZE, image.data() + IMAGE_SECTIONS_SIZE, nProgram,
                               image.data() + IMAGE_SECTIONS_SIZE + nProgram, nMessages);
}

inline int FuzzImageDecode(const uint8_t* data, size_t size) {
  CFenraCoreRule rule;
  if (!TakeFuzzImage(rule, data, size)) {
    if (size >= 3 && rule.GetResult().strMessage.IsEmpty()) __builtin_trap();
    return 0;
  }
  CFenraDoc doc;
  CActiveDocumentScope scope(&doc);
  const ImageResult r = rule.DecodeImage(&doc, nullptr);
  if (!r.IsOk()) {
    if (r.strMessage.IsEmpty() || !doc.m_blockList.IsEmpty()) __builtin_trap();  // said why, built nothing
    return 0;
  }
  CFenraCoreRule again;
  again.SetClock([](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, 0}; });
  const ImageResult e = again.EncodeDocument(&doc);
  if (e.IsOk())
    again.FinishForDownload();
  else if (e.strMessage.IsEmpty())
    __builtin_trap();
  return 0;
}
