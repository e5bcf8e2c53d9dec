// The image buttons of the simulation panels: a styled image button that
// remembers in its user value which icon it shows (the Inputs and Outputs
// panels read it back), and the held-down state of the Power and clock
// buttons (push-like check boxes).
#pragma once

#include "controls/StyledButton.h"

class CSimImageButton : public CStyledButton {
 public:
  // Shows icon nIcon (nIconOut: the icon at rest of a check box) and keeps
  // nIcon as the user value.
  void SetImage(UINT nIcon, UINT nIconOut = 0);
  // The held-down look of a push-like check box.
  void SetDown(BOOL bDown) { SetCheck(bDown ? BST_CHECKED : BST_UNCHECKED); }
  BOOL IsDown() const { return GetCheck() != 0; }
};
