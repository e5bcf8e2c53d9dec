// Every action a user has on a saved program, through the running
// application: afterwards the program is marked changed exactly when the
// bytes a save would write differ from the file, and closing asks the save
// question exactly then. A change on screen that leaves the program unmarked
// would be lost at closing; a question with nothing to save is a fault too.
#include <functional>

#include "blocks/BlockComment.h"
#include "editor/ViewDialogs.h"
#include "pages/CommentSheet.h"
#include "platform/ui/CommonDialogs.h"
#include "support/simulation/SimTestDoc.h"
#include "walk_fixture.h"
#include "support/table/Rows.h"

namespace {

// A control number of the message text dialog, used where a row types another time into it.
constexpr int kTickerCharEdit = 1336;  // Message Text Settings: the ticker's time per character

class EditWalk : public walktest::Walk {
 public:
  // Qt reports the buttons still held after an event, so the press carries the left button and the
  // release none. The modifiers go with both, as for a Ctrl+click that adds to the selection.
  void ClickWith(QPoint p, Qt::KeyboardModifiers mods) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    Pump();
  }
  // Presses at from and moves to to with the left button held, not released.
  void DragTo(QPoint from, QPoint to) {
    // Four moves lead to the target: for an offset of (60, 40) they lie at (15, 10), (30, 20),
    // (45, 30) and (60, 40). The last one is exact for any offset. The button stays down so that a
    // row can break the drag off before the release.
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i) Mouse(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
  }
  void Drag(QPoint from, QPoint to) {
    DragTo(from, to);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Pump();
  }
  // Picks the type as the toolbox does and clicks once. Escape then leaves place mode, so the next
  // click selects instead of placing another block.
  void Place(int nType, QPoint p) {
    Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, nType);
    Click(p);
    Key(Qt::Key_Escape);
  }
  // Answers the middle of the pin's rectangle. A pin that is not found fails the test but does not
  // stop it.
  POINT Pin(CBlockObj* b, int nPin) {
    RECT rc{};
    EXPECT_TRUE(Doc()->GetPinPoint(&rc, b, nPin));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  using Walk::Centre;
  // Declaring this overload alone would hide the one for blocks in the base class, which is why
  // the using line above is needed.
  static QPoint Centre(const CBlockComment* c) {
    return {c->m_ptPos.x + c->m_size.cx / 2, c->m_ptPos.y + c->m_size.cy / 2};
  }
  CBlockObj* Block(int nId) { return Doc()->FindBlockByNumber(nId); }
  // Answers the first comment, or null when there is none; the saved program has exactly one.
  CBlockComment* Comment() {
    return Doc()->m_commentList.IsEmpty() ? nullptr : static_cast<CBlockComment*>(Doc()->m_commentList.GetHead());
  }

  // I1 -> AND B001 -> Q1, a second AND B002 below and a comment, drawn by
  // hand and saved: the walk's starting point.
  void SavedProgram() {
    Command(ID_FILE_NEW);
    ASSERT_NE(View(), nullptr);
    // The order of placing fixes the numbers used by all rows: the input is 100, the output 600
    // and the two AND blocks are 9000 and 9001. The second AND differs from the first in both x
    // and y, so either alignment has something to move.
    Place(BLOCK_TYPE_IN, {80, 100});
    Place(BLOCK_TYPE_AND, {220, 100});
    Place(BLOCK_TYPE_OUT, {360, 100});
    Place(BLOCK_TYPE_AND, {260, 220});
    // Each wire takes two calls, one at pin 10 of the source block and one at pin 0 of the target,
    // as two clicks would.
    for (auto [a, b] : {std::pair{Block(100), Block(9000)}, std::pair{Block(9000), Block(600)}}) {
      const POINT p = Pin(a, 10), q = Pin(b, 0);
      View()->ConnectPins(p.x, p.y, nullptr, -1, FALSE);
      View()->ConnectPins(q.x, q.y, nullptr, -1, FALSE);
    }
    ASSERT_EQ(Doc()->m_lineList.GetCount(), 2);
    Command(ID_INSERT_COMMENTS);
    Click({120, 320});
    Key(Qt::Key_Escape);
    ASSERT_NE(Comment(), nullptr);
    Resave();
  }
  // Saves the program again as it is now: the walk goes on from there.
  void Resave() {
    Save("walk.qfb");
    // Taken after the save, this is the undo position that a row without a change must end on.
    m_nUndoSteps = Doc()->m_undo.GetCurrentIndex();
  }
  // A dialog the command opens, acted on by fn.
  void WithDialog(UINT nCommand, std::function<int(CDialog&)> fn) {
    // The flag shows that the command really opened a dialog; without it a command that did
    // nothing would pass unnoticed here.
    bool bRan = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      bRan = true;
      return fn(d);
    });
    Command(nCommand);
    EXPECT_TRUE(bRan);
  }

  // The comment's sheet: its font made italic and its colour red in the
  // font dialog, then OK.
  void ItaliciseAndRedden(CBlockComment* c) {
    // Two answers are queued in the order the dialogs open. The first one's click on the font
    // button opens the font dialog, so the second answer runs nested inside the first, before the
    // sheet gets its OK.
    CTestAnswers::PushDialog([](CDialog& d) {
      auto& sheet = dynamic_cast<CInsCommentsPropSh&>(d);
      qobject_cast<QAbstractButton*>(sheet.m_page.GetDlgItem(IDC_COMMENT_FONT)->GetWidget())->click();
      return IDOK;
    });
    CTestAnswers::PushDialog([](CDialog& d) {
      auto& font = dynamic_cast<CFontDialog&>(d);
      LOGFONT lf;
      font.GetCurrentFont(&lf);
      // Only the italic flag is changed in the font read from the dialog, so the other font
      // settings stay as they were.
      lf.lfItalic = 1;
      font.SetCurrentFont(lf);
      font.SetCurrentColor(kRed);
      return IDOK;
    });
    DoubleClick(Centre(c));
  }
  static constexpr COLORREF kRed = RGB(200, 0, 0);

  int m_nUndoSteps = 0;
};

