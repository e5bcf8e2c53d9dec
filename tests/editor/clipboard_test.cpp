// Copy and paste without a window: the records a copy makes, the pasted
// blocks with fresh numbers and their internal wires, the refusals by
// language, hardware and limits, the placement at the last click, and
// damaged clipboard data.
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockFactory.h"
#include "document/ClipboardRecords.h"
#include "document/DocFile.h"
#include "messagetext/core/ParamCatalogue.h"
#include "document/DiagramEdit.h"
#include "document/MessageElements.h"
#include "image/FenraCoreRule.h"
#include "document/ViewLists.h"
#include "answered_boxes.h"
#include "draw_fixture.h"
#include "fuzz/paste_entry.h"
#include "messagetext/core/Widget.h"
#include "fuzz/replay_files.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "support/table/Rows.h"

using namespace drawtest;

namespace {

struct Program : Scene {
  explicit Program(int nLanguage = LANGUAGE_FBD, WORD wModel = 0x5188) : Scene(nLanguage, wModel) {}
  POINT Pin(CBlockObj* b, int nPin) { return PinCentre(b, nPin); }
  CConnectLineObj* Connect(CBlockObj* a, int na, CBlockObj* b, int nb) { return ConnectByClicks(a, na, b, nb); }
  void SelectAll() { view.OnEditSelectAll(); }
  void Select(std::initializer_list<CBlockObj*> blocks) {
    view.ClearSelection(SELECTION_ALL);
    for (CBlockObj* b : blocks) view.SelectObject(b);
    for (CObject* o : doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(o);
      if (w->m_pSrcBlock && w->m_pSrcBlock->m_bSelected && w->m_pDstBlock && w->m_pDstBlock->m_bSelected)
        view.SelectObject(w);
    }
  }
  BOOL Paste(const std::vector<BYTE>& bytes) { return view.PasteRecords(bytes.data(), bytes.size()); }
  std::vector<BYTE> Saved() {
    CMemFile f;
    WriteDocument(doc, f);
    return f.Detach();
  }
  int Blocks() const { return doc.m_blockList.GetCount(); }
  // The pasted (selected) block of the type.
  CBlockObj* FindPasted(int nType) {
    for (CObject* o : view.m_selBlocks)
      if (static_cast<CBlockObj*>(o)->m_nType == nType) return static_cast<CBlockObj*>(o);
    return nullptr;
  }
  int Lines() const { return doc.m_lineList.GetCount(); }
};

class Clipboard : public AnsweredBoxesTest {};

// In -> AND(0), In -> AND(1), AND -> Out: five blocks, three wires.
struct Source : Program {
  Source() {
    i1 = Add(BLOCK_TYPE_IN, 40, 60);
    i2 = Add(BLOCK_TYPE_IN, 40, 140);
    gate = Add(BLOCK_TYPE_AND, 160, 90);
    q = Add(BLOCK_TYPE_OUT, 300, 90);
    timer = Add(BLOCK_TYPE_DPR, 160, 220);
    timer->m_nTime1Low = 37;
    timer->m_strName = u"T";
    Connect(i1, 10, gate, 0);
    Connect(i2, 10, gate, 1);
    Connect(gate, 10, q, 0);
  }
  CBlockObj *i1, *i2, *gate, *q, *timer;
};

// A block's record with what a paste may change taken out: numbers,
// position, links, the sources of its pins as positions in its list.
std::vector<BYTE> NormalisedRecord(CBlockObj* b, const CFenraDoc& doc) {
  std::unique_ptr<CBlockObj> c(static_cast<CBlockObj*>(b->GetRuntimeClass()->CreateObject()));
  CObList one, none;
  one.AddTail(b);
  std::vector<BYTE> bytes = WriteClipboardRecords(one, none, none);
  CObList blocks, lines, comments;
  EXPECT_TRUE(ReadClipboardRecords(nullptr, bytes.data(), bytes.size(), blocks, lines, comments, nullptr));
  auto* r = static_cast<CBlockObj*>(blocks.GetHead());
  auto indexOf = [&](int nId) {
    int i = 0;
    for (CObject* o : doc.m_blockList) {
      if (static_cast<CBlockObj*>(o)->m_nId == nId) return 1000 + i;
      ++i;
    }
    return nId;
  };
  for (int& s : r->m_nSrcId) s = indexOf(s);
  r->m_nId = r->m_nLinkId = 0;
  r->m_ptPos = r->m_ptReserved = {0, 0};
  r->m_bSelected = 0;
  std::vector<BYTE> out = WriteClipboardRecords(blocks, none, none);
  delete r;
  return out;
}

TEST_F(Clipboard, CopyPasteIntoAnEmptyProgramSavesTheSameBlocksButForNumbersAndPositions) {
  Source a;
  a.SelectAll();
  ASSERT_TRUE(a.view.CanCopy());
  const std::vector<BYTE> records = a.view.CopySelection();
  EXPECT_EQ(g_pClipboardSourceDoc, &a.doc);

  Program b;
  b.Add(BLOCK_TYPE_OR, 400, 400);  // takes number 9000: the pasted ones get fresh numbers
  b.view.m_ptLastClick = {100, 300};
  const int nUndo = b.doc.m_undo.GetCurrentIndex();
  ASSERT_TRUE(b.Paste(records));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(b.doc.m_undo.GetCurrentIndex(), nUndo + 1);  // one snapshot
  EXPECT_TRUE(b.doc.IsModified());
  ASSERT_EQ(b.Blocks(), 6);
  ASSERT_EQ(b.Lines(), 3);
  EXPECT_EQ(b.view.m_selBlocks.GetCount(), 5);  // the pasted set is the selection
  EXPECT_EQ(b.view.m_selLines.GetCount(), 3);

  // Saved and read back, the pasted blocks equal the originals.
  const std::vector<BYTE> saved = b.Saved();
  CFenraDoc reread;
  ASSERT_TRUE(ReadDocumentBytes(reread, saved.data(), saved.size(), nullptr));
  ASSERT_EQ(reread.m_blockList.GetCount(), 6);
  POSITION pa = a.doc.m_blockList.GetHeadPosition();
  POSITION pb = reread.m_blockList.GetHeadPosition();
  reread.m_blockList.GetNext(pb);  // the OR gate that was there
  std::set<int> numbers;
  while (pa && pb) {
    auto* x = static_cast<CBlockObj*>(a.doc.m_blockList.GetNext(pa));
    auto* y = static_cast<CBlockObj*>(reread.m_blockList.GetNext(pb));
    EXPECT_EQ(x->m_nType, y->m_nType);
    numbers.insert(y->m_nId);
    // Positions differ by the move to the click point.
    EXPECT_EQ(y->m_ptPos.x - x->m_ptPos.x, 100 - 40);
    EXPECT_EQ(y->m_ptPos.y - x->m_ptPos.y, 300 - 60);
    // Sources compared by place in the list: reread has one block in front.
    std::vector<BYTE> rx = NormalisedRecord(x, a.doc);
    CFenraDoc& d = reread;
    auto* first = d.m_blockList.RemoveHead();
    std::vector<BYTE> ry = NormalisedRecord(y, d);
    d.m_blockList.AddHead(first);
    EXPECT_EQ(rx, ry) << "block of type " << x->m_nType;
  }
  EXPECT_EQ(numbers.count(9000), 0u);
  // The wires join the pasted blocks, each with a fresh four-point route.
  for (CObject* o : reread.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(o);
    ASSERT_NE(w->m_pSrcBlock, nullptr);
    ASSERT_NE(w->m_pDstBlock, nullptr);
    EXPECT_EQ(w->m_route.GetSize(), 4);
    EXPECT_EQ(w->m_pDstBlock->m_nSrcId[w->m_nDstPin], w->m_pSrcBlock->m_nId);
  }
}

TEST_F(Clipboard, InputsFromOutsideTheCopyArriveUnconnected) {
  Source a;
  a.Select({a.gate, a.q});  // the inputs stay behind
  ASSERT_EQ(a.view.m_selLines.GetCount(), 1);
  const std::vector<BYTE> records = a.view.CopySelection();
  Program b;
  ASSERT_TRUE(b.Paste(records));
  ASSERT_EQ(b.Blocks(), 2);
  ASSERT_EQ(b.Lines(), 1);
  auto* g = static_cast<CBlockObj*>(b.doc.m_blockList.GetHead());
  auto* q = static_cast<CBlockObj*>(b.doc.m_blockList.GetTail());
  EXPECT_EQ(g->m_nSrcId[0], SRC_UNCONNECTED);
  EXPECT_EQ(g->m_nSrcId[1], SRC_UNCONNECTED);
  EXPECT_EQ(q->m_nSrcId[0], g->m_nId);
  EXPECT_EQ(g->m_nSrcId[10], q->m_nId);
  // Without a click the set keeps its copied place.
  EXPECT_EQ(g->m_ptPos.x, 160);
  EXPECT_EQ(g->m_ptPos.y, 90);
}

// A rung copied without the power bus: the pasted contact is fed by no
// wire, so it is not fed by the bus either (it would pass power unwired).
TEST_F(Clipboard, ALadderContactCopiedWithoutItsBusWireArrivesUnconnected) {
  Program a(LANGUAGE_LAD);
  CBlockObj* c = a.Add(BLOCK_TYPE_MAKE, 100, 100);
  CBlockObj* coil = a.Add(BLOCK_TYPE_RELAYCOIL, 250, 100);
  c->m_nSrcId[0] = POWER_BUS_NUMBER;  // as the wire from the bus leaves it
  ASSERT_NE(a.Connect(c, 10, coil, 0), nullptr);
  a.Select({c, coil});
  const std::vector<BYTE> records = a.view.CopySelection();
  Program b(LANGUAGE_LAD);
  ASSERT_TRUE(b.Paste(records));
  ASSERT_EQ(b.Blocks(), 2);
  ASSERT_EQ(b.Lines(), 1);
  CBlockObj* pc = nullptr;
  CBlockObj* pcoil = nullptr;
  for (CObject* o : b.doc.m_blockList) {
    auto* x = static_cast<CBlockObj*>(o);
    (x->m_nType == BLOCK_TYPE_MAKE ? pc : pcoil) = x;
  }
  ASSERT_TRUE(pc && pcoil);
  EXPECT_EQ(pc->m_nSrcId[0], SRC_UNCONNECTED);
  EXPECT_EQ(pcoil->m_nSrcId[0], pc->m_nId);
}

// Power bus -> make contact -> coil, the contact and the coil 150 apart.
struct Rung : Program {
  Rung() : Program(LANGUAGE_LAD) {
    bus = view.SheetPowerBus();
    c = Add(BLOCK_TYPE_MAKE, 100, 100);
    c->m_nLinkId = 101;
    coil = Add(BLOCK_TYPE_RELAYCOIL, 250, 100);
    const POINT p = Pin(c, 0);
    busWire = Wire(bus, BLOCK_FIRST_OUTPUT, c, 0, {{bus->m_ptPos.x, p.y}, p});
    wire = Connect(c, 10, coil, 0);
  }
  CBlockObj *bus, *c, *coil;
  CConnectLineObj *busWire, *wire;
};

// Cut is Copy followed by Erase: the records are the ones a copy makes, and
// they paste as those do, into the program cut from, into another one, and
// again, though the program cut from no longer holds the copied blocks.
TEST_F(Clipboard, ACutLadderRungPastesAsACopiedOneDoes) {
  Rung copied;
  copied.Select({copied.c, copied.coil});
  const std::vector<BYTE> byCopy = copied.view.CopySelection();
  for (const char* target : {"the program cut from", "another ladder"}) {
    SCOPED_TRACE(target);
    CTestAnswers::Reset();
    Rung a;
    a.Select({a.c, a.coil});
    ASSERT_EQ(a.view.m_selLines.GetCount(), 1);
    const std::vector<BYTE> records = a.view.CopySelection();
    a.view.OnEditClear();
    ASSERT_EQ(a.Blocks(), 0) << "the cut erased the rung";
    EXPECT_EQ(records, byCopy) << "the clipboard holds what a copy leaves";
    Program other(LANGUAGE_LAD);
    Program& b = std::string(target) == "another ladder" ? other : a;
    for (int nPaste = 1; nPaste <= 2; ++nPaste) {
      b.view.m_ptLastClick = {200, 100 + 100 * nPaste};
      ASSERT_TRUE(b.Paste(records)) << "paste " << nPaste;
      EXPECT_TRUE(Boxes().empty());
      ASSERT_EQ(b.Blocks(), 2 * nPaste);
      ASSERT_EQ(b.Lines(), nPaste);
      auto* w = static_cast<CConnectLineObj*>(b.doc.m_lineList.GetTail());
      ASSERT_TRUE(w->m_pSrcBlock && w->m_pDstBlock);
      EXPECT_EQ(w->m_pSrcBlock->m_nType, BLOCK_TYPE_MAKE);
      EXPECT_EQ(w->m_pDstBlock->m_nType, BLOCK_TYPE_RELAYCOIL);
      EXPECT_EQ(w->m_pSrcBlock->m_ptPos.x, 200) << "the set's corner is at the click";
      EXPECT_EQ(w->m_pDstBlock->m_nSrcId[0], w->m_pSrcBlock->m_nId);
    }
  }
}

// A wire from the power bus is refused after a Cut as after a Copy.
TEST_F(Clipboard, ALadderWireFromThePowerBusIsRefusedAfterACutToo) {
  for (bool bCut : {false, true}) {
    SCOPED_TRACE(bCut ? "cut" : "copy");
    CTestAnswers::Reset();
    Rung a;
    a.Select({a.c, a.coil});
    a.view.SelectObject(a.busWire);
    const std::vector<BYTE> records = a.view.CopySelection();
    if (bCut) a.view.OnEditClear();
    const int nBlocks = a.Blocks();
    EXPECT_FALSE(a.Paste(records));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, u"Only texts can be copied(Line connects with Power Bus cannot be copied!)");
    EXPECT_EQ(a.Blocks(), nBlocks);
  }
}

