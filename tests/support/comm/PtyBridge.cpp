/*
 * Joins two pseudo-terminals with one thread that copies what arrives on either master to the
 * other. The constructor starts the thread only after both pairs are set up, and the destructor
 * joins it before closing the descriptors it polls.
 */
#include "support/comm/PtyBridge.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace simdev {

PtyBridge::PtyBridge() {
  for (int i = 0; i < 2; ++i) {
    int fd = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof(name)) != 0) {
      if (fd >= 0) {
        close(fd);
      }
      return;
    }
    // Non-blocking, so that a full terminal gives EAGAIN and Run can still see m_stop.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    m_master[i] = fd;
    m_path[i] = name;
    // While this slave descriptor is open, the master reports no hang-up when a program closes the
    // device.
    m_hold[i] = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  m_thread = std::thread([this] { Run(); });
}

PtyBridge::~PtyBridge() {
  m_stop = true;
  if (m_thread.joinable()) {
    m_thread.join();
  }
  for (int i = 0; i < 2; ++i) {
    if (m_hold[i] >= 0) {
      close(m_hold[i]);
    }
    if (m_master[i] >= 0) {
      close(m_master[i]);
    }
  }
}

void PtyBridge::Run() {
  unsigned char buf[512];
  while (!m_stop) {
    pollfd p[2] = {{m_master[0], POLLIN, 0}, {m_master[1], POLLIN, 0}};
    if (poll(p, 2, 10) <= 0) {
      continue;
    }
    bool idle = true;
    for (int i = 0; i < 2; ++i) {
      if (!(p[i].revents & POLLIN)) {
        continue;
      }
      ssize_t n = read(m_master[i], buf, sizeof(buf));
      if (n <= 0) {
        continue;
      }
      idle = false;
      ssize_t done = 0;
      // Bounds the retries: a side that nobody reads holds up the other direction for about a
      // second, then the rest of the chunk is dropped.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      while (done < n && !m_stop && std::chrono::steady_clock::now() < deadline) {
        ssize_t w = write(m_master[1 - i], buf + done, static_cast<size_t>(n - done));
        if (w > 0) {
          done += w;
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
          break;
        } else {
          pollfd o{m_master[1 - i], POLLOUT, 0};
          poll(&o, 1, 10);
        }
      }
    }
    if (idle) {
      // Hang-up or error only: do not spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

}  // namespace simdev
