// Construction of every block type through the factory, pin kinds in both
// diagram kinds, copying between blocks and the ladder contact update.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockComment.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockLogic.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/ActiveDocument.h"
#include "shell/core/Catalogue.h"
#include "document/FenraDoc.h"
#include "support/table/Rows.h"

namespace {

using B = CBlockObj;

// INT_MIN works as a marker because no row expects it as a real limit; CheckRow skips the
// comparison of a limit that holds it.
constexpr int kAny = INT_MIN;  // the class's own family default, checked elsewhere
// Bits of TypeRow::nFlags. Each is a separate power of two so that a row can combine them: the
// power bus row has kOutputHigh | kPowerBus, which is 6.
constexpr int kInvertedOutput = 1;
constexpr int kOutputHigh = 2;
constexpr int kPowerBus = 4;

// What a block fresh from the factory must look like. CheckRow compares every member with the
// block, so a new type code needs a row here and a higher count in
// EveryTypeInAFunctionBlockDiagram.
struct TypeRow {
  int nType;
  const char* szClass;
  int nInputs;
  int nOutputs;
  // One digit per pin, where 1 is PIN_DIGITAL and 2 is PIN_ANALOG. The text may be shorter than
  // the number of pins: type 811 has four inputs but only "11", and CheckRow then expects PIN_NONE
  // for inputs 2 and 3.
  const char* szInKinds;
  const char* szOutKinds;
  int nMemSize;
  // Entries listed here replace the value CheckRow would otherwise expect at that index, also
  // where the index is an input pin.
  std::vector<std::pair<int, int>> slots;  // m_nSrcId index : code
  int nSlotCount;
  int nCaps;
  int nMin;
  int nMax;
  // Pointers to members, so a row can name just the settings its constructor gives a value worth
  // checking. Settings that are not listed are not compared.
  std::vector<std::pair<int CBlockObj::*, int>> fields;
  // 0.0 means that the amplitude is not checked.
  double dAmp;
  int nFlags;
};

// One row per type code of the program.
const std::vector<TypeRow>& TypeTable() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for all tests.
  static const std::vector<TypeRow> rows = {
      {300, "CBlockLogic", 4, 1, "1111", "1", 12, {{4, 53}}, 0, 0, 0, 9999, {}, 0.0, 0},
      {301, "CBlockLogic", 4, 1, "1111", "1", 12, {{4, 53}}, 0, 0, 0, 9999, {}, 0.0, 0},
      {302, "CBlockLogic", 4, 1, "1111", "1", 12, {{4, 53}}, 0, 0, 0, 9999, {}, 0.0, kInvertedOutput},
      {303, "CBlockLogic", 4, 1, "1111", "1", 12, {{4, 53}}, 0, 0, 0, 9999, {}, 0.0, kInvertedOutput},
      {304, "CBlockLogic", 4, 1, "1111", "1", 12, {{4, 53}}, 0, 0, 0, 9999, {}, 0.0, 0},
      {305, "CBlockLogic", 4, 1, "1111", "1", 12, {{4, 53}}, 0, 0, 0, 9999, {}, 0.0, kInvertedOutput},
      {306, "CBlockLogic", 2, 1, "11", "1", 8, {{2, 53}}, 0, 0, 0, 9999, {}, 0.0, 0},
      {307, "CBlockLogic", 1, 1, "1", "1", 4, {}, 0, 0, 0, 9999, {}, 0.0, kInvertedOutput},
      {400, "CBlockDPR", 2, 1, "13", "1", 8, {{1, 55}, {2, 53}}, 0, 15, kAny, 99, {}, 0.0, 0},
      {401, "CBlockDDR", 3, 1, "113", "1", 12, {{2, 55}, {3, 53}, {4, 53}}, 0, 15, kAny, 99, {}, 0.0, 0},
      {402, "CBlockMPLR", 2, 1, "13", "1", 12, {{1, 55}, {2, 55}, {3, 53}, {4, 53}}, 0, 15, kAny, 99, {}, 0.0, 0},
      {403, "CBlockPLR", 3, 1, "113", "1", 12, {{2, 55}, {3, 53}, {4, 53}}, 0, 15, kAny, 99, {}, 0.0, 0},
      {404, "CBlockCPG", 2, 1, "13", "1", 8, {{1, 55}, {2, 53}}, 0, 15, kAny, 99, {}, 0.0, 0},
      {405, "CBlockRPR", 3, 1, "113", "1", 16, {{2, 55}, {3, 55}, {4, 58}, {5, 53}, {6, 53}}, 0, 15, kAny, 99, {}, 0.0, 0},
      {406, "CBlockAPG", 3, 1, "113", "1", 12, {{2, 55}, {3, 55}, {4, 53}}, 0, 15, kAny, 99, {}, 0.0, 0},
      {407, "CBlockRG", 2, 1, "13", "1", 12, {{1, 55}, {2, 55}, {3, 53}, {4, 53}}, 0, 6, kAny, 99, {}, 0.0, 0},
      {408, "CBlockSLS", 2, 1, "13", "1", 12, {{1, 55}, {2, 55}, {3, 55}, {4, 53}}, 0, 15, kAny, 99, {{&B::m_nTime1Base, 1}, {&B::m_nTime3Low, 15}, {&B::m_nTime4Low, 1}}, 0.0, 0},
      {409, "CBlockMFS", 3, 1, "113", "1", 16, {{2, 55}, {3, 55}, {4, 55}, {5, 55}, {6, 53}}, 0, 15, kAny, 99, {}, 0.0, 0},
      {410, "CBlockWT", 3, 1, "333", "1", 20, {{0, 55}, {1, 55}, {2, 55}, {3, 55}, {4, 55}, {5, 55}, {6, 54}, {7, 54}, {8, 54}, {9, 56}}, 0, 6, kAny, 99, {}, 0.0, 0},
      {411, "CBlockYT", 1, 1, "3", "1", 8, {{0, 55}, {1, 55}, {2, 55}, {3, 55}, {4, 53}, {5, 53}}, 0, 6, kAny, 99, {{&B::m_nTime1Low, 1}, {&B::m_nTime1High, 1}, {&B::m_nTime2Low, 1}, {&B::m_nTime2High, 1}}, 0.0, 0},
      {412, "CBlockAC", 1, 1, "3", "1", 16, {{0, 55}, {1, 89}, {2, 90}, {3, 91}, {4, 88}, {5, 89}, {6, 90}, {7, 91}, {8, 92}, {9, 93}, {11, 53}}, 0, 14, kAny, 99, {{&B::m_nTime1Base, 0}, {&B::m_nTime2Base, 0}}, 0.0, 0},
      {413, "CBlockSW", 4, 1, "1113", "2", 16, {{3, 55}, {4, 53}}, 5, 63, kAny, 99, {{&B::m_nTime1Base, 1}}, 0.0, 0},
      {600, "CBlockIn", 0, 1, "", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {601, "CBlockObj", 4, 1, "", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {602, "CBlockShift", 0, 1, "", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {603, "CBlockLow", 0, 1, "", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {604, "CBlockHigh", 0, 1, "", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, kOutputHigh},
      {605, "CBlockOut", 1, 1, "1", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {606, "CBlockOpenX", 1, 0, "1", "", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {607, "CBlockFlag", 1, 1, "1", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {608, "CBlockAnalogIn", 0, 1, "", "2", 0, {}, 0, 47, 0, 1000, {}, 0.0, 0},
      {609, "CBlockAnalogOut", 1, 1, "2", "2", 0, {}, 0, 47, 0, 9999, {}, 0.0, 0},
      {610, "CBlockAnalogFlag", 1, 1, "2", "2", 0, {}, 0, 47, 0, 9999, {}, 0.0, 0},
      {611, "CBlockFKey", 0, 1, "", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {700, "CBlockMake", 1, 1, "1", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {701, "CBlockBreak", 1, 1, "1", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {702, "CBlockAContact", 1, 1, "1", "2", 0, {}, 0, 47, 0, 9999, {}, 0.0, 0},
      {703, "CBlockRelayCoil", 1, 0, "1", "", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {704, "CBlockInvOut", 1, 0, "1", "", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {705, "CBlockAOutLAD", 1, 1, "2", "", 0, {}, 0, 47, 0, 9999, {}, 0.0, 0},
      {800, "CBlockCOUNTER", 4, 1, "1113", "1", 24, {{3, 55}, {4, 59}, {5, 53}}, 6, 31, kAny, 999999, {}, 0.0, 0},
      {801, "CBlockHCOUNTER", 4, 1, "1113", "1", 24, {{3, 55}, {4, 59}, {5, 58}, {6, 53}}, 7, 30, kAny, 9999, {{&B::m_nOptA, 1}, {&B::m_nOptL, 0}, {&B::m_nTime1Base, 0}}, 0.0, 0},
      {802, "CBlockTHTRG", 2, 1, "13", "1", 16, {{1, 55}, {2, 59}, {3, 58}, {4, 53}}, 5, 31, kAny, 9999, {{&B::m_nTime2High, 1}}, 0.0, 0},
      {803, "CBlockACOMP", 3, 1, "223", "1", 24, {{2, 55}, {3, 71}, {4, 72}, {5, 73}, {6, 74}, {7, 53}}, 8, 31, -20000, 20000, {}, 0.0, 0},
      {804, "CBlockATHTRG", 2, 1, "23", "1", 16, {{1, 55}, {2, 71}, {3, 72}, {4, 73}, {5, 74}, {6, 53}}, 7, 31, kAny, kAny, {}, 0.0, 0},
      {805, "CBlockAAMP", 2, 1, "23", "2", 12, {{1, 72}, {2, 73}, {3, 74}, {4, 53}}, 5, 63, kAny, kAny, {}, 0.0, 0},
      {806, "CBlockAWDOG", 3, 1, "123", "1", 20, {{2, 55}, {3, 72}, {4, 73}, {5, 74}, {6, 53}}, 7, 30, kAny, kAny, {{&B::m_nOptA, 0}}, 0.0, 0},
      {807, "CBlockADTRG", 2, 1, "23", "1", 16, {{1, 55}, {2, 75}, {3, 72}, {4, 73}, {5, 74}, {6, 53}}, 7, 30, kAny, kAny, {}, 0.0, 0},
      {808, "CBlockLR", 3, 1, "113", "1", 8, {{2, 55}}, 3, 0, 0, 9999, {{&B::m_nOptB, 1}}, 0.0, 0},
      {809, "CBlockPR", 4, 1, "1113", "1", 12, {{3, 55}, {4, 53}}, 5, 4, 0, 9999, {{&B::m_nOptB, 1}}, 0.0, 0},
      {810, "CBlockMSGTEXT", 3, 1, "133", "1", 8, {{1, 55}, {2, 55}, {3, 53}}, 4, 4, kAny, kAny, {{&B::m_nPulseCount, -1}, {&B::m_nOptL, 0}}, 0.0, 0},
      {811, "CBlockObj", 4, 1, "11", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {812, "CBlockSREG", 4, 1, "1113", "1", 12, {{3, 55}, {4, 53}}, 5, 4, 0, 9999, {{&B::m_nOptB, 1}}, 0.0, 0},
      {813, "CBlockMR", 3, 1, "113", "1", 18, {{2, 55}, {3, 82}, {4, 83}, {5, 84}, {6, 85}, {7, 86}, {8, 57}, {9, 53}}, 8, 0, kAny, kAny, {}, 0.0, 0},
      {814, "CBlockMW", 3, 1, "113", "1", 18, {{2, 55}, {3, 82}, {4, 83}, {5, 84}, {6, 85}, {7, 86}, {8, 57}, {9, 53}}, 8, 0, kAny, kAny, {}, 0.0, 0},
      {815, "CBlockAMATH", 2, 1, "13", "2", 20, {{1, 55}, {2, 70}, {3, 71}, {4, 73}, {5, 61}, {6, 62}, {7, 63}, {8, 64}, {9, 74}, {11, 53}}, 11, 63, -32768, 32767, {{&B::m_nTime2Base, 1}}, 0.0, 0},
      {816, "CBlockAMUX", 4, 1, "1113", "2", 20, {{3, 55}, {4, 70}, {5, 71}, {6, 73}, {7, 74}, {8, 53}}, 9, 63, -32768, 32767, {}, 0.0, 0},
      {817, "CBlockARAMP", 4, 1, "1113", "2", 28, {{3, 55}, {4, 71}, {5, 76}, {6, 77}, {7, 78}, {8, 72}, {9, 73}, {11, 74}, {12, 53}}, 12, 63, kAny, kAny, {{&B::m_nTime1High, 10}, {&B::m_nTime2High, 1000}}, 0.0, 0},
      {818, "CBlockPI", 4, 1, "1123", "2", 28, {{3, 55}, {4, 71}, {5, 76}, {6, 77}, {7, 89}, {8, 79}, {9, 72}, {11, 73}, {12, 78}, {13, 74}, {14, 53}}, 14, 63, kAny, kAny, {{&B::m_nOptA, 1}}, 0.0, 0},
      {819, "CBlockPWM", 3, 1, "123", "1", 24, {{2, 55}, {3, 72}, {4, 73}, {5, 89}, {6, 79}, {7, 95}, {8, 96}, {9, 74}, {11, 53}}, 11, 30, kAny, kAny, {}, 0.0, 0},
      {820, "CBlockAFILTER", 2, 1, "23", "2", 8, {{1, 55}, {2, 94}, {3, 53}}, 4, 63, kAny, kAny, {{&B::m_nTime1Base, 3}}, 0.0, 0},
      {821, "CBlockMAXMIN", 4, 1, "1123", "2", 16, {{3, 55}, {4, 72}, {5, 53}}, 6, 63, kAny, kAny, {{&B::m_nOptL, 0}}, 0.0, 0},
      {822, "CBlockAVGVAL", 4, 1, "1123", "2", 16, {{3, 55}, {4, 72}, {5, 53}}, 6, 63, kAny, 32767, {{&B::m_nTime1Low, 1}, {&B::m_nTime1High, 1}, {&B::m_nTime1Base, 0}}, 0.0, 0},
      {823, "CBlockMATHERR", 3, 1, "113", "1", 16, {{2, 55}, {3, 58}, {4, 59}, {5, 53}}, 6, 30, kAny, kAny, {{&B::m_nOptL, 0}}, 0.0, 0},
      {824, "CBlockWIFIIn", 2, 1, "13", "1", 12, {{1, 55}, {2, 98}, {3, 99}, {4, 100}, {5, 101}, {6, 58}, {7, 53}}, 8, 0, kAny, kAny, {}, 0.0, 0},
      {825, "CBlockWIFIOut", 3, 0, "113", "", 12, {{2, 55}, {3, 98}, {4, 99}, {5, 100}, {6, 53}}, 7, 0, kAny, kAny, {}, 0.0, 0},
      {826, "CBlockWIFIAI", 2, 1, "13", "2", 12, {{1, 55}, {2, 98}, {3, 99}, {4, 100}, {5, 53}, {6, 53}}, 7, 0, kAny, kAny, {}, 0.0, 0},
      {827, "CBlockWIFIAOut", 3, 0, "123", "", 12, {{2, 55}, {3, 98}, {4, 99}, {5, 100}, {6, 53}}, 7, 0, kAny, kAny, {}, 0.0, 0},
      {830, "CBlockBoolean", 4, 1, "1111", "1", 16, {{4, 55}, {5, 53}, {6, 53}}, 7, 6, kAny, kAny, {}, 0.0, 0},
      {831, "CBlockTDT", 2, 1, "11", "1", 8, {{2, 53}}, 3, 0, kAny, kAny, {}, 0.0, 0},
      {832, "CBlockBCD", 1, 1, "2", "2", 8, {{1, 53}, {2, 53}}, 3, 57, 0, 9999, {}, 0.0, 0},
      {833, "CBlockBIN", 1, 1, "2", "2", 8, {{1, 53}, {2, 53}}, 3, 57, 0, 39321, {}, 0.0, 0},
      {834, "CBlockROL", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, 1, 15, {{&B::m_nTime1High, 1}}, 0.0, 0},
      {835, "CBlockROR", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, 1, 15, {{&B::m_nTime1High, 1}}, 0.0, 0},
      {836, "CBlockSHL", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, 1, 15, {{&B::m_nTime1High, 1}}, 0.0, 0},
      {837, "CBlockSHR", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, 1, 15, {{&B::m_nTime1High, 1}}, 0.0, 0},
      {838, "CBlockANDM", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, -32768, 32767, {}, 0.0, 0},
      {839, "CBlockORM", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, -32768, 32767, {}, 0.0, 0},
      {840, "CBlockNOTM", 2, 1, "2", "2", 8, {{1, 53}, {2, 53}}, 3, 61, kAny, kAny, {}, 0.0, 0},
      {841, "CBlockNANDM", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, -32768, 32767, {}, 0.0, 0},
      {842, "CBlockNORM", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, -32768, 32767, {}, 0.0, 0},
      {843, "CBlockXORM", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, -32768, 32767, {}, 0.0, 0},
      {844, "CBlockARRMXIV", 1, 1, "3", "2", 12, {{0, 55}, {1, 85}, {2, 83}, {3, 53}, {4, 53}}, 5, 63, 1, 32, {{&B::m_nTime2High, 1}}, 0.0, 0},
      {845, "CBlockACMXIV", 3, 1, "223", "2", 12, {{2, 55}, {3, 53}, {4, 53}}, 5, 63, 0, 2, {}, 0.0, 0},
      {846, "CBlockRAND", 1, 1, "3", "2", 8, {{0, 55}, {1, 53}, {2, 53}}, 3, 63, 1, 32767, {{&B::m_nTime1High, 1}}, 0.0, 0},
      {847, "CBlockMEM", 2, 1, "13", "2", 12, {{1, 55}, {2, 84}, {3, 83}, {4, 53}, {5, 53}}, 6, 33, kAny, kAny, {}, 0.0, 0},
      {848, "CBlockENCODER", 2, 1, "13", "1", 24, {{1, 55}, {2, 70}, {3, 71}, {4, 58}, {5, 53}, {6, 53}, {7, 53}}, 8, 15, -999999, 999999, {}, 0.0, 0},
      {849, "CBlockSMC", 3, 1, "113", "1", 16, {{2, 55}, {3, 95}, {4, 78}, {5, 53}}, 6, 14, 0, 99999999, {{&B::m_nTime2High, 250}}, 0.0, 0},
      {850, "CBlockSMCE", 4, 1, "1113", "1", 22, {{3, 55}, {4, 95}, {5, 78}, {6, 77}, {7, 53}}, 8, 14, 0, 99999999, {{&B::m_nTime2High, 250}}, 0.0, 0},
      {851, "CBlockPTO", 2, 1, "13", "1", 12, {{1, 55}, {2, 78}, {3, 53}}, 4, 14, 0, 99999999, {}, 0.0, 0},
      {852, "CBlockPTOE", 3, 1, "113", "1", 18, {{2, 55}, {3, 78}, {4, 77}, {5, 53}}, 6, 14, 0, 99999999, {}, 0.0, 0},
      {853, "CBlockSEG", 2, 1, "12", "2", 10, {{2, 53}, {3, 53}}, 4, 60, kAny, kAny, {}, 0.0, 0},
      {854, "CBlockWORD2BIT", 2, 1, "23", "1", 10, {{1, 55}, {2, 53}, {3, 53}}, 4, 14, 0, 15, {}, 0.0, 0},
      {855, "CBlockUDC", 2, 1, "13", "1", 24, {{1, 55}, {2, 57}, {3, 82}, {4, 83}, {5, 84}, {6, 85}, {7, 58}, {8, 86}, {9, 59}, {11, 64}, {12, 60}, {13, 61}, {14, 62}, {15, 63}}, 15, 8, kAny, kAny, {}, 0.0, 0},
      {856, "CBlockCRC16", 2, 1, "13", "2", 12, {{1, 55}, {2, 85}, {3, 83}, {4, 53}}, 5, 46, kAny, kAny, {}, 0.0, 0},
      {860, "CBlockODD", 1, 1, "2", "1", 8, {{1, 53}, {2, 53}}, 3, 4, kAny, kAny, {}, 0.0, 0},
      {861, "CBlockEVEN", 1, 1, "2", "1", 8, {{1, 53}, {2, 53}}, 3, 4, kAny, kAny, {}, 0.0, 0},
      {862, "CBlockMOD", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, -32767, 32767, {{&B::m_nTime1High, 10}}, 0.0, 0},
      {863, "CBlockREM", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, -32767, 32767, {{&B::m_nTime1High, 10}}, 0.0, 0},
      {864, "CBlockLOG", 2, 1, "23", "2", 12, {{1, 55}, {2, 72}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {865, "CBlockSQRT", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {866, "CBlockABS", 1, 1, "2", "2", 8, {{1, 53}, {2, 53}}, 3, 61, kAny, kAny, {}, 0.0, 0},
      {867, "CBlockGCD", 2, 1, "22", "2", 8, {{2, 53}}, 3, 61, kAny, kAny, {}, 0.0, 0},
      {868, "CBlockLCM", 2, 1, "22", "2", 8, {{2, 53}}, 3, 61, kAny, kAny, {}, 0.0, 0},
      {869, "CBlockPOW2", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {870, "CBlockEXP", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {871, "CBlockFIX", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, kAny, kAny, {{&B::m_nTime1Base, 0}}, 0.0, 0},
      {872, "CBlockROUND", 2, 1, "23", "2", 8, {{1, 55}, {2, 53}}, 3, 63, kAny, kAny, {{&B::m_nTime1Base, 0}}, 0.0, 0},
      {873, "CBlockSIN", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {874, "CBlockCOS", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {875, "CBlockTAN", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {876, "CBlockCOT", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {877, "CBlockSEC", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {878, "CBlockCSC", 2, 1, "23", "2", 12, {{1, 55}, {2, 53}, {3, 53}}, 4, 63, -10000, 10000, {}, 1.0, 0},
      {879, "CBlockQUAD", 3, 1, "123", "2", 20, {{2, 55}, {3, 61}, {4, 62}, {5, 63}, {6, 72}, {7, 53}}, 8, 63, -10000, 10000, {{&B::m_nTime1High, 1}}, 1.0, 0},
      {900, "CBlockMale", 1, 0, "1", "", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {901, "CBlockFemale", 0, 1, "", "1", 0, {}, 0, 15, 0, 9999, {}, 0.0, 0},
      {911, "CBlockDataLog", 2, 0, "13", "", 0, {{1, 55}}, 0, 0, kAny, kAny, {}, 0.0, 0},
      {951, "CPowerBusObj", 0, 0, "", "", 0, {}, 0, 15, 0, 9999, {}, 0.0, kOutputHigh | kPowerBus},
  };
  return rows;
}

// A document of a diagram kind and series, active while the fixture lives.
class DocFixture {
 public:
  // The scope makes m_doc the active document, which block constructors consult for the diagram
  // kind and the series. Blocks therefore have to be made after the fixture, or they would be
  // built for some other document.
  explicit DocFixture(int nLanguage, WORD wModel = DEFAULT_HARDWARE_CODE) : m_scope(&m_doc) {
    m_doc.m_nLanguage = nLanguage;
    m_doc.m_hardware.m_wModel = wModel;
  }
  CFenraDoc& doc() { return m_doc; }
  // Appends a block to the document's list without numbering it.
  template <class T>
  T* Add(T* p, int nId) {
    // The list stores the bare pointer. A test that deletes an added block itself has to take it
    // out of the list as well, before or after the delete, so that the document is not left with a
    // dangling entry.
    p->m_nId = nId;
    p->m_pDoc = &m_doc;
    m_doc.m_blockList.AddTail(p);
    return p;
  }

 private:
  CFenraDoc m_doc;
  // Declared after m_doc because members are destroyed in reverse order: the scope ends while the
  // document it refers to still exists.
  CActiveDocumentScope m_scope;
};

// The high byte carries the series: 0x21 is '!' and 0x51 is 'Q'. The low byte 0x88 is the same in
// both models, so tests that run with each of them differ in the series alone.
constexpr WORD kOlderModel = 0x2188;  // series byte '!' (below 'Q')
constexpr WORD kNewerModel = 0x5188;  // series byte 'Q'

// In a ladder diagram only the three contacts (700 to 702) and the connector 901 keep the output
// kind of their table row; for every other type the output pin becomes PIN_NONE.
int OutputKindInLadder(int nType, int nKind) {
  const bool bKeeps = nType == 700 || nType == 701 || nType == 702 || nType == 901;
  return bKeeps ? nKind : PIN_NONE;
}

// Makes one block through the factory and compares it with its row. nLanguage must match the
// language of the active document, because the constructor takes the pin kinds from that document
// while the expected kinds follow this argument.
void CheckRow(const TypeRow& row, int nLanguage) {
  // Adds the type and the diagram kind to every failure message below; without it a failure in the
  // loop over the table would not tell which row it came from.
  SCOPED_TRACE("type " + std::to_string(row.nType) + (nLanguage == LANGUAGE_LAD ? " LAD" : " FBD"));
  std::unique_ptr<CBlockObj> p(CreateBlockByType(row.nType));
  // A fatal failure leaves only this function, so the caller's loop goes on with the next row.
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, row.szClass);
  EXPECT_EQ(p->m_nType, row.nType);
  // The lookup may give null for a type without a class of its own. Such a type must then have
  // been built as a plain CBlockObj.
  EXPECT_EQ(GetBlockClassOfType(row.nType) ? GetBlockClassOfType(row.nType) : RUNTIME_CLASS(CBlockObj),
            p->GetRuntimeClass());
  EXPECT_EQ(p->m_nInputs, row.nInputs);
  EXPECT_EQ(p->m_nOutputs, row.nOutputs);
  const bool bConnector = row.nType == BLOCK_TYPE_MALE || row.nType == BLOCK_TYPE_FEMALE;
  EXPECT_EQ(p->m_nWidth, bConnector ? 15 : 25);
  // The height depends on the number of inputs: 40 with four of them, otherwise 36, even for a
  // block with no input. The two connectors are the exception with 15 by 10.
  EXPECT_EQ(p->m_nHeight, bConnector ? 10 : row.nInputs == 4 ? 40 : 36);

  const std::string in(row.szInKinds), out(row.szOutKinds);
  // Runs over every possible input, not just those the block has, so a kind left behind on a pin
  // that does not exist is noticed too.
  for (int i = 0; i < BLOCK_MAX_INPUTS; ++i)
    EXPECT_EQ(p->m_nPinKind[i], i < static_cast<int>(in.size()) ? in[i] - '0' : PIN_NONE) << "input " << i;
  for (int i = 0; i < BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT; ++i) {
    int nKind = i < static_cast<int>(out.size()) ? out[i] - '0' : PIN_NONE;
    // The table holds the kinds of a function block diagram; only outputs change in a ladder
    // diagram, which is why the loop over the inputs has no such step.
    if (nLanguage == LANGUAGE_LAD) nKind = OutputKindInLadder(row.nType, nKind);
    EXPECT_EQ(p->m_nPinKind[BLOCK_FIRST_OUTPUT + i], nKind) << "output " << i;
  }

  for (int i = 0; i < BLOCK_PIN_COUNT; ++i) {
    // Inputs start unconnected, other entries start at 0, and the row's slots override both. For
    // type 400 with two inputs and the slots {1, 55} and {2, 53}, entry 0 is SRC_UNCONNECTED,
    // entry 1 is 55, entry 2 is 53 and the rest are 0.
    int nExpected = i < row.nInputs ? SRC_UNCONNECTED : 0;
    for (const auto& [nPin, nCode] : row.slots)
      if (nPin == i) nExpected = nCode;
    EXPECT_EQ(p->m_nSrcId[i], nExpected) << "source entry " << i;
  }
  EXPECT_EQ(p->m_nSlotCount, row.nSlotCount);
  EXPECT_EQ(p->m_wMemSize, row.nMemSize);
  EXPECT_EQ(p->m_byCaps, row.nCaps);
  if (row.nMin != kAny) { EXPECT_EQ(p->m_nMinValue, row.nMin); }
  if (row.nMax != kAny) { EXPECT_EQ(p->m_nMaxValue, row.nMax); }
  for (const auto& [field, value] : row.fields) EXPECT_EQ(p.get()->*field, value);
  if (row.dAmp != 0.0) { EXPECT_DOUBLE_EQ(p->m_dAmp, row.dAmp); }
  EXPECT_EQ(p->m_bPinInvert[BLOCK_FIRST_OUTPUT], (row.nFlags & kInvertedOutput) ? 1 : 0);
  // Checked in one direction only: a row without the flag says nothing about the initial output.
  if (row.nFlags & kOutputHigh) { EXPECT_EQ(p->m_nOutput, 1); }
  if (row.nFlags & kPowerBus) {
    EXPECT_EQ(p->m_nId, -1);
    EXPECT_EQ(p->m_ptPos.x, 24);
    EXPECT_EQ(p->m_ptPos.y, 20);
  }

  // The archive constructor gives the same capability bits (they are not stored).
  std::unique_ptr<CObject> pArchived(p->GetRuntimeClass()->CreateObject());
  // CreateObject runs the default constructor, the one used when a block is read from an archive.
  // It gets no type code, so each class has to set its capability bits there as well.
  ASSERT_NE(pArchived, nullptr);
  EXPECT_EQ(static_cast<CBlockObj*>(pArchived.get())->m_byCaps, row.nCaps) << "archive constructor";
}

TEST(BlockTypeTable, EveryTypeInAFunctionBlockDiagram) {
  // Guards against a row that gets lost: the loop below would pass just as well with a shorter
  // table.
  ASSERT_EQ(TypeTable().size(), 119u);
  DocFixture fbd(LANGUAGE_FBD);
  for (const TypeRow& row : TypeTable()) CheckRow(row, LANGUAGE_FBD);
}

TEST(BlockTypeTable, EveryTypeInALadderDiagram) {
  // The same table under a ladder document. Only the output kinds are expected to differ, and
  // CheckRow works that difference out from the language.
  DocFixture lad(LANGUAGE_LAD);
  for (const TypeRow& row : TypeTable()) CheckRow(row, LANGUAGE_LAD);
}

// The message-text graphics (bar, scope, pointer) are offered for exactly the
// types with a value table: 413, 800-807, 815-823, 832-846, 853, 862-879.
TEST(BlockTypeTable, MessageGraphicBitMarksTheValueTypes) {
  DocFixture fbd(LANGUAGE_FBD);
  // A second, independent statement of which types have the bit, so that a wrong nCaps in the
  // table and the same mistake in a constructor cannot confirm each other.
  auto hasValue = [](int t) {
    return t == 413 || (t >= 800 && t <= 807) || (t >= 815 && t <= 823) || (t >= 832 && t <= 846) || t == 853 ||
           (t >= 862 && t <= 879);
  };
  int nMarked = 0;
  for (const TypeRow& row : TypeTable()) {
    std::unique_ptr<CBlockObj> p(CreateBlockByType(row.nType));
    // By the table the bit is worth 16: type 801 with 30 (16 + 8 + 4 + 2) has it, type 608 with 47
    // (32 + 8 + 4 + 2 + 1) does not.
    const bool bMarked = (p->m_byCaps & BLOCK_CAP_MSG_GRAPHIC) != 0;
    EXPECT_EQ(bMarked, hasValue(row.nType)) << row.nType;
    nMarked += bMarked;
  }
  // The sum of the ranges: 1 for 413, 8 for 800 to 807, 9 for 815 to 823, 15 for 832 to 846, 1 for
  // 853 and 18 for 862 to 879.
  EXPECT_EQ(nMarked, 52);
}

TEST(BlockTypeTable, ConcreteClassesAreVersionableSchemaOneAndRegistered) {
  // Comes first so that the lookups by name below do not depend on which classes earlier tests
  // happened to use.
  RegisterBlockClasses();
  ForEachRow(TypeTable(), [&](const TypeRow& row) {
    SCOPED_TRACE(row.szClass);
    const CRuntimeClass* pClass = CRuntimeClass::FromName(row.szClass);
    ASSERT_NE(pClass, nullptr);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CBlockObj)));
    // The plain block is the one class without a versioned schema: its raw schema value is 0,
    // while each derived class must report schema 1 and be versionable.
    if (pClass == RUNTIME_CLASS(CBlockObj)) {
      EXPECT_EQ(pClass->m_wSchema, 0u);
    } else {
      EXPECT_EQ(pClass->GetSchema(), 1u);
      EXPECT_TRUE(pClass->IsVersionable());
    }
  });
  // These classes have no type code and so no row in the table, but they must be found by name
  // too.
  for (const char* szName : {"CConnectLineObj", "CBlockComment", "CBlockTime", "CBlockAnalog", "CBlockWIFI"})
    EXPECT_NE(CRuntimeClass::FromName(szName), nullptr) << szName;
}

// Code that tests a block with IsKindOf relies on these chains: a check for CBlockMake also
// catches break contacts, and a check for CBlockLow also catches the power bus. The last line
// shows that the relation does not hold the other way round.
TEST(BlockTypeTable, ClassTreeChains) {
  CBlockBreak brk(BLOCK_TYPE_BREAK);
  EXPECT_TRUE(brk.IsKindOf(RUNTIME_CLASS(CBlockMake)));
  CBlockInvOut inv(BLOCK_TYPE_INVOUT);
  EXPECT_TRUE(inv.IsKindOf(RUNTIME_CLASS(CBlockRelayCoil)));
  CPowerBusObj bus(BLOCK_TYPE_POWERBUS);
  EXPECT_TRUE(bus.IsKindOf(RUNTIME_CLASS(CBlockHigh)));
  EXPECT_TRUE(bus.IsKindOf(RUNTIME_CLASS(CBlockLow)));
  CBlockMake make(BLOCK_TYPE_MAKE);
  EXPECT_FALSE(make.IsKindOf(RUNTIME_CLASS(CBlockBreak)));
}

// ---- pin-kind table -----------------------------------------------------------

TEST(PinKindTable, RowsOfTheTypeRanges) {
  // The rows are packed without gaps between the type ranges, so a row is the first row of the
  // range plus the offset in it. Range 400 starts at row 8, hence type 413 is 8 + 13 = 21; range
  // 800 starts at row 40, hence type 827 is 40 + 27 = 67. A type inserted in a range shifts every
  // row after it.
  const struct {
    int nType;
    int nRow;
  } cases[] = {{0, 0}, {299, 0}, {300, 0}, {307, 7}, {400, 8}, {413, 21}, {600, 22}, {611, 33}, {700, 34},
               {705, 39}, {800, 40}, {827, 67}, {830, 68}, {856, 94}, {860, 95}, {879, 114}, {900, 115},
               {901, 116}, {911, 117}, {912, -1}, {951, -1}, {999, -1}, {1000, 0}, {20000, 0}};
  for (const auto& c : cases) EXPECT_EQ(PinKindRow(c.nType), c.nRow) << c.nType;
}

TEST(PinKindTable, ATypeWithoutARowHasNoPinKinds) {
  DocFixture fbd(LANGUAGE_FBD);
  // Type 950 lies inside the program's range of codes but has no row, so PinKindRow gives -1 and
  // no table entry may be read for it.
  CBlockObj block(950, 4);
  for (int i = 0; i < BLOCK_PIN_COUNT; ++i) EXPECT_EQ(block.m_nPinKind[i], PIN_NONE) << i;
  // Codes outside the program's range take row 0 (the AND gate's kinds).
  CBlockObj low(12, 4);
  EXPECT_EQ(low.m_nPinKind[0], PIN_DIGITAL);
  EXPECT_EQ(low.m_nPinKind[10], PIN_DIGITAL);
}

// ---- typed construction -------------------------------------------------------

TEST(BlockConstruction, TypedDefaults) {
  DocFixture fbd(LANGUAGE_FBD);
  // Calls the base constructor directly, without a derived class that could change the defaults
  // afterwards.
  CBlockObj b(BLOCK_TYPE_SOFTKEY, 4);
  EXPECT_EQ(b.m_nTime1Base, 2);
  EXPECT_EQ(b.m_nTime2Base, 2);
  EXPECT_EQ(b.m_nOptL, 1);
  EXPECT_EQ(b.m_nOptQ, 1);
  EXPECT_EQ(b.m_nOptE, 1);
  EXPECT_EQ(b.m_nOptF, 2099);
  EXPECT_EQ(b.m_nOptG, 2000);
  EXPECT_EQ(b.m_nOptR, 1);
  EXPECT_EQ(b.m_bShowComment, 1);
  EXPECT_EQ(b.m_nReserved1, 1);
  EXPECT_EQ(b.m_nReserved2, 1);
  EXPECT_EQ(b.m_nMaxValue, 9999);
  // -1 stands for "none" here and in the reference numbers below; 0 would look like a valid pin
  // index.
  EXPECT_EQ(b.m_nFirstLinkedInput, -1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.m_nRefId[i], -1);
    EXPECT_EQ(b.m_pRefBlock[i], nullptr);
  }
  EXPECT_EQ(b.m_nId, 0);
  EXPECT_EQ(b.m_nLinkId, 0);
  // The base constructor leaves the size at 0. The 25 by 36 or 40 that CheckRow expects is found
  // on blocks that come from CreateBlockByType.
  EXPECT_EQ(b.m_nWidth, 0);
  EXPECT_EQ(b.m_ptPos.x, 0);
}

TEST(BlockConstruction, ArchiveConstructorDefaults) {
  CBlockObj b;
  // Without a type code the default constructor falls back on four inputs and one output, the same
  // counts as in the rows of the plain block, 601 and 811.
  EXPECT_EQ(b.m_nInputs, 4);
  EXPECT_EQ(b.m_nOutputs, 1);
  EXPECT_EQ(b.m_byCaps, 15);
  EXPECT_EQ(b.m_nFirstLinkedInput, -1);
  EXPECT_EQ(b.m_nRefId[3], -1);
}

TEST(BlockConstruction, StampsComeFromTheSimulatedClock) {
  // The fields of SYSTEMTIME run year, month, day of week, day, hour, minute, second,
  // milliseconds. The 7 is therefore the day and the 10 the second, the values expected below.
  SetActiveSimClock([](SYSTEMTIME* st) { *st = SYSTEMTIME{2019, 5, 2, 7, 8, 9, 10, 0}; });
  CBlockLogic logic(BLOCK_TYPE_AND);
  CBlockObj archived;
  // Takes the fixed clock away before the checks, so that blocks made by later tests are not
  // stamped with 2019.
  SetActiveSimClock({});
  EXPECT_EQ(logic.m_stStart.wYear, 2019);
  EXPECT_EQ(logic.m_stStart2.wSecond, 10);
  EXPECT_EQ(archived.m_stStart.wDay, 7);
  // The pause time is not stamped at construction and stays zero.
  EXPECT_EQ(logic.m_stPause.wYear, 0);
}

TEST(BlockConstruction, NotAndXorGates) {
  DocFixture fbd(LANGUAGE_FBD);
  CBlockLogic notGate(BLOCK_TYPE_NOT);
  EXPECT_EQ(notGate.m_nInputs, 1);
  EXPECT_EQ(notGate.m_nSrcId[1], 0);  // no slot code
  // Pin 10 is the first output. NOT is evaluated with an inverted output pin, as its row's
  // kInvertedOutput says.
  EXPECT_EQ(notGate.m_bPinInvert[10], 1);
  EXPECT_EQ(notGate.m_nEvalMode, 1);
  CBlockLogic xorGate(BLOCK_TYPE_XOR);
  EXPECT_EQ(xorGate.m_nInputs, 2);
  // The reserved slot follows directly after the inputs, so it stands at index 2 for the two
  // inputs of XOR and at index 4 for the gates with four.
  EXPECT_EQ(xorGate.m_nSrcId[2], SLOT_RESERVED);
  // XOR has no inverted output, unlike NOT above.
  EXPECT_EQ(xorGate.m_bPinInvert[10], 0);
}

TEST(BlockConstruction, AndInLadderLosesItsOutputKindMakeContactKeepsIt) {
  DocFixture lad(LANGUAGE_LAD);
  CBlockLogic andGate(BLOCK_TYPE_AND);
  EXPECT_EQ(andGate.m_nPinKind[10], PIN_NONE);
  EXPECT_EQ(andGate.m_nPinKind[0], PIN_DIGITAL);
  CBlockMake make(BLOCK_TYPE_MAKE);
  EXPECT_EQ(make.m_nPinKind[10], PIN_DIGITAL);
  CBlockAContact acontact(BLOCK_TYPE_ACONTACT);
  EXPECT_EQ(acontact.m_nPinKind[10], PIN_ANALOG);
  // 0x2F is 47, the value in the table row of type 702.
  EXPECT_EQ(acontact.m_byCaps, 0x2F);
}

TEST(BlockConstruction, ShiftRegisterTakesTheFirstFreeRegisterOnTheNewerSeries) {
  DocFixture fbd(LANGUAGE_FBD, kNewerModel);
  for (int nExpected : {0, 1, 2, 3}) {
    // The constructor looks for a free register among the blocks already in the document's list.
    // The new block chooses before Add puts it there, and adding it is what makes its register
    // count as taken for the next one.
    auto* p = fbd.Add(new CBlockSREG(BLOCK_TYPE_SREG), 9000 + nExpected);
    EXPECT_EQ(p->m_nOptN, nExpected);
  }
  // All four taken: register 0.
  CBlockSREG fifth(BLOCK_TYPE_SREG);
  // With all four registers in use the choice falls back on 0, so two blocks then share it. This
  // block is not added to the list and does not affect the next steps.
  EXPECT_EQ(fifth.m_nOptN, 0);
  // A freed register is taken again.
  CObject* pSecond = fbd.doc().m_blockList.GetAt(fbd.doc().m_blockList.FindIndex(1));
  // FindIndex counts from 0, so this is the block that holds register 1. Moving it to 7 leaves 0,
  // 2 and 3 taken, and the next block gets 1.
  static_cast<CBlockObj*>(pSecond)->m_nOptN = 7;  // out of range: counts as no register
  CBlockSREG next(BLOCK_TYPE_SREG);
  EXPECT_EQ(next.m_nOptN, 1);
}

TEST(BlockConstruction, ShiftRegisterOfTheOlderSeriesAlwaysUsesRegisterZero) {
  DocFixture fbd(LANGUAGE_FBD, kOlderModel);
  // The listed block already holds register 0. On the newer series the second one would get 1;
  // here it must get 0 again.
  fbd.Add(new CBlockSREG(BLOCK_TYPE_SREG), 9000);
  CBlockSREG second(BLOCK_TYPE_SREG);
  EXPECT_EQ(second.m_nOptN, 0);
}

// ---- factory -----------------------------------------------------------------

TEST(BlockFactory, TypesWithoutAClassGiveAPlainBlockWithFourInputs) {
  DocFixture fbd(LANGUAGE_FBD);
  // Two types that have a row but no class, and two codes the program does not know. NewTypedBlock
  // gives null for each, and the factory then builds a plain block with four inputs instead of
  // failing.
  for (int nType : {601, 811, 12345, -1}) {
    std::unique_ptr<CBlockObj> p(CreateBlockByType(nType));
    ASSERT_NE(p, nullptr) << nType;
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CBlockObj));
    EXPECT_EQ(p->m_nInputs, 4);
    EXPECT_EQ(p->m_nHeight, 40);
    EXPECT_EQ(NewTypedBlock(nType), nullptr) << nType;
  }
  // NewTypedBlock does not build the connectors and the power bus, although CreateBlockByType
  // does, as their rows in the table show.
  for (int nType : {900, 901, 951}) EXPECT_EQ(NewTypedBlock(nType), nullptr) << nType;
}

TEST(BlockFactory, MessageTextsTakeTheLowestFreeSlot) {
  DocFixture fbd(LANGUAGE_FBD);
  // One flag per message slot, kept by the caller. The factory takes the first free slot and marks
  // it, so several texts made with the same array get different slots.
  BOOL used[MESSAGE_TEXT_SLOTS] = {};
  used[0] = used[1] = TRUE;
  std::unique_ptr<CBlockObj> a(CreateBlockByType(BLOCK_TYPE_MSGTEXT, used));
  EXPECT_EQ(a->m_nPulseCount, 2);
  EXPECT_TRUE(used[2]);
  for (BOOL& b : used) b = TRUE;
  std::unique_ptr<CBlockObj> full(CreateBlockByType(BLOCK_TYPE_MSGTEXT, used));
  // With no slot free the block is still made, but without a slot number; a caller has to be ready
  // for -1.
  EXPECT_EQ(full->m_nPulseCount, -1);  // the constructor's value
  std::unique_ptr<CBlockObj> other(CreateBlockByType(BLOCK_TYPE_AND, used));
  // Other types ignore the array, and their m_nPulseCount keeps its default of 0.
  EXPECT_EQ(other->m_nPulseCount, 0);
}

// ---- CopyTo ------------------------------------------------------------------

void FillSettings(CBlockObj& b) {
  // Gives the settings recognisable values so that a copied field can be told from one left at its
  // default: m_nOptF becomes 2050, for example, where TypedDefaults finds 2099. It also sets
  // fields that CopyTo must leave alone, such as m_nMaxValue.
  b.m_nId = 9007;
  b.m_strComment = _T("pump");
  b.m_strName = _T("P1");
  b.m_nOptA = 11;
  b.m_nTime1Low = 12;
  b.m_nTime1High = 13;
  b.m_nRefId[0] = 9001;
  b.m_nRefId[1] = 9002;
  b.m_nOptH = 1;
  b.m_nOptI = 1;
  b.m_nOptJ = 1;
  b.m_nOptK = 1;
  b.m_nTime4High = 14;
  b.m_nOptM = 15;
  b.m_nOptD = 3;
  b.m_nOptE = 4;
  b.m_nOptF = 2050;
  b.m_nOptG = 2010;
  b.m_nOptN = 2;
  b.m_nStartValue = 77;
  b.m_strParam = _T("x");
  b.m_dAmp = 2.5;
  b.m_nRef2Base = 1;
  b.m_nMaxValue = 5;
  b.m_ptPos = {100, 200};
  b.m_nWidth = 30;
  b.m_nHeight = 50;
  // Stops at the number of inputs, because the slot codes of the type's own layout begin after
  // them.
  for (int i = 0; i < b.m_nInputs; ++i) b.m_nSrcId[i] = 9100 + i;
  b.m_nSrcId[10] = 9200;
}

TEST(BlockCopy, BaseSettingsAndGeometry) {
  DocFixture fbd(LANGUAGE_FBD, kNewerModel);
  std::unique_ptr<CBlockObj> src(CreateBlockByType(BLOCK_TYPE_SLS));
  std::unique_ptr<CBlockObj> dst(CreateBlockByType(BLOCK_TYPE_SLS));
  FillSettings(*src);
  CBlockObj ref3(BLOCK_TYPE_AND, 4), ref4(BLOCK_TYPE_AND, 4);
  // Reference 2 (index 1) keeps a null pointer and has only its number 9002, so numbers and
  // pointers are seen to be copied independently of each other.
  src->m_pRefBlock[0] = &ref3;
  src->m_pRefBlock[2] = &ref3;
  src->m_pRefBlock[3] = &ref4;
  src->CopyTo(dst.get(), TRUE);
  // The id is copied along with the settings, so afterwards source and copy both carry 9007.
  EXPECT_EQ(dst->m_nId, 9007);
  EXPECT_EQ(dst->m_strComment, CString(_T("pump")));
  EXPECT_EQ(dst->m_strName, CString(_T("P1")));
  EXPECT_EQ(dst->m_nOptA, 11);
  EXPECT_EQ(dst->m_nRefId[1], 9002);
  EXPECT_EQ(dst->m_pRefBlock[0], &ref3);
  EXPECT_EQ(dst->m_nTime4High, 14);
  EXPECT_EQ(dst->m_nOptM, 15);
  // Stairway switch on the newer series: references 3 and 4 with their flags.
  EXPECT_EQ(dst->m_nOptJ, 1);
  EXPECT_EQ(dst->m_nOptK, 1);
  EXPECT_EQ(dst->m_pRefBlock[2], &ref3);
  EXPECT_EQ(dst->m_pRefBlock[3], &ref4);
  // Not copied: limits, the second reference base and the type's own layout.
  EXPECT_EQ(dst->m_nMaxValue, 99);
  EXPECT_EQ(dst->m_nRef2Base, 0);
  // The source has two inputs, so copying its wiring covers entries 0, 1 and the output entry 10,
  // and entry 2 still holds the slot code of the type.
  EXPECT_EQ(dst->m_nSrcId[2], SLOT_PARAM);
  // Geometry and wiring.
  EXPECT_EQ(dst->m_ptPos.x, 100);
  EXPECT_EQ(dst->m_nWidth, 30);
  EXPECT_EQ(dst->m_nHeight, 50);
  EXPECT_EQ(dst->m_nSrcId[0], 9100);
  EXPECT_EQ(dst->m_nSrcId[1], 9101);
  EXPECT_EQ(dst->m_nSrcId[10], 9200);
}

TEST(BlockCopy, WithoutGeometryKeepsPositionSizeAndWiring) {
  DocFixture fbd(LANGUAGE_FBD);
  std::unique_ptr<CBlockObj> src(CreateBlockByType(BLOCK_TYPE_AND));
  std::unique_ptr<CBlockObj> dst(CreateBlockByType(BLOCK_TYPE_AND));
  FillSettings(*src);
  dst->m_ptPos = {5, 6};
  dst->m_nSrcId[0] = 9300;
  // FALSE copies the settings only. The destination keeps its position, its size of 25 by 40 from
  // the factory and its own wire 9300, which makes this form usable on a block that is already
  // placed and connected.
  src->CopyTo(dst.get(), FALSE);
  EXPECT_EQ(dst->m_nOptA, 11);
  EXPECT_EQ(dst->m_ptPos.x, 5);
  EXPECT_EQ(dst->m_ptPos.y, 6);
  EXPECT_EQ(dst->m_nWidth, 25);
  EXPECT_EQ(dst->m_nHeight, 40);
  EXPECT_EQ(dst->m_nSrcId[0], 9300);
  // The source had 9101 here; the destination's unconnected input shows that no part of the wiring
  // came over.
  EXPECT_EQ(dst->m_nSrcId[1], SRC_UNCONNECTED);
  EXPECT_EQ(dst->m_nSrcId[4], SLOT_RESERVED);
}

// Which class extras a copy carries, by type, on the newer series.
TEST(BlockCopy, ClassExtrasFollowTheSeries) {
  // The fields a class adds to the base copy. bParam stands for the text m_strParam and bAmp for
  // m_dAmp; these have other types than the int fields and so cannot be in the list.
  struct Case {
    int nType;
    std::vector<int CBlockObj::*> extras;
    bool bParam;
    bool bAmp;
  };
  std::vector<Case> cases = {
      {BLOCK_TYPE_MFS, {&B::m_nOptJ, &B::m_nOptK}, false, false},
      {BLOCK_TYPE_SLS, {&B::m_nOptJ, &B::m_nOptK}, false, false},
      {BLOCK_TYPE_AMATH, {&B::m_nOptJ, &B::m_nOptK}, false, false},
      {BLOCK_TYPE_AMUX, {&B::m_nOptJ, &B::m_nOptK}, false, false},
      {BLOCK_TYPE_WT, {&B::m_nOptD}, false, false},
      {BLOCK_TYPE_YT, {&B::m_nOptD, &B::m_nOptE, &B::m_nOptF, &B::m_nOptG}, false, false},
      {BLOCK_TYPE_UDC, {&B::m_nOptD, &B::m_nOptE, &B::m_nOptF, &B::m_nOptG}, false, false},
      {BLOCK_TYPE_COUNTER, {&B::m_nStartValue}, false, false},
      {BLOCK_TYPE_ENCODER, {&B::m_nStartValue}, false, false},
      {BLOCK_TYPE_SREG, {&B::m_nOptN}, false, false},
      {BLOCK_TYPE_BOOLEAN, {&B::m_nOptN}, false, false},
      {BLOCK_TYPE_AC, {}, true, false},
      {BLOCK_TYPE_AND, {}, false, false},
  };
  // The six mask blocks carry their mask text; the math blocks with an "Amp"
  // parameter carry it.
  for (int t = BLOCK_TYPE_ANDM; t <= BLOCK_TYPE_XORM; ++t) cases.push_back({t, {}, true, false});
  for (int t : {BLOCK_TYPE_LOG, BLOCK_TYPE_SQRT, BLOCK_TYPE_POW2, BLOCK_TYPE_EXP, BLOCK_TYPE_FIX, BLOCK_TYPE_ROUND,
                BLOCK_TYPE_SIN, BLOCK_TYPE_COS, BLOCK_TYPE_TAN, BLOCK_TYPE_COT, BLOCK_TYPE_SEC, BLOCK_TYPE_CSC,
                BLOCK_TYPE_QUAD})
    cases.push_back({t, {}, false, true});
  // Neighbours of those ranges carry neither.
  for (int t : {BLOCK_TYPE_SHR, BLOCK_TYPE_ARRMXIV, BLOCK_TYPE_ABS, BLOCK_TYPE_GCD, BLOCK_TYPE_MOD})
    cases.push_back({t, {}, false, false});
  // Each case runs under both series: on the newer one the extras must arrive, on the older one
  // the destination must look as if they had not been copied.
  for (WORD wModel : {kNewerModel, kOlderModel}) {
    const bool bNewer = wModel == kNewerModel;
    DocFixture fbd(LANGUAGE_FBD, wModel);
    for (const Case& c : cases) {
      SCOPED_TRACE("type " + std::to_string(c.nType) + (bNewer ? " newer" : " older"));
      std::unique_ptr<CBlockObj> src(CreateBlockByType(c.nType));
      std::unique_ptr<CBlockObj> dst(CreateBlockByType(c.nType));
      // A block that nothing is copied to. It supplies the expected value wherever an extra must
      // not arrive, so the test need not know each constructor's defaults.
      std::unique_ptr<CBlockObj> fresh(CreateBlockByType(c.nType));
      FillSettings(*src);
      src->CopyTo(dst.get(), FALSE);
      // For type YT on the newer series m_nOptF must be the source's 2050; on the older series it
      // must equal the value of the fresh block.
      for (auto field : c.extras)
        EXPECT_EQ(dst.get()->*field, bNewer ? src.get()->*field : fresh.get()->*field);
      // For a type without this extra the text must stay as constructed on the newer series too,
      // although the source holds "x".
      EXPECT_EQ(dst->m_strParam, (bNewer && c.bParam) ? src->m_strParam : fresh->m_strParam);
      EXPECT_DOUBLE_EQ(dst->m_dAmp, (bNewer && c.bAmp) ? src->m_dAmp : fresh->m_dAmp);
      if (c.extras.empty() && c.nType != BLOCK_TYPE_MFS) {
        // Classes without extras never take the option fields of others.
        EXPECT_EQ(dst->m_nOptJ, fresh->m_nOptJ);
        EXPECT_EQ(dst->m_nOptD, fresh->m_nOptD);
      }
    }
  }
}

// With no document at all a copy carries everything, whatever the model of
// new documents is: nothing is lost.
TEST(BlockCopy, WithoutAnyDocumentTheExtrasAreKept) {
  // The model for new documents is a global variable, so it is saved here and restored at the end;
  // otherwise the tests that follow would run with the older model.
  const WORD wSaved = g_wHardwareCode;
  g_wHardwareCode = kOlderModel;
  {
    // A null scope means that no document is active. The inner braces end it, and destroy the
    // blocks, before the global variable is restored.
    CActiveDocumentScope none(nullptr);
    std::unique_ptr<CBlockObj> src(CreateBlockByType(BLOCK_TYPE_YT));
    std::unique_ptr<CBlockObj> dst(CreateBlockByType(BLOCK_TYPE_YT));
    FillSettings(*src);
    src->CopyTo(dst.get(), FALSE);
    // The older model in g_wHardwareCode would hold these fields back if CopyTo consulted it.
    // Their arrival shows that without a document the series is not asked about at all.
    EXPECT_EQ(dst->m_nOptD, src->m_nOptD);
    EXPECT_EQ(dst->m_nOptG, src->m_nOptG);
  }
  g_wHardwareCode = wSaved;
}

TEST(BlockCopy, NullDestinationDoesNothing) {
  DocFixture fbd(LANGUAGE_FBD);
  CBlockLogic src(BLOCK_TYPE_AND);
  // Copying to null and copying a block onto itself must both leave the source as it was.
  src.CopyTo(nullptr, TRUE);
  src.CopyTo(&src, TRUE);
  EXPECT_EQ(src.m_nInputs, 4);
}

// ---- ReloadPinKinds ----------------------------------------------------------

TEST(BlockPinKinds, ReloadFollowsTheDocumentKindAndTouchesOnlyExistingPins) {
  DocFixture fbd(LANGUAGE_FBD);
  CBlockLogic gate(BLOCK_TYPE_XOR);
  // Wrong on purpose, to show that the reload writes the kind of an existing pin anew.
  gate.m_nPinKind[0] = PIN_ANALOG;
  // XOR has inputs 0 and 1 and one output at 10, so pins 5 and 11 do not exist. The odd value 9
  // shows whether the reload touches them.
  gate.m_nPinKind[5] = 9;    // a pin the gate does not have
  gate.m_nPinKind[11] = 9;
  CFenraDoc lad;
  lad.m_nLanguage = LANGUAGE_LAD;
  // The ladder document is passed in but not active; the active one is the function block diagram.
  // The output kind turning to PIN_NONE proves that the argument decides.
  gate.ReloadPinKinds(&lad);
  EXPECT_EQ(gate.m_nPinKind[0], PIN_DIGITAL);
  EXPECT_EQ(gate.m_nPinKind[10], PIN_NONE);
  EXPECT_EQ(gate.m_nPinKind[5], 9);
  EXPECT_EQ(gate.m_nPinKind[11], 9);
  gate.ReloadPinKinds(&fbd.doc());
  EXPECT_EQ(gate.m_nPinKind[10], PIN_DIGITAL);
  CBlockBreak brk(BLOCK_TYPE_BREAK);
  brk.ReloadPinKinds(&lad);
  // A break contact keeps its output kind in a ladder diagram, in line with OutputKindInLadder.
  EXPECT_EQ(brk.m_nPinKind[10], PIN_DIGITAL);
}

// ---- UpdateContacts ----------------------------------------------------------

TEST(BlockContacts, UpdateContactsDrivesLinkedMakeAndBreakContacts) {
  DocFixture lad(LANGUAGE_LAD);
  // Here the AND block plays the coil: contacts follow any block whose m_nId equals their
  // m_nLinkId.
  auto* coil = lad.Add(new CBlockLogic(BLOCK_TYPE_AND), 9000);
  auto* makeOpen = lad.Add(new CBlockMake(BLOCK_TYPE_MAKE), 12000);
  auto* makeFed = lad.Add(new CBlockMake(BLOCK_TYPE_MAKE), 12001);
  auto* brkFed = lad.Add(new CBlockBreak(BLOCK_TYPE_BREAK), 15000);
  auto* other = lad.Add(new CBlockMake(BLOCK_TYPE_MAKE), 12002);
  auto* notContact = lad.Add(new CBlockOut(BLOCK_TYPE_OUT), 600);
  // The casts are needed because a braced list in a range loop must have elements of one type.
  for (CBlockObj* p : {static_cast<CBlockObj*>(makeOpen), static_cast<CBlockObj*>(makeFed),
                       static_cast<CBlockObj*>(brkFed), static_cast<CBlockObj*>(notContact)})
    p->m_nLinkId = 9000;
  // Linked to an id that no block has, so it must not react to the coil.
  other->m_nLinkId = 9001;
  // The input value says whether power reaches the contact. makeOpen has none, so it can close
  // without passing anything on.
  makeFed->m_nPinValue[0] = 1;
  brkFed->m_nPinValue[0] = 1;
  // An odd start value: the output block carries the coil's link id, yet 5 must survive because
  // the block is not a contact.
  notContact->m_nContactState = 5;

  // Coil on: a make contact takes state 1, a break contact the opposite, 0. With input 1 the
  // output follows the state, so makeFed gives 1 and brkFed 0.
  coil->m_nOutput = 1;
  coil->UpdateContacts();
  EXPECT_EQ(makeOpen->m_nContactState, 1);
  EXPECT_EQ(makeOpen->m_nOutput, 0);  // its input is 0: the output is left alone
  EXPECT_EQ(makeFed->m_nContactState, 1);
  EXPECT_EQ(makeFed->m_nOutput, 1);
  EXPECT_EQ(brkFed->m_nContactState, 0);
  EXPECT_EQ(brkFed->m_nOutput, 0);
  EXPECT_EQ(other->m_nContactState, 0);
  EXPECT_EQ(notContact->m_nContactState, 5);

  // Coil off: the states swap. makeFed drops to 0, and brkFed now closes and passes its input 1
  // on.
  coil->m_nOutput = 0;
  coil->UpdateContacts();
  EXPECT_EQ(makeFed->m_nContactState, 0);
  EXPECT_EQ(makeFed->m_nOutput, 0);
  EXPECT_EQ(brkFed->m_nContactState, 1);
  EXPECT_EQ(brkFed->m_nOutput, 1);
}

TEST(BlockContacts, UpdateContactsUsesTheBlocksOwnDocument) {
  DocFixture own(LANGUAGE_LAD);
  auto* source = own.Add(new CBlockLogic(BLOCK_TYPE_AND), 9000);
  auto* contact = own.Add(new CBlockMake(BLOCK_TYPE_MAKE), 12000);
  contact->m_nLinkId = 9000;
  // Made after the first fixture, so its scope is the one in force. Both documents use the same
  // ids, 9000 and 12000, which means that only m_pDoc can tell the two contacts apart.
  DocFixture active(LANGUAGE_LAD);  // another document is active now
  auto* stranger = active.Add(new CBlockMake(BLOCK_TYPE_MAKE), 12000);
  stranger->m_nLinkId = 9000;
  source->m_nOutput = 1;
  source->UpdateContacts();
  // Only the contact in the source's own document closes; the one in the active document stays
  // open despite its matching link.
  EXPECT_EQ(contact->m_nContactState, 1);
  EXPECT_EQ(stranger->m_nContactState, 0);
}

// ---- ladder name clean-up ----------------------------------------------------

TEST(LadderNames, LastElementOnAnOperandTakesItsNameAlong) {
  DocFixture lad(LANGUAGE_LAD);
  CFenraDoc& doc = lad.doc();
  // The map goes from an operand's number, the one in m_nLinkId, to the name given to it.
  doc.m_ladNames.SetAt(101, _T("I1 name"));
  doc.m_ladNames.SetAt(21000, _T("coil"));
  auto* first = lad.Add(new CBlockMake(BLOCK_TYPE_MAKE), 12000);
  auto* second = lad.Add(new CBlockBreak(BLOCK_TYPE_BREAK), 15000);
  auto* onCoil = lad.Add(new CBlockMake(BLOCK_TYPE_MAKE), 12001);
  first->m_nLinkId = second->m_nLinkId = 101;
  onCoil->m_nLinkId = 21000;
  CString text;

  // The destructor looks through the list for another element on the same operand, so an element
  // has to leave the list before it is deleted. Otherwise it would find itself and keep the name.
  doc.m_blockList.RemoveAt(doc.m_blockList.Find(first));
  delete first;
  EXPECT_TRUE(doc.m_ladNames.Lookup(101, text));  // the break contact still names I1
  doc.m_blockList.RemoveAt(doc.m_blockList.Find(second));
  delete second;
  // No element in the list refers to 101 any more, so the name went with the last one.
  EXPECT_FALSE(doc.m_ladNames.Lookup(101, text));
  doc.m_blockList.RemoveAt(doc.m_blockList.Find(onCoil));
  delete onCoil;
  EXPECT_TRUE(doc.m_ladNames.Lookup(21000, text));  // a contact never owns a coil's name
}

TEST(LadderNames, ElementsOwnTheirRanges) {
  struct Case {
    // A function rather than a finished block, so that each element is constructed inside the
    // loop, while that case's own ladder document is active.
    std::function<CBlockObj*()> make;
    int nLink;
    bool bRemoved;
  };
  // Each class removes names only within the operand numbers it owns. 1316 shows the rule from
  // both sides: deleting a relay coil removes that name, deleting a make contact leaves it.
  const std::vector<Case> cases = {
      {[] { return new CBlockAContact(BLOCK_TYPE_ACONTACT); }, 4000, true},
      {[] { return new CBlockAContact(BLOCK_TYPE_ACONTACT); }, 4230, false},
      {[] { return new CBlockRelayCoil(BLOCK_TYPE_RELAYCOIL); }, 1316, true},
      {[] { return new CBlockInvOut(BLOCK_TYPE_INVOUT); }, 4800, true},
      {[] { return new CBlockRelayCoil(BLOCK_TYPE_RELAYCOIL); }, 100, false},
      {[] { return new CBlockAOutLAD(BLOCK_TYPE_AOUTLAD); }, 4288, true},
      {[] { return new CBlockMake(BLOCK_TYPE_MAKE); }, 2900, true},
      {[] { return new CBlockMake(BLOCK_TYPE_MAKE); }, 1316, false},
  };
  for (const Case& c : cases) {
    // A new document per case, so a name that stays in one case cannot influence the next.
    DocFixture lad(LANGUAGE_LAD);
    lad.doc().m_ladNames.SetAt(c.nLink, _T("name"));
    CBlockObj* p = c.make();
    p->m_nLinkId = c.nLink;
    // The element gets its document without being added to the list, so no other user of the
    // operand is found and the number alone decides.
    p->m_pDoc = &lad.doc();
    delete p;
    CString text;
    // Lookup fails when the name is gone, so its negation says whether the name was removed.
    EXPECT_EQ(!lad.doc().m_ladNames.Lookup(c.nLink, text), c.bRemoved) << c.nLink;
  }
}

TEST(LadderNames, OnlyTheElementsOwnDocumentLosesTheName) {
  DocFixture active(LANGUAGE_LAD);  // the active view's document
  CFenraDoc own;
  own.m_nLanguage = LANGUAGE_LAD;
  // Both documents name the same operand, so a destructor that went to the active document instead
  // of m_pDoc would remove the wrong entry.
  active.doc().m_ladNames.SetAt(1316, _T("active"));
  own.m_ladNames.SetAt(1316, _T("own"));
  CBlockObj* coil = new CBlockRelayCoil(BLOCK_TYPE_RELAYCOIL);
  coil->m_nLinkId = 1316;
  coil->m_pDoc = &own;
  delete coil;
  CString text;
  EXPECT_FALSE(own.m_ladNames.Lookup(1316, text));
  EXPECT_TRUE(active.doc().m_ladNames.Lookup(1316, text));

  // A block that belongs to no document touches no map at all.
  CBlockObj* loose = new CBlockRelayCoil(BLOCK_TYPE_RELAYCOIL);
  loose->m_nLinkId = 1316;
  // The destructor must not fall back on the active document when m_pDoc is null; the name there
  // has to survive.
  loose->m_pDoc = nullptr;
  delete loose;
  EXPECT_TRUE(active.doc().m_ladNames.Lookup(1316, text));
}

TEST(LadderNames, AnElementStillListedKeepsTheName) {
  // The document deleting all of its blocks while they are still listed.
  DocFixture lad(LANGUAGE_LAD);
  lad.doc().m_ladNames.SetAt(101, _T("I1"));
  auto* p = lad.Add(new CBlockMake(BLOCK_TYPE_MAKE), 12000);
  p->m_nLinkId = 101;
  lad.doc().m_blockList.RemoveAll();
  lad.doc().m_blockList.AddTail(p);
  // Deleted while still listed: the destructor finds an element on operand 101, which is the block
  // itself, and so leaves the name. Deleting a whole document's blocks in this way does not change
  // its names.
  delete p;
  // The list still holds the pointer to the deleted block. It is emptied here so that the document
  // does not meet that pointer when the fixture ends.
  lad.doc().m_blockList.RemoveAll();
  CString text;
  EXPECT_TRUE(lad.doc().m_ladNames.Lookup(101, text));
}

// ---- power bus, wires, comments ----------------------------------------------

TEST(PowerBus, DefaultsOfBothConstructors) {
  CPowerBusObj typed(BLOCK_TYPE_POWERBUS);
  CPowerBusObj archived;
  // The factory's constructor and the archive's are separate code, and both must give the same bus
  // with its id of -1, its fixed position and its output at 1.
  for (CPowerBusObj* p : {&typed, &archived}) {
    EXPECT_EQ(p->m_nType, 951);
    EXPECT_EQ(p->m_nInputs, 0);
    EXPECT_EQ(p->m_nOutputs, 0);
    EXPECT_EQ(p->m_nId, -1);
    EXPECT_EQ(p->m_ptPos.x, 24);
    EXPECT_EQ(p->m_ptPos.y, 20);
    EXPECT_EQ(p->m_nOutput, 1);
    for (int i = 0; i < BLOCK_PIN_COUNT; ++i) EXPECT_EQ(p->m_nPinKind[i], PIN_NONE);
  }
}

TEST(ConnectLine, DefaultsAndCopy) {
  CConnectLineObj line;
  EXPECT_EQ(line.m_nFlag, 1);
  EXPECT_EQ(line.m_route.GetSize(), 0);
  ASSERT_EQ(line.m_junctions.GetSize(), 6);
  // A junction counts as unset right after construction, although all six places already exist in
  // the array.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(line.IsJunctionSet(i));

  CBlockObj a(BLOCK_TYPE_AND, 4), b(BLOCK_TYPE_AND, 4);
  CConnectLineObj src;
  src.m_ptStart = {1, 2};
  src.m_ptEnd = {30, 40};
  src.m_pSrcBlock = &a;
  src.m_pDstBlock = &b;
  src.m_nSrcId = 9000;
  src.m_nDstId = 9001;
  src.m_nSrcPin = 10;
  src.m_nDstPin = 2;
  // The flag is copied, while the spare value, the selection and the junctions set below are not.
  // They get non-default values here so that a copy of them would be noticed.
  src.m_nFlag = 7;
  src.m_nSpare = 8;
  src.m_bSelected = 1;
  src.m_route.Add(POINT{1, 2});
  src.m_route.Add(POINT{30, 2});
  src.m_route.Add(POINT{30, 40});
  src.m_junctions[1] = POINT{30, 2};
  // A point left from before: the route must have three points after the copy, not four, which
  // shows that CopyFrom replaces the route instead of appending to it.
  line.m_route.Add(POINT{0, 0});
  line.CopyFrom(&src);
  // A null source must leave the values of the previous copy in place.
  line.CopyFrom(nullptr);
  EXPECT_EQ(line.m_pSrcBlock, &a);
  EXPECT_EQ(line.m_pDstBlock, &b);
  EXPECT_EQ(line.m_nDstPin, 2);
  EXPECT_EQ(line.m_nFlag, 7);
  EXPECT_EQ(line.m_nSpare, 0);
  EXPECT_EQ(line.m_bSelected, 0);
  ASSERT_EQ(line.m_route.GetSize(), 3);
  EXPECT_EQ(line.m_route[2].y, 40);
  EXPECT_FALSE(line.IsJunctionSet(1));
}

TEST(ConnectLine, HitTestTolerance) {
  CConnectLineObj line;
  line.m_ptStart = {0, 0};
  line.m_ptEnd = {100, 100};
  for (POINT p : {POINT{0, 0}, POINT{50, 0}, POINT{50, 100}, POINT{100, 100}}) line.m_route.Add(p);
  // Start values that none of the checks expect, so a result that HitTest failed to write would
  // show.
  int nSeg = -1, nOrient = -2;
  // The vertical middle segment from (50, 0) to (50, 100).
  EXPECT_TRUE(line.HitTest(53, 40, &nSeg, &nOrient, nullptr));
  // Segments count from 1: segment 1 runs from (0, 0) to (50, 0), segment 2 from there to (50,
  // 100).
  EXPECT_EQ(nSeg, 2);
  EXPECT_EQ(nOrient, 0);
  // The tolerance works on both sides of the line at x = 50: distance 3 still hits at 47 and 53,
  // distance 5 at 55 does not.
  EXPECT_TRUE(line.HitTest(47, 40, &nSeg, &nOrient, nullptr));
  EXPECT_FALSE(line.HitTest(55, 40, &nSeg, &nOrient, nullptr));
  // Here the caller sets the tolerance: with 1 a point 2 pixels away misses, although the distance
  // of 3 was a hit above.
  EXPECT_FALSE(line.HitTestWithin(52, 40, &nSeg, &nOrient, 1));
  // The first segment starts at the wire's start: orientation -1.
  EXPECT_TRUE(line.HitTest(20, 2, &nSeg, &nOrient, nullptr));
  EXPECT_EQ(nSeg, 1);
  EXPECT_EQ(nOrient, -1);
}

TEST(Comment, Defaults) {
  CBlockComment c;
  EXPECT_EQ(c.m_strText, CString(_T("Comment")));
  EXPECT_EQ(c.m_nLines, 1);
  EXPECT_EQ(c.m_clrText, 0u);
  // A positive lfHeight is the height of the character cell; a negative one would be that of the
  // characters alone.
  EXPECT_EQ(c.m_lf.lfHeight, 12);
  EXPECT_EQ(c.m_lf.lfWeight, 0);
  EXPECT_EQ(CString(c.m_lf.lfFaceName), CString(_T("Arial")));
  EXPECT_EQ(RUNTIME_CLASS(CBlockComment)->GetSchema(), 1u);  // versionable: older schema-0 records load
  EXPECT_EQ(RUNTIME_CLASS(CConnectLineObj)->m_wSchema, 0u);
}

// ---- pin geometry --------------------------------------------------------------

TEST(BlockGeometry, PinRectanglesAndHitTest) {
  DocFixture fbd(LANGUAGE_FBD);
  std::unique_ptr<CBlockObj> p(CreateBlockByType(BLOCK_TYPE_AND));  // 25 x 40, 4 inputs
  p->m_ptPos = {100, 100};
  CRect rc;
  ASSERT_TRUE(p->GetPinRect(&rc, 0, PIN_MARKER_SIZE));
  // The left edge of the block is x = 100, so the marker reaches 9 pixels outside and 2 inside.
  // Its 8 pixels of height lie evenly around y = 108.
  EXPECT_EQ(rc, CRect(91, 104, 102, 112));  // centre y 100 + 8
  ASSERT_TRUE(p->GetPinRect(&rc, 10, PIN_MARKER_SIZE));
  // On the right the edge is 100 + 25 = 125, so the marker runs from 2 pixels inside to 7 outside.
  // A single output sits at half the height.
  EXPECT_EQ(rc, CRect(123, 116, 132, 124));  // centre y 100 + 20
  // The four inputs are pins 0 to 3, so pin 4 does not exist. The call then fails and also clears
  // the rectangle, so the caller does not go on with the previous pin's.
  EXPECT_FALSE(p->GetPinRect(&rc, 4, PIN_MARKER_SIZE));
  EXPECT_EQ(rc, CRect(0, 0, 0, 0));
  EXPECT_FALSE(p->GetPinRect(&rc, 11, PIN_MARKER_SIZE));
  EXPECT_EQ(p->HitTest(CPoint(110, 110)), BLOCK_HIT_BODY);
  // This point is left of the body but inside the rectangle of input 0, so the pin's index is
  // returned; 10 below is the output in the same way.
  EXPECT_EQ(p->HitTest(CPoint(93, 108)), 0);
  EXPECT_EQ(p->HitTest(CPoint(130, 120)), 10);
  // Away from the body and the pins the result is -1, since 0 already means the first input.
  EXPECT_EQ(p->HitTest(CPoint(10, 10)), -1);
}

}  // namespace
