// A message text element at the last columns of its line, opened from a file
// or pasted: what the doors keep, the page draws on the cells where the
// download sends it (the image read back); what they leave out, the page
// does not show, and the download sends the rest.
#include <algorithm>
#include <string>
#include <vector>

#include "document/ClipboardRecords.h"
#include "document/DocFile.h"
#include "document/ElementColumnCases.h"
#include "document/MessageElements.h"
#include "pages/MessageTextPage.h"
#include "sheet_fixture.h"
#include "support/table/Rows.h"
#include "tests/image/ImageRoundTrip.h"

namespace {

using namespace sheettest;
using namespace elementcolumns;

class ElementColumnsPage : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    b.msg = static_cast<CBlockMSGTEXT*>(Add(BLOCK_TYPE_MSGTEXT, 300, 100));
    b.counter = Add(BLOCK_TYPE_COUNTER, 100, 300);
    b.comp = Add(BLOCK_TYPE_ACOMP, 100, 400);
    const CBlockObj* out = Add(BLOCK_TYPE_OUT, 500, 100);
    const CBlockObj* ai = Add(BLOCK_TYPE_ANALOGIN, 100, 100);
    const CBlockObj* am = Add(BLOCK_TYPE_ANALOGFLAG, 100, 200);
    ASSERT_TRUE(b.msg && b.counter && b.comp && out && ai && am);
    b.nOutput = out->m_nId, b.nAnalogInput = ai->m_nId, b.nAnalogFlag = am->m_nId;
    pView->RebuildPriorityUsed();
    SetWidgetLeftOutNotice([this](const CString& line) { words.push_back(line.ToUtf8()); });
  }
  void TearDown() override {
    SetWidgetLeftOutNotice(nullptr);
    SheetTest::TearDown();
  }
  static void Clear(CBlockMSGTEXT* msg) {
    for (int k = 0; k < 4; ++k)
      for (auto* list : {&msg->m_aWidgets[k], &msg->m_aWidgets2[k]}) {
        for (CWidget* w : *list) delete w;
        list->RemoveAll();
      }
  }
  // The program in the case's series, its message text holding the case's
  // element alone; no word told yet.
  void GiveElement(const Case& c) {
    doc.m_hardware.SetModel(c.bNewer ? 0x5188 : 0x4188);
    Clear(b.msg);
    AddCaseElement(c, b);
    words.clear();
  }
  // The program with the case's element, written and opened again: b then
  // holds the opened program's blocks.
  void Reopen(const Case& c) {
    const int nMsg = b.msg->m_nId, nCounter = b.counter->m_nId, nComp = b.comp->m_nId;
    const std::vector<BYTE> bytes = Saved(doc);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    b.msg = static_cast<CBlockMSGTEXT*>(doc.FindBlockByNumber(nMsg));
    b.counter = doc.FindBlockByNumber(nCounter);
    b.comp = doc.FindBlockByNumber(nComp);
    ASSERT_TRUE(b.msg && b.counter && b.comp) << c.name;
  }
  // The message text and the blocks it shows, copied and pasted into the
  // program (records of an unknown source): the blocks pasted.
  std::vector<CBlockObj*> PasteCopy() {
    CObList blocks, lines, comments;
    for (CBlockObj* p : {static_cast<CBlockObj*>(b.msg), b.counter, b.comp}) blocks.AddTail(p);
    const std::vector<BYTE> records = WriteClipboardRecords(blocks, lines, comments);
    std::vector<CObject*> before;
    for (CObject* p : doc.m_blockList) before.push_back(p);
    std::vector<CBlockObj*> pasted;
    if (!pView->PasteRecords(records.data(), records.size(), FALSE)) return pasted;
    for (CObject* p : doc.m_blockList)
      if (std::find(before.begin(), before.end(), p) == before.end()) pasted.push_back(static_cast<CBlockObj*>(p));
    return pasted;
  }
  static CBlockMSGTEXT* MessageOf(const std::vector<CBlockObj*>& blocks) {
    for (CBlockObj* p : blocks)
      if (auto* m = dynamic_cast<CBlockMSGTEXT*>(p)) return m;
    return nullptr;
  }
  // The message text's element as the page draws it (its grid rectangle),
  // and the cells of the grid at the place the download sends it.
  struct Drawn {
    int nShown = -1;
    RECT drawn{}, sentCells{};
  };
  Drawn DrawnAndSent(CBlockMSGTEXT* msg, const Case& c) {
    Drawn seen;
    CString error;
    const imagetest::ImageBytes image = imagetest::EncodeImage(&doc, &error);
    EXPECT_FALSE(image.sections.empty()) << "download refused: " << error.ToUtf8();
    int nSentLine = 0, nSentColumn = 0;
    if (c.bKept && !image.sections.empty()) {
      CFenraDoc back;
      {
        CActiveDocumentScope decoding(&back);
        const ImageResult r = imagetest::DecodeInto(image, &back);
        EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
      }
      const auto* m = dynamic_cast<const CBlockMSGTEXT*>(back.FindBlockByNumber(msg->m_nId));
      EXPECT_NE(m, nullptr);
      if (m)
        for (int l = 0; l < 4; ++l)
          for (const CWidget* w : m->m_aWidgets[l])
            if (w) nSentLine = w->m_nLine, nSentColumn = w->m_nColumn;
      EXPECT_GT(nSentLine, 0) << "sent";
    }
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto* page = dynamic_cast<CMessageTextPageBase*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
      EXPECT_NE(page, nullptr);
      if (!page) return IDCANCEL;
      seen.nShown = 0;
      for (int k = 0; k < 4; ++k)
        for (int i = 0; i < page->m_Grid.m_arLineWidgets[k].GetSize(); ++i)
          if (const auto* w = static_cast<const CWidget*>(page->m_Grid.m_arLineWidgets[k][i])) {
            ++seen.nShown;
            seen.drawn = w->m_rect;
            if (nSentLine > 0)
              page->m_Grid.GetCellRangeRect(CGridCellRange(nSentLine, nSentColumn,
                                                           nSentLine + GetWidgetLineCount(w->m_nKind) - 1,
                                                           nSentColumn + w->m_nWidth - 1),
                                            &seen.sentCells);
          }
      return IDCANCEL;
    });
    DoubleClick(msg);
    return seen;
  }
  void ExpectDrawnAsSent(CBlockMSGTEXT* msg, const Case& c) {
    if (c.bKept)
      EXPECT_TRUE(words.empty()) << words.front();
    else
      EXPECT_EQ(words, std::vector<std::string>{LeftOutWord(c, msg->m_nId).ToUtf8()});
    const Drawn seen = DrawnAndSent(msg, c);
    EXPECT_EQ(seen.nShown, c.bKept ? 1 : 0);
    if (!c.bKept || seen.nShown != 1) return;
    EXPECT_GT(seen.drawn.right, seen.drawn.left) << "drawn over its cells";
    EXPECT_EQ(seen.drawn.left, seen.sentCells.left);
    EXPECT_EQ(seen.drawn.top, seen.sentCells.top);
    EXPECT_EQ(seen.drawn.right, seen.sentCells.right);
    EXPECT_EQ(seen.drawn.bottom, seen.sentCells.bottom);
  }

  Blocks b;
  std::vector<std::string> words;
};

TEST_F(ElementColumnsPage, AnOpenedElementIsDrawnWhereItIsSentOrLeftOut) {
  ForEachRow(Cases(), [&](const Case& c) {
    SCOPED_TRACE(Name(c));
    GiveElement(c);
    Reopen(c);
    ExpectDrawnAsSent(b.msg, c);
  });
}

TEST_F(ElementColumnsPage, APastedElementIsDrawnWhereItIsSentOrLeftOut) {
  ForEachRow(Cases(), [&](const Case& c) {
    SCOPED_TRACE(Name(c));
    // What the file door would leave out is in the program as made by no
    // door; only the pasted copy is looked at.
    GiveElement(c);
    const std::vector<CBlockObj*> pasted = PasteCopy();
    EXPECT_EQ(pasted.size(), 3u);
    CBlockMSGTEXT* msg = MessageOf(pasted);
    ASSERT_NE(msg, nullptr);
    msg->m_ptPos = {600, 500};  // clear of the blocks copied, for the double click
    Clear(b.msg);
    ExpectDrawnAsSent(msg, c);
    pView->ClearSelection(SELECTION_ALL);
    for (CBlockObj* p : pasted) {
      doc.RemoveBlock(p);
      delete p;
    }
  });
}

}  // namespace
