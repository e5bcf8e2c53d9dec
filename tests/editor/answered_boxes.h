// A test whose message boxes are answered and told, not shown, with the
// program's string tables loaded (the boxes' texts come from them).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"
#include "res/ResourceScripts.h"

class AnsweredBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    if (AfxLoadString(612).IsEmpty())
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  }
  void TearDown() override {
    CTestAnswers::Reset();
    CTestAnswers::Enable(false);
  }
  static std::vector<CModalRecord> Boxes() { return CTestAnswers::Shown(CModalRecord::MessageBox); }
};
