// The setting dialogs of bar, scope, pointer, time and graph widgets, run by
// a double click on the widget in a grid that edits a message text: what
// they list, what they refuse and what the widget takes back on OK.
#include <QtWidgets/QApplication>
#include <memory>

#include "blocks/BlockFactory.h"
#include "blocks/BlockObj.h"
#include "blocks/BlockTypes.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "grid_fixture.h"
#include "messagetext/GridCtrl.h"
#include "messagetext/IoStatusNameDlg.h"
#include "messagetext/WidgetDialogs.h"
#include "messagetext/core/ParamCatalogue.h"
#include "platform/ui/CommCtrl.h"
#include "res/ResourceScripts.h"
#include "support/table/Rows.h"

namespace {

using namespace gridtest;

constexpr int kCellW = 24, kCellH = 36;

void LoadResources() {
  AfxEnsureToolkit();
  if (!AfxGetResources().FindDialog(382))
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
}

// A program with a block that message texts may show as a graphic and one
// that they may not, and a grid editing message text B3.
class WidgetDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadResources();
    RegisterBlockClasses();
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    doc.m_bAutoDelete = FALSE;
    doc.m_hardware.SetModel(0x5288);
    for (int t = 800; t < 880 && !pGraphic; ++t) {
      std::unique_ptr<CBlockObj> b(CreateBlockByType(t));
      if (b && (b->m_byCaps & BLOCK_CAP_MSG_GRAPHIC) && GetGraphicParams(t).GetSize() > 1 && doc.AddBlock(b.get()))
        pGraphic = b.release();
    }
    ASSERT_NE(pGraphic, nullptr);
    pPlain = CreateBlockByType(BLOCK_TYPE_AND);
    ASSERT_TRUE(doc.AddBlock(pPlain));
    parent.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 700, 260}, nullptr, 0);
    grid = std::make_unique<CGridCtrl>(kLines + 1, kColumns + 1, 1, 1);
    grid->m_nOwnerKind = GRID_OWNER_MESSAGE_PAGE;
    grid->Create(RECT{0, 0, 20 + kColumns * kCellW + 4, 20 + kLines * kCellH + 4}, &parent, IDC_MESSAGE_GRID);
    grid->SetColumnWidth(0, 20);
    grid->SetRowHeight(0, 20);
    for (int c = 1; c <= kColumns; ++c) grid->SetColumnWidth(c, kCellW);
    for (int r = 1; r <= kLines; ++r) grid->SetRowHeight(r, kCellH);
    grid->m_nMessageBlockId = 9003;
  }
  void TearDown() override {
    CTestAnswers::Reset();
    grid.reset();
    parent.DestroyWindow();
  }
  CWidget* AddWidget(int nColumn, int nWidth, int nKind) {
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = 1;
    w->m_nColumn = nColumn;
    w->m_nWidth = nWidth;
    w->m_nKind = nKind;
    RECT rc;
    grid->GetCellRangeRect(CGridCellRange(1, nColumn, GetWidgetLineCount(nKind), nColumn + nWidth - 1), &rc);
    w->m_rect = rc;
    grid->AddWidget(w);
    return w;
  }
  // Picks entry i of the block list as the user does.
  static void PickBlock(CDialog& dlg, int i) {
    auto* pBlocks = static_cast<CComboBox*>(dlg.GetDlgItem(1331));
    pBlocks->SetCurSel(i);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1331, CBN_SELCHANGE), reinterpret_cast<LPARAM>(pBlocks->m_hWnd));
  }
  static CString LastMessage() {
    const auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
    return shown.empty() ? CString() : shown.back().text;
  }

  CFenraDoc doc;
  CActiveDocumentScope scope{&doc};
  CBlockObj* pGraphic = nullptr;
  CBlockObj* pPlain = nullptr;
  CWnd parent;
  std::unique_ptr<CGridCtrl> grid;
};

