// Drawing a program by hand in the running application: a toolbox choice,
// clicks on the sheet, selecting, dragging, arrow keys, Delete, Undo, Redo,
// saving and opening again, all through synthetic mouse and key events.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>

#include "blocks/BlockObj.h"
#include "controls/IconTipWnd.h"
#include "editor/FenraView.h"
#include "editor/WorkspaceView.h"
#include "platform/core/CoreText.h"
#include "shell/PropertiesSheet.h"
#include "shell/core/Catalogue.h"
#include "shell_fixture.h"
#include "support/files/FullDisk.h"
#include "support/process/Environment.h"

using namespace shelltest;

namespace {

class EditByHand : public Shell {
 protected:
  void NewProgram() {
    Start();
    Command(ID_FILE_NEW);
    ASSERT_NE(View(), nullptr);
    // The sheet at its full size from the top left, at zoom 1.
    ASSERT_EQ(Doc()->m_fZoom, 1.0f);
  }
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CFenraDoc* Doc() { return View()->GetDocument(); }
  QWidget* Viewport() { return qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport(); }
  void Pick(int nType) { Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, nType); }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* vp = Viewport();
    QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(vp, &e);
  }
  void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
  }
  void Drag(QPoint from, QPoint to, int nSteps = 4) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= nSteps; ++i)
      Mouse(QEvent::MouseMove, from + (to - from) * i / nSteps, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  CBlockObj* Block(int nId) { return Doc()->FindBlockByNumber(nId); }
  // The folder removed behind the program's back, then Select All, Delete:
  // Undo is offered for it.
  void RemoveThenDeleteAll(const fs::path& folder) {
    fs::remove_all(folder);
    CTestAnswers::Reset();
    Command(ID_EDIT_SELECT_ALL);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Blocks(), 0);
    EXPECT_TRUE(ViewCommandEnabled(ID_EDIT_UNDO));
  }
  int Blocks() { return static_cast<int>(Doc()->m_blockList.GetCount()); }
  std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool MenuEnabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(View(), TRUE);
    return ui.m_bEnabled;
  }
};

TEST_F(EditByHand, ToolboxChoiceAndClicksPlaceNumberedBlocks) {
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_PLACE);
  Click({200, 150});
  ASSERT_EQ(Blocks(), 1);
  CBlockObj* pAnd = Block(9000);
  ASSERT_NE(pAnd, nullptr);
  EXPECT_EQ(pAnd->m_nType, BLOCK_TYPE_AND);
  EXPECT_EQ(pAnd->m_ptPos.x, 188);
  EXPECT_EQ(pAnd->m_ptPos.y, 150);
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
  // The mode stays: a click on the block itself places nothing.
  Click({200, 160});
  EXPECT_EQ(Blocks(), 1);
  Pick(BLOCK_TYPE_IN);
  Click({80, 150});
  Pick(BLOCK_TYPE_OUT);
  Click({320, 150});
  ASSERT_EQ(Blocks(), 3);
  EXPECT_EQ(Block(100)->m_nType, BLOCK_TYPE_IN);   // I1
  EXPECT_EQ(Block(600)->m_nType, BLOCK_TYPE_OUT);  // Q1

  // A click outside the sheet is refused with the notice and ends placing.
  CTestAnswers::Reset();
  View()->ScrollToPosition(CPoint(0, 0));
  const CSize total = View()->GetTotalSize();
  if (Viewport()->width() > total.cx + 5) {
    Click({total.cx + 3, 100});
    EXPECT_EQ(Blocks(), 3);
    ASSERT_FALSE(CTestAnswers::Log().empty());
    EXPECT_TRUE(CTestAnswers::Log().back().text == u"ERROR: Block can not be placed out side of the FBD base");
    EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_SELECT);
  }
}

