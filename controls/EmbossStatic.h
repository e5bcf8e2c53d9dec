// A static text painted raised: the text three times with small offsets, in
// the highlight colour, the shadow colour and blue, in a bold Arial font.
#pragma once

#include "platform/ui/Afx.h"

class CEmbossStatic : public CStatic {
 public:
  // The DrawText format for the static's style and text.
  static UINT TextFormat(DWORD dwStyle, const CString& text);

 protected:
  DECLARE_MESSAGE_MAP()
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnPaint() override;
};
