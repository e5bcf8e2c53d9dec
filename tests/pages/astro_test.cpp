// The astronomical clock's page (412): the location from the city list, the
// built-in cities read-only, Save, Update and Remove of user cities with
// their messages (kept after Cancel), the coordinate bounds, OK and Undo,
// the live Apply, and the geometry.
#include "sheet_fixture.h"

#include "page_probe.h"
#include "pages/AstroPage.h"
#include "shell/core/AstroCities.h"

using namespace blockfields;
using namespace sheettest;

namespace {

class AstroPage : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    ResetAstroCities(g_astroCities);
  }
  void TearDown() override {
    ResetAstroCities(g_astroCities);
    SheetTest::TearDown();
  }
  static CAstroClock* Page(CDialog& d) {
    return dynamic_cast<CAstroClock*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
  }
  static std::vector<CString> Messages() {
    std::vector<CString> texts;
    for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox)) texts.push_back(r.text);
    return texts;
  }
};

// A new city typed under "User-defined" is saved (75 minutes kept as 59)
// and stays in the list after Cancel; the page then offers Update.
TEST_F(AstroPage, SavedCityStaysAfterCancel) {
  CBlockObj* a = Add(412, 100, 100);
  QString caption;
  bool bRemoveShown = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CAstroClock* page = Page(d);
    TypeInto(Edit(page, IDC_AC_NAME), "Home  ");
    TypeInto(Edit(page, IDC_AC_LON_DEG), "8");
    TypeInto(Edit(page, IDC_AC_LON_MIN), "75");
    TypeInto(Edit(page, IDC_AC_LAT_DEG), "47");
    Choose(Combo(page, IDC_AC_TIME_ZONE), 1);
    CTestAnswers::PushMessageBox(IDOK);
    Button(page, IDC_AC_SAVE)->click();
    caption = Text(page, IDC_AC_SAVE);
    bRemoveShown = Shown(page, IDC_AC_REMOVE);
    return IDCANCEL;
  });
  DoubleClick(a);
  EXPECT_EQ(Messages(), std::vector<CString>{CString(u"Save successfully.")});
  ASSERT_EQ(g_astroCities.size(), 13u);
  const AstroCity& c = g_astroCities[12];
  EXPECT_EQ(c.m_strName, CString(u"Home"));
  EXPECT_EQ(c.m_nLonDeg, 8);
  EXPECT_EQ(c.m_nLonMin, 59);
  EXPECT_EQ(c.m_nLatDeg, 47);
  EXPECT_EQ(c.m_nTimeZone, 1);
  EXPECT_EQ(caption, "Update");
  EXPECT_TRUE(bRemoveShown);
  EXPECT_EQ(Param6(*a), 0) << "Cancel leaves the block";
}

TEST_F(AstroPage, NamesAreRefusedWithTheirMessages) {
  CBlockObj* a = Add(412, 100, 100);
  struct Case {
    const char* name;
    const char16_t* message;
  } cases[] = {{"   ", u"Please enter a location."},
               {"User-defined", u"Please enter a location."},
               {"user-defined", u"This city name already exists."},
               {"germany - BERLIN", u"This city name already exists."}};
  for (const Case& c : cases) {
    CTestAnswers::Reset();
    CTestAnswers::PushDialog([&](CDialog& d) {
      CAstroClock* page = Page(d);
      TypeInto(Edit(page, IDC_AC_NAME), c.name);
      CTestAnswers::PushMessageBox(IDOK);
      Button(page, IDC_AC_SAVE)->click();
      return IDCANCEL;
    });
    DoubleClick(a);
    EXPECT_EQ(Messages(), std::vector<CString>{CString(c.message)}) << c.name;
    EXPECT_EQ(g_astroCities.size(), 12u) << c.name;
  }
  // A name that only holds a listed one is a new city.
  CTestAnswers::Reset();
  CTestAnswers::PushDialog([&](CDialog& d) {
    CAstroClock* page = Page(d);
    TypeInto(Edit(page, IDC_AC_NAME), "Germany - Berlin 2");
    CTestAnswers::PushMessageBox(IDOK);
    Button(page, IDC_AC_SAVE)->click();
    return IDCANCEL;
  });
  DoubleClick(a);
  EXPECT_EQ(g_astroCities.size(), 13u);
}

