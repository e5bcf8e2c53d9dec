// The block record: the base record of every block (schema 1, and the older
// schema-0 form without its trailing fields), the tails of the input and the
// logic gates, and the resolution of block references after loading.
#include <array>
#include <cstddef>

#include "blocks/BlockDocument.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLogic.h"
#include "blocks/BlockObj.h"
#include "blocks/Records.h"
#include "platform/core/CoreText.h"

// ---- shared record helpers ---------------------------------------------------

CString ArchiveFileName(CArchive& ar) { return ar.GetFile() ? ar.GetFile()->GetFilePath() : CString(); }

void ThrowBadRecord(CArchive& ar, const char16_t* pszWhat, long long nValue) {
  throw CArchiveException(CArchiveException::genericException, ArchiveFileName(ar),
                          CString::Formatted(u"damaged record: %s %lld", pszWhat, nValue));
}

int ReadCheckedCount(CArchive& ar, const char16_t* pszWhat, int nMin, int nMax, int nBytesEach) {
  const DWORD_PTR nCount = ar.ReadCount();
  if (nCount < static_cast<DWORD_PTR>(nMin) || nCount > static_cast<DWORD_PTR>(nMax))
    ThrowBadRecord(ar, pszWhat, static_cast<long long>(nCount));
  ar.CheckAvailable(static_cast<ULONGLONG>(nCount) * static_cast<ULONGLONG>(nBytesEach));
  return static_cast<int>(nCount);
}

// A point is stored as its x and then its y, with nothing between points, so
// an array of points goes to and from the archive as one run of bytes.
static_assert(sizeof(POINT) == 2 * sizeof(LONG) && offsetof(POINT, y) == sizeof(LONG));

void WritePointArray(CArchive& ar, const CArray<POINT, const POINT&>& aPoints) {
  ar.WriteCount(static_cast<DWORD_PTR>(aPoints.GetSize()));
  if (!aPoints.IsEmpty()) ar.Write(aPoints.GetData(), static_cast<UINT>(aPoints.GetSize() * sizeof(POINT)));
}

void ReadPointArray(CArchive& ar, CArray<POINT, const POINT&>& aPoints, const char16_t* pszWhat, int nMin,
                    int nMax) {
  const int nCount = ReadCheckedCount(ar, pszWhat, nMin, nMax, static_cast<int>(sizeof(POINT)));
  aPoints.SetSize(nCount);
  if (nCount > 0) ar.ReadExact(aPoints.GetData(), static_cast<UINT>(nCount * sizeof(POINT)));
}

namespace {

// Runs of ints are stored back to back, each as a scalar would be.
void WriteInts(CArchive& ar, const int* p, int n) { ar.Write(p, static_cast<UINT>(n * sizeof(int))); }

void ReadInts(CArchive& ar, int* p, int n) { ar.ReadExact(p, static_cast<UINT>(n * sizeof(int))); }

int ReadWord(CArchive& ar) {
  WORD w = 0;
  ar >> w;
  return w;
}

// The class each type code is built as, for the codes below kTypeTable (every
// code in use); a plain CBlockObj for a type without a class of its own.
constexpr int kTypeTable = 1024;

const CRuntimeClass* ClassBuiltAs(int nType) {
  static const std::array<const CRuntimeClass*, kTypeTable> kClasses = [] {
    std::array<const CRuntimeClass*, kTypeTable> a{};
    for (int i = 0; i < kTypeTable; ++i) a[i] = GetBlockClassOfType(i);
    return a;
  }();
  const CRuntimeClass* pClass =
      nType >= 0 && nType < kTypeTable ? kClasses[static_cast<size_t>(nType)] : GetBlockClassOfType(nType);
  return pClass ? pClass : RUNTIME_CLASS(CBlockObj);
}

// A block record must be of the class that its type code is built as.
void CheckTypeAgainstClass(CArchive& ar, const CBlockObj* pBlock) {
  const CRuntimeClass* pExpected = ClassBuiltAs(pBlock->m_nType);
  if (pBlock->GetRuntimeClass() != pExpected) {
    throw CArchiveException(CArchiveException::badClass, ArchiveFileName(ar),
                            CoreTextFormatted(coretext::RECORD_SETTINGS_OF_ANOTHER_TYPE, pBlock->m_nType));
  }
}

}  // namespace

// ---- CBlockObj -----------------------------------------------------------------

