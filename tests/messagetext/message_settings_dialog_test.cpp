// File/Message Text Settings' dialog on a document: what OK writes back, the
// question a changed character set asks, and the values it refuses.
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "messagetext/MsgTxtSettingDlg.h"
#include "res/ResourceScripts.h"
#include "support/input/SyntheticInput.h"
#include "tests/pages/page_geometry.h"

namespace {

// Each test queues its answers first and then calls RunMessageTextSettings: the queued function
// works on the open dialog and returns the button that ends it, and message boxes take their
// answers from a queue of their own.
class MessageSettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxEnsureToolkit();
    // Dialog 347 serves as a probe, so the scripts are loaded once for all tests.
    if (!AfxGetResources().FindDialog(347))
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    // The document is a member of the fixture and must not delete itself.
    doc.m_bAutoDelete = FALSE;
    msg = new CBlockMSGTEXT(810);
    ASSERT_TRUE(doc.AddBlock(msg));
    // A plain letter that has to survive, and one wide character in each set to show which set was
    // touched.
    msg->m_strCell[1][1] = u"A";
    msg->m_strCell[1][2] = u"\u6E29";
    msg->m_strCell2[1][2] = u"\u5EA6";
  }
  // Answers left over from a test that ended early must not reach the next one.
  void TearDown() override { CTestAnswers::Reset(); }
  // The id must exist in the dialog, as the result of GetDlgItem is used unchecked; a control of
  // another class gives null.
  static QComboBox* Combo(CDialog& d, int id) { return qobject_cast<QComboBox*>(d.GetDlgItem(id)->GetWidget()); }
  static QLineEdit* Edit(CDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)->GetWidget()); }
  static void Choose(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    // Qt sends activated only for a choice made by the user, so it is sent by hand, after the
    // index is set so that a handler reads the new one.
    emit c->activated(i);
  }
  CFenraDoc doc;
  CBlockMSGTEXT* msg = nullptr;
};

TEST_F(MessageSettingsDialog, DeclinedQuestionKeepsTheDialogOpen) {
  // Filled while the dialog is open and checked after it has closed.
  QString line;
  CString kept;
  CTestAnswers::PushDialog([&](CDialog& d) {
    Choose(Combo(d, 1339), 2);  // set 1: "Others"
    Edit(d, 1336)->setFocus();
    // With the old value selected, typing replaces it instead of adding to it.
    Edit(d, 1336)->selectAll();
    input::Type(Edit(d, 1336), "500");
    // The line time has to follow the typing before OK: 500 gives 5000.
    line = Edit(d, 1551)->text();
    d.SendMessage(WM_COMMAND, IDOK, 0);  // answered No: the dialog stays
    kept = msg->m_strCell[1][2];
    return IDOK;                         // answered Yes
  });
  // Answers are used in the order they are queued: No for the OK sent inside the function, Yes for
  // the one it returns.
  CTestAnswers::PushMessageBox(IDNO);
  CTestAnswers::PushMessageBox(IDYES);
  EXPECT_TRUE(RunMessageTextSettings(&doc));
  EXPECT_EQ(line, "5000");
  EXPECT_EQ(kept, CString(u"\u6E29"));
  EXPECT_EQ(doc.m_nTickerCharMs, 500);
  EXPECT_EQ(doc.m_nTickerLineMs, 5000);
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  // Two boxes show that the second OK asks again after the first was declined.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, CString(u"Some message contents will be removed.\nDo you want to continue?"));
}

TEST_F(MessageSettingsDialog, YesRemovesWideCellsOfTheChangedSetOnly) {
  CTestAnswers::PushDialog([&](CDialog& d) {
    Choose(Combo(d, 1339), 2);
    return IDOK;
  });
  CTestAnswers::PushMessageBox(IDYES);
  ASSERT_TRUE(RunMessageTextSettings(&doc));
  EXPECT_EQ(doc.m_nCharSet1, 2);
  EXPECT_EQ(msg->m_strCell[1][1], CString(u"A"));
  EXPECT_TRUE(msg->m_strCell[1][2].IsEmpty());
  // Set 2 was not changed, so its wide character stays.
  EXPECT_EQ(msg->m_strCell2[1][2], CString(u"\u5EA6"));
}

