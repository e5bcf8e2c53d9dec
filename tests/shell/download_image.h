// The download image of a document as the download encodes it, compared word
// for word, and the checks of the blocks' record slot codes: shared by the
// tests whose programs must reach the controller as drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "editor/WorkspaceView.h"
#include "image/EveryTypeCases.h"
#include "image/ImageLayout.h"
#include "platform/ui/WinApp.h"
#include "shell/DownloadChecks.h"
#include "shell/core/Catalogue.h"

namespace downloadimage {

inline void FixedClock(SYSTEMTIME* st) { *st = SYSTEMTIME{2025, 6, 1, 2, 10, 20, 30, 0}; }

// A test whose message boxes are answered and logged, not shown; InitDocumentClasses
// run and the toolkit up.
template <class Base = ::testing::Test>
class WithAnswers : public Base {
 protected:
  void SetUp() override {
    AfxEnsureToolkit();
    InitDocumentClasses();
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
  }
  void TearDown() override {
    CTestAnswers::Reset();
    CTestAnswers::Enable(false);
  }
};

// Every type the toolbox of a language offers in the series of a model.
inline std::vector<int> ToolboxTypes(int nLanguage, WORD wModel) {
  InitToolboxCategories();
  std::vector<int> types;
  for (int nCategory = 0; nCategory < 7; ++nCategory)
    for (int t : CWorkspaceView::GetEntryTypes(nCategory, nLanguage, static_cast<BYTE>(wModel >> 8)))
      types.push_back(t);
  return types;
}

// The image a download sends of a document: its settings sections and its
// program code, encoded as the download encodes them; empty when refused.
// The toolkit runs, as it does in the program: the download's read-back
// holds the parameter texts drawn beside the blocks against the image only
// where it can measure them, and a test must not pass for want of one (nor
// fail only after another test started it).
inline std::vector<BYTE> EncodedForDownload(CFenraDoc& doc, CString* pError = nullptr) {
  AfxEnsureToolkit();
  RecountDownloadCounts(&doc, nullptr);
  CFenraCoreRule rule;
  rule.SetClock(FixedClock);
  if (!BuildDownloadImage(&doc, &rule)) {
    if (pError) *pError = rule.GetResult().strMessage;
    return {};
  }
  std::vector<BYTE> out(rule.GetSectionsXmit(), rule.GetSectionsXmit() + IMAGE_SECTIONS_SIZE);
  out.insert(out.end(), rule.GetProgramXmit(), rule.GetProgramXmit() + rule.GetProgramSize());
  return out;
}

// The words where two images differ, as "word n: a / b" (the first few).
inline std::string Differences(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size());
  std::string out;
  int n = 0;
  for (size_t i = 0; i + 1 < a.size() && n < 6; i += 2)
    if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
      char text[64];
      std::snprintf(text, sizeof text, "word %zu: %02X%02X / %02X%02X; ", i / 2, a[i], a[i + 1], b[i], b[i + 1]);
      out += text;
      ++n;
    }
  return out;
}

// The settings of the image tests for a function block type, NULL for none.
inline const everytype::TypeCase* CaseOf(int nType) {
  for (const everytype::TypeCase& c : everytype::kCases)
    if (c.nType == nType) return &c;
  return nullptr;
}

// Every function block's source list holds its type's record slot codes.
inline void ExpectSlotCodesOfTheirTypes(const CFenraDoc& doc) {
  for (CObject* o : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (CFenraDoc::GetBlockCategory(b->m_nType) != 2) continue;
    for (int j = 0; j < BLOCK_PIN_COUNT; ++j)
      if (const int nCode = GetTypeSlotCode(b->m_nType, j)) {
        EXPECT_EQ(b->m_nSrcId[j], nCode) << "B" << b->m_nId - FIRST_FUNCTION_BLOCK_NUMBER << " entry " << j;
      }
  }
}

}  // namespace downloadimage
