#include "blocks/BlockFactory.h"

#include "blocks/BlockDocument.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <new>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockArith.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockLogic.h"
#include "blocks/BlockMisc.h"
#include "blocks/BlockMotion.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockWord.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"

namespace {

using PFN_CREATE_BLOCK = CBlockObj* (*)(int nType);

template <class T>
CBlockObj* Construct(int nType) {
  return new (std::nothrow) T(nType);
}

struct BlockClassEntry {
  int nType;
  PFN_CREATE_BLOCK pfnCreate;
  const CRuntimeClass* pClass;
};

#define BLOCK_ENTRY(type, class_name) {type, &Construct<class_name>, RUNTIME_CLASS(class_name)}

// The construction table of the toolbox and the factory, by type code.
const BlockClassEntry kBlockClasses[] = {
    BLOCK_ENTRY(BLOCK_TYPE_AND, CBlockLogic),
    BLOCK_ENTRY(BLOCK_TYPE_AND_EDGE, CBlockLogic),
    BLOCK_ENTRY(BLOCK_TYPE_NAND, CBlockLogic),
    BLOCK_ENTRY(BLOCK_TYPE_NAND_EDGE, CBlockLogic),
    BLOCK_ENTRY(BLOCK_TYPE_OR, CBlockLogic),
    BLOCK_ENTRY(BLOCK_TYPE_NOR, CBlockLogic),
    BLOCK_ENTRY(BLOCK_TYPE_XOR, CBlockLogic),
    BLOCK_ENTRY(BLOCK_TYPE_NOT, CBlockLogic),
    BLOCK_ENTRY(BLOCK_TYPE_DPR, CBlockDPR),
    BLOCK_ENTRY(BLOCK_TYPE_DDR, CBlockDDR),
    BLOCK_ENTRY(BLOCK_TYPE_MPLR, CBlockMPLR),
    BLOCK_ENTRY(BLOCK_TYPE_PLR, CBlockPLR),
    BLOCK_ENTRY(BLOCK_TYPE_CPG, CBlockCPG),
    BLOCK_ENTRY(BLOCK_TYPE_RPR, CBlockRPR),
    BLOCK_ENTRY(BLOCK_TYPE_APG, CBlockAPG),
    BLOCK_ENTRY(BLOCK_TYPE_RG, CBlockRG),
    BLOCK_ENTRY(BLOCK_TYPE_SLS, CBlockSLS),
    BLOCK_ENTRY(BLOCK_TYPE_MFS, CBlockMFS),
    BLOCK_ENTRY(BLOCK_TYPE_WT, CBlockWT),
    BLOCK_ENTRY(BLOCK_TYPE_YT, CBlockYT),
    BLOCK_ENTRY(BLOCK_TYPE_AC, CBlockAC),
    BLOCK_ENTRY(BLOCK_TYPE_SW, CBlockSW),
    BLOCK_ENTRY(BLOCK_TYPE_IN, CBlockIn),
    BLOCK_ENTRY(BLOCK_TYPE_SHIFT, CBlockShift),
    BLOCK_ENTRY(BLOCK_TYPE_LOW, CBlockLow),
    BLOCK_ENTRY(BLOCK_TYPE_HIGH, CBlockHigh),
    BLOCK_ENTRY(BLOCK_TYPE_OUT, CBlockOut),
    BLOCK_ENTRY(BLOCK_TYPE_OPENX, CBlockOpenX),
    BLOCK_ENTRY(BLOCK_TYPE_FLAG, CBlockFlag),
    BLOCK_ENTRY(BLOCK_TYPE_ANALOGIN, CBlockAnalogIn),
    BLOCK_ENTRY(BLOCK_TYPE_ANALOGOUT, CBlockAnalogOut),
    BLOCK_ENTRY(BLOCK_TYPE_ANALOGFLAG, CBlockAnalogFlag),
    BLOCK_ENTRY(BLOCK_TYPE_FKEY, CBlockFKey),
    BLOCK_ENTRY(BLOCK_TYPE_MAKE, CBlockMake),
    BLOCK_ENTRY(BLOCK_TYPE_BREAK, CBlockBreak),
    BLOCK_ENTRY(BLOCK_TYPE_ACONTACT, CBlockAContact),
    BLOCK_ENTRY(BLOCK_TYPE_RELAYCOIL, CBlockRelayCoil),
    BLOCK_ENTRY(BLOCK_TYPE_INVOUT, CBlockInvOut),
    BLOCK_ENTRY(BLOCK_TYPE_AOUTLAD, CBlockAOutLAD),
    BLOCK_ENTRY(BLOCK_TYPE_COUNTER, CBlockCOUNTER),
    BLOCK_ENTRY(BLOCK_TYPE_HCOUNTER, CBlockHCOUNTER),
    BLOCK_ENTRY(BLOCK_TYPE_THTRG, CBlockTHTRG),
    BLOCK_ENTRY(BLOCK_TYPE_ACOMP, CBlockACOMP),
    BLOCK_ENTRY(BLOCK_TYPE_ATHTRG, CBlockATHTRG),
    BLOCK_ENTRY(BLOCK_TYPE_AAMP, CBlockAAMP),
    BLOCK_ENTRY(BLOCK_TYPE_AWDOG, CBlockAWDOG),
    BLOCK_ENTRY(BLOCK_TYPE_ADTRG, CBlockADTRG),
    BLOCK_ENTRY(BLOCK_TYPE_LR, CBlockLR),
    BLOCK_ENTRY(BLOCK_TYPE_PR, CBlockPR),
    BLOCK_ENTRY(BLOCK_TYPE_MSGTEXT, CBlockMSGTEXT),
    BLOCK_ENTRY(BLOCK_TYPE_SREG, CBlockSREG),
    BLOCK_ENTRY(BLOCK_TYPE_MR, CBlockMR),
    BLOCK_ENTRY(BLOCK_TYPE_MW, CBlockMW),
    BLOCK_ENTRY(BLOCK_TYPE_AMATH, CBlockAMATH),
    BLOCK_ENTRY(BLOCK_TYPE_AMUX, CBlockAMUX),
    BLOCK_ENTRY(BLOCK_TYPE_ARAMP, CBlockARAMP),
    BLOCK_ENTRY(BLOCK_TYPE_PI, CBlockPI),
    BLOCK_ENTRY(BLOCK_TYPE_PWM, CBlockPWM),
    BLOCK_ENTRY(BLOCK_TYPE_AFILTER, CBlockAFILTER),
    BLOCK_ENTRY(BLOCK_TYPE_MAXMIN, CBlockMAXMIN),
    BLOCK_ENTRY(BLOCK_TYPE_AVGVAL, CBlockAVGVAL),
    BLOCK_ENTRY(BLOCK_TYPE_MATHERR, CBlockMATHERR),
    BLOCK_ENTRY(BLOCK_TYPE_WIFIIN, CBlockWIFIIn),
    BLOCK_ENTRY(BLOCK_TYPE_WIFIOUT, CBlockWIFIOut),
    BLOCK_ENTRY(BLOCK_TYPE_WIFIAI, CBlockWIFIAI),
    BLOCK_ENTRY(BLOCK_TYPE_WIFIAOUT, CBlockWIFIAOut),
    BLOCK_ENTRY(BLOCK_TYPE_BOOLEAN, CBlockBoolean),
    BLOCK_ENTRY(BLOCK_TYPE_TDT, CBlockTDT),
    BLOCK_ENTRY(BLOCK_TYPE_BCD, CBlockBCD),
    BLOCK_ENTRY(BLOCK_TYPE_BIN, CBlockBIN),
    BLOCK_ENTRY(BLOCK_TYPE_ROL, CBlockROL),
    BLOCK_ENTRY(BLOCK_TYPE_ROR, CBlockROR),
    BLOCK_ENTRY(BLOCK_TYPE_SHL, CBlockSHL),
    BLOCK_ENTRY(BLOCK_TYPE_SHR, CBlockSHR),
    BLOCK_ENTRY(BLOCK_TYPE_ANDM, CBlockANDM),
    BLOCK_ENTRY(BLOCK_TYPE_ORM, CBlockORM),
    BLOCK_ENTRY(BLOCK_TYPE_NOTM, CBlockNOTM),
    BLOCK_ENTRY(BLOCK_TYPE_NANDM, CBlockNANDM),
    BLOCK_ENTRY(BLOCK_TYPE_NORM, CBlockNORM),
    BLOCK_ENTRY(BLOCK_TYPE_XORM, CBlockXORM),
    BLOCK_ENTRY(BLOCK_TYPE_ARRMXIV, CBlockARRMXIV),
    BLOCK_ENTRY(BLOCK_TYPE_ACMXIV, CBlockACMXIV),
    BLOCK_ENTRY(BLOCK_TYPE_RAND, CBlockRAND),
    BLOCK_ENTRY(BLOCK_TYPE_MEM, CBlockMEM),
    BLOCK_ENTRY(BLOCK_TYPE_ENCODER, CBlockENCODER),
    BLOCK_ENTRY(BLOCK_TYPE_SMC, CBlockSMC),
    BLOCK_ENTRY(BLOCK_TYPE_SMCE, CBlockSMCE),
    BLOCK_ENTRY(BLOCK_TYPE_PTO, CBlockPTO),
    BLOCK_ENTRY(BLOCK_TYPE_PTOE, CBlockPTOE),
    BLOCK_ENTRY(BLOCK_TYPE_SEG, CBlockSEG),
    BLOCK_ENTRY(BLOCK_TYPE_WORD2BIT, CBlockWORD2BIT),
    BLOCK_ENTRY(BLOCK_TYPE_UDC, CBlockUDC),
    BLOCK_ENTRY(BLOCK_TYPE_CRC16, CBlockCRC16),
    BLOCK_ENTRY(BLOCK_TYPE_ODD, CBlockODD),
    BLOCK_ENTRY(BLOCK_TYPE_EVEN, CBlockEVEN),
    BLOCK_ENTRY(BLOCK_TYPE_MOD, CBlockMOD),
    BLOCK_ENTRY(BLOCK_TYPE_REM, CBlockREM),
    BLOCK_ENTRY(BLOCK_TYPE_LOG, CBlockLOG),
    BLOCK_ENTRY(BLOCK_TYPE_SQRT, CBlockSQRT),
    BLOCK_ENTRY(BLOCK_TYPE_ABS, CBlockABS),
    BLOCK_ENTRY(BLOCK_TYPE_GCD, CBlockGCD),
    BLOCK_ENTRY(BLOCK_TYPE_LCM, CBlockLCM),
    BLOCK_ENTRY(BLOCK_TYPE_POW2, CBlockPOW2),
    BLOCK_ENTRY(BLOCK_TYPE_EXP, CBlockEXP),
    BLOCK_ENTRY(BLOCK_TYPE_FIX, CBlockFIX),
    BLOCK_ENTRY(BLOCK_TYPE_ROUND, CBlockROUND),
    BLOCK_ENTRY(BLOCK_TYPE_SIN, CBlockSIN),
    BLOCK_ENTRY(BLOCK_TYPE_COS, CBlockCOS),
    BLOCK_ENTRY(BLOCK_TYPE_TAN, CBlockTAN),
    BLOCK_ENTRY(BLOCK_TYPE_COT, CBlockCOT),
    BLOCK_ENTRY(BLOCK_TYPE_SEC, CBlockSEC),
    BLOCK_ENTRY(BLOCK_TYPE_CSC, CBlockCSC),
    BLOCK_ENTRY(BLOCK_TYPE_QUAD, CBlockQUAD),
    BLOCK_ENTRY(BLOCK_TYPE_DATALOG, CBlockDataLog),
};

// Types with a class that the toolbox never offers: made by the connection
// commands and with the ladder document, but still built as their own class
// when the factory is asked for them.
const BlockClassEntry kOtherClasses[] = {
    BLOCK_ENTRY(BLOCK_TYPE_MALE, CBlockMale),
    BLOCK_ENTRY(BLOCK_TYPE_FEMALE, CBlockFemale),
    BLOCK_ENTRY(BLOCK_TYPE_POWERBUS, CPowerBusObj),
};

#undef BLOCK_ENTRY

const BlockClassEntry* FindEntry(const BlockClassEntry* pFirst, const BlockClassEntry* pEnd, int nType) {
  for (const BlockClassEntry* p = pFirst; p != pEnd; ++p)
    if (p->nType == nType) return p;
  return nullptr;
}

const BlockClassEntry* FindToolboxEntry(int nType) {
  return FindEntry(std::begin(kBlockClasses), std::end(kBlockClasses), nType);
}

const BlockClassEntry* SearchAnyEntry(int nType) {
  const BlockClassEntry* p = FindToolboxEntry(nType);
  return p ? p : FindEntry(std::begin(kOtherClasses), std::end(kOtherClasses), nType);
}

// The entry of each type code below this, made once: a program being read or
// rebuilt makes every block by its type.
constexpr int kEntryTableTypes = 1024;

const BlockClassEntry* FindAnyEntry(int nType) {
  static const std::array<const BlockClassEntry*, kEntryTableTypes> kByType = [] {
    std::array<const BlockClassEntry*, kEntryTableTypes> table{};
    for (int t = 0; t < kEntryTableTypes; ++t) table[static_cast<size_t>(t)] = SearchAnyEntry(t);
    return table;
  }();
  return nType >= 0 && nType < kEntryTableTypes ? kByType[static_cast<size_t>(nType)] : SearchAnyEntry(nType);
}

}  // namespace

