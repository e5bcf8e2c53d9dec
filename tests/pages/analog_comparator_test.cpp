// The analog comparator family's page (803-807): the scaling group as a user
// types into it, the sensor changes, OK with its settling of range and gain,
// Undo, the program image, the thresholds by type, the references, the live
// Apply that also gives the feeding input its range, and the geometry.
#include "sheet_fixture.h"

#include <functional>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

#include "blocks/BlockAnalog.h"
#include "blocks/ConnectLine.h"
#include "image/ImageRoundTrip.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "pages/AnalogComparatorPage.h"
#include "pages/SimulationPage.h"
#include "platform/ui/CommCtrl.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"
#include "support/table/Rows.h"

using namespace blockfields;
using sheettest::SheetTest;
using sheettest::Enabled;
using sheettest::FamilyPage;
using sheettest::Shown;
using sheettest::Spin;
using sheettest::Text;

namespace {

// The tests work through a queued lambda: PushDialog first, then DoubleClick, then the checks on
// what the lambda copied into locals. The live Apply test is the exception, since in simulation
// the sheet stays open and is driven directly.
class AnalogComparatorPage : public SheetTest {
 protected:
  CBlockAnalog* AddAnalog(int nType, int x = 200, int y = 100) { return static_cast<CBlockAnalog*>(Add(nType, x, y)); }
  // A wire from an analog input's output to the block's first input.
  void WireInput(CBlockObj* pInput, CBlockObj* pBlock) {
    // A connection is recorded in three places that must agree: the line's block pointers, the
    // line's IDs and pins, and the m_nSrcId entries of both blocks.
    auto* pLine = new CConnectLineObj;
    pLine->m_pSrcBlock = pInput;
    pLine->m_pDstBlock = pBlock;
    pLine->m_nSrcId = pInput->m_nId;
    pLine->m_nDstId = pBlock->m_nId;
    pLine->m_nSrcPin = BLOCK_FIRST_OUTPUT;
    pLine->m_nDstPin = 0;
    pBlock->m_nSrcId[0] = pInput->m_nId;
    // On the output slot, m_nSrcId holds the ID of the block being fed, although on an input slot
    // it holds the feeding one.
    pInput->m_nSrcId[BLOCK_FIRST_OUTPUT] = pBlock->m_nId;
    doc.AddLine(pLine);
  }
  // The position is relative to the parent widget, so two results can be compared only for
  // controls with the same parent.
  static QPoint Place(CWnd* page, UINT nID) { return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->pos(); }
  static void Click(CWnd* page, UINT nID) {
    qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget())->click();
  }
};

// A digit typed over a wholly selected negative number replaces it, as it
// does a positive one; OK stores what was typed.
TEST_F(AnalogComparatorPage, TypingOverASelectedNegativeNumberReplacesIt) {
  CBlockAnalog* a = AddAnalog(803);
  // Two of the three fields start negative and one positive, so both kinds of selected text are
  // typed over.
  a->m_nThreshold1 = -500;
  a->m_nThreshold2 = 300;
  a->m_nOffset = -30;
  const int nId = a->m_nId;
  struct Case {
    UINT nID;
    const char* typed;
    QString shown;
  } cases[] = {{IDC_THRESHOLD1, "7", {}}, {IDC_THRESHOLD2, "42", {}}, {IDC_OFFSET, "5", {}}};
  QString offsetBefore;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    offsetBefore = Text(page, IDC_OFFSET);
    for (Case& c : cases) {
      sheettest::TypeFocused(Edit(page, c.nID), c.typed);
      c.shown = Text(page, c.nID);
    }
    // The last field is typed over with a negative number in it again.
    sheettest::TypeFocused(Edit(page, IDC_THRESHOLD2), "-8");
    // Replaces the -8 just typed, so the stored second threshold must be 9 and not the 42 from the
    // loop.
    sheettest::TypeFocused(Edit(page, IDC_THRESHOLD2), "9");
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(offsetBefore, "-30");
  // Compares the text the field showed directly after typing; leftover digits or a leftover sign
  // would make it differ.
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.typed) << c.nID;
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_nThreshold1, 7);
  EXPECT_EQ(a->m_nThreshold2, 9);
}

