// The sheet of the ladder contacts and coils: a placed contact opens it at
// once, the operand chosen by typing or from the list, Cancel, Undo, the
// name and the simulation settings kept per operand, save and reopen, the
// program a download sends, the rung simulated pass by pass, the live
// Apply, and the geometry in both languages.
#include "sheet_fixture.h"

#include <set>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "image/FenraCoreRule.h"
#include "page_geometry.h"
#include "pages/LadderSheet.h"
#include "pages/MessageTextPage.h"
#include "blocks/BlockComm.h"
#include "document/ActiveDocument.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"

using sheettest::SheetTest;

namespace {

std::vector<BYTE> Saved(CFenraDoc& d) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  ar.m_pDocument = &d;
  d.Serialize(ar);
  ar.Close();
  return file.Detach();
}

void Load(CFenraDoc& d, const std::vector<BYTE>& bytes) {
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  ar.m_pDocument = &d;
  d.Serialize(ar);
  ar.Close();
}

// The program as a download sends it: the ladder converted to a function
// block diagram, its blocks' numbers and the encoded program.
struct ConvertedProgram {
  std::set<int> numbers;
  std::vector<BYTE> image;
};
ConvertedProgram Convert(CFenraDoc& ladder) {
  CFenraDoc fbd;
  fbd.m_bAutoDelete = FALSE;
  fbd.m_nLanguage = LANGUAGE_FBD;
  fbd.m_hardware.SetModel(ladder.m_hardware.m_wModel);
  CFenraView view;
  view.SetDocument(&fbd);
  ConvertedProgram r;
  EXPECT_TRUE(view.ConvertLadToFbd(&ladder));
  for (CObject* p : fbd.m_blockList) r.numbers.insert(static_cast<CBlockObj*>(p)->m_nId);
  CFenraCoreRule rule;
  EXPECT_TRUE(rule.EncodeDocument(&fbd).IsOk());
  if (const BYTE* pProgram = rule.GetProgram()) r.image.assign(pProgram, pProgram + rule.GetProgramSize());
  view.SetDocument(nullptr);
  return r;
}

class LadderSheet : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    doc.m_nLanguage = LANGUAGE_LAD;
    bus = pView->SheetPowerBus();
  }

  // Places a block of the type with a click in the placing mode, as from
  // the toolbox; NULL when nothing was placed.
  CBlockObj* Place(int nType, int x, int y) {
    g_nToolboxMode = EDIT_MODE_PLACE;
    g_nToolboxBlockType = nType;
    pView->OnToolboxCommand();
    const INT_PTR nBefore = doc.m_blockList.GetCount();
    pView->OnLButtonDown(0, CPoint(x, y));
    pView->OnLButtonUp(0, CPoint(x, y));
    pView->m_nEditMode = EDIT_MODE_SELECT;
    if (doc.m_blockList.GetCount() == nBefore) return nullptr;
    return static_cast<CBlockObj*>(doc.m_blockList.GetTail());
  }
  void Wire(CBlockObj* pSrc, int nSrcPin, CBlockObj* pDst, int nDstPin) {
    auto* pLine = new CConnectLineObj;
    pLine->m_pSrcBlock = pSrc;
    pLine->m_pDstBlock = pDst;
    pLine->m_nSrcId = pSrc->m_nId;
    pLine->m_nDstId = pDst->m_nId;
    pLine->m_nSrcPin = nSrcPin;
    pLine->m_nDstPin = nDstPin;
    pDst->m_nSrcId[nDstPin] = pSrc->m_nId;
    pSrc->m_nSrcId[nSrcPin] = pDst->m_nId;
    // A straight route, so that the program saves (and undoes).
    const POINT a{pSrc->m_ptPos.x + pSrc->m_nWidth + 5, pSrc->GetPinY(nSrcPin)};
    const POINT b{pDst->m_ptPos.x - 5, pDst->GetPinY(nDstPin)};
    const int xMid = (a.x + b.x) / 2;
    for (const POINT& pt : {a, POINT{xMid, a.y}, POINT{xMid, b.y}, b}) pLine->m_route.Add(pt);
    pLine->m_ptStart = a;
    pLine->m_ptEnd = b;
    doc.AddLine(pLine);
  }
  // Clicks a check box or radio button.
  static void Click(CWnd* pPage, UINT nID) {
    qobject_cast<QAbstractButton*>(pPage->GetDlgItem(static_cast<int>(nID))->GetWidget())->click();
  }
  static CPropShLadIO& Sheet(CDialog& d) { return dynamic_cast<CPropShLadIO&>(d); }
  static QListWidget* List(CPropShLadIO& s) {
    return qobject_cast<QListWidget*>(s.m_pLadPage->GetDlgItem(static_cast<int>(IDC_LAD_LIST))->GetWidget());
  }
  static QString Selected(CPropShLadIO& s) {
    QListWidgetItem* item = List(s)->currentItem();
    return item ? item->text() : QString();
  }
  // Types into the page's find edit, as the user does.
  static void Find(CPropShLadIO& s, const QString& text) { TypeInto(Edit(s.m_pLadPage, IDC_LAD_FIND), text); }
  // A dialog answer that picks the operand by typing it and presses OK.
  static std::function<int(CDialog&)> Choose(const QString& typed) {
    return [typed](CDialog& d) {
      Find(Sheet(d), typed);
      return IDOK;
    };
  }

  CBlockObj* bus = nullptr;
};

