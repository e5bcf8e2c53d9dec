// The whole program in the Chinese interface: every window a user opens (the
// menus, the bars, the program properties, the frame's dialogs, the sheet of
// every block type, a diagram comment's sheet, the simulation's bars,
// panels, Set Clock dialog, modeless sheets and message display) is walked,
// and no text that the Chinese tables translate may be left in English.
//
// A text counts as translated by the tables when
//  - a dialog or page shows a control whose id the tables hold (the page's
//    own text of that id, or the shared table's where that translates this
//    very English text) with the template's English text still in it;
//  - a button, label or group box reads a standard button's text (OK,
//    Cancel, Help, Apply) or the English text that the Chinese scripts note
//    beside a key of the shared table;
//  - a menu item, tab, bar or window title reads the English text of a menu
//    command, a menu caption or a page title that the tables hold.
// The dialogs that keep their English texts in both languages are named
// below. The simulation panels' texts ("Inputs", "Outputs", "Cycles", the
// step units, the tooltips), the status bar's "Ready" and the parameter names of the message pages have no text in
// the tables: they are not counted.
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabBar>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "blocks/BlockComment.h"
#include "editor/FenraView.h"
#include "messagetext/MsgTextDisplay.h"
#include "pages/AllPropertySheet.h"
#include "pages/BlockSheetFactory.h"
#include "shell/core/Catalogue.h"
#include "shell/shell_fixture.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimBars.h"
#include "simulation/SimClockDlg.h"
#include "support/input/SyntheticInput.h"
#include "support/table/Rows.h"

