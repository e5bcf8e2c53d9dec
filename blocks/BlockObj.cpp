/*
 * Common behaviour of all blocks: creation, copying, drawing, hit testing and passing an output on
 * to ladder contacts. A typed constructor takes its pin kinds from the catalogue table and then
 * strips output kinds if the active document is a ladder diagram; derived constructors adjust the
 * result afterwards. Drawing is delegated to one painter registered for the whole program, so
 * nothing appears until SetBlockPainter has been called. Several steps depend on the active
 * document, which need not be the one a block belongs to.
 */
#include "blocks/BlockObj.h"

#include <algorithm>
#include <atomic>

#include "blocks/BlockDocument.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockPainter.h"
#include "blocks/SimContext.h"
#include "shell/core/Catalogue.h"

IMPLEMENT_SERIAL(CBlockObj, CObject, 0)

BOOL IsLadderDocument(const CBlockDocument* pDoc) { return pDoc && pDoc->IsLadder(); }

// Without a document the series is that of the model new documents take.
BYTE GetDocumentSeries(const CBlockDocument* pDoc) {
  return pDoc ? pDoc->GetHardwareSeries() : SeriesByteOf(g_wHardwareCode);
}

namespace {

// A ladder diagram keeps no output kinds except on contacts and the female connector.
void ApplyLadderOutputRule(CBlockObj* pBlock, int nFirst, int nEnd) {
  // Contacts and the female connector leave here with their kinds untouched.
  if (KeepsOutputKindInLadder(pBlock->m_nType)) return;
  for (int i = nFirst; i < nEnd; ++i) pBlock->m_nPinKind[i] = PIN_NONE;
}

// Both start stamps are the same moment: one reading of the clock, or the one
// of the document being read.
void StampStart(CBlockObj* pBlock) {
  // While a document is being read its stamp takes priority, so blocks loaded together share one
  // start time.
  if (const SYSTEMTIME* pLoad = GetLoadTimeStamp()) pBlock->m_stStart = *pLoad;
  else GetActiveSimTime(&pBlock->m_stStart);
  // Copied rather than read again, as a second clock reading could differ.
  pBlock->m_stStart2 = pBlock->m_stStart;
}

}  // namespace

unsigned long long CBlockObj::NextSerial() {
  // Numbering starts at 1, and the atomic increment keeps two threads from getting the same
  // number.
  static std::atomic<unsigned long long> s_nNext{1};
  return s_nNext++;
}

CBlockObj::CBlockObj() {
  m_nInputs = 4;
  m_nOutputs = 1;
  // Every other pin value, source, kind and flag is already zero; the record fills them.
  m_nFirstLinkedInput = -1;
  // A derived default constructor that needs other capabilities sets them after this one has run.
  m_byCaps = BLOCK_CAPS_DEFAULT;
  StampStart(this);
}

// The values here are defaults for all types; a derived constructor changes what it needs in its
// own body, which runs later.
CBlockObj::CBlockObj(int nType, int nInputs) {
  m_nInputs = nInputs;
  m_nOutputs = 1;
  m_nOptE = 1;
  m_nOptF = 2099;
  m_nOptG = 2000;
  m_nTime1Base = 2;
  m_nTime2Base = 2;
  m_nOptL = 1;
  m_nOptQ = 1;
  m_bShowComment = 1;
  m_nOptR = 1;
  m_nMaxValue = 9999;
  m_nReserved1 = 1;
  m_nReserved2 = 1;
  m_nFirstLinkedInput = -1;
  m_byCaps = BLOCK_CAPS_DEFAULT;
  StampStart(this);

  m_nType = nType;
  const auto& kinds = GetTablePinKinds(nType);
  std::copy(kinds.begin(), kinds.end(), m_nPinKind);
  // Bounds the loop below to the input part of the pin array; a negative count marks nothing.
  const int nIn = nInputs < 0 ? 0 : (nInputs > BLOCK_MAX_INPUTS ? BLOCK_MAX_INPUTS : nInputs);
  for (int i = 0; i < nIn; ++i) m_nSrcId[i] = SRC_UNCONNECTED;
  // An output has no source, so it gets 0 instead of the unconnected mark.
  m_nSrcId[BLOCK_FIRST_OUTPUT] = 0;
  // Must follow the copy from the table, which would otherwise bring the output kinds back. The
  // constructor is given no document, so the active one decides.
  if (IsLadderDocument(GetActiveBlockDocument())) ApplyLadderOutputRule(this, BLOCK_FIRST_OUTPUT, BLOCK_PIN_COUNT);
}