// One row of the walk: its name for the failure trace, whether the program must count as changed
// afterwards, and the action itself.
struct Action {
  const char* what;
  bool bChanges;
  std::function<void(EditWalk&)> act;
};

// Each action on the program as start makes it, then the rule.
template <size_t N>
void WalkEach(EditWalk& t, const Action (&actions)[N], const std::function<void()>& start) {
  // Every row starts from a program made anew, so no row depends on what an earlier one did.
  ForEachRow(actions, [&](const Action& a) {
    SCOPED_TRACE(a.what);
    // Drops answers left over from an earlier row, which would otherwise meet the wrong dialog.
    CTestAnswers::Reset();
    const FailureMark mark;
    start();
    // A failed ASSERT inside start returns only from start. The mark notices it and skips the
    // action, which would otherwise work on blocks that do not exist.
    if (mark.FailedFatally()) return;
    a.act(t);
    EXPECT_EQ(CTestAnswers::Pending(), 0u) << "every dialog the action opens came";
    // The undo position is checked only for rows without a change; a row that changes the program
    // may add any number of steps unless it checks this itself.
    if (!a.bChanges) EXPECT_EQ(t.Doc()->m_undo.GetCurrentIndex(), t.m_nUndoSteps) << "no undo step for no change";
    // A row without a change must not leave the view in the middle of a move either.
    if (!a.bChanges) EXPECT_EQ(t.View()->m_nEditMode == EDIT_MODE_MOVE_BLOCKS, false);
    t.ExpectTheRule(a.bChanges);
  });
}

