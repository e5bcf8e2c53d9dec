/*
 * Looks up the user-visible wording of the core layer by number. Two stores lie behind it: a
 * constant table of English texts, and a map of replacement texts that starts empty and lives as
 * long as the program. A lookup asks the map first and falls back to the table, so a number works
 * before a replacement has been set and again after it has been withdrawn. SetCoreText is what
 * writes to the map; the table never changes. Many texts are formats whose places the caller
 * fills, and AsClause prepares one finished message to stand inside another.
 */
#include "platform/core/CoreText.h"

#include <map>

namespace {

// One row of the English table. It holds a plain number and a pointer, with no CString, so that
// the whole table can be a compile-time constant and needs no start-up code before the first
// lookup.
struct Entry {
  // The key of the row. Lookups go by this number and not by the position of the row, so rows may
  // be moved or inserted without changing what a number means.
  UINT nId;
  // Points to a string literal, which lasts for the whole run; that is why CoreTextEnglish can
  // hand the pointer out without copying. Where the text has "%s" or "%d" places, their order and
  // kinds are fixed by the code that fills them. FILE_FOLDER_NOT_WRITABLE, for instance, receives
  // the file name first and the folder second.
  const char16_t* english;
};

using namespace coretext;
// Rows are of several forms. Whole sentences end with a full stop, while fragments such as "a
// folder" have none, because they fill a place in another text: FILE_NOT_A_FILE with
// FILE_KIND_FOLDER gives "... is a folder, not a file: ...". Weekdays and months are numbered by
// offset from their first name, so SIMTIME_SUNDAY + 3 is Wednesday and SIMTIME_JANUARY + 11 is
// December; numbers within those runs must stay free for them. SIMTIME_LONG_LINE has named places
// in braces instead of "%s", which lets a replacement put them in another order.
constexpr Entry kEnglish[] = {
    {FILE_NONE, u"No error occurred with %s."},
    {FILE_NOT_FOUND, u"The file %s was not found."},
    {FILE_BAD_PATH, u"All or part of the path of %s is invalid."},
    {FILE_TOO_MANY_OPEN, u"%s could not be opened: too many files are open."},
    {FILE_ACCESS_DENIED, u"Access to %s was denied."},
    {FILE_INVALID_HANDLE, u"An invalid file handle was used with %s."},
    {FILE_REMOVE_CURRENT_DIR, u"The current folder cannot be removed (%s)."},
    {FILE_DIRECTORY_FULL, u"There are no more folder entries for %s."},
    {FILE_BAD_SEEK, u"An error occurred while setting the position in %s."},
    {FILE_HARD_IO, u"A hardware input/output error occurred while accessing %s."},
    {FILE_SHARING, u"%s is in use by another program."},
    {FILE_LOCK, u"A locked region of %s could not be accessed."},
    {FILE_DISK_FULL, u"The disk is full: %s could not be written completely."},
    {FILE_END_OF_FILE, u"The end of %s was reached unexpectedly."},
    {FILE_OTHER, u"An error occurred while accessing %s."},
    {FILE_UNNAMED, u"an unnamed file"},
    {FILE_CANNOT_WRITE, u"%s cannot be written: %s."},
    {FILE_READ_ONLY, u"%s cannot be written: it is read-only."},
    {FILE_FOLDER_NOT_WRITABLE, u"%s cannot be written: the folder %s may not be written."},
    {FILE_ANOTHER_USERS_FILE,
     u"%s cannot be written: it is another user's file, and in the folder %s only a file's owner may replace it."},
    {ARCHIVE_NONE, u"No error occurred."},
    {ARCHIVE_READ_ONLY, u"Cannot write to %s: it was opened for reading."},
    {ARCHIVE_END_OF_FILE, u"Unexpected end of %s: the file is incomplete or damaged."},
    {ARCHIVE_WRITE_ONLY, u"Cannot read from %s: it was opened for writing."},
    {ARCHIVE_BAD_INDEX, u"%s contains an invalid object reference: the file is damaged."},
    {ARCHIVE_BAD_CLASS, u"%s contains an object of an unknown or unexpected type."},
    {ARCHIVE_BAD_SCHEMA, u"%s contains an object in a format this version of the program cannot read."},
    {ARCHIVE_BUFFER_FULL, u"The archive buffer is full."},
    {ARCHIVE_OTHER, u"An unexpected error occurred while reading or writing %s."},
    {ARCHIVE_UNNAMED, u"the data"},
    {DOC_NOT_A_PROGRAM, u"%s is not a program file."},
    {DOC_DAMAGED_BECAUSE, u"%s is damaged and cannot be opened: %s."},
    {DOC_DAMAGED, u"%s is damaged and cannot be opened."},
    {DOC_NO_MEMORY_TO_OPEN, u"There is not enough memory to open %s."},
    {DOC_NO_MEMORY_TO_SAVE, u"There is not enough memory to save \"%s\"."},
    {DOC_DATA_TOO_LARGE, u"The data are too large to be a document."},
    {DOC_THE_DOCUMENT, u"The document"},
    {DOC_OPEN_IN_ANOTHER_WINDOW,
     u"%s is open in another window: close that program first, or save this one under another name."},
    {DOC_OPEN_IN_ANOTHER_PROGRAM,
     u"%s is open in another program window: close it there first, or save this program under another name."},
    {DOC_OPEN_IN_ANOTHER_PROGRAM_ON_OPENING, u"%s is open in another program window: close it there first."},
    {CLIP_DAMAGED_BECAUSE, u"The clipboard data are damaged and cannot be pasted: %s."},
    {CLIP_DAMAGED, u"The clipboard data are damaged and cannot be pasted."},
    {CLIP_NO_MEMORY, u"There is not enough memory to paste the clipboard data."},
    {FILE_NOT_A_FILE, u"%s is %s, not a file: it is neither opened nor written."},
    {FILE_KIND_FOLDER, u"a folder"},
    {FILE_KIND_PIPE, u"a named pipe"},
    {FILE_KIND_DEVICE, u"a device"},
    {FILE_KIND_SOCKET, u"a socket"},
    {FILE_KIND_OTHER, u"a special file"},
    {CLAIM_LOCKS_UNAVAILABLE,
     u"The folder for file locks, %s, cannot be used: a file open here is not kept from being opened in another "
     u"program window."},
    {HAND_OVER_UNAVAILABLE,
     u"The folder %s cannot be used: a file opened from the desktop opens in a program window of its own, not in "
     u"this one."},
    {UNDO_UNAVAILABLE,
     u"No private temporary folder can be had (%s cannot be used): the steps of editing are kept in memory, so Undo "
     u"and Redo still take them one at a time."},
    {UNDO_FOLDER_GONE,
     u"The folder of the undo steps, %s, was removed while the program ran. Lost with it: %d step(s) that Undo could "
     u"take back and %d that Redo could bring again. Everything else can still be undone, and the steps from now on "
     u"are kept again."},
    {UNDO_KEPT_IN_MEMORY,
     u"The undo steps cannot be written in the folder %s: %s The steps that cannot be written there are kept in "
     u"memory, so Undo and Redo still take every step one at a time."},
    {FIT_NUMBER_TWICE, u"%s and %s have the same number %d"},
    {FIT_NUMBER_OF_RAIL, u"%s has the number %d of the power rail"},
    {FIT_POWER_RAIL, u"the power rail"},
    {FIT_WIRE_NO_PIN, u"a wire ends at %s of %s, which it does not have"},
    {FIT_WIRE_NOT_OUT_TO_IN, u"a wire joins %s of %s to %s of %s, not an output to an input"},
    {FIT_CONTACT_OPERAND, u"%s reads %s, which no element of its kind can read"},
    {FIT_CONTACT_NO_BLOCK, u"%s reads %s, which the program does not have"},
    {CLIP_REFUSED_BECAUSE, u"The clipboard data cannot be pasted: %s."},
    {FIT_LADDER_ELEMENT_IN_FBD, u"%s is an element of a ladder diagram, which a function block diagram cannot hold"},
    {IMAGE_NO_PROGRAM, u"There is no program to transfer."},
    {IMAGE_NOT_PREPARED, u"No program image has been prepared."},
    {IMAGE_TOO_MANY_BLOCKS, u"The program has %d function blocks; the device holds at most %d."},
    {IMAGE_BLOCKS_LIMIT, u"The device holds at most %d function blocks."},
    {IMAGE_NUMBERING, u"The function blocks must be numbered B0 to B%d without gaps: %s."},
    {IMAGE_NUMBER_TWICE, u"B%d is used twice"},
    {IMAGE_NUMBER_MISSING, u"B%d is missing"},
    {IMAGE_NUMBER_OUT_OF_PLACE, u"%s arrives where B%d belongs: function blocks must be numbered without gaps."},
    {IMAGE_PROGRAM_TOO_LARGE, u"The program needs %d bytes of program memory; the device holds %d."},
    {IMAGE_MEMORY_AT, u"The program does not fit the device's program memory at %s."},
    {IMAGE_TOO_MANY_MESSAGES, u"The program has %d message texts; this device holds at most %d."},
    {IMAGE_NO_ROOM_FOR_MESSAGE, u"There is no room in the image for the message text %s."},
    {IMAGE_NOT_ENCODABLE, u"%s (type %d) cannot be transferred to the device."},
    {IMAGE_INDEX_OUTSIDE, u"%s has the index %d, outside the device's table of %d entries."},
    {IMAGE_INPUT_OUTSIDE, u"Input %d lies outside the device's %d inputs."},
    {IMAGE_NOT_NAMEABLE, u"%s cannot be named in the device program (index %d)."},
    {IMAGE_ELEMENT_LABEL, u"element %d"},
    {IMAGE_TOO_MANY_NAMES, u"More than %d function blocks have names; remove the name of %s."},
    {IMAGE_NAME_TOO_LONG, u"The name of %s has more than %d characters."},
    {IMAGE_PROGRAM_NAME_TOO_LONG, u"The program name has more than %d characters."},
    {IMAGE_ANALOG_OUTPUTS, u"The program sets %d analog outputs; the device has %d."},
    {IMAGE_STOP_VALUE, u"The STOP value of AQ%d cannot be stored on the device."},
    {IMAGE_LOG_ITEMS, u"The data log has %d items; the device logs at most %d."},
    {IMAGE_LOG_SECTION, u"The data log does not fit its section of the image."},
    {IMAGE_LOG_VALUE, u"Data log %s: item %d, \"%s\", names a value the device cannot log."},
    {IMAGE_NO_SUCH_OPERAND, u"B%d names %s, which the device does not have."},
    {IMAGE_LOST_SLOT, u"B%d has lost the places of its settings: its record cannot be filled."},
    {IMAGE_NO_BLOCK_CLASS, u"B%d (type %d) lacks the settings of its block type."},
    {IMAGE_SETTING_RANGE, u"A setting of B%d lies outside the range the device can store."},
    {IMAGE_NO_MEMORY_SIZE, u"B%d has no program memory size."},
    {IMAGE_RECORD_TOO_LONG, u"The settings of B%d do not fit its %d bytes of program memory."},
    {IMAGE_ELEMENT, u"A value element of the message text B%d (line %d, column %d) %s."},
    {IMAGE_ELEMENT_OUTSIDE_LINE, u"lies outside its line"},
    {IMAGE_ELEMENT_NOT_FIT, u"does not fit its line"},
    {IMAGE_ELEMENT_NOT_FIT_LINES, u"does not fit its lines"},
    {IMAGE_ELEMENT_NO_BLOCK, u"shows a block that the program does not have"},
    {IMAGE_ELEMENT_NO_VALUE, u"shows a value its block does not have"},
    {IMAGE_ELEMENT_NOT_FUNCTION, u"shows an element where a function block belongs"},
    {IMAGE_ELEMENT_BAR_TOO_MANY, u"is one bar graph too many"},
    {IMAGE_ELEMENT_ONOFF_TOO_MANY, u"is one on/off text too many"},
    {IMAGE_ELEMENT_VALUE_RANGE, u"names a value the image cannot hold"},
    {IMAGE_NAME_CHARACTER, u"The name of %s holds a character the device cannot show."},
    {IMAGE_MESSAGE_CHARACTER, u"The message text B%d (line %d, column %d) holds a character the device cannot show."},
    {READBACK_NOT_AS_DRAWN, u"Read back as the device would hold it, the program is not the one drawn: %s."},
    {READBACK_UNREADABLE, u"The program's image cannot be read back as a program: %s"},
    {READBACK_BLOCK_MISSING, u"%s is missing"},
    {READBACK_BLOCK_ADDED, u"it holds %s, which is not drawn"},
    {READBACK_BLOCK_TYPE, u"%s reads back as %s"},
    {READBACK_NAME, u"%s reads back named \"%s\", drawn \"%s\""},
    {READBACK_PARAMETERS, u"the parameters of %s read back \"%s\", drawn \"%s\""},
    {READBACK_ELEMENT_LOST, u"the message text %s loses its value element at line %d, column %d of character set %d"},
    {READBACK_ELEMENT_ADDED,
     u"the message text %s gains a value element at line %d, column %d of character set %d, which is not drawn"},
    {READBACK_ELEMENT_OTHER,
     u"the value element of the message text %s at line %d, column %d of character set %d reads back otherwise"},
    {READBACK_INPUT_PIN, u"input %d of %s"},
    {READBACK_OUTPUT_PIN, u"output %d of %s"},
    {READBACK_WIRES_INTO, u"%d wires are drawn into %s"},
    {READBACK_SOURCE, u"%s is drawn from %s, but reads back from %s"},
    {READBACK_NOTHING, u"nothing"},
    {READBACK_DRAWN_INVERTED, u"%s is drawn inverted, but reads back plain"},
    {READBACK_DRAWN_PLAIN, u"%s is drawn plain, but reads back inverted"},
    {IMAGE_MESSAGE_SET_CHARACTER,
     u"The message text B%d (line %d, column %d of character set %d) holds \"%s\", which its character set cannot show."},
    {IMAGE_ONOFF_CHARACTER,
     u"The on/off text of the message text B%d (line %d, column %d) holds \"%s\", which its record cannot carry."},
    {READBACK_CHARACTER,
     u"the message text %s at line %d, column %d of character set %d reads back \"%s\", drawn \"%s\""},
    {READBACK_ONOFF_TEXT,
     u"the on/off text of the message text %s at line %d, column %d of character set %d reads back \"%s\", drawn \"%s\""},
    {READBACK_RECORD, u"the record of %s reads back otherwise (byte %d)"},
    {READBACK_MESSAGE, u"the message text %s reads back otherwise (byte %d of its texts)"},
    {READBACK_SETTINGS, u"the program's settings read back otherwise (byte %d of section %s)"},
    {MSG_CELL_LEFT_OUT,
     u"The message text %s (line %d, column %d of character set %d) holds \"%s\", which its character set cannot show: the cell is emptied."},
    {READBACK_PROGRAM_NAME, u"the program name reads back \"%s\", drawn \"%s\""},
    {READBACK_PASSWORD, u"the program's password reads back otherwise than it is set"},
    {MSG_WIDE_HALF_LEFT_OUT,
     u"The message text %s (line %d, column %d of character set %d) holds \"%s\" in the second cell of a character of two cells, which shows none: the cell is emptied."},
    {MSG_ONOFF_CELL_LEFT_OUT,
     u"An on/off text of the message text %s (line %d, column %d) holds \"%s\", which its record cannot carry: a blank takes its place."},
    {MSG_ELEMENT_LEFT_OUT, u"A value element of the message text %s (line %s, column %s) %s: it is left out."},
    {MSG_ELEMENT_WRONG_OPERAND, u"names an operand that an element of its kind cannot show"},
    {MSG_ELEMENT_OVERLAPS, u"lies within the cells of another element"},
    {RECORD_DAMAGED, u"the record of %s is damaged: %s"},
    {RECORD_BLOCK_AT, u"the block in place %d of the list"},
    {RECORD_WIRE_AT, u"the wire in place %d of the list"},
    {RECORD_COMMENT_AT, u"the comment in place %d of the list"},
    {RECORD_POWER_BUS_AT, u"the power bus in place %d of the list"},
    {RECORD_ELEMENTS_OF, u"the elements of message text %s"},
    {FIT_NO_SUCH_TYPE, u"%s has the type %d, which no block has"},
    {FIT_NUMBERED_OUTSIDE, u"an element %s is numbered %d, outside the %s elements"},
    {FIT_NOT_A_NUMBER, u"%s: a setting is not a number"},
    {FIT_LADDER_OPERAND, u"the ladder element %s writes an operand that no element of its type can write"},
    {FIT_WIRES_AT_INPUT, u"%s: %d wires end at input %d"},
    {SHEET_LEFT_OR_ABOVE, u"%s at (%d, %d) lies left of or above the sheet"},
    {SHEET_BEYOND_LARGEST, u"%s at (%d, %d) lies beyond the largest sheet of %d pages"},
    {SHEET_THE_BLOCK, u"the block %s"},
    {SHEET_THE_COMMENT, u"the comment \"%s\""},
    {FIT_DIAGRAM_BLOCK_IN_LADDER, u"%s is a block of a function block diagram, which a ladder diagram cannot hold"},
    {WIRE_FROM_TO, u"the wire from %s to %s"},
    {WIRE_BLOCK_NUMBER, u"block %d"},
    {WIRE_INPUT_TAKES_NONE, u"%s ends at input %d of %s, which takes no wire"},
    {WIRE_NAMES_NO_BLOCK, u"%s names block %d, which the program does not have"},
    {WIRE_NOT_OUT_TO_IN, u"%s joins %s to %s, not an output to an input"},
    {WIRE_NO_SUCH_INPUT, u"%s ends at input %d of %s, which it does not have"},
    {WIRE_NO_SUCH_OUTPUT, u"%s starts at output %d of %s, which it does not have"},
    {FIT_WIRE_KIND_OF_VALUE, u"a wire joins %s to input %d of %s, which takes another kind of value"},
    {FIT_OPERAND_WRITTEN_TWICE, u"%s and %s write the same operand"},
    {FIT_PIN_INPUT, u"input %d"},
    {FIT_PIN_OUTPUT, u"output %d"},
    {RECORD_SETTINGS_OF_ANOTHER_TYPE, u"it holds the settings of another block type than its type %d"},
    {FIT_RAIL_AMONG_BLOCKS, u"block %d is stored as a power rail, which is none of the diagram's blocks"},
    {RECORD_FORM_UNKNOWN, u"its record has the form %d, which this version cannot read for its type %d"},
    {FIT_TIME_OUTSIDE_PAGE, u"time %d of %s is %d:%d, outside the range its page takes (0:0 to %d:%d)"},
    {WIRE_INTO_ITSELF, u"a wire joins %s to input %d of %s, which feeds %s into itself: a loop may run only through "
                       u"outputs and flags"},
    {WIRE_CLOSES_LOOP, u"a wire from %s to input %d of %s would close a loop: a loop may run only through outputs "
                       u"and flags"},
    {WIRE_NOT_TAKEN, u"input %d of %s takes no further wire from %s"},
    {COMMAND_NOTHING_CHANGED, u"Nothing was changed: %s."},
    {FIT_CONTACT_AT, u"%s at (%d, %d)"},
    {FIT_CONTACT_NO_OPERAND, u"%s reads an operand that no element of this program carries"},
    {FIT_SETTING_OUTSIDE_PAGE, u"setting %d of %s is %d, outside the range its page takes (%d to %d)"},
    {FIT_GAIN_OUTSIDE_PAGE, u"the gain of %s is %s, outside the range its page takes (%s to %s)"},
    {FIT_KC_OUTSIDE_PAGE, u"the amplification KC of %s is %s, outside the range its page takes (%s to %s)"},
    {FIT_SETTING_ZERO, u"setting %d of %s is 0, which its page does not take"},
    {FIT_DATALOG_ITEM_TWICE, u"item %d of %s logs what item %d logs: its page lists each once"},
    {FIT_HEX_TEXT_OUTSIDE_PAGE, u"setting %d of %s is \"%s\", not a hexadecimal number of at most %d digits as its page "
                                u"takes"},
    {FIT_MODBUS_LOCAL_NO_AREA, u"the local address %d of %s lies in none of the data areas its page offers for its "
                               u"command"},
    {FIT_PRIORITIES_OUTSIDE_PAGE, u"the priorities of %s are not one each of high, middle and low, as its page sets them"},
    {FIT_SENSOR_OUTSIDE_PAGE, u"the sensor of %s is %d, which its page's list does not offer (%d to %d)"},
    {FIT_RANGE_OUTSIDE_PAGE, u"the measurement range of %s is %d to %d, outside the range its page takes (%d to %d)"},
    {FIT_UNIT_OUTSIDE_PAGE, u"the unit of %s is %d, which its page does not offer (0 Celsius, 1 Fahrenheit)"},
    {FIT_RESOLUTION_OUTSIDE_PAGE, u"the resolution of %s is %d, which its page does not offer (0 x 1, 1 x 0.1)"},
    {FIT_PT100_SCALING, u"the range, gain and offset of %s are not those its page shows for its PT100 sensor's unit "
                        u"and resolution (%d to %d, gain %s, offset %d)"},
    {SIMTIME_LONG_LINE, u"{weekday}, {month} {day}, {year} {hour}:{minute}:{second} {ampm}"},
    {SIMTIME_SUNDAY, u"Sunday"},
    {SIMTIME_SUNDAY + 1, u"Monday"},
    {SIMTIME_SUNDAY + 2, u"Tuesday"},
    {SIMTIME_SUNDAY + 3, u"Wednesday"},
    {SIMTIME_SUNDAY + 4, u"Thursday"},
    {SIMTIME_SUNDAY + 5, u"Friday"},
    {SIMTIME_SUNDAY + 6, u"Saturday"},
    {SIMTIME_JANUARY, u"January"},
    {SIMTIME_JANUARY + 1, u"February"},
    {SIMTIME_JANUARY + 2, u"March"},
    {SIMTIME_JANUARY + 3, u"April"},
    {SIMTIME_JANUARY + 4, u"May"},
    {SIMTIME_JANUARY + 5, u"June"},
    {SIMTIME_JANUARY + 6, u"July"},
    {SIMTIME_JANUARY + 7, u"August"},
    {SIMTIME_JANUARY + 8, u"September"},
    {SIMTIME_JANUARY + 9, u"October"},
    {SIMTIME_JANUARY + 10, u"November"},
    {SIMTIME_JANUARY + 11, u"December"},
    {SIMTIME_AM, u"AM"},
    {SIMTIME_PM, u"PM"},
};

// The replacement texts by number, holding entries only for numbers that have been given another
// text. An absent number therefore means "use the English one", and the readers depend on that. It
// returns a reference, so SetCoreText changes the very map that CoreText searches.
std::map<UINT, CString>& Set() {
  // Being local to the function, the map is built on the first call. Code that runs while other
  // files' globals are still being initialized can thus already ask for a text or set one.
  static std::map<UINT, CString> texts;
  return texts;
}

}  // namespace

