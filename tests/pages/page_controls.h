// A page's controls as the tests read and drive them: texts, states, a
// spin step, and typing as a user does into a page whose handlers act only
// for the field that has the keyboard focus (the sheet's window is made
// active and the field takes the focus before the keys arrive).
#pragma once

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "pages/AllPropertySheet.h"
#include "pages/BlockPage.h"
#include "platform/ui/CommCtrl.h"
#include "support/input/SyntheticInput.h"

namespace sheettest {

inline void FocusField(QWidget* e) {
  QWidget* w = e->window();
  w->show();
  w->activateWindow();
  input::WaitFor([&] { return QApplication::activeWindow() == w; }, 1000);
  e->setFocus();
  input::WaitFor([&] { return QApplication::focusWidget() == e; }, 1000);
}

inline void TypeFocused(QLineEdit* e, const QString& text) {
  FocusField(e);
  e->selectAll();
  input::Type(e, text);
}

inline QString Text(CWnd* page, UINT nID) {
  return QString::fromStdU16String(page->GetDlgItem(static_cast<int>(nID))->GetWindowText().GetString());
}
inline bool Enabled(CWnd* page, UINT nID) { return page->GetDlgItem(static_cast<int>(nID))->GetWidget()->isEnabled(); }
inline bool Shown(CWnd* page, UINT nID) {
  CWnd* p = page->GetDlgItem(static_cast<int>(nID));
  return p && p->GetWidget()->isVisibleTo(page->GetWidget());
}
inline void Spin(CWnd* page, UINT nID, BOOL bUp) {
  static_cast<CSpinButtonCtrl*>(page->GetDlgItem(static_cast<int>(nID)))->Step(bUp);
}
inline CWnd* FamilyPage(CDialog& d) { return dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage; }

}  // namespace sheettest
