/*
 * Numbers a program's blocks, enforces the limits per type and finds blocks, wires and comments
 * again. Adding follows a fixed order: a free number is settled against the blocks already listed,
 * and only then does AppendBlock put the block in the list, so a refusal leaves the list as it
 * was. Lookups by number and by contact link use indexes built on demand, which compare the block
 * list's version and count with those of their last build. A number written straight into a listed
 * block changes neither, so it has to be announced through RenumberBlock or InvalidateNumberIndex.
 */
#include "document/FenraDoc.h"

#include <algorithm>
#include <cstring>

#include "blocks/BlockComment.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "document/BlockKinds.h"
#include "document/ClipboardRecords.h"
#include "document/ViewLists.h"

// The document base has no run-time class record of its own.
IMPLEMENT_DYNCREATE(CFenraDoc, CObject)

namespace {

// Read once by each document as it is constructed, so a later SetDocumentDisplaySize leaves the
// page size of existing documents alone.
SIZE g_sizeDisplay = {1024, 768};
DocumentHook g_onConstruct = nullptr;
DocumentHook g_onDestroy = nullptr;

// The fixed number range of one type of the I/O-like blocks.
struct NumberRange {
  int nFirst;
  int nCount;
};

// A type without a range gets a count of 0, which leaves NumberBlock no slot to give and makes it
// refuse the block. Relay coils and inverted outputs have one range in common, so their numbers
// must be kept apart from each other.
NumberRange RangeForType(int nType, BOOL bNewer) {
  switch (nType) {
    case BLOCK_TYPE_IN: return {100, 256};
    case BLOCK_TYPE_SHIFT: return {1000, bNewer ? 64 : 16};
    case BLOCK_TYPE_LOW: return {1870, 1000};
    case BLOCK_TYPE_HIGH: return {2900, 1000};
    case BLOCK_TYPE_OUT: return {600, 128};
    case BLOCK_TYPE_OPENX: return {4800, 128};
    case BLOCK_TYPE_FLAG: return {1316, 512};
    case BLOCK_TYPE_ANALOGIN: return {4000, 64};
    case BLOCK_TYPE_ANALOGOUT: return {4230, 32};
    case BLOCK_TYPE_ANALOGFLAG: return {4288, 512};
    case BLOCK_TYPE_FKEY: return {1300, 5};
    case BLOCK_TYPE_MAKE: return {12000, 2560};
    case BLOCK_TYPE_BREAK: return {15000, 2560};
    case BLOCK_TYPE_ACONTACT: return {18000, 2560};
    case BLOCK_TYPE_RELAYCOIL:
    case BLOCK_TYPE_INVOUT: return {21000, 768};
    case BLOCK_TYPE_AOUTLAD: return {22000, 544};
    case BLOCK_TYPE_MALE: return {5000, 1900};
    case BLOCK_TYPE_FEMALE: return {7000, 1900};
    case BLOCK_TYPE_DATALOG: return {DATALOG_BLOCK_NUMBER, 1};
    default: return {0, 0};
  }
}

// Operand tables of the ladder: which links of a range are in use.
class LinkTable {
 public:
  LinkTable(int nFirst, int nCount) : m_nFirst(nFirst), m_used(static_cast<size_t>(nCount), 0) {}
  void Mark(int nLink) {
    // A link outside the table is ignored, so callers may pass whatever a block holds. With first
    // 600 and count 128, link 727 marks the last entry and 728 marks nothing.
    int i = nLink - m_nFirst;
    if (i >= 0 && i < static_cast<int>(m_used.size())) m_used[static_cast<size_t>(i)] = 1;
  }
  // The lowest free link, or -1 when all are used.
  int FirstFree() const {
    auto it = std::find(m_used.begin(), m_used.end(), 0);
    return it == m_used.end() ? -1 : m_nFirst + static_cast<int>(it - m_used.begin());
  }

