// The fuzzing entry of document loading, shared by the libFuzzer target and
// the replay test of the normal test suite: any bytes go in as a document
// file; a sound one is written out again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blocks/ConnectLine.h"
#include "document/DocFile.h"

// Any bytes read as a document file, with no message shown; TRUE when they
// load.
inline BOOL FuzzReadDocument(CFenraDoc& doc, const uint8_t* data, size_t size) {
  static const bool bReady = [] {
    InitDocumentClasses();
    SetExceptionReporter([](const CString&, UINT) { return 1; });
    return true;
  }();
  (void)bReady;
  return ReadDocumentBytes(doc, data, size, nullptr);
}

inline int FuzzDocumentLoad(const uint8_t* data, size_t size) {
  CFenraDoc doc;
  if (FuzzReadDocument(doc, data, size)) {
    CMemFile file;
    WriteDocument(doc, file);
    // The document's users of wires, which must allow for a NULL end.
    for (CObject* p : doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(p);
      doc.FindConnectorLine(w->m_pDstBlock);
      doc.HasDuplicateLine(w, w->m_pDstBlock, w->m_nDstPin);
      if (w->m_route.GetSize() > 0) CConnectLineObj::CountAtPoint(&doc, w->m_route[0].x, w->m_route[0].y);
      doc.MoveLineEnd(w, w->m_ptStart.x + 7, w->m_ptStart.y + 3, TRUE, w->m_nSrcPin < 10 ? 2 : 1);
      doc.MoveLineEnd(w, w->m_ptEnd.x - 7, w->m_ptEnd.y, FALSE, w->m_nDstPin < 10 ? 2 : 1);
    }
    CMemFile again;
    WriteDocument(doc, again);
  }
  return 0;
}