TEST_F(WidgetDialogs, BarGraphTakesBlockValueRangeAndLength) {
  CWidget* w = AddWidget(2, 3, WIDGET_BAR);
  grid->SetItemText(1, 4, u"x");
  CString blocks;
  int nValues = 0;
  CTestAnswers::PushDialog([&](CDialog& dlg) {
    auto* pBlocks = static_cast<CComboBox*>(dlg.GetDlgItem(1331));
    for (int i = 0; i < pBlocks->GetCount(); ++i) {
      CString s;
      pBlocks->GetLBText(i, s);
      blocks += s + u";";
    }
    PickBlock(dlg, 0);
    auto* pValues = static_cast<CComboBox*>(dlg.GetDlgItem(1396));
    nValues = pValues->GetCount();
    EXPECT_EQ(pValues->GetCurSel(), 0);  // a new block selects its first value
    pValues->SetCurSel(1);
    dlg.SetDlgItemText(1133, u"-50");
    dlg.SetDlgItemText(1135, u"400");
    dlg.SetDlgItemText(1137, u"5");
    return IDOK;
  });
  grid->EditWidgetSettings(w);
  // Only the block that may be shown graphically is offered.
  EXPECT_EQ(blocks, FormatWidgetBlockEntry(pGraphic) + u";");
  EXPECT_EQ(nValues, GetGraphicParams(pGraphic->m_nType).GetSize());
  EXPECT_EQ(w->m_nBlockId, pGraphic->m_nId);
  EXPECT_EQ(w->m_pBlock, pGraphic);
  EXPECT_EQ(w->m_nParamId, GetGraphicParams(pGraphic->m_nType)[1]);
  EXPECT_EQ(w->m_strText, g_parameterNames[w->m_nParamId]);
  EXPECT_EQ(w->m_nValueIndex, 1);
  EXPECT_EQ(w->m_nMinValue, -50);
  EXPECT_EQ(w->m_nMaxValue, 400);
  // The longer bar covers two more cells, which lose their text.
  EXPECT_EQ(w->m_nWidth, 5);
  RECT rc;
  grid->GetCellRangeRect(CGridCellRange(1, 2, 1, 6), &rc);
  EXPECT_EQ(CRect(w->m_rect), CRect(rc));
  EXPECT_TRUE(grid->GetItemText(1, 4).IsEmpty());
}

TEST_F(WidgetDialogs, LongerBarOverTheNextWidgetIsRefusedAndKeepsItsLength) {
  CWidget* w = AddWidget(2, 3, WIDGET_BAR);
  w->m_pBlock = pGraphic;
  w->m_nBlockId = pGraphic->m_nId;
  AddWidget(7, 2, WIDGET_PARAM);
  CTestAnswers::PushDialog([&](CDialog& dlg) {
    dlg.SetDlgItemText(1133, u"1");
    dlg.SetDlgItemText(1135, u"9");
    dlg.SetDlgItemText(1137, u"6");
    return IDOK;
  });
  CTestAnswers::PushMessageBox(IDOK);
  grid->EditWidgetSettings(w);
  EXPECT_EQ(LastMessage(), CString(u"Can't insert the selected Object at this position B3 [Message Texts]"));
  EXPECT_EQ(w->m_nWidth, 3);
  EXPECT_EQ(w->m_nMaxValue, 9);  // what was taken back stays
}

TEST_F(WidgetDialogs, RangeAndBlockAreCheckedAndTheDialogStaysOpen) {
  struct Case {
    const char16_t* pszMin;
    const char16_t* pszMax;
    bool bPickBlock;
    const char16_t* pszMessage;
  } cases[] = {
      {u"100", u"100", true, u"The MaxValue must be larger than the MinValue."},
      {u"0", u"10", false, u"Select the function block."},
  };
  ForEachRow(cases, [&](const Case& c) {
    CTestAnswers::Reset();
    CBarGraphDlg dlg;
    ASSERT_TRUE(dlg.Create(382));
    if (c.bPickBlock) PickBlock(dlg, 0);
    dlg.SetDlgItemText(1133, c.pszMin);
    dlg.SetDlgItemText(1135, c.pszMax);
    dlg.SetDlgItemText(1137, u"4");
    CTestAnswers::PushMessageBox(IDOK);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(LastMessage().ToUtf8(), CString(c.pszMessage).ToUtf8());
    EXPECT_TRUE(dlg.GetSafeHwnd()) << "the dialog stays open";
    dlg.DestroyWindow();
  });
}

