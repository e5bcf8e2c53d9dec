// The records of section J: one per function block, a function-code word and
// a body whose layout the block's record slot list drives.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <cmath>
#include <string>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockComm.h"
#include "blocks/ModbusRequest.h"
#include "blocks/BlockTime.h"
#include "blocks/Hundredths.h"
#include "document/FenraDoc.h"
#include "image/FenraCoreRule.h"
#include "image/ImageBlockFields.h"
#include "image/ImageCodes.h"
#include "image/ImageCursor.h"
#include "platform/core/CoreText.h"

namespace {

using namespace imagefields;

constexpr int kFirstFunctionBlock = FIRST_FUNCTION_BLOCK_NUMBER;
// Pseudo slot code handed to the slot functions for entry 10, the output
// pin's entry, whatever it holds.
constexpr int SLOT_OUTPUT = -10;

// The entries of a block's list that its record walks: its type's number,
// whatever the block holds.
int SlotCount(const CBlockObj* b) { return GetTypeSlotCount(b->m_nType); }

int OwnIndex(const CBlockObj* b) { return b->m_nId - kFirstFunctionBlock; }
int RefIndex(const CBlockObj* pRef) { return pRef->m_nId - kFirstFunctionBlock; }

// Time word: bits 15-14 the base code (3, 2, 1 for the bases 0, 1, 2), bits
// 13-0 the amount; -1 when the amount or the base does not fit.
constexpr int kTimeAmountMax = 0x3FFF;
long long TimeWord(long long nAmount, int nBase) {
  if (nAmount < 0 || nAmount > kTimeAmountMax || nBase < 0 || nBase > 2) return -1;
  return nAmount | ((3LL - nBase) << 14);
}

// A time of a major and a minor part as one amount, major x nDivisor +
// minor, computed wide (the fields of a damaged document may hold any int);
// -1 when a part is negative or the minor part is not below its divisor: the
// upload would read such an amount back as another time than the one drawn.
long long TimeParts(int nMajor, int nMinor, int nDivisor) {
  if (nMajor < 0 || nMinor < 0 || nMinor >= nDivisor) return -1;
  return static_cast<long long>(nMajor) * nDivisor + nMinor;
}
// Major x 60 (x 100 in base 2) + minor.
long long TimeAmount(int nMajor, int nMinor, int nBase) { return TimeParts(nMajor, nMinor, nBase == 2 ? 100 : 60); }
// Hours and minutes, or minutes and seconds: major x 60 + minor.
long long Sexagesimal(int nMajor, int nMinor) { return TimeParts(nMajor, nMinor, 60); }
// A cam's switching time: 0xFFFF when it is off, else its minutes of the day
// (a time that would read back as "off" does not fit).
long long CamTime(BOOL bDisabled, int nHour, int nMinute) {
  if (bDisabled) return 0xFFFF;
  const long long n = Sexagesimal(nHour, nMinute);
  return n < 0xFFFF ? n : -1;
}

// The PI controller's integration time word: 0x8000 + minutes x 60 +
// seconds; -1 for a time the word cannot hold.
long long PiIntegrationWord(int nMinutes, int nSeconds) {
  const long long n = Sexagesimal(nMinutes, nSeconds);
  return n < 0 ? -1 : n + 0x8000;
}

// A message text's byte: bit 7 the acknowledge, bits 6-0 the priority; -1
// for what the byte cannot hold.
long long MessagePriorityByte(int nAcknowledge, int nPriority) {
  if (nAcknowledge < 0 || nAcknowledge > 1 || !IsMessagePriority(nPriority)) return -1;
  return (nAcknowledge << 7) | nPriority;
}

// The word parameter of a word operation: a signed word; a bit mask any 16
// bits (the door makes a negative mask 0x8000..0xFFFF, read back so).
void WordParameterIn(CRecordCursor& c, int nType, long long nValue) {
  if (HasMaskParameter(nType)) c.AnyWordIn(nValue);
  else c.SignedWordIn(nValue);
}

// Time parameter n (1-4) of a block as a time word; parameters 3 and 4 take
// parameter 2's base; -1 when it does not fit the word.
long long TimeParamWord(CBlockObj& b, int n) {
  CBlockObj* pRef = ActiveRef(b, n - 1);
  int nBase = 0;
  int nMajor = 0;
  int nMinor = 0;
  switch (n) {
    case 1:
      nBase = pRef ? RefTimeBase1(b) : TimeBase1(b);
      nMajor = Par1(b);
      nMinor = Par1Sub(b);
      break;
    case 2:
      nBase = pRef ? RefTimeBase2(b) : TimeBase2(b);
      nMajor = Par2(b);
      nMinor = Par2Sub(b);
      break;
    default:
      nBase = ActiveRef(b, 1) ? RefTimeBase2(b) : TimeBase2(b);
      nMajor = n == 3 ? Par3(b) : Par4(b);
      nMinor = n == 3 ? Par3Sub(b) : Par4Sub(b);
      break;
  }
  return TimeWord(pRef ? RefIndex(pRef) : TimeAmount(nMajor, nMinor, nBase), nBase);
}

// Settings packed two bits each, the first the highest; -1 when one does not
// fit its two bits (it would be read back as another).
long long TwoBitFields(std::initializer_list<int> fields) {
  long long v = 0;
  for (const int n : fields) {
    if (n < 0 || n > 3) return -1;
    v = v * 4 + n;
  }
  return v;
}

// A request cycle (Modbus and UDC blocks): 0xFFFF stands for none (0), so a
// cycle is 1 to 0xFFFE; another is refused (it would be read back as none or
// as another cycle).
void CycleIn(CRecordCursor& c, int nCycle) {
  if (nCycle == 0) c.Word(0xFFFF);
  else c.WordIn(nCycle, 1, 0xFFFE);
}

// Reference n as its index when it is in effect, else the constant.
int RefOr(CBlockObj& b, int n, int nConstant) {
  CBlockObj* pRef = ActiveRef(b, n);
  return pRef ? RefIndex(pRef) : nConstant;
}

}  // namespace

