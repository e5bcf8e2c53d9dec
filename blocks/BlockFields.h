// The block fields under the names of their places in the block record
// (m_nParam1 .. m_nParam23, m_nParamArr[10], ...), mapped onto the block
// model's own fields. This is the one map of record places to fields: the
// parameter pages and the program image codec (image/ImageBlockFields.h)
// both read and write through it.
//
//   record place      block field     record place      block field
//   ---------------   -------------   ---------------   -------------
//   m_nParam1         m_nOptC         m_nParam9         m_nOptO
//   m_nParam2         m_nOptA         m_nParam10        m_nOptP
//   m_nParam3         m_nOptB         m_nParam11        m_nOptQ
//   m_nParam4         m_nTime1Low     m_nParam12        m_nOptI
//   m_nParam5         m_nTime1High    m_nParam13        m_nOptR
//   m_nParam6         m_nTime1Base    m_nParam14        m_nSimValue
//   m_nParam7         m_nRef1Base     m_nParam15        m_nRef2Base
//   m_nParam8         m_nOptH         m_nParam16        m_nOptD
//   m_nParamArr[0]    m_nTime2Low     m_nParam17        m_nOptG
//   m_nParamArr[1]    m_nTime2High    m_nParam18        m_nOptF
//   m_nParamArr[2]    m_nTime2Base    m_nParam19        m_nOptE
//   m_nParamArr[3]    m_nPulseCount   m_nParam20        m_nStartValue
//   m_nParamArr[4]    m_nOptL         m_nParam21        m_nOptJ
//   m_nParamArr[5]    m_nTime3Low     m_nParam22        m_nOptK
//   m_nParamArr[6]    m_nTime3High    m_nParam23        m_nOptN
//   m_nParamArr[7]    m_nTime4Low     m_nMinValue       m_nMinValue
//   m_nParamArr[8]    m_nTime4High    m_nMaxValue       m_nMaxValue
//   m_nParamArr[9]    m_nOptM
//
// The reference flags of the four reference slots are m_nParam8, m_nParam12,
// m_nParam21 and m_nParam22.
#pragma once

#include <array>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockObj.h"