CBlockObj::~CBlockObj() = default;

// A block not yet attached to a document falls back to the active one.
CBlockDocument* CBlockObj::GetDocument() const { return m_pDoc ? m_pDoc : GetActiveBlockDocument(); }


// The base block computes nothing and reports success; derived blocks override this.
BOOL CBlockObj::Simulate(CSimContext* pView) { return TRUE; }

// Copies the settings of a block, not its type, owning document, pin kinds, value limits or
// current output. The destination should therefore already have been built with the matching type.
void CBlockObj::CopyTo(CBlockObj* pDest, BOOL bWithGeometry) {
  if (!pDest || pDest == this) return;
  pDest->m_nId = m_nId;
  pDest->m_bShowComment = m_bShowComment;
  pDest->m_strComment = m_strComment;
  pDest->m_strText = m_strText;
  pDest->m_nLinkId = m_nLinkId;
  pDest->m_strName = m_strName;
  pDest->m_nOptA = m_nOptA;
  pDest->m_nOptB = m_nOptB;
  pDest->m_nOptC = m_nOptC;
  pDest->m_nTime1Low = m_nTime1Low;
  pDest->m_nTime1High = m_nTime1High;
  pDest->m_nTime1Base = m_nTime1Base;
  pDest->m_nRef1Base = m_nRef1Base;
  pDest->m_nOptH = m_nOptH;
  pDest->m_nRefId[0] = m_nRefId[0];
  pDest->m_nRefId[1] = m_nRefId[1];
  pDest->m_nOptI = m_nOptI;
  // The references are copied as they stand, so the copy points to the same blocks as the source
  // until someone remaps them.
  pDest->m_pRefBlock[0] = m_pRefBlock[0];
  pDest->m_pRefBlock[1] = m_pRefBlock[1];
  pDest->m_nTime2Low = m_nTime2Low;
  pDest->m_nTime2High = m_nTime2High;
  pDest->m_nTime2Base = m_nTime2Base;
  pDest->m_nPulseCount = m_nPulseCount;
  pDest->m_nOptL = m_nOptL;
  pDest->m_nTime3Low = m_nTime3Low;
  pDest->m_nTime3High = m_nTime3High;
  pDest->m_nTime4Low = m_nTime4Low;
  pDest->m_nTime4High = m_nTime4High;
  pDest->m_nOptM = m_nOptM;
  pDest->m_nOptO = m_nOptO;
  pDest->m_nOptP = m_nOptP;
  pDest->m_nOptQ = m_nOptQ;

  // Class extras exist only on the newer series. Without any document the
  // extras are copied, so that nothing is lost.
  CBlockDocument* pDoc = GetActiveBlockDocument();
  // Without an active document the destination's document decides the series, then the source's.
  if (!pDoc) pDoc = pDest->m_pDoc ? pDest->m_pDoc : m_pDoc;
  if (!pDoc || GetDocumentSeries(pDoc) >= SERIES_NEWER) {
    // Selected by the source's type; types not listed have no extras to carry over.
    switch (m_nType) {
      case BLOCK_TYPE_SLS:
      case BLOCK_TYPE_MFS:
      case BLOCK_TYPE_AMATH:
      case BLOCK_TYPE_AMUX:
        pDest->m_nOptJ = m_nOptJ;
        pDest->m_nOptK = m_nOptK;
        pDest->m_pRefBlock[2] = m_pRefBlock[2];
        pDest->m_pRefBlock[3] = m_pRefBlock[3];
        break;
      case BLOCK_TYPE_WT:
        pDest->m_nOptD = m_nOptD;
        break;
      case BLOCK_TYPE_YT:
      case BLOCK_TYPE_UDC:
        pDest->m_nOptD = m_nOptD;
        pDest->m_nOptE = m_nOptE;
        pDest->m_nOptF = m_nOptF;
        pDest->m_nOptG = m_nOptG;
        break;
      case BLOCK_TYPE_COUNTER:
      case BLOCK_TYPE_ENCODER:
        pDest->m_nStartValue = m_nStartValue;
        break;
      case BLOCK_TYPE_SREG:
      case BLOCK_TYPE_BOOLEAN:
        // A copied shift register takes over the source's register number, replacing the free one
        // its constructor may have chosen.
        pDest->m_nOptN = m_nOptN;
        break;
      case BLOCK_TYPE_AC:
      case BLOCK_TYPE_ANDM:
      case BLOCK_TYPE_ORM:
      case BLOCK_TYPE_NOTM:
      case BLOCK_TYPE_NANDM:
      case BLOCK_TYPE_NORM:
      case BLOCK_TYPE_XORM:
        pDest->m_strParam = m_strParam;
        break;
      case BLOCK_TYPE_LOG:
      case BLOCK_TYPE_SQRT:
      case BLOCK_TYPE_POW2:
      case BLOCK_TYPE_EXP:
      case BLOCK_TYPE_FIX:
      case BLOCK_TYPE_ROUND:
      case BLOCK_TYPE_SIN:
      case BLOCK_TYPE_COS:
      case BLOCK_TYPE_TAN:
      case BLOCK_TYPE_COT:
      case BLOCK_TYPE_SEC:
      case BLOCK_TYPE_CSC:
      case BLOCK_TYPE_QUAD:
        pDest->m_dAmp = m_dAmp;
        break;
      default:
        break;
    }
  }

  // Without geometry the destination keeps its own position, size and wiring.
  if (bWithGeometry) {
    pDest->m_ptPos = m_ptPos;
    // Wiring follows the pins both blocks have.
    for (int i = 0; i < m_nInputs && i < pDest->m_nInputs; ++i) pDest->m_nSrcId[i] = m_nSrcId[i];
    // The last bound keeps the index inside the pin array. From a source with two outputs to a
    // destination with one, a single entry is copied.
    for (int i = 0; i < m_nOutputs && i < pDest->m_nOutputs && i < BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT; ++i)
      pDest->m_nSrcId[BLOCK_FIRST_OUTPUT + i] = m_nSrcId[BLOCK_FIRST_OUTPUT + i];
    pDest->m_ptReserved = m_ptReserved;
    pDest->m_nWidth = m_nWidth;
    pDest->m_nHeight = m_nHeight;
  }
}