// Searches the table from the top and stops at the first row with the number, so a second row with
// the same number would never be reached. It does not look at the replacements, which makes it the
// way to get the English wording, for example to compare the places of a translation with it, even
// while another text is set. The pointer stays valid for the whole run and must not be freed.
const char16_t* CoreTextEnglish(UINT nId) {
  // A linear search is enough for a table of this size, and it asks nothing of the order of the
  // rows. A binary search would need them sorted by number, which nothing here ensures.
  for (const Entry& e : kEnglish)
    if (e.nId == nId) return e.english;
  // An unknown number gives an empty string and not a null pointer, so CoreText can build a
  // CString from the result without testing it.
  return u"";
}

// Turns a finished sentence into a clause that can fill a place in another text.
// DOC_DAMAGED_BECAUSE ends with ": %s." and brings its own full stop; given "The archive buffer is
// full." unchanged, the message would end with two. With this call in between it ends "...: The
// archive buffer is full." The first letter keeps its case, and full stops inside the sentence
// stay. An empty sentence gives an empty clause.
CString AsClause(const CString& sentence) {
  // Works on a copy, since trimming changes the string in place and the caller may still show the
  // full sentence by itself.
  CString clause = sentence;
  // The argument is a set of characters, not a suffix: blanks, full stops and the ideographic full
  // stop U+3002 are removed from the end in any mixture until another character is met. "Failed. "
  // becomes "Failed", and "Wait..." loses all three dots. U+3002 is there for replacement texts in
  // languages that end a sentence with it. A question or exclamation mark stays.
  clause.TrimRight(u" .\u3002");
  return clause;
}

