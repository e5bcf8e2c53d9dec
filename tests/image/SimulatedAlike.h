// What a download sends, run as the device runs it: the program as opened
// and the program the upload reader rebuilds from its image, simulated side
// by side from the same start with the same inputs (digital inputs,
// function and cursor keys, analog inputs, the clock, a seeded random
// sequence over some hundred passes). After every pass each output Q, flag
// M, analog output AQ, analog flag AM and whether each message text is on
// must be the same on both sides, and so must what each message text's LCD
// shows: its cells with each element's value over them. So a field of the image that changes what
// the device does shows, whether or not a record comparison names it.
//
// The operands are matched by their I/O numbers, not by block: a function
// block diagram's outputs and flags are the blocks of those numbers; a
// ladder's are the coils and analog output elements that write them, and a
// ladder runs as the ladder (its contacts, its joins). Message texts are
// matched in the order of their numbers, the order the image sends them in.
//
// Both programs run in one process: the state the model keeps outside the
// documents (the shift register and the random generator) is each side's
// own, swapped in for its pass.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/IoNumbers.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "messagetext/WidgetText.h"
#include "messagetext/core/Widget.h"
#include "platform/core/Random.h"
#include "simulation/SimClock.h"

namespace simulatedalike {

struct Options {
  int nPasses = 200;
  std::uint64_t nSeed = 1;
  // 2024-03-04 13:07:09, a Monday.
  SYSTEMTIME start{2024, 3, 1, 4, 13, 7, 9, 0};
};

// ---- operands ----------------------------------------------------------------

constexpr int kCursorKeyBase = 1280;
constexpr int kCursorKeys = 4;

inline bool InRangeOf(int nType, int nNumber) {
  const ionumbers::IoNumbering* n = ionumbers::IoNumberingOf(nType);
  return n && nNumber >= n->nBase && nNumber < n->nBase + n->nCount;
}
inline bool IsDigitalInput(int n) {
  return InRangeOf(BLOCK_TYPE_IN, n) || InRangeOf(BLOCK_TYPE_FKEY, n) ||
         (n >= kCursorKeyBase && n < kCursorKeyBase + kCursorKeys);
}
inline bool IsAnalogInput(int n) { return InRangeOf(BLOCK_TYPE_ANALOGIN, n); }
inline bool IsDigitalOutput(int n) { return InRangeOf(BLOCK_TYPE_OUT, n) || InRangeOf(BLOCK_TYPE_FLAG, n); }
inline bool IsAnalogOutput(int n) { return InRangeOf(BLOCK_TYPE_ANALOGOUT, n) || InRangeOf(BLOCK_TYPE_ANALOGFLAG, n); }

// The operand's number text, "Q0", "M12", "AQ3", "I5", "F2", with its
// module beside an extension module's: "Q0 (Ext.1)"; cursor keys "C1".."C4".
inline std::string OperandName(int n) {
  if (n >= kCursorKeyBase && n < kCursorKeyBase + kCursorKeys) return "C" + std::to_string(n - kCursorKeyBase + 1);
  for (const int t : {BLOCK_TYPE_IN, BLOCK_TYPE_FKEY, BLOCK_TYPE_ANALOGIN, BLOCK_TYPE_OUT, BLOCK_TYPE_FLAG,
                      BLOCK_TYPE_ANALOGOUT, BLOCK_TYPE_ANALOGFLAG}) {
    if (!InRangeOf(t, n)) continue;
    const int nIndex = n - ionumbers::IoNumberingOf(t)->nBase;
    std::string s = ionumbers::NumberText(t, nIndex).ToUtf8();
    if (const int nModule = ionumbers::ModuleOfIndex(t, nIndex))
      s += " (" + CString(ionumbers::ModuleName(nModule)).ToUtf8() + ")";
    return s;
  }
  return "operand " + std::to_string(n);
}

inline CBlockObj* AsBlock(CObject* o) { return static_cast<CBlockObj*>(o); }
inline bool IsLadderContact(const CBlockObj* b) { return b->m_nType == BLOCK_TYPE_MAKE || b->m_nType == BLOCK_TYPE_BREAK; }
inline bool IsLadderCoil(const CBlockObj* b) { return b->m_nType == BLOCK_TYPE_RELAYCOIL || b->m_nType == BLOCK_TYPE_INVOUT; }

// The inputs a program reads: its input blocks, and a ladder's contacts on
// inputs and keys.
inline void CollectInputs(const CFenraDoc& doc, std::set<int>* pDigital, std::set<int>* pAnalog) {
  for (CObject* o : doc.m_blockList) {
    const CBlockObj* b = AsBlock(o);
    const int t = b->m_nType;
    if (t == BLOCK_TYPE_IN || t == BLOCK_TYPE_FKEY || t == BLOCK_TYPE_CURSOR_KEY) pDigital->insert(b->m_nId);
    else if (t == BLOCK_TYPE_ANALOGIN) pAnalog->insert(b->m_nId);
    else if (IsLadderContact(b) && IsDigitalInput(b->m_nLinkId)) pDigital->insert(b->m_nLinkId);
    else if (t == BLOCK_TYPE_ACONTACT && IsAnalogInput(b->m_nLinkId)) pAnalog->insert(b->m_nLinkId);
  }
}

// What the device shows after a pass: each written operand's value, and
// whether each message text is on (in the order of their numbers).
struct Shown {
  std::map<int, long long> operands;
  std::vector<std::pair<int, int>> messages;  // block number, on
};

inline Shown Read(const CFenraDoc& doc) {
  Shown s;
  for (CObject* o : doc.m_blockList) {
    const CBlockObj* b = AsBlock(o);
    const int t = b->m_nType;
    if ((t == BLOCK_TYPE_OUT || t == BLOCK_TYPE_FLAG) && IsDigitalOutput(b->m_nId)) s.operands.emplace(b->m_nId, b->m_nOutput);
    else if ((t == BLOCK_TYPE_ANALOGOUT || t == BLOCK_TYPE_ANALOGFLAG) && IsAnalogOutput(b->m_nId))
      s.operands.emplace(b->m_nId, b->m_nAnalogValue);
    else if (IsLadderCoil(b) && IsDigitalOutput(b->m_nLinkId)) s.operands.emplace(b->m_nLinkId, b->m_nOutput);
    else if (t == BLOCK_TYPE_AOUTLAD && IsAnalogOutput(b->m_nLinkId)) s.operands.emplace(b->m_nLinkId, b->m_nAnalogValue);
    else if (dynamic_cast<const CBlockMSGTEXT*>(b)) s.messages.emplace_back(b->m_nId, b->m_nOutput);
  }
  std::sort(s.messages.begin(), s.messages.end());
  return s;
}

// What the LCD of each message text shows after a pass (in the order of
// their numbers): the cells of each line of each character set the series
// has, each element's value written over them right-aligned in its width, as
// the display page draws it. An element naming an operand by its number
// alone (a ladder's) shows the operand's value: on/off texts their on or off
// text, analog values their number.
inline std::vector<std::string> Displays(const CFenraDoc& doc, CFenraView& view, const Shown& shown,
                                         const std::map<int, int>& digital, const std::map<int, int>& analog) {
  const auto operand = [&](int n) -> long long {
    if (const auto v = shown.operands.find(n); v != shown.operands.end()) return v->second;
    if (const auto v = digital.find(n); v != digital.end()) return v->second;
    if (const auto v = analog.find(n); v != analog.end()) return v->second;
    return 0;
  };
  const BOOL bNewer = doc.IsNewerSeries();
  const int nCells = LcdLineCells(bNewer);
  std::vector<std::pair<int, std::string>> out;
  for (CObject* o : doc.m_blockList) {
    auto* m = dynamic_cast<CBlockMSGTEXT*>(AsBlock(o));
    if (!m) continue;
    std::string lcd;
    for (int nSet = 0; nSet < (bNewer ? 2 : 1); ++nSet)
      for (int l = 1; l <= CBlockMSGTEXT::WIDGET_LINES; ++l) {
        std::u16string cells(static_cast<size_t>(nCells), u' ');
        for (int c = 1; c <= nCells; ++c)
          if (const CString& cell = nSet ? m->m_strCell2[l][c] : m->m_strCell[l][c]; !cell.IsEmpty())
            cells[static_cast<size_t>(c - 1)] = cell[0];
        const auto& line = nSet ? m->m_aWidgets2[l - 1] : m->m_aWidgets[l - 1];
        for (int i = 0; i < line.GetSize(); ++i) {
          const CWidget* w = line[i];
          if (!w || !w->IsOnLcd() || w->m_nKind == WIDGET_GRAPH) continue;
          CBlockObj* b = w->m_pBlock ? w->m_pBlock : doc.FindBlockByNumber(w->m_nBlockId);
          CString value;
          if (w->m_nKind == WIDGET_ONOFF) {
            const bool bOn = b ? b->m_nOutput != 0 : operand(w->m_nBlockId) != 0;
            for (int c = 1; c < CWidget::STATE_COLUMNS; ++c) value += w->m_strStateText[bOn ? 2 : 1][c];
          } else if (b) {
            FormatWidgetValue(b, &view, value, w->m_nParamId, w->m_nKind);
          } else {
            value = CString(std::to_string(operand(w->m_nBlockId)).c_str());
          }
          if (value.GetLength() < w->m_nWidth) value = CString(u' ', w->m_nWidth - value.GetLength()) + value;
          for (int k = 0; k < value.GetLength() && w->m_nColumn + k <= nCells; ++k)
            cells[static_cast<size_t>(w->m_nColumn - 1 + k)] = value[k];
        }
        lcd += (lcd.empty() ? "\"" : " / \"") + CString(cells.c_str()).ToUtf8() + "\"";
      }
    out.emplace_back(m->m_nId, lcd);
  }
  std::sort(out.begin(), out.end());
  std::vector<std::string> texts;
  for (auto& [n, t] : out) texts.push_back(std::move(t));
  return texts;
}

// ---- the inputs' sequence ----------------------------------------------------

inline std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
inline std::uint64_t Draw(std::uint64_t nSeed, int nPass, int nOperand) {
  return Mix(nSeed ^ Mix(static_cast<std::uint64_t>(nPass) * 65537u + static_cast<std::uint64_t>(nOperand)));
}

// The inputs of one pass: a digital input changes on about one pass in
// eight, an analog input takes a new value (0..1000) on about one in eight.
class InputSequence {
 public:
  InputSequence(std::set<int> digital, std::set<int> analog, std::uint64_t nSeed) : m_nSeed(nSeed) {
    for (const int n : digital) m_digital[n] = 0;
    for (const int n : analog) m_analog[n] = 0;
  }
  void Next(int nPass) {
    for (auto& [n, v] : m_digital)
      if (Draw(m_nSeed, nPass, n) % 8 == 0) v ^= 1;
    for (auto& [n, v] : m_analog)
      if (const std::uint64_t d = Draw(m_nSeed, nPass, n); d % 8 == 0) v = static_cast<int>((d >> 8) % 1001);
  }
  const std::map<int, int>& Digital() const { return m_digital; }
  const std::map<int, int>& Analog() const { return m_analog; }

