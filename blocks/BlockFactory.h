// Creation of blocks from type codes, and the run-time class records that
// let the archive create every stored class by name.
#pragma once

#include "blocks/BlockObj.h"

// Size of a block made by the factory or the toolbox placement.
constexpr int NEW_BLOCK_WIDTH = 25;
constexpr int NEW_BLOCK_HEIGHT = 36;
constexpr int NEW_BLOCK_HEIGHT_4_INPUTS = 40;
// A connector of a pair (a wire carried across the sheet by name).
constexpr int CONNECTOR_WIDTH = 15;
constexpr int CONNECTOR_HEIGHT = 10;
// Message-text slots of a view.
constexpr int MESSAGE_TEXT_SLOTS = 16;

// The block of a type through its class's typed constructor, without size or
// position; NULL for a code the toolbox does not offer (601, 811, the
// connector pair, the power bus, codes no block has) or when memory runs out.
CBlockObj* NewTypedBlock(int nType);

// The plain factory (upload decoding, ladder conversion): the block of the
// type's class, a plain CBlockObj with 4 inputs for a code without a class of
// its own; size 25 x 40 with four inputs, else 25 x 36; no position, number or
// limit check. A message-text block takes the lowest slot that is clear in
// pTextSlotUsed (MESSAGE_TEXT_SLOTS flags; may be NULL) and marks it. NULL
// only when memory runs out.
CBlockObj* CreateBlockByType(int nType, BOOL* pTextSlotUsed = nullptr);

// Width 25, height 40 for a block with four inputs, else 36; a connector 15 x 10.
void SetNewBlockSize(CBlockObj* pBlock);

// Gives a message-text block the lowest free slot of pTextSlotUsed and marks
// it; all taken: the block keeps its slot. Other blocks: nothing.
void TakeMessageTextSlot(CBlockObj* pBlock, BOOL* pTextSlotUsed);

// The class that the typed construction of a type gives (NULL when the type
// has no class of its own).
const CRuntimeClass* GetBlockClassOfType(int nType);

// Registers the run-time class records of every stored diagram class (all
// block classes, wires, comments, the power bus) for creation by name.
void RegisterBlockClasses();

// The record slot code that the typed construction of nType puts in entry
// nEntry of the source list (53 to 101), or 0 where it puts none: a pin, an
// output entry, an entry the record does not use, a type without a class.
int GetTypeSlotCode(int nType, int nEntry);

// The codes of every entry of a type (BLOCK_PIN_COUNT of them, each what
// GetTypeSlotCode answers): a row of zeros for a type without a class. Made
// once; for the walks that ask entry after entry of one block.
const int* GetTypeSlotCodes(int nType);

// The number of entries of the source list that the record of a type walks,
// as its typed construction sets it (0 for a type without a class).
int GetTypeSlotCount(int nType);

// The number of input and of output pins of a type's blocks, as its typed
// construction sets them (the cursor and soft keys: the plain factory's 4 and 1;
// -1 for a type without a class).
int GetTypeInputCount(int nType);
int GetTypeOutputCount(int nType);

// The number of input pins that a block's record holds operands for: its
// type's, whatever the block says; for a type without a class its own, within
// 0..BLOCK_MAX_INPUTS.
int GetRecordInputCount(const CBlockObj* pBlock);

// Whether the program memory of a type depends on the series: the yearly
// timer, the shift register and the Modbus write.
constexpr bool HasSeriesMemorySize(int nType) {
  return nType == BLOCK_TYPE_YT || nType == BLOCK_TYPE_SREG || nType == BLOCK_TYPE_MW;
}

// The word operations whose parameter is a bit mask of 16 bits, which the
// page sets as 0x0000..0xFFFF (the parameter of the others is a signed word).
constexpr bool HasMaskParameter(int nType) { return nType >= BLOCK_TYPE_ANDM && nType <= BLOCK_TYPE_XORM; }

// The program memory, in bytes, that a block of a type takes in a series: its
// typed construction's, the series' for HasSeriesMemorySize; 0 for a type
// without a class.
int GetTypeMemorySize(int nType, BOOL bNewerSeries);

// The length of a type's record in the program image: its memory size; the
// soft key, a type without a class, its function-code word (2 bytes).
int GetTypeRecordLength(int nType, BOOL bNewerSeries);

// Puts back the record slot codes that a block's source list has lost
// (IsSlotCodeLost): where the type's table has a code and the entry holds
// anything else but a connection. An input entry (a parameter pin) that holds
// a wire's source keeps it (the encoder refuses the block by name); every
// other entry takes its code back, whether it held the open pin, nothing or
// another slot's code. Answers how many entries were put back.
int RestoreSlotCodes(CBlockObj* pBlock);

// Puts back the number of walked entries and the memory size of a block's
// record where they are not its type's (GetTypeSlotCount, GetTypeMemorySize
// in the series, for a series-sized type the size of that series): the type
// decides the shape of its record. Answers how many of the two were put back.
int RestoreRecordSize(CBlockObj* pBlock, BOOL bNewerSeries);

// Puts back the number of input and output pins of a block where they are not
// its type's (GetTypeInputCount, GetTypeOutputCount; a type without a class
// keeps its own), the open pin in each input entry without a code of its type
// that holds a record slot code, and the negation of every entry but a
// function block's digital inputs whose record sends them (which the user
// negates, held to 0 or 1): its type's. Answers how many were put back. The sources of the pins are the
// wires' to decide (FitRecordsToTypesAndWires).
int RestorePinShape(CBlockObj* pBlock);

// Clears the connections of a block's source list, to be made anew: each
// input entry that names a source (IsConnectionSource) becomes the open pin,
// each output entry empty. The record slot codes (a parameter pin's, those
// after the pins and those past the output entries) stay as they are.
void ClearBlockConnections(CBlockObj* pBlock);