TEST_F(EditWalk, MarkedChangedExactlyWhenASaveWouldWriteOtherBytes) {
  Start();
  const Action actions[] = {
      {"place a block", true, [](EditWalk& t) { t.Place(BLOCK_TYPE_OR, {420, 260}); }},
      {"drag a block", true, [](EditWalk& t) { t.Drag(Centre(t.Block(9001)), Centre(t.Block(9001)) + QPoint(60, 40)); }},
      {"move a block by a few units", true,
       [](EditWalk& t) { t.Drag(Centre(t.Block(9001)), Centre(t.Block(9001)) + QPoint(3, 0)); }},
      {"delete a block", true,
       [](EditWalk& t) {
         t.Click(Centre(t.Block(9001)));
         t.Key(Qt::Key_Delete);
       }},
      {"copy and paste", true,
       [](EditWalk& t) {
         t.Click(Centre(t.Block(9001)));
         t.Key(Qt::Key_C, Qt::ControlModifier);
         // The click on an empty spot drops the selection of the original and gives the paste its
         // place.
         t.Click({420, 320});
         t.Key(Qt::Key_V, Qt::ControlModifier);
       }},
      {"wire two pins", true,
       [](EditWalk& t) {
         // Pin 1 of the second AND is still free in the saved program, so this adds a wire instead
         // of meeting an existing one.
         const POINT p = t.Pin(t.Block(100), 10), q = t.Pin(t.Block(9001), 1);
         t.Command(ID_CONNECT_MODE);
         t.Click({p.x, p.y});
         t.Click({q.x, q.y});
         t.Key(Qt::Key_Escape);
       }},
      {"a block's sheet, OK with a new name", true,
       [](EditWalk& t) {
         t.m_nUndoSteps = -1;
         CTestAnswers::PushDialog([](CDialog& d) {
           auto* sheet = dynamic_cast<CPropertySheet*>(&d);
           // The name is on the last page of the sheet, and the controls are looked up on the
           // active page, so that page has to be made active first.
           sheet->SetActivePage(sheet->GetPageCount() - 1);
           if (auto* text = qobject_cast<QPlainTextEdit*>(
                   sheet->GetActivePage()->GetDlgItem(IDC_COMMENT_TEXT)->GetWidget()))
             text->setPlainText("Pump");
           return IDOK;
         });
         t.DoubleClick(Centre(t.Block(9001)));
       }},
      {"a comment's text on its sheet", true,
       [](EditWalk& t) {
         CTestAnswers::PushDialog([](CDialog& d) {
           auto* sheet = dynamic_cast<CPropertySheet*>(&d);
           auto* text =
               qobject_cast<QPlainTextEdit*>(sheet->GetActivePage()->GetDlgItem(IDC_COMMENT_TEXT)->GetWidget());
           // Adding to the present text makes it differ whatever it was before.
           text->setPlainText(text->toPlainText() + "!");
           return IDOK;
         });
         t.DoubleClick(Centre(t.Comment()));
       }},
      {"align vertically", true,
       [](EditWalk& t) {
         t.Click(Centre(t.Block(9000)));
         // The first click selects one block alone and the Ctrl+click adds the other, as an
         // alignment needs two.
         t.ClickWith(Centre(t.Block(9001)), Qt::ControlModifier);
         t.Command(ID_ALIGN_VERTICALLY);
       }},
      {"align horizontally", true,
       [](EditWalk& t) {
         t.Click(Centre(t.Block(9000)));
         t.ClickWith(Centre(t.Block(9001)), Qt::ControlModifier);
         t.Command(ID_ALIGN_HORIZONTALLY);
       }},
      {"a comment alone moved by the arrow keys", true,
       [](EditWalk& t) {
         t.Click(Centre(t.Comment()));
         t.Key(Qt::Key_Right);
         t.Key(Qt::Key_Down);
       }},
      {"a selected block dragged in place mode", true,
       [](EditWalk& t) {
         // The block is selected before the toolbox picks a type, so the press on it has to drag
         // it and not place an OR. The single undo step shows that the view did not do both.
         t.Click(Centre(t.Block(9001)));
         t.Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, BLOCK_TYPE_OR);
         t.Drag(Centre(t.Block(9001)), Centre(t.Block(9001)) + QPoint(40, 30));
         EXPECT_EQ(t.Doc()->m_undo.GetCurrentIndex(), t.m_nUndoSteps + 1) << "one undo step";
       }},
      {"page layout", true,
       [](EditWalk& t) {
         t.WithDialog(ID_PAGE_LAYOUT, [](CDialog& d) {
           d.SetDlgItemText(CPageLayoutDlg::IDC_PAGES_H, u"2");
           return IDOK;
         });
       }},
      {"message text settings", true,
       [](EditWalk& t) {
         t.WithDialog(32835, [](CDialog& d) {
           d.SetDlgItemText(kTickerCharEdit, u"1500");
           return IDOK;
         });
       }},
      {"undo of a drag", false,
       [](EditWalk& t) {
         // The Undo has to clear the changed mark and also bring the undo position back to that of
         // the save.
         t.Drag(Centre(t.Block(9001)), Centre(t.Block(9001)) + QPoint(60, 40));
         t.Key(Qt::Key_Z, Qt::ControlModifier);
       }},
      {"undo and redo of a drag", true,
       [](EditWalk& t) {
         t.Drag(Centre(t.Block(9001)), Centre(t.Block(9001)) + QPoint(60, 40));
         t.Key(Qt::Key_Z, Qt::ControlModifier);
         // Redo puts the moved block back, so the program must count as changed again although its
         // last command was not an edit.
         t.Key(Qt::Key_Y, Qt::ControlModifier);
       }},
      {"a comment's font and colour on its sheet", true, [](EditWalk& t) { t.ItaliciseAndRedden(t.Comment()); }},
      // Nothing to save.
      {"an input's sheet, OK with nothing changed", false,
       [](EditWalk& t) {
         // OK stores the page's values even when nobody touched them, so storing equal values must
         // neither mark the program nor add an undo step.
         CTestAnswers::PushDialog([](CDialog&) { return IDOK; });
         t.DoubleClick(Centre(t.Block(100)));
       }},
      {"an output's sheet, OK with nothing changed", false,
       [](EditWalk& t) {
         CTestAnswers::PushDialog([](CDialog&) { return IDOK; });
         t.DoubleClick(Centre(t.Block(600)));
       }},
      {"a comment's sheet, OK with nothing changed", false,
       [](EditWalk& t) {
         CTestAnswers::PushDialog([](CDialog&) { return IDOK; });
         t.DoubleClick(Centre(t.Comment()));
       }},
      {"a click on a comment dragged before the last save", false,
       [](EditWalk& t) {
         t.Drag(Centre(t.Comment()), Centre(t.Comment()) + QPoint(60, 40));
         // The drag is a real change, and saving it moves the starting point. From here on, the
         // click and the drag by nothing must leave no trace.
         t.Resave();
         t.Click(Centre(t.Comment()));
         // A press, four moves on the same spot and a release: mouse moves alone must not count as
         // a move of the comment.
         t.Drag(Centre(t.Comment()), Centre(t.Comment()) + QPoint(0, 0));
       }},
      {"a click on a wire", false,
       [](EditWalk& t) {
         auto* w = static_cast<CConnectLineObj*>(t.Doc()->m_lineList.GetHead());
         t.Click({(w->m_ptStart.x + w->m_ptEnd.x) / 2, w->m_ptStart.y});
       }},
      {"clicks on a block and a comment", false,
       [](EditWalk& t) {
         t.Click(Centre(t.Block(9001)));
         t.Click(Centre(t.Comment()));
       }},
      {"a click on a block dragged before the last save", false,
       [](EditWalk& t) {
         t.Drag(Centre(t.Block(9001)), Centre(t.Block(9001)) + QPoint(60, 40));
         t.Resave();
         t.Click(Centre(t.Block(9001)));
         t.Drag(Centre(t.Block(9001)), Centre(t.Block(9001)) + QPoint(0, 0));
       }},
      // The run leaves the blocks in its evaluation order, which a save
      // writes: no change, and an Undo back past the run is none either.
      {"a run, then a block placed and undone", false,
       [](EditWalk& t) {
         // The same command starts the run and ends it again.
         t.Command(ID_SIMULATION);
         ASSERT_TRUE(t.View()->IsSimulating());
         t.Command(ID_SIMULATION);
         ASSERT_FALSE(t.View()->IsSimulating());
         // Without a different order the row would prove nothing, so the difference is asserted
         // before the mark is checked.
         ASSERT_TRUE(t.Differs()) << "the run left the program in another order";
         EXPECT_FALSE(t.Doc()->IsModified()) << "the state the run left is unchanged";
         const int nBlocks = t.Doc()->m_blockList.GetCount();
         t.Place(BLOCK_TYPE_OR, {420, 260});
         ASSERT_EQ(t.Doc()->m_blockList.GetCount(), nBlocks + 1) << "the block is placed";
         EXPECT_TRUE(t.Doc()->IsModified());
         // The Undo must come back to the state the run left. As the row expects no change, the
         // undo position must also be that of the save, so the run itself may add no step.
         t.Key(Qt::Key_Z, Qt::ControlModifier);
         ASSERT_EQ(t.Doc()->m_blockList.GetCount(), nBlocks) << "and undone";
       }},
      {"a block's sheet, Cancel", false,
       [](EditWalk& t) {
         CTestAnswers::PushDialog([](CDialog&) { return IDCANCEL; });
         t.DoubleClick(Centre(t.Block(9001)));
       }},
      {"zoom", false, [](EditWalk& t) { t.View()->SetZoom(2.0f); }},
      // A drag cut short puts everything back: nothing changed, no undo step,
      // and the view lets the mouse go.
      {"Escape during a drag of blocks", false,
       [](EditWalk& t) {
         t.Click(Centre(t.Block(9000)));
         t.DragTo(Centre(t.Block(9000)), Centre(t.Block(9000)) + QPoint(70, 50));
         t.Key(Qt::Key_Escape);
         // The button is still down when Escape comes. Its late release, at another place, must
         // not drop the blocks there.
         t.Mouse(QEvent::MouseButtonRelease, {300, 300}, Qt::LeftButton, Qt::NoButton);
       }},
      {"the right button during a drag of blocks", false,
       [](EditWalk& t) {
         t.DragTo(Centre(t.Block(9000)), Centre(t.Block(9000)) + QPoint(70, 50));
         // The right button goes down while the left one is held, so the event names the right
         // button and reports both as held.
         t.Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
         t.Mouse(QEvent::MouseButtonRelease, {300, 300}, Qt::RightButton, Qt::LeftButton);
         // Checked before the left button is released, since that release ends a drag anyway and
         // would hide a capture kept too long.
         EXPECT_NE(CWnd::GetCapture(), t.View()) << "the view lets the mouse go";
         EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::PopupMenu).empty()) << "and opens no menu";
         t.Mouse(QEvent::MouseButtonRelease, {300, 300}, Qt::LeftButton, Qt::NoButton);
       }},
      {"Escape during a drag of the comment", false,
       [](EditWalk& t) {
         t.DragTo(Centre(t.Comment()), Centre(t.Comment()) + QPoint(80, 20));
         t.Key(Qt::Key_Escape);
         t.Mouse(QEvent::MouseButtonRelease, {300, 300}, Qt::LeftButton, Qt::NoButton);
       }},
      {"Escape during a drag in place mode", false,
       [](EditWalk& t) {
         t.Click(Centre(t.Block(9001)));
         t.Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, BLOCK_TYPE_OR);
         // Here Escape meets a drag and place mode at once; the block must go back, and the
         // release that follows must not place an OR.
         t.DragTo(Centre(t.Block(9001)), Centre(t.Block(9001)) + QPoint(40, 30));
         t.Key(Qt::Key_Escape);
         t.Mouse(QEvent::MouseButtonRelease, {300, 300}, Qt::LeftButton, Qt::NoButton);
       }},
  };
  // The application is started once, while the saved program is drawn again for each row.
  WalkEach(*this, actions, [this] { SavedProgram(); });
}

