// A message text element at the last columns of its line, through the doors
// of a program: opening a file and a paste of clipboard records keep it when
// its cells and its record's bytes lie within the line, and otherwise leave
// it out with a word that names its message text, line and column.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "document/ClipboardRecords.h"
#include "document/ElementColumnCases.h"
#include "document/MessageElements.h"
#include "document/docfile_util.h"
#include "support/table/Rows.h"

namespace {

using namespace elementcolumns;

// A program of the case's series with the blocks the elements show and a
// message text holding the case's element.
struct CaseProgram {
  explicit CaseProgram(const Case& c) : t(LANGUAGE_FBD, c.bNewer ? 0x5188 : 0x4188) {
    b.counter = t.Add(BLOCK_TYPE_COUNTER);
    b.comp = t.Add(BLOCK_TYPE_ACOMP);
    b.msg = static_cast<CBlockMSGTEXT*>(t.Add(BLOCK_TYPE_MSGTEXT));
    PutOperands(t, c);
    AddCaseElement(c, b);
  }
  static void PutOperands(doctest::TestDoc& d, const Case& c) {
    if (!c.bNewer) return;
    const Blocks numbers;
    d.Put(BLOCK_TYPE_OUT, numbers.nOutput, 0);
    d.Put(BLOCK_TYPE_ANALOGIN, numbers.nAnalogInput, 1);
    d.Put(BLOCK_TYPE_ANALOGFLAG, numbers.nAnalogFlag, 1);
  }
  doctest::TestDoc t;
  Blocks b;
};

int ElementCount(const CBlockMSGTEXT& msg) {
  int n = 0;
  for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l) n += static_cast<int>(msg.m_aWidgets[l].GetSize() + msg.m_aWidgets2[l].GetSize());
  return n;
}

const CBlockMSGTEXT* OnlyMessage(const CFenraDoc& doc) {
  for (CObject* p : doc.m_blockList)
    if (const auto* m = dynamic_cast<const CBlockMSGTEXT*>(p)) return m;
  return nullptr;
}

class ElementColumns : public docfile::DocFileTest {
 protected:
  void SetUp() override {
    DocFileTest::SetUp();
    SetWidgetLeftOutNotice([this](const CString& line) { words.push_back(line.ToUtf8()); });
  }
  void TearDown() override {
    SetWidgetLeftOutNotice(nullptr);
    DocFileTest::TearDown();
  }
  // The element is kept where it was, with no word; or it is gone, with the
  // one word naming its message text, line and column.
  void ExpectKeptOrLeftOut(const Case& c, const CBlockMSGTEXT& msg) {
    if (c.bKept) {
      EXPECT_TRUE(words.empty()) << words.front();
      ASSERT_EQ(ElementCount(msg), 1);
      ASSERT_EQ(msg.m_aWidgets[c.nLine - 1].GetSize(), 1);
      EXPECT_EQ(msg.m_aWidgets[c.nLine - 1][0]->m_nColumn, c.nColumn);
    } else {
      EXPECT_EQ(ElementCount(msg), 0);
      EXPECT_EQ(words, std::vector<std::string>{LeftOutWord(c, msg.m_nId).ToUtf8()});
    }
  }
  std::vector<std::string> words;
};