// 4...20 mA: the range typed gives gain and offset; gain typed moves the
// range back. OK stores them, the program image keeps them, Undo restores.
TEST_F(AnalogComparatorPage, RangeAndGainFollowEachOtherAndAreStored) {
  // The expected numbers fit a 4...20 mA signal that runs from 200 to 1000, a span of 800. Gain is
  // the range's span divided by 800, and a limit is the signal's end times gain plus offset. The
  // starting values agree: (500 - 100) / 800 = 0.5, and 200 * 0.5 + 0 = 100.
  CBlockAnalog* a = AddAnalog(803);
  a->m_nSensor = pagerules::SENSOR_4_20MA;
  a->m_nRangeMin = 100;
  a->m_nRangeMax = 500;
  a->m_dGain = 0.5;
  a->m_nOffset = 0;
  pView->SaveUndoSnapshot();
  const int nId = a->m_nId;
  QString afterMax, afterRange[2], afterGain[2];
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    // The range is now 100 to 1000, so 900 / 800 = 1.125 is shown as 1.13. The offset fits the
    // rounded gain at the upper end: 1000 - 1.13 * 1000 = -130.
    sheettest::TypeFocused(Edit(page, IDC_RANGE_MAX), "1000");
    afterMax = Text(page, IDC_GAIN) + " " + Text(page, IDC_OFFSET);
    // With 0 to 1000 the gain is exactly 1000 / 800 = 1.25 and the offset is 1000 - 1250 = -250.
    sheettest::TypeFocused(Edit(page, IDC_RANGE_MIN), "0");
    afterRange[0] = Text(page, IDC_GAIN);
    afterRange[1] = Text(page, IDC_OFFSET);
    // Typing a gain leaves the offset at -250 and moves both limits: 200 * 2 - 250 = 150 and 1000
    // * 2 - 250 = 1750.
    sheettest::TypeFocused(Edit(page, IDC_GAIN), "2");
    afterGain[0] = Text(page, IDC_RANGE_MIN);
    afterGain[1] = Text(page, IDC_RANGE_MAX);
    sheettest::TypeFocused(Edit(page, IDC_THRESHOLD1), "700");
    sheettest::TypeFocused(Edit(page, IDC_THRESHOLD2), "-300");
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(afterMax, "1.13 -130");
  EXPECT_EQ(afterRange[0], "1.25");
  EXPECT_EQ(afterRange[1], "-250");
  EXPECT_EQ(afterGain[0], "150");
  EXPECT_EQ(afterGain[1], "1750");
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  EXPECT_EQ(a->m_nSensor, pagerules::SENSOR_4_20MA);
  EXPECT_EQ(a->m_nRangeMin, 150);
  EXPECT_EQ(a->m_nRangeMax, 1750);
  EXPECT_DOUBLE_EQ(a->m_dGain, 2.0);
  EXPECT_EQ(a->m_nOffset, -250);
  EXPECT_EQ(a->m_nThreshold1, 700);
  EXPECT_EQ(a->m_nThreshold2, -300);

  // The program image carries gain and offset.
  const imagetest::ImageBytes image = imagetest::EncodeImage(&doc);
  // An empty program would make the decode below meaningless, so the test stops here.
  ASSERT_FALSE(image.program.empty());
  CFenraDoc rebuilt;
  {
    CActiveDocumentScope rebuiltScope(&rebuilt);
    ASSERT_TRUE(imagetest::DecodeInto(image, &rebuilt).IsOk());
  }
  // The cast also checks that the decoded block is of the analog class; anything else gives null
  // and ends the test.
  auto* decoded = dynamic_cast<CBlockAnalog*>(rebuilt.FindBlockByNumber(nId));
  ASSERT_NE(decoded, nullptr);
  EXPECT_DOUBLE_EQ(decoded->m_dGain, 2.0);
  EXPECT_EQ(decoded->m_nOffset, -250);
  EXPECT_EQ(decoded->m_nThreshold1, 700);

  // Goes back to the snapshot taken after the fields were set by hand, so the range and gain
  // return to those values and the threshold to a new block's 0.
  pView->OnEditUndo();
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  EXPECT_EQ(a->m_nRangeMax, 500);
  EXPECT_DOUBLE_EQ(a->m_dGain, 0.5);
  EXPECT_EQ(a->m_nThreshold1, 0);
}

