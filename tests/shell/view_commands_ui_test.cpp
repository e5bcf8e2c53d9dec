// The view's commands in the running application, through the mouse, the
// keys and the system clipboard: Copy, Cut and Paste between two open
// programs, Cut/Join Connection.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <memory>
#include <vector>

#include "blocks/BlockComment.h"
#include "blocks/BlockObj.h"
#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"
#include "editor/ViewDialogs.h"
#include "shell_fixture.h"
#include "support/table/Rows.h"

using namespace shelltest;

namespace {

constexpr UINT ID_FILE_NEW_LADDER = 32824;

class ViewUi : public Shell {
 protected:
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CFenraDoc* Doc() { return View()->GetDocument(); }
  QWidget* Viewport() { return qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport(); }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), Viewport()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &e);
  }
  void Click(QPoint p) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Pump();
  }
  void Place(int nType, QPoint p) {
    Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, nType);
    Click(p);
    Key(Qt::Key_Escape);
  }
  POINT Pin(CBlockObj* b, int nPin) {
    RECT rc{};
    EXPECT_TRUE(Doc()->GetPinPoint(&rc, b, nPin));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  // I1 -> AND -> Q1 in a new program.
  void DrawProgram() {
    Command(ID_FILE_NEW);
    ASSERT_NE(View(), nullptr);
    Place(BLOCK_TYPE_IN, {80, 100});
    Place(BLOCK_TYPE_AND, {220, 100});
    Place(BLOCK_TYPE_OUT, {360, 100});
    ASSERT_EQ(Doc()->m_blockList.GetCount(), 3);
    auto b = [&](int i) { return static_cast<CBlockObj*>(Doc()->m_blockList.GetAt(Doc()->m_blockList.FindIndex(i))); };
    for (auto [x, y] : {std::pair{b(0), b(1)}, std::pair{b(1), b(2)}}) {
      const POINT p = Pin(x, 10), q = Pin(y, 0);
      View()->ConnectPins(p.x, p.y, nullptr, -1, FALSE);
      View()->ConnectPins(q.x, q.y, nullptr, -1, FALSE);
    }
    ASSERT_EQ(Doc()->m_lineList.GetCount(), 2);
  }
};

TEST_F(ViewUi, CopyIntoASecondProgramCutRemovesTheOriginalsLadderRefuses) {
  Start();
  DrawProgram();
  CFenraDoc* pFirst = Doc();
  Key(Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(View()->m_selBlocks.GetCount(), 3);
  Key(Qt::Key_C, Qt::ControlModifier);

  Command(ID_FILE_NEW);
  ASSERT_NE(Doc(), pFirst);
  Click({150, 250});
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Doc()->m_blockList.GetCount(), 3);
  EXPECT_EQ(Doc()->m_lineList.GetCount(), 2);
  LONG left = 100000, top = 100000;
  for (CObject* o : Doc()->m_blockList) {
    left = std::min(left, static_cast<CBlockObj*>(o)->m_ptPos.x);
    top = std::min(top, static_cast<CBlockObj*>(o)->m_ptPos.y);
  }
  EXPECT_EQ(left, 150);  // the copy's top-left corner at the click
  EXPECT_LE(top, 250);   // a wire may lie above the blocks
  for (CObject* o : Doc()->m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(o);
    EXPECT_EQ(w->m_pDstBlock->m_nSrcId[w->m_nDstPin], w->m_pSrcBlock->m_nId);
  }
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());

  // A ladder program refuses the function blocks.
  Command(ID_FILE_NEW_LADDER);
  ASSERT_TRUE(Doc()->IsLadder());
  Click({150, 250});
  CTestAnswers::Reset();
  CTestAnswers::PushMessageBox(IDYES);  // paste without connections?
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 0);
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text.Find(u"Insertion is not allowed."), 0) << boxes[1].text.ToUtf8();

  // Ctrl+X in the first program removes the originals.
  for (CView* v : AfxGetDocumentViews(pFirst)) Frame()->MDIActivate(v->GetParentFrame());
  Pump();
  m_app->RunIdle();
  ASSERT_EQ(Doc(), pFirst);
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(pFirst->m_blockList.GetCount(), 0);
  EXPECT_EQ(pFirst->m_lineList.GetCount(), 0);
  Click({100, 400});
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pFirst->m_blockList.GetCount(), 3);
}

