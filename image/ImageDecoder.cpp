// Reading an uploaded image: the output tables, the records of section J,
// the block names, the data log and the settings; then the layout and the
// wires of the rebuilt diagram.
#include "image/ImageDecoder.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <functional>

#include "blocks/BlockComm.h"
#include "blocks/BlockDocument.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/ConnectLine.h"
#include "blocks/IoNumbers.h"
#include "document/BlockKinds.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "document/ProgramIndex.h"
#include "document/ProgramRules.h"
#include "document/RecordFit.h"
#include "document/SheetFold.h"
#include "document/WireDoors.h"
#include "document/ViewLists.h"
#include "image/ImageBlockFields.h"
#include "image/ImageChecksum.h"
#include "image/ImageCodes.h"
#include "image/ImageLayout.h"
#include "image/ImageReader.h"
#include "messagetext/core/ParamCatalogue.h"
#include "platform/core/CoreText.h"

namespace {

using namespace imagefields;

constexpr int kFirstFunctionBlock = FIRST_FUNCTION_BLOCK_NUMBER;
constexpr int kColumnPitch = 75;
constexpr int kRowPitch = 55;
// A block counts this large for the sheet size; the height is 40 with four
// inputs.
constexpr int kCellWidth = 25;
constexpr int kCellHeight = 36;
// The least room between the drawings of two neighbouring cells, and
// between a drawing and the sheet's left and top edges.
constexpr int kDrawingGap = 3;

// Element kinds of operand words: type, number base, how many the device has.
struct ElementKind {
  int nType, nBase, nCount;
};
constexpr ElementKind kElementKinds[16] = {
    {BLOCK_TYPE_IN, 100, 256},       {601, 1280, 4},   {602, 1000, 64},
    {603, 1870, 1},                  {604, 2900, 1},   {BLOCK_TYPE_OUT, 600, 128},
    {BLOCK_TYPE_FLAG, 1316, 512},    {0, 9000, 1024},  {BLOCK_TYPE_ANALOGIN, 4000, 128},
    {BLOCK_TYPE_ANALOGOUT, 4230, 32}, {BLOCK_TYPE_ANALOGFLAG, 4288, 512}, {611, 1300, 5},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
};

BOOL IsOutputLike(int nType) {
  return nType == BLOCK_TYPE_OUT || nType == BLOCK_TYPE_FLAG || nType == BLOCK_TYPE_ANALOGOUT ||
         nType == BLOCK_TYPE_ANALOGFLAG || nType == BLOCK_TYPE_OPENX || nType == 825 || nType == 827;
}

// The element type and number of a non-function operand; FALSE when the
// kind names nothing or the index lies outside the kind's elements.
BOOL ElementOfOperand(WORD w, int* pType, int* pNumber, int* pIndex) {
  const int nKind = w >> 12;
  const int nIndex = w & 0x3FF;
  const ElementKind& k = kElementKinds[nKind];
  if (nKind == OPERAND_KIND_FUNCTION_BLOCK || k.nCount == 0) return FALSE;
  if (nKind == OPERAND_KIND_LOW || nKind == OPERAND_KIND_HIGH) {
    *pType = k.nType;
    *pNumber = k.nBase;
    *pIndex = 0;
    return TRUE;
  }
  if (nIndex >= k.nCount) return FALSE;
  *pType = k.nType;
  *pNumber = k.nBase + nIndex;
  *pIndex = nIndex;
  return TRUE;
}

}  // namespace

