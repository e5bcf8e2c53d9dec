// The block fields the program image is made from, under the names the
// image format uses. The record-place names come from the one map of
// blocks/BlockFields.h; every record
// encoder reads through these accessors (references, so that the image
// decoder can write through the same layer).
//
//   image name              block field                   meaning
//   ----------------------  ----------------------------  ------------------------------------------
//   Retentive               m_nOptA                       "Retentivity" (head flag bit 7)
//   Protected               m_nOptB                       "Protection Active" (bit 6 when 0)
//   RefFlag(n), n = 0..3    m_nOptH, m_nOptI, m_nOptJ,    parameter n+1 takes its value from
//                           m_nOptK                       m_pRefBlock[n]
//   Par1, Par1Sub           m_nTime1High, m_nTime1Low     parameter 1: major (h/m/s, month, V1 ...),
//                                                         minor (m/s/hundredths, day, operator ...)
//   TimeBase1, RefTimeBase1 m_nTime1Base, m_nRef1Base     time base of parameter 1 / of its reference
//   Par2, Par2Sub           m_nTime2High, m_nTime2Low     parameter 2
//   TimeBase2, RefTimeBase2 m_nTime2Base, m_nRef2Base     (astronomical clock: time zone in TimeBase2)
//   Par3, Par3Sub           m_nTime3High, m_nTime3Low     parameter 3 (time base of parameter 2)
//   Par4, Par4Sub           m_nTime4High, m_nTime4Low     parameter 4 (time base of parameter 2)
//   ParCount                m_nPulseCount                 pulse cycles (405), message priority (810)
//   ParMode                 m_nOptL                       pre-warning, acknowledge (810), reset
//                                                         option (821, 823), output mode (801)
//   ParWord                 m_nOptN                       truth table (830), register word (812)
//   ParByte                 m_nOptO                       S/R priority (809), output at En=0 (815)
//   BitIndex                m_nOptM                       output bit of the shift register (812)
//   OptA                    m_nOptC                       monthly (411), transmit end flag (855)
//   OptB                    m_nOptD                       pulse output (410, 411), receive end flag (855)
//   OptC                    m_nOptE                       yearly (411), transmit start flag (855)
//   AuxA, AuxB              m_nOptG, m_nOptF              on year / off year (411), receive /
//                                                         transmit address (855)
//   StartValue              m_nStartValue                 start value (800, 848)
//   ParValue                m_dAmp                        "Amp" of the arithmetic blocks
//   ItemCount               m_nTime1High                  data log item count
//   analog: LimitLow/High   m_nRangeMin, m_nRangeMax
//           ParamA, ParamB  m_nThreshold1, m_nThreshold2
//           Kc, TiMin/TiSec m_dKC, m_nTiMinutes, m_nTiSeconds
//           ParamSet        m_nPiSet
//           OutputMode      m_nOption2                    PI direction (not 0: down), PWM output
//   Modbus: ParamLo         m_byReq[REQ_SLAVE]            slave address (low byte of slot 55)
//           Function        m_byReq[REQ_FUNCTION]
//           WriteMode       m_byReq[REQ_WRITE_MODE]
//           ModeLow         m_nReq[REQ_PORT]              master port (low byte of slot 86)
//           Word(0..3)      m_wReq[REGISTER, COUNT, DATA1, DATA2]
//   WiFi:   Mode, A, B, C   m_nWifi[MODE, ID, KIND, BLOCK]
//   weekly timer cams       m_nCamDays, m_nCamOn, m_bCamOnDisabled, m_nCamOff, m_bCamOffDisabled
//   high-speed input        CBlockIn::m_nInputOption
//   message text: cells     m_strCell (set 1), m_strCell2 (set 2) [line 0-4][column 0-24]
//                 elements  m_aWidgets (set 1), m_aWidgets2 (set 2) [line 1-4 at 0-3]
//                 settings  m_nSetting: 1-2 set enabled, 3-4 ticker mode, 5-12 ticker
//                           line (5 + 2 x (line - 1) + set), by character set 0, 1
//                 priority  ParCount; acknowledge ParMode
//
// Message index: the block model keeps no field for a message text's position
// in the image; the codec keeps it itself (CFenraCoreRule::GetMessageIndex).
#pragma once

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockObj.h"
#include "blocks/BlockTime.h"

