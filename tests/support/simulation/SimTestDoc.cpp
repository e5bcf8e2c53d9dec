/*
 * Builds small programs in memory and steps them through a view. Blocks go in through Add or Put,
 * Wire links them, and Enter then starts the simulation and stamps the blocks present at that
 * moment. The view points at the document from construction until the destructor has ended a
 * running simulation and detached it.
 */
#include "support/simulation/SimTestDoc.h"

#include "blocks/BlockFactory.h"
#include "blocks/BlockLadder.h"
#include "blocks/PowerBus.h"
#include "support/simulation/ReferenceRoutes.h"

namespace simtest {

SYSTEMTIME MakeTime(int y, int mo, int d, int h, int mi, int s, int ms) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  t.wSecond = static_cast<WORD>(s);
  t.wMilliseconds = static_cast<WORD>(ms);
  // Day of the week by Zeller's rule (0 Sunday).
  int yy = y, mm = mo;
  // January and February count as months 13 and 14 of the previous year.
  if (mm < 3) {
    mm += 12;
    --yy;
  }
  const int k = yy % 100, j = yy / 100;
  // 2024-03-04 gives 4 + 10 + 24 + 6 + 5 + 100 = 149, remainder 2, which the next line turns into
  // 1, Monday.
  const int hz = (d + 13 * (mm + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
  t.wDayOfWeek = static_cast<WORD>((hz + 6) % 7);
  return t;
}

SimDoc::SimDoc(int nLanguage) {
  // The fixture owns its document: the view letting go of it must not close
  // or delete it.
  doc.m_bAutoDelete = FALSE;
  doc.m_nLanguage = nLanguage;
  doc.m_hardware.SetModel(0x5188);
  view.SetDocument(&doc);
}

SimDoc::~SimDoc() {
  // OnSimulation toggles the mode, so calling it unconditionally would start a simulation here.
  if (view.IsSimulating()) view.OnSimulation();
  view.SetDocument(nullptr);
}

CBlockObj* SimDoc::Add(int nType) {
  CBlockObj* b = nType == BLOCK_TYPE_MALE     ? new CBlockMale(nType)
                 : nType == BLOCK_TYPE_FEMALE ? new CBlockFemale(nType)
                                              : CreateBlockByType(nType);
  // As placed from the toolbox: the record size of the program's series.
  if (HasSeriesMemorySize(nType)) b->m_wMemSize = static_cast<WORD>(GetTypeMemorySize(nType, doc.HasNewerMemorySizes()));
  // A refused block still belongs to this method, so it is deleted before returning null.
  if (!doc.AddBlock(b)) {
    delete b;
    return nullptr;
  }
  return b;
}

CBlockObj* SimDoc::Put(int nType, int nId, int nLink) {
  CBlockObj* b = nType == BLOCK_TYPE_MALE     ? new CBlockMale(nType)
                 : nType == BLOCK_TYPE_FEMALE ? new CBlockFemale(nType)
                                              : CreateBlockByType(nType);
  SetNewBlockSize(b);
  // Bypasses AddBlock, so number, link and document are set by hand; duplicate numbers are not
  // checked.
  b->m_nId = nId;
  b->m_nLinkId = nLink;
  b->m_pDoc = &doc;
  doc.m_blockList.AddTail(b);
  return b;
}

CConnectLineObj* SimDoc::Wire(CBlockObj* pSrc, int nSrcPin, CBlockObj* pDst, int nDstPin) {
  auto* pLine = new CConnectLineObj;
  pLine->m_pSrcBlock = pSrc;
  pLine->m_pDstBlock = pDst;
  pLine->m_nSrcId = pSrc->m_nId;
  pLine->m_nDstId = pDst->m_nId;
  pLine->m_nSrcPin = nSrcPin;
  pLine->m_nDstPin = nDstPin;
  pDst->m_nSrcId[nDstPin] = pSrc->m_nId;
  // The output pin's entry holds one destination: a second wire from that pin overwrites it,
  // though both line objects remain.
  pSrc->m_nSrcId[nSrcPin] = pDst->m_nId;
  doc.AddLine(pLine);
  return pLine;
}

CPowerBusObj* SimDoc::PowerBus() {
  if (auto* p = static_cast<CPowerBusObj*>(doc.GetPowerBus())) return p;
  auto* bus = new CPowerBusObj(BLOCK_TYPE_POWERBUS);
  doc.m_powerBusList.AddTail(bus);
  return bus;
}

void SimDoc::Enter(const SYSTEMTIME& t) {
  view.OnSimulation();
  clock()->SetSimTime(&t);
  clock()->m_bSimTimeChanged = FALSE;
  // Stamps and now from the scripted time.
  for (CObject* p : doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    b->m_stStart = t;
    b->m_stStart2 = t;
  }
}

BOOL SaveOneRungLadder(const CString& path, POINT ptContact, POINT ptCoil) {
  SimDoc d(LANGUAGE_LAD);
  CPowerBusObj* bus = d.PowerBus();
  bus->m_nWidth = 5;
  bus->m_nHeight = 400;
  CBlockObj* i1 = d.Add(BLOCK_TYPE_MAKE);
  CBlockObj* q1 = d.Add(BLOCK_TYPE_RELAYCOIL);
  if (!i1 || !q1) return FALSE;
  i1->m_nLinkId = 100;
  q1->m_nLinkId = 600;
  i1->m_ptPos = ptContact;
  q1->m_ptPos = ptCoil;
  d.Wire(bus, BLOCK_FIRST_OUTPUT, i1, 0);
  d.Wire(i1, BLOCK_FIRST_OUTPUT, q1, 0);
  // Routing comes after placing and wiring, since it reads pin positions and leaves existing
  // routes alone.
  RouteWires(d.doc);
  return d.doc.OnSaveDocument(path);
}

}  // namespace simtest