// PT100 shows its defaults with the range locked and follows unit and
// resolution; 4...20 mA from there keeps the Minimum; "No sensor" shows gain
// and offset where the range was; Cancel changes nothing.
TEST_F(AnalogComparatorPage, SensorChangesAndCancel) {
  CBlockAnalog* a = AddAnalog(804);
  QString pt100, fahrenheit, toCurrent;
  // The flags start at values that fail the checks. bUnitsHiddenAfter receives whether the unit
  // group is still shown, so it has to end as false.
  bool bLocked = false, bUnitsShownForPt100 = false, bUnitsHiddenAfter = true, bRangeHidden = false;
  bool bGainTakesMinimumsPlace = false, bStillUnmodifiedAfterSameSensor = false;
  QString decimals, preview;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    // Choosing the current entry again must not count as a sensor change, so the gain has to stay
    // at 1.00.
    Choose(Combo(page, IDC_SENSOR), 0);  // the sensor already chosen
    bStillUnmodifiedAfterSameSensor = Text(page, IDC_GAIN) == "1.00";
    // Taken while the range is still visible, because with "No sensor" the gain field is expected
    // at exactly this position.
    const QPoint minPlace = Place(page, IDC_RANGE_MIN);
    // The defaults are -50.0 to 200.0 degrees in tenths. The span of 2500 over a signal span of
    // 1000 gives gain 2.5, and the offset equals the Minimum.
    Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_PT100);
    pt100 = Text(page, IDC_RANGE_MIN) + " " + Text(page, IDC_RANGE_MAX) + " " + Text(page, IDC_GAIN) + " " +
            Text(page, IDC_OFFSET);
    bLocked = !Enabled(page, IDC_RANGE_MIN) && !Enabled(page, IDC_RANGE_MAX) && !Enabled(page, IDC_GAIN) &&
              !Enabled(page, IDC_OFFSET) && !Enabled(page, IDC_GAIN_SPIN);
    bUnitsShownForPt100 = Shown(page, IDC_UNIT_GROUP) && Shown(page, IDC_RESOLUTION_X01);
    // Both limits are converted: -50 °C is -58 °F and 200 °C is 392 °F, in tenths -580 and 3920.
    // The span of 4500 gives gain 4.5.
    Click(page, IDC_FAHRENHEIT);
    fahrenheit = Text(page, IDC_RANGE_MIN) + " " + Text(page, IDC_RANGE_MAX) + " " + Text(page, IDC_GAIN);
    // Whole degrees and Celsius bring the range to -50 to 200, which is what the change to 4...20
    // mA below starts from.
    Click(page, IDC_RESOLUTION_X1);
    Click(page, IDC_CELSIUS);
    // The span of 250 over 800 is 0.3125, rounded to 0.31. The Minimum stays at -50, so the offset
    // is -50 - 0.31 * 200 = -112, and the Maximum gives way from 200 to 0.31 * 1000 - 112 = 198.
    Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_4_20MA);
    toCurrent = Text(page, IDC_RANGE_MIN) + " " + Text(page, IDC_RANGE_MAX) + " " + Text(page, IDC_GAIN) + " " +
                Text(page, IDC_OFFSET);
    bUnitsHiddenAfter = Shown(page, IDC_UNIT_GROUP);
    Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_NONE);
    bRangeHidden = !Shown(page, IDC_RANGE_MIN) && !Shown(page, IDC_RANGE_GROUP);
    bGainTakesMinimumsPlace = Place(page, IDC_GAIN) == minPlace;
    // 5 is more than the field takes and is held at 3, so the preview shows three decimals.
    sheettest::TypeFocused(Edit(page, IDC_DECIMALS), "5");
    decimals = Text(page, IDC_DECIMALS);
    preview = Text(page, IDC_DECIMALS_PREVIEW);
    return IDCANCEL;
  });
  DoubleClick(a);
  EXPECT_TRUE(bStillUnmodifiedAfterSameSensor);
  EXPECT_EQ(pt100, "-500 2000 2.5 -500");
  EXPECT_TRUE(bLocked);
  EXPECT_TRUE(bUnitsShownForPt100);
  EXPECT_EQ(fahrenheit, "-580 3920 4.5");
  EXPECT_EQ(toCurrent, "-50 198 0.31 -112");
  EXPECT_FALSE(bUnitsHiddenAfter);
  EXPECT_TRUE(bRangeHidden);
  EXPECT_TRUE(bGainTakesMinimumsPlace);
  EXPECT_EQ(decimals, "3");
  EXPECT_EQ(preview, "+12.345");
  // After all these changes on the page, Cancel must leave the block with the sensor, range and
  // gain it had before.
  EXPECT_EQ(a->m_nSensor, 0);
  EXPECT_EQ(a->m_nRangeMax, 1000);
  EXPECT_DOUBLE_EQ(a->m_dGain, 1.0);
}

