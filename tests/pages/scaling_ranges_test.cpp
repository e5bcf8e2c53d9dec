// The analog scaling group makes only what the doors take, and shows what
// they put back: each sensor chosen, each PT100 unit and resolution clicked,
// each end of the range, gain and offset typed (and one past) under each
// sensor with a range, stored by OK, is taken as stored by a file, a paste
// and the download's check; a block holding what no page makes is shown and
// stored by its page as a file opening puts it back.
#include "sheet_fixture.h"

#include <QtWidgets/QAbstractButton>
#include <functional>
#include <string>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "document/ClipboardRecords.h"
#include "document/ProgramRuleCases.h"
#include "document/ProgramRules.h"
#include "document/RecordFit.h"
#include "document/docfile_util.h"
#include "pages/AnalogScalingPage.h"
#include "page_controls.h"

using namespace sheettest;

namespace {

class ScalingRanges : public SheetTest {
 protected:
  // Opens the page of b, runs act on it and presses OK.
  void OkAfter(CBlockObj* b, const std::function<void(CDialog&, CWnd*)>& act) {
    CTestAnswers::PushDialog([&](CDialog& d) {
      act(d, FamilyPage(d));
      return IDOK;
    });
    DoubleClick(b);
  }
  static void Click(CWnd* page, UINT nID) {
    qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget())->click();
  }
};

// The program of b alone, as a file opens it, and as a paste takes it (the
// pasted block's scaling, or the refusal).
std::string OpenedScaling(const CBlockObj* b) {
  doctest::TestDoc t;
  auto* copy = static_cast<CBlockObj*>(t.Put(b->m_nType, FIRST_FUNCTION_BLOCK_NUMBER));
  const_cast<CBlockObj*>(b)->CopyTo(copy, FALSE);
  copy->m_ptPos = {60, 60};
  const std::vector<BYTE> bytes = docfile::SaveBytes(t.doc);
  CFenraDoc opened;
  CActiveDocumentScope scope(&opened);
  CString error;
  if (!ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) return "refused: " + error.ToUtf8();
  return programrules::ScalingOf(static_cast<CBlockObj*>(opened.m_blockList.GetHead()));
}
std::string PastedScaling(const CBlockObj* b) {
  CObList one, none, blocks, lines, comments;
  one.AddTail(const_cast<CBlockObj*>(b));
  const std::vector<BYTE> records = WriteClipboardRecords(one, none, none);
  doctest::TestDoc target;
  CString error;
  std::string out;
  if (!ReadClipboardRecords(nullptr, records.data(), records.size(), blocks, lines, comments, &error) ||
      !FitRecordsToTypesAndWires(target.doc, blocks, lines, &error) ||
      !CheckProgramRules(target.doc, blocks, ProgramDoor::Paste, &error))
    out = "refused: " + error.ToUtf8();
  else
    out = programrules::ScalingOf(static_cast<CBlockObj*>(blocks.GetHead()));
  doctest::DeleteRecords(blocks, lines, comments);
  return out;
}

}  // namespace

