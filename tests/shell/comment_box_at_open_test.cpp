// A diagram comment's box is its text measured in its font: a program opened
// from a file whose comments hold other boxes (an older version's, another
// screen's) shows each comment in the box its text takes here, and the
// program as opened still counts as unchanged.
#include "blocks/BlockComment.h"
#include "blocks/BlockFactory.h"
#include "drawing/DrawTools.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

class CommentBoxAtOpen : public Shell {};

struct Stored {
  const char16_t* text;
  LONG lfHeight;
  LONG lfWeight;
  int nLines;  // lines of the text
};

TEST_F(CommentBoxAtOpen, EachCommentTakesTheBoxItsTextMeasuresAndTheProgramIsUnchanged) {
  const Stored stored[] = {
      {u"Pump", 16, FW_NORMAL, 1},
      {u"Tank level\r\nhigh alarm\r\nreset by I3", 28, FW_BOLD, 3},
      {u"", 12, FW_NORMAL, 1},
  };
  Start();
  Command(ID_FILE_NEW);
  CFenraDoc* doc = ActiveView()->GetDocument();
  std::unique_ptr<CBlockObj> b(CreateBlockByType(BLOCK_TYPE_AND));
  ASSERT_TRUE(doc->AddBlock(b.get()));
  b.release()->m_ptPos = {400, 150};
  int y = 40;
  for (const Stored& s : stored) {
    auto* c = new CBlockComment;
    c->m_strText = s.text;
    c->m_lf.lfHeight = s.lfHeight;
    c->m_lf.lfWeight = s.lfWeight;
    c->m_ptPos = {60, y};
    // A box the text does not take: too narrow, far too tall, other lines.
    c->m_size = {7, 300};
    c->m_nLines = 5;
    doc->AddComment(c);
    y += 120;
  }
  const fs::path path = m_dir / "comments.qfb";
  ASSERT_TRUE(doc->DoSave(CString::FromUtf8(path.string()), TRUE));
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Children(), 0);

  auto* opened = dynamic_cast<CFenraDoc*>(m_app->OpenDocumentFile(CString::FromUtf8(path.string())));
  ASSERT_NE(opened, nullptr);
  Pump();
  m_app->RunIdle();
  ASSERT_EQ(opened->m_commentList.GetCount(), 3);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  int i = 0;
  for (CObject* p : opened->m_commentList) {
    const Stored& s = stored[i++];
    SCOPED_TRACE(CString(s.text).ToUtf8());
    const auto* c = static_cast<CBlockComment*>(p);
    const drawtools::CommentBox box = drawtools::MeasureComment(dc, c->m_strText, c->m_lf);
    ASSERT_GT(box.nWidth, 7);
    ASSERT_LT(box.nHeight, 300) << "the stored box is not the measured one";
    EXPECT_EQ(c->m_size.cx, box.nWidth);
    EXPECT_EQ(c->m_size.cy, box.nHeight);
    EXPECT_EQ(c->m_nLines, s.nLines);
    EXPECT_EQ(c->m_ptPos.y, 40 + 120 * (i - 1)) << "the comment stays where it was";
  }

  // Opened, the program is unchanged: Undo goes back no further than the
  // comments as measured, and closing asks nothing.
  EXPECT_FALSE(opened->IsModified());
  ExpectUndoStopsAtTheProgramAsShown();
  EXPECT_FALSE(opened->IsModified());
  CTestAnswers::Reset();
  Command(ID_FILE_CLOSE);
  EXPECT_EQ(Children(), 0);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty()) << "closing asks nothing";
}

}  // namespace
}  // namespace shelltest