TEST_F(Clipboard, PastingTwiceIntoTheSameProgramGivesNewNumbers) {
  Source a;
  a.Select({a.gate, a.q});
  const std::vector<BYTE> records = a.view.CopySelection();
  a.view.m_ptLastClick = {400, 300};
  ASSERT_TRUE(a.Paste(records));
  EXPECT_EQ(a.Blocks(), 7);
  EXPECT_EQ(a.Lines(), 4);
  std::set<int> ids;
  for (CObject* o : a.doc.m_blockList) ids.insert(static_cast<CBlockObj*>(o)->m_nId);
  EXPECT_EQ(ids.size(), 7u);
  // Only the pasted objects are selected.
  int nSelected = 0;
  for (CObject* o : a.doc.m_blockList) nSelected += static_cast<CBlockObj*>(o)->m_bSelected;
  EXPECT_EQ(nSelected, 2);
  EXPECT_FALSE(a.gate->m_bSelected);
}

TEST_F(Clipboard, APastedSetAfterAClickFarRightGrowsThePagesAcross) {
  Source a;
  a.SelectAll();
  const std::vector<BYTE> records = a.view.CopySelection();
  Program b;
  const int nWidth = b.doc.m_sizePage.cx;
  b.view.m_ptLastClick = {nWidth - 50, 100};
  ASSERT_TRUE(b.Paste(records));
  EXPECT_EQ(b.doc.m_nPageLayout[0], 2);
  EXPECT_EQ(b.doc.m_rcDiagram.right, 2 * nWidth);
  auto* first = static_cast<CBlockObj*>(b.doc.m_blockList.GetHead());
  EXPECT_EQ(first->m_ptPos.x, nWidth - 50);  // stays where it was put
}

// A program whose stored sheet is smaller than a page (the seed file's, made
// on a smaller screen) opens on one page of this screen, as a new program's
// sheet is: a set pasted at or past the stored sheet's bottom or right edge
// lies on that page, can be dragged, and is still on it once saved and read
// back. (The sheet once opened as stored and grew only at the paste; now it
// is a page from the start, so that a block can be placed on it at once.)
TEST_F(Clipboard, APasteNearTheEdgeOfASheetSmallerThanAPageGrowsTheSheet) {
  std::ifstream in(std::filesystem::path(FENRA_TESTS_DIR) / "fuzz" / "corpus" / "new_fbd_newer.qfb", std::ios::binary);
  const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Source a;
  a.Select({a.i1, a.gate});
  const std::vector<BYTE> records = a.view.CopySelection();
  const struct {
    const char* name;
    int dx, dy;  // the click, from the sheet's bottom right corner
  } cases[] = {{"partly below", -400, -30}, {"wholly below", -400, 20}, {"partly right", -30, -300}};
  // The seed was saved with the sheet of a smaller screen than this one.
  struct LargerScreen {
    LargerScreen() { SetDocumentDisplaySize(1600, 1000); }
    ~LargerScreen() { SetDocumentDisplaySize(1024, 768); }  // the tests' screen
  } screen;
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.name);
    Program b;
    ASSERT_TRUE(ReadDocumentBytes(b.doc, file.data(), file.size(), nullptr));
    const RECT sheet = {0, 0, 1024, 768};  // as the seed stores it
    const SIZE page = b.doc.m_sizePage;
    ASSERT_TRUE(sheet.right < page.cx && sheet.bottom < page.cy) << "the seed's sheet is smaller than a page";
    EXPECT_EQ(CRect(b.doc.m_rcDiagram), CRect(0, 0, page.cx, page.cy)) << "opened on one page";
    b.view.m_ptLastClick = {sheet.right + c.dx, sheet.bottom + c.dy};
    ASSERT_TRUE(b.Paste(records));
    EXPECT_EQ(CRect(b.doc.m_rcDiagram), CRect(0, 0, page.cx, page.cy));
    EXPECT_EQ(b.doc.m_nPageLayout[0], 1);
    EXPECT_EQ(b.doc.m_nPageLayout[1], 1);
    auto onSheet = [](const CFenraDoc& d, const CBlockObj* x) {
      const CRect area(d.m_rcDiagram);
      return area.PtInRect(x->m_ptPos) && area.PtInRect(CPoint(x->m_ptPos.x + x->m_nWidth, x->m_ptPos.y + x->m_nHeight));
    };
    ASSERT_EQ(b.view.m_selBlocks.GetCount(), 2);
    for (CObject* o : b.view.m_selBlocks) EXPECT_TRUE(onSheet(b.doc, static_cast<CBlockObj*>(o)));
    // A drag of the pasted set a little up and left is not refused.
    CTestAnswers::Reset();
    StoreMoveOrigins(b.doc);
    b.view.MoveSelection(-5, -5, nullptr);
    EXPECT_FALSE(b.view.CheckMoveInsideSheet());
    EXPECT_TRUE(Boxes().empty());
    const std::vector<BYTE> saved = b.Saved();
    CFenraDoc reread;
    ASSERT_TRUE(ReadDocumentBytes(reread, saved.data(), saved.size(), nullptr));
    EXPECT_EQ(CRect(reread.m_rcDiagram), CRect(b.doc.m_rcDiagram));
    for (CObject* o : reread.m_blockList) EXPECT_TRUE(onSheet(reread, static_cast<CBlockObj*>(o)));
  });
}

