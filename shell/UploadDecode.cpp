#include "shell/UploadDecode.h"

#include "image/FenraCoreRule.h"

BOOL DecodeUploadedImage(const UploadedImage& image, CFenraDoc* pDoc, CFenraView*, CString* pError) {
  CFenraCoreRule rule;
  const BYTE* messages = image.messages.empty() ? nullptr : image.messages.data();
  if (!rule.SetUploadedImage(image.sections.data(), static_cast<int>(image.sections.size()), image.program.data(),
                             static_cast<int>(image.program.size()), messages,
                             static_cast<int>(image.messages.size()))) {
    if (pError) *pError = rule.GetResult().strMessage;
    return FALSE;
  }
  // The wires are made on the document, as the view's own wiring makes them.
  const ImageResult result = rule.DecodeImage(pDoc, nullptr);
  if (!result.IsOk()) {
    if (pError) *pError = result.strMessage;
    return FALSE;
  }
  return TRUE;
}
