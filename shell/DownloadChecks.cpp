/*
 * Tests whether a diagram's blocks can go to a device, recounts the figures stored with it, and
 * builds the image to be sent. The checks walk the document's block list, stop at the first block
 * that fails, and report 0 for success. Building is a separate chain: encode the document, add the
 * logo, finish the image, then read it back against the drawn document. It runs neither the wiring
 * check nor the recount itself, so a caller that needs them has to call them. Two small list
 * helpers at the end insert one block in number order or append a whole list.
 */
#include "shell/DownloadChecks.h"

#include <cstring>
#include <optional>

#include "blocks/BlockComm.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "document/FenraDoc.h"
#include "drawing/DrawTools.h"
#include "image/ImageChecksum.h"
#include "platform/ui/Toolkit.h"
#include "shell/PropertiesSheet.h"

namespace {

const CBlockObj* Block(CObject* p) { return static_cast<const CBlockObj*>(p); }

bool IsConnectorPair(const CObject* p) {
  return dynamic_cast<const CBlockFemale*>(p) || dynamic_cast<const CBlockMale*>(p);
}

// An output pin holding 0 is unwired. The second loop bound keeps a large m_nOutputs from running
// past the pin array, and a block with no outputs passes.
bool AllOutputsWired(const CBlockObj* b) {
  for (int k = 0; k < b->m_nOutputs && BLOCK_FIRST_OUTPUT + k < BLOCK_PIN_COUNT; ++k)
    if (b->m_nSrcId[BLOCK_FIRST_OUTPUT + k] == 0) return false;
  return true;
}

bool IsFbdSink(const CObject* p) {
  return dynamic_cast<const CBlockOut*>(p) || dynamic_cast<const CBlockOpenX*>(p) ||
         dynamic_cast<const CBlockFlag*>(p) || dynamic_cast<const CBlockAnalogOut*>(p) ||
         dynamic_cast<const CBlockAnalogFlag*>(p) || dynamic_cast<const CBlockDataLog*>(p) ||
         dynamic_cast<const CBlockWIFIOut*>(p) || dynamic_cast<const CBlockWIFIAOut*>(p);
}

// A WiFi write has no output for a contact to carry on: it ends its rung
// as it ends a line of a function block diagram.
bool IsLadderSink(const CObject* p) {
  return dynamic_cast<const CBlockRelayCoil*>(p) || dynamic_cast<const CBlockAOutLAD*>(p) ||
         dynamic_cast<const CBlockDataLog*>(p) || dynamic_cast<const CBlockWIFIOut*>(p) ||
         dynamic_cast<const CBlockWIFIAOut*>(p);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A ladder element passes the check.
bool LadderElementPasses(const CFenraDoc* pDoc, const CObject* p) {
  const CBlockObj* b = Block(const_cast<CObject*>(p));
  const bool contact = dynamic_cast<const CBlockMake*>(p) || dynamic_cast<const CBlockAContact*>(p);
  if (contact) {
    // Both ranges include their ends and pass whatever the wiring: 21767 returns here, while 21768
    // goes on to the tests below.
    if (InRange(b->m_nLinkId, 21000, 21767) || InRange(b->m_nLinkId, 22000, 22543)) return true;
    // A contact linked to a function block fails only when both its first output and its input 0
    // are unconnected; one wired side is enough.
    if (InRange(b->m_nLinkId, FIRST_FUNCTION_BLOCK_NUMBER, LAST_FUNCTION_BLOCK_NUMBER))
      return !(b->m_nSrcId[BLOCK_FIRST_OUTPUT] == 0 && b->m_nSrcId[0] == SRC_UNCONNECTED);
    return AllOutputsWired(b);
  }
  if (CFenraDoc::GetBlockCategory(b->m_nType) == 2) {
    // A function block needs an element linked to it that carries its output on.
    for (CObject* q : pDoc->m_blockList) {
      const CBlockObj* e = Block(q);
      if (e == b || e->m_nLinkId != b->m_nId) continue;
      // A linked element without a wired output cannot carry the result on, so the search
      // continues. An analog contact then suffices by itself, while other elements also need input
      // 0 connected.
      if (e->m_nSrcId[BLOCK_FIRST_OUTPUT] == 0) continue;
      if (dynamic_cast<const CBlockAContact*>(q) || e->m_nSrcId[0] != SRC_UNCONNECTED) return true;
    }
    return false;
  }
  return AllOutputsWired(b);
}

}  // namespace

// Returns 0 when the diagram passes, otherwise the string ID of the message.
UINT CheckDiagramForDownload(const CFenraDoc* pDoc) {
  bool any = false;
  // Connectors alone do not make a diagram, so a list holding nothing else is reported as having
  // no blocks.
  for (CObject* p : pDoc->m_blockList) any = any || !IsConnectorPair(p);
  if (!any) return IDS_NO_BLOCKS_FOR_DOWNLOAD;
  int sinks = 0;
  for (CObject* p : pDoc->m_blockList) {
    if (pDoc->IsLadder()) {
      // Connectors are skipped only in ladder; in a function block diagram their outputs must be
      // wired like those of other blocks.
      if (IsConnectorPair(p)) continue;
      if (IsLadderSink(p)) {
        ++sinks;
        continue;
      }
      if (!LadderElementPasses(pDoc, p)) return IDS_BLOCKS_NOT_CONNECTED;
    } else {
      if (IsFbdSink(p)) {
        ++sinks;
        continue;
      }
      if (!AllOutputsWired(Block(p))) return IDS_BLOCKS_NOT_CONNECTED;
    }
  }
  // Fully wired blocks still fail when no sink ends a line, with the same message as a missing
  // connection.
  return sinks == 0 ? IDS_BLOCKS_NOT_CONNECTED : 0;
}

// Returns 0, or the m_nId of the first CBlockMR whose port is outside 0 to 2 or is not set to
// model 1. On that early return neither m_nDownloadCounts nor *pMessages is changed, because the
// totals are gathered in locals first.
int RecountDownloadCounts(CFenraDoc* pDoc, int* pMessages) {
  int counts[3] = {0, 0, 0};
  int messages = 0;
  for (CObject* p : pDoc->m_blockList) {
    const CBlockObj* b = Block(p);
    if (const auto* mr = dynamic_cast<const CBlockMR*>(p)) {
      const int port = mr->m_nReq[CBlockMR::REQ_PORT];
      if (port < 0 || port >= 3 || pDoc->m_comPorts[port].nModel != 1) return b->m_nId;
      continue;
    }
    if (CFenraDoc::GetBlockCategory(b->m_nType) != 2) continue;
    // One block can add to several totals: m_byCaps 7 with m_nOptB 0 adds one to each of the
    // three, while 5 adds only to the first and last.
    counts[0] += (b->m_byCaps >> 2) & 1;
    if ((b->m_byCaps & 0x2) && b->m_nOptB == 0) ++counts[1];
    counts[2] += b->m_byCaps & 1;
    if (pDoc->IsNewerSeries() && dynamic_cast<const CBlockMSGTEXT*>(p)) ++messages;
  }
  std::memcpy(pDoc->m_nDownloadCounts, counts, sizeof(counts));
  if (pMessages) *pMessages = messages;
  return 0;
}

// The logo file takes precedence. The stored bitmap is used only when no file is named, so a named
// file that does not convert gives FALSE rather than the stored picture.
BOOL GetDownloadLogo(CFenraDoc* pDoc, BYTE logo[960]) {
  if (!pDoc->m_strLogoFile.IsEmpty() &&
      CStartUpBmp::ConvertLogoBitmap(pDoc->m_strLogoFile, TRUE, logo) == LOGO_USABLE) {
    // Inversion flips each bit, 0x0F becoming 0xF0, and applies only to a logo from the file; the
    // stored bitmap is copied as it is.
    if (pDoc->m_bLogoInverse)
      for (int i = 0; i < LOGO_BITMAP_BYTES; ++i) logo[i] = static_cast<BYTE>(~logo[i]);
    return TRUE;
  }
  if (pDoc->m_bHasLogoBitmap && pDoc->m_pLogoBitmap && pDoc->m_strLogoFile.IsEmpty()) {
    std::memcpy(logo, pDoc->m_pLogoBitmap.get(), LOGO_BITMAP_BYTES);
    return TRUE;
  }
  return FALSE;
}

// The block memory sizes are updated before encoding, and the logo has to be in place before
// FinishForDownload. A missing logo is no error; FALSE means that encoding or the read-back
// failed.
BOOL BuildDownloadImage(CFenraDoc* pDoc, CFenraCoreRule* pRule, const CFenraDoc* pDrawn) {
  pDoc->UpdateBlockMemorySizes();
  if (!pRule->EncodeDocument(pDoc).IsOk()) return FALSE;
  BYTE logo[LOGO_BITMAP_BYTES];
  if (GetDownloadLogo(pDoc, logo)) pRule->StoreLogo(logo);
  pRule->FinishForDownload();
  // The parameter texts as the diagram draws them (at 100 %), where there is
  // a toolkit to measure them; the column's offset, which the first line of
  // the measured text holds, follows from its lines.
  std::optional<CDC> measure;
  // Stays empty when no toolkit runs or the DC cannot be created. The lambda holds measure by
  // reference, so measure must outlive the read-back call.
  BlockTextFn paramText;
  if (AfxToolkitRunning() && measure.emplace().CreateCompatibleDC(nullptr))
    paramText = [&measure](const CBlockObj* b) {
      const CString text = BlockParamText(b, &*measure);
      // Drops the first line: "8\nB001" yields "B001", and a text without a line break yields an
      // empty string.
      const int nBreak = text.Find(u'\n');
      return nBreak < 0 ? CString() : text.Mid(nBreak + 1);
    };
  return pRule->ReadBackAsDrawn(pDrawn, paramText).IsOk();
}

// Expects a list already ascending by m_nId. Inserting 3 into 1, 3, 5 puts it before the 5, after
// the equal number; an empty list or a highest number ends at the tail.
void InsertBlockByNumber(CBlockObj* pBlock, CObList& list) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the position of the block being compared is kept for InsertBefore.
    POSITION at = pos;
    if (static_cast<CBlockObj*>(list.GetNext(pos))->m_nId > pBlock->m_nId) {
      list.InsertBefore(at, pBlock);
      return;
    }
  }
  list.AddTail(pBlock);
}

// Copies the pointers only: src keeps its entries, and both lists then refer to the same blocks.
void AppendBlockList(CObList& dst, const CObList& src) { dst.AddTail(&src); }