// The toolbox page itself: a click on its first box picks AND (red frame),
// the next click on the sheet places it; a LAD program's page lists its own.
TEST_F(EditByHand, PickInTheToolboxPageThenClickOnTheSheet) {
  NewProgram();
  auto* page = dynamic_cast<CWorkspaceView*>(Frame()->m_wndWorkBox.GetView(0));
  ASSERT_NE(page, nullptr);
  QWidget* w = page->GetClientWidget();
  auto press = [&](QPoint p) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QMouseEvent r(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &r);
  };
  press({60, 30});  // the name: nothing
  EXPECT_EQ(page->m_nSelectedType, 0);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_SELECT);
  press({20, 30});
  EXPECT_EQ(page->m_nSelectedType, BLOCK_TYPE_AND);
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_PLACE);
  EXPECT_EQ(View()->m_nPlaceType, BLOCK_TYPE_AND);
  Click({200, 150});
  ASSERT_EQ(Blocks(), 1);
  EXPECT_EQ(Block(9000)->m_nType, BLOCK_TYPE_AND);
  // The pick stays framed after placing.
  EXPECT_EQ(page->m_nSelectedType, BLOCK_TYPE_AND);

  // A ladder program: the "BSC" page offers the edge gates only.
  Command(ID_FILE_NEW_LADDER);
  ASSERT_EQ(Doc()->m_nLanguage, LANGUAGE_LAD);
  press({20, 30});
  EXPECT_EQ(page->m_nSelectedType, BLOCK_TYPE_AND_EDGE);
  press({20, 30 + 46});
  EXPECT_EQ(page->m_nSelectedType, BLOCK_TYPE_NAND_EDGE);
  press({20, 30 + 2 * 46});
  EXPECT_EQ(page->m_nSelectedType, BLOCK_TYPE_NAND_EDGE);
}

// The undo steps removed behind the program's back (their folder went):
// Select All, Delete, Ctrl+Z gives the blocks back without a message box,
// and the information window says how many earlier steps were lost with the
// folder (of two placings, the first). Without an edit after it, Ctrl+Z still undoes the last step. A
// delete of nothing changes nothing.
TEST_F(EditByHand, UndoStepsRemovedBehindTheProgramsBackStillUndoTheLastStep) {
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  Click({200, 150});
  Click({300, 150});
  Key(Qt::Key_Escape);
  ASSERT_EQ(Blocks(), 2);
  const CString lost = Doc()->m_undo.GetFolder();
  ASSERT_NO_FATAL_FAILURE(RemoveThenDeleteAll(lost.ToUtf8()));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 2) << "the Delete just made was not undone";
  EXPECT_TRUE(CTestAnswers::Log().empty()) << CTestAnswers::Log().front().text.ToUtf8();
  const CString words =
      CString::Formatted(CoreText(coretext::UNDO_FOLDER_GONE).GetString(), lost.GetString(), 1, 0);
  EXPECT_NE(Frame()->GetInfoText().Find(words), -1) << Frame()->GetInfoText().ToUtf8();
  // The words wrap at the window's width: none runs off its edge.
  auto* info = qobject_cast<QPlainTextEdit*>(Frame()->m_wndInfoBar.m_wndEdit.GetWidget());
  ASSERT_NE(info, nullptr);
  Pump();
  EXPECT_EQ(info->horizontalScrollBar()->maximum(), 0) << "the words run past the window's edge";
  // The step before the Delete was kept too; the first placing went.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 1);
  EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_UNDO));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 2);

  // Again, with no edit after the folder went: the last placing is undone.
  Pick(BLOCK_TYPE_AND);
  Click({400, 150});
  Key(Qt::Key_Escape);
  ASSERT_EQ(Blocks(), 3);
  fs::remove_all(Doc()->m_undo.GetFolder().ToUtf8());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 2);
  EXPECT_TRUE(CTestAnswers::Log().empty());

  View()->ClearSelection(SELECTION_ALL);
  Doc()->SetModifiedFlag(FALSE);
  View()->OnEditClear();
  EXPECT_EQ(Blocks(), 2);
  EXPECT_FALSE(Doc()->IsModified());
}

