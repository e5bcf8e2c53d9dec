// The grid's double click on a widget while editing: the setting dialog of
// its kind, and what is taken back on OK.
#include "document/FenraDoc.h"
#include "messagetext/GridCtrl.h"
#include "messagetext/IoStatusNameDlg.h"
#include "messagetext/MessageInsert.h"
#include "messagetext/WidgetDialogs.h"

namespace {

// The catalogue name of a parameter number (empty outside the list).
CString ParameterName(int nParamId) {
  // An empty table means it was not filled yet, so the first lookup fills it. The range check then
  // guards the index.
  if (g_parameterNames.GetSize() == 0) InitParameterNames();
  return nParamId >= 0 && nParamId < g_parameterNames.GetSize() ? g_parameterNames[nParamId] : CString();
}

}  // namespace

void CGridCtrl::EditWidgetSettings(CWidget* pWidget) {
  if (!pWidget) return;
  // A bar, on/off or time widget changed by its dialog must still fit its
  // line: nTestCol its tested column; nNewWidth a bar's new length.
  auto place = [&](int nTestCol, int nNewWidth) {
    // Tested before anything here changes, so a refusal leaves width, rectangle and cells as they
    // were. Values the caller has already stored in the widget stay.
    if (!CheckWidgetPlacement(pWidget, nTestCol)) {
      AfxMessageBox(PlacementRefusedText(m_nMessageBlockId), MB_ICONEXCLAMATION);
      return;
    }
    if (nNewWidth != pWidget->m_nWidth) {
      RECT rc;
      // The last column is inclusive: a bar at column 5 with new length 4 ends at column 8.
      const int nLast = pWidget->m_nColumn + nNewWidth - 1;
      // Width and rectangle change together or not at all; without a pixel rectangle for the range
      // the old pair stays.
      if (GetCellRangeRect(CGridCellRange(pWidget->m_nLine, pWidget->m_nColumn, pWidget->m_nLine, nLast), &rc)) {
        pWidget->m_nWidth = nNewWidth;
        pWidget->m_rect = rc;
      }
    }
    // Comes after the resize, so that the cells under the new width are the ones emptied.
    ClearCellsUnderWidget(pWidget);
  };
  switch (pWidget->m_nKind) {
    case WIDGET_GRAPH: {
      CGraphDlg dlg;
      dlg.m_pWidget = pWidget;
      dlg.m_nPicture = pWidget->m_nOption;
      // Cancel leaves the whole function, so the owner is not told and nothing is repainted. The
      // other kinds do the same.
      if (dlg.DoModal() != IDOK) return;
      pWidget->m_nOption = dlg.m_nPicture;
      break;
    }
    case WIDGET_BAR:
    case WIDGET_SCOPE:
    case WIDGET_POINTER: {
      CBarGraphDlg dlg;
      dlg.m_pWidget = pWidget;
      dlg.m_nKind = pWidget->m_nKind;
      dlg.m_nValueIndex = pWidget->m_nValueIndex;
      dlg.m_nMinValue = pWidget->m_nMinValue;
      dlg.m_nMaxValue = pWidget->m_nMaxValue;
      // The one length field stands for the width in cells of a bar, but for the option value of a
      // scope, whose width stays unchanged. A pointer passes none.
      if (pWidget->m_nKind == WIDGET_BAR) dlg.m_nLength = pWidget->m_nWidth;
      else if (pWidget->m_nKind == WIDGET_SCOPE) dlg.m_nLength = pWidget->m_nOption;
      if (dlg.DoModal() != IDOK) return;
      pWidget->m_strText = ParameterName(pWidget->m_nParamId);
      pWidget->m_nValueIndex = dlg.m_nValueIndex;
      pWidget->m_nMinValue = dlg.m_nMinValue;
      pWidget->m_nMaxValue = dlg.m_nMaxValue;
      if (pWidget->m_nKind == WIDGET_BAR) place(pWidget->m_nColumn + dlg.m_nLength - 1, dlg.m_nLength);
      else if (pWidget->m_nKind == WIDGET_SCOPE) pWidget->m_nOption = dlg.m_nLength;
      break;
    }
    case WIDGET_TIME: {
      CScaleTimeDlg dlg;
      dlg.m_pWidget = pWidget;
      dlg.m_nValueIndex = pWidget->m_nValueIndex;
      dlg.m_nTimeUnit = pWidget->m_nOption;
      if (dlg.DoModal() != IDOK) return;
      pWidget->m_strText = ParameterName(pWidget->m_nParamId);
      pWidget->m_nOption = dlg.m_nTimeUnit;
      pWidget->m_nValueIndex = dlg.m_nValueIndex;
      // The width passed is the current one, so only the check and the clearing take effect.
      place(pWidget->m_nColumn, pWidget->m_nWidth);
      break;
    }
    case WIDGET_ONOFF: {
      CIOSN dlg;
      dlg.m_pWidget = pWidget;
      for (int r = 0; r < CWidget::STATE_ROWS; ++r)
        for (int c = 0; c < CWidget::STATE_COLUMNS; ++c)
          dlg.m_strCells[r * CWidget::STATE_COLUMNS + c] = pWidget->m_strStateText[r][c];
      if (dlg.DoModal() != IDOK) return;
      CString title;
      if (pWidget->m_pBlock) {
        // The title table is filled on first use. Without a block, or with a type not in the
        // table, the title stays empty.
        if (g_blockTypeTitles.IsEmpty()) CFenraDoc::InitBlockTypeNames();
        g_blockTypeTitles.Lookup(pWidget->m_pBlock->m_nType, title);
      }
      pWidget->m_strText = title;
      // Tested here first so that a refusal skips the state texts below.
      if (!CheckWidgetPlacement(pWidget, pWidget->m_nColumn + pWidget->m_nWidth - 1)) {
        place(pWidget->m_nColumn + pWidget->m_nWidth - 1, pWidget->m_nWidth);  // the notice
        break;
      }
      // Row 0 and column 0 went to the dialog too, but are not taken back.
      for (int r = 1; r < CWidget::STATE_ROWS; ++r)
        for (int c = 1; c < CWidget::STATE_COLUMNS; ++c)
          pWidget->m_strStateText[r][c] = dlg.m_strCells[r * CWidget::STATE_COLUMNS + c];
      ClearCellsUnderWidget(pWidget);
      break;
    }
    default:
      // Parameter widgets have no dialog.
      return;
  }
  SendMessageToParent(pWidget->m_nLine, pWidget->m_nColumn, GVN_WIDGETSCHANGED);
  Refresh();
}
