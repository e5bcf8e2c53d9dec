#include "blocks/BlockComm.h"

#include "blocks/BlockDocument.h"
#include "blocks/BlockMisc.h"

IMPLEMENT_SERIAL(CBlockDataLog, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMSGTEXT, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMR, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMW, CBlockMR, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMATHERR, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockWIFI, CBlockObj, 0)
IMPLEMENT_SERIAL(CBlockWIFIIn, CBlockWIFI, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockWIFIOut, CBlockWIFI, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockWIFIAI, CBlockWIFI, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockWIFIAOut, CBlockWIFI, 1 | VERSIONABLE_SCHEMA)

namespace {

PFN_WIDGET_CLONE g_pfnCloneWidget = nullptr;
PFN_WIDGET_DELETE g_pfnDeleteWidget = nullptr;

// The series that decides what a copy carries: the active document's, else
// that of either block's own document; with none at all, everything.
BOOL IsNewerSeriesFor(const CBlockObj* pSrc, const CBlockObj* pDest) {
  CBlockDocument* pDoc = GetActiveBlockDocument();
  if (!pDoc) pDoc = pDest->m_pDoc ? pDest->m_pDoc : pSrc->m_pDoc;
  return !pDoc || GetDocumentSeries(pDoc) >= SERIES_NEWER;  // no document: nothing is lost
}

}  // namespace

void SetMessageWidgetOps(PFN_WIDGET_CLONE pfnClone, PFN_WIDGET_DELETE pfnDelete) {
  g_pfnCloneWidget = pfnClone;
  g_pfnDeleteWidget = pfnDelete;
}

// ---------------------------------------------------------------------------
// Data log: trigger and Par; no output. The document gives it its number.

CBlockDataLog::CBlockDataLog() { m_byCaps = 0; }

CBlockDataLog::CBlockDataLog(int) : CBlockObj(BLOCK_TYPE_DATALOG, 2) {
  m_nOutputs = 0;
  m_nSrcId[1] = SLOT_PARAM;
  m_byCaps = 0;
}

// ---------------------------------------------------------------------------
// Message text: enable and two Par pseudo-inputs.

CBlockMSGTEXT::CBlockMSGTEXT() {
  m_byCaps = 4;
  ResetCells();
}

CBlockMSGTEXT::CBlockMSGTEXT(int) : CBlockObj(BLOCK_TYPE_MSGTEXT, 3) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, SLOT_PARAM}, {3, SLOT_RESERVED}}, 4);
  m_wMemSize = 8;
  m_byCaps = 4;
  m_nPulseCount = -1;  // message slot: the view assigns one
  m_nOptL = 0;         // no acknowledgement
  ResetCells();

  // The default character set exists on the newer series only.
  CBlockDocument* pDoc = GetActiveBlockDocument();
  m_nSetting[0] = (pDoc && GetDocumentSeries(pDoc) >= SERIES_NEWER) ? pDoc->GetDefaultCharSet() : 0;
  m_nSetting[1] = m_nSetting[0] == 0 ? 1 : 0;
  m_nSetting[2] = m_nSetting[0] == 0 ? 0 : 1;
}

CBlockMSGTEXT::~CBlockMSGTEXT() {
  for (int i = 0; i < WIDGET_LINES; ++i) {
    DeleteWidgets(m_aWidgets[i]);
    DeleteWidgets(m_aWidgets2[i]);
  }
}

// Line 0 holds "W" in every cell, the other lines in their first cell.
void CBlockMSGTEXT::ResetCells() {
  for (int r = 0; r < ROWS; ++r) {
    for (int c = 0; c < COLUMNS; ++c) {
      const bool bHeader = r == 0 || c == 0;
      m_strCell[r][c] = bHeader ? _T("W") : _T("");
      m_strCell2[r][c] = m_strCell[r][c];
    }
  }
}

void CBlockMSGTEXT::DeleteWidgets(CArray<CWidget*, CWidget*>& aWidgets) {
  if (g_pfnDeleteWidget) {
    for (int i = 0; i < aWidgets.GetSize(); ++i) {
      if (aWidgets[i]) g_pfnDeleteWidget(aWidgets[i]);
    }
  }
  aWidgets.RemoveAll();
}

// The destination's list becomes a copy of the source's; the widgets it held
// are freed first, so that none is lost or leaked.
void CBlockMSGTEXT::CopyWidgets(const CArray<CWidget*, CWidget*>& aSrc, CArray<CWidget*, CWidget*>& aDest) {
  if (!g_pfnCloneWidget) return;
  DeleteWidgets(aDest);
  aDest.SetSize(aSrc.GetSize());
  for (int i = 0; i < aSrc.GetSize(); ++i) aDest[i] = aSrc[i] ? g_pfnCloneWidget(aSrc[i]) : nullptr;
}

void CBlockMSGTEXT::CopyTo(CBlockObj* pDest, BOOL bWithGeometry) {
  CBlockObj::CopyTo(pDest, bWithGeometry);
  if (!pDest || pDest == this || !pDest->IsKindOf(RUNTIME_CLASS(CBlockMSGTEXT))) return;
  CBlockMSGTEXT* pDst = static_cast<CBlockMSGTEXT*>(pDest);
  for (int i = 0; i < WIDGET_LINES; ++i) CopyWidgets(m_aWidgets[i], pDst->m_aWidgets[i]);

  if (IsNewerSeriesFor(this, pDest)) {
    for (int i = 0; i < WIDGET_LINES; ++i) CopyWidgets(m_aWidgets2[i], pDst->m_aWidgets2[i]);
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < COLUMNS; ++c) {
        pDst->m_strCell[r][c] = m_strCell[r][c];
        pDst->m_strCell2[r][c] = m_strCell2[r][c];
      }
    }
    for (int i = 0; i < SETTINGS; ++i) pDst->m_nSetting[i] = m_nSetting[i];
  } else {
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < OLD_SERIES_COLUMNS; ++c) pDst->m_strCell[r][c] = m_strCell[r][c];
    }
  }
}

