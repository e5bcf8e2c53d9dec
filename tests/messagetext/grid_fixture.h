// A message-text grid as the pages lay it out: a header row and column, four
// LCD lines of 24 cells; window-free (no window is created).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "blocks/BlockObj.h"
#include "messagetext/GridModel.h"
#include "platform/ui/Afx.h"

namespace gridtest {

constexpr int kLines = 4, kColumns = 24;

// Records what the grid tells its owner; can refuse edits.
class TestGrid : public CGridModel {
 public:
  TestGrid() : CGridModel(kLines + 1, kColumns + 1, 1, 1) {
    m_nOwnerKind = GRID_OWNER_MESSAGE_PAGE;
    for (int c = 0; c <= kColumns; ++c) SetColumnWidth(c, 20);
    for (int r = 0; r <= kLines; ++r) SetRowHeight(r, 30);
    SetClientSize(2000, 1000);
  }
  LRESULT SendMessageToParent(int row, int col, UINT nCode) override {
    if (nCode == LVN_ENDLABELEDITW && bRefuseEnd) return -1;
    if (nCode == LVN_BEGINLABELEDITW && bRefuseBegin) return -1;
    return 0;
  }
  void OnCopyRefused() override { ++nCopyRefusals; }
  BOOL bRefuseEnd = FALSE, bRefuseBegin = FALSE;
  int nCopyRefusals = 0;

  // One line as text: a cell per character, '.' for an empty cell, '|' for
  // the right half of a double-width character.
  std::u16string Line(int row) const {
    std::u16string s;
    for (int c = 1; c <= kColumns; ++c) {
      if (GetItemState(row, c) & GCS_WIDE_RIGHT) s += u'|';
      else if (GetItemText(row, c).IsEmpty()) s += u'.';
      else s += GetItemText(row, c).str();
    }
    return s;
  }
  void Type(const std::u16string& text) {
    for (char16_t ch : text) TypeChar(ch);
  }
  CWidget* Widget(int nLine, int nColumn, int nWidth, int nKind = WIDGET_PARAM) {
    auto* w = new CWidget(0, 0, 0, 0, RGB(200, 200, 255));
    w->m_nLine = nLine;
    w->m_nColumn = nColumn;
    w->m_nWidth = nWidth;
    w->m_nKind = nKind;
    RECT rc;
    GetCellRangeRect(CGridCellRange(nLine, nColumn, nLine + GetWidgetLineCount(nKind) - 1, nColumn + nWidth - 1), &rc);
    w->m_rect = rc;
    AddWidget(w);
    return w;
  }
};

// Sizes a grid as the pages do: a 20-pixel header row and column, and cells
// of cw x ch pixels.
inline void SizeAsAPage(CGridModel& grid, int cw, int ch) {
  grid.SetColumnWidth(0, 20);
  grid.SetRowHeight(0, 20);
  for (int c = 1; c <= kColumns; ++c) grid.SetColumnWidth(c, cw);
  for (int r = 1; r <= kLines; ++r) grid.SetRowHeight(r, ch);
}

// A widget of a kind on the cells from (nLine, nColumn), nWidth wide, showing
// parameter nParam of the block; the grid owns it.
inline CWidget* AddGridWidget(CGridModel& grid, int nLine, int nColumn, int nWidth, int nKind, CBlockObj* pBlock,
                              int nParam) {
  auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
  w->m_nLine = nLine;
  w->m_nColumn = nColumn;
  w->m_nWidth = nWidth;
  w->m_nKind = nKind;
  w->m_pBlock = pBlock;
  w->m_nBlockId = pBlock ? pBlock->m_nId : -1;
  w->m_nParamId = nParam;
  RECT rc;
  grid.GetCellRangeRect(CGridCellRange(nLine, nColumn, nLine + GetWidgetLineCount(nKind) - 1, nColumn + nWidth - 1), &rc);
  w->m_rect = rc;
  grid.AddWidget(w);
  return w;
}

class GridTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AfxEnsureToolkit(); }
};

}  // namespace gridtest
