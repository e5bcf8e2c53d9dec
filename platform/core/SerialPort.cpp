/*
 * Provides Win32-style serial port calls on top of Linux terminals. CreateFileW turns a COM name
 * into an in-process script or a device and enters a Port in a mutex-guarded table under a made-up
 * handle number. Later calls look the Port up by that handle and work on its descriptor or script
 * after the table lock is released. The descriptor is non-blocking, and ReadFile and WriteFile
 * build their waiting from poll() and the stored time-outs. Error codes are kept per thread, so
 * GetLastError has to be asked on the thread whose call failed.
 */
#include "platform/core/SerialPort.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// The kernel's termios2 allows any baud rate (14400, 28800, ...), which the
// C library's termios cannot; this file therefore uses the kernel structure
// and ioctls directly and must not include <termios.h>.
#include <asm/termbits.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

thread_local DWORD t_lastError = 0;

using Clock = std::chrono::steady_clock;

// One open port. Either fd or script is in use: fd stays -1 for a scripted port, so script must be
// tested before the descriptor is touched.
struct Port {
  int fd = -1;
  std::string path;  // canonical device path, for the exclusive-open check
  COMMTIMEOUTS timeouts;
  DWORD eventMask = 0;
  ISerialPortScript* script = nullptr;  // a port played in process: no fd
  DCB scriptDcb;
};

// State shared by all threads, read and changed under mutex. nextHandle only counts up, so a
// closed handle's number is not given out again and a stale handle fails the lookup instead of
// reaching a newer port.
struct PortTable {
  std::mutex mutex;
  std::map<std::intptr_t, std::shared_ptr<Port>> ports;
  std::set<std::string> openPaths;
  std::map<int, std::string> registered;
  // Borrowed pointers: nothing here deletes a script, so it has to outlive both its registration
  // and a port opened on it.
  std::map<int, ISerialPortScript*> scripts;
  std::intptr_t nextHandle = 0x100;
};

PortTable& Table() {
  static PortTable table;
  return table;
}

// The lock is held only while the shared_ptr is copied, so a long read on one port does not hold
// up calls on another.
std::shared_ptr<Port> Lookup(HANDLE h) {
  PortTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.ports.find(reinterpret_cast<std::intptr_t>(h));
  if (it == t.ports.end()) {
    return nullptr;
  }
  return it->second;
}

BOOL Fail(DWORD code) {
  t_lastError = code;
  return FALSE;
}

// EBUSY is what open() gives for a terminal held in exclusive mode, so it is reported as access
// denied, like a lock that is taken. Codes without a match become the caller's fallback, which
// tells a failed read from a failed write.
DWORD ErrnoToError(int err, DWORD fallback) {
  switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK:
      return ERROR_ACCESS_DENIED;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return fallback;
  }
}

// Port number of "COM<n>" or "\\.\COM<n>"; 0 for any other name.
int PortNumberFromName(LPCWSTR name) {
  if (!name) {
    return 0;
  }
  std::u16string s(name);
  // Both spellings continue as one: "\\.\com12" loses its four-character prefix, matches COM
  // without regard to case, and gives 12.
  if (s.rfind(u"\\\\.\\", 0) == 0) {
    s.erase(0, 4);
  }
  if (s.size() < 4) {
    return 0;
  }
  auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
  if (upper(s[0]) != u'C' || upper(s[1]) != u'O' || upper(s[2]) != u'M') {
    return 0;
  }
  long n = 0;
  for (size_t i = 3; i < s.size(); ++i) {
    // The size test comes before the multiplication, so the largest result is 100000 * 10 + 9 =
    // 1000009, which fits an int. "COM0" also gives 0 and is therefore treated as no port.
    if (s[i] < u'0' || s[i] > u'9' || n > 100000) {
      return 0;
    }
    n = n * 10 + (s[i] - u'0');
  }
  return static_cast<int>(n);
}

bool GetTermios(int fd, termios2* tio) { return ioctl(fd, TCGETS2, tio) == 0; }
bool SetTermios(int fd, const termios2* tio) { return ioctl(fd, TCSETS2, tio) == 0; }

