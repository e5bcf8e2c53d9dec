// The application on the desktop: the city list kept between runs, the
// complete Chinese text table reaching the menus and dialogs, the pictures
// of the tool bar, block help and the files handed over by the desktop.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtGui/QIcon>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <sys/stat.h>

#include <filesystem>
#include <atomic>
#include <cwctype>
#include <functional>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <tuple>
#include <set>
#include <thread>

#include "controls/SizingControlBar.h"
#include "platform/core/Folders.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CommandPictures.h"
#include "hand_over_client.h"
#include "platform/ui/ShellOpen.h"
#include "res/ResourceScripts.h"
#include "shell/BlockHelp.h"
#include "shell/SimQueries.h"
#include "shell/core/AstroCities.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"
#include "support/table/Rows.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

class Desktop : public Shell {
 protected:
  fs::path CityFile() { return m_dir / "TavroProperty" / "Astro.Property"; }
  void Restart() {
    TearDownApp();
    Start();
  }
  void TearDownApp() {
    if (!m_app) return;
    m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    Pump();
    m_app->ExitInstance();
    m_app.reset();
  }
};

AstroCity City(const char16_t* name, int lon) {
  AstroCity c;
  c.m_strName = name;
  c.m_nLonDeg = lon;
  c.m_nLatDeg = 47;
  c.m_nTimeZone = 1;
  return c;
}

TEST_F(Desktop, UserCitiesAreWrittenAtExitAndReadAtTheNextStart) {
  Start();
  ASSERT_EQ(g_astroCities.size(), 12u);   // no file: the fixed cities only
  EXPECT_FALSE(fs::exists(CityFile()));
  g_astroCities.push_back(City(u"Zurich", 8));
  g_astroCities.push_back(City(u"Tokyo West", 139));
  Restart();
  EXPECT_EQ(fs::file_size(CityFile()), 176u);
  ASSERT_EQ(g_astroCities.size(), 14u);
  EXPECT_EQ(g_astroCities[12], City(u"Zurich", 8));
  EXPECT_EQ(g_astroCities[13].m_nLonDeg, 139);
  // Removing the user cities deletes the file at exit.
  g_astroCities.resize(12);
  Restart();
  EXPECT_FALSE(fs::exists(CityFile()));
  EXPECT_EQ(g_astroCities.size(), 12u);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
}

TEST_F(Desktop, DamagedCityFileGivesTheBuiltInListAMessageAndIsNotOverwritten) {
  std::string damaged = FormatAstroCityFile([] {
    CAstroCityArray l;
    ResetAstroCities(l);
    l.push_back(City(u"Good", 5));
    return l;
  }());
  damaged += std::string("B\0a\0d\0\n\0", 8);   // a short line
  WriteBytes(CityFile(), damaged);
  Start();
  EXPECT_EQ(g_astroCities.size(), 12u);   // nothing taken half-way
  auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.Find(u"damaged") >= 0) << shown[0].text.ToUtf8();
  TearDownApp();
  EXPECT_EQ(ReadBytes(CityFile()), damaged);
}

// The bytes of a city list that holds one user city.
std::string CityFileWith(const AstroCity& city) {
  CAstroCityArray l;
  ResetAstroCities(l);
  l.push_back(city);
  return FormatAstroCityFile(l);
}

// What is kept between runs in a file the user made read-only: the program
// tells, in the user's language, that it cannot keep it, while its window is
// still there; the file keeps its bytes and its mode.
struct KeptFileCase {
  const char* name;
  const char16_t* settings;   // the language file, or none
  const char* citiesNotKept;  // the message's beginning, then the file's refusal
  const char* settingsNotKept;
  const char* readOnly;       // the refusal after the file's quoted name
};
const KeptFileCase kKeptFileCases[] = {
    {"english", nullptr, "The cities saved for the astronomical clock cannot be kept: ",
     "The settings cannot be kept: ", " cannot be written: it is read-only."},
    {"chinese", u"language=zh_CN\n", "天文时钟中保存的城市无法保存: 无法写入 ", "无法保存设置: 无法写入 ",
     ": 它是只读的。"},
};

unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}

// A city saved in the astronomical clock's sheet while "Astro.Property" is
// read-only was dropped at exit without a word: the error came in the main
// window's destructor, where no message can show. The user now hears of it
// when the program closes, before its window goes, once.
TEST_F(Desktop, CitiesThatCannotBeKeptAreToldBeforeTheWindowGoes) {
  ForEachRow(kKeptFileCases, [&](const KeptFileCase& c) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.settings) WriteSettings(c.settings);
    const std::string kept = CityFileWith(City(u"Home", 5));
    WriteBytes(CityFile(), kept);
    ASSERT_EQ(::chmod(CityFile().c_str(), 0444), 0);
    Start();
    ASSERT_EQ(g_astroCities.size(), 13u);
    g_astroCities.push_back(City(u"Zurich", 8));
    ASSERT_TRUE(m_app->SaveAllModified());   // the close, up to the window's going
    ASSERT_NE(Frame(), nullptr);
    auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.ToUtf8(), c.citiesNotKept + ("\"" + CityFile().string() + "\"") + c.readOnly);
    EXPECT_EQ(shown[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    TearDownApp();
    EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u) << "told once";
    EXPECT_EQ(ReadBytes(CityFile()), kept);
    EXPECT_EQ(ModeOf(CityFile()), 0444u);
  });
}