// A program made on a larger screen (a sheet of 1400 x 1050, 1.37 pages of
// this screen's 1024 x 768) with a block at x = 1250: a paste below the
// first page that stays on the sheet leaves it as it is; one reaching past
// its bottom grows it down without making it narrower. Every block is on the
// sheet, also once saved and opened again.
TEST_F(Clipboard, APasteBelowTheFirstPageOfASheetFromALargerScreenKeepsEveryBlockOnIt) {
  Source a;
  a.Select({a.gate});
  const std::vector<BYTE> records = a.view.CopySelection();
  const struct {
    const char* name;
    POINT click;
    RECT sheet;
    int nAcross, nDown;
  } cases[] = {
      {"on the sheet", {100, 800}, {0, 0, 1400, 1050}, 1, 1},
      {"past its bottom", {100, 1030}, {0, 0, 2048, 1536}, 2, 2},
  };
  auto allOnSheet = [](const CFenraDoc& d) {
    const CRect area(d.m_rcDiagram);
    for (CObject* o : d.m_blockList) {
      const auto* x = static_cast<const CBlockObj*>(o);
      if (!area.PtInRect(x->m_ptPos) || !area.PtInRect(CPoint(x->m_ptPos.x + x->m_nWidth, x->m_ptPos.y + x->m_nHeight)))
        return false;
    }
    return true;
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.name);
    Program b;
    ASSERT_EQ(b.doc.m_sizePage.cx, 1024);  // the tests' screen
    ASSERT_EQ(b.doc.m_sizePage.cy, 768);
    b.doc.m_rcDiagram = {0, 0, 1400, 1050};
    b.Add(BLOCK_TYPE_OR, 1250, 100);
    b.Add(BLOCK_TYPE_AND, 100, 100);
    b.view.m_ptLastClick = c.click;
    ASSERT_TRUE(b.Paste(records));
    EXPECT_EQ(CRect(b.doc.m_rcDiagram), CRect(c.sheet));
    EXPECT_EQ(b.doc.m_nPageLayout[0], c.nAcross);
    EXPECT_EQ(b.doc.m_nPageLayout[1], c.nDown);
    EXPECT_TRUE(allOnSheet(b.doc));
    const std::vector<BYTE> saved = b.Saved();
    CFenraDoc reread;
    ASSERT_TRUE(ReadDocumentBytes(reread, saved.data(), saved.size(), nullptr));
    EXPECT_EQ(reread.m_blockList.GetCount(), 3);
    EXPECT_EQ(CRect(reread.m_rcDiagram), CRect(c.sheet));
    EXPECT_TRUE(allOnSheet(reread));
  });
}

// A far paste is a new program's first step: Undo empties the program and
// gives back its one page, so that it is as it was made; Redo the grown sheet.
// (The paste reaches the 90th page, 10 x 9: a sheet grows to no more pages in
// all than Page Layout takes, so that its untouched OK confirms it.)
TEST_F(Clipboard, UndoOfAFarPasteIntoANewProgramGivesTheSheetBack) {
  Source a;
  a.Select({a.gate});
  const std::vector<BYTE> records = a.view.CopySelection();
  Program b;
  const std::vector<BYTE> made = b.Saved();
  const SIZE page = b.doc.m_sizePage;
  b.view.m_ptLastClick = {9 * page.cx + 10, 8 * page.cy + 10};
  ASSERT_TRUE(b.Paste(records));
  EXPECT_EQ(b.doc.m_nPageLayout[0], 10);
  EXPECT_EQ(b.doc.m_nPageLayout[1], 9);
  const std::vector<BYTE> pasted = b.Saved();
  b.view.OnEditUndo();
  EXPECT_EQ(b.Blocks(), 0);
  EXPECT_EQ(CRect(b.doc.m_rcDiagram), CRect(0, 0, page.cx, page.cy));
  EXPECT_EQ(b.view.m_sizeScroll.cx, page.cx);
  EXPECT_EQ(b.view.m_sizeScroll.cy, page.cy);
  EXPECT_EQ(b.Saved(), made);
  EXPECT_FALSE(b.doc.IsModified());
  b.view.OnEditRedo();
  EXPECT_EQ(b.Saved(), pasted);
  EXPECT_EQ(b.view.m_sizeScroll.cx, 10 * page.cx);
}

// Records whose blocks lie above or left of the sheet (a paste without a
// click puts the set back where it was copied) come onto the sheet.
TEST_F(Clipboard, ASetCopiedOffTheSheetIsPastedOntoIt) {
  Program a;
  CBlockObj* gate = a.Add(BLOCK_TYPE_AND, -300, 100);
  CBlockObj* q = a.Add(BLOCK_TYPE_OUT, 80, -200);
  a.Select({gate, q});
  const std::vector<BYTE> records = a.view.CopySelection();
  Program b;
  ASSERT_TRUE(b.Paste(records));
  ASSERT_EQ(b.view.m_selBlocks.GetCount(), 2);
  for (CObject* o : b.view.m_selBlocks) {
    const auto* x = static_cast<CBlockObj*>(o);
    EXPECT_GE(x->m_ptPos.x, 0);
    EXPECT_GE(x->m_ptPos.y, 0);
  }
  const CBlockObj* pasted = b.FindPasted(BLOCK_TYPE_AND);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->m_ptPos.x, 0);    // the set's left edge on the sheet's
  EXPECT_EQ(pasted->m_ptPos.y, 300);  // the set keeps its shape
}

// A sheet opens with at most 100 pages across and down: a paste that would
// grow it further is refused with nothing changed; up to that it grows and
// the saved program opens again.
TEST_F(Clipboard, APasteCannotGrowTheSheetPastWhatOpens) {
  Source a;
  a.SelectAll();
  const std::vector<BYTE> records = a.view.CopySelection();
  for (const bool bRight : {true, false}) {
    Program b;
    const SIZE page = b.doc.m_sizePage;
    ApplyPageLayout(b.doc, bRight ? 100 : 1, bRight ? 1 : 100);
    CBlockObj* keep = b.Add(BLOCK_TYPE_OR, 10, 10);
    b.view.SelectObject(keep);
    b.doc.SetModifiedFlag(FALSE);
    const std::vector<BYTE> before = b.Saved();
    const int nUndo = b.doc.m_undo.GetCurrentIndex();
    CTestAnswers::Reset();
    const auto at = [&](int nPage) {
      return bRight ? POINT{nPage * page.cx - 50, 100} : POINT{100, nPage * page.cy - 50};
    };
    b.view.m_ptLastClick = at(100);  // the set would reach into page 101
    EXPECT_FALSE(b.Paste(records)) << (bRight ? "right" : "bottom");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, PageLayoutRefusalText(PAGE_LAYOUT_CUTS_BLOCK));
    EXPECT_EQ(b.Saved(), before);
    EXPECT_FALSE(b.doc.IsModified());
    EXPECT_EQ(b.doc.m_undo.GetCurrentIndex(), nUndo);
    EXPECT_EQ(b.Blocks(), 1);
    EXPECT_EQ(b.view.m_selBlocks.GetCount(), 1);  // the selection is as it was
    EXPECT_TRUE(keep->m_bSelected);

    b.view.m_ptLastClick = at(99);  // reaches into page 100
    ASSERT_TRUE(b.Paste(records));
    EXPECT_EQ(b.doc.m_nPageLayout[bRight ? 0 : 1], 100);
    EXPECT_EQ(bRight ? b.doc.m_rcDiagram.right : b.doc.m_rcDiagram.bottom, 100 * (bRight ? page.cx : page.cy));
    const std::vector<BYTE> saved = b.Saved();
    CFenraDoc reread;
    CString error;
    EXPECT_TRUE(ReadDocumentBytes(reread, saved.data(), saved.size(), &error)) << error.ToUtf8();
  }
}