 private:
  std::uint64_t m_nSeed;
  std::map<int, int> m_digital, m_analog;
};

// ---- one side ----------------------------------------------------------------

class Side {
 public:
  Side(CFenraDoc& doc, CFenraView& view, const Options& o) : m_doc(doc), m_view(view), m_nRandom(static_cast<UINT>(o.nSeed)) {
    CActiveDocumentScope scope(&m_doc);
    // The inputs are the sequence's alone: no input starts on, runs as a
    // frequency or keeps a value of its simulation settings.
    for (CObject* p : m_doc.m_blockList) {
      CBlockObj* b = AsBlock(p);
      if (b->m_nType == BLOCK_TYPE_IN || b->m_nType == BLOCK_TYPE_FKEY) {
        b->m_nOptP = 0;
        b->m_nSimValue = 0;
      }
    }
    m_doc.m_ladInputSim.RemoveAll();
    CSimClock* pClock = m_view.GetSimClock();
    pClock->SetSimTime(&o.start);
    m_view.EnterSimulation();
    pClock->SetSimTime(&o.start);
    pClock->m_bSimTimeChanged = FALSE;
    for (CObject* p : m_doc.m_blockList) {
      AsBlock(p)->m_stStart = o.start;
      AsBlock(p)->m_stStart2 = o.start;
    }
    m_shift.fill(0);
  }
  ~Side() {
    CActiveDocumentScope scope(&m_doc);
    if (m_view.IsSimulating()) m_view.LeaveSimulation();
  }
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;

