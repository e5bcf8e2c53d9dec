// A disk that fills for a scope: no file this process writes grows past a
// few bytes (the write fails as on a full disk, "File too large"), whoever
// runs the test, the superuser too.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace fulldisk {

class ScopedFullDisk {
 public:
  explicit ScopedFullDisk(rlim_t nBytes = 16) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    // A write past the limit fails instead of ending the process.
    m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = nBytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    ::signal(SIGXFSZ, m_oldSignal);
  }
  ScopedFullDisk(const ScopedFullDisk&) = delete;
  ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

 private:
  rlimit m_old{};
  sighandler_t m_oldSignal = SIG_DFL;
};

}  // namespace fulldisk