 private:
  int m_nFirst;
  std::vector<char> m_used;
};

// A coil's link goes to the first of outputs, flags and open connectors that has room.
struct CoilLinks {
  LinkTable outputs{600, 128};
  LinkTable flags{1316, 512};
  LinkTable openConnectors{4800, 128};
  void Note(int nLink) {
    // The highest base is tested first, since every link above 4800 is also above the other two. A
    // link in a gap, such as 1000, reaches the outputs table and is dropped there because its
    // offset of 400 is past the 128 entries.
    if (nLink >= 4800) openConnectors.Mark(nLink);
    else if (nLink >= 1316) flags.Mark(nLink);
    else if (nLink >= 600) outputs.Mark(nLink);
  }
  int FirstFree() const {
    // The order of this list is the order of preference: once 600 to 727 are all in use the next
    // coil gets 1316, and only after 1827 does it go on to 4800.
    for (const LinkTable* t : {&outputs, &flags, &openConnectors})
      if (int link = t->FirstFree(); link >= 0) return link;
    return -1;
  }
};

// A ladder analog output drives an analog output, else an analog flag.
struct AnalogOutLinks {
  LinkTable outputs{4230, 32};
  LinkTable flags{4288, 512};
  void Note(int nLink) {
    if (nLink >= 4288) flags.Mark(nLink);
    else if (nLink >= 4230) outputs.Mark(nLink);
  }
  int FirstFree() const {
    // The outputs end at 4261, so the 33rd element gets flag 4288 when all the outputs are in use.
    int link = outputs.FirstFree();
    return link >= 0 ? link : flags.FirstFree();
  }
};

// Whether a pasted block keeps its number: one that no block has, and for
// a ladder element one of its type's. A ladder's coil or analog output
// element keeps it only while no other element writes its operand: the
// device takes one writer of an operand alone.
BOOL KeepsPastedNumber(const CFenraDoc& doc, const CBlockObj* pBlock, NumberingClass cls) {
  // In a ladder this also compares with the power bus, which is not in the block list.
  if (doc.FindBlockByNumber(pBlock->m_nId)) return FALSE;
  if (!doc.IsLadder() || pBlock->m_nType < BLOCK_TYPE_MAKE || pBlock->m_nType > BLOCK_TYPE_AOUTLAD) return TRUE;
  const NumberRange range = RangeForType(pBlock->m_nType, doc.IsNewerSeries());
  // Widened before subtracting, because a pasted number can be any int and the difference could
  // overflow one.
  const long long nOffset = static_cast<long long>(pBlock->m_nId) - range.nFirst;
  if (nOffset < 0 || nOffset >= range.nCount) return FALSE;
  if (!IsLadderWriter(pBlock)) return TRUE;
  for (CObject* pObj : doc.m_blockList) {
    const auto* pOther = static_cast<const CBlockObj*>(pObj);
    // Only elements of the same numbering class compete for an operand. A coil with link 600
    // therefore loses its number to another coil with link 600, and NumberBlock then gives it a
    // fresh number and link.
    if (pOther != pBlock && GetNumberingClass(pOther) == cls && pOther->m_nLinkId == pBlock->m_nLinkId) return FALSE;
  }
  return TRUE;
}

BOOL IsFunctionBlockNumber(int nId) {
  return nId >= FIRST_FUNCTION_BLOCK_NUMBER && nId <= LAST_FUNCTION_BLOCK_NUMBER;
}

CBlockObj* AsBlock(CObject* p) { return static_cast<CBlockObj*>(p); }

// The objects are deleted while still listed: a ladder element that goes
// with the whole contents then sees itself in the list and keeps its name.
template <typename TList>
void DeleteAll(TList& list) {
  for (CObject* p : list) delete p;
  list.RemoveAll();
}

}  // namespace

LadInputSimulation DefaultLadInputSimulation(int nLink) {
  LadInputSimulation rec;
  rec.nAutoRange = 1;
  if (nLink >= 4000 && nLink <= 4127) rec.nMax = 1000;
  return rec;
}

BOOL IsDefaultLadInputSimulation(int nLink, const LadInputSimulation& rec) {
  const LadInputSimulation d = DefaultLadInputSimulation(nLink);
  return rec.nAutoRange == d.nAutoRange && rec.nValue == d.nValue && rec.nMin == d.nMin && rec.nMax == d.nMax &&
         rec.nKind == d.nKind;
}

void SetDocumentDisplaySize(int cx, int cy) { g_sizeDisplay = {cx, cy}; }

void SetDocumentHooks(DocumentHook onConstruct, DocumentHook onDestroy) {
  g_onConstruct = onConstruct;
  g_onDestroy = onDestroy;
}

namespace {
CommentBoxFitter g_fitCommentBox = nullptr;
}  // namespace

void SetCommentBoxFitter(CommentBoxFitter fit) { g_fitCommentBox = fit; }
CommentBoxFitter GetCommentBoxFitter() { return g_fitCommentBox; }

void CHardwareInfo::SetModel(WORD wModel) {
  // Model word, series text and minimum firmware belong together; writing m_wModel alone would
  // leave the other two describing the previous model.
  m_wModel = wModel;
  GetSeriesInfo(wModel, m_strSeries, m_wMinFirmware);
}

// ---------------------------------------------------------------------------
// Construction and contents

CFenraDoc::CFenraDoc() : CFenraDoc(Unshown{}) {
  m_bShown = true;
  // A new document is unchanged until something is done to it: what the
  // hook made of it is read again, the bare one's was read already.
  if (g_onConstruct) {
    g_onConstruct(this);
    m_nSavedDigest = ProgramDigest();
  }
}

CFenraDoc::CFenraDoc(Unshown) {
  // This array and m_signature have no initialiser in the class, so they are filled here before
  // the digest is taken.
  std::fill(std::begin(m_nPageLayout), std::end(m_nPageLayout), 1);
  m_signature[0] = m_signature[1] = m_signature[2] = 'U';
  std::memset(m_signature + 3, 0xAA, SIGNATURE_BYTES - 3);
  m_sizePage = g_sizeDisplay;
  ResetSheet(*this);
  m_bShowAtNewFile = g_bShowPropertiesAtNewFile;
  m_hardware.SetModel(g_wHardwareCode);
  m_aqRangeTypes.SetSize(ANALOG_OUTPUT_SETTINGS);
  m_aqStopValues.SetSize(ANALOG_OUTPUT_SETTINGS);
  InitBlockTypeNames();
  // Has to stay the last step: the digest is the state that later counts as unchanged, and a
  // property set after it would make a new document look changed.
  m_nSavedDigest = ProgramDigest();
}

CFenraDoc::~CFenraDoc() {
  // The hook runs while the blocks, wires and comments still exist, so it can still look at them.
  if (m_bShown && g_onDestroy) g_onDestroy(this);
  // Without this the clipboard's source pointer would go on naming a deleted document.
  if (g_pClipboardSourceDoc == this) g_pClipboardSourceDoc = nullptr;
  DeleteObjects();
}