CBlockObj* NewTypedBlock(int nType) {
  const BlockClassEntry* p = FindToolboxEntry(nType);
  return p ? p->pfnCreate(nType) : nullptr;
}

void SetNewBlockSize(CBlockObj* pBlock) {
  if (!pBlock) return;
  if (pBlock->m_nType == BLOCK_TYPE_MALE || pBlock->m_nType == BLOCK_TYPE_FEMALE) {
    pBlock->m_nWidth = CONNECTOR_WIDTH;
    pBlock->m_nHeight = CONNECTOR_HEIGHT;
    return;
  }
  pBlock->m_nWidth = NEW_BLOCK_WIDTH;
  pBlock->m_nHeight = pBlock->m_nInputs == 4 ? NEW_BLOCK_HEIGHT_4_INPUTS : NEW_BLOCK_HEIGHT;
}

void TakeMessageTextSlot(CBlockObj* pBlock, BOOL* pTextSlotUsed) {
  if (!pBlock || !pTextSlotUsed || !pBlock->IsKindOf(RUNTIME_CLASS(CBlockMSGTEXT))) return;
  for (int i = 0; i < MESSAGE_TEXT_SLOTS; ++i) {
    if (!pTextSlotUsed[i]) {
      pTextSlotUsed[i] = TRUE;
      pBlock->m_nPulseCount = i;
      return;
    }
  }
}

