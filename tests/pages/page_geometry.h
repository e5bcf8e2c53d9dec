// The geometry every block page keeps, in one call for a family's test:
//   ExpectPageGeometry(page);
// - every visible control lies inside the page;
// - no text is cut: a label's wrapped text fits its height, a check box,
//   radio button or push button shows its whole caption, a group box its
//   whole title, a drop-down list each entry within its closed field;
// - no two visible controls overlap (group boxes frame others and are left
//   out);
// - every visible enabled field is what a click on its middle reaches.
#pragma once

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>

#include <vector>

#include "platform/ui/Afx.h"

namespace sheettest {

// A control's id (its template's or the one it was created with); -1 for a
// widget that is no control.
inline int ControlId(QWidget* w) {
  const QVariant id = w->property("fenraCtrlId");
  return id.isValid() ? id.toInt() : -1;
}

// What part of a control's text does not fit it (0: all fits).
inline int TextOverflow(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty()) return 0;
    if (!l->wordWrap()) return std::max(0, l->sizeHint().width() - l->width());
    // Cut when the wrapped text needs more lines than the label holds (a
    // line's leading may lie outside).
    const int nLine = l->fontMetrics().lineSpacing();
    const int nLinesNeeded = (l->heightForWidth(l->width()) + nLine / 2) / nLine;
    const int nLinesHeld = std::max(1, (l->height() + l->fontMetrics().leading() + 2) / nLine);
    return std::max(0, nLinesNeeded - nLinesHeld) * nLine;
  }
  if (auto* g = qobject_cast<QGroupBox*>(w))
    return std::max(0, g->fontMetrics().horizontalAdvance(g->title().remove(u'&')) + 16 - g->width());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return 0;
    const int nText = b->fontMetrics().horizontalAdvance(b->text().remove(u'&'));
    const int nNeed = qobject_cast<QPushButton*>(w) ? nText + 4 : b->sizeHint().width();
    return std::max(0, nNeed - b->width());
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    int nOver = 0;
    for (int i = 0; i < c->count(); ++i)
      nOver = std::max(nOver, QFontMetrics(c->font()).horizontalAdvance(c->itemText(i)) - (field.width() - 2));
    return nOver;
  }
  return 0;
}

inline void ExpectPageGeometry(CWnd* pPage, const char* pszWhat = "") {
  ASSERT_NE(pPage, nullptr) << pszWhat << ": no page to measure";
  QWidget* page = pPage->GetWidget();
  ASSERT_NE(page, nullptr) << pszWhat << ": the page has no window";
  std::vector<QWidget*> controls;
  for (QObject* o : page->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && !w->isWindow() && w->isVisibleTo(page) && w->property("fenraCtrlId").isValid()) controls.push_back(w);
  }
  // A page without a shown control was never built: nothing below would be measured.
  ASSERT_FALSE(controls.empty()) << pszWhat << ": the page shows no control";
  for (QWidget* w : controls) {
    const int nID = ControlId(w);
    EXPECT_TRUE(page->rect().contains(w->geometry()))
        << pszWhat << ": control " << nID << " leaves the page";
    EXPECT_EQ(TextOverflow(w), 0) << pszWhat << ": the text of control " << nID << " is cut";
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t k = i + 1; k < controls.size(); ++k) {
      QWidget* a = controls[i];
      QWidget* b = controls[k];
      if (qobject_cast<QGroupBox*>(a) || qobject_cast<QGroupBox*>(b)) continue;
      const QRect both = a->geometry().intersected(b->geometry());
      EXPECT_TRUE(both.isEmpty()) << pszWhat << ": controls " << ControlId(a) << " and " << ControlId(b)
                                  << " overlap by " << both.width() << " x " << both.height();
    }
  for (QWidget* w : controls) {
    if (!w->isEnabled() || qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w)) continue;
    QWidget* hit = page->childAt(w->geometry().center());
    while (hit && hit->parentWidget() != page) hit = hit->parentWidget();
    EXPECT_EQ(hit, w) << pszWhat << ": a click on control " << ControlId(w) << " reaches "
                      << (hit ? ControlId(hit) : -1);
  }
}

// The "Current Parameter Value" box of a page in simulation shows whole:
// the box and its value lie inside the page, and no other control of the
// page lies under the box (its caption covers none).
inline void ExpectValueBoxWhole(CWnd* pPage, const char* pszWhat = "") {
  QWidget* page = pPage->GetWidget();
  ASSERT_NE(page, nullptr);
  QWidget* box = nullptr;
  QWidget* value = nullptr;
  for (QObject* o : page->children())
    if (auto* w = qobject_cast<QWidget*>(o)) {
      if (ControlId(w) == 109) box = w;
      else if (ControlId(w) == 0xFFFF) value = w;
    }
  ASSERT_NE(box, nullptr) << pszWhat << ": no value box";
  EXPECT_TRUE(box->isVisibleTo(page)) << pszWhat;
  EXPECT_TRUE(page->rect().contains(box->geometry())) << pszWhat << ": the value box leaves the page";
  if (value) {
    EXPECT_TRUE(box->geometry().contains(value->geometry())) << pszWhat << ": the value leaves its box";
    EXPECT_TRUE(page->rect().contains(value->geometry())) << pszWhat << ": the value leaves the page";
  }
  for (QObject* o : page->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == box || w == value || w->isWindow() || !w->isVisibleTo(page) || ControlId(w) < 0) continue;
    const QRect both = box->geometry().intersected(w->geometry());
    EXPECT_TRUE(both.isEmpty()) << pszWhat << ": the value box lies over control " << ControlId(w) << " by "
                                << both.width() << " x " << both.height();
  }
}

}  // namespace sheettest