TEST_F(ViewUi, CutJoinModeCutsAWireAndJoinsItAgain) {
  Start();
  DrawProgram();
  auto* w = static_cast<CConnectLineObj*>(Doc()->m_lineList.GetTail());
  const POINT a = w->m_route[1], b = w->m_route[2];
  const QPoint onWire((a.x + b.x) / 2, (a.y + b.y) / 2);
  Key(Qt::Key_F11);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_CUT_JOIN);
  Click(onWire);
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 5);  // the pair
  EXPECT_EQ(Doc()->m_lineList.GetCount(), 3);
  // A click on the male joins the pair again.
  CBlockObj* m = Doc()->FindBlockByNumber(5000);
  ASSERT_NE(m, nullptr);
  Click({m->m_ptPos.x + 7, m->m_ptPos.y + 5});
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 3);
  EXPECT_EQ(Doc()->m_lineList.GetCount(), 2);
  Key(Qt::Key_F11);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_SELECT);
  // Undo gives the pair back, one step per cut or join.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 5);
}

TEST_F(ViewUi, GoToBlockListsTheBlocksAndScrollsToTheChosenOne) {
  Start();
  DrawProgram();
  CBlockObj* gate = Doc()->FindBlockByNumber(9000);
  ASSERT_NE(gate, nullptr);
  CString listed;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(1230));
    for (int i = 0; i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      listed += t + u"|";
    }
    d.SetDlgItemText(1040, u"b0");  // typed: the first entry starting with B0
    return IDCANCEL;
  });
  Key(Qt::Key_G, Qt::ControlModifier);
  const auto shown = CTestAnswers::Shown(CModalRecord::Dialog);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].type, 235u);
  EXPECT_EQ(listed.Left(2), CString(u"B0")) << listed.ToUtf8();
  EXPECT_NE(listed.Find(u"I000"), -1) << listed.ToUtf8();
  EXPECT_NE(listed.Find(u"Q000"), -1) << listed.ToUtf8();
  // Cancel keeps the block selected.
  EXPECT_TRUE(gate->m_bSelected);
  EXPECT_EQ(View()->m_selBlocks.GetCount(), 1);
}

TEST_F(ViewUi, PageLayoutGrowsTheSheetAndRefusesToCutOffBlocks) {
  Start();
  DrawProgram();
  const SIZE page = Doc()->m_sizePage;
  CTestAnswers::PushDialog([](CDialog& d) {
    d.SetDlgItemText(3500, u"3");
    d.SetDlgItemText(3502, u"2");
    return IDOK;
  });
  Command(6022);
  EXPECT_EQ(Doc()->m_nPageLayout[0], 3);
  EXPECT_EQ(Doc()->m_nPageLayout[1], 2);
  EXPECT_EQ(Doc()->m_rcDiagram.right, 3 * page.cx);
  EXPECT_EQ(View()->m_sizeScroll.cy, 2 * page.cy);
  // A block on the third page: shrinking to one page across is refused.
  CBlockObj* b = Doc()->FindBlockByNumber(9000);
  b->m_ptPos.x = 2 * page.cx + 10;
  CTestAnswers::Reset();
  CTestAnswers::PushDialog([](CDialog& d) {
    d.SetDlgItemText(3500, u"1");
    return IDOK;
  });
  Command(6022);
  EXPECT_EQ(Doc()->m_nPageLayout[0], 3);
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption.ToUtf8(), "Page Size");
  // Typing 0 turns into 1 at once; 11 x 10 pages are refused and the dialog stays.
  CTestAnswers::Reset();
  CString typed;
  CTestAnswers::PushDialog([&](CDialog& d) {
    d.SetDlgItemText(3500, u"0");
    typed = d.GetDlgItemText(3500);
    d.SetDlgItemText(3500, u"11");
    d.SetDlgItemText(3502, u"10");
    static_cast<CPageLayoutDlg&>(d).OnOK();
    return IDCANCEL;
  });
  Command(6022);
  EXPECT_EQ(typed.ToUtf8(), "1");
  ASSERT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);
  EXPECT_EQ(Doc()->m_nPageLayout[0], 3);
}

// A program whose sheet was made on a larger screen (1.37 pages of this
// one either way, counts of 1 x 1) with a comment below the first page: the
// dialog offers the pages that hold the sheet, and its untouched OK leaves
// the program as it is; one page, which would leave the comment where no
// scroll bar reaches, is refused as a cut block is.
TEST_F(ViewUi, PageLayoutUntouchedKeepsASheetOfALargerScreenAndNeverCutsAComment) {
  Start();
  DrawProgram();
  const SIZE page = Doc()->m_sizePage;
  const RECT larger = {0, 0, page.cx * 137 / 100, page.cy * 137 / 100};
  Doc()->m_rcDiagram = larger;
  Doc()->m_nPageLayout[0] = Doc()->m_nPageLayout[1] = 1;
  auto* c = new CBlockComment;
  c->m_strText = u"below the first page";
  c->m_ptPos = {252, page.cy * 129 / 100};
  c->m_size = {120, 20};
  Doc()->AddComment(c);
  View()->UpdateScrollSizes();
  const ULONGLONG program = Doc()->ProgramDigest();
  CString offered;
  CTestAnswers::PushDialog([&](CDialog& d) {
    offered = d.GetDlgItemText(3500) + u"x" + d.GetDlgItemText(3502);
    return IDOK;
  });
  Command(6022);
  EXPECT_EQ(offered.ToUtf8(), "2x2");
  EXPECT_EQ(CRect(Doc()->m_rcDiagram), CRect(larger));
  EXPECT_EQ(Doc()->ProgramDigest(), program) << "an untouched OK changed the program";
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());

  for (const char16_t* across : {u"1", u"2"}) {
    SCOPED_TRACE(CString(across).ToUtf8());
    CTestAnswers::Reset();
    CTestAnswers::PushDialog([&](CDialog& d) {
      d.SetDlgItemText(3500, across);
      d.SetDlgItemText(3502, u"1");
      return IDOK;
    });
    Command(6022);
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption.ToUtf8(), "Page Size");
    EXPECT_EQ(CRect(Doc()->m_rcDiagram), CRect(larger));
    EXPECT_LT(c->m_ptPos.y + c->m_size.cy, View()->m_sizeScroll.cy) << "the comment lies off the sheet";
  }
}

