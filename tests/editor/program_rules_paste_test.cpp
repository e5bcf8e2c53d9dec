// Clipboard data holding what the toolbox and the pages would not make, pasted
// through the view's own paste: refused with a box naming the block, or
// pasted with the value put back as the page puts it back.
#include <string>
#include <vector>

#include "document/ClipboardRecords.h"
#include "document/ProgramRuleCases.h"
#include "answered_boxes.h"
#include "draw_fixture.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "support/table/Rows.h"

namespace {

class RulesPaste : public AnsweredBoxesTest {};

}  // namespace

TEST_F(RulesPaste, WhatThePagesWouldNotMakeIsNotPasted) {
  std::vector<programrules::Shape> shapes = programrules::ContactShapes();
  for (programrules::Shape& s : programrules::TimeShapes()) shapes.push_back(std::move(s));
  for (programrules::Shape& s : programrules::SettingShapes()) shapes.push_back(std::move(s));
  for (programrules::Shape& s : programrules::ScalingShapes()) shapes.push_back(std::move(s));
  ForEachRow(shapes, [](const programrules::Shape& s) {
    SCOPED_TRACE(s.name);
    CTestAnswers::Reset();
    std::vector<BYTE> records;
    {
      doctest::TestDoc t(s.nLanguage, s.wModel);
      s.build(t);
      records = WriteClipboardRecords(t.doc.m_blockList, t.doc.m_lineList, t.doc.m_commentList);
    }
    drawtest::Scene target(s.nLanguage, s.wModel);
    if (s.nLanguage == LANGUAGE_LAD) target.doc.m_powerBusList.AddTail(new CPowerBusObj(BLOCK_TYPE_POWERBUS));
    target.view.m_ptLastClick = {200, 200};
    const BOOL bPasted = target.view.PasteRecords(records.data(), records.size());
    const std::vector<CModalRecord> boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    if (s.words.empty()) {
      ASSERT_TRUE(bPasted) << (boxes.empty() ? std::string() : boxes.front().text.ToUtf8());
      if (s.putBack) s.putBack(target.doc);
      return;
    }
    EXPECT_FALSE(bPasted);
    EXPECT_EQ(target.doc.m_blockList.GetCount(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    for (const std::u16string& w : s.words)
      EXPECT_NE(boxes.front().text.Find(w.c_str()), -1) << CString(w).ToUtf8() << " in " << boxes.front().text.ToUtf8();
  });
}
