// The fuzzing entry of what a download sends, shared by the libFuzzer target
// and the replay test of the normal test suite. The first byte chooses the
// door: bit 0 clear, the rest is a program file, opened as the program opens
// it; bit 0 set, the rest is clipboard record data pasted into a new program
// (bit 1: a ladder diagram, bit 2: of the older series, bit 3: the data are
// this program's own copy of a program of the same language holding an AND
// and an OR gate, and the power rail in a ladder, not another client's).
// Whatever is accepted must be refused on its way to the device with a
// reason that names a block, wire or element of the program, or sent so
// that the upload reader reads back the program drawn
// (tests/image/SentAsDrawn.h, its own field by field comparison beside the
// download's), and then the download's own read-back of
// its image lets it go; a ladder paste never adds a wire from the rail;
// anything else stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "blocks/BlockFactory.h"
#include "document/ClipboardRecords.h"
#include "fuzz/paste_entry.h"
#include "image/SentAsDrawn.h"

// What breaks the property, "" when it holds.
// A refusal on the way to the device counts only where it names a block,
// wire or element of the program as the interface names them.
inline std::string SentAsDrawnFault(const sentasdrawn::Outcome& o) {
  if (o.bRefused) {
    if (o.strReason.empty() || o.strReason[0] == '<') return "refused without a reason";
    if (!o.names.empty() && !sentasdrawn::NamesWhatItRefuses(o))
      return "refused naming no block, wire or element of the program: " + o.strReason;
    return "";
  }
  return o.differences.empty() ? "" : o.differences.front();
}

// The clipboard door (the first byte's bit 0 set): the records pasted into a
// new program as the door's other bits say, then check on the program when
// the paste takes them; check's fault, "" when the paste refuses them.
template <typename Check>
std::string PasteThroughDoor(BYTE door, const uint8_t* data, size_t size, Check check) {
  const int nLanguage = (door & 2) ? LANGUAGE_LAD : LANGUAGE_FBD;
  sentasdrawn::ViewedDoc source(nLanguage);
  for (int nType : {BLOCK_TYPE_AND, BLOCK_TYPE_OR}) source.doc.AddBlock(CreateBlockByType(nType));
  g_pClipboardSourceDoc = (door & 8) ? &source.doc : nullptr;
  sentasdrawn::ViewedDoc target(nLanguage);
  target.doc.m_hardware.SetModel((door & 4) ? 0x2188 : 0x5188);
  std::string fault;
  {
    CActiveDocumentScope scope(&target.doc);
    if (target.view.PasteRecords(data, size, (door & 8) != 0)) fault = check(target);
  }
  g_pClipboardSourceDoc = nullptr;
  return fault;
}

inline std::string SentAsDrawnFault(const uint8_t* data, size_t size) {
  FuzzWindowsReady();
  if (size < 1) return "";
  CTestAnswers::Reset();
  const BYTE door = data[0];
  if (!(door & 1)) return SentAsDrawnFault(sentasdrawn::DownloadFile(data + 1, size - 1, true));
  return PasteThroughDoor(door, data + 1, size - 1, [](sentasdrawn::ViewedDoc& target) {
    const std::string rail = sentasdrawn::PastedRailWire(target.doc);
    return rail.empty() ? SentAsDrawnFault(sentasdrawn::Download(target, true)) : rail;
  });
}

inline int FuzzSentAsDrawn(const uint8_t* data, size_t size) {
  const std::string fault = SentAsDrawnFault(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "sent otherwise than drawn: %s\n", fault.c_str());
    __builtin_trap();
  }
  return 0;
}
