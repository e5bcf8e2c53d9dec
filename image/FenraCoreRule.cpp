/*
 * Turns a document into the memory image sent to the device: m_buf[0] holds the fixed sections,
 * m_buf[1] the block records, and m_msgBuf the message texts of the newer series. EncodeDocument
 * gathers and sorts the blocks, refuses what cannot fit, allocates the buffers, then writes
 * function blocks, output tables, header, inputs and settings in that order. StoreLogo, if used,
 * comes after it, and FinishForDownload comes last, since it computes the checksums and makes the
 * wire-order copies in m_buf[2] and m_buf[3]. Operands are resolved through a number table that is
 * valid only during one EncodeDocument; outside it, lookups go to the document. Errors pass
 * through Fail, which keeps the first one in m_result.
 */
#include "image/FenraCoreRule.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/Hundredths.h"
#include "document/BlockKinds.h"
#include "document/FenraDoc.h"
#include "image/ImageBlockFields.h"
#include "image/ImageChecksum.h"
#include "image/ImageCodes.h"
#include "image/ImageCursor.h"
#include "platform/core/CoreText.h"

IMPLEMENT_DYNAMIC(CFenraCoreRule, CObject)

namespace {

using namespace imagefields;

constexpr int kFirstFunctionBlock = FIRST_FUNCTION_BLOCK_NUMBER;
// Limits the walk in ResolveSource, so connectors that lead back to each other end as an open
// input instead of looping.
constexpr int kMaxConnectorChain = 16;
constexpr int kAnalogOutputs = 32;


// Section of an output-like element type, and the element count it holds.
const char* OutputSectionOf(int nType) {
  // A null result also serves EncodeBlock as the test that a type has no output table.
  switch (nType) {
    case BLOCK_TYPE_OUT: return "E";
    case BLOCK_TYPE_OPENX: return "H";
    case BLOCK_TYPE_FLAG: return "F";
    case BLOCK_TYPE_ANALOGOUT: return "G1";
    case BLOCK_TYPE_ANALOGFLAG: return "G2";
    default: return nullptr;
  }
}

// An index outside 0 to 3, negative ones included, gives 1000 ms.
int AnalogFilterMs(int nIndex) {
  switch (nIndex) {
    case 0: return 100;
    case 1: return 200;
    case 2: return 400;
    case 3: return 800;
    default: return 1000;
  }
}

// The sort has to be stable: blocks that share a number keep their list order, so the result does
// not vary between runs.
template <typename Gathered>
void StableSortByNumber(std::vector<Gathered>& blocks) {
  const auto byNumber = [](const Gathered& a, const Gathered& b) { return a.nId < b.nId; };
  // Blocks are mostly listed in number order already.
  if (!std::is_sorted(blocks.begin(), blocks.end(), byNumber))
    std::stable_sort(blocks.begin(), blocks.end(), byNumber);
}

// A number table wider than this is not built (the document's lookup is used).
constexpr long long kMaxNumberTableSpan = 1 << 16;

// Makes v n entries long, all empty. The room of earlier images is reused and
// cleared in one sweep.
template <typename T>
void ClearTable(std::vector<T>& v, size_t n) {
  // Clearing by memset gives the value 0 only for plain integers, and 0 is what marks an empty
  // entry.
  static_assert(std::is_integral_v<T>);
  v.resize(n);
  if (n) std::memset(v.data(), 0, n * sizeof(T));
}

}  // namespace

// Function blocks are shown by their number less the first one: 9012 becomes B12. Other elements
// show their full number, and a null block gives an empty text.
CString CFenraCoreRule::BlockLabel(const CBlockObj* pBlock) {
  if (!pBlock) return CString();
  if (pBlock->m_nId >= kFirstFunctionBlock) return CString::Formatted(_T("B%d"), pBlock->m_nId - kFirstFunctionBlock);
  return CString::Formatted(CoreText(coretext::IMAGE_ELEMENT_LABEL).GetString(), pBlock->m_nId);
}

// The clock is kept as a member and starts out as local time, not UTC. EncodeDocSettings reads it
// for the stamp in section ID.
CFenraCoreRule::CFenraCoreRule() : m_clock([](SYSTEMTIME* st) { GetLocalTime(st); }) { BuildOperandCodeMaps(); }

CFenraCoreRule::~CFenraCoreRule() = default;

// Later errors do not overwrite the first, which is the one nearest the cause. The result is FALSE
// in every case, so callers can return it directly; in the functions returning int it becomes 0.
// Block id 0 means that no block is to blame.
BOOL CFenraCoreRule::Fail(ImageError nError, const CBlockObj* pBlock, const CString& strMessage) {
  if (m_result.IsOk()) {
    m_result.nError = nError;
    m_result.nBlockId = pBlock ? pBlock->m_nId : 0;
    m_result.strMessage = strMessage;
  }
  return FALSE;
}

BOOL CFenraCoreRule::IsDocumentNewer() const { return m_pDoc && m_pDoc->m_hardware.IsNewerSeries(); }

// Gives a pointer into the working buffers, or null when the name is unknown, the buffer is not
// allocated or the section would run past its end. The pointer goes stale at the next
// AllocBuffers.
BYTE* CFenraCoreRule::GetSection(const char* name, int* pSize) {
  const ImageSection* s = FindImageSection(name);
  if (!s || s->nBuffer > 1 || m_buf[s->nBuffer].empty()) return nullptr;
  std::vector<BYTE>& buf = m_buf[s->nBuffer];
  // The program buffer varies in length, so its real size counts and not the one in the section
  // table.
  int nSize = s->nBuffer == 1 ? m_nProgramSize : s->wSize;
  if (s->wOffset + nSize > static_cast<int>(buf.size())) return nullptr;
  if (pSize) *pSize = nSize;
  return buf.data() + s->wOffset;
}

// Answers only for message blocks already encoded into the present image; for others it gives -1.
int CFenraCoreRule::GetMessageIndex(const CBlockObj* pBlock) const {
  for (const auto& [p, k] : m_messageIndexes)
    if (p == pBlock) return k;
  return -1;
}

// ---------------------------------------------------------------------------
// Block numbers

// The number table and the series live as long as one EncodeDocument: the
// document may change between images.
struct CFenraCoreRule::ImageScope {
  // The rule whose cached tables are open while this object lives.
  CFenraCoreRule& rule;
  ImageScope(CFenraCoreRule& r, CFenraDoc* pDoc) : rule(r) {
    rule.BuildNumberTable(pDoc);
    rule.m_bNewerFixed = pDoc->m_hardware.IsNewerSeries();
    rule.m_bSeriesFixed = true;
  }
  // Runs on every way out of EncodeDocument, early returns included. The tables hold pointers into
  // the document, so they must not be trusted afterwards; only their memory is kept for the next
  // image.
  ~ImageScope() { rule.m_bNumberTable = rule.m_bBlocksGathered = rule.m_bSeriesFixed = false; }
};