// The city list is written only when it changed: a read-only list that the
// user did not touch gives no message at exit, nor does a start that ends
// early (it said it could not write the list); a list that did not change is
// not written again, and removing every user city from a read-only list
// leaves the file where it is, with a word.
TEST_F(Desktop, CityListIsWrittenOnlyWhenItChanged) {
  const std::string kept = CityFileWith(City(u"Home", 5));
  WriteBytes(CityFile(), kept);
  struct stat before {};
  ASSERT_EQ(::stat(CityFile().c_str(), &before), 0);
  Start();
  TearDownApp();
  struct stat after {};
  ASSERT_EQ(::stat(CityFile().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "an unchanged list was written anew";

  ASSERT_EQ(::chmod(CityFile().c_str(), 0444), 0);
  Start();
  TearDownApp();
  // A start that ends early: the file named to open is missing.
  m_app = std::make_unique<CFenraApp>();
  m_app->m_args = {CString::FromUtf8((m_dir / "missing.qfb").string())};
  EXPECT_FALSE(m_app->InitInstance());
  if (m_app->m_pMainWnd) m_app->m_pMainWnd->DestroyWindow();
  m_app->ExitInstance();
  m_app.reset();
  for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox))
    EXPECT_EQ(r.text.Find(u"Astro.Property"), -1) << r.text.ToUtf8();
  EXPECT_EQ(ReadBytes(CityFile()), kept);

  Start();
  g_astroCities.resize(12);
  CTestAnswers::Reset();
  TearDownApp();
  auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.Find(u"\"" + CString::FromUtf8(CityFile().string()) + u"\" cannot be written: it is read-only."),
            -1)
      << shown[0].text.ToUtf8();
  EXPECT_EQ(ReadBytes(CityFile()), kept);
}

// The two settings files, the recent list's (the profile) and the
// language's, were replaced even when read-only and came back 0644: a
// read-only one keeps its bytes and mode and the user hears once that the
// settings cannot be kept (the Language command's answer is that word, and
// no word that the choice applies at the next start); a file that is
// replaced keeps its mode.
TEST_F(Desktop, ReadOnlySettingsFilesAreKeptAndTheUserIsToldOnce) {
  auto chooseLanguage = [&](int choice) {
    CTestAnswers::PushDialog([choice](CDialog& d) {
      static_cast<CComboBox*>(d.GetDlgItem(1395))->SetCurSel(choice);
      return IDOK;
    });
    Command(ID_LANGUAGE);
  };
  ForEachRow(kKeptFileCases, [&](const KeptFileCase& c) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WriteSettings(c.settings ? c.settings : u"language=en_US\n");
    const fs::path language = m_dir / "TavroProperty" / "TavroEditor.ini";
    const std::string languageBytes = ReadSettingsBytes();
    ASSERT_EQ(::chmod(language.c_str(), 0444), 0);
    Start();
    const fs::path profile = m_app->GetProfilePath().ToUtf8();
    WriteBytes(profile, "[Recent File List]\nFile1=/p/old.qfb\n");
    ASSERT_EQ(::chmod(profile.c_str(), 0444), 0);
    // The recent list changes; the language cannot be written.
    m_app->AddToRecentFileList(u"/p/new.qfb");
    CTestAnswers::Reset();
    chooseLanguage(c.settings ? 0 : 1);
    auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(shown.size(), 1u) << "a choice that cannot be kept was said to apply at the next start";
    EXPECT_EQ(shown.back().text.ToUtf8(), c.settingsNotKept + ("\"" + language.string() + "\"") + c.readOnly);
    EXPECT_EQ(Frame()->m_nLanguage, c.settings ? 1 : 0);
    const size_t shownBefore = shown.size();
    TearDownApp();
    EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), shownBefore) << "told once";
    EXPECT_EQ(ReadSettingsBytes(), languageBytes);
    EXPECT_EQ(ReadBytes(profile), "[Recent File List]\nFile1=/p/old.qfb\n");
    for (const fs::path& p : {language, profile}) EXPECT_EQ(ModeOf(p), 0444u) << p;

    // Alone, the read-only profile is told at closing, naming it.
    Start();
    m_app->AddToRecentFileList(u"/p/new.qfb");
    CTestAnswers::Reset();
    TearDownApp();
    shown = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.ToUtf8(), c.settingsNotKept + ("\"" + profile.string() + "\"") + c.readOnly);
    EXPECT_EQ(ReadBytes(profile), "[Recent File List]\nFile1=/p/old.qfb\n");

    // Private files that may be written are replaced and stay private.
    for (const fs::path& p : {language, profile}) ASSERT_EQ(::chmod(p.c_str(), 0600), 0);
    Start();
    m_app->AddToRecentFileList(u"/p/new.qfb");
    CTestAnswers::Reset();
    chooseLanguage(c.settings ? 0 : 1);
    TearDownApp();
    EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u) << "only that it applies at the next start";
    EXPECT_EQ(ReadLanguageSetting(), c.settings ? 0 : 1);
    EXPECT_NE(ReadBytes(profile).find("File1=/p/new.qfb"), std::string::npos);
    for (const fs::path& p : {language, profile}) EXPECT_EQ(ModeOf(p), 0600u) << p;
  });
}

// ---- Chinese user interface --------------------------------------------------------

