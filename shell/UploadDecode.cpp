/*
 * Loads the three parts of an uploaded image into one rule object and decodes them from there.
 * Decoding runs only after loading succeeded, and either failure takes its text from the same
 * rule.
 */
#include "shell/UploadDecode.h"

#include "image/FenraCoreRule.h"
#include "editor/ViewWiring.h"

BOOL DecodeUploadedImage(const UploadedImage& image, CFenraDoc* pDoc, CFenraView* pView, CString* pError) {
  CFenraCoreRule rule;
  rule.m_pDoc = pDoc;
  BOOL bOk = rule.SetUploadedImage(image.sections.data(), static_cast<int>(image.sections.size()),
                                   image.program.data(), static_cast<int>(image.program.size()),
                                   image.messages.data(), static_cast<int>(image.messages.size()));
  if (bOk && pDoc && pView) {
    CViewWiring wiring(pView);
    bOk = rule.DecodeImage(pDoc, &wiring).IsOk();
  } else if (bOk) {
    // Without a view the decoder gets no wiring.
    bOk = rule.DecodeImage(pDoc, nullptr).IsOk();
  }
  if (!bOk && pError) *pError = rule.GetResult().strMessage;
  return bOk;
}
