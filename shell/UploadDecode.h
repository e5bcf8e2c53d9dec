// Rebuilding an uploaded program: the image (in image byte order) decoded
// into a new, empty function block diagram through its view.
#pragma once

#include "comm/DeviceTransfer.h"

class CFenraDoc;
class CFenraView;

// FALSE, with the reason in *pError, when the image cannot become a diagram;
// the document is then left as it was.
BOOL DecodeUploadedImage(const UploadedImage& image, CFenraDoc* pDoc, CFenraView* pView, CString* pError);
