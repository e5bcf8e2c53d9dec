// A stand-in for the desktop's session manager when the session ends: it
// says whether the program may ask the user, and counts what it hears.
#pragma once

#include "platform/ui/WinApp.h"

namespace shelltest {

struct SessionStandIn : CSessionEnd {
  BOOL bAllows = TRUE;
  int nAsked = 0, nReleased = 0, nCancelled = 0;
  BOOL AllowsInteraction() override {
    ++nAsked;
    return bAllows;
  }
  void Release() override { ++nReleased; }
  void Cancel() override { ++nCancelled; }
};

}  // namespace shelltest
