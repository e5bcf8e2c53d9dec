// Small programs that the toolbox and the pages would never make, one fault
// each, for the doors' tests: a contact on an operand its page does not
// offer, a timer's time outside the range its page takes. Each names the
// words a refusal must hold; a time its page puts back names none.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "document/ActiveDocument.h"
#include "document/ClipboardRecords.h"
#include "document/DocFile.h"
#include "document/DocTestUtil.h"
#include "document/ProgramRules.h"
#include "document/RecordFit.h"
#include "document/docfile_util.h"

namespace programrules {

// Opening the saved program: TRUE, or FALSE with the refusal.
inline BOOL OpenSaved(CFenraDoc& doc, CString* pError) {
  const std::vector<BYTE> bytes = docfile::SaveBytes(doc);
  CFenraDoc opened;
  CActiveDocumentScope scope(&opened);
  return ReadDocumentBytes(opened, bytes.data(), bytes.size(), pError);
}

// Pasting the whole program's records into a new program of its kind, up to
// where the paste adds anything: the records read, held to their types and
// wires, and to the rules of a paste (without the new numbers a paste gives
// the blocks). FALSE with the refusal.
inline BOOL PasteSaved(CFenraDoc& doc, CString* pError) {
  const std::vector<BYTE> records = WriteClipboardRecords(doc.m_blockList, doc.m_lineList, doc.m_commentList);
  doctest::TestDoc target(doc.m_nLanguage, doc.m_hardware.m_wModel);
  if (target.doc.IsLadder()) target.AddPowerBus();
  CObList blocks, lines, comments;
  if (!ReadClipboardRecords(nullptr, records.data(), records.size(), blocks, lines, comments, pError)) return FALSE;
  const BOOL bFits = FitRecordsToTypesAndWires(target.doc, blocks, lines, pError) &&
                     CheckProgramRules(target.doc, blocks, ProgramDoor::Paste, pError);
  doctest::DeleteRecords(blocks, lines, comments);
  return bFits;
}

constexpr WORD kNewer = 0x5188, kOlder = 0x2188;

// A ladder rung: the rail, a contact of nType on nLink, a relay coil on
// Q000; with a function block of nBlockType numbered B0 where nBlockType is
// not 0. The contact is the program's first block.
inline CBlockObj* Rung(doctest::TestDoc& t, int nType, int nLink, int nBlockType = 0) {
  CBlockObj* bus = t.AddPowerBus();
  CBlockObj* c = t.Put(nType, nType == BLOCK_TYPE_ACONTACT ? 18000 : nType == BLOCK_TYPE_BREAK ? 15000 : 12000, nLink);
  c->m_ptPos = {60, 60};
  CBlockObj* coil = t.Put(nType == BLOCK_TYPE_ACONTACT ? BLOCK_TYPE_AOUTLAD : BLOCK_TYPE_RELAYCOIL,
                          nType == BLOCK_TYPE_ACONTACT ? 22000 : 21000, nType == BLOCK_TYPE_ACONTACT ? 4230 : 600);
  coil->m_ptPos = {200, 60};
  if (nType != BLOCK_TYPE_ACONTACT) doctest::AddWire(t.doc, bus, BLOCK_FIRST_OUTPUT, c, 0);
  doctest::AddWire(t.doc, c, BLOCK_FIRST_OUTPUT, coil, 0);
  if (nBlockType) {
    CBlockObj* b = t.Put(nBlockType, FIRST_FUNCTION_BLOCK_NUMBER);
    b->m_ptPos = {60, 200};
  }
  return c;
}

struct Shape {
  std::string name;
  int nLanguage;
  WORD wModel;
  std::function<void(doctest::TestDoc&)> build;
  std::vector<std::u16string> words;  // what the refusal holds; none: opens, put back
  std::function<void(const CFenraDoc&)> putBack = nullptr;  // what the opened program holds then
};

// Every contact type on operands its page does not offer it: refused naming
// the operand as what carries it shows it (in words where nothing does) and
// the contact by its reference where that is the operand's, else by its type
// and place.
inline std::vector<Shape> ContactShapes() {
  std::vector<Shape> shapes;
  const auto contact = [&](const char* what, int nType, int nLink, WORD wModel, int nBlockType, std::u16string said) {
    shapes.push_back({what, LANGUAGE_LAD, wModel, [=](doctest::TestDoc& t) { Rung(t, nType, nLink, nBlockType); },
                      {said}});
  };
  const std::u16string kind = u", which no element of its kind can read";
  const std::u16string none = u" at (60, 60) reads an operand that no element of this program carries";
  // Function blocks B0 of a kind the contact cannot read.
  struct OnBlock {
    const char* what;
    int nBlockType;
    WORD wModel;
    const char16_t* title;
  };
  const auto onBlock = [&](int nType, const std::u16string& t, const OnBlock& b) {
    contact(b.what, nType, 9000, b.wModel, b.nBlockType, u"B0 " + t + u" reads B0 " + b.title + kind);
  };
  const OnBlock kOnOffBlocks[] = {
      {"an on/off contact on an analog amplifier", BLOCK_TYPE_AAMP, kNewer, u"[Analog Amplifier]"},
      {"an on/off contact on a PI controller", BLOCK_TYPE_PI, kNewer, u"[PI controller]"},
      {"an on/off contact on a WiFi write", BLOCK_TYPE_WIFIOUT, 0x5288, u"[WiFi Digital Write]"}};
  const OnBlock kAnalogBlocks[] = {
      {"an analog contact on an on-delay", BLOCK_TYPE_DPR, kNewer, u"[On-Delay]"},
      {"an analog contact on a counter", BLOCK_TYPE_COUNTER, kNewer, u"[Up/Down Counter]"},
      {"an analog contact on a WiFi analog write", BLOCK_TYPE_WIFIAOUT, 0x5288, u"[WiFi Analog Write]"}};
  for (const auto& [nType, title] : {std::pair{BLOCK_TYPE_MAKE, u"[Make contact]"}, {BLOCK_TYPE_BREAK, u"[Break contact]"}}) {
    const std::u16string t = title, at = t + u" at (60, 60) reads ";
    for (const OnBlock& b : kOnOffBlocks) onBlock(nType, t, b);
    contact("a function key in the older series", nType, 1300, kOlder, 0, u"F0 " + t + u" reads F0" + kind);
    contact("shift register bit S1.0 in the older series", nType, 1016, kOlder, 0, u"S1.0 " + t + u" reads S1.0" + kind);
    contact("input 16 of the main unit in the older series", nType, 116, kOlder, 0, u"I016 " + t + u" reads I016" + kind);
    contact("a Low beside Low", nType, 1871, kNewer, 0, t + none);
    contact("a High beside High", nType, 2901, kNewer, 0, t + none);
    contact("an open connector", nType, 4800, kNewer, 0, at + u"X0" + kind);
    contact("an output read past its coil", nType, 600, kNewer, 0, u"Q000 " + t + u" reads Q000" + kind);
    contact("an analog input", nType, 4000, kNewer, 0, at + u"AI000" + kind);
    contact("an analog output element's number", nType, 22000, kNewer, 0, t + none);
    contact("an operand of no element", nType, 99999, kNewer, 0, t + none);
  }
  const std::u16string ac = u"[Analog contact]";
  for (const OnBlock& b : kAnalogBlocks) onBlock(BLOCK_TYPE_ACONTACT, ac, b);
  contact("an analog contact on an input", BLOCK_TYPE_ACONTACT, 100, kNewer, 0, ac + u" at (60, 60) reads I000" + kind);
  contact("an analog contact on a coil's number", BLOCK_TYPE_ACONTACT, 21000, kNewer, 0, ac + none);
  contact("an analog contact past the analog inputs", BLOCK_TYPE_ACONTACT, 4064, kNewer, 0, ac + none);
  contact("an analog contact on an analog output", BLOCK_TYPE_ACONTACT, 4230, kNewer, 0,
          u"AQ000 " + ac + u" reads AQ000" + kind);
  return shapes;
}

// Every time of every timer type, outside the range its page takes: refused
// naming the block and the time, or put back as the page puts it back.
inline std::vector<Shape> TimeShapes() {
  std::vector<Shape> shapes;
  for (const int nType : {400, 401, 402, 403, 404, 405, 406, 407, 408, 409}) {
    const std::span<const BlockTimeField> fields = TimeFieldsOf(nType);
    for (size_t i = 0; i < fields.size(); ++i) {
      const BlockTimeField f = fields[i];
      const BlockTimeField g = fields[static_cast<size_t>(f.nBaseField)];
      // Sets the time's base (where it has one of its own or governs it) and parts.
      const auto set = [nType, f, g](int nBase, int nMajor, int nMinor) {
        return [=](doctest::TestDoc& t) {
          CBlockObj* b = t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER);
          b->m_ptPos = {60, 60};
          if (g.base) g.base(*b) = nBase;
          f.major(*b) = nMajor;
          f.minor(*b) = nMinor;
        };
      };
      const std::string at = std::to_string(nType) + " time " + std::to_string(i + 1);
      const std::u16string time = u"time " + CString::Formatted(u"%d", static_cast<int>(i) + 1).str() + u" of B0 [";
      for (const auto& [nMajor, nMinor, nBase] :
           {std::tuple{70000, 0, 2}, {100, 0, 2}, {-1, 0, 2}, {1, 150, 2}, {1, 100, 2}, {1, -1, 2}, {100, 0, 0}})
        shapes.push_back({at + " " + std::to_string(nMajor) + ":" + std::to_string(nMinor), LANGUAGE_FBD, kNewer,
                          set(nBase, nMajor, nMinor),
                          {time, CString::Formatted(u"is %d:%d", nMajor, nMinor).str(), u"outside the range its page takes"}});
      // 60 and more under hours and minutes: the page holds the minor part to 59.
      if (g.base)
        for (const int nBase : {0, 1})
          shapes.push_back({at + " minor 75 under base " + std::to_string(nBase), LANGUAGE_FBD, kNewer,
                            set(nBase, 3, 75), {}, [f](const CFenraDoc& d) {
                              auto* b = static_cast<CBlockObj*>(d.m_blockList.GetHead());
                              EXPECT_EQ(f.major(*b), 3);
                              EXPECT_EQ(f.minor(*b), 59);
                            }});
    }
  }
  return shapes;
}