// The rung of a new program: make contact on I3, break contact on I4, coil
// on Q2. Each contact's sheet opens as it is placed; the coil's does not.
TEST_F(LadderSheet, APlacedContactOpensItsSheetAndTheRungDrivesItsCoilPassByPass) {
  QStringList titles;
  QString atOpen;
  CTestAnswers::PushDialog([&](CDialog& d) {
    titles = TabTitles(d);
    atOpen = Selected(Sheet(d));
    Find(Sheet(d), "i003");
    EXPECT_EQ(Edit(Sheet(d).m_pLadPage, IDC_LAD_FIND)->text(), "I003") << "the typed text is upper-cased";
    return IDOK;
  });
  CBlockObj* make = Place(700, 100, 100);
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(CTestAnswers::Pending(), 0u) << "the make contact's sheet opened as it was placed";
  EXPECT_EQ(titles, QStringList({"Parameter", "Comment", "Simulation"}));
  EXPECT_EQ(atOpen, "I000[Input]");
  EXPECT_EQ(make->m_nLinkId, 103);

  CTestAnswers::PushDialog(Choose("I004"));
  CBlockObj* brk = Place(701, 200, 100);
  ASSERT_NE(brk, nullptr);
  EXPECT_EQ(brk->m_nLinkId, 104);

  CBlockObj* coil = Place(703, 300, 100);
  ASSERT_NE(coil, nullptr);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::Dialog).size() == 2) << "a coil opens no sheet when placed";
  CTestAnswers::PushDialog(Choose("Q002"));
  DoubleClick(coil);
  EXPECT_EQ(coil->m_nLinkId, 602);

  // One undo step per sheet.
  const int nMake = make->m_nId, nBreak = brk->m_nId, nCoil = coil->m_nId;
  pView->OnEditUndo();
  coil = doc.FindBlockByNumber(nCoil);
  EXPECT_EQ(coil->m_nLinkId, 600);
  pView->OnEditRedo();
  bus = pView->SheetPowerBus();  // the restored document's
  coil = doc.FindBlockByNumber(nCoil);
  make = doc.FindBlockByNumber(nMake);
  brk = doc.FindBlockByNumber(nBreak);
  ASSERT_TRUE(make && brk && coil);
  ASSERT_EQ(coil->m_nLinkId, 602);

  Wire(bus, BLOCK_FIRST_OUTPUT, make, 0);
  Wire(make, BLOCK_FIRST_OUTPUT, brk, 0);
  Wire(brk, BLOCK_FIRST_OUTPUT, coil, 0);
  // The downloaded program reads I3 and I4 and writes Q2.
  const ConvertedProgram program = Convert(doc);
  EXPECT_TRUE(program.numbers.count(103) && program.numbers.count(104) && program.numbers.count(602));
  EXPECT_FALSE(program.numbers.count(100));
  make->m_nLinkId = 105;
  const ConvertedProgram onI5 = Convert(doc);
  EXPECT_TRUE(onI5.numbers.count(105));
  EXPECT_NE(onI5.image, program.image);
  make->m_nLinkId = 103;
  pView->EnterSimulation();
  auto pass = [&] {
    for (int i = 0; i < 3; ++i) pView->RunSimulationPass();
    return coil->m_nOutput;
  };
  struct Step {
    CBlockObj* switched;  // the contact whose input is switched (NULL: none)
    int nQ2;
  } steps[] = {{nullptr, 0}, {make, 1}, {brk, 0}, {brk, 1}, {make, 0}};
  int nStep = 0;
  for (const Step& s : steps) {
    if (s.switched) pView->SwitchLadderContact(s.switched);
    EXPECT_EQ(pass(), s.nQ2) << "step " << nStep;
    ++nStep;
  }
  // The make contact is switched by a click on it as well.
  const CRect rc = [&] { CRect r; make->GetRect(&r); return r; }();
  ASSERT_TRUE(pView->SimulationButtonDown(rc.CenterPoint()));
  pView->SimulationButtonUp(rc.CenterPoint());
  EXPECT_EQ(pass(), 1);
}

