#include "document/ActiveDocument.h"

#include "document/FenraDoc.h"

namespace {
// Touched only by the user-interface thread.
CFenraDoc* g_activeDoc = nullptr;
}  // namespace

CFenraDoc* GetActiveDocument() { return g_activeDoc; }

// The blocks see the same document through their own interface.
void SetActiveDocument(CFenraDoc* doc) {
  g_activeDoc = doc;
  SetActiveBlockDocument(doc);
}