// CFenraDoc::Serialize and the file lifecycle are in DocFile.cpp.

void CFenraDoc::DeleteObjects() {
  // The run-time fields kept for the blocks go with them.
  m_runRest.clear();
  m_runLadValues.clear();
  m_bRunState = FALSE;
  DeleteAll(m_blockList);
  DeleteAll(m_lineList);
  DeleteAll(m_commentList);
  DeleteAll(m_powerBusList);
  // Both indexes hold pointers to the deleted blocks and must be rebuilt before they are used
  // again.
  m_bIndexStale = m_bContactIndexStale = true;
}

void CFenraDoc::DeleteContents() {
  DeleteObjects();
  CDocument::DeleteContents();
}

// ---------------------------------------------------------------------------
// Numbering

BOOL CFenraDoc::NumberFunctionBlock(CBlockObj* pBlock) {
  // The count is a quick first guess that fits when the numbers in use have no gaps. With FIRST,
  // FIRST+1 and FIRST+2 present it gives FIRST+3 at once. With FIRST+1 removed it gives FIRST+2,
  // which is taken, and the scan below then finds FIRST+1. Because a free guess is accepted as it
  // is, the result need not be the lowest free number.
  int nId = CountNumberedBlocks() + FIRST_FUNCTION_BLOCK_NUMBER;
  if (nId > LAST_FUNCTION_BLOCK_NUMBER || LookupIndex(nId)) {
    // The count is taken: some number below it is free (or the range is full).
    nId = -1;
    for (int n = FIRST_FUNCTION_BLOCK_NUMBER; n <= LAST_FUNCTION_BLOCK_NUMBER; ++n) {
      if (!LookupIndex(n)) {
        nId = n;
        break;
      }
    }
    if (nId < 0) return FALSE;
  }
  // Only the number is set; unlike NumberBlock, this leaves m_nLinkId as it was.
  pBlock->m_nId = nId;
  return TRUE;
}

// Marks the slots of the type's range that are barred or in use, takes the lowest one left, then
// settles the link. The link's meaning depends on the diagram: the slot itself in a function block
// diagram, the operand in a ladder. Nothing is written to the block when the range is full.
BOOL CFenraDoc::NumberBlock(CBlockObj* pBlock, BOOL bPasted) {
  const NumberingClass cls = GetNumberingClass(pBlock);
  if (cls == NumberingClass::FunctionBlock) return NumberFunctionBlock(pBlock);

  const NumberRange range = RangeForType(pBlock->m_nType, IsNewerSeries());
  std::vector<char> taken(static_cast<size_t>(range.nCount), 0);
  for (int i = 0; i < range.nCount; ++i) {
    // Inputs use only the first 16 of each 32 slots and outputs the first 8 of each 16. After 115
    // the next input is therefore 132, and after 607 the next output is 616. That leaves 128
    // inputs and 64 outputs, the same limits CanAddBlocks applies.
    if (cls == NumberingClass::In && i % 32 >= 16) taken[static_cast<size_t>(i)] = 1;
    if (cls == NumberingClass::Out && i % 16 >= 8) taken[static_cast<size_t>(i)] = 1;
  }

  CoilLinks coilLinks;
  AnalogOutLinks analogLinks;
  for (CObject* pObj : m_blockList) {
    CBlockObj* pOther = AsBlock(pObj);
    // The block must not block its own slot if it is already in the list.
    if (pOther == pBlock) continue;
    BOOL bShares;
    // Coils are compared by class because relay coils and inverted outputs draw on the same range;
    // comparing types would let one of each get the same number. Their links are collected in the
    // same pass.
    if (cls == NumberingClass::Coil) {
      bShares = GetNumberingClass(pOther) == NumberingClass::Coil;
      if (bShares) coilLinks.Note(pOther->m_nLinkId);
    } else {
      bShares = pOther->m_nType == pBlock->m_nType;
      if (bShares && cls == NumberingClass::AOutLad) analogLinks.Note(pOther->m_nLinkId);
    }
    const int nOffset = NumberAfter(pOther->m_nId, range.nFirst);
    // A block numbered outside the range takes no slot, and the bounds test also keeps the index
    // inside the table.
    if (bShares && nOffset >= 0 && nOffset < range.nCount) taken[static_cast<size_t>(nOffset)] = 1;
  }

  auto freeSlot = std::find(taken.begin(), taken.end(), 0);
  if (freeSlot == taken.end()) return FALSE;  // no free number: refuse rather than duplicate one
  const int i = static_cast<int>(freeSlot - taken.begin());
  pBlock->m_nId = range.nFirst + i;

  if (!IsLadder()) {
    // The slot counts the barred ones too: the 17th input has slot 32, so it gets number 132 and
    // link 32.
    pBlock->m_nLinkId = i;
    return TRUE;
  }
  const int nType = pBlock->m_nType;
  if (bPasted && nType >= BLOCK_TYPE_MAKE && nType <= BLOCK_TYPE_ACONTACT) return TRUE;  // same operand
  int nLink;
  // In a ladder a new contact starts on a fixed operand, the first number of the inputs or of the
  // analog inputs, and several contacts may name the same one. Coils and analog outputs get an
  // operand of their own, as each takes a single writer.
  switch (cls) {
    case NumberingClass::Make: nLink = 100; break;
    case NumberingClass::AContact: nLink = 4000; break;
    case NumberingClass::Coil: nLink = coilLinks.FirstFree(); break;
    case NumberingClass::AOutLad: nLink = analogLinks.FirstFree(); break;
    default: nLink = i; break;
  }
  if (nLink >= 0) pBlock->m_nLinkId = nLink;  // all operands in use: the link stays
  return TRUE;
}