// The ladder's own actions on a saved rung: bus -> make contact on I1 ->
// coil on Q1.
class LadderWalk : public EditWalk {
 public:
  // The rows use these positions too, to lay the rubber band around the rung.
  static constexpr POINT kContact{100, 60}, kCoil{200, 60};
  void SavedLadder() {
    const shelltest::fs::path rung = m_dir / "rung.qld";
    ASSERT_TRUE(simtest::SaveOneRungLadder(CString::FromUtf8(rung.string()), kContact, kCoil));
    // The rung is written by a helper and then opened and saved under another name, so the
    // comparison starts from a file this editor wrote itself.
    ASSERT_NE(m_app->OpenDocumentFile(CString::FromUtf8(rung.string())), nullptr);
    Pump();
    ASSERT_NE(View(), nullptr);
    ASSERT_TRUE(Doc()->IsLadder());
    Save("walk.qld");  // as this program writes it, its power rail drawn
    m_nUndoSteps = Doc()->m_undo.GetCurrentIndex();
  }
  // Answers the first block of the type, or null when there is none. A rung has one contact and
  // one coil, so the first is the right one.
  CBlockObj* OfType(int nType) {
    for (CObject* o : Doc()->m_blockList)
      if (static_cast<CBlockObj*>(o)->m_nType == nType) return static_cast<CBlockObj*>(o);
    return nullptr;
  }
};

