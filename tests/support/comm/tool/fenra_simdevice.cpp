// A simulated controller for trying transfers by hand: it opens a
// pseudo-terminal, prints the device to give the program, and answers the
// device protocol until it is stopped (Ctrl+C).
//
//   fenra-simdevice [--type 0x51] [--firmware 0xC200] [--baud 115200]
//                   [--password ABC] [--fault NAME[:FUNCTION[:SKIP]]]
//   FENRA_COM1=<printed device> build/shell/fenra    (then COM1 in COM Configuration)
//
// Faults: silent, short, badcrc, wrongslave, busy, exception, drop, mismatch.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "support/comm/SimController.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Number(const char* s) { return static_cast<int>(std::strtol(s, nullptr, 0)); }

bool ParseFault(const std::string& spec, simdev::SimFaults& f) {
  std::string name = spec;
  size_t colon = spec.find(':');
  if (colon != std::string::npos) {
    name = spec.substr(0, colon);
    std::string rest = spec.substr(colon + 1);
    size_t c2 = rest.find(':');
    f.onlyFunction = static_cast<BYTE>(Number(rest.substr(0, c2).c_str()));
    if (c2 != std::string::npos) f.skipMatching = Number(rest.substr(c2 + 1).c_str());
  }
  if (name == "silent") f.silent = true;
  else if (name == "short") f.partialBytes = 4;
  else if (name == "badcrc") f.badCrc = true;
  else if (name == "wrongslave") f.wrongSlave = true;
  else if (name == "busy") f.exceptionCode = 6;
  else if (name == "exception") f.exceptionCode = 2;
  else if (name == "drop") f.dropAfterRequests = f.skipMatching > 0 ? f.skipMatching : 40;
  else if (name == "mismatch") f.corruptRegister = 35840 + 100;
  else return false;
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  simdev::SimConfig config;
  simdev::SimFaults faults;
  int baud = 115200;
  std::string password;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--type" && v) config.typeByte = static_cast<BYTE>(Number(argv[++i]));
    else if (a == "--firmware" && v) config.firmware = static_cast<WORD>(Number(argv[++i]));
    else if (a == "--baud" && v) baud = Number(argv[++i]);
    else if (a == "--password" && v) password = argv[++i];
    else if (a == "--fault" && v && ParseFault(argv[++i], faults)) continue;
    else {
      std::fprintf(stderr, "usage: %s [--type N] [--firmware N] [--baud N] [--password LETTERS] [--fault NAME[:FN[:SKIP]]]\n"
                   "faults: silent short badcrc wrongslave busy exception drop mismatch\n",
                   argv[0]);
      return 2;
    }
  }
  simdev::SimController sim(config);
  if (!sim.IsReady()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  sim.SetBaudRate(baud);
  sim.SetFaults(faults);
  if (!password.empty()) {
    BYTE wire[8];
    std::memset(wire, 0xFF, sizeof(wire));
    for (size_t k = 0; k < password.size() && k < 8; ++k) wire[k ^ 1] = static_cast<BYTE>(password[k]);
    sim.SetPassword(wire);
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", sim.SlavePath().c_str());
  std::fflush(stdout);
  std::fprintf(stderr, "Simulated controller (type 0x%02X) on %s; start the program with FENRA_COM1=%s\n",
               config.typeByte, sim.SlavePath().c_str(), sim.SlavePath().c_str());
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
