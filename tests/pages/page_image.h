// A block as the program image gives it back: the document encoded, the
// image decoded into another document, the block found there by number.
#pragma once

#include <gtest/gtest.h>

#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "image/ImageRoundTrip.h"

namespace sheettest {

inline CBlockObj* ThroughImage(CFenraDoc& doc, CFenraDoc& rebuilt, int nId) {
  const imagetest::ImageBytes image = imagetest::EncodeImage(&doc);
  EXPECT_FALSE(image.program.empty());
  CActiveDocumentScope scope(&rebuilt);
  EXPECT_TRUE(imagetest::DecodeInto(image, &rebuilt).IsOk());
  return rebuilt.FindBlockByNumber(nId);
}

}  // namespace sheettest