std::vector<WORD> ChineseKeys() {
  std::vector<WORD> keys = {1, 2, 9};
  for (WORD k = 132; k <= 183; ++k)
    if (k != 147) keys.push_back(k);
  for (WORD k : {1014, 1021, 1022, 1024, 1025, 1026, 1068, 1080, 1083, 1084, 1085, 1086, 1087, 1088, 1091, 1104,
                 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1113, 1115, 1116, 1118, 1119, 1121, 1128, 1137, 1139,
                 1140, 1141, 1142, 1176, 1177, 1180, 1181, 1183, 1189, 1190, 1191, 1192, 1194, 1195, 1212, 1213,
                 1215, 1217, 1224, 1225, 1238, 1239, 1245, 1295, 1322, 1326, 1327, 1330, 1401, 1423, 1546, 1547,
                 1553, 1554, 12321})
    keys.push_back(k);
  for (WORD k = 1200; k <= 1208; ++k) keys.push_back(k);
  for (WORD k = 1342; k <= 1375; ++k) keys.push_back(k);
  for (WORD k : {32709, 32773, 32779, 32795, 32798, 32802, 32806, 32807, 32815, 32817, 32818, 32819, 32820, 32824,
                 32829, 32830, 32834, 32835, 32852, 57609, 57632, 57634, 57635, 57637, 57642, 57643, 57644, 57650,
                 57651, 57664, 57665, 57667, 59392, 59393, 59580})
    keys.push_back(k);
  for (WORD k = 57600; k <= 57607; ++k) keys.push_back(k);
  return keys;
}

TEST_F(Desktop, ChineseTablesHoldEveryKeyInBothGroupsOnlyInChineseMode) {
  Start();   // English: both tables stay empty
  EXPECT_EQ(g_mapChineseText.GetCount(), 0);
  EXPECT_EQ(g_mapChineseMenuText.GetCount(), 0);
  TearDownApp();
  WriteSettings(u"language=zh_CN\n");
  Start();
  const std::vector<WORD> keys = ChineseKeys();
  ASSERT_EQ(keys.size(), 207u);
  for (WORD k : keys) {
    CString zh;
    ASSERT_TRUE(g_mapChineseText.Lookup(k, zh)) << "no Chinese text for " << k;
    EXPECT_FALSE(zh.IsEmpty()) << k;
    EXPECT_LE(zh.GetLength(), 19) << k;
  }
  for (const char16_t* caption : {u"&File", u"&Edit", u"&View", u"&Tools", u"&Options", u"&Window", u"&Help", u"New",
                                  u"Transfer", u"Parameter", u"Comment"}) {
    CString zh;
    EXPECT_TRUE(g_mapChineseMenuText.Lookup(caption, zh)) << CString(caption).ToUtf8();
  }
}

// Every item that the menu translation names carries its Chinese text,
// in the start menu and in the document menu.
TEST_F(Desktop, ChineseTextsReachEveryTranslatedMenuItem) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  auto check = [&](CMenu* menu, std::initializer_list<UINT> ids, const char* which) {
    ASSERT_TRUE(menu) << which;
    for (UINT id : ids) {
      CString text, zh;
      if (!menu->GetMenuString(id, text, MF_BYCOMMAND)) continue;   // not in this menu
      ASSERT_TRUE(g_mapChineseText.Lookup(static_cast<WORD>(id), zh)) << id;
      if (id == 32798 || id == 32806 || id == 32807) continue;      // re-captioned by the transfer refresh
      EXPECT_EQ(text, zh) << which << " " << id;
    }
  };
  check(Frame()->GetMenu(), {57600, 32824, 57601, 57665, 59392, 59393, 32815, 32820, 32830, 32773, 32852, 32834, 57667,
                             57664},
        "start");
  Command(ID_FILE_NEW);
  check(Frame()->GetMenu(), {57600, 32824, 57601, 57665, 57602, 57603, 57604, 57607, 57609, 57605, 32835, 32779, 57643,
                             57644, 57635, 57634, 57637, 57632, 57642, 32829, 32709, 59392, 59393, 59580, 32817,
                             32815, 32820, 32830, 32802, 32773, 32852, 32795, 32818, 32834, 57650, 57651, 57667,
                             57664},
        "document");
  // Every popup of the document menu bar is in Chinese.
  for (const QString& t : MenuTitles()) EXPECT_FALSE(t.startsWith('&')) << t.toStdString();
}

TEST_F(Desktop, ChineseTextsReachTheControlsOfTheComConfigurationDialog) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  CString connect, detect, cancel;
  CTestAnswers::PushDialog([&](CDialog& d) {
    connect = d.GetDlgItemText(1224);
    detect = d.GetDlgItemText(1225);
    cancel = d.GetDlgItemText(1014);
    return IDCANCEL;
  });
  Command(32773);
  EXPECT_EQ(connect.ToUtf8(), "连接设备");
  EXPECT_EQ(detect.ToUtf8(), "自动检测");
  EXPECT_EQ(cancel.ToUtf8(), "取消");   // the dialog's Cancel takes the Cancel text, not 1014's
}