void CBlockObj::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    for (int i = 0; i < 4; ++i) m_nRefId[i] = m_pRefBlock[i] ? m_pRefBlock[i]->m_nId : -1;
    ar << m_nType << m_ptPos << m_ptReserved << m_nWidth << m_nHeight << m_nId;
    ar << static_cast<WORD>(m_bShowComment);
    WriteInts(ar, m_nSrcId, BLOCK_PIN_COUNT);
    ar << m_strText << m_nLinkId << m_strName << m_wMemSize << m_strComment;
    ar << static_cast<WORD>(m_nContactState);
    ar << m_nInputs << m_nOutputs << m_nReserved1 << m_nReserved2;
    ar << m_nOptC << m_nOptA << m_nOptB << m_nTime1Low << m_nTime1High << m_nTime1Base << m_nRef1Base << m_nOptH;
    ar << m_nTime2Low << m_nTime2High << m_nTime2Base << m_nPulseCount << m_nOptL << m_nTime3Low << m_nTime3High
       << m_nTime4Low << m_nTime4High << m_nOptM;
    ar << m_nOptO << m_nOptP << m_nOptQ << m_nRefId[0] << m_nOptI << m_nRefId[1] << m_nSlotCount << m_nOptR
       << m_nSimValue << m_nMinValue << m_nMaxValue;
    WriteInts(ar, m_bPinInvert, BLOCK_PIN_COUNT);
    WriteInts(ar, m_nPinKind, BLOCK_PIN_COUNT);
    ar << m_nRef2Base << m_nOptD << m_nOptG << m_nOptF << m_nOptE << m_strParam << m_nStartValue;
    ar << m_nOptJ << m_nRefId[2] << m_nOptK << m_nRefId[3] << m_nOptN << m_dAmp;
    return;
  }

  // Unread until the record gives them: a record that fails names its block
  // by them only when it got that far.
  m_nId = m_nLinkId = -1;
  ar >> m_nType;
  CheckTypeAgainstClass(ar, this);
  ReadIntRun(ar, m_ptPos.x, m_ptPos.y, m_ptReserved.x, m_ptReserved.y, m_nWidth, m_nHeight, m_nId);
  CheckRecordPoint(ar, u"block position", m_ptPos);
  CheckRecordSize(ar, u"block size", m_nWidth, m_nHeight);
  m_bShowComment = ReadWord(ar);
  ReadInts(ar, m_nSrcId, BLOCK_PIN_COUNT);
  ar >> m_strText >> m_nLinkId >> m_strName >> m_wMemSize >> m_strComment;
  m_nContactState = ReadWord(ar);
  ReadIntRun(ar, m_nInputs, m_nOutputs, m_nReserved1, m_nReserved2);
  CheckRecordRange(ar, u"input count", m_nInputs, 0, BLOCK_MAX_INPUTS);
  CheckRecordRange(ar, u"output count", m_nOutputs, 0, BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT);
  ReadIntRun(ar, m_nOptC, m_nOptA, m_nOptB, m_nTime1Low, m_nTime1High, m_nTime1Base, m_nRef1Base, m_nOptH,
             m_nTime2Low, m_nTime2High, m_nTime2Base, m_nPulseCount, m_nOptL, m_nTime3Low, m_nTime3High,
             m_nTime4Low, m_nTime4High, m_nOptM, m_nOptO, m_nOptP, m_nOptQ, m_nRefId[0], m_nOptI, m_nRefId[1],
             m_nSlotCount, m_nOptR, m_nSimValue, m_nMinValue, m_nMaxValue);
  // The slot count is the type's, put back by the readers whatever it says.

  // A plain CBlockObj is stored with the class schema 0 and yet carries the
  // whole record; every other class says by its schema which form it has.
  const UINT nSchema = ar.GetObjectSchema();
  const bool bPlain = GetRuntimeClass() == RUNTIME_CLASS(CBlockObj);
  if (!bPlain && nSchema != 0 && nSchema != 1) {
    throw CArchiveException(CArchiveException::badSchema, ArchiveFileName(ar),
                            CoreTextFormatted(coretext::RECORD_FORM_UNKNOWN, static_cast<int>(nSchema), m_nType));
  }
  m_nSchema = bPlain ? 1 : static_cast<int>(nSchema);

  ReadInts(ar, m_bPinInvert, BLOCK_PIN_COUNT);
  ReadInts(ar, m_nPinKind, BLOCK_PIN_COUNT);
  for (int i = 0; i < BLOCK_PIN_COUNT; ++i) CheckRecordRange(ar, u"pin kind", m_nPinKind[i], PIN_NONE, PIN_PARAMETER);
  for (CBlockObj*& pRef : m_pRefBlock) pRef = nullptr;
  if (m_nSchema == 0) return;

  ReadIntRun(ar, m_nRef2Base, m_nOptD, m_nOptG, m_nOptF, m_nOptE);
  ar >> m_strParam;
  ReadIntRun(ar, m_nStartValue, m_nOptJ, m_nRefId[2], m_nOptK, m_nRefId[3], m_nOptN);
  ar >> m_dAmp;
  // The shift register indexes the program's registers and their bits.
  if (m_nType == BLOCK_TYPE_SREG) {
    CheckRecordRange(ar, u"shift register index", m_nOptN, 0, SHIFT_REGISTER_COUNT - 1);
    CheckRecordRange(ar, u"shift register bit", m_nOptM, 0, 15);
  }
}

void CBlockObj::ResolveReferences(CBlockDocument* pDoc, int nCount) {
  int* const pFlag[4] = {&m_nOptH, &m_nOptI, &m_nOptJ, &m_nOptK};
  if (nCount > 4) nCount = 4;
  for (int i = 0; i < nCount; ++i) {
    m_pRefBlock[i] =
        (pDoc && m_nRefId[i] >= FIRST_FUNCTION_BLOCK_NUMBER) ? pDoc->FindBlockByNumber(m_nRefId[i]) : nullptr;
    if (!m_pRefBlock[i]) *pFlag[i] = 0;
  }
}

// ---- tails of the input and the logic gates --------------------------------------

void CBlockIn::Serialize(CArchive& ar) {
  CBlockObj::Serialize(ar);
  if (ar.IsStoring()) ar << m_nInputOption;
  else ar >> m_nInputOption;
}

void CBlockLogic::Serialize(CArchive& ar) {
  CBlockObj::Serialize(ar);
  if (ar.IsStoring()) ar << m_nEvalMode;
  else ar >> m_nEvalMode;
}
