// A program window for the block sheet tests: a document, its view with a
// window, the program's resources and the pages' sheets installed, and
// scripted answers for the modal sheets.
#pragma once

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockFields.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/BlockPage.h"
#include "pages/BlockSheetFactory.h"
#include "platform/ui/Afx.h"
#include "res/ResourceScripts.h"
#include "shell/ChineseText.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"
#include "support/input/SyntheticInput.h"

namespace sheettest {

inline void LoadResourcesOnce() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
}

// A document's file bytes, and a document read from them.
inline std::vector<BYTE> Saved(CFenraDoc& d) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  ar.m_pDocument = &d;
  d.Serialize(ar);
  ar.Close();
  return file.Detach();
}
inline void Load(CFenraDoc& d, const std::vector<BYTE>& bytes) {
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  ar.m_pDocument = &d;
  d.Serialize(ar);
  ar.Close();
}

class SheetTest : public ::testing::Test {
 protected:
  SheetTest() : scope(&doc) {}
  void SetUp() override {
    AfxEnsureToolkit();
    RegisterBlockClasses();
    LoadResourcesOnce();
    InstallBlockSheets();
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    doc.m_bAutoDelete = FALSE;
    doc.m_nLanguage = LANGUAGE_FBD;
    doc.m_hardware.SetModel(0x5188);
    doc.m_rcDiagram = {0, 0, 1200, 900};
    pView = new CFenraView;  // deletes itself with its window
    pView->SetDocument(&doc);
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr, 1));
    pView->OnInitialUpdate();
  }
  void TearDown() override {
    if (pView && pView->IsSimulating()) pView->LeaveSimulation();
    if (pView) pView->DestroyWindow();
    QApplication::processEvents();
    // An answer left over is a sheet or message box the test waited for
    // that never opened: what the test checks in it was never checked.
    EXPECT_EQ(CTestAnswers::Pending(), 0u) << "scripted answers left unused: a sheet or message box never opened";
    CTestAnswers::Reset();
  }

  CBlockObj* Add(int nType, int x, int y) {
    CBlockObj* b = CreateBlockByType(nType);
    if (!b) return nullptr;
    if (!doc.AddBlock(b)) {
      delete b;
      return nullptr;
    }
    b->m_ptPos = {x, y};
    if (!b->m_nWidth) SetNewBlockSize(b);
    return b;
  }
  // A double click in the middle of the block.
  void DoubleClick(CBlockObj* b) {
    CRect rc;
    b->GetRect(&rc);
    pView->OnLButtonDblClk(0, rc.CenterPoint());
  }
  CAllPropertySheet* OpenSheet(int nId) { return dynamic_cast<CAllPropertySheet*>(pView->FindBlockSheet(nId)); }

  static QTabWidget* Tabs(CDialog& d) { return d.GetWidget()->findChild<QTabWidget*>(); }
  static QStringList TabTitles(CDialog& d) {
    QStringList titles;
    if (QTabWidget* t = Tabs(d))
      for (int i = 0; i < t->count(); ++i) titles << t->tabText(i);
    return titles;
  }
  static QLineEdit* Edit(CWnd* pPage, int nID) { return qobject_cast<QLineEdit*>(pPage->GetDlgItem(nID)->GetWidget()); }
  static QComboBox* Combo(CWnd* pPage, int nID) { return qobject_cast<QComboBox*>(pPage->GetDlgItem(nID)->GetWidget()); }
  static QPushButton* Button(CWnd* pWnd, int nID) {
    CWnd* p = pWnd->GetDlgItem(nID);
    return p ? qobject_cast<QPushButton*>(p->GetWidget()) : nullptr;
  }
  // Picks an entry of a drop-down list as the user does.
  static void Choose(QComboBox* c, int index) {
    c->setCurrentIndex(index);
    emit c->activated(index);
  }
  // The family page of a sheet, whether a control of it is shown, its text.
  static CWnd* FamilyPage(CDialog& d) { return dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage; }
  static bool Shown(CWnd* page, UINT nID) {
    return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->isVisibleTo(page->GetWidget());
  }
  static QString Text(CWnd* page, UINT nID) {
    return QString::fromStdU16String(page->GetDlgItem(static_cast<int>(nID))->GetWindowText().GetString());
  }
  // Runs the check in the English and then in the Chinese interface (" en",
  // " zh" to tell them apart), the language restored afterwards.
  template <typename Fn>
  static void InBothLanguages(Fn check) {
    const int nLanguage = g_nUILanguage;
    for (int nUi : {UI_LANGUAGE_ENGLISH, UI_LANGUAGE_CHINESE}) {
      g_nUILanguage = nUi;
      if (nUi == UI_LANGUAGE_CHINESE) InitChineseStringTables();
      check(std::string(nUi == UI_LANGUAGE_CHINESE ? " zh" : " en"));
    }
    g_nUILanguage = nLanguage;
    g_mapChineseText.RemoveAll();
  }
  // The page geometry of each type in both languages, then once more after
  // a click on each shown button of the list (the "Reference" buttons).
  template <typename Expect>
  void ExpectTypesGeometry(std::initializer_list<int> types, std::initializer_list<UINT> buttons, Expect expect) {
    InBothLanguages([&](const std::string& lang) {
      for (int type : types) {
        CBlockObj* b = Add(type, 100, 100);
        CTestAnswers::PushDialog([&](CDialog& d) {
          const std::string what = std::to_string(type) + lang;
          expect(FamilyPage(d), what.c_str());
          for (UINT nID : buttons)
            if (Shown(FamilyPage(d), nID)) Button(FamilyPage(d), static_cast<int>(nID))->click();
          expect(FamilyPage(d), (what + " clicked").c_str());
          return IDCANCEL;
        });
        DoubleClick(b);
        doc.RemoveBlock(b);
        delete b;
      }
    });
  }
  static void TypeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    input::Type(e, text);
  }
  // Types as a user does, into the focused field of the shown sheet (some
  // pages hold a value to its range only while the user types).
  static void TypeFocused(CDialog& d, CWnd* page, UINT nID, const QString& text) {
    QLineEdit* e = Edit(page, static_cast<int>(nID));
    d.GetWidget()->show();
    d.GetWidget()->activateWindow();
    e->setFocus();
    input::WaitFor([&] { return QApplication::focusWidget() == e; }, 1000);
    e->selectAll();
    input::Type(e, text);
  }

  CFenraDoc doc;
  CActiveDocumentScope scope;
  CFenraView* pView = nullptr;
};

// A sheet test whose block lists name each block with its type's title
// ("B2[Up/Down Counter]"), as the running program's lists do.
class TitledSheetTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    InitBlockSectionTitles();
  }
  void TearDown() override {
    g_mapBlockSectionTitles.RemoveAll();
    SheetTest::TearDown();
  }
};

}  // namespace sheettest