// Cancel keeps a new contact on its first operand; the list of a contact
// lists the flags and outputs that coils write, and choosing one stores the
// coil's number.
TEST_F(LadderSheet, CancelKeepsTheOperandAndAContactOnAFlagReadsItsCoil) {
  CTestAnswers::PushDialog([](CDialog& d) {
    Find(Sheet(d), "I007");
    return IDCANCEL;
  });
  const int nSteps = doc.m_undo.GetCurrentIndex();
  CBlockObj* make = Place(700, 100, 100);
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(make->m_nLinkId, 100);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1) << "the placing only";

  CBlockObj* coil = Place(703, 300, 100);
  CTestAnswers::PushDialog(Choose("M12"));
  DoubleClick(coil);
  ASSERT_EQ(coil->m_nLinkId, 1316 + 12);

  QString last;
  CTestAnswers::PushDialog([&](CDialog& d) {
    QListWidget* list = List(Sheet(d));
    last = list->item(list->count() - 1)->text();
    list->setCurrentRow(list->count() - 1);  // the user clicks the entry
    return IDOK;
  });
  DoubleClick(make);
  EXPECT_EQ(last, "M12[Flag]");
  EXPECT_EQ(make->m_nLinkId, coil->m_nId) << "the contact reads the coil that writes M12";

  // Reopened, the contact shows the coil's flag; a second coil cannot
  // take M12, and a coil that a contact reads offers no open connector.
  QString shown;
  CTestAnswers::PushDialog([&](CDialog& d) {
    shown = Selected(Sheet(d));
    return IDCANCEL;
  });
  DoubleClick(make);
  EXPECT_EQ(shown, "M12[Flag]");
  CBlockObj* coil2 = Place(703, 300, 200);
  bool bHasM12 = true, bHasX = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bHasM12 = !List(Sheet(d))->findItems("M12[", Qt::MatchStartsWith).isEmpty();
    return IDCANCEL;
  });
  DoubleClick(coil2);
  int nCurrent = -1, nTop = -1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    QListWidget* list = List(Sheet(d));
    bHasX = !list->findItems("X0[", Qt::MatchStartsWith).isEmpty();
    nCurrent = list->currentRow();
    nTop = static_cast<CListBox*>(Sheet(d).m_pLadPage->GetDlgItem(static_cast<int>(IDC_LAD_LIST)))->GetTopIndex();
    return IDCANCEL;
  });
  DoubleClick(coil);
  EXPECT_FALSE(bHasM12);
  EXPECT_FALSE(bHasX);
  // The operand's entry, far down the list, is selected and scrolled to the top.
  EXPECT_GT(nCurrent, 10);
  EXPECT_EQ(nTop, nCurrent);
}

