#include "document/ActiveDocument.h"

namespace {
// Touched only by the user-interface thread.
CFenraDoc* g_activeDoc = nullptr;
std::function<void(SYSTEMTIME*)>& SimClock() {
  static std::function<void(SYSTEMTIME*)> clock;
  return clock;
}
}  // namespace

CFenraDoc* GetActiveDocument() { return g_activeDoc; }
void SetActiveDocument(CFenraDoc* doc) { g_activeDoc = doc; }

void GetActiveSimTime(SYSTEMTIME* st) {
  if (!st) return;
  if (SimClock()) SimClock()(st);
  else GetLocalTime(st);
}

void SetActiveSimClock(std::function<void(SYSTEMTIME*)> clock) { SimClock() = std::move(clock); }