// Opened from a file, a sheet is one the editor works on: an empty sheet of
// 1 x 1 is a page that takes a placed block, and a sheet stored larger than
// Page Layout takes opens on the pages its blocks need, which the dialog
// offers and its untouched OK accepts.
TEST_F(ViewUi, AnOpenedSheetTakesAPlacementAndAnUntouchedPageLayout) {
  Start();
  const auto reopen = [&](const RECT& sheet, POINT block) {
    Command(ID_FILE_NEW);
    if (block.x >= 0) {
      Place(BLOCK_TYPE_AND, {220, 100});
      static_cast<CBlockObj*>(Doc()->m_blockList.GetHead())->m_ptPos = block;
    }
    Doc()->m_rcDiagram = sheet;
    const CString path = PathOf("sheet.qfb");
    ASSERT_TRUE(Doc()->DoSave(path, TRUE));
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Children(), 0);
    ASSERT_NE(m_app->OpenDocumentFile(path), nullptr);
    Pump();
    m_app->RunIdle();
    ASSERT_NE(View(), nullptr);
  };
  const SIZE page = CFenraDoc().m_sizePage;
  reopen({0, 0, 1, 1}, {-1, -1});
  EXPECT_EQ(CRect(Doc()->m_rcDiagram), CRect(0, 0, page.cx, page.cy));
  EXPECT_EQ(View()->m_sizeScroll.cx, page.cx);
  Place(BLOCK_TYPE_AND, {220, 100});
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 1) << "the placement was refused";
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  Doc()->SetModifiedFlag(FALSE);
  Command(ID_FILE_CLOSE);

  reopen({0, 0, 100000, 100000}, {5 * page.cx + 10, 8 * page.cy + 10});
  EXPECT_EQ(CRect(Doc()->m_rcDiagram), CRect(0, 0, 6 * page.cx, 9 * page.cy));
  CTestAnswers::Reset();
  CString offered;
  CTestAnswers::PushDialog([&](CDialog& d) {
    offered = d.GetDlgItemText(3500) + u"x" + d.GetDlgItemText(3502);
    static_cast<CPageLayoutDlg&>(d).OnOK();
    return IDOK;
  });
  Command(6022);
  EXPECT_EQ(offered.ToUtf8(), "6x9");
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty()) << "the untouched OK was refused";
  EXPECT_EQ(CRect(Doc()->m_rcDiagram), CRect(0, 0, 6 * page.cx, 9 * page.cy));
}

TEST_F(ViewUi, AlignAndTheContextMenu) {
  Start();
  DrawProgram();
  CBlockObj* in = Doc()->FindBlockByNumber(100);
  CBlockObj* gate = Doc()->FindBlockByNumber(9000);
  gate->m_ptPos.y += 40;
  View()->ClearSelection(SELECTION_ALL);
  View()->SelectObject(in);
  View()->SelectObject(gate);
  Command(32855);  // Align Horizontally
  EXPECT_EQ(gate->m_ptPos.y, in->m_ptPos.y);
  // A right click on empty space offers Selection, Paste and Select All.
  Mouse(QEvent::MouseButtonPress, {600, 500}, Qt::RightButton, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, {600, 500}, Qt::RightButton, Qt::NoButton);
  Pump();
  const auto menus = CTestAnswers::Shown(CModalRecord::PopupMenu);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].text.ToUtf8(), "Selection\nPaste\nSelect All") << menus[0].text.ToUtf8();
}