// OK stores a range that agrees with the stored gain: after a rounded gain,
// after a gain held at its bound and after a click on the gain spin while
// another field has the focus.
TEST_F(AnalogComparatorPage, OkStoresARangeThatAgreesWithTheGain) {
  // Each row carries its own user action and the five values OK must leave in the block. Rows
  // start from a new block with range 0 to 1000, gain 1 and offset 0.
  struct Case {
    const char* what;
    std::function<void(CWnd*)> act;
    int min, max;
    double gain;
    int offset;
  } cases[] = {
      {"Maximum 1234", [](CWnd* page) { sheettest::TypeFocused(Edit(page, IDC_RANGE_MAX), "1234"); }, 0, 1230, 1.23, 0},
      {"range beyond gain 10",
       [](CWnd* page) {
         sheettest::TypeFocused(Edit(page, IDC_RANGE_MIN), "-10000");
         // The span of 30000 would need gain 30, which is held at 10. From -10000 that covers
         // 10000, so the Maximum settles at 0.
         sheettest::TypeFocused(Edit(page, IDC_RANGE_MAX), "20000");
       },
       -10000, 0, 10.0, -10000},
      {"gain spin without focus",
       [](CWnd* page) {
         // With the focus on the name, the two spin steps from 1.00 to 1.02 cause no focus change
         // in the gain field. OK itself has to settle the Maximum to 1020.
         sheettest::FocusField(Edit(page, IDC_BLOCK_NAME));
         Spin(page, IDC_GAIN_SPIN, TRUE);
         Spin(page, IDC_GAIN_SPIN, TRUE);
       },
       0, 1020, 1.02, 0},
  };
  ForEachRow(cases, [&](const Case& c) {
    // The row index comes from the address of c, so ForEachRow has to pass the array element
    // itself and not a copy. It gives each row's block its own place.
    CBlockAnalog* a = AddAnalog(803, 100 + 80 * static_cast<int>(&c - cases), 300);
    // Inside the lambda a failed ASSERT leaves only this row, not the whole test.
    ASSERT_NE(a, nullptr);
    CTestAnswers::PushDialog([&](CDialog& d) {
      c.act(FamilyPage(d));
      return IDOK;
    });
    DoubleClick(a);
    EXPECT_EQ(a->m_nRangeMin, c.min) << c.what;
    EXPECT_EQ(a->m_nRangeMax, c.max) << c.what;
    EXPECT_DOUBLE_EQ(a->m_dGain, c.gain) << c.what;
    EXPECT_EQ(a->m_nOffset, c.offset) << c.what;
  });
}

