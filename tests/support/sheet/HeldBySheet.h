// A diagram a user can keep: its sheet is one Page Layout takes, every block
// and every point of a wire lies on it, and saved and opened again it comes
// back with the same blocks where they were and the same wires.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "blocks/ConnectLine.h"
#include "document/ActiveDocument.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "document/ViewLists.h"
#include "platform/core/File.h"

namespace heldbysheet {

// The blocks by number with their positions, and the wires by their ends.
using Blocks = std::map<int, std::pair<LONG, LONG>>;
using Wires = std::multiset<std::tuple<int, int, int, int>>;

inline Blocks BlocksOf(const CFenraDoc& doc) {
  Blocks blocks;
  for (CObject* o : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    blocks[b->m_nId] = {b->m_ptPos.x, b->m_ptPos.y};
  }
  return blocks;
}

inline Wires WiresOf(const CFenraDoc& doc) {
  Wires wires;
  for (CObject* o : doc.m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    wires.insert({w->m_nSrcId, w->m_nSrcPin, w->m_nDstId, w->m_nDstPin});
  }
  return wires;
}

inline void ExpectOnTheSheet(const CFenraDoc& doc) {
  const int nAcross = doc.m_nPageLayout[0], nDown = doc.m_nPageLayout[1];
  EXPECT_GE(nAcross, 1);
  EXPECT_GE(nDown, 1);
  EXPECT_LE(nAcross * nDown, MAX_PAGES) << nAcross << " x " << nDown << " pages";
  const RECT& sheet = doc.m_rcDiagram;
  EXPECT_LE(sheet.right, static_cast<long long>(doc.m_sizePage.cx) * nAcross);
  EXPECT_LE(sheet.bottom, static_cast<long long>(doc.m_sizePage.cy) * nDown);
  int nOff = 0;
  for (CObject* o : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    const bool bOn = b->m_ptPos.x >= 0 && b->m_ptPos.y >= 0 && b->m_ptPos.x + b->m_nWidth < sheet.right &&
                     b->m_ptPos.y + b->m_nHeight < sheet.bottom;
    if (!bOn && nOff++ < 5)
      ADD_FAILURE() << "B" << b->m_nId << " at " << b->m_ptPos.x << ", " << b->m_ptPos.y << " is off the sheet of "
                    << sheet.right << " x " << sheet.bottom;
  }
  for (CObject* o : doc.m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    for (int i = 0; i < w->m_route.GetSize(); ++i) {
      const POINT p = w->m_route[i];
      const bool bOn = p.x < sheet.right && p.y < sheet.bottom;
      if (!bOn && nOff++ < 5)
        ADD_FAILURE() << "a wire into B" << w->m_nDstId << " passes " << p.x << ", " << p.y << " off the sheet";
    }
  }
  EXPECT_EQ(nOff, 0);
}

inline void ExpectSavedAndOpenedAlike(CFenraDoc& doc) {
  CMemFile out;
  WriteDocument(doc, out);
  const std::vector<BYTE> file = out.Detach();
  CFenraDoc opened;
  CActiveDocumentScope scope(&opened);
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(opened, file.data(), file.size(), &error)) << error.ToUtf8();
  EXPECT_TRUE(BlocksOf(opened) == BlocksOf(doc));
  EXPECT_TRUE(WiresOf(opened) == WiresOf(doc));
  EXPECT_EQ(opened.m_nPageLayout[0], doc.m_nPageLayout[0]);
  EXPECT_EQ(opened.m_nPageLayout[1], doc.m_nPageLayout[1]);
}

inline void ExpectHeldBySheetAndKept(CFenraDoc& doc) {
  ExpectOnTheSheet(doc);
  ExpectSavedAndOpenedAlike(doc);
}

}  // namespace heldbysheet