  // The inputs as the sequence sets them, then a clock period and its pass.
  void Pass(const InputSequence& in) {
    CActiveDocumentScope scope(&m_doc);
    std::memcpy(g_awShiftRegister, m_shift.data(), sizeof g_awShiftRegister);
    CrtSrand(m_nRandom);
    const BOOL bLadder = m_doc.IsLadder();
    for (CObject* p : m_doc.m_blockList) {
      CBlockObj* b = AsBlock(p);
      const int t = b->m_nType;
      if (t == BLOCK_TYPE_IN || t == BLOCK_TYPE_FKEY || t == BLOCK_TYPE_CURSOR_KEY) {
        const auto v = in.Digital().find(b->m_nId);
        if (v == in.Digital().end() || b->m_nOutput == v->second) continue;
        b->m_nOutput = v->second;
        b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
        if (bLadder) b->UpdateContacts();
      } else if (t == BLOCK_TYPE_ANALOGIN) {
        if (const auto v = in.Analog().find(b->m_nId); v != in.Analog().end()) b->m_nAnalogValue = v->second;
      } else if (IsLadderContact(b)) {
        // As the Inputs panel switches a ladder input: every contact on it.
        const auto v = in.Digital().find(b->m_nLinkId);
        if (v == in.Digital().end()) continue;
        const int nClosed = t == BLOCK_TYPE_MAKE ? v->second : 1 - v->second;
        if (b->m_nContactState == nClosed) continue;
        b->m_nContactState = nClosed;
        b->m_nOutput = nClosed ? b->m_nPinValue[0] : 0;
      } else if (t == BLOCK_TYPE_ACONTACT) {
        if (const auto v = in.Analog().find(b->m_nLinkId); v != in.Analog().end()) b->m_nAnalogValue = v->second;
      }
    }
    m_view.GetSimClock()->OnPeriod();
    m_view.RunSimulationPass();
    std::memcpy(m_shift.data(), g_awShiftRegister, sizeof g_awShiftRegister);
    m_nRandom = static_cast<UINT>(CrtRand());
  }