// Raw line: no flow control, no translation of CR, NL, XON or XOFF, no echo,
// no signals; reads return what has arrived (VMIN 0, VTIME 0; the waiting is
// done with poll()).
void MakeRaw(termios2* tio) {
  tio->c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                         IXANY | IUCLC | IMAXBEL | INPCK);
  tio->c_iflag |= IGNPAR;
  tio->c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio->c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
  // Hardware flow control is switched off here and set again by SetCommState when asked for.
  // Without HUPCL the last close does not drop the modem lines; CLOCAL lets the port work without
  // a carrier signal, and CREAD turns the receiver on.
  tio->c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | HUPCL);
  tio->c_cflag |= CLOCAL | CREAD;
  tio->c_cc[VMIN] = 0;
  tio->c_cc[VTIME] = 0;
}

// BOTHER marks a rate kept as a plain number in c_ospeed, such as 14400. Otherwise the CBAUD bits
// are a code that has to be translated: B9600 gives 9600. A code outside the table falls back to
// c_ospeed.
DWORD BaudFromTermios(const termios2& tio) {
  if ((tio.c_cflag & CBAUD) == BOTHER) {
    return tio.c_ospeed;
  }
  static const std::pair<tcflag_t, DWORD> kRates[] = {
      {B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
      {B200, 200},       {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
      {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
      {B57600, 57600},   {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};
  for (const auto& r : kRates) {
    if ((tio.c_cflag & CBAUD) == r.first) {
      return r.second;
    }
  }
  return tio.c_ospeed;
}

// True means that read() is worth trying, which includes a hang-up or a failed poll; false means
// that the deadline has passed. After an interrupted or early return the loop works out the
// remaining time again, so signals do not lengthen the wait.
bool WaitReadable(int fd, Clock::time_point deadline, bool forever) {
  for (;;) {
    int timeoutMs = -1;
    if (!forever) {
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        return false;
      }
      // Rounded up to whole milliseconds: 300 microseconds left gives 1. Rounding down would give
      // 0 and make the loop spin until the deadline.
      timeoutMs = static_cast<int>(std::min<long long>((left + 999) / 1000, INT_MAX));
    }
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r > 0) {
      return true;  // data, or an error/hang-up that read() will report
    }
    if (r < 0 && errno != EINTR) {
      return true;
    }
  }
}

// The serial driver can create ttyS nodes for slots that have no chip; those show type 0 in sysfs.
// A missing or unreadable type file counts as absent too.
bool IsPresentUart(const std::string& name) {
  std::ifstream type("/sys/class/tty/" + name + "/type");
  int value = 0;
  return type && (type >> value) && value != 0;
}

}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

// The order of this list decides default port numbers: with ttyUSB0, ttyUSB1 and ttyS0 present
// they become COM1, COM2 and COM3. Plugging in a USB adapter can therefore shift the numbers of
// the devices after it.
std::vector<std::string> ListSerialDevices() {
  std::vector<std::pair<int, long>> found[3];  // ttyUSB, ttyACM, ttyS: (unused, number)
  static const char* const kPrefixes[3] = {"ttyUSB", "ttyACM", "ttyS"};
  if (DIR* dir = opendir("/dev")) {
    while (dirent* e = readdir(dir)) {
      std::string name(e->d_name);
      for (int g = 0; g < 3; ++g) {
        std::string prefix(kPrefixes[g]);
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
          continue;
        }
        std::string digits = name.substr(prefix.size());
        // The digit test drops names that merely share a prefix, and the limit of six digits keeps
        // the converted number small.
        if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          continue;
        }
        if (g == 2 && !IsPresentUart(name)) {
          continue;
        }
        found[g].emplace_back(g, std::strtol(digits.c_str(), nullptr, 10));
      }
    }
    closedir(dir);
  }
  std::vector<std::string> result;
  for (int g = 0; g < 3; ++g) {
    // readdir gives no useful order. Sorting by number rather than by name puts ttyUSB2 before
    // ttyUSB10.
    std::sort(found[g].begin(), found[g].end());
    for (const auto& f : found[g]) {
      result.push_back("/dev/" + std::string(kPrefixes[g]) + std::to_string(f.second));
    }
  }
  return result;
}

void RegisterSerialPortPath(int portNumber, const std::string& devicePath) {
  PortTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (devicePath.empty()) {
    t.registered.erase(portNumber);
  } else {
    t.registered[portNumber] = devicePath;
  }
}

