// The records of section J read back: each family the inverse of its
// encoder, through the same block field map.
#include <algorithm>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/IoNumbers.h"
#include "blocks/BlockTime.h"
#include "blocks/Hundredths.h"
#include "blocks/PageRanges.h"
#include "image/ImageBlockFields.h"
#include "image/ImageCodes.h"
#include "image/ImageDecoder.h"
#include "image/ImageReader.h"
#include "blocks/HexWords.h"
#include "blocks/ModbusRequest.h"
#include "document/ProgramRules.h"
#include "platform/core/CoreText.h"

namespace {

using namespace imagefields;

// Records count function blocks from 0, the program from this number. A reference read is
// therefore the index plus this constant, and a block's own index is its m_nId minus it.
constexpr int kFirstFunctionBlock = FIRST_FUNCTION_BLOCK_NUMBER;
// Not taken from the field map: the walk passes this code for the entry at BLOCK_FIRST_OUTPUT
// whatever that entry holds, so a type that keeps a field there can test for it.
constexpr int SLOT_OUTPUT = -10;

// A reference when its flag is set, else the constant. The download writes a
// reference's index in the item's low word (a wider item's other bytes 0).
void RefOr(CBlockObj& b, int n, int nValue, int& nConstant, CImageReader& r) {
  // With the flag set nConstant is left as it was, so the block keeps the constant it held before
  // the record was read.
  if (RefFlag(b, n)) {
    // Callers pass both signed and unsigned reads, so the range covers both. The mask below makes
    // them agree: -0x8000 and 0x8000 both give index 32768.
    r.Expect(nValue >= -0x8000 && nValue <= 0xFFFF);
    b.m_nRefId[n] = kFirstFunctionBlock + (nValue & 0xFFFF);
  } else {
    nConstant = nValue;
  }
}

// A time word (bits 15-14 the base code, bits 13-0 the amount) into time
// parameter n (1-4) or its reference. nBase: the base of the word before,
// kept for a word without base bits. Parameters 3 and 4 are written in
// parameter 2's base, which they keep.
void ReadTimeParam(CBlockObj& b, int n, int w, int* pBase, CImageReader& r) {
  // Codes 3, 2 and 1 stand for bases 0, 1 and 2. For w = 0x8096 the code is 2, so the base is 1,
  // and the amount is 150, stored as 2 and 30.
  const int nCode = (w >> 14) & 3;
  // The fields have no base of their own for parameters 3 and 4, so a word in another base could
  // not be kept. With parameter 2 in base 2 the code has to be 1; code 0 does not pass here
  // either.
  if (n >= 3) r.Expect(nCode == 3 - *pBase);
  // The caller holds the base between words and starts it at 0, so a first word without base bits
  // is read in base 0.
  const int nBase = nCode == 0 ? *pBase : 3 - nCode;
  *pBase = nBase;
  const int nAmount = w & 0x3FFF;
  // Reference flags count from 0 and parameters from 1, hence n - 1.
  if (RefFlag(b, n - 1)) {
    b.m_nRefId[n - 1] = kFirstFunctionBlock + nAmount;
    // The base bits of a referenced time still matter, so they go to a field apart from the
    // constant's base. Parameters 3 and 4 need none, as they share parameter 2's.
    if (n == 1) RefTimeBase1(b) = nBase;
    if (n == 2) RefTimeBase2(b) = nBase;
    return;
  }
  // Base 2 counts in hundredths, the other two in sixtieths: an amount of 250 is 2 and 50 in base
  // 2, but 4 and 10 otherwise.
  const int nDiv = nBase == 2 ? 100 : 60;
  switch (n) {
    case 1: Par1(b) = nAmount / nDiv; Par1Sub(b) = nAmount % nDiv; TimeBase1(b) = nBase; break;
    case 2: Par2(b) = nAmount / nDiv; Par2Sub(b) = nAmount % nDiv; TimeBase2(b) = nBase; break;
    case 3: Par3(b) = nAmount / nDiv; Par3Sub(b) = nAmount % nDiv; break;
    default: Par4(b) = nAmount / nDiv; Par4Sub(b) = nAmount % nDiv; break;
  }
}

void ReadGain(CBlockAnalog& a, int v) { Gain(a) = HundredthsToDouble(v); }
// The offset; the records without a sensor byte are read as "No sensor"
// (bSensor), or keep the sensor of a new block.
void ReadOffset(CBlockAnalog& a, int v, BOOL bSensor) {
  Offset(a) = v;
  // RebuildScaling chooses the range by the sensor, so a sensor left over from a new block would
  // give these records the wrong limits.
  if (bSensor) Sensor(a) = pageranges::SENSOR_NONE;
}

// The differential trigger's On and Delta from On's low word, read signed,
// and their 32-bit sum. The encoder sends a Delta within a signed word: where
// the signed On leaves another Delta, On was 0x8000..0xFFFF. bConstantOn:
// On is not a reference.
void DifferentialOn(CBlockAnalog& a, unsigned nSum, BOOL bConstantOn) {
  // The difference is taken unsigned, so it wraps instead of overflowing. ParamA is read at each
  // call, which lets the last line see the corrected On.
  const auto delta = [&] { return static_cast<int>(nSum - static_cast<unsigned>(ParamA(a))); };
  // Example: On 40000 and Delta 100 send the sum 40100, and On's low word reads as -25536. The
  // difference 65636 does not fit a signed word, so On becomes 40000 again and Delta 100. A true
  // On of -100 with Delta 50 gives 50 and stays negative.
  if (bConstantOn && ParamA(a) < 0 && (delta() < -0x8000 || delta() > 0x7FFF)) ParamA(a) += 0x10000;
  ParamB(a) = delta();
}

// An analog element's operand word: its kind as the selector (0 AM, 1 AQ,
// 2 AI) and its index. FALSE for a word of another kind.
BOOL ReadAnalogOperand(int w, int* pSelector, int* pIndex) {
  // The top four bits are the kind and the low twelve the index. On FALSE neither output is
  // written, so callers store nothing, though the word has been consumed from the record.
  switch (w >> 12) {
    case OPERAND_KIND_ANALOG_FLAG: *pSelector = 0; break;
    case OPERAND_KIND_ANALOG_OUTPUT: *pSelector = 1; break;
    case OPERAND_KIND_ANALOG_INPUT: *pSelector = 2; break;
    default: return FALSE;
  }
  *pIndex = w & 0x0FFF;
  return TRUE;
}

}  // namespace