void CFenraCoreRule::BuildNumberTable(CFenraDoc* pDoc) {
  // Both flags go down first, so an early return leaves lookups on the document and not on old
  // pointers.
  m_bNumberTable = m_bBlocksGathered = false;
  if (!pDoc) return;
  CBlockObj* pBus = pDoc->IsLadder() ? pDoc->GetPowerBus() : nullptr;
  // The bus takes part in the number range because it gets its own entry below. With no bus, the
  // extreme start values let the first block set both ends.
  long long nMin = pBus ? pBus->m_nId : LLONG_MAX;
  long long nMax = pBus ? pBus->m_nId : LLONG_MIN;
  // One walk of the list; the second pass goes over the pointers gathered.
  m_blockScratch.clear();
  m_pGatheredDataLog = nullptr;
  m_blockScratch.reserve(static_cast<size_t>(pDoc->m_blockList.GetCount()));
  for (CObject* pObj : pDoc->m_blockList) {
    auto* pBlock = static_cast<CBlockObj*>(pObj);
    const int nId = pBlock->m_nId;
    const int nType = pBlock->m_nType;
    m_blockScratch.push_back({pBlock, nId, nType});
    // The search goes on until a block really is of the data log class; a failed cast leaves the
    // pointer null.
    if (!m_pGatheredDataLog && nType == BLOCK_TYPE_DATALOG) m_pGatheredDataLog = dynamic_cast<CBlockDataLog*>(pBlock);
    nMin = std::min<long long>(nMin, nId);
    nMax = std::max<long long>(nMax, nId);
  }
  // Set before the width test below: the gathered list is complete and usable even when the number
  // table is not built.
  m_bBlocksGathered = true;
  if (nMin > nMax) {
    // An empty document gets a table of one empty slot.
    nMin = nMax = 0;
  } else if (nMax - nMin >= kMaxNumberTableSpan) {
    // Numbers 100 and 9000 need 8901 slots and are fine, while 1 and 70000 are too far apart. The
    // table flag is still false here, so lookups go to the document.
    return;
  }
  m_nFirstNumber = static_cast<int>(nMin);
  ClearTable(m_entryByNumber, static_cast<size_t>(nMax - nMin + 1));
  m_numbered.clear();
  // One place more than the blocks, for the power bus.
  m_numbered.reserve(m_blockScratch.size() + 1);
  // The first block of the list holding a number is the one found.
  for (const GatheredBlock& g : m_blockScratch) {
    // An entry is a position in m_numbered plus one, so that 0 can mean empty. With a first number
    // of 100, block 9003 has slot 8903.
    int& nEntry = m_entryByNumber[static_cast<size_t>(g.nId - m_nFirstNumber)];
    if (nEntry) continue;
    const bool bConnector = (g.nType == BLOCK_TYPE_MALE || g.nType == BLOCK_TYPE_FEMALE) && IsConnectorBlock(g.pBlock);
    m_numbered.push_back({g.pBlock, nullptr, bConnector});
    nEntry = static_cast<int>(m_numbered.size());
  }
  // The power bus of a ladder diagram goes before any block of its number.
  if (pBus) {
    int& nEntry = m_entryByNumber[static_cast<size_t>(pBus->m_nId - m_nFirstNumber)];
    if (nEntry) {
      // The block that held this number is no longer found by it, but it stays in the gathered
      // list and is still encoded.
      m_numbered[static_cast<size_t>(nEntry - 1)] = {pBus, nullptr, false};
    } else {
      m_numbered.push_back({pBus, nullptr, false});
      nEntry = static_cast<int>(m_numbered.size());
    }
  }
  // The first wire in list order at each connector, whichever end it was
  // drawn from. A wire's stored number names its end block unless the
  // document was changed behind it; only then is the end block itself read.
  for (CObject* pObj : pDoc->m_lineList) {
    auto* pLine = static_cast<CConnectLineObj*>(pObj);
    const std::pair<CBlockObj*, int> ends[] = {{pLine->m_pSrcBlock, pLine->m_nSrcId},
                                               {pLine->m_pDstBlock, pLine->m_nDstId}};
    for (const auto& [pEnd, nId] : ends) {
      if (!pEnd) continue;
      NumberedBlock* pEntry = FindNumbered(nId);
      // The stored number is believed only if it leads to the very block the wire points to; a
      // shared number could lead to another one.
      if (!pEntry || pEntry->pBlock != pEnd) {
        pEntry = FindNumbered(pEnd->m_nId);
        if (!pEntry || pEntry->pBlock != pEnd) continue;
      }
      // Entries of other blocks keep a null wire, since only connectors are followed by their
      // wire.
      if (pEntry->bConnector && !pEntry->pConnectorLine) pEntry->pConnectorLine = pLine;
    }
  }
  // Raised last, once blocks, bus and wires are all entered.
  m_bNumberTable = true;
}

// Asks the document itself, so it works without the number table. Without a document it returns
// null.
CBlockObj* CFenraCoreRule::FindBlockInDocument(int nId) const {
  return m_pDoc ? m_pDoc->FindBlockByNumber(nId) : nullptr;
}

// The gathered pointers belong to m_pDoc, so another document is walked through its own list.
template <typename F>
void CFenraCoreRule::ForEachBlock(CFenraDoc* pDoc, F f) const {
  if (m_bBlocksGathered && pDoc == m_pDoc) {
    for (const GatheredBlock& g : m_blockScratch) f(g.pBlock);
    return;
  }
  for (CObject* pObj : pDoc->m_blockList) f(static_cast<CBlockObj*>(pObj));
}

CConnectLineObj* CFenraCoreRule::FindConnectorLine(CBlockObj* pConnector) const {
  if (!pConnector || !m_pDoc) return nullptr;
  if (m_bNumberTable) {
    const NumberedBlock* pEntry = FindNumbered(pConnector->m_nId);
    // When two connectors share a number the table knows only one of them. The other fails this
    // comparison and is looked up in the document.
    if (pEntry && pEntry->pBlock == pConnector) return pEntry->pConnectorLine;
  }
  return m_pDoc->FindConnectorLine(pConnector);
}

CBlockObj* CFenraCoreRule::FindBlockIn(CFenraDoc* pDoc, int nId) const {
  // The table describes m_pDoc alone; a number in another document may mean a different block.
  return pDoc == m_pDoc ? FindBlock(nId) : pDoc->FindBlockByNumber(nId);
}

// ---------------------------------------------------------------------------
// Record lengths and the J size

int CFenraCoreRule::RecordLength(CBlockObj* pBlock) const {
  return GetTypeRecordLength(pBlock->m_nType, IsNewer());
}

int CFenraCoreRule::ComputeProgramMemory(CFenraDoc* pDoc) const {
  int nTotal = 0;
  ForEachBlock(pDoc, [&](CBlockObj* pBlock) {
    // Only category 2 blocks take program memory. This must agree with the blocks EncodeDocument
    // sorts into its function list, or the buffer will not fit the records.
    if (CFenraDoc::GetBlockCategory(pBlock->m_nType) == 2) nTotal += RecordLength(pBlock);
  });
  return nTotal;
}