// The rows depend on both type and hardware model. Type 806 shows only its second threshold with
// 0x5088, but both thresholds, the reference buttons and the retentivity box with 0x5188.
TEST_F(AnalogComparatorPage, ThresholdRowsByTypeAndGeneration) {
  struct Case {
    int type;
    WORD model;
    bool row1, row2, refs, retentivity;
    const char* label2;
  } cases[] = {
      {805, 0x5188, false, false, false, false, ""},
      {806, 0x5088, false, true, false, false, "Threshold(difference)"},
      {806, 0x5188, true, true, true, true, "Threshold 2(lower: -)"},
      {807, 0x5188, true, true, false, false, "Differential"},
      {803, 0x5088, true, true, false, false, "Off"},
  };
  for (const Case& c : cases) {
    // The model belongs to the document and not to the block, so it is set again for each row
    // before the dialog opens.
    doc.m_hardware.SetModel(c.model);
    CBlockAnalog* a = AddAnalog(c.type, 100 + 60 * static_cast<int>(&c - cases), 300);
    a->m_nThreshold1 = 11;
    a->m_nThreshold2 = 22;
    bool row1 = false, row2 = false, refs = false, retentivity = false;
    QString label2;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      row1 = Shown(page, IDC_THRESHOLD1);
      row2 = Shown(page, IDC_THRESHOLD2);
      refs = Shown(page, IDC_THRESHOLD1_REFERENCE) || Shown(page, IDC_THRESHOLD2_REFERENCE);
      retentivity = Shown(page, IDC_RETENTIVITY);
      // Read only when the row is visible, so for type 805 the label stays empty as its table row
      // expects.
      if (row2) label2 = Text(page, IDC_THRESHOLD2_LABEL);
      if (c.type == 806) sheettest::TypeFocused(Edit(page, IDC_THRESHOLD2), "25000");  // held at 20000
      return IDOK;
    });
    DoubleClick(a);
    const std::string what = std::to_string(c.type) + " " + std::to_string(c.model);
    EXPECT_EQ(row1, c.row1) << what;
    EXPECT_EQ(row2, c.row2) << what;
    EXPECT_EQ(refs, c.refs) << what;
    EXPECT_EQ(retentivity, c.retentivity) << what;
    EXPECT_EQ(label2.toStdString(), c.label2) << what;
    // For type 805, and for 806 with 0x5088, the first threshold has no visible field. OK must
    // still leave its 11 alone.
    EXPECT_EQ(a->m_nThreshold1, 11) << what << ": a hidden threshold travels unchanged";
    EXPECT_EQ(a->m_nThreshold2, c.type == 806 ? 20000 : 22) << what;
  }
}

// The minus sign may be typed into both thresholds of every type; the
// watchdog, whose thresholds start at 0, then holds a negative value at 0.
TEST_F(AnalogComparatorPage, MinusSignIsTypedAndTheWatchdogHoldsItAtZero) {
  // Both 806 rows turn "-5" into 0. The 803 and 804 rows keep -5, which shows that the limit
  // belongs to the type and not to the typing.
  struct Case {
    int type;
    UINT edit;
    const char* shown;
    int stored;
  } cases[] = {
      {806, IDC_THRESHOLD1, "0", 0},
      {806, IDC_THRESHOLD2, "0", 0},
      {803, IDC_THRESHOLD1, "-5", -5},
      {804, IDC_THRESHOLD2, "-5", -5},
  };
  for (const Case& c : cases) {
    CBlockAnalog* a = AddAnalog(c.type, 100 + 60 * static_cast<int>(&c - cases), 300);
    a->m_nThreshold1 = 11;
    a->m_nThreshold2 = 22;
    QString sign, shown;
    CTestAnswers::PushDialog([&](CDialog& d) {
      QLineEdit* e = Edit(FamilyPage(d), c.edit);
      // The sign is typed on its own and read back before the digit follows, because a field that
      // checked its range too early would already reject the lone "-".
      sheettest::TypeFocused(e, "-");
      sign = e->text();
      // Plain typing continues after the sign; another TypeFocused would replace it.
      input::Type(e, "5");
      shown = e->text();
      return IDOK;
    });
    DoubleClick(a);
    const std::string what = std::to_string(c.type) + " " + std::to_string(c.edit);
    EXPECT_EQ(sign, "-") << what;
    EXPECT_EQ(shown, c.shown) << what;
    EXPECT_EQ(c.edit == IDC_THRESHOLD1 ? a->m_nThreshold1 : a->m_nThreshold2, c.stored) << what;
  }
}

