// The walk over what a user does to a saved program while it runs, and over
// the commands that open a program in a new window, through the running
// application: afterwards the program is marked changed exactly when the
// bytes a save would write differ from the file, and closing asks the save
// question exactly then. A change made on a running program (a sheet's
// Apply, a value changed on the message display) is a change to keep; the
// run itself, its switched inputs and moved analog values, is none. A new
// window that holds a program (uploaded, converted) has something to save.
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSlider>
#include <functional>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "blocks/PowerBus.h"
#include "editor/BlockSheets.h"
#include "image/ImageBlockFields.h"
#include "messagetext/GridCtrl.h"
#include "messagetext/ValuePopup.h"
#include "messagetext/core/Widget.h"
#include "page_controls.h"
#include "pages/AllPropertySheet.h"
#include "pages/AnalogScalingPage.h"
#include "pages/DataLogPage.h"
#include "pages/LadderSheet.h"
#include "platform/core/SerialPort.h"
#include "shell/DownloadChecks.h"
#include "shell/PropertiesSheet.h"
#include "simulation/AnalogSliderDlg.h"
#include "support/comm/SimController.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"
#include "walk_fixture.h"

namespace {

using walktest::ChangeOneField;
using walktest::OneTypePerFamily;

class SimWalk : public walktest::Walk {
 protected:
  void EnterSimulation() {
    Command(ID_SIMULATION);
    ASSERT_TRUE(View()->IsSimulating());
  }
  void LeaveSimulation() {
    Command(ID_SIMULATION);
    ASSERT_FALSE(View()->IsSimulating());
  }
  POINT Pin(CBlockObj* b, int nPin) {
    RECT rc{};
    EXPECT_TRUE(Doc()->GetPinPoint(&rc, b, nPin));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  // A wire from the source's output to the input pin, drawn by the view.
  void Wire(CBlockObj* pSrc, CBlockObj* pDst, int nPin) {
    const POINT p = Pin(pSrc, BLOCK_FIRST_OUTPUT), q = Pin(pDst, nPin);
    View()->ConnectPins(p.x, p.y, nullptr, -1, FALSE);
    View()->ConnectPins(q.x, q.y, nullptr, -1, FALSE);
  }
  // Saves the program after it ran once. Entering simulation puts the
  // blocks in evaluation order, which they keep (a save after a run writes
  // them so, and that is no change): the file holds them in that order, so
  // that what a save writes after the walk's run differs from it only by
  // what the walk did.
  void SaveAfterARun(const char* name) {
    EnterSimulation();
    LeaveSimulation();
    Save(name);
  }
  // A saved program of one block of the type.
  CBlockObj* SavedProgramWith(UINT nNewCommand, int nType) {
    Command(nNewCommand);
    if (!View()) return nullptr;
    CBlockObj* b = Add(nType, 160, 120);
    if (!b) return nullptr;
    SaveAfterARun("walk.qfb");
    return HasFatalFailure() ? nullptr : b;
  }
  // The block's sheet beside the running program: a double click, or for an
  // input (which a click switches) a right click and Edit/Block Properties.
  CAllPropertySheet* OpenRunningSheet(CBlockObj* b) { return dynamic_cast<CAllPropertySheet*>(RunningSheet(b)); }
  CPropertySheet* RunningSheet(CBlockObj* b) {
    DoubleClick(Centre(b));
    if (!View()->FindBlockSheet(b->m_nId)) {
      Click(Centre(b), Qt::RightButton);
      Command(ID_BLOCK_PROPERTIES);
    }
    CModelessBlockSheet* p = View()->FindBlockSheet(b->m_nId);
    return p ? dynamic_cast<CPropertySheet*>(p->GetSheetWnd()) : nullptr;
  }
  static void Press(CWnd* sheet, int nID) {
    qobject_cast<QAbstractButton*>(sheet->GetDlgItem(nID)->GetWidget())->click();
    Pump();
  }
  // Opens the file in the program; its block of the number, or NULL.
  CBlockObj* Reopen(int nId) {
    EXPECT_NE(m_app->OpenDocumentFile(CString::FromUtf8(m_file.string())), nullptr);
    Pump();
    return Doc() ? Doc()->FindBlockByNumber(nId) : nullptr;
  }
};

// The scaling controls and the data log's items, changed on the sheet of a
// running block: the page writes the running block itself, and the program
// is changed all the same. Apply keeps simulation running, OK closes the
// sheet; closing then asks, and Yes writes a file that holds the change.
TEST_F(SimWalk, ScalingAndDataLogChangesOnARunningProgramAreKept) {
  Start();
  struct Case {
    const char* what;
    int nType;
    std::function<void(CWnd*)> change;
    std::function<bool(CBlockObj&)> holds;
  };
  const auto type = [](CWnd* page, UINT nID, const char* text) {
    sheettest::TypeFocused(qobject_cast<QLineEdit*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget()), text);
  };
  const auto gain = [](CBlockObj& b, double d) { return static_cast<CBlockAnalog&>(b).m_dGain == d; };
  const Case cases[] = {
      {"analog comparator, gain", 803, [&](CWnd* p) { type(p, IDC_GAIN, "2.5"); },
       [&](CBlockObj& b) { return gain(b, 2.5); }},
      {"analog ramp, range", 817, [&](CWnd* p) { type(p, IDC_RANGE_MAX, "3000"); },
       [&](CBlockObj& b) { return gain(b, 3.0) && static_cast<CBlockAnalog&>(b).m_nRangeMax == 3000; }},
      {"PI controller, gain", 818, [&](CWnd* p) { type(p, IDC_GAIN, "0.5"); },
       [&](CBlockObj& b) { return gain(b, 0.5); }},
      {"PWM, range", 819, [&](CWnd* p) { type(p, IDC_RANGE_MAX, "2000"); },
       [&](CBlockObj& b) { return static_cast<CBlockAnalog&>(b).m_nRangeMax == 2000; }},
      {"data log, an item added", 911,
       [](CWnd* p) {
         auto* list = qobject_cast<QListWidget*>(p->GetDlgItem(static_cast<int>(IDC_DL_BLOCKS))->GetWidget());
         const QList<QListWidgetItem*> found = list->findItems("AQ001", Qt::MatchStartsWith);
         ASSERT_FALSE(found.isEmpty());
         list->setCurrentItem(found.front());
         qobject_cast<QAbstractButton*>(p->GetDlgItem(static_cast<int>(IDC_DL_ADD))->GetWidget())->click();
       },
       [](CBlockObj& b) {
         auto& log = static_cast<CBlockDataLog&>(b);
         return log.m_aItems.GetSize() == 1 && log.m_aItems[0].m_strItemText.Left(5) == CString(u"AQ001");
       }},
  };
  for (const Case& c : cases)
    for (int nButton : {static_cast<int>(ID_APPLY_NOW), static_cast<int>(IDOK)}) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(nButton == IDOK ? "OK, then simulation left" : "Apply, closed while running");
      CTestAnswers::Reset();
      CBlockObj* b = SavedProgramWith(ID_FILE_NEW, c.nType);
      ASSERT_NE(b, nullptr);
      const int nId = b->m_nId;
      const std::string saved = Read(m_file);
      EnterSimulation();
      CAllPropertySheet* sheet = OpenRunningSheet(b);
      ASSERT_NE(sheet, nullptr);
      c.change(sheet->m_pFamilyPage);
      Press(sheet, nButton);
      EXPECT_TRUE(c.holds(*b)) << "the running block took the change";
      ExpectMarkedExactlyWhenChanged(true);
      if (nButton == IDOK) {
        EXPECT_EQ(View()->FindBlockSheet(nId), nullptr) << "OK closed the sheet";
        LeaveSimulation();
        ExpectMarkedExactlyWhenChanged(true);
      }
      EXPECT_EQ(CloseAnswering(IDYES), 1u) << "closing asks";
      ASSERT_EQ(View(), nullptr);
      EXPECT_NE(Read(m_file), saved) << "Yes wrote the file";
      CBlockObj* again = Reopen(nId);
      ASSERT_NE(again, nullptr);
      EXPECT_TRUE(c.holds(*again)) << "the file holds the change";
      ExpectTheRule(false);
    }
}