// Returns a string of its own, so a text already fetched does not change when SetCoreText later
// gives the number another one. Code that keeps the result for long goes on showing the old
// wording; fetching it anew each time follows a change of language.
CString CoreText(UINT nId) {
  // Searched with find and not with the index operator, which would insert an empty text for each
  // number asked for and so hide the English one from then on.
  const auto it = Set().find(nId);
  // Both calls of Set() return the same map, so the iterator may be compared with its end. A
  // stored text wins even for a number without a row in the table; with neither a stored text nor
  // a row the result is empty.
  return it != Set().end() ? it->second : CString(CoreTextEnglish(nId));
}

// Lists the numbers of the table in the order of its rows, without sorting them. The replacements
// play no part: a number that has been given a text but has no English row does not appear. A user
// interface can walk this list to supply a text for each number.
std::vector<UINT> CoreTextIds() {
  std::vector<UINT> ids;
  for (const Entry& e : kEnglish) ids.push_back(e.nId);
  return ids;
}

// The number is not checked against the table, nor the text against the English format. A
// replacement must therefore keep the places in the same order and of the same kinds, since the
// callers pass their arguments by position: a text for FIT_NUMBER_TWICE has to take two strings
// and then a number. Setting a number again replaces its earlier text.
void SetCoreText(UINT nId, const CString& text) {
  // An empty text is never stored, so a number cannot be silenced this way: its English text comes
  // back. Erasing a number that has no replacement does nothing, so a caller can reset numbers
  // without knowing which were set.
  if (text.IsEmpty()) Set().erase(nId);
  else Set()[nId] = text;
}