// Defined before its callers so that the common case is written in place.
inline BOOL CFenraCoreRule::WritePinOperand(CBlockObj* pBlock, int nPin, CRecordCursor& c) {
  const int nSrc = pBlock->m_nSrcId[nPin];
  const BOOL bInvert = pBlock->m_bPinInvert[nPin];
  if (nSrc == SRC_UNCONNECTED) {
    if (bInvert)
      c.Word(OPERAND_OPEN_INVERTED);
    else
      c.Skip(2);
    return TRUE;
  }
  CBlockObj* pSource = FindBlock(nSrc);
  if (!pSource) {  // a source that cannot be found keeps the fill
    c.Skip(2);
    return TRUE;
  }
  // The common case: a source that is no connector, of an operand kind, with
  // an index the word can hold.
  const int nType = pSource->m_nType;
  WORD wOperand = 0;
  if (nType != BLOCK_TYPE_MALE && nType != BLOCK_TYPE_FEMALE &&
      KindOperandWord(nType, pSource->m_nId, bInvert, &wOperand)) {
    c.Word(wOperand);
    return TRUE;
  }
  return WriteSourceOperand(pSource, bInvert, c);
}

BOOL CFenraCoreRule::WriteSourceOperand(CBlockObj* pSource, BOOL bInvert, CRecordCursor& c) {
  WORD wOperand = 0;
  if (!GetOperandWord(&wOperand, pSource, bInvert)) return FALSE;
  if (wOperand == OPERAND_OPEN)
    c.Skip(2);
  else
    c.Word(wOperand);
  return TRUE;
}

// The walk follows the type's shape: an input without a code of its type is an
// operand, every other entry the type's code, whatever the block's list holds
// (an entry that has lost its type's code refuses the block).
template <typename SlotFn>
BOOL CFenraCoreRule::WalkSlots(CBlockObj* pBlock, int nEntries, CRecordCursor& c, SlotFn fn) {
  nEntries = std::clamp(nEntries, 0, BLOCK_PIN_COUNT);
  const int nInputs = GetRecordInputCount(pBlock);
  const int* pCodes = GetTypeSlotCodes(pBlock->m_nType);
  for (int j = 0; j < nEntries; ++j) {
    const int nCode = pCodes[j];
    if (IsSlotCodeLost(nCode, pBlock->m_nSrcId[j])) return FailLostSlot(pBlock);
    if (j < nInputs && nCode == 0) {
      if (!WritePinOperand(pBlock, j, c)) return FALSE;
    } else {
      fn(j, j == BLOCK_FIRST_OUTPUT ? SLOT_OUTPUT : nCode);
    }
  }
  return TRUE;
}

// Operand of the analog element nIndex of the kind chosen by nSelector: 0
// analog flag, 1 analog output, 2 analog input.
BOOL CFenraCoreRule::WriteAnalogOperand(CBlockObj* pBlock, int nSelector, int nIndex, CRecordCursor& c) {
  static constexpr struct { int nKind, nCount; } kKinds[] = {
      {OPERAND_KIND_ANALOG_FLAG, 512}, {OPERAND_KIND_ANALOG_OUTPUT, 32}, {OPERAND_KIND_ANALOG_INPUT, 64}};
  if (nSelector < 0 || nSelector > 2) {  // no analog kind: it would be read back as another
    c.SkipOutOfRange(2);
    return TRUE;
  }
  if (nIndex < 0 || nIndex >= kKinds[nSelector].nCount) {
    static const char16_t* kNames[] = {u"AM", u"AQ", u"AI"};
    return Fail(ImageError::ElementIndex, pBlock,
                CString::Formatted(CoreText(coretext::IMAGE_NO_SUCH_OPERAND).GetString(), OwnIndex(pBlock),
                                   (CString(kNames[nSelector]) + CString::FromUtf8(std::to_string(
                                                                      static_cast<long long>(nIndex) + 1)))
                                       .GetString()));
  }
  c.Word((kKinds[nSelector].nKind << 12) | nIndex);
  return TRUE;
}

