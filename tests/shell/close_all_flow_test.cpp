// Closing the application with several modified programs: one Close All
// dialog, unticked programs discarded, ticked ones through the save prompt,
// Cancel anywhere keeps everything.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTreeWidget>

#include "blocks/BlockFactory.h"
#include "editor/CloseAll.h"
#include "session_stand_in.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"
#include "support/table/Rows.h"

namespace shelltest {
namespace {

class CloseAllFlow : public Shell {
 protected:
  // Three new programs, the first and the third modified.
  std::vector<CDocument*> ThreeProgramsTwoModified() {
    Start();
    for (int i = 0; i < 3; ++i) Command(ID_FILE_NEW);
    std::vector<CDocument*> docs = m_app->m_pFbdTemplate->GetDocuments();
    EXPECT_EQ(docs.size(), 3u);
    docs[0]->SetModifiedFlag(TRUE);
    docs[2]->SetModifiedFlag(TRUE);
    return docs;
  }
  // Answers the Close All dialog: ticks the given rows by clicking their box.
  void AnswerCloseAll(std::vector<int> rows, int press, std::vector<CString>* listed = nullptr) {
    CTestAnswers::PushDialog([rows, press, listed](CDialog& d) {
      auto& c = static_cast<CCloseAll&>(d);
      if (listed)
        for (int i = 0; i < c.m_list.GetItemCount(); ++i) listed->push_back(c.m_list.GetItemText(i, 1));
      auto* tree = qobject_cast<QTreeWidget*>(c.m_list.GetWidget());
      for (int r : rows) {
        CRect rc;
        c.m_list.GetCellRect(r, 0, LVIR_BOUNDS, rc);
        input::Click(tree->viewport(), QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
      }
      return press;
    });
  }
};

TEST_F(CloseAllFlow, OneDialogListsTheModifiedProgramsAndUntickedOnesAreDiscarded) {
  auto docs = ThreeProgramsTwoModified();
  std::vector<CString> listed;
  AnswerCloseAll({}, IDOK, &listed);
  EXPECT_TRUE(m_app->SaveAllModified());
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], docs[0]->GetTitle());
  EXPECT_EQ(listed[1], docs[2]->GetTitle());
  auto dialogs = CTestAnswers::Shown(CModalRecord::Dialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].caption, CString(u"Close All"));
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());   // no further question
  for (CDocument* d : docs) EXPECT_FALSE(d->IsModified());
}

TEST_F(CloseAllFlow, TickedProgramsGoThroughTheSavePrompt) {
  auto docs = ThreeProgramsTwoModified();
  AnswerCloseAll({1}, IDOK);
  CTestAnswers::PushMessageBox(IDYES);
  fs::path saved = m_dir / "third.qfb";
  CTestAnswers::PushFileDialog({CString::FromUtf8(saved.string())});
  EXPECT_TRUE(m_app->SaveAllModified());
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.Left(16), CString(u"Save changes to "));   // the ticked program only
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_FALSE(docs[0]->IsModified());
  EXPECT_FALSE(docs[2]->IsModified());
}

TEST_F(CloseAllFlow, CancelKeepsTheApplicationOpenAndEveryChange) {
  auto docs = ThreeProgramsTwoModified();
  AnswerCloseAll({0, 1}, IDCANCEL);
  EXPECT_FALSE(m_app->SaveAllModified());
  EXPECT_TRUE(docs[0]->IsModified());
  EXPECT_TRUE(docs[2]->IsModified());
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  // Closing the window the same way leaves it open.
  AnswerCloseAll({}, IDCANCEL);
  Frame()->SendMessage(WM_CLOSE);
  Pump();
  ASSERT_NE(m_app->m_pMainWnd, nullptr);
  EXPECT_EQ(Children(), 3);
}

TEST_F(CloseAllFlow, CancellingTheSavePromptLosesNoChangeOfTheUntickedPrograms) {
  auto docs = ThreeProgramsTwoModified();
  AnswerCloseAll({1}, IDOK);            // the first unticked, the third ticked
  CTestAnswers::PushMessageBox(IDCANCEL);
  EXPECT_FALSE(m_app->SaveAllModified());
  // The program stays open, and the unticked one still counts as changed.
  EXPECT_TRUE(docs[0]->IsModified());
  EXPECT_TRUE(docs[2]->IsModified());
}