// The program properties pages take the table's texts under their control ids.
TEST_F(Desktop, ChineseTextsReachThePropertiesPages) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  g_bShowPropertiesAtNewFile = FALSE;
  Command(ID_FILE_NEW);
  std::vector<std::pair<int, CString>> seen;   // control id, text
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& sheet = dynamic_cast<CPropertySheet&>(d);
    const std::map<int, std::vector<int>> pages = {
        {0, {1362, 1363, 1364, 1365, 1366, 1367, 1177}}, {2, {1368, 1191, 1192}},
        {3, {1368, 1375, 1190, 1194, 1195}},              {4, {1368, 1181, 1183, 1189, 1200}},
        {7, {1368, 1176, 1322, 1401, 1374}},              {8, {1372, 1373}}};
    for (const auto& [index, controls] : pages) {
      if (index >= sheet.GetPageCount()) continue;
      sheet.SetActivePage(index);
      CPropertyPage* page = sheet.GetActivePage();
      for (int id : controls)
        if (CWnd* c = page->GetDlgItem(id)) seen.push_back({id, c->GetWindowText()});
    }
    return IDCANCEL;
  });
  Command(ID_FILE_PROPERTIES);
  g_bShowPropertiesAtNewFile = TRUE;
  const std::map<int, std::string> kTexts = {
      {1362, "创建者:"}, {1363, "项目名称:"}, {1364, "安装名称:"}, {1365, "客户:"}, {1366, "图号:"},
      {1367, "审核:"}, {1177, "版本:"}, {1368, "此数据随用户程序传送到设备。"}, {1191, "程序密码(TD共用)"},
      {1192, "冗余"}, {1375, "复制保护"}, {1190, "温度保护点"}, {1194, "高"}, {1195, "低"}, {1181, "型号"},
      {1183, "(从站功能 1~255)"}, {1189, "毫秒"}, {1200, "数据寄存器顺序"}, {1176, "启动位图"}, {1322, "打开"},
      {1401, "在设备上反色显示"}, {1374, "预览"}, {1372, "选择硬件:"}, {1373, "资源"}};
  std::set<int> ids;
  for (const auto& [id, text] : seen) {
    ids.insert(id);
    ASSERT_TRUE(kTexts.count(id)) << id;
    EXPECT_EQ(text.ToUtf8(), kTexts.at(id)) << id;
  }
  for (int id : {1362, 1367, 1177, 1368, 1191, 1375, 1190, 1194, 1181, 1200, 1176, 1322, 1401, 1374, 1372, 1373})
    EXPECT_TRUE(ids.count(id)) << "no control " << id;
}

// Nothing a user reads on the program properties sheet stays English in the
// Chinese interface: the caption, every page's labels, group boxes, check
// boxes and buttons (names of things such as "COM0" or "AQ0" excepted).
TEST_F(Desktop, ChineseInterfaceLeavesNoEnglishLabelOnThePropertiesSheet) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  g_bShowPropertiesAtNewFile = FALSE;
  Command(ID_FILE_NEW);
  // "°C" beside the temperatures is a unit, the same in both languages.
  const std::set<QString> names = {"AI1", "bps", "ms", "LCD", "COM0", "COM1", "COM2", "RTU", QString::fromUtf8("°C")};
  auto english = [&](const QString& raw) {
    QString text = raw;
    text.remove('&');
    text = text.trimmed();
    if (text.isEmpty() || names.count(text)) return false;
    for (QChar c : text)
      if (c.unicode() >= 0x3000) return false;   // has Chinese
    for (QChar c : text)
      if (c.isLetter()) return true;
    return false;
  };
  std::vector<std::string> left;
  CString caption;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& sheet = dynamic_cast<CPropertySheet&>(d);
    caption = sheet.GetWindowText();
    for (int index = 0; index < sheet.GetPageCount(); ++index) {
      sheet.SetActivePage(index);
      CPropertyPage* page = sheet.GetActivePage();
      QWidget* w = page->GetWidget();
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && english(l->text())) left.push_back(std::to_string(index) + ": " + l->text().toStdString());
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w) && english(b->text())) left.push_back(std::to_string(index) + ": " + b->text().toStdString());
      for (QGroupBox* g : w->findChildren<QGroupBox*>())
        if (g->isVisibleTo(w) && english(g->title())) left.push_back(std::to_string(index) + ": " + g->title().toStdString());
    }
    return IDCANCEL;
  });
  Command(ID_FILE_PROPERTIES);
  g_bShowPropertiesAtNewFile = TRUE;
  EXPECT_FALSE(english(QString::fromStdU16String(caption.GetString()))) << caption.ToUtf8();
  EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}

// Each string, dialog text, dialog, menu, accelerator table and tool bar of
// the program is defined once per language: a second definition would
// silently replace the first in whichever script is read later.
TEST(ResourceScripts, EveryKeyIsDefinedOnce) {
  CResources res;
  for (const char* const* p = FenraResourceScripts(); *p; ++p) {
    CString error;
    ASSERT_TRUE(res.LoadScript(*p, &error)) << error.ToUtf8();
  }
  EXPECT_TRUE(res.Redefinitions().empty()) << ::testing::PrintToString(res.Redefinitions());
  // Dialogs are read when first made: each of them reads.
  EXPECT_FALSE(res.DialogIds().empty());
  for (UINT id : res.DialogIds()) EXPECT_TRUE(res.FindDialog(id)) << "dialog " << id;
  // The input simulation page has its own texts for keys that name other
  // things elsewhere; the table keeps the others' texts.
  CString sim, shared;
  ASSERT_TRUE(res.LoadDialogText(4567, 1116, sim, "zh_CN"));
  ASSERT_TRUE(res.LoadString(1116, shared, "zh_CN"));
  EXPECT_EQ(sim, CString(u"开关"));
  EXPECT_EQ(shared, CString(u"小数位数"));
  ASSERT_TRUE(res.LoadString(1579, shared, "zh_CN"));
  EXPECT_EQ(shared, CString(u"接通延时定时器"));
  ASSERT_TRUE(res.LoadString(1580, shared, "zh_CN"));
  EXPECT_EQ(shared, CString(u"关断延时定时器"));
}

