// Opening the data log's sheet in the reference program (about 1024
// function blocks) while the log holds its 32 items, 24 values and groups
// and 8 parameters of the program's blocks: the candidate list with every
// block, the item list and the page's set-up, as a per cent of a 16.7 ms
// frame.
#include "SheetBench.h"

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "pages/core/DataLogRules.h"

namespace {

void DataLogSheetOpen(benchmark::State& state) {
  simtest::SimDoc sim;
  sheetbench::BuildReference(sim);
  auto* pLog = dynamic_cast<CBlockDataLog*>(sim.Add(911));
  if (!pLog) {
    state.SkipWithError("no data log could be placed");
    return;
  }
  pLog->m_ptPos = {40, 40};
  const std::vector<CString> io = pagerules::DataLogIoCandidates(u"[Analog input]", u"[Analog flag]", u"[Analog output]");
  CStringArray blocks;
  sim.doc.GetRefBlockLines(pLog->m_nId, blocks);
  for (int i = 0; i < pagerules::kMaxDataLogItems; ++i) {
    DataLogItem item;
    if (i < 24 || i - 24 >= blocks.GetSize()) {
      item.m_strItemText = io[static_cast<size_t>(i) * 29 % io.size()];
    } else {
      item.m_strItemText = blocks[i - 24];
      item.m_strParamText = u"Parameter";
    }
    item.m_nBlockId = pagerules::DataLogOperand(item.m_strItemText);
    pLog->m_aItems.Add(item);
  }
  pLog->m_nTime1High = static_cast<int>(pLog->m_aItems.GetSize());
  state.counters["sheet_open_datalog_pct_of_frame"] =
      sheetbench::SheetOpenPctOfFrame(state, sim, pLog, u"L1 [Data Log]");
  state.counters["datalog_items"] = static_cast<double>(pLog->m_aItems.GetSize());
}
BENCHMARK(DataLogSheetOpen)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
