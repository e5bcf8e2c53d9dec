// What a program's blocks and ladder elements must keep, in one place: the
// toolbox and the pages keep it when a user draws, and every door a program
// comes in by (a file opened, an Undo or Redo step, a paste, an upload
// rebuilt) and the download ask these same functions. A refusal names the
// block or element as the screen shows it, in the interface's language.
#pragma once

#include <span>

#include "document/FenraDoc.h"

class ProgramIndex;

// The name a refusal gives a block, as the screen shows it: the label the
// diagram draws on it and its type's title ("Q000 [Output]", "B3 [On-delay]",
// a contact on a coil that is not there "I20905 [Make contact]"); a block or
// element whose number or operand names nothing that could be drawn (no
// program the editor holds has it: "I99899") by its type's title and its
// place on the sheet ("[Make contact] at (120, 60)"); the power rail by its
// name. Every refusal that names a block asks this, or ShownReference.
CString RefusalName(const CFenraDoc& doc, const CBlockObj* b);
// The same without the title where the label names it ("Q000"), for the
// words that name a wire by its ends; without the place where the words
// give it (bWithPlace FALSE: "[Make contact]").
CString ShownReference(const CFenraDoc& doc, const CBlockObj* b, BOOL bWithPlace = TRUE);

// While it lives, RefusalName and ShownReference name a ladder element on a
// coil or analog output element of index (blocks a door takes in, not the
// document's yet) by that one's operand, as the screen shows it once in.
// The doors' checks of an index hold one.
class RefusalNamingScope {
 public:
  explicit RefusalNamingScope(const ProgramIndex& index);
  ~RefusalNamingScope();
  RefusalNamingScope(const RefusalNamingScope&) = delete;
  RefusalNamingScope& operator=(const RefusalNamingScope&) = delete;

 private:
  const ProgramIndex* m_pOuter;
};

// A pin as the user counts it: "input 1" for pin 0, "output 1" for the first
// output.
CString PinName(int nPin);

// No two of blocks hold one number, and in a ladder diagram none holds the
// power rail's. FALSE with *pRefusal (may be NULL) naming both.
BOOL CheckBlockNumbers(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);
// The same of the blocks of a door's tables.
BOOL CheckBlockNumbers(const CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal);

// Whether a block of type nType belongs to the document's language: a
// function block diagram holds no contact, coil or power rail of a ladder, a
// ladder diagram no gate or input, output or flag block of a diagram (it
// would draw one and the device would be sent something else).
BOOL IsOfDocumentLanguage(const CFenraDoc& doc, int nType);
// Every block of blocks is of the document's language. FALSE with *pRefusal
// (may be NULL) naming the first that is not.
BOOL CheckElementsOfItsLanguage(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);

// In a ladder diagram, no two coils or analog output elements of blocks
// write one operand (the page offers none another writes): the device takes
// one writer alone. FALSE with *pRefusal (may be NULL) naming both. A file
// refuses it; a paste gives a second writer a free operand.
BOOL CheckOneWriterEach(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);

// In a ladder diagram, each contact of blocks reads an operand its page
// offers a contact of its type: an input, key, level or shift register bit of
// the document's series, an analog input, a coil's or analog output
// element's own number of its kind, or a function block of blocks or of doc
// with an output of its kind (on/off for a make or break contact, analog for
// an analog contact). Whether a coil, element or function block it names is
// there is CheckContactOperandsExist's. FALSE with *pRefusal (may be NULL)
// naming the contact.
BOOL CheckContactOperandsOffered(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);
BOOL CheckContactOperandsOffered(const CFenraDoc& doc, const ProgramIndex& index, CString* pRefusal);

// In a ladder diagram, each contact of blocks that reads a coil, an analog
// output element or a function block reads one of blocks or of doc, of the
// kind its number says: a contact on an operand that is not there would be
// drawn as one and sent as a constant. FALSE with *pRefusal (may be NULL)
// naming the contact. Held at a paste and before a download: a program whose
// coil was deleted keeps the contacts on it, and opens.
BOOL CheckContactOperandsExist(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);

