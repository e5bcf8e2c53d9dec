// The running application with a program window, for the walks over user
// actions: the mouse and keys on the diagram, a program saved as the walk's
// starting point, and the one rule the walks assert: the program is marked
// changed exactly when the bytes a save would write differ from the file,
// and closing asks the save question exactly then. Also the block sheet
// helpers the walks share: a field changed as a user does, and one block
// type of every family.
#pragma once

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockObj.h"
#include "controls/CommentPage.h"
#include "document/DocFile.h"
#include "editor/FenraView.h"
#include "messagetext/MsgTextDisplay.h"
#include "pages/BlockPage.h"
#include "pages/BlockSheetFactory.h"
#include "pages/core/SheetRules.h"
#include "platform/ui/PropSheet.h"
#include "shell/shell_fixture.h"
#include "support/input/SyntheticInput.h"

namespace walktest {

using namespace shelltest;

class Walk : public Shell {
 public:
  using Shell::Command;
  using Shell::Frame;
  using Shell::Key;
  void SetUp() override {
    Shell::SetUp();
    InstallBlockSheets();
    InstallMessageTextDisplay();
  }
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CFenraDoc* Doc() { return View() ? View()->GetDocument() : nullptr; }
  QWidget* Viewport() { return qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport(); }

  // The mouse on the diagram, which starts unscrolled at 100 %.
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* vp = Viewport();
    QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(vp, &e);
  }
  void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, p, button, button);
    Mouse(QEvent::MouseButtonRelease, p, button, Qt::NoButton);
    Pump();
  }
  void DoubleClick(QPoint p) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Pump();
  }
  static QPoint Centre(const CBlockObj* b) { return {b->m_ptPos.x + b->m_nWidth / 2, b->m_ptPos.y + b->m_nHeight / 2}; }

  // A block of the type added to the program at (x, y), sized as placing it does.
  CBlockObj* Add(int nType, int x, int y) {
    CBlockObj* b = CreateBlockByType(nType);
    if (!b) return nullptr;
    if (!Doc()->AddBlock(b)) {
      delete b;
      return nullptr;
    }
    b->m_ptPos = {x, y};
    SetNewBlockSize(b);
    return b;
  }
  // Saves the program as name: the walk's starting point.
  void Save(const char* name) {
    m_file = m_dir / name;
    View()->InvalidateView();
    Pump();
    ASSERT_TRUE(Doc()->DoSave(CString::FromUtf8(m_file.string()), TRUE));
    ASSERT_FALSE(Doc()->IsModified());
    m_fSavedZoom = Doc()->m_fZoom;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // What a save would write now, the zoom aside: a save keeps the view's
  // zoom for the next opening, but a zoom is no change of the program.
  std::string SaveBytes() {
    const fs::path p = m_dir / "now.bytes";
    const float fZoom = Doc()->m_fZoom;
    Doc()->m_fZoom = m_fSavedZoom;
    CString error;
    EXPECT_TRUE(WriteDocumentFile(*Doc(), CString::FromUtf8(p.string()), &error));
    Doc()->m_fZoom = fZoom;
    return Read(p);
  }
  bool Differs() { return SaveBytes() != Read(m_file); }
  // Closes the program giving nAnswer to a save question; the number of questions asked.
  size_t CloseAnswering(int nAnswer) {
    const size_t nBefore = CTestAnswers::Shown(CModalRecord::MessageBox).size();
    CTestAnswers::PushMessageBox(nAnswer);
    Command(ID_FILE_CLOSE);
    const size_t nAsked = CTestAnswers::Shown(CModalRecord::MessageBox).size() - nBefore;
    if (!nAsked) CTestAnswers::Reset();  // the unused answer goes
    return nAsked;
  }
  // Marked changed exactly when a save would write other bytes than the file
  // holds; whether it does is what the action is expected to do.
  void ExpectMarkedExactlyWhenChanged(bool bChanges) {
    const bool bDiffers = Differs();
    EXPECT_EQ(bDiffers, bChanges) << "what the action does to the program";
    EXPECT_EQ(Doc()->IsModified() != FALSE, bDiffers) << "marked changed exactly when a save writes other bytes";
  }
  // The one rule, and closing asks exactly when it says changed.
  void ExpectTheRule(bool bChanges) {
    ExpectMarkedExactlyWhenChanged(bChanges);
    EXPECT_EQ(CloseAnswering(IDNO), bChanges ? 1u : 0u) << "closing asks exactly then";
    EXPECT_EQ(View(), nullptr);
  }

  fs::path m_file;
  float m_fSavedZoom = 1.0f;
};

inline bool Usable(CWnd* pPage, UINT nID) {
  CWnd* p = pPage ? pPage->GetDlgItem(static_cast<int>(nID)) : nullptr;
  return p && p->GetWidget()->isVisibleTo(pPage->GetWidget()) && p->GetWidget()->isEnabled();
}

// Changes one field of the sheet as a user does: the family page's
// "Retentivity" or "Protection Active", else its block name, else the
// comment (of a ladder element: its operand's name). Says which.
inline std::string ChangeOneField(CDialog& d) {
  auto* sheet = dynamic_cast<CPropertySheet*>(&d);
  if (!sheet || sheet->GetPageCount() == 0) return "no sheet";
  sheet->SetActivePage(0);
  CWnd* page = sheet->GetPage(0);
  for (UINT nID : {IDC_RETENTIVITY, IDC_PROTECTION})
    if (Usable(page, nID)) {
      qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget())->click();
      return nID == IDC_RETENTIVITY ? "retentivity" : "protection";
    }
  if (Usable(page, IDC_BLOCK_NAME)) {
    auto* name = qobject_cast<QLineEdit*>(page->GetDlgItem(IDC_BLOCK_NAME)->GetWidget());
    name->setFocus();
    name->selectAll();
    input::Type(name, "Pump7");
    return "name";
  }
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    sheet->SetActivePage(i);
    CWnd* pText = sheet->GetPage(i)->GetDlgItem(IDC_COMMENT_TEXT);
    if (auto* text = pText ? qobject_cast<QPlainTextEdit*>(pText->GetWidget()) : nullptr) {
      text->setPlainText("Pump");
      return "comment";
    }
  }
  return "nothing to change";
}

// One block type of every family (the first type the family serves), the
// blocks with the comment page only, and a ladder coil; with the command
// that makes a program of its kind.
inline std::vector<std::pair<UINT, int>> OneTypePerFamily() {
  std::vector<std::pair<UINT, int>> types;
  std::set<int> families;
  for (int nType = 300; nType <= 951; ++nType) {
    if (nType >= 700 && nType <= 705) continue;
    std::unique_ptr<CBlockObj> b(CreateBlockByType(nType));
    if (!b || b->GetRuntimeClass() == RUNTIME_CLASS(CBlockObj) || nType == 900 || nType == 901 || nType == 951)
      continue;
    if (families.insert(sheetrules::FamilyPageOf(nType)).second) types.emplace_back(ID_FILE_NEW, nType);
  }
  types.emplace_back(ID_FILE_NEW_LADDER, 703);
  return types;
}

}  // namespace walktest
