// The message text block's page, opened by a double click through the real
// block sheet: typing, inserting value elements, the two character sets, the
// refusals, the older series' page, and what OK, undo, saving and the
// program image keep of it.
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QListWidget>

#include "blocks/BlockComm.h"
#include "image/FenraCoreRule.h"
#include "messagetext/CharacterPalette.h"
#include "pages/MessageTextPage.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "sheet_fixture.h"

namespace {

using namespace sheettest;
using namespace blockfields;

void Click(CWnd* pWnd, int nID) {
  CWnd* p = pWnd->GetDlgItem(nID);
  ASSERT_NE(p, nullptr) << nID;
  auto* b = qobject_cast<QAbstractButton*>(p->GetWidget());
  ASSERT_NE(b, nullptr) << nID;
  b->setFocus();
  b->click();
}

template <class Page>
Page* PageOf(CDialog& d) {
  return dynamic_cast<Page*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
}

// Types text into the grid at a cell, as the keyboard does.
void TypeAt(CMessageTextPageBase* page, int row, int col, const QString& text) {
  page->m_Grid.SetFocusCell(row, col);
  page->m_Grid.SetSelectedRange(row, col, row, col);
  page->m_Grid.SetFocus();
  input::Type(&page->m_Grid, text);
}

std::vector<BYTE> MessageImage(CFenraDoc& d) {
  CFenraCoreRule rule;
  EXPECT_TRUE(rule.EncodeDocument(&d).IsOk());
  const BYTE* p = rule.GetMessages();
  return p ? std::vector<BYTE>(p, p + rule.GetMessageBytes()) : std::vector<BYTE>();
}

class MessagePage : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    msg = static_cast<CBlockMSGTEXT*>(Add(810, 300, 100));
    ai = Add(608, 100, 100);
    counter = Add(800, 100, 300);
    ASSERT_TRUE(msg && ai && counter);
    pView->RebuildPriorityUsed();
  }
  int WidgetCount(const CArray<CWidget*, CWidget*>* lists) const {
    int n = 0;
    for (int k = 0; k < 4; ++k)
      for (CWidget* w : lists[k]) n += w != nullptr;
    return n;
  }
  CBlockMSGTEXT* msg = nullptr;
  CBlockObj* ai = nullptr;
  CBlockObj* counter = nullptr;
};

TEST_F(MessagePage, TextElementsAndSpecialCharacterAreKeptAndUndone) {
  doc.m_undo.SaveSnapshot(&doc);
  const int nSnapshots = doc.m_undo.GetCurrentIndex();
  const std::vector<BYTE> imageBefore = MessageImage(doc);
  CString palette;
  // The sheet, then the AI picker, then the bar graph dialog.
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    EXPECT_NE(page, nullptr);
    if (!page) return IDCANCEL;
    EXPECT_EQ(page->m_Grid.GetColumnCount(), 25);
    TypeAt(page, 1, 1, "Temp:");
    page->m_Grid.SetFocusCell(1, 6);
    Click(page, 1394);  // AI
    page->m_Grid.SetFocusCell(3, 1);
    Click(page, 1396);  // Bar
    page->m_Grid.SetFocusCell(1, 12);
    Click(page, 1395);  // special characters
    EXPECT_NE(page->m_pSpecialChars, nullptr);
    if (page->m_pSpecialChars) {
      palette = page->m_pSpecialChars->GetDlgItem(1398)->GetWindowText();
      Click(page->m_pSpecialChars, 1398);  // SC3, degree Celsius
    }
    EXPECT_TRUE(input::WaitFor([&] { return page->m_pSpecialChars == nullptr; }));
    return IDOK;
  });
  CTestAnswers::PushDialog([](CDialog&) { return IDOK; });  // the first analog input
  CTestAnswers::PushDialog([](CDialog& d) {
    auto* blocks = Combo(&d, 1331);
    Choose(blocks, 0);
    TypeInto(Edit(&d, 1137), "6");
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_EQ(palette, CString(u"\u2103"));
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(msg->m_strCell[1][c], CString(QString("Temp:").mid(c - 1, 1).toStdU16String()));
  EXPECT_EQ(msg->m_strCell[1][12], CString(u"\u2103"));
  ASSERT_EQ(WidgetCount(msg->m_aWidgets), 2);
  const CWidget* analog = msg->m_aWidgets[0][0];
  EXPECT_EQ(analog->m_nColumn, 6);
  EXPECT_EQ(analog->m_nBlockId, ai->m_nId);
  EXPECT_EQ(analog->m_pBlock, ai);
  const CWidget* bar = msg->m_aWidgets[2][0];
  EXPECT_EQ(bar->m_nKind, WIDGET_BAR);
  EXPECT_EQ(bar->m_nWidth, 6);
  EXPECT_EQ(bar->m_nBlockId, counter->m_nId);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSnapshots + 1);
  EXPECT_NE(MessageImage(doc), imageBefore);

  // Reopened, the page shows what was kept.
  int shownElements = -1;
  CString shown;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    shownElements = 0;
    for (const CObArray& l : page->m_Grid.m_arLineWidgets) shownElements += static_cast<int>(l.GetSize());
    shown = page->m_Grid.GetItemText(1, 1) + page->m_Grid.GetItemText(1, 12);
    return IDCANCEL;
  });
  DoubleClick(msg);
  EXPECT_EQ(shownElements, 2);
  EXPECT_EQ(shown, CString(u"T\u2103"));

  // Saved and read again: byte-exact, and the same program image.
  const std::vector<BYTE> bytes = sheettest::Saved(doc);
  CFenraDoc again;
  again.m_bAutoDelete = FALSE;
  sheettest::Load(again, bytes);
  EXPECT_EQ(sheettest::Saved(again), bytes);
  EXPECT_EQ(MessageImage(again), MessageImage(doc));

  // Undo takes the whole edit back.
  const int nMsgId = msg->m_nId;
  pView->OnEditUndo();
  auto* restored = dynamic_cast<CBlockMSGTEXT*>(doc.FindBlockByNumber(nMsgId));
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(restored->m_strCell[1][1].IsEmpty());
  EXPECT_EQ(WidgetCount(restored->m_aWidgets), 0);
}

