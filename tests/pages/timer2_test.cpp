// The two-time timers' page (402, 405, 406, 407): both times with their
// references, the type's captions and rows, OK and Undo, the live Apply and
// the live reset of a reference switched off, and the geometry in both
// languages.
#include "sheet_fixture.h"

#include <map>

#include "blocks/BlockTime.h"
#include "page_geometry.h"
#include "pages/Timer2Page.h"
#include "pages/core/ReferenceRules.h"
#include "pages/core/Timer2Rules.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"
#include "support/table/Rows.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

// Checks the page that edits two times side by side, the high one in the block's plain parameters
// and the low one mostly in its parameter array, with a reference slot for each. Outside a
// simulation the sheet is modal: a callback queued with PushDialog works it during the double
// click, and the block is compared afterwards. In a simulation the double click returns with the
// sheet open, and the test presses Apply itself. The helpers read a control's text and whether the
// page shows it.
class Timer2Page : public SheetTest {
 protected:
  static QString Text(CWnd* page, UINT nID) {
    return QString::fromStdU16String(page->GetDlgItem(static_cast<int>(nID))->GetWindowText().GetString());
  }
  // Visibility is asked relative to the page, so a row hidden by the block's type is told apart
  // from a window that is not on screen.
  static bool Shown(CWnd* page, UINT nID) {
    return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->isVisibleTo(page->GetWidget());
  }
};

TEST_F(Timer2Page, EdgeWipingRelaySetsBothTimesAndPulseCyclesAndUndoRestoresThem) {
  CBlockObj* t = Add(405, 100, 100);
  ASSERT_NE(t, nullptr);
  Param2(*t) = 1;
  ParamArr(*t, 3) = 0;
  // Taken after the fields are set, so the undo at the end has this state to return to.
  pView->SaveUndoSnapshot();
  const int nId = t->m_nId;
  QString high, low;
  bool bPulseShown = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    high = Text(page, IDC_TIME_GROUP);
    low = Text(page, IDC_TL_GROUP);
    bPulseShown = Shown(page, IDC_PULSE_CYCLES);
    TypeInto(Edit(page, IDC_TIME_MAJOR), "12");
    // Chosen before the minor part is typed, as the limit follows the base: 75 then becomes 59.
    Choose(Combo(page, IDC_TL_BASE), 1);  // minutes: the TL minor part stops at 59
    TypeInto(Edit(page, IDC_TL_MINOR), "75");
    TypeInto(Edit(page, IDC_TL_MAJOR), "3");
    Choose(Combo(page, IDC_PULSE_CYCLES), 2);  // "3"
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_EQ(high, "Pulse Width(TH)");
  EXPECT_EQ(low, "Interpulse Width(TL)");
  EXPECT_TRUE(bPulseShown);
  t = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param5(*t), 12);
  // The low time lies in the array as minor part, major part and base, here 59, 3 and 1, followed
  // by the pulse cycles.
  EXPECT_EQ(ParamArr(*t, 0), 59);
  EXPECT_EQ(ParamArr(*t, 1), 3);
  EXPECT_EQ(ParamArr(*t, 2), 1);
  // The index in the list is stored, not the number shown: entry "3" is stored as 2.
  EXPECT_EQ(ParamArr(*t, 3), 2);
  EXPECT_EQ(Param2(*t), 1) << "retentivity kept";
  pView->OnEditUndo();
  t = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param5(*t), 0);
  EXPECT_EQ(ParamArr(*t, 1), 0);
  EXPECT_EQ(ParamArr(*t, 3), 0);
}