// A referenced threshold is stored as 0 beside its block; switched off, the
// block is forgotten.
TEST_F(AnalogComparatorPage, ThresholdTakesAReferencedBlock) {
  CBlockObj* pCounter = Add(800, 400, 100);
  CBlockAnalog* a = AddAnalog(803);
  // A nonzero start value, so the 0 expected after referencing shows that OK really cleared the
  // number.
  a->m_nThreshold1 = 40;
  QString entry;
  bool bComboShown = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    Button(page, IDC_THRESHOLD1_REFERENCE)->click();
    bComboShown = Shown(page, IDC_THRESHOLD1_BLOCK) && !Shown(page, IDC_THRESHOLD1);
    entry = Combo(page, IDC_THRESHOLD1_BLOCK)->currentText();
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_TRUE(bComboShown);
  // The list names a block by its ID minus 9000, so ID 9001 would appear as "B1".
  EXPECT_TRUE(entry.startsWith(QString("B%1").arg(pCounter->m_nId - 9000))) << entry.toStdString();
  EXPECT_EQ(a->m_pRefBlock[0], pCounter);
  // Param8 marks the first threshold as referenced and must change together with the block
  // pointer, here to 1 and in the second dialog back to 0.
  EXPECT_EQ(Param8(*a), 1);
  EXPECT_EQ(a->m_nThreshold1, 0);

  // The sheet now opens with the reference already on, so the same click switches it off.
  CTestAnswers::PushDialog([&](CDialog& d) {
    Button(FamilyPage(d), IDC_THRESHOLD1_REFERENCE)->click();
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(a->m_pRefBlock[0], nullptr);
  EXPECT_EQ(Param8(*a), 0);
}

// Apply in simulation: the running block takes the new threshold and range
// at once, the analog input that feeds it takes that range, one undo step.
TEST_F(AnalogComparatorPage, LiveApplyChangesTheRunningBlockAndTheInputRange) {
  CBlockObj* ai = Add(608, 50, 100);
  CBlockAnalog* a = AddAnalog(803);
  // The input can take over the comparator's range only through this wire, so it has to exist
  // before the simulation starts.
  WireInput(ai, a);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(a);
  CAllPropertySheet* sheet = OpenSheet(a->m_nId);
  ASSERT_NE(sheet, nullptr);
  CWnd* page = sheet->m_pFamilyPage;
  // Counted after the sheet is open, so the difference at the end belongs to Apply alone.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  // The Maximum of 2000 over a signal span of 1000 gives the gain of 2.0 checked below, although
  // no gain was typed.
  sheettest::TypeFocused(Edit(page, IDC_RANGE_MAX), "2000");
  sheettest::TypeFocused(Edit(page, IDC_THRESHOLD1), "1500");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(a->m_nThreshold1, 1500);
  EXPECT_EQ(a->m_nRangeMax, 2000);
  EXPECT_DOUBLE_EQ(a->m_dGain, 2.0);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
  int lo = 0, hi = 0;
  // Asks for the range of the input, not of the comparator. hi starts at 0, so the 2000 must come
  // from the applied page.
  pView->GetAnalogRange(ai, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 2000);
}

// Lays out the five types in English and then in Chinese. Type 803 is also measured in the states
// that move or swap controls: PT100, no sensor and both thresholds referenced.
TEST_F(AnalogComparatorPage, PageKeepsItsGeometryInBothLanguages) {
  Add(800, 400, 300);
  // The language is a global shared with other tests, so it is kept here and put back at the end.
  const int nLanguage = g_nUILanguage;
  for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
    g_nUILanguage = nUi;
    if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
    const std::string lang = nUi == UI_LANGUAGE_CHINESE ? " zh" : " en";
    for (int nType = 803; nType <= 807; ++nType) {
      // The comparison counts as 0 or 1, so the Chinese blocks lie 100 lower than the English
      // ones, and the type spreads them sideways.
      CBlockAnalog* a = AddAnalog(nType, 60 * (nType - 800), 100 + 100 * (nUi == UI_LANGUAGE_CHINESE));
      CTestAnswers::PushDialog([&](CDialog& d) {
        CWnd* page = FamilyPage(d);
        const std::string what = std::to_string(nType) + lang;
        sheettest::ExpectPageGeometry(page, what.c_str());
        if (nType == 803) {
          Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_PT100);
          sheettest::ExpectPageGeometry(page, (what + " PT100").c_str());
          Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_NONE);
          sheettest::ExpectPageGeometry(page, (what + " no sensor").c_str());
          // Both thresholds can be referenced because the counter added at the start gives their
          // lists an entry.
          Button(page, IDC_THRESHOLD1_REFERENCE)->click();
          Button(page, IDC_THRESHOLD2_REFERENCE)->click();
          sheettest::ExpectPageGeometry(page, (what + " referenced").c_str());
        }
        return IDCANCEL;
      });
      DoubleClick(a);
    }
  }
  g_nUILanguage = nLanguage;
  // Empties the Chinese table filled above, so that its texts do not stay behind for later tests.
  g_mapChineseText.RemoveAll();
}

}  // namespace

