// The time from launch to the main window of an opened program, beside a bare
// toolkit window with a menu and a status bar: both started the same way (own
// HOME, TMPDIR, XDG_RUNTIME_DIR and runtime folders), one after the other, each
// until it prints the mark of its first show (FENRA_STARTUP_MARK); the medians
// of the runs and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 9;
constexpr int kMarkTimeoutMs = 30000;

// A folder of the benchmark's own, removed with all in it at the end.
struct OwnRoot {
  fs::path root;
  OwnRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/fenra-startup-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root = pattern;
    for (const fs::path& dir : {Home(), Tmp(), Run(), root / "run", root / "run/user", RunUser()}) {
      fs::create_directories(dir);
      ::chmod(dir.c_str(), 0700);
    }
  }
  ~OwnRoot() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path Home() const { return root / "home"; }
  fs::path Tmp() const { return root / "tmp"; }
  fs::path Run() const { return root / "xdg-run"; }
  fs::path RunUser() const { return root / "run/user" / std::to_string(::getuid()); }
};

std::vector<std::string> Environment(const OwnRoot& own) {
  std::vector<std::string> env;
  const std::vector<std::string> replaced = {"HOME=", "TMPDIR=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=",
                                             "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "FENRA_", "QT_QPA_PLATFORM="};
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (std::none_of(replaced.begin(), replaced.end(), [&](const std::string& p) { return var.rfind(p, 0) == 0; }))
      env.push_back(var);
  }
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  env.push_back(std::string("QT_QPA_PLATFORM=") + (platform && *platform ? platform : "offscreen"));
  env.push_back("HOME=" + own.Home().string());
  env.push_back("TMPDIR=" + own.Tmp().string());
  env.push_back("XDG_RUNTIME_DIR=" + own.Run().string());
  env.push_back("FENRA_RUNTIME_ROOT=" + own.root.string());
  env.push_back("FENRA_STARTUP_MARK=1");
  return env;
}

// Starts `argv` and answers the milliseconds until it printed its mark; the
// process is then waited for (it ends on its own after the mark), so that the
// next start finds no running program to hand its file to.
double TimeToMark(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  std::string seen;
  double ms = -1;
  while (ms < 0) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, kMarkTimeoutMs) <= 0) break;
    char buf[256];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
    if (seen.find("fenra-shown\n") != std::string::npos)
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  if (ms < 0) ::kill(pid, SIGKILL);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (ms < 0) throw std::runtime_error(argv[0] + " showed no window");
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_StartupOverBareWindow(benchmark::State& state) {
  OwnRoot own;
  const fs::path program = own.Home() / "small.qfb";
  fs::copy_file(FENRA_STARTUP_PROGRAM_FILE, program);
  const std::vector<std::string> env = Environment(own);
  const std::vector<std::string> fenra = {FENRA_EXECUTABLE, program.string()};
  const std::vector<std::string> bare = {FENRA_BARE_WINDOW};
  std::vector<double> fenraMs, bareMs;
  try {
    // Once each unmeasured: the first start makes the settings and folders.
    TimeToMark(fenra, env);
    TimeToMark(bare, env);
    for (auto _ : state) {
      for (int i = 0; i < kRuns; ++i) {
        fenraMs.push_back(TimeToMark(fenra, env));
        bareMs.push_back(TimeToMark(bare, env));
      }
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const double f = Median(fenraMs), b = Median(bareMs);
  state.counters["startup_ms"] = f;
  state.counters["startup_bare_window_ms"] = b;
  state.counters["startup_over_bare_x"] = f / b;
}
BENCHMARK(BM_StartupOverBareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