TEST_F(LadderWalk, MarkedChangedExactlyWhenASaveWouldWriteOtherBytes) {
  Start();
  const Action actions[] = {
      // A contact on an input: the sheet has the simulation page, whose
      // settings OK stores for the input.
      {"a contact's sheet, OK with nothing changed", false,
       [](EditWalk& t) {
         // The rows take an EditWalk, so the helper for ladders needs a cast down. It holds
         // because these rows run only from a LadderWalk test.
         CTestAnswers::PushDialog([](CDialog&) { return IDOK; });
         t.DoubleClick(Centre(static_cast<LadderWalk&>(t).OfType(BLOCK_TYPE_MAKE)));
       }},
      {"a coil's sheet, OK with nothing changed", false,
       [](EditWalk& t) {
         CTestAnswers::PushDialog([](CDialog&) { return IDOK; });
         t.DoubleClick(Centre(static_cast<LadderWalk&>(t).OfType(BLOCK_TYPE_RELAYCOIL)));
       }},
      {"a contact's sheet, OK with a name for its input", true,
       [](EditWalk& t) {
         // If the field changed is not the comment, the sheet is cancelled; nothing is stored
         // then, and the row fails because it expects a change.
         CTestAnswers::PushDialog([](CDialog& d) { return walktest::ChangeOneField(d) == "comment" ? IDOK : IDCANCEL; });
         t.DoubleClick(Centre(static_cast<LadderWalk&>(t).OfType(BLOCK_TYPE_MAKE)));
       }},
      // The rubber band takes the contact, the coil and the wire between
      // them, not the power rail's wire.
      {"the rung cut and pasted at a click", true,
       [](EditWalk& t) {
         // The band runs from (80, 45) to (245, 110), past the corners of both blocks.
         t.Drag({kContact.x - 20, kContact.y - 15}, {kCoil.x + 45, kCoil.y + 50});
         ASSERT_EQ(t.View()->m_selBlocks.GetCount(), 2);
         // One selected wire shows that the power rail's wire stayed outside the band.
         ASSERT_EQ(t.View()->m_selLines.GetCount(), 1);
         t.Key(Qt::Key_X, Qt::ControlModifier);
         EXPECT_TRUE(t.Doc()->m_blockList.IsEmpty()) << "the cut erased the rung";
         t.Click({120, 200});
         t.Key(Qt::Key_V, Qt::ControlModifier);
         EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty()) << "no refusal";
         auto& l = static_cast<LadderWalk&>(t);
         CBlockObj* c = l.OfType(BLOCK_TYPE_MAKE);
         CBlockObj* q = l.OfType(BLOCK_TYPE_RELAYCOIL);
         ASSERT_TRUE(c && q) << "the rung is back";
         // The pasted contact must still belong to input 100, not to a new or empty one.
         EXPECT_EQ(c->m_nLinkId, 100);
         EXPECT_EQ(c->m_ptPos.x, 120) << "its corner at the click";
         EXPECT_EQ(c->m_ptPos.y, 200);
         ASSERT_EQ(t.Doc()->m_lineList.GetCount(), 1);
         auto* w = static_cast<CConnectLineObj*>(t.Doc()->m_lineList.GetHead());
         // The original blocks are gone after the cut, so the wire has to be joined to the pasted
         // ones.
         EXPECT_EQ(w->m_pSrcBlock, c);
         EXPECT_EQ(w->m_pDstBlock, q);
       }},
  };
  WalkEach(*this, actions, [this] { SavedLadder(); });
}