// Fills in what the records leave out: the limits, and for a PT100 the unit and resolution, worked
// out backwards from sensor, gain and offset. Those three have to be in the block already, so this
// follows ReadRecord.
void CImageDecoder::RebuildScaling(CBlockObj* b, CImageReader& r) {
  // The PI controller sends its range.
  if (!pageranges::HasScaling(b->m_nType) || b->m_nType == BLOCK_TYPE_PI) return;
  auto* a = dynamic_cast<CBlockAnalog*>(b);
  if (!a) return;
  // Unit and resolution are found by trying the four combinations until one yields the gain and
  // offset that were read. The first match wins.
  if (Sensor(*a) == pageranges::SENSOR_PT100) {
    bool bFound = false;
    for (int nUnit = 0; nUnit <= 1 && !bFound; ++nUnit)
      for (int nResolution = 0; nResolution <= 1 && !bFound; ++nResolution) {
        const pageranges::Pt100Scaling p = pageranges::Pt100ScalingOf(nUnit, nResolution);
        // The gain is compared in whole hundredths, since two doubles for the same gain may differ
        // in their last bits.
        if (HundredthsOf(Gain(*a)) != p.nGain100 || Offset(*a) != p.nOffset) continue;
        a->m_nUnit = nUnit;
        a->m_nResolution = nResolution;
        bFound = true;
      }
    // Without a match the block keeps the unit and resolution it had, and the range below is
    // computed from those.
    r.Expect(bFound);
  }
  // This comes after the search because the range depends on the unit and resolution found there.
  const pageranges::ScaleRange range =
      pageranges::RangeOfGainAndOffset(Sensor(*a), Gain(*a), Offset(*a), a->m_nUnit, a->m_nResolution);
  LimitLow(*a) = range.nMin;
  LimitHigh(*a) = range.nMax;
}