// Within each menu, no two items share an access key, in English and in
// Chinese: "Save As" and "Page Setup" shared the A of the File menu, and the
// name typed after Alt+F, A went into Page Setup.
TEST(ResourceScripts, NoMenuHasTwoItemsWithOneAccessKey) {
  CResources res;
  for (const char* const* p = FenraResourceScripts(); *p; ++p) ASSERT_TRUE(res.LoadScript(*p));
  const auto& zhTexts = res.StringTable("zh_CN");
  const auto& zhCaptions = res.TextPairs("zh_CN");
  // The character after a single "&", lower-cased; 0 without one.
  auto accessKey = [](const CString& text) -> wchar_t {
    for (int i = 0; i + 1 < text.GetLength(); ++i)
      if (text[i] == u'&') {
        if (text[i + 1] != u'&') return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i + 1])));
        ++i;
      }
    return 0;
  };
  std::vector<std::string> clashes;
  std::function<void(const CMenuTemplateItem&, const std::string&, bool)> walk =
      [&](const CMenuTemplateItem& menu, const std::string& where, bool zh) {
        std::map<wchar_t, CString> taken;
        for (const CMenuTemplateItem& item : menu.children) {
          if (item.flags & MF_SEPARATOR) continue;
          CString text = item.text;
          if (zh) {
            if (item.flags & MF_POPUP) {
              if (auto it = zhCaptions.find(text); it != zhCaptions.end()) text = it->second;
            } else if (auto it = zhTexts.find(item.id); it != zhTexts.end()) {
              text = it->second;
            }
          }
          if (const wchar_t key = accessKey(text)) {
            if (auto [it, isNew] = taken.emplace(key, text); !isNew)
              clashes.push_back(where + ": " + it->second.ToUtf8() + " / " + text.ToUtf8());
          }
          if (item.flags & MF_POPUP) walk(item, where + " > " + text.ToUtf8(), zh);
        }
      };
  ASSERT_FALSE(res.MenuIds().empty());
  for (UINT id : res.MenuIds())
    for (bool zh : {false, true}) walk(*res.FindMenu(id), std::string(zh ? "zh_CN " : "") + std::to_string(id), zh);
  EXPECT_TRUE(clashes.empty()) << ::testing::PrintToString(clashes);
}

// The file-open error box speaks Chinese in the Chinese interface.
TEST_F(Desktop, ChineseInterfaceRefusesAnotherKindOfFileInChinese) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  CTestAnswers::PushFileDialog({CString::FromUtf8((m_dir / "A.TXT").string())});
  CTestAnswers::PushMessageBox(IDOK);
  Command(ID_FILE_OPEN);
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"BrevantEditor 无法打开此类型的文件 .TXT"));
}

// ---- pictures, cursors, queries -----------------------------------------------------

// Every tool bar button shows a picture with something drawn in it; the
// program's own commands show their embedded drawings.
TEST_F(Desktop, EveryToolBarButtonHasAPicture) {
  Start();
  CToolBar& tb = Frame()->GetToolBar();
  int buttons = 0;
  for (int i = 0; i < tb.GetCount(); ++i) {
    if (tb.GetItemID(i) == ID_SEPARATOR) continue;
    ++buttons;
    auto* btn = qobject_cast<QToolButton*>(tb.GetButtonWidget(i));
    ASSERT_TRUE(btn) << tb.GetItemID(i);
    QImage img = btn->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(img.isNull()) << "no picture for " << tb.GetItemID(i);
    int opaque = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) opaque += qAlpha(img.pixel(x, y)) > 128;
    EXPECT_GT(opaque, 12) << "empty picture for " << tb.GetItemID(i);
  }
  EXPECT_EQ(buttons, 24);
  // A menu item with a picture shows it too.
  CMenu* menu = Frame()->GetMenu();
  ASSERT_TRUE(menu);
  EXPECT_FALSE(GetCommandPicture(57601).isNull());
}

// The bar shows its buttons in the order of its commands, New with its
// drop-down arrow; a button that gains the arrow later is made anew in its
// own place, and every other button keeps the widget it had.
TEST_F(Desktop, AButtonThatGainsItsArrowIsMadeAnewInItsPlaceAlone) {
  Start();
  CToolBar& tb = Frame()->GetToolBar();
  auto* bar = qobject_cast<QToolBar*>(tb.GetWidget());
  ASSERT_TRUE(bar);
  // The commands of the bar's widgets in the bar's order (a separator's: none).
  auto shown = [&] {
    std::vector<UINT> ids;
    for (QAction* a : bar->actions())
      if (QWidget* w = bar->widgetForAction(a)) ids.push_back(w->property("fenraCtrlId").toUInt());
    return ids;
  };
  auto popup = [&](int i) { return qobject_cast<QToolButton*>(tb.GetButtonWidget(i))->popupMode(); };
  std::vector<UINT> commands;
  std::vector<QWidget*> before;
  for (int i = 0; i < tb.GetCount(); ++i) {
    before.push_back(tb.GetButtonWidget(i));
    commands.push_back(tb.GetItemID(i));
  }
  EXPECT_EQ(shown(), commands);
  const int nNew = tb.CommandToIndex(ID_FILE_NEW), nOpen = tb.CommandToIndex(ID_FILE_OPEN);
  EXPECT_EQ(popup(nNew), QToolButton::MenuButtonPopup);
  EXPECT_NE(popup(nOpen), QToolButton::MenuButtonPopup);

  tb.SetButtonStyle(nOpen, tb.GetButtonStyle(nOpen) | TBSTYLE_DROPDOWN);
  EXPECT_EQ(shown(), commands);
  EXPECT_EQ(popup(nOpen), QToolButton::MenuButtonPopup);
  EXPECT_NE(tb.GetButtonWidget(nOpen), before[static_cast<size_t>(nOpen)]);
  for (int i = 0; i < tb.GetCount(); ++i) {
    if (i != nOpen) EXPECT_EQ(tb.GetButtonWidget(i), before[static_cast<size_t>(i)]) << "button " << i;
  }
  EXPECT_EQ(tb.GetButtonWidget(nOpen)->toolTip(), QString("Open"));
}

