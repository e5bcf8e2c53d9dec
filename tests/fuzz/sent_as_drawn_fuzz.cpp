// libFuzzer target: what a download sends of an opened file or a paste, and
// the structural changes of its programs' records beside the byte mutator's.
#include "fuzz/sent_as_drawn_entry.h"
#include "fuzz/sent_as_drawn_mutator.h"
#include "fuzz/sent_simulated_entry.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// What is sent as drawn must also run as the program drawn does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSentAsDrawn(data, size);
  const std::string fault = SentSimulatedFault(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "runs otherwise than drawn: %s\n", fault.c_str());
    __builtin_trap();
  }
  return 0;
}

// Half of the changes are structural (a wire reversed or moved, a number
// doubled, a message element moved, a record's words and strings); an
// input that does not parse, or a change that does not fit, goes to the
// byte mutator.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  if (seed % 2 == 0) {
    FuzzWindowsReady();
    if (const size_t n = sentasdrawnmutator::Mutate(data, size, maxSize, seed / 2)) return n;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2, size_t size2,
                                            uint8_t* out, size_t maxOutSize, unsigned int seed) {
  FuzzWindowsReady();
  if (const size_t n = sentasdrawnmutator::CrossOver(data1, size1, data2, size2, out, maxOutSize, seed)) return n;
  // The first input's head, the second's tail.
  const size_t nHead = std::min(size1, maxOutSize) / 2;
  const size_t nTail = std::min(size2 - std::min(size2, size2 / 2), maxOutSize - nHead);
  std::memcpy(out, data1, nHead);
  std::memcpy(out + nHead, data2 + size2 / 2, nTail);
  return nHead + nTail;
}