// Choosing a built-in city loads and greys its values; OK stores them with
// its name; Undo restores the block.
TEST_F(AstroPage, BuiltInCityIsStoredReadOnlyAndUndone) {
  CBlockObj* a = Add(412, 100, 100);
  pView->SaveUndoSnapshot();
  const int nId = a->m_nId;
  bool bGreyed = false, bButtons = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CAstroClock* page = Page(d);
    Choose(Combo(page, IDC_AC_LOCATION), 1);
    bGreyed = !Enabled(page, IDC_AC_LON_DEG) && !Enabled(page, IDC_AC_TIME_ZONE);
    bButtons = Shown(page, IDC_AC_SAVE) || Shown(page, IDC_AC_REMOVE);
    Box(page, IDC_AC_PROTECTION)->click();
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_TRUE(bGreyed);
  EXPECT_FALSE(bButtons);
  a = doc.FindBlockByNumber(nId);
  const AstroCity& berlin = g_astroCities[1];
  EXPECT_EQ(a->m_strParam, berlin.m_strName);
  EXPECT_EQ(Param6(*a), 1);
  EXPECT_EQ(ParamArr(*a, 1), berlin.m_nLonDeg);
  EXPECT_EQ(ParamArr(*a, 0), berlin.m_nLatDeg);
  EXPECT_EQ(ParamArr(*a, 2), berlin.m_nTimeZone);
  EXPECT_EQ(Param3(*a), 1);
  pView->OnEditUndo();
  a = doc.FindBlockByNumber(nId);
  EXPECT_EQ(Param6(*a), 0);
  EXPECT_TRUE(a->m_strParam.IsEmpty());
}

// Removing the only user city selects "Spain - Madrid" with its values
// greyed; a stored name no longer listed opens "User-defined" with the
// block's own values.
TEST_F(AstroPage, RemoveAndAForgottenCity) {
  AstroCity home;
  home.m_strName = u"Home";
  home.m_nLonDeg = 3;
  g_astroCities.push_back(home);
  CBlockObj* a = Add(412, 100, 100);
  a->m_strParam = u"Home";
  QString after;
  bool bGreyed = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CAstroClock* page = Page(d);
    Button(page, IDC_AC_REMOVE)->click();
    after = Combo(page, IDC_AC_LOCATION)->currentText();
    bGreyed = !Enabled(page, IDC_AC_LAT_DEG);
    return IDCANCEL;
  });
  DoubleClick(a);
  EXPECT_EQ(after, "Spain - Madrid");
  EXPECT_TRUE(bGreyed);
  EXPECT_EQ(g_astroCities.size(), 12u);

  ParamArr(*a, 1) = 12;
  QString selected, lon;
  bool bEnabled = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CAstroClock* page = Page(d);
    selected = Combo(page, IDC_AC_LOCATION)->currentText();
    lon = Text(page, IDC_AC_LON_DEG);
    bEnabled = Enabled(page, IDC_AC_LON_DEG);
    return IDCANCEL;
  });
  DoubleClick(a);
  EXPECT_EQ(selected, "User-defined");
  EXPECT_EQ(lon, "12");
  EXPECT_TRUE(bEnabled);
}

// 180 degrees of longitude clears minutes and seconds at once; a later
// minute is refused.
TEST_F(AstroPage, TheLargestDegreesTakeNoMinutes) {
  CBlockObj* a = Add(412, 100, 100);
  ParamArr(*a, 6) = 30;
  QString minutes;
  bool bAccepted = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CAstroClock* page = Page(d);
    TypeInto(Edit(page, IDC_AC_LON_DEG), "180");
    minutes = Text(page, IDC_AC_LON_MIN);
    TypeInto(Edit(page, IDC_AC_LON_MIN), "5");
    CTestAnswers::PushMessageBox(IDOK);
    bAccepted = page->UpdateData(TRUE);
    TypeInto(Edit(page, IDC_AC_LON_MIN), "0");
    return IDOK;
  });
  DoubleClick(a);
  EXPECT_EQ(minutes, "0");
  EXPECT_FALSE(bAccepted);
  EXPECT_EQ(ParamArr(*a, 1), 180);
  EXPECT_EQ(ParamArr(*a, 6), 0);
}