// A start fills the menu bar once, as its window first shows, with the
// menus of what it shows then: the frame's own without a program, the
// program's with one named to it (each fill adds every menu to the bar anew).
TEST_F(Desktop, AStartFillsTheMenuBarOnceWithTheMenusItShows) {
  struct MenusAdded : QObject {
    int n = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::ActionAdded && qobject_cast<QMenuBar*>(o)) ++n;
      return false;
    }
  } added;
  qApp->installEventFilter(&added);
  Start();
  EXPECT_EQ(added.n, static_cast<int>(Window()->menuBar()->actions().size()));
  EXPECT_EQ(MenuTitles().first(), QString("&File"));
  EXPECT_FALSE(MenuTitles().contains("&Edit"));   // the frame's menu: no program yet

  Command(ID_FILE_NEW);
  CTestAnswers::PushFileDialog({PathOf("menus.qfb")});
  Command(ID_FILE_SAVE_AS);
  ASSERT_TRUE(fs::exists(m_dir / "menus.qfb"));
  TearDownApp();
  added.n = 0;
  Start({PathOf("menus.qfb")});
  ASSERT_EQ(Children(), 1);
  EXPECT_EQ(added.n, static_cast<int>(Window()->menuBar()->actions().size()));
  EXPECT_TRUE(MenuTitles().contains("&Edit"));
  qApp->removeEventFilter(&added);
}

TEST_F(Desktop, OwnCursorsAreDrawnAndUnknownOnesAreTheCross) {
  Start();
  HCURSOR cross = LoadStandardCursor(IDC_CROSS);
  for (UINT id : {IDC_BLOCK_ARROW, IDC_CUR_CONNECT, IDC_CUR_CONNECT_PIN, IDC_CUR_COMMENT, IDC_CUR_CUT_JOIN}) {
    HCURSOR c = LoadResourceCursor(id);
    EXPECT_NE(c, cross) << id;
    EXPECT_EQ(c, LoadResourceCursor(id)) << id;   // loaded once
  }
  EXPECT_EQ(LoadResourceCursor(4711), cross);
}

TEST_F(Desktop, PowerButtonIsNotHeldWithoutASimulatingProgram) {
  Start();
  EXPECT_FALSE(IsSimPowerButtonDown());
  EXPECT_FALSE(BarPowerButtonHeld());
  Command(ID_FILE_NEW);
  EXPECT_FALSE(IsSimPowerButtonDown());
  Command(32802);   // simulation, no control panel yet
  EXPECT_FALSE(IsSimPowerButtonDown());
  // The clipboard formats are registered by their names, each its own.
  EXPECT_EQ(m_app->GetWidgetClipboardFormat(), RegisterClipboardFormat(u"Widget"));
  EXPECT_EQ(g_cfZuzudovFABLogic, RegisterClipboardFormat(u"ZuzudovFABLogic"));
  EXPECT_EQ(g_cfZuzudovFAB, RegisterClipboardFormat(u"ZuzudovFAB"));
  EXPECT_NE(g_cfZuzudovFABLogic, m_app->GetWidgetClipboardFormat());
  EXPECT_NE(g_cfZuzudovFAB, g_cfZuzudovFABLogic);
}

// ---- block help -----------------------------------------------------------------

class Help : public Desktop {
 protected:
  void SetUp() override {
    Desktop::SetUp();
    SetShellOpenHook([this](const CString& path) {
      m_opened.push_back(path);
      return TRUE;
    });
  }
  void TearDown() override {
    SetShellOpenHook(nullptr);
    Desktop::TearDown();
  }
  std::vector<CString> m_opened;
};

TEST_F(Help, EveryPageExistsInBothLanguagesAndBlocksFindTheirFamilyPage) {
  Start();
  EXPECT_EQ(g_mapHelpTopics.GetCount(), 106);
  struct Case {
    int type;
    const char16_t* page;
  } cases[] = {{300, u"AND.htm"},       {600, u"Inputs.htm"},  {601, u"Inputs.htm"},
               {607, u"Flags.htm"},     {610, u"Flags.htm"},   {604, u"Permanent logical levels.htm"},
               {412, u"Astronomical clock.htm"}, {850, u"Stepping Motor Control _ Edge.htm"},
               {827, u"Wifi Analog Write.htm"},  {9999, u"Inputs.htm"}};
  ForEachRow(cases, [&](const Case& c) {
    CString page;
    ASSERT_TRUE(g_mapHelpTopics.Lookup(HelpKeyOfBlockType(c.type), page)) << c.type;
    EXPECT_EQ(page, CString(c.page)) << c.type;
  });
  for (WORD key = 1000; key <= 1116; ++key) {
    CString page;
    if (!g_mapHelpTopics.Lookup(key, page)) continue;
    for (const char* lang : {"en", "zh"}) {
      fs::path file = fs::path(FENRA_TESTS_DIR) / ".." / "res" / "help" / lang / page.ToUtf8();
      EXPECT_TRUE(fs::is_regular_file(file)) << file;
      EXPECT_GT(fs::file_size(file), 300u) << file;
    }
  }
}

// The program has one name: what its windows say is what the desktop entry,
// the README and every help page say.
TEST_F(Help, TheDesktopEntryReadmeAndHelpPagesNameTheProgramAsItsWindowsDo) {
  Start();
  const std::string name = Window()->windowTitle().toStdString();
  ASSERT_EQ(name, AfxLoadString(128).ToUtf8());
  const fs::path source = fs::path(FENRA_TESTS_DIR) / "..";
  auto read = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_NE(read(source / "res" / "desktop" / "fenra.desktop").find("\nName=" + name + "\n"), std::string::npos);
  EXPECT_EQ(read(source / "README.md").rfind("# " + name + "\n", 0), 0u);
  int pages = 0;
  for (const char* lang : {"en", "zh"})
    for (const auto& entry : fs::directory_iterator(source / "res" / "help" / lang)) {
      ++pages;
      EXPECT_NE(read(entry.path()).find(name), std::string::npos) << entry.path();
    }
  EXPECT_GT(pages, 200);
}