// The block types whose pages take settings within a range, besides the
// timers' times: counters, hours counter, threshold trigger, the analog
// comparators, math, ramp, PI controller and PWM, the weekly and yearly
// timers, the astronomical clock, the word blocks of one parameter, the
// quadratic function, the average value, the array blocks, the user serial
// block, the pulse generator's cycles, the pulse relay's priority and the
// choice of the stopwatch page's list (stopwatch, analog filter, logarithm,
// fixed-point and round-off).
inline constexpr int kSettingTypes[] = {800, 848, 801, 802, 803, 804, 805, 806, 807, 815, 816, 817, 818,
                                        819, 410, 411, 412, 821, 834, 835, 836, 837, 846, 854, 862, 863,
                                        879, 822, 844, 845, 849, 850, 851, 852, 856, 855, 405, 809,
                                        413, 820, 864, 871, 872};

// The range setting f of a fresh block of nType takes (its top may follow
// another setting of the block).
inline std::pair<int, int> FreshRange(int nType, const BlockSettingField& f) {
  doctest::TestDoc probe;
  CBlockObj* b = probe.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER);
  return {f.nLow, f.high ? std::min(f.high(*b), f.nHigh) : f.nHigh};
}

// A program of one block of nType, numbered B0, whose setting i is nValue
// after prepare.
inline std::function<void(doctest::TestDoc&)> SettingBlock(int nType, size_t i, int nValue,
                                                           std::function<void(CBlockObj&)> prepare = nullptr) {
  return [=](doctest::TestDoc& t) {
    CBlockObj* b = t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER);
    b->m_ptPos = {60, 60};
    // A weekly timer's cams switched on, so that their times count.
    if (auto* w = dynamic_cast<CBlockTime*>(b))
      for (int c = 0; c < WT_CAM_COUNT; ++c) w->m_bCamOnDisabled[c] = w->m_bCamOffDisabled[c] = FALSE;
    if (prepare) prepare(*b);
    *SettingFieldsOf(nType)[i].value(*b) = nValue;
  };
}

