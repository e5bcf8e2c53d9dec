// The image buttons of the simulation panels: a button that shows one icon
// (registered by RegisterSimulationIcons) and remembers which one in its
// user value, as the Inputs and Outputs panels read it; a held-down look for
// the Power and clock buttons.
#pragma once

#include "platform/ui/Afx.h"

class CSimImageButton : public CButton {
 public:
  // Shows icon nIcon and keeps its id as the user value.
  void SetImage(UINT nIcon);
  UINT GetUserValue() const { return m_nUserValue; }
  void SetUserValue(UINT n) { m_nUserValue = n; }
  // The held-down look of a push-like check box.
  void SetDown(BOOL bDown);
  BOOL IsDown() const { return m_bDown; }
  void SetTooltipText(const char16_t* text);

 private:
  UINT m_nUserValue = 0;
  BOOL m_bDown = FALSE;
};