TEST_F(Clipboard, CopyNeedsABlockOrCommentAndDropsHalfConnectorPairs) {
  Source a;
  a.view.ClearSelection(SELECTION_ALL);
  a.view.SelectObject(static_cast<CConnectLineObj*>(a.doc.m_lineList.GetHead()));
  EXPECT_FALSE(a.view.CanCopy());  // a wire alone
  // A pair between AND and Q, in place of their wire: copying the male with
  // only the AND drops it.
  for (CObject* o : a.doc.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(o);
    if (w->m_pSrcBlock == a.gate && w->m_pDstBlock == a.q) {
      a.doc.RemoveLine(w);
      delete w;
      break;
    }
  }
  a.q->m_nSrcId[0] = SRC_UNCONNECTED;
  CBlockObj* m = a.Add(BLOCK_TYPE_MALE, 260, 60);
  CBlockObj* f = a.Add(BLOCK_TYPE_FEMALE, 400, 60);
  ASSERT_EQ(f->m_nId, m->m_nId + 2000);
  a.Wire(a.gate, 10, m, 0, {{200, 100}, {260, 65}});
  a.Wire(a.q, 0, f, 10, {{300, 100}, {415, 65}});
  a.Select({a.gate, m});
  a.view.CopySelection();
  EXPECT_FALSE(m->m_bSelected);
  EXPECT_FALSE(a.view.m_selBlocks.Find(m));
  // With both outer blocks the whole pair and both its wires go along.
  a.Select({a.gate, a.q, m});
  const std::vector<BYTE> records = a.view.CopySelection();
  EXPECT_TRUE(f->m_bSelected);
  EXPECT_EQ(a.view.m_selBlocks.GetCount(), 4);
  Program b;
  ASSERT_TRUE(b.Paste(records));
  EXPECT_EQ(b.Blocks(), 4);
}

// N rungs, each an input wired to an output through a connector pair cut
// from the wire as the editor cuts it; rung k lies at y = 60 + 100 k.
struct Rungs : Program {
  explicit Rungs(int n) {
    for (int k = 0; k < n; ++k) {
      CBlockObj* in = Add(BLOCK_TYPE_IN, 40, 60 + 100 * k);
      CBlockObj* q = Add(BLOCK_TYPE_OUT, 600, 60 + 100 * k);
      CConnectLineObj* w = Connect(in, 10, q, 0);
      view.ClearSelection(SELECTION_ALL);
      view.m_pCurLine = w;
      view.SelectObject(w);
      view.SeparateConnection();
    }
    for (CObject* o : doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(o);
      if (b->m_nType == BLOCK_TYPE_MALE) males.push_back(b);
      else if (b->m_nType == BLOCK_TYPE_FEMALE) females.push_back(b);
      else (b->m_nType == BLOCK_TYPE_IN ? ins : outs).push_back(b);
    }
  }
  std::vector<CBlockObj*> males, females, ins, outs;
};

// Rung of an input or output block: its place from the top.
int RungOf(const CBlockObj* b) { return (b->m_ptPos.y - 60) / 100; }

// Simulates the program with one input on at a time: which outputs follow
// each input, as rung numbers (out[k] = the rung whose output input k drives).
std::vector<int> Follows(Program& p) {
  std::vector<CBlockObj*> ins(8, nullptr), outs(8, nullptr);
  int n = 0;
  for (CObject* o : p.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    if (b->m_nType == BLOCK_TYPE_IN) ins[RungOf(b)] = b, ++n;
    if (b->m_nType == BLOCK_TYPE_OUT) outs[RungOf(b)] = b;
  }
  std::vector<int> result;
  p.view.OnSimulation();
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < n; ++j) ins[j]->m_nOutput = j == k;
    for (int i = 0; i < 3; ++i) p.view.RunSimulationPass();
    int nLit = -1;
    for (int j = 0; j < n; ++j)
      if (outs[j] && outs[j]->m_nOutput) nLit = nLit < 0 ? j : 99;
    result.push_back(nLit);
  }
  p.view.OnSimulation();
  return result;
}

// Pasted connector pairs join what the copied ones joined, whatever order
// the selection lists them in and whichever end of a pair was picked.
TEST_F(Clipboard, PastedConnectorPairsKeepTheirPartnersInEverySelectionOrder) {
  for (int n : {2, 3}) {
    std::vector<int> expected(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) expected[static_cast<size_t>(k)] = k;
    {
      Rungs a(n);
      ASSERT_EQ(static_cast<int>(a.males.size()), n);
      ASSERT_EQ(Follows(a), expected);
    }
    // Every order of every end of every pair; and every order of one end of
    // each pair, the other end taken along by the copy.
    std::vector<int> order(static_cast<size_t>(2 * n));
    for (int i = 0; i < 2 * n; ++i) order[static_cast<size_t>(i)] = i;
    auto check = [&](const std::vector<int>& picked) {
      Rungs a(n);
      std::vector<CBlockObj*> sel(a.ins.begin(), a.ins.end());
      sel.insert(sel.end(), a.outs.begin(), a.outs.end());
      for (int i : picked) sel.push_back(i < n ? a.males[static_cast<size_t>(i)] : a.females[static_cast<size_t>(i - n)]);
      a.view.ClearSelection(SELECTION_ALL);
      for (CBlockObj* b : sel) a.view.SelectObject(b);
      for (CObject* o : a.doc.m_lineList) {
        auto* w = static_cast<CConnectLineObj*>(o);
        if (w->m_pSrcBlock->m_bSelected && w->m_pDstBlock->m_bSelected) a.view.SelectObject(w);
      }
      const std::vector<BYTE> records = a.view.CopySelection();
      ASSERT_EQ(a.view.m_selBlocks.GetCount(), 4 * n);
      Program b;
      ASSERT_TRUE(b.Paste(records));
      ASSERT_EQ(b.Blocks(), 4 * n);
      std::string text;
      for (int i : picked) text += (i < n ? "M" : "F") + std::to_string(i % n) + " ";
      EXPECT_EQ(Follows(b), expected) << n << " pairs, selected " << text;
    };
    do {
      check(order);
    } while (std::next_permutation(order.begin(), order.end()));
    for (int ends = 0; ends < (1 << n); ++ends) {
      std::vector<int> one;
      for (int k = 0; k < n; ++k) one.push_back((ends >> k) & 1 ? k + n : k);
      std::sort(one.begin(), one.end());
      do {
        check(one);
      } while (std::next_permutation(one.begin(), one.end()));
    }
  }
}

struct Refusal {
  const char* name;
  int nSourceLanguage;
  std::vector<int> types;
  int nTargetLanguage;
  bool bAccepted;
  const char16_t* text;  // start of the message, for a refusal
};

TEST_F(Clipboard, LanguageChecks) {
  const Refusal cases[] = {
      {"AND into LAD", LANGUAGE_FBD, {BLOCK_TYPE_AND}, LANGUAGE_LAD, false, u"Insertion is not allowed."},
      {"AND with edge into LAD", LANGUAGE_FBD, {BLOCK_TYPE_AND_EDGE}, LANGUAGE_LAD, true, nullptr},
      {"input into LAD", LANGUAGE_FBD, {BLOCK_TYPE_IN}, LANGUAGE_LAD, false, u"Insertion is not allowed."},
      {"contact into FBD", LANGUAGE_LAD, {BLOCK_TYPE_MAKE}, LANGUAGE_FBD, false, u"Insertion is not allowed."},
      {"coil into FBD", LANGUAGE_LAD, {BLOCK_TYPE_RELAYCOIL}, LANGUAGE_FBD, false, u"Insertion is not allowed."},
      {"timer into LAD", LANGUAGE_FBD, {BLOCK_TYPE_DPR}, LANGUAGE_LAD, true, nullptr},
  };
  ForEachRow(cases, [&](const Refusal& c) {
    SCOPED_TRACE(c.name);
    CTestAnswers::Reset();
    Program a(c.nSourceLanguage);
    for (int t : c.types) a.Add(t, 100, 100);
    a.SelectAll();
    const std::vector<BYTE> records = a.view.CopySelection();
    Program b(c.nTargetLanguage);
    const std::vector<BYTE> before = b.Saved();
    EXPECT_EQ(b.Paste(records), c.bAccepted);
    if (c.bAccepted) return;
    EXPECT_EQ(b.Saved(), before);
    EXPECT_TRUE(b.view.m_selBlocks.IsEmpty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text.Find(c.text), 0) << Boxes()[0].text.ToUtf8();
  });
}