// The value of setting i of the program's first block.
inline int SettingOfHead(const CFenraDoc& d, int nType, size_t i) {
  return *SettingFieldsOf(nType)[i].value(*static_cast<CBlockObj*>(d.m_blockList.GetHead()));
}

// Calls check with a program of one block of each such type whose setting i
// lies at each end of its page's range, under a trace naming it.
inline void ForEachSettingEnd(const std::function<void(int nType, size_t i, int nValue, doctest::TestDoc&)>& check) {
  for (const int nType : kSettingTypes) {
    const std::span<const BlockSettingField> fields = SettingFieldsOf(nType);
    ASSERT_FALSE(fields.empty()) << nType;
    for (size_t i = 0; i < fields.size(); ++i) {
      const auto [nLow, nHigh] = FreshRange(nType, fields[i]);
      for (const int nValue : {nLow, nHigh}) {
        SCOPED_TRACE(testing::Message() << nType << " setting " << i + 1 << " = " << nValue);
        doctest::TestDoc t;
        SettingBlock(nType, i, nValue)(t);
        check(nType, i, nValue, t);
      }
    }
  }
}

// A Modbus block's request setting that its page takes within a range under
// a command: its number in the page's order, where the block keeps it and
// the range; what the page shows of a value past it (nullptr: none, the
// value is refused); whether the block keeps it signed.
struct ModbusSetting {
  int nSetting;
  void (*set)(CBlockMR& m, int nValue);
  int (*get)(const CBlockMR& m);
  std::pair<int, int> (*range)(int nType, int nCommand, int nArea);
  int (*shown)(int nValue, int nLow, int nHigh) = nullptr;
  bool bSigned = false;
};
// The local data areas of a command in the page's order: their first
// device address and their top data address.
inline std::vector<std::pair<int, int>> ModbusAreas(int nType, int nCommand) {
  const bool bBits = nType == 814 ? nCommand == 0 || nCommand == 2 : nCommand < 2;
  std::vector<std::pair<int, int>> areas = bBits ? std::vector<std::pair<int, int>>{{384, 511}, {256, 127}, {0, 255}}
                                                 : std::vector<std::pair<int, int>>{{596, 511}, {564, 31}, {500, 63}};
  if (nType == 813) areas.pop_back();  // the read block fills no input
  return areas;
}
inline CBlockMR& Mr(const CBlockMR& m) { return const_cast<CBlockMR&>(m); }
inline const ModbusSetting kModbusSettings[] = {
    {1, [](CBlockMR& m, int n) { blockfields::Param6(m) = n; }, [](const CBlockMR& m) { return blockfields::Param6(Mr(m)); },
     [](int, int, int) { return std::pair{0, 9999}; }, nullptr, true},
    {6, [](CBlockMR& m, int n) { blockfields::Count(m) = static_cast<WORD>(n); },
     [](const CBlockMR& m) { return static_cast<int>(blockfields::Count(Mr(m))); },
     [](int nType, int nCommand, int) {
       // 128 coils or inputs and 32 registers read; 32 coils, 2 registers or one value written.
       if (nType == 813) return std::pair{1, nCommand < 2 ? 128 : 32};
       return std::pair{1, nCommand == 2 ? 32 : nCommand == 3 ? 2 : 1};
     }},
    // The writing mode: Auto, and Manual on the write block only.
    {7, [](CBlockMR& m, int n) { blockfields::WriteMode(m) = static_cast<BYTE>(n); },
     [](const CBlockMR& m) { return static_cast<int>(blockfields::WriteMode(Mr(m))); },
     [](int nType, int, int) { return std::pair{0, nType == 814 ? 1 : 0}; }},
    // The data area: one outside the list is shown as the first.
    {8, [](CBlockMR& m, int n) { blockfields::DataArea(m) = n; }, [](const CBlockMR& m) { return blockfields::DataArea(Mr(m)); },
     [](int nType, int nCommand, int) { return std::pair{0, static_cast<int>(ModbusAreas(nType, nCommand).size()) - 1}; },
     [](int, int nLow, int) { return nLow; }, true},
    // The data address: one past its area's top is shown as the top.
    {9, [](CBlockMR& m, int n) { blockfields::DataAddr(m) = static_cast<WORD>(n); },
     [](const CBlockMR& m) { return static_cast<int>(blockfields::DataAddr(Mr(m))); },
     [](int nType, int nCommand, int nArea) {
       return std::pair{0, ModbusAreas(nType, nCommand)[static_cast<size_t>(nArea)].second};
     },
     [](int, int, int nHigh) { return nHigh; }},
};
constexpr size_t kModbusAreaSetting = 3;

