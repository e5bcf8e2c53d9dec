// The one way block code reaches "the active view's document" and the
// simulated clock of the active program window. The shell sets both from the
// active view; tests set them directly. Blocks also remember their own
// document, so the active one is consulted only where no block context exists
// (construction, copying).
#pragma once

#include <functional>

#include "platform/core/SystemTime.h"

class CFenraDoc;

CFenraDoc* GetActiveDocument();
void SetActiveDocument(CFenraDoc* doc);

// The simulated date and time of the active program window. Without one
// (no window, a file read at start-up) this is the computer's local time.
void GetActiveSimTime(SYSTEMTIME* st);
void SetActiveSimClock(std::function<void(SYSTEMTIME*)> clock);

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
