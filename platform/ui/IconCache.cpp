#include "platform/ui/IconCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
bool Newer(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}
// The bytes looked at so far, by every cache.
std::atomic<uint64_t> g_walked = 0;
// The end of a chain of names.
constexpr uint32_t kNone = 0xFFFFFFFF;
// A name's entry: the next entry, the name, the list of its pictures.
constexpr uint32_t kEntryBytes = 12;
}  // namespace

uint64_t IconCache::BytesWalked() { return g_walked.load(); }

void IconCache::Counted() const {
  g_walked += m_nWalked;
  m_nWalked = 0;
}

std::unique_ptr<IconCache> IconCache::Read(const std::filesystem::path& root,
                                           const std::vector<std::filesystem::path>& folders) {
  return Current(root, folders) ? Open(root) : nullptr;
}

bool IconCache::Current(const std::filesystem::path& root, const std::vector<std::filesystem::path>& folders) {
  struct stat cache{}, folder{};
  const std::filesystem::path file = root / "icon-theme.cache";
  if (::stat(file.c_str(), &cache) != 0 || !S_ISREG(cache.st_mode)) return false;
  for (const std::filesystem::path& f : folders)
    if (::stat(f.c_str(), &folder) != 0 || Newer(folder, cache)) return false;
  return ::stat(root.c_str(), &folder) == 0 && !Newer(folder, cache);
}

std::unique_ptr<IconCache> IconCache::Open(const std::filesystem::path& root, Found* found) {
  if (found) *found = Found::kNone;
  const std::filesystem::path file = root / "icon-theme.cache";
  // Not waiting on a named pipe or a device: whatever it is, it is looked at
  // before anything is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st{};
  std::unique_ptr<IconCache> cache;
  // A cache larger than any theme needs is damaged: not read at all.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= kMostBytes) {
    std::vector<char> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (ssize_t n; got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    cache = FromBytes(std::move(bytes));
  }
  ::close(fd);
  if (found) *found = cache ? Found::kSound : Found::kDamaged;
  return cache;
}

std::unique_ptr<IconCache> IconCache::FromBytes(std::vector<char> bytes) {
  // The folders' names come last: a file that does not end in 0 ends in a
  // name, which a reader that looks for its end would follow past the file.
  if (bytes.size() < 12 || bytes.size() > kMostBytes || bytes.back() != 0) return nullptr;
  auto c = std::make_unique<IconCache>();
  c->m_data = std::move(bytes);
  if (c->U16(0) != 1 || c->U16(2) != 0) return nullptr;
  const uint32_t dirs = c->U32(8), n = c->U32(dirs);
  if (n > c->m_data.size() / 4 || n > kMostFolders) return nullptr;
  // The folders' names are distinct: together they take no more than the file.
  size_t named = 0;
  for (uint32_t i = 0; c->m_bValid && i < n && named <= c->m_data.size(); ++i) {
    const std::string_view dir = c->Str(c->U32(dirs + 4 + 4 * i));
    named += dir.size() + 1;
    c->m_dirs.emplace(dir, i);
  }
  const bool sound = c->m_bValid && named <= c->m_data.size() && c->ChainsEnd();
  c->Counted();
  return sound ? std::move(c) : nullptr;
}

bool IconCache::ChainsEnd() {
  const uint32_t hash = U32(4), buckets = U32(hash);
  if (!m_bValid || buckets > m_data.size() / 4) return false;
  // The names of the buckets are chained: a sound cache holds no more names
  // than its bytes can, each once; a walk that meets more went round a loop.
  // A chain that comes back to a name it passed is seen soon after it has
  // gone round once: the walk compares each name with one it passed, which
  // moves on to a name twice as far each time.
  const uint64_t most = m_data.size() / kEntryBytes;
  uint64_t walked = 0;
  for (uint32_t b = 0; b < buckets && m_bValid; ++b) {
    uint32_t e = U32(hash + 4 + 4 * b), passed = e;
    for (uint64_t stride = 1, since = 0; e != kNone && m_bValid;) {
      if (++walked > most) return false;
      const uint32_t list = U32(e + 8), count = U32(list);
      if (count > (m_data.size() - list) / 8) return false;
      if (count > 0) U16(list + 4 + 8 * (count - 1) + 2);   // the list ends within the file
      if ((e = U32(e)) == passed) return false;
      if (++since == stride) {
        passed = e;
        stride *= 2;
        since = 0;
      }
    }
  }
  m_nEntries = walked;
  return m_bValid;
}

bool IconCache::Holds(const std::string& folder, const std::string& name, Format format) const {
  const auto dir = m_dirs.find(folder);
  if (dir == m_dirs.end() || name.empty()) return false;
  if (name != m_lastName) {
    m_lastName = name;
    m_lastImages = Images(name);
    Counted();
  }
  for (const auto& [index, formats] : m_lastImages)
    if (index == dir->second && (formats & format)) return true;
  return false;
}

std::vector<std::pair<uint32_t, uint32_t>> IconCache::Images(const std::string& name) const {
  std::vector<std::pair<uint32_t, uint32_t>> images;
  if (name.size() > kLongestName) return images;
  // The tool's hash of a name, over its bytes as signed characters.
  const auto ch = [&](size_t i) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i]))); };
  uint32_t h = ch(0);
  for (size_t i = 1; i < name.size(); ++i) h = (h << 5) - h + ch(i);
  const uint32_t hash = U32(4), buckets = U32(hash);
  if (!m_bValid || buckets == 0) return images;
  // No chain is longer than all names (Read followed each to its end).
  uint64_t seen = 0;
  for (uint32_t e = U32(hash + 4 + 4 * (h % buckets)); e != kNone && m_bValid && seen < m_nEntries; e = U32(e), ++seen) {
    if (!IsNameAt(U32(e + 4), name)) continue;
    const uint32_t list = U32(e + 8), count = U32(list);
    for (uint32_t i = 0; i < count && m_bValid; ++i) images.emplace_back(U16(list + 4 + 8 * i), U16(list + 6 + 8 * i));
    break;
  }
  if (!m_bValid) images.clear();
  return images;
}

uint32_t IconCache::U16(uint32_t at) const {
  m_nWalked += 2;
  if (static_cast<size_t>(at) + 2 > m_data.size()) {
    m_bValid = false;
    return 0;
  }
  return static_cast<uint32_t>(static_cast<unsigned char>(m_data[at])) << 8 | static_cast<unsigned char>(m_data[at + 1]);
}

std::string_view IconCache::Str(uint32_t at) const {
  if (at >= m_data.size()) {
    m_bValid = false;
    return {};
  }
  const char* begin = m_data.data() + at;
  const size_t most = std::min(m_data.size() - at, kLongestName + 1);
  const void* end = std::memchr(begin, 0, most);
  m_nWalked += end ? static_cast<size_t>(static_cast<const char*>(end) - begin) + 1 : most;
  if (!end) {
    m_bValid = false;
    return {};
  }
  return std::string_view(begin, static_cast<size_t>(static_cast<const char*>(end) - begin));
}

bool IconCache::IsNameAt(uint32_t at, const std::string& name) const {
  // Only as many bytes as the name and its end: a name of the file's that
  // never ends costs no more than one that does.
  if (at >= m_data.size() || m_data.size() - at < name.size() + 1) return false;
  m_nWalked += name.size() + 1;
  return m_data[at + name.size()] == 0 && std::memcmp(m_data.data() + at, name.data(), name.size()) == 0;
}