TEST_F(WidgetDialogs, ScopeShowsTheProgramsScopeTimeAndPointerHidesTheLength) {
  doc.m_nScopeTime = 25;
  CBarGraphDlg scope;
  scope.m_nKind = WIDGET_SCOPE;
  ASSERT_TRUE(scope.Create(382));
  EXPECT_EQ(scope.GetWindowText(), CString(u"Scope setting"));
  EXPECT_EQ(scope.GetDlgItemText(1416), CString(u"Time:"));
  EXPECT_EQ(scope.GetDlgItemText(1137), CString(u"25"));
  EXPECT_FALSE(scope.GetDlgItem(1137)->IsWindowEnabled());
  EXPECT_FALSE(scope.GetDlgItem(1138)->IsWindowVisible());
  // The unit "(10ms)" starts hidden in the template; the scope shows it.
  scope.ShowWindow(SW_SHOW);
  EXPECT_TRUE(scope.GetDlgItem(1278)->IsWindowVisible());
  scope.DestroyWindow();
  CBarGraphDlg pointer;
  pointer.m_nKind = WIDGET_POINTER;
  ASSERT_TRUE(pointer.Create(382));
  EXPECT_EQ(pointer.GetWindowText(), CString(u"Pointer setting"));
  pointer.ShowWindow(SW_SHOW);
  for (UINT nId : {1416u, 1417u, 1137u, 1138u, 1278u}) EXPECT_FALSE(pointer.GetDlgItem(nId)->IsWindowVisible()) << nId;
  pointer.DestroyWindow();
}

TEST_F(WidgetDialogs, TimeWidgetTakesItsUnitAndGraphItsPicture) {
  CWidget* t = AddWidget(2, 5, WIDGET_TIME);
  CTestAnswers::PushDialog([&](CDialog& dlg) {
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(1277))->GetCurSel(), TIME_UNIT_10MS);
    PickBlock(dlg, 0);
    static_cast<CComboBox*>(dlg.GetDlgItem(1277))->SetCurSel(TIME_UNIT_MINUTES);
    return IDOK;
  });
  t->m_nOption = TIME_UNIT_10MS;
  grid->EditWidgetSettings(t);
  EXPECT_EQ(t->m_nOption, TIME_UNIT_MINUTES);
  EXPECT_EQ(t->m_nBlockId, pGraphic->m_nId);

  CWidget* g = AddWidget(10, 6, WIDGET_GRAPH);
  g->m_nOption = 7;
  CTestAnswers::PushDialog([](CDialog&) { return IDOK; });  // OK without a click keeps it
  grid->EditWidgetSettings(g);
  EXPECT_EQ(g->m_nOption, 7);
  CTestAnswers::PushDialog([](CDialog& dlg) {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1422 + 12, BN_CLICKED), 0);
    return IDOK;
  });
  grid->EditWidgetSettings(g);
  EXPECT_EQ(g->m_nOption, 12);
  // Cancel takes nothing back.
  CTestAnswers::PushDialog([](CDialog& dlg) {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1422 + 3, BN_CLICKED), 0);
    return IDCANCEL;
  });
  grid->EditWidgetSettings(g);
  EXPECT_EQ(g->m_nOption, 12);
}

