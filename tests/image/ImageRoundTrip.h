// Encode, decode, encode again: the helpers of the decoder tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "image/FenraCoreRule.h"
#include "image/ImageDecoder.h"

namespace imagetest {

// The areas of a finished download image.
struct ImageBytes {
  std::vector<BYTE> sections, program, messages;
  bool operator==(const ImageBytes&) const = default;
};

inline void FixedClock(SYSTEMTIME* st) { *st = SYSTEMTIME{2021, 3, 2, 9, 7, 45, 2, 0}; }

// The download image of a document; empty areas when it is refused.
inline ImageBytes EncodeImage(CFenraDoc* pDoc, CString* pError = nullptr) {
  CFenraCoreRule rule;
  rule.SetClock(FixedClock);
  const ImageResult r = rule.EncodeDocument(pDoc);
  if (!r.IsOk()) {
    if (pError) *pError = r.strMessage;
    return {};
  }
  rule.FinishForDownload();
  ImageBytes b;
  b.sections.assign(rule.GetSections(), rule.GetSections() + IMAGE_SECTIONS_SIZE);
  b.program.assign(rule.GetProgram(), rule.GetProgram() + rule.GetProgramSize());
  if (rule.GetMessages()) b.messages.assign(rule.GetMessages(), rule.GetMessages() + rule.GetMessageBytes());
  return b;
}

// Decodes image bytes into pDoc (wires made on the document without a wiring).
inline ImageResult DecodeInto(const ImageBytes& b, CFenraDoc* pDoc, CDiagramWiring* pWiring = nullptr) {
  CFenraCoreRule rule;
  if (!rule.SetUploadedImage(b.sections.data(), static_cast<int>(b.sections.size()), b.program.data(),
                             static_cast<int>(b.program.size()), b.messages.data(),
                             static_cast<int>(b.messages.size())))
    return rule.GetResult();
  return rule.DecodeImage(pDoc, pWiring);
}

// The program the upload rebuilds, into back, of the image sent's program
// encodes to.
inline ImageResult UploadOf(CFenraDoc& sent, CFenraDoc& back) {
  CString strError;
  const ImageBytes image = EncodeImage(&sent, &strError);
  EXPECT_FALSE(image.sections.empty()) << strError.ToUtf8();
  if (image.sections.empty()) return ImageResult{ImageError::NoDocument, 0, strError};
  CActiveDocumentScope scope(&back);
  return DecodeInto(image, &back);
}

// The first byte where two areas differ, as text ("" when equal).
inline std::string FirstDifference(const char* name, const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  if (a.size() != b.size())
    return std::string(name) + ": " + std::to_string(a.size()) + " bytes against " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return std::string(name) + " byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " against " +
             std::to_string(b[i]);
  return "";
}

// Encode -> decode -> encode gives the identical image. pWiring draws the
// rebuilt diagram's wires (NULL: on the document).
inline void ExpectRoundTrip(CFenraDoc* pDoc, CFenraDoc* pRebuilt = nullptr, CDiagramWiring* pWiring = nullptr) {
  CString strError;
  const ImageBytes first = EncodeImage(pDoc, &strError);
  ASSERT_FALSE(first.sections.empty()) << strError.ToUtf8();
  CFenraDoc own;
  CFenraDoc& rebuilt = pRebuilt ? *pRebuilt : own;
  CActiveDocumentScope scope(&rebuilt);
  const ImageResult r = DecodeInto(first, &rebuilt, pWiring);
  ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
  const auto functionBlocks = [](CFenraDoc& d) {
    int n = 0;
    for (CObject* o : d.m_blockList) n += CFenraDoc::GetBlockCategory(static_cast<CBlockObj*>(o)->m_nType) == 2;
    return n;
  };
  EXPECT_EQ(functionBlocks(rebuilt), functionBlocks(*pDoc));
  const ImageBytes second = EncodeImage(&rebuilt, &strError);
  ASSERT_FALSE(second.sections.empty()) << strError.ToUtf8();
  EXPECT_EQ(FirstDifference("sections", first.sections, second.sections), "");
  EXPECT_EQ(FirstDifference("program", first.program, second.program), "");
  EXPECT_EQ(FirstDifference("messages", first.messages, second.messages), "");
}

}  // namespace imagetest