namespace {

using shelltest::Shell;

// A menu, button or label text as the user reads it: without the mnemonic
// mark, the accelerator after a tab and the surrounding blanks.
QString Plain(QString s) {
  const int tab = s.indexOf('\t');
  if (tab >= 0) s.truncate(tab);
  s.remove('&');
  return s.trimmed();
}
QString Q(const CString& s) { return QString::fromStdU16String(s.GetString()); }

bool HasLetter(const QString& s) {
  for (QChar c : s)
    if (c.isLetter() && c.unicode() < 0x3000) return true;
  return false;
}

// Dialogs that keep their English texts in both languages: Go To Block,
// Close All and Print Setup, and the message text settings (as every dialog
// of the message text editor).
const std::set<UINT> kEnglishDialogs = {235, 4537, 202, 347};

// The buttons every dialog and sheet may have, by their English text.
const std::set<QString> kStandardButtons = {"OK", "Cancel", "Help", "Apply"};

class ChineseWalk : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    InstallBlockSheets();
    InstallMessageTextDisplay();
    WriteSettings(u"language=zh_CN\n");
    Start();
    ASSERT_EQ(g_nUILanguage, UI_LANGUAGE_CHINESE);
    BuildDictionary();
  }
  // The tests after this one in its program start in English.
  void TearDown() override {
    Shell::TearDown();
    g_nUILanguage = UI_LANGUAGE_ENGLISH;
    g_mapChineseText.RemoveAll();
    g_mapChineseMenuText.RemoveAll();
  }

  // English texts the tables give a Chinese text for, by what they name.
  void BuildDictionary() {
    auto add = [&](const QString& english, WORD key) {
      CString zh;
      if (english.isEmpty() || !g_mapChineseText.Lookup(key, zh)) return;
      m_english.emplace(Plain(english), Plain(Q(zh)));
    };
    add("OK", 1);
    add("Cancel", 2);
    add("Help", 9);
    add("Apply", 12321);
    const std::pair<const char*, WORD> kTitles[] = {{"General", 175}, {"Comment", 170},    {"Parameter", 1423},
                                                    {"Protect", 176}, {"COM0", 177},       {"COM1", 178},
                                                    {"COM2", 179},    {"Hardware", 180},   {"LCD Setting", 181},
                                                    {"Properties", 184},   {"Property", 184},
                                                    {"Message texts", 1352}};
    for (const auto& [english, key] : kTitles) add(english, key);
    for (const auto& [english, zh] : AfxGetResources().TextPairs("zh_CN")) m_english.emplace(Plain(Q(english)), Plain(Q(zh)));
    std::function<void(const CMenuTemplateItem&)> walk = [&](const CMenuTemplateItem& item) {
      if (!(item.flags & MF_POPUP) && item.id) add(Q(item.text), static_cast<WORD>(item.id));
      for (const CMenuTemplateItem& c : item.children) walk(c);
    };
    for (UINT menu : {128u, 129u})
      if (const CMenuTemplateItem* m = AfxGetResources().FindMenu(menu)) walk(*m);
  }

  // The English text each key of the shared Chinese table translates, as the
  // Chinese scripts note it beside the key ("1371 "..." // Block name"); a key
  // without a note is checked by its id alone.
  static std::map<WORD, QString> NotedEnglish() {
    std::map<WORD, QString> english;
    const std::regex line(R"re(^\s*(\d+)\s+"[^"]*"\s*//\s*(.*\S)\s*$)re");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FENRA_TESTS_DIR) / ".." / "res")) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".rc" || (name.find("_zh") == std::string::npos && name != "zh_CN.rc")) continue;
      std::ifstream in(entry.path());
      bool shared = false;
      for (std::string text; std::getline(in, text);) {
        if (text.rfind("STRINGTABLE", 0) == 0) shared = true;
        if (text.rfind("DIALOGTEXTS", 0) == 0 || text.rfind("MENUTEXTS", 0) == 0) shared = false;
        std::smatch m;
        if (shared && std::regex_match(text, m, line))
          english[static_cast<WORD>(std::stoi(m[1]))] = QString::fromStdString(m[2]);
      }
    }
    return english;
  }

  void Note(const std::string& where, const QString& english, const QString& zh) {
    m_left.push_back(where + ": \"" + english.toStdString() + "\" (" + zh.toStdString() + ")");
  }

  // A text read somewhere on screen.
  void CheckText(const std::string& where, const QString& raw) {
    const QString text = Plain(raw);
    if (!HasLetter(text)) return;
    auto it = m_english.find(text);
    if (it != m_english.end() && it->second != text) Note(where, text, it->second);
  }

  // A button, label or group box: a standard button's text, or the English
  // text that the shared table notes for one of its keys.
  void CheckLabel(const std::string& where, const QString& raw) {
    const QString text = Plain(raw);
    if (kStandardButtons.count(text)) {
      if (!m_bEnglishButtons) CheckText(where, raw);
      return;
    }
    if (!HasLetter(text)) return;
    for (const auto& [key, english] : m_noted) {
      CString zh;
      if (Plain(english) == text && g_mapChineseText.Lookup(key, zh)) return Note(where + " label", text, Q(zh));
    }
  }

  // Every text a window shows: its title, and its visible buttons, labels,
  // group boxes and tabs.
  void CheckWidget(const std::string& where, QWidget* top) {
    if (!top) return;
    CheckText(where + " title", top->windowTitle());
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
      if (b->isVisibleTo(top)) CheckLabel(where, b->text());
    for (QLabel* l : top->findChildren<QLabel*>())
      if (l->isVisibleTo(top)) CheckLabel(where, l->text());
    for (QGroupBox* g : top->findChildren<QGroupBox*>())
      if (g->isVisibleTo(top)) CheckLabel(where, g->title());
    for (QTabBar* t : top->findChildren<QTabBar*>())
      if (t->isVisibleTo(top))
        for (int i = 0; i < t->count(); ++i) CheckText(where + " tab", t->tabText(i));
  }

  // A dialog or page: each control of its template whose id the tables hold
  // still showing the template's English text.
  void CheckDialog(const std::string& where, CDialog* dlg) {
    if (!dlg || !dlg->GetSafeHwnd()) return;
    const UINT tid = dlg->GetTemplateID();
    const std::string name = where + " [" + std::to_string(tid) + "]";
    if (kEnglishDialogs.count(tid)) return;
    CheckWidget(name, dlg->GetWidget());
    const CDlgTemplate* t = AfxGetResources().FindDialog(tid);
    if (!t) return;
    for (const CDlgItemTemplate& item : t->items) {
      const QString english = Plain(Q(item.text));
      if (!HasLetter(english) || item.id == 0 || item.id == 0xFFFF) continue;
      CWnd* c = dlg->GetDlgItem(static_cast<int>(item.id));
      if (!c || !c->GetWidget() || !c->GetWidget()->isVisibleTo(dlg->GetWidget())) continue;
      if (const QString shown = Plain(Q(c->GetWindowText())); shown != english) {
        if (const auto inEnglish = m_shownInEnglish.find({m_nPage, item.id}); inEnglish != m_shownInEnglish.end())
          CheckTranslation(name + " #" + std::to_string(item.id), item.id, inEnglish->second, shown);
        continue;
      }
      // The page's own text of the id, or the shared table's when that
      // translates this very English text.
      CString zh;
      const WORD key = static_cast<WORD>(item.id);
      const bool own = AfxGetResources().LoadDialogText(tid, key, zh, "zh_CN");
      if (!own) {
        const auto noted = m_noted.find(key);
        if (!g_mapChineseText.Lookup(key, zh) || (noted != m_noted.end() && Plain(noted->second) != english)) continue;
      }
      if (Plain(Q(zh)) != english) Note(name + " #" + std::to_string(item.id), english, Q(zh));
    }
  }

  // A control that shows the shared table's text of its own id in place of
  // the text it shows in the English interface shows the Chinese of that very
  // text: the English noted beside the key is its English (alike but for case
  // and blanks). An id that names other texts in other dialogs keeps its
  // Chinese to the dialog it was written for (a dialog's own text of the id).
  void CheckTranslation(const std::string& where, UINT id, const QString& english, const QString& shown) {
    const auto loose = [](const QString& s) { return Plain(s).toLower().remove(' '); };
    const auto noted = m_noted.find(static_cast<WORD>(id));
    CString zh;
    if (noted == m_noted.end() || !g_mapChineseText.Lookup(static_cast<WORD>(id), zh) || Plain(Q(zh)) != shown) return;
    if (loose(noted->second) != loose(english))
      m_wrong.push_back(where + ": \"" + english.toStdString() + "\" reads \"" + shown.toStdString() + "\" (" +
                        noted->second.toStdString() + ")");
  }

  // What each control of every page of a sheet shows, by page and id.
  static std::map<std::pair<int, UINT>, QString> SheetTexts(CPropertySheet& sheet) {
    std::map<std::pair<int, UINT>, QString> texts;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      sheet.SetActivePage(i);
      CPropertyPage* page = sheet.GetActivePage();
      const CDlgTemplate* t = page ? AfxGetResources().FindDialog(page->GetTemplateID()) : nullptr;
      if (!t) continue;
      for (const CDlgItemTemplate& item : t->items)
        if (CWnd* c = item.id && item.id != 0xFFFF ? page->GetDlgItem(static_cast<int>(item.id)) : nullptr)
          texts[{i, item.id}] = Plain(Q(c->GetWindowText()));
    }
    return texts;
  }

  // A property sheet: its own texts, then every page in turn.
  void CheckSheet(const std::string& where, CPropertySheet& sheet) {
    CheckDialog(where, &sheet);
    const int active = sheet.GetActiveIndex();
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      sheet.SetActivePage(i);
      m_nPage = i;
      CheckDialog(where + " page " + std::to_string(i), sheet.GetActivePage());
    }
    m_nPage = -1;
    sheet.SetActivePage(active);
  }

  // Runs a command that opens a modal dialog and walks the dialog.
  void WalkModal(const std::string& where, UINT command) {
    bool seen = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      seen = true;
      if (auto* sheet = dynamic_cast<CPropertySheet*>(&d))
        CheckSheet(where, *sheet);
      else
        CheckDialog(where, &d);
      return IDCANCEL;
    });
    Command(command);
    EXPECT_TRUE(seen) << where;
    CTestAnswers::Reset();
  }

  void CheckMenu(const std::string& where, QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      CheckText(where, a->text());
      if (a->menu()) CheckMenu(where + " > " + Plain(a->text()).toStdString(), a->menu());
    }
  }
  void CheckMenus(const std::string& where) {
    for (QAction* a : Window()->menuBar()->actions()) {
      CheckText(where, a->text());
      if (a->menu()) CheckMenu(where + " > " + Plain(a->text()).toStdString(), a->menu());
    }
  }

  CChildFrame* Child() { return dynamic_cast<CChildFrame*>(Frame()->MDIGetActive()); }
  CFenraView* View() { return Child() ? dynamic_cast<CFenraView*>(Child()->GetActiveView()) : nullptr; }

  const std::map<WORD, QString> m_noted = NotedEnglish();
  // The sheet walked keeps its OK, Cancel and Help in English.
  bool m_bEnglishButtons = false;
  std::map<QString, QString> m_english;   // English text -> the tables' Chinese text
  std::vector<std::string> m_left;
  // What the controls of the sheet walked show in the English interface, by
  // page and id (-1: a dialog, not a page).
  std::map<std::pair<int, UINT>, QString> m_shownInEnglish;
  int m_nPage = -1;
  std::vector<std::string> m_wrong;   // controls showing another text's Chinese
};