TEST_F(MessagePage, SecondSetKeepsItsOwnCellsTickerAndElements) {
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    TypeAt(page, 1, 1, "AB");
    Click(page, 1234);  // ticker line 1 of set 1
    Click(page, 1233);  // enable set 2
    Click(page, 1381);  // show set 2
    EXPECT_EQ(page->m_Grid.GetItemText(1, 1), CString());
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(page->GetDlgItem(1234)->GetWidget())->isChecked());
    TypeAt(page, 2, 1, QString::fromUtf16(u"\u6E29\u5EA6"));
    EXPECT_TRUE(page->m_Grid.GetItemState(2, 2) & GCS_WIDE_RIGHT);
    Click(page, 1383);  // line by line, set 2
    Click(page, 1380);  // back to set 1
    EXPECT_EQ(page->m_Grid.GetItemText(1, 2), CString(u"B"));
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(page->GetDlgItem(1234)->GetWidget())->isChecked());
    Click(page, 1381);
    EXPECT_EQ(page->m_Grid.GetItemText(2, 3), CString(u"\u5EA6"));
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(page->GetDlgItem(1383)->GetWidget())->isChecked());
    // A parameter may not start on the right half of the wide character.
    page->m_Grid.SetFocusCell(2, 2);
    EXPECT_EQ(page->InsertGraph(0), nullptr);
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_EQ(msg->m_strCell[1][1], CString(u"A"));
  EXPECT_EQ(msg->m_strCell2[2][1], CString(u"\u6E29"));
  EXPECT_TRUE(msg->m_strCell2[2][2].IsEmpty());
  EXPECT_EQ(msg->m_strCell2[2][3], CString(u"\u5EA6"));
  EXPECT_EQ(msg->m_nSetting[0], 1);  // set 2 on display
  EXPECT_EQ(msg->m_nSetting[2], 1);  // set 2 enabled
  EXPECT_EQ(msg->m_nSetting[4], 1);  // set 2 ticks line by line
  EXPECT_EQ(msg->m_nSetting[5], 1);  // line 1 of set 1 ticks
  const auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, CString::Formatted(u"Can't insert the selected Object at this position B%d [Message Texts]", msg->m_nId - 9000));
}

TEST_F(MessagePage, RefusedElementChangesNothingAndPriorityOfOthersIsNotOffered) {
  auto* other = static_cast<CBlockMSGTEXT*>(Add(810, 500, 100));
  ParamArr(*other, 3) = 3;
  pView->RebuildPriorityUsed();
  QStringList priorities;
  int elements = -1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    for (int i = 0; i < Combo(page, 1118)->count(); ++i) priorities << Combo(page, 1118)->itemText(i);
    page->m_Grid.SetFocusCell(1, 20);  // 12 columns from 20 pass column 24
    EXPECT_EQ(page->InsertGraph(3), nullptr);
    page->m_Grid.SetFocusCell(1, 1);
    EXPECT_NE(page->InsertGraph(3), nullptr);
    EXPECT_EQ(page->InsertGraph(4), nullptr);  // over the first graph
    elements = 0;
    for (const CObArray& l : page->m_Grid.m_arLineWidgets) elements += static_cast<int>(l.GetSize());
    Choose(Combo(page, 1118), static_cast<int>(priorities.indexOf("5")));
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_FALSE(priorities.contains("3"));
  EXPECT_TRUE(priorities.contains("0"));
  EXPECT_EQ(elements, 1);
  EXPECT_EQ(ParamArr(*msg, 3), 5);
  EXPECT_EQ(pView->m_bPriorityUsed[5], 1);
  EXPECT_EQ(pView->m_bPriorityUsed[0], 0);
  EXPECT_EQ(msg->m_aWidgets[0][0]->m_nOption, 3);
}

TEST_F(MessagePage, OlderSeriesHasOneParameterPerLine) {
  doc.m_hardware.SetModel(0x4188);
  msg->m_strCell[1][20] = u"k";  // beyond the older page: kept
  CString refusal;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts>(d);
    EXPECT_NE(page, nullptr);
    if (!page) return IDCANCEL;
    EXPECT_EQ(page->m_Grid.GetColumnCount(), 13);
    auto* blocks = qobject_cast<QListWidget*>(page->GetDlgItem(1120)->GetWidget());
    auto* params = qobject_cast<QListWidget*>(page->GetDlgItem(1122)->GetWidget());
    if (!blocks || !params || blocks->count() == 0) return IDCANCEL;
    blocks->setCurrentRow(0);
    EXPECT_TRUE(input::WaitFor([&] { return params->count() > 0; }));
    params->setCurrentRow(0);
    page->m_Grid.SetFocusCell(1, 1);
    Click(page, 1121);
    page->m_Grid.SetFocusCell(1, 8);
    Click(page, 1121);  // a second element on line 1
    TypeAt(page, 2, 1, "Hi");
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_EQ(WidgetCount(msg->m_aWidgets), 1);
  EXPECT_EQ(msg->m_strCell[2][1], CString(u"H"));
  EXPECT_EQ(msg->m_strCell[1][20], CString(u"k"));
  const auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, CString::Formatted(u"Can't insert the selected Object at this position B%d [Message Texts]", msg->m_nId - 9000));
}

}  // namespace