// Two clock sheets open in simulation share the city list: each works on
// its cities by name, sees what the other saved or removed, never
// overwrites the other's city and never reports a save that wrote nothing.
TEST_F(AstroPage, TwoOpenSheetsWorkOnTheCitiesByName) {
  for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"}) {
    AstroCity c;
    c.m_strName = name;
    c.m_nLonDeg = name[0] == u'A' ? 1 : name[0] == u'B' ? 2 : 3;
    g_astroCities.push_back(c);
  }
  CBlockObj* a = Add(412, 100, 100);
  CBlockObj* b = Add(412, 300, 100);
  a->m_strParam = u"Alpha";
  b->m_strParam = u"Beta";
  pView->EnterSimulation();
  DoubleClick(a);
  DoubleClick(b);
  CAllPropertySheet* sa = OpenSheet(a->m_nId);
  CAllPropertySheet* sb = OpenSheet(b->m_nId);
  ASSERT_NE(sa, nullptr);
  ASSERT_NE(sb, nullptr);
  CWnd* pa = sa->m_pFamilyPage;
  CWnd* pb = sb->m_pFamilyPage;
  auto names = [] {
    QStringList l;
    for (size_t i = 12; i < g_astroCities.size(); ++i) l << QString::fromStdU16String(g_astroCities[i].m_strName.GetString());
    return l.join(",");
  };
  auto comboNames = [](CWnd* page) {
    QStringList l;
    QComboBox* c = Combo(page, IDC_AC_LOCATION);
    for (int i = 12; i < c->count(); ++i) l << c->itemText(i);
    return l.join(",");
  };
  ASSERT_EQ(Combo(pb, IDC_AC_LOCATION)->currentText(), "Beta");

  // A removes Alpha: B's list follows and B still shows Beta.
  Button(pa, IDC_AC_REMOVE)->click();
  EXPECT_EQ(names(), "Beta,Gamma");
  EXPECT_EQ(comboNames(pb), "Beta,Gamma");
  EXPECT_EQ(Combo(pb, IDC_AC_LOCATION)->currentText(), "Beta");

  // B's Update changes Beta, wherever it now lies.
  CTestAnswers::Reset();
  TypeInto(Edit(pb, IDC_AC_LON_DEG), "99");
  Button(pb, IDC_AC_SAVE)->click();
  EXPECT_EQ(Messages(), std::vector<CString>{CString(u"Save successfully.")});
  ASSERT_EQ(names(), "Beta,Gamma");
  EXPECT_EQ(g_astroCities[12].m_nLonDeg, 99);
  EXPECT_EQ(g_astroCities[13].m_nLonDeg, 3) << "Gamma keeps its values";

  // B's Remove takes Beta and no other; A's list follows.
  Button(pb, IDC_AC_REMOVE)->click();
  EXPECT_EQ(names(), "Gamma");
  EXPECT_EQ(g_astroCities[12].m_nLonDeg, 3);
  EXPECT_EQ(comboNames(pa), "Gamma");

  // Each sheet saves a new city: both are kept, and each list shows both.
  for (auto [page, name] : {std::pair{pa, "Delta"}, std::pair{pb, "Epsilon"}}) {
    Choose(Combo(page, IDC_AC_LOCATION), 0);
    TypeInto(Edit(page, IDC_AC_NAME), name);
    Button(page, IDC_AC_SAVE)->click();
    EXPECT_EQ(Combo(page, IDC_AC_LOCATION)->currentText(), name);
  }
  EXPECT_EQ(names(), "Gamma,Delta,Epsilon");
  EXPECT_EQ(comboNames(pa), "Gamma,Delta,Epsilon");
  EXPECT_EQ(comboNames(pb), "Gamma,Delta,Epsilon");
  // A name the other sheet saved is taken in this one too.
  CTestAnswers::Reset();
  Choose(Combo(pa, IDC_AC_LOCATION), 0);
  TypeInto(Edit(pa, IDC_AC_NAME), "epsilon");
  Button(pa, IDC_AC_SAVE)->click();
  EXPECT_EQ(Messages(), std::vector<CString>{CString(u"This city name already exists.")});
  EXPECT_EQ(g_astroCities.size(), 15u);

  // B removes Delta while A shows it: A keeps its name and values under
  // "User-defined", and its Save stores them again.
  Choose(Combo(pa, IDC_AC_LOCATION), 13);
  Choose(Combo(pb, IDC_AC_LOCATION), 13);
  TypeInto(Edit(pa, IDC_AC_LAT_DEG), "45");
  Button(pb, IDC_AC_REMOVE)->click();
  EXPECT_EQ(names(), "Gamma,Epsilon");
  EXPECT_EQ(Combo(pa, IDC_AC_LOCATION)->currentText(), "User-defined");
  EXPECT_EQ(Text(pa, IDC_AC_NAME), "Delta");
  EXPECT_EQ(Text(pa, IDC_AC_LAT_DEG), "45");
  CTestAnswers::Reset();
  Button(pa, IDC_AC_SAVE)->click();
  EXPECT_EQ(Messages(), std::vector<CString>{CString(u"Save successfully.")});
  EXPECT_EQ(names(), "Gamma,Epsilon,Delta");
  EXPECT_EQ(g_astroCities[14].m_nLatDeg, 45);
  pView->LeaveSimulation();
}

TEST_F(AstroPage, ApplyInSimulationAndGeometry) {
  CBlockObj* a = Add(412, 100, 100);
  CTestAnswers::PushDialog([&](CDialog& d) {
    CAstroClock* page = Page(d);
    ExpectPageGeometry(page, "412 user-defined");
    Choose(Combo(page, IDC_AC_LOCATION), 3);
    ExpectPageGeometry(page, "412 built-in");
    return IDCANCEL;
  });
  DoubleClick(a);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(a);
  CAllPropertySheet* sheet = OpenSheet(a->m_nId);
  ASSERT_NE(sheet, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  Choose(Combo(sheet->m_pFamilyPage, IDC_AC_LOCATION), 2);
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Param6(*a), 2);
  EXPECT_EQ(a->m_strParam, g_astroCities[2].m_strName);
  EXPECT_EQ(ParamArr(*a, 1), g_astroCities[2].m_nLonDeg);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

}  // namespace
