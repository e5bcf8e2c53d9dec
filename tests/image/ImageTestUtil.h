// Documents built for the image tests, and byte views of the encoded image.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "blocks/BlockFactory.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "document/ActiveDocument.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "image/FenraCoreRule.h"
#include "image/ImageLayout.h"

namespace imagetest {

constexpr WORD kNewerModel = 0x5188;  // series 'Q'
constexpr WORD kOlderModel = 0x2188;  // older series

// Bytes as "01 02 FF" (upper-case hex, one space between bytes).
inline std::string Hex(const BYTE* p, int n) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

inline void StampClock(SYSTEMTIME* st) {
  *st = SYSTEMTIME{2021, 3, 2, 9, 7, 45, 2, 0};
}

struct ImageDoc {
  explicit ImageDoc(WORD wModel = kNewerModel) : scope(&doc) {
    InitDocumentClasses();  // a message text's elements are freed with it, as in the program
    doc.m_hardware.SetModel(wModel);
    rule.SetClock(StampClock);
  }

  // A block numbered by the document (function blocks 9000, 9001, ...).
  CBlockObj* Add(int nType) {
    CBlockObj* b = nType == BLOCK_TYPE_MALE     ? new CBlockMale(nType)
                   : nType == BLOCK_TYPE_FEMALE ? new CBlockFemale(nType)
                                                : CreateBlockByType(nType);
    EXPECT_TRUE(doc.AddBlock(b)) << nType;
    return b;
  }
  // A block with a given number and index, straight into the list.
  CBlockObj* Put(int nType, int nId, int nLink = 0) {
    CBlockObj* b = CreateBlockByType(nType);
    b->m_nId = nId;
    b->m_nLinkId = nLink;
    b->m_pDoc = &doc;
    doc.m_blockList.AddTail(b);
    doc.InvalidateNumberIndex();
    return b;
  }
  // A wire from src's output to input pin nPin of dst.
  void Wire(CBlockObj* src, CBlockObj* dst, int nPin, BOOL bInvert = FALSE) {
    dst->m_nSrcId[nPin] = src->m_nId;
    dst->m_bPinInvert[nPin] = bInvert;
    src->m_nSrcId[BLOCK_FIRST_OUTPUT] = dst->m_nId;
    auto* line = new CConnectLineObj;
    line->m_pSrcBlock = src;
    line->m_pDstBlock = dst;
    line->m_nSrcId = src->m_nId;
    line->m_nDstId = dst->m_nId;
    line->m_nSrcPin = BLOCK_FIRST_OUTPUT;
    line->m_nDstPin = nPin;
    doc.AddLine(line);
  }

  // The image prepared for elements handed over one by one.
  void Allocate(int nMessages = 0) {
    rule.m_pDoc = &doc;
    rule.AllocImage(IMAGE_ALLOC_DOWNLOAD, nMessages);
  }

  // The image of the program, which reads back as drawn (the download's own
  // read-back lets it go) unless bNoEditorsProgram: a program no editing
  // makes, built to show what the encoder does with it.
  ImageResult Encode(bool bNoEditorsProgram = false) {
    ImageResult r = rule.EncodeDocument(&doc);
    EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    if (r.IsOk() && !bNoEditorsProgram) {
      const ImageResult back = rule.ReadBackAsDrawn(nullptr, {});
      EXPECT_TRUE(back.IsOk()) << back.strMessage.ToUtf8();
    }
    return r;
  }

  // Record of a function block: J bytes from the end of the records of the
  // blocks numbered before it, for its record length.
  std::string Record(CBlockObj* b) {
    int nOffset = 0;
    for (CObject* o : doc.m_blockList) {
      auto* other = static_cast<CBlockObj*>(o);
      if (CFenraDoc::GetBlockCategory(other->m_nType) == 2 && other->m_nId < b->m_nId) nOffset += other->m_wMemSize;
    }
    return Hex(rule.GetProgram() + nOffset, b->m_wMemSize);
  }
  std::string Section(const char* name, int nOffset, int nBytes) {
    BYTE* p = rule.GetSection(name);
    return p ? Hex(p + nOffset, nBytes) : std::string("<none>");
  }
  // Every byte of a range equal to one value.
  bool All(const char* name, int nOffset, int nBytes, BYTE value) {
    BYTE* p = rule.GetSection(name);
    for (int i = 0; i < nBytes; ++i)
      if (p[nOffset + i] != value) return false;
    return true;
  }

  CFenraDoc doc;
  CActiveDocumentScope scope;
  CFenraCoreRule rule;
};

}  // namespace imagetest
