// The controller's program image: its byte areas, the table of its 29 named
// sections and the fill values an image starts with.
#pragma once

#include "platform/core/Types.h"

// Sizes of the image areas.
constexpr int IMAGE_SECTIONS_SIZE = 10240;  // settings buffer (buffer 0)
constexpr int IMAGE_PROGRAM_MAX = 24576;    // largest code section J (buffer 1)
constexpr int IMAGE_PROGRAM_UNIT = 128;     // J is a multiple of this
constexpr int MSGTEXT_IMAGE_SIZE = 1280;    // one message text of the newer series
constexpr int CLEAR_IMAGE_SIZE = 8576;      // image of "clear user program and password"
constexpr BYTE IMAGE_FILL = 0xFF;

// Fields of section LC (offsets within the section, which starts buffer 0).
constexpr int LC_IMAGE_WORDS = 0;         // (10240 + J) / 2
constexpr int LC_LOGO = 2;                // 960 bytes of start-up logo
constexpr int LC_LOGO_BYTES = 960;
constexpr int LC_MSGTEXT_WORDS = 1010;    // newer series: n x 640
constexpr int LC_MSGTEXT_CHECKSUM = 1012; // newer series: sum of the message-text area
constexpr int LC_PROGRAM_CHECKSUM = 1016; // sum of the image
constexpr int LC_LOGO_PRESENT = 1022;     // 1 when a logo was written

// Limits the sections set.
constexpr int IMAGE_MAX_NAMED_BLOCKS = 256;     // entries of sections A and B
constexpr int IMAGE_BLOCK_NAME_CHARS = 8;       // one entry of section B
constexpr int IMAGE_MAX_FUNCTION_BLOCKS = 1024; // records of section J
constexpr int IMAGE_DATALOG_HEADER = 16;        // bytes before the first data log item
constexpr int IMAGE_DATALOG_ITEM = 4;
constexpr int IMAGE_OLD_MESSAGE_BYTES = 64;     // one message text in section C (older series)
// The display's contrast in section RV: level n (0 to the highest) as 32 + 3n.
constexpr int IMAGE_CONTRAST_MAX = 7;
constexpr int IMAGE_CONTRAST_BASE = 32;
constexpr int IMAGE_CONTRAST_STEP = 3;

// The elements a data log item may name besides a function block: the kind
// byte of the item, the block number of index 0 and the indexes the device
// logs (inputs, outputs, flags, analog inputs, outputs and flags).
struct DataLogItemKind {
  BYTE nKind;
  int nBase;
  int nCount;
};
constexpr BYTE DATALOG_KIND_BLOCK = 7;  // an item naming a function block
// The kind an element number is logged as: the kind of the highest base at
// or below it (the inputs below every base; the item then logs index 0). The
// number may lie past the kind's count: the device cannot log it.
const DataLogItemKind& DataLogKindOfNumber(int nNumber);
// The kind of a kind byte; NULL for a byte that names no element kind.
const DataLogItemKind* DataLogKindOfByte(int nKind);

// One row of the section table.
struct ImageSection {
  BYTE nBuffer;       // 0 settings buffer, 1 code buffer
  char szName[3];     // up to two characters
  WORD wOffset;       // into its buffer
  WORD wSize;         // bytes (J: the largest size)
};

constexpr int IMAGE_SECTION_COUNT = 29;
extern const ImageSection ImageSectionTable[IMAGE_SECTION_COUNT];

// Looks a section up by name, scanning the table in order; NULL when the
// table has no such name.
const ImageSection* FindImageSection(const char* name);

// J size for a given program memory: the next multiple of 128 above it (a
// multiple of 128 gains a further 128), at most IMAGE_PROGRAM_MAX; 0 gives 128.
int ProgramSizeForMemory(int nUsedMemory);
