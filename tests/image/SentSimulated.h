// A program downloaded as the download sends it (a ladder as the function
// block diagram of its conversion), read back by the upload reader, and both
// simulated side by side (SimulatedAlike.h): refused with its reason, or the
// first pass where they differ.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "image/SentAsDrawn.h"
#include "image/SimulatedAlike.h"

namespace simulatedalike {

struct SentRun {
  bool bRefused = false;
  std::string strReason;      // why it was refused
  std::string strDifference;  // the first pass that differs, "" when none
};

// What may happen to the image between encoding and reading back (a test
// damages it there); nothing by default.
using ImageEdit = std::function<void(sentasdrawn::Image&)>;
// What may happen to the program read back before it runs.
using ReadBackEdit = std::function<void(CFenraDoc&)>;

inline SentRun SimulateSent(CFenraDoc& drawn, CFenraView& drawnView, const Options& o = {},
                            const ImageEdit& editImage = {}, const ReadBackEdit& editBack = {}) {
  SentRun out;
  std::unique_ptr<sentasdrawn::ViewedDoc> converted;
  CFenraDoc* pSent = &drawn;
  if (drawn.IsLadder()) {
    converted = std::make_unique<sentasdrawn::ViewedDoc>();
    converted->doc.m_hardware = drawn.m_hardware;
    CActiveDocumentScope scope(&converted->doc);
    if (CString why; !converted->view.ConvertLadToFbd(&drawn, &why)) {
      out.bRefused = true;
      out.strReason = "the ladder was not converted: " + why.ToUtf8();
      return out;
    }
    pSent = &converted->doc;
  }
  if (out.strReason = sentasdrawn::WireRulesRefusal(drawn, *pSent); !out.strReason.empty()) {
    out.bRefused = true;
    return out;
  }
  sentasdrawn::Image image;
  {
    CActiveDocumentScope scope(pSent);
    if (!sentasdrawn::Encode(*pSent, &image, &out.strReason)) {
      out.bRefused = true;
      return out;
    }
  }
  if (editImage) editImage(image);
  sentasdrawn::ViewedDoc back;
  std::string reason;
  if (!sentasdrawn::ReadBack(image, back, &reason)) {
    out.strDifference = "the upload reader refuses the image sent: " + reason;
    return out;
  }
  if (editBack) editBack(back.doc);
  out.strDifference = Difference(drawn, drawnView, back.doc, back.view, o);
  return out;
}
inline SentRun SimulateSent(sentasdrawn::ViewedDoc& drawn, const Options& o = {}, const ImageEdit& editImage = {},
                            const ReadBackEdit& editBack = {}) {
  return SimulateSent(drawn.doc, drawn.view, o, editImage, editBack);
}

// Opens the bytes of a program file as the program does, then as above.
inline SentRun SimulateSentFile(const BYTE* pData, size_t nSize, const Options& o = {}) {
  sentasdrawn::ViewedDoc drawn;
  CActiveDocumentScope scope(&drawn.doc);
  CString error;
  if (!ReadDocumentBytes(drawn.doc, pData, nSize, &error)) {
    SentRun out;
    out.bRefused = true;
    out.strReason = error.ToUtf8();
    return out;
  }
  return SimulateSent(drawn, o);
}

}  // namespace simulatedalike
