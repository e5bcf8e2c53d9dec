// "The active view's document" and the simulated clock of the active program
// window. The shell sets both from the active view; tests set them directly.
// The blocks reach the same document through CBlockDocument
// (blocks/BlockDocument.h), where the clock also lives.
#pragma once

#include "blocks/BlockDocument.h"

class CFenraDoc;

// Setting it also sets the blocks' active document (GetActiveBlockDocument).
CFenraDoc* GetActiveDocument();
void SetActiveDocument(CFenraDoc* doc);

// Sets the active document for a scope and restores the previous one.
class CActiveDocumentScope {
 public:
  explicit CActiveDocumentScope(CFenraDoc* doc) : m_prev(GetActiveDocument()) { SetActiveDocument(doc); }
  ~CActiveDocumentScope() { SetActiveDocument(m_prev); }
  CActiveDocumentScope(const CActiveDocumentScope&) = delete;
  CActiveDocumentScope& operator=(const CActiveDocumentScope&) = delete;

 private:
  CFenraDoc* m_prev;
};
