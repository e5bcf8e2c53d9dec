// The I/O blocks' pages: an input renumbered with everything that names it
// (wires, pin entries, message-text elements, file, program image, Undo), an
// output moved to an extension module with the used numbers left out, the
// high-speed flag, the number page of flags and keys, the live Apply in
// simulation with the sheet and the Inputs panel following, and the geometry
// in both languages.
#include "sheet_fixture.h"

#include <algorithm>
#include <functional>

#include "blocks/BlockComm.h"
#include "blocks/BlockIO.h"
#include "blocks/ConnectLine.h"
#include "blocks/IoNumbers.h"
#include "document/DiagramEdit.h"
#include "image/FenraCoreRule.h"
#include "messagetext/WidgetText.h"
#include "messagetext/core/ParamCatalogue.h"
#include "messagetext/core/Widget.h"
#include "page_geometry.h"
#include "pages/IoPage.h"
#include "pages/core/IoRules.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using namespace blockfields;
using sheettest::Load;
using sheettest::Saved;
using sheettest::SheetTest;

namespace {

std::vector<BYTE> ProgramImage(CFenraDoc& d) {
  CFenraCoreRule rule;
  // The image carries the time it was made, to the second: a fixed time, so
  // that images of one program made a moment apart are equal.
  rule.SetClock([](SYSTEMTIME* st) { *st = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, 0}; });
  EXPECT_TRUE(rule.EncodeDocument(&d).IsOk());
  std::vector<BYTE> image;
  if (const BYTE* p = rule.GetSections()) image.assign(p, p + IMAGE_SECTIONS_SIZE);
  if (const BYTE* p = rule.GetProgram()) image.insert(image.end(), p, p + rule.GetProgramSize());
  if (const BYTE* p = rule.GetMessages()) image.insert(image.end(), p, p + rule.GetMessageBytes());
  return image;
}

QStringList Entries(QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

class IoPage : public SheetTest {
 protected:
  // I0 and I1 with I1 wired into an AND gate, and a message text whose
  // element shows I1.
  void BuildProgram() {
    in0 = Add(600, 40, 60);
    in1 = Add(600, 40, 160);
    gate = Add(300, 240, 160);
    msg = static_cast<CBlockMSGTEXT*>(Add(810, 400, 300));
    ASSERT_TRUE(in0 && in1 && gate && msg);
    ASSERT_EQ(in1->m_nId, 101);
    RECT a{}, b{};
    ASSERT_TRUE(doc.GetPinPoint(&a, in1, BLOCK_FIRST_OUTPUT));
    ASSERT_TRUE(doc.GetPinPoint(&b, gate, 0));
    pView->ConnectPins((a.left + a.right) / 2, (a.top + a.bottom) / 2, nullptr, -1, FALSE);
    pView->ConnectPins((b.left + b.right) / 2, (b.top + b.bottom) / 2, nullptr, -1, FALSE);
    ASSERT_EQ(doc.m_lineList.GetCount(), 1);
    wire = static_cast<CConnectLineObj*>(doc.m_lineList.GetHead());
    ASSERT_EQ(wire->m_pSrcBlock, in1);
    element = new CWidget(0, 0, 30, 12, RGB(255, 255, 0));
    element->m_nLine = 1;
    element->m_nColumn = 2;
    element->m_nKind = WIDGET_ONOFF;
    element->m_nWidth = lcdelement::kOnOffCells;  // as wide as the page makes it
    element->m_nParamId = FirstMessageTextEntry(in1->m_nType);
    element->m_pBlock = in1;
    element->m_nBlockId = in1->m_nId;
    msg->m_aWidgets[0].Add(element);
    pView->SaveUndoSnapshot();
  }
  // Opens the block's modal sheet, lets the script set the page, presses OK.
  void EditPage(CBlockObj* b, const std::function<void(CWnd*)>& script, int nResult = IDOK) {
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
      EXPECT_NE(page, nullptr);
      if (page) script(page);
      return nResult;
    });
    DoubleClick(b);
  }
  // Every number a wire, a pin entry or a message-text element stores.
  std::vector<int> StoredNumbers() {
    std::vector<int> n;
    for (CObject* p : doc.m_lineList) {
      auto* q = static_cast<CConnectLineObj*>(p);
      n.push_back(q->m_nSrcId);
      n.push_back(q->m_nDstId);
    }
    for (CObject* p : doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      for (int i = 0; i < BLOCK_MAX_INPUTS; ++i) n.push_back(b->m_nSrcId[i]);
      if (auto* m = dynamic_cast<CBlockMSGTEXT*>(b))
        for (auto& list : m->m_aWidgets)
          for (CWidget* w : list)
            if (w) n.push_back(w->m_nBlockId);
    }
    return n;
  }
  static bool Shown(CWnd* page, UINT nID) {
    return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->isVisibleTo(page->GetWidget());
  }

  CBlockObj* in0 = nullptr;
  CBlockObj* in1 = nullptr;
  CBlockObj* gate = nullptr;
  CBlockMSGTEXT* msg = nullptr;
  CConnectLineObj* wire = nullptr;
  CWidget* element = nullptr;
};