// The undo folder fills (a small temporary folder) while blocks are placed
// one by one: no placing shows a message box, the information window says
// once, in the user's language, that the steps that cannot be written are
// kept in memory, and Ctrl+Z and Ctrl+Y take one placing at a time, those
// made while the folder was full and after it had room again too.
TEST_F(EditByHand, PlacingsOnAFullDiskAreUndoneOneAtATime) {
  for (const char16_t* settings : {u"language=en_US\n", u"language=zh_CN\n"}) {
    SCOPED_TRACE(CString(settings).ToUtf8());
    WriteSettings(settings);
    NewProgram();
    CTestAnswers::Reset();
    Pick(BLOCK_TYPE_AND);
    const auto place = [&](int n) {
      for (int i = 0; i < n; ++i) Click({80 + 70 * (Blocks() % 4), 80 + 90 * (Blocks() / 4)});
    };
    place(2);
    {
      fulldisk::ScopedFullDisk full;
      place(4);
    }
    place(2);
    Key(Qt::Key_Escape);
    ASSERT_EQ(Blocks(), 8);
    EXPECT_TRUE(CTestAnswers::Log().empty()) << CTestAnswers::Log().front().text.ToUtf8();
    // The words end in what the user may rely on (after the folder and why).
    const CString words = CoreText(coretext::UNDO_KEPT_IN_MEMORY);
    const CString tail = words.Mid(words.ReverseFind(u'%') + 2);
    const CString info = Frame()->GetInfoText();
    const int at = info.Find(tail);
    EXPECT_NE(at, -1) << info.ToUtf8();
    EXPECT_EQ(info.Find(tail, at + 1), -1) << "told more than once: " << info.ToUtf8();
    EXPECT_NE(info.Find(Doc()->m_undo.GetFolder()), -1) << info.ToUtf8();
    for (int n = 7; n >= 0; --n) {
      Key(Qt::Key_Z, Qt::ControlModifier);
      ASSERT_EQ(Blocks(), n) << "Ctrl+Z did not take back one placing";
    }
    EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_UNDO));
    for (int n = 1; n <= 8; ++n) {
      Key(Qt::Key_Y, Qt::ControlModifier);
      ASSERT_EQ(Blocks(), n) << "Ctrl+Y did not bring back one placing";
    }
    EXPECT_TRUE(CTestAnswers::Log().empty());
    TearDownApp();
  }
}

// The user's whole temporary folder removed (TMPDIR itself, with everything
// the program keeps there): Select All, Delete, Ctrl+Z gives the block back,
// a second Ctrl+Z the empty program, and Ctrl+Y both again, without a message
// box. The information window says that the steps are kept in memory, and
// nothing of steps lost, since none was.
TEST_F(EditByHand, AfterTheTemporaryFolderWentTheStepJustMadeIsUndone) {
  const fs::path tmp = m_dir / "tmp";
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms::owner_all);
  environment::ScopedEnv tmpdir("TMPDIR", tmp.string());
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  Click({200, 150});
  Key(Qt::Key_Escape);
  ASSERT_EQ(Blocks(), 1);
  ASSERT_NO_FATAL_FAILURE(RemoveThenDeleteAll(tmp));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 1) << "the Delete just made was not undone";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 0);
  EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_UNDO));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 1);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 0);
  EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_REDO));
  EXPECT_TRUE(CTestAnswers::Log().empty()) << CTestAnswers::Log().front().text.ToUtf8();
  const CString info = Frame()->GetInfoText();
  const CString unusable = CString::FromUtf8((tmp / ("fenra-" + std::to_string(::getuid()))).string());
  EXPECT_NE(info.Find(CString::Formatted(CoreText(coretext::UNDO_UNAVAILABLE).GetString(), unusable.GetString())), -1)
      << info.ToUtf8();
  const CString gone = CoreText(coretext::UNDO_FOLDER_GONE);
  EXPECT_EQ(info.Find(gone.Left(gone.Find(u'%'))), -1) << info.ToUtf8();
}

// File/New, the program's Properties changed as its first step, Ctrl+Z: the
// program is the new one again, its properties too, and saving it writes
// none of the change.
TEST_F(EditByHand, UndoOfAPropertiesChangeAsANewProgramsFirstStepGivesTheNewProgramBack) {
  NewProgram();
  ASSERT_TRUE(Doc()->m_strCreator.IsEmpty());
  const ULONGLONG made = Doc()->ProgramDigest();
  CTestAnswers::PushDialog([](CDialog& d) {
    auto* sheet = dynamic_cast<CPropertiesPropSh*>(&d);
    if (!sheet) return IDCANCEL;
    sheet->m_pageGeneral.SetDlgItemText(1040, u"X");  // Creator
    return IDOK;
  });
  Command(ID_FILE_PROPERTIES);
  ASSERT_EQ(Doc()->m_strCreator.ToUtf8(), "X");
  ASSERT_TRUE(ViewCommandEnabled(ID_EDIT_UNDO));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_UNDO));
  EXPECT_TRUE(Doc()->m_strCreator.IsEmpty()) << Doc()->m_strCreator.ToUtf8();
  EXPECT_EQ(Doc()->ProgramDigest(), made);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Doc()->m_strCreator.ToUtf8(), "X");
}