TEST_F(ElementColumns, AnOpenedElementPastItsLineIsLeftOutWithAWord) {
  ForEachRow(Cases(), [&](const Case& c) {
    SCOPED_TRACE(Name(c));
    words.clear();
    CaseProgram saved(c);
    const std::vector<BYTE> bytes = docfile::SaveBytes(saved.t.doc);
    doctest::TestDoc opened;
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(opened.doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    const CBlockMSGTEXT* msg = OnlyMessage(opened.doc);
    ASSERT_NE(msg, nullptr);
    ExpectKeptOrLeftOut(c, *msg);
  });
}

// The message text and the function blocks it shows, copied and pasted into
// another program of the series that has the same inputs and outputs.
CBlockMSGTEXT* PasteInto(doctest::TestDoc& target, CaseProgram& copied, const Case& c);

TEST_F(ElementColumns, APastedElementPastItsLineIsLeftOutWithAWord) {
  ForEachRow(Cases(), [&](const Case& c) {
    SCOPED_TRACE(Name(c));
    words.clear();
    CaseProgram copied(c);
    doctest::TestDoc target(LANGUAGE_FBD, c.bNewer ? 0x5188 : 0x4188);
    CBlockMSGTEXT* msg = PasteInto(target, copied, c);
    ASSERT_NE(msg, nullptr);
    ExpectKeptOrLeftOut(c, *msg);
  });
}

// An element's width but a bar graph's is its kind's and parameter's: the
// device is sent none and shows it so wide, and the upload reads it back so.
// One a file or clipboard data hold otherwise (none, or 18 cells) comes in
// as wide as the page makes it, where it was.
TEST_F(ElementColumns, AnElementOpenedOrPastedIsAsWideAsItsPageMakesIt) {
  ForEachRow(Cases(), [&](const Case& c) {
    if (!c.bKept || c.shows == Shows::Bar) return;
    for (const int nStored : {0, 1, 18}) {
      for (const bool bPaste : {false, true}) {
        SCOPED_TRACE(Name(c) + ", stored " + std::to_string(nStored) + (bPaste ? " wide, pasted" : " wide, opened"));
        words.clear();
        CaseProgram saved(c);
        saved.b.msg->m_aWidgets[c.nLine - 1][0]->m_nWidth = nStored;
        doctest::TestDoc target(LANGUAGE_FBD, c.bNewer ? 0x5188 : 0x4188);
        const CBlockMSGTEXT* msg = nullptr;
        if (bPaste) {
          msg = PasteInto(target, saved, c);
        } else {
          const std::vector<BYTE> bytes = docfile::SaveBytes(saved.t.doc);
          CString error;
          ASSERT_TRUE(ReadDocumentBytes(target.doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
          msg = OnlyMessage(target.doc);
        }
        ASSERT_NE(msg, nullptr);
        ExpectKeptOrLeftOut(c, *msg);
        if (ElementCount(*msg) == 1) EXPECT_EQ(msg->m_aWidgets[c.nLine - 1][0]->m_nWidth, c.nWidth);
      }
    }
  });
}

CBlockMSGTEXT* PasteInto(doctest::TestDoc& target, CaseProgram& copied, const Case& c) {
  CObList blocks, lines, comments;
  for (CBlockObj* p : {static_cast<CBlockObj*>(copied.b.msg), copied.b.counter, copied.b.comp}) blocks.AddTail(p);
  const std::vector<BYTE> records = WriteClipboardRecords(blocks, lines, comments);

  target.Add(BLOCK_TYPE_COUNTER);  // the pasted blocks take other numbers
  CaseProgram::PutOperands(target, c);
  CObList pasted, pastedLines, pastedComments;
  CString error;
  EXPECT_TRUE(ReadClipboardRecords(&copied.t.doc, records.data(), records.size(), pasted, pastedLines,
                                   pastedComments, &error))
      << error.ToUtf8();
  std::unordered_map<int, int> renumbered;
  std::unordered_set<int> numbers;
  CBlockMSGTEXT* msg = nullptr;
  for (CObject* p : pasted) {
    auto* block = static_cast<CBlockObj*>(p);
    const int nOld = block->m_nId;
    numbers.insert(nOld);
    EXPECT_TRUE(target.doc.AddBlock(block));
    renumbered[nOld] = block->m_nId;
    if (auto* m = dynamic_cast<CBlockMSGTEXT*>(block)) msg = m;
  }
  if (!msg) return nullptr;
  EXPECT_NE(msg->m_nId, copied.b.msg->m_nId);
  SettlePastedWidgets(target.doc, FALSE, TRUE, *msg, renumbered, numbers);
  return msg;
}

}  // namespace