CBlockObj* CreateBlockByType(int nType, BOOL* pTextSlotUsed) {
  const BlockClassEntry* p = FindAnyEntry(nType);
  CBlockObj* pBlock = p ? p->pfnCreate(nType) : new (std::nothrow) CBlockObj(nType, 4);
  if (!pBlock) return nullptr;
  TakeMessageTextSlot(pBlock, pTextSlotUsed);
  SetNewBlockSize(pBlock);
  return pBlock;
}

const CRuntimeClass* GetBlockClassOfType(int nType) {
  const BlockClassEntry* p = FindAnyEntry(nType);
  return p ? p->pClass : nullptr;
}

void RegisterBlockClasses() {
  static const CRuntimeClass* const kOthers[] = {
      RUNTIME_CLASS(CBlockObj),      RUNTIME_CLASS(CBlockTime),      RUNTIME_CLASS(CBlockAnalog),
      RUNTIME_CLASS(CBlockWIFI),     RUNTIME_CLASS(CConnectLineObj), RUNTIME_CLASS(CBlockComment),
  };
  for (const CRuntimeClass* pClass : kOthers) RegisterRuntimeClass(pClass);
  for (const BlockClassEntry& e : kBlockClasses) RegisterRuntimeClass(e.pClass);
  for (const BlockClassEntry& e : kOtherClasses) RegisterRuntimeClass(e.pClass);
}