// The Edit items of the diagram's context menu are painted by the main
// window: their picture on the left, their text, the highlight colour when
// selected, and grey text while the program simulates.
TEST_F(ViewUi, TheContextMenusEditItemsArePaintedWithTheirPictures) {
  Start();
  DrawProgram();
  struct Case {
    int nPopup;
    std::vector<UINT> drawn;
  };
  const Case cases[] = {{0, {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR}},
                        {1, {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR}},
                        {2, {ID_EDIT_PASTE}},
                        {3, {ID_EDIT_CLEAR}},
                        {4, {ID_EDIT_CLEAR}},
                        {5, {ID_EDIT_CLEAR}}};
  ForEachRow(cases, [&](const Case& c) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(141));
    CMenu* pPopup = menu.GetSubMenu(c.nPopup);
    CFenraView::MarkEditItemsOwnerDrawn(pPopup, c.nPopup);
    std::vector<UINT> drawn;
    for (int i = 0; i < pPopup->GetMenuItemCount(); ++i)
      if (pPopup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_OWNERDRAW)
        drawn.push_back(pPopup->GetMenuItemID(i));
    EXPECT_EQ(drawn, c.drawn) << "popup " << c.nPopup;
  });

  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(141));
  CMenu* pPopup = menu.GetSubMenu(1);  // Cut, Copy, Delete, Select All
  CFenraView::MarkEditItemsOwnerDrawn(pPopup, 1);
  std::unique_ptr<QMenu> q(CMenu::NewQMenu(Frame(), nullptr));
  pPopup->FillQMenu(q.get(), nullptr);
  q->adjustSize();
  QAction* cut = q->actions().at(0);
  const QRect item = q->actionGeometry(cut);
  // The item is as wide as its picture and whole text need.
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, ID_EDIT_CUT, 0, 0, 0};
  Frame()->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_GT(mis.itemWidth, 4u + 16u + 8u);
  EXPECT_GE(static_cast<UINT>(item.width()), mis.itemWidth);
  auto count = [&](const QImage& img, COLORREF c) {
    const QColor want(GetRValue(c), GetGValue(c), GetBValue(c));
    int n = 0;
    for (int y = item.top(); y <= item.bottom(); ++y)
      for (int x = item.left() + 28; x <= item.right(); ++x) n += img.pixelColor(x, y) == want;
    return n;
  };
  // The picture: 16 pixels 4 from the left, vertically centred, not the menu colour.
  const QImage plain = q->grab().toImage();
  const QPoint centre(item.left() + 4 + 8, item.center().y());
  const COLORREF menuColour = GetSysColor(COLOR_MENU);
  EXPECT_NE(plain.pixelColor(centre), QColor(GetRValue(menuColour), GetGValue(menuColour), GetBValue(menuColour)));
  EXPECT_GT(count(plain, GetSysColor(COLOR_WINDOWTEXT)), 0);
  EXPECT_EQ(count(plain, GetSysColor(COLOR_GRAYTEXT)), 0);

  q->setActiveAction(cut);
  const QImage selected = q->grab().toImage();
  const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(selected.pixelColor(item.left() + 1, item.top() + 1), QColor(GetRValue(hl), GetGValue(hl), GetBValue(hl)));
  EXPECT_GT(count(selected, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);

  // A simulating program edits nothing: the selected item keeps its
  // highlight fill, its text is grey.
  Doc()->m_bSimulating = TRUE;
  const QImage simulating = q->grab().toImage();
  Doc()->m_bSimulating = FALSE;
  EXPECT_GT(count(simulating, GetSysColor(COLOR_GRAYTEXT)), 0);
  EXPECT_EQ(count(simulating, GetSysColor(COLOR_WINDOWTEXT)), 0);
  EXPECT_EQ(count(simulating, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
  EXPECT_EQ(simulating.pixelColor(item.left() + 1, item.top() + 1), QColor(GetRValue(hl), GetGValue(hl), GetBValue(hl)));
}

// Keys typed into a window of the toolkit's own (Page Setup, the file
// dialog, Print Preview) stay in that window: the program's accelerators do
// not reach through it. Before, Ctrl+A and Ctrl+X in such a dialog's field
// selected and cut every block of the program behind it.
TEST_F(ViewUi, KeysInAToolkitDialogNeverReachTheProgramsAccelerators) {
  Start();
  DrawProgram();
  QDialog dialog(Frame()->GetWidget()->window());
  auto* edit = new QLineEdit(QStringLiteral("12.5"), &dialog);
  dialog.show();
  for (int key : {Qt::Key_A, Qt::Key_X}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(edit, &release);
    Pump();
  }
  EXPECT_EQ(View()->m_selBlocks.GetCount(), 0);
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 3);
  EXPECT_EQ(Doc()->m_lineList.GetCount(), 2);
  EXPECT_TRUE(edit->text().isEmpty()) << "the field's own Select All and Cut";
  dialog.hide();
  // The program's own keys still work in its window.
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(View()->m_selBlocks.GetCount(), 3);
}

}  // namespace
