// The application started offscreen with the simulated controller answering
// on serial port nPort.
#pragma once

#include <memory>

#include "shell_fixture.h"
#include "support/comm/SimController.h"

namespace shelltest {

template <int nPort>
class ShellWithController : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    sim = std::make_unique<simdev::SimController>();
    if (!sim->IsReady()) GTEST_SKIP() << "no pseudo-terminal";
    RegisterSerialPortPath(nPort, sim->SlavePath());
  }
  void TearDown() override {
    Shell::TearDown();
    RegisterSerialPortPath(nPort, "");
  }

  std::unique_ptr<simdev::SimController> sim;
};

}  // namespace shelltest