namespace {

constexpr int kSlotTableTypes = 1024;

using SlotRow = std::array<int, BLOCK_PIN_COUNT>;

// What a type's typed construction gives its record: the slot codes of its
// list, the number of entries the encoder walks, the program memory and the
// number of its input and output pins (-1: a type without a class), the
// entries that hold a code (bit j for entry j) and, 1 for each, its digital
// input pins: those the user negates.
struct TypeRecord {
  SlotRow codes{};
  SlotRow invert{};
  SlotRow ownInvert{};
  int nSlotCount = 0;
  int nMemory = 0;
  int nInputs = -1;
  int nOutputs = -1;
  unsigned nCodeEntries = 0;
};
static_assert(BLOCK_PIN_COUNT <= 32, "an entry's bit in an unsigned");

// A type's record, from a block of the type made for the purpose.
TypeRecord MakeTypeRecord(int nType) {
  TypeRecord r;
  const BlockClassEntry* p = FindToolboxEntry(nType);
  // The cursor and soft keys have no class: the plain factory's block.
  const bool bPlain = nType == BLOCK_TYPE_CURSOR_KEY || nType == BLOCK_TYPE_SOFTKEY;
  std::unique_ptr<CBlockObj> b(p ? p->pfnCreate(nType) : bPlain ? CreateBlockByType(nType) : nullptr);
  if (!b) return r;
  for (int j = 0; j < BLOCK_PIN_COUNT; ++j) {
    const int v = b->m_nSrcId[j];
    const bool bOutput = j >= BLOCK_FIRST_OUTPUT && j < BLOCK_FIRST_OUTPUT + b->m_nOutputs;
    r.codes[static_cast<size_t>(j)] = !bOutput && IsRecordSlotCode(v, j < b->m_nInputs) ? v : 0;
    if (r.codes[static_cast<size_t>(j)] != 0) r.nCodeEntries |= 1u << j;
    r.invert[static_cast<size_t>(j)] = b->m_bPinInvert[j] ? 1 : 0;
    r.ownInvert[static_cast<size_t>(j)] = j < b->m_nInputs && GetTablePinKind(nType, j) == PIN_DIGITAL ? 1 : 0;
  }
  r.nSlotCount = b->m_nSlotCount;
  r.nMemory = b->m_wMemSize;
  r.nInputs = b->m_nInputs;
  r.nOutputs = b->m_nOutputs;
  return r;
}

// Each type's record, made once when it is first asked for: a program reads
// the records of the types it holds, not of every type there is. Opening a
// program asks for a record several times for each block: once made, a
// record is read without a lock; making one is held to one thread at a time.
struct TypeRecordEntry {
  std::atomic<bool> bMade{false};
  TypeRecord record;
};
std::array<TypeRecordEntry, kSlotTableTypes> g_typeRecords;

[[gnu::noinline]] const TypeRecord& MakeTypeRecordOnce(TypeRecordEntry& e, int nType) {
  static std::recursive_mutex making;
  const std::lock_guard lock(making);
  if (!e.bMade.load(std::memory_order_relaxed)) {
    e.record = MakeTypeRecord(nType);
    e.bMade.store(true, std::memory_order_release);
  }
  return e.record;
}

const TypeRecord& TypeRecordOf(int nType) {
  static constexpr TypeRecord kNone{};
  if (nType < 0 || nType >= kSlotTableTypes) return kNone;
  TypeRecordEntry& e = g_typeRecords[static_cast<size_t>(nType)];
  return e.bMade.load(std::memory_order_acquire) ? e.record : MakeTypeRecordOnce(e, nType);
}

}  // namespace