BOOL CFenraCoreRule::FailLostSlot(const CBlockObj* pBlock) {
  return Fail(ImageError::LostSlot, pBlock,
              CString::Formatted(CoreText(coretext::IMAGE_LOST_SLOT).GetString(),
                                 OwnIndex(pBlock)));
}

BOOL CFenraCoreRule::FailRecord(ImageError nError, const CBlockObj* pBlock, int nLength) {
  if (nError == ImageError::MissingBlockClass) {
    return Fail(nError, pBlock,
                CString::Formatted(CoreText(coretext::IMAGE_NO_BLOCK_CLASS).GetString(), OwnIndex(pBlock),
                                   pBlock->m_nType));
  }
  if (nError == ImageError::ValueRange) {
    return Fail(nError, pBlock,
                CString::Formatted(CoreText(coretext::IMAGE_SETTING_RANGE).GetString(),
                                   OwnIndex(pBlock)));
  }
  if (nLength < 2)
    return Fail(nError, pBlock, CString::Formatted(CoreText(coretext::IMAGE_NO_MEMORY_SIZE).GetString(), OwnIndex(pBlock)));
  return Fail(nError, pBlock,
              CString::Formatted(CoreText(coretext::IMAGE_RECORD_TOO_LONG).GetString(),
                                 OwnIndex(pBlock), nLength));
}

BOOL CFenraCoreRule::EncodeBlockParams(CBlockObj* pBlock, CFenraDoc* pDoc, int nOffset, int nLength) {
  if (nLength < 2) return FailRecord(ImageError::RecordOverflow, pBlock, nLength);
  BYTE* pRecord = GetProgram() + nOffset;
  WORD wCode = 0;
  GetElementCode(&wCode, pBlock);
  pRecord[0] = static_cast<BYTE>(wCode >> 8);  // function code byte first
  pRecord[1] = static_cast<BYTE>(wCode & 0xFF);
  CRecordCursor c(pRecord + 2, nLength - 2);
  if (!EncodeRecordBody(pBlock, c)) return m_result.IsOk() ? FailRecord(ImageError::MissingBlockClass, pBlock, nLength) : FALSE;
  if (c.Overflowed()) return FailRecord(ImageError::RecordOverflow, pBlock, nLength);
  if (c.OutOfRange()) return FailRecord(ImageError::ValueRange, pBlock, nLength);
  return TRUE;
}

BOOL CFenraCoreRule::EncodeRecordBody(CBlockObj* b, CRecordCursor& c) {
  const int t = b->m_nType;
  switch (t) {
    case 300: case 301: case 302: case 303: case 304: case 305: case 306: case 307:
    case 830: case 831: case 832: case 833: case 853: case 860: case 861:
      return EncodeSimpleRecord(b, c);
    case 400: case 401: case 402: case 403: case 404: case 405: case 406: case 407: case 408: case 409:
      return EncodeTimerRecord(b, c);
    case BLOCK_TYPE_WT: return EncodeWeeklyTimerRecord(b, c);
    case BLOCK_TYPE_YT: return EncodeYearlyTimerRecord(b, c);
    case BLOCK_TYPE_AC: return EncodeAstroClockRecord(b, c);
    case BLOCK_TYPE_SW: return EncodeStopwatchRecord(b, c);
    case BLOCK_TYPE_COUNTER: return EncodeCounterRecord(b, c);
    case BLOCK_TYPE_HCOUNTER: return EncodeHoursCounterRecord(b, c);
    case BLOCK_TYPE_THTRG: return EncodeThresholdTriggerRecord(b, c);
    case BLOCK_TYPE_LR:
    case BLOCK_TYPE_PR:
    case BLOCK_TYPE_SREG: return EncodeSwitchRecord(b, c);
    case BLOCK_TYPE_MATHERR: return EncodeMathErrorRecord(b, c);
    case BLOCK_TYPE_MSGTEXT: return EncodeMessageRecord(b, c);
    case BLOCK_TYPE_MR:
    case BLOCK_TYPE_MW: return EncodeModbusRecord(b, c);
    case BLOCK_TYPE_UDC: return EncodeUdcRecord(b, c);
    case BLOCK_TYPE_QUAD: return EncodeQuadRecord(b, c);
    case BLOCK_TYPE_ENCODER: return EncodeEncoderRecord(b, c);
    case BLOCK_TYPE_SOFTKEY: return EncodeSoftKeyRecord(b);
    default: break;
  }
  if (t >= 824 && t <= 827) return EncodeWifiRecord(b, c);
  if ((t >= 834 && t <= 847) || (t >= 849 && t <= 852) || t == 854 || t == 856 || (t >= 862 && t <= 878))
    return EncodeWordMathRecord(b, c);

  auto* a = dynamic_cast<CBlockAnalog*>(b);
  if (!a) return FALSE;
  switch (t) {
    case BLOCK_TYPE_AMUX:
    case BLOCK_TYPE_AMATH: return EncodeAnalogMathRecord(a, c);
    case BLOCK_TYPE_AFILTER: return EncodeAnalogFilterRecord(a, c);
    case BLOCK_TYPE_AVGVAL: return EncodeAverageRecord(a, c);
    case BLOCK_TYPE_MAXMIN: return EncodeMaxMinRecord(a, c);
    case BLOCK_TYPE_AWDOG: return EncodeAnalogWatchdogRecord(a, c);
    case BLOCK_TYPE_ARAMP: return EncodeAnalogRampRecord(a, c);
    case BLOCK_TYPE_PI: return EncodePiRecord(a, c);
    case BLOCK_TYPE_PWM: return EncodePwmRecord(a, c);
    case BLOCK_TYPE_ACOMP:
    case BLOCK_TYPE_ATHTRG:
    case BLOCK_TYPE_AAMP:
    case BLOCK_TYPE_ADTRG: return EncodeAnalogCompareRecord(a, c);
    default: return FALSE;
  }
}