TEST_F(Help, HelpOnABlockAndHelpContentsOpenThePagesInTheInterfaceLanguage) {
  Start();
  ShowBlockTypeHelp(300);
  Command(57667);   // Help/Contents
  ASSERT_EQ(m_opened.size(), 2u);
  EXPECT_TRUE(m_opened[0].Right(11) == CString(u"/en/AND.htm")) << m_opened[0].ToUtf8();
  EXPECT_TRUE(fs::is_regular_file(m_opened[0].ToUtf8()));
  EXPECT_TRUE(m_opened[1].Right(14) == CString(u"/en/Inputs.htm")) << m_opened[1].ToUtf8();
  TearDownApp();
  WriteSettings(u"language=zh_CN\n");
  Start();
  ShowBlockTypeHelp(401);
  ASSERT_EQ(m_opened.size(), 3u);
  EXPECT_TRUE(m_opened[2].Right(17) == CString(u"/zh/Off-Delay.htm")) << m_opened[2].ToUtf8();
  std::ifstream in(m_opened[2].ToUtf8());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("关断延时"), std::string::npos);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
}

TEST_F(Help, MissingPageGivesTheMessageAndOpensNothing) {
  Start();
  // A help folder beside the program that lacks the page.
  fs::create_directories(m_dir / "exe" / "help" / "en");
  std::ofstream(m_dir / "exe" / "help" / "en" / "Inputs.htm") << "<html></html>";
  m_app->m_strExeFolder = CString::FromUtf8((m_dir / "exe").string() + "/");
  CTestAnswers::PushMessageBox(IDOK);
  ShowBlockTypeHelp(300);
  EXPECT_TRUE(m_opened.empty());
  auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, CString::FromUtf8("Can't Find " + (m_dir / "exe" / "help" / "en" / "AND.htm").string() +
                                             ", Please Check!"));
  Command(57667);   // the inputs page is there
  EXPECT_EQ(m_opened.size(), 1u);
}

// A page that is there but that no browser can show says so; it is not
// reported as missing.
TEST_F(Help, PageThatNoBrowserCanShowSaysSo) {
  Start();
  SetShellOpenHook([](const CString&) { return FALSE; });
  CTestAnswers::PushMessageBox(IDOK);
  Command(57667);   // Help/Contents
  auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.Find(u"Can't Find"), -1) << shown[0].text.ToUtf8();
  EXPECT_NE(shown[0].text.Find(u"No web browser could be started"), -1) << shown[0].text.ToUtf8();
  EXPECT_NE(shown[0].text.Find(u"Inputs.htm"), -1);
}

// The desktop's opener: none in the search path fails at once; one that
// ends with an error (no browser) reports it afterwards; one that shows
// the page reports nothing.
TEST_F(Desktop, OpenerThatCannotShowAPageIsReported) {
  AfxEnsureToolkit();
  const fs::path bin = m_dir / "bin";
  fs::create_directories(bin);
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  auto opener = [&](const char* body) {
    const fs::path script = bin / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
  };
  setenv("PATH", bin.c_str(), 1);
  bool failed = false;
  EXPECT_FALSE(ShellRunOpener(u"/nowhere/page.htm", [&] { failed = true; }));
  opener("exit 3");
  EXPECT_TRUE(ShellRunOpener(u"/nowhere/page.htm", [&] { failed = true; }));
  EXPECT_TRUE(input::WaitFor([&] { return failed; }, 5000));
  failed = false;
  opener(("echo \"$1\" > " + (bin / "shown").string()).c_str());
  EXPECT_TRUE(ShellRunOpener(u"/nowhere/page.htm", [&] { failed = true; }));
  EXPECT_TRUE(input::WaitFor([&] { return fs::exists(bin / "shown"); }, 5000));
  QApplication::processEvents();
  EXPECT_FALSE(failed);
  setenv("PATH", savedPath.c_str(), 1);
}

// ---- files from the desktop ---------------------------------------------------------

// A later start's names arrive whole and made absolute, line breaks and all;
// a request the later start stopped waiting for (the running program was
// busy) is withdrawn: that start opens the file itself, so the running
// program never opens it.
TEST_F(Desktop, FilesHandedOverByALaterStartOpenInTheRunningProgram) {
  setenv("FENRA_INSTANCE", ("fenra-test-" + std::to_string(::getpid())).c_str(), 1);
  EXPECT_FALSE(HandOverToRunningInstance({u"/nowhere/a.qfb"}, 300));   // nothing runs
  std::vector<std::vector<CString>> received;
  ASSERT_TRUE(ListenForHandOver([&](const std::vector<CString>& paths) {
    received.push_back(paths);
    return true;
  }));
  // Busy: this thread handles nothing while it waits for the answer.
  EXPECT_FALSE(HandOverToRunningInstance({u"/tmp/given up.qfb"}, 200));
  handoverclient::HandingOver later({u"/tmp/one.qfb", u"two.qld", u"/tmp/th\nree\n\n.qfb"}, 3000);
  later.Finish(5000, [&] { return !received.empty(); });
  Pump();
  StopListeningForHandOver();
  unsetenv("FENRA_INSTANCE");
  EXPECT_TRUE(later.Taken());
  ASSERT_EQ(received.size(), 1u);
  ASSERT_EQ(received[0].size(), 3u);
  EXPECT_EQ(received[0][0], CString(u"/tmp/one.qfb"));
  EXPECT_EQ(received[0][1], CString::FromUtf8(fs::current_path().string() + "/two.qld"));   // made absolute
  EXPECT_EQ(received[0][2], CString(u"/tmp/th\nree\n\n.qfb"));
}