// Apply on the running program's sheet of every family: with nothing
// changed the program is as it was, but for the stairway lighting switch,
// whose page shows a new block the standard pre-warning times of its time
// base in place of the block's own, and Apply writes what it shows; with a
// field changed the program is changed.
TEST_F(SimWalk, ApplyOnTheRunningSheetOfEveryFamilyFollowsTheRule) {
  Start();
  const auto types = OneTypePerFamily();
  ASSERT_GT(types.size(), 30u);
  std::set<int> changedByAnUnchangedApply;
  for (const auto& [nNew, nType] : types) {
    SCOPED_TRACE(nType);
    CTestAnswers::Reset();
    CBlockObj* b = SavedProgramWith(nNew, nType);
    ASSERT_NE(b, nullptr);
    EnterSimulation();
    CPropertySheet* sheet = RunningSheet(b);
    ASSERT_NE(sheet, nullptr);
    Press(sheet, ID_APPLY_NOW);
    const bool bDiffers = Differs();
    EXPECT_EQ(Doc()->IsModified() != FALSE, bDiffers) << "Apply with nothing changed";
    if (bDiffers) changedByAnUnchangedApply.insert(nType);
    const std::string what = ChangeOneField(*sheet);
    SCOPED_TRACE(what);
    Press(sheet, ID_APPLY_NOW);
    if (bDiffers) {
      EXPECT_TRUE(Doc()->IsModified());
      EXPECT_EQ(CloseAnswering(IDNO), 1u);
    } else {
      ExpectTheRule(true);
    }
  }
  EXPECT_EQ(changedByAnUnchangedApply, std::set<int>{408});
}

