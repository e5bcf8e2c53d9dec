// The average value page (822): the sampling time and the samples held by
// time base as a user types and switches, stored, kept by the program
// image and undone; the live Apply; the geometry.
#include "sheet_fixture.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <string>

#include "blocks/BlockAnalog.h"
#include "image/ImageRoundTrip.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "pages/AverageValuePage.h"
#include "pages/core/AverageRules.h"

using namespace blockfields;
using sheettest::FamilyPage;
using sheettest::Shown;
using sheettest::SheetTest;
using sheettest::Text;

namespace {

// Checks how the page keeps the sampling time and the number of samples within the limits of the
// chosen time base. A test presets the block's parameters, queues a lambda that types into the
// modal sheet, and reads the parameters back after DoubleClick has closed it. The sampling time
// limits the samples, so the order of typing matters: base first, then time, then samples. The
// live test enters simulation instead and presses Apply on a sheet that stays open.
class AvgValPage : public SheetTest {
 protected:
  // The cast is unchecked and relies on type 822 being created as a CBlockAnalog.
  CBlockAnalog* AddAverage(int x = 200, int y = 100) { return static_cast<CBlockAnalog*>(Add(822, x, y)); }
  // Joins both fields into one text such as "2 12000", so that a single comparison covers the
  // pair.
  static QString Sampling(CWnd* page) { return Text(page, IDC_AVG_SAMPLING) + " " + Text(page, IDC_AVG_SAMPLES); }
};

TEST_F(AvgValPage, SamplingIsHeldStoredKeptByTheImageAndUndone) {
  CBlockAnalog* a = AddAverage();
  Param6(*a) = pagerules::AVG_DAYS;
  Param5(*a) = 365;
  Param4(*a) = 32767;
  pView->SaveUndoSnapshot();
  const int nId = a->m_nId;
  QString toSeconds, toHours, minutes2, minutes6, zeroSamples;
  bool bReferenceShown = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    bReferenceShown = Shown(page, IDC_AVG_REFERENCE);
    // Leaving days for seconds lowers 365 to 59, and the samples follow at 100 for each second: 59
    // x 100 = 5900.
    Choose(Combo(page, IDC_AVG_TIME_BASE), pagerules::AVG_SECONDS);
    toSeconds = Sampling(page);
    Choose(Combo(page, IDC_AVG_TIME_BASE), pagerules::AVG_DAYS);
    // 100 is accepted for days and only becomes too large with the change to hours, which holds it
    // at 23.
    sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLING), "100");
    Choose(Combo(page, IDC_AVG_TIME_BASE), pagerules::AVG_HOURS);
    toHours = Text(page, IDC_AVG_SAMPLING);
    Choose(Combo(page, IDC_AVG_TIME_BASE), pagerules::AVG_MINUTES);
    sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLING), "2");
    // A minute allows 6000 samples, so 2 minutes hold the 30000 at 12000.
    sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLES), "30000");
    minutes2 = Sampling(page);
    // 6 x 6000 would allow 36000, but the overall maximum of 32767 applies first.
    sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLING), "6");
    sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLES), "32767");
    minutes6 = Sampling(page);
    sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLES), "0");
    zeroSamples = Text(page, IDC_AVG_SAMPLES);
    // The final values lie inside the limits (4 x 6000 = 24000), so OK must store them exactly as
    // typed.
    sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLING), "4");
    sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLES), "20000");
    static_cast<CButton*>(page->GetDlgItem(IDC_AVG_RETENTIVITY))->SetCheck(BST_CHECKED);
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_FALSE(bReferenceShown);
  EXPECT_EQ(toSeconds, "59 5900");
  EXPECT_EQ(toHours, "23");
  EXPECT_EQ(minutes2, "2 12000");
  EXPECT_EQ(minutes6, "6 32767");
  EXPECT_EQ(zeroSamples, "1");
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  EXPECT_EQ(Param6(*a), pagerules::AVG_MINUTES);
  EXPECT_EQ(Param5(*a), 4);
  EXPECT_EQ(Param4(*a), 20000);
  EXPECT_EQ(Param2(*a), 1);

  // Encoded before the undo below, so the image carries the values that OK stored.
  const imagetest::ImageBytes image = imagetest::EncodeImage(&doc);
  CFenraDoc rebuilt;
  {
    // The rebuilt document is the active one only inside these braces; the undo afterwards works
    // on doc again.
    CActiveDocumentScope rebuiltScope(&rebuilt);
    ASSERT_TRUE(imagetest::DecodeInto(image, &rebuilt).IsOk());
  }
  auto* decoded = rebuilt.FindBlockByNumber(nId);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(Param6(*decoded), pagerules::AVG_MINUTES);
  EXPECT_EQ(Param5(*decoded), 4);
  EXPECT_EQ(Param4(*decoded), 20000);

  pView->OnEditUndo();
  // Looked up again by the number saved at the start, so the check does not depend on the block
  // object surviving the undo.
  a = static_cast<CBlockAnalog*>(doc.FindBlockByNumber(nId));
  EXPECT_EQ(Param5(*a), 365);
  EXPECT_EQ(Param6(*a), pagerules::AVG_DAYS);
}