TEST_F(IoPage, RenumberedInputTakesItsWireElementFileAndImageAlongAndUndoRestoresIt) {
  BuildProgram();
  const std::vector<BYTE> imageBefore = ProgramImage(doc);
  QStringList numbers, modules;
  EditPage(in1, [&](CWnd* page) {
    modules = Entries(Combo(page, IDC_IO_MODULE));
    QComboBox* c = Combo(page, IDC_IO_NUMBER);
    numbers = Entries(c);
    EXPECT_EQ(c->currentText(), "I1");
    Choose(c, c->findText("I5"));
  });
  EXPECT_EQ(modules.size(), 8);
  EXPECT_FALSE(numbers.contains("I0")) << "I0 is taken by the other input";
  EXPECT_EQ(numbers.size(), 31);
  EXPECT_EQ(in1->m_nId, 105);
  EXPECT_EQ(in1->m_nLinkId, 5);
  EXPECT_EQ(in1->m_strText, u"I5");
  EXPECT_EQ(doc.FindBlockByNumber(105), in1);
  EXPECT_EQ(doc.FindBlockByNumber(101), nullptr);
  // The wire stays attached and everything names the new number.
  EXPECT_EQ(wire->m_pSrcBlock, in1);
  EXPECT_EQ(wire->m_nSrcId, 105);
  EXPECT_EQ(gate->m_nSrcId[0], 105);
  EXPECT_EQ(element->m_nBlockId, 105);
  EXPECT_EQ(GetWidgetReferenceLabel(*element), u"I005");
  const std::vector<int> stored = StoredNumbers();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), 101), 0) << "nothing points at the old number";
  EXPECT_EQ(doc.FormatBlockReference(in1), u"I005");

  // The file and the program image keep the new number.
  const std::vector<BYTE> image = ProgramImage(doc);
  EXPECT_NE(image, imageBefore);
  const std::vector<BYTE> bytes = Saved(doc);
  {
    CFenraDoc again;
    again.m_bAutoDelete = FALSE;
    Load(again, bytes);
    CBlockObj* b = again.FindBlockByNumber(105);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nType, 600);
    EXPECT_EQ(b->m_strText, u"I5");
    ASSERT_EQ(again.m_lineList.GetCount(), 1);
    auto* w = static_cast<CConnectLineObj*>(again.m_lineList.GetHead());
    EXPECT_EQ(w->m_pSrcBlock, b);
    EXPECT_EQ(Saved(again), bytes);
    EXPECT_EQ(ProgramImage(again), image);
  }

  // One Undo brings I1 back with its wire and element.
  pView->OnEditUndo();
  CBlockObj* back = doc.FindBlockByNumber(101);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_nType, 600);
  EXPECT_EQ(doc.FindBlockByNumber(105), nullptr);
  auto* w = static_cast<CConnectLineObj*>(doc.m_lineList.GetHead());
  EXPECT_EQ(w->m_pSrcBlock, back);
  EXPECT_EQ(w->m_nSrcId, 101);
  EXPECT_EQ(ProgramImage(doc), imageBefore);
}

TEST_F(IoPage, CancelKeepsTheNumber) {
  BuildProgram();
  const int nSnapshots = doc.m_undo.GetCurrentIndex();
  EditPage(
      in1, [&](CWnd* page) { Choose(Combo(page, IDC_IO_NUMBER), Combo(page, IDC_IO_NUMBER)->findText("I9")); },
      IDCANCEL);
  EXPECT_EQ(in1->m_nId, 101);
  EXPECT_EQ(wire->m_nSrcId, 101);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSnapshots);
}

