// Painting the message text grid as the live display repaints it in every
// simulation cycle: a header row and column, four lines of 24 cells filled
// with characters (some of them double-width) and eight value elements,
// through an off-screen bitmap. The counter gives one paint as a per cent of
// a 16.7 ms display frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QtGui/QImage>

#include "blocks/BlockFactory.h"
#include "blocks/BlockObj.h"
#include "messagetext/GridCtrl.h"
#include "platform/ui/Afx.h"

namespace {

constexpr double kFrameSeconds = 0.0167;
constexpr int kCellW = 24, kCellH = 36, kLines = 4, kColumns = 24;

void PaintGrid(benchmark::State& state, BOOL bDesign, const char* pszCounter) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  RegisterBlockClasses();
  CGridCtrl grid(kLines + 1, kColumns + 1, 1, 1);
  grid.m_nOwnerKind = GRID_OWNER_DISPLAY;
  grid.SetColumnWidth(0, 20);
  grid.SetRowHeight(0, 20);
  for (int c = 1; c <= kColumns; ++c) grid.SetColumnWidth(c, kCellW);
  for (int r = 1; r <= kLines; ++r) grid.SetRowHeight(r, kCellH);
  const int cx = 20 + kColumns * kCellW, cy = 20 + kLines * kCellH;
  grid.SetClientSize(cx, cy);
  for (int r = 1; r <= kLines; ++r) grid.PasteText(r, 1, CString(u"Tank level \x4E2D\x56FD ok: 123456"), FALSE);

  // Eight elements: two per line, of several kinds, over live blocks.
  std::vector<std::unique_ptr<CBlockObj>> blocks;
  const int types[8] = {400, 800, 803, 810, 401, 832, 864, 848};
  const int params[8] = {4, 16, 24, 34, 50, 114, 114, 144};
  const int kinds[8] = {WIDGET_PARAM, WIDGET_PARAM, WIDGET_BAR, WIDGET_PARAM, WIDGET_TIME, WIDGET_PARAM, WIDGET_ONOFF, WIDGET_PARAM};
  for (int i = 0; i < 8; ++i) {
    blocks.emplace_back(CreateBlockByType(types[i]));
    blocks.back()->m_nId = 9000 + i;
    blocks.back()->m_dValue = 1234 + i;
    blocks.back()->m_strValueText = u"12.5";
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = 1 + i / 2;
    w->m_nColumn = i % 2 ? 14 : 1;
    w->m_nWidth = 8;
    w->m_nKind = kinds[i];
    w->m_pBlock = blocks.back().get();
    w->m_nBlockId = w->m_pBlock->m_nId;
    w->m_nParamId = params[i];
    RECT rc;
    grid.GetCellRangeRect(CGridCellRange(w->m_nLine, w->m_nColumn, w->m_nLine, w->m_nColumn + 7), &rc);
    w->m_rect = rc;
    grid.AddWidget(w);
  }
  grid.SetWidgetView(nullptr, bDesign);

  CBitmap bitmap;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&mem, cx, cy);
  mem.SelectObject(&bitmap);
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    grid.OnDraw(&mem);
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  if (const char* pszPrefix = std::getenv("FENRA_REPAINT_IMAGE"))
    bitmap.GetImage()->save(QString::fromUtf8(pszPrefix) + QString::fromUtf8(pszCounter) + ".png");
  state.counters[pszCounter] = dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
}

void BM_GridPaintValues(benchmark::State& state) { PaintGrid(state, FALSE, "grid_paint_pct_of_frame"); }
void BM_GridPaintDesign(benchmark::State& state) { PaintGrid(state, TRUE, "grid_paint_design_pct_of_frame"); }

}  // namespace

BENCHMARK(BM_GridPaintValues);
BENCHMARK(BM_GridPaintDesign);
BENCHMARK_MAIN();