// ---------------------------------------------------------------------------
// Families

BOOL CFenraCoreRule::EncodeSimpleRecord(CBlockObj* b, CRecordCursor& c) {
  // A gate's record is its operands only (its type walks no slots).
  const int nEntries = std::max(GetRecordInputCount(b), SlotCount(b));
  const BOOL bBoolean = b->m_nType == BLOCK_TYPE_BOOLEAN;
  return WalkSlots(b, nEntries, c, [&](int, int code) {
    if (code == SLOT_PARAM && bBoolean) c.Word(ParWord(*b));
    else if (code == SLOT_RESERVED) c.Zeros(2);
  });
}

// The function-code word only: the record sends none of its inputs, so a
// soft key with a wire into one cannot be sent as drawn.
BOOL CFenraCoreRule::EncodeSoftKeyRecord(CBlockObj* b) {
  for (int j = 0; j < std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS); ++j)
    if (IsConnectionSource(b->m_nSrcId[j]))
      return Fail(ImageError::NotEncodable, b,
                  CString::Formatted(CoreText(coretext::IMAGE_NOT_ENCODABLE).GetString(),
                                     BlockLabel(b).GetString(), b->m_nType));
  return TRUE;
}

BOOL CFenraCoreRule::EncodeTimerRecord(CBlockObj* b, CRecordCursor& c) {
  int nParam = b->m_nType == BLOCK_TYPE_SLS ? 2 : 1;
  BOOL bFirstReserved = TRUE;
  return WalkSlots(b, RecordLength(b) / 2 - 1, c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM:
        c.WordIn(nParam <= 4 ? TimeParamWord(*b, nParam) : 0);
        ++nParam;
        break;
      case 58:
        c.ByteIn(ParCount(*b) + 1LL, -128, 255);
        c.Byte(0);
        break;
      case SLOT_RESERVED:
        c.Word(bFirstReserved ? OwnIndex(b) : 0);
        bFirstReserved = FALSE;
        break;
      default:
        c.Skip(2);
        break;
    }
  });
}

BOOL CFenraCoreRule::EncodeWeeklyTimerRecord(CBlockObj* b, CRecordCursor& c) {
  auto* w = dynamic_cast<CBlockTime*>(b);
  if (!w) return FALSE;
  int nTime = 0;
  int nDays = 0;
  return WalkSlots(b, RecordLength(b) / 2, c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: {  // cams in turn: on time, off time
        const int nCam = std::min(nTime / 2, WT_CAM_COUNT - 1);
        if (nTime % 2 == 0)
          c.WordIn(CamTime(OnDisabled(*w, nCam), CamOn(*w, nCam, 0), CamOn(*w, nCam, 1)));
        else
          c.WordIn(CamTime(OffDisabled(*w, nCam), CamOff(*w, nCam, 0), CamOff(*w, nCam, 1)));
        ++nTime;
        break;
      }
      case 54: {
        const int nCam = std::min(nDays++, WT_CAM_COUNT - 1);
        int nBits = 0;
        for (int d = 0; d < WT_DAYS_PER_WEEK; ++d)
          if (CamDay(*w, nCam, d)) nBits |= 1 << d;
        c.Byte(nBits);
        break;
      }
      case 56:
        c.Byte(IsNewer() ? OptB(*b) : 0);
        c.Word(OwnIndex(b));
        break;
      default:
        c.Skip(2);
        break;
    }
  });
}

BOOL CFenraCoreRule::EncodeYearlyTimerRecord(CBlockObj* b, CRecordCursor& c) {
  const BOOL bMonthly = OptA(*b) != 0;
  // A day and a year are read back as they are sent; a month of 0xFF would
  // be read back as "every month".
  const auto month = [&](int nMonth) { c.ByteIn(bMonthly ? 0xFF : nMonth, 0, bMonthly ? 0xFF : 0xFE); };
  c.ByteIn(Par1Sub(*b));
  month(Par1(*b));
  if (IsNewer()) c.WordIn(AuxA(*b));
  c.ByteIn(Par2Sub(*b));
  month(Par2(*b));
  if (IsNewer()) {
    c.WordIn(AuxB(*b));
    c.Byte((bMonthly ? 0x80 : 0) | (OptC(*b) ? 0x40 : 0) | (OptB(*b) ? 0x01 : 0));
    c.Byte(0);
  }
  c.Word(OwnIndex(b));
  return TRUE;
}

