// The function block types of the image, one case each: the fields of the
// block that its record reads, set to values that show each of them, and the
// record expected in each device series. Each case places its block as B3
// after three NOT gates (own index 3), wires input I3 (operand 0x0002) to pin
// 0 where the record starts with a pin (analog input AI3 where that pin takes
// an analog value, as the editor wires it: Pin0Source), and clears retentivity and protection
// (flag byte 0x40 where the flags are built).
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockTime.h"
#include "document/BlockKinds.h"
#include "image/ImageCodes.h"

namespace everytype {

// refs[k] is the block numbered 9000 + k (k = 0, 1, 2).
using Setup = void (*)(CBlockObj& b, CBlockObj* const* refs);

struct TypeCase {
  int nType;
  bool bWirePin0;
  Setup setup;
  const char* older;
  const char* newer;  // nullptr: the same bytes as the older series
};

inline CBlockAnalog& A(CBlockObj& b) { return static_cast<CBlockAnalog&>(b); }
// A Modbus request in the automatic writing mode from data area nArea at
// nDataAddr, whose data words are those the page makes of them; no poll
// cycle.
inline void Request(CBlockObj& b, BYTE bySlave, BYTE byFunction, int nPort, std::array<WORD, 4> words, int nArea,
                    int nDataAddr) {
  auto& m = static_cast<CBlockMR&>(b);
  m.m_nReq[CBlockMR::REQ_DATA_AREA] = nArea;
  m.m_wReq[CBlockMR::REQ_DATA_ADDRESS] = static_cast<WORD>(nDataAddr);
  m.m_byReq[CBlockMR::REQ_SLAVE] = bySlave;
  m.m_byReq[CBlockMR::REQ_FUNCTION] = byFunction;
  m.m_byReq[CBlockMR::REQ_WRITE_MODE] = 0;
  m.m_nReq[CBlockMR::REQ_PORT] = nPort;
  for (int i = 0; i < 4; ++i) m.m_wReq[i] = words[i];
  b.m_nTime1Base = 0;
}
inline CBlockWIFI& W(CBlockObj& b) { return static_cast<CBlockWIFI&>(b); }

inline void Ref(CBlockObj& b, int n, CBlockObj* pRef) {
  int* flags[] = {&b.m_nOptH, &b.m_nOptI, &b.m_nOptJ, &b.m_nOptK};
  *flags[n] = 1;
  b.m_pRefBlock[n] = pRef;
}

inline void None(CBlockObj&, CBlockObj* const*) {}

// One value of the "hundredths" form in the 4-byte parameter of the
// single-operand arithmetic blocks.
template <int Hundredths>
inline void Amp(CBlockObj& b, CBlockObj* const*) {
  b.m_dAmp = Hundredths / 100.0;
}

// Logic gates: pin 1 open, pin 2 open and inverted, pin 3 wired inverted.
inline void GatePins(CBlockObj& b, CBlockObj* const*) {
  b.m_bPinInvert[2] = TRUE;
  if (b.m_nInputs > 3) {
    b.m_nSrcId[3] = 102;
    b.m_bPinInvert[3] = TRUE;
  }
}
inline void XorPins(CBlockObj& b, CBlockObj* const*) { b.m_bPinInvert[1] = TRUE; }

const TypeCase kCases[] = {
    // ---- logic gates: operands only, the map word as the head ----
    {300, true, GatePins, "01 00 02 00 FF FF 00 F4 02 04 FF FF", nullptr},
    {301, true, GatePins, "07 00 02 00 FF FF 00 F4 02 04 FF FF", nullptr},
    {302, true, GatePins, "04 00 02 00 FF FF 00 F4 02 04 FF FF", nullptr},
    {303, true, GatePins, "08 00 02 00 FF FF 00 F4 02 04 FF FF", nullptr},
    {304, true, GatePins, "02 00 02 00 FF FF 00 F4 02 04 FF FF", nullptr},
    {305, true, GatePins, "05 00 02 00 FF FF 00 F4 02 04 FF FF", nullptr},
    {306, true, XorPins, "06 00 02 00 00 F4 FF FF", nullptr},
    {307, true, None, "03 00 02 00", nullptr},

    // ---- timers 400-409: time words, 58, own index ----
    {400, true,
     [](CBlockObj& b, CBlockObj* const*) {  // 2:30 m:s -> 150 + 0x8000
       b.m_nTime1High = 2, b.m_nTime1Low = 30, b.m_nTime1Base = 1;
     },
     "21 40 02 00 96 80 03 00", nullptr},
    {401, true,
     [](CBlockObj& b, CBlockObj* const*) {  // 1:05 h:m -> 65 + 0xC000; pin 1 open inverted
       b.m_nTime1High = 1, b.m_nTime1Low = 5, b.m_nTime1Base = 0;
       b.m_bPinInvert[1] = TRUE;
     },
     "22 40 02 00 00 F4 41 C0 03 00 00 00", nullptr},
    {402, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // 10.50 s; parameter 2 from B2 in h:m
       b.m_nTime1High = 10, b.m_nTime1Low = 50, b.m_nTime1Base = 2;
       b.m_nTime2High = 9, b.m_nTime2Low = 9, b.m_nTime2Base = 2;
       Ref(b, 1, refs[2]);
       b.m_nRef2Base = 0;
     },
     "2F 50 02 00 1A 44 02 C0 03 00 00 00", nullptr},
    {403, true,
     [](CBlockObj& b, CBlockObj* const*) {  // 0.01 s; pin 1 wired from I3, inverted
       b.m_nTime1High = 0, b.m_nTime1Low = 1, b.m_nTime1Base = 2;
       b.m_nSrcId[1] = 102;
       b.m_bPinInvert[1] = TRUE;
     },
     "27 40 02 00 02 04 01 40 03 00 00 00", nullptr},
    {404, true,
     [](CBlockObj& b, CBlockObj* const*) {  // 99:59 m:s; protected: bit 6 clear
       b.m_nTime1High = 99, b.m_nTime1Low = 59, b.m_nTime1Base = 1;
       b.m_nOptB = 1;
     },
     "2A 00 02 00 6F 97 03 00", nullptr},
    {405, true,
     [](CBlockObj& b, CBlockObj* const*) {  // 0.50 s, 1.00 s, one pulse cycle
       b.m_nTime1High = 0, b.m_nTime1Low = 50, b.m_nTime1Base = 2;
       b.m_nTime2High = 1, b.m_nTime2Low = 0, b.m_nTime2Base = 2;
       b.m_nPulseCount = 0;
     },
     "33 40 02 00 FF FF 32 40 64 40 01 00 03 00 00 00", nullptr},
    {406, true,
     [](CBlockObj& b, CBlockObj* const*) {  // 2:00 h:m, 0:30 m:s
       b.m_nTime1High = 2, b.m_nTime1Low = 0, b.m_nTime1Base = 0;
       b.m_nTime2High = 0, b.m_nTime2Low = 30, b.m_nTime2Base = 1;
     },
     "2D 40 02 00 FF FF 78 C0 1E 80 03 00", nullptr},
    {407, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // parameter 1 from B2 in s:1/100; 0.10 s
       b.m_nTime1High = 5, b.m_nTime1Low = 0, b.m_nTime1Base = 2;
       Ref(b, 0, refs[2]);
       b.m_nRef1Base = 2;
       b.m_nTime2High = 0, b.m_nTime2Low = 10, b.m_nTime2Base = 2;
     },
     "30 60 02 00 02 40 0A 40 03 00 00 00", nullptr},
    {408, true,
     [](CBlockObj& b, CBlockObj* const*) {  // parameters 2-4; 3 and 4 in parameter 2's base
       b.m_nTime1High = 5, b.m_nTime1Low = 0, b.m_nTime1Base = 1;
       b.m_nTime2High = 1, b.m_nTime2Low = 0, b.m_nTime2Base = 2;
       b.m_nTime3High = 0, b.m_nTime3Low = 15;
       b.m_nTime4High = 0, b.m_nTime4Low = 1;
     },
     "31 40 02 00 64 40 0F 40 01 40 03 00", nullptr},
    {409, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // all four from blocks; retentive: bits 7, 5-2
       b.m_nOptA = 1;
       Ref(b, 0, refs[2]);
       b.m_nRef1Base = 0;
       Ref(b, 1, refs[1]);
       b.m_nRef2Base = 1;
       Ref(b, 2, refs[0]);
       Ref(b, 3, refs[2]);
       b.m_nTime2Base = 2;  // a reference takes its own base, not this one
     },
     "32 FC 02 00 FF FF 02 C0 01 80 00 80 02 80 03 00", nullptr},

    // ---- calendar blocks ----
    {410, false,
     [](CBlockObj& b, CBlockObj* const*) {
       auto& t = static_cast<CBlockTime&>(b);
       for (int cam = 0; cam < 3; ++cam) {
         t.m_bCamOnDisabled[cam] = cam > 0;
         t.m_bCamOffDisabled[cam] = cam > 0;
         for (int d = 0; d < 7; ++d) t.m_nCamDays[cam][d] = cam == 0 || (cam == 2 && d == 6);
       }
       t.m_nCamOn[0][0] = 0, t.m_nCamOn[0][1] = 0;     // 0:00
       t.m_nCamOff[0][0] = 23, t.m_nCamOff[0][1] = 59;  // 1439
       t.m_nOptD = 1;                                   // pulse output: newer series only
     },
     "24 40 00 00 9F 05 FF FF FF FF FF FF FF FF 7F 00 40 00 03 00",
     "24 40 00 00 9F 05 FF FF FF FF FF FF FF FF 7F 00 40 01 03 00"},
    {411, false,
     [](CBlockObj& b, CBlockObj* const*) {  // 31.12 to 1.1, years 2025-2026, pulse
       b.m_nTime1Low = 31, b.m_nTime1High = 12;
       b.m_nTime2Low = 1, b.m_nTime2High = 1;
       b.m_nOptC = 0, b.m_nOptE = 0, b.m_nOptD = 1;
       b.m_nOptG = 2025, b.m_nOptF = 2026;
     },
     "2E 40 1F 0C 01 01 03 00", "2E 40 1F 0C E9 07 01 01 EA 07 01 00 03 00"},
    {412, false,
     [](CBlockObj& b, CBlockObj* const*) {  // west 5 6' 7", north 50 51' 52", GMT+12
       b.m_nTime1High = 1, b.m_nTime2High = 5, b.m_nTime3High = 6, b.m_nTime4High = 7;
       b.m_nTime1Low = 0, b.m_nTime2Low = 50, b.m_nTime3Low = 51, b.m_nTime4Low = 52;
       b.m_nTime2Base = 12;
     },
     "28 40 07 06 05 01 34 33 32 00 0C 00 00 00 00 00", nullptr},
    {413, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1Base = 0; },
     "48 40 02 00 FF FF FF FF 03 00 00 00 00 00 00 00", nullptr},

    // ---- counters, triggers, analog family ----
    {800, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // on 999999, off from B1
       b.m_nTime1High = 999999;
       b.m_nTime2High = 5;
       Ref(b, 1, refs[1]);
       b.m_nStartValue = 0;
     },
     "2B 50 02 00 FF FF FF FF 3F 42 0F 00 01 00 00 00 03 80 00 00 00 00 00 00",
     "2B 50 02 00 FF FF FF FF 3F 42 0F 00 01 00 00 00 00 00 00 00 00 00 00 00"},
    {801, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // interval 1:30, time from B2 (newer series)
       b.m_nOptA = 0;
       b.m_nTime2High = 1, b.m_nTime2Low = 30;
       b.m_nTime1High = 4, b.m_nTime1Low = 0;
       Ref(b, 0, refs[2]);
       b.m_nOptL = 0;
     },
     "29 60 02 00 FF FF FF FF 3C 00 00 00 04 00 00 00 03 00 00 00 00 00 00 00",
     "29 60 02 00 FF FF FF FF 5A 00 00 00 02 00 00 00 00 00 03 00 00 00 00 00"},
    {802, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // gate time 2.50 s, or B2 (newer series)
       b.m_nTime1High = 10, b.m_nTime1Low = 5;
       b.m_nTime2High = 2, b.m_nTime2Low = 50;
       Ref(b, 0, refs[2]);
     },
     "2C 60 02 00 0A 00 05 00 FA 40 03 00 00 00 00 00", "2C 60 02 00 0A 00 05 00 02 40 03 00 00 00 00 00"},
    {803, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // threshold A from B2 in the newer series
       A(b).m_nThreshold1 = 200, A(b).m_nThreshold2 = 100;
       A(b).m_dGain = 1.0, A(b).m_nOffset = 0, A(b).m_nDecimals = 0;
       Ref(b, 0, refs[2]);
     },
     "36 60 02 00 FF FF C8 00 64 00 64 00 00 00 00 00 03 80 00 00 00 00 00 00",
     "36 60 02 00 FF FF 02 00 64 00 64 00 00 00 00 00 03 80 00 00 00 00 00 00"},
    {804, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // off threshold from B2 in the newer series
       A(b).m_nThreshold1 = 1000, A(b).m_nThreshold2 = 500;
       A(b).m_dGain = 0.5, A(b).m_nOffset = 10, A(b).m_nDecimals = 2;
       Ref(b, 1, refs[2]);
     },
     "35 50 02 00 E8 03 F4 01 32 00 0A 00 02 00 03 80", "35 50 02 00 E8 03 02 00 32 00 0A 00 02 00 03 80"},
    {805, true,
     [](CBlockObj& b, CBlockObj* const*) {
       A(b).m_dGain = 2.5, A(b).m_nOffset = -100, A(b).m_nDecimals = 1;
     },
     "42 40 02 00 FA 00 9C FF 01 00 03 80", nullptr},
    {806, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // the newer series moves every field
       A(b).m_nThreshold1 = 40, A(b).m_nThreshold2 = 30;
       A(b).m_dGain = 1.0, A(b).m_nOffset = 5, A(b).m_nDecimals = 1;
       Ref(b, 0, refs[2]);
     },
     "39 60 02 00 FF FF 1E 00 64 00 05 00 01 00 03 00 00 00 00 00",
     "39 60 02 00 FF FF 02 00 1E 00 64 00 05 00 01 00 03 00 00 00"},
    {807, true,
     [](CBlockObj& b, CBlockObj* const*) {  // A + B = -6: low word 0xFFFA, high word 0xFFFF
       A(b).m_nThreshold1 = -10, A(b).m_nThreshold2 = 4;
       A(b).m_dGain = 0.0, A(b).m_nOffset = 1, A(b).m_nDecimals = 0;
     },
     "3A 40 02 00 F6 FF FA FF 00 00 01 00 00 00 FF FF", nullptr},
    {808, true, None, "25 40 02 00 FF FF 03 00", nullptr},
    {809, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nOptO = 0; },
     "23 40 02 00 FF FF FF FF 00 00 03 00", nullptr},
    {810, true,
     [](CBlockObj& b, CBlockObj* const*) {  // acknowledge, priority 15, first message
       b.m_nOptL = 1, b.m_nPulseCount = 15;
     },
     "34 40 02 00 8F 00 03 00", nullptr},
    {811, false, None, "37 40", nullptr},
    {812, true,
     [](CBlockObj& b, CBlockObj* const*) {
       b.m_nOptM = 15, b.m_nOptN = 2;
     },
     "38 40 02 00 FF FF FF FF 00 80 03 00", "38 40 02 00 FF FF FF FF 00 80 02 00 00 00 00 00"},
    {813, true,
     [](CBlockObj& b, CBlockObj* const*) {  // slave 2, function 3, register 100, count 10, AQ7 (571)
       Request(b, 2, 3, 0, {100, 10, 571, 0}, 1, 7);
     },
     "3B 00 02 00 FF FF 02 03 64 00 0A 00 3B 02 00 00 00 00",
     "3B 00 02 00 FF FF 02 03 64 00 0A 00 3B 02 FF FF 00 00"},
    {814, true,
     [](CBlockObj& b, CBlockObj* const*) {  // function 5 in automatic mode from I1: data word 1
       Request(b, 1, 5, 1, {20, 1, 1, 0}, 2, 1);
     },
     "3C 00 02 00 FF FF 01 05 14 00 01 00 01 00 00 00 01 00",
     "3C 00 02 00 FF FF 01 05 14 00 01 00 01 00 00 00 01 00 FF FF FF FF"},
    {815, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // V1 from B2; operators 3, 2, 1; priorities M, H, L; packed byte 0x49
       Ref(b, 0, refs[2]);
       b.m_nTime1High = 9, b.m_nTime2High = 1, b.m_nTime3High = 2, b.m_nTime4High = 3;
       b.m_nTime1Low = 3, b.m_nTime2Low = 2, b.m_nTime3Low = 1, b.m_nTime4Low = 0;
       b.m_nOptO = 1, b.m_nTime2Base = 2, b.m_nTime1Base = 1;
       A(b).m_nDecimals = 0;
     },
     "44 60 02 00 02 00 01 00 02 00 03 00 03 02 01 49 00 00 00 00", nullptr},
    {816, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // V2 from B2, V4 from B1
       b.m_nTime1High = 100, b.m_nTime3High = 300;
       Ref(b, 1, refs[2]);
       Ref(b, 3, refs[1]);
       A(b).m_nDecimals = 3;
     },
     "40 54 02 00 FF FF FF FF 64 00 02 00 2C 01 01 00 03 00 00 00", nullptr},
    {817, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // level 2 from B1
       A(b).m_nThreshold1 = 0;
       Ref(b, 1, refs[1]);
       b.m_nTime2High = 2000, b.m_nTime3High = 20, b.m_nTime1High = 10;
       A(b).m_dGain = 1.0, A(b).m_nOffset = 0, A(b).m_nDecimals = 2;
     },
     "41 50 02 00 FF FF FF FF 00 00 01 00 D0 07 14 00 0A 00 64 00 00 00 02 00 00 00 00 00", nullptr},
    {818, true,
     [](CBlockObj& b, CBlockObj* const*) {  // upwards: '+'; Ti 1:30
       A(b).m_nThreshold1 = 100, A(b).m_nThreshold2 = 50;
       A(b).m_dKC = 0.5, A(b).m_nTiMinutes = 1, A(b).m_nTiSeconds = 30;
       A(b).m_nRangeMin = 0, A(b).m_nRangeMax = 1000;
       A(b).m_dGain = 1.0, A(b).m_nOffset = -1, A(b).m_nOption2 = 0, A(b).m_nDecimals = 1;
       A(b).m_nPiSet = 0;
     },
     "43 40 02 00 FF FF FF FF 64 00 32 00 32 00 5A 80 00 00 E8 03 64 00 FF FF 2B 01 00 00", nullptr},
    {819, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // period from B2 in m:s; sensor 4 -> 0
       Ref(b, 0, refs[2]);
       b.m_nRef1Base = 1;
       A(b).m_dGain = 0.1, A(b).m_nOffset = 0, A(b).m_nThreshold1 = 0, A(b).m_nThreshold2 = 100;
       A(b).m_nOption2 = 2, A(b).m_nSensor = 4, A(b).m_nDecimals = 0;
     },
     "3E 60 02 00 FF FF 02 80 0A 00 00 00 00 00 64 00 02 00 00 00 00 00 00 00", nullptr},
    {820, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1Base = 0; }, "47 40 02 00 03 00 00 00", nullptr},
    {821, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // a reference block without its flag: body only
       b.m_pRefBlock[0] = refs[2];
       b.m_nTime1High = 2, b.m_nOptL = 3;
     },
     "46 40 02 00 FF FF FF FF 02 00 03 00 00 00 00 00", nullptr},
    {822, true,
     [](CBlockObj& b, CBlockObj* const*) {  // 2 x 8 + (4 - 3)
       b.m_nTime1High = 2, b.m_nTime1Base = 3, b.m_nTime1Low = 100;
     },
     "45 40 02 00 FF FF FF FF 11 00 64 00 00 00 00 00", nullptr},
    {823, true,
     [](CBlockObj& b, CBlockObj* const* refs) {
       Ref(b, 0, refs[1]);
       b.m_nOptL = 0, b.m_nTime1Low = 0;
     },
     "3D 60 02 00 FF FF 01 00 00 FF 02 00 00 00 00 00", nullptr},
    {824, true,
     [](CBlockObj& b, CBlockObj* const*) {  // mode 2: 98 gives 1, 101 gives B + 1
       W(b).m_nWifi[0] = 2, W(b).m_nWifi[1] = 5, W(b).m_nWifi[2] = 6, W(b).m_nWifi[3] = 7;
     },
     "64 40 02 00 02 01 06 07 07 00 00 00", nullptr},
    {825, true,
     [](CBlockObj& b, CBlockObj* const*) {  // mode 1: 98 gives A
       W(b).m_nWifi[0] = 1, W(b).m_nWifi[1] = 4, W(b).m_nWifi[2] = 2, W(b).m_nWifi[3] = 9;
     },
     "65 40 02 00 FF FF 01 04 02 09 00 00", nullptr},
    {826, true,
     [](CBlockObj& b, CBlockObj* const*) {  // mode 0: 98 gives A + 1
       W(b).m_nWifi[0] = 0, W(b).m_nWifi[1] = 0, W(b).m_nWifi[2] = 3, W(b).m_nWifi[3] = 1;
     },
     "66 40 02 00 00 01 03 01 00 00 00 00", nullptr},
    {827, true,
     [](CBlockObj& b, CBlockObj* const*) {
       W(b).m_nWifi[0] = 0, W(b).m_nWifi[1] = 9, W(b).m_nWifi[2] = 0, W(b).m_nWifi[3] = 0;
     },
     "67 40 02 00 FF FF 00 0A 00 00 00 00", nullptr},

    // ---- word, bit and arithmetic blocks ----
    {830, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nOptN = 0x6996; },
     "0B 40 02 00 FF FF FF FF FF FF 96 69 00 00 00 00", nullptr},
    {831, true, None, "0C 40 02 00 FF FF 00 00", nullptr},
    {832, true, None, "0D 40 02 00 00 00 00 00", nullptr},
    {833, true, None, "0E 40 02 00 00 00 00 00", nullptr},
    {834, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 3; }, "0F 40 02 00 03 00 00 00", nullptr},
    {835, true,
     [](CBlockObj& b, CBlockObj* const* refs) {
       b.m_nTime1High = 7;
       Ref(b, 0, refs[2]);
     },
     "10 60 02 00 02 00 00 00", nullptr},
    {836, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 15; }, "11 40 02 00 0F 00 00 00", nullptr},
    {837, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 1; }, "12 40 02 00 01 00 00 00", nullptr},
    {838, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = -2; }, "13 40 02 00 FE FF 00 00", nullptr},
    {839, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 0x1234; }, "14 40 02 00 34 12 00 00", nullptr},
    {840, true, None, "15 40 02 00 00 00 00 00", nullptr},
    {841, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 0xFF; }, "16 40 02 00 FF 00 00 00", nullptr},
    {842, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 5; }, "17 40 02 00 05 00 00 00", nullptr},
    {843, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = -32768; }, "18 40 02 00 00 80 00 00",
     nullptr},
    {844, false,
     [](CBlockObj& b, CBlockObj* const*) {  // the average of 5 values from AM301 (index 300)
       b.m_nTime1High = 2, b.m_nTime1Low = 0, b.m_nTime2Low = 300, b.m_nTime2High = 5;
     },
     "19 40 02 00 2C A1 05 00 00 00 00 00", nullptr},
    {845, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 2; },
     "1A 40 02 00 FF FF 02 00 00 00 00 00", nullptr},
    {846, false, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 1000; }, "1B 40 E8 03 00 00 00 00",
     nullptr},
    {847, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // value 1 of B2 (a NOT, code 3); flag 2 is no head bit
       Ref(b, 0, refs[2]);
       Ref(b, 1, refs[1]);
       b.m_nTime1Low = 1;
     },
     "5A 60 02 00 07 03 02 10 00 00 00 00", nullptr},
    {848, true,
     [](CBlockObj& b, CBlockObj* const* refs) {
       b.m_nStartValue = 100000;
       Ref(b, 0, refs[2]);
       b.m_nTime2High = -5, b.m_nTime3High = 1;
     },
     "5C 60 02 00 A0 86 01 00 02 00 00 00 FB FF FF FF 01 00 00 00 00 00 00 00", nullptr},
    {849, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // no first parameter to take from a block: no flag for it
       b.m_nTime1High = 1, b.m_nTime1Low = 1, b.m_nTime2High = 100000;
       Ref(b, 0, refs[2]);
     },
     "5D 40 02 00 FF FF 01 00 01 00 A0 86 01 00 00 00", nullptr},
    {850, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // steps from B2
       b.m_nTime1High = 1, b.m_nTime1Low = 0, b.m_nTime2High = 300, b.m_nTime3High = 7;
       Ref(b, 0, refs[2]);
     },
     "5E 50 02 00 FF FF FF FF 01 00 00 00 2C 01 00 00 02 00 00 00 00 00", nullptr},
    {851, true,
     [](CBlockObj& b, CBlockObj* const* refs) {  // flag 2 is bit 5 here
       b.m_nTime1Low = 3, b.m_nTime1High = 9, b.m_nTime2High = 999;
       Ref(b, 1, refs[1]);
     },
     "5F 60 02 00 03 00 01 00 00 00 00 00", nullptr},
    {852, true,
     [](CBlockObj& b, CBlockObj* const*) {
       b.m_nTime1Low = 0, b.m_nTime2High = 50000, b.m_nTime3High = 20;
     },
     "60 40 02 00 FF FF 00 00 50 C3 00 00 14 00 00 00 00 00", nullptr},
    {853, true, None, "52 40 02 00 FF FF 00 00 00 00", nullptr},
    {854, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1High = 15; }, "53 40 02 00 0F 00 00 00 00 00",
     nullptr},
    {855, true,
     [](CBlockObj& b, CBlockObj* const*) {  // COM2, 500 ms, transmit AI8, receive AM512
       b.m_nTime2Base = 2, b.m_nTime1Base = 500;
       b.m_nTime3High = 2, b.m_nOptF = 7;
       b.m_nTime4High = 16, b.m_nOptG = 511, b.m_nTime4Low = 20;
       b.m_nOptE = 0, b.m_nOptC = 1, b.m_nOptL = 1;
       b.m_nOptD = 0, b.m_nTime1High = 0x0D, b.m_nTime2High = 0x0A, b.m_nTime1Low = 1, b.m_nTime2Low = 0;
     },
     "61 40 02 00 02 00 F4 01 07 80 10 00 FF A1 14 00 00 01 01 00 0D 0A 01 00", nullptr},
    {856, true,
     [](CBlockObj& b, CBlockObj* const*) {  // 8 words from AM3
       b.m_nTime1High = 0, b.m_nTime1Low = 0, b.m_nTime2Low = 2, b.m_nTime2High = 8;
     },
     "62 40 02 00 00 00 02 A0 08 00 00 00", nullptr},
    {860, true, None, "1D 40 02 00 00 00 00 00", nullptr},
    {861, true, None, "1E 40 02 00 00 00 00 00", nullptr},
    {862, true,
     [](CBlockObj& b, CBlockObj* const*) {  // a reference flag without its block: the constant
       b.m_nOptH = 1;
       b.m_pRefBlock[0] = nullptr;
       b.m_nTime1High = 10;
     },
     "1F 40 02 00 0A 00 00 00", nullptr},
    {863, true,
     [](CBlockObj& b, CBlockObj* const* refs) {
       b.m_nTime1High = 10;
       Ref(b, 0, refs[1]);
     },
     "20 60 02 00 01 00 00 00", nullptr},
    {864, true,
     [](CBlockObj& b, CBlockObj* const*) {
       b.m_nTime1Base = 2, b.m_nTime1High = 9, b.m_dAmp = -1.5;
     },
     "49 40 02 00 02 00 6A FF FF FF 00 00", nullptr},
    {865, true, Amp<10000>, "4A 40 02 00 10 27 00 00 00 00 00 00", nullptr},
    {866, true, None, "4B 40 02 00 00 00 00 00", nullptr},
    {867, true, None, "4C 40 02 00 FF FF 00 00", nullptr},
    {868, true, None, "4D 40 02 00 FF FF 00 00", nullptr},
    {869, true, Amp<-50>, "4E 40 02 00 CE FF FF FF 00 00 00 00", nullptr},
    {870, true, Amp<100>, "4F 40 02 00 64 00 00 00 00 00 00 00", nullptr},
    {871, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1Base = 3, b.m_nTime1High = 9; },
     "50 40 02 00 03 00 00 00", nullptr},
    {872, true, [](CBlockObj& b, CBlockObj* const*) { b.m_nTime1Base = 1, b.m_nTime1High = 9; },
     "51 40 02 00 01 00 00 00", nullptr},
    // 1.999 shows "Amp= 2.00": the device takes 200 hundredths.
    {873, true, [](CBlockObj& b, CBlockObj* const*) { b.m_dAmp = 1.999; }, "54 40 02 00 C8 00 00 00 00 00 00 00",
     nullptr},
    {874, true, Amp<1>, "55 40 02 00 01 00 00 00 00 00 00 00", nullptr},
    {875, true, Amp<-1>, "56 40 02 00 FF FF FF FF 00 00 00 00", nullptr},
    {876, true, Amp<0>, "57 40 02 00 00 00 00 00 00 00 00 00", nullptr},
    {877, true, [](CBlockObj& b, CBlockObj* const*) { b.m_dAmp = 1234.5; }, "58 40 02 00 3A E2 01 00 00 00 00 00",
     nullptr},
    {878, true, Amp<256>, "59 40 02 00 00 01 00 00 00 00 00 00", nullptr},
    {879, true,
     [](CBlockObj& b, CBlockObj* const*) {
       b.m_nTime1High = -3, b.m_nTime2High = 4, b.m_nTime3High = 5, b.m_nTime1Base = 1, b.m_dAmp = 0.25;
     },
     "5B 40 02 00 FF FF FD FF 04 00 05 00 01 00 19 00 00 00 00 00", nullptr},
};