void CFenraDoc::AppendBlock(CBlockObj* pBlock) {
  // An index that was current before the append stays current: the new block
  // is the last one, so it only becomes the first match of a number not yet present.
  const bool bIndexCurrent = !m_bIndexStale && m_nIndexVersion == m_blockList.GetVersion() &&
                             m_nIndexCount == m_blockList.GetCount();
  pBlock->m_pDoc = this;
  m_blockList.AddTail(pBlock);
  if (bIndexCurrent) {
    // The insert keeps the vector sorted by number, as the binary searches need. A number already
    // present is left alone, since the earlier block of the list remains its first match.
    auto it = std::lower_bound(m_numberIndex.begin(), m_numberIndex.end(), pBlock->m_nId,
                               [](const auto& e, int n) { return e.first < n; });
    if (it == m_numberIndex.end() || it->first != pBlock->m_nId) {
      m_numberIndex.insert(it, {pBlock->m_nId, pBlock});
      // The new pair is already in m_numberIndex here, so DirectIndexLimit counts it. If the table
      // starts at 9000 with 3 entries, number 9003 has slot 3 and the table grows to 4. A number
      // below the table's start, or one too far above its end, makes the table be built afresh or
      // dropped.
      const long long nSlot = static_cast<long long>(pBlock->m_nId) - m_nDirectFirst;
      const bool bTable = !m_directIndex.empty();
      if (bTable && nSlot >= static_cast<long long>(m_directIndex.size()) && nSlot < DirectIndexLimit())
        m_directIndex.resize(static_cast<size_t>(nSlot) + 1, nullptr);  // numbers given upwards
      if (bTable && nSlot >= 0 && nSlot < static_cast<long long>(m_directIndex.size()))
        m_directIndex[static_cast<size_t>(nSlot)] = pBlock;
      else
        BuildDirectIndex();
    }
    // AddTail has raised the version, so the index is marked as matching the new one. Without this
    // each append would force a full rebuild at the next lookup. The contact index is not
    // maintained here and rebuilds itself when it sees the new version.
    m_nIndexVersion = m_blockList.GetVersion();
    m_nIndexCount = m_blockList.GetCount();
  }
}

// On FALSE the block stays with the caller; on TRUE it belongs to the document, which deletes it
// with its contents.
BOOL CFenraDoc::AddBlock(CBlockObj* pBlock) {
  if (!pBlock || !NumberBlock(pBlock, FALSE)) return FALSE;
  AppendBlock(pBlock);
  return TRUE;
}

BOOL CFenraDoc::AddPastedBlock(CBlockObj* pBlock) {
  if (!pBlock) return FALSE;
  const NumberingClass cls = GetNumberingClass(pBlock);
  const bool bKeepsFreeNumber = cls != NumberingClass::FunctionBlock && cls != NumberingClass::Male &&
                                cls != NumberingClass::Female && cls != NumberingClass::DataLog;
  BOOL bNumbered;
  if (!bKeepsFreeNumber) bNumbered = NumberFunctionBlock(pBlock);
  else if (!KeepsPastedNumber(*this, pBlock, cls)) bNumbered = NumberBlock(pBlock, TRUE);
  else bNumbered = TRUE;
  if (!bNumbered) return FALSE;
  if (cls == NumberingClass::In) ResetPastedInputOption(pBlock);
  AppendBlock(pBlock);
  return TRUE;
}

BOOL CFenraDoc::AddConnectorPair(CBlockObj* pMale, CBlockObj* pFemale) {
  if (!pMale || !pFemale || GetNumberingClass(pMale) != NumberingClass::Male ||
      GetNumberingClass(pFemale) != NumberingClass::Female)
    return FALSE;
  // One table in terms of the sending connector's number serves both ends, as the receiver's
  // number follows from it.
  const NumberRange range = RangeForType(BLOCK_TYPE_MALE, IsNewerSeries());
  std::vector<char> taken(static_cast<size_t>(range.nCount), 0);
  for (CObject* pObj : m_blockList) {
    const CBlockObj* pOther = AsBlock(pObj);
    const NumberingClass cls = GetNumberingClass(pOther);
    int nOffset = -1;
    // A receiving connector is mapped back to the slot of its sender. One whose sender is gone
    // therefore still holds the slot, and a new pair cannot repeat its number.
    if (cls == NumberingClass::Male) nOffset = NumberAfter(pOther->m_nId, range.nFirst);
    else if (cls == NumberingClass::Female)
      nOffset = NumberAfter(NumberAfter(pOther->m_nId, CONNECTOR_PARTNER_OFFSET), range.nFirst);
    if (nOffset >= 0 && nOffset < range.nCount) taken[static_cast<size_t>(nOffset)] = 1;
  }
  const auto freeSlot = std::find(taken.begin(), taken.end(), 0);
  if (freeSlot == taken.end()) return FALSE;
  const int i = static_cast<int>(freeSlot - taken.begin());
  pMale->m_nId = range.nFirst + i;
  pFemale->m_nId = pMale->m_nId + CONNECTOR_PARTNER_OFFSET;
  pMale->m_nLinkId = pFemale->m_nLinkId = i;
  AppendBlock(pMale);
  AppendBlock(pFemale);
  return TRUE;
}