// The data word a Modbus block in the automatic writing mode sends from the
// area and address its page shows.
inline WORD ModbusLocal(const CBlockMR& m) {
  const int nType = m.m_nType, nCommand = blockfields::Command(Mr(m));
  const auto areas = ModbusAreas(nType, nCommand);
  const int nArea = blockfields::DataArea(Mr(m));
  const auto [nBase, nTop] = areas[nArea >= 0 && static_cast<size_t>(nArea) < areas.size() ? static_cast<size_t>(nArea) : 0];
  return static_cast<WORD>(nBase + std::min(static_cast<int>(blockfields::DataAddr(Mr(m))), nTop));
}

// A program of one Modbus block of nType, numbered B0, sending command
// nCommand in the automatic writing mode from data area nArea, whose
// setting k is nValue.
inline std::function<void(doctest::TestDoc&)> ModbusBlock(int nType, int nCommand, int nArea, size_t k, int nValue) {
  return [=](doctest::TestDoc& t) {
    auto* m = static_cast<CBlockMR*>(t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER));
    m->m_ptPos = {60, 60};
    blockfields::Command(*m) = static_cast<BYTE>(nCommand);
    blockfields::Function(*m) = static_cast<BYTE>(nType == 814 ? std::array{5, 6, 15, 16}[nCommand] : nCommand + 1);
    blockfields::DataArea(*m) = nArea;
    kModbusSettings[k].set(*m, nValue);
  };
}

// Calls check for each Modbus type, command, area and setting, with the
// setting at either end of its range and one past (bPast).
inline void ForEachModbusSetting(
    const std::function<void(const std::string& name, int nType, int nCommand, int nArea, size_t k, int nValue,
                             int nLow, int nHigh, bool bPast)>& check) {
  for (const int nType : {813, 814})
    for (int nCommand = 0; nCommand < 4; ++nCommand)
      for (int nArea = 0; nArea <= (nType == 814 ? 2 : 1); ++nArea)
        for (size_t k = 0; k < std::size(kModbusSettings); ++k) {
          if (k == kModbusAreaSetting && nArea != 0) continue;  // the setting is the area
          const auto [nLow, nHigh] = kModbusSettings[k].range(nType, nCommand, nArea);
          for (const int nValue : {nLow, nHigh, nLow - 1, nHigh + 1}) {
            const bool bPast = nValue < nLow || nValue > nHigh;
            // A count, a mode or an address is a word or a byte: none below 0.
            if (nValue < 0 && !kModbusSettings[k].bSigned) continue;
            const std::string name = std::to_string(nType) + " command " + std::to_string(nCommand) + " area " +
                                     std::to_string(nArea) + " setting " +
                                     std::to_string(kModbusSettings[k].nSetting) + " = " + std::to_string(nValue);
            check(name, nType, nCommand, nArea, k, nValue, nLow, nHigh, bPast);
          }
        }
}

// Calls check with a program of one Modbus block whose setting k is nValue,
// at either end of its range, for each type, command and area, under a trace
// naming it.
inline void ForEachModbusSettingEnd(const std::function<void(size_t k, int nValue, doctest::TestDoc& t)>& check) {
  ForEachModbusSetting([&](const std::string& name, int nType, int nCommand, int nArea, size_t k, int nValue, int, int,
                           bool bPast) {
    if (bPast) return;
    SCOPED_TRACE(name);
    doctest::TestDoc t;
    ModbusBlock(nType, nCommand, nArea, k, nValue)(t);
    check(k, nValue, t);
  });
}

// A program of a counter B0 and the data log, logging each of items: an
// element's number (an analog input's) or B0's, and the value's index.
inline std::function<void(doctest::TestDoc&)> DataLogOf(std::vector<std::pair<int, int>> items) {
  return [items](doctest::TestDoc& t) {
    t.Put(BLOCK_TYPE_COUNTER, FIRST_FUNCTION_BLOCK_NUMBER)->m_ptPos = {60, 60};
    auto* log = static_cast<CBlockDataLog*>(t.Put(BLOCK_TYPE_DATALOG, 8950));
    log->m_ptPos = {200, 60};
    for (const auto& [nNumber, nParam] : items) {
      DataLogItem item;
      item.m_strItemText = nNumber == FIRST_FUNCTION_BLOCK_NUMBER ? u"B0" : u"AI101";
      item.m_nBlockId = nNumber;
      item.m_nParamIndex = nParam;
      log->m_aItems.Add(item);
    }
    blockfields::Param5(*log) = static_cast<int>(items.size());
  };
}