TEST(IoNameReference, TextsAndNumbersOfEachKind) {
  struct Case {
    int nKind, n;
    const char16_t* text;
  } cases[] = {{0, 133, u"I101"}, {0, 100, u"I000"}, {1, 621, u"Q105"}, {2, 1323, u"M007"},
               {3, 1302, u"F2"},  {4, 1019, u"S1.3"}, {4, 1026, u"S1.10"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatIoNameReference(c.nKind, c.n), CString(c.text)) << c.n;
    EXPECT_EQ(ParseIoNameReference(c.nKind, c.text), c.n) << CString(c.text).ToUtf8();
    EXPECT_EQ(IoNameKindOfText(c.text), c.nKind);
  }
  EXPECT_EQ(ParseIoNameReference(IO_NAME_FUNCTION_BLOCK, FormatIoNameReference(IO_NAME_FUNCTION_BLOCK, 9012, 400)), 9012);
}

TEST_F(WidgetDialogs, StatusNameDialogListsIoTakesTheBlockAndTheNames) {
  CBlockObj* in1 = CreateBlockByType(BLOCK_TYPE_IN);
  ASSERT_TRUE(doc.AddBlock(in1));
  CBlockObj* in2 = CreateBlockByType(BLOCK_TYPE_IN);
  ASSERT_TRUE(doc.AddBlock(in2));
  in2->m_nId = 133;  // I101, listed before the first input's I000 sorts after it
  doc.InvalidateNumberIndex();
  CWidget* w = AddWidget(2, 8, WIDGET_ONOFF);
  w->m_pBlock = in2;
  w->m_nBlockId = 133;
  grid->SetItemText(1, 5, u"z");
  CString listed, chosen;
  CTestAnswers::PushDialog([&](CDialog& dlg) {
    auto* pList = static_cast<CComboBox*>(dlg.GetDlgItem(1401));
    for (int i = 0; i < pList->GetCount(); ++i) {
      CString s;
      pList->GetLBText(i, s);
      listed += s + u";";
    }
    pList->GetLBText(pList->GetCurSel(), chosen);
    auto& names = dynamic_cast<CIOSN&>(dlg);
    names.m_grid.SetItemText(1, 1, u"X");
    names.m_grid.SetItemText(1, 2, u"");
    return IDOK;
  });
  grid->EditWidgetSettings(w);
  EXPECT_EQ(listed, CString(u"I000;I101;"));
  EXPECT_EQ(chosen, CString(u"I101"));  // the element's own block
  EXPECT_EQ(w->m_nBlockId, 133);
  EXPECT_EQ(w->m_pBlock, in2);
  EXPECT_EQ(w->m_strStateText[1][1], CString(u"X"));
  EXPECT_EQ(w->m_strStateText[1][2], CString(u" "));
  EXPECT_EQ(w->m_strText, g_blockTypeTitles[BLOCK_TYPE_IN]);
  EXPECT_TRUE(grid->GetItemText(1, 5).IsEmpty());  // the cells under it are cleared

  // An empty list refuses OK and keeps the dialog open.
  CIOSN empty;
  ASSERT_TRUE(empty.Create(384));
  // The name grid takes dropped text, on a light yellow ground where no cell says otherwise.
  EXPECT_TRUE(empty.m_grid.GetDragAndDrop());
  EXPECT_EQ(empty.m_grid.m_DefaultCell.GetBackColour(), RGB(255, 255, 224));
  auto* pKinds = static_cast<CComboBox*>(empty.GetDlgItem(1400));
  pKinds->SetCurSel(3);  // no function keys in the program
  empty.SendMessage(WM_COMMAND, MAKEWPARAM(1400, CBN_SELCHANGE), reinterpret_cast<LPARAM>(pKinds->m_hWnd));
  CTestAnswers::PushMessageBox(IDOK);
  empty.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(LastMessage(), CString(u"Invalid setting. Check I/O type and block number."));
  EXPECT_TRUE(empty.GetSafeHwnd());
  empty.DestroyWindow();
}

TEST(WidgetBlockEntry, NumberFromTheDigitsAfterB) {
  struct Case {
    const char16_t* text;
    int nId;
  } cases[] = {{u"B12[On Delay]", 9012}, {u"B0", 9000}, {u"B7 [x9]", 9007}};
  for (const Case& c : cases) EXPECT_EQ(ParseWidgetBlockEntry(c.text), c.nId) << CString(c.text).ToUtf8();
}

}  // namespace
