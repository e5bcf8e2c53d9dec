// The download fuzz entry's inputs run as the device runs them: whatever the
// entry's door accepts (sent_as_drawn_entry.h) is downloaded, read back and
// simulated side by side with the program as opened or pasted
// (image/SentSimulated.h). Shared by the fuzz target and the replay tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/sent_as_drawn_entry.h"
#include "image/SentSimulated.h"

// The first pass where the two run otherwise, "" when they run alike or the
// input is refused.
inline std::string SentSimulatedFault(const uint8_t* data, size_t size, const simulatedalike::Options& o = {}) {
  FuzzWindowsReady();
  if (size < 1) return "";
  CTestAnswers::Reset();
  const BYTE door = data[0];
  if (!(door & 1)) return simulatedalike::SimulateSentFile(data + 1, size - 1, o).strDifference;
  return PasteThroughDoor(door, data + 1, size - 1, [&](sentasdrawn::ViewedDoc& target) {
    return simulatedalike::SimulateSent(target, o).strDifference;
  });
}