// Writes into the document's block, not into the image: encoding updates the stored memory size
// for the types whose size depends on the series.
void CFenraCoreRule::EncodeBlockRecordSize(CBlockObj* pBlock) {
  if (HasSeriesMemorySize(pBlock->m_nType)) pBlock->m_wMemSize = static_cast<WORD>(RecordLength(pBlock));
}

// ---------------------------------------------------------------------------
// Allocation

void CFenraCoreRule::AllocImage(int nFlags, int nMessages) {
  // Block memory matters only for a download that does not clear the device; otherwise 0 is passed
  // on.
  const bool bMemory = (nFlags & IMAGE_ALLOC_DOWNLOAD) && !(nFlags & IMAGE_ALLOC_CLEAR) && m_pDoc;
  AllocBuffers(nFlags, nMessages, bMemory ? ComputeProgramMemory(m_pDoc) : 0);
}

// Starts a new image and drops everything of the former one: buffers, record positions, message
// indexes, logo, counters and the last result. An error that should survive must therefore be
// returned before this call.
void CFenraCoreRule::AllocBuffers(int nFlags, int nMessages, int nMemory) {
  for (auto& b : m_buf) b.clear();
  m_msgBuf.clear();
  m_msgXmitBuf.clear();
  m_messageIndexes.clear();
  m_recordStarts.clear();
  m_logo.clear();
  m_state = EncodeState{};
  m_nFilterCount = 0;
  m_nNamedBlocks = 0;
  m_result = ImageResult{};
  m_nAllocFlags = nFlags;

  // A clearing image fills only m_buf[2]. Since m_buf[0] stays empty, the encoding methods refuse
  // to write into it.
  if (nFlags & IMAGE_ALLOC_CLEAR) {
    m_buf[2].assign(CLEAR_IMAGE_SIZE, IMAGE_FILL);
    m_nProgramSize = CLEAR_IMAGE_SIZE;
    return;
  }
  if (nFlags & IMAGE_ALLOC_DOWNLOAD)
    m_nProgramSize = ProgramSizeForMemory(nMemory);
  if (nFlags & IMAGE_ALLOC_UPLOAD) InitParameterNames();
  // Without the download flag the size set before this call is kept, so it is forced into the
  // permitted range here.
  m_nProgramSize = std::clamp(m_nProgramSize, 0, IMAGE_PROGRAM_MAX);

  // Everything starts as IMAGE_FILL, so whatever the encoders leave out, such as an unconnected
  // output, is sent with that value.
  m_buf[0].assign(IMAGE_SECTIONS_SIZE, IMAGE_FILL);
  m_buf[1].assign(m_nProgramSize, IMAGE_FILL);
  // A download's wire-order copies are made by FinishForDownload.
  const bool bDownloadOnly = (nFlags & IMAGE_ALLOC_DOWNLOAD) && !(nFlags & IMAGE_ALLOC_UPLOAD);
  if (!bDownloadOnly) {
    m_buf[2].assign(IMAGE_SECTIONS_SIZE, IMAGE_FILL);
    m_buf[3].assign(m_nProgramSize, IMAGE_FILL);
  }
  if (nFlags & IMAGE_ALLOC_DOWNLOAD) {
    int nSize = 0;
    // GetSection finds these sections only because m_buf[0] has been assigned above.
    BYTE* p = GetSection("LC", &nSize);
    std::memset(p, 0, nSize);
    p = GetSection("PW", &nSize);
    std::memset(p, 0, nSize);
    p = GetSection("C", &nSize);
    std::memset(p, 0, nSize);
    // Marks the first byte of every 16 in section C, at offsets 0, 16, 32 and so on; the rest
    // stays zero. Texts or settings written later replace these bytes.
    for (int i = 0; i < nSize; i += 16) p[i] = 0xFF;
  }
  if (nMessages > 0) {
    m_msgBuf.assign(static_cast<size_t>(nMessages) * MSGTEXT_IMAGE_SIZE, IMAGE_FILL);
    if (!bDownloadOnly) m_msgXmitBuf.assign(m_msgBuf.size(), IMAGE_FILL);
    for (int k = 0; k < nMessages; ++k) {
      BYTE* pMsg = m_msgBuf.data() + static_cast<size_t>(k) * MSGTEXT_IMAGE_SIZE;
      // Clears byte 28 in each of the eight 32-byte groups at the start of a text, at offsets 28,
      // 60 and so on up to 252.
      for (int line = 0; line < 8; ++line) pMsg[line * 32 + 28] = 0x00;
      // Bytes 256 to 639 become 192 words of 0x0020, low byte first.
      for (int i = 256; i < 640; i += 2) {
        pMsg[i] = 0x20;
        pMsg[i + 1] = 0x00;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Whole document

ImageResult CFenraCoreRule::EncodeDocument(CFenraDoc* pDoc) {
  m_pDoc = pDoc;
  m_result = ImageResult{};
  if (!pDoc) {
    Fail(ImageError::NoDocument, nullptr, CoreText(coretext::IMAGE_NO_PROGRAM));
    return m_result;
  }
  const BOOL bNewer = IsNewer();
  // Builds the number table and fills m_blockScratch, which the loop below reads, so it must stay
  // ahead of that loop. It lives until the function returns.
  const ImageScope image(*this, pDoc);

  // Kept between images so that their room is reused.
  auto& [functions, outputs, flags, openX, analogOut, analogFlags, inputs] = m_blocksByKind;
  // The lists are members and still hold pointers from the image before.
  for (auto* list : {&functions, &outputs, &flags, &openX, &analogOut, &analogFlags, &inputs}) list->clear();
  int nMessages = 0;
  for (const GatheredBlock& g : m_blockScratch) {
    if (CFenraDoc::GetBlockCategory(g.nType) == 2) {
      functions.push_back(g);
      if (g.nType == BLOCK_TYPE_MSGTEXT) ++nMessages;
      continue;
    }
    switch (g.nType) {
      case BLOCK_TYPE_OUT: outputs.push_back(g); break;
      case BLOCK_TYPE_FLAG: flags.push_back(g); break;
      case BLOCK_TYPE_OPENX: openX.push_back(g); break;
      case BLOCK_TYPE_ANALOGOUT: analogOut.push_back(g); break;
      case BLOCK_TYPE_ANALOGFLAG: analogFlags.push_back(g); break;
      case BLOCK_TYPE_IN: inputs.push_back(g); break;
      // Kinds without an entry of their own, such as connectors, are not written; operands reach
      // through connectors in ResolveSource.
      default: break;
    }
  }
  for (auto* list : {&functions, &outputs, &flags, &openX, &analogOut, &analogFlags, &inputs})
    StableSortByNumber(*list);

  // What the image cannot hold is refused before anything is written.
  if (static_cast<int>(functions.size()) > IMAGE_MAX_FUNCTION_BLOCKS) {
    Fail(ImageError::TooManyBlocks, nullptr,
         CString::Formatted(CoreText(coretext::IMAGE_TOO_MANY_BLOCKS).GetString(),
                            static_cast<int>(functions.size()), IMAGE_MAX_FUNCTION_BLOCKS));
    return m_result;
  }
  for (size_t i = 0; i < functions.size(); ++i) {
    // After sorting, position i must hold block 9000 + i, because the records carry no number. For
    // 9000, 9001, 9003 the check stops at position 2 and reports 2 as missing; for 9000, 9001,
    // 9001 it stops there too and reports 1 as used twice.
    if (functions[i].nId != kFirstFunctionBlock + static_cast<int>(i)) {
      const BOOL bRepeat = i > 0 && functions[i].nId == functions[i - 1].nId;
      CString strWhat =
          bRepeat ? CString::Formatted(CoreText(coretext::IMAGE_NUMBER_TWICE).GetString(),
                                       functions[i].nId - kFirstFunctionBlock)
                  : CString::Formatted(CoreText(coretext::IMAGE_NUMBER_MISSING).GetString(), static_cast<int>(i));
      Fail(ImageError::BlockNumbering, functions[i].pBlock,
           CString::Formatted(CoreText(coretext::IMAGE_NUMBERING).GetString(),
                              static_cast<int>(functions.size()) - 1, strWhat));
      return m_result;
    }
  }
  // The function blocks are the blocks that take program memory.
  int nMemory = 0;
  // The sum is passed on to AllocBuffers, which spares a second walk by ComputeProgramMemory.
  for (const GatheredBlock& g : functions) nMemory += RecordLength(g.pBlock);
  if (nMemory > IMAGE_PROGRAM_MAX) {
    Fail(ImageError::ProgramTooLarge, nullptr,
         CString::Formatted(CoreText(coretext::IMAGE_PROGRAM_TOO_LARGE).GetString(), nMemory,
                            IMAGE_PROGRAM_MAX));
    return m_result;
  }
  // Older series: 64 bytes each in section C. Newer series: the download
  // sends the message-text area by a 16-bit byte count.
  const int nMaxMessages = bNewer ? (0xFFFF / MSGTEXT_IMAGE_SIZE) : 2048 / IMAGE_OLD_MESSAGE_BYTES;
  if (nMessages > nMaxMessages) {
    Fail(ImageError::TooManyMessages, nullptr,
         CString::Formatted(CoreText(coretext::IMAGE_TOO_MANY_MESSAGES).GetString(), nMessages,
                            nMaxMessages));
    return m_result;
  }

  // The older series passes no messages, as its texts lie in section C and need no buffer. This
  // call resets m_result, so the refusals above must return before it.
  AllocBuffers(IMAGE_ALLOC_DOWNLOAD, bNewer ? nMessages : 0, nMemory);

  // The function blocks go straight to their records (EncodeBlock's checks
  // hold here: the image is prepared and each block is one of pDoc's).
  for (const GatheredBlock& g : functions) {
    const int nDone = IsEncodableFunctionType(g.nType) ? EncodeFunctionBlock(g.pBlock, pDoc) : EncodeBlock(g.pBlock, pDoc);
    // The reason is already in m_result, so the encoding just stops.
    if (nDone <= 0) return m_result;
  }
  for (auto* list : {&outputs, &flags, &openX, &analogOut, &analogFlags}) {
    for (const GatheredBlock& g : *list) {
      if (EncodeBlock(g.pBlock, pDoc) <= 0) return m_result;
    }
  }
  if (!EncodeProgramHeader(pDoc)) return m_result;
  for (const GatheredBlock& g : inputs) {
    if (EncodeBlock(g.pBlock, pDoc) <= 0) return m_result;
  }
  // Its return value is not needed here: a failure has been recorded through Fail and is returned
  // with m_result.
  EncodeDocSettings();
  return m_result;
}

// ---------------------------------------------------------------------------
// Elements

int CFenraCoreRule::EncodeBlock(CBlockObj* pBlock, CFenraDoc* pDoc) {
  // An empty m_buf[0] means that no image was allocated, or only a clearing one.
  if (!pBlock || !pDoc || m_buf[0].empty()) {
    Fail(ImageError::NoDocument, pBlock, CoreText(coretext::IMAGE_NOT_PREPARED));
    return 0;
  }
  const int nType = pBlock->m_nType;
  // A type inside these ranges that has no record falls through to the error at the end.
  if ((nType >= 300 && nType <= 599) || (nType >= 800 && nType <= 899)) {
    if (IsEncodableFunctionType(nType)) return EncodeFunctionBlock(pBlock, pDoc);
  } else if (OutputSectionOf(nType)) {
    return EncodeOutputTableEntry(pBlock, pDoc);
  } else if (nType == BLOCK_TYPE_IN) {
    return EncodeHighSpeedInput(pBlock);
  }
  Fail(ImageError::NotEncodable, pBlock,
       CString::Formatted(CoreText(coretext::IMAGE_NOT_ENCODABLE).GetString(), BlockLabel(pBlock), nType));
  // Gives -1 for a type that cannot be encoded, against 0 for one that failed. EncodeDocument
  // stops on both.
  return -1;
}

// Writes the operand feeding an output, flag or similar element into its section, one word for
// each element, found by m_nLinkId from 0.
int CFenraCoreRule::EncodeOutputTableEntry(CBlockObj* pBlock, CFenraDoc* pDoc) {
  int nSize = 0;
  BYTE* pSection = GetSection(OutputSectionOf(pBlock->m_nType), &nSize);
  const int nIndex = pBlock->m_nLinkId;
  if (!pSection || nIndex < 0 || nIndex >= nSize / 2) {
    return Fail(ImageError::ElementIndex, pBlock,
                CString::Formatted(CoreText(coretext::IMAGE_INDEX_OUTSIDE).GetString(),
                                   BlockLabel(pBlock), nIndex, nSize / 2));
  }
  const int nSrc = pBlock->m_nSrcId[0];
  CBlockObj* pSource = nSrc >= 100 ? FindBlockIn(pDoc, nSrc) : nullptr;
  // An element without a source is no error; its word keeps the fill value.
  if (!pSource) return 1;
  WORD wOperand = 0;
  if (!GetOperandWord(&wOperand, pSource, FALSE)) return 0;
  // An open operand, for instance behind a connector without its wire, is treated like no source
  // and leaves the word as it is.
  if (wOperand != OPERAND_OPEN) StoreLE16(pSection + 2 * nIndex, wOperand);
  return 1;
}

int CFenraCoreRule::EncodeHighSpeedInput(CBlockObj* pBlock) {
  auto* pIn = dynamic_cast<CBlockIn*>(pBlock);
  // Ordinary inputs need nothing written: AllocBuffers has zeroed section PW.
  if (!pIn || HighSpeed(*pIn) == 0) return 1;
  int nSize = 0;
  BYTE* pSection = GetSection("PW", &nSize);
  // Inputs are numbered from 100, so input 103 has byte 3.
  const int nIndex = pBlock->m_nId - 100;
  if (!pSection || nIndex < 0 || nIndex >= nSize) {
    return Fail(ImageError::ElementIndex, pBlock,
                CString::Formatted(CoreText(coretext::IMAGE_INPUT_OUTSIDE).GetString(), pBlock->m_nId, nSize));
  }
  pSection[nIndex] = static_cast<BYTE>(HighSpeed(*pIn) & 0xFF);
  return 1;
}

// Names are packed into slots in encoding order, not by block number. If the third named block is
// 9007, word 2 of section A gets 7 and slot 2 of section B gets the name. A block without a name
// takes no slot.
BOOL CFenraCoreRule::EncodeBlockName(CBlockObj* pBlock) {
  const CString& strName = pBlock->m_strName;
  if (strName.IsEmpty()) return TRUE;
  if (m_nNamedBlocks >= IMAGE_MAX_NAMED_BLOCKS) {
    return Fail(ImageError::TooManyNamedBlocks, pBlock,
                CString::Formatted(CoreText(coretext::IMAGE_TOO_MANY_NAMES).GetString(),
                                   IMAGE_MAX_NAMED_BLOCKS, BlockLabel(pBlock)));
  }
  if (strName.GetLength() > IMAGE_BLOCK_NAME_CHARS) {
    return Fail(ImageError::NameTooLong, pBlock,
                CString::Formatted(CoreText(coretext::IMAGE_NAME_TOO_LONG).GetString(), BlockLabel(pBlock),
                                   IMAGE_BLOCK_NAME_CHARS));
  }
  const BOOL bNewer = IsNewer();
  // The series decides which characters are accepted. All checks come before the first write, so a
  // refused name changes neither section.
  for (int i = 0; i < strName.GetLength(); ++i)
    if (!DeviceShowsNameChar(strName[i], bNewer))
      return Fail(ImageError::NameCharacter, pBlock,
                  CString::Formatted(CoreText(coretext::IMAGE_NAME_CHARACTER).GetString(), BlockLabel(pBlock)));
  BYTE* pA = GetSection("A");
  BYTE* pB = GetSection("B") + IMAGE_BLOCK_NAME_CHARS * m_nNamedBlocks;
  StoreLE16(pA + 2 * m_nNamedBlocks, static_cast<WORD>(pBlock->m_nId - kFirstFunctionBlock));
  // All places of the slot are written: those past the end of the name get 0x20 on the newer
  // series and 0x5B on the older.
  for (int i = 0; i < IMAGE_BLOCK_NAME_CHARS; ++i) {
    if (i < strName.GetLength())
      pB[i] = bNewer ? static_cast<BYTE>(strName[i] & 0xFF) : DeviceCharCode(strName[i]);
    else
      pB[i] = bNewer ? 0x20 : 0x5B;
  }
  ++m_nNamedBlocks;
  return TRUE;
}

// Appends one record at the next free offset. Blocks must come in number order, each once, as the
// place of a record is the only sign of its block. On failure 0 is returned and the record
// position does not move on, although a name or message text may already have been written.
int CFenraCoreRule::EncodeFunctionBlock(CBlockObj* pBlock, CFenraDoc* pDoc) {
  const int n = pBlock->m_nId;
  // Records carry no block number: record i belongs to block 9000 + i.
  if (n != kFirstFunctionBlock + m_state.nNextRecord) {
    Fail(ImageError::BlockNumbering, pBlock,
         CString::Formatted(CoreText(coretext::IMAGE_NUMBER_OUT_OF_PLACE).GetString(),
                            BlockLabel(pBlock), m_state.nNextRecord));
    return 0;
  }
  if (m_state.nNextRecord >= IMAGE_MAX_FUNCTION_BLOCKS) {
    Fail(ImageError::TooManyBlocks, pBlock,
         CString::Formatted(CoreText(coretext::IMAGE_BLOCKS_LIMIT).GetString(), IMAGE_MAX_FUNCTION_BLOCKS));
    return 0;
  }
  if (!EncodeBlockName(pBlock)) return 0;

  if (pBlock->m_nType == BLOCK_TYPE_MSGTEXT) {
    const int k = m_state.nMessageIndex;
    // For the older series, text 31 ends exactly at byte 2048 and fits, while text 32 would end at
    // 2112 and fails.
    const BOOL bFits = IsNewer() ? (k + 1) * MSGTEXT_IMAGE_SIZE <= static_cast<int>(m_msgBuf.size())
                                 : (k + 1) * IMAGE_OLD_MESSAGE_BYTES <= 2048;
    if (!bFits) {
      Fail(ImageError::TooManyMessages, pBlock,
           CString::Formatted(CoreText(coretext::IMAGE_NO_ROOM_FOR_MESSAGE).GetString(), BlockLabel(pBlock)));
      return 0;
    }
    auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(pBlock);
    // The type number alone does not prove the class, so an object of another class is refused
    // here.
    if (!pMsg) {
      FailRecord(ImageError::MissingBlockClass, pBlock, 0);
      return 0;
    }
    // The newer series writes into slot k of the message buffer, the older one into the 64 bytes
    // at 64 * k in section C.
    const BOOL bWritten = IsNewer() ? EncodeMessageText(pMsg, k)
                                    : EncodeMessageTextOld(pMsg, GetSection("C") + IMAGE_OLD_MESSAGE_BYTES * k);
    if (!bWritten) return 0;
    // Noted only after the text is written, so GetMessageIndex does not name a slot that failed.
    m_messageIndexes.emplace_back(pBlock, k);
    ++m_state.nMessageIndex;
  }

  EncodeBlockRecordSize(pBlock);
  const int nOffset = m_state.nNextOffset;
  const int nLength = RecordLength(pBlock);
  // Tested before the parameters are written, so that a record cannot run past the program buffer.
  if (nOffset + nLength > m_nProgramSize) {
    Fail(ImageError::ProgramTooLarge, pBlock,
         CString::Formatted(CoreText(coretext::IMAGE_MEMORY_AT).GetString(), BlockLabel(pBlock)));
    return 0;
  }
  if (!EncodeBlockParams(pBlock, pDoc, nOffset, nLength)) return 0;
  // Position and counters advance only after the parameters succeeded; the next block's number is
  // checked against nNextRecord.
  m_recordStarts.emplace_back(nOffset, pBlock);
  m_state.nNextOffset = nOffset + nLength;
  ++m_state.nNextRecord;
  return 1;
}

// ---------------------------------------------------------------------------
// Operands and codes

CBlockObj* CFenraCoreRule::ResolveSource(CBlockObj* pSource, BOOL* pOpen) {
  *pOpen = FALSE;
  // Each step goes from a connector to its partner, then along the wire at the partner to the
  // block at its far end. That block may be a connector again, up to 16 steps.
  for (int nStep = 0; pSource && nStep < kMaxConnectorChain; ++nStep) {
    if (pSource->m_nType != BLOCK_TYPE_MALE && pSource->m_nType != BLOCK_TYPE_FEMALE) return pSource;
    const int nPartner = ConnectorPartnerNumber(pSource);
    if (!nPartner) return pSource;
    CBlockObj* pPartner = FindBlock(nPartner);
    // A partner that does not exist gives no wire, and so the loop ends with an open input.
    CConnectLineObj* pLine = FindConnectorLine(pPartner);
    pSource = pLine ? FarEndFromConnector(*pLine, pPartner).pBlock : nullptr;
  }
  // A connector without its partner or its wire, or a ring of connectors:
  // the input is open.
  *pOpen = TRUE;
  return nullptr;
}

// Finds the word by which a record names its input. An open input is a valid result with its own
// words for plain and inverted. It fails only for a block whose kind is known but whose number
// that kind cannot express.
BOOL CFenraCoreRule::GetOperandWord(WORD* pOut, CBlockObj* pSource, BOOL bInvert) {
  BOOL bOpen = FALSE;
  // Only a connector (or no block) needs the walk to its partner's source.
  CBlockObj* pBlock = pSource;
  if (!pSource || pSource->m_nType == BLOCK_TYPE_MALE || pSource->m_nType == BLOCK_TYPE_FEMALE)
    pBlock = ResolveSource(pSource, &bOpen);
  if (!pBlock) {
    *pOut = bInvert ? OPERAND_OPEN_INVERTED : OPERAND_OPEN;
    return TRUE;
  }
  if (KindOperandWord(pBlock->m_nType, pBlock->m_nId, bInvert, pOut)) return TRUE;
  int nKind = 0;
  int nBase = 0;
  // A type with no operand kind is named by its block number, with the invert bit added where
  // wanted.
  if (!GetOperandKind(pBlock->m_nType, &nKind, &nBase)) {
    *pOut = static_cast<WORD>(pBlock->m_nId) | (bInvert ? OPERAND_INVERT : 0);
    return TRUE;
  }
  return Fail(ImageError::ElementIndex, pBlock,
              CString::Formatted(CoreText(coretext::IMAGE_NOT_NAMEABLE).GetString(), BlockLabel(pBlock),
                                 pBlock->m_nId - nBase));
}

// Leaves the output untouched when the type has no code, so callers must set a value first, as
// EncodeDataLog does with 0.
void CFenraCoreRule::GetElementCode(WORD* pOut, CBlockObj* pBlock) {
  const int t = pBlock->m_nType;
  WORD wMap = 0;
  // For these types the code is taken as it stands, without flags. Types 603 and 604 must be
  // caught here, before the wider range below takes them as indexed elements.
  if ((t >= 300 && t <= 307) || t == 603 || t == 604 || t == 813 || t == 814 || (t >= 824 && t <= 827)) {
    if (LookupElementCode(t, &wMap)) *pOut = wMap;
    return;
  }
  // Here the code depends on the element's index as well as on its type.
  if (t >= 600 && t <= 611) {
    if (LookupElementIndexCode(t, pBlock->m_nLinkId, &wMap)) *pOut = wMap;
    return;
  }
  if (!IsEncodableFunctionType(t) || !LookupElementCode(t, &wMap)) return;
  BYTE byFlags = 0;
  // The low byte collects flags: 0x80 for retentive, 0x40 when the protection value is 0, and the
  // lower bits for parameters taken from other blocks.
  if (Retentive(*pBlock)) byFlags |= 0x80;
  if (Protected(*pBlock) == 0) byFlags |= 0x40;
  // These types put the two parameters the other way round: parameter 1 sets 0x20 and parameter 0
  // sets 0x10.
  if (t >= 849 && t <= 852) {
    if (ActiveRef(*pBlock, 1)) byFlags |= 0x20;
    // The stepping motor control and the pulse train output take no first
    // parameter from a block: their record has no place for one.
    if (ActiveRef(*pBlock, 0) && t != BLOCK_TYPE_SMC && t != BLOCK_TYPE_PTO) byFlags |= 0x10;
  } else if (t == 847) {
    if (ActiveRef(*pBlock, 0)) byFlags |= 0x20;
  } else {
    // Parameters 0 to 3 set 0x20, 0x10, 0x08 and 0x04. A retentive block with protection 0 and
    // only parameter 1 referenced gets 0x80 + 0x40 + 0x10 = 0xD0.
    for (int n = 0; n < 4; ++n)
      if (ActiveRef(*pBlock, n)) byFlags |= static_cast<BYTE>(0x20 >> n);
  }
  *pOut = static_cast<WORD>((wMap & 0xFF00) | byFlags);
}

// ---------------------------------------------------------------------------
// Header and settings

BOOL CFenraCoreRule::EncodeProgramHeader(CFenraDoc* pDoc) {
  if (!pDoc || m_buf[0].empty()) return Fail(ImageError::NoDocument, nullptr, CoreText(coretext::IMAGE_NOT_PREPARED));
  int nSize = 0;
  BYTE* pK = GetSection("K", &nSize);
  const CString& strName = pDoc->m_strProgramName;
  // The section size is the limit for the name. A shorter name leaves the fill value behind it,
  // with no end mark written.
  if (strName.GetLength() > nSize) {
    return Fail(ImageError::ProgramNameTooLong, nullptr,
                CString::Formatted(CoreText(coretext::IMAGE_PROGRAM_NAME_TOO_LONG).GetString(), nSize));
  }
  for (int i = 0; i < strName.GetLength(); ++i) pK[i] = static_cast<BYTE>(strName[i] & 0xFF);

  BYTE* pL = GetSection("L", &nSize);
  const CString& strPassword = pDoc->m_strPassword;
  for (int i = 0; i < strPassword.GetLength() && i < 8; ++i) pL[i] = static_cast<BYTE>(strPassword[i] & 0xFF);

  // The length of sections and program together, counted in 16-bit words. The same count goes into
  // PS and LC, so change both together.
  const WORD wWords = static_cast<WORD>((IMAGE_SECTIONS_SIZE + m_nProgramSize) / 2);
  StoreLE16(GetSection("PS"), wWords);
  StoreLE16(GetSection("LC") + LC_IMAGE_WORDS, wWords);
  return TRUE;
}

BOOL CFenraCoreRule::EncodeDocSettings() {
  CFenraDoc* pDoc = m_pDoc;
  if (!pDoc || m_buf[0].empty()) return Fail(ImageError::NoDocument, nullptr, CoreText(coretext::IMAGE_NOT_PREPARED));

  BYTE* pCM = GetSection("CM");
  for (int nPort = 0; nPort < 3; ++nPort) {
    const ComPortSettings& s = pDoc->m_comPorts[nPort];
    const int aWords[11] = {s.nModel == 2 ? 0 : s.nModel, s.nProtocol, s.nDeviceAddress, s.nBaudIndex,
                            s.nParity, s.nDataBits, s.nStopBits, s.nTimeoutMs, s.nPollDelayMs, s.nWordOrder,
                            s.nReserved};
    // Each port takes 11 words, or 22 bytes: word 3 of port 2 lies at 44 + 6 = 50. The order of
    // aWords is therefore the layout of the section.
    for (int i = 0; i < 11; ++i) StoreLE16(pCM + 22 * nPort + 2 * i, static_cast<WORD>(aWords[i]));
  }
  StoreLE16(GetSection("PR"), static_cast<WORD>(pDoc->m_bCopyProtect));
  BYTE* pRD = GetSection("RD");
  StoreLE16(pRD, static_cast<WORD>(pDoc->m_nRedundancy));
  // The time is four bytes wide and follows the two-byte redundancy word directly.
  StoreLE32(pRD + 2, static_cast<DWORD>(pDoc->m_nSyncTime));

  SYSTEMTIME st = {};
  m_clock(&st);
  CString strStamp;
  // Two letters and 14 digits make 16 characters, an even number, as the loop below takes them in
  // pairs.
  strStamp.Format(_T("DL%04d%02d%02d%02d%02d%02d"), st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  int nSize = 0;
  BYTE* pID = GetSection("ID", &nSize);
  for (int i = 0; i + 1 < nSize && i + 1 < strStamp.GetLength(); i += 2) {
    // The two characters of each pair change places, so DL is stored as L, D. The loop ends at the
    // shorter of stamp and section.
    pID[i] = static_cast<BYTE>(strStamp[i + 1] & 0xFF);
    pID[i + 1] = static_cast<BYTE>(strStamp[i] & 0xFF);
  }
  StoreLE16(GetSection("HT"), static_cast<WORD>(pDoc->m_nTempHigh));
  StoreLE16(GetSection("LT"), static_cast<WORD>(pDoc->m_nTempLow));
  StoreLE16(GetSection("M1"), pDoc->m_hardware.m_wModel);
  StoreLE16(GetSection("M2"), pDoc->m_hardware.m_wReserved1);
  StoreLE16(GetSection("V1"), pDoc->m_hardware.m_wMinFirmware);
  StoreLE16(GetSection("V2"), pDoc->m_hardware.m_wReserved2);

  // The older series stops here. Its section C holds the message texts, which the settings below
  // would overwrite from the first byte.
  if (!IsNewer()) return TRUE;

  BYTE* pC = GetSection("C");
  StoreLE16(pC, static_cast<WORD>(AnalogFilterMs(pDoc->m_nAIFilterIndex)));
  StoreLE16(pC + 2, static_cast<WORD>(pDoc->m_nTickerCharMs));
  StoreLE16(pC + 4, static_cast<WORD>(pDoc->m_nCharSet1));
  StoreLE16(pC + 6, static_cast<WORD>(pDoc->m_nCharSet2));
  StoreLE16(pC + 8, static_cast<WORD>(pDoc->m_nDefaultCharSet));
  StoreLE16(GetSection("KV"), static_cast<WORD>(pDoc->m_bKeepAnalogOutputs));

  BYTE* pQT = GetSection("QT", &nSize);
  const int nRanges = static_cast<int>(pDoc->m_aqRangeTypes.GetSize());
  const int nStops = static_cast<int>(pDoc->m_aqStopValues.GetSize());
  // Both tables are checked before either is written. The ranges take one byte each, the stop
  // values one word each.
  if (nRanges > nSize || nStops > kAnalogOutputs) {
    return Fail(ImageError::AnalogOutputTable, nullptr,
                CString::Formatted(CoreText(coretext::IMAGE_ANALOG_OUTPUTS).GetString(),
                                   std::max(nRanges, nStops), kAnalogOutputs));
  }
  for (int i = 0; i < nRanges; ++i) pQT[i] = pDoc->m_aqRangeTypes[i];
  BYTE* pFV = GetSection("FV");
  for (int i = 0; i < nStops; ++i) {
    // Hundredths of a volt, the nearest (0.29 typed is 0.29 sent); a value
    // the unsigned word cannot hold (or no number at all) is refused rather
    // than converted.
    const double dStop = pDoc->m_aqStopValues[i];
    const long long nHundredths = HundredthsOf(dStop);
    // A stop value of 10.5 becomes 1050; the largest that fits is 655.35. Infinite values and NaN
    // are caught by the isfinite test.
    if (!std::isfinite(dStop) || nHundredths < 0 || nHundredths > 0xFFFF) {
      return Fail(ImageError::ValueRange, nullptr,
                  CString::Formatted(CoreText(coretext::IMAGE_STOP_VALUE).GetString(), i + 1));
    }
    StoreLE16(pFV + 2 * i, static_cast<WORD>(nHundredths));
  }

  BYTE* pRV = GetSection("RV");
  // The three counts fill bytes 0 to 5, so the single bytes after them start at 6.
  for (int i = 0; i < 3; ++i) StoreLE16(pRV + 2 * i, static_cast<WORD>(pDoc->m_nDownloadCounts[i]));
  pRV[6] = static_cast<BYTE>(pDoc->m_nLcdLanguage);
  pRV[7] = static_cast<BYTE>(pDoc->m_nLogoTime);
  // The contrast settings are 0-7 (bytes 32-53); one outside is taken as the
  // nearest setting.
  pRV[8] = static_cast<BYTE>(std::clamp(pDoc->m_nContrast, 0, IMAGE_CONTRAST_MAX) * IMAGE_CONTRAST_STEP +
                            IMAGE_CONTRAST_BASE);
  pRV[9] = static_cast<BYTE>(pDoc->m_nBacklight);
  pRV[16] = static_cast<BYTE>(pDoc->m_nAI0RangeType);
  pRV[17] = static_cast<BYTE>(pDoc->m_nAI1RangeType);

  // The first data log of the list (found while the blocks were gathered).
  CBlockDataLog* pLog = nullptr;
  // The remembered log is used only while the gathered list belongs to this document. Called
  // outside EncodeDocument, the method searches the list itself.
  if (m_bBlocksGathered && pDoc == m_pDoc) {
    pLog = m_pGatheredDataLog;
  } else {
    ForEachBlock(pDoc, [&](CBlockObj* pBlock) {
      if (!pLog && pBlock->m_nType == BLOCK_TYPE_DATALOG) pLog = dynamic_cast<CBlockDataLog*>(pBlock);
    });
  }
  if (pLog) return EncodeDataLog(pLog, pDoc, GetSection("DL"));
  return TRUE;
}

// Writes a fixed header of input operands, protection and item count, followed by items of four
// bytes. The count is checked against the section size before anything is written.
BOOL CFenraCoreRule::EncodeDataLog(CBlockDataLog* pLog, CFenraDoc* pDoc, BYTE* pSection) {
  const ImageSection* pInfo = FindImageSection("DL");
  const int nItems = static_cast<int>(pLog->m_aItems.GetSize());
  const int nMaxItems = (pInfo->wSize - IMAGE_DATALOG_HEADER) / IMAGE_DATALOG_ITEM;
  if (nItems > nMaxItems) {
    return Fail(ImageError::DataLogTooLarge, pLog,
                CString::Formatted(CoreText(coretext::IMAGE_LOG_ITEMS).GetString(), nItems, nMaxItems));
  }
  CRecordCursor head(pSection, IMAGE_DATALOG_HEADER);
  // The last record input is left out of the operands. A count of 4 gives three operands, and a
  // count of 0 or 1 gives none.
  const int nPins = std::max(GetRecordInputCount(pLog), 1) - 1;
  for (int nPin = 0; nPin < nPins; ++nPin) {
    const int nSrc = pLog->m_nSrcId[nPin];
    CBlockObj* pSource = nSrc >= 100 ? FindBlockIn(pDoc, nSrc) : nullptr;
    WORD wOperand = OPERAND_OPEN;
    if (pSource && !GetOperandWord(&wOperand, pSource, pLog->m_bPinInvert[nPin])) return FALSE;
    // An open input still takes its two bytes, or the words after it would move forward.
    if (wOperand == OPERAND_OPEN || wOperand == OPERAND_OPEN_INVERTED)
      head.Skip(2);
    else
      head.Word(wOperand);
  }
  head.Word(Protected(*pLog));
  head.Word(nItems);

  // The items have a cursor of their own, because they start at a fixed offset however much of the
  // header was filled.
  CRecordCursor items(pSection + IMAGE_DATALOG_HEADER, pInfo->wSize - IMAGE_DATALOG_HEADER);
  // An item the device cannot log is named as the data log's page lists it
  // (one without a text by the block it names, or its number).
  const auto failItem = [&](int i) {
    const DataLogItem& item = pLog->m_aItems[i];
    CString row = item.m_strItemText + u" " + item.m_strParamText;
    row.Trim();
    if (row.IsEmpty()) {
      // The item's own pointer comes first and the search by number second; if both give nothing,
      // the bare number is shown.
      const CBlockObj* pNamed = item.m_pBlock ? item.m_pBlock : pDoc->FindBlockByNumber(item.m_nBlockId);
      row = pNamed ? pDoc->FormatBlockReference(pNamed) : CString::Formatted(u"%d", item.m_nBlockId);
    }
    return Fail(ImageError::ValueRange, pLog,
                CString::Formatted(CoreText(coretext::IMAGE_LOG_VALUE).GetString(),
                                   pDoc->FormatBlockReference(pLog).GetString(), i + 1, row.GetString()));
  };
  for (int i = 0; i < nItems; ++i) {
    const DataLogItem& item = pLog->m_aItems[i];
    CBlockObj* pBlock = item.m_pBlock;
    if (pBlock && CFenraDoc::GetBlockCategory(pBlock->m_nType) == 2) {
      WORD wCode = 0;
      GetElementCode(&wCode, pBlock);
      items.Byte(DATALOG_KIND_BLOCK);
      // Only the high byte of the code identifies the type; the flags in the low byte are dropped.
      items.Byte(wCode >> 8);
      // The parameter index goes above the low 12 bits and the block number into them: parameter 2
      // of block 9005 gives 8192 + 5 = 8197. The sum is made in 64 bits, so a large index reaches
      // the range check unharmed.
      items.WordIn(item.m_nParamIndex * 4096LL + (pBlock->m_nId - kFirstFunctionBlock));
      if (items.OutOfRange()) return failItem(i);
      continue;
    }
    // Any other item names an element of a kind the device logs: one past
    // the kind's last would be logged as another than the page lists.
    const DataLogItemKind& kind = DataLogKindOfNumber(item.m_nBlockId);
    // A number below the kind's base counts as index 0. An index equal to nCount is already one
    // too many.
    const int nIndex = std::max(item.m_nBlockId - kind.nBase, 0);
    if (nIndex >= kind.nCount) return failItem(i);
    items.Byte(kind.nKind);
    // Takes the place of the type byte that a block item has, which keeps both item forms four
    // bytes long.
    items.Byte(0xFF);
    items.Word(nIndex);
  }
  // The cursors are asked once at the end, not after each write.
  if (head.Overflowed() || items.Overflowed())
    return Fail(ImageError::DataLogTooLarge, pLog, CoreText(coretext::IMAGE_LOG_SECTION));
  return TRUE;
}

// ---------------------------------------------------------------------------
// Download finishing

void CFenraCoreRule::StoreLogo(const BYTE* pLogo) {
  BYTE* pLC = GetSection("LC");
  // Without an allocated image or a logo nothing changes. pLogo must point to LC_LOGO_BYTES
  // readable bytes.
  if (!pLC || !pLogo) return;
  // The logo becomes part of section LC, so it must be stored after EncodeDocument, which clears
  // that section, and before FinishForDownload, which copies it to wire order.
  std::memcpy(pLC + LC_LOGO, pLogo, LC_LOGO_BYTES);
  pLC[LC_LOGO_PRESENT] = 1;
  // Keeps a separate copy of the bytes, so the caller's buffer is not needed after the call.
  m_logo.assign(pLogo, pLogo + LC_LOGO_BYTES);
}

// Run this after the last change to the image; anything written to the working buffers later is
// missing from the checksums and the wire-order copies.
void CFenraCoreRule::FinishForDownload() {
  BYTE* pLC = GetSection("LC");
  if (!pLC) return;
  StoreLE32(pLC + LC_PROGRAM_CHECKSUM, ComputeProgramChecksum(m_buf[0].data(), m_buf[1].data(), m_nProgramSize));
  // The buffer is empty for the older series and for programs without messages; the length and
  // checksum words then stay zero.
  if (!m_msgBuf.empty()) {
    const int nBytes = static_cast<int>(m_msgBuf.size());
    // The length is given in words, so an even byte count is halved without loss.
    StoreLE16(pLC + LC_MSGTEXT_WORDS, static_cast<WORD>(nBytes / 2));
    StoreLE32(pLC + LC_MSGTEXT_CHECKSUM, ComputeMessageChecksum(m_msgBuf.data(), nBytes));
    m_msgXmitBuf.resize(m_msgBuf.size());
    CopyToWireOrder(m_msgBuf.data(), m_msgXmitBuf.data(), m_msgBuf.size());
  }
  // A plain download left these two buffers empty, so they get their size here.
  m_buf[2].resize(m_buf[0].size());
  m_buf[3].resize(m_buf[1].size());
  // Section LC lies in m_buf[0], so this copy must come after the checksums above are stored, or
  // the device would receive the section without them.
  CopyToWireOrder(m_buf[0].data(), m_buf[2].data(), m_buf[0].size());
  CopyToWireOrder(m_buf[1].data(), m_buf[3].data(), m_buf[1].size());
}