// The captions, the pulse row and the check boxes follow the type; the
// random generator neither shows nor writes the retentivity.
TEST_F(Timer2Page, EachTypeShowsItsOwnCaptionsAndRows) {
  // What the page should show for a type: the captions of the two groups, and whether the pulse
  // row and the retentivity box are there.
  struct Case {
    int type;
    const char* high;
    const char* low;
    bool pulse, retentivity;
  } cases[] = {{402, "On Time(TH)", "Off Time(TL)", false, true},
               {405, "Pulse Width(TH)", "Interpulse Width(TL)", true, true},
               {406, "Pulse Width(TH)", "Interpulse Width(TL)", false, true},
               {407, "Max. On Delay(TH)", "Max. Off Delay(TL)", false, false}};
  // Positions are gathered while the rows run and compared afterwards, because each type is
  // measured against 405, the type with the pulse row.
  std::map<int, int> protectionTop;
  int nRetentivityTop405 = 0;
  ForEachRow(cases, [&](const Case& c) {
    CBlockObj* t = Add(c.type, 100, 100 + 60 * (c.type - 402));
    ASSERT_NE(t, nullptr);
    // Values other than 0, so that a write by the page can be told from a field left alone.
    Param2(*t) = 1;
    ParamArr(*t, 3) = 4;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
      EXPECT_EQ(Text(page, IDC_TIME_GROUP), c.high) << c.type;
      EXPECT_EQ(Text(page, IDC_TL_GROUP), c.low) << c.type;
      EXPECT_EQ(Shown(page, IDC_PULSE_CYCLES), c.pulse) << c.type;
      EXPECT_EQ(Shown(page, IDC_PULSE_LABEL), c.pulse) << c.type;
      EXPECT_EQ(Shown(page, IDC_RETENTIVITY), c.retentivity) << c.type;
      protectionTop[c.type] = page->GetDlgItem(IDC_PROTECTION)->GetWidget()->y();
      if (c.type == 405) nRetentivityTop405 = page->GetDlgItem(IDC_RETENTIVITY)->GetWidget()->y();
      // With the retentivity box hidden, the protection box takes over its place, here its left
      // edge and after the loop its height on the page.
      if (!c.retentivity) EXPECT_EQ(page->GetDlgItem(IDC_PROTECTION)->GetWidget()->x(),
                                    page->GetDlgItem(IDC_RETENTIVITY)->GetWidget()->x());
      sheettest::ExpectPageGeometry(page, std::to_string(c.type).c_str());
      Button(page, IDC_TIME_REFERENCE)->click();
      Button(page, IDC_TL_REFERENCE)->click();
      sheettest::ExpectPageGeometry(page, (std::to_string(c.type) + " referenced").c_str());
      // The second click on each button puts both times back to constants, so OK stores no
      // reference.
      Button(page, IDC_TIME_REFERENCE)->click();
      Button(page, IDC_TL_REFERENCE)->click();
      // The box is unchecked even where it is hidden: if the page of 407 wrote it, the 1 set above
      // would turn into 0.
      if (auto* pBox = qobject_cast<QCheckBox*>(page->GetDlgItem(IDC_RETENTIVITY)->GetWidget()))
        pBox->setChecked(false);
      return IDOK;
    });
    // It may follow PushDialog because the callback does not run before the double click below.
    Add(800, 400, 400);  // something to reference
    DoubleClick(t);
    EXPECT_EQ(Param2(*t), c.retentivity ? 0 : 1) << c.type << ": the random generator keeps its retentivity field";
    EXPECT_EQ(ParamArr(*t, 3), 4) << c.type << ": only 405 writes the pulse cycles, and it was not changed";
  });
  // Types without the pulse row have the check boxes 15 pixels higher.
  EXPECT_EQ(protectionTop[402], protectionTop[405] - 15);
  EXPECT_EQ(protectionTop[406], protectionTop[405] - 15);
  EXPECT_EQ(protectionTop[407], nRetentivityTop405) << "protection where retentivity was";
}

// Goes through three openings of one timer: the first sets both references, the second checks that
// the lists find the stored blocks again, the third presses OK on the older generation.
TEST_F(Timer2Page, BothTimesTakenFromBlocksAndTheOlderGenerationDropsThem) {
  CBlockObj* pCounter = Add(800, 300, 100);
  // A second counter, so that the two times can take different blocks and a mix-up of the slots
  // shows.
  CBlockObj* pOther = Add(800, 300, 200);
  CBlockObj* t = Add(402, 100, 100);
  ASSERT_NE(pOther, nullptr);
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    // The high time keeps the block its list offers by itself, which must be the first counter.
    Button(page, IDC_TIME_REFERENCE)->click();
    Choose(Combo(page, IDC_REF_UNIT), 2);
    Button(page, IDC_TL_REFERENCE)->click();
    QComboBox* pBlocks = Combo(page, IDC_TL_REF_BLOCK);
    // Entries begin with the block's number, so the second counter is found by its prefix: an id
    // of 9002 is looked up as "B2".
    Choose(pBlocks, pBlocks->findText(QString("B%1").arg(pOther->m_nId - 9000), Qt::MatchStartsWith));
    Choose(Combo(page, IDC_TL_REF_UNIT), 1);
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_EQ(t->m_pRefBlock[0], pCounter);
  EXPECT_EQ(Param8(*t), 1);
  // Units are stored as list indexes, each time in its own field: 2 for the high time, 1 for the
  // low one.
  EXPECT_EQ(Param7(*t), 2);
  EXPECT_EQ(t->m_pRefBlock[1], pOther);
  EXPECT_EQ(Param12(*t), 1);
  EXPECT_EQ(Param15(*t), 1);

  // The block list selects each referenced block again when the page opens.
  QString selHigh, selLow;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    selHigh = Combo(page, IDC_REF_BLOCK)->currentText();
    selLow = Combo(page, IDC_TL_REF_BLOCK)->currentText();
    return IDCANCEL;
  });
  DoubleClick(t);
  // The number is parsed out of the entry's text, so the check does not depend on what follows it
  // in the list.
  EXPECT_EQ(pagerules::ParseReferenceEntry(CString(selHigh.toStdU16String().c_str())), pCounter->m_nId - 9000)
      << selHigh.toStdString();
  EXPECT_EQ(pagerules::ParseReferenceEntry(CString(selLow.toStdU16String().c_str())), pOther->m_nId - 9000)
      << selLow.toStdString();

  // The older generation offers no references: OK drops both.
  doc.m_hardware.SetModel(0x5088);
  bool bButtons = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    bButtons = Shown(page, IDC_TIME_REFERENCE) || Shown(page, IDC_TL_REFERENCE);
    // Nothing on the page is touched, so it is the OK itself that clears the pointers and flags.
    return IDOK;
  });
  DoubleClick(t);
  EXPECT_FALSE(bButtons);
  EXPECT_EQ(t->m_pRefBlock[0], nullptr);
  EXPECT_EQ(t->m_pRefBlock[1], nullptr);
  EXPECT_EQ(Param8(*t), 0);
  EXPECT_EQ(Param12(*t), 0);
}