// The comment page names the operand the sheet was opened for; the
// simulation settings of an analog input are kept per operand; both survive
// saving.
TEST_F(LadderSheet, AnAnalogContactTakesItsOperandAndRangeAndTheyAreSaved) {
  CBlockObj* pAmp = Add(805, 400, 300);  // an analog block the contact could feed
  ASSERT_NE(pAmp, nullptr);
  QString atOpen;
  CTestAnswers::PushDialog([&](CDialog& d) {
    atOpen = Selected(Sheet(d));
    Find(Sheet(d), "AI003");
    return IDOK;
  });
  CBlockObj* ac = Place(702, 100, 100);
  ASSERT_NE(ac, nullptr);
  EXPECT_EQ(atOpen, "AI000[Analog input]");
  EXPECT_EQ(ac->m_nLinkId, 4003);

  QStringList titles;
  // Name and range through the pages' members as OK leaves them.
  CTestAnswers::PushDialog([&](CDialog& d) {
    CPropShLadIO& s = Sheet(d);
    titles = TabTitles(d);
    s.m_pageComment.m_strComment = u"Level";
    s.SetActivePage(2);
    CWnd* sim = s.m_pSimulationPage;
    Click(sim, IDC_SIM_AUTORANGE);
    TypeInto(Edit(sim, IDC_SIM_MIN), "-50");
    TypeInto(Edit(sim, IDC_SIM_MAX), "500");
    s.SetActivePage(1);
    return IDOK;
  });
  DoubleClick(ac);
  EXPECT_EQ(titles, QStringList({"Parameter", "Comment", "Simulation"}));
  LadInputSimulation rec;
  ASSERT_TRUE(doc.m_ladInputSim.Lookup(4003, rec));
  EXPECT_EQ(rec.nAutoRange, 0);
  EXPECT_EQ(rec.nMin, -50);
  EXPECT_EQ(rec.nMax, 500);
  CString name;
  ASSERT_TRUE(doc.m_ladNames.Lookup(4003, name));
  EXPECT_EQ(name, u"Level");

  // Another operand; saved and read back, the same.
  CTestAnswers::PushDialog(Choose("AI104"));
  DoubleClick(ac);
  EXPECT_EQ(ac->m_nLinkId, 4012);
  const std::vector<BYTE> bytes = Saved(doc);
  CFenraDoc again;
  again.m_bAutoDelete = FALSE;
  Load(again, bytes);
  const CBlockObj* pAgain = again.FindBlockByNumber(ac->m_nId);
  ASSERT_NE(pAgain, nullptr);
  EXPECT_EQ(pAgain->m_nLinkId, 4012);
  ASSERT_TRUE(again.m_ladNames.Lookup(4003, name));
  EXPECT_EQ(name, u"Level");
  ASSERT_TRUE(again.m_ladInputSim.Lookup(4003, rec));
  EXPECT_EQ(rec.nMax, 500);
}

// A contact on an output has no simulation page, and Help does nothing; a
// double click on an entry accepts it.
TEST_F(LadderSheet, AContactOnAnOutputHasNoSimulationPageAndADoubleClickAccepts) {
  CBlockObj* coil = Place(703, 300, 100);
  CTestAnswers::PushDialog(Choose("Q001"));
  DoubleClick(coil);
  QStringList titles;
  CTestAnswers::PushDialog([&](CDialog& d) {
    QListWidget* list = List(Sheet(d));
    QListWidgetItem* item = list->findItems("Q001[", Qt::MatchStartsWith).value(0);
    EXPECT_NE(item, nullptr);
    if (!item) return IDCANCEL;
    list->setCurrentItem(item);
    emit list->itemDoubleClicked(item);
    return IDCANCEL;  // not reached: the double click closed the sheet with OK
  });
  CBlockObj* make = Place(700, 100, 100);
  EXPECT_EQ(make->m_nLinkId, coil->m_nId);
  CTestAnswers::PushDialog([&](CDialog& d) {
    titles = TabTitles(d);
    Button(&d, IDHELP)->click();
    return IDCANCEL;
  });
  DoubleClick(make);
  EXPECT_EQ(titles, QStringList({"Parameter", "Comment"}));
}