// Every setting of every such type one past each end of its page's range:
// refused naming the block and the setting, or (a weekly cam's hour 24,
// minute 60, a list's choice, a year) put back as the page shows it.
inline std::vector<Shape> SettingShapes() {
  using blockfields::Param4, blockfields::Param5, blockfields::Param6, blockfields::ParamArr;
  std::vector<Shape> shapes;
  const auto refused = [&](int nType, size_t i, int nValue, int nLow, int nHigh,
                           std::function<void(CBlockObj&)> prepare = nullptr) {
    shapes.push_back({std::to_string(nType) + " setting " + std::to_string(i + 1) + " = " + std::to_string(nValue),
                      LANGUAGE_FBD, kNewer, SettingBlock(nType, i, nValue, prepare),
                      {u"setting " + CString::Formatted(u"%d", static_cast<int>(i) + 1).str() + u" of B0 [",
                       CString::Formatted(u"is %d, outside the range its page takes (%d to %d)", nValue, nLow, nHigh)
                           .str()}});
  };
  for (const int nType : kSettingTypes) {
    const std::span<const BlockSettingField> fields = SettingFieldsOf(nType);
    for (size_t i = 0; i < fields.size(); ++i) {
      const auto [nLow, nHigh] = FreshRange(nType, fields[i]);
      for (const int nValue : {nLow - 1, nHigh + 1}) {
        const int nShown = fields[i].shown ? fields[i].shown(nValue, nLow, nHigh) : nValue;
        if (nShown == nValue) {
          refused(nType, i, nValue, nLow, nHigh);
          continue;
        }
        shapes.push_back({std::to_string(nType) + " setting " + std::to_string(i + 1) + " = " +
                              std::to_string(nValue) + " put back",
                          LANGUAGE_FBD, kNewer, SettingBlock(nType, i, nValue), {},
                          [nType, i, nShown](const CFenraDoc& d) { EXPECT_EQ(SettingOfHead(d, nType, i), nShown); }});
      }
    }
  }
  // An analog block's gain past either end: from -10 (0 on the ramp) to 10.
  for (const int nType : {803, 804, 805, 806, 807, 817, 818, 819}) {
    const double dLow = nType == 817 ? 0.0 : -10.0;
    for (const double dGain : {dLow - 0.01, 10.01})
      shapes.push_back({std::to_string(nType) + " gain " + std::to_string(dGain), LANGUAGE_FBD, kNewer,
                        [nType, dGain](doctest::TestDoc& t) {
                          CBlockObj* b = t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER);
                          b->m_ptPos = {60, 60};
                          static_cast<CBlockAnalog*>(b)->m_dGain = dGain;
                        },
                        {u"the gain of B0 [", CString::Formatted(u"is %.2f, outside the range its page takes (%.2f to 10.00)",
                                                                 dGain, dLow).str()}});
  }
  // What the pages show for a stored value outside, and the doors put back:
  // a year as the first (on) or last (off), a list's choice or the decimals
  // as the nearest, the PI controller's direction other than 0 as down, an
  // average value's base as days.
  for (const auto& [nType, i, nStored, nShown] : std::initializer_list<std::tuple<int, size_t, int, int>>{
           {411, 4, 1999, 2000}, {411, 4, 2100, 2000}, {411, 5, 1999, 2099}, {411, 5, 2100, 2099},
           {805, 1, 4, 3},       {805, 1, -1, 0},      {816, 4, 7, 3},       {815, 5, 4, 3},
           {815, 7, -2, 0},      {818, 6, 7, 6},       {818, 6, -1, 0},      {818, 7, 5, 1},
           {818, 7, -1, 1},      {819, 5, 5, 4},       {822, 0, 4, 0},       {822, 0, -1, 0}})
    shapes.push_back({std::to_string(nType) + " setting " + std::to_string(i + 1) + " = " + std::to_string(nStored) +
                          " shown as " + std::to_string(nShown),
                      LANGUAGE_FBD, kNewer, SettingBlock(nType, i, nStored), {},
                      [nType, i, nShown](const CFenraDoc& d) { EXPECT_EQ(SettingOfHead(d, nType, i), nShown); }});
  // A Modbus block's request one past each end: refused, or (an area, an
  // address) put back as the page shows it, the data word sent with it.
  ForEachModbusSetting([&](const std::string& name, int nType, int nCommand, int nArea, size_t k, int nValue, int nLow,
                           int nHigh, bool bPast) {
    if (!bPast) return;
    const ModbusSetting& setting = kModbusSettings[k];
    if (setting.shown) {
      const int nShown = setting.shown(nValue, nLow, nHigh);
      shapes.push_back({name + " put back", LANGUAGE_FBD, kNewer, ModbusBlock(nType, nCommand, nArea, k, nValue), {},
                        [&setting, nShown](const CFenraDoc& d) {
                          const auto* m = static_cast<const CBlockMR*>(d.m_blockList.GetHead());
                          EXPECT_EQ(setting.get(*m), nShown);
                          WORD wSent[2] = {};
                          m->SentDataWords(&wSent[0], &wSent[1]);
                          EXPECT_EQ(wSent[0], ModbusLocal(*m));
                          EXPECT_EQ(wSent[1], 0);
                        }});
      return;
    }
    shapes.push_back({name, LANGUAGE_FBD, kNewer, ModbusBlock(nType, nCommand, nArea, k, nValue),
                      {u"setting " + CString::Formatted(u"%d", setting.nSetting).str() + u" of B0 [",
                       CString::Formatted(u"is %d, outside the range its page takes (%d to %d)", nValue, nLow, nHigh)
                           .str()}});
  });
  // Writing modes past the first one past: a read block's 2, any byte.
  for (const auto& [nType, nMode] : {std::pair{813, 2}, {814, 255}})
    shapes.push_back({std::to_string(nType) + " writing mode " + std::to_string(nMode), LANGUAGE_FBD, kNewer,
                      ModbusBlock(nType, 0, 0, 2, nMode),
                      {u"setting 7 of B0 [", CString::Formatted(u"is %d, outside the range its page takes (0 to %d)",
                                                                nMode, nType == 814 ? 1 : 0).str()}});
  // A Modbus block's hexadecimal texts that its page's edits do not make (at
  // most 4 digits), in either writing mode.
  for (const auto& [nMode, nText, text] : {std::tuple{1, 1, u"12345"}, {1, 1, u"G1"}, {1, 2, u"-1"}, {0, 2, u" 1"}})
    shapes.push_back({"814 mode " + std::to_string(nMode) + " text " + std::to_string(nText) + " = " + CString(text).ToUtf8(),
                      LANGUAGE_FBD, kNewer,
                      [=](doctest::TestDoc& t) {
                        ModbusBlock(814, 3, 0, 2, nMode)(t);
                        auto* m = static_cast<CBlockMR*>(t.doc.m_blockList.GetHead());
                        (nText == 1 ? blockfields::StrData1(*m) : blockfields::StrData2(*m)) = text;
                      },
                      {u"setting " + CString::Formatted(u"%d", 9 + nText).str() + u" of B0 [",
                       u"is \"" + std::u16string(text) + u"\", not a hexadecimal number of at most 4 digits"}});
  // A data log that logs one analog input, or one value of a block, twice:
  // its page lists each once.
  shapes.push_back({"a data log of AI1 twice", LANGUAGE_FBD, kNewer, DataLogOf({{4000, 0}, {4001, 0}, {4000, 0}}),
                    {u"item 3 of ", u"logs what item 1 logs"}});
  shapes.push_back({"a data log of B0's value 1 twice", LANGUAGE_FBD, kNewer,
                    DataLogOf({{FIRST_FUNCTION_BLOCK_NUMBER, 0}, {FIRST_FUNCTION_BLOCK_NUMBER, 0}}),
                    {u"item 2 of ", u"logs what item 1 logs"}});
  // A PI controller's amplification KC past either end: from 0 to 99.99.
  for (const double dKc : {-0.01, 100.0})
    shapes.push_back({"818 KC " + std::to_string(dKc), LANGUAGE_FBD, kNewer,
                      [dKc](doctest::TestDoc& t) {
                        CBlockObj* b = t.Put(818, FIRST_FUNCTION_BLOCK_NUMBER);
                        b->m_ptPos = {60, 60};
                        static_cast<CBlockAnalog*>(b)->m_dKC = dKc;
                      },
                      {u"the amplification KC of B0 [",
                       CString::Formatted(u"is %.2f, outside the range its page takes (0.00 to 99.99)", dKc).str()}});
  // A modulo's base 0 (the remainder takes it).
  shapes.push_back({"862 base 0", LANGUAGE_FBD, kNewer, SettingBlock(862, 0, 0),
                    {u"setting 1 of B0 [", u"is 0, which its page does not take"}});
  // An analog math block's priorities that are not one each of high, middle
  // and low: shown, and put back, as high, middle, low.
  for (const auto& [nFirst, nSecond, nThird] : {std::tuple{0, 0, 1}, {2, 2, 2}, {3, 1, 0}, {-1, 1, 2}})
    shapes.push_back({"815 priorities " + std::to_string(nFirst) + std::to_string(nSecond) + std::to_string(nThird),
                      LANGUAGE_FBD, kNewer,
                      [=](doctest::TestDoc& t) {
                        CBlockObj* b = t.Put(815, FIRST_FUNCTION_BLOCK_NUMBER);
                        b->m_ptPos = {60, 60};
                        Param6(*b) = nFirst, ParamArr(*b, 2) = nSecond, ParamArr(*b, 7) = nThird;
                      },
                      {}, [](const CFenraDoc& d) {
                        auto* b = static_cast<CBlockObj*>(d.m_blockList.GetHead());
                        EXPECT_EQ(Param6(*b), 2);
                        EXPECT_EQ(ParamArr(*b, 2), 1);
                        EXPECT_EQ(ParamArr(*b, 7), 0);
                      }});
  // The top that follows another setting: the 30th of February, a minute
  // past the largest longitude and latitude.
  refused(411, 1, 30, 1, 29, [](CBlockObj& b) { *SettingFieldsOf(411)[0].value(b) = 2; });
  refused(411, 3, 31, 1, 30, [](CBlockObj& b) { *SettingFieldsOf(411)[2].value(b) = 4; });
  refused(412, 1, 1, 0, 0, [](CBlockObj& b) { *SettingFieldsOf(412)[0].value(b) = 180; });
  refused(412, 5, 1, 0, 0, [](CBlockObj& b) { *SettingFieldsOf(412)[3].value(b) = 90; });
  // A data address past the top of its area (AQ 31, AI 63); the sampling time
  // and samples by their base: put back to the nearest as the page shows it.
  refused(844, 2, 32, 0, 31, [](CBlockObj& b) { Param4(b) = 1; });
  refused(844, 2, 64, 0, 63, [](CBlockObj& b) { Param4(b) = 2; });
  refused(855, 3, 32, 0, 31, [](CBlockObj& b) { ParamArr(b, 6) = 1; });
  refused(855, 3, 64, 0, 63, [](CBlockObj& b) { ParamArr(b, 6) = 2; });
  for (const auto& [nBase, nTime, nSamples, nTimeShown, nSamplesShown] :
       {std::tuple{1, 24, 1, 23, 1}, {2, 60, 1, 59, 1}, {3, 1, 101, 1, 100}, {2, 5, 30001, 5, 30000}, {3, 60, 9000, 59, 5900}})
    shapes.push_back({"822 base " + std::to_string(nBase) + " " + std::to_string(nTime) + "/" + std::to_string(nSamples),
                      LANGUAGE_FBD, kNewer,
                      [=](doctest::TestDoc& t) {
                        CBlockObj* b = t.Put(822, FIRST_FUNCTION_BLOCK_NUMBER);
                        b->m_ptPos = {60, 60};
                        Param6(*b) = nBase, Param5(*b) = nTime, Param4(*b) = nSamples;
                      },
                      {}, [=](const CFenraDoc& d) {
                        auto* b = static_cast<CBlockObj*>(d.m_blockList.GetHead());
                        EXPECT_EQ(Param6(*b), nBase);
                        EXPECT_EQ(Param5(*b), nTimeShown);
                        EXPECT_EQ(Param4(*b), nSamplesShown);
                      }});
  return shapes;
}