BOOL CFenraDoc::RemoveBlock(CBlockObj* pBlock) {
  POSITION pos = pBlock ? m_blockList.Find(pBlock) : nullptr;
  if (!pos) return FALSE;
  // Raises the list's version, so both indexes drop the block at their next use. The caller now
  // owns the block, and its m_pDoc still names this document.
  m_blockList.RemoveAt(pos);
  return TRUE;
}

void CFenraDoc::RenumberBlock(CBlockObj* pBlock, int nNewId) {
  if (!pBlock || pBlock->m_nId == nNewId) return;
  pBlock->m_nId = nNewId;
  // Changing a number does not touch the list, so its version cannot reveal it and the flags have
  // to be set here. Whether nNewId is free is not checked; of two blocks with one number, lookups
  // find the one listed first.
  m_bIndexStale = m_bContactIndexStale = true;
}

void CFenraDoc::AddLine(CConnectLineObj* pLine) {
  if (!pLine) return;
  m_lineList.AddTail(pLine);
}

void CFenraDoc::RemoveLine(CConnectLineObj* pLine) {
  POSITION pos = pLine ? m_lineList.Find(pLine) : nullptr;
  if (!pos) return;
  // Unlinked only; deleting the wire is left to the caller.
  m_lineList.RemoveAt(pos);
}

void CFenraDoc::AddComment(CBlockComment* pComment) {
  if (!pComment) return;
  m_commentList.AddTail(pComment);
}

// ---------------------------------------------------------------------------
// Limits and counters

BOOL CFenraDoc::CanAddBlocks(int nType, BlockTypeTally* pTally) const {
  using Match = BOOL (*)(const CBlockObj*);
  // A type is counted either by a predicate or by its numbering class. The predicates split types
  // that the class alone does not tell apart, such as low and high or make and break. Where match
  // is set, cls keeps its initial value and takes no part.
  Match match = nullptr;
  NumberingClass cls = NumberingClass::FunctionBlock;
  int nLimit = 0;
  const BOOL bNewer = IsNewerSeries();
  switch (nType) {
    case BLOCK_TYPE_IN: cls = NumberingClass::In; nLimit = 128; break;
    case BLOCK_TYPE_SHIFT: cls = NumberingClass::Shift; nLimit = bNewer ? 64 : 16; break;
    case BLOCK_TYPE_LOW:
      match = [](const CBlockObj* b) -> BOOL { return GetNumberingClass(b) == NumberingClass::Low && !IsHighBlock(b); };
      nLimit = 1000;
      break;
    case BLOCK_TYPE_HIGH: match = IsHighBlock; nLimit = 1000; break;
    case BLOCK_TYPE_OUT: cls = NumberingClass::Out; nLimit = 64; break;
    case BLOCK_TYPE_OPENX: cls = NumberingClass::OpenX; nLimit = 128; break;
    case BLOCK_TYPE_FLAG: cls = NumberingClass::Flag; nLimit = 512; break;
    case BLOCK_TYPE_ANALOGIN: cls = NumberingClass::AnalogIn; nLimit = 64; break;
    case BLOCK_TYPE_ANALOGOUT: cls = NumberingClass::AnalogOut; nLimit = 32; break;
    case BLOCK_TYPE_ANALOGFLAG: cls = NumberingClass::AnalogFlag; nLimit = 512; break;
    case BLOCK_TYPE_FKEY: cls = NumberingClass::FKey; nLimit = 5; break;
    case BLOCK_TYPE_MAKE:
      match = [](const CBlockObj* b) -> BOOL { return GetNumberingClass(b) == NumberingClass::Make && !IsBreakContact(b); };
      nLimit = 2560;
      break;
    case BLOCK_TYPE_BREAK: match = IsBreakContact; nLimit = 2560; break;
    case BLOCK_TYPE_ACONTACT: cls = NumberingClass::AContact; nLimit = 2560; break;
    case BLOCK_TYPE_RELAYCOIL:
    case BLOCK_TYPE_INVOUT: cls = NumberingClass::Coil; nLimit = 768; break;
    case BLOCK_TYPE_AOUTLAD: cls = NumberingClass::AOutLad; nLimit = 544; break;
    case BLOCK_TYPE_MSGTEXT: match = IsMessageTextBlock; nLimit = 16; break;
    case BLOCK_TYPE_SREG: match = IsShiftRegisterBlock; nLimit = bNewer ? 4 : 1; break;
    case BLOCK_TYPE_AFILTER: match = IsAnalogFilterBlock; nLimit = 8; break;
    case BLOCK_TYPE_MALE: cls = NumberingClass::Male; nLimit = 1900; break;
    case BLOCK_TYPE_FEMALE: cls = NumberingClass::Female; nLimit = 1900; break;
    case BLOCK_TYPE_DATALOG: cls = NumberingClass::DataLog; nLimit = 1; break;
    // Also the answer for function blocks without a limit of their own, so callers must not ask
    // about those types and read FALSE as full.
    default: return FALSE;
  }

  int nCount = 0;
  int nLinks[3] = {0, 0, 0};
  for (CObject* pObj : m_blockList) {
    const CBlockObj* b = AsBlock(pObj);
    if (match ? !match(b) : GetNumberingClass(b) != cls) continue;
    ++nCount;
    const int nLink = b->m_nLinkId;
    if (cls == NumberingClass::Coil) {
      if (nLink >= 4800) ++nLinks[2];
      else if (nLink >= 1316) ++nLinks[1];
      else if (nLink >= 600) ++nLinks[0];
    } else if (cls == NumberingClass::AOutLad) {
      if (nLink >= 4288) ++nLinks[1];
      else if (nLink >= 4230) ++nLinks[0];
    }
  }
  // The link counts are handed back even when the answer is FALSE. For other types nLinks keeps
  // what the caller put there.
  if (pTally && cls == NumberingClass::Coil) std::copy(nLinks, nLinks + 3, pTally->nLinks);
  if (pTally && cls == NumberingClass::AOutLad) std::copy(nLinks, nLinks + 2, pTally->nLinks);

  if (nCount >= nLimit) return FALSE;
  // With 126 inputs present, a paste of 2 reaches the limit of 128 and passes, while a paste of 3
  // is refused. A tally with nNewBlocks at 0 leaves just the test above, that one more block fits.
  if (pTally && nCount + pTally->nNewBlocks > nLimit) return FALSE;
  return TRUE;
}

