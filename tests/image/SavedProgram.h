// A program of one block of every type as a file holds it: built as the image
// tests build it, saved, edited as bytes of the block, opened again and
// encoded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/DocFile.h"
#include "EveryTypeCases.h"
#include "ImageRoundTrip.h"
#include "ImageTestUtil.h"

namespace savedprogram {

using namespace imagetest;
using namespace everytype;

// The case's program: three NOT gates (B0-B2, the references), input I3 and
// the block as B3, set as the image tests set it.
inline CBlockObj* Build(ImageDoc& d, const TypeCase& c) {
  CBlockObj* refs[3];
  for (CBlockObj*& r : refs) r = d.Add(BLOCK_TYPE_NOT);
  const Pin0Source src = SourceForPin0(c.nType);
  CBlockObj* input = d.Put(src.nType, src.nId, src.nLink);  // I3 or AI3
  CBlockObj* b = d.Add(c.nType);
  b->m_nOptA = 0;
  b->m_nOptB = 0;
  if (c.bWirePin0) d.Wire(input, b, 0);
  c.setup(*b, refs);
  return b;
}

// The case's further pins the settings feed from I3 each get their wire
// (from AI3 where the pin takes an analog value), and B3 drives q, or AQ000
// where its output gives an analog value: as the editor wires them.
inline void WireTheCase(ImageDoc& d, CBlockObj* b, const TypeCase& c, CBlockObj* q) {
  for (int k = 1; k < BLOCK_FIRST_OUTPUT; ++k) {
    if (b->m_nSrcId[k] != 102 || GetTypeSlotCode(c.nType, k)) continue;
    const Pin0Source src = SourceForPin(c.nType, k);
    CBlockObj* in = d.doc.FindBlockByNumber(src.nId);
    d.Wire(in ? in : d.Put(src.nType, src.nId, src.nLink), b, k, b->m_bPinInvert[k]);
  }
  if (b->m_nOutputs <= 0 || b->m_nPinKind[BLOCK_FIRST_OUTPUT] == PIN_NONE) return;
  d.Wire(b, ArePinsCompatible(nullptr, b, q, 0) ? q : d.Put(BLOCK_TYPE_ANALOGOUT, 4230, 0), 0);
}

// The number of the case's block.
constexpr int kBlockNumber = 9003;

inline const TypeCase& CaseOf(int nType) {
  for (const TypeCase& c : kCases)
    if (c.nType == nType) return c;
  ADD_FAILURE() << "no case for type " << nType;
  return kCases[0];
}

// The document as a file holds it: each wire with a route of its two ends.
inline std::vector<BYTE> Saved(CFenraDoc& doc) {
  for (CObject* o : doc.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(o);
    if (w->m_route.GetSize() < 2) {
      w->m_route.RemoveAll();
      w->m_route.Add(w->m_ptStart);
      w->m_route.Add(w->m_ptEnd);
    }
  }
  CMemFile f;
  WriteDocument(doc, f);
  return f.Detach();
}

// The document read from the bytes of a file into doc.
inline void Open(CFenraDoc& doc, const std::vector<BYTE>& file) {
  CActiveDocumentScope scope(&doc);
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(doc, file.data(), file.size(), &error)) << error.ToUtf8();
}

// The image of the document as saved and opened again.
inline ImageBytes ImageOfFile(CFenraDoc& doc) {
  CFenraDoc opened;
  Open(opened, Saved(doc));
  CString error;
  ImageBytes image = EncodeImage(&opened, &error);
  EXPECT_FALSE(image.program.empty()) << error.ToUtf8();
  return image;
}

inline std::string Differences(const ImageBytes& a, const ImageBytes& b) {
  return FirstDifference("sections", a.sections, b.sections) + FirstDifference("program", a.program, b.program) +
         FirstDifference("messages", a.messages, b.messages);
}

}  // namespace savedprogram