// ---- the analog scaling group ------------------------------------------------------

// The types whose pages carry the analog scaling group: the analog
// comparators, the analog ramp, the PI controller and the pulse width
// modulator.
inline constexpr int kScalingTypes[] = {803, 804, 805, 806, 807, 817, 818, 819};

// A program of one block of nType with the scaling group, numbered B0, as set
// makes it.
inline std::function<void(doctest::TestDoc&)> ScalingBlock(int nType, std::function<void(CBlockAnalog&)> set) {
  return [=](doctest::TestDoc& t) {
    auto* a = static_cast<CBlockAnalog*>(t.Put(nType, FIRST_FUNCTION_BLOCK_NUMBER));
    a->m_ptPos = {60, 60};
    set(*a);
  };
}

// The group's settings its page takes within a range or a list: where the
// block keeps it, the range, what the page shows for a stored value outside
// (nullptr: the list has no entry for it, refused) and the words of a
// refusal.
struct ScalingField {
  const char* name;
  int CBlockAnalog::*member;
  int nLow, nHigh;
  int (*shown)(int nStored);
  const char16_t* words;
};
inline const ScalingField kScalingFields[] = {
    {"sensor", &CBlockAnalog::m_nSensor, 0, 4, nullptr, u"which its page's list does not offer (0 to 4)"},
    {"minimum", &CBlockAnalog::m_nRangeMin, -10000, 20000, [](int n) { return std::clamp(n, -10000, 20000); },
     u"outside the range its page takes (-10000 to 20000)"},
    {"maximum", &CBlockAnalog::m_nRangeMax, -10000, 20000, [](int n) { return std::clamp(n, -10000, 20000); },
     u"outside the range its page takes (-10000 to 20000)"},
    {"unit", &CBlockAnalog::m_nUnit, 0, 1, [](int n) { return n == 0 ? 0 : 1; },
     u"which its page does not offer (0 Celsius, 1 Fahrenheit)"},
    {"resolution", &CBlockAnalog::m_nResolution, 0, 1, [](int n) { return n == 0 ? 0 : 1; },
     u"which its page does not offer (0 x 1, 1 x 0.1)"},
};

