// A simulated controller for trying transfers by hand: it opens a
// pseudo-terminal, prints the device to give the program, and answers the
// device protocol until it is stopped (Ctrl+C).
//
//   fenra-simdevice [--type 0x51] [--firmware 0xC200] [--baud 115200]
//                   [--password ABC] [--fault NAME[:FUNCTION[:SKIP]]]
//                   [--address N] [--demo-io] [--set KIND:ADDRESS=VALUE ...]
//   FENRA_COM1=<printed device> build/shell/fenra    (then COM1 in COM Configuration)
//
// Faults: silent, short, badcrc, wrongslave, busy, exception, drop, mismatch.
// A SIGUSR1 damages the program the device holds (bit 0 of its first
// record's flag byte set, which no download writes): the next upload reads a
// damaged image.
// The I/O the status monitor reads: --set di:ADDRESS=0|1 (discrete inputs),
// coil:ADDRESS=0|1, ir:ADDRESS=WORD (input registers), hr:ADDRESS=WORD
// (holding registers; 301-306 the clock: year, month, day, hour, minute,
// second); --demo-io sets a few known values of each kind and the clock.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "image/ImageLayout.h"
#include "support/comm/SimController.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
volatile std::sig_atomic_t g_damage = 0;
void OnDamage(int) { g_damage = 1; }

// Sets bit 0 of the flag byte of the program's first record (the high byte
// of its register).
void DamageProgram(simdev::SimController& sim) {
  std::vector<BYTE> wire = sim.ImageBytes(IMAGE_SECTIONS_SIZE + 2);
  wire[IMAGE_SECTIONS_SIZE] |= 0x01;
  sim.SetImage(wire, {});
  std::fprintf(stderr, "The program's first record is damaged.\n");
}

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

// "KIND:ADDRESS=VALUE" into the device; false for anything else.
bool SetValue(simdev::SimController& sim, const std::string& spec) {
  const size_t colon = spec.find(':'), eq = spec.find('=');
  if (colon == std::string::npos || eq == std::string::npos || eq < colon) return false;
  const std::string kind = spec.substr(0, colon);
  const long address = std::strtol(spec.substr(colon + 1, eq - colon - 1).c_str(), nullptr, 0);
  const long value = std::strtol(spec.substr(eq + 1).c_str(), nullptr, 0);
  if (address < 0 || address > 0xFFFF || value < 0 || value > 0xFFFF) return false;
  const WORD a = static_cast<WORD>(address), v = static_cast<WORD>(value);
  if (kind == "di") sim.SetDiscreteInput(a, v != 0);
  else if (kind == "coil") sim.SetCoil(a, v != 0);
  else if (kind == "ir") sim.SetInputRegister(a, v);
  else if (kind == "hr") sim.SetHoldingRegister(a, v);
  else return false;
  return true;
}

// Known values for the I/O status monitor: I0, I2 and Ext1's I5 on; Q1 and
// Ext2's Q0 on; AI0 1234, AI1 32768, Ext1's AI7 500; AQ0 1000; M0, M7 and
// M511 on; AM0 42 and AM511 65535; the clock at 2026-12-13 10:20:30.
const char* const kDemoIo[] = {
    "di:0=1",      "di:2=1",      "di:37=1",     "coil:257=1",   "coil:288=1",  "ir:500=1234", "ir:501=32768",
    "ir:515=500",  "hr:564=1000", "coil:384=1",  "coil:391=1",   "coil:895=1",  "hr:596=42",   "hr:1107=65535",
    "hr:301=2026", "hr:302=12",   "hr:303=13",   "hr:304=10",    "hr:305=20",   "hr:306=30"};
}  // namespace

int main(int argc, char** argv) {
  simdev::SimConfig config;
  simdev::SimFaults faults;
  int baud = 115200;
  std::string password;
  std::vector<std::string> values;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--type" && v) config.typeByte = static_cast<BYTE>(Number(argv[++i]));
    else if (a == "--firmware" && v) config.firmware = static_cast<WORD>(Number(argv[++i]));
    else if (a == "--baud" && v) baud = Number(argv[++i]);
    else if (a == "--password" && v) password = argv[++i];
    else if (a == "--fault" && v && ParseFault(argv[++i], faults)) continue;
    else if (a == "--address" && v) config.address = static_cast<BYTE>(Number(argv[++i]));
    else if (a == "--set" && v) values.push_back(argv[++i]);
    else if (a == "--demo-io") values.insert(values.end(), std::begin(kDemoIo), std::end(kDemoIo));
    else {
      std::fprintf(stderr, "usage: %s [--type N] [--firmware N] [--baud N] [--password LETTERS] [--fault NAME[:FN[:SKIP]]]\n"
                   "          [--address N] [--demo-io] [--set di|coil|ir|hr:ADDRESS=VALUE ...]\n"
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
  for (const std::string& spec : values) {
    if (!SetValue(sim, spec)) {
      std::fprintf(stderr, "bad value: %s (KIND:ADDRESS=VALUE, KIND one of di coil ir hr)\n", spec.c_str());
      return 2;
    }
  }
  sim.SetFaults(faults);
  if (!password.empty()) {
    BYTE wire[8];
    std::memset(wire, 0xFF, sizeof(wire));
    for (size_t k = 0; k < password.size() && k < 8; ++k) wire[k ^ 1] = static_cast<BYTE>(password[k]);
    sim.SetPassword(wire);
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGUSR1, OnDamage);
  std::printf("%s\n", sim.SlavePath().c_str());
  std::fflush(stdout);
  std::fprintf(stderr, "Simulated controller (type 0x%02X) on %s; start the program with FENRA_COM1=%s\n",
               config.typeByte, sim.SlavePath().c_str(), sim.SlavePath().c_str());
  while (!g_stop) {
    if (g_damage) {
      g_damage = 0;
      DamageProgram(sim);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}