// A value on the message display of a running program, changed in its
// popup (a double click on the value, a new number, Enter), changes the
// block: the program is changed.
TEST_F(SimWalk, AValueChangedOnTheMessageDisplayIsKept) {
  Start();
  Command(ID_FILE_NEW);
  CBlockObj* in = Add(BLOCK_TYPE_IN, 60, 60);
  auto* msg = static_cast<CBlockMSGTEXT*>(Add(BLOCK_TYPE_MSGTEXT, 220, 60));
  CBlockObj* timer = Add(400, 220, 200);
  ASSERT_TRUE(in && msg && timer);
  Wire(in, msg, 0);
  imagefields::Par1(*timer) = 1;
  imagefields::Par1Sub(*timer) = 2;
  imagefields::TimeBase1(*timer) = 2;
  // The timer's time on line 2 of the message.
  auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
  w->m_nLine = 2;
  w->m_nColumn = 3;
  w->m_nWidth = 7;
  w->m_nKind = 1;
  w->m_pBlock = timer;
  w->m_nBlockId = timer->m_nId;
  w->m_nParamId = 4;
  msg->m_aWidgets[0].Add(w);
  SaveAfterARun("walk.qfb");
  ASSERT_FALSE(HasFatalFailure());

  EnterSimulation();
  Click(Centre(in));  // the message goes on show
  ASSERT_TRUE(input::WaitFor([&] { return View()->m_pMsgTextSheet != nullptr; }));
  ExpectMarkedExactlyWhenChanged(false);
  auto* display = dynamic_cast<CPropertySheet*>(View()->m_pMsgTextSheet);
  ASSERT_NE(display, nullptr);
  auto* page = dynamic_cast<CMsgTxtDisplay*>(display->GetActivePage());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->m_Grid.m_arLineWidgets[0].GetSize(), 1);
  const RECT rc = static_cast<CWidget*>(page->m_Grid.m_arLineWidgets[0][0])->m_rect;
  QWidget* grid = page->m_Grid.GetWidget();
  const QPoint at(rc.left + 3, rc.top + 3);
  input::Mouse(grid, QEvent::MouseButtonPress, at);
  input::Mouse(grid, QEvent::MouseButtonRelease, at);
  input::Mouse(grid, QEvent::MouseButtonDblClick, at);
  input::Mouse(grid, QEvent::MouseButtonRelease, at);
  Pump();
  CMsgTxtDetail* popup = page->m_Grid.m_pValuePopup;
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->m_pEditValue, nullptr);
  QWidget* edit = popup->m_pEditValue->GetWidget();
  edit->setFocus();
  while (popup->m_pEditValue->GetWindowTextLength() > 0) input::Key(edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
  input::Type(edit, "25");
  input::Key(edit, Qt::Key_Return, Qt::NoModifier, "\r");
  Pump();
  EXPECT_EQ(page->m_Grid.m_pValuePopup, nullptr);
  EXPECT_EQ(imagefields::Par1(*timer), 25);
  ExpectMarkedExactlyWhenChanged(true);
  LeaveSimulation();
  ExpectTheRule(true);
}