// A PT100's range, gain and offset by unit and resolution, as its page shows them.
struct Pt100Case {
  int nUnit, nResolution, nMin, nMax;
  double dGain;
  int nOffset;
};
inline constexpr Pt100Case kPt100Cases[] = {
    {0, 0, -50, 200, 0.25, -50}, {0, 1, -500, 2000, 2.5, -500}, {1, 0, -58, 392, 0.45, -58}, {1, 1, -580, 3920, 4.5, -580}};

inline void ExpectScaling(const CFenraDoc& d, int nSensor, int nMin, int nMax, double dGain, int nOffset) {
  const auto* a = static_cast<const CBlockAnalog*>(d.m_blockList.GetHead());
  EXPECT_EQ(a->m_nSensor, nSensor);
  EXPECT_EQ(a->m_nRangeMin, nMin);
  EXPECT_EQ(a->m_nRangeMax, nMax);
  EXPECT_DOUBLE_EQ(a->m_dGain, dGain);
  EXPECT_EQ(a->m_nOffset, nOffset);
}

// Every setting of the scaling group of every type that has it, one past
// each end of what its page takes: a sensor no entry of the list stands for
// is refused naming the block; a range is put back at the clamp of its
// edits, a unit or resolution as the radio button that shows it; and a
// PT100 block's range, gain and offset are put back to those its page shows
// for its unit and resolution, whatever the block held.
inline std::vector<Shape> ScalingShapes() {
  std::vector<Shape> shapes;
  for (const int nType : kScalingTypes) {
    const std::string type = std::to_string(nType);
    for (const ScalingField& f : kScalingFields)
      for (const int nValue : {f.nLow - 1, f.nHigh + 1, f.nHigh + 20000}) {
        const std::string name = type + " " + f.name + " " + std::to_string(nValue);
        const auto member = f.member;
        const auto build = ScalingBlock(nType, [member, nValue](CBlockAnalog& a) { a.*member = nValue; });
        if (!f.shown) {
          shapes.push_back({name, LANGUAGE_FBD, kNewer, build,
                            {u"the " + CString(f.name).str() + u" of B0 [",
                             CString::Formatted(u"is %d, ", nValue).str() + f.words}});
          continue;
        }
        const int nShown = f.shown(nValue);
        shapes.push_back({name + " put back", LANGUAGE_FBD, kNewer, build, {}, [member, nShown](const CFenraDoc& d) {
                            EXPECT_EQ(static_cast<const CBlockAnalog*>(d.m_blockList.GetHead())->*member, nShown);
                          }});
      }
    // Each unit and resolution as the page stores it, and the second of each
    // as a value but 0 and 1.
    std::vector<std::tuple<Pt100Case, int, int>> stored;
    for (const Pt100Case& c : kPt100Cases) stored.emplace_back(c, c.nUnit, c.nResolution);
    stored.emplace_back(kPt100Cases[3], 7, -3);
    for (const auto& [c, nStoredUnit, nStoredResolution] : stored) {
        shapes.push_back({type + " PT100 unit " + std::to_string(nStoredUnit) + " resolution " +
                              std::to_string(nStoredResolution) + " with another scaling",
                          LANGUAGE_FBD, kNewer, ScalingBlock(nType, [c, nStoredUnit, nStoredResolution](CBlockAnalog& a) {
                            a.m_nSensor = 3;
                            a.m_nUnit = nStoredUnit;
                            a.m_nResolution = nStoredResolution;
                            a.m_nRangeMin = -30000, a.m_nRangeMax = 1000, a.m_dGain = 12.5, a.m_nOffset = 20000;
                          }),
                          {}, [c](const CFenraDoc& d) {
                            ExpectScaling(d, 3, c.nMin, c.nMax, c.dGain, c.nOffset);
                            const auto* a = static_cast<const CBlockAnalog*>(d.m_blockList.GetHead());
                            EXPECT_EQ(a->m_nUnit, c.nUnit);
                            EXPECT_EQ(a->m_nResolution, c.nResolution);
                          }});
      }
  }
  return shapes;
}