// ---------------------------------------------------------------------------
// Modbus read and write: enable, reset, Par.

CBlockMR::CBlockMR() { m_byCaps = 0; }

CBlockMR::CBlockMR(int nType) : CBlockObj(nType == BLOCK_TYPE_MW ? BLOCK_TYPE_MW : BLOCK_TYPE_MR, 3) {
  SetBlockSlotCodes(this,
                    {{2, SLOT_PARAM}, {3, 82}, {4, 83}, {5, 84}, {6, 85}, {7, 86}, {8, 57}, {9, SLOT_RESERVED}}, 8);
  m_wMemSize = 18;
  m_byCaps = 0;
  m_nTime1Base = 0;  // request cycle: successive requests
}

void CBlockMR::CopyTo(CBlockObj* pDest, BOOL bWithGeometry) {
  CBlockObj::CopyTo(pDest, bWithGeometry);
  if (!pDest || pDest == this || !pDest->IsKindOf(RUNTIME_CLASS(CBlockMR))) return;
  CBlockMR* pDst = static_cast<CBlockMR*>(pDest);
  for (int i = 0; i < 4; ++i) pDst->m_byReq[i] = m_byReq[i];
  for (int i = 0; i < 2; ++i) pDst->m_nReq[i] = m_nReq[i];
  for (int i = 0; i < 5; ++i) pDst->m_wReq[i] = m_wReq[i];
  for (int i = 0; i < 2; ++i) pDst->m_strCoils[i] = m_strCoils[i];
}

modbusrequest::RequestData CBlockMR::Request() const {
  modbusrequest::RequestData r;
  r.nType = m_nType;
  r.nCommand = modbusrequest::SentCommand(m_nType, m_byReq[REQ_COMMAND], m_byReq[REQ_FUNCTION]);
  r.nFunction = modbusrequest::FunctionOf(m_nType, r.nCommand);
  r.nWriteMode = m_byReq[REQ_WRITE_MODE];
  r.nArea = m_nReq[REQ_DATA_AREA];
  r.nDataAddr = m_wReq[REQ_DATA_ADDRESS];
  r.nCount = m_wReq[REQ_COUNT];
  r.strData1 = m_strCoils[0];
  r.strData2 = m_strCoils[1];
  return r;
}

void CBlockMR::SentDataWords(WORD* pData1, WORD* pData2) const { modbusrequest::DataWords(Request(), pData1, pData2); }

CBlockMW::CBlockMW() = default;
CBlockMW::CBlockMW(int) : CBlockMR(BLOCK_TYPE_MW) {}

// ---------------------------------------------------------------------------
// Mathematical instruction error detection: two digital inputs and Par.

CBlockMATHERR::CBlockMATHERR() { m_byCaps = 30; }

CBlockMATHERR::CBlockMATHERR(int) : CBlockObj(BLOCK_TYPE_MATHERR, 3) {
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, 58}, {4, 59}, {5, SLOT_RESERVED}}, 6);
  m_wMemSize = 16;
  m_byCaps = 30;
  m_nOptL = 0;
}

// ---------------------------------------------------------------------------
// WiFi blocks.

CBlockWIFI::CBlockWIFI() { m_byCaps = 0; }

CBlockWIFI::CBlockWIFI(int nType, int nInputs) : CBlockObj(nType, nInputs) {
  m_wMemSize = 12;
  m_byCaps = 0;
}

// Digital read: En, Par.
CBlockWIFIIn::CBlockWIFIIn() = default;
CBlockWIFIIn::CBlockWIFIIn(int) : CBlockWIFI(BLOCK_TYPE_WIFIIN, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 98}, {3, 99}, {4, 100}, {5, 101}, {6, 58}, {7, SLOT_RESERVED}}, 8);
}

// Digital write: En, value, Par; no output.
CBlockWIFIOut::CBlockWIFIOut() = default;
CBlockWIFIOut::CBlockWIFIOut(int) : CBlockWIFI(BLOCK_TYPE_WIFIOUT, 3) {
  m_nOutputs = 0;
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, 98}, {4, 99}, {5, 100}, {6, SLOT_RESERVED}}, 7);
}

// Analog read: En, Par.
CBlockWIFIAI::CBlockWIFIAI() = default;
CBlockWIFIAI::CBlockWIFIAI(int) : CBlockWIFI(BLOCK_TYPE_WIFIAI, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 98}, {3, 99}, {4, 100}, {5, SLOT_RESERVED}, {6, SLOT_RESERVED}}, 7);
}

// Analog write: En, value, Par; no output.
CBlockWIFIAOut::CBlockWIFIAOut() = default;
CBlockWIFIAOut::CBlockWIFIAOut(int) : CBlockWIFI(BLOCK_TYPE_WIFIAOUT, 3) {
  m_nOutputs = 0;
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, 98}, {4, 99}, {5, 100}, {6, SLOT_RESERVED}}, 7);
}