// I1 -> Q1 and an analog input, run with I1 switched on and the analog
// input's value moved: the run changes nothing a save writes, whether the
// program is closed after simulation was left or while it still runs.
TEST_F(SimWalk, ARunWithInputsSwitchedChangesNothing) {
  Start();
  for (bool bLeaveFirst : {true, false}) {
    SCOPED_TRACE(bLeaveFirst ? "simulation left, then closed" : "closed while running");
    CTestAnswers::Reset();
    Command(ID_FILE_NEW);
    CBlockObj* in = Add(BLOCK_TYPE_IN, 60, 60);
    CBlockObj* out = Add(BLOCK_TYPE_OUT, 300, 60);
    CBlockObj* ai = Add(BLOCK_TYPE_ANALOGIN, 60, 200);
    ASSERT_TRUE(in && out && ai);
    Wire(in, out, 0);
    SaveAfterARun("walk.qfb");
    ASSERT_FALSE(HasFatalFailure());

    EnterSimulation();
    Click(Centre(in));
    EXPECT_TRUE(input::WaitFor([&] { return out->m_nOutput == 1; })) << "the run lights Q1";
    Click(Centre(ai));
    auto* slider = dynamic_cast<CAnalogSliderDlg*>(View()->m_pValueWnd);
    ASSERT_NE(slider, nullptr);
    slider->m_slider.GetSlider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    slider->m_slider.GetSlider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(ai->m_nSimValue, 200);
    EXPECT_TRUE(input::WaitFor([&] { return ai->m_nAnalogValue == 200; })) << "the run sees the value";
    ExpectMarkedExactlyWhenChanged(false);
    if (bLeaveFirst) LeaveSimulation();
    ExpectTheRule(false);
  }
}

// An analog input takes its range from the blocks it feeds when simulation
// starts, which writes the range into the input: a run of a program saved
// before any run, with nothing changed, asks nothing at closing, whether the
// program is closed after simulation was left or while it still runs.
TEST_F(SimWalk, ARunThatInfersAnAnalogInputsRangeChangesNothing) {
  Start();
  for (bool bLeaveFirst : {true, false}) {
    SCOPED_TRACE(bLeaveFirst ? "simulation left, then closed" : "closed while running");
    CTestAnswers::Reset();
    Command(ID_FILE_NEW);
    CBlockObj* ai = Add(BLOCK_TYPE_ANALOGIN, 60, 60);
    auto* cmp = static_cast<CBlockAnalog*>(Add(803, 220, 60));
    ASSERT_TRUE(ai && cmp);
    Wire(ai, cmp, 0);
    cmp->m_nRangeMin = 0;
    cmp->m_nRangeMax = 200;
    Save("walk.qfb");
    ASSERT_FALSE(HasFatalFailure());
    EnterSimulation();
    EXPECT_EQ(ai->m_nMinValue, 0);
    EXPECT_EQ(ai->m_nMaxValue, 200) << "the run took the comparator's range";
    EXPECT_FALSE(Doc()->IsModified());
    if (bLeaveFirst) LeaveSimulation();
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(CloseAnswering(IDNO), 0u) << "closing asks nothing";
    EXPECT_EQ(View(), nullptr);
  }
}