namespace blockfields {

inline int& Param1(CBlockObj& b) { return b.m_nOptC; }
inline int& Param2(CBlockObj& b) { return b.m_nOptA; }
inline int& Param3(CBlockObj& b) { return b.m_nOptB; }
inline int& Param4(CBlockObj& b) { return b.m_nTime1Low; }
inline int& Param5(CBlockObj& b) { return b.m_nTime1High; }
inline int& Param6(CBlockObj& b) { return b.m_nTime1Base; }
inline int& Param7(CBlockObj& b) { return b.m_nRef1Base; }
inline int& Param8(CBlockObj& b) { return b.m_nOptH; }

inline int& ParamArr(CBlockObj& b, int n) {
  switch (n) {
    case 0: return b.m_nTime2Low;
    case 1: return b.m_nTime2High;
    case 2: return b.m_nTime2Base;
    case 3: return b.m_nPulseCount;
    case 4: return b.m_nOptL;
    case 5: return b.m_nTime3Low;
    case 6: return b.m_nTime3High;
    case 7: return b.m_nTime4Low;
    case 8: return b.m_nTime4High;
    default: return b.m_nOptM;
  }
}

inline int& Param9(CBlockObj& b) { return b.m_nOptO; }
inline int& Param10(CBlockObj& b) { return b.m_nOptP; }
inline int& Param11(CBlockObj& b) { return b.m_nOptQ; }
inline int& Param12(CBlockObj& b) { return b.m_nOptI; }
inline int& Param13(CBlockObj& b) { return b.m_nOptR; }
inline int& Param14(CBlockObj& b) { return b.m_nSimValue; }
inline int& MinValue(CBlockObj& b) { return b.m_nMinValue; }
inline int& MaxValue(CBlockObj& b) { return b.m_nMaxValue; }
inline int& Param15(CBlockObj& b) { return b.m_nRef2Base; }
inline int& Param16(CBlockObj& b) { return b.m_nOptD; }
inline int& Param17(CBlockObj& b) { return b.m_nOptG; }
inline int& Param18(CBlockObj& b) { return b.m_nOptF; }
inline int& Param19(CBlockObj& b) { return b.m_nOptE; }
inline int& Param20(CBlockObj& b) { return b.m_nStartValue; }
inline int& Param21(CBlockObj& b) { return b.m_nOptJ; }
inline int& Param22(CBlockObj& b) { return b.m_nOptK; }
inline int& Param23(CBlockObj& b) { return b.m_nOptN; }

// The reference flag of reference slot n (0..3).
inline int& RefFlag(CBlockObj& b, int n) {
  switch (n) {
    case 0: return Param8(b);
    case 1: return Param12(b);
    case 2: return Param21(b);
    default: return Param22(b);
  }
}
inline int RefFlag(const CBlockObj& b, int n) { return RefFlag(const_cast<CBlockObj&>(b), n); }

// The analog area that an array's or a checksum's data lie in, from its
// m_nTime1Low: 0 AM, 1 AQ, any other value AI.
inline int DataArea(const CBlockObj& b) { return b.m_nTime1Low == 0 || b.m_nTime1Low == 1 ? b.m_nTime1Low : 2; }

// ---- the analog family's part, under the names of its record places -----------
inline int& AnalogPar1(CBlockAnalog& b) { return b.m_nSensor; }
inline int& AnalogPar2(CBlockAnalog& b) { return b.m_nRangeMin; }
inline int& AnalogPar3(CBlockAnalog& b) { return b.m_nRangeMax; }
inline double& AnalogDPar1(CBlockAnalog& b) { return b.m_dGain; }
inline int& AnalogPar4(CBlockAnalog& b) { return b.m_nOffset; }
inline int& AnalogPar5(CBlockAnalog& b) { return b.m_nThreshold1; }
inline int& AnalogPar6(CBlockAnalog& b) { return b.m_nThreshold2; }
inline int& AnalogPar7(CBlockAnalog& b) { return b.m_nDecimals; }
inline int& AnalogPar8(CBlockAnalog& b) { return b.m_nUnit; }
inline int& AnalogPar9(CBlockAnalog& b) { return b.m_nResolution; }
inline int& AnalogPar10(CBlockAnalog& b) { return b.m_nPiSet; }
inline double& AnalogDPar2(CBlockAnalog& b) { return b.m_dKC; }
inline int& AnalogPar11(CBlockAnalog& b) { return b.m_nTiCheck; }
inline int& AnalogPar12(CBlockAnalog& b) { return b.m_nTiMinutes; }
inline int& AnalogPar13(CBlockAnalog& b) { return b.m_nTiSeconds; }
inline int& AnalogPar14(CBlockAnalog& b) { return b.m_nOption2; }
// The two run-time values a sheet copies in and back (not stored): the
// output value and the block's second value (AWDOG's reference, AVGVAL's
// sample count).
inline int& CurValue1(CBlockAnalog& b) { return b.m_nAQ; }
inline int& CurValue2(CBlockAnalog& b) { return b.m_nAnalogState; }

// ---- the Modbus read/write blocks -----------------------------------------------------
inline BYTE& SlaveAddr(CBlockMR& b) { return b.m_byReq[CBlockMR::REQ_SLAVE]; }
inline BYTE& Command(CBlockMR& b) { return b.m_byReq[CBlockMR::REQ_COMMAND]; }
inline BYTE& Function(CBlockMR& b) { return b.m_byReq[CBlockMR::REQ_FUNCTION]; }
inline BYTE& WriteMode(CBlockMR& b) { return b.m_byReq[CBlockMR::REQ_WRITE_MODE]; }
inline int& Port(CBlockMR& b) { return b.m_nReq[CBlockMR::REQ_PORT]; }
inline int& DataArea(CBlockMR& b) { return b.m_nReq[CBlockMR::REQ_DATA_AREA]; }
inline WORD& RegAddr(CBlockMR& b) { return b.m_wReq[CBlockMR::REQ_REGISTER]; }
inline WORD& Count(CBlockMR& b) { return b.m_wReq[CBlockMR::REQ_COUNT]; }
inline WORD& Data1(CBlockMR& b) { return b.m_wReq[CBlockMR::REQ_DATA1]; }
inline WORD& Data2(CBlockMR& b) { return b.m_wReq[CBlockMR::REQ_DATA2]; }
inline WORD& DataAddr(CBlockMR& b) { return b.m_wReq[CBlockMR::REQ_DATA_ADDRESS]; }
inline CString& StrData1(CBlockMR& b) { return b.m_strCoils[0]; }
inline CString& StrData2(CBlockMR& b) { return b.m_strCoils[1]; }

// ---- the WiFi blocks ---------------------------------------------------------------------
inline int& WifiMode(CBlockWIFI& b) { return b.m_nWifi[CBlockWIFI::WIFI_MODE]; }
inline int& WifiId(CBlockWIFI& b) { return b.m_nWifi[CBlockWIFI::WIFI_ID]; }
inline int& WifiBlockKind(CBlockWIFI& b) { return b.m_nWifi[CBlockWIFI::WIFI_KIND]; }
inline int& WifiBlockIndex(CBlockWIFI& b) { return b.m_nWifi[CBlockWIFI::WIFI_BLOCK]; }

// Every entry with its place in the record: the index of the int among the
// record's ints that follow the block's two reserved ints after the output count (the first part, up to
// m_nMaxValue), or among those after the pin kinds (the second part; the
// location text between m_nParam19 and m_nParam20 is not counted).
struct FieldPlace {
  const char* pszName;
  int nPart;   // 0: the first part, 1: the second
  int nIndex;  // int index within the part
  int& (*pGet)(CBlockObj&);
};

inline const std::array<FieldPlace, 40>& FieldPlaces() {
  static const std::array<FieldPlace, 40> kPlaces = {{
      {"m_nParam1", 0, 2, Param1},
      {"m_nParam2", 0, 3, Param2},
      {"m_nParam3", 0, 4, Param3},
      {"m_nParam4", 0, 5, Param4},
      {"m_nParam5", 0, 6, Param5},
      {"m_nParam6", 0, 7, Param6},
      {"m_nParam7", 0, 8, Param7},
      {"m_nParam8", 0, 9, Param8},
      {"m_nParamArr[0]", 0, 10, [](CBlockObj& b) -> int& { return ParamArr(b, 0); }},
      {"m_nParamArr[1]", 0, 11, [](CBlockObj& b) -> int& { return ParamArr(b, 1); }},
      {"m_nParamArr[2]", 0, 12, [](CBlockObj& b) -> int& { return ParamArr(b, 2); }},
      {"m_nParamArr[3]", 0, 13, [](CBlockObj& b) -> int& { return ParamArr(b, 3); }},
      {"m_nParamArr[4]", 0, 14, [](CBlockObj& b) -> int& { return ParamArr(b, 4); }},
      {"m_nParamArr[5]", 0, 15, [](CBlockObj& b) -> int& { return ParamArr(b, 5); }},
      {"m_nParamArr[6]", 0, 16, [](CBlockObj& b) -> int& { return ParamArr(b, 6); }},
      {"m_nParamArr[7]", 0, 17, [](CBlockObj& b) -> int& { return ParamArr(b, 7); }},
      {"m_nParamArr[8]", 0, 18, [](CBlockObj& b) -> int& { return ParamArr(b, 8); }},
      {"m_nParamArr[9]", 0, 19, [](CBlockObj& b) -> int& { return ParamArr(b, 9); }},
      {"m_nParam9", 0, 20, Param9},
      {"m_nParam10", 0, 21, Param10},
      {"m_nParam11", 0, 22, Param11},
      {"m_nRefId[0]", 0, 23, [](CBlockObj& b) -> int& { return b.m_nRefId[0]; }},
      {"m_nParam12", 0, 24, Param12},
      {"m_nRefId[1]", 0, 25, [](CBlockObj& b) -> int& { return b.m_nRefId[1]; }},
      {"m_nSlotCount", 0, 26, [](CBlockObj& b) -> int& { return b.m_nSlotCount; }},
      {"m_nParam13", 0, 27, Param13},
      {"m_nParam14", 0, 28, Param14},
      {"m_nMinValue", 0, 29, MinValue},
      {"m_nMaxValue", 0, 30, MaxValue},
      {"m_nParam15", 1, 0, Param15},
      {"m_nParam16", 1, 1, Param16},
      {"m_nParam17", 1, 2, Param17},
      {"m_nParam18", 1, 3, Param18},
      {"m_nParam19", 1, 4, Param19},
      {"m_nParam20", 1, 5, Param20},
      {"m_nParam21", 1, 6, Param21},
      {"m_nRefId[2]", 1, 7, [](CBlockObj& b) -> int& { return b.m_nRefId[2]; }},
      {"m_nParam22", 1, 8, Param22},
      {"m_nRefId[3]", 1, 9, [](CBlockObj& b) -> int& { return b.m_nRefId[3]; }},
      {"m_nParam23", 1, 10, Param23},
  }};
  return kPlaces;
}

}  // namespace blockfields
