// What the value elements of a message text grid show: each element's text
// as its drawing asks for it, over the grid's own view.
#pragma once

#include <QtCore/QStringList>

#include "messagetext/GridCtrl.h"
#include "messagetext/WidgetText.h"
#include "messagetext/core/Widget.h"

namespace msgtexttest {

// The descriptions, or with bValues the LCD values, line by line, joined by '|'.
inline QString ElementTexts(CGridCtrl& grid, bool bValues) {
  QStringList texts;
  for (CObArray& line : grid.m_arLineWidgets)
    for (INT_PTR i = 0; i < line.GetSize(); ++i) {
      auto* w = static_cast<CWidget*>(line[i]);
      if (!w || !w->m_pBlock) continue;
      CString text;
      if (bValues) FormatWidgetValue(w->m_pBlock, grid.GetWidgetView(), text, w->m_nParamId, w->m_nKind);
      else FormatWidgetText(w->m_pBlock, grid.GetWidgetView(), text, w->m_nParamId, w->m_nKind);
      texts << QString::fromUtf16(text.GetString(), text.GetLength());
    }
  return texts.join('|');
}

}  // namespace msgtexttest
