/*
 * Rejects a program whose block numbers clash and, in a ladder diagram, one whose contacts or
 * wires do not hold together. The list overload builds a ProgramIndex and hands over to the index
 * overload, which runs the checks in turn and stops at the first refusal, so the user reads about
 * one problem at a time. Nothing in the document, the blocks or the wires is changed.
 */
#include "document/NumbersAndOperands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "document/ProgramIndex.h"
#include "document/ProgramRules.h"
#include "platform/core/CoreText.h"

namespace {


CString NameOf(const CFenraDoc& doc, const CBlockObj* b) { return RefusalName(doc, b); }

void Refuse(CString* pRefusal, CString text) {
  if (pRefusal) *pRefusal = std::move(text);
}

BOOL CheckLadderWires(const CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal) {
  // The rail counts as the program's own even when the block list does not hold it.
  const auto isOwn = [&](const CBlockObj* b) { return IsPowerRail(b) || index.Holds(b); };
  for (CObject* o : index.Lines()) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    const CBlockObj* pSrc = w->m_pSrcBlock;
    const CBlockObj* pDst = w->m_pDstBlock;
    // A wire with an end missing, or with both ends outside the program, is passed over. With one
    // end inside, that end's pin is checked and the direction test below still applies.
    if (!pSrc || !pDst || (!isOwn(pSrc) && !isOwn(pDst))) continue;
    for (const auto& [b, nPin] : {std::pair{pSrc, w->m_nSrcPin}, {pDst, w->m_nDstPin}}) {
      if (!isOwn(b) || BlockHasPin(b, nPin)) continue;
      Refuse(pRefusal, CoreTextFormatted(coretext::FIT_WIRE_NO_PIN, PinName(nPin).GetString(), NameOf(doc, b).GetString()));
      return FALSE;
    }
    // The simulation and the conversion read a wire from its output end to
    // its input end: one between two outputs or two inputs has neither.
    if ((w->m_nSrcPin >= BLOCK_FIRST_OUTPUT) == (w->m_nDstPin >= BLOCK_FIRST_OUTPUT)) {
      // A wire may be drawn either way round: source pin 0 and destination pin BLOCK_FIRST_OUTPUT
      // compare false with true and pass, while input pins 0 and 1 compare false with false and
      // are refused.
      Refuse(pRefusal, CoreTextFormatted(coretext::FIT_WIRE_NOT_OUT_TO_IN, PinName(w->m_nSrcPin).GetString(),
                                         NameOf(doc, pSrc).GetString(), PinName(w->m_nDstPin).GetString(),
                                         NameOf(doc, pDst).GetString()));
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

BOOL CheckNumbersAndLadderWires(const CFenraDoc& doc, const CObList& blocks, const CObList& lines, CString* pRefusal) {
  // The temporary index lives until the call returns, which is as long as the checks need it.
  return CheckNumbersAndLadderWires(doc, ProgramIndex(blocks, lines), pRefusal);
}

BOOL CheckNumbersAndLadderWires(const CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal) {
  // Numbers come first, in either language: the contact check looks operands up by number, and
  // with a number held twice it would find just the first block in list order.
  if (!CheckBlockNumbers(doc, index, pRefusal)) return FALSE;
  if (!doc.IsLadder()) return TRUE;
  if (!CheckContactOperandsOffered(doc, index, pRefusal)) return FALSE;
  return CheckLadderWires(doc, index, pRefusal);
}