// The source a case wires to a pin of a block of type nType: input I3
// (number 102), or analog input AI3 (number 4002) where the pin takes an
// analog value.
struct Pin0Source {
  int nType;
  int nId;
  int nLink;
};
inline Pin0Source SourceForPin(int nType, int nPin) {
  const std::unique_ptr<CBlockObj> in(CreateBlockByType(BLOCK_TYPE_IN)), b(CreateBlockByType(nType));
  if (!b || ArePinsCompatible(nullptr, in.get(), b.get(), nPin)) return {BLOCK_TYPE_IN, 102, 2};
  return {BLOCK_TYPE_ANALOGIN, 4002, 2};
}
inline Pin0Source SourceForPin0(int nType) { return SourceForPin(nType, 0); }
// The case's record with the operand of its pin 0 source in place of I3's.
inline std::string RecordWithPin0Source(const TypeCase& c, std::string record) {
  const Pin0Source src = SourceForPin0(c.nType);
  WORD w = 0;
  if (!c.bWirePin0 || src.nType == BLOCK_TYPE_IN || record.substr(6, 5) != "02 00" ||
      !KindOperandWord(src.nType, src.nId, FALSE, &w))
    return record;
  char bytes[6];
  std::snprintf(bytes, sizeof bytes, "%02X %02X", w & 0xFF, w >> 8);
  return record.replace(6, 5, bytes);
}

}  // namespace everytype