TEST_F(ScalingRanges, WhatTheScalingGroupStoresTheDoorsTake) {
  struct Typed {
    UINT nID;
    const char* what;
    std::vector<QString> texts;
  };
  const std::vector<Typed> typed = {
      {IDC_RANGE_MIN, "minimum", {"-10000", "20000", "-10001", "20001"}},
      {IDC_RANGE_MAX, "maximum", {"-10000", "20000", "-10001", "20001"}},
      {IDC_OFFSET, "offset", {"-10000", "10000", "-10001", "10001"}},
      {IDC_GAIN, "gain", {"-10", "10", "-10.01", "10.01", "0"}},
      {IDC_DECIMALS, "decimals", {"0", "3", "4"}}};
  int y = 40;
  for (const int nType : programrules::kScalingTypes) {
    // Each action on a new block of the type, then OK.
    std::vector<std::pair<std::string, std::function<void(CDialog&, CWnd*)>>> actions;
    for (int nSensor = 0; nSensor <= 4; ++nSensor)
      actions.push_back({"sensor " + std::to_string(nSensor), [nSensor](CDialog&, CWnd* page) {
                           ASSERT_EQ(Combo(page, IDC_SENSOR)->count(), 5);
                           Choose(Combo(page, IDC_SENSOR), nSensor);
                         }});
    for (const UINT nUnit : {IDC_CELSIUS, IDC_FAHRENHEIT})
      for (const UINT nResolution : {IDC_RESOLUTION_X1, IDC_RESOLUTION_X01})
        actions.push_back({"PT100 " + std::to_string(nUnit) + " " + std::to_string(nResolution),
                           [nUnit, nResolution](CDialog&, CWnd* page) {
                             Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_PT100);
                             Click(page, nUnit);
                             Click(page, nResolution);
                           }});
    for (const int nSensor : {pagerules::SENSOR_0_10V, pagerules::SENSOR_4_20MA, pagerules::SENSOR_NONE})
      for (const Typed& f : typed) {
        if (nSensor == pagerules::SENSOR_NONE && (f.nID == IDC_RANGE_MIN || f.nID == IDC_RANGE_MAX)) continue;
        for (const QString& text : f.texts)
          actions.push_back({"sensor " + std::to_string(nSensor) + " " + f.what + " " + text.toStdString(),
                             [nSensor, nID = f.nID, text](CDialog& d, CWnd* page) {
                               Choose(Combo(page, IDC_SENSOR), nSensor);
                               TypeFocused(d, page, nID, text);
                             }});
      }
    for (const auto& [what, act] : actions) {
      SCOPED_TRACE(std::to_string(nType) + " " + what);
      CBlockObj* b = Add(nType, 100 + (y % 600), 40 + (y / 600) * 60);
      y += 60;
      ASSERT_NE(b, nullptr);
      OkAfter(b, act);
      const std::string stored = programrules::ScalingOf(b);
      CString error;
      EXPECT_TRUE(CheckProgramRules(doc, doc.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
      EXPECT_EQ(OpenedScaling(b), stored);
      EXPECT_EQ(PastedScaling(b), stored);
      doc.RemoveBlock(b);
      delete b;
    }
  }
  CTestAnswers::Reset();
}

// A block holding a scaling no page makes (from a file written elsewhere):
// its page shows and OK stores what a file opening puts back.
TEST_F(ScalingRanges, ThePageStoresWhatTheDoorsPutBack) {
  const std::vector<std::pair<std::string, std::function<void(CBlockAnalog&)>>> held = {
      {"range past both ends", [](CBlockAnalog& a) { a.m_nRangeMin = -30000, a.m_nRangeMax = 40000; }},
      {"4...20 mA, Maximum past the top",
       [](CBlockAnalog& a) { a.m_nSensor = 2, a.m_nRangeMin = 200, a.m_nRangeMax = 25000; }},
      {"unit and resolution past their buttons", [](CBlockAnalog& a) { a.m_nUnit = 7, a.m_nResolution = -3; }},
      {"PT100 with another scaling",
       [](CBlockAnalog& a) {
         a.m_nSensor = 3, a.m_nUnit = 1, a.m_nResolution = 0;
         a.m_nRangeMin = 5, a.m_nRangeMax = 90000, a.m_dGain = 12.0, a.m_nOffset = 30000;
       }},
      {"PT100 of unit and resolution past their buttons",
       [](CBlockAnalog& a) { a.m_nSensor = 3, a.m_nUnit = 9, a.m_nResolution = 4; }},
      {"No sensor, range past the top", [](CBlockAnalog& a) { a.m_nSensor = 4, a.m_nRangeMax = 20001; }}};
  int x = 60;
  for (const int nType : programrules::kScalingTypes)
    for (const auto& [what, set] : held) {
      SCOPED_TRACE(std::to_string(nType) + " " + what);
      auto* a = static_cast<CBlockAnalog*>(Add(nType, x, 100));
      x += 60;
      ASSERT_NE(a, nullptr);
      set(*a);
      const std::string putBack = OpenedScaling(a);
      ASSERT_EQ(putBack.rfind("refused", 0), std::string::npos) << putBack;
      OkAfter(a, [](CDialog&, CWnd*) {});
      EXPECT_EQ(programrules::ScalingOf(a), putBack);
      CString error;
      EXPECT_TRUE(CheckProgramRules(doc, doc.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
      doc.RemoveBlock(a);
      delete a;
    }
}