TEST_F(Clipboard, ALadderContactIsListedByItsNameInTheRefusal) {
  Program a(LANGUAGE_LAD);
  a.Add(BLOCK_TYPE_MAKE, 100, 100)->m_nLinkId = 101;
  a.SelectAll();
  const std::vector<BYTE> records = a.view.CopySelection();
  Program b;
  EXPECT_FALSE(b.Paste(records));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.Find(u"\n-I"), -1) << Boxes()[0].text.ToUtf8();
}

// A ladder contact on a coil or function block that neither the pasted data
// nor the program holds would be drawn on it and sent as a constant: the
// paste is refused, naming the contact, and changes nothing. One whose coil
// stayed behind in the program copied from is not available there, as
// before.
TEST_F(Clipboard, ALadderContactOnAnOperandNoProgramHoldsIsRefusedByName) {
  for (const BOOL bOwnCopy : {TRUE, FALSE}) {
    SCOPED_TRACE(bOwnCopy ? "own copy" : "unknown source");
    CTestAnswers::Reset();
    Program a(LANGUAGE_LAD);
    CBlockObj* coil = a.Add(BLOCK_TYPE_RELAYCOIL, 250, 100);
    CBlockObj* onCoil = a.Add(BLOCK_TYPE_MAKE, 100, 100);
    onCoil->m_nLinkId = coil->m_nId;
    CBlockObj* onNothing = a.Add(BLOCK_TYPE_BREAK, 100, 200);
    onNothing->m_nLinkId = FIRST_FUNCTION_BLOCK_NUMBER + 7;
    a.Select({onNothing});
    const std::vector<BYTE> nothing = a.view.CopySelection();
    a.Select({onCoil});
    const std::vector<BYTE> behind = a.view.CopySelection();

    Program b(LANGUAGE_LAD);
    const std::vector<BYTE> before = b.Saved();
    EXPECT_FALSE(b.view.PasteRecords(nothing.data(), nothing.size(), bOwnCopy));
    EXPECT_EQ(b.Saved(), before);
    ASSERT_EQ(Boxes().size(), 1u);
    const CString text = Boxes()[0].text;
    EXPECT_EQ(text.Find(u"The clipboard data cannot be pasted: B7 [Break contact] reads B7, which the program does not have"), 0)
        << text.ToUtf8();

    CTestAnswers::Reset();
    EXPECT_FALSE(b.view.PasteRecords(behind.data(), behind.size(), bOwnCopy));
    EXPECT_EQ(b.Saved(), before);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text.Find(bOwnCopy ? u"Insertion is not allowed." : u"The clipboard data cannot be pasted: "), 0)
        << Boxes()[0].text.ToUtf8();
    EXPECT_NE(Boxes()[0].text.Find(u"[Make contact]"), -1) << Boxes()[0].text.ToUtf8();
  }
}

TEST_F(Clipboard, FbdWiresIntoLadderAskFirst) {
  Program a;
  CBlockObj* x = a.Add(BLOCK_TYPE_AND_EDGE, 100, 100);
  CBlockObj* y = a.Add(BLOCK_TYPE_AND_EDGE, 250, 100);
  a.Connect(x, 10, y, 0);
  a.SelectAll();
  const std::vector<BYTE> records = a.view.CopySelection();
  {
    Program b(LANGUAGE_LAD);
    CTestAnswers::PushMessageBox(IDNO);
    EXPECT_FALSE(b.Paste(records));
    EXPECT_EQ(Boxes().size(), 1u);  // the question, no second message
    EXPECT_EQ(b.Blocks(), 0);
  }
  CTestAnswers::Reset();
  {
    Program b(LANGUAGE_LAD);
    CTestAnswers::PushMessageBox(IDYES);
    EXPECT_TRUE(b.Paste(records));
    EXPECT_EQ(b.Blocks(), 2);
    EXPECT_EQ(b.Lines(), 0);  // without connections
  }
}

TEST_F(Clipboard, HardwareChecksRunOnlyForAnOlderTarget) {
  Program a(LANGUAGE_FBD, 0x5188);
  CBlockObj* c = a.Add(BLOCK_TYPE_COUNTER, 100, 100);
  c->m_nStartValue = 5;
  a.SelectAll();
  const std::vector<BYTE> records = a.view.CopySelection();
  {
    Program same(LANGUAGE_FBD, 0x5188);
    EXPECT_TRUE(same.Paste(records));
  }
  Program older(LANGUAGE_FBD, 0x1188);
  EXPECT_FALSE(older.Paste(records));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text.Find(u"Insufficient Resources to paste the blocks.\nB0"), 0) << Boxes()[0].text.ToUtf8();
}

// Once the program copied from is closed, a block only the newer series has
// (here a message text) still pastes into a program of the newest series, and
// is refused in one of an older series.
TEST_F(Clipboard, AfterTheSourceIsClosedHardwareChecksRunOnlyForAnOlderTarget) {
  std::vector<BYTE> records;
  {
    Program gone(LANGUAGE_FBD, 0x5188);
    gone.Add(BLOCK_TYPE_MSGTEXT, 100, 100);
    gone.SelectAll();
    records = gone.view.CopySelection();
  }
  ASSERT_EQ(g_pClipboardSourceDoc, nullptr);
  {
    Program newest(LANGUAGE_FBD, 0x5188);
    EXPECT_TRUE(newest.Paste(records));
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text.ToUtf8();
    EXPECT_EQ(newest.Blocks(), 1);
  }
  Program older(LANGUAGE_FBD, 0x1188);
  EXPECT_FALSE(older.Paste(records));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.Find(u"not available in the current programming language"), -1) << Boxes()[0].text.ToUtf8();
  EXPECT_EQ(older.Blocks(), 0);
}

TEST_F(Clipboard, LimitsOfTheTargetRefuseThePaste) {
  Program a;
  for (int i = 0; i < 3; ++i) a.Add(BLOCK_TYPE_AND, 40 + 60 * i, 60);
  a.SelectAll();
  const std::vector<BYTE> records = a.view.CopySelection();
  Program b;
  for (int i = 0; i < MAX_FUNCTION_BLOCKS - 2; ++i) {
    auto* g = CreateBlockByType(BLOCK_TYPE_NOT);
    ASSERT_TRUE(b.doc.AddBlock(g));
  }
  EXPECT_FALSE(b.Paste(records));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text.ToUtf8(), "your program has taken 1024 blocks,can't  add new block");
  EXPECT_EQ(b.Blocks(), MAX_FUNCTION_BLOCKS - 2);

  // Outputs: at most 64 in the program.
  CTestAnswers::Reset();
  Program c;
  c.Add(BLOCK_TYPE_OUT, 40, 60);
  c.SelectAll();
  const std::vector<BYTE> outs = c.view.CopySelection();
  Program d;
  for (int i = 0; i < 64; ++i) ASSERT_NE(d.Add(BLOCK_TYPE_OUT, 40, 20 + i), nullptr);
  EXPECT_FALSE(d.Paste(outs));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text.ToUtf8(), "All available Outputs are in use!");
}

TEST_F(Clipboard, ReferencesAreDroppedAndTheirParametersReset) {
  Program a;
  CBlockObj* src = a.Add(BLOCK_TYPE_COUNTER, 40, 60);
  CBlockObj* t = a.Add(BLOCK_TYPE_DPR, 140, 60);
  t->m_nOptH = 1;
  t->m_pRefBlock[0] = src;
  t->m_nTime1Low = 40;
  t->m_nTime1High = 3;
  a.Select({t});
  const std::vector<BYTE> records = a.view.CopySelection();
  Program b;
  ASSERT_TRUE(b.Paste(records));
  auto* p = static_cast<CBlockObj*>(b.doc.m_blockList.GetHead());
  EXPECT_EQ(p->m_nOptH, 0);
  EXPECT_EQ(p->m_pRefBlock[0], nullptr);
  EXPECT_EQ(p->m_nTime1Low, 0);
  EXPECT_EQ(p->m_nTime1High, 0);
  EXPECT_EQ(p->m_nTime1Base, 2);
}