PlacementLimit CFenraDoc::CheckPlacementLimits(int nType, WORD wMemSize) const {
  // Only category 2 counts against the function block total and the program memory; the other
  // types are held by their own limit alone.
  if (GetBlockCategory(nType) != 2) {
    BlockTypeTally tally;
    tally.nType = nType;
    return CanAddBlocks(nType, &tally) ? PLACEMENT_OK : PLACEMENT_TYPE_LIMIT;
  }
  if (CountNumberedBlocks() >= MAX_FUNCTION_BLOCKS) return PLACEMENT_TOO_MANY_BLOCKS;
  // These are the category 2 types that CanAddBlocks has a limit for. Any other would run into its
  // default case and be refused.
  if ((nType == BLOCK_TYPE_MSGTEXT || nType == BLOCK_TYPE_SREG || nType == BLOCK_TYPE_AFILTER) &&
      !CanAddBlocks(nType, nullptr))
    return PLACEMENT_TYPE_LIMIT;
  // The limit itself may be reached: with 24500 bytes in use a block of 75 fits exactly and one of
  // 76 does not.
  if (GetUsedProgramMemory() + wMemSize > PROGRAM_MEMORY_LIMIT) return PLACEMENT_NO_MEMORY;
  return PLACEMENT_OK;
}

int CFenraDoc::CountBlocksExceptConnectors() const {
  int n = 0;
  for (CObject* pObj : m_blockList)
    if (!IsConnectorBlock(pObj)) ++n;
  return n;
}

int CFenraDoc::CountNumberedBlocks() const {
  int n = 0;
  // Goes by the number and not by the type, which is what the first guess in NumberFunctionBlock
  // relies on.
  for (CObject* pObj : m_blockList)
    if (IsFunctionBlockNumber(AsBlock(pObj)->m_nId)) ++n;
  return n;
}

int CFenraDoc::CountNamedBlocks() const {
  int n = 0;
  for (CObject* pObj : m_blockList) {
    const CBlockObj* b = AsBlock(pObj);
    if (GetBlockCategory(b->m_nType) == 2 && !b->m_strName.IsEmpty()) ++n;
  }
  return n;
}

int CFenraDoc::CountReferenceBlocks(int nExcludeId) const {
  const BOOL bNewer = IsNewerSeries();
  int n = 0;
  for (CObject* pObj : m_blockList) {
    const CBlockObj* b = AsBlock(pObj);
    if (b->m_nId == nExcludeId) continue;
    // The series decides which rule applies: the newer one counts blocks other than logic blocks
    // whose capabilities include a value reference, the older one has a test of its own.
    if (bNewer) {
      if (GetBlockCategory(b->m_nType) == 2 && !IsLogicBlock(b) && (b->m_byCaps & BLOCK_CAP_VALUE_REF)) ++n;
    } else if (IsOlderSeriesReferenceBlock(b)) {
      ++n;
    }
  }
  return n;
}

int CFenraDoc::GetUsedProgramMemory() const {
  int n = 0;
  for (CObject* pObj : m_blockList) {
    const CBlockObj* b = AsBlock(pObj);
    if (GetBlockCategory(b->m_nType) == 2) n += b->m_wMemSize;
  }
  return n;
}

int CFenraDoc::GetBlockCategory(int nType) {
  // As unsigned, a negative type becomes a very large value, misses every range and ends in
  // category 0.
  const unsigned t = static_cast<unsigned>(nType);
  if (t >= 600 && t < 800) return 1;
  if ((t >= 300 && t <= 413) || (t >= 800 && t < 900)) return 2;
  if (t >= 900 && t <= 901) return 3;
  if (t == 911) return 4;
  return 0;
}