// An edit made before a run stays a change after it: closing asks, and Yes
// writes the edit, whether the program is closed after simulation was left
// or while it still runs.
TEST_F(SimWalk, AnEditBeforeARunIsKept) {
  Start();
  for (bool bLeaveFirst : {true, false}) {
    SCOPED_TRACE(bLeaveFirst ? "simulation left, then closed" : "closed while running");
    CTestAnswers::Reset();
    CBlockObj* b = SavedProgramWith(ID_FILE_NEW, BLOCK_TYPE_DPR);
    ASSERT_NE(b, nullptr);
    const int nId = b->m_nId;
    CTestAnswers::PushDialog([](CDialog& d) {
      EXPECT_EQ(ChangeOneField(d), "retentivity");
      return IDOK;
    });
    DoubleClick(Centre(b));
    ASSERT_EQ(CTestAnswers::Pending(), 0u);
    const int nRetentive = blockfields::Param2(*b);
    ExpectMarkedExactlyWhenChanged(true);
    EnterSimulation();
    EXPECT_TRUE(Doc()->IsModified());
    if (bLeaveFirst) LeaveSimulation();
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(CloseAnswering(IDYES), 1u) << "closing asks";
    ASSERT_EQ(View(), nullptr);
    CBlockObj* again = Reopen(nId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(blockfields::Param2(*again), nRetentive) << "Yes wrote the edit";
    ExpectTheRule(false);
  }
}

// On a running block's sheet, Apply with a field changed is one undo step;
// OK after it with nothing changed since, and an Apply that changes
// nothing, make none.
TEST_F(SimWalk, AnApplyOrOkThatChangesNothingIsNoUndoStep) {
  Start();
  for (bool bChangeFirst : {true, false}) {
    SCOPED_TRACE(bChangeFirst ? "Apply with a change, then OK" : "Apply and OK with nothing changed");
    CTestAnswers::Reset();
    CBlockObj* b = SavedProgramWith(ID_FILE_NEW, BLOCK_TYPE_DPR);
    ASSERT_NE(b, nullptr);
    EnterSimulation();
    const int nSteps = Doc()->m_undo.GetCurrentIndex();
    CAllPropertySheet* sheet = OpenRunningSheet(b);
    ASSERT_NE(sheet, nullptr);
    if (bChangeFirst) EXPECT_EQ(ChangeOneField(*sheet), "retentivity");
    Press(sheet, ID_APPLY_NOW);
    EXPECT_EQ(Doc()->m_undo.GetCurrentIndex(), nSteps + (bChangeFirst ? 1 : 0));
    Press(sheet, IDOK);
    EXPECT_EQ(View()->FindBlockSheet(b->m_nId), nullptr) << "OK closed the sheet";
    EXPECT_EQ(Doc()->m_undo.GetCurrentIndex(), nSteps + (bChangeFirst ? 1 : 0)) << "OK made no step";
    LeaveSimulation();
    ExpectTheRule(bChangeFirst);
  }
}

// A running contact's sheet: an Apply that puts the contact on another
// input is one undo step and a change, and the OK after it, which changes
// nothing more, makes no second step; an Apply and OK with nothing changed
// make none at all.
TEST_F(SimWalk, ALadderSheetsOkAfterItsApplyIsNoSecondUndoStep) {
  Start();
  for (bool bRelink : {true, false}) {
    SCOPED_TRACE(bRelink ? "Apply with the contact put on another input, then OK" : "Apply and OK with nothing changed");
    CTestAnswers::Reset();
    m_file = m_dir / "rung.qld";  // bus - I1 - Q1
    ASSERT_TRUE(simtest::SaveOneRungLadder(CString::FromUtf8(m_file.string()), {100, 60}, {200, 60}));
    ASSERT_NE(m_app->OpenDocumentFile(CString::FromUtf8(m_file.string())), nullptr);
    Pump();
    ASSERT_TRUE(Doc() && Doc()->IsLadder());
    SaveAfterARun("walk.qld");
    ASSERT_FALSE(HasFatalFailure());
    CBlockObj* c = nullptr;
    for (CObject* o : Doc()->m_blockList)
      if (static_cast<CBlockObj*>(o)->m_nType == 700) c = static_cast<CBlockObj*>(o);
    ASSERT_NE(c, nullptr);
    EnterSimulation();
    const int nSteps = Doc()->m_undo.GetCurrentIndex();
    CPropertySheet* sheet = RunningSheet(c);
    ASSERT_NE(sheet, nullptr);
    if (bRelink) {
      auto* find = qobject_cast<QLineEdit*>(sheet->GetPage(0)->GetDlgItem(IDC_LAD_FIND)->GetWidget());
      find->setFocus();
      input::Type(find, "I002");
    }
    Press(sheet, ID_APPLY_NOW);
    EXPECT_EQ(c->m_nLinkId, bRelink ? 102 : 100);
    EXPECT_EQ(Doc()->m_undo.GetCurrentIndex(), nSteps + (bRelink ? 1 : 0));
    Press(sheet, IDOK);
    EXPECT_EQ(View()->FindBlockSheet(c->m_nId), nullptr) << "OK closed the sheet";
    EXPECT_EQ(Doc()->m_undo.GetCurrentIndex(), nSteps + (bRelink ? 1 : 0)) << "OK made no step";
    LeaveSimulation();
    ExpectTheRule(bRelink);
  }
}

// Device->PC: the program read from the controller, blocks without wires
// that fit one page, opens in a new window that has something to save.
TEST_F(SimWalk, AnUploadedProgramIsChanged) {
  constexpr int kPort = 47;
  simdev::SimController device;
  if (!device.IsReady()) GTEST_SKIP() << "no pseudo-terminal";
  RegisterSerialPortPath(kPort, device.SlavePath());
  struct Unregister {
    ~Unregister() { RegisterSerialPortPath(kPort, ""); }
  } unregister;
  Start();
  // The controller holds three function blocks, none wired.
  Command(ID_FILE_NEW);
  ASSERT_NE(Add(BLOCK_TYPE_AND, 340, 80), nullptr);
  ASSERT_NE(Add(BLOCK_TYPE_OR, 340, 160), nullptr);
  ASSERT_NE(Add(BLOCK_TYPE_DPR, 340, 240), nullptr);
  CFenraCoreRule rule;
  ASSERT_TRUE(BuildDownloadImage(Doc(), &rule));
  const int nProgram = rule.GetProgramSize();
  std::vector<BYTE> image(static_cast<size_t>(XFER_SECTIONS_SIZE + nProgram));
  std::copy_n(rule.GetSectionsXmit(), XFER_SECTIONS_SIZE, image.begin());
  std::copy_n(rule.GetProgramXmit(), nProgram, image.begin() + XFER_SECTIONS_SIZE);
  device.SetImage(image, {});
  device.SetProgramSize(static_cast<WORD>(image.size() / 2), 0);
  Doc()->SetModifiedFlag(FALSE);
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Children(), 0);

  Frame()->m_nComPort = kPort;
  Frame()->m_nTransferPausePercent = 0;
  Frame()->m_transfer.m_nTimeoutPercent = 10;
  Command(32806);  // Device->PC
  ASSERT_EQ(Children(), 1) << Frame()->GetInfoText().ToUtf8();
  EXPECT_EQ(Doc()->m_blockList.GetCount(), 3);
  EXPECT_EQ(Doc()->m_lineList.GetCount(), 0);
  EXPECT_EQ(Doc()->m_nPageLayout[0] * Doc()->m_nPageLayout[1], 1) << "one page";
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(CloseAnswering(IDNO), 1u) << "closing asks";
  EXPECT_EQ(Children(), 0);
}