namespace imagefields {

inline int& Retentive(CBlockObj& b) { return blockfields::Param2(b); }
inline int& Protected(CBlockObj& b) { return blockfields::Param3(b); }

inline int& RefFlag(CBlockObj& b, int n) { return blockfields::RefFlag(b, n); }
// A parameter reference that is in effect: its flag is set and the block it
// names exists. A flag without a block counts as the parameter's constant.
inline CBlockObj* ActiveRef(CBlockObj& b, int n) { return RefFlag(b, n) ? b.m_pRefBlock[n] : nullptr; }

inline int& Par1(CBlockObj& b) { return blockfields::Param5(b); }
inline int& Par1Sub(CBlockObj& b) { return blockfields::Param4(b); }
inline int& TimeBase1(CBlockObj& b) { return blockfields::Param6(b); }
inline int& RefTimeBase1(CBlockObj& b) { return blockfields::Param7(b); }
inline int& Par2(CBlockObj& b) { return blockfields::ParamArr(b, 1); }
inline int& Par2Sub(CBlockObj& b) { return blockfields::ParamArr(b, 0); }
inline int& TimeBase2(CBlockObj& b) { return blockfields::ParamArr(b, 2); }
inline int& RefTimeBase2(CBlockObj& b) { return blockfields::Param15(b); }
inline int& Par3(CBlockObj& b) { return blockfields::ParamArr(b, 6); }
inline int& Par3Sub(CBlockObj& b) { return blockfields::ParamArr(b, 5); }
inline int& Par4(CBlockObj& b) { return blockfields::ParamArr(b, 8); }
inline int& Par4Sub(CBlockObj& b) { return blockfields::ParamArr(b, 7); }

inline int& ParCount(CBlockObj& b) { return blockfields::ParamArr(b, 3); }
inline int& ParMode(CBlockObj& b) { return blockfields::ParamArr(b, 4); }
inline int& ParWord(CBlockObj& b) { return blockfields::Param23(b); }
inline int& ParByte(CBlockObj& b) { return blockfields::Param9(b); }
inline int& BitIndex(CBlockObj& b) { return blockfields::ParamArr(b, 9); }
inline int& OptA(CBlockObj& b) { return blockfields::Param1(b); }
inline int& OptB(CBlockObj& b) { return blockfields::Param16(b); }
inline int& OptC(CBlockObj& b) { return blockfields::Param19(b); }
inline int& AuxA(CBlockObj& b) { return blockfields::Param17(b); }
inline int& AuxB(CBlockObj& b) { return blockfields::Param18(b); }
inline int& StartValue(CBlockObj& b) { return blockfields::Param20(b); }
inline double& ParValue(CBlockObj& b) { return b.m_dAmp; }
inline int& ItemCount(CBlockObj& b) { return blockfields::Param5(b); }

// Analog family.
inline int& Sensor(CBlockAnalog& b) { return b.m_nSensor; }
inline int& LimitLow(CBlockAnalog& b) { return b.m_nRangeMin; }
inline int& LimitHigh(CBlockAnalog& b) { return b.m_nRangeMax; }
inline double& Gain(CBlockAnalog& b) { return b.m_dGain; }
inline int& Offset(CBlockAnalog& b) { return b.m_nOffset; }
inline int& ParamA(CBlockAnalog& b) { return b.m_nThreshold1; }
inline int& ParamB(CBlockAnalog& b) { return b.m_nThreshold2; }
inline int& Decimals(CBlockAnalog& b) { return b.m_nDecimals; }
inline double& Kc(CBlockAnalog& b) { return b.m_dKC; }
inline int& TiMin(CBlockAnalog& b) { return b.m_nTiMinutes; }
inline int& TiSec(CBlockAnalog& b) { return b.m_nTiSeconds; }
inline int& ParamSet(CBlockAnalog& b) { return b.m_nPiSet; }
inline int& OutputMode(CBlockAnalog& b) { return b.m_nOption2; }

// Modbus read and write.
inline BYTE& ModbusParamLo(CBlockMR& b) { return b.m_byReq[CBlockMR::REQ_SLAVE]; }
inline BYTE& ModbusFunction(CBlockMR& b) { return b.m_byReq[CBlockMR::REQ_FUNCTION]; }
inline BYTE& ModbusWriteMode(CBlockMR& b) { return b.m_byReq[CBlockMR::REQ_WRITE_MODE]; }
inline int& ModbusModeLow(CBlockMR& b) { return b.m_nReq[CBlockMR::REQ_PORT]; }
inline WORD& ModbusWord(CBlockMR& b, int n) { return b.m_wReq[n]; }  // 0..3: register, count, data 1, data 2

// WiFi.
inline int& WifiMode(CBlockWIFI& b) { return b.m_nWifi[CBlockWIFI::WIFI_MODE]; }
inline int& WifiA(CBlockWIFI& b) { return b.m_nWifi[CBlockWIFI::WIFI_ID]; }
inline int& WifiB(CBlockWIFI& b) { return b.m_nWifi[CBlockWIFI::WIFI_KIND]; }
inline int& WifiC(CBlockWIFI& b) { return b.m_nWifi[CBlockWIFI::WIFI_BLOCK]; }

// Weekly timer cams (cam 0..2; days 0 = Sunday .. 6).
inline int& CamDay(CBlockTime& b, int nCam, int nDay) { return b.m_nCamDays[nCam][nDay]; }
inline int& CamOn(CBlockTime& b, int nCam, int n) { return b.m_nCamOn[nCam][n]; }  // n 0 hour, 1 minute
inline int& OnDisabled(CBlockTime& b, int nCam) { return b.m_bCamOnDisabled[nCam]; }
inline int& CamOff(CBlockTime& b, int nCam, int n) { return b.m_nCamOff[nCam][n]; }
inline int& OffDisabled(CBlockTime& b, int nCam) { return b.m_bCamOffDisabled[nCam]; }

// Digital input.
inline int& HighSpeed(CBlockIn& b) { return b.m_nInputOption; }

// Message texts (nSet 0 or 1, nLine 1-4, nColumn 1-24).
inline CString& Cell(CBlockMSGTEXT& b, int nSet, int nLine, int nColumn) {
  return nSet == 0 ? b.m_strCell[nLine][nColumn] : b.m_strCell2[nLine][nColumn];
}
inline CArray<CWidget*, CWidget*>& Widgets(CBlockMSGTEXT& b, int nSet, int nLine) {
  return nSet == 0 ? b.m_aWidgets[nLine - 1] : b.m_aWidgets2[nLine - 1];
}
inline int& CharSetEnabled(CBlockMSGTEXT& b, int nSet) { return b.m_nSetting[1 + nSet]; }
inline int& TickerMode(CBlockMSGTEXT& b, int nSet) { return b.m_nSetting[3 + nSet]; }
inline int& TickerLine(CBlockMSGTEXT& b, int nLine, int nSet) { return b.m_nSetting[5 + 2 * (nLine - 1) + nSet]; }

}  // namespace imagefields