// An output moves to an extension module; the numbers other outputs use
// there are not offered, and a module whose numbers are all used is not.
TEST_F(IoPage, OutputMovesToAnExtensionModuleAndUsedNumbersAreNotOffered) {
  CBlockObj* q = Add(605, 300, 100);
  CBlockObj* other = Add(605, 300, 200);
  ASSERT_TRUE(q && other);
  RenumberIoBlock(doc, other, 600 + 16 * 2 + 3, 16 * 2 + 3, u"Q3");  // Q3 of Ext.2
  std::vector<CBlockObj*> full;
  for (int i = 0; i < 16; ++i) {
    CBlockObj* b = Add(605, 500, 40 * i);
    ASSERT_NE(b, nullptr);
    RenumberIoBlock(doc, b, 600 + 16 * 5 + i, 16 * 5 + i, ionumbers::NumberText(605, 16 * 5 + i));  // all of Ext.5
  }
  QStringList modules, ext2;
  QString kept;
  EditPage(q, [&](CWnd* page) {
    modules = Entries(Combo(page, IDC_IO_MODULE));
    QComboBox* m = Combo(page, IDC_IO_MODULE);
    QComboBox* n = Combo(page, IDC_IO_NUMBER);
    Choose(n, n->findText("Q3"));
    Choose(m, m->findText("Ext.1"));
    kept = n->currentText();  // Q3 is free on Ext.1
    Choose(m, m->findText("Ext.2"));
    ext2 = Entries(n);
    Choose(n, n->findText("Q7"));
  });
  EXPECT_FALSE(modules.contains("Ext.5"));
  EXPECT_EQ(modules.size(), 7);
  EXPECT_EQ(kept, "Q3");
  EXPECT_FALSE(ext2.contains("Q3"));
  EXPECT_EQ(ext2.size(), 15);
  EXPECT_EQ(q->m_nLinkId, 39);
  EXPECT_EQ(q->m_nId, 639);
  EXPECT_EQ(q->m_strText, u"Q7");
  EXPECT_EQ(doc.FormatBlockReference(q), u"Q207");
}

TEST_F(IoPage, ModuleChangeFallsBackToTheFirstFreeNumber) {
  CBlockObj* ai = Add(609, 300, 100);
  CBlockObj* busy = Add(609, 300, 200);
  RenumberIoBlock(doc, busy, 4230 + 8 + 1, 8 + 1, u"AQ1");  // AQ1 of Ext.2
  QString after;
  EditPage(ai, [&](CWnd* page) {
    QComboBox* n = Combo(page, IDC_IO_NUMBER);
    Choose(n, n->findText("AQ1"));
    QComboBox* m = Combo(page, IDC_IO_MODULE);
    Choose(m, m->findText("Ext.2"));
    after = n->currentText();
    Choose(n, n->findText("AQ3"));
  });
  EXPECT_EQ(after, "AQ0");
  EXPECT_EQ(ai->m_nLinkId, 11);
  EXPECT_EQ(ai->m_nId, 4241);
  EXPECT_EQ(ai->m_strText, u"AQ3");
}

TEST_F(IoPage, OlderGenerationListsFewerNumbersAndNoAnalogOutputButtons) {
  doc.m_hardware.SetModel(0x5088);
  CBlockObj* in = Add(600, 100, 100);
  CBlockObj* q = Add(605, 100, 200);
  CBlockObj* aq = Add(609, 100, 300);
  QStringList inputs, outputs;
  bool bButtons = true;
  EditPage(in, [&](CWnd* page) { inputs = Entries(Combo(page, IDC_IO_NUMBER)); }, IDCANCEL);
  EditPage(q, [&](CWnd* page) { outputs = Entries(Combo(page, IDC_IO_NUMBER)); }, IDCANCEL);
  EditPage(aq, [&](CWnd* page) { bButtons = Shown(page, IDC_AQ_STOP_VALUES) || Shown(page, IDC_AQ_RANGE_TYPES); },
           IDCANCEL);
  EXPECT_EQ(inputs.size(), 16);
  EXPECT_EQ(inputs.back(), "I15");
  EXPECT_EQ(outputs.size(), 8);
  EXPECT_EQ(outputs.back(), "Q7");
  EXPECT_FALSE(bButtons);
  doc.m_hardware.SetModel(0x5188);
  EditPage(aq, [&](CWnd* page) { bButtons = Shown(page, IDC_AQ_STOP_VALUES) && Shown(page, IDC_AQ_RANGE_TYPES); },
           IDCANCEL);
  EXPECT_TRUE(bButtons);
}