BOOL CFenraCoreRule::EncodeAstroClockRecord(CBlockObj* b, CRecordCursor& c) {
  for (int v : {Par4(*b), Par3(*b), Par2(*b), Par1(*b), Par4Sub(*b), Par3Sub(*b), Par2Sub(*b), Par1Sub(*b)}) c.ByteIn(v);
  // The time zone: 0..12 as it stands, above 12 less 12 with the flag.
  const int z = TimeBase2(*b);
  c.ByteIn(z <= 12 ? z : z - 12LL);
  c.Byte(z <= 12 ? 0 : 1);
  c.Zeros(4);
  return TRUE;
}

BOOL CFenraCoreRule::EncodeStopwatchRecord(CBlockObj* b, CRecordCursor& c) {
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    if (code == SLOT_PARAM) c.WordIn(3LL - TimeBase1(*b));
    else if (code == SLOT_RESERVED) c.Zeros(6);
    else c.Skip(2);
  });
}

BOOL CFenraCoreRule::EncodeCounterRecord(CBlockObj* b, CRecordCursor& c) {
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.Low24In(RefOr(*b, 0, Par1(*b))); break;
      case 59: c.Low24In(RefOr(*b, 1, Par2(*b))); break;
      case SLOT_RESERVED:
        if (IsNewer()) {
          c.Low24In(StartValue(*b));
          c.Zeros(4);
        } else {
          c.Word(OwnIndex(b) | 0x8000);
          c.Zeros(6);
        }
        break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeHoursCounterRecord(CBlockObj* b, CRecordCursor& c) {
  const BOOL bNewer = IsNewer();
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.Low24In(Sexagesimal(Par2(*b), bNewer ? Par2Sub(*b) : 0)); break;
      case 59:
        if (bNewer)
          c.Low24In(ActiveRef(*b, 0) ? RefIndex(ActiveRef(*b, 0)) : Sexagesimal(Par1(*b), Par1Sub(*b)));
        else
          c.WordIn(Par1(*b));  // whole hours, read back unsigned
        break;
      case 58:
        c.Byte(ParMode(*b) == 1 ? 1 : 0);
        c.Byte(0);
        break;
      case SLOT_RESERVED:
        c.Word(OwnIndex(b));
        c.Zeros(bNewer ? 4 : 6);
        break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeThresholdTriggerRecord(CBlockObj* b, CRecordCursor& c) {
  const BOOL bNewer = IsNewer();
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.WordIn(Par1(*b)); break;
      case 59: c.WordIn(Par1Sub(*b)); break;
      case 58: {
        CBlockObj* pRef = bNewer ? ActiveRef(*b, 0) : nullptr;
        c.WordIn(TimeWord(pRef ? RefIndex(pRef) : TimeAmount(Par2(*b), Par2Sub(*b), 2), 2));
        break;
      }
      case SLOT_RESERVED:
        c.Word(OwnIndex(b));
        c.Zeros(4);
        break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeAnalogCompareRecord(CBlockAnalog* a, CRecordCursor& c) {
  CBlockObj& b = *a;
  const BOOL bNewer = IsNewer();
  const long long nSum = static_cast<long long>(ParamA(*a)) + ParamB(*a);
  // The differential trigger sends On as its low word and On + Delta as 32
  // bits: the upload reader tells an On of 0x8000..0xFFFF from a negative one
  // by a Delta within a signed word (DifferentialOn).
  const BOOL bDifferential = a->m_nType == BLOCK_TYPE_ADTRG;
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: {
        const long long nOn = bNewer ? RefOr(b, 0, ParamA(*a)) : ParamA(*a);
        if (bDifferential) c.AnyWordIn(nOn);
        else c.SignedWordIn(nOn);
        break;
      }
      case 70: c.SignedWordIn(ParamA(*a)); break;
      case 71: c.SignedWordIn(bNewer ? RefOr(b, 1, ParamB(*a)) : ParamB(*a)); break;
      case 72: c.SignedWordIn(HundredthsOf(Gain(*a))); break;
      case 73: c.SignedWordIn(Offset(*a)); break;
      case 74: c.WordIn(Decimals(*a)); break;
      case 75:
        if (ParamB(*a) >= CRecordCursor::kSignedWordMin && ParamB(*a) <= CRecordCursor::kSignedWordMax)
          c.Word(static_cast<int>(nSum & 0xFFFF));
        else
          c.SkipOutOfRange(2);
        break;
      case SLOT_RESERVED:
        if (a->m_nType == BLOCK_TYPE_ADTRG) {
          c.Word(static_cast<int>((nSum >> 16) & 0xFFFF));
        } else {
          c.Word(OwnIndex(a) | 0x8000);
          if (a->m_nType == BLOCK_TYPE_ACOMP) c.Zeros(6);
        }
        break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeAnalogWatchdogRecord(CBlockAnalog* a, CRecordCursor& c) {
  CBlockObj& b = *a;
  const BOOL bNewer = IsNewer();
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.SignedWordIn(bNewer ? RefOr(b, 0, ParamA(*a)) : ParamB(*a)); break;
      case 72: c.SignedWordIn(bNewer ? RefOr(b, 1, ParamB(*a)) : HundredthsOf(Gain(*a))); break;
      case 73: c.SignedWordIn(bNewer ? HundredthsOf(Gain(*a)) : Offset(*a)); break;
      case 74:
        if (bNewer) c.SignedWordIn(Offset(*a));
        else c.WordIn(Decimals(*a));
        break;
      case SLOT_RESERVED:
        if (bNewer) {
          c.WordIn(Decimals(*a));
          c.Word(OwnIndex(a));
          c.Zeros(2);
        } else {
          c.Word(OwnIndex(a));
          c.Zeros(4);
        }
        break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeAnalogMathRecord(CBlockAnalog* a, CRecordCursor& c) {
  CBlockObj& b = *a;
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.SignedWordIn(RefOr(b, 0, Par1(b))); break;
      case 70: c.SignedWordIn(RefOr(b, 1, Par2(b))); break;
      case 71: c.SignedWordIn(RefOr(b, 2, Par3(b))); break;
      case 73: c.SignedWordIn(RefOr(b, 3, Par4(b))); break;
      case 61: c.ByteIn(Par1Sub(b)); break;  // the operators
      case 62: c.ByteIn(Par2Sub(b)); break;
      case 63: c.ByteIn(Par3Sub(b)); break;
      case 64: c.ByteIn(TwoBitFields({ParByte(b), Par4Sub(b), TimeBase2(b), TimeBase1(b)})); break;
      case 74: c.WordIn(Decimals(*a)); break;
      case SLOT_OUTPUT:
      case SLOT_RESERVED: c.Zeros(2); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeAnalogFilterRecord(CBlockAnalog* a, CRecordCursor& c) {
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.ByteIn(TimeBase1(*a) + 3LL, -128, 255); break;
      case 94: c.Byte(m_nFilterCount++); break;  // the filters of one image: 0, 1, 2, ...
      case SLOT_RESERVED: c.Zeros(2); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeAverageRecord(CBlockAnalog* a, CRecordCursor& c) {
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.WordIn(Par1(*a) * 8LL + (4LL - TimeBase1(*a))); break;
      case 72: c.WordIn(Par1Sub(*a)); break;  // the samples
      case SLOT_RESERVED: c.Zeros(4); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeMaxMinRecord(CBlockAnalog* a, CRecordCursor& c) {
  CBlockObj* pRef = a->m_pRefBlock[0];
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.WordIn(pRef ? RefIndex(pRef) : Par1(*a)); break;  // read back unsigned
      case 72: c.Word(ParMode(*a)); break;
      case SLOT_RESERVED: c.Zeros(4); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeAnalogRampRecord(CBlockAnalog* a, CRecordCursor& c) {
  CBlockObj& b = *a;
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.SignedWordIn(RefOr(b, 0, ParamA(*a))); break;
      case 71: c.SignedWordIn(RefOr(b, 1, ParamB(*a))); break;
      case 73: c.SignedWordIn(Offset(*a)); break;
      case 72: c.SignedWordIn(HundredthsOf(Gain(*a))); break;
      case 76: c.SignedWordIn(Par2(b)); break;
      case 77: c.SignedWordIn(Par3(b)); break;
      case 78: c.SignedWordIn(Par1(b)); break;
      case SLOT_OUTPUT: c.WordIn(Decimals(*a)); break;
      case 74: c.Zeros(4); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodePiRecord(CBlockAnalog* a, CRecordCursor& c) {
  CBlockObj& b = *a;
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.SignedWordIn(RefOr(b, 0, ParamA(*a))); break;
      case 71: c.SignedWordIn(RefOr(b, 1, ParamB(*a))); break;
      case 76: c.SignedWordIn(HundredthsOf(Kc(*a))); break;
      case 77: c.WordIn(PiIntegrationWord(TiMin(*a), TiSec(*a))); break;
      case 89: c.SignedWordIn(LimitLow(*a)); break;
      case 79: c.SignedWordIn(LimitHigh(*a)); break;
      case 72: c.SignedWordIn(HundredthsOf(Gain(*a))); break;
      case SLOT_OUTPUT: c.SignedWordIn(Offset(*a)); break;
      case 73: c.Byte(OutputMode(*a) ? '-' : '+'); break;
      case 78: c.ByteIn(Decimals(*a)); break;
      case 74:
        c.ByteIn(ParamSet(*a));
        c.Byte(0);
        break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodePwmRecord(CBlockAnalog* a, CRecordCursor& c) {
  return WalkSlots(a, SlotCount(a), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.WordIn(TimeParamWord(*a, 1)); break;
      case 72: c.SignedWordIn(HundredthsOf(Gain(*a))); break;
      case 73: c.SignedWordIn(Offset(*a)); break;
      case 89: c.SignedWordIn(ParamA(*a)); break;
      case 79: c.SignedWordIn(ParamB(*a)); break;
      case 95: c.ByteIn(OutputMode(*a)); break;
      case 96: c.Byte(static_cast<int>((Sensor(*a) + 1LL) % 5)); break;
      case 74: c.WordIn(Decimals(*a)); break;
      case SLOT_OUTPUT: c.Zeros(4); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeSwitchRecord(CBlockObj* b, CRecordCursor& c) {
  const int t = b->m_nType;
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    if (code == SLOT_PARAM) {
      if (t == BLOCK_TYPE_LR) {
        c.Word(OwnIndex(b));
      } else if (t == BLOCK_TYPE_PR) {
        c.Word(ParByte(*b) ? 1 : 0);
      } else {
        const int nBit = BitIndex(*b);
        c.Word(nBit >= 0 && nBit < 16 ? 1 << nBit : 0);
      }
    } else if (code == SLOT_RESERVED) {
      if (t == BLOCK_TYPE_SREG && IsNewer()) {
        c.Word(ParWord(*b));
        c.Zeros(4);
      } else {
        c.Word(OwnIndex(b));
      }
    } else {
      c.Skip(2);
    }
  });
}

BOOL CFenraCoreRule::EncodeMathErrorRecord(CBlockObj* b, CRecordCursor& c) {
  CBlockObj* pRef = b->m_pRefBlock[0];
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.Word(pRef ? RefIndex(pRef) : 0xFFFF); break;
      case 58:
        c.Byte(ParMode(*b));
        c.Byte(0xFF);
        break;
      case 59: c.Word(Par1Sub(*b) == 0 ? 2 : Par1Sub(*b) == 2 ? 3 : 1); break;
      case SLOT_RESERVED: c.Zeros(4); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeMessageRecord(CBlockObj* b, CRecordCursor& c) {
  int nParam = 0;
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    if (code == SLOT_PARAM) {
      if (nParam++ == 0)
        c.ByteIn(MessagePriorityByte(ParMode(*b), MessagePriority(*b)));
      else
        c.Byte(std::max(GetMessageIndex(b), 0));
    } else if (code == SLOT_RESERVED) {
      c.Word(OwnIndex(b));
    } else {
      c.Skip(2);
    }
  });
}

BOOL CFenraCoreRule::EncodeModbusRecord(CBlockObj* b, CRecordCursor& c) {
  auto* m = dynamic_cast<CBlockMR*>(b);
  if (!m) return FALSE;
  const BOOL bNewer = IsNewer();
  const int nEntries = SlotCount(m) + (m->m_nType == BLOCK_TYPE_MW && bNewer ? 2 : 0);
  const auto cycle = [&] { CycleIn(c, TimeBase1(*b)); };
  // The code of the command drawn, where the block holds none of its type.
  const BYTE byFunction = modbusrequest::SentFunction(m->m_nType, m->m_byReq[CBlockMR::REQ_COMMAND], ModbusFunction(*m));
  // The data words its page shows: of the area and address, or of the texts.
  WORD wData[2] = {};
  m->SentDataWords(&wData[0], &wData[1]);
  return WalkSlots(b, nEntries, c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM:
        c.Byte(ModbusParamLo(*m));
        c.Byte(byFunction);
        break;
      case 82: c.Word(ModbusWord(*m, 0)); break;
      case 83: c.Word(ModbusWord(*m, 1)); break;
      case 84:
        if (byFunction == 5 && ModbusWriteMode(*m) != 0 && wData[0] != 0) {
          c.Byte(0x00);  // a coil's ON value
          c.Byte(0xFF);
        } else {
          c.Word(wData[0]);
        }
        break;
      case 85:
        if (m->m_nType == BLOCK_TYPE_MR && bNewer) cycle();
        else c.Word(wData[1]);
        break;
      case 86:
        c.ByteIn(ModbusModeLow(*m));
        c.Byte(ModbusWriteMode(*m));
        break;
      case 57: cycle(); break;
      case SLOT_RESERVED: c.Word(0xFFFF); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeWordMathRecord(CBlockObj* b, CRecordCursor& c) {
  const int t = b->m_nType;
  CBlockObj* pRef0 = b->m_pRefBlock[0];
  BOOL bOk = TRUE;
  BOOL bWalked = WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM:
        if (t == 865 || t == 869 || t == 870 || (t >= 873 && t <= 878))
          c.SignedDWordIn(HundredthsOf(ParValue(*b)));
        else if (t == BLOCK_TYPE_SMC || t == BLOCK_TYPE_SMCE)
          c.Word(Par1(*b));
        else if (t == BLOCK_TYPE_PTO || t == BLOCK_TYPE_PTOE)
          c.WordIn(Par1Sub(*b));  // the output pin
        else if (t == BLOCK_TYPE_MEM)
          c.Byte(0x07);
        else
          WordParameterIn(c, t, RefOr(*b, 0, (t == BLOCK_TYPE_LOG || t == 871 || t == 872) ? TimeBase1(*b) : Par1(*b)));
        break;
      case 72: c.SignedDWordIn(HundredthsOf(ParValue(*b))); break;
      case 77: c.DWord(RefOr(*b, 0, Par3(*b))); break;
      case 78: c.DWord(RefOr(*b, 1, Par2(*b))); break;
      case 83:
        if (t == BLOCK_TYPE_MEM)
          c.WordIn(pRef0 ? Par1Sub(*b) * 4096LL + RefIndex(pRef0) : 0);
        else
          c.SignedWordIn(RefOr(*b, 1, Par2(*b)));
        break;
      case 84: {
        WORD wCode = 0;
        if (pRef0) LookupElementCode(pRef0->m_nType, &wCode);
        c.Byte(wCode >> 8);
        break;
      }
      case 85:  // the data of an array or a checksum
        if (bOk) bOk = WriteAnalogOperand(b, blockfields::DataArea(*b), Par2Sub(*b), c);
        break;
      case 95: c.Word(Par1Sub(*b)); break;
      case SLOT_RESERVED: c.Zeros(2); break;
      default: c.Skip(2); break;
    }
  });
  return bWalked && bOk;
}

BOOL CFenraCoreRule::EncodeUdcRecord(CBlockObj* b, CRecordCursor& c) {
  BOOL bOk = TRUE;
  BOOL bWalked = WalkSlots(b, SlotCount(b), c, [&](int j, int code) {
    if (j >= BLOCK_FIRST_OUTPUT) {
      // One byte per entry, chosen by the code of the entry after it.
      const int nNext = GetTypeSlotCode(b->m_nType, j + 1);
      switch (nNext) {
        case 64: c.Byte(OptB(*b)); break;
        case 60: c.Byte(Par1(*b)); break;
        case 61: c.Byte(Par2(*b)); break;
        case 62: c.Byte(Par1Sub(*b)); break;
        case 63: c.Byte(Par2Sub(*b)); break;
        default: c.Skip(1); break;
      }
      return;
    }
    switch (code) {
      case SLOT_PARAM: c.Word(TimeBase2(*b)); break;
      case 57: CycleIn(c, TimeBase1(*b)); break;
      case 82:
        if (bOk) bOk = WriteAnalogOperand(b, Par3(*b), AuxB(*b), c);
        break;
      case 83: c.Word(Par4(*b)); break;
      case 84:
        if (bOk) bOk = WriteAnalogOperand(b, 0, AuxA(*b), c);
        break;
      case 85: c.Word(Par4Sub(*b)); break;
      case 58: c.Byte(OptC(*b)); break;
      case 86: c.Byte(OptA(*b)); break;
      case 59: c.Byte(ParMode(*b)); break;
      default: c.Skip(2); break;
    }
  });
  return bWalked && bOk;
}

BOOL CFenraCoreRule::EncodeQuadRecord(CBlockObj* b, CRecordCursor& c) {
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.SignedWordIn(Par1(*b)); break;
      case 61: c.SignedWordIn(Par2(*b)); break;
      case 62: c.SignedWordIn(Par3(*b)); break;
      case 63: c.WordIn(TimeBase1(*b)); break;
      case 72: c.SignedDWordIn(HundredthsOf(ParValue(*b))); break;
      case SLOT_RESERVED: c.Zeros(2); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeEncoderRecord(CBlockObj* b, CRecordCursor& c) {
  return WalkSlots(b, SlotCount(b), c, [&](int, int code) {
    switch (code) {
      case SLOT_PARAM: c.DWord(StartValue(*b)); break;
      case 70: c.DWord(RefOr(*b, 0, Par1(*b))); break;
      case 71: c.DWord(RefOr(*b, 1, Par2(*b))); break;
      case 58: c.Word(Par3(*b)); break;
      case SLOT_RESERVED: c.Zeros(2); break;
      default: c.Skip(2); break;
    }
  });
}

BOOL CFenraCoreRule::EncodeWifiRecord(CBlockObj* b, CRecordCursor& c) {
  auto* w = dynamic_cast<CBlockWIFI*>(b);
  if (!w) return FALSE;
  const int nOperands = std::max(GetRecordInputCount(b) - 1, 0);
  for (int nPin = 0; nPin < nOperands; ++nPin)
    if (!WritePinOperand(b, nPin, c)) return FALSE;
  const int nMode = WifiMode(*w);
  const int nEnd = std::clamp(SlotCount(b), 0, BLOCK_PIN_COUNT);
  const int* pCodes = GetTypeSlotCodes(b->m_nType);
  for (int j = nOperands; j < nEnd; ++j) {
    if (IsSlotCodeLost(pCodes[j], b->m_nSrcId[j])) return FailLostSlot(b);
    switch (pCodes[j]) {
      case SLOT_RESERVED: c.Zeros(2); break;
      // Each setting is one byte the upload reads back as it is: one that
      // a byte cannot hold refuses the block.
      case SLOT_PARAM: c.ByteIn(nMode); break;
      case 98: c.ByteIn(nMode == 0 ? WifiA(*w) + 1LL : nMode == 1 ? WifiA(*w) : 1); break;
      case 99: c.ByteIn(WifiB(*w)); break;
      case 100: c.ByteIn(WifiC(*w)); break;
      case 101: c.ByteIn(nMode == 2 ? WifiB(*w) + 1LL : 0); break;
      case 58: c.Byte(0); break;
      default: c.Skip(1); break;
    }
  }
  return TRUE;
}