TEST_F(EditByHand, FunctionBlockLimitTellsWhyAndPlacesNothing) {
  NewProgram();
  for (int i = 0; i < MAX_FUNCTION_BLOCKS; ++i) {
    CBlockObj* b = CreateBlockByType(BLOCK_TYPE_NOT);
    ASSERT_TRUE(Doc()->AddBlock(b));
    b->m_ptPos = {2000, 2000};  // off the visible part
  }
  Pick(BLOCK_TYPE_AND);
  CTestAnswers::Reset();
  Click({200, 150});
  EXPECT_EQ(Blocks(), MAX_FUNCTION_BLOCKS);
  ASSERT_EQ(CTestAnswers::Log().size(), 1u);
  EXPECT_TRUE(CTestAnswers::Log()[0].text == u"your program has taken 1024 blocks,can't  add new block");
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_PLACE);
  // An input still fits.
  Pick(BLOCK_TYPE_IN);
  Click({80, 150});
  EXPECT_EQ(Blocks(), MAX_FUNCTION_BLOCKS + 1);
}

TEST_F(EditByHand, SelectDragArrowDeleteUndoRedoSaveAndOpen) {
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  Click({200, 150});
  Click({300, 150});
  Pick(BLOCK_TYPE_OR);
  Click({400, 150});
  Key(Qt::Key_Escape);
  ASSERT_EQ(View()->m_nEditMode, EDIT_MODE_SELECT);
  ASSERT_EQ(Blocks(), 3);
  CBlockObj* a = Block(9000);
  CBlockObj* b = Block(9001);
  CBlockObj* c = Block(9002);
  const int nSteps = Doc()->m_undo.GetCurrentIndex();

  // Click selects one block; Ctrl adds another.
  Click({200, 160});
  EXPECT_TRUE(a->m_bSelected);
  Click({300, 160}, Qt::ControlModifier);
  EXPECT_TRUE(a->m_bSelected && b->m_bSelected && !c->m_bSelected);
  EXPECT_EQ(View()->m_selBlocks.GetCount(), 2);

  // Dragging one of them moves both, as one undo step.
  Drag({200, 160}, {240, 200});
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_SELECT);
  EXPECT_EQ(a->m_ptPos.x, 228);
  EXPECT_EQ(a->m_ptPos.y, 190);
  EXPECT_EQ(b->m_ptPos.x, 328);
  EXPECT_EQ(c->m_ptPos.x, 388);
  EXPECT_EQ(Doc()->m_undo.GetCurrentIndex(), nSteps + 1);
  // A drag of less than 10 units is no undo step.
  Drag({240, 200}, {245, 205});
  EXPECT_EQ(Doc()->m_undo.GetCurrentIndex(), nSteps + 1);

  // The rubber band takes all three; the arrow key moves them by one.
  Drag({150, 100}, {500, 300});
  EXPECT_EQ(View()->m_selBlocks.GetCount(), 3);
  const int x0 = c->m_ptPos.x;
  Key(Qt::Key_Right);
  EXPECT_EQ(c->m_ptPos.x, x0 + 1);

  // A drag that would push the blocks off the sheet puts them back.
  CTestAnswers::Reset();
  const POINT before = a->m_ptPos;
  Drag({a->m_ptPos.x + 12, a->m_ptPos.y + 10}, {a->m_ptPos.x + 12, -40}, 8);
  EXPECT_GE(a->m_ptPos.y, 13);
  (void)before;

  // Delete: everything goes; Undo brings it back, Redo removes it again.
  View()->OnEditSelectAll();
  Key(Qt::Key_Delete);
  EXPECT_EQ(Blocks(), 0);
  EXPECT_FALSE(MenuEnabled(ID_EDIT_CLEAR));
  Key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(Blocks(), 3);
  EXPECT_NE(Block(9002), nullptr);
  EXPECT_TRUE(MenuEnabled(ID_EDIT_REDO));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 0);
  Key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(Blocks(), 3);

  // Save, close, open again: the file holds what was drawn, and saves back identically.
  const fs::path path = m_dir / "drawn.qfb";
  CTestAnswers::PushFileDialog({CString::FromUtf8(path.string())});
  Command(ID_FILE_SAVE);
  ASSERT_TRUE(fs::exists(path));
  EXPECT_FALSE(Doc()->IsModified());
  // Undo after saving marks the program modified.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Doc()->IsModified());
  Key(Qt::Key_Y, Qt::ControlModifier);
  Doc()->SetModifiedFlag(FALSE);
  const std::string saved = Bytes(path);
  Command(ID_FILE_CLOSE);
  Pump();
  ASSERT_EQ(Children(), 0);
  m_app->OpenDocumentFile(CString::FromUtf8(path.string()));
  Pump();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Blocks(), 3);
  EXPECT_EQ(Block(9001)->m_nType, BLOCK_TYPE_AND);
  const fs::path again = m_dir / "again.qfb";
  ASSERT_TRUE(Doc()->OnSaveDocument(CString::FromUtf8(again.string())));
  EXPECT_EQ(Bytes(again), saved);
}

