#include "shell/UploadDecode.h"

BOOL DecodeUploadedImage(const UploadedImage&, CFenraDoc*, CFenraView*, CString* pError) {
  // The image decoder is being built; until it is, an uploaded image opens no diagram.
  if (pError) *pError = CString(u"The program image cannot be rebuilt into a diagram yet.");
  return FALSE;
}