TEST_F(Clipboard, DamagedRecordsAreRefusedAndChangeNothing) {
  Source a;
  a.SelectAll();
  std::vector<BYTE> records = a.view.CopySelection();
  Program b;
  b.Add(BLOCK_TYPE_OR, 400, 400);
  const std::vector<BYTE> before = b.Saved();
  std::vector<std::vector<BYTE>> damaged;
  damaged.push_back(records);
  damaged.back().resize(records.size() + 1, 0);  // a byte after the comments
  damaged.push_back(std::vector<BYTE>(records.begin(), records.end() - 1));
  damaged.push_back({});
  damaged.push_back(records);
  damaged.back()[0] ^= 0xFF;  // the block count
  for (const auto& bytes : damaged) {
    CTestAnswers::Reset();
    EXPECT_FALSE(b.Paste(bytes));
    EXPECT_EQ(b.Saved(), before);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.Find(u"clipboard data"), -1) << Boxes()[0].text.ToUtf8();
  }
  // A source document that has been closed does not crash a paste.
  {
    Program gone;
    gone.Add(BLOCK_TYPE_AND, 40, 40);
    gone.SelectAll();
    records = gone.view.CopySelection();
  }
  EXPECT_EQ(g_pClipboardSourceDoc, nullptr);
  EXPECT_TRUE(b.Paste(records));
}

// A value element on line nLine of a message text of doc, naming block nBlockId.
CWidget* AddElement(CFenraDoc& doc, CArray<CWidget*, CWidget*>& line, int nLine, int nBlockId, int nParamId) {
  auto* w = new CWidget(20, 20 * nLine, 60, 18, RGB(190, 220, 255));
  w->m_nLine = nLine;
  w->m_nColumn = 2;
  w->m_nWidth = 6;
  w->m_nBlockId = nBlockId;
  w->m_pBlock = doc.FindBlockByNumber(nBlockId);
  w->m_nParamId = nParamId;
  w->m_nKind = 0;  // the position of the parameter in its block's list
  if (w->m_pBlock) {
    const CArray<int, int> params = GetMessageTextParams(w->m_pBlock->m_nType, doc.IsNewerSeries());
    for (int k = 0; k < params.GetSize(); ++k)
      if (params[k] == nParamId) w->m_nKind = k;
  }
  line.Add(w);
  return w;
}

// A timer B1, a message text B2 and a counter B3. The message's first line
// reads "PUMP"; its value elements name the timer (in both character sets),
// the counter, and nothing (a graph).
struct MessageSource : Program {
  MessageSource() {
    timer = Add(BLOCK_TYPE_DPR, 40, 60);
    msg = static_cast<CBlockMSGTEXT*>(Add(BLOCK_TYPE_MSGTEXT, 160, 60));
    counter = Add(BLOCK_TYPE_COUNTER, 300, 60);
    for (int c = 0; c < 4; ++c) msg->m_strCell[1][c + 1] = CString(u"PUMP"[c]);
    Element(msg->m_aWidgets[1], 2, timer->m_nId, 4);
    Element(msg->m_aWidgets[2], 3, counter->m_nId, 16);
    CWidget* graph = Element(msg->m_aWidgets[0], 1, -1, -1);
    graph->m_nKind = WIDGET_GRAPH, graph->m_nColumn = 13, graph->m_nWidth = 12;
    Element(msg->m_aWidgets2[0], 1, timer->m_nId, 4);
    view.SaveUndoSnapshot();
  }
  CWidget* Element(CArray<CWidget*, CWidget*>& line, int nLine, int nBlockId, int nParamId) {
    return AddElement(doc, line, nLine, nBlockId, nParamId);
  }
  CBlockObj* timer;
  CBlockMSGTEXT* msg;
  CBlockObj* counter;
};

// The last message text of a program.
CBlockMSGTEXT* LastMessage(CFenraDoc& doc) {
  CBlockMSGTEXT* m = nullptr;
  for (CObject* o : doc.m_blockList)
    if (auto* t = dynamic_cast<CBlockMSGTEXT*>(o)) m = t;
  return m;
}

// The value elements are the message's content: a copy and a cut (a move)
// take them along into the program they came from and into another one. An
// element naming a block pasted with it names that block under its new
// number; one naming the counter left behind names the counter again in its
// own program, whatever its number has become, and is left out of another
// program, even where that has a counter of the old number.
TEST_F(Clipboard, AMessageTextTakesItsValueElementsAlong) {
  enum class Then { Nothing, Cut, CutUndone };
  const struct {
    const char* name;
    Then then;
    bool bSameProgram;
  } cases[] = {
      {"copy, same program", Then::Nothing, true},
      {"copy, another program", Then::Nothing, false},
      {"cut, same program", Then::Cut, true},
      {"cut, another program", Then::Cut, false},
      {"cut undone, same program", Then::CutUndone, true},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.name);
    CTestAnswers::Reset();
    MessageSource a;
    a.Select({a.timer, a.msg});
    const std::vector<BYTE> records = a.view.CopySelection();
    if (c.then != Then::Nothing) {
      a.view.OnEditClear();
      ASSERT_EQ(a.Blocks(), 1);
      ASSERT_NE(a.counter->m_nId, 9002) << "the cut renumbers the counter";
    }
    if (c.then == Then::CutUndone) {
      a.view.OnEditUndo();
      ASSERT_EQ(a.Blocks(), 3);
    }
    Program other;
    for (int i = 0; i < 3; ++i) other.Add(BLOCK_TYPE_COUNTER, 40 + 100 * i, 300);  // 9000-9002
    Program& b = c.bSameProgram ? static_cast<Program&>(a) : other;
    b.view.m_ptLastClick = {400, 400};
    ASSERT_TRUE(b.Paste(records));
    EXPECT_TRUE(Boxes().empty());

    CBlockMSGTEXT* m = LastMessage(b.doc);
    ASSERT_NE(m, nullptr);
    CBlockObj* t = b.FindPasted(BLOCK_TYPE_DPR);
    ASSERT_NE(t, nullptr);
    CBlockObj* counter = nullptr;
    for (CObject* o : b.doc.m_blockList)
      if (static_cast<CBlockObj*>(o)->m_nType == BLOCK_TYPE_COUNTER && !counter) counter = static_cast<CBlockObj*>(o);
    EXPECT_EQ(m->m_strCell[1][1] + m->m_strCell[1][2] + m->m_strCell[1][3] + m->m_strCell[1][4], CString(u"PUMP"));
    ASSERT_EQ(m->m_aWidgets[1].GetSize(), 1);
    EXPECT_EQ(m->m_aWidgets[1][0]->m_nBlockId, t->m_nId);
    EXPECT_EQ(m->m_aWidgets[1][0]->m_pBlock, t);
    ASSERT_EQ(m->m_aWidgets2[0].GetSize(), 1);
    EXPECT_EQ(m->m_aWidgets2[0][0]->m_nBlockId, t->m_nId);
    ASSERT_EQ(m->m_aWidgets[0].GetSize(), 1);
    EXPECT_EQ(m->m_aWidgets[0][0]->m_nKind, WIDGET_GRAPH);
    EXPECT_EQ(m->m_aWidgets[0][0]->m_nBlockId, -1);
    if (c.bSameProgram) {
      ASSERT_EQ(m->m_aWidgets[2].GetSize(), 1);
      EXPECT_EQ(m->m_aWidgets[2][0]->m_nBlockId, counter->m_nId);
      EXPECT_EQ(m->m_aWidgets[2][0]->m_pBlock, counter);
    } else {
      EXPECT_EQ(m->m_aWidgets[2].GetSize(), 0) << "an element naming a block left behind";
    }
    for (int i = 0; i < CBlockMSGTEXT::WIDGET_LINES; ++i)
      for (auto* list : {&m->m_aWidgets[i], &m->m_aWidgets2[i]})
        for (CWidget* w : *list) EXPECT_EQ(w->m_pDoc, &b.doc);

    // Saved and read back, the elements are there.
    const std::vector<BYTE> saved = b.Saved();
    CFenraDoc reread;
    ASSERT_TRUE(ReadDocumentBytes(reread, saved.data(), saved.size(), nullptr));
    CBlockMSGTEXT* r = LastMessage(reread);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->m_aWidgets[1].GetSize(), 1);
    EXPECT_EQ(r->m_aWidgets[1][0]->m_nBlockId, t->m_nId);
  });
}