TEST_F(MessageSettingsDialog, RefusedTickerTimeKeepsMessagesWhole) {
  CTestAnswers::PushDialog([&](CDialog& d) {
    Choose(Combo(d, 1339), 1);
    Edit(d, 1336)->setFocus();
    Edit(d, 1336)->selectAll();
    // 250 lies between 100 and 1000 but is not a full hundred.
    input::Type(Edit(d, 1336), "250");
    return IDOK;
  });
  EXPECT_FALSE(RunMessageTextSettings(&doc));
  // The interval message, and no question: nothing was removed.
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  // The list must not be empty before its first entry is read. That entry being the interval
  // message, not the question, shows that the time is checked first.
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, CString(u"Please enter an integer number between 100 and 1000 with an interval of 100."));
  EXPECT_EQ(msg->m_strCell[1][2], CString(u"\u6E29"));
  // The choice made in the list is not written to the document when OK is refused.
  EXPECT_EQ(doc.m_nCharSet1, 0);
}

// Every description of the two character sets shows whole, each on its own
// line inside the "Supporting Language" frame and clear of its edges as the
// other frames keep their controls; nothing in the dialog is cut or overlaps.
TEST_F(MessageSettingsDialog, CharacterSetDescriptionsSitInsideTheirFrame) {
  // The second set runs the other way, giving the pairs 0 and 2, 1 and 1, 2 and 0, so each
  // description is seen once in each place.
  for (const int nSet : {0, 1, 2}) {
    CTestAnswers::PushDialog([&](CDialog& d) {
      for (const auto& [nCombo, nIndex] : {std::pair{1339, nSet}, std::pair{1340, 2 - nSet}}) {
        Combo(d, nCombo)->setFocus();
        Choose(Combo(d, nCombo), nIndex);
      }
      const std::string what = "sets " + std::to_string(nSet) + ", " + std::to_string(2 - nSet);
      sheettest::ExpectPageGeometry(&d, what.c_str());
      QWidget* cs1 = d.GetDlgItem(1382)->GetWidget();
      EXPECT_EQ(QString::fromStdU16String(d.GetDlgItemText(1382).GetString()).left(2), nSet == 0 ? "SC" : nSet == 1 ? "TC" : "Ot");
      QWidget* cs2 = d.GetDlgItem(1383)->GetWidget();
      QGroupBox* frame = nullptr;
      for (QGroupBox* g : d.GetWidget()->findChildren<QGroupBox*>())
        if (g->title() == "Supporting Language") frame = g;
      // The fatal assertions of gtest return no value and cannot be used in a function that
      // returns a button, so a missing frame is reported and the dialog cancelled.
      if (!frame) {
        ADD_FAILURE() << "no Supporting Language frame";
        return IDCANCEL;
      }
      // The margin the ticker frame keeps below its last field.
      const QRect ticker = d.GetDlgItem(1551)->GetWidget()->geometry();
      // This frame is found by its position around the line time field, not by its title.
      QGroupBox* tickerFrame = nullptr;
      for (QGroupBox* g : d.GetWidget()->findChildren<QGroupBox*>())
        if (g->geometry().contains(ticker)) tickerFrame = g;
      if (!tickerFrame) {
        ADD_FAILURE() << "no frame around the ticker fields";
        return IDCANCEL;
      }
      // The margin is measured from the dialog itself, so the check holds at whatever size the
      // fonts give it.
      const int nMargin = tickerFrame->geometry().bottom() - ticker.bottom();
      const QRect box = frame->geometry();
      const int nTitle = frame->fontMetrics().height();
      EXPECT_GE(cs1->geometry().top(), box.top() + nTitle) << what << ": CS1 under the frame's title";
      EXPECT_GE(box.bottom() - cs2->geometry().bottom(), nMargin) << what << ": CS2 above the frame's edge";
      EXPECT_LT(box.bottom(), d.GetDlgItem(IDOK)->GetWidget()->geometry().top()) << what;
      return IDCANCEL;
    });
    // Cancelling leaves the document as it was for the next pair.
    EXPECT_FALSE(RunMessageTextSettings(&doc));
  }
}

}  // namespace