namespace {
// Held as a plain pointer and not deleted here, so the painter must outlive its registration;
// passing null switches drawing off.
CBlockPainter* g_pBlockPainter = nullptr;
}  // namespace

void SetBlockPainter(CBlockPainter* pPainter) { g_pBlockPainter = pPainter; }
CBlockPainter* GetBlockPainter() { return g_pBlockPainter; }

void CBlockObj::Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) {
  if (!pDC) return;
  if (CBlockPainter* pPainter = GetBlockPainter()) pPainter->DrawBlock(this, pView, pDC, bScreen, color);
}

void CBlockObj::SimulateAndDraw(CSimContext* pView, CDC* pDC) {
  // Simulation comes first so that the colour shows the new output. It runs even without a device
  // context.
  Simulate(pView);
  // Red means an output of exactly 1; other values are drawn blue.
  if (pDC) Draw(pView, pDC, TRUE, m_nOutput == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
}

void CBlockObj::DrawValue(CDC* pDC, CSimContext* pView) {}

// Pushes this block's output straight into the make and break contacts that name it, without
// waiting for their own Simulate.
void CBlockObj::UpdateContacts() {
  CBlockDocument* pDoc = GetDocument();
  if (!pDoc) return;
  // Read once, so the contacts all see the same value even if one of the writes below were to
  // reach this block.
  const int nOutput = m_nOutput;
  // Only the contacts naming this block, from the document's index.
  const std::vector<CBlockObj*>* pContacts = pDoc->FindLinkedContacts(m_nId);
  if (!pContacts) return;
  for (CBlockObj* pBlock : *pContacts) {
    // Checks the index entry against the contact's current link before writing to it.
    if (pBlock->m_nLinkId != m_nId) continue;
    // A break contact is also a make contact: test it first.
    if (pBlock->IsKindOf(RUNTIME_CLASS(CBlockBreak))) {
      // A break contact is closed while the operand is off: output 0 gives state 1, output 1 gives
      // state 0.
      const int nClosed = nOutput == 0 ? 1 : 0;
      pBlock->m_nContactState = nClosed;
      // The state changes regardless of power, but the output is rewritten only when input 0
      // carries a signal.
      if (pBlock->m_nPinValue[0] != 0) pBlock->m_nOutput = nClosed;
    } else if (pBlock->IsKindOf(RUNTIME_CLASS(CBlockMake))) {
      // The state is reduced to 0 or 1, while the output below receives the operand's value
      // unchanged.
      pBlock->m_nContactState = nOutput != 0 ? 1 : 0;
      if (pBlock->m_nPinValue[0] != 0) pBlock->m_nOutput = nOutput;
    }
  }
}

BOOL CBlockObj::GetRect(CRect* pRect) const {
  if (!pRect) return FALSE;
  pRect->SetRect(m_ptPos.x, m_ptPos.y, m_ptPos.x + m_nWidth, m_ptPos.y + m_nHeight);
  return TRUE;
}

// Returns BLOCK_HIT_BODY, the index of the pin hit, or -1. The body is tested first, so it wins
// where a pin marker overlaps it.
int CBlockObj::HitTest(CPoint pt) const {
  CRect rc;
  GetRect(&rc);
  // Widens the power bus by 5 units on the left and right, making a narrow bar easier to hit; its
  // height stays as it is.
  if (m_nType == BLOCK_TYPE_POWERBUS) rc.InflateRect(5, 0);
  if (rc.PtInRect(pt)) return BLOCK_HIT_BODY;
  for (int i = 0; i < m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i) {
    // Pins without a kind cannot be hit, which covers outputs cleared by the ladder rule.
    if (m_nPinKind[i] == PIN_NONE) continue;
    // GetPinRect reuses rc, so the body rectangle is no longer available from here on.
    if (GetPinRect(&rc, i, PIN_MARKER_SIZE) && rc.PtInRect(pt)) return i;
  }
  for (int i = BLOCK_FIRST_OUTPUT; i < BLOCK_FIRST_OUTPUT + m_nOutputs && i < BLOCK_PIN_COUNT; ++i) {
    if (m_nPinKind[i] == PIN_NONE) continue;
    if (GetPinRect(&rc, i, PIN_MARKER_SIZE) && rc.PtInRect(pt)) return i;
  }
  return -1;
}

// Restores the kinds of the pins in use from the table, judging the ladder rule by the document
// passed in, not the active one. Pins beyond the block's counts keep what they had.
void CBlockObj::ReloadPinKinds(CBlockDocument* pDoc) {
  const int nIn = m_nInputs < 0 ? 0 : (m_nInputs > BLOCK_MAX_INPUTS ? BLOCK_MAX_INPUTS : m_nInputs);
  int nOut = m_nOutputs < 0 ? 0 : m_nOutputs;
  // Outputs start at BLOCK_FIRST_OUTPUT, so only the rest of the array is available to them.
  if (nOut > BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT) nOut = BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT;
  const auto& kinds = GetTablePinKinds(m_nType);
  for (int i = 0; i < nIn; ++i) m_nPinKind[i] = kinds[static_cast<size_t>(i)];
  for (int i = BLOCK_FIRST_OUTPUT; i < BLOCK_FIRST_OUTPUT + nOut; ++i) m_nPinKind[i] = kinds[static_cast<size_t>(i)];
  // Has to come last, because the loop above has just put the table's output kinds back.
  if (IsLadderDocument(pDoc)) ApplyLadderOutputRule(this, BLOCK_FIRST_OUTPUT, BLOCK_FIRST_OUTPUT + nOut);
}