void CFenraDoc::UpdateBlockMemorySizes() {
  // Setting a new model does not resize the blocks, so this has to follow before the memory sum is
  // right for that model.
  const BOOL bNewer = HasNewerMemorySizes();
  for (CObject* pObj : m_blockList) {
    CBlockObj* b = AsBlock(pObj);
    if (!HasSeriesMemorySize(b->m_nType)) continue;
    const auto wSize = static_cast<WORD>(GetTypeMemorySize(b->m_nType, bNewer));
    if (b->m_wMemSize != wSize) b->m_wMemSize = wSize;
  }
}

// ---------------------------------------------------------------------------
// Lookups

void CFenraDoc::EnsureNumberIndex() const {
  // The version tells of changes made through CBlockList's own methods; the count also notices
  // blocks added or removed around them. The flag stands for changes of numbers, which neither can
  // show.
  if (!m_bIndexStale && m_nIndexVersion == m_blockList.GetVersion() && m_nIndexCount == m_blockList.GetCount())
    return;
  m_numberIndex.clear();
  m_numberIndex.reserve(static_cast<size_t>(m_blockList.GetCount()));
  for (CObject* pObj : m_blockList) m_numberIndex.emplace_back(AsBlock(pObj)->m_nId, AsBlock(pObj));
  // Stable: among equal numbers the first block of the list stays first.
  // Blocks are mostly listed in number order already.
  const auto byNumber = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(m_numberIndex.begin(), m_numberIndex.end(), byNumber))
    std::stable_sort(m_numberIndex.begin(), m_numberIndex.end(), byNumber);
  m_numberIndex.erase(std::unique(m_numberIndex.begin(), m_numberIndex.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      m_numberIndex.end());
  BuildDirectIndex();
  m_nIndexVersion = m_blockList.GetVersion();
  m_nIndexCount = m_blockList.GetCount();
  m_bIndexStale = false;
}

// The direct table costs a pointer per number between the lowest and the
// highest in use: it is kept while that is at most a few per block, or no
// more than the numbers of a function block diagram span (its elements and
// its function blocks, below 16384).
long long CFenraDoc::DirectIndexLimit() const {
  // Up to 4096 distinct numbers the fixed 16384 applies; with 5000 the limit is 20000.
  return std::max<long long>(16384, 4 * static_cast<long long>(m_numberIndex.size()));
}

void CFenraDoc::BuildDirectIndex() const {
  m_directIndex.clear();
  if (m_numberIndex.empty()) return;
  // Computed in long long because the distance between two int numbers may not fit an int.
  const long long nSpan = static_cast<long long>(m_numberIndex.back().first) - m_numberIndex.front().first + 1;
  // The table stays empty, which tells LookupIndex to search the sorted vector instead.
  if (nSpan > DirectIndexLimit()) return;
  m_nDirectFirst = m_numberIndex.front().first;
  m_directIndex.assign(static_cast<size_t>(nSpan), nullptr);
  // Numbers nobody uses keep a null entry, which a lookup reads as not found.
  for (const auto& [nId, pBlock] : m_numberIndex) m_directIndex[static_cast<size_t>(nId - m_nDirectFirst)] = pBlock;
}

CBlockObj* CFenraDoc::LookupIndex(int nId) const {
  // A hit is checked against the block's present number. If they differ, the first pass marks the
  // index stale and the second answers from a rebuilt one. A miss is final at once: a block
  // changed directly from 9001 to 9005 is noticed when 9001 is asked for, not when 9005 is, which
  // is why direct writes need InvalidateNumberIndex.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EnsureNumberIndex();
    CBlockObj* pFound;
    if (!m_directIndex.empty()) {
      const long long nSlot = static_cast<long long>(nId) - m_nDirectFirst;
      if (nSlot < 0 || nSlot >= static_cast<long long>(m_directIndex.size())) return nullptr;
      pFound = m_directIndex[static_cast<size_t>(nSlot)];
      if (!pFound) return nullptr;
    } else {
      auto it = std::lower_bound(m_numberIndex.begin(), m_numberIndex.end(), nId,
                                 [](const auto& e, int n) { return e.first < n; });
      if (it == m_numberIndex.end() || it->first != nId) return nullptr;
      pFound = it->second;
    }
    if (pFound->m_nId == nId) return pFound;
    m_bIndexStale = true;  // a number was changed behind the index's back
  }
  return nullptr;
}

CFenraDoc* GetOwnerDocument(const CBlockObj* pBlock) {
  // Null as well for a block whose m_pDoc is some other kind of CBlockDocument.
  return pBlock ? dynamic_cast<CFenraDoc*>(pBlock->m_pDoc) : nullptr;
}

CBlockObj* CFenraDoc::GetPowerBus() const {
  return m_powerBusList.IsEmpty() ? nullptr : AsBlock(m_powerBusList.GetHead());
}

CBlockObj* CFenraDoc::FindBlockByNumber(int nId) const {
  // The bus lives in a list of its own, which the number index does not cover, so it is compared
  // separately and wins over a block with the same number.
  if (IsLadder()) {
    CBlockObj* pBus = GetPowerBus();
    if (pBus && pBus->m_nId == nId) return pBus;
  }
  return LookupIndex(nId);
}

CBlockObj* CFenraDoc::FindLinkedBlock(int nLinkId, int nType) const {
  for (CObject* pObj : m_blockList) {
    CBlockObj* b = AsBlock(pObj);
    // The link alone is not unique: in a function block diagram the first input and the first
    // output both have link 0.
    if (b->m_nLinkId == nLinkId && b->m_nType == nType) return b;
  }
  return nullptr;
}

