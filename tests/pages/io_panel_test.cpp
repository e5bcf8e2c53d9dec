// An input renumbered by the live Apply in the real program window: the
// Inputs panel shows the new number at once and no control of it is left
// on the old one; the wire into the gate goes on carrying the input.
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/BlockSheetFactory.h"
#include "pages/IoPage.h"
#include "shell/PropertiesSheet.h"
#include "shell/shell_fixture.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimIODlg.h"

namespace {

class IoPanel : public shelltest::Shell {
 protected:
  CChildFrame* Child() { return dynamic_cast<CChildFrame*>(Frame()->MDIGetActive()); }
  CFenraView* View() { return Child() ? dynamic_cast<CFenraView*>(Child()->GetActiveView()) : nullptr; }
  CBlockObj* Add(CFenraDoc* doc, int nType, int x, int y) {
    CBlockObj* b = CreateBlockByType(nType);
    EXPECT_TRUE(doc->AddBlock(b));
    b->m_ptPos = {x, y};
    SetNewBlockSize(b);
    return b;
  }
  // The texts of the panel's buttons and labels.
  static QStringList PanelTexts(CWnd* panel) {
    QStringList texts;
    for (QAbstractButton* b : panel->GetWidget()->findChildren<QAbstractButton*>()) texts << b->text();
    return texts;
  }
};

TEST_F(IoPanel, RenumberedInputShowsItsNewNumberOnTheInputsPanel) {
  InstallBlockSheets();
  Start();
  Command(ID_FILE_NEW);
  CFenraView* view = View();
  ASSERT_NE(view, nullptr);
  CFenraDoc* doc = view->GetDocument();
  Add(doc, 600, 60, 60);
  CBlockObj* in1 = Add(doc, 600, 60, 160);
  CBlockObj* gate = Add(doc, 300, 240, 160);
  RECT a{}, b{};
  ASSERT_TRUE(doc->GetPinPoint(&a, in1, BLOCK_FIRST_OUTPUT));
  ASSERT_TRUE(doc->GetPinPoint(&b, gate, 0));
  view->ConnectPins((a.left + a.right) / 2, (a.top + a.bottom) / 2, nullptr, -1, FALSE);
  view->ConnectPins((b.left + b.right) / 2, (b.top + b.bottom) / 2, nullptr, -1, FALSE);
  ASSERT_EQ(doc->m_lineList.GetCount(), 1);

  Command(ID_SIMULATION);
  ASSERT_TRUE(view->IsSimulating());
  CSimInputDlg* panel = Child()->GetInputPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(PanelTexts(panel).contains("I1"));

  view->m_pCurBlock = in1;
  view->OnBlockProperties();
  auto* sheet = dynamic_cast<CAllPropertySheet*>(view->FindBlockSheet(101));
  ASSERT_NE(sheet, nullptr);
  auto* numbers = qobject_cast<QComboBox*>(sheet->m_pFamilyPage->GetDlgItem(IDC_IO_NUMBER)->GetWidget());
  numbers->setCurrentIndex(numbers->findText("I5"));
  emit numbers->activated(numbers->currentIndex());
  qobject_cast<QPushButton*>(sheet->GetDlgItem(ID_APPLY_NOW)->GetWidget())->click();
  Pump();

  panel = Child()->GetInputPanel();
  const QStringList texts = PanelTexts(panel);
  EXPECT_TRUE(texts.contains("I5")) << texts.join(",").toStdString();
  EXPECT_FALSE(texts.contains("I1")) << "no control left on the old number";
  EXPECT_NE(panel->FindControl(in1), nullptr);

  // The wire into the gate carries the input under its new number.
  auto* wire = static_cast<CConnectLineObj*>(doc->m_lineList.GetHead());
  EXPECT_EQ(wire->m_nSrcId, 105);
  EXPECT_EQ(gate->m_nSrcId[0], 105);
}

// The analog output's two buttons open the program properties on their
// Parameter page, where the outputs' STOP values and range types are set.
TEST_F(IoPanel, AnalogOutputButtonsOpenTheProgramPropertiesOnTheParameterPage) {
  InstallBlockSheets();
  Start();
  Command(ID_FILE_NEW);
  CFenraView* view = View();
  ASSERT_NE(view, nullptr);
  CBlockObj* aq = Add(view->GetDocument(), 609, 100, 100);
  for (UINT nButton : {IDC_AQ_STOP_VALUES, IDC_AQ_RANGE_TYPES}) {
    bool bParameterPage = false;
    int nPropertiesRuns = 0;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
      qobject_cast<QPushButton*>(page->GetDlgItem(static_cast<int>(nButton))->GetWidget())->click();
      return IDCANCEL;
    });
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto& props = dynamic_cast<CPropertiesPropSh&>(d);
      ++nPropertiesRuns;
      bParameterPage = props.GetActivePage() == &props.m_pageParameter;
      return IDCANCEL;
    });
    view->m_pCurBlock = aq;
    view->OnBlockProperties();
    EXPECT_EQ(nPropertiesRuns, 1) << nButton;
    EXPECT_TRUE(bParameterPage) << nButton;
  }
}

}  // namespace
