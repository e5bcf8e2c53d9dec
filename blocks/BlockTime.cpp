#include "blocks/BlockTime.h"

#include "blocks/BlockMisc.h"

IMPLEMENT_SERIAL(CBlockTime, CBlockObj, 0)
IMPLEMENT_SERIAL(CBlockDPR, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockDDR, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMPLR, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockPLR, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockCPG, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockRPR, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockAPG, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockRG, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSLS, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockMFS, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockWT, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockYT, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockAC, CBlockTime, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSW, CBlockTime, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr int kTimerMaxValue = 99;

// Record slot codes of the calendar blocks, read by the image encoder.
constexpr int kSlotCamTimes = 54;  // weekly timer: on/off times of a cam
constexpr int kSlotCamPulse = 56;  // weekly timer: pulse option
constexpr int kSlotPulseCount = 58;  // pulse-cycle count of the edge-triggered wiping relay

constexpr BYTE kCapsCalendar = 0x06;  // random generator, weekly and yearly timer
constexpr BYTE kCapsAstro = 0x0E;
constexpr BYTE kCapsStopwatch = 0x3F;

}  // namespace

// ---- CBlockTime ---------------------------------------------------------------

// The archive fills the cam table from the record.
CBlockTime::CBlockTime() = default;

CBlockTime::CBlockTime(int nType, int nInputs) : CBlockObj(nType, nInputs) {
  m_nMaxValue = kTimerMaxValue;
  // Days and times of the cams are already clear; no cam has an on or off time.
  for (int nCam = 0; nCam < WT_CAM_COUNT; ++nCam) {
    m_bCamOnDisabled[nCam] = 1;
    m_bCamOffDisabled[nCam] = 1;
  }
  m_dValue = 0.0;
  m_dRemaining = 0.0;
  m_nValueTextState = -1;
}

// ---- timers 400-409 -------------------------------------------------------------

// On-delay: Trg, Par.
CBlockDPR::CBlockDPR() = default;
CBlockDPR::CBlockDPR(int) : CBlockTime(BLOCK_TYPE_DPR, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, SLOT_RESERVED}}, 0);
  m_wMemSize = 8;
}

// Off-delay: Trg, R, Par.
CBlockDDR::CBlockDDR() = default;
CBlockDDR::CBlockDDR(int) : CBlockTime(BLOCK_TYPE_DDR, 3) {
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, SLOT_RESERVED}, {4, SLOT_RESERVED}}, 0);
  m_wMemSize = 12;
}

// On-/off-delay: Trg, on-delay, off-delay.
CBlockMPLR::CBlockMPLR() = default;
CBlockMPLR::CBlockMPLR(int) : CBlockTime(BLOCK_TYPE_MPLR, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, SLOT_PARAM}, {3, SLOT_RESERVED}, {4, SLOT_RESERVED}}, 0);
  m_wMemSize = 12;
}

// Retentive on-delay: Trg, R, Par.
CBlockPLR::CBlockPLR() = default;
CBlockPLR::CBlockPLR(int) : CBlockTime(BLOCK_TYPE_PLR, 3) {
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, SLOT_RESERVED}, {4, SLOT_RESERVED}}, 0);
  m_wMemSize = 12;
}

// Wiping relay: Trg, Par.
CBlockCPG::CBlockCPG() = default;
CBlockCPG::CBlockCPG(int) : CBlockTime(BLOCK_TYPE_CPG, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, SLOT_RESERVED}}, 0);
  m_wMemSize = 8;
}

// Edge-triggered wiping relay: Trg, R, pulse width, interpulse width, cycles.
CBlockRPR::CBlockRPR() = default;
CBlockRPR::CBlockRPR(int) : CBlockTime(BLOCK_TYPE_RPR, 3) {
  SetBlockSlotCodes(this,
                    {{2, SLOT_PARAM}, {3, SLOT_PARAM}, {4, kSlotPulseCount}, {5, SLOT_RESERVED}, {6, SLOT_RESERVED}},
                    0);
  m_wMemSize = 16;
}

// Asynchronous pulse generator: En, Inv, pulse width, interpulse width.
CBlockAPG::CBlockAPG() = default;
CBlockAPG::CBlockAPG(int) : CBlockTime(BLOCK_TYPE_APG, 3) {
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, SLOT_PARAM}, {4, SLOT_RESERVED}}, 0);
  m_wMemSize = 12;
  m_bStoppedInPulse = 0;
}

// Random generator: En, largest on-delay, largest off-delay.
CBlockRG::CBlockRG() { m_byCaps = kCapsCalendar; }
CBlockRG::CBlockRG(int) : CBlockTime(BLOCK_TYPE_RG, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, SLOT_PARAM}, {3, SLOT_RESERVED}, {4, SLOT_RESERVED}}, 0);
  m_wMemSize = 12;
  m_byCaps = kCapsCalendar;
}

// Stairway lighting switch: Trg, off-delay, pre-warning time, pre-warning period.
CBlockSLS::CBlockSLS() = default;
CBlockSLS::CBlockSLS(int) : CBlockTime(BLOCK_TYPE_SLS, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, SLOT_PARAM}, {3, SLOT_PARAM}, {4, SLOT_RESERVED}}, 0);
  m_wMemSize = 12;
  m_nTime1Base = 1;  // minutes
  m_nTime2Base = 2;  // T in seconds
  m_nOptL = 1;       // the standard pre-warning values
  m_nTime3Low = 15;  // pre-warning time, in the units of parameter 2
  m_nTime4Low = 1;   // pre-warning period, likewise
}