// Three sources are asked in turn: the registered path, the environment variable, then the device
// list. The first that names a device wins, and the path is not checked here; a wrong one shows up
// when CreateFileW opens it.
std::string SerialPortDevicePath(int portNumber) {
  if (portNumber < 1) {
    return {};
  }
  {
    // The lock ends with this block, so the directory scan further down runs without it.
    PortTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.registered.find(portNumber);
    if (it != t.registered.end()) {
      return it->second;
    }
  }
  // FENRA_COM<n>=<device> names the device of port n from outside (a
  // pseudo-terminal of a simulated controller, a port the list leaves out).
  if (const char* named = std::getenv(("FENRA_COM" + std::to_string(portNumber)).c_str()); named && *named) {
    return named;
  }
  std::vector<std::string> devices = ListSerialDevices();
  // Port n is element n - 1: with two devices, port 2 is the last one and port 3 gives an empty
  // path.
  if (static_cast<size_t>(portNumber) > devices.size()) {
    return {};
  }
  return devices[static_cast<size_t>(portNumber) - 1];
}

// Null removes the registration. A port that is already open keeps the script it was opened with;
// a change here affects later opens.
void RegisterSerialPortScript(int portNumber, ISerialPortScript* script) {
  PortTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (script) {
    t.scripts[portNumber] = script;
  } else {
    t.scripts.erase(portNumber);
  }
}

namespace {
// The port of a registered script; INVALID_HANDLE_VALUE with no error when
// none is registered for the number.
HANDLE OpenScript(int number) {
  PortTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Cleared first because CreateFileW reads it to tell two failures apart: with ERROR_SUCCESS it
  // goes on to look for a device, with another code it gives up.
  t_lastError = ERROR_SUCCESS;
  auto it = number > 0 ? t.scripts.find(number) : t.scripts.end();
  if (it == t.scripts.end()) {
    return INVALID_HANDLE_VALUE;
  }
  // The made-up path puts scripts into the same openPaths set as devices, so a second open of the
  // number is refused until CloseHandle removes it.
  const std::string path = "script:" + std::to_string(number);
  if (t.openPaths.count(path)) {
    t_lastError = ERROR_ACCESS_DENIED;
    return INVALID_HANDLE_VALUE;
  }
  auto port = std::make_shared<Port>();
  port->script = it->second;
  port->path = path;
  std::intptr_t h = t.nextHandle++;
  t.ports[h] = port;
  t.openPaths.insert(path);
  return reinterpret_cast<HANDLE>(h);
}
}  // namespace

// Opens a port by COM name, trying a registered script before a device. The request must ask for
// no sharing, an existing file, and read or write access; security, flags and templateFile are
// ignored.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, void* security, DWORD creation, DWORD flags,
                   HANDLE templateFile) {
  if (share != 0 || creation != OPEN_EXISTING || (access & (GENERIC_READ | GENERIC_WRITE)) == 0) {
    t_lastError = ERROR_INVALID_PARAMETER;
    return INVALID_HANDLE_VALUE;
  }
  int number = PortNumberFromName(name);
  if (HANDLE scripted = OpenScript(number); scripted != INVALID_HANDLE_VALUE || t_lastError != ERROR_SUCCESS) {
    return scripted;
  }
  std::string path = number > 0 ? SerialPortDevicePath(number) : std::string();
  if (path.empty()) {
    t_lastError = ERROR_FILE_NOT_FOUND;
    return INVALID_HANDLE_VALUE;
  }
  char resolved[PATH_MAX];
  // Symbolic links to one device resolve to the same path, so opening it under a second name is
  // still recognised as a conflict. If the path cannot be resolved it is used as given, and open()
  // reports the reason.
  std::string canonical = realpath(path.c_str(), resolved) ? std::string(resolved) : path;

  PortTable& t = Table();
  // Held from the openPaths test to the insert at the end; otherwise two threads could both find
  // the device free.
  std::lock_guard<std::mutex> lock(t.mutex);
  if (t.openPaths.count(canonical)) {
    t_lastError = ERROR_ACCESS_DENIED;
    return INVALID_HANDLE_VALUE;
  }
  int mode = (access & GENERIC_READ) && (access & GENERIC_WRITE) ? O_RDWR : (access & GENERIC_WRITE) ? O_WRONLY : O_RDONLY;
  // O_NONBLOCK keeps open() from waiting for a carrier signal and is what lets ReadFile and
  // WriteFile do their own waiting. O_NOCTTY stops the port from becoming the process's
  // controlling terminal, and O_CLOEXEC keeps it out of programs started later.
  int fd = open(path.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    t_lastError = ErrnoToError(errno, ERROR_GEN_FAILURE);
    return INVALID_HANDLE_VALUE;
  }
  termios2 tio{};
  if (!isatty(fd) || !GetTermios(fd, &tio)) {
    close(fd);
    t_lastError = ERROR_FILE_NOT_FOUND;
    return INVALID_HANDLE_VALUE;
  }
  // No sharing: another process that holds the device (with a lock or with
  // exclusive mode) keeps us out, and we keep others out while we hold it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    t_lastError = ERROR_ACCESS_DENIED;
    return INVALID_HANDLE_VALUE;
  }
  // The lock above stops only programs that also take it. Exclusive mode makes the kernel refuse
  // further opens, except by privileged processes.
  ioctl(fd, TIOCEXCL);
  MakeRaw(&tio);
  if (!SetTermios(fd, &tio)) {
    // Saved because close() may overwrite errno.
    int err = errno;
    close(fd);
    t_lastError = ErrnoToError(err, ERROR_GEN_FAILURE);
    return INVALID_HANDLE_VALUE;
  }
  auto port = std::make_shared<Port>();
  port->fd = fd;
  port->path = canonical;
  std::intptr_t h = t.nextHandle++;
  t.ports[h] = port;
  t.openPaths.insert(canonical);
  t_lastError = ERROR_SUCCESS;
  return reinterpret_cast<HANDLE>(h);
}

