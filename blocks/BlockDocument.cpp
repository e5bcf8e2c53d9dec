#include "blocks/BlockDocument.h"

#include <utility>

namespace {
// Touched only by the user-interface thread.
CBlockDocument* g_pActiveDoc = nullptr;
std::function<void(SYSTEMTIME*)>& SimClock() {
  static std::function<void(SYSTEMTIME*)> clock;
  return clock;
}
// Per thread: a document may be read on a worker while another is read here.
thread_local const SYSTEMTIME* t_pLoadStamp = nullptr;
}  // namespace

CBlockDocument* GetActiveBlockDocument() { return g_pActiveDoc; }
void SetActiveBlockDocument(CBlockDocument* pDoc) { g_pActiveDoc = pDoc; }

void GetActiveSimTime(SYSTEMTIME* st) {
  if (!st) return;
  if (SimClock()) SimClock()(st);
  else GetLocalTime(st);
}

void SetActiveSimClock(std::function<void(SYSTEMTIME*)> clock) { SimClock() = std::move(clock); }

const SYSTEMTIME* GetLoadTimeStamp() { return t_pLoadStamp; }
void SetLoadTimeStamp(const SYSTEMTIME* pStamp) { t_pLoadStamp = pStamp; }

LoadTimeStampScope::LoadTimeStampScope() : m_pOuter(GetLoadTimeStamp()) {
  GetActiveSimTime(&m_stamp);
  SetLoadTimeStamp(&m_stamp);
}

LoadTimeStampScope::~LoadTimeStampScope() { SetLoadTimeStamp(m_pOuter); }
