// What a page test reads off a control besides its text and state
// (page_controls.h): a check box or radio button, and the tab walk from a
// control.
#pragma once

#include <vector>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

#include "page_controls.h"
#include "page_geometry.h"
#include "platform/ui/Afx.h"
#include "support/input/SyntheticInput.h"

namespace sheettest {

// A check box or radio button of the page.
inline QAbstractButton* Box(CWnd* page, UINT nID) {
  return qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
}
// The ids that Tab reaches from control nFrom, nSteps of them.
inline std::vector<int> TabWalk(CWnd* page, UINT nFrom, int nSteps) {
  std::vector<int> ids;
  QWidget* w = page->GetDlgItem(static_cast<int>(nFrom))->GetWidget();
  w->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < nSteps && w; ++i) {
    ids.push_back(ControlId(w));
    input::Key(w, Qt::Key_Tab);
    QWidget* next = w->window()->focusWidget();
    w = next == w ? nullptr : next;
  }
  return ids;
}

}  // namespace sheettest