// Multiple function switch: Trg, R, permanent light, off-delay, pre-warning time and period.
CBlockMFS::CBlockMFS() = default;
CBlockMFS::CBlockMFS(int) : CBlockTime(BLOCK_TYPE_MFS, 3) {
  SetBlockSlotCodes(this,
                    {{2, SLOT_PARAM}, {3, SLOT_PARAM}, {4, SLOT_PARAM}, {5, SLOT_PARAM}, {6, SLOT_RESERVED}}, 0);
  m_wMemSize = 16;
}

// ---- calendar and clock blocks 410-413 -------------------------------------------

// Weekly timer: the three cam pins No1, No2, No3 are parameter pins.
CBlockWT::CBlockWT() { m_byCaps = kCapsCalendar; }
CBlockWT::CBlockWT(int) : CBlockTime(BLOCK_TYPE_WT, 3) {
  SetBlockSlotCodes(this,
                    {{0, SLOT_PARAM},
                     {1, SLOT_PARAM},
                     {2, SLOT_PARAM},
                     {3, SLOT_PARAM},
                     {4, SLOT_PARAM},
                     {5, SLOT_PARAM},
                     {6, kSlotCamTimes},
                     {7, kSlotCamTimes},
                     {8, kSlotCamTimes},
                     {9, kSlotCamPulse}},
                    0);
  m_wMemSize = 20;
  m_byCaps = kCapsCalendar;
  // A new weekly timer's cams neither switch on nor off.
  for (int nCam = 0; nCam < WT_CAM_COUNT; ++nCam) m_bCamOnDisabled[nCam] = m_bCamOffDisabled[nCam] = 1;
}

void CBlockWT::CopyTo(CBlockObj* pDest, BOOL bWithGeometry) {
  if (!pDest) return;
  CBlockTime::CopyTo(pDest, bWithGeometry);
  if (pDest == this || !pDest->IsKindOf(RUNTIME_CLASS(CBlockTime))) return;
  auto* pTime = static_cast<CBlockTime*>(pDest);
  for (int nCam = 0; nCam < WT_CAM_COUNT; ++nCam) {
    for (int nDay = 0; nDay < WT_DAYS_PER_WEEK; ++nDay) pTime->m_nCamDays[nCam][nDay] = m_nCamDays[nCam][nDay];
    pTime->m_nCamOn[nCam][0] = m_nCamOn[nCam][0];
    pTime->m_nCamOn[nCam][1] = m_nCamOn[nCam][1];
    pTime->m_bCamOnDisabled[nCam] = m_bCamOnDisabled[nCam];
    pTime->m_nCamOff[nCam][0] = m_nCamOff[nCam][0];
    pTime->m_nCamOff[nCam][1] = m_nCamOff[nCam][1];
    pTime->m_bCamOffDisabled[nCam] = m_bCamOffDisabled[nCam];
  }
}

// Yearly timer: one parameter pin No; on and off date 1 January.
CBlockYT::CBlockYT() { m_byCaps = kCapsCalendar; }
CBlockYT::CBlockYT(int) : CBlockTime(BLOCK_TYPE_YT, 1) {
  SetBlockSlotCodes(this,
                    {{0, SLOT_PARAM}, {1, SLOT_PARAM}, {2, SLOT_PARAM}, {3, SLOT_PARAM}, {4, SLOT_RESERVED},
                     {5, SLOT_RESERVED}},
                    0);
  m_wMemSize = 8;
  m_byCaps = kCapsCalendar;
  m_nTime1High = 1;  // on month
  m_nTime1Low = 1;   // on day
  m_nTime2High = 1;  // off month
  m_nTime2Low = 1;   // off day
}

// Astronomical clock: one parameter pin; the location words follow it.
CBlockAC::CBlockAC() { m_byCaps = kCapsAstro; }
CBlockAC::CBlockAC(int) : CBlockTime(BLOCK_TYPE_AC, 1) {
  SetBlockSlotCodes(this,
                    {{0, SLOT_PARAM},
                     {1, 89},
                     {2, 90},
                     {3, 91},
                     {4, 88},
                     {5, 89},
                     {6, 90},
                     {7, 91},
                     {8, 92},
                     {9, 93},
                     {11, SLOT_RESERVED}},
                    0);
  m_wMemSize = 16;
  m_byCaps = kCapsAstro;
  m_nTime1Base = 0;
  m_nTime2Base = 0;  // time zone 0
}

// Stopwatch: En, Lap, R, Par.
CBlockSW::CBlockSW() { m_byCaps = kCapsStopwatch; }
CBlockSW::CBlockSW(int) : CBlockTime(BLOCK_TYPE_SW, 4) {
  SetBlockSlotCodes(this, {{3, SLOT_PARAM}, {4, SLOT_RESERVED}}, 5);
  m_wMemSize = 16;
  m_byCaps = kCapsStopwatch;
  m_nTime1Base = 1;  // minutes
}