namespace {

// The hints follow the controls: with "No sensor" the gain's hint lies where
// the gain now is, and the hidden range has none.
TEST_F(AnalogComparatorPage, HintsFollowTheMovedControls) {
  CBlockAnalog* a = AddAnalog(803);
  QString atGain, atOffset, atMaximumAgain;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = dynamic_cast<CBlockPage*>(FamilyPage(d));
    sheettest::FocusField(Edit(page, IDC_BLOCK_NAME));
    Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_NONE);
    // Measures the control at the time of the call, so after a sensor change it gives the new
    // place. The rectangle is converted from screen to page coordinates before the hint lookup.
    auto centre = [&](UINT nID) {
      CRect rc;
      page->GetDlgItem(static_cast<int>(nID))->GetWindowRect(&rc);
      page->ScreenToClient(&rc);
      return rc.CenterPoint();
    };
    // When no hint lies at that point the string stays empty, and the comparison after the dialog
    // reports it.
    if (CBalloonTipTool* t = page->m_tip.ToolFromPoint(centre(IDC_GAIN))) atGain = QString::fromStdU16String(page->m_tip.GetToolText(t).GetString());
    if (CBalloonTipTool* t = page->m_tip.ToolFromPoint(centre(IDC_OFFSET))) atOffset = QString::fromStdU16String(page->m_tip.GetToolText(t).GetString());
    // Brings the range back, so the Maximum must have its hint again after having been hidden.
    Choose(Combo(page, IDC_SENSOR), pagerules::SENSOR_0_10V);
    if (CBalloonTipTool* t = page->m_tip.ToolFromPoint(centre(IDC_RANGE_MAX))) atMaximumAgain = QString::fromStdU16String(page->m_tip.GetToolText(t).GetString());
    return IDCANCEL;
  });
  DoubleClick(a);
  EXPECT_EQ(atGain, "Number between -10.00 and 10.00");
  EXPECT_EQ(atOffset, "Number between -10000 and 10000");
  EXPECT_EQ(atMaximumAgain, "Number between -10000 and 20000");
}

}  // namespace

namespace {

// The input simulation page of an analog input that feeds a comparator:
// its range hint is the comparator's measurement range, and its value
// fields take whole numbers only.
TEST_F(AnalogComparatorPage, FeedingInputsSimulationPageHintsTheComparatorsRange) {
  // The sheet opened here belongs to the input, while the limits expected in its hint are set on
  // the comparator, so the wire is what links the two.
  CBlockObj* ai = Add(608, 50, 100);
  CBlockAnalog* a = AddAnalog(803);
  a->m_nRangeMin = -200;
  a->m_nRangeMax = 1800;
  WireInput(ai, a);
  QString hint, typed;
  CTestAnswers::PushDialog([&](CDialog& d) {
    // A cast to a reference throws if the sheet is of another class, so no null check is needed.
    auto& sheet = dynamic_cast<CAllPropertySheet&>(d);
    // The simulation page is brought to the front before its controls are clicked and focused.
    sheet.SetActivePage(sheet.m_pSimulationPage);
    CSimulation& sim = *sheet.m_pSimulationPage;
    // Switches the automatic range off before the Minimum's hint and the Maximum field are tried.
    qobject_cast<QAbstractButton*>(sim.GetDlgItem(IDC_SIM_AUTORANGE)->GetWidget())->click();  // off
    sheettest::FocusField(Edit(&sim, IDC_SIM_CURRENT));
    CRect rc;
    sim.GetDlgItem(IDC_SIM_MIN)->GetWindowRect(&rc);
    sim.ScreenToClient(&rc);
    if (CBalloonTipTool* t = sim.m_tip.ToolFromPoint(rc.CenterPoint()))
      hint = QString::fromStdU16String(sim.m_tip.GetToolText(t).GetString());
    // The letter and the decimal point are dropped as they are typed, while the sign and digits
    // stay, which leaves "-125".
    sheettest::TypeFocused(Edit(&sim, IDC_SIM_MAX), "-1x2.5");
    typed = Edit(&sim, IDC_SIM_MAX)->text();
    return IDCANCEL;
  });
  DoubleClick(ai);
  EXPECT_EQ(hint, "Number between -200 and 1800");
  EXPECT_EQ(typed, "-125");
}

}  // namespace