TEST_F(ChineseWalk, NoTextTheTablesTranslateIsLeftInEnglish) {
  CheckMenus("start menu");
  CheckWidget("main window", Window());
  WalkModal("COM Configuration", 32773);
  WalkModal("Language", 32852);
  WalkModal("About", 57664);

  Command(ID_FILE_NEW);
  ASSERT_NE(View(), nullptr);
  CheckMenus("program menu");
  CheckWidget("main window with a program", Window());
  WalkModal("Properties", ID_FILE_PROPERTIES);
  WalkModal("Go To Block", 32709);
  WalkModal("Message Text Settings", 32835);
  CheckText("information window title", Q(Frame()->m_wndInfoBar.GetWindowText()));

  // The sheet of every block type the toolbox offers a function block
  // diagram, one after the other.
  CFenraDoc* doc = View()->GetDocument();
  std::vector<int> types;
  for (const CUIntArray* table : {&g_arrToolboxGates, &g_arrToolboxTimers, &g_arrToolboxIoKeys, &g_arrToolboxSpecial,
                                  &g_arrToolboxAux, &g_arrToolboxMath, &g_arrToolboxDataLog})
    for (int i = 0; i < table->GetSize(); ++i)
      if (std::find(types.begin(), types.end(), static_cast<int>(table->GetAt(i))) == types.end())
        types.push_back(static_cast<int>(table->GetAt(i)));
  CBlockObj* message = nullptr;
  CBlockObj* timer = nullptr;
  int x = 40;
  ForEachRow(types, [&](int type) {
    CBlockObj* b = CreateBlockByType(type);
    ASSERT_NE(b, nullptr) << type;
    if (!doc->AddBlock(b)) {
      delete b;
      return;
    }
    b->m_ptPos = {x, 60};
    x += 10;
    if (!b->m_nWidth) SetNewBlockSize(b);
    if (type == 810) message = b;
    if (type == 400) timer = b;
    const std::string where = "block " + std::to_string(type);
    CRect rc;
    b->GetRect(&rc);
    // First as the English interface shows it, then in Chinese.
    g_nUILanguage = UI_LANGUAGE_ENGLISH;
    CTestAnswers::PushDialog([&](CDialog& d) {
      m_shownInEnglish = SheetTexts(dynamic_cast<CPropertySheet&>(d));
      return IDCANCEL;
    });
    View()->OnLButtonDblClk(0, rc.CenterPoint());
    Pump();
    CTestAnswers::Reset();
    g_nUILanguage = UI_LANGUAGE_CHINESE;
    bool seen = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      seen = true;
      CheckSheet(where, dynamic_cast<CPropertySheet&>(d));
      return IDCANCEL;
    });
    View()->OnLButtonDblClk(0, rc.CenterPoint());
    Pump();
    EXPECT_TRUE(seen) << where;
    CTestAnswers::Reset();
    m_shownInEnglish.clear();
    // One block on the sheet at a time: the next one lies where this was.
    if (b != message && b != timer && doc->RemoveBlock(b)) delete b;
  });
  ASSERT_TRUE(message && timer);

  // A comment of the diagram: its sheet.
  {
    auto* comment = new CBlockComment;
    comment->m_ptPos = {40, 200};
    comment->m_size = {60, 14};
    comment->m_strText = u"Tank";
    doc->AddComment(comment);
    View()->m_pCurComment = comment;
    View()->m_pCurBlock = nullptr;  // (the walk took its blocks away behind the view's back)
    bool seen = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      seen = true;
      m_bEnglishButtons = true;
      CheckSheet("comment sheet", dynamic_cast<CPropertySheet&>(d));
      m_bEnglishButtons = false;
      for (const auto& [id, english] : {std::pair{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}})
        EXPECT_EQ(Q(d.GetDlgItem(id)->GetWindowText()), QString(english));
      return IDCANCEL;
    });
    View()->OnBlockProperties();
    Pump();
    EXPECT_TRUE(seen);
    CTestAnswers::Reset();
  }

  // Simulation: the bars and their panels, the Set Clock dialog, a block's
  // modeless sheet and the message display.
  Command(ID_SIMULATION);
  ASSERT_TRUE(View()->IsSimulating());
  CheckMenus("simulation menu");
  for (CControlBar* bar : Child()->SimulationBars()) {
    ASSERT_NE(bar, nullptr);
    CheckText("simulation bar title", Q(bar->GetWindowText()));
    CheckWidget("simulation bar", bar->GetWidget());
  }
  CSimControlDlg* panel = Child()->GetSimControlPanel();
  CheckDialog("Simulation Control panel", panel);
  m_app->RunIdle();
  input::Click(panel->m_btnClock.GetWidget(), panel->m_btnClock.GetWidget()->rect().center());
  Pump();
  ASSERT_NE(panel->m_pClockDlg, nullptr);
  CheckDialog("Set Clock", panel->m_pClockDlg);
  CRect rc;
  timer->GetRect(&rc);
  View()->OnLButtonDblClk(0, rc.CenterPoint());
  Pump();
  auto* modeless = dynamic_cast<CPropertySheet*>(View()->FindBlockSheet(timer->m_nId));
  ASSERT_NE(modeless, nullptr);
  CheckSheet("modeless sheet", *modeless);
  ASSERT_TRUE(View()->CreateMessageTextSheet(u"Message texts") && View()->ShowMessageTextSheet());
  auto* display = dynamic_cast<CPropertySheet*>(View()->m_pMsgTextSheet);
  ASSERT_NE(display, nullptr);
  CheckSheet("message display", *display);
  CheckWidget("main window in simulation", Window());

  EXPECT_TRUE(m_left.empty()) << m_left.size() << " texts left:\n" << ::testing::PrintToString(m_left);
  EXPECT_TRUE(m_wrong.empty()) << m_wrong.size() << " texts translated as another:\n"
                               << ::testing::PrintToString(m_wrong);
}

}  // namespace
