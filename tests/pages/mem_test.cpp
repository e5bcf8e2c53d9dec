// The memory block's page: the block list without the memory block itself,
// the parameter names of the chosen block's type, OK, Undo and reopening,
// the dash entry that clears the choice, the live Apply and the geometry.
#include "sheet_fixture.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QAbstractButton>
#include <string>

#include "messagetext/core/ParamCatalogue.h"
#include "page_geometry.h"
#include "pages/MemPage.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

class MemPage : public SheetTest {
 protected:
  static QStringList Entries(QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
  // The entry of a block ("B<n>...") in the block list.
  static int EntryOf(QComboBox* c, const CBlockObj* b) {
    const QRegularExpression entry(QString("^B%1(\\D|$)").arg(b->m_nId - FIRST_FUNCTION_BLOCK_NUMBER));
    for (int i = 0; i < c->count(); ++i)
      if (entry.match(c->itemText(i)).hasMatch()) return i;
    return -1;
  }
};

TEST_F(MemPage, ChosenBlockAndParameterAreStoredAndShownAgainOneUndoStep) {
  CBlockObj* pi = Add(801, 300, 300);
  CBlockObj* mem = Add(847, 100, 100);
  InitParameterNames();
  const CArray<int, int> params = GetValueParams(801);
  ASSERT_GE(params.GetSize(), 2);
  pView->SaveUndoSnapshot();
  QStringList blocks, names;
  QString noParameter;
  CTestAnswers::PushDialog([&](CDialog& d) {
    QComboBox* list = Combo(FamilyPage(d), IDC_MEM_BLOCK);
    blocks = Entries(list);
    noParameter = Combo(FamilyPage(d), IDC_MEM_INDEX)->currentText();
    Choose(list, EntryOf(list, pi));
    names = Entries(Combo(FamilyPage(d), IDC_MEM_INDEX));
    Choose(Combo(FamilyPage(d), IDC_MEM_INDEX), 1);
    return IDOK;
  });
  DoubleClick(mem);
  ASSERT_FALSE(blocks.isEmpty());
  EXPECT_EQ(blocks[0], QString(51, '-'));
  EXPECT_EQ(noParameter, QString(33, '-'));
  EXPECT_EQ(blocks.size(), 2) << "the dash entry and the hours counter, not the memory block itself";
  ASSERT_EQ(names.size(), params.GetSize());
  EXPECT_EQ(names[1], QString::fromStdU16String(g_parameterNames[params[1]].GetString()));
  EXPECT_EQ(mem->m_pRefBlock[0], pi);
  EXPECT_EQ(Param8(*mem), 1);
  EXPECT_EQ(Param4(*mem), 1);
  EXPECT_GT(Param5(*mem), 0);

  QString shownBlock, shownParameter;
  CTestAnswers::PushDialog([&](CDialog& d) {
    shownBlock = Combo(FamilyPage(d), IDC_MEM_BLOCK)->currentText();
    shownParameter = Combo(FamilyPage(d), IDC_MEM_INDEX)->currentText();
    return IDCANCEL;
  });
  DoubleClick(mem);
  EXPECT_EQ(shownBlock, blocks[1]);
  EXPECT_EQ(shownParameter, names[1]);

  pView->OnEditUndo();
  mem = doc.FindBlockByNumber(mem->m_nId);
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(mem->m_pRefBlock[0], nullptr);
}

TEST_F(MemPage, TheDashEntryAgainStoresNoBlockAndParameterIndexZero) {
  CBlockObj* pi = Add(801, 300, 300);
  CBlockObj* mem = Add(847, 100, 100);
  mem->m_pRefBlock[0] = pi;
  Param8(*mem) = 1;
  Param4(*mem) = 2;
  QString dashes;
  CTestAnswers::PushDialog([&](CDialog& d) {
    Choose(Combo(FamilyPage(d), IDC_MEM_BLOCK), 0);
    dashes = Combo(FamilyPage(d), IDC_MEM_INDEX)->currentText();
    return IDOK;
  });
  DoubleClick(mem);
  EXPECT_EQ(dashes, QString(51, '-'));
  EXPECT_EQ(mem->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*mem), 0);
  EXPECT_EQ(Param4(*mem), 0);
  EXPECT_EQ(Param5(*mem), 0);
}

