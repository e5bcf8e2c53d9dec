// Value elements of every kind at the last columns of a message text line:
// those whose cells and record bytes end on the line's last cell, one cell
// further, and those whose bytes run past the line while their cells do not
// (and the reverse), in both series. Opening a file and a paste keep the
// first and leave out the others with a word; the page and the download use
// the same columns.
#pragma once

#include <string>
#include <vector>

#include "blocks/BlockComm.h"
#include "messagetext/core/Widget.h"

namespace elementcolumns {

// What an element shows (the blocks a case names are in Blocks).
enum class Shows { CounterValue, OwnTime, AnalogInput, AnalogFlag, OnOff, Bar, Time, Scope, Pointer, Graph };

struct Case {
  const char* name;
  bool bNewer;
  Shows shows;
  int nWidth;  // the cells it is drawn over
  int nLine, nColumn;
  bool bKept;
};

// Newer series: 24 cells a line, an element keeps the cells it is shown in or
// the bytes of its record, whichever reach further. Older: 12 cells.
inline const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"counter value, 6 cells, ends on 24", true, Shows::CounterValue, 6, 2, 19, true},
      {"counter value, one cell over", true, Shows::CounterValue, 6, 2, 20, false},
      {"own time, 8 cells (1 byte), ends on 24", true, Shows::OwnTime, 8, 2, 17, true},
      {"own time, one cell over", true, Shows::OwnTime, 8, 2, 18, false},
      {"analog input, 4 cells, ends on 24", true, Shows::AnalogInput, 4, 2, 21, true},
      {"analog input, one cell over", true, Shows::AnalogInput, 4, 2, 22, false},
      {"analog flag, 7 cells (3 bytes), ends on 24", true, Shows::AnalogFlag, 7, 2, 18, true},
      {"analog flag, one cell over", true, Shows::AnalogFlag, 7, 2, 19, false},
      {"on/off text, 8 cells, ends on 24", true, Shows::OnOff, 8, 3, 17, true},
      {"on/off text, one cell over", true, Shows::OnOff, 8, 3, 18, false},
      {"on/off text, its 4 bytes on the line, cells over", true, Shows::OnOff, 8, 3, 21, false},
      {"bar of 6 cells, ends on 24", true, Shows::Bar, 6, 4, 19, true},
      {"bar of 6 cells, one cell over", true, Shows::Bar, 6, 4, 20, false},
      {"bar of 1 cell, its 2 bytes end on 24", true, Shows::Bar, 1, 4, 23, true},
      {"bar of 1 cell on the last cell, its bytes over", true, Shows::Bar, 1, 4, 24, false},
      {"scale time, 11 cells, ends on 24", true, Shows::Time, 11, 1, 14, true},
      {"scale time, one cell over", true, Shows::Time, 11, 1, 15, false},
      {"scale time, its 7 bytes on the line, cells over", true, Shows::Time, 11, 1, 18, false},
      {"scope, 12 cells, ends on 24", true, Shows::Scope, 12, 2, 13, true},
      {"scope, one cell over", true, Shows::Scope, 12, 2, 14, false},
      {"pointer, 12 cells, ends on 24", true, Shows::Pointer, 12, 1, 13, true},
      {"pointer, its 10 bytes on the line, cells over", true, Shows::Pointer, 12, 1, 15, false},
      {"graph, 12 cells, ends on 24", true, Shows::Graph, 12, 1, 13, true},
      {"graph, its 3 bytes on the line, cells over", true, Shows::Graph, 12, 1, 22, false},
      {"older: counter value, 6 cells, ends on 12", false, Shows::CounterValue, 6, 2, 7, true},
      {"older: counter value, one cell over", false, Shows::CounterValue, 6, 2, 8, false},
      {"older: own time, 8 cells, ends on 12", false, Shows::OwnTime, 8, 3, 5, true},
      {"older: own time, one cell over", false, Shows::OwnTime, 8, 3, 6, false},
  };
  return cases;
}

inline std::string Name(const Case& c) { return c.name; }

// The blocks the elements show: a counter, an analog comparator (whose
// values a bar, time and pointer show), and by their numbers an output, an
// analog input and an analog flag.
struct Blocks {
  CBlockMSGTEXT* msg = nullptr;
  CBlockObj* counter = nullptr;
  CBlockObj* comp = nullptr;
  int nOutput = 600, nAnalogInput = 4001, nAnalogFlag = 4289;
};

// The element of case c, added to set 1 of b.msg.
inline CWidget* AddCaseElement(const Case& c, const Blocks& b) {
  auto* w = new CWidget(20 * (c.nColumn - 1), 37 * (c.nLine - 1), 20 * c.nWidth, 37, 0x808080);
  w->m_nLine = c.nLine;
  w->m_nColumn = c.nColumn;
  w->m_nWidth = c.nWidth;
  const auto show = [&](int nBlockId, int nKind, int nParamId, int nValueIndex) {
    w->m_nBlockId = nBlockId;
    w->m_nKind = nKind;
    w->m_nParamId = nParamId;
    w->m_nValueIndex = nValueIndex;
  };
  switch (c.shows) {
    case Shows::CounterValue: show(b.counter->m_nId, 0, 16, 0); break;
    case Shows::OwnTime: show(b.msg->m_nId, WIDGET_PARAM, 34, 0); break;
    case Shows::AnalogInput: show(b.nAnalogInput, WIDGET_PARAM, 131, 0); break;
    case Shows::AnalogFlag: show(b.nAnalogFlag, WIDGET_PARAM, 137, 0); break;
    case Shows::OnOff: show(b.nOutput, WIDGET_ONOFF, 133, 0); break;
    case Shows::Bar: show(b.comp->m_nId, WIDGET_BAR, 29, 1); break;
    case Shows::Time: show(b.comp->m_nId, WIDGET_TIME, 28, 0); break;
    case Shows::Scope: show(b.counter->m_nId, WIDGET_SCOPE, 16, 0); break;
    case Shows::Pointer: show(b.comp->m_nId, WIDGET_POINTER, 30, 2); break;
    case Shows::Graph: show(-1, WIDGET_GRAPH, -1, 0); break;
  }
  w->m_nMaxValue = 100;
  b.msg->m_aWidgets[c.nLine - 1].Add(w);
  return w;
}

// The word the information window gets for case c's element left out.
inline CString LeftOutWord(const Case& c, int nMessageId) {
  return CString::Formatted(u"A value element of the message text B%d (line %d, column %d) does not fit its line: "
                            u"it is left out.",
                            nMessageId - FIRST_FUNCTION_BLOCK_NUMBER, c.nLine, c.nColumn);
}

}  // namespace elementcolumns
