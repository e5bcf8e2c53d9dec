/*
 * Shows an icon and records its number as the user value.
 */
#include "simulation/SimButton.h"

void CSimImageButton::SetImage(UINT nIcon, UINT nIconOut) {
  SetUserValue(nIcon);
  SetIcon(nIcon, nIconOut);
}