// A later start that stopped after the offer ("ok") and never confirmed
// holds a close back no longer than the limit of the wait for its
// confirmation (set short here): then its request is withdrawn, its start
// hung up on, the close answered, and its names never open. Without the
// limit that close waited for ever.
TEST_F(Desktop, AnOfferNeverConfirmedHoldsACloseBackOnlyUntilTheLimit) {
  setenv("FENRA_INSTANCE", ("fenra-test-" + std::to_string(::getpid())).c_str(), 1);
  constexpr int kLimitMs = 300;
  // What the program's calls reach outlives the test: a call that comes
  // late (the behaviour broken) finds it still there.
  auto received = std::make_shared<std::vector<std::vector<CString>>>();
  ASSERT_TRUE(ListenForHandOver(
      [received](const std::vector<CString>& paths) {
        received->push_back(paths);
        return true;
      },
      kLimitMs));
  std::atomic<bool> offered = false, hungUp = false, stop = false;
  // However the test ends (a failed assertion too), the start goes, then the
  // program's endpoint.
  struct Ending {
    ~Ending() {
      Pump();
      StopListeningForHandOver();
      unsetenv("FENRA_INSTANCE");
    }
  } ending;
  handoverclient::Beside stopped([&] {
    QLocalSocket socket;
    socket.connectToServer(QString::fromUtf8(std::getenv("FENRA_INSTANCE")));
    if (!socket.waitForConnected(3000)) return;
    socket.write(handoverclient::Request("/tmp/never confirmed.qfb"));
    socket.waitForBytesWritten(3000);
    offered = handoverclient::Reply(socket, 3000) == "ok\n";
    // It stops here: no confirmation, no hanging up.
    while (!stop && socket.state() == QLocalSocket::ConnectedState) socket.waitForDisconnected(50);
    hungUp = socket.state() != QLocalSocket::ConnectedState;
  }, [&] { stop = true; });
  ASSERT_TRUE(input::WaitFor([&] { return offered.load(); }, 5000)) << "no offer was made";
  EXPECT_TRUE(IsHandOverUnderWay());
  QElapsedTimer held;
  held.start();
  auto closed = std::make_shared<bool>(false);
  CallAfterHandOvers([closed] { *closed = true; });
  const bool answered = input::WaitFor([&] { return *closed; }, 10 * kLimitMs);
  const qint64 heldMs = held.elapsed();
  stopped.Join();
  Pump();
  EXPECT_TRUE(answered) << "the close waits on the start that never confirmed";
  EXPECT_GE(heldMs, kLimitMs / 2) << "the close did not wait for the offer at all";
  EXPECT_FALSE(IsHandOverUnderWay());
  EXPECT_TRUE(hungUp) << "the request was not withdrawn";
  EXPECT_TRUE(received->empty()) << "names never confirmed were opened";
}

// One running program per display: a file started on one desktop never
// lands in a program on another (it did: one socket served every display).
TEST(DesktopInstance, EachDisplayHasItsOwnRunningProgram) {
  auto env = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto saved = std::make_tuple(env("FENRA_INSTANCE"), env("DISPLAY"), env("WAYLAND_DISPLAY"));
  unsetenv("FENRA_INSTANCE");
  auto nameFor = [](const char* wayland, const char* x) {
    if (wayland) setenv("WAYLAND_DISPLAY", wayland, 1); else unsetenv("WAYLAND_DISPLAY");
    if (x) setenv("DISPLAY", x, 1); else unsetenv("DISPLAY");
    return ShellInstanceName();
  };
  const CString x74 = nameFor(nullptr, ":74");
  EXPECT_NE(x74, nameFor(nullptr, ":75"));
  EXPECT_EQ(x74, nameFor(nullptr, ":74.0"));   // another screen of the same display
  EXPECT_NE(nameFor(nullptr, "host:74"), x74);
  EXPECT_NE(nameFor("wayland-0", ":74"), nameFor("wayland-1", ":74"));   // Wayland decides
  EXPECT_EQ(x74.Find(GetUserRuntimeFolder()), 0) << "the socket lies in the folder the user's programs share";
  EXPECT_EQ(nameFor(nullptr, ":74/../x").Find(u".."), -1);
  EXPECT_EQ(nameFor(nullptr, nullptr).Right(13), CString(u"instance.sock"));
  setenv("FENRA_INSTANCE", "given", 1);
  EXPECT_EQ(nameFor(nullptr, ":74"), CString(u"given"));
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1); else unsetenv(name);
  };
  restore("FENRA_INSTANCE", std::get<0>(saved));
  restore("DISPLAY", std::get<1>(saved));
  restore("WAYLAND_DISPLAY", std::get<2>(saved));
}

TEST_F(Desktop, HandedOverAndDroppedFilesOpenAsProgramWindows) {
  Start();
  Command(ID_FILE_NEW);
  const CString path = CString::FromUtf8((m_dir / "saved.qfb").string());
  CTestAnswers::PushFileDialog({path});
  Command(ID_FILE_SAVE_AS);
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Children(), 0);
  ASSERT_TRUE(fs::exists(m_dir / "saved.qfb"));
  m_app->OpenHandedOverFiles({path});
  EXPECT_EQ(Children(), 1);
  Command(ID_FILE_CLOSE);
  // Dropped on the main window.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString((m_dir / "saved.qfb").string()))});
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Window(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QApplication::sendEvent(Window(), &drop);
  Pump();
  EXPECT_EQ(Children(), 1);
}

}  // namespace