// A program given up in Close All keeps its change when the save question
// of another is cancelled; undone back to the program as opened it is
// unchanged again, and nothing asks about it.
TEST_F(CloseAllFlow, AProgramGivenUpAndUndoneToTheOpenedOneIsUnchanged) {
  Start();
  Command(ID_FILE_NEW);
  std::unique_ptr<CBlockObj> b(CreateBlockByType(BLOCK_TYPE_AND));
  ASSERT_TRUE(ActiveView()->GetDocument()->AddBlock(b.get()));
  b.release()->m_ptPos = {200, 150};
  const fs::path path = m_dir / "opened.qfb";
  ASSERT_TRUE(ActiveView()->GetDocument()->DoSave(CString::FromUtf8(path.string()), TRUE));
  Command(ID_FILE_CLOSE);
  auto* opened = dynamic_cast<CFenraDoc*>(m_app->OpenDocumentFile(CString::FromUtf8(path.string())));
  ASSERT_NE(opened, nullptr);
  Command(ID_EDIT_SELECT_ALL);
  Command(ID_EDIT_CLEAR);
  ASSERT_TRUE(opened->IsModified());
  Command(ID_FILE_NEW);
  CDocument* other = ActiveView()->GetDocument();
  other->SetModifiedFlag(TRUE);

  AnswerCloseAll({1}, IDOK);  // the opened program unticked, the other ticked
  CTestAnswers::PushMessageBox(IDCANCEL);
  EXPECT_FALSE(m_app->SaveAllModified());
  EXPECT_TRUE(opened->IsModified()) << "the change is still there to save";
  ASSERT_TRUE(opened->m_undo.Undo());
  EXPECT_EQ(opened->m_blockList.GetCount(), 1);
  EXPECT_FALSE(opened->IsModified()) << "the program is the file again";

  other->SetModifiedFlag(FALSE);
  CTestAnswers::Reset();
  EXPECT_TRUE(m_app->SaveAllModified());
  EXPECT_TRUE(CTestAnswers::Log().empty()) << "nothing is asked";
}

// The desktop session ending: the question File/Exit asks, once, where the
// session manager lets the program ask; Cancel keeps the session.
TEST_F(CloseAllFlow, TheSessionsEndAsksAsFileExitDoes) {
  struct Case {
    const char* what;
    bool bChanged;
    BOOL bAllows;
    int nPress;        // the Close All dialog's button, 0 when it is not shown
    bool bCancels;
    bool bStillChanged;  // of the first modified program
  };
  const Case cases[] = {
      {"nothing changed: nothing asked", false, TRUE, 0, false, false},
      {"Cancel keeps the session", true, TRUE, IDCANCEL, true, true},
      {"OK with nothing ticked gives the changes up", true, TRUE, IDOK, false, false},
      {"no asking allowed", true, FALSE, 0, false, true},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    TearDownApp();
    auto docs = ThreeProgramsTwoModified();
    if (!c.bChanged)
      for (CDocument* d : docs) d->SetModifiedFlag(FALSE);
    CTestAnswers::Reset();
    if (c.nPress) AnswerCloseAll({}, c.nPress);
    SessionStandIn session;
    session.bAllows = c.bAllows;
    AfxQueryEndSession(session);
    EXPECT_EQ(session.nAsked, c.bChanged ? 1 : 0) << "interaction is asked for only with something to ask";
    auto dialogs = CTestAnswers::Shown(CModalRecord::Dialog);
    ASSERT_EQ(dialogs.size(), c.nPress ? 1u : 0u);
    if (c.nPress) EXPECT_EQ(dialogs[0].caption, CString(u"Close All"));
    EXPECT_EQ(session.nCancelled, c.bCancels ? 1 : 0);
    EXPECT_EQ(session.nReleased, session.nAsked && c.bAllows ? 1 : 0);
    EXPECT_EQ(docs[0]->IsModified() != FALSE, c.bStillChanged);
    EXPECT_EQ(CTestAnswers::Pending(), 0u);
  });
}

}  // namespace
}  // namespace shelltest