// During simulation the sheet of a contact that is no input opens modeless;
// Apply re-links the contact at once (its state taken from its new
// operand), keeps the name for the operand it had, and is one undo step.
TEST_F(LadderSheet, LiveApplyRelinksTheRunningContact) {
  CBlockObj* coil = Place(703, 300, 100);
  CTestAnswers::PushDialog(Choose("M3"));
  DoubleClick(coil);
  CBlockObj* sw = Place(700, 100, 200);  // I0, switched on below
  CBlockObj* coilOn = Place(703, 300, 200);
  CTestAnswers::PushDialog(Choose("M4"));
  DoubleClick(coilOn);
  CTestAnswers::PushDialog(Choose("M3"));
  CBlockObj* make = Place(700, 100, 100);
  ASSERT_EQ(make->m_nLinkId, coil->m_nId);
  Wire(bus, BLOCK_FIRST_OUTPUT, make, 0);
  Wire(make, BLOCK_FIRST_OUTPUT, coil, 0);
  Wire(bus, BLOCK_FIRST_OUTPUT, sw, 0);
  Wire(sw, BLOCK_FIRST_OUTPUT, coilOn, 0);
  pView->EnterSimulation();
  pView->SwitchLadderContact(sw);
  for (int i = 0; i < 3; ++i) pView->RunSimulationPass();
  ASSERT_EQ(coilOn->m_nOutput, 1);
  EXPECT_EQ(make->m_nContactState, 0);

  DoubleClick(make);
  CModelessBlockSheet* open = pView->FindBlockSheet(make->m_nId);
  auto* sheet = dynamic_cast<CPropShLadIO*>(open);
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->IsSimulationSheet());
  DoubleClick(make);  // a second request opens no second sheet
  EXPECT_EQ(pView->m_ladSheets.GetCount(), 1);
  EXPECT_TRUE(pView->m_blockSheets.IsEmpty());
  const int nSteps = doc.m_undo.GetCurrentIndex();
  sheet->m_pageComment.m_strComment = u"Door";
  Find(*sheet, "M4");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(make->m_nLinkId, coilOn->m_nId);
  EXPECT_EQ(make->m_nContactState, 1) << "the contact shows its new operand's state at once";
  CString name;
  EXPECT_TRUE(doc.m_ladNames.Lookup(coil->m_nId, name));
  EXPECT_EQ(name, u"Door") << "the name belongs to the operand the element had before (the coil on M3)";
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
  for (int i = 0; i < 3; ++i) pView->RunSimulationPass();
  EXPECT_EQ(coil->m_nOutput, 1) << "the rung through the re-linked contact";

  Button(sheet, IDOK)->click();  // applies and closes
  EXPECT_TRUE(pView->m_ladSheets.IsEmpty());
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 2);
  DoubleClick(make);
  EXPECT_EQ(pView->m_ladSheets.GetCount(), 1);
  pView->LeaveSimulation();
  EXPECT_TRUE(pView->m_ladSheets.IsEmpty()) << "leaving simulation closes the ladder sheets";
  const int nMake = make->m_nId, nCoil = coil->m_nId;
  pView->OnEditUndo();
  pView->OnEditUndo();
  make = doc.FindBlockByNumber(nMake);
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(make->m_nLinkId, nCoil) << "two undo steps take both Apply back";
}

// The input a contact stands on is simulated as its kind says: Apply holds
// the frequency range and swaps reversed limits; a push button (break)
// rests on.
TEST_F(LadderSheet, LiveApplyCorrectsAnInputsSimulationSettings) {
  CTestAnswers::PushDialog(Choose("I002"));
  CBlockObj* make = Place(700, 100, 100);
  ASSERT_EQ(make->m_nLinkId, 102);
  CBlockObj* brk = Place(701, 100, 200);  // keeps I0 after Cancel below
  (void)brk;
  pView->EnterSimulation();
  // A make contact on an input opens no sheet in simulation: open it by
  // the command with the contact current.
  pView->m_pCurBlock = make;
  pView->OnBlockProperties();
  auto* sheet = dynamic_cast<CPropShLadIO*>(pView->FindBlockSheet(make->m_nId));
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->m_pSimulationPage, nullptr);
  sheet->SetActivePage(2);
  CWnd* sim = sheet->m_pSimulationPage;
  Click(sim, IDC_SIM_BREAK);
  Button(sheet, ID_APPLY_NOW)->click();
  LadInputSimulation rec;
  ASSERT_TRUE(doc.m_ladInputSim.Lookup(102, rec));
  EXPECT_EQ(rec.nKind, 2);
  EXPECT_EQ(make->m_nContactState, 1) << "a push button (break) rests on";

  Click(sim, IDC_SIM_FREQUENCY);
  Button(sheet, ID_APPLY_NOW)->click();
  ASSERT_TRUE(doc.m_ladInputSim.Lookup(102, rec));
  EXPECT_EQ(rec.nKind, 3);
  EXPECT_EQ(rec.nMin, 0);
  EXPECT_EQ(rec.nMax, 9999);
  EXPECT_EQ(make->m_nContactState, 0);
  EXPECT_EQ(Edit(sim, IDC_SIM_MAX)->text(), "9999") << "the active simulation page shows the corrected range";
}