// A block stored with more samples than its base allows (an older file)
// opens held, and OK stores the held count.
TEST_F(AvgValPage, StoredCountAboveTheLimitIsHeldAtOpening) {
  CBlockAnalog* a = AddAverage();
  Param6(*a) = pagerules::AVG_MINUTES;
  Param5(*a) = 1;
  Param4(*a) = 32767;
  QString shown;
  CTestAnswers::PushDialog([&](CDialog& d) {
    // Nothing is typed here: the drop from 32767 to 6000 has to come from opening the page alone.
    shown = Sampling(FamilyPage(d));
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(shown, "1 6000");
  EXPECT_EQ(Param4(*a), 6000);
}

// A text pasted over the number of samples: a number too long for an int is
// held at the base's limit (not wrapped to 1); a sign or a letter is refused.
TEST_F(AvgValPage, PastedLongNegativeAndNonNumericSamplesAreHeldOrRefused) {
  // Both limits are covered: 3 seconds allow 300 samples, while days and hours reach 32767 with a
  // sampling time of 1. 4294967297 is 2 to the power 32 plus 1 and would wrap to 1.
  struct Case {
    int base;
    int sampling;
    const char* paste;
    const char* shown;
  } cases[] = {
      {pagerules::AVG_DAYS, 1, "2147483648", "32767"},
      {pagerules::AVG_HOURS, 1, "99999999999999999999", "32767"},
      {pagerules::AVG_MINUTES, 2, "2147483648", "12000"},
      {pagerules::AVG_SECONDS, 3, "4294967297", "300"},
      {pagerules::AVG_DAYS, 1, "-20", "7"},
      {pagerules::AVG_DAYS, 1, "seven", "7"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.base) + " " + c.paste;
    const int n = static_cast<int>(&c - cases);
    CBlockAnalog* a = AddAverage(100 + 120 * (n % 4), 100 + 120 * (n / 4));
    Param6(*a) = c.base;
    Param5(*a) = c.sampling;
    // The page opens with this 7, which is what a refused paste must leave in the edit.
    Param4(*a) = 7;
    QString shown;
    CTestAnswers::PushDialog([&](CDialog& d) {
      QLineEdit* e = Edit(FamilyPage(d), IDC_AVG_SAMPLES);
      sheettest::FocusField(e);
      e->selectAll();
      QGuiApplication::clipboard()->setText(c.paste);
      input::Key(e, Qt::Key_V, Qt::ControlModifier);
      shown = e->text();
      return IDOK;
    });
    DoubleClick(a);
    EXPECT_EQ(shown, c.shown) << what;
    // The expected number is taken from the shown text, so the page cannot display one count and
    // store another.
    EXPECT_EQ(Param4(*a), QString(c.shown).toInt()) << what;
  }
}

TEST_F(AvgValPage, LiveApplyChangesTheRunningBlock) {
  CBlockAnalog* a = AddAverage();
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(a);
  CAllPropertySheet* sheet = OpenSheet(a->m_nId);
  ASSERT_NE(sheet, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  CWnd* page = sheet->m_pFamilyPage;
  Choose(Combo(page, IDC_AVG_TIME_BASE), pagerules::AVG_SECONDS);
  sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLING), "3");
  // 250 is below the 300 that 3 seconds allow, so it reaches the running block unchanged.
  sheettest::TypeFocused(Edit(page, IDC_AVG_SAMPLES), "250");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param6(*a), pagerules::AVG_SECONDS);
  EXPECT_EQ(Param5(*a), 3);
  EXPECT_EQ(Param4(*a), 250);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(AvgValPage, PageKeepsItsGeometryInBothLanguages) {
  ExpectTypesGeometry({822}, {}, [](CWnd* page, const char* what) { sheettest::ExpectPageGeometry(page, what); });
}

}  // namespace