const std::vector<CBlockObj*>* CFenraDoc::FindLinkedContacts(int nLinkId) const {
  if (m_bContactIndexStale || m_nContactIndexVersion != m_blockList.GetVersion() ||
      m_nContactIndexCount != m_blockList.GetCount()) {
    std::vector<std::pair<int, CBlockObj*>> contacts;
    for (CObject* pObj : m_blockList) {
      CBlockObj* b = AsBlock(pObj);
      // A break contact is also a make contact.
      if (b && b->IsKindOf(RUNTIME_CLASS(CBlockMake))) contacts.emplace_back(b->m_nLinkId, b);
    }
    // Stable, so that contacts of one link stay in list order.
    std::stable_sort(contacts.begin(), contacts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_contactIndex.clear();
    for (const auto& [nLink, b] : contacts) {
      // Equal links are adjacent after the sort, so a new group starts whenever the link changes.
      // Links 100, 101, 100 give group 100 with the first and third contact and group 101 with the
      // second.
      if (m_contactIndex.empty() || m_contactIndex.back().first != nLink) m_contactIndex.emplace_back(nLink, std::vector<CBlockObj*>());
      m_contactIndex.back().second.push_back(b);
    }
    m_nContactIndexVersion = m_blockList.GetVersion();
    m_nContactIndexCount = m_blockList.GetCount();
    m_bContactIndexStale = false;
  }
  auto it = std::lower_bound(m_contactIndex.begin(), m_contactIndex.end(), nLinkId,
                             [](const auto& e, int n) { return e.first < n; });
  // The pointer leads into m_contactIndex and is good only until the next rebuild, so it must not
  // be kept across a change of the list.
  return it != m_contactIndex.end() && it->first == nLinkId ? &it->second : nullptr;
}

CConnectLineObj* CFenraDoc::FindConnectorLine(CBlockObj* pConnector) const {
  if (!pConnector || !IsConnectorBlock(pConnector)) return nullptr;
  for (CObject* pObj : m_lineList) {
    auto* pLine = static_cast<CConnectLineObj*>(pObj);
    if (pLine->m_pSrcBlock == pConnector || pLine->m_pDstBlock == pConnector) return pLine;
  }
  return nullptr;
}

CBlockObj* CFenraDoc::FindConnectorPartner(const CBlockObj* pConnector) const {
  const int nPartner = pConnector ? ConnectorPartnerNumber(pConnector) : 0;
  // Partner number 0 stands for a block that has no partner and is not looked up.
  return nPartner ? FindBlockByNumber(nPartner) : nullptr;
}

CBlockObj* CFenraDoc::BlockAtPoint(POINT pt) const {
  for (CObject* pObj : m_blockList) {
    CBlockObj* b = AsBlock(pObj);
    // PtInRect leaves out the right and bottom edges: a block at x 10 with width 20 is hit from 10
    // to 29. Where blocks overlap, the one listed first is returned.
    if (CRect(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight).PtInRect(pt))
      return b;
  }
  return nullptr;
}

CBlockObj* CFenraDoc::BlockAtPointWithPins(POINT pt) const {
  for (CObject* pObj : m_blockList) {
    CBlockObj* b = AsBlock(pObj);
    // Widened by 9 on the left and right only, so a point just beside the body still finds the
    // block. Close neighbours can overlap in this strip, and then list order decides.
    CRect rc(b->m_ptPos.x - 9, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth + 9, b->m_ptPos.y + b->m_nHeight);
    if (rc.PtInRect(pt)) return b;
  }
  return nullptr;
}

CBlockComment* CFenraDoc::CommentAtPoint(POINT pt) const {
  for (CObject* pObj : m_commentList) {
    auto* c = static_cast<CBlockComment*>(pObj);
    if (CRect(c->m_ptPos, c->m_size).PtInRect(pt)) return c;
  }
  return nullptr;
}

CConnectLineObj* CFenraDoc::LineAtPoint(POINT pt) { return CConnectLineObj::FindAtPoint(this, pt); }

// Tells whether some wire already joins the pin that stays to pin nPin of pBlock, where the moving
// end would land. Both directions count, because a wire may be stored from either end. pLine is
// not left out of the search, so while it still has its old ends, dropping it back on its own pin
// also gives TRUE.
BOOL CFenraDoc::HasDuplicateLine(CConnectLineObj* pLine, CBlockObj* pBlock, int nPin) const {
  if (!pLine) return FALSE;
  // The pin that stays: the source when the end side moves, else the end.
  const bool bEndMoves = pLine->m_nDragEnd == 1;
  const CBlockObj* pFixed = bEndMoves ? pLine->m_pSrcBlock : pLine->m_pDstBlock;
  const int nFixedPin = bEndMoves ? pLine->m_nSrcPin : pLine->m_nDstPin;
  for (CObject* pObj : m_lineList) {
    auto* q = static_cast<CConnectLineObj*>(pObj);
    const bool bForward = q->m_pSrcBlock == pFixed && q->m_nSrcPin == nFixedPin && q->m_pDstBlock == pBlock &&
                          q->m_nDstPin == nPin;
    const bool bBackward = q->m_pSrcBlock == pBlock && q->m_nSrcPin == nPin && q->m_pDstBlock == pFixed &&
                           q->m_nDstPin == nFixedPin;
    if (bForward || bBackward) return TRUE;
  }
  return FALSE;
}