TEST_F(Timer2Page, TabWalksBothTimesThenTheRows) {
  Add(800, 300, 100);
  CBlockObj* t = Add(405, 100, 100);
  std::vector<int> ids;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
    // Only the low time is referenced, so one walk covers both forms of a time field.
    Button(page, IDC_TL_REFERENCE)->click();
    QWidget* w = page->GetDlgItem(IDC_BLOCK_NAME)->GetWidget();
    w->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 12 && w; ++i) {
      ids.push_back(sheettest::ControlId(w));
      input::Key(w, Qt::Key_Tab);
      QWidget* next = w->window()->focusWidget();
      w = next == w ? nullptr : next;
    }
    return IDCANCEL;
  });
  DoubleClick(t);
  // 1550, 1549 and 1548 are the high time's own controls; the low time shows its lists 125 and 126
  // instead. Behind each time comes its Reference button, 1546 and 1547, then the pulse row and
  // the check boxes.
  const std::vector<int> kOrder = {1266, 1550, 1549, 1548, 1546, 125, 126, 1547, 1013, 1024, 1025};
  ASSERT_GE(ids.size(), kOrder.size());
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + kOrder.size()), kOrder);
}

TEST_F(Timer2Page, ApplyInSimulationResetsAReferenceSwitchedOff) {
  CBlockObj* pCounter = Add(800, 300, 100);
  CBlockObj* t = Add(406, 100, 100);
  // The reference is set directly on the block, pointer and flag together, so the page opens with
  // the low time already taken from the counter.
  t->m_pRefBlock[1] = pCounter;
  Param12(*t) = 1;
  ParamArr(*t, 0) = 7;
  Param5(*t) = 4;
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(t);
  // The sheet of a running block does not hold up the double click, so it is looked up by the
  // block's id and worked from here.
  CAllPropertySheet* sheet = OpenSheet(t->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  const int nSteps = doc.m_undo.GetCurrentIndex();
  // A made-up elapsed value and a set timing flag, so that a reset to 0 can be recognised.
  t->m_dValue = 1234;
  dynamic_cast<CBlockTime*>(t)->m_bTiming = 1;
  Button(page, IDC_TL_REFERENCE)->click();  // TL back to a constant: the page alone changes
  EXPECT_EQ(t->m_dValue, 1234);
  EXPECT_EQ(t->m_pRefBlock[1], pCounter);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps) << "no undo step before Apply";
  TypeInto(Edit(page, IDC_TL_MAJOR), "8");
  TypeInto(Edit(page, IDC_TIME_MAJOR), "9");
  Button(sheet, ID_APPLY_NOW)->click();
  // Switching the reference off makes Apply restart the time; the new constants alone are checked
  // further down.
  EXPECT_EQ(t->m_dValue, 0);
  EXPECT_EQ(dynamic_cast<CBlockTime*>(t)->m_bTiming, 0);
  EXPECT_EQ(t->m_pRefBlock[1], nullptr);
  EXPECT_EQ(Param12(*t), 0);
  EXPECT_EQ(ParamArr(*t, 1), 8);
  EXPECT_EQ(Param5(*t), 9);
  // The switch-off and both typed times together make one undo step.
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(Timer2Page, ChinesePageKeepsItsGeometry) {
  const int nLanguage = g_nUILanguage;
  // The language must be set and the table filled before a sheet opens, as the page takes its
  // texts from them.
  g_nUILanguage = UI_LANGUAGE_CHINESE;
  InitChineseStringTables();
  for (int nType : {402, 405, 407}) {
    CBlockObj* t = Add(nType, 100, 100 + 60 * (nType - 402));
    QString high;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage;
      high = Text(page, IDC_TIME_GROUP);
      sheettest::ExpectPageGeometry(page, (std::to_string(nType) + " zh").c_str());
      return IDCANCEL;
    });
    DoubleClick(t);
    EXPECT_FALSE(high.isEmpty());
    // The mark "(TH)" stays in Latin letters in the Chinese caption, so it can be searched for
    // without knowing the translation.
    EXPECT_NE(high.toStdString().find("(TH)"), std::string::npos) << high.toStdString();
  }
  // Other tests share these globals, so the language is put back and the table emptied.
  g_nUILanguage = nLanguage;
  g_mapChineseText.RemoveAll();
}

}  // namespace