// The elements' block numbers of a message text, in ascending order.
std::vector<int> ElementNumbers(CBlockMSGTEXT& m) {
  std::vector<int> numbers;
  for (int i = 0; i < CBlockMSGTEXT::WIDGET_LINES; ++i)
    for (auto* list : {&m.m_aWidgets[i], &m.m_aWidgets2[i]})
      for (CWidget* w : *list) numbers.push_back(w->m_nBlockId);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// On-delays B0 and B1, and a message text B2 whose element names B0's
// current time. The copy of the message text leaves B0 behind; once B0 is
// deleted (B1 becomes B0) the pasted element names no block, the timer that
// was B1 least of all. Brought back by an undo, B0 is named again under its
// number of the moment, also after a redo took it away and another undo
// brought it back.
TEST_F(Clipboard, AnElementNamingABlockDeletedSinceTheCopyIsLeftOut) {
  const struct {
    const char* name;
    int nUndos;  // after the delete: undo, redo, undo, ...
    bool bNamed;
  } cases[] = {{"deleted", 0, false}, {"deleted, undone", 1, true}, {"undone, redone", 2, false},
               {"undone, redone, undone", 3, true}};
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.name);
    CTestAnswers::Reset();
    Program a;
    CBlockObj* b0 = a.Add(BLOCK_TYPE_DPR, 40, 60);
    CBlockObj* b1 = a.Add(BLOCK_TYPE_DPR, 40, 200);
    auto* msg = static_cast<CBlockMSGTEXT*>(a.Add(BLOCK_TYPE_MSGTEXT, 160, 60));
    AddElement(a.doc, msg->m_aWidgets[0], 1, b0->m_nId, 4)->m_strText = u"Current Time";
    a.view.SaveUndoSnapshot();
    a.Select({msg});
    const std::vector<BYTE> records = a.view.CopySelection();
    a.Select({b0});
    a.view.OnEditClear();
    ASSERT_EQ(b1->m_nId, FIRST_FUNCTION_BLOCK_NUMBER) << "the delete renumbers the second timer";
    for (int i = 0; i < c.nUndos; ++i) {
      if (i % 2 == 0) a.view.OnEditUndo();
      else a.view.OnEditRedo();
    }
    a.view.m_ptLastClick = {400, 400};
    ASSERT_TRUE(a.Paste(records));
    CBlockMSGTEXT* pasted = LastMessage(a.doc);
    ASSERT_NE(pasted, nullptr);
    if (!c.bNamed) {
      EXPECT_EQ(pasted->m_aWidgets[0].GetSize(), 0);
      return;
    }
    ASSERT_EQ(pasted->m_aWidgets[0].GetSize(), 1);
    const CBlockObj* named = pasted->m_aWidgets[0][0]->m_pBlock;
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->m_nId, FIRST_FUNCTION_BLOCK_NUMBER);
    EXPECT_EQ(named->m_ptPos.y, 60) << "the first timer, brought back";
  });
}

// A ladder's message text names an input and a flag by their numbers (I/O
// status elements: the same input in every program), a timer pasted along, a
// counter left behind, nothing (a graph), and numbers below -1, which no
// element has. Pasted into another program that uses the input and the flag,
// from this program's own copy or from an unknown source alike, the elements
// naming the input, the flag, the timer and nothing are there; the one
// naming the counter and the damaged ones are not, and the information
// window names each of them. Into a program without the input and the flag,
// their elements are left out too, each with its line.
TEST_F(Clipboard, ElementsNamingOperandsComeAlongFromAnySource) {
  std::vector<std::string> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line.ToUtf8()); });
  for (const BOOL bOwnCopy : {TRUE, FALSE}) {
    SCOPED_TRACE(bOwnCopy ? "own copy" : "unknown source");
    CTestAnswers::Reset();
    words.clear();
    Program a(LANGUAGE_LAD);
    CBlockObj* timer = a.Add(BLOCK_TYPE_DPR, 40, 60);
    auto* msg = static_cast<CBlockMSGTEXT*>(a.Add(BLOCK_TYPE_MSGTEXT, 160, 60));
    CBlockObj* counter = a.Add(BLOCK_TYPE_COUNTER, 300, 60);
    const int kInput = 100, kFlag = 1316 + 5;
    AddElement(a.doc, msg->m_aWidgets[0], 1, kInput, -1)->m_nKind = WIDGET_ONOFF;
    AddElement(a.doc, msg->m_aWidgets[1], 2, kFlag, -1)->m_nKind = WIDGET_ONOFF;
    AddElement(a.doc, msg->m_aWidgets[2], 3, timer->m_nId, 4);
    AddElement(a.doc, msg->m_aWidgets[3], 4, counter->m_nId, 16);
    AddElement(a.doc, msg->m_aWidgets2[0], 1, -1, -1)->m_nKind = WIDGET_GRAPH;
    AddElement(a.doc, msg->m_aWidgets2[1], 2, -100, 4);
    AddElement(a.doc, msg->m_aWidgets2[2], 3, std::numeric_limits<int>::min(), 4);
    a.Select({timer, msg});
    const std::vector<BYTE> records = a.view.CopySelection();

    Program b(LANGUAGE_LAD);
    b.Add(BLOCK_TYPE_COUNTER, 40, 300);
    b.Add(BLOCK_TYPE_COUNTER, 140, 300);
    b.Add(BLOCK_TYPE_COUNTER, 240, 300);  // B0-B2: a counter of the old number
    b.Add(BLOCK_TYPE_MAKE, 40, 400)->m_nLinkId = kInput;
    b.Add(BLOCK_TYPE_MAKE, 40, 460)->m_nLinkId = kFlag;
    ASSERT_TRUE(b.view.PasteRecords(records.data(), records.size(), bOwnCopy));
    EXPECT_TRUE(Boxes().empty());
    CBlockMSGTEXT* m = LastMessage(b.doc);
    ASSERT_NE(m, nullptr);
    const CBlockObj* t = b.FindPasted(BLOCK_TYPE_DPR);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ElementNumbers(*m), (std::vector<int>{-1, kInput, kFlag, t->m_nId}));
    EXPECT_EQ(m->m_aWidgets[2][0]->m_pBlock, t);
    EXPECT_EQ(m->m_aWidgets[0][0]->m_pBlock, nullptr);
    const CString block = CString::Formatted(u"B%d", m->m_nId - FIRST_FUNCTION_BLOCK_NUMBER);
    std::vector<std::string> expected;
    for (const char16_t* place : {u" (line 4, column 2)", u" (line 2, column 2)", u" (line 3, column 2)"})
      expected.push_back((u"A value element of the message text " + block + place +
                          u" shows a block that the program does not have: it is left out.")
                             .ToUtf8());
    EXPECT_EQ(words, expected);

    Program c(LANGUAGE_LAD);
    words.clear();
    ASSERT_TRUE(c.view.PasteRecords(records.data(), records.size(), bOwnCopy));
    m = LastMessage(c.doc);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ElementNumbers(*m), (std::vector<int>{-1, c.FindPasted(BLOCK_TYPE_DPR)->m_nId}));
    EXPECT_EQ(words.size(), 5u);
  }
  SetWidgetLeftOutNotice(nullptr);
}

// The clipboard's data as a client reads them: every format with its bytes.
std::vector<std::pair<QString, QByteArray>> ClipboardFormats() {
  std::vector<std::pair<QString, QByteArray>> formats;
  if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData())
    for (const QString& f : mime->formats()) formats.emplace_back(f, mime->data(f));
  return formats;
}

// Another client offers data: the formats given, the view's records replaced
// by records when they are not empty.
void OfferAsAnotherClient(const std::vector<std::pair<QString, QByteArray>>& formats,
                          const std::vector<BYTE>& records = {}) {
  const QString logic = QStringLiteral("application/x-fenra-format;name=ZuzudovFABLogic");
  auto* mime = new QMimeData;
  for (const auto& [f, bytes] : formats)
    mime->setData(f, f == logic && !records.empty()
                         ? QByteArray(reinterpret_cast<const char*>(records.data()), static_cast<int>(records.size()))
                         : bytes);
  QGuiApplication::clipboard()->setMimeData(mime);
}

// Only the data that this program put on the clipboard with its last copy,
// still there as it put them, are its own copy. An older series' program
// copies its message text; pasted back, that is no block of a newer series.
// Any other data come from an unknown source, whose blocks count as of the
// newest series, so the older program refuses the message text: the same
// data offered again by another client, the records of an older copy put
// back (as a clipboard history does), and another program's records offered
// with every other format of this program's copy.
TEST_F(Clipboard, DataThisProgramDidNotCopyComeFromAnUnknownSource) {
  std::vector<BYTE> foreign;
  {
    MessageSource other;
    other.Select({other.timer, other.msg});
    foreign = other.view.CopySelection();
  }
  MessageSource own;
  own.doc.m_hardware.SetModel(0x1188);
  own.SelectAll();
  own.view.OnEditCopy();
  const auto older = ClipboardFormats();
  own.Select({own.msg});
  own.view.OnEditCopy();
  const auto last = ClipboardFormats();
  own.view.m_ptLastClick = {400, 400};
  own.view.OnEditPaste();
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text.ToUtf8();
  ASSERT_EQ(own.Blocks(), 4);

  const struct {
    const char* name;
    std::function<void()> offer;
  } cases[] = {
      {"the last copy offered again", [&] { OfferAsAnotherClient(last); }},
      {"an older copy put back", [&] { OfferAsAnotherClient(older); }},
      {"foreign records with this program's formats", [&] { OfferAsAnotherClient(last, foreign); }},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.name);
    CTestAnswers::Reset();
    c.offer();
    ASSERT_TRUE(own.view.CanPaste());
    own.view.OnEditPaste();
    EXPECT_EQ(own.Blocks(), 4);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.Find(u"not available in the current programming language"), -1)
        << Boxes()[0].text.ToUtf8();
  });

  // Of an unknown source, the element naming the counter left behind is left
  // out, also where the target's B2 is a counter.
  CTestAnswers::Reset();
  OfferAsAnotherClient(last, foreign);
  Program b;
  for (int i = 0; i < 3; ++i) b.Add(BLOCK_TYPE_COUNTER, 40 + 100 * i, 300);  // B0-B2
  b.view.m_ptLastClick = {400, 400};
  b.view.OnEditPaste();
  EXPECT_TRUE(Boxes().empty());
  CBlockMSGTEXT* pasted = LastMessage(b.doc);
  ASSERT_NE(pasted, nullptr);
  CBlockObj* t = b.FindPasted(BLOCK_TYPE_DPR);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(pasted->m_aWidgets[1].GetSize(), 1);
  EXPECT_EQ(pasted->m_aWidgets[1][0]->m_pBlock, t);
  EXPECT_EQ(pasted->m_aWidgets[2].GetSize(), 0) << "the element naming B2 left behind";
}