// The table entry goes first, so new calls with this handle fail with ERROR_INVALID_HANDLE. The
// close itself runs outside the lock because closing a terminal can wait for queued output.
BOOL CloseHandle(HANDLE h) {
  std::shared_ptr<Port> port;
  {
    PortTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.ports.find(reinterpret_cast<std::intptr_t>(h));
    if (it == t.ports.end()) {
      return Fail(ERROR_INVALID_HANDLE);
    }
    port = it->second;
    t.ports.erase(it);
    t.openPaths.erase(port->path);
  }
  if (port->script) {
    return TRUE;
  }
  // Exclusive mode belongs to the terminal rather than to this descriptor, so it is ended
  // explicitly in case something else still has the terminal open.
  ioctl(port->fd, TIOCNXCL);
  close(port->fd);  // also releases the lock
  port->fd = -1;
  return TRUE;
}

// Rebuilds a DCB from the kernel's flags, the reverse of SetCommState. The caller must set
// DCBlength beforehand; for a device, fields not assigned below keep the caller's values, while a
// script's DCB is copied whole.
BOOL GetCommState(HANDLE h, DCB* dcb) {
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  if (!dcb || dcb->DCBlength < sizeof(DCB)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (port->script) {
    *dcb = port->scriptDcb;
    return TRUE;
  }
  termios2 tio{};
  if (!GetTermios(port->fd, &tio)) {
    return Fail(ErrnoToError(errno, ERROR_GEN_FAILURE));
  }
  dcb->BaudRate = BaudFromTermios(tio);
  switch (tio.c_cflag & CSIZE) {
    case CS5: dcb->ByteSize = 5; break;
    case CS6: dcb->ByteSize = 6; break;
    case CS7: dcb->ByteSize = 7; break;
    default: dcb->ByteSize = 8; break;
  }
  // CMSPAR changes what PARODD means: without it the flag chooses odd over even, with it mark over
  // space.
  if (!(tio.c_cflag & PARENB)) {
    dcb->Parity = NOPARITY;
  } else if (tio.c_cflag & CMSPAR) {
    dcb->Parity = (tio.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
  } else {
    dcb->Parity = (tio.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
  }
  // The one flag CSTOPB stands for 1.5 stop bits with 5 data bits and for 2 with longer bytes.
  dcb->StopBits = (tio.c_cflag & CSTOPB) ? (dcb->ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS) : ONESTOPBIT;
  dcb->fBinary = 1;
  dcb->fParity = (tio.c_cflag & PARENB) ? 1 : 0;
  dcb->fOutxCtsFlow = (tio.c_cflag & CRTSCTS) ? 1 : 0;
  dcb->fRtsControl = (tio.c_cflag & CRTSCTS) ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  dcb->fOutxDsrFlow = 0;
  dcb->fDtrControl = DTR_CONTROL_ENABLE;
  dcb->fOutX = (tio.c_iflag & IXON) ? 1 : 0;
  dcb->fInX = (tio.c_iflag & IXOFF) ? 1 : 0;
  dcb->XonChar = static_cast<char>(tio.c_cc[VSTART]);
  dcb->XoffChar = static_cast<char>(tio.c_cc[VSTOP]);
  return TRUE;
}

BOOL SetCommState(HANDLE h, const DCB* dcb) {
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  // Since CSTOPB cannot tell 1.5 from 2 stop bits, the byte size has to settle it: 1.5 is accepted
  // only with 5 data bits, and 2 only with 6 to 8.
  if (!dcb || dcb->BaudRate == 0 || dcb->ByteSize < 5 || dcb->ByteSize > 8 || dcb->Parity > SPACEPARITY ||
      dcb->StopBits > TWOSTOPBITS || (dcb->StopBits == ONE5STOPBITS && dcb->ByteSize != 5) ||
      (dcb->StopBits == TWOSTOPBITS && dcb->ByteSize == 5)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (port->script) {
    port->scriptDcb = *dcb;
    return TRUE;
  }
  termios2 tio{};
  if (!GetTermios(port->fd, &tio)) {
    return Fail(ErrnoToError(errno, ERROR_GEN_FAILURE));
  }
  MakeRaw(&tio);
  // The output and the input rate (shifted by IBSHIFT) each have a code field. Both must be empty
  // before BOTHER goes in, or bits of the old code would mix with it. BOTHER makes the kernel take
  // the rates from c_ispeed and c_ospeed.
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT) | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = dcb->BaudRate;
  tio.c_ospeed = dcb->BaudRate;
  static const tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
  // The check above limits ByteSize to 5..8, so the index stays within 0..3.
  tio.c_cflag |= kSizes[dcb->ByteSize - 5];
  switch (dcb->Parity) {
    case ODDPARITY: tio.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: tio.c_cflag |= PARENB; break;
    case MARKPARITY: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (dcb->StopBits != ONESTOPBIT) {
    tio.c_cflag |= CSTOPB;
  }
  if (dcb->fOutxCtsFlow || dcb->fRtsControl == RTS_CONTROL_HANDSHAKE) {
    tio.c_cflag |= CRTSCTS;
  }
  if (dcb->fOutX) {
    tio.c_iflag |= IXON;
  }
  if (dcb->fInX) {
    tio.c_iflag |= IXOFF;
  }
  if (!SetTermios(port->fd, &tio)) {
    return Fail(ErrnoToError(errno, ERROR_GEN_FAILURE));
  }
  // The driver may refuse a rate silently: read it back.
  termios2 check{};
  if (!GetTermios(port->fd, &check)) {
    return Fail(ErrnoToError(errno, ERROR_GEN_FAILURE));
  }
  DWORD actual = BaudFromTermios(check);
  // Hardware often reaches a rate only approximately, so 2 percent either way is accepted: for
  // 115200 that is 112896 to 117504.
  if (actual != dcb->BaudRate && (actual == 0 || actual * 100 < dcb->BaudRate * 98 || actual * 100 > dcb->BaudRate * 102)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  return TRUE;
}

BOOL SetCommTimeouts(HANDLE h, const COMMTIMEOUTS* timeouts) {
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  if (!timeouts) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // ReadFile and WriteFile copy these when they start, so a call already waiting goes on with the
  // old values.
  port->timeouts = *timeouts;
  return TRUE;
}

BOOL GetCommTimeouts(HANDLE h, COMMTIMEOUTS* timeouts) {
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  if (!timeouts) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  *timeouts = port->timeouts;
  return TRUE;
}

BOOL SetupComm(HANDLE h, DWORD inQueue, DWORD outQueue) {
  // The kernel sizes its own queues; only the handle is checked.
  return Lookup(h) ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

BOOL SetCommMask(HANDLE h, DWORD mask) {
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  port->eventMask = mask;
  return TRUE;
}

BOOL PurgeComm(HANDLE h, DWORD flags) {
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  // Reads and writes are synchronous, so there is nothing to abort; the
  // CLEAR flags drop the queued bytes.
  bool rx = (flags & PURGE_RXCLEAR) != 0;
  bool tx = (flags & PURGE_TXCLEAR) != 0;
  if ((rx || tx) && !port->script) {
    // The ioctl takes a single selector, so clearing both directions needs the combined one rather
    // than two flags.
    int which = rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH;
    if (ioctl(port->fd, TCFLSH, which) != 0) {
      return Fail(ErrnoToError(errno, ERROR_GEN_FAILURE));
    }
  }
  return TRUE;
}

BOOL EscapeCommFunction(HANDLE h, DWORD function) {
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  // TIOCMBIS sets and TIOCMBIC clears just the lines named in bits, so changing DTR leaves RTS
  // alone and the reverse.
  int bits = 0;
  unsigned long request = 0;
  switch (function) {
    case SETDTR: bits = TIOCM_DTR; request = TIOCMBIS; break;
    case CLRDTR: bits = TIOCM_DTR; request = TIOCMBIC; break;
    case SETRTS: bits = TIOCM_RTS; request = TIOCMBIS; break;
    case CLRRTS: bits = TIOCM_RTS; request = TIOCMBIC; break;
    default: return Fail(ERROR_INVALID_PARAMETER);
  }
  if (port->script) {
    return TRUE;
  }
  if (ioctl(port->fd, request, &bits) != 0) {
    // A device without modem lines (a pseudo-terminal) has no DTR to set.
    if (errno == ENOTTY || errno == EINVAL) {
      return TRUE;
    }
    return Fail(ErrnoToError(errno, ERROR_GEN_FAILURE));
  }
  return TRUE;
}

BOOL ClearCommError(HANDLE h, DWORD* errors, COMSTAT* stat) {
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  // Line errors are not reported separately by the tty layer (bytes with a
  // parity or framing error are dropped), so there is nothing to report.
  if (errors) {
    *errors = 0;
  }
  if (stat) {
    int in = 0;
    int out = 0;
    // A count the driver cannot give becomes 0 instead of an error. Scripted ports report 0 as
    // well, so cbInQue does not show whether a script has data ready.
    if (port->script || ioctl(port->fd, FIONREAD, &in) != 0) {
      in = 0;
    }
    if (port->script || ioctl(port->fd, TIOCOUTQ, &out) != 0) {
      out = 0;
    }
    stat->fFlags = 0;
    stat->cbInQue = static_cast<DWORD>(std::max(in, 0));
    stat->cbOutQue = static_cast<DWORD>(std::max(out, 0));
  }
  return TRUE;
}

// Alternates non-blocking reads with waits until toRead bytes are in, a deadline passes or the
// line fails. On failure the bytes that had already arrived are still counted in *read, although
// the result is FALSE. The call is synchronous; overlapped is ignored.
BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD toRead, DWORD* read, void* overlapped) {
  if (read) {
    *read = 0;
  }
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  if (!buffer && toRead > 0) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (port->script) {
    // The outer min caps the script's answer, so the count cannot exceed the buffer. The port's
    // time-outs play no part here.
    const DWORD got = toRead > 0 ? std::min(port->script->Read(static_cast<BYTE*>(buffer), toRead), toRead) : 0;
    if (read) {
      *read = got;
    }
    t_lastError = ERROR_SUCCESS;
    return TRUE;
  }
  const COMMTIMEOUTS to = port->timeouts;
  // This combination is the Win32 way to ask for what is already queued, without waiting.
  const bool immediate = to.ReadIntervalTimeout == MAXDWORD && to.ReadTotalTimeoutMultiplier == 0 &&
                         to.ReadTotalTimeoutConstant == 0;
  // Computed in 64 bits because the product can exceed 32. Multiplier 2, constant 100 and 50 bytes
  // give 200 ms. A total of 0 means no overall limit, not an immediate return.
  const unsigned long long totalMs =
      static_cast<unsigned long long>(to.ReadTotalTimeoutMultiplier) * toRead + to.ReadTotalTimeoutConstant;
  const bool noTotal = totalMs == 0;
  // MAXDWORD is a marker, not a duration; combined with a non-zero total, just the total limit
  // applies.
  const bool useInterval = to.ReadIntervalTimeout != 0 && to.ReadIntervalTimeout != MAXDWORD;
  const Clock::time_point start = Clock::now();
  const Clock::time_point totalDeadline = start + std::chrono::milliseconds(totalMs);

  BYTE* out = static_cast<BYTE*>(buffer);
  DWORD got = 0;
  while (got < toRead) {
    ssize_t n = ::read(port->fd, out + got, toRead - got);
    if (n > 0) {
      got += static_cast<DWORD>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (read) {
        *read = got;
      }
      return Fail(ErrnoToError(errno, ERROR_READ_FAULT));
    }
    if (immediate) {
      break;
    }
    // With VMIN 0 an empty queue can also read as 0 bytes, so poll() has to tell a real hang-up
    // from a quiet line.
    if (n == 0) {
      // End of file on a terminal: the other end has hung up.
      pollfd p{port->fd, POLLIN, 0};
      if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR))) {
        if (read) {
          *read = got;
        }
        return Fail(ERROR_READ_FAULT);
      }
    }
    // Nothing more queued: wait until the next deadline.
    Clock::time_point deadline = totalDeadline;
    bool forever = noTotal;
    // The interval limit starts after the first bytes and is renewed whenever the queue runs empty
    // after more arrive. With interval 20 and total 200, bytes at 50 ms followed by silence end
    // the read at about 70 ms. Without a total limit, the wait for the first byte is unbounded.
    if (useInterval && got > 0) {
      Clock::time_point intervalDeadline = Clock::now() + std::chrono::milliseconds(to.ReadIntervalTimeout);
      if (forever || intervalDeadline < deadline) {
        deadline = intervalDeadline;
      }
      forever = false;
    }
    if (!WaitReadable(port->fd, deadline, forever)) {
      break;  // time-out: not an error, the count tells
    }
  }
  if (read) {
    *read = got;
  }
  t_lastError = ERROR_SUCCESS;
  return TRUE;
}

// Returns when the bytes are in the kernel's queue, which can be before they leave the line. An
// expired time-out still gives TRUE, so callers must compare *written with toWrite.
BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD toWrite, DWORD* written, void* overlapped) {
  if (written) {
    *written = 0;
  }
  auto port = Lookup(h);
  if (!port) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  if (!buffer && toWrite > 0) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (port->script) {
    // A script takes the whole buffer or refuses it; after a refusal *written stays 0.
    if (!port->script->Write(static_cast<const BYTE*>(buffer), toWrite)) {
      return Fail(ERROR_WRITE_FAULT);
    }
    if (written) {
      *written = toWrite;
    }
    t_lastError = ERROR_SUCCESS;
    return TRUE;
  }
  const COMMTIMEOUTS to = port->timeouts;
  const unsigned long long totalMs =
      static_cast<unsigned long long>(to.WriteTotalTimeoutMultiplier) * toWrite + to.WriteTotalTimeoutConstant;
  // Fixed once before the loop, so partial writes do not extend it: multiplier 1, constant 50 and
  // 200 bytes allow 250 ms for the whole call.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(totalMs);
  const BYTE* in = static_cast<const BYTE*>(buffer);
  DWORD done = 0;
  while (done < toWrite) {
    ssize_t n = ::write(port->fd, in + done, toWrite - done);
    if (n > 0) {
      done += static_cast<DWORD>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (written) {
        *written = done;
      }
      return Fail(ErrnoToError(errno, ERROR_WRITE_FAULT));
    }
    // The output queue is full: wait for room (for ever when no write
    // time-out is set, as a synchronous write does).
    int timeoutMs = -1;
    if (totalMs != 0) {
      // Cut to whole milliseconds, so a remainder below 1 ms counts as expired.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        break;
      }
      timeoutMs = static_cast<int>(std::min<long long>(left, INT_MAX));
    }
    pollfd p{port->fd, POLLOUT, 0};
    int r = poll(&p, 1, timeoutMs);
    // A hang-up that leaves no room to write ends the call here; if POLLOUT is set as well, the
    // next write() reports the error. After a time-out or a signal the loop tries once more, and
    // the deadline test above ends it.
    if (r > 0 && (p.revents & (POLLERR | POLLHUP)) && !(p.revents & POLLOUT)) {
      if (written) {
        *written = done;
      }
      return Fail(ERROR_WRITE_FAULT);
    }
  }
  if (written) {
    *written = done;
  }
  t_lastError = ERROR_SUCCESS;
  return TRUE;
}