 private:
  CFenraDoc& m_doc;
  CFenraView& m_view;
  UINT m_nRandom;
  std::array<WORD, SHIFT_REGISTER_COUNT> m_shift{};
};

// ---- the comparison ----------------------------------------------------------

// The first difference between what the two programs show after a pass,
// "" when none.
inline std::string Compare(const Shown& opened, const Shown& sent) {
  std::set<int> numbers;
  for (const auto& [n, v] : opened.operands) numbers.insert(n);
  for (const auto& [n, v] : sent.operands) numbers.insert(n);
  // An operand no element writes stays 0 (off).
  const auto value = [](const Shown& s, int n) {
    const auto v = s.operands.find(n);
    return v == s.operands.end() ? 0LL : v->second;
  };
  for (const int n : numbers)
    if (value(opened, n) != value(sent, n))
      return OperandName(n) + " is " + std::to_string(value(opened, n)) + " as opened, " +
             std::to_string(value(sent, n)) + " as sent";
  if (opened.messages.size() != sent.messages.size())
    return std::to_string(opened.messages.size()) + " message texts as opened, " + std::to_string(sent.messages.size()) +
           " as sent";
  for (size_t i = 0; i < opened.messages.size(); ++i)
    if (opened.messages[i].second != sent.messages[i].second)
      return "message text " + std::to_string(i + 1) + " (B" + std::to_string(opened.messages[i].first - 9000) + ") is " +
             (opened.messages[i].second ? "on" : "off") + " as opened, " + (sent.messages[i].second ? "on" : "off") +
             " as sent";
  return "";
}

// Simulates the program as opened (a ladder as the ladder) and the program
// read back from its image side by side; the first difference, naming the
// pass, the operand and both values, or "" when they run alike. Both
// documents leave simulation as they were; their inputs' simulation
// settings are cleared.
inline std::string Difference(CFenraDoc& opened, CFenraView& openedView, CFenraDoc& sent, CFenraView& sentView,
                              const Options& o = {}) {
  std::set<int> digital, analog;
  CollectInputs(opened, &digital, &analog);
  CollectInputs(sent, &digital, &analog);
  InputSequence inputs(digital, analog, o.nSeed);
  std::array<WORD, SHIFT_REGISTER_COUNT> saved;
  std::memcpy(saved.data(), g_awShiftRegister, sizeof g_awShiftRegister);
  std::string out;
  {
    Side a(opened, openedView, o);
    Side b(sent, sentView, o);
    for (int nPass = 1; nPass <= o.nPasses && out.empty(); ++nPass) {
      inputs.Next(nPass);
      a.Pass(inputs);
      b.Pass(inputs);
      // FENRA_SIMULATED_ALIKE_TRACE set: every pass's inputs and operands
      // on stderr, to follow a difference back.
      if (std::getenv("FENRA_SIMULATED_ALIKE_TRACE")) {
        std::string t = "pass " + std::to_string(nPass) + ": inputs";
        for (const auto& [n, v] : inputs.Digital()) t += " " + OperandName(n) + "=" + std::to_string(v);
        for (const auto& [n, v] : inputs.Analog()) t += " " + OperandName(n) + "=" + std::to_string(v);
        t += "; as opened";
        for (const auto& [n, v] : Read(opened).operands) t += " " + OperandName(n) + "=" + std::to_string(v);
        t += "; as sent";
        for (const auto& [n, v] : Read(sent).operands) t += " " + OperandName(n) + "=" + std::to_string(v);
        std::fprintf(stderr, "%s\n", t.c_str());
      }
      const Shown openedShown = Read(opened), sentShown = Read(sent);
      std::string d = Compare(openedShown, sentShown);
      if (d.empty()) {
        const auto a = Displays(opened, openedView, openedShown, inputs.Digital(), inputs.Analog());
        const auto b = Displays(sent, sentView, sentShown, inputs.Digital(), inputs.Analog());
        for (size_t i = 0; i < a.size() && i < b.size() && d.empty(); ++i)
          if (a[i] != b[i])
            d = "message text " + std::to_string(i + 1) + " shows " + a[i] + " as opened, " + b[i] + " as sent";
      }
      if (!d.empty()) out = "pass " + std::to_string(nPass) + ": " + d;
    }
  }
  std::memcpy(g_awShiftRegister, saved.data(), sizeof g_awShiftRegister);
  return out;
}

}  // namespace simulatedalike