// A comment's font and colour changed on its sheet: closing asks, and Yes
// writes a file that reopens with them.
TEST_F(EditWalk, ACommentsFontAndColourAreKept) {
  Start();
  SavedProgram();
  // An ASSERT inside SavedProgram leaves only that function, so the test has to ask for the
  // failure itself.
  ASSERT_FALSE(HasFatalFailure());
  ItaliciseAndRedden(Comment());
  EXPECT_EQ(CTestAnswers::Pending(), 0u);
  // The mark is checked by itself here because the close below is answered with Yes, to write the
  // file.
  ExpectMarkedExactlyWhenChanged(true);
  EXPECT_EQ(CloseAnswering(IDYES), 1u) << "closing asks";
  // The view must be gone before the file is opened again, so the font and colour read below come
  // from the file and not from the old document.
  ASSERT_EQ(View(), nullptr);
  ASSERT_NE(m_app->OpenDocumentFile(CString::FromUtf8(m_file.string())), nullptr);
  Pump();
  ASSERT_NE(Comment(), nullptr);
  EXPECT_EQ(Comment()->m_lf.lfItalic, 1) << "Yes wrote the font";
  EXPECT_EQ(Comment()->m_clrText, kRed) << "and the colour";
  // Opening the file again must not count as a change.
  ExpectTheRule(false);
}

}  // namespace