// Another client's clipboard data hold a timer and a message text whose
// element carries any number, of any kind: pasted into a program with an
// input, a flag, an analog input and counters, the element either comes
// along and the download sends it, or it is left out and the information
// window names it. Over the ends of every range of numbers and between.
TEST_F(Clipboard, AnElementOfAnotherClientsDataIsLeftOutWithAWordOrSent) {
  std::vector<std::string> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line.ToUtf8()); });
  std::vector<std::pair<QString, QByteArray>> formats;
  {
    MessageSource own;
    own.Select({own.msg});
    own.view.OnEditCopy();
    formats = ClipboardFormats();
  }
  const int numbers[] = {-7,   -2,   -1,   0,    50,   99,   100,  355,  356,  600,  727,  728,  1000,
                         1063, 1300, 1305, 1316, 1827, 1828, 4000, 4127, 4128, 4288, 4799, 4800, 8950,
                         8999, 9000, 9001, 9002, 9719, 10999, 70000};
  const int kinds[] = {0, 1, WIDGET_PARAM, WIDGET_ONOFF, WIDGET_BAR, WIDGET_SCOPE, WIDGET_GRAPH};
  for (const int n : numbers)
    for (const int nKind : kinds) {
      SCOPED_TRACE(::testing::Message() << "number " << n << ", kind " << nKind);
      std::vector<BYTE> records;
      {
        MessageSource other;  // B0 the timer, B1 the message text, B2 the counter
        for (int k = 0; k < 4; ++k)
          for (auto* list : {&other.msg->m_aWidgets[k], &other.msg->m_aWidgets2[k]}) {
            for (CWidget* w : *list) delete w;
            list->RemoveAll();
          }
        CWidget* w = other.Element(other.msg->m_aWidgets[0], 1, n, 4);
        w->m_nKind = nKind;
        other.Select({other.timer, other.msg});
        records = other.view.CopySelection();
      }
      CTestAnswers::Reset();
      OfferAsAnotherClient(formats, records);
      Program b;
      ASSERT_TRUE(b.Add(BLOCK_TYPE_IN, 40, 300) && b.Add(BLOCK_TYPE_FLAG, 40, 360) &&
                  b.Add(BLOCK_TYPE_ANALOGIN, 40, 420));
      for (int i = 0; i < 3; ++i) b.Add(BLOCK_TYPE_COUNTER, 140 + 100 * i, 300);  // B0-B2
      b.view.m_ptLastClick = {400, 400};
      words.clear();
      b.view.OnEditPaste();
      EXPECT_TRUE(Boxes().empty());
      CBlockMSGTEXT* m = LastMessage(b.doc);
      ASSERT_NE(m, nullptr);
      int nKept = 0;
      for (int k = 0; k < 4; ++k) nKept += static_cast<int>(m->m_aWidgets[k].GetSize() + m->m_aWidgets2[k].GetSize());
      EXPECT_EQ(nKept + static_cast<int>(words.size()), 1) << "kept, or left out with a word";
      CFenraCoreRule rule;
      const ImageResult sent = rule.EncodeDocument(&b.doc);
      EXPECT_TRUE(sent.IsOk()) << sent.strMessage.ToUtf8();
    }
  SetWidgetLeftOutNotice(nullptr);
}

// Records that end after the comments (a copy without value elements) paste
// the message text with its texts alone.
TEST_F(Clipboard, RecordsWithoutValueElementsStillPaste) {
  MessageSource a;
  std::vector<BYTE> records;
  {
    // The three lists, the message text alone in the first.
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    ar.WriteCount(1);
    ar.WriteObject(a.msg);
    ar.WriteCount(0);
    ar.WriteCount(0);
    ar.Close();
    records = file.Detach();
  }
  g_pClipboardSourceDoc = &a.doc;  // as a copy leaves it
  Program b;
  ASSERT_TRUE(b.Paste(records));
  EXPECT_TRUE(Boxes().empty());
  CBlockMSGTEXT* m = LastMessage(b.doc);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_strCell[1][1], CString(u"P"));
  for (int i = 0; i < CBlockMSGTEXT::WIDGET_LINES; ++i) EXPECT_EQ(m->m_aWidgets[i].GetSize(), 0);
}

// Every recorded crash case and seed of the paste fuzz target.
TEST(PasteFuzzReplay, CorpusAndCrashCasesDoNotCrash) {
  fuzzreplay::Replay("paste_corpus", 3, FuzzPaste);
  fuzzreplay::Replay("paste_crashes", 4, FuzzPaste);
}

// Regenerates the seeds (run with --gtest_also_run_disabled_tests).
TEST(PasteFuzzReplay, DISABLED_WriteCorpus) {
  const std::filesystem::path out = std::filesystem::path(FENRA_TESTS_DIR) / "fuzz" / "paste_corpus";
  std::filesystem::create_directories(out);
  auto write = [&](const char* name, const std::vector<BYTE>& bytes) {
    std::ofstream f(out / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  {
    Source a;
    a.SelectAll();
    write("fbd_gates_wires.bin", FuzzPasteInput(LANGUAGE_FBD, LANGUAGE_FBD, a.view.CopySelection()));
  }
  {
    Program a(LANGUAGE_LAD);
    a.Add(BLOCK_TYPE_MAKE, 100, 100)->m_nLinkId = 101;
    a.Add(BLOCK_TYPE_RELAYCOIL, 200, 100);
    a.SelectAll();
    write("lad_contact_coil.bin", FuzzPasteInput(LANGUAGE_LAD, LANGUAGE_LAD, a.view.CopySelection()));
  }
  {
    Program a;
    auto* msg = static_cast<CBlockMSGTEXT*>(a.Add(BLOCK_TYPE_MSGTEXT, 100, 100));
    CBlockObj* reg = a.Add(BLOCK_TYPE_SREG, 200, 100);
    // Value elements naming the register and nothing.
    for (int nId : {reg->m_nId, -1}) {
      auto* w = new CWidget(20, 20, 60, 18, RGB(190, 220, 255));
      w->m_nLine = nId < 0 ? 2 : 1, w->m_nColumn = 2, w->m_nWidth = 6, w->m_nBlockId = nId;
      msg->m_aWidgets[w->m_nLine - 1].Add(w);
    }
    auto* c = new CBlockComment;
    c->m_ptPos = {40, 300};
    a.doc.AddComment(c);
    a.SelectAll();
    write("fbd_text_register_comment.bin", FuzzPasteInput(LANGUAGE_FBD, LANGUAGE_LAD, a.view.CopySelection()));
  }
}

}  // namespace

// Records whose slot count or memory size is not their type's (a PI
// controller that says 4 slots and 32 bytes, a yearly timer that says 9
// slots and 12 bytes) paste with their type's, in the series of the program
// pasted into.
TEST_F(Clipboard, PastedBlocksTakeTheirTypesSlotCountAndMemorySize) {
  Program from;
  CBlockObj* pi = from.Add(BLOCK_TYPE_PI, 160, 90);
  CBlockObj* yt = from.Add(BLOCK_TYPE_YT, 160, 220);
  pi->m_nSlotCount = 4;
  pi->m_wMemSize = 32;
  yt->m_nSlotCount = 9;
  yt->m_wMemSize = 12;
  from.Select({pi, yt});
  const std::vector<BYTE> records = from.view.CopySelection();
  Program to;
  ASSERT_TRUE(to.Paste(records));
  const CBlockObj* p = to.FindPasted(BLOCK_TYPE_PI);
  const CBlockObj* y = to.FindPasted(BLOCK_TYPE_YT);
  ASSERT_TRUE(p && y);
  EXPECT_EQ(p->m_nSlotCount, 14);
  EXPECT_EQ(p->m_wMemSize, 28);
  EXPECT_EQ(y->m_nSlotCount, GetTypeSlotCount(BLOCK_TYPE_YT));
  EXPECT_EQ(y->m_wMemSize, 14);
  EXPECT_EQ(to.doc.GetUsedProgramMemory(), 28 + 14);
}
