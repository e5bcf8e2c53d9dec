// The texts the core layer words for a user: file, archive and document
// errors. Each has a number and an English text; the user interface gives a
// number the text of its own language (SetCoreText), which CoreText answers
// from then on. A text keeps the English one's "%s" places, in their order.
#pragma once

#include <vector>

#include "platform/core/String.h"

namespace coretext {
enum : UINT {
  FILE_NONE = 6200,
  FILE_NOT_FOUND,
  FILE_BAD_PATH,
  FILE_TOO_MANY_OPEN,
  FILE_ACCESS_DENIED,
  FILE_INVALID_HANDLE,
  FILE_REMOVE_CURRENT_DIR,
  FILE_DIRECTORY_FULL,
  FILE_BAD_SEEK,
  FILE_HARD_IO,
  FILE_SHARING,
  FILE_LOCK,
  FILE_DISK_FULL,
  FILE_END_OF_FILE,
  FILE_OTHER,
  FILE_UNNAMED,
  FILE_CANNOT_WRITE,
  FILE_READ_ONLY,
  FILE_FOLDER_NOT_WRITABLE,
  FILE_ANOTHER_USERS_FILE,
  ARCHIVE_NONE = 6220,
  ARCHIVE_READ_ONLY,
  ARCHIVE_END_OF_FILE,
  ARCHIVE_WRITE_ONLY,
  ARCHIVE_BAD_INDEX,
  ARCHIVE_BAD_CLASS,
  ARCHIVE_BAD_SCHEMA,
  ARCHIVE_BUFFER_FULL,
  ARCHIVE_OTHER,
  ARCHIVE_UNNAMED,
  DOC_NOT_A_PROGRAM = 6240,
  DOC_DAMAGED_BECAUSE,
  DOC_DAMAGED,
  DOC_NO_MEMORY_TO_OPEN,
  DOC_NO_MEMORY_TO_SAVE,
  DOC_DATA_TOO_LARGE,
  DOC_THE_DOCUMENT,
  DOC_OPEN_IN_ANOTHER_WINDOW,
  DOC_OPEN_IN_ANOTHER_PROGRAM,
  DOC_OPEN_IN_ANOTHER_PROGRAM_ON_OPENING,
  FILE_NOT_A_FILE = 6260,
  FILE_KIND_FOLDER,
  FILE_KIND_PIPE,
  FILE_KIND_DEVICE,
  FILE_KIND_SOCKET,
  FILE_KIND_OTHER,
  CLAIM_LOCKS_UNAVAILABLE = 6280,
  HAND_OVER_UNAVAILABLE,
  UNDO_UNAVAILABLE,
  UNDO_FOLDER_GONE,
  MSG_ELEMENT_LEFT_OUT = 6290,
  MSG_ELEMENT_OUTSIDE_LINE,
  MSG_ELEMENT_NO_BLOCK,
  MSG_ELEMENT_WRONG_OPERAND,
  MSG_ELEMENT_NO_VALUE,
};
}  // namespace coretext

// The text of number nId: the one set for it, else its English one.
CString CoreText(UINT nId);
// The English text of number nId (empty for a number that is none of these).
const char16_t* CoreTextEnglish(UINT nId);
// Every number CoreText knows, in order.
std::vector<UINT> CoreTextIds();
// Gives number nId another text; an empty text goes back to the English one.
void SetCoreText(UINT nId, const CString& text);