// LAD Convert to FBD: the converted diagram opens in a new window that has
// something to save; the ladder program is as it was.
TEST_F(SimWalk, ALadderConvertedToAFunctionBlockDiagramIsChanged) {
  // bus - I1 - Q1
  m_file = m_dir / "ladder.qld";
  ASSERT_TRUE(simtest::SaveOneRungLadder(CString::FromUtf8(m_file.c_str()), {100, 40}, {160, 40}));
  Start({CString::FromUtf8(m_file.c_str())});
  ASSERT_NE(Doc(), nullptr);
  CFenraDoc* ladder = Doc();
  ASSERT_TRUE(ladder->IsLadder());
  Save("ladder.qld");  // as this program writes it, its power rail drawn
  ASSERT_FALSE(HasFatalFailure());
  Command(3015);  // LAD Convert to FBD
  ASSERT_EQ(Children(), 2);
  ASSERT_NE(Doc(), ladder);
  EXPECT_FALSE(Doc()->IsLadder());
  EXPECT_GT(Doc()->m_blockList.GetCount(), 0);
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(CloseAnswering(IDNO), 1u) << "closing asks";
  ASSERT_EQ(Doc(), ladder);
  ExpectTheRule(false);
}

// File/Properties, OK with a text changed and OK with nothing changed, in
// edit mode and on a running program.
TEST_F(SimWalk, ProgramPropertiesFollowTheRule) {
  Start();
  for (bool bRunning : {false, true})
    for (bool bChange : {true, false}) {
      SCOPED_TRACE(bRunning ? "running" : "editing");
      SCOPED_TRACE(bChange ? "a text changed" : "nothing changed");
      CTestAnswers::Reset();
      ASSERT_NE(SavedProgramWith(ID_FILE_NEW, BLOCK_TYPE_AND), nullptr);
      if (bRunning) EnterSimulation();
      bool bRan = false;
      CTestAnswers::PushDialog([&](CDialog& d) {
        bRan = true;
        auto& sheet = dynamic_cast<CPropertiesPropSh&>(d);
        if (bChange) sheet.m_pageGeneral.SetDlgItemText(1174, u"Plant");
        for (int i = 0; i < sheet.GetPageCount(); ++i) sheet.SetActivePage(i);
        return IDOK;
      });
      Command(ID_FILE_PROPERTIES);
      EXPECT_TRUE(bRan);
      ExpectTheRule(bChange);
    }
}

}  // namespace

// Writes AI1 -> analog comparator -> Q1 to $FENRA_COMPARATOR_PROGRAM, to try
// a change on the running program by hand.
TEST(SimWalkPrograms, DISABLED_WriteComparatorProgram) {
  AfxEnsureToolkit();
  const char* path = std::getenv("FENRA_COMPARATOR_PROGRAM");
  ASSERT_NE(path, nullptr);
  simtest::SimDoc d;
  CBlockObj* ai = d.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* cmp = d.Add(803);
  CBlockObj* q1 = d.Add(BLOCK_TYPE_OUT);
  ai->m_ptPos = {60, 100};
  cmp->m_ptPos = {220, 100};
  q1->m_ptPos = {400, 100};
  d.Wire(ai, BLOCK_FIRST_OUTPUT, cmp, 0);
  d.Wire(cmp, BLOCK_FIRST_OUTPUT, q1, 0);
  simtest::RouteWires(d.doc);
  ASSERT_TRUE(d.doc.OnSaveDocument(CString::FromUtf8(path)));
}