// A program opened from a file: Undo is grey and Ctrl+Z changes nothing,
// undoing an edit stops at the program as opened, and closing asks nothing
// and leaves the file as it was. A new program still undoes to the empty
// sheet.
TEST_F(EditByHand, UndoStopsAtTheProgramAsOpened) {
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  Click({200, 150});
  Pick(BLOCK_TYPE_OR);
  Click({300, 150});
  Key(Qt::Key_Escape);
  const fs::path path = m_dir / "opened.qfb";
  ASSERT_TRUE(Doc()->DoSave(CString::FromUtf8(path.string()), TRUE));
  const std::string file = Bytes(path);
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Children(), 0);

  CTestAnswers::PushFileDialog({CString::FromUtf8(path.string())});
  Command(ID_FILE_OPEN);
  ASSERT_NE(View(), nullptr);
  ASSERT_EQ(Blocks(), 2);
  EXPECT_FALSE(Doc()->IsModified());
  ExpectUndoStopsAtTheProgramAsShown();
  EXPECT_EQ(Blocks(), 2);
  EXPECT_FALSE(Doc()->IsModified());
  CTestAnswers::Reset();
  Command(ID_FILE_CLOSE);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty()) << "closing asks nothing";
  EXPECT_EQ(Children(), 0);
  EXPECT_EQ(Bytes(path), file);

  Command(ID_FILE_NEW);
  Pick(BLOCK_TYPE_AND);
  Click({200, 150});
  Key(Qt::Key_Escape);
  ASSERT_EQ(Blocks(), 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Blocks(), 0) << "a new program undoes to the empty sheet";
  EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
  EXPECT_FALSE(Doc()->IsModified());
}