// A stored parameter index the refilled "Index" list does not hold selects
// its first entry; a referenced type without parameters leaves the list
// empty. OK (and Apply) then store 0, never -1, which the program image
// would take for no parameter at all.
TEST_F(MemPage, AnIndexOutsideTheListSelectsTheFirstAndNeverStoresMinusOne) {
  InitParameterNames();
  ASSERT_GT(GetValueParams(801).GetSize(), 2);
  ASSERT_EQ(GetValueParams(407).GetSize(), 0);
  struct Case {
    int refType;
    int stored;
    int shownIndex;  // the "Index" entry selected at opening, -1 for none
    int kept;
  } cases[] = {
      {801, 2, 2, 2},    // an index the list holds is kept
      {801, 9, 0, 0},    // beyond the list
      {801, -1, 0, 0},   // written by a page that stored -1
      {407, 3, -1, 0},   // a type without parameters
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.refType) + " " + std::to_string(c.stored);
    const int n = static_cast<int>(&c - cases);
    CBlockObj* source = Add(c.refType, 100 + 240 * n, 300);
    CBlockObj* mem = Add(847, 100 + 240 * n, 100);
    mem->m_pRefBlock[0] = source;
    Param8(*mem) = 1;
    Param4(*mem) = c.stored;
    int shown = -2, count = -1;
    CTestAnswers::PushDialog([&](CDialog& d) {
      shown = Combo(FamilyPage(d), IDC_MEM_INDEX)->currentIndex();
      count = Combo(FamilyPage(d), IDC_MEM_INDEX)->count();
      return IDOK;
    });
    DoubleClick(mem);
    EXPECT_EQ(shown, c.shownIndex) << what;
    EXPECT_EQ(count, c.shownIndex < 0 ? 0 : GetValueParams(c.refType).GetSize()) << what;
    EXPECT_EQ(Param4(*mem), c.kept) << what;
    EXPECT_EQ(mem->m_pRefBlock[0], source) << what;
  }

  // The same by Apply of the sheet in simulation.
  CBlockObj* source = Add(407, 300, 600);
  CBlockObj* mem = Add(847, 100, 600);
  mem->m_pRefBlock[0] = source;
  Param8(*mem) = 1;
  Param4(*mem) = 5;
  pView->EnterSimulation();
  DoubleClick(mem);
  CAllPropertySheet* sheet = OpenSheet(mem->m_nId);
  ASSERT_NE(sheet, nullptr);
  qobject_cast<QAbstractButton*>(sheet->m_pFamilyPage->GetDlgItem(IDC_RETENTIVITY)->GetWidget())->click();
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param2(*mem), 1);
  EXPECT_EQ(Param4(*mem), 0);
  EXPECT_EQ(mem->m_pRefBlock[0], source);
}

TEST_F(MemPage, LiveApplyChangesTheRunningMemoryBlock) {
  CBlockObj* pi = Add(801, 300, 300);
  CBlockObj* mem = Add(847, 100, 100);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(mem);
  CAllPropertySheet* sheet = OpenSheet(mem->m_nId);
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(dynamic_cast<CBlockPage*>(sheet->m_pFamilyPage)->HasCurrentValueBox());
  const int nSteps = doc.m_undo.GetCurrentIndex();
  QComboBox* list = Combo(sheet->m_pFamilyPage, IDC_MEM_BLOCK);
  Choose(list, EntryOf(list, pi));
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(mem->m_pRefBlock[0], pi);
  EXPECT_EQ(Param8(*mem), 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(MemPage, PageKeepsItsGeometryInBothLanguages) {
  CBlockObj* pi = Add(801, 300, 300);
  Add(805, 400, 300);
  CBlockObj* mem = Add(847, 100, 100);
  InBothLanguages([&](const std::string& lang) {
    CTestAnswers::PushDialog([&](CDialog& d) {
      sheettest::ExpectPageGeometry(FamilyPage(d), ("847" + lang).c_str());
      QComboBox* list = Combo(FamilyPage(d), IDC_MEM_BLOCK);
      Choose(list, EntryOf(list, pi));
      sheettest::ExpectPageGeometry(FamilyPage(d), ("847 chosen" + lang).c_str());
      return IDCANCEL;
    });
    DoubleClick(mem);
  });
}

}  // namespace