int GetTypeSlotCode(int nType, int nEntry) {
  if (nEntry < 0 || nEntry >= BLOCK_PIN_COUNT) return 0;
  return GetTypeSlotCodes(nType)[nEntry];
}

const int* GetTypeSlotCodes(int nType) { return TypeRecordOf(nType).codes.data(); }

int GetTypeSlotCount(int nType) { return TypeRecordOf(nType).nSlotCount; }

int GetTypeInputCount(int nType) { return TypeRecordOf(nType).nInputs; }

int GetTypeOutputCount(int nType) { return TypeRecordOf(nType).nOutputs; }

int GetRecordInputCount(const CBlockObj* pBlock) {
  const int nInputs = GetTypeInputCount(pBlock->m_nType);
  return std::clamp(nInputs >= 0 ? nInputs : pBlock->m_nInputs, 0, BLOCK_MAX_INPUTS);
}

int GetTypeMemorySize(int nType, BOOL bNewerSeries) {
  switch (nType) {
    case BLOCK_TYPE_YT: return bNewerSeries ? 14 : 8;
    case BLOCK_TYPE_SREG: return bNewerSeries ? 16 : 12;
    case BLOCK_TYPE_MW: return bNewerSeries ? 22 : 18;
    default: return TypeRecordOf(nType).nMemory;
  }
}

int GetTypeRecordLength(int nType, BOOL bNewerSeries) {
  // The soft key has no record layout of its own: its function-code word.
  if (nType == BLOCK_TYPE_SOFTKEY) return 2;
  return GetTypeMemorySize(nType, bNewerSeries);
}