// The hover hint over a dragged block: however the drag ends (released, or
// cut short by Escape or the right button, which put the block back where
// it was), the hint the drag asked for on its way, still to come or shown
// while the block was held still, does not stay to point at the place where
// the drag ended; hovering over the block asks for it again.
TEST_F(EditByHand, ADraggedBlockLeavesNoHoverHintWhereTheDragEnded) {
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  Click({200, 150});
  Key(Qt::Key_Escape);
  CBlockObj* a = Block(9000);
  ASSERT_NE(a, nullptr);
  CIconTipWnd& tip = View()->m_tip;
  ASSERT_TRUE(tip.GetSafeHwnd());
  const auto centre = [&] { return QPoint(a->m_ptPos.x + a->m_nWidth / 2, a->m_ptPos.y + a->m_nHeight / 2); };
  enum End { RELEASED, ESCAPE, RIGHT_BUTTON };
  for (End end : {RELEASED, ESCAPE, RIGHT_BUTTON})
    for (bool bShown : {false, true}) {
      SCOPED_TRACE(end == RELEASED ? "released" : end == ESCAPE ? "Escape" : "right button");
      SCOPED_TRACE(bShown ? "the hint showing" : "the hint still to come");
      const QPoint from = centre(), to = from + QPoint(60, 40);
      const POINT start = a->m_ptPos;
      Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
      Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
      for (int i = 1; i <= 4; ++i)
        Mouse(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
      ASSERT_EQ(centre(), to) << "the block follows the pointer";
      ASSERT_NE(tip.GetTimerId(), 0u) << "the drag asks for the block's hint";
      if (bShown) {
        // The block held still for the hint's delay.
        tip.SendMessage(WM_TIMER, CIconTipWnd::SHOW_TIMER, 0);
        ASSERT_TRUE(tip.IsWindowVisible());
      }
      if (end == RELEASED) {
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
      } else {
        if (end == ESCAPE) Key(Qt::Key_Escape);
        else Mouse(QEvent::MouseButtonPress, to, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        EXPECT_TRUE(a->m_ptPos.x == start.x && a->m_ptPos.y == start.y) << "the block goes back";
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, end == ESCAPE ? Qt::NoButton : Qt::RightButton);
        if (end == RIGHT_BUTTON) Mouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
      }
      Pump();
      EXPECT_FALSE(tip.IsWindowVisible()) << "the hint stays where the drag ended";
      EXPECT_EQ(tip.GetTimerId(), 0u) << "a hint is still under way where the drag ended";
      // Hovering over the block again.
      Mouse(QEvent::MouseMove, centre() + QPoint(1, 0), Qt::NoButton, Qt::NoButton);
      EXPECT_NE(tip.GetTimerId(), 0u);
      EXPECT_TRUE(tip.GetText() == u"AND");
      tip.ShowTip(CString(), nullptr);
    }
}

// A smaller window scrolls over the whole sheet: its scroll range is worked
// out for the window's new size.
TEST_F(EditByHand, ResizedWindowScrollsOverTheWholeSheet) {
  NewProgram();
  auto* area = qobject_cast<QAbstractScrollArea*>(View()->GetWidget());
  const int nSheet = area->verticalScrollBar()->maximum() + Viewport()->height();
  ASSERT_EQ(nSheet, View()->GetTotalSize().cy);
  for (int nHeight : {nSheet / 5, nSheet / 2}) {
    Frame()->MDIGetActive()->GetWidget()->resize(600, nHeight);
    Pump();
    CRect rc;
    View()->GetClientRect(&rc);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), nSheet - rc.Height()) << nHeight;
    View()->ScrollToPosition(CPoint(0, nSheet));
    EXPECT_EQ(View()->GetScrollPosition().y, nSheet - rc.Height()) << nHeight;
  }
}

// The keys the view handles itself do only what the view does with them: an
// arrow key moves the selection and leaves the sheet where it is, Page Down
// scrolls by one window height, not more.
TEST_F(EditByHand, ArrowAndPageKeysDoNotScrollTheSheetBesideTheirOwnAction) {
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  Click({300, 200});
  Key(Qt::Key_Escape);
  // A window a fifth of the sheet's height high, so that two pages fit below.
  Frame()->MDIGetActive()->GetWidget()->resize(600, View()->GetTotalSize().cy / 5);
  Pump();
  View()->ScrollToPosition(CPoint(100, 100));
  Pump();
  ASSERT_EQ(View()->GetScrollPosition(), CPoint(100, 100));
  CBlockObj* a = Block(9000);
  const QPoint body(a->m_ptPos.x - 100 + a->m_nWidth / 2, a->m_ptPos.y - 100 + a->m_nHeight / 2);
  Click(body);
  ASSERT_TRUE(a->m_bSelected);
  const POINT p0 = a->m_ptPos;
  struct Case { int key; int dx, dy; };
  for (const Case& c : {Case{Qt::Key_Right, 1, 0}, Case{Qt::Key_Left, 0, 0}, Case{Qt::Key_Down, 0, 1}, Case{Qt::Key_Up, 0, 0}}) {
    Key(c.key);
    EXPECT_EQ(a->m_ptPos.x, p0.x + c.dx) << c.key;
    EXPECT_EQ(a->m_ptPos.y, p0.y + c.dy) << c.key;
    EXPECT_EQ(View()->GetScrollPosition(), CPoint(100, 100)) << c.key;
  }
  CRect rc;
  View()->GetClientRect(&rc);
  ASSERT_LT(100 + 2 * rc.Height(), View()->GetTotalSize().cy - rc.Height());
  Key(Qt::Key_PageDown);
  EXPECT_EQ(View()->GetScrollPosition(), CPoint(100, 100 + rc.Height()));
  Key(Qt::Key_PageUp);
  EXPECT_EQ(View()->GetScrollPosition(), CPoint(100, 100));
}