TEST_F(LadderSheet, PagesKeepTheirGeometryInBothLanguages) {
  CBlockObj* make = Place(700, 100, 100);
  CBlockObj* coil = Place(703, 300, 100);
  CBlockObj* aout = Place(705, 300, 200);
  (void)make;
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    CFenraDoc::InitBlockTypeNames();
    for (CBlockObj* b : {make, coil, aout}) {
      CTestAnswers::PushDialog([&](CDialog& d) {
        CPropShLadIO& s = Sheet(d);
        const std::string what = std::to_string(b->m_nType) + (nUi == UI_LANGUAGE_CHINESE ? " zh" : " en");
        sheettest::ExpectPageGeometry(s.m_pLadPage, what.c_str());
        // The operand texts of the list fit it without a cut.
        QListWidget* list = List(s);
        const int nRoom = list->contentsRect().width() - list->verticalScrollBar()->sizeHint().width();
        int nWidest = 0;
        for (int i = 0; i < std::min(list->count(), 200); ++i)
          nWidest = std::max(nWidest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
        EXPECT_LE(nWidest, nRoom) << what;
        EXPECT_EQ(TabTitles(d), QStringList({"Parameter", "Comment"}) + (b == make ? QStringList({"Simulation"}) : QStringList()))
            << what << ": the ladder sheet keeps its English titles";
        return IDCANCEL;
      });
      DoubleClick(b);
    }
  }
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
  CFenraDoc::InitBlockTypeNames();
}

}  // namespace

// An on/off text of a ladder's message text, made on the page with the
// ladder's own dialog, goes to the device: for every operand the dialog
// offers (two inputs the contacts read, the output the coil writes), the
// download's read-back of the converted program lets it go, its element the
// one the upload reads back.
TEST_F(LadderSheet, AnOnOffTextOfEveryOperandTheDialogOffersIsSent) {
  doc.m_hardware.SetModel(0x5188);
  CTestAnswers::PushDialog(Choose("I000"));
  CBlockObj* make = Place(700, 100, 100);
  CTestAnswers::PushDialog(Choose("I001"));
  CBlockObj* second = Place(700, 200, 100);
  CBlockObj* coil = Place(703, 300, 100);
  ASSERT_TRUE(make && second && coil);
  ASSERT_EQ(coil->m_nLinkId, 600);
  Wire(bus, BLOCK_FIRST_OUTPUT, make, 0);
  Wire(make, BLOCK_FIRST_OUTPUT, second, 0);
  Wire(second, BLOCK_FIRST_OUTPUT, coil, 0);
  auto* msg = static_cast<CBlockMSGTEXT*>(Add(810, 300, 300));
  ASSERT_NE(msg, nullptr);
  const struct Row {
    int nKind;  // the dialog's kind list: 0 inputs, 1 outputs
    const char16_t* pszOperand;
    int nNumber;
  } rows[] = {{0, u"I000", 100}, {0, u"I001", 101}, {1, u"Q000", 600}};
  for (const Row& r : rows) {
    SCOPED_TRACE(CString(r.pszOperand).ToUtf8());
    for (auto& list : msg->m_aWidgets) {
      for (CWidget* w : list) delete w;
      list.RemoveAll();
    }
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto* page = dynamic_cast<CMessageTextPageBase*>(FamilyPage(d));
      if (!page) return IDCANCEL;
      CTestAnswers::PushDialog([&](CDialog& names) {
        auto* kinds = static_cast<CComboBox*>(names.GetDlgItem(1400));
        kinds->SetCurSel(r.nKind);
        names.SendMessage(WM_COMMAND, MAKEWPARAM(1400, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds->m_hWnd));
        auto* list = static_cast<CComboBox*>(names.GetDlgItem(1401));
        list->SetCurSel(list->FindStringExact(-1, r.pszOperand));
        return IDOK;
      });
      page->m_Grid.SetFocusCell(2, 1);
      qobject_cast<QAbstractButton*>(page->GetDlgItem(1398)->GetWidget())->click();
      return IDOK;
    });
    DoubleClick(msg);
    ASSERT_EQ(msg->m_aWidgets[1].GetSize(), 1);
    EXPECT_EQ(msg->m_aWidgets[1][0]->m_nBlockId, r.nNumber);
    // The download: the ladder goes as its conversion, read back before it is sent.
    CFenraDoc fbd;
    fbd.m_bAutoDelete = FALSE;
    fbd.m_nLanguage = LANGUAGE_FBD;
    fbd.m_hardware = doc.m_hardware;
    CFenraView view;
    view.SetDocument(&fbd);
    {
      CActiveDocumentScope scope(&fbd);
      ASSERT_TRUE(view.ConvertLadToFbd(&doc));
      fbd.UpdateBlockMemorySizes();
      CFenraCoreRule rule;
      const ImageResult sent = rule.EncodeDocument(&fbd);
      ASSERT_TRUE(sent.IsOk()) << sent.strMessage.ToUtf8();
      const ImageResult back = rule.ReadBackAsDrawn(&doc, {});
      EXPECT_TRUE(back.IsOk()) << back.strMessage.ToUtf8();
    }
    view.SetDocument(nullptr);
  }
}