// Calls check with a program of one block of each type with the scaling
// group whose scaling its page makes: each setting at each end of its range
// (the others as a new block has them), a range that is not the one of the
// gain and offset (its page keeps it as it is until one of them is typed)
// under each sensor with a range, and a PT100 of each unit and resolution.
inline void ForEachScalingAsThePageMakesIt(const std::function<void(int nType, doctest::TestDoc&)>& check) {
  std::vector<std::pair<std::string, std::function<void(CBlockAnalog&)>>> scalings;
  for (const ScalingField& f : kScalingFields)
    for (const int nValue : {f.nLow, f.nHigh})
      scalings.push_back({std::string(f.name) + " " + std::to_string(nValue),
                          [member = f.member, nValue](CBlockAnalog& a) { a.*member = nValue; }});
  for (const int nSensor : {0, 1, 2, 4})
    scalings.push_back({"sensor " + std::to_string(nSensor) + ", range not of gain and offset",
                        [nSensor](CBlockAnalog& a) {
                          a.m_nSensor = nSensor;
                          a.m_nRangeMin = -10000, a.m_nRangeMax = 20000, a.m_dGain = 0.37, a.m_nOffset = 15;
                        }});
  for (const Pt100Case& c : kPt100Cases)
    scalings.push_back({"PT100 unit " + std::to_string(c.nUnit) + " resolution " + std::to_string(c.nResolution),
                        [c](CBlockAnalog& a) {
                          a.m_nSensor = 3, a.m_nUnit = c.nUnit, a.m_nResolution = c.nResolution;
                          a.m_nRangeMin = c.nMin, a.m_nRangeMax = c.nMax, a.m_dGain = c.dGain, a.m_nOffset = c.nOffset;
                        }});
  for (const int nType : kScalingTypes)
    for (const auto& [name, set] : scalings) {
      SCOPED_TRACE(std::to_string(nType) + " " + name);
      doctest::TestDoc t;
      ScalingBlock(nType, set)(t);
      check(nType, t);
    }
}

// The scaling group's fields of a block, in one line.
inline std::string ScalingOf(const CBlockObj* b) {
  const auto* a = static_cast<const CBlockAnalog*>(b);
  return CString::Formatted(u"sensor %d range %d..%d gain %.2f offset %d unit %d resolution %d decimals %d",
                            a->m_nSensor, a->m_nRangeMin, a->m_nRangeMax, a->m_dGain, a->m_nOffset, a->m_nUnit,
                            a->m_nResolution, a->m_nDecimals)
      .ToUtf8();
}

}  // namespace programrules