// Reads one block's record into its fields, choosing the layout by type and by m_bNewer. Each
// branch must take as many bytes as the slot occupies, since one byte too few or too many shifts
// the fields after it. FALSE comes from an operand that does not decode or from Fail; the results
// of r.Expect are not looked at here.
BOOL CImageDecoder::ReadRecord(CBlockObj* b, CImageReader& r, BYTE) {
  BOOL bOk = TRUE;
  // The slot walk: input entries are operands, the others go to fn.
  const auto walk = [&](int nEntries, auto fn) {
    // Some callers derive the count from m_wMemSize, which can give -1 for a size of 0. The clamp
    // turns that into an empty walk and keeps j inside m_nSrcId.
    nEntries = std::clamp(nEntries, 0, BLOCK_PIN_COUNT);
    const int nInputs = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
    // The first operand that fails to decode ends the walk, so fn is not called for later slots
    // and their fields stay as they were.
    for (int j = 0; j < nEntries && bOk; ++j) {
      const int v = b->m_nSrcId[j];
      // Field codes lie below 100 and connected sources at 100 or above. A slot within the input
      // count that holds a field code therefore still goes to fn.
      if (j < nInputs && (v == SRC_UNCONNECTED || v >= 100))
        bOk = DecodeOperand(b, j, static_cast<WORD>(r.Word()));
      else
        fn(j, j == BLOCK_FIRST_OUTPUT ? SLOT_OUTPUT : v);
    }
    return bOk;
  };
  const BOOL bNewer = m_bNewer;
  const int t = b->m_nType;

  switch (t) {
    case 300: case 301: case 302: case 303: case 304: case 305: case 306: case 307:
    case 830: case 831: case 832: case 833: case 853: case 860: case 861: {
      // Types 300 to 307 consist of inputs alone. The others in this group may have slots beyond
      // the inputs, so the larger count is walked.
      const BOOL bLogic = t <= 307;
      const int nIn = std::min(b->m_nInputs, BLOCK_MAX_INPUTS);
      return walk(bLogic ? nIn : std::max(nIn, b->m_nSlotCount), [&](int, int code) {
        // Codes not named here consume nothing, unlike the later cases that skip two bytes. A
        // SLOT_PARAM entry on a type other than BLOCK_TYPE_BOOLEAN takes no bytes.
        if (code == SLOT_PARAM && t == BLOCK_TYPE_BOOLEAN) ParWord(*b) = r.Word();
        else if (code == SLOT_RESERVED) r.Reserved(2);
      });
    }
    case 400: case 401: case 402: case 403: case 404: case 405: case 406: case 407: case 408: case 409: {
      // BLOCK_TYPE_SLS has no parameter 1: its time words are numbers 2, 3 and 4, so the first one
      // sets the base that the next two are checked against.
      int nParam = t == BLOCK_TYPE_SLS ? 2 : 1;
      int nBase = 0;
      BOOL bOwnIndex = TRUE;  // the first reserved slot holds the own index, the others 0
      // Each branch below takes two bytes, in step with a count made from m_wMemSize / 2.
      const BOOL bWalked = walk(b->m_wMemSize / 2 - 1, [&](int, int code) {
        if (code == SLOT_PARAM) {
          const int w = r.Word();
          // A fifth time word or later is still consumed, to keep the following fields in place,
          // but not stored.
          if (nParam <= 4) ReadTimeParam(*b, nParam, w, &nBase, r);
          ++nParam;
        } else if (code == 58) {
          // The record holds the count plus 1: a byte of 4 is stored as 3.
          ParCount(*b) = r.Byte() - 1;
          r.Reserved(1);
        } else if (code == SLOT_RESERVED && bOwnIndex) {
          r.OwnIndex(b->m_nId - kFirstFunctionBlock);
          bOwnIndex = FALSE;
        } else {
          r.Reserved(2);
        }
      });
      if (t == BLOCK_TYPE_SLS || t == BLOCK_TYPE_MFS) {
        // The record has no field for this mode, so it is inferred from parameters 3 and 4 once
        // the walk has filled them. A reference in either (flags 2 and 3) rules the preset out,
        // because the constants beside it did not come from the record.
        const BOOL bRef = RefFlag(*b, 2) || RefFlag(*b, 3);
        BOOL bPreset = FALSE;
        // The preset values depend on the base: 75 and 5 hundredths in base 2, 15 and 1 of the
        // smaller unit otherwise. For BLOCK_TYPE_MFS the preset is both parameters at zero.
        if (t == BLOCK_TYPE_SLS)
          bPreset = TimeBase2(*b) == 2 ? (Par3(*b) == 0 && Par3Sub(*b) == 75 && Par4(*b) == 0 && Par4Sub(*b) == 5)
                                       : (Par3(*b) == 0 && Par3Sub(*b) == 15 && Par4(*b) == 0 && Par4Sub(*b) == 1);
        else
          bPreset = Par3(*b) == 0 && Par3Sub(*b) == 0 && Par4(*b) == 0 && Par4Sub(*b) == 0;
        ParMode(*b) = !bRef && bPreset ? 1 : 0;
      }
      return bWalked;
    }
    case BLOCK_TYPE_WT: {
      auto* w = dynamic_cast<CBlockTime*>(b);
      if (!w) return Fail(CoreText(coretext::UPLOAD_WEEKLY_NO_CLASS), b->m_nId);
      int nTime = 0, nDays = 0;
      return walk(b->m_wMemSize / 2, [&](int, int code) {
        if (code == SLOT_PARAM) {
          // Time words come in pairs, on then off, so words 0 and 1 belong to cam 0 and word 4 to
          // cam 2. Surplus words land in the last cam instead of past the array.
          const int nCam = std::min(nTime / 2, WT_CAM_COUNT - 1);
          const int v = r.Word();
          // 0xFFFF marks a switched-off time. It is stored as 0 and 0 with the disabled flag,
          // since dividing it would give a meaningless time; 450, by contrast, gives 7 and 30.
          const BOOL bOff = v == 0xFFFF;
          if (nTime++ % 2 == 0) {
            CamOn(*w, nCam, 0) = bOff ? 0 : v / 60;
            CamOn(*w, nCam, 1) = bOff ? 0 : v % 60;
            OnDisabled(*w, nCam) = bOff;
          } else {
            CamOff(*w, nCam, 0) = bOff ? 0 : v / 60;
            CamOff(*w, nCam, 1) = bOff ? 0 : v % 60;
            OffDisabled(*w, nCam) = bOff;
          }
        } else if (code == 54) {
          const int nCam = std::min(nDays++, WT_CAM_COUNT - 1);
          const int nBits = r.Byte();
          // The shift binds before the comparison, so this demands that bit 7 is clear. Bits 0 to
          // 6 are the days: 0x1F sets days 0 to 4.
          r.Expect(nBits >> WT_DAYS_PER_WEEK == 0);
          for (int d = 0; d < WT_DAYS_PER_WEEK; ++d) CamDay(*w, nCam, d) = (nBits >> d) & 1;
        } else if (code == 56) {
          const int v = r.Byte();
          // The older layout has no option here, so its byte has to be 0 and OptB keeps its value.
          if (bNewer) OptB(*b) = v;
          else r.Expect(v == 0);
          r.OwnIndex(b->m_nId - kFirstFunctionBlock);
        } else {
          r.Skip(2);
        }
      });
    }
    case BLOCK_TYPE_YT: {
      // This record is read in a fixed order and not through the slot walk. The newer layout
      // inserts a word after each of the two byte pairs and adds an option byte near the end.
      Par1Sub(*b) = r.Byte();
      const int nOnMonth = r.Byte();
      if (bNewer) AuxA(*b) = r.Word();
      Par2Sub(*b) = r.Byte();
      const int nOffMonth = r.Byte();
      if (bNewer) {
        AuxB(*b) = r.Word();
        const int nOpt = r.Byte();
        // Bits 1 to 5 are unassigned and have to be 0. A byte of 0x81 sets OptA and OptB and
        // clears OptC.
        r.Expect((nOpt & 0x3E) == 0);
        OptA(*b) = (nOpt >> 7) & 1;
        OptC(*b) = (nOpt >> 6) & 1;
        OptB(*b) = nOpt & 1;
        r.Reserved(1);
      } else {
        // Without an option byte, the older layout signals the same option by 0xFF in place of the
        // second month.
        OptA(*b) = nOffMonth == 0xFF ? 1 : 0;
      }
      // Under OptA the months are replaced by the full span 1 to 12, which also keeps the 0xFF
      // marker out of Par2. Both layouts must have set OptA by now.
      Par1(*b) = OptA(*b) ? 1 : nOnMonth;
      Par2(*b) = OptA(*b) ? 12 : nOffMonth;
      r.OwnIndex(b->m_nId - kFirstFunctionBlock);
      return TRUE;
    }
    case BLOCK_TYPE_AC: {
      // The bytes arrive last parameter first: Par4 down to Par1, then Par4Sub down to Par1Sub.
      // The order of this list is the order of the record.
      for (int* p : {&Par4(*b), &Par3(*b), &Par2(*b), &Par1(*b), &Par4Sub(*b), &Par3Sub(*b), &Par2Sub(*b), &Par1Sub(*b)})
        *p = r.Byte();
      const int z = r.Byte();
      // The value is split over two bytes, the second telling whether 12 is to be added: 3
      // followed by 1 gives 15.
      TimeBase2(*b) = r.Byte() ? z + 12 : z;
      r.Reserved(4);
      return TRUE;
    }
    case BLOCK_TYPE_SW:
      return walk(b->m_nSlotCount, [&](int, int code) {
        // The same base codes as in a time word, but without an amount: 1 gives base 2 and 3 gives
        // base 0.
        if (code == SLOT_PARAM) TimeBase1(*b) = 3 - r.Word();
        else if (code == SLOT_RESERVED) r.Reserved(6);
        else r.Skip(2);
      });
    case BLOCK_TYPE_COUNTER:
      return walk(b->m_nSlotCount, [&](int, int code) {
        switch (code) {
          // The value has 24 bits, but as a reference it has to fit a word, which RefOr checks.
          case SLOT_PARAM: RefOr(*b, 0, r.LE24(), Par1(*b), r); break;
          case 59: RefOr(*b, 1, r.LE24(), Par2(*b), r); break;
          case SLOT_RESERVED:
            // The reserved area differs by layout: the newer one opens with the start value, the
            // older one with the block's own index.
            if (bNewer) {
              StartValue(*b) = r.LE24();
              r.Reserved(4);
            } else {
              // The own index is sent with its top bit set, so index 5 is expected as 0x8005.
              r.OwnIndex((b->m_nId - kFirstFunctionBlock) | 0x8000);
              r.Reserved(6);
            }
            break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_HCOUNTER:
      return walk(b->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: {
            const int v = r.LE24();
            // Sixtieths again: 125 is stored as 2 and 5. The older layout does not store the
            // remainder, so there it has to be 0.
            Par2(*b) = v / 60;
            if (bNewer) Par2Sub(*b) = v % 60;
            else r.Expect(v % 60 == 0);  // whole hours
            break;
          }
          case 59:
            if (bNewer) {
              const int v = r.LE24();
              // A reference is possible here in the newer layout only. The older one sends a plain
              // word that goes to Par1 undivided.
              if (RefFlag(*b, 0)) {
                r.Expect(v <= 0xFFFF);
                b->m_nRefId[0] = kFirstFunctionBlock + v;
              } else {
                Par1(*b) = v / 60;
                Par1Sub(*b) = v % 60;
              }
            } else {
              Par1(*b) = r.Word();
            }
            break;
          case 58:
            ParMode(*b) = r.Byte();
            r.Expect(ParMode(*b) <= 1);  // the reset option, on or off
            r.Reserved(1);
            break;
          case SLOT_RESERVED:
            r.OwnIndex(b->m_nId - kFirstFunctionBlock);
            r.Reserved(bNewer ? 4 : 6);
            break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_THTRG:
      return walk(b->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: Par1(*b) = r.Word(); break;
          case 59: Par1Sub(*b) = r.Word(); break;
          case 58: {
            const int w = r.Word();
            // The same word as in ReadTimeParam: code 1 is base 2, which is why the amount is
            // split by 100 below. No base field is set.
            r.Expect((w & 0xC000) == 0x4000);  // always in seconds
            const int nAmount = w & 0x3FFF;
            if (bNewer && RefFlag(*b, 0)) {
              b->m_nRefId[0] = kFirstFunctionBlock + nAmount;
            } else {
              Par2(*b) = nAmount / 100;
              Par2Sub(*b) = nAmount % 100;
            }
            break;
          }
          case SLOT_RESERVED:
            r.OwnIndex(b->m_nId - kFirstFunctionBlock);
            r.Reserved(4);
            break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_LR:
    case BLOCK_TYPE_PR:
    case BLOCK_TYPE_SREG:
      return walk(b->m_nSlotCount, [&](int, int code) {
        if (code == SLOT_PARAM) {
          const int v = r.Word();
          if (t == BLOCK_TYPE_LR) {
            // For BLOCK_TYPE_LR the parameter word is the block's own index, so it is checked and
            // nothing is stored.
            r.Expect(v == b->m_nId - kFirstFunctionBlock);
          } else if (t == BLOCK_TYPE_PR) {
            ParByte(*b) = v;
          } else if (t == BLOCK_TYPE_SREG) {
            // Clearing the lowest set bit must leave nothing: 8 & 7 is 0, while 6 & 5 is 4. The
            // loop then turns the bit into its number, 8 into 3.
            r.Expect((v & (v - 1)) == 0);  // one bit
            for (int n = 0; n < 16; ++n)
              if (v & (1 << n)) {
                BitIndex(*b) = n;
                break;
              }
          }
        } else if (code == SLOT_RESERVED) {
          // In the newer layout BLOCK_TYPE_SREG uses this slot for a further word, so its own
          // index is checked in the older layout alone.
          if (t == BLOCK_TYPE_SREG && bNewer) {
            ParWord(*b) = r.Word();
            r.Reserved(4);
          } else {
            r.OwnIndex(b->m_nId - kFirstFunctionBlock);
          }
        } else {
          r.Skip(2);
        }
      });
    case BLOCK_TYPE_MATHERR:
      return walk(b->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: {
            const int v = r.Word();
            // 0xFFFF means that no block is named, and m_nRefId[0] keeps its value. This type
            // decides by the word itself and not by a reference flag.
            if (v != 0xFFFF) b->m_nRefId[0] = kFirstFunctionBlock + v;
            break;
          }
          case 58:
            ParMode(*b) = r.Byte();
            r.Expect(r.Byte() == 0xFF);
            break;
          case 59: {
            const int v = r.Word();
            r.Expect(v >= 1 && v <= 3);
            // The record's numbering differs from the field's: 1 stays 1, 2 becomes 0 and 3
            // becomes 2.
            Par1Sub(*b) = v == 2 ? 0 : v == 3 ? 2 : 1;
            break;
          }
          case SLOT_RESERVED: r.Reserved(4); break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_MSGTEXT: {
      int nParam = 0;
      // The record names its texts by their place among the message texts
      // and itself by its own index: another place would show other texts.
      const int nPlace = m_nMessageRecords++;
      // A wrong place is noted and refused after the walk, so the record is read to its end first.
      // The place comes from a counter that runs across records, so message texts have to be read
      // in the order they were numbered.
      BOOL bPlaced = TRUE;
      const BOOL bRead = walk(b->m_nSlotCount, [&](int, int code) {
        if (code == SLOT_PARAM) {
          const int v = r.Byte();
          // The first parameter byte holds the settings; any later one has to equal the record's
          // place.
          if (nParam++ == 0) {
            // Bit 7 the acknowledge, the rest the priority.
            ParMode(*b) = v >> 7;
            ParCount(*b) = v & MESSAGE_PRIORITY_LAST;
          } else if (v != nPlace) {
            bPlaced = FALSE;
          }
        } else if (code == SLOT_RESERVED) {
          if (r.Word() != b->m_nId - kFirstFunctionBlock) bPlaced = FALSE;
        } else {
          r.Skip(2);
        }
      });
      // If an operand failed, the walk's own result is returned and the place is not reported on
      // top of it.
      if (bRead && !bPlaced)
        return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_RECORD_PLACE, b->m_nId - kFirstFunctionBlock),
                    b->m_nId);
      return bRead;
    }
    case BLOCK_TYPE_MR:
    case BLOCK_TYPE_MW: {
      auto* m = dynamic_cast<CBlockMR*>(b);
      if (!m) return Fail(CoreText(coretext::UPLOAD_MODBUS_NO_CLASS), b->m_nId);
      // The newer BLOCK_TYPE_MW record runs two entries past m_nSlotCount; the walk still clamps
      // the sum to BLOCK_PIN_COUNT.
      const int nEntries = m->m_nSlotCount + (t == BLOCK_TYPE_MW && bNewer ? 2 : 0);
      const BOOL bWalked = walk(nEntries, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM:
            ModbusParamLo(*m) = static_cast<BYTE>(r.Byte());
            ModbusFunction(*m) = static_cast<BYTE>(r.Byte());
            // The download sends a code of the block's own commands (or 0).
            r.Expect(ModbusFunction(*m) == 0 || modbusrequest::CommandOfType(t, ModbusFunction(*m)) >= 0);
            break;
          case 82: ModbusWord(*m, 0) = static_cast<WORD>(r.Word()); break;
          case 83: ModbusWord(*m, 1) = static_cast<WORD>(r.Word()); break;
          case 84: ModbusWord(*m, 2) = static_cast<WORD>(r.Word()); break;
          case 85: {
            const int v = r.Word();
            // The newer BLOCK_TYPE_MR record has a time base in this slot, coded as under 57,
            // where 0xFFFF is stored as 0. Otherwise the slot is the fourth Modbus word.
            if (t == BLOCK_TYPE_MR && bNewer) TimeBase1(*b) = v == 0xFFFF ? 0 : v;
            else ModbusWord(*m, 3) = static_cast<WORD>(v);
            break;
          }
          case 86:
            ModbusModeLow(*m) = r.Byte();
            ModbusWriteMode(*m) = static_cast<BYTE>(r.Byte());
            break;
          case 57: {
            const int v = r.Word();
            TimeBase1(*b) = v == 0xFFFF ? 0 : v;
            break;
          }
          case SLOT_RESERVED: r.Fill(2); break;
          default: r.Skip(2); break;
        }
      });
      // The command is the one of the code sent (none: the first).
      m->m_byReq[CBlockMR::REQ_COMMAND] = static_cast<BYTE>(modbusrequest::SentCommand(t, 0, ModbusFunction(*m)));
      // Mode 0 takes the data from a local address, held in word 2. In the other modes words 2 and
      // 3 are the data itself and are shown as hex text. AreaOfLocal needs the command, which is
      // why that is settled first.
      if (ModbusWriteMode(*m) == 0) {
        // The area of the command's own list the local address lies in, and
        // the address within it: the page shows no other.
        int nArea = 0, nDataAddr = 0;
        if (!modbusrequest::AreaOfLocal(t, m->m_byReq[CBlockMR::REQ_COMMAND], ModbusWord(*m, 2), &nArea, &nDataAddr))
          return Fail(CoreTextFormatted(coretext::FIT_MODBUS_LOCAL_NO_AREA, static_cast<int>(ModbusWord(*m, 2)),
                                        RefusalName(*m_rule.m_pDoc, b).GetString()),
                      b->m_nId);
        m->m_nReq[CBlockMR::REQ_DATA_AREA] = nArea;
        m->m_wReq[CBlockMR::REQ_DATA_ADDRESS] = static_cast<WORD>(nDataAddr);
      } else {
        // Modbus function 5 writes a single coil and sends "on" as 0xFF00. The word is turned back
        // to 1 before the text is made from it.
        if (ModbusFunction(*m) == 5 && ModbusWord(*m, 2) == 0xFF00) ModbusWord(*m, 2) = 1;
        m->m_strCoils[0] = hexwords::HexText(ModbusWord(*m, 2));
        m->m_strCoils[1] = hexwords::HexText(ModbusWord(*m, 3));
      }
      // The words are the ones the download makes of what the page then
      // shows (no coil past the count, no second word it does not send).
      WORD wData[2] = {};
      m->SentDataWords(&wData[0], &wData[1]);
      r.Expect(wData[0] == ModbusWord(*m, 2) && wData[1] == ModbusWord(*m, 3));
      return bWalked;
    }
    case BLOCK_TYPE_UDC:
      return walk(b->m_nSlotCount, [&](int j, int code) {
        // From the first output on, a byte is identified by the entry after its own: if entry j +
        // 1 holds 60, the byte read at j is Par1. The last pin has no successor, so its byte is
        // read and dropped.
        if (j >= BLOCK_FIRST_OUTPUT) {
          const int nNext = j + 1 < BLOCK_PIN_COUNT ? b->m_nSrcId[j + 1] : 0;
          const int v = r.Byte();
          switch (nNext) {
            case 64: OptB(*b) = v; break;
            case 60: Par1(*b) = v; break;
            case 61: Par2(*b) = v; break;
            case 62: Par1Sub(*b) = v; break;
            case 63: Par2Sub(*b) = v; break;
            default: break;
          }
          return;
        }
        int nSel = 0, nIndex = 0;
        switch (code) {
          case SLOT_PARAM: TimeBase2(*b) = r.Word(); break;
          case 57: {
            const int v = r.Word();
            TimeBase1(*b) = v == 0xFFFF ? 0 : v;
            break;
          }
          case 82:
            // A word of another kind is consumed but leaves Par3 and AuxB unchanged.
            if (ReadAnalogOperand(r.Word(), &nSel, &nIndex)) {
              Par3(*b) = nSel;
              AuxB(*b) = nIndex;
            }
            break;
          case 83: Par4(*b) = r.Word(); break;
          case 84:
            // Only the index is kept from this operand; its kind has to be an analog one but is
            // not stored.
            if (ReadAnalogOperand(r.Word(), &nSel, &nIndex)) AuxA(*b) = nIndex;
            break;
          case 85: Par4Sub(*b) = r.Word(); break;
          case 58: OptC(*b) = r.Byte(); break;
          case 86: OptA(*b) = r.Byte(); break;
          case 59: ParMode(*b) = r.Byte(); break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_QUAD:
      return walk(b->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: Par1(*b) = r.S16(); break;
          case 61: Par2(*b) = r.S16(); break;
          case 62: Par3(*b) = r.S16(); break;
          case 63: TimeBase1(*b) = r.Word(); break;
          case 72: ParValue(*b) = HundredthsToDouble(r.DWord()); break;
          case SLOT_RESERVED: r.Reserved(2); break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_ENCODER:
      return walk(b->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: StartValue(*b) = r.DWord(); break;
          // The full 32 bits are read even for a reference, whose index must then fit the low
          // word.
          case 70: RefOr(*b, 0, r.DWord(), Par1(*b), r); break;
          case 71: RefOr(*b, 1, r.DWord(), Par2(*b), r); break;
          case 58:
            Par3(*b) = r.Word();
            r.Expect(Par3(*b) <= 1);  // the source, one of two
            break;
          case SLOT_RESERVED: r.Reserved(2); break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_SOFTKEY:
      // Nothing is read from the record for this type.
      return TRUE;
    default:
      break;
  }
  if (t >= 824 && t <= 827) {
    auto* w = dynamic_cast<CBlockWIFI*>(b);
    if (!w) return Fail(CoreText(coretext::UPLOAD_WIFI_NO_CLASS), b->m_nId);
    // The last input is not an operand for these types. They have their own loop because 100 and
    // 101 are field codes here, while the walk would take such a number among the inputs for a
    // connected source.
    const int nOperands = std::clamp(b->m_nInputs - 1, 0, BLOCK_MAX_INPUTS);
    for (int nPin = 0; nPin < nOperands; ++nPin)
      if (!DecodeOperand(b, nPin, static_cast<WORD>(r.Word()))) return FALSE;
    const int nEnd = std::clamp(b->m_nSlotCount, 0, BLOCK_PIN_COUNT);
    for (int j = nOperands; j < nEnd; ++j) {
      switch (b->m_nSrcId[j]) {
        case SLOT_RESERVED: r.Reserved(2); break;
        // The mode decides how the bytes under 98 and 101 are read, so its slot has to come before
        // theirs in the field map.
        case SLOT_PARAM: WifiMode(*w) = r.Byte(); break;
        case 98: {
          const int v = r.Byte();
          // Mode 0 sends the value plus 1, so 3 is stored as 2; mode 1 sends it unchanged. In
          // other modes the byte is a fixed 1 and WifiA is left alone.
          if (WifiMode(*w) == 0) WifiA(*w) = v - 1;
          else if (WifiMode(*w) == 1) WifiA(*w) = v;
          else r.Expect(v == 1);
          break;
        }
        case 99: WifiB(*w) = r.Byte(); break;
        case 100: WifiC(*w) = r.Byte(); break;
        // In mode 2 this byte repeats WifiB plus 1, so WifiB 4 calls for 5, and the slot for 99
        // has to be read first. In other modes it is 0.
        case 101: r.Expect(r.Byte() == (WifiMode(*w) == 2 ? WifiB(*w) + 1 : 0)); break;
        case 58: r.Reserved(1); break;
        default: r.Skip(1); break;
      }
    }
    return TRUE;
  }
  if ((t >= 834 && t <= 847) || (t >= 849 && t <= 852) || t == 854 || t == 856 || (t >= 862 && t <= 878)) {
    // These two carry what slot 84 says over to slot 83 of a BLOCK_TYPE_MEM record, so 84 has to
    // precede 83 in the field map.
    BOOL bHasRef = FALSE;
    int nRefCode = 0;
    return walk(b->m_nSlotCount, [&](int, int code) {
      int nSel = 0, nIndex = 0;
      switch (code) {
        case SLOT_PARAM:
          // The parameter slot changes width and target with the type, from one byte to a double
          // word. In the last branch mask parameters are read unsigned, others signed, so that a
          // constant of 0xFFFF stays 65535 for a mask but is -1 otherwise.
          if (t == 865 || t == 869 || t == 870 || (t >= 873 && t <= 878))
            ParValue(*b) = HundredthsToDouble(r.DWord());
          else if (t == BLOCK_TYPE_SMC || t == BLOCK_TYPE_SMCE)
            Par1(*b) = r.Word();
          else if (t == BLOCK_TYPE_PTO || t == BLOCK_TYPE_PTOE)
            Par1Sub(*b) = r.Word();
          else if (t == BLOCK_TYPE_MEM)
            r.Expect(r.Byte() == 0x07);
          else
            RefOr(*b, 0, HasMaskParameter(t) ? r.Word() : r.S16(),
                  (t == BLOCK_TYPE_LOG || t == 871 || t == 872) ? TimeBase1(*b) : Par1(*b), r);
          break;
        case 72: ParValue(*b) = HundredthsToDouble(r.DWord()); break;
        case 77: RefOr(*b, 0, r.DWord(), Par3(*b), r); break;
        case 78: RefOr(*b, 1, r.DWord(), Par2(*b), r); break;
        case 83: {
          const int v = r.Word();
          if (t == BLOCK_TYPE_MEM) {
            if (bHasRef) {
              // The word packs a four-bit selector above a twelve-bit block index: 0x6003 gives 6
              // and index 3. The code from slot 84 is stored with the block in m_refCodes.
              Par1Sub(*b) = v >> 12;
              b->m_nRefId[0] = kFirstFunctionBlock + (v & 0x0FFF);
              m_refCodes.emplace_back(b, nRefCode);
            } else {
              r.Expect(v == 0);
            }
          } else {
            // The word was read unsigned for both uses of this slot, so the sign is restored here:
            // 0xFFFF becomes the constant -1.
            RefOr(*b, 1, static_cast<int16_t>(v), Par2(*b), r);
          }
          break;
        }
        case 84:
          nRefCode = r.Byte();
          bHasRef = nRefCode != 0;
          break;
        case 85:
          if (ReadAnalogOperand(r.Word(), &nSel, &nIndex)) {
            Par1Sub(*b) = nSel;
            Par2Sub(*b) = nIndex;
          }
          break;
        case 95: Par1Sub(*b) = r.Word(); break;
        case SLOT_RESERVED: r.Reserved(2); break;
        default: r.Skip(2); break;
      }
    });
  }
  // The types left over are expected to be analog blocks; one of another class is refused here
  // before its fields are touched.
  auto* a = dynamic_cast<CBlockAnalog*>(b);
  if (!a) return Fail(CoreTextFormatted(coretext::UPLOAD_TYPE_NO_CLASS, b->m_nId - kFirstFunctionBlock, t), b->m_nId);
  switch (t) {
    case BLOCK_TYPE_AMUX:
    case BLOCK_TYPE_AMATH:
      return walk(a->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: RefOr(*b, 0, r.S16(), Par1(*b), r); break;
          case 70: RefOr(*b, 1, r.S16(), Par2(*b), r); break;
          case 71: RefOr(*b, 2, r.S16(), Par3(*b), r); break;
          case 73: RefOr(*b, 3, r.S16(), Par4(*b), r); break;
          case 61: Par1Sub(*b) = r.Byte(); break;
          case 62: Par2Sub(*b) = r.Byte(); break;
          case 63: Par3Sub(*b) = r.Byte(); break;
          case 64: {
            const int v = r.Byte();
            // Four two-bit fields, highest first: 0x1B gives ParByte 0, Par4Sub 1, TimeBase2 2 and
            // TimeBase1 3.
            ParByte(*b) = v >> 6;
            Par4Sub(*b) = (v >> 4) & 3;
            TimeBase2(*b) = (v >> 2) & 3;
            TimeBase1(*b) = v & 3;
            break;
          }
          case 74: Decimals(*a) = r.Word(); break;
          case SLOT_OUTPUT:
          case SLOT_RESERVED: r.Reserved(2); break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_AFILTER:
      return walk(a->m_nSlotCount, [&](int, int code) {
        // The base is sent plus 3, so 3 is stored as 0. The filter number below comes from a
        // counter that runs across records and is compared in its low byte, so the 257th filter is
        // expected as 0 again.
        if (code == SLOT_PARAM) TimeBase1(*b) = r.Byte() - 3;
        else if (code == 94) r.Expect(r.Byte() == (m_nFilterRecords++ & 0xFF));  // the filters numbered in order
        else if (code == SLOT_RESERVED) r.Reserved(2);
        else r.Skip(2);
      });
    case BLOCK_TYPE_AVGVAL:
      return walk(a->m_nSlotCount, [&](int, int code) {
        if (code == SLOT_PARAM) {
          const int v = r.Word();
          // The low three bits hold the base, counted down from 4, and the rest the amount: 83
          // gives Par1 10 and TimeBase1 1.
          Par1(*b) = v >> 3;
          TimeBase1(*b) = 4 - (v & 7);
        } else if (code == 72) {
          Par1Sub(*b) = r.Word();
        } else if (code == SLOT_RESERVED) {
          r.Reserved(4);
        } else {
          r.Skip(2);
        }
      });
    case BLOCK_TYPE_MAXMIN:
      return walk(a->m_nSlotCount, [&](int, int code) {
        if (code == SLOT_PARAM) RefOr(*b, 0, r.Word(), Par1(*b), r);
        else if (code == 72) ParMode(*b) = r.Word();
        else if (code == SLOT_RESERVED) r.Reserved(4);
        else r.Skip(2);
      });
    case BLOCK_TYPE_AWDOG:
      return walk(a->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM:
            // The older layout has no slot for ParamA: it starts with ParamB, so gain, offset and
            // decimals each come one slot earlier than in the newer one.
            if (bNewer) RefOr(*b, 0, r.S16(), ParamA(*a), r);
            else ParamB(*a) = r.S16();
            break;
          case 72:
            if (bNewer) RefOr(*b, 1, r.S16(), ParamB(*a), r);
            else ReadGain(*a, r.S16());
            break;
          case 73:
            if (bNewer) ReadGain(*a, r.S16());
            else ReadOffset(*a, r.S16(), TRUE);
            break;
          case 74:
            if (bNewer) ReadOffset(*a, r.S16(), TRUE);
            else Decimals(*a) = r.Word();
            break;
          case SLOT_RESERVED:
            // The newer layout puts the decimals ahead of the own index within this slot, so they
            // have to be read first.
            if (bNewer) Decimals(*a) = r.Word();
            r.OwnIndex(b->m_nId - kFirstFunctionBlock);
            r.Reserved(bNewer ? 2 : 4);
            break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_ARAMP:
      return walk(a->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: RefOr(*b, 0, r.S16(), ParamA(*a), r); break;
          case 71: RefOr(*b, 1, r.S16(), ParamB(*a), r); break;
          // The record says nothing of the sensor, so the one the block already has is kept.
          case 73: ReadOffset(*a, r.S16(), FALSE); break;
          case 72: ReadGain(*a, r.S16()); break;
          case 76: Par2(*b) = r.S16(); break;
          case 77: Par3(*b) = r.S16(); break;
          case 78: Par1(*b) = r.S16(); break;
          case SLOT_OUTPUT: Decimals(*a) = r.Word(); break;
          case 74: r.Reserved(4); break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_PI:
      return walk(a->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: RefOr(*b, 0, r.S16(), ParamA(*a), r); break;
          case 71: RefOr(*b, 1, r.S16(), ParamB(*a), r); break;
          case 76: Kc(*a) = HundredthsToDouble(r.S16()); break;
          case 77: {
            // The time is sent with the top bit set: 0x805A is 90 after the subtraction, stored as
            // 1 and 30.
            const int v = r.Word() - 0x8000;
            TiMin(*a) = v / 60;
            TiSec(*a) = v % 60;
            break;
          }
          case 89: LimitLow(*a) = r.S16(); break;
          case 79: LimitHigh(*a) = r.S16(); break;
          case 72: ReadGain(*a, r.S16()); break;
          // The offset keeps the process value range read before it.
          case SLOT_OUTPUT: Offset(*a) = r.S16(); break;
          // The direction is sent as a character: '+' is stored as 0, anything else as 1.
          case 73: OutputMode(*a) = r.Byte() == '+' ? 0 : 1; break;
          case 78: Decimals(*a) = r.Byte(); break;
          case 74:
            ParamSet(*a) = r.Byte();
            r.Reserved(1);
            break;
          default: r.Skip(2); break;
        }
      });
    case BLOCK_TYPE_PWM: {
      // There is a single time word here, so this base serves only as the start value for a word
      // without base bits.
      int nBase = 0;
      return walk(a->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM: ReadTimeParam(*b, 1, r.Word(), &nBase, r); break;
          case 72: ReadGain(*a, r.S16()); break;
          case 73: ReadOffset(*a, r.S16(), FALSE); break;
          case 89: ParamA(*a) = r.S16(); break;
          case 79: ParamB(*a) = r.S16(); break;
          case 95: OutputMode(*a) = r.Byte(); break;
          case 96: {
            // The download sends the sensor plus 1, "No sensor" as 0.
            const int v = r.Byte();
            r.Expect(v <= pageranges::kSensorHigh);
            // Subtracts 1 with wrap-around: 1 gives sensor 0, and 0 gives kSensorHigh.
            Sensor(*a) = (v + pageranges::kSensorHigh) % (pageranges::kSensorHigh + 1);
            break;
          }
          case 74: Decimals(*a) = r.Word(); break;
          case SLOT_OUTPUT: r.Reserved(4); break;
          default: r.Skip(2); break;
        }
      });
    }
    case BLOCK_TYPE_ACOMP:
    case BLOCK_TYPE_ATHTRG:
    case BLOCK_TYPE_AAMP:
    case BLOCK_TYPE_ADTRG: {
      // The trigger's 32-bit sum is split over two slots. Its low word waits here until the
      // reserved slot brings the high one, so slot 75 has to come first.
      int nSumLow = 0;
      return walk(a->m_nSlotCount, [&](int, int code) {
        switch (code) {
          case SLOT_PARAM:
            if (bNewer) RefOr(*b, 0, r.S16(), ParamA(*a), r);
            else ParamA(*a) = r.S16();
            break;
          case 70: ParamA(*a) = r.S16(); break;
          case 71:
            if (bNewer) RefOr(*b, 1, r.S16(), ParamB(*a), r);
            else ParamB(*a) = r.S16();
            break;
          case 72: ReadGain(*a, r.S16()); break;
          case 73: ReadOffset(*a, r.S16(), TRUE); break;
          case 74: Decimals(*a) = r.Word(); break;
          case 75: nSumLow = r.Word(); break;
          case SLOT_RESERVED:
            if (t == BLOCK_TYPE_ADTRG) {
              const unsigned nSum = (static_cast<unsigned>(r.Word()) << 16) | static_cast<unsigned>(nSumLow);
              // ParamA must have been read by now, since Delta is worked out from it. The older
              // layout knows no reference, so its On always counts as a constant.
              DifferentialOn(*a, nSum, !(bNewer && RefFlag(*b, 0)));
            } else {
              r.OwnIndex((b->m_nId - kFirstFunctionBlock) | 0x8000);
              // Of the types that share this branch, BLOCK_TYPE_ACOMP alone has six further
              // reserved bytes after the index.
              if (t == BLOCK_TYPE_ACOMP) r.Reserved(6);
            }
            break;
          default: r.Skip(2); break;
        }
      });
    }
    default:
      // An analog block whose type has no layout above is refused, since the length of its record
      // would be unknown.
      return Fail(CoreTextFormatted(coretext::UPLOAD_TYPE_NO_RECORD, b->m_nId - kFirstFunctionBlock, t), b->m_nId);
  }
}
