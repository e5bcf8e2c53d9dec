// What the value elements of a message text name, held against the program:
// one rule for opening a file, a paste and the download, so that an element
// the download could not send never stays in a program unseen.
#pragma once

#include <functional>

#include "platform/core/Core.h"

class CFenraDoc;
class CBlockMSGTEXT;
class CWidget;

// Whether doc holds the operand of number n (an input, output, flag, analog
// input or analog flag): its block, or in a ladder diagram an element (no
// function block) linked to it.
bool HoldsOperand(const CFenraDoc& doc, int n);

// The parameter an on/off text showing number n keeps, as the upload reads it
// back: the first entry of the message text list of the type of the block of
// that number, else (a ladder diagram's operand) of the I/O type the number
// belongs to; 0 for neither.
int OnOffElementParam(const CFenraDoc& doc, int n);

// Why the download cannot send element w, which lies in the list of LCD line
// nLine (1-4) of message text msg, for where it lies and what it names in
// doc: the number of a core text (coretext::IMAGE_ELEMENT_... or
// MSG_ELEMENT_WRONG_OPERAND), or 0 when it lies on its line, keeps its
// columns within it (ElementKeptInItsLine: the cells it is drawn and shown
// over and the bytes of its record, 24 cells a line in the newer series, 12
// in the older) and names what an element of its kind shows in a program
// of doc's series and doc holds that (a function block, or an input, output,
// flag, analog input or analog flag: the block of that number, or in a
// ladder diagram an element linked to it), and an element of a function
// block shows a value that its block's type offers (a parameter of its list,
// an entry of its graphic list) and that its image record carries back (a bar
// graph at least one cell wide): a
// parameter element's kind is the position of its parameter in the list
// (WIDGET_PARAM where the record carries the value alone: the message
// text's own time and dates, an analog input's or flag's value); a graphic
// element's parameter is the one its value index names.
UINT WidgetFault(const CFenraDoc& doc, const CBlockMSGTEXT& msg, const CWidget& w, int nLine);

// In a program of the newer series, puts back as the page would a character
// that a cell's character set (MessageSetCarries) or an on/off text's record
// (OnOffTextCarries) cannot carry: the cell emptied, an on/off text's cell a
// blank, each with a word (SetWidgetLeftOutNotice). Puts back what an element
// holds that the image does not carry and the page does not draw (a graph picture's parameter, the position of a value
// the image carries alone), then takes out of msg, and deletes, every element
// that WidgetFault refuses in doc, then every one OverlappingWidget finds, and tells the user of each (SetWidgetLeftOutNotice); the lists of the
// second character set only in a program of the newer series. Returns how
// many went.
int LeaveOutUnsoundWidgets(const CFenraDoc& doc, CBlockMSGTEXT& msg);

// The first element of set nSet (0 or 1) of msg, by line and column, that
// lies within the LCD cells another element before it takes in the image
// (the cells the device shows that one in, or the bytes of its record); in
// the older series the second element of a line. nullptr when none does.
// The device would pass over such an element, or the image lose one of the
// two: LeaveOutUnsoundWidgets takes it out, the download refuses it.
const CWidget* OverlappingWidget(const CFenraDoc& doc, const CBlockMSGTEXT& msg, int nSet);

// Tells the user that element w of msg is left out, for the reason nFault.
void TellWidgetLeftOut(const CBlockMSGTEXT& msg, const CWidget& w, UINT nFault);

// Where the words of TellWidgetLeftOut go (the information window); unset,
// nowhere.
void SetWidgetLeftOutNotice(std::function<void(const CString& line)> notice);
