// A small diagram for stepping value blocks: the block under test and the
// blocks that feed its inputs and parameters, in an active document.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "blocks/BlockArith.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/EvalValue.h"
#include "blocks/SimContext.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"

namespace evaltest {

struct EvalDoc {
  explicit EvalDoc(int nLanguage = LANGUAGE_FBD) : scope(&doc) { doc.m_nLanguage = nLanguage; }

  // A function block of a type, numbered by the document.
  CBlockObj* Add(int nType) {
    std::unique_ptr<CBlockObj> p(CreateBlockByType(nType));
    EXPECT_TRUE(p && doc.AddBlock(p.get())) << "type " << nType;
    return p.release();
  }
  // A block with a given number put straight into the list (analog flags,
  // outputs and inputs of a data area).
  CBlockObj* Put(int nType, int nId, int nAnalogValue) {
    CBlockObj* p = CreateBlockByType(nType);
    p->m_nId = nId;
    p->m_nAnalogValue = nAnalogValue;
    p->m_pDoc = &doc;
    doc.m_blockList.AddTail(p);
    doc.InvalidateNumberIndex();
    return p;
  }
  // A source whose numeric value both word inputs and parameter references
  // read (an absolute-value block with its value set directly).
  CBlockObj* Value(double dValue) {
    CBlockObj* p = Add(BLOCK_TYPE_ABS);
    p->m_dValue = dValue;
    return p;
  }
  // A source whose on/off output digital inputs read.
  CBlockObj* Digital(int nOutput) {
    CBlockObj* p = Add(BLOCK_TYPE_ODD);
    p->m_nOutput = nOutput;
    return p;
  }
  static void Wire(CBlockObj* pDest, int nPin, CBlockObj* pSrc) { pDest->m_nSrcId[nPin] = pSrc->m_nId; }
  // Wires a new value source with dValue to input nPin and returns it.
  CBlockObj* Feed(CBlockObj* pDest, int nPin, double dValue) {
    CBlockObj* p = Value(dValue);
    Wire(pDest, nPin, p);
    return p;
  }
  // Lets parameter nRef of pDest take the value dValue of a new source block.
  CBlockObj* Refer(CBlockObj* pDest, int nRef, double dValue) {
    CBlockObj* p = Value(dValue);
    pDest->m_pRefBlock[nRef] = p;
    return p;
  }
  BOOL Step(CBlockObj* p) { return p->Simulate(view); }

  CFenraDoc doc;
  CActiveDocumentScope scope;
  CSimContext* view = nullptr;  // steps need no window
};

inline CString BoxText(const CBlockObj* p) {
  CString s;
  EXPECT_TRUE(valueblock::GetValueBox(p, nullptr, s));
  return s;
}

}  // namespace evaltest