int RestoreSlotCodes(CBlockObj* pBlock) {
  if (!pBlock) return 0;
  const TypeRecord& r = TypeRecordOf(pBlock->m_nType);
  int nRestored = 0;
  // Only an entry with a code of its type can have lost it.
  for (unsigned nEntries = r.nCodeEntries; nEntries != 0; nEntries &= nEntries - 1) {
    const int j = std::countr_zero(nEntries);
    int& v = pBlock->m_nSrcId[j];
    const int nCode = r.codes[static_cast<size_t>(j)];
    if (!IsSlotCodeLost(nCode, v)) continue;
    const bool bPin = j < pBlock->m_nInputs;
    const bool bOutput = j >= BLOCK_FIRST_OUTPUT && j - BLOCK_FIRST_OUTPUT < pBlock->m_nOutputs;
    if (bOutput || (bPin && IsConnectionSource(v))) continue;
    v = nCode;
    ++nRestored;
  }
  return nRestored;
}

int RestoreRecordSize(CBlockObj* pBlock, BOOL bNewerSeries) {
  if (!pBlock) return 0;
  int nRestored = 0;
  const TypeRecord& r = TypeRecordOf(pBlock->m_nType);
  if (pBlock->m_nSlotCount != r.nSlotCount) {
    pBlock->m_nSlotCount = r.nSlotCount;
    ++nRestored;
  }
  const auto wMemory = static_cast<WORD>(GetTypeMemorySize(pBlock->m_nType, bNewerSeries));
  if (pBlock->m_wMemSize != wMemory) {
    pBlock->m_wMemSize = wMemory;
    ++nRestored;
  }
  return nRestored;
}

int RestorePinShape(CBlockObj* pBlock) {
  if (!pBlock) return 0;
  int nRestored = 0;
  const TypeRecord& r = TypeRecordOf(pBlock->m_nType);
  const int nInputs = r.nInputs;
  const int nOutputs = r.nOutputs;
  if (nInputs >= 0 && pBlock->m_nInputs != nInputs) {
    pBlock->m_nInputs = nInputs;
    ++nRestored;
  }
  if (nOutputs >= 0 && pBlock->m_nOutputs != nOutputs) {
    pBlock->m_nOutputs = nOutputs;
    ++nRestored;
  }
  // A pin without a code of its type holds the open pin or a connection: a
  // slot code there would put a setting where the record has an operand.
  for (int j = 0; j < pBlock->m_nInputs && j < BLOCK_MAX_INPUTS; ++j) {
    int& v = pBlock->m_nSrcId[j];
    if (r.codes[static_cast<size_t>(j)] == 0 && IsRecordSlotCode(v, true)) {
      v = SRC_UNCONNECTED;
      ++nRestored;
    }
  }
  if (nInputs < 0) return nRestored;
  // The user negates a function block's digital inputs where its record
  // sends them (not the soft key's: its record is its function code alone);
  // every other entry's negation is its type's (a gate's negated output, none
  // elsewhere).
  const bool bFunctionBlock = pBlock->m_nId >= FIRST_FUNCTION_BLOCK_NUMBER &&
                              pBlock->m_nId <= LAST_FUNCTION_BLOCK_NUMBER &&
                              GetTypeRecordLength(pBlock->m_nType, TRUE) > 2;
  static constexpr SlotRow kNoneOwn{};
  const SlotRow& own = bFunctionBlock ? r.ownInvert : kNoneOwn;
  int* pNegated = pBlock->m_bPinInvert;
  SlotRow wanted;
  // Each of own and invert holds 0 or 1: a select the compiler makes a vector one.
  for (size_t i = 0; i < wanted.size(); ++i)
    wanted[i] = (own[i] & (pNegated[i] != 0 ? 1 : 0)) | ((own[i] ^ 1) & r.invert[i]);
  int nChanged = 0;
  for (size_t i = 0; i < wanted.size(); ++i) nChanged += pNegated[i] != wanted[i] ? 1 : 0;
  if (nChanged != 0) std::copy(wanted.begin(), wanted.end(), pNegated);
  nRestored += nChanged;
  return nRestored;
}

void ClearBlockConnections(CBlockObj* pBlock) {
  if (!pBlock) return;
  for (int i = 0; i < pBlock->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i)
    if (IsConnectionSource(pBlock->m_nSrcId[i])) pBlock->m_nSrcId[i] = SRC_UNCONNECTED;
  for (int i = 0; i < pBlock->m_nOutputs && BLOCK_FIRST_OUTPUT + i < BLOCK_PIN_COUNT; ++i)
    pBlock->m_nSrcId[BLOCK_FIRST_OUTPUT + i] = 0;
}
