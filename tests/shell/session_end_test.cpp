// The desktop session ending (a logout, a shutdown) reaches the program the
// way the desktop sends it: the toolkit's session manager asks the
// application to commit its data. The program asks what File/Exit asks.
#include <QtGui/QSessionManager>

#include "session_stand_in.h"
#include "shell_fixture.h"
#include "support/table/Rows.h"

namespace shelltest {
namespace {

class SessionEnd : public Shell {
 protected:
  // The toolkit's request to commit data, with the toolkit's own session manager.
  static void RequestCommitData() {
    auto* manager = qApp->findChild<QSessionManager*>();
    ASSERT_NE(manager, nullptr) << "the toolkit keeps a session manager";
    emit qApp->commitDataRequest(*manager);
  }
};

TEST_F(SessionEnd, TheToolkitsRequestAsksAsFileExitDoes) {
  struct Case {
    const char* what;
    bool bChanged;
    bool bStandIn;     // false: the toolkit's own session manager answers
    BOOL bAllows;
    int nPress;        // the Close All dialog's button, 0 when it is not shown
    bool bCancels;
    bool bStillChanged;
  };
  const Case cases[] = {
      {"nothing changed: nothing asked", false, true, TRUE, 0, false, false},
      {"Cancel keeps the session and the changes", true, true, TRUE, IDCANCEL, true, true},
      {"OK with nothing ticked gives the changes up", true, true, TRUE, IDOK, false, false},
      {"the session lets the program ask nothing", true, true, FALSE, 0, false, true},
      {"the toolkit's own session manager lets it ask nothing", true, false, TRUE, 0, false, true},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    TearDownApp();
    Start();
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    std::vector<CDocument*> docs = m_app->m_pFbdTemplate->GetDocuments();
    ASSERT_EQ(docs.size(), 2u);
    if (c.bChanged) docs[1]->SetModifiedFlag(TRUE);
    CTestAnswers::Reset();
    bool bShown = false;
    if (c.nPress)
      CTestAnswers::PushDialog([&bShown, &c](CDialog&) {
        bShown = true;
        return c.nPress;
      });
    SessionStandIn session;
    session.bAllows = c.bAllows;
    if (c.bStandIn) CTestAnswers::SetSessionManager(&session);

    RequestCommitData();

    EXPECT_EQ(session.nAsked, c.bChanged && c.bStandIn ? 1 : 0) << "asked only with something to ask";
    EXPECT_EQ(bShown, c.nPress != 0);
    auto dialogs = CTestAnswers::Shown(CModalRecord::Dialog);
    ASSERT_EQ(dialogs.size(), c.nPress ? 1u : 0u);
    if (c.nPress) EXPECT_EQ(dialogs[0].caption, CString(u"Close All"));
    EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
    EXPECT_EQ(session.nCancelled, c.bCancels ? 1 : 0);
    EXPECT_EQ(session.nReleased, c.nPress ? 1 : 0) << "the asking ends once it began";
    EXPECT_EQ(docs[1]->IsModified() != FALSE, c.bStillChanged);
    CTestAnswers::SetSessionManager(nullptr);
  });
}

}  // namespace
}  // namespace shelltest
