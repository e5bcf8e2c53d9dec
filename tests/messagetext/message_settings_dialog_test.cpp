// File/Message Text Settings' dialog on a document: what OK writes back, the
// question a changed character set asks, and the values it refuses.
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "messagetext/MsgTxtSettingDlg.h"
#include "res/ResourceScripts.h"
#include "support/input/SyntheticInput.h"

namespace {

class MessageSettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxEnsureToolkit();
    if (!AfxGetResources().FindDialog(347))
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    doc.m_bAutoDelete = FALSE;
    msg = new CBlockMSGTEXT(810);
    ASSERT_TRUE(doc.AddBlock(msg));
    msg->m_strCell[1][1] = u"A";
    msg->m_strCell[1][2] = u"\u6E29";
    msg->m_strCell2[1][2] = u"\u5EA6";
  }
  void TearDown() override { CTestAnswers::Reset(); }
  static QComboBox* Combo(CDialog& d, int id) { return qobject_cast<QComboBox*>(d.GetDlgItem(id)->GetWidget()); }
  static QLineEdit* Edit(CDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)->GetWidget()); }
  static void Choose(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  CFenraDoc doc;
  CBlockMSGTEXT* msg = nullptr;
};

TEST_F(MessageSettingsDialog, DeclinedQuestionKeepsTheDialogOpen) {
  QString line;
  CString kept;
  CTestAnswers::PushDialog([&](CDialog& d) {
    Choose(Combo(d, 1339), 2);  // set 1: "Others"
    Edit(d, 1336)->setFocus();
    Edit(d, 1336)->selectAll();
    input::Type(Edit(d, 1336), "500");
    line = Edit(d, 1551)->text();
    d.SendMessage(WM_COMMAND, IDOK, 0);  // answered No: the dialog stays
    kept = msg->m_strCell[1][2];
    return IDOK;                         // answered Yes
  });
  CTestAnswers::PushMessageBox(IDNO);
  CTestAnswers::PushMessageBox(IDYES);
  EXPECT_TRUE(RunMessageTextSettings(&doc));
  EXPECT_EQ(line, "5000");
  EXPECT_EQ(kept, CString(u"\u6E29"));
  EXPECT_EQ(doc.m_nTickerCharMs, 500);
  EXPECT_EQ(doc.m_nTickerLineMs, 5000);
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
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
  EXPECT_EQ(msg->m_strCell2[1][2], CString(u"\u5EA6"));
}

TEST_F(MessageSettingsDialog, RefusedTickerTimeKeepsMessagesWhole) {
  CTestAnswers::PushDialog([&](CDialog& d) {
    Choose(Combo(d, 1339), 1);
    Edit(d, 1336)->setFocus();
    Edit(d, 1336)->selectAll();
    input::Type(Edit(d, 1336), "250");
    return IDOK;
  });
  EXPECT_FALSE(RunMessageTextSettings(&doc));
  // The interval message, and no question: nothing was removed.
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, CString(u"Please enter an integer number between 100 and 1000 with an interval of 100."));
  EXPECT_EQ(msg->m_strCell[1][2], CString(u"\u6E29"));
  EXPECT_EQ(doc.m_nCharSet1, 0);
}

}  // namespace
