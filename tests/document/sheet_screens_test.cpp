// A program's sheet is whole pages of the screen it was made on. Carried to
// another screen it opens there as it was made.
#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "document/DocTestUtil.h"
#include "document/ViewLists.h"
#include "document/docfile_util.h"

namespace {

using docfile::SaveBytes;

constexpr SIZE kTestScreen = {1024, 768};

// The screen programs are made and opened on, for the life of the object.
struct Screen {
  explicit Screen(SIZE size) { SetDocumentDisplaySize(size.cx, size.cy); }
  ~Screen() { SetDocumentDisplaySize(kTestScreen.cx, kTestScreen.cy); }
  void Be(SIZE size) { SetDocumentDisplaySize(size.cx, size.cy); }
};

// A program made on the current screen with Page Layout's counts, a gate, a
// comment and a wire on its last page, next to its far corner.
std::vector<BYTE> ProgramOnLastPage(int nAcross, int nDown) {
  doctest::TestDoc t;
  ApplyPageLayout(t.doc, nAcross, nDown);
  const RECT sheet = t.doc.m_rcDiagram;
  CBlockObj* in = t.Add(BLOCK_TYPE_IN);
  CBlockObj* gate = t.Add(BLOCK_TYPE_AND);
  in->m_ptPos = {sheet.right - 200, sheet.bottom - 100};
  gate->m_ptPos = {sheet.right - 80, sheet.bottom - 60};
  doctest::AddWire(t.doc, in, BLOCK_FIRST_OUTPUT, gate, 0);
  auto* c = new CBlockComment;
  c->m_strText = u"last page";
  c->m_ptPos = {sheet.right - 70, sheet.bottom - 25};
  c->m_size = {60, 20};
  t.doc.AddComment(c);
  return SaveBytes(t.doc);
}

// Every block, comment and route point lies on the document's sheet.
void ExpectAllOnTheSheet(const CFenraDoc& doc) {
  const RECT& area = doc.m_rcDiagram;
  DiagramExtent e;
  for (CObject* o : doc.m_blockList) e.Add(static_cast<const CBlockObj*>(o));
  for (CObject* o : doc.m_commentList) e.Add(static_cast<const CBlockComment*>(o));
  for (CObject* o : doc.m_lineList) e.Add(static_cast<const CConnectLineObj*>(o));
  EXPECT_FALSE(e.bEmpty);
  EXPECT_TRUE(e.left >= 0 && e.top >= 0 && e.right < area.right && e.bottom < area.bottom)
      << "(" << e.right << ", " << e.bottom << ") on a sheet of " << area.right << " x " << area.bottom;
}

// The sheet of the largest size in every shape Page Layout takes, made on a
// screen small or large, opens on every other: nothing is called damaged,
// everything on it stays reachable, Page Layout offers counts it takes that
// hold it, and saved again it is the program as it was made.
TEST(SheetAcrossScreens, ASheetMadeOnAnyScreenOpensOnEveryScreen) {
  const SIZE screens[] = {{640, 480}, {1024, 768}, {1280, 1024}, {1600, 1200}, {1920, 1080}, {2560, 1600}};
  const struct {
    int nAcross, nDown;
  } layouts[] = {{10, 10}, {100, 1}, {1, 100}, {25, 4}, {3, 2}, {1, 1}};
  Screen screen(kTestScreen);
  for (const SIZE made : screens) {
    for (const auto& l : layouts) {
      screen.Be(made);
      const std::vector<BYTE> file = ProgramOnLastPage(l.nAcross, l.nDown);
      for (const SIZE opened : screens) {
        SCOPED_TRACE(testing::Message() << l.nAcross << " x " << l.nDown << " pages made at " << made.cx << " x "
                                        << made.cy << ", opened at " << opened.cx << " x " << opened.cy);
        screen.Be(opened);
        CFenraDoc doc;
        CString error;
        ASSERT_TRUE(ReadDocumentBytes(doc, file.data(), file.size(), &error)) << error.ToUtf8();
        ExpectAllOnTheSheet(doc);
        int nAcross = 0, nDown = 0;
        PageLayoutPreset(doc, &nAcross, &nDown);
        EXPECT_TRUE(IsPageProductValid(nAcross, nDown)) << nAcross << " x " << nDown;
        EXPECT_EQ(CheckPageLayout(doc, nAcross, nDown), PAGE_LAYOUT_FITS);
        // A sheet within one page of this screen grows to a page of it at
        // least; any other is saved as it was made.
        if (made.cx * l.nAcross <= opened.cx && made.cy * l.nDown <= opened.cy) {
          EXPECT_TRUE(doc.m_rcDiagram.right >= opened.cx && doc.m_rcDiagram.bottom >= opened.cy);
        } else {
          EXPECT_EQ(SaveBytes(doc), file) << "saved as it was made";
        }
      }
    }
  }
}

// Opened on a smaller screen, the sheet keeps the pages it was made with:
// Page Layout offers its own counts, and a shrink to fewer of those pages is
// refused while it would cut off what is on the last page.
TEST(SheetAcrossScreens, ALargerScreensSheetKeepsItsPagesOnASmallerOne) {
  Screen screen({1600, 1200});
  const std::vector<BYTE> file = ProgramOnLastPage(10, 10);
  screen.Be(kTestScreen);
  CFenraDoc doc;
  ASSERT_TRUE(ReadDocumentBytes(doc, file.data(), file.size(), nullptr));
  EXPECT_EQ(CSize(doc.m_sizePage), CSize(1600, 1200));
  EXPECT_EQ(CRect(doc.m_rcDiagram), CRect(0, 0, 16000, 12000));
  int nAcross = 0, nDown = 0;
  PageLayoutPreset(doc, &nAcross, &nDown);
  EXPECT_EQ(nAcross, 10);
  EXPECT_EQ(nDown, 10);
  EXPECT_EQ(CheckPageLayout(doc, 9, 10), PAGE_LAYOUT_CUTS_BLOCK);
  EXPECT_EQ(CheckPageLayout(doc, 10, 9), PAGE_LAYOUT_CUTS_BLOCK);
  // Growing for a paste past it goes by those pages too.
  EXPECT_EQ(GrowSheetToHold(doc, 100, 12500), SheetGrowth::TooLarge);
  EXPECT_EQ(GrowSheetToHold(doc, 100, 100), SheetGrowth::Unchanged);

  // An undo step of the same program reads into the document as it is.
  const std::vector<BYTE> step = SaveBytes(doc);
  ASSERT_TRUE(ReadDocumentBytes(doc, step.data(), step.size(), nullptr));
  EXPECT_EQ(CSize(doc.m_sizePage), CSize(1600, 1200));
  EXPECT_EQ(SaveBytes(doc), file);
}

// A file refused after its sheet was read leaves the document's page as it was.
TEST(SheetAcrossScreens, ARefusedFileLeavesTheDocumentsPage) {
  Screen screen({1600, 1200});
  doctest::TestDoc t;
  ApplyPageLayout(t.doc, 10, 10);
  CBlockObj* b = t.Add(BLOCK_TYPE_AND);
  b->m_ptPos = {3000000, 10};  // where no sheet of 100 pages reaches
  const std::vector<BYTE> file = SaveBytes(t.doc);
  screen.Be(kTestScreen);
  CFenraDoc doc;
  CString error;
  ASSERT_FALSE(ReadDocumentBytes(doc, file.data(), file.size(), &error));
  EXPECT_NE(error.Find(u"beyond the largest sheet"), -1) << error.ToUtf8();
  EXPECT_EQ(CSize(doc.m_sizePage), CSize(kTestScreen));
  EXPECT_EQ(CRect(doc.m_rcDiagram), CRect(0, 0, kTestScreen.cx, kTestScreen.cy));
}

}  // namespace
