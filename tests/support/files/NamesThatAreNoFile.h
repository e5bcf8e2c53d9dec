// Names that are no regular file, made in a test's folder: a folder, a named
// pipe, a device (where the test may make one: as root) and a socket; and a
// watchdog that frees whatever waits for ever on a named pipe, so that a test
// of such a wait fails instead of hanging the run.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nofile {
namespace fs = std::filesystem;

struct Name {
  std::string kind;     // "folder", "pipe", "device", "socket"
  fs::path path;
  const char16_t* what;  // what the program's messages call it: u"a named pipe"
};

// Makes each kind under `dir`, named "<kind><suffix>" (".qfb" by default).
inline std::vector<Name> Make(const fs::path& dir, const std::string& suffix = ".qfb") {
  std::vector<Name> names;
  const fs::path folder = dir / ("folder" + suffix);
  fs::create_directory(folder);
  names.push_back({"folder", folder, u"a folder"});
  const fs::path pipe = dir / ("pipe" + suffix);
  if (::mkfifo(pipe.c_str(), 0600) == 0) names.push_back({"pipe", pipe, u"a named pipe"});
  // The kernel's null device under another name.
  const fs::path device = dir / ("device" + suffix);
  if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) names.push_back({"device", device, u"a device"});
  const fs::path socketPath = dir / ("socket" + suffix);
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // A socket's path is short: a longer one is reached through the folder's
  // descriptor.
  const int folderFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const std::string bound = socketPath.string().size() < sizeof addr.sun_path
                                ? socketPath.string()
                                : "/proc/self/fd/" + std::to_string(folderFd) + "/" + socketPath.filename().string();
  if (s >= 0 && bound.size() < sizeof addr.sun_path) {
    std::strncpy(addr.sun_path, bound.c_str(), sizeof addr.sun_path - 1);
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) names.push_back({"socket", socketPath, u"a socket"});
  }
  if (folderFd >= 0) ::close(folderFd);
  if (s >= 0) ::close(s);
  return names;
}

// The kinds Make could not make here (a device needs the superuser), for a
// test's skip: empty when it made all four.
inline std::string Unmade(const std::vector<Name>& names) {
  std::string unmade;
  for (const char* kind : {"folder", "pipe", "device", "socket"}) {
    bool made = false;
    for (const Name& n : names) made = made || n.kind == kind;
    if (!made) unmade += (unmade.empty() ? "" : ", ") + std::string(kind);
  }
  return unmade;
}

// While it stands, watches the time: once `ms` have passed it opens the other
// ends of the named pipes again and again, so that whatever waits on opening
// one goes on (a reader reads the end of the data, a writer's data find no
// reader). TimedOut() then tells the test that something waited.
class PipeWatchdog {
 public:
  PipeWatchdog(std::vector<fs::path> pipes, int ms) : m_pipes(std::move(pipes)) {
    ::signal(SIGPIPE, SIG_IGN);   // a writer set free meets no reader
    m_thread = std::thread([this, ms] {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; })) return;
      m_timedOut = true;
      while (!m_stop) {
        for (const fs::path& p : m_pipes) {
          const int r = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
          const int w = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (w >= 0) ::close(w);
          if (r >= 0) ::close(r);
        }
        m_cv.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; });
      }
    });
  }
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;
  ~PipeWatchdog() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }
  bool TimedOut() const { return m_timedOut; }

 private:
  std::vector<fs::path> m_pipes;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_stop = false;
  std::atomic<bool> m_timedOut = false;
  std::thread m_thread;
};

// The pipes among the names.
inline std::vector<fs::path> PipesOf(const std::vector<Name>& names) {
  std::vector<fs::path> pipes;
  for (const Name& n : names)
    if (n.kind == "pipe") pipes.push_back(n.path);
  return pipes;
}

}  // namespace nofile