int ImageElementTypeOfNumber(int nId, int* pIndex) {
  for (const ElementKind& k : kElementKinds) {
    if (k.nCount == 0 || k.nBase == kFirstFunctionBlock) continue;
    if (nId >= k.nBase && nId < k.nBase + k.nCount) {
      *pIndex = nId - k.nBase;
      return k.nType;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------

BOOL CDocumentWiring::ConnectInput(CBlockObj* pBlock, int nPin, CBlockObj* pSource) {
  // As the view's tool draws it: from the input pin to the source's output.
  // Its end points and route are laid where the rebuilt program's wires are
  // held to their pins, once every block has its shape.
  if (!HasWirePinPoint(pBlock, nPin) || !HasWirePinPoint(pSource, BLOCK_FIRST_OUTPUT)) return FALSE;
  auto* pLine = new CConnectLineObj;
  pLine->m_pSrcBlock = pBlock;
  pLine->m_pDstBlock = pSource;
  pLine->m_nSrcId = pBlock->m_nId;
  pLine->m_nDstId = pSource->m_nId;
  pLine->m_nSrcPin = nPin;
  pLine->m_nDstPin = BLOCK_FIRST_OUTPUT;
  m_pDoc->AddLine(pLine);
  pBlock->m_nSrcId[nPin] = pSource->m_nId;
  pSource->m_nSrcId[BLOCK_FIRST_OUTPUT] = pBlock->m_nId;
  return TRUE;
}

// ---------------------------------------------------------------------------

CImageDecoder::CImageDecoder(CFenraCoreRule& rule, const BYTE* pSections, const BYTE* pProgram, int nProgramSize,
                             const BYTE* pMessages, int nMessageBytes)
    : m_rule(rule),
      m_pSections(pSections),
      m_pProgram(pProgram),
      m_nProgramSize(nProgramSize),
      m_pMessages(pMessages),
      m_nMessageBytes(nMessageBytes) {
  BuildOperandCodeMaps();
  // The message texts own the value elements the decoder makes: the
  // document's class records include how the blocks free them.
  InitDocumentClasses();
}

CImageDecoder::~CImageDecoder() = default;

BOOL CImageDecoder::Fail(const CString& strMessage, int nBlockId) {
  if (m_result.IsOk()) {
    m_result.nError = ImageError::DamagedImage;
    m_result.nBlockId = nBlockId;
    m_result.strMessage = CoreTextFormatted(coretext::UPLOAD_DAMAGED, AsClause(strMessage).GetString());
  }
  return FALSE;
}

CString CImageDecoder::Named(const CBlockObj* b) const {
  if (m_rule.m_pDoc) return m_rule.m_pDoc->FormatBlockReference(b);
  return CString::Formatted(u"B%d", b->m_nId - kFirstFunctionBlock);
}

const BYTE* CImageDecoder::Section(const char* name, int* pSize) const {
  const ImageSection* s = FindImageSection(name);
  if (pSize) *pSize = s->wSize;
  return m_pSections + s->wOffset;
}

CBlockObj* CImageDecoder::Find(int nId) const {
  return nId >= 0 && nId < IMAGE_NUMBER_LIMIT ? m_byNumber[static_cast<size_t>(nId)] : nullptr;
}

CBlockObj* CImageDecoder::Create(int nType, int nId, int nLinkId) {
  CBlockObj* b = CreateBlockByType(nType);
  if (!b) return nullptr;
  m_owned.emplace_back(b);
  b->m_nId = nId;
  b->m_nLinkId = nLinkId;
  m_byNumber[static_cast<size_t>(nId)] = b;
  m_bNumberedStale = true;
  if (IsOutputLike(nType) || nType == BLOCK_TYPE_DATALOG) AddRoot(b);
  return b;
}

void CImageDecoder::AddRoot(CBlockObj* pBlock) {
  const auto at = std::upper_bound(m_roots.begin(), m_roots.end(), pBlock,
                                   [](const CBlockObj* a, const CBlockObj* b) { return a->m_nId < b->m_nId; });
  m_roots.insert(at, pBlock);
}

BOOL CImageDecoder::DecodeOperand(CBlockObj* b, int nPin, WORD w) {
  const BYTE b0 = static_cast<BYTE>(w & 0xFF);
  const BYTE b1 = static_cast<BYTE>(w >> 8);
  if ((b0 & b1) == 0xFF) return TRUE;
  if (w == OPERAND_OPEN_INVERTED) {
    b->m_bPinInvert[nPin] = 1;
    return TRUE;
  }
  if ((b1 >> 4) == OPERAND_KIND_FUNCTION_BLOCK) {
    b->m_nSrcId[nPin] = kFirstFunctionBlock + (w & 0x3FF);
    b->m_bPinInvert[nPin] = (w & OPERAND_INVERT) ? 1 : 0;
    if (b->m_nFirstLinkedInput < 0) b->m_nFirstLinkedInput = nPin;
    return TRUE;
  }
  return DecodeElementOperand(b, nPin, w);
}

BOOL CImageDecoder::DecodeElementOperand(CBlockObj* b, int nPin, WORD w) {
  int nType = 0, nId = 0, nIndex = 0;
  if (!ElementOfOperand(w, &nType, &nId, &nIndex)) {
    return Fail(CoreTextFormatted(coretext::UPLOAD_NO_ELEMENT, nPin + 1, Named(b).GetString(),
                                  CString::Formatted(u"0x%04X", w).GetString()),
                b->m_nId);
  }
  // The constant Low on an input that takes an analog value is that input
  // left open, as the input reads it (an earlier download sent a ladder's
  // open analog output element so): no wire is drawn for it.
  if (nType == BLOCK_TYPE_LOW && !(w & OPERAND_INVERT) && TakesOnlyAnalogValues(b->m_nType, nPin)) return TRUE;
  if (w & OPERAND_INVERT) b->m_bPinInvert[nPin] = 1;
  b->m_nSrcId[nPin] = nId;
  if (!Find(nId)) {
    CBlockObj* e = Create(nType, nId, nIndex);
    if (!e) return Fail(CoreText(coretext::UPLOAD_OUT_OF_MEMORY));
    e->m_nSrcId[BLOCK_FIRST_OUTPUT] = b->m_nId;
  }
  if (b->m_nFirstLinkedInput < 0) b->m_nFirstLinkedInput = nPin;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Reading

BOOL CImageDecoder::Read() {
  m_bNewer = IsNewerSeries(static_cast<WORD>(Section("M1")[0] | (Section("M1")[1] << 8)));
  if (m_bNewer) {
    const BYTE* pC = Section("C");
    m_nCharSet[0] = pC[4] | (pC[5] << 8);
    m_nCharSet[1] = pC[6] | (pC[7] << 8);
  }
  if (!DecodeIoSections()) return FALSE;
  if (m_nProgramSize > 0 && !DecodeProgram()) return FALSE;
  if (m_bNewer && !DecodeDataLog()) return FALSE;
  if (!CheckReferences()) return FALSE;
  if (!CheckSettings()) return FALSE;
  ResolveMessageWidgets();
  return m_result.IsOk() && CheckValueFlags();
}

BOOL CImageDecoder::CheckSettings() {
  // An input's high-speed byte: 1 for a high-speed input, else untouched.
  int nSize = 0;
  const BYTE* pPW = Section("PW", &nSize);
  for (int k = 0; k < nSize; ++k)
    if (pPW[k] != 0 && pPW[k] != 1 && pPW[k] != IMAGE_FILL)
      return Fail(CoreTextFormatted(coretext::UPLOAD_HIGH_SPEED_BYTE, pPW[k], k + 1));
  if (!m_bNewer) return TRUE;
  // The display's contrast: one of its levels, or the fill of a section
  // never written.
  const int nContrast = Section("RV")[8] - IMAGE_CONTRAST_BASE;
  if (nContrast == IMAGE_FILL - IMAGE_CONTRAST_BASE) return TRUE;
  if (nContrast < 0 || nContrast > IMAGE_CONTRAST_MAX * IMAGE_CONTRAST_STEP || nContrast % IMAGE_CONTRAST_STEP != 0)
    return Fail(CoreTextFormatted(coretext::UPLOAD_CONTRAST, nContrast + IMAGE_CONTRAST_BASE));
  return TRUE;
}

BOOL CImageDecoder::DecodeIoSections() {
  static constexpr struct { const char* name; int nType, nBase, nCount; } kTables[] = {
      {"E", BLOCK_TYPE_OUT, 600, 128},          {"F", BLOCK_TYPE_FLAG, 1316, 512},
      {"G1", BLOCK_TYPE_ANALOGOUT, 4230, 32},   {"G2", BLOCK_TYPE_ANALOGFLAG, 4288, 512},
      {"H", BLOCK_TYPE_OPENX, 4800, 128},
  };
  for (const auto& t : kTables) {
    const BYTE* p = Section(t.name);
    for (int k = 0; k < t.nCount; ++k) {
      const BYTE b0 = p[2 * k];
      const BYTE b1 = p[2 * k + 1];
      if ((b0 & b1) == 0xFF) continue;
      CBlockObj* e = Find(t.nBase + k);
      if (!e) e = Create(t.nType, t.nBase + k, k);
      if (!e) return Fail(CoreText(coretext::UPLOAD_OUT_OF_MEMORY));
      // The tables carry no inversion.
      const WORD w = static_cast<WORD>((b0 | (b1 << 8)) & ~OPERAND_INVERT);
      const int nKind = b1 >> 4;
      if (nKind >= 12) continue;  // names nothing: an open input
      if (!DecodeOperand(e, 0, w)) return FALSE;
      if (e->m_nSrcId[0] != SRC_UNCONNECTED) e->m_nFirstLinkedInput = 0;
    }
  }
  return TRUE;
}

namespace {

// The map key of a record head (function code byte c, flag byte f).
WORD HeadKey(BYTE c, BYTE f) {
  switch (c) {
    case 0x23: case 0x25: case 0x38: case 0x3B: case 0x3C: case 0x47: return static_cast<WORD>(c << 8);
    case 0x29: case 0x43: return static_cast<WORD>((c << 8) | 0xC0);
    default: return static_cast<WORD>(c < 0x0B ? (c << 8) | f : (c << 8) | 0x40);
  }
}

// Head flag bits 7 to 2 into the block's fields (the encoder's flag byte).
// Every bit the encoder writes is read back, so an upload gives the program
// that was downloaded.
void ReadHeadFlags(CBlockObj* b, BYTE f) {
  const int t = b->m_nType;
  if (t == 813 || t == 814 || (t >= 824 && t <= 827)) return;
  Retentive(*b) = (f & 0x80) ? 1 : 0;
  Protected(*b) = (f & 0x40) ? 0 : 1;
  if (t >= 849 && t <= 852) {
    RefFlag(*b, 1) = (f & 0x20) ? 1 : 0;
    RefFlag(*b, 0) = (f & 0x10) ? 1 : 0;
  } else if (t == 847) {
    RefFlag(*b, 0) = (f & 0x20) ? 1 : 0;
  } else {
    for (int n = 0; n < 4; ++n) RefFlag(*b, n) = (f & (0x20 >> n)) ? 1 : 0;
  }
}

// Whether a record head's flag byte is one the download writes: the types
// that keep their default flag byte keep it, the others have bits 1 and 0
// clear (and bits the type takes no field from clear too).
bool HeadFlagsAsWritten(int t, BYTE f) {
  if (t == 813 || t == 814 || (t >= 824 && t <= 827)) {
    WORD w = 0;
    return LookupElementCode(t, &w) && (w & 0xFF) == f;
  }
  if (t == 847) return (f & 0x1F) == 0;
  if (t >= 849 && t <= 852) return (f & 0x0F) == 0;
  return (f & 0x03) == 0;
}

}  // namespace

BOOL CImageDecoder::DecodeProgram() {
  int nOffset = 0;
  int nMessages = 0;
  while (nOffset + 2 <= m_nProgramSize) {
    const BYTE c = m_pProgram[nOffset];
    const BYTE f = m_pProgram[nOffset + 1];
    if ((c & f) == 0xFF) break;  // the end of the records
    const int nId = kFirstFunctionBlock + m_nRecords;
    if (m_nRecords >= IMAGE_MAX_FUNCTION_BLOCKS)
      return Fail(CoreTextFormatted(coretext::UPLOAD_TOO_MANY_BLOCKS, IMAGE_MAX_FUNCTION_BLOCKS));
    int nType = 0;
    if (!LookupFunctionCodeType(HeadKey(c, f), &nType))
      return Fail(CoreTextFormatted(coretext::UPLOAD_UNKNOWN_CODE, m_nRecords, c, nOffset), nId);
    CBlockObj* b = Create(nType, nId, 0);
    if (!b) return Fail(CoreText(coretext::UPLOAD_OUT_OF_MEMORY));
    const int nLength = GetTypeRecordLength(nType, m_bNewer);
    if (HasSeriesMemorySize(nType)) b->m_wMemSize = static_cast<WORD>(nLength);
    if (nLength < 2)
      return Fail(CoreTextFormatted(coretext::UPLOAD_NO_RECORD_LENGTH, m_nRecords, nType), nId);
    if (nOffset + nLength > m_nProgramSize)
      return Fail(CoreTextFormatted(coretext::UPLOAD_RECORD_PAST_END, m_nRecords), nId);
    ReadBlockName(b, m_nRecords);
    ReadHeadFlags(b, f);
    CImageReader r(m_pProgram + nOffset + 2, nLength - 2);
    if (!ReadRecord(b, r, f)) return FALSE;
    RebuildScaling(b, r);
    if (r.Overflowed())
      return Fail(CoreTextFormatted(coretext::UPLOAD_SETTINGS_NOT_FIT, m_nRecords), nId);
    r.Expect(HeadFlagsAsWritten(nType, f));
    r.Fill(r.Left());  // the bytes its family does not write
    if (r.NotAsWritten())
      return Fail(CoreTextFormatted(coretext::UPLOAD_NOT_AS_WRITTEN, m_nRecords), nId);
    if (nType == BLOCK_TYPE_MSGTEXT) {
      auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(b);
      ++nMessages;
      if (pMsg && !(m_bNewer ? DecodeMessageText(pMsg, nMessages) : DecodeMessageTextOld(pMsg, nMessages))) return FALSE;
    }
    nOffset += nLength;
    ++m_nRecords;
  }
  // A memory block's reference gives the function code of the block it
  // names, as the download writes it.
  for (const auto& [b, nCode] : m_refCodes) {
    const CBlockObj* pRef = Find(b->m_nRefId[0]);
    WORD w = 0;
    if (!pRef || !LookupElementCode(pRef->m_nType, &w) || (w >> 8) != nCode)
      return Fail(CoreTextFormatted(coretext::UPLOAD_REFERENCE_CODE, b->m_nId - kFirstFunctionBlock), b->m_nId);
  }
  return TRUE;
}

void CImageDecoder::ReadBlockName(CBlockObj* b, int n) {
  if (!m_pA) m_pA = Section("A", &m_nASize), m_pB = Section("B");
  const int nA = m_nASize;
  const BYTE* pA = m_pA;
  const BYTE* pB = m_pB;
  for (int k = 0; 2 * k + 1 < nA; ++k) {
    const int nEntry = pA[2 * k] | (pA[2 * k + 1] << 8);
    if (nEntry == 0xFFFF || nEntry > n) return;
    if (nEntry != n) continue;
    CString strName;
    for (int i = 0; i < IMAGE_BLOCK_NAME_CHARS; ++i) {
      const BYTE by = pB[IMAGE_BLOCK_NAME_CHARS * k + i];
      if (by == 0) break;
      const WCHAR ch = m_bNewer ? static_cast<WCHAR>(by) : static_cast<WCHAR>(DeviceCharFromCode(by));
      if (ch == 0) break;
      strName += ch;
    }
    strName.TrimRight(u' ');  // the blanks the download pads a name with
    b->m_strName = strName;
    return;
  }
}

BOOL CImageDecoder::DecodeDataLog() {
  const BYTE* p = Section("DL");
  if (p[2] == 0xFF && p[3] == 0xFF) return TRUE;
  auto* pLog = dynamic_cast<CBlockDataLog*>(Create(BLOCK_TYPE_DATALOG, DATALOG_BLOCK_NUMBER, 0));
  if (!pLog) return Fail(CoreText(coretext::UPLOAD_OUT_OF_MEMORY));
  if (!DecodeOperand(pLog, 0, static_cast<WORD>(p[0] | (p[1] << 8)))) return FALSE;
  Protected(*pLog) = p[2] | (p[3] << 8);
  if (Protected(*pLog) > 1) return Fail(CoreText(coretext::UPLOAD_LOG_PROTECTION), DATALOG_BLOCK_NUMBER);
  const int nCount = p[4] | (p[5] << 8);
  if (nCount > CBlockDataLog::MAX_ITEMS)
    return Fail(CoreTextFormatted(coretext::UPLOAD_LOG_TOO_MANY, nCount, CBlockDataLog::MAX_ITEMS),
                DATALOG_BLOCK_NUMBER);
  pLog->m_aItems.SetSize(nCount);
  ItemCount(*pLog) = nCount;
  for (int i = 0; i < nCount; ++i) {
    const BYTE* q = p + IMAGE_DATALOG_HEADER + IMAGE_DATALOG_ITEM * i;
    const int k = q[0];
    const int w = q[2] | (q[3] << 8);
    DataLogItem& item = pLog->m_aItems[i];
    // An element item: its index within its kind.
    if (const DataLogItemKind* pKind = DataLogKindOfByte(k)) {
      if (w >= pKind->nCount)
        return Fail(CoreTextFormatted(coretext::UPLOAD_LOG_ITEM_ELEMENT, i + 1, w, k));
      item.m_nBlockId = pKind->nBase + w;
    }
    const auto group = [&](const char16_t* pszFormat, int nDiv, int nSpan) {
      item.m_strItemText = CString::Formatted(pszFormat, w / nDiv, w % nDiv, w / nDiv, w % nDiv + nSpan);
    };
    const auto analog = [&](int nType) {
      CString strTitle;
      g_blockTypeTitles.Lookup(nType, strTitle);
      if (nType == BLOCK_TYPE_ANALOGIN) item.m_strItemText = CString::Formatted(_T("AI%d%02d%s"), w / 8, w % 8, strTitle);
      else if (nType == BLOCK_TYPE_ANALOGOUT) item.m_strItemText = CString::Formatted(_T("AQ%d%02d%s"), w / 4, w % 4, strTitle);
      else item.m_strItemText = CString::Formatted(_T("AM%d%s"), w, strTitle);
    };
    switch (k) {
      case 0: group(_T("I%d%02d-I%d%02d"), 32, 7); break;
      case 5: group(_T("Q%d%02d-Q%d%02d"), 16, 7); break;
      case 6: item.m_strItemText = CString::Formatted(_T("M%d-M%d"), w, w + 7); break;
      case DATALOG_KIND_BLOCK: {
        int nType = 0;
        if (!LookupFunctionCodeType(HeadKey(q[1], 0x40), &nType)) {
          if (!LookupFunctionCodeType(static_cast<WORD>(q[1] << 8), &nType))
            return Fail(CoreTextFormatted(coretext::UPLOAD_LOG_ITEM_CODE, i + 1, static_cast<int>(q[1])));
        }
        // The download writes the function code of the block the item names.
        WORD wCode = 0;
        if (const CBlockObj* pBlock = Find((w & 0x0FFF) + kFirstFunctionBlock);
            pBlock && (!LookupElementCode(pBlock->m_nType, &wCode) || (wCode >> 8) != q[1]))
          return Fail(CoreTextFormatted(coretext::UPLOAD_LOG_ITEM_OTHER_CODE, i + 1, w & 0x0FFF));
        item.m_nParamIndex = w >> 12;
        item.m_nBlockId = (w & 0x0FFF) + kFirstFunctionBlock;
        item.m_strItemText = CString::Formatted(_T("B%d%s"), w & 0x0FFF, GetBlockSectionTitle(nType));
        const ParamCatalogueRow* pRow = FindParamCatalogueRow(nType);
        const int nParam = pRow && item.m_nParamIndex < pRow->nValueCount && item.m_nParamIndex < 8
                               ? pRow->anValues[item.m_nParamIndex]
                               : -1;
        if (nParam >= 0 && nParam < g_parameterNames.GetSize()) item.m_strParamText = g_parameterNames[nParam];
        break;
      }
      case 8: analog(BLOCK_TYPE_ANALOGIN); break;
      case 9: analog(BLOCK_TYPE_ANALOGOUT); break;
      case 10: analog(BLOCK_TYPE_ANALOGFLAG); break;
      default: break;
    }
  }
  return TRUE;
}

BOOL CImageDecoder::CheckReferences() {
  for (const auto& owned : m_owned) {
    CBlockObj* b = owned.get();
    for (int p = 0; p < BLOCK_MAX_INPUTS && p < b->m_nInputs; ++p) {
      const int nSrc = b->m_nSrcId[p];
      if (nSrc >= kFirstFunctionBlock && !Find(nSrc))
        return Fail(CoreTextFormatted(coretext::UPLOAD_INPUT_NO_BLOCK, p + 1, Named(b).GetString(),
                                      nSrc - kFirstFunctionBlock),
                    b->m_nId);
    }
    for (int n = 0; n < 4; ++n) {
      const int nRef = b->m_nRefId[n];
      if (nRef < kFirstFunctionBlock) continue;
      b->m_pRefBlock[n] = Find(nRef);
      if (!b->m_pRefBlock[n])
        return Fail(CoreTextFormatted(coretext::UPLOAD_VALUE_NO_BLOCK, Named(b).GetString(), nRef - kFirstFunctionBlock),
                    b->m_nId);
    }
    if (auto* pLog = b->m_nType == BLOCK_TYPE_DATALOG ? dynamic_cast<CBlockDataLog*>(b) : nullptr) {
      for (int i = 0; i < pLog->m_aItems.GetSize(); ++i) {
        DataLogItem& item = pLog->m_aItems[i];
        if (item.m_nBlockId < kFirstFunctionBlock) continue;
        item.m_pBlock = Find(item.m_nBlockId);
        if (!item.m_pBlock)
          return Fail(CoreTextFormatted(coretext::UPLOAD_LOG_NO_BLOCK, item.m_nBlockId - kFirstFunctionBlock));
      }
    }
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Settings

void CImageDecoder::DecodeDocSettings(CFenraDoc* pDoc) {
  const auto le16 = [](const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); };
  const BYTE* pLC = Section("LC");
  if (le16(pLC + LC_LOGO_PRESENT)) {
    pDoc->m_bHasLogoBitmap = TRUE;
    pDoc->m_pLogoBitmap = std::make_unique<BYTE[]>(LOGO_BITMAP_BYTES);
    std::memcpy(pDoc->m_pLogoBitmap.get(), pLC + LC_LOGO, LOGO_BITMAP_BYTES);
  }
  const BYTE* pCM = Section("CM");
  for (int nPort = 0; nPort < 3; ++nPort) {
    const BYTE* w = pCM + 22 * nPort;
    ComPortSettings& s = pDoc->m_comPorts[nPort];
    // The eleven words the encoder writes (the frame format is not among them).
    int* const aFields[11] = {&s.nModel,   &s.nProtocol, &s.nDeviceAddress, &s.nBaudIndex,   &s.nParity,   &s.nDataBits,
                              &s.nStopBits, &s.nTimeoutMs, &s.nPollDelayMs, &s.nWordOrder, &s.nReserved};
    for (int i = 0; i < 11; ++i) *aFields[i] = le16(w + 2 * i);
    if (s.nDeviceAddress == 0) s.nModel = 2;  // model 2 is written as 0
  }
  pDoc->m_bCopyProtect = le16(Section("PR"));
  const BYTE* pRD = Section("RD");
  pDoc->m_nRedundancy = le16(pRD);
  pDoc->m_nSyncTime = static_cast<int>(LoadLE32(pRD + 2));
  pDoc->m_nTempHigh = static_cast<int16_t>(le16(Section("HT")));
  pDoc->m_nTempLow = static_cast<int16_t>(le16(Section("LT")));
  pDoc->m_hardware.SetModel(le16(Section("M1")));
  pDoc->m_hardware.m_wReserved1 = le16(Section("M2"));
  pDoc->m_hardware.m_wMinFirmware = le16(Section("V1"));
  pDoc->m_hardware.m_wReserved2 = le16(Section("V2"));
  pDoc->m_strProgramName = DecodeProgramNameOrPassword(10);
  pDoc->m_strPassword = DecodeProgramNameOrPassword(11);
  if (!m_bNewer) return;
  const BYTE* pC = Section("C");
  switch (le16(pC)) {
    case 100: pDoc->m_nAIFilterIndex = 0; break;
    case 200: pDoc->m_nAIFilterIndex = 1; break;
    case 400: pDoc->m_nAIFilterIndex = 2; break;
    case 800: pDoc->m_nAIFilterIndex = 3; break;
    default: pDoc->m_nAIFilterIndex = 4; break;
  }
  pDoc->m_nTickerCharMs = le16(pC + 2);
  pDoc->m_nTickerLineMs = le16(pC + 2) * 10;
  pDoc->m_nCharSet1 = le16(pC + 4);
  pDoc->m_nCharSet2 = le16(pC + 6);
  pDoc->m_nDefaultCharSet = le16(pC + 8);
  pDoc->m_bKeepAnalogOutputs = le16(Section("KV"));
  const BYTE* pQT = Section("QT");
  const BYTE* pFV = Section("FV");
  pDoc->m_aqRangeTypes.SetSize(ANALOG_OUTPUT_SETTINGS);
  pDoc->m_aqStopValues.SetSize(ANALOG_OUTPUT_SETTINGS);
  for (int i = 0; i < ANALOG_OUTPUT_SETTINGS; ++i) {
    pDoc->m_aqRangeTypes[i] = pQT[i];
    pDoc->m_aqStopValues[i] = HundredthsToDouble(le16(pFV + 2 * i));
  }
  const BYTE* pRV = Section("RV");
  for (int i = 0; i < 3; ++i) pDoc->m_nDownloadCounts[i] = le16(pRV + 2 * i);
  pDoc->m_nLcdLanguage = pRV[6];
  pDoc->m_nLogoTime = pRV[7];
  pDoc->m_nContrast = (pRV[8] - IMAGE_CONTRAST_BASE) / IMAGE_CONTRAST_STEP;
  pDoc->m_nBacklight = pRV[9];
  pDoc->m_nAI0RangeType = pRV[16];
  pDoc->m_nAI1RangeType = pRV[17];
  if (m_nScopeTime >= 0) pDoc->m_nScopeTime = m_nScopeTime;
}

CString CImageDecoder::DecodeProgramNameOrPassword(int nSection) const {
  // The bytes before the first 0xFF or 0x00.
  int nSize = 0;
  const BYTE* p = Section(nSection == 10 ? "K" : "L", &nSize);
  CString s;
  for (int i = 0; i < nSize && p[i] != 0xFF && p[i] != 0; ++i) s += static_cast<WCHAR>(p[i]);
  return s;
}

void CImageDecoder::DecodeHighSpeedInputs() {
  // Every input's high-speed setting from section PW. An input set there
  // comes back even where nothing reads it: the setting was sent with it.
  int nSize = 0;
  const BYTE* pPW = Section("PW", &nSize);
  const int nBase = ionumbers::IoNumberingOf(BLOCK_TYPE_IN)->nBase;
  for (int k = 0; k < nSize; ++k) {
    const BYTE v = pPW[k];
    if (v == 0 || v == 0xFF) continue;
    CBlockObj* b = Find(nBase + k);
    if (!b) b = Create(BLOCK_TYPE_IN, nBase + k, k);
    if (auto* pIn = dynamic_cast<CBlockIn*>(b)) HighSpeed(*pIn) = v;
  }
}

// ---------------------------------------------------------------------------
// Building the document

BOOL CImageDecoder::Build(CFenraDoc* pDoc, CDiagramWiring* pWiring) {
  DecodeDocSettings(pDoc);
  DecodeHighSpeedInputs();
  // The blocks go to the document in number order.
  std::vector<const CBlockObj*> added;
  added.reserve(m_owned.size());
  ForEachByNumber([&](CBlockObj* b) {
    b->m_pDoc = pDoc;
    pDoc->m_blockList.AddTail(b);
    added.push_back(b);
  });
  for (auto& owned : m_owned) owned.release();
  m_owned.clear();
  pDoc->InvalidateNumberIndex();
  PlaceBlocks(pDoc, pWiring);
  // Every input with a source gets its wire, drawn from the input pin to the
  // source's output.
  ForEachByNumber([&](CBlockObj* b) {
    const int nInputs = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
    for (int p = 0; p < nInputs; ++p) {
      const int nSrc = b->m_nSrcId[p];
      if (nSrc < 100) continue;
      CBlockObj* s = Find(nSrc);
      if (!s) continue;
      b->m_nSrcId[p] = SRC_UNCONNECTED;
      if (!pWiring->ConnectInput(b, p, s)) b->m_nSrcId[p] = nSrc;  // keeps its source without a drawn wire
    }
  });
  pWiring->FinishWiring();
  // The rebuilt program is held to its types and wires as an opened file is.
  CString refusal;
  {
    // One set of look-up tables serves every check.
    const ProgramIndex index(pDoc->m_blockList, pDoc->m_lineList);
    const ProgramDoor door = m_rule.m_bHoldAsSent ? ProgramDoor::Download : ProgramDoor::Upload;
    if (FitRecordsToTypesAndWires(*pDoc, index, &refusal) && CheckProgramRules(*pDoc, index, door, &refusal) &&
        (refusal = HoldWiresToPins(*pDoc, index, WireDoor::Program)).IsEmpty())
      return TRUE;
  }
  // Refused: the document gets nothing of the upload.
  std::sort(added.begin(), added.end(), std::less<>());
  const auto wasAdded = [&](const CBlockObj* b) {
    return std::binary_search(added.begin(), added.end(), b, std::less<>());
  };
  for (POSITION pos = pDoc->m_lineList.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    auto* w = static_cast<CConnectLineObj*>(pDoc->m_lineList.GetNext(pos));
    if (!wasAdded(w->m_pSrcBlock) && !wasAdded(w->m_pDstBlock)) continue;
    pDoc->m_lineList.RemoveAt(at);
    delete w;
  }
  for (POSITION pos = pDoc->m_blockList.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    auto* b = static_cast<CBlockObj*>(pDoc->m_blockList.GetNext(pos));
    if (!wasAdded(b)) continue;
    pDoc->m_blockList.RemoveAt(at);
    b->m_pDoc = nullptr;
    delete b;
  }
  pDoc->InvalidateNumberIndex();
  return Fail(refusal);
}

void CImageDecoder::PlaceSource(CBlockObj* b, int* pMaxCol, int* pRow, int nPin) {
  // An explicit stack keeps deep chains off the call stack; one stack serves
  // every call.
  std::vector<std::pair<CBlockObj*, int>>& todo = m_placeSteps;
  todo.assign(1, {b, nPin});
  while (!todo.empty()) {
    const auto [pB, nStepPin] = todo.back();
    todo.pop_back();
    if (pB->m_nFirstLinkedInput < 0 || nStepPin < 0 || nStepPin >= BLOCK_MAX_INPUTS) continue;
    CBlockObj* s = Find(pB->m_nSrcId[nStepPin]);
    if (!s || IsOutputLike(s->m_nType) || CellOf(s).first) continue;
    const auto [nCol, nRow] = CellOf(pB);
    if (pB->m_nSrcId[pB->m_nFirstLinkedInput] == s->m_nId) {
      CellOf(s) = {nCol + 1, nRow};
    } else {
      ++*pRow;
      CellOf(s) = {nCol + 1, *pRow};
    }
    *pMaxCol = std::max(*pMaxCol, nCol + 1);
    // The first input's chain first, then the further inputs in order.
    const int nInputs = std::clamp(s->m_nInputs, 0, BLOCK_MAX_INPUTS);
    for (int q = nInputs - 1; q > s->m_nFirstLinkedInput; --q)
      if (s->m_nSrcId[q] >= 100) todo.push_back({s, q});
    todo.push_back({s, s->m_nFirstLinkedInput});
  }
}

void CImageDecoder::PlaceBlocks(CFenraDoc* pDoc, CDiagramWiring* pWiring) {
  int nRow = 0;
  int nMaxCol = 1;
  m_cells.assign(IMAGE_NUMBER_LIMIT, {0, 0});
  const auto placeRoot = [&](CBlockObj* r) {
    if (CellOf(r).first) return;
    ++nRow;
    CellOf(r) = {1, nRow};
    const int nInputs = std::clamp(r->m_nInputs, 0, BLOCK_MAX_INPUTS);
    if (r->m_nFirstLinkedInput < 0) return;
    for (int p = r->m_nFirstLinkedInput; p < nInputs; ++p)
      if (r->m_nSrcId[p] >= 100) PlaceSource(r, &nMaxCol, &nRow, p);
  };
  for (CBlockObj* r : m_roots) placeRoot(r);
  // Blocks no root reaches (a message text, a block whose output feeds
  // nothing) start rows of their own below.
  ForEachByNumber(placeRoot);

  PositionCells(pDoc, pWiring, nMaxCol, nRow);
}

void CImageDecoder::PositionCells(CFenraDoc* pDoc, CDiagramWiring* pWiring, int nMaxCol, int nRows) {
  // What each block's drawing covers around its position (its texts as the
  // diagram draws them, where the wiring has a drawing to measure), block by
  // block in number order, and from that how far the drawings of each column
  // reach left and right of the column's x, and those of each row above and
  // below the row's y.
  std::vector<CRect> reach;
  reach.reserve(m_numbered.size());
  std::vector<int> left(nMaxCol + 2, 0), right(nMaxCol + 2, 0), above(nRows + 2, 0), below(nRows + 2, 0);
  ForEachByNumber([&](CBlockObj* b) {
    CRect r(0, 0, kCellWidth, kCellHeight);
    CRect drawn = pWiring->DrawnExtent(b);
    if (!drawn.IsRectEmpty()) {
      drawn.OffsetRect(-b->m_ptPos.x, -b->m_ptPos.y);
      r.UnionRect(r, drawn);
    }
    reach.push_back(r);
    const auto [nCol, nRow] = CellOf(b);
    left[nCol] = std::max<int>(left[nCol], -r.left);
    right[nCol] = std::max<int>(right[nCol], r.right);
    above[nRow] = std::max<int>(above[nRow], -r.top);
    below[nRow] = std::max<int>(below[nRow], r.bottom);
  });
  // Columns count from the right; the leftmost stands at one pitch from the
  // sheet's edge, and each column keeps at least the pitch from the one left
  // of it, more where the drawings of the two would meet.
  std::vector<int> colX(nMaxCol + 2, 0), rowY(nRows + 2, 0);
  colX[nMaxCol] = std::max(kColumnPitch, left[nMaxCol] + kDrawingGap);
  for (int c = nMaxCol - 1; c >= 1; --c)
    colX[c] = colX[c + 1] + std::max(kColumnPitch, right[c + 1] + kDrawingGap + left[c]);
  rowY[1] = std::max(kRowPitch, above[1] + kDrawingGap);
  for (int r = 2; r <= nRows; ++r) rowY[r] = rowY[r - 1] + std::max(kRowPitch, below[r - 1] + kDrawingGap + above[r]);

  int nMaxX = 0, nMaxY = 0;
  // The columns of the layout left to right; each row's reach down and its columns.
  LayoutGrid grid;
  grid.rows.resize(static_cast<size_t>(nRows));
  for (int c = nMaxCol; c >= 1; --c) {
    grid.colLeft.push_back(colX[c] - left[c]);
    grid.colRight.push_back(colX[c] + right[c]);
  }
  for (int r = 1; r <= nRows; ++r) grid.rows[r - 1].top = grid.rows[r - 1].bottom = rowY[r] - above[r];
  size_t nReached = 0;
  ForEachByNumber([&](CBlockObj* b) {
    const auto [nCol, nRow] = CellOf(b);
    const int x = colX[nCol];
    const int y = rowY[nRow];
    b->m_ptPos = b->m_ptReserved = {x, y};
    const CRect& r = reach[nReached++];
    const int nBottom = y + std::max(b->m_nInputs == 4 ? 40 : kCellHeight, static_cast<int>(r.bottom));
    nMaxX = std::max(nMaxX, x + static_cast<int>(r.right));
    nMaxY = std::max(nMaxY, nBottom);
    grid.Take(nRow - 1, nMaxCol - nCol, nBottom);
  });
  const int nWide = std::max(nMaxX, colX[1]);
  const int nHigh = std::max(nMaxY, rowY[nRows]);
  // A layout past the largest sheet is folded onto it (the wires are drawn
  // after), or, where even that cannot be, held to it.
  const LayoutFold fold = HoldLayoutOnSheet(*pDoc, grid, nWide, nHigh, {kColumnPitch, kRowPitch - kCellHeight});
  ForEachByNumber([&](CBlockObj* b) {
    const auto [nCol, nRow] = CellOf(b);
    const POINT d = fold.Offset(nRow - 1, nMaxCol - nCol);
    b->m_ptPos.x += d.x, b->m_ptPos.y += d.y;
    b->m_ptReserved = b->m_ptPos;
  });
}

// ---------------------------------------------------------------------------

BOOL CFenraCoreRule::SetUploadedImage(const BYTE* pSections, int nSections, const BYTE* pProgram, int nProgram,
                                      const BYTE* pMessages, int nMessages) {
  m_result = ImageResult{};
  const auto refuse = [&](const CString& s) {
    return Fail(ImageError::DamagedImage, nullptr, CoreTextFormatted(coretext::UPLOAD_UNUSABLE, AsClause(s).GetString()));
  };
  if (!pSections || nSections != IMAGE_SECTIONS_SIZE)
    return refuse(CoreTextFormatted(coretext::UPLOAD_SETTINGS_SIZE, nSections, IMAGE_SECTIONS_SIZE));
  if (nProgram < 0 || nProgram > IMAGE_PROGRAM_MAX || (nProgram && !pProgram))
    return refuse(CoreTextFormatted(coretext::UPLOAD_PROGRAM_SIZE, nProgram, IMAGE_PROGRAM_MAX));
  if (nMessages < 0 || nMessages % MSGTEXT_IMAGE_SIZE || nMessages > 0xFFFF * 2 || (nMessages && !pMessages))
    return refuse(CoreTextFormatted(coretext::UPLOAD_MESSAGES_SIZE, nMessages));
  for (auto& b : m_buf) b.clear();
  m_msgXmitBuf.clear();
  m_nProgramSize = nProgram;
  m_nMsgBytes = nMessages;
  m_buf[0].assign(pSections, pSections + nSections);
  m_buf[1].assign(pProgram, pProgram + nProgram);
  m_msgBuf.assign(pMessages, pMessages + nMessages);
  return TRUE;
}

ImageResult CFenraCoreRule::DecodeImage(CFenraDoc* pDoc, CDiagramWiring* pWiring) {
  if (!pDoc || m_buf[0].size() != IMAGE_SECTIONS_SIZE) {
    Fail(ImageError::NoDocument, nullptr, CoreText(coretext::UPLOAD_NONE));
    return m_result;
  }
  m_pDoc = pDoc;
  // The message text elements and data log items read back take their
  // parameters' names from this list, which no window may have filled yet.
  InitParameterNames();
  // The blocks rebuilt take one reading of the clock, as those of a file read do.
  const LoadTimeStampScope stamp;
  CImageDecoder decoder(*this, m_buf[0].data(), m_buf[1].data(), m_nProgramSize, m_msgBuf.data(),
                        static_cast<int>(m_msgBuf.size()));
  if (!decoder.Read()) {
    m_result = decoder.GetResult();
    return m_result;
  }
  CDocumentWiring documentWiring(pDoc);
  if (!decoder.Build(pDoc, pWiring ? pWiring : &documentWiring)) {
    m_result = decoder.GetResult();
    return m_result;
  }
  decoder.TellElementsLeftOut();
  m_result = ImageResult{};
  return m_result;
}
