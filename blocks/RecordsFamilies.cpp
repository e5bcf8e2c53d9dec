// Record tails of the block families: the timer family's cam table, the
// analog family's settings, the data log's items, the message text's cells
// and settings, the Modbus request and the WiFi settings.
#include <type_traits>

#include "blocks/ModbusRequest.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockDocument.h"
#include "blocks/BlockTime.h"
#include "blocks/Records.h"

namespace {

[[noreturn]] void ThrowSchema(CArchive& ar, const CBlockObj* pBlock) {
  throw CArchiveException(CArchiveException::badSchema, ArchiveFileName(ar),
                          CString::Formatted(u"class %s, schema %d", CString(pBlock->GetRuntimeClass()->m_lpszClassName),
                                             pBlock->m_nSchema));
}

// The ints of an array (a table row by row) are stored back to back, each as
// a scalar would be, so the whole array is one run of bytes.
template <typename TArray>
  requires std::is_same_v<std::remove_all_extents_t<TArray>, int>
void SerializeInts(CArchive& ar, TArray& a) {
  if (ar.IsStoring()) ar.Write(&a, static_cast<UINT>(sizeof(a)));
  else ar.ReadExact(&a, static_cast<UINT>(sizeof(a)));
}

// Smallest stored size of a string: a one-byte length.
constexpr int MIN_STRING_BYTES = 1;

}  // namespace

// ---- timer family: the cam table ------------------------------------------------

void CBlockTime::Serialize(CArchive& ar) {
  CBlockObj::Serialize(ar);
  SerializeInts(ar, m_nCamDays);
  SerializeInts(ar, m_nCamOn);
  SerializeInts(ar, m_bCamOnDisabled);
  SerializeInts(ar, m_nCamOff);
  SerializeInts(ar, m_bCamOffDisabled);
}

// ---- analog family ----------------------------------------------------------------

void CBlockAnalog::Serialize(CArchive& ar) {
  CBlockObj::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nSensor << m_nRangeMin << m_nRangeMax << m_dGain << m_nOffset << m_nThreshold1 << m_nThreshold2
       << m_nDecimals << m_nUnit << m_nResolution;
    ar << m_nPiSet << m_dKC << m_nTiCheck << m_nTiMinutes << m_nTiSeconds << m_nOption2;
    return;
  }
  ar >> m_nSensor >> m_nRangeMin >> m_nRangeMax >> m_dGain >> m_nOffset >> m_nThreshold1 >> m_nThreshold2 >>
      m_nDecimals >> m_nUnit >> m_nResolution;
  if (m_nSchema == 0) return;
  if (m_nSchema != 1) ThrowSchema(ar, this);
  ar >> m_nPiSet >> m_dKC >> m_nTiCheck >> m_nTiMinutes >> m_nTiSeconds >> m_nOption2;
}

// ---- data log -------------------------------------------------------------------

void CBlockDataLog::Serialize(CArchive& ar) {
  CBlockObj::Serialize(ar);
  if (ar.IsStoring()) {
    for (int i = 0; i < m_aItems.GetSize(); ++i) {
      const DataLogItem& item = m_aItems[i];
      ar << item.m_strItemText << item.m_strParamText << item.m_nBlockId << item.m_nParamIndex;
    }
    return;
  }
  // The record has no count of its own: the item count is parameter 1's high word.
  CheckRecordRange(ar, u"data log item count", m_nTime1High, 0, MAX_ITEMS);
  ar.CheckAvailable(static_cast<ULONGLONG>(m_nTime1High) * (2 * MIN_STRING_BYTES + 2 * sizeof(int)));
  m_aItems.SetSize(m_nTime1High);
  for (int i = 0; i < m_aItems.GetSize(); ++i) {
    DataLogItem& item = m_aItems[i];
    ar >> item.m_strItemText >> item.m_strParamText >> item.m_nBlockId >> item.m_nParamIndex;
    item.m_pBlock = nullptr;
  }
}

void CBlockDataLog::ResolveItems(CBlockDocument* pDoc) {
  const int nCount = m_nTime1High < 0 ? 0 : (m_nTime1High > MAX_ITEMS ? MAX_ITEMS : m_nTime1High);
  m_aItems.SetSize(nCount);
  for (int i = 0; i < m_aItems.GetSize(); ++i) {
    DataLogItem& item = m_aItems[i];
    const bool bBlockItem = !item.m_strItemText.IsEmpty() && item.m_strItemText[0] == u'B';
    item.m_pBlock = (bBlockItem && pDoc) ? pDoc->FindBlockByNumber(item.m_nBlockId) : nullptr;
  }
}

// ---- message text -------------------------------------------------------------------

void CBlockMSGTEXT::Serialize(CArchive& ar) {
  CBlockObj::Serialize(ar);
  if (ar.IsStoring()) {
    for (int k = 0; k < ROWS * COLUMNS; ++k) ar << m_strCell[k / COLUMNS][k % COLUMNS] << m_strCell2[k / COLUMNS][k % COLUMNS];
    for (int n : m_nSetting) ar << n;
    return;
  }
  if (m_nSchema == 0) {
    for (int r = 0; r < ROWS; ++r)
      for (int c = 0; c < OLD_SERIES_COLUMNS; ++c) ar >> m_strCell[r][c];
    return;
  }
  if (m_nSchema != 1) ThrowSchema(ar, this);
  for (int k = 0; k < ROWS * COLUMNS; ++k) ar >> m_strCell[k / COLUMNS][k % COLUMNS] >> m_strCell2[k / COLUMNS][k % COLUMNS];
  for (int& n : m_nSetting) ar >> n;
}

// ---- Modbus read and write ------------------------------------------------------------

void CBlockMR::Serialize(CArchive& ar) {
  CBlockObj::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_byReq[REQ_SLAVE] << m_byReq[REQ_COMMAND] << m_byReq[REQ_FUNCTION];
    ar << m_wReq[REQ_REGISTER] << m_wReq[REQ_COUNT] << m_wReq[REQ_DATA1] << m_wReq[REQ_DATA2];
    ar << m_nReq[REQ_PORT] << m_byReq[REQ_WRITE_MODE] << m_nReq[REQ_DATA_AREA] << m_wReq[REQ_DATA_ADDRESS];
    ar << m_strCoils[0] << m_strCoils[1];
    return;
  }
  ar >> m_byReq[REQ_SLAVE] >> m_byReq[REQ_COMMAND] >> m_byReq[REQ_FUNCTION];
  ar >> m_wReq[REQ_REGISTER] >> m_wReq[REQ_COUNT] >> m_wReq[REQ_DATA1] >> m_wReq[REQ_DATA2];
  ar >> m_nReq[REQ_PORT] >> m_byReq[REQ_WRITE_MODE] >> m_nReq[REQ_DATA_AREA] >> m_wReq[REQ_DATA_ADDRESS];
  ar >> m_strCoils[0] >> m_strCoils[1];
  // Both pick an entry of a fixed list: the block's four commands, the three ports or none.
  CheckRecordRange(ar, u"Modbus command", m_byReq[REQ_COMMAND], 0, 3);
  CheckRecordRange(ar, u"Modbus port", m_nReq[REQ_PORT], -1, modbusrequest::kLastPort);
}

// ---- WiFi blocks --------------------------------------------------------------------

void CBlockWIFI::Serialize(CArchive& ar) {
  CBlockObj::Serialize(ar);
  SerializeInts(ar, m_nWifi);
}