TEST_F(IoPage, HighSpeedShowsForI0ToI3OfTheMainUnitAndIsClearedElsewhere) {
  CBlockObj* in = Add(600, 100, 100);
  auto* pIn = static_cast<CBlockIn*>(in);
  bool bOnI2 = false, bOnI4 = true, bOnExt = true;
  EditPage(in, [&](CWnd* page) {
    QComboBox* n = Combo(page, IDC_IO_NUMBER);
    Choose(n, n->findText("I2"));
    bOnI2 = Shown(page, IDC_IO_HIGH_SPEED);
    qobject_cast<QCheckBox*>(page->GetDlgItem(IDC_IO_HIGH_SPEED)->GetWidget())->setChecked(true);
  });
  EXPECT_TRUE(bOnI2);
  EXPECT_EQ(pIn->m_nInputOption, 1);
  EXPECT_EQ(in->m_nId, 102);
  EditPage(in, [&](CWnd* page) {
    QComboBox* n = Combo(page, IDC_IO_NUMBER);
    Choose(n, n->findText("I4"));
    bOnI4 = Shown(page, IDC_IO_HIGH_SPEED);
    Choose(n, n->findText("I2"));
    QComboBox* m = Combo(page, IDC_IO_MODULE);
    Choose(m, m->findText("Ext.1"));
    bOnExt = Shown(page, IDC_IO_HIGH_SPEED);
  });
  EXPECT_FALSE(bOnI4);
  EXPECT_FALSE(bOnExt);
  EXPECT_EQ(pIn->m_nInputOption, 0) << "stored as cleared";
  EXPECT_EQ(in->m_nId, 100 + 32 + 2);
}

// Flags, keys, shift register bits: one number combo without the numbers
// other blocks of the type use.
TEST_F(IoPage, NumberPageOffersFreeNumbersOfTheType) {
  CBlockObj* m0 = Add(607, 100, 100);
  CBlockObj* m1 = Add(607, 100, 150);
  CBlockObj* m2 = Add(607, 100, 200);
  ASSERT_TRUE(m0 && m1 && m2);
  QStringList flags;
  QString selected, hint;
  EditPage(m1, [&](CWnd* page) {
    QComboBox* c = Combo(page, IDC_IO_NUMBER);
    EXPECT_FALSE(c->isEditable()) << "a typed number could be one another flag uses";
    flags = Entries(c);
    selected = c->currentText();
    hint = QString::fromStdU16String(page->GetDlgItem(IDC_M511_HINT)->GetWindowText().GetString());
    Choose(c, c->findText("M12"));
  });
  EXPECT_EQ(selected, "M1");
  EXPECT_EQ(flags.size(), 510);
  EXPECT_EQ(flags.mid(0, 3), QStringList({"M1", "M3", "M4"}));
  EXPECT_EQ(hint, "M511 = Message Character Set Flag");
  EXPECT_EQ(m1->m_nId, 1316 + 12);
  EXPECT_EQ(m1->m_strText, u"M12");

  CBlockObj* s = Add(602, 300, 100);
  CBlockObj* f0 = Add(611, 300, 200);
  CBlockObj* f1 = Add(611, 300, 260);
  QStringList keys;
  EditPage(s, [&](CWnd* page) { Choose(Combo(page, IDC_IO_NUMBER), Combo(page, IDC_IO_NUMBER)->findText("S2.5")); });
  EditPage(f1, [&](CWnd* page) { keys = Entries(Combo(page, IDC_IO_NUMBER)); }, IDCANCEL);
  EXPECT_EQ(s->m_nLinkId, 37);
  EXPECT_EQ(s->m_nId, 1037);
  EXPECT_EQ(keys, QStringList({"F1", "F2", "F3", "F4"}));
  EXPECT_NE(f0, nullptr);

  doc.m_hardware.SetModel(0x5088);
  QStringList bits;
  EditPage(s, [&](CWnd* page) { bits = Entries(Combo(page, IDC_IO_NUMBER)); }, IDCANCEL);
  EXPECT_EQ(bits.size(), 16);
  EXPECT_EQ(bits.back(), "S0.15");
}