// A time a timer's page edits, where the block keeps it.
struct BlockTimeField {
  int& (*minor)(CBlockObj&) = nullptr;
  int& (*major)(CBlockObj&) = nullptr;
  int& (*base)(CBlockObj&) = nullptr;  // NULL: the time has no base of its own
  int& (*flag)(CBlockObj&) = nullptr;  // set where a block's value stands for the time
  int& (*unit)(CBlockObj&) = nullptr;  // NULL: the reference has no unit
  int nRefSlot = 0;                    // index into m_pRefBlock / m_nRefId
  int nBaseField = 0;                  // the field whose base governs the minor part
};
// The times of a block type in the order its page shows them; none for a
// type without a time page.
std::span<const BlockTimeField> TimeFieldsOf(int nType);

// A setting other than a time that a block's page edits within a range,
// where the block keeps it.
struct BlockSettingField {
  int* (*value)(CBlockObj&) = nullptr;  // NULL where the block is not of the kind that keeps it
  int nLow = 0, nHigh = 0;
  int nRefSlot = -1;                        // the reference slot whose flag stands a block's value for it; -1 none
  int (*high)(CBlockObj&) = nullptr;        // where the top follows another setting (a month's last day)
  int (*shown)(int nValue, int nLow, int nHigh) = nullptr;  // what the page shows for a stored value outside
                                                            // the range, where it shows another (a weekly cam's
                                                            // hour 24 as 23, a list's choice as the nearest)
};
// The settings of a block type besides its times, in the order its page
// shows them; none for a type whose page takes no range.
std::span<const BlockSettingField> SettingFieldsOf(int nType);

// Each setting of blocks lies in the range its page takes. A time's major
// part is 0..99 and its minor part 0..59 under hours and minutes, 0..99 under
// seconds; a minor part of 60 or more under hours or minutes is put back to
// 59, as the page puts it back; so is each other setting of SettingFieldsOf
// that its page shows otherwise, and an analog math block's priorities that
// are not one each of high, middle and low. An analog block's gain lies from
// -10 (0 on the analog ramp) to 10, a PI controller's KC from 0 to 99.99; an
// analog block's scaling group holds a sensor of its list, a measurement
// range of -10000..20000 and a unit and resolution of 0 or 1 (the range and
// a unit or resolution put back as the page shows them) and, for a PT100, the
// range, gain and offset of its unit and resolution (put back to them); a
// modulo's base is not 0; a Modbus block's request holds the cycle, port,
// count, writing mode and hexadecimal texts its page takes (its data area and
// address, and the data words, are put back as the page shows and makes
// them); a data log logs nothing twice. Anything else outside is refused: FALSE with *pRefusal (may be
// NULL) naming the block and the time, setting, gain or item.
BOOL HoldSettingsToPages(const CFenraDoc& doc, const CObList& blocks, CString* pRefusal);

// The doors a program comes in by, and the download's check: where they
// deliberately differ, each asks the rules above and decides.
enum class ProgramDoor {
  File,      // a file opened, an Undo or Redo step: a coil's second writer is refused, a contact on a
             // deleted coil opens
  Paste,     // clipboard data: a second writer gets a free operand, a contact on nothing is refused
  Upload,    // a program rebuilt from the device
  Download,  // the program about to be sent: everything
};
// The block rules a door asks after the records are fitted to their types
// and wires (numbers, language, one writer, operands offered and there,
// settings in their pages' ranges). FALSE with *pRefusal (may be NULL).
BOOL CheckProgramRules(const CFenraDoc& doc, const CObList& blocks, ProgramDoor door, CString* pRefusal);
// The same of the blocks of the door's tables, made once for all its checks.
BOOL CheckProgramRules(const CFenraDoc& doc, const ProgramIndex& index, ProgramDoor door, CString* pRefusal);