TEST_F(EditByHand, DeleteRenumbersAndEveryBlockIsFoundByItsNewNumber) {
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  for (int i = 0; i < 4; ++i) Click({100 + 80 * i, 150});
  Key(Qt::Key_Escape);
  CBlockObj* last = Block(9003);
  Click({100 + 80 + 5, 160});  // B1
  ASSERT_TRUE(Block(9001)->m_bSelected);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Blocks(), 3);
  EXPECT_EQ(last->m_nId, 9002);
  EXPECT_EQ(Block(9002), last);
  EXPECT_EQ(Block(9003), nullptr);
  // A block placed next takes the next dense number.
  Pick(BLOCK_TYPE_OR);
  Click({200, 300});
  EXPECT_EQ(Block(9003)->m_nType, BLOCK_TYPE_OR);
}

}  // namespace

// On a real display the window system hands a key to the top-level window,
// which passes the same event on to its focus widget: a shortcut typed that
// way reaches the commands like one sent to the view.
TEST_F(EditByHand, ShortcutsArriveThroughTheTopLevelWindow) {
  NewProgram();
  Pick(BLOCK_TYPE_AND);
  Click({200, 150});
  Key(Qt::Key_Escape);
  ASSERT_EQ(Blocks(), 1);
  CFenraDoc* first = Doc();
  QWidget* view = View()->GetWidget();
  view->setFocus();
  QWindow* top = view->window()->windowHandle();
  ASSERT_NE(top, nullptr);
  auto type = [&](Qt::Key key, const char* text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString::fromLatin1(text));
    QApplication::sendEvent(top, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, QString::fromLatin1(text));
    QApplication::sendEvent(top, &release);
    Pump();
    m_app->RunIdle();
  };
  type(Qt::Key_Z, "\x1a");
  EXPECT_EQ(Blocks(), 0) << "Ctrl+Z did not undo the placing";
  type(Qt::Key_N, "\x0e");
  ASSERT_NE(View(), nullptr);
  EXPECT_NE(Doc(), first) << "Ctrl+N opened no program";
}

namespace {
// The window system hands a mouse event to the top-level window, which passes
// one event of its own per step to the widget under the pointer; a quick
// click's press and release come one right after the other.
void SendToWindow(QWindow* top, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), top->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                buttons, Qt::NoModifier);
  QApplication::sendEvent(top, &e);
}
void QuickClick(QWidget* target, QPoint p) {
  QWindow* top = target->window()->windowHandle();
  ASSERT_NE(top, nullptr);
  const QPoint at = target->mapTo(target->window(), p);
  SendToWindow(top, QEvent::MouseMove, at, Qt::NoButton);
  SendToWindow(top, QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendToWindow(top, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
}  // namespace

TEST_F(EditByHand, QuickClicksThroughTheTopLevelWindowPickAndPlace) {
  NewProgram();
  auto* page = dynamic_cast<CWorkspaceView*>(Frame()->m_wndWorkBox.GetView(0));
  ASSERT_NE(page, nullptr);
  Frame()->GetWidget()->show();
  Pump();
  QWidget* box = page->GetClientWidget();
  const CRect nor = CWorkspaceView::GetEntryRect(5);
  QuickClick(box, {nor.CenterPoint().x, nor.CenterPoint().y});
  Pump();
  EXPECT_EQ(page->m_nSelectedType, static_cast<int>(g_arrToolboxGates[5]));
  EXPECT_EQ(View()->m_nEditMode, EDIT_MODE_PLACE);
  QuickClick(Viewport(), {200, 150});
  Pump();
  ASSERT_EQ(Blocks(), 1);
  const CRect andBox = CWorkspaceView::GetEntryRect(0);
  QuickClick(box, {andBox.CenterPoint().x, andBox.CenterPoint().y});
  Pump();
  EXPECT_EQ(page->m_nSelectedType, BLOCK_TYPE_AND);
  QuickClick(Viewport(), {320, 150});
  Pump();
  EXPECT_EQ(Blocks(), 2);
}