// During simulation the sheet's Apply renumbers the running input: the sheet
// keeps finding its block, its title follows, and the input's simulation
// values are made whole.
TEST_F(IoPage, LiveApplyRenumbersTheRunningInputAndRetitlesTheSheet) {
  BuildProgram();
  MinValue(*in1) = 500;
  MaxValue(*in1) = 20;
  pView->EnterSimulation();
  pView->m_pCurBlock = in1;
  pView->OnBlockProperties();  // inputs open their sheet from the menu in simulation
  CAllPropertySheet* sheet = OpenSheet(101);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->m_pSimulationPage->m_nMinimum, 20) << "the range shown the right way round";
  EXPECT_EQ(sheet->m_pSimulationPage->m_nMaximum, 500);
  const int nSnapshots = doc.m_undo.GetCurrentIndex();
  CWnd* page = sheet->m_pFamilyPage;
  QComboBox* m = Combo(page, IDC_IO_MODULE);
  Choose(m, m->findText("Ext.1"));
  QComboBox* n = Combo(page, IDC_IO_NUMBER);
  Choose(n, n->findText("I5"));
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(in1->m_nId, 100 + 32 + 5);
  EXPECT_EQ(gate->m_nSrcId[0], 137);
  EXPECT_EQ(element->m_nBlockId, 137);
  EXPECT_EQ(sheet->GetWindowText(), u"I105[Input]");
  EXPECT_EQ(OpenSheet(137), sheet);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSnapshots + 1);
  // A second Apply still finds the block: back to the main unit, I12.
  Choose(m, m->findText("Main"));
  Choose(n, n->findText("I12"));
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(in1->m_nId, 112);
  EXPECT_EQ(sheet->GetWindowText(), u"I012[Input]");
  const std::vector<int> stored = StoredNumbers();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), 137), 0);

  // Frequency with the automatic range counts 0..9999 and switches the input off.
  in1->m_nOutput = 1;
  sheet->SetActivePage(sheet->m_pSimulationPage);
  CSimulation& sim = *sheet->m_pSimulationPage;
  qobject_cast<QAbstractButton*>(sim.GetDlgItem(IDC_SIM_FREQUENCY)->GetWidget())->click();
  auto* pAuto = qobject_cast<QAbstractButton*>(sim.GetDlgItem(IDC_SIM_AUTORANGE)->GetWidget());
  if (!pAuto->isChecked()) pAuto->click();
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param10(*in1), 3);
  EXPECT_EQ(MinValue(*in1), 0);
  EXPECT_EQ(MaxValue(*in1), 9999);
  EXPECT_EQ(in1->m_nOutput, 0);
}

// Two open sheets choosing the same free number: the first Apply takes it,
// the second is refused and its input keeps its number, so no two blocks
// ever share one.
TEST_F(IoPage, ANumberTakenWhileASheetWasOpenIsRefused) {
  BuildProgram();
  pView->EnterSimulation();
  CAllPropertySheet* sheets[2] = {};
  CBlockObj* inputs[2] = {in0, in1};
  for (int i = 0; i < 2; ++i) {
    pView->m_pCurBlock = inputs[i];
    pView->OnBlockProperties();
    sheets[i] = OpenSheet(inputs[i]->m_nId);
    ASSERT_NE(sheets[i], nullptr);
    QComboBox* n = Combo(sheets[i]->m_pFamilyPage, IDC_IO_NUMBER);
    EXPECT_FALSE(n->isEditable()) << "numbers are picked, never typed";
    Choose(n, n->findText("I7"));
  }
  const CString strTextBefore = in1->m_strText;
  for (CAllPropertySheet* s : sheets) Button(s, ID_APPLY_NOW)->click();
  EXPECT_EQ(in0->m_nId, 107);
  EXPECT_EQ(in1->m_nId, 101);
  EXPECT_EQ(in1->m_strText, strTextBefore);
  EXPECT_EQ(wire->m_nSrcId, 101);
  EXPECT_EQ(OpenSheet(101), sheets[1]);
}

TEST_F(IoPage, GeometryOfEveryTypeInBothLanguages) {
  const int nLanguage = g_nUILanguage;
  for (int nLang : {0, 1}) {
    g_nUILanguage = nLang ? UI_LANGUAGE_CHINESE : nLanguage;
    if (nLang) InitChineseStringTables();
    int nColumn = 0;
    for (int nType : {600, 605, 608, 609, 602, 606, 607, 610, 611}) {
      CBlockObj* b = Add(nType, 60 + 60 * nColumn++, 100 + 80 * nLang);
      ASSERT_NE(b, nullptr) << nType;
      QString label;
      EditPage(
          b,
          [&](CWnd* page) {
            label = QString::fromStdU16String(page->GetDlgItem(IDC_IO_NUMBER_LABEL)->GetWindowText().GetString());
            sheettest::ExpectPageGeometry(page, (std::to_string(nType) + (nLang ? " zh" : " en")).c_str());
          },
          IDCANCEL);
      const pagerules::IoType* t = pagerules::IoTypeOf(nType);
      if (!nLang) EXPECT_EQ(label, QString::fromStdU16String(t->pszLabel)) << nType;
      else EXPECT_NE(label, QString::fromStdU16String(t->pszLabel)) << nType << " in Chinese";
    }
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
