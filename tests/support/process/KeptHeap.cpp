// The test programs run the same codec, document and simulation work
// thousands of times in a row, each time taking and freeing a few hundred
// kilobytes. By default the C library hands the top of the heap back to the
// system at each such free and takes it again at the next allocation, the
// pages zeroed anew each time: most of a long test's time went to that, and
// on a machine with its cores shared the waits multiplied. The heap of a test
// program keeps what it took.
#include <malloc.h>

namespace {

struct KeptHeap {
  KeptHeap() {
    ::mallopt(M_TRIM_THRESHOLD, 512 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  }
} const kKeptHeap;

}  // namespace
